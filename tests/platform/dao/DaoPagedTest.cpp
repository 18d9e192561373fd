// Paged recordsets: the rows and values of a snapshot over the same SELECT,
// reached in any order across their windows, an exact count at once, no lock
// left behind when the program is idle, and what happens when other seats
// write between two reads (the rows read again show it; rows that went away
// end the recordset).
#include "DaoTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

using namespace dao;
using daotest::ErrorOf;

namespace {

// More rows than one window holds, so walks cross windows both ways.
constexpr int kRows = 40000;

class DaoPagedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = daotest::CreateFixture(ws, daotest::NewDbPath());
        db->Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO 收费资料 (收费编号, 用户编号, 实缴合计, 收费日期, 次数) SELECT i, "
            "CASE WHEN i % 11 = 0 THEN NULL ELSE 'U' || i END, i * 0.5, "
            "CASE WHEN i % 17 = 0 THEN NULL ELSE date('2020-01-01', '+' || (i % 3000) || ' days') END, "
            "i % 7 FROM n")
                        .arg(kRows));
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM 收费资料 ORDER BY 收费编号"), dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            expected.push_back(rowOf(*rs));
    }

    static QVariantList rowOf(Recordset& rs)
    {
        QVariantList row;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            row.append(rs.Value(i));
        return row;
    }
    bool at(Recordset& rs, long i)
    {
        if (rs.AbsolutePosition() != i) {
            ADD_FAILURE() << "at " << rs.AbsolutePosition() << ", not " << i;
            return false;
        }
        const QVariantList row = rowOf(rs);
        if (row != expected[size_t(i)]) {
            ADD_FAILURE() << "row " << i << " differs";
            return false;
        }
        return true;
    }
    RecordsetPtr paged(const QString& sql = QStringLiteral("SELECT * FROM 收费资料 ORDER BY 收费编号"),
                       const QVariantList& params = {})
    {
        return db->OpenRecordset(sql, dbOpenPaged, params);
    }

    Workspace ws;
    DatabasePtr db;
    std::vector<QVariantList> expected;
};

TEST_F(DaoPagedTest, ReadsWhatASnapshotReadsInEveryDirection)
{
    auto rs = paged();
    EXPECT_EQ(rs->Type(), dbOpenPaged);
    EXPECT_FALSE(rs->Updatable());
    const long n = long(expected.size());
    EXPECT_EQ(rs->RecordCount(), n);   // the whole result before a move

    for (long i = 0; i < n; ++i, rs->MoveNext())
        ASSERT_TRUE(at(*rs, i));
    EXPECT_TRUE(rs->Eof());
    rs->MovePrevious();
    for (long i = n - 1; i >= 0; --i, rs->MovePrevious())
        ASSERT_TRUE(at(*rs, i));
    EXPECT_TRUE(rs->Bof());

    // Jumps in both directions, across windows, by position, Move and bookmark.
    for (long p : {n - 1, 5L, 39000L, 100L, 32767L, 32768L, 0L, 20000L}) {
        rs->SetAbsolutePosition(p);
        ASSERT_TRUE(at(*rs, p));
    }
    rs->MoveLast();
    ASSERT_TRUE(at(*rs, n - 1));
    rs->Move(-35000);
    ASSERT_TRUE(at(*rs, n - 1 - 35000));
    const QByteArray mark = rs->Bookmark();
    rs->MoveFirst();
    rs->Move(12345);
    ASSERT_TRUE(at(*rs, 12345));
    rs->SetBookmark(mark);
    ASSERT_TRUE(at(*rs, n - 1 - 35000));

    // Past either end.
    EXPECT_EQ(ErrorOf([&] { rs->SetAbsolutePosition(n); }), errInvalidArgument);
    rs->MoveLast();
    rs->Move(2);
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(ErrorOf([&] { rs->Value(0); }), errNoCurrentRecord);

    // Field types as the table declares them; a clone reads the same rows.
    EXPECT_EQ(rs->Fields()[QStringLiteral("收费日期")].Type(), dbDate);
    EXPECT_EQ(rs->Fields()[QStringLiteral("实缴合计")].Type(), dbSingle);
    auto clone = rs->Clone();
    clone->SetAbsolutePosition(777);
    EXPECT_TRUE(at(*clone, 777));

    rs->FindFirst(QStringLiteral("用户编号 = ?"), {QStringLiteral("u39999")});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), 39999);
    rs->FindPrevious(QStringLiteral("次数 = 3"));
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), 39994);

    EXPECT_EQ(ErrorOf([&] { rs->Edit(); }), errNotUpdatable);
    EXPECT_EQ(ErrorOf([&] { rs->AddNew(); }), errNotUpdatable);
}

// The count is of the same statement: a final ORDER BY does not change it,
// a LIMIT does, and whatever the wrapper cannot take is counted by reading.
TEST_F(DaoPagedTest, CountsWhatTheStatementGives)
{
    struct Case {
        const char* sql;
        QVariantList params;
        long count;
    };
    const Case cases[] = {
        {"SELECT * FROM 收费资料 ORDER BY 实缴合计 DESC;", {}, kRows},
        {"SELECT 用户编号 FROM 收费资料 WHERE 次数 = ? ORDER BY 用户编号 -- the same\n", {3}, 5713},
        {"SELECT * FROM 收费资料 WHERE 用户编号 <> 'ORDER BY' ORDER BY 收费编号 LIMIT 25", {}, 25},
        {"SELECT 次数, count(*) AS n FROM 收费资料 GROUP BY 次数 ORDER BY n, 次数", {}, 8},
        {"SELECT * FROM (SELECT * FROM 收费资料 ORDER BY 收费编号 LIMIT 10) ORDER BY 收费编号 DESC", {}, 10},
        {"SELECT * FROM 收费资料 WHERE 次数 = :k AND 实缴合计 > :k ORDER BY :k", {6}, 5713},
        {"PRAGMA table_info(收费资料)", {}, 8},
        {"SELECT * FROM 收费资料 WHERE 收费编号 = 7", {}, 1},
        {"SELECT * FROM 收费资料 WHERE 0", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        auto snap = db->OpenRecordset(QString::fromUtf8(c.sql), dbOpenSnapshot, c.params);
        if (!snap->Eof())
            snap->MoveLast();
        ASSERT_EQ(snap->RecordCount(), c.count);
        auto rs = paged(QString::fromUtf8(c.sql), c.params);
        EXPECT_EQ(rs->RecordCount(), c.count);
        EXPECT_EQ(rs->Eof(), c.count == 0);
        if (c.count == 0) {
            EXPECT_TRUE(rs->Bof());
            EXPECT_EQ(ErrorOf([&] { rs->MoveFirst(); }), errNoCurrentRecord);
            continue;
        }
        // The last row is the snapshot's last row, also when the wrapper cannot take the statement.
        rs->MoveLast();
        EXPECT_EQ(rowOf(*rs), rowOf(*snap));
        rs->MoveFirst();
        snap->MoveFirst();
        EXPECT_EQ(rowOf(*rs), rowOf(*snap));
    }
    EXPECT_EQ(ErrorOf([&] { paged(QStringLiteral("SELECT * FROM 没有的表")); }), errNoSuchTable);
    EXPECT_EQ(ErrorOf([&] { paged(QStringLiteral("SELECT * FROM 收费资料 WHERE")); }), errSyntax);
}

// A half-read recordset lets the file go once the program is idle; the rows
// it reads afterwards are the file's as they are then.
TEST_F(DaoPagedTest, LeavesNoLockAndReadsOtherSeatsWritesAfterwards)
{
    auto rs = paged();
    for (int i = 0; i < 11; ++i)
        rs->MoveNext();
    Workspace other;
    other.SetBusyTimeout(200);
    auto db2 = other.OpenDatabase(db->Name(), daotest::kPassword);
    QCoreApplication::processEvents();
    EXPECT_EQ(db2->Execute(QStringLiteral("UPDATE 收费资料 SET 用户编号 = 'changed' WHERE 收费编号 IN (12, 14)")), 2);
    EXPECT_EQ(db2->Execute(QStringLiteral("INSERT INTO 收费资料 (收费编号, 用户编号) VALUES (50000, 'later')")), 1);

    EXPECT_EQ(rs->Value(QStringLiteral("用户编号")).toString(), QStringLiteral("U12"));   // the row in hand, as read
    rs->MoveNext();
    EXPECT_EQ(rs->Value(QStringLiteral("用户编号")).toString(), QStringLiteral("U13"));
    rs->MoveNext();
    EXPECT_EQ(rs->Value(QStringLiteral("用户编号")).toString(), QStringLiteral("changed"));
    rs->SetAbsolutePosition(11);
    EXPECT_EQ(rs->Value(QStringLiteral("用户编号")).toString(), QStringLiteral("changed"));
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), long(expected.size()) + 1);
    EXPECT_EQ(rs->Value(QStringLiteral("用户编号")).toString(), QStringLiteral("later"));
}

TEST_F(DaoPagedTest, RowsThatWentAwayEndTheRecordset)
{
    auto rs = paged();
    const long n = rs->RecordCount();
    db->Execute(QStringLiteral("DELETE FROM 收费资料 WHERE 收费编号 > ?"), {qlonglong(kRows - 10)});
    rs->SetAbsolutePosition(n - 5);   // still within the count taken before
    EXPECT_EQ(ErrorOf([&] { rs->Value(0); }), errRecordDeleted);
    EXPECT_EQ(rs->RecordCount(), n - 10);
    rs->MoveLast();
    EXPECT_EQ(rs->Value(QStringLiteral("收费编号")).toInt(), kRows - 10);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->Requery();
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_EQ(rs->RecordCount(), n - 10);
}

}  // namespace
