#pragma once
// What the stages of the database file's check share; only they include it.
#include "core/DatabaseCheck.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>

class SQLDatabase;

extern const char* const NotOpened;
Failure fails(const QString& problem, const QString& reason = {}, bool unreadable = false);
QString systemError(int error);

// ---- the entry and its kind (DatabaseEntry.cpp)

// The file the engine uses for `path`, with every link in its path, folders too, followed to its
// end, as the engine follows them before it looks for what lies beside the file.
QString engineFile(const QString& path);
// What is at `file` (the engine's file), or beside it under the name of its journal or WAL, when
// that is no file; a missing or unreadable entry. Nothing is opened.
Outcome<void> checkEntry(const QString& file);
// What shows, by name, that a journal or WAL beside the file was replaced or its content changed;
// empty for none, or one of 0 bytes, which holds nothing. Not the time of its last change of status:
// the engine, run by root, gives a journal it opens the owner of the database, which changes only that.
QByteArray companionStamp(const QString& path);

// ---- the checks of the content (DatabaseContents.cpp)

// What the header of a database file tells, read once as its check begins: its mode, the version
// of the engine that may write to it (1 rollback, 2 WAL; above 2 the engine opens the file for
// reading only), the file's size, and the pages it counts and their size (pages 0 where the count
// is not one the engine takes).
struct Header {
    bool walMode = false;
    int writeVersion = 1;
    qint64 size = 0;
    qint64 pages = 0;
    qint64 pageSize = 0;
};
// Reads the header of `db`'s file through the engine; fails for an empty file, one that is no
// database, one cut inside its header.
Outcome<void> readHeader(SQLDatabase& db, Header& header);
// Fails for a file of `size` bytes shorter than the `pages` pages of `pageSize` bytes its header counts.
Outcome<void> checkNotCutShort(qint64 size, qint64 pages, qint64 pageSize);

// ---- the private copy (DatabaseCopy.cpp)

// What checking a file found.
struct Inspection {
    Outcome<void> checked;
    bool link = false;              // the path is a link
    QString file;                   // the file the engine uses
    QStringList set;                // the file, the journal the engine applies, the WAL
    QList<QByteArray> identities;   // of what lies beside the file, when the set was taken
    QList<QByteArray> prints;       // of the bytes of each, when it was copied
    bool appliesJournal = false;    // the engine writes to the file, and deletes the journal
    bool walMode = false;           // the engine opens it only where it may make its -shm and -wal
    bool changed = false;           // the set changed while it was checked: what was found tells nothing
};

// Removes the private folders of checks whose program is gone (ended by SIGKILL, or by a power cut)
// from the temporary folder and from beside `file`; one that a running check holds locked is left.
void removeLeftCopies(const QString& file);
// Checks `found`'s set on a private copy, the file read through `source`, which holds the engine's
// shared lock on it: found.checked, what the check of the copy found or why no copy could be made.
void checkOnCopy(Inspection& found, SQLDatabase& source);
// Whether the set differs from what was copied: a file replaced, a journal or WAL changed, or bytes
// that differ from those copied in the same tick of the file system's clock.
bool setChanged(const Inspection& found, SQLDatabase& source);
// The journal the engine began to apply to the file (read through `db`) and could not finish, or
// nothing: the journal is still there as it was, and the file's bytes changed.
QString appliedJournal(const Inspection& found, SQLDatabase& db);
// The name of `file` as the message gives it: beside a link's target, its whole path.
QString shownName(const Inspection& found, const QString& file);

// ---- the messages (DatabaseMessage.cpp)

// The file is in use: another program holds it locked past the busy wait.
Failure inUse(const QString& reason = {});
// Fails where the engine can not open `found`'s file for use since it may not write.
Outcome<void> checkWritable(const Inspection& found, const QString& reason = {});
// The failure as the message tells it: the file a link leads to, and what lies beside it.
Failure described(const Inspection& found);
// A file that changed each time it was checked.
Failure changedEachTime(const QString& path);
