#pragma once
// How a window shows a failure that the layers below it returned: its message, in a message box.
#include "platform/Outcome.h"

#include <QStringList>
#include <functional>

void showFailure(const Failure& failure);

// True when the outcome is a success; otherwise shows its failure and answers False.
template <class T>
bool doneOrShown(const Outcome<T>& outcome) {
    if (!outcome) showFailure(outcome.failure());
    return static_cast<bool>(outcome);
}

// The outcome's value; on failure, shows it and answers an empty value.
template <class T>
T valueOrShown(Outcome<T> outcome) {
    if (!doneOrShown(outcome)) return T();
    return std::move(*outcome);
}

// Says what could not be read from a table: at once, or, while gatherReadProblems runs, kept for
// it. So an action that reads many rows, or rebuilds several windows, says each problem once, in
// one message of one line each.
void sayReadProblem(const QString& text);
// Says the problems of one read in one message, or keeps them for the gathering that runs.
void sayReadProblems(const QStringList& problems);
// Runs `work`, keeping each problem said meanwhile once, and hands them on as one failure, a line
// each, for the window that asked for the work to say. Inside another gathering it hands on
// nothing: the outermost one hands on them all.
Outcome<void> gatherReadProblems(const std::function<void()>& work);
