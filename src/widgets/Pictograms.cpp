/*
 * Draws the program's pictures in code: each key in a table maps to a function that paints on a 32
 * by 32 grid. Pictogram renders that grid through Render at several pixel sizes. Small helpers set
 * the pen and brush and draw one part (an outline, an arrow, a figure, a page, a lens), and the
 * drawings combine them. The table is built once, on first use, and is read by HasPictogram,
 * Pictogram and SplashPicture. SplashPicture paints its own scene and reuses one drawing from the
 * table.
 */
#include "widgets/Pictograms.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <functional>

namespace pictograms {
namespace {

// One palette for every picture, so the toolbar reads as one set.
const QColor kBlue(0x2F, 0x6D, 0xB5);
const QColor kBlueLight(0x9C, 0xC4, 0xEE);
const QColor kGreen(0x3C, 0x9A, 0x5F);
const QColor kGreenLight(0xA8, 0xDC, 0xB6);
const QColor kOrange(0xE8, 0x89, 0x3A);
const QColor kRed(0xD0, 0x4A, 0x40);
const QColor kGold(0xE6, 0xAE, 0x2E);
const QColor kGrey(0x5E, 0x67, 0x75);
const QColor kGreyLight(0xCD, 0xD3, 0xDB);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kBrown(0xA8, 0x6B, 0x3C);
const QColor kBeige(0xF5, 0xE6, 0xC8);

// Pictures are drawn on a 32 by 32 grid and scaled to the size asked for.
void Fill(QPainter& p, const QColor& fill, double width = 1.4)
{
    // The outline is the fill colour darkened, so each shape carries its own edge; darker(165)
    // divides the brightness by 1.65. Round caps and joins keep thin outlines smooth when the
    // picture is scaled down to 16 pixels.
    p.setPen(QPen(fill.darker(165), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// Clearing the brush keeps lines and arcs drawn after this from being filled with whatever brush
// an earlier Fill left.
void Stroke(QPainter& p, const QColor& c, double width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// Draws a shaft from `from` toward `to` and a filled triangular head whose point is at `to`.
// `head` is the head's length along the shaft, and the head's half-width is 0.75 of that.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double width, double head)
{
    Stroke(p, c, width);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // A zero-length arrow has no direction, so only the pen is set and nothing is drawn.
    if (len <= 0)
        return;
    const QPointF u = d / len;
    // n is u turned a quarter turn, which is the direction across the shaft.
    const QPointF n(-u.y(), u.x());
    // The shaft stops 0.6 head-lengths short of the point, so its round cap stays under the head.
    // Example: with head 4 from (6,4.5) to (26,4.5), the line ends at x 23.6 and the head's base
    // is at x 22.
    p.drawLine(from, to - u * head * 0.6);
    QPolygonF tip;
    tip << to << to - u * head + n * head * 0.75 << to - u * head - n * head * 0.75;
    // The head gets a thin pen of its own colour, so the shaft's width does not blunt its point.
    p.setPen(QPen(c, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPolygon(tip);
}

// Centres bold text in r. The pixel size is in grid units, so the text scales with the picture; it
// is cut to a whole number and kept at 1 or more.
void Text(QPainter& p, const QRectF& r, const QString& t, const QColor& c, double size)
{
    QFont f;
    f.setBold(true);
    f.setPixelSize(qMax(1, int(size)));
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, t);
}

// A bust scaled by s. The body's rounded rectangle is cut by a rectangle that ends 21·s below top,
// so the body has a flat bottom. With the head circle above it, the figure is about 17·s wide.
void Person(QPainter& p, double cx, double top, double s, const QColor& c)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(cx - 8.5 * s, top + 11 * s, 17 * s, 14 * s), 7 * s, 7 * s);
    QPainterPath cut;
    cut.addRect(QRectF(cx - 10 * s, top + 10 * s, 20 * s, 11 * s));
    Fill(p, c);
    p.drawPath(body.intersected(cut));
    p.drawEllipse(QPointF(cx, top + 5.5 * s), 4.8 * s, 4.8 * s);
}

// A sheet whose top right corner is folded: the outline cuts diagonally from (20,3) to (26,9), and
// the fold triangle is filled light grey. With `lines`, four text rules are drawn between y 12 and
// 24.
void Page(QPainter& p, bool lines)
{
    QPainterPath page;
    page.moveTo(6, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(6, 29);
    page.closeSubpath();
    Fill(p, kPaper);
    // Fill has set the white brush. The pen is then replaced so the page edge is grey rather than
    // a darkened white.
    p.setPen(QPen(kGrey, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(page);
    p.setBrush(kGreyLight);
    p.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
    if (lines) {
        Stroke(p, kGreyLight.darker(115), 1.6);
        for (double y : {12.0, 16.0, 20.0, 24.0})
            p.drawLine(QPointF(10, y), QPointF(22, y));
    }
}

// A magnifier centred at c. The handle is drawn first, outward along the lower-right diagonal, so
// the glass drawn after it covers the handle's inner end. The handle is 1.7 times as thick as the
// rim.
void Lens(QPainter& p, QPointF c, double r, double rim)
{
    Stroke(p, kGrey, rim * 1.7);
    // d has length about 1.02·r, so the handle starts on the rim. Ending at 1.95·d makes the
    // handle about as long as the radius.
    const QPointF d(r * 0.72, r * 0.72);
    p.drawLine(c + d, c + d * 1.95);
    // The gradient's centre is placed up and to the left of the lens centre, which gives a
    // highlight toward the top left.
    QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.3);
    g.setColorAt(0, kPaper);
    g.setColorAt(1, kBlueLight);
    p.setPen(QPen(kBlue, rim));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// A gold disc with a lighter inner ring at 0.78 of the radius. A currency sign sized 1.25 times
// the radius is centred in the disc's bounding square.
void Coin(QPainter& p, QPointF c, double r)
{
    Fill(p, kGold);
    p.drawEllipse(c, r, r);
    Stroke(p, kGold.lighter(135), r * 0.12);
    p.drawEllipse(c, r * 0.78, r * 0.78);
    Text(p, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), QStringLiteral("¥"), kGold.darker(190), r * 1.25);
}

void Badge(QPainter& p, QPointF c, double r, const QColor& col)
{
    Fill(p, col);
    p.drawEllipse(c, r, r);
}

// A white cross for a badge of radius r: each arm reaches 0.55·r from c, and the strokes are
// 0.36·r thick.
void Plus(QPainter& p, QPointF c, double r)
{
    Stroke(p, kPaper, r * 0.36);
    p.drawLine(c - QPointF(r * 0.55, 0), c + QPointF(r * 0.55, 0));
    p.drawLine(c - QPointF(0, r * 0.55), c + QPointF(0, r * 0.55));
}

// The walls are drawn first, then the roof over them. The roof overhangs each side by 0.16 of the
// wall width and peaks 0.62 of the width above the walls. Its base sits 1 unit below the walls'
// top, so no gap shows between them.
void House(QPainter& p, const QRectF& walls, const QColor& roof)
{
    Fill(p, kBeige);
    p.drawRect(walls);
    Fill(p, roof);
    const double over = walls.width() * 0.16;
    p.drawPolygon(QPolygonF({QPointF(walls.left() - over, walls.top() + 1),
                             QPointF(walls.center().x(), walls.top() - walls.width() * 0.62),
                             QPointF(walls.right() + over, walls.top() + 1)}));
}

// Fills the 26-unit square from (3,3) with an n by n grid of rounded tiles; colours repeat in
// order when there are fewer than n·n. Example: n 2 gives gap 2 and tiles of (26 − 2)/2 = 12, and
// n 3 gives gap 1.6 and tiles of (26 − 3.2)/3 = 7.6.
void Tiles(QPainter& p, int n, const QList<QColor>& colours)
{
    const double gap = n == 2 ? 2.0 : 1.6;
    const double size = (26.0 - gap * (n - 1)) / n;
    int k = 0;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            Fill(p, colours[k++ % colours.size()], 1.1);
            p.drawRoundedRect(QRectF(3 + col * (size + gap), 3 + row * (size + gap), size, size),
                              size * 0.18, size * 0.18);
        }
}

// Three rows 8 units apart, each a coloured square bullet and a grey bar for the text. The bullet
// colour is all that tells the three list pictures apart.
void ListRows(QPainter& p, const QColor& bullet)
{
    for (double y : {6.0, 14.0, 22.0}) {
        Fill(p, bullet, 1.1);
        p.drawRoundedRect(QRectF(4, y, 5, 5), 1, 1);
        Fill(p, kGreyLight, 1.1);
        p.drawRoundedRect(QRectF(12, y + 0.8, 16, 3.4), 1.5, 1.5);
    }
}

// The antennae are drawn before the set, so the cabinet covers their lower ends. Then come the
// screen with its gradient, a translucent triangle as a reflection on its upper left, and a stand
// under the cabinet.
void Television(QPainter& p)
{
    Stroke(p, kGrey, 1.5);
    p.drawLine(QPointF(16, 8), QPointF(10, 2.5));
    p.drawLine(QPointF(16, 8), QPointF(22, 2.5));
    Fill(p, QColor(0x3A, 0x42, 0x50));
    p.drawRoundedRect(QRectF(3, 8, 26, 18), 3, 3);
    QLinearGradient g(6, 11, 26, 23);
    g.setColorAt(0, QColor(0x79, 0xC0, 0xF5));
    g.setColorAt(1, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(6, 11, 20, 12), 1.5, 1.5);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawPolygon(QPolygonF({QPointF(6.5, 11.5), QPointF(16, 11.5), QPointF(6.5, 19)}));
    Fill(p, kGrey, 1.0);
    p.drawRoundedRect(QRectF(11, 26, 10, 3), 1, 1);
}

using Draw = std::function<void(QPainter&)>;

// The static local is built once, on the first call, and only read afterwards, so every call
// returns the same table. Some keys share one drawing: the key picture and the lens are each
// stored under two keys.
const QHash<QString, Draw>& Drawings()
{
    static const QHash<QString, Draw> d = [] {
        QHash<QString, Draw> m;
        // simplified() merges the shaft and its two bits into one outline, so no inner edges show
        // where they overlap. The bow is drawn over the shaft's left end, with a white hole in it.
        const Draw key = [](QPainter& p) {
            QPainterPath shaft;
            shaft.addRoundedRect(QRectF(14, 14.2, 15, 3.8), 1, 1);
            shaft.addRect(QRectF(21.5, 17, 3, 5.5));
            shaft.addRect(QRectF(26, 17, 3, 4));
            Fill(p, kGold);
            p.drawPath(shaft.simplified());
            QRadialGradient g(QPointF(8, 13), 9);
            g.setColorAt(0, kGold.lighter(140));
            g.setColorAt(1, kGold);
            p.setBrush(g);
            p.drawEllipse(QPointF(10, 16), 7.5, 7.5);
            p.setBrush(kPaper);
            p.drawEllipse(QPointF(8, 16), 2.3, 2.3);
        };
        m.insert(QStringLiteral("授权"), key);
        m.insert(QStringLiteral("权限"), key);
        // Two figures side by side, with two arrows pointing in opposite directions above them.
        m.insert(QStringLiteral("交接班"), [](QPainter& p) {
            Person(p, 9, 12, 0.82, kBlue);
            Person(p, 23, 12, 0.82, kGreen);
            Arrow(p, QPointF(6, 4.5), QPointF(26, 4.5), kOrange, 2.0, 4.0);
            Arrow(p, QPointF(26, 9.5), QPointF(6, 9.5), kOrange, 2.0, 4.0);
        });
        // A cylinder: the body rectangle and the bottom ellipse are merged into one outline, with
        // a horizontal gradient for roundness. The top ellipse is drawn last to cap it, and a
        // badge with a downward arrow sits at the lower right.
        m.insert(QStringLiteral("备份"), [](QPainter& p) {
            QPainterPath can;
            can.addRect(QRectF(4, 6, 18, 19));
            can.addEllipse(QRectF(4, 22, 18, 6));
            QLinearGradient g(4, 0, 22, 0);
            g.setColorAt(0, kBlue);
            g.setColorAt(0.45, kBlueLight);
            g.setColorAt(1, kBlue);
            p.setPen(QPen(kBlue.darker(150), 1.4));
            p.setBrush(g);
            p.drawPath(can.simplified());
            Stroke(p, kBlue.darker(150), 1.2);
            // Arc angles are in sixteenths of a degree: a start of 180° with a span of 180°
            // counterclockwise draws the lower half, which marks a band on the cylinder.
            p.drawArc(QRectF(4, 10, 18, 6), 180 * 16, 180 * 16);
            p.drawArc(QRectF(4, 16, 18, 6), 180 * 16, 180 * 16);
            Fill(p, kBlueLight.lighter(112));
            p.drawEllipse(QRectF(4, 3, 18, 6));
            Badge(p, QPointF(23.5, 23), 6.8, kGreen);
            Arrow(p, QPointF(23.5, 18.8), QPointF(23.5, 27.6), kPaper, 2.2, 4.4);
        });
        m.insert(QStringLiteral("设置"), [](QPainter& p) {
            QPainterPath gear;
            gear.addEllipse(QPointF(16, 16), 10, 10);
            // Eight teeth, one every 45°, each a rounded rectangle above the centre rotated about
            // (16,16) and united into the disc's outline. The hole is subtracted afterwards, so it
            // shows through.
            for (int i = 0; i < 8; ++i) {
                QTransform t;
                t.translate(16, 16);
                t.rotate(i * 45.0);
                QPainterPath tooth;
                tooth.addRoundedRect(QRectF(-2.8, -14.5, 5.6, 7), 1, 1);
                gear = gear.united(t.map(tooth));
            }
            QPainterPath hole;
            hole.addEllipse(QPointF(16, 16), 4.2, 4.2);
            QRadialGradient g(QPointF(12, 12), 16);
            g.setColorAt(0, QColor(0x9A, 0xA7, 0xB8));
            g.setColorAt(1, QColor(0x5C, 0x6B, 0x80));
            p.setPen(QPen(QColor(0x3E, 0x48, 0x57), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(g);
            p.drawPath(gear.subtracted(hole));
        });
        // A folded map of three panels with a darker middle one, and a pin on top. The pin's
        // circle and downward triangle are united so they draw as one shape, with a white dot in
        // the circle.
        m.insert(QStringLiteral("区域"), [](QPainter& p) {
            Fill(p, kGreenLight);
            p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(11, 5), QPointF(21, 8), QPointF(29, 5),
                                     QPointF(29, 26), QPointF(21, 29), QPointF(11, 26), QPointF(3, 29)}));
            Fill(p, kGreenLight.darker(115));
            p.drawPolygon(QPolygonF({QPointF(11, 5), QPointF(21, 8), QPointF(21, 29), QPointF(11, 26)}));
            QPainterPath pin;
            pin.addEllipse(QPointF(19, 12), 5, 5);
            QPainterPath point;
            point.moveTo(14.6, 14.2);
            point.lineTo(19, 23);
            point.lineTo(23.4, 14.2);
            point.closeSubpath();
            Fill(p, kRed);
            p.drawPath(pin.united(point));
            p.setBrush(kPaper);
            p.drawEllipse(QPointF(19, 12), 1.8, 1.8);
        });
        // The back house is drawn first, so the front house overlaps it; the back house gets a
        // window and the front one a door.
        m.insert(QStringLiteral("小区"), [](QPainter& p) {
            House(p, QRectF(17, 13, 11, 12), kOrange);
            Fill(p, kBlueLight, 1.0);
            p.drawRect(QRectF(20.5, 16, 4, 3.5));
            House(p, QRectF(4, 17, 13, 12), kRed);
            Fill(p, kBrown, 1.0);
            p.drawRect(QRectF(8.5, 22, 4, 7));
        });
        // A dashed card with four short dashes in a row, and a lens over its lower right.
        m.insert(QStringLiteral("空号"), [](QPainter& p) {
            p.setPen(QPen(kGrey, 1.4, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(kPaper);
            p.drawRoundedRect(QRectF(2.5, 4, 22, 13), 2, 2);
            Stroke(p, kGrey, 1.8);
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(6 + i * 4.5, 13.5), QPointF(8.5 + i * 4.5, 13.5));
            Lens(p, QPointF(20, 19.5), 5.6, 2.0);
        });
        // The named function is stored as is, and SplashPicture draws it again from this table.
        m.insert(QStringLiteral("电视"), Television);
        // A globe: a meridian ellipse, the axes and two parallels are drawn in translucent white
        // over a shaded disc. The circle's half-width at y 10 and 22 is about 11, so the parallels
        // from 5.5 to 26.5 end just inside it.
        m.insert(QStringLiteral("宽带"), [](QPainter& p) {
            QRadialGradient g(QPointF(11, 10), 18);
            g.setColorAt(0, kBlueLight.lighter(115));
            g.setColorAt(1, kBlue);
            p.setPen(QPen(kBlue.darker(150), 1.4));
            p.setBrush(g);
            p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
            Stroke(p, QColor(255, 255, 255, 200), 1.2);
            p.drawEllipse(QPointF(16, 16), 5.5, 12.5);
            p.drawLine(QPointF(16, 3.5), QPointF(16, 28.5));
            p.drawLine(QPointF(3.5, 16), QPointF(28.5, 16));
            p.drawLine(QPointF(5.5, 10), QPointF(26.5, 10));
            p.drawLine(QPointF(5.5, 22), QPointF(26.5, 22));
        });
        m.insert(QStringLiteral("其它"), [](QPainter& p) { Tiles(p, 2, {kBlue, kGreen, kOrange, kGold}); });
        // The smaller, paler figure is drawn first, so it stands behind the other.
        m.insert(QStringLiteral("用户"), [](QPainter& p) {
            Person(p, 21, 4, 0.86, kBlueLight);
            Person(p, 12.5, 7, 1.0, kBlue);
        });
        // One lens drawing serves two keys.
        const Draw lens = [](QPainter& p) { Lens(p, QPointF(13, 13), 8.5, 2.6); };
        m.insert(QStringLiteral("查询"), lens);
        m.insert(QStringLiteral("查看"), lens);
        m.insert(QStringLiteral("记录"), [](QPainter& p) {
            Page(p, true);
            Coin(p, QPointF(23, 23), 6.6);
        });
        // The three bars all end on y 28 (16 + 12, 8 + 20, 12.5 + 15.5). The axes are drawn last,
        // over the bars' lower ends.
        m.insert(QStringLiteral("统计"), [](QPainter& p) {
            Fill(p, kBlue, 1.2);
            p.drawRect(QRectF(7.5, 16, 5, 12));
            Fill(p, kGreen, 1.2);
            p.drawRect(QRectF(14.5, 8, 5, 20));
            Fill(p, kOrange, 1.2);
            p.drawRect(QRectF(21.5, 12.5, 5, 15.5));
            Stroke(p, kGrey, 1.7);
            p.drawPolyline(QPolygonF({QPointF(4, 3.5), QPointF(4, 28.5), QPointF(29.5, 28.5)}));
        });
        // A tag shape with a white hole near its corner and a percent sign.
        m.insert(QStringLiteral("优惠"), [](QPainter& p) {
            Fill(p, kRed);
            p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(29, 3), QPointF(29, 16), QPointF(15.5, 29.5),
                                     QPointF(2.5, 16.5)}));
            p.setBrush(kPaper);
            p.drawEllipse(QPointF(24, 8), 2.2, 2.2);
            Text(p, QRectF(7, 9, 17, 15), QStringLiteral("%"), kPaper, 12);
        });
        // A frame and an open door leaf whose free edge reaches lower than the frame (y 31 against
        // 29), a knob, and an arrow pointing out.
        m.insert(QStringLiteral("退出"), [](QPainter& p) {
            Fill(p, kGreyLight);
            p.drawRect(QRectF(4, 3, 15, 26));
            Fill(p, kBrown);
            p.drawPolygon(QPolygonF({QPointF(4, 3), QPointF(13, 6), QPointF(13, 31), QPointF(4, 29)}));
            p.setBrush(kGold);
            p.drawEllipse(QPointF(11, 17), 1.2, 1.2);
            Arrow(p, QPointF(16, 16), QPointF(30, 16), kRed, 3.0, 6.0);
        });
        // The three list pictures differ only in bullet colour; ListIconDelegate uses the first
        // one for rows that have no icon of their own.
        m.insert(QStringLiteral("列表"), [](QPainter& p) { ListRows(p, kBlue); });
        m.insert(QStringLiteral("列表2"), [](QPainter& p) { ListRows(p, kOrange); });
        m.insert(QStringLiteral("列表3"), [](QPainter& p) { ListRows(p, kGreen); });
        m.insert(QStringLiteral("开户"), [](QPainter& p) {
            Person(p, 13, 6, 1.0, kBlue);
            Badge(p, QPointF(24, 22.5), 6.5, kGreen);
            Plus(p, QPointF(24, 22.5), 6.5);
        });
        m.insert(QStringLiteral("缴费"), [](QPainter& p) { Coin(p, QPointF(16, 16), 12.5); });
        // The painter is moved to (21,14) and turned 40°, so the pencil is drawn upright in local
        // units: the body runs from −11 to 5, the tip to 10.5 and the end cap from −14. save and
        // restore put the transform back.
        m.insert(QStringLiteral("变更"), [](QPainter& p) {
            Page(p, true);
            p.save();
            p.translate(21, 14);
            p.rotate(40);
            Fill(p, kGold, 1.1);
            p.drawRect(QRectF(-2.6, -11, 5.2, 16));
            Fill(p, kBeige, 1.1);
            p.drawPolygon(QPolygonF({QPointF(-2.6, 5), QPointF(2.6, 5), QPointF(0, 10.5)}));
            Fill(p, kRed.lighter(130), 1.1);
            p.drawRect(QRectF(-2.6, -14, 5.2, 3));
            p.restore();
        });
        // A card with a dark stripe, a gold chip, and a green badge with a plus.
        m.insert(QStringLiteral("补卡"), [](QPainter& p) {
            QLinearGradient g(3, 7, 29, 25);
            g.setColorAt(0, kBlueLight);
            g.setColorAt(1, kBlue);
            p.setPen(QPen(kBlue.darker(150), 1.4));
            p.setBrush(g);
            p.drawRoundedRect(QRectF(2.5, 6, 26, 18), 3, 3);
            // With no pen the stripe has no outline of its own. Inset 0.7 from each side of the
            // card, it leaves the card's outline visible.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x30, 0x38, 0x45));
            p.drawRect(QRectF(3.2, 10, 24.6, 3.8));
            Fill(p, kGold, 1.0);
            p.drawRoundedRect(QRectF(6, 16.5, 6, 4.5), 1, 1);
            Badge(p, QPointF(25, 24.5), 5.8, kGreen);
            Plus(p, QPointF(25, 24.5), 5.8);
        });
        m.insert(QStringLiteral("迁移"), [](QPainter& p) {
            House(p, QRectF(4, 13, 13, 14), kOrange);
            Fill(p, kBrown, 1.0);
            p.drawRect(QRectF(8.5, 20, 4, 7));
            Arrow(p, QPointF(17, 21), QPointF(30, 21), kGreen, 3.0, 6.0);
        });
        // A red disc with two white pause bars.
        m.insert(QStringLiteral("报停"), [](QPainter& p) {
            Badge(p, QPointF(16, 16), 12.5, kRed);
            p.setPen(Qt::NoPen);
            p.setBrush(kPaper);
            p.drawRoundedRect(QRectF(10.5, 9, 4, 14), 1, 1);
            p.drawRoundedRect(QRectF(17.5, 9, 4, 14), 1, 1);
        });
        m.insert(QStringLiteral("预览"), [](QPainter& p) {
            Page(p, true);
            Lens(p, QPointF(19, 19), 5.6, 2.0);
        });
        // With a single colour, every tile of both grids takes it.
        m.insert(QStringLiteral("大图"), [](QPainter& p) { Tiles(p, 2, {kBlueLight}); });
        m.insert(QStringLiteral("小图"), [](QPainter& p) { Tiles(p, 3, {kBlueLight}); });
        // The paper feeding in at the top is drawn first, so the printer body covers its lower
        // part. Then the paper coming out is drawn in front of the body, with two text rules and a
        // green light.
        m.insert(QStringLiteral("打印"), [](QPainter& p) {
            Fill(p, kPaper);
            p.setPen(QPen(kGrey, 1.3));
            p.drawRect(QRectF(9, 3, 14, 10));
            QLinearGradient g(0, 11, 0, 24);
            g.setColorAt(0, kGreyLight.lighter(108));
            g.setColorAt(1, kGrey);
            p.setPen(QPen(kGrey.darker(140), 1.4));
            p.setBrush(g);
            p.drawRoundedRect(QRectF(3, 11, 26, 12), 3, 3);
            Fill(p, kPaper);
            p.setPen(QPen(kGrey, 1.3));
            p.drawRect(QRectF(8, 19, 16, 10));
            Stroke(p, kGreyLight.darker(115), 1.3);
            p.drawLine(QPointF(11, 23), QPointF(21, 23));
            p.drawLine(QPointF(11, 26), QPointF(19, 26));
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawEllipse(QPointF(25, 15), 1.4, 1.4);
        });
        // A table with its middle row filled blue; the row is inset 0.7 so the frame's outline
        // shows around it.
        m.insert(QStringLiteral("整行"), [](QPainter& p) {
            Fill(p, kPaper);
            p.setPen(QPen(kGrey, 1.4));
            p.drawRect(QRectF(3, 5, 26, 22));
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawRect(QRectF(3.7, 13.3, 24.6, 5.4));
            Stroke(p, kGreyLight.darker(110), 1.1);
            for (double y : {10.5, 21.5})
                p.drawLine(QPointF(3.7, y), QPointF(28.3, y));
            p.drawLine(QPointF(12, 5.7), QPointF(12, 13));
            p.drawLine(QPointF(12, 19), QPointF(12, 26.3));
        });
        m.insert(QStringLiteral("帮助"), [](QPainter& p) {
            Badge(p, QPointF(16, 16), 13, kBlue);
            Text(p, QRectF(3, 2.5, 26, 26), QStringLiteral("?"), kPaper, 19);
        });
        return m;
    }();
    return d;
}

// Paints one drawing at size by size pixels. The pixmap is cleared to transparent first because a
// new pixmap's contents are undefined. The painter is scaled by size/32 so the 32-unit grid fills
// it. Example: size 16 scales by 0.5, so a 1.4 stroke is 0.7 pixels wide.
QPixmap Render(const Draw& draw, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    return pm;
}
}

// A fixed list of keys in this order; every key in it has a drawing in the table.
QStringList ToolbarPictureKeys()
{
    return {QStringLiteral("授权"), QStringLiteral("交接班"), QStringLiteral("备份"), QStringLiteral("设置"),
            QStringLiteral("区域"), QStringLiteral("小区"), QStringLiteral("空号"), QStringLiteral("电视"),
            QStringLiteral("宽带"), QStringLiteral("其它"), QStringLiteral("用户"), QStringLiteral("查询"),
            QStringLiteral("记录"), QStringLiteral("统计")};
}

bool HasPictogram(const QString& key)
{
    return Drawings().contains(key);
}

// The icon holds the drawing at 16, 24, 32 and 48 pixels, so Qt can use the pixmap nearest the
// size it needs. An unknown key gives an icon with no pixmaps. Each call paints all four sizes
// anew.
QIcon Pictogram(const QString& key)
{
    QIcon icon;
    const auto d = Drawings().constFind(key);
    if (d != Drawings().constEnd()) {
        for (int size : {16, 24, 32, 48})
            icon.addPixmap(Render(*d, size));
    }
    return icon;
}

// Paints the start picture at the size given: a diagonal gradient, faint rings around the set, a
// light band across the bottom fifth, the television drawing, and a title and subtitle to its
// right. Every position and size is a fraction of w or h, so the layout scales with the pixmap.
QPixmap SplashPicture(const QSize& size)
{
    // The pixmap is not cleared first, because the first fillRect covers every pixel.
    QPixmap pm(size);
    const double w = size.width(), h = size.height();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(0x0E, 0x3A, 0x6E));
    sky.setColorAt(0.6, QColor(0x1D, 0x6F, 0x9E));
    sky.setColorAt(1, QColor(0x2B, 0x9C, 0xA8));
    p.fillRect(QRectF(0, 0, w, h), sky);

    // Soft rings, like a signal spreading from the set.
    p.setBrush(Qt::NoBrush);
    // Five rings centred where the set is drawn, at (0.2·w, 0.42·h). Their alpha falls from 29 to
    // 9 in steps of 5, and their radius grows from 0.24·h to 0.8·h in steps of 0.14·h.
    for (int i = 1; i <= 5; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 34 - i * 5), h * 0.02));
        p.drawEllipse(QPointF(w * 0.2, h * 0.42), h * 0.14 * i + h * 0.1, h * 0.14 * i + h * 0.1);
    }

    // The band at the foot carries the operator firm's name in dark type.
    const double band = h * 0.8;
    // The band runs from 0.8·h to the foot, and a thin gold rule 0.012·h high marks its top.
    QLinearGradient foot(0, band, 0, h);
    foot.setColorAt(0, QColor(0xF4, 0xF8, 0xFC));
    foot.setColorAt(1, QColor(0xDC, 0xE8, 0xF3));
    p.fillRect(QRectF(0, band, w, h - band), foot);
    p.fillRect(QRectF(0, band, w, h * 0.012), QColor(0xE6, 0xAE, 0x2E));

    // The set is 0.42·h square. The painter is moved to its top left corner, so its centre lands
    // on the rings' centre, and scaled from the 32 grid. save and restore keep the text below
    // unscaled.
    const double tv = h * 0.42;
    p.save();
    p.translate(w * 0.2 - tv / 2, h * 0.42 - tv / 2);
    p.scale(tv / 32.0, tv / 32.0);
    // The key is one the table inserts, so value() returns its drawing.
    Drawings().value(QStringLiteral("电视"))(p);
    p.restore();

    QFont title;
    // The families are tried in order for the title's CJK characters, and font matching falls back
    // to another font when none of them is installed.
    title.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    title.setBold(true);
    // The title size is 0.105·h but never below 8 pixels; for example, h 300 gives 31.
    title.setPixelSize(qMax(8, int(h * 0.105)));
    p.setFont(title);
    const QRectF titleRect(w * 0.38, h * 0.22, w * 0.6, h * 0.2);
    // The same text is drawn first in translucent black, 2 pixels right and down, then in white
    // over it, which makes a shadow.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(titleRect.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("有线电视收费系统"));
    p.setPen(Qt::white);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("有线电视收费系统"));

    // The subtitle is italic, 0.06·h in size (at least 6 pixels), with letters spaced at 112
    // percent. It starts at 0.42·h, where the title's box ends.
    QFont sub;
    sub.setItalic(true);
    sub.setPixelSize(qMax(6, int(h * 0.06)));
    sub.setLetterSpacing(QFont::PercentageSpacing, 112);
    p.setFont(sub);
    p.setPen(QColor(0xCF, 0xE6, 0xF5));
    p.drawText(QRectF(w * 0.385, h * 0.42, w * 0.6, h * 0.1), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Kestrune"));
    return pm;
}
}
