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

    void start(DatabaseImpl* d, const QString& text, const QVariantList& params);
    // true: a row; false: done, the statement kept (its columns can still
    // be described) until finish().
    bool stepKeep();
    // true: a row; false: done (the statement is handed back).
    bool step();
    void finish();
    ~SteppedStatement() { finish(); }
};

// What a statement has given so far, read on only as far as it is asked for.
// A statement that has not finished holds the file's read lock: it is
// finished before the connection writes and as soon as the event loop is
// idle (the connection drains it), so a half-read recordset never keeps
// other seats locked out.
struct LazySource : PendingSource, std::enable_shared_from_this<LazySource> {
    DatabaseImpl* db = nullptr;
    SteppedStatement st;
    bool complete = false;
    bool registered = false;
    long maxVisited = -1;

    virtual size_t count() const = 0;
    bool ensure(size_t i)
    {
        while (count() <= i && !complete)
            loadMore(i + 1 - count());
        return count() > i;
    }
    void loadAll();
    // Steps the statement for `wanted` more rows at most.
    virtual void loadMore(size_t wanted);
    void drain() override;
    void abandon() override;

protected:
    virtual void take() = 0;   // keeps what the statement's current row gives
    void settle();
};

// The rowids of a dynaset, in the order of its statement.
struct KeysetSource : LazySource {
    std::vector<qint64> ids;
    // Over a table name: read in chunks by rowid, holding no statement.
    bool chunked = false;
    QString table;
    qint64 lastId = LLONG_MIN;
    int chunk = 256;

    bool ascending = true;   // every rowid greater than the one before

    size_t count() const override { return ids.size(); }
    void loadMore(size_t wanted) override;
    long find(qint64 rowid) const;
    // A row this recordset added joins at the end.
    void append(qint64 rowid)
    {
        ascending = ascending && (ids.empty() || ids.back() < rowid);
        ids.push_back(rowid);
    }
    // The whole table in rowid order: a search may run on the table itself.
    bool inRowidOrder() const { return chunked && ascending; }

protected:
    void take() override { ids.push_back(sqlite3_column_int64(st.stmt, 0)); }
};

// The rows of a snapshot, kept in a compact store.
struct CachedSource : LazySource {
    int ncol = 0;
    RowStore rows;

    size_t count() const override { return rows.size(); }

protected:
    void take() override { rows.append(st.stmt, ncol); }
};

}  // namespace detail
}  // namespace dao
