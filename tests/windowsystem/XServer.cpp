#include "XServer.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QKeyEvent>
#include <QTest>
#include <QThread>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <poll.h>

namespace {

constexpr int Patience = 10000;  // milliseconds: far beyond what a window system needs

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

xcb_atom_t atom(const char* name) {
    xcb_connection_t* c = connection();
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property; empty when it has none.
std::vector<uint32_t> property(xcb_window_t window, const char* name) {
    xcb_connection_t* c = connection();
    const auto cookie = xcb_get_property(c, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

}  // namespace

bool onXServer() { return connection() != nullptr; }

std::vector<uint32_t> propertyOf(const QWidget& window, const char* name) {
    return property(static_cast<xcb_window_t>(window.winId()), name);
}

uint32_t atomNamed(const char* name) { return atom(name); }

void pressCloseBox(const QWidget& window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection(), 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection());
}

namespace {

// A window of the test's own, mapped: true once the window manager manages it, within `patience`
// milliseconds. A manager acts on what reaches it in order, so it has then acted on all that came
// before. The window asks for no keyboard, which the manager then gives it none of. Events are
// handled meanwhile, and windows closed are not yet deleted.
bool managesAProbe(int patience) {
    xcb_connection_t* c = connection();
    const xcb_window_t probe = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    const uint32_t hints[9] = {1 /* InputHint */, 0 /* no keyboard */};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, probe, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_map_window(c, probe);
    xcb_flush(c);
    QElapsedTimer waited;
    waited.start();
    bool managed = false;
    while (!(managed = !property(probe, "WM_STATE").empty()) && waited.elapsed() < patience) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return managed;
}

}  // namespace

// A window manager names itself on the root window before it manages windows: the test knows it
// manages them once it has managed a window of the test's own. Within a minute: xfwm4 started beside
// the whole suite on two busy cores took over 20 s.
bool waitForWindowManager() {
    if (!onXServer()) return false;
    for (int attempt = 0; attempt < 60; ++attempt)
        if (managesAProbe(Patience / 10)) return true;
    return false;
}

bool syncWithTheWindowManager() { return managesAProbe(Patience); }

unsigned requestMark() {
    xcb_connection_t* c = connection();
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(c);
    std::free(xcb_get_input_focus_reply(c, cookie, nullptr));
    return cookie.sequence;
}

bool isViewable(const QWidget& window) {
    xcb_connection_t* c = connection();
    const auto cookie = xcb_get_window_attributes(c, static_cast<xcb_window_t>(window.winId()));
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(c, cookie, nullptr), &std::free);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

unsigned inputFocus() {
    xcb_connection_t* c = connection();
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return reply ? reply->focus : 0;
}

bool serverAnswersAnotherClient(int patience) {
    static xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(other)) return false;
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(other);
    xcb_flush(other);
    QDeadlineTimer deadline(patience);
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(other, cookie.sequence, &reply, &error)) {
            std::free(reply);
            std::free(error);
            return true;
        }
        pollfd socket{xcb_get_file_descriptor(other), POLLIN, 0};
        if (deadline.hasExpired() || ::poll(&socket, 1, static_cast<int>(deadline.remainingTime())) <= 0) {
            xcb_discard_reply(other, cookie.sequence);
            return false;
        }
    }
}

bool waitUntilShownWithTheKeyboard(const QWidget& window) {
    return QTest::qWaitFor(
        [&] { return isViewable(window) && inputFocus() == window.winId() && window.isActiveWindow(); }, Patience);
}

bool isManagedNormally(const QWidget& window) {
    const std::vector<uint32_t> state = property(static_cast<xcb_window_t>(window.winId()), "WM_STATE");
    return !state.empty() && state[0] == 1;  // NormalState
}

bool waitUntilOnScreen(const QWidget& window) {
    return QTest::qWaitFor([&] { return isViewable(window) && isManagedNormally(window); }, Patience);
}

unsigned activeWindow() {
    const std::vector<uint32_t> active = property(rootWindow(), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active[0];
}

namespace {

// The window's ancestor that is a child of the root window: the frame a window manager put around
// it, or the window itself.
xcb_window_t topOf(xcb_window_t window) {
    xcb_connection_t* c = connection();
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
        if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root) return window;
        window = tree->parent;
    }
}

}  // namespace

// As the server stacks them: the root window's children come bottom to top. (Not every manager
// keeps _NET_CLIENT_LIST_STACKING up to date when it raises a window.)
std::vector<unsigned> stackingOrder() {
    xcb_connection_t* c = connection();
    std::map<xcb_window_t, xcb_window_t> frames;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowHandle() && widget->windowHandle()->handle()) {
            const auto native = static_cast<xcb_window_t>(widget->winId());
            frames[topOf(native)] = native;
        }
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow()), nullptr), &std::free);
    std::vector<unsigned> order;
    if (!tree) return order;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (const auto found = frames.find(children[i]); found != frames.end()) order.push_back(found->second);
    return order;
}

std::optional<QPoint> middleOnScreen(const QWidget& window) {
    xcb_connection_t* c = connection();
    const auto native = static_cast<xcb_window_t>(window.winId());
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, native, rootWindow(), window.width() / 2, window.height() / 2), nullptr),
        &std::free);
    if (!place) return std::nullopt;
    return QPoint(place->dst_x, place->dst_y);
}

void pointAt(const QWidget& window) {
    const std::optional<QPoint> middle = middleOnScreen(window);
    if (!middle) return;
    xcb_connection_t* c = connection();
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, rootWindow(), static_cast<int16_t>(middle->x()),
                        static_cast<int16_t>(middle->y()), 0);
    xcb_flush(c);
}

void pointAtNoWindow() {
    xcb_connection_t* c = connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, rootWindow(),
                        static_cast<int16_t>(screen->width_in_pixels - 1), static_cast<int16_t>(screen->height_in_pixels - 1), 0);
    xcb_flush(c);
}

CursorImage cursorShown() {
    xcb_connection_t* c = connection();
    if (!c) return {};
    // A client states the version of the extension it knows before its first request.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    std::unique_ptr<xcb_xfixes_get_cursor_image_reply_t, decltype(&std::free)> image(
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr), &std::free);
    if (!image) return {};
    const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(image.get());
    return {image->width, image->height, image->xhot, image->yhot,
            std::vector<uint32_t>(pixels, pixels + xcb_xfixes_get_cursor_image_cursor_image_length(image.get()))};
}

void clickAsTheUser(const QWidget& window) {
    pointAt(window);
    xcb_connection_t* c = connection();
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

void focusAsFluxboxDoesAfter(const QWidget& window, unsigned after) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(other)) {
        // The server's time, told by the changes of a property of a window of this connection's own.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
        const xcb_window_t clock = xcb_generate_id(other);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(other, XCB_COPY_FROM_PARENT, clock, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        QElapsedTimer patience;
        patience.start();
        for (xcb_timestamp_t now = 0; now <= after && patience.elapsed() < Patience;) {
            xcb_change_property(other, XCB_PROP_MODE_REPLACE, clock, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1, "t");
            xcb_flush(other);
            while (xcb_generic_event_t* event = xcb_wait_for_event(other)) {
                const bool told = (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
                if (told) now = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
                std::free(event);
                if (told) break;
            }
            if (xcb_connection_has_error(other)) break;
        }
        xcb_set_input_focus(other, XCB_INPUT_FOCUS_POINTER_ROOT, static_cast<xcb_window_t>(window.winId()),
                            XCB_CURRENT_TIME);
        xcb_destroy_window(other, clock);
        // Done once the server answers a later request.
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    }
    xcb_disconnect(other);
}

void unmapAsAnotherProgramDoes(const QWidget& window) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(other)) {
        xcb_unmap_window(other, static_cast<xcb_window_t>(window.winId()));
        // Done once the server answers a later request.
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    }
    xcb_disconnect(other);
}

KeyboardWatch::KeyboardWatch() : own(xcb_connect(nullptr, nullptr)) {
    if (!xcb_connection_has_error(own)) watch(xcb_setup_roots_iterator(xcb_get_setup(own)).data->root);
}

KeyboardWatch::KeyboardWatch(const QWidget& window) : own(xcb_connect(nullptr, nullptr)) {
    if (!xcb_connection_has_error(own)) watch(static_cast<xcb_window_t>(window.winId()));
}

void KeyboardWatch::watch(uint32_t window) {
    watched = window;
    const uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE;
    std::free(xcb_request_check(own, xcb_change_window_attributes_checked(own, watched, XCB_CW_EVENT_MASK, &mask)));
}

KeyboardWatch::~KeyboardWatch() { xcb_disconnect(own); }

void KeyboardWatch::readChanges() const {
    // The server has dealt with the program's requests, and then with one of the watch's own: the
    // events they made reached the watch before its answer.
    requestMark();
    std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(own)) {
        const int kind = event->response_type & ~0x80;
        if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
            const auto* change = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            // The root window hears of the focus going to PointerRoot or to None (X11 protocol, FocusIn).
            if (kind == XCB_FOCUS_IN &&
                (change->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || change->detail == XCB_NOTIFY_DETAIL_NONE))
                fell = true;
            // A window itself (not one inside it) gets or loses the keyboard, not for a grab.
            if (change->mode == XCB_NOTIFY_MODE_NORMAL && change->detail != XCB_NOTIFY_DETAIL_INFERIOR &&
                change->detail != XCB_NOTIFY_DETAIL_POINTER) {
                if (kind == XCB_FOCUS_IN) had = true;
                else if (had) lost = true;
            }
            changes += QString::asprintf("%s detail %u mode %u; ", kind == XCB_FOCUS_IN ? "in" : "out", change->detail,
                                         change->mode)
                           .toStdString();
        }
        std::free(event);
    }
}

bool KeyboardWatch::fellToNoWindow() const {
    readChanges();
    return fell;
}

bool KeyboardWatch::lostAfterItHadIt() const {
    readChanges();
    return lost;
}

void withdrawBehindTheProgramsBack(const QWidget& window) {
    xcb_connection_t* c = connection();
    const auto native = static_cast<xcb_window_t>(window.winId());
    xcb_unmap_window(c, native);
    // The synthetic UnmapNotify that withdraws a window (ICCCM 4.1.4).
    xcb_unmap_notify_event_t event{};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = rootWindow();
    event.window = native;
    event.from_configure = 0;
    xcb_send_event(c, 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

namespace {

// Counts the releases of Shift that reach the program.
class ShiftWatcher : public QObject {
public:
    int released = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) ++released;
        return false;
    }
};

bool focusIsOnTheProgram() {
    const unsigned focus = inputFocus();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [focus](const QWindow* window) {
        return window->handle() && static_cast<unsigned>(window->winId()) == focus;
    });
}

xcb_keycode_t shiftKey() {
    xcb_connection_t* c = connection();
    const auto cookie = xcb_get_modifier_mapping(c);
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_modifier_mapping_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->keycodes_per_modifier == 0) return 0;
    return xcb_get_modifier_mapping_keycodes(reply.get())[0];  // the first key of the Shift modifier
}

}  // namespace

void actAsTheUser() {
    xcb_connection_t* c = connection();
    const xcb_keycode_t key = shiftKey();
    if (!c || !key) return;
    // The user types into the window that has the keyboard, one of the program's as the server says: a
    // key typed while the keyboard is on its way from a window that closed goes nowhere. Where no
    // window of the program gets the keyboard, the key is typed all the same.
    static_cast<void>(QTest::qWaitFor(focusIsOnTheProgram, Patience));
    const unsigned typedOn = inputFocus();
    ShiftWatcher watcher;
    qApp->installEventFilter(&watcher);
    xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    // The key reaches the window with the keyboard; a test without one has nothing to wait for.
    if (!QTest::qWaitFor([&] { return watcher.released > 0; }, Patience))
        std::fprintf(stderr,
                     "no window of the program took a key press (typed with the input focus on 0x%x, now on 0x%x, the "
                     "manager's active window 0x%x)\n",
                     typedOn, inputFocus(), activeWindow());
    qApp->removeEventFilter(&watcher);
}

namespace {

xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
    xcb_connection_t* c = connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto cookie = xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count));
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(c, cookie, nullptr), &std::free);
    if (!reply) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perKey = reply->keysyms_per_keycode;
    for (int key = 0; key < count; ++key)
        for (int i = 0; i < perKey; ++i)
            if (symbols[key * perKey + i] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + key);
    return 0;
}

}  // namespace

void typeKey(unsigned keysym, bool control) {
    typeKeyWith(keysym, control ? std::vector<unsigned>{0xffe3} : std::vector<unsigned>{});  // XK_Control_L
}

void typeKeyWith(unsigned keysym, const std::vector<unsigned>& modifiers) {
    xcb_connection_t* c = connection();
    const xcb_keycode_t key = keycodeOf(keysym);
    if (!c || !key) return;
    for (const unsigned modifier : modifiers)
        xcb_test_fake_input(c, XCB_KEY_PRESS, keycodeOf(modifier), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, keycodeOf(*it), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

void activateAsATaskbarDoes(const QWidget& window) {
    xcb_connection_t* c = connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;  // the request comes from a pager or taskbar, which the manager obeys
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

unsigned supportingWindowManagerCheck() {
    const std::vector<uint32_t> check = property(rootWindow(), "_NET_SUPPORTING_WM_CHECK");
    return check.empty() ? 0 : check[0];
}

namespace {

// Done once the server has dealt with it: the program may ask on a connection of its own.
void setWindowProperty(xcb_window_t window, const char* name, uint32_t value) {
    xcb_connection_t* c = connection();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(name), XCB_ATOM_WINDOW, 32, 1, &value);
    requestMark();
}

}  // namespace

void setSupportingWindowManagerCheck(unsigned window) {
    setWindowProperty(rootWindow(), "_NET_SUPPORTING_WM_CHECK", window);
}

unsigned makeHiddenWindow(bool namingItself) {
    xcb_connection_t* c = connection();
    const xcb_window_t window = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    if (namingItself) setWindowProperty(window, "_NET_SUPPORTING_WM_CHECK", window);
    xcb_flush(c);
    return window;
}

void destroyWindow(unsigned window) {
    xcb_connection_t* c = connection();
    xcb_destroy_window(c, window);
    requestMark();
}

namespace {

// Sees the property change that marks where the program has read up to.
struct SyncWatcher : QAbstractNativeEventFilter {
    xcb_window_t window = 0;
    xcb_atom_t property = 0;
    bool seen = false;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window == window && change->atom == property) seen = true;
        return false;
    }
};

}  // namespace

void syncWithTheProgram() {
    xcb_connection_t* c = connection();
    if (!c) return;
    static xcb_window_t marker = 0;
    if (!marker) {
        marker = makeHiddenWindow(false);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, marker, XCB_CW_EVENT_MASK, &mask);
    }
    const char* const name = "YARROWEN_TEST_SYNC";
    SyncWatcher watcher;
    watcher.window = marker;
    watcher.property = atom(name);
    qApp->installNativeEventFilter(&watcher);
    setWindowProperty(marker, name, marker);
    if (!QTest::qWaitFor([&] { return watcher.seen; }, Patience))
        std::fprintf(stderr, "the program did not read the server's events\n");
    qApp->removeNativeEventFilter(&watcher);
}

struct MarksNeverAnswered::Filter : QAbstractNativeEventFilter {
    xcb_atom_t mark = atom("_YARROWEN_EVENTS_READ");
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        return (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY &&
               reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == mark;
    }
};

// Installed after the program's own filters, it sees the events first.
MarksNeverAnswered::MarksNeverAnswered() : filter(std::make_unique<Filter>()) {
    qApp->installNativeEventFilter(filter.get());
}
MarksNeverAnswered::~MarksNeverAnswered() { qApp->removeNativeEventFilter(filter.get()); }

struct MapCounter::Filter : QAbstractNativeEventFilter {
    std::map<xcb_window_t, std::vector<uint16_t>> maps;  // the sequence number each map came with
    std::map<xcb_window_t, int> unmaps;
    // Each map (true) and unmap (false), in order, with the sequence number it came with.
    std::map<xcb_window_t, std::vector<std::pair<bool, uint16_t>>> changes;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        const int kind = event->response_type & ~0x80;
        if (kind == XCB_MAP_NOTIFY) {
            const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
            maps[window].push_back(event->sequence);
            changes[window].emplace_back(true, event->sequence);
        }
        if (kind == XCB_UNMAP_NOTIFY && !(event->response_type & 0x80)) {
            const xcb_window_t window = reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window;
            ++unmaps[window];
            changes[window].emplace_back(false, event->sequence);
        }
        return false;
    }
};

MapCounter::MapCounter() : filter(std::make_unique<Filter>()) { qApp->installNativeEventFilter(filter.get()); }
MapCounter::~MapCounter() { qApp->removeNativeEventFilter(filter.get()); }
int MapCounter::maps(const QWidget& window) const {
    syncWithTheProgram();
    return static_cast<int>(filter->maps[static_cast<xcb_window_t>(window.winId())].size());
}

int MapCounter::mapsAfter(unsigned window, unsigned mark) const {
    syncWithTheProgram();
    // An event carries the low 16 bits of the number of the program's last request the server had
    // dealt with when it happened.
    const std::vector<uint16_t>& sequences = filter->maps[window];
    return static_cast<int>(std::count_if(sequences.begin(), sequences.end(), [mark](uint16_t sequence) {
        return static_cast<uint16_t>(sequence - static_cast<uint16_t>(mark)) < 0x8000;
    }));
}

bool MapCounter::offScreenSince(unsigned window, unsigned mark) const {
    syncWithTheProgram();
    const auto& changes = filter->changes[window];
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        if (static_cast<uint16_t>(it->second - static_cast<uint16_t>(mark)) < 0x8000) return !it->first;
    return true;
}

int MapCounter::unmaps(const QWidget& window) const {
    syncWithTheProgram();
    return filter->unmaps[static_cast<xcb_window_t>(window.winId())];
}

std::string userTimeOf(const QWidget& window) {
    const xcb_window_t w = static_cast<xcb_window_t>(window.winId());
    std::vector<uint32_t> timeWindow = property(w, "_NET_WM_USER_TIME_WINDOW");
    const xcb_window_t holder = timeWindow.empty() ? w : timeWindow[0];
    std::vector<uint32_t> time = property(holder, "_NET_WM_USER_TIME");
    return time.empty() ? std::string("none") : std::to_string(time[0]);
}
