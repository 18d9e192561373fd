#pragma once
// The printer the lists and tables of this run print on: empty until the
// operator picks one in the table layout panel, and then that printer until
// the program ends (it is not saved). Documents (receipts, invoices, work
// orders) keep the seat's own printer (SeatPrinter.h).
#include <QString>

namespace platform {

QString CurrentPrinterName();
void SetCurrentPrinterName(const QString& name);

// Where list and table printing go: the run's current printer when one was
// picked, else the seat's printer name (which may be empty: the CUPS
// default destination).
QString ListPrinterName();

}  // namespace platform
