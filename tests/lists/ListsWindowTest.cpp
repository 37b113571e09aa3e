// The lists window in the started program: its three modes, the rows they list, the record text
// and the column list a click shows, the text a dragged row carries, and sending a hexagram to
// the display window.
#include "ListsSupport.h"

#include "app/MenuBar1.h"
#include "app/WHelp.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "platform/Controls.h"
#include "platform/SQLDatabase.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QHeaderView>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// The cell's text fits its column, at the cell's own font, within the margins the style keeps.
bool shownWhole(const Listbox* list, int row, int column) {
    // The text area of a cell is narrower than its column by the style's focus-frame margin plus
    // one pixel on each side, hence the doubling: a margin of 2 leaves the text 6 pixels less than
    // the column.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    QFont font = list->font();
    // Only the weight is copied from the item's own font, since a bold cell needs more room than
    // the list's font would measure.
    font.setBold(list->topLevelItem(row)->font(column).bold());
    // An advance equal to the room counts as whole, so a text that exactly fills its column
    // passes.
    return QFontMetrics(font).horizontalAdvance(list->Cell(row, column)) <= list->columnWidth(column) - margins;
}

TEST(ListsWindowModes, EachDataBaseCommandShowsItsListOnTopAndItsPaneBelow) {
    StartedProgram program;
    ASSERT_TRUE(program.started);
    struct Case { int mode; const char* title; const char* upper; const char* lower; };
    // Mode 0 comes again last, so the hexagram controls are checked once more after the schema
    // mode has hidden them.
    const Case cases[] = {
        {0, "Hexagrams: Table = ENGLISH_DEFAULT", "ListHex", "EFRecord"},
        {1, "Trigrams: Table = TRIGRAMS_DEFAULT", "ListTri", "EFRecord"},
        {2, "Schema", "Lschema", "Ltable"},
        {0, "Hexagrams: Table = ENGLISH_DEFAULT", "ListHex", "EFRecord"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ListsWindow* lists = openLists(c.mode);
        ASSERT_NE(lists, nullptr);
        EXPECT_EQ(lists->Title(), c.title);
        // Each of the five named controls is checked in every mode: the case's two must be both
        // shown and enabled, the other three both hidden and disabled.
        for (const char* name : {"ListHex", "ListTri", "EFRecord", "Lschema", "Ltable"}) {
            auto* control = lists->findChild<QWidget*>(name);
            const bool shown = QString(name) == c.upper || QString(name) == c.lower;
            EXPECT_EQ(!control->isHidden(), shown) << name;
            EXPECT_EQ(control->isEnabled(), shown) << name;
        }
        // The design size: the list above the bar at 230, the pane below it down to the bottom.
        EXPECT_EQ(lists->findChild<QWidget*>(c.upper)->geometry(), QRect(0, 0, lists->Width(), 225));
        EXPECT_EQ(lists->findChild<QWidget*>(c.lower)->geometry(), QRect(0, 250, lists->Width(), lists->Height() - 250));
    }
}

TEST(ListsWindowModes, TheSplitterMovesOnlyWithinItsLimitsAndTheListsFollowOnRelease) {
    StartedProgram program;
    ListsWindow* lists = openLists(0);
    // At a height of 364 the bar takes tops from 151 to 253; the settle lets the new height reach
    // the layout before the first press.
    lists->setHeight(364);
    StartedProgram::settle();
    QWidget* bar = lists->findChild<QWidget*>("WindowSplit");
    struct Case { int target; int expectedTop; };
    // A target out of range leaves the bar where it was rather than at the nearest limit: 150
    // keeps the start at 230, and 254 keeps the 253 of the case before, so these cases must run in
    // this order.
    const Case cases[] = {{150, 230}, {151, 151}, {253, 253}, {254, 253}, {200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 0));
        // The move is built by hand so that it carries the left button as held; a local y of the
        // target minus the bar's top asks for the top at the target, since the press was at the
        // bar's own y of 0.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, c.target - bar->y()), bar->mapToGlobal(QPointF(10, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        EXPECT_EQ(bar->y(), c.expectedTop);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 0));
        // The lists are checked after the release: the upper list ends 5 pixels above the bar and
        // the pane starts 20 below its top, so a top of 200 gives 195 and 220.
        EXPECT_EQ(lists->ListHex->height(), c.expectedTop - 5);
        EXPECT_EQ(lists->EFRecord->y(), c.expectedTop + 20);
    }
    // A mode switch keeps the split.
    lists = openLists(2);
    // The last case left the bar at 200, so the schema list, shown in place of the hexagram list,
    // is 195 high.
    EXPECT_EQ(lists->Lschema->height(), 195);
}

TEST(ListsWindowRows, TheHexagramListShowsBookNamePatternTrigramsAndCode) {
    StartedProgram program;
    ListsWindow* lists = openLists(0);
    Listbox* list = lists->ListHex;
    EXPECT_EQ(list->ListCount(), 64);
    struct Case { int row; QStringList cells; const char* drag; };
    const Case cases[] = {
        {0, {"01", "name0", "::: :::", "earth", "earth", "00"}, "0,0,00"},
        {1, {"02", "name1", "|:: :::", "earth", "thunder", "01"}, "0,1,01"},
        {21, {"22", "name21", "|:| :|:", "water", "fire", "21"}, "2,5,21"},
        {63, {"64", "name63", "||| |||", "heaven", "heaven", "63"}, "7,7,63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The book number is the code plus one, both written with two digits: row 21 reads 22 in
        // the first column and 21 in the last.
        for (int column = 0; column < 6; ++column) EXPECT_EQ(list->Cell(c.row, column), c.cells[column]);
        // The drag text is the numbers of the two trigrams the row names, then its code: row 1,
        // earth and thunder, drags "0,1,01".
        std::unique_ptr<QMimeData> dragged(list->dragData(c.row));
        ASSERT_TRUE(dragged);
        EXPECT_EQ(dragged->text(), c.drag);
    }
    // The code column is headed Bool, though its cells hold the two-digit code.
    EXPECT_EQ(list->Heading(5), "Bool");
}

// The lower pane shows the record of the row last clicked in the list above it: a hexagram's in
// hexagram mode, a trigram's, or nothing, in trigram mode.
TEST(ListsWindowRows, AClickShowsTheRowsRecordAndEachModeShowsOnlyItsOwnListsRecord) {
    StartedProgram program;
    ListsWindow* lists = openLists(0);
    // The click lands on the fifth column, a trigram cell, and still chooses the row and shows its
    // whole record.
    clickRow(lists->ListHex, 21, 4);
    // The record is the pin, description and judgement, a blank line, then one line per place,
    // each ended by CR, the last included.
    const QString hexagram = "pin21" + QString(CR) + "desc21" + CR + "judg21" + CR + CR + "1st place:  line21.1" + CR +
                             "2nd place:  line21.2" + CR + "3rd place:  line21.3" + CR + "4th place:  line21.4" + CR +
                             "5th place:  line21.5" + CR + "6th place:  line21.6" + CR;
    EXPECT_EQ(lists->EFRecord->Text(), hexagram);
    EXPECT_EQ(lists->ListHex->ListIndex(), 21);
    lists = openLists(1);
    // No trigram has been chosen yet, so the pane is empty in trigram mode though a hexagram
    // record was shown a moment before.
    EXPECT_EQ(lists->EFRecord->Text(), "");
    EXPECT_EQ(lists->ListTri->ListCount(), 8);
    // The row is found by its name, not its index, so the check holds whatever order the trigram
    // list takes.
    const int row = rowWith(lists->ListTri, 0, "tri4");
    ASSERT_GE(row, 0);
    EXPECT_EQ(lists->ListTri->Cell(row, 1), "::|");
    EXPECT_EQ(lists->ListTri->Cell(row, 2), "family4");
    EXPECT_EQ(lists->ListTri->Cell(row, 5), "04");
    clickRow(lists->ListTri, row, 2);
    const QString trigram = "tri4" + QString(CR) + CR + "attribute:  attr4" + CR + "family:  family4" + CR +
                            "body:  body4" + CR + "animal:  animal4" + CR + "direction:  dir4" + CR + "noun:  noun4" +
                            CR + "adjective:  adj4" + CR + "verb:  verb4" + CR;
    EXPECT_EQ(lists->EFRecord->Text(), trigram);
    // Reopening each mode brings back the record of the row last clicked in it: each mode keeps
    // its own.
    EXPECT_EQ(openLists(0)->EFRecord->Text(), hexagram);
    EXPECT_EQ(openLists(1)->EFRecord->Text(), trigram);
}

// Each column is as wide as what it holds: a long name shows whole beside two-digit columns, and
// in a list too narrow for all, the short columns still show whole while the name gives way.
TEST(ListsWindowRows, ColumnsAreSizedToWhatTheyHold) {
    // Only row 21's name is made long; the others keep their short names.
    StartedProgram program(validDatabaseSql() +
                           "UPDATE ENGLISH_DEFAULT SET NAME = 'A name long enough to need room' WHERE NUMBER_BOOLEAN = 21;");
    ListsWindow* lists = openLists(0);
    Listbox* list = lists->ListHex;
    // At 530 every column has room; 330 is too narrow for all, so the name column has to give way.
    for (const int width : {530, 330}) {
        SCOPED_TRACE(width);
        lists->setWidth(width);
        StartedProgram::settle();
        for (int row = 0; row < list->ListCount(); ++row)
            for (const int column : {0, 2, 3, 4, 5}) EXPECT_TRUE(shownWhole(list, row, column)) << row << "," << column;
        // At both widths the name column stays wider than the book-number and code columns.
        EXPECT_LT(list->columnWidth(0), list->columnWidth(1));
        EXPECT_LT(list->columnWidth(5), list->columnWidth(1));
    }
    lists->setWidth(530);
    StartedProgram::settle();
    // Back at 530, row 2's name shows whole again.
    EXPECT_TRUE(shownWhole(list, 2, 1));
}

// The catalogue's columns take their shares of the width ("60%, 10%, 10%, 20%"), but never less
// than their heading and cells need: the type reads "0 = Hex" whole on the window's first opening
// as on any later one, and in a narrow window the name column gives way.
TEST(ListsWindowRows, TheCatalogueColumnsShowTheirWholeTextsOnEveryOpening) {
    StartedProgram program;
    struct Case {
        const char* what;
        int width;  // 0: as the window opens
    } cases[] = {{"first opening", 0}, {"second opening", 0}, {"narrow", 330}, {"wide", 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListsWindow* lists = openLists(2);
        ASSERT_NE(lists, nullptr);
        // A width of 0 keeps the size the window opens with.
        if (c.width) lists->setWidth(c.width);
        StartedProgram::settle();
        Listbox* list = lists->Lschema;
        ASSERT_EQ(list->ListCount(), 2);
        int total = 0;
        for (int column = 0; column < 4; ++column) {
            // The section may not be narrower than its size hint, which covers the heading as well
            // as the cells.
            EXPECT_GE(list->header()->sectionSize(column), list->header()->sectionSizeHint(column)) << column;
            for (int row = 0; row < list->ListCount(); ++row) EXPECT_TRUE(shownWhole(list, row, column)) << row << "," << column;
            total += list->columnWidth(column);
        }
        EXPECT_LE(total, list->viewport()->width());  // nothing to scroll sideways
        // At 330 the shares can't all be met, yet the name column stays wider than the type
        // column; at the other widths it holds more than half the viewport.
        if (c.width == 330) EXPECT_GT(list->columnWidth(0), list->columnWidth(1));
        else EXPECT_GT(list->columnWidth(0), list->viewport()->width() / 2);  // the name column's share
        // The first case leaves its window open, so the second calls openLists while the window
        // already exists; each later case closes its window so the next opens it anew.
        if (QString(c.what) != "first opening") lists->Close();
        StartedProgram::settle();
    }
}

TEST(ListsWindowRows, TheCatalogueListsTextTablesAndAClickListsTheTablesColumns) {
    StartedProgram program;
    // The TheTables row gives Mine the values 1, 1, 1 and the text me, which the catalogue shows
    // as "1 = Tri", "True" and "me".
    ASSERT_TRUE(createDatabase(program.databasePath(),
                               "CREATE TABLE Mine (NUMBER_BOOLEAN integer, NAME varchar);"
                               "INSERT INTO TheTables VALUES ('Mine', 1, 1, 1, 'me');"));
    ListsWindow* lists = openLists(2);
    Listbox* list = lists->Lschema;
    ASSERT_EQ(list->ListCount(), 3);  // the other tables are of other kinds
    const int mine = rowWith(list, 0, "Mine");
    const int english = rowWith(list, 0, "ENGLISH_DEFAULT");
    ASSERT_GE(mine, 0);
    ASSERT_GE(english, 0);
    EXPECT_EQ(list->Cell(mine, 1), "1 = Tri");
    EXPECT_EQ(list->Cell(mine, 2), "True");
    EXPECT_EQ(list->Cell(mine, 3), "me");
    EXPECT_EQ(list->Cell(english, 1), "0 = Hex");
    EXPECT_EQ(list->Cell(english, 2), "False");
    // Clicking Mine's fourth column lists its two columns in the order they were created, NAME
    // second.
    clickRow(list, mine, 3);
    ASSERT_EQ(lists->Ltable->ListCount(), 2);
    EXPECT_EQ(lists->Ltable->Cell(1, 0), "NAME");
    // A reload empties the column list and the selection.
    lists = openLists(2);
    EXPECT_EQ(lists->Ltable->ListCount(), 0);
    EXPECT_EQ(lists->Lschema->ListIndex(), -1);
}

TEST(ListsWindowCommands, AddToChainAndEditLastHexSendTheSelectedHexagram) {
    StartedProgram program;
    ListsWindow* lists = openLists(0);
    // ChooseMenuItem returns false where the item can't act: Add to Chain with no row chosen, and
    // Tables > Use in hexagram mode.
    EXPECT_FALSE(ChooseMenuItem(lists, "DisplayAddtoChain"));  // nothing selected
    EXPECT_FALSE(ChooseMenuItem(lists, "TablesUse"));
    struct Case { int row; const char* item; QList<int> chain; };
    // The cases run in order on one chain, each starting from the chain the case before left.
    const Case cases[] = {
        {21, "DisplayEditLastHex", {21}},     // an empty chain takes it as its only hexagram
        {21, "DisplayAddtoChain", {21}},      // already last: nothing changes
        {0, "DisplayAddtoChain", {21, 0}},
        {63, "DisplayEditLastHex", {21, 63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        clickRow(lists->ListHex, c.row);
        EXPECT_TRUE(ChooseMenuItem(lists, c.item));
        displayWindow* display = displayWindow::instance();
        // virevcount is the chain's length, checked before its codes are read back.
        ASSERT_EQ(display->virevcount, c.chain.size());
        QList<int> shown;
        // The codes are read back from the chain's text, and that read must succeed before its
        // links are used.
        const auto links = M_globals::readChainLinks(display->theHexChain);
        ASSERT_TRUE(links);
        for (const auto& link : *links) shown << link.code;
        EXPECT_EQ(shown, c.chain);
    }
}

TEST(ListsWindowCommands, ADraggedHexagramRowDroppedOnTheDisplayWindowBecomesItsHexagram) {
    StartedProgram program;
    ListsWindow* lists = openLists(0);
    std::unique_ptr<QMimeData> dragged(lists->ListHex->dragData(21));
    ASSERT_TRUE(dragged);
    displayWindow* display = displayWindow::instance();
    StartedProgram::closeInputWindow();
    const QPoint at(display->width() / 2, display->height() / 2);
    // The enter event is sent first, as in a real drag, both at the window's centre and offering a
    // copy.
    QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(display, &enter);
    QDropEvent drop(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(display, &drop);
    // The chain was empty, so the dropped row's code 21 is its only hexagram.
    ASSERT_EQ(display->virevcount, 1);
    EXPECT_EQ(M_globals::readChainLinks(display->theHexChain).value().at(0).code, 21);
}

TEST(ListsWindowCommands, TheMenusOfferWhatTheModeAndTheSelectedRowAllow) {
    StartedProgram program;
    // Mine is a full copy of the trigram table, entered in TheTables with the same values as in
    // the catalogue test, so it lists as a trigram table.
    ASSERT_TRUE(createDatabase(program.databasePath(),
                               "CREATE TABLE Mine AS SELECT * FROM TRIGRAMS_DEFAULT;"
                               "INSERT INTO TheTables VALUES ('Mine', 1, 1, 1, 'me');"));
    // A null row means no row is clicked; otherwise it names the row whose first column reads it:
    // the book number "02" in hexagram mode, or a table name in the catalogue.
    struct Case { int mode; const char* row; QStringList enabled; QStringList disabled; };
    const Case cases[] = {
        {0, nullptr, {"FileHelp", "OptionsChainWindow"}, {"DisplayAddtoChain", "OptionsTables"}},
        {0, "02", {"DisplayAddtoChain", "DisplayEditLastHex"}, {"OptionsTables", "TablesUse"}},
        {1, nullptr, {"OptionsChainWindow"}, {"DisplayAddtoChain", "DisplayEditLastHex", "OptionsTables"}},
        {2, nullptr, {"FileHelp"}, {"OptionsTables", "TablesUse", "Tablescopy", "DisplayAddtoChain"}},
        {2, "ENGLISH_DEFAULT", {"OptionsTables", "TablesUse", "Tablescopy", "Tablesshow", "archiveexport"},
         {"Tablesdelete", "Tablesedit", "DisplayEditLastHex"}},
        {2, "Mine", {"Tablesdelete", "Tablesedit", "TablesUse"}, {"DisplayAddtoChain"}},
    };
    // Mine can be deleted and edited, ENGLISH_DEFAULT can't, though both can be put in use.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.mode).arg(c.row).toStdString());
        ListsWindow* lists = openLists(c.mode);
        // Mode 1 clicks no row, so the list picked for it is never used.
        Listbox* list = c.mode == 0 ? lists->ListHex : lists->Lschema;
        if (c.row) clickRow(list, rowWith(list, 0, c.row));
        // The enabling pass runs before the items are read, so their states reflect the mode and
        // the row just chosen.
        runEnablingPass(lists);
        for (const QString& item : c.enabled) EXPECT_TRUE(MenuBar1::instance()->Lookup(item)->Enabled()) << item.toStdString();
        for (const QString& item : c.disabled) EXPECT_FALSE(MenuBar1::instance()->Lookup(item)->Enabled()) << item.toStdString();
    }
    // After these passes the Options item reads "Display Window".
    EXPECT_EQ(OptionsChainWindow()->Text(), "Display Window");
    // The lists window still open from the last case takes File > Help, and the help window opens
    // with the lists window's own title.
    EXPECT_TRUE(ChooseMenuItem(findWindow<ListsWindow>(), "FileHelp"));
    EXPECT_EQ(WHelp::instance()->Title(), "Database Lists Window Help");
}

TEST(ListsWindowCommands, CommandWClosesTheWindowAndItsBoundsAreStored) {
    StartedProgram program;
    ListsWindow* lists = openLists(2);
    lists->setBounds(120, 140, 300, 420);
    StartedProgram::settle();
    // The bounds are read after the settle, so they are the ones the window took, not just the
    // ones asked for.
    const QString bounds = boundsString(*lists);
    QTest::keyClick(lists, Qt::Key_W, Qt::ControlModifier);
    StartedProgram::settle();
    EXPECT_EQ(findWindow<ListsWindow>(), nullptr);
    // Ctrl-W closes the window and writes the same bounds text to the ListsW column.
    EXPECT_EQ(readValue(program.databasePath(), "SELECT ListsW FROM ProgramPrefs"), bounds);
    lists = openLists(0);
    // A fresh opening, in another mode, takes the stored place.
    EXPECT_EQ(boundsString(*lists), bounds);
}

TEST(ListsWindowCommands, ABoundsWriteTheEngineRefusesShowsItsMessage) {
    StartedProgram program;
    // The trigger aborts every update of ProgramPrefs with its own text, which the message must
    // carry after the window's title.
    ASSERT_TRUE(createDatabase(program.databasePath(),
                               "CREATE TRIGGER no_bounds BEFORE UPDATE ON ProgramPrefs "
                               "BEGIN SELECT RAISE(ABORT, 'the preferences are kept'); END;"));
    const QString stored = readValue(program.databasePath(), "SELECT ListsW FROM ProgramPrefs");
    ListsWindow* lists = openLists(2);
    lists->setBounds(120, 140, 300, 420);
    QTest::keyClick(lists, Qt::Key_W, Qt::ControlModifier);
    StartedProgram::settle();
    EXPECT_EQ(findWindow<ListsWindow>(), nullptr);  // the window still closes
    EXPECT_EQ(program.dialogs.messages,
              QStringList{"The place of the window \"Schema\" was not saved: the preferences are kept"});
    // The refused write leaves the stored value as it was before the window opened.
    EXPECT_EQ(readValue(program.databasePath(), "SELECT ListsW FROM ProgramPrefs"), stored);
}

// ProgramPrefs of the shapes other SQLite tools make, two rows: File > Quit stores the places of the
// display window and the lists window in the first row and no other, found by what the engine
// says identifies it, or says, for each window, that its place was not saved and why.
TEST(ListsWindowCommands, AtQuitEachShapeOfTheSettingsTableHasItsFirstRowWritten) {
    const QString columns = "font_above, font_title, font_judgement, font_short, font_sixnines, font_text, DisplayW, ListsW, "
                            "ChainW, TextW";
    // Two rows from the one kept row: the first with all four place columns empty, the second with
    // "second" in DisplayW and ListsW, so a write to the wrong row shows in the result.
    const QString rows = "SELECT font_above, font_title, font_judgement, font_short, font_sixnines, font_text, '', '', '', '' "
                         "FROM Prefs UNION ALL SELECT font_above, font_title, font_judgement, font_short, font_sixnines, "
                         "font_text, 'second', 'second', '', '' FROM Prefs";
    struct Shape {
        const char* what;
        QString make;  // ProgramPrefs again, from the test file's row kept as Prefs
        const char* refusal = "";  // why no place is saved; empty: they are
    };
    // Each shape hides or lacks some of the names rowid, _rowid_ and oid: a rowid column of NULLs
    // or an oid of 1 in both rows can't tell the two rows apart, so another name must find the
    // first.
    const Shape shapes[] = {
        {"a column named rowid, NULL in every row",
         QString("CREATE TABLE ProgramPrefs (rowid, %1); INSERT INTO ProgramPrefs (%1) %2;").arg(columns, rows)},
        {"a column named _ROWID_", QString("CREATE TABLE ProgramPrefs (%1, _ROWID_); INSERT INTO ProgramPrefs (%1) %2;").arg(columns, rows)},
        {"a column named oid, 1 in every row",
         QString("CREATE TABLE ProgramPrefs (oid, %1); INSERT INTO ProgramPrefs (%1) %2; UPDATE ProgramPrefs SET oid = 1;").arg(columns, rows)},
        {"columns named rowid, _rowid_ and oid",
         QString("CREATE TABLE ProgramPrefs (rowid, _rowid_, oid, %1); INSERT INTO ProgramPrefs (%1) %2;").arg(columns, rows),
         "The table ProgramPrefs has columns named rowid, _rowid_ and oid: its rows can not be told apart."},
        {"WITHOUT ROWID",
         QString("CREATE TABLE ProgramPrefs (id INTEGER PRIMARY KEY, %1) WITHOUT ROWID; "
                 "INSERT INTO ProgramPrefs (id, %1) SELECT row_number() OVER (), * FROM (%2);").arg(columns, rows)},
        {"STRICT, with a column named rowid",
         QString("CREATE TABLE ProgramPrefs (rowid INTEGER, %1) STRICT; INSERT INTO ProgramPrefs (%2) %3;")
             .arg(QString(columns).replace(",", " TEXT,") + " TEXT", columns, rows)},
        {"a trigger that refuses every change",
         QString("CREATE TABLE ProgramPrefs (%1); INSERT INTO ProgramPrefs %2; CREATE TRIGGER kept BEFORE UPDATE ON "
                 "ProgramPrefs BEGIN SELECT RAISE(ABORT, 'the settings are kept'); END;").arg(columns, rows),
         "the settings are kept"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // The starting ProgramPrefs is renamed Prefs, the shape is built from its row, and Prefs
        // is dropped, so ProgramPrefs holds the same values in the new shape.
        StartedProgram program(validDatabaseSql() + "ALTER TABLE ProgramPrefs RENAME TO Prefs; " + shape.make + " DROP TABLE Prefs;");
        ASSERT_TRUE(program.started);
        displayWindow* display = displayWindow::instance();
        display->setBounds(50, 20, 400, 520);
        ListsWindow* lists = openLists(2);
        lists->setBounds(120, 140, 300, 420);
        StartedProgram::settle();
        const QString displayPlace = boundsString(*display), listsPlace = boundsString(*lists),
                      displayTitle = display->Title();
        // Quit from the lists window stores both windows' places, and the program must then have
        // shut down.
        ASSERT_TRUE(ChooseMenuItem(lists, "FileQuit"));
        StartedProgram::settle();
        ASSERT_TRUE(program.app().hasShutDown());
        // Each row gives DisplayW and ListsW joined by a bar, and the rows are joined by a space:
        // an untouched first row reads "|", the second "second|second".
        const QString stored = readValue(program.databasePath(), "SELECT group_concat(DisplayW || '|' || ListsW, ' ') FROM ProgramPrefs");
        if (*shape.refusal) {
            // Both windows say the refusal, the lists window, titled Schema, first.
            EXPECT_EQ(program.dialogs.messages,
                      QStringList({"The place of the window \"Schema\" was not saved: " + QString(shape.refusal),
                                   "The place of the window \"" + displayTitle + "\" was not saved: " + shape.refusal}));
            EXPECT_EQ(stored, "| second|second");
        } else {
            EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" | ").toStdString();
            // The first row takes both places; the second keeps its values.
            EXPECT_EQ(stored, displayPlace + "|" + listsPlace + " second|second");
        }
        // Each shape must leave the file whole by the engine's own check.
        EXPECT_EQ(integrityCheck(program.databasePath()), "ok");
    }
}

TEST(ListsWindowRows, AFailedReadOfTheTablesOrOfAFilesColumnsSaysWhatWasNotReadAndWhy) {
    StartedProgram program;
    ListsWindow* lists = openLists(2);
    ASSERT_GT(lists->Lschema->ListCount(), 0);
    const QString table = lists->Lschema->Cell(0, 0);
    // The expected message: what was not read, the file's absolute path in native separators, and
    // the advice split by CR.
    const auto locked = [&](const QString& notRead) {
        return notRead + ": the file " + QDir::toNativeSeparators(QFileInfo(program.databasePath()).absoluteFilePath()) +
               " is locked by another program." + CR + "Try again when that program has finished with it.";
    };
    // Another program holds the file locked: every read fails.
    SQLDatabase other;
    other.setDatabaseFile(program.databasePath());
    ASSERT_TRUE(other.Connect());
    // An exclusive transaction held on a second connection makes every read the program tries fail
    // until the rollback at the end.
    ASSERT_TRUE(other.SQLExecute("BEGIN EXCLUSIVE"));
    // Clicking a catalogue row asks for its columns; the read fails, the message names the table,
    // and the column list stays empty.
    clickRow(lists->Lschema, 0);
    EXPECT_EQ(program.dialogs.messages, QStringList{locked("The columns of the table " + table + " could not be read")});
    EXPECT_EQ(lists->Ltable->ListCount(), 0);
    program.dialogs.messages.clear();
    // The table in use is kept, to show that a failed Use leaves it as it was.
    const QString inUse = M_globals::TableHex;
    // Use tries the table of row 0, still chosen from the click.
    ChooseMenuItem(lists, "TablesUse");
    EXPECT_EQ(program.dialogs.messages, QStringList{locked("The table " + table + " was not put in use")});
    EXPECT_EQ(M_globals::TableHex, inUse);
    program.dialogs.messages.clear();
    // Reopening the catalogue rereads the list of tables; that read fails and leaves the list
    // empty.
    lists = openLists(2);
    EXPECT_EQ(program.dialogs.messages, QStringList{locked("The list of tables could not be read")});
    EXPECT_EQ(lists->Lschema->ListCount(), 0);
    // The rollback frees the file for the rest of the program.
    ASSERT_TRUE(other.Rollback());
}

}  // namespace

// Each list follows its highlight as the keys move it: the pane below, the catalogue's column list
// and Tables > Use show and act on the highlighted row, as a click on that row would, and a click
// on the row the keys chose keeps it chosen.
TEST(ListsWindowRows, TheKeysChooseTheRowThePanesAndUseFollow) {
    StartedProgram program;
    ASSERT_TRUE(createDatabase(program.databasePath(),
                               // Complete trigram tables, each with columns of its own.
                               "CREATE TABLE Mine1 AS SELECT *, 1 AS EXTRA1 FROM TRIGRAMS_DEFAULT;"
                               "CREATE TABLE Mine2 AS SELECT *, 2 AS EXTRA2 FROM TRIGRAMS_DEFAULT;"
                               "CREATE TABLE Mine3 AS SELECT *, 3 AS EXTRA3 FROM TRIGRAMS_DEFAULT;"
                               "INSERT INTO TheTables VALUES ('Mine1', 1, 1, 1, 'me');"
                               "INSERT INTO TheTables VALUES ('Mine2', 1, 1, 1, 'me');"
                               "INSERT INTO TheTables VALUES ('Mine3', 1, 1, 1, 'me');"));
    // What a list's row shows below it: the record pane, or the catalogue's column list.
    auto shownBelow = [](ListsWindow* lists, int mode) {
        // The hexagram and trigram modes read the record pane; the catalogue reads Ltable's column
        // names joined by commas, which differ between the Mine tables by their EXTRA column.
        if (mode < 2) return lists->EFRecord->Text();
        QStringList columns;
        for (int r = 0; r < lists->Ltable->ListCount(); ++r) columns << lists->Ltable->Cell(r, 0);
        return columns.join(',');
    };
    struct Key {
        const char* name;
        std::function<void(Listbox*)> press;
        std::function<int(Listbox*)> row;  // the row highlighted after the press
    } keys[] = {
        {"Down", [](Listbox* l) { QTest::keyClick(l, Qt::Key_Down); }, [](Listbox*) { return 2; }},
        {"Up", [](Listbox* l) { QTest::keyClick(l, Qt::Key_Up); }, [](Listbox*) { return 0; }},
        {"PageDown", [](Listbox* l) { QTest::keyClick(l, Qt::Key_PageDown); }, [](Listbox*) { return -1; }},
        {"End", [](Listbox* l) { QTest::keyClick(l, Qt::Key_End); }, [](Listbox* l) { return l->LastIndex(); }},
        {"Home", [](Listbox* l) { QTest::keyClick(l, Qt::Key_Home); }, [](Listbox*) { return 0; }},
        {"typing", [](Listbox* l) { QTest::keyClicks(l, l->Cell(3, 0)); }, [](Listbox*) { return 3; }},
    };
    // Every key is tried in each mode, each time on a freshly opened list with row 1 clicked
    // first.
    for (const int mode : {0, 1, 2}) {
        for (const Key& key : keys) {
            SCOPED_TRACE(QString("mode %1, %2").arg(mode).arg(key.name).toStdString());
            ListsWindow* lists = openLists(mode);
            Listbox* list = mode == 0 ? lists->ListHex : mode == 1 ? lists->ListTri : lists->Lschema;
            ASSERT_GE(list->ListCount(), 4);
            // Row 1 gives a known starting row and a shown text that the key must change.
            clickRow(list, 1);
            const QString clicked = shownBelow(lists, mode);
            ASSERT_FALSE(clicked.isEmpty());
            key.press(list);
            StartedProgram::settle();
            const int row = list->ListIndex();
            // PageDown's row is given as -1 and so is not checked exactly, only that the highlight
            // moved to a row.
            if (key.row(list) >= 0) {
                EXPECT_EQ(row, key.row(list));
            }
            ASSERT_GE(row, 0);
            // Any row but 1 will do, as long as the shown text differs from the clicked one.
            ASSERT_NE(row, 1);
            const QString shown = shownBelow(lists, mode);
            EXPECT_NE(shown, clicked);
            if (mode == 2) {
                // Use puts the highlighted table in use, and no other: the tables in use before
                // are neither it nor the one clicked.
                const QString name = list->Cell(row, 0);
                // A hexagram table's type cell reads "0 = Hex", so a leading 0 tells the kind.
                const bool hexagrams = list->Cell(row, 1).startsWith('0');
                // With Mine1 highlighted, the trigram table in use is set to Mine2, otherwise to
                // Mine1, so the table in use before is never the highlighted one.
                M_globals::TableTri = name == "Mine1" ? "Mine2" : "Mine1";
                const QString hexBefore = M_globals::TableHex, triBefore = M_globals::TableTri;
                EXPECT_TRUE(ChooseMenuItem(lists, "TablesUse"));
                // Use changes the table of the highlighted row's kind; the table of the other kind
                // keeps its value.
                EXPECT_EQ(M_globals::TableHex, hexagrams ? name : hexBefore);
                EXPECT_EQ(M_globals::TableTri, hexagrams ? triBefore : name);
                // The catalogue skips the click checks below, its Use having been tried.
                continue;
            }
            // A click on the row the keys chose keeps it chosen and shows the same.
            clickRow(list, row);
            // A click on the highlighted row must not take the choice off it.
            EXPECT_EQ(list->ListIndex(), row);
            EXPECT_EQ(shownBelow(lists, mode), shown);
            // What a click on that row shows, after a click elsewhere.
            clickRow(list, 1);
            clickRow(list, row);
            EXPECT_EQ(shownBelow(lists, mode), shown);
        }
    }
}
