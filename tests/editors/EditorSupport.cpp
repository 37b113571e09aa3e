/*
 * Shared helpers for the editor tests: the SQL of the test database, built on the valid database,
 * and input sent through Qt's event delivery so the program handles it as a real click or real
 * typing.
 */
#include "EditorSupport.h"

#include "platform/Controls.h"

#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

QString editorDatabaseSql() {
    return validDatabaseSql() + R"(
CREATE TABLE MY_HEX AS SELECT * FROM ENGLISH_DEFAULT WHERE NUMBER_BOOLEAN IN (0, 1, 21, 42, 62, 63);
UPDATE MY_HEX SET NAME = 'mine' || NUMBER_BOOLEAN;
CREATE TABLE MY_TRI AS SELECT * FROM TRIGRAMS_DEFAULT;
INSERT INTO TheTables VALUES ('MY_HEX', 0, 1, 0, 'test'), ('MY_TRI', 1, 1, 0, 'test');
)";
}

void clickOn(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->mapTo(window, control->rect().center()));
    StartedProgram::settle();
}

void typeInto(EditField* field, const QString& text) {
    field->setText("");
    // An EditField holds either a one-line or a multi-line editor, and the keys go to whichever
    // one it has.
    QWidget* editor = field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
    editor->setFocus();
    QTest::keyClicks(editor, text);
}
