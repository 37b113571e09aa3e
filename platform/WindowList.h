#pragma once
// The platform's list of windows, front to back by activation, with the windows waiting to open or to
// show and those closed and not yet deleted. Only the window layer includes it; the rest of the program
// walks the windows through Window.h (WindowCount, windowAt, windowSnapshot).
#include "platform/Window.h"

#include <QPointer>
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
    std::vector<QPointer<Window>> waiting;  // made before the application started, to open after it
    std::vector<QPointer<Window>> showQueue;  // to come on screen when the outermost opening ends
    // Windows closed and not yet deleted (see Window::Close).
    std::vector<QPointer<Window>> closing;
    int openDepth = 0;  // openings (and ShowsTogether) under way
    // The window our own showing made active, until it is active or the user acts: activations of
    // others meanwhile are passed over, and a key typed on the window a new sheet blocks goes to the
    // sheet only while the sheet is this one.
    QPointer<Window> expectedActive;
    QPointer<Window> lastActivated;

    int position(const Window* window) const;
    void remove(Window* window);
    // A window comes to the front with its sheets still in front of it, as the window system
    // keeps them.
    void moveToFront(Window* window);
    void moveToBack(Window* window);

    // Event_Activate for a window that came to the front, once per coming; then the enabling
    // pass, so that its shortcuts reach what its menus show.
    void activated(Window* window);
    // The window is to have the keyboard: asked of the window system, and activated for the program.
    void makeActive(Window* window);
    // Asks the window system to activate the window; Qt keeps the request for a window not yet
    // mapped and sends it as it reads the map (see askAgainForTheFrontWindow).
    static void askToActivate(Window* window);
    // A window whose activation Qt kept has mapped: the window in front, when another, is asked for
    // again after it, so that the manager ends with the window the program brought in front last.
    void askAgainForTheFrontWindow(Window* mapped);

    // The shown windows other than `leaving`, front first.
    std::vector<Window*> shownOtherThan(const Window* leaving) const;
    // The front-most shown window other than `leaving`.
    Window* nextShown(const Window* leaving) const;
    // The window a key typed now is typed on: the front shown window, or where sheets are in front,
    // the window they block.
    Window* frontTypedOn() const;
    // After the front window went away: the next shown window comes to the front.
    void activateNext();
    // Opens the waiting windows; those they show come on screen together.
    void openWaiting();

    // Every window is deleted once the loop this runs in is back.
    void closeAll();
    // Shows the queued windows, rearmost first, and asks the window system to activate the front one.
    void flushShows();
};
