#pragma once
// What the tests of the database file's check share.
#include "core/DatabaseCheck.h"

#include <QString>
#include <functional>

class SQLDatabase;

// The name of trigram 3 through a connected database; empty when it can not be read.
QString trigram3(SQLDatabase& db);

// The moments of a check that tests act at (to end the program, or to put another file in place of
// the one checked), as the engine's own file layer sees them: the file is about to be opened to read
// and write (the connection the check keeps); the check reads the file whole through the connection
// that only reads, the private copy's folder made (to copy it, or to compare it with its copy); the
// private copy, made, is about to be opened; whether the file a connection reads in its transaction
// was moved is about to be asked (its checks passed).
enum class CheckStage { Connecting, Copying, CopyMade, Checked };

// For its lifetime, calls `hook` at each stage of a check, before the engine acts: a file layer
// (VFS) over the default one, registered as the default. The hook runs for no file the hook itself
// opens or reads.
class CheckHook {
public:
    explicit CheckHook(std::function<void(CheckStage)> hook);
    ~CheckHook();
    CheckHook(const CheckHook&) = delete;
    CheckHook& operator=(const CheckHook&) = delete;
};

// The program's check of the file at `path`, on a connection closed again once it passed.
Outcome<void> openChecked(const QString& path);
