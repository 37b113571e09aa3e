// The display window on a scaled screen: the canvas paints the chain at the screen's device pixel
// ratio, while the pictures made of the drawing (the copy) keep a pixel a unit.
#include "DisplaySupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

const QColor Upper(30, 30, 200), White(255, 255, 255);

// The canvas as it paints on a screen of `ratio` device pixels a unit, at device resolution.
QImage paintedAt(displayWindow* display, qreal ratio) {
    const QSize size(display->Canvas1->Width(), display->Canvas1->Height());
    QImage pixels((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    pixels.setDevicePixelRatio(ratio);
    pixels.fill(Qt::white);
    {
        Graphics g(pixels);
        display->Canvas1_Paint(g);
    }
    return pixels;
}

// Whether every 2 x 2 block of device pixels in the rectangle (device coordinates, even) is of one
// colour: what a drawing made at a pixel a unit and stretched to twice its size shows.
bool madeOfDoubledPixels(const QImage& image, const QRect& area) {
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2)
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p) return false;
        }
    return true;
}

}  // namespace

using ScaledScreen = DisplayTest;

TEST_F(ScaledScreen, TheCanvasPaintsAtTheScreensPixelsAndTheCopyKeepsAPixelAUnit) {
    build({63, 0});
    // Start settings: figures 50 wide at x0 + 100, their top at 37, lines 5 thick every 8 pixels:
    // the top line of hexagram 63 spans x 100 to 149 around row 39.
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage painted = paintedAt(display, ratio);
        const auto at = [&](double x, double y) { return painted.pixelColor(int(x * ratio), int(y * ratio)); };
        // The line's ends fall between two device pixels, each of its own colour, with no blur.
        EXPECT_EQ(at(100, 39), Upper);
        EXPECT_EQ(painted.pixelColor(int(100 * ratio) - 1, int(39 * ratio)), White);
        EXPECT_EQ(painted.pixelColor(int(150 * ratio) - 1, int(39 * ratio)), Upper);
        EXPECT_EQ(at(150, 39), White);
        if (ratio == 2.0) {
            // The captions' letters are drawn at the screen's pixels, not stretched from a pixel a unit.
            ASSERT_TRUE(hasInk(painted, 0, 0, painted.width(), 37 * 2));
            EXPECT_FALSE(madeOfDoubledPixels(painted, QRect(0, 0, 250 * 2, 37 * 2)));
        }
    }

    // Copied after a paint at twice the pixels, the picture is the drawing at a pixel a unit.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(display, Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.devicePixelRatio(), 1.0);
    EXPECT_EQ(copied.width(), display->drawbuffer->Width());
    const QImage whole = drawing();
    ASSERT_LE(copied.height(), whole.height());
    EXPECT_TRUE(copied.convertToFormat(whole.format()) == whole.copy(0, 0, whole.width(), copied.height()));
    // And the canvas at a pixel a unit again shows what the drawing holds.
    const QImage again = paintedAt(display, 1.0);
    const int w = std::min(again.width(), whole.width()), h = std::min(again.height(), whole.height());
    EXPECT_TRUE(again.copy(0, 0, w, h) == whole.convertToFormat(again.format()).copy(0, 0, w, h));
}
