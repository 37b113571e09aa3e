/*
 * Wraps Qt's application clipboard: text is converted by withCarriageReturns when read and by
 * displayLines when written, so callers see CR line ends; pictures pass as QImage.
 */
#include "platform/Clipboard.h"

#include "platform/Dialogs.h"
#include "platform/Graphics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString Clipboard::Text() const { return withCarriageReturns(QGuiApplication::clipboard()->text()); }

void Clipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(displayLines(text)); }

// The clipboard may hold no data at all, so a null mimeData answers false before hasText is asked.
bool Clipboard::TextAvailable() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

QImage Clipboard::Picture() const { return QGuiApplication::clipboard()->image(); }

void Clipboard::setPicture(const QImage& picture) { QGuiApplication::clipboard()->setImage(picture); }

// A null image from toImage returns false before the clipboard is touched.
bool Clipboard::setPicture(const ::Picture& picture) {
    const QImage image = picture.toImage();
    if (image.isNull()) return false;
    setPicture(image);
    return true;
}

bool Clipboard::PictureAvailable() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}
