// The main window's business keys over the business window: the release of
// Shift+F3 after a payment is no key typed into the search box, so it loads
// nobody, and the serial typed next replaces the last.
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "business/fYeWu.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "business/PayEntry.h"
#include "shell/fMain.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"
#include "support/Notices.h"
#include "support/TestEnv.h"

namespace {

// The fixture has two subscribers, 000001 and 000002, on the same level and end date, with the
// administrator signed in.
class BusinessKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(QDate(2024, 5, 10));
        SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("PrintSet"), QStringLiteral("0"));
        sDataPath = testenv::NewFolder(QStringLiteral("keys")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        {
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
            for (const char* sql : {
                     R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',150))",
                     R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费")
                        VALUES ('A','普通',100,20,50,5))",
                     R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","区域名称","开户日期")
                        VALUES ('000001','A0010001','张三','城东','2020-03-01'),('000002','A0010002','李四','城东','2020-03-01'))",
                     R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","缴费日期","终止日期")
                        VALUES ('000001','普通',1,1,'2024-02-03','2024-05-31'),('000002','普通',1,1,'2024-02-03','2024-05-31'))"})
                db->Execute(QString::fromUtf8(sql));
            db->Close();
        }
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        // The global user recordset is moved to the administrator, and the same name is set as the
        // operator, so the business keys run under that user.
        rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {QStringLiteral("管理员")});
        sCaoZuoYuan = QStringLiteral("管理员");
        sngLiuShuiHao = 0;
        // Every dialog is answered true with no data, so confirmations never wait. The answerer in
        // force before is kept and put back first in TearDown.
        previous = platform::SetDialogAnswerer([](const platform::DialogRequest&) {
            return platform::DialogAnswer{true, {}};
        });
    }
    void TearDown() override
    {
        platform::SetDialogAnswerer(previous);
        w.reset();
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
        sCaoZuoYuan.clear();
        core::SetTodayForTests(QDate());
    }
    // Counts the charge rows. Each payment made in the test adds one.
    static long Charges()
    {
        auto rs = dbMain->OpenRecordset(QStringLiteral(R"(SELECT count(*) FROM "收费资料")"), dao::dbOpenSnapshot);
        return rs->Value(0).toLongLong();
    }
    std::unique_ptr<fMain> w = std::make_unique<fMain>();
    testenv::Notices notices;
    platform::DialogAnswerer previous;
};

}  // namespace

TEST_F(BusinessKeys, ShiftF3AfterAPaymentLoadsNobodyAndTheNextSerialReplacesTheLast)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->mnuYWDianShiShouFei->trigger();
    fYeWu* yw = fYeWu::Instance();
    ASSERT_NE(yw, nullptr);
    // The target is the widget with application focus. When there is none, it falls back to the
    // business window's own focus widget, so keys land where the cashier's would.
    const auto here = [yw] { return QApplication::focusWidget() ? QApplication::focusWidget() : yw->focusWidget(); };

    // A month paid for 000001, the keys as the cashier presses them.
    QTest::keyClicks(here(), QStringLiteral("000001"));
    // The six typed digits alone load the subscriber; no Enter is pressed.
    ASSERT_TRUE(yw->YongHuLoaded());
    yw->txtYWMonth->setFocus();
    QTest::keyClicks(yw->txtYWMonth, QStringLiteral("1"));
    // F12 is pressed until a charge appears, at most ten times. The assert that follows requires
    // exactly one.
    for (int i = 0; i < 10 && Charges() == 0; ++i)
        QTest::keyClick(here(), Qt::Key_F12);
    ASSERT_EQ(Charges(), 1);
    // After the payment nobody is loaded, yet the serial stays in the box.
    ASSERT_FALSE(yw->YongHuLoaded());
    ASSERT_EQ(yw->txtLiuShuiHao->text(), QStringLiteral("000001"));

    // Shift+F3 is the main window's 电视报停.
    QTest::keyClick(here(), Qt::Key_F3, Qt::ShiftModifier);
    // Shift+F3 moves to tab 3. It leaves nobody loaded, the name empty and OK disabled.
    EXPECT_EQ(yw->YeWuOption(), 3);
    EXPECT_FALSE(yw->YongHuLoaded());
    EXPECT_EQ(yw->txtName->text(), QString());
    EXPECT_FALSE(yw->cmdOk->isEnabled());
    // The old serial is left selected, so the next typing replaces it instead of appending to it.
    EXPECT_EQ(yw->txtLiuShuiHao->selectedText(), QStringLiteral("000001"));

    QTest::keyClicks(here(), QStringLiteral("000002"));
    EXPECT_EQ(yw->txtLiuShuiHao->text(), QStringLiteral("000002"));
    ASSERT_TRUE(yw->YongHuLoaded());
    // Loading 000002 proves that the typed serial replaced the last one.
    EXPECT_EQ(yw->txtName->text(), QStringLiteral("李四"));
}

// What the payment row says of a months text that is no count and of an
// amount received beyond the money range reads whole at 1024 × 768.
SCREENS_TEST_F(BusinessKeys, BusinessWindowPaymentRefusals)
{
    w->resize(1024, 768);
    w->show();
    fYeWu::doSetOptions(2);
    fYeWu* yw = fYeWu::Instance();
    ASSERT_NE(yw, nullptr);
    // The same wait as the screens test, so the labels are measured at their laid-out width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return yw->isVisible() && yw->width() > 600; }, 5000));
    QTest::keyClicks(yw->txtLiuShuiHao, QStringLiteral("000001"));
    ASSERT_TRUE(yw->YongHuLoaded());
    // This is the unwrapped-label rule of the screens check: the text's width may exceed the
    // contents width by at most one pixel.
    const auto whole = [](QLabel* l) {
        return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width() + 1;
    };

    yw->txtYWMonth->setFocus();
    QTest::keyClicks(yw->txtYWMonth, QStringLiteral("3"));
    yw->txtYWjiaolai->setFocus();
    yw->txtYWjiaolai->selectAll();
    // A nineteen-digit amount received lies beyond the money range, and the change label then
    // shows kReceivedBeyondRange.
    QTest::keyClicks(yw->txtYWjiaolai, QStringLiteral("1000000000000000000"));
    ASSERT_EQ(yw->lblYWZhaoShu->text(), business::kReceivedBeyondRange);
    EXPECT_TRUE(whole(yw->lblYWZhaoShu));
    screencheck::Shot(w.get(), QStringLiteral("1024x768-2-收款超出范围"));

    yw->txtYWMonth->setText(QStringLiteral("99-3"));
    // setText changes the text without key events. The End key gives the box a key event without
    // altering "99-3", and the amount-due label then shows kMonthsNotWhole.
    QTest::keyClick(yw->txtYWMonth, Qt::Key_End);
    ASSERT_EQ(yw->lblYWYingJiao->text(), business::kMonthsNotWhole);
    EXPECT_TRUE(whole(yw->lblYWYingJiao));
    screencheck::Shot(w.get(), QStringLiteral("1024x768-2-月数不是整数"));
}
