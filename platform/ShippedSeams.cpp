// What the program links where the tests and the benchmark link their stand-ins
// (tests/support/StandIns.cpp). Only the program links this file; each definition is the program's
// own, and stays a function of its own only so that the stand-in can take its place.
#include "platform/Application.h"
#include "platform/Beep.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/WindowManager.h"

#include <QApplication>

// No test may wait on a modal dialog: the stand-in answers from a queue.
DialogSeam& dialogs() { return qtDialogs(); }

// A test draws numbers it chose where the program draws at random.
int Random::InRange(int minimum, int maximum) { return drawn(minimum, maximum); }

// No desktop tells a program that its beep sounded: the stand-in counts them.
void systemBeep() { QApplication::beep(); }

// Qt's folder of the running program can not be set: the stand-in gives each test a folder of its own.
QString Application::applicationFolder() const { return QCoreApplication::applicationDirPath(); }

// A window manager may move the keyboard between the program's look at it and its hand-over: the
// stand-in does it there when a test asks.
void afterTheKeyboardLook(quint32 lookTime) { Q_UNUSED(lookTime) }
