// A query a person started: stopped by the time limit, by the person's
// 取消 (the tick), and for another seat that waits to write (a real seat,
// forked); nothing else may run on the connection while its tick turns the
// event loop; an ordinary statement runs to its end undisturbed.
#include "DaoTestSupport.h"
#include "support/ForkedSeat.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace dao;
using daotest::ErrorOf;

namespace {

using Seat = testenv::ForkedSeat;

// 10^9 rows: a long while, unless it is stopped.
const QString kEndless = QStringLiteral("SELECT count(*) FROM \"收费资料\" a, \"收费资料\" b, \"收费资料\" c");

long countOf(Database& db, const QString& sql)
{
    return db.OpenRecordset(sql, dbOpenSnapshot)->Value(0).toInt();
}

class QueryWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = daotest::NewDbPath();
        db = daotest::CreateFixture(ws, path);
        // 1000 charges more: the three-way join is 10^9 rows.
        db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                   "INSERT INTO \"收费资料\" (\"用户编号\", \"实缴合计\") SELECT 'W' || i, 1 FROM n"));
        charges = countOf(*db, QStringLiteral("SELECT count(*) FROM \"收费资料\""));
    }
    Workspace ws;
    QString path;
    DatabasePtr db;
    long charges = 0;
};

struct Stop {
    int number = 0;
    QString text;
    QString statement;
};

template <typename F>
Stop stopOf(F&& f)
{
    try {
        f();
    } catch (const DaoError& e) {
        return {e.Number(), e.Description(), e.Statement()};
    }
    return {};
}

// The limit counts from the watch's start; the text names it; the watch
// then stops every further statement at once, and the connection is as
// before when it is gone. An ordinary statement under a watch is untouched.
TEST_F(QueryWatchTest, TheTimeLimitStopsTheQuery)
{
    {
        QueryWatch watch(*db, {0, {}, {}});
        EXPECT_EQ(countOf(*db, QStringLiteral("SELECT count(*) FROM \"收费资料\" a, \"收费资料\" b")),
                  charges * charges);
        EXPECT_EQ(watch.Stopped(), 0);
    }
    int told = 0;
    QElapsedTimer clock;
    {
        // The clock starts before the watch's own, so that it reads at least
        // what the watch read when it stopped.
        clock.start();
        QueryWatch watch(*db, {300, {}, [&](const DaoError& why) { told = why.Number(); }});
        const Stop stop = stopOf([&] { db->OpenRecordset(kEndless, dbOpenSnapshot); });
        EXPECT_EQ(stop.number, errQueryTimeLimit);
        EXPECT_EQ(stop.text, QStringLiteral("查询超过了 0.3 秒的时间限制，已停止。请缩小查询的范围后再试。"));
        EXPECT_EQ(stop.statement, kEndless);
        EXPECT_TRUE(IsQueryStop(stop.number));
        EXPECT_EQ(told, errQueryTimeLimit);
        EXPECT_EQ(watch.Stopped(), errQueryTimeLimit);
        EXPECT_GE(clock.elapsed(), 300);
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_EQ(ErrorOf([&] { countOf(*db, QStringLiteral("SELECT count(*) FROM \"收费资料\"")); }),
                  errQueryTimeLimit);
    }
    EXPECT_EQ(countOf(*db, QStringLiteral("SELECT count(*) FROM \"收费资料\"")), charges);
    db->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"用户编号\") VALUES ('AFTER')"));
    EXPECT_EQ(countOf(*db, QStringLiteral("SELECT count(*) FROM \"收费资料\"")), charges + 1);
}

// The person's 取消 comes through the tick, which is called every
// kTickMs or so while the statement runs, with the time since the start;
// meanwhile no other statement may run on the connection, and a watch made
// inside one leaves it to the outer one.
TEST_F(QueryWatchTest, TheTickCancelsAndNothingElseRunsMeanwhile)
{
    int ticks = 0;
    qint64 last = -1;
    bool monotonic = true;
    int inside = -1;
    QueryWatch::Options options;
    options.tick = [&](qint64 elapsed) {
        ++ticks;
        monotonic = monotonic && elapsed >= last;
        last = elapsed;
        if (inside < 0)
            inside = ErrorOf([&] { countOf(*db, QStringLiteral("SELECT count(*) FROM \"收费资料\"")); });
        return elapsed >= 400;
    };
    QueryWatch watch(*db, options);
    QueryWatch inner(*db, {1, {}, {}});   // would stop at once if it governed
    EXPECT_EQ(stopOf([&] { db->OpenRecordset(kEndless, dbOpenSnapshot); }).number, errQueryCancelled);
    EXPECT_EQ(inside, errInUse);
    EXPECT_TRUE(monotonic);
    EXPECT_GE(last, 400);
    EXPECT_GE(ticks, 2);
    EXPECT_LE(ticks, int(last / QueryWatch::kTickMs) + 2);
    EXPECT_EQ(inner.Stopped(), 0);
    EXPECT_EQ(watch.Stopped(), errQueryCancelled);
}

// Another seat pays while the long query runs: its charge is written in
// one transaction, waiting for the read no more than about a second, and
// the read stops to let it.
TEST_F(QueryWatchTest, AWriterWaitsNoMoreThanASecondOrSo)
{
    Seat payer([this](int in, int out) {
        Workspace seat;
        auto file = seat.OpenDatabase(path, daotest::kPassword);
        Seat::Tell(out, 'r');
        Seat::Hear(in);
        QElapsedTimer waited;
        waited.start();
        try {
            Transaction tx(seat);
            file->Execute(QStringLiteral("INSERT INTO \"收费资料\" (\"用户编号\", \"实缴合计\") VALUES ('PAID', 15)"));
            tx.Commit();
        } catch (const DaoError& e) {
            return e.Number() == errLocked ? 3 : 4;
        }
        Seat::Tell(out, char(qMin<qint64>(waited.elapsed() / 100, 120)));   // tenths of a second
        return 0;
    });
    ASSERT_EQ(payer.Receive(), 'r');
    bool told = false;
    QueryWatch::Options options;
    options.tick = [&](qint64) {
        // The statement is in the engine and holds the file's read lock.
        if (!told)
            payer.Send('g');
        told = true;
        return false;
    };
    Stop stop;
    {
        QueryWatch watch(*db, options);
        stop = stopOf([&] { db->OpenRecordset(kEndless, dbOpenSnapshot); });
    }
    EXPECT_EQ(stop.number, errQueryGaveWay);
    EXPECT_EQ(stop.text, QStringLiteral("其他工作站正在保存数据，查询已停止，以免耽误他们。请稍后再查询一次。"));
    const char tenths = payer.Receive();
    EXPECT_EQ(payer.Wait(), 0);
    EXPECT_GE(int(tenths), QueryWatch::kGiveWayMs / 100 - 1);
    EXPECT_LE(int(tenths), 20);
    EXPECT_EQ(countOf(*db, QStringLiteral("SELECT count(*) FROM \"收费资料\" WHERE \"用户编号\" = 'PAID'")), 1);
}

}  // namespace
