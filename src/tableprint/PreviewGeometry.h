#pragma once
// The preview's plain rules: the zoom steps, the correction of the zoom
// divisor for the font size the system realises, the canvas's size for a
// page, and where the canvas and the two scroll bars stand in the window.
// All sizes here are screen pixels.
#include <QRect>
#include <QSize>
#include <QSizeF>

namespace tableprint {

// One click on the canvas: the state after it, the divisor and which pointer
// the canvas shows (the plain four-headed arrow at the printed size, the one
// on a black diamond when reduced).
enum class PreviewPointer { Arrow, Diamond };
struct ZoomStep {
    int state;
    double Bi;
    PreviewPointer pointer;
};
// 2 → 3 (1.0, the arrow); 3 → 4 (2.2, the diamond); any other → 2 (1.4, the
// diamond).
ZoomStep NextZoom(int state);

// The divisor corrected for the size the system realised (`realised`) when
// it was asked for `requested` points: a size realised larger by a fraction
// e enlarges the divisor by 2e, one smaller reduces it by 2e. Without a
// usable answer (a size of 0 or less) the divisor stays.
double CorrectedBi(double Bi, double requested, double realised);

// An A4 page in twips.
inline constexpr QSizeF kA4Twips{11906, 16838};

// The canvas of a page of `pageTwips` reduced by Bi, on a screen of the
// given twips per pixel (rounded to whole pixels).
QSize CanvasPixels(const QSizeF& pageTwips, double Bi, double twipsPerPixelX, double twipsPerPixelY);

// Where the canvas and the bars go in a client area. A bar that is not
// shown keeps its range at 0.
struct PreviewPlacement {
    QPoint canvas;                 // the canvas's top-left corner
    bool vShown = false, hShown = false;
    QRect vBar, hBar;              // valid when shown
    int vMax = 0, hMax = 0;        // the bars' ranges (from 0)
    int vValue = 0, hValue = 0;    // the bars' values, held within their ranges
};
// The page is taller than the client area: the vertical bar takes the whole
// height at the right edge and its range lets the page's bottom come up past
// the horizontal bar when that one is shown as well; else the canvas stands
// at the top. The page is wider: the horizontal bar runs along the bottom,
// the vertical bar's width short of the right edge; else the canvas is
// centred in the width the vertical bar leaves.
PreviewPlacement PlacePreview(const QSize& client, const QSize& canvas, int vBarWidth, int hBarHeight, int vValue,
                              int hValue);

}  // namespace tableprint
