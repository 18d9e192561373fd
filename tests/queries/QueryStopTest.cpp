// A query a person starts cannot freeze the seat or lock the others out:
// a saved query planted to run for minutes is stopped by the time limit and
// by 取消 on its progress window, each with its notice, and the seat goes on;
// another seat pays meanwhile and waits no more than a second or so; a page
// of the result list stopped half-way shows none of its rows; a query whose
// time would go into one call of a function ends at once; a query stopped
// before it listed anything leaves no empty list behind.
#include "QueriesTestSupport.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include "platform/settings/Settings.h"
#include "queries/ShowQuery.h"
#include "queries/fQuery.h"
#include "support/FakeFrame.h"
#include "support/ForkedSeat.h"
#include "support/ModalHand.h"
#include "support/Notices.h"

using querytest::ConnectedDb;

namespace {

const QString kCrossJoin = QStringLiteral("自查询");
const int kCharges = 30000;   // the join is 9 * 10^8 rows: a long while

const QString kLimitNotice = QStringLiteral("查询超过了 0.3 秒的时间限制，已停止。请缩小查询的范围后再试。");

class QueryStop : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        addCharges(kCharges);
        dbMain->CreateQueryDef(kCrossJoin, QStringLiteral("SELECT count(*) FROM \"收费资料\" a, \"收费资料\" b"));
        fQuery::Show();
        w = fQuery::Existing();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        delete fQuery::Existing();
        testenv::ClearSettings();
        ConnectedDb::TearDown();
    }
    // The window again, listing the saved queries made since.
    void reopen()
    {
        delete fQuery::Existing();
        fQuery::Show();
        w = fQuery::Existing();
        ASSERT_NE(w, nullptr);
    }
    void run(const QString& name)
    {
        for (int r = 0; r < w->Lvw->RowCount(); ++r) {
            if (fQuery::ItemName(w->Lvw->Row(r)) == name) {
                w->Lvw->setCurrentItem(w->Lvw->Row(r));
                w->Lvw_ItemClick(w->Lvw->Row(r));
                w->cmdRun->click();
                return;
            }
        }
        ADD_FAILURE() << "no item " << name.toStdString();
    }

    testenv::FakeFrame frame;
    fQuery* w = nullptr;
};

// The limit (a setting, tiny here) stops the saved query: the notice says
// so, nothing is listed, and the next query of the seat runs as ever.
TEST_F(QueryStop, TheTimeLimitStopsASavedQuery)
{
    querytest::SetQueryTimeLimit(QStringLiteral("0.3"));
    testenv::Notices notices;
    run(kCrossJoin);
    ASSERT_EQ(notices.Texts(), QStringList{kLimitNotice});
    EXPECT_EQ(notices.list[0].sound, sndWarning);
    EXPECT_EQ(fPView::Existing(), nullptr);

    notices.Clear();
    querytest::SetQueryTimeLimit(QStringLiteral("30"));
    run(QStringLiteral("收费资料"));
    EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
    fPView* v = fPView::Existing();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("收费资料  总数: %1").arg(kCharges));
    EXPECT_EQ(shown(v), QStringLiteral("1-100"));
}

// After a second the progress window "查询" shows; its 取消 stops the query.
TEST_F(QueryStop, CancelOnTheProgressWindowStopsIt)
{
    QStringList windows;
    testenv::ModalHand hand([&](QWidget* modal) {
        windows << modal->windowTitle();
        querytest::PressCancel(modal);
    });
    testenv::Notices notices;
    QElapsedTimer clock;
    clock.start();
    run(kCrossJoin);
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(windows, QStringList{QStringLiteral("查询")});
    EXPECT_EQ(notices.Texts(), QStringList{querytest::kCancelNotice});
    EXPECT_EQ(fPView::Existing(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Another seat pays while the saved query runs: its charge row is written
// in its transaction after a wait of about a second, and the query stops
// to let it, saying why.
TEST_F(QueryStop, AnotherSeatPaysWhileTheQueryRuns)
{
    const QString path = dbMain->Name();
    testenv::ForkedSeat payer([&](int in, int out) {
        dao::Workspace seat;
        const dao::DatabasePtr file = seat.OpenDatabase(path, querytest::kPassword);
        testenv::ForkedSeat::Tell(out, 'r');
        testenv::ForkedSeat::Hear(in);
        QElapsedTimer waited;
        waited.start();
        try {
            dao::Transaction tx(seat);
            file->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"用户编号\", \"实缴合计\") VALUES ('PAID', 15)"));
            tx.Commit();
        } catch (const dao::DaoError& e) {
            return e.Number() == dao::errLocked ? 3 : 4;
        }
        testenv::ForkedSeat::Tell(out, char(qMin<qint64>(waited.elapsed() / 100, 120)));   // tenths of a second
        return 0;
    });
    ASSERT_EQ(payer.Receive(), 'r');
    // The progress window shows while the query holds the file.
    bool told = false;
    testenv::ModalHand hand([&](QWidget*) {
        if (!told)
            payer.Send('g');
        told = true;
    });
    testenv::Notices notices;
    run(kCrossJoin);
    // A seat never told while the query ran (no window showed) goes now; one
    // told has written and may be gone, and its pipe with it.
    if (!told)
        payer.Send('g');
    EXPECT_EQ(notices.Texts(), QStringList{querytest::kGaveWayNotice});
    const char tenths = payer.Receive();
    EXPECT_EQ(payer.Wait(), 0);
    EXPECT_LE(int(tenths), 20);
    EXPECT_EQ(dbMain->OpenRecordset(QStringLiteral("SELECT count(*) FROM \"收费资料\" WHERE \"用户编号\" = 'PAID'"),
                                    dao::dbOpenSnapshot)
                  ->Value(0)
                  .toInt(),
              1);
}

// 下一页 on a list whose rows from the 151st on take minutes each: the page
// is stopped half-way, none of its rows is shown, and 下一页 stays to read
// it again from its first row.
TEST_F(QueryStop, AStoppedPageShowsNoneOfItsRows)
{
    const QString slowRows = QStringLiteral(
        "SELECT a.\"收费编号\", CASE WHEN a.\"收费编号\" <= 150 THEN 0 "
        "ELSE (SELECT count(*) FROM \"收费资料\" b, \"收费资料\" c) END AS \"慢\" "
        "FROM \"收费资料\" a ORDER BY a.\"收费编号\"");
    fPView* v = list(slowRows);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(shown(v), QStringLiteral("1-100"));

    querytest::SetQueryTimeLimit(QStringLiteral("0.3"));
    testenv::Notices notices;
    v->cmdNext->click();
    EXPECT_EQ(notices.Texts(), QStringList{kLimitNotice});
    EXPECT_EQ(shown(v), QStringLiteral("none"));
    EXPECT_TRUE(v->cmdNext->isEnabled());
    EXPECT_EQ(v->rFill->AbsolutePosition(), 100);
}

// Saved queries whose time would go into single calls of LIKE (the engine's
// own matcher tries every way of placing the wildcards: 20 s and more for
// one text of a thousand characters), once for the whole statement and once
// per row: each ends at once with its answer, and another seat that pays
// without pause all the while waits for none of its payments.
TEST_F(QueryStop, AQueryInOneCallEndsAtOnceWhileAnotherSeatPays)
{
    querytest::SetQueryTimeLimit(QStringLiteral("8"));
    dbMain->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES ('01', '城东'), ('02', '城西')"));
    const struct {
        const char* name;
        const char* sql;
    } queries[] = {
        {"一次", R"(SELECT "区域名称" FROM "区域代码" WHERE printf('%.*c', 1000, 'a') LIKE '%a%a%a%b')"},
        {"每行", R"(SELECT "区域名称" FROM "区域代码" WHERE printf('%.*c', 600, 'a') || "区域名称" LIKE '%a%a%a%b')"},
    };
    for (const auto& q : queries)
        dbMain->CreateQueryDef(QString::fromUtf8(q.name), QString::fromUtf8(q.sql));
    reopen();
    const QString path = dbMain->Name();
    for (const auto& q : queries) {
        SCOPED_TRACE(q.name);
        testenv::ForkedSeat payer([&](int in, int out) { return querytest::PayUntilTold(path, in, out); });
        ASSERT_EQ(payer.Receive(), 'r');
        testenv::Notices notices;
        payer.Send('g');
        QElapsedTimer clock;
        clock.start();
        run(QString::fromUtf8(q.name));
        EXPECT_LT(clock.elapsed(), 2000);
        payer.Send('s');
        EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
        fPView* v = fPView::Existing();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(q.name) + QStringLiteral("  总数: 0 "));
        EXPECT_EQ(payer.Receive(), 'A') << "payments failed";
        EXPECT_LE(int(payer.Receive()), 15) << "tenths of the longest wait";
        EXPECT_EQ(payer.Wait(), 0);
    }
}

// A result whose first rows come at once but whose count takes minutes,
// cancelled on its progress window, from the saved queries and from a
// list of the menus: no empty result list is left open. A list that stood
// before stays as it was.
TEST_F(QueryStop, ACancelledQueryLeavesNoEmptyList)
{
    const QString pairs = QStringLiteral("SELECT a.\"收费编号\" FROM \"收费资料\" a, \"收费资料\" b");
    dbMain->CreateQueryDef(QStringLiteral("配对"), pairs);
    reopen();
    testenv::ModalHand hand([&](QWidget* modal) { querytest::PressCancel(modal); });
    const std::function<void()> ways[] = {
        [&] { run(QStringLiteral("配对")); },
        [&] { ShowQuery(pairs, QStringLiteral("配对"), 0, 0, 0, {}); },
    };
    for (bool listStood : {false, true}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(listStood ? "a list stood" : "no list");
            delete fPView::Existing();
            if (listStood)
                ASSERT_NE(list(querytest::kCharges, QStringLiteral("收费")), nullptr);
            testenv::Notices notices;
            way();
            EXPECT_EQ(notices.Texts(), QStringList{querytest::kCancelNotice});
            if (listStood) {
                ASSERT_NE(fPView::Existing(), nullptr);
                EXPECT_EQ(fPView::Existing()->windowTitle(), QStringLiteral("收费  总数: %1").arg(kCharges));
            } else {
                EXPECT_EQ(fPView::Existing(), nullptr);
            }
        }
    }
}

}  // namespace
