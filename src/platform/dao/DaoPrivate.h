#pragma once
// Internals of the database layer, shared by its .cpp files only.
#include "platform/dao/Dao.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QHash>

#include <memory>
#include <vector>

namespace dao::detail {

// ---- errors ---------------------------------------------------------------
[[noreturn]] void Throw(int number, const QString& description = QString());
// The standard Chinese text of a Jet error number.
QString JetText(int number);
// Maps an engine result code (extended) to the Jet error it stands for and throws it.
[[noreturn]] void ThrowEngine(sqlite3* db, int rc, const QString& context = QString());
// A statement the engine could not compile: 3078 for a missing table, 3075
// for any other error in the text, else the engine's error; the error
// carries the statement's text (never the values bound to it).
[[noreturn]] void ThrowCompileError(sqlite3* db, int rc, const QString& sql);
// A file the engine could not read as a database, opened with a password
// (keyed) or without: 3031 for a keyed file and another password, 4343 for a
// plain SQLite file where a keyed one was asked for, else 3343.
int ClassifyUnreadable(const QString& path, bool keyed);
[[noreturn]] void ThrowUnreadable(const QString& path, bool keyed);
// Removes a database file this layer wrote, with the journal beside it.
void RemoveWithJournal(const QString& path);

// ---- types ----------------------------------------------------------------
struct TypeInfo {
    DataType type = dbText;
    int size = 0;
    bool withTime = false;
    bool known = false;   // false: no or an unknown declared type
};
TypeInfo ParseDeclaredType(const QString& declared);
QString DeclaredTypeFor(DataType type, int size);

struct ColumnInfo {
    QString name;          // as the recordset shows it
    QString baseName;      // the column of the updatable base table; empty for calculated columns
    QString originTable;   // the table the value comes from, if any
    QString declType;
    DataType type = dbText;
    int size = 0;
    bool withTime = false;
    bool typed = true;     // false: a calculated column without a declared type
    bool required = false;
    bool autoInc = false;
    bool rowidAlias = false;
    QString collation;     // BINARY, NOCASE, RTRIM
    QVariant defaultValue; // storage form of a literal default, or Null
    int ordinal = 0;
};

// Values: "raw" is what the engine holds (qlonglong, double, QString,
// QByteArray or Null); "typed" is what Field::Value() returns.
QVariant ReadRaw(sqlite3_stmt* stmt, int col);
QVariant ReadValue(sqlite3_value* value);
QVariant FromStorage(const ColumnInfo& col, const QVariant& raw);
// A value assigned to a field, in the form stored; throws 3421 / 3017.
QVariant ToFieldStorage(const ColumnInfo& col, const QVariant& value);
bool IsNull(const QVariant& v);
void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
using dao::QuoteIdent;   // declared in Dao.h for the program's own SQL
QByteArray RowidBookmark(qint64 rowid);
bool RowidFromBookmark(const QByteArray& bookmark, qint64* rowid);

// ---- schema -----------------------------------------------------------------
struct IndexInfo {
    QString name;          // the program's name
    QString physical;      // "" for the rowid (INTEGER PRIMARY KEY)
    QStringList columns;
    QStringList collations;
    bool unique = false;
    bool primary = false;
    bool rowid = false;
};

struct TableInfo {
    QString name;
    bool isView = false;
    std::vector<ColumnInfo> columns;
    std::vector<IndexInfo> indexes;
    int autoIncColumn = -1;
    int ColumnIndex(const QString& column) const;   // case ignored; -1 when none
    const IndexInfo* FindIndex(const QString& name) const;
};

// ---- the connection -----------------------------------------------------------
struct DatabaseImpl;

// The columns of a statement as the program sees them, kept per statement
// text: opening the same statement again costs no schema look-ups.
struct Description {
    std::shared_ptr<const std::vector<ColumnInfo>> cols;
    std::shared_ptr<const QHash<QString, int>> byName;
    QByteArray shape;       // names, declared types and origins as the engine reported them
    bool untyped = false;   // a calculated column takes its type from the first row
};

// A statement borrowed from the connection's cache for one use; reset and
// handed back when it goes out of scope, so no statement stays active (and
// holds a read lock) between calls into the layer.
class Stmt {
public:
    Stmt(DatabaseImpl* db, const QString& sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* handle() const { return m_stmt; }
    void bind(int index, const QVariant& value) { BindValue(m_stmt, index, value); }
    void bind(const char* name, const QVariant& value);
    void bindAll(const QVariantList& values, int first = 1);
    bool step();                      // true: a row; throws on error
    QVariant raw(int col) const { return ReadRaw(m_stmt, col); }
    qint64 int64(int col) const { return sqlite3_column_int64(m_stmt, col); }
    int columnCount() const { return sqlite3_column_count(m_stmt); }

private:
    DatabaseImpl* m_db;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

// Rows read ahead lazily by a statement that may still be running. The
// connection drains such statements before it writes and whenever the event
// loop is idle, so a half-read recordset never keeps other seats locked out.
struct PendingSource {
    virtual ~PendingSource() = default;
    virtual void drain() = 0;     // read the rest, then let the statement go
    virtual void abandon() = 0;   // let the statement go without reading on (connection closing)
};

struct RecordsetImpl;
struct WorkspaceImpl;

// How long a write transaction or a statement may wait for other seats.
// Behind a copy of the file being read out (a backup) a seat waits for as
// long as that read lasts, up to kLongReadGraceMs past its own limit, and has
// its whole limit again when the read ends: the seats ahead of it in line
// still have to commit then, and giving up at that moment would throw away a
// payment the cashier has entered.
class WaitLimit {
public:
    void Start(int limitMs);
    // Called while waiting: a copy being read out renews the limit.
    void BehindLongRead();
    qint64 RemainingMs() const { return m_deadline.remainingTime(); }
    bool Expired() const { return m_deadline.hasExpired(); }

private:
    int m_ms = 0;
    QDeadlineTimer m_deadline{0};
    QDeadlineTimer m_graceEnd{0};
};

struct DatabaseImpl : std::enable_shared_from_this<DatabaseImpl> {
    ~DatabaseImpl();

    sqlite3* db = nullptr;
    QString path;
    QString key;                       // the password it was opened with (Database::Attach reads its file with it)
    bool readOnly = false;
    bool attachMayCreate = false;      // compaction: ATTACH writes a new file
    int attachedForReading = 0;        // files attached read-only (Database::Attach)
    bool longReader = false;           // reads the whole file out: says so to the writers (kLongReadByte)
    int longReadFd = -1;               // the descriptor that lock is on
    int seatLock = -1;                 // the engine's descriptor our seat lock is on (see takeSeatLock)
    int queueFd = -1;                  // the engine's descriptor the writers' queue locks go on (-1: none)
    bool holdsWriter = false;          // this connection's turn to write (see DaoWriterQueue.cpp)
    bool commitFailed = false;         // the last COMMIT was refused; a retry gets a fresh wait limit
    WaitLimit writeLimit;              // the wait limit of the write transaction under way
    WaitLimit statementLimit;          // the wait limit of a statement outside one
    bool waitCursor = false;           // this connection shows the wait cursor
    bool wantsWrite = false;           // a write outside a transaction is about to run
    int busyMs = kDefaultBusyTimeout;  // the wait limit (the workspace's busy timeout)
    std::weak_ptr<WorkspaceImpl> workspace;
    int txDepth = 0;                   // transaction levels begun in the engine (see prepareWrite)
    bool txAborted = false;            // the engine rolled the transaction back after a failure
    long lastChanges = 0;
    std::unique_ptr<DaoError> functionError;   // thrown by a user function inside a statement
    QueryWatchState* watch = nullptr;  // the watch of a person's query (DaoQueryWatch.cpp), null when none
    void* valuesPass = nullptr;        // the totals pass under way in the engine (DaoReadValues.cpp)
    bool valuesFunction = false;       // its function is known to the engine

    void open(const QString& path, const QString& password, bool exclusive, bool readOnly,
              int busyTimeout, bool create);
    void openOnce(const QString& path, const QString& password, bool exclusive, bool readOnly,
                  int busyTimeout, bool create);
    void close();
    void takeSeatLock(bool exclusive);
    bool isOpen() const { return db != nullptr; }
    void checkOpen() const;

    sqlite3_stmt* acquire(const QString& sql);
    void release(const QString& sql, sqlite3_stmt* stmt);
    [[noreturn]] void fail(int rc, const QString& sql = QString());

    // One statement run to its end; returns the rows changed.
    long exec(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    std::shared_ptr<const TableInfo> tableInfo(const QString& name);   // null when there is none
    QString resolveTable(const QString& name);                          // exact name, "" when none
    // The schema changed (here or at another seat): what was read of it is
    // dropped, and so are the prepared statements waiting for reuse, whose
    // columns would show the old schema until they are stepped again.
    void schemaChanged();

    // Before every write: finish half-read statements and begin the
    // workspace's transaction levels in the engine if they are not yet.
    void prepareWrite();
    // The statement that begins a write transaction in the engine.
    QString beginWrite() const;
    // The writers' queue (DaoWriterQueue.cpp): a seat waits its turn before
    // its engine transaction begins and keeps it to the end of it.
    void enterWriters();
    void leaveWriters();
    // After each statement: the turn goes back when the engine has no
    // transaction left, and a wait cursor goes away.
    void statementDone();
    bool takeTurn();   // waits in line within writeLimit; true when it is our turn
    // Ends the engine transaction now (no exception): the workspace or the
    // database goes away in the middle of it.
    void abandonTransaction();
    void addPending(const std::shared_ptr<PendingSource>& src);
    void drainPending();
    void scheduleDrain();

    void createFunction(const QString& name, int nArgs, SqlFunction fn);
    qint64 reserveAutoNumber(const QString& table);
    void ensureQueryDefs();

    QHash<QString, std::vector<sqlite3_stmt*>> freeStatements;
    int cachedCount = 0;
    QHash<QString, std::shared_ptr<const TableInfo>> tables;   // by lower-case name
    QHash<QString, std::shared_ptr<const Description>> descriptions;   // by statement text
    int tablesSchemaVersion = -1;
    std::vector<std::weak_ptr<PendingSource>> pending;
    size_t pendingPruneAt = 64;
    bool drainScheduled = false;
};

// A person's query (DaoQueryWatch.cpp). While a watch's tick turns the
// event loop, the statement it watches is in the middle of its work: no
// other statement may start, and half-read recordsets are not finished.
bool InQueryTick();
// Whether a failed step is a stop of the watch: then throws its error.
void ThrowIfStopped(DatabaseImpl& db, int rc, const QString& sql);
// A read about to start after its watch stopped: handed back, and the stop
// thrown again (a statement too short for the progress handler would
// otherwise run).
void RefuseAfterStop(DatabaseImpl& db, sqlite3_stmt* stmt, const QString& sql);

// LIKE (with and without ESCAPE) and GLOB of our own on a connection, in place
// of the engine's (DaoLike.cpp); false when the engine would not take them.
bool CreatePatternFunctions(sqlite3* db);

// The busy handler of every connection: waits within the limit of the
// write transaction or of the statement, showing the wait cursor after a moment.
int BusyHandler(void* db, int count);
// The wait cursor, shown and taken back in pairs (nothing without a GUI application).
void ShowWaitCursor(DatabaseImpl& db);
void HideWaitCursor(DatabaseImpl& db);
constexpr int kWaitCursorAfterMs = 300;
// The layer belongs to one thread (debug builds assert it).
void CheckThread();

struct WorkspaceImpl {
    ~WorkspaceImpl();
    std::vector<std::weak_ptr<DatabaseImpl>> databases;
    int level = 0;
    bool aborted = false;   // a database closed inside the transaction took its part with it
    int busyTimeout = kDefaultBusyTimeout;
    std::vector<std::shared_ptr<DatabaseImpl>> live();
};

std::shared_ptr<RecordsetImpl> OpenRecordsetImpl(const std::shared_ptr<DatabaseImpl>& db,
                                                 const QString& source, RecordsetType type,
                                                 const QVariantList& params);

// The engine's steps (SQLITE_STMTSTATUS_VM_STEP) spent by the Find family of
// dynasets so far: a debug counter that shows how far a search looked.
qint64& FindEngineSteps();

// Bytes of the engine's lock-byte page (at 1 GiB; it holds no data) that
// carry our own open-file-description locks, well past the engine's own.
constexpr qint64 kSeatByte = 0x40000000 + 0x400;       // every open seat (see takeSeatLock)
constexpr qint64 kQueueGateByte = kSeatByte + 1;       // the writers' turnstile
constexpr qint64 kQueueWriterByte = kSeatByte + 2;     // the seat whose turn it is to write
constexpr qint64 kLongReadByte = kSeatByte + 3;        // held (shared) while a copy of the file is read out
// How long past its limit a writer keeps waiting for a copy being read out.
constexpr int kLongReadGraceMs = 60000;
// An open-file-description lock of one byte on fd (F_RDLCK, F_WRLCK or
// F_UNLCK), waiting for it or not: 0, or the errno of the refusal.
int LockByte(int fd, qint64 byte, short type, bool wait);
void UnlockByte(int fd, qint64 byte);
// True while another connection reads the whole file out (a backup, a compaction).
bool LongReadUnderway(int fd);

constexpr int kTransactionLevels = 5;
constexpr int kCipherPageSize = 4096;
constexpr int kKdfIterations = 64000;
// The page cache of a connection. It holds the subscriber tables of a large
// office (and the pages the count of all charges reads), so a search or a
// list that scans them again reads them from memory instead of decrypting
// every page again.
constexpr int kCacheSizeKiB = 64000;
// A connection that reads the file once from end to end (a copy, a check)
// gains nothing from a cache it fills only to throw away, and filling a
// large one costs time of its own.
constexpr int kOnePassCacheKiB = 2000;
extern const char* const kQueryDefsTable;

// Writes a compacted copy of the connection's file into the new file
// newPath, keyed with newPassword, read in one transaction. A failure removes
// whatever was written of the new file and leaves the connection as it was.
void ExportInto(DatabaseImpl& c, const QString& newPath, const QString& newPassword);

}  // namespace dao::detail
