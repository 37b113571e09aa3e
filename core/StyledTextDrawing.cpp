#include "core/StyledTextDrawing.h"

#include "core/StyledTextLines.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace StyledTextDrawing {

namespace {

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
    OpenControls open;  // before the cursor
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
            marks.push_back({p.at.run, p.at.offset, p.at.pieceEnd, laidHeight, p.open.text()});
            p.steps = 0;
        }
        const Cursor from = p.at;
        takeStep(queue, p.at, layoutWidth, p.words, false, step);
        p.open.follow(queue, from, p.at);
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
    const KeptGraphicsSettings kept(g);
    Cursor at{mark->run, mark->offset, mark->pieceEnd};
    OpenControls open(mark->open);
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
    const KeptGraphicsSettings kept(g);
    for (Cursor at; at.run < queue.StyleRuns.size();) {
        DrawnLine line = takeLine(queue, at, width, words);
        drawLine(line, g, x, y, width, open);
        y += line.LineTextHeight();
    }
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
