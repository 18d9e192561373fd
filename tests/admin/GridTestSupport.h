#pragma once
// The grid editor on a database made by the schema code, connected as the
// program connects, with the administrator at the seat, a stand-in frame and
// the notices recorded. What the editor wrote is read back through a second
// connection of its own.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "admin/fMenu.h"
#include "admin/fZiLiaoSet.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "support/FakeFrame.h"
#include "support/Notices.h"
#include "support/TestEnv.h"

namespace gridtest {

inline QString U(const char* s)
{
    return QString::fromUtf8(s);
}

inline const QString kInvalid = QStringLiteral(
    "与其它数据重复(代码及名称等不能重复,或不允许空值,或者该条记录不完整,输入已经无效!请逐行录入完整的数据");
inline const QString kAreas = QStringLiteral("SELECT  区域代码,区域名称,建设费用,单位,说明  FROM 区域代码");
inline const QString kUsers = QStringLiteral("SELECT 编号,权限级别,姓名,设置时间,备注 FROM SysUser");

class GridWindow : public ::testing::Test {
public:
    void SetUp() override
    {
        testenv::ClearSettings();
        sDataPath = testenv::NewFolder(QStringLiteral("db")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(sDataPath, DbPassword());
        {
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
            db->Execute(U(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',150),('02','城西',80))"));
            db->Execute(U(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费")
                             VALUES ('A','普通',100,20,50,5),('B','高级',200,25,60,8))"));
            // A cashier's level: the operators' grid and the queries, nothing more.
            db->Execute(U(R"(INSERT INTO "权限设置" ("编号","权限级别","业务查询","人员设置") VALUES ('02','收费员',1,1))"));
            db->Execute(U(R"(INSERT INTO "SysUser" ("编号","权限级别","姓名","Password") VALUES ('02','收费员','张三','x'))"));
            db->Close();
        }
        ModDatabase::RegisterSqlFunctions();
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        LogIn(U("管理员"));
        bXiaoQiBanHao = true;
        bTongYiYeWuFei = true;
    }

    void TearDown() override
    {
        windows.clear();
        ModDatabase::CloseDb();
        rSystem.reset();
        rSysUser.reset();
        rQuanXian.reset();
        rRiZhi.reset();
        rPrintSetup.reset();
        rQiYi.reset();
        rXiaoQi.reset();
        sCaoZuoYuan.clear();
    }

    static void LogIn(const QString& name)
    {
        rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {name});
        sCaoZuoYuan = name;
    }

    // The editor on a source, shown (not modal), as the opener leaves it.
    fZiLiaoSet* Open(const QString& source, const QString& caption, bool bNew = false)
    {
        auto w = std::make_unique<fZiLiaoSet>();
        EXPECT_TRUE(w->Form_Load(source));
        w->SetCaption(caption);
        w->bNew = bNew;
        w->show();
        QApplication::processEvents();
        // Where the platform activates no window, as the activation would.
        if (!bNew && w->Grid->rowCount() == w->Model().Rows().size())
            w->Form_Activate();
        windows.push_back(std::move(w));
        return windows.back().get();
    }

    // The operator types into a cell (a check box cell: "1" checks it).
    static void Type(fZiLiaoSet* w, int line, const QString& column, const QString& text)
    {
        const int c = w->Model().ColumnOf(column);
        ASSERT_GE(c, 0) << column.toStdString();
        QTableWidgetItem* item = w->Grid->item(line, c);
        ASSERT_NE(item, nullptr);
        if (w->Model().Columns().at(c).type == dao::dbBoolean)
            item->setCheckState(text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        else
            item->setText(text);
    }
    static QString Shown(fZiLiaoSet* w, int line, const QString& column)
    {
        const int c = w->Model().ColumnOf(column);
        return w->Grid->item(line, c) ? w->Grid->item(line, c)->text() : QString();
    }
    // The line of the grid showing `value` in `column`, -1 without one.
    static int LineOf(fZiLiaoSet* w, const QString& column, const QString& value)
    {
        const int c = w->Model().ColumnOf(column);
        for (int line = 0; line < w->Grid->rowCount(); ++line)
            if (w->Grid->item(line, c) && w->Grid->item(line, c)->text() == value)
                return line;
        return -1;
    }
    static void SelectLines(fZiLiaoSet* w, int first, int last)
    {
        w->Grid->clearSelection();
        w->Grid->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, w->Grid->columnCount() - 1), true);
    }

    // One value read through a connection of its own.
    static QVariant Stored(const QString& sql, const QVariantList& params = {})
    {
        // The seat's own half-read statements end when its event loop idles.
        QCoreApplication::processEvents();
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword(), false, true);
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        const QVariant v = rs->Eof() ? QVariant() : rs->Value(0);
        rs->Close();
        db->Close();
        return v;
    }
    static long Count(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        return Stored(QStringLiteral("SELECT COUNT(*) FROM ") + dao::QuoteIdent(table)
                          + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                      params)
            .toLongLong();
    }
    // A statement run by another seat.
    static void OtherSeat(const QString& sql, const QVariantList& params = {})
    {
        QCoreApplication::processEvents();
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(sDataPath, DbPassword());
        db->Execute(sql, params);
        db->Close();
    }

    testenv::FakeFrame frame;
    testenv::Notices notices;
    std::vector<std::unique_ptr<fZiLiaoSet>> windows;
};

}  // namespace gridtest
