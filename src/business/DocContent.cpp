// The content lists of the business window's documents. Every conversion
// here is guarded: a value that cannot be read prints as an empty text or
// 0.00 in its own place, so a document never loses a position and no amount
// moves under another heading.
#include "business/DocContent.h"
#include "business/YeWuText.h"

#include "core/common/VbConv.h"
#include "platform/money/Money.h"

namespace business {

namespace {

const QString kDate = QStringLiteral("yyyy-MM-dd");

// An amount in yuan to fen, 0 when it cannot be read.
Fen fenOf(double yuan)
{
    try {
        return ToFen(yuan);
    } catch (...) {
        return 0;
    }
}

double yuan(Fen fen)
{
    return double(fen) / 100.0;
}

// What every document prints as the maintenance total: the maintenance with
// the late fee in it, so that the card line, the voucher and a later reprint
// of the charge row (维护费 + 付终端费 + 滞纳金) show the same amount.
Fen maintenanceTotal(const Session& v)
{
    return v.result.maintenanceWithoutLateFee + v.result.sngXieNaJing;
}

// The voucher's total (合计): the maintenance total, or, when the charge is
// that maintenance alone (its total due is the maintenance with the late fee)
// and a discount was given, what was actually taken, as the charge row
// stores it in 实缴合计; the capitals are made from this figure too.
Fen voucherTotal(const Session& v)
{
    const Fen maintenance = maintenanceTotal(v);
    const Fen discount = v.result.discount;
    if (discount != 0 && v.result.total == maintenance)
        return maintenance - discount;
    return maintenance;
}

// The first n characters of a text, counted as code points: a character
// outside the basic plane is kept whole or left out whole.
QString leftCodePoints(const QString& text, int n)
{
    qsizetype i = 0;
    for (int count = 0; i < text.size() && count < n; ++count)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    return text.left(i);
}

// The charge number as the receipts print it: "000124"; an empty number stays
// empty, a number that is not a whole number prints as it is.
QString chargeNumberText(const QString& number)
{
    bool ok = false;
    const qint64 n = number.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return number;
    try {
        return vb::FormatInteger(n, QStringLiteral("000000"));
    } catch (...) {
        return number;
    }
}

QVariant text(const QVariant& stored)
{
    return stored.isValid() && !stored.isNull() ? stored : QVariant(QString());
}

Fen storedFen(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return 0;
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok ? fenOf(value) : 0;
}

void addPair(QVariantList& list, const QString& name, const QVariant& amount)
{
    list << name << amount;
}

}  // namespace

int VoucherMode(const QString& cboFaPiao)
{
    if (cboFaPiao == QLatin1String("0"))
        return 4;
    if (cboFaPiao == QLatin1String("2"))
        return 9;
    if (cboFaPiao == QLatin1String("3"))
        return 10;
    return 8;
}

QString PeriodText(const Session& v, const QString& separator)
{
    // Months given back read from the day after the new end to the old end.
    const QDate newEnd = v.result.newEnd;
    const ChargePeriod paid = PeriodOf(v.result, newEnd);
    if (newEnd.isValid() && paid.first != v.result.periodStart)
        return paid.first.toString(kDate) + separator + paid.last.toString(kDate);
    return yewu::DateText(v.result.periodStart) + separator + yewu::DateText(newEnd);
}

QVariantList RegistrationContent(const Session& v)
{
    const Entry& e = v.entry;
    return {e.serial, e.number, e.name, e.phone, e.terminals.text, yewu::DateText(v.openedOn), e.address};
}

QVariantList BusinessLineContent(const Session& v, const QString& sYeWu)
{
    return {v.today, sYeWu, QStringLiteral("01")};
}

QVariantList PaymentLineContent(const Session& v)
{
    return {v.today,
            PeriodText(v, QStringLiteral(" 至 ")),
            QStringLiteral("01"),
            yuan(maintenanceTotal(v)),
            yuan(v.result.sngXieNaJing),
            v.operatorName};
}

QVariantList ReprintLineContent(const ChargeRow& row)
{
    const Fen amount = storedFen(row.maintenance) + storedFen(row.secondary) + storedFen(row.lateFee);
    return {text(row.date),   text(row.period),           text(row.item),
            yuan(amount),     yuan(storedFen(row.lateFee)), text(row.chargeOperator)};
}

bool ReprintsAsPayment(const QString& type, const QString& remark)
{
    if (remark == kBalanceRemarkPending || remark == kBalanceRemarkSuspension)
        return false;
    static const QStringList kinds{QStringLiteral("电视开户"), QStringLiteral("电视缴费"), QStringLiteral("电视报停"),
                                   QStringLiteral("电视复机"), QStringLiteral("电视增机"), QStringLiteral("电视销户"),
                                   QStringLiteral("电视恢复")};
    return kinds.contains(type);
}

QVariantList VoucherContent(const Session& v)
{
    return {v.entry.number,
            v.entry.name,
            v.entry.enabled.text,
            v.entry.address,
            PeriodText(v, QStringLiteral(" 至 ")),
            v.today,
            yuan(v.result.maintenanceWithoutLateFee),
            yuan(v.result.sngXieNaJing),
            yuan(voucherTotal(v)),
            v.operatorName};
}

QVariantList ReceiptContent(const Session& v)
{
    const YingJiaoResult& f = v.result;
    const Fen total = f.total;
    const Fen paid = total - f.discount;
    QVariantList list{v.entry.number,
                      v.entry.name,
                      chargeNumberText(v.chargeNumber),
                      v.entry.address,
                      v.entry.level,
                      platform::MoneyToCapital(yuan(paid)),
                      FenText00(paid),
                      leftCodePoints(v.entry.remark + QLatin1Char(' ') + v.settings.receiptRemark, 50),
                      v.operatorName};

    if (total != 0)
        addPair(list, QStringLiteral("维护费(") + PeriodText(v, QStringLiteral("至")) + QLatin1Char(')'),
                FenText00(f.maintenanceWithoutLateFee));
    const bool jianSheFei = v.settings.constructionFee;
    switch (v.tab) {
    case 1:
        addPair(list, QStringLiteral("初装费"), FenText00(v.fees.chuZhangFei));
        if (jianSheFei)
            addPair(list, QStringLiteral("建设费"), FenText00(f.constructionFee));
        break;
    case 3:
        addPair(list, QStringLiteral("报停费"), FenText00(f.businessFee));
        break;
    case 4:
        if (f.businessFee > 0)
            addPair(list, QStringLiteral("复机费"), FenText00(f.businessFee));
        if (v.settings.suspensionBalance) {
            if (f.sngBaoTingYueZu > 0)
                addPair(list, QStringLiteral("报停线路维护费"), FenText00(f.sngBaoTingYueZu));
            addPair(list, QStringLiteral("历史余额"),
                    FenText00(total - f.sngBaoTingYueZu - f.businessFee - f.maintenanceWithoutLateFee));
        }
        break;
    case 5:
        addPair(list, QStringLiteral("迁移费"), FenText00(f.businessFee));
        if (jianSheFei && f.constructionFee > 0)
            addPair(list, QStringLiteral("建设费"), FenText00(f.constructionFee));
        break;
    case 6:
        addPair(list, QStringLiteral("过户费"), FenText00(f.businessFee));
        break;
    case 8:
        addPair(list, QStringLiteral("增机费"), FenText00(f.sngZengJiFeiSUM));
        break;
    case 12:
        addPair(list, QStringLiteral("恢复费"), FenText00(f.businessFee));
        // The arrears settled print as the plain number, as the layouts
        // print any number they are given.
        addPair(list, QStringLiteral("历欠"), yuan(f.sngZanGuaFei));
        break;
    default:
        break;
    }
    if (f.sngXieNaJing != 0)
        addPair(list, QStringLiteral("滞纳金"), FenText00(f.sngXieNaJing));
    if (f.discount != 0)
        addPair(list, QStringLiteral("优惠金额"), QStringLiteral("-") + v.entry.discount.text);
    return list;
}

QVariantList WorkOrderContent(const Session& v)
{
    const Entry& e = v.entry;
    QVariantList list{v.workOrder, QStringLiteral("电视"), v.tabCaption,   e.name,
                      e.number,    QString(),              e.phone,        e.terminals.text,
                      e.enabled.text, v.now,               v.operatorName};
    // A relocation's order sends the fitter from the old address to the new.
    if (v.tabCaption == QStringLiteral("迁移"))
        list << v.oldAddress;
    list << e.address;
    return list;
}

basPrintTv::InvoiceValues InvoiceContent(const Session& v)
{
    basPrintTv::InvoiceValues in;
    in.cboQiYi = v.entry.area;
    in.txtDSxuantong = v.entry.enabled.text;
    in.lblYWjifeiSUM = v.result.valid ? v.result.totalText : QString();
    in.txtYouHui = v.entry.discount.text;
    in.dateEnd = v.result.dateEnd;
    in.dtpDSEnd = yewu::DateText(v.result.newEnd);
    in.sngWeiHuFei = yuan(v.fees.weiHuFei);
    in.sngWeiHuFeiSUM = yuan(maintenanceTotal(v));
    in.sngXieNaJing = yuan(v.result.sngXieNaJing);
    return in;
}

}  // namespace business
