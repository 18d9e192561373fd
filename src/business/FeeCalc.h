#pragma once
// The live fee computation of the business window, as a rule that needs no
// window: the window gathers its boxes, the settings, the fees of the chosen
// level and area and the TV record as loaded into a YingJiaoInput, calls
// CalcYingJiao, and shows what comes back. Nothing here reads the database or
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
// Months. Month distances are year * 12 + month differences; EOM(y, m) is the
// last day of month m of year y with m carried into the years around it.
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace business {

using Fen = std::int64_t;

// Yuan (as stored, single precision) to fen, half away from zero on the
// value's general number text (19.99f is 1999 fen, not 1998).
Fen ToFen(double yuan);
// The general number text of an amount: "45", "12.5", "-3.05", "0".
QString FenText(Fen fen);
// "0.00" form: "45.00", "-3.05".
QString FenText00(Fen fen);

// Where the amount in the discount box came from: the window tracks it so
// that the operator is told when a level's discount formula replaces an
// authorised or period discount.
enum class DiscountSource { None, Typed, Code, Period, Formula };

struct YingJiaoInput {
    int tab = 2;                 // 1 … 13 (开户 … 设置)
    QDate today;

    // Settings of section System, as their texts (defaults in brackets).
    QString cekMonth = "1";          // tabs 1, 13: the current month may be the first paid
    QString txtCalcdate = "15";      // day from which the current month no longer counts
    QString cekJianSheFei = "1";     // charge the area's construction fee (tabs 1, 13, 5)
    QString cekBaoTingYeZu = "0";    // suspension keeps a balance; resumption charges the months stopped
    QString suspendedMonthlyFee;     // System\<级别名称>: monthly fee per 选通 while suspended (tab 4)

    // The chosen level (电视费用) and the business fees in force for it.
    double sngWeiHuFei = 0, sngChuZhangFei = 0, sngZengJiFei = 0, sngFuWeiHuFei = 0;
    QString sZhiNaJinFangShi;        // late-fee formula over Q and D ("" = none)
    QString sYouHuiFangShi;          // discount formula over J ("" = none)
    double sngBaoTingFei = 0, sngFuJiFei = 0, sngQianYiFei = 0, sngGuoHuFei = 0,
           sngBuKaFei = 0, sngXiaoHuFei = 0, sngHuiFuFei = 0;

    // Construction fees: of the area chosen now (0 when it matches no area)
    // and, on tab 5, of the subscriber's stored area (0 otherwise).
    double sngJianSheFei = 0, sngOldJianSheFei = 0;

    // The TV record as loaded.
    bool hasTvRecord = false;
    QDate dateEnd;                   // 终止日期 as loaded; today when the record has none
    std::optional<QDate> storedEnd;  // 终止日期 of the record (nullopt: Null or no record)
    int iOldZhongDuan = 1;           // stored 终端数量 (1 on tabs 1, 13 and with nothing loaded)
    int iOldXuanTong = 0;            // stored 选通数量
    std::optional<double> zanGuaFei; // 暂挂费用 (nullopt: Null); > 0 owed, < 0 in the subscriber's favour

    // The boxes, as typed.
    QString txtDSzhongduan;          // terminals
    QString txtDSxuantong;           // 选通
    QString txtYWMonth;              // months to pay
    QString txtYouHui;               // discount box
    DiscountSource discountSource = DiscountSource::None;
    QString txtYWjiaolai;            // amount received
};

struct YingJiaoResult {
    // False when a step could not be computed (an empty 选通 box where the
    // late fee needs it, a month count out of range or below 0, a discount
    // above the total …): every amount below is then 0 and the texts empty,
    // the window shows `reason` and the confirmation refuses the charge.
    bool valid = true;
    QString reason;
    // Formula errors met on the way (a late-fee or discount formula the
    // evaluator refuses); each counts as 0 and is reported by the window.
    QStringList formulaErrors;

    int monthsOwed = 0;              // m = MD(dateEnd, today): < 0 in arrears
    Fen sngXieNaJing = 0;            // late fee, whole yuan, never negative
    int monthsCharged = 0;           // k; negative = paid months refunded (tabs 3, 10)
    std::optional<int> forcedMonths; // tabs 3, 10: the box shows this count and is disabled
    Fen sngWeiHuFeiSUM = 0;          // maintenance total (late fee included except on tab 8 in arrears)
    Fen maintenanceWithoutLateFee = 0; // what every document prints as maintenance
    QString sWeiHuFei;               // head of the breakdown
    Fen sngZengJiFeiSUM = 0;         // extra-terminal installation fee, never negative
    Fen businessFee = 0;             // the business fee of this tab (报停费 … 恢复费), 0 on the others
    Fen sngBaoTingYueZu = 0;         // tab 4: monthly fees of the months suspended
    Fen sngZanGuaFei = 0;            // tabs 10, 12: the pending charges settled
    Fen sngZengJiQianFei = 0;        // tab 8: maintenance of added 选通 over the months in arrears (not charged)
    Fen sngBuJiaoFuFei = 0;          // tab 8: catch-up of added 选通 over the months paid ahead
    Fen secondaryTerminalFee = 0;    // 付终端费 of the charge row
    Fen constructionFee = 0;         // 建设费 charged (tabs 1, 13: the area's; tab 5: the difference)
    QDate dateEnd;                   // end of the paid period before this charge, as the charge sees it
                                     // (tabs 1, 13: today; 4, 12: the first of the current month)
    QDate newEnd;                    // new end of the paid period (dtpDSEnd)
    Fen total = 0;                   // lblYWjifeiSUM
    QString totalText;               // its text ("" when invalid)
    QString breakdown;               // lblYWYingJiao

    // The discount box after the run: nullopt leaves it as it is; "" empties
    // it; otherwise the formula's amount in "0.00" form.
    std::optional<QString> discountText;
    Fen discount = 0;                // the discount in force after the run
    QString discountNotice;          // said to the operator when a formula replaced a code's or period amount
    Fen change = 0;                  // lblYWZhaoShu
    QString changeText;
    bool changeNegative = false;     // shown in red
};

// One run of the computation.
YingJiaoResult CalcYingJiao(const YingJiaoInput& in);

// The change alone (the received box's own handler): received − total +
// discount, and on tab 3 with cekBaoTingYeZu on the refund kept as a balance
// is not paid out.
Fen CalcChange(const YingJiaoInput& in, const YingJiaoResult& fees);

// The period discount, from the months box's key-up handler: the amount text
// to put in the discount box, or "" to empty it, or nullopt when the period
// discount is off (the box is left alone).
struct PeriodDiscount {
    bool on = false;                 // System\isYouHui
    QDate from, to;                  // YouHuiDate1, YouHuiDate2 (exclusive both)
    int months = 12;                 // YouHuiMonth
    double amount = 0.1;             // YouHuiE
};
std::optional<QString> PeriodDiscountText(const PeriodDiscount& p, int tab, const QDate& today,
                                          const QString& txtYWMonth);

}  // namespace business
