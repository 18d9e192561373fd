#include "platform/listprint/ListFit.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

constexpr double kFontStep = 0.5;
constexpr double kPointsPerMm = 72.0 / 25.4;

double sum(const QList<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

QPageLayout::Orientation turned(QPageLayout::Orientation o)
{
    return o == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The columns' one-line and narrowest widths in points at `points`.
struct Points {
    QList<double> one, rows, least;
};

Points pointsAt(const QList<ColumnMeasure>& columns, double points)
{
    Points p;
    for (const ColumnMeasure& c : columns) {
        const double one = std::max(c.one, c.least);
        p.least << ColumnPoints(c.least, points);
        p.rows << ColumnPoints(std::clamp(c.rows, c.least, one), points);
        p.one << ColumnPoints(one, points);
    }
    return p;
}

ListFit onePage(QPageLayout::Orientation o, double points, const Points& p, double width)
{
    QList<int> all(p.one.size());
    std::iota(all.begin(), all.end(), 0);
    return {o, points, {all}, {ShareWidth(p.one, p.rows, p.least, width)}};
}

// Column pages: each begins with the first column, then as many of the
// following columns as fit at their narrowest. A column wider than a page
// even so is held to what the page leaves it (its long words then break
// anywhere, but every character is printed).
ListFit columnPages(QPageLayout::Orientation o, double points, Points p, double width)
{
    const int n = int(p.one.size());
    p.least[0] = std::min(p.least[0], n == 1 ? width : width / 2);
    for (int c = 1; c < n; ++c)
        p.least[c] = std::min(p.least[c], width - p.least[0]);
    ListFit fit{o, points, {}, {}};
    auto close = [&](const QList<int>& page) {
        Points part;
        for (int c : page) {
            part.one << p.one[c];
            part.rows << p.rows[c];
            part.least << p.least[c];
        }
        fit.pages << page;
        fit.widths << ShareWidth(part.one, part.rows, part.least, width);
    };
    QList<int> page{0};
    double used = p.least[0];
    for (int c = 1; c < n; ++c) {
        if (page.size() > 1 && used + p.least[c] > width) {
            close(page);
            page = {0};
            used = p.least[0];
        }
        page << c;
        used += p.least[c];
    }
    close(page);
    return fit;
}

}  // namespace

double ColumnPoints(double ems, double points)
{
    // Room on either side: a millimetre, more for a large font; and a little
    // over the measured text, so a printer's rounding cannot push it over.
    const double pad = std::max(kPointsPerMm, points * 0.3);
    return ems * points * 1.02 + points * 0.2 + 2 * pad;
}

ListFit FitList(const QList<ColumnMeasure>& columns, double fontSize, QPageLayout::Orientation orientation,
                double width, double turnedWidth)
{
    if (columns.isEmpty())
        return {orientation, fontSize, {{}}, {{}}};
    if (sum(pointsAt(columns, fontSize).one) <= width)
        return onePage(orientation, fontSize, pointsAt(columns, fontSize), width);

    const bool turn = turnedWidth > width;
    const QPageLayout::Orientation wide = turn ? turned(orientation) : orientation;
    const double room = std::max(width, turnedWidth);
    if (turn && sum(pointsAt(columns, fontSize).one) <= room)
        return onePage(wide, fontSize, pointsAt(columns, fontSize), room);

    const double smallest = std::min(fontSize, kSmallestListFont);
    double points = fontSize;
    while (points > smallest) {
        points = std::max(smallest, points - kFontStep);
        if (sum(pointsAt(columns, points).one) <= room)
            return onePage(wide, points, pointsAt(columns, points), room);
    }
    const Points p = pointsAt(columns, smallest);
    if (sum(p.least) <= room)
        return onePage(wide, smallest, p, room);
    return columnPages(wide, smallest, p, room);
}

QList<double> ShareWidth(const QList<double>& one, const QList<double>& rows, const QList<double>& least,
                         double width)
{
    const int n = int(one.size());
    if (n == 0)
        return {};
    const double total = sum(one);
    if (total <= width) {
        if (total <= 0)
            return QList<double>(n, width / n);
        QList<double> out;
        for (double w : one)
            out << w * width / total;
        return out;
    }
    // From `from` towards `to`, each column by what it lacks.
    const auto share = [&](const QList<double>& from, const QList<double>& to) {
        QList<double> lacks;
        for (int c = 0; c < n; ++c)
            lacks << std::max(0.0, to[c] - from[c]);
        const double lacking = sum(lacks);
        const double k = lacking > 0 ? std::min(1.0, (width - sum(from)) / lacking) : 0;
        QList<double> out;
        for (int c = 0; c < n; ++c)
            out << from[c] + lacks[c] * k;
        return out;
    };
    if (sum(rows) <= width)
        return share(rows, one);
    if (sum(least) < width)
        return share(least, rows);
    return least;
}

}  // namespace platform
