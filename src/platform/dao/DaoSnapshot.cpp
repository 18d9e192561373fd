// Snapshots (and dynasets over a join, an aggregate, DISTINCT ...): the
// statement is stepped as far as rows are asked for and the rows are kept
// in a compact store (DaoRowStore.h; past a memory limit the rows least
// recently visited go to an encrypted temporary file), so the Move family,
// bookmarks and RecordCount work over any SELECT, and reading the first
// rows of a large result costs only those rows.
#include "platform/dao/DaoPositional.h"
#include "platform/dao/DaoSources.h"

namespace dao {
namespace detail {

namespace {

struct CachedRecordset : PositionalRecordset {
    std::shared_ptr<CachedSource> rows;
    QString sql;
    // Where each column of the current row starts, while the store's epoch
    // says those bytes are still where they were.
    long located = -1;
    const RowStore* locatedIn = nullptr;
    quint64 locatedEpoch = 0;
    std::vector<const char*> offsets;

    void startSource()
    {
        rows = std::make_shared<CachedSource>();
        rows->db = db.get();
        rows->ncol = int(cols->size());
        rows->st.start(db.get(), sql, params);
    }

    bool reach(long p) override
    {
        if (p < 0 || !rows->ensure(size_t(p)))
            return false;
        pos = p;
        rows->maxVisited = qMax(rows->maxVisited, p);
        atRow();
        return true;
    }

    const char* columnAt(int col)
    {
        RowStore& store = rows->rows;
        if (located != pos || locatedIn != &store || locatedEpoch != store.epoch()) {
            const char* p = store.row(size_t(pos));
            const int n = rows->ncol;
            offsets.resize(size_t(n));
            for (int c = 0; c < n; ++c) {
                offsets[size_t(c)] = p;
                p = RowStore::skip(p);
            }
            located = pos;
            locatedIn = &store;
            locatedEpoch = store.epoch();
        }
        return offsets[size_t(col)];
    }
    QVariant rawAt(int col) override
    {
        requireCurrent();
        return RowStore::raw(columnAt(col));
    }
    QVariant currentValue(int col) override { return TypedValue((*cols)[size_t(col)], columnAt(col)); }
    long total() override
    {
        rows->loadAll();
        return long(rows->rows.size());
    }
    long recordCount() override
    {
        if (rows->complete)
            return long(rows->rows.size());
        return rows->maxVisited + 1;
    }
    // The condition is evaluated by the engine against the values of each
    // row, so it reads as SQL over the recordset's columns, text columns
    // compare with their own collation, and the parameters stay bound.
    void find(int how, const QString& criteria, const QVariantList& user) override
    {
        RowCondition condition(db.get(), *cols, criteria, user);
        auto matches = [&](long p) { return condition.matches(rows->rows.row(size_t(p))); };
        long p = 0;
        bool forward = true;
        if (!findStart(how, p, forward)) {
            noMatch = true;
            return;
        }
        while (p >= 0 && rows->ensure(size_t(p))) {
            if (matches(p)) {
                condition.reset();
                reach(p);
                noMatch = false;
                return;
            }
            p += forward ? 1 : -1;
        }
        noMatch = true;
    }
    std::shared_ptr<RecordsetImpl> clone() override
    {
        auto c = std::make_shared<CachedRecordset>();
        copyCommon(*this, *c);
        c->rows = rows;
        c->sql = sql;
        return c;
    }
    void requery() override
    {
        startSource();
        located = -1;
        rows->ensure(1);   // two rows, as at opening: a result of one row lets the file go at once
        if (!reach(0))
            toEmpty();
    }
    void release() override { rows.reset(); }
};

}  // namespace

std::shared_ptr<RecordsetImpl> openCached(const std::shared_ptr<DatabaseImpl>& db, const QString& sql,
                                          RecordsetType type, const QVariantList& params)
{
    auto rs = std::make_shared<CachedRecordset>();
    rs->db = db;
    rs->kind = type;
    rs->source = sql;
    rs->params = params;
    rs->sql = sql;
    auto src = std::make_shared<CachedSource>();
    rs->rows = src;
    src->db = db.get();
    src->st.start(db.get(), sql, params);
    // The first step brings a statement prepared earlier up to the current
    // schema; its columns are described after it.
    const bool any = src->st.stepKeep();
    const std::shared_ptr<const Description> d = describeCached(db.get(), src->st.stmt, 0, QString(), sql);
    rs->cols = d->cols;
    rs->byName = d->byName;
    src->ncol = int(d->cols->size());
    if (!any) {
        src->st.finish();
        src->complete = true;
        rs->toEmpty();
        return rs;
    }
    src->rows.append(src->st.stmt, src->ncol);
    // One row more: a result of a single row is finished at once and lets the file go.
    src->loadMore(1);
    rs->reach(0);
    if (d->untyped)
        typeCalculatedColumns(*rs, [&](int col) { return RowStore::raw(rs->columnAt(col)); });
    return rs;
}


}  // namespace detail
}  // namespace dao
