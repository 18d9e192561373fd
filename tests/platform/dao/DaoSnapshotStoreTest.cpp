// The rows a snapshot keeps: past its memory limit they go to the
// temporary file and come back, and every value reads as it reads from the
// table. A snapshot reads lazily yet lets the file go after a one-row
// look-up; statements keep their described columns only while the schema
// stands; the fast conversions give exactly what the general ones give.
#include "DaoTestSupport.h"

#include "support/TestEnv.h"

#include "platform/dao/DaoPrivate.h"
#include "platform/dao/DaoRowStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <functional>
#include <vector>

using namespace dao;
using daotest::ErrorOf;

namespace {

constexpr int kRows = 3000;

// A small memory limit for the snapshots opened while it lives.
struct SmallSnapshotMemory {
    explicit SmallSnapshotMemory(size_t bytes) { detail::SetSnapshotMemoryLimit(bytes); }
    ~SmallSnapshotMemory() { detail::SetSnapshotMemoryLimit(0); }
};

class DaoSnapshotStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = daotest::CreateFixture(ws, daotest::NewDbPath());
        // Integers of every width, reals with and without a fraction, Nulls,
        // dates, and now and then a text far longer than a block of rows.
        db->Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO 收费资料 (用户编号, 实缴合计, 收费日期, 金额, 次数, 字节, 比率) SELECT "
            "CASE WHEN i % 700 = 0 THEN 'L' || hex(zeroblob(1500 + i)) WHEN i % 11 = 0 THEN NULL ELSE 'U' || i END, "
            "CASE WHEN i % 13 = 0 THEN NULL ELSE i * 0.5 END, "
            "CASE WHEN i % 17 = 0 THEN NULL ELSE date('2020-01-01', '+' || i || ' days') END, "
            "i * 1.25, CASE WHEN i % 5 = 0 THEN i * 10000000000 ELSE i * 100003 END, i % 256, "
            "CASE WHEN i % 3 = 0 THEN -i * 2.5 WHEN i % 7 = 0 THEN 1e300 ELSE i / 1000.0 END FROM n")
                        .arg(kRows));
        // The table as read through a dynaset, which keeps no rows of its own.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM 收费资料 ORDER BY 收费编号"), dbOpenDynaset);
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
    // The snapshot's current row is expected row `at`.
    ::testing::AssertionResult at(Recordset& rs, long at)
    {
        if (rs.AbsolutePosition() != at)
            return ::testing::AssertionFailure() << "at " << rs.AbsolutePosition() << ", not " << at;
        if (rowOf(rs) != expected[size_t(at)])
            return ::testing::AssertionFailure() << "row " << at << " differs from the table";
        return ::testing::AssertionSuccess();
    }

    Workspace ws;
    DatabasePtr db;
    std::vector<QVariantList> expected;
};

TEST_F(DaoSnapshotStoreTest, SpilledRowsMoveFindAndBookmarkLikeRowsInMemory)
{
    ASSERT_EQ(expected.size(), size_t(kRows + 3));
    const long last = long(expected.size()) - 1;
    SmallSnapshotMemory small(16 * 1024);
    const detail::SpillCounters before = detail::SnapshotSpillCounters();
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM 收费资料 ORDER BY 收费编号"), dbOpenSnapshot);

    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), last + 1);
    EXPECT_TRUE(at(*rs, last));
    EXPECT_GT(detail::SnapshotSpillCounters().written, before.written);
    const QByteArray lastMark = rs->Bookmark();
    rs->MoveFirst();
    EXPECT_TRUE(at(*rs, 0));
    EXPECT_GT(detail::SnapshotSpillCounters().read, before.read);

    // Every row forwards, then back over a stretch of them.
    std::vector<QByteArray> marks;
    for (long i = 0; i <= last; ++i, rs->MoveNext()) {
        ASSERT_TRUE(at(*rs, i));
        marks.push_back(rs->Bookmark());
    }
    EXPECT_TRUE(rs->Eof());
    rs->MovePrevious();
    for (long i = last; i > last - 200; --i, rs->MovePrevious())
        ASSERT_TRUE(at(*rs, i));

    // Jumps both ways across the file.
    struct Jump {
        long by;
        long to;
    };
    rs->SetAbsolutePosition(1500);
    const Jump jumps[] = {{-1400, 100}, {2800, 2900}, {-2899, 1}, {1, 2}, {0, 2}, {1497, 1499}};
    for (const Jump& j : jumps) {
        rs->Move(j.by);
        EXPECT_TRUE(at(*rs, j.to)) << "Move(" << j.by << ")";
    }
    for (long i : {2950L, 3L, 1501L, last, 0L}) {
        rs->SetBookmark(marks[size_t(i)]);
        EXPECT_TRUE(at(*rs, i)) << "bookmark of row " << i;
    }
    rs->SetBookmark(lastMark);
    EXPECT_TRUE(at(*rs, last));

    // Find reads the rows back from the file as it walks over them. Rows
    // of the table: the fixture's three, then i = 1 .. kRows at i + 2.
    struct Find {
        int how;   // 0 first, 1 last, 2 next, 3 previous
        const char* criteria;
        QVariantList params;
        std::function<bool(const QVariantList&)> matches;
    };
    const Find finds[] = {
        {0, "次数 = ?", {qlonglong(2501) * 100003}, [](const QVariantList& r) { return r[5].toLongLong() == 2501LL * 100003; }},
        {3, "用户编号 LIKE ?", {QStringLiteral("L%")}, [](const QVariantList& r) { return r[1].toString().startsWith(u'L'); }},
        {2, "用户编号 IS NULL AND 收费日期 IS NULL", {},
         [](const QVariantList& r) { return r[1].isNull() && r[3].isNull(); }},
        {1, "比率 > ? AND 收费日期 > ?", {1e299, QDate(2027, 1, 1)},
         [](const QVariantList& r) { return r[7].toDouble() > 1e299 && r[3].toDate() > QDate(2027, 1, 1); }},
        {2, "比率 < ?", {-7000.0}, [](const QVariantList& r) { return r[7].toDouble() < -7000.0; }},
        {0, "字节 = 0 AND 实缴合计 IS NULL", {}, [](const QVariantList& r) { return r[6].toInt() == 0 && r[2].isNull(); }},
    };
    for (const Find& f : finds) {
        SCOPED_TRACE(f.criteria);
        const long from = rs->AbsolutePosition();
        const int step = f.how == 0 || f.how == 2 ? 1 : -1;
        long want = f.how == 0 ? 0 : f.how == 1 ? last : from + step;
        while (want >= 0 && want <= last && !f.matches(expected[size_t(want)]))
            want += step;
        const bool none = want < 0 || want > last;
        switch (f.how) {
        case 0: rs->FindFirst(QString::fromUtf8(f.criteria), f.params); break;
        case 1: rs->FindLast(QString::fromUtf8(f.criteria), f.params); break;
        case 2: rs->FindNext(QString::fromUtf8(f.criteria), f.params); break;
        default: rs->FindPrevious(QString::fromUtf8(f.criteria), f.params); break;
        }
        EXPECT_EQ(rs->NoMatch(), none);
        EXPECT_TRUE(at(*rs, none ? from : want));
    }

    // A clone walks other blocks of rows through the same store while this
    // one stays on its row.
    rs->SetAbsolutePosition(1000);
    ASSERT_TRUE(at(*rs, 1000));
    auto clone = rs->Clone();
    clone->MoveFirst();
    for (long i = 0; i < 2000; ++i, clone->MoveNext())
        ASSERT_TRUE(at(*clone, i));
    EXPECT_TRUE(at(*rs, 1000));
}

// A snapshot is a copy: what other seats write later does not change it,
// whether its rows are in memory or in the file, read before the change or
// read to the end when the program was idle.
TEST_F(DaoSnapshotStoreTest, SpilledSnapshotKeepsItsRowsWhenAnotherSeatWrites)
{
    SmallSnapshotMemory small(16 * 1024);
    const QString sql = QStringLiteral("SELECT * FROM 收费资料 ORDER BY 收费编号");
    auto whole = db->OpenRecordset(sql, dbOpenSnapshot);
    whole->MoveLast();
    auto half = db->OpenRecordset(sql, dbOpenSnapshot);
    half->Move(1000);
    ASSERT_TRUE(at(*half, 1000));
    QCoreApplication::processEvents();   // the idle connection finishes reading `half`

    Workspace other;
    other.SetBusyTimeout(200);
    auto db2 = other.OpenDatabase(db->Name(), daotest::kPassword);
    db2->Execute(QStringLiteral("UPDATE 收费资料 SET 实缴合计 = -1, 用户编号 = 'changed' WHERE 收费编号 IN (4, 1500, 3003)"));
    db2->Execute(QStringLiteral("DELETE FROM 收费资料 WHERE 收费编号 IN (10, 2500)"));
    db2->Execute(QStringLiteral("INSERT INTO 收费资料 (用户编号) VALUES ('new')"));

    for (Recordset* rs : {whole.get(), half.get()}) {
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), long(expected.size()));
        rs->MoveFirst();
        for (long i = 0; i < long(expected.size()); ++i, rs->MoveNext())
            ASSERT_TRUE(at(*rs, i));
        EXPECT_TRUE(rs->Eof());
    }
    auto fresh = db->OpenRecordset(sql, dbOpenSnapshot);
    fresh->MoveLast();
    EXPECT_EQ(fresh->RecordCount(), long(expected.size()) - 1);
    EXPECT_EQ(fresh->Value(QStringLiteral("用户编号")).toString(), QStringLiteral("new"));
}

// A snapshot reads its rows only as they are asked for, but a result of a
// single row is finished at once: looking one row up leaves no read lock
// behind even before the program is idle again.
TEST_F(DaoSnapshotStoreTest, ALookupOfOneRowHoldsNoLock)
{
    Workspace other;
    other.SetBusyTimeout(100);
    auto db2 = other.OpenDatabase(db->Name(), daotest::kPassword);
    for (RecordsetType type : {dbOpenSnapshot, dbOpenDynaset}) {
        SCOPED_TRACE(int(type));
        auto one = db->OpenRecordset(QStringLiteral("SELECT 用户编号 FROM 收费资料 WHERE 次数 = ?"), type, {qlonglong(7) * 100003});
        EXPECT_EQ(one->Value(0).toString(), QStringLiteral("U7"));
        EXPECT_EQ(ErrorOf([&] { db2->Execute(QStringLiteral("UPDATE 收费资料 SET 字节 = 1 WHERE 收费编号 = 1")); }), 0);
        one->MoveNext();
        EXPECT_TRUE(one->Eof());
    }
}

// The columns of a statement are described once per connection; when
// another seat changes the table, the same statement shows the new columns.
TEST_F(DaoSnapshotStoreTest, ColumnsAreDescribedAfreshWhenAnotherSeatChangesTheTable)
{
    const QString sql = QStringLiteral("SELECT * FROM 电视资料 WHERE 流水号 = ?");
    for (RecordsetType type : {dbOpenSnapshot, dbOpenDynaset})
        EXPECT_EQ(db->OpenRecordset(sql, type, {QStringLiteral("000001")})->Fields().Count(), 6);
    Workspace other;
    auto db2 = other.OpenDatabase(db->Name(), daotest::kPassword);
    db2->CreateField(QStringLiteral("电视资料"), QStringLiteral("新字段"), dbCurrency);
    db2->Execute(QStringLiteral("UPDATE 电视资料 SET 新字段 = 12.5"));
    for (RecordsetType type : {dbOpenSnapshot, dbOpenDynaset}) {
        SCOPED_TRACE(int(type));
        auto rs = db->OpenRecordset(sql, type, {QStringLiteral("000001")});
        ASSERT_EQ(rs->Fields().Count(), 7);
        EXPECT_EQ(rs->Fields()[QStringLiteral("新字段")].Type(), dbCurrency);
        EXPECT_EQ(rs->Value(QStringLiteral("新字段")), QVariant(12.5));
        EXPECT_EQ(rs->Value(QStringLiteral("终端数量")), QVariant(2));
    }
}

// Where no temporary file can be made, a large snapshot keeps all its rows
// in memory and works as before.
TEST_F(DaoSnapshotStoreTest, WithoutATemporaryFileTheRowsStayInMemory)
{
    const QByteArray tmp = qgetenv("TMPDIR");
    const QString folder = testenv::NewFolder(QStringLiteral("tmp"));
    QFile notAFolder(folder + QStringLiteral("/file"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // A folder that does not exist, and a file where the folder should be.
    for (const QString& dir : {folder + QStringLiteral("/missing"), notAFolder.fileName()}) {
        SCOPED_TRACE(dir.toStdString());
        qputenv("TMPDIR", QFile::encodeName(dir));
        SmallSnapshotMemory small(16 * 1024);
        const detail::SpillCounters before = detail::SnapshotSpillCounters();
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM 收费资料 ORDER BY 收费编号"), dbOpenSnapshot);
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), long(expected.size()));
        rs->MoveFirst();
        for (long i = 0; i < long(expected.size()); ++i, rs->MoveNext())
            ASSERT_TRUE(at(*rs, i));
        EXPECT_EQ(detail::SnapshotSpillCounters().written, before.written);
    }
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
}

// Equal values of one type; reals to the bit, so that -0.0 is not 0.0.
::testing::AssertionResult same(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId())
        return ::testing::AssertionFailure() << a.typeName() << " against " << b.typeName();
    const bool equal = a.typeId() == QMetaType::Double ? std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0
                       : a.typeId() == QMetaType::Float ? std::memcmp(a.constData(), b.constData(), sizeof(float)) == 0
                                                        : a == b;
    if (!equal)
        return ::testing::AssertionFailure() << a.toString().toStdString() << " against " << b.toString().toStdString();
    return ::testing::AssertionSuccess();
}

// The common conversions run straight from the stored bytes; they must give
// what the general conversion gives, for every declared type and every
// form a value may be stored in.
TEST(DaoValueEncodingTest, FastValuesEqualTheGeneralConversion)
{
    Workspace ws;
    auto db = daotest::CreateFixture(ws, daotest::NewDbPath());
    auto* handle = static_cast<sqlite3*>(db->Handle());
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT ?", -1, &st, nullptr), SQLITE_OK);

    const char* const declared[] = {"TEXT(10)", "LONGTEXT", "BOOLEAN",  "BYTE", "INTEGER",    "LONG",
                                    "SINGLE",   "DOUBLE",   "CURRENCY", "DATE", "DATETIME",   "LONGBINARY",
                                    nullptr /* a calculated column */};
    const QVariantList stored = {
        QVariant(), qlonglong(0), qlonglong(1), qlonglong(-1), qlonglong(127), qlonglong(128), qlonglong(-129),
        qlonglong(32767), qlonglong(-32769), qlonglong(2147483647), qlonglong(2147483648LL), qlonglong(-1) << 40,
        0.0, -0.0, 1.5, 3.0, -7.0, 2147483648.0, 1e300, -2.5e-7,
        QString(), QStringLiteral(""), QStringLiteral("abc"), QString(300, u'字'), QStringLiteral("12"),
        QStringLiteral(" 7 "), QStringLiteral("true"), QStringLiteral("1.25"), QStringLiteral("2021-05-01"),
        QStringLiteral("2021-05-01 08:30:00"), QStringLiteral("2021-05-01T08:30:00"), QStringLiteral("2021-05-01 8:30"),
        QStringLiteral("2021/5/1"), QStringLiteral("2021-02-30"), QStringLiteral("2020-02-29"), QStringLiteral("2021-02-29"),
        QStringLiteral("1900-02-29"), QStringLiteral("2000-02-29"), QStringLiteral("0000-01-01"), QStringLiteral("0001-01-01"),
        QStringLiteral("1582-10-10"), QStringLiteral("9999-12-31"), QStringLiteral("2024-13-01"), QStringLiteral("2024-00-10"), QStringLiteral("2021-05-01xyz"),
        QStringLiteral("2021-05-01 25:00:00"), QStringLiteral("２０２１-05-01"), QByteArray("\0\1bin", 5),
        QByteArray(400, 'b')};
    for (const char* decl : declared) {
        detail::ColumnInfo col;
        col.name = QStringLiteral("c");
        if (decl) {
            const detail::TypeInfo t = detail::ParseDeclaredType(QString::fromLatin1(decl));
            col.type = t.type;
            col.size = t.size;
            col.withTime = t.withTime;
        } else {
            col.typed = false;
        }
        for (const QVariant& v : stored) {
            SCOPED_TRACE(QStringLiteral("%1 <- %2 %3")
                             .arg(QString::fromLatin1(decl ? decl : "calculated"), QString::fromLatin1(v.typeName()),
                                  v.toString().left(20))
                             .toStdString());
            sqlite3_reset(st);
            detail::BindValue(st, 1, v);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            detail::RowBuffer row;
            row.read(st, 0, 1);
            const QVariant engine = detail::ReadRaw(st, 0);
            EXPECT_TRUE(same(row.raw(0), engine));
            EXPECT_TRUE(same(detail::TypedValue(col, row.at(0)), detail::FromStorage(col, engine)));
        }
    }
    sqlite3_finalize(st);

    // Dates are written out by hand as well: exactly as Qt's formats write them.
    for (int year : {1, 9, 99, 999, 1000, 1999, 2024, 9999}) {
        for (const QTime& time : {QTime(0, 0), QTime(9, 5, 7), QTime(23, 59, 59, 999)}) {
            const QDate day(year, year % 12 + 1, year % 28 + 1);
            EXPECT_EQ(DateToText(day), day.toString(QStringLiteral("yyyy-MM-dd")));
            const QDateTime at(day, time);
            EXPECT_EQ(DateTimeToText(at), at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
    }
}

}  // namespace
