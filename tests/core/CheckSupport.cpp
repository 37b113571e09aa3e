/*
 * A SQLite file layer wraps the default one so tests can act at chosen moments of the database
 * check. Each file it opens is a WatchedFile, with the default layer's file stored right after it.
 * Every method passes straight through to that file. Three events call the stored hook with a
 * stage: opening a main database, a whole-file read through a read-only connection, and the
 * HAS_MOVED query on a locked writable one. CheckHook stores the hook and registers the layer as
 * the default; its destructor unregisters the layer and clears the hook.
 */
#include "CheckSupport.h"

#include "platform/SQLDatabase.h"

#include <QByteArray>
#include <QFileInfo>
#include <sqlite3.h>

// Gives an empty QString both when the select fails and when no row matches.
QString trigram3(SQLDatabase& db) {
    auto name = db.SQLSelect("SELECT NAME FROM TRIGRAMS_DEFAULT WHERE NUMBER_BOOLEAN = 3");
    return name && !name->isEOF() ? name->IdxField(1).StringValue() : QString();
}

namespace {

std::function<void(CheckStage)> checkHook;
sqlite3_vfs* underlying = nullptr;
// The hook's own files pass unseen.
thread_local bool hooking = false;

// A file of the layer: the default layer's file follows it in the same allocation.
struct WatchedFile {
    // Must stay the first member, so the sqlite3_file pointer SQLite passes in can be cast to a
    // WatchedFile.
    sqlite3_file base;
    // Points just past this struct, into the extra space that szOsFile reserves for the default
    // layer's file.
    sqlite3_file* real;
    bool mainDatabase;
    bool readOnly;
    // The last level a lock or unlock call succeeded with, so it follows the real file's lock.
    int lock;
};

WatchedFile* watched(sqlite3_file* file) { return reinterpret_cast<WatchedFile*>(file); }
sqlite3_file* real(sqlite3_file* file) { return watched(file)->real; }

void reach(CheckStage stage) {
    // Does nothing when no hook is set, or when the hook is already running on this thread.
    if (!checkHook || hooking) return;
    hooking = true;
    checkHook(stage);
    hooking = false;
}

int watchClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
// Example: for an 8192-byte file, a read of 8192 bytes at offset 0 reaches Copying, while a
// 4096-byte page read does not.
int watchRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_int64 size = 0;
    // The engine reads a page or less at a time; the check reads the file whole.
    if (watched(f)->mainDatabase && watched(f)->readOnly && offset == 0 &&
        real(f)->pMethods->xFileSize(real(f), &size) == SQLITE_OK && amount == size)
        reach(CheckStage::Copying);
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int watchWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
int watchTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int watchSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int watchFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int watchLock(sqlite3_file* f, int level) {
    const int rc = real(f)->pMethods->xLock(real(f), level);
    // Records the level only on success; a failed call leaves the previous level in place.
    if (rc == SQLITE_OK) watched(f)->lock = level;
    return rc;
}
int watchUnlock(sqlite3_file* f, int level) {
    const int rc = real(f)->pMethods->xUnlock(real(f), level);
    if (rc == SQLITE_OK) watched(f)->lock = level;
    return rc;
}
int watchCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int watchFileControl(sqlite3_file* f, int op, void* arg) {
    // A lock of at least SHARED means the writable connection has a transaction open on the file.
    if (op == SQLITE_FCNTL_HAS_MOVED && watched(f)->mainDatabase && !watched(f)->readOnly &&
        watched(f)->lock >= SQLITE_LOCK_SHARED)
        reach(CheckStage::Checked);
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int watchSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int watchDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int watchShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** mapped) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, mapped);
}
int watchShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void watchShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int watchShmUnmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
int watchFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** pages) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, pages);
}
int watchUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

// Version 3 tables also carry the shared-memory and fetch entries, which are all forwarded.
const sqlite3_io_methods watchMethods = {
    3,
    watchClose,
    watchRead,
    watchWrite,
    watchTruncate,
    watchSync,
    watchFileSize,
    watchLock,
    watchUnlock,
    watchCheckReservedLock,
    watchFileControl,
    watchSectorSize,
    watchDeviceCharacteristics,
    watchShmMap,
    watchShmLock,
    watchShmBarrier,
    watchShmUnmap,
    watchFetch,
    watchUnfetch,
};

int watchOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    WatchedFile* opened = watched(file);
    opened->real = reinterpret_cast<sqlite3_file*>(opened + 1);
    // Temporary files may have a null name; these and non-main files never reach a stage.
    opened->mainDatabase = name && (flags & SQLITE_OPEN_MAIN_DB);
    opened->readOnly = flags & SQLITE_OPEN_READONLY;
    opened->lock = SQLITE_LOCK_NONE;
    if (opened->mainDatabase) {
        // A private copy lies alone in a folder of its own.
        const bool copy = QFileInfo(QFileInfo(QString::fromUtf8(name)).path()).fileName().startsWith(".yarrowen-check-");
        if (copy) reach(CheckStage::CopyMade);
        else if (!opened->readOnly) reach(CheckStage::Connecting);
    }
    // Cleared first so a failed default open is visible: file->pMethods then stays null, and
    // SQLite does not call close on it.
    opened->real->pMethods = nullptr;
    const int rc = underlying->xOpen(underlying, name, opened->real, flags, outFlags);
    file->pMethods = opened->real->pMethods ? &watchMethods : nullptr;
    return rc;
}

// The default layer with files of its own; the rest is the default's.
sqlite3_vfs watchLayer() {
    underlying = sqlite3_vfs_find(nullptr);
    sqlite3_vfs layer = *underlying;
    layer.zName = "check-hook";
    layer.pNext = nullptr;
    // SQLite allocates this many bytes per file, enough for the wrapper and the default layer's
    // file after it.
    layer.szOsFile = int(sizeof(WatchedFile)) + underlying->szOsFile;
    layer.xOpen = watchOpen;
    return layer;
}

}  // namespace

CheckHook::CheckHook(std::function<void(CheckStage)> hook) {
    // Built only once, so underlying is captured before the layer becomes the default; a later
    // lookup would find the layer itself.
    static sqlite3_vfs layer = watchLayer();
    checkHook = std::move(hook);
    sqlite3_vfs_register(&layer, 1);
}

CheckHook::~CheckHook() {
    // The static layer outlives the hook and is registered again by the next CheckHook.
    sqlite3_vfs_unregister(sqlite3_vfs_find("check-hook"));
    checkHook = nullptr;
}

Outcome<void> openChecked(const QString& path) {
    // The connection closes when db goes out of scope on return.
    SQLDatabase db;
    return openDatabaseFile(db, path);
}
