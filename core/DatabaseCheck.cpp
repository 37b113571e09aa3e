// The check of a database file as the program opens it: its entry, then the engine's own answer
// whether a journal must be applied, the private copy where a refusal must write nothing, and the
// checks of the content in one read transaction on the connection that is kept.
#include "core/DatabaseCheckStages.h"

#include "platform/SQLDatabase.h"

#include <QFileInfo>

namespace {

// How often a file that another program changes while it is checked is checked again.
constexpr int CheckAttempts = 3;

// The first read of a connection in its transaction: the engine takes its shared lock, and, where
// it may write, first applies a journal a crash left.
bool firstRead(SQLDatabase& db) { return db.SQLSelect("PRAGMA schema_version") != nullptr; }

// One check of the file at `path` on `db`, which is left open on it; after a check on a copy, the
// content is checked again on `db`, as the journal or WAL is applied to the file.
//
// What the engine's snapshot can not answer is asked by name: whether `db` and the probe, both
// opened by the name, hold the same file (the engine applies a journal only to the file `db`
// holds), whether a set checked on a copy changed meanwhile, and whether the name still leads to
// the file checked once the checks passed (the user chose the file by it).
Inspection inspect(const QString& path, SQLDatabase& db) {
    Inspection found;
    found.link = QFileInfo(path).isSymLink();
    found.file = engineFile(path);
    const QString& file = found.file;
    found.set << file;
    if ((found.fault = entryFault(file))) return found;
    removeLeftCopies(file);
    db.setDatabaseFile(file);
    SQLDatabase probe;  // reads only: the engine's answer whether a journal must be applied
    probe.setDatabaseFile(file);
    probe.setReadOnly(true);
    if (!db.Open() || !probe.Open()) {
        found.fault = fails(NotOpened, (db.Error() ? db : probe).ErrorMessage(), true);
        return found;
    }
    // A refusal moves nothing from a WAL into the file.
    db.setCheckpointOnClose(false);
    // Only a database file is read by the engine.
    Header header;
    if ((found.fault = readHeader(db, header))) return found;
    const QString wal = file + "-wal";
    found.walMode = header.walMode || QFileInfo::exists(wal);
    // Reading a file in WAL mode makes its -wal and -shm where they are missing, and a refusal
    // would leave them: such a set is checked on a copy first.
    bool onCopy = found.walMode && !(QFileInfo::exists(wal) && QFileInfo::exists(file + "-shm"));
    bool journalToApply = false;
    if (!onCopy && !(probe.BeginTransaction() && firstRead(probe))) {
        if (probe.ErrorIsBusy()) found.fault = inUse(probe.ErrorMessage());
        else if (!(journalToApply = onCopy = probe.ErrorIsJournalToApply()) &&
                 !(found.fault = found.walMode ? DatabaseFault() : cutShort(header.size, header.pages, header.pageSize)))
            // What the engine could not read, its header may tell: a file cut short.
            found.fault = fails(NotOpened, probe.ErrorMessage(), true);
        probe.Rollback();
        if (found.fault) return found;
    }
    if ((found.changed = db.fileMoved() || probe.fileMoved())) return found;
    if (journalToApply) found.set << file + "-journal";
    if (QFileInfo::exists(wal)) found.set << wal;
    for (const QString& member : found.set) found.identities << (member == file ? QByteArray() : companionStamp(member));
    if (onCopy) {
        // The shared lock keeps any other connection from applying the journal, or committing,
        // while the set is copied.
        if (!probe.lockShared()) {
            found.fault = probe.ErrorIsBusy() ? inUse(probe.ErrorMessage()) : fails(NotOpened, probe.ErrorMessage(), true);
            return found;
        }
        checkOnCopy(found, probe);
        probe.Close();  // the engine takes the file for itself to apply a journal
        if (found.fault || found.changed) return found;
        if (found.appliesJournal && (found.fault = unwritableFault(found))) return found;
    }
    // The probe's read lets no writer commit, nor a journal be applied, until `db` has begun its own.
    SQLTransaction read(db);
    const bool began = read.begun() && firstRead(db);
    probe.Close();
    if (!began) {
        found.fault = db.ErrorIsBusy() ? inUse(db.ErrorMessage()) : unwritableFault(found, db.ErrorMessage());
        if (!found.fault) found.fault = fails(NotOpened, db.ErrorMessage(), true);
        found.fault.applied = appliedJournal(found, db);
        return found;
    }
    if (!(found.fault = checkDatabaseContents(db))) found.changed = db.fileMoved();
    return found;
}

}  // namespace

// Checked again while the file changes.
DatabaseFault openDatabaseFile(SQLDatabase& db, const QString& path) {
    db.Close();
    for (int attempt = 0; attempt < CheckAttempts; ++attempt) {
        const Inspection found = inspect(path, db);
        if (!found.changed && !found.fault) {
            db.setCheckpointOnClose(true);
            return {};
        }
        db.Close();
        if (!found.changed) return described(found);
    }
    return changedEachTime(path);
}
