// A long word laid out in a font made from the input: DejaVu Sans with one of its layout tables
// (glyph classes, substitutions, positionings, kerning) replaced by the input's bytes, chosen as
// the text's font. The layout ends, every line takes something, and the lines hold every character
// of the word once and in order; a beginning of the word whose letters the measures call pairwise
// is exactly as wide as the sum of what each letter adds to the one before it.
#include "FuzzInput.h"

#include "core/FormattedText.h"
#include "core/StyledTextDrawing.h"
#include "support/FontTables.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cmath>
#include <deque>
#include <QRawFont>

namespace {

const QString Alphabet = QStringLiteral("fiflaeoWAVTyjm\u00e9\u0131To");
const QByteArray Tables[] = {"GDEF", "GSUB", "GPOS", "kern"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt would remove the application fonts after its font cache is gone.
    static QGuiApplication* application = new QGuiApplication(*argc, *argv);
    Q_UNUSED(application);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace StyledTextDrawing;
    static const QByteArray dejaVu = FontTables::dejaVuSans();
    FUZZ_CHECK(!dejaVu.isEmpty());
    static int fonts = 0;
    FuzzInput input(data, size);
    const QByteArray& tag = Tables[input.byte() % 4];
    const int width = input.number(20, 300);
    const int textSize = (const int[]){9, 12, 17, 30}[input.byte() % 4];
    QString word;
    for (int length = input.number(1, 300); length > 0; --length) word += Alphabet[input.byte() % Alphabet.size()];
    // Each font its own family: the measures of a family are kept while the program runs.
    const QString family = QString("Fuzzed Font %1").arg(++fonts);
    const QByteArray table = input.rest();
    const int id = QFontDatabase::addApplicationFontFromData(FontTables::fontWith(dejaVu, tag, table, family));
    FUZZ_CHECK(id >= 0);

    StyleRun run;
    run.Font = family;
    run.Size = textSize;
    run.Text = word;
    StyledText st;
    st.AppendStyleRun(run);
    FormattedText queue(st);
    QStringList lines;
    while (!queue.StyleRuns.empty()) {
        FUZZ_CHECK(lines.size() < word.size());
        DrawnLine line = PrepareLine(queue, width);
        QString lineText;
        for (const DrawnSection& section : line.Sections) lineText += section.SectionText;
        FUZZ_CHECK(!lineText.isEmpty());
        lines << lineText;
    }
    FUZZ_CHECK(lines.join("") == word);
    const auto measure = TextMeasure::of(family, textSize, false, false, false);
    double sum = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar before = i > 0 ? word[i - 1] : QChar();
        if (!measure->pairwise(before, word[i])) break;
        sum += measure->width(word.mid(std::max<qsizetype>(0, i - 1), i > 0 ? 2 : 1)) -
               (i > 0 ? measure->width(word.mid(i - 1, 1)) : 0);
        FUZZ_CHECK(std::abs(sum - measure->width(word.first(i + 1))) < 1e-6);
    }
    // Qt gives a removed font's number to the next font added, and the next font of that number
    // the face of the old one while a measure of it is kept: a font is removed only once more fonts
    // came after it than the measures kept.
    static std::deque<int> loaded;
    loaded.push_back(id);
    if (loaded.size() > 20) {
        QFontDatabase::removeApplicationFont(loaded.front());
        loaded.pop_front();
    }
    return 0;
}
