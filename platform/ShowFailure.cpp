#include "platform/ShowFailure.h"

#include "platform/Dialogs.h"
#include "platform/Types.h"

#include <utility>

void showFailure(const Failure& failure) { MsgBox(failure.message()); }

namespace {
// The problems kept by the living ReadProblemsSaidOnce objects, and how many live.
QStringList keptProblems;
int gatherings = 0;
}  // namespace

void sayReadProblem(const QString& text) {
    if (gatherings == 0) MsgBox(text);
    // A chain names few distinct hexagrams (64 at most), so the list stays short.
    else if (!keptProblems.contains(text)) keptProblems << text;
}

void sayReadProblems(const QStringList& problems) {
    ReadProblemsSaidOnce once;
    for (const QString& problem : problems) sayReadProblem(problem);
}

ReadProblemsSaidOnce::ReadProblemsSaidOnce() { ++gatherings; }

ReadProblemsSaidOnce::~ReadProblemsSaidOnce() {
    if (--gatherings > 0 || keptProblems.isEmpty()) return;
    const QStringList problems = std::exchange(keptProblems, QStringList());
    MsgBox(problems.join(CR));
}
