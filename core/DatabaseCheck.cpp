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
Outcome<void> firstRead(SQLDatabase& db) { return db.SQLSelect("PRAGMA schema_version"); }

// A transaction begun on `db` and its first read.
Outcome<void> beginReading(const Outcome<void>& begun, SQLDatabase& db) { return begun ? firstRead(db) : begun; }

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
    if (!(found.checked = checkEntry(file))) return found;
    removeLeftCopies(file);
    db.setDatabaseFile(file);
    SQLDatabase probe;  // reads only: the engine's answer whether a journal must be applied
    probe.setDatabaseFile(file);
    probe.setReadOnly(true);
    Outcome<void> opened = db.Open();
    if (opened) opened = probe.Open();
    if (!opened) {
        found.checked = fails(NotOpened, opened.failure().why, true);
        return found;
    }
    // A refusal moves nothing from a WAL into the file.
    db.setCheckpointOnClose(false);
    // Only a database file is read by the engine.
    Header header;
    if (!(found.checked = readHeader(db, header))) return found;
    const QString wal = file + "-wal";
    found.walMode = header.walMode || QFileInfo::exists(wal);
    // Reading a file in WAL mode makes its -wal and -shm where they are missing, and a refusal
    // would leave them: such a set is checked on a copy first.
    bool onCopy = found.walMode && !(QFileInfo::exists(wal) && QFileInfo::exists(file + "-shm"));
    bool journalToApply = false;
    if (const Outcome<void> read = onCopy ? Outcome<void>() : beginReading(probe.BeginTransaction(), probe); !read) {
        const Failure& refused = read.failure();
        if (refused.kind == Failure::Kind::Busy) {
            found.checked = inUse(refused.why);
        } else if (!(journalToApply = onCopy = refused.kind == Failure::Kind::JournalToApply)) {
            // What the engine could not read, its header may tell: a file cut short.
            if (!found.walMode) found.checked = checkNotCutShort(header.size, header.pages, header.pageSize);
            if (found.checked) found.checked = fails(NotOpened, refused.why, true);
        }
        ignoreOutcome(probe.Rollback());  // what the read found is what is said
        if (!found.checked) return found;
    }
    if ((found.changed = db.fileMoved() || probe.fileMoved())) return found;
    if (journalToApply) found.set << file + "-journal";
    if (QFileInfo::exists(wal)) found.set << wal;
    for (const QString& member : found.set) found.identities << (member == file ? QByteArray() : companionStamp(member));
    if (onCopy) {
        // The shared lock keeps any other connection from applying the journal, or committing,
        // while the set is copied.
        if (const Outcome<void> locked = probe.lockShared(); !locked) {
            const Failure& refused = locked.failure();
            found.checked = refused.kind == Failure::Kind::Busy ? inUse(refused.why) : fails(NotOpened, refused.why, true);
            return found;
        }
        checkOnCopy(found, probe);
        probe.Close();  // the engine takes the file for itself to apply a journal
        if (!found.checked || found.changed) return found;
        if (found.appliesJournal && !(found.checked = checkWritable(found))) return found;
    }
    // The probe's read lets no writer commit, nor a journal be applied, until `db` has begun its own.
    SQLTransaction read(db);
    const Outcome<void> began = beginReading(read.begun(), db);
    probe.Close();
    if (!began) {
        const Failure& refused = began.failure();
        found.checked = refused.kind == Failure::Kind::Busy ? inUse(refused.why) : checkWritable(found, refused.why);
        if (found.checked) found.checked = fails(NotOpened, refused.why, true);
        found.checked.failure().file.applied = appliedJournal(found, db);
        return found;
    }
    if ((found.checked = checkDatabaseContents(db))) found.changed = db.fileMoved();
    return found;
}

}  // namespace

// Checked again while the file changes.
Outcome<void> openDatabaseFile(SQLDatabase& db, const QString& path) {
    db.Close();
    for (int attempt = 0; attempt < CheckAttempts; ++attempt) {
        const Inspection found = inspect(path, db);
        if (!found.changed && found.checked) {
            db.setCheckpointOnClose(true);
            return {};
        }
        db.Close();
        if (!found.changed) return described(found);
    }
    return changedEachTime(path);
}
