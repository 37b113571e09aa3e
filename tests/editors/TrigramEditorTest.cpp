// The trigram editor in the started program: opening, stepping with "NEXT", its figure and saving.
#include "EditorSupport.h"

#include "editors/TRIGRAMINPUT.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// wakeup opens the single editor instance on the table, and its flag asks for edit mode. settle
// lets pending events run, so the fields are filled before the test reads them.
TRIGRAMINPUT* openTrigramEditor(const QString& table, bool edit) {
    TRIGRAMINPUT* editor = TRIGRAMINPUT::instance();
    editor->wakeup(table, edit);
    StartedProgram::settle();
    return editor;
}

}  // namespace

TEST(TrigramEditor, OpensOnTrigramZeroAndNextWrapsRound) {
    StartedProgram program(editorDatabaseSql());
    struct Case {
        const char* table;
        bool edit;
        bool editable;
    } cases[] = {{"MY_TRI", false, false}, {"MY_TRI", true, true}, {"TRIGRAMS_DEFAULT", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.edit ? " edit" : " show"));
        TRIGRAMINPUT* editor = openTrigramEditor(c.table, c.edit);
        EXPECT_EQ(editor->Title(), QString("Trigrams: Table = ") + c.table);
        EXPECT_EQ(editor->StaticText1->Text(), "NUMBER = 0");
        // The fixture's values show the field order: EFtri[0] is the name, EFtri[7] the verb and
        // EFtri[8] the adjective.
        EXPECT_EQ(editor->EFtri[0]->Text(), "tri0");
        EXPECT_EQ(editor->EFtri[7]->Text(), "verb0");
        EXPECT_EQ(editor->EFtri[8]->Text(), "adj0");
        EXPECT_EQ(editor->PushButton1->Visible(), c.editable);
        EXPECT_EQ(editor->PushButton1->Enabled(), c.editable);
        EXPECT_EQ(editor->EFtri[3]->ReadOnly(), !c.editable);
    }
    TRIGRAMINPUT* editor = openTrigramEditor("MY_TRI", false);
    // NEXT counts 1 to 7 and then wraps to 0, so eight clicks from trigram 0 end on 0 again.
    for (int expected : {1, 2, 3, 4, 5, 6, 7, 0}) {
        clickOn(editor->PushButton2);
        EXPECT_EQ(editor->StaticText1->Text(), QString("NUMBER = %1").arg(expected));
        EXPECT_EQ(editor->EFtri[2]->Text(), QString("animal%1").arg(expected));
    }
}

TEST(TrigramEditor, FigureDrawsTheTopLineFromTheHighBit) {
    StartedProgram program(editorDatabaseSql());
    TRIGRAMINPUT* editor = openTrigramEditor("MY_TRI", false);
    const Color ink = RGB(50, 50, 5), white = RGB(255, 255, 255);
    struct Case {
        int n;
        bool top, middle, bottom;
    } cases[] = {{0, false, false, false}, {7, true, true, true}, {4, true, false, false}, {1, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        editor->drawtrigram(c.n);
        const bool whole[3] = {c.top, c.middle, c.bottom};
        for (int i = 0; i < 3; ++i) {
            // The lines lie at y = 10, 16 and 22. x = 10 is inked on a whole line and a broken
            // line alike. At x = 40 a broken line has its white gap, so that pixel tells the two
            // apart.
            EXPECT_EQ(editor->tripic->Pixel(10, 10 + 6 * i), ink);
            EXPECT_EQ(editor->tripic->Pixel(40, 10 + 6 * i), whole[i] ? ink : white);
        }
    }
}

TEST(TrigramEditor, RecordWritesTheNineTextsOrRefusesABlankOne) {
    StartedProgram program(editorDatabaseSql());
    TRIGRAMINPUT* editor = openTrigramEditor("MY_TRI", true);
    clickOn(editor->PushButton2);  // trigram 1
    // A refused save still shows the fields trimmed at the start only: "  lake " comes back as
    // "lake " and " " comes back empty, while the file keeps tri1.
    typeInto(editor->EFtri[0], "  lake ");
    typeInto(editor->EFtri[8], " ");
    clickOn(editor->PushButton1);
    ASSERT_EQ(program.dialogs.questions.size(), 1u);
    EXPECT_EQ(program.dialogs.questions[0].Message, "Record has a blank field, can not save.");
    EXPECT_EQ(readValue(program.databasePath(), "SELECT NAME FROM MY_TRI WHERE NUMBER_BOOLEAN=1"), "tri1");
    EXPECT_EQ(editor->EFtri[0]->Text(), "lake ");
    EXPECT_EQ(editor->EFtri[8]->Text(), "");

    typeInto(editor->EFtri[8], "joyous");
    clickOn(editor->PushButton1);
    ASSERT_EQ(program.dialogs.questions.size(), 2u);
    EXPECT_EQ(program.dialogs.questions[1].Message, "Record has been saved.");
    // The leading spaces are dropped and the trailing space is stored. The verb the user did not
    // touch goes back as verb1.
    EXPECT_EQ(readValue(program.databasePath(), "SELECT NAME || '|' || adjective || '|' || verb FROM MY_TRI WHERE NUMBER_BOOLEAN=1"),
              "lake |joyous|verb1");
    // A count of 1 shows that only the row of trigram 1 took the new adjective.
    EXPECT_EQ(readValue(program.databasePath(), "SELECT count(*) FROM MY_TRI WHERE adjective='joyous'"), "1");
}

// "RECORD" writes all nine columns; a text the user did not change goes back as the file held it:
// bytes that are not valid UTF-8 (shown with a replacement character), a number, a blob.
TEST(TrigramEditor, ATextNotChangedIsWrittenBackAsTheFileHeldIt) {
    // MY_ODD copies MY_TRI but swaps three columns: ATTRIBUTE becomes text with a byte that is not
    // valid UTF-8, ANIMAL the integer 5, and BODY a blob.
    StartedProgram program(editorDatabaseSql() +
                           "CREATE TABLE MY_ODD AS SELECT NUMBER_BOOLEAN, NAME, CAST(X'4CFF' AS TEXT) AS ATTRIBUTE, 5 AS ANIMAL, "
                           "X'616263' AS BODY, FAMILY, DIRECTION, noun, adjective, verb FROM MY_TRI;"
                           "INSERT INTO TheTables VALUES ('MY_ODD', 1, 1, 0, 'test');");
    // hex, typeof and quote compare the stored bytes and storage class exactly, so a value that
    // came back re-encoded or retyped would fail.
    const QString row = "SELECT NAME || '|' || hex(ATTRIBUTE) || ' ' || typeof(ATTRIBUTE) || '|' || quote(ANIMAL) || '|' || "
                        "quote(BODY) FROM MY_ODD WHERE NUMBER_BOOLEAN = 0";
    TRIGRAMINPUT* editor = openTrigramEditor("MY_ODD", true);
    EXPECT_EQ(editor->EFtri[1]->Text(), QString("L") + QChar(0xFFFD));
    EXPECT_EQ(editor->EFtri[3]->Text(), "abc");
    struct Case {
        const char* what;
        const char* typed;  // into NAME; nullptr: nothing changed
        const char* name;   // stored afterwards
    } cases[] = {{"the name changed beside them", "typed", "typed"}, {"nothing changed", nullptr, "typed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.typed) typeInto(editor->EFtri[0], c.typed);
        // Questions are cleared so that each save must give exactly one confirmation of its own.
        program.dialogs.questions.clear();
        clickOn(editor->PushButton1);
        // Any error message fails the check and is printed with it.
        EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" | ").toStdString();
        ASSERT_EQ(program.dialogs.questions.size(), 1u);
        EXPECT_EQ(program.dialogs.questions[0].Message, "Record has been saved.");
        EXPECT_EQ(readValue(program.databasePath(), row), QString(c.name) + "|4CFF text|5|X'616263'");
    }
}

TEST(TrigramEditor, AMissingRowIsReportedAndShownEmpty) {
    // MY_GAP lacks the trigrams 0 and 3.
    StartedProgram program(editorDatabaseSql() +
                           "CREATE TABLE MY_GAP AS SELECT * FROM MY_TRI WHERE NUMBER_BOOLEAN NOT IN (0, 3);"
                           "INSERT INTO TheTables VALUES ('MY_GAP', 1, 1, 0, 'test');");
    // Opening MY_TRI first fills the fields, so the MY_GAP cases also show that a missing row
    // empties them instead of leaving the old values.
    TRIGRAMINPUT* editor = openTrigramEditor("MY_TRI", true);
    ASSERT_EQ(editor->EFtri[0]->Text(), "tri0");
    struct Case {
        const char* what;
        std::function<void()> act;
        int number;
        const char* message;  // nullptr: the row is there
    };
    // The cases run in order on one editor. Opening lands on trigram 0, which is missing, and NEXT
    // then steps through 1, 2, 3 (missing) and 4.
    const Case cases[] = {
        {"open", [&] { editor->wakeup("MY_GAP", true); }, 0, "The table MY_GAP has no row for trigram number 0."},
        {"NEXT", [&] { clickOn(editor->PushButton2); }, 1, nullptr},
        {"NEXT", [&] { clickOn(editor->PushButton2); }, 2, nullptr},
        {"NEXT", [&] { clickOn(editor->PushButton2); }, 3, "The table MY_GAP has no row for trigram number 3."},
        {"NEXT", [&] { clickOn(editor->PushButton2); }, 4, nullptr},
    };
    const Color ink = RGB(50, 50, 5), white = RGB(255, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 to %2").arg(c.what).arg(c.number).toStdString());
        // Messages are cleared before each step, so only the report of that step is compared.
        program.dialogs.messages.clear();
        c.act();
        StartedProgram::settle();
        EXPECT_EQ(program.dialogs.messages, c.message ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(editor->StaticText1->Text(), QString("NUMBER = %1").arg(c.number));
        EXPECT_EQ(editor->EFtri[0]->Text(), c.message ? QString() : QString("tri%1").arg(c.number));
        EXPECT_EQ(editor->EFtri[8]->Text(), c.message ? QString() : QString("adj%1").arg(c.number));
        // RECORD is enabled only while a row is shown.
        EXPECT_EQ(editor->PushButton1->Enabled(), c.message == nullptr);
        // Every drawn figure inks (10, 22), since x = 10 is inked on whole and broken lines alike.
        // It stays white only when no figure is drawn.
        EXPECT_EQ(editor->tripic->Pixel(10, 22), c.message ? white : ink);  // the bottom line, or no figure
    }
    // Typing on a missing row records nothing and is not asked about.
    editor->wakeup("MY_GAP", true);
    // After reopening on trigram 0, which is missing, the typed text has no row to go to.
    typeInto(editor->EFtri[0], "nothing to record");
    clickOn(editor->PushButton1);
    clickOn(editor->PushButton2);
    EXPECT_TRUE(program.dialogs.questions.empty());
    // No row of MY_GAP took the typed text.
    EXPECT_EQ(readValue(program.databasePath(), "SELECT count(*) FROM MY_GAP WHERE NAME = 'nothing to record'"), "0");
}
