#include "platform/PrintOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's words for an error number, as a sentence.
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)) + "."; }

// What stands in the way of a file put at `path`, where its links lead: something there that is
// not a file, which a file put in its place would replace, or a file the user may not write to.
// Empty when nothing does.
QString inTheWay(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::stat(name.constData(), &entry) != 0) return {};
    if (S_ISREG(entry.st_mode))
        return ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0 ? QString() : systemReason(errno);
    const QString kind = S_ISDIR(entry.st_mode)                              ? "a folder"
                         : S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode) ? "a device"
                         : S_ISFIFO(entry.st_mode)                           ? "a pipe (FIFO)"
                                                                             : "a socket";
    const QFileInfo info(path);
    if (info.isSymLink())
        return "It is a link to " + QDir::toNativeSeparators(info.symLinkTarget()) + ", which is " + kind + ", not a file.";
    return "It is " + kind + ", not a file.";
}

// Why the file could not be written: errno as the failing call left it. Qt's own text for a failed
// write of a QSaveFile is "Unknown error", so without errno the reason is said plainly.
QString writeFailure(const QFileDevice& file, int error) {
    if (error == ENOENT) {
        const QString folder = QFileInfo(file.fileName()).absolutePath();
        if (!QFileInfo::exists(folder)) return "The folder " + QDir::toNativeSeparators(folder) + " does not exist.";
    }
    return error ? systemReason(error) : QString("It could not be written.");
}

}  // namespace

PrintOutput::PrintOutput(std::unique_ptr<QPrinter> chosen) : printer(std::move(chosen)) {
    const QString path = file();
    if (path.isEmpty()) return;
    reason = inTheWay(path);
    if (!reason.isEmpty()) return;
    saved = std::make_unique<QSaveFile>(path);
    errno = 0;
    if (!saved->open(QIODevice::WriteOnly)) {
        reason = writeFailure(*saved, errno);
        return;
    }
    // The PDF the printer would have made, to the file written beside the chosen one.
    pdf = std::make_unique<QPdfWriter>(saved.get());
    pdf->setPdfVersion(printer->pdfVersion());
    pdf->setTitle(printer->docName());
    pdf->setCreator(printer->creator());
    pdf->setResolution(printer->resolution());
    pdf->setPageLayout(printer->pageLayout());
}

PrintOutput::~PrintOutput() = default;

Outcome<QPagedPaintDevice*> PrintOutput::device() {
    if (file().isEmpty()) return printer.get();
    if (!reason.isEmpty()) return Failure{{}, reason};
    return pdf.get();
}

QString PrintOutput::file() const { return printer->outputFileName(); }

Outcome<void> PrintOutput::newPage() {
    const Outcome<QPagedPaintDevice*> pages = device();
    if (!pages) return pages;
    (*pages)->newPage();
    return written();
}

// What was drawn has reached the file. The writer hands over each page as the next starts, and
// each is flushed then, so the first page that can not be written stops the print. (QSaveFile
// does not keep a failed flush's error for commit(): a failure here is never committed.)
Outcome<void> PrintOutput::written() {
    if (!saved || !reason.isEmpty()) return failedOrDone();
    errno = 0;
    if (!saved->flush() || saved->error() != QFileDevice::NoError) reason = writeFailure(*saved, errno);
    return failedOrDone();
}

Outcome<void> PrintOutput::failedOrDone() const {
    if (reason.isEmpty()) return {};
    return Failure{{}, reason};
}

void PrintOutput::abort() {
    // The job is dropped where the print engine can (Qt's CUPS engine cannot: a printer then gets
    // the pages so far); the file written beside the chosen one goes.
    if (saved) saved->cancelWriting();
    else printer->abort();
}

Outcome<void> PrintOutput::commit() {
    if (!saved) return failedOrDone();
    if (const Outcome<void> whole = written(); !whole) {
        saved->cancelWriting();
        return whole;
    }
    errno = 0;
    if (!saved->commit()) reason = writeFailure(*saved, errno);
    return failedOrDone();
}
