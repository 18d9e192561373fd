// The business window finds a subscriber and puts it on screen: the search
// box (a serial typed in full loads at its sixth character; Enter or F3 runs
// the search order of business/SubscriberSearch.h and offers partial matches
// in the picker), the number box (a subscriber number under district
// numbering; on tabs 1 and 5 the district's next number), and the loading of
// the subscriber, its TV record and its charge history.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include "business/StartKeysRules.h"
#include "business/SubscriberSearch.h"
#include "core/common/Today.h"
#include "business/fPayFind.h"
#include "business/fYeWu.h"
#include "business/fYeWuPrivate.h"
#include "core/Frame.h"
#include "core/common/AppError.h"
#include "core/common/ListFill.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "business/NumberBox.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

// ---------------------------------------------------------------------------
// Search box

void fYeWu::txtLiuShuiHao_KeyUp(int key)
{
    if (business::SerialBoxIgnores(key) || !bSearchEdited)
        return;
    bSearchEdited = false;
    if (txtLiuShuiHao->text().size() < 6) {
        bYongHuLoaded = false;
        return;
    }
    try {
        if (!rYongHu)
            throw AppError(AppError::errObjectNotSet, QStringLiteral("业务数据没有打开!"));
        rYongHu->SetIndex(QStringLiteral("流水号"));
        rYongHu->Seek(QStringLiteral("="), {txtLiuShuiHao->text()});
        if (!rYongHu->NoMatch()) {
            DoSplashYongHu();
        } else {
            ClearAllCtl();
            txtLiuShuiHao->setCursorPosition(txtLiuShuiHao->text().size());
            NoteShown();
        }
    } catch (...) {
        ShowErr();
    }
}

void fYeWu::DoJianSuoYongHu()
{
    if (bYongHuLoaded)
        return;
    bSearchEdited = false;
    const QString typed = txtLiuShuiHao->text();
    if (typed.isEmpty())
        return;
    const QPointer<fYeWu> self(this);
    try {
        const QString serial = business::FindExactSerial(*dbMain, typed);
        if (!serial.isEmpty()) {
            txtLiuShuiHao->setText(serial);
            DoSplashYongHu();
            txtLiuShuiHao->setCursorPosition(txtLiuShuiHao->text().size());
            return;
        }
        bYongHuLoaded = false;
        business::PartialMatches found = business::FindPartial(*dbMain, typed);
        if (found.rows && !found.rows->Eof()) {
            fPayFind* picker = fPayFind::Instance();
            picker->lst->clear();
            int listed = 0;
            for (; !found.rows->Eof(); found.rows->MoveNext()) {
                picker->AddRow(yewu::Text(found.rows->Value(QStringLiteral("用户编号"))),
                               yewu::Text(found.rows->Value(QStringLiteral("用户名称"))),
                               yewu::Text(found.rows->Value(QStringLiteral("用户地址"))),
                               yewu::Text(found.rows->Value(QStringLiteral("流水号"))));
                if (++listed == business::kPickerRows) {
                    ShowMessage(QStringLiteral("查找到的用户数量太多！已列出一部分！"), sndWarning);
                    break;
                }
            }
            found.rows->Close();
            picker->rUser = rYongHu;
            picker->iYeWu = 0;
            picker->ShowModal();
            if (!self)
                return;
            if (!picker->sName.isEmpty()) {
                txtLiuShuiHao->setText(picker->sName);
                txtLiuShuiHao->setCursorPosition(txtLiuShuiHao->text().size());
                DoSplashYongHu();
            }
        } else if (found.rows) {
            found.rows->Close();
        }
    } catch (...) {
        if (!self)
            return;
        ShowErr();
    }
    const int caret = txtLiuShuiHao->cursorPosition();
    txtLiuShuiHao->setSelection(caret, txtLiuShuiHao->text().size() - caret);
    txtLiuShuiHao->setFocus();
}

bool fYeWu::FindYongHu(const QString& column, const QString& value)
{
    try {
        if (!dbMain)
            return false;
        const business::FirstMatch m = business::FindFirstSubscriber(*dbMain, column, value);
        if (!m.found) {
            bYongHuLoaded = false;
            return false;
        }
        txtLiuShuiHao->setText(m.serial);
        if (m.tooMany)
            ShowMessage(QStringLiteral("太多用户!"), sndWarning);
        bYongHuLoaded = true;
        return true;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// Number box

void fYeWu::txtBanHao_KeyUp(int key)
{
    if (business::NumberBoxIgnores(key))
        return;
    if (!bXiaoQiBanHao)
        return;
    try {
        const QString number = txtBanHao->text();
        const int tab = iYeWuOption;
        if (number.size() >= 5 && tab != 1 && tab != 5) {
            if (FindYongHu(QStringLiteral("用户编号"), number)) {
                DoSplashYongHu();
            } else {
                ClearAllCtl();
                txtBanHao->setCursorPosition(txtBanHao->text().size());
            }
            return;
        }
        if (tab != 5) {
            bYongHuLoaded = false;
            ClearAllCtl();
        }
        if ((tab == 1 || tab == 5) && number.size() >= 4)
            NumberBox::ProposeNumber(txtBanHao, key == Qt::Key_Backspace);
    } catch (...) {
        ShowErr();
    }
}

// ---------------------------------------------------------------------------
// Loading a subscriber

void fYeWu::DoSplashYongHu()
{
    {
        // The fee is computed once, when everything is on screen.
        CalcBatch batch(*this);
        SplashYongHu();
    }
    if (bYongHuLoaded)
        ShowStoredEnd();
    NoteShown();
}

void fYeWu::SplashYongHu()
{
    // A load that stopped half-way left the tables unopened.
    if (!rYongHu || !rDianShi || !rPrintRecord)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("业务数据没有打开!"));
    rYongHu->SetIndex(QStringLiteral("流水号"));
    rYongHu->Seek(QStringLiteral("="), {txtLiuShuiHao->text()});
    if (rYongHu->NoMatch()) {
        bYongHuLoaded = false;
        ClearAllCtl();
        return;
    }
    const QString serial = txtLiuShuiHao->text();
    bSearchEdited = false;
    session.dateEnd = core::Today();
    session.subscriber = business::ReadSubscriber(*rYongHu);
    const business::Subscriber& s = session.subscriber;
    session.oldAddress = s.address;
    // The construction fee of the stored area, for a relocation's difference;
    // an area no longer in the table costs nothing.
    session.oldConstruction = 0;
    if (iYeWuOption == 5) {
        rQiYi->SetIndex(QStringLiteral("区域名称"));
        rQiYi->Seek(QStringLiteral("="), {s.area});
        if (!rQiYi->NoMatch())
            session.oldConstruction = business::StoredFen(rQiYi->Value(QStringLiteral("建设费用")));
    }
    ShowSubscriber();

    cmdOk->setEnabled(iYeWuOption != 1);
    cmdCancel->setEnabled(iYeWuOption != 1);

    // Every subscriber has a row for the next free lines of its record
    // cards; a subscriber that has none yet gains it now, in a short
    // transaction of its own.
    rPrintRecord->Seek(QStringLiteral("="), {serial});
    if (rPrintRecord->NoMatch()) {
        try {
            dao::Transaction tx(*wsMain);
            rPrintRecord->AddNew();
            rPrintRecord->SetValue(QStringLiteral("流水号"), serial);
            rPrintRecord->Update();
            tx.Commit();
        } catch (const dao::DaoError& e) {
            // Another seat added it a moment ago: that row serves as well.
            if (rPrintRecord->EditMode() != dao::dbEditNone)
                rPrintRecord->CancelUpdate();
            if (e.Number() != dao::errDuplicateKey)
                throw;
        }
        rPrintRecord->Seek(QStringLiteral("="), {serial});
    }

    rDianShi->SetIndex(QStringLiteral("流水号"));
    rDianShi->Seek(QStringLiteral("="), {serial});
    bHasYeWuZiLiao = !rDianShi->NoMatch();
    session.tv = business::TvRecord();
    if (bHasYeWuZiLiao) {
        DoSplashYeWuZiLiao();
    } else {
        if (fPayFind* picker = fPayFind::Instance())
            picker->hide();
        ShowMessage(QStringLiteral("该用户仍未设置有线电视资料!"), sndWarning);
        if (iYeWuOption != 13)
            SelectTab(13);
    }
    bYongHuLoaded = true;
    FillDangAn();
    // The fields of this subscriber may read as those of the one before
    // (no box changed, nothing recomputed): the charge is worked out anew
    // for every subscriber loaded.
    DoCalcYingJiao();
}

void fYeWu::DoSplashYeWuZiLiao()
{
    {
        CalcBatch batch(*this);
        SplashYeWuZiLiao();
    }
    ShowStoredEnd();
}

// The end of the paid period as stored shows until the next computation.
void fYeWu::ShowStoredEnd()
{
    if (!bHasYeWuZiLiao || !session.tv.exists)
        return;
    dtpDSEnd->setText(yewu::DateText(session.tv.endDate.value_or(QDate())));
}

void fYeWu::SplashYeWuZiLiao()
{
    try {
        session.tv = business::ReadTvRecord(*rDianShi);
        session.oldTerminals = session.tv.terminals.value_or(0);
        session.dateEnd = session.tv.endDate.value_or(core::Today());
        ShowTvRecord();
    } catch (...) {
        ShowErr();
    }
}

void fYeWu::FillDangAn()
{
    if (!bYongHuLoaded)
        return;
    dao::RecordsetPtr rs = dbMain->OpenRecordset(
        QStringLiteral("SELECT * FROM \"收费资料\" WHERE \"用户编号\" = ? ORDER BY \"收费日期\" DESC, \"收费编号\" DESC"),
        dao::dbOpenSnapshot, {txtBanHao->text()});
    FillLvwFromRs(*rs, Lvw);
    rs->Close();
}

// ---------------------------------------------------------------------------
// Charge history in the result list window

void fYeWu::Lvw_DblClick()
{
    const QString number = txtBanHao->text();
    if (number.isEmpty()) {
        txtBanHao->setFocus();
        return;
    }
    if (core::Frame* frame = core::TheFrame())
        frame->ShowQuery(QStringLiteral("SELECT * FROM 收费资料 WHERE 用户编号=? ORDER BY 收费日期 DESC,收费编号 DESC"),
                         number + QStringLiteral(" 历史缴费情况"), 0, 0, 0, {number});
}
