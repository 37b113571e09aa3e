/*
 * Sets up and runs the application object. prepareApplication must run before the event loop: it
 * loads the plug-ins, installs the shared menu bar, binds the menu handlers by item name and
 * creates the display window. Event_Open then records the system font, builds the trigram objects
 * and connects the start-up database, quitting at once if either database step fails; only after a
 * connection does it fill the font menu, load the trigram table and show the display window. The
 * menu actions open the lists, about, page-setup and help windows, and each one shown here answers
 * false.
 */
#include "app/App.h"

#include "app/AppResources.h"
#include "app/MenuBar1.h"
#include "app/aboutWindow.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "lists/ListsWindow.h"
#include "platform/Fonts.h"
#include "platform/PluginHost.h"
#include "platform/SQLDatabase.h"

#include <cstdio>

// The cast gives nullptr when the registered application is not an App, so callers must check the
// result.
App* App::instance() { return dynamic_cast<App*>(Application::instance()); }

App::~App() {
    // Windows are closed here only when shutdown has not already closed them.
    if (!hasShutDown()) closeAllWindows();
    // The menu bar is detached from the application before the shared bar is released.
    setMenuBar(nullptr);
    MenuBar1::release();
}

void prepareApplication(App& app) {
    // The plug-in library beside the program; without it the system font is Qt's, and the reason
    // it did not load goes to standard error.
    PluginHost& plugins = PluginHost::instance();
    // A failed load is only reported; start-up goes on without the plug-ins.
    if (const Outcome<void> loaded = plugins.loadPlugins(); !loaded)
        std::fprintf(stderr, "yarrowen: %s\n", qPrintable(loaded.failure().message()));
    app.setMenuBar(MenuBar1::instance());
    app.AddMenuHandlers();
    displayWindow::instance();
}

void App::AddMenuHandlers() {
    AddMenuHandler("OptionsClearWindow", [this] { return _OptionsClearWindow_Action(); });
    AddMenuHandler("Filegetdbscheme", [this] { return _Filegetdbscheme_Action(); });
    AddMenuHandler("DataBaseCurrentHexDataTable", [this] { return _DataBaseCurrentHexDataTable_Action(); });
    AddMenuHandler("DataBaseCurrentTrigramdataTable", [this] { return _DataBaseCurrentTrigramdataTable_Action(); });
    AddMenuHandler("FileAboutyarrowen", [this] { return _FileAboutyarrowen_Action(); });
    AddMenuHandler("FilePageSetup", [this] { return _FilePageSetup_Action(); });
    // Unlike the other handlers, the font handler receives the index of the chosen menu element.
    AddMenuHandler("M_FONTS", [this](int index) { return _M_FONTS_Action(index); });
    AddMenuHandler("DataBaseOpen", [this] { return _DataBaseOpen_Action(); });
    AddMenuHandler("DataBaseCopy", [this] { return _DataBaseCopy_Action(); });
    AddMenuHandler("HelpGeneralHelp", [this] { return _HelpGeneralHelp_Action(); });
}

void App::Event_Open() {
    M_globals::font_system = systemFontName();
    dbeditOptionsMenu()->setVisible(false);
    // The trigram objects are built before the database is connected, so they exist even when
    // start-up quits below.
    M_globals::makeTrigramObjects();
    // A missing database file, or one that fails its check, ends start-up here: nothing after
    // this reads or writes a database.
    if (!getStartdatabase() || !getdatabase()) {
        Quit(0);
        return;
    }
    M_globals::setStartValues();
    fillTextFontMenu();
    M_globals::loadtritable(M_globals::TableTri);
    showWindow<displayWindow>();
}

void App::Event_Close() {
    // The shared connection is null when no start-up database file was found, because getdatabase
    // never ran.
    if (M_globals::db) M_globals::db->Close();
}

void App::Event_EnableMenuItems() {
    OptionsClearWindow()->setEnabled(true);
    Filegetdbscheme()->setEnabled(true);
    DataBaseCurrentHexDataTable()->setEnabled(true);
    DataBaseCurrentTrigramdataTable()->setEnabled(true);
    EdittextFont()->setEnabled(true);
    FileAboutyarrowen()->setEnabled(true);
    FilePageSetup()->setEnabled(true);
    HelpGeneralHelp()->setEnabled(true);
}

bool App::_OptionsClearWindow_Action() {
    auto* front = dynamic_cast<displayWindow*>(frontWindow());
    // Nothing happens unless the front window is the display window holding at least two entries.
    // Clearing replaces that window with a fresh one.
    if (!front || front->virevcount < 2) return false;
    displayWindow::instance()->Close();
    showWindow<displayWindow>();
    return false;
}

namespace {

// The lists window is woken in one of three modes: 2 for the scheme, 0 for the hexagram-text table
// and 1 for the trigram table.
bool showLists(int mode) {
    showWindow<ListsWindow>([mode](ListsWindow& lists) { lists.WakeUp(mode); });
    return false;
}

}  // namespace

bool App::_Filegetdbscheme_Action() { return showLists(2); }
bool App::_DataBaseCurrentHexDataTable_Action() { return showLists(0); }
bool App::_DataBaseCurrentTrigramdataTable_Action() { return showLists(1); }

bool App::_FileAboutyarrowen_Action() {
    showWindow<aboutWindow>();
    return false;
}

bool App::_FilePageSetup_Action() {
    dopagesetup();
    return false;
}

bool App::_HelpGeneralHelp_Action() {
    showHelp("General Help", HelpGeneral());
    return false;
}
