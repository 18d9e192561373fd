// The end of a run: the level's discount formula, the bounds of a discount,
// the change; the period discount of the months box; and the money texts.
#include "FeeCalcFixture.h"

#include "core/common/AppError.h"

#include <cmath>
#include <limits>

using business::DiscountSource;
using business::Fen;
using business::YingJiaoInput;
using business::YingJiaoResult;
using feecase::D;
using feecase::u;

namespace {

// 缴费 of twelve months: a total of 240.
void Year(YingJiaoInput& in)
{
    in.months = business::Typed::Of("12");
}

// One row of DiscountAndChange: set is applied to a fresh Base(2) input, and the other fields are
// what the run must report. A nullopt discountText means the result must carry no box text at all,
// while "" means the box is emptied.
struct DiscountCase {
    const char* name;
    std::function<void(YingJiaoInput&)> set;
    std::optional<const char*> discountText;   // nullopt: the box is left alone
    // The expected result discount in fen, after the formula, the clamp and the total-of-0 rule.
    Fen discount;
    const char* notice;
    // The expected change in fen, worked out as received - (total - discount). The loop also
    // derives the expected sign flag and text from it, so one number checks three fields.
    Fen change;
    // Only the row whose formula cannot be read sets this. Every other row defaults to no formula
    // errors.
    size_t formulaErrors = 0;
};

TEST(FeeCalc, DiscountAndChange)
{
    // For 'J/1920', 240/1920 = 0.125, which must show as 0.13 because it rounds half up. 'Q*0.1'
    // is refused as a formula and counts 0. The two total-of-0 rows skip Year, so the months box
    // is unset, and a typed, coded or formula discount all end in an emptied box.
    const DiscountCase cases[] = {
        {"a typed discount stays", [](YingJiaoInput& in) { Year(in); in.discount = business::Typed::Of("5"); in.received = business::Typed::Of("300"); },
         std::nullopt, 500, "", 6500},
        {"the formula replaces a typed amount silently",
         [](YingJiaoInput& in) {
             Year(in);
             // J*0.05 on the total 240 gives 12.00, which wins over the typed 5. With 300
             // received, the change is 300 - (240 - 12) = 72.
             in.sYouHuiFangShi = "J*0.05";
             in.discount = business::Typed::Of("5");
             // A typed source gets no notice when it is replaced, unlike the code and period
             // sources below.
             in.discountSource = DiscountSource::Typed;
             in.received = business::Typed::Of("300");
         },
         "12.00", 1200, "", 7200},
        {"the formula replaces an authorisation code's amount, and says so",
         [](YingJiaoInput& in) {
             Year(in);
             // A lower-case j is read the same as J, as the equal result 12.00 shows. Received
             // stays at Base's 0, so the change is 0 - 228 = -228.
             in.sYouHuiFangShi = "j*0.05";
             in.discount = business::Typed::Of("5");
             in.discountSource = DiscountSource::Code;
         },
         "12.00", 1200, "本级别的优惠计算方式已取代授权码的优惠金额!", -22800},
        {"the formula replaces the period discount, and says so",
         [](YingJiaoInput& in) {
             Year(in);
             in.sYouHuiFangShi = "J*0.05";
             in.discount = business::Typed::Of("12");
             in.discountSource = DiscountSource::Period;
         },
         "12.00", 1200, "本级别的优惠计算方式已取代时段优惠金额!", -22800},
        {"the formula's amount rounds half up to the fen",
         [](YingJiaoInput& in) { Year(in); in.sYouHuiFangShi = "J/1920"; },
         "0.13", 13, "", -23987},
        {"a formula error is 0 and told",
         [](YingJiaoInput& in) { Year(in); in.sYouHuiFangShi = "Q*0.1"; in.discount = business::Typed::Of("5"); },
         "0.00", 0, "", -24000, 1},
        {"a total of 0 empties a code's amount",
         [](YingJiaoInput& in) { in.discount = business::Typed::Of("5"); in.discountSource = DiscountSource::Code; },
         "", 0, "", 0},
        {"a total of 0 empties the box whatever the formula",
         [](YingJiaoInput& in) { in.sYouHuiFangShi = "J+1"; in.discount = business::Typed::Of("5"); },
         "", 0, "", 0},
        {"a discount equal to the total", [](YingJiaoInput& in) { Year(in); in.discount = business::Typed::Of("240"); },
         std::nullopt, 24000, "", 0},
        {"received 100, total 85, discount 5: change 20",
         [](YingJiaoInput& in) {
             // A fee of 85 for one month makes the total 85. The discount of 5 leaves 80 to pay,
             // so 100 received gives 20 in change.
             in.sngWeiHuFei = business::ToFen(85);
             in.months = business::Typed::Of("1");
             in.discount = business::Typed::Of("5");
             in.received = business::Typed::Of("100");
         },
         std::nullopt, 500, "", 2000},
        {"received with cents", [](YingJiaoInput& in) { Year(in); in.received = business::Typed::Of("240.05"); },
         std::nullopt, 0, "", 5},
    };
    // Each row starts from its own Base(2), so a setter cannot carry over into the next row.
    for (const DiscountCase& c : cases) {
        SCOPED_TRACE(c.name);
        YingJiaoInput in = feecase::Base(2);
        c.set(in);
        const YingJiaoResult r = business::CalcYingJiao(in);
        ASSERT_TRUE(r.valid) << u(r.reason);
        // Presence is compared on its own, so a nullopt row fails if the run writes any box text,
        // even an empty one.
        EXPECT_EQ(r.discountText.has_value(), c.discountText.has_value());
        if (r.discountText && c.discountText) {
            EXPECT_EQ(u(*r.discountText), *c.discountText);
        }
        EXPECT_EQ(r.discount, c.discount);
        EXPECT_EQ(u(r.discountNotice), c.notice);
        EXPECT_EQ(r.change, c.change);
        // The flag must follow the sign: a negative change, and only a negative change, is
        // flagged.
        EXPECT_EQ(r.changeNegative, c.change < 0);
        EXPECT_EQ(r.changeText, business::FenText(c.change));
        EXPECT_EQ(r.formulaErrors.size(), qsizetype(c.formulaErrors));
    }
}

// What the program computes (a formula's, a code's, the period discount's
// amount) is bounded by the charge; only what the cashier typed is refused.
// One month at 20: the total is 20.
TEST(FeeCalc, DiscountBounds)
{
    using business::Typed;
    // One row sets the months, formula, source and box text on Base(2), plus the amount a code or
    // period offered. It expects either a refusal reason or a discount and box text.
    struct Case {
        const char* name;
        const char* months;
        const char* formula;
        DiscountSource source;
        const char* box;                    // the discount box before the run
        std::optional<business::Fen> offered;
        const char* refused;                // the reason, or null when the run is valid
        business::Fen discount;
        std::optional<const char*> boxAfter;   // what the box shows after the run (nullopt: left)
    };
    // One month costs 20. So J*2 = 40 clamps to 20, and -J clamps to 0, both shown with two
    // decimals. Code and period amounts clamp the same way but show in the short form, 20 or 0.
    // With three months the total is 60, so an offered 50 fits, and the box is reset to 50
    // although it held 20. A box left from a formula is clamped, not refused.
    const Case cases[] = {
        {"typed above the total", "1", "", DiscountSource::Typed, "25", {}, "优惠金额不能大于合计缴纳的金额!", 0, {}},
        {"typed below 0", "1", "", DiscountSource::Typed, "-1", {}, "优惠金额不能小于0!", 0, {}},
        {"typed, the whole total", "1", "", DiscountSource::Typed, "20", {}, nullptr, 2000, {}},
        {"a formula above the total", "1", "J*2", DiscountSource::None, "", {}, nullptr, 2000, "20.00"},
        {"a formula below 0", "1", "-J", DiscountSource::None, "", {}, nullptr, 0, "0.00"},
        {"a formula of -3 on a charge of 20", "1", "-3", DiscountSource::Typed, "5", {}, nullptr, 0, "0.00"},
        {"a code above the total", "1", "", DiscountSource::Code, "50", 5000, nullptr, 2000, "20"},
        {"a code below 0", "1", "", DiscountSource::Code, "-5", -500, nullptr, 0, "0"},
        {"a code within the total", "1", "", DiscountSource::Code, "12", 1200, nullptr, 1200, "12"},
        {"the period discount above the total", "1", "", DiscountSource::Period, "50", 5000, nullptr, 2000, "20"},
        {"the period discount after a longer payment", "3", "", DiscountSource::Period, "20", 5000, nullptr, 5000,
         "50"},
        {"a formula's amount left in the box", "1", "", DiscountSource::Formula, "30.00", {}, nullptr, 2000, "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YingJiaoInput in = feecase::Base(2);
        in.months = Typed::Of(QString::fromUtf8(c.months));
        in.sYouHuiFangShi = QString::fromUtf8(c.formula);
        in.discountSource = c.source;
        in.discount = Typed::Of(QString::fromUtf8(c.box));
        in.offeredDiscount = c.offered;
        const YingJiaoResult r = business::CalcYingJiao(in);
        // A refused run is checked only for its reason, and its other fields are not compared.
        if (c.refused) {
            EXPECT_FALSE(r.valid);
            EXPECT_EQ(u(r.reason), c.refused);
            continue;
        }
        ASSERT_TRUE(r.valid) << u(r.reason);
        EXPECT_EQ(r.discount, c.discount);
        // The ASSERT guards the dereference below: a row expecting box text stops here if the run
        // wrote none.
        ASSERT_EQ(r.discountText.has_value(), c.boxAfter.has_value());
        if (c.boxAfter)
            EXPECT_EQ(u(*r.discountText), *c.boxAfter);
    }
}

// The received box's own handler, after a run.
TEST(FeeCalc, ChangeAlone)
{
    // A total of 240 with a typed discount of 10 leaves 230 to pay, and Base's received 0 gives a
    // change of -230.
    YingJiaoInput in = feecase::Base(2);
    in.months = business::Typed::Of("12");
    in.discount = business::Typed::Of("10");
    const YingJiaoResult r = business::CalcYingJiao(in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.change, -23000);
    EXPECT_TRUE(r.changeNegative);
    // CalcChange reuses the earlier result. 250 received gives 250 - 230 = 20, while 0, an empty
    // box and a non-number all give -230.
    for (const auto& [received, change] : {std::pair{"250", 2000}, {"0", -23000}, {"", -23000}, {"abc", -23000}}) {
        in.received = business::Typed::Of(received);
        EXPECT_EQ(business::CalcChange(in, r), change) << received;
    }

    // 报停 keeping the refund as a balance pays none of it out.
    YingJiaoInput stop = feecase::Base(3);
    // Paid until August on 10 May, 报停 refunds June to August, which is 60, less the fee of 10: a
    // total of -50.
    stop.today = D(2024, 5, 10);
    feecase::LoadedUntil(stop, D(2024, 8, 31));
    stop.cekBaoTingYeZu = true;
    const YingJiaoResult kept = business::CalcYingJiao(stop);
    stop.received = business::Typed::Of("7");
    EXPECT_EQ(business::CalcChange(stop, kept), 700);
    stop.cekBaoTingYeZu = false;
    // The flag changes the run's result, so the result is recomputed. Paying the refund out makes
    // the change 7 + 50 = 57.
    EXPECT_EQ(business::CalcChange(stop, business::CalcYingJiao(stop)), 5700);

    YingJiaoResult refused;
    refused.valid = false;
    EXPECT_EQ(business::CalcChange(in, refused), 0);
}

TEST(FeeCalc, PeriodDiscount)
{
    // The period runs from 2024-01-01 to 2024-12-01. The fifth value is the amount shown, as the
    // double(0.1f) row printing 0.1 shows. The fourth value is compared with the months typed,
    // since 11 months get nothing while 12 and 24 get the same 12.
    const business::PeriodDiscount p{true, D(2024, 1, 1), D(2024, 12, 1), 12, 12};
    // Both ends are excluded: the first and last days give an empty text, while the day after the
    // start and the day before the end give the amount. Tab 11 and an unreadable months text give
    // an empty text too.
    struct {
        const char* name;
        business::PeriodDiscount p;
        int tab;
        QDate today;
        const char* months;
        std::optional<const char*> text;
    } cases[] = {
        {"on the first day: none", p, 2, D(2024, 1, 1), "12", ""},
        {"the day after, twelve months", p, 2, D(2024, 1, 2), "12", "12"},
        {"eleven months", p, 2, D(2024, 1, 2), "11", ""},
        {"more months", p, 2, D(2024, 6, 1), "24", "12"},
        {"the day before the last", p, 2, D(2024, 11, 30), "12", "12"},
        {"on the last day: none", p, 2, D(2024, 12, 1), "12", ""},
        {"强停 never", p, 11, D(2024, 6, 1), "12", ""},
        {"a months text that is no number", p, 2, D(2024, 6, 1), "abc", ""},
        {"off: the box is left alone", {false, D(2024, 1, 1), D(2024, 12, 1), 12, 12}, 2, D(2024, 6, 1), "12",
         std::nullopt},
        {"the default amount", {true, D(2024, 1, 1), D(2024, 12, 1), 12, double(0.1f)}, 2, D(2024, 6, 1), "12",
         "0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // nullopt means the box is left as it is, while an empty string is a value that empties
        // it.
        const std::optional<QString> got = business::PeriodDiscountText(c.p, c.tab, c.today, business::Typed::Of(c.months));
        ASSERT_EQ(got.has_value(), c.text.has_value());
        if (got) {
            EXPECT_EQ(u(*got), *c.text);
        }
    }

    using business::PeriodDiscountNotice;
    // With a code's discount in place, an empty period text gives the cancellation notice and a
    // period amount gives the replacement notice. No period text, or any other source, gives no
    // notice.
    EXPECT_EQ(u(PeriodDiscountNotice(DiscountSource::Code, QString())), "修改缴费月数后,授权码的优惠已取消!");
    EXPECT_EQ(u(PeriodDiscountNotice(DiscountSource::Code, QStringLiteral("12"))), "时段优惠已取代授权码的优惠金额!");
    EXPECT_TRUE(PeriodDiscountNotice(DiscountSource::Code, std::nullopt).isEmpty());
    EXPECT_TRUE(PeriodDiscountNotice(DiscountSource::Typed, QStringLiteral("12")).isEmpty());
    EXPECT_TRUE(PeriodDiscountNotice(DiscountSource::Period, QString()).isEmpty());
}

TEST(FeeCalc, MoneyInFen)
{
    // Halves round away from zero: 0.125 gives 13 and -0.125 gives -13. Float-widened inputs such
    // as double(2.675f), which lies just below 2.675, still give 268.
    const struct {
        double yuan;
        Fen fen;
    } toFen[] = {
        {double(19.99f), 1999}, {double(2.675f), 268}, {double(0.1f), 10}, {double(-3.05f), -305},
        {double(320.1f), 32010}, {2.675, 268},        {0.125, 13},         {-0.125, -13},
        {0, 0},                  {1e14, 10000000000000000},
    };
    for (const auto& c : toFen)
        EXPECT_EQ(business::ToFen(c.yuan), c.fen) << c.yuan;
    // NaN, infinity and magnitudes of 1e15 yuan throw AppError, while 1e14 still converts.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e15, -1e15})
        EXPECT_THROW(business::ToFen(bad), AppError) << bad;

    // FenText drops trailing zeros, so 4500 is 45 and 1250 is 12.5, while FenText00 always prints
    // two decimals. Both keep the sign on amounts under one yuan, so -5 gives -0.05.
    const struct {
        Fen fen;
        const char* text;
        const char* text00;
    } texts[] = {
        {4500, "45", "45.00"}, {1250, "12.5", "12.50"}, {-305, "-3.05", "-3.05"}, {0, "0", "0.00"},
        {5, "0.05", "0.05"},   {-5, "-0.05", "-0.05"},  {-50, "-0.5", "-0.50"},   {32010, "320.1", "320.10"},
    };
    for (const auto& c : texts) {
        EXPECT_EQ(u(business::FenText(c.fen)), c.text);
        EXPECT_EQ(u(business::FenText00(c.fen)), c.text00);
    }
}

}  // namespace
