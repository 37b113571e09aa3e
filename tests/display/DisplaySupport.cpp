/*
 * Starts the program on a small test database with its display window at a known size, takes the
 * display window and closes the input window. The test fixture then lets a test reset the chain,
 * append hexagrams one by one, pump events until pending layout ends, and draw the selection by
 * itself. The free helpers scan a clamped rectangle of an image for dark pixels.
 */
#include "DisplaySupport.h"

#include "core/M_globals.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QPainter>

QString displayDatabaseSql(const QString& moreSql) {
    // Codes 4 and 9 are left out, so that a chain can meet a hexagram the table does not hold.
    return validDatabaseSql({0, 1, 5, 6, 7, 12, 21, 42, 45, 56, 62, 63}) +
           "UPDATE ProgramPrefs SET DisplayW = '30,10,500,500';\n" + moreSql;
}

DisplayTest::DisplayTest(const QString& moreSql) : program(displayDatabaseSql(moreSql)) {
    takeHexagramCodesNote(program);
    display = displayWindow::instance();
    StartedProgram::closeInputWindow();
    M_globals::isspeaking = false;
}

void DisplayTest::emptyChain() {
    display->virev.clear();
    display->virevcount = 0;
    display->theHexChain.clear();
    // The drawing goes back to a 250 by 500 picture with an empty selection, and the horizontal
    // scroll bar is refitted to it.
    display->drawbuffer = std::make_shared<ChainPicture>(250, 500);
    display->selbuffer = std::make_shared<Group2D>();
    display->checkscrollbarH();
}

QImage DisplayTest::overlay() const {
    // The image is transparent and the drawing's size, so only what the selection paints shows, at
    // the drawing's own coordinates.
    QImage image(display->drawbuffer->Width(), display->drawbuffer->Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    display->selbuffer->draw(painter, 0, 0);
    return image;
}

void DisplayTest::build(std::initializer_list<int> codes) {
    for (int code : codes) display->newhex(code, true);
}

void layOutTheRest(displayWindow* display) {
    // The event cap makes a layout that never ends fail the assertion instead of hanging the test.
    for (int events = 0; display->layingOut() && events < 1000000; ++events) QCoreApplication::processEvents();
    ASSERT_FALSE(display->layingOut());
}

namespace {
// Any colour whose grey level is under 128 counts as ink.
bool isInk(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }
}  // namespace

bool hasInk(const QImage& image, int x, int y, int width, int height) {
    return firstInkRow(image, x, y, width, height) >= 0;
}

int firstInkRow(const QImage& image, int x, int y, int width, int height) {
    // The rectangle is clipped to the image: for y = -5 and height 10, only rows 0 to 4 are
    // scanned. A rectangle wholly outside gives -1.
    for (int row = std::max(y, 0); row < std::min(y + height, image.height()); ++row)
        for (int column = std::max(x, 0); column < std::min(x + width, image.width()); ++column)
            if (isInk(image, column, row)) return row;
    return -1;
}

int lastInkRow(const QImage& image, int x, int y, int width, int height) {
    // The scan runs bottom up, so the first inked row it meets is the last one.
    for (int row = std::min(y + height, image.height()) - 1; row >= std::max(y, 0); --row)
        for (int column = std::max(x, 0); column < std::min(x + width, image.width()); ++column)
            if (isInk(image, column, row)) return row;
    return -1;
}
