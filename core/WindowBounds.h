#pragma once
// The windows that keep their bounds read them from, and write them into, their column of the
// first ProgramPrefs row ("top,left,height,width").
#include "platform/Outcome.h"

#include <QString>

class Window;

// Applies the stored bounds when ProgramPrefs can be read and they fit a screen; otherwise the
// window keeps its layout bounds. Reports nothing.
void restoreWindowBounds(Window& window, const QString& column);
// Writes the window's bounds; where the window system tells no window's place (Wayland), only its
// size, the stored place staying as it was. A failed select, update or commit, or a table without
// a row, fails as writeFirstPrefsRow does; a file that can only be read, or no connection at all,
// saves nothing and does not fail.
Outcome<void> storeWindowBounds(const Window& window, const QString& column);
