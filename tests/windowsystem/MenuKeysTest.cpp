// Keys typed through the X server on menus, drop-down lists and Qt's own dialogs: each key reaches
// the control or window the user looks at, and no key does the work of another. Nothing here times
// anything: each step waits for the event that tells, with generous limits.
#include "FieldWindow.h"
#include "XServer.h"

#include "ShellSupport.h"
#include "app/MenuBar1.h"
#include "app/WHelp.h"
#include "core/M_globals.h"
#include "display/HexSettings.h"
#include "display/displayWindow.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/DisclosureTriangle.h"
#include "platform/Rectangle.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Printing.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"
#include "support/StandIns.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned KeyE = 0x65, KeyF = 0x66, KeyX = 0x78, Down = 0xff54, Escape = 0xff1b, Return = 0xff0d,
                   AltKey = 0xffe9;

class MenuKeys : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WINDOW_MANAGER();
        application.setMenuBar(MenuBar1::instance());
        application.Start();
    }
    void TearDown() override {
        closeAllWindows();
        StartedProgram::settle();
    }
    Application application;
};

}  // namespace

// Alt+F, Down, Down, Escape leaves the menus: no menu title stays marked for the keys, which go back
// where they went before the menus (the field, or the window itself where no control had them). A
// second Escape and a letter, typed with the walk at once or once the menu has gone: the letter
// reaches there too, and opens no menu (e is the Edit menu's mnemonic).
TEST_F(MenuKeys, EscapeOutOfAMenuGivesTheKeysBack) {
    FieldWindow* window = windowInstance<FieldWindow>();
    auto* bar = qobject_cast<QMenuBar*>(window->menuWidget());
    ASSERT_NE(bar, nullptr);
    pointAtNoWindow();
    struct Case {
        bool inField, atOnce;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (int cycle = 0; cycle < 3; ++cycle)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.inField ? "the field had the keys" : "the window had the keys") +
                         (c.atOnce ? ", all at once" : ", the menu gone first") + ", cycle " + std::to_string(cycle));
            ASSERT_TRUE(window->ready(c.inField));
            typeKeyWith(KeyF, {AltKey});
            typeKey(Down);
            typeKey(Down);
            typeKey(Escape);
            if (!c.atOnce) {
                syncWithTheProgram();
                EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10000));
                EXPECT_EQ(bar->activeAction(), nullptr) << "the bar holds the keys, its title unmarked";
                EXPECT_FALSE(bar->hasFocus());
            }
            typeKey(Escape);
            typeKey(KeyE);
            syncWithTheProgram();
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->received() == "e"; }, 10000))
                << "received \"" << window->received().toStdString() << "\", the popup "
                << QApplication::activePopupWidget();
            EXPECT_EQ(window->field->Text(), QString(c.inField ? "e" : ""));
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(bar->activeAction(), nullptr);
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            StartedProgram::settle();
        }
}

// A drop-down list opened by its keys (Alt+Down), walked by Down and chosen by Return: the list takes the next
// row, and its window stays open with nothing set; the window's default button, which Return presses
// where no list is open, is left alone. In the help window and in the settings, whose default button
// would write the fonts.
TEST(MenuKeysProgram, ReturnInAnOpenListChoosesInTheListOnly) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    StartedProgram::closeInputWindow();
    displayWindow* display = displayWindow::instance();
    const QString fontStored = readValue(program.databasePath(), "SELECT FontJudgement FROM ProgramPrefs");
    struct Case {
        const char* window;
        std::function<PopupMenu*()> open;
    } cases[] = {
        {"help",
         [] {
             WHelp* help = showWindow<WHelp>();
             return help->PopupMenu1;
         }},
        {"settings",
         [display] {
             HexSettings* settings =
                 showWindow<HexSettings>([display](HexSettings& s) { s.setSheetParent(display); });
             if (!settings->DisclosureTriangle1->Value()) QTest::mouseClick(settings->DisclosureTriangle1, Qt::LeftButton);
             return settings->FontMenuHexText;
         }},
    };
    for (int cycle = 0; cycle < 2; ++cycle)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.window) + ", cycle " + std::to_string(cycle));
            PopupMenu* list = c.open();
            QPointer<Window> window = qobject_cast<Window*>(list->window());
            ASSERT_TRUE(window);
            ASSERT_TRUE(waitUntilShownWithTheKeyboard(*window));
            list->setListIndex(0);
            list->setFocus(Qt::TabFocusReason);
            typeKeyWith(Down, {AltKey});
            QWidget* popup = list->view()->window();
            ASSERT_TRUE(QTest::qWaitFor([popup] { return isViewable(*popup); }, 10000))
                << "the list did not open: the input focus on " << inputFocus() << ", the manager's active window "
                << activeWindow() << ", the list's window " << window->winId() << ", Qt's focus widget "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
            typeKey(Down);
            typeKey(Return);
            syncWithTheProgram();
            EXPECT_TRUE(QTest::qWaitFor([&] {
                StartedProgram::settle();
                return list->ListIndex() == 1 && !popup->isVisible();
            }, 10000)) << "the list is at row " << list->ListIndex();
            syncWithTheProgram();
            StartedProgram::settle();
            ASSERT_TRUE(window) << "the window closed";
            EXPECT_TRUE(window->isShown() && !window->isClosed()) << "Return closed the window";
            EXPECT_EQ(readValue(program.databasePath(), "SELECT FontJudgement FROM ProgramPrefs"), fontStored);
            window->Close();
            StartedProgram::settle();
        }
}

namespace {

// Once a dialog of Qt's comes on screen with the keyboard, runs `onIt` on it and then types `keys`
// through the X server in one burst, no event read in between.
class OnADialogOfQts : public QObject {
public:
    OnADialogOfQts(std::function<void(QDialog&)> onIt, std::vector<unsigned> keys)
        : onIt(std::move(onIt)), keys(std::move(keys)) {
        qApp->installEventFilter(this);
    }
    ~OnADialogOfQts() override { qApp->removeEventFilter(this); }
    bool typed = false;
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(receiver);
        if (event->type() != QEvent::Show || !dialog || !dialog->isWindow() || !onIt) return false;
        QTimer::singleShot(0, dialog, [this, shown = QPointer<QDialog>(dialog), onIt = std::exchange(onIt, nullptr)] {
            if (!shown || !waitUntilShownWithTheKeyboard(*shown)) return;
            onIt(*shown);
            for (const unsigned key : keys) typeKey(key);
            typed = true;
        });
        return false;
    }

private:
    std::function<void(QDialog&)> onIt;
    std::vector<unsigned> keys;
};

}  // namespace

// In the settings, a swatch clicked, a colour chosen in Qt's colour dialog, then Return on the dialog
// (its OK) and Return at once: the second Return reaches the settings, whose set button takes it; the
// colour is in force and the settings are gone.
TEST(MenuKeysProgram, ReturnTypedAtOnceAfterTheColourDialogsReturnSetsTheSettings) {
    REQUIRE_WINDOW_MANAGER();
    StartedProgram program(validDatabaseSql());
    ASSERT_TRUE(program.started);
    StartedProgram::closeInputWindow();
    displayWindow* display = displayWindow::instance();
    const QtDialogsAsk realDialogs;
    pointAtNoWindow();
    const QColor colours[] = {QColor(10, 200, 30), QColor(240, 20, 90), QColor(5, 5, 250), QColor(120, 60, 0)};
    for (const QColor& colour : colours) {
        SCOPED_TRACE(colour.name().toStdString());
        QPointer<HexSettings> settings =
            showWindow<HexSettings>([display](HexSettings& s) { s.setSheetParent(display); });
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*settings));
        OnADialogOfQts chooser(
            [&colour](QDialog& dialog) {
                if (auto* picker = qobject_cast<QColorDialog*>(&dialog)) picker->setCurrentColor(colour);
            },
            {Return, Return});
        QTest::mouseClick(settings->Rupper, Qt::LeftButton);
        EXPECT_TRUE(chooser.typed);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            StartedProgram::settle();
            return !settings || settings->isClosed();
        }, 10000)) << "the settings are still open";
        EXPECT_EQ(M_globals::Used_upperTricolor, colour);
        if (settings) settings->Close();
        StartedProgram::settle();
        ASSERT_TRUE(waitUntilShownWithTheKeyboard(*display));
    }
}

class SheetsParent : public Window {};

// Qt's page setup and print dialogs and a message shown from a sheet, each closed by its key with a letter typed at
// once: the letter reaches the sheet's field, after the dialog's answer.
TEST_F(MenuKeys, ALetterTypedAtOnceAfterADialogOfQtsShownFromASheetReachesTheSheet) {
    SheetsParent* parent = windowInstance<SheetsParent>();
    ASSERT_TRUE(waitUntilShownWithTheKeyboard(*parent));
    FieldWindow* sheet = showWindow<FieldWindow>([parent](FieldWindow& s) { s.setSheetParent(parent); });
    const QtDialogsAsk realDialogs;
    pointAtNoWindow();
    struct Case {
        const char* what;
        std::function<bool()> open;
        unsigned closingKey;
        bool answer;
    } cases[] = {
        {"page setup, Return", [] { PrinterSetup setup; return dialogs().pageSetup(setup); }, Return, true},
        {"page setup, Escape", [] { PrinterSetup setup; return dialogs().pageSetup(setup); }, Escape, false},
        {"print, Escape", [] { QPrinter printer; return dialogs().printerDialog(printer); }, Escape, false},
        {"message, Return", [] { MsgBox("A message."); return true; }, Return, true},
    };
    for (int cycle = 0; cycle < 2; ++cycle)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", cycle " + std::to_string(cycle));
            ASSERT_TRUE(sheet->ready(true));
            OnADialogOfQts typer([](QDialog&) {}, {c.closingKey, KeyX});
            EXPECT_EQ(c.open(), c.answer);
            EXPECT_TRUE(typer.typed);
            EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->field->Text() == "x"; }, 10000))
                << "the field holds \"" << sheet->received().toStdString() << "\"";
            StartedProgram::settle();
        }
}
