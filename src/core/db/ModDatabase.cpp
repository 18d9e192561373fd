#include "core/db/ModDatabase.h"

#include <QEventLoop>
#include <QWidget>
#include <QTimer>

#include <mutex>

#include "platform/dao/Dao.h"
#include "core/Frame.h"
#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"
#include "core/common/modFunctions.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "widgets/cMsg.h"

namespace ModDatabase {
namespace {

void closeSplash()
{
    if (core::Frame* f = core::TheFrame())
        f->CloseSplash();
}

void endRun()
{
    if (core::Frame* f = core::TheFrame())
        f->EndRun();
}

// The wait keeps the alert's timers and the painting going (the notice it
// follows must be seen), but no keyboard or mouse event is delivered, so no
// command of the operator runs inside it.
void waitPainting(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

PauseFunction& pauseFunction()
{
    static PauseFunction f = waitPainting;
    return f;
}

// The per-level business fees that came with version 7.63, in the order they
// are appended.
const char* const kNewFeeFields[] = {"迁移费", "报停费", "复机费", "过户费", "恢复费", "补卡费", "销户费"};

}  // namespace

void CloseDb()
{
    try {
        if (dbMain && dbMain->IsOpen())
            dbMain->Close();
    } catch (...) {
    }
    try {
        if (wsMain)
            wsMain->Close();
    } catch (...) {
    }
}

void PauseProgram(int milliseconds)
{
    if (pauseFunction())
        pauseFunction()(milliseconds);
}

PauseFunction SetPauseFunction(PauseFunction pause)
{
    PauseFunction old = std::move(pauseFunction());
    pauseFunction() = std::move(pause);
    return old;
}

void RegisterSqlFunctions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        dao::RegisterFunction(QStringLiteral("Val"), 1, [](const QVariantList& args) -> QVariant {
            const QVariant& v = args.value(0);
            if (!v.isValid() || v.isNull())
                return QVariant();   // Null in, Null out, as SQL's own functions do
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double:
                return v.toDouble();
            default:
                break;
            }
            try {
                return vb::Val(v.toString());
            } catch (const AppError& e) {
                throw dao::DaoError(e.Number(), e.Description());
            }
        });
    });
}

bool ConnectDb()
{
    RegisterSqlFunctions();
    // Everything of an earlier connection is let go before a new one is made:
    // its recordsets then answer "object no longer valid" (3420) instead of
    // reading a file this seat no longer works on, and this seat no longer
    // counts as holding the old file open.
    CloseDb();
    // A workspace that cannot be made is its caller's failure, not a
    // connection failure.
    wsMain = std::make_shared<dao::Workspace>();
    try {
        dbMain = wsMain->OpenDatabase(sDataPath, DbPassword(), false, false);
        rSystem = dbMain->OpenRecordset(QStringLiteral("System"), dao::dbOpenTable);
        if (!CheckDbVersion()) {
            closeSplash();
            endRun();
            objMsg()->DisplayAlert(MainWindow(),
                                   QStringLiteral("数据库") + sDataPath
                                       + QStringLiteral("版本太低，请联系程序开发商提供数据库升级服务！"),
                                   3000, sndWarning);
            PauseProgram(5000);
            return false;
        }
        rSysUser = dbMain->OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenDynaset);
        rQuanXian = dbMain->OpenRecordset(QStringLiteral("权限设置"), dao::dbOpenSnapshot);
        rRiZhi = dbMain->OpenRecordset(QStringLiteral("上机日志"), dao::dbOpenDynaset);
        rPrintSetup = dbMain->OpenRecordset(QStringLiteral("PrintSetup"), dao::dbOpenDynaset);
        rSystem = dbMain->OpenRecordset(QStringLiteral("System"), dao::dbOpenTable);
        rQiYi = dbMain->OpenRecordset(QStringLiteral("区域代码"), dao::dbOpenTable);
        rXiaoQi = dbMain->OpenRecordset(QStringLiteral("小区代码"), dao::dbOpenTable);
        return true;
    } catch (...) {
        closeSplash();
        modFunctions::ShowErr();
        return false;
    }
}

bool CheckDbVersion()
{
    try {
        const QVariant ver = rSystem->Value(QStringLiteral("Ver"));
        if (!ver.isValid() || ver.isNull())
            return false;
        if (vb::Val(ver.toString()) > 7.35)
            return true;

        closeSplash();
        objMsg()->DisplayAlert(
            MainWindow(),
            QStringLiteral("检测到您的数据库非7.35以上版本,系统稍候升级您的数据库。如果以后出现错误：请手动升级您的系统数据库!")
                + QLatin1Char('\n') + QStringLiteral("若其它机子联接了此数据库的系统，请退出后再按下确定！"),
            3000, sndWarning);
        PauseProgram(5000);

        // One transaction: a failure part way (a field already there, a lock
        // of another seat) leaves the old version whole instead of a table
        // that is half new and a version that still says old.
        {
            dao::Transaction tx(*wsMain);
            QStringList zeros;
            for (const char* name : kNewFeeFields) {
                const QString field = QString::fromUtf8(name);
                dbMain->CreateField(QStringLiteral("电视费用"), field, dao::dbSingle);
                zeros << QLatin1Char('"') + field + QStringLiteral("\" = 0");
            }
            dbMain->Execute(QStringLiteral("UPDATE \"电视费用\" SET ") + zeros.join(QStringLiteral(", ")));
            rSystem->Edit();
            rSystem->SetValue(QStringLiteral("Ver"), QString::fromUtf8(kDbVersion));
            rSystem->Update();
            rSystem->Close();
            tx.Commit();
        }

        objMsg()->DisplayAlert(MainWindow(), QStringLiteral("数据库版本已自动升级到7.63"), 3000, sndInfo);
        rSystem = dbMain->OpenRecordset(QStringLiteral("System"), dao::dbOpenTable);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ModDatabase
