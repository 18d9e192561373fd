#pragma once
// What the cashier is told when a document of a confirmation cannot be
// printed. Most tabs print before they write, so a printer that fails there
// leaves the whole transaction unrecorded, to be confirmed again; tabs 1 and
// 13 store their new record first, so there only the papers are missing and
// the transaction must not be done a second time.
#include <QString>

namespace business {

// The number of the printer's errors (no printer, no print service, a job
// the server did not take, a file that could not be written).
inline constexpr int kPrinterError = 482;

struct PrintFailure {
    QString caption;        // the transaction's word, the tab's caption
    bool stored = false;    // its records were written before the documents
    bool charged = false;   // it writes a charge row
    bool untickable = false;  // unticking 打印票据 leaves it nothing to print
    QString reason;         // the printer's own description of the failure
};

QString PrintFailureText(const PrintFailure& f);

}  // namespace business
