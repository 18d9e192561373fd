/*
 * Pure functions without state: the zoom cycle on clicks, the divisor correction, the
 * page-to-pixel canvas size, and the placement of the canvas and the scroll bars.
 */
#include "tableprint/PreviewGeometry.h"

#include <QtGlobal>

namespace tableprint {

ZoomStep NextZoom(int state)
{
    switch (state) {
    case 2:
        return {3, 1.0, PreviewPointer::Arrow};
    case 3:
        return {4, 2.2, PreviewPointer::Diamond};
    default:
        return {2, 1.4, PreviewPointer::Diamond};
    }
}

double CorrectedBi(double Bi, double requested, double realised)
{
    if (!(requested > 0) || !(realised > 0))
        return Bi;
    // For example, 9 points requested and 9.9 realised is a fraction e of 0.1, so the divisor is
    // multiplied by 1.2.
    return Bi * (2.0 * realised / requested - 1.0);
}

QSize CanvasPixels(const QSizeF& pageTwips, double Bi, double twipsPerPixelX, double twipsPerPixelY)
{
    if (!(Bi > 0) || !(twipsPerPixelX > 0) || !(twipsPerPixelY > 0))
        return QSize();
    // For example, the A4 width of 11906 twips at Bi 1.4 and 15 twips per pixel gives
    // qRound(566.95), which is 567 pixels.
    return QSize(qRound(pageTwips.width() / Bi / twipsPerPixelX), qRound(pageTwips.height() / Bi / twipsPerPixelY));
}

PreviewPlacement PlacePreview(const QSize& client, const QSize& canvas, int vBarWidth, int hBarHeight, int vValue,
                              int hValue)
{
    PreviewPlacement p;
    const bool taller = canvas.height() > client.height();
    const bool wider = canvas.width() > client.width();

    if (taller) {
        p.vShown = true;
        p.vBar = QRect(client.width() - vBarWidth, 0, vBarWidth, client.height());
        // For example, a canvas 1000 high in a client area 600 high, with a horizontal bar of 17,
        // gives a range of 417.
        p.vMax = qMax(0, canvas.height() - client.height() + (wider ? hBarHeight : 0));
        p.vValue = qBound(0, vValue, p.vMax);
        p.canvas.setY(-p.vValue);
    }

    if (wider) {
        p.hShown = true;
        const int barWidth = qMax(0, client.width() - vBarWidth);
        p.hBar = QRect(0, client.height() - hBarHeight, barWidth, hBarHeight);
        p.hMax = qMax(0, canvas.width() - barWidth);
        p.hValue = qBound(0, hValue, p.hMax);
        p.canvas.setX(-p.hValue);
    } else {
        // Integer division truncates. For example, a client 800 wide with a canvas 600 wide and a
        // shown bar of 17 gives x = 91.
        p.canvas.setX((client.width() - canvas.width() - (p.vShown ? vBarWidth : 0)) / 2);
    }
    return p;
}

}  // namespace tableprint
