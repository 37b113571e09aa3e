// A chain of long texts in the display window: its first screen is drawn at once, the rest is laid
// out in pieces between events with the scroll position kept, and the user stops a load with a key,
// the chain shown before coming back.
#include "DisplaySupport.h"

#include "core/M_globals.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

// Descriptions of some 900 lines each at the column's width: four of them are more than a command
// lays out at once, and the drawing of four can still be copied whole.
QString longDescription() { return QStringLiteral("alpha beta gamma delta epsilon zeta eta ").repeated(900); }

// Hexagrams 0, 1, 5 and 6, each its own long description, and the transitions between them.
const QString longChain = "0,500;0,1;1,4;5,3;6,0";

QImage canvasPixels(displayWindow* display) { return display->Canvas1->grab().toImage().convertToFormat(QImage::Format_RGB32); }

class FirstScreen : public DisplayTest {
protected:
    FirstScreen()
        : DisplayTest(QString("UPDATE ENGLISH_DEFAULT SET DESCRIPTION = '%1' WHERE NUMBER_BOOLEAN IN (0, 1, 5, 6);")
                          .arg(longDescription())) {
        display->Show();
        // Three columns wide and many lines high.
        display->setWidth(1300);
        display->setHeight(900);
        StartedProgram::settle();
    }
};

}  // namespace

TEST_F(FirstScreen, TheFirstColumnsAreDrawnWholeBeforeTheRestIsLaidOut) {
    display->DoLoadHexChain(longChain);
    ASSERT_EQ(display->virevcount, 4) << program.dialogs.messages.join("|").toStdString();
    // Nothing of the event loop has run: the texts are not all laid out, and the title says so.
    EXPECT_TRUE(display->layingOut());
    EXPECT_FALSE(display->drawbuffer->laidOut());
    EXPECT_TRUE(display->windowTitle().contains("laying out")) << display->windowTitle().toStdString();
    ASSERT_GT(display->drawbuffer->Height(), display->Canvas1->Height());

    // The canvas shows its three columns as they are once all is laid out, and what it shows is
    // only a part of what is left.
    const QImage first = canvasPixels(display);
    EXPECT_FALSE(display->drawbuffer->laidOut());
    for (int column = 1; column <= 3; ++column)
        EXPECT_TRUE(hasInk(first, ChainLogic::columnX(column) + 10, display->Canvas1->Height() - 60, 230, 50))
            << "column " << column << " has no text at the canvas's bottom";

    layOutTheRest();
    EXPECT_TRUE(canvasPixels(display) == first) << "the first screen changed when the rest was laid out";
    EXPECT_EQ(display->windowTitle(), "yarrowen");
    // The drawing and its scroll bar reach as far as the texts, laid out whole: as high as the
    // tallest of them, as a load that laid them all out at once draws it.
    int bottom = 0;
    for (int k = 1; k <= 4; ++k) bottom = std::max(bottom, ChainDrawing::column(*display->virev[size_t(k - 1)], k).bottom());
    EXPECT_EQ(display->drawbuffer->Height(), std::min(bottom, display->drawbuffer->inkBottom() + 10));
    EXPECT_EQ(display->ScrollBarV->Maximum(), display->drawbuffer->Height() - display->Canvas1->Height());
}

// A load lays out at once only what its first screen shows: the lines of the three columns in view
// down to the canvas's bottom (and at most a step of lines past it), nothing of the texts further
// right, whatever their length; and it decodes only the texts it shows, those further right staying
// as the table gave them until they are laid out.
TEST_F(FirstScreen, ALoadLaysOutAtOnceOnlyTheLinesOfItsFirstScreen) {
    // Hexagrams 0, 1 and 5 in view, 6 (as long) and two short ones beyond the canvas's right edge.
    display->DoLoadHexChain("0,500;0,1;1,4;5,3;6,1;7,11;12,0");
    ASSERT_EQ(display->virevcount, 6) << program.dialogs.messages.join("|").toStdString();
    const ChainPicture& drawing = *display->drawbuffer;
    const int screenBottom = display->Canvas1->Height(), step = 8 * 15;
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("column " + std::to_string(k));
        const ChainDrawing::Column* column = drawing.column(k);
        ASSERT_TRUE(column && column->lines);
        const Hexagram& hexagram = *display->virev[size_t(k - 1)];
        if (k <= 3) {
            EXPECT_FALSE(column->lines->Complete());
            EXPECT_GE(column->textY + column->lines->LaidOutHeight(), screenBottom);
            EXPECT_LE(column->textY + column->lines->LaidOutHeight(), screenBottom + step);
            EXPECT_TRUE(hexagram.description.isDecoded());
        } else {
            EXPECT_EQ(column->lines->LineCount(), 0);
            EXPECT_FALSE(column->lines->isMade());
            EXPECT_FALSE(hexagram.description.isDecoded());
            EXPECT_FALSE(hexagram.judgement.isDecoded());
            for (const StoredText& line : hexagram.placesSTR) EXPECT_FALSE(line.isDecoded());
        }
        if (k >= 4 && k < 6) {
            ASSERT_TRUE(drawing.transition(k) && drawing.transition(k)->lines);
            EXPECT_EQ(drawing.transition(k)->lines->LineCount(), 0) << "transition " << k;
        }
    }
    // The rest comes in the pieces, and the first screen is as it is once all is laid out.
    const QImage first = canvasPixels(display);
    layOutTheRest();
    EXPECT_TRUE(canvasPixels(display) == first);
}

TEST_F(FirstScreen, WhatTheUserScrolledToStaysInPlaceAsTheRestIsLaidOut) {
    display->DoLoadHexChain(longChain);
    ASSERT_TRUE(display->layingOut());
    // Far down the texts, where the later columns are not laid out yet.
    const int row = 6000;
    ASSERT_GT(display->ScrollBarV->Maximum(), row);
    display->ScrollBarV->setValue(row);
    canvasPixels(display);
    layOutTheRest();
    EXPECT_EQ(display->ScrollBarV->Value(), row);
    EXPECT_EQ(display->offsetV, -row);
    // The canvas shows the drawing from that row, every text drawn whole there.
    const QImage shown = canvasPixels(display);
    const QImage expected = drawing().copy(0, row, shown.width(), shown.height()).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == expected) << "the canvas does not show the drawing laid out whole";
    for (int column = 1; column <= 3; ++column)
        EXPECT_TRUE(hasInk(shown, ChainLogic::columnX(column) + 10, 0, 230, shown.height())) << "column " << column;
}

TEST_F(FirstScreen, TheUserStopsALoadAndTheChainShownBeforeStays) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool laidOutFirst;  // the key comes once the load is laid out
        bool added;         // a hexagram is added to the loaded chain before the key
        bool stops;
    } cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false, false, true},
        {"Command-.", Qt::Key_Period, Qt::ControlModifier, false, false, true},
        {"Escape once all is laid out", Qt::Key_Escape, Qt::NoModifier, true, false, false},
        {"Escape once the loaded chain was changed", Qt::Key_Escape, Qt::NoModifier, false, true, false},
        {"a period alone", Qt::Key_Period, Qt::NoModifier, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyChain();
        build({7, 12});
        const QString before = display->theHexChain;
        const auto picture = display->drawbuffer;
        const QImage pixels = drawing();

        display->DoLoadHexChain(longChain);
        ASSERT_EQ(display->virevcount, 4);
        canvasPixels(display);
        if (c.laidOutFirst) layOutTheRest();
        if (c.added) display->newhex(7, true);
        const QString loaded = display->theHexChain;
        const int count = display->virevcount;
        QTest::keyClick(display, c.key, c.modifiers);
        if (c.stops) {
            EXPECT_EQ(display->theHexChain, before);
            EXPECT_EQ(display->virevcount, 2);
            EXPECT_EQ(display->drawbuffer, picture);
            EXPECT_TRUE(drawing() == pixels) << "the drawing shown before changed";
            EXPECT_FALSE(display->layingOut());
            EXPECT_EQ(display->windowTitle(), "yarrowen");
            StartedProgram::settle();
            EXPECT_EQ(display->theHexChain, before);
        } else {
            EXPECT_EQ(display->theHexChain, loaded);
            EXPECT_EQ(display->virevcount, count);
            layOutTheRest();
            EXPECT_EQ(display->theHexChain, loaded);
        }
    }
}

TEST_F(FirstScreen, ACopyLaysTheRestOutAndACancelOfItCopiesNothing) {
    display->DoLoadHexChain(longChain);
    ASSERT_TRUE(display->layingOut());
    QGuiApplication::clipboard()->setText("before");
    ScriptedDialogs& dialogs = program.dialogs;
    // The progress is the share laid out, in percent: the third step is cancelled.
    dialogs.progressAnswer = [&dialogs](int) { return dialogs.progressSteps.size() < 3; };
    QTest::keyClick(display, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(dialogs.progressSteps.size(), 3);
    EXPECT_EQ(dialogs.progressSteps[0], 0);
    EXPECT_LE(dialogs.progressSteps[1], dialogs.progressSteps[2]);
    EXPECT_LT(dialogs.progressSteps[2], 100);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_TRUE(display->layingOut()) << "the pieces go on after the cancel";

    dialogs.progressAnswer = nullptr;
    QTest::keyClick(display, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(display->layingOut());
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.height(), display->drawbuffer->Height());
    EXPECT_EQ(copied.width(), display->drawbuffer->Width());
}
