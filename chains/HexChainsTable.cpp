#include "chains/HexChainsTable.h"

#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "display/ChainLogic.h"
#include "platform/SQLDatabase.h"

namespace HexChainsTable {

using namespace ChainColumn;

namespace {

const QString noConnection = "No database connection!";

SQLDatabase* connection(QString& error) {
    SQLDatabase* db = M_globals::db.get();
    if (!db || !db->isConnected()) {
        error = noConnection;
        return nullptr;
    }
    return db;
}

// The condition that finds a row read whole before, its values bound by wholeValues: the engine
// compares the values as they were read, type and bytes. Its rowid alone could name a chain saved
// since in place of one deleted.
QString wholeRowCondition() {
    return QString("rowid = ?1 AND %1 IS ?2 AND %2 IS ?3 AND %3 IS ?4").arg(Name, Comment, Chain);
}

QVariantList wholeValues(const Row& whole) { return QVariantList{whole.id} + whole.stored; }

// The whole row that `condition` finds first.
std::optional<Row> readWhere(const QString& condition, const QVariantList& values, QString& error) {
    SQLDatabase* db = connection(error);
    if (!db) return std::nullopt;
    auto rows = db->SQLSelect(
        QString("SELECT rowid AS rowid, %1, %2, %3 FROM HexChains WHERE ").arg(Name, Comment, Chain) + condition, values);
    if (!rows || db->Error()) {
        error = databaseFailure("The saved chain could not be read");
        return std::nullopt;
    }
    rows->MoveFirst();
    if (rows->isEOF()) return std::nullopt;
    const DatabaseField name = rows->Field(Name), comment = rows->Field(Comment), chain = rows->Field(Chain);
    return Row{rows->Field("rowid").IntegerValue(), name.StringValue(), comment.StringValue(), chain.StringValue(),
               {name.StoredValue(), comment.StoredValue(), chain.StoredValue()}};
}

}  // namespace

QString notSaved(const QString& name) { return "The chain \"" + name + "\" was not saved"; }

QString notDeleted(const QString& name) { return "The chain \"" + name + "\" was not deleted"; }

Listing list(const QString& done) {
    Listing listing;
    SQLDatabase* db = connection(listing.error);
    if (!db) return listing;
    // The rows and the data version in one read transaction. The list holds what it shows: the
    // whole row is read when one is chosen.
    SQLTransaction reading(*db);
    const QString beginning = QString("substr(IFNULL(%1, ''), 1, %2)").arg(Name).arg(ShownNameLength);
    auto rows = reading.begun() ? db->SQLSelect(QString("SELECT rowid AS rowid, %1 AS shown FROM HexChains").arg(beginning))
                                : nullptr;
    auto version = rows ? db->SQLSelect("PRAGMA data_version") : nullptr;
    if (!version || db->Error()) {
        listing.error = readFailure("The list of saved chains could not be read", done);
        return listing;
    }
    version->MoveFirst();
    listing.version = version->IdxField(1).IntegerValue();
    // A field reads the current row: each is looked up by its name once.
    const DatabaseField id = rows->Field("rowid"), shown = rows->Field("shown");
    listing.rows.reserve(static_cast<size_t>(rows->RecordCount()));
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) listing.rows.push_back({id.IntegerValue(), shown.StringValue()});
    rows->Close();
    return listing;
}

std::optional<Row> choose(qint64 id, qint64 version, QString& error) {
    // The version is read by the same statement, so in the same read as the row.
    return readWhere("rowid = ?1 AND (SELECT data_version FROM pragma_data_version()) = ?2", {id, version}, error);
}

std::optional<Row> read(const Row& whole, QString& error) {
    return readWhere(wholeRowCondition(), wholeValues(whole), error);
}

QString add(const QString& name, const QString& comment, const QString& chain) {
    QString error;
    SQLDatabase* db = connection(error);
    if (!db) return error;
    // Only a chain that can be loaded back is stored.
    if (QString refusal = ChainLogic::storedChainTooLong(chain, "It is not saved."); !refusal.isEmpty()) return refusal;
    DatabaseRecord record;
    record.Column(Name, name);
    QString test = comment;
    if (M_globals::DoesStringHaveText(test)) record.Column(Comment, comment);
    record.Column(Chain, chain);
    if (!db->InsertRecord("HexChains", record) || db->Error()) return databaseFailure(notSaved(name));
    if (!db->Commit() || db->Error()) return databaseFailure(notSaved(name));
    return {};
}

Removal remove(const Row& whole, QString& error) {
    SQLDatabase* db = connection(error);
    if (!db) return Removal::Failed;
    // The match and the delete are one statement: no other program can change the row between.
    auto deleted = db->SQLSelect("DELETE FROM HexChains WHERE " + wholeRowCondition() + " RETURNING rowid",
                                 wholeValues(whole));
    if (!deleted || db->Error() || !db->Commit() || db->Error()) {
        error = databaseFailure(notDeleted(whole.name));
        return Removal::Failed;
    }
    return deleted->RecordCount() > 0 ? Removal::Deleted : Removal::Missing;
}

std::vector<qint64> rowsWhere(const char* column, const QString& text) {
    QString error;
    SQLDatabase* db = connection(error);
    if (!db) return {};
    auto rows = db->SQLSelect(QString("SELECT rowid AS rowid FROM HexChains WHERE %1 = ?1 COLLATE BINARY").arg(column), {text});
    if (!rows || db->Error()) return {};
    std::vector<qint64> ids;
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) ids.push_back(rows->Field("rowid").IntegerValue());
    rows->Close();
    return ids;
}

}  // namespace HexChainsTable
