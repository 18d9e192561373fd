// Several seats on one file: other processes (forked from the test) write
// at the same time, hold the file locked, or die in the middle of a
// transaction. Processes wait for each other through pipes, never by sleeping.
#include "DaoTestSupport.h"
#include "platform/dao/DaoPrivate.h"
#include "support/ForkedSeat.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <thread>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dao;
using daotest::ErrorOf;

namespace {

using Seat = testenv::ForkedSeat;

void tell(int fd, char c)
{
    Seat::Tell(fd, c);
}

char hear(int fd)
{
    return Seat::Hear(fd);
}

long count(Database& db, const QString& where)
{
    return db.OpenRecordset(QStringLiteral("SELECT count(*) FROM ") + where, dbOpenSnapshot)->Value(0).toInt();
}

class DaoSeatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = daotest::NewDbPath();
        Workspace ws;
        daotest::CreateFixture(ws, path)->Close();
    }
    QString path;
};

TEST_F(DaoSeatsTest, TwoSeatsWriteTheSameFileAtOnce)
{
    constexpr int kRounds = 40;
    // Each round is one business transaction as the program writes it: find
    // the shared counter row, add a charge, raise the counter through
    // Edit/Update, commit. Both seats run it at once; no round may fail and
    // no raise may be lost.
    auto work = [this](const QString& seat) {
        return [this, seat](int in, int out) {
            Workspace ws;
            auto db = ws.OpenDatabase(path, daotest::kPassword);
            auto charges = db->OpenRecordset(QStringLiteral("收费资料"), dbOpenTable);
            auto cards = db->OpenRecordset(QStringLiteral("PrintRecord"), dbOpenTable);
            cards->SetIndex(QStringLiteral("流水号"));
            tell(out, 'r');
            hear(in);
            for (int i = 0; i < kRounds; ++i) {
                ws.BeginTrans();
                cards->Seek(QStringLiteral("="), {QStringLiteral("000001")});
                charges->AddNew();
                charges->SetValue(QStringLiteral("用户编号"), seat);
                charges->SetValue(QStringLiteral("次数"), i);
                charges->Update();
                cards->Edit();
                cards->SetValue(QStringLiteral("业务打印"), cards->Value(QStringLiteral("业务打印")).toInt() + 1);
                cards->Update();
                ws.CommitTrans();
            }
            return 0;
        };
    };
    Seat a(work(QStringLiteral("A")));
    Seat b(work(QStringLiteral("B")));
    ASSERT_EQ(a.Receive(), 'r');
    ASSERT_EQ(b.Receive(), 'r');
    a.Send('g');
    b.Send('g');
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);

    Workspace ws;
    auto db = ws.OpenDatabase(path, daotest::kPassword);
    EXPECT_TRUE(db->IntegrityCheck().isEmpty());
    EXPECT_EQ(count(*db, QStringLiteral("收费资料 WHERE 用户编号 = 'A'")), kRounds);
    EXPECT_EQ(count(*db, QStringLiteral("收费资料 WHERE 用户编号 = 'B'")), kRounds);
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord WHERE 流水号 = '000001' AND 业务打印 = %1").arg(3 + 2 * kRounds)), 1);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT max(收费编号) FROM 收费资料"), dbOpenSnapshot)->Value(0).toInt(),
              3 + 2 * kRounds);
}

TEST_F(DaoSeatsTest, ASeatLockedOutPastTheTimeoutGets3260)
{
    Seat holder([this](int in, int out) {
        Workspace ws;
        auto db = ws.OpenDatabase(path, daotest::kPassword);
        ws.BeginTrans();
        db->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('HELD01')"));
        tell(out, 'l');
        hear(in);
        ws.CommitTrans();
        return 0;
    });
    ASSERT_EQ(holder.Receive(), 'l');

    Workspace ws;
    ws.SetBusyTimeout(150);
    auto db = ws.OpenDatabase(path, daotest::kPassword);
    // Reading goes on while the other seat holds its write lock.
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord")), 2);
    // Writing waits for the timeout, then gives up with 3260, whichever way it writes.
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(ErrorOf([&] { db->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('MINE01')")); }), errLocked);
    EXPECT_GE(waited.elapsed(), 140);
    auto charges = db->OpenRecordset(QStringLiteral("收费资料"), dbOpenTable);
    EXPECT_EQ(ErrorOf([&] { charges->AddNew(); }), errLocked);
    auto cards = db->OpenRecordset(QStringLiteral("PrintRecord"), dbOpenDynaset);
    // Outside a transaction Edit takes no lock, and Update is refused;
    // inside one, Edit takes the write lock and is refused itself.
    cards->Edit();
    cards->SetValue(QStringLiteral("业务打印"), 9);
    try {
        cards->Update();
        ADD_FAILURE() << "Update went through a held lock";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.Number(), errLocked);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("锁定")));
    }
    cards->CancelUpdate();
    ws.BeginTrans();
    EXPECT_EQ(ErrorOf([&] { cards->Edit(); }), errLocked);
    EXPECT_EQ(cards->EditMode(), dbEditNone);
    ws.Rollback();

    holder.Send('c');
    EXPECT_EQ(holder.Wait(), 0);
    db->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('MINE01')"));
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord")), 4);
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord WHERE 业务打印 = 9")), 0);
    EXPECT_TRUE(db->IntegrityCheck().isEmpty());
}

TEST_F(DaoSeatsTest, ASeatKilledInATransactionLeavesNoRowsAndASoundFile)
{
    Seat victim([this](int in, int out) {
        Workspace ws;
        auto db = ws.OpenDatabase(path, daotest::kPassword);
        // A small cache makes the engine write changed pages into the file
        // before the commit, so the kill lands in the middle of real writing.
        db->Execute(QStringLiteral("PRAGMA cache_size = 8"));
        ws.BeginTrans();
        db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                   "INSERT INTO 收费资料 (用户编号, 收费日期, 次数) SELECT 'K' || i, '2024-01-01', i FROM n"));
        auto rs = db->OpenRecordset(QStringLiteral("用户资料"), dbOpenTable);
        rs->AddNew();
        rs->SetValue(QStringLiteral("流水号"), QStringLiteral("KILL01"));
        rs->SetValue(QStringLiteral("用户编号"), QStringLiteral("KILL01"));
        rs->Update();
        tell(out, 'w');
        hear(in);   // killed while waiting here
        ws.CommitTrans();
        return 0;
    });
    ASSERT_EQ(victim.Receive(), 'w');
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal")));
    const qint64 sizeWhileWriting = QFileInfo(path).size();
    victim.Kill();
    EXPECT_EQ(victim.Wait(), -SIGKILL);

    Workspace ws;
    auto db = ws.OpenDatabase(path, daotest::kPassword);
    EXPECT_EQ(count(*db, QStringLiteral("收费资料")), 3);
    EXPECT_EQ(count(*db, QStringLiteral("用户资料")), 4);
    EXPECT_TRUE(db->IntegrityCheck().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    EXPECT_GT(sizeWhileWriting, 0);
    // And the file takes new work.
    auto rs = db->OpenRecordset(QStringLiteral("收费资料"), dbOpenTable);
    rs->AddNew();
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), 4);
    rs->Update();
}

TEST_F(DaoSeatsTest, AnIdleSeatOfAnotherProcessKeepsAnExclusiveOpenOut)
{
    Seat idle([this](int in, int out) {
        Workspace ws;
        auto db = ws.OpenDatabase(path, daotest::kPassword);
        tell(out, 'o');
        hear(in);
        db->Close();
        tell(out, 'c');
        hear(in);
        return 0;
    });
    ASSERT_EQ(idle.Receive(), 'o');
    Workspace ws;
    ws.SetBusyTimeout(100);
    EXPECT_EQ(ErrorOf([&] { ws.OpenDatabase(path, daotest::kPassword, true); }), errInUse);
    // A normal open beside it is fine.
    ws.OpenDatabase(path, daotest::kPassword)->Close();
    idle.Send('x');
    ASSERT_EQ(idle.Receive(), 'c');
    auto mine = ws.OpenDatabase(path, daotest::kPassword, true);
    EXPECT_TRUE(mine->IntegrityCheck().isEmpty());
    idle.Send('x');
    EXPECT_EQ(idle.Wait(), 0);
}

TEST_F(DaoSeatsTest, ACommitRefusedWith3260StaysOpenToRetryOrRollBack)
{
    // A seat in a long read (a backup, say) keeps a commit from finishing.
    Seat reader([this](int in, int out) {
        Workspace ws;
        auto db = ws.OpenDatabase(path, daotest::kPassword);
        auto* raw = static_cast<sqlite3*>(db->Handle());
        for (;;) {
            if (sqlite3_exec(raw, "BEGIN; SELECT count(*) FROM 收费资料;", nullptr, nullptr, nullptr) != SQLITE_OK)
                return 1;
            tell(out, 'r');
            if (hear(in) != 'n')
                break;
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            tell(out, 'd');
            hear(in);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        return 0;
    });
    ASSERT_EQ(reader.Receive(), 'r');

    Workspace ws;
    ws.SetBusyTimeout(150);
    auto db = ws.OpenDatabase(path, daotest::kPassword);
    {
        Transaction tx(ws);
        db->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('RETRY1')"));
        EXPECT_EQ(ErrorOf([&] { tx.Commit(); }), errLocked);
        EXPECT_TRUE(tx.Active());
        EXPECT_EQ(ws.TransactionLevel(), 1);
        reader.Send('n');   // the read ends; the commit is asked again
        ASSERT_EQ(reader.Receive(), 'd');
        tx.Commit();
        EXPECT_FALSE(ws.InTransaction());
    }
    reader.Send('g');
    ASSERT_EQ(reader.Receive(), 'r');   // reading again
    {
        Transaction tx(ws);
        db->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('GIVEUP')"));
        EXPECT_EQ(ErrorOf([&] { tx.Commit(); }), errLocked);
    }   // given up: rolled back
    EXPECT_FALSE(ws.InTransaction());
    reader.Send('x');
    EXPECT_EQ(reader.Wait(), 0);
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord WHERE 流水号 = 'RETRY1'")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord WHERE 流水号 = 'GIVEUP'")), 0);
    db->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('AFTER1')"));
    EXPECT_TRUE(db->IntegrityCheck().isEmpty());
}

// A backup reads the whole file in one go and says so. Seats that wait
// behind it past their own limit neither fail while it reads nor the moment
// it is over: the seat ahead still has to commit then, and each gets its
// whole limit again. Here the backup says it is done a little before it lets
// go of its read, as a backup that closes its connection does.
TEST_F(DaoSeatsTest, SeatsWaitingBehindABackupPayOnceItIsOver)
{
    constexpr int kLimitMs = 1000;
    Seat backup([this](int in, int out) {
        Workspace ws;
        auto db = ws.OpenDatabase(path, daotest::kPassword);
        auto* raw = static_cast<sqlite3*>(db->Handle());
        // Its own descriptor, kept open to the end: closing it would drop
        // the engine's locks of this process.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd < 0 || detail::LockByte(fd, detail::kLongReadByte, F_RDLCK, false) != 0)
            return 1;
        if (sqlite3_exec(raw, "BEGIN; SELECT count(*) FROM 收费资料;", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 2;
        tell(out, 'r');
        hear(in);
        detail::UnlockByte(fd, detail::kLongReadByte);
        tell(out, 'e');
        hear(in);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        tell(out, 'c');
        hear(in);
        return 0;
    });
    ASSERT_EQ(backup.Receive(), 'r');
    Workspace ws;
    ws.SetBusyTimeout(kLimitMs);
    auto db = ws.OpenDatabase(path, daotest::kPassword);

    // The seat ahead: it has written and waits to commit.
    Seat ahead([this](int in, int out) {
        Workspace ws;
        ws.SetBusyTimeout(kLimitMs);
        auto db = ws.OpenDatabase(path, daotest::kPassword);
        hear(in);
        Transaction tx(ws);
        db->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('AHEAD1')"));
        tell(out, 'w');
        try {
            tx.Commit();
        } catch (const DaoError& e) {
            std::fprintf(stderr, "the seat ahead: %s\n", e.what());
            return 3;
        }
        return 0;
    });
    ahead.Send('g');
    ASSERT_EQ(ahead.Receive(), 'w');

    // This seat queues behind it. Meanwhile another thread plays the backup:
    // it lets both limits run out, says the read is over, and lets go of the
    // read half a limit later.
    QElapsedTimer clock;
    clock.start();
    std::thread ender([&] {
        while (clock.elapsed() < kLimitMs + 200)
            poll(nullptr, 0, 20);
        backup.Send('e');
        EXPECT_EQ(backup.Receive(), 'e');
        const qint64 over = clock.elapsed();
        while (clock.elapsed() < over + kLimitMs / 2)
            poll(nullptr, 0, 20);
        backup.Send('c');
        EXPECT_EQ(backup.Receive(), 'c');
    });
    int error = 0;
    try {
        Transaction tx(ws);
        db->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('BEHIND')"));
        tx.Commit();
    } catch (const DaoError& e) {
        error = e.Number();
    }
    ender.join();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ahead.Wait(), 0);
    backup.Send('x');
    EXPECT_EQ(backup.Wait(), 0);
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord WHERE 流水号 IN ('AHEAD1', 'BEHIND')")), 2);
}

TEST_F(DaoSeatsTest, ASeatWritingWithoutPauseDoesNotShutOutThePayingSeats)
{
    // One seat writes transaction after transaction; three cashiers pay at
    // short intervals meanwhile. Each waits its turn: none of their payments
    // may fail (the limit is the default busy timeout, 5 s).
    constexpr int kPayments = 12;
    Seat writer([this](int in, int out) {
        Workspace ws;
        auto db = ws.OpenDatabase(path, daotest::kPassword);
        auto charges = db->OpenRecordset(QStringLiteral("收费资料"), dbOpenTable);
        tell(out, 'r');
        pollfd p{in, POLLIN, 0};
        int written = 0;
        while (poll(&p, 1, 0) == 0) {
            Transaction tx(ws);
            charges->AddNew();
            charges->SetValue(QStringLiteral("用户编号"), QStringLiteral("W"));
            charges->Update();
            tx.Commit();
            ++written;
        }
        return written > 0 ? 0 : 1;
    });
    ASSERT_EQ(writer.Receive(), 'r');
    auto cashier = [this](const QString& seat) {
        return [this, seat](int, int) {
            Workspace ws;
            auto db = ws.OpenDatabase(path, daotest::kPassword);
            auto charges = db->OpenRecordset(QStringLiteral("收费资料"), dbOpenTable);
            auto cards = db->OpenRecordset(QStringLiteral("PrintRecord"), dbOpenTable);
            cards->SetIndex(QStringLiteral("流水号"));
            int failed = 0;
            for (int i = 0; i < kPayments; ++i) {
                try {
                    Transaction tx(ws);
                    cards->Seek(QStringLiteral("="), {QStringLiteral("000001")});
                    charges->AddNew();
                    charges->SetValue(QStringLiteral("用户编号"), seat);
                    charges->Update();
                    cards->Edit();
                    cards->SetValue(QStringLiteral("业务打印"), cards->Value(QStringLiteral("业务打印")).toInt() + 1);
                    cards->Update();
                    tx.Commit();
                } catch (const DaoError& e) {
                    std::fprintf(stderr, "cashier %s: %s\n", qPrintable(seat), e.what());
                    ++failed;
                }
                poll(nullptr, 0, 40);   // the cashier types the next one
            }
            return failed;
        };
    };
    Seat a(cashier(QStringLiteral("A"))), b(cashier(QStringLiteral("B"))), c(cashier(QStringLiteral("C")));
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);
    EXPECT_EQ(c.Wait(), 0);
    writer.Send('s');
    EXPECT_EQ(writer.Wait(), 0);

    Workspace ws;
    auto db = ws.OpenDatabase(path, daotest::kPassword);
    for (const char* seat : {"A", "B", "C"})
        EXPECT_EQ(count(*db, QStringLiteral("收费资料 WHERE 用户编号 = '%1'").arg(QLatin1String(seat))), kPayments);
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord WHERE 流水号 = '000001' AND 业务打印 = %1").arg(3 + 3 * kPayments)), 1);
    EXPECT_TRUE(db->IntegrityCheck().isEmpty());
}

TEST_F(DaoSeatsTest, ASeatWaitingForItsTurnShowsTheWaitCursorUntilItGivesUp)
{
    Seat holder([this](int in, int out) {
        Workspace ws;
        auto db = ws.OpenDatabase(path, daotest::kPassword);
        Transaction tx(ws);
        db->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('HELD01')"));
        tell(out, 'l');
        hear(in);
        tx.Commit();
        return 0;
    });
    ASSERT_EQ(holder.Receive(), 'l');
    Workspace ws;
    ws.SetBusyTimeout(1500);
    auto db = ws.OpenDatabase(path, daotest::kPassword);
    // The waiting thread cannot look; another one watches the cursor.
    std::atomic<bool> waiting{true}, seen{false};
    std::thread watcher([&] {
        while (waiting.load()) {
            const QCursor* c = QGuiApplication::overrideCursor();
            if (c && c->shape() == Qt::WaitCursor)
                seen.store(true);
            poll(nullptr, 0, 20);
        }
    });
    EXPECT_EQ(ErrorOf([&] {
                  Transaction tx(ws);
                  db->Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES ('MINE01')"));
                  tx.Commit();
              }),
              errLocked);
    waiting.store(false);
    watcher.join();
    EXPECT_TRUE(seen.load());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    holder.Send('c');
    EXPECT_EQ(holder.Wait(), 0);
}

}  // namespace
