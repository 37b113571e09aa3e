/*
 * Keeps text as a list of style runs, each a piece of text with its own font, size, bold, italic,
 * underline and colour, cut where a style change starts or ends. Paragraphs come from the joined
 * text on demand and are cached; setting or appending text marks the cache stale. Alignment
 * answers 0 until a nonzero one is set. Free functions rewrite CR, LF and CR LF line ends to a
 * chosen string.
 */
#include "platform/StyledText.h"

#include <algorithm>

QString EndOfLine() { return QStringLiteral("\n"); }

namespace {

bool isLineEnd(QChar c) { return c == QChar('\r') || c == QChar('\n'); }

// The text with its line ends replaced, the first of them at `first`.
QString replacedFrom(QStringView text, qsizetype first, const QString& lineEnd) {
    const QChar* from = text.data();
    const qsizetype length = text.size();
    // Written in one pass, a character at a time: a text of many short lines costs no more than
    // one of long lines. Each character gives at most one line end.
    QString result(first + (length - first) * std::max<qsizetype>(1, lineEnd.size()), Qt::Uninitialized);
    // Characters before `first` hold no line end and are copied as they are.
    QChar* to = std::copy(from, from + first, result.data());
    for (qsizetype i = first; i < length; ++i) {
        const QChar c = from[i];
        if (!isLineEnd(c)) {
            *to++ = c;
            continue;
        }
        to = std::copy(lineEnd.cbegin(), lineEnd.cend(), to);
        // CR followed by LF is one line end, so with lineEnd "\n" the text "a\r\nb" becomes
        // "a\nb", not "a\n\nb".
        if (c == QChar('\r') && i + 1 < length && from[i + 1] == QChar('\n')) ++i;
    }
    // The buffer was sized for the worst case: "a\r\nb" with lineEnd "\n" reserves 4 and keeps 3.
    result.truncate(to - result.constData());
    // Only a longer lineEnd leaves much unused room to release.
    if (lineEnd.size() > 1) result.squeeze();
    return result;
}

qsizetype firstLineEnd(QStringView text) {
    return std::find_if(text.begin(), text.end(), isLineEnd) - text.begin();
}

}  // namespace

QString ReplaceLineEndings(const QString& text, const QString& lineEnd) {
    const qsizetype first = firstLineEnd(text);
    return first == text.size() ? text : replacedFrom(text, first, lineEnd);  // no line end: shared
}

// A view owns nothing, so even an unchanged text is copied into a new string.
QString ReplaceLineEndings(QStringView text, const QString& lineEnd) {
    const qsizetype first = firstLineEnd(text);
    return first == text.size() ? text.toString() : replacedFrom(text, first, lineEnd);
}

QString StyledText::Text() const {
    QString text;
    for (const StyleRun& run : runs) text += run.Text;
    return text;
}

// An empty text leaves no runs at all rather than one empty run.
void StyledText::setText(const QString& text) {
    runs.clear();
    if (!text.isEmpty()) {
        StyleRun run;
        run.Text = text;
        runs.push_back(run);
    }
    paragraphsFormed = false;
}

TextRange StyledText::StyleRunRange(int index) const {
    TextRange range;
    for (int i = 0; i < index; ++i) range.StartPos += static_cast<int>(runs.at(static_cast<size_t>(i)).Text.size());
    range.Length = static_cast<int>(runs.at(static_cast<size_t>(index)).Text.size());
    return range;
}

void StyledText::AppendStyleRun(const StyleRun& run) {
    runs.push_back(run);
    paragraphsFormed = false;
}

// Formed inside a const method, so the cache lives in mutable members; each paragraph ends at the
// index of its own line end, the LF of a CR LF pair, e.g. "ab\r\ncd" gives {0,3} and {4,5}.
void StyledText::formParagraphs() const {
    if (paragraphsFormed) return;
    paragraphsFormed = true;
    const QString text = Text();
    const int length = static_cast<int>(text.size());
    std::vector<Paragraph> formed;
    int start = 0;
    for (int i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c != QChar('\r') && c != QChar('\n')) continue;
        if (c == QChar('\r') && i + 1 < length && text.at(i + 1) == QChar('\n')) ++i;
        formed.push_back({start, i, 0});
        start = i + 1;
    }
    // Text that ends in a line end, or is empty, still gets a last empty paragraph at its length,
    // so there is always at least one: "" gives {0,0}.
    if (start < length)
        formed.push_back({start, length - 1, 0});
    else
        formed.push_back({length, length, 0});
    // Paragraphs keep their alignment by index; new ones start at 0.
    for (size_t i = 0; i < formed.size() && i < paragraphs.size(); ++i) formed[i].Alignment = paragraphs[i].Alignment;
    paragraphs = std::move(formed);
}

int StyledText::ParagraphCount() const {
    formParagraphs();
    return static_cast<int>(paragraphs.size());
}

Paragraph StyledText::paragraph(int index) const {
    formParagraphs();
    return paragraphs.at(static_cast<size_t>(index));
}

int StyledText::alignmentAt(int position) const {
    if (!aligned) return 0;
    formParagraphs();
    const auto holder = std::lower_bound(paragraphs.begin(), paragraphs.end(), position,
                                         [](const Paragraph& p, int at) { return p.EndPos < at; });
    // Paragraphs are sorted, so a binary search finds the first ending at or after `position`; a
    // position past them all takes the first paragraph's alignment.
    return (holder != paragraphs.end() && holder->StartPos <= position ? *holder : paragraphs.front()).Alignment;
}

// The aligned flag stays set once any nonzero alignment is given; an index outside the paragraphs
// is ignored.
void StyledText::setParagraphAlignment(int index, int alignment) {
    aligned = aligned || alignment != 0;
    formParagraphs();
    if (index >= 0 && index < ParagraphCount()) paragraphs[static_cast<size_t>(index)].Alignment = alignment;
}

// Each paragraph overlapping the range takes the alignment: in "ab\ncd", start 3 with length 0
// picks only {3,4}.
void StyledText::setAlignment(int start, int length, int alignment) {
    aligned = aligned || alignment != 0;
    formParagraphs();
    const int end = start + std::max(length, 1);  // an empty range still names its paragraph
    for (Paragraph& p : paragraphs) {
        if (p.StartPos < end && p.EndPos >= start) p.Alignment = alignment;
    }
}

// Cuts each run the range only partly covers; a zero or negative length changes nothing, and equal
// neighbouring runs are not merged.
void StyledText::applyStyle(int start, int length, const std::function<void(StyleRun&)>& change) {
    const int end = start + length;
    std::vector<StyleRun> result;
    int position = 0;
    for (const StyleRun& run : runs) {
        const int runStart = position;
        const int runEnd = position + static_cast<int>(run.Text.size());
        position = runEnd;
        const int from = std::clamp(start, runStart, runEnd);
        const int to = std::clamp(end, runStart, runEnd);
        if (from >= to) {
            result.push_back(run);
            continue;
        }
        // Up to three pieces: before the range, inside it, after it.
        const int cuts[4] = {runStart, from, to, runEnd};
        // E.g. run "hello" at 0 with start 1, length 2: cuts 0,1,3,5 give "h", "el" (changed) and
        // "lo".
        for (int piece = 0; piece < 3; ++piece) {
            if (cuts[piece] >= cuts[piece + 1]) continue;
            StyleRun part = run;
            part.Text = run.Text.mid(cuts[piece] - runStart, cuts[piece + 1] - cuts[piece]);
            if (piece == 1) change(part);
            result.push_back(part);
        }
    }
    runs = std::move(result);
}

void StyledText::setFont(int start, int length, const QString& font) {
    applyStyle(start, length, [&](StyleRun& run) { run.Font = font; });
}
void StyledText::setSize(int start, int length, int size) {
    applyStyle(start, length, [&](StyleRun& run) { run.Size = size; });
}
void StyledText::setBold(int start, int length, bool bold) {
    applyStyle(start, length, [&](StyleRun& run) { run.Bold = bold; });
}
void StyledText::setItalic(int start, int length, bool italic) {
    applyStyle(start, length, [&](StyleRun& run) { run.Italic = italic; });
}
void StyledText::setUnderline(int start, int length, bool underline) {
    applyStyle(start, length, [&](StyleRun& run) { run.Underline = underline; });
}
void StyledText::setTextColor(int start, int length, const Color& color) {
    applyStyle(start, length, [&](StyleRun& run) { run.TextColor = color; });
}
