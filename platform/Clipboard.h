#pragma once
// The system clipboard: text (CR line ends become the platform's) and pictures.
#include <QImage>
#include <QString>

class Picture;

class Clipboard {
public:
    QString Text() const;  // CR line ends
    void setText(const QString& text);
    bool TextAvailable() const;
    QImage Picture() const;
    void setPicture(const QImage& picture);
    // What the picture shows, shapes included; false, the clipboard untouched, when the memory for
    // it can not be had.
    bool setPicture(const ::Picture& picture);
    bool PictureAvailable() const;
    void Close() {}
};
