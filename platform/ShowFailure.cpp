#include "platform/ShowFailure.h"

#include "platform/Dialogs.h"
#include "platform/Types.h"

#include <QScopeGuard>
#include <utility>

void showFailure(const Failure& failure) { MsgBox(failure.message()); }

namespace {
// The problems kept by the gatherings that run, and how many run.
QStringList keptProblems;
int gatherings = 0;
}  // namespace

void sayReadProblem(const QString& text) {
    if (gatherings == 0) MsgBox(text);
    // A chain names few distinct hexagrams (64 at most), so the list stays short.
    else if (!keptProblems.contains(text)) keptProblems << text;
}

void sayReadProblems(const QStringList& problems) {
    doneOrShown(gatherReadProblems([&] {
        for (const QString& problem : problems) sayReadProblem(problem);
    }));
}

Outcome<void> gatherReadProblems(const std::function<void()>& work) {
    ++gatherings;
    {
        const auto ended = qScopeGuard([] { --gatherings; });
        work();
    }
    if (gatherings > 0 || keptProblems.isEmpty()) return {};
    return Failure{{}, std::exchange(keptProblems, QStringList()).join(CR)};
}
