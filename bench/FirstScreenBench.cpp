// The display window's first screen: a chain of 1,000 hexagrams whose descriptions are 300 KB of one
// kind of text is loaded and its canvas painted, the time the user waits for its first columns; then
// the rest of its texts is laid out in pieces between events, as the event loop runs them. ONLY=words
// runs the case of that name, else the cases whose name holds the words.
#include "Bench.h"

#include "display/displayWindow.h"
#include "support/StandIns.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int chainLength = 1000;
constexpr double firstScreenGoalMs = 500;
constexpr qsizetype size = 300 << 10;

// `unit` repeated to about `size` characters.
QString filled(const QString& unit) { return unit.repeated(size / unit.size()); }

}  // namespace

void benchFirstScreen() {
    std::printf("goal at %d hexagrams: the first screen within %.0f ms; the rest laid out between events\n", chainLength,
                firstScreenGoalMs);
    QString cjk, marks;
    for (int i = 0; i < 4096; ++i) cjk += QChar(0x4E00 + (i * 37) % 2000);
    for (int i = 0; i < 1024; ++i) marks += QChar('a' + i % 26) + QString::fromUtf16(u"\u0301\u0323\u0308\u0304") + (i % 6 == 5 ? " " : "");
    const std::vector<DescriptionCase> cases = {
        {"shipped texts", QString()},
        {"300 KB of prose", prose(size, 600)},
        {"300 KB of CJK without spaces", filled(cjk)},
        {"300 KB of letters under combining marks", filled(marks)},
        {"300 KB of words between tabs", prose(size, 600).replace(' ', QChar(9))},
        {"300 KB of emoji joined by ZWJ", filled(QString::fromUtf16(u"\U0001F469\u200D\U0001F469\u200D\U0001F467"))},
    };
    runCases(cases, [](const DescriptionCase& c, displayWindow& display, const ScriptedDialogs& dialogs) {
        const double first = timeMs([&] {
            display.DoLoadHexChain("0,500;" + walkChain(chainLength));
            display.Canvas1->grab();
        });
        if (display.virevcount != chainLength) {
            std::printf("%s: the chain was not loaded (%s)\n", c.name, qPrintable(dialogs.messages.join(' ')));
            return;
        }
        int pieces = 0;
        const double rest = timeMs([&] {
            for (; display.layingOut(); ++pieces) QCoreApplication::processEvents();
        });
        std::printf("%s:\n  first screen %8.0f ms  %s\n  the rest     %8.0f ms in %d turns of the event loop\n", c.name,
                    first, first <= firstScreenGoalMs ? "within the goal" : "PAST THE GOAL", rest, pieces);
        std::fflush(stdout);
    });
}
