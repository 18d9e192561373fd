// The period dialog's two results: the charge records (记录) in the result
// list window, and the statistics per operator (统计) in the list printer's
// preview.
#include "queries/fRPDangBanHuiZong.h"

#include "core/common/QueryRun.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "printing/modPrintOut.h"
#include "queries/ChargeStats.h"
#include "queries/ShowQuery.h"
#include "queries/fPView.h"
#include "widgets/cMsg.h"

void fRPDangBanHuiZong::cmdOk_Click()
{
    const queries::RecordChoices c = Taken();
    sShouFeiSql = queries::ChargeRecords(c.period, c.operatorName);
    // Hidden, not closed: the next opening keeps the operator chosen.
    QDialog::done(QDialog::Accepted);
    if (ShowQuery(sShouFeiSql.sql, queries::ChargeRecordsTitle(c.operatorName), 0, 0, 0, sShouFeiSql.params) < 0)
        return;
    try {
        if (fPView* w = fPView::Existing())
            w->setStitle(QStringLiteral("收费记录明细表"));
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fRPDangBanHuiZong::cmdTongJi_Click()
{
    const queries::RecordChoices c = Taken();
    QStringList cells;
    try {
        if (!dbMain)
            throw dao::DaoError(dao::errObjectInvalid, QStringLiteral("数据库没有打开。"));
        if (queries::AllOperators(c.operatorName)) {
            QueryRun run;
            cells = queries::OperatorCells(queries::OperatorStats(*dbMain, c.period, c.operators), c.period);
        } else {
            std::optional<queries::ChargeSums> sums;
            {
                QueryRun run;
                sums = queries::OneOperatorStats(*dbMain, c.period, c.operatorName);
            }
            if (!sums) {
                objMsg()->DisplayAlert(this, QStringLiteral("没有收费资料!"), 3000, sndWarning);
                return;
            }
            cells = queries::OneOperatorCells(c.operatorName, *sums, c.period);
        }
    } catch (...) {
        // A count that failed shows no table: the dialog stays open.
        modFunctions::ShowErr();
        return;
    }
    unload();
    modPrintOut::PrintCollections(true, queries::OperatorHeads(), cells, QStringLiteral("收费统计表"), 1);
}
