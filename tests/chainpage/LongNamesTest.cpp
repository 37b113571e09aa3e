// Short names too long for their cells on the chain page: each drawn cut to its cell, with an
// ellipsis, clear of its neighbours' names, and whole in the tool tip over the cell.
#include "ShellSupport.h"

#include "chains/ChainPage.h"
#include "core/Hexagram.h"
#include "display/displayWindow.h"
#include "platform/Graphics.h"
#include "platform/Menus.h"
#include "platform/VectorShapes.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

using ChainPageLayout::CellSize;

// Each case sets the short names of hexagrams 5 and 6, which take cells 0 and 1, while hexagram 7
// in cell 2 keeps its own name.
TEST(ChainPageLongNames, AShortNameWiderThanItsCellIsCutToItAndWholeInTheToolTip) {
    struct Case {
        const char* what;
        QString name;
        bool cut;
    };
    const Case cases[] = {
        {"a name fitting its cell", "Peace", false},
        {"a sentence", "The Receptive Earth Which Bears All Things", true},
        {"one long word", QString(40, QChar('W')), true},
        {"characters of another script", QString::fromUtf8("\u5764\u70ba\u5730").repeated(8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh program per case, so the changed names come from the database the chain page
        // reads.
        StartedProgram program(validDatabaseSql() + "UPDATE ENGLISH_DEFAULT SET ShortName = '" + c.name +
                               "' WHERE NUMBER_BOOLEAN IN (5, 6);");
        StartedProgram::closeInputWindow();
        displayWindow* display = displayWindow::instance();
        for (int code : {5, 6, 7}) display->newhex(code, true);
        ASSERT_TRUE(ChooseMenuItem(display, "OptionsChainWindow"));
        StartedProgram::settle();
        ChainPage* page = findWindow<ChainPage>();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->theHexs.size(), 3u);

        for (int cell : {0, 1}) {
            const Hexagram& hexagram = *page->theHexs[static_cast<size_t>(cell)];
            ASSERT_TRUE(hexagram.shortstrShape);
            const QString shown = hexagram.shortstrShape->Text;
            // Measured with the shape's own font, so the cut is judged in the same font it is
            // drawn in.
            const double width = QFontMetricsF(hexagram.shortstrShape->font()).horizontalAdvance(shown);
            EXPECT_LT(width, CellSize);  // clear of the names beside it
            EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut);
            // chopped(1) drops the ellipsis, and what remains must be a prefix of the full name.
            if (c.cut) EXPECT_TRUE(c.name.startsWith(shown.chopped(1)));
            else EXPECT_EQ(shown, c.name);

            // The pointer rests on the cell.
            QToolTip::hideText();
            // The centre of the cell, shifted by the page's scroll offsets; with no scroll, cell 1
            // is at x = CellSize + CellSize / 2.
            const QPoint at(cell * CellSize + CellSize / 2 + page->offsetH, CellSize / 2 + page->OffsetV);
            // Sending the ToolTip event directly stands for the pointer resting on the cell, with
            // no hover delay to wait for.
            QHelpEvent rest(QEvent::ToolTip, at, page->Canvas1->mapToGlobal(at));
            QApplication::sendEvent(page->Canvas1, &rest);
            if (c.cut) {
                ASSERT_TRUE(QToolTip::isVisible());
                // The tip may be rich text, so the name is looked for in its HTML-escaped form.
                EXPECT_TRUE(QToolTip::text().contains(c.name.toHtmlEscaped()));
            }
        }
        // Leaves no tip shown going into the next case.
        QToolTip::hideText();
    }
}
