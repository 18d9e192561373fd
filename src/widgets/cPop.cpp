#include "widgets/cPop.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <cmath>
#include <stdexcept>

#include "platform/Dialogs.h"
#include "widgets/PictureBox.h"
#include "widgets/cMsg.h"

namespace {
// Whole numbers from single or double values round a half to the even
// neighbour, as the colour and point arithmetic has always done.
int32_t RoundEven(double v)
{
    return int32_t(std::nearbyint(v));
}

const char* const kNoTarget = "对象变量未设置";

// A one-pixel solid line from a towards b, leaving out the pixel at b. Every
// line is drawn by the same integer steps, so lines that are whole-pixel shifts
// of one another fit edge to edge, and a line reaching far outside the image is
// not clipped into a different shape.
void LineTo(QImage& dc, QPoint a, QPoint b, QRgb colour)
{
    const int W = dc.width();
    const int H = dc.height();
    const bool direct = dc.depth() == 32;
    int x = a.x(), y = a.y();
    const int x1 = b.x(), y1 = b.y();
    const int dx = std::abs(x1 - x), sx = x < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y), sy = y < y1 ? 1 : -1;
    int err = dx + dy;
    while (x != x1 || y != y1) {
        if (x >= 0 && x < W && y >= 0 && y < H) {
            if (direct)
                reinterpret_cast<QRgb*>(dc.scanLine(y))[x] = colour | 0xFF000000u;
            else
                dc.setPixel(x, y, colour);
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}
}

int32_t cPop::SysColor(int index)
{
    // The Windows system colour numbers, mapped onto the roles of the
    // application's palette that play the same part.
    const QPalette pal = QApplication::palette();
    using R = QPalette::ColorRole;
    QColor c;
    switch (index) {
    case 0: c = pal.color(R::Mid); break;                                // scroll bar
    case 1: c = pal.color(R::Dark); break;                               // desktop
    case 2: c = pal.color(QPalette::Active, R::Highlight); break;        // active caption
    case 3: c = pal.color(QPalette::Inactive, R::Highlight); break;      // inactive caption
    case 4: c = pal.color(R::Window); break;                             // menu
    case 5: c = pal.color(R::Base); break;                               // window
    case 6: c = pal.color(R::Shadow); break;                             // window frame
    case 7: c = pal.color(R::WindowText); break;                         // menu text
    case 8: c = pal.color(R::Text); break;                               // window text
    case 9: c = pal.color(QPalette::Active, R::HighlightedText); break;  // caption text
    case 10: c = pal.color(R::Window); break;                            // active border
    case 11: c = pal.color(R::Window); break;                            // inactive border
    case 12: c = pal.color(R::Mid); break;                               // application workspace
    case 13: c = pal.color(R::Highlight); break;                         // highlight
    case 14: c = pal.color(R::HighlightedText); break;                   // highlighted text
    case 15: c = pal.color(R::Button); break;                            // button face
    case 16: c = pal.color(R::Dark); break;                              // button shadow
    case 17: c = pal.color(QPalette::Disabled, R::Text); break;          // grey text
    case 18: c = pal.color(R::ButtonText); break;                        // button text
    case 19: c = pal.color(QPalette::Inactive, R::HighlightedText); break; // inactive caption text
    case 20: c = pal.color(R::Light); break;                             // button highlight
    case 21: c = pal.color(R::Shadow); break;                            // 3D dark shadow
    case 22: c = pal.color(R::Midlight); break;                          // 3D light
    case 23: c = pal.color(R::ToolTipText); break;                       // tool tip text
    case 24: c = pal.color(R::ToolTipBase); break;                       // tool tip back
    default: c = pal.color(R::Window); break;
    }
    return FromQColor(c);
}

namespace {
int32_t ResolveColor(int32_t lData)
{
    if (lData < 0) {
        const int32_t index = lData & 0x7FFFFFFF;
        if (index >= 0 && index <= 24)
            return cPop::SysColor(index);
    }
    return lData;
}
}

void cPop::SetColor1(int32_t lData) { color1_ = ResolveColor(lData); }
void cPop::SetColor2(int32_t lData) { color2_ = ResolveColor(lData); }

void cPop::SetAngle(float fData)
{
    angle_ = fData - std::floor(fData / 360.0f) * 360.0f;
}

bool cPop::Draw(PictureBox* picObj)
{
    bool result = false;
    try {
        if (!picObj)
            throw std::runtime_error(kNoTarget);
        // The box shows nothing half-painted: its updates wait until the end.
        const bool updates = picObj->updatesEnabled();
        picObj->setUpdatesEnabled(false);
        const int W = picObj->width();
        const int H = picObj->height();
        if (W > 1 && H > 1) {
            result = DrawGradient(picObj->Image(), W, H) > 0;
        }
        picObj->setUpdatesEnabled(updates);
    } catch (const std::exception& e) {
        objMsg()->DisplayAlert(nullptr, QString::fromUtf8(e.what()), 3000, sndError);
        if (picObj)
            picObj->setUpdatesEnabled(true);
        return false;
    }
    return result;
}

bool cPop::Draw(QImage* picObj)
{
    try {
        if (!picObj || picObj->isNull()) {
            if (!picObj)
                throw std::runtime_error(kNoTarget);
            return false;
        }
        const int W = picObj->width();
        const int H = picObj->height();
        if (W <= 1 || H <= 1)
            return false;
        return DrawGradient(*picObj, W, H) > 0;
    } catch (const std::exception& e) {
        objMsg()->DisplayAlert(nullptr, QString::fromUtf8(e.what()), 3000, sndError);
        return false;
    }
}

int32_t cPop::DrawGradient(QImage& dc, int W, int H)
{
    try {
        // A segment through the centre, longer than the diagonal, turned so
        // that it lies across the direction of the gradient.
        const PointF C{float(W / 2), float(H / 2)};
        const int M = W > H ? W : H;
        const double R = (std::sqrt(double(M) * M + double(M) * M) + 2) / 2;
        PointF P0{float(C.x - R), C.y};
        PointF P1{float(C.x + R), C.y};
        const float theta = angle_ < 270.0f ? angle_ + 90.0f : angle_ - 270.0f;
        RotatePoint(C, P0, theta);
        RotatePoint(C, P1, theta);

        // Move the segment just outside one edge; each step brings it one
        // pixel across the area, towards the opposite edge.
        const bool steep = std::fabs(P0.y - P1.y) >= std::fabs(P0.x - P1.x);
        float dx = 0, dy = 0;
        int sx = 0, sy = 0;
        const float maxX = std::max(P0.x, P1.x), minX = std::min(P0.x, P1.x);
        const float maxY = std::max(P0.y, P1.y), minY = std::min(P0.y, P1.y);
        if (angle_ <= 90.0f) {
            if (steep) { dx = -maxX; sx = 1; }
            else { dy = float(H) - minY; sy = -1; }
        } else if (angle_ <= 180.0f) {
            if (steep) { dx = float(W) - minX; sx = -1; }
            else { dy = float(H) - minY; sy = -1; }
        } else if (angle_ <= 270.0f) {
            if (steep) { dx = float(W) - minX; sx = -1; }
            else { dy = -maxY; sy = 1; }
        } else {
            if (steep) { dx = -maxX; sx = 1; }
            else { dy = -maxY; sy = 1; }
        }

        const auto beyond = [&](const QPoint& p) {
            if (sx > 0) return p.x() > W;
            if (sx < 0) return p.x() < 0;
            if (sy > 0) return p.y() > H;
            return p.y() < 0;
        };
        std::vector<QPoint> pts;
        pts.reserve(1000);
        pts.emplace_back(RoundEven(P0.x + dx), RoundEven(P0.y + dy));
        pts.emplace_back(RoundEven(P1.x + dx), RoundEven(P1.y + dy));
        for (;;) {
            if (pts.size() % 1000 == 0)
                pts.reserve(pts.size() + 1000);
            pts.push_back(pts[pts.size() - 2] + QPoint(sx, sy));
            if (beyond(pts[pts.size() - 1]) && beyond(pts[pts.size() - 2]))
                break;
        }

        const int32_t count = int32_t(pts.size());
        std::vector<int32_t> colours;
        BlendColors(color1_, color2_, RoundEven(count / 2.0), colours);

        int32_t j = 0;
        for (; j <= count - 2; j += 2)
            LineTo(dc, pts[size_t(j)], pts[size_t(j + 1)], ToQColor(colours[size_t(j / 2)]).rgb());
        return j;
    } catch (const std::exception& e) {
        platform::MsgBox(nullptr, QString::fromUtf8(e.what()), platform::MsgIcon::Exclamation,
                         QStringLiteral("cPop"));
        return 0;
    }
}

void cPop::RotatePoint(const PointF& C, PointF& P, float degrees)
{
    const float rad = float(degrees * 3.14159265358979323846 / 180.0);
    const double dx = double(P.x) - C.x;
    const double dy = double(P.y) - C.y;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    P.x = float(C.x + dx * c + dy * s);
    P.y = float(C.y - dx * s + dy * c);
}

double cPop::SafeDiv(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

int32_t cPop::BlendColors(int32_t lColor1, int32_t lColor2, int32_t lSteps,
                          std::vector<int32_t>& laRetColors) const
{
    if (lSteps < 2)
        lSteps = 2;
    const int r1 = lColor1 & 0xFF, g1 = (lColor1 >> 8) & 0xFF, b1 = (lColor1 >> 16) & 0xFF;
    const int r2 = lColor2 & 0xFF, g2 = (lColor2 >> 8) & 0xFF, b2 = (lColor2 >> 16) & 0xFF;
    // The difference is divided by the number of colours, not the number of
    // gaps, so the colour before the last stops one step short of lColor2.
    const double ri = SafeDiv(r2 - r1, lSteps);
    const double gi = SafeDiv(g2 - g1, lSteps);
    const double bi = SafeDiv(b2 - b1, lSteps);
    laRetColors.assign(size_t(lSteps), 0);
    laRetColors[0] = lColor1;
    laRetColors[size_t(lSteps - 1)] = lColor2;
    for (int32_t i = 1; i <= lSteps - 2; ++i) {
        const int32_t r = RoundEven(r1 + i * ri);
        const int32_t g = RoundEven(g1 + i * gi);
        const int32_t b = RoundEven(b1 + i * bi);
        laRetColors[size_t(i)] = r + g * 256 + b * 65536;
    }
    return lSteps;
}
