#pragma once
// Databases and notices for the tests of the administration windows.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/dao/Dao.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "widgets/cMsg.h"
#include "widgets/fPopTip.h"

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

struct Notice {
    QString text;
    int sound;
};

// The notices shown while it lives.
class Notices {
public:
    Notices()
    {
        // A notice still on screen is not shown twice; each case starts afresh.
        fPopTip::sTipText.clear();
        cMsg::SetObserver([this](const QString& text, int sound) { list.push_back({text, sound}); });
    }
    ~Notices() { cMsg::SetObserver(nullptr); }
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    QStringList Texts() const
    {
        QStringList texts;
        for (const Notice& n : list)
            texts << n.text;
        return texts;
    }
    bool Has(const QString& text, int sound) const
    {
        for (const Notice& n : list)
            if (n.text == text && n.sound == sound)
                return true;
        return false;
    }
    bool HasStart(const QString& start) const
    {
        for (const Notice& n : list)
            if (n.text.startsWith(start))
                return true;
        return false;
    }

    std::vector<Notice> list;
};

}  // namespace admintest
