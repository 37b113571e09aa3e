#include "platform/SQLDatabase.h"

#include "platform/Types.h"

#include <QElapsedTimer>
#include <QStringDecoder>
#include <algorithm>
#include <QThread>
#include <sqlite3.h>

QString quoteIdentifier(const QString& name) {
    QString inner = name;
    inner.replace('"', "\"\"");
    return "\"" + inner + "\"";
}

bool TableNameOrder::operator()(const QByteArray& a, const QByteArray& b) const {
    // A byte at a time: the engine's comparison stops at a NUL, which a name read as a value may hold.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (const int c = sqlite3_strnicmp(a.constData() + i, b.constData() + i, 1)) return c < 0;
    return a.size() < b.size();
}

// Compared in place: the required tables are each sought through the whole list of tables.
bool sameTableName(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        if (x >= 0x80 || y >= 0x80) return false;
        const char cx = static_cast<char>(x), cy = static_cast<char>(y);
        if (sqlite3_strnicmp(&cx, &cy, 1) != 0) return false;
    }
    return true;
}

namespace {

// Text as the table holds it: decoded, or kept as its bytes where they are not valid UTF-8.
QVariant decodedText(QByteArrayView text) {
    // One pass decodes the text and finds whether it is valid UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString decoded = decoder(text);
    if (decoder.hasError()) return QVariant::fromValue(RawText{text.toByteArray()});
    return QVariant(std::move(decoded));
}

// A stored value as the program reads it: text not valid UTF-8 with each bad byte replaced, a text
// kept undecoded decoded.
QVariant readable(const QVariant& stored) {
    if (stored.metaType() == QMetaType::fromType<RawText>()) return QString::fromUtf8(stored.value<RawText>().bytes);
    if (stored.metaType() == QMetaType::fromType<StoredText>()) return stored.value<StoredText>().string();
    return stored;
}

}  // namespace

QByteArray textBytes(const QVariant& text) {
    if (text.metaType() == QMetaType::fromType<StoredText>()) return textBytes(text.value<StoredText>().stored());
    if (text.metaType() == QMetaType::fromType<RawText>()) return text.value<RawText>().bytes;
    return text.toString().toUtf8();
}

StoredText::StoredText(const QString& text) : data(std::make_shared<Data>()) {
    data->text = text;
    data->size = text.size();
    data->decoded = true;
}

StoredText StoredText::fromBytes(QByteArray bytes) {
    StoredText text;
    text.data = std::make_shared<Data>();
    // A character of one, two or three bytes is one UTF-16 unit, of four (a lead byte from 0xF0) two;
    // continuation bytes (10xxxxxx, -64 > a signed byte) start none. Summed a block at a time in a
    // 16-bit count (a block adds at most 8192), which the compiler vectorises: counting costs about
    // a byte an instruction, a small part of decoding any text but ASCII.
    constexpr qsizetype block = 4096;
    for (qsizetype start = 0; start < bytes.size(); start += block) {
        quint16 units = 0;
        for (const char b : QByteArrayView(bytes).sliced(start, std::min(block, bytes.size() - start)))
            units += quint16((static_cast<signed char>(b) >= -64) + (static_cast<uchar>(b) >= 0xF0));
        text.data->size += units;
    }
    text.data->bytes = std::move(bytes);
    return text;
}

const QString& StoredText::string() const {
    static const QString none;
    if (!data) return none;
    if (!data->decoded) {
        const QVariant stored = decodedText(data->bytes);
        data->valid = stored.metaType() != QMetaType::fromType<RawText>();
        data->text = readable(stored).toString();
        data->size = data->text.size();
        data->decoded = true;
        // A valid text is its string now; the bytes of one not valid are what it holds.
        if (data->valid) data->bytes = QByteArray();
    }
    return data->text;
}

QVariant StoredText::stored() const {
    if (!data) return QString();
    string();
    return data->valid ? QVariant(data->text) : QVariant::fromValue(RawText{data->bytes});
}

// The rowid's three names go in as they are, the engine's own words; a column's name is quoted.
QStringList RowKey::names() const {
    QStringList list;
    for (const QString& column : columns) list << (byPrimaryKey ? quoteIdentifier(column) : column);
    return list;
}

// Under its own name: the engine would name the rowid "rowid" whichever name it was asked by.
QString RowKey::selectList() const {
    QStringList list;
    for (const QString& name : names()) list << name + " AS " + name;
    return list.join(", ");
}

QString RowKey::condition(int first) const {
    QStringList tests;
    for (const QString& name : names()) tests << QString("%1 = ?%2").arg(name, QString::number(first++));
    return tests.join(" AND ");
}

void DatabaseRecord::set(const QString& name, const QVariant& value) {
    for (auto& column : columns) {
        if (column.first.compare(name, Qt::CaseInsensitive) == 0) {
            column.second = value;
            return;
        }
    }
    columns.emplace_back(name, value);
}

namespace {

// The failure the engine's result `code` stands for, told by `message`.
Failure engineFailure(int code, const QString& message) {
    Failure failure{{}, message};
    if ((code & 0xFF) == SQLITE_BUSY) failure.kind = Failure::Kind::Busy;
    else if (code == SQLITE_READONLY_ROLLBACK) failure.kind = Failure::Kind::JournalToApply;
    else if (code == SQLITE_READONLY_DBMOVED) failure.kind = Failure::Kind::FileMoved;
    // A RESTRICT action is the engine's own trigger, its code a trigger's, its words its own.
    else if (code == SQLITE_CONSTRAINT_FOREIGNKEY ||
             (code == SQLITE_CONSTRAINT_TRIGGER && message == "FOREIGN KEY constraint failed"))
        failure.kind = Failure::Kind::ForeignKey;
    return failure;
}

// The engine's last failure on `from`, in its own words.
Failure engineFailure(sqlite3* from) {
    if (!from) return Failure{{}, "No database connection"};
    return engineFailure(sqlite3_extended_errcode(from), QString::fromUtf8(sqlite3_errmsg(from)));
}

// The engine's file object of the main database of `db`; nothing when the file is not open.
sqlite3_file* mainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return nullptr;
    return file;
}

// How a value is bound: a QString, RawText, StoredText or any other type as text.
enum class Bound { Null, Integer, Real, Blob, Text };
Bound boundAs(const QVariant& value) {
    if (value.isNull()) return Bound::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return Bound::Integer;
    case QMetaType::Double: return Bound::Real;
    case QMetaType::QByteArray: return Bound::Blob;
    default: return Bound::Text;
    }
}

bool bindValues(sqlite3_stmt* statement, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        int rc = SQLITE_OK;
        switch (boundAs(value)) {
        case Bound::Null: rc = sqlite3_bind_null(statement, i + 1); break;
        case Bound::Integer: rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong()); break;
        case Bound::Real: rc = sqlite3_bind_double(statement, i + 1, value.toDouble()); break;
        case Bound::Blob: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(statement, i + 1, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case Bound::Text: {
            const QByteArray text = textBytes(value);
            rc = sqlite3_bind_text(statement, i + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

QVariant columnValue(sqlite3_stmt* statement, int column, TextDecoding decoding) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qint64>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_NULL: return QVariant();
    default: {
        const QByteArrayView text(sqlite3_column_text(statement, column), sqlite3_column_bytes(statement, column));
        if (decoding == TextDecoding::WhenRead) return QVariant::fromValue(StoredText::fromBytes(text.toByteArray()));
        return decodedText(text);
    }
    }
}

// Only blanks and semicolons may follow the one statement.
bool onlySeparatorsLeft(const char* tail) {
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && *tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r') return false;
    }
    return true;
}

// The owner of a prepared statement: finalized on every path out, an exception's included, it
// ends the read it holds on the file.
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Prepares exactly one statement with its values bound.
Outcome<Statement> prepare(SQLiteHandle& handle, const QString& sql, const QVariantList& values) {
    if (!handle.db) return Failure{{}, "No database connection"};
    if (handle.lockedBeneath) return Failure{{}, "The connection holds a lock beneath the engine: it can only be closed"};
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(handle.db, text.constData(), static_cast<int>(text.size()), &prepared, &tail);
    Statement statement(prepared);
    if (rc != SQLITE_OK) return engineFailure(handle.db);
    if (!statement) return Failure{{}, "No statement to run"};
    if (!onlySeparatorsLeft(tail)) return Failure{{}, "Only one statement can be run at a time"};
    if (!bindValues(statement.get(), values)) return engineFailure(handle.db);
    return statement;
}

// Runs one statement that returns no rows.
Outcome<void> execute(SQLiteHandle& handle, const QString& sql, const QVariantList& values) {
    const Outcome<Statement> statement = prepare(handle, sql, values);
    if (!statement) return statement.failure();
    int rc;
    while ((rc = sqlite3_step(statement->get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return engineFailure(handle.db);
    return {};
}

// A write checked against what it meant, as a savepoint: kept by keep(), undone on every other
// path out. Inside a transaction of the caller's it is undone alone; outside one it is the
// transaction, which keep() commits.
class CheckedWrite {
public:
    explicit CheckedWrite(SQLiteHandle& handle)
        : handle(handle), outermost(handle.db && sqlite3_get_autocommit(handle.db)),
          begun(execute(handle, "SAVEPOINT checked_write", {})) {}
    ~CheckedWrite() {
        if (begun && !kept) undo();
    }
    CheckedWrite(const CheckedWrite&) = delete;
    CheckedWrite& operator=(const CheckedWrite&) = delete;

    const Outcome<void>& started() const { return begun; }
    Outcome<void> keep() {
        Outcome<void> released = execute(handle, "RELEASE checked_write", {});
        kept = bool(released);
        return released;
    }

private:
    // A failure the engine answered with a rollback of its own has left nothing to undo.
    void undo() noexcept {
        if (!handle.db || sqlite3_get_autocommit(handle.db)) return;
        if (outermost) {
            sqlite3_exec(handle.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
        sqlite3_exec(handle.db, "ROLLBACK TO checked_write", nullptr, nullptr, nullptr);
        sqlite3_exec(handle.db, "RELEASE checked_write", nullptr, nullptr, nullptr);
    }

    SQLiteHandle& handle;
    bool outermost;
    Outcome<void> begun;
    bool kept = false;
};

// The failures of a write whose statement ran but did not do what it meant.
Failure ignoredBy(const QString& table) {
    return {{}, "the table " + table + " ignored it (a trigger of the file)", Failure::Kind::Ignored};
}
Failure notKeptBy(const QString& table) {
    return {{}, "the table " + table + " did not keep what was written (a trigger or a column type of the file)",
            Failure::Kind::NotKept};
}

// Whether `condition` (values bound from ?1) finds a row of `table`.
Outcome<bool> rowFound(const std::shared_ptr<SQLiteHandle>& handle, const QString& table, const QString& condition,
                       const QVariantList& values) {
    const Outcome<Statement> statement =
        prepare(*handle, "SELECT 1 FROM " + quoteIdentifier(table) + " WHERE " + condition + " LIMIT 1", values);
    if (!statement) return statement.failure();
    const int rc = sqlite3_step(statement->get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return engineFailure(handle->db);
    return rc == SQLITE_ROW;
}

// Whether the row of `key` (its values in `keyValues`) holds each of `written`, byte for byte. A
// number, NULL or blob compares as the table stores it (its column's affinity: 5 is kept as 5.0 by
// a REAL column); a text is kept where the value stored reads back as that very text, as a column's
// type may store it as a number ('123' is kept by an INTEGER column, '007' and '1.0' are not).
Outcome<bool> holdsWritten(const std::shared_ptr<SQLiteHandle>& handle, const QString& table, const RowKey& key,
                           const QVariantList& keyValues, const std::vector<std::pair<QString, QVariant>>& written) {
    QStringList tests{key.condition(1)};
    QVariantList values = keyValues;
    for (const auto& [column, value] : written) {
        values << value;
        const QString name = quoteIdentifier(column), mark = "?" + QString::number(values.size());
        if (boundAs(value) == Bound::Text)
            tests << QString("(typeof(%1) IN ('text', 'integer', 'real') AND CAST(%1 AS TEXT) = %2 COLLATE BINARY)").arg(name, mark);
        else
            tests << QString("%1 IS %2 COLLATE BINARY").arg(name, mark);
    }
    return rowFound(handle, table, tests.join(" AND "), values);
}

// The key of the one row a checked change returned (RETURNING the key): nothing where it touched
// none, as SQLite counts the rows a statement changed.
std::optional<QVariantList> changedRowKey(sqlite3* db, RecordSet& returned, const RowKey& key) {
    returned.MoveFirst();
    if (sqlite3_changes64(db) != 1 || returned.RecordCount() != 1) return std::nullopt;
    QVariantList values;
    for (int c = 1; c <= key.columns.size(); ++c) values << returned.IdxField(c).StoredValue();
    return values;
}

const char* const CanonicalCompositionFunction = "unicode_nfc";

// Text given back as it is where it is already in canonical composition (Unicode's NFC), or where
// its bytes are not valid UTF-8; any other value as it is.
void canonicalComposition(sqlite3_context* context, int, sqlite3_value** arguments) {
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        sqlite3_result_value(context, value);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const QByteArrayView bytes(text, sqlite3_value_bytes(value));
    // ASCII is its own composition.
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<uchar>(b) < 0x80; })) {
        sqlite3_result_value(context, value);
        return;
    }
    const QVariant decoded = decodedText(bytes);
    if (decoded.typeId() != QMetaType::QString) {
        sqlite3_result_value(context, value);
        return;
    }
    const QByteArray composed = decoded.toString().normalized(QString::NormalizationForm_C).toUtf8();
    sqlite3_result_text(context, composed.constData(), static_cast<int>(composed.size()), SQLITE_TRANSIENT);
}

}  // namespace

SQLDatabase::SQLDatabase() : handle(std::make_shared<SQLiteHandle>()) {}

SQLDatabase::~SQLDatabase() { Close(); }

Outcome<void> SQLDatabase::Open() {
    if (handle->db) return {};
    if (file.isEmpty()) return Failure{{}, "No database file"};
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db,
                                   readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const Failure failure = db ? engineFailure(db) : Failure{{}, "Cannot open the database file"};
        sqlite3_close(db);
        return failure;
    }
    // A lock held briefly by another program (a backup, a sync tool) is waited out.
    sqlite3_busy_timeout(db, BusyTimeoutMilliseconds);
    // For the program's own statements only: no trigger or view of a file may call it.
    sqlite3_create_function_v2(db, CanonicalCompositionFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                               nullptr, canonicalComposition, nullptr, nullptr, nullptr);
    // The file's own foreign keys hold for the program's changes as for any other program's; the
    // setting reads nothing from the file.
    int enforced = 0;
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, &enforced) != SQLITE_OK || !enforced) {
        sqlite3_close(db);
        return Failure{{}, "The database engine does not enforce the file's foreign keys: nothing is written to it."};
    }
    handle->db = db;
    return {};
}

Outcome<void> SQLDatabase::Connect() {
    if (handle->db) return {};
    // Opening is lazy; reading the schema proves the file is a database.
    Outcome<void> connected = Open();
    if (connected) connected = SQLSelect("SELECT count(*) FROM sqlite_master");
    if (!connected) Close();
    return connected;
}

bool SQLDatabase::inTransaction() const { return handle->db && !sqlite3_get_autocommit(handle->db); }

qint64 SQLDatabase::Changes() const { return handle->db ? sqlite3_changes64(handle->db) : 0; }

qint64 SQLDatabase::LastInsertRowid() const { return handle->db ? sqlite3_last_insert_rowid(handle->db) : 0; }

void SQLDatabase::setCheckpointOnClose(bool on) {
    if (handle->db) sqlite3_db_config(handle->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
}

qint64 SQLDatabase::fileSize() const {
    sqlite3_file* main = mainFile(handle->db);
    sqlite3_int64 size = -1;
    return main && main->pMethods->xFileSize(main, &size) == SQLITE_OK ? size : -1;
}

QByteArray SQLDatabase::readFile(qint64 offset, qint64 count) const {
    sqlite3_file* main = mainFile(handle->db);
    QByteArray bytes(int(std::clamp<qint64>(fileSize() - offset, 0, count)), '\0');
    // A read cut short, the file shrunk meanwhile, reads as nothing.
    if (!main || bytes.isEmpty() || main->pMethods->xRead(main, bytes.data(), int(bytes.size()), offset) != SQLITE_OK)
        return {};
    return bytes;
}

bool SQLDatabase::fileMoved() const {
    int moved = 0;
    return handle->db && sqlite3_file_control(handle->db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

Outcome<void> SQLDatabase::lockShared() {
    sqlite3_file* main = mainFile(handle->db);
    if (!main) return Failure{{}, "No database connection"};
    // The engine's busy handler serves its statements only, and no statement may read the file here:
    // a read in a transaction makes the -shm beside a file in WAL mode, and on a connection that only
    // reads it is refused a journal to apply (DatabaseCheck.FindsWhatIsWrongWithoutWritingToTheFile
    // and StartupConnection.ASoundFileWithAJournalOrAWalStarts fail so). This engine is built without
    // SQLITE_ENABLE_SETLK_TIMEOUT, so the lock is taken beneath the statements, and a writer finishing
    // a save is waited out here, up to the same time.
    QElapsedTimer waited;
    waited.start();
    int rc;
    while ((rc = main->pMethods->xLock(main, SQLITE_LOCK_SHARED)) == SQLITE_BUSY &&
           waited.elapsed() < BusyTimeoutMilliseconds)
        QThread::msleep(1);
    if (rc != SQLITE_OK) return engineFailure(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    handle->lockedBeneath = true;
    return {};
}

bool SQLDatabase::isConnected() const { return handle->db != nullptr; }

bool SQLDatabase::isReadOnly() const { return handle->db && sqlite3_db_readonly(handle->db, "main") == 1; }

void SQLDatabase::rollBackQuietly() noexcept {
    if (handle->db && !sqlite3_get_autocommit(handle->db)) sqlite3_exec(handle->db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SQLDatabase::Close() {
    if (!handle->db) return;
    // Work left half done is not made permanent.
    rollBackQuietly();
    sqlite3_close_v2(handle->db);
    handle->db = nullptr;
    handle->lockedBeneath = false;
}

Outcome<RecordSet> SQLDatabase::SQLSelect(const QString& sql, const QVariantList& values, TextDecoding decoding) {
    return select(handle, sql, values, decoding);
}

Outcome<RecordSet> SQLDatabase::select(const std::shared_ptr<SQLiteHandle>& handle, const QString& sql,
                                       const QVariantList& values, TextDecoding decoding) {
    const Outcome<Statement> owned = prepare(*handle, sql, values);
    if (!owned) return owned.failure();
    sqlite3_stmt* statement = owned->get();

    Outcome<RecordSet> selected = RecordSet();
    RecordSet* set = &*selected;
    set->handle = handle;
    // The columns are named after the first step: a statement that the engine prepared again,
    // for a schema another connection changed, then names the columns its rows hold.
    int rc = sqlite3_step(statement);
    const int columns = sqlite3_column_count(statement);
    bool oneTable = columns > 0;
    for (int c = 0; c < columns; ++c) {
        set->names << QString::fromUtf8(sqlite3_column_name(statement, c));
        const char* origin = sqlite3_column_origin_name(statement, c);
        const char* table = sqlite3_column_table_name(statement, c);
        set->origins << (origin ? QString::fromUtf8(origin) : QString());
        if (set->names.last().compare("rowid", Qt::CaseInsensitive) == 0 && set->rowidColumn < 0) {
            set->rowidColumn = c;
        } else if (!table) {
            oneTable = false;
        } else if (set->table.isEmpty()) {
            set->table = QString::fromUtf8(table);
        } else if (set->table != QString::fromUtf8(table)) {
            oneTable = false;
        }
    }
    if (!oneTable) set->table.clear();

    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) row << columnValue(statement, c, decoding);
        set->rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return engineFailure(handle->db);
    return selected;
}

Outcome<void> SQLDatabase::SQLExecute(const QString& sql, const QVariantList& values) {
    return execute(*handle, sql, values);
}

Outcome<RecordSet> SQLDatabase::TableSchema() {
    return SQLSelect("SELECT name AS TableName FROM sqlite_master WHERE type = 'table' "
                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
}

Outcome<RecordSet> SQLDatabase::FieldSchema(const QString& table) {
    return SQLSelect("SELECT name AS ColumnName, type AS FieldType, pk AS IsPrimary, \"notnull\" AS \"NotNull\" "
                     "FROM pragma_table_info(?1)",
                     {table});
}

Outcome<RowKey> SQLDatabase::RowKeyOf(const QString& table) { return rowKeyOf(handle, table); }

Outcome<RowKey> SQLDatabase::rowKeyOf(const std::shared_ptr<SQLiteHandle>& handle, const QString& table) {
    auto kind = select(handle, "SELECT type, wr FROM pragma_table_list(?1) WHERE schema = 'main'", {table});
    if (!kind) return kind.failure();
    if (kind->isEOF()) return Failure{{}, "no such table: " + table};
    if (kind->IdxField(1).StringValue() == "view") return Failure{{}, table + " is a view, not a table."};
    auto columns = select(handle, "SELECT name, pk FROM pragma_table_xinfo(?1, 'main') ORDER BY pk", {table});
    if (!columns) return columns.failure();
    RowKey key;
    if ((key.byPrimaryKey = kind->IdxField(2).BooleanValue())) {
        // Such a table always has a primary key, which is never NULL.
        for (columns->MoveFirst(); !columns->isEOF(); columns->MoveNext())
            if (columns->IdxField(2).IntegerValue() > 0) key.columns << columns->IdxField(1).StringValue();
        return key;
    }
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        bool taken = false;
        // The engine tells column names apart as it tells table names apart.
        for (columns->MoveFirst(); !columns->isEOF() && !taken; columns->MoveNext())
            taken = sameTableName(columns->IdxField(1).StringValue(), name);
        if (!taken) {
            key.columns << name;
            return key;
        }
    }
    return Failure{{}, "The table " + table + " has columns named rowid, _rowid_ and oid: its rows can not be told apart."};
}

Outcome<RecordSet> SQLDatabase::SelectRows(const QString& table, const QString& rest, const QVariantList& values) {
    Outcome<RowKey> key = RowKeyOf(table);
    if (!key) return key.failure();
    Outcome<RecordSet> rows = SQLSelect("SELECT " + key->selectList() + ", * FROM " + quoteIdentifier(table) + " " + rest, values);
    if (rows) rows->key = std::move(*key);
    return rows;
}

Outcome<void> SQLDatabase::InsertRecord(const QString& table, const DatabaseRecord& record) {
    const Outcome<RowKey> key = RowKeyOf(table);
    if (!key) return key.failure();
    QStringList columns, marks;
    QVariantList values;
    for (const auto& [name, value] : record.values()) {
        columns << quoteIdentifier(name);
        marks << QString("?%1").arg(values.size() + 1);
        values << value;
    }
    // The statement's own conflict rule overrides the table's (an ON CONFLICT REPLACE would delete
    // the row in the way).
    const QString sql =
        (columns.isEmpty()
             ? QString("INSERT OR ABORT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table))
             : QString("INSERT OR ABORT INTO %1 (%2) VALUES (%3)").arg(quoteIdentifier(table), columns.join(", "), marks.join(", "))) +
        " RETURNING " + key->selectList();
    CheckedWrite write(*handle);
    if (!write.started()) return write.started();
    Outcome<RecordSet> returned = SQLSelect(sql, values);
    if (!returned) return returned.failure();
    const std::optional<QVariantList> inserted = changedRowKey(handle->db, *returned, *key);
    if (!inserted) return ignoredBy(table);
    const Outcome<bool> kept = holdsWritten(handle, table, *key, *inserted, record.values());
    if (!kept) return kept.failure();
    if (!*kept) return notKeptBy(table);
    return write.keep();
}

Outcome<SameText> SQLDatabase::SameTextCondition(const QString& table, const QString& column, const QString& text,
                                                 int first) {
    if (!handle->db) return Failure{{}, "No database connection"};
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(handle->db, "main", table.toUtf8().constData(), column.toUtf8().constData(), nullptr,
                                      &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
        return engineFailure(handle->db);
    const QString name = quoteIdentifier(column);
    return SameText{QString("(%1 = ?%2 OR %3(%1) = ?%4 COLLATE %5)")
                        .arg(name, QString::number(first), QLatin1String(CanonicalCompositionFunction), QString::number(first + 1),
                             quoteIdentifier(QString::fromUtf8(collation ? collation : "BINARY"))),
                    {text, text.normalized(QString::NormalizationForm_C)}};
}

Outcome<void> SQLDatabase::BeginTransaction(bool immediate) {
    // Joining an open transaction would let the inner Commit make the outer work permanent.
    if (handle->db && !sqlite3_get_autocommit(handle->db))
        return Failure{{}, "A transaction is already open: it must be committed or rolled back before another begins."};
    return SQLExecute(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Outcome<void> SQLDatabase::Commit() {
    if (!handle->db || sqlite3_get_autocommit(handle->db)) return {};
    return SQLExecute("COMMIT");
}

Outcome<void> SQLDatabase::Rollback() {
    if (!handle->db || sqlite3_get_autocommit(handle->db)) return {};
    return SQLExecute("ROLLBACK");
}

SQLTransaction::SQLTransaction(SQLDatabase& db, bool immediate)
    : db(db), beginning(db.BeginTransaction(immediate)), open(bool(beginning)) {}

SQLTransaction::~SQLTransaction() {
    if (open) db.rollBackQuietly();
}

Outcome<void> SQLTransaction::Commit() {
    if (!open) return beginning;
    Outcome<void> committed = db.Commit();
    if (committed) open = false;
    return committed;
}

// ---- fields

QVariant DatabaseField::value() const {
    if (!records || column < 0 || records->isEOF()) return QVariant();
    const auto pending = records->pending.find(column);
    if (pending != records->pending.end()) return pending->second;
    return records->rows[static_cast<size_t>(records->current)].value(column);
}

QVariant DatabaseField::StoredValue() const {
    const QVariant v = value();
    return v.metaType() == QMetaType::fromType<StoredText>() ? v.value<StoredText>().stored() : v;
}

StoredText DatabaseField::TextValue() const {
    const QVariant v = value();
    return v.metaType() == QMetaType::fromType<StoredText>() ? v.value<StoredText>() : StoredText(StringValue());
}

QString DatabaseField::StringValue() const {
    const QVariant v = readable(value());
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

qint64 DatabaseField::IntegerValue() const {
    const QVariant v = readable(value());
    if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
    if (v.typeId() == QMetaType::Double) return Int64(v.toDouble());
    // Text reads as its leading number, as the engine's own conversion does.
    return leadingInteger(v.toString());
}

double DatabaseField::DoubleValue() const { return readable(value()).toDouble(); }

bool DatabaseField::BooleanValue() const {
    const QVariant v = readable(value());
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) return v.toDouble() != 0;
    const QString text = v.toString().trimmed();
    if (text.compare("true", Qt::CaseInsensitive) == 0) return true;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number != 0;
}

bool DatabaseField::isNull() const { return value().isNull(); }

QString DatabaseField::Name() const {
    return records && column >= 0 ? records->names.value(column) : QString();
}

void DatabaseField::assign(const QVariant& value) {
    // Without a current row there is nothing to set, and Update says so.
    if (!records || records->isEOF()) return;
    // A name that is no column of the table (or a column computed by the statement) is kept, so
    // that Update refuses instead of writing the rest and reporting success.
    if (column < 0 || records->origins[column].isEmpty()) {
        if (!records->unknownSet.contains(asked, Qt::CaseInsensitive)) records->unknownSet << asked;
        return;
    }
    records->pending[column] = value;
}

void DatabaseField::setStringValue(const QString& value) { assign(value); }
void DatabaseField::setIntegerValue(qint64 value) { assign(value); }
void DatabaseField::setBooleanValue(bool value) { assign(static_cast<qint64>(value ? 1 : 0)); }
void DatabaseField::setStoredValue(const QVariant& value) { assign(value); }

// ---- record sets

DatabaseField RecordSet::Field(const QString& name) {
    for (int c = 0; c < names.size(); ++c)
        if (names[c].compare(name, Qt::CaseInsensitive) == 0) return DatabaseField(this, c, name);
    return DatabaseField(this, -1, name);
}

DatabaseField RecordSet::IdxField(int index) {
    return DatabaseField(this, index >= 1 && index <= names.size() ? index - 1 : -1, QString::number(index));
}

void RecordSet::Edit() {
    pending.clear();
    unknownSet.clear();
}

QVariantList RecordSet::Key() const {
    if (!key || isEOF()) return {};
    return rows[static_cast<size_t>(current)].mid(0, key->columns.size());
}

Outcome<QString> RecordSet::locateRow(QVariantList& values) const {
    const int first = values.size() + 1;
    if (key) {
        values << Key();
        return key->condition(first);
    }
    const Outcome<RowKey> found = SQLDatabase::rowKeyOf(handle, table);
    if (!found) return found.failure();
    const RowKey& tableKey = *found;
    const QVariantList& row = rows[static_cast<size_t>(current)];
    // The rowid the statement selected: only a table without a column of that name has it so.
    const bool rowidRead = tableKey.columns == QStringList{"rowid"} && !tableKey.byPrimaryKey && rowidColumn >= 0 &&
                           origins[rowidColumn] == "rowid";
    if (rowidRead) {
        values << row.value(rowidColumn);
        return tableKey.condition(first);
    }
    // Otherwise the first row holding every value read. Where a column of the table takes the name
    // rowid, a column read from "rowid" may be that one or the rowid, and is left out of the test.
    const bool rowidShadowed = !tableKey.byPrimaryKey && tableKey.columns.first() != "rowid";
    QStringList tests;
    QVariantList tested;
    for (int c = 0; c < names.size(); ++c) {
        if (origins[c].isEmpty() || (rowidShadowed && origins[c] == "rowid")) continue;
        tested << row.value(c);
        tests << QString("%1 IS ?%2").arg(quoteIdentifier(origins[c]), QString::number(first + tested.size() - 1));
    }
    if (tests.isEmpty()) return Failure{{}, "This record set cannot be changed"};
    values << tested;
    const QString columns = tableKey.names().join(", ");
    return QString("(%1) = (SELECT %1 FROM %2 WHERE %3 LIMIT 1)").arg(columns, quoteIdentifier(table), tests.join(" AND "));
}

Outcome<void> RecordSet::Update() {
    if (isEOF() || table.isEmpty())
        return Failure{{}, isEOF() ? "No current row to update" : "This record set cannot be changed"};
    // An update that would write less than was set, or nothing, is no success.
    if (!unknownSet.isEmpty()) return Failure{{}, QString("The table %1 has no column %2.").arg(table, unknownSet.join(", "))};
    if (pending.empty()) return Failure{{}, QString("Nothing was set to write to the table %1.").arg(table)};
    const Outcome<RowKey> tableKey = key ? Outcome<RowKey>(*key) : SQLDatabase::rowKeyOf(handle, table);
    if (!tableKey) return tableKey.failure();
    QStringList assignments;
    QVariantList values;
    std::vector<std::pair<QString, QVariant>> written;
    for (const auto& [column, value] : pending) {
        values << value;
        assignments << QString("%1 = ?%2").arg(quoteIdentifier(origins[column]), QString::number(values.size()));
        written.emplace_back(origins[column], value);
    }
    const Outcome<QString> where = locateRow(values);
    if (!where) return where.failure();
    // The statement's own conflict rule overrides the table's (an ON CONFLICT REPLACE would delete
    // the row in the way). The key is read back as the update left it: the update may change it.
    const QString sql = QString("UPDATE OR ABORT %1 SET %2 WHERE %3 RETURNING %4")
                            .arg(quoteIdentifier(table), assignments.join(", "), *where, tableKey->selectList());
    CheckedWrite write(*handle);
    if (!write.started()) return write.started();
    Outcome<RecordSet> returned = SQLDatabase::select(handle, sql, values);
    if (!returned) return returned.failure();
    const std::optional<QVariantList> updated = changedRowKey(handle->db, *returned, *tableKey);
    if (!updated) return untouched("update");
    const Outcome<bool> kept = holdsWritten(handle, table, *tableKey, *updated, written);
    if (!kept) return kept.failure();
    if (!*kept) return notKeptBy(table);
    if (const Outcome<void> released = write.keep(); !released) return released;
    QVariantList& row = rows[static_cast<size_t>(current)];
    for (const auto& [column, value] : pending) row[column] = value;
    pending.clear();
    return {};
}

Outcome<void> RecordSet::DeleteRecord() {
    if (isEOF() || table.isEmpty())
        return Failure{{}, isEOF() ? "No current row to delete" : "This record set cannot be changed"};
    const Outcome<RowKey> tableKey = key ? Outcome<RowKey>(*key) : SQLDatabase::rowKeyOf(handle, table);
    if (!tableKey) return tableKey.failure();
    QVariantList values;
    const Outcome<QString> where = locateRow(values);
    if (!where) return where.failure();
    CheckedWrite write(*handle);
    if (!write.started()) return write.started();
    Outcome<RecordSet> returned = SQLDatabase::select(
        handle, QString("DELETE FROM %1 WHERE %2 RETURNING %3").arg(quoteIdentifier(table), *where, tableKey->selectList()),
        values);
    if (!returned) return returned.failure();
    const std::optional<QVariantList> deleted = changedRowKey(handle->db, *returned, *tableKey);
    if (!deleted) return untouched("delete");
    // A trigger may put the row back.
    const Outcome<bool> still = rowFound(handle, table, tableKey->condition(1), *deleted);
    if (!still) return still.failure();
    if (*still) return ignoredBy(table);
    if (const Outcome<void> released = write.keep(); !released) return released;
    rows.erase(rows.begin() + current);
    pending.clear();
    return {};
}

Failure RecordSet::untouched(const char* change) const {
    // Still there as it was read: a trigger of the file ignored the change.
    QVariantList values;
    const Outcome<QString> where = locateRow(values);
    const Outcome<bool> there = where ? rowFound(handle, table, *where, values) : Outcome<bool>(where.failure());
    if (!there) return there.failure();
    if (*there) return ignoredBy(table);
    // Deleted or changed beyond recognition since it was read.
    return {{}, QString("The row to %1 is no longer in the table %2.").arg(change, table), Failure::Kind::RowGone};
}

void RecordSet::Close() {
    rows.clear();
    pending.clear();
    unknownSet.clear();
    current = 0;
}
