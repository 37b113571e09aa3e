/*
 * Answers each modifier query by masking one of Qt's modifier flags, read from Qt's recorded state
 * or, for the Async forms, asked of the window system.
 */
#include "platform/Keyboard.h"

#include <QGuiApplication>
#include <QString>

namespace Keyboard {

bool CommandKey() { return QGuiApplication::keyboardModifiers() & Qt::ControlModifier; }
bool OptionKey() { return QGuiApplication::keyboardModifiers() & Qt::AltModifier; }
bool ShiftKey() { return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier; }
bool AsyncCommandKey() { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }
bool AsyncOptionKey() { return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; }

// The comparison ignores case, so only the one-letter texts "w" and "W" match.
bool isCommandW(const QString& key) { return CommandKey() && key.compare("w", Qt::CaseInsensitive) == 0; }

}  // namespace Keyboard
