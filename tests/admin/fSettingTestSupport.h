#pragma once
// The settings dialog on a database made by the schema code, connected as the
// program connects, with the administrator logged in, a stand-in frame and
// the notices recorded. The dialog is shown modeless, so that its notices
// stay modeless too; ShowSettings is tried with a hand on its modal window.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "admin/fSetting.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "support/FakeFrame.h"
#include "support/Notices.h"
#include "support/TestEnv.h"

namespace settingstest {

inline const QString kUnset = QStringLiteral("<unset>");
// A level whose name holds both separators of a settings path.
inline const QString kOddLevel = QStringLiteral("城/乡\\级");

inline QString SystemKey(const QString& key)
{
    return GetSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), key, kUnset);
}
inline void SetSystemKey(const QString& key, const QString& value)
{
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), key, value);
}

class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        sDataPath = testenv::NewFolder(QStringLiteral("db")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        {
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
            db->Execute(QStringLiteral(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费")
                                         VALUES ('A','普通',100,20,50,5),('B',?,200,25,60,8),('C','Title',200,25,60,8))"),
                        {kOddLevel});
            db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","用户地址","区域名称","开户日期")
                                         VALUES ('000001','01010001','张三','幸福路1号','城东','2024-01-05'))"));
            db->Execute(QStringLiteral(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","施工单号")
                                         VALUES ('000001','普通',1,1,'099'))"));
            db->Execute(QStringLiteral(R"(UPDATE "System" SET "Start" = 1, "ShiGongDan" = 99)"));
            db->Close();
        }
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {QStringLiteral("管理员")});
        sCaoZuoYuan = QStringLiteral("管理员");
        bXiaoQiBanHao = false;
        bTongYiYeWuFei = false;
    }

    void TearDown() override
    {
        dlg.reset();
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
        sCaoZuoYuan.clear();
    }

    fSetting* Open()
    {
        dlg = std::make_unique<fSetting>();
        dlg->show();
        return dlg.get();
    }

    // A value of the file, read on a connection of its own.
    QVariant FileValue(const QString& sql) const
    {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword(), false, true);
        const QVariant v = db->OpenRecordset(sql, dao::dbOpenSnapshot)->Value(0);
        db->Close();
        return v;
    }
    long LogRows() const
    {
        return FileValue(QStringLiteral(R"(SELECT COUNT(*) FROM "上机日志" WHERE "操作" = '系统设置')")).toLongLong();
    }

    testenv::FakeFrame frame;
    testenv::Notices notices;
    std::unique_ptr<fSetting> dlg;
};

}  // namespace settingstest
