/*
 * Helpers for the input tests: they load a chain of codes into the display window as code,mask
 * links, select by clicking its canvas, and read what the editors show. Clicks go through the
 * window's handle and then settle, as a user's would.
 */
#include "InputSupport.h"

#include "app/AppResources.h"
#include "display/displayWindow.h"
#include "input/InputWindow.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QWindow>

QString everyHexagramSql() { return validDatabaseSql(everyHexagramCode()); }

InputWindow* openInputWindow() { return findWindow<InputWindow>(); }

void showChain(displayWindow* display, std::initializer_list<int> codes) {
    QStringList links;
    const std::vector<int> chain(codes);
    // Each mask is the code XOR the next code, and the last is 0: {56, 0} gives "56,56;0,0".
    for (size_t i = 0; i < chain.size(); ++i) links << QString("%1,%2").arg(chain[i]).arg(i + 1 < chain.size() ? chain[i] ^ chain[i + 1] : 0);
    display->DoLoadHexChain("0,500;" + links.join(';'));
}

void select(displayWindow* display, int k, bool transition) {
    // The first click always falls right of the last column. For k of 0 it is the only one.
    display->Canvas1_MouseDown(ChainLogic::chainWidth(display->virevcount) + 100, 10);
    if (k > 0) display->Canvas1_MouseDown(ChainLogic::columnX(k) + (transition ? 300 : 100), 10);
}

int shownCode(const std::array<ImageWell*, 6>& wells) {
    int code = 0;
    for (size_t i = 0; i < wells.size(); ++i) {
        const PicturePtr held = wells[i]->Image();
        // Well i showing yang sets bit i. Any well showing neither yin nor yang gives -1.
        if (held == yang()) code += 1 << i;
        else if (held != yin()) return -1;
    }
    return code;
}

int shownMask(const std::array<StaticText*, 6>& markers) {
    int mask = 0;
    for (size_t i = 0; i < markers.size(); ++i)
        if (markers[i]->Visible()) mask += 1 << i;
    return mask;
}

void clickOn(QWidget* control) { clickOn(control, control->rect().center()); }

void clickOn(QWidget* control, QPoint at) {
    QWidget* window = control->window();
    // The click is sent to the window at the control's place, so whatever lies on top there
    // receives it.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->mapTo(window, at));
    StartedProgram::settle();
}

void dropText(Window* window, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at(window->width() / 2, window->height() / 2);
    // Drag-enter comes before the drop, as a real drag sends them, both at the window's centre.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}
