// A romanised name too long for its label in the hexagram editor stays in the label's room, cut
// with an ellipsis, whole in its tool tip.
#include "EditorSupport.h"

#include "editors/WdbEditText.h"
#include "platform/Controls.h"

#include <QFontMetricsF>
#include <QLabel>
#include <gtest/gtest.h>

// The three names are a short one that fits, a long phrase, and a 60-character word with no
// spaces, so wrapping at a space can never make it fit; only the last two must come out cut.
TEST(HexEditorLongNames, TheRomanisedNameKeepsItsRoomCutWithAnEllipsisAndWholeInItsToolTip) {
    struct Case {
        const char* what;
        QString name;
        bool cut;
    };
    const Case cases[] = {
        {"a name that fits", "Ch'ien", false},
        {"a long name", "Ch'ien the creative heaven, strong and untiring", true},
        {"one long word", QString(60, QChar('x')), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Single quotes are doubled so that "Ch'ien" stays one SQL literal. The UPDATE has no
        // WHERE, so every row of MY_HEX gets the name.
        StartedProgram program(editorDatabaseSql() + "UPDATE MY_HEX SET China_phonics = '" +
                               QString(c.name).replace("'", "''") + "';");
        WdbEditText* editor = WdbEditText::instance();
        editor->wakeup("MY_HEX", false);
        StartedProgram::settle();
        StaticText* label = editor->STchina;
        EXPECT_EQ(label->Text(), c.name);
        EXPECT_EQ(label->geometry(), QRect(358, 67, 80, 15));
        const QString shown = static_cast<const QLabel*>(label)->text();
        // The drawn text, with its ellipsis, must fit inside the 80-pixel label whether or not it
        // was cut.
        EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(shown), label->contentsRect().width());
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut);
        // The tool tip is matched against the HTML-escaped name. It only has to hold the name when
        // the label was cut.
        EXPECT_EQ(label->toolTip().contains(c.name.toHtmlEscaped()), c.cut);
    }
}
