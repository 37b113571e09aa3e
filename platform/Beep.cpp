/*
 * Makes the system beep both heard and seen: the sound plays, and a visible window also asks the
 * window system for attention and gets a brief highlight-coloured tint that lets clicks through
 * and deletes itself.
 */
#include "platform/Beep.h"

#include "platform/Window.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QTimer>

namespace {

// How long the window stays tinted.
constexpr int FlashMilliseconds = 180;

// A tint over the whole window that lets every click through and goes by itself.
void flash(QWidget* window) {
    // A tint still showing from an earlier beep is reused rather than stacked.
    QWidget* tint = window->findChild<QWidget*>("beepFlash", Qt::FindDirectChildrenOnly);
    if (!tint) {
        tint = new QWidget(window);
        tint->setObjectName("beepFlash");
        tint->setAttribute(Qt::WA_TransparentForMouseEvents);
        QColor colour = window->palette().color(QPalette::Highlight);
        colour.setAlpha(90);
        QPalette palette = tint->palette();
        palette.setColor(QPalette::Window, colour);
        tint->setPalette(palette);
        tint->setAutoFillBackground(true);
    }
    tint->setGeometry(window->rect());
    tint->raise();
    tint->show();
    QPointer<QWidget> guard(tint);
    QTimer::singleShot(FlashMilliseconds, tint, [guard] {
        if (guard) guard->deleteLater();
    });
}

}  // namespace

void Beep() {
    QWidget* window = QApplication::activeWindow();
    // With no active window of the application, the program's front window takes the flash.
    if (!window) window = frontWindow();
    Beep(window);
}

void Beep(QWidget* window) {
    systemBeep();
    // A missing or hidden window still gets the sound, but no alert or flash.
    if (!window || !window->isVisible()) return;
    QApplication::alert(window);
    flash(window);
}
