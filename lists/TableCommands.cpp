#include "lists/TableCommands.h"

#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "core/TextTableColumns.h"
#include "core/TextTables.h"
#include "platform/SQLDatabase.h"

QString tableNotCopied(const QString& source) { return "The table \"" + source + "\" was not copied"; }

QString tableNotDeleted(const QString& name) { return "The table \"" + name + "\" was not deleted"; }

namespace {

// Why the engine did not do what a statement of a change asked for, as the file's triggers make it
// (a row ignored): `what` is what was not done to `table`.
Failure ignoredBy(const QString& table, const QString& what) {
    return Failure{{}, "the table " + table + " ignored " + what + " (a trigger of the file)"};
}

// Whether the catalogue holds a row of the table `name`.
Outcome<bool> catalogued(SQLDatabase& db, const QString& name) {
    auto rows = db.SQLSelect("SELECT 1 FROM TheTables WHERE " + catalogueRowCondition() + " LIMIT 1", {name});
    if (!rows) return rows.failure();
    return !rows->isEOF();
}

}  // namespace

Outcome<void> copyTextTable(int kind, const QString& source, const QString& name, const QString& creator,
                            const std::function<void(int key)>& progress) {
    if (!M_globals::db) return noConnection();
    SQLDatabase& db = *M_globals::db;
    const int lastKey = textTableLastCode(kind);
    const QString notDone = tableNotCopied(source);

    // What fails, or throws, leaves nothing: the transaction is rolled back when it goes.
    SQLTransaction transaction(db);
    if (!transaction.begun()) return databaseFailed(notDone, transaction.begun().failure());
    if (const Outcome<void> made = db.SQLExecute("CREATE TABLE " + quoteIdentifier(name) + " " + textTableColumns(kind)); !made)
        return databaseFailed(notDone, made.failure());
    // The engine copies each value as it is stored, its type and bytes, of the row of each code the
    // program uses (TableCodes: the first in the table's own order). The column names go in
    // unquoted: a quoted name the source lacks would be read as a text.
    const QString columns = (textTableIntegerColumns(kind) + textTableTextColumns(kind)).join(", ");
    const QString copyRow = QString("INSERT OR ABORT INTO %1 (%2) SELECT %2 FROM %3 NOT INDEXED WHERE %4 = ?1 LIMIT 1 RETURNING 1")
                                .arg(quoteIdentifier(name), columns, quoteIdentifier(source), TextColumn::NumberBoolean);
    for (int key = 0; key <= lastKey; ++key) {
        if (progress) progress(key);
        auto copied = db.SQLSelect(copyRow, {key});
        if (!copied) return databaseFailed(notDone, copied.failure());
        if (copied->isEOF()) return Failure{notDone, "error in copying, no record (boolean = " + QString::number(key) + ")"};
    }
    // The catalogue row, checked as the file holds it: a copy without it would make the next start
    // refuse the whole file.
    using namespace CatalogueColumn;
    Outcome<void> done = db.SQLExecute(QString("INSERT OR ABORT INTO TheTables (%1, %2, %3, %4, %5) VALUES (?1, ?2, 1, 1, ?3)")
                                           .arg(TableName, Creator, IsEdible, IsFull, TableType),
                                       {name, creator, kind});
    if (done && db.Changes() != 1) done = ignoredBy("TheTables", "its row of the new table");
    if (done) {
        const Outcome<bool> found = catalogued(db, name);
        if (!found) done = found.failure();
        else if (!*found) done = ignoredBy("TheTables", "its row of the new table");
    }
    if (done) done = transaction.Commit();
    if (!done) return databaseFailed(notDone, done.failure());
    return {};
}

Outcome<void> dropTextTable(const QString& name) {
    if (!M_globals::db) return noConnection();
    SQLDatabase& db = *M_globals::db;
    const QString notDone = tableNotDeleted(name);
    // The program's own tables and the tables in use are kept, whatever the catalogue says of them.
    if (isNeededTable(name) || sameTableName(name, M_globals::TableHex) || sameTableName(name, M_globals::TableTri))
        return Failure{notDone, "the program needs it"};
    SQLTransaction transaction(db);
    Outcome<void> done = transaction.begun();
    if (done) done = db.SQLExecute("DROP TABLE " + quoteIdentifier(name));
    if (done) done = db.SQLExecute("DELETE FROM TheTables WHERE " + catalogueRowCondition(), {name});
    // A catalogue row left without its table would make the next start refuse the whole file.
    if (done) {
        const Outcome<bool> found = catalogued(db, name);
        if (!found) done = found.failure();
        else if (*found) done = ignoredBy("TheTables", "the removal of its row of the table");
    }
    if (done) done = transaction.Commit();
    if (!done) return databaseFailed(notDone, done.failure());
    return {};
}
