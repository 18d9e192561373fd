// Paged recordsets (dbOpenPaged): the rows of a SELECT read from the engine
// a window at a time, for lists that show a few rows of a result that may
// hold millions. The window's statement is the caller's SELECT wrapped as
//     SELECT * FROM (<select>) LIMIT ? OFFSET ?
// so that any row is reached by its position without the rows before it
// being kept. The limit is what makes it cheap: an ORDER BY under a limit
// keeps only the first offset + limit rows in order as the engine goes
// (rather than sorting the whole result for every window), and the engine
// sorts them by their keys and, among equal keys, by the order the rows came
// from the tables. Every window (the first one too) is read by the same
// prepared statement, whatever its limit and offset, so the rows come from
// the tables in the same order each time and the pages of an ORDER BY with
// equal keys neither repeat nor miss a row. A window that is read to its
// end goes on with a limit four times the last, so that reading a whole
// result restarts the statement a few times only. The count is one count(*)
// over the same SELECT (without its final ORDER BY, which cannot change how
// many rows there are). A statement the wrapper does not take (a PRAGMA) is
// read as it stands and positions are reached by stepping over the rows
// before them.
//
// The running statement is finished before the connection writes and when
// the event loop is idle, as every half-read statement is; unlike a
// snapshot, whatever it had not read yet is not read then: the next row
// asked for starts the statement again at its position.
#include "platform/dao/DaoPositional.h"
#include "platform/dao/DaoSources.h"

#include <algorithm>
#include <limits>

namespace dao {
namespace detail {

namespace {

constexpr long kWindowRows = 32768;   // rows kept at most (a few megabytes)
constexpr long kBackRows = 256;       // a step back reads this many rows, ending at the one asked for
constexpr long kSkipAhead = 4096;     // a jump forward by less steps the running statement on
constexpr long kFirstRun = 1024;      // the limit of a statement started at a row asked for
constexpr long kRunGrowth = 4;        // a statement started where the last one stopped reads this many times more

QString withoutTrailingSemicolons(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.left(sql.size() - 1).trimmed();
    return sql;
}

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

// The statement without the ORDER BY that ends it at the outermost level,
// when no LIMIT follows it; otherwise as it stands.
QString withoutFinalOrderBy(const QString& sql)
{
    const int n = int(sql.size());
    int depth = 0;
    int orderAt = -1;
    bool limitAfter = false;
    for (int i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (sql.at(i) == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close) {
                        i += 2;   // a doubled quote inside
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (wordChar(c)) {
            const int start = i;
            while (i < n && wordChar(sql.at(i)))
                ++i;
            if (depth != 0)
                continue;
            const QStringView word = QStringView(sql).mid(start, i - start);
            if (word.compare(QLatin1String("ORDER"), Qt::CaseInsensitive) == 0) {
                orderAt = start;
                limitAfter = false;
            } else if (word.compare(QLatin1String("LIMIT"), Qt::CaseInsensitive) == 0) {
                limitAfter = true;
            }
        } else {
            ++i;
        }
    }
    if (orderAt < 0 || limitAfter)
        return sql;
    return sql.left(orderAt).trimmed();
}

// Where the rows come from and the window of them kept; shared by a
// recordset and its clones.
struct PagedSource : PendingSource, std::enable_shared_from_this<PagedSource> {
    DatabaseImpl* db = nullptr;
    QString sql;         // the SELECT as given, without a closing ';'
    QString windowSql;   // the wrapped statement, or empty: step over rows instead
    QVariantList params;
    int ncol = 0;
    int paramCount = 0;

    SteppedStatement st;   // running, or st.stmt null
    long next = 0;         // the position of the row the running statement gives next
    long runFrom = 0;      // the position the running statement started at
    long runEnd = 0;       // where its limit stops it (the wrapped statement)
    std::unique_ptr<RowStore> rows;
    long first = 0;        // the position of the window's first row
    quint64 window = 0;    // counts the windows begun (a row's address holds within one)
    long count = -1;       // the number of rows, -1 while unknown
    bool registered = false;

    void drain() override
    {
        registered = false;
        st.finish();
    }
    void abandon() override { st.finish(); }

    void reset()
    {
        st.finish();
        rows.reset();
        first = next = runFrom = runEnd = 0;
        ++window;
        count = -1;
    }

    long held() const { return rows ? long(rows->size()) : 0; }

    void newWindow(long at)
    {
        rows = std::make_unique<RowStore>();
        first = at;
        ++window;
    }

    // Starts the statement at position `at`, in a new window: the rows read
    // before it are read again when asked for. Started where the last one
    // stopped at its limit, the reading goes on through the result: the
    // limit grows, and while that one had not been finished meanwhile, the
    // window goes on too.
    void restart(long at)
    {
        const bool readingOn = !windowSql.isEmpty() && at > 0 && at == runEnd && next == runEnd;
        const long limit = readingOn ? std::max(kFirstRun, (runEnd - runFrom) * kRunGrowth) : kFirstRun;
        if (!(readingOn && st.stmt))
            newWindow(at);
        st.finish();
        if (!windowSql.isEmpty()) {
            st.start(db, windowSql, params);
            const int n = sqlite3_bind_parameter_count(st.stmt);
            BindValue(st.stmt, n - 1, qlonglong(limit));
            BindValue(st.stmt, n, qlonglong(at));
            next = runFrom = at;
            runEnd = at + limit;
            return;
        }
        st.start(db, sql, params);
        next = runFrom = 0;
        runEnd = std::numeric_limits<long>::max();
        while (next < at) {
            if (!st.step()) {
                count = next;   // read from the start: the exact number
                return;
            }
            ++next;
        }
    }

    // The encoded row at position p; null when the result has no such row.
    const char* row(long p)
    {
        if (p < 0 || (count >= 0 && p >= count))
            return nullptr;
        if (p >= first && p < first + held())
            return rows->row(size_t(p - first));
        const bool runOn = st.stmt && p >= next && p - next < kSkipAhead && p < runEnd;
        if (!runOn) {
            long at = p;
            if (rows && p < first)
                at = std::max(0L, p - kBackRows + 1);
            else if (st.stmt && next == runEnd && p >= runEnd && p - runEnd < kSkipAhead)
                at = runEnd;   // just past the rows the running statement's limit let through
            restart(at);
            if (!st.stmt)
                return nullptr;
        }
        while (next <= p) {
            if (next == runEnd) {
                restart(next);   // the limit reached, not the end
                if (!st.stmt)
                    return nullptr;
            }
            if (!st.step()) {
                // The statement ends before p. After a row, or started at
                // the first row, its end is the number of rows; a start
                // beyond the end tells only that there are fewer (also one
                // where the last statement's limit stopped it: another seat
                // may have taken rows away in between).
                count = next > runFrom || runFrom == 0 ? next : -1;
                return nullptr;
            }
            if (!rows || held() >= kWindowRows || next != first + held())
                newWindow(next);
            rows->append(st.stmt, ncol);
            ++next;
        }
        if (st.stmt && !registered) {
            registered = true;
            db->addPending(shared_from_this());
        }
        return rows->row(size_t(p - first));
    }

    bool exists(long p) { return p >= 0 && (count >= 0 ? p < count : row(p) != nullptr); }

    long total()
    {
        if (count < 0)
            count = countRows();
        return count;
    }

    long countRows()
    {
        for (const QString& body : {withoutFinalOrderBy(sql), sql}) {
            sqlite3_stmt* probe = nullptr;
            const QString text = QStringLiteral("SELECT count(*) FROM (\n%1\n)").arg(body);
            const QByteArray utf8 = text.toUtf8();
            const bool ok = sqlite3_prepare_v2(db->db, utf8.constData(), int(utf8.size()), &probe, nullptr) == SQLITE_OK
                            && probe && sqlite3_bind_parameter_count(probe) == paramCount;
            sqlite3_finalize(probe);
            if (!ok)
                continue;
            Stmt s(db, text);
            s.bindAll(params);
            s.step();
            return long(s.int64(0));
        }
        SteppedStatement all;
        all.start(db, sql, params);
        long n = 0;
        while (all.step())
            ++n;
        return n;
    }
};

struct PagedRecordset : PositionalRecordset {
    std::shared_ptr<PagedSource> src;
    // Where each column of the current row starts, while the window and the
    // store's epoch say those bytes are still where they were.
    long located = -1;
    quint64 locatedWindow = 0;
    quint64 locatedEpoch = 0;
    std::vector<const char*> offsets;

    void at(long p)
    {
        pos = p;
        atRow();
    }
    bool reach(long p) override
    {
        if (!src->exists(p))
            return false;
        at(p);
        return true;
    }
    // The last row is not read until it is asked for: counting is enough.
    long total() override { return src->total(); }

    const char* columnAt(int col)
    {
        const char* p = src->row(pos);
        if (!p)
            Throw(errRecordDeleted);   // another seat took it away since the count
        const quint64 epoch = src->rows->epoch();
        if (located != pos || locatedWindow != src->window || locatedEpoch != epoch) {
            const int n = src->ncol;
            offsets.resize(size_t(n));
            for (int c = 0; c < n; ++c) {
                offsets[size_t(c)] = p;
                p = RowStore::skip(p);
            }
            located = pos;
            locatedWindow = src->window;
            locatedEpoch = epoch;
        }
        return offsets[size_t(col)];
    }
    QVariant rawAt(int col) override
    {
        requireCurrent();
        return RowStore::raw(columnAt(col));
    }
    QVariant currentValue(int col) override { return TypedValue((*cols)[size_t(col)], columnAt(col)); }

    // Always the whole result.
    long recordCount() override { return src->total(); }
    // As the snapshot's: the engine evaluates the condition over each row's values.
    void find(int how, const QString& criteria, const QVariantList& user) override
    {
        RowCondition condition(db.get(), *cols, criteria, user);
        long p = 0;
        bool forward = true;
        if (!findStart(how, p, forward)) {
            noMatch = true;
            return;
        }
        for (; p >= 0; p += forward ? 1 : -1) {
            const char* value = src->row(p);
            if (!value)
                break;
            if (condition.matches(value)) {
                condition.reset();
                at(p);
                noMatch = false;
                return;
            }
        }
        noMatch = true;
    }
    std::shared_ptr<RecordsetImpl> clone() override
    {
        auto c = std::make_shared<PagedRecordset>();
        copyCommon(*this, *c);
        c->src = src;
        return c;
    }
    void requery() override
    {
        src->reset();
        located = -1;
        if (!reach(0))
            toEmpty();
    }
    void release() override { src.reset(); }
};

}  // namespace

std::shared_ptr<RecordsetImpl> openPaged(const std::shared_ptr<DatabaseImpl>& db, const QString& source,
                                         const QVariantList& params)
{
    auto rs = std::make_shared<PagedRecordset>();
    rs->db = db;
    rs->kind = dbOpenPaged;
    rs->source = source;
    rs->params = params;
    auto src = std::make_shared<PagedSource>();
    rs->src = src;
    src->db = db.get();
    src->sql = withoutTrailingSemicolons(source);
    src->params = params;

    // The caller's own statement, for its columns as the program names them
    // (the wrapper would rename equal names) and for its errors.
    sqlite3_stmt* own = db->acquire(src->sql);
    src->ncol = sqlite3_column_count(own);
    src->paramCount = sqlite3_bind_parameter_count(own);
    db->release(src->sql, own);

    src->windowSql = QStringLiteral("SELECT * FROM (\n%1\n) LIMIT ? OFFSET ?").arg(src->sql);
    {
        sqlite3_stmt* probe = nullptr;
        const QByteArray utf8 = src->windowSql.toUtf8();
        const bool ok = sqlite3_prepare_v2(db->db, utf8.constData(), int(utf8.size()), &probe, nullptr) == SQLITE_OK
                        && probe && sqlite3_bind_parameter_count(probe) == src->paramCount + 2
                        && sqlite3_column_count(probe) == src->ncol;
        sqlite3_finalize(probe);
        if (!ok)
            src->windowSql.clear();
    }
    // Two rows, as a snapshot reads at opening: a result of one row is
    // finished at once and lets the file go. The first step also brings the
    // connection's idea of the schema up to date for the description below.
    const bool any = src->row(0) != nullptr;
    if (any)
        src->row(1);

    sqlite3_stmt* fresh = nullptr;
    const QByteArray utf8 = src->sql.toUtf8();
    if (sqlite3_prepare_v2(db->db, utf8.constData(), int(utf8.size()), &fresh, nullptr) != SQLITE_OK || !fresh) {
        sqlite3_finalize(fresh);
        db->release(src->sql, db->acquire(src->sql));   // throws the engine's complaint as the layer words it
        Throw(errSyntax, JetText(errSyntax));
    }
    std::shared_ptr<const Description> d;
    try {
        d = describeCached(db.get(), fresh, 0, QString(), src->sql);
    } catch (...) {
        sqlite3_finalize(fresh);
        throw;
    }
    sqlite3_finalize(fresh);
    rs->cols = d->cols;
    rs->byName = d->byName;
    if (!any) {
        rs->toEmpty();
        return rs;
    }
    rs->at(0);
    if (d->untyped)
        typeCalculatedColumns(*rs, [&](int col) { return RowStore::raw(rs->columnAt(col)); });
    return rs;
}

}  // namespace detail
}  // namespace dao
