// The fee computation on the business tabs: suspension and cancellation with
// their refunds, resumption and restoration from the first of the month with
// the pending charges, relocation's construction difference, and the tabs that
// charge a fee only or nothing.
#include "FeeCalcFixture.h"

using business::YingJiaoInput;
using business::YingJiaoResult;
using feecase::D;
using feecase::LoadedUntil;

namespace {

// Paid until 2024-08-31 on 2024-05-10: three months after the current one.
void PaidAhead(YingJiaoInput& in)
{
    in.today = D(2024, 5, 10);
    LoadedUntil(in, D(2024, 8, 31));
}

// A checker for a refund: forcedMonths holds the negative count of months returned, equal to the
// months charged. The change is what is paid out with Base's received 0.
auto refunded(int months, business::Fen change, bool red = false)
{
    return [=](const YingJiaoResult& r) {
        ASSERT_TRUE(r.forcedMonths);
        EXPECT_EQ(*r.forcedMonths, months);
        EXPECT_EQ(r.monthsCharged, months);
        // The total is not above 0: the discount box is emptied.
        ASSERT_TRUE(r.discountText);
        EXPECT_EQ(*r.discountText, QString());
        EXPECT_EQ(r.change, change);
        // red is expected only when the customer still owes.
        EXPECT_EQ(r.changeNegative, red);
    };
}

TEST(FeeCalc, SuspensionRefunds)
{
    const QDate may(2024, 5, 31);
    // On 10 May, paid until 31 August, June to August return 3 × 20 = 60. Less the 报停费 10 the
    // total is -50, and the new end is the end of May. Kept as a balance, the change is 0 instead
    // of 50. A fee of 80 leaves 20 to pay, and two 选通 add 3 × 5 = 15 to the refund. From 10
    // December to 28 February, January and February return 40. 销户 writes the full 60 returned but
    // nets its fee: -60 + 5 = -55.
    feecase::RunCases({
        {"报停 paid ahead, the refund paid out", 3, PaidAhead,
         "-50", " 维护费：-60 其它终端: 0 滞纳金：0 报停费：10 (退还维护月租费：50 元)", may, refunded(-3, 5000)},
        {"报停 paid ahead, the refund kept as a balance", 3,
         [](YingJiaoInput& in) { PaidAhead(in); in.cekBaoTingYeZu = true; },
         "-50", " 维护费：-60 其它终端: 0 滞纳金：0 报停费：10 (记入维护月租费作余额：50 元)", may,
         refunded(-3, 0)},
        {"报停 a fee above the refund, paid out", 3,
         [](YingJiaoInput& in) { PaidAhead(in); in.sngBaoTingFei = business::ToFen(80); },
         "20", " 维护费：-60 其它终端: 0 滞纳金：0 报停费：80 (扣除报停费后,补交：20 元)", may,
         [](const YingJiaoResult& r) {
             // The fee exceeds the refund, so the customer pays 20 and the change is red.
             EXPECT_EQ(r.change, -2000);
             EXPECT_TRUE(r.changeNegative);
             EXPECT_EQ(r.businessFee, 8000);
         }},
        {"报停 a fee above the refund, balance kept", 3,
         [](YingJiaoInput& in) { PaidAhead(in); in.sngBaoTingFei = business::ToFen(80); in.cekBaoTingYeZu = true; },
         "20", " 维护费：-60 其它终端: 0 滞纳金：0 报停费：80 (扣除报停费后没有维护费作余额,补交：20 元)", may,
         [](const YingJiaoResult& r) { EXPECT_EQ(r.change, -2000); }},
        {"报停 a fee equal to the refund leaves no balance", 3,
         [](YingJiaoInput& in) { PaidAhead(in); in.sngBaoTingFei = business::ToFen(60); in.cekBaoTingYeZu = true; },
         "0", " 维护费：-60 其它终端: 0 滞纳金：0 报停费：60 (扣除报停费后没有维护费作余额,补交：0 元)", may},
        {"报停 two 选通 refunded", 3,
         [](YingJiaoInput& in) { PaidAhead(in); in.enabled = business::Typed::Of("2"); },
         "-65", " 维护费：-60 其它终端: -15 滞纳金：0 报停费：10 (退还维护月租费：65 元)", may},
        {"报停 paid up to the current month reads the months typed", 3,
         [=](YingJiaoInput& in) { in.today = D(2024, 5, 10); LoadedUntil(in, may); in.months = business::Typed::Of("0"); },
         "10", " 维护费：0 其它终端: 0 滞纳金：0 报停费：10", may,
         [](const YingJiaoResult& r) { EXPECT_FALSE(r.forcedMonths); }},
        {"报停 paid ahead across the year end", 3,
         [](YingJiaoInput& in) { in.today = D(2024, 12, 10); LoadedUntil(in, D(2025, 2, 28)); },
         "-30", " 维护费：-40 其它终端: 0 滞纳金：0 报停费：10 (退还维护月租费：30 元)", D(2024, 12, 31),
         refunded(-2, 3000)},
        {"报停 months compared by year and month, not two-digit years", 3,
         [](YingJiaoInput& in) { in.today = D(2099, 12, 10); LoadedUntil(in, D(2100, 2, 28)); },
         "-30", " 维护费：-40 其它终端: 0 滞纳金：0 报停费：10 (退还维护月租费：30 元)", D(2099, 12, 31),
         refunded(-2, 3000)},
        {"报停 the refund is written whatever was typed", 3,
         [](YingJiaoInput& in) { PaidAhead(in); in.months = business::Typed::Of("7"); },
         "-50", " 维护费：-60 其它终端: 0 滞纳金：0 报停费：10 (退还维护月租费：50 元)", may, refunded(-3, 5000)},
        {"销户 paid ahead, the months refunded", 10, PaidAhead,
         "-55", " 维护费：-60 其它终端: 0 滞纳金：0 销户费：5 (退还维护月租费：60 元)", may, refunded(-3, 5500)},
        {"销户 pending charges owed", 10,
         [=](YingJiaoInput& in) { in.today = D(2024, 5, 10); LoadedUntil(in, may); in.zanGuaFei = business::ToFen(30); },
         "35", " 维护费：0 其它终端: 0 滞纳金：0 销户费：5 暂挂费用：30", may,
         [](const YingJiaoResult& r) { EXPECT_EQ(r.sngZanGuaFei, 3000); }},
        {"销户 a balance refunded", 10,
         [=](YingJiaoInput& in) { in.today = D(2024, 5, 10); LoadedUntil(in, may); in.zanGuaFei = business::ToFen(-30); },
         "-25", " 维护费：0 其它终端: 0 滞纳金：0 销户费：5 (退还余额：30 元)", may,
         [](const YingJiaoResult& r) {
             // A balance of 30 less the 销户费 5 returns 25.
             EXPECT_EQ(r.sngZanGuaFei, -3000);
             EXPECT_EQ(r.change, 2500);
         }},
        {"销户 paid ahead and a balance", 10,
         [](YingJiaoInput& in) { PaidAhead(in); in.zanGuaFei = business::ToFen(-30); },
         "-85", " 维护费：-60 其它终端: 0 滞纳金：0 销户费：5 (退还维护月租费：60 元) (退还余额：30 元)", may},
    });
}

// Stopped since 2024-01-31; resumed on 2024-04-10.
void Stopped(YingJiaoInput& in)
{
    // Paid until 31 January with a late fee formula, so February and March are behind on 10 April.
    LoadedUntil(in, D(2024, 1, 31));
    in.sZhiNaJinFangShi = "Q*0.05";
}

// The computed end is 2024-04-01, so nothing is owed and the late fee is 0 despite the formula.
auto fromFirstOfMonth()
{
    return [](const YingJiaoResult& r) {
        EXPECT_EQ(r.dateEnd, D(2024, 4, 1));
        EXPECT_EQ(r.monthsOwed, 0);
        EXPECT_EQ(r.sngXieNaJing, 0);
    };
}

TEST(FeeCalc, ResumptionAndRestoration)
{
    // 复机 with 3 months charges 60 and ends 31 July, since the current month is free. Pending
    // charges of 30 raise the total to 105, and a balance of 30 lowers it to 45. The months
    // stopped cost 2.5 × 2 × 3 = 15, and the second 选通 adds 3 × 5 = 15: 105. With a stop paid
    // until June, nothing is charged for the months stopped, and 1 month ends in May. 恢复 nets its
    // pending charges: 40 + 25 - 30 = 35. When no pending charges are recorded, they count as 0.
    feecase::RunCases({
        {"复机 from the first of the month, no late fee", 4,
         [](YingJiaoInput& in) { Stopped(in); in.months = business::Typed::Of("3"); },
         "75", " 维护费：60 其它终端: 0 滞纳金：0 复机费：15 余额:0", D(2024, 7, 31), fromFirstOfMonth()},
        {"复机 months 0: the current month is free", 4, Stopped,
         "15", " 维护费：0 其它终端: 0 滞纳金：0 复机费：15 余额:0", D(2024, 4, 30)},
        {"复机 pending charges owed", 4,
         [](YingJiaoInput& in) { Stopped(in); in.months = business::Typed::Of("3"); in.zanGuaFei = business::ToFen(30); },
         "105", " 维护费：60 其它终端: 0 滞纳金：0 复机费：15 余额:-30", D(2024, 7, 31)},
        {"复机 a balance set against the charge", 4,
         [](YingJiaoInput& in) { Stopped(in); in.months = business::Typed::Of("3"); in.zanGuaFei = business::ToFen(-30); },
         "45", " 维护费：60 其它终端: 0 滞纳金：0 复机费：15 余额:30", D(2024, 7, 31)},
        {"复机 the months stopped charged per 选通", 4,
         [](YingJiaoInput& in) {
             Stopped(in);
             in.cekBaoTingYeZu = true;
             in.suspendedMonthlyFee = business::Typed::Of("2.5");
             in.enabled = business::Typed::Of("2");
             in.months = business::Typed::Of("3");
         },
         "105", " 维护费：60 其它终端: 15 滞纳金：0 复机费：15 余额:0 报停期间月租费:15", D(2024, 7, 31),
         [](const YingJiaoResult& r) { EXPECT_EQ(r.sngBaoTingYueZu, 1500); }},
        {"复机 a stop ending ahead charges no months stopped", 4,
         [](YingJiaoInput& in) {
             LoadedUntil(in, D(2024, 6, 30));
             in.cekBaoTingYeZu = true;
             in.suspendedMonthlyFee = business::Typed::Of("2.5");
             in.months = business::Typed::Of("1");
         },
         "35", " 维护费：20 其它终端: 0 滞纳金：0 复机费：15 余额:0 报停期间月租费:0", D(2024, 5, 31)},
        {"恢复 a balance", 12,
         [](YingJiaoInput& in) { Stopped(in); in.months = business::Typed::Of("2"); in.zanGuaFei = business::ToFen(-30); },
         "35", " 维护费：40 其它终端: 0 滞纳金：0 恢复费：25 暂挂费用：-30", D(2024, 6, 30), fromFirstOfMonth()},
        {"恢复 pending charges owed", 12,
         [](YingJiaoInput& in) { Stopped(in); in.months = business::Typed::Of("2"); in.zanGuaFei = business::ToFen(30); },
         "95", " 维护费：40 其它终端: 0 滞纳金：0 恢复费：25 暂挂费用：30", D(2024, 6, 30),
         [](const YingJiaoResult& r) { EXPECT_EQ(r.sngZanGuaFei, 3000); }},
        {"恢复 no pending charges recorded", 12,
         [](YingJiaoInput& in) { Stopped(in); in.months = business::Typed::Of("2"); in.zanGuaFei.reset(); },
         "65", " 维护费：40 其它终端: 0 滞纳金：0 恢复费：25 暂挂费用：0", D(2024, 6, 30)},
    });
}

TEST(FeeCalc, RelocationTransferAndTheOthers)
{
    // 强停 rows show a fixed message instead of a breakdown. In arrears, their total is the late fee
    // alone, 3.
    const QDate april(2024, 4, 30);
    // 迁移 pays the construction fee difference only when it is positive: 150 - 100 = 50. A cheaper
    // or zero-fee area gives 0, and with cekJianSheFei off the item is not shown. In arrears since
    // January, 3 months take the end to April: 60 + 3 + 30 = 93.
    feecase::RunCases({
        {"迁移 to a dearer area pays the difference", 5,
         [](YingJiaoInput& in) { in.sngJianSheFei = business::ToFen(150); in.sngOldJianSheFei = business::ToFen(100); },
         "80", " 维护费：0 其它终端: 0 滞纳金：0 迁移费：30 建设费：50", april,
         [](const YingJiaoResult& r) { EXPECT_EQ(r.constructionFee, 5000); }},
        {"迁移 to a cheaper area pays none", 5,
         [](YingJiaoInput& in) { in.sngJianSheFei = business::ToFen(50); in.sngOldJianSheFei = business::ToFen(100); },
         "30", " 维护费：0 其它终端: 0 滞纳金：0 迁移费：30 建设费：0", april},
        {"迁移 with no construction fee charged", 5,
         [](YingJiaoInput& in) { in.cekJianSheFei = false; in.sngJianSheFei = business::ToFen(150); in.sngOldJianSheFei = business::ToFen(100); },
         "30", " 维护费：0 其它终端: 0 滞纳金：0 迁移费：30", april},
        {"迁移 to an area that matches no row", 5,
         [](YingJiaoInput& in) { in.sngJianSheFei = business::ToFen(0); in.sngOldJianSheFei = business::ToFen(100); },
         "30", " 维护费：0 其它终端: 0 滞纳金：0 迁移费：30 建设费：0", april},
        {"迁移 in arrears", 5,
         [](YingJiaoInput& in) {
             LoadedUntil(in, D(2024, 1, 31));
             in.sZhiNaJinFangShi = "Q*0.05";
             in.months = business::Typed::Of("3");
             in.sngOldJianSheFei = business::ToFen(100);
         },
         "93", " 维护费：60 其它终端: 0 滞纳金：3 迁移费：30 建设费：0", april},
        {"过户 with a month", 6, [](YingJiaoInput& in) { in.months = business::Typed::Of("1"); },
         "40", " 维护费：20 其它终端: 0 滞纳金：0 过户费：20", D(2024, 5, 31)},
        {"变更 charges nothing, whatever the boxes hold", 7,
         [](YingJiaoInput& in) {
             Stopped(in);
             in.months = business::Typed::Of("5");
             in.discount = business::Typed::Of("5");
             in.terminals = business::Typed::Of("3");
         },
         "0", "", D(2024, 1, 31),
         [](const YingJiaoResult& r) {
             // 变更 leaves every amount at 0 and the end unchanged, although months, discount and
             // terminals are typed.
             EXPECT_EQ(r.total, 0);
             EXPECT_EQ(r.sngXieNaJing, 0);
             EXPECT_EQ(r.sngWeiHuFeiSUM, 0);
             EXPECT_EQ(r.sngZengJiFeiSUM, 0);
             EXPECT_EQ(r.sWeiHuFei, QString());
             EXPECT_EQ(r.discount, 0);
         }},
        {"补卡 shows the card fee only, the late fee waits", 9,
         [](YingJiaoInput& in) { Stopped(in); in.months = business::Typed::Of("3"); },
         "10", " 补卡费：10", D(2024, 1, 31),
         [](const YingJiaoResult& r) {
             // 补卡 computes no maintenance or late fee and charges no months, so the end stays at
             // 31 January.
             EXPECT_EQ(r.sngXieNaJing, 0);
             EXPECT_EQ(r.sngWeiHuFeiSUM, 0);
             EXPECT_EQ(r.businessFee, 1000);
             EXPECT_EQ(r.monthsCharged, 0);
         }},
        {"强停 with no months and no arrears", 11, nullptr,
         "0", "系统将暂挂该用户的缴费金额，以待以后恢复计费时予以追缴。", april},
        {"强停 in arrears: the late fee", 11, Stopped,
         "3", "系统将暂挂该用户的缴费金额，以待以后恢复计费时予以追缴。", D(2024, 1, 31),
         [](const YingJiaoResult& r) { EXPECT_EQ(r.sngXieNaJing, 300); }},
    });
}

}  // namespace
