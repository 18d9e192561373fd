#pragma once
// Sources that fill as they are read: the rowids of a dynaset and the rows
// of a snapshot, stepped from a statement only as far as they are asked for.
#include "platform/dao/DaoPrivate.h"
#include "platform/dao/DaoRowStore.h"

#include <climits>

namespace dao {
namespace detail {

// Owns a statement taken from the connection while it is being stepped.
struct SteppedStatement {
    DatabaseImpl* db = nullptr;
    QString sql;
    sqlite3_stmt* stmt = nullptr;

    void start(DatabaseImpl* d, const QString& text, const QVariantList& params)
    {
        db = d;
        sql = text;
        stmt = d->acquire(text);
        const int count = sqlite3_bind_parameter_count(stmt);
        for (int i = 0; i < params.size(); ++i) {
            if (i + 1 > count) {
                finish();
                Throw(errInvalidArgument, QStringLiteral("参数太多：语句只有 %1 个参数。").arg(count));
            }
            BindValue(stmt, i + 1, params.at(i));
        }
    }
    // true: a row; false: done, the statement kept (its columns can still
    // be described) until finish().
    bool stepKeep()
    {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        finish();
        db->fail(rc, sql);
    }
    // true: a row; false: done (the statement is handed back).
    bool step()
    {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            finish();
            return false;
        }
        finish();
        db->fail(rc, sql);
    }
    void finish()
    {
        if (stmt && db) {
            if (db->isOpen())
                db->release(sql, stmt);
            else
                sqlite3_finalize(stmt);
        }
        stmt = nullptr;
    }
    ~SteppedStatement() { finish(); }
};

struct KeysetSource : PendingSource, std::enable_shared_from_this<KeysetSource> {
    DatabaseImpl* db = nullptr;
    std::vector<qint64> ids;
    bool complete = false;
    long maxVisited = -1;
    // Over a table name: read in chunks by rowid, holding no statement.
    bool chunked = false;
    QString table;
    qint64 lastId = LLONG_MIN;
    int chunk = 256;
    // Over a SELECT: the statement, stepped as far as needed.
    SteppedStatement st;
    bool registered = false;

    bool ensure(size_t i)
    {
        while (ids.size() <= i && !complete)
            loadMore(i + 1 - ids.size());
        return ids.size() > i;
    }
    void loadAll()
    {
        while (!complete)
            loadMore(size_t(1) << 30);
    }
    void loadMore(size_t wanted)
    {
        if (chunked) {
            Stmt s(db, QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT ?").arg(QuoteIdent(table)));
            const int n = int(qMax<size_t>(size_t(chunk), qMin<size_t>(wanted, 1 << 20)));
            s.bind(1, qlonglong(lastId));
            s.bind(2, n);
            int got = 0;
            while (s.step()) {
                lastId = s.int64(0);
                ids.push_back(lastId);
                ++got;
            }
            if (got < n)
                complete = true;
            chunk = qMin(chunk * 4, 1 << 16);
            return;
        }
        if (!st.stmt) {
            complete = true;
            return;
        }
        // Read ahead: the keysets the program opens are mostly small, and a
        // statement that has finished holds no lock.
        wanted = qMax<size_t>(wanted, 512);
        size_t got = 0;
        try {
            while (got < wanted && st.step()) {
                ids.push_back(sqlite3_column_int64(st.stmt, 0));
                ++got;
            }
        } catch (...) {
            complete = true;
            throw;
        }
        if (!st.stmt)
            complete = true;
        else if (!registered) {
            registered = true;
            db->addPending(shared_from_this());
        }
    }
    void drain() override
    {
        registered = false;
        try {
            loadAll();
        } catch (const DaoError& e) {
            qWarning("dao: a half-read keyset could not be finished: %s", e.what());
            st.finish();
            complete = true;
        }
    }
    void abandon() override
    {
        st.finish();
        complete = true;
    }
    long find(qint64 rowid)
    {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == rowid)
                return long(i);
        return -1;
    }
};

struct CachedSource : PendingSource, std::enable_shared_from_this<CachedSource> {
    DatabaseImpl* db = nullptr;
    SteppedStatement st;
    int ncol = 0;
    RowStore rows;
    bool complete = false;
    bool registered = false;
    long maxVisited = -1;

    bool ensure(size_t i)
    {
        while (rows.size() <= i && !complete)
            loadMore(i + 1 - rows.size());
        return rows.size() > i;
    }
    void loadAll()
    {
        while (!complete)
            loadMore(size_t(1) << 30);
    }
    // Reads only the rows asked for: the first rows of a long search cost
    // no more than they do without the layer.
    void loadMore(size_t wanted)
    {
        if (!st.stmt) {
            complete = true;
            return;
        }
        size_t got = 0;
        try {
            while (got < wanted && st.step()) {
                rows.append(st.stmt, ncol);
                ++got;
            }
        } catch (...) {
            complete = true;
            throw;
        }
        settle();
    }
    // A statement that has not finished holds the file's read lock: it is
    // finished before the connection writes and as soon as the event loop is idle.
    void settle()
    {
        if (!st.stmt)
            complete = true;
        else if (!registered) {
            registered = true;
            db->addPending(shared_from_this());
        }
    }
    void drain() override
    {
        registered = false;
        try {
            loadAll();
        } catch (const DaoError& e) {
            qWarning("dao: a half-read snapshot could not be finished: %s", e.what());
            st.finish();
            complete = true;
        }
    }
    void abandon() override
    {
        st.finish();
        complete = true;
    }
};

}  // namespace detail
}  // namespace dao
