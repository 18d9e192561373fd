// The totals row "合计": the sums of the whole result, whatever page is
// drawn and whatever the statement selects, orders or limits, each value
// added as its printed text reads; held until bCalcSUM is cleared.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "core/common/ListText.h"
#include "core/common/VbConv.h"
#include "tableprint/RsPrinter.h"
#include "TableFixture.h"

using tablefix::Drawn;
using tablefix::RecordingDevice;
using tablefix::Row;
using tablefix::Table;
using tableprint::RsPrinter;

namespace {

void Configure(RsPrinter& M, const dao::RecordsetPtr& rs)
{
    M.SetRowSource(rs);
    M.ColFiled = QList<bool>(rs->Fields().Count(), true);
    M.iColNum = int(M.ColFiled.size()) - 1;
    M.RowsPerPage = 30;
    M.SetColWidthStr(QStringLiteral("900,600,900,900,900,600"));
}

Drawn DrawPage(RsPrinter& M, long page)
{
    RecordingDevice device(96, QSize(1200, 2000));
    QPainter p(&device);
    auto canvas = tablefix::CanvasOn(device, p);
    M.PrintFields(canvas);
    M.PrintOut(canvas, page);
    p.end();
    return device.drawn;
}

// The texts of the totals row, left to right.
QStringList TotalsRow(const Drawn& d)
{
    const Drawn::Text* label = d.Find(QStringLiteral("合计"));
    if (!label)
        return {};
    std::vector<Drawn::Text> in;
    for (const auto& t : d.texts)
        if (std::fabs(t.baseline.y() - label->baseline.y()) < 5)
            in.push_back(t);
    std::stable_sort(in.begin(), in.end(), [](auto& a, auto& b) { return a.baseline.x() < b.baseline.x(); });
    QStringList s;
    for (const auto& t : in)
        s << t.text;
    return s;
}

// Rows 1..70 (r001 …): 数量 i (Null on every fourth), 金额 i × 0.07,
// 单价 the Single i × 10.1 (Null on every fifth), 折扣 i / 8, 编号 i.
std::vector<Row> Priced()
{
    std::vector<Row> rows;
    for (int i = 1; i <= 70; ++i)
        rows.push_back({QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0')), i % 4 == 0 ? QVariant() : QVariant(i),
                        QVariant(i * 0.07), i % 5 == 0 ? QVariant() : QVariant(float(i * 10.1)), QVariant(i / 8.0), i});
    return rows;
}

// Today's reading of the totals, a walk of every record: each value's
// default text read back by Val, added in the records' order.
std::vector<double> WalkedTotals(dao::Recordset& rs)
{
    const dao::Fields fields = rs.Fields();
    std::vector<double> totals(size_t(fields.Count()), 0.0);
    if (rs.Bof() && rs.Eof())
        return totals;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < fields.Count(); ++i) {
            const int type = fields[i].Type();
            const QVariant v = rs.Value(i);
            if ((type == dao::dbInteger || type == dao::dbCurrency || type == dao::dbSingle || type == dao::dbDouble)
                && v.isValid() && !v.isNull())
                totals[size_t(i)] += vb::Val(listtext::DefaultText(v));
        }
    return totals;
}

}  // namespace

// Over the statement's rows with its values, its order and its limit, or a
// saved query's, or none: the totals of every record read as printed, to
// the fen of a Currency and the digits of a Single, drawn on the last page
// after the first was drawn.
TEST(RsPrinterTotals, TheWholeResultAsItsValuesPrint)
{
    // Record 71: a Single with a half in its eighth digit, printed 100000.3.
    std::vector<Row> rows = Priced();
    rows.push_back({QStringLiteral("r071"), QVariant(), QVariant(), QVariant(100000.25f), QVariant(), 71});
    Table t(rows);
    t.db->CreateQueryDef(QStringLiteral("前十"), QStringLiteral("SELECT * FROM 明细 WHERE 编号 <= 10 ORDER BY 名称 DESC"));
    struct Case {
        const char* name;
        QString source;
        QVariantList params;
        QStringList totals;   // 合计, 数量, 金额, 单价, 折扣
    };
    const Case cases[] = {
        {"every record", QStringLiteral("SELECT * FROM 明细"), {}, {"合计", "1873", "173.95", "119796.3", "310.625"}},
        {"a condition with its value, an order and a limit",
         QStringLiteral("SELECT * FROM 明细 WHERE 编号 > ? AND 编号 < ? ORDER BY 编号 DESC LIMIT 5"),
         {60, 71},
         {"合计", "272", "23.80", "2727", "42.5"}},
        {"a saved query", QStringLiteral("前十"), {}, {"合计", "43", "3.85", "404", "6.875"}},
        {"no records", QStringLiteral("SELECT * FROM 明细 WHERE 编号 < ?"), {0}, {"合计", "0", "0.00", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RsPrinter M;
        Configure(M, t.db->OpenRecordset(c.source, dao::dbOpenPaged, c.params));
        DrawPage(M, 1);
        const Drawn last = DrawPage(M, 99);
        ASSERT_TRUE(M.FinalPage());
        if (c.totals.at(3) == QStringLiteral("119796.3"))
            ASSERT_TRUE(last.Find(QStringLiteral("100000.3")));
        EXPECT_EQ(M.LastError, nullptr);
        EXPECT_EQ(TotalsRow(last), c.totals);
    }
}

// The totals are read once and held: records added afterwards change them
// only when bCalcSUM is cleared.
TEST(RsPrinterTotals, HeldUntilBCalcSUMIsCleared)
{
    Table t(Priced());
    RsPrinter M;
    Configure(M, t.db->OpenRecordset(QStringLiteral("SELECT * FROM 明细 WHERE 编号 <= 10"), dao::dbOpenPaged));
    EXPECT_EQ(TotalsRow(DrawPage(M, 1)), (QStringList{"合计", "43", "3.85", "404", "6.875"}));
    t.db->Execute(QStringLiteral("INSERT INTO 明细 VALUES ('r000', 1, 0.01, ?, 0.125, 0)"), {double(0.1f)});
    EXPECT_EQ(TotalsRow(DrawPage(M, 1)), (QStringList{"合计", "43", "3.85", "404", "6.875"}));
    M.bCalcSUM = false;
    EXPECT_EQ(TotalsRow(DrawPage(M, 1)), (QStringList{"合计", "44", "3.86", "404.1", "7"}));
}

// Thousands of random records, Nulls among them, in two orders: the totals
// are those of today's walk to the last bit, and a Single's value reads as
// its printed text for every kind of Single a column holds.
TEST(RsPrinterTotals, EqualToTheWalkOfEveryRecordToTheLastBit)
{
    std::mt19937_64 random(20240620);
    const auto pick = [&](int n) { return int(random() % std::uint64_t(n)); };
    const auto single = [&]() -> QVariant {
        switch (pick(4)) {
        case 0: return float((pick(2000000) - 1000000) / 100.0);                      // amounts to the fen
        case 1: return float(pick(100000) / std::pow(10.0, pick(9)));                  // any scale
        case 2: {
            const std::uint32_t bits = std::uint32_t(random());
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return std::isfinite(f) ? QVariant(f) : QVariant(1.5f);
        }
        default: return float(pick(3000) * 10.1);
        }
    };
    std::vector<Row> rows;
    for (int i = 0; i < 3000; ++i) {
        const auto maybe = [&](const QVariant& v) { return pick(10) == 0 ? QVariant() : v; };
        rows.push_back({QStringLiteral("x%1").arg(i), maybe(pick(65535) - 32768),
                        maybe((pick(20000000) - 10000000) / 10000.0), maybe(single()),
                        maybe(pick(2) ? QVariant((pick(2000000) - 1000000) / 100.0)
                                      : QVariant(double(random() % 1000000007) / 997.0)),
                        i});
    }
    Table t(rows);
    for (const QString& sql : {QStringLiteral("SELECT * FROM 明细 ORDER BY 折扣, 编号"),
                               QStringLiteral("SELECT * FROM 明细 WHERE 编号 % 3 <> 1 ORDER BY 名称 DESC")}) {
        SCOPED_TRACE(sql.toStdString());
        RsPrinter M;
        Configure(M, t.db->OpenRecordset(sql, dao::dbOpenPaged));
        DrawPage(M, 2);
        DrawPage(M, 1000);
        ASSERT_TRUE(M.bCalcSUM);
        const std::vector<double> walked = WalkedTotals(*t.db->OpenRecordset(sql, dao::dbOpenSnapshot));
        ASSERT_EQ(M.Totals().size(), walked.size());
        for (size_t i = 0; i < walked.size(); ++i)
            EXPECT_EQ(std::memcmp(&M.Totals()[i], &walked[i], sizeof(double)), 0)
                << "column " << i << ": " << M.Totals()[i] << " against " << walked[i];
    }
    for (const Row& r : rows)
        if (r.price.isValid())
            EXPECT_EQ(tableprint::PrintedNumber(r.price), vb::Val(listtext::DefaultText(r.price)))
                << r.price.toFloat();
}

// A calculated column (a CASE, as the charge list's 优惠额) is totalled
// when its values are numbers, whatever its first row holds: 0, nothing or
// an amount; whole numbers and fractions mixed. A calculated text that reads
// as a number ("01") gets no total, nor does a Long field.
TEST(RsPrinterTotals, CalculatedNumberColumnsWhateverTheirFirstRow)
{
    Table t(Priced());
    struct Case {
        const char* name;
        const char* first;    // 优惠额 of record 1
        QStringList totals;   // 合计, 优惠额, 金额
    };
    const Case cases[] = {
        {"first row 0", "0", {"合计", "-27", "3.85"}},
        {"first row empty", "NULL", {"合计", "-27", "3.85"}},
        {"first row an amount", "-1", {"合计", "-28", "3.85"}},
        {"first row a fraction", "-0.25", {"合计", "-27.25", "3.85"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records 2..10: -0.5 × 编号, whole and half amounts.
        const QString sql = QStringLiteral("SELECT 名称, CASE WHEN 编号 = 1 THEN %1 ELSE -编号 * 0.5 END AS 优惠额, 金额, "
                                           "'0' || 编号 AS 编码, 编号 FROM 明细 WHERE 编号 <= 10 ORDER BY 编号")
                                .arg(QString::fromLatin1(c.first));
        RsPrinter M;
        Configure(M, t.db->OpenRecordset(sql, dao::dbOpenPaged));
        M.SetColWidthStr(QStringLiteral("900,900,900,900,900"));
        DrawPage(M, 1);
        const Drawn last = DrawPage(M, 99);
        ASSERT_TRUE(M.FinalPage());
        EXPECT_EQ(M.LastError, nullptr);
        EXPECT_EQ(TotalsRow(last), c.totals);
    }
}
