#include "CheckSupport.h"

#include "platform/SQLDatabase.h"

QString trigram3(SQLDatabase& db) {
    auto name = db.SQLSelect("SELECT NAME FROM TRIGRAMS_DEFAULT WHERE NUMBER_BOOLEAN = 3");
    return name && !name->isEOF() ? name->IdxField(1).StringValue() : QString();
}

CheckHook::CheckHook(std::function<void(CheckStage)> hook) { setDatabaseCheckHook(std::move(hook)); }
CheckHook::~CheckHook() { setDatabaseCheckHook(nullptr); }

Outcome<void> openChecked(const QString& path) {
    SQLDatabase db;
    return openDatabaseFile(db, path);
}
