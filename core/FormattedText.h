#pragma once
// The styled-text layout's working model: a text as a queue of single-style runs, each holding at
// most one line end and only at its end; and the laid-out lines, made of sections that measure
// themselves on a small picture of their own.
#include "platform/Graphics.h"
#include "platform/StyledText.h"

#include <QFontMetricsF>
#include <deque>
#include <memory>
#include <vector>

class FormattedTextRun {
public:
    FormattedTextRun() = default;
    // The style run's text and style; the alignment stays 0 for the caller to set.
    explicit FormattedTextRun(const StyleRun& sr);

    FormattedTextRun MakeCopy() const { return *this; }
    // The text and style as a style run; the alignment is not carried.
    StyleRun ToStyleRun() const;

    QString Text;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QString TextFont;
    int TextSize = 0;
    Color TextColor = RGB(0, 0, 0);
    int Alignment = 0;  // of the paragraph the run came from: 0 or 1 left, 2 centred, 3 right
};

class FormattedText {
public:
    FormattedText() = default;
    // The queue of st's style runs, split after every line end (CR, LF, CR LF, and the line and
    // paragraph separators, each replaced by the platform's end-of-line text); each piece carries the alignment of
    // the paragraph that holds its style run's first character. A CR LF split between two style
    // runs is one line end, as it is one paragraph end of st. With splitLines false, a run keeps
    // all its line ends and only the empty piece after a final one is split off: the same pieces in
    // far fewer runs, for a layout that reads a piece up to its line end.
    explicit FormattedText(const StyledText& st, bool splitLines = true);

    // A deep copy: the two queues change independently.
    FormattedText MakeCopy() const { return *this; }
    // The runs appended in queue order; the alignments are lost.
    std::shared_ptr<StyledText> ToStyledText() const;
    // The first paragraph of st holding pos (both ends included), 0 when none does.
    static int FindParagraph(const StyledText& st, int pos);

    std::deque<FormattedTextRun> StyleRuns;  // front first
};

// A styled text queued as FormattedText(st, false) queues it, a part at a time: a part ends at a
// line end or at its run's end, so a layout that reads a piece up to its line end reads the same
// lines from the parts as from the whole queue. Only the parts fed are copied, and only where their
// line ends change; making the feed reads none of the text.
class QueueFeed {
public:
    explicit QueueFeed(const StyledText& st);

    bool atEnd() const { return run >= runs.size(); }
    // Appends the next part to the queue: the run from where the last part ended to its first line
    // end at least `characters` on (to the run's end where there is none), and the empty piece
    // after a run's final line end; again until the queue ends with a line end or the text does, so
    // that every line begun in the queue ends in it.
    // Where given, `partStarts` takes the characters of the text before each run appended.
    void feed(FormattedText& queue, qsizetype characters, std::vector<qsizetype>* partStarts = nullptr);
    // The characters of the text before the next part, and all of them.
    qsizetype fed() const { return before + offset; }
    qsizetype total() const { return characters; }
    // The style of the text's first run; nullptr for a text of no runs.
    const FormattedTextRun* firstStyle() const { return runs.empty() ? nullptr : &runs.front(); }

private:
    // Appends the part of run `run` from `offset` on; answers whether it ends with a line end.
    bool feedPart(FormattedText& queue, qsizetype characters, std::vector<qsizetype>* partStarts);
    std::vector<FormattedTextRun> runs;  // the style runs, their texts as they stand
    std::vector<qsizetype> starts;       // where each run's text is read from: 1 past an LF that ends a CR LF
    size_t run = 0;
    qsizetype offset = 0;      // within the run's text
    qsizetype before = 0;      // the characters of the runs before `run`
    qsizetype characters = 0;  // of all the runs
};

// The measures of one text style, as a picture's drawing context gives them: the width of a text
// (its line ends neither measured nor drawn), the line height and the ascent. Measures of a style
// are made once and shared.
class TextMeasure {
public:
    static std::shared_ptr<const TextMeasure> of(const QString& font, int size, bool bold, bool italic, bool underline);

    double width(QStringView text) const;
    // The font's average character width: an estimate before anything of a text is measured.
    double averageWidth() const { return metrics.averageCharWidth(); }
    // Whether c, after `before` (null at a text's start), keeps a text of such characters exactly
    // as wide as the sum of what each character adds to the one before it: c is a letter of the
    // Latin script in the font itself, and whatever the font's tables do to the two, as HarfBuzz
    // shapes them, they do to the two alone.
    bool pairwise(QChar before, QChar c) const;
    int height() const { return lineHeight; }
    int ascent() const { return lineAscent; }
    int pixelSize() const { return size; }

private:
    TextMeasure(const QFont& font);
    struct Shaping;
    QFont font;
    QFontMetricsF metrics;
    mutable std::shared_ptr<Shaping> shaping;  // made when first asked
    int lineHeight = 0;
    int lineAscent = 0;
    int size = 0;
};

// A single-style piece of one laid-out line.
class DrawnSection {
public:
    // Measures in the section's style at its first measure: style changes after the first measure
    // do not reach it, text changes do.
    int SectionTextHeight();
    int SectionTextAscent();
    int SectionWidth();
    // Puts the style on g: font, size, bold, italic, underline and colour.
    void SetTo(Graphics& g) const;
    // Takes the run's style, neither its text nor its alignment.
    void SetFrom(const FormattedTextRun& run);

    QString SectionText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int TextSize = 0;
    QString TextFont;
    Color TextColor = RGB(0, 0, 0);
    std::shared_ptr<const TextMeasure> Measure;  // the style of the first measure

    // The measures of the section's style, taken at the first measure.
    const TextMeasure& measure();
};

class DrawnLine {
public:
    // The largest ascent and height of the sections, 0 without sections; the sum of their widths.
    int LineTextAscent();
    int LineTextHeight();
    int LineWidth();

    std::vector<DrawnSection> Sections;  // left to right
    int LineAlignment = 0;
};
