#include "core/DatabaseCheck.h"

#include "core/FixedTableColumns.h"
#include "core/TextTableColumns.h"
#include "core/TextTables.h"
#include "platform/SQLDatabase.h"
#include "platform/Types.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first 16 bytes of every SQLite 3 database file.
const QByteArray SQLiteHeader("SQLite format 3\0", 16);
constexpr int HeaderSize = 100;

// What the engine reads beside a database file as part of it: a rollback journal, which undoes a
// save that a crash cut off, and the WAL that holds a file's latest changes in WAL mode.
const char* const Companions[] = {"-journal", "-wal"};

// The default tables and the kind each is read as, whatever its catalogue row says.
struct DefaultTable {
    const char* name;
    int kind;
};
const DefaultTable DefaultTables[] = {{"ENGLISH_DEFAULT", 0}, {"TRIGRAMS_DEFAULT", 1}};

const char* const CatalogueError =
    "Error in Database accessing TheTables info,aborting the opening of this database: error is...";
const char* const Damaged = "The file is damaged.";
const char* const NotOpened = "The file could not be opened.";

// How often a file that another program changes while it is checked is checked again.
constexpr int CheckAttempts = 3;

std::function<void(CheckStage)>& checkHook() {
    static std::function<void(CheckStage)> hook;
    return hook;
}

void reach(CheckStage stage) {
    if (checkHook()) checkHook()(stage);
}

DatabaseFault fails(const QString& problem, const QString& reason = {}, bool unreadable = false) {
    DatabaseFault fault;
    fault.problem = problem;
    fault.reason = reason;
    fault.unreadable = unreadable;
    return fault;
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What an entry of the file system is, when it is not a file: "a folder", "a device" ...
QString kindOfEntry(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    return S_ISREG(mode) ? QString() : "no file";
}

// The engine's findings without its heading line ("*** in database main ***").
QString findings(RecordSet& rows) {
    QStringList lines;
    for (rows.MoveFirst(); !rows.isEOF(); rows.MoveNext())
        for (const QString& line : rows.IdxField(1).StringValue().split('\n'))
            if (!line.startsWith("***") && !line.trimmed().isEmpty()) lines << line;
    return lines.join(CR);
}

// What the header of a database file tells before the engine reads it.
struct Header {
    bool walMode = false;
    int writeVersion = 1;  // 1 rollback, 2 WAL; above 2 the engine opens the file for reading only
};

// The faults of a header, from the file's first bytes and its size; with `wholeFile`, also whether
// the file holds every page its header counts. The count is valid only when it is not 0 and the
// change counter (offset 24) equals the number it was written with (offset 92); the page size 1
// stands for 65536.
DatabaseFault headerFault(const QByteArray& bytes, qint64 size, bool wholeFile, Header& header) {
    if (size == 0) return fails("The file is empty (0 bytes): it holds no database.");
    if (!bytes.startsWith(SQLiteHeader)) return fails("The file is not a database file.");
    const auto at = [&](int offset) { return reinterpret_cast<const uchar*>(bytes.constData()) + offset; };
    if (bytes.size() < HeaderSize)
        return fails(Damaged, QString("It is cut short: it holds %1 bytes, less than its header.").arg(size));
    header.walMode = *at(18) == 2 || *at(19) == 2;
    header.writeVersion = *at(18);
    const quint32 changes = qFromBigEndian<quint32>(at(24)), pages = qFromBigEndian<quint32>(at(28));
    const quint32 pagesWrittenAt = qFromBigEndian<quint32>(at(92));
    qint64 pageSize = qFromBigEndian<quint16>(at(16));
    if (pageSize == 1) pageSize = 65536;
    if (wholeFile && pages != 0 && changes == pagesWrittenAt && size < pageSize * pages)
        return fails(Damaged, QString("It is cut short: it holds %1 bytes, and its header counts %2 pages of %3 bytes "
                                      "(%4 bytes).")
                                  .arg(size)
                                  .arg(pages)
                                  .arg(pageSize)
                                  .arg(pageSize * pages));
    return {};
}

// The header of the file at `path`, before the engine is given it: a missing file, one that is no
// file (a device or a pipe is never opened: reading one may wait for ever, or never end), or none
// that begins as a database.
DatabaseFault readHeader(const QString& path, bool wholeFile, Header& header) {
    struct stat entry {};
    if (::stat(QFile::encodeName(path).constData(), &entry) != 0)
        return errno == ENOENT || errno == ENOTDIR ? fails("The file could not be found.")
                                                   : fails("The file could not be read.", systemError(errno), true);
    if (const QString kind = kindOfEntry(entry.st_mode); !kind.isEmpty()) {
        DatabaseFault fault = fails("It is " + kind + ", not a file.");
        fault.remedy = "Only a database file can be opened.";
        return fault;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fails("The file could not be read.", file.errorString(), true);
    return headerFault(file.read(HeaderSize), file.size(), wholeFile, header);
}

// The header of the file open on `descriptor`, whatever its name leads to now. The file is read
// where it is, never opened and closed again: closing any descriptor of a file drops every lock
// the process holds on it.
DatabaseFault readHeaderThrough(int descriptor, bool wholeFile, Header& header) {
    struct stat entry {};
    QByteArray bytes(HeaderSize, '\0');
    const ssize_t got = ::fstat(descriptor, &entry) == 0 ? ::pread(descriptor, bytes.data(), HeaderSize, 0) : -1;
    if (got < 0) return fails("The file could not be read.", systemError(errno), true);
    bytes.truncate(got);
    return headerFault(bytes, entry.st_size, wholeFile, header);
}

// Reads the files of `set` in turn into a print of the bytes of each, each copied to the file of
// the same place in `copies` when that is given; false with `error` set when one can not be read
// or copied whole. The first is read through `firstDescriptor` where that is given. Every write of
// a copy is checked, its last one and its closing included.
bool readSet(const QStringList& set, QList<QByteArray>& prints, QString& error, const QStringList& copies = {},
             int firstDescriptor = -1) {
    prints.clear();
    for (qsizetype i = 0; i < set.size(); ++i) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QFile source(set[i]), copy(copies.value(i));
        const int descriptor = i == 0 ? firstDescriptor : -1;
        struct stat entry {};
        if (descriptor >= 0 ? ::fstat(descriptor, &entry) != 0 : !source.open(QIODevice::ReadOnly)) {
            error = descriptor >= 0 ? systemError(errno) : source.errorString();
            return false;
        }
        if (!copies.isEmpty() && !copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            error = copy.errorString();
            return false;
        }
        hash.addData(QByteArray::number(descriptor >= 0 ? qint64(entry.st_size) : source.size()));
        const auto next = [&](QByteArray& chunk, qint64 offset) {
            if (descriptor < 0) return !(chunk = source.read(1 << 20)).isEmpty();
            chunk.resize(1 << 20);
            const ssize_t got = ::pread(descriptor, chunk.data(), chunk.size(), offset);
            if (got < 0) error = systemError(errno);
            chunk.truncate(std::max<ssize_t>(got, 0));
            return got > 0;
        };
        QByteArray chunk;
        for (qint64 offset = 0; next(chunk, offset); offset += chunk.size()) {
            hash.addData(chunk);
            // A write cut short is tried on: the next one tells why it stopped.
            for (qint64 done = 0, wrote = 0; copy.isOpen() && done < chunk.size(); done += wrote) {
                if ((wrote = copy.write(chunk.constData() + done, chunk.size() - done)) <= 0) {
                    error = copy.error() != QFileDevice::NoError ? copy.errorString() : "the copy could not be written";
                    return false;
                }
            }
        }
        if (descriptor >= 0 ? !error.isEmpty() : source.error() != QFileDevice::NoError) {
            if (descriptor < 0) error = source.errorString();
            return false;
        }
        if (copy.isOpen()) {
            const bool flushed = copy.flush();
            copy.close();
            if (!flushed || copy.error() != QFileDevice::NoError) {
                error = copy.errorString();
                return false;
            }
        }
        prints << hash.result();
    }
    return true;
}

// Whether this process may delete `path`: it may write to the folder, and where the folder keeps
// each user's files to their owner (its sticky bit, as /tmp has), the file or the folder is its own.
bool deletable(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    struct stat file {}, dir {};
    if (!writable(folder) || ::stat(QFile::encodeName(path).constData(), &file) != 0 ||
        ::stat(QFile::encodeName(folder).constData(), &dir) != 0)
        return false;
    const uid_t self = ::geteuid();
    return !(dir.st_mode & S_ISVTX) || self == 0 || file.st_uid == self || dir.st_uid == self;
}

// The checks of the contents, on a connection that only reads.
DatabaseFault checkContents(const QString& path) {
    SQLDatabase db;
    db.setDatabaseFile(path);
    db.setReadOnly(true);
    if (!db.Connect()) return fails(NotOpened, db.ErrorMessage(), true);
    return checkDatabaseContents(db);
}

// The header check and the checks of the contents of a copy with nothing beside it that the
// engine would apply to it.
DatabaseFault checkUnjournaled(const QString& path) {
    Header header;
    if (DatabaseFault fault = readHeader(path, true, header)) return fault;
    return checkContents(path);
}

// The file the engine uses for `path`, with every link in its path, folders too, followed to its
// end, as the engine follows them before it looks for what lies beside the file.
QString engineFile(const QString& path) {
    const QFileInfo info(path);
    if (const QString target = info.canonicalFilePath(); !target.isEmpty()) return target;
    return info.isSymLink() ? info.symLinkTarget() : path;
}

// What shows that an entry of the file system was replaced or its content changed. Not the time
// of its last change of status: the engine, run by root, gives a journal it opens the owner of the
// database, which changes only that.
struct Identity {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0;
    bool operator==(const Identity&) const = default;
    bool sameFile(const Identity& other) const {
        return present && other.present && device == other.device && inode == other.inode;
    }
};

Identity identityOf(const struct stat& entry) {
    return {true, entry.st_dev, entry.st_ino, entry.st_size,
            qint64(entry.st_mtim.tv_sec) * 1000000000 + entry.st_mtim.tv_nsec};
}

// By name; a journal or WAL of 0 bytes holds nothing, and stands as no entry.
Identity entryIdentity(const QString& path, bool companion = false) {
    struct stat entry {};
    if (::stat(QFile::encodeName(path).constData(), &entry) != 0 || (companion && S_ISREG(entry.st_mode) &&
                                                                       entry.st_size == 0))
        return {};
    return identityOf(entry);
}

Identity descriptorIdentity(int descriptor) {
    struct stat entry {};
    return descriptor >= 0 && ::fstat(descriptor, &entry) == 0 ? identityOf(entry) : Identity{};
}

// Whether the engine counts the journal beside `file` as one a crash left, which it applies when it
// opens the file: not while another connection holds a writer's lock (the journal is that
// writer's), nor when it is empty or its header is zeros (a persistent journal after its save, or
// one a crash left before it wrote its header).
bool hotJournal(const QString& file, const SharedFileLock& lock) {
    QFile journal(file + "-journal");
    char first = 0;
    return QFileInfo(journal).isFile() && journal.open(QIODevice::ReadOnly) && journal.getChar(&first) &&
           first != 0 && !lock.writerActive();
}

// What checking a file found: the fault; whether the path is a link; the file the engine uses; the
// engine's shared lock on it, held from before the check until the connection is made, so that no
// save is committed meanwhile; the file's identity through that lock's descriptor; the set the
// engine takes as the file (the file, a journal it applies, a WAL) with the identity of each as it
// was checked and, when it was checked on a copy, the print of each file's bytes; whether the
// engine applies a journal when it opens the file (a save that a crash cut off: it writes to the
// file and deletes the journal); whether the file is in WAL mode (the engine opens it only where
// it may make its -shm and -wal beside it); and whether the set changed while it was checked, when
// what the check found tells nothing of it.
struct Inspection {
    DatabaseFault fault;
    bool link = false;
    QString file;
    std::unique_ptr<SharedFileLock> lock;
    Identity database;
    QStringList set;
    QList<Identity> identities;
    QList<QByteArray> prints;
    bool appliesJournal = false;
    bool walMode = false;
    bool changed = false;
};

// Whether the name no longer leads to the file checked, whether what lies beside it changed, or
// the engine would now apply to it what the check left out: a journal whose writer is gone, a WAL.
bool changedSince(const Inspection& found) {
    if (entryIdentity(found.file) != found.database) return true;
    for (qsizetype i = 1; i < found.set.size(); ++i)
        if (entryIdentity(found.set[i], true) != found.identities.value(i)) return true;
    const QString journal = found.file + "-journal", wal = found.file + "-wal";
    return (!found.set.contains(wal) && entryIdentity(wal, true).present) ||
           (!found.set.contains(journal) && found.lock && hotJournal(found.file, *found.lock));
}

// Whether the bytes of the set differ from those that were copied: a WAL a writer added to, a file
// the engine wrote the WAL's pages into, within the same tick of the file system's clock.
bool copiedSetChanged(const Inspection& found) {
    if (found.prints.size() != found.set.size()) return false;
    QList<QByteArray> now;
    QString error;
    return !readSet(found.set, now, error, {}, found.lock ? found.lock->descriptor() : -1) || now != found.prints;
}

// While a copy is checked, SIGTERM, SIGHUP and SIGINT (a logout, an interrupt) first remove it,
// then end the program as they would have. Only a signal whose action is the standard one, which
// would end the program and leave the copy, is taken: one the program ignores stays ignored, and
// a handler of its own stays in charge. The handler only unlinks names made before it may run.
class CopyRemoval {
public:
    CopyRemoval() = default;
    CopyRemoval(const CopyRemoval&) = delete;
    CopyRemoval& operator=(const CopyRemoval&) = delete;
    // From now on, until destroyed: the files `copy`, `copy`-journal, -wal and -shm, then `folder`.
    void arm(const QString& folder, const QString& copy) {
        const QByteArray base = QFile::encodeName(copy);
        const QByteArray names[] = {base, base + "-journal", base + "-wal", base + "-shm", QFile::encodeName(folder)};
        for (const QByteArray& name : names)
            if (name.size() >= PATH_MAX) return;
        int count = 0;
        for (const QByteArray& name : names) std::memcpy(paths[count++], name.constData(), name.size() + 1);
        pathCount = count;
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        sigemptyset(&action.sa_mask);
        for (int number : Signals) sigaddset(&action.sa_mask, number);
        for (int i = 0; i < SignalCount; ++i) {
            struct sigaction current {};
            taken[i] = sigaction(Signals[i], nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
                       current.sa_handler == SIG_DFL && sigaction(Signals[i], &action, &previous[i]) == 0;
        }
    }
    ~CopyRemoval() {
        for (int i = 0; i < SignalCount; ++i)
            if (taken[i]) sigaction(Signals[i], &previous[i], nullptr);
        pathCount = 0;
    }

private:
    static constexpr int SignalCount = 3;
    static constexpr int Signals[SignalCount] = {SIGTERM, SIGHUP, SIGINT};
    static void removeAndEnd(int signal) {
        const int count = pathCount;
        for (int i = 0; i + 1 < count; ++i) ::unlink(paths[i]);
        if (count > 0) ::rmdir(paths[count - 1]);
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        sigaction(signal, &standard, nullptr);
        ::raise(signal);  // delivered with its standard action once this handler returns
    }
    static inline char paths[5][PATH_MAX] = {};
    static inline volatile sig_atomic_t pathCount = 0;
    struct sigaction previous[SignalCount] {};
    bool taken[SignalCount] = {};
};

// The name every private folder of a check begins with; six characters follow.
const char* const CopyFolderPrefix = ".yarrowen-check-";

// Empties the folder open on `folder` of its files, then removes `name` from the folder open on
// `place`. A folder that holds anything else is left.
void removeCopyFolder(int place, const QByteArray& name, int folder) {
    const int listing = ::dup(folder);
    if (DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr) {
        while (const dirent* entry = ::readdir(entries))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlinkat(folder, entry->d_name, 0);
        ::closedir(entries);
    } else if (listing >= 0) {
        ::close(listing);
    }
    ::unlinkat(place, name.constData(), AT_REMOVEDIR);
}

// A private folder for a copy, in `place`. It is locked for as long as it lives, so that no other
// check takes it for one left behind; it goes with what the check put in it.
class CopyFolder {
public:
    explicit CopyFolder(const QString& place) {
        const QByteArray where = QFile::encodeName(place);
        // Another check may take a folder for one left behind in the moment before it is locked:
        // the lock is then had on a folder that is gone, and another is made.
        for (int attempt = 0; attempt < 3 && descriptor < 0; ++attempt) {
            QByteArray name = where + "/" + CopyFolderPrefix + "XXXXXX";
            if (!::mkdtemp(name.data())) {
                error = systemError(errno);
                return;
            }
            const int opened = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat held {}, named {};
            if (opened >= 0 && ::flock(opened, LOCK_EX) == 0 && ::fstat(opened, &held) == 0 &&
                ::stat(name.constData(), &named) == 0 && held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
                descriptor = opened;
                folder = QFile::decodeName(name);
            } else if (opened >= 0) {
                error = systemError(errno);
                ::close(opened);
            }
        }
        if (descriptor < 0 && error.isEmpty()) error = "the folder was taken away as it was made";
    }
    ~CopyFolder() {
        if (descriptor < 0) return;
        const int place = ::open(QFile::encodeName(QFileInfo(folder).absolutePath()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        removeCopyFolder(place, QFile::encodeName(QFileInfo(folder).fileName()), descriptor);
        if (place >= 0) ::close(place);
        ::close(descriptor);
    }
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;
    bool isValid() const { return descriptor >= 0; }
    QString path() const { return folder; }
    QString errorString() const { return error; }

private:
    QString folder, error;
    int descriptor = -1;
};

// Removes from `place` the private folders of checks whose program is gone (ended by SIGKILL, or
// by a power cut); one that a running check holds locked is left.
void removeLeftCopies(const QString& place) {
    const int folder = ::open(QFile::encodeName(place).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    const int listing = ::dup(folder);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries && listing >= 0) ::close(listing);
    QList<QByteArray> names;
    while (const dirent* entry = entries ? ::readdir(entries) : nullptr)
        if (std::strncmp(entry->d_name, CopyFolderPrefix, std::strlen(CopyFolderPrefix)) == 0) names << entry->d_name;
    if (entries) ::closedir(entries);
    for (const QByteArray& name : names) {
        const int left = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (left < 0) continue;
        if (::flock(left, LOCK_EX | LOCK_NB) == 0) removeCopyFolder(folder, name, left);
        ::close(left);
    }
    ::close(folder);
}

// The temporary folder, as named: $TMPDIR, else /tmp.
QString temporaryFolder() {
    const QString named = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(named.isEmpty() ? QString("/tmp") : named);
}

// Why no private folder for a copy that needs `room` bytes can be made in `place`: it is missing,
// it is no folder, it can not be written to, or it lacks room; none when one may be.
enum class PlaceProblem { None, Missing, NoFolder, NotWritable, Room };

PlaceProblem placeProblem(const QString& place, qint64 room, QString& said) {
    struct stat entry {};
    if (::stat(QFile::encodeName(place).constData(), &entry) != 0) {
        said = errno == ENOENT ? QString("it does not exist") : systemError(errno);
        return errno == ENOENT ? PlaceProblem::Missing : PlaceProblem::NotWritable;
    }
    if (!S_ISDIR(entry.st_mode)) {
        said = "it is not a folder";
        return PlaceProblem::NoFolder;
    }
    if (::faccessat(AT_FDCWD, QFile::encodeName(place).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        said = "it can not be written to (" + systemError(errno) + ")";
        return PlaceProblem::NotWritable;
    }
    const QStorageInfo storage(place);
    if (storage.isValid() && storage.bytesAvailable() < room) {
        said = QString("there is not room: %1 bytes are free, and the check needs %2").arg(storage.bytesAvailable()).arg(room);
        return PlaceProblem::Room;
    }
    return PlaceProblem::None;
}

// What the user can do about the temporary folder `place`, as what it lacks calls for.
QString placeRemedy(const QString& place, PlaceProblem problem) {
    const QString shown = QDir::toNativeSeparators(place);
    switch (problem) {
    case PlaceProblem::Missing:
        return "Make the folder " + shown + " (or set TMPDIR to a folder with room), and try again.";
    case PlaceProblem::NoFolder:
        return shown + " is not a folder: set TMPDIR to a folder with room, and try again.";
    case PlaceProblem::NotWritable:
        return "Make " + shown + " writable (or set TMPDIR to a folder with room), and try again.";
    default:
        return "Make room in " + shown + " (or set TMPDIR to a folder with room), and try again.";
    }
}

// Checks `found`'s set on a copy made in a private folder in `place`, after the engine applied
// what lies beside the file to the copy: false with `problem` set when no whole copy could be made
// there; otherwise found.fault tells what the check of the copy found. The file is read through
// the descriptor its lock is held by.
bool checkCopyIn(const QString& place, Inspection& found, QString& problem) {
    CopyRemoval removal;  // ends after the folder is gone
    CopyFolder folder(place);
    if (!folder.isValid()) {
        problem = folder.errorString();
        return false;
    }
    const QString copy = QDir(folder.path()).filePath("copy");
    removal.arm(folder.path(), copy);
    QStringList copies;
    for (const QString& file : found.set) copies << copy + file.mid(found.set[0].size());
    reach(CheckStage::Copying);
    if (!readSet(found.set, found.prints, problem, copies, found.lock->descriptor())) return false;
    reach(CheckStage::CopyMade);
    {
        SQLDatabase db;
        db.setDatabaseFile(copy);
        // The WAL goes into the copy, which is then left in rollback mode.
        if (!db.Connect() || !db.SQLExecute("PRAGMA wal_checkpoint(TRUNCATE)") ||
            !db.SQLExecute("PRAGMA journal_mode=DELETE")) {
            found.fault = fails(NotOpened, db.ErrorMessage(), true);
            return true;
        }
    }
    // A journal that the engine applied is gone.
    found.appliesJournal = found.set.contains(found.set[0] + "-journal") && !QFileInfo::exists(copy + "-journal");
    found.fault = checkUnjournaled(copy);
    return true;
}

// The engine would write to the file, and beside it, to apply what lies there: it does so on a
// copy of the set, in the temporary folder, or where that can not hold it beside the file, whose
// folder must be writable anyway for the engine to apply it there. The copy needs room for the
// set, and as much again as lies beside the file, which the engine moves into the copy (a WAL's
// index besides). A copy that could not be made because the set changed meanwhile (a WAL that a
// writer added to) blames no folder: the set is checked again.
void checkOnCopy(Inspection& found) {
    qint64 room = 64 * 1024;
    for (qsizetype i = 0; i < found.set.size(); ++i) {
        const qint64 size = QFileInfo(found.set[i]).size();
        room += i == 0 ? size : 2 * size + size / 64;
    }
    const QString temporary = temporaryFolder(), beside = QFileInfo(found.set[0]).absolutePath();
    QStringList places{temporary};
    if (QFileInfo(beside).canonicalFilePath() != QFileInfo(temporary).canonicalFilePath()) places << beside;
    QStringList refusals;
    PlaceProblem temporaryLacks = PlaceProblem::Room;
    for (const QString& place : places) {
        QString problem;
        const PlaceProblem lacks = placeProblem(place, room, problem);
        if (place == temporary && lacks != PlaceProblem::None) temporaryLacks = lacks;
        if (lacks == PlaceProblem::None && checkCopyIn(place, found, problem)) return;
        if (changedSince(found)) {
            found.changed = true;
            return;
        }
        refusals << "In " + QDir::toNativeSeparators(place) + ": " + problem + ".";
    }
    found.fault = fails("It could not be checked: no whole copy of it and of what lies beside it could be made, "
                        "in the temporary folder or beside it.",
                        refusals.join(CR), true);
    found.fault.remedy = placeRemedy(temporary, temporaryLacks);
}

// The file is in use: another program holds it locked past the busy wait.
DatabaseFault inUse(const QString& reason = {}) {
    DatabaseFault fault = fails("It is in use: another program holds it locked.", reason, true);
    fault.remedy = "Try again when that program has finished with it.";
    return fault;
}

// One check of the file at `path`, holding the engine's shared lock on it throughout: no save is
// committed to it meanwhile, and a journal is only ever taken with the file as the engine takes it.
Inspection inspect(const QString& path) {
    Inspection found;
    found.link = QFileInfo(path).isSymLink();
    found.file = engineFile(path);
    const QString& file = found.file;
    Header header;
    // Only a database file is given to the engine.
    if ((found.fault = readHeader(file, false, header))) return found;
    for (const QString& place : {temporaryFolder(), QFileInfo(file).absolutePath()}) removeLeftCopies(place);
    found.lock = std::make_unique<SharedFileLock>(file);
    if (!found.lock->held()) {
        found.fault = found.lock->busy() ? inUse(found.lock->errorMessage()) : fails(NotOpened, found.lock->errorMessage(), true);
        return found;
    }
    found.database = descriptorIdentity(found.lock->descriptor());
    if (entryIdentity(file) != found.database) {
        found.changed = true;
        return found;
    }
    if ((found.fault = readHeaderThrough(found.lock->descriptor(), false, header))) return found;
    found.set << file;
    found.identities << found.database;
    for (const char* companion : Companions) {
        struct stat entry {};
        if (::stat(QFile::encodeName(file + companion).constData(), &entry) != 0) continue;
        if (const QString kind = kindOfEntry(entry.st_mode); !kind.isEmpty()) {
            const QString name = QFileInfo(file + companion).fileName();
            found.fault = fails("Beside it, " + name + " is " + kind + ", not a file: the engine takes it for the " +
                                    (companion == Companions[0] ? "journal" : "WAL") +
                                    " of the file, and can not open the file while it is there.",
                                {}, true);
            found.fault.remedy = "Move " + name + " away from beside it, and try again.";
            return found;
        }
        if (companion == Companions[0] && !hotJournal(file, *found.lock)) continue;
        found.set << file + companion;
        found.identities << entryIdentity(file + companion, true);
    }
    found.walMode = header.walMode || found.set.contains(file + "-wal");
    // Alone, the file is as the lock holds it; with a WAL, the engine may be writing the WAL's pages
    // into it, and only the copy, the WAL applied, tells whether it is whole.
    if (found.set.size() == 1 && !found.walMode) {
        if (!(found.fault = readHeaderThrough(found.lock->descriptor(), true, header)))
            found.fault = checkContents(file);
    } else {
        checkOnCopy(found);
    }
    // What was found of a set that changed meanwhile tells nothing of it.
    if (found.fault && (changedSince(found) || copiedSetChanged(found))) found.changed = true;
    return found;
}

// Why the engine can not open `found`'s file for use where it may not write, or nothing.
DatabaseFault unwritableFault(const Inspection& found, const QString& reason = {}) {
    const QString& path = found.set.value(0);
    const bool folderWritable = writable(QFileInfo(path).absolutePath());
    const QString cutOff = "A save to it was cut off, and the journal beside it must be applied before it can be used; ";
    DatabaseFault fault;
    if (found.appliesJournal && !writable(path))
        fault = fails(cutOff + "the file can not be written to.");
    else if (found.appliesJournal && !folderWritable)
        fault = fails(cutOff + "the folder it lies in can not be written to.");
    else if (found.appliesJournal && !deletable(path + "-journal"))
        fault = fails(cutOff + "the journal can not be removed from the folder it lies in.");
    else if (found.walMode && !folderWritable)
        fault = fails("It is in WAL mode, which the engine opens only where it can write beside it; the folder it "
                      "lies in can not be written to.");
    fault.reason = reason;
    fault.unreadable = fault.unwritable = bool(fault);
    return fault;
}

// The name of `file` as the message gives it: beside a link's target, its whole path.
QString shownName(const Inspection& found, const QString& file) {
    return found.link ? QDir::toNativeSeparators(file) : QFileInfo(file).fileName();
}

// The journal the engine began to apply to the file and could not finish, or nothing: the journal
// is still there as it was, and the file's bytes changed.
QString appliedJournal(const Inspection& found) {
    const qsizetype journal = found.set.indexOf(found.set.value(0) + "-journal");
    if (!found.appliesJournal || journal < 0 || found.prints.size() != found.set.size()) return {};
    QList<QByteArray> now;
    QString error;
    if (!readSet({found.set[0], found.set[journal]}, now, error) || now[1] != found.prints[journal] ||
        now[0] == found.prints[0])
        return {};
    return shownName(found, found.set[journal]);
}

// The fault as the message tells it: the file a link leads to, and what lies beside it.
DatabaseFault described(const Inspection& found) {
    DatabaseFault fault = found.fault;
    if (found.link) fault.target = QDir::toNativeSeparators(found.file);
    for (const QString& file : found.set.mid(1)) fault.beside << shownName(found, file);
    return fault;
}

// A file that changed each time it was checked.
DatabaseFault changedEachTime(const QString& path) {
    DatabaseFault fault = fails("It changed each time it was checked: another program is writing to it, or putting "
                                "other files in its place.",
                                {}, true);
    fault.remedy = "Close the program that is changing it, and try again.";
    if (QFileInfo(path).isSymLink()) fault.target = QDir::toNativeSeparators(engineFile(path));
    return fault;
}
}  // namespace

bool writable(const QString& path) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

QString noFileAt(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0) return {};
    if (!S_ISLNK(entry.st_mode)) {
        const QString kind = kindOfEntry(entry.st_mode);
        return kind.isEmpty() ? QString() : "It is " + kind + ", not a file.";
    }
    const QString target = QDir::toNativeSeparators(QFileInfo(path).symLinkTarget());
    if (::stat(name.constData(), &entry) != 0)
        return errno == ELOOP ? "It is a link that leads round in a loop (" + systemError(ELOOP) + ")."
                              : "It is a link to " + target + ", where nothing is (" + systemError(errno) + ").";
    const QString kind = kindOfEntry(entry.st_mode);
    return kind.isEmpty() ? QString() : "It is a link to " + target + ", which is " + kind + ", not a file.";
}

const QStringList& requiredTables() {
    static const QStringList names{"ProgramPrefs",    "TheTables", "Commentary",      "Dictionary_Default",
                                   "ENGLISH_DEFAULT", "HexChains", "TRIGRAMS_DEFAULT"};
    return names;
}

DatabaseFault checkDatabaseHeader(const QString& path) {
    Header header;
    return readHeader(path, true, header);
}

DatabaseFault checkDatabaseFile(const QString& path) {
    for (int attempt = 0; attempt < CheckAttempts; ++attempt)
        if (const Inspection found = inspect(path); !found.changed) return described(found);
    return changedEachTime(path);
}

DatabaseFault openDatabaseFile(SQLDatabase& db, const QString& path) {
    // Another program may write to the file, or put another in its place, while it is checked or
    // before the connection is made: the connection is kept only to the set as it was checked.
    for (int attempt = 0; attempt < CheckAttempts; ++attempt) {
        Inspection found = inspect(path);
        if (found.changed) continue;
        // A journal is applied to the file only where the engine can finish: it writes the file back
        // as it was before the save, then deletes the journal.
        if (!found.fault && found.appliesJournal) found.fault = unwritableFault(found);
        if (found.fault) return described(found);
        reach(CheckStage::Checked);
        // The engine is not given a file other than the one checked: it might apply a journal to it.
        if (changedSince(found)) continue;
        // To apply a journal, the engine takes the file for itself.
        if (found.appliesJournal) found.lock.reset();
        reach(CheckStage::Connecting);
        db.setDatabaseFile(found.file);
        if (db.Connect()) {
            // The file the engine holds open is the file checked; it writes to it only to apply its
            // journal.
            struct stat opened {};
            const Identity held = db.openedFileStatus(opened) ? identityOf(opened) : Identity{};
            if (found.appliesJournal ? held.sameFile(found.database) : held == found.database) return {};
            db.Close();
            continue;
        }
        if (db.ErrorIsBusy()) {
            found.fault = inUse(db.ErrorMessage());
            return described(found);
        }
        found.fault = unwritableFault(found, db.ErrorMessage());
        if (!found.fault) found.fault = fails(NotOpened, db.ErrorMessage(), true);
        found.fault.applied = appliedJournal(found);
        return described(found);
    }
    return changedEachTime(path);
}

void setDatabaseCheckHook(std::function<void(CheckStage stage)> hook) { checkHook() = std::move(hook); }

QString headerReadOnlyReason(const QString& path) {
    Header header;
    if (readHeader(engineFile(path), false, header) || header.writeVersion <= 2) return {};
    return QString("Its header says that only a later version of the database engine may write to it (write version "
                   "%1); this one only reads it.")
        .arg(header.writeVersion);
}

DatabaseFault checkDatabaseSound(SQLDatabase& db) {
    // The first finding is enough to tell; the whole list can be long.
    auto rows = db.SQLSelect("PRAGMA quick_check(1)");
    if (!rows) return fails("The file could not be read.", db.ErrorMessage(), true);
    if (rows->RecordCount() == 1 && rows->IdxField(1).StringValue() == "ok") return {};
    return fails(Damaged, findings(*rows));
}

DatabaseFault checkRequiredTable(RecordSet& tables, const QString& name) {
    for (tables.MoveFirst(); !tables.isEOF(); tables.MoveNext())
        if (sameTableName(tables.IdxField(1).StringValue(), name)) return {};
    return fails("Required Table " + name + " not found. " + CR + "Connection to this database is being stopped.");
}

DatabaseFault checkCatalogue(SQLDatabase& db, RecordSet& tables) {
    for (tables.MoveFirst(); !tables.isEOF(); tables.MoveNext()) {
        const QString name = tables.IdxField(1).StringValue();
        // The name is bound as a value, so any table name is looked up safely.
        auto entry = db.SQLSelect("Select * from TheTables where " + catalogueRowCondition(), {name});
        if (db.Error() || !entry) return fails(CatalogueError, db.ErrorMessage());
        if (entry->isEOF())
            return fails("Missing table from TheTables, aborting operation." + CR + "The table " + name +
                    " has no row there.");
    }
    return {};
}

DatabaseFault checkTableColumns(SQLDatabase& db) {
    for (const QString& table : requiredTables()) {
        QStringList wanted = fixedTableColumns(table);
        for (const DefaultTable& textTable : DefaultTables)
            if (table == textTable.name)
                wanted = textTableIntegerColumns(textTable.kind) + textTableTextColumns(textTable.kind);
        if (wanted.isEmpty()) continue;
        auto columns = db.FieldSchema(table);
        if (!columns) return fails(QString("The table %1 could not be read.").arg(table), db.ErrorMessage(), true);
        const QStringList missing = missingColumns(*columns, wanted);
        if (!missing.isEmpty()) return fails(incompleteTableText(table, {missingColumnsNote(missing)}));
    }
    // The settings are read from, and written to, the first row; nothing makes one.
    auto prefs = db.SQLSelect("SELECT * FROM ProgramPrefs LIMIT 1");
    if (!prefs) return fails("The table ProgramPrefs could not be read.", db.ErrorMessage(), true);
    if (prefs->isEOF()) return fails(incompleteTableText("ProgramPrefs", {"It has no row."}));
    return {};
}

DatabaseFault checkDatabaseContents(SQLDatabase& db) {
    if (DatabaseFault fault = checkDatabaseSound(db)) return fault;
    auto tables = db.TableSchema();
    if (!tables) return fails(CatalogueError, db.ErrorMessage(), true);
    for (const QString& name : requiredTables())
        if (DatabaseFault fault = checkRequiredTable(*tables, name)) return fault;
    if (DatabaseFault fault = checkCatalogue(db, *tables)) return fault;
    return checkTableColumns(db);
}

QString databaseFaultMessage(const QString& file, const DatabaseFault& fault, const QString& outcome) {
    QStringList lines;
    if (fault.unreadable)
        lines << "No database Connection for file named " + file + ".";
    else
        lines << "Database for file " + file << "Does Not Pass as a yarrowen database.";
    if (!fault.target.isEmpty()) lines << "It is a link to " + fault.target + ", the file the engine uses.";
    lines << fault.problem;
    if (!fault.reason.isEmpty()) lines << fault.reason;
    // A journal or a WAL belongs to the file as it is; put beside a copy, the engine would apply it
    // to the copy.
    const QString beside = fault.beside.join(" and ");
    const QString restore = "restore it from a copy" +
                            (beside.isEmpty() ? "." : ", and move " + beside + " away with it: it belongs to this file.");
    QString written = "Nothing has been written to it" + (beside.isEmpty() ? "." : ", nor to " + beside + " beside it.");
    QString advice = "If it holds your work, " + restore;
    if (!fault.applied.isEmpty()) {
        written = "The engine began to apply " + fault.applied + " to it and could not finish: keep " + fault.applied +
                  " beside it, and the engine finishes when the file is next opened.";
        advice = "Make sure the file and its folder can be written to, and try again.";
    } else if (!fault.remedy.isEmpty()) {
        advice = fault.remedy;
    } else if (fault.unwritable) {
        advice = "Make the file and its folder writable, and try again.";
    } else if (fault.unreadable) {
        advice = "If another program is using it, close that program and try again; if it is damaged, " + restore;
    }
    lines << written + " " + advice << outcome;
    return lines.join(CR);
}
