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

// The condition that finds a row read whole before, its values bound by wholeValues: the engine
// compares the values as they were read, type and bytes. Its rowid alone could name a chain saved
// since in place of one deleted.
QString wholeRowCondition() {
    return QString("rowid = ?1 AND %1 IS ?2 AND %2 IS ?3 AND %3 IS ?4").arg(Name, Comment, Chain);
}

QVariantList wholeValues(const Row& whole) { return QVariantList{whole.id} + whole.stored; }

// The whole row that `condition` finds first.
Outcome<std::optional<Row>> readWhere(const QString& condition, const QVariantList& values) {
    SQLDatabase* db = connection();
    if (!db) return noConnection();
    auto rows = db->SQLSelect(
        QString("SELECT rowid AS rowid, %1, %2, %3 FROM HexChains WHERE ").arg(Name, Comment, Chain) + condition, values);
    if (!rows) return databaseFailed("The saved chain could not be read", rows.failure());
    rows->MoveFirst();
    if (rows->isEOF()) return std::optional<Row>();
    const DatabaseField name = rows->Field(Name), comment = rows->Field(Comment), chain = rows->Field(Chain);
    return std::optional<Row>(Row{rows->Field("rowid").IntegerValue(), name.StringValue(), comment.StringValue(), chain.StringValue(),
               {name.StoredValue(), comment.StoredValue(), chain.StoredValue()}});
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
    const QString beginning = QString("substr(IFNULL(%1, ''), 1, %2)").arg(Name).arg(ShownNameLength);
    auto rows = db->SQLSelect(QString("SELECT rowid AS rowid, %1 AS shown FROM HexChains").arg(beginning));
    if (!rows) return readFailed(notRead, rows.failure(), done);
    auto version = db->SQLSelect("PRAGMA data_version");
    if (!version) return readFailed(notRead, version.failure(), done);
    Listing listing;
    version->MoveFirst();
    listing.version = version->IdxField(1).IntegerValue();
    // A field reads the current row: each is looked up by its name once.
    const DatabaseField id = rows->Field("rowid"), shown = rows->Field("shown");
    listing.rows.reserve(static_cast<size_t>(rows->RecordCount()));
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) listing.rows.push_back({id.IntegerValue(), shown.StringValue()});
    rows->Close();
    return listing;
}

Outcome<std::optional<Row>> choose(qint64 id, qint64 version) {
    // The version is read by the same statement, so in the same read as the row.
    return readWhere("rowid = ?1 AND (SELECT data_version FROM pragma_data_version()) = ?2", {id, version});
}

Outcome<std::optional<Row>> read(const Row& whole) { return readWhere(wholeRowCondition(), wholeValues(whole)); }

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
    Outcome<void> saved = db->InsertRecord("HexChains", record);
    if (saved) saved = db->Commit();
    if (!saved) return databaseFailed(notSaved(name), saved.failure());
    return {};
}

Outcome<Removal> remove(const Row& whole) {
    SQLDatabase* db = connection();
    if (!db) return noConnection();
    // The match and the delete are one statement: no other program can change the row between.
    auto deleted = db->SQLSelect("DELETE FROM HexChains WHERE " + wholeRowCondition() + " RETURNING rowid",
                                 wholeValues(whole));
    if (!deleted) return databaseFailed(notDeleted(whole.name), deleted.failure());
    if (const Outcome<void> committed = db->Commit(); !committed)
        return databaseFailed(notDeleted(whole.name), committed.failure());
    return deleted->RecordCount() > 0 ? Removal::Deleted : Removal::Missing;
}

Outcome<std::vector<qint64>> rowsWhere(const char* column, const QString& text) {
    SQLDatabase* db = connection();
    if (!db) return noConnection();
    auto rows = db->SQLSelect(QString("SELECT rowid AS rowid FROM HexChains WHERE %1 = ?1 COLLATE BINARY").arg(column), {text});
    if (!rows) return rows.failure();
    std::vector<qint64> ids;
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) ids.push_back(rows->Field("rowid").IntegerValue());
    rows->Close();
    return ids;
}

}  // namespace HexChainsTable
