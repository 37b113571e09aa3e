#pragma once
// How a window shows a failure that the layers below it returned: its message, in a message box.
#include "platform/Outcome.h"

#include <QStringList>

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

// Says what a read could not read (ReadWithProblems::problems) in one message, a line each;
// nothing when it read all.
void showProblems(const QStringList& problems);
