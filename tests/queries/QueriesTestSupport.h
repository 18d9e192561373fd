#pragma once
// A database made by the schema code, connected as the program connects it,
// with the administrator logged in, for the tests of the result list.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "queries/ShowQuery.h"
#include "queries/fPView.h"
#include "support/ForkedSeat.h"
#include "support/TestEnv.h"
#include "widgets/ListView.h"

// Texts as they read in a failure message.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace querytest {

const QString kPassword = QStringLiteral("test-key");

// The charges listed by most cases: 收费编号 1..n in order.
const QString kCharges = QStringLiteral("SELECT \"收费编号\", \"用户编号\" FROM \"收费资料\" ORDER BY \"收费编号\"");

class ConnectedDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = testenv::NewFolder("db") + "/tvdata.Dat";
        CreateEmptyDatabase(path, kPassword);
        wsMain = std::make_shared<dao::Workspace>();
        dbMain = wsMain->OpenDatabase(path, kPassword);
        rSysUser = dbMain->OpenRecordset("SysUser", dao::dbOpenDynaset);
        rSysUser->FindFirst("\"姓名\" = ?", {QStringLiteral("管理员")});
        rQuanXian = dbMain->OpenRecordset("权限设置", dao::dbOpenSnapshot);
        sCaoZuoYuan = QStringLiteral("管理员");
    }

    void TearDown() override
    {
        delete fPView::Existing();
        core::SetTodayForTests(QDate());
        rJiBue.reset();
        rSysUser.reset();
        rQuanXian.reset();
        if (dbMain)
            dbMain->Close();
        dbMain.reset();
        wsMain.reset();
        sCaoZuoYuan.clear();
    }

    // Charges 收费编号 1..n, 用户编号 "U<n>".
    void addCharges(int n)
    {
        dbMain->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO \"收费资料\" (\"收费编号\", \"用户编号\") SELECT i, 'U' || i FROM n")
                            .arg(n));
    }

    // The rows on show as "first-last" by their text (收费编号), data rows only.
    static QString shown(const fPView* w)
    {
        const ListView* lvw = w->Lvw;
        if (lvw->RowCount() == 0)
            return QStringLiteral("none");
        return lvw->Text(0, 0) + QLatin1Char('-') + lvw->Text(lvw->RowCount() - 1, 0);
    }

    static QStringList row(const ListView* lvw, int r)
    {
        QStringList texts;
        for (int c = 0; c < lvw->ColumnCount(); ++c)
            texts << lvw->Text(r, c);
        return texts;
    }

    static QStringList headers(const ListView* lvw)
    {
        QStringList texts;
        for (int c = 0; c < lvw->ColumnCount(); ++c)
            texts << lvw->ColumnText(c);
        return texts;
    }

    // The result list as the program opens it.
    static fPView* list(const QString& sql, const QString& title = QStringLiteral("列表"), int sum = 0,
                        int from = 0, int to = 0)
    {
        ShowQuery(sql, title, sum, from, to);
        return fPView::Existing();
    }
};

// The seat's time limit of a person's query, in seconds as typed.
inline void SetQueryTimeLimit(const QString& seconds)
{
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("QueryTimeLimit"), seconds);
}

// Presses the 取消 of the window, as the person does.
inline void PressCancel(QWidget* window)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("取消"))
            QTest::mouseClick(b, Qt::LeftButton);
}

// The notices of a query stopped by 取消 and of one that gave way.
const QString kCancelNotice = QStringLiteral("查询已取消。");
const QString kGaveWayNotice =
    QStringLiteral("其他工作站正在保存数据，查询已停止，以免耽误他们。请稍后再查询一次。");

// A seat of its own (testenv::ForkedSeat's body) that tells 'r' once the file
// is open, pays from the first word it hears, one transaction a payment,
// until told again; then tells how many payments failed ('A': none) and the
// longest wait of one, in tenths of a second.
inline int PayUntilTold(const QString& path, int in, int out)
{
    dao::Workspace seat;
    const dao::DatabasePtr file = seat.OpenDatabase(path, kPassword);
    testenv::ForkedSeat::Tell(out, 'r');
    testenv::ForkedSeat::Hear(in);
    int failed = 0;
    qint64 longest = 0;
    for (pollfd told{in, POLLIN, 0}; poll(&told, 1, 0) == 0;) {
        QElapsedTimer waited;
        waited.start();
        try {
            dao::Transaction tx(seat);
            file->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"用户编号\", \"实缴合计\") VALUES ('PAID', 15)"));
            tx.Commit();
        } catch (const dao::DaoError& e) {
            if (e.Number() != dao::errLocked)
                return 4;
            ++failed;
        }
        longest = qMax(longest, waited.elapsed());
    }
    testenv::ForkedSeat::Tell(out, char('A' + qMin(failed, 50)));
    testenv::ForkedSeat::Tell(out, char(qMin<qint64>(longest / 100, 120)));
    return 0;
}

}  // namespace querytest
