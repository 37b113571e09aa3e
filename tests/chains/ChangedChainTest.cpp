// Windows that act on the chain or the saved chains after they changed, through the user's keys and
// mouse: a selection of a chain given up, a save over a list read earlier (or not read), and the
// first row of the Load window's list.
#include "ChainsSupport.h"

#include "chains/Whexchains.h"
#include "core/M_globals.h"
#include "display/ChainLogic.h"
#include "display/displayWindow.h"
#include "input/InputWindow.h"
#include "input/W69changeInput.h"
#include "platform/Listbox.h"
#include "platform/Menus.h"
#include "platform/SQLDatabase.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Words enough that a chain of these hexagrams lays its texts out in pieces after the load.
QString longDescriptions() {
    QStringList words;
    for (int i = 0; i < 12000; ++i) words << QString("word%1").arg(i % 97);
    return "UPDATE ENGLISH_DEFAULT SET DESCRIPTION = '" + words.join(' ') + "' WHERE NUMBER_BOOLEAN IN (5, 6, 7);";
}

class ChangedChain : public ::testing::Test {
protected:
    ChangedChain() : chains(longDescriptions()) {
        if (InputWindow* input = openInputWindow()) input->Close();
        StartedProgram::settle();
    }
    void addRow(const QString& name, const QString& chain) {
        ASSERT_TRUE(M_globals::db->SQLExecute("INSERT INTO HexChains (NAME, chain) VALUES (?1, ?2)", {name, chain}));
    }
    QStringList storedNames() const {
        return readRows(chains.program.databasePath(), "SELECT NAME FROM HexChains ORDER BY rowid");
    }
    // A click on the canvas at drawing x, as the user selects.
    void clickCanvas(int x) {
        QTest::mouseClick(chains.display->Canvas1, Qt::LeftButton, {}, QPoint(x + chains.display->offsetH, 20));
    }
    // The Hex Chains window of the display window's menu item.
    Whexchains* openFromMenu(const char* item) {
        EXPECT_TRUE(ChooseMenuItem(chains.display, item));
        StartedProgram::settle();
        return findWindow<Whexchains>();
    }

    ChainsProgram chains;
};

}  // namespace

// A transition selected, another chain loaded from the saved chains: nothing of the new chain is
// framed, not even once its texts are laid out, and Edit and Delete Hexagram act on nothing.
TEST_F(ChangedChain, AChainLoadedComesWithNothingSelected) {
    addRow("other", "680,500;5,3;6,1;7,0");
    chains.build({1, 9, 63});
    clickCanvas(ChainLogic::columnX(2) + 300);  // the transition after hexagram 2
    ASSERT_TRUE(chains.display->hasValidSelection(true));
    Whexchains* window = openFromMenu("HexChainsLoad");
    ASSERT_NE(window, nullptr);
    clickRow(window->ListBox1, 0);
    clickOn(window->PBsave);
    ASSERT_EQ(chains.display->theHexChain, "5,3;6,1;7,0");
    EXPECT_TRUE(chains.display->layingOut());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chains.display->layingOut(); }, 60000));
    EXPECT_EQ(chains.display->selbuffer->Count(), 0) << "a frame on the new chain";
    EXPECT_FALSE(chains.display->isrecordtoedit);
    chains.display->activateWindow();
    QTest::keyClick(chains.display, Qt::Key_E, Qt::ControlModifier);
    StartedProgram::settle();
    EXPECT_EQ(findWindow<W69changeInput>(), nullptr);
    EXPECT_EQ(findWindow<InputWindow>(), nullptr);
    QTest::keyClick(chains.display, Qt::Key_D, Qt::ControlModifier);
    StartedProgram::settle();
    EXPECT_EQ(chains.display->theHexChain, "5,3;6,1;7,0");
    EXPECT_TRUE(chains.program.dialogs.messages.isEmpty()) << chains.program.dialogs.messages.join(" / ").toStdString();
}

// The Save window asks the file whether the name, or the chain, is saved already: also where the
// list was read before another program saved it, or could not be read while that program held the
// file locked.
TEST_F(ChangedChain, SaveAsksTheFileWhetherTheNameOrTheChainIsSaved) {
    chains.build({1, 9});
    const QString shown = M_globals::storedChainForm(chains.display->drawbuffer->Width(),
                                                     chains.display->drawbuffer->Height(), chains.display->theHexChain);
    struct Case {
        const char* what;
        bool locked;           // the file is locked while the window lists the chains
        const char* name;      // typed
        QString savedChain;    // the chain the other program saves under "Long chain"
        QString heading;
    } cases[] = {
        {"a name saved while the list could not be read", true, "Long chain", "700,500;63,0",
         "Hex Chain NAME ALREADY EXISTS"},
        {"a name saved after the list was read", false, "Long chain", "700,500;63,0", "Hex Chain NAME ALREADY EXISTS"},
        {"a chain saved after the list was read", false, "Waxing", shown, "Hex_chain CHAIN ALREADY EXISTS: Save anyway?"},
    };
    SQLDatabase other;
    other.setDatabaseFile(chains.program.databasePath());
    ASSERT_TRUE(succeeded(other.Connect()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(other.SQLExecute("DELETE FROM HexChains"));
        chains.program.dialogs.messages.clear();
        Whexchains* window = nullptr;
        {
            std::unique_ptr<HeldLock> lock;
            if (c.locked) lock = std::make_unique<HeldLock>(chains.program.databasePath());
            window = openFromMenu("HexChainssave");
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(chains.program.dialogs.messages.size(), c.locked ? 1 : 0);
        // A table that could not be read is not said to be empty.
        EXPECT_EQ(window->StaticText1[0]->Text(), c.locked ? "Hex Chains:" : "No Hex Chains");
        ASSERT_TRUE(other.SQLExecute("INSERT INTO HexChains (NAME, chain) VALUES ('Long chain', ?1)", {c.savedChain}));
        typeInto(window->ef1[0], c.name);
        clickOn(window->PBsave);
        EXPECT_EQ(storedNames(), QStringList{"Long chain"}) << "saved a second time";
        ASSERT_NE(findWindow<Whexchains>(), nullptr);
        EXPECT_EQ(window->StaticText1[0]->Text(), c.heading);
        // The row warned of shows, chosen.
        ASSERT_EQ(window->ListBox1->ListIndex(), 0);
        EXPECT_EQ(window->ListBox1->Cell(0, 0), "Long chain");
        window->Close();
        StartedProgram::settle();
    }
}

// In the Load window the list's first row is chosen by the keys that choose any other row, as the
// list takes the keyboard with it highlighted: its name shows, and Load loads it.
TEST_F(ChangedChain, TheFirstRowIsChosenByHomeSpaceOrUp) {
    addRow("first", "700,500;1,8;9,0");
    addRow("second", "700,500;21,0");
    chains.build({42});
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Space, Qt::Key_Up}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        Whexchains* window = openFromMenu("HexChainsLoad");
        ASSERT_NE(window, nullptr);
        window->ListBox1->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(window->ListBox1->currentIndex().row(), 0);
        ASSERT_FALSE(window->PBsave->Enabled());
        QTest::keyClick(window->ListBox1, key);
        EXPECT_EQ(window->ListBox1->ListIndex(), 0);
        EXPECT_EQ(window->ef1[0]->Text(), "first");
        ASSERT_TRUE(window->PBsave->Enabled());
        clickOn(window->PBsave);
        EXPECT_EQ(chains.display->theHexChain, "1,8;9,0");
        chains.display->DoLoadHexChain("700,500;42,0");
        StartedProgram::settle();
    }
}
