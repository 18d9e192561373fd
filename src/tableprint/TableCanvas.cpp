#include "tableprint/TableCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/Twips.h"

TableCanvas::TableCanvas(QWidget* parent) : QWidget(parent)
{
    // The image covers the whole canvas: nothing behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TableCanvas::SetPageSize(const QSize& pixels)
{
    resize(pixels);
    m_page = QImage(pixels, QImage::Format_RGB32);
    // Texts are measured on the image at the screen's resolution, so that a
    // twip of paper is a twip of screen at the divisor 1.
    m_page.setDotsPerMeterX(qRound(1440.0 / platform::TwipsPerPixelX() / 0.0254));
    m_page.setDotsPerMeterY(qRound(1440.0 / platform::TwipsPerPixelY() / 0.0254));
    m_page.fill(Qt::white);
    update();
}

void TableCanvas::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), Qt::white);
    p.drawImage(e->rect().topLeft(), m_page, e->rect());
}

void TableCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}
