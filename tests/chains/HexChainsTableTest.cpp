// The saved chains in their table, without a window: rows found by their own rowid, the typed texts
// stored as typed, and the engine's messages when the table cannot be used.
#include "chains/HexChainsTable.h"

#include "ChainsSupport.h"
#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "platform/SQLDatabase.h"

#include <gtest/gtest.h>

namespace {

const char* threeChains = R"(
INSERT INTO HexChains VALUES ('first', 'one', '700,500;1,8;9,0');
INSERT INTO HexChains VALUES ('second', NULL, '700,500;9,54;63,0');
INSERT INTO HexChains VALUES ('third', 'three', '270,400;21,0');
)";

// The value of a call that should succeed; a failure fails the test and reads as an empty value.
template <class T>
T done(Outcome<T> outcome) {
    EXPECT_TRUE(outcome) << outcome.failure().message().toStdString();
    return outcome ? std::move(*outcome) : T();
}

// The message of a call that should fail; empty when it succeeded.
template <class T>
QString failureOf(const Outcome<T>& outcome) {
    return outcome ? QString() : outcome.failure().message();
}

QStringList names(const HexChainsTable::Listing& listing) {
    QStringList result;
    for (const auto& row : listing.rows) result << row.shown;
    return result;
}

}  // namespace

TEST(HexChainsTable, ListsEveryRowWithItsOwnRowidAndReadsAndDeletesByIt) {
    ProgramDatabase database;
    database.exec(threeChains);
    // A gap in the rowids: row positions and rowids differ from here on.
    database.exec("DELETE FROM HexChains WHERE NAME = 'first';"
                  "INSERT INTO HexChains VALUES ('fourth', 'four', '270,400;42,0');");

    HexChainsTable::Listing listing = done(HexChainsTable::list());
    ASSERT_EQ(names(listing), QStringList({"second", "third", "fourth"}));
    std::vector<HexChainsTable::Row> whole;
    for (const auto& row : listing.rows) {
        SCOPED_TRACE(row.shown.toStdString());
        const auto entry = done(HexChainsTable::choose(row.key, row.shown, listing.version));
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->name, row.shown);
        EXPECT_EQ(entry->key, row.key);
        whole.push_back(*entry);
    }
    EXPECT_EQ(whole[1].chain, "270,400;21,0");

    EXPECT_EQ(done(HexChainsTable::remove(whole[1])), HexChainsTable::Removal::Deleted);
    EXPECT_EQ(readRows(database.file(), "SELECT NAME FROM HexChains"), QStringList({"second", "fourth"}));
    // The same id again: the row is gone.
    EXPECT_EQ(done(HexChainsTable::remove(whole[1])), HexChainsTable::Removal::Missing);
    EXPECT_FALSE(done(HexChainsTable::read(whole[1])).has_value());
    EXPECT_FALSE(done(HexChainsTable::choose(listing.rows[1].key, listing.rows[1].shown, listing.version)).has_value());
}

TEST(HexChainsTable, StoresNameAndCommentAsTypedAndLeavesABlankCommentUnset) {
    struct Case {
        const char* name;
        const char* comment;
        const char* stored;  // NAME|comment as the file holds them
    } cases[] = {
        {"plain", "a comment", "plain|a comment"},
        {"  leading blanks", "  and trailing  ", "  leading blanks|  and trailing  "},
        {"blank comment", "   ", "blank comment|<null>"},
        {"empty comment", "", "empty comment|<null>"},
        {"it's \"quoted\"'); DROP TABLE HexChains; --", "x'y", "it's \"quoted\"'); DROP TABLE HexChains; --|x'y"},
        {"two lines", "line 1\rline 2", "two lines|line 1\rline 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDatabase database;
        EXPECT_EQ(failureOf(HexChainsTable::add(c.name, c.comment, "700,500;1,8;9,0")), "");
        EXPECT_EQ(readRows(database.file(), "SELECT NAME, comment, chain FROM HexChains"),
                  QStringList({QString(c.stored) + "|700,500;1,8;9,0"}));
        const HexChainsTable::Listing listing = done(HexChainsTable::list());
        const auto entry = done(HexChainsTable::choose(listing.rows.at(0).key, listing.rows.at(0).shown, listing.version));
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->comment, QString(c.stored).section('|', -1) == "<null>" ? QString() : QString(c.comment));
    }
}

TEST(HexChainsTable, ReportsTheEnginesMessageWhenTheTableCannotBeUsed) {
    ProgramDatabase database;
    database.exec("DROP TABLE HexChains;");
    const Outcome<HexChainsTable::Listing> listing = HexChainsTable::list();
    ASSERT_FALSE(listing);
    EXPECT_TRUE(listing.failure().message().contains("no such table")) << listing.failure().message().toStdString();
    EXPECT_TRUE(failureOf(HexChainsTable::add("name", "", "700,500;1,0")).contains("no such table"));
    const HexChainsTable::Row row{{1}, "name", "", "700,500;1,0", {"name", QVariant(), "700,500;1,0"}};
    EXPECT_TRUE(failureOf(HexChainsTable::remove(row)).contains("no such table"));
    EXPECT_TRUE(failureOf(HexChainsTable::read(row)).contains("no such table"));
    EXPECT_TRUE(failureOf(HexChainsTable::choose({1}, "name", 1)).contains("no such table"));
    // No row of that name is found where none could be sought.
    EXPECT_TRUE(failureOf(HexChainsTable::rowsWhere(ChainColumn::Name, "name")).contains("no such table"));
}

TEST(HexChainsTable, AnInsertTheDatabaseRefusesStoresNothingAndSaysWhy) {
    ProgramDatabase database;
    database.exec("CREATE TRIGGER refuse BEFORE INSERT ON HexChains BEGIN SELECT RAISE(ABORT, 'chains are frozen'); END;");
    EXPECT_EQ(failureOf(HexChainsTable::add("name", "comment", "700,500;1,0")),
              "The chain \"name\" was not saved: chains are frozen");
    EXPECT_TRUE(readRows(database.file(), "SELECT * FROM HexChains").isEmpty());
}

// What the chain loader refuses is never stored: a hexagram or a change outside 0..63, no link, a
// header that is not a size.
TEST(HexChainsTable, AChainItsOwnLoadWouldRefuseIsNotSaved) {
    ProgramDatabase database;
    for (const char* chain : {"680,500;43,20;99,0", "680,500;43,64;107,0", "680,500;-1,0", "680,500;", "680;43,0",
                              "680,0;43,0"}) {
        SCOPED_TRACE(chain);
        EXPECT_EQ(failureOf(HexChainsTable::add("my new chain", "", chain)),
                  "The chain \"my new chain\" was not saved: its stored text would be damaged, and it could not be "
                  "loaded back.");
    }
    EXPECT_TRUE(readRows(database.file(), "SELECT * FROM HexChains").isEmpty());
    EXPECT_EQ(failureOf(HexChainsTable::add("my new chain", "", "680,500;43,20;63,0")), "");
}

TEST(HexChainsTable, WithoutAConnectionNothingIsReadOrWritten) {
    ProgramDatabase database;
    M_globals::db->Close();
    EXPECT_EQ(failureOf(HexChainsTable::list()), "No database connection!");
    EXPECT_EQ(failureOf(HexChainsTable::add("name", "", "700,500;1,0")), "No database connection!");
    EXPECT_EQ(failureOf(HexChainsTable::rowsWhere(ChainColumn::Name, "name")), "No database connection!");
}

TEST(HexChainsTable, TheStoredFormAndTheRowsOfANameOrChain) {
    EXPECT_EQ(M_globals::storedChainForm(700, 512, "1,8;9,0"), "700,512;1,8;9,0");
    ProgramDatabase database;
    database.exec("INSERT INTO HexChains VALUES ('a', '', '700,500;1,0');"
                  "INSERT INTO HexChains VALUES (' a', '', '700,500;9,0');"
                  "INSERT INTO HexChains VALUES ('b', '', '700,500;1,0');"
                  "INSERT INTO HexChains VALUES ('a', '', '270,400;1,0');");
    struct Case {
        const char* column;
        const char* text;
        std::vector<qint64> expected;  // rowids
    } cases[] = {{"NAME", "a", {1, 4}}, {"NAME", " a", {2}}, {"NAME", "A", {}}, {"NAME", "c", {}},
                 {"chain", "700,500;1,0", {1, 3}}, {"chain", "700,500;1", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const Outcome<std::vector<HexChainsTable::Key>> rows = HexChainsTable::rowsWhere(c.column, c.text);
        ASSERT_TRUE(rows);
        std::vector<HexChainsTable::Key> expected;
        for (const qint64 rowid : c.expected) expected.push_back({rowid});
        EXPECT_EQ(*rows, expected);
    }
}

// Rows that other programs store with any bytes: listed, read whole and deleted like any other, and
// found again only while they hold exactly what was read, also where a change reads as the same text.
TEST(HexChainsTable, RowsOfAnyBytesAreFoundByExactlyWhatTheyHold) {
    const QString replaced = QString(QChar::ReplacementCharacter);
    struct Case {
        const char* what;
        const char* values;  // NAME, comment, chain as SQL
        QString name;        // as read
        const char* change;  // another program's change after the row was read, that lists the same
        QString shown = {};  // as listed, where the list shows less: SQLite's substr stops at a NUL
    } cases[] = {
        {"text not valid UTF-8", "CAST(X'41FF42' AS TEXT), CAST(X'FE' AS TEXT), '700,500;1,0'", "A" + replaced + "B",
         "NAME = CAST(X'41FE42' AS TEXT)"},
        {"a blob", "X'41FF42', X'00', CAST('700,500;1,0' AS BLOB)", "A" + replaced + "B", "NAME = CAST(X'41FF42' AS TEXT)"},
        {"a blob of valid UTF-8", "CAST('blob' AS BLOB), NULL, '700,500;1,0'", "blob", "NAME = 'blob'"},
        {"a NUL inside", "'ab' || char(0) || 'cd', 'x' || char(0), '700,500;1,0' || char(0) || 'z'",
         QString("ab") + QChar(0) + "cd", "comment = 'x' || char(0) || 'y'", "ab"},
        {"an overlong NUL", "CAST(X'61C080' AS TEXT), '', '700,500;1,0'", "a" + replaced + replaced,
         "NAME = CAST(X'61C180' AS TEXT)"},
        {"a lone surrogate", "CAST(X'61EDA080' AS TEXT), '', '700,500;1,0'", "a" + replaced + replaced + replaced,
         "NAME = CAST(X'61EDB080' AS TEXT)"},
        {"NULL everywhere", "NULL, NULL, NULL", "", "NAME = ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramDatabase database;
        database.exec(QString("INSERT INTO HexChains VALUES (%1); INSERT INTO HexChains VALUES ('next', '', '700,500;9,0');")
                          .arg(c.values));
        HexChainsTable::Listing listing = done(HexChainsTable::list());
        ASSERT_EQ(listing.rows.size(), 2u);
        EXPECT_EQ(listing.rows[0].shown, c.shown.isNull() ? c.name : c.shown);
        auto row = done(HexChainsTable::choose(listing.rows[0].key, listing.rows[0].shown, listing.version));
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->name, c.name);
        ASSERT_TRUE(done(HexChainsTable::read(*row)).has_value());
        EXPECT_EQ(done(HexChainsTable::remove(*row)), HexChainsTable::Removal::Deleted);
        EXPECT_EQ(readRows(database.file(), "SELECT NAME FROM HexChains"), QStringList{"next"});

        // Stored again, read, and changed by another program so that it reads as before.
        database.exec(QString("INSERT INTO HexChains (rowid, NAME, comment, chain) VALUES (1, %1);").arg(c.values));
        listing = done(HexChainsTable::list());
        row = done(HexChainsTable::choose(listing.rows[0].key, listing.rows[0].shown, listing.version));
        ASSERT_TRUE(row.has_value());
        database.exec(QString("UPDATE HexChains SET %1 WHERE rowid = 1;").arg(c.change));
        ASSERT_EQ(done(HexChainsTable::list()).rows[0].shown, c.shown.isNull() ? c.name : c.shown);
        EXPECT_FALSE(done(HexChainsTable::read(*row)).has_value());
        EXPECT_EQ(done(HexChainsTable::remove(*row)), HexChainsTable::Removal::Missing);
        EXPECT_EQ(readRows(database.file(), "SELECT count(*) FROM HexChains"), QStringList{"2"});
    }
}

// A row listed and then changed by another program is not read as the row listed, even where its
// beginning and rowid stay: "abcd" renamed "abcd" and char(1), its comment changed.
TEST(HexChainsTable, ARowChangedSinceItWasListedIsNotChosen) {
    ProgramDatabase database;
    database.exec("INSERT INTO HexChains VALUES ('abcd', 'mine', '700,500;1,0');");
    const HexChainsTable::Listing listing = done(HexChainsTable::list());
    ASSERT_EQ(listing.rows.size(), 1u);
    database.exec("UPDATE HexChains SET NAME = 'abcd' || char(1), comment = 'not mine';");
    EXPECT_FALSE(done(HexChainsTable::choose(listing.rows[0].key, listing.rows[0].shown, listing.version)).has_value());
    // Listed again, it is the row listed.
    const HexChainsTable::Listing again = done(HexChainsTable::list());
    const auto row = done(HexChainsTable::choose(again.rows[0].key, again.rows[0].shown, again.version));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->comment, "not mine");
}

// Another program's write elsewhere in the file, or to what the list does not show, leaves a listed
// row chosen; a row whose shown name changed, or that is gone, is not chosen, and what is said of it
// tells which.
TEST(HexChainsTable, AListedRowIsChosenWhileItShowsWhatWasListed) {
    struct Case {
        const char* what;
        const char* sql;  // another program's write after the list was read
        bool chosen;
        const char* says = "";  // of the row not chosen
    } cases[] = {
        {"nothing written", "", true},
        {"another table written", "INSERT INTO Journal VALUES (1);", true},
        {"another chain changed", "UPDATE HexChains SET NAME = 'renamed' WHERE NAME = 'first';", true},
        {"its comment and chain changed", "UPDATE HexChains SET comment = 'x', chain = '700,500;0,0' WHERE NAME = 'second';",
         true},
        {"its name changed", "UPDATE HexChains SET NAME = 'Second' WHERE NAME = 'second';", false,
         "can't find record: the chain \"second\" was changed since it was listed."},
        {"deleted, and another saved in its rowid",
         "DELETE FROM HexChains WHERE NAME = 'second'; INSERT INTO HexChains (rowid, NAME) VALUES (2, 'other');", false,
         "can't find record: the chain \"second\" was changed since it was listed."},
        {"deleted", "DELETE FROM HexChains WHERE NAME = 'second';", false,
         "can't find record: the chain \"second\" was deleted since it was listed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramDatabase database;
        database.exec(QString("CREATE TABLE Journal (at);") + threeChains);
        const HexChainsTable::Listing listing = done(HexChainsTable::list());
        ASSERT_EQ(listing.rows.size(), 3u);
        const HexChainsTable::Listed& second = listing.rows[1];
        if (*c.sql) database.exec(c.sql);
        const auto row = done(HexChainsTable::choose(second.key, second.shown, listing.version));
        EXPECT_EQ(row.has_value(), c.chosen);
        if (row) {
            EXPECT_EQ(row->name, "second");
            EXPECT_EQ(row->key, second.key);
        } else {
            EXPECT_EQ(HexChainsTable::notAsListed(second.shown, second.key), c.says);
        }
    }
}

// A save looks at the name again as it writes: a name taken by the file's own rule since the
// window looked is not saved over, and the row in the way stays.
TEST(HexChainsTable, ASaveOfANameTakenByTheFilesRuleStoresNothing) {
    ProgramDatabase database;
    database.exec("DROP TABLE HexChains; CREATE TABLE HexChains (NAME varchar COLLATE NOCASE UNIQUE ON CONFLICT REPLACE, "
                  "comment varchar, chain varchar); INSERT INTO HexChains VALUES ('Waxing of the light', 'w', '700,500;1,0');");
    EXPECT_EQ(done(HexChainsTable::sameName("waxing of the light")).size(), 1u);
    EXPECT_EQ(failureOf(HexChainsTable::add("waxing of the light", "", "700,500;9,0")),
              "The chain \"waxing of the light\" was not saved: a chain of that name was saved meanwhile.");
    EXPECT_EQ(readRows(database.file(), "SELECT NAME, comment, chain FROM HexChains"),
              QStringList{"Waxing of the light|w|700,500;1,0"});
    EXPECT_FALSE(M_globals::db->inTransaction());
    EXPECT_EQ(failureOf(HexChainsTable::add("Waning", "", "700,500;9,0")), "");
    EXPECT_EQ(readRows(database.file(), "SELECT count(*) FROM HexChains"), QStringList{"2"});
}
