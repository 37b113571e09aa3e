// The go-to dialog: the numbering it asks for, the keys its field takes, and the row "go" shows.
#include "EditorSupport.h"

#include "editors/GotoHexWindow.h"
#include "editors/WdbEditText.h"
#include "platform/Beep.h"
#include "platform/Menus.h"
#include "support/StandIns.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// In book numbering "64" reaches code 63 and "63" reaches code 62, since book = code + 1. "00" is
// below book 1 and beeps, but it is code 0 in Boolean numbering, where "64" is out of range.
TEST(GotoDialog, GoShowsTheRowOrBeepsOutsideTheRange) {
    StartedProgram program(editorDatabaseSql());
    struct Case {
        bool boolean;        // the editor's numbering
        const char* keys;    // typed into the field
        const char* shows;   // the editor's code label afterwards, or nullptr for a beep
        const char* pasted = nullptr;  // then pasted into it (Ctrl+V), if any
    } cases[] = {
        {false, "", nullptr},     {true, "", nullptr},  // an empty field is no number, not 0
        {false, "64", "Boolean = 63,"}, {true, "64", nullptr}, {false, "63", "Boolean = 62,"}, {true, "63", "Boolean = 63,"},
        {false, "00", nullptr},   {true, "00", "Boolean = 0,"}, {false, "2a2", "Boolean = 21,"},  // "a" is refused
        // Text that comes by the clipboard passes no key filter.
        {true, "", nullptr, "abc"}, {false, "", nullptr, "abc"}, {true, "", "Boolean = 7,", "7x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boolean ? "Boolean " : "book ") + c.keys + (c.pasted ? c.pasted : ""));
        WdbEditText* editor = WdbEditText::instance();
        editor->wakeup("MY_HEX", true);
        // Each case starts from code 1, so a refused number leaves the label at "Boolean = 1,".
        editor->gotorecord(1, true);
        if (c.boolean) {
            ASSERT_TRUE(ChooseMenuItem(editor, "UseNumberBoolean"));
        }
        ASSERT_TRUE(ChooseMenuItem(editor, "dbeditOptionsGotoRecord"));
        GotoHexWindow* dialog = findWindow<GotoHexWindow>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->EditField1->Text(), "");
        EXPECT_EQ(dialog->StaticText1->Text(), c.boolean ? "GoTo Boolean Number" : "GoTo Book Number");
        // The range label uses less-or-equal signs with a no-break space after the first one: 0 to
        // 63 for codes, 1 to 64 for book numbers.
        EXPECT_EQ(dialog->StaticText2->Text(), c.boolean ? QString::fromUtf8("0 \u2264\u00a0n \u2264 63")
                                                         : QString::fromUtf8("1 \u2264\u00a0n \u2264 64"));
        QTest::keyClicks(dialog->EditField1->lineEdit(), c.keys);
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(dialog->EditField1->lineEdit(), Qt::Key_V, Qt::ControlModifier);
            // A paste is cut to the field's two characters but is not filtered. "abc" leaves "ab",
            // which go refuses with a beep, and "7x" stays whole.
            ASSERT_EQ(dialog->EditField1->Text(), QString(c.pasted).left(2));
        }
        // Counted just before the click, so a refusal shows as exactly one more beep.
        const int beeps = beepCount();
        clickOn(dialog->PushButton1);
        if (c.shows) {
            EXPECT_EQ(editor->STBool->Text(), c.shows);
            EXPECT_EQ(findWindow<GotoHexWindow>(), nullptr);
        } else {
            EXPECT_EQ(beepCount(), beeps + 1);
            EXPECT_EQ(editor->STBool->Text(), "Boolean = 1,");
            // A refused number leaves the dialog open. It is closed here so that the next case
            // opens a fresh one from the menu.
            ASSERT_EQ(findWindow<GotoHexWindow>(), dialog);
            dialog->Close();
            StartedProgram::settle();
        }
    }
}

TEST(GotoDialog, FieldTakesTwoDigitsAndRefusesBackspace) {
    StartedProgram program(editorDatabaseSql());
    WdbEditText* editor = WdbEditText::instance();
    editor->wakeup("MY_HEX", true);
    GotoHexWindow* dialog = GotoHexWindow::instance();
    // Opened directly rather than from the menu. The typed "1x23" keeps "12", because the letter
    // is refused and a third digit does not fit.
    dialog->wakeup(true, -1);
    QLineEdit* field = dialog->EditField1->lineEdit();
    QTest::keyClicks(field, "1x23");
    EXPECT_EQ(dialog->EditField1->Text(), "12");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(dialog->EditField1->Text(), "12");
    // A wakeup given a code puts that code in the field and shows the Boolean label.
    dialog->wakeup(false, 42);
    EXPECT_EQ(dialog->EditField1->Text(), "42");
    EXPECT_EQ(dialog->StaticText1->Text(), "GoTo Boolean Number");
}

TEST(GotoDialog, ClosesTogetherWithTheEditor) {
    StartedProgram program(editorDatabaseSql());
    WdbEditText* editor = WdbEditText::instance();
    editor->wakeup("MY_HEX", true);
    ASSERT_TRUE(ChooseMenuItem(editor, "dbeditOptionsGotoRecord"));
    ASSERT_TRUE(findWindow<GotoHexWindow>());
    // The editor's PushButton1 closes the editor, and the dialog closes with it.
    clickOn(editor->PushButton1);
    EXPECT_EQ(findWindow<GotoHexWindow>(), nullptr);
    EXPECT_EQ(findWindow<WdbEditText>(), nullptr);
}
