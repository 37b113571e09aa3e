// The input window in the started program: its trigram area, the set-up for each way the display
// window opens it, composing by trigram, by line and by drop, and closing.
#include "InputSupport.h"

#include "app/AppResources.h"
#include "app/WHelp.h"
#include "chains/Wtext.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "input/InputWindow.h"
#include "platform/Beep.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/SQLDatabase.h"
#include "support/StandIns.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The text expected in the above and below labels for trigram t: "tri" and the number, a CR, then
// a sentence with the number twice. For t = 3 that is "tri3", CR, "The body3 of the animal3.".
QString label(int t) { return QString("tri%1").arg(t) + CR + QString("The body%1 of the animal%1.").arg(t); }

// Both helpers read what the window shows rather than its fields: shownCode reads the six line
// wells iwYY, and shownMarkers reads the change marks Stchange as a mask.
int shownCode(const InputWindow* input) { return shownCode(input->iwYY); }
int shownMarkers(const InputWindow* input) { return shownMask(input->Stchange); }

// The trigram that the picture draws inside a box: three lines, read at the left of the figure
// (every line) and at its middle (a yin line has its gap there), the top line first.
int trigramDrawnIn(const QImage& picture, const QRect& box) {
    // Any pixel that is not pure white counts as ink, so grey edges of a drawn line count too.
    const auto inked = [&](int x, int y) { return picture.pixelColor(x, y) != QColor(Qt::white); };
    std::vector<int> lineMiddles;
    const int left = box.left() + 15, middle = box.left() + box.width() / 2;
    // The walk keeps 2 rows off the box's top and 1 row off its bottom, so the edges of the box
    // are not read as lines.
    for (int y = box.top() + 2; y < box.bottom() - 1;) {
        if (!inked(left, y)) {
            ++y;
            continue;
        }
        // Each run of inked rows in the left column is one drawn line, and its middle row is kept.
        // A run from y = 10 to 14 leaves y at 15 and records (10 + 14) / 2 = 12.
        const int start = y;
        while (y < box.bottom() - 1 && inked(left, y)) ++y;
        lineMiddles.push_back((start + y - 1) / 2);
    }
    // Anything other than exactly three runs is not read as a trigram, and -1 matches no trigram
    // number from 0 to 7.
    if (lineMiddles.size() != 3) return -1;
    // The top line is the high bit, and a line inked at the middle is solid. Solid, broken, solid
    // gives 4 + 0 + 1 = 5.
    return 4 * inked(middle, lineMiddles[0]) + 2 * inked(middle, lineMiddles[1]) + inked(middle, lineMiddles[2]);
}

}  // namespace

TEST(InputWindowLayout, EachTrigramBoxLiesOnThePictureOfItsTrigramUnderItsNameAndTakesPresses) {
    StartedProgram program(everyHexagramSql());
    InputWindow* input = openInputWindow();
    ASSERT_NE(input, nullptr);
    // The window keeps its fixed size and title, and its picture is the shared trigram resource.
    EXPECT_EQ(input->Width(), 606);
    EXPECT_EQ(input->Height(), 302);
    EXPECT_EQ(input->Title(), "Hexagram Input");
    EXPECT_EQ(input->ImageWell1->Image(), virevtrigramsinput());
    const QImage picture = virevtrigramsinput()->toImage();
    // The picture is as wide as the window, so the boxes' rectangles can be read directly in the
    // picture's coordinates.
    ASSERT_EQ(picture.size(), QSize(606, 113));
    // This is what the window actually draws. The same rectangles are read in it and in the
    // picture.
    const QImage shown = input->content()->grab().toImage();

    // The trigrams in their order of numbers, as the names under the boxes give them.
    const QString names[] = {"Earth", "Thunder", "Water", "Lake", "Mountain", "Fire", "Wind", "Heaven"};
    // This maps each screen column, left to right, to a trigram number: column 0 shows 7 (Heaven)
    // and column 4 shows 0 (Earth). The names array is indexed by trigram number.
    const int columnOrder[] = {7, 1, 2, 4, 0, 6, 5, 3};
    for (int column = 0; column < 8; ++column) {
        const int t = columnOrder[column];
        SCOPED_TRACE(names[t].toStdString());
        // The boxes are found by trigram number, but the captions under them are found by column.
        auto* top = input->findChild<Rectangle*>(QString("Rtop(%1)").arg(t));
        auto* bottom = input->findChild<Rectangle*>(QString("Rbottom(%1)").arg(t));
        auto* name = input->findChild<StaticText*>(QString("StaticText1(%1)").arg(column));
        ASSERT_TRUE(top && bottom && name);
        EXPECT_EQ(name->Text(), names[t]);
        if (column > 0) {
            // The left edges must rise strictly, so columnOrder really is the order on screen.
            EXPECT_GT(top->Left(), input->Rtop[static_cast<size_t>(columnOrder[column - 1])]->Left());
        }
        for (Rectangle* box : {top, bottom}) {
            const QRect rect = box->geometry();
            EXPECT_EQ(rect.size(), QSize(59, 40));
            EXPECT_EQ(picture.pixelColor(rect.left(), rect.center().y()), QColor(Qt::black));  // the box's border
            EXPECT_EQ(picture.pixelColor(rect.right(), rect.center().y()), QColor(Qt::black));
            EXPECT_EQ(trigramDrawnIn(picture, rect), t);
            EXPECT_EQ(trigramDrawnIn(shown, rect), t);  // the picture, not the box, is what shows
            // The name is centred under each of its two boxes, within 3 pixels.
            EXPECT_NEAR(name->geometry().center().x(), rect.center().x(), 3);
        }
        // A press stores the trigram number, not the column: in column 0 it sets 7.
        clickOn(top);
        EXPECT_EQ(input->MY_TOP, t);
        clickOn(bottom);
        EXPECT_EQ(input->MY_BOTTOM, t);
    }
}

// "Above:" and "Below:" stand level with the first line of their texts and clear of the window's edge.
TEST(InputWindowLayout, TheTrigramCaptionsStandLevelWithTheirTexts) {
    StartedProgram program(everyHexagramSql());
    InputWindow* input = openInputWindow();
    ASSERT_NE(input, nullptr);
    // Here `caption` is an index into StaticText1, and `text` is the label the caption names.
    struct Case { int caption; StaticText* text; const char* words; };
    for (const Case& c : {Case{16, input->stabove, "Above:"}, Case{17, input->stbelow, "Below:"}}) {
        SCOPED_TRACE(c.words);
        StaticText* caption = input->StaticText1[c.caption];
        EXPECT_EQ(caption->Text(), c.words);
        EXPECT_EQ(caption->Top(), c.text->Top());
        // This is where right-aligned caption text begins: the caption's right edge minus the
        // width of the words. It must be at least 4 pixels from the window's left edge.
        const int textLeft = caption->Left() + caption->Width() - QFontMetrics(caption->font()).horizontalAdvance(c.words);
        EXPECT_GE(textLeft, 4);
    }
}

TEST(InputWindowSetUp, TheFirstStartProposesTheHexagramOfTwoRandomDrawsLowerFirst) {
    struct Case {
        int seed, lower, upper;
    } cases[] = {{1234, 5, 7}, {0, 3, 3}, {10000, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        ScriptedRandom random;
        // The script answers the program's draws in this order.
        random.draws = {c.seed, c.lower, c.upper};
        StartedProgram program(everyHexagramSql());
        InputWindow* input = openInputWindow();
        ASSERT_NE(input, nullptr);
        // Three draws are asked for, in this order: the seed, then the lower trigram, then the
        // upper one.
        const std::vector<std::pair<int, int>> ranges{{0, 10000}, {0, 7}, {0, 7}};
        EXPECT_EQ(random.ranges, ranges);
        ASSERT_TRUE(M_globals::random_g);
        EXPECT_EQ(M_globals::random_g->Seed(), c.seed);
        EXPECT_EQ(input->MY_BOTTOM, c.lower);
        EXPECT_EQ(input->MY_TOP, c.upper);
        EXPECT_EQ(input->SourceBottom, c.lower);
        EXPECT_EQ(input->SourceTop, c.upper);
        // A first start is new and not an edit, and it has no source hexagram to compare with.
        EXPECT_TRUE(input->isnew);
        EXPECT_FALSE(input->isanedit);
        EXPECT_EQ(input->stabove->Text(), label(c.upper));
        EXPECT_EQ(input->stbelow->Text(), label(c.lower));
        EXPECT_EQ(input->stsource->Text(), QString("source = tri%1/tri%2").arg(c.upper).arg(c.lower));
        // The code is 8 times the upper trigram plus the lower: seed 1234 gives 8 * 7 + 5 = 61.
        EXPECT_EQ(shownCode(input), 8 * c.upper + c.lower);
        EXPECT_EQ(InputLogic::codeOf(input->This_bool), 8 * c.upper + c.lower);
        // With no source, nothing is marked as changed.
        EXPECT_EQ(shownMarkers(input), 0);
        // On a first start, cancel and the mode checkbox are hidden and disabled, so "set" is the
        // only way out.
        EXPECT_FALSE(input->PushButton2->Visible());
        EXPECT_FALSE(input->PushButton2->Enabled());
        EXPECT_FALSE(input->CBnewHex->Visible());
        EXPECT_FALSE(input->CBnewHex->Enabled());
        EXPECT_FALSE(input->CBnewHex->Value());
        // A sheet over the display window: the display window waits, other windows do not.
        EXPECT_EQ(displayWindow::instance()->blockingSheet(), input);
        EXPECT_EQ(input->windowHandle()->transientParent(), displayWindow::instance()->windowHandle());
        EXPECT_TRUE(input->acceptDrops());
        // "set" at once makes the proposal the first hexagram of the chain.
        clickOn(input->PushButton1);
        // "set" sends the composed code as the chain's only entry, for example "61,0" in the first
        // case.
        EXPECT_EQ(displayWindow::instance()->theHexChain, QString("%1,0").arg(8 * c.upper + c.lower));
    }
}

TEST(InputWindowSetUp, TheSourceIsTheLastHexagramInNewModeAndTheSelectedOneInEditMode) {
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    struct Case {
        const char* what;
        std::initializer_list<int> chain;
        // The selection is made before the wake-up, because the source follows it.
        int selected;  // 0: nothing; negative: the transition after hexagram -selected
        bool deleteSelected;  // the selection is left one past the end
        bool isEdit;
        bool editMode;  // what the window ends in
        int source;
    } cases[] = {
        {"new mode, chain of one", {63}, 0, false, false, false, 63},
        {"new mode, last of three", {1, 21, 42}, 2, false, false, false, 42},
        {"edit mode, second of three", {1, 21, 42}, 2, false, true, true, 21},
        {"edit mode, first of three", {1, 21, 42}, 1, false, true, true, 1},
        {"edit, nothing selected", {1, 21, 42}, 0, false, true, false, 42},
        {"edit, a transition selected", {1, 21, 42}, -1, false, true, false, 42},
        {"edit, a selection past the end", {1, 21, 42}, 3, true, true, false, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showChain(display, c.chain);
        // A negative `selected` picks the transition after that hexagram instead of the hexagram
        // itself.
        select(display, c.selected < 0 ? -c.selected : c.selected, c.selected < 0);
        // Deleting the selected hexagram leaves {1, 21} with the selection one past the end, so
        // the source falls back to 21.
        if (c.deleteSelected) display->deleteHex();
        InputWindow* input = InputWindow::instance();
        input->wakeup(c.isEdit);
        EXPECT_TRUE(input->isVisible());
        EXPECT_EQ(input->isanedit, c.editMode);
        EXPECT_FALSE(input->isnew);
        // The source splits as code / 8 above and code % 8 below: 42 gives 5 and 2.
        EXPECT_EQ(input->SourceTop, c.source / 8);
        EXPECT_EQ(input->SourceBottom, c.source % 8);
        EXPECT_EQ(input->MY_TOP, c.source / 8);
        EXPECT_EQ(input->MY_BOTTOM, c.source % 8);
        EXPECT_EQ(InputLogic::codeOf(input->Source_bool), c.source);
        EXPECT_EQ(shownCode(input), c.source);
        EXPECT_EQ(shownMarkers(input), 0);
        // When there is a source, its line also shows the hexagram's yin and yang string after "=
        // ", which a first start lacks.
        EXPECT_EQ(input->stsource->Text(), QString("source = tri%1/tri%2 = ").arg(c.source / 8).arg(c.source % 8) +
                                               M_globals::getYinYangCharString(c.source));
        EXPECT_TRUE(input->PushButton2->Visible());
        EXPECT_TRUE(input->PushButton2->Enabled());
        EXPECT_TRUE(input->CBnewHex->Visible());
        EXPECT_TRUE(input->CBnewHex->Enabled());
        // The checkbox starts checked in new mode and unchecked in edit mode.
        EXPECT_EQ(input->CBnewHex->Value(), !c.editMode);
        EXPECT_EQ(input->CBnewHex->Caption(), c.editMode ? "Change 6and9 Transforms" : "New Hexagram");
    }
    // The window is a single instance, so the last case (source 21 = 2 * 8 + 5) stays on screen
    // after the loop.
    EXPECT_EQ(InputWindow::instance()->stsource->Text(), "source = tri2/tri5 = |:| :|:");
}

TEST(InputWindowSetUp, ASecondWakeUpInTheOtherModeShowsThatModesCaption) {
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    showChain(display, {1, 21, 42});
    select(display, 2, false);
    InputWindow* input = InputWindow::instance();
    input->wakeup(true);
    // The caption depends on both the mode and the box's value, which makes four captions in all.
    EXPECT_EQ(input->CBnewHex->Caption(), "Change 6and9 Transforms");
    input->CBnewHex->setValue(true);  // the user's choice
    EXPECT_EQ(input->CBnewHex->Caption(), "Change Other Hexagrams");
    input->wakeup(false);
    EXPECT_TRUE(input->CBnewHex->Value());
    EXPECT_EQ(input->CBnewHex->Caption(), "New Hexagram");
    input->CBnewHex->setValue(false);
    EXPECT_EQ(input->CBnewHex->Caption(), "Edit Hexagram");
    input->wakeup(true);
    EXPECT_FALSE(input->CBnewHex->Value());
    EXPECT_EQ(input->CBnewHex->Caption(), "Change 6and9 Transforms");
}

TEST(InputWindowSetUp, TheTrigramsFollowTheSourceRowUnlessItsNumbersAreOutOfRange) {
    StartedProgram program(everyHexagramSql());
    // Row 63 now names trigrams 0 and 0, which are in range. The window follows the row, not the
    // code's own lines (7 and 7).
    ASSERT_TRUE(succeeded(
        M_globals::db->SQLExecute("UPDATE ENGLISH_DEFAULT SET above = 0, below = 0 WHERE NUMBER_BOOLEAN = 63")));
    // Row 21 now names 9 and -1, which are outside 0 to 7. The window falls back to the code
    // itself: 21 / 8 = 2 and 21 % 8 = 5.
    ASSERT_TRUE(succeeded(
        M_globals::db->SQLExecute("UPDATE ENGLISH_DEFAULT SET above = 9, below = -1 WHERE NUMBER_BOOLEAN = 21")));
    // The changes are committed before any hexagram is shown, so the window reads the changed
    // rows.
    ASSERT_TRUE(succeeded(M_globals::db->Commit()));
    displayWindow* display = displayWindow::instance();
    struct Case {
        int code, top, bottom;
    } cases[] = {{63, 0, 0}, {21, 2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        showChain(display, {c.code});
        InputWindow* input = InputWindow::instance();
        input->wakeup(false);
        EXPECT_EQ(input->MY_TOP, c.top);
        EXPECT_EQ(input->MY_BOTTOM, c.bottom);
        // The source stays the row's code even when the trigrams shown differ from it.
        EXPECT_EQ(InputLogic::codeOf(input->Source_bool), c.code);
        EXPECT_EQ(shownCode(input), 8 * c.top + c.bottom);
        EXPECT_EQ(shownMarkers(input), 0);  // even where the row's trigrams differ from its lines
        EXPECT_EQ(input->stabove->Text(), label(c.top));
        EXPECT_EQ(input->stbelow->Text(), label(c.bottom));
    }
}

// Each case starts from 56, Heaven (7) over Earth (0). Well i is line i from the bottom, and the
// marker mask is the source code XOR the composed code. Flipping the top line gives 7 - 4 = 3,
// Lake, and marker 32. Wells 2 and 3 give Earth + 4 = 4 below, Heaven - 1 = 6 above, and markers 4
// + 8 = 12.
TEST(InputWindowComposing, AFlippedLineRecountsBothTrigramsAndMarksWhatDiffersFromTheSource) {
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    struct Case {
        const char* what;
        std::vector<int> wells;  // pressed in this order
        int top, bottom, markers;
    } cases[] = {
        {"top line: heaven becomes lake", {5}, 3, 0, 32},
        {"top line twice: heaven again", {5, 5}, 7, 0, 0},
        {"bottom line: earth becomes thunder", {0}, 7, 1, 1},
        {"lines 3 and 4", {2, 3}, 6, 4, 12},
        {"every line", {0, 1, 2, 3, 4, 5}, 0, 7, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showChain(display, {56});
        InputWindow* input = InputWindow::instance();
        input->wakeup(false);
        // Each press flips one line, so pressing the same well twice undoes it.
        for (int well : c.wells) clickOn(input->iwYY[static_cast<size_t>(well)]);
        EXPECT_EQ(input->MY_TOP, c.top);
        EXPECT_EQ(input->MY_BOTTOM, c.bottom);
        EXPECT_EQ(shownCode(input), 8 * c.top + c.bottom);
        EXPECT_EQ(InputLogic::codeOf(input->This_bool), 8 * c.top + c.bottom);
        EXPECT_EQ(input->stabove->Text(), label(c.top));
        EXPECT_EQ(input->stbelow->Text(), label(c.bottom));
        EXPECT_EQ(shownMarkers(input), c.markers);
    }
}

TEST(InputWindowComposing, ABoxRewritesItsThreeLinesAndTheMarkersFollow) {
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    showChain(display, {56});
    InputWindow* input = InputWindow::instance();
    input->wakeup(false);
    // Earth + 1 = Thunder, so 56 becomes 57 with marker 1.
    clickOn(input->iwYY[0]);  // earth becomes thunder below
    // A box rewrites all three upper lines: Lake over Thunder is 8 * 3 + 1 = 25, and 56 ^ 25 = 33
    // = 32 + 1.
    clickOn(input->Rtop[3]);  // lake above
    EXPECT_EQ(shownCode(input), 8 * 3 + 1);
    EXPECT_EQ(shownMarkers(input), 32 + 1);
    EXPECT_EQ(input->stabove->Text(), label(3));
    clickOn(input->Rtop[3]);  // the same box again changes nothing
    EXPECT_EQ(shownCode(input), 8 * 3 + 1);
    // Restoring both original trigrams brings back 56 and clears every marker, because markers
    // compare against the source rather than recording presses.
    clickOn(input->Rbottom[0]);
    clickOn(input->Rtop[7]);
    EXPECT_EQ(shownCode(input), 56);
    EXPECT_EQ(shownMarkers(input), 0);
}

TEST(InputWindowComposing, WithoutASourceNoMarkerEverShows) {
    ScriptedRandom random;
    // The script gives seed 7, then Earth and Earth, so this is a first start with code 0 and no
    // source.
    random.draws = {7, 0, 0};
    StartedProgram program(everyHexagramSql());
    InputWindow* input = openInputWindow();
    ASSERT_NE(input, nullptr);
    // Wells, a box and a drop all change the code here, yet no marker appears.
    for (int well : {0, 3, 5}) clickOn(input->iwYY[static_cast<size_t>(well)]);
    clickOn(input->Rbottom[5]);
    dropText(input, "3,5,29");
    EXPECT_EQ(shownCode(input), 29);
    EXPECT_EQ(shownMarkers(input), 0);
}

TEST(InputWindowComposing, ADroppedHexagramSetsItsTrigramsOnlyWhenItsTextIsWellFormed) {
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    struct Case {
        const char* text;
        // The first field sets the upper trigram and the second the lower, so "3,5,63" still gives
        // 8 * 3 + 5 = 29, not 63. Non-numbers count as 0 ("x,y,z" gives 0). A wrong number of
        // fields, a value outside 0 to 7, or 4294967299 (2^32 + 3, which is not taken as 3) leaves
        // 56.
        int code;  // what the window composes afterwards (it starts from 56)
    } cases[] = {
        {"3,5,29", 29}, {"3,5,63", 29}, {"x,y,z", 0},  {"3,5", 56},       {"3,5,29,1", 56},
        {"8,0,00", 56}, {"0,-1,00", 56}, {"4294967299,1,00", 56}, {"", 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        showChain(display, {56});
        InputWindow* input = InputWindow::instance();
        input->wakeup(false);
        dropText(input, c.text);
        EXPECT_EQ(8 * input->MY_TOP + input->MY_BOTTOM, c.code);
        EXPECT_EQ(shownCode(input), c.code);
        EXPECT_EQ(input->stabove->Text(), label(c.code / 8));
        EXPECT_EQ(input->stbelow->Text(), label(c.code % 8));
        // After a drop, the markers are still measured against the source 56.
        EXPECT_EQ(shownMarkers(input), 56 ^ c.code);
        // The drop leaves the same window open.
        EXPECT_EQ(openInputWindow(), input);  // a drop sends nothing and closes nothing
    }
}

TEST(InputWindowClosing, CancelAndCtrlWCloseWithoutSendingAPlainWDoesNothing) {
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    struct Case {
        const char* what;
        Qt::KeyboardModifiers modifiers;  // for the key W; NoModifier with `cancel` presses cancel
        bool cancel;
        bool closes;
    } cases[] = {
        {"w", Qt::NoModifier, false, false},
        {"Ctrl-W", Qt::ControlModifier, false, true},
        {"Ctrl-Shift-W", Qt::ControlModifier | Qt::ShiftModifier, false, true},
        {"cancel", Qt::NoModifier, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showChain(display, {56});
        InputWindow* input = InputWindow::instance();
        input->wakeup(false);
        clickOn(input->Rtop[0]);
        if (c.cancel) clickOn(input->PushButton2);
        else QTest::keyClick(input, Qt::Key_W, c.modifiers);
        // Closing is handled by queued events, so they are processed before the window is looked
        // for.
        StartedProgram::settle();
        EXPECT_EQ(openInputWindow() == nullptr, c.closes);
        EXPECT_EQ(display->virevcount, 1);
        EXPECT_EQ(display->virev[0]->N_Bool, 56);
    }
}

TEST(InputWindowHelp, WindowHelpShowsTheInputHelpAndKeepsTheWindowOpen) {
    StartedProgram program(everyHexagramSql());
    InputWindow* input = openInputWindow();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(ChooseMenuItem(input, "FileHelp"));
    EXPECT_EQ(WHelp::instance()->Title(), "Input Window Help");
    EXPECT_EQ(WHelp::instance()->EditField1->Text(), INPUTWINDOWHELP());
    EXPECT_EQ(openInputWindow(), input);
    EXPECT_FALSE(input->isClosed());
}

// While the input window is open over it, the display window takes none of the user's input, as
// a window-modal dialog's window does; but no try goes unanswered: the input window comes to the
// front with a beep seen over it. The display window's menus show disabled meanwhile.
TEST(InputWindowSheet, TheDisplayWindowItBlocksPointsToItAndDoesNothing) {
    StartedProgram program(everyHexagramSql());
    displayWindow* display = displayWindow::instance();
    InputWindow* input = openInputWindow();
    ASSERT_NE(input, nullptr);
    showChain(display, {5, 10});
    QWidget* bar = display->menuWidget();
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_TRUE(input->menuWidget()->isEnabled());

    struct Case {
        const char* what;
        std::function<void()> act;
        bool cue;  // the input window comes to the front, with a beep
    };
    const Case cases[] = {
        {"a click on the drawing", [&] { clickOn(display->Canvas1, QPoint(100, 100)); }, true},
        {"a click sent to the canvas itself", [&] { QTest::mouseClick(display->Canvas1, Qt::LeftButton, {}, QPoint(100, 100)); }, true},
        {"a click on the menu bar", [&] { clickOn(bar, QPoint(15, bar->height() / 2)); }, true},
        {"Ctrl+T (Text)", [&] { QTest::keyClick(display, Qt::Key_T, Qt::ControlModifier); }, true},
        {"Ctrl+Q (Quit)", [&] { QTest::keyClick(display, Qt::Key_Q, Qt::ControlModifier); }, true},
        {"a plain key", [&] { QTest::keyClick(display, Qt::Key_Right); }, true},
        {"the window system's close box", [&] { static_cast<QWidget*>(display)->close(); }, true},
        {"Ctrl alone", [&] { QTest::keyClick(display, Qt::Key_Control); }, false},
        {"a dropped hexagram", [&] { dropText(display, "0,5,05"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ChooseMenuItem(input, "FileHelp"));  // another window in front
        StartedProgram::settle();
        WHelp* help = findWindow<WHelp>();
        ASSERT_EQ(frontWindow(), help);
        // Any flash left from an earlier case is removed, so that `flashed` reflects only this
        // action.
        delete input->findChild<QWidget*>("beepFlash");
        const int beeps = beepCount();

        c.act();
        // The flash goes by itself a moment later: looked for before events are handled again.
        const bool flashed = input->findChild<QWidget*>("beepFlash") != nullptr;
        StartedProgram::settle();
        // Each answered try beeps exactly once. "Ctrl alone" and a drop get no beep and no raise.
        EXPECT_EQ(beepCount(), beeps + (c.cue ? 1 : 0));
        EXPECT_EQ(frontWindow(), c.cue ? static_cast<Window*>(input) : help);
        if (c.cue) {
            EXPECT_EQ(QApplication::activeWindow(), input);
            EXPECT_TRUE(flashed);  // the beep is seen over the input window
        }
        // Nothing reached the display window.
        EXPECT_EQ(display->theHexChain, "5,15;10,0");
        EXPECT_FALSE(display->isrecordtoedit);
        EXPECT_EQ(findWindow<Wtext>(), nullptr);
        EXPECT_FALSE(program.app().quitRequested());
        EXPECT_FALSE(display->isClosed());
        EXPECT_EQ(openInputWindow(), input);
    }

    // The window system activating the display window activates the input window instead.
    display->activateWindow();
    StartedProgram::settle();
    EXPECT_EQ(QApplication::activeWindow(), input);

    // Once the input window is closed, the display window is the user's again.
    input->Close();
    StartedProgram::settle();
    EXPECT_TRUE(bar->isEnabled());
    const int beeps = beepCount();
    clickOn(display->Canvas1, QPoint(100, 100));
    EXPECT_TRUE(display->isrecordtoedit);
    EXPECT_EQ(beepCount(), beeps);
}
