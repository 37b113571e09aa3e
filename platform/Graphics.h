#pragma once
// Pictures and their drawing context. A picture is a QImage, white when made; its Graphics is a
// painter on it with the text settings and the colour the program sets before it draws. The
// printer's Graphics is the same class, scaled to 72 units per inch, so a text measured for a
// picture lands the same on paper.
#include "platform/Outcome.h"
#include "platform/Types.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PrintOutput;
class Object2D;
class Group2D;
class Picture;

// Font size, in pixels (units), that a size of 0 stands for.
constexpr int kDefaultTextSize = 12;

// The font for a set of text settings; an empty name gives the default family, size 0 the default
// size. Every measure and every drawing of text goes through it.
QFont textFont(const QString& name, int size, bool bold, bool italic, bool underline);

// One line of text in at most `width` pixels of the font: the whole text when it fits, else its
// longest beginning that fits followed by an ellipsis. Only as many characters as such a line can
// show are measured, so a text of megabytes costs no more than a short one.
QString elidedLine(const QString& text, const QFont& font, double width);
// The most characters a line `width` pixels wide is taken to show: one a pixel.
qsizetype charactersShown(double width);

class Graphics {
public:
    // Draws on the device (a picture's image, or a widget inside its paint event), which must
    // outlive this context.
    explicit Graphics(QPaintDevice& device);
    // Draws on the pages of a print, one unit being 1/72 inch from the top left of the printable
    // area. The print job ends when the context is destroyed; a file is written only by finish().
    explicit Graphics(std::unique_ptr<PrintOutput> output);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Text settings. TextSize is in pixels (units); 0 means kDefaultTextSize.
    QString TextFont;
    int TextSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    // Colour of text, lines and fills.
    Color ForeColor = RGB(0, 0, 0);

    // Size of the drawing area in units.
    int Width() const { return width; }
    int Height() const { return height; }

    QFont font() const { return textFont(TextFont, TextSize, Bold, Italic, Underline); }

    // Draws the text with its baseline at y. Line-end characters are neither drawn nor measured.
    void DrawString(const QString& text, double x, double y);
    double StringWidth(const QString& text) const;
    int TextHeight() const;  // the distance from one line's top to the next
    int TextAscent() const;

    void ClearRect(int x, int y, int width, int height);  // to white (clear on a vector picture)
    void FillRect(int x, int y, int width, int height);
    void DrawRect(int x, int y, int width, int height);   // a one-unit outline inside the rectangle

    // The whole picture at its own size with its top left at (x, y), vector shapes included.
    void DrawPicture(const Picture& picture, double x, double y);
    // The source part (sourceX, sourceY, sourceWidth, sourceHeight) into the destination rectangle.
    void DrawPicture(const Picture& picture, double x, double y, double width, double height,
                     double sourceX, double sourceY, double sourceWidth, double sourceHeight);
    // A vector shape or group with its origin at (x, y).
    void DrawObject(const Object2D& shape, double x, double y);

    // Ends the printed page and starts the next one, and reports it to the print's progress;
    // nothing on a picture or on a print stopped. A page that could not be written stops the print.
    void NextPage();
    // From now on each page the print starts, this first one included, is reported to `progress`,
    // and the last one again before finish() puts the file in place; an answer false cancels the
    // print.
    void setPageProgress(std::function<bool(int page)> progress);
    // The print stopped: the user cancelled it, or its file could not be written (finish() says
    // why). Nothing more is drawn, the job is dropped, and the chosen file is as it was.
    bool Cancelled() const { return cancelled; }
    // Ends the print job, or says why it was not written whole: the failure's `why` is the
    // system's reason the file could not be written, empty for a print cancelled. A file is put
    // in place of the chosen one only now, whole. Done on a picture.
    Outcome<void> finish();
    // The file the print job writes; empty for a printer or a picture.
    QString outputFile() const;

    QPainter& painter() { return paint; }

private:
    void stopPrint(const Failure& why);

    std::unique_ptr<PrintOutput> output;  // declared before the painter, which ends first
    QPainter paint;
    std::optional<Outcome<void>> written;  // set by finish() or as the print stops
    std::function<bool(int page)> pageProgress;
    int page = 1;
    bool cancelled = false;
    int width = 0;
    int height = 0;
};

class Picture {
public:
    // Depth 0 is a vector picture: transparent pixels under the shapes of Objects, which take no
    // memory until something is drawn on them. Every other depth is a bitmap filled with white that
    // keeps exact colours (the depth is only recorded); its pixels are null when they could not be
    // had.
    Picture(int width, int height, int depth);
    // A bitmap picture of depth `depth` (not 0) holding `pixels`, which are not copied.
    Picture(QImage pixels, int depth);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int Width() const { return size.width(); }
    int Height() const { return size.height(); }
    int Depth() const { return depth; }

    // The picture's drawing context, made at first use; nullptr when its pixels can not be had.
    Graphics* graphics();

    // The colour at column x, row y from the top left (the program's RGBSurface.Pixel).
    Color Pixel(int x, int y) const;

    // The shapes of a vector picture, drawn over its pixels.
    std::shared_ptr<Group2D> Objects;

    // The pixels as they are (without the shapes of Objects); null while a vector picture has none.
    const QImage& image() const { return pixels; }
    // What the picture shows, shapes included, as a copy that later drawing does not reach; a null
    // image when the memory for it can not be had. A bitmap not drawn on through graphics() gives
    // its pixels shared, not copied: drawing on either later copies them first.
    QImage toImage() const;

private:
    QSize size;
    QImage pixels;
    int depth;
    std::unique_ptr<Graphics> context;
};

// The largest picture the program makes: no side longer than 32,767 pixels, which common programs
// take, and no more than 2^25 pixels (128 MB) in all.
constexpr int kLargestPictureSide = 32767;
constexpr qint64 kLargestPicturePixels = qint64(1) << 25;
// Whether a picture of width x height, both positive, lies within those bounds.
bool pictureSizeAllowed(int width, int height);

// Pixels of width x height in a bitmap picture's format, filled with `fill`; a null image when the
// size is not allowed or the memory can not be had.
QImage NewPixels(int width, int height, const QColor& fill);

// A new picture, or nullptr when the width or the height is not positive, or when a bitmap's size
// is not allowed or its pixels can not be had. A vector picture of any size is made; its pixels
// are bounded when they are drawn on or copied.
std::shared_ptr<Picture> NewPicture(int width, int height, int depth);
