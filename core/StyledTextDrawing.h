#pragma once
// Styled text laid out in a width and drawn into any drawing context. Lines break at line ends
// and, inside a style run, at blanks (inside a word only when it is wider than a line); all
// measuring is done on the sections' own pictures, so a text breaks into the same lines on a
// picture and on a printer page.
#include "core/FormattedText.h"

#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace StyledTextDrawing {

// Draws all of st from the top y, each line within width from x. g's text settings are kept.
void DrawStyledText(Graphics& g, const StyledText& st, int x, int y, int width);
// Draws the lines of st that end at or above y + height; returns the undrawn rest, nullptr when
// everything was drawn. g's text settings are kept.
std::shared_ptr<StyledText> DrawStyledText(Graphics& g, const StyledText& st, int x, int y, int width, int height);
// The height of st laid out at width: the advance the whole DrawStyledText makes. g is not used.
int StyledTextHeight(Graphics& g, const StyledText& st, int width);

// A styled text drawn in parts, each part going on where the last one ended, as printing draws a
// long text page after page. The text is laid out once, a line at a time as it is drawn, so all
// the parts together take time linear in the text, however many there are.
class TextFlow {
public:
    explicit TextFlow(const StyledText& st);
    ~TextFlow();
    TextFlow(const TextFlow&) = delete;
    TextFlow& operator=(const TextFlow&) = delete;

    // No character is left to draw (at most the empty line of a final line end).
    bool AtEnd() const;
    // Draws at width from x, the top at y, the lines that end at or above y + height, and answers
    // the height they take. With cutTallLine, a first line taller than the whole height is drawn
    // cut: the rows that fit now, the rest by the next parts, each part showing only its rows.
    // g's text settings are kept.
    int Draw(Graphics& g, int x, int y, int width, int height, bool cutTallLine);
    // What is left to draw, as a styled text (empty when only that empty line is); nullptr when
    // nothing is.
    std::shared_ptr<StyledText> Rest() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

// Printed pages: where the next item goes, the height still free on the page, and page breaks
// that wait until something is drawn on the new page, so that no page is left blank.
class PrintedPages {
public:
    explicit PrintedPages(Graphics& g) : g(g), H(g.Height()), W(g.Width()), R(H) {}

    Graphics& g;
    const int H;  // page height
    const int W;  // page width
    int R;        // height still free on the page

    int top() const { return H - R; }
    // The next item goes on a new page.
    void newPage();
    // Something is about to be drawn at top(): the page waiting to be started is started.
    void beforeDrawing();
    // Prints what is left of the flow at the full page width from top(), going on over as many
    // pages as it needs. A line that does not fit the rest of the page starts the next one; a line
    // taller than a whole page is printed in slices, page after page. A print cancelled stops.
    void print(TextFlow& flow);

private:
    bool used = false;
    bool breakPending = false;
};

// A text laid out once at a width, its lines broken as DrawStyledText breaks them: any band of it is
// drawn by laying out again only the lines from a mark a few lines above the band. What it holds
// grows with the part laid out: the text a part at a time, its lines a mark at a time.
class LaidOutText {
public:
    LaidOutText(const StyledText& st, int width);
    // Lays out at most `steps` steps (a line, or a run of empty lines alike) now, none with 0; the
    // rest is laid out by layOut, or by draw as far as it draws.
    LaidOutText(const StyledText& st, int width, size_t steps);
    // The text `make` makes, made only when it is first laid out (or asked for): until then its
    // height is estimated from `length`, its characters, in `style`, the style of its first run.
    LaidOutText(std::function<StyledText()> make, qsizetype length, const StyleRun& style, int width, size_t steps);
    ~LaidOutText();

    // The text laid out, made now where it is not yet.
    std::shared_ptr<const StyledText> text() const;
    // Whether the text is made.
    bool isMade() const { return made != nullptr; }

    int Width() const { return layoutWidth; }
    // Once the whole text is laid out, its height; before, an estimate from the part laid out, or
    // from the text's length where none is.
    int Height() const;
    int LineCount() const { return lineCount; }
    bool Complete() const { return !pending; }
    // The rows laid out: the whole height once the text is.
    int LaidOutHeight() const { return laidHeight; }
    // Lays out at most `steps` more steps; answers how many it took.
    size_t layOut(size_t steps) const;
    // Draws the lines that reach into the rows top..bottom - 1 of the text (its first row is 0),
    // with the text's top left at (x, y), as DrawStyledText draws them. The lines not laid out yet
    // are laid out first, as far as `layOutAhead` rows below those laid out; those further down are
    // left undrawn. g's text settings are kept.
    void draw(Graphics& g, int x, int y, int top = 0, int bottom = INT_MAX, int layOutAhead = INT_MAX) const;

private:
    // Where a step of the layout (a line, or a run of empty lines alike) starts in the queue, where
    // the piece of its run up to the next line end ends, its top, and the bidirectional controls
    // open before it: a band of a long paragraph is drawn without reading the paragraph again,
    // neither on to its line end nor back to its start.
    struct Mark {
        size_t run;
        qsizetype offset;
        qsizetype pieceEnd;
        int top;
        QString open;
    };
    struct Pending;
    static constexpr size_t StepsPerMark = 16;
    static constexpr qsizetype LongPiece = 256;  // characters of a run up to its line end
    static constexpr qsizetype FedCharacters = 8192;  // of the text queued at a time, at least
    void makeText() const;
    mutable std::shared_ptr<const StyledText> made;
    // Kept whole as far as it is laid out: the lines are laid out again from it.
    mutable FormattedText queue;
    int layoutWidth = 0;
    mutable int guessedHeight = 0;  // before anything is laid out
    // Laid out a part at a time, as the text is drawn or asked to: a cache of the layout.
    mutable std::vector<Mark> marks;  // one every StepsPerMark steps, and one where each long piece starts
    mutable int laidHeight = 0;
    mutable int lineCount = 0;
    mutable std::unique_ptr<Pending> pending;  // until the whole text is laid out
};

// Takes the next line off the front of ft. Every line takes at least one character unless it
// only drops empty runs: a word wider than the whole line is broken between characters, so the
// line holds as much of it as fits (one character when width <= 0), and the rest follows on the
// next lines. The time taken grows with the line, not with the text.
DrawnLine PrepareLine(FormattedText& ft, int width);
// Draws the line with its top at y, aligned within width from x. A line that holds right-to-left
// text or bidirectional controls, or one that starts within controls its paragraph opened before
// it (`open`, in the order they were opened), is ordered whole, as Qt's own layout orders a line.
void DrawLine(DrawnLine& line, Graphics& g, int x, int y, int width);
void DrawLine(DrawnLine& line, Graphics& g, int x, int y, int width, const QString& open);

// The text settings a drawing call keeps for its caller.
inline QString gTextFont;
inline int gTextSize = 0;
inline Color gTextColor;
inline bool gBold = false;
inline bool gItalic = false;
inline bool gUnderline = false;
void SaveGraphicsSettings(const Graphics& g);
void RestoreGraphicsSettings(Graphics& g);

// Saves g's text settings when made and restores them when it ends, by whatever way a drawing call
// ends.
class KeptGraphicsSettings {
public:
    explicit KeptGraphicsSettings(Graphics& g) : g(g) { SaveGraphicsSettings(g); }
    ~KeptGraphicsSettings() { RestoreGraphicsSettings(g); }
    KeptGraphicsSettings(const KeptGraphicsSettings&) = delete;
    KeptGraphicsSettings& operator=(const KeptGraphicsSettings&) = delete;

private:
    Graphics& g;
};

}  // namespace StyledTextDrawing
