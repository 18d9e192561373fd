// Stand-ins for the functions other branches are writing (the fee rule, the
// search order, the picker, the list filler, the numbering), so that the
// business window builds and runs before they arrive. Each goes as soon as
// its real implementation is merged.
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "business/FeeCalc.h"
#include "business/SubscriberSearch.h"
#include "business/basMoney.h"
#include "business/fPayFind.h"
#include "core/common/ListFill.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"
#include "core/db/Numbering.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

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

// ---- SubscriberSearch.h ---------------------------------------------------------

QString ContainsPattern(const QString& typed)
{
    QString out;
    for (const QChar c : typed) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            out += QLatin1Char('_');
        else
            out += c;
    }
    return QLatin1Char('%') + out + QLatin1Char('%');
}

QString FindExactSerial(dao::Database& db, const QString& text)
{
    for (const char* column : {"流水号", "用户编号"}) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT \"流水号\" FROM \"用户资料\" WHERE %1 = ?")
                                       .arg(dao::QuoteIdent(QString::fromUtf8(column))),
                                   dao::dbOpenSnapshot, {text});
        if (!rs->Eof())
            return rs->Value(0).toString();
    }
    return QString();
}

PartialMatches FindPartial(dao::Database& db, const QString& text)
{
    for (const char* column : {"电话号码", "用户名称", "用户地址", "身份证号"}) {
        const QString field = QString::fromUtf8(column);
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM \"用户资料\" WHERE %1 LIKE ? ESCAPE '\\'")
                                       .arg(dao::QuoteIdent(field)),
                                   dao::dbOpenSnapshot, {ContainsPattern(text)});
        if (!rs->Eof())
            return {field, rs};
    }
    return {QString(), nullptr};
}

}  // namespace business

// ---- fPayFind.h -----------------------------------------------------------------
namespace {
QPointer<QLineEdit>& choiceBox(int iYeWu)
{
    static QPointer<QLineEdit> boxes[3];
    return boxes[iYeWu == 2 ? 2 : 0];
}
}  // namespace

fPayFind* fPayFind::Instance()
{
    static QPointer<fPayFind> picker;
    if (!picker)
        picker = new fPayFind(MainWindow());
    return picker;
}

void fPayFind::SetChoiceBox(int iYeWu, QLineEdit* box)
{
    choiceBox(iYeWu) = box;
}

fPayFind::fPayFind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fPayFind"));
    setWindowTitle(QStringLiteral("查找到的用户"));
    lst = new ListView(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setHeaderLabels({QStringLiteral("用户编号"), QStringLiteral("用户名称"), QStringLiteral("用户地址")});
    OKButton = new QPushButton(QStringLiteral("确定"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("取消"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(lst);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(OKButton);
    h->addWidget(CancelButton);
    v->addLayout(h);
    const auto choose = [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        sName = item->toolTip(0);
        if (QLineEdit* box = choiceBox(iYeWu); box && (iYeWu == 0 || iYeWu == 2))
            box->setText(sName);
    };
    connect(lst, &QTreeWidget::currentItemChanged, this, [choose](QTreeWidgetItem* item) { choose(item); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        sName.clear();
        reject();
    });
}

void fPayFind::AddRow(const QString& number, const QString& name, const QString& address, const QString& serial)
{
    auto* item = new QTreeWidgetItem(lst, {number, name, address});
    item->setToolTip(0, serial);
    item->setData(0, Qt::UserRole, address);
}

void fPayFind::ShowModal()
{
    sName.clear();
    if (QTreeWidgetItem* first = lst->topLevelItem(0)) {
        lst->setCurrentItem(nullptr);
        lst->setCurrentItem(first);
    }
    exec();
}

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

// ---- Numbering.h ----------------------------------------------------------------
namespace ModDatabase {

bool InitLiuShuiHao()
{
    if (sngLiuShuiHao != 0)
        return false;
    if (rQiYi->Bof() && rQiYi->Eof()) {
        objMsg()->DisplayAlert(MainWindow(), QStringLiteral("请设置区域初始资料!"), 3000, sndWarning);
        return false;
    }
    auto rs = dbMain->OpenRecordset(QStringLiteral("SELECT MAX(CAST(\"流水号\" AS INTEGER)) FROM \"用户资料\""),
                                    dao::dbOpenSnapshot);
    sngLiuShuiHao = float(rs->Value(0).toDouble() + 1);
    return true;
}

float GetXiaoQiMaxNo(QLineEdit* txt)
{
    const QString code = txt->text().left(4);
    rXiaoQi->SetIndex(QStringLiteral("小区代码"));
    rXiaoQi->Seek(QStringLiteral("="), {code});
    if (rXiaoQi->NoMatch()) {
        objMsg()->DisplayAlert(MainWindow(),
                               QStringLiteral("没有找到小区代码'") + code
                                   + QStringLiteral("', 您设定的编号方法是：小区代码(四位数)+用户在该小区唯一的编号组成!请再设置小区代码或设定用户编号方法!"),
                               3000, sndWarning);
        txt->setFocus();
        return -1;
    }
    return rXiaoQi->Value(QStringLiteral("最大编号")).toFloat();
}

}  // namespace ModDatabase
