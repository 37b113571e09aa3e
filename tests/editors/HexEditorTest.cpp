// The hexagram-text editor in the started program: opening for viewing and for editing, the rows
// it shows, stepping in both numberings, its figure and saving the changed texts.
#include "EditorSupport.h"

#include "app/MenuBar1.h"
#include "app/AppResources.h"
#include "app/WHelp.h"
#include "core/M_globals.h"
#include "editors/GotoHexWindow.h"
#include "editors/TRIGRAMINPUT.h"
#include "editors/WdbEditText.h"
#include "lists/ListsWindow.h"
#include "platform/SQLDatabase.h"
#include "platform/Menus.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Reads one value straight from the database file, so the checks see what was written rather than
// what the editor shows.
QString value(StartedProgram& program, const QString& sql) { return readValue(program.databasePath(), sql); }

WdbEditText* openEditor(const QString& table, bool readOnly) {
    WdbEditText* editor = WdbEditText::instance();
    editor->wakeup(table, readOnly);
    // Settles so the window has finished opening before the caller checks its labels and fields.
    StartedProgram::settle();
    return editor;
}

}  // namespace

TEST(HexEditor, OpensOnBookNumberOneForViewingOrEditing) {
    StartedProgram program(editorDatabaseSql());
    struct Case {
        const char* table;
        bool readOnly;
        bool editable;  // what the window allows
    } cases[] = {
        {"MY_HEX", true, false},
        {"MY_HEX", false, true},
        {"ENGLISH_DEFAULT", false, false},  // the catalogue keeps it from editing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.readOnly ? " show" : " edit"));
        WdbEditText* editor = openEditor(c.table, c.readOnly);
        // The title names the table and the row's name: MY_HEX renamed its rows "mine<code>",
        // while the default table keeps "name<code>".
        EXPECT_EQ(editor->Title(), QString("TABLE %1, EDIT HEX: %2").arg(c.table, c.table == QString("MY_HEX") ? "mine0" : "name0"));
        EXPECT_EQ(editor->STBool->Text(), "Boolean = 0,");
        EXPECT_EQ(editor->STBook->Text(), "book = 1,");
        EXPECT_EQ(editor->STAbove->Text(), "above = 0,");
        EXPECT_EQ(editor->STBelow->Text(), "below = 0.");
        EXPECT_EQ(editor->STchina->Text(), "pin0");
        EXPECT_EQ(editor->ef1st->Text(), "line0.1");
        EXPECT_EQ(editor->ef6th->Text(), "line0.6");
        EXPECT_EQ(editor->efall->Text(), "all0");
        EXPECT_EQ(editor->efshort->Text(), "s0");
        EXPECT_EQ(editor->efdescription->Text(), "desc0");
        EXPECT_EQ(editor->efjudgement->Text(), "judg0");
        // Editing needs both a wakeup with readOnly false and the catalogue's consent.
        // ENGLISH_DEFAULT opened for editing stays read-only, and its record button is then hidden
        // and disabled.
        EXPECT_EQ(editor->EFname->ReadOnly(), !c.editable);
        EXPECT_EQ(editor->efjudgement->ReadOnly(), !c.editable);
        EXPECT_EQ(editor->PBrecord->Visible(), c.editable);
        EXPECT_EQ(editor->PBrecord->Enabled(), c.editable);
        EXPECT_TRUE(UseNumberBook()->Checked());
        EXPECT_FALSE(UseNumberBoolean()->Checked());
        EXPECT_TRUE(dbeditOptionsMenu()->Visible());
    }
}

// The catalogue that says whether a table may be edited can not be read (another program renamed
// it): each editor says why, once, and only shows the table.
TEST(HexEditor, AnEditorWhoseCatalogueCanNotBeReadSaysSoAndOnlyShowsTheTable) {
    struct Case {
        const char* editor;
        // Each lambda opens its editor only when called, after the catalogue has been renamed in
        // that case's own program.
        std::function<bool()> opensEditable;  // opened to edit; whether it then allows editing
    } cases[] = {
        {"hexagram texts", [] { return !openEditor("MY_HEX", false)->EFname->ReadOnly(); }},
        {"trigrams",
         [] {
             TRIGRAMINPUT* editor = TRIGRAMINPUT::instance();
             editor->wakeup("MY_TRI", true);
             StartedProgram::settle();
             // The trigram editor counts as editable only when its record button shows and its
             // first trigram field takes typing.
             return editor->PushButton1->Visible() && !editor->EFtri[0]->ReadOnly();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        // Each case gets a fresh program, because the rename below would otherwise already have
        // happened when the second editor is opened.
        StartedProgram program(editorDatabaseSql());
        ASSERT_TRUE(M_globals::db->SQLExecute("ALTER TABLE TheTables RENAME TO TheTablesGone"));
        // Messages from starting the program are dropped, so only what opening the editor reports
        // is compared.
        program.dialogs.messages.clear();
        EXPECT_FALSE(c.opensEditable());
        // Exactly one message is expected: the engine's error text, with no second report of the
        // same failure.
        EXPECT_EQ(program.dialogs.messages, QStringList{"no such table: TheTables"});
    }
}

TEST(HexEditor, NameListHoldsTheDefaultTableNamesSortedWithHiddenCodes) {
    StartedProgram program(editorDatabaseSql());
    WdbEditText* editor = openEditor("MY_HEX", true);
    QTreeWidget* list = editor->findChild<QTreeWidget*>("ListOfHex");
    ASSERT_TRUE(list);
    QStringList names, codes;
    // Column 0 holds the names that are shown, and column 1 holds the codes that are kept hidden.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        names << list->topLevelItem(i)->text(0);
        codes << list->topLevelItem(i)->text(1);
    }
    // The 64 names in order of name: name0, name1, name10, ..., name9.
    QStringList sorted;
    for (int code = 0; code < 64; ++code) sorted << QString("name%1").arg(code);
    // Sorted as strings, so "name10" comes before "name2", and the list must be in that same
    // order.
    sorted.sort();
    // The names come from the default table, not from MY_HEX, whose names read "mine<code>".
    EXPECT_EQ(names, sorted);
    // Stripping "name" from the sorted names gives the codes in the list's order, so each code
    // must sit on its own name's row.
    EXPECT_EQ(codes, sorted.replaceInStrings("name", ""));
    EXPECT_TRUE(list->isColumnHidden(1));
}

TEST(HexEditor, StepsWrapRoundInBothNumberings) {
    StartedProgram program(editorDatabaseSql());
    // The test table holds the codes 0, 1, 21, 42, 62 and 63, each with book number code + 1.
    struct Case {
        bool boolean;
        int from;  // code shown before the step
        bool next;
        const char* shows;
    } cases[] = {
        {false, 0, true, "Boolean = 1,"},    // book 1 -> 2
        {false, 0, false, "Boolean = 63,"},  // book 1 -> 64
        {false, 63, true, "Boolean = 0,"},   // book 64 -> 1
        {true, 63, true, "Boolean = 0,"},
        {true, 0, false, "Boolean = 63,"},
        {true, 62, true, "Boolean = 63,"},
    };
    WdbEditText* editor = openEditor("MY_HEX", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.boolean).arg(c.from).arg(c.next).toStdString());
        // A new opening resets the numbering to book, so only the Boolean cases switch it.
        editor->wakeup("MY_HEX", true);
        if (c.boolean) {
            ASSERT_TRUE(ChooseMenuItem(editor, "UseNumberBoolean"));
        }
        // gotorecord is given a code in both numberings: starting from 0 in book numbering means
        // book 1.
        editor->gotorecord(c.from, true);
        // The table holds only six codes, yet a step moves to the next number whether or not a row
        // exists. From book 1, next shows code 1, and previous wraps round to book 64, which is
        // code 63.
        clickOn(c.next ? editor->PBnext : editor->PBprevious);
        EXPECT_EQ(editor->STBool->Text(), c.shows);
        // A step keeps the numbering it was taken in.
        EXPECT_EQ(editor->UsingbooleanNumber, c.boolean);
    }
}

TEST(HexEditor, EitherUseNumberItemSwitchesTheNumbering) {
    StartedProgram program(editorDatabaseSql());
    WdbEditText* editor = openEditor("MY_HEX", true);
    // Code 42 is book 43, which gives the two my_count values checked below.
    editor->gotorecord(42, true);  // book 43
    const char* items[] = {"UseNumberBook", "UseNumberBoolean"};
    for (const char* item : items) {
        SCOPED_TRACE(item);
        // Either item switches the numbering rather than selecting its own: choosing UseNumberBook
        // while in book numbering turns Boolean numbering on.
        ASSERT_TRUE(ChooseMenuItem(editor, item));
        EXPECT_TRUE(editor->UsingbooleanNumber);
        EXPECT_TRUE(UseNumberBoolean()->Checked());
        EXPECT_FALSE(UseNumberBook()->Checked());
        // my_count holds the row's number in the numbering in force: 42 as a Boolean number, 43 as
        // a book number.
        EXPECT_EQ(editor->my_count, 42);
        ASSERT_TRUE(ChooseMenuItem(editor, item));
        EXPECT_FALSE(editor->UsingbooleanNumber);
        EXPECT_TRUE(UseNumberBook()->Checked());
        EXPECT_EQ(editor->my_count, 43);
        // Switching keeps the same row; only the number shown for it changes.
        EXPECT_EQ(editor->STBool->Text(), "Boolean = 42,");
    }
    // Left in Boolean numbering to show that the wakeup below resets it.
    ASSERT_TRUE(ChooseMenuItem(editor, "UseNumberBoolean"));
    editor->wakeup("MY_HEX", true);  // a new opening goes back to book numbering
    EXPECT_FALSE(editor->UsingbooleanNumber);
    EXPECT_TRUE(UseNumberBook()->Checked());
}

TEST(HexEditor, FigureDrawsWholeAndBrokenLinesInTheTrigramColours) {
    StartedProgram program(editorDatabaseSql());
    WdbEditText* editor = openEditor("MY_HEX", true);
    const Color magenta = RGB(255, 0, 255), cyan = RGB(0, 255, 255), white = RGB(255, 255, 255);
    struct Case {
        int code;
        int line;  // 1..6
        bool whole;
    } cases[] = {{0, 6, false}, {0, 1, false}, {63, 6, true}, {63, 1, true},
                 {9, 4, true},  {9, 1, true},  {9, 5, false}, {9, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 line %2").arg(c.code).arg(c.line).toStdString());
        editor->drawhexagram(c.code);
        const int top = 10 + (6 - c.line) * 6;
        const Color colour = c.line > 3 ? magenta : cyan;
        EXPECT_EQ(editor->hexpic->Pixel(10, top), colour);
        // The points (10, top) and (69, top + 2) lie at the two ends of the line, which a broken
        // line covers too; only the middle tells the two kinds apart.
        EXPECT_EQ(editor->hexpic->Pixel(69, top + 2), colour);
        EXPECT_EQ(editor->hexpic->Pixel(40, top), c.whole ? colour : white);  // the middle of the line
    }
}

TEST(HexEditor, RecordWritesOnlyChangedTextsWithoutLeadingBlanks) {
    StartedProgram program(editorDatabaseSql());
    WdbEditText* editor = openEditor("MY_HEX", false);
    editor->gotorecord(21, true);
    // Leading blanks are dropped on saving and trailing ones are kept, so "   third text  " is
    // stored as "third text  ".
    typeInto(editor->ef3rd, "   third text  ");
    typeInto(editor->EFname, "New name");
    clickOn(editor->PBrecord);
    // Both changed fields go out in one save, with one confirmation.
    ASSERT_EQ(program.dialogs.questions.size(), 1u);
    EXPECT_EQ(program.dialogs.questions[0].Message, "Record has been saved.");
    EXPECT_EQ(value(program, "SELECT third FROM MY_HEX WHERE NUMBER_BOOLEAN=21"), "third text  ");
    EXPECT_EQ(value(program, "SELECT NAME FROM MY_HEX WHERE NUMBER_BOOLEAN=21"), "New name");
    // An unchanged field keeps its stored text.
    EXPECT_EQ(value(program, "SELECT first FROM MY_HEX WHERE NUMBER_BOOLEAN=21"), "line21.1");
    // Only row 21 took the new name.
    EXPECT_EQ(value(program, "SELECT count(*) FROM MY_HEX WHERE NAME='New name'"), "1");
    // The field, the title and the editor's kept copy thirdstr all show the text as saved, without
    // the leading blanks.
    EXPECT_EQ(editor->ef3rd->Text(), "third text  ");
    EXPECT_EQ(editor->Title(), "TABLE MY_HEX, EDIT HEX: New name");
    EXPECT_EQ(editor->thirdstr, "third text  ");

    clickOn(editor->PBrecord);  // nothing changed since: no dialog
    EXPECT_EQ(program.dialogs.questions.size(), 1u);
}

TEST(HexEditor, ABlankFieldRefusesTheWholeSave) {
    StartedProgram program(editorDatabaseSql());
    WdbEditText* editor = openEditor("MY_HEX", false);
    ASSERT_TRUE(ChooseMenuItem(editor, "UseNumberBoolean"));
    editor->gotorecord(42, true);
    typeInto(editor->efdescription, "changed description");
    // A field of blanks only counts as blank once its leading blanks are removed.
    typeInto(editor->efshort, "   ");
    clickOn(editor->PBrecord);
    ASSERT_EQ(program.dialogs.questions.size(), 1u);
    EXPECT_EQ(program.dialogs.questions[0].Message, "Record has a blank field, can not save.");
    EXPECT_EQ(program.dialogs.questions[0].Explanation, "Tables are required to have all record values filled for use.");
    // The description changed in the same save is not written either: one blank field stops the
    // whole record.
    EXPECT_EQ(value(program, "SELECT DESCRIPTION FROM MY_HEX WHERE NUMBER_BOOLEAN=42"), "desc42");
    // The blanks are removed from the field even though nothing was saved.
    EXPECT_EQ(editor->efshort->Text(), "");

    typeInto(editor->efshort, "short");
    // Once the field is filled, the description changed earlier is saved along with it.
    clickOn(editor->PBrecord);
    ASSERT_EQ(program.dialogs.questions.size(), 2u);
    EXPECT_EQ(program.dialogs.questions[1].Message, "Record has been saved.");
    EXPECT_EQ(value(program, "SELECT DESCRIPTION || '|' || ShortName FROM MY_HEX WHERE NUMBER_BOOLEAN=42"),
              "changed description|short");
    EXPECT_EQ(editor->STBool->Text(), "Boolean = 42,");  // stays on the row in Boolean numbering
    // Only row 42 has the new short name.
    EXPECT_EQ(value(program, "SELECT count(*) FROM MY_HEX WHERE ShortName='short'"), "1");
}

TEST(HexEditor, CommandWClosesAnUnchangedEditorWithoutAsking) {
    // With changed texts it asks first: see EditorUnsavedChanges.
    StartedProgram program(editorDatabaseSql());
    const Qt::KeyboardModifiers withW[] = {Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier};  // w and W
    for (Qt::KeyboardModifiers modifiers : withW) {
        WdbEditText* editor = openEditor("MY_HEX", false);
        // Held in a QPointer because closing may delete the window; the check below accepts a
        // window that is either deleted or closed.
        QPointer<WdbEditText> open(editor);
        // Sent to a multi-line text field, where Ctrl+W must still reach the window's command.
        QTest::keyClick(editor->efall->textEdit(), Qt::Key_W, modifiers);
        StartedProgram::settle();
        EXPECT_TRUE(!open || open->isClosed());
    }
    EXPECT_TRUE(program.dialogs.questions.empty());
    // The stored text of the row shown is unchanged, so closing wrote nothing.
    EXPECT_EQ(value(program, "SELECT all_nines FROM MY_HEX WHERE NUMBER_BOOLEAN=0"), "all0");
}

TEST(HexEditor, WindowHelpOfBothEditors) {
    StartedProgram program(editorDatabaseSql());
    struct Case {
        // Both editors convert to Window, so one loop checks the help item of each.
        Window* editor;
        const char* title;
        QString text;
    } cases[] = {
        {openEditor("MY_HEX", true), "DataBase Hexagram Records Help", WDBEDITTEXTHELP()},
        {TRIGRAMINPUT::instance(), "DataBase Trigram Records Help", TRIGRAMINPUTHELP()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(ChooseMenuItem(c.editor, "FileHelp"));
        EXPECT_EQ(WHelp::instance()->Title(), c.title);
        EXPECT_EQ(WHelp::instance()->EditField1->Text(), c.text);
        EXPECT_TRUE(WHelp::instance()->isVisible());
    }
}

TEST(HexEditor, CommandDoubleClickOnANameOpensTheGoToDialogWithItsCode) {
    StartedProgram program(editorDatabaseSql());
    WdbEditText* editor = openEditor("MY_HEX", true);
    QTreeWidget* list = editor->ListOfHex;
    // value(0) gives nullptr when no item matches, and the assertion catches that.
    QTreeWidgetItem* row = list->findItems("name42", Qt::MatchExactly).value(0);
    ASSERT_TRUE(row);
    // Scrolled into view so that the centre of the item's rectangle lies inside the viewport,
    // where the double click lands.
    list->scrollToItem(row);
    const QPoint at = list->visualItemRect(row).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    StartedProgram::settle();
    EXPECT_EQ(findWindow<GotoHexWindow>(), nullptr);  // without the Command key nothing happens

    // The key is pressed on the list as well as passed with the double click, so it reads as held
    // down whichever way it is checked.
    QTest::keyPress(list, Qt::Key_Control);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    StartedProgram::settle();
    GotoHexWindow* dialog = findWindow<GotoHexWindow>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->StaticText1->Text(), "GoTo Boolean Number");
    // The dialog opens with the row's code in Boolean numbering, although the editor is in book
    // numbering.
    EXPECT_EQ(dialog->EditField1->Text(), "42");
    EXPECT_EQ(editor->STBool->Text(), "Boolean = 0,");  // the double click itself shows no row
    // Released so the held key does not carry into later input.
    QTest::keyRelease(list, Qt::Key_Control);
}

TEST(HexEditor, ATableDroppedWhileOpenIsReportedAndNothingIsWritten) {
    StartedProgram program(editorDatabaseSql());
    WdbEditText* editor = openEditor("MY_HEX", false);
    typeInto(editor->EFname, "changed");
    // Dropped behind the open editor's back, through the program's own connection.
    ASSERT_TRUE(M_globals::db->SQLExecute("DROP TABLE MY_HEX"));
    // The save fails on the missing table: it gives a message naming MY_HEX and no confirmation.
    clickOn(editor->PBrecord);
    program.dialogs.buttons = {DialogButton::AlternateAction};  // the typed name cannot be kept: "Don't Save"
    clickOn(editor->PBnext);
    // Two messages in all come from the save and the step, and the first one names the table.
    ASSERT_EQ(program.dialogs.messages.size(), 2u);
    EXPECT_TRUE(program.dialogs.messages[0].contains("MY_HEX"));
    ASSERT_EQ(program.dialogs.questions.size(), 1u);  // no "Record has been saved."
    EXPECT_EQ(program.dialogs.questions[0].AlternateActionButtonCaption, "Don't Save");
    // Nothing of the table that has gone stays on show.
    EXPECT_EQ(editor->STBook->Text(), "book = 2,");
    // The step moved to book 2 but shows no name from the dropped table, and recording stays off.
    EXPECT_EQ(editor->EFname->Text(), "");
    EXPECT_FALSE(editor->PBrecord->Enabled());
}

TEST(HexEditor, TheTextFontCommandReachesTheEditorsAndTheListsWindow) {
    StartedProgram program(editorDatabaseSql());
    ASSERT_TRUE(ChooseMenuItem(frontWindow(), "DataBaseCurrentHexDataTable"));
    ListsWindow* lists = findWindow<ListsWindow>();
    ASSERT_NE(lists, nullptr);
    TRIGRAMINPUT* trigrams = TRIGRAMINPUT::instance();
    trigrams->wakeup("MY_TRI", true);
    WdbEditText* editor = openEditor("MY_HEX", true);
    StartedProgram::settle();
    // Picks the font item that is not checked, so choosing it is a change that can be seen.
    const int other = program.app().thecheckedTextMenuItem == 0 ? 1 : 0;
    const QString font = M_FONTS(other)->Text();
    // The two items must name different fonts, or the checks below would pass without any change.
    ASSERT_NE(font, M_globals::font_text);

    // The item of the editor's own menu bar, chosen as the user chooses it.
    QAction* item = nullptr;
    // The editor has its own menu bar, whose font items share the name M_FONTS and are told apart
    // by their menuIndex property.
    for (QAction* action : editor->findChildren<QAction*>("M_FONTS"))
        if (action->property("menuIndex").toInt() == other) item = action;
    ASSERT_NE(item, nullptr);
    runEnablingPass(editor);
    item->trigger();
    StartedProgram::settle();

    // The chosen font becomes the program's text font and reaches the open editors' fields and
    // both lists of the lists window.
    EXPECT_EQ(M_globals::font_text, font);
    for (EditField* field : {editor->EFname, editor->efshort, editor->efdescription, editor->efjudgement, editor->efall,
                             editor->ef1st, editor->ef6th})
        EXPECT_EQ(field->TextFont(), font) << field->objectName().toStdString();
    for (EditField* field : trigrams->EFtri) EXPECT_EQ(field->TextFont(), font);
    EXPECT_EQ(lists->ListHex->TextFont(), font);
    EXPECT_EQ(lists->ListTri->TextFont(), font);
    EXPECT_NE(editor->STBool->TextFont(), font);  // labels keep the system font
}

// A name longer than the field's limit, as a file may hold it.
const QString LongName = "The Receptive Earth Yielding In Its Devotion.";

TEST(HexEditor, AStoredTextLongerThanTheFieldsLimitIsShownAndKeptWhole) {
    // The name must be longer than the field's typing limit of 28, checked below, for the test to
    // mean anything.
    ASSERT_EQ(LongName.size(), 45);
    StartedProgram program(editorDatabaseSql() +
                           QString("UPDATE MY_HEX SET NAME = '%1', ShortName = 'A short name of 24 chars' "
                                   "WHERE NUMBER_BOOLEAN = 0;").arg(LongName));
    WdbEditText* editor = openEditor("MY_HEX", false);
    // Both stored texts are shown whole, though each is longer than what may be typed.
    EXPECT_EQ(editor->EFname->Text(), LongName);
    EXPECT_EQ(editor->efshort->Text(), "A short name of 24 chars");

    typeInto(editor->ef3rd, "third text");
    clickOn(editor->PBrecord);
    // Saving another field writes the long name back unchanged.
    EXPECT_EQ(value(program, "SELECT NAME || '|' || ShortName || '|' || third FROM MY_HEX WHERE NUMBER_BOOLEAN=0"),
              LongName + "|A short name of 24 chars|third text");
    EXPECT_EQ(editor->EFname->Text(), LongName);

    // One letter corrected at the end of the long name: the rest stays; typing does not make it longer.
    QLineEdit* name = editor->EFname->lineEdit();
    name->setFocus();
    name->end(false);
    QTest::keyClick(name, Qt::Key_Backspace);
    // After the backspace the name is 44 characters long. "!" brings it back to 45 and "x" is
    // refused, so a stored text can be corrected but not lengthened.
    QTest::keyClicks(name, "!x");
    EXPECT_EQ(editor->EFname->Text(), LongName.chopped(1) + "!");
    clickOn(editor->PBrecord);
    EXPECT_EQ(value(program, "SELECT NAME FROM MY_HEX WHERE NUMBER_BOOLEAN=0"), LongName.chopped(1) + "!");

    // What the user types stays within the limits.
    typeInto(editor->EFname, LongName);
    // Typed anew, the name stops at 28 characters and the short name at 12, which is "A short
    // name".
    EXPECT_EQ(editor->EFname->Text(), LongName.left(28));
    typeInto(editor->efshort, "A short name of 24 chars");
    EXPECT_EQ(editor->efshort->Text(), "A short name");
}

// A name of 10 MB, as another program may store it: the field keeps it whole, so that a save of
// another field leaves it as it is, shows what a line holds and takes no typing, which would lose
// the rest; the window's title is cut to what a title bar shows.
TEST(HexEditor, ANameOfMegabytesIsKeptWholeAndTheTitleIsCut) {
    QString huge;
    while (huge.size() < (10 << 20)) huge += "Receptive earth ";
    StartedProgram program(editorDatabaseSql());
    // Written through a bound parameter, so the text needs no quoting in the SQL.
    ASSERT_TRUE(M_globals::db->SQLExecute("UPDATE MY_HEX SET NAME = ?1 WHERE NUMBER_BOOLEAN = 1", {huge}));
    WdbEditText* editor = openEditor("MY_HEX", false);
    // Only code 1 holds the huge name; the row opened first keeps its own.
    clickOn(editor->PBnext);  // book 2, hexagram 1
    ASSERT_EQ(editor->STBook->Text(), "book = 2,");
    EXPECT_EQ(editor->EFname->Text(), huge);
    // 32767 is the most a QLineEdit holds, so the line shows a leading part of the name while
    // Text() still returns it whole.
    EXPECT_LE(editor->EFname->lineEdit()->text().size(), 32767);
    EXPECT_TRUE(editor->EFname->lineEdit()->text().startsWith("Receptive earth Receptive"));
    EXPECT_TRUE(editor->EFname->ReadOnly());
    // The cut title is at most the longest title plus one character, the ellipsis that ends it.
    EXPECT_LE(editor->Title().size(), Window::longestTitle() + 1);
    EXPECT_TRUE(editor->Title().startsWith("TABLE MY_HEX, EDIT HEX: Receptive earth"));
    EXPECT_TRUE(editor->Title().endsWith(QChar(0x2026)));

    typeInto(editor->ef3rd, "third text");
    clickOn(editor->PBrecord);
    // length(NAME) compares the stored length rather than the 10 MB text itself, after a save of
    // another field.
    EXPECT_EQ(value(program, "SELECT length(NAME) || '|' || third FROM MY_HEX WHERE NUMBER_BOOLEAN = 1"),
              QString::number(huge.size()) + "|third text");
    EXPECT_EQ(editor->EFname->Text(), huge);
    // The next row's name is typed into as any.
    clickOn(editor->PBprevious);
    EXPECT_EQ(editor->EFname->Text(), "mine0");
    // Leaving the long name's row gives the field back its typing.
    EXPECT_FALSE(editor->EFname->ReadOnly());
    EXPECT_EQ(editor->Title(), "TABLE MY_HEX, EDIT HEX: mine0");
}

TEST(HexEditor, AMissingRowIsReportedAndShownEmptyOnOpeningSteppingAndGoTo) {
    // MY_GAP lacks code 0 (book 1); the test rows are the codes 1, 21, 42, 62 and 63.
    StartedProgram program(editorDatabaseSql() +
                           "CREATE TABLE MY_GAP AS SELECT * FROM MY_HEX WHERE NUMBER_BOOLEAN <> 0;"
                           "INSERT INTO TheTables VALUES ('MY_GAP', 0, 1, 0, 'test');");
    // Opened on MY_HEX first, so the first case switches an open editor to a table that lacks the
    // row.
    WdbEditText* editor = openEditor("MY_HEX", false);
    ASSERT_EQ(editor->EFname->Text(), "mine0");
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* message;  // nullptr: the row is there
        const char* numberLabel;
        const char* name;
    };
    const Case cases[] = {
        {"open", [&] { editor->wakeup("MY_GAP", false); }, "The table MY_GAP has no row for book number 1.", "book = 1,", ""},
        {"next", [&] { clickOn(editor->PBnext); }, nullptr, "book = 2,", "mine1"},
        {"next", [&] { clickOn(editor->PBnext); }, "The table MY_GAP has no row for book number 3.", "book = 3,", ""},
        {"previous", [&] { clickOn(editor->PBprevious); }, nullptr, "book = 2,", "mine1"},
        {"go to", [&] { editor->gotorecord(5, true); }, "The table MY_GAP has no row for Boolean number 5.", "", ""},
        {"go to", [&] { editor->gotorecord(21, true); }, nullptr, "book = 22,", "mine21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + std::string(" ") + c.numberLabel);
        // Cleared for each case, so each case's messages are compared on their own.
        program.dialogs.messages.clear();
        c.act();
        StartedProgram::settle();
        // A missing row is reported once, in the numbering it was asked by: gotorecord(5) asks by
        // code, so the message names Boolean number 5.
        EXPECT_EQ(program.dialogs.messages, c.message ? QStringList{c.message} : QStringList{});
        // Stepping to a missing row still shows its book number, but going to one leaves the
        // number label empty.
        EXPECT_EQ(editor->STBook->Text(), c.numberLabel);
        EXPECT_EQ(editor->EFname->Text(), c.name);
        // With no row, the title ends after the colon and space and names nothing.
        EXPECT_EQ(editor->Title(), QString("TABLE MY_GAP, EDIT HEX: ") + c.name);
        // Recording is only allowed while a row is shown.
        EXPECT_EQ(editor->PBrecord->Enabled(), c.message == nullptr);
        if (c.message) {
            for (EditField* field : {editor->efshort, editor->efdescription, editor->efjudgement, editor->ef1st, editor->efall})
                EXPECT_EQ(field->Text(), "");
            EXPECT_EQ(editor->STchina->Text(), "");
            EXPECT_EQ(editor->hexpic->Pixel(10, 10), RGB(255, 255, 255));  // no figure
        }
    }
    // Typing on a missing row records nothing.
    editor->gotorecord(5, true);
    typeInto(editor->EFname, "nothing to record");
    clickOn(editor->PBrecord);
    // No question appears at all, neither a save question nor a confirmation.
    EXPECT_TRUE(program.dialogs.questions.empty());
    EXPECT_EQ(value(program, "SELECT count(*) FROM MY_GAP WHERE NAME = 'nothing to record'"), "0");
}

TEST(HexEditor, AWriteTheEngineRefusesShowsItsMessageAndNoSuccess) {
    // The trigger makes every update of MY_HEX fail with its own message, which the editor passes
    // on.
    StartedProgram program(editorDatabaseSql() +
                           "CREATE TRIGGER no_write BEFORE UPDATE ON MY_HEX "
                           "BEGIN SELECT RAISE(ABORT, 'MY_HEX is kept as it is'); END;");
    WdbEditText* editor = openEditor("MY_HEX", false);
    typeInto(editor->efall, "changed");
    clickOn(editor->PBrecord);
    // The message names the book number and the table, and ends with the engine's text.
    EXPECT_EQ(program.dialogs.messages,
              QStringList{"The changes to book number 1 of the table MY_HEX were not saved: MY_HEX is kept as it is"});
    EXPECT_TRUE(program.dialogs.questions.empty());  // no "Record has been saved."
    EXPECT_EQ(value(program, "SELECT all_nines FROM MY_HEX WHERE NUMBER_BOOLEAN=0"), "all0");
    EXPECT_EQ(editor->efall->Text(), "changed");  // what was typed stays, to try again
}

// A rename saved in book numbering, by "record" or by Save when "next" asks, shows in the title.
// The title names the row as saved from the moment the save is told, whichever way it was saved:
// "record", or Save asked on leaving the row or closing the window.
TEST(HexEditor, ARenameSavedShowsInTheTitle) {
    // Each case opens the editor anew, because the Close case leaves it closed.
    StartedProgram program(editorDatabaseSql());
    enum class How { Record, Leave, Close };
    struct Case {
        const char* name;
        How how;
    } cases[] = {{"Renamed by record", How::Record}, {"Renamed on leaving", How::Leave}, {"Renamed on closing", How::Close}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WdbEditText* editor = openEditor("MY_HEX", false);
        QPointer<WdbEditText> open(editor);
        clickOn(editor->PBnext);  // book 2
        const QString renamed = c.name;
        const QString title = "TABLE MY_HEX, EDIT HEX: " + renamed;
        editor->EFname->lineEdit()->setFocus();
        // Ctrl+A selects the whole name, so the typed name replaces it.
        QTest::keyClick(editor->EFname->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor->EFname->lineEdit(), renamed);
        program.dialogs.questions.clear();
        // ownerTitles records the title of the window each dialog is raised over; the last one is
        // checked below.
        program.dialogs.ownerTitles.clear();
        program.dialogs.buttons = {DialogButton::Action};  // Save, where it is asked
        switch (c.how) {
        case How::Record: clickOn(editor->PBrecord); break;
        // Leaving the changed row asks whether to save it before book 1 is shown.
        case How::Leave: clickOn(editor->PBprevious); break;  // to book 1
        case How::Close: clickOn(editor->PushButton1); break;
        }
        // Whichever way the save was made, the new name is stored for book 2.
        EXPECT_EQ(value(program, "SELECT NAME FROM MY_HEX WHERE NUMBER_BOOK = 2"), renamed);
        ASSERT_FALSE(program.dialogs.questions.empty());
        EXPECT_EQ(program.dialogs.questions.back().Message, "Record has been saved.");
        ASSERT_FALSE(program.dialogs.ownerTitles.isEmpty());
        // When "Record has been saved." appears, the window behind it already carries the new
        // name.
        EXPECT_EQ(program.dialogs.ownerTitles.last(), title);
        if (c.how == How::Close) {
            EXPECT_TRUE(!open || open->isClosed());
            continue;
        }
        // Back to book 2, because the title follows the row shown.
        if (c.how == How::Leave) clickOn(editor->PBnext);
        EXPECT_EQ(editor->Title(), title);
        EXPECT_EQ(editor->EFname->Text(), renamed);
    }
}
