#include "platform/WindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <xcb/sync.h>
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
#include <vector>

namespace {

// Far beyond what a window manager needs, short enough that a manager that never answers costs
// the user little.
constexpr int WaitLimit = 1000;  // milliseconds

// The kind of an event, whether the server sent it or a client.
int kindOf(const xcb_generic_event_t& event) { return event.response_type & ~0x80; }

// The X event a native event filter is given, when it is one of the kind asked for.
template <typename Event>
const Event* eventOfKind(const QByteArray& type, void* message, int kind) {
    if (type != "xcb_generic_event_t") return nullptr;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    return kindOf(*event) == kind ? reinterpret_cast<const Event*>(event) : nullptr;
}

// The program's window whose native window this is, nullptr for none.
const QWindow* ownWindow(xcb_window_t native) {
    const QWindowList windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [native](const QWindow* own) {
        return own->handle() && static_cast<xcb_window_t>(own->winId()) == native;
    });
    return found == windows.end() ? nullptr : *found;
}

// The program's top-level widget of the window, nullptr for none.
const QWidget* widgetOf(const QWindow* own) {
    const QWidgetList widgets = QApplication::topLevelWidgets();
    const auto found = std::find_if(widgets.begin(), widgets.end(),
                                    [own](const QWidget* widget) { return own && widget->windowHandle() == own; });
    return found == widgets.end() ? nullptr : *found;
}

// The program's top-level widget whose native window this is, nullptr for none.
const QWidget* ownWidget(xcb_window_t native) { return widgetOf(ownWindow(native)); }

// Qt's connection to the display Qt uses, which -display may name, not $DISPLAY's; nullptr off an
// X server. The program asks the server on it and reads the replies: xcb gives each reply to the
// request's cookie, and Qt's reader of the connection takes only the events.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root window of the connection's first screen, the one Qt's windows are on.
xcb_window_t rootWindow(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

template <class T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply) {
    return {reply, &std::free};
}

// An atom is asked of the server once: atoms are the server's, the same on every connection.
xcb_atom_t atom(const char* name) {
    static std::map<std::string, xcb_atom_t> known;
    if (const auto found = known.find(name); found != known.end()) return found->second;
    xcb_connection_t* c = connection();
    if (!c) return XCB_ATOM_NONE;
    const auto reply =
        owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    if (!reply) return XCB_ATOM_NONE;
    return known[name] = reply->atom;
}

// The first 32-bit value of a window's property, if it has one; nothing for a window that does not
// exist.
std::optional<uint32_t> property(xcb_window_t window, const char* name) {
    xcb_connection_t* c = connection();
    const auto reply = owned(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// The server's clock, read as the SYNC extension's system counter SERVERTIME: its value is the time
// the server stamps events with (the low 32 bits), read by a request whose reply comes to its
// cookie, so that no event of Qt's need be looked for. Qt's own clock (a property change whose event
// it takes from its queue) answers a second call made before Qt has handled its events with the
// first call's time: with it, TheKeyboardAManagerGivesAClosingSheetAfterTheProgramsLookGoesToTheWindowItBlocked
// fails. Found once for each of Qt's connections; none where the server has no SYNC extension.
class ServerClock {
public:
    explicit ServerClock(xcb_connection_t* c) : c(c) {
        const xcb_query_extension_reply_t* sync = xcb_get_extension_data(c, &xcb_sync_id);
        if (!sync || !sync->present) return;
        // A client states the version of the extension it knows before its first request.
        owned(xcb_sync_initialize_reply(c, xcb_sync_initialize(c, 3, 1), nullptr));
        const auto counters = owned(xcb_sync_list_system_counters_reply(c, xcb_sync_list_system_counters(c), nullptr));
        if (!counters) return;
        // Each counter as the protocol lays it out: 14 bytes (its id, resolution and name's length),
        // its name, padding to 4 bytes. (libxcb's iterator steps by the C structure's 16 bytes.)
        const auto* at = reinterpret_cast<const uint8_t*>(counters.get() + 1);
        const auto* end = at + counters->length * 4;
        for (uint32_t i = 0; i < counters->counters_len && at + 14 <= end; ++i) {
            xcb_sync_counter_t id;
            uint16_t nameLength;
            std::memcpy(&id, at, 4);
            std::memcpy(&nameLength, at + 12, 2);
            if (at + 14 + nameLength > end) break;
            if (nameLength == 10 && std::memcmp(at + 14, "SERVERTIME", 10) == 0) counter = id;
            at += (14 + nameLength + 3) & ~3u;
        }
    }
    // Asks for the time now: requests sent after it are dealt with after it.
    std::optional<xcb_sync_query_counter_cookie_t> ask() const {
        if (!counter) return std::nullopt;
        return xcb_sync_query_counter(c, counter);
    }
    // The answer to `asked`; 0 when there is none.
    quint32 answer(std::optional<xcb_sync_query_counter_cookie_t> asked) const {
        if (!asked) return 0;
        const auto reply = owned(xcb_sync_query_counter_reply(c, *asked, nullptr));
        return reply ? reply->counter_value.lo : 0;
    }

private:
    xcb_connection_t* c;
    xcb_sync_counter_t counter = 0;
};

const ServerClock& serverClock(xcb_connection_t* c) {
    static std::pair<xcb_connection_t*, std::unique_ptr<ServerClock>> clock;
    if (clock.first != c) clock = {c, std::make_unique<ServerClock>(c)};
    return *clock.second;
}

// The window's native window, when it has one on an X server.
xcb_window_t nativeWindow(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && handle->handle() ? static_cast<xcb_window_t>(handle->winId()) : 0;
}

constexpr uint32_t WithdrawnState = 0, IconicState = 3;

// The window's WM_STATE, withdrawn where it has none.
uint32_t windowState(xcb_window_t window) { return property(window, "WM_STATE").value_or(WithdrawnState); }

// The manager holds the window: its WM_STATE says normal or iconic.
bool managed(xcb_window_t window) { return windowState(window) != WithdrawnState; }

// The manager has taken the window on: it holds it and, unless it keeps it iconic, has mapped it.
// fluxbox marks a window normal before it maps it, and maps it a moment later (under load, after
// the program has read the mark): a window unmapped meanwhile stays on its way, and the manager
// maps it once it was closed.
bool takenOn(xcb_window_t window) {
    const uint32_t state = windowState(window);
    if (state == WithdrawnState) return false;
    if (state == IconicState) return true;
    xcb_connection_t* c = connection();
    const auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

}  // namespace

bool windowManagerRuns() {
    xcb_connection_t* c = connection();
    if (!c) return false;
    const std::optional<uint32_t> check = property(rootWindow(c), "_NET_SUPPORTING_WM_CHECK");
    return check && property(*check, "_NET_SUPPORTING_WM_CHECK") == check;
}

bool takenOnByTheManager(const QWidget& window) {
    const xcb_window_t native = nativeWindow(window);
    return !connection() || !native || !windowManagerRuns() || takenOn(native);
}

bool withdrawnByTheManager(const QWidget& window) {
    const xcb_window_t native = nativeWindow(window);
    return !connection() || !native || !windowManagerRuns() || !managed(native);
}

bool lostFromScreen(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return connection() && handle && handle->handle() && !window.isMinimized() && !handle->isExposed();
}

void mapAgain(const QWidget& window) {
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || !native) return;
    xcb_map_window(c, native);
    xcb_flush(c);
}

quint32 serverTimeNow() {
    xcb_connection_t* c = connection();
    if (!c) return 0;
    const ServerClock& clock = serverClock(c);
    return clock.answer(clock.ask());
}

namespace {

// Where the keyboard is at a time of the server's, the first of the windows offered that is on
// screen to take it (none where none is), and the window that holds `leaving` (its window
// manager's frame, or the root window).
struct KeyboardLook {
    std::optional<xcb_window_t> focus;
    xcb_window_t next = XCB_NONE;
    xcb_window_t holder = XCB_NONE;
    quint32 time = 0;
};

KeyboardLook lookAtTheKeyboard(xcb_connection_t* c, xcb_window_t leaving, const std::vector<xcb_window_t>& next) {
    const ServerClock& clock = serverClock(c);
    const auto timeCookie = clock.ask();
    const auto focusCookie = xcb_get_input_focus(c);
    std::vector<xcb_get_window_attributes_cookie_t> attributesCookies;
    for (const xcb_window_t window : next) attributesCookies.push_back(xcb_get_window_attributes(c, window));
    const auto treeCookie = xcb_query_tree(c, leaving);
    const auto focus = owned(xcb_get_input_focus_reply(c, focusCookie, nullptr));
    KeyboardLook look;
    for (std::size_t i = 0; i < next.size(); ++i) {
        const auto attributes = owned(xcb_get_window_attributes_reply(c, attributesCookies[i], nullptr));
        if (look.next == XCB_NONE && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) look.next = next[i];
    }
    const auto tree = owned(xcb_query_tree_reply(c, treeCookie, nullptr));
    look.time = clock.answer(timeCookie);
    if (focus) look.focus = focus->focus;
    look.holder = tree ? tree->parent : static_cast<xcb_window_t>(XCB_NONE);
    return look;
}

}  // namespace

namespace {

// Gives the window the keyboard at the server's `time`; the error for a window gone meanwhile is
// dropped, not left to Qt to report.
void giveTheKeyboard(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t time) {
    xcb_discard_reply(c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, time).sequence);
}

// Dates the window's last user input 0, which asks a window manager not to give it the keyboard
// when it maps it (EWMH _NET_WM_USER_TIME), on the window that holds that time for it. A manager
// that lags behind maps a window the program has hidden since, until it reads the withdrawal;
// dated as its showing dated it, the window took the keyboard there (metacity) and, withdrawn then,
// gave it to its parent over the window the program had brought in front. Qt dates the window again
// when it shows it. Dated as the window leaves, and already as the program lets it go before the
// manager has taken it on (see the public overload), which metacity reads as it takes the window on.
// Without the early date, ASheetClosedWhileTheManagerHeldItsMapLeavesTheNewerWindowInFront fails.
void askForNoKeyboardWhenMapped(xcb_connection_t* c, xcb_window_t window) {
    const xcb_window_t timed = property(window, "_NET_WM_USER_TIME_WINDOW").value_or(window);
    const uint32_t never = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, timed, atom("_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1, &never);
}

}  // namespace

void askForNoKeyboardWhenMapped(const QWidget& window) {
    xcb_connection_t* c = connection();
    if (const xcb_window_t native = nativeWindow(window); c && native) {
        askForNoKeyboardWhenMapped(c, native);
        xcb_flush(c);
    }
}

void unmapKeepingTheKeyboard(const QWidget& leaving, const std::vector<const QWidget*>& next,
                             const std::function<void()>& unmap) {
    xcb_connection_t* c = connection();
    const xcb_window_t from = nativeWindow(leaving);
    if (c && from) askForNoKeyboardWhenMapped(c, from);
    std::vector<xcb_window_t> takers;
    for (const QWidget* window : next)
        if (const xcb_window_t native = window ? nativeWindow(*window) : 0; native && native != from)
            takers.push_back(native);
    if (c && from && !takers.empty()) {
        // The window in front may still be on its way, not yet mapped by the window manager (metacity
        // maps a sheet a while after it marks it managed): the keyboard goes to the first window
        // behind it that is on screen, which passes the keys typed on it to a sheet on its way, and
        // the manager gives the window in front the keyboard as it maps it. Offered the window in
        // front alone, a sheet that goes as the next one opens lets the keyboard fall to no window:
        // TheKeyboardOfASheetGoingWhileTheNextIsOnItsWayGoesToTheWindowItBlocked fails, and under
        // metacity on two loaded cores TheKeyboardGivenToASheetAsItClosesGoesToTheWindowItBlocked.
        const KeyboardLook look = lookAtTheKeyboard(c, from, takers);
        const xcb_window_t to = look.next;
        // A client whose window has the keyboard may pass it to another of its own (ICCCM 4.1.7), at
        // a time of the server's: the server drops a change dated before the last one, so a change
        // the window manager or the user made after the look still counts. Not at the time of the
        // user's event that closed the window: a manager that gave the window the keyboard after that
        // event and dated the change by the server's clock then (fluxbox does) would keep it there,
        // and the keyboard would fall to no window with the unmap. Where `to` has the keyboard
        // already, the same request undoes a change dated before the look that a manager makes after
        // it (giving `leaving` the keyboard as it maps it). Sent together with the unmap, so that the
        // keyboard goes straight from the one window to the other.
        // Given at the user's time instead, TheKeyboardGivenToASheetAsItClosesGoesToTheWindowItBlocked
        // fails; without the second look, TheKeyboardAManagerGivesAClosingSheetAfterTheProgramsLookGoesToTheWindowItBlocked
        // fails, and TheKeyboardAManagerGivesAClosingSheetLateGoesToTheWindowItBlocked most times.
        if (to != XCB_NONE && (look.focus == from || look.focus == to) && look.time != 0) {
            afterTheKeyboardLook(look.time);
            giveTheKeyboard(c, to, look.time);
            xcb_unmap_window(c, from);
            // A manager may give `leaving` the keyboard between the look and the unmap, dated then
            // (fluxbox does, at CurrentTime, as it maps a window): its change outranks the program's,
            // the unmap drops the keyboard to no window (None, PointerRoot, the root window, or the
            // frame that held `leaving`), and that manager leaves it there. The second look comes
            // after the unmap; where the keyboard fell, `to` takes it, and the server has done so
            // before the program goes on: keys typed from then on come after it. A window of another
            // program that took the keyboard keeps it.
            const KeyboardLook after = lookAtTheKeyboard(c, from, {to});
            const xcb_window_t fallen[] = {XCB_NONE, XCB_INPUT_FOCUS_POINTER_ROOT, rootWindow(c), look.holder};
            if (after.focus && std::find(std::begin(fallen), std::end(fallen), *after.focus) != std::end(fallen) &&
                after.next == to && after.time != 0) {
                giveTheKeyboard(c, to, after.time);
                owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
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
        const auto* request = eventOfKind<xcb_client_message_event_t>(type, message, XCB_CLIENT_MESSAGE);
        xcb_connection_t* c = connection();
        if (!request || !c || request->type != atom("_NET_ACTIVE_WINDOW")) return false;
        if (!::windowManagerRuns() && ownWindow(request->window)) {
            // At the request's own time, Qt's, so that Qt's later settings of the focus still count.
            giveTheKeyboard(c, request->window, request->data.data32[1]);
            xcb_flush(c);
        }
        return true;
    }
};

// The property changes that afterEventsSoFar makes, each answered by the server with a
// PropertyNotify once every event before it was sent; the marks of each window in order. A mark
// not answered within the limit runs its callback all the same, and is passed over when its answer
// comes late.
class EventMarks : public QAbstractNativeEventFilter {
public:
    struct Mark {
        QPointer<QWidget> window;
        std::function<void()> then;
        bool done = false;
        void run() {
            if (done) return;
            done = true;
            if (window) then();
        }
    };
    std::map<xcb_window_t, std::deque<std::shared_ptr<Mark>>> waiting;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* change = eventOfKind<xcb_property_notify_event_t>(type, message, XCB_PROPERTY_NOTIFY);
        if (!change) return false;
        const auto found = waiting.find(change->window);
        if (found == waiting.end() || change->atom != atom(MarkName)) return false;
        const std::shared_ptr<Mark> mark = std::move(found->second.front());
        found->second.pop_front();
        if (found->second.empty()) waiting.erase(found);
        mark->run();
        return true;
    }

    void add(QWidget& window, xcb_window_t native, std::function<void()> then) {
        watch(window);
        auto mark = std::make_shared<Mark>(Mark{&window, std::move(then)});
        waiting[native].push_back(mark);
        QTimer::singleShot(WaitLimit, &window, [mark] { mark->run(); });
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

// The waits of watchTheManager: each ends at the first change of its window's management that the
// program reads, or at the limit. The change is passed on from the event loop, once Qt has handled
// the event too.
class ManagerWatches : public QAbstractNativeEventFilter {
public:
    struct Watch {
        QPointer<QWidget> window;
        xcb_window_t native;
        std::function<void(bool)> then;
        bool done = false;
        void end(bool limitPassed) {
            if (done) return;
            done = true;
            if (window) then(limitPassed);
        }
    };

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || watches.empty()) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t window = XCB_NONE;
        switch (kindOf(*event)) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->atom == atom("WM_STATE")) window = change->window;
            break;
        }
        case XCB_MAP_NOTIFY: window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window; break;
        case XCB_UNMAP_NOTIFY: window = reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window; break;
        case XCB_REPARENT_NOTIFY: window = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window; break;
        default: break;
        }
        if (window == XCB_NONE) return false;
        std::vector<std::shared_ptr<Watch>> ended;
        std::erase_if(watches, [&](const std::shared_ptr<Watch>& watch) {
            if (watch->done || !watch->window) return true;
            if (watch->native != window) return false;
            ended.push_back(watch);
            return true;
        });
        for (const std::shared_ptr<Watch>& watch : ended)
            QMetaObject::invokeMethod(watch->window, [watch] { watch->end(false); }, Qt::QueuedConnection);
        return false;
    }

    void add(QWidget& window, xcb_window_t native, std::function<void(bool)> then) {
        auto watch = std::make_shared<Watch>(Watch{&window, native, std::move(then)});
        watches.push_back(watch);
        QTimer::singleShot(WaitLimit, &window, [watch] { watch->end(true); });
    }

private:
    std::vector<std::shared_ptr<Watch>> watches;
};

// The keys of windows gone, read as keys of a stand-in (see readKeysOfAGoneWindowAs): the event is
// changed before Qt reads which window it is for.
class GoneWindowsKeys : public QAbstractNativeEventFilter {
public:
    std::map<xcb_window_t, xcb_window_t> standIns;  // a window gone: its stand-in

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || standIns.empty()) return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if (kindOf(*event) != XCB_KEY_PRESS && kindOf(*event) != XCB_KEY_RELEASE) return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (const auto found = standIns.find(key->event); found != standIns.end()) {
            key->event = found->second;
            key->child = XCB_NONE;
        }
        return false;
    }
};

// Drops the map of a window Qt counts hidden, or of one the program has closed for good whose unmap
// waits for the manager to take it on: a manager catching up maps a window the program has closed
// since, until it reads the withdrawal. Qt takes the map for the window's own showing and carries
// out an activation asked for before the window was first mapped: it dates the closed window's last
// user input now and asks the manager to activate it, and a manager that obeys raises it over the
// window the program has brought in front meanwhile and gives it the keyboard; metacity then, as
// the window is withdrawn, gives the keyboard to the window's parent and raises that. Without it,
// ABurstOfOpeningAndClosingTypedAtOnceEndsWithTheWindowItsLastKeyOpens fails under metacity on two
// loaded cores, and ASheetClosedWhileTheManagerHeldItsMapLeavesTheNewerWindowInFront.
class LateMapFilter : public QAbstractNativeEventFilter {
public:
    std::function<bool(const QWidget&)> closed;
    std::function<void(const QWidget&)> passed;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* map = eventOfKind<xcb_map_notify_event_t>(type, message, XCB_MAP_NOTIFY);
        const QWindow* own = map ? ownWindow(map->window) : nullptr;
        if (!own) return false;
        if (!own->isVisible()) return true;
        const QWidget* widget = widgetOf(own);
        if (widget && closed && closed(*widget)) return true;
        if (widget && passed) passed(*widget);
        return false;
    }
};

// The window manager's activations followed where the program's hand-over of the keyboard outranks
// them (see followTheManagersActivations): a manager that maps a window and activates it, dated by a
// time earlier than the program's hand-over, which it made between its look at the keyboard and its
// unmap or after, leaves the keyboard on the older window while it counts the new one active. Without
// it, TheKeyboardHandedOverAsTheManagerActivatesANewerWindowGoesToTheNewerWindow fails.
class ActivationFollower : public QAbstractNativeEventFilter {
public:
    std::function<bool(const QWidget&)> inFront;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* change = eventOfKind<xcb_property_notify_event_t>(type, message, XCB_PROPERTY_NOTIFY);
        xcb_connection_t* c = connection();
        if (!change || !c || !inFront || change->state != XCB_PROPERTY_NEW_VALUE || change->window != rootWindow(c) ||
            change->atom != atom("_NET_ACTIVE_WINDOW"))
            return false;
        const std::optional<uint32_t> active = property(change->window, "_NET_ACTIVE_WINDOW");
        const QWidget* window = active ? ownWidget(*active) : nullptr;
        if (!window || !inFront(*window)) return false;
        const auto focus = owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        const auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, *active), nullptr));
        if (!focus || focus->focus == *active || !ownWindow(focus->focus) || !attributes ||
            attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return false;
        giveTheKeyboard(c, *active, change->time);
        xcb_flush(c);
        return false;
    }
};

// The program's own filters of the events Qt reads, installed once the application exists.
struct Filters {
    LateMapFilter lateMaps;  // installed first, so read last: the others still see each map
    ActivationRequestInterceptor activations;
    EventMarks marks;
    ManagerWatches managerWatches;
    GoneWindowsKeys goneWindowsKeys;
    ActivationFollower activationFollower;
};

Filters* filters() {
    static Filters* installed = nullptr;
    if (!installed && qApp && connection()) {
        installed = new Filters;
        qApp->installNativeEventFilter(&installed->lateMaps);
        qApp->installNativeEventFilter(&installed->activations);
        qApp->installNativeEventFilter(&installed->marks);
        qApp->installNativeEventFilter(&installed->managerWatches);
        qApp->installNativeEventFilter(&installed->goneWindowsKeys);
        qApp->installNativeEventFilter(&installed->activationFollower);
    }
    return installed;
}

}  // namespace

void watchTheManager(QWidget& window, std::function<void(bool)> then) {
    const xcb_window_t native = nativeWindow(window);
    Filters* installed = filters();
    if (!native || !installed) {
        QMetaObject::invokeMethod(&window, [then] { then(true); }, Qt::QueuedConnection);
        return;
    }
    installed->managerWatches.add(window, native, std::move(then));
}

void afterEventsSoFar(QWidget& window, std::function<void()> then) {
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(window);
    Filters* installed = filters();
    if (!c || !native || !installed) {
        then();
        return;
    }
    installed->marks.add(window, native, std::move(then));
    const uint32_t value = 1;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, atom(EventMarks::MarkName), XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(c);
}

void readKeysOfAGoneWindowAs(const QWidget& gone, QWidget& standIn) {
    const xcb_window_t from = nativeWindow(gone), to = nativeWindow(standIn);
    Filters* installed = filters();
    if (!from || !to || !installed) return;
    installed->goneWindowsKeys.standIns[from] = to;
    afterEventsSoFar(standIn, [installed, from, to] {
        if (const auto found = installed->goneWindowsKeys.standIns.find(from);
            found != installed->goneWindowsKeys.standIns.end() && found->second == to)
            installed->goneWindowsKeys.standIns.erase(found);
    });
}

void interceptActivationRequests() { filters(); }

void keepMapsOfClosedWindowsFromQt(std::function<bool(const QWidget&)> closed) {
    if (Filters* installed = filters()) installed->lateMaps.closed = std::move(closed);
}

void tellOfMapsQtReads(std::function<void(const QWidget&)> mapped) {
    if (Filters* installed = filters()) installed->lateMaps.passed = std::move(mapped);
}

void followTheManagersActivations(std::function<bool(const QWidget&)> inFront) {
    if (Filters* installed = filters()) installed->activationFollower.inFront = std::move(inFront);
}
