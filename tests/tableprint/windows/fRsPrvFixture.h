#pragma once
// A database made by the schema code with a few charges, a stand-in main
// window, and the result a list would hand to the table print preview.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/TestEnv.h"
#include "tableprint/fRsPrv.h"

namespace previewtest {

class PreviewDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        const QString path = testenv::NewFolder("db") + "/tvdata.Dat";
        CreateEmptyDatabase(path, QStringLiteral("test-key"));
        wsMain = std::make_shared<dao::Workspace>();
        dbMain = wsMain->OpenDatabase(path, QStringLiteral("test-key"));
        main = std::make_unique<QWidget>();
        main->setWindowTitle(QStringLiteral("main"));
        SetMainWindow(main.get());
    }

    void TearDown() override
    {
        SetMainWindow(nullptr);
        main.reset();   // takes any preview still open along
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (dbMain)
            dbMain->Close();
        dbMain.reset();
        wsMain.reset();
    }

    // Charges 收费编号 1..n, each for a subscriber "U<n>" with an amount.
    void addCharges(int n)
    {
        dbMain->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\", \"业务类型\", \"实缴合计\", "
                                       "\"操作员\") SELECT i, 'U' || i, '缴费', 10.5 * i, '管理员' FROM n")
                            .arg(n));
    }

    // The charges as the result list holds them.
    dao::RecordsetPtr charges()
    {
        return dbMain->OpenRecordset(QStringLiteral("SELECT \"收费编号\", \"用户编号\", \"业务类型\", \"实缴合计\", "
                                                    "\"操作员\" FROM \"收费资料\" ORDER BY \"收费编号\""),
                                     dao::dbOpenPaged);
    }

    std::unique_ptr<QWidget> main;
};

}  // namespace previewtest
