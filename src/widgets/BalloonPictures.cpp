/*
 * Paints the balloon's small pictures at run time: a close mark in its looks and three picture
 * icons, each on a transparent pixmap from Blank. Blank scales the pixmap to the application's
 * device pixel ratio, so every size and coordinate below is in logical pixels.
 */
#include "widgets/BalloonPictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace balloon {
namespace {
QPixmap Blank(int size)
{
    // Without an application object one device pixel stands for each logical pixel; at a ratio of
    // 2, an 18 pixmap holds 36 × 36 device pixels but still paints as 18.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}
}  // namespace

// State 0 draws only a grey cross, 1 a light box behind a dark cross, and 2 a darker box sunk by a
// pixel; any other number draws a dark cross with no box.
QPixmap CloseMarkPicture(int state)
{
    const int size = 18;
    QPixmap pm = Blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Pressed, the whole mark sinks by a pixel.
    const qreal sink = state == 2 ? 1.0 : 0.0;
    // Inset 1.5 on each side, the box is 15 × 15 inside the 18 pixmap; pressed, it runs from 2.5
    // to 17.5.
    const QRectF box(1.5 + sink, 1.5 + sink, size - 3.0, size - 3.0);
    if (state == 1) {
        p.setPen(QColor(150, 120, 60));
        p.setBrush(QColor(255, 236, 170));
        p.drawRoundedRect(box, 3, 3);
    } else if (state == 2) {
        p.setPen(QColor(120, 90, 40));
        p.setBrush(QColor(230, 200, 120));
        p.drawRoundedRect(box, 3, 3);
    }
    QPen pen(state == 0 ? QColor(110, 110, 110) : QColor(40, 40, 40), 1.8);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The cross keeps 5 from the box's edges: unpressed, its arms run from 6.5 to 11.5 on both
    // axes.
    const qreal m = 5.0;
    p.drawLine(QPointF(box.left() + m, box.top() + m), QPointF(box.right() - m, box.bottom() - m));
    p.drawLine(QPointF(box.right() - m, box.top() + m), QPointF(box.left() + m, box.bottom() - m));
    return pm;
}

QPixmap IconPicturePixmap(int picture)
{
    // Any other number returns a null pixmap before anything is painted.
    if (picture != 1 && picture != 3 && picture != 4)
        return QPixmap();
    QPixmap pm = Blank(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (picture) {
    // A red disc with a white cross.
    case 1: {
        p.setPen(QPen(QColor(150, 20, 20), 1.0));
        p.setBrush(QColor(214, 40, 40));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        QPen cross(Qt::white, 2.0);
        cross.setCapStyle(Qt::RoundCap);
        p.setPen(cross);
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    }
    // A yellow triangle with a black bar above a square dot.
    case 3: {
        QPainterPath tri;
        tri.moveTo(8, 0.8);
        tri.lineTo(15.4, 14.8);
        tri.lineTo(0.6, 14.8);
        tri.closeSubpath();
        p.setPen(QPen(QColor(150, 110, 0), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(250, 204, 40));
        p.drawPath(tri);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(7.1, 5, 1.8, 5.5));
        p.drawRect(QRectF(7.1, 11.6, 1.8, 1.8));
        break;
    }
    // The bubble and its tail are united into one path, so the outline runs round both with no
    // line where they meet; a blue dot above a bar sits inside.
    case 4: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(0.5, 0.5, 15, 12), 4, 4);
        QPainterPath tail;
        tail.moveTo(4, 11);
        tail.lineTo(3.5, 15.5);
        tail.lineTo(8, 12);
        tail.closeSubpath();
        p.setPen(QPen(QColor(40, 90, 170), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPath(bubble.united(tail));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 170));
        p.drawEllipse(QRectF(7, 2.5, 2, 2));
        p.drawRect(QRectF(7.1, 5.5, 1.8, 5));
        break;
    }
    }
    return pm;
}
}  // namespace balloon
