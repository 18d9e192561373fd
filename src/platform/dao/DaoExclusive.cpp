// Holding a shared database file alone while it is replaced.
//
// A compaction or a restore writes the new file beside the database and
// renames it over the old one. A seat that connected to the old file in the
// meantime would write rows into a file that the rename then throws away.
// The hold closes that gap: the seat lock (see DatabaseImpl::takeSeatLock) is
// taken exclusively before anything is copied and kept until after the
// rename, so no seat can connect to the old file at all, and the copy of a
// file held this way is read through the holding connection itself.
#include "platform/dao/DaoPrivate.h"

#include <QFile>
#include <QFileInfo>

namespace dao {

using namespace detail;

ExclusiveFile::ExclusiveFile(const QString& path) : m_conn(std::make_unique<DatabaseImpl>())
{
    const QFileInfo fi(path);
    if (!fi.exists())
        Throw(errFileNotFound, QStringLiteral("找不到文件 '%1'。").arg(path));
    if (fi.isDir())
        Throw(errCannotOpen, QStringLiteral("无法打开文件 '%1'：它是一个文件夹。").arg(path));
    DatabaseImpl& c = *m_conn;
    c.path = path;
    // The engine opens the file here without reading it. CREATE is for the
    // attached copy of ExportTo, which shares the main file's open flags.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &c.db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = c.db ? QString::fromUtf8(sqlite3_errmsg(c.db)) : QString();
        sqlite3_close_v2(c.db);
        c.db = nullptr;
        Throw(errCannotOpen, QStringLiteral("无法打开文件 '%1'（%2）。").arg(path, msg));
    }
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kDefaultBusyTimeout);
    try {
        c.takeSeatLock(true);
    } catch (...) {
        c.close();
        throw;
    }
}

ExclusiveFile::~ExclusiveFile()
{
    Release();
}

void ExclusiveFile::Release()
{
    if (m_conn)
        m_conn->close();
}

void ExclusiveFile::key(const QString& password)
{
    DatabaseImpl& c = *m_conn;
    c.checkOpen();
    if (m_keyed)
        return;
    if (!password.isEmpty()) {
        const QByteArray k = password.toUtf8();
        const int rc = sqlite3_key(c.db, k.constData(), int(k.size()));
        if (rc != SQLITE_OK)
            ThrowEngine(c.db, rc);
        c.exec(QStringLiteral("PRAGMA cipher_page_size = %1").arg(kCipherPageSize));
        c.exec(QStringLiteral("PRAGMA kdf_iter = %1").arg(kKdfIterations));
        c.exec(QStringLiteral("PRAGMA cipher_use_hmac = ON"));
    }
    m_keyed = true;
    try {
        // Without a seat lock (a file system without such locks) the
        // engine's own exclusive lock is what keeps the others out, held
        // until the connection closes.
        if (c.seatLock < 0) {
            c.exec(QStringLiteral("PRAGMA main.locking_mode = EXCLUSIVE"));
            c.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            c.exec(QStringLiteral("COMMIT"));
        }
        c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DaoError& e) {
        if (e.Number() == errLocked)
            Throw(errInUse, QStringLiteral("无法独占打开 '%1'：文件正被其他工作站使用。").arg(c.path));
        // A keyed file read with another password looks like a damaged one.
        if (e.Number() == errNotADatabase || e.Number() == errCorrupt)
            ThrowUnreadable(c.path, !password.isEmpty());
        throw;
    }
}

QStringList ExclusiveFile::TableNames(const QString& password)
{
    key(password);
    QStringList names;
    Stmt st(m_conn.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (st.step())
        names.append(st.raw(0).toString());
    return names;
}

void ExclusiveFile::ExportTo(const QString& newPath, const QString& password)
{
    key(password);
    DatabaseImpl& c = *m_conn;
    if (QFileInfo::exists(newPath))
        Throw(errFileExists, QStringLiteral("数据库 '%1' 已存在。").arg(newPath));
    ExportInto(c, newPath, password);
}

}  // namespace dao
