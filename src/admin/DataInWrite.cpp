// The one transaction of the import: every table emptied, every table filled
// from the backup, all or nothing.
#include "admin/DataInPlan.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/dao/Dao.h"
#include "admin/DataInCopy.h"
#include "admin/DataInNames.h"
#include "core/db/OperatorPassword.h"

namespace datain {

namespace {

using dao::QuoteIdent;

const QString kSysUser = QStringLiteral("SysUser");
const QString kPassword = QStringLiteral("Password");

// A password as it is stored: an older backup holds operators' passwords in
// the clear, and the live file never should.
QVariant StoredPassword(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return value;
    const QString text = value.toString();
    if (text.isEmpty() || OperatorPassword::IsHashed(text))
        return value;
    return OperatorPassword::Hash(text);
}

// The counter of an AutoNumber table in `db`, where the file keeps one.
qint64 Counter(dao::Database& db, const QString& table)
{
    try {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                                   dao::dbOpenSnapshot, {table});
        return rs->Eof() ? 0 : rs->Value(0).toLongLong();
    } catch (const dao::DaoError&) {
        return 0;
    }
}

// An AutoNumber is a Long: the counter goes on from the highest number by
// one, so the highest a backup may bring is one below the largest Long.
constexpr qint64 kLastNumberToGoOnFrom = std::numeric_limits<qint32>::max() - 1;

// A number of the backup's AutoNumber (or its counter) that the counter
// could not go on from is refused, and the import with it.
qint64 CheckedNumber(const QVariant& value, const QString& field)
{
    bool isNumber = false;
    const qint64 number = value.toLongLong(&isNumber);
    if (!isNumber || number < std::numeric_limits<qint32>::min() || number > kLastNumberToGoOnFrom)
        throw dao::DaoError(dao::errConversion,
                            QStringLiteral("备份数据中的%1 %2 超出了自动编号的范围（最大 %3），新的编号不能接着它编下去。")
                                .arg(field, value.toString())
                                .arg(kLastNumberToGoOnFrom));
    return number;
}

long RowCount(dao::Database& db, const QString& table)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuoteIdent(table)), dao::dbOpenSnapshot);
    return long(rs->Value(0).toLongLong());
}

// The schema name under which the live connection reads the backup.
const QString kBackup = QStringLiteral("备份");

std::optional<qint64> Whole(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// One table of the backup into the emptied live table, in the backup's row
// order. The rows whose every value the live fields store as they are go
// across a stretch at a time in one statement each; any other row is set
// field by field through the live table, as a person's entry would be.
class TableCopy {
public:
    TableCopy(dao::Database& live, dao::Database& source, const QString& table, const ImportProgress& progress)
        : live(live), source(source), table(table), progress(progress)
    {
        const std::optional<dao::TableDef> from = source.GetTableDef(table);
        const std::optional<dao::TableDef> to = live.GetTableDef(table);
        if (!from || !to)
            throw dao::DaoError(dao::errNoSuchTable, QStringLiteral("找不到数据表 '%1'。").arg(table));
        QStringList into, read, kept;
        bool sameFields = from->Fields.size() == to->Fields.size();
        for (int i = 0; sameFields && i < from->Fields.size(); ++i)
            sameFields = from->Fields.at(i).Name.compare(to->Fields.at(i).Name, Qt::CaseInsensitive) == 0;
        for (const dao::FieldDef& f : from->Fields) {
            const auto target = std::find_if(to->Fields.begin(), to->Fields.end(), [&](const dao::FieldDef& t) {
                return t.Name.compare(f.Name, Qt::CaseInsensitive) == 0;
            });
            if (target == to->Fields.end())
                continue;
            const QString column = QuoteIdent(f.Name);
            into << QuoteIdent(target->Name);
            read << column;
            if (target->AutoIncrement) {
                numberField = target->Name;
                kept << NumberToGoOnFrom(column);
            } else if (table.compare(kSysUser, Qt::CaseInsensitive) == 0
                       && f.Name.compare(kPassword, Qt::CaseInsensitive) == 0) {
                // A password comes across only when there is none to hash.
                kept << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
            } else {
                kept << StoredAsIs(f, *target, column);
            }
        }
        const QString backupTable = QuoteIdent(kBackup) + QLatin1Char('.') + QuoteIdent(table);
        insert = read.isEmpty()
                     ? QString()
                     : QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4 WHERE rowid BETWEEN ? AND ? ORDER BY rowid")
                           .arg(QuoteIdent(table), into.join(QLatin1Char(',')), read.join(QLatin1Char(',')), backupTable);
        other = QStringLiteral("SELECT rowid FROM %1 WHERE rowid BETWEEN ? AND ? AND (%2) IS NOT 1 ORDER BY rowid LIMIT 1")
                    .arg(backupTable, read.isEmpty() ? QStringLiteral("0") : kept.join(QStringLiteral(" AND ")));
        next = QStringLiteral("SELECT min(rowid) FROM %1 WHERE rowid >= ?").arg(backupTable);
        if (sameFields) {
            whole = QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2").arg(QuoteIdent(table), backupTable);
            anyOther = QStringLiteral("SELECT 1 FROM %1 WHERE (%2) IS NOT 1 LIMIT 1")
                           .arg(backupTable, read.isEmpty() ? QStringLiteral("0") : kept.join(QStringLiteral(" AND ")));
        }
    }

    // Copies every row; the number of rows copied.
    long Run()
    {
        // A backup table of the live table's fields in their order, every
        // value as the live fields store it: the engine copies it whole, and
        // builds each index in its order instead of row by row. What it
        // copied is all there was, so the rows need no counting first.
        if (!whole.isEmpty() && Scalar(anyOther, {}).isNull()) {
            total = live.Execute(whole);
            Done(total);
            return done;
        }
        total = RowCount(source, table);
        qint64 from = std::numeric_limits<qint64>::min();
        for (;;) {
            const std::optional<qint64> first = Whole(Scalar(next, {from}));
            if (!first)
                break;
            // A stretch of rowids, up to the largest there is.
            constexpr qint64 top = std::numeric_limits<qint64>::max();
            const qint64 last = *first > top - (kStretch - 1) ? top : *first + (kStretch - 1);
            const std::optional<qint64> odd = Whole(Scalar(other, {*first, last}));
            if ((!odd || *odd > *first) && !insert.isEmpty())
                Done(live.Execute(insert, {*first, odd ? *odd - 1 : last}));
            if (odd) {
                OneRow(*odd);
                Done(1);
            }
            const qint64 reached = odd ? *odd : last;
            if (reached == top)
                break;
            from = reached + 1;
        }
        if (to)
            to->Close();
        return done;
    }

    // The AutoNumber field of the live table that the backup fills, or "".
    QString numberField;

private:
    // Rowids per statement: the bar moves on while a large table is copied,
    // and the pages the check has just read are still in the cache when
    // the copy reads them again.
    static constexpr qint64 kStretch = 50000;

    QVariant Scalar(const QString& sql, const QVariantList& params)
    {
        auto rs = live.OpenRecordset(sql, dao::dbOpenSnapshot, params);
        return rs->Eof() ? QVariant() : rs->Value(0);
    }

    void Done(long rows)
    {
        if (rows <= 0)
            return;
        done += rows;
        if (progress)
            progress(table, done, total);
    }

    // The row at `rowid` of the backup, field by field through the live table.
    void OneRow(qint64 rowid)
    {
        dao::RecordsetPtr from = source.OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(QuoteIdent(table)), dao::dbOpenSnapshot, {rowid});
        if (!to) {
            to = live.OpenRecordset(table, dao::dbOpenTable);
            MapFields(from->Fields(), to->Fields());
        }
        to->AddNew();
        const QVariant reserved = autoTo >= 0 ? to->Value(autoTo) : QVariant();
        for (int i = 0; i < into.size(); ++i) {
            if (into.at(i) < 0)
                continue;
            to->SetValue(into.at(i), i == password ? StoredPassword(from->Value(i)) : from->Value(i));
        }
        to->Update();
        // The layer hands out the next number on AddNew; the row takes the
        // backup's own number, which receipts and the history show.
        if (autoFrom >= 0) {
            const QVariant number = from->Value(autoFrom);
            if (number.isValid() && !number.isNull()) {
                const qint64 n = CheckedNumber(number, from->Fields().Item(autoFrom).Name());
                if (n != reserved.toLongLong())
                    live.Execute(QStringLiteral("UPDATE main.%1 SET %2 = ? WHERE %2 = ?")
                                     .arg(QuoteIdent(table), QuoteIdent(to->Fields().Item(autoTo).Name())),
                                 {n, reserved});
            }
        }
        from->Close();
    }

    // Field i of the backup goes to field `into[i]` of the live table (-1:
    // the live table has no such field). The AutoNumber is set apart.
    void MapFields(const dao::Fields& fromFields, const dao::Fields& toFields)
    {
        for (int i = 0; i < fromFields.Count(); ++i) {
            const QString name = fromFields.Item(i).Name();
            int target = -1;
            for (int j = 0; j < toFields.Count(); ++j)
                if (toFields.Item(j).Name().compare(name, Qt::CaseInsensitive) == 0)
                    target = j;
            if (target >= 0 && toFields.Item(target).AutoIncrement()) {
                autoFrom = i;
                autoTo = target;
                target = -1;
            }
            if (target >= 0 && table.compare(kSysUser, Qt::CaseInsensitive) == 0
                && name.compare(kPassword, Qt::CaseInsensitive) == 0)
                password = i;
            into << target;
        }
    }

    dao::Database& live;
    dao::Database& source;
    const QString table;
    const ImportProgress& progress;
    QString insert, other, next, whole, anyOther;
    long total = 0;
    long done = 0;
    dao::RecordsetPtr to;
    QList<int> into;
    int autoFrom = -1, autoTo = -1, password = -1;
};

// Empties the live table and copies the backup's rows into it; the number
// of rows copied. `liveCounter`: the table's counter in the live file before
// the import.
long CopyTable(dao::Database& live, dao::Database& source, const QString& table, qint64 liveCounter,
               const ImportProgress& progress)
{
    live.Execute(QStringLiteral("DELETE FROM main.%1").arg(QuoteIdent(table)));
    TableCopy copy(live, source, table, progress);
    const long done = copy.Run();
    if (!copy.numberField.isEmpty()) {
        // New numbers go on from the highest ever handed out, in the backup
        // or in the live file: numbers the live file gave after the backup
        // was made are printed on receipts already, and are never given
        // again. Not from those handed out for the rows on their way in.
        const QString counterName = QStringLiteral("%1的计数").arg(copy.numberField);
        auto rs = live.OpenRecordset(
            QStringLiteral("SELECT max(%1) FROM main.%2").arg(QuoteIdent(copy.numberField), QuoteIdent(table)),
            dao::dbOpenSnapshot);
        const qint64 highest = qMax<qint64>(0, rs->Eof() ? 0 : rs->Value(0).toLongLong());
        rs->Close();
        const qint64 counter =
            qMax(qMax(highest, CheckedNumber(Counter(source, table), counterName)), liveCounter);
        live.Execute(QStringLiteral("UPDATE main.sqlite_sequence SET seq = ? WHERE name = ?"), {counter, table});
        live.Execute(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, ?2 "
                                    "WHERE NOT EXISTS (SELECT 1 FROM main.sqlite_sequence WHERE name = ?1)"),
                     {table, counter});
    }
    return done;
}

// The backup read through the live connection while the import runs.
class AttachedBackup {
public:
    AttachedBackup(dao::Database& live, dao::Database& source) : live(live) { live.Attach(source, kBackup); }
    ~AttachedBackup()
    {
        try {
            live.Detach(kBackup);
        } catch (...) {
        }
    }
    AttachedBackup(const AttachedBackup&) = delete;
    AttachedBackup& operator=(const AttachedBackup&) = delete;

private:
    dao::Database& live;
};

}  // namespace

ImportOutcome ImportTables(dao::Workspace& ws, dao::Database& live, dao::Database& source, const ImportProgress& progress)
{
    ImportOutcome outcome;
    QString table;
    try {
        // A name the login list would show like another's refuses the
        // backup before anything is written.
        table = kSysUser;
        const QList<QPair<QString, QString>> renamed = OperatorNamesToStore(source);
        table.clear();
        // Before the transaction: the engine attaches no file inside one.
        AttachedBackup backup(live, source);
        dao::Transaction tx(ws);
        // The live counters as they stand before any row goes.
        QHash<QString, qint64> liveCounters;
        for (const QString& name : CopyOrder())
            liveCounters.insert(name, Counter(live, name));
        for (const QString& name : EmptyOrder()) {
            table = name;
            live.Execute(QStringLiteral("DELETE FROM main.%1").arg(QuoteIdent(name)));
        }
        for (const QString& name : CopyOrder()) {
            table = name;
            outcome.copied.append({name, CopyTable(live, source, name, liveCounters.value(name), progress)});
            // The operator and every row he wrote keep one spelling of his name.
            StoreRenamedOperators(live, name, renamed);
        }
        table.clear();
        tx.Commit();
        outcome.ok = true;
    } catch (const platform::NumberedError& e) {
        outcome.number = e.Number();
        outcome.description = e.Description();
    } catch (const std::exception& e) {
        outcome.number = -1;
        outcome.description = QString::fromUtf8(e.what());
    }
    if (!outcome.ok) {
        outcome.table = table;
        outcome.copied.clear();
    }
    return outcome;
}

}  // namespace datain
