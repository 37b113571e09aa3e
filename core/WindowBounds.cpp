#include "core/WindowBounds.h"

#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "platform/Application.h"
#include "platform/SQLDatabase.h"
#include "platform/Window.h"

#include <QStringList>
#include <optional>

namespace {

// The column's text in the first ProgramPrefs row; nothing when the row can not be read.
std::optional<QString> storedBounds(const QString& column) {
    if (!M_globals::db || !M_globals::db->isConnected()) return std::nullopt;
    auto prefs = M_globals::db->SQLSelect("SELECT * FROM ProgramPrefs");
    if (!prefs) return std::nullopt;
    prefs->MoveFirst();
    std::optional<QString> text;
    if (!prefs->isEOF()) text = prefs->Field(column).StringValue();
    prefs->Close();
    return text;
}

}  // namespace

void restoreWindowBounds(Window& window, const QString& column) {
    if (const std::optional<QString> stored = storedBounds(column)) applyStoredBounds(window, parseBounds(*stored));
}

Outcome<void> storeWindowBounds(const Window& window, const QString& column) {
    // A file that can only be read was said to be so when it opened; a window place is no reason
    // to say it again.
    if (databaseIsReadOnly()) return {};
    QStringList bounds = boundsString(window).split(',');
    // Where the window system tells no window's place (Wayland), the stored place stays as it was
    // for the next session that can place the window; only the size is the window's.
    if (!windowPlacesAreKnown()) {
        const QStringList stored = storedBounds(column).value_or(QString()).split(',');
        if (stored.size() >= 2) {
            bounds[0] = stored[0];
            bounds[1] = stored[1];
        }
    }
    return M_globals::writeFirstPrefsRow({{column, bounds.join(',')}},
                                         "The place of the window \"" + window.Title() + "\" was not saved");
}
