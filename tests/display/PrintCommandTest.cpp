// File > Print in the display window, given as the user gives it (Ctrl+P): a print cancelled on
// its way keeps the chain and leaves no file; the next print prints every page.
#include "DisplaySupport.h"

#include "core/M_globals.h"

#include <QDir>
#include <QFile>
#include <QTest>

class PrintCommand : public DisplayTest {};

TEST_F(PrintCommand, ACancelledPrintKeepsTheChainAndLeavesNoFileAndTheNextPrintsEveryPage) {
    build({63, 62, 1});
    const QString chain = display->theHexChain;
    ScriptedDialogs& dialogs = program.dialogs;
    // The first print asks for the page setup: a page one block high, so that each hexagram takes
    // pages of its own.
    dialogs.pageSetups = {"yarrowen-page-setup;size=400x59;orientation=portrait;margins=0,0,0,0;resolution=72,72"};
    const QString cancelled = QDir(program.folderPath()).filePath("cancelled.pdf");
    const QString whole = QDir(program.folderPath()).filePath("whole.pdf");
    dialogs.printTargets = {cancelled, whole};
    dialogs.progressAnswer = [](int page) { return page < 2; };
    dialogs.messages.clear();
    QTest::keyClick(display, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.printerDialogsShown, 1);
    EXPECT_EQ(dialogs.progressSteps, (QList<int>{1, 2}));
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(dialogs.messages, QStringList{M_globals::printCancelledMessage(cancelled)});
    EXPECT_EQ(display->theHexChain, chain);

    dialogs.progressAnswer = nullptr;
    dialogs.progressSteps.clear();
    dialogs.messages.clear();
    QTest::keyClick(display, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.printerDialogsShown, 2);
    EXPECT_GT(dialogs.progressSteps.size(), 3);
    EXPECT_TRUE(QFile::exists(whole));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(PrintCommand, ThePrinterDialogOffersTheFileChosenLast) {
    build({63, 62});
    ScriptedDialogs& dialogs = program.dialogs;
    dialogs.pageSetups = {"yarrowen-page-setup;size=A4;orientation=portrait;margins=36,36,36,36;resolution=72,72"};
    const QString first = QDir(program.folderPath()).filePath("first.pdf");
    const QString second = QDir(program.folderPath()).filePath("second.pdf");
    // Each Ctrl+P in turn: what the user answers (empty: Cancel), and the file the dialog offered.
    struct Case {
        const char* what;
        QString answer;
        QString offered;  // null: whatever an earlier print of the run chose
    } cases[] = {
        {"a first print", first, QString()},
        {"the next, cancelled", "", first},
        {"a cancel changes nothing", second, first},
        {"another file chosen", "", second},
        {"and kept", "", second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.printTargets = {c.answer};
        dialogs.printFilesOffered.clear();
        QTest::keyClick(display, Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(dialogs.printFilesOffered.size(), 1);
        if (!c.offered.isNull()) {
            EXPECT_EQ(dialogs.printFilesOffered[0], c.offered);
        }
        if (!c.answer.isEmpty()) {
            EXPECT_TRUE(QFile::exists(c.answer));
        }
    }
}
