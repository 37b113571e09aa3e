#pragma once
// The platform's list of windows, front to back by activation, with the windows waiting to open or to
// show and those closed and not yet deleted. Only the window layer includes it; the rest of the program
// walks the windows through Window.h (WindowCount, windowAt, windowSnapshot).
#include "platform/Application.h"
#include "platform/Menus.h"
#include "platform/Window.h"

#include <QPointer>
#include <algorithm>
#include <vector>


// The platform's bookkeeping of windows. Windows shown while another window opens are shown
// together when the outermost opening ends, rearmost first, so that the window system ends with
// the same window in front as the list.
class WindowList {
public:
    static WindowList& get() {
        static WindowList list;
        return list;
    }

    std::vector<Window*> order;  // front to back
    std::vector<QPointer<Window>> waiting;
    std::vector<QPointer<Window>> showQueue;
    // Windows closed and not yet deleted (see Window::Close).
    std::vector<QPointer<Window>> closing;
    int openDepth = 0;
    // The window our own showing made active, until it is active or the user acts: activations of
    // others meanwhile are passed over, and a key typed on the window a new sheet blocks goes to the
    // sheet only while the sheet is this one.
    QPointer<Window> expectedActive;
    QPointer<Window> lastActivated;

    int position(const Window* window) const {
        const auto it = std::find(order.begin(), order.end(), window);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    }
    void remove(Window* window) {
        order.erase(std::remove(order.begin(), order.end(), window), order.end());
        waiting.erase(std::remove(waiting.begin(), waiting.end(), window), waiting.end());
        showQueue.erase(std::remove(showQueue.begin(), showQueue.end(), window), showQueue.end());
    }
    // A window comes to the front with its sheets still in front of it, as the window system
    // keeps them.
    void moveToFront(Window* window) {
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
    void moveToBack(Window* window) {
        order.erase(std::remove(order.begin(), order.end(), window), order.end());
        order.push_back(window);
    }

    // Event_Activate for a window that came to the front, once per coming; then the enabling
    // pass, so that its shortcuts reach what its menus show.
    void activated(Window* window) {
        if (lastActivated == window) return;
        lastActivated = window;
        QPointer<Window> guard(window);
        bindMenusTo(window);
        window->Event_Activate();
        if (!guard || guard->isClosed()) return;
        // What the activation made of the menus is this window's, shown in its own bar.
        Application* application = Application::instance();
        if (menuOwner() == guard && application && application->menuBar())
            guard->menus.capture(*application->menuBar());
        runEnablingPass(guard);
    }

    void makeActive(Window* window) {
        expectedActive = window;
        window->activateWindow();
        activated(window);
    }

    // The shown windows other than `leaving`, front first.
    std::vector<Window*> shownOtherThan(const Window* leaving) const {
        std::vector<Window*> shown;
        for (Window* window : order)
            if (window != leaving && window->isOpened() && window->isShown()) shown.push_back(window);
        return shown;
    }

    // The front-most shown window other than `leaving`.
    Window* nextShown(const Window* leaving) const {
        const std::vector<Window*> shown = shownOtherThan(leaving);
        return shown.empty() ? nullptr : shown.front();
    }

    // The window a key typed now is typed on: the front shown window, or where sheets are in front,
    // the window they block.
    Window* frontTypedOn() const {
        Window* front = nextShown(nullptr);
        while (front && front->sheetParent && front->sheetParent->blockingSheet()) front = front->sheetParent;
        return front;
    }

    // After the front window went away: the next shown window comes to the front.
    void activateNext() {
        if (Window* window = nextShown(nullptr)) makeActive(window);
        else lastActivated = nullptr;
    }

    void openWaiting() {
        std::vector<QPointer<Window>> windows;
        windows.swap(waiting);
        ++openDepth;
        for (const QPointer<Window>& window : windows)
            if (window) window->open();
        --openDepth;
        if (openDepth == 0) flushShows();
    }

    // Every window is deleted once the loop this runs in is back.
    void closeAll() {
        for (const QPointer<Window>& window : std::vector<QPointer<Window>>(order.begin(), order.end())) {
            if (!window || window->isClosed()) continue;
            const bool wasOpen = window->isOpened();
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

    void flushShows() {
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
            lastActivated = nullptr;
            activated(window);
        }
        // The front-most of them is the one the window system is to make active.
        for (auto it = guarded.rbegin(); it != guarded.rend(); ++it)
            if (*it && !(*it)->isClosed()) {
                expectedActive = *it;
                (*it)->activateWindow();
                break;
            }
    }
};
