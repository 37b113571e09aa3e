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
#include <algorithm>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the files of `set` in turn into a print of the bytes of each, each copied to the file of
// the same place in `copies` when that is given; fails with why when one can not be read or copied
// whole. The first, the database file, is read through `source`. Every write of a copy is checked,
// its last one and its closing included.
Outcome<QList<QByteArray>> readSet(const QStringList& set, SQLDatabase& source, const QStringList& copies = {}) {
    QList<QByteArray> prints;
    for (qsizetype i = 0; i < set.size(); ++i) {
        QFile companion(set[i]), copy(copies.value(i));
        const qint64 size = i == 0 ? source.fileSize() : companion.open(QIODevice::ReadOnly) ? companion.size() : -1;
        if (size < 0 || (!copies.isEmpty() && !copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered)))
            return Failure{{}, size >= 0 ? copy.errorString() : i == 0 ? QString("it could not be read") : companion.errorString()};
        // A print to tell a change by, not to stand against an adversary: Qt's hash of each chunk.
        QByteArray print = QByteArray::number(size), chunk;
        const auto next = [&](qint64 offset) { return i == 0 ? source.readFile(offset, 1 << 20) : companion.read(1 << 20); };
        for (qint64 offset = 0; !(chunk = next(offset)).isEmpty(); offset += chunk.size()) {
            print += QByteArray::number(qHash(chunk, 0), 36) + ' ';
            // A write cut short is tried on: the next one tells why it stopped.
            for (qint64 done = 0, wrote = 0; copy.isOpen() && done < chunk.size(); done += wrote)
                if ((wrote = copy.write(chunk.constData() + done, chunk.size() - done)) <= 0)
                    return Failure{{}, copy.error() != QFileDevice::NoError ? copy.errorString()
                                                                            : QString("the copy could not be written")};
        }
        copy.close();
        if (QFileDevice& failed = copy.error() != QFileDevice::NoError ? copy : companion;
            failed.error() != QFileDevice::NoError)
            return Failure{{}, failed.errorString()};
        prints << print;
    }
    return prints;
}

// The name every private folder of a check begins with; six characters follow.
const char* const CopyFolderPrefix = ".yarrowen-check-";

// The names in the folder open on `folder`, but . and ..
QList<QByteArray> entriesOf(int folder) {
    QList<QByteArray> names;
    const int listing = ::dup(folder);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries && listing >= 0) ::close(listing);
    while (const dirent* entry = entries ? ::readdir(entries) : nullptr)
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names << entry->d_name;
    if (entries) ::closedir(entries);
    return names;
}

// Empties the folder open on `folder` of its files, then removes `name` from the folder open on
// `place`. A folder that holds anything else is left.
void removeCopyFolder(int place, const QByteArray& name, int folder) {
    for (const QByteArray& entry : entriesOf(folder)) ::unlinkat(folder, entry.constData(), 0);
    ::unlinkat(place, name.constData(), AT_REMOVEDIR);
}

// A private folder for a copy, in `place`, which goes with what the check put in it (the copy and
// what the engine makes beside it) on every path: it is found again by the descriptors held from
// the start, not by name. It is locked for as long as it lives, so that no other check takes it for
// one left behind. While it lives, SIGTERM, SIGHUP and SIGINT (a logout, an interrupt) first remove
// it, then end the program as they would have. Only a signal whose action is the standard one, which
// would end the program and leave the copy, is taken: one the program ignores stays ignored, and a
// handler of its own stays in charge.
class CopyFolder {
public:
    static constexpr const char* Copy = "copy";
    explicit CopyFolder(const QString& place) {
        if ((parent = ::open(QFile::encodeName(place).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) < 0)
            error = systemError(errno);
        // Another check may take a new folder for one left behind before it is locked, and remove
        // it (a folder removed has no link left): another is made.
        for (int attempt = 0; parent >= 0 && descriptor < 0 && attempt < 3; ++attempt) {
            QByteArray made = QFile::encodeName(place) + "/" + CopyFolderPrefix + "XXXXXX";
            if (!::mkdtemp(made.data())) {
                error = systemError(errno);
                return;
            }
            name = made.mid(made.lastIndexOf('/') + 1);
            descriptor = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat held {};
            if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &held) == 0 &&
                held.st_nlink > 0) {
                folder = QFile::decodeName(made);
                takeSignals();
                return;
            }
            error = descriptor < 0 ? systemError(errno) : QString("the folder was taken away as it was made");
            ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
            if (descriptor >= 0) ::close(descriptor);
            descriptor = -1;
        }
    }
    ~CopyFolder() {
        if (descriptor >= 0) removeCopyFolder(parent, name, descriptor);
        for (int i = 0; i < SignalCount; ++i)
            if (taken[i]) sigaction(Signals[i], &previous[i], nullptr);
        armedFolder = -1;
        if (descriptor >= 0) ::close(descriptor);
        if (parent >= 0) ::close(parent);
    }
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;
    bool isValid() const { return descriptor >= 0; }
    QString copyPath() const { return QDir(folder).filePath(Copy); }
    QString errorString() const { return error; }

private:
    void takeSignals() {
        std::memcpy(armedName, name.constData(), std::min<qsizetype>(name.size() + 1, sizeof armedName));
        armedParent = parent;
        armedFolder = descriptor;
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
    // Only calls safe in a signal handler, on what was set before the handler could run.
    static void removeAndEnd(int signal) {
        if (const int folder = armedFolder; folder >= 0) {
            for (const char* file : {"copy", "copy-journal", "copy-wal", "copy-shm"}) ::unlinkat(folder, file, 0);
            ::unlinkat(armedParent, armedName, AT_REMOVEDIR);
        }
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        sigaction(signal, &standard, nullptr);
        ::raise(signal);  // delivered with its standard action once this handler returns
    }
    static constexpr int SignalCount = 3;
    static constexpr int Signals[SignalCount] = {SIGTERM, SIGHUP, SIGINT};
    static inline volatile sig_atomic_t armedFolder = -1, armedParent = -1;
    static inline char armedName[32] = {};
    struct sigaction previous[SignalCount] {};
    bool taken[SignalCount] = {};
    QString folder, error;
    QByteArray name;
    int parent = -1, descriptor = -1;
};

// What the user can do where no copy could be made in `place`, were it the temporary folder.
const char* const OrElse = " (or set TMPDIR to a folder with room), and try again.";
QString makeRoomIn(const QString& place) { return "Make room in " + QDir::toNativeSeparators(place) + OrElse; }

// Fails where no private folder for a copy that needs `room` bytes can be made in `place`: it is
// missing, it is no folder, it can not be written to, or it lacks room; the failure's remedy is
// what the user can do about it, were it the temporary folder.
Outcome<void> checkPlace(const QString& place, qint64 room) {
    const QString shown = QDir::toNativeSeparators(place);
    const auto lacks = [](const QString& why, const QString& remedy) {
        Failure lack{{}, why};
        lack.file.remedy = remedy;
        return lack;
    };
    struct stat entry {};
    if (::stat(QFile::encodeName(place).constData(), &entry) != 0) {
        const int error = errno;
        if (error == ENOENT) return lacks("it does not exist", "Make the folder " + shown + OrElse);
        return lacks(systemError(error), "Make " + shown + " writable" + OrElse);
    }
    if (!S_ISDIR(entry.st_mode))
        return lacks("it is not a folder", shown + " is not a folder: set TMPDIR to a folder with room, and try again.");
    if (::faccessat(AT_FDCWD, QFile::encodeName(place).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int error = errno;
        return lacks("it can not be written to (" + systemError(error) + ")", "Make " + shown + " writable" + OrElse);
    }
    const QStorageInfo storage(place);
    if (storage.isValid() && storage.bytesAvailable() < room)
        return lacks(QString("there is not room: %1 bytes are free, and the check needs %2").arg(QString::number(storage.bytesAvailable()), QString::number(room)),
                     makeRoomIn(place));
    return {};
}

// Checks `found`'s set on a copy made in a private folder in `place`, after the engine applied
// what lies beside the file to the copy: fails with why when no whole copy could be made there;
// otherwise found.checked tells what the check of the copy found.
Outcome<void> checkCopyIn(const QString& place, Inspection& found, SQLDatabase& source) {
    CopyFolder folder(place);
    if (!folder.isValid()) return Failure{{}, folder.errorString()};
    const QString copy = folder.copyPath();
    QStringList copies;
    for (const QString& file : found.set) copies << copy + file.mid(found.set[0].size());
    Outcome<QList<QByteArray>> prints = readSet(found.set, source, copies);
    if (!prints) return prints.failure();
    found.prints = std::move(*prints);
    SQLDatabase db;
    db.setDatabaseFile(copy);
    // The journal or the WAL goes into the copy, which is then left in rollback mode; a file only a
    // later engine may write to is read with its WAL beside it.
    Outcome<void> opened = db.Connect();
    if (opened && !db.isReadOnly()) opened = db.SQLExecute("PRAGMA wal_checkpoint(TRUNCATE)");
    if (opened && !db.isReadOnly()) opened = db.SQLExecute("PRAGMA journal_mode=DELETE");
    if (!opened) {
        found.checked = fails(NotOpened, opened.failure().why, true);
        return {};
    }
    // A journal that the engine applied is gone.
    found.appliesJournal = found.set.contains(found.set[0] + "-journal") && !QFileInfo::exists(copy + "-journal");
    found.checked = checkDatabaseContents(db);
    return {};
}

// The temporary folder, as named: $TMPDIR, else /tmp.
QString temporaryFolder() {
    const QString named = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(named.isEmpty() ? QString("/tmp") : named);
}

// Removes from `place` the private folders of checks whose program is gone.
void removeLeftCopiesIn(const QString& place) {
    const int folder = ::open(QFile::encodeName(place).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    for (const QByteArray& name : entriesOf(folder)) {
        if (!name.startsWith(CopyFolderPrefix)) continue;
        const int left = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (left < 0) continue;
        if (::flock(left, LOCK_EX | LOCK_NB) == 0) removeCopyFolder(folder, name, left);
        ::close(left);
    }
    ::close(folder);
}

}  // namespace

void removeLeftCopies(const QString& file) {
    for (const QString& place : {temporaryFolder(), QFileInfo(file).absolutePath()}) removeLeftCopiesIn(place);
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
    QString remedy;
    for (const QString& place : places) {
        Outcome<void> copied = checkPlace(place, room);
        if (copied) copied = checkCopyIn(place, found, source);
        if (copied) {
            // What was found of a set that changed meanwhile tells nothing of it.
            found.changed = !found.checked && setChanged(found, source);
            return;
        }
        if ((found.changed = setChanged(found, source))) return;
        const Failure& lack = copied.failure();
        if (place == temporary) remedy = lack.file.remedy.isEmpty() ? makeRoomIn(place) : lack.file.remedy;
        refusals << "In " + QDir::toNativeSeparators(place) + ": " + lack.why + ".";
    }
    Failure uncopied = fails("It could not be checked: no whole copy of it and of what lies beside it could be made, "
                             "in the temporary folder or beside it.",
                             refusals.join(CR), true);
    uncopied.file.remedy = remedy;
    found.checked = uncopied;
}

bool setChanged(const Inspection& found, SQLDatabase& source) {
    if (source.fileMoved()) return true;
    for (qsizetype i = 1; i < found.set.size(); ++i)
        if (companionStamp(found.set[i]) != found.identities.value(i)) return true;
    const QString wal = found.file + "-wal";
    if (!found.set.contains(wal) && !companionStamp(wal).isEmpty()) return true;
    if (found.prints.size() != found.set.size()) return false;
    const Outcome<QList<QByteArray>> now = readSet(found.set, source);
    return !now || *now != found.prints;
}

QString appliedJournal(const Inspection& found, SQLDatabase& db) {
    const qsizetype journal = found.set.indexOf(found.file + "-journal");
    if (!found.appliesJournal || journal < 0 || found.prints.size() != found.set.size()) return {};
    const Outcome<QList<QByteArray>> now = readSet({found.file, found.set[journal]}, db);
    if (!now || (*now)[1] != found.prints[journal] || (*now)[0] == found.prints[0]) return {};
    return shownName(found, found.set[journal]);
}
