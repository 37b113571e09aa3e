#pragma once
// The SQL database on the SQLite C library: a connection, record sets read in full when their
// statement runs, fields of the current row, and new-row records. Every operation that can fail
// answers an Outcome whose Failure holds the engine's message, or the program's own.
#include "platform/Outcome.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
class RecordSet;

// "name" with every inner " doubled: the one way a table or column name enters a statement.
QString quoteIdentifier(const QString& name);
// Table names in UTF-8 ordered by the engine's own comparison of names (sqlite3_strnicmp: ASCII
// letters without regard to case, every other byte as it is); equal for the names of one table.
struct TableNameOrder {
    bool operator()(const QByteArray& a, const QByteArray& b) const;
};
// Whether two table names name the same table, as the engine compares them.
bool sameTableName(const QString& a, const QString& b);

// Text whose bytes are not valid UTF-8, as another program may store it. A record set holds such
// text so and a value bound so goes back byte for byte; StringValue shows each bad byte replaced.
struct RawText {
    QByteArray bytes;
    bool operator==(const RawText&) const = default;
};
// The bytes of a text read from a table (a QString, RawText or StoredText), exactly as the table
// holds them.
QByteArray textBytes(const QVariant& text);

// A text read from a table, kept as the table's bytes until it is first read as a string, so that a
// long text that nothing shows is never decoded; its length is known before. Copies share the
// bytes and the string. A text given as a string is decoded already.
class StoredText {
public:
    StoredText() = default;
    StoredText(const QString& text);  // NOLINT: a string is a text decoded
    static StoredText fromBytes(QByteArray bytes);

    // The text as DatabaseField::StringValue reads it (each bad byte replaced), decoded once.
    const QString& string() const;
    // The length of string(), in UTF-16 units, without decoding: counted from the bytes, so only
    // an estimate where they are not valid UTF-8.
    qsizetype size() const { return data ? data->size : 0; }
    bool isEmpty() const { return size() == 0; }
    bool isDecoded() const { return !data || data->decoded; }
    // As the table holds it: a QString, or RawText where its bytes are not valid UTF-8.
    QVariant stored() const;

private:
    struct Data {
        QByteArray bytes;  // until decoded, and after where they are not valid UTF-8
        QString text;
        qsizetype size = 0;
        bool decoded = false;
        bool valid = true;
    };
    std::shared_ptr<Data> data;
};

// When a record set decodes its texts: all as its statement runs, or each when it is first read,
// a field's TextValue giving it undecoded.
enum class TextDecoding { AtOnce, WhenRead };

// What tells one row of a table from every other, as the engine tells them: its rowid, asked for
// under a name the table's own columns leave free ("rowid", "_rowid_" or "oid": a column of that
// name takes the name for itself), or, for a table WITHOUT ROWID, its primary key.
struct RowKey {
    QStringList columns;  // the rowid's free name alone, or the primary key's columns in order
    bool byPrimaryKey = false;
    // The key's columns as a statement names them.
    QStringList names() const;
    // The key as a select list, each column under its own name.
    QString selectList() const;
    // The condition that finds the row whose key is bound from ?first on, one value a column.
    QString condition(int first) const;
};

// A condition of a statement with the values it binds.
struct SameText {
    QString condition;
    QVariantList values;
};

// Values of one new row, set by column name.
class DatabaseRecord {
public:
    void Column(const QString& name, const QString& value) { set(name, value); }
    void IntegerColumn(const QString& name, qint64 value) { set(name, value); }
    void BooleanColumn(const QString& name, bool value) { set(name, value ? 1 : 0); }  // stored 1/0
    const std::vector<std::pair<QString, QVariant>>& values() const { return columns; }

private:
    void set(const QString& name, const QVariant& value);
    std::vector<std::pair<QString, QVariant>> columns;
};

// The shared SQLite handle; the connection and its record sets hold it, so a record set outlives a
// closed connection harmlessly.
struct SQLiteHandle {
    sqlite3* db = nullptr;
    // lockShared took the file's lock beneath the engine's bookkeeping: a statement would have the
    // engine drop it when done, so the connection runs none until it closes.
    bool lockedBeneath = false;
};

class SQLDatabase {
public:
    SQLDatabase();
    ~SQLDatabase();
    SQLDatabase(const SQLDatabase&) = delete;
    SQLDatabase& operator=(const SQLDatabase&) = delete;

    void setDatabaseFile(const QString& path) { file = path; }
    QString DatabaseFile() const { return file; }

    // Opens the existing file read-write (read-only after setReadOnly(true)); never creates one. A
    // file that is not an SQLite database fails. Connecting an open connection again succeeds at
    // once. Every operation waits up to BusyTimeoutMilliseconds for a lock that another connection
    // holds before it fails with the engine's "database is locked" (Failure::Kind::Busy). The file's
    // own foreign keys are enforced (PRAGMA foreign_keys), or the connection fails.
    Outcome<void> Connect();
    static constexpr int BusyTimeoutMilliseconds = 2000;
    // Opens the file as Connect does without reading it: the engine applies a journal a crash left
    // at the first read (or, read-only, refuses with Failure::Kind::JournalToApply).
    Outcome<void> Open();
    bool isConnected() const;
    // Ends the connection; a transaction still open is rolled back, never committed.
    void Close();
    // For the next Connect: open the file for reading only, so the engine writes nothing to it
    // (though for a file in WAL mode it makes the -shm and -wal files beside it).
    void setReadOnly(bool only) { readOnly = only; }
    // Whether the engine refuses every write to the connected file: connected read-only, or the
    // file itself is write-protected. False without a connection.
    bool isReadOnly() const;

    // Exactly one statement each; text after it is an error. Values are bound to ?1, ?2, ...
    Outcome<RecordSet> SQLSelect(const QString& sql, const QVariantList& values = {},
                                 TextDecoding decoding = TextDecoding::AtOnce);
    Outcome<void> SQLExecute(const QString& sql, const QVariantList& values = {});

    // The file's own tables (never sqlite_*), their names in the first column "TableName".
    Outcome<RecordSet> TableSchema();
    // One row per column of the table, its name in "ColumnName" (from PRAGMA table_info).
    Outcome<RecordSet> FieldSchema(const QString& table);

    // How the rows of `table` are told apart, from its own schema. Fails, saying why, for a table
    // that is not there, a view, or a table whose columns take all three names of the rowid.
    Outcome<RowKey> RowKeyOf(const QString& table);
    // "SELECT <key>, * FROM <table> <rest>", values bound from ?1: every column of each row found,
    // after its key, so that Key, Edit, Update and DeleteRecord act on that row alone. Fails as
    // RowKeyOf does.
    Outcome<RecordSet> SelectRows(const QString& table, const QString& rest = {}, const QVariantList& values = {});

    // Adds the row with the statement's own conflict rule (INSERT OR ABORT: a table's ON CONFLICT
    // REPLACE never deletes another row for it), and reads it back by its key before it is kept.
    // Where a trigger of the file ignored it (Failure::Kind::Ignored), a trigger or a column's type
    // changed what was written (NotKept: a text must read back as that very text), or the engine
    // refused it, nothing is kept; inside an open transaction only this row is undone.
    Outcome<void> InsertRecord(const QString& table, const DatabaseRecord& record);

    // The condition, its values bound from ?first on, that holds for the rows whose `column` of
    // `table` names the same as `text` by the file's own rule (the column's collation), or by
    // Unicode's canonical equivalence (both in composed form, NFC, compared by that collation).
    Outcome<SameText> SameTextCondition(const QString& table, const QString& column, const QString& text, int first = 1);

    // Commit and Rollback with no open transaction succeed and do nothing. BeginTransaction while
    // one is open fails and leaves it as it is: transactions do not nest. An immediate one takes the
    // write lock at once, so that a file another program holds fails before anything is read.
    Outcome<void> BeginTransaction(bool immediate = false);
    Outcome<void> Commit();
    Outcome<void> Rollback();

    // Whether a transaction is open.
    bool inTransaction() const;
    // The rows the last INSERT, UPDATE or DELETE on this connection changed, as SQLite counts them
    // (sqlite3_changes64: a trigger's own changes and a REPLACE's deletions are not counted), and
    // the rowid of the last row it inserted (0 before any).
    qint64 Changes() const;
    qint64 LastInsertRowid() const;
    // While off, closing the last connection to a file in WAL mode moves nothing from the WAL
    // into the file (SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE). On by default.
    void setCheckpointOnClose(bool on);

    // The connected file's size (-1 when unknown), and `count` bytes of it from `offset` (fewer at
    // its end), through the engine's file object: closing a descriptor of a file opened again by
    // name would drop the process's locks on it.
    qint64 fileSize() const;
    QByteArray readFile(qint64 offset, qint64 count) const;
    // Whether the file's name no longer leads to the file the connection holds: it was renamed,
    // deleted or replaced (SQLITE_FCNTL_HAS_MOVED; false where the engine's file system can not tell).
    bool fileMoved() const;
    // The engine's shared lock on the file, taken without reading it, as a reader takes it, until
    // Close; a writer's lock is waited out up to the busy wait (then Failure::Kind::Busy). Once it
    // holds, the connection runs no statement: it is only closed.
    Outcome<void> lockShared();

private:
    friend class SQLTransaction;
    friend class RecordSet;
    static Outcome<RecordSet> select(const std::shared_ptr<SQLiteHandle>& handle, const QString& sql,
                                     const QVariantList& values, TextDecoding decoding = TextDecoding::AtOnce);
    static Outcome<RowKey> rowKeyOf(const std::shared_ptr<SQLiteHandle>& handle, const QString& table);
    // Rolls an open transaction back, whatever the engine answers.
    void rollBackQuietly() noexcept;

    QString file;
    bool readOnly = false;
    std::shared_ptr<SQLiteHandle> handle;
};

// A transaction begun on the connection, rolled back unless committed when its owner goes: on
// every path out of the work, an exception's included.
class SQLTransaction {
public:
    explicit SQLTransaction(SQLDatabase& db, bool immediate = false);
    ~SQLTransaction();
    SQLTransaction(const SQLTransaction&) = delete;
    SQLTransaction& operator=(const SQLTransaction&) = delete;

    // Whether BeginTransaction succeeded, else why not.
    const Outcome<void>& begun() const { return beginning; }
    // Fails as BeginTransaction did, or when the engine refuses; a transaction not committed is
    // rolled back when the owner goes.
    Outcome<void> Commit();

private:
    SQLDatabase& db;
    Outcome<void> beginning;
    bool open;
};

// A field of the current row of a record set. A column that does not exist reads as empty text, 0
// and False; setting it makes the next Update fail, naming the column.
class DatabaseField {
public:
    DatabaseField(RecordSet* records, int column, const QString& asked)
        : records(records), column(column), asked(asked) {}
    QString StringValue() const;
    // The value as text as StringValue reads it; a text of a record set that decodes its texts when
    // read comes undecoded.
    StoredText TextValue() const;
    qint64 IntegerValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;  // a nonzero integer or the text "true" in any letter case
    bool isNull() const;
    // The value exactly as stored, to bind again as it was read: NULL, a number, text (RawText
    // where its bytes are not valid UTF-8) or a blob (QByteArray).
    QVariant StoredValue() const;
    void setStringValue(const QString& value);
    void setIntegerValue(qint64 value);
    void setBooleanValue(bool value);  // stored 1/0
    // A value as StoredValue gives it, written back with its type and bytes.
    void setStoredValue(const QVariant& value);
    QString Name() const;

private:
    QVariant value() const;
    void assign(const QVariant& value);
    RecordSet* records;
    int column;
    QString asked;  // the name (or number) the field was asked for by
};

class RecordSet {
public:
    // EOF: no current row (past the last one, or no rows at all).
    bool isEOF() const { return current < 0 || current >= static_cast<int>(rows.size()); }
    void MoveFirst() { current = 0; }
    void MoveNext() { if (current < static_cast<int>(rows.size())) ++current; }
    int RecordCount() const { return static_cast<int>(rows.size()); }
    int FieldCount() const { return static_cast<int>(names.size()); }

    // Field by column name, ignoring letter case; IdxField counts from 1.
    DatabaseField Field(const QString& name);
    DatabaseField IdxField(int index);

    // The key of the current row, as SelectRows read it (RowKey's columns); empty without one.
    QVariantList Key() const;

    // Edit, Update and DeleteRecord act on the current row by its table and its key, with bound
    // values: the key SelectRows read, or else the rowid the statement selected under a name the
    // table leaves free, or else the first row holding every value read. Update writes only the
    // fields set since Edit, with the statement's own conflict rule (UPDATE OR ABORT), and reads
    // them back by the row's key. Each change is checked as InsertRecord's is and undone where it
    // did not do what it meant: a row a trigger of the file left as it was fails as Ignored, a row
    // that is no longer there as RowGone, a row read back without what was written as NotKept (a
    // text must read back as that very text). An Update with no field set or with a field the table
    // does not have fails, and so does a change of a table whose rows can not be told apart (RowKeyOf).
    void Edit();
    Outcome<void> Update();
    Outcome<void> DeleteRecord();
    void Close();

private:
    friend class SQLDatabase;
    friend class DatabaseField;
    // The condition that finds the current row, its values appended to `values`.
    Outcome<QString> locateRow(QVariantList& values) const;
    // After an UPDATE or DELETE that touched no row: why, the current row found or not.
    Failure untouched(const char* change) const;

    std::shared_ptr<SQLiteHandle> handle;
    QString table;                 // the one table all columns come from, or empty
    QStringList names;             // result column names
    QStringList origins;           // the table column each result column reads, or empty
    int rowidColumn = -1;          // the result column named "rowid", or -1
    std::optional<RowKey> key;     // the key SelectRows read, in the first columns
    std::vector<QVariantList> rows;
    int current = 0;
    std::map<int, QVariant> pending;  // fields set since Edit
    QStringList unknownSet;           // names set since Edit that are no column of the table
};
