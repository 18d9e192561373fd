// The checks a confirmation runs before it writes anything: the operator's
// right for the tab, the state of the subscriber's TV service (强停, 销户,
// 报停状态, with their questions), the walk through the fields of the
// transaction (CheckYongHu for the subscriber's identity, CheckYeWu for the
// TV and payment fields), and the missing or past end of the paid period
// (bCheckDate).
//
// The walk follows the window's entry convention: a required field that is
// empty takes the focus at every press (FocusIfEmpty); a field to be looked at
// once is marked, given its default and focused at the first press that
// reaches it (FocusOnce), and never stops a press again until the marks are
// cleared. Each press that stops leaves the focus where the operator should
// look and has written nothing.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "business/NumberBox.h"
#include "business/PayEntry.h"
#include "business/fYeWu.h"
#include "business/fYeWuPrivate.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "core/db/Numbering.h"
#include "platform/Dialogs.h"
#include "widgets/cMsg.h"

using modFunctions::FocusIfEmpty;
using modFunctions::FocusOnce;

namespace {

const QString kQiangTing = QStringLiteral("强停");
const QString kXiaoHu = QStringLiteral("销户");

// A count typed in a box: its leading number to the nearest whole, a half to
// the even neighbour; an empty or non-numeric text is 0. Kept as a double so
// that no typed length of digits can overflow it.
double Count(const QLineEdit* box)
{
    return std::nearbyint(yewu::Read(box->text()));
}

bool Visited(const QWidget* ctl)
{
    return !ctl->property("Tag").toString().isEmpty();
}

void MarkVisited(QWidget* ctl)
{
    ctl->setProperty("Tag", QStringLiteral("T"));
}

// A count that must be above 0: offered once with "1", then focused at every
// press until the operator puts a count in. Called only while the box holds
// no count above 0: what it holds (nothing, a 0 of an older record) is no
// count to keep, and the offer takes its place.
void OfferCount(QLineEdit* box)
{
    if (!Visited(box))
        box->clear();
    if (!FocusOnce(box, QStringLiteral("1")))
        box->setFocus();
}

// The two fields of the TV record that decide whether a transaction may run.
struct TvState {
    QString leiXing;    // 业务类型: the last business done
    QVariant baoTing;   // 报停状态, Null kept as an invalid value
    QString serial;     // 流水号 of the record as loaded

    bool Is(const QString& business) const { return leiXing == business; }
    // "Stopped?" counts a Null as not stopped; "not stopped?" counts only a
    // stored False.
    bool Stopped() const { return baoTing.isValid() && !baoTing.isNull() && baoTing.toBool(); }
    bool StoredNotStopped() const { return baoTing.isValid() && !baoTing.isNull() && !baoTing.toBool(); }
};

TvState ReadTvState(dao::Recordset* rDianShi, bool hasRecord)
{
    TvState s;
    if (!hasRecord || !rDianShi)
        return s;
    s.serial = yewu::Text(rDianShi->Value(QStringLiteral("流水号")));
    s.leiXing = yewu::Text(rDianShi->Value(QStringLiteral("业务类型")));
    s.baoTing = rDianShi->Value(QStringLiteral("报停状态"));
    // Another seat may have stopped or cancelled this subscriber since the
    // window loaded him: the state is read as it stands now.
    dao::RecordsetPtr now = dbMain->OpenRecordset(
        QStringLiteral(R"(SELECT "业务类型", "报停状态" FROM "电视资料" WHERE "流水号" = ?)"), dao::dbOpenSnapshot,
        {s.serial});
    if (!now->Eof()) {
        s.leiXing = yewu::Text(now->Value(QStringLiteral("业务类型")));
        s.baoTing = now->Value(QStringLiteral("报停状态"));
    }
    now->Close();
    return s;
}

bool Ask(QWidget* owner, const QString& question)
{
    return platform::AskYesNo(owner, question, platform::MsgIcon::Question);
}

}  // namespace

// ---------------------------------------------------------------------------
// The subscriber's identity (tabs 1 and 6)

bool fYeWu::CheckYongHu()
{
    const int tab = iYeWuOption;
    if (tab == 6) {
        for (QWidget* ctl : {txtName, txtDianHua, txtAddress})
            if (FocusOnce(ctl))
                return false;
    } else {
        txtLiuShuiHao->setText(ModDatabase::SerialText(sngLiuShuiHao));
    }
    if (FocusIfEmpty(txtBanHao))
        return false;
    // The district warns and takes the focus itself; a district it finds
    // stays current in rXiaoQi for the writes.
    if (bXiaoQiBanHao && NumberBox::GetXiaoQiMaxNo(txtBanHao) == -1)
        return false;
    if (FocusIfEmpty(txtName) || FocusOnce(txtDianHua) || FocusOnce(txtShenFenZheng) || FocusIfEmpty(txtAddress))
        return false;
    if (!session.openedOn.isValid())
        SetOpenedOn(core::Today());
    if (FocusOnce(txtBeiZhu))
        return false;
    if (tab == 6)
        return true;

    if (ModDatabase::NumberTaken(*dbMain, txtBanHao->text())) {
        ShowMessage(QStringLiteral("用户编号重复！请重设用户编号！"), sndInfo);
        txtBanHao->setFocus();
        return false;
    }
    // Other seats may have taken serials since this one counted: the next
    // free one is held from here on, and the ones passed over stay passed.
    sngLiuShuiHao = ModDatabase::FreeSerial(*dbMain, sngLiuShuiHao);
    txtLiuShuiHao->setText(ModDatabase::SerialText(sngLiuShuiHao));
    return true;
}

// ---------------------------------------------------------------------------
// The TV and payment fields (every tab but 7 and 9)

bool fYeWu::CheckYeWu()
{
    const int tab = iYeWuOption;
    if (tab != 1 && !bYongHuLoaded)
        return false;

    const QString today = yewu::DateText(core::Today());
    if (tab == 1 && FocusOnce(cboQiYi))
        return false;
    if (tab == 1 || tab == 13) {
        if (FocusIfEmpty(cboDSJiBue))
            return false;
        if (!session.openedOn.isValid())
            SetOpenedOn(core::Today());
        if (dtpDSEnd->text().isEmpty())
            dtpDSEnd->setText(today);
        session.dateEnd = core::Today();
    } else if (!bHasYeWuZiLiao) {
        ShowMessage(QStringLiteral("该用户仍未设置有线电视资料!"), sndWarning);
        SelectTab(13);
        return false;
    }

    if (Count(txtDSzhongduan) <= 0) {
        OfferCount(txtDSzhongduan);
        return false;
    }
    if (tab == 8) {
        // Adding terminals: the operator looks at the count first, and at the
        // 选通 count once the terminals are settled.
        if (!Visited(txtDSzhongduan)) {
            if (Count(txtDSzhongduan) == session.oldTerminals) {
                txtDSzhongduan->selectAll();
                txtDSzhongduan->setFocus();
                MarkVisited(txtDSzhongduan);
            } else {
                FocusOnce(txtDSzhongduan);
                const int start = txtDSxuantong->hasSelectedText() ? txtDSxuantong->selectionStart()
                                                                   : txtDSxuantong->cursorPosition();
                txtDSxuantong->setSelection(start, int(txtDSxuantong->text().size()));
                txtDSxuantong->setFocus();
            }
            return false;
        }
        if (FocusOnce(txtDSxuantong))
            return false;
    }
    if (Count(txtDSxuantong) <= 0) {
        OfferCount(txtDSxuantong);
        return false;
    }
    if (Count(txtDSxuantong) > Count(txtDSzhongduan)) {
        ShowMessage(QStringLiteral("选通数不能大于终端数!"), sndWarning);
        txtDSxuantong->setSelection(0, int(txtDSxuantong->text().size()));
        txtDSxuantong->setFocus();
        return false;
    }
    if (dtpYWjiaofei->text().isEmpty())
        dtpYWjiaofei->setText(today);

    if (tab == 11 || tab == 7 || tab == 9)
        return true;
    // Suspension and cancellation of a period that runs into this month or
    // beyond take no months: the paid months ahead are given back. Months
    // are compared as year and month (the whole year, so a new century
    // compares right too).
    bool monthsFree = true;
    if (tab == 3 || tab == 10) {
        const QDate end = yewu::TextDate(dtpDSEnd->text());
        const QDate now = core::Today();
        if (end.isValid() && end.year() * 100 + end.month() >= now.year() * 100 + now.month()) {
            txtYWMonth->setEnabled(false);
            monthsFree = false;
        }
    }
    if (monthsFree) {
        txtYWMonth->setEnabled(true);
        if (FocusOnce(txtYWMonth))
            return false;
    }

    if (tab == 2 || tab == 4) {
        if (Count(txtYWMonth) == 0) {
            ShowMessage(QStringLiteral("请录入缴费月数！"), sndWarning);
            txtYWMonth->setFocus();
            return false;
        }
    } else {
        // The amounts, the new end and the discount follow the fields just
        // looked at.
        DoCalcYingJiao();
    }
    // A pasted "99-3" reads as 99 months: no count is charged but a whole
    // one.
    if (monthsFree && !business::WholeMonths(txtYWMonth->text())) {
        ShowMessage(business::kMonthsNotWhole, sndWarning);
        txtYWMonth->selectAll();
        txtYWMonth->setFocus();
        return false;
    }

    if (!bCancelYouhui) {
        if (FocusOnce(txtYWshouCanMa))
            return false;
        if (!bMoneyEdit && FocusOnce(txtYouHui))
            return false;
    }
    return !FocusOnce(txtYWjiaolai);
}

// ---------------------------------------------------------------------------
// The end of the paid period

bool fYeWu::bCheckDate()
{
    // A record without an end date: the operator gives it. Cancel ends the
    // press; an answer that is no date is asked again.
    QDate end = yewu::TextDate(dtpDSEnd->text().trimmed());
    bool typed = false;
    while (!end.isValid()) {
        QString answer;
        if (!platform::InputBox(this,
                                QStringLiteral("由于原资料中此用户的服务期限（即月租终止日期）没有，请输入此用户的服务期限，"
                                               "格式为YYYY-MM-dd,例如： 2005-12-30"),
                                QString(), answer))
            return true;
        end = yewu::TextDate(answer.trimmed());
        typed = end.isValid();
    }
    if (typed) {
        // The charge counts from the end the operator gave, not from today.
        dtpDSEnd->setText(yewu::DateText(end));
        session.dateEnd = end;
    }

    const QDate today = core::Today();
    const bool renew = end < today
                       && platform::AskYesNo(this,
                                             QStringLiteral("期限 ") + yewu::DateText(end) + QStringLiteral(" 小于系统今天日期 ")
                                                 + yewu::DateText(today) + QStringLiteral(" ,续缴费吗！"),
                                             platform::MsgIcon::Exclamation);
    if (!renew) {
        if (typed)
            DoCalcYingJiao();
        return false;
    }
    // Calendar months alone: 31 January to 1 February is one month.
    const int months = 12 * (today.year() - end.year()) + (today.month() - end.month());
    txtYWMonth->setText(QString::number(months));
    DoCalcYingJiao();
    if (iYeWuOption != 3) {
        txtYWMonth->setEnabled(true);
        txtYWMonth->selectAll();
        txtYWMonth->setFocus();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Rights and state, then the walk of the tab

bool fYeWu::StateChecks()
{
    const int tab = iYeWuOption;
    if (tab < 1 || tab > 13)
        return false;
    try {
        if (modFunctions::NoRight(yewu::TabRight(tab)))
            return false;
        const TvState tv = ReadTvState(rDianShi.get(), bYongHuLoaded && bHasYeWuZiLiao);
        const auto stop = [this](const QString& alert, int sound) {
            ShowMessage(alert, sound);
            return false;
        };
        const QString alertA = QStringLiteral("由于该用户最后业务记录系强停，在未恢复之前，不能继续操作！");
        const QString alertB = QStringLiteral("此用户已被销户，不能继续");
        // The charging tabs refuse a forced stop first, then a cancellation.
        const auto refused = [&] {
            if (tv.Is(kQiangTing))
                ShowMessage(alertA, sndError);
            else if (tv.Is(kXiaoHu))
                ShowMessage(alertB, sndWarning);
            else
                return false;
            return true;
        };

        switch (tab) {
        case 1:
            return CheckYongHu() && CheckYeWu();
        case 2:
            return !refused() && CheckYeWu();
        case 3:
            if (tv.Stopped() && !Ask(this, QStringLiteral("此用户已报停,确实要进行报停操作吗？")))
                return false;
            return !refused() && CheckYeWu() && !bCheckDate();
        case 4:
            if (tv.StoredNotStopped()) {
                if (!Ask(this, QStringLiteral("此用户未报停,确实要进行复机操作吗？")))
                    return false;
            } else if (tv.Is(kQiangTing)) {
                return stop(alertA, sndError);
            }
            // A cancelled subscriber kept on file is stopped too; resuming
            // him would undo the cancellation without a trace.
            if (tv.Is(kXiaoHu))
                return stop(alertB, sndWarning);
            return CheckYeWu();
        case 5:
            if (tv.Is(kXiaoHu))
                return stop(alertB, sndWarning);
            if (tv.Is(kQiangTing))
                return stop(alertA, sndError);
            if (bXiaoQiBanHao && NumberBox::GetXiaoQiMaxNo(txtBanHao) == -1)
                return false;
            if (cboQiYi->currentText().isEmpty()) {
                cboQiYi->setFocus();
                return false;
            }
            if (FocusOnce(txtBanHao) || FocusOnce(txtAddress) || FocusOnce(cboQiYi))
                return false;
            return CheckYeWu() && !bCheckDate();
        case 6:
            if (refused())
                return false;
            if (!CheckYongHu())
                return false;
            if (bXiaoQiBanHao && NumberBox::GetXiaoQiMaxNo(txtBanHao) == -1)
                return false;
            return CheckYeWu() && !bCheckDate();
        case 7:
            if (tv.Is(kXiaoHu))
                return stop(alertB, sndWarning);
            for (QWidget* ctl : {static_cast<QWidget*>(txtName), static_cast<QWidget*>(txtDianHua),
                                 static_cast<QWidget*>(txtShenFenZheng), static_cast<QWidget*>(txtAddress),
                                 static_cast<QWidget*>(cboDSJiBue)})
                if (FocusOnce(ctl))
                    return false;
            return true;
        case 8:
            if (!bHasYeWuZiLiao)
                return false;
            return !refused() && CheckYeWu() && !bCheckDate();
        case 9:
            return true;
        case 10:
            if (!bHasYeWuZiLiao) {
                txtLiuShuiHao->setFocus();
                return false;
            }
            // A subscriber kept after his cancellation is not cancelled twice.
            if (tv.Is(kXiaoHu))
                return stop(alertB, sndWarning);
            if (!CheckYeWu())
                return false;
            if (tv.serial != txtLiuShuiHao->text())
                return stop(QStringLiteral("找不到该用户的业务资料,请重新按F3查找该用户!"), sndWarning);
            if (bCheckDate())
                return false;
            if (tv.Is(kQiangTing))
                return stop(alertA, sndError);
            return true;
        case 11:
            if (tv.Is(kQiangTing))
                return stop(QStringLiteral("该用户已强停，不能继续！"), sndError);
            if (tv.Is(kXiaoHu))
                return stop(alertB, sndWarning);
            if (!CheckYeWu() || bCheckDate())
                return false;
            return Ask(this, tv.Stopped() ? QStringLiteral("此用户已报停,确实要进行强停操作吗？")
                                          : QStringLiteral("确认对当前用户的强停操作吗？"));
        case 12:
            // Without a TV record there is nothing to resume: the field check
            // says so and offers the setting tab.
            if (!(bYongHuLoaded && bHasYeWuZiLiao))
                return CheckYeWu();
            if (tv.StoredNotStopped() && !Ask(this, QStringLiteral("此用户未强停,确实要进行复机操作吗？")))
                return false;
            if (!tv.Is(kQiangTing))
                return stop(QStringLiteral("此用户强停后仍然有其它业务,不能执行复机操作！"), sndError);
            return CheckYeWu();
        case 13:
            return CheckYeWu();
        default:
            return false;
        }
    } catch (...) {
        // Nothing has been written yet: the error is reported and the press ends.
        modFunctions::ShowErr();
        return false;
    }
}
