#include "core/ReadOnlyDatabase.h"

#include "core/DatabaseCheck.h"
#include "core/M_globals.h"
#include "platform/SQLDatabase.h"

#include <QDir>
#include <QFileInfo>

QString shownDatabasePath() { return QDir::toNativeSeparators(QFileInfo(M_globals::f_db).absoluteFilePath()); }

Failure notDoneWithFile(const QString& notDone, const QString& why) {
    return {notDone, "the file " + shownDatabasePath() + " " + why + "."};
}

Failure noConnection() { return {{}, "No database connection!"}; }

namespace {
const QString movedWhileOpen = "was moved or deleted while the program had it open";
}  // namespace

Failure databaseFailed(const QString& notDone, const Failure& engine) {
    // The engine says "attempt to write a readonly database" of a file that is not read-only.
    if (engine.kind == Failure::Kind::FileMoved) return notDoneWithFile(notDone, movedWhileOpen);
    if (engine.kind != Failure::Kind::Busy) return {notDone, engine.why, engine.kind};
    Failure locked = notDoneWithFile(notDone, "is locked by another program");
    locked.why += CR + "Try again when that program has finished with it.";
    return locked;
}

Failure readFailed(const QString& notRead, const Failure& engine, const QString& done) {
    const QString both = done.isEmpty() ? notRead : done + ", but " + notRead.left(1).toLower() + notRead.mid(1);
    if (engine.kind == Failure::Kind::Busy) return databaseFailed(both, engine);
    // A read that fails for many rows says the engine's words once for them all.
    return {done.isEmpty() ? QString() : both, engine.why};
}

QString tableNotRead(const QString& table) { return "The table " + table + " could not be read"; }

bool databaseFileWritable(const QString& path) {
    return writable(path) && writable(QFileInfo(path).absolutePath());
}

void chooseConnectionMode(SQLDatabase& db, const QString& path) { db.setReadOnly(!databaseFileWritable(path)); }

Outcome<void> databaseSavesChanges() {
    if (!databaseIsReadOnly()) return {};
    // The engine itself only reads a file whose header asks for a later version of it to write.
    const QString why = databaseFileWritable(M_globals::f_db) ? headerReadOnlyReason(*M_globals::db) : QString();
    return Failure{
        "The file " + shownDatabasePath() + " can be read but not written",
        "nothing will be saved to it." + CR +
            (why.isEmpty() ? "To save your changes, make the file and its folder writable and open it again." : why)};
}

bool databaseIsReadOnly() { return M_globals::db && M_globals::db->isReadOnly(); }

Outcome<void> databaseWriteAllowed(const QString& notDone) {
    if (M_globals::db && M_globals::db->fileMoved()) return notDoneWithFile(notDone, movedWhileOpen);
    if (!databaseIsReadOnly()) return {};
    return notDoneWithFile(notDone, "can be read but not written");
}
