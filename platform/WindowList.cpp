/*
 * Keeps the WindowList singleton's vectors in step as windows are made, opened, shown, reordered
 * and closed, and gives Window.h's free functions their view of it. Every query reads order, front
 * to back; moveToFront and moveToBack reorder it, and remove takes a window out of order, waiting
 * and showQueue together. openWaiting and ShowsTogether raise openDepth, and while it is above
 * zero shows collect in showQueue; when it falls back to zero, flushShows puts them on screen
 * rearmost first and asks the window system to activate the front one. lastActivated keeps
 * Event_Activate to one run per coming to the front.
 */
#include "platform/WindowList.h"

#include "platform/Application.h"
#include "platform/Menus.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <utility>

// -1 for a window not in order; flushShows sorts by this, so such a window is shown last.
int WindowList::position(const Window* window) const {
    const auto it = std::find(order.begin(), order.end(), window);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// Erase-remove drops every copy, so a window queued twice leaves no entry behind.
void WindowList::remove(Window* window) {
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
    waiting.erase(std::remove(waiting.begin(), waiting.end(), window), waiting.end());
    showQueue.erase(std::remove(showQueue.begin(), showQueue.end(), window), showQueue.end());
}

// Only direct sheets move. With order [S1, X, W, S2] and W's sheets S1 and S2: W goes to the
// front, then S2, then S1 are put before it, giving [S1, S2, W, X], so the sheets keep their own
// order.
void WindowList::moveToFront(Window* window) {
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
    order.insert(order.begin(), window);
    std::vector<Window*> sheets;
    for (Window* other : order)
        if (other->sheetParent == window) sheets.push_back(other);
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
        order.erase(std::remove(order.begin(), order.end(), *it), order.end());
        order.insert(order.begin(), *it);
    }
}

void WindowList::moveToBack(Window* window) {
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
    order.push_back(window);
}

void WindowList::activated(Window* window) {
    if (lastActivated == window) return;
    // Set before the handler, so a nested activation of the same window during Event_Activate
    // returns at once.
    lastActivated = window;
    QPointer<Window> guard(window);
    bindMenusTo(window);
    window->Event_Activate();
    // Event_Activate may close or delete the window; nothing more is done for it then.
    if (!guard || guard->isClosed()) return;
    // What the activation made of the menus is this window's, shown in its own bar.
    Application* application = Application::instance();
    if (menuOwner() == guard && application && application->menuBar())
        guard->menus.capture(*application->menuBar());
    runEnablingPass(guard);
}

void WindowList::makeActive(Window* window) {
    expectedActive = window;
    askToActivate(window);
    activated(window);
}

void WindowList::askToActivate(Window* window) {
    // Noted so that askAgainForTheFrontWindow can ask again for the front window once this one
    // maps.
    if (!window->testAttribute(Qt::WA_Mapped)) window->activationKeptByQt = true;
    window->activateWindow();
}

void WindowList::askAgainForTheFrontWindow(Window* mapped) {
    // exchange clears the flag, so each kept request causes at most one new request.
    if (!std::exchange(mapped->activationKeptByQt, false)) return;
    Window* front = nextShown(nullptr);
    if (!front || front == mapped || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    // The manager's activation of the mapped window is the window system catching up, not the user.
    expectedActive = front;
    // Once Qt has read the map and sent the request it kept.
    QTimer::singleShot(0, front, [this, front = QPointer<Window>(front)] {
        // Checked again when the call runs, since the front window or the expected one may have
        // changed or been deleted by then.
        if (front && expectedActive == front && nextShown(nullptr) == front) askToActivate(front);
    });
}

std::vector<Window*> WindowList::shownOtherThan(const Window* leaving) const {
    std::vector<Window*> shown;
    for (Window* window : order)
        if (window != leaving && window->isOpened() && window->isShown()) shown.push_back(window);
    return shown;
}

Window* WindowList::nextShown(const Window* leaving) const {
    const std::vector<Window*> shown = shownOtherThan(leaving);
    return shown.empty() ? nullptr : shown.front();
}

Window* WindowList::frontTypedOn() const {
    Window* front = nextShown(nullptr);
    while (front && front->sheetParent && front->sheetParent->blockingSheet()) front = front->sheetParent;
    return front;
}

void WindowList::activateNext() {
    if (Window* window = nextShown(nullptr)) makeActive(window);
    else lastActivated = nullptr;
}

void WindowList::openWaiting() {
    std::vector<QPointer<Window>> windows;
    // Swapped out first so the walk runs over its own copy; QPointer skips windows deleted by an
    // earlier window's Event_Open.
    windows.swap(waiting);
    ++openDepth;
    for (const QPointer<Window>& window : windows)
        if (window) window->open();
    --openDepth;
    if (openDepth == 0) flushShows();
}

void WindowList::closeAll() {
    // A QPointer copy, as remove changes order and handlers may delete windows.
    for (const QPointer<Window>& window : std::vector<QPointer<Window>>(order.begin(), order.end())) {
        if (!window || window->isClosed()) continue;
        const bool wasOpen = window->isOpened();
        // Set before Event_Close, so the window counts as closed inside its own handler;
        // Event_CancelClose is never asked.
        window->life = Window::Life::Closing;
        remove(window);
        if (wasOpen) window->Event_Close();
        window->finishClosing();
        window->deleteLater();
    }
    for (const QPointer<Window>& window : waiting)
        if (window) window->deleteLater();
    waiting.clear();
    for (const QPointer<Window>& window : closing)
        if (window) window->deleteLater();
    closing.clear();
    lastActivated = nullptr;
    expectedActive = nullptr;
}

void WindowList::flushShows() {
    std::vector<QPointer<Window>> queue;
    queue.swap(showQueue);
    std::vector<Window*> shown;
    for (const QPointer<Window>& window : queue)
        if (window && !window->isClosed() && window->Visible() &&
            std::find(shown.begin(), shown.end(), window.data()) == shown.end())
            shown.push_back(window);
    std::sort(shown.begin(), shown.end(),
              [this](Window* a, Window* b) { return position(a) > position(b); });
    std::vector<QPointer<Window>> guarded(shown.begin(), shown.end());
    for (const QPointer<Window>& window : guarded) {
        if (!window || window->isClosed()) continue;
        window->showNow();
        // Cleared each time, so every window shown here runs Event_Activate, even the one
        // activated last.
        lastActivated = nullptr;
        activated(window);
    }
    // The front-most of them is the one the window system is to make active.
    for (auto it = guarded.rbegin(); it != guarded.rend(); ++it)
        if (*it && !(*it)->isClosed()) {
            expectedActive = *it;
            askToActivate(*it);
            break;
        }
}

int WindowCount() { return static_cast<int>(WindowList::get().order.size()); }

Window* windowAt(int index) {
    const auto& order = WindowList::get().order;
    if (index < 0 || index >= static_cast<int>(order.size())) return nullptr;
    return order[static_cast<size_t>(index)];
}

Window* frontWindow() { return windowAt(0); }

// A window still waiting to open, or a hidden one, owns no dialog.
Window* dialogOwner() {
    Window* front = frontWindow();
    // A window that waits for the application to start may never open (a start that ends early).
    if (!front || !front->Visible() || !front->isOpened()) return nullptr;
    front->placeForShowing();
    return front;
}

std::vector<QPointer<Window>> windowSnapshot() {
    const auto& order = WindowList::get().order;
    return std::vector<QPointer<Window>>(order.begin(), order.end());
}

void openWaitingWindows() { WindowList::get().openWaiting(); }

ShowsTogether::ShowsTogether() { ++WindowList::get().openDepth; }

ShowsTogether::~ShowsTogether() {
    WindowList& list = WindowList::get();
    // Nested ShowsTogether and openings share openDepth; only the outermost flushes.
    if (--list.openDepth == 0) list.flushShows();
}

void closeAllWindows() { WindowList::get().closeAll(); }

// After the user's input, activations from the window system count again.
void noteUserInput() { WindowList::get().expectedActive = nullptr; }
