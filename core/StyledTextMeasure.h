#pragma once
// The measuring of the styled-text layout: how each character is estimated by its script and kind,
// the grapheme boundaries of a text read a window at a time, and the widths of words, graphemes and
// pairs found once and kept, so that a line costs about as much as its characters.
#include "core/FormattedText.h"

#include <QHash>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace StyledTextDrawing {

// What a character adds to a text ending in another: its width and its kerning with the other,
// negative for a character whose shape may depend on more than the character before it, which is
// not estimated. `pairwise` when a text of such steps is exactly as wide as their sum; `doubtful`
// when the two are letters or digits of the font that its tables shape with more than each other.
// A text that holds a doubtful step may lie any distance from the sum of its steps: a font's tables
// may shape a pair one way alone and another between other letters (a glyph class table of
// fuzz_font's seed single-ligature-drift).
// (Outside WordWidths, whose tables default-construct it before that class is complete.)
struct PairStep {
    double width = -1;
    bool pairwise = false;
    bool doubtful = false;
};

// What a grapheme or a word adds to a text, as a step does; the sum of such estimates lies within
// the sum of their spreads of the width, up to the kerning no step tells.
struct Estimate {
    double width = -1;
    bool pairwise = false;
    float spread = 0;  // a few pixels at most; small, so that an estimate is as small as a pair step
    bool doubtful = false;  // of a grapheme, its step is; never of a word, measured whole where it would be
};

// How a character is estimated within a text, by its script and kind. Each estimate is checked
// by measuring the text whole wherever it lies near the edge of the line.
enum class Estimated {
    Paired,    // by its pair with the character before: a letter of a small alphabet, a digit, a sign
    Alone,     // by its own width: an ideograph, a syllable, a letter of a script shaped without joins
    Mark,      // a combining mark, by what it adds to the letter it stands on
    Tab,       // up to the next tab stop
    Unknown,   // shaped with its neighbours (joining scripts, conjuncts): not estimated
};

// Whether a script is of a small alphabet, whose letters may kern in pairs.
inline bool pairedScript(QChar::Script script) {
    switch (script) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Armenian:
    case QChar::Script_Georgian:
    case QChar::Script_Hebrew:
        return true;
    default:
        return false;
    }
}

// Whether a script's letters keep their shapes whatever stands around their grapheme.
inline bool shapedWithoutJoins(QChar::Script script) {
    switch (script) {
    case QChar::Script_Inherited:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Hangul:
    case QChar::Script_Yi:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Ethiopic:
    case QChar::Script_Unknown:  // unassigned, private use, noncharacters
        return true;
    default:
        return pairedScript(script);
    }
}

inline Estimated estimated(QChar c) {
    if (c.unicode() < 0x80) {  // ASCII, most often met
        if (c == u'\t') return Estimated::Tab;
        return c.unicode() < 0x20 || c.unicode() == 0x7F ? Estimated::Alone : Estimated::Paired;
    }
    if (c.isSurrogate()) return Estimated::Unknown;
    const QChar::Script script = c.script();
    if (c.isMark()) return script == QChar::Script_Inherited ? Estimated::Mark : Estimated::Unknown;
    if (!shapedWithoutJoins(script)) return Estimated::Unknown;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Letter_Modifier:
        return Estimated::Alone;
    default:
        return pairedScript(script) ? Estimated::Paired : Estimated::Alone;
    }
}

// A character that may join the one before it into one grapheme, or starts a cluster of several
// code units: where a text holds none, each of its characters is a grapheme of its own.
inline bool joinsGraphemes(QChar c) {
    if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format) return true;
    const char16_t u = c.unicode();
    return (u >= 0x1100 && u < 0x1200) || (u >= 0xA960 && u < 0xA980) || (u >= 0xD7B0 && u < 0xD800) ||
           c.script() == QChar::Script_Thai || c.script() == QChar::Script_Lao;
}

// The code point at i, of one or two code units.
inline char32_t codePointAt(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
               ? QChar::surrogateToUcs4(text[i], text[i + 1])
               : text[i].unicode();
}

// A regional indicator: two in a row are one flag to the shaper, which Qt's grapheme boundaries do not
// always keep together.
inline bool regionalIndicator(char32_t u) { return u >= 0x1F1E6 && u <= 0x1F1FF; }


// Whether the common characters at a text's start before `at`, where the first letter of a script
// of its own stands, take a script other than Latin, and so may lie any distance from their estimate.
inline bool leadTakesScript(qsizetype at, QChar::Script script) { return at > 0 && script != QChar::Script_Latin; }

// Where the first letter of a script of its own (neither common nor inherited) stands in text, and
// its script; -1 and Script_Common where none does. Qt shapes the common characters before it (blanks,
// digits, signs, symbols) in that script, in its fonts: measured alone, they may measure otherwise.
std::pair<qsizetype, QChar::Script> firstScript(QStringView text);

// A character of Latin text estimated by its pair with the one before, which joins no grapheme.
inline bool plainLatin(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x20 && u < 0x2B0 && (u < 0x7F || u > 0x9F) && u != 0xAD;
}


// Whether the graphemes either side of `at`, a boundary, are shaped together: a letter that joins
// the next one (in Arabic, Syriac, N'Ko, Mongolian), a virama (in the scripts of India and
// South-East Asia) or a joiner before them, or two regional indicators.
bool joinedAt(QStringView text, qsizetype at);

// The grapheme boundaries of a text from a boundary on, found a window at a time, so that reading
// a line's graphemes costs about as much as the line, however long the text goes on after it.
class Graphemes {
public:
    explicit Graphemes(QStringView text) : text(text) {}

    // The end of the grapheme that starts at the boundary `at`.
    qsizetype next(qsizetype at) {
        while (!(at >= from && at < sure)) read(at);
        if (simple) return at + 1;
        return *std::upper_bound(ends.begin(), ends.end(), at);
    }

private:
    // Finds the boundaries of a window from `at`; those before the last grapheme that reaches the
    // window's end are sure, as the graphemes around them lie inside it. The window may end inside
    // a grapheme, even inside a character of two code units, so the boundary before its last
    // grapheme is not sure either.
    void read(qsizetype at) {
        const qsizetype length = std::min(text.size() - at, window);
        const QStringView part = text.sliced(at, length);
        const bool last = at + length == text.size();
        from = at;
        sure = last ? text.size() : at + length - 1;
        simple = std::none_of(part.begin(), part.end(), joinsGraphemes) && (last || !joinsGraphemes(text[at + length]));
        window *= 2;  // a window found too short for a grapheme grows
        if (simple) return;
        ends.clear();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part.data(), part.size());
        for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) ends.push_back(at + end);
        if (!last) {
            ends.pop_back();  // the window's end, maybe inside a grapheme
            if (!ends.empty()) ends.pop_back();
        }
        sure = ends.empty() ? at : ends.back();
    }

    QStringView text;
    qsizetype window = 64;
    qsizetype from = 0, sure = 0;  // the boundaries from `from` up to `sure` are known
    bool simple = false;           // every code unit there is a grapheme
    std::vector<qsizetype> ends;
};

// The widths of the words of a text, each word measured once in a layout call, in the style of the
// section that first asks. A run of words is as wide as its words are together, but for the
// kerning of a blank with the word after it, which is measured once for each first character; near
// the edge of a line the text is measured whole. A word longer than a line is estimated a grapheme
// at a time, in the same way.
class WordWidths {
    // Widths by text. Qt's own string hash costs hundreds of nanoseconds a call on some processors,
    // more than the rest of the layout's work on a word: the standard library's is used instead.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
    };
    using Widths = std::unordered_map<std::u16string, double, TextHash, std::equal_to<>>;
    using Estimates = std::unordered_map<std::u16string, Estimate, TextHash, std::equal_to<>>;

public:
    using Step = PairStep;
    // The last pairs found, by their key; a key of two U+FFFF (not a character) holds none.
    using RecentSteps = std::array<std::pair<quint32, Step>, 1024>;
    // The measures of one style and the widths of characters found in it, shared by the layouts
    // of every text in the style: the texts of a chain measure each character once.
    struct Characters {
        std::shared_ptr<const TextMeasure> measure;  // kept alive, so that no other style takes its place
        QFontMetricsF metrics;  // of the same font, for the widths of single characters
        Estimates graphemes;  // of graphemes of several code units, each alone
        QHash<quint32, double> kerns;  // of a blank with the first character of a word, by the character
        QHash<quint32, Step> steps;  // of a character after another, by the pair
        QHash<char16_t, double> marks;  // what a combining mark adds to a letter
        Estimates carried;  // of common characters after a letter of a script, by the letter and the text
        Widths joined;  // of runs of graphemes joined to each other, and of their beginnings
        std::array<char32_t, QChar::ScriptCount> carriers{};  // the letter of each script they are measured after
        RecentSteps recentSteps;
        double tabStop = -1;  // the distance between tab stops
    };
    // A style in one layout call: its characters, and the widths of the texts found in it.
    struct Style {
        std::shared_ptr<Characters> characters;
        Estimates words;
        Widths wholes;  // of beginnings of lines
        const std::shared_ptr<const TextMeasure>& measure() const { return characters->measure; }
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
            if (s.measure().get() == &measure) return s;
        styles.push_back({charactersOf(section), {}, {}});
        return styles.back();
    }

    // The step of a character after `before`, measured once for each pair; after a null `before`,
    // the character's own width. Only a character estimated by pairs or alone is estimated.
    static Step step(Characters& style, QChar before, QChar c) {
        const quint32 key = (quint32(before.unicode()) << 16) | c.unicode();
        // The pairs of a text are few: most are found in a small table by the pair, without hashing.
        auto& recent = style.recentSteps[(key ^ (key >> 10)) % style.recentSteps.size()];
        if (recent.first == key) return recent.second;
        return foundStep(style, key, before, c);
    }

    // A step not among the recent ones, found in the table or measured.
    [[gnu::noinline]] static Step foundStep(Characters& style, quint32 key, QChar before, QChar c) {
        auto& recent = style.recentSteps[(key ^ (key >> 10)) % style.recentSteps.size()];
        const auto found = style.steps.constFind(key);
        if (found != style.steps.constEnd()) {
            recent = {key, *found};
            return *found;
        }
        if (style.steps.size() >= (1 << 16)) style.steps.clear();
        Step step;
        const Estimated kind = estimated(c);
        // A text of boxes is as wide as their sum.
        const bool control = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        const bool box = boxes(style, QStringView(&c, 1));
        if (kind == Estimated::Alone && !control) {
            step.width = style.metrics.horizontalAdvance(c);
            step.pairwise = box;
        } else if (kind == Estimated::Paired || kind == Estimated::Alone) {
            const QChar pair[] = {before, c};
            step.width = before.isNull() ? style.measure->width(QStringView(&c, 1))
                                         : style.measure->width(QStringView(pair, 2)) - style.measure->width(QStringView(&before, 1));
            step.pairwise = box || style.measure->pairwise(before, c);
            step.doubtful = !step.pairwise && !before.isNull() && before.isLetterOrNumber() && c.isLetterOrNumber() &&
                            style.metrics.inFont(before) && style.metrics.inFont(c);
        }
        style.steps.insert(key, step);
        recent = {key, step};
        return step;
    }

    // The longest text whose width is kept for every text in the style: a grapheme of thousands
    // of marks is measured where it stands.
    static constexpr size_t longestKept = 128;

    // Where an estimate stands in a text: the last letter estimated by pairs (null after any other
    // character), and whether combining marks stand after it; and after a letter of a script other
    // than Latin, a letter of that script: Qt shapes the common characters that follow it (blanks,
    // digits, signs, emoji) in that script's fonts, so they are measured after that letter.
    struct Context {
        QChar before;
        bool acrossMarks = false;
        char32_t carrier = 0;
    };

    // The context after `text`, as its last letter of a script of its own leaves it.
    static void follow(Characters& style, Context& context, QStringView text) {
        for (qsizetype i = text.size(); i > 0;) {
            char32_t u = text[--i].unicode();
            if (u < 0x80) {  // ASCII: a Latin letter, or a common character
                if (!QChar::isLetter(u)) continue;
                context.carrier = 0;
                return;
            }
            if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
                u = QChar::surrogateToUcs4(text[i - 1], text[i]), --i;
            const QChar::Script script = QChar::script(u);
            if (script == QChar::Script_Common || script == QChar::Script_Inherited) continue;
            if (script != QChar::Script_Latin && !style.carriers[script]) style.carriers[script] = u;
            context.carrier = script == QChar::Script_Latin ? 0 : style.carriers[script];
            return;
        }
    }

    // Whether a text starts with a character that takes the script of the letter before it.
    static bool startsCommon(QStringView text) {
        const QChar::Script script = QChar::script(codePointAt(text, 0));
        return script == QChar::Script_Common || script == QChar::Script_Inherited;
    }

    // What common characters add after a letter of the script they take, measured once for each.
    static Estimate carried(Characters& style, char32_t carrier, QStringView text) {
        char16_t letter[2];
        const size_t letterLength = QChar::requiresSurrogates(carrier) ? 2 : 1;
        if (letterLength == 2) {
            letter[0] = QChar::highSurrogate(carrier);
            letter[1] = QChar::lowSurrogate(carrier);
        } else {
            letter[0] = char16_t(carrier);
        }
        static std::u16string key;  // the letter and the text, made anew in place for each call
        key.assign(letter, letterLength);
        key.append(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
        if (const auto found = style.carried.find(key); found != style.carried.end()) return found->second;
        if (style.carried.size() >= (1 << 14)) style.carried.clear();
        const QStringView whole(key.data(), static_cast<qsizetype>(key.size()));
        const Estimate s{style.measure->width(whole) - style.measure->width(whole.first(letterLength)), boxes(style, whole)};
        if (key.size() <= longestKept) style.carried.emplace(key, s);
        return s;
    }

    // The width of a run of joined graphemes, or of its beginning, measured whole once for each.
    static double joinedWidth(Characters& style, QStringView text) {
        const std::u16string_view key(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
        if (const auto found = style.joined.find(key); found != style.joined.end()) return found->second;
        if (style.joined.size() >= (1 << 14)) style.joined.clear();
        const double width = style.measure->width(text);
        if (key.size() <= longestKept) style.joined.emplace(key, width);
        return width;
    }

    // Whether no font has any character of the text, each drawn as a box of its own, which
    // neither kerns nor joins.
    static bool boxes(Characters& style, QStringView text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char32_t u = codePointAt(text, i);
            if (u > 0xFFFF) ++i;
            const QChar::Category category = QChar::category(u);
            if (category == QChar::Other_Control || category == QChar::Other_Format || style.metrics.inFontUcs4(u))
                return false;
        }
        return true;
    }

    // What a letter (a character estimated by pairs or alone) adds after the context's last letter,
    // which it becomes. Across marks a font may kern two letters or not: the step's spread holds
    // that kerning.
    static Estimate letterStep(Characters& style, Context& context, QChar c) {
        const bool paired = estimated(c) == Estimated::Paired;
        const Step pair = step(style, paired ? context.before : QChar(), c);
        Estimate s{pair.width, pair.pairwise, 0, pair.doubtful};
        if (paired && context.acrossMarks && !context.before.isNull() && s.width >= 0) {
            s.spread = static_cast<float>(std::abs(s.width - step(style, QChar(), c).width));
            s.pairwise = false;
        }
        context.before = paired ? c : QChar();
        context.acrossMarks = false;
        return s;
    }

    // What a grapheme adds to a text in the context, which it moves on. Negative for a grapheme
    // not estimated, and for a tab, whose step depends on where it stands.
    static Estimate graphemeStep(Characters& style, Context& context, QStringView grapheme) {
        if (context.carrier && startsCommon(grapheme)) {
            context.before = QChar();
            context.acrossMarks = false;
            return carried(style, context.carrier, grapheme);
        }
        follow(style, context, grapheme);
        const QChar c = grapheme[0];
        const Estimated kind = estimated(c);
        if (grapheme.size() == 1 || (kind == Estimated::Paired && onlyMarks(grapheme.sliced(1)))) {
            if (kind != Estimated::Paired && kind != Estimated::Alone) return Estimate();
            Estimate s = letterStep(style, context, c);
            for (const QChar mark : grapheme.sliced(1)) {
                s.width += markWidth(style, mark);
                s.pairwise = false;
                context.acrossMarks = true;
            }
            return s;
        }
        // A cluster of several code units is measured alone, where all its characters are of
        // scripts that shape no join across graphemes.
        context.before = QChar();
        context.acrossMarks = false;
        const std::u16string_view key(grapheme.utf16(), static_cast<size_t>(grapheme.size()));
        if (const auto found = style.graphemes.find(key); found != style.graphemes.end()) return found->second;
        if (style.graphemes.size() >= (1 << 14)) style.graphemes.clear();
        Estimate s;
        for (qsizetype i = 0; i < grapheme.size(); ++i) {
            const char32_t u = codePointAt(grapheme, i);
            if (u > 0xFFFF) ++i;
            if (u == u'\t' || !shapedWithoutJoins(QChar::script(u)) || regionalIndicator(u)) break;
            if (i + 1 == grapheme.size()) s = Estimate{style.measure->width(grapheme), boxes(style, grapheme)};
        }
        if (key.size() <= longestKept) style.graphemes.emplace(key, s);
        return s;
    }

    // The width of `word`, a word with its trailing blank or the last word of a text, and its
    // spread; `afterBlank` when a blank stands before it on the line. A blank kerns only with a
    // letter of a small alphabet: in a script shaped by context a blank is measured with the
    // word before it, and one after its word is as wide as that one.
    static Estimate of(Style& layoutStyle, QStringView word, bool afterBlank, char32_t carrier) {
        Characters& style = *layoutStyle.characters;
        if (carrier && !word.isEmpty() && startsCommon(word)) return carried(style, carrier, word);
        Estimate width = wordWidth(layoutStyle, word);
        if (afterBlank && !word.isEmpty() && estimated(word[0]) == Estimated::Paired) {
            const QStringView first = word.first(word.size() > 1 && word[0].isHighSurrogate() ? 2 : 1);
            const quint32 key = (quint32(first[0].unicode()) << 16) | (first.size() > 1 ? first[1].unicode() : 0);
            auto kern = style.kerns.constFind(key);
            if (kern == style.kerns.constEnd()) {
                const QString pair = QChar(u' ') + first.toString();
                kern = style.kerns.insert(key, style.measure->width(pair) - style.measure->width(u" ") -
                                                   style.measure->width(first));
            }
            width.width += *kern;
        }
        return width;
    }

    // The width of `text` measured whole, as a line's beginning near its edge is: a text of lines
    // alike measures each once.
    double whole(DrawnSection& section, QStringView text) {
        Style& style = styleOf(section);
        return measured(style.wholes, style.measure(), text);
    }

    // The distance between the tab stops of the style.
    static double tabStop(Characters& style) {
        if (style.tabStop < 0) style.tabStop = style.measure->width(u"\t");
        return style.tabStop;
    }

private:
    static bool onlyMarks(QStringView text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return estimated(c) == Estimated::Mark; });
    }

    // What a combining mark adds to a letter it stands on: nothing in most fonts, the width of a
    // box where no font has it.
    static double markWidth(Characters& style, QChar mark) {
        auto found = style.marks.constFind(mark.unicode());
        if (found == style.marks.constEnd()) {
            const QChar marked[] = {u'a', mark};
            found = style.marks.insert(mark.unicode(), style.measure->width(QStringView(marked, 2)) -
                                                           style.measure->width(u"a"));
        }
        return *found;
    }

    // A word's width from the widths of its characters where each is estimated so, else measured
    // whole; found once for each word.
    static Estimate wordWidth(Style& layoutStyle, QStringView word) {
        Estimates& words = layoutStyle.words;
        Characters& style = *layoutStyle.characters;
        const std::u16string_view key(word.utf16(), static_cast<size_t>(word.size()));
        if (const auto found = words.find(key); found != words.end()) return found->second;
        if (words.size() >= (1 << 16)) words.clear();
        Estimate width{0, false, 0};
        Context context;
        for (const QChar c : word) {
            const Estimated kind = estimated(c);
            if (kind == Estimated::Mark) {
                width.width += markWidth(style, c);
                context.acrossMarks = true;
                continue;
            }
            // Common characters after a letter of another script than Latin take its fonts: such a
            // word is measured whole.
            follow(style, context, QStringView(&c, 1));
            const Estimate s = (kind == Estimated::Paired || kind == Estimated::Alone) && context.carrier == 0
                                   ? letterStep(style, context, c)
                                   : Estimate();
            // A word holding a doubtful step is measured whole, once, so that a line of such words
            // needs no measure of its own.
            if (s.width < 0 || s.doubtful) {
                width = Estimate{style.measure->width(word), false, 0};
                break;
            }
            width.width += s.width;
            width.spread += s.spread;
        }
        words.emplace(key, width);
        return width;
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

    // The characters of the section's style, kept for the last styles used.
    static std::shared_ptr<Characters> charactersOf(DrawnSection& section) {
        static std::deque<std::shared_ptr<Characters>> kept;
        for (const auto& c : kept)
            if (c->measure == section.Measure) return c;
        auto characters = std::make_shared<Characters>(Characters{
            section.Measure,
            QFontMetricsF(textFont(section.TextFont, section.TextSize, section.Bold, section.Italic, section.Underline)),
            {}, {}, {}, {}, {}, {}, {}, emptySteps()});
        kept.push_front(characters);
        if (kept.size() > 16) kept.pop_back();
        return characters;
    }

    std::deque<Style> styles;
    const FormattedTextRun* measuredRun = nullptr;
    std::shared_ptr<const TextMeasure> runMeasure;
};

// How far an estimate may lie from the width measured whole.
constexpr double estimateMargin = 1;

// Whether text, estimated `estimate` wide within `spread`, fits into the rest of the line: by the
// estimate where it lies clearly on one side of the edge, else by measuring the text whole.
inline bool fitsByEstimate(DrawnSection& section, QStringView text, double estimate, double spread, int runningWidth,
                    int width, WordWidths& words) {
    const double room = width - runningWidth;
    if (estimate + spread < room - estimateMargin) return true;
    if (estimate - spread >= room + estimateMargin) return false;
    return runningWidth + Int(words.whole(section, text)) < width;
}

}  // namespace StyledTextDrawing
