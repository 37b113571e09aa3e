#include "core/StyledTextLines.h"

#include "platform/UserCancel.h"

#include <vector>

namespace StyledTextDrawing {

namespace {

// Whether text fits into the rest of the line, measured on the section.
bool fits(DrawnSection& section, QStringView text, int runningWidth, int width) {
    section.SectionText = text.toString();
    return runningWidth + section.SectionWidth() < width;
}

// How the rest of a run meets the rest of the line.
struct Fit {
    qsizetype kept = 0;      // the longest run of leading words that fits, each with its blank
    qsizetype overflow = 0;  // the length of a beginning found too wide; 0 when the whole text fits
    qsizetype fitting = 0;   // when not 0, a beginning one character shorter than overflow, that fits
    bool doubtful = false;   // kept and fitting, or the whole text, were found by estimates of a
                             // word estimated a grapheme at a time that hold a doubtful step
};

// A length of at least `length` characters that does not end inside a character of two code units.
qsizetype wholeCharacters(QStringView text, qsizetype length) {
    return length > 0 && length < text.size() && text[length - 1].isHighSurrogate() ? length + 1 : length;
}

// The rest of the line met by the text from `start` on, the text before it estimated `sum` wide
// within `spread`: its beginnings are estimated a grapheme at a time, each near the edge measured
// whole, so a line costs about as much as its characters. A tab goes to the next tab stop from
// where its estimate puts it; where that lies near a stop, the text up to the tab is measured whole.
// A doubtful step makes the line's estimate doubtful: the line is measured whole before it is taken.
Fit estimatedFit(DrawnSection& section, QStringView text, qsizetype start, double sum, double spread, int runningWidth,
                 int width, WordWidths& words) {
    const QString lineEnd = EndOfLine();
    const qsizetype end = text.endsWith(lineEnd) ? text.size() - lineEnd.size() : text.size();
    WordWidths::Characters& style = *words.styleOf(section).characters;
    // Below `sure` a beginning fits by its estimate, as fitsByEstimate finds.
    const double sure = width - runningWidth - estimateMargin;
    // While the text starts at the section's start and each of its steps is pairwise, the estimate
    // is the width.
    bool exact = start == 0;
    double estimate = sum;
    qsizetype kept = start;
    WordWidths::Context context;
    WordWidths::follow(style, context, text.first(start));
    context.before = start > 0 ? text[start - 1] : QChar();
    if (!context.before.isNull() && estimated(context.before) != Estimated::Paired) context.before = QChar();
    Graphemes graphemes(text.first(end));
    bool doubtful = false;  // a step of it was
    bool leading = firstScript(text.first(start)).first < 0;  // no letter of a script of its own before i
    // The text up to `to` measured whole where the common characters at its start take the script of
    // a letter from i on: the estimate before that letter is not what they measure.
    auto measureLead = [&](qsizetype i, qsizetype to) {
        if (!leading) return false;
        const auto [at, script] = firstScript(text.sliced(i, to - i));
        leading = at < 0;
        if (leading || !leadTakesScript(i + at, script)) return false;
        exact = false;
        spread = 0;
        estimate = words.whole(section, text.first(to));
        return true;
    };
    // A run of joined graphemes is measured whole up to this many code units, in parts beyond.
    constexpr qsizetype longestRun = 256;
    std::vector<qsizetype> graphemeEnds;  // of the run at hand
    for (qsizetype i = start; i < end;) {
        const QChar c = text[i];
        // A letter, digit or sign of Latin text before another: a grapheme of its own, by its pair.
        const bool plain = plainLatin(c) && !context.carrier && !context.acrossMarks && (i + 1 == end || plainLatin(text[i + 1]));
        const qsizetype next = plain ? i + 1 : graphemes.next(i);
        if (plain) {
            const WordWidths::Step step = WordWidths::step(style, context.before, c);
            context.before = c;
            exact = exact && step.pairwise;
            doubtful = doubtful || step.doubtful;
            estimate += step.width;
            if (leading) measureLead(i, next);
        } else if (c == u'\t') {
            const double stop = WordWidths::tabStop(style);
            exact = false;
            context.before = QChar();
            context.acrossMarks = false;
            const double low = estimate - spread - estimateMargin, high = estimate + spread + estimateMargin;
            if (stop > 0 && std::floor(low / stop) == std::floor(high / stop))
                estimate = (std::floor(estimate / stop) + 1) * stop;
            else
                estimate = words.whole(section, text.first(next));
            spread = 0;  // a tab stop is where it is, whatever stood before it
        } else if (const Estimate step = WordWidths::graphemeStep(style, context, text.sliced(i, next - i));
                   step.width >= 0) {
            exact = exact && step.pairwise;
            doubtful = doubtful || step.doubtful;
            estimate += step.width;
            spread += step.spread;
            if (leading) measureLead(i, next);
        } else {
            // Graphemes shaped with their neighbours go by the runs they join into, each measured
            // whole, a long run in parts; a run the edge falls in, by its beginnings, found by halving.
            std::vector<qsizetype>& ends = graphemeEnds;
            ends.assign(1, next);
            while (ends.back() < end && ends.back() - i < longestRun && joinedAt(text, ends.back()))
                ends.push_back(graphemes.next(ends.back()));
            const qsizetype joinedEnd = ends.back();
            exact = false;
            context = WordWidths::Context();
            WordWidths::follow(style, context, text.sliced(i, joinedEnd - i));
            double before = estimate;
            if (leading && measureLead(i, joinedEnd))
                before = estimate - WordWidths::joinedWidth(style, text.sliced(i, joinedEnd - i));
            auto fitsTo = [&](qsizetype k) {
                const double beginning = before + WordWidths::joinedWidth(style, text.sliced(i, k - i));
                return beginning + spread < sure ||
                       fitsByEstimate(section, text.first(k), beginning, spread, runningWidth, width, words);
            };
            if (!fitsTo(joinedEnd)) {
                // ends[low - 1] fits (or low is 0, and the run's start does), ends[high] does not.
                size_t low = 0, high = ends.size() - 1;
                while (low < high) {
                    const size_t middle = (low + high) / 2;
                    if (fitsTo(ends[middle]))
                        low = middle + 1;
                    else
                        high = middle;
                }
                return Fit{kept, ends[low], low > 0 ? ends[low - 1] : i, doubtful};
            }
            estimate = before + WordWidths::joinedWidth(style, text.sliced(i, joinedEnd - i));
            i = joinedEnd;
            continue;
        }
        if (estimate + spread >= sure && (exact ? runningWidth + Int(estimate) >= width
                                       : !fitsByEstimate(section, text.first(next), estimate, spread, runningWidth, width,
                                                         words)))
            return Fit{kept, next, i, doubtful};
        if (text[i] == u' ') kept = next;
        i = next;
    }
    return Fit{0, 0, 0, doubtful};  // the line end takes no room
}

// Words are added to the line from their widths, so a line costs about as much as its words. A
// text is at least as wide as any of its beginnings, so the first word found too wide ends the
// search. A long word, or one whose width depends on where it stands (it holds a tab), is estimated
// a grapheme at a time from there on: a long run is measured about as far as its line reaches.
Fit fitWords(DrawnSection& section, QStringView text, int runningWidth, int width, WordWidths& words) {
    constexpr qsizetype step = 32;
    Fit fit;
    if (runningWidth >= width) {  // not even an empty text fits
        fit.overflow = wholeCharacters(text, std::min(text.size(), step));
        return fit;
    }
    double sum = 0, spread = 0;  // the estimated width of the first fit.kept characters, and its spread
    WordWidths::Style& layoutStyle = words.styleOf(section);
    WordWidths::Context context;  // after them
    qsizetype searched = 0;  // holds no blank after fit.kept
    bool leading = true;  // no letter of a script of its own stands before `searched`
    while (searched < text.size()) {
        const qsizetype reach = std::min(text.size(), searched + 2 * step);
        const qsizetype blank = text.first(reach).indexOf(u' ', searched);
        const bool last = blank < 0 && reach == text.size();
        if (blank < 0 && !last) break;  // a long word
        const qsizetype end = last ? text.size() : blank + 1;
        const QStringView wordText = text.sliced(searched, end - searched);
        if (std::find(wordText.begin(), wordText.end(), u'\t') != wordText.end()) break;  // as wide as where it stands
        Estimate word = WordWidths::of(layoutStyle, wordText, searched > 0, context.carrier);
        double estimate = sum + word.width;
        if (leading || context.carrier == 0) {
            const auto [at, script] = firstScript(wordText);
            if (leading) {
                leading = at < 0;
                if (!leading && leadTakesScript(searched + at, script)) {
                    estimate = words.whole(section, text.first(end));
                    word.spread = 0;
                    spread = 0;
                }
            } else if (leadTakesScript(at, script)) {
                // After a Latin letter, the word's common characters take the Latin script, not the
                // script of its letters, as they would alone.
                word = WordWidths::carried(*layoutStyle.characters, U'a', wordText);
                estimate = sum + word.width;
            }
        }
        if (!fitsByEstimate(section, text.first(end), estimate, spread + word.spread, runningWidth, width, words)) {
            if (last) break;  // a last word too wide for a line of its own is broken where its graphemes say
            fit.overflow = end;
            return fit;
        }
        if (last) return Fit();  // the whole text fits
        sum = estimate;
        spread += word.spread;
        WordWidths::follow(*layoutStyle.characters, context, wordText);
        fit.kept = searched = end;
    }
    return estimatedFit(section, text, fit.kept, sum, spread, runningWidth, width, words);
}

// How many of the beginnings of text that end at `ends`, growing, fit: widths grow with the text,
// so the longest fitting one is found by halving.
size_t beginningsThatFit(DrawnSection& section, QStringView text, const std::vector<qsizetype>& ends, int runningWidth,
                         int width) {
    size_t low = 0, high = ends.size();  // ends[low - 1] fits (or low is 0), ends[high] does not
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (fits(section, text.first(ends[middle]), runningWidth, width))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The longest beginning of text, ending at a character boundary, that fits; at least its first
// character. Only the first `limit` characters are looked at.
qsizetype charactersThatFit(DrawnSection& section, QStringView text, qsizetype limit, int runningWidth, int width) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), limit);
    std::vector<qsizetype> ends;  // of each character
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) ends.push_back(end);
    const size_t fitting = beginningsThatFit(section, text, ends, runningWidth, width);
    return fitting > 0 ? ends[fitting - 1] : ends.front();
}

// The longest beginning of text ending after a blank that fits, measured whole; 0 when none does.
qsizetype keptThatFit(DrawnSection& section, QStringView text, int runningWidth, int width) {
    std::vector<qsizetype> ends;  // after each blank
    for (qsizetype blank = text.indexOf(u' '); blank >= 0; blank = text.indexOf(u' ', blank + 1)) ends.push_back(blank + 1);
    const size_t fitting = beginningsThatFit(section, text, ends, runningWidth, width);
    return fitting > 0 ? ends[fitting - 1] : 0;
}

// How much of text, the rest of a run that does not fit whole into the rest of the line, goes on
// the line: the words that fit. When none fits on an empty line, its first word goes there alone,
// broken between characters if the word itself is wider than the line, so that every line takes
// at least one character. The estimates lie within their margin where a font shapes its letters
// in pairs, not where its tables shape longer runs (a ligature of many letters): a beginning found
// by estimates of a word broken a grapheme at a time that hold a doubtful step is measured
// whole, and one that does not fit after all is searched for again by whole measures.
qsizetype cutLength(DrawnSection& section, QStringView text, const Fit& fit, int runningWidth, int width,
                    bool lineIsEmpty, WordWidths& words) {
    auto holds = [&](qsizetype length) {
        return !fit.doubtful || runningWidth + Int(words.whole(section, text.first(length))) < width;
    };
    qsizetype overflow = fit.overflow, fitting = fit.fitting;
    if (fit.kept > 0) {
        if (holds(fit.kept)) return fit.kept;
        const qsizetype kept = keptThatFit(section, text.first(fit.kept), runningWidth, width);
        if (kept > 0 || !lineIsEmpty) return kept;
        overflow = fit.kept;
        fitting = 0;
    }
    if (!lineIsEmpty) return 0;
    const qsizetype blank = text.first(overflow).indexOf(u' ');
    if (blank == 0) return 1;
    if (blank > 0 && fits(section, text.first(blank), runningWidth, width)) return blank + 1;
    const qsizetype broken = blank < 0 && fitting > 0 && holds(fitting)
                                 ? fitting
                                 : charactersThatFit(section, text, blank > 0 ? blank : overflow, runningWidth, width);
    // A word taken whole (a single character at a width of 0 or less) keeps its blank, and a line
    // end, taking no room, stays with the characters before it.
    if (broken == blank) return blank + 1;
    return text.sliced(broken) == EndOfLine() ? text.size() : broken;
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

// The number of empty lines, each a line end alone, that follow each other from the cursor on in
// its run: each is a line of its own, of one section in the run's style.
qsizetype emptyLinesAt(const FormattedText& ft, Cursor at) {
    const QStringView rest = QStringView(ft.StyleRuns[at.run].Text).mid(at.offset);
    const QString lineEnd = EndOfLine();
    qsizetype count = 0;
    while (rest.sliced(count * lineEnd.size()).startsWith(lineEnd)) ++count;
    return count;
}

}  // namespace

QStringView pieceAt(const FormattedText& ft, Cursor& at) {
    const QString& text = ft.StyleRuns[at.run].Text;
    if (at.pieceEnd <= at.offset) {
        const QString lineEnd = EndOfLine();
        const qsizetype end = text.indexOf(lineEnd, at.offset);
        at.pieceEnd = end < 0 ? text.size() : end + lineEnd.size();
    }
    return QStringView(text).sliced(at.offset, at.pieceEnd - at.offset);
}

void advance(const FormattedText& ft, Cursor& at, qsizetype length) {
    at.offset += length;
    if (at.offset == ft.StyleRuns[at.run].Text.size()) {
        ++at.run;
        at.offset = at.pieceEnd = 0;
    }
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
        Fit fit = text.isEmpty() ? Fit() : fitWords(section, text, runningWidth, width, words);
        // A whole text found to fit by doubtful estimates is measured whole: one that does not fit
        // after all is cut as one whose words were found to fit.
        if (fit.overflow == 0 && fit.doubtful && runningWidth + Int(words.whole(section, text)) >= width)
            fit = Fit{text.size(), text.size(), 0, true};
        const qsizetype taken =
            fit.overflow == 0 ? text.size() : cutLength(section, text, fit, runningWidth, width, lineIsEmpty, words);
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

std::shared_ptr<StyledText> restFrom(const FormattedText& ft, Cursor at) {
    FormattedText rest;
    rest.StyleRuns.assign(ft.StyleRuns.begin() + static_cast<std::ptrdiff_t>(at.run), ft.StyleRuns.end());
    if (!rest.StyleRuns.empty()) rest.StyleRuns.front().Text.remove(0, at.offset);
    return rest.ToStyledText();
}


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

void OpenControls::follow(const FormattedText& ft, Cursor from, Cursor to) {
    for (size_t r = from.run; r <= to.run && r < ft.StyleRuns.size(); ++r) {
        const QStringView text(ft.StyleRuns[r].Text);
        const qsizetype start = r == from.run ? from.offset : 0, end = r == to.run ? to.offset : text.size();
        if (end > start) follow(text.sliced(start, end - start));
    }
}

}  // namespace StyledTextDrawing
