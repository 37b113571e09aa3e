#include "core/StyledTextDrawing.h"

#include "platform/UserCancel.h"

#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace StyledTextDrawing {

namespace {

// Where the layout stands in a queue it reads without changing: the runs before `run` are laid
// out, and so are the first `offset` characters of run `run`.
struct Cursor {
    size_t run = 0;
    qsizetype offset = 0;
    qsizetype pieceEnd = 0;  // where the piece at the cursor ends, once found: a run is searched once
};

// Whether text fits into the rest of the line, measured on the section.
bool fits(DrawnSection& section, QStringView text, int runningWidth, int width) {
    section.SectionText = text.toString();
    return runningWidth + section.SectionWidth() < width;
}

// What a character adds to a text ending in another: its width and its kerning with the other,
// negative for a character whose shape may depend on more than the character before it, which is
// not estimated. `pairwise` when a text of such steps is exactly as wide as their sum. (Outside
// WordWidths, whose tables default-construct it before that class is complete.)
struct PairStep {
    double width = -1;
    bool pairwise = false;
};

// The widths of the words of a text, each word measured once in a layout call, in the style of the
// section that first asks. A run of words is as wide as its words are together, but for the
// kerning of a blank with the word after it, which is measured once for each first character; near
// the edge of a line the text is measured whole. A word longer than a line is estimated a character
// at a time, in the same way.
class WordWidths {
    // Widths by text. Qt's own string hash costs hundreds of nanoseconds a call on some processors,
    // more than the rest of the layout's work on a word: the standard library's is used instead.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
    };
    using Widths = std::unordered_map<std::u16string, double, TextHash, std::equal_to<>>;

public:
    using Step = PairStep;
    // The last pairs found, by their key; a key of two U+FFFF (not a character) holds none.
    using RecentSteps = std::array<std::pair<quint32, Step>, 1024>;
    // The measures of one style, and the widths found in it.
    struct Style {
        std::shared_ptr<const TextMeasure> measure;  // kept alive, so that no other style takes its place
        Widths words;
        Widths wholes;  // of beginnings of lines
        QHash<quint32, double> kerns;  // of a blank with the first character of a word, by the character
        QHash<quint32, Step> steps;  // of a character after another, by the pair
        RecentSteps recentSteps;
    };
    static RecentSteps emptySteps() {
        RecentSteps steps;
        steps.fill({~quint32(0), Step()});
        return steps;
    }

    // The style of the section's measures.
    Style& styleOf(DrawnSection& section) {
        const TextMeasure& measure = section.measure();
        for (Style& s : styles)
            if (s.measure.get() == &measure) return s;
        styles.push_back({section.Measure, {}, {}, {}, {}, emptySteps()});
        return styles.back();
    }

    // The step of a character after `before`, measured once for each pair. A character outside the
    // scripts of simple shaping, a mark or a control is not estimated.
    static Step step(Style& style, QChar before, QChar c) {
        const quint32 key = (quint32(before.unicode()) << 16) | c.unicode();
        // The pairs of a text are few: most are found in a small table by the pair, without hashing.
        auto& recent = style.recentSteps[(key ^ (key >> 10)) % style.recentSteps.size()];
        if (recent.first == key) return recent.second;
        const auto found = style.steps.constFind(key);
        if (found != style.steps.constEnd()) {
            recent = {key, *found};
            return *found;
        }
        if (style.steps.size() >= (1 << 16)) style.steps.clear();
        Step step;
        if (simplyShaped(c)) {
            const QChar pair[] = {before, c};
            step.width = before.isNull() ? style.measure->width(QStringView(&c, 1))
                                         : style.measure->width(QStringView(pair, 2)) - style.measure->width(QStringView(&before, 1));
            step.pairwise = style.measure->pairwise(before, c);
        }
        style.steps.insert(key, step);
        recent = {key, step};
        return step;
    }

    // The width of `word`, a word with its trailing blank or the last word of a text; `afterBlank`
    // when a blank stands before it on the line.
    double of(DrawnSection& section, QStringView word, bool afterBlank) {
        Style& style = styleOf(section);
        double width = measured(style.words, style.measure, word);
        if (afterBlank && !word.isEmpty()) {
            const QStringView first = word.first(word.size() > 1 && word[0].isHighSurrogate() ? 2 : 1);
            const quint32 key = (quint32(first[0].unicode()) << 16) | (first.size() > 1 ? first[1].unicode() : 0);
            auto kern = style.kerns.constFind(key);
            if (kern == style.kerns.constEnd()) {
                const QString pair = QChar(u' ') + first.toString();
                kern = style.kerns.insert(key, style.measure->width(pair) - style.measure->width(u" ") -
                                                   style.measure->width(first));
            }
            width += *kern;
        }
        return width;
    }

    // The width of `text` measured whole, as a line's beginning near its edge is: a text of lines
    // alike measures each once.
    double whole(DrawnSection& section, QStringView text) {
        Style& style = styleOf(section);
        return measured(style.wholes, style.measure, text);
    }

private:
    // Whether a character is one whose width, within a word, is its own and its kerning with the
    // character before: it is one character in itself, and its script is not shaped by context.
    static bool simplyShaped(QChar c) {
        if (c.isSurrogate() || c.isMark()) return false;
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Letter_Modifier:
            return false;
        default:
            break;
        }
        switch (c.script()) {
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Han:
            return true;
        default:
            return false;
        }
    }

public:
    // The measures of a run's style, found once for the run while it is laid out.
    const std::shared_ptr<const TextMeasure>& measureOf(const FormattedTextRun& run) {
        if (&run != measuredRun)
            runMeasure = TextMeasure::of(run.TextFont, run.TextSize, run.Bold, run.Italic, run.Underline);
        measuredRun = &run;
        return runMeasure;
    }

private:
    static double measured(Widths& words, const std::shared_ptr<const TextMeasure>& measure, QStringView word) {
        const std::u16string_view key(word.utf16(), static_cast<size_t>(word.size()));
        const auto found = words.find(key);
        if (found != words.end()) return found->second;
        // A text of ever new words keeps a bounded store.
        if (words.size() >= (1 << 16)) words.clear();
        const double width = measure->width(word);
        words.emplace(key, width);
        return width;
    }

    std::deque<Style> styles;
    const FormattedTextRun* measuredRun = nullptr;
    std::shared_ptr<const TextMeasure> runMeasure;
};

// How far an estimate may lie from the width measured whole.
constexpr double estimateMargin = 1;

// Whether text, estimated `estimate` wide, fits into the rest of the line: by the estimate where it
// lies clearly on one side of the edge, else by measuring the text whole.
bool fitsByEstimate(DrawnSection& section, QStringView text, double estimate, int runningWidth, int width,
                    WordWidths& words) {
    const double room = width - runningWidth;
    if (estimate < room - estimateMargin) return true;
    if (estimate >= room + estimateMargin) return false;
    return runningWidth + Int(words.whole(section, text)) < width;
}

// How the rest of a run meets the rest of the line.
struct Fit {
    qsizetype kept = 0;      // the longest run of leading words that fits, each with its blank
    qsizetype overflow = 0;  // the length of a beginning found too wide; 0 when the whole text fits
    qsizetype fitting = 0;   // when not 0, a beginning one character shorter than overflow, that fits
};

// A length of at least `length` characters that does not end inside a character of two code units.
qsizetype wholeCharacters(QStringView text, qsizetype length) {
    return length > 0 && length < text.size() && text[length - 1].isHighSurrogate() ? length + 1 : length;
}

// The rest of the line met by a long word that starts at `start`, the text before it estimated `sum`
// wide: its beginnings are estimated a character at a time, each near the edge measured whole, so
// a line costs about as much as its characters. Nothing when the word holds a blank or a character
// that is not estimated, left to the measuring of the word's beginnings.
std::optional<Fit> longWordFit(DrawnSection& section, QStringView text, qsizetype start, double sum, int runningWidth,
                               int width, WordWidths& words) {
    const QString lineEnd = EndOfLine();
    const qsizetype end = text.endsWith(lineEnd) ? text.size() - lineEnd.size() : text.size();
    WordWidths::Style& style = words.styleOf(section);
    // Below `sure` a beginning fits by its estimate, as fitsByEstimate finds.
    const double sure = width - runningWidth - estimateMargin;
    // While the word starts the text and each of its steps is pairwise, the estimate is the width.
    bool exact = start == 0;
    double estimate = sum;
    for (qsizetype i = start; i < end; ++i) {
        if (text[i] == u' ') return std::nullopt;
        const WordWidths::Step step = WordWidths::step(style, i > 0 ? text[i - 1] : QChar(), text[i]);
        if (step.width < 0) return std::nullopt;
        exact = exact && step.pairwise;
        estimate += step.width;
        if (estimate < sure) continue;
        if (exact ? runningWidth + Int(estimate) >= width
                  : !fitsByEstimate(section, text.first(i + 1), estimate, runningWidth, width, words))
            return Fit{start, i + 1, i};
    }
    return Fit();  // the line end takes no room
}

// Words are added to the line from their widths, so a line costs about as much as its words. A
// text is at least as wide as any of its beginnings, so the first word found too wide ends the
// search. A long word is measured in steps that double only until its beginning no longer fits:
// a long run is measured about as far as its line reaches, not whole for every line.
Fit fitWords(DrawnSection& section, QStringView text, int runningWidth, int width, WordWidths& words) {
    constexpr qsizetype step = 32;
    Fit fit;
    if (runningWidth >= width) {  // not even an empty text fits
        fit.overflow = wholeCharacters(text, std::min(text.size(), step));
        return fit;
    }
    double sum = 0;           // the estimated width of the first fit.kept characters
    qsizetype searched = 0;  // holds no blank after fit.kept
    while (searched < text.size()) {
        const qsizetype reach = std::min(text.size(), searched + 2 * step);
        const qsizetype blank = text.first(reach).indexOf(u' ', searched);
        const bool last = blank < 0 && reach == text.size();
        if (blank < 0 && !last) break;  // a long word
        const qsizetype end = last ? text.size() : blank + 1;
        const double estimate = sum + words.of(section, text.sliced(searched, end - searched), searched > 0);
        if (!fitsByEstimate(section, text.first(end), estimate, runningWidth, width, words)) {
            fit.overflow = end;
            return fit;
        }
        if (last) return Fit();  // the whole text fits
        sum = estimate;
        fit.kept = searched = end;
    }
    if (const std::optional<Fit> estimated = longWordFit(section, text, fit.kept, sum, runningWidth, width, words))
        return *estimated;
    for (qsizetype window = step;;) {
        const qsizetype end = std::min(text.size(), searched + window);
        const qsizetype blank = text.first(end).indexOf(u' ', searched);
        if (blank >= 0) {
            if (!fits(section, text.first(blank + 1), runningWidth, width)) {
                fit.overflow = blank + 1;
                return fit;
            }
            fit.kept = searched = blank + 1;
            window = step;
        } else if (end < text.size()) {
            const qsizetype probe = wholeCharacters(text, end);
            if (!fits(section, text.first(probe), runningWidth, width)) {
                fit.overflow = probe;
                return fit;
            }
            searched = probe;
            window *= 2;
        } else {
            break;  // the rest is the last word: it fits only with the whole text
        }
    }
    if (!fits(section, text, runningWidth, width)) fit.overflow = text.size();
    return fit;
}

// The longest beginning of text, ending at a character boundary, that fits; at least its first
// character. Only the first `limit` characters are looked at.
qsizetype charactersThatFit(DrawnSection& section, QStringView text, qsizetype limit, int runningWidth, int width) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), limit);
    std::vector<qsizetype> ends;  // of each character
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) ends.push_back(end);
    // Widths grow with the text: the longest fitting beginning is found by halving.
    size_t low = 0, high = ends.size();  // ends[low - 1] fits (or low is 0), ends[high] does not
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (fits(section, text.first(ends[middle]), runningWidth, width))
            low = middle + 1;
        else
            high = middle;
    }
    return low > 0 ? ends[low - 1] : ends.front();
}

// How much of text, the rest of a run that does not fit whole into the rest of the line, goes on
// the line: the words that fit. When none fits on an empty line, its first word goes there alone,
// broken between characters if the word itself is wider than the line, so that every line takes
// at least one character.
qsizetype cutLength(DrawnSection& section, QStringView text, const Fit& fit, int runningWidth, int width,
                    bool lineIsEmpty) {
    if (fit.kept > 0 || !lineIsEmpty) return fit.kept;
    const qsizetype blank = text.first(fit.overflow).indexOf(u' ');
    if (blank == 0) return 1;
    if (blank > 0 && fits(section, text.first(blank), runningWidth, width)) return blank + 1;
    const qsizetype broken = blank < 0 && fit.fitting > 0
                                 ? fit.fitting
                                 : charactersThatFit(section, text, blank > 0 ? blank : fit.overflow, runningWidth, width);
    // A word taken whole (a single character at a width of 0 or less) keeps its blank, and a line
    // end, taking no room, stays with the characters before it.
    if (broken == blank) return blank + 1;
    return text.sliced(broken) == EndOfLine() ? text.size() : broken;
}

// The rest of the run from the cursor on, up to and with its first line end.
QStringView pieceAt(const FormattedText& ft, Cursor& at) {
    const QString& text = ft.StyleRuns[at.run].Text;
    if (at.pieceEnd <= at.offset) {
        const QString lineEnd = EndOfLine();
        const qsizetype end = text.indexOf(lineEnd, at.offset);
        at.pieceEnd = end < 0 ? text.size() : end + lineEnd.size();
        gCharactersSearched += at.pieceEnd - at.offset;
    }
    return QStringView(text).sliced(at.offset, at.pieceEnd - at.offset);
}

// Moves the cursor `length` characters on within its run, to the next run from the run's end.
void advance(const FormattedText& ft, Cursor& at, qsizetype length) {
    at.offset += length;
    if (at.offset == ft.StyleRuns[at.run].Text.size()) {
        ++at.run;
        at.offset = at.pieceEnd = 0;
    }
}

// Section `index` of a line, in the style of `run`. A section left there by an earlier line in the
// same style is kept as it is: a layout of many short lines copies no style for each line.
DrawnSection& sectionAt(DrawnLine& line, size_t index, const FormattedTextRun& run, WordWidths& words) {
    if (index == line.Sections.size()) line.Sections.emplace_back();
    DrawnSection& section = line.Sections[index];
    const std::shared_ptr<const TextMeasure>& measure = words.measureOf(run);
    // A style's measures are shared by every section in the style, and by no other.
    if (section.Measure != measure || section.TextColor != run.TextColor) {
        section.SetFrom(run);
        section.Measure = measure;
    }
    return section;
}

// Takes the next line of ft from the cursor on into `line`, in place of its sections, and moves the
// cursor past it. A run is read a piece at a time, each up to its line end, so a queue whose runs
// keep their line ends breaks into the same lines as one split after every line end. Without
// `withText`, the sections' texts are left unset where the line's height and breaks do not need
// them.
void takeLine(const FormattedText& ft, Cursor& at, int width, WordWidths& words, DrawnLine& line, bool withText) {
    size_t sections = 0;
    int runningWidth = 0;
    bool lineIsEmpty = true;  // no character taken yet
    while (at.run < ft.StyleRuns.size() && !UserCancelled()) {
        const FormattedTextRun& run = ft.StyleRuns[at.run];
        const QStringView text = pieceAt(ft, at);
        line.LineAlignment = run.Alignment;
        DrawnSection& section = sectionAt(line, sections++, run, words);
        // An empty run is dropped into the line whatever the width, adding only its font's height.
        const Fit fit = text.isEmpty() ? Fit() : fitWords(section, text, runningWidth, width, words);
        const qsizetype taken =
            fit.overflow == 0 ? text.size() : cutLength(section, text, fit, runningWidth, width, lineIsEmpty);
        if (withText) section.SectionText = text.first(taken).toString();
        advance(ft, at, taken);
        if (fit.overflow != 0) break;
        if (text.isEmpty()) continue;
        lineIsEmpty = false;
        if (text.endsWith(EndOfLine())) break;  // a piece ends at its first line end
        runningWidth += Int(section.measure().width(text));
    }
    line.Sections.resize(sections);
}

DrawnLine takeLine(const FormattedText& ft, Cursor& at, int width, WordWidths& words) {
    DrawnLine line;
    takeLine(ft, at, width, words, line, true);
    return line;
}

// The queue from the cursor on, as a styled text.
std::shared_ptr<StyledText> restFrom(const FormattedText& ft, Cursor at) {
    FormattedText rest;
    rest.StyleRuns.assign(ft.StyleRuns.begin() + static_cast<std::ptrdiff_t>(at.run), ft.StyleRuns.end());
    if (!rest.StyleRuns.empty()) rest.StyleRuns.front().Text.remove(0, at.offset);
    return rest.ToStyledText();
}

// The number of empty lines, each a line end alone, that follow each other from the cursor on in
// its run: each is a line of its own, of one section in the run's style.
qsizetype emptyLinesAt(const FormattedText& ft, Cursor at) {
    const QStringView rest = QStringView(ft.StyleRuns[at.run].Text).mid(at.offset);
    const QString lineEnd = EndOfLine();
    qsizetype count = 0;
    while (rest.sliced(count * lineEnd.size()).startsWith(lineEnd)) ++count;
    return count;
}

// The next step of a layout from the cursor on, past which it moves the cursor: `count` empty lines
// alike, each a line end alone in one style, or one line. `line` is the first of them. A step is
// taken in place of the last one, reusing its storage.
struct Step {
    DrawnLine line;
    int count = 1;
    int height = 0;  // of each line
};
void takeStep(const FormattedText& ft, Cursor& at, int width, WordWidths& words, bool withText, Step& step) {
    step.count = 1;
    if (const qsizetype empty = emptyLinesAt(ft, at); empty > 1) {
        const FormattedTextRun& run = ft.StyleRuns[at.run];
        const qsizetype lineEnd = EndOfLine().size();
        step.line.LineAlignment = run.Alignment;
        step.line.Sections.clear();
        DrawnSection& section = step.line.Sections.emplace_back();
        section.SetFrom(run);
        section.SectionText = run.Text.mid(at.offset, lineEnd);
        step.count = static_cast<int>(empty);
        advance(ft, at, empty * lineEnd);
    } else {
        takeLine(ft, at, width, words, step.line, withText);
    }
    step.height = step.line.LineTextHeight();
}

}  // namespace

LaidOutText::LaidOutText(const StyledText& st, int width) : queue(st, false), layoutWidth(width) {
    WordWidths words;
    size_t steps = 0;  // since the last mark
    Step step;
    for (Cursor at; at.run < queue.StyleRuns.size(); ++steps) {
        // A long piece starts at a mark of its own, so that a band drawn after its start finds its
        // end in the mark, and no band searches it again from its start.
        const bool newPiece = at.pieceEnd <= at.offset;
        const qsizetype pieceLength = pieceAt(queue, at).size();
        if (steps == StepsPerMark || marks.empty() || (newPiece && pieceLength > LongPiece)) {
            marks.push_back({at.run, at.offset, at.pieceEnd, height});
            steps = 0;
        }
        takeStep(queue, at, width, words, false, step);
        height += step.height * step.count;
        lineCount += step.count;
    }
    marks.shrink_to_fit();
}

void LaidOutText::draw(Graphics& g, int x, int y, int top, int bottom) const {
    // From the last mark at or above the first row, the lines are laid out again up to the last.
    if (marks.empty() || top >= height || bottom <= 0) return;
    auto mark = std::upper_bound(marks.begin(), marks.end(), top, [](int row, const Mark& m) { return row < m.top; });
    if (mark != marks.begin()) --mark;
    WordWidths words;
    SaveGraphicsSettings(g);
    Cursor at{mark->run, mark->offset, mark->pieceEnd};
    Step step;
    for (int lineTop = mark->top; at.run < queue.StyleRuns.size() && lineTop < bottom;) {
        takeStep(queue, at, layoutWidth, words, true, step);
        // Of a run of empty lines, only those that reach into the rows are drawn.
        for (int k = std::max(0, (top - lineTop) / std::max(1, step.height)); k < step.count; ++k) {
            const int lineY = lineTop + k * step.height;
            if (lineY >= bottom) break;
            if (lineY + step.height > top) DrawLine(step.line, g, x, y + lineY, layoutWidth);
        }
        lineTop += step.height * step.count;
    }
    RestoreGraphicsSettings(g);
}

DrawnLine PrepareLine(FormattedText& ft, int width) {
    Cursor at;
    WordWidths words;
    DrawnLine line = takeLine(ft, at, width, words);
    ft.StyleRuns.erase(ft.StyleRuns.begin(), ft.StyleRuns.begin() + static_cast<std::ptrdiff_t>(at.run));
    if (at.offset > 0) ft.StyleRuns.front().Text.remove(0, at.offset);
    return line;
}

void DrawLine(DrawnLine& line, Graphics& g, int x, int y, int width) {
    const int ascent = line.LineTextAscent();
    const int lineWidth = line.LineWidth();
    int left = x;
    // A line wider than the width (a single character, or any line at a width of 0 or less)
    // starts at x whatever its alignment.
    if (lineWidth <= width) {
        if (line.LineAlignment == 2) left = Int(x + (width - lineWidth) / 2.0);
        if (line.LineAlignment == 3) left = x + width - lineWidth;
    }
    for (DrawnSection& section : line.Sections) {
        section.SetTo(g);
        g.DrawString(section.SectionText, left, y + ascent);
        left = Int(left + g.StringWidth(section.SectionText));
    }
}

void DrawStyledText(Graphics& g, const StyledText& st, int x, int y, int width) {
    const FormattedText queue(st, false);
    WordWidths words;
    SaveGraphicsSettings(g);
    for (Cursor at; at.run < queue.StyleRuns.size();) {
        DrawnLine line = takeLine(queue, at, width, words);
        DrawLine(line, g, x, y, width);
        y += line.LineTextHeight();
    }
    RestoreGraphicsSettings(g);
}

std::shared_ptr<StyledText> DrawStyledText(Graphics& g, const StyledText& st, int x, int y, int width, int height) {
    TextFlow flow(st);
    flow.Draw(g, x, y, width, height, false);
    return flow.Rest();
}

int StyledTextHeight(Graphics&, const StyledText& st, int width) {
    const FormattedText queue(st, false);
    WordWidths words;
    int total = 0;
    DrawnLine line;
    for (Cursor at; at.run < queue.StyleRuns.size();) {
        takeLine(queue, at, width, words, line, false);
        total += line.LineTextHeight();
    }
    return total;
}

// ---- Printing: a text drawn in parts, and the pages it goes on ----

struct TextFlow::State {
    FormattedText queue;
    size_t textEnd = 0;  // one past the last run that holds text
    Cursor at;           // where the next line starts
    int rowsDrawn = 0;   // of the line at `at`, while it is cut over parts
    // The line at `at`, laid out at `width` and ending at `end`, when the last part ended before it:
    // a part never lays out a line that an earlier part laid out at the same width.
    std::optional<DrawnLine> pending;
    int width = 0;
    Cursor end;
    WordWidths words;
};

TextFlow::TextFlow(const StyledText& st) : state(std::make_unique<State>()) {
    state->queue = FormattedText(st);
    const auto& runs = state->queue.StyleRuns;
    for (size_t i = runs.size(); i > 0 && !state->textEnd; --i)
        if (!runs[i - 1].Text.isEmpty()) state->textEnd = i;
}

TextFlow::~TextFlow() = default;

// The empty line a final line end leaves is drawn where it fits, but never asks for a page.
bool TextFlow::AtEnd() const { return state->at.run >= state->textEnd; }

int TextFlow::Draw(Graphics& g, int x, int y, int width, int height, bool cutTallLine) {
    State& s = *state;
    SaveGraphicsSettings(g);
    int used = 0;
    while (s.at.run < s.queue.StyleRuns.size()) {
        if (!s.pending || s.width != width) {
            s.end = s.at;
            s.pending = takeLine(s.queue, s.end, width, s.words);
            s.width = width;
        }
        DrawnLine& line = *s.pending;
        const int rowsLeft = line.LineTextHeight() - s.rowsDrawn;
        const bool fits = rowsLeft <= height - used;
        // Only a line that no part of this height could hold whole is cut, and only from the top.
        if (!fits && !(cutTallLine && used == 0 && height > 0 && s.rowsDrawn + rowsLeft > height)) break;
        QPainter& painter = g.painter();
        if ((fits && s.rowsDrawn == 0) || !painter.isActive()) {
            DrawLine(line, g, x, y + used, width);
        } else {
            // The rows of the line from rowsDrawn on, as many as fit, and nothing above or below them.
            painter.save();
            painter.setClipRect(QRect(-(1 << 20), y + used, 1 << 21, std::min(rowsLeft, height - used)),
                                Qt::IntersectClip);
            DrawLine(line, g, x, y + used - s.rowsDrawn, width);
            painter.restore();
        }
        if (!fits) {
            s.rowsDrawn += height - used;
            used = height;
            break;
        }
        used += rowsLeft;
        s.at = s.end;
        s.rowsDrawn = 0;
        s.pending.reset();
    }
    RestoreGraphicsSettings(g);
    return used;
}

std::shared_ptr<StyledText> TextFlow::Rest() const {
    return state->at.run < state->queue.StyleRuns.size() ? restFrom(state->queue, state->at) : nullptr;
}

void PrintedPages::newPage() {
    if (used) breakPending = true;
    R = H;
}

void PrintedPages::beforeDrawing() {
    if (breakPending) g.NextPage();
    breakPending = false;
    used = true;
}

void PrintedPages::print(TextFlow& flow) {
    while (!flow.AtEnd() && !g.Cancelled()) {
        // A whole page takes a line however tall: it is cut there and goes on over the next pages.
        const bool wholePage = R == H;
        beforeDrawing();
        const int drawn = flow.Draw(g, 0, top(), W, R, wholePage);
        R -= drawn;
        if (wholePage && drawn == 0) return;  // a page without height holds nothing
        if (!flow.AtEnd()) newPage();
    }
}

void SaveGraphicsSettings(const Graphics& g) {
    gTextFont = g.TextFont;
    gTextSize = g.TextSize;
    gTextColor = g.ForeColor;
    gBold = g.Bold;
    gItalic = g.Italic;
    gUnderline = g.Underline;
}

void RestoreGraphicsSettings(Graphics& g) {
    g.TextFont = gTextFont;
    g.TextSize = gTextSize;
    g.ForeColor = gTextColor;
    g.Bold = gBold;
    g.Italic = gItalic;
    g.Underline = gUnderline;
}

}  // namespace StyledTextDrawing
