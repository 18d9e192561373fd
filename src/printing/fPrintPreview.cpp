/*
 * FitPaper derives the page picture's size and drawing scale. PreviewPage renders its drawer onto
 * a cached image that is made again only when marked stale or resized. Backdrop paints the grey
 * ground with the page's drop shadow.
 */
#include "printing/fPrintPreview.h"

#include <QPainter>
#include <cmath>

#include "platform/Twips.h"
#include "printing/fx.h"

namespace printing {

namespace {

// Twips in a millimetre: 1440 / 25.4, rounded.
constexpr double kTwipsPerMm = 56.7;
// The page picture is two thirds of the page.
constexpr double kShrink = 1.5;

// Rounds to the nearest pixel and never returns less than 1, so a tiny or empty page still gives a
// visible widget.
int wholePixels(double twips, double twipsPerPixel) { return std::max(1, int(std::lround(twips / twipsPerPixel))); }

}  // namespace

PaperFit FitPaper(const QSizeF& pageTwips, float left, float top, float bi, double twipsPerPixelX,
                  double twipsPerPixelY)
{
    PaperFit fit;
    const int width = wholePixels(pageTwips.width() / kShrink, twipsPerPixelX);
    const int height = wholePixels(pageTwips.height() / kShrink, twipsPerPixelY);
    // The scale comes from the picture as it stands in whole pixels.
    fit.scale = float(width * twipsPerPixelX / pageTwips.width() * bi);
    // Example: a width of 9000 twips at 15 twips a pixel gives 6000 twips, or 400 pixels, so the
    // scale is 400 × 15 / 9000 × bi ≈ 0.667 at bi 1. With left 10 mm, the width is 6000 − 283.5 =
    // 5716.5 twips, or 381 pixels.
    fit.pixels = QSize(wholePixels(width * twipsPerPixelX - left * kTwipsPerMm / 2, twipsPerPixelX),
                       wholePixels(height * twipsPerPixelY - top * kTwipsPerMm / 2, twipsPerPixelY));
    return fit;
}

PreviewPage::PreviewPage(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // The picture covers the whole widget, so Qt need not clear it before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPage::SetDrawer(Drawer drawer)
{
    drawer_ = std::move(drawer);
    Refresh();
}

void PreviewPage::Refresh()
{
    stale_ = true;
    update();
}

const QImage& PreviewPage::Picture()
{
    const qreal ratio = devicePixelRatioF();
    // The image is kept in device pixels, so a change of widget size or of the screen's pixel
    // ratio also forces a new render.
    if (stale_ || picture_.size() != size() * ratio)
        Render();
    return picture_;
}

const std::vector<platform::Printer::Text>& PreviewPage::Drawn()
{
    // Renders first when due, so the texts always belong to the picture as shown.
    Picture();
    return drawn_;
}

void PreviewPage::Render()
{
    stale_ = false;
    const qreal ratio = devicePixelRatioF();
    picture_ = QImage(size() * ratio, QImage::Format_RGB32);
    picture_.fill(palette().color(QPalette::Base));
    drawn_.clear();
    // Without a drawer the picture stays a blank page in the Base colour.
    if (!drawer_)
        return;
    // Twips become pixels at the screen's resolution, 15 a pixel at 96 dpi.
    auto surface = platform::Printer::ForImage(&picture_, 1440.0 / platform::TwipsPerPixelX() * ratio);
    drawer_(*surface);
    drawn_ = surface->Texts();
    surface->EndDoc();
    // Set after drawing: the surface works in device pixels, while paintEvent places the image at
    // its logical size.
    picture_.setDevicePixelRatio(ratio);
}

void PreviewPage::paintEvent(QPaintEvent*)
{
    const QImage& picture = Picture();
    QPainter p(this);
    p.drawImage(QPoint(0, 0), picture);
}

Backdrop::Backdrop(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Backdrop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    // Drawn only once SetPage has given a page; style 4 is the drop shadow.
    if (page_)
        fx::DrawFrame(p, page_, this, 0, 4, 1);
}

}  // namespace printing
