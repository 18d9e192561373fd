#pragma once
// The operators of a small office for the tests of the password window and
// the hand-over window: a database made by the schema code and connected as
// the program connects, the built-in 管理员 logged in, the notices recorded.
//
//   编号  姓名      级别    Password
//   01    管理员    管理员  ""            (every right)
//   02    收费员甲  收费员  "jia"         (plain, as older files hold it)
//   03    收费员乙  收费员  hash of "Yi-9"
//   04    收费员丙  收费员  Null          (matches nothing)
//
// The level 收费员 holds only the right 缴费业务.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include <map>

#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/OperatorPassword.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/Notices.h"
#include "support/TestEnv.h"

namespace passtest {

inline const QString kAdmin = QStringLiteral("管理员");
inline const QString kJia = QStringLiteral("收费员甲");
inline const QString kYi = QStringLiteral("收费员乙");
inline const QString kBing = QStringLiteral("收费员丙");

// Made once per run: each hash costs a deliberate fraction of a second.
inline const QString& HashOf(const QString& plain)
{
    static std::map<QString, QString> made;
    auto it = made.find(plain);
    if (it == made.end())
        it = made.emplace(plain, OperatorPassword::Hash(plain)).first;
    return it->second;
}

class Operators : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = QDir(testenv::NewFolder(QStringLiteral("operators"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, DbPassword());
        Exec(R"(INSERT INTO "权限设置" ("编号","权限级别","缴费业务") VALUES ('02','收费员',1))");
        AddOperator(QStringLiteral("02"), kJia, QStringLiteral("jia"));
        AddOperator(QStringLiteral("03"), kYi, HashOf(QStringLiteral("Yi-9")));
        AddOperator(QStringLiteral("04"), kBing, QVariant());
        other = otherWs.OpenDatabase(path, DbPassword());
        sDataPath = path;
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        main = std::make_unique<QMainWindow>();
        main->resize(800, 600);
        main->show();
        SetMainWindow(main.get());
        LogIn(kAdmin);
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        main.reset();
        ModDatabase::CloseDb();
        if (other)
            other->Close();
        sCaoZuoYuan.clear();
    }

    // As the login leaves things: the operator's row current and the name set.
    void LogIn(const QString& name)
    {
        rSysUser->FindFirst(QStringLiteral(R"("姓名" = ?)"), {name});
        ASSERT_FALSE(rSysUser->NoMatch()) << name.toStdString();
        sCaoZuoYuan = name;
    }

    void AddOperator(const QString& key, const QString& name, const QVariant& password)
    {
        Exec(R"(INSERT INTO "SysUser" ("编号","权限级别","姓名","Password") VALUES (?,'收费员',?,?))",
             {key, name, password});
    }

    // The event loop idle for a moment, as between two things a person does:
    // the standing recordsets let go of the file then.
    static void Idle() { QCoreApplication::processEvents(); }

    // Runs a statement through a connection of its own, as another seat would.
    void Exec(const char* sql, const QVariantList& params = {})
    {
        Idle();
        if (other) {
            other->Execute(QString::fromUtf8(sql), params);
            return;
        }
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
        db->Execute(QString::fromUtf8(sql), params);
        db->Close();
    }

    // A value read through that connection.
    QVariant Read(const char* sql, const QVariantList& params = {})
    {
        auto rs = other->OpenRecordset(QString::fromUtf8(sql), dao::dbOpenSnapshot, params);
        const QVariant v = rs->Eof() ? QVariant() : rs->Value(0);
        rs->Close();
        return v;
    }

    // The stored password of the operator named so.
    QVariant Stored(const QString& name) { return Read(R"(SELECT "Password" FROM "SysUser" WHERE "姓名" = ?)", {name}); }

    // Every operator's password as it was set up.
    void ResetPasswords()
    {
        Exec(R"(UPDATE "SysUser" SET "Password" = CASE "编号" WHEN '01' THEN '' WHEN '02' THEN 'jia'
                                                            WHEN '03' THEN ? ELSE NULL END)",
             {HashOf(QStringLiteral("Yi-9"))});
    }

    // The 上机日志 rows as "operator/operation/done", oldest first.
    QStringList LogRows()
    {
        auto rs = other->OpenRecordset(QStringLiteral(R"(SELECT * FROM "上机日志" ORDER BY rowid)"), dao::dbOpenSnapshot);
        QStringList rows;
        for (; !rs->Eof(); rs->MoveNext())
            rows << rs->Value(QStringLiteral("操作员")).toString() + QLatin1Char('/')
                        + rs->Value(QStringLiteral("操作")).toString() + QLatin1Char('/')
                        + (rs->Value(QStringLiteral("是否完成")).toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        rs->Close();
        return rows;
    }

    // Chooses `name` in a combo as a click in its list does (a name not in
    // the list is typed into an editable box, or added to a list first).
    static void Choose(QComboBox* combo, const QString& name)
    {
        int i = combo->findText(name);
        if (i < 0) {
            if (combo->isEditable()) {
                combo->setEditText(name);
                return;
            }
            combo->addItem(name);
            i = combo->count() - 1;
        }
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }

    QString path;
    // Another seat's connection, through which the tests write and look.
    dao::Workspace otherWs;
    dao::DatabasePtr other;
    std::unique_ptr<QMainWindow> main;
    testenv::Notices notices;
};

}  // namespace passtest
