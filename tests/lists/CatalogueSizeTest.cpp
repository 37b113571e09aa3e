// The work over a file of many tables, counted on the program's connection by the engine's own
// trace: start-up and the catalogue list grow linearly with the number of tables, a copy and a
// delete not at all.
#include "ListsSupport.h"

#include "core/M_globals.h"
#include "lists/TableInputWindow.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/SQLDatabase.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

namespace {

// What a connection's statements have done: statements run, rows they gave, and the engine's steps
// (its work, rows it only looked at included).
struct SQLWork {
    qint64 statements = 0;
    qint64 rows = 0;
    qint64 steps = 0;
};

SQLWork operator-(const SQLWork& after, const SQLWork& before) {
    return {after.statements - before.statements, after.rows - before.rows, after.steps - before.steps};
}

// The work of every connection the process opens while it is there, by the engine's trace; the
// statement `marker` tells which connection ran it, and is not counted.
class TracedWork {
public:
    TracedWork() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&traceConnection)); }
    ~TracedWork() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&traceConnection)); }
    // The work so far of the connection of `db`.
    SQLWork of(SQLDatabase& db) {
        EXPECT_TRUE(succeeded(db.SQLSelect(marker)));
        return work()[marked()];
    }

private:
    static constexpr char marker[] = "SELECT 'the connection counted'";
    static std::map<sqlite3*, SQLWork>& work() {
        static std::map<sqlite3*, SQLWork> byConnection;
        return byConnection;
    }
    static sqlite3*& marked() {
        static sqlite3* connection = nullptr;
        return connection;
    }
    static int traceConnection(sqlite3* db, const char**, const void*) {
        work()[db] = {};
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &trace, nullptr);
        return SQLITE_OK;
    }
    static int trace(unsigned event, void*, void* what, void* text) {
        auto* statement = static_cast<sqlite3_stmt*>(what);
        SQLWork& counted = work()[sqlite3_db_handle(statement)];
        if (event == SQLITE_TRACE_STMT) {
            // Also at the start of each trigger, whose text is then a comment.
            const QByteArray sql = static_cast<const char*>(text);
            if (sql == marker) marked() = sqlite3_db_handle(statement);
            else if (!sql.startsWith("--")) ++counted.statements;
        } else if (event == SQLITE_TRACE_ROW) {
            ++counted.rows;
        } else if (event == SQLITE_TRACE_PROFILE) {
            counted.steps += sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0);
        }
        return 0;
    }
};

// `count` more hexagram-text tables, each with its catalogue row.
QString manyTables(int count) {
    QString sql;
    for (int i = 0; i < count; ++i)
        sql += QString("CREATE TABLE Hex%1 (NUMBER_BOOLEAN integer);"
                       "INSERT INTO TheTables VALUES ('Hex%1', 0, 1, 1, 'me');")
                   .arg(i);
    return sql;
}

struct Work {
    SQLWork start, schema, copy, remove;
};

// What each step reads over a file of `count` more tables: start-up, the catalogue list shown,
// a copy of the trigram table made through its dialog and that copy deleted, as the user does them.
Work workWith(int count) {
    Work work;
    TracedWork traced;
    StartedProgram program(validDatabaseSql() + manyTables(count));
    EXPECT_TRUE(program.started);
    if (!program.started) return work;
    SQLDatabase& db = *M_globals::db;
    work.start = traced.of(db);

    SQLWork before = traced.of(db);
    ListsWindow* lists = openLists(2);
    work.schema = traced.of(db) - before;
    EXPECT_EQ(lists->Lschema->ListCount(), count + 2);

    before = traced.of(db);
    clickRow(lists->Lschema, rowWith(lists->Lschema, 0, "TRIGRAMS_DEFAULT"));
    EXPECT_TRUE(ChooseMenuItem(lists, "Tablescopy"));
    StartedProgram::settle();
    TableInputWindow* dialog = findWindow<TableInputWindow>();
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return work;
    QTest::keyClicks(dialog->EFinput->lineEdit(), "Copied");
    QTest::keyClicks(dialog->EFcreator->lineEdit(), "me");
    QTest::mouseClick(dialog->PB_default, Qt::LeftButton);
    StartedProgram::settle();
    work.copy = traced.of(db) - before;
    const int copied = rowWith(lists->Lschema, 0, "Copied");
    EXPECT_EQ(copied, count + 2);  // last, as the file lists it
    EXPECT_EQ(lists->Lschema->Cell(copied, 3), "me");

    before = traced.of(db);
    clickRow(lists->Lschema, copied);
    program.dialogs.buttons = {DialogButton::Action};
    EXPECT_TRUE(ChooseMenuItem(lists, "Tablesdelete"));
    StartedProgram::settle();
    work.remove = traced.of(db) - before;
    EXPECT_EQ(rowWith(lists->Lschema, 0, "Copied"), -1);
    EXPECT_EQ(lists->Lschema->ListCount(), count + 2);
    EXPECT_EQ(readValue(program.databasePath(), "SELECT count(*) FROM sqlite_master WHERE name = 'Copied'"), "0");
    EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join("|").toStdString();
    return work;
}

// Twice the tables: no more statements, at most twice the rows and the engine's steps (a linear
// cost and a constant); a copy and a delete read exactly as much.
TEST(CatalogueSize, StartUpAndTheListGrowLinearlyACopyAndADeleteNotAtAll) {
    const Work once = workWith(150), twice = workWith(300);
    const struct {
        const char* what;
        SQLWork once, twice;
        bool grows;
    } cases[] = {{"start-up", once.start, twice.start, true},
                 {"catalogue list", once.schema, twice.schema, true},
                 {"copy", once.copy, twice.copy, false},
                 {"delete", once.remove, twice.remove, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(c.once.statements, 0);
        EXPECT_GT(c.once.steps, 0);
        EXPECT_EQ(c.twice.statements, c.once.statements);
        if (c.grows) {
            EXPECT_LE(c.twice.rows, 2 * c.once.rows);
            EXPECT_LE(c.twice.steps, 2 * c.once.steps);
        } else {
            EXPECT_EQ(c.twice.rows, c.once.rows);
        }
    }
}

}  // namespace
