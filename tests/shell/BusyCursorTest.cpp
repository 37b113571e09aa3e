// The busy cursor: shown while a command the user gave runs long, through a nested event, gone
// while the command asks the user something, and gone when it ends.
#include "platform/Application.h"
#include "platform/BusyCursor.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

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

private:
    void work() {
        busy.push_back(busyWhileWorking());
        QTest::keyClick(this, Qt::Key_X);  // an event handled inside the command
        busy.push_back(busyCursorShown());
        MsgBox("a question");
        busy.push_back(busyWhileWorking());
        QPointer<SheetWindow> sheet = windowInstance<SheetWindow>();
        QTimer::singleShot(0, sheet, [this, sheet] {
            busy.push_back(busyCursorShown());
            sheet->Close();
        });
        sheet->ShowModalWithin(this);
        busy.push_back(busyWhileWorking());
    }
};

class BusyCursor : public ::testing::Test {
protected:
    void SetUp() override { application.Start(); }
    void TearDown() override {
        closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Application application;
    NotingDialogs dialogs;
};

}  // namespace

TEST_F(BusyCursor, ShowsWhileALongCommandRunsButNotWhileItAsksTheUser) {
    struct Case {
        const char* name;
        std::function<void(BusyWindow&)> give;
    };
    const Case cases[] = {
        {"a click on a button", [](BusyWindow& window) { QTest::mouseClick(window.button, Qt::LeftButton); }},
        {"a key", [](BusyWindow& window) { QTest::keyClick(&window, Qt::Key_B); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusyWindow* window = windowInstance<BusyWindow>();
        window->busy.clear();
        dialogs.busyAtQuestion.clear();
        EXPECT_FALSE(busyCursorShown());
        c.give(*window);
        // Busy once it ran half a second, still after the nested event; not at the question nor
        // over the sheet; busy again as the command works on after each; not once it ended.
        EXPECT_EQ(window->busy, (std::vector<bool>{true, true, true, false, true}));
        EXPECT_EQ(dialogs.busyAtQuestion, std::vector<bool>{false});
        EXPECT_FALSE(busyCursorShown());
    }
}
