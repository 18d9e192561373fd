// Sources that fill as they are read (see DaoSources.h).
#include "platform/dao/DaoSources.h"

#include <algorithm>

namespace dao {
namespace detail {

void SteppedStatement::start(DatabaseImpl* d, const QString& text, const QVariantList& params)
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

bool SteppedStatement::stepKeep()
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    finish();
    db->fail(rc, sql);
}

bool SteppedStatement::step()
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

void SteppedStatement::finish()
{
    if (stmt && db) {
        if (db->isOpen())
            db->release(sql, stmt);
        else
            sqlite3_finalize(stmt);
    }
    stmt = nullptr;
}

void LazySource::loadAll()
{
    while (!complete)
        loadMore(size_t(1) << 30);
}

// Reads only the rows asked for: the first rows of a long search cost no
// more than they do without the layer.
void LazySource::loadMore(size_t wanted)
{
    if (!st.stmt) {
        complete = true;
        return;
    }
    size_t got = 0;
    try {
        while (got < wanted && st.step()) {
            take();
            ++got;
        }
    } catch (...) {
        complete = true;
        throw;
    }
    settle();
}

void LazySource::settle()
{
    if (!st.stmt)
        complete = true;
    else if (!registered) {
        registered = true;
        db->addPending(shared_from_this());
    }
}

void LazySource::drain()
{
    registered = false;
    try {
        loadAll();
    } catch (const DaoError& e) {
        qWarning("dao: a half-read recordset could not be finished: %s", e.what());
        st.finish();
        complete = true;
    }
}

void LazySource::abandon()
{
    st.finish();
    complete = true;
}

void KeysetSource::loadMore(size_t wanted)
{
    if (!chunked) {
        // Read ahead: the keysets the program opens are mostly small, and a
        // statement that has finished holds no lock.
        LazySource::loadMore(qMax<size_t>(wanted, 512));
        return;
    }
    if (wanted >= size_t(1) << 20) {
        // The rest at once (a move to the last row, a count): the rowids
        // come from the table's smallest index, a fraction of the rows'
        // pages, and are put in order here.
        Stmt all(db, QStringLiteral("SELECT rowid FROM %1").arg(QuoteIdent(table)));
        std::vector<qint64> rest;
        while (all.step())
            if (const qint64 id = all.int64(0); id > lastId)
                rest.push_back(id);
        std::sort(rest.begin(), rest.end());
        ids.insert(ids.end(), rest.begin(), rest.end());
        if (!rest.empty())
            lastId = rest.back();
        complete = true;
        return;
    }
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
}

long KeysetSource::find(qint64 rowid) const
{
    if (inRowidOrder()) {
        const auto it = std::lower_bound(ids.begin(), ids.end(), rowid);
        return it != ids.end() && *it == rowid ? long(it - ids.begin()) : -1;
    }
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == rowid)
            return long(i);
    return -1;
}

}  // namespace detail
}  // namespace dao
