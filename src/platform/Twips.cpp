/*
 * Converts between twips and pixels through the primary screen's logical dots per inch, read
 * afresh on every call, and places widgets by rectangles given in twips.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace platform {
namespace {
double dpi(bool horizontal)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return 96.0;
    double d = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    // With no screen or a zero resolution, the fallback of 96 gives 15 twips per pixel.
    return d > 0 ? d : 96.0;
}
}

double TwipsPerPixelX() { return 1440.0 / dpi(true); }
double TwipsPerPixelY() { return 1440.0 / dpi(false); }
// Rounds to the nearest pixel, e.g. 1000 twips at 96 dpi: 1000 / 15 = 66.7, giving 67.
int TwipsToPixelsX(double twips) { return int(std::lround(twips / TwipsPerPixelX())); }
int TwipsToPixelsY(double twips) { return int(std::lround(twips / TwipsPerPixelY())); }
double PixelsToTwipsX(double pixels) { return pixels * TwipsPerPixelX(); }
double PixelsToTwipsY(double pixels) { return pixels * TwipsPerPixelY(); }

QRect TwipsRect(double left, double top, double width, double height)
{
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                 TwipsToPixelsY(height));
}

void PlaceTwips(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(TwipsRect(left, top, width, height));
}
}
