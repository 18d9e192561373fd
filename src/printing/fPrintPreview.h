#pragma once
// The preview of the print settings window: the page picture (picP), drawn
// through the layouts themselves on an image at the screen's resolution, so
// that what falls outside the picture is cut off as on the form; the grey
// backdrop (Picture1) that carries it with its drop shadow; and the page
// picture's size and drawing scale for the seat's paper.
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/printer/Printer.h"

namespace printing {

// The page picture for a printable area of `pageTwips` at `twipsPerPixel`:
// two thirds of the page, drawn at two thirds of the zoom `bi`, then narrower
// and shorter by half of each offset (mm, unscaled). Never below a pixel.
struct PaperFit {
    QSize pixels;
    float scale = 1;
};
PaperFit FitPaper(const QSizeF& pageTwips, float left, float top, float bi, double twipsPerPixelX,
                  double twipsPerPixelY);

// picP: a picture drawn by `drawer` on a surface the size of the widget, in
// twips at the screen's twips per pixel; made again only after Refresh or a
// change of size.
class PreviewPage : public QWidget {
public:
    using Drawer = std::function<void(platform::Printer&)>;
    explicit PreviewPage(QWidget* parent = nullptr);

    void SetDrawer(Drawer drawer);
    // The drawing is made again at the next paint.
    void Refresh();
    // The picture as it shows now (made first when it is due).
    const QImage& Picture();
    // The texts of that picture, with their places in twips.
    const std::vector<platform::Printer::Text>& Drawn();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Render();

    Drawer drawer_;
    QImage picture_;
    std::vector<platform::Printer::Text> drawn_;
    bool stale_ = true;
};

// Picture1: the grey backdrop with the page's drop shadow.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* parent = nullptr);
    void SetPage(QWidget* page) { page_ = page; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* page_ = nullptr;
};

}  // namespace printing
