#pragma once
// The print dispatcher of the business window's documents. The window sets
// the mode and the content, calls SetInfo, then either doPrint (as often as
// the operator asks for the document again) or, in print-setup mode, doSetup.
//
//   TblPrint p;                          // one per window, reused
//   p.bWithPrinter = true;
//   p.iPrintTvMode = 8;
//   p.cContent = items;
//   p.invoice = values;                  // mode 10 only
//   p.SetInfo();
//   p.doPrint(0);                        // card line for modes 2 and 3
//
// doPrint: binds the document afresh (settings changed meanwhile count),
// draws the mode's layout at scale 1 on the seat's printer (or pObj when
// bWithPrinter is false) and, on the printer, ends the job: one job per call.
// Errors of the printer (none installed, the job refused) are thrown as
// platform::NumberedError 482 with a Chinese description, the job aborted.
#include <QVariantList>

#include <memory>

#include "printing/basPrintTv.h"

namespace platform {
class Printer;
}

class TblPrint {
public:
    TblPrint();
    ~TblPrint();

    int iPrintTvMode = 0;
    bool blnTaoDa = false;             // replaced by the stored setting at once
    QVariantList cContent;
    basPrintTv::InvoiceValues invoice;
    platform::Printer* pObj = nullptr; // the surface when bWithPrinter is false
    bool bWithPrinter = false;

    void SetInfo();
    void doPrint(int iNUMS);
    // Opens the print settings window (fPrint) on the bound document, as
    // its own copy, and sizes its page picture; not modal, returns at once.
    void doSetup();

private:
    std::unique_ptr<platform::Printer> printer_;
};
