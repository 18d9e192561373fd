// The printable part of the seat's page, for the print settings window's
// page picture: the same printer and paper the seat prints on.
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/printer/CupsService.h"
#include "platform/printer/PrinterImpl.h"
#include "platform/printer/SeatPrinter.h"

namespace platform {

QSizeF SeatPrintableTwips()
{
    // From millimetres: Qt gives a page in points as whole points only.
    constexpr double kTwipsPerMm = 1440 / 25.4;
    const SeatPrinter seat = ReadSeatPrinter();
    const auto wholePaper = [&seat] {
        const QPageLayout paper(seat.pageSize.isValid() ? seat.pageSize : QPageSize(QPageSize::A4), seat.orientation,
                                QMarginsF(0, 0, 0, 0));
        return paper.fullRect(QPageLayout::Millimeter).size() * kTwipsPerMm;
    };
    // A PDF file is printed from the paper's corner (no margins).
    if (!seat.outputFile.isEmpty())
        return wholePaper();
    // Qt's lookups wait a minute on a print service that does not answer.
    if (AskPrintService().state != PrintService::Answers)
        return wholePaper();
    const QString name = CupsDestination(seat.name);
    if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
        return wholePaper();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        return wholePaper();
    SetPrintablePage(printer, seat.pageSize, seat.orientation);
    return printer.pageLayout().paintRect(QPageLayout::Millimeter).size() * kTwipsPerMm;
}

}  // namespace platform
