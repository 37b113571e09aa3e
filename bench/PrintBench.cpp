// Printing into a PDF file, on a copy of the shipped database: a chain whose judgement is a long
// text, the time of the whole print and the pages it makes, for texts of 128 KB and 1 MB; and a
// chain of 10,000 hexagrams of the shipped texts, printed whole, cancelled and on a disk that fills.
// Each print gives when its first page began (until then no progress can show) and the longest a
// page took (the longest a click on Cancel waits to be seen).
#include "Bench.h"

#include "core/M_globals.h"
#include "platform/SQLDatabase.h"
#include "support/StandIns.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The page count pdfinfo gives, 0 when it cannot tell.
int pdfPages(const QString& pdf) {
    QProcess process;
    process.start("pdfinfo", {pdf});
    if (!process.waitForFinished(60000)) return 0;
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The pages of a print as the progress sees them: when the first began, the longest one, the last.
struct PageClock {
    QElapsedTimer clock;
    qint64 first = -1, last = 0, longest = 0;
    int pages = 0;
    std::function<bool(int page)> answer(std::function<bool(int page)> then = nullptr) {
        clock.start();
        first = -1;
        longest = 0;
        pages = 0;
        return [this, then](int page) {
            const qint64 now = clock.nsecsElapsed();
            if (first < 0) first = now;
            else longest = std::max(longest, now - last);
            last = now;
            pages = page;
            return !then || then(page);
        };
    }
    double firstMs() const { return static_cast<double>(first) / 1e6; }
    double longestMs() const { return static_cast<double>(longest) / 1e6; }
};

// While it lives, no file may grow past `bytes`: a write past it fails, as on a full disk.
class FullDisk {
public:
    explicit FullDisk(qint64 bytes) {
        ::getrlimit(RLIMIT_FSIZE, &earlier);
        handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = earlier;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &earlier);
        std::signal(SIGXFSZ, handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit earlier {};
    void (*handler)(int) = nullptr;
};

}  // namespace

namespace {

void benchLongJudgement() {
    BenchProgram program;
    if (!program.started()) return;
    ScriptedDialogs dialogs;  // the printer dialog answers with a PDF file

    PageClock pages;
    std::printf("%-15s %8s %10s %6s %14s %14s\n", "judgement", "size", "print ms", "pages", "first page ms",
                "longest page ms");
    struct Kind {
        const char* name;
        std::function<QString(qsizetype size)> text;
    };
    // Ideographs without a blank: every line is broken between characters.
    const auto ideographs = [](qsizetype size) {
        QString text(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) text[i] = QChar(static_cast<char16_t>(0x4E00 + (i * 7919) % 2000));
        return text;
    };
    const Kind kinds[] = {{"paragraphs", [](qsizetype size) { return prose(size, 600); }},
                          {"one paragraph", [](qsizetype size) { return prose(size, qsizetype(1) << 40); }},
                          {"ideographs", ideographs}};
    for (const Kind& kind : kinds) {
        double ms128 = 0, ms1M = 0;
        for (const qsizetype size : {qsizetype(128) << 10, qsizetype(1) << 20}) {
            const Outcome<void> set = M_globals::db->SQLExecute(
                "UPDATE " + quoteIdentifier(M_globals::TableHex) + " SET JUDGEMENT = ?1 WHERE NUMBER_BOOLEAN = 62",
                {kind.text(size)});
            if (!set) {
                std::printf("the text was not set: %s\n", qPrintable(set.failure().message()));
                return;
            }
            const QString pdf = QDir(program.folderPath()).filePath(QString("print%1.pdf").arg(size));
            dialogs.printTargets.push_back(pdf);
            dialogs.progressAnswer = pages.answer();
            const double ms = timeMs([] { M_globals::printfile("63,1;62,0"); });
            std::printf("%-15s %5lld KB %10.0f %6d %14.1f %14.1f\n", kind.name, static_cast<long long>(size >> 10), ms,
                        pdfPages(pdf), pages.firstMs(), pages.longestMs());
            std::fflush(stdout);
            (size == (qsizetype(1) << 20) ? ms1M : ms128) = ms;
        }
        std::printf("%-15s print 1 MB / 128 KB: %.1f (linear: about 8)\n", kind.name, ms1M / ms128);
    }
    if (!dialogs.messages.isEmpty()) std::printf("messages: %s\n", qPrintable(dialogs.messages.join(" | ")));
}

// The whole print of a chain of 10,000; then one cancelled at page 1,000: the time from the cancel
// to the print's end; then one on a disk that fills at half the whole file: the time to the
// message, and the page it stopped at.
void benchCancel() {
    BenchProgram program;
    if (!program.started()) return;
    ScriptedDialogs dialogs;
    const QString chain = walkChain(10000);
    const QString whole = QDir(program.folderPath()).filePath("whole.pdf");
    dialogs.printTargets.push_back(whole);
    PageClock pages;
    dialogs.progressAnswer = pages.answer();
    const double printMs = timeMs([&] { M_globals::printfile(chain); });
    const qint64 wholeSize = QFileInfo(whole).size();
    std::printf("chain of 10000: print %.0f ms, %d pages, %.1f MB; first page at %.1f ms, longest page %.1f ms\n",
                printMs, pdfPages(whole), static_cast<double>(wholeSize) / 1e6, pages.firstMs(), pages.longestMs());

    constexpr int cancelPage = 1000;
    qint64 cancelledAt = 0;
    dialogs.progressAnswer = pages.answer([&](int page) {
        if (page < cancelPage) return true;
        cancelledAt = pages.clock.nsecsElapsed();
        return false;
    });
    const QString cancelled = QDir(program.folderPath()).filePath("cancelled.pdf");
    dialogs.printTargets.push_back(cancelled);
    M_globals::printfile(chain);
    const double cancelMs = static_cast<double>(pages.clock.nsecsElapsed() - cancelledAt) / 1e6;
    constexpr double goalMs = 500;
    std::printf("chain of 10000: cancel at page %d: %.1f ms to the print's end, longest page %.1f ms, file %s; "
                "goal: cancel within %.0f ms: %s\n",
                cancelPage, cancelMs, pages.longestMs(), QFile::exists(cancelled) ? "LEFT BEHIND" : "none", goalMs,
                cancelMs + pages.longestMs() <= goalMs ? "within the goal" : "PAST THE GOAL");

    // Over the whole print: a full disk leaves it as it was.
    dialogs.progressAnswer = pages.answer();
    dialogs.printTargets.push_back(whole);
    double fullMs = 0;
    {
        const FullDisk full(wholeSize / 2);
        fullMs = timeMs([&] { M_globals::printfile(chain); });
    }
    std::printf("chain of 10000: disk full at half the file: stopped at page %d after %.0f ms, the file before it %s\n",
                pages.pages, fullMs, QFileInfo(whole).size() == wholeSize && pdfPages(whole) > 0 ? "kept whole" : "CHANGED");
    if (!dialogs.messages.isEmpty()) std::printf("messages: %s\n", qPrintable(dialogs.messages.join(" | ")));
}

}  // namespace

void benchPrinting() {
    benchLongJudgement();
    benchCancel();
}
