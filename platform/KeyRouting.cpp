#include "platform/KeyRouting.h"

#include "platform/Window.h"
#include "platform/WindowList.h"
#include "platform/WindowManager.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>

std::vector<const QWidget*> keyboardTakers(const QWidget& leaving, const std::vector<Window*>& windows) {
    std::vector<const QWidget*> takers;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &leaving && modal->isVisible())
        takers.push_back(modal);
    takers.insert(takers.end(), windows.begin(), windows.end());
    return takers;
}

namespace {

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

// The sequences Qt's shortcut map tries for a key: as typed, and where Shift made the key's symbol
// (not a letter's case), also without Shift: Ctrl+Shift+? on a US keyboard is the menu's Ctrl+?.
// Without the second, ShortcutsOfAKeyPassedOnMatchAsQtMatchesThem fails.
QList<QKeySequence> sequencesOf(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    QList<QKeySequence> sequences{QKeySequence(QKeyCombination(modifiers, Qt::Key(key.key())))};
    const bool symbol = key.key() < Qt::Key_Escape && !(key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z);
    if ((modifiers & Qt::ShiftModifier) && symbol)
        sequences << QKeySequence(QKeyCombination(modifiers & ~Qt::ShiftModifier, Qt::Key(key.key())));
    return sequences;
}

// The top-level widget a receiver of events belongs to: a widget's window, or the widget whose
// native window it is.
QWidget* topLevelOf(QObject* receiver) {
    if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window();
    if (auto* handle = qobject_cast<QWindow*>(receiver))
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->windowHandle() == handle) return window;
    return nullptr;
}

// A key of the user's, as the window system dated it, and the window it was typed on.
struct KeyTaken {
    KeyTaken() = default;
    KeyTaken(QObject* receiver, const QKeyEvent& key) : window(topLevelOf(receiver)), key(key.key()), time(key.timestamp()) {}
    QPointer<QWidget> window;
    int key = 0;
    quint64 time = 0;
};

}  // namespace

Window* windowOfReceiver(QObject* receiver) { return qobject_cast<Window*>(topLevelOf(receiver)); }

// Keeps the user's input from a window that a sheet blocks, as a window-modal dialog does, and
// answers each try: a press or a key on the blocked window brings its sheet to the front with a
// beep (a key typed while a new sheet is on its way goes to the sheet). A key that the window system
// gave a window the program has since closed or hidden, or a dialog of Qt's that has gone, goes on
// to the window in front. Events are caught where they enter, at the native window, and where a test
// sends them, at a widget. Without the passing on, KeysTheProgramReadsAfterItClosedTheirWindowGoToTheWindowInFront
// and ALetterTypedAtOnceAfterADialogClosesReachesTheWindowInFront fail; without the
// type-ahead, AKeyTypedBeforeItsSheetShowedIsTheSheetsAlsoWhenReadLate,
// KeysTypedOnABlockedWindowGoToItsNewSheetOnlyWhileTheSheetIsOnItsWay and
// ShortcutsWorkAfterAFastBurstOfOpeningAndClosing fail.
class SheetGuard : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
            // A closed window may stay on screen until the window manager lets it go: it takes no
            // more input.
            if (Window* window = windowOfReceiver(watched); window && window->isClosed()) return true;
            return refuse(watched, event, true);
        case QEvent::KeyPress:
            return passOnFromAWindowGone(watched, static_cast<QKeyEvent*>(event)) ||
                   typeAhead(watched, static_cast<QKeyEvent*>(event)) ||
                   refuse(watched, event, !isModifierKey(static_cast<QKeyEvent*>(event)->key()));
        case QEvent::KeyRelease:
            // Of a window gone, as its press was; of a blocked window, kept from it.
            if (windowGone(watched)) return true;
            return refuse(watched, event, false);
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return refuse(watched, event, false, false);  // the drag shows that it cannot drop
        case QEvent::ShortcutOverride:
            // Accepted, the shortcut is taken as a plain key, so that no shortcut of the blocked
            // window fires; the key press that follows gives the cue. A window gone: the key press
            // that follows goes on, shortcut and all, to the window in front.
            // A key typed ahead into a window on its way: likewise, to that window.
            if (windowGone(watched) || typedAheadInto(watched, *static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            if (event->spontaneous()) overridden = KeyTaken(watched, *static_cast<QKeyEvent*>(event));
            return refuse(watched, event, false);
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::HoverLeave:
        case QEvent::ToolTip:
            return refuse(watched, event, false);
        default:
            return false;
        }
    }

private:
    // The key of the user's whose override reached a window on screen, until its press comes.
    static inline KeyTaken overridden;

    static Window* blockedWindow(QObject* receiver) {
        Window* window = windowOfReceiver(receiver);
        return window && window->blockingSheet() ? window : nullptr;
    }

    // The window the receiver belongs to, when it has gone: a window of the program's that the
    // program has closed or hidden, or a dialog of Qt's that has closed (or its stand-in, see
    // DialogKeyboard). The window system gave it a key the user typed before the program, busy with
    // earlier keys, took the window away.
    static QWidget* windowGone(QObject* receiver) {
        QWidget* window = topLevelOf(receiver);
        if (auto* own = qobject_cast<Window*>(window)) return own->isClosed() || !own->isShown() ? own : nullptr;
        return window && !window->isVisible() ? window : nullptr;
    }

    // A key for a window gone is typed on the window now in front, as the user typed on into the
    // program (Escape closed a window, and the next key was meant for the one under it): a dialog of
    // Qt's that has come up meanwhile, or the front window. Where a sheet is in front, it goes to the
    // sheet when the sheet has the keyboard or the key was a dialog of Qt's, whose keyboard goes back
    // to the sheet (DialogKeyboard; typed on the window the sheet blocks, Return after the colour
    // dialog's Return only beeped, and ReturnTypedAtOnceAfterTheColourDialogsReturnSetsTheSettings
    // fails); otherwise it is typed on the window the sheet blocks, and goes to the sheet only while
    // the sheet is on its way. A closed window of the program's is not deleted meanwhile.
    static bool passOnFromAWindowGone(QObject* receiver, QKeyEvent* key) {
        if (!key->spontaneous()) return false;
        const KeyTaken taken = std::exchange(overridden, {});
        // Keys after one held back wait behind it.
        if (!heldBack.empty()) return holdBack(*key);
        QWidget* gone = windowGone(receiver);
        if (!gone) return false;
        // The window took the key on screen, at the override that came just before the press, and
        // went by it: Qt's drop-down list chooses on Return's override and closes. The press is the
        // window's, not the one in front's (Return would press its default button). Without it,
        // ReturnInAnOpenListChoosesInTheListOnly fails.
        if (taken.window == gone && taken.key == key->key() && taken.time == key->timestamp()) return true;
        // A dialog of Qt's gone with its loop still running: the command that asked is still to take
        // the answer (the settings, the colour chosen). Its keys wait until the loop has returned.
        // Without it, ReturnTypedAtOnceAfterTheColourDialogsReturnSetsTheSettings fails.
        if (qobject_cast<QDialog*>(gone)) return holdBack(*key);
        passOn(*key, qobject_cast<Window*>(gone));
        return true;
    }

    static void passOn(const QKeyEvent& key, Window* gone) {
        QPointer<Window> held = gone;
        if (held) ++held->passOnHolds;
        Window* front = WindowList::get().frontTypedOn();
        Window* sheet = front ? front->blockingSheet() : nullptr;
        QWidget* dialog = QApplication::activeModalWidget();
        QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
        if (dialog && dialog->isVisible() && !qobject_cast<Window*>(dialog)) deliver(*dialog, copy);
        else if (sheet && (sheet->isActiveWindow() || !held)) deliver(*sheet, copy);
        else if (front && !typeAhead(front, &copy) && !refuse(front, &copy, !isModifierKey(key.key())))
            deliver(*front, copy);
        if (held && --held->passOnHolds == 0) held->deleteWhenFree();
    }

    // Keeps a copy of the key, to pass on once the loop the program reads it in has returned (a timer
    // of no delay, started in a loop that ends, runs in the loop around it).
    static bool holdBack(const QKeyEvent& key) {
        heldBack.push_back(std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.text(),
                                                       key.isAutoRepeat(), key.count()));
        if (heldBack.size() == 1)
            QTimer::singleShot(0, qApp, [] {
                while (!heldBack.empty()) {
                    const std::unique_ptr<QKeyEvent> next = std::move(heldBack.front());
                    heldBack.pop_front();
                    passOn(*next, nullptr);
                }
            });
        return true;
    }
    static inline std::deque<std::unique_ptr<QKeyEvent>> heldBack;

    // A key typed on a blocked window while its new sheet is on its way, just shown and not yet
    // given the keyboard by the window system, is the sheet's: the user types on into the window the
    // program brought up (Ctrl+I, then Escape at once, closes the input window). Later the sheet may
    // be where the user does not see it (a window manager may never activate it): the key only
    // brings it forward.
    // Likewise a key typed on the window that had the keyboard while a window a command opened in
    // front of it was on its way, before the window system showed it, is that window's: the user
    // types on into the window the command brings up (Ctrl+T on a long chain, Ctrl+End while the
    // text window is made). Once the new window is on screen, keys go where the server sends them.
    // Without it, KeysTypedWhileAWindowIsOnItsWayGoToThatWindow fails.
    static bool typeAhead(QObject* receiver, QKeyEvent* key) {
        Window* into = typedAheadInto(receiver, *key);
        if (!into) return false;
        deliver(*into, *key);
        return true;
    }

public:
    // The window a key typed on the receiver's window is typed ahead into (see typeAhead); nullptr for
    // none.
    static Window* typedAheadInto(QObject* receiver, const QKeyEvent& key) {
        Window* window = windowOfReceiver(receiver);
        Window* expected = WindowList::get().expectedActive;
        if (!window || !expected || expected == window || window->isClosed() || !window->isShown()) return nullptr;
        if (Window* sheet = window->blockingSheet()) return sheet == expected && sheet->isJustShownFor(key) ? sheet : nullptr;
        // Of the window system's keys only: a key sent to a control (a test's) is typed on that control.
        const bool inFront = WindowList::get().nextShown(nullptr) == expected;
        return key.spontaneous() && inFront && expected->isJustShownFor(key) && expected->isUnseenWhen(key) ? expected
                                                                                                             : nullptr;
    }

private:

    // The key goes to the window as Qt takes a key typed on its active window: to its focused
    // control's claim, else to the window's shortcut, else to the control. Qt looks for shortcuts
    // only in its active window, which the window in front is not yet (Qt has none while the window
    // system moves the keyboard): the shortcut is found in the window's own bar, by the sequences
    // Qt's shortcut map tries. Without the claim or the bar,
    // AShortcutReadAfterItsWindowClosedIsTheFocusedFieldsWhileItHasAUseForIt fails.
    static void deliver(QWidget& window, const QKeyEvent& key) {
        QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
        QKeyEvent claim(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
        QCoreApplication::sendEvent(target, &claim);
        auto* own = qobject_cast<Window*>(&window);
        QWidget* bar = claim.isAccepted() || !own ? nullptr : own->menuWidget();
        const QList<QAction*> actions = bar ? bar->findChildren<QAction*>() : QList<QAction*>();
        for (const QKeySequence& keys : sequencesOf(key))
            for (QAction* action : actions)
                if (action->isEnabled() && action->isVisible() && action->shortcuts().contains(keys)) {
                    action->trigger();
                    return;
                }
        QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
        QCoreApplication::sendEvent(target, &copy);
    }

    // Keeps the event from a blocked window (accepted or not, as `accept` says); with `cue`, the
    // window's sheet comes forward with a beep.
    static bool refuse(QObject* receiver, QEvent* event, bool cue, bool accept = true) {
        Window* window = blockedWindow(receiver);
        if (!window) return false;
        event->setAccepted(accept);
        if (cue) window->bringSheetForward();
        return true;
    }
};

namespace {

// A dialog of Qt's (a message, a question, a file or colour dialog) that goes with the keyboard
// hands it to the window it belongs to (or, that one gone, the window in front) as a sheet does,
// with its unmap: otherwise the keyboard falls to the root window with no window manager, openbox
// leaves it on no window while the pointer is outside the program's windows, and fluxbox, where it
// gave the dialog the keyboard again after the user's key that closed it, lets it fall to no window
// too; the user's keys are lost until a click. Dated by the user's key instead, the hand-over is
// dropped in that last case, and TheKeyboardComesBackAfterAMessage fails.
class DialogKeyboard : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog || !dialog->isWindow() || !dialog->windowHandle() ||
            watching.contains(dialog->windowHandle()))
            return false;
        // Qt's hiding of the dialog says so before it unmaps the native window, which it then finds
        // unmapped already.
        QWindow* handle = dialog->windowHandle();
        watching.insert(handle);
        connect(handle, &QObject::destroyed, this, [this, handle] { watching.remove(handle); });
        connect(handle, &QWindow::visibleChanged, dialog, [dialog](bool visible) {
            if (visible) return;
            const std::vector<Window*> takers = owners(*dialog);
            unmapKeepingTheKeyboard(*dialog, keyboardTakers(*dialog, takers), [] {});
            readKeysOfAGoneWindowAs(*dialog, standIn());
        });
        return false;
    }

    // Never shown: keys of a dialog gone, once its native window may be destroyed, are read as its
    // (see SheetGuard); without it, ALetterTypedAtOnceAfterADialogClosesReachesTheWindowInFront fails.
    // Kept for the process's life, as the application's own windows are: Qt destroys its native
    // window with the application.
    static QWidget& standIn() {
        static QWidget* keysOfDialogsGone = nullptr;
        if (!keysOfDialogsGone) {
            keysOfDialogsGone = new QWidget;
            keysOfDialogsGone->setObjectName("keysOfDialogsGone");
            keysOfDialogsGone->winId();
        }
        return *keysOfDialogsGone;
    }

private:
    // The owner's sheet, if it has one, then the owner (where the sheet is still on its way).
    static std::vector<Window*> owners(const QDialog& dialog) {
        Window* owner = dialog.parentWidget() ? qobject_cast<Window*>(dialog.parentWidget()->window()) : nullptr;
        if (!owner || owner->isClosed() || !owner->isShown()) owner = WindowList::get().nextShown(nullptr);
        if (!owner) return {};
        if (Window* sheet = owner->blockingSheet()) return {sheet, owner};
        return {owner};
    }

    QSet<const QWindow*> watching;
};

}  // namespace

void filterEvents() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    for (QObject* filter : std::initializer_list<QObject*>{new SheetGuard, new DialogKeyboard}) {
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    // The manager's activation of the window in front is followed; of any other, passed over.
    followTheManagersActivations([](const QWidget& widget) {
        const auto* window = qobject_cast<const Window*>(&widget);
        return window && window == WindowList::get().nextShown(nullptr);
    });
    keepMapsOfClosedWindowsFromQt([](const QWidget& widget) {
        const auto* window = qobject_cast<const Window*>(&widget);
        return window && window->isClosed();
    });
    tellOfMapsQtReads([](const QWidget& widget) {
        if (auto* window = qobject_cast<Window*>(const_cast<QWidget*>(&widget)))
            WindowList::get().askAgainForTheFrontWindow(window);
    });
}

void noteUserInput(QObject* receiver, const QInputEvent& input) {
    // A key typed ahead into a window on its way is that window's (see SheetGuard), whichever filter
    // of the application's reads it first.
    if (input.type() == QEvent::KeyPress && SheetGuard::typedAheadInto(receiver, static_cast<const QKeyEvent&>(input)))
        return;
    noteUserInput();
}
