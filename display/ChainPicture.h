#pragma once
// The drawn chain: a size and the laid-out pieces drawn in it (column k, the transition after
// hexagram k), not their pixels. A view paints the part it shows; a picture of the whole drawing
// or of a strip of it is made when asked for. So adding a column costs the same at any chain
// length, and memory grows with the chain's texts. The texts are laid out once; a long one may
// come laid out only in part, and is laid out further a piece at a time (layOutMore), while the
// view paints the lines laid out so far. A picture made of the drawing lays out what it shows
// first. The pixels of the few tiles last painted are kept, so that scrolling back draws nothing
// again. A view paints at its screen's device pixel ratio, sharp on a scaled screen; a picture made of
// the drawing has a pixel a unit.
#include "display/ChainDrawing.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class ChainPicture {
public:
    // An empty drawing of width x height on the background colour in force.
    ChainPicture(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    Color background() const { return paper; }

    // Room for the pieces of `count` columns.
    void reserve(int count) { segments.reserve(static_cast<size_t>(std::max(count, 0))); }
    // The drawing becomes at least width x height.
    void grow(int atLeastWidth, int atLeastHeight);
    // Cuts (or extends) the drawing's height; nothing drawn is lost, only what shows.
    void setHeight(int newHeight);

    // Column k, drawn with `figure`; replaces any column k.
    void setColumn(int k, ChainDrawing::Column column, std::shared_ptr<const Group2D> figure);
    // The transition after hexagram j; replaces any transition j.
    void setTransition(int j, ChainDrawing::Transition transition);
    // Everything from the gap after column n - 1 on goes: transition n - 1, column n and all after.
    void clearFrom(int n);
    // Column k, and the transition after hexagram j, as drawn; nullptr where there is none.
    const ChainDrawing::Column* column(int k) const;
    const ChainDrawing::Transition* transition(int j) const;

    // Whether every text drawn is laid out whole.
    bool laidOut() const { return unfinished.empty(); }
    // Lays out the next piece of a text not laid out whole: first of one that `area` shows without
    // its lines laid out. Answers whether the pixels painted of `area` changed.
    bool layOutMore(const QRect& area);
    // Lays out the lines of the texts that `view` shows, down to its bottom: what a first screen
    // shows of the drawing, and nothing else.
    void layOutShown(const QRect& view);
    // The lowest row the pieces reach, the texts not laid out whole at their estimated heights.
    int estimatedBottom() const;
    // The rows of the texts still to lay out, as estimated.
    qint64 rowsToLayOut() const;

    // Paints the part `area` (drawing coordinates) with the drawing's top left at (x, y). Of a text
    // not laid out as far as the area, the lines a little further are laid out, and those further
    // down are painted once layOutMore has laid them out.
    void draw(Graphics& g, int x, int y, const QRect& area) const;
    // The strip from x = left, `stripWidth` wide and `stripHeight` high, as a picture; nullptr when
    // no picture of that size can be made.
    std::shared_ptr<Picture> compose(int left, int stripWidth, int stripHeight) const;
    // The whole drawing's pixels.
    QImage toImage() const;
    // The lowest row within the strip from x = left, `stripWidth` wide, that holds a pixel other
    // than the background; 0 when none does.
    int inkBottom(int left, int stripWidth) const;
    int inkBottom() const { return inkBottom(0, width); }

private:
    struct Segment {
        std::optional<ChainDrawing::Column> column;
        std::shared_ptr<const Group2D> figure;
        std::optional<ChainDrawing::Transition> transition;
        // The lowest row that its pieces can ink, with room for descents; 0 when it holds none.
        int reach() const;
    };
    // Draws the pieces of segments first..last, clipped to `clip` (drawing coordinates), with the
    // drawing's top left at (x, y); of the texts, the lines not laid out yet are laid out first as
    // far as `layOutAhead` rows below those laid out.
    void drawSegments(Graphics& g, int x, int y, const QRect& clip, int first, int last,
                      int layOutAhead = INT_MAX) const;
    // A text not laid out whole, with its top in the drawing: a column's text, or a transition's,
    // whose top follows its height until it is placed.
    struct Unfinished {
        std::shared_ptr<const StyledTextDrawing::LaidOutText> lines;
        int textTop = 0;
        std::optional<ChainDrawing::Transition> transition;
        int top() const { return transition ? transition->y() : textTop; }
        // A text is noted once for each place it can stand.
        std::pair<const StyledTextDrawing::LaidOutText*, int> key() const {
            return {lines.get(), transition ? INT_MIN : textTop};
        }
    };
    void noteUnfinished(Unfinished text);
    // The texts laid out whole since they were noted leave the list.
    void forgetFinished();
    // The tiles painted before more of their lines were laid out go; answers whether one of them
    // lay in `shown`.
    bool forgetStaleTiles(const QRect& shown);
    // Whether strip s shows the text.
    bool stripShows(int s, const StyledTextDrawing::LaidOutText* lines) const;
    // The row down to which the texts that strip s shows are laid out; INT_MAX when whole.
    int stripLaidOutTo(int s) const;
    // The lines of a text laid out by one layOutMore.
    static constexpr size_t PieceLines = 64;
    // How deep the pieces that strip s (x from 430 * s, one pitch wide) shows can ink.
    int stripReach(int s) const;
    // The pixels of tile (s, b): strip s from row TileHeight * b down, as far as its pieces reach,
    // `ratio` pixels a unit (the device pixel ratio of the screen painted on).
    const QImage& tile(int s, int b, qreal ratio) const;
    void forgetStrips(int first, int last);
    // The lowest row below `above` within `columns` that segment s, drawn alone, inks; -1 for none.
    int lowestInk(int s, const QRect& columns, int above) const;
    static constexpr int TileHeight = 512;

    int width;
    int height;
    Color paper;
    std::vector<Segment> segments;  // segment k - 1 holds column k and the transition after it
    struct Tile {
        QImage pixels;
        bool partial;   // drawn before all its texts' lines were laid out
        int laidOutTo;  // the strip's texts were laid out down to this row then
    };
    mutable std::map<std::pair<int, int>, Tile> tiles;  // by strip, then band
    mutable qreal tileRatio = 1;                        // the pixels a unit of every tile kept
    std::vector<Unfinished> unfinished;  // each text once, in the order drawn
    std::set<std::pair<const StyledTextDrawing::LaidOutText*, int>> noted;  // the keys of `unfinished`
    int finishedBottom = 0;  // the lowest row of the texts laid out whole since the drawing was made
};
