// The database layer's writes on tables with rules of their own (triggers, conflict clauses,
// collations, foreign keys): each does what it meant or nothing, and says which.
#include "platform/SQLDatabase.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Names are unique, a clash replacing the row in the way; n may not go below 0. Rows a = 1, b = 2.
const char* const baseSql = R"(
    CREATE TABLE w (name TEXT COLLATE NOCASE UNIQUE ON CONFLICT REPLACE, n INTEGER CHECK (n >= 0));
    INSERT INTO w VALUES ('a', 1), ('b', 2);
    CREATE TABLE other (v);)";

// Every row of w, "name|n" in rowid order.
QStringList rowsOf(SQLDatabase& db) {
    QStringList rows;
    auto rs = db.SQLSelect("SELECT name, n FROM w ORDER BY rowid");
    for (; rs && !rs->isEOF(); rs->MoveNext()) rows << rs->IdxField(1).StringValue() + "|" + rs->IdxField(2).StringValue();
    return rows;
}

QString firstValue(SQLDatabase& db, const QString& sql) {
    auto rs = db.SQLSelect(sql);
    return rs && !rs->isEOF() ? rs->IdxField(1).StringValue() : QString("<none>");
}

// Makes the database `sql` describes in `folder` and connects `db` to it.
testing::AssertionResult madeAndConnected(const TestFolder& folder, SQLDatabase& db, const QString& sql) {
    const QString path = folder.path("db");
    if (!createDatabase(path, sql)) return testing::AssertionFailure() << "the database was not made";
    db.setDatabaseFile(path);
    return succeeded(db.Connect());
}

// The write of each case: a new row, a row read with its key changed or deleted.
Outcome<void> insertRow(SQLDatabase& db, const QString& name, qint64 n) {
    DatabaseRecord record;
    record.Column("name", name);
    record.IntegerColumn("n", n);
    return db.InsertRecord("w", record);
}
Outcome<void> updateRow(SQLDatabase& db, const QString& of, const char* column, const QVariant& value) {
    auto rs = db.SelectRows("w", "WHERE name = ?1 COLLATE BINARY", {of});
    if (!rs) return rs.failure();
    rs->MoveFirst();
    rs->Edit();
    if (value.typeId() == QMetaType::QString) rs->Field(column).setStringValue(value.toString());
    else rs->Field(column).setIntegerValue(value.toLongLong());
    return rs->Update();
}
Outcome<void> deleteRow(SQLDatabase& db, const QString& of) {
    auto rs = db.SelectRows("w", "WHERE name = ?1 COLLATE BINARY", {of});
    if (!rs) return rs.failure();
    rs->MoveFirst();
    return rs->DeleteRecord();
}

}  // namespace

TEST(CheckedWrite, EachWriteDoesWhatItMeantOrNothingAndSaysWhich) {
    const QStringList untouched{"a|1", "b|2"};
    struct Case {
        const char* what;
        const char* sql;  // run after baseSql
        std::function<Outcome<void>(SQLDatabase&)> write;
        QString says;  // the failure's why; empty: done
        Failure::Kind kind;
        QStringList rows;  // of w afterwards
    } cases[] = {
        {"a plain insert", "", [](SQLDatabase& db) { return insertRow(db, "c", 3); }, "", {}, {"a|1", "b|2", "c|3"}},
        {"a plain update", "", [](SQLDatabase& db) { return updateRow(db, "b", "n", 5); }, "", {}, {"a|1", "b|5"}},
        {"a plain delete", "", [](SQLDatabase& db) { return deleteRow(db, "b"); }, "", {}, {"a|1"}},
        // The table's ON CONFLICT REPLACE would delete "a"; the statement's own rule keeps it.
        {"an insert of a name the collation says is taken", "", [](SQLDatabase& db) { return insertRow(db, "A", 9); },
         "UNIQUE constraint failed: w.name", Failure::Kind::Other, untouched},
        {"a rename to a name taken", "", [](SQLDatabase& db) { return updateRow(db, "b", "name", "a"); },
         "UNIQUE constraint failed: w.name", Failure::Kind::Other, untouched},
        {"a value the table's check refuses", "", [](SQLDatabase& db) { return updateRow(db, "b", "n", -1); },
         "CHECK constraint failed: n >= 0", Failure::Kind::Other, untouched},
        {"an insert a trigger ignores",
         "CREATE TRIGGER t BEFORE INSERT ON w BEGIN SELECT RAISE(IGNORE); END;",
         [](SQLDatabase& db) { return insertRow(db, "c", 3); }, "the table w ignored it (a trigger of the file)",
         Failure::Kind::Ignored, untouched},
        {"an update a trigger ignores",
         "CREATE TRIGGER t BEFORE UPDATE ON w BEGIN SELECT RAISE(IGNORE); END;",
         [](SQLDatabase& db) { return updateRow(db, "b", "n", 5); }, "the table w ignored it (a trigger of the file)",
         Failure::Kind::Ignored, untouched},
        {"a delete a trigger ignores",
         "CREATE TRIGGER t BEFORE DELETE ON w BEGIN SELECT RAISE(IGNORE); END;",
         [](SQLDatabase& db) { return deleteRow(db, "b"); }, "the table w ignored it (a trigger of the file)",
         Failure::Kind::Ignored, untouched},
        {"a delete a trigger undoes",
         "CREATE TRIGGER t AFTER DELETE ON w BEGIN INSERT INTO w (rowid, name, n) VALUES (OLD.rowid, OLD.name, OLD.n); END;",
         [](SQLDatabase& db) { return deleteRow(db, "b"); }, "the table w ignored it (a trigger of the file)",
         Failure::Kind::Ignored, untouched},
        {"an insert a trigger refuses",
         "CREATE TRIGGER t BEFORE INSERT ON w BEGIN SELECT RAISE(ABORT, 'w is frozen'); END;",
         [](SQLDatabase& db) { return insertRow(db, "c", 3); }, "w is frozen", Failure::Kind::Other, untouched},
        {"an insert a trigger rewrites",
         "CREATE TRIGGER t AFTER INSERT ON w BEGIN UPDATE w SET name = upper(name) WHERE rowid = NEW.rowid; END;",
         [](SQLDatabase& db) { return insertRow(db, "c", 3); },
         "the table w did not keep what was written (a trigger or a column type of the file)", Failure::Kind::NotKept, untouched},
        {"an update a trigger rewrites",
         "CREATE TRIGGER t AFTER UPDATE OF n ON w BEGIN UPDATE w SET n = 0 WHERE rowid = NEW.rowid; END;",
         [](SQLDatabase& db) { return updateRow(db, "b", "n", 5); },
         "the table w did not keep what was written (a trigger or a column type of the file)", Failure::Kind::NotKept, untouched},
        // A column's type may store a text as a number: kept only where it reads back as that text.
        {"a text the column's type stores as the same number", "",
         [](SQLDatabase& db) { return updateRow(db, "b", "n", "5"); }, "", {}, {"a|1", "b|5"}},
        {"a text with a leading zero the column's type stores as a number", "",
         [](SQLDatabase& db) { return updateRow(db, "b", "n", "05"); },
         "the table w did not keep what was written (a trigger or a column type of the file)", Failure::Kind::NotKept, untouched},
        {"an inserted text the column's type stores as a whole number",
         "", [](SQLDatabase& db) {
             DatabaseRecord record;
             record.Column("name", "c");
             record.Column("n", "1.0");
             return db.InsertRecord("w", record);
         },
         "the table w did not keep what was written (a trigger or a column type of the file)", Failure::Kind::NotKept, untouched},
        // A number is compared as the column stores it: a text column keeps 7 as '7'.
        {"a number a text column stores as text", "", [](SQLDatabase& db) { return updateRow(db, "b", "name", 7); }, "",
         {}, {"a|1", "7|2"}},
        // The trigger's own REPLACE gives way to the statement's rule.
        {"a trigger's own insert or replace",
         "CREATE TRIGGER t AFTER INSERT ON w WHEN NEW.name = 'c' BEGIN INSERT OR REPLACE INTO w VALUES ('a', 7); END;",
         [](SQLDatabase& db) { return insertRow(db, "c", 3); }, "UNIQUE constraint failed: w.name", Failure::Kind::Other,
         untouched},
        {"a delete another table's foreign key restricts",
         "CREATE TABLE child (parent TEXT REFERENCES w(name) ON DELETE RESTRICT); INSERT INTO child VALUES ('b');",
         [](SQLDatabase& db) { return deleteRow(db, "b"); }, "FOREIGN KEY constraint failed", Failure::Kind::ForeignKey,
         untouched},
        {"a delete a deferred foreign key refuses at the commit",
         "CREATE TABLE child (parent TEXT REFERENCES w(name) DEFERRABLE INITIALLY DEFERRED); INSERT INTO child VALUES ('b');",
         [](SQLDatabase& db) { return deleteRow(db, "b"); }, "FOREIGN KEY constraint failed", Failure::Kind::ForeignKey,
         untouched},
        {"an update the other program's row is gone for",
         "", [](SQLDatabase& db) -> Outcome<void> {
             auto rs = db.SelectRows("w", "WHERE name = 'b'");
             if (!rs) return rs.failure();
             rs->MoveFirst();
             if (const Outcome<void> gone = db.SQLExecute("DELETE FROM w WHERE name = 'b'"); !gone) return gone;
             rs->Edit();
             rs->Field("n").setIntegerValue(5);
             return rs->Update();
         },
         "The row to update is no longer in the table w.", Failure::Kind::RowGone, {"a|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        SQLDatabase db;
        ASSERT_TRUE(madeAndConnected(folder, db, QString(baseSql) + c.sql));
        const Outcome<void> written = c.write(db);
        EXPECT_EQ(written ? QString() : written.failure().why, c.says);
        if (!written) {
            EXPECT_EQ(written.failure().kind, c.kind);
        }
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(rowsOf(db), c.rows);
        EXPECT_EQ(firstValue(db, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(firstValue(db, "PRAGMA foreign_key_check"), "<none>");
        // Another connection sees the same: nothing was left uncommitted or half done.
        SQLDatabase other;
        other.setDatabaseFile(db.DatabaseFile());
        ASSERT_TRUE(succeeded(other.Connect()));
        EXPECT_EQ(rowsOf(other), c.rows);
    }
}

// A value read with StoredValue goes back as it was read: its type and its bytes, in a column of no
// type as in a text column.
TEST(CheckedWrite, AStoredValueIsWrittenBackWithItsTypeAndBytes) {
    struct Case {
        const char* what;
        QVariant value;
        const char* stored;  // typeof and hex of v and of w afterwards
    } cases[] = {
        {"text not valid UTF-8", QVariant::fromValue(RawText{"L\xFF"}), "text 4CFF|text 4CFF"},
        {"a blob", QVariant(QByteArray("abc")), "blob 616263|blob 616263"},
        {"NULL", QVariant(), "null |null "},
        {"a number", QVariant(qint64(5)), "integer 35|text 35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        SQLDatabase db;
        ASSERT_TRUE(madeAndConnected(folder, db, "CREATE TABLE t (v, w TEXT); INSERT INTO t VALUES ('x', 'x');"));
        auto rs = db.SelectRows("t");
        ASSERT_TRUE(succeeded(rs));
        rs->MoveFirst();
        rs->Edit();
        rs->Field("v").setStoredValue(c.value);
        rs->Field("w").setStoredValue(c.value);
        EXPECT_TRUE(succeeded(rs->Update()));
        EXPECT_EQ(firstValue(db, "SELECT typeof(v) || ' ' || hex(v) || '|' || typeof(w) || ' ' || hex(w) FROM t"), c.stored);
    }
}

// Inside a transaction of the caller's, a write that did not do what it meant is undone alone: the
// work before it stays for the caller to commit or roll back.
TEST(CheckedWrite, AFailedWriteInsideATransactionUndoesItselfOnly) {
    TestFolder folder;
    SQLDatabase db;
    ASSERT_TRUE(madeAndConnected(folder, db, QString(baseSql) + "CREATE TRIGGER t BEFORE INSERT ON w WHEN NEW.n = 0 BEGIN "
                                                        "SELECT RAISE(IGNORE); END;"));
    struct Case {
        const char* what;
        std::function<Outcome<void>(SQLDatabase&)> write;
    } cases[] = {
        {"ignored", [](SQLDatabase& db) { return insertRow(db, "z", 0); }},
        {"refused", [](SQLDatabase& db) { return insertRow(db, "A", 4); }},
        {"rewritten", [](SQLDatabase& db) {
             if (const Outcome<void> made = db.SQLExecute("CREATE TEMP TRIGGER r AFTER UPDATE ON w BEGIN UPDATE w SET n = 0 "
                                                          "WHERE rowid = NEW.rowid AND NEW.n = 7; END"); !made)
                 return made;
             return updateRow(db, "a", "n", 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(succeeded(db.BeginTransaction()));
        ASSERT_TRUE(succeeded(insertRow(db, "c", 3)));
        EXPECT_FALSE(c.write(db));
        ASSERT_TRUE(db.inTransaction());
        EXPECT_EQ(rowsOf(db), QStringList({"a|1", "b|2", "c|3"}));
        ASSERT_TRUE(succeeded(db.Rollback()));
        ASSERT_TRUE(succeeded(db.SQLExecute("DROP TRIGGER IF EXISTS temp.r")));
        EXPECT_EQ(rowsOf(db), QStringList({"a|1", "b|2"}));
    }
}

// A name is the same as a stored one where the column's own collation says so, or where both are
// the same text by Unicode's canonical equivalence; the condition finds nothing else.
TEST(CheckedWrite, TheSameTextConditionFollowsTheColumnsCollationAndCanonicalEquivalence) {
    const QString composed = QString::fromUtf8("Caf\u00e9"), decomposed = QString::fromUtf8("Cafe\u0301");
    struct Case {
        const char* what;
        const char* collation;
        QString stored;
        QString asked;
        bool same;
    } cases[] = {
        {"equal", "BINARY", "waxing", "waxing", true},
        {"letter case, binary", "BINARY", "Waxing", "waxing", false},
        {"letter case, nocase", "NOCASE", "Waxing of the light", "waxing of the light", true},
        {"trailing blanks, rtrim", "RTRIM", "waxing", "waxing  ", true},
        {"a leading blank", "NOCASE", "waxing", " waxing", false},
        {"composed asked, decomposed stored", "BINARY", decomposed, composed, true},
        {"decomposed asked, composed stored", "BINARY", composed, decomposed, true},
        {"decomposed, another letter case, nocase", "NOCASE", decomposed, composed.toLower(), true},
        {"the Kelvin sign and K", "BINARY", QString(QChar(0x212A)), "K", true},
        {"a compatibility form is another name", "BINARY", QString(QChar(0xFB01)), "fi", false},
        {"another accent", "BINARY", composed, QString::fromUtf8("Caf\u00e8"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        SQLDatabase db;
        ASSERT_TRUE(madeAndConnected(folder, db, QString("CREATE TABLE n (name TEXT COLLATE %1); CREATE TABLE x (y);").arg(c.collation)));
        ASSERT_TRUE(succeeded(db.SQLExecute("INSERT INTO n VALUES (?1), (CAST(X'FF' AS TEXT)), (X'00'), (NULL)", {c.stored})));
        const Outcome<SameText> same = db.SameTextCondition("n", "NAME", c.asked, 2);
        ASSERT_TRUE(succeeded(same));
        auto rows = db.SQLSelect("SELECT name FROM n WHERE ?1 = 1 AND " + same->condition, QVariantList{1} + same->values);
        ASSERT_TRUE(succeeded(rows));
        EXPECT_EQ(rows->RecordCount(), c.same ? 1 : 0);
        // What is stored stays as it was stored.
        EXPECT_EQ(firstValue(db, "SELECT name FROM n WHERE rowid = 1"), c.stored);
    }
    // A file's own trigger or view can not call the program's function.
    TestFolder folder;
    SQLDatabase db;
    ASSERT_TRUE(madeAndConnected(folder, db, "CREATE TABLE n (name TEXT); CREATE VIEW v AS SELECT unicode_nfc(name) FROM n;"));
    EXPECT_FALSE(db.SQLSelect("SELECT * FROM v"));
}

TEST(CheckedWrite, TheConnectionEnforcesTheFilesForeignKeys) {
    TestFolder folder;
    const QString path = folder.path("db");
    ASSERT_TRUE(createDatabase(path, "CREATE TABLE p (id INTEGER PRIMARY KEY); CREATE TABLE c (p REFERENCES p(id));"));
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        SQLDatabase db;
        db.setDatabaseFile(path);
        db.setReadOnly(readOnly);
        ASSERT_TRUE(succeeded(db.Connect()));
        EXPECT_EQ(firstValue(db, "PRAGMA foreign_keys"), "1");
    }
    SQLDatabase db;
    db.setDatabaseFile(path);
    ASSERT_TRUE(succeeded(db.Connect()));
    const Outcome<void> orphan = db.SQLExecute("INSERT INTO c VALUES (5)");
    ASSERT_FALSE(orphan);
    EXPECT_EQ(orphan.failure().kind, Failure::Kind::ForeignKey);
}
