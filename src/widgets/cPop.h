#pragma once
#include <QColor>
#include <cstdint>
#include <vector>

class QImage;
class PictureBox;

// Paints a two-colour linear gradient at any angle over the whole client area
// of a target, one solid one-pixel line per colour step. Colours are 32-bit
// colour references: red in the low byte, then green, then blue.
class cPop {
public:
    // Paints into the box's kept image; the caller repaints the box to show it.
    // True when the gradient was painted; false for a target of one pixel or
    // less in either direction, or after a failure (which is shown).
    bool Draw(PictureBox* picObj);
    // The same on an image of its own.
    bool Draw(QImage* picObj);

    // lSteps colours (at least 2) from lColor1 to lColor2 in laRetColors;
    // returns their number.
    int32_t BlendColors(int32_t lColor1, int32_t lColor2, int32_t lSteps,
                        std::vector<int32_t>& laRetColors) const;

    // A negative value whose low 31 bits are 0..24 names a system colour and
    // stores that colour's current value.
    void SetColor1(int32_t lData);
    int32_t Color1() const { return color1_; }
    void SetColor2(int32_t lData);
    int32_t Color2() const { return color2_; }
    // Degrees counter-clockwise from the right, kept in 0 <= Angle < 360.
    void SetAngle(float fData);
    float Angle() const { return angle_; }

    // Colour references to and from Qt.
    static int32_t RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }
    static QColor ToQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
    static int32_t FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
    // The current colour of system colour `index` (0..24).
    static int32_t SysColor(int index);

private:
    struct PointF {
        float x;
        float y;
    };
    int32_t DrawGradient(QImage& dc, int W, int H);
    static void RotatePoint(const PointF& C, PointF& P, float degrees);
    static double SafeDiv(double a, double b);

    int32_t color1_ = 0xFFFFD0;
    int32_t color2_ = 0x400000;
    float angle_ = 315.0f;
};
