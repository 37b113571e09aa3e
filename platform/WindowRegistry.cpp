/*
 * Rebuilds every open RefreshableWindow after the tables in use change, walking a snapshot
 * rearmost first and gathering what each could not read.
 */
#include "platform/WindowRegistry.h"

#include "platform/Outcome.h"
#include "platform/Window.h"

QStringList refreshWindowsAfterTablesChanged() {
    QStringList problems;
    const std::vector<QPointer<Window>> windows = windowSnapshot();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* window = *it;
        // A QPointer turns null once its window is deleted, so windows a previous refresh deleted
        // or closed are skipped.
        if (!window || window->isClosed()) continue;
        if (auto* refreshable = dynamic_cast<RefreshableWindow*>(window))
            addProblems(problems, refreshable->refreshAfterTablesChanged());
    }
    return problems;
}
