// The fee computation on the payment tabs: months and end dates, the current
// month of a new subscriber, late fees from the level's formula, and the runs
// it refuses. Amounts are in fen in the result, in yuan in the texts.
#include "FeeCalcFixture.h"
#include "core/common/VbConv.h"

using business::YingJiaoInput;
using business::YingJiaoResult;
using feecase::D;
using feecase::LoadedUntil;
using feecase::u;

namespace {

// Expected breakdown of a 缴费 run that charges nothing: no maintenance, nothing for further
// terminals and no late fee. It starts with the same leading blank as every other 缴费 breakdown.
const char* const kOneTerminal = " 维护费：0 其它终端: 0 滞纳金：0";

// The cases fit a base of 20 yuan a month, a loaded end of 2024-04-30 and today 2024-04-10. Each
// new end is the loaded end moved on by the months charged, then set to the last day of the month
// it lands in: 2024-01-31 plus one month gives 2024-02-29, the same in 2023 gives 2023-02-28, and
// 2023-12-31 plus two months gives 2024-02-29.
TEST(FeeCalc, MonthsAndEndDates)
{
    // Each case gives its name and tab number (2 here), an adjustment of the base input, the
    // expected total and breakdown in yuan, the expected new end and, optionally, further checks
    // in fen. Typed months round half to even: "2.5" charges 2 months (40, end June) and "3.5"
    // charges 4 (80, end August). A fee of 320.1f widened to double must still read 320.1. An
    // empty 选通 box drops the 其它终端 part from the breakdown and charges no 增机费 even for 3 terminals.
    feecase::RunCases({
        {"缴费 twelve months across the year end", 2,
         [](YingJiaoInput& in) { LoadedUntil(in, D(2024, 11, 30)); in.months = business::Typed::Of("12"); },
         "240", " 维护费：240 其它终端: 0 滞纳金：0", D(2025, 11, 30),
         [](const YingJiaoResult& r) {
             // Months owed count from today's month to the loaded end's month: April to November
             // 2024 is 7, positive because the end lies ahead.
             EXPECT_EQ(r.monthsOwed, 7);
             EXPECT_EQ(r.monthsCharged, 12);
             // 12 × 20 = 240 yuan, held as 24000 fen; with no late fee it equals the amount
             // without one.
             EXPECT_EQ(r.sngWeiHuFeiSUM, 24000);
             EXPECT_EQ(r.maintenanceWithoutLateFee, 24000);
             // dateEnd keeps the loaded end, not the new one.
             EXPECT_EQ(r.dateEnd, D(2024, 11, 30));
             EXPECT_FALSE(r.forcedMonths);
         }},
        {"缴费 months 0 keeps the end", 2,
         [](YingJiaoInput& in) { LoadedUntil(in, D(2024, 11, 30)); in.months = business::Typed::Of("0"); },
         "0", kOneTerminal, D(2024, 11, 30)},
        {"缴费 an empty months box counts 0", 2, nullptr, "0", kOneTerminal, D(2024, 4, 30)},
        {"缴费 an end inside a month moves to the month's last day", 2,
         [](YingJiaoInput& in) { LoadedUntil(in, D(2024, 4, 15)); in.months = business::Typed::Of("1"); },
         "20", " 维护费：20 其它终端: 0 滞纳金：0", D(2024, 5, 31)},
        {"缴费 into a leap February", 2,
         [](YingJiaoInput& in) { in.today = D(2024, 1, 20); LoadedUntil(in, D(2024, 1, 31)); in.months = business::Typed::Of("1"); },
         "20", " 维护费：20 其它终端: 0 滞纳金：0", D(2024, 2, 29)},
        {"缴费 into a common February", 2,
         [](YingJiaoInput& in) { in.today = D(2023, 1, 20); LoadedUntil(in, D(2023, 1, 31)); in.months = business::Typed::Of("1"); },
         "20", " 维护费：20 其它终端: 0 滞纳金：0", D(2023, 2, 28)},
        {"缴费 from December over the year end", 2,
         [](YingJiaoInput& in) { in.today = D(2023, 12, 5); LoadedUntil(in, D(2023, 12, 31)); in.months = business::Typed::Of("2"); },
         "40", " 维护费：40 其它终端: 0 滞纳金：0", D(2024, 2, 29)},
        {"缴费 a second 选通 at the further fee", 2,
         [](YingJiaoInput& in) { in.enabled = business::Typed::Of("2"); in.months = business::Typed::Of("3"); },
         "75", " 维护费：60 其它终端: 15 滞纳金：0", D(2024, 7, 31),
         [](const YingJiaoResult& r) {
             // One 选通 beyond the first costs 5 yuan a month: 3 × 5 = 15.
             EXPECT_EQ(r.secondaryTerminalFee, 1500);
             // 60 + 15 = 75 yuan is the whole amount, since nothing is owed and there is no late
             // fee.
             EXPECT_EQ(r.maintenanceWithoutLateFee, 7500);
         }},
        {"缴费 an empty 选通 box has no further part and no extra terminals", 2,
         [](YingJiaoInput& in) { in.enabled = business::Typed::Of(""); in.terminals = business::Typed::Of("3"); in.months = business::Typed::Of("2"); },
         "40", " 维护费：40 滞纳金：0", D(2024, 6, 30),
         [](const YingJiaoResult& r) { EXPECT_EQ(r.sngZengJiFeiSUM, 0); }},
        {"缴费 a Single fee shows no binary noise", 2,
         [](YingJiaoInput& in) { in.sngWeiHuFei = business::ToFen(double(320.1f)); in.months = business::Typed::Of("1"); },
         "320.1", " 维护费：320.1 其它终端: 0 滞纳金：0", D(2024, 5, 31)},
        {"缴费 half a month rounds to the even count (2.5)", 2,
         [](YingJiaoInput& in) { in.months = business::Typed::Of("2.5"); },
         "40", " 维护费：40 其它终端: 0 滞纳金：0", D(2024, 6, 30)},
        {"缴费 half a month rounds to the even count (3.5)", 2,
         [](YingJiaoInput& in) { in.months = business::Typed::Of("3.5"); },
         "80", " 维护费：80 其它终端: 0 滞纳金：0", D(2024, 8, 31)},
    });
}

// Totals are 初装费 300 + months × 20 + 建设费 100. The cases fit a calculation day of 15. Today before
// that day counts the current month as the first paid while cekMonth is on. On or after it, the
// first paid month is the next one. For example, 05-14 with three months covers May to July and
// ends 07-31, while 05-15 covers June to August and ends 08-31. With calculation day 1, the 1st
// itself is not before it.
TEST(FeeCalc, NewSubscriberStartsToday)
{
    // Tab 1 is 开户. The last case shows tab 13 charging the same way: on 2024-05-20, after day 15,
    // two months run June and July, and an end loaded in 2023 plays no part.
    feecase::RunCases({
        {"开户 before the calculation day the current month is the first paid", 1,
         [](YingJiaoInput& in) { in.today = D(2024, 5, 14); in.months = business::Typed::Of("3"); },
         "460", "初装费：300 维护费：60 其它终端: 0 滞纳金：0 建设费：100", D(2024, 7, 31),
         [](const YingJiaoResult& r) {
             // For a new subscriber dateEnd is today, not a loaded end.
             EXPECT_EQ(r.dateEnd, D(2024, 5, 14));
             // 建设费 is 100 yuan. With cekJianSheFei off it leaves both the total (320 = 300 + 20)
             // and the breakdown.
             EXPECT_EQ(r.constructionFee, 10000);
         }},
        {"开户 on the calculation day the current month is free", 1,
         [](YingJiaoInput& in) { in.today = D(2024, 5, 15); in.months = business::Typed::Of("3"); },
         "460", "初装费：300 维护费：60 其它终端: 0 滞纳金：0 建设费：100", D(2024, 8, 31)},
        {"开户 calculation day 1 never counts the current month", 1,
         [](YingJiaoInput& in) { in.today = D(2024, 5, 1); in.txtCalcdate = business::Typed::Of("1"); in.months = business::Typed::Of("3"); },
         "460", "初装费：300 维护费：60 其它终端: 0 滞纳金：0 建设费：100", D(2024, 8, 31)},
        {"开户 cekMonth 0 never counts the current month", 1,
         [](YingJiaoInput& in) { in.today = D(2024, 5, 2); in.cekMonth = false; in.months = business::Typed::Of("3"); },
         "460", "初装费：300 维护费：60 其它终端: 0 滞纳金：0 建设费：100", D(2024, 8, 31)},
        {"开户 cekMonth True counts it", 1,
         [](YingJiaoInput& in) { in.today = D(2024, 5, 2); in.cekMonth = vb::SwitchOn(QStringLiteral("True")); in.months = business::Typed::Of("3"); },
         "460", "初装费：300 维护费：60 其它终端: 0 滞纳金：0 建设费：100", D(2024, 7, 31)},
        {"开户 in late December the month is free and the end is in January", 1,
         [](YingJiaoInput& in) { in.today = D(2024, 12, 20); in.months = business::Typed::Of("1"); },
         "420", "初装费：300 维护费：20 其它终端: 0 滞纳金：0 建设费：100", D(2025, 1, 31)},
        {"开户 early January with two months ends in a leap February", 1,
         [](YingJiaoInput& in) { in.today = D(2024, 1, 10); in.months = business::Typed::Of("2"); },
         "440", "初装费：300 维护费：40 其它终端: 0 滞纳金：0 建设费：100", D(2024, 2, 29)},
        {"开户 three terminals, two 选通, twelve months", 1,
         [](YingJiaoInput& in) {
             // Before the calculation day, so twelve months run from May 2024 to April 2025.
             in.today = D(2024, 5, 10);
             // At 15 a month, twelve months make 维护费 180.
             in.sngWeiHuFei = business::ToFen(15);
             in.terminals = business::Typed::Of("3");
             // Two 选通 add 12 × 5 = 60 yuan, and the total is 740 = 300 + 180 + 60 + 100 + 100.
             in.enabled = business::Typed::Of("2");
             in.months = business::Typed::Of("12");
         },
         "740", "初装费：300 维护费：180 其它终端: 60 滞纳金：0 建设费：100 增机费：100", D(2025, 4, 30),
         [](const YingJiaoResult& r) {
             EXPECT_EQ(r.sngZengJiFeiSUM, 10000);
             EXPECT_EQ(r.secondaryTerminalFee, 6000);
         }},
        {"开户 nothing of the subscriber shown before counts", 1,
         [](YingJiaoInput& in) {
             in.today = D(2024, 5, 10);
             // An end in 2020, a late-fee formula and three old terminals are all set. On 开户 none
             // of them counts: no months are owed and there is no late fee. Three terminals still
             // bring 增机费 100, so the total is 520 = 300 + 20 + 100 + 100.
             LoadedUntil(in, D(2020, 1, 31));
             in.sZhiNaJinFangShi = "Q*0.05";
             in.iOldZhongDuan = 3;
             in.terminals = business::Typed::Of("3");
             in.months = business::Typed::Of("1");
         },
         "520", "初装费：300 维护费：20 其它终端: 0 滞纳金：0 建设费：100 增机费：100", D(2024, 5, 31),
         [](const YingJiaoResult& r) {
             EXPECT_EQ(r.monthsOwed, 0);
             EXPECT_EQ(r.sngXieNaJing, 0);
             EXPECT_EQ(r.dateEnd, D(2024, 5, 10));
         }},
        {"开户 without the construction fee", 1,
         [](YingJiaoInput& in) { in.today = D(2024, 5, 10); in.cekJianSheFei = false; in.months = business::Typed::Of("1"); },
         "320", "初装费：300 维护费：20 其它终端: 0 滞纳金：0", D(2024, 5, 31),
         [](const YingJiaoResult& r) { EXPECT_EQ(r.constructionFee, 0); }},
        {"设置 charges as 开户", 13,
         [](YingJiaoInput& in) { in.today = D(2024, 5, 20); LoadedUntil(in, D(2023, 1, 31)); in.months = business::Typed::Of("2"); },
         "440", "初装费：300 维护费：40 其它终端: 0 滞纳金：0 建设费：100", D(2024, 7, 31)},
    });
}

// In arrears since 2024-01-31 on 2024-04-10 (3 months, 70 days) with 2 选通:
// Q = 2 × 3 × 20 = 120. Three months paid: 60 + the second 选通 15.
void InArrears(YingJiaoInput& in, const char* formula)
{
    LoadedUntil(in, D(2024, 1, 31));
    in.enabled = business::Typed::Of("2");
    in.months = business::Typed::Of("3");
    in.sZhiNaJinFangShi = QString::fromUtf8(formula);
}

// Builds the extra check for a refused formula: no late fee, and exactly one error message, which
// quotes the formula as typed.
auto formulaError(const char* typed)
{
    return [typed](const YingJiaoResult& r) {
        EXPECT_EQ(r.sngXieNaJing, 0);
        // ASSERT ends the check before an empty list would be indexed.
        ASSERT_EQ(r.formulaErrors.size(), 1);
        EXPECT_TRUE(r.formulaErrors[0].contains(QString::fromUtf8(typed))) << u(r.formulaErrors[0]);
    };
}

// The late fee rounds half up to whole yuan, unlike the months count: 2.52 gives 3, 2.5 gives 3
// and 2.49 gives 2. Letters match in either case. q*d*0.001 = 120 × 70 × 0.001 = 8.4, charged as 8
// for a total of 83. D alone is 70, for a total of 145. A negative result charges 0. Empty or
// blank text charges nothing.
TEST(FeeCalc, LateFee)
{
    // The new end of three months after 2024-01-31. The last case reaches it too: its end
    // 2024-04-05 with 0 months moves to April's last day, and since that end owes no months, even
    // Q*0.05+1 charges nothing.
    const QDate end(2024, 4, 30);
    feecase::RunCases({
        {"5 per cent of Q", 2, [](YingJiaoInput& in) { InArrears(in, "Q*0.05"); },
         "81", " 维护费：60 其它终端: 15 滞纳金：6", end,
         [](const YingJiaoResult& r) {
             // The end lies behind today, so January to April counts as -3.
             EXPECT_EQ(r.monthsOwed, -3);
             // 120 × 0.05 = 6 yuan.
             EXPECT_EQ(r.sngXieNaJing, 600);
             // 8100 fen = 60 + 15 + 6 yuan. The late fee is part of the sum and is left out of
             // maintenanceWithoutLateFee.
             EXPECT_EQ(r.sngWeiHuFeiSUM, 8100);
             EXPECT_EQ(r.maintenanceWithoutLateFee, 7500);
             EXPECT_TRUE(r.formulaErrors.isEmpty());
         }},
        {"2.1 per cent: 2.52 is charged as 3", 2, [](YingJiaoInput& in) { InArrears(in, "Q*0.021"); },
         "78", " 维护费：60 其它终端: 15 滞纳金：3", end},
        {"a half goes up: 2.5 is 3", 2, [](YingJiaoInput& in) { InArrears(in, "Q/48"); },
         "78", " 维护费：60 其它终端: 15 滞纳金：3", end},
        {"2.49 is 2", 2, [](YingJiaoInput& in) { InArrears(in, "Q*0.02075"); },
         "77", " 维护费：60 其它终端: 15 滞纳金：2", end},
        {"lower-case letters, D the days overdue", 2, [](YingJiaoInput& in) { InArrears(in, "q*d*0.001"); },
         "83", " 维护费：60 其它终端: 15 滞纳金：8", end},
        {"D alone", 2, [](YingJiaoInput& in) { InArrears(in, "D"); },
         "145", " 维护费：60 其它终端: 15 滞纳金：70", end},
        {"a negative amount is no late fee", 2, [](YingJiaoInput& in) { InArrears(in, "-Q*0.05"); },
         "75", " 维护费：60 其它终端: 15 滞纳金：0", end},
        {"2Q is an error, never 2 before Q's digits", 2, [](YingJiaoInput& in) { InArrears(in, "2Q"); },
         "75", " 维护费：60 其它终端: 15 滞纳金：0", end, formulaError("2Q")},
        {"J is not a late-fee letter", 2, [](YingJiaoInput& in) { InArrears(in, "J*0.1"); },
         "75", " 维护费：60 其它终端: 15 滞纳金：0", end, formulaError("J*0.1")},
        {"a comma makes two expressions", 2, [](YingJiaoInput& in) { InArrears(in, "Q*0,05"); },
         "75", " 维护费：60 其它终端: 15 滞纳金：0", end, formulaError("Q*0,05")},
        {"beyond the money range", 2, [](YingJiaoInput& in) { InArrears(in, "Q^10"); },
         "75", " 维护费：60 其它终端: 15 滞纳金：0", end, formulaError("Q^10")},
        {"no formula: no late fee", 2, [](YingJiaoInput& in) { InArrears(in, ""); },
         "75", " 维护费：60 其它终端: 15 滞纳金：0", end},
        {"blanks are no formula", 2, [](YingJiaoInput& in) { InArrears(in, "  "); },
         "75", " 维护费：60 其它终端: 15 滞纳金：0", end,
         [](const YingJiaoResult& r) { EXPECT_TRUE(r.formulaErrors.isEmpty()); }},
        {"arrears across the year end", 2,
         [](YingJiaoInput& in) {
             // Moves today and the end back and keeps one 选通. November 2023 to February 2024 is
             // three months, so Q = 1 × 3 × 20 = 60 and 5 per cent is 3, for a total of 63. The
             // new end lands on 2024-02-29.
             InArrears(in, "Q*0.05");
             in.today = D(2024, 2, 5);
             LoadedUntil(in, D(2023, 11, 30));
             in.enabled = business::Typed::Of("1");
         },
         "63", " 维护费：60 其它终端: 0 滞纳金：3", D(2024, 2, 29),
         [](const YingJiaoResult& r) { EXPECT_EQ(r.monthsOwed, -3); }},
        {"an end earlier in the current month owes no months", 2,
         [](YingJiaoInput& in) { InArrears(in, "Q*0.05+1"); LoadedUntil(in, D(2024, 4, 5)); in.months = business::Typed::Of("0"); },
         "0", " 维护费：0 其它终端: 0 滞纳金：0", end},
    });
}

// A refused run has no total and no end, and its message stands where the breakdown would be. In
// arrears the 选通 box must be a number even without a formula, while out of arrears an empty box is
// accepted. Negative months are refused on tabs 2, 3, 12 and 1. 40000 months and the months owed
// between the years 100 and 9000 are both beyond 16 bits. One month past 9999-12-31 leaves the
// date range.
TEST(FeeCalc, RefusedRuns)
{
    feecase::RunCases({
        {"an empty 选通 box where the late fee needs it", 2,
         [](YingJiaoInput& in) { InArrears(in, "Q*0.05"); in.enabled = business::Typed::Of(""); },
         nullptr, "选通数量不是有效的数字,无法计算滞纳金!", {}},
        {"an empty 选通 box in arrears, also without a formula", 2,
         [](YingJiaoInput& in) { InArrears(in, ""); in.enabled = business::Typed::Of(""); },
         nullptr, "选通数量不是有效的数字,无法计算滞纳金!", {}},
        {"a 选通 box that is not a number", 2,
         [](YingJiaoInput& in) { InArrears(in, "Q*0.05"); in.enabled = business::Typed::Of("2a"); },
         nullptr, "选通数量不是有效的数字,无法计算滞纳金!", {}},
        {"months below 0 on 缴费", 2, [](YingJiaoInput& in) { in.months = business::Typed::Of("-1"); },
         nullptr, "缴费月数不能小于0!", {}},
        {"months below 0 on 报停 when nothing is paid ahead", 3, [](YingJiaoInput& in) { in.months = business::Typed::Of("-2"); },
         nullptr, "缴费月数不能小于0!", {}},
        {"months below 0 on 恢复", 12, [](YingJiaoInput& in) { in.months = business::Typed::Of("-1"); },
         nullptr, "缴费月数不能小于0!", {}},
        {"months below 0 on 开户", 1, [](YingJiaoInput& in) { in.months = business::Typed::Of("-3"); },
         nullptr, "缴费月数不能小于0!", {}},
        {"months beyond 16 bits", 2, [](YingJiaoInput& in) { in.months = business::Typed::Of("40000"); },
         nullptr, "缴费月数超出范围!", {}},
        {"months owed beyond 16 bits", 2,
         [](YingJiaoInput& in) { in.today = D(9000, 1, 10); LoadedUntil(in, D(100, 1, 31)); },
         nullptr, "欠费月数超出范围!", {}},
        {"an end beyond the year 9999", 2,
         [](YingJiaoInput& in) { in.today = D(9999, 6, 10); LoadedUntil(in, D(9999, 12, 31)); in.months = business::Typed::Of("1"); },
         nullptr, "服务期限超出日期范围!", {}},
        {"a tab that does not exist", 14, nullptr, nullptr, "没有第14项业务!", {}},
    });
}

// No run leaves anything behind: the same input gives the same result
// whatever ran before it, a refused run included, and a refused run shows
// nothing of the run before.
TEST(FeeCalc, EveryRunStartsAfresh)
{
    // Tab 4 in arrears with a formula, 30 yuan of 暂挂费 and two months. The checks at the end pin
    // its result: total 85, no late fee and dateEnd 2024-04-01.
    YingJiaoInput a = feecase::Base(4);
    LoadedUntil(a, D(2024, 1, 31));
    a.sZhiNaJinFangShi = "Q*0.05";
    a.zanGuaFei = business::ToFen(30);
    a.months = business::Typed::Of("2");
    YingJiaoInput other = feecase::Base(2);
    InArrears(other, "Q*0.05");
    // The same input as other except for an empty 选通 box, which RefusedRuns shows is refused in
    // arrears.
    YingJiaoInput refused = other;
    refused.enabled = business::Typed::Of("");

    const YingJiaoResult first = business::CalcYingJiao(a);
    ASSERT_TRUE(first.valid);
    business::CalcYingJiao(other);
    // The refused run comes right after a valid one, so anything it showed could only have come
    // from that run.
    feecase::ExpectNothingShown(business::CalcYingJiao(refused));
    const YingJiaoResult again = business::CalcYingJiao(a);
    // Equal texts and end show that neither run in between changed the result of a.
    EXPECT_EQ(again.totalText, first.totalText);
    EXPECT_EQ(again.breakdown, first.breakdown);
    EXPECT_EQ(again.newEnd, first.newEnd);
    EXPECT_EQ(again.dateEnd, D(2024, 4, 1));
    EXPECT_EQ(again.sngXieNaJing, 0);
    EXPECT_EQ(u(again.totalText), "85");
}

}  // namespace
