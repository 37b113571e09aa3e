// Edit > Copy of the whole chain in the display window, nothing selected, on chains of the shipped
// texts: the time of the command and the memory it takes above what the program held before.
#include "Bench.h"

#include "chains/ChainPage.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "platform/Clipboard.h"
#include "support/StandIns.h"

#include <cstdio>

void benchCopy() {
    struct Case {
        int hexagrams;
        double goalMs;
    };
    // Each case starts its own program and has its own time goal in milliseconds.
    for (const Case c : {Case{64, 250}, Case{1000, 1000}, Case{10000, 1000}}) {
        BenchProgram program;
        if (!program.started()) return;
        ScriptedDialogs dialogs;
        displayWindow* display = displayWindow::instance();
        display->DoLoadHexChain(M_globals::storedChainForm(0, 500, walkChain(c.hexagrams)));
        settle();
        // A chain that did not load fully is reported with the dialogs' messages, and only that
        // case is skipped.
        if (display->virevcount != c.hexagrams) {
            std::printf("the chain of %d hexagrams was not loaded: %s\n", c.hexagrams, qPrintable(dialogs.messages.join(" | ")));
            continue;
        }
        // The clipboard is emptied first, so an image found afterwards comes from this copy.
        Clipboard().setText(QString());
        settle();
        // After the reset, VmHWM counts from now, so peak minus the RSS before gives the memory
        // the copy took. If the reset is refused, memory is not reported and the goal is judged on
        // time alone.
        const bool peakKnown = resetPeakMemory();
        const double before = statusMB("VmRSS");
        const double ms = timeMs([&] {
            display->_editcopy_Action();
            settle();
        });
        const double above = statusMB("VmHWM") - before;
        const QImage copy = Clipboard().Picture();
        std::printf("copy of %d hexagrams (%d x %d drawn): %.0f ms (goal <= %.0f), ", c.hexagrams,
                    display->drawbuffer->Width(), display->drawbuffer->Height(), ms, c.goalMs);
        if (peakKnown)
            std::printf("peak %.0f MB above the %.0f MB held before (goal <= 256); ", above, before);
        else
            std::printf("peak memory not measured here; ");
        // The case is within the goal when it took at most goalMs and, if the peak is known, used
        // no more than 256 MB above what was held before.
        std::printf("%s; ", ms <= c.goalMs && (!peakKnown || above <= 256) ? "within the goal" : "PAST THE GOAL");
        if (!copy.isNull())
            std::printf("copied %d x %d\n", copy.width(), copy.height());
        else
            std::printf("%s\n", dialogs.messages.isEmpty() ? "nothing copied, no message"
                                                          : qPrintable("said: " + dialogs.messages.join(" | ").replace(CR, " / ")));
        std::fflush(stdout);

        // The chain page of the same chain, and its Copy.
        dialogs.messages.clear();
        // Here the reset result is ignored, and the peak difference is printed either way.
        resetPeakMemory();
        const double beforePage = statusMB("VmRSS");
        const double pageMs = timeMs([&] {
            display->_OptionsChainWindow_Action();
            settle();
        });
        // Opening the chain page and copying it are timed separately.
        const double pageCopyMs = timeMs([&] {
            ChainPage::instance()->_editcopy_Action();
            settle();
        });
        std::printf("  chain page of %d hexagrams: opened in %.0f ms, copied in %.0f ms, peak %.0f MB above; %s\n",
                    c.hexagrams, pageMs, pageCopyMs, statusMB("VmHWM") - beforePage,
                    dialogs.messages.isEmpty() ? "copied" : qPrintable("said: " + dialogs.messages.join(" | ").left(60)));
        std::fflush(stdout);
    }
}
