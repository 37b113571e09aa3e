// The entry and its kind: what lies under the file's name and beside it, before the engine is
// given it. Nothing here opens the file: closing any descriptor of it would drop the locks the
// process holds on it.
#include "core/DatabaseCheckStages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What an entry of the file system is, when it is not a file: "a folder", "a device" ...
QString kindOfEntry(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    return S_ISREG(mode) ? QString() : "no file";
}

}  // namespace

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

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

QString engineFile(const QString& path) {
    const QFileInfo info(path);
    if (const QString target = info.canonicalFilePath(); !target.isEmpty()) return target;
    return info.isSymLink() ? info.symLinkTarget() : path;
}

Outcome<void> checkEntry(const QString& file) {
    struct stat entry {};
    if (::stat(QFile::encodeName(file).constData(), &entry) != 0)
        return errno == ENOENT || errno == ENOTDIR ? fails("The file could not be found.")
                                                   : fails("The file could not be read.", systemError(errno), true);
    // A device or a pipe is never given to the engine: reading one may wait for ever, or never end.
    if (const QString kind = kindOfEntry(entry.st_mode); !kind.isEmpty()) {
        Failure fault = fails("It is " + kind + ", not a file.");
        fault.file.remedy = "Only a database file can be opened.";
        return fault;
    }
    for (const char* companion : {"-journal", "-wal"}) {
        if (::stat(QFile::encodeName(file + companion).constData(), &entry) != 0) continue;
        if (const QString kind = kindOfEntry(entry.st_mode); !kind.isEmpty()) {
            const QString name = QFileInfo(file + companion).fileName();
            Failure fault = fails("Beside it, " + name + " is " + kind + ", not a file: the engine takes it for the " +
                                      (companion[1] == 'j' ? "journal" : "WAL") +
                                      " of the file, and can not open the file while it is there.",
                                  {}, true);
            fault.file.remedy = "Move " + name + " away from beside it, and try again.";
            return fault;
        }
    }
    return {};
}

QByteArray companionStamp(const QString& path) {
    struct stat entry {};
    if (::stat(QFile::encodeName(path).constData(), &entry) != 0 || (S_ISREG(entry.st_mode) && entry.st_size == 0))
        return {};
    return QByteArray::number(quint64(entry.st_dev)) + ' ' + QByteArray::number(quint64(entry.st_ino)) + ' ' +
           QByteArray::number(qint64(entry.st_size)) + ' ' + QByteArray::number(qint64(entry.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(entry.st_mtim.tv_nsec));
}
