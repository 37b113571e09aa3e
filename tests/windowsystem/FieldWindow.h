#pragma once
// A window of the window-system tests whose text field may hold the keyboard.
#include "XServer.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"

#include <QGuiApplication>

// A window whose text field holds the keyboard, whose File > DataBase > Open... asks for a file and
// whose Window Help (Ctrl+?) counts its runs.
class FieldWindow : public Window {
public:
    FieldWindow() { field = new EditField(this, "field", 10, 10, 200, 22, false); }
    void AddMenuHandlers() override {
        AddMenuHandler("DataBaseOpen", [this] {
            ++opened;
            GetOpenFolderItem("");
            return true;
        });
        AddMenuHandler("FileHelp", [this] {
            ++helped;
            return true;
        });
    }
    // Letters that reach the window itself, with no control holding the keyboard.
    bool Event_KeyDown(const QString& key) override {
        if (!key[0].isLetter() || (QGuiApplication::keyboardModifiers() & (Qt::AltModifier | Qt::ControlModifier)))
            return false;
        typed += key;
        return true;
    }
    // The field (or, without `inField`, the window itself, the field hidden, as in a window that
    // holds no control) has the keyboard, nothing typed yet, in the window in front with the keyboard.
    bool ready(bool inField = true) {
        field->setText("");
        typed.clear();
        field->setHidden(!inField);
        if (inField) field->focusProxy()->setFocus(Qt::TabFocusReason);
        else if (QWidget* focused = focusWidget()) focused->clearFocus();
        return waitUntilShownWithTheKeyboard(*this);
    }
    // What the field or the window took.
    QString received() const { return field->Text() + typed; }
    EditField* field = nullptr;
    QString typed;
    int opened = 0, helped = 0;
};
