#pragma once
// Whether a file can serve as the program's database: an SQLite file whole and sound to the
// engine, holding the required tables, a catalogue row for each of its tables, every column the
// program reads or writes in the fixed and the default tables, and the settings row. Nothing is
// written to a file that fails, nor to what lies beside it; a check on a private copy may make
// that copy beside the file (see openDatabaseFile). What fails comes back as text for the caller
// to show, so the same checks serve the start-up file and a file chosen to switch to.
//
// The stages live in their own files: the entry and its kind (DatabaseEntry.cpp), the private
// copy (DatabaseCopy.cpp), the checks of the content (DatabaseContents.cpp), the messages
// (DatabaseMessage.cpp); DatabaseCheck.cpp runs them in turn.
#include <QString>
#include <QStringList>

class SQLDatabase;
class RecordSet;

// What is wrong with a file; no problem: nothing is wrong.
struct DatabaseFault {
    QString problem;          // what is wrong, in the program's words (one or more lines)
    QString reason;           // the engine's reason, when it gave one
    bool unreadable = false;  // the file could not be opened: in use by another program, or damaged
    bool unwritable = false;  // the engine must write to the file or beside it before it can be used (then also
                              // unreadable), and the file or its folder can not be written to
    QStringList beside;       // the names of the journal or WAL beside the file, which belongs with it
    QString applied;          // the journal the engine began to apply to the file and could not finish; empty
                              // when nothing was written
    QString target;           // the file a link leads to, which the engine uses with what lies beside it; empty
                              // when the path is no link
    QString remedy;           // what the user can do, where it is not the usual advice for a file that fails
    explicit operator bool() const { return !problem.isEmpty(); }
};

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
DatabaseFault openDatabaseFile(SQLDatabase& db, const QString& path);

// Why the engine only reads the file `db` is connected to though the file and its folder can be
// written to: its header says that only a later version of the engine may write to it. Empty
// otherwise. Read through the connection, never by the file's name.
QString headerReadOnlyReason(SQLDatabase& db);

// The required table `name` in the table list (TableSchema), its letter case ignored.
DatabaseFault checkRequiredTable(RecordSet& tables, const QString& name);
// Every check of the content, in this order, in one read transaction (begun here when none is
// open, and then ended here): the header's count of pages against the file's size, the engine's
// check of every page (quick_check), the required tables, a catalogue row in TheTables for every
// table, every column the program reads or writes in the fixed tables and in the default hexagram
// and trigram tables (which it puts in use at start and after a switch; other text tables are
// checked when put in use), and the first row of ProgramPrefs, which holds the settings.
DatabaseFault checkDatabaseContents(SQLDatabase& db);

// The one message that tells of a fault: `file` (a name or a path) and whether it could be read at
// all, the file a link leads to, what is wrong, the engine's reason, what has been written
// (nothing, unless the engine began to apply a journal and could not finish) and what the user can
// do, then `outcome` (what the program does now).
QString databaseFaultMessage(const QString& file, const DatabaseFault& fault, const QString& outcome);
