// The messages: what the check found, as the user is told it.
#include "core/DatabaseCheckStages.h"

#include "platform/Types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether this process may delete `path`: it may write to the folder, and where the folder keeps
// each user's files to their owner (its sticky bit, as /tmp has), the file or the folder is its own.
bool deletable(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    struct stat file {}, dir {};
    // A path or folder that can not be looked up counts as not deletable, so the journal test in
    // checkWritable then refuses.
    if (!writable(folder) || ::stat(QFile::encodeName(path).constData(), &file) != 0 ||
        ::stat(QFile::encodeName(folder).constData(), &dir) != 0)
        return false;
    const uid_t self = ::geteuid();
    return !(dir.st_mode & S_ISVTX) || self == 0 || file.st_uid == self || dir.st_uid == self;
}

}  // namespace

const char* const NotOpened = "The file could not be opened.";

// `reason` becomes the failure's why. `unreadable` later picks the heading "No database
// Connection" in databaseFaultMessage, and its advice when nothing weightier is set.
Failure fails(const QString& problem, const QString& reason, bool unreadable) {
    Failure fault{problem, reason};
    fault.file.unreadable = unreadable;
    return fault;
}

Failure inUse(const QString& reason) {
    // Marked unreadable, with a remedy that databaseFaultMessage shows in place of its general
    // advice.
    Failure fault = fails("It is in use: another program holds it locked.", reason, true);
    fault.file.remedy = "Try again when that program has finished with it.";
    return fault;
}

// The order of the tests picks the one problem told. For a journal to apply, the file is tested
// first, then its folder, then whether the journal can be removed; a file in WAL mode needs only
// its folder. When both the file and its folder are unwritable, only the file is named. Success
// when none holds.
Outcome<void> checkWritable(const Inspection& found, const QString& reason) {
    const QString& path = found.file;
    const bool folderWritable = writable(QFileInfo(path).absolutePath());
    const QString cutOff = "A save to it was cut off, and the journal beside it must be applied before it can be used; ";
    QString problem;
    if (found.appliesJournal && !writable(path))
        problem = cutOff + "the file can not be written to.";
    else if (found.appliesJournal && !folderWritable)
        problem = cutOff + "the folder it lies in can not be written to.";
    else if (found.appliesJournal && !deletable(path + "-journal"))
        problem = cutOff + "the journal can not be removed from the folder it lies in.";
    else if (found.walMode && !folderWritable)
        problem = "It is in WAL mode, which the engine opens only where it can write beside it; the folder it "
                  "lies in can not be written to.";
    if (problem.isEmpty()) return {};
    Failure fault = fails(problem, reason, true);
    // Without a remedy or an applied journal, this picks the advice to make the file and its
    // folder writable.
    fault.file.unwritable = true;
    return fault;
}

QString shownName(const Inspection& found, const QString& file) {
    // Behind a link the whole path is shown; otherwise only the name.
    return found.link ? QDir::toNativeSeparators(file) : QFileInfo(file).fileName();
}

Failure described(const Inspection& found) {
    Failure fault = found.checked.failure();
    // The first of the set is the file itself, so only the rest are listed as lying beside it.
    if (found.link) fault.file.target = QDir::toNativeSeparators(found.file);
    for (const QString& file : found.set.mid(1)) fault.file.beside << shownName(found, file);
    return fault;
}

Failure changedEachTime(const QString& path) {
    Failure fault = fails("It changed each time it was checked: another program is writing to it, or putting "
                          "other files in its place.",
                          {}, true);
    fault.file.remedy = "Close the program that is changing it, and try again.";
    // A target is named only when the path is a link, through engineFile.
    if (QFileInfo(path).isSymLink()) fault.file.target = QDir::toNativeSeparators(engineFile(path));
    return fault;
}

QString databaseFaultMessage(const QString& file, const Failure& fault, const QString& outcome) {
    const Failure::FileFindings& found = fault.file;
    QStringList lines;
    if (found.unreadable)
        lines << "No database Connection for file named " + file + ".";
    else
        lines << "Database for file " + file << "Does Not Pass as a yarrowen database.";
    if (!found.target.isEmpty()) lines << "It is a link to " + found.target + ", the file the engine uses.";
    lines << fault.what;
    if (!fault.why.isEmpty()) lines << fault.why;
    // A journal or a WAL belongs to the file as it is; put beside a copy, the engine would apply it
    // to the copy.
    const QString beside = found.beside.join(" and ");
    const QString restore = "restore it from a copy" +
                            (beside.isEmpty() ? "." : ", and move " + beside + " away with it: it belongs to this file.");
    // With beside holding "a-wal" and "a-journal", this reads "Nothing has been written to it, nor
    // to a-wal and a-journal beside it."
    QString written = "Nothing has been written to it" + (beside.isEmpty() ? "." : ", nor to " + beside + " beside it.");
    QString advice = "If it holds your work, " + restore;
    // Advice goes first to an applied journal, then to a remedy, then to an unwritable file, then
    // to an unreadable one. Otherwise it keeps the advice to restore from a copy.
    if (!found.applied.isEmpty()) {
        written = "The engine began to apply " + found.applied + " to it and could not finish: keep " + found.applied +
                  " beside it, and the engine finishes when the file is next opened.";
        advice = "Make sure the file and its folder can be written to, and try again.";
    } else if (!found.remedy.isEmpty()) {
        advice = found.remedy;
    } else if (found.unwritable) {
        advice = "Make the file and its folder writable, and try again.";
    } else if (found.unreadable) {
        advice = "If another program is using it, close that program and try again; if it is damaged, " + restore;
    }
    // The message ends with the written-and-advice line, then `outcome`; all lines are joined with
    // CR.
    lines << written + " " + advice << outcome;
    return lines.join(CR);
}
