// A run of the program writes to the terminal nothing the user does not need: the display window
// drawing texts of every script, the text window showing them and a print of them write nothing,
// with the program's own handler of Qt's messages in place as main() puts it.
#include "DisplaySupport.h"

#include "chains/Wtext.h"
#include "platform/Menus.h"
#include "platform/QtNotices.h"
#include "platform/Window.h"
#include "support/TerminalWatch.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Descriptions in scripts that need OpenType shaping (none of the fonts here has them), joining
// scripts, scripts without blanks, emoji and letters under marks.
QString scriptsSql() {
    const QString text = QString::fromUtf8(
        "क्षत्रिय धर्म नमस्ते दुनिया। தமிழ் மொழி வணக்கம். ܫܠܡܐ ތާނަ "
        "مرحبا بالعالم. สวัสดีครับโลก 天行健君子以自强不息。 👨‍👩‍👧 e\u0301a\u0308\u0323");
    return "UPDATE ENGLISH_DEFAULT SET DESCRIPTION = DESCRIPTION || '" + text.repeated(20) + "';\n";
}

}  // namespace

class QuietTerminal : public DisplayTest {
protected:
    QuietTerminal() : DisplayTest(scriptsSql()) {}
};

TEST_F(QuietTerminal, TextsOfEveryScriptDrawnShownAndPrintedWriteNothing) {
    const TerminalWatch terminal;
    leaveOutNoticesOfQt();  // as main() does; the watch takes what it passes on
    build({63, 45, 21});
    display->Canvas1->grab();
    ChooseMenuItem(display, "OptionsText");
    auto* text = findWindow<Wtext>();
    ASSERT_NE(text, nullptr);
    text->grab();
    const QString pdf = QDir(program.folderPath()).filePath("scripts.pdf");
    program.dialogs.pageSetups = {"yarrowen-page-setup;size=400x300;orientation=portrait;margins=0,0,0,0;resolution=72,72"};
    program.dialogs.printTargets = {pdf};
    QTest::keyClick(display, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(TerminalWatch::lines(), QStringList());
}
