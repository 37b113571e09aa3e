#include "display/ChainDrawing.h"

#include "core/M_globals.h"
#include "core/StyledTextDrawing.h"
#include "core/TrigramLookup.h"
#include "display/ChainLogic.h"

#include <QFontMetricsF>

namespace ChainDrawing {

namespace {

std::shared_ptr<StringShape> caption(const CaptionText& caption, const QString& font, double x, double y,
                                     TextLayouts* layouts) {
    auto shape = std::make_shared<StringShape>();
    shape->Bold = true;
    shape->TextFont = font;
    const QString text = caption.whole();
    shape->Text = layouts ? layouts->caption(text, *shape) : elidedLine(text, shape->font(), CaptionWidth);
    shape->X = x;
    shape->Y = y;
    return shape;
}

// The parts as runs of one style, each text shared, not copied: a long description is laid out
// without being joined to the judgement. Each part but the last ends with a line end or comes
// before one, so the runs break into the lines of their texts joined.
StyledText styled(const QStringList& parts, const QString& font, int size) {
    StyledText st;
    for (const QString& part : parts) {
        if (part.isEmpty()) continue;
        StyleRun run;
        run.Text = part;
        run.Font = font;
        run.Size = size;
        st.AppendStyleRun(run);
    }
    return st;
}

// Lays out the lines of a text whose top lies at `top` down to the bottom of `view`, where the text,
// from x and `width` wide, lies in the view.
void layOutShown(const StyledTextDrawing::LaidOutText* lines, int x, int top, int width, const QRect& view) {
    if (x > view.right() || x + width <= view.left()) return;
    while (lines && !lines->Complete() && top + lines->LaidOutHeight() <= view.bottom())
        lines->layOut(TextLayouts::FirstLines);
}

// Row `row` of the drawing as a row of a text whose top lies at `origin`.
int rowOf(int row, int origin) { return row == INT_MAX ? INT_MAX : row - origin; }

// The parts in one style, laid out at `width`: one run a part, or all joined in one run. The text
// is made, and a part not decoded yet decoded, only when its layout first needs it.
std::shared_ptr<const StyledTextDrawing::LaidOutText> laidOut(const std::vector<StoredText>& parts, bool joined,
                                                              const QString& font, int size, int width,
                                                              size_t steps = SIZE_MAX) {
    qsizetype length = 0;
    for (const StoredText& part : parts) length += part.size();
    StyleRun style;
    style.Font = font;
    style.Size = size;
    auto make = [parts, joined, font, size] {
        QStringList texts;
        for (const StoredText& part : parts) texts << part.string();
        return styled(joined ? QStringList{texts.join(QString())} : texts, font, size);
    };
    return std::make_shared<const StyledTextDrawing::LaidOutText>(make, length, style, width, steps);
}

std::shared_ptr<const StyledTextDrawing::LaidOutText> laidOut(const Hexagram& hexagram, int part,
                                                              const std::function<std::vector<StoredText>()>& parts,
                                                              bool joined, const QString& font, int size, int width,
                                                              TextLayouts* layouts) {
    return layouts ? layouts->of(hexagram, part, parts, joined, font, size, width)
                   : laidOut(parts(), joined, font, size, width);
}

}  // namespace

std::shared_ptr<const StyledTextDrawing::LaidOutText> TextLayouts::of(
    const Hexagram& hexagram, int part, const std::function<std::vector<StoredText>()>& parts, bool joined,
    const QString& font, int size, int width) {
    const Key key{hexagram.textsRead(), part, font, size, width};
    if (const auto found = kept.constFind(key); found != kept.constEnd()) return *found;
    // A drawing of ever new texts keeps a bounded store.
    if (kept.size() >= 512) kept.clear();
    // Nothing is laid out yet: what is drawn is laid out as it is drawn, the rest in pieces.
    return *kept.insert(key, laidOut(parts(), joined, font, size, width, 0));
}

QString TextLayouts::caption(const QString& text, const StringShape& shape) {
    // Captions are cut to one width; in its place the key tells bold from plain.
    const CaptionKey key{text, shape.TextFont, shape.TextSize, shape.Bold ? 1 : 0};
    if (const auto found = captions.constFind(key); found != captions.constEnd()) return *found;
    if (captions.size() >= 512) captions.clear();
    return *captions.insert(key, elidedLine(text, shape.font(), CaptionWidth));
}

Rhythm rhythm() {
    Rhythm r;
    r.T = M_globals::Used_textsizeTitle;
    r.top = 2 * r.T + 13;
    r.hexH = 6 * M_globals::Used_HexWidth + 5 * M_globals::Used_HexSpacing;
    return r;
}

Column column(const Hexagram& hexagram, int k, TextLayouts* layouts) {
    const Rhythm r = rhythm();
    const int x0 = ChainLogic::columnX(k);
    const double centre = x0 + ChainLogic::ColumnWidth / 2;
    Column c;
    c.captionTexts = {CaptionText{QStringLiteral("above: "), M_globals::trigramName(hexagram.above)},
                      CaptionText{QStringLiteral("below: "), M_globals::trigramName(hexagram.below)}, CaptionText{{}, hexagram.name}};
    c.above = caption(c.captionTexts[0], M_globals::font_above, centre, r.T, layouts);
    c.below = caption(c.captionTexts[1], M_globals::font_above, centre, 2 * r.T + 3, layouts);
    c.name = caption(c.captionTexts[2], M_globals::font_title, centre, r.top + r.hexH + r.T + 5, layouts);
    c.figureX = x0 + Int((ChainLogic::ColumnWidth - M_globals::Used_yangLength) / 2.0);
    c.figureY = r.top;
    c.lines = laidOut(
        hexagram, TextLayouts::ColumnPart,
        [&hexagram] { return std::vector<StoredText>{hexagram.description, CR + CR, hexagram.judgement}; }, false,
        M_globals::font_judgement, 12, Column::textWidth, layouts);
    c.textX = x0 + 10;
    c.textY = r.top + r.hexH + r.T + 10;
    return c;
}

bool CaptionText::isWhole(const QString& shown) const {
    // Compared in place: the name may be long.
    return shown.size() == label.size() + name.size() && shown.startsWith(label) &&
           QStringView(shown).sliced(label.size()) == name;
}

std::optional<CutCaption> cutCaptionAt(const Column& column, QPointF at) {
    const std::shared_ptr<StringShape> shapes[] = {column.above, column.below, column.name};
    for (size_t i = 0; i < std::size(shapes); ++i) {
        const StringShape* shape = shapes[i].get();
        if (!shape) continue;
        // Where the shape draws its text: centred on X, its baseline at Y.
        const QFontMetricsF metrics(shape->font());
        const double width = metrics.horizontalAdvance(shape->Text);
        const QRectF drawn(shape->X - width / 2, shape->Y - metrics.ascent(), width, metrics.ascent() + metrics.descent());
        if (!drawn.contains(at)) continue;
        const CaptionText& text = column.captionTexts[i];
        if (text.isWhole(shape->Text)) return std::nullopt;
        return CutCaption{text.whole(), drawn};
    }
    return std::nullopt;
}

void layOutShown(const Column& column, const QRect& view) {
    layOutShown(column.lines.get(), column.textX, column.textY, Column::textWidth, view);
}

void drawColumnHead(Graphics& g, const Group2D* figure, const Column& column) {
    if (figure) g.DrawObject(*figure, column.figureX, column.figureY);
    for (const auto& shape : {column.above, column.below, column.name}) g.DrawObject(*shape, 0, 0);
}

void drawColumnText(Graphics& g, const Column& column, int top, int bottom, int layOutAhead) {
    if (column.lines)
        column.lines->draw(g, column.textX, column.textY, rowOf(top, column.textY), rowOf(bottom, column.textY),
                           layOutAhead);
}

Transition transition(const Hexagram& from, int j, TextLayouts* layouts) {
    const Rhythm r = rhythm();
    Transition t;
    t.lines = laidOut(from, from.changeMask(), [&from] { return ChainLogic::transitionParts(from); }, true,
                      M_globals::font_sixnines, 10, Transition::width, layouts);
    t.x = ChainLogic::columnX(j) + ChainLogic::ColumnWidth + Transition::margin;
    t.figuresTop = r.top;
    t.figuresHeight = r.hexH;
    return t;
}

void place(const Transition& transition) {
    const auto* lines = transition.lines.get();
    while (lines && !lines->Complete() && lines->LaidOutHeight() <= transition.figuresHeight + transition.figuresTop)
        lines->layOut(TextLayouts::FirstLines);
}

void layOutShown(const Transition& transition, const QRect& view) {
    if (transition.x > view.right() || transition.x + Transition::width <= view.left()) return;
    place(transition);
    layOutShown(transition.lines.get(), transition.x, transition.y(), Transition::width, view);
}

void drawTransition(Graphics& g, const Transition& transition, int top, int bottom, int layOutAhead) {
    if (!transition.lines) return;
    place(transition);
    const int y = transition.y();
    transition.lines->draw(g, transition.x, y, rowOf(top, y), rowOf(bottom, y), layOutAhead);
}

}  // namespace ChainDrawing
