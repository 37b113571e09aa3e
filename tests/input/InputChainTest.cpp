// What the input windows send: the display window's chain after "set" and after the changing-line
// editor's "Set", pressed as a user presses them.
#include "InputSupport.h"

#include "display/ChainLogic.h"
#include "display/displayWindow.h"
#include "input/InputWindow.h"
#include "input/W69changeInput.h"
#include "lists/ListsWindow.h"
#include "platform/Listbox.h"
#include "platform/Random.h"
#include "support/StandIns.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The text the program shows when a path is refused as not implemented: below, "Change Other
// Hexagrams" with a changed hexagram and a Set with Long chosen.
const QString NotImplemented = "Feature not implemented in this version of program!  Sorry.";

}  // namespace

TEST(InputToChain, HeavenOverEarthStartsTheChainAndANewHexagramIsAddedAfterIt) {
    ScriptedRandom random;
    // The three draws the program takes when it proposes a hexagram; the proposal is replaced by
    // the boxes pressed below.
    random.draws = {17, 3, 3};  // lake over lake proposed
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    InputWindow* input = openInputWindow();
    ASSERT_NE(input, nullptr);
    // Top trigram 7 and bottom 0 make hexagram 7 * 8 + 0 = 56, which alone in the chain is the
    // link "56,0".
    clickOn(input->Rtop[7]);
    clickOn(input->Rbottom[0]);
    clickOn(input->PushButton1);
    EXPECT_EQ(display->theHexChain, "56,0");
    EXPECT_EQ(openInputWindow(), nullptr);

    // Set closed the window, so it is opened again from the menu to add a second hexagram.
    ASSERT_TRUE(ChooseMenuItem(display, "Optionsinput"));
    input = openInputWindow();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->CBnewHex->Value());
    ASSERT_EQ(input->CBnewHex->Caption(), "New Hexagram");
    // Only the top box is pressed. The new hexagram is 0 and the first link's mask becomes 56 XOR
    // 0 = 56.
    clickOn(input->Rtop[0]);
    clickOn(input->PushButton1);
    EXPECT_EQ(display->theHexChain, "56,56;0,0");
    EXPECT_EQ(openInputWindow(), nullptr);
    EXPECT_TRUE(program.dialogs.messages.isEmpty());
}

TEST(InputToChain, SetSendsToTheChainAsTheModeTheTrigramsAndTheCheckBoxSay) {
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    struct Case {
        const char* what;
        bool isEdit;         // hexagram 2 selected and "Edit Hexagram" chosen
        int top, bottom;     // pressed boxes; -1 leaves the source's
        bool checked;        // the check box as the user leaves it
        const char* chain;   // afterwards (it starts as 56,7;63,56;7,0)
        bool lastRedrawn;    // the last hexagram was built anew
        QString message;
    } cases[] = {
        {"new, unchanged, New Hexagram", false, -1, -1, true, "56,7;63,56;7,0", false, ""},
        {"new, unchanged, Edit Hexagram", false, -1, -1, false, "56,7;63,56;7,0", true, ""},
        {"new, changed, New Hexagram", false, 0, 0, true, "56,7;63,56;7,7;0,0", true, ""},
        {"new, changed, Edit Hexagram", false, 0, 0, false, "56,7;63,63;0,0", true, ""},
        {"edit, unchanged", true, -1, -1, false, "56,7;63,56;7,0", false, ""},
        {"edit, unchanged, Change Other Hexagrams", true, -1, -1, true, "56,7;63,56;7,0", false, ""},
        {"edit, changed", true, 1, -1, false, "56,55;15,8;7,0", true, ""},
        {"edit, changed, Change Other Hexagrams", true, 1, -1, true, "56,7;63,56;7,0", false, NotImplemented},
        {"edit, the previous hexagram", true, 7, 0, false, "56,7;63,56;7,0", false,
         "Edited Hexagram = Previous Hexagram, Can't Do Edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.dialogs.messages.clear();
        // Each case starts from the same chain. Masks are code XOR next code: 56^63 = 7 and 63^7 =
        // 56.
        showChain(display, {56, 63, 7});
        // 0 selects no hexagram, so "Optionsinput" opens the window for a new hexagram. 2 selects
        // hexagram 63 for "EditeditHex".
        select(display, c.isEdit ? 2 : 0, false);
        // The last drawn hexagram is kept so that a rebuilt one can be told from the same one.
        const auto last = display->virev.back();
        ASSERT_TRUE(ChooseMenuItem(display, c.isEdit ? "EditeditHex" : "Optionsinput"));
        InputWindow* input = openInputWindow();
        ASSERT_NE(input, nullptr);
        ASSERT_EQ(input->isanedit, c.isEdit);
        // In "edit, changed", Rtop[1] with the bottom kept at 63 & 7 = 7 gives 1 * 8 + 7 = 15. The
        // links become 56^15 = 55 and 15^7 = 8.
        if (c.top >= 0) clickOn(input->Rtop[static_cast<size_t>(c.top)]);
        if (c.bottom >= 0) clickOn(input->Rbottom[static_cast<size_t>(c.bottom)]);
        if (input->CBnewHex->Value() != c.checked) clickOn(input->CBnewHex, QPoint(8, 10));  // on its box
        clickOn(input->PushButton1);
        EXPECT_EQ(display->theHexChain, c.chain);
        EXPECT_EQ(display->virev.back() != last, c.lastRedrawn);
        EXPECT_EQ(program.dialogs.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(openInputWindow(), nullptr);  // every way through "set" closes the window
    }
}

TEST(InputToChain, WhileEitherWindowIsOpenTheDisplayWindowTakesNoClick) {
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "changing-line editor" : "input window");
        // The window from the previous round, or the one open at start, is closed so that wakeup
        // opens it afresh.
        if (InputWindow* input = openInputWindow()) input->Close();
        StartedProgram::settle();
        showChain(display, {56, 0});
        // Transition 1 is selected. The canvas click below must leave that selection unchanged.
        select(display, 1, true);
        // The editor takes a link's code and mask, here the link "56,56" of the chain shown.
        if (editor) W69changeInput::instance()->wakeup(56, 56);
        else InputWindow::instance()->wakeup(false);
        clickOn(display->Canvas1, QPoint(100, 10));  // on hexagram 1
        EXPECT_TRUE(display->isrecordtoedit);
        EXPECT_EQ(display->recordtoedit, 1);
        EXPECT_TRUE(display->recordtoeditis6and9);
        // Only the editor is closed here. An input window left open is closed at the start of the
        // next round.
        if (W69changeInput* open = findWindow<W69changeInput>()) open->Close();
    }
}

TEST(ChangingLineEditorToChain, SetGivesTheSelectedTransitionTheMarkedLines) {
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    if (InputWindow* input = openInputWindow()) input->Close();
    struct Case {
        const char* what;
        std::initializer_list<int> chain;
        int transition;
        std::vector<int> wells;  // pressed
        bool isLong;
        const char* after;
        QString message;
        bool selectionGone;  // the selection no longer names the transition when Set is pressed
        bool reloaded;
    } cases[] = {
        {"bottom line", {56, 0}, 1, {0}, false, "56,1;57,0", "", false, true},
        {"lines 1 and 3 before a third hexagram", {56, 0, 7}, 1, {0, 2}, false, "56,5;61,58;7,0", "", false, true},
        {"the new next equals the one after", {56, 0, 7}, 1, {0, 1, 2, 3, 4, 5}, false, "56,56;0,7;7,0",
         QString("Changed Next Hexagram = NextToNext Hexagram") + QChar(13) + "Can not do so.", false, false},
        {"Long", {56, 0}, 1, {0}, true, "56,56;0,0", NotImplemented, false, false},
        {"the same lines as before", {56, 0}, 1, {3, 4, 5}, false, "56,56;0,0", "", false, false},
        {"a selection no longer a transition", {56, 0}, 1, {0}, false, "56,56;0,0",
         "The changing lines were not set: the transition they were chosen for is no longer in the chain.", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.dialogs.messages.clear();
        showChain(display, c.chain);
        // Transition k is the link at index k - 1, so transition 1 of {56, 0} is "56,56".
        select(display, c.transition, true);
        // The first drawn hexagram changes only when the whole chain is reloaded. That marks a Set
        // that changed the chain.
        const auto first = display->virev.front();
        const QStringList link = display->theHexChain.split(';')[c.transition - 1].split(',');
        W69changeInput* editor = W69changeInput::instance();
        editor->wakeup(link[0].toInt(), link[1].toInt());
        // Pressed wells form the new mask. Well 0 gives mask 1 and the next hexagram 56^1 = 57.
        // All six give 63 and the next hexagram 7, which equals the hexagram after it and is
        // refused.
        for (int well : c.wells) clickOn(editor->Iw1[static_cast<size_t>(well)]);
        if (c.isLong) clickOn(editor->RBlong);
        // Clears the display's transition flag behind the open editor, as if the selection had
        // moved.
        if (c.selectionGone) display->recordtoeditis6and9 = false;
        clickOn(editor->PushButton1);
        EXPECT_EQ(display->theHexChain, c.after);
        EXPECT_EQ(program.dialogs.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(findWindow<W69changeInput>(), nullptr);
        EXPECT_EQ(display->virev.front() != first, c.reloaded);
    }
}

// The changing-line editor open over the display window while the lists window changes the chain
// behind it: its old markers follow the transition it edits, Set gives that transition the lines
// marked, compared with the lines it has now, and a transition the chain no longer has is said.
TEST(ChangingLineEditorToChain, TheEditorFollowsAChangeOfTheChainMadeFromAnotherWindow) {
    // The modifiers sent with A to the lists window: Control adds the chosen hexagram to the
    // chain, and Control with Alt replaces the last one.
    const Qt::KeyboardModifiers add = Qt::ControlModifier, editLast = Qt::ControlModifier | Qt::AltModifier;
    struct Case {
        const char* what;
        Qt::KeyboardModifiers keys;  // with A: Add to Chain, or Edit Last Hex
        int code;                    // the hexagram list's row chosen
        const char* changed;         // the chain after the change
        int oldMask;                 // the old markers then
        std::vector<int> wells;      // pressed
        const char* after;
    } cases[] = {
        {"the last hexagram replaced, the lines it showed marked", editLast, 7, "56,63;7,0", 63, {3, 4, 5}, "56,56;0,0"},
        {"the last hexagram replaced, one line marked", editLast, 7, "56,63;7,0", 63, {0}, "56,1;57,0"},
        {"a hexagram added", add, 7, "56,56;0,7;7,0", 56, {0}, "56,1;57,62;7,0"},
        {"another chain loaded", {}, -1, "12,0", 56, {0}, "12,0"},
    };
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    if (InputWindow* input = openInputWindow()) input->Close();
    ListsWindow* lists = showWindow<ListsWindow>([](ListsWindow& l) { l.WakeUp(0); });
    StartedProgram::settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.dialogs.messages.clear();
        showChain(display, {56, 0});
        display->activateWindow();
        // The same offset past column 1 as select uses for a transition.
        clickOn(display->Canvas1, QPoint(ChainLogic::columnX(1) + 300, 10));  // the transition
        // Control+E opens the changing-line editor for the selected transition. Its markers show
        // that link's mask, 56.
        QTest::keyClick(display, Qt::Key_E, Qt::ControlModifier);
        StartedProgram::settle();
        W69changeInput* editor = findWindow<W69changeInput>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(shownMask(editor->STCHG), 56);
        if (c.code >= 0) {
            lists->activateWindow();
            // The key press below goes to the active window, so the test waits until the lists
            // window is active.
            ASSERT_TRUE(QTest::qWaitForWindowActive(lists));
            Listbox* list = lists->ListHex;
            list->scrollTo(list->model()->index(c.code, 0));
            // Clicking the row's centre chooses hexagram code c.code, after scrolling it into
            // view.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(c.code, 0)).center());
            QTest::keyClick(lists, Qt::Key_A, c.keys);
        } else {
            // Loading a chain directly leaves no transition 1. Set must then refuse with a message
            // and change nothing.
            display->DoLoadHexChain("0,500;12,0");
        }
        StartedProgram::settle();
        ASSERT_EQ(display->theHexChain, c.changed);
        // The markers follow the edited link's current mask. 56 XOR 7 = 63 after the last hexagram
        // became 7, and 56 is kept when 7 is added after 0.
        EXPECT_EQ(shownMask(editor->STCHG), c.oldMask);
        for (int well : c.wells) clickOn(editor->Iw1[static_cast<size_t>(well)]);
        clickOn(editor->PushButton1);
        EXPECT_EQ(display->theHexChain, c.after);
        // Only the loaded-chain case, which has no transition left, says anything.
        EXPECT_EQ(program.dialogs.messages,
                  c.code >= 0 ? QStringList()
                              : QStringList{"The changing lines were not set: the transition they were chosen for is "
                                            "no longer in the chain."});
        EXPECT_EQ(findWindow<W69changeInput>(), nullptr);
    }
}
