// Transactions that end without a commit: every way out rolls back and leaves
// the file to the other seats at once. Two workspaces of this process are two
// seats (each has its own connection and its own locks).
#include "DaoTestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <functional>
#include <stdexcept>

using namespace dao;
using daotest::ErrorOf;

namespace {

long count(Database& db, const QString& where)
{
    return db.OpenRecordset(QStringLiteral("SELECT count(*) FROM ") + where, dbOpenSnapshot)->Value(0).toInt();
}

void insertCard(Database& db, const QString& serial)
{
    db.Execute(QStringLiteral("INSERT INTO PrintRecord (流水号) VALUES (?)"), {serial});
}

TEST(DaoTransactionTest, EveryWayOutOfATransactionRollsBackAndFreesTheFile)
{
    struct Case {
        const char* name;
        // Begins a transaction on the seat, writes HALF01 in it and leaves it
        // without a commit. ws/db may be replaced (a seat that lets them go).
        std::function<void(std::unique_ptr<Workspace>& ws, DatabasePtr& db)> leave;
    };
    const Case cases[] = {
        {"an error leaves the scope",
         [](std::unique_ptr<Workspace>& ws, DatabasePtr& db) {
             try {
                 Transaction tx(*ws);
                 insertCard(*db, QStringLiteral("HALF01"));
                 throw std::runtime_error("printer jammed");
             } catch (const std::runtime_error&) {
             }
         }},
        {"a refused statement leaves the scope",
         [](std::unique_ptr<Workspace>& ws, DatabasePtr& db) {
             EXPECT_EQ(ErrorOf([&] {
                           Transaction tx(*ws);
                           insertCard(*db, QStringLiteral("HALF01"));
                           insertCard(*db, QStringLiteral("000001"));   // 3022
                           tx.Commit();
                       }),
                       errDuplicateKey);
         }},
        {"the workspace goes away, its database stays",
         [](std::unique_ptr<Workspace>& ws, DatabasePtr& db) {
             ws->BeginTrans();
             insertCard(*db, QStringLiteral("HALF01"));
             ws.reset();
         }},
        {"the database handle goes away, a recordset stays",
         [](std::unique_ptr<Workspace>& ws, DatabasePtr& db) {
             static RecordsetPtr kept;
             ws->BeginTrans();
             insertCard(*db, QStringLiteral("HALF01"));
             kept = db->OpenRecordset(QStringLiteral("PrintRecord"), dbOpenTable);
             db.reset();
             // Writing on would commit half of the transaction: refused.
             kept->AddNew();
             kept->SetValue(QStringLiteral("流水号"), QStringLiteral("HALF02"));
             EXPECT_EQ(ErrorOf([&] { kept->Update(); }), errTransactionAborted);
             ws->Rollback();
             kept.reset();
         }},
        {"the database is closed with a statement half read",
         [](std::unique_ptr<Workspace>& ws, DatabasePtr& db) {
             ws->BeginTrans();
             insertCard(*db, QStringLiteral("HALF01"));
             auto rs = db->OpenRecordset(
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                                "SELECT i, 流水号 FROM n, PrintRecord"),
                 dbOpenSnapshot);
             rs->MoveNext();
             db->Close();
             // Its commit would claim writes that were undone.
             EXPECT_EQ(ErrorOf([&] { ws->CommitTrans(); }), errTransactionAborted);
             ws->Rollback();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = daotest::NewDbPath();
        {
            Workspace setup;
            daotest::CreateFixture(setup, path)->Close();
        }
        auto ws = std::make_unique<Workspace>();
        DatabasePtr db = ws->OpenDatabase(path, daotest::kPassword);
        c.leave(ws, db);

        Workspace other;
        other.SetBusyTimeout(200);
        auto otherDb = other.OpenDatabase(path, daotest::kPassword);
        EXPECT_EQ(count(*otherDb, QStringLiteral("PrintRecord WHERE 流水号 = 'HALF01'")), 0);
        EXPECT_EQ(ErrorOf([&] { insertCard(*otherDb, QStringLiteral("OTHER1")); }), 0);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
        // The seat that failed writes on its own again: its next write is
        // committed by itself, not joined to what was left open.
        if (ws && db && db->IsOpen()) {
            EXPECT_EQ(ws->TransactionLevel(), 0);
            insertCard(*db, QStringLiteral("AFTER1"));
            EXPECT_EQ(count(*otherDb, QStringLiteral("PrintRecord WHERE 流水号 = 'AFTER1'")), 1);
        }
        EXPECT_TRUE(otherDb->IntegrityCheck().isEmpty());
    }
}

TEST(DaoTransactionTest, NestedScopesEndTheirOwnLevels)
{
    const QString path = daotest::NewDbPath();
    Workspace ws;
    auto db = daotest::CreateFixture(ws, path);
    {
        Transaction outer(ws);
        insertCard(*db, QStringLiteral("OUTER1"));
        {
            Transaction inner(ws);
            insertCard(*db, QStringLiteral("INNER1"));
            EXPECT_EQ(ws.TransactionLevel(), 2);
        }   // rolled back
        EXPECT_EQ(ws.TransactionLevel(), 1);
        {
            Transaction inner(ws);
            insertCard(*db, QStringLiteral("INNER2"));
            ws.BeginTrans();   // a level left open inside: committed with its scope
            insertCard(*db, QStringLiteral("INNER3"));
            inner.Commit();
            EXPECT_FALSE(inner.Active());
            EXPECT_EQ(ErrorOf([&] { inner.Commit(); }), errTransaction);
        }
        outer.Commit();
    }
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord WHERE 流水号 IN ('OUTER1','INNER2','INNER3')")), 3);
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord WHERE 流水号 = 'INNER1'")), 0);
}

// Code handed only a database writes through the transaction of the
// workspace that opened it: the same levels, the same rollback on the way
// out; a database whose workspace is gone cannot begin one.
TEST(DaoTransactionTest, ADatabaseBeginsOnItsOwnWorkspace)
{
    const QString path = daotest::NewDbPath();
    auto ws = std::make_unique<Workspace>();
    auto db = daotest::CreateFixture(*ws, path);
    {
        Transaction tx(*db);
        EXPECT_EQ(ws->TransactionLevel(), 1);
        insertCard(*db, QStringLiteral("DBTX01"));
        {
            Transaction inner(*db);
            insertCard(*db, QStringLiteral("DBTX02"));
            EXPECT_EQ(ws->TransactionLevel(), 2);
        }   // rolled back
        tx.Commit();
    }
    {
        Transaction tx(*db);
        insertCard(*db, QStringLiteral("DBTX03"));
    }   // rolled back
    EXPECT_FALSE(ws->InTransaction());
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord WHERE 流水号 = 'DBTX01'")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("PrintRecord WHERE 流水号 IN ('DBTX02', 'DBTX03')")), 0);

    ws.reset();
    EXPECT_EQ(ErrorOf([&] { Transaction tx(*db); }), errObjectInvalid);
    db->Close();
    EXPECT_EQ(ErrorOf([&] { Transaction tx(*db); }), errObjectInvalid);
}

}  // namespace
