#pragma once
// The system beep. Most desktops make no sound for it, so the beep is also seen: the window in
// front flashes briefly and asks the window system for attention.
class QWidget;

void Beep();
// The beep seen over `window` rather than over the window in front.
void Beep(QWidget* window);
// The beep heard: the program links Qt's (platform/ShippedSeams.cpp); the tests a stand-in that
// also counts them, so that a test can tell that one sounded.
void systemBeep();
