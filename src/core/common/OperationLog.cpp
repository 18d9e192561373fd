/*
 * Writes one operation row through rRiZhi and turns any failure, a missing recordset included,
 * into the error notice and a False answer.
 */
#include "core/common/OperationLog.h"

#include <QDateTime>

#include "platform/dao/Dao.h"
#include "platform/sound/AlertSound.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"

namespace modFunctions {

bool WriteLog(const QString& sOperation, bool bDone)
{
    try {
        // Thrown rather than returned, so a missing recordset reaches the same notices as a failed
        // write.
        if (!rRiZhi)
            throw AppError(AppError::errInvalidCall, QStringLiteral("日志记录集没有打开!"));
        // A row left pending by a failed call is completed, not doubled.
        if (rRiZhi->EditMode() == dao::dbEditNone)
            rRiZhi->AddNew();
        rRiZhi->SetValue(QStringLiteral("操作员"), sCaoZuoYuan);
        rRiZhi->SetValue(QStringLiteral("操作"), sOperation);
        rRiZhi->SetValue(QStringLiteral("是否完成"), bDone);
        rRiZhi->SetValue(QStringLiteral("时间"), QDateTime::currentDateTime());
        rRiZhi->Update();
        return true;
    } catch (...) {
        ShowErr();
        Notice(QStringLiteral("不能更新日志文件!"), sndError);
        return false;
    }
}

}  // namespace modFunctions
