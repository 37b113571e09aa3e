#include "platform/WindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <xcb/xcb.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

// Far beyond what a window manager needs, short enough that a manager that never answers costs
// the user little.
constexpr int WaitLimit = 1000;  // milliseconds

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// An atom is asked of the server once: the program keeps one connection for its life.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    static std::map<std::string, xcb_atom_t> known;
    if (const auto found = known.find(name); found != known.end()) return found->second;
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    if (!reply) return XCB_ATOM_NONE;
    return known[name] = reply->atom;
}

// The first 32-bit value of a window's property, if it has one; nothing for a window that does not
// exist (the error is taken here, not left to Qt to report).
std::optional<uint32_t> property(xcb_connection_t* c, xcb_window_t window, const char* name) {
    const auto cookie = xcb_get_property(c, 0, window, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &error), &std::free);
    std::free(error);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

bool windowManagerRuns(xcb_connection_t* c) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::optional<uint32_t> check = property(c, root, "_NET_SUPPORTING_WM_CHECK");
    return check && property(c, *check, "_NET_SUPPORTING_WM_CHECK") == check;
}

// The window's native window, when it has one on an X server.
xcb_window_t nativeWindow(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && handle->handle() ? static_cast<xcb_window_t>(handle->winId()) : 0;
}

constexpr uint32_t WithdrawnState = 0;

// The manager holds the window: its WM_STATE says normal or iconic.
bool managed(xcb_connection_t* c, xcb_window_t window) {
    const std::optional<uint32_t> state = property(c, window, "WM_STATE");
    return state && *state != WithdrawnState;
}

uint8_t mapState(xcb_connection_t* c, xcb_window_t window) {
    const auto cookie = xcb_get_window_attributes(c, window);
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->map_state : static_cast<uint8_t>(XCB_MAP_STATE_UNMAPPED);
}

// Waits, at most WaitLimit milliseconds, until the window is managed (or not), as `wanted` says;
// returns at once where there is nothing to wait for: no X server, no native window, or no window
// manager.
void awaitManaged(xcb_connection_t* c, xcb_window_t native, bool wanted) {
    if (!c || !native) return;
    xcb_flush(c);
    if (!windowManagerRuns(c)) return;
    QElapsedTimer waited;
    waited.start();
    while (managed(c, native) != wanted && waited.elapsed() < WaitLimit) QThread::msleep(2);
}

}  // namespace

bool windowManagerRuns() {
    xcb_connection_t* c = connection();
    return c && windowManagerRuns(c);
}

void awaitManagement(const QWidget& window) { awaitManaged(connection(), nativeWindow(window), true); }

void awaitWithdrawal(const QWidget& window) { awaitManaged(connection(), nativeWindow(window), false); }

bool lostFromScreen(const QWidget& window, qint64 shownFor) {
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || !native || window.isMinimized()) return false;
    xcb_flush(c);
    // With no manager the server maps a window at once; a manager may take a moment.
    const qint64 limit = windowManagerRuns(c) ? std::max<qint64>(0, WaitLimit - shownFor) : 0;
    QElapsedTimer waited;
    waited.start();
    bool unmapped = mapState(c, native) == XCB_MAP_STATE_UNMAPPED;
    while (unmapped && waited.elapsed() < limit) {
        QThread::msleep(2);
        unmapped = mapState(c, native) == XCB_MAP_STATE_UNMAPPED;
    }
    return unmapped;
}

void mapAgain(const QWidget& window) {
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || !native) return;
    xcb_map_window(c, native);
    xcb_flush(c);
}

void unmapKeepingTheKeyboard(const QWidget& leaving, const QWidget* next, const std::function<void()>& unmap) {
    xcb_connection_t* c = connection();
    const xcb_window_t from = nativeWindow(leaving), to = next ? nativeWindow(*next) : 0;
    if (!c || !from || !to || from == to) {
        unmap();
        return;
    }
    // Held, the server serves no other client meanwhile: a window manager can not give `leaving` the
    // keyboard between the look at the focus and the unmap; a request of its to do so that comes
    // later finds `leaving` off screen, and fails.
    xcb_grab_server(c);
    const auto focusCookie = xcb_get_input_focus(c);
    const auto attributesCookie = xcb_get_window_attributes(c, to);
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, focusCookie, nullptr), &std::free);
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, nullptr), &std::free);
    // A client whose window has the keyboard may pass it to another of its own (ICCCM 4.1.7). At the
    // server's time: the manager gave the keyboard to `leaving` at its own, and the server drops a
    // change dated before the last.
    if (focus && focus->focus == from && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, to, XCB_CURRENT_TIME);
    unmap();
    xcb_ungrab_server(c);
    xcb_flush(c);
}

namespace {

// Drops every request to activate a window (_NET_ACTIVE_WINDOW) that reaches the program before Qt
// sees it: the program's own, a pager's or a taskbar's, and those meant for other programs' windows.
// Qt takes such a request for the manager's answer and counts the window as focused at once,
// though the keyboard stays where it was until the manager acts (and stays for good when the
// window goes before): keys and shortcuts then reach a window the user does not type in. Only the
// focus events the server sends say where the keyboard is. A manager that died acts on no request:
// for one of the program's own windows the program then gives it the keyboard itself, as Qt does
// when no manager ever ran, and the server's focus event makes the window active.
class ActivationRequestInterceptor : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) return false;
        xcb_connection_t* c = connection();
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (!c || request->type != atom(c, "_NET_ACTIVE_WINDOW")) return false;
        if (!windowManagerRuns(c) && isOwnWindow(request->window)) {
            // At the request's own time, Qt's, so that Qt's later settings of the focus still count;
            // checked, so that a window gone meanwhile costs no error report.
            const xcb_timestamp_t time = request->data.data32[1];
            std::free(xcb_request_check(
                c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, request->window, time)));
        }
        return true;
    }

private:
    static bool isOwnWindow(xcb_window_t window) {
        const QWindowList windows = QGuiApplication::allWindows();
        return std::any_of(windows.begin(), windows.end(), [window](const QWindow* own) {
            return own->handle() && static_cast<xcb_window_t>(own->winId()) == window;
        });
    }
};

// The property changes that afterEventsSoFar makes, each answered by the server with a
// PropertyNotify once every event before it was sent; the callbacks of each window in order.
class EventMarks : public QAbstractNativeEventFilter {
public:
    std::map<xcb_window_t, std::deque<std::pair<QPointer<QWidget>, std::function<void(quint32)>>>> waiting;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const auto found = waiting.find(change->window);
        if (found == waiting.end() || change->atom != atom(connection(), MarkName)) return false;
        auto [window, then] = std::move(found->second.front());
        found->second.pop_front();
        if (found->second.empty()) waiting.erase(found);
        if (window) then(change->time);
        return true;
    }

    // A window deleted first takes its marks with it: its native window's number may serve again.
    void watch(QWidget& window) {
        if (!watched.insert(&window).second) return;
        QObject::connect(&window, &QObject::destroyed, [this](QObject* gone) {
            watched.erase(gone);
            for (auto it = waiting.begin(); it != waiting.end();) {
                std::erase_if(it->second, [gone](const auto& mark) { return !mark.first || mark.first == gone; });
                it = it->second.empty() ? waiting.erase(it) : std::next(it);
            }
        });
    }

    static constexpr const char* MarkName = "_YARROWEN_EVENTS_READ";

private:
    std::set<const QObject*> watched;
};

}  // namespace

void afterEventsSoFar(QWidget& window, std::function<void(quint32)> then) {
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || !native || !qApp) {
        then(0);
        return;
    }
    static EventMarks* marks = nullptr;
    if (!marks) {
        marks = new EventMarks;
        qApp->installNativeEventFilter(marks);
    }
    marks->watch(window);
    marks->waiting[native].emplace_back(&window, std::move(then));
    const uint32_t value = 1;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, atom(c, EventMarks::MarkName), XCB_ATOM_CARDINAL, 32, 1,
                        &value);
    xcb_flush(c);
}

void interceptActivationRequests() {
    static ActivationRequestInterceptor* filter = nullptr;
    if (filter || !qApp || !connection()) return;
    filter = new ActivationRequestInterceptor;
    qApp->installNativeEventFilter(filter);
}
