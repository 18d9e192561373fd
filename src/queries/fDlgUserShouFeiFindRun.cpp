// The charge query's two results: the list of charges (列表) and the
// per-area statistics (统计). The dialog closes before either shows.
#include "queries/fDlgUserShouFeiFind.h"

#include <QComboBox>
#include <QPushButton>

#include "core/common/QueryRun.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "platform/Dialogs.h"
#include "printing/modPrintOut.h"
#include "queries/ChargeStats.h"
#include "queries/ShowQuery.h"
#include "queries/fPView.h"
#include "widgets/cMsg.h"

bool fDlgUserShouFeiFind::Getsql()
{
    std::optional<queries::ChargeList> list = queries::BuildChargeQuery(Taken());
    if (!list) {
        objMsg()->DisplayAlert(this, QStringLiteral("请选择业务类型!"), 3000, sndWarning);
        return false;
    }
    m_list = std::move(list);
    return true;
}

void fDlgUserShouFeiFind::cmdOk_Click()
{
    // Without a service there is nothing to list: the dialog stays open.
    if (!Getsql())
        return;
    const queries::ChargeList list = *m_list;
    close();
    if (ShowQuery(list.statement.sql, list.Title(), 0, 0, 0, list.statement.params) < 0)
        return;
    if (fPView* w = fPView::Existing())
        w->TongJi();
}

void fDlgUserShouFeiFind::cmdTongJi_Click()
{
    const queries::ChargeChoices c = Taken();
    // No counts broadband: Esc or the close box counts nothing, and the
    // dialog stays as it was.
    const platform::Answer answer = platform::AskYesNoOrCancel(this, queries::AreaQuestion(c.period),
                                                               platform::MsgIcon::Question);
    if (answer == platform::Answer::Cancel)
        return;
    const bool tv = answer == platform::Answer::Yes;
    const QString item = tv ? QStringLiteral("01") : QStringLiteral("02");
    const QString word = tv ? QStringLiteral("电视") : QStringLiteral("宽带");
    queries::StatsTable table;
    try {
        if (!dbMain)
            throw dao::DaoError(dao::errObjectInvalid, QStringLiteral("数据库没有打开。"));
        QueryRun run;
        table = queries::AreaStats(*dbMain, c.period, c.operatorName, item, c.areas);
    } catch (...) {
        // A count that failed shows no table: the dialog stays open.
        modFunctions::ShowErr();
        return;
    }
    close();
    modPrintOut::PrintCollections(true, queries::AreaHeads(), queries::AreaCells(table), queries::AreaTitle(word), 1);
}
