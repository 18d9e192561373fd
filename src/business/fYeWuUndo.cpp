// The charge history's Delete key: the operator who took the subscriber's
// newest charge today may take it back. The charge row goes and the TV
// record's paid period ends again where it ended before that charge, in one
// transaction after the question, and only while that charge is still the
// newest and the record still ends where the window showed it.
//
// Also the wiring the confirmation needs on the window: the history's keys,
// and the numbers a confirmation answered No keeps, which end when the tab
// changes or another subscriber comes up.
#include "business/fYeWu.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>

#include "business/fYeWuPrivate.h"
#include "business/UndoRules.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "platform/Dialogs.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {

// The history list hands its key releases to the window.
class HistoryKeys : public QObject {
public:
    HistoryKeys(fYeWu* w) : QObject(w), w_(w) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (!k->isAutoRepeat())
                w_->Lvw_KeyUp(k->key());
        }
        return false;
    }

private:
    fYeWu* w_;
};

int columnNamed(ListView* lvw, const QString& name)
{
    for (int c = 0; c < lvw->ColumnCount(); ++c)
        if (lvw->ColumnText(c) == name)
            return c;
    return -1;
}

}  // namespace

void fYeWu::WireConfirmation()
{
    Lvw->installEventFilter(new HistoryKeys(this));
    // Reserved numbers belong to one subscriber on one tab; they stay unused
    // once the operator moves on.
    connect(tbsOptions, &QTabBar::currentChanged, this, [this] { reserved = Reserved(); });
    connect(txtLiuShuiHao, &QLineEdit::textChanged, this, [this] { reserved = Reserved(); });
}

void fYeWu::Lvw_KeyUp(int key)
{
    if (key != Qt::Key_Delete || Lvw->RowCount() == 0)
        return;
    try {
        const QString number = Lvw->Text(0, 0);
        const int periodColumn = columnNamed(Lvw, QStringLiteral("服务期限"));
        // The TV record as the window shows it: the end the question speaks
        // from, which the write checks is still the stored one.
        CopyBoxes();
        const business::TvRecord tv = session.tv;
        const QVariant shownEnd = tv.endDate ? QVariant(*tv.endDate) : QVariant();
        const QDate end = business::UndoEnd(periodColumn < 0 ? QString() : Lvw->Text(0, periodColumn), shownEnd);
        const QString question = QStringLiteral("是否删除当前用户最近的收费记录? 提示：删除最近的收费记录后，此用户的期限至")
                                 + yewu::DateText(end) + QStringLiteral("\r\r")
                                 + QStringLiteral("注意了，此操作也一并删除该次的收费记录！");
        if (!platform::AskYesNo(this, question, platform::MsgIcon::Exclamation))
            return;

        bool isNumber = false;
        const qint64 chargeNumber = number.toLongLong(&isNumber);
        dao::RecordsetPtr rs;
        if (isNumber)
            rs = dbMain->OpenRecordset(
                QStringLiteral("SELECT \"操作员\", \"收费日期\" FROM \"收费资料\" WHERE \"收费编号\" = ?"),
                dao::dbOpenSnapshot, {chargeNumber});
        if (!rs || rs->Eof()) {
            ShowMessage(QStringLiteral("没有找到当前的用户！"), sndWarning);
            return;
        }
        const QString takenBy = rs->Value(QStringLiteral("操作员")).toString();
        const QDate takenOn = rs->Value(QStringLiteral("收费日期")).toDate();
        rs->Close();
        // Only the operator who took the charge, on the day it was taken:
        // that is the whole of the authority to take it back.
        if (takenBy != sCaoZuoYuan) {
            ShowMessage(QStringLiteral("最近的费用不是您收取的，所以不能删除！"), sndWarning);
            return;
        }
        const QDate today = core::Today();
        if (takenOn != today) {
            ShowMessage(QStringLiteral("最近的费用不是今天收取的，所以不能删除！"), sndWarning);
            return;
        }

        // Another seat may have charged the subscriber, or changed his
        // record, since the list was filled: then nothing is taken back.
        business::UndoRequest undo;
        undo.chargeNumber = chargeNumber;
        undo.serial = tv.exists ? tv.serial : Values().entry.serial;
        if (tv.exists)
            undo.loadedEnd = shownEnd;
        undo.restoredEnd = end;
        undo.today = today;
        switch (business::WriteUndo(*dbMain, undo)) {
        case business::UndoResult::Undone:
            break;
        case business::UndoResult::Gone:
            ShowMessage(QStringLiteral("没有找到当前的用户！"), sndWarning);
            return;
        case business::UndoResult::NotNewest:
            ShowMessage(QStringLiteral("该用户的收费记录已被其他站点更改，请按F3重新检索!"), sndWarning);
            return;
        case business::UndoResult::TvChanged:
            ShowMessage(QStringLiteral("该用户的电视资料已被其他站点更改，请按F3重新检索!"), sndWarning);
            return;
        }
        const QString serial = undo.serial;
        delete Lvw->takeTopLevelItem(0);
        // The window shows the paid period as it now stands, and the fee
        // on screen is reckoned from there, so that the next charge is
        // written from the record as it is.
        if (bHasYeWuZiLiao && rDianShi) {
            rDianShi->SetIndex(QStringLiteral("流水号"));
            rDianShi->Seek(QStringLiteral("="), {serial});
            if (!rDianShi->NoMatch()) {
                DoSplashYeWuZiLiao();
                DoCalcYingJiao();
            }
        }
        ShowMessage(QStringLiteral("成功撤消上一次操作！"), sndWarning);
    } catch (...) {
        ShowErr();
    }
}
