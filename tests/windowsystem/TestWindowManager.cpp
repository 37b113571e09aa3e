/*
 * Runs a small X window manager in a thread of its own on a connection of its own. The constructor
 * connects, takes substructure redirect on the root and names a check window there, then starts
 * run. run loops: it drains events into handle, flushes, and sleeps in poll on the connection and
 * a wake pipe. handle sends map requests to manage, unmaps and destroys to unmanage, and clicks
 * and activation messages to focus, noting server times in lastTime, which dates each focus
 * change. The test thread steers the loop through held, mapsHeld and stop under mutex, signalled
 * by changed and the pipe; the destructor stops and joins the thread before it cleans up.
 */
#include "TestWindowManager.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// xcb hands out replies allocated with malloc, so each one is owned here and released with
// std::free.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The ICCCM WM_STATE values, written as the property's first word.
constexpr uint32_t NormalState = 1, WithdrawnState = 0;

}  // namespace

// Only held, reading, stop, mapsHeld and mapRequests are shared under mutex; managed, focused and
// lastTime are touched by the manager thread alone, or by the destructor once that thread has been
// joined.
struct TestWindowManager::State {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0, check = 0;
    std::thread thread;
    int wake[2] = {-1, -1};  // a pipe that wakes the thread from its wait for events
    std::mutex mutex;
    std::condition_variable changed;
    // reading is false only while run is parked by held; hold(true) waits for that.
    bool held = false, reading = true, stop = false, mapsHeld = false;
    std::atomic<bool> started{false}, asFluxbox{false};
    std::vector<xcb_window_t> managed;  // bottom to top
    xcb_window_t focused = 0;
    std::map<xcb_window_t, int> mapRequests;  // guarded by mutex
    xcb_timestamp_t lastTime = 0;  // the server's time of the last event the manager heard of

    // A blocking round trip on every call, with no cache; it gives XCB_ATOM_NONE when the server
    // answers with an error.
    xcb_atom_t atom(const char* name) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    void setWindowProperty(xcb_window_t window, const char* name, xcb_window_t value) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(name), XCB_ATOM_WINDOW, 32, 1, &value);
    }

    // Takes the screen: only one client may redirect the root window's children.
    bool takeTheScreen() {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) return false;
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                              XCB_EVENT_MASK_PROPERTY_CHANGE;
        // The server lets only one client select substructure redirect on the root, so an error
        // here means another manager runs; the constructor then leaves started false.
        if (xcb_generic_error_t* error =
                xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
            std::free(error);
            return false;
        }
        // The input-only check window is never mapped; naming it on itself and on the root is how
        // clients tell that a manager runs.
        check = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, check, root, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        setWindowProperty(check, "_NET_SUPPORTING_WM_CHECK", check);
        setWindowProperty(root, "_NET_SUPPORTING_WM_CHECK", check);
        const xcb_atom_t supported[] = {atom("_NET_ACTIVE_WINDOW")};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1, supported);
        // The round trip returns only once the server has handled every request before it, so the
        // properties are in place when the constructor returns.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return true;
    }

    void noteTime(xcb_timestamp_t time) {
        // The signed difference copes with the clock wrapping: lastTime 0xFFFFFFF0 and time 0x10
        // differ by 32, so the time advances. CurrentTime carries no date and is skipped.
        if (time != XCB_CURRENT_TIME && static_cast<int32_t>(time - lastTime) > 0) lastTime = time;
    }

    bool isManaged(xcb_window_t window) const {
        return std::find(managed.begin(), managed.end(), window) != managed.end();
    }

    // The window takes the keyboard when it asks for it (WM_HINTS input, true when not said).
    bool takesTheKeyboard(xcb_window_t window) {
        Reply<xcb_get_property_reply_t> hints(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 2),
                                   nullptr),
            &std::free);
        // The first two words are the flags and the input field; a property shorter than that
        // counts as not said.
        if (!hints || xcb_get_property_value_length(hints.get()) < 8) return true;
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(hints.get()));
        // Bit 1 of the flags says the input field is set: flags 1 with input 0 gives false, and
        // flags 0 gives true whatever the input field holds.
        return !(values[0] & 1) || values[1] != 0;
    }

    xcb_window_t transientParent(xcb_window_t window) {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr),
            &std::free);
        // 0 means no parent; 0 is never in managed, so unmanage then falls back to the topmost
        // window.
        if (!reply || xcb_get_property_value_length(reply.get()) < 4) return 0;
        return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    }

    // The server stacks the window over its siblings, and the window moves to the end of managed
    // so that the vector stays in order from bottom to top.
    void raise(xcb_window_t window) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        managed.erase(std::remove(managed.begin(), managed.end(), window), managed.end());
        managed.push_back(window);
    }

    // A window that refuses input is still raised, but focused and _NET_ACTIVE_WINDOW keep naming
    // the window before it.
    void focus(xcb_window_t window, xcb_timestamp_t time) {
        raise(window);
        if (!takesTheKeyboard(window)) return;
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, time);
        focused = window;
        setWindowProperty(root, "_NET_ACTIVE_WINDOW", window);
    }

    void manage(xcb_window_t window) {
        const uint32_t state[2] = {NormalState, XCB_WINDOW_NONE};
        // WM_STATE goes on before the wait for mapsHeld, so with maps held a client sees the
        // window as managed while it is still unmapped.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("WM_STATE"), atom("WM_STATE"), 32, 2, state);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
        // Clicks come to the manager first, and go on to the window.
        xcb_grab_button(c, 0, window, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_SYNC, XCB_GRAB_MODE_ASYNC,
                        XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_BUTTON_INDEX_ANY, XCB_MOD_MASK_ANY);
        // The flush sends the property and the grab before the thread may block below; while it
        // waits it reads no events.
        xcb_flush(c);
        {
            std::unique_lock lock(mutex);
            // stop also ends the wait, so the destructor cannot hang on a held map.
            changed.wait(lock, [this] { return !mapsHeld || stop; });
        }
        xcb_map_window(c, window);
        // A repeated map request does not add the window a second time.
        if (!isManaged(window)) managed.push_back(window);
        // With asFluxbox set, the keyboard comes only with the MapNotify, dated CurrentTime.
        if (!asFluxbox) focus(window, lastTime);
    }

    // The window went (unmapped or destroyed): when it had the keyboard, or the keyboard fell to no
    // window, the window it belonged to gets it, or else the topmost one.
    void unmanage(xcb_window_t window, bool destroyed) {
        if (!isManaged(window)) return;
        // With asFluxbox set, the window is only forgotten: WM_STATE and the keyboard are left as
        // they are.
        if (asFluxbox) {
            managed.erase(std::remove(managed.begin(), managed.end(), window), managed.end());
            return;
        }
        managed.erase(std::remove(managed.begin(), managed.end(), window), managed.end());
        xcb_window_t parent = 0;
        // A destroyed window can take no property, and the server has nothing to read from it.
        if (!destroyed) {
            const uint32_t state[2] = {WithdrawnState, XCB_WINDOW_NONE};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("WM_STATE"), atom("WM_STATE"), 32, 2, state);
            parent = transientParent(window);
        }
        Reply<xcb_get_input_focus_reply_t> now(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                               &std::free);
        const bool fell = now && (now->focus == XCB_NONE || now->focus == XCB_INPUT_FOCUS_POINTER_ROOT);
        // If another window had the keyboard and the server's focus is still on a window, nothing
        // moves.
        if (focused != window && !fell) return;
        focused = 0;
        if (isManaged(parent)) focus(parent, lastTime);
        else if (!managed.empty()) focus(managed.back(), lastTime);
    }

    // Each request is granted as asked. The values must follow the order of the mask's bits, which
    // the chain of ifs keeps; x and y pass as the bit patterns of their signed values.
    void configure(const xcb_configure_request_event_t& request) {
        std::vector<uint32_t> values;
        const uint16_t mask = request.value_mask;
        if (mask & XCB_CONFIG_WINDOW_X) values.push_back(static_cast<uint32_t>(request.x));
        if (mask & XCB_CONFIG_WINDOW_Y) values.push_back(static_cast<uint32_t>(request.y));
        if (mask & XCB_CONFIG_WINDOW_WIDTH) values.push_back(request.width);
        if (mask & XCB_CONFIG_WINDOW_HEIGHT) values.push_back(request.height);
        if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) values.push_back(request.border_width);
        if (mask & XCB_CONFIG_WINDOW_SIBLING) values.push_back(request.sibling);
        if (mask & XCB_CONFIG_WINDOW_STACK_MODE) values.push_back(request.stack_mode);
        xcb_configure_window(c, request.window, mask, values.data());
    }

    void handle(const xcb_generic_event_t& event) {
        // The high bit marks events sent by another client, so a client message sent that way is
        // still matched.
        switch (event.response_type & ~0x80) {
        case XCB_MAP_REQUEST: {
            const xcb_window_t window = reinterpret_cast<const xcb_map_request_event_t&>(event).window;
            {
                std::lock_guard lock(mutex);
                // Counted before manage, which may wait on mapsHeld, so that mapRequests shows the
                // request while the map is held.
                ++mapRequests[window];
            }
            manage(window);
            break;
        }
        case XCB_CONFIGURE_REQUEST:
            configure(reinterpret_cast<const xcb_configure_request_event_t&>(event));
            break;
        case XCB_MAP_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t&>(event).window;
            if (asFluxbox && isManaged(window)) focus(window, XCB_CURRENT_TIME);
            break;
        }
        case XCB_UNMAP_NOTIFY:
            unmanage(reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window, false);
            break;
        case XCB_DESTROY_NOTIFY:
            unmanage(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window, true);
            break;
        case XCB_BUTTON_PRESS: {
            const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
            noteTime(press.time);
            if (isManaged(press.event)) focus(press.event, press.time);
            // The grab froze the pointer; replaying sends the press on to the window, and without
            // this the pointer would stay frozen.
            xcb_allow_events(c, XCB_ALLOW_REPLAY_POINTER, press.time);
            break;
        }
        case XCB_PROPERTY_NOTIFY:
            noteTime(reinterpret_cast<const xcb_property_notify_event_t&>(event).time);
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
            // The EWMH request carries its time in the second word; CurrentTime there is replaced
            // by lastTime below.
            if (message.type != atom("_NET_ACTIVE_WINDOW") || !isManaged(message.window)) break;
            const xcb_timestamp_t time = message.data.data32[1];
            noteTime(time);
            focus(message.window, time != XCB_CURRENT_TIME ? time : lastTime);
            break;
        }
        default:
            break;
        }
    }

    void run() {
        for (;;) {
            {
                std::unique_lock lock(mutex);
                // Publishing reading as !held and notifying lets hold(true) return once the loop
                // is parked.
                reading = !held;
                changed.notify_all();
                changed.wait(lock, [this] { return !held || stop; });
                reading = true;
                if (stop) return;
            }
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                handle(*event);
                std::free(event);
            }
            // Requests queued by handle would otherwise sit in xcb's buffer while the thread
            // sleeps in poll.
            xcb_flush(c);
            if (xcb_connection_has_error(c)) return;
            pollfd waits[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {wake[0], POLLIN, 0}};
            ::poll(waits, 2, -1);
            // The pipe is drained so that the next poll blocks again.
            if (waits[1].revents & POLLIN) {
                char drained[16];
                static_cast<void>(::read(wake[0], drained, sizeof drained));
            }
        }
    }

    // One byte is enough to end the poll; a failed write is ignored.
    void wakeUp() {
        const char one = 1;
        static_cast<void>(::write(wake[1], &one, 1));
    }
};

TestWindowManager::TestWindowManager() : state(std::make_unique<State>()) {
    // The pipe comes first so that wakeUp has descriptors; if either step fails, no thread starts
    // and started stays false.
    if (::pipe(state->wake) != 0 || !state->takeTheScreen()) return;
    state->started = true;
    // The raw pointer stays valid because the destructor joins the thread before state is freed.
    state->thread = std::thread([s = state.get()] { s->run(); });
}

TestWindowManager::~TestWindowManager() {
    if (state->thread.joinable()) {
        {
            std::lock_guard lock(state->mutex);
            state->stop = true;
        }
        // The notify ends the waits in run and manage; the byte on the pipe ends the poll.
        state->changed.notify_all();
        state->wakeUp();
        state->thread.join();
    }
    if (state->c) {
        // Only a manager that took the screen removes its root properties; the round trip makes
        // the server handle both deletions before the connection closes.
        if (state->started) {
            xcb_delete_property(state->c, state->root, state->atom("_NET_SUPPORTING_WM_CHECK"));
            xcb_delete_property(state->c, state->root, state->atom("_NET_ACTIVE_WINDOW"));
            std::free(xcb_get_input_focus_reply(state->c, xcb_get_input_focus(state->c), nullptr));
        }
        xcb_disconnect(state->c);
    }
    // An end still at -1 was never opened.
    for (const int end : state->wake)
        if (end >= 0) ::close(end);
}

bool TestWindowManager::started() const { return state->started; }

// A window never asked for gives 0.
int TestWindowManager::mapRequests(unsigned window) const {
    std::lock_guard lock(state->mutex);
    const auto found = state->mapRequests.find(window);
    return found == state->mapRequests.end() ? 0 : found->second;
}

// Returns once the manager reads no more (held) or reads again.
void TestWindowManager::hold(bool held) {
    std::unique_lock lock(state->mutex);
    state->held = held;
    state->changed.notify_all();
    if (held) {
        // run may be asleep in poll and would not see held until woken.
        state->wakeUp();
        // Releasing returns at once. The wait also ends when no thread was started.
        state->changed.wait(lock, [this] { return !state->reading || !state->thread.joinable(); });
    }
}

// No wake is needed: manage waits on the condition variable, not in poll.
void TestWindowManager::holdMaps(bool held) {
    {
        std::lock_guard lock(state->mutex);
        state->mapsHeld = held;
    }
    state->changed.notify_all();
}

TestWindowManager::Late::Late(TestWindowManager& manager, Holding holding) : manager(manager), holding(holding) {
    if (holding == Holding::Maps) manager.holdMaps(true);
    else manager.hold(true);
}
// After an earlier goOn this only sets the flag false a second time.
TestWindowManager::Late::~Late() { goOn(); }
void TestWindowManager::Late::goOn() {
    if (holding == Holding::Maps) manager.holdMaps(false);
    else manager.hold(false);
}

TestWindowManager::AsFluxbox::AsFluxbox(TestWindowManager& manager) : manager(manager) {
    // The flag is atomic; the manager thread reads it on each event, so the change counts from the
    // next event read.
    manager.state->asFluxbox = true;
}
TestWindowManager::AsFluxbox::~AsFluxbox() { manager.state->asFluxbox = false; }

namespace {

// Runs the test's own window manager for the whole test program, when asked to.
class OwnWindowManager : public ::testing::Environment {
public:
    void SetUp() override {
        // An unset or empty variable leaves manager null, so running gives nullptr.
        if (const char* own = std::getenv("YARROWEN_OWN_WINDOW_MANAGER"); own && *own)
            manager = std::make_unique<TestWindowManager>();
    }
    void TearDown() override { manager.reset(); }
    std::unique_ptr<TestWindowManager> manager;
};

// Made during static start-up; googletest takes ownership of the environment and runs its SetUp
// before the tests.
OwnWindowManager* const environment =
    static_cast<OwnWindowManager*>(::testing::AddGlobalTestEnvironment(new OwnWindowManager));

}  // namespace

TestWindowManager* TestWindowManager::running() {
    // Also nullptr when another manager already held the screen.
    return environment->manager && environment->manager->started() ? environment->manager.get() : nullptr;
}
