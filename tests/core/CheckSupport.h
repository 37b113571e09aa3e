#pragma once
// What the tests of the database file's check share.
#include "core/DatabaseCheck.h"

#include <QString>
#include <functional>

class SQLDatabase;

// The name of trigram 3 through a connected database; empty when it can not be read.
QString trigram3(SQLDatabase& db);

// The check's hook for the lifetime of the object.
struct CheckHook {
    explicit CheckHook(std::function<void(CheckStage)> hook);
    ~CheckHook();
    CheckHook(const CheckHook&) = delete;
    CheckHook& operator=(const CheckHook&) = delete;
};

// The program's check of the file at `path`, on a connection closed again once it passed.
Outcome<void> openChecked(const QString& path);
