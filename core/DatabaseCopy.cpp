// The private copy: where the engine would write to the file, or beside it, to apply what lies
// there, the set is first checked on a copy in a private folder, so that a refused file stays as
// it was. The file itself is read through the engine's file object, never opened by name.
#include "core/DatabaseCheckStages.h"

#include "platform/SQLDatabase.h"
#include "platform/Types.h"

#include <QHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the files of `set` in turn into a print of the bytes of each, each copied to the file of
// the same place in `copies` when that is given; false with `error` set when one can not be read
// or copied whole. The first, the database file, is read through `source`. Every write of a copy
// is checked, its last one and its closing included.
bool readSet(const QStringList& set, SQLDatabase& source, QList<QByteArray>& prints, QString& error,
             const QStringList& copies = {}) {
    prints.clear();
    constexpr qint64 Chunk = 1 << 20;
    for (qsizetype i = 0; i < set.size(); ++i) {
        // A print to tell a change by, not to stand against an adversary: Qt's hash of each chunk.
        QByteArray print;
        QFile companion(set[i]), copy(copies.value(i));
        const qint64 size = i == 0 ? source.fileSize() : companion.open(QIODevice::ReadOnly) ? companion.size() : -1;
        if (size < 0) {
            error = i == 0 ? QString("the file could not be read") : companion.errorString();
            return false;
        }
        if (!copies.isEmpty() && !copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            error = copy.errorString();
            return false;
        }
        print = QByteArray::number(size);
        const auto next = [&](qint64 offset) { return i == 0 ? source.readFile(offset, Chunk) : companion.read(Chunk); };
        QByteArray chunk;
        for (qint64 offset = 0; !(chunk = next(offset)).isEmpty(); offset += chunk.size()) {
            print += QByteArray::number(qHash(chunk, 0), 36) + ' ';
            // A write cut short is tried on: the next one tells why it stopped.
            for (qint64 done = 0, wrote = 0; copy.isOpen() && done < chunk.size(); done += wrote) {
                if ((wrote = copy.write(chunk.constData() + done, chunk.size() - done)) <= 0) {
                    error = copy.error() != QFileDevice::NoError ? copy.errorString() : "the copy could not be written";
                    return false;
                }
            }
        }
        if (i > 0 && companion.error() != QFileDevice::NoError) {
            error = companion.errorString();
            return false;
        }
        if (copy.isOpen()) {
            copy.close();
            if (copy.error() != QFileDevice::NoError) {
                error = copy.errorString();
                return false;
            }
        }
        prints << print;
    }
    return true;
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
// check takes it for one left behind; it goes with what the check put in it, on every path: the
// folder it lies in is held open from the start, so it is found again by that, not by name.
class CopyFolder {
public:
    explicit CopyFolder(const QString& place) {
        parent = ::open(QFile::encodeName(place).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0) {
            error = systemError(errno);
            return;
        }
        // Another check may take a folder for one left behind in the moment before it is locked:
        // it then removes it, and another is made.
        for (int attempt = 0; attempt < 3 && descriptor < 0; ++attempt) {
            QByteArray name = QFile::encodeName(place) + "/" + CopyFolderPrefix + "XXXXXX";
            if (!::mkdtemp(name.data())) {
                error = systemError(errno);
                return;
            }
            const QByteArray base = name.mid(name.lastIndexOf('/') + 1);
            const int opened = ::openat(parent, base.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (opened < 0) {
                error = systemError(errno);
                ::unlinkat(parent, base.constData(), AT_REMOVEDIR);
                continue;
            }
            struct stat held {}, named {};
            if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
                // Taken by another check, which removes it.
                error = systemError(errno);
                ::close(opened);
                continue;
            }
            if (::fstat(opened, &held) == 0 && ::fstatat(parent, base.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
                descriptor = opened;
                folder = QFile::decodeName(name);
                this->name = base;
                return;
            }
            // Removed by another check and its name taken since: what is left of it goes.
            error = "the folder was taken away as it was made";
            removeCopyFolder(-1, {}, opened);
            ::close(opened);
        }
        if (error.isEmpty()) error = "the folder was taken away as it was made";
    }
    ~CopyFolder() {
        if (descriptor >= 0) {
            removeCopyFolder(parent, name, descriptor);
            ::close(descriptor);
        }
        if (parent >= 0) ::close(parent);
    }
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;
    bool isValid() const { return descriptor >= 0; }
    QString path() const { return folder; }
    QString errorString() const { return error; }

private:
    QString folder, error;
    QByteArray name;
    int parent = -1, descriptor = -1;
};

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
// there; otherwise found.fault tells what the check of the copy found.
bool checkCopyIn(const QString& place, Inspection& found, SQLDatabase& source, QString& problem) {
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
    if (!readSet(found.set, source, found.prints, problem, copies)) return false;
    reach(CheckStage::CopyMade);
    SQLDatabase db;
    db.setDatabaseFile(copy);
    // The journal or the WAL goes into the copy, which is then left in rollback mode; a file only a
    // later engine may write to is read with its WAL beside it.
    if (!db.Connect() || (!db.isReadOnly() && !(db.SQLExecute("PRAGMA wal_checkpoint(TRUNCATE)") &&
                                                db.SQLExecute("PRAGMA journal_mode=DELETE")))) {
        found.fault = fails(NotOpened, db.ErrorMessage(), true);
        return true;
    }
    // A journal that the engine applied is gone.
    found.appliesJournal = found.set.contains(found.set[0] + "-journal") && !QFileInfo::exists(copy + "-journal");
    found.fault = checkDatabaseContents(db);
    return true;
}

}  // namespace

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

QString temporaryFolder() {
    const QString named = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(named.isEmpty() ? QString("/tmp") : named);
}

// The copy is made in the temporary folder, or where that can not hold it beside the file, whose
// folder must be writable anyway for the engine to apply a journal there. It needs room for the
// set, and as much again as lies beside the file, which the engine moves into the copy (a WAL's
// index besides). A copy that could not be made because the set changed meanwhile (a WAL that a
// writer added to) blames no folder: the set is checked again.
void checkOnCopy(Inspection& found, SQLDatabase& source) {
    qint64 room = 64 * 1024;
    for (qsizetype i = 0; i < found.set.size(); ++i) {
        const qint64 size = i == 0 ? source.fileSize() : QFileInfo(found.set[i]).size();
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
        if (lacks == PlaceProblem::None && checkCopyIn(place, found, source, problem)) {
            // What was found of a set that changed meanwhile tells nothing of it.
            found.changed = found.fault && setChanged(found, source);
            return;
        }
        if ((found.changed = setChanged(found, source))) return;
        refusals << "In " + QDir::toNativeSeparators(place) + ": " + problem + ".";
    }
    found.fault = fails("It could not be checked: no whole copy of it and of what lies beside it could be made, "
                        "in the temporary folder or beside it.",
                        refusals.join(CR), true);
    found.fault.remedy = placeRemedy(temporary, temporaryLacks);
}

bool setChanged(const Inspection& found, SQLDatabase& source) {
    if (source.fileMoved()) return true;
    for (qsizetype i = 1; i < found.set.size(); ++i)
        if (companionIdentity(found.set[i]) != found.identities.value(i)) return true;
    const QString wal = found.file + "-wal";
    if (!found.set.contains(wal) && companionIdentity(wal).present) return true;
    if (found.prints.size() != found.set.size()) return false;
    QList<QByteArray> now;
    QString error;
    return !readSet(found.set, source, now, error) || now != found.prints;
}

QString appliedJournal(const Inspection& found, SQLDatabase& db) {
    const qsizetype journal = found.set.indexOf(found.file + "-journal");
    if (!found.appliesJournal || journal < 0 || found.prints.size() != found.set.size()) return {};
    QList<QByteArray> now;
    QString error;
    if (!readSet({found.file, found.set[journal]}, db, now, error) || now[1] != found.prints[journal] ||
        now[0] == found.prints[0])
        return {};
    return shownName(found, found.set[journal]);
}
