// Whole copies of a database file: the file as it stands at one moment (the
// backup's copy of the day, and what a compaction reads while other seats go
// on working) and the compacted copy the engine writes.
#include "platform/dao/DaoPrivate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <functional>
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

// The copy's step, and what a test does between steps (SetCopyStepsForTests).
qint64& StepBytes()
{
    static qint64 bytes = qint64(4) << 20;
    return bytes;
}

std::function<void()>& CopyStepProbe()
{
    static std::function<void()> probe;
    return probe;
}

// A digest of one block of the file, to tell whether a seat rewrote it since
// it was copied. Not a defence against anyone: it only has to change when
// the bytes do, and an encrypted page changes all over when it is written.
// Four lanes keep it at memory speed.
quint64 BlockDigest(const char* data, size_t n)
{
    constexpr quint64 k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full;
    const auto rotl = [](quint64 x, int r) { return (x << r) | (x >> (64 - r)); };
    quint64 lane[4] = {k1, k2, k1 ^ k2, k1 + k2};
    size_t at = 0;
    for (; at + 32 <= n; at += 32)
        for (int i = 0; i < 4; ++i) {
            quint64 w;
            std::memcpy(&w, data + at + 8 * size_t(i), 8);
            lane[i] = rotl(lane[i] ^ w, 31) * k1;
        }
    quint64 h = quint64(n) * k2;
    for (; at < n; ++at)
        h = (h ^ quint64(uchar(data[at]))) * k1;
    for (const quint64 l : lane) {
        h = (h ^ l) * k2;
        h ^= h >> 29;
    }
    return h;
}

// The bytes of c's file as they stand at one moment, written to `out`. The
// file is read in steps (StepBytes), each under the engine's shared lock and
// in a read transaction of its own, so a seat that pays meanwhile waits at
// most for one step, never for the whole file: between steps no lock is
// held, and a committing seat's pending lock keeps the next step out until
// its commit is done. The bytes are read through the engine's own file
// object, never through a second descriptor, whose closing would drop the
// engine's locks; a write that a seat left unfinished has been undone by the
// engine before each step (its journal is played back when the lock is
// taken).
//
// Seats that commit between steps make the copy a mixture of moments, so the
// copy keeps a digest of each page it wrote and reads the file again: a pass
// writes only the pages that differ from the copy, and a pass during which
// no other connection committed (the engine's data_version did not move)
// leaves the copy equal to the file at that moment. Under steady payments a
// pass of a large file is rarely that quiet, so after kQuietTries passes the
// last one looks at the whole file under one shared lock and writes the
// pages changed since. So the copy ends after at most kQuietTries + 2
// passes, however steadily the seats write.
//
// That last look must be short, since every commit waits for it. A keyed
// file's page is encrypted afresh with new random bytes at its end each
// time it is written, so the last 16 bytes of a page tell whether it
// changed, and the look costs one read of the file's cached bytes (about
// 0.2 s for 1.8 GB on a busy machine) and no digest of whole pages.
// A file without a key is compared page by page in full. (A read-only
// mapping that touches only the page ends is several times slower here:
// its page faults cost more than reading the bytes.)
class SteppedCopy {
public:
    SteppedCopy(DatabaseImpl& c, int out, const QString& outPath, bool keyed)
        : c_(c), out_(out), outPath_(outPath), keyed_(keyed)
    {
        if (sqlite3_file_control(c.db, "main", SQLITE_FCNTL_FILE_POINTER, &file_) != SQLITE_OK || !file_
            || !file_->pMethods)
            Throw(errCannotOpen, QStringLiteral("无法读取数据库文件 '%1'。").arg(c.path));
        const int pageSize = c.scalar(QStringLiteral("PRAGMA page_size")).toInt();
        if (pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0)
            pageBytes_ = pageSize;
        else
            keyed_ = false;   // pages of unknown size: compared in blocks, in full
        const qint64 step = std::max<qint64>(StepBytes(), pageBytes_);
        buffer_.resize(size_t((step + pageBytes_ - 1) / pageBytes_ * pageBytes_));
    }

private:
    // The engine's read transaction of one step (or of the held pass).
    class ReadLock {
    public:
        explicit ReadLock(DatabaseImpl& c) : c_(c)
        {
            c_.exec(QStringLiteral("BEGIN"));
            try {
                c_.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
                version_ = c_.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
            } catch (...) {
                end();
                throw;
            }
        }
        ~ReadLock() { end(); }
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;
        // Changes whenever another connection has committed since the
        // connection's last look.
        qint64 version() const { return version_; }

    private:
        void end()
        {
            if (c_.db && !sqlite3_get_autocommit(c_.db))
                sqlite3_exec(c_.db, "COMMIT", nullptr, nullptr, nullptr);
            if (c_.db && !sqlite3_get_autocommit(c_.db))
                sqlite3_exec(c_.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        DatabaseImpl& c_;
        qint64 version_ = 0;
    };

public:
    void run()
    {
        for (int pass = 0; pass <= kQuietTries; ++pass) {
            // Only the first pass writes the whole file; the later ones
            // write a few pages, the last one under the lock.
            pacing_ = pass == 0;
            if (!stepwisePass())
                return;
        }
        heldPass();
    }

private:
    // True when another connection committed during the pass.
    bool stepwisePass()
    {
        qint64 first = -1;
        bool changed = false;
        for (qint64 at = 0;;) {
            qint64 size = 0;
            int n = 0;
            {
                ReadLock lock(c_);
                if (first < 0)
                    first = lock.version();
                changed = changed || lock.version() != first;
                size = fileSize();
                n = int(std::min<qint64>(qint64(buffer_.size()), size - at));
                if (n > 0)
                    read(at, n);
            }
            if (n <= 0) {
                finish(size);
                return changed;
            }
            update(at, n);
            at += n;
            if (CopyStepProbe())
                CopyStepProbe()();
        }
    }

    // The whole file under one shared lock: no seat commits meanwhile.
    void heldPass()
    {
        ReadLock lock(c_);
        const qint64 size = fileSize();
        for (qint64 at = 0; at < size;) {
            const int n = int(std::min<qint64>(qint64(buffer_.size()), size - at));
            read(at, n);
            update(at, n);
            at += n;
        }
        finish(size);
    }

    qint64 fileSize()
    {
        sqlite3_int64 size = 0;
        const int rc = file_->pMethods->xFileSize(file_, &size);
        if (rc != SQLITE_OK)
            ThrowEngine(nullptr, rc, c_.path);
        return size;
    }

    void read(qint64 at, int n)
    {
        const int rc = file_->pMethods->xRead(file_, buffer_.data(), n, at);
        if (rc != SQLITE_OK)
            ThrowEngine(nullptr, rc, c_.path);
    }

    quint64 digest(const char* page, int n) const
    {
        return keyed_ && n == pageBytes_ ? BlockDigest(page + n - 16, 16) : BlockDigest(page, size_t(n));
    }

    // Writes the pages of the buffer (the file's bytes from `at`) that
    // differ from the copy.
    void update(qint64 at, int n)
    {
        const char* data = buffer_.data();
        qint64 runStart = -1;
        const auto flush = [&](qint64 end) {
            if (runStart >= 0)
                writeAt(data + runStart, at + runStart, end - runStart);
            runStart = -1;
        };
        for (qint64 off = 0; off < n; off += pageBytes_) {
            const size_t page = size_t((at + off) / pageBytes_);
            const int len = int(std::min<qint64>(pageBytes_, n - off));
            const quint64 d = digest(data + off, len);
            if (page >= digests_.size())
                digests_.resize(page + 1);
            if (page < written_ && digests_[page] == d && at + off + len <= copySize_) {
                flush(off);
                continue;
            }
            digests_[page] = d;
            if (runStart < 0)
                runStart = off;
        }
        flush(n);
        written_ = std::max(written_, size_t((at + n + pageBytes_ - 1) / pageBytes_));
        copySize_ = std::max(copySize_, at + n);
    }

    void writeAt(const char* data, qint64 pos, qint64 n)
    {
        paceWrites(pos);
        while (n > 0) {
            const ssize_t w = ::pwrite(out_, data, size_t(n), off_t(pos));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                throwWriteFailed(outPath_, w < 0 ? errno : ENOSPC);
            data += w;
            pos += w;
            n -= w;
        }
        paceTo_ = std::max(paceTo_, pos);
    }

    // A copy of a large file written as fast as it is read would leave the
    // system a backlog of hundreds of MB to put on the disk, and a cashier's
    // commit, which waits for its own few pages to reach the disk, would
    // queue behind it for seconds. So the copy's written bytes are sent to
    // the disk as they come, and the copy waits for the bytes it wrote a
    // moment before: no more than two windows of kPaceBytes of it wait for
    // the disk at any time. The later passes write a few pages and are not
    // paced (the last one writes under the lock).
    void paceWrites(qint64 pos)
    {
        if (!pacing_)
            return;
        if (paceFrom_ < 0) {
            paceFrom_ = paceTo_ = pos;
            return;
        }
        if (pos < paceFrom_ || pos >= paceFrom_ + kPaceBytes) {
            if (paceTo_ > paceFrom_) {
                ::sync_file_range(out_, paceFrom_, paceTo_ - paceFrom_, SYNC_FILE_RANGE_WRITE);
                if (paceBefore_ >= 0)
                    ::sync_file_range(out_, paceBefore_, paceBeforeTo_ - paceBefore_,
                                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE
                                          | SYNC_FILE_RANGE_WAIT_AFTER);
                paceBefore_ = paceFrom_;
                paceBeforeTo_ = paceTo_;
            }
            paceFrom_ = pos;
            paceTo_ = pos;
        }
    }

    // The copy ends where the file ends (a file that shrank between passes
    // leaves no tail of the longer one).
    void finish(qint64 size)
    {
        if (copySize_ != size && ::ftruncate(out_, off_t(size)) != 0)
            throwWriteFailed(outPath_, errno);
        copySize_ = size;
        written_ = std::min(written_, size_t((size + pageBytes_ - 1) / pageBytes_));
    }

    static constexpr int kQuietTries = 2;
    static constexpr qint64 kPaceBytes = qint64(8) << 20;

    DatabaseImpl& c_;
    int out_;
    QString outPath_;
    bool keyed_;
    int pageBytes_ = kCipherPageSize;
    sqlite3_file* file_ = nullptr;
    std::vector<char> buffer_;
    std::vector<quint64> digests_;   // of each page as the copy holds it
    size_t written_ = 0;             // pages the copy holds
    qint64 copySize_ = 0;            // bytes the copy holds
    bool pacing_ = true;
    qint64 paceFrom_ = -1, paceTo_ = -1;          // written, not yet sent to the disk
    qint64 paceBefore_ = -1, paceBeforeTo_ = -1;  // sent, to be waited for next
};

void copyOut(DatabaseImpl& c, int out, const QString& outPath, bool keyed)
{
    SteppedCopy(c, out, outPath, keyed).run();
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

void SetCopyStepsForTests(qint64 stepBytes, std::function<void()> afterStep)
{
    StepBytes() = stepBytes > 0 ? (stepBytes + kCipherPageSize - 1) / kCipherPageSize * kCipherPageSize : qint64(4) << 20;
    CopyStepProbe() = std::move(afterStep);
}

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
        copyOut(src, out, dstPath, !password.isEmpty());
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
            copyOut(src, snapshot.handle(), snapshot.fileName(), !password.isEmpty());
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
