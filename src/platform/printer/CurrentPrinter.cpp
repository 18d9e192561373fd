/*
 * Keeps one printer name for the whole process in a function-local static; ListPrinterName falls
 * back to the seat printer when that name is empty.
 */
#include "platform/printer/CurrentPrinter.h"

#include "platform/printer/SeatPrinter.h"

namespace platform {

namespace {
QString& current()
{
    static QString name;
    return name;
}
}  // namespace

QString CurrentPrinterName() { return current(); }

void SetCurrentPrinterName(const QString& name) { current() = name; }

QString ListPrinterName()
{
    return current().isEmpty() ? ReadSeatPrinter().name : current();
}

}  // namespace platform
