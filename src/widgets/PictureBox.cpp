/*
 * Image() and paintEvent both first call EnsureImage, which fits the stored drawing to the
 * widget's size (at least 1×1) by filling a new image with the back colour and copying the old
 * pixels to its top left.
 */
#include "widgets/PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), backColor_(palette().color(QPalette::Button))
{
}

QImage& PictureBox::Image()
{
    EnsureImage();
    return image_;
}

void PictureBox::SetBackColor(const QColor& c)
{
    backColor_ = c;
    // Dropping the image makes the next EnsureImage repaint everything in the new colour.
    image_ = QImage();
    update();
}

void PictureBox::EnsureImage()
{
    const QSize want = size().expandedTo(QSize(1, 1));
    if (image_.size() == want)
        return;
    QImage grown(want, QImage::Format_RGB32);
    grown.fill(backColor_);
    if (!image_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, image_);
    }
    image_ = grown;
}

void PictureBox::paintEvent(QPaintEvent*)
{
    EnsureImage();
    QPainter p(this);
    p.drawImage(0, 0, image_);
}
