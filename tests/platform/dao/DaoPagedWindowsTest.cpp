// Paged recordsets over more rows than one statement of the window reads:
// whatever way the rows are reached (straight on, a page at a time with the
// program idle between pages, backwards, by jumps, the last page first),
// position p is the same row, and an ORDER BY with equal keys neither
// repeats nor misses one; the engine is asked for a window's rows, not the
// whole result, and reading on asks it a few times only; clones and bookmarks
// hold across windows; other seats write between two pages.
#include "DaoTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace dao;

namespace {

constexpr int kRows = 9000;

class DaoPagedWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = daotest::CreateFixture(ws, daotest::NewDbPath());
        // Seven values of 次数 and a day shared by many rows: long runs of
        // equal keys across every window's edge.
        db->Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO 收费资料 (收费编号, 用户编号, 实缴合计, 收费日期, 次数) SELECT i, "
            "CASE WHEN i % 11 = 0 THEN NULL ELSE 'U' || (i % 300) END, (i * 37) % 1000, "
            "CASE WHEN i % 17 = 0 THEN NULL ELSE date('2020-01-01', '+' || (i % 40) || ' days') END, "
            "(i * 13) % 7 FROM n")
                        .arg(kRows));
        n = long(db->OpenRecordset(QStringLiteral("SELECT count(*) FROM 收费资料"), dbOpenSnapshot)->Value(0).toInt());
    }

    RecordsetPtr paged(const QString& sql) { return db->OpenRecordset(sql, dbOpenPaged); }
    static int id(Recordset& rs) { return rs.Value(QStringLiteral("收费编号")).toInt(); }
    static void idle() { QCoreApplication::processEvents(); }

    // The statements the engine starts for the window, as LIMIT and OFFSET.
    struct Started {
        long limit;
        long offset;
    };
    void watchStatements()
    {
        started.clear();
        sqlite3_trace_v2(
            static_cast<sqlite3*>(db->Handle()), SQLITE_TRACE_STMT,
            [](unsigned, void* ctx, void* stmt, void*) -> int {
                char* text = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
                static const QRegularExpression tail(QStringLiteral("\\)\\s*LIMIT (-?\\d+) OFFSET (\\d+)$"));
                const QRegularExpressionMatch m = tail.match(QString::fromUtf8(text));
                if (m.hasMatch())
                    static_cast<std::vector<Started>*>(ctx)->push_back({m.captured(1).toLong(), m.captured(2).toLong()});
                sqlite3_free(text);
                return 0;
            },
            &started);
    }

    std::vector<Started> started;   // outlives the connection that reports to it
    Workspace ws;
    DatabasePtr db;
    long n = 0;
};

// The row ids by position, read straight on.
std::vector<int> straight(Recordset& rs)
{
    std::vector<int> ids;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        ids.push_back(rs.Value(QStringLiteral("收费编号")).toInt());
    return ids;
}

TEST_F(DaoPagedWindowsTest, EveryWayOfReadingGivesEachRowOnceAtOnePosition)
{
    struct Order {
        const char* sql;
        QStringList keys;
    };
    const Order orders[] = {
        {"SELECT * FROM 收费资料 ORDER BY 次数", {QStringLiteral("次数")}},
        {"SELECT * FROM 收费资料 ORDER BY 收费日期 DESC, 次数", {QStringLiteral("收费日期"), QStringLiteral("次数")}},
        {"SELECT 用户编号, 收费编号, 次数 FROM 收费资料 WHERE 收费编号 % 3 <> 0 ORDER BY 用户编号",
         {QStringLiteral("用户编号")}},
        {"SELECT * FROM 收费资料", {QStringLiteral("收费编号")}},
    };
    using Reading = std::function<std::vector<int>(Recordset&, long)>;
    struct Way {
        const char* name;
        Reading read;
    };
    const Way ways[] = {
        {"pages of 100, idle between",
         [](Recordset& rs, long) {
             std::vector<int> ids;
             rs.MoveFirst();
             while (!rs.Eof()) {
                 for (int i = 0; i < 100 && !rs.Eof(); ++i, rs.MoveNext())
                     ids.push_back(id(rs));
                 idle();
             }
             return ids;
         }},
        {"backwards from the last, idle now and then",
         [](Recordset& rs, long count) {
             std::vector<int> ids(size_t(count), 0);
             long p = count - 1;
             for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious(), --p) {
                 ids[size_t(p)] = id(rs);
                 if (p % 250 == 0)
                     idle();
             }
             EXPECT_EQ(p, -1);
             return ids;
         }},
        {"the last page first, then jumps about windows' edges",
         [](Recordset& rs, long count) {
             std::vector<int> ids(size_t(count), 0);
             std::vector<long> at{count - 100};
             for (long edge : {1024L, 5120L, 21504L, 4096L, 1000L})
                 if (edge < count)
                     at.push_back(edge - 3);
             at.push_back(0);
             for (long start : at) {
                 rs.SetAbsolutePosition(start);
                 for (long p = start; p < std::min(count, start + 100); ++p, rs.MoveNext())
                     ids[size_t(p)] = id(rs);
                 idle();
             }
             // The rest one by one, each from a statement of its own.
             for (long p = 0; p < count; p += 37)
                 if (ids[size_t(p)] == 0) {
                     rs.SetAbsolutePosition(p);
                     ids[size_t(p)] = id(rs);
                     idle();
                 }
             return ids;
         }},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.sql);
        auto rs = paged(QString::fromUtf8(order.sql));
        const long count = rs->RecordCount();
        const std::vector<int> expected = straight(*rs);
        ASSERT_EQ(long(expected.size()), count);
        std::vector<int> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << "a row read twice";
        // The keys in the statement's order: a snapshot of the same statement
        // gives the same key at each position, whatever it does with ties.
        auto snap = db->OpenRecordset(QString::fromUtf8(order.sql), dbOpenSnapshot);
        rs->MoveFirst();
        for (long p = 0; p < count; ++p, rs->MoveNext(), snap->MoveNext())
            for (const QString& key : order.keys)
                ASSERT_EQ(rs->Value(key), snap->Value(key)) << "at " << p;
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            idle();
            const std::vector<int> got = way.read(*rs, count);
            for (long p = 0; p < count; ++p)
                if (got[size_t(p)] != 0)
                    ASSERT_EQ(got[size_t(p)], expected[size_t(p)]) << "at " << p;
        }
    }
}

// A page asks the engine for a window of rows, not for the whole sorted
// result; reading on through the result starts the statement a few times,
// each for more rows than the last.
TEST_F(DaoPagedWindowsTest, TheEngineIsAskedForAWindowAndReadingOnAsksForMore)
{
    auto rs = paged(QStringLiteral("SELECT * FROM 收费资料 ORDER BY 实缴合计, 次数"));
    watchStatements();
    for (int i = 0; i < 99; ++i)
        rs->MoveNext();
    idle();
    for (int i = 0; i < 100; ++i)
        rs->MoveNext();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].offset, 100);
    EXPECT_GE(started[0].limit, 100);
    EXPECT_LT(started[0].limit, n / 4) << "the page's statement sorts the whole result";

    idle();
    started.clear();
    rs->SetAbsolutePosition(n - 100);
    for (int i = 0; i < 99; ++i)
        rs->MoveNext();
    EXPECT_EQ(rs->AbsolutePosition(), n - 1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].offset, n - 100);

    idle();
    started.clear();
    const std::vector<int> all = straight(*rs);
    EXPECT_EQ(long(all.size()), n);
    ASSERT_GE(started.size(), 2u);
    EXPECT_LE(started.size(), 4u) << "reading on restarts the statement for every few rows";
    for (size_t i = 1; i < started.size(); ++i) {
        EXPECT_EQ(started[i].offset, started[i - 1].offset + started[i - 1].limit) << "a row skipped or read twice";
        EXPECT_GT(started[i].limit, started[i - 1].limit);
    }
    sqlite3_trace_v2(static_cast<sqlite3*>(db->Handle()), 0, nullptr, nullptr);
}

// While a window's statement is running, the program going idle lets the
// file go: another seat writes at once, and the next page is the file's as
// it is then.
TEST_F(DaoPagedWindowsTest, AnotherSeatWritesBetweenPagesAndTheNextPageShowsIt)
{
    const QString sql = QStringLiteral("SELECT * FROM 收费资料 ORDER BY 次数, 收费编号");
    auto rs = paged(sql);
    for (int i = 0; i < 2000; ++i)   // past the first statement's rows: the second is running
        rs->MoveNext();
    const int inHand = id(*rs);
    idle();

    Workspace other;
    other.SetBusyTimeout(100);
    auto db2 = other.OpenDatabase(db->Name(), daotest::kPassword);
    EXPECT_EQ(db2->Execute(QStringLiteral("INSERT INTO 收费资料 (收费编号, 次数) VALUES (20001, -1), (20002, -1)")), 2);
    auto now = db2->OpenRecordset(sql, dbOpenSnapshot);
    now->Move(2001);

    EXPECT_EQ(id(*rs), inHand);   // the row in hand, as read
    rs->MoveNext();
    for (int i = 0; i < 150; ++i, rs->MoveNext(), now->MoveNext()) {
        ASSERT_EQ(rs->AbsolutePosition(), 2001 + i);
        ASSERT_EQ(id(*rs), id(*now)) << "at " << 2001 + i;
    }
    rs->SetAbsolutePosition(3);   // after the three rows without 次数
    EXPECT_EQ(id(*rs), 20001);
}

// A clone and a bookmark name a position: they hold while the recordset's
// reading moves to other windows, and values come from the right row.
TEST_F(DaoPagedWindowsTest, ClonesAndBookmarksHoldAcrossWindows)
{
    auto rs = paged(QStringLiteral("SELECT 收费编号, 用户编号, 次数, 收费日期 FROM 收费资料 ORDER BY 次数"));
    const std::vector<int> ids = straight(*rs);
    auto snap = db->OpenRecordset(QStringLiteral("SELECT * FROM 收费资料 ORDER BY 收费编号"), dbOpenSnapshot);
    const auto rowOf = [&](int key) {
        snap->FindFirst(QStringLiteral("收费编号 = ?"), {key});
        return QVariantList{snap->Value(QStringLiteral("用户编号")), snap->Value(QStringLiteral("次数")),
                            snap->Value(QStringLiteral("收费日期"))};
    };
    const auto valuesAt = [](Recordset& r) { return QVariantList{r.Value(1), r.Value(2), r.Value(3)}; };

    rs->SetAbsolutePosition(50);
    const QByteArray mark = rs->Bookmark();
    EXPECT_EQ(valuesAt(*rs), rowOf(ids[50]));
    auto clone = rs->Clone();
    clone->SetAbsolutePosition(1500);
    EXPECT_EQ(valuesAt(*clone), rowOf(ids[1500]));

    idle();
    rs->SetAbsolutePosition(8000);   // another window for both
    EXPECT_EQ(id(*rs), ids[8000]);
    EXPECT_EQ(valuesAt(*clone), rowOf(ids[1500]));
    EXPECT_EQ(id(*clone), ids[1500]);
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->AbsolutePosition(), 50);
    EXPECT_EQ(valuesAt(*rs), rowOf(ids[50]));
    clone->Move(-1000);
    EXPECT_EQ(valuesAt(*clone), rowOf(ids[500]));
    clone->SetBookmark(mark);
    EXPECT_EQ(id(*clone), ids[50]);
    clone->MoveLast();
    EXPECT_EQ(id(*clone), ids.back());
    clone->MoveNext();
    EXPECT_TRUE(clone->Eof());
    EXPECT_EQ(valuesAt(*rs), rowOf(ids[50]));
}

}  // namespace
