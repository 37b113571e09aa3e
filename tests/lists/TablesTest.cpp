// The Tables menu on the catalogue list: Use, delete and archive, and the new-table dialog that
// copy opens, checked by what the file holds afterwards.
#include "ListsSupport.h"

#include "app/App.h"
#include "chains/ChainPage.h"
#include "chains/Wtext.h"
#include "core/M_globals.h"
#include "core/TextTableColumns.h"
#include "core/trigramClass.h"
#include "display/displayWindow.h"
#include "editors/TRIGRAMINPUT.h"
#include "editors/WdbEditText.h"
#include "lists/TableCommands.h"
#include "lists/TableInputWindow.h"
#include "platform/Controls.h"
#include "platform/ProgressWheel.h"
#include "platform/SQLDatabase.h"
#include "platform/VectorShapes.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <new>
#include <sqlite3.h>

namespace {

// Three more text tables, editable: a copy of each default (the hexagram one of six rows only), and
// FullHex with all 64 hexagram rows.
const char* const ExtraTables =
    "CREATE TABLE MyHex AS SELECT * FROM ENGLISH_DEFAULT WHERE NUMBER_BOOLEAN IN (0, 1, 21, 42, 62, 63);"
    "UPDATE MyHex SET NAME = 'mine' || NUMBER_BOOLEAN;"
    "CREATE TABLE MyTri AS SELECT * FROM TRIGRAMS_DEFAULT;"
    "UPDATE MyTri SET NAME = 'other' || NUMBER_BOOLEAN;"
    "CREATE TABLE FullHex AS SELECT * FROM ENGLISH_DEFAULT WHERE 0;"
    "WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n < 63) "
    "INSERT INTO FullHex (NUMBER_BOOLEAN, NUMBER_BOOK, NAME, DESCRIPTION, JUDGEMENT, first, second, third, fourth, "
    "fifth, sixth, China_phonics, above, below, all_nines, ShortName) "
    "SELECT n, n + 1, 'full' || n, 'd', 'j', '1', '2', '3', '4', '5', '6', 'p', n / 8, n % 8, 'a', 's' FROM c;"
    "INSERT INTO TheTables VALUES ('MyHex', 0, 1, 1, 'me'), ('MyTri', 1, 1, 1, 'me'), ('FullHex', 0, 1, 1, 'me');";

// Runs sql against the program's database file through readValue and returns its result as text;
// the const_cast lets tests pass a const program and still call databasePath on it.
QString value(const StartedProgram& program, const QString& sql) {
    return readValue(const_cast<StartedProgram&>(program).databasePath(), sql);
}

// Opens the lists window with openLists(2), finds the row whose column 0 holds table, and clicks
// it so the Tables menu commands act on that table. A missing table records a failure but does not
// stop the test, and the click then goes to row -1.
ListsWindow* catalogueWith(StartedProgram& program, const QString& table) {
    ListsWindow* lists = openLists(2);
    const int row = rowWith(lists->Lschema, 0, table);
    EXPECT_GE(row, 0) << table.toStdString();
    clickRow(lists->Lschema, row);
    // program is not used here; callers pass it anyway.
    Q_UNUSED(program)
    return lists;
}

// Each test gets its own started program. SetUp then adds ExtraTables to that program's file, so
// every test sees MyHex, MyTri and FullHex catalogued and editable. createDatabase is used here
// and throughout to run more SQL against the already started program's file.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body runs, so no test works on a program
        // that did not start.
        ASSERT_TRUE(program.started);
        ASSERT_TRUE(createDatabase(program.databasePath(), ExtraTables));
    }
    // Built before SetUp runs. Its dialogs member records the messages and questions the program
    // shows, and buttons queues the answers those questions get.
    StartedProgram program;
};

// Use on a hexagram table sets TableHex, and on a trigram table sets TableTri and reloads tridata.
// For example, tridata[3] reads other3 because the fixture set MyTri's NAME to 'other' ||
// NUMBER_BOOLEAN.
TEST_F(TablesTest, UsePutsTheSelectedTableInUseAndReloadsTheTrigrams) {
    ListsWindow* lists = catalogueWith(program, "FullHex");
    EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
    EXPECT_EQ(M_globals::TableHex, "FullHex");
    clickRow(lists->Lschema, rowWith(lists->Lschema, 0, "MyTri"));
    EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
    EXPECT_EQ(M_globals::TableTri, "MyTri");
    EXPECT_EQ(M_globals::tridata[3]->name, "other3");
    // The catalogue list is not rebuilt by Use, so its selection stays on the row that was used.
    EXPECT_EQ(lists->Lschema->Cell(lists->Lschema->ListIndex(), 0), "MyTri");  // not reloaded
    // openLists(0) opens the hexagram list, whose title names the table in use and whose first row
    // now shows FullHex's texts.
    lists = openLists(0);
    EXPECT_EQ(lists->Title(), "Hexagrams: Table = FullHex");
    EXPECT_EQ(lists->ListHex->Cell(0, 1), "full0");
    EXPECT_TRUE(program.dialogs.messages.isEmpty());
}

TEST_F(TablesTest, UseOfAnotherHexagramTableShowsItsTextsInEveryWindowKeepingChainAndSelection) {
    displayWindow* display = displayWindow::instance();
    // The display's sheet has to be closed first, or the canvas click below never reaches the
    // display.
    StartedProgram::closeInputWindow();  // its sheet blocks clicks on the display
    // Builds a chain of three hexagrams, codes 0, 21 and 42, so the switch of table can be checked
    // entry by entry.
    for (int code : {0, 21, 42}) display->newhex(code, true);
    const QString chain = display->theHexChain;
    // Hexagram 2 selected, the text window and the chain page open.
    display->scrollbarH->setValue(ChainLogic::columnX(2));
    // The click on the canvas, made after scrolling to column 2, selects that entry; the ASSERT
    // stops the test if nothing was selected.
    QTest::mouseClick(display->Canvas1, Qt::LeftButton, {}, QPoint(100, 50));
    ASSERT_TRUE(display->hasValidSelection(false));
    ChooseMenuItem(display, "OptionsText");
    ChooseMenuItem(display, "OptionsChainWindow");
    StartedProgram::settle();

    // The table is switched while the display, the text window and the chain page are all open.
    ListsWindow* lists = catalogueWith(program, "FullHex");
    EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
    StartedProgram::settle();
    // Using another text table replaces only the texts: the chain string and its three entries
    // stay as they were.
    EXPECT_EQ(display->theHexChain, chain);
    ASSERT_EQ(display->virevcount, 3);
    const int codes[] = {0, 21, 42};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Each name comes from FullHex, where NAME is 'full' || code; for example code 21 gives
        // full21.
        EXPECT_EQ(display->virev[static_cast<size_t>(k)]->name, QString("full%1").arg(codes[k]));
        EXPECT_EQ(display->namestr[static_cast<size_t>(k)]->Text, QString("full%1").arg(codes[k]));
    }
    // 21 is 010101 and 42 is 101010 in six bits, so all six lines differ, and the transition text
    // has six "Six in" or "Nine in" lines.
    EXPECT_EQ(ChainLogic::transitionText(*display->virev[1]).count("Six in") +
                  ChainLogic::transitionText(*display->virev[1]).count("Nine in"),
              6);  // 21 to 42: every line changes, as before
    // The selection stays, with its frame.
    EXPECT_EQ(display->recordtoedit, 2);
    EXPECT_TRUE(display->isrecordtoedit);
    EXPECT_EQ(display->selbuffer->Count(), 1);
    // The text window and the chain page are redrawn with the new names, in chain order.
    EXPECT_TRUE(findWindow<Wtext>()->EF1->Text().startsWith("Hexagram 1:  full0" + QString(CR)));
    EXPECT_EQ(findWindow<ChainPage>()->EditField1->Text(),
              "1.1:  full0" + QString(CR) + "1.2:  full21" + CR + "1.3:  full42" + CR);
    EXPECT_TRUE(program.dialogs.messages.isEmpty());
}

TEST_F(TablesTest, UseRefusesAnIncompleteTableWithAMessageAndChangesNothing) {
    // Each table breaks the completeness rule in one way. TwoTri keeps trigram codes 0 and 1 only,
    // OneHex keeps code 0, NoFive lacks code 5, and NoBelow lacks the below and ShortName columns.
    // MyHex has only the fixture's six codes.
    ASSERT_TRUE(createDatabase(program.databasePath(),
                               "CREATE TABLE TwoTri AS SELECT * FROM MyTri WHERE NUMBER_BOOLEAN < 2;"
                               "CREATE TABLE OneHex AS SELECT * FROM FullHex WHERE NUMBER_BOOLEAN = 0;"
                               "CREATE TABLE NoFive AS SELECT * FROM FullHex WHERE NUMBER_BOOLEAN <> 5;"
                               "CREATE TABLE NoBelow AS SELECT NUMBER_BOOLEAN, NUMBER_BOOK, NAME, DESCRIPTION, JUDGEMENT, "
                               "first, second, third, fourth, fifth, sixth, China_phonics, above, all_nines FROM FullHex;"
                               "INSERT INTO TheTables VALUES ('TwoTri', 1, 1, 1, 'me'), ('OneHex', 0, 1, 1, 'me'), "
                               "('NoBelow', 0, 1, 1, 'me'), ('NoFive', 0, 1, 1, 'me');"));
    struct Case { const char* table; const char* gap; };
    // The gap text lists missing codes as runs. MyHex holds 0, 1, 21, 42, 62 and 63, so the runs
    // are 2 to 20, 22 to 41 and 43 to 61.
    const Case cases[] = {
        {"TwoTri", "It has no row for the codes 2 to 7."},
        {"OneHex", "It has no row for the codes 1 to 63."},
        {"MyHex", "It has no row for the codes 2 to 20, 22 to 41, 43 to 61."},
        {"NoFive", "It has no row for the code 5."},
        {"NoBelow", "It has no column below, ShortName."},
    };
    // A hash of the file taken before the refusals; comparing it at the end proves that no refusal
    // wrote anything.
    const QString bytes = fileHash(program.databasePath()).toHex();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        program.dialogs.messages.clear();
        ListsWindow* lists = catalogueWith(program, c.table);
        EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
        EXPECT_EQ(program.dialogs.messages,
                  QStringList{QString("The table %1 is not complete and can not be used.").arg(c.table) + CR + c.gap});
        // After each refusal the default tables stay in use and the trigram names loaded before
        // are still there.
        EXPECT_EQ(M_globals::TableHex, "ENGLISH_DEFAULT");
        EXPECT_EQ(M_globals::TableTri, "TRIGRAMS_DEFAULT");
        EXPECT_EQ(M_globals::tridata[2]->name, "tri2");
        EXPECT_EQ(M_globals::tridata[1]->name, "tri1");
    }
    EXPECT_EQ(fileHash(program.databasePath()).toHex(), bytes);

    // A table dropped by another program after the catalogue was listed.
    ListsWindow* lists = catalogueWith(program, "TwoTri");
    ASSERT_TRUE(M_globals::db->SQLExecute("DROP TABLE TwoTri"));
    program.dialogs.messages.clear();
    EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
    // This failure carries the database's own error text, which differs from the completeness
    // message.
    EXPECT_EQ(program.dialogs.messages, QStringList{"The table TwoTri was not put in use: no such table: TwoTri"});
    EXPECT_EQ(M_globals::TableTri, "TRIGRAMS_DEFAULT");
}

// The editor opens over the lists window, and what it says while it opens is centred over it.
TEST_F(TablesTest, AMessageOfAnEditorThatIsOpeningShowsOverTheEditor) {
    // Removes MyHex's row with book number 1, so the editor reports that gap while it opens.
    ASSERT_TRUE(M_globals::db->SQLExecute("DELETE FROM MyHex WHERE NUMBER_BOOK = 1"));
    ListsWindow* lists = catalogueWith(program, "MyHex");
    program.dialogs.messages.clear();
    // Owners and their centres are cleared along with the messages, so index 0 is the message sent
    // while the editor opens.
    program.dialogs.owners.clear();
    program.dialogs.ownerCentres.clear();
    EXPECT_TRUE(ChooseMenuItem(lists, "Tablesedit"));
    StartedProgram::settle();
    auto* editor = findWindow<WdbEditText>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(program.dialogs.messages, QStringList{"The table MyHex has no row for book number 1."});
    // The message belongs to the editor window and is centred on the editor's geometry, not on the
    // lists window.
    EXPECT_EQ(program.dialogs.owners.at(0), editor);
    EXPECT_EQ(program.dialogs.ownerCentres.at(0), editor->geometry().center());
}

// Show opens the editor read-only and edit opens it editable. A hexagram table opens WdbEditText
// and a trigram table opens TRIGRAMINPUT.
TEST_F(TablesTest, ShowAndEditOpenTheEditorOfTheTablesKindForViewingOrEditing) {
    struct Case { const char* table; const char* item; bool editable; };
    const Case cases[] = {
        {"MyHex", "Tablesshow", false}, {"MyHex", "Tablesedit", true},
        {"MyTri", "Tablesshow", false}, {"MyTri", "Tablesedit", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.item);
        ListsWindow* lists = catalogueWith(program, c.table);
        EXPECT_TRUE(ChooseMenuItem(lists, c.item));
        StartedProgram::settle();
        if (QString(c.table) == "MyHex") {
            auto* editor = findWindow<WdbEditText>();
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->isReadOnly(), !c.editable);
            // The name field shows mine0, the name the fixture gave MyHex's code 0 row.
            EXPECT_EQ(editor->EFname->Text(), "mine0");
            // Each editor is closed and the program settled, so the next case's findWindow cannot
            // pick up this one.
            editor->Close();
        } else {
            auto* editor = findWindow<TRIGRAMINPUT>();
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->EFtri[0]->ReadOnly(), !c.editable);
            editor->Close();
        }
        StartedProgram::settle();
    }
}

TEST_F(TablesTest, DeleteAsksAndDropsTheTableWithItsCatalogueRowOnlyWhenConfirmed) {
    // dropped says whether the table and its catalogue row must be gone after the queued answer.
    struct Case { const char* table; DialogButton answer; const char* message; bool dropped; };
    const Case cases[] = {
        {"MyHex", DialogButton::Cancel, "Delete this table: MyHex", false},
        {"MyHex", DialogButton::Action, "Delete this table: MyHex", true},
        {"TRIGRAMS_DEFAULT", DialogButton::Action, "The table TRIGRAMS_DEFAULT is a default table,", false},
    };
    // The default table made editable, as a file may have it.
    ASSERT_TRUE(createDatabase(program.databasePath(), "UPDATE TheTables SET isEdible = 1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        program.dialogs.questions.clear();
        // The queued answer given to the one question the delete asks.
        program.dialogs.buttons = {c.answer};
        ListsWindow* lists = catalogueWith(program, c.table);
        EXPECT_TRUE(ChooseMenuItem(lists, "Tablesdelete"));
        ASSERT_EQ(program.dialogs.questions.size(), 1u);
        EXPECT_EQ(program.dialogs.questions[0].Message, c.message);
        // sqlite_master holds a row for each table, so a count of 0 means the table was dropped.
        const QString count = QString("SELECT count(*) FROM sqlite_master WHERE name = '%1'").arg(c.table);
        EXPECT_EQ(value(program, count), c.dropped ? "0" : "1");
        EXPECT_EQ(value(program, QString("SELECT count(*) FROM TheTables WHERE table_name = '%1'").arg(c.table)),
                  c.dropped ? "0" : "1");
        // After a drop the catalogue list is rebuilt without the row; when the table is kept its
        // row stays listed.
        EXPECT_EQ(rowWith(lists->Lschema, 0, c.table) < 0, c.dropped);
    }
}

TEST_F(TablesTest, TheTableInUseAndATableNotEditableAreNotDeleted) {
    ListsWindow* lists = catalogueWith(program, "MyTri");
    // Set after the list was opened, so the in-use check reads the current value at delete time.
    M_globals::TableTri = "MyTri";
    EXPECT_TRUE(ChooseMenuItem(lists, "Tablesdelete"));
    ASSERT_EQ(program.dialogs.questions.size(), 1u);
    EXPECT_EQ(program.dialogs.questions[0].Message, "The table MyTri is in use,");
    // A refused delete keeps the list's selection on the same table.
    EXPECT_EQ(lists->Lschema->Cell(lists->Lschema->ListIndex(), 0), "MyTri");  // selection kept
    clickRow(lists->Lschema, rowWith(lists->Lschema, 0, "ENGLISH_DEFAULT"));
    EXPECT_FALSE(ChooseMenuItem(lists, "Tablesdelete"));  // its edit flag reads False
    // The archive export item answers with a message that it is not coded.
    EXPECT_TRUE(ChooseMenuItem(lists, "archiveexport"));
    EXPECT_EQ(program.dialogs.messages, QStringList{"Feature not coded yet."});
    // The file still holds its ten tables, so none of these commands dropped one.
    EXPECT_EQ(value(program, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "10");
}

TEST_F(TablesTest, NoLetterCaseLetsADefaultTableOrATableInUseBeDeleted) {
    // The defaults stored in other letter cases and made editable, as a file may hold them; the
    // tables in use named in yet other cases.
    ASSERT_TRUE(createDatabase(program.databasePath(),
                               "ALTER TABLE ENGLISH_DEFAULT RENAME TO Renaming; ALTER TABLE Renaming RENAME TO English_Default;"
                               "ALTER TABLE TRIGRAMS_DEFAULT RENAME TO Renaming; ALTER TABLE Renaming RENAME TO trigrams_default;"
                               "UPDATE TheTables SET table_name = 'English_Default' WHERE table_name = 'ENGLISH_DEFAULT';"
                               "UPDATE TheTables SET table_name = 'trigrams_default' WHERE table_name = 'TRIGRAMS_DEFAULT';"
                               "UPDATE TheTables SET isEdible = 1;"));
    // The tables in use are named in capitals and in lower case, so only a check that ignores
    // letter case finds MyHex and MyTri in use.
    M_globals::TableHex = "MYHEX";
    M_globals::TableTri = "mytri";
    struct Case { const char* table; const char* message; };
    const Case cases[] = {
        {"English_Default", "The table English_Default is a default table,"},
        {"trigrams_default", "The table trigrams_default is a default table,"},
        {"MyHex", "The table MyHex is in use,"},
        {"MyTri", "The table MyTri is in use,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        program.dialogs.questions.clear();
        program.dialogs.buttons = {DialogButton::Action};  // "Delete", were it asked
        ListsWindow* lists = catalogueWith(program, c.table);
        // Every case asks one question, whose text gives the refusal, and no table count changes
        // even though Delete would be answered.
        EXPECT_TRUE(ChooseMenuItem(lists, "Tablesdelete"));
        ASSERT_EQ(program.dialogs.questions.size(), 1u);
        EXPECT_EQ(program.dialogs.questions[0].Message, c.message);
        EXPECT_EQ(value(program, QString("SELECT count(*) FROM sqlite_master WHERE name = '%1'").arg(c.table)), "1");
    }
    EXPECT_EQ(value(program, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "10");
    // Any unexpected message is printed joined by bars, to show what was said.
    EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" | ").toStdString();
}

// The tables every file holds are kept whatever their catalogue rows say, marked as editable tables
// of hexagram texts included; a delete whose catalogue row a trigger of the file keeps is undone
// whole and said.
TEST_F(TablesTest, ANeededTableIsNeverDeletedAndADeleteIsWholeOrNothing) {
    // Marks the needed tables as editable hexagram tables, so only the program's own list of
    // needed tables can protect them. The trigger silently keeps MyTri's catalogue row when it is
    // deleted.
    ASSERT_TRUE(createDatabase(program.databasePath(),
                               "UPDATE TheTables SET isEdible = 1, table_type = 0 WHERE table_name IN "
                               "('HexChains', 'ProgramPrefs', 'TheTables', 'Commentary', 'Dictionary_Default');"
                               "CREATE TRIGGER keep_row BEFORE DELETE ON TheTables WHEN OLD.table_name = 'MyTri' "
                               "BEGIN SELECT RAISE(IGNORE); END;"));
    // Table names sorted by name, so two lists can be compared as text.
    const QString tables = "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name)";
    const QString before = value(program, tables), catalogue = value(program, "SELECT count(*) FROM TheTables");
    struct Case { const char* table; const char* question; const char* message; };
    const Case cases[] = {
        {"HexChains", "The table HexChains is one the program needs,", nullptr},
        {"ProgramPrefs", "The table ProgramPrefs is one the program needs,", nullptr},
        {"TheTables", "The table TheTables is one the program needs,", nullptr},
        {"Commentary", "The table Commentary is one the program needs,", nullptr},
        {"Dictionary_Default", "The table Dictionary_Default is one the program needs,", nullptr},
        {"MyTri", "Delete this table: MyTri",
         "The table \"MyTri\" was not deleted: the table TheTables ignored the removal of its row of the table (a "
         "trigger of the file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        program.dialogs.questions.clear();
        program.dialogs.messages.clear();
        program.dialogs.buttons = {DialogButton::Action};  // "Delete", were it asked
        ListsWindow* lists = catalogueWith(program, c.table);
        // The result is not checked: each case is judged by the question, the messages and the
        // file.
        ChooseMenuItem(lists, "Tablesdelete");
        ASSERT_EQ(program.dialogs.questions.size(), 1u);
        EXPECT_EQ(program.dialogs.questions[0].Message, c.question);
        // Only MyTri gets past the question; its catalogue row survives the trigger, so the whole
        // delete is undone and a message says why.
        EXPECT_EQ(program.dialogs.messages, c.message ? QStringList{c.message} : QStringList{});
        EXPECT_GE(rowWith(lists->Lschema, 0, c.table), 0);
        // MyTri is still in the file, so the table drop was rolled back along with the row delete.
        EXPECT_EQ(value(program, tables), before);
        EXPECT_EQ(value(program, "SELECT count(*) FROM TheTables"), catalogue);
    }
    // Asked directly, the drop refuses a needed table and the tables in use alike.
    M_globals::TableHex = "MyHex";
    // Names in other letter cases: hexchains is needed, ENGLISH_DEFAULT is a default, and myhex is
    // in use since TableHex was just set. The refusal quotes each name as it was asked.
    for (const char* table : {"hexchains", "ENGLISH_DEFAULT", "myhex"}) {
        SCOPED_TRACE(table);
        // dropTextTable returns an Outcome that converts to false on failure and carries the
        // failure's message.
        const Outcome<void> dropped = dropTextTable(table);
        ASSERT_FALSE(dropped);
        EXPECT_EQ(dropped.failure().message(), QString("The table \"%1\" was not deleted: the program needs it").arg(table));
    }
    EXPECT_EQ(value(program, tables), before);
    // The file passes SQLite's integrity check after all the refused and undone deletes.
    EXPECT_EQ(integrityCheck(program.databasePath()), "ok");
}

TEST_F(TablesTest, ACatalogueRowInAnotherLetterCaseServesItsTable) {
    // Only the catalogue row is renamed to capitals; the table keeps the name FullHex.
    ASSERT_TRUE(createDatabase(program.databasePath(), "UPDATE TheTables SET table_name = 'FULLHEX' WHERE table_name = 'FullHex'"));
    ListsWindow* lists = catalogueWith(program, "FullHex");
    const int row = lists->Lschema->ListIndex();
    ASSERT_GE(row, 0);
    // The row still gives the type and edit flag of FullHex, so the catalogue lookup ignores
    // letter case.
    EXPECT_EQ(lists->Lschema->Cell(row, 1), "0 = Hex");
    EXPECT_EQ(lists->Lschema->Cell(row, 2), "True");

    EXPECT_TRUE(ChooseMenuItem(lists, "Tablesedit"));
    StartedProgram::settle();
    auto* editor = findWindow<WdbEditText>();
    ASSERT_NE(editor, nullptr);
    // The edit flag found through the capitalised row makes the editor editable.
    EXPECT_FALSE(editor->isReadOnly());
    editor->Close();
    StartedProgram::settle();

    // Deleted, the table takes its catalogue row with it.
    program.dialogs.buttons = {DialogButton::Action};
    lists = catalogueWith(program, "FullHex");
    EXPECT_TRUE(ChooseMenuItem(lists, "Tablesdelete"));
    EXPECT_EQ(value(program, "SELECT count(*) FROM sqlite_master WHERE name = 'FullHex'"), "0");
    // The drop removes the catalogue row by its stored name FULLHEX as well.
    EXPECT_EQ(value(program, "SELECT count(*) FROM TheTables WHERE table_name = 'FULLHEX'"), "0");
    EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" | ").toStdString();
}

// The dialog as the copy command opens it on `table`, with the fields typed. A name holding a tab
// is pasted, since the tab key moves on to the next field.
TableInputWindow* copyDialog(StartedProgram& program, const QString& table, const QString& name,
                             const QString& creator) {
    ListsWindow* lists = catalogueWith(program, table);
    EXPECT_TRUE(ChooseMenuItem(lists, "Tablescopy"));
    StartedProgram::settle();
    TableInputWindow* dialog = findWindow<TableInputWindow>();
    // Returns null if the copy command opened no dialog; callers ASSERT on that.
    if (!dialog) return nullptr;
    if (name.contains('\t')) dialog->EFinput->lineEdit()->insert(name);
    else QTest::keyClicks(dialog->EFinput->lineEdit(), name);
    // An empty creator types nothing, so the field stays empty.
    QTest::keyClicks(dialog->EFcreator->lineEdit(), creator);
    return dialog;
}

TEST_F(TablesTest, TheNewTableDialogRefusesWhatCanNotNameATable) {
    // A table the catalogue does not list, as another tool may leave one, and a catalogue row whose
    // table was dropped: neither is listed, and the refusal says which it is.
    ASSERT_TRUE(createDatabase(program.databasePath(), "CREATE TABLE Loose (x); INSERT INTO TheTables VALUES ('Gone', 0, 1, 1, 'me')"));
    struct Case { const char* name; const char* creator; const char* refusal; const char* nameLeft; };
    const Case cases[] = {
        {"", "   ", "Creator has no Text, can not use!", ""},
        {"   ", "me", "Name has no Text, can not use!", ""},
        {"my table", "me", "Text has spaces, can not use!", "my table"},
        {"my\ttable", "me", "Text has control characters, can not use!", "my\ttable"},
        {"sqlite_x", "me", "Names beginning with sqlite_ are reserved, can not use!", "sqlite_x"},
        {"SQLite_Y", "me", "Names beginning with sqlite_ are reserved, can not use!", "SQLite_Y"},
        {"MyTri", "me", "This Name is in Use, can not use!", "MyTri"},
        {"mytri", "me", "This Name is in Use, can not use!", "mytri"},
        {"HexChains", "me", "This Name is in Use, can not use!", "HexChains"},
        {"LOOSE", "me", "A table of the file not listed has this Name, can not use!", "LOOSE"},
        {"gone", "me", "TheTables lists this Name, its table is gone: can not use!", "gone"},
    };
    const QByteArray bytes = fileHash(program.databasePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal + std::string(" ") + c.name);
        TableInputWindow* dialog = copyDialog(program, "MyTri", c.name, c.creator);
        ASSERT_NE(dialog, nullptr);
        // The dialog's header names the kind of the source and the source table.
        EXPECT_EQ(dialog->STmessage->Text(), "Create New Trigram Table from MyTri");
        QTest::mouseClick(dialog->PB_default, Qt::LeftButton);
        EXPECT_FALSE(dialog->STerror->isHidden());
        EXPECT_EQ(dialog->STerror->Text(), c.refusal);
        EXPECT_EQ(dialog->EFinput->Text(), c.nameLeft);
        // The creator field is checked only for a creator that is not blank.
        if (!QString(c.creator).trimmed().isEmpty()) {
            EXPECT_EQ(dialog->EFcreator->Text(), c.creator);
        }
        EXPECT_TRUE(program.dialogs.messages.isEmpty());
        // Typing into either field hides the error line again.
        QTest::keyClicks(dialog->EFcreator->lineEdit(), "x");
        EXPECT_TRUE(dialog->STerror->isHidden());
        QTest::mouseClick(dialog->PB_cancel, Qt::LeftButton);
        StartedProgram::settle();
        // Cancel closes the dialog, so each case opens a fresh one.
        EXPECT_EQ(findWindow<TableInputWindow>(), nullptr);
    }
    // Every refusal came from the dialog's own checks, so the file is byte for byte unchanged.
    EXPECT_EQ(fileHash(program.databasePath()), bytes);
    // Twenty-one letters are typed and the field keeps its first eighteen. This dialog is not
    // null-checked.
    TableInputWindow* dialog = copyDialog(program, "MyTri", "abcdefghijklmnopqrstu", "");
    EXPECT_EQ(dialog->EFinput->Text(), "abcdefghijklmnopqr");  // 18 characters at most
}

// As a user fills the dialog from the keyboard alone: the name, Tab, the creator, Return.
TEST_F(TablesTest, TheNewTableDialogIsFilledByTypingTheNameTabTheCreatorAndReturn) {
    ListsWindow* lists = catalogueWith(program, "MyTri");
    ASSERT_TRUE(ChooseMenuItem(lists, "Tablescopy"));
    StartedProgram::settle();
    TableInputWindow* dialog = findWindow<TableInputWindow>();
    ASSERT_NE(dialog, nullptr);
    // Waits until the dialog is really active, so the focus checks and key events go where a
    // user's would.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Focus starts in the name field; Tab moves it to the creator, and Return sets off the default
    // button.
    ASSERT_EQ(QApplication::focusWidget(), dialog->EFinput->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), "Typed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "me");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    StartedProgram::settle();
    EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join("|").toStdString();
    EXPECT_EQ(findWindow<TableInputWindow>(), nullptr);
    // The new table is catalogued with the creator typed after the Tab.
    EXPECT_EQ(value(program, "SELECT creator FROM TheTables WHERE table_name = 'Typed'"), "me");
}

TEST_F(TablesTest, ACopyTheEngineRefusesShowsItsMessageKeepsTheDialogAndLeavesNothing) {
    struct Case { const char* name; const char* setUp; const char* message; };
    const Case cases[] = {
        // An index shares the tables' names.
        {"Idx1", "CREATE INDEX Idx1 ON MyTri (NUMBER_BOOLEAN)", "there is already an index named Idx1"},
        // The catalogue row, the last step, fails: the table and its rows go as well.
        {"Refused", "CREATE TRIGGER no_entry BEFORE INSERT ON TheTables BEGIN SELECT RAISE(ABORT, 'no new tables'); END",
         "no new tables"},
        // A trigger of the file that drops the catalogue row silently: a copy without it would make
        // the next start refuse the file.
        {"Ignored", "DROP TRIGGER no_entry; CREATE TRIGGER skip_entry BEFORE INSERT ON TheTables BEGIN SELECT RAISE(IGNORE); END",
         "the table TheTables ignored its row of the new table (a trigger of the file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each setup stays in the file for the cases after it; the hash is then taken after setup,
        // so the failed copy must leave the file byte-identical.
        ASSERT_TRUE(createDatabase(program.databasePath(), c.setUp));
        const QByteArray bytes = fileHash(program.databasePath());
        program.dialogs.messages.clear();
        TableInputWindow* dialog = copyDialog(program, "MyTri", c.name, "me");
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->PB_default, Qt::LeftButton);
        StartedProgram::settle();
        EXPECT_EQ(program.dialogs.messages, QStringList{"The table \"MyTri\" was not copied: " + QString(c.message)});
        // The same dialog stays open with both fields as typed, so another name can be tried.
        EXPECT_EQ(findWindow<TableInputWindow>(), dialog);
        EXPECT_EQ(dialog->EFinput->Text(), c.name);
        EXPECT_EQ(dialog->EFcreator->Text(), "me");
        // An engine refusal goes to a message, not to the dialog's error line, and the progress
        // wheel is hidden again.
        EXPECT_TRUE(dialog->STerror->isHidden());
        EXPECT_TRUE(dialog->ProgressWheel1->isHidden());
        EXPECT_EQ(value(program, QString("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(c.name)), "0");
        EXPECT_EQ(fileHash(program.databasePath()), bytes);
        // Closed by hand, since a failed copy leaves the dialog open.
        dialog->Close();
        StartedProgram::settle();
    }
}

TEST_F(TablesTest, ACopyMakesTheFullTableWithItsCatalogueRowAndShowsTheCatalogue) {
    // Leading spaces and a double quote in the name, and a leading space in the creator.
    TableInputWindow* dialog = copyDialog(program, "MyTri", "  Copy\"Of", " me");
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->PB_default, Qt::LeftButton);
    StartedProgram::settle();
    EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join("|").toStdString();
    EXPECT_EQ(findWindow<TableInputWindow>(), nullptr);
    // The table is named Copy"Of, so the name is trimmed but the quote is kept; in SQL the quote
    // is written twice. Its eight rows come in code order, 0 to 7.
    EXPECT_EQ(value(program, "SELECT group_concat(NAME, ',') FROM (SELECT NAME FROM \"Copy\"\"Of\" ORDER BY NUMBER_BOOLEAN)"),
              "other0,other1,other2,other3,other4,other5,other6,other7");
    // The new row marks the table as a trigram table that is editable and full. The creator keeps
    // its leading space: " me".
    EXPECT_EQ(value(program, "SELECT table_type || ',' || isEdible || ',' || isFull || ',' || creator FROM TheTables "
                             "WHERE table_name = 'Copy\"Of'"),
              "1,1,1, me");
    ListsWindow* lists = findWindow<ListsWindow>();
    ASSERT_NE(lists, nullptr);
    // After a successful copy the catalogue list is shown and lists the new table.
    EXPECT_EQ(lists->Title(), "Schema");
    EXPECT_GE(rowWith(lists->Lschema, 0, "Copy\"Of"), 0);
}

// A table with a second row of a code and an index that lists it first: the copy takes the row the
// program uses, the first in the table's own order.
TEST_F(TablesTest, ACopyTakesTheRowOfEachCodeTheProgramUses) {
    // Adds a second row for code 3 after the first. The index sorts on (NUMBER_BOOLEAN, NAME), and
    // 'an indexed second' sorts before 'other3', so the index lists it first.
    ASSERT_TRUE(createDatabase(program.databasePath(), "INSERT INTO MyTri (NUMBER_BOOLEAN, NAME) VALUES (3, 'an indexed second');"
                                                       "CREATE INDEX byName ON MyTri (NUMBER_BOOLEAN, NAME);"));
    TableInputWindow* dialog = copyDialog(program, "MyTri", "Indexed", "me");
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->PB_default, Qt::LeftButton);
    StartedProgram::settle();
    // Eight names, with other3 for code 3: the copy took the row that comes first in the table's
    // own order, not the one the index lists first.
    EXPECT_EQ(value(program, "SELECT group_concat(NAME, ',') FROM Indexed"),
              "other0,other1,other2,other3,other4,other5,other6,other7");
}

TEST_F(TablesTest, ACopyFromATableWithAMissingRowLeavesNothingBehind) {
    // The test file's hexagram tables hold six rows: code 2 is the first that is missing.
    TableInputWindow* dialog = copyDialog(program, "MyHex", "Partial", "me");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->STmessage->Text(), "Create New Hexagram Table from MyHex");
    QTest::mouseClick(dialog->PB_default, Qt::LeftButton);
    StartedProgram::settle();
    // The copy stops at the first code with no row and names it in the message.
    EXPECT_EQ(program.dialogs.messages,
              QStringList{"The table \"MyHex\" was not copied: error in copying, no record (boolean = 2)"});
    // Neither the table nor its catalogue row is left behind.
    EXPECT_EQ(value(program, "SELECT count(*) FROM sqlite_master WHERE name = 'Partial'"), "0");
    EXPECT_EQ(value(program, "SELECT count(*) FROM TheTables WHERE table_name = 'Partial'"), "0");
    // The dialog stays with what was typed, for another source or name.
    EXPECT_EQ(findWindow<TableInputWindow>(), dialog);
    EXPECT_EQ(dialog->EFinput->Text(), "Partial");
}

// A copy that runs short of memory half way (its progress shown as each row is copied) leaves
// nothing, and no transaction open: another program's write finds the file free.
TEST_F(TablesTest, ACopyThatRunsShortOfMemoryLeavesNothingAndTheFileFree) {
    bool ranShort = false;
    try {
        // Calls the copy directly with a progress callback that throws at key 4. ignoreOutcome
        // discards the result, and the bad_alloc passes out of copyTextTable to the catch.
        ignoreOutcome(copyTextTable(1, "MyTri", "Half", "me", [](int key) {  // ends in bad_alloc
            if (key == 4) throw std::bad_alloc();
        }));
    } catch (const std::bad_alloc&) {
        ranShort = true;
    }
    ASSERT_TRUE(ranShort);
    // The program's connection has no transaction left open after the exception.
    EXPECT_FALSE(M_globals::db->inTransaction());
    sqlite3* other = nullptr;
    // A second, separate SQLite connection opened for writing on the same file.
    ASSERT_EQ(sqlite3_open_v2(program.databasePath().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // Its insert succeeds only if no lock from the interrupted copy remains; on failure SQLite's
    // error text is printed.
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO HexChains (NAME, comment, chain) VALUES ('other', '', '680,500;1,8')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
    // The rows written before the throw, and any catalogue row, were undone.
    EXPECT_EQ(value(program, "SELECT count(*) FROM sqlite_master WHERE name = 'Half'"), "0");
    EXPECT_EQ(value(program, "SELECT count(*) FROM TheTables WHERE table_name = 'Half'"), "0");
}

TEST_F(TablesTest, AFullHexagramCopyPassesTheFilesValidationAndCanBeUsed) {
    TableInputWindow* dialog = copyDialog(program, "FullHex", "FullCopy", "me");
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->PB_default, Qt::LeftButton);
    StartedProgram::settle();
    EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join("|").toStdString();
    // One row for each code from 0 to 63, so 64 distinct codes with a minimum of 0 and a maximum
    // of 63.
    EXPECT_EQ(value(program, "SELECT count(DISTINCT NUMBER_BOOLEAN) || ',' || min(NUMBER_BOOLEAN) || ',' || max(NUMBER_BOOLEAN) "
                             "FROM FullCopy"),
              "64,0,63");
    {
        // A fresh connection runs the file through App::checkDatabase and checks the copy's field
        // schema with App::checkFields. The block closes the connection before the lists window is
        // used.
        SQLDatabase candidate;
        candidate.setDatabaseFile(program.databasePath());
        ASSERT_TRUE(candidate.Connect());
        EXPECT_TRUE(App::checkDatabase(candidate));
        auto columns = candidate.FieldSchema("FullCopy");
        ASSERT_TRUE(columns);
        EXPECT_TRUE(App::checkFields(*columns, 0));
    }
    EXPECT_TRUE(program.dialogs.messages.isEmpty());
    ListsWindow* lists = findWindow<ListsWindow>();
    ASSERT_NE(lists, nullptr);
    // The copy is listed in the catalogue and can then be put in use as the hexagram table.
    clickRow(lists->Lschema, rowWith(lists->Lschema, 0, "FullCopy"));
    EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
    EXPECT_EQ(M_globals::TableHex, "FullCopy");
    EXPECT_TRUE(program.dialogs.messages.isEmpty());
}

// Hexagram tables of the shapes other SQLite tools make, catalogued with their names stored as text
// or as a blob, holding values no copy may change: the copy holds each value as the source holds
// it, type and bytes, the first row of each code as before; Use puts the table in use; delete drops
// it with its catalogue row, so that a trigram table copied to its name afterwards is listed and
// used as the trigram table it is.
TEST_F(TablesTest, EachShapeOfTableIsCopiedValueForValueUsedAndDeleted) {
    // Column definitions of the hexagram table, used as text to build the WITHOUT ROWID and STRICT
    // shapes.
    QString columns = textTableColumns(0);
    struct Shape {
        const char* what;
        QString make;         // makes Shaped from FullHex
        const char* catalogued;  // the catalogue row's name, as SQL
    };
    // In the WITHOUT ROWID shape NUMBER_BOOLEAN is the primary key. In the STRICT shape every
    // varchar and integer column becomes ANY, so values of any type are kept as stored.
    const Shape shapes[] = {
        {"a plain copy, catalogued by a blob", "CREATE TABLE Shaped AS SELECT * FROM FullHex;", "CAST('Shaped' AS BLOB)"},
        {"a column named rowid, catalogued by a blob in capitals",
         "CREATE TABLE Shaped AS SELECT 1 AS rowid, * FROM FullHex;", "CAST('SHAPED' AS BLOB)"},
        {"columns named rowid, _rowid_ and oid",
         "CREATE TABLE Shaped AS SELECT 1 AS rowid, 1 AS _rowid_, 1 AS oid, * FROM FullHex;", "'Shaped'"},
        {"WITHOUT ROWID, keyed by its code",
         "CREATE TABLE Shaped " + QString(columns).replace("NUMBER_BOOLEAN Integer", "NUMBER_BOOLEAN INTEGER PRIMARY KEY") +
             " WITHOUT ROWID; INSERT INTO Shaped SELECT * FROM FullHex;",
         "CAST('Shaped' AS BLOB)"},
        {"STRICT, of any values", "CREATE TABLE Shaped " +
                                      QString(columns).replace(QRegularExpression(" (varchar|integer)"), " ANY") +
                                      " STRICT; INSERT INTO Shaped SELECT * FROM FullHex;",
         "'Shaped'"},
    };
    // Each column as its type and bytes, the codes in order.
    QStringList typed;
    // Builds, for each column, typeof:hex of its value, so a copy must keep each value's type and
    // bytes.
    for (const QString& column : textTableIntegerColumns(0) + textTableTextColumns(0))
        typed << QString("typeof(%1) || ':' || hex(%1)").arg(column);
    // %1 is left for the table name. Only codes below 8 are compared, and the added second row of
    // code 6 is excluded.
    const QString values = "SELECT group_concat(v, ' ') FROM (SELECT " + typed.join(" || ',' || ") +
                           " AS v FROM %1 WHERE NUMBER_BOOLEAN < 8 AND NAME IS NOT 'a second row of code 6' ORDER BY NUMBER_BOOLEAN)";
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        StartedProgram::settle();
        // Sets values no conversion may change: a blob name for code 0, raw bytes cast to text for
        // codes 1 and 2, NULLs, and a text and a real value in above. INSERT OR IGNORE adds a
        // second row of code 6 only where the shape's key allows it.
        ASSERT_TRUE(createDatabase(program.databasePath(),
                                   shape.make +
                                       "UPDATE Shaped SET NAME = x'FF00FE41' WHERE NUMBER_BOOLEAN = 0;"
                                       "UPDATE Shaped SET NAME = CAST(x'41FF42' AS TEXT) WHERE NUMBER_BOOLEAN = 1;"
                                       "UPDATE Shaped SET NAME = CAST(x'61EDA080' AS TEXT) WHERE NUMBER_BOOLEAN = 2;"
                                       "UPDATE Shaped SET JUDGEMENT = NULL WHERE NUMBER_BOOLEAN = 3;"
                                       "UPDATE Shaped SET above = 'abc', below = NULL WHERE NUMBER_BOOLEAN = 4;"
                                       "UPDATE Shaped SET above = 2.5 WHERE NUMBER_BOOLEAN = 5;"
                                       "INSERT OR IGNORE INTO Shaped (NUMBER_BOOLEAN, NAME) VALUES (6, 'a second row of code 6');" +
                                       QString("INSERT INTO TheTables VALUES (%1, 0, 1, 1, 'me');").arg(shape.catalogued)));
        program.dialogs.messages.clear();

        TableInputWindow* dialog = copyDialog(program, "Shaped", "Copied", "me");
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->PB_default, Qt::LeftButton);
        StartedProgram::settle();
        EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join("|").toStdString();
        // The copy matches the source value for value in the columns and rows compared.
        EXPECT_EQ(value(program, values.arg("Copied")), value(program, values.arg("Shaped")));
        // Reads the changed values back from the copy. Code 6's NAME is a single value, so only
        // one row of code 6 was copied.
        EXPECT_EQ(value(program, "SELECT group_concat(typeof(v) || ':' || hex(v), ' ') FROM ("
                                 "SELECT NAME AS v FROM Copied WHERE NUMBER_BOOLEAN < 3 UNION ALL SELECT JUDGEMENT FROM Copied "
                                 "WHERE NUMBER_BOOLEAN = 3 UNION ALL SELECT above FROM Copied WHERE NUMBER_BOOLEAN IN (4, 5) "
                                 "UNION ALL SELECT below FROM Copied WHERE NUMBER_BOOLEAN = 4 UNION ALL SELECT NAME FROM Copied "
                                 "WHERE NUMBER_BOOLEAN = 6)"),
                  "blob:FF00FE41 text:41FF42 text:61EDA080 null: text:616263 real:322E35 null: text:66756C6C36");
        // One row for each of the 64 codes; no second row of code 6 was copied.
        EXPECT_EQ(value(program, "SELECT count(*) FROM Copied"), "64");

        ListsWindow* lists = catalogueWith(program, "Shaped");
        // A catalogue row stored as a blob, or in capitals, still gives the table its hexagram
        // type.
        EXPECT_EQ(lists->Lschema->Cell(lists->Lschema->ListIndex(), 1), "0 = Hex");
        EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
        EXPECT_EQ(M_globals::TableHex, "Shaped");
        // Put in use, the table says once that its second row of code 6 is left out, where its key
        // let it have one.
        const bool secondRow = value(program, "SELECT count(*) FROM Shaped WHERE NUMBER_BOOLEAN = 6") == "2";
        EXPECT_EQ(program.dialogs.messages.size(), secondRow ? 1 : 0);
        if (secondRow) {
            EXPECT_TRUE(program.dialogs.messages.join("").contains("more than one row of the code 6"))
                << program.dialogs.messages.join("|").toStdString();
        }
        program.dialogs.messages.clear();
        // FullHex is put back in use, since a delete refuses the table in use.
        clickRow(lists->Lschema, rowWith(lists->Lschema, 0, "FullHex"));
        EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));

        program.dialogs.buttons = {DialogButton::Action};  // "Delete"
        lists = catalogueWith(program, "Shaped");
        EXPECT_TRUE(ChooseMenuItem(lists, "Tablesdelete"));
        EXPECT_EQ(value(program, "SELECT count(*) FROM sqlite_master WHERE name = 'Shaped'"), "0");
        // The catalogue row is compared as text, ignoring letter case, so rows stored as a blob or
        // in capitals count too.
        EXPECT_EQ(value(program, "SELECT count(*) FROM TheTables WHERE CAST(table_name AS TEXT) = 'Shaped' COLLATE NOCASE"), "0");

        // A trigram table copied to the name, the catalogue listed again.
        dialog = copyDialog(program, "MyTri", "Shaped", "me");
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->PB_default, Qt::LeftButton);
        StartedProgram::settle();
        lists = catalogueWith(program, "Shaped");
        // The rebuilt list shows the new Shaped as a trigram table. Using it loads MyTri's copied
        // names.
        EXPECT_EQ(lists->Lschema->Cell(lists->Lschema->ListIndex(), 1), "1 = Tri");
        EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
        EXPECT_EQ(M_globals::TableTri, "Shaped");
        EXPECT_EQ(M_globals::tridata[3]->name, "other3");
        EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join("|").toStdString();
        // The file passes SQLite's integrity check after the copy, use, delete and copy again.
        EXPECT_EQ(integrityCheck(program.databasePath()), "ok");

        // Back as it was for the next shape.
        clickRow(lists->Lschema, rowWith(lists->Lschema, 0, "MyTri"));
        EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
        // Drops both tables and their catalogue rows, whatever their case or type, straight
        // through SQL.
        for (const char* table : {"Shaped", "Copied"})
            ASSERT_TRUE(createDatabase(program.databasePath(), QString("DROP TABLE %1; DELETE FROM TheTables WHERE "
                                                                       "CAST(table_name AS TEXT) = '%1' COLLATE NOCASE;").arg(table)));
        // Closes the lists window so the next shape starts from a fresh list.
        if (ListsWindow* open = findWindow<ListsWindow>()) open->Close();
    }
}

}  // namespace
