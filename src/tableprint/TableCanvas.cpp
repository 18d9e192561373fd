#include "tableprint/TableCanvas.h"

#include <QMouseEvent>
#include <QPainter>

TableCanvas::TableCanvas(QWidget* parent) : QWidget(parent) {}

void TableCanvas::SetPageSize(const QSize& pixels)
{
    resize(pixels);
    m_page = QImage(pixels, QImage::Format_RGB32);
    m_page.fill(Qt::white);
}

void TableCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_page);
}

void TableCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit clicked();
}
