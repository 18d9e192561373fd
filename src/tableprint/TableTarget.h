#pragma once
// A surface a recordset table is drawn on: the preview canvas (an image the
// canvas widget shows) or a page of paper (a printer or a PDF file). The
// table printer and the page composition draw through the painter in the
// target's own pixels and measure texts on its device.
#include <QFont>
#include <QPaintDevice>
#include <QSizeF>

class QPainter;

namespace tableprint {

struct TableTarget {
    QPainter* painter = nullptr;      // null: measure only, draw nothing
    QPaintDevice* device = nullptr;   // texts are measured on it (never null)
    bool printer = false;             // paper: factor k = screenTpp / device tpp
    double dpiX = 96, dpiY = 96;      // device pixels per inch: twips * dpi / 1440
    double screenTppX = 15, screenTppY = 15;   // the screen's twips per pixel
    double Bi = 1;                    // the canvas's zoom divisor: k = 1 / Bi there
    QSizeF pagePixels;                // the page's drawable area, device pixels
    QFont font;                       // the current font (set for the device)

    // Twips to this target's pixels (not rounded).
    double TwipsX(double twips) const { return twips * dpiX / 1440.0; }
    double TwipsY(double twips) const { return twips * dpiY / 1440.0; }
    // Screen pixels to this target's pixels: printer pixels per screen pixel
    // on paper, 1 / Bi on the canvas.
    double FactorX() const { return printer ? screenTppX / (1440.0 / dpiX) : 1.0 / Bi; }
    double FactorY() const { return printer ? screenTppY / (1440.0 / dpiY) : 1.0 / Bi; }
};

// A text's height on the table's pages: its ideographic em box, in pixels of
// `device` (every printed text of the program stands on it; the face's own
// line is nearly one and a half em).
inline double EmPixels(const QFont& font, const QPaintDevice* device)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * device->logicalDpiY() / 72.0;
}

}  // namespace tableprint
