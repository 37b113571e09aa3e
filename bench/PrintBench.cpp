// Printing into a PDF file, on a copy of the shipped database: a chain whose judgement is a long
// text, the time of the whole print and the pages it makes, for texts of 128 KB and 1 MB; and a
// chain of 10,000 hexagrams of the shipped texts, printed whole and cancelled.
#include "Bench.h"

#include "core/M_globals.h"
#include "platform/Dialogs.h"
#include "platform/SQLDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

namespace {

// The page count pdfinfo gives, 0 when it cannot tell.
int pdfPages(const QString& pdf) {
    QProcess process;
    process.start("pdfinfo", {pdf});
    if (!process.waitForFinished(60000)) return 0;
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

namespace {

void benchLongJudgement() {
    BenchProgram program;
    if (!program.started()) return;
    ScriptedDialogs dialogs;  // the printer dialog answers with a PDF file

    std::printf("%-15s %8s %10s %6s\n", "judgement", "size", "print ms", "pages");
    struct Kind {
        const char* name;
        qsizetype paragraphLength;
    };
    for (const Kind kind : {Kind{"paragraphs", 600}, Kind{"one paragraph", qsizetype(1) << 40}}) {
        double ms128 = 0, ms1M = 0;
        for (const qsizetype size : {qsizetype(128) << 10, qsizetype(1) << 20}) {
            M_globals::db->SQLExecute("UPDATE " + quoteIdentifier(M_globals::TableHex) +
                                          " SET JUDGEMENT = ?1 WHERE NUMBER_BOOLEAN = 62",
                                      {prose(size, kind.paragraphLength)});
            const QString pdf = QDir(program.folderPath()).filePath(QString("print%1.pdf").arg(size));
            dialogs.printTargets.push_back(pdf);
            const double ms = timeMs([] { M_globals::printfile("63,1;62,0"); });
            std::printf("%-15s %5lld KB %10.0f %6d\n", kind.name, static_cast<long long>(size >> 10), ms, pdfPages(pdf));
            std::fflush(stdout);
            (size == (qsizetype(1) << 20) ? ms1M : ms128) = ms;
        }
        std::printf("%-15s print 1 MB / 128 KB: %.1f (linear: about 8)\n", kind.name, ms1M / ms128);
    }
    if (!dialogs.messages.isEmpty()) std::printf("messages: %s\n", qPrintable(dialogs.messages.join(" | ")));
}

// The whole print of a chain of 10,000, then one cancelled at page 1,000: the time from the cancel
// to the print's end, and the longest a page took, the longest a click on Cancel waits to be seen.
void benchCancel() {
    BenchProgram program;
    if (!program.started()) return;
    ScriptedDialogs dialogs;
    const QString chain = walkChain(10000);
    const QString whole = QDir(program.folderPath()).filePath("whole.pdf");
    dialogs.printTargets.push_back(whole);
    const double printMs = timeMs([&] { M_globals::printfile(chain); });
    std::printf("chain of 10000: print %.0f ms, %d pages\n", printMs, pdfPages(whole));

    constexpr int cancelPage = 1000;
    QElapsedTimer clock;
    clock.start();
    qint64 lastStep = 0, longestPage = 0, cancelledAt = 0;
    dialogs.progressAnswer = [&](int page) {
        const qint64 now = clock.nsecsElapsed();
        if (page > 1) longestPage = std::max(longestPage, now - lastStep);
        lastStep = now;
        if (page < cancelPage) return true;
        cancelledAt = now;
        return false;
    };
    const QString cancelled = QDir(program.folderPath()).filePath("cancelled.pdf");
    dialogs.printTargets.push_back(cancelled);
    M_globals::printfile(chain);
    const double cancelMs = static_cast<double>(clock.nsecsElapsed() - cancelledAt) / 1e6;
    const double pageMs = static_cast<double>(longestPage) / 1e6;
    constexpr double goalMs = 500;
    std::printf("chain of 10000: cancel at page %d: %.1f ms to the print's end, longest page %.1f ms, file %s; "
                "goal: cancel within %.0f ms: %s\n",
                cancelPage, cancelMs, pageMs, QFile::exists(cancelled) ? "LEFT BEHIND" : "removed", goalMs,
                cancelMs + pageMs <= goalMs ? "within the goal" : "PAST THE GOAL");
    if (!dialogs.messages.isEmpty()) std::printf("messages: %s\n", qPrintable(dialogs.messages.join(" | ")));
}

}  // namespace

void benchPrinting() {
    benchLongJudgement();
    benchCancel();
}
