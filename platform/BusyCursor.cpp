#include "platform/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <xcb/xcb.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto BusyAfter = std::chrono::milliseconds(500);

BusyWatchdog* installed = nullptr;
int commandDepth = 0;  // commands running, one inside another (the program's thread only)

xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

// Waits beside the program's thread; once a command has run for BusyAfter, shows the busy cursor
// over the program's windows. It sends its requests on Qt's own connection (xcb serves several
// threads), so that they reach the display Qt uses and come before Qt's restoring of the cursors.
class BusyWatchdog {
public:
    BusyWatchdog() : connection(qtConnection()) {
        if (connection) {
            // The cursor font's watch (glyph 150, its mask 151), black on white.
            const xcb_font_t font = xcb_generate_id(connection);
            xcb_open_font(connection, font, 6, "cursor");
            cursor = xcb_generate_id(connection);
            xcb_create_glyph_cursor(connection, cursor, font, font, 150, 151, 0, 0, 0, 0xffff, 0xffff, 0xffff);
            xcb_close_font(connection, font);
            xcb_flush(connection);
        }
        thread = std::thread([this] { run(); });
    }

    ~BusyWatchdog() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
        if (connection) {
            xcb_free_cursor(connection, cursor);
            xcb_flush(connection);
        }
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
        if (wasShown) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            QGuiApplication::restoreOverrideCursor();
        }
    }

    // The X windows of the program on screen now.
    void noteWindows() {
        if (!connection) return;
        std::vector<xcb_window_t> ids;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->handle()) ids.push_back(static_cast<xcb_window_t>(window->winId()));
        std::lock_guard lock(mutex);
        windows = std::move(ids);
    }

private:
    void run() {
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

    // Under the lock, so that a command that ends now restores the cursors after this change. The
    // error for a window gone meanwhile is dropped, not left to Qt to report.
    void showOnScreen() {
        if (!connection) return;
        for (const xcb_window_t window : windows)
            xcb_discard_reply(connection,
                              xcb_change_window_attributes_checked(connection, window, XCB_CW_CURSOR, &cursor).sequence);
        xcb_flush(connection);
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Clock::time_point> since;  // the command running started then
    bool shown = false;
    bool idle = false;
    bool stopping = false;
    std::vector<xcb_window_t> windows;
    xcb_connection_t* const connection;  // Qt's, on an X server; nullptr elsewhere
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

namespace {

// What is to run at the end of each wait for the user now running, innermost last.
std::vector<std::vector<std::function<void()>>> waitEndings;

}  // namespace

WaitForUser::WaitForUser() : depth(commandDepth) {
    waitEndings.emplace_back();
    if (depth > 0 && installed) installed->end();
    commandDepth = 0;
}

WaitForUser::~WaitForUser() {
    commandDepth = depth;
    if (depth > 0 && installed) installed->begin();
    const std::vector<std::function<void()>> endings = std::move(waitEndings.back());
    waitEndings.pop_back();
    for (const auto& then : endings) then();
}

void WaitForUser::afterThisWait(std::function<void()> then) {
    if (waitEndings.empty()) then();
    else waitEndings.back().push_back(std::move(then));
}
