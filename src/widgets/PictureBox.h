#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

// A picture box that keeps its drawing: whatever is painted into Image() stays
// and shows at every repaint, the way a picture box with a persistent image
// does. The image follows the size of the box; a larger box gets the new area
// filled with the back colour and keeps what was drawn.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    QImage& Image();
    void SetBackColor(const QColor& c);
    QColor BackColor() const { return backColor_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void EnsureImage();

    QImage image_;
    QColor backColor_;
};
