/*
 * Maps a Session onto the fee computation's input. It takes settings and level fees as they are,
 * takes the subscriber's stored state only when someone is loaded, and copies the entry boxes
 * unchanged.
 */
#include "business/Session.h"

namespace business {

YingJiaoInput FeeInput(const Session& s)
{
    YingJiaoInput in;
    in.tab = s.tab;
    in.today = s.today;
    in.cekMonth = s.settings.currentMonth;
    in.txtCalcdate = s.settings.calcDay;
    in.cekJianSheFei = s.settings.constructionFee;
    in.cekBaoTingYeZu = s.settings.suspensionBalance;
    in.suspendedMonthlyFee = s.settings.suspendedMonthlyFee;

    in.sngWeiHuFei = s.fees.weiHuFei;
    in.sngChuZhangFei = s.fees.chuZhangFei;
    in.sngZengJiFei = s.fees.zengJiFei;
    in.sngFuWeiHuFei = s.fees.fuWeiHuFei;
    in.sZhiNaJinFangShi = s.fees.lateFeeFormula;
    in.sYouHuiFangShi = s.fees.discountFormula;
    in.sngBaoTingFei = s.fees.baoTingFei;
    in.sngFuJiFei = s.fees.fuJiFei;
    in.sngQianYiFei = s.fees.qianYiFei;
    in.sngGuoHuFei = s.fees.guoHuFei;
    in.sngBuKaFei = s.fees.buKaFei;
    in.sngXiaoHuFei = s.fees.xiaoHuFei;
    in.sngHuiFuFei = s.fees.huiFuFei;
    in.sngJianSheFei = s.construction;
    // The old area's construction fee counts only on tab 5, and every other tab passes 0.
    in.sngOldJianSheFei = s.tab == 5 ? s.oldConstruction : 0;

    // With nothing loaded the charge starts today, without a TV record: no
    // date or balance of a subscriber shown before counts.
    const bool withTv = s.loaded && s.tv.exists;
    in.hasTvRecord = withTv;
    // A loaded subscriber whose end date is null also counts from today.
    in.dateEnd = s.loaded && s.dateEnd.isValid() ? s.dateEnd : s.today;
    // With nobody loaded, one old terminal is assumed, so further terminals are counted beyond the
    // first.
    in.iOldZhongDuan = s.loaded ? s.oldTerminals : 1;
    in.iOldXuanTong = withTv ? s.tv.enabled.value_or(0) : 0;
    // Without a TV record, storedEnd and zanGuaFei keep the defaults of YingJiaoInput, and no
    // earlier record's values carry over.
    if (withTv) {
        in.storedEnd = s.tv.endDate;
        in.zanGuaFei = s.tv.parked;
    }

    in.terminals = s.entry.terminals;
    in.enabled = s.entry.enabled;
    in.months = s.entry.months;
    in.discount = s.entry.discount;
    in.discountSource = s.entry.discountSource;
    in.offeredDiscount = s.entry.offeredDiscount;
    in.received = s.entry.received;
    return in;
}

}  // namespace business
