// The start-up connection, and the validation of a database file; the checks themselves are in
// core/DatabaseCheck, this shows what they find.
#include "app/App.h"
#include "core/DatabaseCheck.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "core/TableCodes.h"
#include "core/TextTables.h"
#include "platform/Dialogs.h"
#include "platform/SQLDatabase.h"
#include "platform/ShowFailure.h"
#include "platform/Types.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool App::getStartdatabase() {
    const Application* application = Application::instance();
    const QString folder = application ? application->applicationFolder() : QCoreApplication::applicationDirPath();
    const QString path = QDir(folder).filePath(startDatabaseName);
    if (QFileInfo(path).isFile()) {
        M_globals::f_db = path;
        return true;
    }
    // Where something other than a file is, the user is told what and where.
    const QString found = noFileAt(path);
    MsgBox("No database found, gonna shut down" +
           (found.isEmpty() ? QString() : CR + QDir::toNativeSeparators(path) + CR + found));
    return false;
}

void tellWhenReadOnly() { doneOrShown(databaseSavesChanges()); }

// Rows the default tables hold beside one for each code are left out, and the codes they lack show no
// texts: the file is used all the same.
void tellTableCodes(SQLDatabase& db) {
    if (const QString note = TableCodes::defaultTablesNote(db); !note.isEmpty()) MsgBox(note);
}

bool App::getdatabase() {
    M_globals::db = std::make_shared<SQLDatabase>();
    if (M_globals::f_db.isEmpty()) {
        MsgBox("No file");
        return false;
    }
    // The start-up file is checked as a file chosen to switch to is; one that fails is left
    // unconnected, so nothing (not even the windows' bounds at quit) is written to it. A file that
    // can only be read is connected read-only.
    chooseConnectionMode(*M_globals::db, M_globals::f_db);
    if (const Outcome<void> opened = openDatabaseFile(*M_globals::db, M_globals::f_db); !opened) {
        M_globals::db->Close();
        MsgBox(databaseFaultMessage(shownDatabasePath(), opened.failure(), "yarrowen will now shut down."));
        return false;
    }
    M_globals::LoadPrefs();
    tellWhenReadOnly();
    tellTableCodes(*M_globals::db);
    return true;
}

bool App::checkDatabase(SQLDatabase& candidate) {
    // Named as chosen: the connection is made to the file a link leads to.
    const QString chosen = candidate.DatabaseFile();
    const Outcome<void> opened = openDatabaseFile(candidate, chosen);
    if (!opened) MsgBox(databaseFaultMessage(QFileInfo(chosen).fileName(), opened.failure(), switchRefused));
    return bool(opened);
}

bool App::checkDefaultTables(RecordSet& tables, const QString& name) { return bool(checkRequiredTable(tables, name)); }

bool App::checkFields(RecordSet& columns, int tableType) { return missingTextTableColumns(columns, tableType).isEmpty(); }
