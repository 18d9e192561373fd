#pragma once
// The business window on a database made by the schema code, connected as
// the program connects, with the administrator logged in, a stand-in frame,
// the notices recorded and today's date fixed (Friday 2024-05-10).
#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "core/common/Today.h"
#include "business/fPayFind.h"
#include "business/fYeWu.h"
#include "printing/fPrint.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "support/FakeFrame.h"
#include "support/Notices.h"
#include "support/TestEnv.h"

namespace yewutest {

inline const QDate kToday(2024, 5, 10);

inline void SetSystem(const QString& key, const QString& value)
{
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), key, value);
}

class YeWuWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(kToday);
        sDataPath = testenv::NewFolder(QStringLiteral("db")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        {
            // What the administrator has set up before the first charge.
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
            db->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',150),('02','城西',80))"));
            db->Execute(QStringLiteral(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费")
                                         VALUES ('A','普通',100,20,50,5),('B','高级',200,25,60,8))"));
            db->Close();
        }
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {QStringLiteral("管理员")});
        sCaoZuoYuan = QStringLiteral("管理员");
        sngLiuShuiHao = 0;
        bXiaoQiBanHao = true;
        bTongYiYeWuFei = true;
    }

    void TearDown() override
    {
        delete fYeWu::Instance();
        delete fPayFind::Instance();
        delete fPrint::Instance();   // left open by a print-setup choice
        ModDatabase::CloseDb();
        rSystem.reset();
        rSysUser.reset();
        rQuanXian.reset();
        rRiZhi.reset();
        rPrintSetup.reset();
        rQiYi.reset();
        rXiaoQi.reset();
        sCaoZuoYuan.clear();
        core::SetTodayForTests(QDate());
    }

    static void Exec(const char* sql, const QVariantList& params = {})
    {
        dbMain->Execute(QString::fromUtf8(sql), params);
    }

    // A subscriber, and its TV record when `level` is not null.
    static void AddSubscriber(const QString& serial, const QString& number, const QString& name,
                              const QString& phone = QString(), const QString& address = QString(),
                              const QString& area = QStringLiteral("城东"))
    {
        Exec(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","身份证号","用户地址","区域名称","开户日期","原用户名")
                VALUES (?,?,?,?,?,?,?,?,?))",
             {serial, number, name, phone.isNull() ? QVariant() : QVariant(phone), QVariant(),
              address.isNull() ? QVariant() : QVariant(address), area, QStringLiteral("2020-03-01"),
              QStringLiteral("前户主")});
    }
    static void AddTv(const QString& serial, const QString& level, int terminals, int xuantong,
                      const QVariant& end = QStringLiteral("2024-05-31"), const QVariant& pending = QVariant())
    {
        Exec(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","缴费日期","终止日期","施工单号","备注","暂挂费用")
                VALUES (?,?,?,?,?,?,?,?,?))",
             {serial, level, terminals, xuantong, QStringLiteral("2024-02-03"), end, QStringLiteral("77"),
              QStringLiteral("备注一"), pending});
    }
    static void AddCharge(const QString& number, const QString& date, double total)
    {
        Exec(R"(INSERT INTO "收费资料" ("用户编号","业务类型","应收合计","收费日期","服务期限")
                VALUES (?,'缴费',?,?,'x'))",
             {number, total, date});
    }
    static long Count(const char* sql, const QVariantList& params = {})
    {
        auto rs = dbMain->OpenRecordset(QString::fromUtf8(sql), dao::dbOpenSnapshot, params);
        return rs->Value(0).toLongLong();
    }

    // The operator's level gets only `rights` (a level of its own).
    static void GrantOnly(const QStringList& rights)
    {
        Exec(R"(INSERT INTO "权限设置" ("编号","权限级别") VALUES ('09','收费员'))");
        for (const QString& right : rights)
            dbMain->Execute(QStringLiteral("UPDATE \"权限设置\" SET %1 = 1 WHERE \"权限级别\" = '收费员'")
                                .arg(dao::QuoteIdent(right)));
        rSysUser->Edit();
        rSysUser->SetValue(QStringLiteral("权限级别"), QStringLiteral("收费员"));
        rSysUser->Update();
        rQuanXian->Close();
        rQuanXian = dbMain->OpenRecordset(QStringLiteral("权限设置"), dao::dbOpenSnapshot);
    }

    fYeWu* Open(int tab)
    {
        fYeWu::doSetOptions(tab);
        return fYeWu::Instance();
    }

    // Types into the search box as an operator does, key by key.
    static void Type(QWidget* box, const QString& text)
    {
        QTest::keyClicks(box, text);
    }
    // One character as an input method types it (QTest knows ASCII only).
    static void TypeChar(QWidget* box, const QString& ch)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(box, &release);
    }
    static void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(target, key, mods);
    }

    // Loads a subscriber on the current tab the way the cashier does: its
    // serial typed in full into the search box.
    static void Load(fYeWu* w, const QString& serial)
    {
        w->txtLiuShuiHao->selectAll();
        Type(w->txtLiuShuiHao, serial);
    }

    testenv::FakeFrame frame;
    testenv::Notices notices;
};

}  // namespace yewutest
