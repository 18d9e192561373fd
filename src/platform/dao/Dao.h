#pragma once
// The database layer: Jet/DAO-style workspaces, databases and recordsets over
// an SQLCipher file that several seats share.
//
// How to declare a table so that this layer reports the Jet types
// ----------------------------------------------------------------
// The declared type of each column carries its Jet type; Field::Type() and
// Field::Size() are read back from it. Write the types exactly like this:
//
//   Jet type        declared as                       stored as             Size()
//   Text(n)         TEXT(n)      e.g. "名称" TEXT(50)   text                  n
//   Text (no size)  TEXT                              text                  255
//   Memo            LONGTEXT     (MEMO is also read    text                  0
//                   as Memo, but its affinity is NUMERIC, so "007" would
//                   be stored as 7: write LONGTEXT)
//   Boolean         BOOLEAN                           1 / 0 / NULL          1
//   Byte            BYTE                              integer 0..255        1
//   Integer         INTEGER      (16-bit, as Jet)     integer               2
//   Long            LONG                              integer               4
//   Single          SINGLE       (REAL is read as Single too, its Jet meaning)  4
//   Double          DOUBLE                            real                  8
//   Currency        CURRENCY                          real (4 decimals)     8
//   Date            DATE         (date only)          text 'yyyy-MM-dd'     8
//   Date/Time       DATETIME                          text 'yyyy-MM-dd HH:mm:ss'  8
//   Binary          LONGBINARY   (or BLOB)            blob                  0
//   AutoNumber      "收费编号" INTEGER PRIMARY KEY AUTOINCREMENT
//                   (reported as Long with AutoIncrement(); its value is
//                   known right after AddNew, see Recordset::AddNew)
//
//   Required        NOT NULL.  Defaults: DEFAULT 0 etc. as usual; a literal
//                   default also shows in the fields right after AddNew.
//   Text keys       COLLATE NOCASE on the column (Jet compares text without
//                   regard to letter case), e.g.
//                   "用户编号" TEXT(20) NOT NULL COLLATE NOCASE
//   Empty text and NULL stay different: never write '' for "no value".
//   Do not add CHECK constraints for text sizes: a value set through a
//   recordset field is checked against its column (3017 for a text too long,
//   3421 for "abc" into a number, an Integer out of range, a bad date)
//   before anything is written. Statements run by Database::Execute are the
//   caller's own and are not checked.
//
// Index names. Jet names indexes per table; SQLite's names are global. Name
// each physical index "<table>__<index>", e.g.
//     CREATE UNIQUE INDEX "用户资料__用户编号" ON "用户资料"("用户编号");
//     CREATE INDEX "用户资料__用户地址" ON "用户资料"("用户地址");
// and the program sees index "用户编号" / "用户地址" on that table
// (Recordset::SetIndex, Database::TableDefs). A table's primary key answers
// to the name of its single key column, or to "PrimaryKey" (as in Jet):
//     "流水号" TEXT(10) NOT NULL COLLATE NOCASE PRIMARY KEY   -> index "流水号"
//     "收费编号" INTEGER PRIMARY KEY AUTOINCREMENT            -> index "收费编号"
// A column declared UNIQUE gives an index named after the column as well.
// The index's collation is the column's (declare NOCASE on the column).
//
// Helper tables of this layer have Latin names (QueryDefs for saved queries).
//
// SQL is SQLite's dialect; every value is bound (`?` or `:name`), never
// pasted into the text; named parameters take the values in the order they
// first appear. Dates in SQL are ISO text and compare as text; a QDate or
// QDateTime passed as a parameter is bound as that text, a bool as 1/0.
//
// Sharing and transactions. Each Workspace is one connection per database it
// opens (rollback journal). BeginTrans starts the transaction in the engine
// only at its first write, then as BEGIN IMMEDIATE, so two seats never
// deadlock. Inside a transaction, Edit takes the write lock and reads the row
// afresh, as Jet's pessimistic Edit does.
//
// Seats write in turn: before its engine transaction (or a single write
// outside one) begins, a seat queues in the kernel for its turn, and the
// waiting seats are served in the order they came, so a seat that writes
// back to back cannot keep the others out (DaoWriterQueue.cpp tells how).
// The busy timeout is the limit of the whole transaction: the wait for the
// turn and every wait of its statements (a COMMIT waiting for other seats'
// reads) share it; past it the statement fails with 3260. A copy of the file
// being read out (CopyDatabase and CompactDatabase, which the backups use)
// holds its read for a while and says so: the time a seat waits for it is not
// counted against its limit (up to a minute past it), and when the copy ends
// the seat has its whole limit again for the seats ahead of it in line. While
// a seat waits more than a moment the wait cursor shows.
//
// Write every transaction through a dao::Transaction: whatever leaves its
// scope without Commit() (an error, a return) rolls it back. A Workspace or
// Database destroyed or closed inside a transaction rolls it back at once.
//
// Threads: the layer is used from the main thread only (debug builds assert
// it). Seats in forked processes are fine: each process is its own seat.
//
// Recordsets never keep the file locked between calls: a half-read statement
// is finished before the connection writes and when the event loop is idle.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/Error.h"

#include <functional>
#include <memory>
#include <vector>
#include <optional>

namespace dao {

// Jet/DAO type numbers.
enum DataType {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbLongBinary = 11,   // BLOB (declared LONGBINARY or BLOB); Value() is a QByteArray
    dbMemo = 12,
};

enum RecordsetType { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4, dbOpenPaged = 64 };

enum EditModeEnum { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

// Jet error numbers the program tests, and the numbers of open failures.
enum ErrorNumber {
    errFieldTooSmall = 3017,      // text longer than its column
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errWrongPassword = 3031,
    errCannotOpen = 3051,         // file exists but cannot be opened (rights, folder)
    errUpdateWithoutEdit = 3020,  // Update/CancelUpdate without AddNew or Edit
    errNotUpdatable = 3027,       // snapshot, or read-only database
    errItemNotFound = 3265,       // no field / index / query of that name
    errFileExists = 3204,         // CreateDatabase / CompactDatabase onto an existing file
    errRequired = 3314,           // a required field left Null
    errValidation = 3317,         // a CHECK constraint refused the row
    errSyntax = 3075,             // SQL the engine cannot prepare
    errLocked = 3260,             // another seat holds the file past the busy timeout
    errNotADatabase = 3343,       // not a database, or damaged
    errNotOurDatabase = 4343,     // our own number: a plain (unkeyed) SQLite file where a keyed one of ours was asked for
    errObjectInvalid = 3420,      // used after its database was closed
    errConversion = 3421,         // value does not fit the field's type
    errNoIndex = 3019,            // Seek without SetIndex, or on a non-table recordset
    errNotTableType = 3251,       // operation not supported for this kind of recordset
    errTransaction = 3034,        // CommitTrans/Rollback without BeginTrans
    errTransactionAborted = 3035, // the engine undid the transaction after a failure; only Rollback is left
    errQueryExists = 3012,        // a query or table of that name exists already
    errInvalidArgument = 3001,    // e.g. AbsolutePosition out of range
    errTooManyTransactions = 3003,// BeginTrans nested deeper than 5 levels
    errInUse = 3045,              // exclusive open while another seat has the file open
    errCorrupt = 3049,            // the engine finds the file damaged
    errNoSuchTable = 3078,        // no table or query of that name
    errFieldNotUpdatable = 3164,  // an AutoNumber or a calculated column
    errRecordDeleted = 3167,      // the current row was deleted
    errTypeMismatch = 3464,       // a Seek key that does not fit the index field
    errInvalidBookmark = 3159,
    errFieldExists = 3191,        // CreateField with a name the table has already
    errGeneral = 3000,            // anything else the engine reports
    // A query a person started, stopped in the middle (QueryWatch below):
    errQueryCancelled = 3059,     // the person pressed 取消 (Jet's "operation cancelled by the user")
    errQueryTimeLimit = 4344,     // our own number: it ran past its time limit
    errQueryGaveWay = 4345,       // our own number: it stopped so that another seat could write
};

// True for the three numbers of a query a person started that was stopped.
bool IsQueryStop(int number);

// what() is "number: description".
class DaoError : public platform::NumberedError {
public:
    DaoError(int number, QString description);
    // The statement that failed, for the log: its text with the ? and :name
    // placeholders, never the values bound to them (a person typed those).
    // Empty when the failure came from no statement.
    QString Statement() const { return m_statement; }
    void SetStatement(const QString& sql) { m_statement = sql; }
    // A duplicate key (3022): the columns of the unique index or key that
    // refused the row (e.g. "用户编号"), so that a writer can tell which of
    // two numbers another seat has taken meanwhile. Empty otherwise.
    QStringList KeyFields() const { return m_keyFields; }
    void SetKeyFields(const QStringList& fields) { m_keyFields = fields; }

private:
    QString m_statement;
    QStringList m_keyFields;
};

// A table, column or index name as SQL text: in double quotes, with every
// double quote inside doubled, so that any name (a quote in it, Chinese,
// a key word) names exactly itself.
QString QuoteIdent(const QString& name);

// A text as (part of) a LIKE pattern written with ESCAPE '\': the engine's
// own wildcards % and _ and the escape character \ stand for themselves.
// With `wildcards`, the operator's * stands for any run of characters and ?
// for any one character. The pattern is bound, or written as a quoted literal.
QString LikeText(const QString& text, bool wildcards);

// What TableDefs() reports of a column.
struct FieldDef {
    QString Name;
    DataType Type = dbText;
    int Size = 0;
    bool Required = false;
    bool AutoIncrement = false;
    int OrdinalPosition = 0;   // 0-based, in table order
    QString DeclaredType;      // as written in the schema
};

struct IndexDef {
    QString Name;              // the program's name (per table)
    QString PhysicalName;      // the SQLite name (unique in the file), "" for an INTEGER PRIMARY KEY
    QStringList Fields;
    bool Unique = false;
    bool Primary = false;
};

struct TableDef {
    QString Name;
    QList<FieldDef> Fields;
    QList<IndexDef> Indexes;
};

struct QueryDef {
    QString Name;
    QString SQL;
};

class Recordset;
class Database;
class Workspace;
namespace detail {
struct RecordsetImpl;
struct DatabaseImpl;
struct WorkspaceImpl;
struct QueryWatchState;
}

// One column of a recordset. Value() reads the current row; SetValue() writes
// into the edit buffer of AddNew/Edit, which Update() stores.
class Field {
public:
    Field() = default;
    QString Name() const;
    DataType Type() const;
    int Size() const;
    bool Required() const;
    bool AutoIncrement() const;
    int OrdinalPosition() const;
    // A calculated column: an expression with no table column and no
    // declared type behind it. Its Type() is only what its first row held
    // (Long, Double, Binary, or Text when that was Null or a text); whether
    // it holds numbers is known from its values.
    bool Calculated() const;
    // Null is an invalid QVariant. Booleans are bool, dates QDate (date-only)
    // or QDateTime, Byte/Integer/Long int, Single float, Double/Currency double.
    QVariant Value() const;
    void SetValue(const QVariant& value);

private:
    friend class Recordset;
    friend class Fields;
    Field(std::shared_ptr<detail::RecordsetImpl> rs, int index) : m_rs(std::move(rs)), m_index(index) {}
    std::shared_ptr<detail::RecordsetImpl> m_rs;
    int m_index = -1;
};

class Fields {
public:
    int Count() const;
    Field Item(int index) const;               // 3265 when out of range
    Field Item(const QString& name) const;     // 3265 when there is none (case ignored)
    Field operator[](int index) const { return Item(index); }
    Field operator[](const QString& name) const { return Item(name); }
    bool Contains(const QString& name) const;

private:
    friend class Recordset;
    explicit Fields(std::shared_ptr<detail::RecordsetImpl> rs) : m_rs(std::move(rs)) {}
    std::shared_ptr<detail::RecordsetImpl> m_rs;
};

// Three kinds, as in DAO:
// - dbOpenTable: a cursor on a table in the order of its current index
//   (rowid order without one). It holds no rows; each move is one indexed
//   query, and rows other seats add are seen. SetIndex + Seek.
// - dbOpenDynaset over a table or a one-table SELECT: a keyset of rowids,
//   filled as far as it is read; each row is read when it becomes current;
//   updatable. Over a join, an aggregate, DISTINCT etc. it is read-only.
// - dbOpenSnapshot: the rows of any SELECT, read from the engine as far as
//   they are asked for and kept, so the Move family, bookmarks and Find work
//   on them; read-only. A large snapshot keeps a bounded part of its rows in
//   memory and the rest in an encrypted temporary file of its own.
// - dbOpenPaged (our own kind, for the result list): the rows of any SELECT
//   read from the engine a window at a time and not kept beyond it, so a
//   result of millions of rows costs the rows shown. RecordCount is the
//   whole result at once (one count of the same SELECT); MoveLast and
//   AbsolutePosition reach a row by its position without the rows before
//   it being kept; read-only. It is not a copy: a row read again after
//   other seats wrote shows what they wrote, and when rows went away since
//   the count, the recordset ends where they end (a current row that went
//   away reads as 3167). Bookmarks are positions.
// Every failure throws DaoError. A move cancels an AddNew/Edit in progress.
class Recordset {
public:
    ~Recordset();
    RecordsetType Type() const;
    QString Source() const;             // the table name or the SELECT
    bool Updatable() const;

    // EOF is a macro of the C library, so the pair is spelled Bof()/Eof();
    // BOF() is kept as well for symmetry with the DAO name.
    bool Bof() const;
    bool Eof() const;
    bool BOF() const { return Bof(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);

    // Table-type recordsets: the exact number of rows. Dynasets and
    // snapshots: the rows reached so far (all of them after MoveLast), as in Jet.
    long RecordCount();
    // 0-based; -1 with no current row. Setting it past the last row is 3001.
    long AbsolutePosition();
    void SetAbsolutePosition(long position);

    QByteArray Bookmark() const;         // 3021 with no current row
    void SetBookmark(const QByteArray& bookmark);
    QByteArray LastModified() const;     // bookmark of the row last added or changed (3021 if none)

    // Table-type only. The index is the program's per-table name ("流水号").
    void SetIndex(const QString& name);
    QString Index() const;
    // op: "=", "<", "<=", ">=", ">". keys: one value per index field (a
    // shorter list matches on the leading fields). Sets NoMatch().
    void Seek(const QString& op, const QVariantList& keys);

    // criteria: an SQL condition over this recordset's columns, with bound
    // parameters (e.g. "用户编号 = ?"). Sets NoMatch(); the current row stays
    // where it was when nothing matches.
    void FindFirst(const QString& criteria, const QVariantList& params = {});
    void FindLast(const QString& criteria, const QVariantList& params = {});
    void FindNext(const QString& criteria, const QVariantList& params = {});
    void FindPrevious(const QString& criteria, const QVariantList& params = {});
    bool NoMatch() const;

    // AddNew: the fields hold the columns' literal defaults; an AutoNumber
    // field already holds its number (reserved in the table's counter, so no
    // other seat gets it; a cancelled AddNew leaves a gap, as in Jet).
    // Update writes the row (only the fields that were set) and keeps the
    // current row where it was; LastModified() then finds the new row. A
    // refused Update (3022, 3314 ...) keeps the edit open to mend or cancel.
    void AddNew();
    // Edit: inside a transaction, takes the write lock; reads the row afresh.
    void Edit();
    void Update();
    void CancelUpdate();
    // Delete: the row is gone at once; no current row until the next move.
    void Delete();
    EditModeEnum EditMode() const;

    dao::Fields Fields() const;
    Field FieldAt(int index) const { return Fields().Item(index); }
    Field FieldByName(const QString& name) const { return Fields().Item(name); }
    QVariant Value(const QString& name) const;
    QVariant Value(int index) const;
    void SetValue(const QString& name, const QVariant& value);
    void SetValue(int index, const QVariant& value);

    // A clone shares the rows (and the keyset) and has no current row until
    // it is moved or given a bookmark; bookmarks are valid in both.
    std::shared_ptr<Recordset> Clone() const;
    // Every row once, front to back in the recordset's order: the values of
    // `columns` (field positions), as Value() reads them, handed to `row`
    // (values[k] for columns[k]), for work that adds a whole result up. This
    // recordset does not move. A paged recordset runs its statement again in
    // one pass and keeps no row (as its pages, it is no copy: a row other
    // seats changed reads as it is now); the other kinds walk a clone of
    // their rows. A QueryWatch on the database covers the pass. An exception
    // thrown by `row` ends it and passes on. With PassTexts::Utf8 a text
    // field's text may come as a QByteArray of its UTF-8 bytes instead of a
    // QString, valid only during that call of `row`: a pass that looks
    // closely at few of the texts it reads decodes only those.
    enum class PassTexts { Decoded, Utf8 };
    void ReadValues(const std::vector<int>& columns, const std::function<void(const QVariant* values)>& row,
                    PassTexts texts = PassTexts::Decoded) const;
    void Close();       // afterwards every use is 3420
    void Requery();

private:
    friend class Database;
    explicit Recordset(std::shared_ptr<detail::RecordsetImpl> impl) : m_impl(std::move(impl)) {}
    std::shared_ptr<detail::RecordsetImpl> m_impl;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

// A user-defined SQL function: arguments in, one value out (an invalid
// QVariant is NULL). Throwing DaoError makes the statement fail with it.
using SqlFunction = std::function<QVariant(const QVariantList& args)>;

// One row of a statement read by Database::ReadRows, by column index (from
// 0); valid only inside the call that hands it over.
class RowView {
public:
    int Count() const;
    bool IsNull(int column) const;
    // A Null reads 0; a text reads as the engine converts it.
    double Double(int column) const;
    // A Null reads as an empty text.
    QString Text(int column) const;

private:
    friend class Database;
    explicit RowView(void* stmt) : m_stmt(stmt) {}
    void* m_stmt;
};

class Database {
public:
    ~Database();
    // source: a table name (dbOpenTable, dbOpenDynaset, dbOpenSnapshot) or a
    // SELECT (dynaset: updatable when it reads the columns of one table;
    // snapshot). A saved query's name is opened as its SQL.
    RecordsetPtr OpenRecordset(const QString& source, RecordsetType type = dbOpenDynaset,
                               const QVariantList& params = {});
    // Runs a statement (without parameters, several separated by ';' may be
    // given, e.g. a schema); returns the rows changed.
    long Execute(const QString& sql, const QVariantList& params = {});

    // User tables; helper tables (Latin names of this layer, sqlite_*) only when asked.
    QList<TableDef> TableDefs(bool includeHelpers = false);
    QStringList TableNames(bool includeHelpers = false);
    std::optional<TableDef> GetTableDef(const QString& table);   // case ignored
    // Appends a column (ALTER TABLE ADD COLUMN), with the Jet type in its declared type.
    // Text: size 0 means 50 (Jet's default). dbDate gives DATETIME.
    void CreateField(const QString& table, const QString& name, DataType type, int size = 0);

    QList<QueryDef> QueryDefs();
    std::optional<QueryDef> GetQueryDef(const QString& name);
    void CreateQueryDef(const QString& name, const QString& sql);   // 3012 when the name is taken
    void DeleteQueryDef(const QString& name);                       // 3265 when there is none

    // The guard for statements a person composed (saved queries): the text
    // is compiled, never run, with the engine's authorizer watching. It must
    // be exactly one statement (nothing after it but blanks and comments),
    // read-only, and do nothing but SELECT, read columns of the tables
    // `tableAllowed` accepts and call functions of a fixed list (the core
    // scalar and aggregate functions and this layer's own). PRAGMA, ATTACH,
    // sqlcipher_export, temporary objects, recursive WITH and trailing
    // statements are refused. A refusal throws DaoError 3112 with the reason
    // in Chinese (naming the table or function); a statement the engine cannot
    // compile throws as OpenRecordset would.
    void CheckQuery(const QString& sql, const std::function<bool(const QString& table)>& tableAllowed);

    // Reads the result of a SELECT once, front to back, handing each row to
    // `row` as it comes and keeping none: for work that only adds up or
    // groups what it reads (a recordset would keep every row for moving
    // back). Values are bound as in OpenRecordset. A statement that would
    // write is refused (3001) before it runs. The file's read lock is held
    // until the last row: `row` must not write, wait or ask anything. An
    // exception thrown by `row` ends the reading and passes on.
    void ReadRows(const QString& sql, const QVariantList& params, const std::function<void(const RowView&)>& row);

    // A function on this connection only (see also dao::RegisterFunction).
    void CreateFunction(const QString& name, int nArgs, SqlFunction fn);

    void Close();
    bool IsOpen() const;
    QString Name() const;       // the path
    bool ReadOnly() const;
    // PRAGMA integrity_check: empty when the file is sound.
    QStringList IntegrityCheck();
    // PRAGMA quick_check: every page is read (and, in a keyed file,
    // authenticated) and the structure of every table and index checked, but
    // index entries are not looked up row by row against their tables, which
    // makes it many times quicker on a large file. Empty when the file is
    // sound; a keyed page that fails its authentication throws 3049.
    QStringList QuickCheck();
    // Rows changed by the last Execute.
    long RecordsAffected() const;

    // The file `other` has open, read through this connection as well under
    // the schema name `alias` (with the key `other` was opened with), so that
    // one statement can copy whole tables from it: INSERT INTO main."t" (…)
    // SELECT … FROM alias."t". Only outside a transaction (the engine
    // refuses it inside one); the file is only read. 3031 when its key does
    // not open it. Detach lets it go; Close does too.
    void Attach(Database& other, const QString& alias);
    void Detach(const QString& alias);

    // Raw handle for the code that needs the engine directly (benchmarks).
    void* Handle() const;

private:
    friend class Workspace;
    friend class Transaction;
    friend class QueryWatch;
    friend std::shared_ptr<Database> CreateDatabase(Workspace&, const QString&, const QString&);
    explicit Database(std::shared_ptr<detail::DatabaseImpl> impl) : m_impl(std::move(impl)) {}
    std::shared_ptr<detail::DatabaseImpl> m_impl;
};

using DatabasePtr = std::shared_ptr<Database>;

// A workspace opens databases (one connection each) and runs the
// transactions over them (BeginTrans may nest up to 5 levels, as in Jet;
// inner levels are savepoints). Its databases stay open after the workspace
// object goes away, until they are closed or released; a transaction still
// open then is rolled back at once. Write through dao::Transaction below.
// Keyed files: PRAGMA key, then cipher_page_size 4096, kdf_iter 64000,
// cipher_use_hmac ON (HMAC-SHA1, PBKDF2-HMAC-SHA1 in this SQLCipher), and
// cache_size 64 MB (2 MB for the copies of the whole file); opening a keyed file takes about 50 ms.
class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Never creates a file: a missing file is 3024, a wrong password 3031,
    // a file that is no database (or empty) 3343, a damaged one (cut short,
    // malformed) 3049. An empty password opens an unkeyed file. exclusive:
    // no other seat may have it open (else 3045). A file this seat may not
    // write (the file or its folder) opens read-only: ReadOnly() tells.
    // A journal left by a seat that died while writing is undone first; a
    // seat that may not write cannot undo it and gets 3051 saying so.
    DatabasePtr OpenDatabase(const QString& path, const QString& password, bool exclusive = false,
                             bool readOnly = false);
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;
    int TransactionLevel() const;
    void Close();

    // How long a write transaction (or a statement outside one) may wait
    // for other seats in all before 3260.
    void SetBusyTimeout(int milliseconds);
    int BusyTimeout() const;

private:
    friend class Transaction;
    friend std::shared_ptr<Database> CreateDatabase(Workspace&, const QString&, const QString&);
    explicit Workspace(std::shared_ptr<detail::WorkspaceImpl> impl);
    std::shared_ptr<detail::WorkspaceImpl> m_impl;
};

// One transaction as a scope: begins on construction; Commit() commits it;
// leaving the scope otherwise (an exception, an early return) rolls it back,
// and the destructor never throws. Levels begun inside it and left open are
// committed or rolled back with it. A Commit refused with 3260 (other seats'
// reads held the file past the limit) leaves the transaction open: call
// Commit() again, or let it roll back; decide at once, never across a
// question: until then the refused commit keeps other seats from reading.
// The workspace must outlive it.
//     dao::Transaction tx(ws);
//     ... writes ...
//     tx.Commit();
class Transaction {
public:
    explicit Transaction(Workspace& ws);
    // The same on the workspace that opened `db`, for code that is handed a
    // database only (3420 when the database is closed or its workspace gone).
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();
    void Rollback();
    bool Active() const;   // begun and not yet committed or rolled back

private:
    Workspace* m_ws;
    std::unique_ptr<Workspace> m_own;   // the database's workspace, held while the transaction needs it
    int m_level = 0;
};

// A new keyed file (refuses an existing one, 3204) holding only the layer's
// helper tables; an empty password makes an unkeyed file.
DatabasePtr CreateDatabase(Workspace& ws, const QString& path, const QString& password);

// Copies srcPath into a NEW file dstPath keyed with newPassword (refuses an
// existing dst, 3204), through sqlcipher_export in one read transaction; the
// source is opened with password. Every table of the new file must hold as
// many rows as the source held in that transaction, and the new file must
// open with newPassword; else it is removed and 3049 thrown. Reading every
// page of it back (Database::QuickCheck) is the caller's. Where other seats
// have the source open, it is first copied as it stands (CopyDatabase) into
// the temporary folder and the export reads that copy: the other seats wait
// only for that short copy, not for the whole export.
void CompactDatabase(const QString& srcPath, const QString& dstPath, const QString& password,
                     const QString& newPassword);

// A byte-for-byte copy of srcPath as it stands at one moment, into the NEW
// file dstPath (3204 when it exists). The file is read in steps of a few MB,
// each under the engine's shared lock, so a seat's commit waits at most for
// one step; blocks that seats rewrote between steps are read again until a
// pass sees no commit, and at the latest the last pass reads the whole file
// under one shared lock (about 0.2 s for 1.8 GB on a local disk, see
// SteppedCopy in DaoCopy.cpp). A write that a seat left unfinished is
// undone before. The source must open with password
// (3031, 4343, 3343 as for OpenDatabase). A failure removes dstPath. The copy
// is not synced to the disk: that is the caller's.
void CopyDatabase(const QString& srcPath, const QString& dstPath, const QString& password);
// For tests: the copies above read `stepBytes` per step (0: the usual step)
// and call `afterStep` after each step of a pass read in steps, when no lock
// is held on the source.
void SetCopyStepsForTests(qint64 stepBytes, std::function<void()> afterStep);

// ---- Replacing a file that other seats share -------------------------------
// Holds a database file so that no other seat can have it open while it is
// replaced (the compaction in place, the restore). Made only where no other
// seat has the file open (else 3045); from then on every seat that tries to
// open it is refused with 3045 at once, until the hold is released. The file
// itself is not read until TableNames or ExportTo asks for it, so a damaged
// file can be held and replaced as well. Put the new file in place (rename
// it over the held path) before releasing: a seat that opens the path after
// that finds the new file. Where the file system has no locks of this kind
// the hold is the engine's exclusive lock, taken when the file is first read.
class ExclusiveFile {
public:
    // 3024 for a missing file, 3051 for a folder, 3045 while another seat
    // (another connection, also of this process) has the file open.
    explicit ExclusiveFile(const QString& path);
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // The tables of the held file (helper tables included), read with
    // `password` (3031 for another password, 3343 for no database).
    QStringList TableNames(const QString& password);
    // A compacted copy of the held file, through this same connection (a
    // second one would count as another seat), into the NEW file `newPath`
    // (3204 when it exists) keyed with `password`, the one the held file is
    // read with. A failure removes what was written of the new file.
    void ExportTo(const QString& newPath, const QString& password);
    // Lets go of the file; the destructor does it too.
    void Release();

private:
    std::unique_ptr<detail::DatabaseImpl> m_conn;
    bool m_keyed = false;
    void key(const QString& password);
};

// ---- A query a person started ---------------------------------------------
// A read holds the file's read lock for as long as its statement runs, and
// another seat's commit waits for that lock (a payment gives up after its
// busy timeout). A statement a person composed may run for ever. So while a
// QueryWatch lives, every statement its database runs outside a write
// transaction can be stopped in the middle:
// - by the person: `tick` is called about every kTickMs while a statement
//   is in the engine, with the time since the watch began; answering true
//   stops it (errQueryCancelled);
// - by the time limit, counted from the watch's start (errQueryTimeLimit,
//   its text naming the limit in seconds);
// - for the other seats: when another seat has been waiting to write (it
//   holds the file's reserved lock) for kGiveWayMs, the read stops
//   (errQueryGaveWay), so that a writer never waits much more than a second
//   for a person's list.
// The statement then throws the DaoError of its reason. A stopped watch
// stops every further statement of its database at once: nothing read after
// a stop can pass for the whole result. Writes and statements inside a
// write transaction are never stopped (that would undo the transaction).
// `stopped` is called with that error as soon as the stop is decided.
//
// `tick` may turn the event loop (a progress window's input). While it runs
// the statement is still in the middle of its work, so this layer refuses
// every other statement (errInUse) and leaves half-read recordsets alone
// until it is over; keeping other commands from starting meanwhile (a modal
// window) is the caller's part.
//
// The engine looks at none of this inside one step: while a watch lives, a
// text may be at most kTextLimit bytes and a LIKE or GLOB pattern at most
// kPatternLimit bytes (longer ones fail the statement with a message saying
// so), so that one call of a function ends soon on any input. LIKE and
// GLOB themselves match in text × pattern steps on every connection.
//
// A watch made while another one lives on the same database does nothing:
// the outer one governs.
class QueryWatch {
public:
    struct Options {
        int timeLimitMs = 0;                            // 0: no limit
        std::function<bool(qint64 elapsedMs)> tick;     // true: the person cancelled
        std::function<void(const DaoError& why)> stopped;
    };
    static constexpr int kTickMs = 50;
    static constexpr int kGiveWayMs = 1000;
    static constexpr int kTextLimit = 64 * 1024;
    static constexpr int kPatternLimit = 1000;

    QueryWatch(Database& db, Options options);
    ~QueryWatch();
    QueryWatch(const QueryWatch&) = delete;
    QueryWatch& operator=(const QueryWatch&) = delete;
    // The number of the reason it stopped a statement; 0 while it has not.
    int Stopped() const;

private:
    std::shared_ptr<detail::DatabaseImpl> m_db;
    std::unique_ptr<detail::QueryWatchState> m_state;
};

// Functions registered here are created on every connection opened afterwards.
void RegisterFunction(const QString& name, int nArgs, SqlFunction fn);

// The default busy timeout of new workspaces (ms).
constexpr int kDefaultBusyTimeout = 5000;

// Values as the layer stores them (for code that builds SQL parameters).
QString DateToText(const QDate& date);              // yyyy-MM-dd
QString DateTimeToText(const QDateTime& dateTime);  // yyyy-MM-dd HH:mm:ss
// A QVariant prepared for binding: dates become ISO text, bools 1/0.
QVariant ToStorage(const QVariant& value);

}  // namespace dao
