// A query a person started: the engine's progress handler, called every
// few thousand steps of a statement, looks at the clock and, now and then,
// at the person's progress window and at the other seats.
#include "platform/dao/DaoPrivate.h"

#include <QElapsedTimer>

namespace dao {

bool IsQueryStop(int number)
{
    return number == errQueryCancelled || number == errQueryTimeLimit || number == errQueryGaveWay;
}

namespace detail {

struct QueryWatchState {
    QueryWatch::Options options;
    QElapsedTimer clock;
    qint64 nextLook = 0;
    qint64 writerSince = -1;        // when a seat waiting to write was first seen; -1: none now
    int stop = 0;                   // the reason, once stopped
    int lengthBefore = -1;          // the connection's limits before the watch
    int patternBefore = -1;
};

namespace {

// Engine steps between two calls of the handler: a few microseconds of
// work, so the clock is read often enough and costs nothing noticeable.
constexpr int kProgressSteps = 2000;

int g_tickDepth = 0;

// Another seat holds the reserved lock: it is in a write transaction, and
// its commit will wait for this read. (The unix file also reports a
// connection of this process that holds it.)
bool writerWaiting(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || !file->pMethods->xCheckReservedLock)
        return false;
    int reserved = 0;
    return file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && reserved != 0;
}

QString limitText(int ms)
{
    return QString::number(double(ms) / 1000.0, 'g', 6);
}

DaoError stopError(const QueryWatchState& w)
{
    switch (w.stop) {
    case errQueryCancelled:
        return DaoError(w.stop, QStringLiteral("查询已取消。"));
    case errQueryTimeLimit:
        return DaoError(w.stop, QStringLiteral("查询超过了 %1 秒的时间限制，已停止。请缩小查询的范围后再试。")
                                    .arg(limitText(w.options.timeLimitMs)));
    default:
        return DaoError(w.stop,
                        QStringLiteral("其他工作站正在保存数据，查询已停止，以免耽误他们。请稍后再查询一次。"));
    }
}

int stopWith(QueryWatchState& w, int number)
{
    w.stop = number;
    if (w.options.stopped) {
        try {
            w.options.stopped(stopError(w));
        } catch (...) {
        }
    }
    return 1;
}

int onProgress(void* p)
{
    auto* d = static_cast<DatabaseImpl*>(p);
    QueryWatchState* w = d->watch;
    if (!w || g_tickDepth > 0)
        return 0;
    if (!d->db)
        return 1;   // closed under the statement
    // A write is never stopped: inside a transaction the engine would undo
    // the whole of it.
    if (d->holdsWriter || d->wantsWrite || !sqlite3_get_autocommit(d->db))
        return 0;
    if (w->stop)
        return 1;
    const qint64 now = w->clock.elapsed();
    if (now < w->nextLook)
        return 0;
    w->nextLook = now + QueryWatch::kTickMs;
    if (w->options.timeLimitMs > 0 && now >= w->options.timeLimitMs)
        return stopWith(*w, errQueryTimeLimit);
    if (writerWaiting(d->db)) {
        if (w->writerSince < 0)
            w->writerSince = now;
        else if (now - w->writerSince >= QueryWatch::kGiveWayMs)
            return stopWith(*w, errQueryGaveWay);
    } else {
        w->writerSince = -1;
    }
    if (w->options.tick) {
        bool cancelled = false;
        ++g_tickDepth;
        try {
            cancelled = w->options.tick(now);
        } catch (...) {
        }
        --g_tickDepth;
        // The tick may have taken its time (a window painted).
        w->nextLook = w->clock.elapsed() + QueryWatch::kTickMs;
        if (cancelled)
            return stopWith(*w, errQueryCancelled);
    }
    return 0;
}

}  // namespace

bool InQueryTick()
{
    return g_tickDepth > 0;
}

namespace {
[[noreturn]] void throwStop(const QueryWatchState& w, const QString& sql)
{
    DaoError e = stopError(w);
    e.SetStatement(sql);
    throw e;
}
}  // namespace

void ThrowIfStopped(DatabaseImpl& d, int rc, const QString& sql)
{
    if ((rc & 0xff) == SQLITE_INTERRUPT && d.watch && d.watch->stop)
        throwStop(*d.watch, sql);
    if ((rc & 0xff) == SQLITE_TOOBIG && d.watch) {
        DaoError e(errGeneral, QStringLiteral("查询中的文本超过了 %1 KB 的限制，已停止。请缩小查询的范围后再试。")
                                   .arg(QueryWatch::kTextLimit / 1024));
        e.SetStatement(sql);
        throw e;
    }
}

void RefuseAfterStop(DatabaseImpl& d, sqlite3_stmt* stmt, const QString& sql)
{
    // BEGIN counts as reading; a write about to begin is never refused.
    if (!d.watch || !d.watch->stop || !sqlite3_stmt_readonly(stmt) || d.holdsWriter || d.wantsWrite
        || !sqlite3_get_autocommit(d.db))
        return;
    const QueryWatchState& w = *d.watch;
    d.release(sql, stmt);
    throwStop(w, sql);
}

}  // namespace detail

QueryWatch::QueryWatch(Database& db, Options options) : m_db(db.m_impl)
{
    detail::CheckThread();
    if (!m_db || !m_db->isOpen() || m_db->watch)
        return;   // nothing to watch, or the outer watch governs
    m_state = std::make_unique<detail::QueryWatchState>();
    m_state->options = std::move(options);
    m_state->clock.start();
    m_db->watch = m_state.get();
    sqlite3_progress_handler(m_db->db, detail::kProgressSteps, detail::onProgress, m_db.get());
    // The progress handler is called between the engine's steps, never
    // inside one: what one call of a function may cost (a LIKE, a printf of
    // a width of millions, a trim or instr that compares every character
    // with every other) is bounded by the lengths it may work on.
    m_state->lengthBefore = sqlite3_limit(m_db->db, SQLITE_LIMIT_LENGTH, -1);
    m_state->patternBefore = sqlite3_limit(m_db->db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    sqlite3_limit(m_db->db, SQLITE_LIMIT_LENGTH, qMin(m_state->lengthBefore, kTextLimit));
    sqlite3_limit(m_db->db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, qMin(m_state->patternBefore, kPatternLimit));
}

QueryWatch::~QueryWatch()
{
    if (!m_state)
        return;
    if (m_db->watch == m_state.get())
        m_db->watch = nullptr;
    if (m_db->isOpen()) {
        sqlite3_progress_handler(m_db->db, 0, nullptr, nullptr);
        sqlite3_limit(m_db->db, SQLITE_LIMIT_LENGTH, m_state->lengthBefore);
        sqlite3_limit(m_db->db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, m_state->patternBefore);
    }
}

int QueryWatch::Stopped() const
{
    return m_state ? m_state->stop : 0;
}

}  // namespace dao
