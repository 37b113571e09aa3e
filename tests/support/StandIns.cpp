#include "support/StandIns.h"

#include "platform/Application.h"
#include "platform/Beep.h"
#include "platform/Printing.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"

#include <QApplication>
#include <QPrinter>
#include <algorithm>

namespace {
ScriptedDialogs* scriptedDialogs = nullptr;
ScriptedRandom* scriptedRandom = nullptr;
int beeps = 0;
QString programFolder;  // empty: the running program's
}  // namespace

// Qt's dialogs answer when no ScriptedDialogs is installed, and also while a QtDialogsAsk has
// cleared the pointer.
DialogSeam& dialogs() { return scriptedDialogs ? *scriptedDialogs : qtDialogs(); }

ScriptedDialogs::ScriptedDialogs() : previous(std::exchange(scriptedDialogs, this)) {}
ScriptedDialogs::~ScriptedDialogs() { scriptedDialogs = previous; }

// Installs nothing and clears the pointer instead, so dialogs() reaches qtDialogs until this
// object ends; the ScriptedDialogs stay alive and are back in charge afterwards.
QtDialogsAsk::QtDialogsAsk() : previous(std::exchange(scriptedDialogs, nullptr)) {}
QtDialogsAsk::~QtDialogsAsk() { scriptedDialogs = previous; }

// Records the dialog's owner as it stands now. The centre and title are copied at once because the
// window may later move, change its title or close; if it closes, the QPointer in owners reads
// null.
void ScriptedDialogs::noteOwner() {
    Window* owner = dialogOwner();
    owners.push_back(owner);
    ownerCentres << (owner ? owner->geometry().center() : QPoint());
    ownerTitles << (owner ? owner->windowTitle() : QString());
}

void ScriptedDialogs::msgBox(const QString& text) {
    noteOwner();
    messages << text;
}

DialogButton ScriptedDialogs::showMessageDialog(const MessageDialog& dialog) {
    noteOwner();
    questions.push_back(dialog);
    // An empty queue answers DialogButton::Action.
    if (buttons.empty()) return DialogButton::Action;
    const DialogButton answer = buttons.front();
    buttons.pop_front();
    return answer;
}

QString ScriptedDialogs::openFile(const QString& fileType) {
    noteOwner();
    fileTypes << fileType;
    if (files.empty()) return QString();
    const QString answer = files.front();
    files.pop_front();
    return answer;
}

// No owner is noted here, and the return value is whatever urlsOpen holds at the time of the call.
bool ScriptedDialogs::showURL(const QString& url) {
    urls << url;
    return urlsOpen;
}

std::optional<Color> ScriptedDialogs::selectColor(const Color& initial, const QString& prompt) {
    noteOwner();
    colourPrompts << prompt;
    colourInitials.push_back(initial);
    if (colours.empty()) return std::nullopt;
    const auto answer = colours.front();
    colours.pop_front();
    return answer;
}

bool ScriptedDialogs::pageSetup(PrinterSetup& setup) {
    noteOwner();
    pageSetupsShown << setup.SetupString();
    if (pageSetups.empty()) return false;
    const std::optional<QString> answer = pageSetups.front();
    pageSetups.pop_front();
    // A queued nullopt cancels. A queued string counts as confirmed only if setSetupString accepts
    // it, so a string it rejects also returns false.
    return answer && setup.setSetupString(*answer);
}

bool ScriptedDialogs::printerDialog(QPrinter& printer) {
    noteOwner();
    ++printerDialogsShown;
    printFilesOffered << printer.outputFileName();
    if (printTargets.empty()) return false;
    const QString file = printTargets.front();
    printTargets.pop_front();
    // An empty queued name cancels just as an empty queue does; otherwise the output goes to that
    // PDF file instead of a printer.
    if (file.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

namespace {

class ScriptedProgress : public Progress {
public:
    explicit ScriptedProgress(ScriptedDialogs& seam) : seam(seam) {}
    // Every step is recorded before it is answered, and an unset progressAnswer lets the work go
    // on.
    bool step(int step) override {
        seam.progressSteps << step;
        return !seam.progressAnswer || seam.progressAnswer(step);
    }

private:
    ScriptedDialogs& seam;
};

}  // namespace

// Each call returns a fresh ScriptedProgress that writes into this object, so the progress must
// not outlive it.
std::unique_ptr<Progress> ScriptedDialogs::progress(const QString&) {
    return std::make_unique<ScriptedProgress>(*this);
}

int Random::InRange(int minimum, int maximum) {
    // An inverted range collapses to its minimum, so InRange(5, 2) behaves as InRange(5, 5).
    maximum = std::max(minimum, maximum);
    if (scriptedRandom) {
        scriptedRandom->ranges.emplace_back(minimum, maximum);
        if (!scriptedRandom->draws.empty()) {
            const int draw = scriptedRandom->draws.front();
            scriptedRandom->draws.pop_front();
            // Queued draws are clamped into the range, so with the range (1, 6) a queued 9 returns
            // 6. The range is recorded even when the queue is empty.
            return std::clamp(draw, minimum, maximum);
        }
    }
    return drawn(minimum, maximum);
}

ScriptedRandom::ScriptedRandom() : previous(std::exchange(scriptedRandom, this)) {}
ScriptedRandom::~ScriptedRandom() { scriptedRandom = previous; }

void systemBeep() {
    // The counter lives in this file, is only ever incremented and is never reset, so beepCount
    // covers the whole run, not just one test.
    ++beeps;
    QApplication::beep();
}

int beepCount() { return beeps; }

namespace {
std::function<void(quint32)> atTheKeyboardLook;
}

// The new callback is moved in and the old one is kept, so a nested instance gives the outer
// callback back when it ends.
AtTheKeyboardLook::AtTheKeyboardLook(std::function<void(quint32)> then)
    : previous(std::exchange(atTheKeyboardLook, std::move(then))) {}
AtTheKeyboardLook::~AtTheKeyboardLook() { atTheKeyboardLook = std::move(previous); }

void afterTheKeyboardLook(quint32 lookTime) {
    // An empty std::function is skipped, so nothing runs here unless an AtTheKeyboardLook lives.
    if (atTheKeyboardLook) atTheKeyboardLook(lookTime);
}

QString Application::applicationFolder() const {
    // An empty programFolder means none is set, so a ProgramFolder given an empty string also
    // falls back to the running program's folder.
    return programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
}

ProgramFolder::ProgramFolder(const QString& folder) : previous(std::exchange(programFolder, folder)) {}
ProgramFolder::~ProgramFolder() { programFolder = previous; }
