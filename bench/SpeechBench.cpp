// Talk of a whole chain of 10,000 hexagrams in the display window, nothing selected, with the
// recording engine taking each piece as soon as it is handed: the time from the command to the
// first piece, and the memory the program holds above what it held before while the chain is
// spoken to its end. ONLY=words runs the cases whose name holds them.
#include "Bench.h"

#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "platform/Dialogs.h"
#include "platform/Speech.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int chainLength = 10000;
constexpr double firstPieceGoalMs = 1000, memoryGoalMB = 100;
}  // namespace

void benchSpeech() {
    std::printf("goal at %d hexagrams: the first piece within %.0f ms, spoken within %.0f MB above what was held\n",
                chainLength, firstPieceGoalMs, memoryGoalMB);
    struct Case {
        const char* name;
        QString description;  // empty: the shipped texts
    } cases[] = {
        {"shipped texts", QString()},
        {"300 KB descriptions", prose(300 << 10, 600)},
        {"300 KB descriptions of one word", QString(300 << 10, QChar('m'))},
    };
    for (const Case& c : cases) {
        if (!caseWanted(c.name)) continue;
        BenchProgram program(descriptionChanges(c.description));
        if (!program.started()) return;
        ScriptedDialogs dialogs;
        displayWindow* display = displayWindow::instance();
        display->DoLoadHexChain(M_globals::storedChainForm(0, 500, walkChain(chainLength)));
        settle();
        if (display->virevcount != chainLength) {
            std::printf("%s: the chain was not loaded (%s)\n", c.name, qPrintable(dialogs.messages.join(' ')));
            continue;
        }
        RecordingSpeech speech;
        M_globals::isspeaking = false;
        settle();
        const bool peakKnown = resetPeakMemory();
        const double before = statusMB("VmRSS");
        const double firstMs = timeMs([&] { display->_OptionsTalk_Action(); });
        const bool firstHanded = speech.pieces.size() == 1;
        long long pieces = 0, characters = 0;
        qsizetype longest = 0;
        auto take = [&] {
            for (const QString& piece : speech.pieces) {
                ++pieces;
                characters += piece.size();
                longest = std::max(longest, piece.size());
            }
            speech.pieces.clear();
        };
        const double allMs = timeMs([&] {
            take();
            while (speech.finishPiece()) take();
        });
        const double held = statusMB("VmHWM") - before;
        std::printf("%s:\n  first piece %s in %.1f ms; %lld pieces (longest %lld) of %lld characters spoken in %.0f ms; ",
                    c.name, firstHanded ? "handed" : "NOT handed", firstMs, pieces, static_cast<long long>(longest),
                    characters, allMs);
        if (peakKnown)
            std::printf("peak %.0f MB above the %.0f MB held before  %s\n", held, before,
                        firstHanded && firstMs <= firstPieceGoalMs && held <= memoryGoalMB ? "within the goal" : "PAST THE GOAL");
        else
            std::printf("peak memory not measured here  %s\n",
                        firstHanded && firstMs <= firstPieceGoalMs ? "within the time goal" : "PAST THE GOAL");
        // Talk off in the middle of the chain silences it at once and leaves nothing waiting.
        display->_OptionsTalk_Action();
        display->_OptionsTalk_Action();
        for (int i = 0; i < 1000; ++i) speech.finishPiece();
        speech.pieces.clear();
        speech.stops = 0;
        const double offMs = timeMs([&] { display->_OptionsTalk_Action(); });
        speech.finishAll();
        std::printf("  Talk off in the middle: %.2f ms, then %lld piece(s) (\"%s\"), %s\n", offMs,
                    static_cast<long long>(speech.pieces.size()), qPrintable(speech.pieces.join(" | ").left(40)),
                    systemSpeech().hasWaiting() ? "MORE WAITS" : "nothing waits");
        std::fflush(stdout);
    }
}
