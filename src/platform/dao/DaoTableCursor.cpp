// Table-type recordsets: a cursor on the table in the order of its current
// index. It holds no rows: every move is one query that finds the next row
// after the current one's key, so a table of millions of rows costs nothing
// to open, Seek is one indexed look-up, and rows that other seats add are seen.
#include "platform/dao/DaoRecordsetImpl.h"
#include "platform/dao/DaoRowStore.h"

#include <functional>

namespace dao {
namespace detail {

namespace {

// Holds no rows, only the current rowid and its row. Every move builds a condition relative to the
// current key and reads one row with LIMIT 1 in index order.
struct TableRecordset : RecordsetImpl {
    std::shared_ptr<const TableInfo> table;
    QString indexName;
    std::vector<int> keyCols;          // columns of the current index; empty: rowid order
    // The collation name of each key column, parallel to keyCols; BINARY when the index names
    // none.
    QStringList keyColls;
    std::vector<ColumnInfo> keyInfo;   // how Seek converts each key (no size limit: a longer key matches nothing)
    // Also true for the rowid index; lets an exact Seek on the whole key drop ORDER BY and LIMIT.
    bool uniqueIndex = false;
    QString selectHead;                // "SELECT rowid,<columns> FROM <table>"
    QString orderAsc, orderDesc;       // ORDER BY of the current index
    qint64 rowid = 0;
    RowBuffer row;

    // The statements of the moves and seeks on the current index, built
    // once for each shape of key (which values are Null, which operator):
    // their parameters are numbered, ?1 for the first key value and so on.
    // Key: the kind in bits 60.., the operator or direction in 56..,
    // the number of keys in 48.., a bit for each Null key value below.
    struct Plan {
        QString sql[2];
        // Number of statements in use: the moves may need two, which are tried in order.
        int count = 0;
    };
    QHash<quint64, Plan> plans;
    // kFirst, kLast and kRowid are used whole as keys; kAround and kSeek go into bits 60 and up
    // together with the other fields.
    enum PlanKind : quint64 { kFirst = 1, kLast, kRowid, kAround, kSeek };

    void init(const std::shared_ptr<DatabaseImpl>& d, std::shared_ptr<const TableInfo> t)
    {
        db = d;
        kind = dbOpenTable;
        table = t;
        base = t;
        source = t->name;
        updatable = true;
        autoIncCol = t->autoIncColumn;
        setColumns(t->columns);
        QStringList names;
        for (const ColumnInfo& c : t->columns)
            names.append(QuoteIdent(c.name));
        selectHead = QStringLiteral("SELECT rowid,%1 FROM %2").arg(names.join(QLatin1Char(',')), QuoteIdent(t->name));
        // Starts in rowid order with no index name, so Seek refuses until setIndex runs.
        indexChanged();
    }

    // Must run after every change of keyCols or keyColls, because the cached plans hold SQL text
    // for the old order. In rowid order keyInfo gets one integer entry, so Seek converts its key
    // as a rowid.
    void indexChanged()
    {
        orderAsc = orderBy(false);
        orderDesc = orderBy(true);
        plans.clear();
        keyInfo.clear();
        if (keyCols.empty()) {
            ColumnInfo c;
            c.name = indexName;
            c.type = dbLong;
            keyInfo.push_back(c);
        }
        for (int k : keyCols) {
            ColumnInfo c = (*cols)[size_t(k)];
            c.size = 0;
            keyInfo.push_back(c);
        }
    }

    QString keyExpr(size_t i) const
    {
        // The index's collation is repeated in every comparison and ORDER BY, so rows compare the
        // way the index sorts them.
        return QuoteIdent((*cols)[size_t(keyCols[i])].name) + QStringLiteral(" COLLATE ") + keyColls.at(int(i));
    }

    QString orderBy(bool desc) const
    {
        const char* dir = desc ? " DESC" : "";
        QStringList parts;
        for (size_t i = 0; i < keyCols.size(); ++i)
            parts.append(keyExpr(i) + QLatin1String(dir));
        // rowid breaks ties, so even a non-unique index gives one total order, e.g. "a" COLLATE
        // BINARY,rowid DESC.
        parts.append(QStringLiteral("rowid") + QLatin1String(dir));
        return parts.join(QLatin1Char(','));
    }

    QString limited(const QString& where, bool desc) const
    {
        QString sql = selectHead;
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        sql += QStringLiteral(" ORDER BY ") + (desc ? orderDesc : orderAsc) + QStringLiteral(" LIMIT 1");
        return sql;
    }

    template <typename Build>
    const Plan& plan(quint64 key, Build&& build)
    {
        // Built on the first use of a key shape and reused after that until indexChanged clears
        // the cache.
        auto it = plans.constFind(key);
        if (it == plans.constEnd())
            it = plans.insert(key, build());
        return it.value();
    }

    // The key values of the current row, then its rowid.
    QVariantList keyValues() const
    {
        QVariantList v;
        v.reserve(qsizetype(keyCols.size()) + 1);
        for (int c : keyCols)
            v.append(row.raw(c));
        // Order matters: key i is ?(i+1) or :k<i>, and the rowid is the parameter after the last
        // key.
        v.append(qlonglong(rowid));
        return v;
    }

    // How a condition names key value i (and the rowid as value k): numbered
    // in the planned statements, by name where a criteria's own parameters
    // come first.
    using Placeholder = QString (*)(size_t);
    static QString numbered(size_t i) { return QStringLiteral("?%1").arg(i + 1); }
    // Numbered placeholders start at 1 and named ones at 0: key 0 is ?1 or :k0.
    static QString named(size_t i) { return QStringLiteral(":k%1").arg(i); }

    // Rows after (greater) or before (less) the current key from key i on,
    // inside equal leading keys: NULL sorts first, as in the engine. Only
    // whether a key value is Null matters here; the values are bound.
    QString beyond(size_t i, bool greater, const QVariantList& v, Placeholder ph) const
    {
        const size_t k = keyCols.size();
        // Recursion ends at the rowid. With one key a, not Null, looking forward: (a > ?1 OR (a =
        // ?1 AND rowid > ?2)).
        if (i == k)
            return QStringLiteral("rowid %1 %2").arg(greater ? QLatin1String(">") : QLatin1String("<"), ph(k));
        const QString c = keyExpr(i);
        const QString next = beyond(i + 1, greater, v, ph);
        if (IsNull(v.at(int(i)))) {
            if (greater)
                return QStringLiteral("(%1 IS NOT NULL OR (%1 IS NULL AND %2))").arg(c, next);
            return QStringLiteral("(%1 IS NULL AND %2)").arg(c, next);
        }
        const QString p = ph(i);
        if (greater)
            return QStringLiteral("(%1 > %2 OR (%1 = %2 AND %3))").arg(c, p, next);
        // Looking backward from a non-Null value includes every Null, since Nulls sort first.
        return QStringLiteral("(%1 IS NULL OR %1 < %2 OR (%1 = %2 AND %3))").arg(c, p, next);
    }

    // The conditions of "after the current row" (or before it), as one or two
    // queries that each run on the index.
    QStringList around(bool after, const QVariantList& v, Placeholder ph) const
    {
        if (keyCols.empty())
            return {beyond(0, after, v, ph)};
        const QString c0 = keyExpr(0);
        QStringList out;
        // Null first key, forward: first the remaining Nulls after this rowid, then the first
        // non-Null row. The order of the list is the order rows come in.
        if (IsNull(v.at(0))) {
            out.append(c0 + QStringLiteral(" IS NULL AND ") + beyond(1, after, v, ph));
            if (after)
                out.append(c0 + QStringLiteral(" IS NOT NULL"));
        } else {
            // The leading c0 >= ?1 (or <=) is a plain range the index can seek on; the rest picks
            // out the exact rows beyond.
            out.append(QStringLiteral("%1 %2 %3 AND (%1 %4 %3 OR (%1 = %3 AND %5))")
                           .arg(c0, after ? QLatin1String(">=") : QLatin1String("<="), ph(0),
                                after ? QLatin1String(">") : QLatin1String("<"), beyond(1, after, v, ph)));
            // Backward from a non-Null value, the Null rows come last, so they get their own
            // second query.
            if (!after)
                out.append(c0 + QStringLiteral(" IS NULL"));
        }
        return out;
    }

    bool readRow(Stmt& st)
    {
        if (!st.step())
            return false;
        // Column 0 is the rowid and the table's columns follow, as in selectHead. On false, rowid
        // and row keep the previous row.
        rowid = st.int64(0);
        row.read(st.handle(), 1, int(cols->size()));
        atRow();
        return true;
    }

    // One row by condition; on success it becomes the current row.
    // `keys` are bound by name: keys[i] is :k<i>.
    bool fetch(const QString& where, const QVariantList& keys, const QVariantList& user, bool desc, long offset = 0)
    {
        QString sql = limited(where, desc);
        if (offset > 0)
            sql += QStringLiteral(" OFFSET ") + QString::number(offset);
        Stmt st(db.get(), sql);
        st.bindAll(user);
        bindNamed(st, keys);
        return readRow(st);
    }
    static void bindNamed(Stmt& st, const QVariantList& keys)
    {
        for (int i = 0; i < keys.size(); ++i)
            st.bind(named(size_t(i)).toLatin1().constData(), keys.at(i));
    }

    // One row by a planned statement: values[i] is ?(i+1).
    bool fetchPlanned(const QString& sql, const QVariantList& values)
    {
        Stmt st(db.get(), sql);
        // The count is the largest ?N in the text, so values beyond it are not bound. Example: a
        // key written as IS NULL at the end, or the bare "IS NOT NULL" query, which takes none.
        const int count = sqlite3_bind_parameter_count(st.handle());
        for (int i = 0; i < values.size() && i < count; ++i)
            st.bind(i + 1, values.at(i));
        return readRow(st);
    }

    bool fetchEnd(bool last)
    {
        // The first or last row of the whole table in index order, planned once per direction.
        const Plan& p = plan(last ? kLast : kFirst, [&] {
            Plan x;
            x.sql[x.count++] = limited(QString(), last);
            return x;
        });
        return fetchPlanned(p.sql[0], {});
    }

    bool fetchAround(bool after, const QString& criteria = QString(), const QVariantList& user = {})
    {
        const QVariantList v = keyValues();
        // Planned only without criteria and with fewer than 48 keys, because the Null bits fill
        // bits 0–47. The SQL depends on which keys are Null, so the mask is part of the key. A
        // forward move with no Nulls uses (4<<60)|(1<<56).
        if (criteria.isEmpty() && keyCols.size() < 48) {
            quint64 nulls = 0;
            for (size_t i = 0; i < keyCols.size(); ++i)
                if (IsNull(v.at(int(i))))
                    nulls |= quint64(1) << i;
            const Plan& p = plan((quint64(kAround) << 60) | (quint64(after) << 56) | nulls, [&] {
                Plan x;
                for (const QString& c : around(after, v, numbered))
                    x.sql[x.count++] = limited(c, !after);
                return x;
            });
            for (int i = 0; i < p.count; ++i)
                if (fetchPlanned(p.sql[i], v))
                    return true;
            return false;
        }
        // With criteria, the statements are rebuilt on each call using named keys, so the user's
        // positional parameters keep their numbers.
        for (const QString& c : around(after, v, named)) {
            const QString where = criteria.isEmpty() ? c : QStringLiteral("(%1) AND %2").arg(criteria, c);
            if (fetch(where, v, user, !after))
                return true;
        }
        return false;
    }

    bool fetchRowid(qint64 id)
    {
        const Plan& p = plan(kRowid, [&] {
            Plan x;
            x.sql[x.count++] = selectHead + QStringLiteral(" WHERE rowid = ?1");
            return x;
        });
        return fetchPlanned(p.sql[0], {qlonglong(id)});
    }

    QVariant rawAt(int col) override { return row.raw(col); }
    QVariant currentValue(int col) override { return TypedValue((*cols)[size_t(col)], row.at(col)); }
    qint64 currentRowid() override { return rowid; }
    bool refreshCurrent() override { return fetchRowid(rowid); }

    void moveFirst() override
    {
        // An empty table leaves bof and eof both set before the error.
        if (!fetchEnd(false)) {
            bof = eof = true;
            Throw(errNoCurrentRecord);
        }
    }
    void moveLast() override
    {
        if (!fetchEnd(true)) {
            bof = eof = true;
            Throw(errNoCurrentRecord);
        }
    }
    void moveNext() override
    {
        if (eof || noCurrent)
            Throw(errNoCurrentRecord);
        // From bof, moves to the first row; otherwise the search starts from the current key. A
        // deleted row still holds its key in row and rowid, so a move carries on from where that
        // row stood.
        const bool found = bof ? fetchEnd(false) : fetchAround(true);
        if (!found) {
            eof = true;
            deleted = false;
        }
    }
    void movePrevious() override
    {
        if (bof || noCurrent)
            Throw(errNoCurrentRecord);
        const bool found = eof ? fetchEnd(true) : fetchAround(false);
        if (!found) {
            bof = true;
            deleted = false;
        }
    }
    void move(long n) override
    {
        if (n == 0) {
            requireCurrent();
            // n = 0 only rereads the current row; a row that is gone is marked deleted.
            if (!fetchRowid(rowid)) {
                deleted = true;
                Throw(errRecordDeleted);
            }
            return;
        }
        if (noCurrent)
            Throw(errNoCurrentRecord);
        // Each step is one query; the loop stops early at either end.
        for (long i = 0; i < n && !eof; ++i)
            moveNext();
        for (long i = 0; i > n && !bof; --i)
            movePrevious();
    }
    long recordCount() override
    {
        // Counts the whole table, whatever the index.
        return long(db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QuoteIdent(table->name))).toLongLong());
    }
    long absolutePosition() override
    {
        if (!hasCurrent())
            return -1;
        const QVariantList v = keyValues();
        Stmt st(db.get(), QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                              .arg(QuoteIdent(table->name), beyond(0, false, v, named)));
        bindNamed(st, v);
        st.step();
        return long(st.int64(0));
    }
    void setAbsolutePosition(long p) override
    {
        // OFFSET p in index order; a p past the last row throws.
        if (p < 0 || !fetch(QString(), {}, {}, false, p))
            Throw(errInvalidArgument, QStringLiteral("无效的记录位置 %1。").arg(p));
    }
    QByteArray bookmark() override
    {
        requireCurrent();
        // Based on the rowid, so it still holds after setIndex.
        return RowidBookmark(rowid);
    }
    void setBookmark(const QByteArray& b) override
    {
        qint64 id = 0;
        if (!RowidFromBookmark(b, &id))
            Throw(errInvalidBookmark);
        if (!fetchRowid(id))
            Throw(errRecordDeleted);
    }
    void find(int how, const QString& criteria, const QVariantList& user) override
    {
        const QString crit = QStringLiteral("(%1)").arg(criteria);
        bool found = false;
        // `how` 0 is first, 1 last, 2 next and 3 previous. A next from bof or with no current row
        // starts at the top; a previous from eof starts at the bottom.
        const bool fromStart = how == 0 || (how == 2 && (bof || noCurrent));
        const bool fromEnd = how == 1 || (how == 3 && (eof || noCurrent));
        if (fromStart)
            found = fetch(crit, {}, user, false);
        else if (fromEnd)
            found = fetch(crit, {}, user, true);
        else if ((how == 2 && eof) || (how == 3 && bof))
            found = false;
        else
            found = fetchAround(how == 2, crit, user);
        // A failed search leaves the current row where it was; only noMatch reports the failure.
        noMatch = !found;
    }
    void setIndex(const QString& name) override
    {
        const IndexInfo* ix = table->FindIndex(name);
        if (!ix)
            Throw(errItemNotFound, QStringLiteral("'%1' 不是该表中的索引。").arg(name));
        indexName = ix->name;
        // The rowid index leaves keyCols empty, so the order is by rowid alone. The current row
        // stays, and later moves continue from its key in the new order.
        uniqueIndex = ix->unique || ix->rowid;
        keyCols.clear();
        keyColls.clear();
        if (!ix->rowid) {
            for (int i = 0; i < ix->columns.size(); ++i) {
                keyCols.push_back(table->ColumnIndex(ix->columns.at(i)));
                keyColls.append(ix->collations.value(i, QStringLiteral("BINARY")));
            }
        }
        indexChanged();
    }
    QString index() const override { return indexName; }

    void seek(const QString& opIn, const QVariantList& keys) override
    {
        if (indexName.isEmpty())
            Throw(errNoIndex);
        const QString op = opIn.trimmed();
        const bool isEq = op == QLatin1String("=");
        const bool ge = op == QLatin1String(">=") || op == QLatin1String("=>");
        const bool gt = op == QLatin1String(">");
        const bool le = op == QLatin1String("<=") || op == QLatin1String("=<");
        const bool lt = op == QLatin1String("<");
        if (!(isEq || ge || gt || le || lt))
            Throw(errInvalidArgument, QStringLiteral("无效的比较运算符 '%1'。").arg(opIn));
        // The rowid index: keys compare with the rowid itself.
        const int n = int(qMin<size_t>(size_t(keys.size()), keyInfo.size()));
        if (n == 0)
            Throw(errInvalidArgument, QStringLiteral("Seek 需要至少一个键值。"));
        QVariantList v;
        v.reserve(n);
        quint64 nulls = 0;
        for (int i = 0; i < n; ++i) {
            try {
                v.append(ToFieldStorage(keyInfo[size_t(i)], keys.at(i)));
            } catch (const DaoError&) {
                Throw(errTypeMismatch);
            }
            if (IsNull(v.at(i))) {
                // Null is allowed only for '=' and becomes IS NULL; a range has no place to put a
                // Null.
                if (!isEq)
                    Throw(errInvalidArgument, QStringLiteral("Seek 的比较键值不能为 Null。"));
                if (i < 48)
                    nulls |= quint64(1) << i;
            }
        }
        // 0 is =, 1 is >=, 2 is >, 3 is <= and 4 is <; the code goes into bits 56 and up of the
        // plan key.
        const int opCode = isEq ? 0 : ge ? 1 : gt ? 2 : le ? 3 : 4;
        auto build = [&] {
            std::vector<QString> exprs;
            for (int i = 0; i < n; ++i)
                exprs.push_back(keyCols.empty() ? QStringLiteral("rowid") : keyExpr(size_t(i)));
            QString where;
            if (isEq) {
                QStringList parts;
                for (int i = 0; i < n; ++i)
                    parts.append(IsNull(v.at(i)) ? exprs[size_t(i)] + QStringLiteral(" IS NULL")
                                                 : exprs[size_t(i)] + QStringLiteral(" = ?%1").arg(i + 1));
                where = parts.join(QStringLiteral(" AND "));
            } else {
                const bool up = ge || gt;
                // For keys a, b and '>': a >= ?1 AND (a > ?1 OR (a = ?1 AND b > ?2)). The outer a
                // >= ?1 lets the index seek.
                std::function<QString(int)> nested = [&](int i) -> QString {
                    const QString& e = exprs[size_t(i)];
                    if (i == n - 1) {
                        const QString o = up ? (ge ? QStringLiteral(">=") : QStringLiteral(">"))
                                             : (le ? QStringLiteral("<=") : QStringLiteral("<"));
                        return QStringLiteral("%1 %2 ?%3").arg(e, o, QString::number(i + 1));
                    }
                    return QStringLiteral("(%1 %2 ?%3 OR (%1 = ?%3 AND %4))")
                        .arg(e, up ? QLatin1String(">") : QLatin1String("<"), QString::number(i + 1), nested(i + 1));
                };
                where = QStringLiteral("%1 %2 ?1 AND %3").arg(exprs[0], up ? QLatin1String(">=") : QLatin1String("<="), nested(0));
            }
            Plan x;
            // A whole key of a unique index finds one row at most: no order to keep.
            if (isEq && uniqueIndex && nulls == 0 && size_t(n) == keyInfo.size())
                x.sql[x.count++] = selectHead + QStringLiteral(" WHERE ") + where;
            else
                x.sql[x.count++] = limited(where, le || lt);
            return x;
        };
        // With 48 or more keys the Null bits would reach the key-count field, so the statement is
        // built each time and not cached.
        const bool found = n < 48 ? fetchPlanned(plan((quint64(kSeek) << 60) | (quint64(opCode) << 56)
                                                          | (quint64(n) << 48) | nulls, build)
                                                     .sql[0],
                                                 v)
                                  : fetchPlanned(build().sql[0], v);
        noMatch = !found;
        // Not found: the cursor counts as past the end, and noMatch tells the caller.
        if (!found) {
            eof = true;
            bof = false;
            deleted = noCurrent = false;
        }
    }

    std::shared_ptr<RecordsetImpl> clone() override
    {
        // The copy shares the cached plans and row state, then starts with no current row and no
        // pending edit.
        auto c = std::make_shared<TableRecordset>(*this);
        c->cancelEdit();
        c->bof = c->eof = c->deleted = false;
        c->noCurrent = true;
        c->noMatch = false;
        c->lastModified.clear();
        return c;
    }
    void requery() override
    {
        cancelEdit();
        // Reads the first row again; an empty table ends with bof and eof both set.
        if (!fetchEnd(false)) {
            bof = eof = true;
            deleted = noCurrent = false;
        }
    }
    void afterUpdate(qint64 id) override
    {
        // Rereads only when the written row is the current one; a row that cannot be read back is
        // marked deleted.
        if (hasCurrent() && id == rowid && !fetchRowid(id))
            deleted = true;
    }
};

}  // namespace

std::shared_ptr<RecordsetImpl> openTableCursor(const std::shared_ptr<DatabaseImpl>& db,
                                               const std::shared_ptr<const TableInfo>& table)
{
    auto rs = std::make_shared<TableRecordset>();
    rs->init(db, table);
    // The cursor opens on the first row; an empty table opens with bof and eof set instead of
    // throwing.
    if (!rs->fetchEnd(false))
        rs->bof = rs->eof = true;
    return rs;
}

}  // namespace detail
}  // namespace dao
