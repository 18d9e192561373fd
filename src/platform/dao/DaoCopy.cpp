// Whole copies of a database file: the file as it stands at one moment (the
// backup's copy of the day, and what a compaction reads while other seats go
// on working) and the compacted copy the engine writes.
#include "platform/dao/DaoPrivate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace dao {

using namespace detail;

namespace {

// Whether a connection other than `c` (another seat, or another connection
// of this process) has c's file open: their seat locks say so. Where there
// is no seat lock to ask, the file is taken as shared.
bool othersHaveItOpen(const DatabaseImpl& c)
{
    if (c.seatLock < 0)
        return true;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kSeatByte;
    fl.l_len = 1;
    return ::fcntl(c.seatLock, F_OFD_GETLK, &fl) != 0 || fl.l_type != F_UNLCK;
}

[[noreturn]] void throwWriteFailed(const QString& path, int err)
{
    Throw(errGeneral, QStringLiteral("写入文件 '%1' 失败（%2）。").arg(path, QString::fromLocal8Bit(std::strerror(err))));
}

void writeAll(int fd, const char* data, size_t size, const QString& path)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throwWriteFailed(path, n < 0 ? errno : ENOSPC);
        data += n;
        size -= size_t(n);
    }
}

// The bytes of c's file as they stand, written to `out`. The engine's shared
// lock is held from the first read to the end: no seat can change the file
// meanwhile, and a write that a seat left unfinished has been undone by the
// engine before (its journal is played back when the lock is taken). The
// bytes are read through the engine's own file object, never through a
// second descriptor, whose closing would drop the engine's locks.
void copyOut(DatabaseImpl& c, int out, const QString& outPath)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(c.db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        Throw(errCannotOpen, QStringLiteral("无法读取数据库文件 '%1'。").arg(c.path));
    c.exec(QStringLiteral("BEGIN"));
    try {
        c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        sqlite3_int64 size = 0;
        int rc = file->pMethods->xFileSize(file, &size);
        if (rc != SQLITE_OK)
            ThrowEngine(nullptr, rc, c.path);
        std::vector<char> buffer(size_t(4) << 20);
        for (sqlite3_int64 at = 0; at < size;) {
            const int n = int(std::min<sqlite3_int64>(sqlite3_int64(buffer.size()), size - at));
            rc = file->pMethods->xRead(file, buffer.data(), n, at);
            if (rc != SQLITE_OK)
                ThrowEngine(nullptr, rc, c.path);
            writeAll(out, buffer.data(), size_t(n), outPath);
            at += n;
        }
        c.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        if (c.db && !sqlite3_get_autocommit(c.db))
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The tables of the schema `schema` ("main" or "compact") that hold rows.
QStringList rowTables(DatabaseImpl& c, const QString& schema)
{
    QStringList names;
    Stmt st(&c, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND rootpage > 0 ORDER BY name")
                    .arg(QuoteIdent(schema)));
    while (st.step())
        names.append(st.raw(0).toString());
    return names;
}

qint64 rowCount(DatabaseImpl& c, const QString& schema, const QString& table)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM %1.%2").arg(QuoteIdent(schema), QuoteIdent(table)))
        .toLongLong();
}

// Inside the export's transaction: the new file must hold every table of the
// source with as many rows as the source has in that transaction.
void compareRows(DatabaseImpl& c, const QString& newPath)
{
    const QStringList tables = rowTables(c, QStringLiteral("main"));
    if (rowTables(c, QStringLiteral("compact")) != tables)
        Throw(errCorrupt, QStringLiteral("压缩后的数据库 '%1' 的数据表与原数据不符。").arg(newPath));
    for (const QString& t : tables) {
        const qint64 had = rowCount(c, QStringLiteral("main"), t);
        const qint64 has = rowCount(c, QStringLiteral("compact"), t);
        if (had != has)
            Throw(errCorrupt, QStringLiteral("压缩后的数据库 '%1' 的数据表 %2 有 %3 行，原数据有 %4 行。")
                                  .arg(newPath, t)
                                  .arg(has)
                                  .arg(had));
    }
}

}  // namespace

namespace detail {

void RemoveWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

void ExportInto(DatabaseImpl& c, const QString& newPath, const QString& newPassword)
{
    bool attached = false;
    try {
        c.exec(QStringLiteral("ATTACH DATABASE ? AS compact KEY ?"), {newPath, newPassword});
        attached = true;
        if (!newPassword.isEmpty()) {
            c.exec(QStringLiteral("PRAGMA compact.cipher_page_size = %1").arg(kCipherPageSize));
            c.exec(QStringLiteral("PRAGMA compact.kdf_iter = %1").arg(kKdfIterations));
            c.exec(QStringLiteral("PRAGMA compact.cipher_use_hmac = ON"));
        }
        // A new file that is removed on any failure needs neither a journal
        // nor the engine's waits for the disk: the caller syncs it once it is
        // complete.
        c.exec(QStringLiteral("PRAGMA compact.journal_mode = OFF"));
        c.exec(QStringLiteral("PRAGMA compact.synchronous = OFF"));
        // One read transaction, so the copy is of one moment even while
        // other seats keep writing.
        c.exec(QStringLiteral("BEGIN"));
        c.exec(QStringLiteral("SELECT sqlcipher_export('compact')"));
        compareRows(c, newPath);
        c.exec(QStringLiteral("COMMIT"));
        attached = false;
        c.exec(QStringLiteral("DETACH DATABASE compact"));
    } catch (...) {
        if (c.db && !sqlite3_get_autocommit(c.db))
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (attached)
            sqlite3_exec(c.db, "DETACH DATABASE compact", nullptr, nullptr, nullptr);
        RemoveWithJournal(newPath);
        throw;
    }
}

}  // namespace detail

void CopyDatabase(const QString& srcPath, const QString& dstPath, const QString& password)
{
    if (QFileInfo::exists(dstPath))
        Throw(errFileExists, QStringLiteral("数据库 '%1' 已存在。").arg(dstPath));
    if (!QFileInfo::exists(srcPath))
        Throw(errFileNotFound, QStringLiteral("找不到文件 '%1'。").arg(srcPath));
    DatabaseImpl src;
    src.longReader = true;
    src.open(srcPath, password, false, false, kDefaultBusyTimeout, false);
    const int out = ::open(QFile::encodeName(dstPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int err = errno;
        src.close();
        if (err == EEXIST)
            Throw(errFileExists, QStringLiteral("数据库 '%1' 已存在。").arg(dstPath));
        Throw(errCannotOpen, QStringLiteral("无法写入文件 '%1'（%2）。").arg(dstPath, QString::fromLocal8Bit(std::strerror(err))));
    }
    try {
        copyOut(src, out, dstPath);
        src.close();
        if (::close(out) != 0)
            throwWriteFailed(dstPath, errno);
    } catch (...) {
        src.close();
        ::close(out);
        QFile::remove(dstPath);
        throw;
    }
}

void CompactDatabase(const QString& srcPath, const QString& dstPath, const QString& password,
                     const QString& newPassword)
{
    if (QFileInfo::exists(dstPath))
        Throw(errFileExists, QStringLiteral("数据库 '%1' 已存在。").arg(dstPath));
    if (!QFileInfo::exists(srcPath))
        Throw(errFileNotFound, QStringLiteral("找不到文件 '%1'。").arg(srcPath));
    DatabaseImpl src;
    src.attachMayCreate = true;
    src.longReader = true;
    src.open(srcPath, password, false, false, kDefaultBusyTimeout, false);
    // The export reads for seconds on a large file, and every seat's commit
    // would wait for it. Where other seats have the file open, it is first
    // copied as it stands (a fraction of that time, see copyOut) into the
    // temporary folder, and the export reads that copy instead.
    QTemporaryFile snapshot(QDir(QDir::tempPath()).filePath(QStringLiteral("tunvex-copy-XXXXXX.dat")));
    try {
        if (othersHaveItOpen(src)) {
            if (!snapshot.open())
                Throw(errCannotOpen, QStringLiteral("无法在临时文件夹 '%1' 中写入文件（%2）。")
                                         .arg(QDir::tempPath(), snapshot.errorString()));
            copyOut(src, snapshot.handle(), snapshot.fileName());
            snapshot.close();
            src.close();
            src.open(snapshot.fileName(), password, false, false, kDefaultBusyTimeout, false);
        }
        ExportInto(src, dstPath, newPassword);
        src.close();
    } catch (...) {
        src.close();
        throw;
    }
    // The new file must open with its password before anyone relies on it.
    // Reading every page of it back is the caller's (Database::QuickCheck).
    try {
        DatabaseImpl check;
        check.open(dstPath, newPassword, false, true, kDefaultBusyTimeout, false);
    } catch (...) {
        RemoveWithJournal(dstPath);
        throw;
    }
}

}  // namespace dao
