#include "platform/SQLDatabase.h"
#include "support/TestSupport.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <new>
#include <sqlite3.h>
#include <thread>

namespace {

// While set, the next allocation of 64 KB or more fails, as it does when memory runs short: a
// record set's list of rows grows to that size at a row fixed by the allocator's growth.
std::atomic<bool> nextLargeAllocationFails{false};

}  // namespace

void* operator new(std::size_t size) {
    if (size >= 64 * 1024 && nextLargeAllocationFails.exchange(false)) throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

class Database : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(createDatabase(path, R"(
            CREATE TABLE t (name varchar, n integer, flag integer, note varchar);
            INSERT INTO t VALUES ('a', 1, 1, 'x'), ('b', 2, 0, 'y'), ('b', 2, 0, 'y');
            CREATE TABLE log (id INTEGER PRIMARY KEY AUTOINCREMENT, word varchar);
            CREATE TABLE "odd""name" (v varchar);
            INSERT INTO "odd""name" VALUES ('quoted');)"));
        db.setDatabaseFile(path);
        ASSERT_TRUE(db.Connect());
    }
    QStringList column(const QString& sql, const QString& name) {
        QStringList values;
        auto rs = db.SQLSelect(sql);
        EXPECT_TRUE(succeeded(rs));
        for (; rs && !rs->isEOF(); rs->MoveNext()) values << rs->Field(name).StringValue();
        return values;
    }
    TestFolder folder;
    // A column of a select through a second connection, as another program sees the file.
    QStringList readRows(const QString& sql) {
        SQLDatabase other;
        other.setDatabaseFile(path);
        EXPECT_TRUE(other.Connect());
        QStringList values;
        auto rs = other.SQLSelect(sql);
        for (; rs && !rs->isEOF(); rs->MoveNext()) values << rs->IdxField(1).StringValue();
        return values;
    }
    QString path = folder.path("db");
    SQLDatabase db;
};

}  // namespace

TEST(DatabaseConnect, NeverCreatesAndRefusesOtherFiles) {
    TestFolder folder;
    SQLDatabase missing;
    missing.setDatabaseFile(folder.path("none"));
    EXPECT_FALSE(missing.Connect());
    EXPECT_FALSE(QFile::exists(folder.path("none")));

    QFile text(folder.path("text"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a database, just some text that is long enough to look like a header");
    text.close();
    SQLDatabase notDatabase;
    notDatabase.setDatabaseFile(folder.path("text"));
    const Outcome<void> connected = notDatabase.Connect();
    ASSERT_FALSE(connected);
    EXPECT_FALSE(connected.failure().why.isEmpty());
}

TEST_F(Database, ConnectAgainSucceedsAtOnce) {
    EXPECT_TRUE(db.Connect());
    EXPECT_TRUE(db.isConnected());
}

// Another program's lock is waited for: a write made while it is held briefly goes through once
// it is gone; a lock held throughout fails the write with the engine's message, and nothing is
// written.
TEST_F(Database, ALockIsWaitedForBeforeAWriteFails) {
    std::promise<bool> lockTaken;
    std::thread otherProgram([&] {
        HeldLock lock(path);
        lockTaken.set_value(lock.held());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    const bool held = lockTaken.get_future().get();
    EXPECT_TRUE(succeeded(db.SQLExecute("INSERT INTO log (word) VALUES ('after a wait')")));
    otherProgram.join();
    ASSERT_TRUE(held);

    {
        HeldLock lock(path);
        ASSERT_TRUE(lock.held());
        EXPECT_TRUE(db.BeginTransaction());
        const Outcome<void> refused = db.SQLExecute("INSERT INTO log (word) VALUES ('never')");
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.failure().why, "database is locked");
        EXPECT_EQ(refused.failure().kind, Failure::Kind::Busy);
        EXPECT_TRUE(db.Rollback());
    }
    // Only a lock is told as one.
    const Outcome<void> nowhere = db.SQLExecute("INSERT INTO nowhere VALUES (1)");
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.failure().kind, Failure::Kind::Other);
    EXPECT_EQ(column("SELECT word FROM log", "word"), QStringList{"after a wait"});
}

// Another program that takes the file's lock again and again, for a few milliseconds each time (a
// sync tool, a program saving as it goes): each write begun while it holds the lock goes through
// within the busy wait.
TEST_F(Database, AWriteGoesThroughWhileAnotherProgramTakesShortLocksAgainAndAgain) {
    std::atomic<bool> done{false};
    std::atomic<int> locks{0};
    std::thread otherProgram([&] {
        sqlite3* other = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(other, 10000);
        while (!done) {
            if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) continue;
            ++locks;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sqlite3_close(other);
    });
    QStringList refused;
    for (int i = 0; i < 10; ++i) {
        // Begun while the other program holds a lock it has just taken.
        for (const int taken = locks; locks == taken;) std::this_thread::yield();
        if (const Outcome<void> saved = db.SQLExecute("INSERT INTO log (word) VALUES ('saved')"); !saved)
            refused << saved.failure().why;
    }
    done = true;
    otherProgram.join();
    EXPECT_TRUE(refused.isEmpty()) << refused.join("; ").toStdString();
    EXPECT_EQ(column("SELECT count(*) AS n FROM log", "n"), QStringList{"10"});
}

TEST_F(Database, FieldsByNameAndPosition) {
    auto rs = db.SQLSelect("SELECT * FROM t");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Field("NAME").StringValue(), "a");  // any letter case
    EXPECT_EQ(rs->IdxField(2).IntegerValue(), 1);      // counted from 1
    EXPECT_EQ(rs->IdxField(1).StringValue(), "a");
    EXPECT_TRUE(rs->Field("Flag").BooleanValue());
    // A column that does not exist reads as empty, 0 and False.
    for (DatabaseField missing : {rs->Field("nothing"), rs->IdxField(0), rs->IdxField(9)}) {
        EXPECT_EQ(missing.StringValue(), "");
        EXPECT_EQ(missing.IntegerValue(), 0);
        EXPECT_FALSE(missing.BooleanValue());
    }
    // Past the last row nothing is read.
    for (int i = 0; i < 5; ++i) rs->MoveNext();
    EXPECT_TRUE(rs->isEOF());
    EXPECT_EQ(rs->Field("name").StringValue(), "");
}

TEST_F(Database, BooleansAndIntegersFromText) {
    struct Case { const char* stored; bool boolean; qint64 integer; };
    const Case cases[] = {{"1", true, 1}, {"0", false, 0}, {"7", true, 7}, {"true", true, 0},
                          {"TRUE", true, 0}, {"false", false, 0}, {"", false, 0}, {"12abc", false, 12}};
    for (const Case& c : cases) {
        auto rs = db.SQLSelect("SELECT ? AS v", {QString(c.stored)});
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->Field("v").BooleanValue(), c.boolean) << c.stored;
        EXPECT_EQ(rs->Field("v").IntegerValue(), c.integer) << c.stored;
    }
}

// A record set that decodes its texts when they are read gives each text undecoded, its length
// known (for bytes not valid UTF-8, estimated), and reads it as one decoded at once does: a text
// not valid UTF-8, a byte-order mark, characters of four bytes, and values that are no text alike.
TEST_F(Database, TextsDecodedWhenReadReadAsTextsDecodedAtOnce) {
    struct Case { const char* what; const char* value; bool text; };
    const Case cases[] = {
        {"ASCII", "'plain words'", true},
        {"CJK and accents", "'\xE4\xB8\x80\xE4\xBA\x8C caf\xC3\xA9'", true},
        {"emoji joined by ZWJ", "'\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7'", true},
        {"a byte-order mark first", "'\xEF\xBB\xBFmarked'", true},
        {"bytes not valid UTF-8", "CAST(X'61FF62C3' AS TEXT)", true},
        {"empty", "''", true},
        {"a blob", "X'6869'", false},
        {"a real", "2.5", false},
        {"NULL", "NULL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sql = QString("SELECT %1 AS v").arg(QString::fromUtf8(c.value));
        auto atOnce = db.SQLSelect(sql), whenRead = db.SQLSelect(sql, {}, TextDecoding::WhenRead);
        ASSERT_TRUE(atOnce && whenRead);
        const StoredText text = whenRead->Field("v").TextValue();
        EXPECT_EQ(text.isDecoded(), !c.text);
        if (std::strcmp(c.what, "bytes not valid UTF-8") != 0) {
            EXPECT_EQ(text.size(), atOnce->Field("v").StringValue().size());
        }
        EXPECT_EQ(text.string(), atOnce->Field("v").StringValue());
        EXPECT_EQ(text.size(), text.string().size());
        EXPECT_TRUE(text.isDecoded());
        EXPECT_EQ(whenRead->Field("v").StringValue(), atOnce->Field("v").StringValue());
        EXPECT_EQ(whenRead->Field("v").StoredValue(), atOnce->Field("v").StoredValue());
        EXPECT_EQ(textBytes(whenRead->Field("v").StoredValue()), textBytes(atOnce->Field("v").StoredValue()));
    }
    // A text read so is bound again as the bytes it was read as.
    auto read = db.SQLSelect("SELECT CAST(X'61FF' AS TEXT) AS v", {}, TextDecoding::WhenRead);
    ASSERT_TRUE(read);
    auto same = db.SQLSelect("SELECT hex(?1) AS h", {QVariant::fromValue(read->Field("v").TextValue())});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->Field("h").StringValue(), "61FF");
}

TEST_F(Database, IntegersFromRealsTruncateAndStopAtTheEndsOfTheRange) {
    // As the engine's own CAST: a real beyond the 64-bit range gives the nearest end.
    struct Case { const char* stored; qint64 integer; };
    const Case cases[] = {{"2.9", 2}, {"-2.9", -2}, {"1e300", INT64_MAX}, {"-1e300", INT64_MIN},
                          {"9.3e18", INT64_MAX}, {"-9.3e18", INT64_MIN}, {"4e15", 4000000000000000}};
    for (const Case& c : cases) {
        auto rs = db.SQLSelect(QString("SELECT %1 AS v, CAST(%1 AS INTEGER) AS engine").arg(c.stored));
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->Field("v").IntegerValue(), c.integer) << c.stored;
        EXPECT_EQ(rs->Field("engine").IntegerValue(), c.integer) << c.stored;
    }
}

TEST_F(Database, UpdateWritesOnlySetFieldsOfTheCurrentRow) {
    // Without a rowid in the select: the current row is found by its values; of two equal rows only
    // one changes.
    auto rs = db.SQLSelect("SELECT * FROM t WHERE name = 'b'");
    ASSERT_TRUE(rs);
    rs->Edit();
    rs->Field("note").setStringValue("it's \"new\"");
    ASSERT_TRUE(succeeded(rs->Update()));
    EXPECT_EQ(column("SELECT * FROM t ORDER BY rowid", "note"), QStringList({"x", "it's \"new\"", "y"}));
    EXPECT_EQ(column("SELECT * FROM t ORDER BY rowid", "n"), QStringList({"1", "2", "2"}));
    EXPECT_EQ(rs->Field("note").StringValue(), "it's \"new\"");

    // With the rowid selected: the row of that id.
    auto byId = db.SQLSelect("SELECT rowid AS rowid, * FROM t ORDER BY rowid DESC");
    ASSERT_TRUE(byId);
    byId->Edit();
    byId->Field("flag").setBooleanValue(true);
    ASSERT_TRUE(byId->Update());
    EXPECT_EQ(column("SELECT * FROM t ORDER BY rowid", "flag"), QStringList({"1", "0", "1"}));
}

TEST_F(Database, AChangeThatWritesNothingFailsAndSaysWhy) {
    // Each case edits the current row of its select and expects Update to fail with a message
    // holding `says`, the table left as it was.
    struct Case {
        const char* what;
        const char* select;
        std::function<void(RecordSet&)> set;
        const char* says;
    };
    const Case cases[] = {
        {"a column the table lacks", "SELECT rowid AS rowid, * FROM t",
         [](RecordSet& rs) { rs.Field("ShortName").setStringValue("s"); }, "The table t has no column ShortName."},
        {"a known and an unknown column: neither is written", "SELECT rowid AS rowid, * FROM t",
         [](RecordSet& rs) {
             rs.Field("note").setStringValue("changed");
             rs.Field("nosuch").setStringValue("s");
         },
         "nosuch"},
        {"a column the statement computed", "SELECT rowid AS rowid, *, n + 1 AS later FROM t",
         [](RecordSet& rs) { rs.Field("later").setIntegerValue(7); }, "cannot be changed"},
        {"a position beyond the columns", "SELECT * FROM t", [](RecordSet& rs) { rs.IdxField(9).setStringValue("s"); },
         "no column 9"},
        {"nothing set", "SELECT rowid AS rowid, * FROM t", [](RecordSet&) {}, "Nothing was set"},
        {"the row deleted since it was read", "SELECT rowid AS rowid, * FROM t",
         [this](RecordSet& rs) {
             ASSERT_TRUE(db.SQLExecute("DELETE FROM t WHERE name = 'a'"));
             rs.Field("note").setStringValue("changed");
         },
         "no longer in the table t"},
        {"the row changed since it was read (no rowid selected)", "SELECT * FROM t",
         [this](RecordSet& rs) {
             ASSERT_TRUE(db.SQLExecute("UPDATE t SET n = 9 WHERE name = 'a'"));
             rs.Field("note").setStringValue("changed");
         },
         "no longer in the table t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db.SQLExecute("DELETE FROM t"));
        ASSERT_TRUE(db.SQLExecute("INSERT INTO t VALUES ('a', 1, 1, 'x'), ('b', 2, 0, 'y')"));
        auto rs = db.SQLSelect(c.select);
        ASSERT_TRUE(rs);
        rs->Edit();
        c.set(*rs);
        const QStringList before = column("SELECT * FROM t ORDER BY rowid", "note");
        const Outcome<void> updated = rs->Update();
        ASSERT_FALSE(updated);
        EXPECT_TRUE(updated.failure().why.contains(c.says)) << updated.failure().why.toStdString();
        EXPECT_EQ(column("SELECT * FROM t ORDER BY rowid", "note"), before);
    }

    // A new Edit starts afresh: the unknown name of the failed update is forgotten.
    auto rs = db.SQLSelect("SELECT rowid AS rowid, * FROM t");
    ASSERT_TRUE(rs);
    rs->Edit();
    rs->Field("nosuch").setStringValue("s");
    EXPECT_FALSE(rs->Update());
    rs->Edit();
    rs->Field("note").setStringValue("z");
    EXPECT_TRUE(succeeded(rs->Update()));
}

// Tables of the shapes other SQLite tools make, three rows n = 1, 2, 3, every column that takes a
// name of the rowid holding 1: a row read with its key (SelectRows), or with the rowid asked for by
// name as the program once asked, is changed and deleted alone, found by what the engine says
// identifies it; a table whose rows can not be told apart, and a view, are refused, saying why.
TEST_F(Database, EachShapeOfTableHasItsRowsChangedAndDeletedOneByOne) {
    struct Case {
        const char* what;
        const char* make;  // makes "s" with columns n and note, and its three rows
        const char* refusal;  // empty where the rows can be told apart
        const char* byName = "SELECT rowid AS rowid, * FROM s WHERE n = 3";
    } cases[] = {
        {"a plain table", "CREATE TABLE s (n integer, note varchar); INSERT INTO s VALUES (1, 'a'), (2, 'b'), (3, 'c')", ""},
        {"a column named rowid",
         "CREATE TABLE s (rowid integer, n integer, note varchar); INSERT INTO s VALUES (1, 1, 'a'), (1, 2, 'b'), (1, 3, 'c')", ""},
        {"a column named _rowid_ and one named RowID",
         "CREATE TABLE s (_ROWID_ integer, n integer, RowID, note varchar); "
         "INSERT INTO s VALUES (1, 1, 1, 'a'), (1, 2, 1, 'b'), (1, 3, 1, 'c')", ""},
        {"a column named oid", "CREATE TABLE s (n integer, Oid integer, note varchar); INSERT INTO s VALUES (1, 1, 'a'), (2, 1, 'b'), (3, 1, 'c')", ""},
        {"an INTEGER PRIMARY KEY named rowid",
         "CREATE TABLE s (rowid INTEGER PRIMARY KEY, n integer, note varchar); INSERT INTO s VALUES (7, 1, 'a'), (5, 2, 'b'), (6, 3, 'c')", ""},
        {"columns named rowid, _rowid_ and oid",
         "CREATE TABLE s (rowid, _rowid_, oid, n integer, note varchar); "
         "INSERT INTO s VALUES (1, 1, 1, 1, 'a'), (1, 1, 1, 2, 'b'), (1, 1, 1, 3, 'c')",
         "The table s has columns named rowid, _rowid_ and oid: its rows can not be told apart."},
        {"WITHOUT ROWID", "CREATE TABLE s (n integer PRIMARY KEY, note varchar) WITHOUT ROWID; INSERT INTO s VALUES (1, 'a'), (2, 'b'), (3, 'c')", "",
         "SELECT * FROM s WHERE n = 3"},
        {"WITHOUT ROWID with a key of two columns and all three names of the rowid",
         "CREATE TABLE s (rowid, _rowid_, oid, note varchar, n integer, PRIMARY KEY (note, n)) WITHOUT ROWID; "
         "INSERT INTO s VALUES (1, 1, 1, 'a', 1), (1, 1, 1, 'b', 2), (1, 1, 1, 'c', 3)", ""},
        {"STRICT with a column named rowid",
         "CREATE TABLE s (rowid INTEGER, n INTEGER, note TEXT) STRICT; INSERT INTO s VALUES (1, 1, 'a'), (1, 2, 'b'), (1, 3, 'c')", ""},
        {"a view", "CREATE TABLE base (n integer, note varchar); INSERT INTO base VALUES (1, 'a'), (2, 'b'), (3, 'c'); "
                   "CREATE VIEW s AS SELECT * FROM base", "s is a view, not a table."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* drop : {"DROP VIEW s", "DROP TABLE s", "DROP TABLE base"}) (void)db.SQLExecute(drop);  // where there
        ASSERT_TRUE(createDatabase(path, c.make));
        const auto rows = [&] { return column("SELECT n || note AS r FROM s ORDER BY n", "r"); };

        auto second = db.SelectRows("s", "WHERE n = 2");
        if (*c.refusal) {
            ASSERT_FALSE(second);
            EXPECT_EQ(second.failure().why, c.refusal);
            continue;
        }
        ASSERT_TRUE(succeeded(second));
        EXPECT_FALSE(second->Key().isEmpty());
        second->Edit();
        second->Field("note").setStringValue("B");
        ASSERT_TRUE(succeeded(second->Update()));
        EXPECT_EQ(rows(), QStringList({"1a", "2B", "3c"}));
        ASSERT_TRUE(succeeded(second->DeleteRecord()));
        EXPECT_EQ(rows(), QStringList({"1a", "3c"}));

        // The rowid asked for by name, which a column of the table may hold instead.
        auto third = db.SQLSelect(c.byName);
        ASSERT_TRUE(third);
        third->Edit();
        third->Field("note").setStringValue("C");
        ASSERT_TRUE(succeeded(third->Update()));
        EXPECT_EQ(rows(), QStringList({"1a", "3C"}));
        ASSERT_TRUE(succeeded(third->DeleteRecord()));
        EXPECT_EQ(rows(), QStringList({"1a"}));
        EXPECT_EQ(integrityCheck(path), "ok");
    }

    // Where the rows can not be told apart, a row read otherwise is not changed either.
    auto any = db.SQLSelect("SELECT * FROM t WHERE name = 'a'");
    ASSERT_TRUE(any);
    ASSERT_TRUE(createDatabase(path, "ALTER TABLE t ADD COLUMN rowid; ALTER TABLE t ADD COLUMN _rowid_; ALTER TABLE t ADD COLUMN oid"));
    any->Edit();
    any->Field("note").setStringValue("changed");
    const Outcome<void> refused = any->Update();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().why, "The table t has columns named rowid, _rowid_ and oid: its rows can not be told apart.");
    EXPECT_FALSE(any->DeleteRecord());
    EXPECT_EQ(column("SELECT * FROM t ORDER BY name", "note"), QStringList({"x", "y", "y"}));
}

TEST_F(Database, ColumnsChangedByAnotherConnectionAreNamedAsTheyNowAre) {
    ASSERT_TRUE(db.SQLSelect("SELECT * FROM t"));  // the schema as this connection first read it
    ASSERT_TRUE(createDatabase(path, "ALTER TABLE t DROP COLUMN n"));
    auto rs = db.SQLSelect("SELECT * FROM t WHERE name = 'a'");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->FieldCount(), 3);
    EXPECT_EQ(rs->Field("note").StringValue(), "x");
    EXPECT_EQ(rs->Field("n").StringValue(), "");
}

TEST_F(Database, DeleteRecordOfARowGoneSinceItWasReadFails) {
    auto rs = db.SQLSelect("SELECT rowid AS rowid, * FROM t WHERE name = 'a'");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(db.SQLExecute("DELETE FROM t WHERE name = 'a'"));
    const Outcome<void> deleted = rs->DeleteRecord();
    ASSERT_FALSE(deleted);
    EXPECT_TRUE(deleted.failure().why.contains("no longer in the table t")) << deleted.failure().why.toStdString();
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(Database, TableNamesCompareAsTheEngineComparesThem) {
    // The engine refuses a second table whose name it takes for the first one's.
    struct Case {
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"English_Default", "ENGLISH_DEFAULT"},
        {"trigrams_default", "TRIGRAMS_DEFAULT"},
        {"abc", "abd"},
        {"abc", "abc "},
        {"\u00e4rger", "\u00c4RGER"},  // letters beyond ASCII keep their case
    };
    for (const Case& c : cases) {
        const QString first = QString::fromUtf8(c.first), second = QString::fromUtf8(c.second);
        SCOPED_TRACE((first + " / " + second).toStdString());
        ASSERT_TRUE(db.SQLExecute("CREATE TABLE " + quoteIdentifier(first) + " (v)"));
        const bool engineSame = !db.SQLExecute("CREATE TABLE " + quoteIdentifier(second) + " (v)");
        EXPECT_EQ(sameTableName(first, second), engineSame);
        EXPECT_EQ(sameTableName(second, first), engineSame);
        const TableNameOrder before;
        EXPECT_EQ(!before(first.toUtf8(), second.toUtf8()) && !before(second.toUtf8(), first.toUtf8()), engineSame);
        EXPECT_TRUE(db.SQLExecute("DROP TABLE " + quoteIdentifier(first)));
        if (!engineSame) {
            EXPECT_TRUE(db.SQLExecute("DROP TABLE " + quoteIdentifier(second)));
        }
    }
}

TEST_F(Database, DeleteRecordRemovesTheCurrentRowOnly) {
    auto rs = db.SQLSelect("SELECT rowid AS rowid, * FROM t WHERE name = 'b'");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->DeleteRecord());
    EXPECT_EQ(column("SELECT * FROM t ORDER BY rowid", "name"), QStringList({"a", "b"}));
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(Database, OneStatementAtATime) {
    const Outcome<RecordSet> two = db.SQLSelect("SELECT 1; DROP TABLE t");
    ASSERT_FALSE(two);
    EXPECT_EQ(two.failure().why, "Only one statement can be run at a time");
    EXPECT_FALSE(db.SQLExecute("DELETE FROM t; DROP TABLE t"));
    EXPECT_EQ(column("SELECT * FROM t", "name").size(), 3);
    EXPECT_TRUE(succeeded(db.SQLExecute("DELETE FROM t WHERE name = 'a';  ")));  // a trailing separator is fine
}

TEST_F(Database, FailedSelectReportsTheEngineMessage) {
    const Outcome<RecordSet> nowhere = db.SQLSelect("SELECT * FROM nowhere");
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.failure().why, "no such table: nowhere");
    EXPECT_TRUE(db.SQLSelect("SELECT * FROM t"));
}

TEST_F(Database, QuotedNamesAndBoundValues) {
    EXPECT_EQ(quoteIdentifier("odd\"name"), "\"odd\"\"name\"");
    EXPECT_EQ(column("SELECT * FROM " + quoteIdentifier("odd\"name"), "v"), QStringList({"quoted"}));
    EXPECT_EQ(column("SELECT * FROM t WHERE name = ?", "n").size(), 0);
    auto rs = db.SQLSelect("SELECT * FROM t WHERE name = ?", {QString("a' OR '1'='1")});
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->isEOF());
}

TEST_F(Database, SchemasListOwnTablesAndColumns) {
    EXPECT_TRUE(db.SQLExecute("INSERT INTO log (word) VALUES ('w')"));  // makes sqlite_sequence
    QStringList tables;
    auto schema = db.TableSchema();
    ASSERT_TRUE(schema);
    for (; !schema->isEOF(); schema->MoveNext()) tables << schema->IdxField(1).StringValue();
    EXPECT_EQ(tables, QStringList({"t", "log", "odd\"name"}));

    QStringList columns;
    auto fields = db.FieldSchema("t");
    ASSERT_TRUE(fields);
    for (; !fields->isEOF(); fields->MoveNext()) columns << fields->Field("ColumnName").StringValue();
    EXPECT_EQ(columns, QStringList({"name", "n", "flag", "note"}));
}

TEST_F(Database, InsertRecordAndTransactions) {
    EXPECT_TRUE(db.Commit());  // no transaction open: nothing to do
    DatabaseRecord record;
    record.Column("name", "c");
    record.IntegerColumn("n", 3);
    record.BooleanColumn("flag", true);
    ASSERT_TRUE(db.InsertRecord("t", record));
    EXPECT_EQ(column("SELECT * FROM t WHERE name = 'c'", "flag"), QStringList({"1"}));

    ASSERT_TRUE(db.BeginTransaction());
    ASSERT_TRUE(db.SQLExecute("CREATE TABLE copy (v varchar)"));
    ASSERT_TRUE(db.Rollback());
    EXPECT_FALSE(db.SQLSelect("SELECT * FROM copy"));
}

// A connection opened for reading only reads, says it is read-only, and leaves the file as it was
// whatever it is asked to write.
TEST_F(Database, AReadOnlyConnectionReadsAndWritesNothing) {
    EXPECT_FALSE(db.isReadOnly());
    db.Close();
    const QByteArray before = fileBytes(path);
    SQLDatabase reader;
    reader.setDatabaseFile(path);
    reader.setReadOnly(true);
    ASSERT_TRUE(reader.Connect());
    EXPECT_TRUE(reader.isReadOnly());
    auto rows = reader.SQLSelect("SELECT name FROM t");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->RecordCount(), 3);
    EXPECT_FALSE(reader.SQLExecute("INSERT INTO log (word) VALUES ('never')"));
    const Outcome<void> made = reader.SQLExecute("CREATE TABLE never (v varchar)");
    ASSERT_FALSE(made);
    EXPECT_FALSE(made.failure().why.isEmpty());
    reader.Close();
    EXPECT_FALSE(reader.isReadOnly());
    EXPECT_EQ(fileBytes(path), before);
}

// Work left half done when the connection closes is not made permanent: the file keeps none of it,
// byte for byte.
TEST_F(Database, CloseRollsAnOpenTransactionBack) {
    const QByteArray before = fileBytes(path);
    ASSERT_TRUE(db.BeginTransaction());
    ASSERT_TRUE(db.SQLExecute("INSERT INTO log (word) VALUES ('half done')"));
    ASSERT_TRUE(db.SQLExecute("CREATE TABLE half (v varchar)"));
    db.Close();
    EXPECT_EQ(fileBytes(path), before);
    ASSERT_TRUE(db.Connect());
    EXPECT_TRUE(column("SELECT word FROM log", "word").isEmpty());
    EXPECT_FALSE(db.SQLSelect("SELECT * FROM half"));
}

// A transaction is not joined by another: the inner begin fails with a message, and the outer one
// goes on, its work committed or rolled back whole by its own caller.
TEST_F(Database, ATransactionBegunInsideAnotherIsRefused) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "outer commits" : "outer rolls back");
        ASSERT_TRUE(db.BeginTransaction());
        ASSERT_TRUE(db.SQLExecute("INSERT INTO log (word) VALUES ('outer')"));
        const Outcome<void> inner = db.BeginTransaction();
        ASSERT_FALSE(inner);
        EXPECT_FALSE(inner.failure().why.isEmpty());
        // Still the outer transaction: a second connection sees nothing of it yet.
        EXPECT_EQ(readRows("SELECT word FROM log"), QStringList{});
        ASSERT_TRUE(db.SQLExecute("INSERT INTO log (word) VALUES ('outer, more')"));
        ASSERT_TRUE(commit ? db.Commit() : db.Rollback());
        EXPECT_EQ(readRows("SELECT word FROM log"), commit ? QStringList({"outer", "outer, more"}) : QStringList{});
        ASSERT_TRUE(db.SQLExecute("DELETE FROM log"));
    }
}

TEST_F(Database, RecordSetOutlivesItsConnection) {
    auto rs = db.SQLSelect("SELECT * FROM t");
    ASSERT_TRUE(rs);
    db.Close();
    EXPECT_EQ(rs->Field("name").StringValue(), "a");
    rs->Edit();
    rs->Field("name").setStringValue("z");
    EXPECT_FALSE(rs->Update());
}

// A read that runs short of memory half way, caught as the program catches it, leaves no statement
// and no transaction open on the connection kept: another program's write finds the file free, and
// the work of the transaction is gone.
TEST_F(Database, WorkThatRunsShortOfMemoryLeavesTheFileFreeForOtherWriters) {
    ASSERT_TRUE(db.SQLExecute("CREATE TABLE big AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                              "WHERE n < 10000) SELECT n FROM c"));
    const auto readAll = [&] { ignoreOutcome(db.SQLSelect("SELECT * FROM big")); };  // ends in bad_alloc
    struct Case {
        const char* what;
        std::function<void()> work;
    } cases[] = {
        {"a read", readAll},
        {"a read in a transaction", [&] {
             SQLTransaction transaction(db);
             ASSERT_TRUE(transaction.begun());
             ASSERT_TRUE(db.SQLExecute("INSERT INTO log (word) VALUES ('half done')"));
             readAll();
             EXPECT_TRUE(succeeded(transaction.Commit()));  // not reached
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextLargeAllocationFails = true;
        bool ranShort = false;
        try {
            c.work();
        } catch (const std::bad_alloc&) {
            ranShort = true;
        }
        nextLargeAllocationFails = false;
        ASSERT_TRUE(ranShort);
        EXPECT_FALSE(db.inTransaction());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "INSERT INTO t VALUES ('other', 9, 0, '')", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
        sqlite3_close(other);
        EXPECT_EQ(column("SELECT word FROM log", "word"), QStringList{});
        EXPECT_EQ(column("SELECT count(*) AS n FROM big", "n"), QStringList{"10000"});
    }
}
