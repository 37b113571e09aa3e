#include "platform/WindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWindow>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <X11/Xlib.h>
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

// The kind of an event, whether the server sent it or a client.
int kindOf(const xcb_generic_event_t& event) { return event.response_type & ~0x80; }

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The latest server time of the events the program has been sent (0 before the first): the X
// server's clock is milliseconds that wrap at 32 bits.
quint32 latestServerTime = 0;

void noteServerTime(quint32 time) {
    if (time != 0 && (latestServerTime == 0 || static_cast<qint32>(time - latestServerTime) > 0))
        latestServerTime = time;
}

// The server's time an event carries, if it carries one.
void noteServerTimeOf(const xcb_generic_event_t* event) {
    switch (kindOf(*event)) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        noteServerTime(reinterpret_cast<const xcb_key_press_event_t*>(event)->time);
        break;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        noteServerTime(reinterpret_cast<const xcb_enter_notify_event_t*>(event)->time);
        break;
    case XCB_PROPERTY_NOTIFY:
        noteServerTime(reinterpret_cast<const xcb_property_notify_event_t*>(event)->time);
        break;
    case XCB_SELECTION_CLEAR:
        noteServerTime(reinterpret_cast<const xcb_selection_clear_event_t*>(event)->time);
        break;
    case XCB_SELECTION_REQUEST:
        noteServerTime(reinterpret_cast<const xcb_selection_request_event_t*>(event)->time);
        break;
    case XCB_SELECTION_NOTIFY:
        noteServerTime(reinterpret_cast<const xcb_selection_notify_event_t*>(event)->time);
        break;
    default:
        break;
    }
}

// Notes the time of every event that Qt reads.
class ServerTimes : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t") noteServerTimeOf(static_cast<const xcb_generic_event_t*>(message));
        return false;
    }
};

// A connection of the program's own, beside Qt's, for what the program asks of the server and
// waits for: a reply and an event are read from it with a limit (poll on its socket), and never
// with Qt's events handled meanwhile. It hears of changes to the root window's properties (the
// window manager's active window among them) and, once watched, of a window's properties and of it
// being mapped and unmapped.
class Server {
public:
    // nullptr where the program does not run on an X server, or the server takes no connection.
    static Server* get() {
        static std::unique_ptr<Server> server;
        static bool tried = false;
        if (!tried && connection()) {
            tried = true;
            // The display Qt uses, which -display may name, not $DISPLAY's.
            Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
            xcb_connection_t* own = display ? xcb_connect(DisplayString(display), nullptr) : nullptr;
            if (own && xcb_connection_has_error(own)) xcb_disconnect(own);
            else if (own) server.reset(new Server(own));
        }
        return server.get();
    }
    ~Server() { xcb_disconnect(c); }

    xcb_connection_t* const c;
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

    // The reply to the request of `sequence`, or nothing when none came within the limit.
    template <class T>
    Reply<T> reply(unsigned int sequence) {
        xcb_flush(c);
        QDeadlineTimer deadline(WaitLimit);
        for (;;) {
            void* answer = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (xcb_poll_for_reply(c, sequence, &answer, &error)) {
                std::free(error);
                return Reply<T>(static_cast<T*>(answer), &std::free);
            }
            if (xcb_connection_has_error(c) || !readable(deadline)) {
                xcb_discard_reply(c, sequence);
                return Reply<T>(nullptr, &std::free);
            }
        }
    }

    // Reads events until one is `wanted` (true) or the deadline passes (false).
    bool awaitEvent(const std::function<bool(const xcb_generic_event_t&)>& wanted, const QDeadlineTimer& deadline) {
        xcb_flush(c);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                const Reply<xcb_generic_event_t> owned(event, &std::free);
                noteServerTimeOf(event);
                if (wanted(*event)) return true;
            }
            if (xcb_connection_has_error(c) || !readable(deadline)) return false;
        }
    }

    // Takes in the times of the events the server has sent so far.
    void readEvents() {
        awaitEvent([](const xcb_generic_event_t&) { return false; }, QDeadlineTimer(0));
    }

    // Stamps the server's clock: the time it gives a property change, requested now, comes with the
    // answer (see stampTime). Requests sent after it are dealt with after it.
    void stamp() {
        lastStamp = xcb_change_property(c, XCB_PROP_MODE_APPEND, clock, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr)
                        .sequence;
    }
    // The server's time of the last stamp, read from the event it answers with; 0 when none came
    // within the limit. The answer to an earlier stamp that came too late is passed over: an event
    // carries the number of the request the server dealt with as it made it.
    quint32 stampTime() {
        quint32 time = 0;
        awaitEvent([&](const xcb_generic_event_t& event) {
            if (kindOf(event) != XCB_PROPERTY_NOTIFY) return false;
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (change.window != clock || change.sequence != static_cast<uint16_t>(lastStamp)) return false;
            time = change.time;
            return true;
        }, QDeadlineTimer(WaitLimit));
        return time;
    }

    // From now on events about the window reach this connection.
    void watch(xcb_window_t window) {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    }

private:
    explicit Server(xcb_connection_t* own) : c(own), clock(xcb_generate_id(own)) {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, root(), XCB_CW_EVENT_MASK, &mask);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, clock, root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    // A window of the connection's own, never mapped, whose property changes read the clock.
    const xcb_window_t clock;
    unsigned lastStamp = 0;  // the request's number

    // Waits until the socket has something to read, or the deadline passes.
    bool readable(const QDeadlineTimer& deadline) {
        const qint64 left = deadline.remainingTime();
        if (left == 0) return false;
        pollfd socket{xcb_get_file_descriptor(c), POLLIN, 0};
        return ::poll(&socket, 1, static_cast<int>(left)) > 0;
    }
};

// An atom is asked of the server once: atoms are the server's, the same on every connection.
xcb_atom_t atom(Server& server, const char* name) {
    static std::map<std::string, xcb_atom_t> known;
    if (const auto found = known.find(name); found != known.end()) return found->second;
    const auto cookie = xcb_intern_atom(server.c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const auto reply = server.reply<xcb_intern_atom_reply_t>(cookie.sequence);
    if (!reply) return XCB_ATOM_NONE;
    return known[name] = reply->atom;
}

xcb_atom_t atom(const char* name) {
    Server* server = Server::get();
    return server ? atom(*server, name) : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The first 32-bit value of a window's property, if it has one; nothing for a window that does not
// exist.
std::optional<uint32_t> property(Server& server, xcb_window_t window, const char* name) {
    const auto cookie = xcb_get_property(server.c, 0, window, atom(server, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1);
    const auto reply = server.reply<xcb_get_property_reply_t>(cookie.sequence);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

bool windowManagerRuns(Server& server) {
    const std::optional<uint32_t> check = property(server, server.root(), "_NET_SUPPORTING_WM_CHECK");
    return check && property(server, *check, "_NET_SUPPORTING_WM_CHECK") == check;
}

// The window's native window, when it has one on an X server.
xcb_window_t nativeWindow(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && handle->handle() ? static_cast<xcb_window_t>(handle->winId()) : 0;
}

constexpr uint32_t WithdrawnState = 0;

// The manager holds the window: its WM_STATE says normal or iconic.
bool managed(Server& server, xcb_window_t window) {
    const std::optional<uint32_t> state = property(server, window, "WM_STATE");
    return state && *state != WithdrawnState;
}

uint8_t mapState(Server& server, xcb_window_t window) {
    const auto cookie = xcb_get_window_attributes(server.c, window);
    const auto reply = server.reply<xcb_get_window_attributes_reply_t>(cookie.sequence);
    return reply ? reply->map_state : static_cast<uint8_t>(XCB_MAP_STATE_UNMAPPED);
}

// Waits until `settled` holds for the window, at most `limit` milliseconds: it is asked again after
// each event about the window that `tells` picks, and once the window is destroyed. False when the
// limit ran out first.
bool awaitWindow(Server& server, xcb_window_t window, qint64 limit,
                 const std::function<bool(const xcb_generic_event_t&)>& tells, const std::function<bool()>& settled) {
    server.watch(window);
    const QDeadlineTimer deadline(limit);
    const auto heard = [&](const xcb_generic_event_t& event) {
        return tells(event) || (kindOf(event) == XCB_DESTROY_NOTIFY &&
                                reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window);
    };
    while (!settled())
        if (deadline.hasExpired() || !server.awaitEvent(heard, deadline)) return settled();
    return true;
}

// Waits, at most WaitLimit milliseconds, until the window is managed (or not), as `wanted` says;
// returns at once where there is nothing to wait for: no X server, no native window, or no window
// manager. Each change of the window's WM_STATE wakes the wait.
void awaitManaged(xcb_window_t native, bool wanted) {
    Server* server = Server::get();
    if (!server || !native) return;
    xcb_flush(connection());
    if (!windowManagerRuns(*server)) return;
    const xcb_atom_t state = atom(*server, "WM_STATE");
    const auto stateChanged = [&](const xcb_generic_event_t& event) {
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        return kindOf(event) == XCB_PROPERTY_NOTIFY && change.window == native && change.atom == state;
    };
    awaitWindow(*server, native, WaitLimit, stateChanged, [&] { return managed(*server, native) == wanted; });
}

}  // namespace

bool windowManagerRuns() {
    Server* server = Server::get();
    return server && windowManagerRuns(*server);
}

void awaitManagement(const QWidget& window) { awaitManaged(nativeWindow(window), true); }

void awaitWithdrawal(const QWidget& window) { awaitManaged(nativeWindow(window), false); }

bool lostFromScreen(const QWidget& window, qint64 shownFor) {
    Server* server = Server::get();
    const xcb_window_t native = nativeWindow(window);
    if (!server || !native || window.isMinimized()) return false;
    xcb_flush(connection());
    // With no manager the server maps a window at once; a manager may take a moment.
    const qint64 limit = windowManagerRuns(*server) ? std::max<qint64>(0, WaitLimit - shownFor) : 0;
    const auto mapped = [&](const xcb_generic_event_t& event) {
        return kindOf(event) == XCB_MAP_NOTIFY && reinterpret_cast<const xcb_map_notify_event_t&>(event).window == native;
    };
    return !awaitWindow(*server, native, limit, mapped,
                        [&] { return mapState(*server, native) != XCB_MAP_STATE_UNMAPPED; });
}

void mapAgain(const QWidget& window) {
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || !native) return;
    xcb_map_window(c, native);
    xcb_flush(c);
}

quint32 lastServerTime() {
    if (Server* server = Server::get()) server->readEvents();
    return latestServerTime;
}

namespace {

// Where the keyboard is at a time of the server's, whether `next` can take it, and the window that
// holds `leaving` (its window manager's frame, or the root window).
struct KeyboardLook {
    std::optional<xcb_window_t> focus;
    bool nextViewable = false;
    xcb_window_t holder = XCB_NONE;
    quint32 time = 0;
};

KeyboardLook lookAtTheKeyboard(Server& server, xcb_window_t leaving, xcb_window_t next) {
    server.stamp();
    const auto focusCookie = xcb_get_input_focus(server.c);
    const auto attributesCookie = xcb_get_window_attributes(server.c, next);
    const auto treeCookie = xcb_query_tree(server.c, leaving);
    const auto focus = server.reply<xcb_get_input_focus_reply_t>(focusCookie.sequence);
    const auto attributes = server.reply<xcb_get_window_attributes_reply_t>(attributesCookie.sequence);
    const auto tree = server.reply<xcb_query_tree_reply_t>(treeCookie.sequence);
    KeyboardLook look;
    if (focus) look.focus = focus->focus;
    look.nextViewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    look.holder = tree ? tree->parent : static_cast<xcb_window_t>(XCB_NONE);
    look.time = server.stampTime();
    return look;
}

// Gives the window the keyboard at the server's `time`; the error for a window gone meanwhile is
// dropped, not left to Qt to report.
void giveTheKeyboard(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t time) {
    xcb_discard_reply(c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, time).sequence);
}

std::function<void(quint32)> keyboardLookHook;

}  // namespace

void passTheKeyboard(const QWidget& to) {
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(to);
    if (!c || !native || latestServerTime == 0) return;
    giveTheKeyboard(c, native, latestServerTime);
    xcb_flush(c);
}

void setKeyboardLookHook(std::function<void(quint32 lookTime)> hook) { keyboardLookHook = std::move(hook); }

void unmapKeepingTheKeyboard(const QWidget& leaving, const QWidget* next, const std::function<void()>& unmap) {
    Server* server = Server::get();
    const xcb_window_t from = nativeWindow(leaving), to = next ? nativeWindow(*next) : 0;
    if (server && from && to && from != to) {
        xcb_flush(connection());
        const KeyboardLook look = lookAtTheKeyboard(*server, from, to);
        // A client whose window has the keyboard may pass it to another of its own (ICCCM 4.1.7), at
        // a time of the server's: the server drops a change dated before the last one, so a change
        // the window manager or the user made after the look still counts. Not at the time of the
        // user's event that closed the window: a manager that gave the window the keyboard after that
        // event and dated the change by the server's clock then (fluxbox does) would keep it there,
        // and the keyboard would fall to no window with the unmap. Where `next` has the keyboard
        // already, the same request undoes a change dated before the look that a manager makes after
        // it (giving `leaving` the keyboard as it maps it). Sent together with the unmap, so that the
        // keyboard goes straight from the one window to the other.
        // Given at the user's time instead, TheKeyboardGivenToASheetAsItClosesGoesToTheWindowItBlocked
        // fails; without the second look, TheKeyboardGoesStraightBackToTheWindowASheetLeaves and
        // TheKeyboardAManagerGivesAClosingSheetLateGoesToTheWindowItBlocked fail.
        if ((look.focus == from || look.focus == to) && look.nextViewable && look.time != 0) {
            if (keyboardLookHook) keyboardLookHook(look.time);
            giveTheKeyboard(server->c, to, look.time);
            xcb_unmap_window(server->c, from);
            // A manager may give `leaving` the keyboard between the look and the unmap, dated then
            // (fluxbox does, at CurrentTime, as it maps a window): its change outranks the program's,
            // the unmap drops the keyboard to no window (None, PointerRoot, the root window, or the
            // frame that held `leaving`), and that manager leaves it there. Asked on the same
            // connection, the second look comes after the unmap; where the keyboard fell, `next`
            // takes it, and the server has done so before the program goes on: requests the program
            // sends on another connection from then on (Qt's), and keys typed, come after it. A window
            // of another program that took the keyboard keeps it.
            const KeyboardLook after = lookAtTheKeyboard(*server, from, to);
            const xcb_window_t fallen[] = {XCB_NONE, XCB_INPUT_FOCUS_POINTER_ROOT, server->root(), look.holder};
            if (after.focus && std::find(std::begin(fallen), std::end(fallen), *after.focus) != std::end(fallen) &&
                after.nextViewable && after.time != 0) {
                giveTheKeyboard(server->c, to, after.time);
                server->reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus(server->c).sequence);
            }
        }
    }
    // Qt's hiding then finds the window off screen (unmapping it again does nothing), and sends the
    // window manager the withdrawal.
    unmap();
}

namespace {

// Drops every request to activate a window (_NET_ACTIVE_WINDOW) that reaches the program before Qt
// sees it: the program's own, a pager's or a taskbar's, and those meant for other programs' windows.
// Qt takes such a request for the manager's answer and counts the window as focused at once,
// though the keyboard stays where it was until the manager acts (and stays for good when the
// window goes before): keys and shortcuts then reach a window the user does not type in. Only the
// focus events the server sends say where the keyboard is. A manager that died acts on no request:
// for one of the program's own windows the program then gives it the keyboard itself, as Qt does
// when no manager ever ran, and the server's focus event makes the window active. Without it,
// KeysReachTheWindowWithTheKeyboardUntilTheManagerActivatesAnother and
// KeysTheProgramReadsAfterItClosedTheirWindowGoToTheWindowInFront fail.
class ActivationRequestInterceptor : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (kindOf(*event) != XCB_CLIENT_MESSAGE) return false;
        xcb_connection_t* c = connection();
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (!c || request->type != atom("_NET_ACTIVE_WINDOW")) return false;
        if (!::windowManagerRuns() && isOwnWindow(request->window)) {
            // At the request's own time, Qt's, so that Qt's later settings of the focus still count.
            giveTheKeyboard(c, request->window, request->data.data32[1]);
            xcb_flush(c);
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
// PropertyNotify once every event before it was sent; the marks of each window in order. A mark
// not answered within the limit runs its callback all the same, with the server time the program
// knew when it was made, and is passed over when its answer comes late.
class EventMarks : public QAbstractNativeEventFilter {
public:
    struct Mark {
        QPointer<QWidget> window;
        std::function<void(quint32)> then;
        quint32 knownTime = 0;
        bool done = false;
        void run(quint32 time) {
            if (done) return;
            done = true;
            if (window) then(time);
        }
    };
    std::map<xcb_window_t, std::deque<std::shared_ptr<Mark>>> waiting;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (kindOf(*event) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const auto found = waiting.find(change->window);
        if (found == waiting.end() || change->atom != atom(MarkName)) return false;
        const std::shared_ptr<Mark> mark = std::move(found->second.front());
        found->second.pop_front();
        if (found->second.empty()) waiting.erase(found);
        mark->run(change->time);
        return true;
    }

    void add(QWidget& window, xcb_window_t native, std::function<void(quint32)> then) {
        watch(window);
        auto mark = std::make_shared<Mark>(Mark{&window, std::move(then), lastServerTime()});
        waiting[native].push_back(mark);
        QTimer::singleShot(WaitLimit, &window, [mark] { mark->run(mark->knownTime); });
    }

    static constexpr const char* MarkName = "_YARROWEN_EVENTS_READ";

private:
    // A window deleted first takes its marks with it: its native window's number may serve again.
    void watch(QWidget& window) {
        if (!watched.insert(&window).second) return;
        QObject::connect(&window, &QObject::destroyed, [this](QObject* gone) {
            watched.erase(gone);
            for (auto it = waiting.begin(); it != waiting.end();) {
                std::erase_if(it->second, [gone](const auto& mark) { return !mark->window || mark->window == gone; });
                it = it->second.empty() ? waiting.erase(it) : std::next(it);
            }
        });
    }

    std::set<const QObject*> watched;
};

// The program's own filters of the events Qt reads, installed once the application exists.
struct Filters {
    ActivationRequestInterceptor activations;
    EventMarks marks;
    ServerTimes times;
};

Filters* filters() {
    static Filters* installed = nullptr;
    if (!installed && qApp && connection()) {
        installed = new Filters;
        qApp->installNativeEventFilter(&installed->activations);
        qApp->installNativeEventFilter(&installed->marks);
        qApp->installNativeEventFilter(&installed->times);
    }
    return installed;
}

}  // namespace

void afterEventsSoFar(QWidget& window, std::function<void(quint32)> then) {
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(window);
    Filters* installed = filters();
    if (!c || !native || !installed) {
        then(0);
        return;
    }
    installed->marks.add(window, native, std::move(then));
    const uint32_t value = 1;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, atom(EventMarks::MarkName), XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(c);
}

void interceptActivationRequests() { filters(); }
