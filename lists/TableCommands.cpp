#include "lists/TableCommands.h"

#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "core/TextTableColumns.h"
#include "core/TextTables.h"
#include "platform/SQLDatabase.h"

QString tableNotCopied(const QString& source) { return "The table \"" + source + "\" was not copied"; }

QString tableNotDeleted(const QString& name) { return "The table \"" + name + "\" was not deleted"; }

bool isDefaultTable(const QString& name) {
    return sameTableName(name, "ENGLISH_DEFAULT") || sameTableName(name, "TRIGRAMS_DEFAULT");
}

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
    const QString copyRow = QString("INSERT INTO %1 (%2) SELECT %2 FROM %3 NOT INDEXED WHERE %4 = ?1 LIMIT 1 RETURNING 1")
                                .arg(quoteIdentifier(name), columns, quoteIdentifier(source), TextColumn::NumberBoolean);
    for (int key = 0; key <= lastKey; ++key) {
        if (progress) progress(key);
        auto copied = db.SQLSelect(copyRow, {key});
        if (!copied) return databaseFailed(notDone, copied.failure());
        if (copied->isEOF()) return Failure{notDone, "error in copying, no record (boolean = " + QString::number(key) + ")"};
    }
    DatabaseRecord entry;
    entry.Column(CatalogueColumn::TableName, name);
    entry.Column(CatalogueColumn::Creator, creator);
    entry.BooleanColumn(CatalogueColumn::IsEdible, true);
    entry.BooleanColumn(CatalogueColumn::IsFull, true);
    entry.IntegerColumn(CatalogueColumn::TableType, kind);
    Outcome<void> done = db.InsertRecord("TheTables", entry);
    if (done) done = transaction.Commit();
    if (!done) return databaseFailed(notDone, done.failure());
    return {};
}

Outcome<void> dropTextTable(const QString& name) {
    if (!M_globals::db) return noConnection();
    SQLDatabase& db = *M_globals::db;
    const QString notDone = tableNotDeleted(name);
    SQLTransaction transaction(db);
    Outcome<void> done = transaction.begun();
    if (done) done = db.SQLExecute("DROP TABLE " + quoteIdentifier(name));
    if (done) done = db.SQLExecute("DELETE FROM TheTables WHERE " + catalogueRowCondition(), {name});
    if (done) done = transaction.Commit();
    if (!done) return databaseFailed(notDone, done.failure());
    return {};
}
