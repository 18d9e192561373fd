// Placeholder until the dispatcher lands.
#include "printing/TblPrint.h"

#include "platform/printer/Printer.h"

namespace basPrintTv {
QVariantList cItems;
bool bTaoDa = false;
int iPrintMode = 0;
bool bSale = false;
float sngLeft = 10, sngTop = 10, sngScale = 1, sngBi = 1;
platform::Printer* objOut = nullptr;
int iCardLine = 0;
InvoiceValues invoice;
static Layout g_test[32] = {};
Layout LayoutFor(int mode) { return mode >= 0 && mode < 32 ? g_test[mode] : nullptr; }
bool LayoutBuilt(int mode) { return LayoutFor(mode) != nullptr; }
void SetLayoutForTests(int mode, Layout layout)
{
    if (mode >= 0 && mode < 32)
        g_test[mode] = layout;
}
void LoadPrintSettings() {}
}  // namespace basPrintTv

TblPrint::TblPrint() = default;
TblPrint::~TblPrint() = default;
void TblPrint::SetInfo()
{
    basPrintTv::cItems = cContent;
    basPrintTv::iPrintMode = iPrintTvMode;
    basPrintTv::invoice = invoice;
}
void TblPrint::doPrint(int iNUMS)
{
    SetInfo();
    basPrintTv::iCardLine = iNUMS;
    printer_ = bWithPrinter ? platform::Printer::ForSeat() : nullptr;
    basPrintTv::objOut = bWithPrinter ? printer_.get() : pObj;
    if (auto layout = basPrintTv::LayoutFor(iPrintTvMode))
        layout();
    if (bWithPrinter)
        printer_->EndDoc();
}
void TblPrint::doSetup() {}
