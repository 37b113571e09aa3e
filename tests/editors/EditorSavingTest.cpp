// Both record editors: typed texts are never dropped without asking, on every way off the row or
// out of the window, and a write that cannot be made says why and never reports success.
#include "EditorSupport.h"

#include "core/TextTableColumns.h"
#include "editors/GotoHexWindow.h"
#include "editors/TRIGRAMINPUT.h"
#include "editors/WdbEditText.h"
#include "platform/Controls.h"
#include "platform/Menus.h"
#include "platform/SQLDatabase.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Prefix by which unsavedQuestions picks the save-changes prompt out of all the questions the
// program recorded; each editor's full question in its Editor entry starts with it.
const char* const UnsavedQuestion = "Do you want to save the changes to ";
// Text the refusing triggers abort with; a failed save's message must end with it, after the
// editor's notSaved text and ": ".
const char* const KeptMessage = "the row is kept as it is";

// A trigger that makes the engine refuse every change of the two editable tables.
QString refusingWrites() {
    // Both statements are appended to the database's setup SQL. Each trigger fires before any
    // UPDATE of its table and aborts it, so pressing Save fails and the row keeps its stored name.
    // Only the SaveFails answer adds them.
    return QString("CREATE TRIGGER keep_hex BEFORE UPDATE ON MY_HEX BEGIN SELECT RAISE(ABORT, '%1'); END;"
                   "CREATE TRIGGER keep_tri BEFORE UPDATE ON MY_TRI BEGIN SELECT RAISE(ABORT, '%1'); END;")
        .arg(KeptMessage);
}

// Counts the save prompts rather than finding one, so a run can require exactly one (or none)
// while other recorded questions, such as a confirmation to connect to another file, are ignored.
int unsavedQuestions(const StartedProgram& program) {
    int count = 0;
    for (const MessageDialog& question : program.dialogs.questions)
        if (question.Message.startsWith(UnsavedQuestion)) ++count;
    return count;
}

// One editor as the tests drive it: opened editable on its table's first row, with "typed" typed
// into its first field.
struct Editor {
    // Used only to label the failing run through SCOPED_TRACE.
    const char* name;
    // Opens the editor's single instance on its table's first row, lets pending events run, then
    // types "typed" into the first field, so the row starts each run dirty.
    std::function<Window*()> openAndType;
    std::function<EditField*(Window*)> firstField;
    // Reads the label that shows which row is on show; comparing it with firstRowLabel proves the
    // window did not move off the row.
    std::function<QString(Window*)> rowLabel;
    const char* firstRowLabel;
    const char* storedSql;  // the first field's column in the first row
    // The stored text of the first field before typing; the file must still hold it whenever the
    // answer was not a successful Save.
    const char* original;
    // Exact text the prompt must carry; it starts with UnsavedQuestion.
    const char* question;
    const char* notSaved;  // what a failed save says first
};

// Both casts assume the window came from the matching Editor entry; each is only called on such
// windows.
WdbEditText* hexEditor(Window* window) { return static_cast<WdbEditText*>(window); }
TRIGRAMINPUT* trigramEditor(Window* window) { return static_cast<TRIGRAMINPUT*>(window); }

// On the hexagram-text table the first row is the one with NUMBER_BOOLEAN=0, yet its label reads
// "book = 1,", and the messages name book number 1.
const Editor HexEditor{
    "hexagram-text editor",
    [] {
        WdbEditText* editor = WdbEditText::instance();
        editor->wakeup("MY_HEX", false);
        StartedProgram::settle();
        typeInto(editor->EFname, "typed");
        return editor;
    },
    [](Window* w) { return hexEditor(w)->EFname; },
    [](Window* w) { return hexEditor(w)->STBook->Text(); },
    "book = 1,",
    "SELECT NAME FROM MY_HEX WHERE NUMBER_BOOLEAN=0",
    "mine0",
    "Do you want to save the changes to book number 1 of the table MY_HEX?",
    "The changes to book number 1 of the table MY_HEX were not saved",
};

// On the trigram table the first row's label, question and message all use number 0, the same
// value as its NUMBER_BOOLEAN.
const Editor TrigramEditor{
    "trigram editor",
    [] {
        TRIGRAMINPUT* editor = TRIGRAMINPUT::instance();
        editor->wakeup("MY_TRI", true);
        StartedProgram::settle();
        typeInto(editor->EFtri[0], "typed");
        return editor;
    },
    [](Window* w) { return trigramEditor(w)->EFtri[0]; },
    [](Window* w) { return trigramEditor(w)->StaticText1->Text(); },
    "NUMBER = 0",
    "SELECT NAME FROM MY_TRI WHERE NUMBER_BOOLEAN=0",
    "tri0",
    "Do you want to save the changes to trigram number 0 of the table MY_TRI?",
    "The changes to trigram number 0 of the table MY_TRI were not saved",
};

// A way off the row or out of the window, and what shows that it was taken.
struct Way {
    // Shown in SCOPED_TRACE next to the editor and answer names.
    const char* name;
    // Performs the leaving action on the open window; some actions also queue dialog answers or
    // files before acting.
    std::function<void(StartedProgram&, Window*)> take;
    // Gets the window through a QPointer, which is null once the window is deleted, so every check
    // that reads the window tests it first.
    std::function<bool(StartedProgram&, const QPointer<Window>&)> taken;
};

// A window that was deleted or only closed both count as left.
bool windowGone(StartedProgram&, const QPointer<Window>& window) { return !window || window->isClosed(); }

// Ways both editors share. The callers supply the two editor-specific parts: which widget is the
// close button and how to reopen the same window on a default table. The lambdas capture their
// arguments by value, so they stay usable after this returns.
std::vector<Way> commonWays(const Editor& editor, std::function<QWidget*(Window*)> closeButton,
                            std::function<void(Window*)> reopenOnTheDefaultTable) {
    return {
        {"close button", [=](StartedProgram&, Window* w) { clickOn(closeButton(w)); }, windowGone},
        {"Command-W",
         [=](StartedProgram&, Window* w) {
             // Qt maps ControlModifier to the Command key on macOS, so this sends Command-W there;
             // the keystroke goes to the first field, where the typed text sits.
             QTest::keyClick(editor.firstField(w)->lineEdit(), Qt::Key_W, Qt::ControlModifier);
         },
         windowGone},
        {"close box", [](StartedProgram&, Window* w) { w->close(); }, windowGone},
        {"reopening on another table", [=](StartedProgram&, Window* w) { reopenOnTheDefaultTable(w); },
         [](StartedProgram&, const QPointer<Window>& w) { return w && w->Title().contains("DEFAULT"); }},
        {"quitting", [](StartedProgram& program, Window*) { program.app().Quit(0); },
         [](StartedProgram& program, const QPointer<Window>&) { return program.app().hasShutDown(); }},
        {"switching the database file",
         [](StartedProgram& program, Window* w) {
             // A second valid database file in the test's folder, which the file dialog is set to
             // return.
             const QString file = QDir(program.folderPath()).filePath("other_DB");
             ASSERT_TRUE(createDatabase(file, validDatabaseSql()));
             program.dialogs.files = {file};
             // push_front puts this answer ahead of the one the test queued for the save prompt,
             // so the connection question, asked first, gets "Yes" and the save prompt still gets
             // the chosen button.
             program.dialogs.buttons.push_front(DialogButton::Action);  // "Yes", connect to another file
             ChooseMenuItem(w, "DataBaseOpen");
         },
         windowGone},
    };
}

// Row-moving ways of the hexagram-text editor, each checked by the book label it should land on.
std::vector<Way> hexWays() {
    std::vector<Way> ways = {
        {"next", [](StartedProgram&, Window* w) { clickOn(hexEditor(w)->PBnext); },
         [](StartedProgram&, const QPointer<Window>& w) { return w && hexEditor(w)->STBook->Text() == "book = 2,"; }},
        {"previous", [](StartedProgram&, Window* w) { clickOn(hexEditor(w)->PBprevious); },
         [](StartedProgram&, const QPointer<Window>& w) { return w && hexEditor(w)->STBook->Text() == "book = 64,"; }},
        {"go to",
         [](StartedProgram&, Window* w) {
             // The go-to dialog is opened from the menu; settling lets it appear before findWindow
             // looks for it.
             ChooseMenuItem(w, "dbeditOptionsGotoRecord");
             StartedProgram::settle();
             GotoHexWindow* dialog = findWindow<GotoHexWindow>();
             ASSERT_NE(dialog, nullptr);
             // Typing 22 and pressing the dialog's button should move to "book = 22,".
             QTest::keyClicks(dialog->EditField1->lineEdit(), "22");
             clickOn(dialog->PushButton1);
         },
         [](StartedProgram&, const QPointer<Window>& w) { return w && hexEditor(w)->STBook->Text() == "book = 22,"; }},
    };
    // The hexagram-text window closes with PushButton1 and is reopened on ENGLISH_DEFAULT; the
    // common ways follow the three row moves, making nine ways.
    for (Way& way : commonWays(
             HexEditor, [](Window* w) { return hexEditor(w)->PushButton1; },
             [](Window* w) { hexEditor(w)->wakeup("ENGLISH_DEFAULT", true); }))
        ways.push_back(way);
    return ways;
}

// The trigram editor has one row move: NEXT from trigram 0 to "NUMBER = 1".
std::vector<Way> trigramWays() {
    std::vector<Way> ways = {
        {"NEXT", [](StartedProgram&, Window* w) { clickOn(trigramEditor(w)->PushButton2); },
         [](StartedProgram&, const QPointer<Window>& w) {
             return w && trigramEditor(w)->StaticText1->Text() == "NUMBER = 1";
         }},
    };
    // The trigram window closes with PushButton3 and is reopened on TRIGRAMS_DEFAULT, giving it
    // seven ways.
    for (Way& way : commonWays(
             TrigramEditor, [](Window* w) { return trigramEditor(w)->PushButton3; },
             [](Window* w) { trigramEditor(w)->wakeup("TRIGRAMS_DEFAULT", false); }))
        ways.push_back(way);
    return ways;
}

// SaveFails presses the same Save button as Save, but the database carries the refusing triggers.
enum class Answer { Save, SaveFails, DontSave, Cancel };

}  // namespace

// Tries every editor, way and answer: 9 hexagram-text ways plus 7 trigram ways, times 4 answers,
// gives 64 runs, each on a new program and database.
TEST(EditorUnsavedChanges, EveryWayOffADirtyRowAsksAndDoesWhatWasChosen) {
    struct Choice {
        const char* name;
        Answer answer;
    };
    const Choice choices[] = {
        {"Save", Answer::Save}, {"Save, refused by the engine", Answer::SaveFails}, {"Don't Save", Answer::DontSave},
        {"Cancel", Answer::Cancel}};
    const std::pair<const Editor*, std::vector<Way>> editors[] = {{&HexEditor, hexWays()}, {&TrigramEditor, trigramWays()}};
    for (const auto& [editor, ways] : editors) {
        for (const Way& way : ways) {
            for (const Choice& choice : choices) {
                SCOPED_TRACE(std::string(editor->name) + ", " + way.name + ", " + choice.name);
                // A fresh program per run keeps the file's contents, open windows and dialog
                // queues of one run out of the next.
                StartedProgram program(editorDatabaseSql() + (choice.answer == Answer::SaveFails ? refusingWrites() : QString()));
                const QPointer<Window> window = editor->openAndType();
                ASSERT_TRUE(window);
                // Don't Save answers with the alternate button, Cancel with Cancel, and both Save
                // and SaveFails with the action button.
                const DialogButton button = choice.answer == Answer::DontSave ? DialogButton::AlternateAction
                                            : choice.answer == Answer::Cancel ? DialogButton::Cancel
                                                                              : DialogButton::Action;
                // One button for the one question the way should raise; the switching way adds its
                // own ahead of it.
                program.dialogs.buttons = {button};
                way.take(program, window);
                // Lets deferred closing, quitting and row loading finish before anything is
                // checked.
                StartedProgram::settle();

                // Asked once, with the three answers.
                EXPECT_EQ(unsavedQuestions(program), 1);
                // Only the save prompts are checked; each must name the row and table and offer
                // all three buttons with their captions.
                for (const MessageDialog& question : program.dialogs.questions) {
                    if (!question.Message.startsWith(UnsavedQuestion)) continue;
                    EXPECT_EQ(question.Message, editor->question);
                    EXPECT_EQ(question.ActionButtonCaption, "Save");
                    EXPECT_TRUE(question.AlternateActionButtonVisible);
                    EXPECT_EQ(question.AlternateActionButtonCaption, "Don't Save");
                    EXPECT_TRUE(question.CancelButtonVisible);
                    EXPECT_EQ(question.CancelButtonCaption, "Cancel");
                }

                // The row is left only when the answer let it go: a successful Save or Don't Save.
                // SaveFails and Cancel must keep the window on the row.
                const bool saved = choice.answer == Answer::Save;
                const bool left = saved || choice.answer == Answer::DontSave;
                // Read straight from the file: "typed" only after a successful Save; otherwise the
                // original, "mine0" or "tri0", must still be stored.
                EXPECT_EQ(readValue(program.databasePath(), editor->storedSql), saved ? "typed" : editor->original);
                // Example: SaveFails with "next" on the hexagram-text editor must leave the label
                // at "book = 1,", so taken is false and left is false.
                EXPECT_EQ(way.taken(program, window), left);
                if (!left) {
                    // Nothing dropped: the window stays on the row with the typed text.
                    EXPECT_TRUE(window && !window->isClosed());
                    // Guarded because a deleted window would be a null pointer here.
                    if (window) {
                        EXPECT_EQ(editor->firstField(window)->Text(), "typed");
                        EXPECT_EQ(editor->rowLabel(window), editor->firstRowLabel);
                    }
                    EXPECT_FALSE(program.app().hasShutDown());
                }
                // Only a failed save shows a message, such as "The changes to book number 1 of the
                // table MY_HEX were not saved: the row is kept as it is"; every other answer shows
                // none.
                EXPECT_EQ(program.dialogs.messages,
                          choice.answer == Answer::SaveFails ? QStringList{QString(editor->notSaved) + ": " + KeptMessage}
                                                             : QStringList{});
                program.dialogs.buttons = {DialogButton::AlternateAction};  // the test's own quit drops the text
            }
        }
    }
}

// Whether the prompt appears must depend on the field's text against the row as shown, not on
// whether keys were pressed.
TEST(EditorUnsavedChanges, OnlyATextThatDiffersFromTheRowAsShownIsAskedAbout) {
    struct Case {
        const char* what;
        std::function<void(EditField*)> edit;
        bool record;  // pressed "record" before leaving
        bool asked;
    };
    // Of the four cases only the leading blank is asked about, so a text differing just by
    // surrounding whitespace still counts as changed.
    const Case cases[] = {
        {"a letter typed and taken back",
         [](EditField* field) {
             field->lineEdit()->setFocus();
             // Moves the cursor to the end without selecting, so X is appended and Backspace
             // removes that same X.
             field->lineEdit()->end(false);
             QTest::keyClick(field->lineEdit(), Qt::Key_X);
             QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
         },
         false, false},
        {"the text typed anew as it was", [](EditField* field) { typeInto(field, field->Text()); }, false, false},
        {"a change recorded", [](EditField* field) { typeInto(field, "recorded"); }, true, false},
        {"a blank added in front", [](EditField* field) { typeInto(field, " " + field->Text()); }, false, true},
    };
    for (const Editor* editor : {&HexEditor, &TrigramEditor}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(editor->name) + ", " + c.what);
            StartedProgram program(editorDatabaseSql());
            Window* window = editor->openAndType();
            // openAndType leaves "typed" in the field; typing the original back makes the field
            // match the row before each case's own edit.
            typeInto(editor->firstField(window), editor->original);  // back to the text shown
            c.edit(editor->firstField(window));
            if (c.record) {
                // The record button is PBrecord in the hexagram-text editor and PushButton1 in the
                // trigram editor.
                QWidget* record = editor == &HexEditor ? static_cast<QWidget*>(hexEditor(window)->PBrecord)
                                                       : trigramEditor(window)->PushButton1;
                clickOn(record);
            }
            // Cancel keeps an asked window open, so whether the window closed shows whether it
            // asked.
            program.dialogs.buttons = {DialogButton::Cancel};
            const QPointer<Window> open(window);
            // Closed through the Window's own Close, one of the ways the first test also covers as
            // the close box.
            window->Close();
            StartedProgram::settle();
            EXPECT_EQ(unsavedQuestions(program), c.asked ? 1 : 0);
            // Closed exactly when not asked: an unasked window closes at once; an asked one is
            // kept by Cancel.
            EXPECT_EQ(!open || open->isClosed(), !c.asked);
            program.dialogs.buttons = {DialogButton::AlternateAction};
        }
    }
}

// Saving to a copy of an editable table that lacks one of the editor's columns must name that
// column and leave the file untouched.
TEST(EditorSaving, AColumnTheTableLacksIsNamedAndNothingIsSaid) {
    struct Case {
        const char* what;
        const char* table;
        std::function<Window*()> openAndRecord;
        const char* message;
    };
    const Case cases[] = {
        {"hexagram-text table without ShortName", "NO_SHORT",
         [] {
             WdbEditText* editor = WdbEditText::instance();
             editor->wakeup("NO_SHORT", false);
             typeInto(editor->EFname, "new name");
             // The short-name field, whose column NO_SHORT lacks, is given a value so the save has
             // to write it.
             typeInto(editor->efshort, "short");
             clickOn(editor->PBrecord);
             return editor;
         },
         "The changes to book number 1 of the table NO_SHORT were not saved: The table NO_SHORT has no column ShortName."},
        {"trigram table without verb", "NO_VERB",
         [] {
             TRIGRAMINPUT* editor = TRIGRAMINPUT::instance();
             editor->wakeup("NO_VERB", true);
             typeInto(editor->EFtri[0], "new name");
             typeInto(editor->EFtri[7], "a verb");  // the field of the missing column shows empty
             clickOn(editor->PushButton1);
             return editor;
         },
         "The changes to trigram number 0 of the table NO_VERB were not saved: The table NO_VERB has no column verb."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each copy keeps all rows of its source but drops one column; the catalogue rows register
        // them as editable tables, with 0 for the hexagram-text kind and 1 for the trigram kind.
        StartedProgram program(editorDatabaseSql() +
                               "CREATE TABLE NO_SHORT AS SELECT * FROM MY_HEX; ALTER TABLE NO_SHORT DROP COLUMN ShortName;"
                               "CREATE TABLE NO_VERB AS SELECT * FROM MY_TRI; ALTER TABLE NO_VERB DROP COLUMN verb;"
                               "INSERT INTO TheTables VALUES ('NO_SHORT', 0, 1, 0, 'test'), ('NO_VERB', 1, 1, 0, 'test');");
        // A hash of the whole file before any edit; an equal hash afterwards proves not even part
        // of the row was written.
        const QByteArray before = fileHash(program.databasePath());
        c.openAndRecord();
        StartedProgram::settle();
        EXPECT_EQ(program.dialogs.messages, QStringList{c.message});
        // The success note is recorded as a question, so an empty list proves it never appeared.
        EXPECT_TRUE(program.dialogs.questions.empty());  // no "Record has been saved."
        EXPECT_EQ(fileHash(program.databasePath()), before);
        program.dialogs.buttons = {DialogButton::AlternateAction};
    }
}

// Another connection changes the shown row between showing and recording; the save must find that
// the row it showed is gone and write nothing.
TEST(EditorSaving, ARowAnotherProgramReplacedOrRenumberedSinceItWasShownIsNeverWritten) {
    struct Shown {
        const char* editor;
        const char* table;
        // Opens the editor editable on the table's last row, whose rowid a new row would take, types
        // "typed" into a field and answers the field and the "record" button.
        std::function<std::pair<EditField*, QWidget*>()> openOnTheLastRow;
        const char* shownRow;  // the condition that finds it
        const char* newRow;    // the values of a row another program adds
        // SET clause that moves the shown row to a new key while it keeps its rowid.
        const char* renumbering;
    };
    const Shown editors[] = {
        {"hexagram-text editor", "MY_HEX",
         [] {
             WdbEditText* editor = WdbEditText::instance();
             editor->wakeup("MY_HEX", false);
             StartedProgram::settle();
             // From book 1 "previous" wraps to book 64.
             clickOn(editor->PBprevious);  // book 64, the last row
             typeInto(editor->EFname, "typed");
             return std::pair<EditField*, QWidget*>(editor->EFname, editor->PBrecord);
         },
         "NUMBER_BOOK = 64", "(NUMBER_BOOLEAN, NUMBER_BOOK, NAME) VALUES (5, 6, 'other')", "NUMBER_BOOK = 65"},
        {"trigram editor", "MY_TRI",
         [] {
             TRIGRAMINPUT* editor = TRIGRAMINPUT::instance();
             editor->wakeup("MY_TRI", true);  // trigram 0, the last row
             StartedProgram::settle();
             typeInto(editor->EFtri[0], "typed");
             return std::pair<EditField*, QWidget*>(editor->EFtri[0], editor->PushButton1);
         },
         "NUMBER_BOOLEAN = 0", "(NUMBER_BOOLEAN, NAME) VALUES (5, 'other')", "NUMBER_BOOLEAN = 8"},
    };
    enum class Change { Replaced, Renumbered };
    for (const Shown& shown : editors) {
        for (Change change : {Change::Replaced, Change::Renumbered}) {
            SCOPED_TRACE(std::string(shown.editor) + (change == Change::Replaced ? ", replaced" : ", renumbered"));
            StartedProgram program(editorDatabaseSql());
            // The editor's field and record button, kept for clicking and reading after the other
            // connection has changed the table.
            const auto [field, record] = shown.openOnTheLastRow();
            const QString table = shown.table;
            // The shown row's rowid, read before the other connection changes anything.
            const QString rowid = readValue(program.databasePath(), "SELECT rowid FROM " + table + " WHERE " + shown.shownRow);

            // Another copy of the program on the same file.
            SQLDatabase other;
            // A separate SQLDatabase on the same file stands for another copy of the program.
            other.setDatabaseFile(program.databasePath());
            ASSERT_TRUE(succeeded(other.Connect()));
            if (change == Change::Replaced) {
                // The table has no AUTOINCREMENT key: the new row takes the rowid just freed.
                ASSERT_TRUE(other.SQLExecute("DELETE FROM " + table + " WHERE " + shown.shownRow));
                ASSERT_TRUE(other.SQLExecute("INSERT INTO " + table + " " + shown.newRow));
            } else {
                // The row keeps its rowid but gets a new name and a new key.
                ASSERT_TRUE(other.SQLExecute("UPDATE " + table + " SET NAME = 'other', " + shown.renumbering + " WHERE " + shown.shownRow));
            }
            // Either change leaves a row named "other" at the shown rowid, so a save that found
            // its row by rowid alone would overwrite that row.
            ASSERT_EQ(readValue(program.databasePath(), "SELECT NAME FROM " + table + " WHERE rowid = " + rowid), "other");

            clickOn(record);
            EXPECT_EQ(program.dialogs.messages, QStringList{"The record is no longer in the table, can not save."});
            // The row now at that rowid must still be named "other", and no row anywhere may hold
            // "typed".
            EXPECT_EQ(readValue(program.databasePath(), "SELECT NAME FROM " + table + " WHERE rowid = " + rowid), "other");
            EXPECT_EQ(readValue(program.databasePath(), "SELECT count(*) FROM " + table + " WHERE NAME = 'typed'"), "0");
            for (const MessageDialog& dialog : program.dialogs.questions) EXPECT_NE(dialog.Message, "Record has been saved.");
            // Nothing typed is dropped, and the program holds no lock on the file.
            EXPECT_EQ(field->Text(), "typed");
            // UPDATE SET NAME = NAME changes no value but still needs a write lock, so it only
            // succeeds if the editor's refused save left none held.
            EXPECT_TRUE(succeeded(other.SQLExecute("UPDATE " + table + " SET NAME = NAME")));
            other.Close();
            program.dialogs.buttons = {DialogButton::AlternateAction};  // the test's own quit drops the text
        }
    }
}

// Both editors on tables of the shapes other SQLite tools make, each a copy of the editable table
// with its rows: "record" writes the row on show and no other, found by what the engine says
// identifies it, or says what was not saved and why; a table whose rows can not be told apart is
// only shown.
TEST(EditorSaving, OnEachShapeOfTableRecordWritesTheRowShownAlone) {
    // This Editor shadows the namespace one; it opens any named table of the source's kind rather
    // than one fixed table.
    struct Editor {
        const char* name;
        const char* source;
        // The table kind: 0 for hexagram texts, 1 for trigrams; passed to textTableColumns and
        // written into the catalogue row.
        int kind;
        std::function<void(const QString& table)> openAndType;  // on the first row, "typed" into its name
        std::function<QWidget*()> recordButton;
        const char* rowName;
        const char* names;  // the NAME column after the first row's is typed, in code order
    };
    const Editor editors[] = {
        {"hexagram-text editor", "MY_HEX", 0,
         [](const QString& table) {
             WdbEditText* editor = WdbEditText::instance();
             editor->wakeup(table, false);
             StartedProgram::settle();
             // Types only when the field is editable; on a table that can only be shown the field
             // is read-only and nothing is typed.
             if (!editor->EFname->ReadOnly()) typeInto(editor->EFname, "typed");
         },
         [] { return WdbEditText::instance()->PBrecord; }, "book number 1", "typed,mine1,mine21,mine42,mine62,mine63"},
        {"trigram editor", "MY_TRI", 1,
         [](const QString& table) {
             TRIGRAMINPUT* editor = TRIGRAMINPUT::instance();
             editor->wakeup(table, true);
             StartedProgram::settle();
             if (!editor->EFtri[0]->ReadOnly()) typeInto(editor->EFtri[0], "typed");
         },
         [] { return TRIGRAMINPUT::instance()->PushButton1; }, "trigram number 0", "typed,tri1,tri2,tri3,tri4,tri5,tri6,tri7"},
    };
    // Each makes SHAPED from the source table %1, whose column list is %2.
    struct Shape {
        const char* what;
        std::function<QString(const QString& source, QString columns)> make;
        QString says;  // the one message; empty: "Record has been saved."
    };
    // Copies the source with extra leading columns; the column list is ignored because CREATE
    // TABLE AS takes its columns from the select.
    const auto copy = [](const char* extra) {
        return [extra](const QString& source, const QString&) {
            return QString("CREATE TABLE SHAPED AS SELECT %1, * FROM %2;").arg(extra, source);
        };
    };
    // Each shape either expects the success note with only the first row's name changed, or
    // exactly one message with the names unchanged.
    const Shape shapes[] = {
        {"a column named rowid, 1 in every row", copy("1 AS rowid"), {}},
        {"a column named _rowid_", copy("1 AS _rowid_"), {}},
        {"a column named oid", copy("1 AS oid"), {}},
        {"columns named rowid, _rowid_ and oid", copy("1 AS rowid, 1 AS _rowid_, 1 AS oid"),
         "The table SHAPED can be shown but not edited: The table SHAPED has columns named rowid, _rowid_ and oid: its "
         "rows can not be told apart."},
        {"WITHOUT ROWID, keyed by its code",
         [](const QString& source, QString columns) {
             // A WITHOUT ROWID table needs a primary key; NUMBER_BOOLEAN's declared type is
             // replaced so the rows are keyed by their code.
             columns.replace(QRegularExpression("NUMBER_BOOLEAN \\w+"), "NUMBER_BOOLEAN INTEGER PRIMARY KEY");
             return QString("CREATE TABLE SHAPED %1 WITHOUT ROWID; INSERT INTO SHAPED SELECT * FROM %2;").arg(columns, source);
         },
         {}},
        {"STRICT, with a column named rowid",
         [](const QString& source, QString columns) {
             // STRICT tables accept only a fixed set of type names such as INTEGER and TEXT, so
             // varchar becomes TEXT.
             columns.replace("varchar", "TEXT", Qt::CaseInsensitive).replace("integer", "INTEGER", Qt::CaseInsensitive);
             // A rowid column is added in front; the INSERT supplies 1 for it in every row.
             columns.replace("(", "(rowid INTEGER, ");
             return QString("CREATE TABLE SHAPED %1 STRICT; INSERT INTO SHAPED SELECT 1, * FROM %2;").arg(columns, source);
         },
         {}},
        {"a trigger that refuses every change",
         [](const QString& source, const QString&) {
             return QString("CREATE TABLE SHAPED AS SELECT * FROM %1; CREATE TRIGGER keep BEFORE UPDATE ON SHAPED "
                            "BEGIN SELECT RAISE(ABORT, 'SHAPED is kept as it is'); END;").arg(source);
         },
         "The changes to %1 of the table SHAPED were not saved: SHAPED is kept as it is"},
        // The file's own rules: the save does what was asked or nothing, and says which.
        {"NAME UNIQUE ON CONFLICT REPLACE, the second row named as typed",
         [](const QString& source, QString columns) {
             // With ON CONFLICT REPLACE, writing a duplicate name would delete the other row; the
             // second row already holds "typed", so saving "typed" into the first row must be
             // refused instead.
             columns.replace(QRegularExpression("\\bNAME \\w+"), "NAME varchar UNIQUE ON CONFLICT REPLACE");
             return QString("CREATE TABLE SHAPED %1; INSERT INTO SHAPED SELECT * FROM %2;"
                            "UPDATE SHAPED SET NAME = 'typed' WHERE NUMBER_BOOLEAN = 1;").arg(columns, source);
         },
         "The changes to %1 of the table SHAPED were not saved: the table SHAPED holds each value of SHAPED.NAME once, "
         "and another of its rows holds that one (UNIQUE constraint failed: SHAPED.NAME)"},
        {"a trigger that ignores every change",
         [](const QString& source, const QString&) {
             // RAISE(IGNORE) skips the update without an error, so the editor must notice that the
             // row was not changed.
             return QString("CREATE TABLE SHAPED AS SELECT * FROM %1; CREATE TRIGGER keep BEFORE UPDATE ON SHAPED "
                            "BEGIN SELECT RAISE(IGNORE); END;").arg(source);
         },
         "The changes to %1 of the table SHAPED were not saved: the table SHAPED ignored it (a trigger of the file)"},
        {"a trigger that writes another text",
         [](const QString& source, const QString&) {
             // The AFTER trigger overwrites NAME with "other", so reading the row back does not
             // give what was written.
             return QString("CREATE TABLE SHAPED AS SELECT * FROM %1; CREATE TRIGGER other AFTER UPDATE ON SHAPED "
                            "BEGIN UPDATE SHAPED SET NAME = 'other' WHERE rowid = NEW.rowid; END;").arg(source);
         },
         "The changes to %1 of the table SHAPED were not saved: the table SHAPED did not keep what was written (a "
         "trigger or a column type of the file)"},

    };
    for (const Editor& editor : editors) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(editor.name) + ", " + shape.what);
            // Each run's database holds the editor tables, SHAPED built from the editor's source,
            // and a catalogue row marking SHAPED editable and of the editor's kind.
            StartedProgram program(editorDatabaseSql() + shape.make(editor.source, textTableColumns(editor.kind)) +
                                   QString("INSERT INTO TheTables VALUES ('SHAPED', %1, 1, 0, 'test');").arg(editor.kind));
            // Names in code order before the edit, for the cases where nothing may change.
            const QString before = readValue(program.databasePath(), "SELECT group_concat(NAME) FROM (SELECT NAME FROM SHAPED ORDER BY NUMBER_BOOLEAN)");
            editor.openAndType("SHAPED");
            QWidget* record = editor.recordButton();
            // The record button is visible only when the editor treats the table as editable; only
            // the shape with all three rowid aliases is expected to be shown-only.
            const bool editable = record->isVisible();
            EXPECT_EQ(editable, shape.says.isEmpty() || !shape.says.contains("can be shown"));
            if (editable) clickOn(record);
            StartedProgram::settle();
            const QString names = readValue(program.databasePath(),
                                            "SELECT group_concat(NAME) FROM (SELECT NAME FROM SHAPED ORDER BY NUMBER_BOOLEAN)");
            if (shape.says.isEmpty()) {
                ASSERT_EQ(program.dialogs.questions.size(), 1u);
                EXPECT_EQ(program.dialogs.questions[0].Message, "Record has been saved.");
                EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" | ").toStdString();
                EXPECT_EQ(names, editor.names);
            } else {
                // Messages that name the row get it filled in, e.g. "book number 1" for the
                // hexagram-text editor.
                const QString says = shape.says.contains("%1") ? shape.says.arg(editor.rowName) : shape.says;
                EXPECT_EQ(program.dialogs.messages, QStringList{says});
                EXPECT_TRUE(program.dialogs.questions.empty());
                EXPECT_EQ(names, before);
            }
            // The engine's integrity check must report "ok" after every shape, whether the save
            // ran or was refused.
            EXPECT_EQ(integrityCheck(program.databasePath()), "ok");
            program.dialogs.buttons = {DialogButton::AlternateAction};  // the test's own quit drops what was typed
        }
    }
}

// A book number the file holds as no whole number is shown as it is, and the row is saved as any
// other: its numbers are matched as the file holds them.
TEST(EditorSaving, ARowWhoseBookNumberIsNoWholeNumberIsShownAsTheFileHoldsItAndSaved) {
    // Three stored book numbers: NULL, a real and a text holding a literal %1, which the label
    // must show unchanged.
    struct Case {
        const char* stored;
        const char* shown;
        const char* type;
    } cases[] = {{"NULL", "book = none,", "null"}, {"24.5", "book = 24.5,", "real"}, {"'x%1'", "book = x%1,", "text"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StartedProgram program(editorDatabaseSql() +
                               QString("UPDATE MY_HEX SET NUMBER_BOOK = %1 WHERE NUMBER_BOOLEAN = 1;").arg(c.stored));
        WdbEditText* editor = WdbEditText::instance();
        editor->wakeup("MY_HEX", false);
        StartedProgram::settle();
        // Moves the editor to that second row.
        editor->gotorecord(1, true);
        EXPECT_EQ(editor->STBook->Text(), c.shown);
        typeInto(editor->EFname, "typed");
        clickOn(editor->PBrecord);
        EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" | ").toStdString();
        ASSERT_EQ(program.dialogs.questions.size(), 1u);
        EXPECT_EQ(program.dialogs.questions[0].Message, "Record has been saved.");
        // typeof proves the save kept the book number's storage class: null, real or text, as the
        // case says.
        EXPECT_EQ(readValue(program.databasePath(), "SELECT NAME || ' ' || typeof(NUMBER_BOOK) FROM MY_HEX WHERE NUMBER_BOOLEAN = 1"),
                  QString("typed ") + c.type);
        // The label after the save is still the stored value as first shown.
        EXPECT_EQ(editor->STBook->Text(), c.shown);
        EXPECT_EQ(integrityCheck(program.databasePath()), "ok");
    }
}

// The default tables and the program's own are never edited, whatever the catalogue says of them:
// both editors only show them.
TEST(EditorSaving, ADefaultTableTheCatalogueMarksEditableIsOnlyShown) {
    // Marks every catalogue table editable, the default tables included.
    StartedProgram program(editorDatabaseSql() + "UPDATE TheTables SET isEdible = 1;");
    const QString before = readValue(program.databasePath(), "SELECT group_concat(NAME) FROM ENGLISH_DEFAULT") +
                           readValue(program.databasePath(), "SELECT group_concat(NAME) FROM TRIGRAMS_DEFAULT");
    // The lowercase name is tried too; SQLite table names ignore case, so the editor must still
    // know the default table.
    for (const char* table : {"ENGLISH_DEFAULT", "english_default"}) {
        SCOPED_TRACE(table);
        WdbEditText* editor = WdbEditText::instance();
        editor->wakeup(table, false);
        StartedProgram::settle();
        EXPECT_TRUE(editor->EFname->ReadOnly());
        EXPECT_FALSE(editor->PBrecord->isVisible());
    }
    TRIGRAMINPUT* trigrams = TRIGRAMINPUT::instance();
    trigrams->wakeup("TRIGRAMS_DEFAULT", true);
    StartedProgram::settle();
    EXPECT_TRUE(trigrams->EFtri[0]->ReadOnly());
    EXPECT_FALSE(trigrams->PushButton1->isVisible());
    EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" | ").toStdString();
    // Neither default table's names may have changed.
    EXPECT_EQ(readValue(program.databasePath(), "SELECT group_concat(NAME) FROM ENGLISH_DEFAULT") +
                  readValue(program.databasePath(), "SELECT group_concat(NAME) FROM TRIGRAMS_DEFAULT"),
              before);
    // The saved chains, marked as an editable table of hexagram texts.
    WdbEditText* editor = WdbEditText::instance();
    editor->wakeup("HexChains", false);
    StartedProgram::settle();
    EXPECT_TRUE(editor->EFname->ReadOnly());
    EXPECT_FALSE(editor->PBrecord->isVisible());
}

// A text that the column's type makes the engine store as a number is saved where it reads back as
// the same text, and refused, said, where it does not.
TEST(EditorSaving, ATextTheColumnsTypeStoresAsANumberIsSavedWhereItReadsBackTheSame) {
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: not saved
    } cases[] = {{"123", "123 integer"}, {"007", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Builds NUM_HEX from the hexagram-text column list with NAME declared NUMERIC, fills it
        // from MY_HEX and marks it editable.
        StartedProgram program(editorDatabaseSql() + textTableColumns(0).prepend("CREATE TABLE NUM_HEX ").replace(
                                                         QRegularExpression("\\bNAME \\w+"), "NAME NUMERIC") +
                               "; INSERT INTO NUM_HEX SELECT * FROM MY_HEX; INSERT INTO TheTables VALUES ('NUM_HEX', 0, 1, 0, 'test');");
        WdbEditText* editor = WdbEditText::instance();
        editor->wakeup("NUM_HEX", false);
        StartedProgram::settle();
        typeInto(editor->EFname, c.typed);
        clickOn(editor->PBrecord);
        // Reads the first row's name with its storage type, e.g. "123 integer".
        const QString stored = readValue(program.databasePath(), "SELECT NAME || ' ' || typeof(NAME) FROM NUM_HEX WHERE NUMBER_BOOLEAN = 0");
        if (c.stored) {
            EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" | ").toStdString();
            EXPECT_EQ(stored, c.stored);
        } else {
            EXPECT_EQ(program.dialogs.messages,
                      QStringList{"The changes to book number 1 of the table NUM_HEX were not saved: the table NUM_HEX did "
                                  "not keep what was written (a trigger or a column type of the file)"});
            // A refused save leaves the original name stored as text.
            EXPECT_EQ(stored, "mine0 text");
        }
        EXPECT_EQ(integrityCheck(program.databasePath()), "ok");
        program.dialogs.buttons = {DialogButton::AlternateAction};  // the test's own quit drops what was typed
    }
}
