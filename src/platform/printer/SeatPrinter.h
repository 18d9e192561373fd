#pragma once
// The printer settings of this seat: section "Printer" of the program's
// settings (application "Kestrune"). Printer::ForSeat prints by them; the
// document renderer takes the paper from them.
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

namespace platform {

struct SeatPrinter {
    QString name;                  // empty: the CUPS default destination
    QPageSize pageSize;            // invalid: the printer's own paper
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString outputFile;            // not empty: a PDF file instead of a printer
};

SeatPrinter ReadSeatPrinter();
// Stores a choice where ReadSeatPrinter finds it (PageSize as PageSizeText
// gives it, Orientation "Portrait"/"Landscape").
void WriteSeatPrinter(const SeatPrinter& seat);

// The part of the seat's page that can be printed on, in twips: the printable
// area of the named CUPS printer (or the CUPS default) on the seat's paper;
// the whole paper for a PDF file, when there is no printer at all or when
// the print service does not answer; A4 portrait when no paper is set.
// Never throws.
QSizeF SeatPrintableTwips();

// "A4", "B5", "Letter" … (QPageSize keys and names, any case) or "WxH" in
// millimetres ("140x90", "140.5X90"); an invalid size for anything else.
QPageSize ParsePageSize(const QString& text);
// The text ParsePageSize reads back: the key of a named size ("A4"), "WxH" in
// millimetres to a tenth for any other ("140x90", "140.5x90"), empty for an
// invalid size.
QString PageSizeText(const QPageSize& size);

}  // namespace platform
