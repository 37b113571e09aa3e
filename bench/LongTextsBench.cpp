// Chains of 10,000 hexagrams whose descriptions are long, as a table of the user's own may hold
// them: the chain loaded into the display window, and the text window's report of it. Each case
// runs the program on its own copy of the shipped database, and gives each command's time and the
// program's peak memory while the command ran. ONLY=words runs the case of that name, else the cases
// whose name holds the words; NOREPORT=1 leaves out the text window.
#include "Bench.h"

#include "chains/Wtext.h"
#include "display/displayWindow.h"
#include "support/StandIns.h"

#include <QPlainTextEdit>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int chainLength = 10000;
constexpr double loadGoalMs = 1000, reportGoalMs = 10000, memoryGoalMB = 1024;

struct Measured {
    double ms = 0, peakMB = 0, beforeMB = 0;
};

Measured measure(const std::function<void()>& command) {
    Measured m;
    m.beforeMB = statusMB("VmRSS");
    resetPeakMemory();
    m.ms = timeMs(command);
    m.peakMB = statusMB("VmHWM");
    return m;
}

void print(const char* what, const Measured& m, double goalMs) {
    std::printf("  %-12s %8.0f ms  peak %6.0f MB (%5.0f MB before)  %s\n", what, m.ms, m.peakMB, m.beforeMB,
                m.ms <= goalMs && m.peakMB <= memoryGoalMB ? "within the goal" : "PAST THE GOAL");
    std::fflush(stdout);
}

}  // namespace

void benchLongTexts() {
    std::printf("goal at %d hexagrams: loaded within %.0f ms, reported within %.0f ms, each within %.0f MB\n",
                chainLength, loadGoalMs, reportGoalMs, memoryGoalMB);
    // Every hexagram's description set to the text.
    const QString word300(300 << 10, QChar('m')), lines300(300 << 10, QChar(13));
    const std::vector<DescriptionCase> cases = {
        {"shipped texts", QString()},
        {"40 KB descriptions", prose(40 << 10, 600)},
        {"300 KB descriptions", prose(300 << 10, 600)},
        {"300 KB descriptions of one paragraph", prose(300 << 10, qsizetype(1) << 40)},
        {"300 KB descriptions of one word", word300},
        {"300 KB descriptions of one word of varied letters", prose(300 << 10, qsizetype(1) << 40).remove(QChar(' '))},
        {"300 KB descriptions of empty lines", lines300},
        {"300 KB descriptions of one-letter words", QStringLiteral("a ").repeated(150 << 10)},
        {"300 KB descriptions of blanks", QString(300 << 10, QChar(' '))},
        {"300 KB descriptions of one-letter lines", (QStringLiteral("a") + QChar(13)).repeated(150 << 10)},
    };
    runCases(cases, [](const DescriptionCase& c, displayWindow& display, const ScriptedDialogs& dialogs) {
        std::printf("%s:\n", c.name);
        print("load", measure([&] {
                  display.DoLoadHexChain("0,500;" + walkChain(chainLength));
                  settle();
              }),
              loadGoalMs);
        if (display.virevcount != chainLength) {
            std::printf("  the chain was not loaded (%s): %d hexagrams shown\n",
                        qPrintable(dialogs.messages.join(' ')), display.virevcount);
            return;
        }
        if (qEnvironmentVariableIsSet("NOREPORT")) return;
        print("text window", measure([&] {
                  // The window on screen; it lays out the lines of its report as it shows them.
                  display._OptionsText_Action();
                  settle();
              }),
              reportGoalMs);
        const QString report = Wtext::instance()->EF1->plainTextEdit()->toPlainText();
        std::printf("  report of %lld characters; its last line: %s\n", static_cast<long long>(report.size()),
                    qPrintable(report.trimmed().section(QChar(10), -1).left(200)));
        std::fflush(stdout);
    });
}
