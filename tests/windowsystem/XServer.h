#pragma once
// What the X server and the window manager say of a window, asked of the server itself.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// False when the program does not run on an X server.
bool onXServer();
// The 32-bit values of a window's property as the server holds it now; empty when it has none.
std::vector<uint32_t> propertyOf(const QWidget& window, const char* name);
// The server's atom of that name.
uint32_t atomNamed(const char* name);
// The window manager's close box pressed on the window: the WM_DELETE_WINDOW message it sends.
void pressCloseBox(const QWidget& window);
// Waits until a window manager has taken the screen; false when none did within the limit.
bool waitForWindowManager();
// The window's native window is mapped and viewable.
bool isViewable(const QWidget& window);
// The window manager manages the window in its normal state (WM_STATE NormalState).
bool isManagedNormally(const QWidget& window);
// Both, waited for generously while events are handled.
bool waitUntilOnScreen(const QWidget& window);
// The time of the user's last input in the window, as its program tells the window manager
// (_NET_WM_USER_TIME, on the window or the one it names), "none" when it tells none.
std::string userTimeOf(const QWidget& window);
// The window the window manager made active (_NET_ACTIVE_WINDOW), 0 when none.
unsigned activeWindow();
// The program's windows on screen from bottom to top, as the server stacks them.
std::vector<unsigned> stackingOrder();
// The window that has the X input focus.
unsigned inputFocus();
// The server answers another client within `patience` milliseconds: no client (the program among
// them) holds it grabbed. The other client connects on the first call.
bool serverAnswersAnotherClient(int patience);
// The window is mapped and has the input focus, and the program counts it as the active window;
// waited for generously while events are handled.
bool waitUntilShownWithTheKeyboard(const QWidget& window);
// The middle of the window on the screen, as the X server places it (nothing when it can not tell).
std::optional<QPoint> middleOnScreen(const QWidget& window);
// Moves the pointer to the middle of the window, and clicks there, through the server's test
// extension, as the user's mouse does.
void pointAt(const QWidget& window);
// Moves the pointer to the screen's bottom right corner, where no window of the tests lies.
void pointAtNoWindow();
void clickAsTheUser(const QWidget& window);
// Gives the window the keyboard from a connection of its own at the server's time then, once that
// time is past `after`, to go back to whatever lies under the pointer when the window goes: as
// fluxbox gives a window it maps the keyboard, late.
void focusAsFluxboxDoesAfter(const QWidget& window, unsigned after);
// Unmaps the window from a connection of its own, as another program does (xdotool windowunmap).
void unmapAsAnotherProgramDoes(const QWidget& window);
// Unmaps the window and tells the window manager so, as Qt does when it hides a window, but
// behind the program's back: the program still counts the window as shown.
void withdrawBehindTheProgramsBack(const QWidget& window);
// Presses and lets go of Shift through the server's test extension, and waits until the program has
// seen it: the program's last input is now, as when the user has just pressed a key. (A window
// manager that prevents focus stealing weighs a request to activate a window by the time of the
// user's last input the program has seen.)
void actAsTheUser();
// Presses and lets go of a key (an X keysym), with Control held when `control` is true, through the
// server's test extension, as the user's keyboard does.
void typeKey(unsigned keysym, bool control = false);
// The same with these modifier keys (X keysyms: 0xffe1 Shift, 0xffe3 Control, 0xffe9 Alt) held.
void typeKeyWith(unsigned keysym, const std::vector<unsigned>& modifiers);
// Asks the window manager to make the window active, as a taskbar or a pager does.
void activateAsATaskbarDoes(const QWidget& window);
// The window the root window's _NET_SUPPORTING_WM_CHECK names (0 when none), and a new value for it.
unsigned supportingWindowManagerCheck();
void setSupportingWindowManagerCheck(unsigned window);
// A window of the test's own, on no screen, and its end; with `namingItself`, it names itself in its
// own _NET_SUPPORTING_WM_CHECK, as a window manager's check window does.
unsigned makeHiddenWindow(bool namingItself);
void destroyWindow(unsigned window);

// Returns once the window manager has acted on every event that reached it before the call; false
// when no manager did within the limit. Windows closed meanwhile are not yet deleted.
bool syncWithTheWindowManager();
// The number of a request sent now on the program's connection, once the server has dealt with it.
unsigned requestMark();

// Returns once the program has read every event the server sent it before the call (a property
// change on a window of the test's own, made now, comes to the program after them all).
void syncWithTheProgram();

// The cursor the server shows now where the pointer is, as the XFixes extension reads it: its size,
// hot spot and pixels; empty when the server does not tell.
struct CursorImage {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const CursorImage&) const = default;
};
CursorImage cursorShown();

// Watches, on a connection of its own, where the server puts the keyboard while it lives: as the
// root window hears of it, or as one window does.
class KeyboardWatch {
public:
    KeyboardWatch();
    explicit KeyboardWatch(const QWidget& window);
    ~KeyboardWatch();
    KeyboardWatch(const KeyboardWatch&) = delete;
    KeyboardWatch& operator=(const KeyboardWatch&) = delete;
    // The keyboard fell to no window, or to whatever lies under the pointer, since the watch began,
    // up to the program's last request (watched on the root window).
    bool fellToNoWindow() const;
    // The window watched lost the keyboard after it had it, up to the program's last request.
    bool lostAfterItHadIt() const;
    // The changes of the keyboard the window watched heard of so far, for a failure's message.
    std::string heard() const { return changes; }

private:
    // Asks the server for the window's changes of the keyboard.
    void watch(uint32_t window);
    void readChanges() const;
    struct xcb_connection_t* own;
    uint32_t watched = 0;
    mutable bool fell = false, had = false, lost = false;
    mutable std::string changes;
};

// While one lives, the program reads no answer to the marks it makes on its windows to learn when it
// has read every event before them: as a server that never answers them.
class MarksNeverAnswered {
public:
    MarksNeverAnswered();
    ~MarksNeverAnswered();
    MarksNeverAnswered(const MarksNeverAnswered&) = delete;
    MarksNeverAnswered& operator=(const MarksNeverAnswered&) = delete;

private:
    struct Filter;
    std::unique_ptr<Filter> filter;
};

// Counts what the server tells the program while it lives: how often a window was mapped and
// unmapped, up to the time of asking.
class MapCounter {
public:
    MapCounter();
    ~MapCounter();
    int maps(const QWidget& window) const;
    // Maps of the native window that came after the request of `mark` (see requestMark).
    int mapsAfter(unsigned window, unsigned mark) const;
    // The native window was mapped after the request of `mark` only to be unmapped again: its last
    // map or unmap since then was an unmap, or there was none.
    bool offScreenSince(unsigned window, unsigned mark) const;
    int unmaps(const QWidget& window) const;

private:
    struct Filter;
    std::unique_ptr<Filter> filter;
};

// Skips a test off an X server, and fails it when no window manager took the screen.
#define REQUIRE_WINDOW_MANAGER()                                                              \
    if (!onXServer()) GTEST_SKIP() << "not on an X server (run under with-window-manager.sh)"; \
    ASSERT_TRUE(waitForWindowManager()) << "no window manager took the screen"
