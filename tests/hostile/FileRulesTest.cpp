// The program on files whose tables have rules of their own (triggers, conflict clauses, a
// collation, foreign keys), on a file another program writes to, and on a file moved while open:
// each save, load and delete of a chain, and each window place stored at Quit, does what the user
// asked or nothing, and says which. The file is sound afterwards and holds every row that must stay.
#include "WriterSupport.h"

#include "chains/Whexchains.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "lists/ListsWindow.h"
#include "platform/Beep.h"
#include "platform/Listbox.h"
#include "platform/SQLDatabase.h"
#include "platform/Window.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString nameExists = "Hex Chain NAME ALREADY EXISTS";
const QString decomposed = QString::fromUtf8("Cafe\u0301 noir"), composed = QString::fromUtf8("Caf\u00e9 noir");

// The three chains every file starts with, and a fourth whose name is stored decomposed (NFD).
QString chainRows() {
    return "('Waxing of the light', 'w', '700,500;1,0'), ('Peace turns to standstill', 'p', '700,500;9,54;63,0'), "
           "('Long chain', 'l', '700,500;21,0'), ('" + decomposed + "', 'c', '700,500;42,0')";
}

Whexchains* openChains(int mode) {
    Whexchains* window = Whexchains::instance();
    window->wakeup(mode);
    StartedProgram::settle();
    return window;
}

int listedRow(Whexchains* window, const QString& name) {
    for (int r = 0; r < window->ListBox1->ListCount(); ++r)
        if (window->ListBox1->Cell(r, 0) == name) return r;
    return -1;
}

// Replaces the name field's text by typing it a character at a time, as a keyboard layout or an
// input method gives the characters that QTest has no key for (é, a combining accent).
void typeName(Whexchains* window, const QString& text) {
    QLineEdit* line = window->ef1[0]->lineEdit();
    line->clear();
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(character), Qt::NoModifier);
    EXPECT_EQ(line->text(), text);
}

void closeChains() {
    if (Whexchains* window = findWindow<Whexchains>()) window->Close();
    StartedProgram::settle();
}

// The file is sound and breaks none of its own foreign keys.
void expectSound(const QString& file) {
    EXPECT_EQ(integrityCheck(file), "ok");
    EXPECT_EQ(readRows(file, "PRAGMA foreign_key_check"), QStringList());
}

// The name of every row, as stored, in rowid order.
QStringList names(const QString& file) { return readRows(file, "SELECT NAME FROM HexChains ORDER BY rowid"); }

}  // namespace

// HexChains made by other tools, each with a rule of its own: through the window's own list and
// buttons, Load loads, Delete deletes the chosen chain or says why not, Save stores the new chain
// or says why not and keeps what was typed, and a name the file's rule calls taken is warned of as
// any name in use, never saved over another chain.
TEST(FileRules, EachSaveLoadAndDeleteOfAChainDoesWhatWasAskedOrNothingAndSaysWhich) {
    const QString ignored = "the table HexChains ignored it (a trigger of the file)";
    const QStringList all{"Waxing of the light", "Peace turns to standstill", "Long chain", decomposed};
    const QStringList peaceGone{"Waxing of the light", "Long chain", decomposed};
    struct Shape {
        const char* what;
        QString make;      // HexChains made again (its rows put in after), and anything beside it
        QString deleteSays;  // empty: deleted
        QString saveSays;    // empty: saved
        QString taken;       // a name the file's rule or canonical equivalence calls taken
        QString takenBy;     // the listed name it is taken by
    };
    const Shape shapes[] = {
        {"plain", "CREATE TABLE HexChains (NAME varchar, comment varchar, chain varchar);", {}, {}, "Waxing of the light",
         "Waxing of the light"},
        {"triggers that ignore every change",
         "CREATE TABLE HexChains (NAME varchar, comment varchar, chain varchar);"
         "CREATE TRIGGER in_ig BEFORE INSERT ON HexChains WHEN NEW.NAME = 'my new chain' BEGIN SELECT RAISE(IGNORE); END;"
         "CREATE TRIGGER up_ig BEFORE UPDATE ON HexChains BEGIN SELECT RAISE(IGNORE); END;"
         "CREATE TRIGGER de_ig BEFORE DELETE ON HexChains BEGIN SELECT RAISE(IGNORE); END;",
         "The chain \"Peace turns to standstill\" was not deleted: " + ignored,
         "The chain \"my new chain\" was not saved: " + ignored, "Long chain", "Long chain"},
        {"names COLLATE NOCASE UNIQUE ON CONFLICT REPLACE",
         "CREATE TABLE HexChains (NAME varchar COLLATE NOCASE UNIQUE ON CONFLICT REPLACE, comment varchar, chain varchar);",
         {}, {}, "waxing of the light", "Waxing of the light"},
        {"a name in use only by canonical equivalence",
         "CREATE TABLE HexChains (NAME varchar, comment varchar, chain varchar);", {}, {}, composed, decomposed},
        {"names UNIQUE, the trigger's own REPLACE overridden",
         "CREATE TABLE HexChains (NAME varchar UNIQUE, comment varchar, chain varchar);"
         "CREATE TRIGGER dup AFTER INSERT ON HexChains WHEN NEW.NAME = 'my new chain' BEGIN "
         "INSERT OR REPLACE INTO HexChains VALUES ('Long chain', NEW.comment, NEW.chain); END;",
         {}, "The chain \"my new chain\" was not saved: UNIQUE constraint failed: HexChains.NAME", "LONG CHAIN", "LONG CHAIN"},
        {"a chain another table refers to, ON DELETE RESTRICT",
         "CREATE TABLE HexChains (NAME varchar UNIQUE, comment varchar, chain varchar);"
         "CREATE TABLE Readings (chain varchar REFERENCES HexChains(NAME) ON DELETE RESTRICT);"
         "INSERT INTO Readings VALUES ('Peace turns to standstill'); INSERT INTO TheTables VALUES ('Readings', 7, 0, 1, 'me');",
         "The chain \"Peace turns to standstill\" was not deleted: another table of the file refers to it (FOREIGN KEY "
         "constraint failed)",
         {}, "Long chain", "Long chain"},
        {"a trigger that rewrites a saved name",
         "CREATE TABLE HexChains (NAME varchar, comment varchar, chain varchar);"
         "CREATE TRIGGER shout AFTER INSERT ON HexChains WHEN NEW.NAME = 'my new chain' BEGIN UPDATE HexChains SET NAME = upper(NAME) WHERE rowid = "
         "NEW.rowid; END;",
         {}, "The chain \"my new chain\" was not saved: the table HexChains did not keep what was written (a trigger or a "
             "column type of the file)",
         "Long chain", "Long chain"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        QString rows = chainRows();
        // The name written in capitals is a name of its own to the binary collation.
        if (shape.takenBy == "LONG CHAIN") rows += ", ('LONG CHAIN', '', '700,500;0,0')";
        ChainsProgram chains("DROP TABLE HexChains; " + shape.make + "INSERT INTO HexChains (NAME, comment, chain) VALUES " +
                             rows + ";");
        ASSERT_TRUE(chains.program.started) << chains.program.dialogs.messages.join(" | ").toStdString();
        const QString file = chains.program.databasePath();
        QStringList& messages = chains.program.dialogs.messages;
        const QStringList before = names(file);
        chains.build({42});

        // Load: nothing is written.
        Whexchains* window = openChains(2);
        clickRow(window->ListBox1, listedRow(window, "Peace turns to standstill"));
        clickOn(window->PBsave);
        EXPECT_EQ(chains.display->theHexChain, "9,54;63,0");
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

        // Delete.
        window = openChains(0);
        clickRow(window->ListBox1, listedRow(window, "Peace turns to standstill"));
        clickOn(window->PBsave);
        if (shape.deleteSays.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
            EXPECT_EQ(names(file), QStringList(before).filter(QRegularExpression("^(?!Peace)")));
            EXPECT_EQ(listedRow(window, "Peace turns to standstill"), -1);
        } else {
            EXPECT_EQ(messages, QStringList{shape.deleteSays});
            EXPECT_EQ(names(file), before);
            EXPECT_GE(listedRow(window, "Peace turns to standstill"), 0);
        }
        expectSound(file);
        closeChains();
        messages.clear();
        const QStringList afterDelete = names(file);

        // Save of a new name.
        window = openChains(1);
        typeInto(window->ef1[0], "my new chain");
        typeInto(window->ef1[1], "typed");
        clickOn(window->PBsave);
        if (shape.saveSays.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
            EXPECT_EQ(names(file), afterDelete + QStringList{"my new chain"});
            EXPECT_EQ(findWindow<Whexchains>(), nullptr);
        } else {
            EXPECT_EQ(messages, QStringList{shape.saveSays});
            EXPECT_EQ(names(file), afterDelete);
            ASSERT_EQ(findWindow<Whexchains>(), window);
            EXPECT_EQ(window->ef1[0]->Text(), "my new chain");
            EXPECT_EQ(window->ef1[1]->Text(), "typed");
        }
        expectSound(file);
        closeChains();
        messages.clear();
        const QStringList afterSave = names(file);

        // Save of a name in use by the file's rule: warned of as any name in use.
        window = openChains(1);
        typeName(window, shape.taken);
        const int beeps = beepCount();
        clickOn(window->PBsave);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        EXPECT_EQ(beepCount(), beeps + 1);
        EXPECT_EQ(window->StaticText1[0]->Text(), nameExists);
        EXPECT_EQ(window->ListBox1->ListIndex(), listedRow(window, shape.takenBy));
        EXPECT_EQ(names(file), afterSave);
        expectSound(file);
        closeChains();
    }
}

// A name saved is stored as the user typed it, whatever form of it the file holds: a composed name
// beside a decomposed one is refused, a new composed or decomposed name is stored byte for byte.
TEST(FileRules, ANameIsStoredAsTypedAndComparedByCanonicalEquivalence) {
    struct Case {
        QString typed;
        bool taken;
    } cases[] = {
        {composed, true},
        {decomposed, true},
        {QString::fromUtf8("Cafe\u0301 au lait"), false},
        {QString::fromUtf8("Caf\u00e9 cr\u00e8me"), false},
        {QString::fromUtf8("\u212A"), false},  // the Kelvin sign, stored beside no K
    };
    ChainsProgram chains("INSERT INTO HexChains VALUES ('" + decomposed + "', '', '700,500;42,0');");
    ASSERT_TRUE(chains.program.started);
    const QString file = chains.program.databasePath();
    chains.build({1, 9});
    int next = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A chain of its own each time: no chain saved before is asked about.
        chains.display->newhex(next++ % 2 ? 9 : 63, true);
        Whexchains* window = openChains(1);
        typeName(window, c.typed);
        clickOn(window->PBsave);
        const QString bytes = QString::fromLatin1(c.typed.toUtf8().toHex());
        EXPECT_EQ(readRows(file, "SELECT count(*) FROM HexChains WHERE hex(NAME) = upper('" + bytes + "')"),
                  QStringList{c.taken && c.typed != decomposed ? "0" : "1"});
        EXPECT_EQ(findWindow<Whexchains>() != nullptr, c.taken);
        if (c.taken) {
            EXPECT_EQ(window->StaticText1[0]->Text(), nameExists);
        }
        closeChains();
    }
    // The K typed now is taken by the Kelvin sign.
    chains.display->newhex(next % 2 ? 9 : 63, true);
    Whexchains* window = openChains(1);
    typeInto(window->ef1[0], "K");
    clickOn(window->PBsave);
    EXPECT_EQ(window->StaticText1[0]->Text(), nameExists);
    EXPECT_TRUE(chains.program.dialogs.messages.isEmpty());
}

// Another program commits to a table of its own between each of the user's steps, as a program
// that writes every few tenths of a second does: the chain chosen is loaded and deleted all the
// same. Where that program changes or deletes the chain chosen itself, the window says so, naming it.
TEST(FileRules, AnotherProgramWritingElsewhereNeverStopsALoadOrADelete) {
    ChainsProgram chains("CREATE TABLE Journal (at integer); INSERT INTO TheTables VALUES ('Journal', 7, 0, 1, 'me'); "
                         "INSERT INTO HexChains VALUES " + chainRows() + ";");
    ASSERT_TRUE(chains.program.started);
    const QString file = chains.program.databasePath();
    SQLDatabase other;
    other.setDatabaseFile(file);
    ASSERT_TRUE(succeeded(other.Connect()));
    int writes = 0;
    const auto elsewhere = [&] { ASSERT_TRUE(succeeded(other.SQLExecute("INSERT INTO Journal VALUES (?1)", {++writes}))); };
    chains.build({42});
    QStringList& messages = chains.program.dialogs.messages;

    struct Case {
        const char* how;
        int mode;
        const char* changeSql;  // the other program's change of the chosen chain, before the action
        QString says;
    } cases[] = {
        {"a click and Load", 2, "", {}},
        {"a double click", 2, "", {}},
        {"a click and Delete", 0, "", {}},
        {"the Down key and Delete", 0, "", {}},
        {"a click and Delete of a chain changed meanwhile", 0, "UPDATE HexChains SET comment = 'theirs' WHERE NAME = 'Long chain'",
         "can't find record: the chain \"Long chain\" was changed since it was listed."},
        {"a click and Load of a chain deleted meanwhile", 2, "DELETE FROM HexChains WHERE NAME = 'Long chain'",
         "can't find record: the chain \"Long chain\" was deleted since it was listed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(succeeded(M_globals::db->SQLExecute("DELETE FROM HexChains")));
        ASSERT_TRUE(succeeded(
            M_globals::db->SQLExecute("INSERT INTO HexChains VALUES ('first', '', '700,500;1,0'), "
                                      "('Long chain', 'l', '700,500;21,0'), ('last', '', '700,500;63,0')")));
        chains.display->DoLoadHexChain("700,500;42,0");
        messages.clear();
        Whexchains* window = openChains(c.mode);
        elsewhere();
        const std::string how = c.how;
        if (how == "the Down key and Delete") {
            clickRow(window->ListBox1, 0);
            elsewhere();
            QTest::keyClick(window->ListBox1, Qt::Key_Down);
        } else if (how == "a double click") {
            doubleClickRow(window->ListBox1, 1);
        } else {
            clickRow(window->ListBox1, 1);
            EXPECT_EQ(window->ef1[1]->Text(), "l");
        }
        elsewhere();
        if (*c.changeSql) {
            ASSERT_TRUE(succeeded(other.SQLExecute(c.changeSql)));
        }
        const QStringList before = names(file);
        if (how != "a double click") clickOn(window->PBsave);
        StartedProgram::settle();
        EXPECT_EQ(messages, c.says.isEmpty() ? QStringList() : QStringList{c.says});
        if (!c.says.isEmpty()) {
            EXPECT_EQ(names(file), before);
            EXPECT_EQ(chains.display->theHexChain, "42,0");
            ASSERT_EQ(findWindow<Whexchains>(), window);
            EXPECT_EQ(window->ListBox1->ListIndex(), -1);
        } else if (c.mode == 2) {
            EXPECT_EQ(chains.display->theHexChain, "21,0");
            EXPECT_EQ(findWindow<Whexchains>(), nullptr);
        } else {
            EXPECT_EQ(names(file), QStringList({"first", "last"}));
        }
        EXPECT_EQ(readRows(file, "SELECT count(*) FROM Journal"), QStringList{QString::number(writes)});
        expectSound(file);
        closeChains();
    }
}

// The file renamed or deleted while the program has it open: a save or a delete says so, naming the
// file, instead of calling it read-only, and the window keeps what was typed.
TEST(FileRules, ASaveOrDeleteOnAFileMovedWhileOpenSaysSo) {
    struct Case {
        const char* what;
        std::function<bool(const QString& file)> move;
    } cases[] = {
        {"renamed", [](const QString& file) { return QFile::rename(file, file + ".moved"); }},
        {"deleted", [](const QString& file) { return QFile::remove(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChainsProgram chains("INSERT INTO HexChains VALUES ('rise', '', '700,500;63,0');");
        ASSERT_TRUE(chains.program.started);
        const QString file = chains.program.databasePath();
        const QString moved = shown(file) + " was moved or deleted while the program had it open.";
        QStringList& messages = chains.program.dialogs.messages;
        chains.build({1, 9});
        Whexchains* window = openChains(0);
        ASSERT_TRUE(c.move(file));
        clickRow(window->ListBox1, 0);
        clickOn(window->PBsave);
        EXPECT_EQ(messages, QStringList{"The chain \"rise\" was not deleted: the file " + moved});
        EXPECT_EQ(window->ListBox1->ListCount(), 1);
        messages.clear();

        window = openChains(1);
        typeInto(window->ef1[0], "mine");
        clickOn(window->PBsave);
        EXPECT_EQ(messages, QStringList{"The chain \"mine\" was not saved: the file " + moved});
        ASSERT_EQ(findWindow<Whexchains>(), window);
        EXPECT_EQ(window->ef1[0]->Text(), "mine");
        closeChains();
        if (QFile::exists(file + ".moved")) {
            EXPECT_EQ(names(file + ".moved"), QStringList{"rise"});
            expectSound(file + ".moved");
        }
        messages.clear();
    }
}

// ProgramPrefs made by other tools, each with a rule of its own: at Quit the place of each window
// is stored in the first row, or the window says why it was not, and no other row is touched.
TEST(FileRules, AtQuitEachWindowPlaceIsStoredOrSaidNotStoredAndNoOtherRowIsTouched) {
    const QString columns = "font_above, font_title, font_judgement, font_short, font_sixnines, font_text, DisplayW, ListsW, "
                            "ChainW, TextW";
    const QString twoRows = "SELECT font_above, font_title, font_judgement, font_short, font_sixnines, font_text, '', '', '', '' "
                            "FROM Prefs UNION ALL SELECT font_above, font_title, font_judgement, font_short, font_sixnines, "
                            "font_text, 'second', 'second', '', '' FROM Prefs";
    const QString ignored = "the table ProgramPrefs ignored it (a trigger of the file)";
    struct Shape {
        const char* what;
        QString make;  // ProgramPrefs again, from the test file's row kept as Prefs
        QString listsSays = {}, displaySays = {};  // why the place was not stored; empty: it was
        bool secondTakesDisplayPlace = false;  // the second row holds the display window's place before Quit
        bool move = false;                     // the file is renamed before Quit
    };
    const Shape shapes[] = {
        {"plain", QString("CREATE TABLE ProgramPrefs (%1); INSERT INTO ProgramPrefs %2;").arg(columns, twoRows)},
        {"a trigger that ignores every update",
         QString("CREATE TABLE ProgramPrefs (%1); INSERT INTO ProgramPrefs %2; CREATE TRIGGER kept BEFORE UPDATE ON "
                 "ProgramPrefs BEGIN SELECT RAISE(IGNORE); END;").arg(columns, twoRows),
         ignored, ignored},
        {"a trigger that rewrites the lists window's place",
         QString("CREATE TABLE ProgramPrefs (%1); INSERT INTO ProgramPrefs %2; CREATE TRIGGER home AFTER UPDATE OF ListsW ON "
                 "ProgramPrefs BEGIN UPDATE ProgramPrefs SET ListsW = '0,0,200,200' WHERE rowid = NEW.rowid; END;")
             .arg(columns, twoRows),
         "the table ProgramPrefs did not keep what was written (a trigger or a column type of the file)"},
        // The table's REPLACE would delete the second row, which holds the same place.
        {"the display place UNIQUE ON CONFLICT REPLACE, the second row holding it",
         QString("CREATE TABLE ProgramPrefs (%1); INSERT INTO ProgramPrefs %2;")
             .arg(QString(columns).replace("DisplayW", "DisplayW UNIQUE ON CONFLICT REPLACE"), twoRows),
         {}, "UNIQUE constraint failed: ProgramPrefs.DisplayW", true},
        {"the file moved", QString("CREATE TABLE ProgramPrefs (%1); INSERT INTO ProgramPrefs %2;").arg(columns, twoRows), {}, {},
         false, true},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        StartedProgram program(validDatabaseSql() + "ALTER TABLE ProgramPrefs RENAME TO Prefs; " + shape.make + " DROP TABLE Prefs;");
        ASSERT_TRUE(program.started);
        QString file = program.databasePath();
        displayWindow* display = displayWindow::instance();
        display->setBounds(50, 20, 400, 520);
        ChooseMenuItem(display, "Filegetdbscheme");
        StartedProgram::settle();
        ListsWindow* lists = findWindow<ListsWindow>();
        ASSERT_NE(lists, nullptr);
        lists->setBounds(120, 140, 300, 420);
        StartedProgram::settle();
        const QString displayPlace = boundsString(*display), listsPlace = boundsString(*lists), displayTitle = display->Title();
        if (shape.secondTakesDisplayPlace) {
            ASSERT_TRUE(succeeded(M_globals::db->SQLExecute("UPDATE ProgramPrefs SET DisplayW = ?1 WHERE rowid = 2", {displayPlace})));
        }
        QString listsSays = shape.listsSays, displaySays = shape.displaySays;
        if (shape.move) {
            ASSERT_TRUE(QFile::rename(file, file + ".moved"));
            listsSays = displaySays = "the file " + shown(file) + " was moved or deleted while the program had it open.";
            file += ".moved";
        }
        const QString second = readValue(file, "SELECT DisplayW || '|' || ListsW FROM ProgramPrefs WHERE rowid = 2");
        ASSERT_TRUE(ChooseMenuItem(lists, "FileQuit"));
        StartedProgram::settle();
        ASSERT_TRUE(program.app().hasShutDown());

        QStringList says;
        if (!listsSays.isEmpty()) says << "The place of the window \"Schema\" was not saved: " + listsSays;
        if (!displaySays.isEmpty()) says << "The place of the window \"" + displayTitle + "\" was not saved: " + displaySays;
        EXPECT_EQ(program.dialogs.messages, says);
        EXPECT_EQ(readValue(file, "SELECT ListsW FROM ProgramPrefs WHERE rowid = 1"), listsSays.isEmpty() ? listsPlace : "");
        EXPECT_EQ(readValue(file, "SELECT DisplayW FROM ProgramPrefs WHERE rowid = 1"), displaySays.isEmpty() ? displayPlace : "");
        EXPECT_EQ(readValue(file, "SELECT DisplayW || '|' || ListsW FROM ProgramPrefs WHERE rowid = 2"), second);
        EXPECT_EQ(readValue(file, "SELECT count(*) FROM ProgramPrefs"), "2");
        EXPECT_EQ(integrityCheck(file), "ok");
    }
}
