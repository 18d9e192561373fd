/*
 * Lets a stored copy of a document be drawn through the layouts, which read only the shared state
 * of basPrintTv. FromModule copies that state into a document. Draw writes the document into it
 * for one layout run, and a scoped ModuleState puts the earlier values back when Draw returns or
 * throws.
 */
#include "printing/fPrintDoc.h"

namespace printing {

namespace {

// Everything a layout reads, kept and put back.
class ModuleState {
public:
    // Takes every value that Draw overwrites, so the destructor restores exactly those.
    ModuleState()
        : items_(basPrintTv::cItems), taoDa_(basPrintTv::bTaoDa), mode_(basPrintTv::iPrintMode),
          sale_(basPrintTv::bSale), left_(basPrintTv::sngLeft), top_(basPrintTv::sngTop),
          scale_(basPrintTv::sngScale), bi_(basPrintTv::sngBi), out_(basPrintTv::objOut),
          cardLine_(basPrintTv::iCardLine), invoice_(basPrintTv::invoice)
    {
    }
    // Also runs during stack unwinding, so a layout that throws still leaves the shared state as
    // it found it.
    ~ModuleState()
    {
        basPrintTv::cItems = items_;
        basPrintTv::bTaoDa = taoDa_;
        basPrintTv::iPrintMode = mode_;
        basPrintTv::bSale = sale_;
        basPrintTv::sngLeft = left_;
        basPrintTv::sngTop = top_;
        basPrintTv::sngScale = scale_;
        basPrintTv::sngBi = bi_;
        basPrintTv::objOut = out_;
        basPrintTv::iCardLine = cardLine_;
        basPrintTv::invoice = invoice_;
    }
    // Not copyable, so each capture is restored exactly once.
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

private:
    QVariantList items_;
    bool taoDa_;
    int mode_;
    bool sale_;
    float left_, top_, scale_, bi_;
    platform::Printer* out_;
    int cardLine_;
    basPrintTv::InvoiceValues invoice_;
};

}  // namespace

// objOut is not copied: the output is passed to Draw on each call.
fPrintDoc fPrintDoc::FromModule()
{
    fPrintDoc d;
    d.items = basPrintTv::cItems;
    d.mode = basPrintTv::iPrintMode;
    d.taoDa = basPrintTv::bTaoDa;
    d.sale = basPrintTv::bSale;
    d.left = basPrintTv::sngLeft;
    d.top = basPrintTv::sngTop;
    d.bi = basPrintTv::sngBi;
    d.scale = basPrintTv::sngScale;
    d.cardLine = basPrintTv::iCardLine;
    d.invoice = basPrintTv::invoice;
    return d;
}

void fPrintDoc::Draw(platform::Printer& out, float drawScale) const
{
    const ModuleState kept;
    basPrintTv::cItems = items;
    basPrintTv::iPrintMode = mode;
    basPrintTv::bTaoDa = taoDa;
    basPrintTv::bSale = sale;
    basPrintTv::sngLeft = left;
    basPrintTv::sngTop = top;
    basPrintTv::sngBi = bi;
    // The preview passes its fitted scale and printing passes 1, whatever scale the document
    // holds.
    basPrintTv::sngScale = drawScale;
    basPrintTv::iCardLine = cardLine;
    basPrintTv::invoice = invoice;
    basPrintTv::objOut = &out;
    // A mode with no layout draws nothing, and the state is restored all the same.
    if (const basPrintTv::Layout layout = basPrintTv::LayoutFor(mode))
        layout();
}

}  // namespace printing
