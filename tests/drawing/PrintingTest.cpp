#include "core/FormattedText.h"
#include "core/StyledTextDrawing.h"
#include "core/M_globals.h"
#include "platform/Printing.h"
#include "platform/SQLDatabase.h"
#include "support/StandIns.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QEventLoop>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

namespace {

const QString Ellipsis(QChar(0x2026));

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString& pdf) {
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The text of each page, blanks and line breaks folded to single blanks: pdftotext ends every page,
// an empty one too, with a form feed.
QStringList pageTexts(const QString& pdf) {
    QStringList pages = run("pdftotext", {pdf, "-"}).split(QChar('\f'));
    pages.removeLast();
    for (QString& page : pages) page = page.simplified();
    return pages;
}

struct Word {
    QString text;
    QRectF box;
};
struct PdfPage {
    QSizeF size;
    std::vector<Word> words;
};

// Every word of every page with its box, in points from the page's top left.
std::vector<PdfPage> pageWords(const QString& pdf, const TestFolder& folder) {
    const QString html = folder.path("words.html");
    run("pdftotext", {"-bbox", pdf, html});
    QFile file(html);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    std::vector<PdfPage> pages;
    static const QRegularExpression item(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|"
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto it = item.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (!pages.empty()) {
            const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
            const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
            pages.back().words.push_back({m.captured(7), QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}

// The height of one line of the printed text (the text font at the default size).
int printedLineHeight() {
    DrawnSection section;
    section.TextFont = M_globals::font_text;
    section.TextSize = 0;
    return section.SectionTextHeight();
}

class ChainPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        M_globals::loadtritable("TRIGRAMS_DEFAULT");
        M_globals::font_text = "DejaVu Sans";
        M_globals::Printer_ps = std::make_shared<PrinterSetup>();
        lineHeight = printedLineHeight();
    }
    void TearDown() override { M_globals::Printer_ps.reset(); }

    // A page of the given size in points, with margins all round.
    void usePage(double width, double height, double margin = 0, int horizontalResolution = 72,
                 int verticalResolution = 72) {
        const QString setup = QString("yarrowen-page-setup;size=%1x%2;orientation=portrait;margins=%3,%3,%3,%3;"
                                      "resolution=%4,%5")
                                  .arg(width)
                                  .arg(height)
                                  .arg(margin)
                                  .arg(horizontalResolution)
                                  .arg(verticalResolution);
        ASSERT_TRUE(M_globals::Printer_ps->setSetupString(setup)) << setup.toStdString();
    }

    // Prints the chain into a PDF file through the printer dialog; its path.
    QString print(const QString& chain) {
        const QString pdf = folder.path(QString("chain%1.pdf").arg(++printed));
        dialogs.printTargets.push_back(pdf);
        M_globals::printfile(chain);
        return pdf;
    }

    ProgramDatabase database{{63, 62, 31}};
    ScriptedDialogs dialogs;
    TestFolder folder;
    int printed = 0;
    int lineHeight = 0;
};

// The chain 63 -> 62 -> 31: line 1 changes, then lines 1 and 6.
const QString Chain = "63,1;62,33;31,0";
// Its printed texts in order, blanks folded.
const QStringList ChainTexts = {
    "1) name63", "(tri7/tri7)", "desc63 judg63", "In transition" + Ellipsis + " [1] line63.1",
    "2) name62", "(tri7/tri6)", "desc62 judg62", "In transition" + Ellipsis + " [1] line62.1 [6] line62.6",
    "3) name31", "(tri3/tri7)", "desc31 judg31"};

}  // namespace

TEST_F(ChainPrinting, EveryTextInOrderWithPageBreaksBeforeBlocksThatDoNotFit) {
    // Beside a figure the text has 47 units: three lines fit, the transition line continues below.
    ASSERT_LE(3 * lineHeight, 47);
    ASSERT_GT(4 * lineHeight, 47);
    const int blockAndLine = 59 + lineHeight;
    struct Case {
        const char* name;
        double width, height, margin;
        std::vector<int> pageOfText;  // for each of ChainTexts
    };
    const Case cases[] = {
        {"A4", 595, 842, 36, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // After hexagram 1 and its transition line exactly 67 are left: block 2 still fits; after
        // it less than 20 are left, so its transition line opens page 2.
        {"room for block 2", 400, double(blockAndLine + 67), 0, {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}},
        // One unit less: block 2 begins a new page, and so does block 3.
        {"no room for block 2", 400, double(blockAndLine + 66), 0, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3}},
        // The smallest page: every block fills a page and its continuation takes the next; no
        // page is left blank.
        {"a page one block high", 400, 59, 0, {1, 1, 1, 2, 3, 3, 3, 4, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usePage(c.width, c.height, c.margin);
        const QStringList pages = pageTexts(print(Chain));
        ASSERT_EQ(pages.size(), *std::max_element(c.pageOfText.begin(), c.pageOfText.end()));
        std::vector<qsizetype> from(static_cast<size_t>(pages.size()), 0);
        for (int i = 0; i < ChainTexts.size(); ++i) {
            SCOPED_TRACE(ChainTexts[i].toStdString());
            const auto page = static_cast<size_t>(c.pageOfText[static_cast<size_t>(i)] - 1);
            const qsizetype at = pages[static_cast<qsizetype>(page)].indexOf(ChainTexts[i], from[page]);
            EXPECT_GE(at, 0) << "on page " << page + 1 << ": " << pages[static_cast<qsizetype>(page)].toStdString();
            if (at >= 0) from[page] = at + ChainTexts[i].size();
        }
        for (const QString& page : pages) EXPECT_FALSE(page.isEmpty());
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(ChainPrinting, LongTextContinuesOverPagesWithoutLossOrOverlap) {
    QStringList words;
    for (int i = 1; i <= 400; ++i) words << QString("w%1").arg(i, 3, 10, QChar('0'));
    database.exec("UPDATE ENGLISH_DEFAULT SET JUDGEMENT = '" + words.join(' ') + "' WHERE NUMBER_BOOLEAN = 62");
    const double margin = 20, width = 300, height = 220;
    usePage(width, height, margin);
    const QString pdf = print(Chain);

    const QStringList pages = pageTexts(pdf);
    ASSERT_GT(pages.size(), 2);
    // Every text and every word, in order, across the pages.
    const QString all = pages.join(' ');
    qsizetype from = 0;
    QStringList expected = ChainTexts;
    expected.replace(6, "desc62 " + words.join(' '));
    for (const QString& text : expected) {
        const qsizetype at = all.indexOf(text, from);
        EXPECT_GE(at, 0) << text.toStdString();
        if (at >= 0) from = at + text.size();
    }

    // Nothing overlaps and nothing runs past the printable area; words are as wide on paper as
    // the layout measured them.
    const QRectF printable(margin, margin, width - 2 * margin, height - 2 * margin);
    auto picture = NewPicture(10, 10, 32);
    Graphics& measure = *picture->graphics();
    measure.TextFont = M_globals::font_text;
    for (const PdfPage& page : pageWords(pdf, folder)) {
        for (size_t i = 0; i < page.words.size(); ++i) {
            const Word& word = page.words[i];
            SCOPED_TRACE(word.text.toStdString());
            if (word.text.startsWith('w')) {
                EXPECT_NEAR(word.box.width(), measure.StringWidth(word.text), 0.05);
            }
            EXPECT_LE(word.box.bottom(), printable.bottom() + 0.5);
            EXPECT_GE(word.box.top(), printable.top() - 0.5);
            for (size_t j = i + 1; j < page.words.size(); ++j) {
                const QRectF both = word.box.intersected(page.words[j].box);
                EXPECT_TRUE(both.width() < 0.5 || both.height() < 0.5) << "overlaps " << page.words[j].text.toStdString();
            }
        }
    }
}

TEST_F(ChainPrinting, AWordWiderThanThePageIsBrokenAndPrintedWhole) {
    QString address = "https://library.example/";
    for (int i = 0; address.size() < 220; ++i) address += QString("volume%1/").arg(i);
    database.exec("UPDATE ENGLISH_DEFAULT SET JUDGEMENT = 'see " + address + " there' WHERE NUMBER_BOOLEAN = 62");
    const double margin = 20, width = 300, height = 400;
    usePage(width, height, margin);
    const QString pdf = print(Chain);

    // Every character, in order: the pieces of the address follow each other.
    QString all = pageTexts(pdf).join("");
    all.remove(' ');
    EXPECT_TRUE(all.contains("desc62see" + address + "there")) << all.toStdString();
    // On several lines, none past the printable area.
    int pieces = 0;
    for (const PdfPage& page : pageWords(pdf, folder)) {
        for (const Word& word : page.words) {
            SCOPED_TRACE(word.text.toStdString());
            if (address.contains(word.text) && word.text.size() > 3) ++pieces;
            EXPECT_LE(word.box.right(), width - margin + 0.5);
        }
    }
    EXPECT_GT(pieces, 3);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(ChainPrinting, RefusesPagesAndResolutionsItCannotPrintOn) {
    const QString resolution = "Not set up for higher print resolutions yet.  Sorry.";
    const QString tooSmall = "Page size too small.";
    struct Case {
        const char* name;
        double width, height;
        int horizontalResolution, verticalResolution;
        QString message;  // empty: prints
    };
    const Case cases[] = {
        {"72 by 72", 400, 400, 72, 72, ""},
        {"horizontal 73", 400, 400, 73, 72, resolution},
        {"vertical 73", 400, 400, 72, 73, resolution},
        {"58 high", 400, 58, 72, 72, tooSmall},
        {"58 wide", 58, 400, 72, 72, tooSmall},
        {"59 by 59", 59, 59, 72, 72, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usePage(c.width, c.height, 0, c.horizontalResolution, c.verticalResolution);
        dialogs.messages.clear();
        dialogs.printerDialogsShown = 0;
        dialogs.printTargets.clear();
        // The resolution is checked before any hexagram is read: without a connection no
        // hexagram could be read without a message.
        QString pdf;
        {
            const QScopedValueRollback connection(M_globals::db);
            if (c.message == resolution) M_globals::db.reset();
            pdf = print(Chain);
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
            EXPECT_GE(pageCount(pdf), 1);
        } else {
            EXPECT_EQ(dialogs.messages, QStringList{c.message});
            EXPECT_EQ(dialogs.printerDialogsShown, 0);
            EXPECT_FALSE(QFile::exists(pdf));
        }
    }

    // A damaged chain text is not printed.
    usePage(400, 400);
    dialogs.messages.clear();
    const int shown = dialogs.printerDialogsShown;
    M_globals::printfile("63,1;;31,0");
    EXPECT_EQ(dialogs.messages, QStringList{M_globals::DamagedChainMessage});
    EXPECT_EQ(dialogs.printerDialogsShown, shown);

    // A cancelled printer dialog prints nothing and ends quietly; a job that cannot start (its
    // file cannot be written) is reported.
    dialogs.messages.clear();
    M_globals::printfile(Chain);
    EXPECT_EQ(dialogs.printerDialogsShown, shown + 1);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    dialogs.printTargets.push_back(folder.path("no such folder/out.pdf"));
    M_globals::printfile(Chain);
    EXPECT_EQ(dialogs.messages, QStringList{M_globals::printNotWrittenMessage(
                                    folder.path("no such folder/out.pdf"),
                                    "The folder " + folder.path("no such folder") + " does not exist.")});
}

TEST_F(ChainPrinting, ReportsEachPageAndACancelStopsAtOnceLeavingNoFile) {
    usePage(400, 59);  // a page one block high: the chain takes five pages
    // Each page as it starts, and the last once more before the file is written.
    const QList<int> looks = {1, 2, 3, 4, 5, 5};
    // Cancelled on its first page, on one between, on its last, and once its last is drawn: no
    // more pages, no file, one line.
    for (const int cancelAt : {1, 3, 5, 6}) {
        SCOPED_TRACE(cancelAt);
        dialogs.messages.clear();
        dialogs.progressSteps.clear();
        dialogs.progressAnswer = [this, cancelAt](int) { return dialogs.progressSteps.size() < cancelAt; };
        const QString pdf = print(Chain);
        EXPECT_EQ(dialogs.progressSteps, looks.first(cancelAt));
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(dialogs.messages, QStringList{M_globals::printCancelledMessage(pdf)});
    }
    // Not cancelled, the next print shows every page and prints them all.
    dialogs.messages.clear();
    dialogs.progressSteps.clear();
    dialogs.progressAnswer = nullptr;
    const QString pdf = print(Chain);
    EXPECT_EQ(dialogs.progressSteps, looks);
    EXPECT_EQ(pageCount(pdf), 5);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

namespace {

// Every entry of the folder as the user has it: its kind, where a link leads, a file's bytes and a
// device's number. Two listings are equal only when nothing was added, removed or changed.
QStringList userFiles(const QString& folder) {
    QStringList listing;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = dir.filePath(name);
        struct stat entry {};
        if (::lstat(QFile::encodeName(path).constData(), &entry) != 0) continue;
        QString line = name + " mode " + QString::number(entry.st_mode, 8);
        if (S_ISLNK(entry.st_mode)) line += " to " + QFileInfo(path).symLinkTarget();
        if (S_ISREG(entry.st_mode)) line += " " + QString::fromLatin1(fileHash(path).toHex());
        if (S_ISCHR(entry.st_mode)) line += " device " + QString::number(entry.st_rdev);
        listing << line;
    }
    return listing;
}

// The first page (from 1) of a PDF that Qt wrote whose bytes end past `limit`: the writer hands a
// page over whole as the next one starts, so a page ends where the next page's object begins.
int firstPageEndingPast(const QByteArray& pdf, qint64 limit) {
    static const QRegularExpression pageObject("\\d+ 0 obj\\s*<<\\s*/Type /Page\\s");
    int page = 0;
    for (auto it = pageObject.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        if (it.next().capturedStart() > limit && page > 0) return page;
        ++page;
    }
    return page;
}

// A chain of `count` going round 63 -> 62 -> 31 -> 63.
QString roundChain(int count = 30) {
    QStringList links;
    const char* const round[] = {"63,1", "62,33", "31,32"};
    for (int i = 0; i < count - 1; ++i) links << round[i % 3];
    links << "31,0";
    return links.join(';');
}

}  // namespace

// What the user chose to print over: a file, a link to one (also into another folder), or a device
// node (directly or by a link). A print cancelled, or one whose file can not grow (a full disk),
// leaves every one of them exactly as it was and no file beside; a whole print replaces a file's
// bytes, a link's target's, and keeps the link; a device is never printed over.
TEST_F(ChainPrinting, APrintToAFileIsPutInPlaceWholeOrNotAtAll) {
    usePage(400, 59);  // a page one block high: pages enough for a disk to fill among them
    const QString chain = roundChain();
    // The whole print, its pages and its size.
    const QString scratch = print(chain);
    const int pages = pageCount(scratch);
    const qint64 size = QFileInfo(scratch).size();
    const QByteArray wholeBytes = fileBytes(scratch);
    ASSERT_GE(pages, 40);
    ASSERT_TRUE(QFile::remove(scratch));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    const bool root = ::geteuid() == 0;

    struct Case {
        const char* name;
        bool device;  // the file chosen is a device node, or a link to one
        std::function<bool(const QString& docs)> make;  // the user's files in `docs`, out.pdf among them
        const char* written;  // the file a whole print writes, relative to docs; null: none
    };
    const QByteArray thesis = "the user's thesis\n";
    const auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const Case cases[] = {
        {"a file chosen to be overwritten", false, [&](const QString& docs) { return writeFile(docs + "/out.pdf", thesis); },
         "out.pdf"},
        {"a link to a file", false,
         [&](const QString& docs) {
             return writeFile(docs + "/thesis.txt", thesis) && QFile::link("thesis.txt", docs + "/out.pdf");
         },
         "thesis.txt"},
        {"a link into another folder", false,
         [&](const QString& docs) {
             return QDir(docs).mkdir("other") && writeFile(docs + "/other/thesis.txt", thesis) &&
                    QFile::link("other/thesis.txt", docs + "/out.pdf");
         },
         "other/thesis.txt"},
        {"a device node", true,
         [&](const QString& docs) { return ::mknod(QFile::encodeName(docs + "/out.pdf").constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         nullptr},
        {"a link to a device node", true,
         [&](const QString& docs) {
             return ::mknod(QFile::encodeName(docs + "/null").constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                    QFile::link("null", docs + "/out.pdf");
         },
         nullptr},
    };
    enum class End { Cancelled, DiskFull, Whole };
    for (const Case& c : cases) {
        for (const End end : {End::Cancelled, End::DiskFull, End::Whole}) {
            SCOPED_TRACE(std::string(c.name) + (end == End::Cancelled ? ", cancelled" : end == End::DiskFull ? ", disk full" : ", whole"));
            if (c.device && !root) SKIP_OR_FAIL_IN_CI("only root may make a device node");
            TestFolder docsFolder;
            const QString docs = docsFolder.path("docs");
            ASSERT_TRUE(QDir().mkdir(docs));
            ASSERT_TRUE(c.make(docs));
            const QStringList before = userFiles(docs);
            const QStringList otherBefore = userFiles(docs + "/other");
            const QString pdf = docs + "/out.pdf";
            dialogs.messages.clear();
            dialogs.progressSteps.clear();
            dialogs.progressAnswer = [end](int page) { return end != End::Cancelled || page < 3; };
            dialogs.printTargets.push_back(pdf);
            {
                // Room for about half the pages.
                std::unique_ptr<FileSizeLimit> full;
                if (end == End::DiskFull) full = std::make_unique<FileSizeLimit>(size / 2);
                M_globals::printfile(chain);
            }
            if (c.device) {
                EXPECT_EQ(dialogs.messages.size(), 1);
                EXPECT_TRUE(dialogs.messages.value(0).contains(pdf)) << dialogs.messages.value(0).toStdString();
                EXPECT_TRUE(dialogs.messages.value(0).contains("a device, not a file.")) << dialogs.messages.value(0).toStdString();
                EXPECT_TRUE(dialogs.progressSteps.isEmpty());
            } else if (end == End::Cancelled) {
                EXPECT_EQ(dialogs.messages, QStringList{M_globals::printCancelledMessage(pdf)});
                EXPECT_EQ(dialogs.progressSteps, (QList<int>{1, 2, 3}));
            } else if (end == End::DiskFull) {
                EXPECT_EQ(dialogs.messages, QStringList{M_globals::printNotWrittenMessage(pdf, "File too large.")});
                // It stops at the first page that could not be written: no more pages are drawn.
                ASSERT_FALSE(dialogs.progressSteps.isEmpty());
                EXPECT_EQ(dialogs.progressSteps.last(), firstPageEndingPast(wholeBytes, size / 2));
            }
            if (end != End::Whole || !c.written) {
                EXPECT_EQ(userFiles(docs), before);
                EXPECT_EQ(userFiles(docs + "/other"), otherBefore);
                continue;
            }
            // Whole: the file the link leads to holds the whole print, and the link stays.
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
            EXPECT_EQ(QFileInfo(pdf).isSymLink(), QString(c.written) != "out.pdf");
            EXPECT_EQ(QFileInfo(pdf).canonicalFilePath(), QFileInfo(docs + "/" + c.written).canonicalFilePath());
            EXPECT_EQ(pageCount(docs + "/" + c.written), pages);
            EXPECT_TRUE(pageTexts(docs + "/" + c.written).join(' ').contains("3) name31"));
            QStringList after = userFiles(docs);
            EXPECT_EQ(after.size(), before.size()) << after.join("|").toStdString();
        }
    }
}

// The program on an X server that goes while it prints a chain over a file of the user's: Qt ends
// the program when it sees the server gone, and the file, a link and the file it leads to are as
// they were, with nothing left beside them. The test runs itself again as that program, on an X
// server of its own, with the file to print over in the environment.
TEST_F(ChainPrinting, APrintWhoseXServerGoesLeavesEveryFileAsItWas) {
    const QString childTarget = qEnvironmentVariable("YARROWEN_TEST_PRINT_OVER");
    if (!childTarget.isEmpty()) {
        // The program: at page 3 it says so and handles events until Qt ends it.
        usePage(400, 59);
        dialogs.printTargets.push_back(childTarget);
        dialogs.progressAnswer = [](int page) {
            if (page != 3) return true;
            std::printf("at page 3\n");
            std::fflush(stdout);
            QEventLoop loop;
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
            return true;
        };
        M_globals::printfile(roundChain());
        ADD_FAILURE() << "the program went on without its X server";
        return;
    }
    struct Case {
        const char* name;
        bool link;
    } const cases[] = {{"a file chosen to be overwritten", false}, {"a link to a file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder docsFolder;
        const QString docs = QDir::cleanPath(docsFolder.path(""));
        {
            QFile file(docs + (c.link ? "/thesis.txt" : "/out.pdf"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the user's thesis\n");
        }
        if (c.link) {
            ASSERT_TRUE(QFile::link("thesis.txt", docs + "/out.pdf"));
        }
        const QStringList before = userFiles(docs);

        QProcess server;
        server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        if (!server.waitForStarted(10000)) SKIP_OR_FAIL_IN_CI("Xvfb could not be started");
        QByteArray display;
        while (!display.contains('\n') && server.waitForReadyRead(30000)) display += server.readAllStandardOutput();
        ASSERT_TRUE(display.contains('\n')) << "Xvfb gave no display";

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("YARROWEN_TEST_PRINT_OVER", docs + "/out.pdf");
        // Qt ends the program with exit(), its objects still held: no leak check for that end.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(),
                      {"--gtest_filter=ChainPrinting.APrintWhoseXServerGoesLeavesEveryFileAsItWas"});
        QByteArray said;
        while (!said.contains("at page 3") && program.waitForReadyRead(60000)) said += program.readAllStandardOutput();
        ASSERT_TRUE(said.contains("at page 3")) << said.toStdString() << program.readAllStandardError().toStdString();
        server.kill();
        server.waitForFinished(10000);
        ASSERT_TRUE(program.waitForFinished(60000));
        said += program.readAllStandardOutput();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(program.exitCode(), 0) << said.toStdString();
        EXPECT_FALSE(said.contains("went on without")) << said.toStdString();
        EXPECT_EQ(userFiles(docs), before);
    }
}

// A print into a folder that is not there, can not be written to, or lies on a read-only file
// system is refused before a page, with the file and the reason in one message; a file there is
// left as it was.
TEST_F(ChainPrinting, APrintThatCanNotBeWrittenNamesTheFileAndTheReason) {
    usePage(400, 400);
    enum class Place { Folder, ReadOnlyFolder, ReadOnlyFile, ReadOnlyFileSystem };
    struct Case {
        const char* name;
        Place place;
        const char* file;    // in the folder
        const char* reason;  // the message's reason; "%1" is the folder
        bool existing;       // a file of the user's is there
    };
    const Case cases[] = {
        {"no such folder", Place::Folder, "missing/out.pdf", "The folder %1/missing does not exist.", false},
        {"a folder that can not be written to", Place::ReadOnlyFolder, "out.pdf", "Permission denied.", false},
        {"a file in a folder that can not be written to", Place::ReadOnlyFolder, "out.pdf", "Permission denied.", true},
        {"a file that can not be written to", Place::ReadOnlyFile, "out.pdf", "Permission denied.", true},
        {"a read-only file system", Place::ReadOnlyFileSystem, "out.pdf", "Read-only file system.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder top;
        const QString folder = QDir::cleanPath(top.path(""));
        const QString pdf = folder + "/" + c.file;
        const QByteArray bytes = "the user's file\n";
        const auto writeUsersFile = [&] {
            QFile file(pdf);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        };
        if (c.existing) writeUsersFile();
        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::unique_ptr<ActingAsNobody> nobody;
        std::unique_ptr<SmallFileSystem> disk;
        const QString reason = QString(c.reason).replace("%1", folder);
        if (c.place == Place::ReadOnlyFolder) {
            readOnly = std::make_unique<ReadOnlyFolder>(folder);
            if (!readOnly->skipReason().isEmpty()) SKIP_OR_FAIL_IN_CI(readOnly->skipReason().toStdString());
        } else if (c.place == Place::ReadOnlyFile) {
            // A folder anyone may write to, and in it a file only its owner may write to.
            const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                  QFile::ExeOther;
            ASSERT_TRUE(QFile::setPermissions(folder, everyone));
            ASSERT_TRUE(QFile::setPermissions(pdf, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            if (::geteuid() == 0) {
                nobody = std::make_unique<ActingAsNobody>();
                if (!nobody->acting()) SKIP_OR_FAIL_IN_CI("running as root and unable to act as the user nobody");
            }
        } else if (c.place == Place::ReadOnlyFileSystem) {
            // The folder becomes a file system of its own holding the file, mounted read-only.
            disk = std::make_unique<SmallFileSystem>(folder, 1024);
            if (!disk->skipReason().isEmpty()) SKIP_OR_FAIL_IN_CI(disk->skipReason().toStdString());
            writeUsersFile();
            ASSERT_EQ(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
                << std::strerror(errno);
        }
        const QStringList before = userFiles(folder);
        dialogs.messages.clear();
        dialogs.progressSteps.clear();
        dialogs.printTargets.push_back(pdf);
        M_globals::printfile(Chain);
        EXPECT_EQ(dialogs.messages, QStringList{M_globals::printNotWrittenMessage(pdf, reason)});
        EXPECT_TRUE(dialogs.progressSteps.isEmpty());
        EXPECT_EQ(userFiles(folder), before);
    }
}

// The progress of a print as the program shows it, driven as a user does.
TEST(PrintProgress, ComesOnScreenWithThePageItIsAtAndItsCancelIsSeenAtTheNextPage) {
    std::unique_ptr<Progress> progress = dialogs().progress("Printing page %1");
    int page = 1;
    QPointer<QProgressDialog> dialog;
    // Pages go by until the dialog comes on screen, which it does once the work has run a while.
    const QDeadlineTimer limit(10000);
    while (!dialog && !limit.hasExpired()) {
        ASSERT_TRUE(progress->step(page++));
        dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!dialog) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);  // no other command runs meanwhile
    EXPECT_TRUE(progress->step(page));
    EXPECT_EQ(dialog->labelText(), QString("Printing page %1").arg(page));
    // Cancel, pressed while a page prints, ends the work at the next page; the dialog goes with it.
    QPushButton* cancel = dialog->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(progress->step(page + 1));
    progress.reset();
    EXPECT_FALSE(dialog);
}

namespace {

// The tests' dialogs, except that a print shows the program's own progress dialog, and the user
// reaches it once, at one moment of the print: moment 0 comes before the print's first look at
// its progress (before its first page), moment k right after its k-th look (while a page prints,
// or once its last page is drawn). `user` is given the dialog there.
class ProgramProgress : public ScriptedDialogs {
public:
    int moment = -1;  // none
    std::function<void(QProgressDialog& dialog)> user;
    int looks = 0;  // at the print's progress, in the last print

    std::unique_ptr<Progress> progress(const QString& format) override {
        looks = 0;
        return std::make_unique<Watched>(*this, own.progress(format));
    }

private:
    class Watched : public Progress {
    public:
        Watched(ProgramProgress& seam, std::unique_ptr<Progress> real) : seam(seam), real(std::move(real)) {}
        bool step(int page) override {
            if (seam.looks == 0 && seam.moment == 0) act();
            const bool going = real->step(page);
            if (++seam.looks == seam.moment) act();
            return going;
        }

    private:
        void act() {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QProgressDialog*>(window)) return seam.user(*dialog);
            ADD_FAILURE() << "no progress dialog";
        }
        ProgramProgress& seam;
        std::unique_ptr<Progress> real;
    };

    DialogSeam& own = qtDialogs();  // the program's own dialogs, whichever seam is installed
};

}  // namespace

// A print cancelled at any moment, in any way the user cancels it, writes nothing and says so:
// before its first page, at each page, and once its last page is drawn; by Escape, by the Cancel
// button or by closing the progress window, each as soon as the dialog comes on screen (before
// the window system has made it the active window) and once it is.
TEST_F(ChainPrinting, ACancelAtAnyMomentAndInAnyWayWritesNothing) {
    // A page one block high: a page or two a hexagram, so many pages at little cost each (the PDF
    // writer's buffers of each page make pages costly under the sanitizers).
    usePage(400, 59);
    const QString chain = roundChain(10);
    ProgramProgress seam;
    // Uncancelled, the print looks at its progress once a page (and may look once more at its end).
    const QString whole = folder.path("whole.pdf");
    seam.printTargets.push_back(whole);
    M_globals::printfile(chain);
    ASSERT_TRUE(seam.messages.isEmpty()) << seam.messages.join("|").toStdString();
    const int pages = pageCount(whole);
    ASSERT_GE(pages, 18);
    ASSERT_GE(seam.looks, pages);

    // The dialog comes on screen as its minimum duration runs out, at once here.
    const auto comeOnScreen = [](QProgressDialog& dialog, bool active) {
        EXPECT_TRUE(QMetaObject::invokeMethod(&dialog, "forceShow"));
        ASSERT_TRUE(dialog.isVisible());
        if (active) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        }
    };
    const auto escape = [](QProgressDialog& dialog) {
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
    };
    const auto clickCancel = [](QProgressDialog& dialog) {
        QPushButton* cancel = dialog.findChild<QPushButton*>();
        ASSERT_TRUE(cancel && cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
    };
    const auto pressCancel = [](QProgressDialog& dialog) {
        QPushButton* cancel = dialog.findChild<QPushButton*>();
        ASSERT_TRUE(cancel && cancel->hasFocus());
        QTest::keyClick(cancel, Qt::Key_Space);
    };
    const auto closeWindow = [](QProgressDialog& dialog) { dialog.windowHandle()->close(); };
    struct Way {
        const char* name;
        bool active;
        std::function<void(QProgressDialog&)> cancel;
    } ways[] = {
        {"Escape as the dialog shows", false, escape},
        {"Escape once it is active", true, escape},
        {"Cancel as the dialog shows", false, clickCancel},
        {"Cancel once it is active", true, clickCancel},
        {"Cancel pressed by the space bar once it is active", true, pressCancel},
        {"the window closed as it shows", false, closeWindow},
        {"the window closed once it is active", true, closeWindow},
    };
    const QByteArray thesis = "the user's thesis\n";
    int cancels = 0;
    for (const Way& way : ways) {
        for (int moment = 0; moment <= pages; ++moment) {
            SCOPED_TRACE(std::string(way.name) + " at moment " + std::to_string(moment));
            // Over a file of the user's, or to a new file.
            TestFolder docs;
            const QString pdf = docs.path("out.pdf");
            if (moment % 2) {
                QFile file(pdf);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(thesis) == thesis.size());
            }
            const QStringList before = userFiles(docs.path(""));
            seam.messages.clear();
            seam.printTargets.push_back(pdf);
            seam.moment = moment;
            bool reached = false;
            seam.user = [&](QProgressDialog& dialog) {
                reached = true;
                comeOnScreen(dialog, way.active);
                way.cancel(dialog);
            };
            M_globals::printfile(chain);
            ASSERT_TRUE(reached);
            EXPECT_EQ(userFiles(docs.path("")), before);
            EXPECT_EQ(seam.messages, QStringList{M_globals::printCancelledMessage(pdf)});
            ++cancels;
        }
    }
    EXPECT_GE(cancels, 130);
}

// A line taller than the page, between two ordinary lines, printed from the top of the first page.
class TallLine : public ::testing::Test {
protected:
    static constexpr int Margin = 20, PageWidth = 400, PageHeight = 200;
    static constexpr int H = PageHeight - 2 * Margin;  // the printable height

    // Prints the text down fresh pages into a PDF file; its path.
    QString printOnPages(const StyledText& st) {
        PrinterSetup setup;
        EXPECT_TRUE(setup.setSetupString(QString("yarrowen-page-setup;size=%1x%2;orientation=portrait;"
                                                 "margins=%3,%3,%3,%3;resolution=72,72")
                                             .arg(PageWidth)
                                             .arg(PageHeight)
                                             .arg(Margin)));
        const QString pdf = folder.path(QString("tall%1.pdf").arg(++printed));
        dialogs.printTargets.push_back(pdf);
        std::shared_ptr<Graphics> g = OpenPrinterDialog(&setup);
        EXPECT_TRUE(g);
        if (!g) return pdf;
        EXPECT_EQ(g->Height(), H);
        StyledTextDrawing::PrintedPages pages(*g);
        StyledTextDrawing::TextFlow flow(st);
        pages.print(flow);
        EXPECT_TRUE(succeeded(g->finish()));
        return pdf;
    }

    // Page `page` (from 1) drawn at 72 dots per inch: one pixel a unit.
    QImage render(const QString& pdf, int page) {
        const QString base = folder.path(QString("page%1-%2").arg(printed).arg(page));
        run("pdftoppm", {"-r", "72", "-png", "-singlefile", "-f", QString::number(page), "-l", QString::number(page), pdf, base});
        return QImage(base + ".png");
    }

    static int lineHeight(int size) {
        DrawnSection section;
        section.TextFont = "DejaVu Sans";
        section.TextSize = size;
        return section.SectionTextHeight();
    }

    // The lines in their sizes, joined by line ends in size 12, so that each line is as tall as
    // its own size makes it.
    static StyledText text(const QStringList& lines, const std::vector<int>& sizes) {
        StyledText st;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            StyleRun run;
            run.Font = "DejaVu Sans";
            run.Size = sizes[static_cast<size_t>(i)];
            run.Text = lines[i];
            st.AppendStyleRun(run);
            if (i + 1 == lines.size()) break;
            run.Size = 12;
            run.Text = QChar(13);
            st.AppendStyleRun(run);
        }
        return st;
    }

    ScriptedDialogs dialogs;
    TestFolder folder;
    int printed = 0;
};

TEST_F(TallLine, GoesOnOverTheFollowingPagesLosingAndOverdrawingNothing) {
    const QChar block(0x2588);  // a full block: ink from the line's top to its bottom
    struct Case {
        const char* name;
        QStringList lines;
        std::vector<int> sizes;
    } cases[] = {
        {"between two short lines", {"before", QString(block), "after"}, {12, 400, 12}},
        {"first and last", {QString(block)}, {300}},
        // The tallest line a page holds moves to the next page whole, uncut.
        {"as tall as a page", {"before", "H", "after"}, {12, 0, 12}},
    };
    int pageTall = 1;
    while (lineHeight(pageTall + 1) <= H) ++pageTall;
    ASSERT_GT(lineHeight(pageTall), H - 5);
    cases[2].sizes[1] = pageTall;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = printOnPages(text(c.lines, c.sizes));
        // Where each line lands: a line that does not fit the rest of a page starts the next one,
        // and one taller than a page goes on over the pages after it.
        int page = 1, top = 0;
        std::vector<int> firstPage, lastPage, end;
        for (int size : c.sizes) {
            const int height = lineHeight(size);
            if (top > 0 && top + height > H) {
                ++page;
                top = 0;
            }
            firstPage.push_back(page);
            page += (top + height - 1) / H;
            top = (top + height - 1) % H + 1;
            lastPage.push_back(page);
            end.push_back(top);
        }
        const QStringList texts = pageTexts(pdf);
        ASSERT_EQ(texts.size(), lastPage.back());
        for (qsizetype i = 0; i < c.lines.size(); ++i) {
            if (c.lines[i] == QString(block)) continue;  // cut: its glyph is on several pages
            EXPECT_TRUE(texts[firstPage[static_cast<size_t>(i)] - 1].contains(c.lines[i])) << c.lines[i].toStdString();
        }
        for (int p = 1; p <= texts.size(); ++p) {
            SCOPED_TRACE(p);
            const QImage image = render(pdf, p);
            ASSERT_EQ(image.size(), QSize(PageWidth, PageHeight));
            // Nothing outside the printable area: the margins stay white (but for the pixel rows
            // that the area's edges, a fraction of a point inside, share with them).
            const QImage top = image.copy(0, 0, PageWidth, Margin - 1);
            const QImage bottom = image.copy(0, PageHeight - Margin + 1, PageWidth, Margin - 1);
            EXPECT_EQ(lastInkedRow(top), -1);
            EXPECT_EQ(lastInkedRow(bottom), -1);
            // The block's ink runs to the edges of each page it is cut at, with no gap: a page it
            // goes on from is inked down to its last printable row, a page it goes on to from its first.
            for (size_t i = 0; i < c.sizes.size(); ++i) {
                if (c.lines[static_cast<qsizetype>(i)] != QString(block)) continue;
                const bool cutBelow = p >= firstPage[i] && p < lastPage[i];
                const bool cutAbove = p > firstPage[i] && p <= lastPage[i];
                const QImage column = image.copy(Margin, Margin, 20, H);
                if (cutBelow) {
                    EXPECT_EQ(lastInkedRow(column), H - 1);
                }
                if (cutAbove) {
                    EXPECT_LT(qGray(column.pixel(10, 0)), 128);
                }
            }
        }
        // The line after the block starts where the block's last piece ends, not over it.
        if (c.lines.size() == 3) {
            const std::vector<PdfPage> words = pageWords(pdf, folder);
            const PdfPage& last = words[static_cast<size_t>(lastPage[2] - 1)];
            auto after = std::find_if(last.words.begin(), last.words.end(), [](const Word& w) { return w.text == "after"; });
            ASSERT_NE(after, last.words.end());
            const int blockEnd = lastPage[1] == lastPage[2] ? end[1] : 0;
            EXPECT_GE(after->box.top(), Margin + blockEnd - 0.5);
            EXPECT_LE(after->box.bottom(), PageHeight - Margin + 0.5);
        }
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST(PrinterSetup, SetupStringKeepsThePageAndRefusesForeignText) {
    PrinterSetup setup;
    EXPECT_EQ(setup.HorizontalResolution, 72);
    EXPECT_EQ(setup.Width(), 595 - 72);  // A4 inside half-inch margins
    const QString a4 = setup.SetupString();

    setup.layout.setOrientation(QPageLayout::Landscape);
    setup.layout.setMargins(QMarginsF(10, 20, 30, 40));
    PrinterSetup copy;
    ASSERT_TRUE(copy.setSetupString(setup.SetupString()));
    EXPECT_EQ(copy.SetupString(), setup.SetupString());
    EXPECT_EQ(copy.Width(), 842 - 40);  // A4 turned, inside the margins
    EXPECT_EQ(copy.Height(), 595 - 60);

    ASSERT_TRUE(copy.setSetupString("yarrowen-page-setup;size=300x200;orientation=portrait;margins=0,0,0,0;"
                                    "resolution=72,73"));
    EXPECT_EQ(copy.Width(), 300);
    EXPECT_EQ(copy.Height(), 200);
    EXPECT_EQ(copy.VerticalResolution, 73);

    for (const char* foreign : {"", "garbage", "yarrowen-page-setup;size=A4", "yarrowen-page-setup;size=0x5;"
                                "orientation=portrait;margins=0,0,0,0;resolution=72,72",
                                "yarrowen-page-setup;size=A4;orientation=portrait;margins=300,0,300,0;resolution=72,72"}) {
        SCOPED_TRACE(foreign);
        PrinterSetup untouched;
        EXPECT_FALSE(untouched.setSetupString(foreign));
        EXPECT_EQ(untouched.SetupString(), a4);
    }
}

TEST(PrinterSetup, PageSetupGoesThroughTheDialogSeam) {
    ScriptedDialogs dialogs;
    PrinterSetup setup;
    const QString before = setup.SetupString();
    EXPECT_FALSE(PageSetupDialog(setup));  // no answer: cancelled
    const QString chosen = "yarrowen-page-setup;size=A5;orientation=landscape;margins=10,10,10,10;resolution=72,72";
    dialogs.pageSetups = {std::nullopt, chosen};
    EXPECT_FALSE(PageSetupDialog(setup));
    EXPECT_EQ(setup.SetupString(), before);
    EXPECT_TRUE(PageSetupDialog(setup));
    EXPECT_EQ(setup.SetupString(), chosen);
    EXPECT_EQ(dialogs.pageSetupsShown, (QStringList{before, before, before}));
}
