// Reading a result once without keeping it: every row in the statement's
// order with its values, bound values, Null, a statement that would write,
// and a reader that stops half-way leaving the connection free.
#include <gtest/gtest.h>

#include <stdexcept>

#include "DaoTestSupport.h"
#include "platform/dao/Dao.h"

using namespace dao;

namespace {

// Fixture: each test gets a fresh database from the fixture helper and a table t with four rows.
// In row 2 both name and amount are Null, which is how the "null null" cell pair arises.
class DaoReadRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = daotest::CreateFixture(ws, daotest::NewDbPath(QStringLiteral("readrows")));
        db->Execute(QStringLiteral("CREATE TABLE t (id LONG, name TEXT(10), amount SINGLE);"
                                   "INSERT INTO t VALUES (1, '甲', 1.5); INSERT INTO t VALUES (2, NULL, NULL);"
                                   "INSERT INTO t VALUES (3, 'c', 2.25); INSERT INTO t VALUES (4, 'd', -4);"));
    }

    // Flattens each row into cells of the form "Text=Double", or "null" for a Null cell, joined by
    // spaces. Per the expected strings, the name '甲' with amount 1.5 becomes "甲=0 1.5=1.5",
    // because a non-numeric text reads as 0 through Double.
    QStringList read(const QString& sql, const QVariantList& params = {})
    {
        QStringList rows;
        // The reader only sees a RowView for the length of the call, so the lambda copies each
        // cell into a string instead of keeping r.
        db->ReadRows(sql, params, [&rows](const RowView& r) {
            QStringList cells;
            for (int i = 0; i < r.Count(); ++i)
                cells << (r.IsNull(i) ? QStringLiteral("null") : r.Text(i) + QLatin1Char('=') + QString::number(r.Double(i)));
            rows << cells.join(QLatin1Char(' '));
        });
        return rows;
    }

    Workspace ws;
    DatabasePtr db;
};

// The values bind in list order. '甲' matches id 1 and "> 3" matches id 4, which gives "1=1|4=4". A
// statement with no matching row yields an empty list, not an error.
TEST_F(DaoReadRows, HandsOverEveryRowInTheStatementsOrder)
{
    EXPECT_EQ(read(QStringLiteral("SELECT name, amount FROM t ORDER BY id DESC")).join(QLatin1Char('|')),
              QStringLiteral("d=0 -4=-4|c=0 2.25=2.25|null null|甲=0 1.5=1.5"));
    EXPECT_EQ(read(QStringLiteral("SELECT id FROM t WHERE name = ? OR id > ?"), {QStringLiteral("甲"), 3}).join('|'),
              QStringLiteral("1=1|4=4"));
    EXPECT_TRUE(read(QStringLiteral("SELECT id FROM t WHERE id > 9")).isEmpty());
}

// Every case must end in a DaoError. A zero expected number accepts any number. The final count
// shows the connection still reads after the three refusals.
TEST_F(DaoReadRows, RefusesWhatWouldWriteAndWhatCannotCompile)
{
    const struct {
        const char* sql;
        int error;
    } cases[] = {
        {"DELETE FROM t", errInvalidArgument},
        {"UPDATE t SET id = 9", errInvalidArgument},
        {"SELECT nothing FROM t", 0},  // the engine's own error, whatever its number
    };
    for (const auto& c : cases) {
        try {
            read(QString::fromUtf8(c.sql));
            // Reached only when read returned normally.
            ADD_FAILURE() << c.sql << " was read";
        } catch (const DaoError& e) {
            if (c.error) {
                EXPECT_EQ(e.Number(), c.error) << c.sql;
            }
        }
    }
    EXPECT_EQ(read(QStringLiteral("SELECT count(*) FROM t WHERE id < 9")), QStringList{QStringLiteral("4=4")});
}

TEST_F(DaoReadRows, AReaderThatStopsLeavesTheConnectionFree)
{
    int seen = 0;
    // The reader throws on its second row. The exception must come out of ReadRows unchanged and
    // no further row may be handed over.
    EXPECT_THROW(db->ReadRows(QStringLiteral("SELECT id FROM t"), {},
                              [&seen](const RowView&) {
                                  if (++seen == 2)
                                      throw std::runtime_error("enough");
                              }),
                 std::runtime_error);
    EXPECT_EQ(seen, 2);
    // The statement was handed back: a write and a commit go through.
    Transaction tx(ws);
    // Writing, committing and counting afterwards check that the abandoned read left the
    // connection usable. The count of 3 confirms that the delete of id 1 was stored.
    EXPECT_EQ(db->Execute(QStringLiteral("DELETE FROM t WHERE id = 1")), 1);
    tx.Commit();
    EXPECT_EQ(read(QStringLiteral("SELECT count(*) FROM t")), QStringList{QStringLiteral("3=3")});
}

}  // namespace
