// A long word laid out in fonts made from DejaVu Sans with a layout table malformed or costly to
// read, against DejaVu Sans itself: the time to find its height in a display column (first for a
// line's worth of letters, the font met for the first time), and the process's peak memory
// meanwhile. Whatever a font's tables hold, the time grows as the word does.
#include "Bench.h"

#include "core/StyledTextDrawing.h"
#include "display/ChainDrawing.h"
#include "support/FontTables.h"

#include <QFontDatabase>
#include <cstdio>

namespace {

// A word four times as long takes at most this many times as long.
constexpr double growthGoal = 5, memoryGoalMB = 256;

}  // namespace

void benchFonts() {
    using namespace StyledTextDrawing;
    const QByteArray dejaVu = FontTables::dejaVuSans();
    if (dejaVu.isEmpty()) {
        std::printf("DejaVu Sans (fonts-dejavu-core) could not be read\n");
        return;
    }
    const QString longWord = prose(64 << 10, qsizetype(1) << 40).remove(QChar(' '));
    const QString shortWord = longWord.right(longWord.size() / 4);
    const int width = ChainDrawing::Column::textWidth;
    auto picture = NewPicture(width, 100, 32);
    std::printf("words of %lld and %lld varied letters in a column %d wide; goal: the longer within %.0f times the "
                "shorter's time, within %.0f MB more\n",
                static_cast<long long>(shortWord.size()), static_cast<long long>(longWord.size()), width, growthGoal,
                memoryGoalMB);
    std::printf("%-42s %9s %9s %9s %7s %9s\n", "font", "first ms", "short ms", "long ms", "lines", "peak MB");
    auto layOut = [&](const char* name, const QString& family) {
        const double before = statusMB("VmRSS");
        resetPeakMemory();
        int height = 0;
        double ms[3];
        for (int i = 0; i < 3; ++i) {
            const QString word = i == 0 ? longWord.left(40) : i == 1 ? shortWord : longWord;
            StyledText st;
            st.setText(word);
            st.setFont(0, static_cast<int>(word.size()), family);
            st.setSize(0, static_cast<int>(word.size()), 12);
            ms[i] = timeMs([&] { height = StyledTextHeight(*picture->graphics(), st, width); });
        }
        const double grownMB = statusMB("VmHWM") - before;
        DrawnSection line;
        line.TextFont = family;
        line.TextSize = 12;
        std::printf("%-42s %9.1f %9.1f %9.1f %7d %9.0f  %s\n", name, ms[0], ms[1], ms[2],
                    height / std::max(1, line.SectionTextHeight()), grownMB,
                    ms[2] <= growthGoal * ms[1] && grownMB <= memoryGoalMB ? "within the goal" : "PAST THE GOAL");
        std::fflush(stdout);
    };
    layOut("DejaVu Sans", "DejaVu Sans");
    int number = 0;
    for (const FontTables::Malformed& malformed : FontTables::malformedTables(dejaVu)) {
        const QString family = QString("Malformed Tables %1").arg(QChar('A' + number++));
        if (QFontDatabase::addApplicationFontFromData(FontTables::fontWith(dejaVu, malformed.tag, malformed.table, family)) < 0) {
            std::printf("%-42s could not be loaded\n", malformed.name);
            continue;
        }
        layOut(malformed.name, family);
    }
}
