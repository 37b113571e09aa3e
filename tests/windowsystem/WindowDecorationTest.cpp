// What the program asks of the window manager for each window's frame, read from the X server,
// and what the close box does on a window that asked for none.
#include "XServer.h"

#include "ShellSupport.h"
#include "app/App.h"
#include "chains/ChainPage.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "input/InputWindow.h"
#include "platform/Menus.h"
#include "platform/SQLDatabase.h"
#include "support/StandIns.h"

#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The Motif hints' fields and bits (the ones window managers read: flags, functions, decorations).
constexpr uint32_t MwmHintsFunctions = 1, MwmFunctionAll = 1, MwmFunctionMinimize = 8, MwmFunctionMaximize = 16,
                   MwmFunctionClose = 32;

}  // namespace

// Each window asks for the close box its layout gives it in the Motif hints' functions, which the
// managers that honour them read (xfwm4, metacity); the display window asks for none.
TEST(WindowDecoration, EachWindowAsksForItsCloseBoxInTheMotifFunctions) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    displayWindow* display = displayWindow::instance();
    InputWindow* input = findWindow<InputWindow>();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(waitUntilOnScreen(*display));
    ASSERT_TRUE(waitUntilOnScreen(*input));
    struct Case {
        const char* what;
        const QWidget* window;
        bool close;
    };
    for (const Case& c : {Case{"display window", display, false}, Case{"input window", input, true}}) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> hints = propertyOf(*c.window, "_MOTIF_WM_HINTS");
        ASSERT_GE(hints.size(), 3u);
        EXPECT_TRUE(hints[0] & MwmHintsFunctions);
        EXPECT_FALSE(hints[1] & MwmFunctionAll);
        EXPECT_EQ(bool(hints[1] & MwmFunctionClose), c.close);
        EXPECT_TRUE(hints[1] & MwmFunctionMinimize);
    }
    EXPECT_TRUE(propertyOf(*display, "_MOTIF_WM_HINTS")[1] & MwmFunctionMaximize);
}

// A manager that draws a close box on the display window all the same (openbox: its allowed actions
// hold the close action) gets a box that works: it quits the program as File > Quit does, the
// window's bounds saved as it closes. Under every manager the message the box sends does so.
TEST(WindowDecoration, TheDisplayWindowsCloseBoxQuitsTheProgram) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    StartedProgram::closeInputWindow();
    displayWindow* display = displayWindow::instance();
    ASSERT_TRUE(waitUntilOnScreen(*display));
    // The input window goes as the manager lets it; until then its box points to the sheet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !display->blockingSheet(); }, 10000));
    const std::vector<uint32_t> allowed = propertyOf(*display, "_NET_WM_ALLOWED_ACTIONS");
    const bool boxShown = std::find(allowed.begin(), allowed.end(), atomNamed("_NET_WM_ACTION_CLOSE")) != allowed.end();
    ::testing::Test::RecordProperty("closeBoxShownByTheManager", boxShown ? "yes" : "no");
    ASSERT_EQ(readValue(program.databasePath(), "SELECT DisplayW FROM ProgramPrefs"), "");

    pressCloseBox(*display);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.app().hasShutDown(); }, 10000));
    EXPECT_TRUE(program.dialogs.messages.isEmpty());
    // The display window closed as a quit closes it: its bounds went into the database.
    EXPECT_NE(readValue(program.databasePath(), "SELECT DisplayW FROM ProgramPrefs"), "");
}
