/*
 * Draws frames in whole pixels with smoothing off. ring and outline are the building blocks,
 * DrawFrameRect picks among them by style inside a saved painter state, and DrawFrame and
 * Draw3DFrame first turn a control into a rectangle on its container. The three colours sit in one
 * file-level set filled on first use.
 */
#include "printing/fx.h"

#include <QPainter>
#include <QWidget>

namespace fx {

namespace {

// Default QColors are invalid, which is how InitFrameMetrics tells that they are not set yet.
FrameColours g_colours;

// One-pixel lines between pixel centres, ends included, never smoothed:
// the rings must sit on whole pixels.
void line(QPainter& p, const QColor& colour, int x1, int y1, int x2, int y2)
{
    // Width 0 is Qt's cosmetic pen: one pixel wide whatever the painter's transform.
    p.setPen(QPen(colour, 0));
    p.drawLine(x1, y1, x2, y2);
}

void ring(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    line(p, topLeft, r.left(), r.top(), r.right(), r.top());
    line(p, topLeft, r.left(), r.top(), r.left(), r.bottom());
    // The bottom and right lines are drawn last, so the bottom-left and top-right corner pixels
    // take the bottomRight colour.
    line(p, bottomRight, r.left(), r.bottom(), r.right(), r.bottom());
    line(p, bottomRight, r.right(), r.top(), r.right(), r.bottom());
}

// The outline of r in a pen `width` pixels wide, its first pixel on r's edge.
void outline(QPainter& p, const QColor& colour, int width, const QRect& r)
{
    const int w = std::max(1, width);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Four filled bands, each at least one pixel wide, so a width of 0 or less still draws a
    // one-pixel outline.
    p.drawRect(r.left(), r.top(), r.width(), w);
    p.drawRect(r.left(), r.bottom() - w + 1, r.width(), w);
    p.drawRect(r.left(), r.top(), w, r.height());
    p.drawRect(r.right() - w + 1, r.top(), w, r.height());
    p.setBrush(Qt::NoBrush);
}

QRect rectOn(const QWidget* control, const QWidget* container)
{
    // A direct child's position is already in the container's pixels; a deeper descendant is
    // mapped through its ancestors.
    const QPoint at = control->parentWidget() == container ? control->pos() : control->mapTo(container, QPoint(0, 0));
    return QRect(at, control->size());
}

void threeD(QPainter& p, const QRect& r)
{
    const FrameColours& c = Colours();
    // The inner ring lies one pixel outside the control and the outer ring two pixels outside.
    ring(p, r.adjusted(-1, -1, 1, 1), Qt::black, c.lightGrey);
    ring(p, r.adjusted(-2, -2, 2, 2), c.darkGrey, c.white);
}

}  // namespace

void InitFrameMetrics()
{
    if (g_colours.white.isValid())
        return;
    g_colours = {QColor(0xFF, 0xFF, 0xFF), QColor(0xC0, 0xC0, 0xC0), QColor(0x80, 0x80, 0x80)};
}

const FrameColours& Colours()
{
    InitFrameMetrics();
    return g_colours;
}

void DrawFrame(QPainter& p, const QWidget* control, const QWidget* container, int offset, int style, int width)
{
    if (style == 6) {
        Draw3DFrame(p, control, container);
        // Style 6 goes straight to the 3D frame, so offset and width do not apply to it.
        return;
    }
    DrawFrameRect(p, style, width, rectOn(control, container).adjusted(-offset, -offset, offset, offset));
}

void DrawFrameRect(QPainter& p, int style, int width, const QRect& r)
{
    const FrameColours& c = Colours();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (style) {
    case 0:
    case 1:
        for (int i = 0; i < width; ++i)
            ring(p, r.adjusted(-i, -i, i, i), style == 0 ? c.white : c.darkGrey, style == 0 ? c.darkGrey : c.white);
        break;
    case 2:
    case 3:
        outline(p, style == 2 ? c.white : c.darkGrey, width, r.adjusted(1, 1, 0, 0));
        // The second rectangle is drawn over the first wherever they overlap.
        outline(p, style == 2 ? c.darkGrey : c.white, width, r.adjusted(0, 0, -1, -1));
        break;
    case 4:
        line(p, c.white, r.left(), r.top(), r.right(), r.top());
        line(p, c.white, r.left(), r.bottom(), r.right(), r.bottom());
        line(p, c.white, r.left(), r.top(), r.left(), r.bottom());
        line(p, c.white, r.right(), r.top(), r.right(), r.bottom());
        // A pen 4 pixels wide centred 3 pixels out: the bands cover the 1st
        // to the 4th pixel beyond the edge and meet at the corner.
        p.fillRect(QRect(QPoint(r.right() + 1, r.top() + 8), QPoint(r.right() + 4, r.bottom() + 4)), c.darkGrey);
        // Example: right 99, top 0 and bottom 49 put the right band at x 100–103, y 8–53.
        p.fillRect(QRect(QPoint(r.left() + 8, r.bottom() + 1), QPoint(r.right() + 4, r.bottom() + 4)), c.darkGrey);
        break;
    case 5:
        for (int i = 0; i < width; ++i)
            ring(p, r.adjusted(-i, -i, i, i), c.lightGrey, c.lightGrey);
        break;
    case 6:
        threeD(p, r);
        break;
    default:
        break;
    }
    p.restore();
}

void Draw3DFrame(QPainter& p, const QWidget* control, const QWidget* container)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    threeD(p, rectOn(control, container));
    p.restore();
}

}  // namespace fx
