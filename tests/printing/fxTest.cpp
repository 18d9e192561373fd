// The frames around a control, read back pixel by pixel from a container
// painted white: which colour stands where for each style and width.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include "printing/fx.h"

namespace {

// Every colour a case expects is one of these. Both sides of each comparison are masked to the low
// 24 bits, so the alpha byte plays no part.
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF), kLight = qRgb(0xC0, 0xC0, 0xC0), kDark = qRgb(0x80, 0x80, 0x80),
           kBlack = qRgb(0, 0, 0);
// The container's own colour, so that white frame lines show.
const QRgb kBack = qRgb(0x20, 0x60, 0x20);

// A probe point. dx and dy count from the control's left column 20 or, with fromRight, from its
// right column 59. They count from its top row 20 or, with fromBottom, from its bottom row 49.
struct Pixel {
    int dx, dy;    // from the control's corner: negative is left of or above it
    bool fromRight, fromBottom;
    QRgb colour;
};

// A control of 40 × 30 at (20, 20) on a 100 × 90 container.
QImage framed(int offset, int style, int width)
{
    // The widgets are never shown. They only tell DrawFrame where the control sits inside the
    // container, while the paint itself goes into the image.
    QWidget container;
    container.resize(100, 90);
    QWidget control(&container);
    control.setGeometry(20, 20, 40, 30);
    // The image has the container's size, so each image pixel is read at the container's own
    // coordinates.
    QImage image(100, 90, QImage::Format_RGB32);
    // Pixels the frame leaves alone keep kBack, which is how the cases show where nothing was
    // drawn.
    image.fill(kBack);
    QPainter p(&image);
    fx::DrawFrame(p, &control, &container, offset, style, width);
    return image;
}

QRgb at(const QImage& image, const Pixel& px)
{
    // 59 and 49 are the control's last column and row (20 + 40 − 1 and 20 + 30 − 1). For example,
    // {5, 0, false, true} reads (25, 49), a point on the bottom edge.
    const int x = (px.fromRight ? 59 : 20) + px.dx, y = (px.fromBottom ? 49 : 20) + px.dy;
    return image.pixel(x, y) & 0xFFFFFF;
}

}  // namespace

TEST(Fx, StylesAndWidths)
{
    // Read together, the cases show that width adds rings outward. With width 3 the top white line
    // reaches dy −2 and dy −3 keeps the container's colour. An offset of 4 moves the line to dy −4
    // and leaves dy 0 unpainted. Style 7 paints nothing at all.
    const struct {
        const char* name;
        int offset, style, width;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"raised", 0, 0, 1,
         {{5, 0, false, false, kWhite}, {0, 5, false, false, kWhite}, {5, 0, false, true, kDark},
          {0, 5, true, false, kDark}, {5, 1, false, false, kBack}, {-1, 5, false, false, kBack}}},
        {"raised, three rings outward", 0, 0, 3,
         {{5, -2, false, false, kWhite}, {-2, 5, false, false, kWhite}, {5, 2, false, true, kDark},
          {2, 5, true, false, kDark}, {5, -3, false, false, kBack}, {5, 1, false, false, kBack}}},
        {"sunken", 0, 1, 1,
         {{5, 0, false, false, kDark}, {0, 5, false, false, kDark}, {5, 0, false, true, kWhite},
          {0, 5, true, false, kWhite}}},
        {"raised, widened by the offset", 4, 0, 1,
         {{5, -4, false, false, kWhite}, {5, 4, false, true, kDark}, {5, 0, false, false, kBack}}},
        {"etched", 0, 2, 1,
         {{5, 0, false, false, kDark}, {5, 1, false, false, kWhite}, {5, -1, false, true, kDark},
          {5, 0, false, true, kWhite}, {0, 5, true, false, kWhite}, {-1, 5, true, false, kDark}}},
        {"etched the other way", 0, 3, 1,
         {{5, 0, false, false, kWhite}, {5, 1, false, false, kDark}, {5, 0, false, true, kDark}}},
        {"drop shadow", 0, 4, 1,
         {{5, 0, false, false, kWhite}, {0, 5, true, false, kWhite}, {1, 8, true, false, kDark},
          {4, 20, true, false, kDark}, {5, 20, true, false, kBack}, {2, 7, true, false, kBack},
          {8, 1, false, true, kDark}, {8, 4, false, true, kDark}, {7, 2, false, true, kBack},
          {4, 4, true, true, kDark}, {10, 5, false, true, kBack}}},
        {"grey rings", 0, 5, 2,
         {{5, 0, false, false, kLight}, {5, -1, false, false, kLight}, {1, 5, true, false, kLight},
          {5, -2, false, false, kBack}}},
        {"3D", 0, 6, 1,
         {{5, -1, false, false, kBlack}, {-1, 5, false, false, kBlack}, {5, 1, false, true, kLight},
          {1, 5, true, false, kLight}, {5, -2, false, false, kDark}, {5, 2, false, true, kWhite},
          {5, 0, false, false, kBack}}},
        {"no such style", 0, 7, 1, {{5, 0, false, false, kBack}, {1, 10, true, false, kBack}}},
    };
    for (const auto& c : cases) {
        // Each case draws on a fresh image, so paint from one case cannot show up in another.
        const QImage image = framed(c.offset, c.style, c.width);
        for (const Pixel& px : c.pixels)
            EXPECT_EQ(at(image, px), px.colour & 0xFFFFFF)
                << c.name << " at " << px.dx << (px.fromRight ? " from the right" : "") << ", " << px.dy
                << (px.fromBottom ? " from the bottom" : "");
    }
}
