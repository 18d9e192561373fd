#pragma once
// The live fee computation of the business window, as a rule that needs no
// window: the window's session (Session.h: what the cashier typed, the
// settings, the fees of the chosen level and area and the TV record as
// loaded) gives a YingJiaoInput (FeeInput), CalcYingJiao runs over it, and
// the window shows what comes back. Nothing here reads the database or
// the settings store, shows a message or keeps state between runs: every
// output is computed afresh by every run, so no amount of an earlier run or
// an earlier subscriber can survive into the next.
//
// Money. Fees are stored as single-precision yuan; every amount here is
// carried in whole fen (Fen, rounded half away from zero from the stored
// value's own decimal text), so sums never show binary noise such as
// "320.100006103516". Amounts are shown as the general number text of the
// yuan value: "45", "12.5", "-3.05".
//
// Months. Month distances are year * 12 + month differences, MD(a, b) =
// 12 * (year a - year b) + (month a - month b); EOM(y, m) is the last day of
// month m of year y with m carried into the years around it (EOM(2024, 14) is
// 2025-02-28, EOM(2024, 0) is 2023-12-31).
//
// Numbers typed into the boxes and read from settings (Typed): read(t) is the text's
// leading number (vb::Val: "12abc" is 12, "" and "abc" are 0); strict(t) is
// the whole text as a number, failing for an empty or non-numeric text. A
// count of months is read(t) rounded to a whole number, ties to even.
//
// One run, in order (the window shows the result as it comes back):
//  1. Start: tabs 1 and 13 start from today (the months owed are 0, the
//     stored terminal count is taken as 1); tabs 4 and 12 start the new
//     period at the first of the current month, so their months owed and late
//     fee are 0 at every run; every other tab starts from the input dateEnd
//     (today when it is null). result.dateEnd is that start.
//  2. The current month counts as the first month paid on tabs 1 and 13 when
//     cekMonth is on and the day of today is below read(txtCalcdate).
//  3. Months owed m = MD(start, today), within 16 bits.
//  4. Late fee, when m < 0 and the tab charges one (not 7 or 9): Q = the 选通
//     count * (-m) * sngWeiHuFei, D = the days from the start to today, the
//     level's late-fee formula over Q and D, rounded to whole yuan with a half
//     going up, 0 when negative. The 选通 count is strict(enabled), and
//     on tab 8 the stored count iOldXuanTong (the 选通 being added owe no
//     arrears). The count is read strictly also when the level has no
//     late-fee formula (which charges none).
//  5. Months charged k: on tabs 3 and 10, when the paid period ends after the
//     current month, k = -m (the months paid ahead are refunded) and the
//     months box shows it (forcedMonths); otherwise k = the months typed, n,
//     which may not be negative. Tabs 7 and 9 charge no months and do not
//     read the box. k takes the place of n from here on.
//  6. Maintenance: S = sngWeiHuFei * k + sngFuWeiHuFei * (x - 1) * k + late
//     fee, x = read(enabled); with x = 0 the further-选通 part and the
//     extra-terminal fee are left out. Its breakdown W is
//       " 维护费：" + text(sngWeiHuFei * k) [+ " 其它终端: " + text(further)]
//       + " 滞纳金：" + text(late fee)
//     and the extra-terminal fee is (read(terminals) - iOldZhongDuan) *
//     sngZengJiFei, 0 when negative.
//  7. New end: tabs 4 and 12 EOM(today + k months); tabs 1 and 13 EOM(today
//     + k - 1 months) when the current month counts (step 2), else EOM(today
//     + k months); every other tab EOM(start + k months).
//  8. Total and breakdown of the tab (fee = the tab's business fee):
//     1, 13  初装费 + extra terminals + S [+ area construction fee];
//            "初装费：" + text(初装费) + W [+ " 建设费：" + text(fee)]
//            [+ " 增机费：" + text(extra) when not 0]
//     2      S; W
//     3      S + 报停费; W + " 报停费：" + text(fee), and when S < 0 (paid
//            months given back), with R = -S - fee, one remark:
//              cekBaoTingYeZu on,  R > 0:  " (记入维护月租费作余额：" + text(R) + " 元)"
//              cekBaoTingYeZu on,  R <= 0: " (扣除报停费后没有维护费作余额,补交：" + text(-R) + " 元)"
//              cekBaoTingYeZu off, R > 0:  " (退还维护月租费：" + text(R) + " 元)"
//              cekBaoTingYeZu off, R <= 0: " (扣除报停费后,补交：" + text(-R) + " 元)"
//     4      S + 复机费 + Z (Z = 暂挂费用, 0 when Null); W + " 复机费：" +
//            text(fee) + " 余额:" + text(-Z); with cekBaoTingYeZu on also
//            + the monthly fees of the suspension, read(suspendedMonthlyFee)
//            * s * x with s = MD(today, storedEnd) months (never below 0),
//            and + " 报停期间月租费:" + text(them)
//     5      S + 迁移费 [+ construction difference]; W + " 迁移费：" + text(fee)
//            [+ " 建设费：" + text(difference)] where the difference is
//            sngJianSheFei - sngOldJianSheFei, 0 when negative, and both
//            brackets only with cekJianSheFei on
//     6      S + 过户费; W + " 过户费：" + text(fee)
//     7      no charge: total 0, breakdown ""
//     8      below
//     9      the card fee only: total 补卡费, breakdown " 补卡费：" + text(fee)
//     10     S + 销户费 + Z; W + " 销户费：" + text(fee) [+ " (退还维护月租费：" +
//            text(-S) + " 元)" when S < 0] [+ " 暂挂费用：" + text(Z) when Z > 0]
//            [+ " (退还余额：" + text(-Z) + " 元)" when Z < 0]
//     11     S; "系统将暂挂该用户的缴费金额，以待以后恢复计费时予以追缴。"
//     12     S + 恢复费 + Z; W + " 恢复费：" + text(fee) + " 暂挂费用：" + text(Z)
//     Tab 8, with s0 = iOldXuanTong, a = x - s0 the 选通 added, E = storedEnd
//     (the start when null), L = the last day of the current month:
//       total = S + extra, breakdown = W + " 增机费：" + text(extra); then
//       - E after L (paid ahead, p = MD(E, today) months) and a > 0: the
//         added 选通 catch up, sngBuJiaoFuFei = sngFuWeiHuFei * a * p, added
//         to S and the total; breakdown + " 补交付终费：" + text(it);
//       - E after today within the current month: as it stands;
//       - otherwise (in arrears, or paid ahead with none added): with
//         M = MD(new end, today) when the new end is after today, else 0,
//         O = sngFuWeiHuFei * (max(0, x - s0) * M + max(0, s0 - 1) * n),
//         0 when x = s0 and n = 0; the maintenance is sngWeiHuFei * n (0 when
//         negative) + O; total = extra + sngWeiHuFei * n + O + late fee;
//         breakdown " 维护费：" + text(sngWeiHuFei * n) + " 其它终端: " +
//         text(O) + " 滞纳金：" + text(late fee) + " 增机费：" + text(extra).
//       When E is not after today, sngZengJiQianFei = sngFuWeiHuFei *
//       max(0, a) * MD(today, E) (told, not charged).
//  9. Discount: with a total above 0 and a level discount formula, the box
//     takes the formula's amount over J = total ("0.00", half up to the fen),
//     whatever it held (discountNotice tells the operator when that was an
//     authorisation code's or the period discount's amount); a total of 0 or
//     below empties the box; an authorisation code's or the period
//     discount's amount (offeredDiscount) is taken again; otherwise the box
//     keeps read(discount). An amount the program computed (the formula's,
//     the code's, the period discount's, one a formula left in the box) is
//     bounded to 0 … total, and the box shows the bounded amount; an amount
//     the cashier typed must lie between 0 and the total.
// 10. Change: read(received) - total + discount (CalcChange).
//
// A step that cannot be computed makes the whole run invalid (valid false,
// the reason in Chinese, every amount 0 and every text empty): an empty or
// non-numeric 选通 box where the late fee needs it, a month count beyond 16
// bits, months typed below 0, a date beyond the year 9999, an amount beyond
// the money range, a typed discount below 0 or above the total. A formula the
// evaluator refuses is not such a step: it counts as 0 and its description
// goes to formulaErrors for the window to report.
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace business {

using Fen = std::int64_t;

// Yuan (as stored, single precision) to fen, half away from zero on the
// value's general number text (19.99f is 1999 fen, not 1998): a value that a
// Single holds exactly is read with the 7 digits of a Single, any other with
// the 15 of a Double. Throws AppError 6 for NaN and beyond the money range
// (±922337203685477 yuan).
Fen ToFen(double yuan);
// The general number text of an amount: "45", "12.5", "-3.05", "0".
QString FenText(Fen fen);
// "0.00" form: "45.00", "-3.05".
QString FenText00(Fen fen);

// Where the amount in the discount box came from: the window tracks it so
// that the operator is told when a level's discount formula replaces an
// authorised or period discount.
enum class DiscountSource { None, Typed, Code, Period, Formula };

// A number typed into a box (or a setting's text), as the rules read it:
// its leading number (vb::Val: "12abc" is 12, "" and "abc" are 0) and the
// whole text as a number (nullopt for an empty or partly numeric text). The
// text itself stays with it: a document prints some counts as typed, and a
// message quotes it.
struct Typed {
    QString text;
    double lead = 0;                 // read(t)
    bool leadInRange = true;         // false: the leading number lies beyond any number
    std::optional<double> whole;     // strict(t)

    bool empty() const { return text.isEmpty(); }
    static Typed Of(const QString& text);
};

struct YingJiaoInput {
    int tab = 2;                 // 1 … 13 (开户 … 设置); any other is invalid
    QDate today;                 // the program's today (invalid date: the run is invalid)

    // Settings of section System (defaults in brackets).
    bool cekMonth = true;            // tabs 1, 13: the current month may be the first paid [on]
    Typed txtCalcdate = Typed::Of(QStringLiteral("15"));   // day from which the current month no longer counts, read()
    bool cekJianSheFei = true;       // charge the area's construction fee (tabs 1, 13, 5) [on]
    bool cekBaoTingYeZu = false;     // suspension keeps a balance; resumption charges the months stopped [off]
    Typed suspendedMonthlyFee;       // System\<级别名称>: monthly fee per 选通 while suspended (tab 4), read()

    // The chosen level (电视费用) and the business fees in force for it (a
    // level without its own business fees carries the uniform ones).
    Fen sngWeiHuFei = 0;             // monthly maintenance of the first terminal
    Fen sngChuZhangFei = 0;          // installation (tabs 1, 13)
    Fen sngZengJiFei = 0;            // installation of each further terminal
    Fen sngFuWeiHuFei = 0;           // monthly maintenance of each further 选通
    QString sZhiNaJinFangShi;        // late-fee formula over Q and D ("" or blanks = none)
    QString sYouHuiFangShi;          // discount formula over J ("" or blanks = none)
    Fen sngBaoTingFei = 0, sngFuJiFei = 0, sngQianYiFei = 0, sngGuoHuFei = 0,
        sngBuKaFei = 0, sngXiaoHuFei = 0, sngHuiFuFei = 0;   // tabs 3, 4, 5, 6, 9, 10, 12

    // Construction fees: of the area chosen now (0 when it matches no area)
    // and, on tab 5, of the subscriber's stored area (0 otherwise).
    Fen sngJianSheFei = 0, sngOldJianSheFei = 0;

    // The TV record as loaded.
    bool hasTvRecord = false;        // informative; the rule reads the fields below
    QDate dateEnd;                   // 终止日期 as loaded; today when the record has none
                                     // (ignored on tabs 1, 4, 12, 13; a null date is today)
    std::optional<QDate> storedEnd;  // 终止日期 of the record (nullopt: Null or no record;
                                     // then dateEnd stands in): tab 4's suspension, tab 8's E
    int iOldZhongDuan = 1;           // stored 终端数量 (taken as 1 on tabs 1 and 13)
    int iOldXuanTong = 0;            // stored 选通数量 (tab 8)
    std::optional<Fen> zanGuaFei;    // 暂挂费用 (nullopt: Null, read as 0); > 0 owed, < 0 in the
                                     // subscriber's favour (tabs 4, 10, 12)

    // What the cashier typed.
    Typed terminals;                 // terminals, read()
    Typed enabled;                   // 选通, read(); strict() for the late fee
    Typed months;                    // months to pay (not read on tabs 7 and 9)
    Typed discount;                  // discount box, read()
    DiscountSource discountSource = DiscountSource::None;   // where its amount came from
    // The amount of the authorisation code or of the period discount that put
    // the box's amount there (source Code or Period), before it was bounded
    // by the charge.
    std::optional<Fen> offeredDiscount;
    Typed received;                  // amount received, read()
};

struct YingJiaoResult {
    // False when a step could not be computed (see the list above): every
    // amount below is then 0, the texts empty, the dates null and the
    // optionals nullopt; the window shows `reason` and the confirmation
    // refuses the charge.
    bool valid = true;
    QString reason;
    // Formula errors met on the way (a late-fee or discount formula the
    // evaluator refuses, a result beyond the money range); each counts as 0
    // and is reported by the window. Kept also when the run is invalid.
    QStringList formulaErrors;

    int monthsOwed = 0;              // m = MD(dateEnd, today): < 0 in arrears (step 3)
    Fen sngXieNaJing = 0;            // late fee, whole yuan, never negative
    int monthsCharged = 0;           // k; negative = paid months refunded (tabs 3, 10)
    std::optional<int> forcedMonths; // tabs 3, 10 paid ahead: the box shows this count and is disabled
    Fen sngWeiHuFeiSUM = 0;          // maintenance total: S (late fee included), on tab 8 with the
                                     // catch-up, or without the late fee in tab 8's last case
    Fen maintenanceWithoutLateFee = 0; // what every document prints as maintenance: the
                                       // maintenance total with no late fee in it, on every tab
    QString sWeiHuFei;               // W, the head of the breakdown (tab 8's last case: its own)
    Fen sngZengJiFeiSUM = 0;         // extra-terminal installation fee, never negative
    Fen businessFee = 0;             // the business fee of this tab (报停费 … 恢复费), 0 on the others
    Fen sngBaoTingYueZu = 0;         // tab 4: monthly fees of the months suspended
    Fen sngZanGuaFei = 0;            // tabs 4, 10, 12: the pending charges settled (Z; negative = a
                                     // balance given back or set against the charge)
    Fen sngZengJiQianFei = 0;        // tab 8: maintenance of added 选通 over the months in arrears (not charged)
    Fen sngBuJiaoFuFei = 0;          // tab 8: catch-up of added 选通 over the months paid ahead
    Fen secondaryTerminalFee = 0;    // 付终端费 of the charge row: the further 选通's maintenance
                                     // charged (tab 8: with the catch-up, or O); part of
                                     // maintenanceWithoutLateFee
    Fen constructionFee = 0;         // 建设费 charged (tabs 1, 13: the area's; tab 5: the difference)
    QDate dateEnd;                   // end of the paid period before this charge, as the charge sees it
                                     // (tabs 1, 13: today; 4, 12: the first of the current month)
    QDate newEnd;                    // new end of the paid period (dtpDSEnd)
    QDate periodStart;               // first day of the period this charge pays: the first of the
                                     // month after dateEnd; on tabs 1 and 13 the first of the
                                     // current month when it counts as the first month paid
                                     // (cekMonth, txtCalcdate), else the first of the next month
    Fen total = 0;                   // lblYWjifeiSUM
    QString totalText;               // FenText(total) ("" when invalid)
    QString breakdown;               // lblYWYingJiao

    // The discount box after the run: nullopt leaves it as it is; "" empties
    // it; otherwise the formula's amount in "0.00" form.
    std::optional<QString> discountText;
    Fen discount = 0;                // the discount in force after the run
    DiscountSource discountSource = DiscountSource::None;   // where the box's amount comes from after the run
    QString discountNotice;          // said to the operator when a formula replaced a code's or period amount
    Fen change = 0;                  // lblYWZhaoShu
    QString changeText;              // FenText(change) ("" when invalid)
    bool changeNegative = false;     // shown in red
};

// One run of the computation.
YingJiaoResult CalcYingJiao(const YingJiaoInput& in);

// The change alone (the received box's own handler): read(received) −
// total + discount of `fees`, and on tab 3 with cekBaoTingYeZu on the refund
// kept as a balance, B = −sngWeiHuFeiSUM − businessFee when 0 or more, is not
// paid out (taken off). 0 when `fees` is invalid or the received text is
// beyond the money range.
Fen CalcChange(const YingJiaoInput& in, const YingJiaoResult& fees);
// The amount received as typed (read by its leading number), in fen; nullopt
// when it lies beyond the money range or beyond any number.
std::optional<Fen> ReceivedFen(const Typed& received);

// The period a charge covers, as its row and its documents name it: from
// periodStart to the new end. A charge that gives paid months back (months
// below 0, the new end before the end it started from) names the months given
// back: the day after the new end to the old end (dateEnd), so that the
// period always reads forwards.
struct ChargePeriod {
    QDate first, last;
};
ChargePeriod PeriodOf(const YingJiaoResult& fees, const QDate& newEnd);

// The period discount, from the months box's key-up handler: the amount text
// to put in the discount box, or "" to empty it, or nullopt when the period
// discount is off (the box is left alone). An amount only off tab 11, strictly
// between the two dates and with read(months) at least `months`.
struct PeriodDiscount {
    bool on = false;                 // System\isYouHui
    QDate from, to;                  // YouHuiDate1, YouHuiDate2 (exclusive both)
    int months = 12;                 // YouHuiMonth
    double amount = 0.1;             // YouHuiE
};
std::optional<QString> PeriodDiscountText(const PeriodDiscount& p, int tab, const QDate& today,
                                          const Typed& months);

// What the operator is told when the period discount's text (as
// PeriodDiscountText gave it) takes away an authorisation code's amount in
// the discount box; "" when nothing is said.
QString PeriodDiscountNotice(DiscountSource before, const std::optional<QString>& text);

}  // namespace business
