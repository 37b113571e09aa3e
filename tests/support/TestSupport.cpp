/*
 * Helpers for the tests. They inspect images, files and folders, cap memory and file sizes, and
 * build SQLite databases from SQL, then damage them in controlled ways: zeroed or random pages,
 * truncation, or a leftover WAL or rollback journal. ProgramDatabase points M_globals at a fresh
 * database for one test's lifetime. unusableDatabases, recoveredDatabases and
 * unusableInReadOnlyFolder each pair a maker function with a message text; every list is built
 * once and cached as a function static. The remaining classes change process or file state in
 * their constructors and undo it in their destructors.
 */
#include "support/TestSupport.h"

#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "core/trigramClass.h"
#include "platform/SQLDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtEndian>
#include <random>
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// Scans from the bottom row upward and returns the first row holding a pixel that differs from the
// background, which is the lowest inked row. It returns -1 for an image that is all background or
// has no rows. Converting to RGB32 first makes pixel() comparable with QColor::rgb(), since both
// carry alpha 0xFF.
int lastInkedRow(const QImage& image, const QColor& background) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    for (int y = pixels.height() - 1; y >= 0; --y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.pixel(x, y) != background.rgb()) return y;
    return -1;
}

// Returns an empty array when the file cannot be opened, which looks the same as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the 32-byte SHA-256 of the file, or an empty array for anything that is not a regular
// file (a folder, for example) or that cannot be opened.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    // A pipe would wait for a writer.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Gives one line per entry, sorted by name and including hidden and system entries: the name, a
// space, then the first 16 hex digits of the entry's hash. Folders therefore end in an empty hash,
// as in "sub ". Two listings are equal when their names and contents match.
QStringList folderListing(const QString& folder) {
    QStringList listing;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        listing << name + " " + fileHash(dir.filePath(name)).toHex().left(16);
    return listing;
}

// Reads a field of /proc/self/status such as VmSize, which is given in kB, and returns bytes. For
// example, "VmSize:   123456 kB" gives 123456 * 1024 = 126418944. It returns 0 when the file or
// the field is missing.
qint64 memoryBytes(const QByteArray& name) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name + ':')) return line.mid(name.size() + 1).trimmed().split(' ')[0].toLongLong() * 1024;
    return 0;
}

void expectWithMemoryCapped(const std::function<void()>& command, const std::function<bool()>& kept) {
    // Death tests fork a child. The threadsafe style re-runs the binary up to this test, so the
    // child starts without the parent's running threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the child, the address-space limit is set to the current size plus 64 MiB, so larger
    // allocations fail there. The child exits with 0 only if kept() still holds afterwards; a
    // crash or abort counts as failure. _Exit skips destructors and atexit handlers in the child.
    EXPECT_EXIT(
        {
            rlimit limit{};
            ::getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = static_cast<rlim_t>(memoryBytes("VmSize") + (qint64(64) << 20));
            ::setrlimit(RLIMIT_AS, &limit);
            command();
            std::_Exit(kept() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

bool createDatabase(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open may hand back a handle even when it fails, so that handle is closed on this
    // path too.
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // A test's file need not survive a crash: no waiting for the disk after each statement.
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    char* message = nullptr;
    // sqlite3_exec runs the statements in turn and stops at the first error, so a partly applied
    // script returns false and its message becomes a test failure.
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok) ADD_FAILURE() << "createDatabase: " << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

QString integrityCheck(const QString& path) {
    sqlite3* db = nullptr;
    QString answer = "the file could not be opened";
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        answer.clear();
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                answer += (answer.isEmpty() ? "" : "\n") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        else
            answer = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
    }
    // A failed open may still leave a handle that needs closing, and closing a null handle does
    // nothing.
    sqlite3_close(db);
    return answer;
}

// The 64 codes from 0 to 63, in order.
std::vector<int> everyHexagramCode() {
    std::vector<int> codes(64);
    for (int code = 0; code < 64; ++code) codes[static_cast<size_t>(code)] = code;
    return codes;
}

// Builds a script that creates the fixed tables, one ProgramPrefs row and the TheTables catalogue,
// then eight trigram rows from 7 down to 0 and one ENGLISH_DEFAULT row per code given. For code 19
// that row has NUMBER_BOOK 20, NAME 'name19', above 2 (19 / 8) and below 3 (19 % 8).
QString validDatabaseSql(const std::vector<int>& hexagramCodes) {
    QString sql = R"(
CREATE TABLE ProgramPrefs (font_above varchar, font_title varchar, font_judgement varchar, font_short varchar,
  font_sixnines varchar, font_text varchar, DisplayW varchar, ListsW varchar, ChainW varchar, TextW varchar);
INSERT INTO ProgramPrefs VALUES ('DejaVu Sans', 'DejaVu Sans', 'DejaVu Serif', 'DejaVu Sans', 'DejaVu Serif',
  'DejaVu Sans', '', '', '', '');
CREATE TABLE TheTables (table_name varchar, table_type integer, isEdible integer, isFull integer, creator varchar);
CREATE TABLE Commentary (id integer, text varchar);
CREATE TABLE Dictionary_Default (word varchar, meaning varchar);
CREATE TABLE ENGLISH_DEFAULT (NUMBER_BOOLEAN Integer, NUMBER_BOOK integer, NAME varchar, DESCRIPTION varchar,
  JUDGEMENT varchar, first varchar, second varchar, third varchar, fourth varchar, fifth varchar, sixth varchar,
  China_phonics varchar, above integer, below integer, all_nines varchar, ShortName varchar);
CREATE TABLE HexChains (NAME varchar, comment varchar, chain varchar);
CREATE TABLE TRIGRAMS_DEFAULT (NUMBER_BOOLEAN integer, NAME varchar, ATTRIBUTE varchar, ANIMAL varchar,
  BODY varchar, FAMILY varchar,  DIRECTION varchar, noun varchar, adjective varchar, verb varchar);
INSERT INTO TheTables VALUES ('ProgramPrefs', 5, 0, 1, 'test'), ('TheTables', 5, 0, 1, 'test'),
  ('Commentary', 5, 0, 1, 'test'), ('Dictionary_Default', 5, 0, 1, 'test'), ('ENGLISH_DEFAULT', 0, 0, 1, 'test'),
  ('HexChains', 5, 0, 1, 'test'), ('TRIGRAMS_DEFAULT', 1, 0, 1, 'test');
)";
    for (int t = 7; t >= 0; --t)
        sql += QString("INSERT INTO TRIGRAMS_DEFAULT VALUES (%1, 'tri%1', 'attr%1', 'animal%1', 'body%1', 'family%1', "
                       "'dir%1', 'noun%1', 'adj%1', 'verb%1');\n").arg(t);
    for (int code : hexagramCodes) {
        sql += QString("INSERT INTO ENGLISH_DEFAULT VALUES (%1, %2, 'name%1', 'desc%1', 'judg%1', 'line%1.1', "
                       "'line%1.2', 'line%1.3', 'line%1.4', 'line%1.5', 'line%1.6', 'pin%1', %3, %4, 'all%1', 's%1');\n")
                   .arg(code).arg(code + 1).arg(code / 8).arg(code % 8);
    }
    return sql;
}

// path is built from folder, so folder must be declared before path in the class; members are
// initialised in declaration order.
ProgramDatabase::ProgramDatabase(std::initializer_list<int> hexagramCodes) : path(folder.path("test_DB")) {
    // The file is written first, then M_globals is reset and pointed at it, and the connection
    // comes last. Failures are recorded as test failures rather than thrown, so the object still
    // exists when creation fails.
    EXPECT_TRUE(createDatabase(path, validDatabaseSql(hexagramCodes)));
    M_globals::setStartValues();
    M_globals::makeTrigramObjects();
    M_globals::f_db = path;
    M_globals::db = std::make_shared<SQLDatabase>();
    M_globals::db->setDatabaseFile(path);
    EXPECT_TRUE(succeeded(M_globals::db->Connect()));
}

// Closes the connection before dropping the pointer and clears the path, so the next test starts
// with no database set.
ProgramDatabase::~ProgramDatabase() {
    if (M_globals::db) M_globals::db->Close();
    M_globals::db.reset();
    M_globals::f_db.clear();
}

// Runs more SQL on the same file through a separate SQLite connection, not through M_globals::db.
void ProgramDatabase::exec(const QString& sql) { EXPECT_TRUE(createDatabase(path, sql)); }

// Overwrites a 1-based page with zeros, or with bytes from a generator with the fixed seed 20, so
// every run writes the same bytes. It returns false when the page is below 1 (so a rootPage of 0
// for an unknown table fails), when the header is shorter than 100 bytes, or when the page runs
// past the end of the file. With 4096-byte pages, page 3 covers bytes 8192 to 12287.
bool spoilPage(const QString& path, int page, bool randomBytes) {
    QFile file(path);
    if (page < 1 || !file.open(QIODevice::ReadWrite)) return false;
    // The page size is the big-endian number at offset 16 of the header; 1 stands for 65536.
    const QByteArray header = file.read(100);
    if (header.size() < 100) return false;
    int pageSize = qFromBigEndian<quint16>(header.constData() + 16);
    if (pageSize == 1) pageSize = 65536;
    const qint64 offset = static_cast<qint64>(page - 1) * pageSize;
    if (offset + pageSize > file.size()) return false;
    QByteArray bytes(pageSize, '\0');
    if (randomBytes) {
        std::mt19937 generator(20);
        for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    }
    return file.seek(offset) && file.write(bytes) == pageSize;
}

// Returns the table's root page from sqlite_master, or 0 when the file cannot be opened or holds
// no such table. The name is bound as a parameter rather than spliced into the SQL.
int rootPage(const QString& path, const QString& table) {
    sqlite3* db = nullptr;
    int page = 0;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?1", -1,
                               &statement, nullptr) == SQLITE_OK) {
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(statement, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) page = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return page;
}

namespace {

// Works like the exec in createDatabase but on a handle that is already open, and the failure
// message names the statement.
bool run(sqlite3* db, const QString& sql) {
    char* message = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok) ADD_FAILURE() << sql.toStdString() << ": " << (message ? message : "");
    sqlite3_free(message);
    return ok;
}

}  // namespace

bool leaveDiedWrite(const QString& path, const QString& sql) {
    // The writer works on a copy; the file and its journal are copied back while its transaction is
    // open, as they lie on the disk when a writer dies.
    TestFolder writer;
    const QString working = writer.path("db");
    if (!QFile::copy(path, working)) return false;
    sqlite3* db = nullptr;
    // A cache of two pages makes SQLite spill changed pages into the file before any commit, after
    // saving their originals in the journal. BEGIN keeps the transaction open, and the check below
    // confirms that the spill happened.
    bool ok = sqlite3_open_v2(working.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              run(db, "PRAGMA cache_size = 2") && run(db, "BEGIN") && run(db, sql);
    // The writer has written to the file already, not only to its journal.
    ok = ok && QFile::exists(working + "-journal") && fileHash(working) != fileHash(path) && QFile::remove(path) &&
         QFile::copy(working, path) && QFile::copy(working + "-journal", path + "-journal");
    // Only the working copy is rolled back; path keeps the half-written pages together with the
    // journal beside it.
    sqlite3_close(db);  // rolls the copy back
    return ok;
}

// Switches the file itself to WAL and runs sql with automatic checkpoints off, so the changes
// exist only in the -wal file. The -shm file is deleted after closing, leaving just the file and
// its WAL. The result is true only if the WAL is not empty.
bool leaveWal(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              run(db, "PRAGMA journal_mode = WAL") && run(db, "PRAGMA wal_autocheckpoint = 0") && run(db, sql);
    // Closed without the checkpoint that would move the changes into the file.
    ok = ok && sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    QFile::remove(path + "-shm");
    return ok && QFileInfo(path + "-wal").size() > 0;
}

// Only the value "true", in any letter case, counts; an unset CI or a value of 1 does not.
bool runningInCi() { return qEnvironmentVariable("CI").compare("true", Qt::CaseInsensitive) == 0; }

// Changes only the effective uid, and only when running as root and the user nobody exists.
// steppedDown records whether this worked, so the destructor goes back to root only in that case.
ActingAsNobody::ActingAsNobody() {
    const passwd* nobody = ::getpwnam("nobody");
    steppedDown = ::geteuid() == 0 && nobody && ::seteuid(nobody->pw_uid) == 0;
}

ActingAsNobody::~ActingAsNobody() {
    if (steppedDown) (void)::seteuid(0);
}

// Makes every file in the folder readable and writable by all, then gives the folder itself only
// read and search permission. Files there can then be rewritten in place, but none can be created,
// removed or renamed.
ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder(folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                      QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::ExeOther);
    // Root ignores permission bits, so the folder is only read-only in practice while acting as
    // nobody. If that is not possible, reason says why.
    if (::geteuid() == 0) {
        user = std::make_unique<ActingAsNobody>();
        if (!user->acting()) {
            reason = "running as root, which may write anywhere, and unable to act as the user nobody";
            return;
        }
    }
    // Tests the result: if a file can still be created there, the probe file is removed and reason
    // is set. An empty reason means the setup worked.
    QFile probe(dir.filePath("probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        reason = "the folder can still be written to";
    }
}

// Goes back to root first, because only the owner or root may change the folder's permissions,
// then gives the owner read, write and search.
ReadOnlyFolder::~ReadOnlyFolder() {
    user.reset();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Sets TMPDIR to the folder while this object lives; ScopedEnvironment gives back the earlier
// value when it ends.
TemporaryFolderNamed::TemporaryFolderNamed(const QString& folder)
    : named("TMPDIR", QFile::encodeName(folder).constData()) {}

// Mounts a tmpfs of the given size in kilobytes over the folder; for example, 64 gives "size=64k",
// so writes there run out of space early. Mounting needs privileges. When it fails, reason holds
// the strerror text and the folder is left as it was.
SmallFileSystem::SmallFileSystem(const QString& folder, int kilobytes) : folder(folder) {
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        reason = QString("a file system in memory could not be mounted (%1)").arg(std::strerror(errno));
}

// Unmounts only if the mount succeeded. MNT_DETACH lets the unmount go ahead even while files
// there are still open.
SmallFileSystem::~SmallFileSystem() {
    if (reason.isEmpty()) ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

// Lowers only the soft RLIMIT_FSIZE and keeps the hard limit, so the destructor may raise the soft
// limit back. With SIGXFSZ ignored, a write past the limit fails with EFBIG.
FileSizeLimit::FileSizeLimit(long long bytes) {
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    earlierSoft = static_cast<long long>(limit.rlim_cur);
    // A write past the limit fails rather than ends the process.
    earlierHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// Restores the soft limit, then the signal handler: the reverse of the order in which the
// constructor set them.
FileSizeLimit::~FileSizeLimit() {
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(earlierSoft);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, earlierHandler);
}

// Opens its own connection and takes the exclusive lock, which in rollback-journal mode keeps
// other connections from both reading and writing until this object ends. locked stays false if
// either step fails.
HeldLock::HeldLock(const QString& path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        locked = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Rolls back only a transaction that was actually begun; the handle is closed in every case,
// including after a failed open.
HeldLock::~HeldLock() {
    if (locked) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

namespace {

// Returns true only if every byte was written; a file that cannot be opened gives false.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A valid database with a page of one table's spoiled.
std::function<bool(const QString&)> spoiledTable(const char* table, bool randomBytes) {
    // The root page is looked up after the file is created, because its number depends on the
    // order in which the script creates the tables.
    return [=](const QString& path) {
        return createDatabase(path, validDatabaseSql()) && spoilPage(path, rootPage(path, table), randomBytes);
    };
}

// Appends change to the valid script, so both run in a single sqlite3_exec on a fresh file.
std::function<bool(const QString&)> validDatabaseWith(const QString& change) {
    return [=](const QString& path) { return createDatabase(path, validDatabaseSql() + change); };
}

// A valid database cut short by `bytes`.
std::function<bool(const QString&)> cutShort(int bytes) {
    // The resize comes after createDatabase has written and closed the file, so size() reads its
    // final length; cutShort(1) leaves the last page one byte short.
    return [=](const QString& path) {
        QFile file(path);
        return createDatabase(path, validDatabaseSql()) && file.resize(file.size() - bytes);
    };
}

}  // namespace

// Built on the first call and kept for the rest of the run. Each entry pairs a description, a
// maker that writes the file at a path and returns false if it cannot, and the text of the message
// for that file.
const std::vector<UnusableDatabase>& unusableDatabases() {
    static const std::vector<UnusableDatabase> files = [] {
        const QString noCommentary = "DROP TABLE Commentary; DELETE FROM TheTables WHERE table_name = 'Commentary';";
        // Shared by three entries whose files all lack Commentary, each in a different state on
        // disk.
        const QString commentaryMissing = "Required Table Commentary not found. " + CR;
        std::vector<UnusableDatabase> files = {
            {"a zeroed page", spoiledTable("ProgramPrefs", false), "The file is damaged."},
            {"random bytes over a page", spoiledTable("ENGLISH_DEFAULT", true), "The file is damaged."},
            {"a file cut inside its last page", cutShort(100), "The file is damaged."},
            {"a file one byte short", cutShort(1), "The file is damaged."},
            {"a 0-byte file", [](const QString& path) { return writeFile(path, {}); },
             "The file is empty (0 bytes): it holds no database."},
            {"a text file",
             [](const QString& path) { return writeFile(path, "Hexagram notes, kept as text.\nNot a database.\n"); },
             "The file is not a database file."},
            {"no default hexagram table",
             validDatabaseWith("DROP TABLE ENGLISH_DEFAULT; DELETE FROM TheTables WHERE table_name = 'ENGLISH_DEFAULT';"),
             "Required Table ENGLISH_DEFAULT not found. " + CR + "Connection to this database is being stopped."},
            {"a column missing from the default trigram table",
             validDatabaseWith("ALTER TABLE TRIGRAMS_DEFAULT DROP COLUMN ANIMAL;"),
             "The table TRIGRAMS_DEFAULT is not complete and can not be used." + CR + "It has no column ANIMAL."},
            {"ProgramPrefs without a row", validDatabaseWith("DELETE FROM ProgramPrefs;"),
             "The table ProgramPrefs is not complete and can not be used." + CR + "It has no row."},
            // What lies beside a file is part of it: a WAL holds its latest changes, and a journal
            // undoes a save that a writer left unfinished when it died.
            {"a damaged file with a WAL beside it",
             [](const QString& path) {
                 // The root page is found before leaveWal switches the file to WAL. Spoiling comes
                 // last, so leaveWal's own connection still works on a sound file.
                 if (!createDatabase(path, validDatabaseSql())) return false;
                 const int page = rootPage(path, "ProgramPrefs");
                 return leaveWal(path, "INSERT INTO Dictionary_Default VALUES ('wal', 'a change in the WAL');") &&
                        spoilPage(path, page, false);
             },
             "The file is damaged."},
            {"a file in WAL mode that lost a required table in its WAL",
             [=](const QString& path) { return createDatabase(path, validDatabaseSql()) && leaveWal(path, noCommentary); },
             commentaryMissing},
            {"a file in WAL mode without a required table, nothing beside it",
             validDatabaseWith(noCommentary + "PRAGMA journal_mode = WAL;"), commentaryMissing},
            {"a file without a required table, with the journal of a writer that died",
             [=](const QString& path) {
                 // The UPDATE puts 3000-character descriptions into every hexagram row: enough
                 // changed pages to spill with a two-page cache, so the check in leaveDiedWrite
                 // passes.
                 return createDatabase(path, validDatabaseSql() + noCommentary) &&
                        leaveDiedWrite(path, "UPDATE ENGLISH_DEFAULT SET DESCRIPTION = printf('%.3000c', 'x');");
             },
             commentaryMissing},
        };
        // Each column the program reads or writes in a fixed table, missing. Without table_name the
        // catalogue can not be read at all.
        for (const char* table : {"ProgramPrefs", "TheTables", "HexChains"}) {
            // Adds one entry per column that fixedTableColumns lists for each of the three tables,
            // named "<table> without <column>".
            for (const QString& column : fixedTableColumns(table)) {
                const QString says =
                    column == "table_name"
                        ? "Error in Database accessing TheTables info,aborting the opening of this database: error is..."
                        : QString("The table %1 is not complete and can not be used." + CR + "It has no column %2.")
                              .arg(table, column);
                files.push_back({QString("%1 without %2").arg(table, column).toStdString(),
                                 validDatabaseWith(QString("ALTER TABLE %1 DROP COLUMN %2;").arg(table, column)), says});
            }
        }
        return files;
    }();
    return files;
}

// Files that become usable once what lies beside them is applied. The last field matches trigram
// 3's name: the WAL's update sets it to 'wal' || 3, giving "wal3", while a rolled-back journal
// leaves the original "tri3".
const std::vector<RecoveredDatabase>& recoveredDatabases() {
    static const std::vector<RecoveredDatabase> files = {
        // The writer had renamed the trigrams, dropped a required table and filled the hexagram
        // texts, and written part of that to the file.
        {"the journal of a writer that died",
         [](const QString& path) {
             return createDatabase(path, validDatabaseSql()) &&
                    leaveDiedWrite(path, "UPDATE TRIGRAMS_DEFAULT SET NAME = 'died'; DROP TABLE Commentary;"
                                         "UPDATE ENGLISH_DEFAULT SET DESCRIPTION = printf('%.3000c', 'x');");
         },
         "tri3"},
        {"a WAL with the latest changes",
         [](const QString& path) {
             return createDatabase(path, validDatabaseSql()) &&
                    leaveWal(path, "UPDATE TRIGRAMS_DEFAULT SET NAME = 'wal' || NUMBER_BOOLEAN;");
         },
         "wal3"},
        {"WAL mode with nothing beside it", validDatabaseWith("PRAGMA journal_mode = WAL;"), "tri3"},
    };
    return files;
}

// Adds the first two recovered files, the died writer's journal and the WAL, whose recovery needs
// writing beside the file, to the unusable list; in a folder that cannot be written to they stay
// unusable.
const std::vector<UnusableDatabase>& unusableInReadOnlyFolder() {
    static const std::vector<UnusableDatabase> files = [] {
        std::vector<UnusableDatabase> files = unusableDatabases();
        files.push_back({"a sound file with " + recoveredDatabases()[0].what, recoveredDatabases()[0].make,
                         "A save to it was cut off, and the journal beside it must be applied before it can be used; "
                         "the folder it lies in can not be written to."});
        files.push_back({"a sound file with " + recoveredDatabases()[1].what, recoveredDatabases()[1].make,
                         "It is in WAL mode, which the engine opens only where it can write beside it; the folder it "
                         "lies in can not be written to."});
        return files;
    }();
    return files;
}

// Returns done() once more at the end, so the result is true even if it became true just as the
// deadline passed. The deadline is seconds * 1000 ms; for example, 5 gives 5000 ms.
bool eventsUntil(const std::function<bool()>& done, int seconds) {
    const QDeadlineTimer deadline(seconds * 1000);
    // processEvents given a time drops WaitForMoreEvents and returns at once when nothing waits: a
    // loop of it would take a whole core from the work it waits for. This one sleeps in the event
    // loop, woken by an event or by the timer.
    QTimer look;
    // No more than about 100 ms pass between checks of done() and the deadline, so the loop ends
    // at most about that long after the deadline.
    look.start(100);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}
