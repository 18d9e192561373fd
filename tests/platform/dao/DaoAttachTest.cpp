// Another open file read through a connection: with that file's own key
// (another than this file's, or none), whole tables copied in one statement
// of a transaction, and the file let go afterwards.
#include "DaoTestSupport.h"

#include <gtest/gtest.h>

using namespace dao;
using daotest::ErrorOf;

namespace {

long countOf(Database& db, const QString& sql)
{
    return db.OpenRecordset(sql, dbOpenSnapshot)->Value(0).toInt();
}

TEST(DaoAttachTest, AnotherFileIsReadWithItsOwnKeyAndLetGoAfterwards)
{
    for (const QString& key : {QStringLiteral("另一把钥匙"), QString()}) {
        SCOPED_TRACE(key.isEmpty() ? "no key" : "another key");
        Workspace ws;
        auto live = daotest::CreateFixture(ws, daotest::NewDbPath(QStringLiteral("live")));
        live->Execute(QStringLiteral("DELETE FROM 用户资料"));
        Workspace otherWs;
        const QString otherPath = daotest::NewDbPath(QStringLiteral("other"));
        auto other = daotest::CreateFixture(otherWs, otherPath, key);
        const long rows = countOf(*other, QStringLiteral("SELECT count(*) FROM 用户资料"));
        ASSERT_GT(rows, 0);

        live->Attach(*other, QStringLiteral("旧"));
        {
            // The engine attaches no file inside a transaction begun in it.
            Transaction tx(ws);
            live->Execute(QStringLiteral("INSERT INTO main.用户资料 SELECT * FROM \"旧\".用户资料"));
            EXPECT_NE(ErrorOf([&] { live->Attach(*other, QStringLiteral("再")); }), 0);
            tx.Commit();
        }
        live->Detach(QStringLiteral("旧"));

        EXPECT_EQ(countOf(*live, QStringLiteral("SELECT count(*) FROM 用户资料")), rows);
        EXPECT_EQ(ErrorOf([&] { countOf(*live, QStringLiteral("SELECT count(*) FROM \"旧\".用户资料")); }), errNoSuchTable);
        other->Close();
        // No lock of the live connection stays on the other file.
        Workspace alone;
        EXPECT_NO_THROW(alone.OpenDatabase(otherPath, key, /*exclusive*/ true)->Close());
        live->Close();
    }
}

}  // namespace
