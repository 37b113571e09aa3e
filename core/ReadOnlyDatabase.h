#pragma once
// A database file the program can read but not write: the file is write-protected, or its folder
// is, so the engine can make no journal beside it. Such a file is connected read-only and said
// once when it is opened; every change to it is then refused before the engine is asked, with one
// message naming the file and what was not done, and the window places are not stored.
// A file that another program holds locked past the busy wait is told in the same shape.
#include "platform/Outcome.h"

#include <QString>

class SQLDatabase;

// Whether the engine could write the file at `path`: the file and its folder are both writable.
bool databaseFileWritable(const QString& path);

// Before `db` connects to `path`: read-only when the file cannot be written.
void chooseConnectionMode(SQLDatabase& db, const QString& path);
// After the shared connection opened its file: a failure when it can only be read, which the window
// shows once ("The file <path> can be read but not written: nothing will be saved to it.", then why).
Outcome<void> databaseSavesChanges();

// The shared connection's file as messages name it: its whole path.
QString shownDatabasePath();

// "<notDone>: the file <path> <why>.", the one shape of a failure that says what was not done to
// the file and why, as in "The chain "x" was not saved: the file /p/i_virev_DB can be read but not
// written."
Failure notDoneWithFile(const QString& notDone, const QString& why);

// "No database connection!"
Failure noConnection();
// The `engine`'s failure on the shared connection that left `notDone` undone: what was not done,
// then why, of the same kind. When another program held the file locked, it names the file and that
// program and says to try again; a file moved or deleted while open is said so, with its path;
// otherwise the why is the engine's message (or a trigger's, or the database layer's own: "the
// table HexChains ignored it (a trigger of the file)").
Failure databaseFailed(const QString& notDone, const Failure& engine);
// The `engine`'s failure of a read of the shared connection: `notRead` says what could not be read
// ("The list of chains could not be read") where another program held the file locked; otherwise
// the engine's message says it, the same for every row a read of many rows could not read. After
// a change that was written, `done` says it ("The chain "x" was deleted"), so that a list that
// could not be read again does not make the change look failed: "<done>, but <notRead>" with the
// reason, the engine's message included.
Failure readFailed(const QString& notRead, const Failure& engine, const QString& done = {});
// "The table <table> could not be read".
QString tableNotRead(const QString& table);

// Whether the shared connection refuses every write.
bool databaseIsReadOnly();
// Whether a change may be written to the shared connection's file; when it can only be read, the
// failure "<notDone>: the file <path> can be read but not written.", and when its name no longer
// leads to it, "<notDone>: the file <path> was moved or deleted while the program had it open."
// `notDone` says what was not done, as in "The chain "x" was not saved".
Outcome<void> databaseWriteAllowed(const QString& notDone);
