#pragma once
// Windows: the window base with its events, the platform's list of open windows (front to back,
// by activation) and the accessors that keep one instance per window class.
//
// - A window is made by its accessor: windowInstance<W>() gives the open W or makes one. A window
//   made before the application started opens (Event_Open) after the application's Event_Open;
//   one made later opens at once, inside the accessor.
// - Width and Height are the content area's, below the window's menu bar; Top and Left are the
//   position of the window's inside (its frame not counted). Reading and writing agree.
// - A closed window leaves the list at once and is deleted later, never under a running handler.
// - Walks over the windows use a snapshot (windowSnapshot()) taken first.
//
// The list itself lives in WindowList.*, the routing of input a window cannot take in KeyRouting.*.
#include "platform/Menus.h"
#include "platform/Types.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class DragItem;
class Graphics;
class PushButton;

class Window : public QMainWindow {
    Q_OBJECT
public:
    Window();
    ~Window() override;

    // Events. Event_KeyDown gets the key as text (a letter, or a control character such as
    // Chr(13) for Return) and answers whether it took the key.
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    // True refuses a close by the user or by code, and calls a quit off.
    virtual bool Event_CancelClose() { return false; }
    // The window system's close box on a window that asked for none: a window manager may draw
    // one all the same (openbox reads no close function in the Motif hints). A beep by default,
    // as a refusal is; a window may give the box a use of its own instead.
    virtual void Event_CloseBoxWithoutClose();
    virtual void Event_Activate() {}
    virtual void Event_Resized() {}
    virtual bool Event_KeyDown(const QString& key) { Q_UNUSED(key) return false; }
    virtual void Event_EnableMenuItems() {}
    virtual void Event_Paint(Graphics& g) { Q_UNUSED(g) }
    // A drop on a window that accepts drops of text (AcceptTextDrop); action is 0.
    virtual void Event_DropObject(DragItem& obj, int action) { Q_UNUSED(obj) Q_UNUSED(action) }
    // Binds the window's menu handlers; runs once, when the window is made.
    virtual void AddMenuHandlers() {}
    // Re-fonts the window's text fields and lists to the text font in use; most windows have none.
    virtual void applyTextFont() {}

    // The window's layout.
    QString Title() const { return windowTitle(); }
    // A title longer than a title bar can show is cut, after an ellipsis, to what a line as wide as
    // the widest screen shows (shownLines): a title of megabytes costs what a short one costs.
    void setTitle(const QString& title);
    // The most characters a title shows: as many as the widest screen is wide in pixels. A window
    // copies no more of a long value into its title.
    static int longestTitle();
    int Top() const;
    int Left() const;
    int Width() const;
    int Height() const;
    void setTop(int top);
    void setLeft(int left);
    void setWidth(int width);
    void setHeight(int height);
    void setBounds(int top, int left, int height, int width);
    // Moves the window (and shrinks it, when the user may resize it and it is larger than the
    // screen) so that it lies wholly on the available area of its screen, its frame included.
    void keepOnScreen();
    void setMinimumContentSize(int width, int height);
    void setMaximumContentSize(int width, int height);
    void setResizeable(bool resizeable);
    bool Resizeable() const { return resizeable; }
    void setCloseButton(bool closeBox);
    bool CloseButton() const { return closeBox; }
    void setMinimizeButton(bool button);
    void setMaximizeButton(bool button);
    void setBackColor(const Color& colour);
    void setMenuBarVisible(bool visible);
    // From now on, text dragged over the window may be dropped on it.
    void AcceptTextDrop() { setAcceptDrops(true); }

    // The Visible property: true while the window is shown or is to be shown when it opens. A
    // layout that makes its window hidden sets it false before the window opens.
    bool Visible() const { return visibleFlag; }
    void setInitiallyVisible(bool visible) { visibleFlag = visible; }

    // Show brings the window to the front (showing it); Hide hides it and puts it at the back.
    void Show();
    void Hide();
    // Runs Event_Close and removes the window; false when Event_CancelClose refused.
    bool Close();
    void Refresh() { content()->update(); }

    // Opened and not closed.
    bool isOpened() const { return life == Life::Open; }
    bool isClosed() const { return life >= Life::Closing; }
    // On screen as the program counts it: shown and not hidden since, also while the window manager
    // has not yet let the window come or go (see WindowManager.h).
    bool isShown() const { return settling == Settling::No ? isVisible() : settling == Settling::ToOnScreen; }

    // The area the controls sit in, below the menu bar.
    QWidget* content() const { return area; }

    void AddMenuHandler(const QString& itemName, std::function<bool()> handler);
    void AddMenuHandler(const QString& itemName, std::function<bool(int index)> handler);
    const MenuHandlers& menuHandlers() const { return handlers; }
    // The menus as this window's last activation left them; its bar shows them.
    const WindowMenuState& menuState() const { return menus; }

    // Makes this window a sheet over `parent`: a window-modal dialog kept above it and shown
    // centred over it (or on its screen, see setPlacement). While the sheet is on screen, the
    // parent takes no input of the user's: a click, a key or a shortcut on it brings the sheet to
    // the front with a beep, and the parent's menus show disabled.
    void setSheetParent(Window* parent);
    // The sheet on screen over this window (where sheets stack, the front one); nullptr when
    // nothing blocks the window.
    Window* blockingSheet() const;
    // What the user's action on a blocked window does: its sheet comes back on screen (if it was
    // unmapped behind the program's back, or minimised) and to the front, with a beep unless `cue`
    // is false (the window system activated the blocked window).
    void bringSheetForward(bool cue = true);
    // Where a sheet or a window opened from another first shows: centred over the window it
    // belongs to (the default), or centred on that window's screen, for a tool the user works with
    // beside its window.
    enum class Placement { OverItsWindow, OnItsWindowsScreen };
    void setPlacement(Placement value) { placement = value; }
    // The key, typed on the window this one blocks, came while this window was on its way: before or
    // half a second at most after the program put it on screen, by the program's clock or by the
    // window system's (the key's time against the server's time of the showing, or the last server
    // time the program knew then, while the server has not answered), so that a key typed ahead stays
    // the window's when the program is slow to read it.
    bool isJustShownFor(const class QInputEvent& key) const;
    // The key came before the window was on screen: while it was on its way, or, once the program put
    // it on screen, before the program read that the window system showed it, or typed before the
    // showing by the window system's clock.
    bool isUnseenWhen(const class QInputEvent& key) const;
    // Shows the window as a sheet over `parent` and returns once it has closed or hidden.
    void ShowModalWithin(Window* parent);

    // Joins the window list, binds the menu handlers and opens the window (now, or after the
    // application's Event_Open). Accessors call it once, right after making the window.
    void startUp();

protected:
    // Notes when the window system shows the window; windows that filter events of their own pass
    // the rest on to it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    // Tab and Shift+Tab visit the controls in the order they stand on screen.
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class WindowContent;
    friend class WindowList;
    friend class SheetGuard;
    friend Window* dialogOwner();
    void open();
    void showNow();
    void putOnScreen();
    void mapOnScreen();
    void startMapped();
    // Hides the window once the window manager has taken it on; the keyboard, if the window has it,
    // goes to the window then in front.
    void unmapFromScreen();
    // Brings the window on the X server to what the program asked (on screen or off, with the flags
    // asked for), each step once the window manager allows it or the wait's limit passed.
    void settle(bool onScreen, bool limitPassed = false);
    void changeFlags(Qt::WindowFlags flags);
    // A closed window is deleted once all holds on it are gone (see Close).
    void whenOffScreen();
    void cameBackToItsLoop(int level, bool fromItsLoop);
    void deleteWhenFree(bool now = false);
    void raiseOnScreen();
    // A shown window that is lost from the screen (see WindowManager.h) is shown again; true when
    // it was lost. One still on its way, not yet on screen since the program mapped it, is not lost.
    bool bringBackIfLost();
    void contentResized();
    int menuBarHeight(int width) const;
    void applyFlags();
    void applySizeLimits();
    void releaseSizeLimits();
    void endModal();
    void finishClosing();
    PushButton* buttonWithRole(bool defaultRole) const;
    void placeForShowing();
    void centreOver(const Window* other);
    void showMenusBlocked();

    QWidget* area = nullptr;
    MenuHandlers handlers;
    WindowMenuState menus;
    // Where a window is in its life; it only ever moves on to a later state.
    enum class Life {
        Made,      // made, not yet in the window list (startUp)
        Waiting,   // in the list; opens once the application runs (at once, when it runs already)
        Open,      // opened: its Event_Open has run or runs, and it is not closed
        Closing,   // closed and out of the list; its Event_Close runs
        Closed,    // leaves the screen as the window manager allows; deleted once nothing holds it
        Deleting,  // its deletion is asked for
    };
    Life life = Life::Made;
    // The Visible property, which the program sets whatever the window's life (see Visible).
    bool visibleFlag = true;
    bool resizeable = true, closeBox = true, minimizeBox = true, maximizeBox = true;
    bool placed = false;  // has had its place on screen
    // Where the program asked the window to be that the window manager has not yet let it be (see
    // settle). A window's life and its way on or off the screen go on side by side: a closed window
    // may wait to leave the screen.
    enum class Settling {
        No,           // nothing waits: the window is on screen or off as Qt counts it
        ToOnScreen,   // to come on screen, or back on screen once its flags changed
        ToOffScreen,  // to leave the screen
    };
    Settling settling = Settling::No;
    std::optional<Qt::WindowFlags> flagsToApply;
    int settlings = 0;  // the last settling asked for; an earlier one's answer is passed over
    // The window system's showing of the window since the program last put it on screen.
    enum class Sighting {
        NeverMapped,  // the program has never put it on screen
        Unseen,       // put on screen; the window system has not shown it since
        Seen,         // shown by the window system since the program last put it on screen
    };
    Sighting sighting = Sighting::NeverMapped;
    QElapsedTimer mapped;  // since the program last put the window on screen
    quint32 serverTimeWhenMapped = 0;  // the window system's time then; 0 where there is none
    // Asked to be active before Qt counted it mapped: Qt sends the request as it reads the map.
    bool activationKeptByQt = false;
    // What keeps a closed window from deletion, each on its own: its unmap and the events read before
    // it, the loop it was closed in not yet back, and keys of its being passed on.
    enum class Unmap {
        Pending,        // still on screen, or on its way off
        EventsPending,  // off screen; the events the program had before are still to be read
        EventsRead,     // off screen, and those events read
    };
    Unmap unmap = Unmap::Pending;
    bool backInItsLoop = false;
    int passOnHolds = 0;
    Placement placement = Placement::OverItsWindow;
    QSize minimumContent{64, 64}, maximumContent{32000, 32000};
    QSize reportedSize;
    QPointer<Window> sheetParent;
    QPointer<QWidget> focusBeforeMenus;  // the control that had the keyboard before the menu bar took it
    class QEventLoop* modalLoop = nullptr;
};

// The open windows, front (0) to back.
int WindowCount();
Window* windowAt(int index);  // nullptr outside 0..WindowCount()-1
Window* frontWindow();
std::vector<QPointer<Window>> windowSnapshot();
// The window a dialog shown now belongs to: the front window. One still opening takes its place
// on screen first, so that the dialog is centred over the place where the window will show.
// nullptr when no window is on screen or opening (windows made before the application started
// do not count until they open).
Window* dialogOwner();
// The program's window that a receiver of events belongs to: a widget's top-level window, or the
// window whose native window it is, one closed and not yet deleted among them; nullptr for any other.
Window* windowOfReceiver(QObject* receiver);

// Opens the windows made before the application's Event_Open, in the order they were made.
void openWaitingWindows();
// Closes every window, front to back, running the closing handlers of opened ones (a window
// that never opened just goes). No window can refuse.
void closeAllWindows();
// The user pressed a key or a mouse button: activations from the window system count again.
void noteUserInput();
// The same for the user's input on `receiver`, unless it is a key typed ahead into a window on its
// way, which is that window's.
void noteUserInput(QObject* receiver, const class QInputEvent& input);

template <class W>
W* findWindow() {
    for (int i = 0; i < WindowCount(); ++i)
        if (W* window = dynamic_cast<W*>(windowAt(i))) return window;
    return nullptr;
}

// The accessor of a window class: the open window of the class, or a new one.
template <class W>
W* windowInstance() {
    if (W* window = findWindow<W>()) return window;
    W* window = new W();
    window->startUp();
    return window;
}

// While one lives, windows that open or are shown wait, and come on screen together, each once,
// when the outermost ends (as the windows made before the application started do).
class ShowsTogether {
public:
    ShowsTogether();
    ~ShowsTogether();
    ShowsTogether(const ShowsTogether&) = delete;
    ShowsTogether& operator=(const ShowsTogether&) = delete;
};

// How a command shows its window: the window of class W, the open one or a new one, is made ready
// by `prepare` (its wakeup), then comes to the front with the keyboard, also when it was open
// already. A new window comes on screen only once it is ready, so that it is mapped once, as what
// it is: a sheet as a sheet over its parent.
template <class W, class Prepare>
W* showWindow(Prepare&& prepare) {
    std::optional<ShowsTogether> together;
    if (!findWindow<W>()) together.emplace();
    W* window = windowInstance<W>();
    prepare(*window);
    window->Show();
    return window;
}
// A command's window that needs no preparing.
template <class W>
W* showWindow() {
    return showWindow<W>([](W&) {});
}

// Window bounds as stored: "top,left,height,width", each the integer its field starts with (held
// within the range of int).
struct WindowBounds {
    int Top = 0, Left = 0, Height = 0, Width = 0;
};
WindowBounds parseBounds(const QString& text);
QString boundsString(const Window& window);
// Applies stored bounds unless they give no positive size, hold absurd values (beyond any
// screen's reach) or lie off every screen, and then keeps the window wholly on the screen;
// answers whether they were applied.
bool applyStoredBounds(Window& window, const WindowBounds& bounds);

// The key of a key event as the window events see it.
QString keyText(const class QKeyEvent& event);
