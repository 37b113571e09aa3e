// Talk of a whole chain of 10,000 hexagrams in the display window, nothing selected, with the
// recording engine taking each piece as soon as it is handed: the time from the command to the
// first piece, and the memory the program holds above what it held before while the chain is
// spoken to its end. ONLY=words runs the case of that name, else the cases whose name holds them.
// With SPEECH_SECONDS=n, Qt's own engine then speaks the chain of the shipped texts for n seconds
// (see qtEngine below).
#include "Bench.h"

#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "support/RecordingSpeech.h"
#include "platform/QtSpeechEngine.h"
#include "platform/Speech.h"
#include "support/StandIns.h"

#include <QCoreApplication>
#include <QTextToSpeech>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int chainLength = 10000;
constexpr double firstPieceGoalMs = 1000, memoryGoalMB = 100;

// Qt's engine speaks the chain of the shipped texts for `seconds`: when its first words begin, how
// many pieces it begins, the most the program holds meanwhile above what it held before, and how
// soon Talk off silences it. Without an audio device it fails at once, and says so.
void qtEngine(int seconds) {
    BenchProgram program;
    if (!program.started()) return;
    ScriptedDialogs dialogs;
    displayWindow* display = displayWindow::instance();
    display->DoLoadHexChain(M_globals::storedChainForm(0, 500, walkChain(chainLength)));
    settle();
    M_globals::isspeaking = false;
    const double before = statusMB("VmRSS");
    double most = before, firstWordsMs = -1, silencedMs = -1;
    int begun = 0;
    QElapsedTimer clock;
    clock.start();
    display->_OptionsTalk_Action();
    // The engine is made on its own thread as Talk begins.
    auto& engine = dynamic_cast<QtSpeechEngine&>(systemSpeech().currentEngine());
    while (!engine.textToSpeech() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QTextToSpeech* tts = engine.textToSpeech();
    if (!tts) {
        std::printf("Qt's engine: none was made\n");
        return;
    }
    const QString engineName = tts->engine();
    QElapsedTimer sinceOff;
    QObject context;
    QObject::connect(tts, &QTextToSpeech::stateChanged, &context, [&](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking && ++begun == 1) firstWordsMs = clock.nsecsElapsed() / 1e6;
        if (state != QTextToSpeech::Speaking && sinceOff.isValid() && silencedMs < 0) silencedMs = sinceOff.nsecsElapsed() / 1e6;
    });
    while (clock.elapsed() < seconds * 1000 && dialogs.messages.isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        most = std::max(most, statusMB("VmRSS"));
    }
    sinceOff.start();
    display->_OptionsTalk_Action();
    while (silencedMs < 0 && sinceOff.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    std::printf("Qt's engine (%s), %d s of the chain of the shipped texts: first words after %.0f ms, %d pieces begun, "
                "at most %.0f MB above the %.0f MB held before; Talk off silenced it in %.0f ms%s%s\n",
                qPrintable(engineName), seconds, firstWordsMs, begun, most - before, before, silencedMs,
                dialogs.messages.isEmpty() ? "" : "; said: ", qPrintable(dialogs.messages.join(" | ")));
    std::fflush(stdout);
}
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
        // Cut a character at a time: no sentence or word ends, each letter with its mark.
        {"300 KB descriptions of marked letters", QString::fromUtf8("e\u0301").repeated(150 << 10)},
    };
    QStringList names;
    for (const Case& c : cases) names << c.name;
    for (const Case& c : cases) {
        if (!caseWanted(c.name, names)) continue;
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
    if (const int seconds = qEnvironmentVariableIntValue("SPEECH_SECONDS"); seconds > 0) qtEngine(seconds);
}
