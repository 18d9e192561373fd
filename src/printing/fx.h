#pragma once
// Frames drawn around a control on the container it stands in: raised,
// sunken, etched, a drop shadow, plain grey rings, and the two-ring 3D frame.
// Everything is in the container's pixels, drawn with the painter the
// container's paint event opens (Qt paints only there):
//
//   void Backdrop::paintEvent(QPaintEvent*)
//   {
//       QPainter p(this);
//       fx::DrawFrame(p, page, this, 0, 4, 1);   // the page's drop shadow
//   }
//
// Styles: 0 raised (`width` one-pixel rings, white top and left, dark grey
// bottom and right), 1 sunken (the colours swapped), 2 etched (two
// rectangles of pen `width` a pixel apart, the lower right white, the upper
// left dark grey), 3 the etch swapped, 4 drop shadow (a white line on the
// rectangle, a 4-pixel dark grey band 3 pixels right of it from 8 pixels
// below its top, and one 3 pixels below it from 8 pixels right of its left
// edge), 5 `width` light grey rings, 6 the 3D frame (Draw3DFrame); any other
// style draws nothing. Rings that repeat grow outward, a pixel each.
#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

namespace fx {

struct FrameColours {
    QColor white, lightGrey, darkGrey;
};

// Sets the three frame colours, once (white, light grey C0C0C0, dark grey
// 808080). The drawing routines set them too when nobody has.
void InitFrameMetrics();
const FrameColours& Colours();

// The frame of `control` on `container` (an ancestor of it), its rectangle
// widened by `offset` pixels on every side.
void DrawFrame(QPainter& p, const QWidget* control, const QWidget* container, int offset, int style, int width);
// The frame of a rectangle given in the painter's pixels (right and bottom
// the last pixels inside it, as QRect keeps them).
void DrawFrameRect(QPainter& p, int style, int width, const QRect& r);
// Just outside the control: an inner ring black on the top and left and light
// grey on the bottom and right, and an outer ring dark grey on the top and
// left and white on the bottom and right.
void Draw3DFrame(QPainter& p, const QWidget* control, const QWidget* container);

}  // namespace fx
