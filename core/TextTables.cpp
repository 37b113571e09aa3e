/*
 * Decides whether a text table can be put in use, and names the tables the program relies on.
 * textTableUsable reads the table's column list through missingTextTableColumns and then, when the
 * code column is present, asks TableCodes::find about its rows. Missing columns and missing codes
 * make it fail with incompleteTableText, while anything else found comes back as a note beside
 * success.
 */
#include "core/TextTables.h"

#include "core/DatabaseCheck.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "core/TableCodes.h"
#include "core/TextTableColumns.h"
#include "platform/SQLDatabase.h"

bool isDefaultTable(const QString& name) {
    return sameTableName(name, "ENGLISH_DEFAULT") || sameTableName(name, "TRIGRAMS_DEFAULT");
}

bool isNeededTable(const QString& name) {
    for (const QString& needed : requiredTables())
        if (sameTableName(name, needed)) return true;
    return false;
}

// Any kind other than 0 counts as a trigram table, with codes 0 to 7.
int textTableLastCode(int kind) { return kind == 0 ? 63 : 7; }

QStringList missingColumns(RecordSet& columns, const QStringList& wanted) {
    QStringList missing = wanted;
    for (columns.MoveFirst(); !columns.isEOF(); columns.MoveNext()) {
        const QString name = columns.Field("ColumnName").StringValue();
        // removeIf drops every copy of a matched name, so a column listed twice in wanted is
        // cleared by one match.
        missing.removeIf([&](const QString& column) { return column.compare(name, Qt::CaseInsensitive) == 0; });
    }
    return missing;
}

QStringList missingTextTableColumns(RecordSet& columns, int kind) {
    return missingColumns(columns, textTableIntegerColumns(kind) + textTableTextColumns(kind));
}

QString missingColumnsNote(const QStringList& columns) { return "It has no column " + columns.join(", ") + "."; }

QString incompleteTableText(const QString& table, const QStringList& notes) {
    return "The table " + table + " is not complete and can not be used." + CR + notes.join(CR);
}

Outcome<QString> textTableUsable(int kind, const QString& table) {
    SQLDatabase* db = M_globals::db.get();
    if (!db) return noConnection();
    const QString notDone = "The table " + table + " was not put in use";
    auto columns = db->FieldSchema(table);
    if (!columns) return databaseFailed(notDone, columns.failure());
    // A table that has gone lists no column: the engine's word on it says more than every column.
    if (columns->isEOF())
        if (const auto found = db->SQLSelect("SELECT * FROM " + quoteIdentifier(table) + " LIMIT 0"); !found)
            return databaseFailed(notDone, found.failure());
    const QStringList missingColumns = missingTextTableColumns(*columns, kind);
    columns->Close();
    QStringList gaps;
    if (!missingColumns.isEmpty()) gaps << missingColumnsNote(missingColumns);
    QString note;
    // find's queries name NUMBER_BOOLEAN, so without that column they are not run and only the
    // missing columns are reported.
    if (!missingColumns.contains(TextColumn::NumberBoolean)) {
        const Outcome<TableCodes::Findings> found = TableCodes::find(*db, kind, table);
        if (!found) return databaseFailed(notDone, found.failure());
        if (!found->missing.empty()) gaps << TableCodes::missingCodesNote(found->missing);
        // Missing codes already go into gaps, so the note is built without them to avoid telling
        // them twice; the note is dropped if gaps ends up non-empty.
        note = TableCodes::note(table, kind, *found, false);
    }
    // Success carries the note, which is empty for a table that holds each code exactly once.
    if (gaps.isEmpty()) return note;
    return Failure{incompleteTableText(table, gaps), {}};
}
