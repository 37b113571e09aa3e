#pragma once
// The desktop's window manager and the program's windows, on an X server; on any other window
// system (offscreen) these answer at once.
//
// A window that is hidden and at once shown again, or shown and at once hidden, can be lost: the
// window manager, still busy with the one change, takes the next for one it has done already, and
// the window stays off screen while the program counts it as shown. So a window is hidden only
// once the manager has taken it on, and shown again only once the manager has withdrawn it (the
// rule for clients, ICCCM 4.1.4). The program never waits for the manager: it asks the server
// whether the manager is done, and otherwise goes on, and is called back when the events it reads
// tell of a change of the window (or a generous limit passes, for a manager that never answers).
// The program asks the server on Qt's connection and never grabs it.
#include <QWidget>
#include <functional>
#include <vector>

// A window manager runs: the window that the root window's _NET_SUPPORTING_WM_CHECK names exists
// and names itself the same way. A manager that crashed leaves the root's property naming a window
// that is gone; nothing then waits for it.
bool windowManagerRuns();
// The window manager has taken the window on (holds it and, unless it keeps it iconic, has mapped
// it): a shown window may be hidden. True where there is nothing to wait for: no X server, no
// native window, or no window manager.
bool takenOnByTheManager(const QWidget& window);
// The window manager has withdrawn the window: a hidden window may be shown again. True where there
// is nothing to wait for.
bool withdrawnByTheManager(const QWidget& window);
// Runs `then` once, from the event loop, when the program reads a change of the window's management
// (its WM_STATE, a map, an unmap or a reparenting), with false; or with true when none came within
// the wait's limit. Not at all once `window` is gone.
void watchTheManager(QWidget& window, std::function<void(bool limitPassed)> then);
// Qt has heard from the X server that the window is off the screen although the program counts it
// as shown: another program (or a window manager) unmapped it, or it is still on its way, not yet
// mapped by the window manager, which only the caller can tell (whether it was on screen since the
// program mapped it). Qt hears it among the server's events in their order, so that a user's click
// or an activation reads what the server said before it. A window minimised is not lost.
bool lostFromScreen(const QWidget& window);
// Maps the window again, as the window system holds it, for a window lost from the screen that Qt
// still counts as shown.
void mapAgain(const QWidget& window);
// Takes a window of the program's off the screen by `unmap`; if it has the keyboard, as the server
// says, the keyboard goes straight to the first window of `next` (the windows that may take it,
// front first) that is on screen, so that it never falls to no window. Unmapped with the keyboard, a window lets it fall to whatever lies under the pointer until
// a window manager chooses (openbox gives it to a window of its own meanwhile), and the user's keys
// are lost. The manager then finds the keyboard on a window it manages, and leaves it there. The
// keyboard goes together with the unmap, dated by the server's clock at the look at where it is, so
// that a change of the focus that a window manager makes after the look still counts. Where such a
// change gave `leaving` the keyboard and the unmap then dropped it to no window, that window takes
// it back, dated by a second look that the server answers after the unmap, before this returns.
void unmapKeepingTheKeyboard(const QWidget& leaving, const std::vector<const QWidget*>& next,
                             const std::function<void()>& unmap);
// Dates the window's last user input 0, which asks a window manager not to give it the keyboard
// when it maps it: for a window the program takes off the screen before the manager has taken it
// on, which a manager catching up may still map (metacity gave such a window the keyboard, its user
// time as new as the window's in front, and as it withdrew it raised the parent with the keyboard).
// Qt dates the window again when it shows it.
void askForNoKeyboardWhenMapped(const QWidget& window);
// Runs `then` once the program has read every event the X server sent it before the call, the keys
// the user typed on `window` among them; at once where there is no X server or no native window, and
// not at all once `window` is gone. The server answers a property change on the window, made now,
// after all those events. When no answer has come within the wait's limit, `then` runs all the same.
void afterEventsSoFar(QWidget& window, std::function<void()> then);
// From now on the keys the X server gave `gone` (a window going away, whose native window may be
// destroyed before the program reads them, and Qt then drops them) are read as keys of `standIn`,
// until the program has read every event the server sent before the call.
void readKeysOfAGoneWindowAs(const QWidget& gone, QWidget& standIn);
// The X server's clock now (the time it stamps events with), read by one request; 0 where there is
// no X server or it keeps no such clock.
quint32 serverTimeNow();
// From now on, where the window manager makes a window of the program's active (the root window's
// _NET_ACTIVE_WINDOW names it) that `inFront` answers true for, while the keyboard is on another of
// the program's windows, the keyboard goes to that window, dated by the manager's change. A manager
// dates its changes by the last time it heard of, which may be earlier than the program's hand-over
// of the keyboard (see unmapKeepingTheKeyboard): the server then drops the manager's newer change.
void followTheManagersActivations(std::function<bool(const QWidget& window)> inFront);
// From now on the map of a window of the program's that `closed` answers true for (closed for good,
// its unmap waiting for the window manager to take it on) is kept from Qt, as the map of a window Qt
// counts hidden is: Qt would carry out an activation asked for before the window was mapped, and a
// manager would raise the closed window and give it the keyboard over a newer window in front.
void keepMapsOfClosedWindowsFromQt(std::function<bool(const QWidget& window)> closed);
// From now on `mapped` is told of each map of a window of the program's that Qt reads, just before Qt
// reads it.
void tellOfMapsQtReads(std::function<void(const QWidget& window)> mapped);
// From now on every request to activate a window (_NET_ACTIVE_WINDOW) that the program receives is
// kept from Qt: its own, which Qt sends the window manager through the root window, and any other
// client's sent the same way, pagers' and those naming other programs' windows among them. While a
// window manager runs, it acts on them; while none runs, the program gives the keyboard itself to
// the window of its own that a request names. Called once the application exists.
void interceptActivationRequests();

// Runs between the keyboard's first look and its hand-over; does nothing in the program
// (ShippedSeams.cpp). The window-system tests' stand-in moves the keyboard there, as a window manager
// may: no client of theirs can do it there every time, since its change would mostly come in the
// look's millisecond, which the program's hand-over outranks.
void afterTheKeyboardLook(quint32 lookTime);
