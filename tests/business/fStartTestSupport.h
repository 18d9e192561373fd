#pragma once
// The initial-entry window on a database made by the schema code, connected
// as the program connects, with the administrator logged in, a stand-in
// frame, the notices recorded and today's date fixed (Friday 2024-05-10).
// Two areas, two TV levels and two districts are set up: 0101 (东一) whose
// next subscriber is number 12, and 0102 (东二) with no number stored yet.
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "business/fStart.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "support/FakeFrame.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "widgets/cMsg.h"

namespace starttest {

inline const QDate kToday(2024, 5, 10);

// A text from a UTF-8 literal.
inline QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The first row of `table` whose `column` equals `key`, every field by name
// (empty without one).
inline QVariantMap Row(const char* table, const char* column, const QString& key)
{
    auto rs = dbMain->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(dao::QuoteIdent(s(table)),
                                                                                          dao::QuoteIdent(s(column))),
                                    dao::dbOpenSnapshot, {key});
    QVariantMap row;
    if (!rs->Eof())
        for (int i = 0; i < rs->Fields().Count(); ++i)
            row.insert(rs->Fields()[i].Name(), rs->Value(i));
    return row;
}

// The focus is on `ctl` (or inside it, as in an editable combo).
// A subscriber loaded, as a look-up by serial loads him.
inline void Load(fStart* w, const QString& serial)
{
    w->txtLiuShuiHao->setText(serial);
    w->DoSplashYongHu();
}

inline bool Focused(fStart* w, QWidget* ctl)
{
    QWidget* f = w->focusWidget();
    return f && (f == ctl || ctl->isAncestorOf(f));
}

// Enter, where the operator's focus stands.
inline void Enter(fStart* w)
{
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
}

class StartWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        core::SetTodayForTests(kToday);
        sDataPath = testenv::NewFolder(QStringLiteral("db")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        {
            // What the administrator has set up before the initial entry.
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
            db->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',150),('02','城西',80))"));
            db->Execute(QStringLiteral(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费")
                                         VALUES ('A','普通',100,20,50,5),('B','高级',200,25,60,8))"));
            db->Execute(QStringLiteral(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES ('0101','东一',12),('0102','东二',NULL))"));
            db->Execute(QStringLiteral(R"(UPDATE "System" SET "Start" = 0)"));
            db->Close();
        }
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {QStringLiteral("管理员")});
        sCaoZuoYuan = QStringLiteral("管理员");
        sngLiuShuiHao = 0;
        bXiaoQiBanHao = true;
    }

    void TearDown() override
    {
        delete fStart::Instance();
        ModDatabase::CloseDb();
        rSystem.reset();
        rSysUser.reset();
        rQuanXian.reset();
        rRiZhi.reset();
        rPrintSetup.reset();
        rQiYi.reset();
        rXiaoQi.reset();
        sCaoZuoYuan.clear();
        sngLiuShuiHao = 0;
        core::SetTodayForTests(QDate());
    }

    static void Exec(const char* sql, const QVariantList& params = {})
    {
        dbMain->Execute(QString::fromUtf8(sql), params);
    }
    // The first column of the first row of a SELECT (invalid without a row).
    static QVariant Value(const char* sql, const QVariantList& params = {})
    {
        auto rs = dbMain->OpenRecordset(QString::fromUtf8(sql), dao::dbOpenSnapshot, params);
        return rs->Eof() ? QVariant() : rs->Value(0);
    }
    static long Count(const char* sql, const QVariantList& params = {}) { return Value(sql, params).toLongLong(); }

    // A stored subscriber without TV data.
    static void AddSubscriber(const QString& serial, const QString& number, const QString& name,
                              const QString& phone = QString(), const QString& id = QString(),
                              const QString& address = QString(), const QString& area = QStringLiteral("城东"))
    {
        const auto orNull = [](const QString& s) { return s.isNull() ? QVariant() : QVariant(s); };
        Exec(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","身份证号","用户地址","区域名称","开户日期","原用户名")
                VALUES (?,?,?,?,?,?,?,?,?))",
             {serial, number, name, orNull(phone), orNull(id), orNull(address), area, QStringLiteral("2020-03-01"),
              QStringLiteral("前户主")});
    }
    // Its TV record: a running subscriber unless `type` says otherwise
    // ("报停" or "强停", with the day of the stop and what is still owed).
    static void AddTv(const QString& serial, const QString& level, int terminals, int xuantong,
                      const QString& end = QStringLiteral("2024-12-31"), const QString& type = QStringLiteral("开户"),
                      const QVariant& stopped = QVariant(), const QVariant& pending = QVariant())
    {
        Exec(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","缴费日期","终止日期","操作时间","业务类型","报停状态","暂挂费用","备注")
                VALUES (?,?,?,?,?,?,?,?,?,?,?))",
             {serial, level, terminals, xuantong, QStringLiteral("2024-01-05"), end,
              stopped.isValid() ? stopped : QVariant(QStringLiteral("2024-01-05")), type,
              type == QStringLiteral("开户") ? 0 : 1, pending, QStringLiteral("老用户")});
    }

    // Opens the window as the start-up does.
    static fStart* Open()
    {
        fStart::Show();
        return fStart::Instance();
    }

    // Types as an operator does, key by key.
    static void Type(QWidget* box, const QString& text) { QTest::keyClicks(box, text); }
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

    testenv::FakeFrame frame;
    testenv::Notices notices;
};

}  // namespace starttest
