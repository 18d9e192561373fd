// 增机: terminals and 选通 added to a subscriber paid ahead, paid up to the
// current month or in arrears. The added 选通 owe no arrears and catch up the
// months already paid; the stored ones are charged for the months paid now,
// never twice.
#include "FeeCalcFixture.h"

using business::Fen;
using business::YingJiaoInput;
using business::YingJiaoResult;
using feecase::D;
using feecase::LoadedUntil;

namespace {

// On 2024-04-10, 付终端维护费 5, 付终端初装费 50.
void Adding(YingJiaoInput& in, int storedXuanTong, const char* xuanTong, const QDate& paidUntil)
{
    // The stored terminals are set equal to the stored 选通, and both typed boxes to the new count.
    // The gap between the two is the number of 选通 added.
    LoadedUntil(in, paidUntil);
    in.iOldXuanTong = storedXuanTong;
    in.iOldZhongDuan = storedXuanTong;
    in.enabled = business::Typed::Of(xuanTong);
    in.terminals = business::Typed::Of(xuanTong);
}

// Returns a checker for one result. The same maintenance figure is expected with and without the
// late fee, so the late fee shows only in sngXieNaJing.
auto amounts(Fen maintenance, Fen secondary, Fen lateFee = 0, Fen arrearsOfAdded = 0)
{
    return [=](const YingJiaoResult& r) {
        EXPECT_EQ(r.sngWeiHuFeiSUM, maintenance);
        EXPECT_EQ(r.maintenanceWithoutLateFee, maintenance);
        EXPECT_EQ(r.secondaryTerminalFee, secondary);
        EXPECT_EQ(r.sngXieNaJing, lateFee);
        EXPECT_EQ(r.sngZengJiQianFei, arrearsOfAdded);
    };
}

TEST(FeeCalc, ExtraTerminals)
{
    const QDate july(2024, 7, 31);
    const QDate jan(2024, 1, 31);
    // Paid until July on 10 April, one added 选通 catches up May to July, 3 × 5 = 15, plus the 增机费
    // 50: 65. In arrears since January with 6 months, maintenance is 6 × 20 = 120. The added 选通
    // pays only May to July, 15, and the late fee 3 falls on the stored one. With two stored, the
    // second stored 选通 pays all 6 months, 30, which makes 45.
    feecase::RunCases({
        {"paid ahead, a 选通 added catches up the months paid", 8,
         [=](YingJiaoInput& in) { Adding(in, 1, "2", july); },
         "65", " 维护费：0 其它终端: 0 滞纳金：0 增机费：50 补交付终费：15", july,
         [](const YingJiaoResult& r) {
             // The catch-up is also counted in the maintenance and secondary totals checked next.
             EXPECT_EQ(r.sngBuJiaoFuFei, 1500);
             EXPECT_EQ(r.sngZengJiFeiSUM, 5000);
             amounts(1500, 1500)(r);
         }},
        {"paid ahead, a 选通 added, with months paid", 8,
         [=](YingJiaoInput& in) { Adding(in, 1, "2", july); in.months = business::Typed::Of("2"); },
         "115", " 维护费：40 其它终端: 10 滞纳金：0 增机费：50 补交付终费：15", D(2024, 9, 30),
         amounts(6500, 2500)},
        {"paid ahead across the year end", 8,
         [](YingJiaoInput& in) { in.today = D(2024, 11, 10); Adding(in, 1, "2", D(2025, 2, 28)); },
         "65", " 维护费：0 其它终端: 0 滞纳金：0 增机费：50 补交付终费：15", D(2025, 2, 28)},
        {"paid ahead, 选通 unchanged, more terminals stored than 选通", 8,
         [=](YingJiaoInput& in) { Adding(in, 2, "2", july); in.iOldZhongDuan = 3; in.terminals = business::Typed::Of("3"); },
         "0", " 维护费：0 其它终端: 0 滞纳金：0 增机费：0", july, amounts(0, 0)},
        {"paid ahead, 选通 unchanged, months paid for both", 8,
         [=](YingJiaoInput& in) { Adding(in, 2, "2", july); in.months = business::Typed::Of("2"); },
         "50", " 维护费：40 其它终端: 10 滞纳金：0 增机费：0", D(2024, 9, 30), amounts(5000, 1000)},
        {"paid up to the current month: the month is free", 8,
         [](YingJiaoInput& in) { Adding(in, 1, "2", D(2024, 4, 30)); },
         "50", " 维护费：0 其它终端: 0 滞纳金：0 增机费：50", D(2024, 4, 30), amounts(0, 0)},
        {"in arrears, a 选通 added: late fee on the stored one only", 8,
         [=](YingJiaoInput& in) {
             Adding(in, 1, "2", jan);
             in.sZhiNaJinFangShi = "Q*0.05";
             in.months = business::Typed::Of("6");
         },
         "188", " 维护费：120 其它终端: 15 滞纳金：3 增机费：50", july, amounts(13500, 1500, 300, 1500)},
        {"in arrears, two stored 选通, one added", 8,
         [=](YingJiaoInput& in) {
             Adding(in, 2, "3", jan);
             in.sZhiNaJinFangShi = "Q*0.05";
             in.months = business::Typed::Of("6");
         },
         "221", " 维护费：120 其它终端: 45 滞纳金：6 增机费：50", july, amounts(16500, 4500, 600, 1500)},
        {"in arrears, 选通 unchanged, no months", 8,
         [=](YingJiaoInput& in) { Adding(in, 2, "2", jan); in.sZhiNaJinFangShi = "Q*0.05"; },
         "6", " 维护费：0 其它终端: 0 滞纳金：6 增机费：0", jan, amounts(0, 0, 600)},
        {"in arrears, the new end still before today", 8,
         [=](YingJiaoInput& in) { Adding(in, 1, "2", jan); in.months = business::Typed::Of("1"); },
         "70", " 维护费：20 其它终端: 0 滞纳金：0 增机费：50", D(2024, 2, 29), amounts(2000, 0, 0, 1500)},
    });
}

// The late fee of 增机 reads the stored 选通, so an empty box does not stop it.
TEST(FeeCalc, ExtraTerminalLateFeeNeedsNoTypedCount)
{
    // Two stored 选通, in arrears since January, give a late fee of 6, the same as the two-stored
    // row of ExtraTerminals. The 选通 box is left empty.
    YingJiaoInput in = feecase::Base(8);
    LoadedUntil(in, D(2024, 1, 31));
    in.sZhiNaJinFangShi = "Q*0.05";
    in.iOldXuanTong = 2;
    in.enabled = business::Typed::Of("");
    const YingJiaoResult r = business::CalcYingJiao(in);
    ASSERT_TRUE(r.valid) << r.reason.toStdString();
    EXPECT_EQ(r.sngXieNaJing, 600);
}

}  // namespace
