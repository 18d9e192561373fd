#pragma once
// The printer settings of this seat: section "Printer" of the program's
// settings (application "Kestrune"). Printer::ForSeat prints by them; the
// document renderer takes the paper from them.
#include <QPageLayout>
#include <QPageSize>
#include <QString>

namespace platform {

struct SeatPrinter {
    QString name;                  // empty: the CUPS default destination
    QPageSize pageSize;            // invalid: the printer's own paper
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString outputFile;            // not empty: a PDF file instead of a printer
};

SeatPrinter ReadSeatPrinter();

// "A4", "B5", "Letter" … (QPageSize keys and names, any case) or "WxH" in
// millimetres ("140x90", "140.5X90"); an invalid size for anything else.
QPageSize ParsePageSize(const QString& text);

}  // namespace platform
