/*
 * Loads text and pictures from Qt's resource paths under :/resources by type and number, and
 * counts each attempt, found or not, for resourceReads.
 */
#include "platform/Resources.h"

#include "platform/Graphics.h"

#include <QFile>
#include <QImage>

namespace {
int reads = 0;
}

std::optional<QString> GetResource(const QString& type, int id) {
    ++reads;
    QFile file(QString(":/resources/%1/%2").arg(type).arg(id));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return withCarriageReturns(QString::fromUtf8(file.readAll()));
}

PicturePtr GetPicture(int id) {
    ++reads;
    const QImage image(QString(":/resources/PICT/%1").arg(id));
    if (image.isNull()) return nullptr;
    // The image is painted onto a new picture of its own size, from the top-left corner.
    PicturePtr picture = NewPicture(image.width(), image.height(), 32);
    if (!picture) return nullptr;
    picture->graphics()->painter().drawImage(0, 0, image);
    return picture;
}

int resourceReads() { return reads; }
