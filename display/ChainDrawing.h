#pragma once
// Where the pieces of a drawn chain go, and their drawing. Column k holds hexagram k: its two
// trigram captions, its figure, its name, and its description and judgement; the gap after it
// holds the transition text toward hexagram k + 1. Lengths are pixels of the drawing, y downward.
#include "core/Hexagram.h"
#include "core/StyledTextDrawing.h"
#include "display/ChainLogic.h"
#include "platform/Graphics.h"
#include "platform/StyledText.h"
#include "platform/VectorShapes.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace ChainDrawing {

// A caption is cut, and ends in an ellipsis, where it is wider than its column: so it keeps clear
// of the transition texts beside it.
constexpr int CaptionWidth = ChainLogic::ColumnWidth;

// Texts laid out for a drawing. A hexagram's column text, and its transition text for a change
// mask, are laid out once for each read of its row and each font, size and width: a chain that
// shows a hexagram many times holds its texts and their lines once. They are found by what
// identifies them, never by their texts, which may be megabytes long.
class TextLayouts {
public:
    // The text of `part` of the hexagram (ColumnPart, or a change mask for its transition): kept, or
    // made of `parts` (called only then) in one style, joined in one run or a run each. Shared by
    // every column or transition that shows it, so a chain of thousands holds one copy. Nothing of
    // it is laid out yet, nor decoded: LaidOutText::layOut, or a drawing of it, makes it and lays
    // out its lines.
    static constexpr int ColumnPart = -1;
    std::shared_ptr<const StyledTextDrawing::LaidOutText> of(const Hexagram& hexagram, int part,
                                                             const std::function<std::vector<StoredText>()>& parts,
                                                             bool joined, const QString& font, int size, int width);
    // The caption's text as `shape` shows it: cut to CaptionWidth in the shape's font.
    QString caption(const QString& text, const StringShape& shape);
    void clear() {
        kept.clear();
        captions.clear();
    }
    // The lines of a text laid out at a time to place it.
    static constexpr size_t FirstLines = 8;

private:
    struct Key {
        quint64 read;
        int part;
        QString font;
        int size, width;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.read, key.part, key.font, key.size, key.width);
    }
    struct CaptionKey {
        QString text, font;
        int size, bold;
        bool operator==(const CaptionKey&) const = default;
    };
    friend size_t qHash(const CaptionKey& key, size_t seed) {
        return qHashMulti(seed, key.text, key.font, key.size, key.bold);
    }
    QHash<Key, std::shared_ptr<const StyledTextDrawing::LaidOutText>> kept;
    QHash<CaptionKey, QString> captions;
};

// The vertical rhythm of the settings in force: the caption row height T, the figures' top and
// their height.
struct Rhythm {
    int T = 0;
    int top = 0;
    int hexH = 0;
};
Rhythm rhythm();

// What a caption says whole: its label and a name from a table, kept apart so that a long name is
// shared by every column that shows it, not copied.
struct CaptionText {
    QString label, name;
    QString whole() const { return label + name; }
    // Whether `shown` is the whole text.
    bool isWhole(const QString& shown) const;
};

// A column laid out. The captions and the name are placed at their anchors: each text centred on
// its X, its baseline at its Y.
struct Column {
    std::shared_ptr<StringShape> above, below, name;
    // What each of above, below and name says whole, in that order.
    std::array<CaptionText, 3> captionTexts;
    double figureX = 0;
    int figureY = 0;
    std::shared_ptr<const StyledTextDrawing::LaidOutText> lines;  // description, two line ends, judgement
    int textX = 0, textY = 0;
    static constexpr int textWidth = 230;
    // Estimated until the text is laid out whole.
    int textHeight() const { return lines ? lines->Height() : 0; }
    int bottom() const { return textY + textHeight(); }
};
// Texts already laid out in `layouts` are not laid out again.
Column column(const Hexagram& hexagram, int k, TextLayouts* layouts = nullptr);
// The caption of `column` drawn cut over point `at` of the drawing: its whole text and where it is
// drawn. Nothing where no caption is, or the one there is drawn whole.
struct CutCaption {
    QString whole;
    QRectF drawn;
};
std::optional<CutCaption> cutCaptionAt(const Column& column, QPointF at);
// The figure and the three captions.
void drawColumnHead(Graphics& g, const Group2D* figure, const Column& column);
// The lines of the description and judgement that reach into the rows top..bottom - 1 of the
// drawing, those not laid out yet only as far as `layOutAhead` rows below the lines laid out.
void drawColumnText(Graphics& g, const Column& column, int top = 0, int bottom = INT_MAX, int layOutAhead = INT_MAX);

// Where the column's text lies in `view` (drawing coordinates), lays out its lines down to the
// view's bottom, as far as the text reaches.
void layOutShown(const Column& column, const QRect& view);

// The transition text after hexagram j, laid out in its gap with a margin on either side, so that
// the frame of a selected hexagram or transition leaves it clear.
struct Transition {
    std::shared_ptr<const StyledTextDrawing::LaidOutText> lines;
    int x = 0;
    int figuresTop = 0, figuresHeight = 0;  // of the rhythm it was placed in
    static constexpr int margin = 6;
    static constexpr int width = ChainLogic::GapWidth - 2 * margin;
    // Estimated until the text is laid out whole.
    int height() const { return lines ? lines->Height() : 0; }
    // Where its top lies depends on its height up to the figures' bottom: estimated until it is
    // laid out so far (place), and past it the text starts at the top whatever its height.
    int y() const { return ChainLogic::transitionTop(height(), figuresHeight, figuresTop); }
    int bottom() const { return y() + height(); }
};
// Nothing of its text is laid out yet (unless it is laid out whole, without layouts).
Transition transition(const Hexagram& from, int j, TextLayouts* layouts = nullptr);
// Lays out the text as far as its place needs.
void place(const Transition& transition);
// Where the transition's text lies in `view`, places it and lays out its lines down to the view's
// bottom.
void layOutShown(const Transition& transition, const QRect& view);
// The lines of the transition text that reach into the rows top..bottom - 1 of the drawing, those
// not laid out yet only as far as `layOutAhead` rows below the lines laid out; placed first.
void drawTransition(Graphics& g, const Transition& transition, int top = 0, int bottom = INT_MAX,
                    int layOutAhead = INT_MAX);

}  // namespace ChainDrawing
