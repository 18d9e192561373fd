#pragma once
#include <QRect>

class QWidget;

// Window places and sizes are kept in twips (1/1440 inch), as the forms were
// laid out; 15 twips make a pixel at 96 dots per inch. The factor of each axis
// comes from the primary screen's logical resolution.
namespace platform {
double TwipsPerPixelX();
double TwipsPerPixelY();
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);
// A rectangle given as left, top, width, height in twips, in pixels.
QRect TwipsRect(double left, double top, double width, double height);
// Places a control at left, top with width and height, all in twips.
void PlaceTwips(QWidget* w, double left, double top, double width, double height);
}
