// Databases and workspaces: statements, table and query definitions,
// transactions, creating keyed files (their copies: DaoCopy.cpp).
#include "platform/dao/DaoPrivate.h"

#include <QFile>
#include <QFileInfo>

namespace dao {

using namespace detail;

namespace {

// Every public Database method goes through this helper. A null impl throws errObjectInvalid, and
// checkOpen is called on any other impl, so callers get back a reference they can use at once.
DatabaseImpl& live(const std::shared_ptr<DatabaseImpl>& d)
{
    if (!d)
        Throw(errObjectInvalid);
    d->checkOpen();
    return *d;
}

// Counts as helpers the engine's own tables, which start with sqlite_, and the table that stores
// query definitions. Both tests ignore letter case.
bool isHelperTable(const QString& name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
           || name.compare(QLatin1String(kQueryDefsTable), Qt::CaseInsensitive) == 0;
}

// Only the first keyword after trimming is tested, so "  create index ..." is caught. A schema
// change that comes later in a statement, for example after a WITH clause, is not caught.
bool changesSchema(const QString& sql)
{
    const QString s = sql.trimmed();
    for (const char* w : {"CREATE", "DROP", "ALTER"})
        if (s.startsWith(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

// Copies the cached column and index facts field by field into the public definition. Fields
// follow the order of t.columns and indexes the order of t.indexes.
TableDef toTableDef(const TableInfo& t)
{
    TableDef def;
    def.Name = t.name;
    for (const ColumnInfo& c : t.columns) {
        FieldDef f;
        f.Name = c.name;
        f.Type = c.type;
        f.Size = c.size;
        f.Required = c.required;
        f.AutoIncrement = c.autoInc;
        f.OrdinalPosition = c.ordinal;
        f.DeclaredType = c.declType;
        def.Fields.append(f);
    }
    for (const IndexInfo& i : t.indexes) {
        IndexDef x;
        x.Name = i.name;
        x.PhysicalName = i.physical;
        x.Fields = i.columns;
        x.Unique = i.unique;
        x.Primary = i.primary;
        def.Indexes.append(x);
    }
    return def;
}

QString queryTable()
{
    return QuoteIdent(QString::fromLatin1(kQueryDefsTable));
}

}  // namespace

// ---- Database ---------------------------------------------------------------------------

// The program's last handle on the database went away: a transaction
// still open on it is rolled back now and the file left to the other
// seats. Its workspace can only roll back what remains (3035 on writing on).
Database::~Database()
{
    // Acts only while a transaction is still open. txAborted is set after the rollback, so the
    // workspace can see that the transaction was not kept.
    if (m_impl && m_impl->isOpen() && m_impl->txDepth > 0) {
        m_impl->abandonTransaction();
        m_impl->txAborted = true;
    }
}

RecordsetPtr Database::OpenRecordset(const QString& source, RecordsetType type, const QVariantList& params)
{
    CheckThread();
    live(m_impl);
    return RecordsetPtr(new Recordset(OpenRecordsetImpl(m_impl, source, type, params)));
}

long Database::Execute(const QString& sql, const QVariantList& params)
{
    CheckThread();
    DatabaseImpl& d = live(m_impl);
    d.drainPending();
    const QByteArray text = sql.toUtf8();
    const char* p = text.constData();
    const char* end = p + text.size();
    long total = 0;
    bool first = true;
    bool ddl = false;
    // Runs sql as a script: each pass prepares one statement starting at p, and tail marks where
    // the next one begins. For example, "DELETE FROM a; DELETE FROM b" takes two passes, and total
    // adds both change counts.
    while (p < end) {
        sqlite3_stmt* s = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(d.db, p, int(end - p), &s, &tail);
        // If preparing fails, schemaChanged is still called when an earlier statement in the same
        // text altered the schema, because those statements have already run.
        if (rc != SQLITE_OK) {
            sqlite3_finalize(s);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(d.db));
            if (ddl)
                d.schemaChanged();
            try {
                // Masking with 0xff turns an extended result code into its primary code. A plain
                // SQL error is split into missing-table and syntax errors by the engine's message
                // text; any other code goes to ThrowEngine.
                if ((rc & 0xff) == SQLITE_ERROR) {
                    if (msg.startsWith(QLatin1String("no such table")))
                        Throw(errNoSuchTable, JetText(errNoSuchTable) + QStringLiteral("（%1）").arg(msg));
                    Throw(errSyntax, JetText(errSyntax) + QStringLiteral("（%1）").arg(msg));
                }
                ThrowEngine(d.db, rc);
            } catch (DaoError& failed) {
                // The statement recorded on the error is the rest of the text, from the failing
                // statement on.
                failed.SetStatement(QString::fromUtf8(p, int(end - p)).trimmed());   // placeholders, no values
                throw;
            }
        }
        // prepare_v2 succeeds with a null statement when only white space or comments are left.
        if (!s)
            break;   // trailing white space or comments
        const QString one = QString::fromUtf8(p, int(tail - p));
        p = tail;
        // Parameters bind only to the first statement. A second statement is refused when params
        // is non-empty, but by then the first has already run.
        if (!first && !params.isEmpty()) {
            sqlite3_finalize(s);
            Throw(errInvalidArgument, QStringLiteral("带参数的 Execute 只能执行一条语句。"));
        }
        const int count = sqlite3_bind_parameter_count(s);
        if (first) {
            // Fewer params than placeholders is allowed. The placeholders left unbound stay NULL
            // in the engine.
            if (params.size() > count) {
                sqlite3_finalize(s);
                Throw(errInvalidArgument, QStringLiteral("参数太多：语句只有 %1 个参数。").arg(count));
            }
            for (int i = 0; i < params.size(); ++i)
                BindValue(s, i + 1, params.at(i));
        }
        first = false;
        if (changesSchema(one))
            ddl = true;
        // Only statements that may write call prepareWrite. If it throws, the statement is
        // finalized before the error is passed on.
        if (!sqlite3_stmt_readonly(s)) {
            try {
                d.prepareWrite();
            } catch (...) {
                sqlite3_finalize(s);
                throw;
            }
        }
        int step;
        // Rows returned by a query in the script are stepped through and thrown away.
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
        }
        // The statement is finalized, and the schema change recorded, before fail gets the step
        // code and this statement's own text.
        if (step != SQLITE_DONE) {
            sqlite3_finalize(s);
            if (ddl)
                d.schemaChanged();
            d.fail(step, one);
        }
        // sqlite3_changes reports the last write statement that finished. Skipping read-only
        // statements keeps a SELECT from adding the previous count a second time.
        if (!sqlite3_stmt_readonly(s))
            total += sqlite3_changes(d.db);
        sqlite3_finalize(s);
        d.statementDone();
    }
    if (ddl)
        d.schemaChanged();
    // Kept for RecordsAffected.
    d.lastChanges = total;
    return total;
}

QStringList Database::TableNames(bool includeHelpers)
{
    DatabaseImpl& d = live(m_impl);
    QStringList names;
    // Ordering by rowid lists tables in the order of their entries in the schema table.
    Stmt st(&d, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (st.step()) {
        const QString n = st.raw(0).toString();
        if (includeHelpers || !isHelperTable(n))
            names.append(n);
    }
    return names;
}

QList<TableDef> Database::TableDefs(bool includeHelpers)
{
    QList<TableDef> defs;
    // live is checked again for each name, and a table whose tableInfo comes back empty is left
    // out.
    for (const QString& n : TableNames(includeHelpers))
        if (auto info = live(m_impl).tableInfo(n))
            defs.append(toTableDef(*info));
    return defs;
}

std::optional<TableDef> Database::GetTableDef(const QString& table)
{
    auto info = live(m_impl).tableInfo(table);
    // A view is reported as absent, just like a name that does not exist.
    if (!info || info->isView)
        return std::nullopt;
    return toTableDef(*info);
}

void Database::CreateField(const QString& table, const QString& name, DataType type, int size)
{
    DatabaseImpl& d = live(m_impl);
    // Every check runs before anything is written: read-only, a missing table or a view, a blank
    // name, and a name that ColumnIndex already finds.
    if (d.readOnly)
        Throw(errNotUpdatable);
    auto info = d.tableInfo(table);
    if (!info || info->isView)
        Throw(errItemNotFound, QStringLiteral("在此集合中找不到表 '%1'。").arg(table));
    if (name.trimmed().isEmpty())
        Throw(errInvalidArgument, QStringLiteral("字段名不能为空。"));
    if (info->ColumnIndex(name) >= 0)
        Throw(errFieldExists, QStringLiteral("字段 '%1' 已存在于表 '%2' 中。").arg(name, info->name));
    const QString decl = DeclaredTypeFor(type, size);
    d.prepareWrite();
    // Uses info->name, the spelling stored in the schema, rather than the caller's text.
    // schemaChanged follows the ALTER.
    d.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(QuoteIdent(info->name), QuoteIdent(name), decl));
    d.schemaChanged();
}

QList<QueryDef> Database::QueryDefs()
{
    DatabaseImpl& d = live(m_impl);
    QList<QueryDef> out;
    // A database without the query-definitions table simply has no queries, so the list is empty
    // and no error is raised.
    if (d.resolveTable(QString::fromLatin1(kQueryDefsTable)).isEmpty())
        return out;
    Stmt st(&d, QStringLiteral("SELECT \"Name\", \"SQL\" FROM %1 ORDER BY \"Name\"").arg(queryTable()));
    while (st.step())
        out.append({st.raw(0).toString(), st.raw(1).toString()});
    return out;
}

std::optional<QueryDef> Database::GetQueryDef(const QString& name)
{
    DatabaseImpl& d = live(m_impl);
    if (d.resolveTable(QString::fromLatin1(kQueryDefsTable)).isEmpty())
        return std::nullopt;
    Stmt st(&d, QStringLiteral("SELECT \"Name\", \"SQL\" FROM %1 WHERE \"Name\" = ?").arg(queryTable()));
    st.bind(1, name);
    if (!st.step())
        return std::nullopt;
    return QueryDef{st.raw(0).toString(), st.raw(1).toString()};
}

void Database::CreateQueryDef(const QString& name, const QString& sql)
{
    DatabaseImpl& d = live(m_impl);
    if (d.readOnly)
        Throw(errNotUpdatable);
    if (name.trimmed().isEmpty())
        Throw(errInvalidArgument, QStringLiteral("查询名不能为空。"));
    // A query and a table may not share a name, as in Jet.
    if (!d.resolveTable(name).isEmpty() || GetQueryDef(name))
        Throw(errQueryExists, QStringLiteral("对象 '%1' 已存在。").arg(name));
    {
        // The Stmt exists only to test that sql prepares, and it is destroyed at the closing
        // brace. A query on a missing table is therefore refused here.
        Stmt check(&d, sql);   // refuses a statement the engine cannot prepare
    }
    d.prepareWrite();
    // ensureQueryDefs is called after prepareWrite, so the helper table is set up only once a
    // write is about to happen.
    d.ensureQueryDefs();
    d.exec(QStringLiteral("INSERT INTO %1 (\"Name\", \"SQL\") VALUES (?, ?)").arg(queryTable()), {name, sql});
}

void Database::DeleteQueryDef(const QString& name)
{
    DatabaseImpl& d = live(m_impl);
    // A missing helper table and a name that matches no row give the same not-found error. The row
    // count from exec decides the second case.
    if (d.resolveTable(QString::fromLatin1(kQueryDefsTable)).isEmpty())
        Throw(errItemNotFound, QStringLiteral("在此集合中找不到查询 '%1'。").arg(name));
    d.prepareWrite();
    if (d.exec(QStringLiteral("DELETE FROM %1 WHERE \"Name\" = ?").arg(queryTable()), {name}) == 0)
        Throw(errItemNotFound, QStringLiteral("在此集合中找不到查询 '%1'。").arg(name));
}

void Database::CreateFunction(const QString& name, int nArgs, SqlFunction fn)
{
    live(m_impl).createFunction(name, nArgs, std::move(fn));
}

void Database::Close()
{
    // Accepts a null impl, unlike the accessors, which throw through live.
    if (m_impl)
        m_impl->close();
}

bool Database::IsOpen() const
{
    return m_impl && m_impl->isOpen();
}

QString Database::Name() const
{
    return live(m_impl).path;
}

bool Database::ReadOnly() const
{
    return live(m_impl).readOnly;
}

namespace {
QStringList checkWith(DatabaseImpl& d, const QString& pragma)
{
    d.drainPending();
    QStringList problems;
    Stmt st(&d, pragma);
    while (st.step())
        problems.append(st.raw(0).toString());
    if (problems == QStringList{QStringLiteral("ok")})
        problems.clear();
    return problems;
}
}  // namespace

QStringList Database::IntegrityCheck()
{
    return checkWith(live(m_impl), QStringLiteral("PRAGMA integrity_check"));
}

QStringList Database::QuickCheck()
{
    DatabaseImpl& d = live(m_impl);
    // One pass over every page: see kOnePassCacheKiB.
    const QVariant cache = d.scalar(QStringLiteral("PRAGMA cache_size"));
    // A negative cache_size is read as a size in KiB rather than in pages. The previous setting,
    // read first, is put back by Restore on every exit, including when the check throws.
    d.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kOnePassCacheKiB));
    struct Restore {
        DatabaseImpl& d;
        qlonglong pages;
        ~Restore()
        {
            // The reset is skipped if the connection handle has already gone.
            if (d.db)
                sqlite3_exec(d.db, QStringLiteral("PRAGMA cache_size = %1").arg(pages).toUtf8().constData(), nullptr,
                             nullptr, nullptr);
        }
    } restore{d, cache.toLongLong()};
    return checkWith(d, QStringLiteral("PRAGMA quick_check"));
}

long Database::RecordsAffected() const
{
    return live(m_impl).lastChanges;
}

void* Database::Handle() const
{
    return live(m_impl).db;
}

// ---- Workspace ------------------------------------------------------------------------------

Workspace::Workspace() : m_impl(std::make_shared<WorkspaceImpl>())
{
    CheckThread();
}

Workspace::Workspace(std::shared_ptr<WorkspaceImpl> impl) : m_impl(std::move(impl))
{
    CheckThread();
}

Workspace::~Workspace() = default;

DatabasePtr Workspace::OpenDatabase(const QString& path, const QString& password, bool exclusive, bool readOnly)
{
    CheckThread();
    auto d = std::make_shared<DatabaseImpl>();
    d->workspace = m_impl;
    // The database joins the workspace's list only after open returns, so a failed open leaves
    // databases unchanged.
    d->open(path, password, exclusive, readOnly, m_impl->busyTimeout, false);
    m_impl->databases.push_back(d);
    return DatabasePtr(new Database(d));
}

void Workspace::Close()
{
    // Each live database is closed before the list is cleared. Then the workspace's transaction
    // level and aborted flag are reset.
    for (auto& d : m_impl->live())
        d->close();
    m_impl->databases.clear();
    m_impl->level = 0;
    m_impl->aborted = false;
}

void Workspace::SetBusyTimeout(int milliseconds)
{
    // A negative value is clamped to zero. The value is copied to every live database and kept for
    // later opens.
    m_impl->busyTimeout = qMax(0, milliseconds);
    for (auto& d : m_impl->live())
        d->busyMs = m_impl->busyTimeout;
}

int Workspace::BusyTimeout() const
{
    return m_impl->busyTimeout;
}

// ---- files --------------------------------------------------------------------------------------

DatabasePtr CreateDatabase(Workspace& ws, const QString& path, const QString& password)
{
    auto d = std::make_shared<DatabaseImpl>();
    d->workspace = ws.m_impl;
    // Unlike OpenDatabase, this passes true as open's last argument. If setting up the query table
    // fails, the connection is closed and the file and its journal are removed, so no half-made
    // database is left behind.
    d->open(path, password, false, false, ws.m_impl->busyTimeout, true);
    try {
        d->ensureQueryDefs();
    } catch (...) {
        d->close();
        RemoveWithJournal(path);
        throw;
    }
    ws.m_impl->databases.push_back(d);
    return DatabasePtr(new Database(d));
}

}  // namespace dao
