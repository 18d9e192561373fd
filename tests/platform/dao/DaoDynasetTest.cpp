// Dynasets against snapshots: a dynaset stays a keyset over its table only
// for statements whose rows it can stand for one by one; any other
// statement gives exactly the snapshot's rows and is read-only.
#include "DaoTestSupport.h"

#include "platform/dao/DaoStatement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dao;
using daotest::ErrorOf;

namespace {

class DaoDynasetTest : public ::testing::Test {
protected:
    // Each test gets its own new fixture file, so one test's changes never reach another test.
    void SetUp() override { db = daotest::CreateFixture(ws, daotest::NewDbPath()); }
    // Declared before db, so db is destroyed first and the workspace outlives the database it
    // opened.
    Workspace ws;
    DatabasePtr db;
};

// Every row and field, with names, from the first row to the end.
std::vector<std::string> Dump(Recordset& rs)
{
    // The first entry is the field names, so a difference in a column name or alias fails the
    // comparison even when the values agree.
    std::vector<std::string> out;
    QStringList names;
    for (int i = 0; i < rs.Fields().Count(); ++i)
        names.append(rs.Fields()[i].Name());
    out.push_back(names.join(QLatin1Char('|')).toStdString());
    // Reads from wherever the recordset stands, so a fresh recordset is dumped from its first row;
    // it leaves the recordset at Eof.
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const QVariant v = rs.Value(i);
            // A value carries its type name, so the same text under another type does not compare
            // equal; an invalid QVariant is written Null.
            values.append(v.isValid() ? QStringLiteral("%1:%2").arg(v.typeName(), v.toString()) : QStringLiteral("Null"));
        }
        out.push_back(values.join(QLatin1Char('|')).toStdString());
    }
    return out;
}

// The snapshot is the reference: for every statement the dynaset must show the same names, rows,
// types and count, and only plain column selects of one table may be updatable.
TEST_F(DaoDynasetTest, DynasetGivesTheSnapshotsRowsAndIsUpdatableOnlyOverPlainColumns)
{
    struct Case {
        const char* sql;
        QVariantList params;
        bool updatable;
    };
    // The bare table name at the end is opened as the whole table and counts as updatable.
    const Case cases[] = {
        // Aggregates: one row of totals, never a row of the table.
        {"SELECT count(*) FROM 收费资料", {}, false},
        {"SELECT sum(实缴合计) FROM 收费资料", {}, false},
        {"select COUNT ( * ) from [收费资料]", {}, false},
        {"SELECT avg(实缴合计), total(实缴合计) FROM 收费资料 WHERE 用户编号 = ?", {QStringLiteral("ab01")}, false},
        {"SELECT min(收费日期), max(收费日期) FROM 收费资料", {}, false},
        {"SELECT group_concat(用户编号) FROM 用户资料", {}, false},
        {"SELECT count(*) AS n FROM 收费资料 s WHERE s.实缴合计 > ?", {60}, false},
        {"SELECT count(*) FROM 收费资料 WHERE 0", {}, false},
        {"SELECT max(收费编号) FROM 收费资料", {}, false},
        {"SELECT 用户编号, count(*) FROM 收费资料 GROUP BY 用户编号 ORDER BY count(*) DESC", {}, false},
        {"SELECT count(DISTINCT 用户编号) FROM 收费资料", {}, false},
        {"SELECT 用户编号, sum(实缴合计) FROM 收费资料 GROUP BY 用户编号", {}, false},
        {"SELECT 用户编号 FROM 收费资料 GROUP BY 用户编号 HAVING count(*) > 1", {}, false},
        // Expressions and constants.
        {"SELECT 流水号, 用户编号 || '-' || 用户名称 AS 全称 FROM 用户资料", {}, false},
        {"SELECT 实缴合计 * 2 FROM 收费资料", {}, false},
        {"SELECT 'x', 流水号 FROM 用户资料", {}, false},
        {"SELECT abs(实缴合计) FROM 收费资料", {}, false},
        {"SELECT CASE WHEN 实缴合计 > 60 THEN 1 ELSE 0 END AS 大额 FROM 收费资料", {}, false},
        {"SELECT ? AS 标记, 流水号 FROM 用户资料", {7}, false},
        // Joins, DISTINCT, compounds, sub-selects among the columns or as the source.
        {"SELECT u.流水号, t.终端数量 FROM 用户资料 u JOIN 电视资料 t ON t.流水号 = u.流水号", {}, false},
        {"SELECT u.流水号, t.终端数量 FROM 用户资料 u, 电视资料 t WHERE t.流水号 = u.流水号", {}, false},
        {"SELECT * FROM 用户资料 u LEFT JOIN PrintRecord p ON p.流水号 = u.流水号", {}, false},
        {"SELECT DISTINCT 用户编号 FROM 收费资料", {}, false},
        {"SELECT 流水号 FROM 用户资料 UNION SELECT 流水号 FROM 电视资料", {}, false},
        {"SELECT 流水号, (SELECT count(*) FROM 电视资料 t WHERE t.流水号 = u.流水号) AS 台数 FROM 用户资料 u", {}, false},
        {"SELECT * FROM (SELECT * FROM 用户资料) AS x", {}, false},
        // Plain columns of one table: rows the keyset stands for.
        {"SELECT * FROM 用户资料 ORDER BY 用户名称 DESC", {}, true},
        {"SELECT * FROM 用户资料;", {}, true},
        {"SELECT 流水号, 用户名称 AS 名称 FROM 用户资料 WHERE 开户日期 IS NULL ORDER BY 流水号", {}, true},
        {"SELECT 流水号 \"编号\", 用户地址 FROM 用户资料", {}, true},
        {"SELECT * FROM 收费资料 ORDER BY 实缴合计 LIMIT 2", {}, true},
        {"SELECT * FROM 收费资料 ORDER BY 收费编号 LIMIT ? OFFSET ?", {1, 1}, true},
        {"SELECT u.* FROM 用户资料 AS u WHERE u.用户地址 = :addr", {QStringLiteral("二街1号")}, true},
        {"SELECT 流水号 FROM 用户资料 WHERE 用户名称 LIKE '%' || ? || '%'", {QStringLiteral("三")}, true},
        // A sub-select that only chooses rows leaves them rows of the table.
        {"SELECT * FROM 用户资料 WHERE 用户编号 IN (SELECT 用户编号 FROM 收费资料)", {}, true},
        {"SELECT * FROM 收费资料 WHERE 实缴合计 > (SELECT avg(实缴合计) FROM 收费资料)", {}, true},
        {"电视资料", {}, true},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        SCOPED_TRACE(sql.toStdString());
        // Both recordsets are opened from the same text with the same positional parameters, so
        // any difference comes from the recordset type alone.
        auto snapshot = db->OpenRecordset(sql, dbOpenSnapshot, c.params);
        auto dynaset = db->OpenRecordset(sql, dbOpenDynaset, c.params);
        EXPECT_EQ(dynaset->Type(), dbOpenDynaset);
        EXPECT_EQ(dynaset->Updatable(), c.updatable);
        EXPECT_FALSE(snapshot->Updatable());
        // Dump runs both recordsets to Eof, which is why the count below is taken only after
        // MoveLast.
        EXPECT_EQ(Dump(*dynaset), Dump(*snapshot));
        // Moving to the last row makes each recordset read every row, so RecordCount covers them
        // all rather than only the rows read so far.
        dynaset->MoveLast();
        snapshot->MoveLast();
        EXPECT_EQ(dynaset->RecordCount(), snapshot->RecordCount());
        // Non-updatable cases must refuse both editing and adding with errNotUpdatable; updatable
        // cases are not written here, so the shared fixture stays as it was for later cases.
        if (!c.updatable) {
            EXPECT_EQ(ErrorOf([&] { dynaset->Edit(); }), errNotUpdatable);
            EXPECT_EQ(ErrorOf([&] { dynaset->AddNew(); }), errNotUpdatable);
        }
    }
}

// Checks detail::analyseSelect directly: it returns true only for a plain select of one table's
// columns and then fills in the table, the qualifier and the select list.
TEST(DaoStatementTest, AnalyserAcceptsOnlyPlainSelectsOfOneTablesColumns)
{
    struct Case {
        const char* sql;
        const char* table;       // "" = not a plain select
        const char* qualifier;
        const char* selectList;
    };
    // For the second case the qualifier keeps the name as written, "[t]", while the table is "t",
    // and the select list is the text between SELECT and FROM, trimmed; words inside comments, as
    // in the fifth case, do not make a statement an aggregate.
    const Case cases[] = {
        {"SELECT * FROM 用户资料", "用户资料", "用户资料", "*"},
        {"  select a, b AS c, d e FROM [t] WHERE a > ? ORDER BY b LIMIT 3 ;", "t", "[t]", "a, b AS c, d e"},
        {"SELECT x.* FROM \"t\" AS x WHERE x.a IN (SELECT a FROM u GROUP BY a)", "t", "x", "x.*"},
        {"SELECT t.a, \"b\" FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.a = t.a) ORDER BY 1", "t", "t", "t.a, \"b\""},
        {"SELECT a FROM t -- count(*)\n WHERE /* sum( */ b = 1", "t", "t", "a"},
        {"SELECT count(*) FROM t", "", "", ""},
        {"SELECT Sum (a) FROM t", "", "", ""},
        {"SELECT a FROM t ORDER BY max(b)", "", "", ""},
        {"SELECT a FROM t WHERE b = 1 ORDER BY abs(group_concat(a))", "", "", ""},
        {"SELECT total(a), avg(b), min(a), max(b) FROM t", "", "", ""},
        {"SELECT a + 1 FROM t", "", "", ""},
        {"SELECT 'a' FROM t", "", "", ""},
        {"SELECT 1 FROM t", "", "", ""},
        {"SELECT NULL AS a FROM t", "", "", ""},
        {"SELECT ? FROM t", "", "", ""},
        {"SELECT (SELECT 1) AS a FROM t", "", "", ""},
        {"SELECT lower(a) FROM t", "", "", ""},
        {"SELECT a, FROM t", "", "", ""},
        {"SELECT DISTINCT a FROM t", "", "", ""},
        {"SELECT ALL a FROM t", "", "", ""},
        {"SELECT a FROM t GROUP BY a", "", "", ""},
        {"SELECT a FROM t, u", "", "", ""},
        {"SELECT a FROM t JOIN u USING (a)", "", "", ""},
        {"SELECT a FROM t NATURAL JOIN u", "", "", ""},
        {"SELECT a FROM main.t", "", "", ""},
        {"SELECT a FROM t INDEXED BY i", "", "", ""},
        {"SELECT a FROM (SELECT a FROM t)", "", "", ""},
        {"SELECT a FROM t UNION ALL SELECT a FROM u", "", "", ""},
        {"SELECT a FROM t; DELETE FROM t", "", "", ""},
        {"WITH x AS (SELECT a FROM t) SELECT a FROM x", "", "", ""},
        {"SELECT a FROM t WHERE a = 1 GROUP BY a HAVING count(*) > 1", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        detail::SimpleSelect sel;
        const bool plain = detail::analyseSelect(QString::fromUtf8(c.sql), &sel);
        // A case expects a plain select exactly when its table is not empty.
        EXPECT_EQ(plain, *c.table != 0);
        // The fields of sel are compared only for accepted statements; nothing is expected of them
        // after a rejection.
        if (plain && *c.table) {
            EXPECT_EQ(sel.table, QString::fromUtf8(c.table));
            EXPECT_EQ(sel.qualifier, QString::fromUtf8(c.qualifier));
            EXPECT_EQ(sel.selectList, QString::fromUtf8(c.selectList));
        }
    }
}

}  // namespace

// A dynaset over a whole table reads its keys as it goes; a move to the end
// reads the rest at once. Either way every row is there once, in key order,
// whether the rest is read from the start or after a part was read.
TEST_F(DaoDynasetTest, AWholeTableKeysetHoldsEveryRowOnceInOrder)
{
    // Three thousand rows are far more than a dynaset reads at once, so the keyset is filled in
    // several parts.
    db->Execute(QStringLiteral(R"(CREATE TABLE "many" ("n" LONG, "t" TEXT(10)))"));
    db->Execute(QStringLiteral(R"(CREATE INDEX "many_t" ON "many"("t"))"));
    {
        // One transaction around the inserts, so the rows are written together rather than each on
        // its own.
        Transaction tx(ws);
        for (int i = 1; i <= 3000; ++i)
            db->Execute(QStringLiteral(R"(INSERT INTO "many" ("n","t") VALUES (?,?))"),
                        {i, QString::number(3001 - i)});   // index order is not key order
        tx.Commit();
    }
    // Deleting every multiple of 7 leaves gaps in the keys, so a keyset that counted on
    // consecutive numbers would go wrong.
    db->Execute(QStringLiteral(R"(DELETE FROM "many" WHERE "n" % 7 = 0)"));
    // 3000 / 7 is 428 deleted rows, which leaves 2572.
    const long expected = 3000 - 3000 / 7;
    // Reads none, one, a part, or more rows than remain; with 2999, MoveNext reaches Eof after
    // 2572 rows and MoveLast starts from the end.
    for (const int readFirst : {0, 1, 300, 2999}) {
        SCOPED_TRACE(readFirst);
        RecordsetPtr rs = db->OpenRecordset(QStringLiteral("many"), dbOpenDynaset);
        for (int i = 0; i < readFirst && !rs->Eof(); ++i)
            rs->MoveNext();
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), expected);
        // 3000 is 7 * 428 + 4, so it survives the delete and is the last key.
        EXPECT_EQ(rs->Value(QStringLiteral("n")).toInt(), 3000);
        // Starts above every key, so the first row read always passes the check.
        int previous = 3001;
        long rows = 0;
        // Walking back to Bof, each key must be strictly smaller than the one before, so no row
        // appears twice and the order is by key; the final count then shows that no row is
        // missing.
        for (; !rs->Bof(); rs->MovePrevious(), ++rows) {
            const int n = rs->Value(QStringLiteral("n")).toInt();
            // ASSERT ends the whole test at the first bad row instead of reporting thousands of
            // failures.
            ASSERT_LT(n, previous);
            ASSERT_NE(n % 7, 0);
            previous = n;
        }
        EXPECT_EQ(rows, expected);
    }
}
