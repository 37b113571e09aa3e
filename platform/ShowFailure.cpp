/*
 * Shows a failure's message in a message box; problems go through allRead.
 */
#include "platform/ShowFailure.h"

#include "platform/Dialogs.h"

void showFailure(const Failure& failure) { MsgBox(failure.message()); }

void showProblems(const QStringList& problems) { doneOrShown(allRead(problems)); }
