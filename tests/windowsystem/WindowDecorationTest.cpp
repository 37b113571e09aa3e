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

#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

// The Motif hints' fields and bits (the ones window managers read: flags, functions, decorations).
constexpr uint32_t MwmHintsFunctions = 1, MwmFunctionAll = 1, MwmFunctionMinimize = 8, MwmFunctionMaximize = 16,
                   MwmFunctionClose = 32;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char* name) {
    xcb_connection_t* c = connection();
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property, as the server holds it now; empty when it has none.
std::vector<uint32_t> property(const QWidget& window, const char* name) {
    xcb_connection_t* c = connection();
    const auto cookie = xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), atom(name),
                                         XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The window manager's close box pressed on the window: the WM_DELETE_WINDOW message it sends.
void pressCloseBox(const QWidget& window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection(), 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection());
}

#define REQUIRE_WINDOW_MANAGER()                                                              \
    if (!onXServer()) GTEST_SKIP() << "not on an X server (run under with-window-manager.sh)"; \
    ASSERT_TRUE(waitForWindowManager()) << "no window manager took the screen"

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
        const std::vector<uint32_t> hints = property(*c.window, "_MOTIF_WM_HINTS");
        ASSERT_GE(hints.size(), 3u);
        EXPECT_TRUE(hints[0] & MwmHintsFunctions);
        EXPECT_FALSE(hints[1] & MwmFunctionAll);
        EXPECT_EQ(bool(hints[1] & MwmFunctionClose), c.close);
        EXPECT_TRUE(hints[1] & MwmFunctionMinimize);
    }
    EXPECT_TRUE(property(*display, "_MOTIF_WM_HINTS")[1] & MwmFunctionMaximize);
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
    const std::vector<uint32_t> allowed = property(*display, "_NET_WM_ALLOWED_ACTIONS");
    const bool boxShown = std::find(allowed.begin(), allowed.end(), atom("_NET_WM_ACTION_CLOSE")) != allowed.end();
    ::testing::Test::RecordProperty("closeBoxShownByTheManager", boxShown ? "yes" : "no");
    ASSERT_EQ(readValue(program.databasePath(), "SELECT DisplayW FROM ProgramPrefs"), "");

    pressCloseBox(*display);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.app().hasShutDown(); }, 10000));
    EXPECT_TRUE(program.dialogs.messages.isEmpty());
    // The display window closed as a quit closes it: its bounds went into the database.
    EXPECT_NE(readValue(program.databasePath(), "SELECT DisplayW FROM ProgramPrefs"), "");
}
