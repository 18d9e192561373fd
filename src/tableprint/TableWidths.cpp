#include "tableprint/TableWidths.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "core/common/VbConv.h"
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

const QString kLabel = QStringLiteral("合计");

// Numbers, dates and times are never cut nor held to the cap; a Yes/No's
// tick is short anyway.
bool NeverCut(int type) { return NumericField(type) || type == dao::dbBoolean || type == 16; }   // 16: BigInt

// The print font at `points`, measuring in twips.
class Twips {
public:
    explicit Twips(double points) : m_fm(Font(points), Image()) {}
    double Width(const QString& s) const { return s.isEmpty() ? 0 : m_fm.horizontalAdvance(s); }
    // A text's cell: the text with the inset on both sides and the spare.
    double Cell(const QString& s) const { return Width(s) + kInsetTwips + kSpareTwips; }

private:
    static QImage* Image()
    {
        static QImage twips = [] {
            QImage image(1, 1, QImage::Format_ARGB32);
            image.setDotsPerMeterX(kTwipsPerMetre);
            image.setDotsPerMeterY(kTwipsPerMetre);
            return image;
        }();
        return &twips;
    }
    static QFont Font(double points) { return PageFont(points, false, Image(), true); }
    QFontMetricsF m_fm;
};

// What of a column is never cut, as wide as it prints: its longest number,
// its date or time and its total.
double NumbersWidth(const ColumnFacts& c, const Twips& tw)
{
    double w = tw.Width(c.longestNumber);
    // A date prints in one form whichever record holds it.
    const QDate day(2000, 12, 28);
    if (c.times)
        w = std::max(w, tw.Width(CellText(QDateTime(day, QTime(20, 58, 58)), dao::dbDate)));
    if (c.dates)
        w = std::max(w, tw.Width(CellText(day, dao::dbDate)));
    if (Totalled(c.type))
        w = std::max(w, tw.Width(TotalText(c.total, c.type)));
    return w;
}

}  // namespace

QList<int> MeasuredWidths(const TableFacts& facts, double points)
{
    const Twips tw(points);
    QList<int> widths;
    for (const ColumnFacts& c : facts.columns) {
        const bool totalled = Totalled(c.type);
        double text = std::max(tw.Width(c.widestText), c.ticks ? tw.Width(CellText(true, dao::dbBoolean)) : 0.0);
        if (text > 0) {
            text += kInsetTwips + kSpareTwips;
            if (!NeverCut(c.type) && !totalled)
                text = std::min<double>(text, kWidestTextColumn);
        }
        const double numbers = NumbersWidth(c, tw);
        // A column without a total may carry the totals row's "合计".
        const double head = std::max(tw.Cell(c.name), totalled ? 0.0 : tw.Cell(kLabel));
        widths << int(std::ceil(std::max({text, numbers > 0 ? numbers + kInsetTwips + kSpareTwips : 0.0, head})));
    }
    return widths;
}

QString MeasuredWidthList(const TableFacts& facts, double points)
{
    QString list;
    for (int w : MeasuredWidths(facts, points))
        list += QString::number(w) + QLatin1Char(',');
    return list;
}

QString FittedWidthList(const QString& widths, const TableFacts& facts, const QList<int>& columns, double points)
{
    if (columns.isEmpty() || facts.columns.empty())
        return widths;
    const Twips tw(points);
    QStringList entries = widths.split(QLatin1Char(','));
    // The label stands where the totals row puts it: in the first printed
    // column without a total, or in the first printed column.
    int label = columns.first();
    for (int i : columns)
        if (i < int(facts.columns.size()) && !Totalled(facts.columns[size_t(i)].type)) {
            label = i;
            break;
        }
    for (int i : columns) {
        if (i < 0 || i >= int(facts.columns.size()) || i >= entries.size())
            continue;
        const double set = vb::Val(entries[i]);
        if (!(set > 0))
            continue;
        const double numbers = NumbersWidth(facts.columns[size_t(i)], tw);
        double need = numbers > 0 ? numbers + kInsetTwips + kSpareTwips : 0;
        if (i == label)
            need = std::max(need, tw.Cell(kLabel));
        if (need > set)
            entries[i] = QString::number(std::ceil(need));
    }
    return entries.join(QLatin1Char(','));
}

}  // namespace tableprint
