#include "core/FormattedText.h"

#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <set>
#include <vector>

FormattedTextRun::FormattedTextRun(const StyleRun& sr)
    : Text(sr.Text),
      Bold(sr.Bold),
      Italic(sr.Italic),
      Underline(sr.Underline),
      TextFont(sr.Font),
      TextSize(sr.Size),
      TextColor(sr.TextColor) {}

StyleRun FormattedTextRun::ToStyleRun() const {
    StyleRun sr;
    sr.Text = Text;
    sr.Bold = Bold;
    sr.Italic = Italic;
    sr.Underline = Underline;
    sr.Font = TextFont;
    sr.Size = TextSize;
    sr.TextColor = TextColor;
    return sr;
}

FormattedText::FormattedText(const StyledText& st, bool splitLines) {
    const QString lineEnd = EndOfLine();
    const QChar LF(10);
    int start = 0;          // of style run i in st
    bool afterCR = false;   // the text so far ends with a CR
    for (int i = 0; i < st.StyleRunCount(); ++i) {
        StyleRun sr = st.styleRun(i);
        const int length = static_cast<int>(sr.Text.size());
        // A CR LF split between two runs is one line end, the CR's: the LF is dropped.
        if (afterCR && sr.Text.startsWith(LF)) sr.Text.remove(0, 1);
        if (length > 0) afterCR = sr.Text.endsWith(CR);
        const int alignment = st.alignmentAt(start);
        start += length;
        sr.Text = ReplaceLineEndings(sr.Text, lineEnd);
        // Every piece but the last keeps its line end; a text ending with one leaves an empty last
        // piece in the run's style.
        QStringList fields;
        if (splitLines) {
            fields = sr.Text.split(lineEnd);
            for (qsizetype k = 0; k + 1 < fields.size(); ++k) fields[k] += lineEnd;
        } else {
            fields = {sr.Text};
            if (sr.Text.endsWith(lineEnd)) fields.append(QString());
        }
        for (const QString& field : fields) {
            FormattedTextRun run(sr);
            run.Alignment = alignment;
            run.Text = field;
            StyleRuns.push_back(run);
        }
    }
}

std::shared_ptr<StyledText> FormattedText::ToStyledText() const {
    auto st = std::make_shared<StyledText>();
    for (const FormattedTextRun& run : StyleRuns) st->AppendStyleRun(run.ToStyleRun());
    return st;
}

int FormattedText::FindParagraph(const StyledText& st, int pos) {
    for (int i = 0; i < st.ParagraphCount(); ++i) {
        const Paragraph p = st.paragraph(i);
        if (p.StartPos <= pos && pos <= p.EndPos) return i;
    }
    return 0;
}

void DrawnSection::SetTo(Graphics& g) const {
    g.TextFont = TextFont;
    g.TextSize = TextSize;
    g.Bold = Bold;
    g.Italic = Italic;
    g.Underline = Underline;
    g.ForeColor = TextColor;
}

void DrawnSection::SetFrom(const FormattedTextRun& run) {
    Bold = run.Bold;
    Italic = run.Italic;
    Underline = run.Underline;
    TextFont = run.TextFont;
    TextSize = run.TextSize;
    TextColor = run.TextColor;
}

TextMeasure::TextMeasure(const QFont& font)
    : font(font), metrics(font), lineHeight(QFontMetrics(font).lineSpacing()), lineAscent(QFontMetrics(font).ascent()),
      size(font.pixelSize()) {}

std::shared_ptr<const TextMeasure> TextMeasure::of(const QString& font, int size, bool bold, bool italic,
                                                    bool underline) {
    // A text uses few styles; the measures of the last ones used are kept.
    struct Kept {
        QString font;
        int size;
        bool bold, italic, underline;
        std::shared_ptr<const TextMeasure> measure;
    };
    static std::deque<Kept> kept;
    for (const Kept& k : kept)
        if (k.size == size && k.bold == bold && k.italic == italic && k.underline == underline && k.font == font)
            return k.measure;
    std::shared_ptr<const TextMeasure> measure(new TextMeasure(textFont(font, size, bold, italic, underline)));
    kept.push_front({font, size, bold, italic, underline, measure});
    if (kept.size() > 16) kept.pop_back();
    return measure;
}

double TextMeasure::width(QStringView text) const {
    // Line ends take no room.
    if (!text.contains(QChar('\r')) && !text.contains(QChar('\n')))
        return metrics.horizontalAdvance(QString::fromRawData(text.data(), text.size()));
    QString visible = text.toString();
    visible.remove(QChar('\r'));
    visible.remove(QChar('\n'));
    return metrics.horizontalAdvance(visible);
}

namespace {

// A character a text measured by pairs may hold: a letter of the Latin script, one character in itself.
bool pairLetter(QChar c) {
    return !c.isSurrogate() && c.isLetter() && c.category() != QChar::Letter_Modifier && c.script() == QChar::Script_Latin;
}

}  // namespace

// What of a font's OpenType tables could make a text other than the sum of its pairs: the glyphs
// that a substitution, or a positioning other than the kerning of pairs, may start at, and the pairs
// of glyphs that start a ligature. A lookup acts only where its first glyph is in its coverage, so
// a text holding none of these glyphs and pairs is shaped glyph for character, kerned by pairs.
struct TextMeasure::Shaping {
    QRawFont raw;
    bool usable = false;        // false: every character is measured whole
    std::vector<bool> unsafe;   // by glyph
    std::set<std::pair<quint16, quint16>> ligatures;

    explicit Shaping(const QFont& font);

private:
    // Big-endian reading of a table; any offset outside it leaves the font unusable.
    struct Table {
        QByteArray data;
        bool* bad;
        quint32 u16(qint64 at) const {
            if (at < 0 || at + 2 > data.size()) return *bad = true, 0;
            return quint32(quint8(data[at])) << 8 | quint8(data[at + 1]);
        }
        quint32 u32(qint64 at) const { return u16(at) << 16 | u16(at + 2); }
    };
    bool bad = false;
    qint64 work = 0;  // glyphs looked at: a font whose tables take more is not read
    bool spent() { return ++work > (qint64(1) << 24) && (bad = true); }

    // The glyphs of a coverage table, each with its index in it.
    template <typename F>
    void covered(const Table& t, qint64 at, F each) {
        const quint32 format = t.u16(at), count = t.u16(at + 2);
        for (quint32 k = 0; k < count && !spent(); ++k) {
            if (format == 1) {
                each(t.u16(at + 4 + 2 * k), k);
            } else if (format == 2) {
                const qint64 range = at + 4 + 6 * k;
                for (quint32 g = t.u16(range), index = t.u16(range + 4); g <= t.u16(range + 2) && !spent(); ++g)
                    each(g, index++);
            } else {
                bad = true;
            }
        }
    }
    void markCovered(const Table& t, qint64 at) {
        covered(t, at, [&](quint32 g, quint32) { unsafe[g] = true; });
    }
    // The class of a glyph in a class definition table.
    quint32 classOf(const Table& t, qint64 at, quint32 glyph) {
        const quint32 format = t.u16(at);
        if (format == 1) {
            const quint32 first = t.u16(at + 2), count = t.u16(at + 4);
            return glyph >= first && glyph - first < count ? t.u16(at + 6 + 2 * (glyph - first)) : 0;
        }
        if (format != 2) return bad = true, 0;
        for (quint32 k = 0, count = t.u16(at + 2); k < count && !bad; ++k) {
            const qint64 range = at + 4 + 6 * k;
            if (glyph >= t.u16(range) && glyph <= t.u16(range + 2)) return t.u16(range + 4);
        }
        return 0;
    }
    // Each glyph given a class other than 0 by a class definition table, with its class.
    template <typename F>
    void classes(const Table& t, qint64 at, F each) {
        const quint32 format = t.u16(at);
        if (format == 1) {
            for (quint32 k = 0, first = t.u16(at + 2), count = t.u16(at + 4); k < count && !spent(); ++k)
                each(first + k, t.u16(at + 6 + 2 * k));
        } else if (format == 2) {
            for (quint32 k = 0, count = t.u16(at + 2); k < count && !bad; ++k) {
                const qint64 range = at + 4 + 6 * k;
                for (quint32 g = t.u16(range); g <= t.u16(range + 2) && !spent(); ++g) each(g, t.u16(range + 4));
            }
        } else {
            bad = true;
        }
    }
    // Whether no glyph of class c (not 0) in a class definition table is that of a letter: a text
    // of letters never holds a glyph of that class.
    bool noLetter(const Table& t, qint64 at, quint32 c) {
        if (c == 0) return false;
        bool none = true;
        classes(t, at, [&](quint32 g, quint32 k) { none = none && (k != c || !letters[g]); });
        return none && !bad;
    }
    std::vector<bool> letters;  // by glyph: the glyphs of the letters a pairwise text may hold

    void readLayout(const Table& t, bool positioning);
    void readSubtable(const Table& t, qint64 at, quint32 type, bool positioning);
    void readChainedClasses(const Table& t, qint64 at);
};

TextMeasure::Shaping::Shaping(const QFont& font)
    : raw(QRawFont::fromFont(font, QFontDatabase::Latin)), unsafe(65536), letters(65536) {
    if (!raw.isValid()) return;
    // Tables of other shaping models, whose effects are not read here.
    for (const char* tag : {"morx", "mort", "kerx", "trak"})
        if (!raw.fontTable(tag).isEmpty()) return;
    const Table kern{raw.fontTable("kern"), &bad};
    if (!kern.data.isEmpty()) {
        // Only the OpenType form whose subtables all list horizontal pairs.
        if (kern.u16(0) != 0) return;
        qint64 at = 4;
        for (quint32 k = 0, count = kern.u16(2); k < count && !bad; ++k) {
            if ((kern.u16(at + 4) & 0xFF0F) != 0x0001) return;
            at += kern.u16(at + 2);
        }
    }
    QString text;
    for (char32_t u = 0; u < 0x10000; ++u)
        if (pairLetter(QChar(char16_t(u)))) text += QChar(char16_t(u));
    for (const quint32 g : raw.glyphIndexesForString(text))
        if (g < letters.size()) letters[g] = true;
    // Glyphs a lookup may pass over (ligatures, marks) are not kerned as pairs with their neighbours.
    const Table gdef{raw.fontTable("GDEF"), &bad};
    if (!gdef.data.isEmpty() && gdef.u16(4) != 0)
        classes(gdef, gdef.u16(4), [&](quint32 g, quint32 c) {
            if (c == 2 || c == 3) unsafe[g] = true;
        });
    readLayout(Table{raw.fontTable("GSUB"), &bad}, false);
    readLayout(Table{raw.fontTable("GPOS"), &bad}, true);
    usable = !bad;
}

void TextMeasure::Shaping::readLayout(const Table& t, bool positioning) {
    if (t.data.isEmpty() || bad) return;
    // A font whose lookups vary with its axes is not read.
    if (t.u16(2) >= 1 && t.u32(10) != 0) return void(bad = true);
    // The lookups of features a shaper may apply: all but those applied only when asked for.
    static const std::set<QByteArray> onRequest = {"aalt", "salt", "dlig", "hlig", "case", "ssty", "smcp", "c2sc",
                                                   "pcap", "c2pc", "unic", "titl", "swsh", "cswh", "ornm", "nalt",
                                                   "hist", "sups", "subs", "sinf", "ordn", "zero", "onum", "lnum",
                                                   "pnum", "tnum", "afrc", "ital"};
    const qint64 features = t.u16(6), lookups = t.u16(8);
    std::set<quint32> applied;
    for (quint32 k = 0, count = t.u16(features); k < count && !bad; ++k) {
        const qint64 record = features + 2 + 6 * k;
        const QByteArray tag = t.data.mid(record, 4);
        if (onRequest.count(tag) || (tag.startsWith("ss") && tag != "ssty") || tag.startsWith("cv")) continue;
        const qint64 feature = features + t.u16(record + 4);
        for (quint32 i = 0, n = t.u16(feature + 2); i < n && !bad; ++i) applied.insert(t.u16(feature + 4 + 2 * i));
    }
    for (const quint32 index : applied) {
        const qint64 lookup = lookups + t.u16(lookups + 2 + 2 * index);
        const quint32 type = t.u16(lookup), flag = t.u16(lookup + 2);
        // A lookup that passes over base glyphs could join glyphs apart from each other.
        if (flag & 0x2) return void(bad = true);
        for (quint32 k = 0, count = t.u16(lookup + 4); k < count && !bad; ++k)
            readSubtable(t, lookup + t.u16(lookup + 6 + 2 * k), type, positioning);
    }
}

void TextMeasure::Shaping::readSubtable(const Table& t, qint64 at, quint32 type, bool positioning) {
    const quint32 extension = positioning ? 9 : 7;
    if (type == extension) {  // holds a subtable of another type, and of that type only
        if (t.u16(at + 2) == extension) return void(bad = true);
        readSubtable(t, at + t.u32(at + 4), t.u16(at + 2), positioning);
        return;
    }
    const quint32 format = t.u16(at);
    const bool context = positioning ? type == 7 : type == 5;
    const bool chained = positioning ? type == 8 : type == 6;
    if (!positioning && type == 4) {
        // Ligatures, each by its first glyph and the second one.
        const quint32 sets = t.u16(at + 4);
        covered(t, at + t.u16(at + 2), [&](quint32 first, quint32 index) {
            if (index >= sets) return void(bad = true);
            const qint64 set = at + t.u16(at + 6 + 2 * index);
            for (quint32 i = 0, count = t.u16(set); i < count && !bad; ++i) {
                const qint64 ligature = set + t.u16(set + 2 + 2 * i);
                if (t.u16(ligature + 2) < 2)
                    unsafe[first] = true;
                else
                    ligatures.insert({quint16(first), quint16(t.u16(ligature + 4))});
            }
        });
    } else if (positioning && type == 2) {
        // Kerning of pairs, unless it moves the second glyph too, and so passes over it.
        if (t.u16(at + 6) != 0) markCovered(t, at + t.u16(at + 2));
    } else if (chained && format == 2) {
        readChainedClasses(t, at);
    } else if ((context || chained) && format == 3) {
        // The coverage of the first glyph of the input.
        markCovered(t, at + t.u16(context ? at + 6 : at + 6 + 2 * t.u16(at + 2)));
    } else {
        markCovered(t, at + t.u16(at + 2));
    }
}

// Chained contexts by classes: a glyph of the coverage is safe when none of the rules of its class
// can match in a text of letters.
void TextMeasure::Shaping::readChainedClasses(const Table& t, qint64 at) {
    // Backtrack, input and lookahead; a class definition that is not there gives every glyph class 0.
    qint64 classDefs[3];
    for (int part = 0; part < 3; ++part) classDefs[part] = t.u16(at + 4 + 2 * part) ? at + t.u16(at + 4 + 2 * part) : -1;
    const quint32 sets = t.u16(at + 10);
    covered(t, at + t.u16(at + 2), [&](quint32 glyph, quint32) {
        const quint32 c = classDefs[1] < 0 ? 0 : classOf(t, classDefs[1], glyph);
        if (c >= sets || t.u16(at + 12 + 2 * c) == 0) return;
        const qint64 set = at + t.u16(at + 12 + 2 * c);
        for (quint32 i = 0, count = t.u16(set); i < count && !spent() && !unsafe[glyph]; ++i) {
            qint64 rule = set + t.u16(set + 2 + 2 * i);
            bool possible = true;
            // The backtrack, the input after its first glyph, the lookahead: each a count and classes.
            for (int part = 0; part < 3; ++part) {
                const quint32 count = t.u16(rule), n = part == 1 && count > 0 ? count - 1 : count;
                for (quint32 k = 0; k < n && !bad; ++k)
                    possible = possible && (classDefs[part] < 0 || !noLetter(t, classDefs[part], t.u16(rule + 2 + 2 * k)));
                rule += 2 + 2 * qint64(n);
            }
            if (possible) unsafe[glyph] = true;
        }
    });
}

bool TextMeasure::pairwise(QChar before, QChar c) const {
    if (!shaping) shaping = std::make_shared<const Shaping>(font);
    const Shaping& s = *shaping;
    if (!s.usable || !pairLetter(c) || !s.raw.supportsCharacter(c)) return false;
    const QList<quint32> glyphs = s.raw.glyphIndexesForString(before.isNull() ? QString(c) : QString(before) + c);
    if (glyphs.size() != (before.isNull() ? 1 : 2) || glyphs.back() >= s.unsafe.size() || s.unsafe[glyphs.back()])
        return false;
    return before.isNull() || !s.ligatures.count({quint16(glyphs[0]), quint16(glyphs[1])});
}

const TextMeasure& DrawnSection::measure() {
    if (!Measure) Measure = TextMeasure::of(TextFont, TextSize, Bold, Italic, Underline);
    return *Measure;
}

int DrawnSection::SectionWidth() { return Int(measure().width(SectionText)); }

int DrawnSection::SectionTextHeight() { return measure().height(); }

int DrawnSection::SectionTextAscent() { return measure().ascent(); }

int DrawnLine::LineTextAscent() {
    int ascent = 0;
    for (DrawnSection& section : Sections) ascent = std::max(ascent, section.SectionTextAscent());
    return ascent;
}

int DrawnLine::LineTextHeight() {
    int height = 0;
    for (DrawnSection& section : Sections) height = std::max(height, section.SectionTextHeight());
    return height;
}

int DrawnLine::LineWidth() {
    int width = 0;
    for (DrawnSection& section : Sections) width += section.SectionWidth();
    return width;
}
