// A logged-in main window on a fresh database, for the tests of its menu
// commands: the operator 管理员, with every right, or a level without any.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "shell/fMain.h"
#include "support/TestEnv.h"

namespace menutest {

class MenuSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        sDataPath = testenv::NewFolder(QStringLiteral("menu-session")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {QStringLiteral("管理员")});
        w = std::make_unique<fMain>();
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
    }
    // The logged-in operator's level has no right at all.
    void WithoutRights()
    {
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "权限设置" ("编号","权限级别") VALUES ('09','收费员'))"));
        rSysUser->Edit();
        rSysUser->SetValue(QStringLiteral("权限级别"), QStringLiteral("收费员"));
        rSysUser->Update();
        rQuanXian->Close();
        rQuanXian = dbMain->OpenRecordset(QStringLiteral("权限设置"), dao::dbOpenSnapshot);
    }
    std::unique_ptr<fMain> w;
};

}  // namespace menutest
