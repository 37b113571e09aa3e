#include "editors/EditorRows.h"

#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "core/TextTables.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/ShowFailure.h"

namespace EditorRows {

namespace {

QString notSaved(const QString& row, const QString& table) {
    return "The changes to " + row + " of the table " + table + " were not saved";
}

// The row on show, while it is still that row: no row when it is not.
Outcome<RecordSet> shownRowAgain(SQLDatabase& db, const QString& table, const ShownRow& shown) {
    const Outcome<RowKey> key = db.RowKeyOf(table);
    if (!key) return key.failure();
    // A key of another shape than the one read finds no row.
    if (key->columns.size() != shown.key.size()) return RecordSet();
    QString where = key->condition(1);
    QVariantList values = shown.key;
    // IS: a number the file holds as NULL matches itself.
    for (const auto& [column, number] : shown.numbers) {
        values << number;
        where += QString(" AND %1 IS ?%2").arg(quoteIdentifier(column), QString::number(values.size()));
    }
    return db.SelectRows(table, "WHERE " + where, values);
}

// The engine's refusal of a value a UNIQUE column (or index) of the file holds once.
Failure uniqueRefusal(const QString& table, const Failure& engine) {
    if (!engine.why.startsWith("UNIQUE constraint failed")) return engine;
    Failure refusal = engine;
    refusal.why = "the table " + table + " holds each value of " + engine.why.section(':', 1).trimmed() +
                  " once, and another of its rows holds that one (" + engine.why + ")";
    return refusal;
}

// Writes the texts to the current row of `row` by the layer's checked write (RecordSet::Update),
// inside the caller's transaction.
Outcome<void> updateShownRow(const QString& table, RecordSet& row, const std::vector<std::pair<const char*, QVariant>>& texts) {
    row.Edit();
    for (const auto& [column, text] : texts) row.Field(column).setStoredValue(text);
    Outcome<void> updated = row.Update();
    if (!updated) return uniqueRefusal(table, updated.failure());
    return updated;
}

}  // namespace

std::shared_ptr<RecordSet> selectByNumber(const QString& table, const QString& column, qint64 number) {
    if (!M_globals::db) return nullptr;
    SQLDatabase& db = *M_globals::db;
    // NOT INDEXED: in the table's own order, as TableCodes reads it.
    const QString where = "NOT INDEXED WHERE " + quoteIdentifier(column) + "=?1";
    Outcome<RecordSet> rows = db.SelectRows(table, where, {number});
    // A table whose rows can not be told apart is shown all the same, without keys: it is never
    // edited (rowsCanBeToldApart).
    if (!rows && !db.RowKeyOf(table)) rows = db.SQLSelect("SELECT * FROM " + quoteIdentifier(table) + " " + where, {number});
    return valueOrShown(M_globals::sharedRows(tableNotRead(table), std::move(rows)));
}

bool rowsCanBeToldApart(const QString& table) {
    if (!M_globals::db) return false;
    const Outcome<RowKey> key = M_globals::db->RowKeyOf(table);
    if (!key) showFailure({"The table " + table + " can be shown but not edited", key.failure().why});
    return bool(key);
}

ShownRow shownRow(RecordSet& rows, std::initializer_list<const char*> numberColumns) {
    ShownRow shown{rows.Key(), {}};
    for (const char* column : numberColumns) shown.numbers.emplace_back(column, rows.Field(column).StoredValue());
    return shown;
}

std::shared_ptr<RecordSet> selectShownRow(const QString& table, const ShownRow& shown) {
    if (!M_globals::db) return nullptr;
    return valueOrShown(M_globals::sharedRows(tableNotRead(table), shownRowAgain(*M_globals::db, table, shown)));
}

bool writeShownRow(const QString& table, const ShownRow& shown, const std::vector<std::pair<const char*, QVariant>>& texts,
                   const QString& row) {
    if (!M_globals::db) return false;
    SQLDatabase& db = *M_globals::db;
    // Rolled back as it goes unless the row was written.
    SQLTransaction transaction(db, true);
    if (!transaction.begun()) {
        showFailure(databaseFailed(notSaved(row, table), transaction.begun().failure()));
        return false;
    }
    bool written = false;
    Outcome<RecordSet> rows = shownRowAgain(db, table, shown);
    if (!rows) {
        showFailure(databaseFailed(notSaved(row, table), rows.failure()));
    } else {
        rows->MoveFirst();
        if (rows->isEOF()) {
            showRecordGone();
        } else {
            Outcome<void> updated = updateShownRow(table, *rows, texts);
            if (updated) updated = transaction.Commit();
            if (!(written = bool(updated))) showFailure(databaseFailed(notSaved(row, table), updated.failure()));
        }
        rows->Close();
    }
    return written;
}

bool mayWriteRow(const QString& row, const QString& table) {
    return doneOrShown(databaseWriteAllowed(notSaved(row, table)));
}

bool catalogueAllowsEditing(const QString& table) {
    if (!M_globals::db || isNeededTable(table)) return false;
    const QString isEdible = CatalogueColumn::IsEdible;
    auto rows = M_globals::db->SQLSelect("SELECT " + isEdible + " FROM TheTables WHERE " + catalogueRowCondition(), {table});
    // A catalogue that can not be read says why; the table is then only shown.
    if (!rows) showFailure(readFailed("The list of tables could not be read", rows.failure()));
    return rows && !rows->isEOF() && rows->Field(isEdible).BooleanValue();
}

void drawLineBar(Graphics& g, bool whole, int top) {
    if (whole) {
        g.DrawRect(10, top, 60, 3);
    } else {
        g.DrawRect(10, top, 20, 3);
        g.DrawRect(50, top, 20, 3);
    }
}

void showBlankFieldRefusal() {
    MessageDialog refusal;
    refusal.Icon = 0;
    refusal.Message = "Record has a blank field, can not save.";
    refusal.Explanation = "Tables are required to have all record values filled for use.";
    ShowModal(refusal);
}

void showRecordSaved() {
    MessageDialog saved;
    saved.Icon = 0;
    saved.Message = "Record has been saved.";
    saved.Explanation = " ";
    ShowModal(saved);
}

void showRecordGone() { MsgBox("The record is no longer in the table, can not save."); }

bool mayLeaveRow(bool unsaved, const QString& row, const QString& table, const std::function<bool()>& save) {
    if (!unsaved) return true;
    MessageDialog question;
    question.Icon = 1;
    question.Message = "Do you want to save the changes to " + row + " of the table " + table + "?";
    question.Explanation = "Your changes will be lost if you don't save them.";
    question.ActionButtonCaption = "Save";
    question.AlternateActionButtonVisible = true;
    question.AlternateActionButtonCaption = "Don't Save";
    question.CancelButtonVisible = true;
    question.CancelButtonCaption = "Cancel";
    switch (ShowModal(question)) {
    case DialogButton::Action: return save();
    case DialogButton::AlternateAction: return true;
    case DialogButton::Cancel: return false;
    }
    return false;
}

int stepNumber(int number, int first, int last, bool forward) {
    if (forward) return number == last ? first : number + 1;
    return number == first ? last : number - 1;
}

}  // namespace EditorRows
