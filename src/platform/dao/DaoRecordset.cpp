// Recordsets of the three kinds.
//
// - Table-type: a cursor on the table in the order of its current index. It
//   holds no rows: every move is one query that finds the next row after the
//   current one's key, so a table of millions of rows costs nothing to open,
//   Seek is one indexed look-up, and rows that other seats add are seen.
// - Dynaset over a table or a simple one-table SELECT: a keyset of rowids,
//   filled as far as it is read (16 MB for two million rows); the row itself
//   is read by rowid when it becomes current. Edits write through at Update.
// - Snapshot (and a dynaset over a join, an aggregate, DISTINCT ...): the
//   statement is stepped as far as rows are asked for and the rows are kept
//   in a compact store (DaoRowStore.h; past a memory limit the rows least
//   recently visited go to an encrypted temporary file), so the Move family,
//   bookmarks and RecordCount work over any SELECT, and reading the first
//   rows of a large result costs only those rows.
// The columns of a statement are described once per connection and text;
// values are converted only when the program reads them.
// A statement left half-read is finished before the connection writes and as
// soon as the event loop is idle: an open recordset never keeps the read lock
// that would lock other seats out of writing.
#include "platform/dao/DaoPrivate.h"
#include "platform/dao/DaoRowStore.h"

#include <QtEndian>

#include <climits>
#include <cstring>
#include <unordered_set>

namespace dao {
namespace detail {

namespace {

using Binds = std::vector<std::pair<QByteArray, QVariant>>;

// ---- a small SQL tokenizer, enough to see whether a SELECT reads one table --------

struct Tok {
    enum Kind { Word, Ident, Str, Num, Punct, Param } kind;
    QString text;
    int start;
    int end;
    int depth;
};

bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 127;
}

std::vector<Tok> tokenize(const QString& s)
{
    std::vector<Tok> out;
    int depth = 0;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const int e = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = e < 0 ? n : e + 2;
            continue;
        }
        const int start = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (s.at(i) == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && s.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            i = qMin(i + 1, n);
            out.push_back({c == QLatin1Char('\'') ? Tok::Str : Tok::Ident, s.mid(start, i - start), start, i, depth});
            continue;
        }
        if (c == QLatin1Char('?') || ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$'))
                                      && i + 1 < n && identChar(s.at(i + 1)))) {
            ++i;
            while (i < n && identChar(s.at(i)))
                ++i;
            out.push_back({Tok::Param, s.mid(start, i - start), start, i, depth});
            continue;
        }
        if (c.isDigit()) {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('.')))
                ++i;
            out.push_back({Tok::Num, s.mid(start, i - start), start, i, depth});
            continue;
        }
        if (identChar(c)) {
            while (i < n && identChar(s.at(i)))
                ++i;
            out.push_back({Tok::Word, s.mid(start, i - start), start, i, depth});
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        out.push_back({Tok::Punct, QString(c), start, i + 1, c == QLatin1Char(')') ? depth - 1 : depth});
        if (c == QLatin1Char(')'))
            --depth;
        ++i;
    }
    return out;
}

bool isWord(const Tok& t, const char* w)
{
    return t.kind == Tok::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

QString unquote(const Tok& t)
{
    if (t.kind != Tok::Ident)
        return t.text;
    QString inner = t.text.mid(1, t.text.size() - 2);
    const QChar q = t.text.at(0);
    if (q != QLatin1Char('['))
        inner.replace(QString(2, q), QString(q));
    return inner;
}

// A SELECT over exactly one table, split where the layer needs it.
struct SimpleSelect {
    QString table;        // as written, unquoted
    QString qualifier;    // the alias or the table as written
    QString selectList;
    QString fromClause;   // the text between FROM and WHERE/ORDER/LIMIT
    QString rest;         // from FROM to the end
};

bool analyseSelect(const QString& sqlIn, SimpleSelect* out)
{
    QString sql = sqlIn.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    const std::vector<Tok> toks = tokenize(sql);
    if (toks.size() < 4 || !isWord(toks[0], "SELECT"))
        return false;
    if (isWord(toks[1], "DISTINCT"))
        return false;
    size_t from = 0;
    for (size_t i = 1; i < toks.size(); ++i) {
        const Tok& t = toks[i];
        if (t.depth != 0)
            continue;
        if (t.kind == Tok::Punct && t.text == QLatin1String(";"))
            return false;   // more than one statement
        if (!from && isWord(t, "FROM")) {
            from = i;
            continue;
        }
        for (const char* w : {"GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT", "JOIN", "WINDOW", "VALUES"})
            if (isWord(t, w))
                return false;
        if (!from && t.kind == Tok::Param)
            return false;   // a parameter among the columns: keep it simple
    }
    if (!from)
        return false;
    size_t endFrom = from + 1;
    while (endFrom < toks.size()) {
        const Tok& t = toks[endFrom];
        if (t.depth == 0 && (isWord(t, "WHERE") || isWord(t, "ORDER") || isWord(t, "LIMIT")))
            break;
        ++endFrom;
    }
    const size_t nFrom = endFrom - from - 1;
    if (nFrom < 1 || nFrom > 3)
        return false;
    const Tok& table = toks[from + 1];
    if (table.kind != Tok::Word && table.kind != Tok::Ident)
        return false;
    QString qualifier = table.text;
    if (nFrom == 2) {
        const Tok& a = toks[from + 2];
        if (a.kind != Tok::Word && a.kind != Tok::Ident)
            return false;
        qualifier = a.text;
    } else if (nFrom == 3) {
        const Tok& a = toks[from + 3];
        if (!isWord(toks[from + 2], "AS") || (a.kind != Tok::Word && a.kind != Tok::Ident))
            return false;
        qualifier = a.text;
    }
    const int fromEndPos = endFrom < toks.size() ? toks[endFrom].start : int(sql.size());
    out->table = unquote(table);
    out->qualifier = qualifier;
    out->selectList = sql.mid(toks[0].end, toks[from].start - toks[0].end).trimmed();
    out->fromClause = sql.mid(toks[from].end, fromEndPos - toks[from].end).trimmed();
    out->rest = sql.mid(toks[from].start);
    return !out->selectList.isEmpty();
}

bool looksLikeSql(const QString& source)
{
    const QString s = source.trimmed();
    for (const char* w : {"SELECT", "WITH", "VALUES", "PRAGMA", "EXPLAIN"})
        if (s.startsWith(QLatin1String(w), Qt::CaseInsensitive)
            && (s.size() == int(qstrlen(w)) || !identChar(s.at(int(qstrlen(w))))))
            return true;
    return false;
}

// ---- sources that fill as they are read --------------------------------------------------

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

// Column names to their index: in lower case (Jet ignores letter case) and,
// so that the usual look-up needs no case folding, as written, each to the
// column its lower-case form gives (the first of equal names wins).
std::shared_ptr<const QHash<QString, int>> NamesOf(const std::vector<ColumnInfo>& c)
{
    auto names = std::make_shared<QHash<QString, int>>();
    for (int i = int(c.size()) - 1; i >= 0; --i) {
        names->insert(c[size_t(i)].name.toLower(), i);
        if (!c[size_t(i)].originTable.isEmpty())
            names->insert((c[size_t(i)].originTable + QLatin1Char('.') + c[size_t(i)].name).toLower(), i);
    }
    for (const ColumnInfo& col : c) {
        names->insert(col.name, names->value(col.name.toLower()));
        if (!col.originTable.isEmpty()) {
            const QString qualified = col.originTable + QLatin1Char('.') + col.name;
            names->insert(qualified, names->value(qualified.toLower()));
        }
    }
    return names;
}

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

}  // namespace

// ---- the common part of every recordset ------------------------------------------------------

struct RecordsetImpl : std::enable_shared_from_this<RecordsetImpl> {
    std::shared_ptr<DatabaseImpl> db;
    RecordsetType kind = dbOpenSnapshot;
    QString source;
    QVariantList params;
    std::shared_ptr<const std::vector<ColumnInfo>> cols;
    std::shared_ptr<const QHash<QString, int>> byName;
    bool closed = false;
    bool updatable = false;
    std::shared_ptr<const TableInfo> base;   // the table edits go to
    int autoIncCol = -1;

    bool bof = true;
    bool eof = true;
    bool deleted = false;     // the current row was deleted through this recordset
    bool noCurrent = false;   // a fresh clone: no current row until a move
    bool noMatch = false;
    QByteArray lastModified;

    EditModeEnum editMode = dbEditNone;
    std::vector<QVariant> editBuf;
    std::vector<char> dirty;
    qint64 editRowid = 0;

    virtual ~RecordsetImpl() = default;

    void check() const
    {
        if (closed || !db->isOpen())
            Throw(errObjectInvalid);
    }
    // One test of the four flags: this is asked for every value read.
    bool hasCurrent() const { return !(bof | eof | deleted | noCurrent); }
    void requireCurrent() const
    {
        if (deleted && !bof && !eof)
            Throw(errRecordDeleted);
        if (!hasCurrent())
            Throw(errNoCurrentRecord);
    }
    void atRow()
    {
        bof = eof = deleted = noCurrent = false;
    }
    void setColumns(std::vector<ColumnInfo> c)
    {
        cols = std::make_shared<const std::vector<ColumnInfo>>(std::move(c));
        byName = NamesOf(*cols);
    }
    // Names as written first (no case folding for the usual look-up), then in lower case.
    int column(const QString& name) const
    {
        auto it = byName->constFind(name);
        if (it == byName->constEnd()) {
            it = byName->constFind(name.toLower());
            if (it == byName->constEnd())
                Throw(errItemNotFound, QStringLiteral("在此集合中找不到项目 '%1'。").arg(name));
        }
        return it.value();
    }
    void checkIndex(int i) const
    {
        if (i < 0 || i >= int(cols->size()))
            Throw(errItemNotFound, QStringLiteral("在此集合中找不到第 %1 项。").arg(i));
    }

    virtual QVariant rawAt(int col) = 0;
    virtual qint64 currentRowid() { Throw(errNotUpdatable); }
    virtual bool refreshCurrent() { return true; }
    virtual void moveFirst() = 0;
    virtual void moveLast() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual void move(long rows) = 0;
    virtual long recordCount() = 0;
    virtual long absolutePosition() = 0;
    virtual void setAbsolutePosition(long position) = 0;
    virtual QByteArray bookmark() = 0;
    virtual void setBookmark(const QByteArray& b) = 0;
    // how: 0 first, 1 last, 2 next, 3 previous
    virtual void find(int how, const QString& criteria, const QVariantList& params) = 0;
    virtual void setIndex(const QString&) { Throw(errNotTableType); }
    virtual QString index() const { return QString(); }
    virtual void seek(const QString&, const QVariantList&) { Throw(errNotTableType); }
    virtual std::shared_ptr<RecordsetImpl> clone() = 0;
    virtual void requery() = 0;
    virtual void beforeInsert() {}
    virtual void afterInsert(qint64) {}
    virtual void afterUpdate(qint64) {}
    virtual void afterDelete(qint64) {}
    virtual void release() {}

    // The caller has made sure the recordset is usable (live()).
    QVariant value(int i)
    {
        checkIndex(i);
        if (Q_UNLIKELY(editMode != dbEditNone))
            return FromStorage((*cols)[size_t(i)], editBuf[size_t(i)]);
        if (Q_UNLIKELY(!hasCurrent()))
            requireCurrent();
        return currentValue(i);
    }
    virtual QVariant currentValue(int i) { return FromStorage((*cols)[size_t(i)], rawAt(i)); }

    void cancelEdit()
    {
        editMode = dbEditNone;
        editBuf.clear();
        dirty.clear();
    }

    void requireUpdatable() const
    {
        if (!updatable || db->readOnly)
            Throw(errNotUpdatable);
    }

    void setValue(int i, const QVariant& v)
    {
        check();
        checkIndex(i);
        if (editMode == dbEditNone)
            Throw(errUpdateWithoutEdit);
        const ColumnInfo& c = (*cols)[size_t(i)];
        if (c.baseName.isEmpty() || c.autoInc)
            Throw(errFieldNotUpdatable, QStringLiteral("不能更新字段 '%1'。").arg(c.name));
        editBuf[size_t(i)] = ToFieldStorage(c, v);   // throws before anything is kept
        dirty[size_t(i)] = 1;
    }

    void addNew()
    {
        check();
        requireUpdatable();
        cancelEdit();
        const size_t n = cols->size();
        editBuf.assign(n, QVariant());
        dirty.assign(n, 0);
        for (size_t i = 0; i < n; ++i)
            if (!(*cols)[i].baseName.isEmpty())
                editBuf[i] = (*cols)[i].defaultValue;
        if (autoIncCol >= 0) {
            editBuf[size_t(autoIncCol)] = qlonglong(db->reserveAutoNumber(base->name));
            dirty[size_t(autoIncCol)] = 1;
        }
        editMode = dbEditAdd;
    }

    // As Jet's pessimistic Edit: inside a transaction the write lock is taken
    // now, and the row is read afresh, so "counter + 1" never builds on a
    // value another seat has changed meanwhile.
    void edit()
    {
        check();
        requireUpdatable();
        requireCurrent();
        cancelEdit();
        db->prepareWrite();
        if (!refreshCurrent()) {
            deleted = true;
            Throw(errRecordDeleted, QStringLiteral("记录已被其他用户删除。"));
        }
        const size_t n = cols->size();
        editBuf.resize(n);
        for (size_t i = 0; i < n; ++i)
            editBuf[i] = rawAt(int(i));
        dirty.assign(n, 0);
        editRowid = currentRowid();
        editMode = dbEditInProgress;
    }

    void update()
    {
        check();
        if (editMode == dbEditNone)
            Throw(errUpdateWithoutEdit);
        db->prepareWrite();
        QStringList names;
        QVariantList values;
        for (size_t i = 0; i < cols->size(); ++i) {
            if (!dirty[i])
                continue;
            names.append(QuoteIdent((*cols)[i].baseName));
            values.append(editBuf[i]);
        }
        const QString table = QuoteIdent(base->name);
        if (editMode == dbEditAdd) {
            beforeInsert();
            QString sql;
            if (names.isEmpty()) {
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
            } else {
                QStringList marks;
                for (int i = 0; i < names.size(); ++i)
                    marks.append(QStringLiteral("?"));
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            }
            db->exec(sql, values);
            const qint64 rowid = sqlite3_last_insert_rowid(db->db);
            cancelEdit();
            lastModified = RowidBookmark(rowid);
            afterInsert(rowid);
        } else {
            if (!names.isEmpty()) {
                QStringList sets;
                for (const QString& n : names)
                    sets.append(n + QStringLiteral("=?"));
                values.append(qlonglong(editRowid));
                const long changed = db->exec(
                    QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(QLatin1Char(','))), values);
                if (changed == 0)
                    Throw(errRecordDeleted, QStringLiteral("记录已被其他用户删除。"));
            }
            const qint64 rowid = editRowid;
            cancelEdit();
            lastModified = RowidBookmark(rowid);
            afterUpdate(rowid);
        }
    }

    void deleteCurrent()
    {
        check();
        requireUpdatable();
        requireCurrent();
        cancelEdit();
        db->prepareWrite();
        const qint64 rowid = currentRowid();
        db->exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(QuoteIdent(base->name)), {qlonglong(rowid)});
        afterDelete(rowid);
        deleted = true;
    }
};

namespace {

void copyCommon(const RecordsetImpl& from, RecordsetImpl& to)
{
    to.db = from.db;
    to.kind = from.kind;
    to.source = from.source;
    to.params = from.params;
    to.cols = from.cols;
    to.byName = from.byName;
    to.updatable = from.updatable;
    to.base = from.base;
    to.autoIncCol = from.autoIncCol;
    to.bof = to.eof = false;
    to.noCurrent = true;
}

// ---- table-type ---------------------------------------------------------------------------

struct TableRecordset : RecordsetImpl {
    std::shared_ptr<const TableInfo> table;
    QString indexName;
    std::vector<int> keyCols;          // columns of the current index; empty: rowid order
    QStringList keyColls;
    std::vector<ColumnInfo> keyInfo;   // how Seek converts each key (no size limit: a longer key matches nothing)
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
        int count = 0;
    };
    QHash<quint64, Plan> plans;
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
        indexChanged();
    }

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
        return QuoteIdent((*cols)[size_t(keyCols[i])].name) + QStringLiteral(" COLLATE ") + keyColls.at(int(i));
    }

    QString orderBy(bool desc) const
    {
        const char* dir = desc ? " DESC" : "";
        QStringList parts;
        for (size_t i = 0; i < keyCols.size(); ++i)
            parts.append(keyExpr(i) + QLatin1String(dir));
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
        auto it = plans.constFind(key);
        if (it == plans.constEnd())
            it = plans.insert(key, build());
        return it.value();
    }

    struct Cond {
        QString sql;
        Binds binds;
        QString param(const QVariant& v)
        {
            const QByteArray name = ":k" + QByteArray::number(qulonglong(binds.size()));
            binds.emplace_back(name, v);
            return QString::fromLatin1(name);
        }
    };

    QVariantList keyValues() const
    {
        QVariantList v;
        v.reserve(qsizetype(keyCols.size()) + 1);
        for (int c : keyCols)
            v.append(row.raw(c));
        return v;
    }

    // Rows after (greater) or before (less) the current key, inside equal
    // leading keys: NULL sorts first, as in the engine.
    QString inner(Cond& cond, const QVariantList& v, size_t i, bool greater) const
    {
        if (i == keyCols.size())
            return QStringLiteral("rowid %1 %2").arg(greater ? QLatin1String(">") : QLatin1String("<"),
                                                    cond.param(qlonglong(rowid)));
        const QString c = keyExpr(i);
        const QString next = inner(cond, v, i + 1, greater);
        if (IsNull(v.at(int(i)))) {
            if (greater)
                return QStringLiteral("(%1 IS NOT NULL OR (%1 IS NULL AND %2))").arg(c, next);
            return QStringLiteral("(%1 IS NULL AND %2)").arg(c, next);
        }
        if (greater) {
            const QString p1 = cond.param(v.at(int(i)));
            const QString p2 = cond.param(v.at(int(i)));
            return QStringLiteral("(%1 > %2 OR (%1 = %3 AND %4))").arg(c, p1, p2, next);
        }
        const QString p1 = cond.param(v.at(int(i)));
        const QString p2 = cond.param(v.at(int(i)));
        return QStringLiteral("(%1 IS NULL OR %1 < %2 OR (%1 = %3 AND %4))").arg(c, p1, p2, next);
    }

    // The same with numbered parameters: key value i is ?(i+1), the rowid
    // follows the key values; `nulls` has a bit for each Null key value.
    QString innerNumbered(size_t i, bool greater, quint64 nulls) const
    {
        const size_t k = keyCols.size();
        if (i == k)
            return QStringLiteral("rowid %1 ?%2").arg(greater ? QLatin1String(">") : QLatin1String("<")).arg(k + 1);
        const QString c = keyExpr(i);
        const QString next = innerNumbered(i + 1, greater, nulls);
        if (nulls & (quint64(1) << i)) {
            if (greater)
                return QStringLiteral("(%1 IS NOT NULL OR (%1 IS NULL AND %2))").arg(c, next);
            return QStringLiteral("(%1 IS NULL AND %2)").arg(c, next);
        }
        const QString p = QStringLiteral("?%1").arg(i + 1);
        if (greater)
            return QStringLiteral("(%1 > %2 OR (%1 = %2 AND %3))").arg(c, p, next);
        return QStringLiteral("(%1 IS NULL OR %1 < %2 OR (%1 = %2 AND %3))").arg(c, p, next);
    }

    // The conditions of "after the current row" (or before it), as one or two
    // queries that each run on the index.
    std::vector<Cond> around(bool after) const
    {
        const QVariantList v = keyValues();
        std::vector<Cond> out;
        if (keyCols.empty()) {
            Cond c;
            c.sql = QStringLiteral("rowid %1 %2").arg(after ? QLatin1String(">") : QLatin1String("<"), c.param(qlonglong(rowid)));
            out.push_back(c);
            return out;
        }
        const QString c0 = keyExpr(0);
        if (IsNull(v.at(0))) {
            Cond a;
            a.sql = c0 + QStringLiteral(" IS NULL AND ") + inner(a, v, 1, after);
            out.push_back(a);
            if (after) {
                Cond b;
                b.sql = c0 + QStringLiteral(" IS NOT NULL");
                out.push_back(b);
            }
        } else {
            Cond a;
            const QString p1 = a.param(v.at(0));
            const QString p2 = a.param(v.at(0));
            const QString p3 = a.param(v.at(0));
            a.sql = QStringLiteral("%1 %2 %3 AND (%1 %4 %5 OR (%1 = %6 AND %7))")
                        .arg(c0, after ? QLatin1String(">=") : QLatin1String("<="), p1,
                             after ? QLatin1String(">") : QLatin1String("<"), p2, p3, inner(a, v, 1, after));
            out.push_back(a);
            if (!after) {
                Cond b;
                b.sql = c0 + QStringLiteral(" IS NULL");
                out.push_back(b);
            }
        }
        return out;
    }

    // The statements of around(), numbered, for a key with these Null values.
    Plan aroundPlan(bool after, quint64 nulls) const
    {
        Plan p;
        if (keyCols.empty()) {
            p.sql[p.count++] = limited(QStringLiteral("rowid %1 ?1").arg(after ? QLatin1String(">") : QLatin1String("<")), !after);
            return p;
        }
        const QString c0 = keyExpr(0);
        if (nulls & 1) {
            p.sql[p.count++] = limited(c0 + QStringLiteral(" IS NULL AND ") + innerNumbered(1, after, nulls), !after);
            if (after)
                p.sql[p.count++] = limited(c0 + QStringLiteral(" IS NOT NULL"), !after);
        } else {
            p.sql[p.count++] = limited(QStringLiteral("%1 %2 ?1 AND (%1 %3 ?1 OR (%1 = ?1 AND %4))")
                                           .arg(c0, after ? QLatin1String(">=") : QLatin1String("<="),
                                                after ? QLatin1String(">") : QLatin1String("<"), innerNumbered(1, after, nulls)),
                                       !after);
            if (!after)
                p.sql[p.count++] = limited(c0 + QStringLiteral(" IS NULL"), !after);
        }
        return p;
    }

    bool readRow(Stmt& st)
    {
        if (!st.step())
            return false;
        rowid = st.int64(0);
        row.read(st.handle(), 1, int(cols->size()));
        atRow();
        return true;
    }

    // One row by condition; on success it becomes the current row.
    bool fetch(const QString& where, const Binds& binds, const QVariantList& user, bool desc, long offset = 0)
    {
        QString sql = limited(where, desc);
        if (offset > 0)
            sql += QStringLiteral(" OFFSET ") + QString::number(offset);
        Stmt st(db.get(), sql);
        st.bindAll(user);
        for (const auto& b : binds)
            st.bind(b.first.constData(), b.second);
        return readRow(st);
    }

    // One row by a planned statement: values[i] is ?(i+1).
    bool fetchPlanned(const QString& sql, const QVariantList& values)
    {
        Stmt st(db.get(), sql);
        const int count = sqlite3_bind_parameter_count(st.handle());
        for (int i = 0; i < values.size() && i < count; ++i)
            st.bind(i + 1, values.at(i));
        return readRow(st);
    }

    bool fetchEnd(bool last)
    {
        const Plan& p = plan(last ? kLast : kFirst, [&] {
            Plan x;
            x.sql[x.count++] = limited(QString(), last);
            return x;
        });
        return fetchPlanned(p.sql[0], {});
    }

    bool fetchAround(bool after, const QString& criteria = QString(), const QVariantList& user = {})
    {
        if (criteria.isEmpty() && keyCols.size() < 48) {
            QVariantList v = keyValues();
            quint64 nulls = 0;
            for (int i = 0; i < v.size(); ++i)
                if (IsNull(v.at(i)))
                    nulls |= quint64(1) << i;
            v.append(qlonglong(rowid));
            const Plan& p = plan((quint64(kAround) << 60) | (quint64(after) << 56) | nulls,
                                 [&] { return aroundPlan(after, nulls); });
            for (int i = 0; i < p.count; ++i)
                if (fetchPlanned(p.sql[i], v))
                    return true;
            return false;
        }
        for (const Cond& c : around(after)) {
            const QString where = criteria.isEmpty() ? c.sql : QStringLiteral("(%1) AND %2").arg(criteria, c.sql);
            if (fetch(where, c.binds, user, !after))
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
            if (!fetchRowid(rowid)) {
                deleted = true;
                Throw(errRecordDeleted);
            }
            return;
        }
        if (noCurrent)
            Throw(errNoCurrentRecord);
        for (long i = 0; i < n && !eof; ++i)
            moveNext();
        for (long i = 0; i > n && !bof; --i)
            movePrevious();
    }
    long recordCount() override
    {
        return long(db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QuoteIdent(table->name))).toLongLong());
    }
    long absolutePosition() override
    {
        if (!hasCurrent())
            return -1;
        Cond c;
        const QString where = keyCols.empty() ? QStringLiteral("rowid < %1").arg(c.param(qlonglong(rowid)))
                                              : inner(c, keyValues(), 0, false);
        Stmt st(db.get(), QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(QuoteIdent(table->name), where));
        for (const auto& b : c.binds)
            st.bind(b.first.constData(), b.second);
        st.step();
        return long(st.int64(0));
    }
    void setAbsolutePosition(long p) override
    {
        if (p < 0 || !fetch(QString(), {}, {}, false, p))
            Throw(errInvalidArgument, QStringLiteral("无效的记录位置 %1。").arg(p));
    }
    QByteArray bookmark() override
    {
        requireCurrent();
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
        noMatch = !found;
    }
    void setIndex(const QString& name) override
    {
        const IndexInfo* ix = table->FindIndex(name);
        if (!ix)
            Throw(errItemNotFound, QStringLiteral("'%1' 不是该表中的索引。").arg(name));
        indexName = ix->name;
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
                if (!isEq)
                    Throw(errInvalidArgument, QStringLiteral("Seek 的比较键值不能为 Null。"));
                if (i < 48)
                    nulls |= quint64(1) << i;
            }
        }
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
        const bool found = n < 48 ? fetchPlanned(plan((quint64(kSeek) << 60) | (quint64(opCode) << 56)
                                                          | (quint64(n) << 48) | nulls, build)
                                                     .sql[0],
                                                 v)
                                  : fetchPlanned(build().sql[0], v);
        noMatch = !found;
        if (!found) {
            eof = true;
            bof = false;
            deleted = noCurrent = false;
        }
    }

    std::shared_ptr<RecordsetImpl> clone() override
    {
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
        if (!fetchEnd(false)) {
            bof = eof = true;
            deleted = noCurrent = false;
        }
    }
    void afterUpdate(qint64 id) override
    {
        if (hasCurrent() && id == rowid && !fetchRowid(id))
            deleted = true;
    }
};

// ---- dynaset over a keyset ------------------------------------------------------------------

struct KeysetRecordset : RecordsetImpl {
    std::shared_ptr<KeysetSource> keys;
    QString rowSql;        // "SELECT rowid, cols FROM t WHERE rowid = ?"
    QString matchSql;      // "SELECT rowid FROM t WHERE (" + criteria + ")"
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
    void find(int how, const QString& criteria, const QVariantList& user) override
    {
        sync();
        std::unordered_set<qint64> match;
        {
            Stmt st(db.get(), matchSql + criteria + QStringLiteral(")"));
            st.bindAll(user);
            while (st.step())
                match.insert(st.int64(0));
        }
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
        if (!match.empty()) {
            while (p >= 0 && keys->ensure(size_t(p))) {
                if (match.count(keys->ids[size_t(p)]) && goTo(p, forward)
                    && match.count(rowid)) {
                    noMatch = false;
                    return;
                }
                p += forward ? 1 : -1;
            }
        }
        noMatch = true;
    }
    std::shared_ptr<RecordsetImpl> clone() override
    {
        auto c = std::make_shared<KeysetRecordset>();
        copyCommon(*this, *c);
        c->keys = keys;
        c->rowSql = rowSql;
        c->matchSql = matchSql;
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
            keys->ids.push_back(id);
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

// ---- snapshot: rows kept as read -----------------------------------------------------------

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
        QStringList columns;
        const int n = int(cols->size());
        for (int i = 0; i < n; ++i) {
            const ColumnInfo& c = (*cols)[size_t(i)];
            QString expr = QStringLiteral("?");
            if (!c.collation.isEmpty() && c.collation != QLatin1String("BINARY"))
                expr += QStringLiteral(" COLLATE ") + c.collation;
            columns.append(expr + QStringLiteral(" AS ") + QuoteIdent(c.name));
        }
        Stmt st(db.get(), QStringLiteral("SELECT CASE WHEN (%1) THEN 1 ELSE 0 END FROM (SELECT %2)")
                              .arg(criteria, columns.join(QLatin1Char(','))));
        st.bindAll(user);
        const int first = sqlite3_bind_parameter_count(st.handle()) - n + 1;
        auto matches = [&](long p) {
            sqlite3_reset(st.handle());
            const char* value = rows->rows.row(size_t(p));
            for (int i = 0; i < n; ++i) {
                RowStore::bind(st.handle(), first + i, value);
                value = RowStore::skip(value);
            }
            return st.step() && st.int64(0) == 1;
        };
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
                sqlite3_reset(st.handle());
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

// Columns of a statement as the program sees them: names, and the Jet
// types of the table columns they come from.
std::vector<ColumnInfo> describe(DatabaseImpl* db, sqlite3_stmt* st, int first, const QString& baseTable)
{
    std::vector<ColumnInfo> out;
    QHash<QString, std::shared_ptr<const TableInfo>> infos;
    const int n = sqlite3_column_count(st);
    for (int i = first; i < n; ++i) {
        ColumnInfo c;
        c.ordinal = i - first;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* table = sqlite3_column_table_name(st, i);
        const char* origin = sqlite3_column_origin_name(st, i);
        const char* decl = sqlite3_column_decltype(st, i);
        c.declType = decl ? QString::fromUtf8(decl) : QString();
        if (table && origin) {
            c.originTable = QString::fromUtf8(table);
            const QString originCol = QString::fromUtf8(origin);
            auto it = infos.find(c.originTable);
            if (it == infos.end())
                it = infos.insert(c.originTable, db->tableInfo(c.originTable));
            if (auto info = it.value()) {
                const int ci = info->ColumnIndex(originCol);
                if (ci >= 0) {
                    const ColumnInfo& src = info->columns[size_t(ci)];
                    c.declType = src.declType;
                    c.type = src.type;
                    c.size = src.size;
                    c.withTime = src.withTime;
                    c.required = src.required;
                    c.autoInc = src.autoInc;
                    c.rowidAlias = src.rowidAlias;
                    c.collation = src.collation;
                    c.defaultValue = src.defaultValue;
                    if (!baseTable.isEmpty() && c.originTable.compare(baseTable, Qt::CaseInsensitive) == 0)
                        c.baseName = src.name;
                    out.push_back(c);
                    continue;
                }
            }
        }
        if (decl) {
            const TypeInfo t = ParseDeclaredType(c.declType);
            c.type = t.type;
            c.size = t.size;
            c.withTime = t.withTime;
            c.typed = t.known;
        } else {
            c.typed = false;
            c.type = dbText;
            c.size = 255;
        }
        out.push_back(c);
    }
    return out;
}

// What the engine says of a statement's columns, in one string: a cached
// description holds while the statement still says the same. The engine
// prepares a statement again by itself when the schema has changed.
void shapePart(QByteArray& out, const char* text)
{
    if (text)
        out.append(text);
    else
        out.append('\1');
    out.append('\0');
}

QByteArray shapeOf(sqlite3_stmt* st, int first)
{
    QByteArray out;
    const int n = sqlite3_column_count(st);
    for (int i = first; i < n; ++i) {
        shapePart(out, sqlite3_column_name(st, i));
        shapePart(out, sqlite3_column_decltype(st, i));
        shapePart(out, sqlite3_column_table_name(st, i));
        shapePart(out, sqlite3_column_origin_name(st, i));
    }
    return out;
}

bool sameShape(sqlite3_stmt* st, int first, const QByteArray& shape)
{
    const char* p = shape.constData();
    const char* const end = p + shape.size();
    auto same = [&](const char* text) {
        if (!text)
            text = "\1";
        const size_t n = std::strlen(text);
        if (size_t(end - p) < n + 1 || std::memcmp(p, text, n + 1) != 0)
            return false;
        p += n + 1;
        return true;
    };
    const int n = sqlite3_column_count(st);
    for (int i = first; i < n; ++i)
        if (!same(sqlite3_column_name(st, i)) || !same(sqlite3_column_decltype(st, i))
            || !same(sqlite3_column_table_name(st, i)) || !same(sqlite3_column_origin_name(st, i)))
            return false;
    return p == end;
}

// The description of a statement's columns from `first` on, from the
// connection's cache when the statement still has the same columns.
std::shared_ptr<const Description> describeCached(DatabaseImpl* db, sqlite3_stmt* st, int first, const QString& baseTable,
                                                  const QString& sql)
{
    const QString key = baseTable.isEmpty() ? sql : baseTable + QChar(0) + sql;
    auto it = db->descriptions.constFind(key);
    if (it != db->descriptions.constEnd() && sameShape(st, first, it.value()->shape))
        return it.value();
    auto d = std::make_shared<Description>();
    std::vector<ColumnInfo> cols = describe(db, st, first, baseTable);
    for (const ColumnInfo& c : cols)
        d->untyped = d->untyped || !c.typed;
    d->shape = shapeOf(st, first);
    d->cols = std::make_shared<const std::vector<ColumnInfo>>(std::move(cols));
    d->byName = NamesOf(*d->cols);
    // Programs build some statements with varying text: keep the cache bounded.
    if (db->descriptions.size() >= 512)
        db->descriptions.clear();
    db->descriptions.insert(key, d);
    return d;
}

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
    if (d->untyped) {
        // A calculated column takes its type from what the first row holds.
        std::vector<ColumnInfo> c = *rs->cols;
        bool changed = false;
        for (size_t i = 0; i < c.size(); ++i) {
            if (c[i].typed)
                continue;
            switch (RowStore::raw(rs->columnAt(int(i))).typeId()) {
            case QMetaType::LongLong:
                c[i].type = dbLong;
                c[i].size = 4;
                break;
            case QMetaType::Double:
                c[i].type = dbDouble;
                c[i].size = 8;
                break;
            case QMetaType::QByteArray:
                c[i].type = dbLongBinary;
                c[i].size = 0;
                break;
            default:
                continue;
            }
            changed = true;
        }
        if (changed)
            rs->setColumns(std::move(c));
    }
    return rs;
}

}  // namespace

std::shared_ptr<RecordsetImpl> OpenRecordsetImpl(const std::shared_ptr<DatabaseImpl>& db, const QString& sourceIn,
                                                 RecordsetType type, const QVariantList& params)
{
    db->checkOpen();
    if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot)
        Throw(errInvalidArgument, QStringLiteral("无效的记录集类型 %1。").arg(int(type)));
    QString source = sourceIn.trimmed();
    std::shared_ptr<const TableInfo> table;
    if (!looksLikeSql(source)) {
        QString name = source;
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        table = db->tableInfo(name);
        if (!table) {
            const QVariant q = db->resolveTable(QString::fromLatin1(kQueryDefsTable)).isEmpty()
                                   ? QVariant()
                                   : db->scalar(QStringLiteral("SELECT \"SQL\" FROM %1 WHERE \"Name\" = ?")
                                                    .arg(QuoteIdent(QString::fromLatin1(kQueryDefsTable))),
                                                {name});
            if (IsNull(q))
                Throw(errNoSuchTable, QStringLiteral("找不到输入表或查询 '%1'。").arg(name));
            source = q.toString();
        }
    }
    if (table && table->isView) {
        source = QStringLiteral("SELECT * FROM %1").arg(QuoteIdent(table->name));
        table.reset();
    }
    if (type == dbOpenTable) {
        if (!table)
            Throw(errNotTableType, QStringLiteral("只有表才能打开为表类型的记录集。"));
        auto rs = std::make_shared<TableRecordset>();
        rs->init(db, table);
        if (!rs->fetchEnd(false))
            rs->bof = rs->eof = true;
        return rs;
    }
    if (type == dbOpenSnapshot) {
        const QString sql = table ? QStringLiteral("SELECT * FROM %1").arg(QuoteIdent(table->name)) : source;
        return openCached(db, sql, dbOpenSnapshot, table ? QVariantList() : params);
    }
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
        rs->rowSql = QStringLiteral("SELECT rowid,%1 FROM %2 WHERE rowid = ?").arg(names.join(QLatin1Char(',')), QuoteIdent(table->name));
        rs->matchSql = QStringLiteral("SELECT rowid FROM %1 WHERE (").arg(QuoteIdent(table->name));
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
        rs->rowSql = QStringLiteral("SELECT %1.rowid, %2 FROM %3 WHERE %1.rowid = ?").arg(sel.qualifier, sel.selectList, sel.fromClause);
        rs->matchSql = QStringLiteral("SELECT %1.rowid FROM %2 WHERE (").arg(sel.qualifier, sel.fromClause);
        Stmt probe(db.get(), rs->rowSql);
        const std::shared_ptr<const Description> d = describeCached(db.get(), probe.handle(), 1, baseTable->name, rs->rowSql);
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

using detail::RecordsetImpl;
using detail::Throw;

// ---- the public classes ------------------------------------------------------------------------

namespace {
[[noreturn]] Q_NEVER_INLINE void invalid()
{
    Throw(errObjectInvalid);
}

// Every call checks that the recordset and its database are still open.
inline RecordsetImpl& live(const std::shared_ptr<RecordsetImpl>& p)
{
    RecordsetImpl* r = p.get();
    if (Q_UNLIKELY(!r || r->closed || !r->db->isOpen()))
        invalid();
    return *r;
}
}

QString Field::Name() const
{
    auto& r = live(m_rs);
    return (*r.cols)[size_t(m_index)].name;
}
DataType Field::Type() const
{
    auto& r = live(m_rs);
    return (*r.cols)[size_t(m_index)].type;
}
int Field::Size() const
{
    auto& r = live(m_rs);
    return (*r.cols)[size_t(m_index)].size;
}
bool Field::Required() const
{
    auto& r = live(m_rs);
    return (*r.cols)[size_t(m_index)].required;
}
bool Field::AutoIncrement() const
{
    auto& r = live(m_rs);
    return (*r.cols)[size_t(m_index)].autoInc;
}
int Field::OrdinalPosition() const
{
    live(m_rs);
    return m_index;
}
QVariant Field::Value() const
{
    return live(m_rs).value(m_index);
}
void Field::SetValue(const QVariant& value)
{
    live(m_rs).setValue(m_index, value);
}

int Fields::Count() const
{
    return int(live(m_rs).cols->size());
}
Field Fields::Item(int index) const
{
    live(m_rs).checkIndex(index);
    return Field(m_rs, index);
}
Field Fields::Item(const QString& name) const
{
    return Field(m_rs, live(m_rs).column(name));
}
bool Fields::Contains(const QString& name) const
{
    const auto& names = *live(m_rs).byName;
    return names.contains(name) || names.contains(name.toLower());
}

Recordset::~Recordset() = default;

RecordsetType Recordset::Type() const { return live(m_impl).kind; }
QString Recordset::Source() const { return live(m_impl).source; }
bool Recordset::Updatable() const
{
    auto& r = live(m_impl);
    return r.updatable && !r.db->readOnly;
}
bool Recordset::Bof() const { return live(m_impl).bof; }
bool Recordset::Eof() const { return live(m_impl).eof; }

void Recordset::MoveFirst()
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.moveFirst();
}
void Recordset::MoveLast()
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.moveLast();
}
void Recordset::MoveNext()
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.moveNext();
}
void Recordset::MovePrevious()
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.movePrevious();
}
void Recordset::Move(long rows)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.move(rows);
}
long Recordset::RecordCount() { return live(m_impl).recordCount(); }
long Recordset::AbsolutePosition() { return live(m_impl).absolutePosition(); }
void Recordset::SetAbsolutePosition(long position)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.setAbsolutePosition(position);
}
QByteArray Recordset::Bookmark() const { return live(m_impl).bookmark(); }
void Recordset::SetBookmark(const QByteArray& bookmark)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.setBookmark(bookmark);
}
QByteArray Recordset::LastModified() const
{
    auto& r = live(m_impl);
    if (r.lastModified.isEmpty())
        Throw(errNoCurrentRecord);
    return r.lastModified;
}
void Recordset::SetIndex(const QString& name) { live(m_impl).setIndex(name); }
QString Recordset::Index() const { return live(m_impl).index(); }
void Recordset::Seek(const QString& op, const QVariantList& keys)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.seek(op, keys);
}
void Recordset::FindFirst(const QString& criteria, const QVariantList& params)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.find(0, criteria, params);
}
void Recordset::FindLast(const QString& criteria, const QVariantList& params)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.find(1, criteria, params);
}
void Recordset::FindNext(const QString& criteria, const QVariantList& params)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.find(2, criteria, params);
}
void Recordset::FindPrevious(const QString& criteria, const QVariantList& params)
{
    auto& r = live(m_impl);
    r.cancelEdit();
    r.find(3, criteria, params);
}
bool Recordset::NoMatch() const { return live(m_impl).noMatch; }
void Recordset::AddNew() { live(m_impl).addNew(); }
void Recordset::Edit() { live(m_impl).edit(); }
void Recordset::Update() { live(m_impl).update(); }
void Recordset::CancelUpdate()
{
    auto& r = live(m_impl);
    if (r.editMode == dbEditNone)
        Throw(errUpdateWithoutEdit);
    r.cancelEdit();
}
void Recordset::Delete() { live(m_impl).deleteCurrent(); }
EditModeEnum Recordset::EditMode() const { return live(m_impl).editMode; }
dao::Fields Recordset::Fields() const
{
    live(m_impl);
    return dao::Fields(m_impl);
}
QVariant Recordset::Value(const QString& name) const
{
    auto& r = live(m_impl);
    return r.value(r.column(name));
}
QVariant Recordset::Value(int index) const { return live(m_impl).value(index); }
void Recordset::SetValue(const QString& name, const QVariant& value)
{
    auto& r = live(m_impl);
    r.setValue(r.column(name), value);
}
void Recordset::SetValue(int index, const QVariant& value) { live(m_impl).setValue(index, value); }
std::shared_ptr<Recordset> Recordset::Clone() const
{
    return std::shared_ptr<Recordset>(new Recordset(live(m_impl).clone()));
}
void Recordset::Close()
{
    if (!m_impl || m_impl->closed)
        return;
    m_impl->cancelEdit();
    m_impl->release();
    m_impl->closed = true;
}
void Recordset::Requery()
{
    live(m_impl).requery();
}

}  // namespace dao
