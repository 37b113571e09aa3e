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

// Says what could not be read from a table: at once, or, while a ReadProblemsSaidOnce lives, when
// the outermost one ends. So an action that reads many rows, or rebuilds several windows, says
// each problem once, in one message of one line each.
void sayReadProblem(const QString& text);
// Says the problems of one read in one message, or keeps them for the ReadProblemsSaidOnce that lives.
void sayReadProblems(const QStringList& problems);
class ReadProblemsSaidOnce {
public:
    ReadProblemsSaidOnce();
    ~ReadProblemsSaidOnce();
    ReadProblemsSaidOnce(const ReadProblemsSaidOnce&) = delete;
    ReadProblemsSaidOnce& operator=(const ReadProblemsSaidOnce&) = delete;
};
