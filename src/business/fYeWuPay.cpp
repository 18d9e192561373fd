// The business window's charge: the fee level and the area, the payment boxes
// (months, authorisation code, discount, amount received), the live fee
// computation (the window gathers its boxes into the rule of FeeCalc.h and
// shows what comes back), and the print options.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>

#include "business/PayEntry.h"
#include "core/common/Today.h"
#include "business/fYeWu.h"
#include "business/fYeWuPrivate.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/ShowErr.h"
#include "platform/settings/Settings.h"
#include "widgets/cMsg.h"

using business::DiscountSource;
using modFunctions::ShowErr;

namespace {
const QString kRed = QStringLiteral("color: #ff0000;");
}  // namespace

// ---------------------------------------------------------------------------
// Level and area

void fYeWu::cboDSJiBue_Change()
{
    try {
        LoadLevel(cboDSJiBue->currentText());
    } catch (...) {
        ShowErr();
    }
    DoCalcYingJiao();
}

void fYeWu::LoadLevel(const QString& level)
{
    // A level that is not chosen, or no longer in the table, charges
    // nothing: no fee of the level shown before may carry over.
    business::LevelFees& f = session.fees;
    f = business::LevelFees();
    business::Fen* fees[7] = {&f.baoTingFei, &f.qianYiFei, &f.guoHuFei, &f.buKaFei, &f.xiaoHuFei, &f.huiFuFei, &f.fuJiFei};
    for (int i = 0; i < 7; ++i)
        *fees[i] = uniformFee[i];
    if (level.isEmpty() || !rDsFeiYong)
        return;
    rDsFeiYong->FindFirst(QStringLiteral("\"级别名称\" = ?"), {level});
    if (rDsFeiYong->NoMatch())
        return;
    using business::StoredFen;
    f.weiHuFei = StoredFen(rDsFeiYong->Value(QStringLiteral("维护费")));
    f.chuZhangFei = StoredFen(rDsFeiYong->Value(QStringLiteral("初装费")));
    f.zengJiFei = StoredFen(rDsFeiYong->Value(QStringLiteral("付终端初装费")));
    f.fuWeiHuFei = StoredFen(rDsFeiYong->Value(QStringLiteral("付终端维护费")));
    f.discountFormula = rDsFeiYong->Value(QStringLiteral("优惠额计算方式")).toString();
    f.lateFeeFormula = rDsFeiYong->Value(QStringLiteral("滞纳金计算方式")).toString();
    if (bTongYiYeWuFei)
        return;
    // Fees per level: a level without its own fee for an item charges the
    // uniform one of 业务费用.
    const char* const columns[7] = {"报停费", "迁移费", "过户费", "补卡费", "销户费", "恢复费", "复机费"};
    for (int i = 0; i < 7; ++i) {
        const QVariant v = rDsFeiYong->Value(QString::fromUtf8(columns[i]));
        if (v.isValid() && !v.isNull())
            *fees[i] = StoredFen(v);
    }
}

void fYeWu::cboQiYi_Change()
{
    // An area that matches no row (a part typed so far, an area since
    // removed) costs no construction fee.
    session.construction = 0;
    try {
        if (rQiYi) {
            rQiYi->SetIndex(QStringLiteral("区域名称"));
            rQiYi->Seek(QStringLiteral("="), {cboQiYi->currentText()});
            if (!rQiYi->NoMatch())
                session.construction = business::StoredFen(rQiYi->Value(QStringLiteral("建设费用")));
        }
    } catch (...) {
        ShowErr();
    }
    DoCalcYingJiao();
}

// ---------------------------------------------------------------------------
// Payment boxes

bool fYeWu::txtYWMonth_KeyPress(QKeyEvent* e)
{
    const QString typed = e->text();
    if (typed.isEmpty() || e->key() == Qt::Key_Backspace)
        return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (modFunctions::KeyFilter(typed.at(0), QStringLiteral("0123456789-"), true).isNull())
        return false;
    // A "-" only in front: "99-3" would be read as 99 months.
    const QString after = business::TextAfterTyping(txtYWMonth->text(), int(txtYWMonth->selectionStart()),
                                                    int(txtYWMonth->selectedText().size()),
                                                    txtYWMonth->cursorPosition(), typed);
    if (!business::WholeMonths(after)) {
        ShowMessage(business::kMonthsNotWhole, sndWarning);
        return true;
    }
    // Advice only: the key goes in.
    if (yewu::Read(txtYWMonth->text()) > 100)
        ShowMessage(QStringLiteral("缴费太多了?"), sndWarning);
    return false;
}

void fYeWu::txtYWMonth_KeyUp()
{
    try {
        CalcBatch batch(*this);
        CopyBoxes();
        const business::Session& s = session;
        const std::optional<QString> amount =
            business::PeriodDiscountText(periodDiscount, s.tab, s.today, s.entry.months);
        if (amount) {
            // The operator is told when the period rule takes the amount of
            // an authorisation code away.
            const QString notice = business::PeriodDiscountNotice(s.entry.discountSource, amount);
            if (!notice.isEmpty())
                ShowMessage(notice, sndWarning);
            if (amount->isEmpty())
                SetYouHui(QString(), DiscountSource::None);
            else
                SetYouHui(*amount, DiscountSource::Period, business::ToFen(periodDiscount.amount));
        }
        DoCalcYingJiao();
    } catch (...) {
        ShowErr();
    }
}

void fYeWu::txtYWshouCanMa_Change()
{
    try {
        if (!bCancelYouhui && rYouHui && !txtYWshouCanMa->text().isEmpty()) {
            rYouHui->SetIndex(QStringLiteral("授权码"));
            rYouHui->Seek(QStringLiteral("="), {txtYWshouCanMa->text()});
            // The code serves the one subscriber it was issued for.
            if (!rYouHui->NoMatch()
                && rYouHui->Value(QStringLiteral("用户流水号")).toString() == txtLiuShuiHao->text()) {
                const business::Fen amount = business::StoredFen(rYouHui->Value(QStringLiteral("优惠金额")));
                CalcBatch batch(*this);
                SetYouHui(business::FenText(amount), DiscountSource::Code, amount);
                DoCalcYingJiao();
                return;
            }
        }
    } catch (...) {
        ShowErr();
    }
    SetYouHui(QString(), DiscountSource::None);
}

void fYeWu::SetYouHui(const QString& text, DiscountSource source, std::optional<business::Fen> offered)
{
    business::Entry& e = session.entry;
    e.discountSource = text.isEmpty() ? DiscountSource::None : source;
    e.offeredDiscount = e.discountSource == DiscountSource::Code || e.discountSource == DiscountSource::Period
                            ? offered
                            : std::nullopt;
    if (txtYouHui->text() == text)
        return;
    writingYouHui = true;
    txtYouHui->setText(text);
    writingYouHui = false;
}

void fYeWu::txtYouHui_Change()
{
    if (!writingYouHui) {
        session.entry.discountSource = txtYouHui->text().isEmpty() ? DiscountSource::None : DiscountSource::Typed;
        session.entry.offeredDiscount.reset();
    }
    DoCalcYingJiao();
}

void fYeWu::txtYWjiaolai_Change()
{
    if (calcRunning || iYeWuOption == 0)
        return;
    try {
        const business::YingJiaoInput in = GatherYingJiao();
        ShowChange(business::CalcChange(in, session.result), session.result.valid);
    } catch (...) {
        ShowErr();
    }
}

void fYeWu::ShowChange(business::Fen change, bool valid)
{
    if (!valid) {
        lblYWZhaoShu->clear();
        lblYWZhaoShu->setStyleSheet(QString());
        return;
    }
    // An amount no money value holds gives no change: the label says so.
    if (business::ReceivedBeyondRange(session.entry.received)) {
        lblYWZhaoShu->setText(business::kReceivedBeyondRange);
        lblYWZhaoShu->setStyleSheet(kRed);
        return;
    }
    lblYWZhaoShu->setText(business::FenText(change));
    lblYWZhaoShu->setStyleSheet(change < 0 ? kRed : QString());
}

// ---------------------------------------------------------------------------
// The fee computation

void fYeWu::DoCalcYingJiao()
{
    if (calcMute > 0 || calcRunning || iYeWuOption == 0)
        return;
    if (calcHold > 0) {
        calcPending = true;
        return;
    }
    const QPointer<fYeWu> self(this);
    calcRunning = true;
    try {
        // A months text that is no whole number (pasted) charges nothing.
        const business::YingJiaoInput in = GatherYingJiao();
        business::YingJiaoResult r;
        if (iYeWuOption != 7 && iYeWuOption != 9 && !business::WholeMonths(in.months.text)) {
            r.valid = false;
            r.reason = business::kMonthsNotWhole;
        } else {
            r = business::CalcYingJiao(in);
        }
        ShowYingJiao(r);
    } catch (...) {
        if (self)
            calcRunning = false;
        ShowErr();
        return;
    }
    if (self)
        calcRunning = false;
}

void fYeWu::ShowYingJiao(const business::YingJiaoResult& r)
{
    session.result = r;

    if (r.forcedMonths) {
        // Months paid ahead, given back: the count is the computation's.
        txtYWMonth->setText(QString::number(*r.forcedMonths));
        txtYWMonth->setEnabled(false);
        bMonthsForced = true;
    } else if (bMonthsForced) {
        bMonthsForced = false;
        txtYWMonth->clear();
        txtYWMonth->setEnabled(bJiaoFeiEnabled);
    }

    if (r.discountText)
        SetYouHui(*r.discountText, r.discountSource, session.entry.offeredDiscount);
    if (!r.valid) {
        lblYWjifeiSUM->clear();
        lblYWYingJiao->setText(r.reason);
        lblYWYingJiao->setStyleSheet(kRed);
        const bool withTv = bYongHuLoaded && bHasYeWuZiLiao && session.tv.exists;
        dtpDSEnd->setText(yewu::DateText(withTv ? session.tv.endDate.value_or(QDate()) : QDate()));
    } else {
        dtpDSEnd->setText(yewu::DateText(r.newEnd));
        lblYWjifeiSUM->setText(r.totalText);
        lblYWYingJiao->setText(r.breakdown);
        lblYWYingJiao->setStyleSheet(QString());
    }
    ShowChange(r.change, r.valid);
    if (!r.discountNotice.isEmpty())
        ShowMessage(r.discountNotice, sndWarning);
    for (const QString& error : r.formulaErrors)
        ShowErr(0, error);
}

// ---------------------------------------------------------------------------
// Print options

void fYeWu::cekPrint_Click()
{
    cbosetup->setEnabled(cekPrint->isChecked());
}

void fYeWu::cbosetup_Change()
{
    // Every document routine opens its layout's settings window from now
    // on, until the next confirmation prints for real.
    bDoSetup = true;
    try {
        switch (cbosetup->currentData().toInt()) {
        case 1: DoPrintYongHu(false); break;
        case 2: DoPrintYeWuJiLu(tbsOptions->tabText(tbsOptions->currentIndex())); break;
        case 3: DoPrintJiaoFeiJiLu(false, {}); break;
        case 4: DoPrintJiaoFeiPengJu(); break;
        case 5: DoPrintPaiGongDan(); break;
        default: break;
        }
    } catch (...) {
    }
}
