#pragma once
// The tests' and the benchmark's stand-ins for what the program links from
// platform/ShippedSeams.cpp: the dialogs, the generator's draw, the system beep and the program's
// folder. They are linked in the program's place (the object library yarrowen_standins); each one
// installs itself while it lives and puts back the one before it, and with none installed each
// does what the program does.
#include "platform/Dialogs.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Answers from queues and records every dialog shown; with none living, the dialogs of Qt ask.
class ScriptedDialogs : public DialogSeam {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    std::deque<DialogButton> buttons;          // answers of message dialogs (default: Action)
    std::deque<QString> files;                 // answers of the open-file dialog (default: cancel)
    std::deque<std::optional<Color>> colours;  // answers of the colour picker (default: cancel)
    // Answers of page setup: the setup string the user confirms, or nothing to cancel (default:
    // cancel).
    std::deque<std::optional<QString>> pageSetups;
    // Answers of the printer dialog: the PDF file to print to, or empty to cancel (default:
    // cancel).
    std::deque<QString> printTargets;

    QStringList messages;                  // every MsgBox text, in order
    std::vector<MessageDialog> questions;  // every message dialog shown
    QStringList fileTypes;                 // the filter of every open-file dialog
    QStringList colourPrompts;             // the prompt of every colour picker shown
    std::vector<Color> colourInitials;     // the colour every colour picker opened with
    QStringList pageSetupsShown;           // the setup string each page setup opened with
    int printerDialogsShown = 0;
    QStringList printFilesOffered;         // the file each printer dialog opened with
    // The progress dialog: every step it showed, in order; `progressAnswer` answers each step as the
    // user does (false presses Cancel; unset, the work runs to its end).
    QList<int> progressSteps;
    std::function<bool(int step)> progressAnswer;
    QStringList urls;                      // every address handed to the browser
    bool urlsOpen = true;                  // whether something opens them
    // The window every dialog above was shown over (nullptr: none, the dialog centred on the
    // screen), and that window's centre then, which is the dialog's centre; in the order shown.
    std::vector<QPointer<QWidget>> owners;
    QList<QPoint> ownerCentres;
    QStringList ownerTitles;  // that window's title then (empty: none)

    void msgBox(const QString& text) override;
    DialogButton showMessageDialog(const MessageDialog& dialog) override;
    QString openFile(const QString& fileType) override;
    std::optional<Color> selectColor(const Color& initial, const QString& prompt) override;
    bool pageSetup(PrinterSetup& setup) override;
    bool printerDialog(QPrinter& printer) override;
    bool showURL(const QString& url) override;
    std::unique_ptr<Progress> progress(const QString& format) override;

private:
    void noteOwner();
    ScriptedDialogs* previous;
};

// While it lives, the dialogs of Qt ask, whatever ScriptedDialogs live.
class QtDialogsAsk {
public:
    QtDialogsAsk();
    ~QtDialogsAsk();
    QtDialogsAsk(const QtDialogsAsk&) = delete;
    QtDialogsAsk& operator=(const QtDialogsAsk&) = delete;

private:
    ScriptedDialogs* previous;
};

// While it lives, InRange answers from `draws` (front first, kept within the range asked) and
// records the range of every draw. An empty queue falls back to the generator.
class ScriptedRandom {
public:
    ScriptedRandom();
    ~ScriptedRandom();
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    std::deque<int> draws;
    std::vector<std::pair<int, int>> ranges;  // (minimum, maximum) of every InRange, in order

private:
    ScriptedRandom* previous;
};

// The beeps of the run so far, each also sounded as the program sounds it.
int beepCount();

// Runs `then` between the window layer's look at the keyboard and its hand-over while it lives
// (afterTheKeyboardLook); with none living, nothing runs there, as in the program.
class AtTheKeyboardLook {
public:
    explicit AtTheKeyboardLook(std::function<void(quint32 lookTime)> then);
    ~AtTheKeyboardLook();
    AtTheKeyboardLook(const AtTheKeyboardLook&) = delete;
    AtTheKeyboardLook& operator=(const AtTheKeyboardLook&) = delete;

private:
    std::function<void(quint32)> previous;
};

// Points the program's folder (Application::applicationFolder) at `folder` while it lives; with
// none living it is the folder of the running program, as in the program.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& folder);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

private:
    QString previous;
};
