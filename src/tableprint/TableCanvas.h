#pragma once
// The preview's page canvas: shows the page image that the layout panel draws
// (fRsDesen::Draw), at the canvas's size; a click asks for the next zoom step.
#include <QImage>
#include <QWidget>

class TableCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TableCanvas(QWidget* parent = nullptr);

    // The image the page is drawn on: the canvas's size in pixels, its dots
    // per inch the screen's.
    QImage& Page() { return m_page; }
    // Resizes the canvas and its image (the image is cleared to white).
    void SetPageSize(const QSize& pixels);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage m_page;
};
