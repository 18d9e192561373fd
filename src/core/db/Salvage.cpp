#include "core/db/Salvage.h"

#include "core/db/Backup.h"
#include "platform/dao/Dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <unistd.h>

namespace {

using dao::QuoteIdent;

constexpr qint64 kFirstRow = std::numeric_limits<qint64>::min();
constexpr qint64 kLastRow = std::numeric_limits<qint64>::max();

// The engine directly: the rows of a damaged file are read statement by
// statement, and a statement that fails on a page must be finished before
// the next one, so that the engine forgets the page it could not read.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s_);
            s_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return s_ != nullptr; }
    sqlite3_stmt* operator*() const { return s_; }
    int Step() { return sqlite3_step(s_); }

private:
    sqlite3_stmt* s_ = nullptr;
};

[[noreturn]] void Fail(sqlite3* db, int number, const QString& what)
{
    throw dao::DaoError(number, what + QStringLiteral("（%1）").arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

QString Text(sqlite3_stmt* s, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
}

struct SchemaItem {
    QString type, name, sql;
};

// Every table, index, view and trigger the file declares, in the order it
// declared them. Without these nothing can be saved.
QList<SchemaItem> ReadSchema(sqlite3* db)
{
    const QString unreadable = QStringLiteral("数据表的定义已无法读出，数据不能修复");
    Statement s(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
    if (!s.Ok())
        Fail(db, dao::errCorrupt, unreadable);
    QList<SchemaItem> items;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW)
        items.append({Text(*s, 0), Text(*s, 1), Text(*s, 2)});
    if (rc != SQLITE_DONE)
        Fail(db, dao::errCorrupt, unreadable);
    return items;
}

bool IsEngineTable(const QString& name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

bool Exists(sqlite3* db, const QString& name)
{
    Statement s(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE"));
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(*s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    return s.Ok() && s.Step() == SQLITE_ROW;
}

struct Columns {
    QStringList names;
    bool rowidAlias = false;   // an INTEGER PRIMARY KEY: the column is the row number
};

// Read from the definition the engine keeps in memory: no page of the table
// is needed.
Columns ReadColumns(sqlite3* db, const QString& table)
{
    Columns c;
    Statement s(db, QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdent(table)));
    if (!s.Ok())
        return c;
    int keys = 0;
    bool integerKey = false;
    while (s.Step() == SQLITE_ROW) {
        c.names << Text(*s, 1);
        if (sqlite3_column_int(*s, 5) > 0) {
            ++keys;
            integerKey = Text(*s, 2).trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    }
    c.rowidAlias = keys == 1 && integerKey;
    return c;
}

enum class Seek { Found, End, Failed };

// The first row number from `from` on, as far as the engine can reach it:
// only the pages on the way to that row are read, not the row's data.
Seek FirstRowFrom(sqlite3* db, const QString& table, qint64 from, qint64* found)
{
    Statement s(db, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT 1").arg(QuoteIdent(table)));
    if (!s.Ok())
        return Seek::Failed;
    sqlite3_bind_int64(*s, 1, from);
    const int rc = s.Step();
    if (rc == SQLITE_ROW) {
        *found = sqlite3_column_int64(*s, 0);
        return Seek::Found;
    }
    return rc == SQLITE_DONE ? Seek::End : Seek::Failed;
}

// The number of rows of `table` by one of its indexes that can be read
// whole: every index holds one entry per row (a partial one does not and is
// not asked), so this counts rows whose own page is lost.
std::optional<qint64> RowsByIndex(sqlite3* db, const QString& table)
{
    QStringList indexes;
    {
        Statement list(db, QStringLiteral("PRAGMA index_list(%1)").arg(QuoteIdent(table)));
        if (!list.Ok())
            return std::nullopt;
        while (list.Step() == SQLITE_ROW)
            if (sqlite3_column_count(*list) < 5 || sqlite3_column_int(*list, 4) == 0)
                indexes << Text(*list, 1);
    }
    for (const QString& index : indexes) {
        Statement s(db, QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(QuoteIdent(table), QuoteIdent(index)));
        if (!s.Ok())
            continue;
        qint64 rows = 0;
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW)
            ++rows;
        if (rc == SQLITE_DONE)
            return rows;
    }
    return std::nullopt;
}

// Copies the readable rows of one table from `src` into the same table of
// `dst` (inside the caller's transaction).
TableSalvage CopyTable(sqlite3* src, sqlite3* dst, const QString& table)
{
    TableSalvage out;
    out.table = table;
    const Columns cols = ReadColumns(src, table);
    if (cols.names.isEmpty())
        return out;

    QStringList quoted;
    QStringList marks;
    for (const QString& name : cols.names) {
        quoted << QuoteIdent(name);
        marks << QStringLiteral("?");
    }
    const QString select = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ?1 ORDER BY rowid")
                               .arg(quoted.join(QLatin1Char(',')), QuoteIdent(table));
    // An INTEGER PRIMARY KEY is the row number itself; every other table
    // keeps its row numbers too, so its rows stay in the order they were
    // entered.
    const int offset = cols.rowidAlias ? 0 : 1;
    if (!cols.rowidAlias) {
        quoted.prepend(QStringLiteral("rowid"));
        marks << QStringLiteral("?");
    }
    Statement insert(dst, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(QuoteIdent(table), quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    if (!insert.Ok())
        Fail(dst, dao::errGeneral, QStringLiteral("不能在新数据文件中写入数据表“%1”").arg(table));

    qint64 next = kFirstRow;
    qint64 skipped = 0;       // rows passed over, counted by row number
    bool failed = false;      // some part of the table could not be read
    bool uncounted = false;   // rows were lost past every row number tried
    bool more = true;

    // Reads on from `next` until the end or the first row that fails;
    // answers the engine's last code.
    const auto readOn = [&]() {
        Statement s(src, select);
        if (!s.Ok())
            return SQLITE_ERROR;
        sqlite3_bind_int64(*s, 1, next);
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(*s, 0);
            if (offset)
                sqlite3_bind_int64(*insert, 1, rowid);
            for (int i = 0; i < cols.names.size(); ++i)
                sqlite3_bind_value(*insert, i + 1 + offset, sqlite3_column_value(*s, i + 1));
            const int written = insert.Step();
            sqlite3_reset(*insert);
            sqlite3_clear_bindings(*insert);
            if (written == SQLITE_DONE)
                ++out.rowsCopied;
            else if ((written & 0xff) == SQLITE_CONSTRAINT)
                ++skipped;   // a damaged row that breaks a key of its table cannot be kept
            else
                Fail(dst, dao::errGeneral, QStringLiteral("不能在新数据文件中写入数据表“%1”").arg(table));
            if (rowid == kLastRow) {
                more = false;
                return SQLITE_DONE;
            }
            next = rowid + 1;
        }
        return rc;
    };

    while (more) {
        if (readOn() == SQLITE_DONE)
            break;
        failed = true;
        qint64 at = 0;
        const Seek here = FirstRowFrom(src, table, next, &at);
        if (here == Seek::Found) {
            // The row is reached but its own data cannot be read.
            ++skipped;
            if (at == kLastRow)
                break;
            next = at + 1;
            continue;
        }
        if (here == Seek::End)
            break;
        // The page that holds `next` cannot be read: try further and
        // further on until a seek gets past it ...
        qint64 bad = next;
        std::optional<qint64> good;
        for (qint64 step = 1; next <= kLastRow - step; step *= 2) {
            if (FirstRowFrom(src, table, next + step, &at) != Seek::Failed) {
                good = next + step;
                break;
            }
            bad = next + step;
            // One more doubling would go past the largest row number there is.
            if (step > kLastRow / 2)
                break;
        }
        if (!good) {
            uncounted = true;
            break;
        }
        // ... then narrow down to the first row number past it.
        qint64 lo = bad, hi = *good;
        while (hi - lo > 1) {
            const qint64 mid = lo + (hi - lo) / 2;
            if (FirstRowFrom(src, table, mid, &at) == Seek::Failed)
                lo = mid;
            else
                hi = mid;
        }
        skipped += hi - next;
        next = hi;
    }

    if (!failed) {
        out.rowsLost = skipped;
        return out;
    }
    const std::optional<qint64> rows = RowsByIndex(src, table);
    if (rows && *rows >= out.rowsCopied) {
        out.rowsLost = *rows - out.rowsCopied;
    } else {
        out.lostCounted = false;
        out.rowsLost = uncounted ? -1 : skipped;
    }
    return out;
}

// The AutoNumber counters as the damaged file had them, where they are
// still readable, so no number handed out before is handed out again.
void CopyCounters(sqlite3* src, sqlite3* dst)
{
    Statement read(src, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
    if (!read.Ok())
        return;
    Statement raise(dst, QStringLiteral("UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2"));
    Statement add(dst, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 "
                                      "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)"));
    if (!raise.Ok() || !add.Ok())
        return;
    while (read.Step() == SQLITE_ROW) {
        for (Statement* s : {&raise, &add}) {
            sqlite3_bind_value(**s, 1, sqlite3_column_value(*read, 0));
            sqlite3_bind_int64(**s, 2, sqlite3_column_int64(*read, 1));
            if (s->Step() != SQLITE_DONE)
                Fail(dst, dao::errGeneral, QStringLiteral("不能在新数据文件中写入自动编号"));
            sqlite3_reset(**s);
        }
    }
}

void RemoveFile(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// The new file of a repair, beside the damaged one: ".<name>.XXXXXX.salvage".
const QString kSalvageSuffix = QStringLiteral(".salvage");

// A free name beside `live` for the new file, which the engine then makes.
QString NewSalvagePath(const QString& live)
{
    const QFileInfo info(live);
    QTemporaryFile reserve(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX%2").arg(info.fileName(), kSalvageSuffix)));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        throw dao::DaoError(errBackupPermission, QStringLiteral("不能在目录“%1”中写入文件，请确认该目录可写！")
                                                     .arg(QDir::toNativeSeparators(info.absolutePath())));
    const QString path = reserve.fileName();
    reserve.close();
    QFile::remove(path);
    return path;
}

QString DamagedName(const QString& live, const QDateTime& when, int n)
{
    QString name = live + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyMMdd-HHmmss"));
    if (n > 1)
        name += QStringLiteral("-%1").arg(n);
    return name;
}

// The damaged file under its dated name, while it is still held: a second
// name for the same file where the file system allows it, a copy where not.
// Never replaces a file that is there.
QString KeepDamaged(const QString& live)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int n = 1; n < 1000; ++n) {
        const QString kept = DamagedName(live, now, n);
        if (QFileInfo::exists(kept))
            continue;
        if (::link(QFile::encodeName(live).constData(), QFile::encodeName(kept).constData()) == 0)
            return kept;
        if (errno == EEXIST)
            continue;
        if (QFile::copy(live, kept))
            return kept;
        if (QFileInfo::exists(kept))
            continue;
        break;
    }
    throw dao::DaoError(errBackupPermission, QStringLiteral("不能在“%1”旁保留损坏的原数据文件，数据未作修复。")
                                                 .arg(QDir::toNativeSeparators(live)));
}

}  // namespace

QList<TableSalvage> SalvageRows(dao::Database& source, const QString& target, const QString& password,
                                const SalvageProgress& progress)
{
    sqlite3* src = static_cast<sqlite3*>(source.Handle());
    const QList<SchemaItem> schema = ReadSchema(src);

    dao::Workspace ws;
    dao::DatabasePtr out = dao::CreateDatabase(ws, target, password);
    QList<TableSalvage> result;
    try {
        {
            dao::Transaction tx(ws);
            sqlite3* dst = static_cast<sqlite3*>(out->Handle());
            QStringList tables;
            for (const SchemaItem& item : schema) {
                if (item.type != QLatin1String("table") || IsEngineTable(item.name))
                    continue;
                tables << item.name;
                // The helper tables a new file starts with are there already.
                out->Execute(Exists(dst, item.name) ? QStringLiteral("DELETE FROM %1").arg(QuoteIdent(item.name))
                                                    : item.sql);
            }
            // The rows below are written to the engine directly, inside the
            // transaction the statements above have begun.
            if (!tables.isEmpty() && sqlite3_get_autocommit(dst))
                throw dao::DaoError(dao::errTransaction, QStringLiteral("新数据文件的事务未能开始"));
            for (int i = 0; i < tables.size(); ++i) {
                if (progress)
                    progress(tables.at(i), i, int(tables.size()));
                result << CopyTable(src, dst, tables.at(i));
            }
            // Indexes are built from the rows kept, so a damaged index
            // comes back whole.
            for (const SchemaItem& item : schema)
                if (item.type != QLatin1String("table") && !IsEngineTable(item.name) && !Exists(dst, item.name))
                    out->Execute(item.sql);
            CopyCounters(src, dst);
            tx.Commit();
        }
        out->Close();
        ws.Close();
    } catch (...) {
        try {
            out->Close();
            ws.Close();
        } catch (...) {
        }
        out.reset();
        RemoveFile(target);
        throw;
    }
    return result;
}

qint64 RepairResult::RowsLost() const
{
    qint64 lost = 0;
    for (const TableSalvage& t : tables)
        lost += qMax<qint64>(0, t.rowsLost);
    return lost;
}

bool RepairResult::AnyRowsLost() const
{
    for (const TableSalvage& t : tables)
        if (t.rowsLost != 0)
            return true;
    return false;
}

RepairResult RepairLiveDatabase(const QString& live, const QString& password, const SalvageProgress& progress)
{
    RepairResult result;
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(live, password, /*exclusive*/ true);
    // What a repair cut off earlier left beside the file (its new file, the
    // copy on its way in) goes now: only a seat that holds the file alone,
    // as this one does, makes such files.
    RemoveLeftovers(live, kSalvageSuffix);
    RemoveLeftovers(live, kCopySuffix);
    const auto letGo = [&] {
        try {
            db->Close();
            ws.Close();
        } catch (...) {
        }
    };
    try {
        result.damage = db->IntegrityCheck();
    } catch (const dao::DaoError& e) {
        result.damage << e.Description();
    }
    if (result.damage.isEmpty()) {
        letGo();
        return result;
    }

    const QString salvaged = NewSalvagePath(live);
    QString kept;
    try {
        result.tables = SalvageRows(*db, salvaged, password, progress);
        kept = KeepDamaged(live);
        // This seat's connection would count as another seat.
        letGo();
        ReplaceLiveDatabase(salvaged, live, password);
    } catch (const std::exception& e) {
        letGo();
        RemoveFile(salvaged);
        if (!kept.isEmpty())
            QFile::remove(kept);
        const auto* numbered = dynamic_cast<const platform::NumberedError*>(&e);
        result.failureNumber = numbered ? numbered->Number() : -1;
        result.failure = numbered ? numbered->Description() : QString::fromUtf8(e.what());
        result.tables.clear();
        return result;
    }
    RemoveFile(salvaged);
    result.repaired = true;
    result.keptAs = kept;
    return result;
}

QString DamagedCopyPath(const QString& live, const QDateTime& when)
{
    for (int n = 1;; ++n) {
        const QString kept = DamagedName(live, when, n);
        if (!QFileInfo::exists(kept))
            return kept;
    }
}
