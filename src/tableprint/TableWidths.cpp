#include "tableprint/TableWidths.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/common/VbConv.h"
#include "platform/listprint/ListText.h"
#include "tableprint/CellWriter.h"
#include "tableprint/RsPrinter.h"
#include "tableprint/TablePage.h"

namespace tableprint {

namespace {

// The text stands 3 screen pixels in from each side of its cell (15 twips a
// pixel).
constexpr int kInsetTwips = 2 * 45;
// The cell's edges and its text box are rounded to whole pixels of the
// target: two points to spare, so that a text measured to fit never loses
// its last glyph to the rounding.
constexpr int kSpareTwips = 40;
// 1440 dots an inch: the print font measures in twips.
constexpr int kTwipsPerMetre = 56693;

// Numbers, dates and times are never cut nor held to the cap; a Yes/No's
// tick is short anyway.
bool NeverCut(int type) { return NumericField(type) || type == dao::dbBoolean || type == 16; }   // 16: BigInt

// The widest text of one column so far, in twips.
struct Column {
    int type = 0;
    double widest = 0;
    double total = 0;
};

}  // namespace

QList<int> MeasuredWidths(dao::Recordset& rs, double points)
{
    QImage twips(1, 1, QImage::Format_ARGB32);
    twips.setDotsPerMeterX(kTwipsPerMetre);
    twips.setDotsPerMeterY(kTwipsPerMetre);
    const QFontMetricsF fm(PageFont(points, false, &twips, true), &twips);
    // A text of n characters is never wider than n widest glyphs: one that
    // short cannot beat the column's widest and is not measured.
    const double widestGlyph = platform::kWidestCharEms * std::max(points, 0.5) * 20;
    const auto measure = [&](Column& c, const QString& s) {
        if (s.size() * widestGlyph > c.widest)
            c.widest = std::max(c.widest, fm.horizontalAdvance(s));
    };

    const dao::Fields fields = rs.Fields();
    const int n = fields.Count();
    std::vector<Column> columns(n);
    std::vector<int> totalled;
    QList<double> heads;
    for (int i = 0; i < n; ++i) {
        const dao::Field f = fields.Item(i);
        columns[i].type = f.Type();
        // A column without a total may carry the totals row's "合计".
        heads << std::max(fm.horizontalAdvance(f.Name()),
                          Totalled(columns[i].type) ? 0.0 : fm.horizontalAdvance(QStringLiteral("合计")));
        if (Totalled(columns[i].type))
            totalled.push_back(i);
    }

    try {
        if (!(rs.Bof() && rs.Eof())) {
            rs.MoveFirst();
            while (!rs.Eof()) {
                for (int i = 0; i < n; ++i) {
                    const QVariant v = rs.Value(i);
                    measure(columns[i], CellText(v, columns[i].type));
                    // Summed as the totals row sums them.
                    if (Totalled(columns[i].type) && v.isValid() && !v.isNull())
                        columns[i].total += PrintedNumber(v);
                }
                rs.MoveNext();
            }
            rs.MoveFirst();
        }
    } catch (...) {
        // The widths of the records read; the page that holds the failing
        // record tells of it when it is printed.
        try {
            rs.MoveFirst();
        } catch (...) {
        }
    }
    // The totals row writes the totals as the printer does.
    for (int i : totalled) {
        const Column& c = columns[i];
        measure(columns[i], TotalText(c.total, c.type));
    }

    QList<int> widths;
    for (int i = 0; i < n; ++i) {
        double values = columns[i].widest + kInsetTwips + kSpareTwips;
        if (!NeverCut(columns[i].type))
            values = std::min<double>(values, kWidestTextColumn);
        widths << int(std::ceil(std::max(values, heads[i] + kInsetTwips + kSpareTwips)));
    }
    return widths;
}

QString MeasuredWidthList(dao::Recordset& rs, double points)
{
    QString list;
    for (int w : MeasuredWidths(rs, points))
        list += QString::number(w) + QLatin1Char(',');
    return list;
}

}  // namespace tableprint
