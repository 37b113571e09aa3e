/*
 * Test helpers that drive the started program the way a user would. The constructor starts the
 * program on the valid database plus any extra SQL, keeps its display window and closes the input
 * window if one is open. build then appends hexagrams to the display's chain. Clicks are sent to a
 * list row's centre through the window's handle, and each is followed by settle so the program has
 * reacted before the test checks. readRows reads the database file through a connection of its
 * own.
 */
#include "ChainsSupport.h"

#include "display/displayWindow.h"
#include "input/InputWindow.h"
#include "platform/Listbox.h"
#include "platform/SQLDatabase.h"

#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

QString chainsDatabaseSql(const QString& moreSql) { return validDatabaseSql() + moreSql; }

ChainsProgram::ChainsProgram(const QString& moreSql) : program(chainsDatabaseSql(moreSql)) {
    display = displayWindow::instance();
    if (InputWindow* input = findWindow<InputWindow>()) input->Close();
    StartedProgram::settle();
}

void ChainsProgram::build(std::initializer_list<int> codes) {
    for (int code : codes) display->newhex(code, true);
}

namespace {

// The row is scrolled into view first, as a user would.
QPoint rowCentre(Listbox* list, int row, QWidget*& window) {
    window = list->window();
    // Scrolling first keeps the row's visualRect inside the viewport, so the click lands on that
    // row.
    list->scrollTo(list->model()->index(row, 0));
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    // visualRect is in viewport coordinates, but the click goes to the top-level window's handle,
    // so the point is mapped to the window.
    return list->viewport()->mapTo(window, cell.center());
}

}  // namespace

void clickRow(Listbox* list, int row) {
    QWidget* window = nullptr;
    const QPoint at = rowCentre(list, row, window);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    StartedProgram::settle();
}

void doubleClickRow(Listbox* list, int row) {
    QWidget* window = nullptr;
    const QPoint at = rowCentre(list, row, window);
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    StartedProgram::settle();
}

void typeInto(EditField* field, const QString& text) {
    // The field holds either a line edit or a text edit. Clearing it first makes the typed keys
    // replace its text instead of adding to it.
    if (QLineEdit* line = field->lineEdit()) {
        line->clear();
        QTest::keyClicks(line, text);
    } else {
        field->textEdit()->clear();
        QTest::keyClicks(field->textEdit(), text);
    }
}

QStringList readRows(const QString& databaseFile, const QString& sql) {
    SQLDatabase db;
    db.setDatabaseFile(databaseFile);
    // A failure comes back as one marker row, so a test comparing rows shows the reason instead of
    // just an empty list.
    if (!db.Connect()) return {"<no connection>"};
    auto rows = db.SQLSelect(sql);
    if (!rows) return {"<error> " + rows.failure().why};
    QStringList result;
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) {
        QStringList columns;
        for (int c = 1; c <= rows->FieldCount(); ++c)
            columns << (rows->IdxField(c).isNull() ? QString("<null>") : rows->IdxField(c).StringValue());
        result << columns.join('|');
    }
    return result;
}
