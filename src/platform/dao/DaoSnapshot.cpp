// Snapshots (and dynasets over a join, an aggregate, DISTINCT ...): the
// statement is stepped as far as rows are asked for and the rows are kept
// in a compact store (DaoRowStore.h; past a memory limit the rows least
// recently visited go to an encrypted temporary file), so the Move family,
// bookmarks and RecordCount work over any SELECT, and reading the first
// rows of a large result costs only those rows.
#include "platform/dao/DaoRecordsetImpl.h"
#include "platform/dao/DaoSources.h"

namespace dao {
namespace detail {

namespace {

struct CachedRecordset : RecordsetImpl {
    std::shared_ptr<CachedSource> rows;
    QString sql;
    long pos = -1;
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

    bool goTo(long p)
    {
        if (p < 0 || !rows->ensure(size_t(p)))
            return false;
        pos = p;
        rows->maxVisited = qMax(rows->maxVisited, p);
        atRow();
        return true;
    }
    void toEmpty()
    {
        bof = eof = true;
        pos = -1;
        noCurrent = false;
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
    void moveFirst() override
    {
        if (!goTo(0)) {
            toEmpty();
            Throw(errNoCurrentRecord);
        }
    }
    void moveLast() override
    {
        rows->loadAll();
        if (!goTo(long(rows->rows.size()) - 1)) {
            toEmpty();
            Throw(errNoCurrentRecord);
        }
    }
    void moveNext() override
    {
        if (eof || noCurrent)
            Throw(errNoCurrentRecord);
        const long p = bof ? 0 : pos + 1;
        if (!goTo(p)) {
            bof = bof && rows->rows.size() == 0;
            eof = true;
            pos = long(rows->rows.size());
        }
    }
    void movePrevious() override
    {
        if (bof || noCurrent)
            Throw(errNoCurrentRecord);
        if (eof)
            rows->loadAll();
        const long p = eof ? long(rows->rows.size()) - 1 : pos - 1;
        if (!goTo(p)) {
            eof = eof && rows->rows.size() == 0;
            bof = true;
            pos = -1;
        }
    }
    void move(long n) override
    {
        if (noCurrent)
            Throw(errNoCurrentRecord);
        if (n == 0) {
            requireCurrent();
            return;
        }
        if ((n > 0 && eof) || (n < 0 && bof))
            Throw(errNoCurrentRecord);
        long target;
        if (bof)
            target = n - 1;
        else if (eof) {
            rows->loadAll();
            target = long(rows->rows.size()) + n;
        } else
            target = pos + n;
        if (target < 0) {
            bof = true;
            eof = false;
            pos = -1;
        } else if (!goTo(target)) {
            eof = true;
            bof = false;
            pos = long(rows->rows.size());
        }
    }
    long recordCount() override
    {
        if (rows->complete)
            return long(rows->rows.size());
        return rows->maxVisited + 1;
    }
    long absolutePosition() override { return hasCurrent() ? pos : -1; }
    void setAbsolutePosition(long p) override
    {
        if (!goTo(p))
            Throw(errInvalidArgument, QStringLiteral("无效的记录位置 %1。").arg(p));
    }
    QByteArray bookmark() override
    {
        requireCurrent();
        return RowidBookmark(pos);
    }
    void setBookmark(const QByteArray& b) override
    {
        qint64 p = 0;
        if (!RowidFromBookmark(b, &p) || !goTo(long(p)))
            Throw(errInvalidBookmark);
    }
    // The condition is evaluated by the engine against the values of each
    // row, so it reads as SQL over the recordset's columns, text columns
    // compare with their own collation, and the parameters stay bound.
    void find(int how, const QString& criteria, const QVariantList& user) override
    {
        RowCondition condition(db.get(), *cols, criteria, user);
        auto matches = [&](long p) { return condition.matches(rows->rows.row(size_t(p))); };
        const bool forward = how == 0 || how == 2;
        long p;
        if (how == 0 || (how == 2 && (bof || noCurrent)))
            p = 0;
        else if (how == 1 || (how == 3 && (eof || noCurrent))) {
            rows->loadAll();
            p = long(rows->rows.size()) - 1;
        } else if ((how == 2 && eof) || (how == 3 && bof)) {
            noMatch = true;
            return;
        } else
            p = forward ? pos + 1 : pos - 1;
        while (p >= 0 && rows->ensure(size_t(p))) {
            if (matches(p)) {
                condition.reset();
                goTo(p);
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
        if (!goTo(0))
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
    rs->goTo(0);
    if (d->untyped)
        typeCalculatedColumns(*rs, [&](int col) { return RowStore::raw(rs->columnAt(col)); });
    return rs;
}


}  // namespace detail
}  // namespace dao
