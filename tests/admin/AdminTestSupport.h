#pragma once
// Databases for the tests of the administration windows.
#include <QDir>
#include <QFile>
#include <QString>

#include "platform/dao/Dao.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "support/ForkedSeat.h"

namespace admintest {

// A database with `areas` rows in 区域代码 ("区域1"…), keyed with `password`.
inline void MakeDatabase(const QString& path, int areas, const QString& password = DbPassword())
{
    CreateEmptyDatabase(path, password);
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, password);
    for (int i = 1; i <= areas; ++i)
        db->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES (?, ?)"),
                    {QStringLiteral("Q%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("区域%1").arg(i)});
    db->Close();
}

// The number of rows of 区域代码 in a file opened with the database password.
inline long AreaCount(const QString& path)
{
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword(), false, true);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM \"区域代码\""), dao::dbOpenSnapshot);
    const long n = rs->Value(0).toLongLong();
    rs->Close();
    db->Close();
    return n;
}

// A write into `path` cut off: a seat (a process of its own) killed in the
// middle of adding 3000 areas, which leaves its journal beside the file and
// some of the new pages in the file itself.
inline void CutOffWrite(const QString& path)
{
    testenv::ForkedSeat victim([&path](int in, int out) {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
        // A small cache makes the engine write changed pages into the file
        // before the commit.
        db->Execute(QStringLiteral("PRAGMA cache_size = 8"));
        dao::Transaction tx(ws);
        db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") SELECT 'K' || i, '中断' || i FROM n"));
        testenv::ForkedSeat::Tell(out, 'w');
        testenv::ForkedSeat::Hear(in);   // killed while waiting here
        tx.Commit();
        return 0;
    });
    ASSERT_EQ(victim.Receive(), 'w');
    victim.Kill();
    victim.Wait();
}

inline QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

}  // namespace admintest
