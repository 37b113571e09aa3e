// The busy cursor as the X server shows it where the pointer is: over the program's window while a
// command the user gave runs long, through a nested event; gone while the command asks the user
// something, and gone when it ends.
#include "XServer.h"

#include "platform/Application.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/Window.h"
#include "support/StandIns.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The cursor the window shows when the program is idle: the one shown as its command starts.
CursorImage idleCursor;

bool busyCursorShown() { return cursorShown() != idleCursor; }

// Works until the busy cursor shows, for ten seconds at the most; whether it showed.
bool busyWhileWorking() {
    const QDeadlineTimer limit(10000);
    while (!busyCursorShown() && !limit.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return busyCursorShown();
}

// Notes whether the busy cursor showed while each question was asked.
class NotingDialogs : public ScriptedDialogs {
public:
    std::vector<bool> busyAtQuestion;
    void msgBox(const QString& text) override {
        busyAtQuestion.push_back(busyCursorShown());
        ScriptedDialogs::msgBox(text);
    }
};

class SheetWindow : public Window {};

// A window whose long command a button or the key "b" gives. It works until the busy cursor shows,
// takes a nested event, asks a question, opens a modal sheet, and works again.
class BusyWindow : public Window {
public:
    BusyWindow() {
        button = new PushButton(this, "PushButton1", 10, 10, 80, 20, "work");
        connect(button, &PushButton::Action, this, [this] { work(); });
    }
    bool Event_KeyDown(const QString& key) override {
        if (key != "b") return false;
        work();
        return true;
    }

    PushButton* button;
    std::vector<bool> busy;  // at each step of the command
    bool sheetOnScreen = false;

private:
    void work() {
        idleCursor = cursorShown();
        busy.push_back(busyWhileWorking());
        QTest::keyClick(this, Qt::Key_X);  // an event handled inside the command
        busy.push_back(busyCursorShown());
        MsgBox("a question");
        busy.push_back(busyWhileWorking());
        QPointer<SheetWindow> sheet = windowInstance<SheetWindow>();
        // The user closes the sheet once it is on screen: one closed before the manager took it on
        // stays on screen until the program reads the manager's answer, after the command.
        QTimer::singleShot(0, sheet, [this, sheet] {
            sheetOnScreen = waitUntilShownWithTheKeyboard(*sheet);
            busy.push_back(busyCursorShown());
            sheet->Close();
        });
        sheet->ShowModalWithin(this);
        busy.push_back(busyWhileWorking());
    }
};

}  // namespace

// The command is given by a click and by a key through the server, the pointer over the window's
// button. Run also with DISPLAY naming no server and -display naming the test's: the cursor shows
// on the display the program uses.
TEST(WindowSystemBusyCursor, ShowsOverTheWindowWhileALongCommandRunsButNotWhileItAsksTheUser) {
    if (!onXServer()) GTEST_SKIP() << "not on an X server (run under with-window-manager.sh)";
    ASSERT_TRUE(waitForWindowManager());
    Application application;
    application.Start();
    NotingDialogs dialogs;
    struct Case {
        const char* name;
        std::function<void(BusyWindow&)> give;
    };
    const Case cases[] = {
        {"a click on a button", [](BusyWindow& window) { clickAsTheUser(*window.button); }},
        {"a key", [](BusyWindow& window) {
             pointAt(*window.button);
             typeKey('b');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusyWindow* window = windowInstance<BusyWindow>();
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*window));
        window->busy.clear();
        dialogs.busyAtQuestion.clear();
        c.give(*window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->busy.size() == 5; }, 30000));
        // Busy once it ran half a second, still after the nested event; not at the question nor
        // over the sheet; busy again as the command works on after each; not once it ended.
        EXPECT_TRUE(window->sheetOnScreen);
        EXPECT_EQ(window->busy, (std::vector<bool>{true, true, true, false, true}));
        EXPECT_EQ(dialogs.busyAtQuestion, std::vector<bool>{false});
        EXPECT_FALSE(busyCursorShown());
    }
    closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
