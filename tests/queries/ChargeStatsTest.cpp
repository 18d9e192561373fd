// The charge statistics on the small office: the rows per operator and per
// area, the rows of names the lists no longer hold, the totals adding up to
// the sums over every charge of the period (the status table's districts
// too), and the tables' texts.
#include "ChargesTestSupport.h"

#include "queries/ChargeQuery.h"
#include "queries/StatusTable.h"

using namespace chargetest;

namespace {

class ChargeStats : public ChargesDb {
protected:
    static QStringList names(const queries::StatsTable& t)
    {
        QStringList out;
        for (const queries::StatsRow& r : t.rows)
            out << r.name + QLatin1Char('=') + QString::number(r.sums.count);
        return out;
    }

    static void ExpectSums(const queries::ChargeSums& got, const queries::ChargeSums& want)
    {
        EXPECT_EQ(got.count, want.count);
        for (int i = 0; i < queries::kAmountCount; ++i)
            EXPECT_NEAR(got.amounts[size_t(i)], want.amounts[size_t(i)], 1e-6) << "amount " << i;
    }
};

// Every operator of the list in its order, the idle one with zeros; then the
// deleted operator and one row "(空)" for the charges without an operator
// (Null and empty together). Names match in other letters (o'brien).
TEST_F(ChargeStats, PerOperatorRowsInListOrderThenTheOthers)
{
    const queries::StatsTable t = queries::OperatorStats(*dbMain, kMay, Operators());
    EXPECT_EQ(names(t), (QStringList{"管理员=0", "张三=3", "李四=2", "O'Brien=1", "王五=0", "赵六=1", "(空)=2"}));
    ExpectSums(t.rows[1].sums, Expected([](const Charge& c) { return InMay(c) && c.op && QString::fromUtf8(*c.op) == kJia; }));
    ExpectSums(t.rows[4].sums, {});
}

// Per area: the area recorded with the charge, of the service asked for;
// the renamed area and the charges without one get their rows.
TEST_F(ChargeStats, PerAreaRowsInListOrderThenTheOthers)
{
    const struct {
        const char* name;
        QString op;
        const char* service;
        QStringList rows;
    } cases[] = {
        {"TV, every operator", QString(), "01", {"城东=3", "城西=2", "河南=0", "旧城区=1", "(空)=2"}},
        {"TV, 所有操作员", QStringLiteral("所有操作员"), "01", {"城东=3", "城西=2", "河南=0", "旧城区=1", "(空)=2"}},
        {"broadband", QString(), "02", {"城东=0", "城西=1", "河南=0"}},
        {"one operator", kJia, "01", {"城东=3", "城西=0", "河南=0"}},
        {"a quote in the operator's name", kQuote, "01", {"城东=0", "城西=1", "河南=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const queries::StatsTable t = queries::AreaStats(*dbMain, kMay, c.op, QString::fromUtf8(c.service), Areas());
        EXPECT_EQ(names(t), c.rows);
    }
}

// The statistics add up: the per-operator total, the TV and broadband
// per-area totals together, and the sum over every charge of the period
// counted here from the fixture are one and the same; each total row is the
// sum of the rows above it.
TEST_F(ChargeStats, TotalsAddUpToEveryChargeOfThePeriod)
{
    const queries::StatsTable ops = queries::OperatorStats(*dbMain, kMay, Operators());
    const queries::StatsTable tv = queries::AreaStats(*dbMain, kMay, QString(), QStringLiteral("01"), Areas());
    const queries::StatsTable bb = queries::AreaStats(*dbMain, kMay, QString(), QStringLiteral("02"), Areas());
    const queries::ChargeSums all = Expected(InMay);
    ASSERT_EQ(all.count, 9);
    ExpectSums(ops.total, all);
    queries::ChargeSums areas = tv.total;
    areas.Add(bb.total);
    ExpectSums(areas, all);
    ExpectSums(tv.total, Expected([](const Charge& c) { return InMay(c) && QString::fromUtf8(c.service) == "01"; }));
    for (const queries::StatsTable* t : {&ops, &tv, &bb}) {
        queries::ChargeSums rows;
        for (const queries::StatsRow& r : t->rows)
            rows.Add(r.sums);
        ExpectSums(t->total, rows);
    }
    // Every discount counts negative: -5 (an opening's, stored 5), -3, -1.
    EXPECT_NEAR(ops.total.amounts[8], -9, 1e-9);

    // The status table of districts whose codes begin every number charged
    // (U9 is no longer registered, yet its charge counts) takes the same
    // charges: its 应收合计 and 实收合计 add up to the same figures.
    exec("INSERT INTO \"小区代码\" (\"小区代码\", \"小区名称\") VALUES "
         "('U1', '甲'), ('U2', '乙'), ('U3', '丙'), ('U9', '丁')");
    queries::StatusChoices choices;
    choices.scope = queries::StatusScope::Districts;
    choices.pattern = QStringLiteral("U*");
    choices.period = kMay;
    double due = 0, paid = 0;
    const std::vector<queries::StatusRow> districts = queries::StatusRows(*dbMain, choices);
    ASSERT_EQ(districts.size(), 4u);
    for (const queries::StatusRow& r : districts) {
        due += r.due;
        paid += r.paid;
    }
    EXPECT_NEAR(due, all.amounts[7], 1e-6);
    EXPECT_NEAR(paid, all.amounts[9], 1e-6);
}

// Names that differ only in the case of their letters are one name, as the
// file compares them: one row, under the listed spelling, or under the first
// spelling found when the list lacks it.
TEST_F(ChargeStats, NamesInOtherLettersAreOneRow)
{
    for (const char* name : {"Ann", "ANN", "ann", "Bob", "BOB"})
        dbMain->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"用户区域\", \"服务项目\", \"实缴合计\", \"收费日期\", "
                                       "\"操作员\") VALUES (?, '01', 10, '2024-07-01', ?)"),
                        {QString::fromUtf8(name).toLower() + QStringLiteral("-area"), QString::fromUtf8(name)});
    const queries::Period july{QDate(2024, 7, 1), QDate(2024, 7, 1)};
    const queries::StatsTable ops = queries::OperatorStats(*dbMain, july, {QStringLiteral("aNN")});
    ASSERT_EQ(ops.rows.size(), 2);
    EXPECT_EQ(ops.rows[0].name, QStringLiteral("aNN"));
    EXPECT_EQ(ops.rows[0].sums.count, 3);
    EXPECT_TRUE(ops.rows[1].name.compare(QStringLiteral("bob"), Qt::CaseInsensitive) == 0) << ops.rows[1].name.toStdString();
    EXPECT_EQ(ops.rows[1].sums.count, 2);
    EXPECT_DOUBLE_EQ(ops.total.amounts[9], 50);
    const queries::StatsTable areas = queries::AreaStats(*dbMain, july, QString(), QStringLiteral("01"), {"ANN-AREA"});
    EXPECT_EQ(names(areas), (QStringList{"ANN-AREA=3", "bob-area=2"}));
}

// The period's two ends are both inside; the days around them are not.
TEST_F(ChargeStats, BothEndsOfThePeriodCount)
{
    const struct {
        const char* name;
        queries::Period period;
        long long count;
    } cases[] = {
        {"the first day alone", {QDate(2024, 5, 1), QDate(2024, 5, 1)}, 1},
        {"the last day alone", {QDate(2024, 5, 31), QDate(2024, 5, 31)}, 1},
        {"the day before", {QDate(2024, 4, 30), QDate(2024, 4, 30)}, 1},
        {"April and May", {QDate(2024, 4, 1), QDate(2024, 5, 31)}, 10},
        {"a day without charges", {QDate(2024, 5, 2), QDate(2024, 5, 2)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(queries::OperatorStats(*dbMain, c.period, Operators()).total.count, c.count);
    }
}

// One operator: his charges alone, or nothing at all when he took none.
TEST_F(ChargeStats, OneOperator)
{
    EXPECT_FALSE(queries::OneOperatorStats(*dbMain, kMay, kIdle).has_value());
    EXPECT_FALSE(queries::OneOperatorStats(*dbMain, {QDate(2024, 5, 2), QDate(2024, 5, 9)}, kJia).has_value());
    const std::optional<queries::ChargeSums> quote = queries::OneOperatorStats(*dbMain, kMay, kQuote);
    ASSERT_TRUE(quote.has_value());
    EXPECT_EQ(quote->count, 1);
    const std::optional<queries::ChargeSums> jia = queries::OneOperatorStats(*dbMain, kMay, kJia);
    ASSERT_TRUE(jia.has_value());
    ExpectSums(*jia, queries::OperatorStats(*dbMain, kMay, Operators()).rows[1].sums);
}

TEST(ChargeStatsText, AmountsShowOneOrTwoDecimals)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0.0"}, {3, "3.0"}, {12.5, "12.5"}, {12.25, "12.25"}, {-8, "-8.0"}, {1234567.125, "1234567.13"},
                 {0.004, "0.0"}, {-0.004, "0.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(queries::AmountText(c.value), QString::fromUtf8(c.text)) << c.value;
    EXPECT_EQ(queries::PeriodText({QDate(2005, 3, 1), QDate(2005, 3, 31)}), QStringLiteral("05-03-01/05-03-31"));
    EXPECT_EQ(queries::AreaQuestion({QDate(2024, 5, 1), QDate(2024, 5, 31)}),
              QStringLiteral("统计从2024-05-01 至 2024-05-31 内的电视业务收费情况吗？按‘是’统计电视业务，‘否’统计宽带业务"));
}

// The tables as the list printer takes them: headings, then the cells row
// after row, the total row last.
TEST_F(ChargeStats, TablesForTheListPrinter)
{
    const QStringList opHeads = queries::OperatorHeads();
    ASSERT_EQ(opHeads.size(), 13);
    EXPECT_EQ(opHeads.mid(0, 4), (QStringList{"操作员", " 起始时间 ", "记录数", "初装费"}));
    EXPECT_EQ(opHeads.mid(10), (QStringList{"应收合计", "优惠", "实缴合计"}));
    const QStringList opCells = queries::OperatorCells(queries::OperatorStats(*dbMain, kMay, Operators()), kMay);
    ASSERT_EQ(opCells.size(), 13 * 8);
    // 张三: 300 + 0 installation, 20 + 60 + 7 monthly, 100 construction, 2.5 late,
    // 420 + 62.5 + 7 receivable, -5 - 3 discount, 415 + 59.5 + 7 paid.
    EXPECT_EQ(opCells.mid(13, 13), (QStringList{"张三", "24-05-01/24-05-31", "3", "300.0", "87.0", "0.0", "0.0", "0.0",
                                                "100.0", "2.5", "489.5", "-8.0", "481.5"}));
    EXPECT_EQ(opCells.mid(4 * 13, 4), (QStringList{"王五", "24-05-01/24-05-31", "0", "0.0"}));
    EXPECT_EQ(opCells.mid(7 * 13, 4), (QStringList{"所 有", "24-05-01/24-05-31", "9", "300.0"}));
    EXPECT_EQ(opCells.mid(7 * 13 + 4, 1), QStringList{"167.25"});

    const QStringList areaHeads = queries::AreaHeads();
    EXPECT_EQ(areaHeads, (QStringList{"区 域", "记录数", "初装费", "月租费", "增机费", "付终端", "业务费", "建设费", "滞纳金",
                                      "应收合计", "优惠", "实缴合计"}));
    const QStringList areaCells =
        queries::AreaCells(queries::AreaStats(*dbMain, kMay, QString(), QStringLiteral("01"), Areas()));
    ASSERT_EQ(areaCells.size(), 12 * 6);
    EXPECT_EQ(areaCells.mid(12, 12), (QStringList{"城西", "2", "0.0", "16.25", "0.0", "0.0", "0.0", "0.0", "0.0",
                                                  "16.25", "-1.0", "15.25"}));
    EXPECT_EQ(areaCells.mid(24, 3), (QStringList{"河南", "0", "0.0"}));
    EXPECT_EQ(areaCells.mid(60, 2), (QStringList{"所有区域", "8"}));
    EXPECT_EQ(queries::AreaTitle(QStringLiteral("宽带")), QStringLiteral("宽带区域收费统计表"));
}

// Nothing in the period: every listed name with zeros; an empty area list
// leaves the total row alone.
TEST_F(ChargeStats, APeriodWithoutCharges)
{
    const queries::Period quiet{QDate(2023, 1, 1), QDate(2023, 1, 31)};
    const QStringList ops = queries::OperatorCells(queries::OperatorStats(*dbMain, quiet, Operators()), quiet);
    ASSERT_EQ(ops.size(), 13 * 6);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(ops[r * 13 + 2], QStringLiteral("0"));
        for (int i = 3; i < 13; ++i)
            EXPECT_EQ(ops[r * 13 + i], QStringLiteral("0.0"));
    }
    const QStringList areas = queries::AreaCells(queries::AreaStats(*dbMain, quiet, QString(), QStringLiteral("01"), {}));
    EXPECT_EQ(areas, (QStringList{"所有区域", "0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"}));
}

}  // namespace
