// The connection: opening and keying the file, statements, the schema as the
// program sees it (Jet types, per-table index names) and user functions.
#include "platform/dao/DaoPrivate.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {
namespace detail {

namespace {

struct RegisteredFunction {
    QString name;
    int nArgs;
    std::shared_ptr<SqlFunction> fn;
};

QMutex& registryMutex()
{
    static QMutex m;
    return m;
}

std::vector<RegisteredFunction>& registry()
{
    static std::vector<RegisteredFunction> r;
    return r;
}

struct FunctionContext {
    std::shared_ptr<SqlFunction> fn;
    DatabaseImpl* owner;
};

void resultVariant(sqlite3_context* ctx, const QVariant& v)
{
    const QVariant s = ToStorage(v);
    if (IsNull(s)) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (s.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        sqlite3_result_int64(ctx, s.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_result_double(ctx, s.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = s.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = s.toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* fc = static_cast<FunctionContext*>(sqlite3_user_data(ctx));
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args.append(ReadValue(argv[i]));
    try {
        resultVariant(ctx, (*fc->fn)(args));
    } catch (const DaoError& e) {
        if (!fc->owner->functionError)
            fc->owner->functionError = std::make_unique<DaoError>(e);
        sqlite3_result_error(ctx, e.Description().toUtf8().constData(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void destroyFunction(void* p)
{
    delete static_cast<FunctionContext*>(p);
}

}  // namespace

// What sits at the head of the file tells a keyed file from a file that is
// no database of ours: SQLCipher writes whole pages of random-looking data, a
// plain SQLite file starts with its name in clear text. A keyed file whose
// first page is damaged looks just like one opened with the wrong password
// (so does a file of random bytes): the cipher cannot tell them apart, and
// neither can the text the person reads.
int ClassifyUnreadable(const QString& path, bool keyed)
{
    QFile f(path);
    const qint64 size = f.size();
    QByteArray head;
    if (f.open(QIODevice::ReadOnly))
        head = f.read(16);
    if (head == QByteArray("SQLite format 3\0", 16))
        return keyed ? errNotOurDatabase : errNotADatabase;
    if (size >= 1024 && size % 1024 == 0)
        return errWrongPassword;
    return errNotADatabase;
}

[[noreturn]] void ThrowUnreadable(const QString& path, bool keyed)
{
    switch (ClassifyUnreadable(path, keyed)) {
    case errWrongPassword:
        Throw(errWrongPassword, QStringLiteral("无法打开数据库 '%1'：%2").arg(path, JetText(errWrongPassword)));
    case errNotOurDatabase:
        Throw(errNotOurDatabase,
              QStringLiteral("'%1' 是未加密的 SQLite 数据库，不是本系统的加密数据库，无法打开。").arg(path));
    default:
        Throw(errNotADatabase, QStringLiteral("不可识别的数据库格式 '%1'。").arg(path));
    }
}

namespace {

// Whether this seat may write the file and make its journal beside it.
bool mayWrite(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(file.constData(), W_OK) == 0 && ::access(folder.constData(), W_OK | X_OK) == 0;
}

QString damagedText(const QString& path)
{
    return QStringLiteral("数据库 '%1' 已损坏（文件不完整或内容有误），无法打开。请用备份恢复数据库，或先修复它。").arg(path);
}

}  // namespace

// ---- statements -----------------------------------------------------------------

Stmt::Stmt(DatabaseImpl* db, const QString& sql) : m_db(db), m_sql(sql)
{
    m_stmt = db->acquire(sql);
}

Stmt::~Stmt()
{
    if (m_stmt)
        m_db->release(m_sql, m_stmt);
}

void Stmt::bind(const char* name, const QVariant& value)
{
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    if (index > 0)
        BindValue(m_stmt, index, value);
}

void Stmt::bindAll(const QVariantList& values, int first)
{
    const int count = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 0; i < values.size(); ++i) {
        if (first + i > count)
            Throw(errInvalidArgument, QStringLiteral("参数太多：语句只有 %1 个参数。").arg(count));
        BindValue(m_stmt, first + i, values.at(i));
    }
}

bool Stmt::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    m_db->fail(rc, m_sql);
}

DatabaseImpl::~DatabaseImpl()
{
    close();
}

void DatabaseImpl::checkOpen() const
{
    if (!db)
        Throw(errObjectInvalid);
}

sqlite3_stmt* DatabaseImpl::acquire(const QString& sql)
{
    checkOpen();
    if (InQueryTick())
        Throw(errInUse, QStringLiteral("正在查询，请等查询结束或取消后再试。"));
    sqlite3_stmt* s = nullptr;
    auto it = freeStatements.find(sql);
    if (it != freeStatements.end() && !it->empty()) {
        s = it->back();
        it->pop_back();
        --cachedCount;
    } else {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(s);
            ThrowCompileError(db, rc, sql);
        }
        if (!s)   // only white space or a comment
            Throw(errSyntax, JetText(errSyntax) + QStringLiteral("（空语句）"));
    }
    if (watch)
        RefuseAfterStop(*this, s, sql);
    return s;
}

void DatabaseImpl::release(const QString& sql, sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    statementDone();
    if (!db || cachedCount >= 256) {
        sqlite3_finalize(stmt);
        return;
    }
    freeStatements[sql].push_back(stmt);
    ++cachedCount;
}

void DatabaseImpl::fail(int rc, const QString& sql)
{
    if (functionError) {
        DaoError e = *functionError;
        functionError.reset();
        e.SetStatement(sql);
        throw e;
    }
    // The engine rolls a transaction back by itself after some failures (a
    // full disk, an I/O error): nothing is left to commit, and the program's
    // Rollback then only closes its levels.
    if (txDepth > 0 && sqlite3_get_autocommit(db)) {
        txDepth = 0;
        txAborted = true;
    }
    statementDone();
    ThrowIfStopped(*this, rc, sql);
    try {
        ThrowEngine(db, rc);
    } catch (DaoError& e) {
        e.SetStatement(sql);   // the text with its placeholders, for the log
        throw;
    }
}

long DatabaseImpl::exec(const QString& sql, const QVariantList& params)
{
    Stmt st(this, sql);
    st.bindAll(params);
    while (st.step()) {
    }
    const bool writes = !sqlite3_stmt_readonly(st.handle());
    lastChanges = writes ? sqlite3_changes(db) : 0;
    return lastChanges;
}

QVariant DatabaseImpl::scalar(const QString& sql, const QVariantList& params)
{
    Stmt st(this, sql);
    st.bindAll(params);
    if (!st.step())
        return QVariant();
    return st.raw(0);
}

// ---- opening ------------------------------------------------------------------------

// Jet refuses an exclusive open while any other seat has the file open, even
// one that is idle; the engine's own locks are held only while a statement or
// a transaction runs, so they cannot tell. Every connection therefore holds a
// lock on one byte of the database file for as long as it is open: shared
// for a normal open, exclusive for an exclusive open. The byte lies in the
// engine's lock-byte page (at 1 GiB), which holds no data and whose first
// bytes carry the engine's own locks; ours is well past those.
//
// The lock is an open-file-description lock on the engine's own descriptor:
// two connections of one process see each other as two seats do, and no
// second descriptor is ever opened on the file (closing one would drop the
// engine's POSIX locks). The descriptor is taken from the unix VFS's file
// object, whose layout starts {methods, vfs, inode, fd}; it is used only when
// it is verified to be this very file. Where it cannot be had, or the file
// system has no such locks, opening goes on without the seat lock.
namespace {
constexpr int kReplacedMeanwhile = -2;

int engineDescriptor(sqlite3* db, const QString& path)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file)
        return -1;
    struct UnixFileHead {
        const sqlite3_io_methods* methods;
        sqlite3_vfs* vfs;
        void* inode;
        int fd;
    };
    const int fd = reinterpret_cast<const UnixFileHead*>(file)->fd;
    struct stat byFd {}, byPath {};
    if (fd < 0 || ::fstat(fd, &byFd) != 0 || ::stat(QFile::encodeName(path).constData(), &byPath) != 0)
        return -1;
    if (byFd.st_dev != byPath.st_dev || byFd.st_ino != byPath.st_ino)
        return byFd.st_nlink == 0 ? kReplacedMeanwhile : -1;
    return fd;
}

// Another seat's compaction or restore put a new file at the path while this
// one was opening the old: working on would write rows nobody sees again.
[[noreturn]] void throwReplaced(const QString& path)
{
    Throw(errInUse, QStringLiteral("无法打开 '%1'：其他工作站刚刚替换了该文件，请重新连接。").arg(path));
}
}  // namespace

void DatabaseImpl::takeSeatLock(bool exclusive)
{
    const int fd = engineDescriptor(db, path);
    if (fd == kReplacedMeanwhile)
        throwReplaced(path);
    if (fd < 0)
        return;
    if (!readOnly)
        queueFd = fd;
    if (const int err = LockByte(fd, kSeatByte, exclusive ? F_WRLCK : F_RDLCK, false)) {
        if (err == EAGAIN || err == EACCES) {
            if (exclusive)
                Throw(errInUse, QStringLiteral("无法独占打开 '%1'：其他工作站正在使用该文件。").arg(path));
            Throw(errInUse, QStringLiteral("无法打开 '%1'：文件正被其他工作站独占使用。").arg(path));
        }
        return;   // a read-only descriptor or no such locks here: go on without
    }
    seatLock = fd;
    struct stat held {};
    if (::fstat(fd, &held) == 0 && held.st_nlink == 0)
        throwReplaced(path);   // close() lets go of the lock just taken
}

void DatabaseImpl::open(const QString& filePath, const QString& password, bool exclusive, bool ro,
                        int busyTimeout, bool create)
{
    try {
        openOnce(filePath, password, exclusive, ro, busyTimeout, create);
    } catch (const DaoError& e) {
        // A seat died while writing and left its journal (a hot journal): a
        // read-only connection cannot undo that write. Where this seat may
        // write, a writable connection undoes it first; elsewhere the
        // person learns what is wrong instead of "read-only".
        if (e.Number() != errNotUpdatable || create)
            throw;
        if (!QFileInfo::exists(filePath + QStringLiteral("-journal")) || !mayWrite(filePath))
            Throw(errCannotOpen,
                  QStringLiteral("数据库 '%1' 上次有工作站在写入时中断，留下了未完成的日志文件 '%1-journal'，"
                                 "而本工作站无权写入该文件或其文件夹，不能撤消那次中断的写入。"
                                 "请在有写入权限的工作站上打开一次数据库，然后再试。")
                      .arg(filePath));
        {
            DatabaseImpl undo;
            undo.openOnce(filePath, password, false, false, busyTimeout, false);
        }
        openOnce(filePath, password, exclusive, ro, busyTimeout, create);
    }
}

void DatabaseImpl::openOnce(const QString& filePath, const QString& password, bool exclusive, bool ro,
                            int busyTimeout, bool create)
{
    path = filePath;
    key = password;
    // A file this seat may not write opens for reading, so the program can
    // say so before the first save fails.
    if (!ro && !create && !attachMayCreate && QFileInfo::exists(filePath) && !mayWrite(filePath))
        ro = true;
    readOnly = ro;
    const QFileInfo fi(filePath);
    if (create) {
        if (fi.exists())
            Throw(errFileExists, QStringLiteral("数据库 '%1' 已存在。").arg(filePath));
    } else {
        if (!fi.exists())
            Throw(errFileNotFound, QStringLiteral("找不到文件 '%1'。").arg(filePath));
        if (fi.isDir())
            Throw(errCannotOpen, QStringLiteral("无法打开文件 '%1'：它是一个文件夹。").arg(filePath));
        // The engine takes an empty file for an empty database and would
        // write into it; Jet refuses it, and so do we.
        if (fi.size() == 0)
            Throw(errNotADatabase, QStringLiteral("不可识别的数据库格式 '%1'。").arg(filePath));
    }
    int flags = ro ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // Attached files share the main file's open flags; a file attached for
    // reading only is named by a URI (see Database::Attach).
    if (create || attachMayCreate)
        flags |= SQLITE_OPEN_CREATE;
    flags |= SQLITE_OPEN_URI;
    flags |= SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close_v2(db);
        db = nullptr;
        Throw(errCannotOpen, QStringLiteral("无法打开文件 '%1'（%2）。").arg(filePath, msg));
    }
    sqlite3_extended_result_codes(db, 1);
    busyMs = busyTimeout;
    sqlite3_busy_handler(db, BusyHandler, this);
    const bool keyed = !password.isEmpty();
    try {
        if (keyed) {
            const QByteArray key = password.toUtf8();
            rc = sqlite3_key(db, key.constData(), int(key.size()));
            if (rc != SQLITE_OK)
                ThrowEngine(db, rc);
            // Written out so that a later SQLCipher, whose defaults differ,
            // can still open our files with the same settings.
            exec(QStringLiteral("PRAGMA cipher_page_size = %1").arg(kCipherPageSize));
            exec(QStringLiteral("PRAGMA kdf_iter = %1").arg(kKdfIterations));
            exec(QStringLiteral("PRAGMA cipher_use_hmac = ON"));
        }
        rc = SQLITE_OK;
        {
            sqlite3_stmt* probe = nullptr;
            rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(probe);
                if (rc == SQLITE_ROW)
                    rc = SQLITE_OK;
            }
            sqlite3_finalize(probe);
        }
        if (rc != SQLITE_OK) {
            const int base = rc & 0xff;
            if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
                Throw(errInUse, QStringLiteral("无法打开 '%1'：文件正被其他工作站独占使用。").arg(filePath));
            if (base == SQLITE_CORRUPT)
                Throw(errCorrupt, damagedText(filePath));
            if (base == SQLITE_NOTADB)
                ThrowUnreadable(filePath, keyed);
            ThrowEngine(db, rc);
        }
        takeSeatLock(exclusive);
        // A connection that copies the whole file out (the backups) holds
        // its read for a while; it says so, and writers that wait for it do
        // not count that time against their limit (see WaitLimit).
        if (longReader && seatLock >= 0 && LockByte(seatLock, kLongReadByte, F_RDLCK, false) == 0)
            longReadFd = seatLock;
        exec(QStringLiteral("PRAGMA cache_size = -%1").arg(longReader ? kOnePassCacheKiB : kCacheSizeKiB));
        if (!ro)
            exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        if (exclusive) {
            exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            try {
                exec(QStringLiteral("BEGIN EXCLUSIVE"));
                exec(QStringLiteral("COMMIT"));
            } catch (const DaoError& e) {
                if (e.Number() == errLocked)
                    Throw(errInUse, QStringLiteral("无法独占打开 '%1'：文件正被其他工作站使用。").arg(filePath));
                throw;
            }
        }
        std::vector<RegisteredFunction> fns;
        {
            QMutexLocker lock(&registryMutex());
            fns = registry();
        }
        for (const RegisteredFunction& f : fns)
            createFunction(f.name, f.nArgs, *f.fn);
        // Matching in bounded time, so that no pattern holds a statement
        // inside one step (see DaoLike.cpp).
        if (!CreatePatternFunctions(db))
            ThrowEngine(db, sqlite3_errcode(db), QStringLiteral("LIKE"));
    } catch (...) {
        close();
        throw;
    }
}

void DatabaseImpl::close()
{
    if (!db)
        return;
    for (auto& w : pending)
        if (auto p = w.lock())
            p->abandon();
    pending.clear();
    schemaChanged();
    // A connection closed in the middle of a transaction rolls it back now:
    // with statements still unfinished the engine would keep the
    // connection, and its write lock, until the last of them goes.
    if (txDepth > 0)
        if (auto ws = workspace.lock())
            ws->aborted = true;   // its commit would claim writes that were undone
    abandonTransaction();
    if (longReadFd >= 0) {
        UnlockByte(longReadFd, kLongReadByte);
        longReadFd = -1;
    }
    queueFd = -1;
    // Released before the engine closes: it may keep the descriptor open a
    // while longer when other connections of this process hold locks.
    if (seatLock >= 0) {
        UnlockByte(seatLock, kSeatByte);
        seatLock = -1;
    }
    sqlite3_close_v2(db);
    db = nullptr;
    attachedForReading = 0;
    valuesFunction = false;   // the engine's next connection has to be told again
    txDepth = 0;
}

void DatabaseImpl::createFunction(const QString& name, int nArgs, SqlFunction fn)
{
    checkOpen();
    auto* ctx = new FunctionContext{std::make_shared<SqlFunction>(std::move(fn)), this};
    const int rc = sqlite3_create_function_v2(db, name.toUtf8().constData(), nArgs, SQLITE_UTF8, ctx,
                                              callFunction, nullptr, nullptr, destroyFunction);
    if (rc != SQLITE_OK)
        ThrowEngine(db, rc, name);
}

// ---- pending readers -------------------------------------------------------------

// A workspace transaction is begun in the engine at its first write, and
// then as BEGIN IMMEDIATE: two seats whose transactions read first and write
// later would otherwise both hold read locks and wait for each other, and the
// engine breaks such a deadlock by failing one of them at once. This way a
// seat waits (up to the busy timeout) for the other's commit instead. Reads
// before the first write are not isolated from other seats, as under Jet.
void DatabaseImpl::prepareWrite()
{
    drainPending();
    auto ws = workspace.lock();
    const int want = ws ? ws->level : 0;
    // Writing on after the engine dropped the transaction would commit half of it.
    if (txAborted && want > 0)
        Throw(errTransactionAborted);
    // A transaction waits its turn to write before the engine is asked for
    // its lock, and keeps it until the engine transaction ends
    // (statementDone). A single write outside one queues only when the
    // engine finds the file busy (BusyHandler): most never wait, and Edit
    // outside a transaction takes no turn at all.
    if (want == 0)
        wantsWrite = true;
    else if (!holdsWriter && sqlite3_get_autocommit(db))
        enterWriters();
    while (txDepth < want) {
        const int next = txDepth + 1;
        exec(next == 1 ? beginWrite() : QStringLiteral("SAVEPOINT dao_level_%1").arg(next));
        txDepth = next;
    }
}

// BEGIN IMMEDIATE locks every file of the connection for writing, and this
// engine refuses it when one of them is attached read-only: then the
// transaction takes its lock at its first write, which follows at once.
// Only the import attaches a file, on a connection that holds its own alone.
QString DatabaseImpl::beginWrite() const
{
    return attachedForReading > 0 ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

void DatabaseImpl::addPending(const std::shared_ptr<PendingSource>& src)
{
    // Recordsets released meanwhile need no finishing: without an idle
    // moment (a long loop of opens) the list would only grow.
    if (pending.size() >= pendingPruneAt) {
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [](const std::weak_ptr<PendingSource>& w) { return w.expired(); }),
                      pending.end());
        pendingPruneAt = std::max<size_t>(64, 2 * pending.size());
    }
    pending.push_back(src);
    scheduleDrain();
}

void DatabaseImpl::drainPending()
{
    if (pending.empty())
        return;
    auto list = std::move(pending);
    pending.clear();
    for (auto& w : list)
        if (auto p = w.lock())
            p->drain();
}

void DatabaseImpl::scheduleDrain()
{
    if (drainScheduled || !QCoreApplication::instance())
        return;
    drainScheduled = true;
    std::weak_ptr<DatabaseImpl> self = weak_from_this();
    QTimer::singleShot(0, QCoreApplication::instance(), [self] {
        if (auto d = self.lock()) {
            d->drainScheduled = false;
            // Inside a query's tick a statement is in the middle of its
            // work: the others wait for the next idle moment.
            if (InQueryTick())
                d->scheduleDrain();
            else if (d->isOpen())
                d->drainPending();
        }
    });
}

// ---- schema ---------------------------------------------------------------------------

void DatabaseImpl::schemaChanged()
{
    tables.clear();
    descriptions.clear();
    for (auto it = freeStatements.begin(); it != freeStatements.end(); ++it)
        for (sqlite3_stmt* s : it.value())
            sqlite3_finalize(s);
    freeStatements.clear();
    cachedCount = 0;
}

QString DatabaseImpl::resolveTable(const QString& name)
{
    const QVariant v = scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                             "AND name = ?1 COLLATE NOCASE ORDER BY name = ?1 DESC LIMIT 1"),
                              {name});
    return v.toString();
}

std::shared_ptr<const TableInfo> DatabaseImpl::tableInfo(const QString& name)
{
    checkOpen();
    const int version = scalar(QStringLiteral("PRAGMA schema_version")).toInt();
    if (version != tablesSchemaVersion) {
        schemaChanged();
        tablesSchemaVersion = version;
    }
    const QString key = name.toLower();
    auto it = tables.constFind(key);
    if (it != tables.constEnd())
        return it.value();

    const QString exact = resolveTable(name);
    if (exact.isEmpty())
        return nullptr;
    auto info = std::make_shared<TableInfo>();
    info->name = exact;
    info->isView = scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?"), {exact}).toString()
                   == QLatin1String("view");
    const QByteArray tableUtf8 = exact.toUtf8();
    int pkCount = 0;
    {
        Stmt st(this, QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdent(exact)));
        while (st.step()) {
            ColumnInfo c;
            c.ordinal = int(info->columns.size());
            c.name = st.raw(1).toString();
            c.baseName = c.name;
            c.originTable = exact;
            c.declType = st.raw(2).toString();
            c.required = st.int64(3) != 0;
            const QString dflt = st.raw(4).toString().trimmed();
            if (!dflt.isEmpty()) {
                bool ok = false;
                const qlonglong n = dflt.toLongLong(&ok);
                if (ok) {
                    c.defaultValue = n;
                } else {
                    const double d = dflt.toDouble(&ok);
                    if (ok)
                        c.defaultValue = d;
                    else if (dflt.size() >= 2 && dflt.startsWith(QLatin1Char('\'')) && dflt.endsWith(QLatin1Char('\'')))
                        c.defaultValue = dflt.mid(1, dflt.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
                }
            }
            if (st.int64(5) > 0)
                ++pkCount;
            const TypeInfo t = ParseDeclaredType(c.declType);
            c.type = t.type;
            c.size = t.size;
            c.withTime = t.withTime;
            c.typed = true;
            c.collation = QStringLiteral("BINARY");
            if (!info->isView) {
                const char* coll = nullptr;
                int notNull = 0, pk = 0, autoinc = 0;
                if (sqlite3_table_column_metadata(db, "main", tableUtf8.constData(), c.name.toUtf8().constData(),
                                                  nullptr, &coll, &notNull, &pk, &autoinc)
                    == SQLITE_OK) {
                    if (coll)
                        c.collation = QString::fromUtf8(coll);
                    c.autoInc = autoinc != 0;
                }
            }
            info->columns.push_back(c);
        }
    }
    if (!info->isView) {
        // INTEGER PRIMARY KEY is the rowid itself: it is a Long, and the
        // program knows it as an index named after the column.
        if (pkCount == 1) {
            Stmt st(this, QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdent(exact)));
            while (st.step()) {
                if (st.int64(5) == 1 && st.raw(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
                    const int i = info->ColumnIndex(st.raw(1).toString());
                    ColumnInfo& c = info->columns[size_t(i)];
                    c.rowidAlias = true;
                    c.type = dbLong;
                    c.size = 4;
                    IndexInfo ix;
                    ix.name = c.name;
                    ix.columns = {c.name};
                    ix.collations = {QStringLiteral("BINARY")};
                    ix.unique = ix.primary = ix.rowid = true;
                    info->indexes.push_back(ix);
                }
            }
        }
        for (size_t i = 0; i < info->columns.size(); ++i)
            if (info->columns[i].autoInc)
                info->autoIncColumn = int(i);

        struct RawIndex {
            QString name;
            bool unique;
            QString origin;
        };
        std::vector<RawIndex> raw;
        {
            Stmt st(this, QStringLiteral("PRAGMA index_list(%1)").arg(QuoteIdent(exact)));
            while (st.step())
                raw.push_back({st.raw(1).toString(), st.int64(2) != 0, st.raw(3).toString()});
        }
        const QString prefix = exact + QStringLiteral("__");
        for (const RawIndex& r : raw) {
            IndexInfo ix;
            ix.physical = r.name;
            ix.unique = r.unique;
            ix.primary = r.origin == QLatin1String("pk");
            Stmt st(this, QStringLiteral("PRAGMA index_xinfo(%1)").arg(QuoteIdent(r.name)));
            while (st.step()) {
                if (st.int64(5) == 0)   // not a key column (the rowid at the end)
                    continue;
                const QString col = st.raw(2).toString();
                if (col.isEmpty())
                    continue;   // an expression: not something the program seeks on
                ix.columns.append(col);
                ix.collations.append(st.raw(4).toString().isEmpty() ? QStringLiteral("BINARY") : st.raw(4).toString());
            }
            if (ix.columns.isEmpty())
                continue;
            if (r.name.startsWith(prefix, Qt::CaseInsensitive))
                ix.name = r.name.mid(prefix.size());
            else if (r.origin != QLatin1String("c") && ix.columns.size() == 1)
                ix.name = ix.columns.first();
            else if (ix.primary)
                ix.name = QStringLiteral("PrimaryKey");
            else
                ix.name = r.name;
            info->indexes.push_back(ix);
        }
        // A named index wins over a constraint index that answers to the same name.
        std::stable_sort(info->indexes.begin(), info->indexes.end(), [&](const IndexInfo& a, const IndexInfo& b) {
            const bool an = a.physical.startsWith(prefix, Qt::CaseInsensitive);
            const bool bn = b.physical.startsWith(prefix, Qt::CaseInsensitive);
            return an && !bn;
        });
    }
    tables.insert(key, info);
    return info;
}

// The AutoNumber is reserved when AddNew starts, as Jet hands it out then:
// the table's counter in sqlite_sequence is raised inside a write
// transaction, so two seats never get the same number, and a cancelled
// AddNew leaves a gap as it does in Jet. An AutoNumber is a Long: past the
// largest Long there is no number to hand out, and nothing is raised.
qint64 DatabaseImpl::reserveAutoNumber(const QString& table)
{
    constexpr qint64 kLastNumber = std::numeric_limits<qint32>::max();
    prepareWrite();
    const bool own = sqlite3_get_autocommit(db) != 0;
    if (own)
        exec(beginWrite());
    try {
        const qint64 maxRow = scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(QuoteIdent(table))).toLongLong();
        const QVariant seq = scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});
        const qint64 last = qMax(maxRow, seq.toLongLong());
        if (last >= kLastNumber)
            Throw(errConversion,
                  QStringLiteral("数据表 '%1' 的自动编号已编到 %2，下一个编号超出了自动编号的范围（最大 %3），不能再添加新记录。")
                      .arg(table)
                      .arg(last)
                      .arg(kLastNumber));
        const qint64 next = last + 1;
        if (IsNull(seq))
            exec(QStringLiteral("INSERT INTO sqlite_sequence(name, seq) VALUES(?, ?)"), {table, qlonglong(next)});
        else
            exec(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {qlonglong(next), table});
        if (own)
            exec(QStringLiteral("COMMIT"));
        return next;
    } catch (...) {
        if (own && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void DatabaseImpl::ensureQueryDefs()
{
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"Name\" TEXT(64) NOT NULL COLLATE NOCASE PRIMARY KEY, "
                        "\"SQL\" LONGTEXT NOT NULL)")
             .arg(QuoteIdent(QString::fromLatin1(kQueryDefsTable))));
}

std::vector<std::shared_ptr<DatabaseImpl>> WorkspaceImpl::live()
{
    std::vector<std::shared_ptr<DatabaseImpl>> out;
    for (auto& w : databases)
        if (auto d = w.lock())
            if (d->isOpen())
                out.push_back(d);
    return out;
}

}  // namespace detail

void RegisterFunction(const QString& name, int nArgs, SqlFunction fn)
{
    QMutexLocker lock(&detail::registryMutex());
    auto& r = detail::registry();
    auto entry = std::make_shared<SqlFunction>(std::move(fn));
    for (auto& f : r) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0 && f.nArgs == nArgs) {
            f.fn = entry;
            return;
        }
    }
    r.push_back({name, nArgs, entry});
}

}  // namespace dao
