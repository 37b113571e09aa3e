// Captions of the display window too long for their columns: drawn cut with an ellipsis, and whole
// in a tool tip while the pointer rests on them; a caption drawn whole has none.
#include "DisplaySupport.h"

#include "display/ChainDrawing.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace {

// SQL quoting of a text.
QString quoted(const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; }

// What the pointer resting at canvas point `at` shows: the tool tip's text, or nothing. A tool tip
// shown before is replaced first by one of known text, which fades as the program hides it.
QString restAt(displayWindow* display, QPoint at) {
    Canvas* canvas = display->Canvas1;
    const QString before = "(shown before)";
    QToolTip::showText(canvas->mapToGlobal(at), before, canvas);
    QTest::mouseMove(canvas, at);
    QHelpEvent rest(QEvent::ToolTip, at, canvas->mapToGlobal(at));
    QApplication::sendEvent(canvas, &rest);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    return shown == before ? QString() : shown;
}

// The middle of the text that `shape` draws, as a point of the drawing.
QPoint middleOf(const StringShape& shape) {
    const QFontMetricsF metrics(shape.font());
    return QPointF(shape.X, shape.Y - metrics.ascent() + (metrics.ascent() + metrics.descent()) / 2).toPoint();
}

}  // namespace

TEST(DisplayLongCaptions, ACaptionDrawnCutShowsWholeInTheToolTipWhereThePointerRests) {
    struct Case {
        const char* what;
        QString name;  // of hexagram 0 and of trigram 7
        bool cut;
    };
    const Case cases[] = {
        {"a sentence", "The Receptive Earth Which Bears All Things, Yielding And Devoted To Heaven Above It", true},
        {"one long word", QString(70, QChar('W')), true},
        {"characters of another script", QString::fromUtf8("\u5764\u70ba\u5730\u70ba\u6bcd").repeated(10), true},
        {"letters with combining marks", QString::fromUtf8("e\u0301a\u0300o\u0302 ").repeated(24), true},
        {"markup and a quote", QString("<b>Earth</b> & 'Heaven' ").repeated(6), true},
        {"a name that fits", "Earth", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedProgram program(displayDatabaseSql("UPDATE ENGLISH_DEFAULT SET NAME = " + quoted(c.name) +
                                                  " WHERE NUMBER_BOOLEAN = 0;" +
                                                  "UPDATE TRIGRAMS_DEFAULT SET NAME = " + quoted(c.name) +
                                                  " WHERE NUMBER_BOOLEAN = 7;"));
        takeHexagramCodesNote(program);
        StartedProgram::closeInputWindow();
        displayWindow* display = displayWindow::instance();
        display->Show();
        for (int code : {0, 63}) display->newhex(code, true);
        layOutTheRest(display);
        ASSERT_EQ(display->virevcount, 2);

        struct Caption {
            const char* what;
            int column;
            std::shared_ptr<StringShape> shape;
            QString whole;
            bool cut;
        };
        const Caption captions[] = {
            {"above 1", 1, display->abovestr[0], "above: tri0", false},
            {"below 1", 1, display->belowstr[0], "below: tri0", false},
            {"name 1", 1, display->namestr[0], c.name, c.cut},
            {"above 2", 2, display->abovestr[1], "above: " + c.name, c.cut},
            {"below 2", 2, display->belowstr[1], "below: " + c.name, c.cut},
            {"name 2", 2, display->namestr[1], "name63", false},
        };
        for (const Caption& caption : captions) {
            SCOPED_TRACE(caption.what);
            ASSERT_TRUE(caption.shape);
            const QString drawn = caption.shape->Text;
            EXPECT_LE(QFontMetricsF(caption.shape->font()).horizontalAdvance(drawn), ChainDrawing::CaptionWidth);
            if (caption.cut) {
                EXPECT_TRUE(drawn.endsWith(QChar(0x2026)));
                EXPECT_TRUE(caption.whole.startsWith(drawn.chopped(1)));
            } else {
                EXPECT_EQ(drawn, caption.whole);
            }
            // The second column is scrolled into view, as the user scrolls to it.
            display->scrollbarH->setValue(caption.column == 1 ? 0 : display->scrollbarH->Maximum());
            const QPoint offset(display->offsetH, display->offsetV);
            const QPoint middle = middleOf(*caption.shape);
            ASSERT_LT(middle.x() + offset.x(), display->Canvas1->Width());
            const QString tip = restAt(display, middle + offset);
            if (caption.cut) EXPECT_TRUE(tip.contains(caption.whole.toHtmlEscaped())) << tip.toStdString();
            else EXPECT_EQ(tip, QString());

            // At its height in the gap beside its column, and over its column's figure, nothing shows.
            const int beside = caption.column == 1 ? ChainLogic::ColumnWidth + 40 : ChainLogic::columnX(2) - 40;
            EXPECT_EQ(restAt(display, QPoint(beside, middle.y()) + offset), QString());
            const ChainDrawing::Rhythm rhythm = ChainDrawing::rhythm();
            EXPECT_EQ(restAt(display, QPoint(middle.x(), rhythm.top + rhythm.hexH / 2) + offset), QString());
        }
        QToolTip::hideText();
    }
}
