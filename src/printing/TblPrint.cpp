// The dispatcher: binds a document to the shared layout state and prints it,
// one print job per doPrint.
#include "printing/TblPrint.h"

#include "platform/printer/Printer.h"
#include "printing/fPrint.h"
#include "printing/fx.h"

TblPrint::TblPrint() = default;

TblPrint::~TblPrint()
{
    // The layouts must not draw on a surface that went with this object.
    if (printer_ && basPrintTv::objOut == printer_.get())
        basPrintTv::objOut = nullptr;
}

void TblPrint::SetInfo()
{
    fx::InitFrameMetrics();
    basPrintTv::cItems = cContent;
    basPrintTv::iPrintMode = iPrintTvMode;
    basPrintTv::bTaoDa = blnTaoDa;
    basPrintTv::invoice = invoice;
    // The seat's printer is opened by doPrint, one job each: binding a
    // document for the settings window must not need a printer at all.
    if (basPrintTv::objOut == printer_.get())
        basPrintTv::objOut = nullptr;
    printer_.reset();
    basPrintTv::objOut = bWithPrinter ? nullptr : pObj;
    basPrintTv::LoadPrintSettings();
    basPrintTv::sngScale = basPrintTv::sngBi;
}

void TblPrint::doPrint(int iNUMS)
{
    basPrintTv::iCardLine = iNUMS;
    SetInfo();
    if (bWithPrinter) {
        printer_ = platform::Printer::ForSeat();
        basPrintTv::objOut = printer_.get();
    }

    // Paper is printed at full size whatever the preview's zoom.
    struct ScaleKept {
        float kept = basPrintTv::sngScale;
        ~ScaleKept() { basPrintTv::sngScale = kept; }
    } scale;
    basPrintTv::sngScale = 1;

    try {
        if (auto layout = basPrintTv::LayoutFor(iPrintTvMode))
            layout();
        if (bWithPrinter)
            printer_->EndDoc();
    } catch (...) {
        // The job is dropped whole: nothing half drawn reaches the printer.
        if (bWithPrinter) {
            if (basPrintTv::objOut == printer_.get())
                basPrintTv::objOut = nullptr;
            printer_.reset();
        }
        throw;
    }
}

void TblPrint::doSetup()
{
    fPrint::doSetup();
}
