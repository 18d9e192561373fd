/*
 * Draws the heading's text three times, moved 2, 1 and 0 pixels down and right. The purple copy is
 * drawn last and lies on top of the light-cyan copy and the text-colour shadow. The constructor
 * sets a larger bold font.
 */
#include "widgets/ShadowHeading.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

ShadowHeading::ShadowHeading(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
{
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    setFont(f);
    const QFontMetrics fm(f);
    // The extra room covers the 4-pixel left inset and the 2-pixel shadow offset.
    setMinimumSize(fm.horizontalAdvance(text) + 10, fm.height() + 6);
    setAccessibleName(text);
}

void ShadowHeading::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect().adjusted(4, 0, 0, 0);
    const struct {
        int d;
        QColor colour;
    } layers[] = {{2, palette().color(QPalette::WindowText)}, {1, QColor(0xC0, 0xFF, 0xFF)},
                  {0, QColor(0x80, 0x00, 0x80)}};
    for (const auto& layer : layers) {
        p.setPen(layer.colour);
        p.drawText(r.translated(layer.d, layer.d), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }
}
