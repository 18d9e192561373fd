// Stand-ins for the functions other branches are writing (the fee rule and
// the list filler), so that the business window builds and runs before they
// arrive. Each goes as soon as its real implementation is merged.
#include <cmath>

#include "business/FeeCalc.h"
#include "business/basMoney.h"
#include "core/common/ListFill.h"
#include "core/common/VbConv.h"
#include "platform/dao/Dao.h"
#include "widgets/ListView.h"

// ---- FeeCalc.h ---------------------------------------------------------------
namespace business {

Fen ToFen(double yuan)
{
    return std::llround(vb::Val(vb::CStr(float(yuan))) * 100);
}

QString FenText(Fen fen)
{
    return vb::CStr(double(fen) / 100.0);
}

QString FenText00(Fen fen)
{
    return vb::Format(double(fen) / 100.0, QStringLiteral("0.00"));
}

namespace {
int monthDiff(const QDate& a, const QDate& b)
{
    return (a.year() - b.year()) * 12 + a.month() - b.month();
}
QDate eom(int y, int m)
{
    const QDate first = QDate(y, 1, 1).addMonths(m - 1);
    return first.addDays(first.daysInMonth() - 1);
}
}  // namespace

YingJiaoResult CalcYingJiao(const YingJiaoInput& in)
{
    YingJiaoResult r;
    const int n = int(std::lround(vb::Val(in.txtYWMonth)));
    if (n < 0 && in.tab != 3 && in.tab != 10) {
        r.valid = false;
        r.reason = QStringLiteral("缴费月数不能小于0!");
        return r;
    }
    const QDate end = (in.tab == 1 || in.tab == 13) ? in.today : in.dateEnd;
    r.dateEnd = end;
    r.monthsOwed = monthDiff(end, in.today);
    r.monthsCharged = n;
    const int x = int(vb::Val(in.txtDSxuantong));
    const Fen fee = ToFen(in.sngWeiHuFei) * n;
    const Fen other = x > 0 ? ToFen(in.sngFuWeiHuFei) * (x - 1) * n : 0;
    r.sngWeiHuFeiSUM = fee + other;
    r.maintenanceWithoutLateFee = r.sngWeiHuFeiSUM;
    r.sWeiHuFei = QStringLiteral(" 维护费：") + FenText(fee)
                  + (x > 0 ? QStringLiteral(" 其它终端: ") + FenText(other) : QString()) + QStringLiteral(" 滞纳金：0");
    r.newEnd = eom(end.year(), end.month() + n);
    r.total = r.sngWeiHuFeiSUM;
    r.breakdown = r.sWeiHuFei;
    if (in.tab == 1 || in.tab == 13) {
        r.total += ToFen(in.sngChuZhangFei) + ToFen(in.sngJianSheFei);
        r.breakdown = QStringLiteral("初装费：") + FenText(ToFen(in.sngChuZhangFei)) + r.sWeiHuFei;
    }
    r.totalText = FenText(r.total);
    Fen discount = ToFen(vb::Val(in.txtYouHui));
    if (r.total > 0 && !in.sYouHuiFangShi.trimmed().isEmpty()) {
        const basMoney::Evaluation e = basMoney::EvalYouHuiE(double(r.total) / 100, in.sYouHuiFangShi);
        discount = ToFen(e.value);
        r.discountText = FenText00(discount);
        if (in.discountSource == DiscountSource::Code || in.discountSource == DiscountSource::Period)
            r.discountNotice = QStringLiteral("优惠计算方式取代了原优惠金额。");
    } else if (r.total <= 0) {
        r.discountText = QString();
        discount = 0;
    }
    r.discount = discount;
    r.change = ToFen(vb::Val(in.txtYWjiaolai)) - r.total + discount;
    r.changeText = FenText(r.change);
    r.changeNegative = r.change < 0;
    return r;
}

Fen CalcChange(const YingJiaoInput& in, const YingJiaoResult& fees)
{
    return ToFen(vb::Val(in.txtYWjiaolai)) - fees.total + ToFen(vb::Val(in.txtYouHui));
}

std::optional<QString> PeriodDiscountText(const PeriodDiscount& p, int tab, const QDate& today,
                                          const QString& txtYWMonth)
{
    if (!p.on)
        return std::nullopt;
    if (tab != 11 && today > p.from && today < p.to && vb::Val(txtYWMonth) >= p.months)
        return FenText(ToFen(p.amount));
    return QString();
}

}  // namespace business

// ---- ListFill.h -----------------------------------------------------------------
bool FillLvwFromRs(dao::Recordset& rs, ListView* lvw)
{
    lvw->clear();
    lvw->setColumnCount(0);
    if (rs.Bof() && rs.Eof())
        return false;
    QStringList heads;
    for (int i = 0; i < rs.Fields().Count(); ++i)
        heads << rs.Fields().Item(i).Name();
    lvw->setHeaderLabels(heads);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            cells << rs.Value(i).toString();
        new QTreeWidgetItem(lvw, cells);
    }
    return true;
}
