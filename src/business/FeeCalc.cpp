/*
 * Turns one YingJiaoInput into a YingJiaoResult without touching any window: compute walks the
 * numbered steps and throws the local Invalid at the first step that cannot be computed, and
 * CalcYingJiao turns that throw into a result marked invalid. Formula errors are gathered into a
 * list that the caller owns, so those met before a throw are kept. The helpers before compute read
 * typed amounts into whole fen, bound computed amounts, and do month arithmetic on year*12+month
 * indices. compute ends by calling CalcChange on its own result, so the change always matches the
 * total and discount of the same run.
 */
#include "business/FeeCalc.h"

#include "business/basMoney.h"
#include "core/common/AppError.h"
#include "core/common/VbConv.h"

#include <algorithm>
#include <cmath>

namespace business {

namespace {

// The largest amount a money value holds, in fen (the Currency range).
constexpr double kMaxFen = 92233720368547758.0;

// A step that cannot be computed: the run stops and says why.
struct Invalid {
    // The Chinese text that CalcYingJiao copies into result.reason for the window to show.
    QString reason;
};

QString overflowReason()
{
    return QStringLiteral("金额超出范围,无法计算!");
}

// "0.00" text of an amount as vb::Format writes it, to fen.
Fen fenOf00(const QString& text)
{
    // Removing the point makes "12.34" into 1234 and "-3.05" into -305. This works only for text
    // with exactly two decimals. A text too long for a long long fails toLongLong and counts as
    // overflow.
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const Fen fen = digits.toLongLong(&ok);
    if (!ok)
        throw Invalid{overflowReason()};
    return fen;
}

// An amount times a count, half away from zero to the fen.
Fen times(Fen fen, double count)
{
    // The range is checked in double before llround, because llround cannot represent a value
    // outside long long. Halves round away from zero: 1999 fen × 2.5 = 4997.5 becomes 4998.
    const double v = double(fen) * count;
    if (!std::isfinite(v) || std::fabs(v) >= kMaxFen)
        throw Invalid{overflowReason()};
    return Fen(std::llround(v));
}

// A typed amount is a Double: read with all its digits.
std::optional<Fen> typedFen(double yuan)
{
    // This returns nullopt rather than throwing so that ReceivedFen can use it without ending a
    // run. After formatting, the point is removed the same way as in fenOf00: 12.5 gives "12.50",
    // which is 1250 fen.
    if (!std::isfinite(yuan) || std::fabs(yuan) * 100.0 >= kMaxFen)
        return std::nullopt;
    QString digits = vb::Format(yuan, QStringLiteral("0.00"));
    digits.remove(QLatin1Char('.'));
    return Fen(digits.toLongLong());
}

Fen checkedTypedFen(double yuan)
{
    const std::optional<Fen> fen = typedFen(yuan);
    if (!fen)
        throw Invalid{overflowReason()};
    return *fen;
}

QDate orElse(const std::optional<QDate>& date, const QDate& fallback)
{
    // An invalid date counts as missing, as nullopt does.
    return date && date->isValid() ? *date : fallback;
}

double readNumber(const Typed& typed)
{
    // leadInRange is false only when vb::Val threw in Typed::Of. The message quotes the text
    // exactly as typed.
    if (!typed.leadInRange)
        throw Invalid{QStringLiteral("数字“%1”超出范围!").arg(typed.text)};
    return typed.lead;
}

// An amount the program computed (a formula's, an authorisation code's, the
// period discount's) lies between nothing and the whole charge.
Fen bounded(Fen discount, Fen total)
{
    // The upper bound max(total, 0) keeps clamp's low ≤ high even for a negative total, which
    // forces the result to 0. A discount of 5000 against a total of 3000 gives 3000, and -100
    // gives 0.
    return std::clamp<Fen>(discount, 0, std::max<Fen>(total, 0));
}

// A count of months held in 16 bits, as the months of a charge are.
int months16(double n, const QString& reason)
{
    // In the default rounding mode, ties go to even, so 2.5 months counts as 2. The negated
    // comparison also rejects NaN.
    const double r = std::nearbyint(n);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw Invalid{reason};
    return int(r);
}

int md(const QDate& a, const QDate& b)
{
    // Days are ignored: md(2024-03-31, 2024-04-01) is -1.
    return 12 * (a.year() - b.year()) + (a.month() - b.month());
}

QDate eom(int year, int month)
{
    const int index = year * 12 + (month - 1);   // months since the year 0
    // This is floor division, so a negative index still lands in month 1…12. Index -1 gives y = -1
    // and m = 12; 2024*12 + 13 gives 2025-02.
    const int y = index >= 0 ? index / 12 : (index - 11) / 12;
    const int m = index - y * 12 + 1;
    if (y < 100 || y > 9999)
        throw Invalid{QStringLiteral("服务期限超出日期范围!")};
    const QDate first(y, m, 1);
    return QDate(y, m, first.daysInMonth());
}

QDate eomAfter(const QDate& from, int months)
{
    return eom(from.year(), from.month() + months);
}

Fen wholeYuanHalfUp(double yuan)
{
    // The "0" number format: half away from zero on the value's text.
    bool ok = false;
    // The result is always a whole number of yuan, in fen. A text that is not a plain integer
    // fails the parse and counts as overflow.
    const qlonglong whole = vb::Format(yuan, QStringLiteral("0")).toLongLong(&ok);
    if (!ok || std::fabs(double(whole)) * 100.0 >= kMaxFen)
        throw Invalid{overflowReason()};
    return Fen(whole) * 100;
}

YingJiaoResult compute(const YingJiaoInput& in, QStringList& formulaErrors)
{
    YingJiaoResult r;
    const int tab = in.tab;
    // The tab and today are checked before any step, so nothing else is computed for a bad run.
    if (tab < 1 || tab > 13)
        throw Invalid{QStringLiteral("没有第%1项业务!").arg(tab)};
    const QDate today = in.today;
    if (!today.isValid())
        throw Invalid{QStringLiteral("今天的日期无效!")};

    const Fen weiHu = in.sngWeiHuFei;
    const Fen fuWeiHu = in.sngFuWeiHuFei;
    const bool opening = tab == 1 || tab == 13;

    // 1. Where the charge starts.
    QDate start = in.dateEnd.isValid() ? in.dateEnd : today;
    if (opening)
        start = today;
    else if (tab == 4 || tab == 12)
        start = QDate(today.year(), today.month(), 1);
    r.dateEnd = start;

    // 2. The current month as the first month paid (tabs 1 and 13).
    bool currentMonth = in.cekMonth;
    // This reads txtCalcdate on every tab while cekMonth is on, so an out-of-range day text
    // refuses the run even on tabs that never use the current month. On day 15 with txtCalcdate
    // 15, the current month no longer counts.
    if (currentMonth && today.day() >= readNumber(in.txtCalcdate))
        currentMonth = false;
    {
        const QDate first = QDate(start.year(), start.month(), 1);
        // For a start of 2024-05-20 on a non-opening tab, periodStart is 2024-06-01.
        r.periodStart = opening && currentMonth ? first : first.addMonths(1);
    }

    // 3. Months owed.
    const int m = months16(md(start, today), QStringLiteral("欠费月数超出范围!"));
    r.monthsOwed = m;

    // 5 (read first: a refused count stops the run before anything is shown).
    int n = 0;
    if (tab != 7 && tab != 9) {
        // With m exactly 0, tabs 3 and 10 still read the months box.
        if ((tab == 3 || tab == 10) && m > 0) {
            n = -m;
            r.forcedMonths = n;
        } else {
            n = months16(readNumber(in.months), QStringLiteral("缴费月数超出范围!"));
            if (n < 0)
                throw Invalid{QStringLiteral("缴费月数不能小于0!")};
        }
    }
    const int k = n;
    r.monthsCharged = k;

    // 4. Late fee.
    Fen late = 0;
    if (m < 0 && tab != 7 && tab != 9) {
        // The count is read strictly whatever the formula: a subscriber in
        // arrears with no 选通 count cannot be charged until it is put right.
        double count = in.iOldXuanTong;
        // On tab 8 the stored count is used, because the 选通 being added owe no arrears.
        if (tab != 8) {
            const std::optional<double> typed = in.enabled.whole;
            if (!typed)
                throw Invalid{QStringLiteral("选通数量不是有效的数字,无法计算滞纳金!")};
            count = *typed;
        }
        // weiHu is in fen, so Q is in yuan. A count of 2, m = -3 and 1500 fen give Q = 90.
        const double Q = count * double(-m) * double(weiHu) / 100.0;
        const float D = float(start.daysTo(today));
        const basMoney::Evaluation e = basMoney::EvalZhiNaJin(Q, D, in.sZhiNaJinFangShi);
        if (e.error)
            formulaErrors << e.error->Description();
        // A negative formula value becomes 0.
        late = std::max<Fen>(0, wholeYuanHalfUp(e.value));
    }
    r.sngXieNaJing = late;

    // 6. Maintenance and extra terminals.
    const double x = readNumber(in.enabled);
    const int oldZhongDuan = opening ? 1 : in.iOldZhongDuan;
    const Fen base = times(weiHu, k);
    Fen further = 0;
    Fen extra = 0;
    QString W = QStringLiteral(" 维护费：") + FenText(base);
    // With x = 0, neither the further-选通 part nor the extra-terminal fee appears in W or the
    // total. With x = 1, further is 0 but is still printed. For 500 fen, x = 3 and k = 12, further
    // = 12000 fen.
    if (x != 0) {
        further = times(fuWeiHu, (x - 1) * k);
        W += QStringLiteral(" 其它终端: ") + FenText(further);
        extra = std::max<Fen>(
            0, times(in.sngZengJiFei, readNumber(in.terminals) - oldZhongDuan));
    }
    W += QStringLiteral(" 滞纳金：") + FenText(late);
    Fen S = base + further + late;
    r.sngZengJiFeiSUM = extra;
    r.secondaryTerminalFee = further;

    // 7. New end.
    if (tab == 4 || tab == 12)
        r.newEnd = eomAfter(today, k);
    else if (opening)
        r.newEnd = eomAfter(today, currentMonth ? k - 1 : k);
    else
        r.newEnd = eomAfter(start, k);

    // 8. The tab's total and breakdown.
    const Fen Z = in.zanGuaFei.value_or(0);
    // The maintenance total as the charge keeps it, and the same without the
    // late fee (what the documents print).
    Fen weiHuSum = 0;
    Fen maintenance = 0;
    bool ownMaintenance = false;
    Fen total = 0;
    QString text;
    // Only tabs that call fee set businessFee, so it stays 0 on the others.
    auto fee = [&](Fen f) {
        r.businessFee = f;
        return r.businessFee;
    };
    switch (tab) {
    case 1:
    case 13: {
        const Fen chuZhang = in.sngChuZhangFei;
        total = chuZhang + extra + S;
        text = QStringLiteral("初装费：") + FenText(chuZhang) + W;
        if (in.cekJianSheFei) {
            r.constructionFee = in.sngJianSheFei;
            total += r.constructionFee;
            text += QStringLiteral(" 建设费：") + FenText(r.constructionFee);
        }
        if (extra != 0)
            text += QStringLiteral(" 增机费：") + FenText(extra);
        break;
    }
    case 2:
    case 11:
        total = S;
        text = tab == 2 ? W : QStringLiteral("系统将暂挂该用户的缴费金额，以待以后恢复计费时予以追缴。");
        break;
    case 3: {
        const Fen f = fee(in.sngBaoTingFei);
        total = S + f;
        text = W + QStringLiteral(" 报停费：") + FenText(f);
        if (S < 0) {
            // R is the refund left after the suspension fee. S = -3000 and f = 500 give R = 2500,
            // which is shown as a kept balance or a refund.
            const Fen R = -S - f;
            const bool keep = in.cekBaoTingYeZu;
            if (keep && R > 0)
                text += QStringLiteral(" (记入维护月租费作余额：") + FenText(R) + QStringLiteral(" 元)");
            else if (keep)
                text += QStringLiteral(" (扣除报停费后没有维护费作余额,补交：") + FenText(-R) + QStringLiteral(" 元)");
            else if (R > 0)
                text += QStringLiteral(" (退还维护月租费：") + FenText(R) + QStringLiteral(" 元)");
            else
                text += QStringLiteral(" (扣除报停费后,补交：") + FenText(-R) + QStringLiteral(" 元)");
        }
        break;
    }
    case 4: {
        const Fen f = fee(in.sngFuJiFei);
        r.sngZanGuaFei = Z;
        total = S + f + Z;
        text = W + QStringLiteral(" 复机费：") + FenText(f) + QStringLiteral(" 余额:") + FenText(-Z);
        if (in.cekBaoTingYeZu) {
            // The suspension is counted from storedEnd, else from the loaded end, else from today.
            const QDate stopped = orElse(in.storedEnd, in.dateEnd.isValid() ? in.dateEnd : today);
            const int s = std::max(0, md(today, stopped));
            // The setting is yuan typed as text, so it goes through checkedTypedFen. A fee of 8
            // yuan, s = 3 and x = 2 give 800 × 6 = 4800 fen.
            r.sngBaoTingYueZu = times(checkedTypedFen(readNumber(in.suspendedMonthlyFee)), double(s) * x);
            total += r.sngBaoTingYueZu;
            text += QStringLiteral(" 报停期间月租费:") + FenText(r.sngBaoTingYueZu);
        }
        break;
    }
    case 5: {
        const Fen f = fee(in.sngQianYiFei);
        total = S + f;
        text = W + QStringLiteral(" 迁移费：") + FenText(f);
        if (in.cekJianSheFei) {
            r.constructionFee = std::max<Fen>(0, in.sngJianSheFei - in.sngOldJianSheFei);
            total += r.constructionFee;
            text += QStringLiteral(" 建设费：") + FenText(r.constructionFee);
        }
        break;
    }
    case 6: {
        const Fen f = fee(in.sngGuoHuFei);
        total = S + f;
        text = W + QStringLiteral(" 过户费：") + FenText(f);
        break;
    }
    case 7:
        // The total is left at 0 and the text empty. The fields computed in step 6 are cleared so
        // that nothing is shown or charged.
        S = 0;
        W.clear();
        r.secondaryTerminalFee = 0;
        r.sngZengJiFeiSUM = 0;
        break;
    case 8: {
        total = S + extra;
        text = W + QStringLiteral(" 增机费：") + FenText(extra);
        const double s0 = in.iOldXuanTong;
        const double a = x - s0;
        const QDate E = orElse(in.storedEnd, start);
        const QDate L = eomAfter(today, 0);
        // Months paid ahead of the current month (negative: in arrears).
        int p = 0;
        // An end after today but within the current month leaves p at 0, so none of the branches
        // below applies.
        if (E > L) {
            p = md(E, today);
        } else if (E <= today) {
            p = -md(today, E);
            r.sngZengJiQianFei = times(fuWeiHu, std::max(0.0, a) * md(today, E));
        }
        if (p >= 1 && a > 0) {
            r.sngBuJiaoFuFei = times(fuWeiHu, a * p);
            total += r.sngBuJiaoFuFei;
            text += QStringLiteral(" 补交付终费：") + FenText(r.sngBuJiaoFuFei);
            S += r.sngBuJiaoFuFei;
            r.secondaryTerminalFee += r.sngBuJiaoFuFei;
        } else if (p != 0) {
            const int M = r.newEnd > today ? md(r.newEnd, today) : 0;
            Fen O = times(fuWeiHu, std::max(0.0, a) * M + std::max(0.0, s0 - 1) * n);
            // When the 选通 count is unchanged and no months are paid, no further-terminal charge
            // arises.
            if (x == s0 && n == 0)
                O = 0;
            const Fen months = std::max<Fen>(0, times(weiHu, n));
            total = extra + months + O + late;
            W = QStringLiteral(" 维护费：") + FenText(months) + QStringLiteral(" 其它终端: ") + FenText(O)
                + QStringLiteral(" 滞纳金：") + FenText(late);
            text = W + QStringLiteral(" 增机费：") + FenText(extra);
            // The late fee stays in the total, not in the maintenance.
            weiHuSum = maintenance = months + O;
            // Only this branch sets its own maintenance. On every other path it is derived from S
            // after the switch.
            ownMaintenance = true;
            r.secondaryTerminalFee = O;
        }
        break;
    }
    case 9: {
        const Fen f = fee(in.sngBuKaFei);
        S = 0;
        W.clear();
        r.sngZengJiFeiSUM = 0;
        total = f;
        text = QStringLiteral(" 补卡费：") + FenText(f);
        break;
    }
    case 10: {
        const Fen f = fee(in.sngXiaoHuFei);
        r.sngZanGuaFei = Z;
        total = S + f + Z;
        text = W + QStringLiteral(" 销户费：") + FenText(f);
        if (S < 0)
            text += QStringLiteral(" (退还维护月租费：") + FenText(-S) + QStringLiteral(" 元)");
        if (Z > 0)
            text += QStringLiteral(" 暂挂费用：") + FenText(Z);
        else if (Z < 0)
            text += QStringLiteral(" (退还余额：") + FenText(-Z) + QStringLiteral(" 元)");
        break;
    }
    case 12: {
        const Fen f = fee(in.sngHuiFuFei);
        r.sngZanGuaFei = Z;
        total = S + f + Z;
        text = W + QStringLiteral(" 恢复费：") + FenText(f) + QStringLiteral(" 暂挂费用：") + FenText(Z);
        break;
    }
    }
    // This is checked once here, because the sums in the switch add amounts that were each checked
    // separately.
    if (std::fabs(double(total)) >= kMaxFen)
        throw Invalid{overflowReason()};
    if (!ownMaintenance) {
        weiHuSum = S;
        // The late fee is taken out so that documents print the maintenance alone.
        maintenance = S - late;
    }
    r.sWeiHuFei = W;
    r.sngWeiHuFeiSUM = weiHuSum;
    r.maintenanceWithoutLateFee = maintenance;
    r.total = total;
    r.totalText = FenText(total);
    r.breakdown = text;

    // 9. Discount. What the program computed is bounded by the charge; only
    // an amount the cashier typed can be refused.
    r.discountSource = in.discountSource;
    if (total > 0 && !in.sYouHuiFangShi.trimmed().isEmpty()) {
        const basMoney::Evaluation e = basMoney::EvalYouHuiE(double(total) / 100.0, in.sYouHuiFangShi);
        if (e.error)
            formulaErrors << e.error->Description();
        // The formula's value goes to fen through its "0.00" text and is then bounded, so a
        // formula can never push the discount past the total.
        r.discount = bounded(fenOf00(vb::Format(e.value, QStringLiteral("0.00"))), total);
        r.discountText = FenText00(r.discount);
        r.discountSource = DiscountSource::Formula;
        if (in.discountSource == DiscountSource::Code)
            r.discountNotice = QStringLiteral("本级别的优惠计算方式已取代授权码的优惠金额!");
        else if (in.discountSource == DiscountSource::Period)
            r.discountNotice = QStringLiteral("本级别的优惠计算方式已取代时段优惠金额!");
    } else if (total <= 0) {
        // An empty string (not nullopt) tells the window to clear the box.
        r.discountText = QString();
        r.discount = 0;
        r.discountSource = DiscountSource::None;
    } else if (in.offeredDiscount
               && (in.discountSource == DiscountSource::Code || in.discountSource == DiscountSource::Period)) {
        // The code's or the period's own amount, bounded again at every run:
        // a longer payment gets back what a shorter one could not take.
        r.discount = bounded(*in.offeredDiscount, total);
        r.discountText = FenText(r.discount);
    } else if (in.discountSource == DiscountSource::Typed || in.discountSource == DiscountSource::None) {
        // A typed amount is not bounded, so the checks below refuse it instead. A typed 40 yuan
        // against a total of 3000 fen makes the run invalid.
        r.discount = checkedTypedFen(readNumber(in.discount));
    } else {
        // An amount a formula or a code left in the box.
        const Fen left = checkedTypedFen(readNumber(in.discount));
        r.discount = bounded(left, total);
        // The box text is set only when bounding changed the amount. Otherwise nullopt leaves the
        // box as it is.
        if (r.discount != left)
            r.discountText = FenText(r.discount);
    }
    if (r.discount < 0)
        throw Invalid{QStringLiteral("优惠金额不能小于0!")};
    if (r.discount > std::max<Fen>(total, 0))
        throw Invalid{QStringLiteral("优惠金额不能大于合计缴纳的金额!")};

    // 10. Change.
    r.change = CalcChange(in, r);
    r.changeText = FenText(r.change);
    r.changeNegative = r.change < 0;
    return r;
}

} // namespace

YingJiaoResult CalcYingJiao(const YingJiaoInput& in)
{
    // The list lives outside the try, so errors recorded before an Invalid throw reach the invalid
    // result.
    QStringList formulaErrors;
    try {
        YingJiaoResult r = compute(in, formulaErrors);
        r.formulaErrors = formulaErrors;
        return r;
    } catch (const Invalid& failed) {
        // A fresh default result makes every amount 0, every text empty and every date null.
        YingJiaoResult r;
        r.valid = false;
        r.reason = failed.reason;
        r.formulaErrors = formulaErrors;
        return r;
    }
}

std::optional<Fen> ReceivedFen(const Typed& received)
{
    if (!received.leadInRange)
        return std::nullopt;
    return typedFen(received.lead);
}

Typed Typed::Of(const QString& text)
{
    Typed t;
    t.text = text;
    // When vb::Val throws, lead stays 0 and only leadInRange records the failure.
    try {
        t.lead = vb::Val(text);
    } catch (const AppError&) {
        t.leadInRange = false;
    }
    bool ok = false;
    // This reading is separate and strict: "12abc" has a lead of 12 but no whole value, and an
    // infinite value is dropped as well.
    const double v = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(v))
        t.whole = v;
    return t;
}

Fen CalcChange(const YingJiaoInput& in, const YingJiaoResult& fees)
{
    if (!fees.valid)
        return 0;
    const std::optional<Fen> received = ReceivedFen(in.received);
    if (!received)
        return 0;
    // With 10000 fen received, a total of 8500 and a discount of 500, the change is 2000.
    Fen change = *received - fees.total + fees.discount;
    if (in.tab == 3 && in.cekBaoTingYeZu) {
        // On tab 3, sngWeiHuFeiSUM is S, so B is the same R as in the tab's remark. For S = -3000
        // and a fee of 500, the 2500 kept as a balance is not paid out.
        const Fen B = -fees.sngWeiHuFeiSUM - fees.businessFee;
        if (B >= 0)
            change -= B;
    }
    return change;
}

ChargePeriod PeriodOf(const YingJiaoResult& fees, const QDate& newEnd)
{
    // With dateEnd 2024-12-31 and a new end of 2024-09-30, the period is 2024-10-01 to 2024-12-31.
    if (fees.monthsCharged < 0 && newEnd.isValid() && fees.dateEnd.isValid() && newEnd < fees.dateEnd)
        return {newEnd.addDays(1), fees.dateEnd};
    return {fees.periodStart, newEnd};
}

} // namespace business
