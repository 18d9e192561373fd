// Dynasets over a table or a plain SELECT of one table's columns (see
// DaoStatement.h): a keyset of rowids, filled as far as it is read (16 MB
// for two million rows); the row itself is read by rowid when it becomes
// current. Edits write through at Update. Any other statement opened as a
// dynaset (an aggregate, a join, expressions among the columns ...) gets
// exactly the rows a snapshot gives, read-only.
#include "platform/dao/DaoRecordsetImpl.h"
#include "platform/dao/DaoSources.h"
#include "platform/dao/DaoStatement.h"

#include <algorithm>
#include <unordered_set>

namespace dao {
namespace detail {

namespace {

struct KeysetRecordset : RecordsetImpl {
    std::shared_ptr<KeysetSource> keys;
    QString rowHead;       // "SELECT rowid, cols FROM t"
    QString rowidExpr;     // "rowid", or "q.rowid" with the statement's qualifier
    QString fromClause;    // the table, or the statement's FROM
    QString rowSql;        // rowHead + " WHERE rowid = ?"
    struct FoundBy {
        QString criteria;
        QString sql;
    };
    FoundBy lastFind[2];   // backwards, forwards
    QString keysetSql;     // empty: chunked over the table
    long pos = -1;
    qint64 rowid = 0;
    RowBuffer row;

    void startSource()
    {
        keys = std::make_shared<KeysetSource>();
        keys->db = db.get();
        if (keysetSql.isEmpty()) {
            keys->chunked = true;
            keys->table = base->name;
        } else {
            keys->st.start(db.get(), keysetSql, params);
        }
    }

    bool loadRow(qint64 id)
    {
        Stmt st(db.get(), rowSql);
        st.bind(1, qlonglong(id));
        if (!st.step())
            return false;
        rowid = id;
        row.read(st.handle(), 1, int(cols->size()));
        return true;
    }

    // Goes to position p, or the nearest row in the direction of travel
    // when rows there were deleted by another seat.
    bool goTo(long p, bool forward)
    {
        while (p >= 0 && keys->ensure(size_t(p))) {
            if (loadRow(keys->ids[size_t(p)])) {
                pos = p;
                keys->maxVisited = qMax(keys->maxVisited, p);
                atRow();
                return true;
            }
            keys->ids.erase(keys->ids.begin() + p);
            if (!forward)
                --p;
        }
        return false;
    }

    // A clone may have deleted or added rows: find our row again by its rowid.
    void sync()
    {
        if (noCurrent || bof || eof)
            return;
        if (pos >= 0 && size_t(pos) < keys->ids.size() && keys->ids[size_t(pos)] == rowid)
            return;
        if (deleted)
            return;
        const long p = keys->find(rowid);
        if (p >= 0)
            pos = p;
        else
            deleted = true;
    }

    QVariant rawAt(int col) override
    {
        sync();
        requireCurrent();
        return row.raw(col);
    }
    QVariant currentValue(int col) override
    {
        sync();
        requireCurrent();
        return TypedValue((*cols)[size_t(col)], row.at(col));
    }
    qint64 currentRowid() override { return rowid; }
    bool refreshCurrent() override { return loadRow(rowid); }

    void toEmpty()
    {
        bof = eof = true;
        pos = -1;
        deleted = noCurrent = false;
    }

    void moveFirst() override
    {
        if (!goTo(0, true)) {
            toEmpty();
            Throw(errNoCurrentRecord);
        }
    }
    void moveLast() override
    {
        keys->loadAll();
        if (!goTo(long(keys->ids.size()) - 1, false)) {
            toEmpty();
            Throw(errNoCurrentRecord);
        }
    }
    void moveNext() override
    {
        if (eof || noCurrent)
            Throw(errNoCurrentRecord);
        sync();
        const long p = bof ? 0 : deleted ? pos : pos + 1;
        if (!goTo(p, true)) {
            const bool wasBof = bof;
            eof = true;
            bof = wasBof && keys->ids.empty();
            deleted = false;
            pos = long(keys->ids.size());
        }
    }
    void movePrevious() override
    {
        if (bof || noCurrent)
            Throw(errNoCurrentRecord);
        sync();
        long p;
        if (eof) {
            keys->loadAll();
            p = long(keys->ids.size()) - 1;
        } else {
            p = pos - 1;
        }
        if (!goTo(p, false)) {
            const bool wasEof = eof;
            bof = true;
            eof = wasEof && keys->ids.empty();
            deleted = false;
            pos = -1;
        }
    }
    void move(long n) override
    {
        if (noCurrent)
            Throw(errNoCurrentRecord);
        sync();
        if (n == 0) {
            requireCurrent();
            if (!loadRow(rowid)) {
                deleted = true;
                Throw(errRecordDeleted);
            }
            return;
        }
        if ((n > 0 && eof) || (n < 0 && bof))
            Throw(errNoCurrentRecord);
        long target;
        if (bof)
            target = n - 1;
        else if (eof) {
            keys->loadAll();
            target = long(keys->ids.size()) + n;
        } else if (deleted)
            target = n > 0 ? pos + n - 1 : pos + n;
        else
            target = pos + n;
        if (target < 0) {
            bof = true;
            eof = false;
            pos = -1;
            deleted = false;
            return;
        }
        if (!goTo(target, n > 0)) {
            if (n > 0) {
                eof = true;
                bof = false;
                pos = long(keys->ids.size());
            } else {
                bof = true;
                eof = false;
                pos = -1;
            }
            deleted = false;
        }
    }
    long recordCount() override
    {
        if (keys->complete)
            return long(keys->ids.size());
        return keys->maxVisited + 1;
    }
    long absolutePosition() override
    {
        sync();
        return hasCurrent() ? pos : -1;
    }
    void setAbsolutePosition(long p) override
    {
        if (p < 0 || !goTo(p, true))
            Throw(errInvalidArgument, QStringLiteral("无效的记录位置 %1。").arg(p));
    }
    QByteArray bookmark() override
    {
        sync();
        requireCurrent();
        return RowidBookmark(rowid);
    }
    void setBookmark(const QByteArray& b) override
    {
        qint64 id = 0;
        if (!RowidFromBookmark(b, &id))
            Throw(errInvalidBookmark);
        long p = keys->find(id);
        if (p < 0 && !keys->complete) {
            keys->loadAll();
            p = keys->find(id);
        }
        if (p < 0)
            Throw(errInvalidBookmark);
        if (!loadRow(id))
            Throw(errRecordDeleted);
        pos = p;
        keys->maxVisited = qMax(keys->maxVisited, p);
        atRow();
    }
    // The Find family searches from the current position and stops at the
    // first match: a search near the current row costs only the rows it
    // passes, never the whole table. The criteria is SQL over the base
    // table's columns, its parameters bound.
    void find(int how, const QString& criteria, const QVariantList& user) override
    {
        sync();
        const bool forward = how == 0 || how == 2;
        long p;
        if (how == 0 || (how == 2 && (bof || noCurrent)))
            p = 0;
        else if (how == 1 || (how == 3 && (eof || noCurrent))) {
            keys->loadAll();
            p = long(keys->ids.size()) - 1;
        } else if ((how == 2 && eof) || (how == 3 && bof)) {
            noMatch = true;
            return;
        } else if (how == 2)
            p = deleted ? pos : pos + 1;
        else
            p = pos - 1;
        if (p < 0 || !keys->ensure(size_t(p))) {
            noMatch = true;
            return;
        }
        noMatch = !(keys->inRowidOrder() ? findInRowidOrder(p, forward, criteria, user)
                                         : findInBatches(p, forward, criteria, user));
    }

    // A keyset of a whole table in rowid order: the engine finds the next
    // matching row itself (on an index where the criteria has one); a row
    // the keyset does not hold (another seat added it) is passed over.
    bool findInRowidOrder(long p, bool forward, const QString& criteria, const QVariantList& user)
    {
        // The program repeats one criteria while it steps through matches:
        // the statement's text is built once for it.
        FoundBy& last = lastFind[forward];
        if (last.criteria != criteria || last.sql.isEmpty()) {
            last.criteria = criteria;
            last.sql = QStringLiteral("%1 WHERE %2 %3 ? AND (%4) ORDER BY %2%5 LIMIT 1")
                           .arg(rowHead, rowidExpr, forward ? QLatin1String(">=") : QLatin1String("<="), criteria,
                                forward ? QLatin1String("") : QLatin1String(" DESC"));
        }
        const QString sql = last.sql;
        qint64 from = keys->ids[size_t(p)];
        for (;;) {
            Stmt st(db.get(), sql);
            countSteps(st);
            st.bind(1, qlonglong(from));
            st.bindAll(user, 2);
            const bool any = st.step();
            countSteps(st);
            if (!any)
                return false;
            const qint64 id = st.int64(0);
            while (!keys->complete && keys->ids.back() < id)
                keys->loadMore(1);
            if (!keys->inRowidOrder())
                return findInBatches(p, forward, criteria, user);
            const long q = positionOf(p, id);
            if (q >= 0) {
                rowid = id;
                row.read(st.handle(), 1, int(cols->size()));
                pos = q;
                keys->maxVisited = qMax(keys->maxVisited, pos);
                atRow();
                return true;
            }
            from = forward ? id + 1 : id - 1;
        }
    }

    // Where a rowid stands in a keyset in rowid order, -1 when it holds none.
    // Rowids ascend by one at least, so from position p the rowid lies at
    // most |id - ids[p]| places away, and exactly there in a table without
    // gaps: one look instead of a search over millions.
    long positionOf(long p, qint64 id) const
    {
        const std::vector<qint64>& ids = keys->ids;
        const qint64 from = ids[size_t(p)];
        auto lo = ids.begin(), hi = ids.end();
        if (id >= from) {
            const qint64 most = qMin<qint64>(qint64(ids.size()) - 1, p + (id - from));
            if (ids[size_t(most)] == id)
                return long(most);
            lo = ids.begin() + p;
            hi = ids.begin() + most + 1;
        } else {
            const qint64 least = qMax<qint64>(0, p - (from - id));
            if (ids[size_t(least)] == id)
                return long(least);
            lo = ids.begin() + least;
            hi = ids.begin() + p + 1;
        }
        const auto it = std::lower_bound(lo, hi, id);
        return it != hi && *it == id ? long(it - ids.begin()) : -1;
    }

    // Any other keyset: its next rowids in its own order, a batch at a time
    // (growing while nothing matches), each batch one statement that keeps
    // the rows matching the criteria.
    bool findInBatches(long p, bool forward, const QString& criteria, const QVariantList& user)
    {
        int batch = 16;
        while (p >= 0 && keys->ensure(size_t(p))) {
            std::vector<std::pair<long, qint64>> next;   // position, rowid
            for (long q = p; q >= 0 && int(next.size()) < batch && keys->ensure(size_t(q)); q += forward ? 1 : -1)
                next.emplace_back(q, keys->ids[size_t(q)]);
            QString marks = QStringLiteral("?");
            for (int i = 1; i < batch; ++i)
                marks += QStringLiteral(",?");
            Stmt st(db.get(), QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3) AND (%4)")
                                  .arg(rowidExpr, fromClause, marks, criteria));
            countSteps(st);
            for (int i = 0; i < batch; ++i)
                st.bind(i + 1, i < int(next.size()) ? QVariant(qlonglong(next[size_t(i)].second)) : QVariant());
            st.bindAll(user, batch + 1);
            std::unordered_set<qint64> match;
            while (st.step())
                match.insert(st.int64(0));
            countSteps(st);
            for (const auto& [q, id] : next) {
                if (match.count(id) && loadRow(id)) {
                    pos = q;
                    keys->maxVisited = qMax(keys->maxVisited, q);
                    atRow();
                    return true;
                }
            }
            p = next.back().first + (forward ? 1 : -1);
            batch = qMin(batch * 4, 256);
        }
        return false;
    }

    static void countSteps(Stmt& st)
    {
        FindEngineSteps() += sqlite3_stmt_status(st.handle(), SQLITE_STMTSTATUS_VM_STEP, 1);
    }

    std::shared_ptr<RecordsetImpl> clone() override
    {
        auto c = std::make_shared<KeysetRecordset>();
        copyCommon(*this, *c);
        c->keys = keys;
        c->rowHead = rowHead;
        c->rowidExpr = rowidExpr;
        c->fromClause = fromClause;
        c->rowSql = rowSql;
        c->keysetSql = keysetSql;
        return c;
    }
    void requery() override
    {
        cancelEdit();
        startSource();
        if (!goTo(0, true))
            toEmpty();
    }
    void beforeInsert() override { keys->loadAll(); }
    void afterInsert(qint64 id) override
    {
        if (keys->complete && keys->find(id) < 0)
            keys->append(id);
    }
    void afterUpdate(qint64 id) override
    {
        if (hasCurrent() && id == rowid && !loadRow(id))
            deleted = true;
    }
    void afterDelete(qint64 id) override
    {
        const long p = (pos >= 0 && size_t(pos) < keys->ids.size() && keys->ids[size_t(pos)] == id) ? pos : keys->find(id);
        if (p >= 0) {
            keys->ids.erase(keys->ids.begin() + p);
            pos = p;
            if (keys->maxVisited >= p)
                --keys->maxVisited;
        }
    }
    void release() override { keys.reset(); }
};

}  // namespace

qint64& FindEngineSteps()
{
    static qint64 steps = 0;
    return steps;
}

std::shared_ptr<RecordsetImpl> openDynaset(const std::shared_ptr<DatabaseImpl>& db,
                                           const std::shared_ptr<const TableInfo>& table, const QString& source,
                                           const QVariantList& params)
{
    // Dynaset: a keyset where the rows come from one table.
    auto rs = std::make_shared<KeysetRecordset>();
    rs->db = db;
    rs->kind = dbOpenDynaset;
    rs->source = table ? table->name : source;
    if (table) {
        rs->base = table;
        rs->setColumns(table->columns);
        QStringList names;
        for (const ColumnInfo& c : table->columns)
            names.append(QuoteIdent(c.name));
        rs->fromClause = QuoteIdent(table->name);
        rs->rowidExpr = QStringLiteral("rowid");
        rs->rowHead = QStringLiteral("SELECT rowid,%1 FROM %2").arg(names.join(QLatin1Char(',')), rs->fromClause);
        rs->rowSql = rs->rowHead + QStringLiteral(" WHERE rowid = ?");
    } else {
        SimpleSelect sel;
        std::shared_ptr<const TableInfo> baseTable;
        if (analyseSelect(source, &sel))
            baseTable = db->tableInfo(sel.table);
        if (!baseTable || baseTable->isView)
            return openCached(db, source, dbOpenDynaset, params);
        rs->base = baseTable;
        rs->params = params;
        rs->keysetSql = QStringLiteral("SELECT %1.rowid, %2 %3").arg(sel.qualifier, sel.selectList, sel.rest);
        rs->fromClause = sel.fromClause;
        rs->rowidExpr = sel.qualifier + QStringLiteral(".rowid");
        rs->rowHead = QStringLiteral("SELECT %1, %2 FROM %3").arg(rs->rowidExpr, sel.selectList, sel.fromClause);
        rs->rowSql = rs->rowHead + QStringLiteral(" WHERE %1 = ?").arg(rs->rowidExpr);
        Stmt probe(db.get(), rs->rowSql);
        const std::shared_ptr<const Description> d = describeCached(db.get(), probe.handle(), 1, baseTable->name, rs->rowSql);
        // Every column must be one of the table's as it is; else the rows
        // are read as the statement gives them.
        for (const ColumnInfo& c : *d->cols)
            if (c.baseName.isEmpty())
                return openCached(db, source, dbOpenDynaset, params);
        rs->cols = d->cols;
        rs->byName = d->byName;
    }
    rs->updatable = true;
    for (size_t i = 0; i < rs->cols->size(); ++i)
        if ((*rs->cols)[i].autoInc && !(*rs->cols)[i].baseName.isEmpty())
            rs->autoIncCol = int(i);
    rs->startSource();
    if (!rs->goTo(0, true))
        rs->toEmpty();
    return rs;
}

}  // namespace detail
}  // namespace dao
