/*
 * Keeps the chain drawing as segments and paints it on demand in tiles. A segment at index k - 1
 * holds column k and the transition after it. A tile is one strip one Pitch wide and one band
 * TileHeight rows deep, cached by (strip, band). Texts not laid out whole wait in `unfinished`,
 * with duplicates kept out by `noted`. layOutMore lays out one piece, drops the partial tiles that
 * piece made stale, and reports whether the caller should draw again. Changing or clearing
 * segments drops the tiles of the touched strips and their neighbours. compose, toImage and
 * inkBottom draw fresh pixels and never use the tile cache.
 */
#include "display/ChainPicture.h"

#include "core/M_globals.h"
#include "display/ChainLogic.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <climits>

namespace {

// Below the laid-out bottom of a text or a caption, room for descents and overhanging glyphs.
constexpr int kReachSlack = 24;
// How far a caption may stand out of its column into a neighbouring strip.
constexpr int kNeighbours = 1;

// Negative x maps to strip -1 rather than 0, because integer division truncates toward zero.
// Without this, x = -1 would give -1 / Pitch == 0 and fall into strip 0.
int stripOf(int x) { return x < 0 ? -1 : x / ChainLogic::Pitch; }

}  // namespace

// Negative sizes become 0. When no valid background colour is in force, white is used.
ChainPicture::ChainPicture(int width, int height)
    : width(std::max(width, 0)), height(std::max(height, 0)),
      paper(M_globals::Used_BackgroundColor.isValid() ? M_globals::Used_BackgroundColor : RGB(255, 255, 255)) {}

// The result is the lowest of the column's bottom, its textY and the transition's bottom, plus
// slack. For example, a column bottom of 300 and textY 120 give 324.
int ChainPicture::Segment::reach() const {
    int bottom = 0;
    if (column) bottom = std::max({bottom, column->bottom(), column->textY});
    if (transition) bottom = std::max(bottom, transition->bottom());
    // The slack is added only when something reaches below row 0. A segment with nothing returns
    // 0, and inkBottom then skips it.
    return bottom > 0 ? bottom + kReachSlack : 0;
}

void ChainPicture::grow(int atLeastWidth, int atLeastHeight) {
    width = std::max(width, atLeastWidth);
    height = std::max(height, atLeastHeight);
}

void ChainPicture::setHeight(int newHeight) { height = std::max(newHeight, 0); }

// k counts from 1, and k < 1 is ignored. The vector grows with empty segments, so column 5 can be
// set before column 4.
void ChainPicture::setColumn(int k, ChainDrawing::Column column, std::shared_ptr<const Group2D> figure) {
    if (k < 1) return;
    if (segments.size() < static_cast<size_t>(k)) segments.resize(static_cast<size_t>(k));
    Segment& segment = segments[static_cast<size_t>(k - 1)];
    // The text is noted before `column` is moved from. Only a non-null text is noted.
    if (column.lines) noteUnfinished({column.lines, column.textY, std::nullopt});
    segment.column = std::move(column);
    segment.figure = std::move(figure);
    // Captions may stand into the next strip, so the tiles of index k - 2 through k go. For
    // example, k = 5 clears strips 3 to 5.
    forgetStrips(k - 1 - kNeighbours, k - 1 + kNeighbours);
}

void ChainPicture::setTransition(int j, ChainDrawing::Transition transition) {
    if (j < 1) return;
    if (segments.size() < static_cast<size_t>(j)) segments.resize(static_cast<size_t>(j));
    // The top is taken from the stored transition's y(), so textTop stays 0.
    if (transition.lines) noteUnfinished({transition.lines, 0, transition});
    segments[static_cast<size_t>(j - 1)].transition = std::move(transition);
    forgetStrips(j - 1 - kNeighbours, j - 1 + kNeighbours);
}

// For example, n = 3 resets the transition after column 2 (index 1) and keeps 2 segments. It then
// drops the tiles from strip 0 up to one past the strip of `width`.
void ChainPicture::clearFrom(int n) {
    if (n < 1) n = 1;
    if (n >= 2 && segments.size() >= static_cast<size_t>(n - 1)) segments[static_cast<size_t>(n - 2)].transition.reset();
    if (segments.size() >= static_cast<size_t>(n)) segments.resize(static_cast<size_t>(n - 1));
    forgetStrips(n - 2 - kNeighbours, stripOf(width) + kNeighbours);
}

const ChainDrawing::Column* ChainPicture::column(int k) const {
    if (k < 1 || static_cast<size_t>(k) > segments.size()) return nullptr;
    const auto& column = segments[static_cast<size_t>(k - 1)].column;
    return column ? &*column : nullptr;
}

const ChainDrawing::Transition* ChainPicture::transition(int j) const {
    if (j < 1 || static_cast<size_t>(j) > segments.size()) return nullptr;
    const auto& transition = segments[static_cast<size_t>(j - 1)].transition;
    return transition ? &*transition : nullptr;
}

// A complete text only lowers finishedBottom. An incomplete one joins `unfinished` once per key,
// in the order drawn.
void ChainPicture::noteUnfinished(Unfinished text) {
    if (text.lines->Complete()) {
        finishedBottom = std::max(finishedBottom, text.top() + text.lines->Height());
        return;
    }
    // A text shown many times is laid out once.
    if (noted.insert(text.key()).second) unfinished.push_back(std::move(text));
}

// The neighbours on both sides are checked, since their captions can stand in strip s. Texts are
// matched by pointer, not content.
bool ChainPicture::stripShows(int s, const StyledTextDrawing::LaidOutText* lines) const {
    for (int t = std::max(s - kNeighbours, 0); t <= s + kNeighbours && t < static_cast<int>(segments.size()); ++t) {
        const Segment& segment = segments[static_cast<size_t>(t)];
        if ((segment.column && segment.column->lines.get() == lines) ||
            (segment.transition && segment.transition->lines.get() == lines))
            return true;
    }
    return false;
}

// This is the shallowest laid-out end among the incomplete texts the strip shows. For example, a
// text topped at 200 with 1000 rows laid out gives 1200. It is INT_MAX when there are none.
int ChainPicture::stripLaidOutTo(int s) const {
    int row = INT_MAX;
    for (const Unfinished& u : unfinished)
        if (!u.lines->Complete() && stripShows(s, u.lines.get())) row = std::min(row, u.top() + u.lines->LaidOutHeight());
    return row;
}

bool ChainPicture::layOutMore(const QRect& area) {
    if (unfinished.empty()) return false;
    // A text that `area` shows without its lines there comes first; else the first one drawn.
    const QRect shown = area.intersected(QRect(0, 0, width, height));
    auto wanted = [&](const Unfinished& u) {
        // A text whose laid-out lines already run past the bottom of `shown` shows nothing new
        // there, so it is not preferred. An empty `shown` prefers none, and the first text is
        // taken.
        if (shown.isEmpty() || u.lines->Complete() || u.top() + u.lines->LaidOutHeight() > shown.bottom()) return false;
        for (int s = stripOf(shown.left()); s <= stripOf(shown.right()); ++s)
            if (stripShows(s, u.lines.get())) return true;
        return false;
    };
    auto next = std::find_if(unfinished.begin(), unfinished.end(), wanted);
    if (next == unfinished.end()) next = unfinished.begin();
    // Each call advances a single text by PieceLines lines, so one call's cost stays bounded.
    next->lines->layOut(PieceLines);
    // A text finished here leaves both `unfinished` and `noted`, so a later setColumn can note it
    // again.
    if (next->lines->Complete()) {
        finishedBottom = std::max(finishedBottom, next->top() + next->lines->Height());
        noted.erase(next->key());
        unfinished.erase(next);
    }
    // The answer only concerns tiles within `shown`. Tiles elsewhere are dropped too, but do not
    // count as a change.
    return forgetStaleTiles(shown);
}

bool ChainPicture::forgetStaleTiles(const QRect& shown) {
    bool changed = false;
    for (auto tile = tiles.begin(); tile != tiles.end();) {
        const auto [s, b] = tile->first;
        // Only partial tiles can go stale. A tile goes stale once its strip's texts are laid out
        // further than when it was painted.
        const bool stale = tile->second.partial && stripLaidOutTo(s) > tile->second.laidOutTo;
        changed = changed || (stale && shown.intersects(QRect(ChainLogic::Pitch * s, TileHeight * b, ChainLogic::Pitch, TileHeight)));
        tile = stale ? tiles.erase(tile) : std::next(tile);
    }
    return changed;
}

void ChainPicture::forgetFinished() {
    std::erase_if(unfinished, [this](const Unfinished& u) {
        if (!u.lines->Complete()) return false;
        finishedBottom = std::max(finishedBottom, u.top() + u.lines->Height());
        noted.erase(u.key());
        return true;
    });
}

// Layout that happens here rather than in layOutMore still leaves finished texts and stale tiles
// behind, hence the two calls at the end.
void ChainPicture::layOutShown(const QRect& view) {
    if (view.isEmpty() || unfinished.empty()) return;
    // The strip range is clamped to the segments that exist, so a view wider than the chain reads
    // none past the end.
    const int last = std::min(stripOf(view.right()), static_cast<int>(segments.size()) - 1);
    for (int s = std::max(stripOf(view.left()), 0); s <= last; ++s) {
        const Segment& segment = segments[static_cast<size_t>(s)];
        if (segment.column) ChainDrawing::layOutShown(*segment.column, view);
        if (segment.transition) ChainDrawing::layOutShown(*segment.transition, view);
    }
    forgetFinished();
    forgetStaleTiles(view);
}

// finishedBottom only ever grows. Texts still incomplete count at their estimated full height.
int ChainPicture::estimatedBottom() const {
    int bottom = finishedBottom;
    for (const Unfinished& u : unfinished) bottom = std::max(bottom, u.top() + u.lines->Height());
    return bottom;
}

// The sum is kept in 64 bits, since many long texts' remaining rows can exceed an int.
qint64 ChainPicture::rowsToLayOut() const {
    qint64 rows = 0;
    for (const Unfinished& u : unfinished) rows += u.lines->Height() - u.lines->LaidOutHeight();
    return rows;
}

void ChainPicture::forgetStrips(int first, int last) {
    // Keys sort by strip and then band, so the range from {first, INT_MIN} to {last, INT_MAX}
    // covers every band of strips first..last. Out-of-range strips simply match nothing.
    tiles.erase(tiles.lower_bound({first, INT_MIN}), tiles.upper_bound({last, INT_MAX}));
}

void ChainPicture::drawSegments(Graphics& g, int x, int y, const QRect& clip, int first, int last,
                                int layOutAhead) const {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(segments.size()) - 1);
    if (first > last || clip.isEmpty()) return;
    QPainter& painter = g.painter();
    // Saving and restoring the painter keeps the translation and clip from leaking into the
    // caller's drawing.
    painter.save();
    painter.translate(x, y);
    painter.setClipRect(clip, Qt::IntersectClip);
    // QRect's bottom() is inclusive, so 1 is added to pass an exclusive end row.
    const int top = clip.top(), bottom = clip.bottom() + 1;
    for (int s = first; s <= last; ++s) {
        const Segment& segment = segments[static_cast<size_t>(s)];
        if (segment.column) {
            // The figure and the captions stand above the text.
            if (top < segment.column->textY + kReachSlack)
                ChainDrawing::drawColumnHead(g, segment.figure.get(), *segment.column);
            ChainDrawing::drawColumnText(g, *segment.column, top, bottom, layOutAhead);
        }
        if (segment.transition) ChainDrawing::drawTransition(g, *segment.transition, top, bottom, layOutAhead);
    }
    painter.restore();
}

int ChainPicture::stripReach(int s) const {
    // The reach starts at 1, so even an empty strip has a one-row inked area.
    int reach = 1;
    for (int t = s - kNeighbours; t <= s + kNeighbours; ++t)
        if (t >= 0 && t < static_cast<int>(segments.size())) reach = std::max(reach, segments[static_cast<size_t>(t)].reach());
    return reach;
}

const QImage& ChainPicture::tile(int s, int b, qreal ratio) const {
    // Tile pixel sizes depend on the ratio, so a ratio change discards every cached tile.
    if (ratio != tileRatio) {
        tiles.clear();
        tileRatio = ratio;
    }
    auto found = tiles.find({s, b});
    if (found != tiles.end()) return found->second.pixels;
    const int top = TileHeight * b;
    // A band whose lines are not all laid out yet is drawn whole, as far as its texts may reach.
    const int rows = stripLaidOutTo(s) < top + TileHeight ? TileHeight : std::clamp(stripReach(s) - top, 1, TileHeight);
    QImage pixels(qCeil(ChainLogic::Pitch * ratio), qCeil(rows * ratio), QImage::Format_RGB32);
    pixels.setDevicePixelRatio(ratio);
    pixels.fill(paper);
    {
        Graphics g(pixels);
        const int left = ChainLogic::Pitch * s;
        const QRect area(left, top, ChainLogic::Pitch, rows);
        // A band lays out at most two bands' height of each text's lines; the pieces do the rest.
        drawSegments(g, -left, -top, area, s - kNeighbours, s + kNeighbours, 2 * TileHeight);
    }
    // The layout end is read after drawing, because drawing itself laid out further. `partial`
    // marks a tile whose band the layout had not passed.
    const int laidOutTo = stripLaidOutTo(s);
    return tiles.emplace(std::make_pair(s, b), Tile{std::move(pixels), laidOutTo < top + TileHeight, laidOutTo})
        .first->second.pixels;
}

void ChainPicture::draw(Graphics& g, int x, int y, const QRect& area) const {
    // Only the part inside the drawing is painted. An area wholly outside it paints nothing and
    // prunes no tiles.
    const QRect shown = area.intersected(QRect(0, 0, width, height));
    if (shown.isEmpty()) return;
    QPainter& painter = g.painter();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1;
    const int first = stripOf(shown.left()), last = stripOf(shown.right());
    const int firstBand = shown.top() / TileHeight, lastBand = shown.bottom() / TileHeight;
    for (int s = first; s <= last; ++s) {
        const QRect stripArea(ChainLogic::Pitch * s, 0, ChainLogic::Pitch, height);
        const int reach = stripReach(s);
        for (int b = firstBand; b <= lastBand; ++b) {
            const QRect band(stripArea.left(), TileHeight * b, ChainLogic::Pitch, TileHeight);
            const QRect part = shown.intersected(stripArea).intersected(band);
            if (part.isEmpty()) continue;
            // Below what the strip's pieces reach lies bare background.
            const QRect inked = part.intersected(QRect(stripArea.left(), 0, ChainLogic::Pitch, reach));
            if (!inked.isEmpty()) {
                // The source rectangle is made relative to the tile's top left and then scaled by
                // ratio, because the tile holds ratio pixels per unit.
                const QRectF source(inked.translated(-stripArea.left(), -TileHeight * b));
                painter.drawImage(QRectF(inked.translated(x, y)), tile(s, b, ratio),
                                  QRectF(source.topLeft() * ratio, source.size() * ratio));
            }
            if (inked != part) {
                const QRect bare = part.intersected(QRect(stripArea.left(), reach, ChainLogic::Pitch, height));
                painter.fillRect(bare.translated(x, y), paper);
            }
        }
    }
    // Only the tiles on show, and their neighbours, keep their pixels.
    for (auto tile = tiles.begin(); tile != tiles.end();) {
        const auto [s, b] = tile->first;
        // Tiles more than one strip or band away from what was just shown are freed, which bounds
        // memory while scrolling.
        const bool near = s >= first - 1 && s <= last + 1 && b >= firstBand - 1 && b <= lastBand + 1;
        tile = near ? std::next(tile) : tiles.erase(tile);
    }
}

std::shared_ptr<Picture> ChainPicture::compose(int left, int stripWidth, int stripHeight) const {
    QImage pixels = NewPixels(stripWidth, stripHeight, paper);
    if (pixels.isNull()) return nullptr;
    {
        // The drawing ends with this context, so the picture hands its pixels on uncopied.
        Graphics g(pixels);
        const QRect area = QRect(left, 0, stripWidth, stripHeight).intersected(QRect(0, 0, width, height));
        // The segment range is widened by the neighbours, so captions standing in from strips just
        // outside the area are drawn. The default layOutAhead lays the texts out fully.
        drawSegments(g, -left, 0, area, stripOf(area.left()) - kNeighbours, stripOf(area.right()) + kNeighbours);
    }
    return std::make_shared<Picture>(std::move(pixels), 16);
}

QImage ChainPicture::toImage() const {
    // The whole drawing is composed as a single strip.
    const auto picture = compose(0, width, height);
    return picture ? picture->image() : QImage();
}

int ChainPicture::lowestInk(int s, const QRect& columns, int above) const {
    const QRgb background = QColor(paper).rgb();
    // Bands are drawn from the bottom up, each TileHeight rows deep, until a band would start at
    // or above `above`. For example, with columns spanning rows 0..1199 and above = 700, only rows
    // 688..1199 are drawn, and they are scanned down to row 701.
    for (int bottom = columns.bottom() + 1; bottom > columns.top() && bottom - 1 > above; bottom -= TileHeight) {
        const QRect part = columns.intersected(QRect(columns.left(), bottom - TileHeight, columns.width(), TileHeight));
        QImage pixels(part.size(), QImage::Format_RGB32);
        pixels.fill(paper);
        {
            Graphics g(pixels);
            drawSegments(g, -part.left(), -part.top(), part, s, s);
        }
        // Each band is scanned from its lowest row upward. The first row holding any pixel unlike
        // the paper is the answer.
        for (int y = pixels.height() - 1; y >= 0 && part.top() + y > above; --y) {
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            if (std::any_of(line, line + pixels.width(), [&](QRgb pixel) { return pixel != background; }))
                return part.top() + y;
        }
    }
    return -1;
}

namespace {

// What the ink of a segment drawn alone depends on: its pieces, where they stand relative to its
// column, and the part of the drawing looked at. Segments alike ink the same rows.
struct InkKey {
    const void *text, *figure, *transition;
    QString above, below, name, captionFont, nameFont;
    int textY, transitionY, partLeft, partRight, rows;
    // qHash leaves out the two font fields. This only puts more keys in a bucket, because equality
    // still compares them.
    bool operator==(const InkKey&) const = default;
};
size_t qHash(const InkKey& k, size_t seed) {
    return qHashMulti(seed, k.text, k.figure, k.transition, k.above, k.below, k.name, k.textY, k.transitionY,
                      k.partLeft, k.partRight, k.rows);
}

}  // namespace

int ChainPicture::inkBottom(int left, int stripWidth) const {
    const QRect area = QRect(left, 0, stripWidth, height).intersected(QRect(0, 0, width, height));
    if (area.isEmpty()) return 0;
    // The segments whose pieces can reach lowest are looked at first, each from its bottom up one
    // band at a time; once the ink found lies below all that the others can reach, they are not
    // drawn at all. Segments alike are drawn once.
    std::vector<std::pair<int, int>> reaches;  // reach, segment
    const int first = std::max(stripOf(area.left()) - kNeighbours, 0);
    const int last = std::min(stripOf(area.right()) + kNeighbours, static_cast<int>(segments.size()) - 1);
    for (int s = first; s <= last; ++s)
        if (const int reach = segments[static_cast<size_t>(s)].reach(); reach > 0) reaches.emplace_back(reach, s);
    // Sorting by reach descending means each later segment can ink no lower than those already
    // checked.
    std::sort(reaches.begin(), reaches.end(), std::greater<>());
    QHash<InkKey, int> alike;  // the lowest inked row above the rows already found, -1 for none
    int lowest = -1;
    for (const auto& [reach, s] : reaches) {
        const int rows = std::min(reach, height);
        // Once the ink found lies at or below every row this segment can reach, no later segment
        // can lie lower, so the loop ends.
        if (rows - 1 <= lowest) break;
        const QRect columns = area.intersected(
            QRect(ChainLogic::Pitch * (s - kNeighbours), 0, ChainLogic::Pitch * (2 * kNeighbours + 1), rows));
        if (columns.isEmpty()) continue;
        const Segment& segment = segments[static_cast<size_t>(s)];
        const int x0 = ChainLogic::Pitch * s;
        // The part is stored relative to the segment's own x. Segments alike at different
        // positions then share a key and are drawn once.
        InkKey key{nullptr, segment.figure.get(), nullptr, {}, {}, {}, {}, {}, 0, 0, columns.left() - x0,
                   columns.right() - x0, rows};
        if (const auto& column = segment.column) {
            key.text = column->lines.get();
            key.textY = column->textY;
            key.above = column->above->Text;
            key.below = column->below->Text;
            key.name = column->name->Text;
            key.captionFont = column->above->TextFont;
            key.nameFont = column->name->TextFont;
        }
        if (const auto& transition = segment.transition) {
            key.transition = transition->lines.get();
            key.transitionY = transition->y();
        }
        // Rows already found need not be found again, so what a segment alike left unfound stays so.
        auto found = alike.constFind(key);
        if (found == alike.constEnd()) found = alike.insert(key, lowestInk(s, columns, lowest));
        lowest = std::max(lowest, *found);
    }
    // When nothing is inked, -1 becomes 0, as the header promises.
    return std::max(lowest, 0);
}
