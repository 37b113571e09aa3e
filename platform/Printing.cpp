/*
 * Converts a PrinterSetup to and from its tagged setup string, reports its page sizes in points,
 * and runs the page-setup and printer dialogs. OpenPrinterDialog builds a QPrinter from the
 * setup's layout, lets the user choose, and hands the printer to a PrintOutput wrapped in a
 * Graphics. The printer and file chosen are kept for the next dialog in the same run.
 */
#include "platform/Printing.h"

#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/PrintOutput.h"

#include <QPageSize>
#include <QPrinter>
#include <QStringList>

namespace {

// Always the first field of a setup string; setSetupString refuses any text whose first field
// differs.
const QString kSetupTag = QStringLiteral("yarrowen-page-setup");

// Up to ten significant digits with no padding, so 36 is written "36", not "36.000000".
QString pointsText(double value) { return QString::number(value, 'g', 10); }

// Two or four numbers joined by ","; false when the text is not that.
bool parseNumbers(const QString& text, int count, std::vector<double>& numbers) {
    const QStringList parts = text.split(',');
    if (parts.size() != count) return false;
    // Cleared only once the count fits, so a count mismatch leaves the vector as it was.
    numbers.clear();
    for (const QString& part : parts) {
        bool ok = false;
        const double value = part.trimmed().toDouble(&ok);
        if (!ok) return false;
        numbers.push_back(value);
    }
    return true;
}

bool parsePageSize(const QString& text, QPageSize& size) {
    // Named sizes are tried first by key, such as "A4"; Custom is skipped.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto sizeId = static_cast<QPageSize::PageSizeId>(id);
        if (sizeId != QPageSize::Custom && QPageSize::key(sizeId) == text) {
            size = QPageSize(sizeId);
            return true;
        }
    }
    std::vector<double> numbers;
    // "612x792" becomes "612,792" for parseNumbers, so a comma in place of the x is also accepted.
    if (!parseNumbers(QString(text).replace('x', ','), 2, numbers)) return false;
    if (numbers[0] <= 0 || numbers[1] <= 0) return false;
    // ExactMatch keeps the given points instead of snapping to a nearby named size.
    size = QPageSize(QSizeF(numbers[0], numbers[1]), QPageSize::Point, QString(), QPageSize::ExactMatch);
    return size.isValid();
}

}  // namespace

PrinterSetup::PrinterSetup()
    : layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point) {}

QString PrinterSetup::SetupString() const {
    const QPageSize size = layout.pageSize();
    QString sizeText;
    if (size.id() != QPageSize::Custom) {
        sizeText = QPageSize::key(size.id());
    } else {
        const QSizeF points = size.size(QPageSize::Point);
        sizeText = pointsText(points.width()) + "x" + pointsText(points.height());
    }
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    return QStringList{kSetupTag,
                       "size=" + sizeText,
                       QString("orientation=") + (layout.orientation() == QPageLayout::Landscape ? "landscape" : "portrait"),
                       "margins=" + pointsText(margins.left()) + "," + pointsText(margins.top()) + "," +
                           pointsText(margins.right()) + "," + pointsText(margins.bottom()),
                       "resolution=" + QString::number(HorizontalResolution) + "," + QString::number(VerticalResolution)}
        .join(';');
}

bool PrinterSetup::setSetupString(const QString& setup) {
    const QStringList parts = setup.split(';');
    // Exactly four name=value fields in any order; a name may repeat, and a missing one is caught
    // below.
    if (parts.size() != 5 || parts[0] != kSetupTag) return false;
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::vector<double> margins, resolution;
    for (int i = 1; i < parts.size(); ++i) {
        const QString name = parts[i].section('=', 0, 0);
        // Everything after the first "=", so a stray "=" ends up in the value and fails its parse.
        const QString value = parts[i].section('=', 1);
        if (name == "size") {
            if (!parsePageSize(value, size)) return false;
        } else if (name == "orientation") {
            if (value != "portrait" && value != "landscape") return false;
            orientation = value == "landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
        } else if (name == "margins") {
            if (!parseNumbers(value, 4, margins)) return false;
        } else if (name == "resolution") {
            if (!parseNumbers(value, 2, resolution) || resolution[0] <= 0 || resolution[1] <= 0) return false;
        } else {
            return false;
        }
    }
    // Orientation alone may be absent (a repeated field fills its place) and then stays portrait.
    if (!size.isValid() || margins.empty() || resolution.empty()) return false;
    const QMarginsF pageMargins(margins[0], margins[1], margins[2], margins[3]);
    // Built without margins so fullRect is the whole sheet, with width and height swapped for
    // landscape.
    QPageLayout candidate(size, orientation, QMarginsF(), QPageLayout::Point);
    // Margins must leave a printable area.
    if (pageMargins.left() < 0 || pageMargins.top() < 0 || pageMargins.right() < 0 || pageMargins.bottom() < 0)
        return false;
    const QRectF sheet = candidate.fullRect(QPageLayout::Point);
    // On A4 portrait (595 points wide), margins of 300 and 300 give 600 ≥ 595 and the text is
    // refused.
    if (pageMargins.left() + pageMargins.right() >= sheet.width() ||
        pageMargins.top() + pageMargins.bottom() >= sheet.height())
        return false;
    // With no minimum margins, any non-negative margins that passed the checks above are taken as
    // given.
    candidate.setMinimumMargins(QMarginsF());
    candidate.setMargins(pageMargins);
    // Members change only here, after every check, so a refused text leaves the setup untouched.
    layout = candidate;
    HorizontalResolution = Int(resolution[0]);
    VerticalResolution = Int(resolution[1]);
    return true;
}

// The sheet less its margins: the default A4 portrait gives 595 − 72 = 523.
int PrinterSetup::Width() const { return Int(layout.paintRect(QPageLayout::Point).width()); }
int PrinterSetup::Height() const { return Int(layout.paintRect(QPageLayout::Point).height()); }
int PrinterSetup::PageWidth() const { return Int(layout.fullRect(QPageLayout::Point).width()); }
int PrinterSetup::PageHeight() const { return Int(layout.fullRect(QPageLayout::Point).height()); }

bool PageSetupDialog(PrinterSetup& setup) {
    WaitForUser wait;
    return dialogs().pageSetup(setup);
}

namespace {
// The printer or file chosen last in this run, which the next printer dialog offers.
struct LastTarget {
    QString printer, file;
};
LastTarget lastTarget;
}  // namespace

std::shared_ptr<Graphics> OpenPrinterDialog(const PrinterSetup* setup, bool* cancelled) {
    const PrinterSetup defaults;
    const QPageLayout& page = setup ? setup->layout : defaults.layout;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Painting then starts inside the margins, matching Width and Height.
    printer->setFullPage(false);
    printer->setPageLayout(page);
    if (!lastTarget.printer.isEmpty()) printer->setPrinterName(lastTarget.printer);
    if (!lastTarget.file.isEmpty()) printer->setOutputFileName(lastTarget.file);
    bool chosen = false;
    {
        WaitForUser wait;
        chosen = dialogs().printerDialog(*printer);
    }
    // Set both ways, so a reused flag never stays true after a confirmed dialog.
    if (cancelled) *cancelled = !chosen;
    if (!chosen) return nullptr;
    // Remembered before the output opens, so a file that cannot be written is still offered next
    // time.
    lastTarget = {printer->printerName(), printer->outputFileName()};
    // The dialog may have changed the page; the setup's layout is put back.
    printer->setPageLayout(page);
    auto graphics = std::make_shared<Graphics>(std::make_unique<PrintOutput>(std::move(printer)));
    if (graphics->Cancelled()) return graphics;  // its file can not be written: finish() says why
    if (!graphics->painter().isActive()) return nullptr;
    std::shared_ptr<Progress> progress = dialogs().progress("Printing page %1");
    // The lambda holds the progress dialog alive for as long as the Graphics keeps the callback.
    graphics->setPageProgress([progress](int page) { return progress->step(page); });
    return graphics;
}
