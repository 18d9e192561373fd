/*
 * Checks the 业务查询 right, opens sSql as a paged recordset with its bound params, and has the single
 * fPView window list it under the wait cursor. The window's subtotal settings are set before
 * doFill, which fills from the open recordset. Any exception restores the cursor if it is set,
 * goes to ShowErr and answers -1.
 */
#include "queries/ShowQuery.h"

#include <QApplication>

#include "core/common/AppError.h"
#include "core/common/QueryRun.h"
#include "core/common/basGlobal.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "queries/fPView.h"

int ShowQuery(const QString& sSql, const QString& sTitle, int iListSUM, int iListSum1, int iListSum2,
               const QVariantList& params)
{
    if (modFunctions::NoRight(QStringLiteral("业务查询")))
        return -1;
    // Set only while the override cursor is pushed, so the catch restores it at most once and
    // never pops a cursor it did not set.
    bool waiting = false;
    try {
        if (!dbMain)
            throw AppError(AppError::errObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
        QueryRun run;
        // Paged: the list shows a page at a time, and the count in its
        // caption is one count of the statement, not a read of every row.
        const dao::RecordsetPtr rs = dbMain->OpenRecordset(sSql, dao::dbOpenPaged, params);
        fPView* window = fPView::Instance();
        fPView::Discard unlisted(window);
        // One flag per field plus one, all false, so no column of the new result stays hidden.
        window->bHideCol = QList<bool>(rs->Fields().Count() + 1, false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waiting = true;
        window->setStitle(sTitle);
        window->iListSUM = qint16(iListSUM);
        window->iListSum1 = qint16(iListSum1);
        window->iListSum2 = qint16(iListSum2);
        window->doFill(true, rs);
        // Reached only when doFill returned without throwing.
        unlisted.Keep();
        window->setFocus();
        QApplication::restoreOverrideCursor();
        waiting = false;
        return int(rs->RecordCount());
    } catch (...) {
        if (waiting)
            QApplication::restoreOverrideCursor();
        modFunctions::ShowErr();
    }
    return -1;
}
