// Windows and sheets under a real X server with a window manager: what the user sees on screen,
// asked of the server itself. Nothing here times anything: each step waits for the window
// system's answer, with generous limits.
#include "FieldWindow.h"
#include "TestWindowManager.h"
#include "XServer.h"

#include "ShellSupport.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "chains/ChainPage.h"
#include "chains/Whexchains.h"
#include "chains/Wtext.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "input/InputWindow.h"
#include "lists/ListsWindow.h"
#include "platform/Application.h"
#include "platform/Beep.h"
#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/Listbox.h"
#include "platform/Menus.h"
#include "platform/SQLDatabase.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"
#include "support/StandIns.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <typeinfo>

namespace {

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class WindowSystemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WINDOW_MANAGER();
        application.setMenuBar(MenuBar1::instance());  // each window shows the program's menus
        application.Start();
    }
    void TearDown() override {
        closeAllWindows();
        settle();
    }
    Application application;
};

class ParentWindow : public Window {};
class SheetWindow : public Window {};
// A sheet of `parent`, shown as one: mapped once, as a sheet.
SheetWindow* showSheetOf(Window* parent) {
    return showWindow<SheetWindow>([&](SheetWindow& sheet) { sheet.setSheetParent(parent); });
}
// A window opened while another goes.
class NewerWindow : public Window {};
// A sheet that its cancel button closes and that prints by its shortcut (Ctrl+P).
class CancellableSheet : public Window {
public:
    CancellableSheet() {
        auto* cancel = new PushButton(this, "PushButton1", 10, 10, 80, 20, "cancel");
        cancel->setCancel(true);
        QObject::connect(cancel, &PushButton::Action, this, [this] { Close(); });
        AddMenuHandler("FilePrint", [this] {
            ++printed;
            return true;
        });
    }
    int printed = 0;
};
// A window with a place of its own near the screen's corner, as the display window's layout gives.
class PlacedWindow : public Window {
public:
    PlacedWindow() { setBounds(40, 10, 300, 400); }
};

bool menusEnabled(const Window& window) { return window.menuWidget() && window.menuWidget()->isEnabled(); }

// The window in front, as the window manager stacks them and gives the keyboard; where it is not,
// what the server shows instead.
testing::AssertionResult waitUntilInFront(const QWidget& window) {
    const unsigned id = static_cast<unsigned>(window.winId());
    if (QTest::qWaitFor([&] {
            const std::vector<unsigned> order = stackingOrder();
            return activeWindow() == id && !order.empty() && order.back() == id;
        }, 10000))
        return testing::AssertionSuccess();
    testing::AssertionResult shown = testing::AssertionFailure();
    shown << "window " << id << " (" << typeid(window).name() << ") not in front: active "
          << activeWindow() << ", input focus " << inputFocus();
    // A manager that refuses a request to activate (metacity, for one dated before the last user
    // input it heard of) marks the window as asking for attention instead.
    const std::vector<uint32_t> states = propertyOf(window, "_NET_WM_STATE");
    if (std::find(states.begin(), states.end(), atomNamed("_NET_WM_STATE_DEMANDS_ATTENTION")) != states.end())
        shown << ", the window asks for attention";
    shown << ", the program's windows bottom to top:";
    for (const unsigned each : stackingOrder()) {
        shown << " " << each;
        if (const QWidget* widget = QWidget::find(each))
            shown << " (" << typeid(*widget).name() << ", user time " << userTimeOf(*widget) << ")";
    }
    return shown;
}

// The started program's display window, with the input window of the start closed and a chain of
// two hexagrams, as the user has it after the first steps.
displayWindow* displayWithAChain() {
    StartedProgram::closeInputWindow();
    displayWindow* display = displayWindow::instance();
    display->newhex(1, true);
    display->newhex(21, true);
    return display;
}

// The window manager's process, as with-window-manager.sh names it; 0 when none was started.
pid_t windowManagerProcess() {
    const char* pid = std::getenv("WINDOW_MANAGER_PID");
    return pid ? static_cast<pid_t>(std::atoi(pid)) : 0;
}

bool windowManagerProcessLives() {
    const pid_t pid = windowManagerProcess();
    return pid > 0 && kill(pid, 0) == 0;
}

// Qt counts as focused the window that has the X input focus, or none when none of the program's
// windows has it.
bool qtAgreesWhereTheKeyboardIs() {
    const unsigned focus = inputFocus();
    if (const QWindow* focused = QGuiApplication::focusWindow()) return focused->winId() == focus;
    const QWindowList windows = QGuiApplication::allWindows();
    return std::none_of(windows.begin(), windows.end(),
                        [focus](const QWindow* window) { return window->handle() && window->winId() == focus; });
}

// Ends the window manager as a crash does: its properties on the root window outlive it. Returns
// once the program has taken in where the keyboard went (Qt notes a lost focus a moment late).
bool killTheWindowManager() {
    if (windowManagerProcessLives()) kill(windowManagerProcess(), SIGKILL);
    return QTest::qWaitFor([] { return !windowManagerRuns() && qtAgreesWhereTheKeyboardIs(); }, 10000);
}

// Once the window manager has acted, the program acts on what it read of that (a closed sheet the
// manager has just taken on now goes, with the keyboard): the keyboard ends on `window`.
bool keyboardSettlesOn(const QWidget& window) {
    const bool settled = QTest::qWaitFor([&] { return inputFocus() == window.winId(); }, 10000);
    if (!settled) std::fprintf(stderr, "the keyboard is on 0x%x, not on 0x%llx\n", inputFocus(), window.winId());
    return settled;
}

// The test's own window manager, that can answer late (see TestWindowManager): a manager busy
// elsewhere, that holds no server meanwhile.
#define REQUIRE_OWN_WINDOW_MANAGER()                                                                  \
    TestWindowManager* const ownManager = TestWindowManager::running();                               \
    if (!ownManager) GTEST_SKIP() << "needs the test's own window manager (with-window-manager.sh own)"

// The windows that key presses reach, in order.
class KeyReceivers : public QObject {
public:
    KeyReceivers() { qApp->installEventFilter(this); }
    ~KeyReceivers() override { qApp->removeEventFilter(this); }
    std::vector<QWidget*> windows;
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            if (auto* widget = qobject_cast<QWidget*>(receiver)) windows.push_back(widget->window());
        return false;
    }
};

constexpr unsigned KeyC = 0x63, KeyI = 0x69, KeyP = 0x70, KeyT = 0x74, KeyF5 = 0xffc2, Escape = 0xff1b, Return = 0xff0d;

// Messages shown as the program shows them to the user, each answered by the user's Return once it
// has the keyboard; the other dialogs answered as scripted. With `givenAgainAfterTheKey`, a window
// manager gives the message the keyboard once more after the user's Return, before the program
// reads the key, as fluxbox may when it is slow to act on the message's opening.
class MessagesAnsweredByReturn : public ScriptedDialogs {
public:
    explicit MessagesAnsweredByReturn(bool givenAgainAfterTheKey = false) : givenAgainAfterTheKey(givenAgainAfterTheKey) {}
    int answered = 0;
    void msgBox(const QString& text) override {
        QTimer::singleShot(0, [this] {
            QWidget* box = nullptr;
            if (!QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; }, 10000)) return;
            // A message that never gets the keyboard fails the test rather than wait for a key.
            if (!waitUntilShownWithTheKeyboard(*box)) {
                ADD_FAILURE() << "the message never had the keyboard; the input focus is on " << std::hex
                              << inputFocus() << ", the message is " << box->winId();
                if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
                return;
            }
            if (givenAgainAfterTheKey) givenAgain = std::make_unique<GivenAgainAfterTheKey>(box);
            typeKey(Return);
            ++answered;
        });
        qtDialogs().msgBox(text);  // the box of Qt, shown as MsgBox shows it
    }

private:
    // Gives the box the keyboard as the program reads the first key typed on it, dated after the key.
    class GivenAgainAfterTheKey : public QObject {
    public:
        explicit GivenAgainAfterTheKey(QWidget* box) : box(box) { qApp->installEventFilter(this); }
        ~GivenAgainAfterTheKey() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* receiver, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(receiver);
            if (box && event->type() == QEvent::KeyPress && widget && widget->window() == box) {
                focusAsFluxboxDoesAfter(*box, static_cast<unsigned>(static_cast<QKeyEvent*>(event)->timestamp()));
                box = nullptr;
            }
            return false;
        }

    private:
        QPointer<QWidget> box;
    };
    const bool givenAgainAfterTheKey;
    std::unique_ptr<GivenAgainAfterTheKey> givenAgain;
};

// File > DataBase > Open..., Yes, a file that is not a database, with the pointer where no window of
// the program lies, and Return on the message that says so: the keys typed next reach the program
// (Ctrl+T opens the text window), and the window that showed the message has the keyboard; also
// where a manager gave the message the keyboard once more after the user's Return.
void checkTheKeyboardComesBackAfterAMessage(displayWindow* display) {
    TestFolder folder;
    const QString text = folder.path("notes.txt");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("a text, not a database\n") > 0);
    }
    for (const bool givenAgainAfterTheKey : {false, true}) {
        SCOPED_TRACE(givenAgainAfterTheKey ? "the message given the keyboard again after the key" : "a message");
        clickAsTheUser(*display);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*display));
        pointAtNoWindow();
        MessagesAnsweredByReturn messages(givenAgainAfterTheKey);
        messages.files = {text};
        ASSERT_TRUE(ChooseMenuItem(display, "DataBaseOpen"));
        ASSERT_EQ(messages.answered, 1);
        StartedProgram::settle();
        EXPECT_EQ(inputFocus(), static_cast<unsigned>(display->winId()));
        typeKey(KeyT, true);
        Wtext* shown = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (shown = findWindow<Wtext>()) != nullptr; }, 10000))
            << "the input focus is on " << std::hex << inputFocus() << ", the display window is " << display->winId();
        if (shown) shown->Close();
        StartedProgram::settle();
    }
}

// Another program unmaps the input window, a sheet over the display window, behind the program's
// back (fluxbox keeps its WM_STATE normal then; with no manager nothing answers). The user turns to
// the display window: the sheet comes back on screen with the keyboard.
void checkAWithdrawnSheetComesBackWithTheKeyboard(displayWindow* display) {
    ASSERT_TRUE(ChooseMenuItem(display, "Optionsinput"));
    InputWindow* input = findWindow<InputWindow>();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(waitUntilShownWithTheKeyboard(*input));
    struct Case {
        const char* action;
        std::function<void()> turnToTheDisplay;
        bool needsAManager;
    } cases[] = {
        {"a click", [&] { clickAsTheUser(*display); }, false},
        // Where the sheet had the keyboard, it goes to the window under the pointer, or to none.
        {"a key", [&] { pointAt(*display); typeKey(KeyF5); }, false},
        {"an activation from a taskbar", [&] { activateAsATaskbarDoes(*display); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        if (c.needsAManager && !windowManagerRuns()) continue;
        unmapAsAnotherProgramDoes(*input);
        ASSERT_FALSE(isViewable(*input));
        c.turnToTheDisplay();
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*input));
        EXPECT_EQ(display->blockingSheet(), input);
    }
    QTest::mouseClick(input->PushButton2, Qt::LeftButton);  // "cancel"
    StartedProgram::settle();
    EXPECT_EQ(display->blockingSheet(), nullptr);
}

}  // namespace

TEST_F(WindowSystemFixture, ASheetHiddenAndShownAgainAtOnceIsOnScreenEveryTime) {
    ParentWindow* parent = windowInstance<ParentWindow>();
    ASSERT_TRUE(waitUntilOnScreen(*parent));
    SheetWindow* sheet = windowInstance<SheetWindow>();
    sheet->setSheetParent(parent);
    for (int cycle = 0; cycle < 120; ++cycle) {
        SCOPED_TRACE(cycle);
        // Hidden and shown once to four times in a row, now and then with the window system's
        // events handled in between, and never waiting for the window manager.
        for (int toggle = 0; toggle <= cycle % 4; ++toggle) {
            sheet->Hide();
            if (cycle % 3 == 0) QCoreApplication::processEvents();
            sheet->Show();
        }
        ASSERT_TRUE(waitUntilOnScreen(*sheet));
        EXPECT_EQ(parent->blockingSheet(), sheet);
        EXPECT_FALSE(menusEnabled(*parent));
    }
    sheet->Hide();
    EXPECT_EQ(parent->blockingSheet(), nullptr);
    EXPECT_TRUE(menusEnabled(*parent));
}

// As the input window comes: a new window, on screen as it opens, then made a sheet.
TEST_F(WindowSystemFixture, ANewWindowMadeASheetAsItOpensIsOnScreenEveryTime) {
    ParentWindow* parent = windowInstance<ParentWindow>();
    ASSERT_TRUE(waitUntilOnScreen(*parent));
    for (int cycle = 0; cycle < 120; ++cycle) {
        SCOPED_TRACE(cycle);
        SheetWindow* sheet = windowInstance<SheetWindow>();
        sheet->setSheetParent(parent);
        ASSERT_TRUE(waitUntilOnScreen(*sheet));
        EXPECT_EQ(parent->blockingSheet(), sheet);
        sheet->Close();
        EXPECT_EQ(parent->blockingSheet(), nullptr);
        EXPECT_TRUE(menusEnabled(*parent));
        settle();
    }
}

// A sheet comes on screen as a sheet: its window is mapped once, never shown as a plain window first
// and then hidden and shown again.
TEST_F(WindowSystemFixture, EachOpeningOfASheetMapsItsWindowOnce) {
    ParentWindow* parent = windowInstance<ParentWindow>();
    ASSERT_TRUE(waitUntilOnScreen(*parent));
    for (int cycle = 0; cycle < 10; ++cycle) {
        SCOPED_TRACE(cycle);
        const MapCounter counter;
        SheetWindow* sheet = showSheetOf(parent);
        ASSERT_TRUE(waitUntilOnScreen(*sheet));
        settle();
        EXPECT_EQ(counter.maps(*sheet), 1);
        EXPECT_EQ(counter.unmaps(*sheet), 0);
        EXPECT_EQ(parent->blockingSheet(), sheet);
        sheet->Close();
        settle();
    }
}

// A sheet with the keyboard goes, closed or hidden, while the window manager is busy (here it answers
// late): the keyboard is on the window the sheet blocked the moment the sheet has gone, as the
// server says, not only once the manager has chosen a window, and never fell to no window on the
// way. Keys typed in between would reach no window, or a window of the manager's (openbox gives
// the keyboard to one of its own when it finds it fallen).
TEST_F(WindowSystemFixture, TheKeyboardGoesStraightBackToTheWindowASheetLeaves) {
    REQUIRE_OWN_WINDOW_MANAGER();
    ParentWindow* parent = windowInstance<ParentWindow>();
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "hidden");
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        // Held so: a sheet closed is deleted once the program has read its last events.
        QPointer<SheetWindow> sheet =
            showSheetOf(parent);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*sheet));
        {
            const TestWindowManager::Late late(*ownManager);
            const KeyboardWatch keyboard;
            if (closed) sheet->Close();
            else sheet->Hide();
            EXPECT_EQ(inputFocus(), static_cast<unsigned>(parent->winId()));
            EXPECT_FALSE(keyboard.fellToNoWindow());
        }
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        if (sheet) sheet->Close();
        settle();
    }
}

namespace {

// A window whose print shortcut (Ctrl+P) opens a sheet that its cancel button (Escape) closes; the
// program takes `slowness` milliseconds more to be done with it, as on a loaded machine.
class SheetOpener : public Window {
public:
    SheetOpener() {
        AddMenuHandler("FilePrint", [this] {
            ++opened;
            showWindow<CancellableSheet>([this](CancellableSheet& sheet) { sheet.setSheetParent(this); });
            QThread::msleep(slowness);
            return true;
        });
    }
    int opened = 0, slowness = 0;
};

// Types the rest of the keys once the program reads the first key press, and returns once the
// server has given them to the window with the keyboard: the program reads them only after the first
// key has done its work.
class TypesOnWhenTheFirstKeyIsRead : public QObject {
public:
    explicit TypesOnWhenTheFirstKeyIsRead(std::function<void()> typeTheRest) : typeTheRest(std::move(typeTheRest)) {
        qApp->installEventFilter(this);
    }
    ~TypesOnWhenTheFirstKeyIsRead() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && event->spontaneous() && typeTheRest) {
            std::exchange(typeTheRest, nullptr)();
            requestMark();
        }
        return false;
    }

private:
    std::function<void()> typeTheRest;
};

}  // namespace

// The user types on into a sheet while the program is still busy with an earlier key that closes
// it: the window system gave the sheet every key, and those the program reads once the sheet has
// gone are typed on the window now in front, its shortcuts included (Escape closes the sheet and
// Ctrl+P typed at once opens the next). One that then meets a new sheet on its way goes to that
// sheet, as a key typed on the window it blocks does. The program reads the keys together, or the
// rest only after the first key closed the sheet.
TEST_F(WindowSystemFixture, KeysTheProgramReadsAfterItClosedTheirWindowGoToTheWindowInFront) {
    SheetOpener* parent = windowInstance<SheetOpener>();
    struct Case {
        const char* keys;  // E: Escape, P: Ctrl+P
        bool readTogether;
        int opened;
        bool sheetLeft;
    } cases[] = {
        {"EP", true, 1, true},
        {"EPE", true, 1, false},
        {"EPEP", true, 2, true},
        {"EP", false, 1, true},
        {"EPEP", false, 2, true},
    };
    auto type = [](char key) {
        if (key == 'E') typeKey(Escape);
        else typeKey(KeyP, true);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.readTogether ? ", read together" : ", the rest read later"));
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        QPointer<CancellableSheet> first =
            showWindow<CancellableSheet>([&](CancellableSheet& sheet) { sheet.setSheetParent(parent); });
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*first));
        parent->opened = 0;
        // Typed with no events handled in between: the server gives every key to the first sheet.
        const std::string keys = c.keys;
        const TypesOnWhenTheFirstKeyIsRead rest([&] {
            if (!c.readTogether)
                for (const char key : keys.substr(1)) type(key);
        });
        type(keys[0]);
        if (c.readTogether)
            for (const char key : keys.substr(1)) type(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return parent->opened == c.opened && !first; }, 10000))
            << parent->opened << " sheets opened";
        settle();
        Window* left = parent->blockingSheet();
        EXPECT_EQ(left != nullptr, c.sheetLeft);
        if (left) {
            EXPECT_EQ(static_cast<CancellableSheet*>(left)->printed, 0);
            left->Close();
            settle();
        }
    }
}

namespace {

// A window whose text field holds the keyboard and whose Copy (Ctrl+C) counts its runs.
class CopyingWindow : public Window {
public:
    CopyingWindow() { field = new EditField(this, "field", 10, 10, 200, 22, false); }
    void AddMenuHandlers() override {
        AddMenuHandler("EditCopy", [this] {
            ++copied;
            return true;
        });
    }
    EditField* field = nullptr;
    int copied = 0;
};

}  // namespace

// Ctrl+C typed on a sheet, read once Escape typed before it has closed the sheet, is the window in
// front's as a key typed on it is: its focused field copies a selection, and with nothing selected
// the window's Copy runs.
TEST_F(WindowSystemFixture, AShortcutReadAfterItsWindowClosedIsTheFocusedFieldsWhileItHasAUseForIt) {
    CopyingWindow* parent = windowInstance<CopyingWindow>();
    struct Case {
        const char* what;
        int selStart, selLength;
        int copied;
        const char* clipboard;
    } cases[] = {
        {"a selection: the field's", 1, 3, 0, "ell"},
        {"nothing selected: the window's", 2, 0, 1, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        parent->field->setText("hello");
        parent->field->focusProxy()->setFocus(Qt::TabFocusReason);
        parent->field->setSelStart(c.selStart);
        parent->field->setSelLength(c.selLength);
        parent->copied = 0;
        Clipboard().setText("before");
        QPointer<CancellableSheet> sheet =
            showWindow<CancellableSheet>([&](CancellableSheet& window) { window.setSheetParent(parent); });
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*sheet));
        typeKey(Escape);
        typeKey(KeyC, true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet && (parent->copied > 0 || Clipboard().Text() != "before"); }, 10000));
        settle();
        EXPECT_EQ(parent->copied, c.copied);
        EXPECT_EQ(Clipboard().Text(), QString(c.clipboard));
        EXPECT_EQ(parent->field->Text(), QString("hello"));
    }
}

namespace {

constexpr unsigned KeyF = 0x66, KeyX = 0x78, Slash = 0x2f, Right = 0xff53, Down = 0xff54, ShiftKey = 0xffe1,
                   ControlKey = 0xffe3, AltKey = 0xffe9;

// Once a dialog of Qt's or a sheet of the program's comes on screen and has the keyboard, types
// `keys` on it through the X server, one burst with no event read in between.
class TypesWhenADialogShows : public QObject {
public:
    explicit TypesWhenADialogShows(std::function<void()> keys) : keys(std::move(keys)) { qApp->installEventFilter(this); }
    ~TypesWhenADialogShows() override { qApp->removeEventFilter(this); }
    bool typed = false;
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* dialog = qobject_cast<QWidget*>(receiver);
        if (event->type() != QEvent::Show || !dialog || !dialog->isWindow() || !keys ||
            !(qobject_cast<QDialog*>(dialog) || dynamic_cast<CancellableSheet*>(dialog)))
            return false;
        QTimer::singleShot(0, dialog, [this, shown = QPointer<QWidget>(dialog), keys = std::exchange(keys, nullptr)] {
            if (!shown || !waitUntilShownWithTheKeyboard(*shown)) return;
            keys();
            typed = true;
        });
        return false;
    }

private:
    std::function<void()> keys;
};

// The dialogs a command asks the user in, each closed by its key with a letter typed in the same
// burst; a progress that ends as a letter is typed on it, before the program reads the letter.
struct DialogCase {
    const char* what;
    std::function<void(FieldWindow& window, bool& typed)> open;
    unsigned closingKey;  // 0: the case types the letter itself
};

const DialogCase dialogCases[] = {
    {"a message answered by Return", [](FieldWindow&, bool&) { MsgBox("A message."); }, Return},
    {"a question answered by Escape",
     [](FieldWindow&, bool&) {
         MessageDialog question;
         question.Message = "Go on?";
         question.CancelButtonVisible = true;
         ShowModal(question);
     },
     Escape},
    {"a file dialog cancelled by Escape", [](FieldWindow&, bool&) { GetOpenFolderItem(""); }, Escape},
    {"a colour dialog cancelled by Escape",
     [](FieldWindow&, bool&) { SelectColor(QColor(Qt::red), "A colour"); }, Escape},
    {"a sheet cancelled by Escape",
     [](FieldWindow& window, bool&) {
         showWindow<CancellableSheet>([&](CancellableSheet& sheet) { sheet.setSheetParent(&window); })
             ->ShowModalWithin(&window);
     },
     Escape},
    {"a progress that ends",
     [](FieldWindow&, bool& typed) {
         std::unique_ptr<Progress> progress = dialogs().progress("Page %1");
         for (int step = 1; step < 100000 && progress->step(step); ++step) {
             QWidget* dialog = QApplication::activeModalWidget();
             if (dialog && isViewable(*dialog) && inputFocus() == dialog->winId()) {
                 typeKey(KeyX);
                 typed = true;
                 break;
             }
             QThread::msleep(2);
         }
     },
     0},
};

// For each kind of dialog, the user closes it and types a letter at once, in one burst; the letter
// reaches the field of the window in front, as often as a fault that comes once in twenty shows.
void checkALetterTypedAtOnceAfterEachDialogReachesTheWindowInFront(FieldWindow& window) {
    const QtDialogsAsk realDialogs;
    pointAtNoWindow();
    // Six times each in each of the ten runs (five managers, four killed, none): a fault that comes
    // once in twenty shows in one run of the suite.
    for (const DialogCase& c : dialogCases)
        for (int cycle = 0; cycle < 6; ++cycle) {
            SCOPED_TRACE(std::string(c.what) + ", cycle " + std::to_string(cycle));
            ASSERT_TRUE(window.ready());
            bool typed = false;
            std::optional<TypesWhenADialogShows> typer;
            if (c.closingKey)
                typer.emplace([&] {
                    typeKey(c.closingKey);
                    typeKey(KeyX);
                    typed = true;
                });
            c.open(window, typed);
            EXPECT_TRUE(typed);
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.field->Text() == "x"; }, 10000))
                << "the field holds \"" << window.received().toStdString() << "\"";
            EXPECT_TRUE(keyboardSettlesOn(window));
            StartedProgram::settle();
        }
}

// The Down keys that walk an open menu, which starts at its first enabled item, to the item.
int downsTo(const MenuItem& menu, const QString& itemName) {
    int downs = 0;
    for (int i = 0; i < menu.Count() && menu.Item(i)->Name() != itemName; ++i)
        if (menu.Item(i)->Enabled() && menu.Item(i)->Visible() && !menu.Item(i)->isSeparator()) ++downs;
    return downs;
}

// Alt+F, arrows to File > DataBase > Open..., Return: the file dialog, closed by Escape with a letter
// typed at once; then the letter that is the File menu's mnemonic. Both reach where the keys went
// before the menus (the field, or the window itself where no control had them), and no menu opens.
void checkKeysGoBackWhereTheyWereAfterAMenuWalk(FieldWindow& window) {
    const QtDialogsAsk realDialogs;
    pointAtNoWindow();
    runEnablingPass(&window);
    const MenuItem* file = Application::instance()->menuBar()->Lookup("FileMenu");
    const MenuItem* database = Application::instance()->menuBar()->Lookup("FileDatabase");
    ASSERT_TRUE(file && database);
    const int toDatabase = downsTo(*file, "FileDatabase"), toOpen = downsTo(*database, "DataBaseOpen");
    for (int cycle = 0; cycle < 6; ++cycle) {
        const bool inField = cycle % 2 == 0;
        SCOPED_TRACE(std::string(inField ? "the field had the keys" : "the window had the keys") + ", cycle " +
                     std::to_string(cycle));
        ASSERT_TRUE(window.ready(inField));
        const int opened = window.opened;
        TypesWhenADialogShows typer([] {
            typeKey(Escape);
            typeKey(KeyX);
        });
        typeKeyWith(KeyF, {AltKey});
        for (int down = 0; down < toDatabase; ++down) typeKey(Down);
        typeKey(Right);
        for (int down = 0; down < toOpen; ++down) typeKey(Down);
        typeKey(Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return typer.typed && window.opened == opened + 1; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.received() == "x"; }, 10000))
            << "received \"" << window.received().toStdString() << "\"";
        syncWithTheProgram();
        typeKey(KeyF);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.received() == "xf"; }, 10000))
            << "received \"" << window.received().toStdString() << "\", the popup " << QApplication::activePopupWidget();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(window.field->Text(), inField ? "xf" : "");
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        StartedProgram::settle();
    }
}

}  // namespace

TEST_F(WindowSystemFixture, ALetterTypedAtOnceAfterADialogClosesReachesTheWindowInFront) {
    checkALetterTypedAtOnceAfterEachDialogReachesTheWindowInFront(*windowInstance<FieldWindow>());
}

TEST_F(WindowSystemFixture, KeysGoBackWhereTheyWereAfterAMenuWalk) {
    checkKeysGoBackWhereTheyWereAfterAMenuWalk(*windowInstance<FieldWindow>());
}

// A message shown from a sheet (a save the file's lock refused), answered by Return with a letter
// typed at once, in one burst: the letter reaches the sheet's field, and the sheet has the keyboard
// again, as often as a fault that comes once in six shows.
TEST_F(WindowSystemFixture, ALetterTypedAtOnceAfterAMessageFromASheetReachesTheSheet) {
    class FieldSheet : public FieldWindow {};
    const QtDialogsAsk realDialogs;
    FieldWindow* window = windowInstance<FieldWindow>();
    ASSERT_TRUE(window->ready());
    actAsTheUser();
    pointAtNoWindow();
    FieldSheet* sheet = showWindow<FieldSheet>([&](FieldSheet& s) { s.setSheetParent(window); });
    for (int cycle = 0; cycle < 6; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(sheet->ready());
        bool typed = false;
        const TypesWhenADialogShows typer([&] {
            typeKey(Return);
            typeKey(KeyX);
            typed = true;
        });
        MsgBox("The chain was not saved: the file is locked by another program.");
        EXPECT_TRUE(typed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->received() == "x"; }, 10000))
            << "the sheet's field holds \"" << sheet->received().toStdString() << "\"";
        EXPECT_TRUE(keyboardSettlesOn(*sheet));
        EXPECT_EQ(window->received(), QString());
        StartedProgram::settle();
    }
}

namespace {

// A window whose opening takes a while, in which the user types on (`whileOpening`).
class SlowOpeningWindow : public FieldWindow {
public:
    static inline std::function<void()> whileOpening;
    void Event_Open() override {
        if (whileOpening) whileOpening();
    }
};

}  // namespace

// A command opens a window that takes a while to open, and the user types on meanwhile, before the
// window shows: a letter, or the new window's Window Help by its shortcut. The keys reach the new
// window, none the window the command came from, and the new window ends with the keyboard.
TEST_F(WindowSystemFixture, KeysTypedWhileAWindowIsOnItsWayGoToThatWindow) {
    FieldWindow* window = windowInstance<FieldWindow>();
    struct Case {
        const char* what;
        std::function<void()> type;
        std::function<bool(const SlowOpeningWindow&)> reached;
    } cases[] = {
        {"a letter", [] { typeKey(KeyX); }, [](const SlowOpeningWindow& w) { return w.received() == "x"; }},
        {"a shortcut", [] { typeKeyWith(Slash, {ControlKey, ShiftKey}); },
         [](const SlowOpeningWindow& w) { return w.helped == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(window->ready());
        window->helped = 0;
        actAsTheUser();
        pointAtNoWindow();
        SlowOpeningWindow::whileOpening = c.type;
        QPointer<SlowOpeningWindow> opened = showWindow<SlowOpeningWindow>();
        SlowOpeningWindow::whileOpening = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened && c.reached(*opened); }, 10000))
            << "the window the command came from received \"" << window->received().toStdString() << "\" and "
            << window->helped << " Window Help";
        ASSERT_TRUE(opened);
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*opened));
        EXPECT_EQ(window->received(), QString());
        EXPECT_EQ(window->helped, 0);
        opened->Close();
        settle();
    }
}

// Ctrl+Shift+/ (Ctrl+? on a US keyboard) typed on a sheet, read once Escape typed before it has closed
// the sheet, is the window in front's Window Help (Ctrl+?), as Qt matches a typed shortcut.
TEST_F(WindowSystemFixture, ShortcutsOfAKeyPassedOnMatchAsQtMatchesThem) {
    FieldWindow* window = windowInstance<FieldWindow>();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(window->ready());
        actAsTheUser();
        window->helped = 0;
        QPointer<CancellableSheet> sheet =
            showWindow<CancellableSheet>([&](CancellableSheet& s) { s.setSheetParent(window); });
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*sheet));
        typeKey(Escape);
        typeKeyWith(Slash, {ControlKey, ShiftKey});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet && window->helped > 0; }, 10000));
        EXPECT_EQ(window->helped, 1);
        EXPECT_EQ(window->field->Text(), QString());
        settle();
    }
}

// The window manager does not answer (it is busy elsewhere, hung or slow): a sheet closed before the
// manager took it on waits for it, and the program goes on meanwhile: the window under the sheet
// draws and takes the user's keys.
TEST_F(WindowSystemFixture, TheProgramGoesOnWhileTheWindowManagerDoesNotAnswer) {
    REQUIRE_OWN_WINDOW_MANAGER();
    FieldWindow* window = windowInstance<FieldWindow>();
    class Paints : public QObject {
    public:
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    window->content()->installEventFilter(&paints);
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "a sheet hidden" : "a sheet closed");
        ASSERT_TRUE(window->ready());
        actAsTheUser();
        QPointer<SheetWindow> sheet;
        {
            const TestWindowManager::Late late(*ownManager);
            sheet = showSheetOf(window);
            if (hidden) sheet->Hide();
            else sheet->Close();
            // The sheet is still where the program left it for the manager: the program waits, and
            // goes on.
            ASSERT_TRUE(sheet && sheet->isVisible()) << "the program let the sheet go without the manager";
            const int painted = paints.count;
            window->Refresh();
            typeKey(KeyX);
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->field->Text() == "x" && paints.count > painted; }, 10000));
            EXPECT_TRUE(sheet && sheet->isVisible()) << "the program stopped until the wait's limit";
        }
        EXPECT_TRUE(keyboardSettlesOn(*window));
        if (sheet) sheet->Close();
        settle();
    }
    window->content()->removeEventFilter(&paints);
}

// The window manager gives a window it maps the keyboard, dated by its clock, which may come as the
// program closes the window: the keyboard goes to the window the sheet blocked, never to no window,
// and a key typed as the sheet goes reaches that window. Sheets are closed at once, once managed, and
// once they have the keyboard; under the test's own manager, which then answers late and goes on at
// moments that vary against the closing.
TEST_F(WindowSystemFixture, TheKeyboardGivenToASheetAsItClosesGoesToTheWindowItBlocked) {
    TestWindowManager* const ownManager = TestWindowManager::running();
    ParentWindow* parent = windowInstance<ParentWindow>();
    enum class Closed { AtOnce, OnceManaged, WithTheKeyboard };
    for (int cycle = 0; cycle < 30; ++cycle) {
        const auto when = static_cast<Closed>(cycle % 3);
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        // Keys typed while the keyboard is on no window would reach none.
        pointAtNoWindow();
        const KeyboardWatch keyboard;
        QPointer<SheetWindow> sheet;
        {
            std::optional<TestWindowManager::Late> late;
            if (ownManager) late.emplace(*ownManager);
            sheet = showSheetOf(parent);
            if (when == Closed::AtOnce) {
                // The manager goes on while the program waits for it to take the sheet on.
                std::thread goOn([&late, cycle] {
                    std::this_thread::sleep_for(std::chrono::microseconds(200 * (cycle % 7)));
                    if (late) late->goOn();
                });
                sheet->Close();
                goOn.join();
            }
        }
        if (when == Closed::OnceManaged) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return isManagedNormally(*sheet); }, 10000));
            sheet->Close();
        } else if (when == Closed::WithTheKeyboard) {
            ASSERT_TRUE(waitUntilShownWithTheKeyboard(*sheet));
            std::optional<TestWindowManager::Late> late;
            if (ownManager) late.emplace(*ownManager);
            sheet->Close();
        }
        const KeyReceivers keys;
        typeKey(KeyF5);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !keys.windows.empty(); }, 10000)) << "the key reached no window";
        if (!keys.windows.empty()) {
            EXPECT_EQ(keys.windows.front(), parent);
        }
        // fluxbox gives a sheet it maps the keyboard as the change reaches the server, and openbox,
        // slow, may give it the keyboard again, dated then: where that comes between the program's
        // look and its unmap, the keyboard falls for the moment the program takes to look again (see
        // TheKeyboardAManagerGivesAClosingSheetLateGoesToTheWindowItBlocked; under openbox on two
        // loaded cores about once in 1,200 closings). The tests' own manager, held while the sheet
        // closes, does not.
        if (ownManager) {
            EXPECT_FALSE(keyboard.fellToNoWindow()) << "the root window heard: " << keyboard.heard();
        }
        ASSERT_TRUE(syncWithTheWindowManager());
        EXPECT_TRUE(keyboardSettlesOn(*parent));
        settle();
    }
}

// A key typed now reaches `window`, and the keyboard stays there once the window manager has acted.
void expectTheNextKeyAndTheKeyboardToGoTo(QWidget* window) {
    const KeyReceivers keys;
    typeKey(KeyF5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keys.windows.empty(); }, 10000)) << "the key reached no window";
    EXPECT_EQ(keys.windows.front(), window);
    ASSERT_TRUE(syncWithTheWindowManager());
    EXPECT_TRUE(keyboardSettlesOn(*window));
    settle();
}

// As fluxbox does, the window manager gives a sheet it maps the keyboard once it hears the sheet is
// mapped, dated as the change reaches the server, which may come between the program's look at the
// keyboard and its unmap as the sheet closes at once: that change outranks the program's, the unmap
// drops the keyboard to no window, and the manager leaves it there. A key typed once the sheet has
// gone reaches the window it blocked. The manager goes on at moments that vary against the closing.
TEST_F(WindowSystemFixture, TheKeyboardAManagerGivesAClosingSheetLateGoesToTheWindowItBlocked) {
    REQUIRE_OWN_WINDOW_MANAGER();
    const TestWindowManager::AsFluxbox asFluxbox(*ownManager);
    ParentWindow* parent = windowInstance<ParentWindow>();
    for (int cycle = 0; cycle < 150; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        pointAtNoWindow();
        {
            TestWindowManager::Late late(*ownManager);
            SheetWindow* sheet = showSheetOf(parent);
            std::thread goOn([&late, cycle] {
                std::this_thread::sleep_for(std::chrono::microseconds(100 * (cycle % 20)));
                late.goOn();
            });
            sheet->Close();
            goOn.join();
        }
        expectTheNextKeyAndTheKeyboardToGoTo(parent);
    }
}

// The same, made to happen every time: the manager gives the sheet the keyboard just after the
// program's look, dated later than the look.
TEST_F(WindowSystemFixture, TheKeyboardAManagerGivesAClosingSheetAfterTheProgramsLookGoesToTheWindowItBlocked) {
    REQUIRE_OWN_WINDOW_MANAGER();
    const TestWindowManager::AsFluxbox asFluxbox(*ownManager);
    ParentWindow* parent = windowInstance<ParentWindow>();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        pointAtNoWindow();
        SheetWindow* sheet = showSheetOf(parent);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*sheet));
        int looks = 0;
        {
            const AtTheKeyboardLook moved([&](quint32 lookTime) {
                ++looks;
                focusAsFluxboxDoesAfter(*sheet, lookTime);
            });
            sheet->Close();
        }
        EXPECT_EQ(looks, 1);
        expectTheNextKeyAndTheKeyboardToGoTo(parent);
    }
}

// A sheet closed before the window manager took it on goes once the manager has mapped it and given
// it the keyboard, while the next sheet over the same window is still on its way (metacity marks a
// window managed a while before it maps it): the keyboard goes to the window the sheets block, never
// to no window, and the next sheet takes it once the manager maps it.
TEST_F(WindowSystemFixture, TheKeyboardOfASheetGoingWhileTheNextIsOnItsWayGoesToTheWindowItBlocked) {
    REQUIRE_OWN_WINDOW_MANAGER();
    ParentWindow* parent = windowInstance<ParentWindow>();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        pointAtNoWindow();
        QPointer<SheetWindow> first, next;
        {
            const TestWindowManager::Late late(*ownManager);
            first = showSheetOf(parent);
            first->Close();
        }
        // The manager maps the first sheet, which then gets the keyboard (from the manager, whose
        // change may come too late, or as fluxbox gives it); the program reads none of it until the
        // next sheet is on its way.
        for (int look = 0; look < 10000 && !isViewable(*first); ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(isViewable(*first));
        focusAsFluxboxDoesAfter(*first, 0);
        ASSERT_EQ(inputFocus(), static_cast<unsigned>(first->winId()));
        const KeyboardWatch keyboard;
        {
            const TestWindowManager::Late late(*ownManager);
            next = showSheetOf(parent);
            ASSERT_NE(next, first);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !first || !isViewable(*first); }, 10000));
            EXPECT_EQ(inputFocus(), static_cast<unsigned>(parent->winId()));
            EXPECT_FALSE(keyboard.fellToNoWindow()) << "the root window heard: " << keyboard.heard();
        }
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*next));
        next->Close();
        settle();
    }
}

// A window the program brings in front is still on its way when a sheet closes, so the keyboard goes
// to the window the sheet blocked; just after the program's look at the keyboard the window manager
// maps the new window and activates it, dated by the last time it heard of, which the program's
// hand-over, dated by its look, outranks; then the manager is busy elsewhere (Qt's own request to
// activate the new window waits). The newer activation holds: the new window has the keyboard once
// the program has read of it, as the manager counts it active.
TEST_F(WindowSystemFixture, TheKeyboardHandedOverAsTheManagerActivatesANewerWindowGoesToTheNewerWindow) {
    REQUIRE_OWN_WINDOW_MANAGER();
    ParentWindow* parent = windowInstance<ParentWindow>();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        pointAtNoWindow();
        QPointer<SheetWindow> sheet = showSheetOf(parent);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*sheet));
        std::optional<TestWindowManager::Late> mapsLate(std::in_place, *ownManager, TestWindowManager::Holding::Maps);
        NewerWindow* newer = showWindow<NewerWindow>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return isManagedNormally(*newer); }, 10000));
        const auto newerId = static_cast<unsigned>(newer->winId());
        std::optional<TestWindowManager::Late> busy;
        int looks = 0;
        {
            const AtTheKeyboardLook activated([&](quint32) {
                ++looks;
                mapsLate->goOn();
                // The program reads nothing meanwhile: the manager's answer is asked of the server.
                for (int look = 0; look < 10000 && activeWindow() != newerId; ++look)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                busy.emplace(*ownManager);
            });
            sheet->Close();
        }
        EXPECT_EQ(looks, 1);
        EXPECT_EQ(activeWindow(), newerId);
        syncWithTheProgram();
        EXPECT_EQ(inputFocus(), newerId) << "the manager's active window is " << std::hex << activeWindow()
                                         << ", the newer window is " << newerId << ", the parent " << parent->winId();
        busy.reset();
        mapsLate.reset();
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*newer));
        newer->Close();
        settle();
    }
}

// A sheet closed while the window manager holds its map, as a busy manager does (it marks the sheet
// held at once and maps it late), and a newer window opened meanwhile: the manager maps the closed
// sheet, then the newer window, and gives each the keyboard as it maps it. From then on the newer
// window keeps the keyboard and stays in front: nothing of the program's asks to activate the closed
// sheet as it maps, or the manager would raise it over the newer window and give it the keyboard
// (and metacity, as the sheet is withdrawn, its parent); and the sheet, dated 0, asks a manager
// that heeds the date (metacity) not to give it the keyboard.
TEST_F(WindowSystemFixture, ASheetClosedWhileTheManagerHeldItsMapLeavesTheNewerWindowInFront) {
    REQUIRE_OWN_WINDOW_MANAGER();
    ParentWindow* parent = windowInstance<ParentWindow>();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        NewerWindow* newer = nullptr;
        std::optional<KeyboardWatch> newersKeyboard;
        {
            const TestWindowManager::Late mapsLate(*ownManager, TestWindowManager::Holding::Maps);
            SheetWindow* sheet = showSheetOf(parent);
            ASSERT_TRUE(QTest::qWaitFor([&] { return isManagedNormally(*sheet); }, 10000));
            sheet->Close();
            // The closed sheet asks the manager not to give it the keyboard should it still map it.
            EXPECT_EQ(userTimeOf(*sheet), "0");
            newer = showWindow<NewerWindow>();
            newersKeyboard.emplace(*newer);
        }
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*newer)) << "the input focus on " << std::hex << inputFocus();
        ASSERT_TRUE(syncWithTheWindowManager());
        syncWithTheProgram();
        ASSERT_TRUE(syncWithTheWindowManager());
        EXPECT_FALSE(newersKeyboard->lostAfterItHadIt()) << "the newer window heard: " << newersKeyboard->heard();
        EXPECT_TRUE(waitUntilInFront(*newer)) << "the manager's active window " << std::hex << activeWindow()
                                              << ", the newer window " << newer->winId() << ", the parent "
                                              << parent->winId();
        newer->Close();
        settle();
    }
}

// Qt's hiding of a window runs the program's handlers of focus and activation and every event filter
// of the application; meanwhile every other program on the desktop is served: the program holds no
// grab of the server, so that nothing it does then (a wait, a message, a debugger's stop) can
// freeze the desktop.
TEST_F(WindowSystemFixture, OtherProgramsAreServedWhileAWindowGoes) {
    ParentWindow* parent = windowInstance<ParentWindow>();
    class ServedWhileHidden : public QObject {
    public:
        QWidget* watched = nullptr;
        int hidden = 0, served = 0;
        bool eventFilter(QObject* receiver, QEvent* event) override {
            if (receiver == watched && event->type() == QEvent::Hide) {
                ++hidden;
                if (serverAnswersAnotherClient(5000)) ++served;
            }
            return false;
        }
    } filter;
    qApp->installEventFilter(&filter);
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "hidden");
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        QPointer<SheetWindow> sheet = showSheetOf(parent);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*sheet));
        // Connected before: a server held grabbed takes no new connection either.
        ASSERT_TRUE(serverAnswersAnotherClient(5000));
        filter.watched = sheet;
        filter.hidden = filter.served = 0;
        if (closed) sheet->Close();
        else sheet->Hide();
        EXPECT_EQ(filter.hidden, 1);
        EXPECT_EQ(filter.served, 1);
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        if (sheet) sheet->Close();
        settle();
    }
    qApp->removeEventFilter(&filter);
}

// The server's answer to the mark a closed window waits for never comes (here a filter of the test's
// own takes it from the program): the window is deleted all the same, and also when all windows
// close before the wait's limit.
TEST_F(WindowSystemFixture, AClosedWindowIsDeletedAlsoWhenTheServerNeverAnswersItsMark) {
    ParentWindow* parent = windowInstance<ParentWindow>();
    ASSERT_TRUE(waitUntilOnScreen(*parent));
    const MarksNeverAnswered neverAnswered;
    for (const bool closingAll : {false, true}) {
        SCOPED_TRACE(closingAll ? "all windows closed" : "left to itself");
        QPointer<SheetWindow> sheet = showSheetOf(parent);
        ASSERT_TRUE(waitUntilOnScreen(*sheet));
        sheet->Close();
        if (closingAll) {
            closeAllWindows();
            settle();
            EXPECT_TRUE(sheet.isNull());
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] {
                settle();
                return sheet.isNull();
            }, 10000));
        }
    }
}

// The user types the command that brings up a sheet and Escape at once; the program shows the sheet
// and reads the Escape only most of a second later, together with the command or after it. Typed
// before the sheet showed, the key is the sheet's all the same.
TEST_F(WindowSystemFixture, AKeyTypedBeforeItsSheetShowedIsTheSheetsAlsoWhenReadLate) {
    SheetOpener* parent = windowInstance<SheetOpener>();
    parent->slowness = 700;
    for (const bool readTogether : {true, false}) {
        SCOPED_TRACE(readTogether ? "read together" : "read after the command");
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        parent->opened = 0;
        const int beeps = beepCount();
        {
            const TypesOnWhenTheFirstKeyIsRead escape([&] {
                if (!readTogether) typeKey(Escape);
            });
            typeKey(KeyP, true);
            if (readTogether) {
                typeKey(Escape);
                QThread::msleep(100);  // busy meanwhile: the program reads both keys together
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return parent->opened == 1 && !parent->blockingSheet(); }, 10000));
        }
        EXPECT_EQ(beepCount(), beeps);
        if (Window* left = parent->blockingSheet()) left->Close();
        settle();
    }
}

// A sheet closed before the window manager took it on, as when the manager is busy: it answers late
// (and goes on while the sheet closes), or it marks the sheet as held at once and maps it late, as
// fluxbox does. The program lets the sheet go only once the manager holds it and has mapped it, and
// the sheet stays off the screen from then on. Otherwise the manager would map the closed sheet
// later and give it the keyboard, then take the keyboard away to no window as it withdraws the
// sheet.
TEST_F(WindowSystemFixture, ASheetClosedBeforeTheManagerTookItOnIsNotMappedOnceClosed) {
    REQUIRE_OWN_WINDOW_MANAGER();
    ParentWindow* parent = windowInstance<ParentWindow>();
    for (const bool markedFirst : {false, true}) {
        SCOPED_TRACE(markedFirst ? "held at once, mapped late" : "answering late");
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        actAsTheUser();
        const MapCounter counter;
        unsigned sheet = 0, closedAt = 0;
        {
            using Holding = TestWindowManager::Holding;
            TestWindowManager::Late late(*ownManager, markedFirst ? Holding::Maps : Holding::Everything);
            SheetWindow* shown = showSheetOf(parent);
            sheet = static_cast<unsigned>(shown->winId());
            if (markedFirst) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return isManagedNormally(*shown); }, 10000));
            }
            std::thread goOn([&late] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                late.goOn();
            });
            shown->Close();
            closedAt = requestMark();
            goOn.join();
        }
        ASSERT_TRUE(syncWithTheWindowManager());
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.offScreenSince(sheet, closedAt); }, 10000));
        ASSERT_TRUE(syncWithTheWindowManager());
        EXPECT_TRUE(counter.offScreenSince(sheet, closedAt)) << counter.mapsAfter(sheet, closedAt) << " maps";
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        settle();
    }
}

// The window system activates the window a sheet blocks while the sheet is on its way, before the
// window manager took it on (a manager catching up on older changes, busy; here it answers late):
// the sheet is asked for once. A second request would be taken after the first, and under fluxbox
// mapped the sheet again once the program had closed it, with the keyboard, which then fell to no
// window as the sheet went.
TEST_F(WindowSystemFixture, ASheetOnItsWayIsMappedOnceWhenItsParentIsActivated) {
    REQUIRE_OWN_WINDOW_MANAGER();
    ParentWindow* parent = windowInstance<ParentWindow>();
    PlacedWindow* other = windowInstance<PlacedWindow>();
    ASSERT_TRUE(waitUntilShownWithTheKeyboard(*other));
    clickAsTheUser(*parent);
    ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
    SheetWindow* sheet = nullptr;
    {
        TestWindowManager::Late late(*ownManager);
        sheet = showSheetOf(parent);
        for (QWidget* focused : {static_cast<QWidget*>(other), static_cast<QWidget*>(parent)}) {
            focusAsFluxboxDoesAfter(*focused, 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return focused->isActiveWindow(); }, 10000));
        }
    }
    ASSERT_TRUE(waitUntilShownWithTheKeyboard(*sheet));
    EXPECT_EQ(ownManager->mapRequests(static_cast<unsigned>(sheet->winId())), 1);
}

// The window manager lets go of a sheet behind the program's back (as when it loses one): a click
// on the window it blocks shows it again.
TEST_F(WindowSystemFixture, AClickOnABlockedWindowBringsItsSheetBackOnScreen) {
    ParentWindow* parent = windowInstance<ParentWindow>();
    auto* button = new PushButton(parent, "PushButton1", 10, 10, 80, 20, "press");
    int pressed = 0;
    QObject::connect(button, &PushButton::Action, [&] { ++pressed; });
    ASSERT_TRUE(waitUntilOnScreen(*parent));
    SheetWindow* sheet = windowInstance<SheetWindow>();
    sheet->setSheetParent(parent);
    ASSERT_TRUE(waitUntilOnScreen(*sheet));

    const MapCounter counter;
    withdrawBehindTheProgramsBack(*sheet);
    // The manager may give the keyboard back to the parent as it withdraws the sheet, and the program
    // then brings the sheet back at once: the withdrawal is watched as the program saw it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.unmaps(*sheet) > 0; }, 10000));
    ASSERT_TRUE(sheet->isVisible());  // the program still counts it as shown

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(waitUntilOnScreen(*sheet));
    EXPECT_EQ(parent->blockingSheet(), sheet);
}

// The same, when the user brings the blocked window to the front another way: from a taskbar or a
// pager, or by switching windows.
TEST_F(WindowSystemFixture, ALostSheetComesBackWhenItsParentIsActivated) {
    ParentWindow* parent = windowInstance<ParentWindow>();
    ASSERT_TRUE(waitUntilOnScreen(*parent));
    SheetWindow* sheet = showSheetOf(parent);
    ASSERT_TRUE(waitUntilOnScreen(*sheet));
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        actAsTheUser();
        sheet->Show();
        ASSERT_TRUE(waitUntilInFront(*sheet));
        // The manager may give the keyboard back to the parent as it withdraws the sheet, and the
        // program then brings the sheet back before the withdrawal could be watched: what counts is
        // that the sheet, unmapped, was mapped again and is on screen.
        const MapCounter counter;
        withdrawBehindTheProgramsBack(*sheet);
        activateAsATaskbarDoes(*parent);
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.maps(*sheet) > 0; }, 10000));
        EXPECT_TRUE(waitUntilOnScreen(*sheet));
        EXPECT_EQ(parent->blockingSheet(), sheet);
    }
}

// A window manager that crashed leaves its check window's name on the root window; the program
// then waits for no manager.
TEST_F(WindowSystemFixture, AWindowManagerIsTakenToRunOnlyWhileItsCheckWindowNamesItself) {
    const unsigned real = supportingWindowManagerCheck();
    ASSERT_NE(real, 0u);
    EXPECT_TRUE(windowManagerRuns());
    const unsigned gone = makeHiddenWindow(true);
    destroyWindow(gone);
    const unsigned silent = makeHiddenWindow(false);
    struct Case {
        const char* what;
        unsigned check;
        bool runs;
    } cases[] = {
        {"the check window is gone", gone, false},
        {"the check window does not name itself", silent, false},
        {"the manager's own check window", real, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSupportingWindowManagerCheck(c.check);
        EXPECT_EQ(windowManagerRuns(), c.runs);
    }
    setSupportingWindowManagerCheck(real);
    destroyWindow(silent);
}

// Keys go where the server sends them: to the window with the keyboard, also after the program
// asked the window manager to make another window active and before the manager acted.
TEST_F(WindowSystemFixture, KeysReachTheWindowWithTheKeyboardUntilTheManagerActivatesAnother) {
    REQUIRE_OWN_WINDOW_MANAGER();
    ParentWindow* first = windowInstance<ParentWindow>();
    SheetWindow* second = windowInstance<SheetWindow>();
    ASSERT_TRUE(waitUntilInFront(*second));
    ASSERT_TRUE(waitUntilShownWithTheKeyboard(*second));
    {
        const TestWindowManager::Late late(*ownManager);
        const KeyReceivers keys;
        first->Show();
        typeKey(KeyF5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !keys.windows.empty(); }, 10000));
        EXPECT_EQ(keys.windows.front(), second);
        EXPECT_TRUE(second->isActiveWindow());
    }
    EXPECT_TRUE(waitUntilInFront(*first));
}

namespace {

// Holds the program up when it reads its first key press, for `delay` milliseconds, as a loaded
// machine does: the key waits to be read while the program's clock runs on.
class SlowReader : public QObject {
public:
    explicit SlowReader(int delay) : delay(delay) {
        if (delay > 0) qApp->installEventFilter(this);
    }
    ~SlowReader() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && event->spontaneous() && !held) {
            held = true;
            QThread::msleep(delay);
        }
        return false;
    }

private:
    int delay;
    bool held = false;
};

}  // namespace

// A new sheet is on its way while the window manager has not given it the keyboard (here the manager
// answers late). A key typed at once on the window it blocks is the sheet's, as if typed on it, its
// shortcuts included, also when the program reads it late; typed past half a second, when the sheet
// may be where the user does not see it, the key only brings the sheet forward, with a beep, also
// when the program never reads the server's answer to the stamp it showed the sheet with.
TEST_F(WindowSystemFixture, KeysTypedOnABlockedWindowGoToItsNewSheetOnlyWhileTheSheetIsOnItsWay) {
    REQUIRE_OWN_WINDOW_MANAGER();
    ParentWindow* parent = windowInstance<ParentWindow>();
    struct Case {
        const char* what;
        unsigned keysym;
        bool control;
        int typedAfter, readAfter;  // milliseconds
        bool closes, prints, beeps;
        bool stampNeverAnswered = false;
    } cases[] = {
        {"Escape at once", Escape, false, 0, 0, true, false, false},
        {"Ctrl+P at once", KeyP, true, 0, 0, false, true, false},
        {"Escape at once, read late", Escape, false, 0, 700, true, false, false},
        {"Escape late", Escape, false, 700, 0, false, false, true},
        {"Ctrl+P late", KeyP, true, 700, 0, false, false, true},
        {"Escape at once, the stamp never answered", Escape, false, 0, 0, true, false, false, true},
        {"Escape late, the stamp never answered", Escape, false, 700, 0, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
        QPointer<CancellableSheet> sheet;
        const int beeps = beepCount();
        {
            const TestWindowManager::Late late(*ownManager);
            std::optional<MarksNeverAnswered> neverAnswered;
            if (c.stampNeverAnswered) neverAnswered.emplace();
            // The user's command that brings up the sheet, just before it.
            actAsTheUser();
            sheet = showWindow<CancellableSheet>([&](CancellableSheet& window) { window.setSheetParent(parent); });
            QTest::qWait(c.typedAfter);
            const SlowReader reader(c.readAfter);
            typeKey(c.keysym, c.control);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet || sheet->isClosed() || sheet->printed > 0 || beepCount() > beeps; },
                                        10000));
            settle();
            EXPECT_EQ(!sheet || sheet->isClosed(), c.closes);
            EXPECT_EQ(sheet && sheet->printed > 0, c.prints);
            EXPECT_EQ(beepCount() > beeps, c.beeps);
        }
        if (!sheet || sheet->isClosed()) continue;
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*sheet));
        EXPECT_EQ(parent->blockingSheet(), sheet);
        sheet->Close();
        settle();
    }
}

// Each window on screen before the next shows: the case is a window shown again. Two windows on
// their way at once, the older mapped last, are AWindowTheManagerMapsLateStaysBehindTheWindowBroughtInFrontAfterIt.
TEST_F(WindowSystemFixture, AWindowShownAgainComesToTheFrontWithTheKeyboard) {
    ParentWindow* first = windowInstance<ParentWindow>();
    ASSERT_TRUE(waitUntilInFront(*first));
    SheetWindow* second = windowInstance<SheetWindow>();
    ASSERT_TRUE(waitUntilInFront(*second));
    actAsTheUser();
    first->Show();
    EXPECT_TRUE(waitUntilInFront(*first));
    actAsTheUser();
    second->Show();
    EXPECT_TRUE(waitUntilInFront(*second));
}

// A window hidden and shown again while the window manager lags, then another window brought in
// front: the manager maps the first only once it has let go of it, after it has activated the
// second, and gives it the keyboard as it maps it. Qt, which kept the request to activate the first
// until its map, sends it then. The second, in front for the program, ends in front with the
// keyboard all the same.
TEST_F(WindowSystemFixture, AWindowTheManagerMapsLateStaysBehindTheWindowBroughtInFrontAfterIt) {
    REQUIRE_OWN_WINDOW_MANAGER();
    ParentWindow* first = windowInstance<ParentWindow>();
    ASSERT_TRUE(waitUntilInFront(*first));
    SheetWindow* second = windowInstance<SheetWindow>();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(waitUntilInFront(*second));
        actAsTheUser();
        {
            const TestWindowManager::Late late(*ownManager);
            first->Hide();
            // Qt counts the first window unmapped, and keeps the request to activate it.
            syncWithTheProgram();
            first->Show();
            second->Show();
        }
        ASSERT_TRUE(waitUntilOnScreen(*first));
        ASSERT_TRUE(syncWithTheWindowManager());
        syncWithTheProgram();
        ASSERT_TRUE(syncWithTheWindowManager());
        EXPECT_TRUE(waitUntilInFront(*second));
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*second));
        EXPECT_EQ(frontWindow(), second);
    }
}

// The program's own commands, with the window they show already open behind the display window.
TEST(WindowSystemProgram, AWindowACommandShowsComesToTheFrontAlsoWhenItIsOpenAlready) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    displayWindow* display = displayWithAChain();
    struct Case {
        const char* item;
        std::function<Window*()> window;
    } cases[] = {
        {"OptionsText", [] { return findWindow<Wtext>(); }},
        {"OptionsChainWindow", [] { return findWindow<ChainPage>(); }},
        {"DataBaseCurrentHexDataTable", [] { return findWindow<ListsWindow>(); }},
        {"FileHelp", [] { return frontWindow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        actAsTheUser();
        ASSERT_TRUE(ChooseMenuItem(display, c.item));
        Window* shown = c.window();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(waitUntilInFront(*shown));
        actAsTheUser();
        display->Show();
        ASSERT_TRUE(waitUntilInFront(*display));
        actAsTheUser();
        ASSERT_TRUE(ChooseMenuItem(display, c.item));
        EXPECT_EQ(c.window(), shown);
        EXPECT_TRUE(waitUntilInFront(*shown));
        EXPECT_EQ(frontWindow(), shown);
        actAsTheUser();
        display->Show();
        ASSERT_TRUE(waitUntilInFront(*display));
    }
}

// The input window opened and closed by its keys as fast as they come, then the display window's
// shortcuts: they work whenever the window is active and no sheet blocks it.
TEST(WindowSystemProgram, ShortcutsWorkAfterAFastBurstOfOpeningAndClosing) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    displayWindow* display = displayWithAChain();
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE(cycle);
        actAsTheUser();
        display->Show();
        ASSERT_TRUE(waitUntilInFront(*display));
        // Keys typed while the keyboard is on its way to the window go nowhere.
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*display));
        const int beeps = beepCount();
        for (int burst = 0; burst < 12; ++burst) {
            typeKey(KeyI, true);
            QCoreApplication::processEvents();
            typeKey(Escape);
            QCoreApplication::processEvents();
        }
        // A key that comes before its sheet has the keyboard goes to the sheet all the same: the
        // keys stay in step, and the last Escape closed the last input window. The program is judged
        // once it has read every key, not in a moment between two it reads late.
        syncWithTheProgram();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            StartedProgram::settle();
            return findWindow<InputWindow>() == nullptr && display->isActiveWindow();
        }, 10000)) << "input window " << findWindow<InputWindow>() << ", Qt's focus window "
                   << QGuiApplication::focusWindow() << ", the manager's active window " << std::hex << activeWindow()
                   << ", the display window's " << display->winId() << "; " << std::dec << beepCount() - beeps
                   << " keys beeped";
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*display));
        actAsTheUser();
        typeKey(KeyT, true);
        Wtext* text = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (text = findWindow<Wtext>()) != nullptr; }, 10000))
            << "the input focus is on " << std::hex << inputFocus() << ", the display window is " << display->winId();
        if (!text) return;
        ASSERT_TRUE(waitUntilOnScreen(*text));
        text->Close();
        StartedProgram::settle();
    }
}

// The same burst typed at once, Ctrl+T at its end: the program reads the keys together or as they
// come, and each opens or closes its window as typed; the text window comes up in front. Each key
// comes in a millisecond of its own, as from a keyboard: keys the server dates alike leave a manager
// no way to tell which window the user's last key opened.
void checkABurstTypedAtOnce(displayWindow* display) {
    for (int cycle = 0; cycle < 5; ++cycle) {
        SCOPED_TRACE(cycle);
        clickAsTheUser(*display);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*display));
        pointAtNoWindow();
        syncWithTheProgram();  // the click is read before the keys
        for (int burst = 0; burst < 12; ++burst) {
            typeKey(KeyI, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the program reads nothing meanwhile
            typeKey(Escape);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        typeKey(KeyT, true);
        Wtext* text = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (text = findWindow<Wtext>()) != nullptr; }, 10000))
            << "the input focus is on " << std::hex << inputFocus() << ", the display window is " << display->winId();
        syncWithTheProgram();
        StartedProgram::settle();
        EXPECT_EQ(findWindow<InputWindow>(), nullptr);
        if (!text) return;
        const auto stacking = [] {
            std::string windows;
            for (const unsigned window : stackingOrder()) windows += " " + std::to_string(window);
            return windows;
        };
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*text))
            << "viewable " << isViewable(*text) << ", Qt's active window " << QApplication::activeWindow()
            << ", the text window " << text << " (" << text->winId() << "), the display window " << display->winId()
            << ", the input focus on " << inputFocus() << ", the manager's active window " << activeWindow()
            << ", stacked from the bottom:" << stacking() << "; last input in the text window at "
            << userTimeOf(*text) << ", in the display window at " << userTimeOf(*display);
        text->Close();
        StartedProgram::settle();
    }
}

TEST(WindowSystemProgram, ABurstOfOpeningAndClosingTypedAtOnceEndsWithTheWindowItsLastKeyOpens) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql({0, 1, 21, 42, 62, 63}));
    ASSERT_TRUE(program.started);
    checkABurstTypedAtOnce(displayWithAChain());
}

// Command-C typed on the chain page, whose text area holds the keyboard with nothing selected,
// copies the page, as its Edit menu shows.
TEST(WindowSystemProgram, CommandCOnTheChainPageCopiesThePageWhileItsTextAreaHasTheKeyboard) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    displayWindow* display = displayWithAChain();
    actAsTheUser();
    ASSERT_TRUE(ChooseMenuItem(display, "OptionsChainWindow"));
    ChainPage* page = findWindow<ChainPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntilShownWithTheKeyboard(*page));
    page->EditField1->textEdit()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), page->EditField1->textEdit());
    Clipboard().setText("before");
    typeKey(KeyC, true);
    EXPECT_TRUE(QTest::qWaitFor([] { return Clipboard().PictureAvailable(); }, 10000))
        << "the clipboard holds \"" << Clipboard().Text().toStdString() << "\"";
}

// The program's own sheets, each opened by its command: one map each.
TEST(WindowSystemProgram, TheProgramsSheetsAreMappedOnceEachTimeTheyOpen) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    displayWindow* display = displayWithAChain();
    ASSERT_TRUE(waitUntilOnScreen(*display));
    struct Case {
        const char* item;
        std::function<Window*()> sheet;
    } cases[] = {
        {"Optionsinput", [] { return findWindow<InputWindow>(); }},
        {"HexChainsLoad", [] { return findWindow<Whexchains>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (int cycle = 0; cycle < 3; ++cycle) {
            const MapCounter counter;
            ASSERT_TRUE(ChooseMenuItem(display, c.item));
            Window* sheet = c.sheet();
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(waitUntilOnScreen(*sheet));
            StartedProgram::settle();
            EXPECT_EQ(counter.maps(*sheet), 1);
            EXPECT_EQ(counter.unmaps(*sheet), 0);
            EXPECT_EQ(display->blockingSheet(), sheet);
            sheet->Close();
            StartedProgram::settle();
        }
    }
}

// The hand steps that once left the display window blocked by an input window nobody could see:
// the input window asked for, "set", and asked for again at once. The chain is there first: the
// start-up window proposes a hexagram by chance, which this database may not hold, and without a
// chain the input window has no "cancel".
TEST(WindowSystemProgram, TheInputWindowAskedForAgainAtOnceIsOnScreenEveryTime) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    displayWindow* display = displayWithAChain();
    ASSERT_TRUE(ChooseMenuItem(display, "Optionsinput"));
    for (int cycle = 0; cycle < 60; ++cycle) {
        SCOPED_TRACE(cycle);
        InputWindow* input = findWindow<InputWindow>();
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(waitUntilOnScreen(*input));
        QTest::mouseClick(input->PushButton1, Qt::LeftButton);  // "set"
        ASSERT_TRUE(ChooseMenuItem(display, "Optionsinput"));
    }
    InputWindow* input = findWindow<InputWindow>();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(waitUntilOnScreen(*input));
    EXPECT_EQ(display->blockingSheet(), input);
    ASSERT_TRUE(input->PushButton2->isVisible());
    QTest::mouseClick(input->PushButton2, Qt::LeftButton);  // "cancel"
    StartedProgram::settle();
    EXPECT_EQ(display->blockingSheet(), nullptr);
    EXPECT_TRUE(menusEnabled(*display));
}

namespace {

// Chooses a menu item as the user does, with the mouse through the window's own menu bar: the
// menu, each submenu, then the item, each named by its model name.
void chooseWithTheMouse(Window& window, const QStringList& path) {
    QWidget* container = window.menuWidget();
    ASSERT_NE(container, nullptr);
    for (const QString& name : path) {
        SCOPED_TRACE(name.toStdString());
        QAction* action = nullptr;
        for (QAction* candidate : container->actions())
            if (candidate->objectName() == name) action = candidate;
        ASSERT_NE(action, nullptr);
        QRect place;
        if (auto* bar = qobject_cast<QMenuBar*>(container)) place = bar->actionGeometry(action);
        else place = qobject_cast<QMenu*>(container)->actionGeometry(action);
        QTest::mouseClick(container, Qt::LeftButton, {}, place.center());
        if (name == path.last()) return;
        QMenu* menu = action->menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 10000));
        container = menu;
    }
}

// Messages shown as Qt shows a modal one: in an event loop of its own, open while the window
// system tells the program what happened before (here, until the program has read every event the
// server sent it), and whatever the loop has waiting is run.
class MessagesInALoopOfTheirOwn : public ScriptedDialogs {
public:
    std::function<void()> whileShown;
    void msgBox(const QString& text) override {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            syncWithTheProgram();
            settle();
            if (whileShown) whileShown();
            loop.quit();
        });
        loop.exec();
        ScriptedDialogs::msgBox(text);
    }
};

}  // namespace

// File > DataBase > Open... of a file that can only be read, chosen with the mouse: the command
// closes every window, the display window whose menu ran it among them, then says that the file is
// read-only while the server tells that the windows went. The display window is deleted only once
// the command has returned to the menu that ran it (Qt's menu goes on writing into itself), and the
// program goes on working with the file.
TEST(WindowSystemProgram, AWindowClosedByACommandOfItsOwnMenuOutlivesTheMessageTheCommandShows) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    TestFolder other;
    const QString readOnly = other.path("read_only_DB");
    ASSERT_TRUE(createDatabase(readOnly, validDatabaseSql()));
    {  // only a later version of the engine may write to it: it is opened for reading
        QFile file(readOnly);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(18) && file.write(QByteArray(1, '\3')) == 1);
    }
    QPointer<displayWindow> display = displayWithAChain();
    ASSERT_TRUE(waitUntilShownWithTheKeyboard(*display));
    MessagesInALoopOfTheirOwn messages;
    messages.files = {readOnly};
    std::optional<bool> aliveInTheMessage;
    messages.whileShown = [&] { aliveInTheMessage = !display.isNull(); };

    chooseWithTheMouse(*display, {"FileMenu", "FileDatabase", "DataBaseOpen"});
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].contains("can be read but not written")) << messages.messages[0].toStdString();
    EXPECT_EQ(aliveInTheMessage, std::optional<bool>(true));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        settle();
        return display.isNull();
    }, 10000));

    displayWindow* now = findWindow<displayWindow>();
    ASSERT_NE(now, nullptr);
    StartedProgram::closeInputWindow();
    now->newhex(21, true);
    EXPECT_TRUE(M_globals::db->isReadOnly());
    EXPECT_EQ(M_globals::f_db, readOnly);
}

// Options > Hex Chains > Load with the mouse, a row clicked and Load pressed: the loader closes the
// saved-chains window and then says that the chain is damaged, under the button that ran it. The
// window lives until the button's handler has returned.
TEST(WindowSystemProgram, ASavedChainsWindowClosedByItsOwnButtonOutlivesTheLoadersMessage) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(M_globals::db->SQLExecute("INSERT INTO HexChains VALUES ('damaged', '', '700,500;')"));
    displayWindow* display = displayWithAChain();
    const QString shown = display->theHexChain;
    ASSERT_TRUE(waitUntilShownWithTheKeyboard(*display));
    MessagesInALoopOfTheirOwn messages;
    chooseWithTheMouse(*display, {"OptionsMenu", "OptionsHexChains", "HexChainsLoad"});
    QPointer<Whexchains> chains = findWindow<Whexchains>();
    ASSERT_FALSE(chains.isNull());
    ASSERT_TRUE(waitUntilOnScreen(*chains));
    std::optional<bool> aliveInTheMessage;
    messages.whileShown = [&] { aliveInTheMessage = !chains.isNull(); };

    Listbox* list = chains->ListBox1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_TRUE(chains->PBsave->isEnabled());
    QTest::mouseClick(chains->PBsave, Qt::LeftButton);
    EXPECT_EQ(messages.messages, QStringList({"The chain \"damaged\" cannot be loaded: its stored text is damaged."}));
    EXPECT_EQ(aliveInTheMessage, std::optional<bool>(true));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        settle();
        return chains.isNull();
    }, 10000));
    EXPECT_EQ(display->theHexChain, shown);  // the chain shown stays
}

TEST(WindowSystemProgram, AWithdrawnSheetComesBackWithTheKeyboard) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    displayWindow* display = displayWithAChain();
    ASSERT_TRUE(waitUntilShownWithTheKeyboard(*display));
    checkAWithdrawnSheetComesBackWithTheKeyboard(display);
}

TEST(WindowSystemProgram, TheKeyboardComesBackAfterAMessage) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    checkTheKeyboardComesBackAfterAMessage(displayWithAChain());
}

// The program with no window manager: the manager was killed while the program ran, as a crash
// ends it, leaving its properties on the root window (the first test kills it, the others find it
// gone), or none ever ran.
class WindowSystemWithoutManager : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onXServer()) {
            GTEST_SKIP() << "not on an X server (run under with-window-manager.sh)";
        }
        if (windowManagerProcessLives()) {
            ASSERT_TRUE(waitForWindowManager());
        }
        program = std::make_unique<StartedProgram>(validDatabaseSql());
        ASSERT_TRUE(program->started);
        display = displayWithAChain();
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*display));
        ASSERT_TRUE(killTheWindowManager());
    }
    std::unique_ptr<StartedProgram> program;
    displayWindow* display = nullptr;
};

// The user clicks the display window and opens a window by its shortcut or from a menu: each takes
// the keyboard, and when it closes the display window has it again.
TEST_F(WindowSystemWithoutManager, TheKeyboardGoesToAWindowClickedAndToEachWindowShown) {
    struct Case {
        const char* command;
        std::function<void()> open;
        std::function<Window*()> window;
    } cases[] = {
        {"Ctrl+T", [] { typeKey(KeyT, true); }, [] { return findWindow<Wtext>(); }},
        {"OptionsChainWindow", [&] { ChooseMenuItem(display, "OptionsChainWindow"); },
         [] { return findWindow<ChainPage>(); }},
        {"DataBaseCurrentHexDataTable", [&] { ChooseMenuItem(display, "DataBaseCurrentHexDataTable"); },
         [] { return findWindow<ListsWindow>(); }},
        {"Ctrl+I", [] { typeKey(KeyI, true); }, [] { return findWindow<InputWindow>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        clickAsTheUser(*display);
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*display));
        c.open();
        Window* shown = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = c.window()) != nullptr; }, 10000));
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*shown));
        shown->Close();
        EXPECT_EQ(inputFocus(), static_cast<unsigned>(display->winId()));
        StartedProgram::settle();
        EXPECT_TRUE(waitUntilShownWithTheKeyboard(*display));
    }
}

TEST_F(WindowSystemWithoutManager, AWithdrawnSheetComesBackWithTheKeyboard) {
    checkAWithdrawnSheetComesBackWithTheKeyboard(display);
}

TEST_F(WindowSystemWithoutManager, TheKeyboardComesBackAfterAMessage) { checkTheKeyboardComesBackAfterAMessage(display); }

TEST_F(WindowSystemWithoutManager, ABurstOfOpeningAndClosingTypedAtOnceEndsWithTheWindowItsLastKeyOpens) {
    checkABurstTypedAtOnce(display);
}

TEST_F(WindowSystemWithoutManager, ALetterTypedAtOnceAfterADialogClosesReachesTheWindowInFront) {
    checkALetterTypedAtOnceAfterEachDialogReachesTheWindowInFront(*windowInstance<FieldWindow>());
}

TEST_F(WindowSystemWithoutManager, KeysGoBackWhereTheyWereAfterAMenuWalk) {
    checkKeysGoBackWhereTheyWereAfterAMenuWalk(*windowInstance<FieldWindow>());
}

// A message at start-up, before any window has opened (the display window waits for the start
// to end, and a start that ends early never opens it), shows in the middle of the screen.
TEST(WindowSystemMessages, AMessageBeforeAnyWindowOpensIsCentredOnTheScreen) {
    REQUIRE_WINDOW_MANAGER();
    Application application;  // not started: a window made now waits for it
    windowInstance<PlacedWindow>();
    std::optional<QPoint> shownAt;  // the middle of the box as the X server placed it
    QString seen;  // what the box and the screen were as it was measured, for a failure's message
    QTimer::singleShot(0, [&] {
        QWidget* box = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            box = QApplication::activeModalWidget();
            return box != nullptr;
        }, 10000);
        if (!shown) return;
        // Where it stays once the window manager has placed it, asked of the server: Qt may not yet
        // know the frame the manager gave it (its frame geometry read 1x1 once).
        if (waitUntilOnScreen(*box) && syncWithTheWindowManager()) {
            syncWithTheProgram();
            shownAt = middleOnScreen(*box);
            QDebug(&seen) << "middle" << shownAt.value_or(QPoint()) << "frame" << box->frameGeometry() << "geometry"
                          << box->geometry() << "parent" << box->parentWidget() << "screen then"
                          << QGuiApplication::primaryScreen()->availableGeometry();
        }
        static_cast<QMessageBox*>(box)->done(0);
    });
    MsgBox("The file is damaged.");
    closeAllWindows();
    settle();
    ASSERT_TRUE(shownAt) << "the message never came on screen";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(shownAt->x() - screen.center().x()), 40) << qPrintable(seen);
    EXPECT_LE(std::abs(shownAt->y() - screen.center().y()), 40) << qPrintable(seen);
}
