#pragma once
// The window layer's routing of the user's input: SheetGuard keeps input from a window a sheet blocks,
// passes keys of a window gone on to the window in front, holds keys back behind a dialog's loop,
// sends keys typed ahead to the window on its way, and matches a key passed on in the window's own
// menu bar; DialogKeyboard hands the keyboard on from a dialog of Qt's that goes.
#include <vector>

class QWidget;
class Window;

// The window layer's filters of the application's events, installed once the application exists.
void filterEvents();

// The windows that may take the keyboard from `leaving`, front first: a dialog of Qt's shown over the
// program (a message, which the window manager gives the keyboard as it maps it), then `windows`.
// Offered the window behind the message first, the keyboard went back to it from the message under
// metacity, and TheKeyboardComesBackAfterAMessage waited for the message's keyboard in vain.
std::vector<const QWidget*> keyboardTakers(const QWidget& leaving, const std::vector<Window*>& windows);
