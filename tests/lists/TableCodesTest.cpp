// Rows of a text table that another SQLite tool left: a code the book does not have, no code, a
// second row of a code. They are never listed, drawn, added to the chain, saved or shown in an
// editor as a hexagram or trigram; the table and the codes are said once, when the file is opened
// or the table put in use, and the file is used all the same.
#include "ListsSupport.h"

#include "chains/Whexchains.h"
#include "core/M_globals.h"
#include "core/trigramClass.h"
#include "display/ChainLogic.h"
#include "display/displayWindow.h"
#include "editors/WdbEditText.h"
#include "platform/Controls.h"
#include "platform/SQLDatabase.h"
#include "platform/Types.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Added to a table of hexagram texts T: hexagram 99 (book 65), a row of no code (book 66), a second
// row of code 5 (book 6) named "second five", and the row of code 43 (book 44) without its code.
QString oddHexagramRows(const QString& table) {
    return QString("INSERT INTO %1 SELECT * FROM %1 WHERE NUMBER_BOOLEAN = 63;"
                   "UPDATE %1 SET NUMBER_BOOLEAN = 99, NUMBER_BOOK = 65, NAME = 'Ninety-nine' WHERE rowid = last_insert_rowid();"
                   "INSERT INTO %1 (NUMBER_BOOLEAN, NUMBER_BOOK, NAME) VALUES (NULL, 66, 'no code');"
                   "INSERT INTO %1 SELECT * FROM %1 WHERE NUMBER_BOOLEAN = 5;"
                   "UPDATE %1 SET NAME = 'second five' WHERE rowid = last_insert_rowid();"
                   "UPDATE %1 SET NUMBER_BOOLEAN = NULL WHERE NUMBER_BOOLEAN = 43;")
        .arg(table);
}
// A ninth trigram row, of no code.
QString oddTrigramRow(const QString& table) {
    return QString("INSERT INTO %1 (NUMBER_BOOLEAN, NAME, BODY, ANIMAL) VALUES (NULL, 'ghost', 'gbody', 'ganimal');")
        .arg(table);
}

// The note of the odd rows; `complete`: the row of code 43 has its code.
QString hexagramNote(const QString& table, bool complete = false) {
    return "The table " + table + " does not hold exactly one row for each of the codes 0 to 63." + CR +
           (complete ? QString() : "It has no row for the code 43." + CR) +
           "Its rows of the value 99 are left out: they are no code of the table." + CR +
           (complete ? "Its row without a code is left out." : "Its 2 rows without a code are left out.") + CR +
           "It has more than one row of the code 5: only the first row of each is used, the others are left out.";
}
QString trigramNote(const QString& table) {
    return "The table " + table + " does not hold exactly one row for each of the codes 0 to 7." + CR +
           "Its row without a code is left out.";
}

// The default tables with the odd rows, and editable copies of them: MyHex and MyTri, named
// "mine<code>" and "other<code>", and UseHex, MyHex with the row of code 43 whole, which can be put
// in use.
QString oddDatabaseSql() {
    return validDatabaseSql() + oddHexagramRows("ENGLISH_DEFAULT") + oddTrigramRow("TRIGRAMS_DEFAULT") +
           "CREATE TABLE MyHex AS SELECT * FROM ENGLISH_DEFAULT; UPDATE MyHex SET NAME = 'mine' || NUMBER_BOOLEAN "
           "WHERE NAME NOT IN ('second five', 'no code');"
           "CREATE TABLE UseHex AS SELECT * FROM MyHex;"
           "UPDATE UseHex SET NUMBER_BOOLEAN = 43, NAME = 'mine43' WHERE NUMBER_BOOK = 44;"
           "CREATE TABLE MyTri AS SELECT * FROM TRIGRAMS_DEFAULT WHERE NUMBER_BOOLEAN IS NOT NULL;"
           "UPDATE MyTri SET NAME = 'other' || NUMBER_BOOLEAN;" +
           oddTrigramRow("MyTri") +
           "INSERT INTO TheTables VALUES ('MyHex', 0, 1, 1, 'me'), ('UseHex', 0, 1, 1, 'me'), ('MyTri', 1, 1, 1, 'me');";
}

QStringList column(const Listbox* list, int c) {
    QStringList cells;
    for (int r = 0; r < list->ListCount(); ++r) cells << list->Cell(r, c);
    return cells;
}

// The codes 0..63 but 43, written as the list writes them.
QStringList listedCodes() {
    QStringList codes;
    for (int code = 0; code < 64; ++code)
        if (code != 43) codes << QString("%1").arg(code, 2, 10, QChar('0'));
    return codes;
}

// What Tables > Use of the table says, chosen in the catalogue list.
QStringList useSays(StartedProgram& program, const QString& table) {
    ListsWindow* lists = openLists(2);
    clickRow(lists->Lschema, rowWith(lists->Lschema, 0, table));
    program.dialogs.messages.clear();
    EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
    return program.dialogs.messages;
}

void pressOn(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, control->rect().center()));
    StartedProgram::settle();
}

}  // namespace

// At start and on File > DataBase > Open... the file is used, the default tables' odd rows and the
// code they lack said in one message; every trigram, Heaven too, has its own texts.
TEST(TableCodes, TheFileIsUsedAndItsDefaultTablesOddRowsAreSaidOnceWhenItIsOpened) {
    StartedProgram program(oddDatabaseSql());
    ASSERT_TRUE(program.started);
    EXPECT_NE(findWindow<displayWindow>(), nullptr);
    const QStringList note{hexagramNote("ENGLISH_DEFAULT") + CR + CR + trigramNote("TRIGRAMS_DEFAULT")};
    EXPECT_EQ(program.dialogs.messages, note);
    for (int t = 0; t < 8; ++t) EXPECT_EQ(M_globals::tridata[static_cast<size_t>(t)]->name, QString("tri%1").arg(t));
    EXPECT_EQ(M_globals::tridata[7]->chat(), "The body7 of the animal7.");

    const QString other = program.folderPath() + "/other_DB";
    ASSERT_TRUE(QFile::copy(program.databasePath(), other));
    program.dialogs.messages.clear();
    program.dialogs.buttons = {DialogButton::Action};
    program.dialogs.files = {other};
    EXPECT_TRUE(ChooseMenuItem(frontWindow(), "DataBaseOpen"));
    StartedProgram::settle();
    EXPECT_EQ(M_globals::f_db, other);
    EXPECT_EQ(program.dialogs.messages, note);
}

// The lists show the rows the program uses only; the one added to the chain is drawn with the texts
// of the first row of its code, and the chain saved loads back.
TEST(TableCodes, OnlyTheRowsOfTheBooksCodesAreListedAddedDrawnAndSaved) {
    StartedProgram program(oddDatabaseSql());
    program.dialogs.messages.clear();
    StartedProgram::closeInputWindow();
    ListsWindow* lists = openLists(0);
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(column(lists->ListHex, 5), listedCodes());
    for (const char* name : {"Ninety-nine", "no code", "second five", "name43"})
        EXPECT_EQ(rowWith(lists->ListHex, 1, name), -1) << name;
    const int five = rowWith(lists->ListHex, 5, "05");
    ASSERT_GE(five, 0);
    EXPECT_EQ(lists->ListHex->Cell(five, 1), "name5");

    // Added with the keys, after hexagram 63 chosen by the mouse.
    for (const char* code : {"63", "05"}) {
        clickRow(lists->ListHex, rowWith(lists->ListHex, 5, code));
        QTest::keyClick(lists, Qt::Key_A, Qt::ControlModifier);
        StartedProgram::settle();
    }
    displayWindow* display = displayWindow::instance();
    ASSERT_EQ(display->theHexChain, "63,58;5,0");
    EXPECT_EQ(display->virev.back()->name, "name5");
    EXPECT_EQ(display->namestr.back()->Text, "name5");

    lists = openLists(1);
    EXPECT_EQ(column(lists->ListTri, 0), QStringList({"tri7", "tri6", "tri5", "tri4", "tri3", "tri2", "tri1", "tri0"}));

    EXPECT_TRUE(ChooseMenuItem(display, "HexChainssave"));
    StartedProgram::settle();
    Whexchains* window = findWindow<Whexchains>();
    ASSERT_NE(window, nullptr);
    QTest::keyClicks(window->ef1[0]->lineEdit(), "five");
    pressOn(window->PBsave);
    const QString stored = readValue(program.databasePath(), "SELECT chain FROM HexChains WHERE NAME = 'five'");
    EXPECT_TRUE(stored.endsWith(";63,58;5,0")) << stored.toStdString();
    EXPECT_TRUE(ChainLogic::readStoredChain(stored));
    EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" / ").toStdString();
}

// The hexagram-text editor shows and records only a row the program uses: a book whose row has no
// code has none, and the first row of a code is the one written.
TEST(TableCodes, TheEditorShowsAndRecordsOnlyTheRowsTheProgramUses) {
    StartedProgram program(oddDatabaseSql());
    program.dialogs.messages.clear();
    WdbEditText* editor = WdbEditText::instance();
    editor->wakeup("MyHex", false);
    StartedProgram::settle();
    ASSERT_EQ(editor->EFname->Text(), "mine0");
    struct Case {
        int number;
        bool isBoolean;
        const char* name;     // nullptr: no row shown
        const char* message;  // nullptr: none
    } cases[] = {
        {6, false, "mine5", nullptr},
        {5, true, "mine5", nullptr},
        {44, false, nullptr, "The table MyHex has no row for book number 44."},
        {43, true, nullptr, "The table MyHex has no row for Boolean number 43."},
        {64, false, "mine63", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.isBoolean ? "Boolean" : "book").arg(c.number).toStdString());
        program.dialogs.messages.clear();
        editor->gotorecord(c.number, c.isBoolean);
        StartedProgram::settle();
        EXPECT_EQ(program.dialogs.messages, c.message ? QStringList{c.message} : QStringList());
        EXPECT_EQ(editor->EFname->Text(), c.name ? c.name : "");
        EXPECT_EQ(editor->PBrecord->Enabled(), c.name != nullptr);
        if (!c.name) {
            EXPECT_EQ(editor->hexpic->Pixel(10, 10), RGB(255, 255, 255));  // no figure
        }
    }
    // Stepped onto book 6 and recorded: the first row of code 5 takes the name.
    editor->gotorecord(5, false);
    pressOn(editor->PBnext);
    ASSERT_EQ(editor->STBook->Text(), "book = 6,");
    editor->EFname->lineEdit()->selectAll();
    QTest::keyClicks(editor->EFname->lineEdit(), "Five anew");
    program.dialogs.messages.clear();
    pressOn(editor->PBrecord);
    EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" / ").toStdString();
    ASSERT_FALSE(program.dialogs.questions.empty());
    EXPECT_EQ(program.dialogs.questions.back().Message, "Record has been saved.");
    EXPECT_EQ(readValue(program.databasePath(), "SELECT group_concat(NAME, '|') FROM MyHex WHERE NUMBER_BOOK = 6"),
              "Five anew|second five");
}

// A table with odd rows put in use: its own rows are used, Heaven's included, and what it holds
// besides is said once.
TEST(TableCodes, ATablePutInUseIsUsedWithItsOwnRowsAndItsOddRowsSaid) {
    StartedProgram program(oddDatabaseSql());
    program.dialogs.messages.clear();
    struct Case {
        const char* table;
        QString note;
    } cases[] = {{"MyTri", trigramNote("MyTri")}, {"UseHex", hexagramNote("UseHex", true)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(useSays(program, c.table), QStringList{c.note});
    }
    EXPECT_EQ(M_globals::TableTri, "MyTri");
    EXPECT_EQ(M_globals::TableHex, "UseHex");
    for (int t = 0; t < 8; ++t) EXPECT_EQ(M_globals::tridata[static_cast<size_t>(t)]->name, QString("other%1").arg(t));
    ListsWindow* lists = openLists(0);
    EXPECT_EQ(column(lists->ListHex, 1).size(), 64);
    for (const char* name : {"mine99", "no code", "second five"}) EXPECT_EQ(rowWith(lists->ListHex, 1, name), -1) << name;
}

// What is said of a table is the table's name and values as they stand, a % in them included; a
// book number that is no whole number is said with the odd codes, once, and the table used.
TEST(TableCodes, ANoteSaysNamesAndValuesAsTheyStandAndBookNumbersThatAreNoWholeNumber) {
    StartedProgram program(oddDatabaseSql() +
                           "CREATE TABLE \"T%1\" AS SELECT * FROM UseHex;"
                           "UPDATE \"T%1\" SET NUMBER_BOOLEAN = 'x%1' WHERE NUMBER_BOOLEAN = 99;"
                           "UPDATE \"T%1\" SET NUMBER_BOOK = 24.5 WHERE NUMBER_BOOLEAN = 23;"
                           "UPDATE \"T%1\" SET NUMBER_BOOK = NULL WHERE NUMBER_BOOLEAN = 24;"
                           "CREATE TABLE \"B%2\" AS SELECT * FROM UseHex WHERE NUMBER_BOOLEAN BETWEEN 0 AND 63 AND NAME <> 'second five';"
                           "UPDATE \"B%2\" SET NUMBER_BOOK = '%1' WHERE NUMBER_BOOLEAN = 7;"
                           "INSERT INTO TheTables VALUES ('T%1', 0, 1, 1, 'me'), ('B%2', 0, 1, 1, 'me');");
    struct Case {
        const char* table;
        QString note;
    } cases[] = {
        {"T%1", "The table T%1 does not hold exactly one row for each of the codes 0 to 63." + CR +
                    "Its rows of the value 'x%1' are left out: they are no code of the table." + CR +
                    "Its row without a code is left out." + CR +
                    "It has more than one row of the code 5: only the first row of each is used, the others are left out." +
                    CR +
                    "Its rows of the codes 23 to 24 have a book number that is no whole number: it is shown as the table "
                    "holds it, and Book > Next and Previous pass a row without a number."},
        {"B%2", "The table B%2 is used as it is." + CR +
                    "Its row of the code 7 has a book number that is no whole number: it is shown as the table holds "
                    "it, and Book > Next and Previous pass a row without a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(useSays(program, c.table), QStringList{c.note});
        EXPECT_EQ(M_globals::TableHex, c.table);
    }
    // The list shows each book number as the table holds it.
    ListsWindow* lists = openLists(0);
    EXPECT_GE(rowWith(lists->ListHex, 0, "%1"), 0);
    EXPECT_EQ(lists->ListHex->ListCount(), 64);
}
