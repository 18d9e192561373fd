// The guard for statements a person composed: the text is compiled with the
// engine's authorizer watching and never run. What the authorizer sees while
// the statement is compiled is everything it could do when run: each table
// column it reads, each function it calls, each write, PRAGMA or ATTACH.
#include "platform/dao/DaoPrivate.h"

#include <QSet>

namespace dao {

using namespace detail;

namespace {

constexpr int errQueryRefused = 3112;

// Functions a saved query may call: the engine's scalar, aggregate and date
// functions that read nothing but their arguments, and the program's own
// (Val). Names in lower case; the engine reports them as registered.
const QSet<QString>& allowedFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("abs"),       QStringLiteral("avg"),
        QStringLiteral("coalesce"),  QStringLiteral("count"),
        QStringLiteral("date"),      QStringLiteral("datetime"),
        QStringLiteral("group_concat"), QStringLiteral("ifnull"),
        QStringLiteral("instr"),     QStringLiteral("julianday"),
        QStringLiteral("length"),    QStringLiteral("like"),
        QStringLiteral("glob"),      QStringLiteral("lower"),
        QStringLiteral("ltrim"),     QStringLiteral("max"),
        QStringLiteral("min"),       QStringLiteral("nullif"),
        QStringLiteral("printf"),    QStringLiteral("replace"),
        QStringLiteral("round"),     QStringLiteral("rtrim"),
        QStringLiteral("strftime"),  QStringLiteral("substr"),
        QStringLiteral("sum"),       QStringLiteral("time"),
        QStringLiteral("total"),     QStringLiteral("trim"),
        QStringLiteral("typeof"),    QStringLiteral("upper"),
        // CURRENT_DATE and its kin compile to calls of these names.
        QStringLiteral("current_date"), QStringLiteral("current_time"),
        QStringLiteral("current_timestamp"),
        // Registered on every connection by the program.
        QStringLiteral("val"),
    };
    return names;
}

struct Watch {
    const std::function<bool(const QString&)>* tableAllowed = nullptr;
    QString refusal;   // the first thing refused, in the operator's words
};

QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

int deny(Watch& w, const QString& reason)
{
    if (w.refusal.isEmpty())
        w.refusal = reason;
    return SQLITE_DENY;
}

int authorize(void* arg, int action, const char* a1, const char* a2, const char* dbName, const char*)
{
    Watch& w = *static_cast<Watch*>(arg);
    switch (action) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_READ: {
        // a1 is the table; a2 the column, empty when the table is read
        // without its columns (SELECT count(*) FROM t).
        const QString table = text(a1);
        const bool mainFile = dbName && qstrcmp(dbName, "main") == 0;
        // The engine's own tables hold the schema and never belong to a
        // query, whatever the caller's policy says.
        if (!mainFile || table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
            || !(*w.tableAllowed)(table))
            return deny(w, QStringLiteral("查询不能读取表 '%1'。").arg(table));
        return SQLITE_OK;
    }
    case SQLITE_FUNCTION: {
        const QString name = text(a2);
        if (!allowedFunctions().contains(name.toLower()))
            return deny(w, QStringLiteral("查询不能使用函数 '%1'。").arg(name));
        return SQLITE_OK;
    }
    case SQLITE_RECURSIVE:
        return deny(w, QStringLiteral("查询不能使用递归的 WITH。"));
    case SQLITE_PRAGMA:
        return deny(w, QStringLiteral("查询不能使用 PRAGMA。"));
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return deny(w, QStringLiteral("查询不能附加或分离数据库。"));
    default:
        return deny(w, QStringLiteral("查询只能是一条 SELECT 语句。"));
    }
}

[[noreturn]] void refuse(const QString& reason)
{
    Throw(errQueryRefused, reason);
}

// The authorizer of one connection for as long as the scope lasts; removed
// again however the scope is left.
class AuthorizerScope {
public:
    AuthorizerScope(sqlite3* db, Watch* w) : m_db(db) { sqlite3_set_authorizer(db, authorize, w); }
    ~AuthorizerScope() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    AuthorizerScope(const AuthorizerScope&) = delete;
    AuthorizerScope& operator=(const AuthorizerScope&) = delete;

private:
    sqlite3* m_db;
};

struct Finalizer {
    sqlite3_stmt* stmt = nullptr;
    ~Finalizer() { sqlite3_finalize(stmt); }
};


// The engine asks about a table only for the columns a statement reads: a
// table read for its number of rows alone (SELECT count(*) FROM t, a join
// that reads none of its columns) is never named. The compiled program
// names every table and index it opens, by its first page; each of those
// tables must be one the policy allows, and nothing else may be opened.
void checkOpenedTables(DatabaseImpl& d, const QByteArray& statement, Watch& watch)
{
    Finalizer explain;
    int rc;
    {
        AuthorizerScope scope(d.db, &watch);
        const QByteArray text = QByteArrayLiteral("EXPLAIN ") + statement;
        rc = sqlite3_prepare_v2(d.db, text.constData(), int(text.size()), &explain.stmt, nullptr);
    }
    if (!watch.refusal.isEmpty())
        refuse(watch.refusal);
    if (rc != SQLITE_OK || !explain.stmt)
        ThrowCompileError(d.db, rc, QString::fromUtf8(statement));
    QList<qint64> roots;
    for (;;) {
        rc = sqlite3_step(explain.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            ThrowEngine(d.db, rc);
        const QByteArray op(reinterpret_cast<const char*>(sqlite3_column_text(explain.stmt, 1)));
        if (op == "OpenRead" || op == "ReopenIdx") {
            if (sqlite3_column_int(explain.stmt, 4) != 0)   // another file than the main one
                refuse(QStringLiteral("查询只能读取本数据库的表。"));
            roots.append(sqlite3_column_int64(explain.stmt, 3));
        } else if (op == "OpenWrite" || op == "VOpen") {
            refuse(QStringLiteral("查询只能是一条 SELECT 语句。"));
        }
    }
    for (const qint64 root : roots) {
        QString table;
        if (root == 1) {
            table = QStringLiteral("sqlite_master");
        } else {
            Stmt st(&d, QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE rootpage = ?"));
            st.bind(1, root);
            if (st.step())
                table = st.raw(0).toString();
        }
        if (table.isEmpty() || table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
            || !(*watch.tableAllowed)(table))
            refuse(QStringLiteral("查询不能读取表 '%1'。").arg(table));
    }
}

}  // namespace

void Database::CheckQuery(const QString& sql, const std::function<bool(const QString& table)>& tableAllowed)
{
    if (!m_impl)
        Throw(errObjectInvalid);
    m_impl->checkOpen();
    sqlite3* db = m_impl->db;
    if (sql.trimmed().isEmpty())
        refuse(QStringLiteral("查询只能是一条 SELECT 语句。"));
    const std::function<bool(const QString&)> none = [](const QString&) { return false; };
    Watch watch;
    watch.tableAllowed = tableAllowed ? &tableAllowed : &none;
    const QByteArray utf8 = sql.toUtf8();
    const char* end = utf8.constData() + utf8.size();
    Finalizer first;
    const char* tail = nullptr;
    int rc;
    {
        AuthorizerScope scope(db, &watch);
        rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &first.stmt, &tail);
    }
    if (!watch.refusal.isEmpty())
        refuse(watch.refusal);
    if (rc != SQLITE_OK)
        ThrowCompileError(db, rc, sql);
    if (!first.stmt)   // blanks and comments only
        refuse(QStringLiteral("查询只能是一条 SELECT 语句。"));
    // What follows the statement must compile to nothing: blanks and
    // comments. The engine's own reading of it decides what a comment is.
    if (tail && tail < end) {
        Finalizer rest;
        Watch restWatch;
        restWatch.tableAllowed = &none;
        int restRc;
        {
            AuthorizerScope scope(db, &restWatch);
            restRc = sqlite3_prepare_v2(db, tail, int(end - tail), &rest.stmt, nullptr);
        }
        if (restRc != SQLITE_OK || rest.stmt)
            refuse(QStringLiteral("查询只能是一条 SELECT 语句。"));
    }
    if (!sqlite3_stmt_readonly(first.stmt))
        refuse(QStringLiteral("查询只能是一条 SELECT 语句。"));
    checkOpenedTables(*m_impl, QByteArray(utf8.constData(), int((tail ? tail : end) - utf8.constData())), watch);
}

}  // namespace dao
