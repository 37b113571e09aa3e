#include "platform/Graphics.h"

#include "platform/PrintOutput.h"
#include "platform/VectorShapes.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace {

// Line ends close a laid-out line; they take no room and draw nothing.
QString withoutLineEnds(const QString& text) {
    QString visible = text;
    visible.remove(QChar('\r'));
    visible.remove(QChar('\n'));
    return visible;
}

QImage::Format pictureFormat(int depth) {
    return depth == 0 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

// Asks the system to back the whole 2 MB pages inside the `bytes` at `start` with huge pages: a
// large picture's first fill then takes a few hundred faults of the memory instead of one for every
// 4 KB, which is most of the time it takes to make one. Only a hint: the bytes stay as they are.
void adviseHugePages(uchar* start, qsizetype bytes) {
    constexpr std::uintptr_t HugePage = 2 * 1024 * 1024;
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(start) + std::uintptr_t(bytes)) & ~(HugePage - 1);
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

// Pixels of the size and the depth's format filled with `fill`; a null image when the size is not
// allowed or the memory can not be had.
QImage filledPixels(QSize size, int depth, const QColor& fill) {
    if (!pictureSizeAllowed(size.width(), size.height())) return QImage();
    QImage pixels(size, pictureFormat(depth));
    if (pixels.isNull()) return pixels;
    // Not yet shared: bits() does not copy.
    adviseHugePages(pixels.bits(), pixels.sizeInBytes());
    pixels.fill(fill);
    return pixels;
}

}  // namespace

QFont textFont(const QString& name, int size, bool bold, bool italic, bool underline) {
    QFont font;
    if (!name.isEmpty()) font.setFamily(name);
    font.setPixelSize(size > 0 ? size : kDefaultTextSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Unhinted glyph advances are the same at every resolution, so a text measures alike on a
    // picture and on a printer page.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

qsizetype charactersShown(double width) { return std::max<qsizetype>(64, static_cast<qsizetype>(width)); }

QString elidedLine(const QString& text, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    const qsizetype most = charactersShown(width);
    if (text.size() <= most && metrics.horizontalAdvance(text) <= width) return text;
    // Past what a line can show, the text is cut unmeasured; the ellipsis stays if the beginning
    // happens to fit.
    QString head = text.left(most);
    if (head.size() < text.size()) {
        if (head.back().isHighSurrogate()) head.chop(1);
        head += QChar(0x2026);
    }
    return metrics.elidedText(head, Qt::ElideRight, width);
}

Graphics::Graphics(QPaintDevice& device) : width(device.width()), height(device.height()) {
    paint.begin(&device);
}

Graphics::Graphics(std::unique_ptr<PrintOutput> job) : output(std::move(job)) {
    const Outcome<QPagedPaintDevice*> device = output->device();
    if (!device) {
        cancelled = true;
        written = device;
        return;
    }
    QPagedPaintDevice* pages = *device;
    const QRectF area = pages->pageLayout().paintRect(QPageLayout::Point);
    width = Int(area.width());
    height = Int(area.height());
    if (paint.begin(pages)) paint.scale(pages->logicalDpiX() / 72.0, pages->logicalDpiY() / 72.0);
}

Graphics::~Graphics() {
    if (paint.isActive()) paint.end();
}

void Graphics::DrawString(const QString& text, double x, double y) {
    if (!paint.isActive()) return;
    paint.setFont(font());
    paint.setPen(ForeColor);
    paint.drawText(QPointF(x, y), withoutLineEnds(text));
}

double Graphics::StringWidth(const QString& text) const {
    return QFontMetricsF(font()).horizontalAdvance(withoutLineEnds(text));
}

int Graphics::TextHeight() const { return QFontMetrics(font()).lineSpacing(); }

int Graphics::TextAscent() const { return QFontMetrics(font()).ascent(); }

void Graphics::ClearRect(int x, int y, int w, int h) {
    if (!paint.isActive()) return;
    const auto* image = dynamic_cast<const QImage*>(paint.device());
    if (image && image->hasAlphaChannel()) {
        paint.save();
        paint.setCompositionMode(QPainter::CompositionMode_Source);
        paint.fillRect(QRect(x, y, w, h), Qt::transparent);
        paint.restore();
    } else {
        paint.fillRect(QRect(x, y, w, h), Qt::white);
    }
}

void Graphics::FillRect(int x, int y, int w, int h) {
    if (paint.isActive()) paint.fillRect(QRect(x, y, w, h), ForeColor);
}

void Graphics::DrawRect(int x, int y, int w, int h) {
    if (!paint.isActive() || w <= 0 || h <= 0) return;
    // Four one-unit bands, so the outline lies inside the rectangle at any scale.
    paint.fillRect(QRect(x, y, w, 1), ForeColor);
    paint.fillRect(QRect(x, y + h - 1, w, 1), ForeColor);
    paint.fillRect(QRect(x, y, 1, h), ForeColor);
    paint.fillRect(QRect(x + w - 1, y, 1, h), ForeColor);
}

void Graphics::DrawPicture(const Picture& picture, double x, double y) {
    DrawPicture(picture, x, y, picture.Width(), picture.Height(), 0, 0, picture.Width(), picture.Height());
}

void Graphics::DrawPicture(const Picture& picture, double x, double y, double w, double h, double sourceX,
                           double sourceY, double sourceWidth, double sourceHeight) {
    if (!paint.isActive() || w <= 0 || h <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
    const QRectF target(x, y, w, h);
    if (!picture.image().isNull())
        paint.drawImage(target, picture.image(), QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
    if (picture.Objects && picture.Objects->Count() > 0) {
        paint.save();
        paint.setClipRect(target, Qt::IntersectClip);
        paint.translate(x, y);
        paint.scale(w / sourceWidth, h / sourceHeight);
        picture.Objects->draw(paint, -sourceX, -sourceY);
        paint.restore();
    }
}

void Graphics::DrawObject(const Object2D& shape, double x, double y) {
    if (paint.isActive()) shape.draw(paint, x, y);
}

void Graphics::NextPage() {
    if (!output || !paint.isActive()) return;
    if (const Outcome<void> next = output->newPage(); !next) return stopPrint(next.failure());
    ++page;
    if (pageProgress && !pageProgress(page)) stopPrint(Failure{});
}

void Graphics::setPageProgress(std::function<bool(int page)> progress) {
    pageProgress = std::move(progress);
    if (output && paint.isActive() && pageProgress && !pageProgress(page)) stopPrint(Failure{});
}

void Graphics::stopPrint(const Failure& why) {
    cancelled = true;
    written = why;
    pageProgress = nullptr;
    output->abort();
    if (paint.isActive()) paint.end();
}

Outcome<void> Graphics::finish() {
    if (!written) {
        const bool ended = !paint.isActive() || paint.end();
        // A cancel given while the last page was drawn and ended is seen before the file is put in
        // place.
        if (ended && output && pageProgress && !pageProgress(page)) stopPrint(Failure{});
        else if (!ended) written = Failure{};
        else if (output) written = output->commit();
        else written = Outcome<void>();
    }
    pageProgress = nullptr;
    return *written;
}

QString Graphics::outputFile() const { return output ? output->file() : QString(); }

Picture::Picture(int width, int height, int depth) : size(qMax(width, 0), qMax(height, 0)), depth(depth) {
    if (depth == 0) {
        Objects = std::make_shared<Group2D>();
    } else {
        pixels = filledPixels(size, depth, QColor(Qt::white));
    }
}

Picture::Picture(QImage image, int depth) : size(image.size()), pixels(std::move(image)), depth(depth) {}

Picture::~Picture() = default;

Graphics* Picture::graphics() {
    if (size.isEmpty()) return nullptr;
    if (pixels.isNull() && depth == 0) pixels = filledPixels(size, depth, QColor(Qt::transparent));
    if (pixels.isNull()) return nullptr;
    if (!context) context = std::make_unique<Graphics>(pixels);
    return context.get();
}

Color Picture::Pixel(int x, int y) const {
    if (pixels.isNull()) return QColor(Qt::transparent);
    return QColor::fromRgba(pixels.pixel(x, y));
}

QImage Picture::toImage() const {
    const bool shapes = Objects && Objects->Count() > 0;
    // A painter that is still active writes to the pixels it began on, shared or not.
    if (!context && !shapes && !pixels.isNull()) return pixels;
    QImage copy = pixels.isNull() ? filledPixels(size, depth, QColor(Qt::transparent)) : pixels.copy();
    if (copy.isNull()) return copy;
    if (shapes) {
        QPainter painter(&copy);
        Objects->draw(painter, 0, 0);
    }
    return copy;
}

QImage NewPixels(int width, int height, const QColor& fill) { return filledPixels(QSize(width, height), 16, fill); }

bool pictureSizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kLargestPictureSide && height <= kLargestPictureSide &&
           qint64(width) * height <= kLargestPicturePixels;
}

std::shared_ptr<Picture> NewPicture(int width, int height, int depth) {
    if (width <= 0 || height <= 0) return nullptr;
    auto picture = std::make_shared<Picture>(width, height, depth);
    if (depth != 0 && picture->image().isNull()) return nullptr;
    return picture;
}
