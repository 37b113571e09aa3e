/*
 * Sets up and tears down a running program for the shell tests. Each constructor first puts
 * something at databasePath(): a database built from SQL, raw bytes, or whatever a callback makes.
 * Then start() runs the application's Start and settles the event loop. The destructor quits if
 * needed, settles again, and resets the M_globals state so the next test begins clean. Free
 * helpers read one value from a database file, build variant SQL, remove the expected
 * hexagram-codes note from the scripted messages, and list how to open every window.
 */
#include "ShellSupport.h"

#include "core/M_globals.h"
#include "app/WHelp.h"
#include "app/aboutWindow.h"
#include "chains/ChainPage.h"
#include "chains/Whexchains.h"
#include "chains/Wtext.h"
#include "display/HexSettings.h"
#include "display/displayWindow.h"
#include "editors/GotoHexWindow.h"
#include "editors/TRIGRAMINPUT.h"
#include "editors/WdbEditText.h"
#include "input/InputWindow.h"
#include "input/W69changeInput.h"
#include "lists/ListsWindow.h"
#include "lists/TableInputWindow.h"
#include "platform/Menus.h"
#include "platform/SQLDatabase.h"
#include "platform/Types.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

StartedProgram::StartedProgram(const QString& sql, std::unique_ptr<App> app) {
    // An empty `sql` makes no file at all, so start-up meets a missing database.
    if (!sql.isEmpty()) {
        EXPECT_TRUE(createDatabase(databasePath(), sql));
    }
    start(std::move(app));
}

StartedProgram::StartedProgram(const RawFile& file) {
    QFile out(databasePath());
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.contents);
    out.close();
    start(nullptr);
}

StartedProgram::StartedProgram(const std::function<bool(const QString& path)>& make) {
    EXPECT_TRUE(make(databasePath()));
    // The listing is taken before start() runs, so a test can later check that the program left
    // the folder as `make` left it.
    madeListing = folderListing(folderPath());
    start(nullptr);
}

void StartedProgram::start(std::unique_ptr<App> app) {
    // A null app falls back to a plain App, which lets a test pass a subclass instead, such as one
    // that watches Event_Open.
    application = app ? std::move(app) : std::make_unique<App>();
    prepareApplication(*application);
    // `started` keeps Start's result; settle() then runs whatever start-up posted to the event
    // loop.
    started = application->Start();
    settle();
}

StartedProgram::~StartedProgram() {
    // A start-up that failed has already shut the application down, so quit() runs only when it
    // has not.
    if (!application->hasShutDown()) quit();
    // The application is destroyed before settling, so that the deferred deletes its destruction
    // posts are run here.
    application.reset();
    settle();
    // The shared state as a new process has it.
    M_globals::db.reset();
    M_globals::f_db.clear();
    M_globals::tridata.assign(1, nullptr);
    M_globals::font_text.clear();
    M_globals::isprintersetup = false;
    M_globals::printsettings.clear();
    M_globals::Printer_ps.reset();
}

void takeHexagramCodesNote(StartedProgram& program) {
    const QString note = "The table ENGLISH_DEFAULT does not hold exactly one row for each of the codes 0 to 63." + CR;
    QStringList& messages = program.dialogs.messages;
    // The match is by prefix because the note ends in CR and more text follows it; only the first
    // match is removed.
    const auto found = std::find_if(messages.begin(), messages.end(), [&](const QString& m) { return m.startsWith(note); });
    const qsizetype at = found == messages.end() ? -1 : found - messages.begin();
    // On failure the ASSERT returns from this function early, leaving the messages as they were.
    ASSERT_GE(at, 0) << "no note of the hexagram table's codes at start: " << messages.join(" / ").toStdString();
    messages.removeAt(at);
}

void StartedProgram::settle() {
    // Each pass runs what the previous pass posted, such as a deferred delete queued by a queued
    // call, so chains up to three deep finish.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void StartedProgram::quit() {
    application->Quit(0);
    settle();
}

void StartedProgram::closeInputWindow() {
    if (InputWindow* input = findWindow<InputWindow>()) input->Close();
    settle();
}

QString readValue(const QString& databaseFile, const QString& sql) {
    SQLDatabase db;
    db.setDatabaseFile(databaseFile);
    // Failures come back as marker strings, so tests compare text and the mismatch shows what went
    // wrong.
    if (!db.Connect()) return "<no connection>";
    auto rows = db.SQLSelect(sql);
    if (!rows || rows->isEOF()) return "<no row>";
    // Only the first row is read, even if the select returns more.
    return rows->IdxField(1).StringValue();
}

QString databaseSql(const QString& trigramPrefix, const QString& textFont, const QString& displayBounds) {
    QString sql = validDatabaseSql();
    // Every "'tri" is replaced, so with prefix "x" the quoted name 'tri3' becomes 'x3'.
    sql.replace("'tri", "'" + trigramPrefix);
    // This is appended last, so the UPDATE runs after all of the base SQL's statements.
    sql += QString("UPDATE ProgramPrefs SET font_text = '%1', DisplayW = '%2';\n").arg(textFont, displayBounds);
    return sql;
}

const std::vector<ProgramWindow>& everyProgramWindow() {
    // The list is built once, on the first call; each entry takes the display window, and the
    // menu-opened entries use it.
    static const std::vector<ProgramWindow> windows = {
        {"display", [](displayWindow* display) -> Window* { return display; }},
        {"input", [](displayWindow*) -> Window* { return InputWindow::instance(); }},
        {"saved chains, deleting", [](displayWindow*) -> Window* {
             // The wakeup argument picks the mode that the entry's name gives: 0 deleting, 1
             // saving, 2 loading.
             return showWindow<Whexchains>([](Whexchains& chains) { chains.wakeup(0); });
         }},
        {"saved chains, saving", [](displayWindow*) -> Window* {
             return showWindow<Whexchains>([](Whexchains& chains) { chains.wakeup(1); });
         }},
        {"saved chains, loading", [](displayWindow*) -> Window* {
             return showWindow<Whexchains>([](Whexchains& chains) { chains.wakeup(2); });
         }},
        {"changing-line editor", [](displayWindow*) -> Window* {
             return showWindow<W69changeInput>([](W69changeInput& editor) { editor.wakeup(63, 1); });
         }},
        {"hexagram list", [](displayWindow*) -> Window* {
             return showWindow<ListsWindow>([](ListsWindow& lists) { lists.WakeUp(0); });
         }},
        {"trigram list", [](displayWindow*) -> Window* {
             return showWindow<ListsWindow>([](ListsWindow& lists) { lists.WakeUp(1); });
         }},
        {"table catalogue", [](displayWindow*) -> Window* {
             return showWindow<ListsWindow>([](ListsWindow& lists) { lists.WakeUp(2); });
         }},
        {"new table", [](displayWindow*) -> Window* {
             return showWindow<TableInputWindow>([](TableInputWindow& dialog) { dialog.wakeup(0, "ENGLISH_DEFAULT"); });
         }},
        {"hexagram editor", [](displayWindow*) -> Window* {
             return showWindow<WdbEditText>([](WdbEditText& editor) { editor.wakeup("ENGLISH_DEFAULT", false); });
         }},
        {"go to", [](displayWindow*) -> Window* {
             return showWindow<GotoHexWindow>([](GotoHexWindow& dialog) { dialog.wakeup(true, 1); });
         }},
        {"trigram editor", [](displayWindow*) -> Window* {
             return showWindow<TRIGRAMINPUT>([](TRIGRAMINPUT& editor) { editor.wakeup("TRIGRAMS_DEFAULT", false); });
         }},
        {"text", [](displayWindow* display) -> Window* {
             // A window opened through a menu is then looked up by type; if the menu choice
             // failed, the lookup gives null and the EXPECT reports it.
             EXPECT_TRUE(ChooseMenuItem(display, "OptionsText"));
             return findWindow<Wtext>();
         }},
        {"chain page", [](displayWindow* display) -> Window* {
             display->Show();
             EXPECT_TRUE(ChooseMenuItem(display, "OptionsChainWindow"));
             return findWindow<ChainPage>();
         }},
        {"hexagram settings", [](displayWindow* display) -> Window* {
             return showWindow<HexSettings>([display](HexSettings& settings) { settings.setSheetParent(display); });
         }},
        {"help", [](displayWindow*) -> Window* { return showWindow<WHelp>(); }},
        {"about", [](displayWindow*) -> Window* { return showWindow<aboutWindow>(); }},
    };
    return windows;
}
