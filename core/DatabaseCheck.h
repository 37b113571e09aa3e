#pragma once
// Whether a file can serve as the program's database: an SQLite file whole and sound to the
// engine, holding the required tables, a catalogue row for each of its tables, every column the
// program reads or writes in the fixed and the default tables, and the settings row. Nothing is
// written to a file that fails, nor to what lies beside it; a check on a private copy may make
// that copy beside the file (see openDatabaseFile). What fails comes back as a Failure, what is wrong
// and the engine's reason with what the check found beside (Failure::FileFindings), for the caller to
// show, so the same checks serve the start-up file and a file chosen to switch to.
//
// The stages live in their own files: the entry and its kind (DatabaseEntry.cpp), the private
// copy (DatabaseCopy.cpp), the checks of the content (DatabaseContents.cpp), the messages
// (DatabaseMessage.cpp); DatabaseCheck.cpp runs them in turn.
#include "platform/Outcome.h"

#include <QString>
#include <QStringList>

class SQLDatabase;
class RecordSet;

// Whether this process may write to `path`, a file or a folder, as the engine would: by its
// effective user.
bool writable(const QString& path);

// What is at `path` when it is not a file: "It is a folder, not a file.", a link that leads
// nowhere or round in a loop...; empty when a file is there, or nothing at all.
QString noFileAt(const QString& path);

// The tables every database file holds, in the order they are checked.
const QStringList& requiredTables();

// The one way the program opens its database file, at start and on a switch: the whole check of
// the file at `path` (links followed, with what lies beside the file they lead to), run on `db`,
// which is connected to the file and kept: the file used is the file checked. The checks of the
// content run in one read transaction, as the engine's readers read, and a file another program
// keeps locked past the busy wait is in use. Where the engine says that a journal beside the file
// must be applied (SQLITE_READONLY_ROLLBACK to a connection that only reads), or where a file in WAL
// mode lacks its -wal or -shm (which reading it would make), the set is checked first on a private
// copy, the journal or WAL applied to it; `db` applies the journal only once the copy passed. The
// copy is made in a private folder in $TMPDIR (else /tmp), or beside the file where that can not hold
// it; it goes also when SIGTERM, SIGHUP or SIGINT, left to their standard action, end the program
// meanwhile, and with the next check when the program was killed. A set that changes while it is
// checked is checked again. On a fault `db` stays unconnected, nothing moved from a WAL into the file.
Outcome<void> openDatabaseFile(SQLDatabase& db, const QString& path);

// Why the engine only reads the file `db` is connected to though the file and its folder can be
// written to: its header says that only a later version of the engine may write to it. Empty
// otherwise. Read through the connection, never by the file's name.
QString headerReadOnlyReason(SQLDatabase& db);

// The required table `name` in the table list (TableSchema), its letter case ignored.
Outcome<void> checkRequiredTable(RecordSet& tables, const QString& name);
// Every check of the content, in this order, in one read transaction (begun here when none is
// open, and then ended here): the header's count of pages against the file's size, the engine's
// check of every page (quick_check), the required tables, a catalogue row in TheTables for every
// table, every column the program reads or writes in the fixed tables and in the default hexagram
// and trigram tables (which it puts in use at start and after a switch; other text tables are
// checked when put in use), and the first row of ProgramPrefs, which holds the settings.
Outcome<void> checkDatabaseContents(SQLDatabase& db);

// The one message that tells of a failed check: `file` (a name or a path) and whether it could be
// read at all, the file a link leads to, what is wrong, the engine's reason, what has been written
// (nothing, unless the engine began to apply a journal and could not finish) and what the user can
// do, then `outcome` (what the program does now).
QString databaseFaultMessage(const QString& file, const Failure& fault, const QString& outcome);
