#pragma once
// Databases for the tests of the administration windows.
#include <QDir>
#include <QFile>
#include <QString>

#include "platform/dao/Dao.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"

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
