// The status table's figures on a small office, the districts a pattern
// selects, the merge into groups and the texts of the lists.
#include <gtest/gtest.h>

#include <QStringList>

#include <climits>
#include <map>

#include "StatusTestSupport.h"

using queries::StatusRow;
using queries::StatusScope;
using statustest::kNull;
using statustest::Tv;

namespace {

QString cells(const StatusRow& row)
{
    return queries::StatusCells(row).join(QLatin1Char('|'));
}

QString codes(const std::vector<StatusRow>& rows)
{
    QStringList out;
    for (const StatusRow& r : rows)
        out << r.code;
    return out.join(QLatin1Char(','));
}

class StatusFigures : public statustest::StatusDb {
protected:
    // The period 2026-01-01 to 2026-06-30 and the subscribers of A001 that
    // stand at its edges.
    void office()
    {
        district(QStringLiteral("A001"), QStringLiteral("张三"));
        district(QStringLiteral("A002"), QStringLiteral("李四"));
        district(QStringLiteral("A003"));   // no subscriber, no keeper
        // Paid beyond the end day.
        subscriber("A0010001", "2025-05-01", Tv{"2026-07-31", 0, "缴费", "2026-02-01"});
        // Opened on the end day, late in the day, paid up to the end day;
        // lower-case letters in the number, an empty stop state.
        subscriber("a0010002", "2026-06-30 10:00:00", Tv{"2026-06-30", kNull, "开户", "2026-06-30 10:00:00"});
        // Opened in the period, then paid (no longer an opening), in arrears.
        subscriber("A0010003", "2026-03-01", Tv{"2026-05-31", kNull, "缴费", "2026-04-01"});
        // Opened after the end day, stopped.
        subscriber("A0010004", "2026-07-01", Tv{"2026-09-30", 1, "报停", "2026-07-01"});
        // Forced to stop late on the end day.
        subscriber("A0010005", "2024-01-01", Tv{"2025-12-31", 1, "强停", "2026-06-30 23:59:59"});
        // No TV record.
        subscriber("A0010006", "2025-01-01", std::nullopt);
        subscriber("A0020001", "2025-01-01", Tv{"2026-12-31", 0, "缴费", "2026-01-05"});

        charge("A0010001", "2026-01-15", 100, 90, -10);
        charge("A0010001", "2026-06-30", 50, 45, -5);            // a second discount: still one subscriber
        charge("a0010003", "2026-06-30 08:00:00", 30.5, 30.5);   // the end day, with a time of day
        charge("A0019999", "2026-03-01", 20, 20, -3);            // a subscriber no longer registered
        charge("A0010002", "2025-12-31", 999, 999);              // before the period
        charge("A0010002", "2026-07-01", 999, 999);              // after it
        charge("A0010005", "2026-02-01", kNull, kNull, kNull);   // amounts never written
        charge("A0020001", "2026-02-01", 70, 35);
    }
    const queries::Period half = period("2026-01-01", "2026-06-30");
};

// Each district's thirteen cells. In A001: 总户数 counts the opening on the
// end day but not the one after it nor a subscriber without TV; 新装户 only
// a last operation 开户; 欠费户 + 已收户 = 应收户, a service ending on the
// end day paid; 减免户 one subscriber for two discounted charges and none
// for the unregistered one, whose charge still adds to the sums.
TEST_F(StatusFigures, EveryFigureOfEachDistrict)
{
    office();
    const std::vector<StatusRow> rows = queries::StatusRows(*dbMain, districts(QStringLiteral("*"), half));
    ASSERT_EQ(rows.size(), 3u);
    //                     code  总 新 报 强 欠 减 应 已 应收合计 实收合计 比率 责任人
    EXPECT_EQ(cells(rows[0]), QStringLiteral("A001|4|1|2|1|1|1|3|2|200.5|185.5|0.93|张三"));
    EXPECT_EQ(cells(rows[1]), QStringLiteral("A002|1|0|0|0|0|0|1|1|70|35|0.50|李四"));
    EXPECT_EQ(cells(rows[2]), QStringLiteral("A003|0|0|0|0|0|0|0|0|0|0|0|"));
}

// A code that begins another's gets the rows of both; a code's own "_" and
// "%" are letters, not wildcards; codes of different lengths in one run.
TEST_F(StatusFigures, CodesThatBeginOtherCodes)
{
    district(QStringLiteral("11"));
    district(QStringLiteral("1101"));
    district(QStringLiteral("1_"));
    district(QStringLiteral("1%"));
    subscriber("11010001", "2025-01-01");
    subscriber("11020001", "2025-01-01");
    subscriber("12010001", "2025-01-01");
    subscriber("1_010001", "2025-01-01");
    charge("11010001", "2026-02-01", 10, 10);
    charge("11020001", "2026-02-01", 5, 5);
    charge("12010001", "2026-02-01", 7, 7);
    const std::vector<StatusRow> rows = queries::StatusRows(*dbMain, districts(QStringLiteral("*"), period("2026-01-01", "2026-12-31")));
    std::map<QString, QString> got;
    for (const StatusRow& r : rows)
        got[r.code] = QString::number(r.counts[queries::ZongHuShu]) + QLatin1Char('/') + queries::SumText(r.due);
    EXPECT_EQ(got[QStringLiteral("11")], QStringLiteral("2/15"));
    EXPECT_EQ(got[QStringLiteral("1101")], QStringLiteral("1/10"));
    EXPECT_EQ(got[QStringLiteral("1_")], QStringLiteral("1/0"));
    EXPECT_EQ(got[QStringLiteral("1%")], QStringLiteral("0/0"));
}

// The typed pattern: * and ? are the wildcards, every other character is
// compared as it stands, letter case ignored; the districts come in the order
// they were entered.
TEST_F(StatusFigures, TheDistrictsAPatternSelects)
{
    for (const char* code : {"B002", "A001", "A010", "A_01", "A%01"})
        district(QString::fromLatin1(code));
    const struct {
        const char* name;
        const char* pattern;
        const char* codes;
    } cases[] = {
        {"one code", "A001", "A001"},
        {"letter case ignored", "a001", "A001"},
        {"star", "A*", "A001,A010,A_01,A%01"},
        {"question mark", "A0?0", "A010"},
        {"underscore is a letter", "A_01", "A_01"},
        {"percent is a letter", "A%01", "A%01"},
        {"quote is a letter", "A'01", ""},
        {"every district", "*", "B002,A001,A010,A_01,A%01"},
        {"empty text", "", ""},
        {"no such code", "C*", ""},
    };
    for (const auto& c : cases) {
        const auto rows = queries::StatusRows(*dbMain, districts(QString::fromLatin1(c.pattern), half));
        EXPECT_EQ(codes(rows).toStdString(), c.codes) << c.name;
    }
    // The merged ranges take every district, whatever the pattern says.
    queries::StatusChoices all = districts(QStringLiteral("C*"), half);
    all.scope = StatusScope::AllInOne;
    EXPECT_EQ(codes(queries::StatusRows(*dbMain, all)), QStringLiteral("B002,A001,A010,A_01,A%01"));
}

// Over a few hundred charges and subscribers with times of day at every
// edge, the districts' rows add up to the same figures counted over the
// whole office by day (so they agree with the per-area and per-operator
// statistics over the same period).
TEST_F(StatusFigures, DistrictsAddUpToTheWholeOffice)
{
    const QStringList codes{QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003")};
    for (const QString& c : codes)
        district(c);
    const char* const times[] = {"", " 00:00:00", " 12:30:00", " 23:59:59"};
    const QDate first(2025, 12, 25);
    for (int i = 0; i < 90; ++i) {
        const QString number = codes[i % 3] + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString day = first.addDays(i * 3 % 200).toString(Qt::ISODate) + QString::fromLatin1(times[i % 4]);
        subscriber(number, day, Tv{first.addDays(i * 7 % 240).toString(Qt::ISODate), i % 5 == 0 ? QVariant(1) : (i % 5 == 1 ? kNull : QVariant(0)),
                                   i % 4 == 0 ? QStringLiteral("开户") : QStringLiteral("强停"), day});
        for (int k = 0; k < 4; ++k)
            charge(number, first.addDays((i + k * 50) % 200).toString(Qt::ISODate) + QString::fromLatin1(times[k]),
                   10 + i % 7 + 0.5 * k, 9 + i % 5, k == 1 ? -2 : 0);
    }
    const queries::Period p = period("2026-01-01", "2026-03-31");
    const std::vector<StatusRow> rows = queries::StatusRows(*dbMain, districts(QStringLiteral("C*"), p));
    ASSERT_EQ(rows.size(), 3u);
    StatusRow sum;
    for (const StatusRow& r : rows) {
        for (int c = 0; c < queries::kCountCount; ++c)
            sum.counts[c] += r.counts[c];
        sum.due += r.due;
        sum.paid += r.paid;
    }
    const QVariantList days{QStringLiteral("2026-01-01"), QStringLiteral("2026-03-31")};
    auto one = [&](const QString& sql, const QVariantList& params = {}) {
        auto rs = dbMain->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        return rs->Value(0);
    };
    const QString joined = QStringLiteral(R"( FROM "用户资料" u JOIN "电视资料" t ON t."流水号" = u."流水号" WHERE )");
    EXPECT_EQ(sum.counts[queries::ZongHuShu], one(QStringLiteral("SELECT count(*)") + joined + QStringLiteral(R"(date(u."开户日期") <= ?)"), {days[1]}).toLongLong());
    EXPECT_EQ(sum.counts[queries::XinZhuang], one(QStringLiteral("SELECT count(*)") + joined + QStringLiteral(R"(date(t."操作时间") BETWEEN ? AND ? AND t."业务类型" = '开户')"), days).toLongLong());
    EXPECT_EQ(sum.counts[queries::QiangTing], one(QStringLiteral("SELECT count(*)") + joined + QStringLiteral(R"(date(t."操作时间") BETWEEN ? AND ? AND t."业务类型" = '强停')"), days).toLongLong());
    EXPECT_EQ(sum.counts[queries::BaoTing], one(QStringLiteral("SELECT count(*)") + joined + QStringLiteral(R"(t."报停状态" = 1)")).toLongLong());
    EXPECT_EQ(sum.counts[queries::YingShou], one(QStringLiteral("SELECT count(*)") + joined + QStringLiteral(R"(t."报停状态" IS NOT 1)")).toLongLong());
    EXPECT_EQ(sum.counts[queries::QianFei] + sum.counts[queries::YiShou], sum.counts[queries::YingShou]);
    EXPECT_EQ(sum.counts[queries::JianMian], one(QStringLiteral(R"(SELECT count(DISTINCT "用户编号") FROM "收费资料" WHERE date("收费日期") BETWEEN ? AND ? AND "优惠金额" <> 0)"), days).toLongLong());
    EXPECT_DOUBLE_EQ(sum.due, one(QStringLiteral(R"(SELECT sum("应收合计") FROM "收费资料" WHERE date("收费日期") BETWEEN ? AND ?)"), days).toDouble());
    EXPECT_DOUBLE_EQ(sum.paid, one(QStringLiteral(R"(SELECT sum("实缴合计") FROM "收费资料" WHERE date("收费日期") BETWEEN ? AND ?)"), days).toDouble());
    EXPECT_GT(sum.counts[queries::JianMian], 0);
    EXPECT_GT(sum.counts[queries::XinZhuang], 0);
}

// ---- the merge ---------------------------------------------------------------------------

StatusRow row(const char* code, std::int64_t total, double due, double paid, const char* keeper = "")
{
    StatusRow r;
    r.code = QString::fromLatin1(code);
    r.counts.fill(total);
    r.due = due;
    r.paid = paid;
    r.keeper = QString::fromUtf8(keeper);
    return r;
}

TEST(StatusMerge, GroupsInTheOrderTheyFirstCome)
{
    const std::vector<StatusRow> three{row("1101", 3, 100, 50, "甲"), row("1102", 2, 60, 60, "乙"),
                                       row("2201", 1, 30, 10, "丙")};
    const struct {
        const char* name;
        StatusScope scope;
        int width;
        std::vector<StatusRow> rows;
        QStringList want;
    } cases[] = {
        {"first character", StatusScope::ByLeading, 1, three,
         {"1|5|5|5|5|5|5|5|5|160|110|0.69|甲", "2|1|1|1|1|1|1|1|1|30|10|0.33|丙"}},
        {"no width: one row without a name", StatusScope::ByLeading, 0, three,
         {"|6|6|6|6|6|6|6|6|190|120|0.63|甲"}},
        {"wider than the codes", StatusScope::ByLeading, 9, three,
         {"1101|3|3|3|3|3|3|3|3|100|50|0.50|甲", "1102|2|2|2|2|2|2|2|2|60|60|1.00|乙", "2201|1|1|1|1|1|1|1|1|30|10|0.33|丙"}},
        {"all districts", StatusScope::AllInOne, 0, three, {"所有小区|6|6|6|6|6|6|6|6|190|120|0.63|甲"}},
        {"letter case: the first group's name", StatusScope::ByLeading, 2,
         {row("ab01", 1, 10, 5), row("AB02", 1, 10, 5), row("Ac01", 1, 0, 0)},
         {"ab|2|2|2|2|2|2|2|2|20|10|0.50|", "Ac|1|1|1|1|1|1|1|1|0|0|0|"}},
        {"nothing due in the group", StatusScope::AllInOne, 0, {row("1101", 1, 0, 0), row("1102", 1, 0, 5)},
         {"所有小区|2|2|2|2|2|2|2|2|0|5|0|"}},
        {"no districts", StatusScope::AllInOne, 0, {}, {}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const StatusRow& r : queries::MergeRows(c.rows, c.scope, c.width))
            got << cells(r);
        EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), c.want.join(QLatin1Char('\n')).toStdString()) << c.name;
    }
}

TEST(StatusMerge, WidthAsTyped)
{
    const struct {
        const char* typed;
        int width;
    } cases[] = {
        {"1", 1}, {" 2", 2}, {"", 0}, {"abc", 0}, {"2.5", 2}, {"3.5", 4}, {"1.6", 2}, {"3位", 3},
        {"-3", 0}, {"1e30", INT_MAX}, {"9e999", INT_MAX}, {"-9e999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(queries::MergeWidth(QString::fromUtf8(c.typed)), c.width) << c.typed;
}

TEST(StatusMerge, GroupKeysIgnoreLetterCase)
{
    queries::GroupKeys keys;
    EXPECT_TRUE(keys.CheckSame(QStringLiteral("abS")));
    EXPECT_FALSE(keys.CheckSame(QStringLiteral("abS")));
    EXPECT_FALSE(keys.CheckSame(QStringLiteral("ABs")));
    EXPECT_TRUE(keys.CheckSame(QStringLiteral("S")));
    EXPECT_TRUE(keys.CheckSame(QStringLiteral("所有小区S")));
}

TEST(StatusTexts, SumsAndRatios)
{
    const struct {
        double value;
        const char* text;
    } sums[] = {{0, "0"}, {-0.0, "0"}, {200.5, "200.5"}, {1234567.25, "1234567.25"}, {0.1 + 0.2, "0.3"}, {-5, "-5"}, {120, "120"}};
    for (const auto& s : sums)
        EXPECT_EQ(queries::SumText(s.value).toStdString(), s.text) << s.value;
    const struct {
        double paid, due;
        const char* text;
    } ratios[] = {{0, 0, "0"}, {5, 0, "0"}, {185.5, 200.5, "0.93"}, {1, 3, "0.33"}, {0, 10, "0.00"}, {12, 10, "1.20"}};
    for (const auto& r : ratios)
        EXPECT_EQ(queries::RatioText(r.paid, r.due).toStdString(), r.text) << r.paid << "/" << r.due;
    EXPECT_EQ(queries::StatusHeaders().join(QLatin1Char('|')),
              QStringLiteral("单位(小区)|总户数|新装户|报停户|强停户|欠费户|减免户|应收户|已收户|应收合计|实收合计|比率|责任人"));
}

}  // namespace
