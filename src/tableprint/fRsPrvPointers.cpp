#include "tableprint/fRsPrvPointers.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>

namespace tableprint {

namespace {

// A four-headed arrow around `centre`: each arm `arm` long from the centre
// to its tip, a head `head` long and `headHalf` wide either side, a shaft
// `shaftHalf` wide either side.
QPolygonF fourHeadedArrow(QPointF centre, double arm, double head, double headHalf, double shaftHalf)
{
    // One arm pointing up, from the shaft's left edge round to its right.
    const QList<QPointF> up{{-shaftHalf, -shaftHalf},        {-shaftHalf, -(arm - head)}, {-headHalf, -(arm - head)},
                            {0, -arm},                       {headHalf, -(arm - head)},   {shaftHalf, -(arm - head)},
                            {shaftHalf, -shaftHalf}};
    QPolygonF arrow;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QTransform turn = QTransform().rotate(90.0 * quarter);
        for (int i = 0; i < up.size() - 1; ++i)   // the last corner starts the next arm
            arrow << turn.map(up[i]) + centre;
    }
    return arrow;
}

QPixmap blank()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    return p;
}

}  // namespace

QCursor PreviewCursor(PreviewPointer pointer)
{
    QPixmap image = blank();
    QPainter p(&image);
    if (pointer == PreviewPointer::Arrow) {
        // Black and white only, edges hard, as a monochrome pointer.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(fourHeadedArrow(QPointF(13, 13), 11, 4, 4, 1));
        p.end();
        return QCursor(image, 13, 13);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(15, 0), QPointF(30, 15), QPointF(15, 30), QPointF(0, 15)}));
    p.setBrush(Qt::white);
    p.drawPolygon(fourHeadedArrow(QPointF(15, 15), 11, 4, 3.5, 1));
    p.end();
    return QCursor(image, 15, 15);
}

}  // namespace tableprint
