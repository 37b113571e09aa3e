#include "core/StyledTextDrawing.h"

#include "platform/UserCancel.h"

#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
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
bool pairedScript(QChar::Script script) {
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
bool shapedWithoutJoins(QChar::Script script) {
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

Estimated estimated(QChar c) {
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
bool joinsGraphemes(QChar c) {
    if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format) return true;
    const char16_t u = c.unicode();
    return (u >= 0x1100 && u < 0x1200) || (u >= 0xA960 && u < 0xA980) || (u >= 0xD7B0 && u < 0xD800) ||
           c.script() == QChar::Script_Thai || c.script() == QChar::Script_Lao;
}

// The code point at i, of one or two code units.
char32_t codePointAt(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
               ? QChar::surrogateToUcs4(text[i], text[i + 1])
               : text[i].unicode();
}

// A regional indicator: two in a row are one flag to the shaper, which Qt's grapheme boundaries do not
// always keep together.
bool regionalIndicator(char32_t u) { return u >= 0x1F1E6 && u <= 0x1F1FF; }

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

// Whether the common characters at a text's start before `at`, where the first letter of a script
// of its own stands, take a script other than Latin, and so may lie any distance from their estimate.
bool leadTakesScript(qsizetype at, QChar::Script script) { return at > 0 && script != QChar::Script_Latin; }

// A character of Latin text estimated by its pair with the one before, which joins no grapheme.
bool plainLatin(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x20 && u < 0x2B0 && (u < 0x7F || u > 0x9F) && u != 0xAD;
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

// The rest of the run from the cursor on, up to and with its first line end.
QStringView pieceAt(const FormattedText& ft, Cursor& at) {
    const QString& text = ft.StyleRuns[at.run].Text;
    if (at.pieceEnd <= at.offset) {
        const QString lineEnd = EndOfLine();
        const qsizetype end = text.indexOf(lineEnd, at.offset);
        at.pieceEnd = end < 0 ? text.size() : end + lineEnd.size();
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

// The explicit bidirectional controls left open where a line starts: the embeddings, overrides and
// isolates that the lines of its paragraph before it opened and did not close. Each line of a
// paragraph is ordered within them, as the whole paragraph is in Qt's own layout.
class OpenControls {
public:
    // Follows the text: its controls open and close, its line ends close all.
    void follow(QStringView text) {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'\n') {
                open.clear();
            } else if (u < 0x202A || u > 0x2069 || (u > 0x202E && u < 0x2066)) {
                continue;
            } else if (u == PDF) {
                // closes the last embedding or override, not across an isolate
                if (!open.isEmpty() && !isolate(open.back())) open.chop(1);
            } else if (u == PDI) {
                // closes the last isolate and what was opened inside it
                const qsizetype last = lastIsolate();
                if (last >= 0) open.truncate(last);
            } else if (open.size() < MostOpen) {
                open += c;
            }
        }
    }
    void follow(const DrawnLine& line) {
        for (const DrawnSection& section : line.Sections) follow(section.SectionText);
    }
    const QString& text() const { return open; }

private:
    static constexpr char16_t PDF = 0x202C, PDI = 0x2069;
    static constexpr qsizetype MostOpen = 125;  // the deepest nesting the bidirectional algorithm keeps
    static bool isolate(QChar c) { return c.unicode() >= 0x2066; }
    qsizetype lastIsolate() const {
        for (qsizetype i = open.size(); i > 0; --i)
            if (isolate(open[i - 1])) return i - 1;
        return -1;
    }
    QString open;
};

// The controls open at the cursor: its paragraph is read from its start (after the last line end
// before the cursor) up to the cursor.
OpenControls openControlsAt(const FormattedText& ft, Cursor at) {
    const QString lineEnd = EndOfLine();
    size_t run = std::min(at.run, ft.StyleRuns.size());
    qsizetype from = 0;
    for (size_t r = run + 1; r-- > 0;) {
        if (r == ft.StyleRuns.size()) continue;
        const QString& text = ft.StyleRuns[r].Text;
        const qsizetype end = r == at.run ? at.offset : text.size();
        const qsizetype found = end > 0 ? text.lastIndexOf(lineEnd, end - 1) : -1;
        run = r;
        if (found >= 0) {
            from = found + lineEnd.size();
            break;
        }
    }
    OpenControls open;
    for (size_t r = run; r <= at.run && r < ft.StyleRuns.size(); ++r) {
        const QStringView text(ft.StyleRuns[r].Text);
        const qsizetype start = r == run ? from : 0, end = r == at.run ? at.offset : text.size();
        if (end > start) open.follow(text.sliced(start, end - start));
    }
    return open;
}

// Whether the line holds a character of right-to-left text or a bidirectional control.
bool holdsBidi(const DrawnLine& line) {
    for (const DrawnSection& section : line.Sections)
        for (const QChar c : section.SectionText) {
            if (c.unicode() < 0x590) continue;
            switch (c.direction()) {
            case QChar::DirR: case QChar::DirAL: case QChar::DirRLE: case QChar::DirRLO: case QChar::DirLRE:
            case QChar::DirLRO: case QChar::DirPDF: case QChar::DirRLI: case QChar::DirLRI: case QChar::DirFSI:
            case QChar::DirPDI:
                return true;
            default:
                break;
            }
        }
    return false;
}

// Draws the line's sections from `left` on as one text, ordered whole as a line of Qt's own layout
// is, within the controls open before it: a section drawn alone would be ordered alone, its
// right-to-left words on the wrong side of the other sections', outside the embedding the lines
// before it opened, and its blanks at the end of the line ordered with the words before them.
void drawOrdered(const DrawnLine& line, Graphics& g, int left, int baseline, const QString& open) {
    QPainter& painter = g.painter();
    if (!painter.isActive() || line.Sections.empty()) return;
    QString text = open;
    QList<QTextLayout::FormatRange> formats;
    for (const DrawnSection& section : line.Sections) {
        QString shown = section.SectionText;
        shown.remove(QChar('\r'));
        shown.remove(QChar('\n'));
        QTextCharFormat format;
        format.setFont(textFont(section.TextFont, section.TextSize, section.Bold, section.Italic, section.Underline));
        format.setForeground(section.TextColor);
        formats.append({static_cast<int>(text.size()), static_cast<int>(shown.size()), format});
        text += shown;
    }
    formats.front().length += formats.front().start;  // the open controls take the first section's style
    formats.front().start = 0;
    const DrawnSection& first = line.Sections.front();
    QTextLayout layout(text, textFont(first.TextFont, first.TextSize, first.Bold, first.Italic, first.Underline));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);  // as the sections alone are drawn
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    layout.endLayout();
    if (!textLine.isValid()) return;
    layout.draw(&painter, QPointF(left, baseline - textLine.ascent()));
}

// Draws the line within the controls open before it, which it then follows.
void drawLine(DrawnLine& line, Graphics& g, int x, int y, int width, OpenControls& open) {
    DrawLine(line, g, x, y, width, open.text());
    open.follow(line);
}

}  // namespace

// Where a layout laid out in parts stands: the next step starts at the cursor. The queue is fed from
// the text as the layout comes to its end, so a layout in parts copies only what it has laid out.
struct LaidOutText::Pending {
    Pending(std::function<StyledText()> make, qsizetype length, const StyleRun& style)
        : make(std::move(make)), length(length), style(style) {}
    Cursor at;
    WordWidths words;
    size_t steps = 0;
    std::function<StyledText()> make;  // the text, until it is made
    qsizetype length;                  // its characters, as told before it is made
    FormattedTextRun style;            // of its first run, as told before it is made
    std::optional<QueueFeed> feed;     // once it is made
    std::vector<qsizetype> partStarts;  // the characters of the text before each run of the queue
    qsizetype total() const { return feed ? feed->total() : length; }
    qsizetype charactersLaidOut() const {
        if (!feed) return 0;
        return at.run < partStarts.size() ? partStarts[at.run] + at.offset : feed->fed();
    }
};

namespace {

// The height of a text of `total` characters of which nothing is laid out yet, from its length and
// its first style's average character width.
int heightBeforeLayout(const FormattedTextRun* style, qsizetype total, int width) {
    if (!style || total == 0) return 0;
    const auto measure = TextMeasure::of(style->TextFont, style->TextSize, style->Bold, style->Italic, style->Underline);
    const double perLine = std::max(1.0, width / std::max(1.0, measure->averageWidth()));
    const double height = std::ceil(static_cast<double>(total) / perLine) * measure->height();
    return static_cast<int>(std::clamp(height, 0.0, INT_MAX / 2.0));
}

}  // namespace

LaidOutText::LaidOutText(const StyledText& st, int width) : LaidOutText(st, width, SIZE_MAX) {}

LaidOutText::LaidOutText(const StyledText& st, int width, size_t steps)
    : LaidOutText([st] { return st; }, 0, StyleRun{}, width, 0) {
    makeText();
    layOut(steps);
}

LaidOutText::LaidOutText(std::function<StyledText()> make, qsizetype length, const StyleRun& style, int width,
                         size_t steps)
    : layoutWidth(width), pending(std::make_unique<Pending>(std::move(make), length, style)) {
    guessedHeight = heightBeforeLayout(&pending->style, length, width);
    layOut(steps);
}

void LaidOutText::makeText() const {
    if (!pending || pending->feed) return;
    made = std::make_shared<const StyledText>(pending->make());
    pending->make = nullptr;
    pending->feed.emplace(*made);
    guessedHeight = heightBeforeLayout(pending->feed->firstStyle(), pending->feed->total(), layoutWidth);
}

std::shared_ptr<const StyledText> LaidOutText::text() const {
    makeText();
    return made;
}

LaidOutText::~LaidOutText() = default;

size_t LaidOutText::layOut(size_t steps) const {
    if (!pending || steps == 0) return 0;
    makeText();
    Pending& p = *pending;
    QueueFeed& feed = *p.feed;
    Step step;
    size_t taken = 0;
    for (; taken < steps; ++taken, ++p.steps) {
        if (p.at.run >= queue.StyleRuns.size()) {
            if (feed.atEnd()) break;
            feed.feed(queue, FedCharacters, &p.partStarts);
        }
        // A long piece starts at a mark of its own, so that a band drawn after its start finds its
        // end in the mark, and no band searches it again from its start.
        const bool newPiece = p.at.pieceEnd <= p.at.offset;
        const qsizetype pieceLength = pieceAt(queue, p.at).size();
        if (p.steps == StepsPerMark || marks.empty() || (newPiece && pieceLength > LongPiece)) {
            marks.push_back({p.at.run, p.at.offset, p.at.pieceEnd, laidHeight});
            p.steps = 0;
        }
        takeStep(queue, p.at, layoutWidth, p.words, false, step);
        laidHeight += step.height * step.count;
        lineCount += step.count;
    }
    if (p.at.run >= queue.StyleRuns.size() && feed.atEnd()) {
        pending.reset();
        marks.shrink_to_fit();
    }
    return taken;
}

int LaidOutText::Height() const {
    if (!pending) return laidHeight;
    const qsizetype done = pending->charactersLaidOut();
    if (done <= 0) return std::max(laidHeight, guessedHeight);
    // The rest is taken to lay out as the part laid out did, character for character.
    const double estimate = static_cast<double>(laidHeight) * static_cast<double>(pending->total()) / done;
    return static_cast<int>(std::clamp(estimate, static_cast<double>(laidHeight), INT_MAX / 2.0));
}

void LaidOutText::draw(Graphics& g, int x, int y, int top, int bottom, int layOutAhead) const {
    const int limit = laidHeight + std::min(layOutAhead, INT_MAX - laidHeight);
    while (pending && laidHeight < std::min(bottom, limit)) layOut(StepsPerMark);
    if (pending) bottom = std::min(bottom, laidHeight);
    // From the last mark at or above the first row, the lines are laid out again up to the last.
    if (marks.empty() || top >= laidHeight || bottom <= 0) return;
    auto mark = std::upper_bound(marks.begin(), marks.end(), top, [](int row, const Mark& m) { return row < m.top; });
    if (mark != marks.begin()) --mark;
    WordWidths words;
    SaveGraphicsSettings(g);
    Cursor at{mark->run, mark->offset, mark->pieceEnd};
    OpenControls open = openControlsAt(queue, at);
    Step step;
    for (int lineTop = mark->top; at.run < queue.StyleRuns.size() && lineTop < bottom;) {
        takeStep(queue, at, layoutWidth, words, true, step);
        // Of a run of empty lines, only those that reach into the rows are drawn.
        for (int k = std::max(0, (top - lineTop) / std::max(1, step.height)); k < step.count; ++k) {
            const int lineY = lineTop + k * step.height;
            if (lineY >= bottom) break;
            if (lineY + step.height > top) DrawLine(step.line, g, x, y + lineY, layoutWidth, open.text());
        }
        open.follow(step.line);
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

void DrawLine(DrawnLine& line, Graphics& g, int x, int y, int width) { DrawLine(line, g, x, y, width, QString()); }

void DrawLine(DrawnLine& line, Graphics& g, int x, int y, int width, const QString& open) {
    const int ascent = line.LineTextAscent();
    const int lineWidth = line.LineWidth();
    int left = x;
    // A line wider than the width (a single character, or any line at a width of 0 or less)
    // starts at x whatever its alignment.
    if (lineWidth <= width) {
        if (line.LineAlignment == 2) left = Int(x + (width - lineWidth) / 2.0);
        if (line.LineAlignment == 3) left = x + width - lineWidth;
    }
    if (!open.isEmpty() || holdsBidi(line)) {
        drawOrdered(line, g, left, y + ascent, open);
        return;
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
    OpenControls open;
    SaveGraphicsSettings(g);
    for (Cursor at; at.run < queue.StyleRuns.size();) {
        DrawnLine line = takeLine(queue, at, width, words);
        drawLine(line, g, x, y, width, open);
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
    OpenControls open;  // before the line at `at`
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
            DrawLine(line, g, x, y + used, width, s.open.text());
        } else {
            // The rows of the line from rowsDrawn on, as many as fit, and nothing above or below them.
            painter.save();
            painter.setClipRect(QRect(-(1 << 20), y + used, 1 << 21, std::min(rowsLeft, height - used)),
                                Qt::IntersectClip);
            DrawLine(line, g, x, y + used - s.rowsDrawn, width, s.open.text());
            painter.restore();
        }
        if (!fits) {
            s.rowsDrawn += height - used;
            used = height;
            break;
        }
        used += rowsLeft;
        s.open.follow(line);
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
