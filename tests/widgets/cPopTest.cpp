/*
 * Tests the cPop gradient painter: how BlendColors counts and rounds its colours, how the angle is
 * kept within one turn, how system colours resolve through the application palette, which side
 * each main angle sweeps from, that every pixel is covered at any angle, that targets one pixel
 * thin are refused, and the notice background drawn on a PictureBox. Each image is first filled
 * with magenta, so any pixel Draw leaves untouched still shows that colour and the checks can find
 * it.
 */
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <cmath>
#include <gtest/gtest.h>

#include "widgets/PictureBox.h"
#include "widgets/cPop.h"

namespace {
// The largest absolute difference over red, green and blue; for example (255,0,0) against
// (250,3,0) gives 5.
int ChannelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Fills the image with magenta before drawing, so unpainted pixels stay detectable; Draw's result
// goes through `drawn` only when a pointer is given.
QImage Painted(int w, int h, float angle, int32_t c1, int32_t c2, bool* drawn = nullptr)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    cPop pop;
    pop.SetAngle(angle);
    pop.SetColor1(c1);
    pop.SetColor2(c2);
    const bool ok = pop.Draw(&img);
    if (drawn)
        *drawn = ok;
    return img;
}
}

TEST(cPop, BlendColorsDividesByTheNumberOfColoursAndRoundsHalfToEven)
{
    struct Case {
        int32_t c1, c2, steps;
        std::vector<int32_t> want;
    };
    const int32_t black = 0, white = cPop::RGB(255, 255, 255);
    const Case cases[] = {
        {black, white, 3, {black, cPop::RGB(85, 85, 85), white}},
        {black, white, 0, {black, white}},
        {black, white, 1, {black, white}},
        {white, black, 2, {white, black}},
        // Increments of 5 / 4 and 10 / 4: 1.25 -> 1, 2.5 -> 2 (a half goes to
        // the even neighbour), 5; the last is the second colour itself.
        {black, cPop::RGB(5, 0, 10), 4,
         {black, cPop::RGB(1, 0, 2), cPop::RGB(2, 0, 5), cPop::RGB(5, 0, 10)}},
    };
    cPop pop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // Starts with a stray element so the comparison proves BlendColors replaces the vector's
        // contents rather than appending to them.
        std::vector<int32_t> got{123};
        // The return value is the number of colours written; steps of 0 and 1 still give two
        // colours, the two ends.
        EXPECT_EQ(pop.BlendColors(c.c1, c.c2, c.steps, got), int32_t(c.want.size()));
        EXPECT_EQ(got, c.want);
    }
}

TEST(cPop, PropertiesKeepTheAngleInOneTurnAndResolveSystemColours)
{
    const struct {
        float in, out;
    } angles[] = {{-100, 260}, {360, 0}, {725, 5}, {0, 0}, {-360, 0}, {359.5f, 359.5f}, {-725, 355}};
    cPop pop;
    // The defaults a fresh cPop reports before any setter is called.
    EXPECT_EQ(pop.Angle(), 315.0f);
    EXPECT_EQ(pop.Color1(), 0xFFFFD0);
    EXPECT_EQ(pop.Color2(), 0x400000);
    for (const auto& a : angles) {
        pop.SetAngle(a.in);
        EXPECT_FLOAT_EQ(pop.Angle(), a.out) << a.in;
    }

    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Base, QColor(12, 34, 56));
    pal.setColor(QPalette::Highlight, QColor(200, 100, 50));
    // The palette is set before the colours, so the resolved values are the ones just placed in
    // Base and Highlight.
    QApplication::setPalette(pal);
    pop.SetColor1(int32_t(0x80000005u)); // the window colour
    EXPECT_EQ(pop.Color1(), cPop::RGB(12, 34, 56));
    pop.SetColor2(int32_t(0x8000000Du)); // the highlight
    EXPECT_EQ(pop.Color2(), cPop::RGB(200, 100, 50));
    // Beyond the system colour numbers the value is kept as it is.
    pop.SetColor1(int32_t(0x80000019u));
    EXPECT_EQ(pop.Color1(), int32_t(0x80000019u));
    pop.SetColor2(cPop::RGB(1, 2, 3));
    EXPECT_EQ(pop.Color2(), cPop::RGB(1, 2, 3));
}

// Angle 0 sweeps left to right, 90 bottom up, 180 right to left, 270 top down:
// bands across the sweep are one colour, the colour moves steadily from the
// first colour at the start side to the second at the far side.
TEST(cPop, TheFourMainAnglesSweepFromTheirSide)
{
    const int32_t red = cPop::RGB(255, 0, 0), blue = cPop::RGB(0, 0, 255);
    const int W = 100, H = 50;
    struct Case {
        float angle;
        bool vertical; // bands are columns
        bool fromLowEnd; // sweep starts at x = 0 or y = 0
    };
    const Case cases[] = {{0, true, true}, {90, false, false}, {180, true, false}, {270, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        bool drawn = false;
        const QImage img = Painted(W, H, c.angle, red, blue, &drawn);
        ASSERT_TRUE(drawn);
        // n is the number of bands along the sweep; `across` is the length of each band.
        const int n = c.vertical ? W : H;
        const int across = c.vertical ? H : W;
        std::vector<QRgb> band;
        for (int i = 0; i < n; ++i) {
            // k walks from the sweep's start side, so band.front() should be the first colour and
            // band.back() the second.
            const int k = c.fromLowEnd ? i : n - 1 - i;
            const QRgb first = c.vertical ? img.pixel(k, 0) : img.pixel(0, k);
            // Every pixel of a band must equal its first pixel, so a band is one flat colour.
            for (int a = 1; a < across; ++a)
                ASSERT_EQ(c.vertical ? img.pixel(k, a) : img.pixel(a, k), first) << "band " << i;
            band.push_back(first);
        }
        EXPECT_LE(ChannelDistance(band.front(), qRgb(255, 0, 0)), 6);
        // The far end is allowed more slack (18) than the start (6).
        EXPECT_LE(ChannelDistance(band.back(), qRgb(0, 0, 255)), 18);
        // Red may only fall and blue only rise from band to band, so the colour moves in one
        // direction with no reversals.
        for (size_t i = 1; i < band.size(); ++i) {
            EXPECT_LE(qRed(band[i]), qRed(band[i - 1]));
            EXPECT_GE(qBlue(band[i]), qBlue(band[i - 1]));
        }
    }
}

TEST(cPop, EveryPixelIsPaintedAtAnyAngle)
{
    // Includes non-square sizes, a taller-than-wide one and 2x2, the smallest size that is drawn.
    const QSize sizes[] = {{100, 50}, {50, 100}, {157, 125}, {283, 180}, {2, 2}};
    const float angles[] = {0, 10, 33, 45, 90, 135, 180, 200, 225, 260, 270, 300, 315, 359.5f};
    for (QSize s : sizes)
        for (float a : angles) {
            const QImage img = Painted(s.width(), s.height(), a, cPop::RGB(61, 149, 255),
                                       cPop::RGB(255, 255, 255));
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x)
                    ASSERT_NE(img.pixel(x, y), qRgb(255, 0, 255))
                        << s.width() << "x" << s.height() << " angle " << a << " at " << x << "," << y;
        }
}

TEST(cPop, ATargetOfOnePixelOrLessPaintsNothing)
{
    const QSize sizes[] = {{100, 1}, {1, 50}, {1, 1}};
    for (QSize s : sizes) {
        // Starts as true, so a false value can only come from Draw.
        bool drawn = true;
        const QImage img = Painted(s.width(), s.height(), 0, 0, cPop::RGB(255, 255, 255), &drawn);
        EXPECT_FALSE(drawn);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                EXPECT_EQ(img.pixel(x, y), qRgb(255, 0, 255));
    }

    PictureBox flat;
    flat.resize(100, 1);
    flat.SetBackColor(QColor(1, 2, 3));
    cPop pop;
    EXPECT_FALSE(pop.Draw(&flat));
    // A refused draw leaves the PictureBox's back colour in place.
    EXPECT_EQ(flat.Image().pixel(50, 0), qRgb(1, 2, 3));
}

// The notice background: 157 by 125 pixels at angle -100, blue to white.
TEST(cPop, TheAlertBackgroundIsBluestAtTheTopRight)
{
    PictureBox box;
    box.resize(157, 125);
    cPop pop;
    pop.SetAngle(-100);
    pop.SetColor1(cPop::RGB(61, 149, 255));
    pop.SetColor2(cPop::RGB(255, 255, 255));
    ASSERT_TRUE(pop.Draw(&box));
    const QImage& img = box.Image();
    ASSERT_EQ(img.size(), QSize(157, 125));
    // Nearer the first colour means less red.
    const int tr = qRed(img.pixel(156, 0)), tl = qRed(img.pixel(0, 0));
    const int br = qRed(img.pixel(156, 124)), bl = qRed(img.pixel(0, 124));
    EXPECT_LT(tr, tl);
    EXPECT_LT(tl, br);
    EXPECT_LT(br, bl);
    EXPECT_LE(ChannelDistance(img.pixel(156, 0), qRgb(61, 149, 255)), 12);
    // The bands fall to the right: along a row the colour moves towards blue.
    for (int x = 1; x < 157; ++x)
        EXPECT_LE(qRed(img.pixel(x, 60)), qRed(img.pixel(x - 1, 60)));
}
