// The preview's plain rules: the zoom cycle, the divisor's correction, the
// canvas's size and where the canvas and the bars stand.
#include <gtest/gtest.h>

#include "tableprint/PreviewGeometry.h"

using namespace tableprint;

namespace {

// Clicks from the opening state run 2.2, 1.4, 1.0 and round again; a state
// the window never holds starts the cycle at the middle view.
TEST(PreviewZoom, ClicksCycleThroughTheThreeViews)
{
    struct Case {
        int before;
        ZoomStep after;
    };
    // The cases give 2 → 3 at 1.0 with the arrow, 3 → 4 at 2.2 and 4 → 2 at 1.4, both with the
    // diamond; 0 and 7 both go to 2.
    const Case cases[] = {
        {2, {3, 1.0, PreviewPointer::Arrow}},
        {3, {4, 2.2, PreviewPointer::Diamond}},
        {4, {2, 1.4, PreviewPointer::Diamond}},
        {0, {2, 1.4, PreviewPointer::Diamond}},
        {7, {2, 1.4, PreviewPointer::Diamond}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const ZoomStep s = NextZoom(c.before);
        EXPECT_EQ(s.state, c.after.state);
        EXPECT_DOUBLE_EQ(s.Bi, c.after.Bi);
        EXPECT_EQ(s.pointer, c.after.pointer);
    }
    // Three clicks from state 3 run 3 → 4 → 2 → 3, closing the cycle.
    int state = 3;
    for (int click = 0; click < 3; ++click)
        state = NextZoom(state).state;
    EXPECT_EQ(state, 3);
}

TEST(PreviewZoom, DivisorFollowsTheRealisedFontSize)
{
    struct Case {
        const char* name;
        double Bi, requested, realised, expected;
    };
    // The expected values fit Bi × (2 × realised ÷ requested − 1). For 10 % larger that is 1.0 ×
    // (2 × 1.1 − 1) = 1.2, and for 5 % smaller it is 2.0 × (2 × 0.95 − 1) = 1.8. A zero on either
    // side leaves Bi as given.
    const Case cases[] = {
        {"realised exactly, printed size", 1.0, 10, 10, 1.0},
        {"realised exactly, smallest view", 2.2, 10 / 2.2, 10 / 2.2, 2.2},
        {"realised exactly, middle view", 1.4, 10 / 1.4, 10 / 1.4, 1.4},
        {"realised 10 % larger: divisor 20 % larger", 1.0, 10, 11, 1.2},
        {"realised 5 % smaller: divisor 10 % smaller", 2.0, 5, 4.75, 1.8},
        {"no answer keeps the divisor", 1.4, 7, 0, 1.4},
        {"no request keeps the divisor", 1.4, 0, 7, 1.4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CorrectedBi(c.Bi, c.requested, c.realised), c.expected, 1e-12) << c.name;
}

// An A4 page on a screen of 15 twips a pixel (96 dpi), and of 12 (120 dpi).
TEST(PreviewZoom, CanvasIsThePageReducedByTheDivisor)
{
    struct Case {
        double Bi, tpp;
        QSize expected;
    };
    // Each size is the page in twips divided by Bi and by twips per pixel, then rounded: 794 ÷ 2.2
    // ≈ 360.9 gives 361, and 1123 ÷ 1.4 ≈ 802.1 gives 802.
    const Case cases[] = {
        {1.0, 15, {794, 1123}},
        {2.2, 15, {361, 510}},
        {1.4, 15, {567, 802}},
        {1.0, 12, {992, 1403}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasPixels(kA4Twips, c.Bi, c.tpp, c.tpp), c.expected) << c.Bi << " at " << c.tpp;
    // A divisor of 0 yields an empty size.
    EXPECT_TRUE(CanvasPixels(kA4Twips, 0, 15, 15).isEmpty());
}

TEST(PreviewPlacement, CanvasAndBarsInTheClientArea)
{
    const QSize client(1000, 700);
    const int bw = 16, bh = 16;
    struct Case {
        const char* name;
        QSize canvas;
        int vValue, hValue;
        PreviewPlacement expected;
    };
    // Builds an expected placement field by field, since the cases list them in one row.
    auto placed = [](QPoint canvas, bool vShown, bool hShown, QRect vBar, QRect hBar, int vMax, int hMax, int vValue,
                     int hValue) {
        PreviewPlacement p;
        p.canvas = canvas;
        p.vShown = vShown;
        p.hShown = hShown;
        p.vBar = vBar;
        p.hBar = hBar;
        p.vMax = vMax;
        p.hMax = hMax;
        p.vValue = vValue;
        p.hValue = hValue;
        return p;
    };
    // Per the cases, a canvas that fits sits at the top, centred, with values reset to 0. A
    // vertical bar takes x = 1000 − 16 = 984, and the canvas centres in that width: (984 − 600) /
    // 2 = 192. vMax is the canvas height less the client height, 1123 − 700 = 423, and a value of
    // 500 past a new maximum of 200 is pulled back to 200. The horizontal bar sits at y 684 and is
    // 984 wide; hMax is 1200 − 984 = 216 even without a vertical bar.
    const Case cases[] = {
        {"smaller both ways: no bars, at the top, centred", {600, 500}, 30, 40,
         placed({200, 0}, false, false, {}, {}, 0, 0, 0, 0)},
        {"exactly the client's size: no bars", {1000, 700}, 0, 0, placed({0, 0}, false, false, {}, {}, 0, 0, 0, 0)},
        {"taller only: the bar at the right over the full height, centred left of it", {600, 1123}, 100, 0,
         placed({192, -100}, true, false, {984, 0, 16, 700}, {}, 423, 0, 100, 0)},
        {"taller only, a value past the new range comes back to its end", {600, 900}, 500, 0,
         placed({192, -200}, true, false, {984, 0, 16, 700}, {}, 200, 0, 200, 0)},
        {"wider only: the bar along the bottom, short of the right edge", {1200, 500}, 0, 50,
         placed({-50, 0}, false, true, {}, {0, 684, 984, 16}, 0, 216, 0, 50)},
        {"larger both ways: the bottom scrolls up past the horizontal bar", {1200, 1123}, 439, 216,
         placed({-216, -439}, true, true, {984, 0, 16, 700}, {0, 684, 984, 16}, 439, 216, 439, 216)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewPlacement p = PlacePreview(client, c.canvas, bw, bh, c.vValue, c.hValue);
        EXPECT_EQ(p.canvas, c.expected.canvas);
        EXPECT_EQ(p.vShown, c.expected.vShown);
        EXPECT_EQ(p.hShown, c.expected.hShown);
        // Bar rectangles are compared only for bars that are shown; hidden bars are expected as
        // empty rectangles and are not checked.
        if (c.expected.vShown) {
            EXPECT_EQ(p.vBar, c.expected.vBar);
        }
        if (c.expected.hShown) {
            EXPECT_EQ(p.hBar, c.expected.hBar);
        }
        EXPECT_EQ(p.vMax, c.expected.vMax);
        EXPECT_EQ(p.hMax, c.expected.hMax);
        EXPECT_EQ(p.vValue, c.expected.vValue);
        EXPECT_EQ(p.hValue, c.expected.hValue);
    }
}

}  // namespace
