#include "platform/Window.h"

#include "platform/Application.h"
#include "platform/Beep.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/DragItem.h"
#include "platform/Graphics.h"
#include "platform/WindowManager.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QEventLoop>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <limits>

// The platform's bookkeeping of windows. Windows shown while another window opens are shown
// together when the outermost opening ends, rearmost first, so that the window system ends with
// the same window in front as the list.
class WindowList {
public:
    static WindowList& get() {
        static WindowList list;
        return list;
    }

    std::vector<Window*> order;  // front to back
    std::vector<QPointer<Window>> waiting;
    std::vector<QPointer<Window>> showQueue;
    // Windows closed and not yet deleted (see Window::Close).
    std::vector<QPointer<Window>> closing;
    int openDepth = 0;
    // The window our own showing made active, until it is active or the user acts: activations of
    // others meanwhile are passed over, and a key typed on the window a new sheet blocks goes to the
    // sheet only while the sheet is this one.
    QPointer<Window> expectedActive;
    QPointer<Window> lastActivated;

    int position(const Window* window) const {
        const auto it = std::find(order.begin(), order.end(), window);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    }
    void remove(Window* window) {
        order.erase(std::remove(order.begin(), order.end(), window), order.end());
        waiting.erase(std::remove(waiting.begin(), waiting.end(), window), waiting.end());
        showQueue.erase(std::remove(showQueue.begin(), showQueue.end(), window), showQueue.end());
    }
    // A window comes to the front with its sheets still in front of it, as the window system
    // keeps them.
    void moveToFront(Window* window) {
        order.erase(std::remove(order.begin(), order.end(), window), order.end());
        order.insert(order.begin(), window);
        std::vector<Window*> sheets;
        for (Window* other : order)
            if (other->sheetParent == window) sheets.push_back(other);
        for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
            order.erase(std::remove(order.begin(), order.end(), *it), order.end());
            order.insert(order.begin(), *it);
        }
    }
    void moveToBack(Window* window) {
        order.erase(std::remove(order.begin(), order.end(), window), order.end());
        order.push_back(window);
    }

    // Event_Activate for a window that came to the front, once per coming; then the enabling
    // pass, so that its shortcuts reach what its menus show.
    void activated(Window* window) {
        if (lastActivated == window) return;
        lastActivated = window;
        QPointer<Window> guard(window);
        bindMenusTo(window);
        window->Event_Activate();
        if (!guard || guard->isClosed()) return;
        // What the activation made of the menus is this window's, shown in its own bar.
        Application* application = Application::instance();
        if (menuOwner() == guard && application && application->menuBar())
            guard->menus.capture(*application->menuBar());
        runEnablingPass(guard);
    }

    void makeActive(Window* window) {
        expectedActive = window;
        window->activateWindow();
        activated(window);
    }

    // The shown windows other than `leaving`, front first.
    std::vector<Window*> shownOtherThan(const Window* leaving) const {
        std::vector<Window*> shown;
        for (Window* window : order)
            if (window != leaving && window->isOpened() && window->isShown()) shown.push_back(window);
        return shown;
    }

    // The front-most shown window other than `leaving`.
    Window* nextShown(const Window* leaving) const {
        const std::vector<Window*> shown = shownOtherThan(leaving);
        return shown.empty() ? nullptr : shown.front();
    }

    // The window a key typed now is typed on: the front shown window, or where sheets are in front,
    // the window they block.
    Window* frontTypedOn() const {
        Window* front = nextShown(nullptr);
        while (front && front->sheetParent && front->sheetParent->blockingSheet()) front = front->sheetParent;
        return front;
    }

    // After the front window went away: the next shown window comes to the front.
    void activateNext() {
        if (Window* window = nextShown(nullptr)) makeActive(window);
        else lastActivated = nullptr;
    }

    void openWaiting() {
        std::vector<QPointer<Window>> windows;
        windows.swap(waiting);
        ++openDepth;
        for (const QPointer<Window>& window : windows)
            if (window) window->open();
        --openDepth;
        if (openDepth == 0) flushShows();
    }

    // Every window is deleted once the loop this runs in is back.
    void closeAll() {
        for (const QPointer<Window>& window : std::vector<QPointer<Window>>(order.begin(), order.end())) {
            if (!window || window->closed) continue;
            window->closed = true;
            remove(window);
            if (window->opened) window->Event_Close();
            window->finishClosing();
            window->deleteLater();
        }
        for (const QPointer<Window>& window : waiting)
            if (window) window->deleteLater();
        waiting.clear();
        for (const QPointer<Window>& window : closing)
            if (window) window->deleteLater();
        closing.clear();
        lastActivated = nullptr;
        expectedActive = nullptr;
    }

    void flushShows() {
        std::vector<QPointer<Window>> queue;
        queue.swap(showQueue);
        std::vector<Window*> shown;
        for (const QPointer<Window>& window : queue)
            if (window && !window->isClosed() && window->Visible() &&
                std::find(shown.begin(), shown.end(), window.data()) == shown.end())
                shown.push_back(window);
        std::sort(shown.begin(), shown.end(),
                  [this](Window* a, Window* b) { return position(a) > position(b); });
        std::vector<QPointer<Window>> guarded(shown.begin(), shown.end());
        for (const QPointer<Window>& window : guarded) {
            if (!window || window->isClosed()) continue;
            window->showNow();
            lastActivated = nullptr;
            activated(window);
        }
        // The front-most of them is the one the window system is to make active.
        for (auto it = guarded.rbegin(); it != guarded.rend(); ++it)
            if (*it && !(*it)->isClosed()) {
                expectedActive = *it;
                (*it)->activateWindow();
                break;
            }
    }
};

// The content area: paints the window's own drawing and reports its size.
class WindowContent : public QWidget {
public:
    explicit WindowContent(Window* owner) : QWidget(owner), owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        Graphics g(*this);
        owner->Event_Paint(g);
    }
    void resizeEvent(QResizeEvent*) override { owner->contentResized(); }

private:
    Window* owner;
};

Window* windowOfReceiver(QObject* receiver) {
    if (auto* widget = qobject_cast<QWidget*>(receiver)) return qobject_cast<Window*>(widget->window());
    if (auto* handle = qobject_cast<QWindow*>(receiver))
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->windowHandle() == handle) return qobject_cast<Window*>(window);
    return nullptr;
}

namespace {

// The windows that may take the keyboard from `leaving`, front first: a dialog of Qt's shown over the
// program (a message, which the window manager gives the keyboard as it maps it), then `windows`.
// Offered the window behind the message first, the keyboard went back to it from the message under
// metacity, and TheKeyboardComesBackAfterAMessage waited for the message's keyboard in vain.
std::vector<const QWidget*> keyboardTakers(const QWidget& leaving, const std::vector<Window*>& windows) {
    std::vector<const QWidget*> takers;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &leaving && modal->isVisible())
        takers.push_back(modal);
    takers.insert(takers.end(), windows.begin(), windows.end());
    return takers;
}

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

// The window layer's filters of the application's events, installed once the application exists.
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
}

}  // namespace

Window::Window() {
    filterEvents();
    interceptActivationRequests();
    area = new WindowContent(this);
    area->setObjectName("content");
    setCentralWidget(area);
    if (Application* application = Application::instance())
        if (application->menuBar()) {
            populateMenuBar(menuBar(), application->menuBar(), this);
            menuBar()->installEventFilter(this);
            for (QAction* title : menuBar()->actions())
                if (title->menu()) title->menu()->installEventFilter(this);
            // The bar may take the keyboard back from one of its menus (typed ahead, Escape closed the
            // menu before the bar took it): the control before the menus stays.
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
                if (now && now == menuWidget() && !qobject_cast<QMenu*>(old))
                    focusBeforeMenus = old && old->window() == this ? old : nullptr;
            });
        }
    setAttribute(Qt::WA_DeleteOnClose, false);
    applyFlags();
    resize(300, 300 + menuBarHeight(300));
    applySizeLimits();
}

Window::~Window() { WindowList::get().remove(this); }

int Window::menuBarHeight(int width) const {
    QWidget* bar = menuWidget();
    if (!bar || bar->isHidden()) return 0;
    if (bar->hasHeightForWidth()) return bar->heightForWidth(width);
    return bar->sizeHint().height();
}

int Window::longestTitle() {
    int widest = 0;
    for (const QScreen* screen : QGuiApplication::screens()) widest = std::max(widest, screen->geometry().width());
    return static_cast<int>(charactersShown(widest));
}

void Window::setTitle(const QString& title) { setWindowTitle(shownLines(title, longestTitle())); }

int Window::Top() const { return geometry().y(); }
int Window::Left() const { return geometry().x(); }
int Window::Width() const { return geometry().width(); }
int Window::Height() const { return geometry().height() - menuBarHeight(geometry().width()); }

// A fixed-size window is freed for a change of size made by code, then fixed again.
void Window::releaseSizeLimits() {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

namespace {

// A size as the window system can take it: never negative nor beyond Qt's largest widget, so that
// adding the menu bar to it cannot overflow.
int widgetSize(int size) { return std::clamp(size, 0, QWIDGETSIZE_MAX - 4096); }

// The window system's frame around a window: its own margins once the window system gave it a
// frame, else those of another window on screen, else an allowance for a title bar and borders.
QMargins frameOf(const QWidget& widget) {
    static QMargins known(6, 32, 6, 6);
    auto marginsOf = [](const QWidget& window) {
        const QWindow* handle = window.windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    };
    QMargins margins = marginsOf(widget);
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (!margins.isNull()) break;
        if (other->isVisible()) margins = marginsOf(*other);
    }
    if (!margins.isNull()) known = margins;
    return known;
}

const QScreen* screenFor(const QRect& rect) {
    if (const QScreen* screen = QGuiApplication::screenAt(rect.center())) return screen;
    return QGuiApplication::primaryScreen();
}

}  // namespace

void Window::setBounds(int top, int left, int height, int width) {
    // Positions and sizes held where Qt's sums of them cannot overflow.
    top = std::clamp(top, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    left = std::clamp(left, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    height = widgetSize(height);
    width = widgetSize(width);
    const int total = height + menuBarHeight(width);
    if (!resizeable) releaseSizeLimits();
    setGeometry(left, top, width, total);
    applySizeLimits();
}

void Window::setTop(int top) { setBounds(top, Left(), Height(), Width()); }
void Window::setLeft(int left) { setBounds(Top(), left, Height(), Width()); }

void Window::setWidth(int width) {
    const int height = Height();
    width = widgetSize(width);
    if (!resizeable) releaseSizeLimits();
    resize(width, height + menuBarHeight(width));
    applySizeLimits();
}

void Window::setHeight(int height) {
    height = widgetSize(height);
    if (!resizeable) releaseSizeLimits();
    resize(Width(), height + menuBarHeight(Width()));
    applySizeLimits();
}

void Window::setMinimumContentSize(int width, int height) {
    minimumContent = QSize(widgetSize(width), widgetSize(height));
    applySizeLimits();
}

void Window::setMaximumContentSize(int width, int height) {
    maximumContent = QSize(widgetSize(width), widgetSize(height));
    applySizeLimits();
}

void Window::applySizeLimits() {
    const int bar = menuBarHeight(Width());
    if (!resizeable) {
        setFixedSize(Width(), Height() + bar);
        return;
    }
    setMinimumSize(minimumContent.width(), minimumContent.height() + bar);
    setMaximumSize(maximumContent.width(), std::min(maximumContent.height() + bar, QWIDGETSIZE_MAX));
}

void Window::setResizeable(bool value) {
    releaseSizeLimits();
    resizeable = value;
    applySizeLimits();
    applyFlags();
}

void Window::setCloseButton(bool value) {
    closeBox = value;
    applyFlags();
}

void Window::setMinimizeButton(bool value) {
    minimizeBox = value;
    applyFlags();
}

void Window::setMaximizeButton(bool value) {
    maximizeBox = value;
    applyFlags();
}

void Window::applyFlags() {
    Qt::WindowFlags flags = ((flagsToApply ? *flagsToApply : windowFlags()) & Qt::WindowType_Mask) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox) flags |= Qt::WindowCloseButtonHint;
    if (minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    // A window of fixed size cannot be maximised: it shows no maximise box.
    if (maximizeBox && resizeable) flags |= Qt::WindowMaximizeButtonHint;
    changeFlags(flags);
}

void Window::setBackColor(const Color& colour) {
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, colour);
    area->setPalette(palette);
    area->setAutoFillBackground(true);
}

void Window::setMenuBarVisible(bool visible) {
    const int height = Height();
    if (QWidget* bar = menuWidget()) bar->setHidden(!visible);
    setHeight(height);
}

// The parent is blocked by the platform itself (see SheetGuard), not by Qt's window modality: a
// window that Qt blocks receives nothing at all, so the user's clicks and keys on it could give no
// cue.
void Window::setSheetParent(Window* parent) {
    if (!parent || sheetParent == parent) return;
    QPointer<Window> previous = sheetParent;
    sheetParent = parent;
    // A window becomes a dialog best before it comes on screen (see showWindow). Changing the kind of
    // a window on screen hides it, and it is shown again as the window manager allows.
    const Qt::WindowFlags flags = flagsToApply ? *flagsToApply : windowFlags();
    if ((flags & Qt::WindowType_Mask) != Qt::Dialog) {
        changeFlags((flags & ~Qt::WindowType_Mask) | Qt::Dialog);
        applyFlags();
    }
    winId();
    parent->winId();
    windowHandle()->setTransientParent(parent->windowHandle());
    centreOver(parent);
    keepOnScreen();
    if (previous) previous->showMenusBlocked();
    parent->showMenusBlocked();
}

Window* Window::blockingSheet() const {
    for (Window* other : WindowList::get().order)
        if (other->sheetParent == this && other->isOpened() && other->isShown()) {
            // A sheet over the sheet is the one that takes the input.
            Window* inner = other->blockingSheet();
            return inner ? inner : other;
        }
    return nullptr;
}

void Window::bringSheetForward(bool cue) {
    Window* sheet = blockingSheet();
    if (!sheet) return;
    if (cue) noteUserInput();
    // Back on screen, not only forward.
    sheet->putOnScreen();
    sheet->raiseOnScreen();
    WindowList::get().makeActive(sheet);
    if (cue) Beep(sheet);
}

// A blocked window's menu bar shows disabled, and takes no click, while its sheet is on screen.
void Window::showMenusBlocked() {
    if (QWidget* bar = menuWidget()) bar->setEnabled(blockingSheet() == nullptr);
}

bool Window::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && sheetParent)
        sheetParent->showMenusBlocked();
    return handled;
}

// Qt's Tab chain is the order the controls were made in; set to where they stand, Qt's Shift+Tab
// still passes over a popup menu after a text field (TabOrder.TabVisitsEveryWindowsControlsInTheOrderTheyStandTheDefaultButtonLast).
bool Window::focusNextPrevChild(bool next) {
    return focusNextByPlace(area, next) || QMainWindow::focusNextPrevChild(next);
}

bool Window::isJustShownFor(const QInputEvent& key) const {
    constexpr qint64 limit = 500;  // milliseconds
    if (settling && wantedOnScreen) return true;  // still on its way to the screen
    if (!mapped.isValid()) return false;
    if (mapped.elapsed() <= limit) return true;
    // The window system's times are milliseconds that wrap at 32 bits; 0 is no time.
    const auto typed = static_cast<quint32>(key.timestamp());
    if (typed == 0 || serverTimeWhenMapped == 0) return false;
    return static_cast<qint32>(typed - serverTimeWhenMapped) <= limit;
}

bool Window::isUnseenWhen(const QInputEvent& key) const {
    if (settling && wantedOnScreen) return true;
    if (!mapped.isValid()) return false;
    if (!exposedSinceMapped) return true;
    const auto typed = static_cast<quint32>(key.timestamp());
    return typed != 0 && serverTimeWhenMapped != 0 && static_cast<qint32>(typed - serverTimeWhenMapped) <= 0;
}

void Window::ShowModalWithin(Window* parent) {
    setSheetParent(parent);
    Show();
    if (closed || !visibleFlag || modalLoop) return;
    QEventLoop loop;
    modalLoop = &loop;
    WaitForUser wait;
    loop.exec();
}

void Window::endModal() {
    if (modalLoop) modalLoop->quit();
    modalLoop = nullptr;
}

// A window about to come on screen: a sheet over its parent; a window that has never been placed
// and was given no position over the window it was opened from (in front of it); then wholly on
// the screen. A window already on screen stays where the user left it.
void Window::placeForShowing() {
    if (isVisible() || isShown()) return;
    if (sheetParent && sheetParent->isShown()) {
        centreOver(sheetParent);
    } else if (!placed && !testAttribute(Qt::WA_Moved)) {
        const Window* opener = nullptr;
        for (const Window* other : WindowList::get().order)
            if (other != this && other->isOpened() && other->isShown()) {
                opener = other;
                break;
            }
        centreOver(opener);
    }
    placed = true;
    keepOnScreen();
}

// Centred over the other window (or its screen, as the placement says), or over the available
// screen when there is none.
void Window::centreOver(const Window* other) {
    QRect inner = geometry();
    QPoint centre;
    const QScreen* screen = other ? other->screen() : QGuiApplication::primaryScreen();
    if (other && placement == Placement::OverItsWindow) {
        centre = other->geometry().center();
    } else if (screen) {
        const QMargins frame = frameOf(*this);
        centre = screen->availableGeometry().marginsRemoved(frame).center();
    } else {
        return;
    }
    inner.moveCenter(centre);
    setGeometry(inner);
}

void Window::keepOnScreen() {
    const QScreen* screen = screenFor(geometry());
    if (!screen) return;
    const QMargins frame = frameOf(*this);
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    QRect inner = geometry();
    // Larger than the screen: a window the user may resize shrinks to it; a fixed one keeps its
    // size and shows its top left corner, where its title bar and menus are.
    if (resizeable && (inner.width() > room.width() || inner.height() > room.height()))
        inner.setSize(inner.size().boundedTo(room.size()).expandedTo(minimumSize()));
    inner.moveLeft(std::max(room.left(), std::min(inner.left(), room.right() + 1 - inner.width())));
    inner.moveTop(std::max(room.top(), std::min(inner.top(), room.bottom() + 1 - inner.height())));
    if (inner != geometry()) setGeometry(inner);
}

void Window::AddMenuHandler(const QString& itemName, std::function<bool()> handler) {
    handlers.add(itemName, [handler](int) { return handler(); });
}

void Window::AddMenuHandler(const QString& itemName, std::function<bool(int)> handler) {
    handlers.add(itemName, std::move(handler));
}

void Window::startUp() {
    if (started) return;
    started = true;
    WindowList& list = WindowList::get();
    if (visibleFlag) list.order.insert(list.order.begin(), this);
    else list.order.push_back(this);
    AddMenuHandlers();
    Application* application = Application::instance();
    if (application && application->isRunning()) open();
    else list.waiting.push_back(this);
}

void Window::open() {
    if (opened || closed) return;
    WindowList& list = WindowList::get();
    opened = true;
    reportedSize = QSize(Width(), Height());
    QPointer<Window> self(this);
    ++list.openDepth;
    Event_Open();
    --list.openDepth;
    if (self && !closed && visibleFlag) list.showQueue.push_back(this);
    if (list.openDepth == 0) list.flushShows();
}

void Window::showNow() {
    placeForShowing();
    putOnScreen();
    raiseOnScreen();
}

// A hidden window is shown, one unmapped behind the program's back is shown again, a minimised one
// restored.
void Window::putOnScreen() {
    if (bringBackIfLost()) return;
    mapOnScreen();
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
}

// Hidden, the window is mapped again only once the window manager has let go of it; otherwise the
// manager may take the map for the window it still holds, then withdraw it.
void Window::mapOnScreen() {
    if (isShown()) return;
    wantedOnScreen = true;
    settle();
}

void Window::startMapped() {
    mapped.start();
    exposedSinceMapped = false;
    if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
    serverTimeWhenMapped = serverTimeNow();
}

void Window::unmapFromScreen() {
    if (!isShown()) return;
    wantedOnScreen = false;
    settle();
}

void Window::changeFlags(Qt::WindowFlags flags) {
    if (flags == (flagsToApply ? *flagsToApply : windowFlags())) return;
    if (!isVisible() && !settling) {
        setWindowFlags(flags);
        return;
    }
    // Changing the flags hides the window: it is hidden and shown again as the window manager allows.
    if (!settling) wantedOnScreen = isVisible();
    flagsToApply = flags;
    settle();
}

// Each step that the window manager must allow first waits for the program to read a change of the
// window's management, or for the wait's limit; the program goes on meanwhile. A later request
// takes over from an earlier one still waiting. Without the waits
// ASheetHiddenAndShownAgainAtOnceIsOnScreenEveryTime, ANewWindowMadeASheetAsItOpensIsOnScreenEveryTime
// and ASheetClosedBeforeTheManagerTookItOnIsNotMappedOnceClosed fail; waited for in place,
// TheProgramGoesOnWhileTheWindowManagerDoesNotAnswer fails.
void Window::settle(bool limitPassed) {
    const int request = ++settlings;
    QPointer<Window> self(this);
    const auto waitForTheManager = [&] {
        settling = true;
        watchTheManager(*this, [self, request](bool limit) {
            if (self && self->settlings == request) self->settle(limit);
        });
        if (sheetParent) sheetParent->showMenusBlocked();
    };
    if (isVisible() && (!wantedOnScreen || flagsToApply)) {
        if (!limitPassed && !takenOnByTheManager(*this)) {
            if (!wantedOnScreen) askForNoKeyboardWhenMapped(*this);
            return waitForTheManager();
        }
        limitPassed = false;
        // Hidden, the window hands the keyboard to the window in front, or the first behind it on
        // screen; its flags changed, it comes back itself.
        const std::vector<const QWidget*> next =
            wantedOnScreen ? std::vector<const QWidget*>() : keyboardTakers(*this, WindowList::get().shownOtherThan(this));
        unmapKeepingTheKeyboard(*this, next, [this] { QMainWindow::setVisible(false); });
        if (closed) whenOffScreen();
    }
    if (flagsToApply && !isVisible()) {
        setWindowFlags(*std::exchange(flagsToApply, std::nullopt));
        if (sheetParent) {
            winId();
            sheetParent->winId();
            windowHandle()->setTransientParent(sheetParent->windowHandle());
        }
    }
    if (wantedOnScreen && !isVisible() && !closed) {
        if (!limitPassed && !withdrawnByTheManager(*this)) return waitForTheManager();
        QMainWindow::setVisible(true);
        startMapped();
        raiseOnScreen();
        // Asked for while the window was off screen, the activation is asked for again.
        if (WindowList::get().expectedActive == this) activateWindow();
    }
    settling = false;
    if (sheetParent) sheetParent->showMenusBlocked();
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        exposedSinceMapped = true;
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (!bar || event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const auto giveKeysBack = [this, bar] {
        if (focusBeforeMenus && focusBeforeMenus->window() == this && focusBeforeMenus->isVisible())
            focusBeforeMenus->setFocus(Qt::MenuBarFocusReason);
        else
            bar->clearFocus();
    };
    // Escape on a menu of the bar itself leaves the menus. Qt would leave the bar holding the
    // keyboard with the menu's title marked, which the style draws as the others, and take the next
    // letter for a menu's (e opens the Edit menu). Without it, EscapeOutOfAMenuGivesTheKeysBack fails.
    if (auto* menu = qobject_cast<QMenu*>(watched);
        menu && menu->parent() == bar && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        menu->hide();
        if (bar->hasFocus()) giveKeysBack();
        return true;
    }
    // Qt's menu bar, walked by the keyboard (Alt+F), gives the keyboard back when the walk ends only
    // to a control that had it before: where the window itself had it, the bar keeps it, and takes
    // the window's next letters for its menus' (f opens the File menu). A key the bar gets while no
    // menu of it is walked goes back to where keys went before the walk. Without it,
    // KeysGoBackWhereTheyWereAfterAMenuWalk fails.
    if (watched == bar && !bar->activeAction()) {
        giveKeysBack();
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(focusWidget() ? focusWidget() : this, &copy);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Without it, AClickOnABlockedWindowBringsItsSheetBackOnScreen, ALostSheetComesBackWhenItsParentIsActivated
// and AWithdrawnSheetComesBackWithTheKeyboard fail. A window on its way is not mapped again: the
// window manager would take the second request after the first, and map the window once more after
// the program closed it (ASheetOnItsWayIsMappedOnceWhenItsParentIsActivated).
bool Window::bringBackIfLost() {
    if (!opened || closed || settling || !isVisible() || !exposedSinceMapped || !lostFromScreen(*this)) return false;
    // Qt still counts it as shown: hiding it first would leave Qt counting it active, with no
    // activation to come, when it had the keyboard a moment ago.
    mapAgain(*this);
    startMapped();
    return true;
}

void Window::raiseOnScreen() {
    // Windows without a window system (offscreen) have no stacking to change.
    if (QGuiApplication::platformName() != "offscreen") raise();
}

void Window::Show() {
    visibleFlag = true;
    if (closed) return;
    WindowList& list = WindowList::get();
    list.moveToFront(this);
    if (!opened) return;  // shows when it opens
    if (list.openDepth > 0) {
        list.showQueue.push_back(this);
        return;
    }
    showNow();
    list.makeActive(this);
    // Its sheet, if it has one, stays in front and keeps the keyboard.
    if (Window* front = frontWindow(); front && front != this && front->isOpened() && front->isShown())
        list.makeActive(front);
}

void Window::Hide() {
    visibleFlag = false;
    if (closed) return;
    WindowList& list = WindowList::get();
    const bool wasFront = list.position(this) == 0;
    if (list.position(this) >= 0) list.moveToBack(this);
    if (!opened) return;
    unmapFromScreen();
    endModal();
    if (list.lastActivated == this) list.lastActivated = nullptr;
    if (wasFront) list.activateNext();
}

// The window leaves the screen once the window manager has taken it on.
void Window::finishClosing() {
    closingByProgram = true;
    unmapFromScreen();
    endModal();
}

bool Window::Close() {
    if (closed) return true;
    if (opened && Event_CancelClose()) return false;
    WindowList& list = WindowList::get();
    const bool wasFront = list.position(this) == 0;
    closed = true;
    list.remove(this);
    if (opened) Event_Close();
    if (list.lastActivated == this) list.lastActivated = nullptr;
    // Memory once the handler that closed the window, and the Qt code that called it (a menu, a
    // button, a list), have returned to the event loop the window was closed in: not from a loop
    // opened on top of it (a modal message, question or file dialog) by that handler, where they
    // still run beneath it; and once the program has read the keys the user typed on the window
    // before it went: they go on to the window in front (see SheetGuard). Qt's deleteLater, called
    // when the events are read (inside such a loop), deleted at once there: without the first,
    // AWindowClosedByACommandOfItsOwnMenuOutlivesTheMessageTheCommandShows crashes; deleted at once,
    // the window takes the keys with it (KeysTheProgramReadsAfterItClosedTheirWindowGoToTheWindowInFront).
    // Closing all windows deletes it also when that has not come yet.
    const int level = QThread::currentThread()->loopLevel();
    auto* loopBack = new QObject;
    connect(loopBack, &QObject::destroyed, this, [this, level] { cameBackToItsLoop(level, true); });
    loopBack->deleteLater();
    std::erase_if(list.closing, [](const QPointer<Window>& window) { return !window; });
    list.closing.push_back(this);
    finishClosing();
    if (!settling) whenOffScreen();
    if (wasFront) list.activateNext();
    return true;
}

void Window::whenOffScreen() {
    if (std::exchange(offScreen, true)) return;
    QPointer<Window> self(this);
    afterEventsSoFar(*this, [self] {
        if (!self) return;
        self->eventsRead = true;
        self->deleteWhenFree();
    });
}

// Qt deletes an object given to deleteLater outside any event loop in the first loop that runs, a
// modal dialog's among them (a test drives the program so, and the program does as it starts): there
// the window waits for the end of that loop's wait for the user.
// From Qt's deletion of the token posted when it closed, a window free by then is deleted at once,
// as Qt deletes there.
void Window::cameBackToItsLoop(int level, bool fromItsLoop) {
    if (QThread::currentThread()->loopLevel() > level) {
        QPointer<Window> self(this);
        WaitForUser::afterThisWait([self, level] {
            if (self) self->cameBackToItsLoop(level, false);
        });
        return;
    }
    backInItsLoop = true;
    deleteWhenFree(fromItsLoop);
}

void Window::deleteWhenFree(bool now) {
    if (!closed || deleting || !backInItsLoop || !eventsRead || passOnHolds > 0) return;
    deleting = true;
    if (now) delete this;
    else deleteLater();
}

void Window::closeEvent(QCloseEvent* event) {
    if (closingByProgram) {
        event->accept();
        return;
    }
    // The window system's close box: the window closes as it would by code. A window without one
    // asks for none, but a window manager may draw one all the same (openbox does): the window then
    // answers as Event_CloseBoxWithoutClose says. A blocked window points to its sheet.
    event->ignore();
    if (blockingSheet()) bringSheetForward();
    else if (closeBox) Close();
    else Event_CloseBoxWithoutClose();
}

void Window::Event_CloseBoxWithoutClose() { Beep(); }

PushButton* Window::buttonWithRole(bool defaultRole) const {
    for (PushButton* button : area->findChildren<PushButton*>())
        if ((defaultRole ? button->Default() : button->Cancel()) && button->Visible() && button->Enabled())
            return button;
    return nullptr;
}

void Window::keyPressEvent(QKeyEvent* event) {
    const QString key = keyText(*event);
    if (!key.isEmpty() && Event_KeyDown(key)) {
        event->accept();
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (PushButton* button = buttonWithRole(true)) {
            button->Push();
            return;
        }
    }
    if (plain && event->key() == Qt::Key_Escape) {
        if (PushButton* button = buttonWithRole(false)) {
            button->Push();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void Window::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !opened || closed) return;
    WindowList& list = WindowList::get();
    // The window system activated a blocked window (the user clicked it, switched to it, or chose
    // it in a taskbar): its sheet takes the activation, as a window-modal dialog does, back on
    // screen if it was unmapped behind the program's back.
    if (blockingSheet()) {
        bringSheetForward(false);
        return;
    }
    // Activations of another window than the one our own showing made active are the window system
    // catching up; taken for the user's, they put the other window in front. (Without this check
    // TheKeyboardGivenToASheetAsItClosesGoesToTheWindowItBlocked failed under openbox in a run of
    // the whole suite on two loaded cores.)
    if (list.expectedActive && list.expectedActive != this) return;
    list.expectedActive = nullptr;
    if (list.position(this) != 0) list.moveToFront(this);
    list.activated(this);
}

void Window::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && event->mimeData()->hasText()) event->acceptProposedAction();
}

void Window::dropEvent(QDropEvent* event) {
    DragItem item(event->mimeData());
    event->acceptProposedAction();
    Event_DropObject(item, 0);
}

void Window::contentResized() {
    if (!opened || closed) return;
    const QSize size(Width(), Height());
    if (size == reportedSize) return;
    reportedSize = size;
    Event_Resized();
}

int WindowCount() { return static_cast<int>(WindowList::get().order.size()); }

Window* windowAt(int index) {
    const auto& order = WindowList::get().order;
    if (index < 0 || index >= static_cast<int>(order.size())) return nullptr;
    return order[static_cast<size_t>(index)];
}

Window* frontWindow() { return windowAt(0); }

Window* dialogOwner() {
    Window* front = frontWindow();
    // A window that waits for the application to start may never open (a start that ends early).
    if (!front || !front->Visible() || !front->isOpened()) return nullptr;
    front->placeForShowing();
    return front;
}

std::vector<QPointer<Window>> windowSnapshot() {
    const auto& order = WindowList::get().order;
    return std::vector<QPointer<Window>>(order.begin(), order.end());
}

void openWaitingWindows() { WindowList::get().openWaiting(); }

ShowsTogether::ShowsTogether() { ++WindowList::get().openDepth; }

ShowsTogether::~ShowsTogether() {
    WindowList& list = WindowList::get();
    if (--list.openDepth == 0) list.flushShows();
}

void closeAllWindows() { WindowList::get().closeAll(); }

void noteUserInput() { WindowList::get().expectedActive = nullptr; }

void noteUserInput(QObject* receiver, const QInputEvent& input) {
    // A key typed ahead into a window on its way is that window's (see SheetGuard), whichever filter
    // of the application's reads it first.
    if (input.type() == QEvent::KeyPress && SheetGuard::typedAheadInto(receiver, static_cast<const QKeyEvent&>(input)))
        return;
    noteUserInput();
}

namespace {

// Stored numbers beyond this are no window's place or size on any screen.
constexpr int BoundsReach = 1000000;

}  // namespace

WindowBounds parseBounds(const QString& text) {
    const QStringList fields = text.split(',');
    auto field = [&](int i) {
        if (i >= fields.size()) return 0;
        const qint64 value = leadingInteger(fields[i]);
        return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return {field(0), field(1), field(2), field(3)};
}

QString boundsString(const Window& window) {
    return QString("%1,%2,%3,%4").arg(window.Top()).arg(window.Left()).arg(window.Height()).arg(window.Width());
}

bool applyStoredBounds(Window& window, const WindowBounds& bounds) {
    if (bounds.Width <= 0 || bounds.Height <= 0) return false;
    for (const int value : {bounds.Top, bounds.Left, bounds.Height, bounds.Width})
        if (value < -BoundsReach || value > BoundsReach) return false;
    const QRect wanted(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens()) onScreen = onScreen || screen->geometry().intersects(wanted);
    if (!onScreen) return false;
    window.setBounds(bounds.Top, bounds.Left, bounds.Height, bounds.Width);
    window.keepOnScreen();
    return true;
}

QString keyText(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
    case Qt::Key_Return: return CR;
    case Qt::Key_Enter: return QString(QChar(3));
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Tab: return QString(QChar(9));
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Delete: return QString(QChar(127));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    default: break;
    }
    // With Ctrl held the event's text is a control character: the key itself is what counts.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(static_cast<char16_t>(key));
        return QString(event.modifiers() & Qt::ShiftModifier ? letter : letter.toLower());
    }
    const QString text = event.text();
    if (!text.isEmpty() && text[0].unicode() >= 32 && text[0].unicode() != 127) return text;
    return {};
}
