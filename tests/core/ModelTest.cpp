/*
 * Tests for four areas: the preferences reader and writer, the loading of the eight trigram
 * objects from a trigram table, the Hexagram object's row reading and figure drawing, and the
 * chain reader that gathers read problems. Each test builds a ProgramDatabase, changes its tables
 * with SQL, and calls the model's free functions. It then checks the shared M_globals state those
 * functions fill, such as the font_* strings, tridata, the Used_* geometry and TableHex.
 * ScriptedDialogs records what would have been shown, so a test can prove that a reader only hands
 * problems on and that showProblems alone shows them. Order matters in places: makeTrigramObjects
 * before loadtritable, and alterhexsettings before drawgroup.
 */
#include "core/Hexagram.h"
#include "core/M_globals.h"
#include "core/TableCodes.h"
#include "core/TrigramLookup.h"
#include "core/trigramClass.h"
#include "platform/SQLDatabase.h"
#include "platform/ShowFailure.h"
#include "platform/Types.h"
#include "support/StandIns.h"
#include "support/TestSupport.h"

#include <QScopedValueRollback>
#include <bit>
#include <climits>
#include <gtest/gtest.h>

using namespace M_globals;

// Three stored fonts take three paths through LoadPrefs: a name not installed, a name installed
// under another letter case, and an empty string. The fallback is only applied to the globals.
TEST(Preferences, FontsFallBackToTheSystemFont) {
    ProgramDatabase database;
    // Set before LoadPrefs, because the fallback copies font_system at load time.
    font_system = "DejaVu Sans Mono";
    database.exec("UPDATE ProgramPrefs SET font_above = 'No Such Font 123', font_title = 'dejavu serif', "
                  "font_short = ''");
    LoadPrefs();
    EXPECT_EQ(font_above, "DejaVu Sans Mono");  // not installed
    EXPECT_EQ(font_title, "dejavu serif");      // installed in another letter case: kept as stored
    EXPECT_EQ(font_short, "DejaVu Sans Mono");  // empty
    // Untouched by the UPDATE, so it keeps the value the ProgramDatabase row already held.
    EXPECT_EQ(font_judgement, "DejaVu Serif");
    // Read through the global db, which sees the same file the UPDATE changed, to show the stored
    // value survived the fallback.
    auto stored = db->SQLSelect("Select * from ProgramPrefs");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Field("font_above").StringValue(), "No Such Font 123");  // nothing written back
}

// An empty table and a dropped table give LoadPrefs nothing to read, and both leave the font
// globals as they were.
TEST(Preferences, NoRowOrNoTableKeepsTheFonts) {
    for (const char* change : {"DELETE FROM ProgramPrefs", "DROP TABLE ProgramPrefs"}) {
        SCOPED_TRACE(change);
        ProgramDatabase database;
        database.exec(change);
        // Sentinel values set after the change and before the load, so any assignment by LoadPrefs
        // would show.
        font_text = "Current";
        font_title = "Title";
        LoadPrefs();
        EXPECT_EQ(font_text, "Current");
        EXPECT_EQ(font_title, "Title");
    }
}

// writeFirstPrefsRow either writes every pair or none. On refusal it returns a failure whose
// message is the given prefix, a colon, and the reason, and it shows no dialog itself.
TEST(Preferences, AWriteThatCannotBeMadeSaysWhyAndChangesNothing) {
    struct Case {
        const char* change;
        std::vector<std::pair<QString, QString>> values;
        const char* says;
    };
    // What was not done, then why.
    const Case cases[] = {
        {"ALTER TABLE ProgramPrefs DROP COLUMN DisplayW", {{"DisplayW", "1,2,3,4"}},
         "The settings were not saved: The table ProgramPrefs has no column DisplayW."},
        {"ALTER TABLE ProgramPrefs DROP COLUMN font_short",  // the others are not written either
         {{"font_above", "Changed"}, {"font_short", "Changed"}},
         "The settings were not saved: The table ProgramPrefs has no column font_short."},
        {"DELETE FROM ProgramPrefs", {{"DisplayW", "1,2,3,4"}},
         "The settings were not saved: The table ProgramPrefs has no row to store the settings in."},
        {"DROP TABLE ProgramPrefs", {{"DisplayW", "1,2,3,4"}}, "The settings were not saved: no such table: ProgramPrefs"},
        {"CREATE TRIGGER kept BEFORE UPDATE ON ProgramPrefs BEGIN SELECT RAISE(ABORT, 'settings are kept'); END",
         {{"DisplayW", "1,2,3,4"}}, "The settings were not saved: settings are kept"},
        {"ALTER TABLE ProgramPrefs ADD COLUMN rowid; ALTER TABLE ProgramPrefs ADD COLUMN _rowid_; "
         "ALTER TABLE ProgramPrefs ADD COLUMN oid",
         {{"DisplayW", "1,2,3,4"}},
         "The settings were not saved: The table ProgramPrefs has columns named rowid, _rowid_ and oid: its rows can not be "
         "told apart."},
    };
    // In the second case font_above exists, yet it stays unwritten because font_short is missing:
    // the check covers every column before anything is written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ProgramDatabase database;
        database.exec(c.change);
        // The hash is taken after the case's own change, so the comparison at the end isolates the
        // refused write.
        const QByteArray before = fileHash(database.file());
        ScriptedDialogs dialogs;
        // The second argument becomes the start of the failure message, as every expected text in
        // the cases shows.
        const Outcome<void> written = writeFirstPrefsRow(c.values, "The settings were not saved");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.failure().message(), c.says);
        EXPECT_TRUE(dialogs.messages.isEmpty());  // the window that asked shows it
        EXPECT_EQ(fileHash(database.file()), before);
    }
}

// Rows come back 7 down to 0, yet each object ends with its own code. loadtritable places a row by
// its NUMBER_BOOLEAN, not by its position, and it fills the existing objects in place.
TEST(TrigramTable, FillsTheEightObjectsByTheirOwnNumber) {
    ProgramDatabase database;  // its rows are stored 7 down to 0
    // A copy of the pointer vector, so the check after loading compares object identity, not
    // contents.
    const auto objects = tridata;
    loadtritable("TRIGRAMS_DEFAULT");
    EXPECT_EQ(tridata, objects);  // the same objects, never replaced
    for (int t = 0; t < 8; ++t) {
        const trigramClass& trigram = *tridata[static_cast<size_t>(t)];
        EXPECT_EQ(trigram.number, t);
        EXPECT_EQ(trigram.name, QString("tri%1").arg(t));
        EXPECT_EQ(trigram.verb, QString("verb%1").arg(t));
    }
    // chat() builds its sentence from the body and animal fields; an object with empty fields
    // gives the bare frame on the next line.
    EXPECT_EQ(tridata[3]->chat(), "The body3 of the animal3.");
    EXPECT_EQ(trigramClass().chat(), "The  of the .");
}

// T2 keeps codes 3 to 7 renamed, then adds -1 and 9 (no trigram) and a second row for 4.
TEST(TrigramTable, BadRowsAreSkipped) {
    ProgramDatabase database;
    loadtritable("TRIGRAMS_DEFAULT");
    database.exec("CREATE TABLE T2 AS SELECT * FROM TRIGRAMS_DEFAULT WHERE NUMBER_BOOLEAN > 2;"
                  "UPDATE T2 SET NAME = 'new' || NUMBER_BOOLEAN;"
                  "INSERT INTO T2 (NUMBER_BOOLEAN, NAME) VALUES (-1, 'negative'), (9, 'nine'), (4, 'again');");
    // Rows in the table's order: 7, 6, 5, 4, 3, then -1 and 9 (no trigram) and 4 again (a second row).
    loadtritable("T2");
    // Object 0 held tri0 from the first load and is now cleared, because T2 has no row for code 0.
    EXPECT_EQ(tridata[0]->name, "");  // no row: no texts of another table's
    EXPECT_EQ(tridata[0]->number, 0);
    EXPECT_EQ(tridata[2]->name, "");
    EXPECT_EQ(tridata[3]->name, "new3");
    // The later row (4, 'again') does not overwrite it: the first row of a code wins.
    EXPECT_EQ(tridata[4]->name, "new4");
    EXPECT_EQ(tridata[7]->name, "new7");

    // A select that fails keeps every object as it was, unlike a successful select that lacks a
    // code, which clears that object.
    loadtritable("NoSuchTable");  // a failed select changes nothing
    EXPECT_EQ(tridata[3]->name, "new3");
}

// A trigram table given a ninth row by another tool: every trigram, Heaven too, gets its own row, the
// first of its code, and the file's check names the row left out.
TEST(TrigramTable, ARowOfNoTrigramOrASecondRowOfOneLeavesEveryTrigramItsOwn) {
    struct Case {
        const char* row;
        const char* said;
    } cases[] = {
        {"(NULL, 'ghost', 'gbody', 'ganimal')", "Its row without a code is left out."},
        {"(-1, 'ghost', 'gbody', 'ganimal')", "Its rows of the value -1 are left out: they are no code of the table."},
        {"(2.5, 'ghost', 'gbody', 'ganimal')", "Its rows of the value 2.5 are left out: they are no code of the table."},
        {"('seven', 'ghost', 'gbody', 'ganimal')",
         "Its rows of the value 'seven' are left out: they are no code of the table."},
        {"(3, 'copy', 'cbody', 'canimal')",
         "It has more than one row of the code 3: only the first row of each is used, the others are left out."},
    };
    // Each case adds one row to a table that already has one row per code 0 to 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ProgramDatabase database;
        database.exec(QString("INSERT INTO TRIGRAMS_DEFAULT (NUMBER_BOOLEAN, NAME, BODY, ANIMAL) VALUES %1;").arg(c.row));
        // The objects as start-up makes them, before anything was loaded.
        tridata.assign(1, nullptr);
        makeTrigramObjects();
        loadtritable("TRIGRAMS_DEFAULT");
        // Whatever the ninth row holds, all eight trigrams keep their own default rows.
        for (int t = 0; t < 8; ++t) EXPECT_EQ(tridata[static_cast<size_t>(t)]->name, QString("tri%1").arg(t)) << t;
        EXPECT_EQ(tridata[7]->chat(), "The body7 of the animal7.");
        EXPECT_EQ(trigramName(7), "tri7");
        // The note starts with a fixed line and then, after CR, the reason for the extra row,
        // which is the text each case expects.
        const QString note = TableCodes::defaultTablesNote(*db);
        EXPECT_TRUE(note.contains("The table TRIGRAMS_DEFAULT does not hold exactly one row for each of the codes 0 to 7." +
                                  CR + c.said))
            << note.toStdString();
    }
}

// A hexagram table's rows of no hexagram and second rows: never read as a hexagram, and named, with
// the codes the table lacks, in the one note of the file's check.
TEST(HexagramModel, OnlyTheFirstRowOfACode0To63IsAHexagram) {
    // The added rows cover codes out of range (99, 64), a NULL code, and two more rows for 21. The
    // UPDATE strips the code from the row that held 62, so 62 now has no row.
    ProgramDatabase database;  // codes 0, 1, 21, 42, 62, 63
    database.exec("INSERT INTO ENGLISH_DEFAULT (NUMBER_BOOLEAN, NUMBER_BOOK, NAME) VALUES (99, 65, 'Ninety-nine'), "
                  "(NULL, 66, 'no code'), (64, 67, 'sixty-four'), (21, 22, 'second 21'), (21, 22, 'third 21');"
                  "UPDATE ENGLISH_DEFAULT SET NUMBER_BOOLEAN = NULL WHERE NUMBER_BOOLEAN = 62;");
    ScriptedDialogs dialogs;
    struct Case {
        int code;
        const char* name;  // nullptr: not read
    } cases[] = {{21, "name21"}, {42, "name42"}, {99, nullptr}, {64, nullptr}, {62, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The constructor reads the row; the second argument false draws the display figure, not
        // the chain figure.
        const Hexagram hexagram(c.code, false);
        EXPECT_EQ(hexagram.isLoaded(), c.name != nullptr);
        EXPECT_EQ(hexagram.name, c.name ? c.name : "");
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Book numbers run one above the code (42 has book 43), so book 22 maps to code 21. Book 63 is
    // the former row of 62, now without a code, and book 65 belongs to code 99, which is out of
    // range.
    EXPECT_EQ(*TableCodes::codeOfBook(*db, "ENGLISH_DEFAULT", 22), std::optional<int>(21));
    EXPECT_EQ(*TableCodes::codeOfBook(*db, "ENGLISH_DEFAULT", 63), std::nullopt);  // the row of no code
    EXPECT_EQ(*TableCodes::codeOfBook(*db, "ENGLISH_DEFAULT", 65), std::nullopt);
    // Code 62 counts as missing because its row lost its code. The two rows without a code are the
    // inserted NULL row and that former 62 row. The out-of-range values appear in insertion order:
    // 99, then 64.
    EXPECT_EQ(TableCodes::defaultTablesNote(*db),
              "The table ENGLISH_DEFAULT does not hold exactly one row for each of the codes 0 to 63." + CR +
                  "It has no row for the codes 2 to 20, 22 to 41, 43 to 62." + CR +
                  "Its rows of the values 99, 64 are left out: they are no code of the table." + CR +
                  "Its 2 rows without a code are left out." + CR +
                  "It has more than one row of the code 21: only the first row of each is used, the others are left out.");
}

// T3 holds codes 0 to 7 renamed first0 to first7, then 8 and 10, then a copy of all ten with 20
// added to each code. Only the names from the first eight rows reach the objects.
TEST(TrigramTable, OnlyTheFirstEightRowsAreRead) {
    ProgramDatabase database;
    loadtritable("TRIGRAMS_DEFAULT");
    database.exec("CREATE TABLE T3 AS SELECT * FROM TRIGRAMS_DEFAULT;"
                  "UPDATE T3 SET NAME = 'first' || NUMBER_BOOLEAN;"
                  "INSERT INTO T3 (NUMBER_BOOLEAN, NAME) VALUES (8, 'eight'), (10, 'ten');"
                  "INSERT INTO T3 (NUMBER_BOOLEAN, NAME) SELECT NUMBER_BOOLEAN + 20, NAME FROM T3;");
    loadtritable("T3");
    for (int t = 0; t < 8; ++t) EXPECT_EQ(tridata[static_cast<size_t>(t)]->name, QString("first%1").arg(t));
}

// Codes outside 0 to 7, including INT_MIN and INT_MAX, give an empty name and a null object rather
// than indexing tridata.
TEST(TrigramTable, ANumberWithoutALoadedTrigramHasNoName) {
    ProgramDatabase database;
    loadtritable("TRIGRAMS_DEFAULT");
    struct Case {
        int t;
        const char* name;
    };
    const Case cases[] = {{0, "tri0"}, {7, "tri7"}, {-1, ""}, {8, ""}, {INT_MIN, ""}, {INT_MAX, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(trigramName(c.t), c.name);
        // A non-empty expected name means a loaded object is expected.
        EXPECT_EQ(loadedTrigram(c.t) != nullptr, *c.name != '\0');
    }
    // Before start-up has made the eight objects there is only the empty first slot.
    const QScopedValueRollback beforeStartUp(tridata, {nullptr});
    EXPECT_EQ(loadedTrigram(0), nullptr);
    EXPECT_EQ(trigramName(0), "");
    EXPECT_EQ(trigramName(3), "");
}

namespace {

// One horizontal stroke of a figure: from x1 to x2 at height y, with upper choosing the
// upper-trigram colour.
struct Segment { double x1, x2, y; bool upper; };

// Checks Lines[1] onward against expected in order. Every stroke must be level (Y equals Y2), and
// every stroke shares one width. The colour is read from the globals at check time, so a test that
// changes them checks the new colour.
void expectFigure(const Hexagram& hex, const std::vector<Segment>& expected, int width) {
    ASSERT_EQ(hex.Lines.size(), expected.size() + 1);  // element 0 is the empty slot
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const CurveShape& line = *hex.Lines[i + 1];
        EXPECT_EQ(line.X, expected[i].x1);
        EXPECT_EQ(line.X2, expected[i].x2);
        EXPECT_EQ(line.Y, expected[i].y);
        EXPECT_EQ(line.Y2, expected[i].y);
        EXPECT_EQ(line.BorderWidth, width);
        EXPECT_EQ(line.BorderColor, expected[i].upper ? Used_upperTricolor : Used_lowerTriColor);
    }
}

}  // namespace

// The fixture's row for 42 holds texts built from the code. above and below split 42 (binary
// 101010) into its upper three bits, 5, and its lower three bits, 2.
TEST(HexagramModel, ReadsItsRow) {
    ProgramDatabase database;
    ScriptedDialogs dialogs;
    Hexagram hex(42, false);
    EXPECT_TRUE(hex.isLoaded());
    EXPECT_EQ(hex.N_Book, 43);
    EXPECT_EQ(hex.name, "name42");
    EXPECT_EQ(hex.description.string(), "desc42");
    EXPECT_EQ(hex.judgement.string(), "judg42");
    EXPECT_EQ(hex.china_phonics, "pin42");
    EXPECT_EQ(hex.placesSTR[0].string(), "all42");
    EXPECT_EQ(hex.placesSTR[1].string(), "line42.1");
    EXPECT_EQ(hex.placesSTR[6].string(), "line42.6");
    EXPECT_EQ(hex.above, 5);
    EXPECT_EQ(hex.below, 2);
    EXPECT_EQ(hex.shortname, "s42");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Chain figure for 42: three yang strokes from 0 to 44, and three yin lines each split into 0 to
// 15 and 29 to 44. That makes 9 strokes, 4 wide, 7 apart, with the first three in the upper
// colour.
TEST(HexagramModel, ChainPageFigure) {
    ProgramDatabase database;
    font_short = "DejaVu Sans";
    Used_HexWidth = 9;  // the chain page keeps its own geometry
    Used_HexSpacing = 7;
    Hexagram hex(42, true);
    // Lines 6, 4, 2 yang; 5, 3, 1 yin; top to bottom at y 2, 9, 16, 23, 30, 37.
    expectFigure(hex, {{0, 44, 2, true}, {0, 15, 9, true}, {29, 44, 9, true}, {0, 44, 16, true},
                       {0, 15, 23, false}, {29, 44, 23, false}, {0, 44, 30, false},
                       {0, 15, 37, false}, {29, 44, 37, false}}, 4);
    // The 9 strokes and then the label, which is the last item at index 9. The label is centred at
    // x 22 (half of 44) and sits above the top stroke at y -6.
    ASSERT_EQ(hex.thepic->Count(), 10);
    auto label = std::dynamic_pointer_cast<StringShape>(hex.thepic->Item(9));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text, "s42");
    EXPECT_EQ(label->X, 22);
    EXPECT_EQ(label->Y, -6);
    EXPECT_EQ(label->TextSize, 9);
    EXPECT_TRUE(label->Bold);
    EXPECT_EQ(label->TextFont, "DejaVu Sans");
}

// The display figure of 63 is six yang strokes from 0 to 50, 8 apart and 5 wide, drawn without a
// label.
TEST(HexagramModel, DisplayFigureFollowsTheSettings) {
    ProgramDatabase database;
    Hexagram hex(63, false);
    std::vector<Segment> yang;
    for (int i = 0; i < 6; ++i) yang.push_back({0, 50, 2.0 + 8 * i, i < 3});
    expectFigure(hex, yang, 5);
    EXPECT_EQ(hex.thepic->Count(), 6);
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(hex.YinYang[static_cast<size_t>(k)]);

    // Code 0 gives six yin lines, two shapes each, for 12. With yang length 50 and a gap of 10,
    // each left half ends at 20.
    Hexagram yin(0, false);
    EXPECT_EQ(yin.thepic->Count(), 12);
    EXPECT_EQ(yin.Lines[2]->X, 30);  // right half of line 6 after the gap of 10
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(yin.YinYang[static_cast<size_t>(k)]);

    // Redrawn after the settings changed: a new figure with the new geometry only.
    const auto before = hex.thepic;
    Used_yangLength = 80;
    Used_HexWidth = 4;
    Used_HexSpacing = 6;
    Used_upperTricolor = RGB(200, 0, 0);
    // alterhexsettings takes up the changed Used_* values; drawgroup then draws with them. The
    // strokes grow to 80 long and 10 apart.
    hex.alterhexsettings();
    hex.drawgroup();
    EXPECT_NE(hex.thepic, before);
    std::vector<Segment> wider;
    for (int i = 0; i < 6; ++i) wider.push_back({0, 80, 2.0 + 10 * i, i < 3});
    expectFigure(hex, wider, 4);
}

// With true, the argument is another hexagram code and the mask is their XOR. With false, it is
// the mask itself, and YinYang[0] is left untouched.
TEST(HexagramModel, ChangingLines) {
    ProgramDatabase database;
    Hexagram hex(42, true);
    EXPECT_TRUE(hex.ninesANDsixes(21, true));  // 42 XOR 21 = 63: every line changes
    EXPECT_TRUE(hex.YinYang[0]);
    EXPECT_EQ(hex.changeMask(), 63);
    // A zero XOR returns false and clears YinYang[0], but leaves the mask from the previous call.
    EXPECT_FALSE(hex.ninesANDsixes(42, true));  // the same hexagram: places stay
    EXPECT_FALSE(hex.YinYang[0]);
    EXPECT_EQ(hex.changeMask(), 63);
    EXPECT_TRUE(hex.ninesANDsixes(5, false));  // a mask
    EXPECT_EQ(hex.changeMask(), 5);
    EXPECT_FALSE(hex.YinYang[0]);  // a mask leaves element 0 alone
    EXPECT_TRUE(hex.ninesANDsixes(0, false));
    EXPECT_EQ(hex.changeMask(), 0);
}

// The file holds a row for code 1 and, as the first block shows, none for 63.
TEST(HexagramModel, MissingRowOrConnection) {
    ProgramDatabase database({1});
    {
        ScriptedDialogs dialogs;
        Hexagram hex(63, false);
        EXPECT_FALSE(hex.isLoaded());
        EXPECT_EQ(hex.name, "");
        EXPECT_EQ(hex.N_Book, 0);
        // The figure does not depend on the row: six yang strokes are drawn even though nothing
        // was read.
        EXPECT_EQ(hex.thepic->Count(), 6);  // still drawn
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
    {
        ScriptedDialogs dialogs;
        // TableHex names the table the constructor reads from; the rollback restores it when the
        // block ends.
        const QScopedValueRollback<QString> inUse(TableHex, "Missing");
        Hexagram hex(1, false);
        EXPECT_FALSE(hex.isLoaded());
        EXPECT_TRUE(hex.readProblem().contains("Missing")) << hex.readProblem().toStdString();
        EXPECT_TRUE(dialogs.messages.isEmpty());  // the reader's caller says it
    }
    {
        ScriptedDialogs dialogs;
        db->Close();
        // The connection is closed and pointed at a path with no file, so the read finds no
        // connection and records that as its problem.
        db->setDatabaseFile(database.file() + ".gone");
        Hexagram hex(1, false);
        EXPECT_EQ(hex.readProblem(), "No database connection!");
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(hex.name, "");
        // Code 1 has one yang line and five yin lines: 1 + 5 × 2 = 11 shapes.
        EXPECT_EQ(hex.thepic->Count(), 11);  // five yin lines and one yang line
    }
}

// The chain repeats 5 and 1, yet the combined message names each missing code once.
TEST(HexagramReader, SaysWhatItCannotReadOnceForTheWholeChain) {
    const std::vector<ChainLink> chain = {{1, 4}, {5, 0}, {9, 63}, {5, 0}, {1, 0}};
    struct Case {
        const char* name;
        QString table;   // in use while reading
        bool connected;
        QString message;  // empty: every row read, nothing said
    } cases[] = {
        {"every row there", "FULL", true, ""},
        {"rows missing", "ENGLISH_DEFAULT", true,
         "Hexagram 5 is not in the table ENGLISH_DEFAULT." + CR + "Hexagram 9 is not in the table ENGLISH_DEFAULT."},
        {"no such table", "Gone", true, "no such table: Gone"},
        {"no connection", "ENGLISH_DEFAULT", false, "No database connection!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDatabase database({1});
        // FULL adds rows for 5 and 9 with 16 values each, so every code of the chain is there.
        // above and below are 0 and 5 for 5, and 1 and 1 for 9.
        database.exec("CREATE TABLE FULL AS SELECT * FROM ENGLISH_DEFAULT;"
                      "INSERT INTO FULL SELECT 5, 6, 'name5', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 5, NULL, NULL;"
                      "INSERT INTO FULL SELECT 9, 10, 'name9', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, NULL, NULL;");
        const QScopedValueRollback inUse(TableHex, c.table);
        if (!c.connected) {
            db->Close();
            db->setDatabaseFile(database.file() + ".gone");
        }
        ScriptedDialogs dialogs;
        // Returns one hexagram per link, in chain order, plus the problems found; the reader
        // itself shows nothing.
        const auto [hexagrams, problems] = readChainHexagrams(chain, true);
        EXPECT_TRUE(dialogs.messages.isEmpty());  // the window that reads says what was not read
        // Shows all the gathered problems as one dialog, joined with CR.
        showProblems(problems);
        EXPECT_EQ(dialogs.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        ASSERT_EQ(hexagrams.size(), chain.size());
        for (size_t i = 0; i < chain.size(); ++i) {
            const Hexagram& hexagram = *hexagrams[i];
            EXPECT_EQ(hexagram.N_Bool, chain[i].code);
            EXPECT_EQ(hexagram.changeMask(), chain[i].mask);
            // The figure is drawn whether or not the row was read: a label, one shape a yang line, two a yin.
            EXPECT_EQ(hexagram.thepic->Count(), 7 + 6 - std::popcount(static_cast<unsigned>(chain[i].code)));
            EXPECT_EQ(hexagram.isLoaded(), hexagram.readProblem().isEmpty());
            if (hexagram.isLoaded()) {
                EXPECT_EQ(hexagram.name, QString("name%1").arg(chain[i].code));
            } else {
                EXPECT_EQ(hexagram.name, "");
                // Each hexagram's own problem is one line of the combined message.
                EXPECT_TRUE(c.message.contains(hexagram.readProblem())) << hexagram.readProblem().toStdString();
            }
        }
    }
}

// addProblems merges problems across several reads, skipping duplicates and the empty problem that
// readHexagram(1, ...) gives for a row it did read.
TEST(HexagramReader, AnActionThatReadsSeveralTimesHandsOnEachProblemOnce) {
    ProgramDatabase database({1});
    ScriptedDialogs dialogs;
    QStringList problems;
    addProblems(problems, readChainHexagrams({{5, 0}, {1, 0}}, false).problems);
    addProblems(problems, {readHexagram(5, true)->readProblem(), readHexagram(7, false)->readProblem(),
                           readHexagram(1, false)->readProblem()});
    addProblems(problems, readChainHexagrams({{7, 0}, {5, 0}}, false).problems);
    EXPECT_TRUE(dialogs.messages.isEmpty());  // the window that asked says them
    // allRead turns any gathered problems into a failure whose message is the problems joined by
    // carriage return.
    const Outcome<void> action = allRead(problems);
    ASSERT_FALSE(action);
    const QString both = "Hexagram 5 is not in the table ENGLISH_DEFAULT." + QString(QChar(13)) +
                         "Hexagram 7 is not in the table ENGLISH_DEFAULT.";
    EXPECT_EQ(action.failure().message(), both);
    showProblems(problems);
    EXPECT_EQ(dialogs.messages, QStringList{both});
    // A read that read everything hands on nothing, and nothing is said for it.
    EXPECT_TRUE(readChainHexagrams({{1, 0}, {1, 0}}, false).problems.isEmpty());
    // No problems means success, and showProblems with an empty list adds no dialog, so the count
    // stays at the one shown above.
    EXPECT_TRUE(allRead({}));
    showProblems({});
    EXPECT_EQ(dialogs.messages.size(), 1);
}
