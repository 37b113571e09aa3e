#pragma once
#include "platform/Outcome.h"

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QSaveFile;

// Where a print goes: the printer the dialog chose, or for a print to a file a PDF written beside
// the chosen file (in the folder of the file a link leads to) and put in its place only once it is
// whole, as QSaveFile commits: a link stays a link, and until then every file is as it was. What is
// there and is not a regular file (a device, a pipe, a folder), or a file the user may not write
// to, is never printed over.
class PrintOutput {
public:
    explicit PrintOutput(std::unique_ptr<QPrinter> printer);
    ~PrintOutput();
    PrintOutput(const PrintOutput&) = delete;
    PrintOutput& operator=(const PrintOutput&) = delete;

    // What the pages are drawn on, or why the file can not be written. A failure of this class
    // is the reason alone (`why`), a sentence in the system's words.
    Outcome<QPagedPaintDevice*> device();
    // The chosen file; empty for a printer.
    QString file() const;
    // Ends the page drawn and starts the next; fails when what was drawn could not be written.
    Outcome<void> newPage();
    // Drops the job: the chosen file is left as it was. A printer may still print the pages so far.
    void abort();
    // Puts the whole file in its place once the painter has ended, or says why it could not be.
    Outcome<void> commit();

private:
    Outcome<void> written();
    Outcome<void> failedOrDone() const;

    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QSaveFile> saved;
    std::unique_ptr<QPdfWriter> pdf;
    QString reason;  // why the file could not be written; empty while all is well
};
