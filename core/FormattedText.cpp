#include "core/FormattedText.h"

#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <hb-aat.h>
#include <hb-ot.h>
#include <hb.h>

FormattedTextRun::FormattedTextRun(const StyleRun& sr)
    : Text(sr.Text),
      Bold(sr.Bold),
      Italic(sr.Italic),
      Underline(sr.Underline),
      TextFont(sr.Font),
      TextSize(sr.Size),
      TextColor(sr.TextColor) {}

namespace {

// Besides CR, LF and CR LF, the line and paragraph separators end a line, as Qt's own text layout
// and its documents take them.
bool isSeparator(QChar c) { return c == QChar::LineSeparator || c == QChar::ParagraphSeparator; }

// The text with each of its line ends replaced by lineEnd: a text of none is shared, not copied.
QString separatorsReplaced(QString replaced, const QString& lineEnd) {
    if (std::any_of(replaced.cbegin(), replaced.cend(), isSeparator)) {
        replaced.replace(QChar::LineSeparator, lineEnd);
        replaced.replace(QChar::ParagraphSeparator, lineEnd);
    }
    return replaced;
}
QString withLineEnds(const QString& text, const QString& lineEnd) {
    return separatorsReplaced(ReplaceLineEndings(text, lineEnd), lineEnd);
}
QString withLineEnds(QStringView text, const QString& lineEnd) {
    return separatorsReplaced(ReplaceLineEndings(text, lineEnd), lineEnd);
}

}  // namespace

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
    if (!splitLines) {
        QueueFeed feed(st);
        while (!feed.atEnd()) feed.feed(*this, std::numeric_limits<qsizetype>::max());
        return;
    }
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
        sr.Text = withLineEnds(sr.Text, lineEnd);
        // Every piece but the last keeps its line end; a text ending with one leaves an empty last
        // piece in the run's style.
        QStringList fields = sr.Text.split(lineEnd);
        for (qsizetype k = 0; k + 1 < fields.size(); ++k) fields[k] += lineEnd;
        for (const QString& field : fields) {
            FormattedTextRun run(sr);
            run.Alignment = alignment;
            run.Text = field;
            StyleRuns.push_back(run);
        }
    }
}

QueueFeed::QueueFeed(const StyledText& st) {
    bool afterCR = false;  // the text so far ends with a CR
    int start = 0;         // of style run i in st
    for (int i = 0; i < st.StyleRunCount(); ++i) {
        const StyleRun sr = st.styleRun(i);
        const qsizetype length = sr.Text.size();
        // A CR LF split between two runs is one line end, the CR's: the LF is dropped.
        const qsizetype from = afterCR && sr.Text.startsWith(QChar(10)) ? 1 : 0;
        if (length > 0) afterCR = length > from && sr.Text.endsWith(CR);
        FormattedTextRun run(sr);
        run.Alignment = st.alignmentAt(start);
        start += static_cast<int>(length);
        runs.push_back(std::move(run));
        starts.push_back(from);
        characters += length;
    }
    if (!runs.empty()) offset = starts.front();
}

void QueueFeed::feed(FormattedText& queue, qsizetype characters, std::vector<qsizetype>* partStarts) {
    while (!atEnd() && !feedPart(queue, characters, partStarts)) {
    }
}

bool QueueFeed::feedPart(FormattedText& queue, qsizetype atLeast, std::vector<qsizetype>* partStarts) {
    const FormattedTextRun& source = runs[run];
    const QString& text = source.Text;
    const qsizetype length = text.size(), start = offset;
    qsizetype end = length;
    if (atLeast < length - start) {
        for (qsizetype i = start + std::max<qsizetype>(atLeast, 1) - 1; i < length; ++i) {
            const QChar c = text[i];
            if (c != QChar(13) && c != QChar(10) && !isSeparator(c)) continue;
            end = i + (c == QChar(13) && i + 1 < length && text[i + 1] == QChar(10) ? 2 : 1);
            break;
        }
    }
    const QString lineEnd = EndOfLine();
    FormattedTextRun part = source;
    part.Text = start == 0 && end == length ? withLineEnds(text, lineEnd)
                                            : withLineEnds(QStringView(text).sliced(start, end - start), lineEnd);
    const bool endsLine = part.Text.endsWith(lineEnd);
    queue.StyleRuns.push_back(std::move(part));
    if (partStarts) partStarts->push_back(before + start);
    offset = end;
    if (end < length) return true;
    // The run is fed whole: a final line end leaves an empty piece in the run's style, which the
    // next line takes.
    if (endsLine) {
        FormattedTextRun empty = source;
        empty.Text.clear();
        queue.StyleRuns.push_back(std::move(empty));
        if (partStarts) partStarts->push_back(before + length);
    }
    before += length;
    ++run;
    offset = atEnd() ? 0 : starts[run];
    return false;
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

// The character that stands beside a pair in the probes of its shaping: it is shaped as glyph 0,
// which no character of a text is.
constexpr hb_codepoint_t outsider = 0xFFFC;

hb_bool_t nominalGlyph(hb_font_t* font, void*, hb_codepoint_t unicode, hb_codepoint_t* glyph, void*) {
    if (unicode == outsider) return *glyph = 0, true;
    return hb_font_get_nominal_glyph(hb_font_get_parent(font), unicode, glyph);
}

}  // namespace

// A font's tables as HarfBuzz reads them, asked how it shapes the pairs of a text. HarfBuzz marks
// the glyphs that a lookup looked at together unsafe to concatenate, whether the lookup acted or
// not (all but the first glyph of a text). A text is as wide as the sum of what each character adds
// to the one before it where no lookup changes a glyph and none looks at more than two neighbours:
// what acts on it then acts on its pairs one by one. The kerning lookups are taken as the kerning
// of pairs the feature is for, and left out of the probes. The other lookups are seen at work on
// the pair alone, and, where one looked at both its glyphs, with glyph 0 after it and before it: a
// mark on glyph 0 after the pair, or on the glyph before the pair, is a lookup that looked past it
// (or one of the second glyph looking ahead, or of the first looking back, which the marks do not
// tell apart: such a pair is measured whole). A probe is four glyphs at most, so what is learnt of
// a font costs as much as the pairs met, and HarfBuzz checks every table before it reads it.
struct TextMeasure::Shaping {
    explicit Shaping(const QFont& font);
    ~Shaping();
    Shaping(const Shaping&) = delete;
    Shaping& operator=(const Shaping&) = delete;

    bool pairwise(QChar before, QChar c);

private:
    // Shapes `text` with kerning off: whether it comes out glyph for character, and the glyphs
    // marked by a lookup that looked at them with a neighbour, as bits by position.
    bool shape(std::initializer_list<hb_codepoint_t> text, unsigned* marked);

    QRawFont raw;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;  // the face's, with `outsider` shaped as glyph 0
    hb_buffer_t* buffer = nullptr;
    bool usable = false;         // false: every character is measured whole
    QHash<quint32, bool> pairs;  // the answers found, by the pair
};

TextMeasure::Shaping::Shaping(const QFont& qfont) : raw(QRawFont::fromFont(qfont, QFontDatabase::Latin)) {
    if (!raw.isValid()) return;
    face = hb_face_create_for_tables(
        [](hb_face_t*, hb_tag_t tag, void* data) -> hb_blob_t* {
            char name[4];
            hb_tag_to_string(tag, name);
            auto* table = new QByteArray(static_cast<const QRawFont*>(data)->fontTable(name));
            return hb_blob_create(table->constData(), static_cast<unsigned>(table->size()), HB_MEMORY_MODE_READONLY,
                                  table, [](void* t) { delete static_cast<QByteArray*>(t); });
        },
        &raw, nullptr);
    hb_font_t* parent = hb_font_create(face);
    hb_ot_font_set_funcs(parent);
    font = hb_font_create_sub_font(parent);
    hb_font_destroy(parent);
    static hb_font_funcs_t* const funcs = [] {
        hb_font_funcs_t* f = hb_font_funcs_create();
        hb_font_funcs_set_nominal_glyph_func(f, nominalGlyph, nullptr, nullptr);
        hb_font_funcs_make_immutable(f);
        return f;
    }();
    hb_font_set_funcs(font, funcs, nullptr, nullptr);
    buffer = hb_buffer_create();
    // Layout by state machines, whose reach the marks do not show: the tables of that model, and an
    // old kerning table, which HarfBuzz applies where the positioning table has no kerning.
    if (hb_aat_layout_has_substitution(face) || hb_aat_layout_has_positioning(face) || hb_aat_layout_has_tracking(face))
        return;
    hb_blob_t* kern = hb_face_reference_table(face, HB_TAG('k', 'e', 'r', 'n'));
    const bool oldKerning = hb_blob_get_length(kern) > 0;
    hb_blob_destroy(kern);
    if (oldKerning) {
        const hb_tag_t scripts[] = {HB_TAG('l', 'a', 't', 'n'), HB_TAG('D', 'F', 'L', 'T'), HB_TAG_NONE};
        const hb_tag_t features[] = {HB_TAG('k', 'e', 'r', 'n'), HB_TAG_NONE};
        hb_set_t* found = hb_set_create();
        hb_ot_layout_collect_features(face, HB_OT_TAG_GPOS, scripts, nullptr, features, found);
        const bool kerned = !hb_set_is_empty(found);
        hb_set_destroy(found);
        if (!kerned) return;
    }
    usable = true;
}

TextMeasure::Shaping::~Shaping() {
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
}

bool TextMeasure::Shaping::shape(std::initializer_list<hb_codepoint_t> text, unsigned* marked) {
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    std::vector<hb_codepoint_t> glyphs;
    for (const hb_codepoint_t u : text) {
        hb_codepoint_t glyph;
        if (!hb_font_get_nominal_glyph(font, u, &glyph)) return false;
        glyphs.push_back(glyph);
        hb_buffer_add(buffer, u, static_cast<unsigned>(glyphs.size()));
    }
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_buffer_guess_segment_properties(buffer);  // the language, as the text's own shaping takes it
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_PRODUCE_UNSAFE_TO_CONCAT);
    const hb_feature_t noKerning = {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    if (!hb_shape_full(font, buffer, &noKerning, 1, nullptr)) return false;
    unsigned count = 0;
    const hb_glyph_info_t* shaped = hb_buffer_get_glyph_infos(buffer, &count);
    if (count != glyphs.size()) return false;
    *marked = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (shaped[i].codepoint != glyphs[i]) return false;
        if (hb_glyph_info_get_glyph_flags(&shaped[i]) & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT) *marked |= 1u << i;
    }
    return true;
}

bool TextMeasure::Shaping::pairwise(QChar before, QChar c) {
    if (!usable || !pairLetter(c)) return false;
    hb_codepoint_t glyph;
    if (before.isNull()) return hb_font_get_nominal_glyph(font, c.unicode(), &glyph);
    const quint32 key = quint32(before.unicode()) << 16 | c.unicode();
    const auto found = pairs.constFind(key);
    if (found != pairs.constEnd()) return *found;
    const hb_codepoint_t first = before.unicode(), second = c.unicode();
    // Alone, the pair comes out glyph for character; where a lookup looked at both glyphs, none
    // looked past them: glyph 0 after the pair, and glyph 0 before it, are not marked.
    unsigned marked = 0, after = 0, beforeIt = 0;
    const bool apart = shape({first, second}, &marked) &&
                       (!marked || (shape({first, second, outsider}, &after) && !(after & 4) &&
                                    shape({outsider, outsider, first, second}, &beforeIt) && !(beforeIt & 2)));
    if (pairs.size() >= (1 << 16)) pairs.clear();
    pairs.insert(key, apart);
    return apart;
}

bool TextMeasure::pairwise(QChar before, QChar c) const {
    if (!shaping) shaping = std::make_shared<Shaping>(font);
    return shaping->pairwise(before, c);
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
