// Checks the content of the shipped database file "i_virev_DB.shipped", which the build places in the
// test's working directory (the bin folder beside the program). The file is read through the
// SQLite C API, read-only, and at the end through the program's own validation and loaders.
#include "app/App.h"
#include "core/Hexagram.h"
#include "core/M_globals.h"
#include "core/trigramClass.h"
#include "platform/SQLDatabase.h"
#include "support/StandIns.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The name is relative, so sqlite3_open_v2 and QFile both resolve it against the process's current
// directory. Every test here, whether it uses the direct SQLite API or goes through the program,
// opens the same file by this name.
const char* kDatabaseFile = "i_virev_DB.shipped";

// One value of a result row: its SQLite type and its text.
struct Value {
    // Stays SQLITE_NULL, with empty text and zero integer, for a NULL cell, so hasText reports
    // false for it and integer checks see 0.
    int type = SQLITE_NULL;
    std::string text;
    // For a value stored as text or real, this is SQLite's own integer conversion, so the tests
    // check `type` as well whenever the storage class matters.
    long long integer = 0;
};
using Row = std::map<std::string, Value>;

// Owns one read-only connection for a fixture's lifetime. Copying is deleted because each copy's
// destructor would close the same handle.
class Database {
public:
    Database() {
        // Without SQLITE_OPEN_CREATE a missing file makes the open fail, rather than making a new
        // empty database that the tests would then inspect.
        if (sqlite3_open_v2(kDatabaseFile, &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // sqlite3_open_v2 usually returns a handle even on failure, carrying the error text; a
            // null handle only comes from an allocation failure.
            error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            // Reset to null so isOpen reports the failure and the destructor's close becomes a
            // no-op.
            db_ = nullptr;
        }
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::string& error() const { return error_; }

    // All rows of a statement, each as column name -> value; fails the test on an SQL error.
    std::vector<Row> select(const std::string& sql) {
        // A failed prepare or step is recorded with ADD_FAILURE, which does not stop the test, and
        // the rows read so far are returned. Callers that need rows guard them with their own
        // ASSERTs. Columns with the same name overwrite each other in the map, the later one
        // winning.
        std::vector<Row> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                Value v;
                v.type = sqlite3_column_type(stmt, i);
                if (v.type != SQLITE_NULL) {
                    // The text is copied into the std::string at once, because a later conversion
                    // call on the same column may invalidate the pointer SQLite returned.
                    v.text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    v.integer = sqlite3_column_int64(stmt, i);
                }
                row[sqlite3_column_name(stmt, i)] = v;
            }
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        // Finalized on every path after a successful prepare, including a step error.
        sqlite3_finalize(stmt);
        return rows;
    }

    // Only objects of type 'table' are listed, sorted by name, so views and indexes never reach
    // the per-table checks.
    std::vector<std::string> tableNames() {
        std::vector<std::string> names;
        for (const Row& r : select("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            names.push_back(r.at("name").text);
        return names;
    }

    std::string createStatement(const std::string& table) {
        // sqlite_master keeps the CREATE text as it was written, so comparisons against it are
        // sensitive to spacing and case. A missing table gives an empty string, which then shows
        // up as a readable mismatch.
        auto rows = select("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'");
        return rows.empty() ? std::string() : rows.front().at("sql").text;
    }

private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

// True when the text holds a character other than white space.
bool hasText(const Value& v) {
    // A number or a NULL counts as no text, even where it would print as something.
    if (v.type != SQLITE_TEXT) return false;
    // Unicode white space is trimmed, so "  " or a lone newline counts as empty.
    return QString::fromStdString(v.text).trimmed().size() > 0;
}

// Number of characters (code points) of a UTF-8 text.
qsizetype characters(const std::string& utf8) {
    // Counts code points, not UTF-8 bytes or UTF-16 units: "é" is two bytes but 1, and a character
    // outside the BMP is two QString units but 1.
    return QString::fromStdString(utf8).toUcs4().size();
}

// The trigram numbers: 4 x top line + 2 x middle line + bottom line, 1 = yang.
const std::map<std::string, int> kTrigramNumber = {
    {"earth", 0}, {"thunder", 1}, {"water", 2}, {"lake", 3},
    {"mountain", 4}, {"fire", 5}, {"wind", 6}, {"heaven", 7}};

// The received order of the book: book number, upper trigram, lower trigram.
struct BookEntry {
    int book;
    const char* upper;
    const char* lower;
};
// Entry i must hold book i + 1; the self-check test enforces this. Trigram names must be keys of
// kTrigramNumber, or bookByCode throws.
const BookEntry kReceivedOrder[64] = {
    {1, "heaven", "heaven"},    {2, "earth", "earth"},       {3, "water", "thunder"},
    {4, "mountain", "water"},   {5, "water", "heaven"},      {6, "heaven", "water"},
    {7, "earth", "water"},      {8, "water", "earth"},       {9, "wind", "heaven"},
    {10, "heaven", "lake"},     {11, "earth", "heaven"},     {12, "heaven", "earth"},
    {13, "heaven", "fire"},     {14, "fire", "heaven"},      {15, "earth", "mountain"},
    {16, "thunder", "earth"},   {17, "lake", "thunder"},     {18, "mountain", "wind"},
    {19, "earth", "lake"},      {20, "wind", "earth"},       {21, "fire", "thunder"},
    {22, "mountain", "fire"},   {23, "mountain", "earth"},   {24, "earth", "thunder"},
    {25, "heaven", "thunder"},  {26, "mountain", "heaven"},  {27, "mountain", "thunder"},
    {28, "lake", "wind"},       {29, "water", "water"},      {30, "fire", "fire"},
    {31, "lake", "mountain"},   {32, "thunder", "wind"},     {33, "heaven", "mountain"},
    {34, "thunder", "heaven"},  {35, "fire", "earth"},       {36, "earth", "fire"},
    {37, "wind", "fire"},       {38, "fire", "lake"},        {39, "water", "mountain"},
    {40, "thunder", "water"},   {41, "mountain", "lake"},    {42, "wind", "thunder"},
    {43, "lake", "heaven"},     {44, "heaven", "wind"},      {45, "lake", "earth"},
    {46, "earth", "wind"},      {47, "lake", "water"},       {48, "water", "wind"},
    {49, "lake", "fire"},       {50, "fire", "wind"},        {51, "thunder", "thunder"},
    {52, "mountain", "mountain"}, {53, "wind", "mountain"},  {54, "thunder", "lake"},
    {55, "thunder", "fire"},    {56, "fire", "mountain"},    {57, "wind", "wind"},
    {58, "lake", "lake"},       {59, "wind", "water"},       {60, "water", "lake"},
    {61, "wind", "lake"},       {62, "thunder", "mountain"}, {63, "water", "fire"},
    {64, "fire", "water"}};

// Book number by hexagram code, built from the table above.
std::map<int, int> bookByCode() {
    std::map<int, int> result;
    for (const BookEntry& e : kReceivedOrder)
        result[8 * kTrigramNumber.at(e.upper) + kTrigramNumber.at(e.lower)] = e.book;
    return result;
}

// Checked only for presence; the file may hold further tables.
const std::vector<std::string> kRequiredTables = {
    "ProgramPrefs", "TheTables", "Commentary", "Dictionary_Default",
    "ENGLISH_DEFAULT", "HexChains", "TRIGRAMS_DEFAULT"};

// Each must be non-blank text in every ENGLISH_DEFAULT row. A column the row lacks makes Row::at
// throw, and the test then fails.
const std::vector<std::string> kHexTextColumns = {
    "NAME", "DESCRIPTION", "JUDGEMENT", "first", "second", "third", "fourth", "fifth", "sixth",
    "China_phonics", "all_nines", "ShortName"};

const std::vector<std::string> kTriTextColumns = {
    "NAME", "ATTRIBUTE", "ANIMAL", "BODY", "FAMILY", "DIRECTION", "noun", "adjective", "verb"};

class DatabaseContent : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test ever runs on a null handle. Each test
    // gets its own freshly opened Database.
    void SetUp() override { ASSERT_TRUE(db.isOpen()) << kDatabaseFile << ": " << db.error(); }
    Database db;
};

}  // namespace

TEST(DatabaseContentSelfCheck, ReceivedOrderTableIsAPermutation) {
    // The independent table must itself name every hexagram once and every book number once.
    const auto books = bookByCode();
    // 64 distinct keys prove no two entries share an upper and lower pair.
    ASSERT_EQ(books.size(), 64u);
    std::set<int> seen;
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(kReceivedOrder[i].book, i + 1);
        seen.insert(kReceivedOrder[i].book);
    }
    EXPECT_EQ(seen.size(), 64u);
    // Spot checks: the pure hexagrams and the last two.
    EXPECT_EQ(books.at(63), 1);
    EXPECT_EQ(books.at(0), 2);
    EXPECT_EQ(books.at(7), 11);
    EXPECT_EQ(books.at(56), 12);
    EXPECT_EQ(books.at(21), 63);
    EXPECT_EQ(books.at(42), 64);
}

TEST_F(DatabaseContent, RequiredTablesArePresent) {
    const auto names = db.tableNames();
    for (const std::string& table : kRequiredTables)
        EXPECT_NE(std::find(names.begin(), names.end(), table), names.end()) << table;
}

TEST_F(DatabaseContent, HasNoInternalSqliteTables) {
    for (const std::string& name : db.tableNames())
        EXPECT_NE(name.rfind("sqlite_", 0), 0u) << name;
}

TEST_F(DatabaseContent, EveryTableHasItsCatalogueRow) {
    for (const std::string& name : db.tableNames()) {
        auto rows = db.select("Select * from TheTables where table_name = '" + name + "'");
        // The ASSERT ends the whole test at the first table without exactly one catalogue row, so
        // later tables go unchecked in that run.
        ASSERT_EQ(rows.size(), 1u) << name;
        const Row& r = rows.front();
        // Read before its type is checked; if the cell is not an integer, this is SQLite's
        // conversion of it.
        const long long type = r.at("table_type").integer;
        EXPECT_EQ(r.at("table_type").type, SQLITE_INTEGER) << name;
        if (name == "ENGLISH_DEFAULT")
            EXPECT_EQ(type, 0) << name;
        else if (name == "TRIGRAMS_DEFAULT")
            EXPECT_EQ(type, 1) << name;
        else
            EXPECT_TRUE(type != 0 && type != 1) << name << " has table_type " << type;
        // Fixed tables: not editable, full.
        EXPECT_EQ(r.at("isEdible").type, SQLITE_INTEGER) << name;
        EXPECT_EQ(r.at("isEdible").integer, 0) << name;
        EXPECT_EQ(r.at("isFull").type, SQLITE_INTEGER) << name;
        EXPECT_EQ(r.at("isFull").integer, 1) << name;
        EXPECT_TRUE(hasText(r.at("creator"))) << name;
        // At most 18 code points, counted by characters().
        EXPECT_LE(characters(r.at("creator").text), 18) << name;
    }
    // No catalogue row for a table the file does not have, and none twice.
    const auto names = db.tableNames();
    // Duplicates show up as a failed set insert. Every catalogued name must also be a real table,
    // covering the direction the loop above cannot see.
    std::set<std::string> catalogued;
    for (const Row& r : db.select("SELECT table_name FROM TheTables")) {
        EXPECT_TRUE(catalogued.insert(r.at("table_name").text).second) << r.at("table_name").text;
        EXPECT_NE(std::find(names.begin(), names.end(), r.at("table_name").text), names.end())
            << r.at("table_name").text;
    }
}

TEST_F(DatabaseContent, TextTablesHaveTheColumnListsOfNewTables) {
    // Exact text match, including the double space before DIRECTION in the trigram table; any
    // re-spacing or change of case of the stored CREATE text fails.
    EXPECT_EQ(db.createStatement("ENGLISH_DEFAULT"),
              "CREATE TABLE ENGLISH_DEFAULT (NUMBER_BOOLEAN Integer, NUMBER_BOOK integer, NAME varchar, "
              "DESCRIPTION varchar, JUDGEMENT varchar, first varchar, second varchar, third varchar, "
              "fourth varchar, fifth varchar, sixth varchar, China_phonics varchar, above integer, "
              "below integer, all_nines varchar, ShortName varchar)");
    EXPECT_EQ(db.createStatement("TRIGRAMS_DEFAULT"),
              "CREATE TABLE TRIGRAMS_DEFAULT (NUMBER_BOOLEAN integer, NAME varchar, ATTRIBUTE varchar, "
              "ANIMAL varchar, BODY varchar, FAMILY varchar,  DIRECTION varchar, noun varchar, "
              "adjective varchar, verb varchar)");
}

TEST_F(DatabaseContent, ProgramPrefsHasOneRowWithInstalledFonts) {
    auto rows = db.select("Select * from ProgramPrefs");
    // Exactly one row; at() below would throw on a missing column, so count() is asserted first to
    // name the column in the failure.
    ASSERT_EQ(rows.size(), 1u);
    const Row& r = rows.front();

    // The test's main has made the application object, so the installed fonts can be listed.
    const QStringList families = QFontDatabase::families();
    for (const char* column : {"font_above", "font_title", "font_judgement", "font_short",
                               "font_sixnines", "font_text"}) {
        ASSERT_TRUE(r.count(column)) << column;
        ASSERT_TRUE(hasText(r.at(column))) << column;
        const QString family = QString::fromStdString(r.at(column).text);
        // Case-sensitive prefix test, while the installed-family lookup below ignores case.
        EXPECT_TRUE(family.startsWith("DejaVu")) << column << " = " << r.at(column).text;
        EXPECT_TRUE(families.contains(family, Qt::CaseInsensitive))
            << column << " = " << r.at(column).text << " is not an installed font family";
    }
    // These must be stored as text of length zero, not as NULL or as a number.
    for (const char* column : {"DisplayW", "ListsW", "ChainW", "TextW"}) {
        ASSERT_TRUE(r.count(column)) << column;
        EXPECT_EQ(r.at(column).type, SQLITE_TEXT) << column;
        EXPECT_EQ(r.at(column).text, "") << column;
    }
}

TEST_F(DatabaseContent, TrigramTableHoldsTheEightTrigrams) {
    // Ordering makes rows[n] trigram n, provided the numbers are exactly 0 to 7, which the loop
    // checks.
    auto rows = db.select("Select * from TRIGRAMS_DEFAULT ORDER BY NUMBER_BOOLEAN");
    ASSERT_EQ(rows.size(), 8u);
    // The later-heaven directions and the images, by trigram number.
    const char* images[8] = {"earth", "thunder", "water", "lake", "mountain", "fire", "wind", "heaven"};
    const char* directions[8] = {"southwest", "east", "north", "west",
                                 "northeast", "south", "southeast", "northwest"};
    std::set<std::string> names;
    for (int n = 0; n < 8; ++n) {
        const Row& r = rows[n];
        EXPECT_EQ(r.at("NUMBER_BOOLEAN").type, SQLITE_INTEGER);
        EXPECT_EQ(r.at("NUMBER_BOOLEAN").integer, n);
        for (const std::string& column : kTriTextColumns)
            EXPECT_TRUE(hasText(r.at(column))) << "trigram " << n << " " << column;
        // The images follow kTrigramNumber's numbering, so noun must agree with the independent
        // table, for example row 3 "lake".
        EXPECT_EQ(r.at("noun").text, images[n]) << "trigram " << n;
        EXPECT_EQ(r.at("DIRECTION").text, directions[n]) << "trigram " << n;
        EXPECT_TRUE(names.insert(r.at("NAME").text).second) << r.at("NAME").text;
        // The input window shows "The " + BODY + " of the " + ANIMAL + ".": plain lower-case words.
        for (const char* column : {"BODY", "ANIMAL"}) {
            const QString word = QString::fromStdString(r.at(column).text);
            // Equal to its own trimmed lower-case form, so "Cow" or " cow" fails.
            EXPECT_EQ(word, word.trimmed().toLower()) << "trigram " << n << " " << column;
            EXPECT_FALSE(word.endsWith('.')) << "trigram " << n << " " << column;
        }
    }
}

TEST_F(DatabaseContent, HexagramTableHoldsEachCodeOnce) {
    // With 64 sorted rows, rows[code] holding code for 0 to 63 means each code occurs exactly
    // once.
    auto rows = db.select("SELECT NUMBER_BOOLEAN, NUMBER_BOOK FROM ENGLISH_DEFAULT ORDER BY NUMBER_BOOLEAN");
    ASSERT_EQ(rows.size(), 64u);
    for (int code = 0; code < 64; ++code) {
        EXPECT_EQ(rows[code].at("NUMBER_BOOLEAN").type, SQLITE_INTEGER);
        EXPECT_EQ(rows[code].at("NUMBER_BOOLEAN").integer, code);
    }
    std::set<long long> books;
    for (const Row& r : rows) books.insert(r.at("NUMBER_BOOK").integer);
    // 64 distinct integers whose minimum is 1 and maximum is 64 must be exactly 1 to 64.
    EXPECT_EQ(books.size(), 64u);
    EXPECT_EQ(*books.begin(), 1);
    EXPECT_EQ(*books.rbegin(), 64);
}

// The checks below go row by row, so they hold for whatever rows the file has.
TEST_F(DatabaseContent, HexagramRowsFollowTheirCodeAndTheBook) {
    const auto books = bookByCode();
    auto rows = db.select("Select * from ENGLISH_DEFAULT");
    ASSERT_FALSE(rows.empty());
    for (const Row& r : rows) {
        const long long code = r.at("NUMBER_BOOLEAN").integer;
        SCOPED_TRACE("NUMBER_BOOLEAN " + std::to_string(code));
        // The range ASSERTs stop the row before books.at could throw on a bad code.
        ASSERT_GE(code, 0);
        ASSERT_LE(code, 63);
        for (const char* column : {"NUMBER_BOOK", "above", "below"})
            EXPECT_EQ(r.at(column).type, SQLITE_INTEGER) << column;
        // Upper trigram is code / 8 and lower is code % 8. For example, code 17 gives above 2 and
        // below 1, and the independent table gives book 3.
        EXPECT_EQ(r.at("above").integer, code / 8);
        EXPECT_EQ(r.at("below").integer, code % 8);
        EXPECT_EQ(r.at("NUMBER_BOOK").integer, books.at(static_cast<int>(code)));
    }
}

TEST_F(DatabaseContent, HexagramTextsAreFilledAndFitTheirPlaces) {
    auto rows = db.select("Select * from ENGLISH_DEFAULT");
    ASSERT_FALSE(rows.empty());
    std::set<std::string> names, shortNames;
    for (const Row& r : rows) {
        SCOPED_TRACE("NUMBER_BOOLEAN " + std::to_string(r.at("NUMBER_BOOLEAN").integer));
        for (const std::string& column : kHexTextColumns)
            EXPECT_TRUE(hasText(r.at(column))) << column;
        // Limits are in code points: NAME at most 28, ShortName at most 12.
        EXPECT_LE(characters(r.at("NAME").text), 28);
        EXPECT_LE(characters(r.at("ShortName").text), 12);
        EXPECT_TRUE(names.insert(r.at("NAME").text).second) << "NAME twice: " << r.at("NAME").text;
        EXPECT_TRUE(shortNames.insert(r.at("ShortName").text).second)
            << "ShortName twice: " << r.at("ShortName").text;
        // The program heads the line texts itself.
        for (const char* column : {"first", "second", "third", "fourth", "fifth", "sixth"}) {
            // Trimmed and case-insensitive, so "  nine in the fifth" fails as well.
            const QString text = QString::fromStdString(r.at(column).text).trimmed();
            EXPECT_FALSE(text.startsWith("Nine in", Qt::CaseInsensitive)) << column;
            EXPECT_FALSE(text.startsWith("Six in", Qt::CaseInsensitive)) << column;
        }
    }
    // No two rows share a longer text.
    std::set<std::string> texts;
    // One set covers all nine columns of all rows, so the same text in two columns of a single row
    // also fails.
    for (const Row& r : rows)
        for (const char* column : {"DESCRIPTION", "JUDGEMENT", "first", "second", "third", "fourth",
                                   "fifth", "sixth", "all_nines"})
            EXPECT_TRUE(texts.insert(r.at(column).text).second) << "repeated text: " << r.at(column).text;
}

// all_nines turns every line over: it names the opposite hexagram by its name and its book.
// Short names are bare nouns, like the figures' captions on the chain page.
TEST_F(DatabaseContent, AllNinesNamesTheOppositeHexagramAndShortNamesHaveNoArticle) {
    auto rows = db.select("Select * from ENGLISH_DEFAULT");
    // Exactly 64 rows, so each code ^ 63 should find its row. A duplicated code would shrink
    // byCode and make at() throw.
    ASSERT_EQ(rows.size(), 64u);
    std::map<long long, const Row*> byCode;
    // The pointers stay valid because rows is not changed after this point.
    for (const Row& r : rows) byCode[r.at("NUMBER_BOOLEAN").integer] = &r;
    for (const Row& r : rows) {
        const long long code = r.at("NUMBER_BOOLEAN").integer;
        SCOPED_TRACE("NUMBER_BOOLEAN " + std::to_string(code));
        // XOR with 63 flips all six lines: code 17 (010001) pairs with 46 (101110).
        const Row& opposite = *byCode.at(code ^ 63);
        // "The Abysmal, Water" and "Influence (Wooing)" are named without their second part.
        std::string name = opposite.at("NAME").text;
        // Cuts at whichever of ", " or " (" comes first; a missing one yields npos and loses the
        // min. If neither is present, npos keeps the whole name, so "The Abysmal, Water" becomes
        // "The Abysmal".
        name = name.substr(0, std::min(name.find(", "), name.find(" (")));
        const std::string reference = name + " (" + std::to_string(opposite.at("NUMBER_BOOK").integer) + ")";
        // The reference may appear anywhere in the text, for example "The Abysmal (29)" with the
        // opposite row's book number.
        EXPECT_NE(r.at("all_nines").text.find(reference), std::string::npos) << r.at("all_nines").text;
        // Case-sensitive, so only the exact prefix "The " is rejected.
        EXPECT_FALSE(QString::fromStdString(r.at("ShortName").text).startsWith("The ")) << r.at("ShortName").text;
    }
}

TEST_F(DatabaseContent, HexChainsIsAPlainTableOfWellFormedChains) {
    // A plain rowid table: no column is a primary key.
    auto columns = db.select("PRAGMA table_info(HexChains)");
    std::set<std::string> columnNames;
    for (const Row& c : columns) {
        columnNames.insert(c.at("name").text);
        EXPECT_EQ(c.at("pk").integer, 0) << c.at("name").text;
    }
    // Exact, case-sensitive set of the three column names.
    EXPECT_EQ(columnNames, (std::set<std::string>{"NAME", "comment", "chain"}));

    auto rows = db.select("SELECT rowid, * FROM HexChains");
    ASSERT_FALSE(rows.empty());
    std::set<std::string> names;
    for (const Row& r : rows) {
        SCOPED_TRACE("HexChains row " + r.at("NAME").text);
        EXPECT_TRUE(hasText(r.at("NAME")));
        EXPECT_TRUE(hasText(r.at("comment")));
        EXPECT_TRUE(names.insert(r.at("NAME").text).second);
        ASSERT_EQ(r.at("chain").type, SQLITE_TEXT);

        // Format: "W,H;code,mask;code,mask;...". For example, "300,200;0,1;1,0" has codes 0 and 1
        // and masks 1 (0 ^ 1) and 0. A trailing ';' yields an empty record, which fails the
        // two-field check.
        const QStringList records = QString::fromStdString(r.at("chain").text).split(';');
        ASSERT_GE(records.size(), 2) << "a header and at least one link";
        // Header: width and height of the drawing, positive integers.
        const QStringList header = records.front().split(',');
        ASSERT_EQ(header.size(), 2);
        bool okW = false, okH = false;
        // toInt returns 0 and clears the flag for non-numeric text, so the flags catch "abc" where
        // the > 0 check alone would report only a zero.
        EXPECT_GT(header[0].toInt(&okW), 0);
        EXPECT_GT(header[1].toInt(&okH), 0);
        EXPECT_TRUE(okW && okH) << records.front().toStdString();
        // Links: code 0..63 and the mask toward the next code; the last mask 0.
        std::vector<int> codes, masks;
        for (qsizetype i = 1; i < records.size(); ++i) {
            const QStringList link = records[i].split(',');
            ASSERT_EQ(link.size(), 2) << records[i].toStdString();
            bool okB = false, okM = false;
            codes.push_back(link[0].toInt(&okB));
            masks.push_back(link[1].toInt(&okM));
            ASSERT_TRUE(okB && okM) << records[i].toStdString();
            EXPECT_GE(codes.back(), 0);
            EXPECT_LE(codes.back(), 63);
        }
        for (size_t k = 0; k + 1 < codes.size(); ++k)
            EXPECT_EQ(masks[k], codes[k] ^ codes[k + 1]) << "link " << k + 1;
        // masks is never empty here: records has at least one link, and each link either pushes a
        // value or stops the test.
        EXPECT_EQ(masks.back(), 0);
    }
}

// The switch of database file accepts the shipped file: App::checkDatabase passes it without a
// message and without changing it.
TEST(DatabaseThroughTheProgram, PassesTheProgramsValidation) {
    ASSERT_TRUE(QFile::exists(kDatabaseFile));
    // Compared after the check, so any write to the shipped file by the validation fails the test.
    const QByteArray before = fileHash(kDatabaseFile);
    // Collects the messages shown during the test; the list must stay empty, so any warning fails
    // the test.
    ScriptedDialogs dialogs;
    bool passes = false;
    {
        // Scoped so the connection is closed and destroyed before the file is hashed again.
        SQLDatabase candidate;
        candidate.setDatabaseFile(kDatabaseFile);
        ASSERT_TRUE(succeeded(candidate.Connect()));
        passes = App::checkDatabase(candidate);
        candidate.Close();
    }
    EXPECT_TRUE(passes);
    EXPECT_EQ(dialogs.messages, QStringList());
    EXPECT_EQ(fileHash(kDatabaseFile), before);
}

// The program's loaders read the shipped file as the start-up connection would: the fonts stay
// as stored (they are installed), the trigram objects get their texts, and every hexagram row
// that the file holds makes a loaded Hexagram.
TEST(DatabaseThroughTheProgram, LoadsFontsTrigramsAndHexagrams) {
    // Work on a copy, so nothing the loaders might do reaches the shipped file.
    TestFolder folder;
    const QString copy = folder.path("i_virev_DB");
    // QFile::copy refuses an existing destination, so the fresh test folder is needed for the copy
    // to succeed.
    ASSERT_TRUE(QFile::copy(kDatabaseFile, copy));
    ScriptedDialogs dialogs;
    M_globals::setStartValues();
    M_globals::makeTrigramObjects();
    M_globals::font_system = "system-font-stand-in";
    const StartUpFile startUp(copy);
    // The loaders below read from this shared global connection, so it must point at the copy
    // before LoadPrefs and the other loaders run.
    M_globals::db = std::make_shared<SQLDatabase>();
    M_globals::db->setDatabaseFile(copy);
    ASSERT_TRUE(M_globals::db->Connect());

    M_globals::LoadPrefs();
    // Expected exactly as stored, since the earlier test requires these families to be installed.
    EXPECT_EQ(M_globals::font_above, "DejaVu Sans");
    EXPECT_EQ(M_globals::font_title, "DejaVu Serif");
    EXPECT_EQ(M_globals::font_judgement, "DejaVu Serif");
    EXPECT_EQ(M_globals::font_short, "DejaVu Sans");
    EXPECT_EQ(M_globals::font_sixnines, "DejaVu Serif");
    EXPECT_EQ(M_globals::font_text, "DejaVu Sans");

    M_globals::loadtritable("TRIGRAMS_DEFAULT");
    // Asserted before indexing 0 to 7, so a short table stops the test instead of reading out of
    // range.
    ASSERT_GE(M_globals::tridata.size(), 8u);
    for (int n = 0; n < 8; ++n) {
        const trigramClass& t = *M_globals::tridata[static_cast<size_t>(n)];
        EXPECT_EQ(t.number, n);
        EXPECT_FALSE(t.name.isEmpty()) << n;
    }
    // The expected sentences follow from BODY and ANIMAL through the "The " + BODY + " of the " +
    // ANIMAL + "." form, for example "belly" and "cow" for trigram 0.
    EXPECT_EQ(M_globals::tridata[0]->chat(), "The belly of the cow.");
    EXPECT_EQ(M_globals::tridata[7]->chat(), "The head of the horse.");

    auto codes = M_globals::db->SQLSelect("SELECT NUMBER_BOOLEAN FROM ENGLISH_DEFAULT");
    ASSERT_TRUE(codes);
    int loaded = 0;
    // Each code read from the copy is built into a Hexagram, so every stored row must load, not
    // only a fixed set of codes.
    for (codes->MoveFirst(); !codes->isEOF(); codes->MoveNext()) {
        const int code = static_cast<int>(codes->Field("NUMBER_BOOLEAN").IntegerValue());
        Hexagram hex(code, false);
        EXPECT_TRUE(hex.isLoaded()) << code;
        EXPECT_EQ(hex.above, code / 8);
        EXPECT_EQ(hex.below, code % 8);
        EXPECT_FALSE(hex.name.trimmed().isEmpty()) << code;
        for (const StoredText& text : hex.placesSTR) EXPECT_FALSE(text.string().trimmed().isEmpty()) << code;
        ++loaded;
    }
    // Requires at least 32 loaded rows rather than exactly 64; the count of 64 is checked by the
    // direct-SQL tests.
    EXPECT_GE(loaded, 32);
    // Covers the whole load sequence: preferences, trigrams and every hexagram.
    EXPECT_EQ(dialogs.messages, QStringList());
}
