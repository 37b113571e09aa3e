// The saved-chains window as the user drives it from the display window: its three modes, saving
// with the name and chain checks, loading by button and by double click, deleting, closing.
#include "ChainsSupport.h"

#include "app/MenuBar1.h"
#include "chains/Whexchains.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "platform/Beep.h"
#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/SQLDatabase.h"
#include "platform/Timer.h"
#include "support/StandIns.h"

#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString headingList = "Hex Chains:";
const QString nameExists = "Hex Chain NAME ALREADY EXISTS";
const QString chainQuestion = "Hex_chain CHAIN ALREADY EXISTS: Save anyway?";
const QColor red(255, 0, 0), black(0, 0, 0);

class SavedChains : public ::testing::Test {
protected:
    explicit SavedChains(const QString& moreSql = QString()) : chains(moreSql) {}

    Whexchains* open(int mode) {
        Whexchains* window = Whexchains::instance();
        window->wakeup(mode);
        StartedProgram::settle();
        return window;
    }
    // The stored form of the chain the display window shows now.
    QString shownStoredForm() const {
        return M_globals::storedChainForm(chains.display->drawbuffer->Width(), chains.display->drawbuffer->Height(),
                                          chains.display->theHexChain);
    }
    void addRow(const QString& name, const QString& comment, const QString& chain) {
        ASSERT_TRUE(M_globals::db->SQLExecute("INSERT INTO HexChains VALUES (?1, ?2, ?3)", {name, comment, chain}));
    }
    QStringList stored() const {
        return readRows(chains.program.databasePath(), "SELECT NAME, comment, chain FROM HexChains ORDER BY rowid");
    }
    static QString heading(Whexchains* window) { return window->StaticText1[0]->Text(); }
    static QColor headingColour(Whexchains* window) {
        return window->StaticText1[0]->palette().color(QPalette::WindowText);
    }
    static QStringList listed(Whexchains* window) {
        QStringList rows;
        for (int r = 0; r < window->ListBox1->ListCount(); ++r) rows << window->ListBox1->Cell(r, 0);
        return rows;
    }
    static bool isOpen() { return findWindow<Whexchains>() != nullptr; }

    ChainsProgram chains;
};

}  // namespace

TEST_F(SavedChains, EachModeSetsTheButtonAndTheFieldsAndListsTheNames) {
    struct Case {
        int mode;
        const char* caption;
        bool enabled;
        bool readOnly;
    } cases[] = {{0, "Delete", false, true}, {1, "Save", true, false}, {2, "Load", false, true}};

    Whexchains* window = open(1);
    EXPECT_EQ(heading(window), "No Hex Chains");
    EXPECT_EQ(window->ListBox1->ListCount(), 0);
    EXPECT_EQ(window->Title(), "Hex Chains");
    EXPECT_EQ(window->Width(), 340);
    EXPECT_EQ(window->Height(), 510);

    addRow("first", "one", "700,500;1,8;9,0");
    addRow("second", "", "270,400;21,0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        window->wakeup(c.mode);
        EXPECT_EQ(window->PBsave->Caption(), c.caption);
        EXPECT_EQ(window->PBsave->Enabled(), c.enabled);
        EXPECT_EQ(window->ef1[0]->ReadOnly(), c.readOnly);
        EXPECT_EQ(window->ef1[1]->ReadOnly(), c.readOnly);
        EXPECT_EQ(heading(window), headingList);
        EXPECT_EQ(listed(window), QStringList({"first", "second"}));
        // Only the names show; the stored chain is read when the row is chosen.
        EXPECT_EQ(window->ListBox1->columnCount(), 1);
    }
}

TEST_F(SavedChains, TheDisplayWindowOffersSaveForTwoHexagramsAndOpensTheWindowAsItsSheet) {
    struct Case {
        std::vector<int> codes;
        const char* item;
        bool offered;
        int mode;
    } cases[] = {
        // Each case adds its hexagrams to the chain of the cases before it.
        {{}, "HexChainssave", false, -1}, {{}, "HexChainsLoad", true, 2},    {{}, "HexChainsDelete", true, 0},
        {{1}, "HexChainssave", false, -1}, {{9}, "HexChainssave", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (int code : c.codes) chains.display->newhex(code, true);
        EXPECT_EQ(ChooseMenuItem(chains.display, c.item), c.offered);
        StartedProgram::settle();
        Whexchains* window = findWindow<Whexchains>();
        ASSERT_EQ(window != nullptr, c.offered);
        if (window) {
            EXPECT_EQ(window->thetype, c.mode);
            EXPECT_EQ(windowAt(0), window);
            EXPECT_EQ(windowAt(1), chains.display);
            window->Close();
            StartedProgram::settle();
        }
    }
}

TEST_F(SavedChains, SaveStoresTheShownChainUnderTheNameAndCommentAsTypedAndCloses) {
    chains.build({1, 9, 63});
    ASSERT_TRUE(ChooseMenuItem(chains.display, "HexChainssave"));
    Whexchains* window = findWindow<Whexchains>();
    ASSERT_NE(window, nullptr);
    typeInto(window->ef1[0], "  my chain");
    typeInto(window->ef1[1], "asked at dawn");
    const QString form = shownStoredForm();
    EXPECT_TRUE(form.endsWith(";1,8;9,54;63,0"));
    clickOn(window->PBsave);
    EXPECT_EQ(stored(), QStringList({"  my chain|asked at dawn|" + form}));
    EXPECT_FALSE(isOpen());

    // Stored and loaded back, the chain is the one that was shown.
    chains.display->DoLoadHexChain("0,500;0,0");
    Whexchains* again = open(2);
    clickRow(again->ListBox1, 0);
    clickOn(again->PBsave);
    EXPECT_EQ(chains.display->theHexChain, "1,8;9,54;63,0");
}

TEST_F(SavedChains, SaveRefusesABlankNameOrAListedNameAndAsksAboutAListedChain) {
    struct Case {
        const char* what;
        const char* name;
        bool chainListed;  // row 1 holds the shown chain
        QString heading;   // empty: the heading stays as it was
        int selected;      // the row the warning selects, -1 none
        bool timer;
    } cases[] = {
        {"empty name", "", false, "", -1, false},
        {"blanks only", "   ", true, "", -1, false},
        {"listed name", "second", false, nameExists, 1, true},
        {"listed name and chain", "second", true, nameExists, 1, true},
        {"listed chain", "new name", true, chainQuestion, 1, false},
        {"name differs by a leading blank", " second", false, "stored", -1, false},
    };
    chains.build({1, 9, 63});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(succeeded(M_globals::db->SQLExecute("DELETE FROM HexChains")));
        addRow("first", "", "700,500;1,0");
        addRow("second", "", c.chainListed ? shownStoredForm() : "700,500;9,0");
        const QStringList before = stored();
        Whexchains* window = open(1);
        typeInto(window->ef1[0], c.name);
        const int beeps = beepCount();
        clickOn(window->PBsave);
        if (c.heading == "stored") {
            EXPECT_FALSE(isOpen());
            EXPECT_EQ(stored().size(), 3);
            continue;
        }
        ASSERT_TRUE(isOpen());
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(beepCount(), beeps + 1);
        EXPECT_EQ(heading(window), c.heading.isEmpty() ? headingList : c.heading);
        EXPECT_EQ(headingColour(window), c.heading.isEmpty() ? black : red);
        EXPECT_EQ(window->ListBox1->ListIndex(), c.selected);
        EXPECT_EQ(window->Timer1->Enabled(), c.timer);
        EXPECT_EQ(window->Timer1->Period(), 2500);
        window->Close();
        StartedProgram::settle();
    }
}

TEST_F(SavedChains, ASecondSaveAnswersTheQuestionUntilANameWarningHasReplacedIt) {
    chains.build({1, 9});
    addRow("first", "", shownStoredForm());
    Whexchains* window = open(1);
    typeInto(window->ef1[0], "first");
    clickOn(window->PBsave);
    EXPECT_EQ(heading(window), nameExists);
    // The warning clears itself 2500 ms later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heading(window) == headingList; }, 4000));
    EXPECT_EQ(headingColour(window), black);
    EXPECT_FALSE(window->Timer1->Enabled());

    typeInto(window->ef1[0], "again");
    clickOn(window->PBsave);
    EXPECT_EQ(heading(window), chainQuestion);
    typeInto(window->ef1[0], "first");
    clickOn(window->PBsave);
    EXPECT_EQ(heading(window), nameExists);
    window->Timer1_Action();  // as the timer fires
    typeInto(window->ef1[0], "again");
    clickOn(window->PBsave);
    EXPECT_EQ(heading(window), chainQuestion) << "the question is asked anew";
    clickOn(window->PBsave);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(stored(), QStringList({"first||" + shownStoredForm(), "again|<null>|" + shownStoredForm()}));
}

TEST_F(SavedChains, AFailedSaveShowsTheEnginesMessageAndKeepsWhatWasTyped) {
    chains.build({1, 9});
    ASSERT_TRUE(succeeded(M_globals::db->SQLExecute(
        "CREATE TRIGGER refuse BEFORE INSERT ON HexChains BEGIN SELECT RAISE(ABORT, 'chains are frozen'); END")));
    Whexchains* window = open(1);
    typeInto(window->ef1[0], "name");
    typeInto(window->ef1[1], "comment");
    clickOn(window->PBsave);
    EXPECT_EQ(chains.program.dialogs.messages, QStringList({"The chain \"name\" was not saved: chains are frozen"}));
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(window->ef1[0]->Text(), "name");
    EXPECT_EQ(window->ef1[1]->Text(), "comment");
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(SavedChains, SaveWithNoChainShownStoresNothing) {
    Whexchains* window = open(1);
    typeInto(window->ef1[0], "empty");
    const int beeps = beepCount();
    clickOn(window->PBsave);
    EXPECT_EQ(beepCount(), beeps + 1);
    EXPECT_EQ(chains.program.dialogs.messages, QStringList({"The display window shows no chain to save."}));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(isOpen());
}

TEST_F(SavedChains, AClickShowsTheRowsNameAndCommentAndASecondClickDeselects) {
    addRow("first", "one", "700,500;1,8;9,0");
    addRow("second", "", "270,400;21,0");
    Whexchains* window = open(2);
    clickRow(window->ListBox1, 0);
    EXPECT_EQ(window->ef1[0]->Text(), "first");
    EXPECT_EQ(window->ef1[1]->Text(), "one");
    EXPECT_TRUE(window->PBsave->Enabled());
    EXPECT_EQ(window->ListBox1->ListIndex(), 0);
    clickRow(window->ListBox1, 1);
    EXPECT_EQ(window->ef1[0]->Text(), "second");
    EXPECT_EQ(window->ef1[1]->Text(), "");
    EXPECT_EQ(window->theRowSelected, 1);

    clickRow(window->ListBox1, 1);
    EXPECT_EQ(window->ListBox1->ListIndex(), -1);
    EXPECT_FALSE(window->PBsave->Enabled());
    EXPECT_EQ(window->ef1[0]->Text(), "second");

    // In save mode a click only selects: the fields keep what the user typed.
    window->wakeup(1);
    typeInto(window->ef1[0], "typed");
    clickRow(window->ListBox1, 0);
    EXPECT_EQ(window->ef1[0]->Text(), "typed");
    EXPECT_TRUE(window->PBsave->Enabled());
}

TEST_F(SavedChains, LoadByButtonOrDoubleClickReplacesTheDisplayedChainAndCloses) {
    addRow("first", "", "700,500;1,8;9,0");
    addRow("second", "", "700,500;9,54;63,0");
    addRow("third", "", "270,400;21,0");
    chains.build({42});

    Whexchains* window = open(2);
    clickRow(window->ListBox1, 1);
    clickOn(window->PBsave);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(chains.display->theHexChain, "9,54;63,0");
    EXPECT_EQ(chains.display->virevcount, 2);

    // The double click's second press deselects the row; the load takes the row it selected.
    window = open(2);
    doubleClickRow(window->ListBox1, 2);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(chains.display->theHexChain, "21,0");

    // In the other modes a double click loads nothing.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        window = open(mode);
        doubleClickRow(window->ListBox1, 0);
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(chains.display->theHexChain, "21,0");
    }
}

TEST_F(SavedChains, ADamagedStoredChainIsRefusedByTheLoaderNamingItAndTheShownChainStays) {
    const struct {
        const char* name;
        const char* form;
    } damaged[] = {{"empty", "700,500;"}, {"code 99", "700,500;99,0"}, {"no links", "0,500;;;"},
                   {"blanks", "0,500; 7 ,  1 ;6x,0"}, {"ends in ;", "700,500;1,8;9,0;"},
                   {"ends in CR LF", "700,500;1,8;9,0\r\n"}, {"100% %1 %2", "700,500;1,8;9,0\n"}};
    for (const auto& chain : damaged) addRow(chain.name, "", chain.form);
    chains.build({1, 9});
    for (int row = 0; row < static_cast<int>(std::size(damaged)); ++row) {
        SCOPED_TRACE(damaged[row].name);
        chains.program.dialogs.messages.clear();
        Whexchains* window = open(2);
        clickRow(window->ListBox1, row);
        clickOn(window->PBsave);
        EXPECT_EQ(chains.program.dialogs.messages,
                  QStringList({QString("The chain \"") + damaged[row].name + "\" cannot be loaded: its stored text is damaged."}));
        EXPECT_EQ(chains.display->theHexChain, "1,8;9,0");
        EXPECT_FALSE(isOpen());
    }
}

TEST_F(SavedChains, ALoadedChainIsSavedAgainAsTheProgramWritesIt) {
    addRow("zeros", "", "700,500;01,08;009,0");
    Whexchains* window = open(2);
    clickRow(window->ListBox1, 0);
    clickOn(window->PBsave);
    ASSERT_EQ(chains.display->theHexChain, "1,8;9,0");
    ASSERT_TRUE(ChooseMenuItem(chains.display, "HexChainssave"));
    window = findWindow<Whexchains>();
    ASSERT_NE(window, nullptr);
    typeInto(window->ef1[0], "again");
    typeInto(window->ef1[1], "rewritten");
    clickOn(window->PBsave);
    EXPECT_EQ(stored(), QStringList({"zeros||700,500;01,08;009,0", "again|rewritten|" + shownStoredForm()}));
    EXPECT_TRUE(shownStoredForm().endsWith(";1,8;9,0"));
}

TEST_F(SavedChains, ALoadFromTheWindowClosesItFirstAndDeletesItOnlyAfterItsHandlerHasReturned) {
    // The loader's message about a damaged chain comes while the window's button handler runs: the
    // window is closed by then, but lives on until the handler has returned.
    addRow("damaged", "", "700,500;");
    Whexchains* window = open(2);
    QPointer<Whexchains> watched = window;
    struct WatchingDialogs : ScriptedDialogs {
        QPointer<Whexchains>* watched = nullptr;
        std::vector<std::pair<bool, bool>> listedAndAliveAtMessage;
        void msgBox(const QString& text) override {
            listedAndAliveAtMessage.emplace_back(findWindow<Whexchains>() != nullptr, !watched->isNull());
            ScriptedDialogs::msgBox(text);
        }
    } dialogs;
    dialogs.watched = &watched;
    clickRow(window->ListBox1, 0);
    clickOn(window->PBsave);
    EXPECT_EQ(dialogs.listedAndAliveAtMessage, (std::vector<std::pair<bool, bool>>{{false, true}}));
    EXPECT_FALSE(isOpen());
    StartedProgram::settle();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(SavedChains, ALoadThatComesFromElsewhereClosesTheWindowAtOnce) {
    open(0);
    chains.display->DoLoadHexChain("0,500;1,8;9,0");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(chains.display->theHexChain, "1,8;9,0");
}

TEST_F(SavedChains, DeleteRemovesTheRowThatWasClickedAndStaysOpen) {
    addRow("first", "one", "700,500;1,0");
    addRow("second", "two", "700,500;9,0");
    addRow("third", "three", "700,500;21,0");
    addRow("fourth", "four", "700,500;42,0");
    // The list's rows and the table's rowids no longer agree.
    ASSERT_TRUE(succeeded(M_globals::db->SQLExecute("DELETE FROM HexChains WHERE NAME = 'first'")));

    Whexchains* window = open(0);
    clickRow(window->ListBox1, 1);
    EXPECT_EQ(window->ef1[0]->Text(), "third");
    clickOn(window->PBsave);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(stored(), QStringList({"second|two|700,500;9,0", "fourth|four|700,500;42,0"}));
    EXPECT_EQ(listed(window), QStringList({"second", "fourth"}));
    EXPECT_FALSE(window->PBsave->Enabled());
    EXPECT_EQ(window->PBsave->Caption(), "Delete");
    EXPECT_EQ(window->ef1[0]->Text(), "third");
    EXPECT_TRUE(chains.program.dialogs.messages.isEmpty());

    // A row that went from the table meanwhile.
    clickRow(window->ListBox1, 0);
    ASSERT_TRUE(succeeded(M_globals::db->SQLExecute("DELETE FROM HexChains WHERE NAME = 'second'")));
    clickOn(window->PBsave);
    EXPECT_EQ(chains.program.dialogs.messages,
              QStringList({"can't find record: the chain \"second\" was deleted since it was listed."}));
    EXPECT_EQ(listed(window), QStringList({"fourth"}));

    // The last selected row is past the end now: a delete does nothing.
    window->theRowSelected = 5;
    window->DeleteHexChain();
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(SavedChains, CommandWClosesTheWindowAndCancelDoesToo) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {{Qt::NoModifier, false}, {Qt::AltModifier, false}, {Qt::ControlModifier, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.modifiers));
        Whexchains* window = open(2);
        QTest::keyClick(window, Qt::Key_W, c.modifiers);
        StartedProgram::settle();
        EXPECT_EQ(isOpen(), !c.closes);
    }
    Whexchains* window = open(1);
    typeInto(window->ef1[0], "not stored");
    clickOn(window->PBcancel);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(SavedChains, TheTextFontCommandReachesTheListAndBothFields) {
    Whexchains* window = open(1);
    EXPECT_EQ(window->ListBox1->TextFont(), M_globals::font_text);
    EXPECT_EQ(window->ef1[1]->TextFont(), M_globals::font_text);
    const int other = chains.program.app().thecheckedTextMenuItem == 0 ? 1 : 0;
    EXPECT_TRUE(ChooseMenuItem(window, "M_FONTS", other));
    const QString font = M_FONTS(other)->Text();
    EXPECT_EQ(window->ListBox1->TextFont(), font);
    EXPECT_EQ(window->ef1[0]->TextFont(), font);
    EXPECT_EQ(window->ef1[1]->TextFont(), font);
}

// What was shown of a chain is its name in the list, then its name and comment once chosen: a chain
// that another program changed since it was shown is neither loaded nor deleted, and the window says
// so, naming it. A change the list did not show leaves a chain chosen by a click as it now is.
TEST_F(SavedChains, AChainAnotherProgramChangedSinceItWasShownIsNeitherLoadedNorDeleted) {
    // Another copy of the program on the same file.
    SQLDatabase other;
    other.setDatabaseFile(chains.program.databasePath());
    ASSERT_TRUE(succeeded(other.Connect()));
    struct Change {
        const char* what;
        QStringList sql;
        bool nameStays;  // the list shows the chain as it was
    } changes[] = {
        // The table has no AUTOINCREMENT key: the new chain takes the rowid just freed.
        {"deleted, and a chain saved since in its rowid",
         {"DELETE FROM HexChains WHERE NAME = 'third'",
          "INSERT INTO HexChains VALUES ('newer', 'made elsewhere', '700,500;63,0')"},
         false},
        {"its stored form rewritten",
         {"UPDATE HexChains SET comment = 'made elsewhere', chain = '700,500;62,0' WHERE NAME = 'third'"},
         true},
    };
    struct Case {
        const char* action;
        int mode;
        bool clickedBeforeTheChange;
        std::function<void(Whexchains*)> act;
    } cases[] = {
        {"a click, which shows the comment", 0, false, [](Whexchains* w) { clickRow(w->ListBox1, 2); }},
        {"Delete", 0, true, [](Whexchains* w) { clickOn(w->PBsave); }},
        {"Load", 2, true, [](Whexchains* w) { clickOn(w->PBsave); }},
        {"a double click, which loads", 2, false, [](Whexchains* w) { doubleClickRow(w->ListBox1, 2); }},
    };
    chains.build({42});
    for (const Change& change : changes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(change.what) + ", " + c.action);
            ASSERT_TRUE(M_globals::db->SQLExecute("DELETE FROM HexChains"));
            addRow("first", "one", "700,500;1,0");
            addRow("second", "two", "700,500;9,0");
            addRow("third", "three", "700,500;21,0");
            Whexchains* window = open(c.mode);
            if (c.clickedBeforeTheChange) {
                clickRow(window->ListBox1, 2);
                ASSERT_EQ(window->ef1[0]->Text(), "third");
            }
            for (const QString& sql : change.sql) ASSERT_TRUE(succeeded(other.SQLExecute(sql)));
            ASSERT_EQ(readRows(chains.program.databasePath(), "SELECT rowid FROM HexChains WHERE comment = 'made elsewhere'"),
                      QStringList{"3"});
            const QStringList changed = stored();
            chains.program.dialogs.messages.clear();

            c.act(window);
            StartedProgram::settle();
            if (change.nameStays && !c.clickedBeforeTheChange) {
                // Chosen as it now is: shown by the click, loaded by the double click.
                EXPECT_TRUE(chains.program.dialogs.messages.isEmpty());
                EXPECT_EQ(stored(), changed);
                if (c.mode == 2) {
                    EXPECT_EQ(chains.display->theHexChain, "62,0");
                    chains.display->DoLoadHexChain("700,500;42,0");
                } else {
                    EXPECT_EQ(window->ef1[1]->Text(), "made elsewhere");
                    window->Close();
                }
                StartedProgram::settle();
                continue;
            }
            EXPECT_EQ(chains.program.dialogs.messages,
                      QStringList{"can't find record: the chain \"third\" was changed since it was listed."});
            EXPECT_EQ(stored(), changed);
            EXPECT_EQ(chains.display->theHexChain, "42,0");
            EXPECT_TRUE(isOpen());
            if (!isOpen()) continue;
            // The list is shown anew, with nothing chosen, and nothing of the other row is shown.
            EXPECT_EQ(listed(window), QStringList({"first", "second", change.sql.size() > 1 ? "newer" : "third"}));
            EXPECT_EQ(window->ListBox1->ListIndex(), -1);
            EXPECT_FALSE(window->PBsave->Enabled());
            EXPECT_NE(window->ef1[0]->Text(), "newer");
            EXPECT_NE(window->ef1[1]->Text(), "made elsewhere");
            window->Close();
            StartedProgram::settle();
        }
    }
}

// Chains other programs stored with any bytes, in the name, the comment or the chain: listed, shown
// when chosen, loaded and deleted through the user's clicks and keys, each acting on its own row.
TEST_F(SavedChains, ChainsOfAnyBytesAreListedLoadedAndDeletedLikeAnyOther) {
    const QString replaced = QString(QChar::ReplacementCharacter);
    struct Case {
        const char* what;
        const char* values;  // NAME, comment, chain as SQL
        QString name;        // as the name field shows it
    } cases[] = {
        {"a name not valid UTF-8", "CAST(X'41FF42' AS TEXT), CAST(X'C0' AS TEXT), '700,500;1,8;9,0'", "A" + replaced + "B"},
        {"a blob", "X'41FF42', X'FE00', CAST('700,500;1,8;9,0' AS BLOB)", "A" + replaced + "B"},
        {"a NUL inside", "'ab' || char(0) || 'cd', 'x' || char(0) || 'y', '700,500;1,8;9,0'", QString("ab") + QChar(0) + "cd"},
    };
    struct Action {
        const char* how;
        int mode;
        std::function<void(Whexchains*)> act;
    } actions[] = {
        {"a click and Delete", 0, [](Whexchains* w) { clickRow(w->ListBox1, 1); clickOn(w->PBsave); }},
        {"the Down key and Delete", 0,
         [](Whexchains* w) {
             clickRow(w->ListBox1, 0);
             QTest::keyClick(w->ListBox1, Qt::Key_Down);
             clickOn(w->PBsave);
         }},
        {"a click and Load", 2, [](Whexchains* w) { clickRow(w->ListBox1, 1); clickOn(w->PBsave); }},
        {"a double click", 2, [](Whexchains* w) { doubleClickRow(w->ListBox1, 1); }},
    };
    for (const Case& c : cases) {
        for (const Action& a : actions) {
            SCOPED_TRACE(std::string(c.what) + ", " + a.how);
            ASSERT_TRUE(M_globals::db->SQLExecute("DELETE FROM HexChains"));
            addRow("before", "", "700,500;21,0");
            ASSERT_TRUE(M_globals::db->SQLExecute(QString("INSERT INTO HexChains VALUES (%1)").arg(c.values)));
            // A twin that reads the same but holds other bytes.
            ASSERT_TRUE(M_globals::db->SQLExecute(
                QString("INSERT INTO HexChains SELECT CAST(NAME AS BLOB), comment, '700,500;63,0' FROM HexChains WHERE rowid = 2")));
            chains.display->DoLoadHexChain("700,500;42,0");
            chains.program.dialogs.messages.clear();
            Whexchains* window = open(a.mode);
            ASSERT_EQ(window->ListBox1->ListCount(), 3);
            EXPECT_TRUE(window->ListBox1->Cell(1, 0).startsWith(c.name.section(QChar(0), 0, 0)));
            a.act(window);
            EXPECT_TRUE(chains.program.dialogs.messages.isEmpty()) << chains.program.dialogs.messages.join("; ").toStdString();
            if (a.mode == 0) {
                EXPECT_EQ(window->ef1[0]->Text(), c.name);
                EXPECT_EQ(readRows(chains.program.databasePath(), "SELECT rowid FROM HexChains"), QStringList({"1", "3"}));
                EXPECT_EQ(window->ListBox1->ListCount(), 2);
                window->Close();
            } else {
                EXPECT_FALSE(isOpen());
                EXPECT_EQ(chains.display->theHexChain, "1,8;9,0");
                EXPECT_EQ(stored().size(), 3);
            }
            StartedProgram::settle();
        }
    }
}

// Another program renames the listed "abcd" to "abcd" and char(1), and changes its comment: the
// user's click and Delete, or a double click, act on nothing the user has not seen.
TEST_F(SavedChains, ARowRenamedByAnotherProgramAfterItWasListedIsNotActedOn) {
    SQLDatabase other;
    other.setDatabaseFile(chains.program.databasePath());
    ASSERT_TRUE(succeeded(other.Connect()));
    struct Case {
        const char* action;
        int mode;
        std::function<void(Whexchains*)> act;
    } cases[] = {
        {"a click and Delete", 0, [](Whexchains* w) { clickRow(w->ListBox1, 1); clickOn(w->PBsave); }},
        // The first row was chosen before the change.
        {"the Down key and Delete", 0, [](Whexchains* w) { QTest::keyClick(w->ListBox1, Qt::Key_Down); clickOn(w->PBsave); }},
        {"a double click", 2, [](Whexchains* w) { doubleClickRow(w->ListBox1, 1); }},
    };
    chains.build({42});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ASSERT_TRUE(M_globals::db->SQLExecute("DELETE FROM HexChains"));
        addRow("first", "", "700,500;9,0");
        addRow("abcd", "mine", "700,500;1,0");
        Whexchains* window = open(c.mode);
        clickRow(window->ListBox1, 0);
        ASSERT_TRUE(other.SQLExecute("UPDATE HexChains SET NAME = 'abcd' || char(1), comment = 'not mine' WHERE rowid = 2"));
        chains.program.dialogs.messages.clear();
        c.act(window);
        StartedProgram::settle();
        EXPECT_EQ(chains.program.dialogs.messages,
                  QStringList{"can't find record: the chain \"abcd\" was changed since it was listed."});
        EXPECT_EQ(readRows(chains.program.databasePath(), "SELECT comment FROM HexChains"), QStringList({"", "not mine"}));
        EXPECT_EQ(chains.display->theHexChain, "42,0");
        ASSERT_TRUE(isOpen());
        EXPECT_NE(window->ef1[1]->Text(), "not mine");
        // Listed anew, the renamed row is the one chosen and deleted.
        if (c.mode == 0) {
            clickRow(window->ListBox1, 1);
            EXPECT_EQ(window->ef1[1]->Text(), "not mine");
            clickOn(window->PBsave);
            EXPECT_EQ(stored(), QStringList{"first||700,500;9,0"});
        }
        window->Close();
        StartedProgram::settle();
    }
}

// The keys move the highlight as the mouse does: the fields follow it, and Delete and Load act on
// the highlighted row, never on the row clicked before.
TEST_F(SavedChains, TheKeysChooseTheRowThatDeleteAndLoadActOn) {
    const QStringList names = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india",
                               "juliett", "kilo", "lima", "mike", "november", "oscar", "papa", "quebec", "romeo",
                               "sierra", "tango", "uniform", "victor", "whiskey", "xray", "yankee", "zulu"};
    const int codes[] = {0, 1, 8, 9, 21, 42, 62, 63};
    // A chain of two hexagrams of its own for each row.
    auto body = [&](int r) {
        const int first = codes[r % 8], second = codes[(r / 8 + r + 1) % 8];
        return QString("%1,%2;%3,0").arg(first).arg(first ^ second).arg(second);
    };
    struct Case {
        const char* key;
        std::function<void(Listbox*)> press;
        int row;  // the row highlighted after the press, -1: past the clicked row, wherever a page ends
    } cases[] = {
        {"Down", [](Listbox* l) { QTest::keyClick(l, Qt::Key_Down); }, 2},
        {"Up", [](Listbox* l) { QTest::keyClick(l, Qt::Key_Up); }, 0},
        {"PageDown", [](Listbox* l) { QTest::keyClick(l, Qt::Key_PageDown); }, -1},
        {"End", [](Listbox* l) { QTest::keyClick(l, Qt::Key_End); }, 25},
        {"Home", [](Listbox* l) { QTest::keyClick(l, Qt::Key_Home); }, 0},
        {"typing d", [](Listbox* l) { QTest::keyClicks(l, "d"); }, 3},
    };
    chains.build({42});
    for (const int mode : {0, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode == 0 ? "Delete, " : "Load, ") + c.key);
            ASSERT_TRUE(M_globals::db->SQLExecute("DELETE FROM HexChains"));
            for (int r = 0; r < names.size(); ++r) addRow(names[r], "about " + names[r], "700,500;" + body(r));
            Whexchains* window = open(mode);
            clickRow(window->ListBox1, 1);
            ASSERT_EQ(window->ef1[0]->Text(), "bravo");
            c.press(window->ListBox1);
            StartedProgram::settle();
            const int row = window->ListBox1->ListIndex();
            if (c.row >= 0) {
                EXPECT_EQ(row, c.row);
            } else {
                EXPECT_GT(row, 1);
            }
            ASSERT_GE(row, 0);
            ASSERT_NE(row, 1);
            EXPECT_EQ(window->ef1[0]->Text(), names[row]);
            EXPECT_EQ(window->ef1[1]->Text(), "about " + names[row]);
            EXPECT_EQ(window->theRowSelected, row);
            ASSERT_TRUE(window->PBsave->Enabled());

            // A click on the row the keys chose keeps it chosen.
            clickRow(window->ListBox1, row);
            EXPECT_EQ(window->ListBox1->ListIndex(), row);
            EXPECT_TRUE(window->PBsave->Enabled());

            clickOn(window->PBsave);
            if (mode == 0) {
                QStringList left;
                for (int r = 0; r < names.size(); ++r)
                    if (r != row) left << names[r] + "|about " + names[r] + "|700,500;" + body(r);
                EXPECT_EQ(stored(), left);
                EXPECT_EQ(listed(window), QStringList(left).replaceInStrings(QRegularExpression("\\|.*"), ""));
                window->Close();
            } else {
                EXPECT_FALSE(isOpen());
                EXPECT_EQ(chains.display->theHexChain, body(row));
                chains.display->DoLoadHexChain("700,500;42,0");
            }
            StartedProgram::settle();
        }
    }
}

// A name far longer than a row shows: the row shows its beginning, the field the whole name once
// the row is chosen, and Load and Delete act on that row.
TEST_F(SavedChains, ALongNameShowsItsBeginningAndIsReadWholeWhenChosen) {
    QString longName;
    for (int i = 0; longName.size() < 5000; ++i) longName += QString("word%1 ").arg(i);
    longName.truncate(5000);
    // Another row with the same beginning: only the whole name tells them apart.
    const QString twin = longName.left(4999) + "!";
    addRow("short", "", "700,500;1,8;9,0");
    addRow(longName, "long", "700,500;21,0");
    addRow(twin, "twin", "700,500;63,0");
    for (const int mode : {2, 0}) {
        SCOPED_TRACE(mode);
        Whexchains* window = open(mode);
        ASSERT_EQ(window->ListBox1->ListCount(), 3);
        const QString shown = window->ListBox1->Cell(1, 0);
        EXPECT_TRUE(longName.startsWith(shown));
        EXPECT_GE(shown.size(), 100);
        EXPECT_LT(shown.size(), 1000);
        clickRow(window->ListBox1, 1);
        EXPECT_EQ(window->ef1[0]->Text(), longName);
        EXPECT_EQ(window->ef1[1]->Text(), "long");
        clickOn(window->PBsave);
        if (mode == 2) {
            EXPECT_FALSE(isOpen());
            EXPECT_EQ(chains.display->theHexChain, "21,0");
        } else {
            EXPECT_EQ(stored(), QStringList({"short||700,500;1,8;9,0", twin + "|twin|700,500;63,0"}));
        }
    }
    // A save of the long name again is refused by the whole name.
    chains.build({42});
    Whexchains* window = open(1);
    window->ef1[0]->setText(twin);
    clickOn(window->PBsave);
    EXPECT_EQ(heading(window), nameExists);
    EXPECT_EQ(window->ListBox1->ListIndex(), 1);
}

// A list of saved chains that needs more memory than the program may have: one message, an empty
// list, and the window and the display window as they were.
TEST_F(SavedChains, AListTooLargeForTheMemoryLeftEndsWithOneMessage) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer's allocator ends the program where an allocation fails";
#endif
    ASSERT_TRUE(M_globals::db->SQLExecute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
        "INSERT INTO HexChains (NAME, chain) SELECT printf('%06d ', i) || replace(hex(zeroblob(150)), '0', 'x'), "
        "'700,500;1,0' FROM n"));
    chains.build({42});
    Whexchains* window = Whexchains::instance();
    StartedProgram::settle();
    // Nothing is painted under the cap: the raster engine's helper threads could not start.
    expectWithMemoryCapped([&] { window->wakeup(2); },
                           [&] {
                               return chains.program.dialogs.messages ==
                                          QStringList{"The list of saved chains is not shown: reading it needs more "
                                                      "memory than the program has."} &&
                                      window->ListBox1->ListCount() == 0 && heading(window) == "No Hex Chains" &&
                                      !window->PBsave->Enabled() && chains.display->theHexChain == "42,0";
                           });
}

// HexChains of the shapes other SQLite tools make, each holding three chains: a click on "Peace
// turns to standstill" shows it, Load loads it, Delete deletes it and no other, and Save stores a
// new chain, each through the window's own list and buttons; a table whose rows can not be told
// apart is said once and never acted on, and a trigger's refusal says which chain was not saved or
// deleted, and why.
TEST(SavedChainsShapes, EachShapeOfTheTableHasTheChosenChainShownLoadedAndDeleted) {
    const char* const rows = "('Waxing of the light', 'w', '700,500;1,0'), ('Peace turns to standstill', 'p', "
                             "'700,500;9,54;63,0'), ('Long chain', 'l', '700,500;21,0')";
    struct Shape {
        const char* what;
        const char* columns;    // of HexChains, made again
        const char* ones = "";  // a column taking a name of the rowid, 1 in every row
        const char* after = "";  // run once the rows are in
        QString listSays = {};  // the message of a list that can not be read, where it can not
        const char* saveSays = "";
        const char* deleteSays = "";
    };
    const char* const frozen = "CREATE TRIGGER frozen_in BEFORE INSERT ON HexChains BEGIN SELECT RAISE(ABORT, 'chains are "
                               "frozen'); END; CREATE TRIGGER frozen_out BEFORE DELETE ON HexChains BEGIN SELECT "
                               "RAISE(ABORT, 'chains are frozen'); END;";
    const Shape shapes[] = {
        {"a column named rowid, 1 in every row", "(rowid integer, NAME varchar, comment varchar, chain varchar)", "rowid"},
        {"a column named _rowid_", "(NAME varchar, _rowid_ integer, comment varchar, chain varchar)", "_rowid_"},
        {"a column named OID", "(NAME varchar, comment varchar, chain varchar, OID integer)", "OID"},
        {"columns named rowid, _rowid_ and oid", "(rowid, _rowid_, oid, NAME varchar, comment varchar, chain varchar)", "", "",
         "The table HexChains has columns named rowid, _rowid_ and oid: its rows can not be told apart."},
        {"WITHOUT ROWID, keyed by the name", "(NAME varchar PRIMARY KEY, comment varchar, chain varchar) WITHOUT ROWID"},
        {"STRICT, with a column named rowid", "(rowid INTEGER, NAME TEXT, comment TEXT, chain TEXT) STRICT", "rowid"},
        {"a trigger that refuses every change", "(NAME varchar, comment varchar, chain varchar)", "", frozen, {},
         "The chain \"my new chain\" was not saved: chains are frozen",
         "The chain \"Peace turns to standstill\" was not deleted: chains are frozen"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        ChainsProgram chains(QString("DROP TABLE HexChains; CREATE TABLE HexChains %1; INSERT INTO HexChains (NAME, comment, "
                                     "chain) VALUES %2; %3 %4")
                                 .arg(shape.columns, rows, *shape.ones ? QString("UPDATE HexChains SET %1 = 1;").arg(shape.ones) : "",
                                      shape.after));
        const QString file = chains.program.databasePath();
        const auto stored = [&] { return readRows(file, "SELECT NAME FROM HexChains ORDER BY NAME"); };
        const QStringList before = stored();
        QStringList& messages = chains.program.dialogs.messages;
        const auto open = [](int mode) {
            Whexchains* window = Whexchains::instance();
            window->wakeup(mode);
            StartedProgram::settle();
            return window;
        };
        const auto peaceRow = [](Whexchains* window) {
            for (int r = 0; r < window->ListBox1->ListCount(); ++r)
                if (window->ListBox1->Cell(r, 0) == "Peace turns to standstill") return r;
            return -1;
        };

        chains.build({42});
        Whexchains* window = open(2);
        if (!shape.listSays.isEmpty()) {
            EXPECT_EQ(messages, QStringList{shape.listSays});
            EXPECT_EQ(window->ListBox1->ListCount(), 0);
            window->Close();
            StartedProgram::settle();
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(integrityCheck(file), "ok");
            continue;
        }
        ASSERT_EQ(window->ListBox1->ListCount(), 3);
        clickRow(window->ListBox1, peaceRow(window));
        EXPECT_EQ(window->ef1[0]->Text(), "Peace turns to standstill");
        EXPECT_EQ(window->ef1[1]->Text(), "p");
        clickOn(window->PBsave);  // Load
        EXPECT_EQ(chains.display->theHexChain, "9,54;63,0");

        window = open(0);
        clickRow(window->ListBox1, peaceRow(window));
        EXPECT_EQ(window->ef1[0]->Text(), "Peace turns to standstill");
        clickOn(window->PBsave);  // Delete
        if (*shape.deleteSays) {
            EXPECT_EQ(messages, QStringList{shape.deleteSays});
            EXPECT_EQ(stored(), before);
        } else {
            EXPECT_EQ(stored(), QStringList({"Long chain", "Waxing of the light"}));
            EXPECT_EQ(peaceRow(window), -1);
        }
        window->Close();
        StartedProgram::settle();
        messages.clear();

        window = open(1);
        typeInto(window->ef1[0], "my new chain");
        clickOn(window->PBsave);  // Save
        if (*shape.saveSays) {
            EXPECT_EQ(messages, QStringList{shape.saveSays});
            EXPECT_EQ(stored(), before);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
            EXPECT_EQ(stored(), QStringList({"Long chain", "Waxing of the light", "my new chain"}));
            EXPECT_EQ(readRows(file, "SELECT chain FROM HexChains WHERE NAME = 'my new chain'"),
                      QStringList{M_globals::storedChainForm(chains.display->drawbuffer->Width(),
                                                             chains.display->drawbuffer->Height(), "9,54;63,0")});
        }
        EXPECT_EQ(integrityCheck(file), "ok");
    }
}
