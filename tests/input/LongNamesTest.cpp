// Names from the tables too long for the input window's labels: each stays in the room its label
// has, cut with an ellipsis, and shows whole in the label's tool tip.
#include "InputSupport.h"

#include "core/M_globals.h"
#include "input/InputWindow.h"
#include "support/StandIns.h"

#include <QFontMetricsF>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// SQL quoting of a text.
QString quoted(const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; }

// What the label shows, line by line.
QStringList shownLines(const StaticText* label) { return static_cast<const QLabel*>(label)->text().split(QChar('\n')); }

}  // namespace

TEST(InputWindowLongNames, ATrigramNameTooLongForItsLabelIsCutInItsRoomAndWholeInTheToolTip) {
    struct Case {
        const char* what;
        QString name;
        bool cut;
    };
    const Case cases[] = {
        {"61 characters of words", "The Receptive Earth Which Bears All Things Yielding And Devoted", true},
        {"one word of 80 letters", QString(80, QChar('m')), true},
        {"characters of another script", QString::fromUtf8("\u5764\u70ba\u5730\u70ba\u6bcd").repeated(12), true},
        {"letters with combining marks", QString::fromUtf8("e\u0301a\u0300o\u0302 ").repeated(20), true},
        {"a short name", "Earth", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRandom random;
        random.draws = {1, 0, 0};  // the first proposal: Earth over Earth
        StartedProgram program(everyHexagramSql() + "UPDATE TRIGRAMS_DEFAULT SET NAME = " + quoted(c.name) +
                               " WHERE NUMBER_BOOLEAN = 0;");
        InputWindow* input = openInputWindow();
        ASSERT_NE(input, nullptr);
        // Earth chosen in both rows, as the user does.
        clickOn(input->Rtop[0]);
        clickOn(input->Rbottom[0]);
        ASSERT_EQ(input->MY_TOP, 0);
        ASSERT_EQ(input->MY_BOTTOM, 0);

        struct Label {
            StaticText* text;
            QRect room;
            StaticText* caption;
        };
        for (const Label& l : {Label{input->stabove, QRect(50, 170, 360, 40), input->StaticText1[16]},
                               Label{input->stbelow, QRect(50, 217, 360, 40), input->StaticText1[17]}}) {
            SCOPED_TRACE(l.text->Name().toStdString());
            EXPECT_EQ(l.text->Text(), c.name + CR + "The body0 of the animal0.");
            EXPECT_EQ(l.text->geometry(), l.room);
            const QStringList lines = shownLines(l.text);
            ASSERT_EQ(lines.size(), 2);
            // Each line, centred, lies inside the label and clear of the caption's right-aligned text.
            const QFontMetricsF metrics(l.text->font());
            const QRect inside = l.text->contentsRect().translated(l.text->pos());
            const int captionEnd = l.caption->x() + l.caption->width();
            for (const QString& line : lines) {
                const double width = metrics.horizontalAdvance(line);
                EXPECT_LE(width, inside.width());
                EXPECT_GE(inside.left() + (inside.width() - width) / 2, captionEnd + 2) << line.toStdString();
            }
            if (c.cut) {
                EXPECT_TRUE(lines[0].endsWith(QChar(0x2026)));
                EXPECT_TRUE(c.name.startsWith(lines[0].chopped(1)));
                EXPECT_GT(lines[0].size(), 10);
                EXPECT_TRUE(l.text->toolTip().contains(c.name.toHtmlEscaped()));
            } else {
                EXPECT_EQ(lines[0], c.name);
                EXPECT_TRUE(l.text->toolTip().isEmpty());
            }
            EXPECT_EQ(lines[1], "The body0 of the animal0.");
        }

        // The source line names the drawn trigrams; it too keeps its room.
        StaticText* source = input->stsource;
        EXPECT_EQ(source->Text(), "source = " + c.name + "/" + c.name);
        EXPECT_EQ(source->geometry(), QRect(103, 135, 392, 20));
        const QString sourceShown = shownLines(source).join("");
        EXPECT_LE(QFontMetricsF(source->font()).horizontalAdvance(sourceShown), source->contentsRect().width());
        EXPECT_EQ(sourceShown.endsWith(QChar(0x2026)), c.cut);
        EXPECT_EQ(source->toolTip().isEmpty(), !c.cut);
    }
}
