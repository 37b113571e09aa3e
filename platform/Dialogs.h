#pragma once
// Every modal question the program asks goes through one seam: message boxes, message dialogs
// with named buttons, the open-file dialog, the colour picker, page setup and the printer dialog,
// and the progress dialog of long work that the user may cancel.
// The Qt implementation shows real dialogs, each centred over the window it belongs to
// (dialogOwner); the tests link a stand-in in its place (tests/support/StandIns.h), which answers
// from a queue and records what was shown and over which window.
// Opening a web address in the browser goes through the seam too, so no test starts a browser.
#include "platform/Types.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class PrinterSetup;

// A modal message dialog with up to three named buttons.
struct MessageDialog {
    int Icon = 0;  // 0 note, 1 caution, 2 stop, 3 question
    QString Message;
    QString Explanation;
    QString ActionButtonCaption = "OK";
    bool CancelButtonVisible = false;
    QString CancelButtonCaption = "Cancel";
    bool AlternateActionButtonVisible = false;
    QString AlternateActionButtonCaption;
};

enum class DialogButton { Action, Cancel, AlternateAction };

// The progress of long work (a print), reported a step (a page) at a time. The dialog comes on
// screen once the work has run about a second, in front of every window of the program, with the
// step it is at and a Cancel button; each step handles the events waiting, so that Cancel works at
// once. The dialog goes when this ends.
class Progress {
public:
    virtual ~Progress() = default;
    // The work is at step `step` (from 1), or still at the step it said last; false once the user
    // has cancelled.
    virtual bool step(int step) = 0;
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    virtual void msgBox(const QString& text) = 0;
    virtual DialogButton showMessageDialog(const MessageDialog& dialog) = 0;
    // The chosen file's path, or empty when the user cancelled. `fileType` names the filter.
    virtual QString openFile(const QString& fileType) = 0;
    // The chosen colour, or nothing when the user cancelled.
    virtual std::optional<Color> selectColor(const Color& initial, const QString& prompt) = 0;
    // Page setup for `setup`; true when the user confirmed it, the setup then holding the choice.
    virtual bool pageSetup(PrinterSetup& setup) = 0;
    // The printer dialog for `printer`; true when the user chose to print.
    virtual bool printerDialog(QPrinter& printer) = 0;
    // Hands the address to the user's browser (or whatever opens it); false when nothing could.
    virtual bool showURL(const QString& url) = 0;
    // Progress of work that starts now; `format` is its text, "%1" standing for the step.
    virtual std::unique_ptr<Progress> progress(const QString& format) = 0;
};

// The seam in use: the program links the Qt one (platform/ShippedSeams.cpp), the tests and the
// benchmark their stand-in.
DialogSeam& dialogs();
// The real dialogs of Qt.
DialogSeam& qtDialogs();

// Shorthands the program calls. A text whose lines are joined by CR (13) shows as separate lines.
void MsgBox(const QString& text);
DialogButton ShowModal(const MessageDialog& dialog);
QString GetOpenFolderItem(const QString& fileType);
std::optional<Color> SelectColor(const Color& initial, const QString& prompt);

// Turns CR line ends into the line ends Qt shows.
QString displayLines(const QString& text);
