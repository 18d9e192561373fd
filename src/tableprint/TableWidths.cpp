#include "tableprint/TableWidths.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/common/ListText.h"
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

// The widest text of one column so far, in twips, and what its values tell
// of the totals row.
struct Column {
    int type = 0;
    bool calculated = false;
    double widest = 0;
    double total = 0;
    double largest = 0;    // the largest amount read, without its sign
    bool negative = false;
    int decimals = 0;      // the most digits after the point a value prints
    listtext::ValueKinds kinds;   // a calculated column: what its values read hold
    bool times = false;    // a date field that prints its times
    bool dates = false;    // one that printed a date alone
};

// The digits after the point of a printed number.
int Decimals(const QString& printed)
{
    const qsizetype point = printed.indexOf(QLatin1Char('.'));
    if (point < 0 || printed.contains(QLatin1Char('E')))
        return 0;
    return int(printed.size() - point - 1);
}

// The columns printed as their list shows them, measured over every record:
// their texts are not the stored values, whose types bound nothing of them.
void FitShown(dao::Recordset& rs, const QFontMetricsF& fm, const ShownColumns& shown, QList<int>& widths)
{
    std::map<int, double> widest;
    std::map<int, double> fen;
    for (const auto& [i, c] : shown)
        if (i >= 0 && i < widths.size() && c.text)
            // A column without a total may carry the totals row's "合计".
            widest[i] = std::max(fm.horizontalAdvance(c.heading),
                                 c.totalled ? 0.0 : fm.horizontalAdvance(QStringLiteral("合计")));
    if (widest.empty())
        return;
    std::vector<int> all(size_t(widths.size()));
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    try {
        rs.ReadValues(all, [&](const QVariant* record) {
            for (auto& [i, w] : widest) {
                const ShownColumn& c = shown.at(i);
                const QString text = c.text(record);
                w = std::max(w, fm.horizontalAdvance(text));
                if (c.totalled)
                    fen[i] += ListedFen(text);
            }
        });
    } catch (...) {
        // The widths of the records read; the printing reports the failure.
    }
    for (auto& [i, w] : widest) {
        if (shown.at(i).totalled)
            w = std::max(w, fm.horizontalAdvance(ListedTotalText(fen[i] / 100.0)));
        widths[i] = int(std::ceil(w + kInsetTwips + kSpareTwips));
    }
}

}  // namespace

QList<int> MeasuredWidths(dao::Recordset& rs, double points, const ShownColumns& shown)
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
    for (int i = 0; i < n; ++i) {
        const dao::Field f = fields.Item(i);
        columns[i].type = f.Type();
        columns[i].calculated = f.Calculated();
    }

    // The records of the first pages, not every record: a result of
    // millions opens at once. What those cannot tell comes from the fields'
    // types and the count of records (below).
    long read = 0;
    bool all = false;
    try {
        if (!(rs.Bof() && rs.Eof())) {
            rs.MoveFirst();
            while (!rs.Eof() && read < kMeasuredRecords) {
                for (int i = 0; i < n; ++i) {
                    Column& c = columns[i];
                    const QVariant v = rs.Value(i);
                    if (!v.isValid() || v.isNull())
                        continue;
                    const QString printed = CellText(v, c.type);
                    measure(c, printed);
                    const bool number = listtext::IsNumber(v);
                    if (c.calculated)
                        c.kinds.See(v);
                    if (c.type == dao::dbDate)
                        (v.typeId() == QMetaType::QDateTime ? c.times : c.dates) = true;
                    if (number) {
                        // Summed as the totals row sums them.
                        const double x = PrintedNumber(v);
                        c.total += x;
                        c.largest = std::max(c.largest, std::fabs(x));
                        c.negative = c.negative || x < 0;
                        c.decimals = std::max(c.decimals, Decimals(printed));
                    }
                }
                ++read;
                rs.MoveNext();
            }
            all = rs.Eof();
            rs.MoveFirst();
        } else {
            all = true;
        }
    } catch (...) {
        // The widths of the records read; the page that holds the failing
        // record tells of it when it is printed.
        try {
            rs.MoveFirst();
        } catch (...) {
        }
    }
    long records = read;
    if (!all) {
        try {
            records = std::max(records, rs.RecordCount());
        } catch (...) {
        }
    }

    const auto isTotalled = [](const Column& c) { return c.calculated ? c.kinds.Amounts() : Totalled(c.type); };
    // An amount the records read do not hold in one column (a fee charged
    // rarely) may still be in the others: every total gets the room of the
    // largest amount read in any of them.
    double largest = 0;
    int decimals = 0;
    bool negative = false;
    for (const Column& c : columns)
        if (isTotalled(c)) {
            largest = std::max(largest, c.largest);
            decimals = std::max(decimals, c.decimals);
            negative = negative || c.negative;
        }

    QList<int> widths;
    for (int i = 0; i < n; ++i) {
        Column& c = columns[i];
        const bool totalled = isTotalled(c);
        // A date prints in one form whichever record holds it: a field of
        // times as wide as a date and time, unless every record read held a
        // date alone.
        if (c.type == dao::dbDate) {
            const QDate day(2000, 12, 28);
            measure(c, CellText(c.times || !c.dates ? QVariant(QDateTime(day, QTime(20, 58, 58))) : QVariant(day),
                                c.type));
        }
        if (c.type == dao::dbBoolean)
            measure(c, CellText(true, c.type));
        if (totalled) {
            // The totals row writes the total as the printer does: the total
            // of the records read, and the room a total of every record may
            // take, each as large as the largest amount read in any totalled
            // column.
            measure(c, TotalText(c.total, c.type));
            const double bound = std::floor(largest * double(std::max(records, 1L)));
            QString room = negative ? QStringLiteral("-") : QString();
            if (bound < 1e15) {
                room += QString::number(bound, 'f', 0);
                // A whole-number field's total is whole; a Currency's has two
                // places.
                const bool whole = !c.calculated && (c.type == dao::dbByte || c.type == dao::dbInteger);
                const int places = c.type == dao::dbCurrency ? 2 : whole ? 0 : decimals;
                if (places > 0)
                    room += QLatin1Char('.') + QString(places, QLatin1Char('8'));
            } else {
                room += QStringLiteral("8.88888888888888E+888");   // past 15 digits a total prints in this form
            }
            measure(c, room);
        }
        // A number without a total (a Long: a charge's number, a count)
        // may grow with the records, as an AutoNumber does.
        if (!totalled && !c.calculated && (c.type == dao::dbLong || c.type == dao::dbInteger || c.type == dao::dbByte))
            measure(c, (c.negative ? QStringLiteral("-") : QString())
                           + QString::number(std::floor(std::max(c.largest, double(records))), 'f', 0));
        // A column without a total may carry the totals row's "合计".
        const double head = std::max(fm.horizontalAdvance(fields.Item(i).Name()),
                                     totalled ? 0.0 : fm.horizontalAdvance(QStringLiteral("合计")));
        double values = c.widest + kInsetTwips + kSpareTwips;
        if (!NeverCut(c.type) && !totalled)
            values = std::min<double>(values, kWidestTextColumn);
        widths << int(std::ceil(std::max(values, head + kInsetTwips + kSpareTwips)));
    }
    FitShown(rs, fm, shown, widths);
    return widths;
}

QString MeasuredWidthList(dao::Recordset& rs, double points, const ShownColumns& shown)
{
    QString list;
    for (int w : MeasuredWidths(rs, points, shown))
        list += QString::number(w) + QLatin1Char(',');
    return list;
}

}  // namespace tableprint
