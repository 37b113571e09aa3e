#include "platform/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <xcb/xcb.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto BusyAfter = std::chrono::milliseconds(500);

BusyWatchdog* installed = nullptr;
int commandDepth = 0;  // commands running, one inside another (the program's thread only)

}  // namespace

// Waits beside the program's thread; once a command has run for BusyAfter, shows the busy cursor
// over the program's windows. Only its own X connection is used on its thread.
class BusyWatchdog {
public:
    BusyWatchdog() : onX(QGuiApplication::platformName() == "xcb"), thread([this] { run(); }) {}

    ~BusyWatchdog() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
        if (connection) xcb_disconnect(connection);
    }

    void begin() {
        std::lock_guard lock(mutex);
        since = Clock::now();
        if (idle) wake.notify_one();
    }

    void end() {
        bool wasShown = false;
        {
            std::lock_guard lock(mutex);
            since.reset();
            wasShown = shown;
            shown = false;
        }
        // Qt sets every window's own cursor again: a change of the cursor stack reapplies them.
        if (wasShown && onX) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            QGuiApplication::restoreOverrideCursor();
        }
    }

    bool isShown() {
        std::lock_guard lock(mutex);
        return shown;
    }

    // The X windows of the program on screen now.
    void noteWindows() {
        if (!onX) return;
        std::vector<xcb_window_t> ids;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->handle()) ids.push_back(static_cast<xcb_window_t>(window->winId()));
        std::lock_guard lock(mutex);
        windows = std::move(ids);
    }

private:
    void run() {
        if (onX) connect();
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (!since || shown) {
                idle = true;
                wake.wait(lock);
                idle = false;
            } else if (const auto due = *since + BusyAfter; Clock::now() < due) {
                wake.wait_until(lock, due);
            } else {
                showOnScreen();
                shown = true;
            }
        }
    }

    void connect() {
        xcb_connection_t* opened = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(opened)) {
            xcb_disconnect(opened);
            return;
        }
        connection = opened;
        // The cursor font's watch (glyph 150, its mask 151), black on white.
        const xcb_font_t font = xcb_generate_id(connection);
        xcb_open_font(connection, font, 6, "cursor");
        cursor = xcb_generate_id(connection);
        xcb_create_glyph_cursor(connection, cursor, font, font, 150, 151, 0, 0, 0, 0xffff, 0xffff, 0xffff);
        xcb_close_font(connection, font);
        xcb_flush(connection);
    }

    // Requests only, none that waits for the server's answer; under the lock, so that a command
    // that ends now restores the cursors after this change.
    void showOnScreen() {
        if (!connection) return;
        for (const xcb_window_t window : windows) xcb_change_window_attributes(connection, window, XCB_CW_CURSOR, &cursor);
        xcb_flush(connection);
        // Errors (a window gone meanwhile) come as events; nothing else is read.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) std::free(event);
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Clock::time_point> since;  // the command running started then
    bool shown = false;
    bool idle = false;
    bool stopping = false;
    const bool onX;
    std::vector<xcb_window_t> windows;
    xcb_connection_t* connection = nullptr;  // the watchdog's thread's only
    xcb_cursor_t cursor = 0;
    std::thread thread;
};

namespace {

// One command: the outermost one is timed.
class Command {
public:
    Command() {
        if (commandDepth++ == 0 && installed) installed->begin();
    }
    ~Command() {
        if (--commandDepth == 0 && installed) installed->end();
    }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
};

bool changesWindowsOnScreen(const QEvent& event) {
    switch (event.type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::PlatformSurface:
        return true;
    default:
        return false;
    }
}

}  // namespace

CommandApplication::CommandApplication(int& argc, char** argv)
    : QApplication(argc, argv), watchdog(std::make_unique<BusyWatchdog>()) {
    installed = watchdog.get();
}

CommandApplication::~CommandApplication() {
    if (installed == watchdog.get()) installed = nullptr;
}

bool CommandApplication::notify(QObject* receiver, QEvent* event) {
    // Events of other threads' objects are no commands of the user's.
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    Command command;
    const bool windowsChange = receiver && receiver->isWindowType() && changesWindowsOnScreen(*event);
    const bool handled = QApplication::notify(receiver, event);
    if (windowsChange && installed) installed->noteWindows();
    return handled;
}

WaitForUser::WaitForUser() : depth(commandDepth) {
    if (depth > 0 && installed) installed->end();
    commandDepth = 0;
}

WaitForUser::~WaitForUser() {
    commandDepth = depth;
    if (depth > 0 && installed) installed->begin();
}

bool busyCursorShown() { return installed && installed->isShown(); }
