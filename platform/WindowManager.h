#pragma once
// The desktop's window manager and the program's windows, on an X server; on any other window
// system (offscreen) these answer at once.
//
// A window that is hidden and at once shown again, or shown and at once hidden, can be lost: the
// window manager, still busy with the one change, takes the next for one it has done already, and
// the window stays off screen while the program counts it as shown. So a window is hidden only
// once the manager has taken it on, and shown again only once the manager has withdrawn it (the
// rule for clients, ICCCM 4.1.4). Each wait has a generous limit, for a manager that never answers.
#include <QWidget>

// A window manager runs: the window that the root window's _NET_SUPPORTING_WM_CHECK names exists
// and names itself the same way. A manager that crashed leaves the root's property naming a window
// that is gone; nothing then waits for it.
bool windowManagerRuns();
// Before hiding a shown window: waits until the window manager manages it.
void awaitManagement(const QWidget& window);
// Before showing a hidden window again: waits until the window manager has withdrawn it.
void awaitWithdrawal(const QWidget& window);
// The X server shows the window no more although the program counts it as shown: another program
// (or a window manager) unmapped it. A window minimised is not lost. `shownFor` is the time in
// milliseconds since the program mapped it: one mapped a moment ago is given the rest of the wait's
// limit to be mapped by a window manager; one shown longer is judged at once.
bool lostFromScreen(const QWidget& window, qint64 shownFor);
// Maps the window again, as the window system holds it, for a window lost from the screen that Qt
// still counts as shown.
void mapAgain(const QWidget& window);
// After one of the program's windows left the screen: if the keyboard went with it, the server
// has let it fall to whatever lies under the pointer until a window manager chooses, and keys typed
// meanwhile are lost; it goes straight to `next`, when that is on screen.
void keepKeyboard(const QWidget* next);
// From now on every request to activate a window (_NET_ACTIVE_WINDOW) that the program receives is
// kept from Qt: its own, which Qt sends the window manager through the root window, and any other
// client's sent the same way, pagers' and those naming other programs' windows among them. While a
// window manager runs, it acts on them; while none runs, the program gives the keyboard itself to
// the window of its own that a request names. Called once the application exists.
void interceptActivationRequests();
