#pragma once
// Page setup and the printer. A PrinterSetup is a Qt page layout (page size, orientation,
// margins) with the resolution the program draws at; its setup string is our own text form of
// those values. The printer's drawing context is a Graphics scaled to 72 units per inch.
#include <QPageLayout>
#include <QString>
#include <memory>

class Graphics;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QSaveFile;

class PrinterSetup {
public:
    // The platform's defaults: A4 portrait, half-inch margins, 72 units per inch.
    PrinterSetup();

    // "yarrowen-page-setup;size=A4;orientation=portrait;margins=36,36,36,36;resolution=72,72",
    // sizes and margins in points; a size that has no name is written "WIDTHxHEIGHT".
    QString SetupString() const;
    // Takes the values of a setup string. A text that is not a whole, valid setup string changes
    // nothing and answers false.
    bool setSetupString(const QString& setup);

    // The printable area (the page inside its margins) in units of 1/72 inch: the size of the
    // printer's drawing area.
    int Width() const;
    int Height() const;
    // The whole sheet in units of 1/72 inch.
    int PageWidth() const;
    int PageHeight() const;

    // Units per inch that the program draws in.
    int HorizontalResolution = 72;
    int VerticalResolution = 72;

    QPageLayout layout;
};

// Shows the page-setup dialog for the setup; true when the user confirmed it (the setup then
// holds the choice).
bool PageSetupDialog(PrinterSetup& setup);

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

    // What the pages are drawn on; nullptr when the file can not be written (failure() says why).
    QPagedPaintDevice* device();
    // The chosen file; empty for a printer.
    QString file() const;
    // Ends the page drawn and starts the next; false when what was drawn could not be written.
    bool newPage();
    // Drops the job: the chosen file is left as it was. A printer may still print the pages so far.
    void abort();
    // Puts the whole file in its place once the painter has ended; false when it could not be.
    bool commit();
    // Why the file could not be written, a sentence in the system's words; empty while all is well.
    QString failure() const { return reason; }

private:
    bool written();

    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QSaveFile> saved;
    std::unique_ptr<QPdfWriter> pdf;
    QString reason;
};

// Shows the printer dialog for a printer set up with the page of `setup` (the defaults when it is
// null). Gives the drawing context of the print job, or nullptr when the user cancelled (then
// `cancelled`, when given, is set true) or a printer could not start. A file that can not be
// written gives a context already stopped (Graphics::Cancelled), with its reason
// (Graphics::failure). The page stays the one of `setup` whatever the dialog chose, so what was
// measured is what prints. The print shows its progress, a page at a time, and the user may cancel
// it.
std::shared_ptr<Graphics> OpenPrinterDialog(const PrinterSetup* setup, bool* cancelled = nullptr);
