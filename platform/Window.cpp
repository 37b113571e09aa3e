#include "platform/Window.h"

#include "platform/KeyRouting.h"
#include "platform/WindowList.h"

#include "platform/Application.h"
#include "platform/Beep.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/DragItem.h"
#include "platform/Graphics.h"
#include "platform/WindowManager.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QEventLoop>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <limits>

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
    if (settling == Settling::ToOnScreen) return true;  // still on its way to the screen
    if (sighting == Sighting::NeverMapped) return false;
    if (mapped.elapsed() <= limit) return true;
    // The window system's times are milliseconds that wrap at 32 bits; 0 is no time.
    const auto typed = static_cast<quint32>(key.timestamp());
    if (typed == 0 || serverTimeWhenMapped == 0) return false;
    return static_cast<qint32>(typed - serverTimeWhenMapped) <= limit;
}

bool Window::isUnseenWhen(const QInputEvent& key) const {
    if (settling == Settling::ToOnScreen) return true;
    if (sighting == Sighting::NeverMapped) return false;
    if (sighting == Sighting::Unseen) return true;
    const auto typed = static_cast<quint32>(key.timestamp());
    return typed != 0 && serverTimeWhenMapped != 0 && static_cast<qint32>(typed - serverTimeWhenMapped) <= 0;
}

void Window::ShowModalWithin(Window* parent) {
    setSheetParent(parent);
    Show();
    if (isClosed() || !visibleFlag || modalLoop) return;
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
    if (life != Life::Made) return;
    life = Life::Waiting;
    WindowList& list = WindowList::get();
    if (visibleFlag) list.order.insert(list.order.begin(), this);
    else list.order.push_back(this);
    AddMenuHandlers();
    Application* application = Application::instance();
    if (application && application->isRunning()) open();
    else list.waiting.push_back(this);
}

void Window::open() {
    if (life != Life::Waiting) return;
    WindowList& list = WindowList::get();
    life = Life::Open;
    reportedSize = QSize(Width(), Height());
    QPointer<Window> self(this);
    ++list.openDepth;
    Event_Open();
    --list.openDepth;
    if (self && !isClosed() && visibleFlag) list.showQueue.push_back(this);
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
    settle(true);
}

void Window::startMapped() {
    mapped.start();
    sighting = Sighting::Unseen;
    if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
    serverTimeWhenMapped = serverTimeNow();
}

void Window::unmapFromScreen() {
    if (!isShown()) return;
    settle(false);
}

void Window::changeFlags(Qt::WindowFlags flags) {
    if (flags == (flagsToApply ? *flagsToApply : windowFlags())) return;
    if (!isVisible() && settling == Settling::No) {
        setWindowFlags(flags);
        return;
    }
    // Changing the flags hides the window: it is hidden and shown again as the window manager allows,
    // unless it is on its way off the screen.
    flagsToApply = flags;
    settle(settling != Settling::ToOffScreen);
}

// Each step that the window manager must allow first waits for the program to read a change of the
// window's management, or for the wait's limit; the program goes on meanwhile. A later request
// takes over from an earlier one still waiting. Without the waits
// ASheetHiddenAndShownAgainAtOnceIsOnScreenEveryTime, ANewWindowMadeASheetAsItOpensIsOnScreenEveryTime
// and ASheetClosedBeforeTheManagerTookItOnIsNotMappedOnceClosed fail; waited for in place,
// TheProgramGoesOnWhileTheWindowManagerDoesNotAnswer fails.
void Window::settle(bool onScreen, bool limitPassed) {
    const int request = ++settlings;
    QPointer<Window> self(this);
    const auto waitForTheManager = [&] {
        settling = onScreen ? Settling::ToOnScreen : Settling::ToOffScreen;
        watchTheManager(*this, [self, request](bool limit) {
            if (self && self->settlings == request) self->settle(self->settling == Settling::ToOnScreen, limit);
        });
        if (sheetParent) sheetParent->showMenusBlocked();
    };
    if (isVisible() && (!onScreen || flagsToApply)) {
        if (!limitPassed && !takenOnByTheManager(*this)) {
            if (!onScreen) askForNoKeyboardWhenMapped(*this);
            return waitForTheManager();
        }
        limitPassed = false;
        // Hidden, the window hands the keyboard to the window in front, or the first behind it on
        // screen; its flags changed, it comes back itself.
        const std::vector<const QWidget*> next =
            onScreen ? std::vector<const QWidget*>() : keyboardTakers(*this, WindowList::get().shownOtherThan(this));
        unmapKeepingTheKeyboard(*this, next, [this] { QMainWindow::setVisible(false); });
        if (isClosed()) whenOffScreen();
        // A request made meanwhile (by a handler that ran as the window left) takes over.
        if (!self || settlings != request) return;
    }
    if (flagsToApply && !isVisible()) {
        setWindowFlags(*std::exchange(flagsToApply, std::nullopt));
        if (sheetParent) {
            winId();
            sheetParent->winId();
            windowHandle()->setTransientParent(sheetParent->windowHandle());
        }
    }
    if (onScreen && !isVisible() && !isClosed()) {
        if (!limitPassed && !withdrawnByTheManager(*this)) return waitForTheManager();
        QMainWindow::setVisible(true);
        startMapped();
        raiseOnScreen();
        // Asked for while the window was off screen, the activation is asked for again.
        if (WindowList::get().expectedActive == this) WindowList::askToActivate(this);
    }
    settling = Settling::No;
    if (sheetParent) sheetParent->showMenusBlocked();
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed() &&
        sighting == Sighting::Unseen)
        sighting = Sighting::Seen;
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
    if (life != Life::Open || settling != Settling::No || !isVisible() || sighting != Sighting::Seen ||
        !lostFromScreen(*this))
        return false;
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
    if (isClosed()) return;
    WindowList& list = WindowList::get();
    list.moveToFront(this);
    if (life != Life::Open) return;  // shows when it opens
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
    if (isClosed()) return;
    WindowList& list = WindowList::get();
    const bool wasFront = list.position(this) == 0;
    if (list.position(this) >= 0) list.moveToBack(this);
    if (life != Life::Open) return;
    unmapFromScreen();
    endModal();
    if (list.lastActivated == this) list.lastActivated = nullptr;
    if (wasFront) list.activateNext();
}

// The window leaves the screen once the window manager has taken it on.
void Window::finishClosing() {
    life = Life::Closed;
    unmapFromScreen();
    endModal();
}

bool Window::Close() {
    if (isClosed()) return true;
    const bool wasOpen = life == Life::Open;
    if (wasOpen && Event_CancelClose()) return false;
    // Closed again while its check ran (the close box during a question the check asked): closed once.
    if (isClosed()) return true;
    WindowList& list = WindowList::get();
    const bool wasFront = list.position(this) == 0;
    life = Life::Closing;
    list.remove(this);
    if (wasOpen) Event_Close();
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
    if (settling == Settling::No) whenOffScreen();
    if (wasFront) list.activateNext();
    return true;
}

void Window::whenOffScreen() {
    if (unmap != Unmap::Pending) return;
    unmap = Unmap::EventsPending;
    QPointer<Window> self(this);
    afterEventsSoFar(*this, [self] {
        if (!self) return;
        self->unmap = Unmap::EventsRead;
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
    if (!isClosed() || life == Life::Deleting || !backInItsLoop || unmap != Unmap::EventsRead || passOnHolds > 0)
        return;
    life = Life::Deleting;
    if (now) delete this;
    else deleteLater();
}

void Window::closeEvent(QCloseEvent* event) {
    // Closed by the program, its closing handler done: a close of Qt's goes through.
    if (life >= Life::Closed) {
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
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || life != Life::Open) return;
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
    if (life != Life::Open) return;
    const QSize size(Width(), Height());
    if (size == reportedSize) return;
    reportedSize = size;
    Event_Resized();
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
