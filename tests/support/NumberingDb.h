#pragma once
// A fresh empty database as the program's one connection, for the tests of
// the numbering of new subscribers: areas, subscribers and districts added
// by the case, the serial not yet found.
#include <QDir>
#include <QVariant>
#include <gtest/gtest.h>

#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/TestEnv.h"

namespace testenv {

class NumberingDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSettings();
        const QString path = QDir(NewFolder(QStringLiteral("numbering"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, DbPassword());
        sDataPath = path;
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        sngLiuShuiHao = 0;
    }
    void TearDown() override
    {
        sngLiuShuiHao = 0;
        if (dbMain && dbMain->IsOpen())
            dbMain->Close();
        if (wsMain)
            wsMain->Close();
    }

    static void addArea()
    {
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称") VALUES ('01','城区'))"));
    }
    static void addSubscriber(const QString& serial, const QString& number)
    {
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号") VALUES (?,?))"), {serial, number});
    }
    static void addDistrict(const QString& code, const QVariant& maxNo)
    {
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES (?,?,?))"),
                        {code, QStringLiteral("小区") + code, maxNo});
    }
};

}  // namespace testenv
