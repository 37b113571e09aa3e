#include "core/StyledTextMeasure.h"

namespace StyledTextDrawing {

// Where the first letter of a script of its own (neither common nor inherited) stands in text, and
// its script; -1 and Script_Common where none does. Qt shapes the common characters before it (blanks,
// digits, signs, symbols) in that script, in its fonts: measured alone, they may measure otherwise.
std::pair<qsizetype, QChar::Script> firstScript(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t u = codePointAt(text, i);
        const QChar::Script script = QChar::script(u);
        if (script > QChar::Script_Common) return {i, script};
        if (u > 0xFFFF) ++i;
    }
    return {-1, QChar::Script_Common};
}

// Whether the graphemes either side of `at`, a boundary, are shaped together: a letter that joins
// the next one (in Arabic, Syriac, N'Ko, Mongolian), a virama (in the scripts of India and
// South-East Asia) or a joiner before them, or two regional indicators.
bool joinedAt(QStringView text, qsizetype at) {
    auto codePointBefore = [&](qsizetype& i) {
        const QChar c = text[--i];
        if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) return QChar::surrogateToUcs4(text[--i], c);
        return char32_t(c.unicode());
    };
    const char32_t after = codePointAt(text, at);
    qsizetype i = at;
    char32_t last = codePointBefore(i);
    if (QChar::combiningClass(last) == 9 || last == 0x200D) return true;
    if (regionalIndicator(last) && regionalIndicator(after)) return true;
    while (QChar::joiningType(last) == QChar::Joining_Transparent && i > 0) last = codePointBefore(i);
    const QChar::JoiningType left = QChar::joiningType(last), right = QChar::joiningType(after);
    return (left == QChar::Joining_Dual || left == QChar::Joining_Causing || left == QChar::Joining_Left) &&
           (right == QChar::Joining_Dual || right == QChar::Joining_Causing || right == QChar::Joining_Right);
}

}  // namespace StyledTextDrawing
