// Taking turns at writing. Seats share one file with a rollback journal, so
// only one of them can write at a time. The engine's own waiting (sleep and
// try again) serves nobody in turn: a seat that writes back to back takes the
// lock again the moment it lets it go, while the others keep sleeping.
//
// So every write transaction first queues for its turn in the kernel, with
// two open-file-description locks on bytes of the lock-byte page
// (kQueueGateByte, kQueueWriterByte), on the engine's own descriptor:
//
//   gate   <- blocking exclusive lock (F_OFD_SETLKW): the line
//   writer <- blocking exclusive lock: the turn
//   gate   -> unlocked as soon as the turn is had
//   ... BEGIN IMMEDIATE ... COMMIT/ROLLBACK ...
//   writer -> unlocked when the engine transaction is over
//
// Only the seat at the head of the line ever asks for the writer byte, so
// nobody can take the turn ahead of it; and the kernel queues the other
// blocked requests for the gate behind each other in the order they came
// (a request that conflicts with a waiting one waits behind it), so a seat
// that has just written joins the line at its end instead of cutting in.
// The engine's locks are still taken as before; the queue only decides who
// asks for them.
//
// The blocking request runs on a short-lived helper thread, so the seat can
// give up at its limit (the helper is then interrupted with a signal and
// drops whatever it got) and can show the wait cursor while it waits. The
// limit (the workspace's busy timeout) covers the whole transaction: the
// time in the line and every wait of its statements (a COMMIT waiting for
// readers to finish) share one deadline. An uncontended turn costs two
// non-blocking fcntl calls and no thread.
//
// A connection that copies the file out (a backup) holds a shared lock on
// kLongReadByte while it reads; a seat waiting while such a copy is under way
// does not count that time against its limit (up to kLongReadGraceMs): a
// commit can only follow the end of that read, and the seats ahead in line
// still have to commit after it. Failing then would throw away a payment the
// cashier has entered. See WaitLimit.
//
// Where the descriptor cannot be had (another VFS, a read-only open) the
// connection writes without queueing, as the engine alone would.
#include "platform/dao/DaoPrivate.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace dao::detail {

int LockByte(int fd, qint64 byte, short type, bool wait)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(byte);
    fl.l_len = 1;
    return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

void UnlockByte(int fd, qint64 byte)
{
    LockByte(fd, byte, F_UNLCK, false);
}

namespace {

// The signal that interrupts a helper blocked in fcntl. Its handler does
// nothing; installed without SA_RESTART so the blocked call returns EINTR.
int wakeSignal()
{
    static const int sig = [] {
        const int s = SIGRTMIN + 7;
        struct sigaction now {};
        if (sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) {
            struct sigaction sa {};
            sa.sa_handler = [](int) {};
            sigemptyset(&sa.sa_mask);
            sigaction(s, &sa, nullptr);
        }
        return s;
    }();
    return sig;
}

// How often a waiting seat looks whether a copy of the file is being read out.
constexpr qint64 kLongReadLookMs = 50;

// Blocks for the gate (unless held) and then the writer byte on a helper
// thread; true when both were had before the deadline. On false nothing is
// held.
bool waitInLine(DatabaseImpl& d, bool haveGate)
{
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        int error = 0;
        bool gate = false;
        bool writer = false;
    };
    auto sh = std::make_shared<Shared>();
    std::atomic<bool> cancel{false};
    sh->gate = haveGate;
    const int fd = d.queueFd;
    wakeSignal();
    std::thread helper([sh, fd, &cancel] {
        auto take = [&](qint64 byte) {
            for (;;) {
                if (cancel.load())
                    return ECANCELED;
                const int err = LockByte(fd, byte, F_WRLCK, true);
                if (err != EINTR)
                    return err;
            }
        };
        int err = 0;
        if (!sh->gate) {
            err = take(kQueueGateByte);
            if (!err)
                sh->gate = true;
        }
        if (!err) {
            err = take(kQueueWriterByte);
            if (!err)
                sh->writer = true;
        }
        std::lock_guard<std::mutex> lock(sh->m);
        sh->error = err;
        sh->done = true;
        sh->cv.notify_all();
    });
    const pthread_t handle = helper.native_handle();
    {
        std::unique_lock<std::mutex> lock(sh->m);
        auto finished = [&] { return sh->done; };
        QDeadlineTimer cursorAt(kWaitCursorAfterMs);
        bool cursor = false;
        for (;;) {
            // The seats ahead may be waiting for a copy being read out; it
            // is looked at now and then, so the limit starts afresh soon
            // after the copy ends.
            if (LongReadUnderway(fd))
                d.writeLimit.BehindLongRead();
            const qint64 left = d.writeLimit.RemainingMs();
            if (left <= 0)
                break;
            if (!cursor && cursorAt.hasExpired()) {
                lock.unlock();
                ShowWaitCursor(d);
                lock.lock();
                cursor = true;
                if (sh->done)
                    break;
            }
            qint64 nap = qMin<qint64>(left, kLongReadLookMs);
            if (!cursor)
                nap = qMin<qint64>(nap, qMax<qint64>(1, cursorAt.remainingTime()));
            if (sh->cv.wait_for(lock, std::chrono::milliseconds(nap), finished))
                break;
        }
        while (!sh->done) {
            cancel.store(true);
            pthread_kill(handle, wakeSignal());
            sh->cv.wait_for(lock, std::chrono::milliseconds(10), [&] { return sh->done; });
        }
    }
    helper.join();
    const bool ok = sh->error == 0 && sh->writer && !cancel.load();
    if (sh->writer && !ok)
        UnlockByte(fd, kQueueWriterByte);
    if (sh->gate)
        UnlockByte(fd, kQueueGateByte);
    return ok;
}

std::atomic<Qt::HANDLE> g_owner{nullptr};

// The lock the engine holds on the main file now (SQLITE_LOCK_NONE ..
// SQLITE_LOCK_EXCLUSIVE), read from the unix VFS's file object, whose layout
// starts {methods, vfs, inode, fd, eFileLock} (see takeSeatLock). Unknown
// is taken as "holds a lock", which only means not queueing.
int engineLock(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file)
        return SQLITE_LOCK_SHARED;
    struct UnixFileHead {
        const sqlite3_io_methods* methods;
        sqlite3_vfs* vfs;
        void* inode;
        int fd;
        unsigned char eFileLock;
    };
    return reinterpret_cast<const UnixFileHead*>(file)->eFileLock;
}

}  // namespace

void WaitLimit::Start(int limitMs)
{
    m_ms = limitMs;
    m_deadline = QDeadlineTimer(limitMs);
    m_graceEnd = QDeadlineTimer(qint64(limitMs) + kLongReadGraceMs);
}

void WaitLimit::BehindLongRead()
{
    if (m_graceEnd.hasExpired())
        return;
    const QDeadlineTimer renewed(m_ms);
    if (renewed.deadline() > m_deadline.deadline())
        m_deadline = renewed;
}

bool LongReadUnderway(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLongReadByte;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

void CheckThread()
{
#ifndef QT_NO_DEBUG
    Qt::HANDLE expected = nullptr;
    const Qt::HANDLE me = QThread::currentThreadId();
    if (!g_owner.compare_exchange_strong(expected, me))
        Q_ASSERT_X(expected == me, "dao", "the database layer is used from one thread only");
#endif
}

bool DatabaseImpl::takeTurn()
{
    if (queueFd < 0)
        return true;   // no queue here: the deadline still covers the transaction
    const int gate = LockByte(queueFd, kQueueGateByte, F_WRLCK, false);
    if (gate != 0 && gate != EAGAIN && gate != EACCES) {
        queueFd = -1;   // no such locks on this file system
        return true;
    }
    bool ok = false;
    if (gate == 0 && LockByte(queueFd, kQueueWriterByte, F_WRLCK, false) == 0) {
        UnlockByte(queueFd, kQueueGateByte);
        ok = true;
    } else {
        ok = waitInLine(*this, gate == 0);
    }
    HideWaitCursor(*this);
    return ok;
}

void DatabaseImpl::enterWriters()
{
    if (holdsWriter)
        return;
    writeLimit.Start(busyMs);
    commitFailed = false;
    if (!takeTurn())
        Throw(errLocked);
    holdsWriter = true;
}

void DatabaseImpl::leaveWriters()
{
    if (!holdsWriter)
        return;
    holdsWriter = false;
    commitFailed = false;
    if (queueFd >= 0)
        UnlockByte(queueFd, kQueueWriterByte);
}

void DatabaseImpl::statementDone()
{
    HideWaitCursor(*this);
    wantsWrite = false;
    if (!holdsWriter || !db || !sqlite3_get_autocommit(db) || txDepth > 0)
        return;
    leaveWriters();
}

void DatabaseImpl::abandonTransaction()
{
    if (db && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    txDepth = 0;
    leaveWriters();
    HideWaitCursor(*this);
}

// The engine calls this while a lock it needs is held by another seat.
int BusyHandler(void* p, int count)
{
    auto* d = static_cast<DatabaseImpl*>(p);
    // Inside a write transaction the limit is the transaction's, set when
    // it queued; elsewhere each statement gets the whole limit.
    if (!d->holdsWriter && count == 0)
        d->statementLimit.Start(d->busyMs);
    // A seat that holds no lock of the engine and finds the file busy (a
    // writer in its commit) joins the line too, within its statement's
    // limit, instead of napping and missing every gap between a busy
    // writer's commits. A single write outside a transaction keeps the turn
    // to its end; a read only needs to get past the writer ahead of it and
    // passes the turn on at once. A seat that holds a lock already (a
    // commit waiting for readers) must not queue: the seat ahead of it in
    // line may be waiting for that very lock.
    if (!d->holdsWriter && d->queueFd >= 0 && engineLock(d->db) == SQLITE_LOCK_NONE) {
        d->writeLimit = d->statementLimit;
        const bool turn = d->takeTurn();
        d->statementLimit = d->writeLimit;   // renewed while it waited behind a copy being read out
        if (!turn)
            return 0;
        if (d->wantsWrite)
            d->holdsWriter = true;
        else
            UnlockByte(d->queueFd, kQueueWriterByte);
        return 1;
    }
    WaitLimit& limit = d->holdsWriter ? d->writeLimit : d->statementLimit;
    // A backup may read the file out under one lock (the last pass of a
    // copy that seats kept changing): a commit waiting for it waits to its
    // end and then has its whole limit again, rather than fail after the
    // cashier has entered everything.
    if (d->queueFd >= 0 && LongReadUnderway(d->queueFd))
        limit.BehindLongRead();
    const qint64 left = limit.RemainingMs();
    if (left <= 0)
        return 0;
    // Short naps: the lock is usually a commit or a read of a few ms away.
    static const int naps[] = {1, 2, 5, 10, 10, 20};
    const int nap = count < 6 ? naps[count] : 20;
    if (count == 18)   // about 300 ms
        ShowWaitCursor(*d);
    QThread::msleep(ulong(qMin<qint64>(nap, left)));
    return 1;
}

void ShowWaitCursor(DatabaseImpl& d)
{
    if (d.waitCursor || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    d.waitCursor = true;
}

void HideWaitCursor(DatabaseImpl& d)
{
    if (!d.waitCursor)
        return;
    d.waitCursor = false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace dao::detail
