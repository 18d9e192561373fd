#pragma once
// The document the print settings window works on: its own copy of what
// TblPrint bound last (content, mode, offsets, 套打, zoom, card line, the
// invoice's window values), so that documents printed while the window
// stands open change neither what it shows nor what it saves.
//
// The layouts read the shared state of basPrintTv; Draw puts this copy there
// for one drawing and puts back what was there, whatever the layout does.
#include <QVariantList>

#include "printing/basPrintTv.h"

namespace platform {
class Printer;
}

namespace printing {

struct fPrintDoc {
    QVariantList items;
    int mode = 0;
    bool taoDa = false;
    bool sale = false;
    float left = 10, top = 10;   // offsets, mm
    float bi = 1;                // preview zoom
    float scale = 1;             // drawing scale of the preview
    int cardLine = 0;
    basPrintTv::InvoiceValues invoice;

    // The document bound now.
    static fPrintDoc FromModule();
    // Runs the layout of `mode` on `out` at `drawScale`; the layout's errors
    // reach the caller, the shared state restored.
    void Draw(platform::Printer& out, float drawScale) const;
};

}  // namespace printing
