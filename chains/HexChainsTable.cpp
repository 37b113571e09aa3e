#include "chains/HexChainsTable.h"

#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "display/ChainLogic.h"
#include "platform/SQLDatabase.h"

namespace HexChainsTable {

using namespace ChainColumn;

namespace {

// The shared connection when it is open; nullptr otherwise.
SQLDatabase* connection() {
    SQLDatabase* db = M_globals::db.get();
    return db && db->isConnected() ? db : nullptr;
}

const char* const Table = "HexChains";

// The condition that finds a row read whole before, its values bound by wholeValues: the engine
// compares the values as they were read, type and bytes. Its key alone could name a chain saved
// since in place of one deleted.
QString wholeRowCondition(const RowKey& key) {
    const auto mark = [&key](int n) { return QString::number(key.columns.size() + n); };
    return key.condition(1) +
           QString(" AND %1 IS ?%2 AND %3 IS ?%4 AND %5 IS ?%6").arg(Name, mark(1), Comment, mark(2), Chain, mark(3));
}

// The key's values, one a column.
QVariantList keyValues(const Key& key) {
    return key.typeId() == QMetaType::QVariantList ? key.toList() : QVariantList{key};
}

QVariantList wholeValues(const Row& whole) { return keyValues(whole.key) + whole.stored; }

// The key of the current row, which the select put first.
Key keyOf(RecordSet& rows, const RowKey& key) {
    if (key.columns.size() == 1) return rows.IdxField(1).StoredValue();
    QVariantList values;
    for (int c = 1; c <= key.columns.size(); ++c) values << rows.IdxField(c).StoredValue();
    return values;
}

// The whole row that `condition` finds first; its values bound from ?1 on.
Outcome<std::optional<Row>> readWhere(SQLDatabase& db, const RowKey& key, const QString& condition,
                                      const QVariantList& values) {
    auto rows = db.SQLSelect(
        QString("SELECT %1, %2, %3, %4 FROM %5 WHERE ").arg(key.selectList(), Name, Comment, Chain, Table) + condition, values);
    if (!rows) return databaseFailed("The saved chain could not be read", rows.failure());
    rows->MoveFirst();
    if (rows->isEOF()) return std::optional<Row>();
    // By position: a key column may have the name of another column asked for.
    const int first = static_cast<int>(key.columns.size()) + 1;
    const DatabaseField name = rows->IdxField(first), comment = rows->IdxField(first + 1), chain = rows->IdxField(first + 2);
    return std::optional<Row>(Row{keyOf(*rows, key), name.StringValue(), comment.StringValue(), chain.StringValue(),
                                  {name.StoredValue(), comment.StoredValue(), chain.StoredValue()}});
}

// The key of the table's rows, as its schema tells it now.
Outcome<RowKey> rowKey(SQLDatabase& db, const QString& notDone) {
    Outcome<RowKey> key = db.RowKeyOf(Table);
    if (!key) return databaseFailed(notDone, key.failure());
    return key;
}

// The beginning of a row's name as the list shows it.
QString shownBeginning() { return QString("substr(IFNULL(%1, ''), 1, %2)").arg(Name, QString::number(ShownNameLength)); }

// The keys of the rows that `condition` finds, its values bound from ?1 on.
Outcome<std::vector<Key>> keysWhere(SQLDatabase& db, const RowKey& key, const QString& condition, const QVariantList& values) {
    auto rows = db.SQLSelect(QString("SELECT %1 FROM %2 WHERE ").arg(key.selectList(), Table) + condition, values);
    if (!rows) return rows.failure();
    std::vector<Key> keys;
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) keys.push_back(keyOf(*rows, key));
    rows->Close();
    return keys;
}

// The keys of the rows whose name is `name` by the file's rule or by canonical equivalence.
Outcome<std::vector<Key>> namesInUse(SQLDatabase& db, const RowKey& key, const QString& name) {
    const Outcome<SameText> same = db.SameTextCondition(Table, Name, name);
    if (!same) return same.failure();
    return keysWhere(db, key, same->condition, same->values);
}

// The row of `key`, found by the condition made for the table's key, read whole: nothing when the
// table's key has changed its shape since `key` was read.
Outcome<std::optional<Row>> readRow(const Key& key, QString (*condition)(const RowKey&), const QVariantList& values) {
    SQLDatabase* db = connection();
    if (!db) return noConnection();
    const Outcome<RowKey> tableKey = rowKey(*db, "The saved chain could not be read");
    if (!tableKey) return tableKey.failure();
    if (keyValues(key).size() != tableKey->columns.size()) return std::optional<Row>();
    return readWhere(*db, *tableKey, condition(*tableKey), values);
}

}  // namespace

QString notSaved(const QString& name) { return "The chain \"" + name + "\" was not saved"; }

QString notDeleted(const QString& name) { return "The chain \"" + name + "\" was not deleted"; }

Outcome<Listing> list(const QString& done) {
    SQLDatabase* db = connection();
    if (!db) return noConnection();
    // The rows and the data version in one read transaction. The list holds what it shows: the
    // whole row is read when one is chosen.
    const QString notRead = "The list of saved chains could not be read";
    SQLTransaction reading(*db);
    if (!reading.begun()) return readFailed(notRead, reading.begun().failure(), done);
    const Outcome<RowKey> key = db->RowKeyOf(Table);
    if (!key) return readFailed(notRead, key.failure(), done);
    const QString beginning = shownBeginning();
    auto rows = db->SQLSelect(QString("SELECT %1, %2 FROM %3").arg(key->selectList(), beginning, Table));
    if (!rows) return readFailed(notRead, rows.failure(), done);
    auto version = db->SQLSelect("PRAGMA data_version");
    if (!version) return readFailed(notRead, version.failure(), done);
    Listing listing;
    version->MoveFirst();
    listing.version = version->IdxField(1).IntegerValue();
    // A field reads the current row: each is looked up once.
    const DatabaseField shown = rows->IdxField(static_cast<int>(key->columns.size()) + 1);
    listing.rows.reserve(static_cast<size_t>(rows->RecordCount()));
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) listing.rows.push_back({keyOf(*rows, *key), shown.StringValue()});
    rows->Close();
    return listing;
}

Outcome<std::optional<Row>> choose(const Key& key, const QString& shown, qint64 version) {
    // The version is read by the same statement, so in the same read as the row: while no other
    // program has written to the file, the row is as listed; after, it is so while it shows the same.
    const auto listedRow = [](const RowKey& tableKey) {
        const int after = static_cast<int>(tableKey.columns.size());
        return tableKey.condition(1) + QString(" AND ((SELECT data_version FROM pragma_data_version()) = ?%1 OR %2 = ?%3)")
                                           .arg(QString::number(after + 1), shownBeginning(), QString::number(after + 2));
    };
    return readRow(key, listedRow, keyValues(key) + QVariantList{version, shown});
}

Outcome<std::optional<Row>> read(const Row& whole) { return readRow(whole.key, wholeRowCondition, wholeValues(whole)); }

Outcome<void> add(const QString& name, const QString& comment, const QString& chain) {
    SQLDatabase* db = connection();
    if (!db) return noConnection();
    // Only a chain that can be loaded back is stored.
    if (QString refusal = ChainLogic::storedChainTooLong(chain, "It is not saved."); !refusal.isEmpty())
        return Failure{refusal, {}};
    if (!ChainLogic::readStoredChain(chain))
        return Failure{notSaved(name), "its stored text would be damaged, and it could not be loaded back."};
    DatabaseRecord record;
    record.Column(Name, name);
    QString test = comment;
    if (M_globals::DoesStringHaveText(test)) record.Column(Comment, comment);
    record.Column(Chain, chain);
    // The name is looked at again with the file held for writing: another program may have saved
    // one of that name since the window looked.
    SQLTransaction saving(*db, true);
    Outcome<void> saved = saving.begun();
    if (saved) {
        const Outcome<RowKey> key = db->RowKeyOf(Table);
        const Outcome<std::vector<Key>> taken = key ? namesInUse(*db, *key, name) : Outcome<std::vector<Key>>(key.failure());
        if (!taken) saved = taken.failure();
        else if (!taken->empty()) return Failure{notSaved(name), "a chain of that name was saved meanwhile."};
    }
    if (saved) saved = db->InsertRecord(Table, record);
    if (saved) saved = saving.Commit();
    if (!saved) return databaseFailed(notSaved(name), saved.failure());
    return {};
}

Outcome<Removal> remove(const Row& whole) {
    SQLDatabase* db = connection();
    if (!db) return noConnection();
    const Outcome<RowKey> key = rowKey(*db, notDeleted(whole.name));
    if (!key) return key.failure();
    if (keyValues(whole.key).size() != key->columns.size()) return Removal::Missing;
    // The match and the delete in one transaction that holds the file: no other program can change
    // the row between.
    const auto failed = [&whole](Failure engine) {
        if (engine.kind == Failure::Kind::ForeignKey) engine.why = "another table of the file refers to it (" + engine.why + ")";
        return databaseFailed(notDeleted(whole.name), engine);
    };
    SQLTransaction deleting(*db, true);
    if (!deleting.begun()) return failed(deleting.begun().failure());
    auto rows = db->SelectRows(Table, "WHERE " + wholeRowCondition(*key), wholeValues(whole));
    if (!rows) return failed(rows.failure());
    rows->MoveFirst();
    if (rows->isEOF()) return Removal::Missing;
    Outcome<void> deleted = rows->DeleteRecord();
    if (deleted) deleted = deleting.Commit();
    if (!deleted) return failed(deleted.failure());
    return Removal::Deleted;
}

QString notAsListed(const QString& name, const Key& key) {
    const QString chain = "can't find record: the chain \"" + name + "\" was ";
    SQLDatabase* db = connection();
    const Outcome<RowKey> tableKey = db ? db->RowKeyOf(Table) : Outcome<RowKey>(noConnection());
    const Outcome<std::vector<Key>> held = tableKey && keyValues(key).size() == tableKey->columns.size()
        ? keysWhere(*db, *tableKey, tableKey->condition(1), keyValues(key))
        : Outcome<std::vector<Key>>(std::vector<Key>());
    if (!held) return chain + "changed or deleted since it was listed.";
    return chain + (held->empty() ? "deleted" : "changed") + " since it was listed.";
}

Outcome<std::vector<Key>> sameName(const QString& name) {
    SQLDatabase* db = connection();
    if (!db) return noConnection();
    const Outcome<RowKey> key = db->RowKeyOf(Table);
    if (!key) return key.failure();
    return namesInUse(*db, *key, name);
}

Outcome<std::vector<Key>> rowsWhere(const char* column, const QString& text) {
    SQLDatabase* db = connection();
    if (!db) return noConnection();
    const Outcome<RowKey> key = db->RowKeyOf(Table);
    if (!key) return key.failure();
    return keysWhere(*db, *key, QString("%1 = ?1 COLLATE BINARY").arg(column), {text});
}

}  // namespace HexChainsTable
