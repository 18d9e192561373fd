#include "core/db/ModDatabase.h"

#include <mutex>

#include "platform/dao/Dao.h"
#include "core/common/AppError.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"

namespace ModDatabase {

int Outcome::ErrorNumber() const
{
    if (!error)
        return 0;
    try {
        std::rethrow_exception(error);
    } catch (const platform::NumberedError& e) {
        return e.Number();
    } catch (...) {
    }
    return -1;
}

namespace {

// The per-level business fees that came with version 7.63, in the order they
// are appended.
const char* const kNewFeeFields[] = {"迁移费", "报停费", "复机费", "过户费", "恢复费", "补卡费", "销户费"};

Outcome failed()
{
    return {DbState::Failed, std::current_exception()};
}

// Another seat's lock says nothing about the file's version: it is reported
// as what it is, and the operator may try again once the other seat is done.
// Anything else the check or the upgrade meets means the file is too old.
Outcome lockOrTooOld()
{
    const Outcome o = failed();
    if (o.ErrorNumber() == dao::errLocked)
        return o;
    return {DbState::TooOld, {}};
}

}  // namespace

dao::Database& Db()
{
    if (!dbMain || !dbMain->IsOpen())
        throw AppError(AppError::errObjectNotSet, QStringLiteral("数据库没有打开!"));
    return *dbMain;
}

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

Outcome ConnectDb()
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
    } catch (...) {
        return failed();
    }
    const Outcome version = CheckDbVersion();
    if (version.state != DbState::Ready)
        return version;
    return OpenStandingRecordsets();
}

Outcome CheckDbVersion()
{
    try {
        const QVariant ver = rSystem->Value(QStringLiteral("Ver"));
        if (!ver.isValid() || ver.isNull())
            return {DbState::TooOld, {}};
        if (vb::Val(ver.toString()) > 7.35)
            return {DbState::Ready, {}};
        return {DbState::NeedsUpgrade, {}};
    } catch (...) {
        return lockOrTooOld();
    }
}

Outcome UpgradeDbVersion()
{
    try {
        // One transaction: a failure part way (a field already there, a lock
        // of another seat) leaves the old version whole instead of a table
        // that is half new and a version that still says old.
        {
            dao::Transaction tx(*wsMain);
            QStringList zeros;
            for (const char* name : kNewFeeFields) {
                const QString field = QString::fromUtf8(name);
                dbMain->CreateField(QStringLiteral("电视费用"), field, dao::dbSingle);
                zeros << dao::QuoteIdent(field) + QStringLiteral(" = 0");
            }
            dbMain->Execute(QStringLiteral("UPDATE %1 SET ").arg(dao::QuoteIdent(QStringLiteral("电视费用")))
                            + zeros.join(QStringLiteral(", ")));
            rSystem->Edit();
            rSystem->SetValue(QStringLiteral("Ver"), QString::fromUtf8(kDbVersion));
            rSystem->Update();
            rSystem->Close();
            tx.Commit();
        }
    } catch (...) {
        return lockOrTooOld();
    }
    try {
        rSystem = dbMain->OpenRecordset(QStringLiteral("System"), dao::dbOpenTable);
    } catch (...) {
        return failed();
    }
    return {DbState::Upgraded, {}};
}

Outcome OpenStandingRecordsets()
{
    try {
        rSysUser = dbMain->OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenDynaset);
        rQuanXian = dbMain->OpenRecordset(QStringLiteral("权限设置"), dao::dbOpenSnapshot);
        rRiZhi = dbMain->OpenRecordset(QStringLiteral("上机日志"), dao::dbOpenDynaset);
        rPrintSetup = dbMain->OpenRecordset(QStringLiteral("PrintSetup"), dao::dbOpenDynaset);
        rSystem = dbMain->OpenRecordset(QStringLiteral("System"), dao::dbOpenTable);
        rQiYi = dbMain->OpenRecordset(QStringLiteral("区域代码"), dao::dbOpenTable);
        rXiaoQi = dbMain->OpenRecordset(QStringLiteral("小区代码"), dao::dbOpenTable);
        return {DbState::Ready, {}};
    } catch (...) {
        return failed();
    }
}

}  // namespace ModDatabase
