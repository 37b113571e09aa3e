#pragma once
// The line-taking of the styled-text layout: the next line of a queue of runs, read from a cursor
// without changing the queue, each run's words fitted to the rest of the line by their estimates
// and measured whole only near its edge.
#include "core/StyledTextMeasure.h"

#include <memory>
#include <utility>

namespace StyledTextDrawing {

// Where the layout stands in a queue it reads without changing: the runs before `run` are laid
// out, and so are the first `offset` characters of run `run`.
struct Cursor {
    size_t run = 0;
    qsizetype offset = 0;
    qsizetype pieceEnd = 0;  // where the piece at the cursor ends, once found: a run is searched once
};

// The rest of the run from the cursor on, up to and with its first line end.
QStringView pieceAt(const FormattedText& ft, Cursor& at);
// Moves the cursor `length` characters on within its run, to the next run from the run's end.
void advance(const FormattedText& ft, Cursor& at, qsizetype length);
// Takes the next line of ft from the cursor on into `line`, in place of its sections, and moves the
// cursor past it. Without `withText`, the sections' texts are left unset where the line's height
// and breaks do not need them.
void takeLine(const FormattedText& ft, Cursor& at, int width, WordWidths& words, DrawnLine& line, bool withText);
DrawnLine takeLine(const FormattedText& ft, Cursor& at, int width, WordWidths& words);
// The queue from the cursor on, as a styled text.
std::shared_ptr<StyledText> restFrom(const FormattedText& ft, Cursor at);

// The next step of a layout from the cursor on, past which it moves the cursor: `count` empty lines
// alike, each a line end alone in one style, or one line. `line` is the first of them. A step is
// taken in place of the last one, reusing its storage.
struct Step {
    DrawnLine line;
    int count = 1;
    int height = 0;  // of each line
};
void takeStep(const FormattedText& ft, Cursor& at, int width, WordWidths& words, bool withText, Step& step);

// The explicit bidirectional controls left open where a line starts: the embeddings, overrides and
// isolates that the lines of its paragraph before it opened and did not close. Each line of a
// paragraph is ordered within them, as the whole paragraph is in Qt's own layout.
class OpenControls {
public:
    OpenControls() = default;
    // Controls opened as `open` holds them, in the order they were opened.
    explicit OpenControls(QString open) : open(std::move(open)) {}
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
    // Follows the text of ft from the cursor `from` up to the cursor `to`.
    void follow(const FormattedText& ft, Cursor from, Cursor to);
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

}  // namespace StyledTextDrawing
