// The one transaction of the import: every table emptied, every table filled
// from the backup, all or nothing.
#include "admin/DataInPlan.h"

#include <QHash>

#include <limits>

#include "platform/dao/Dao.h"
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

// Empties the live table and copies the backup's rows into it; the number
// of rows copied. `liveCounter`: the table's counter in the live file before
// the import.
long CopyTable(dao::Database& live, dao::Database& source, const QString& table, qint64 liveCounter,
               const ImportProgress& progress)
{
    live.Execute(QStringLiteral("DELETE FROM %1").arg(QuoteIdent(table)));
    const long total = RowCount(source, table);
    dao::RecordsetPtr from = source.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QuoteIdent(table)),
                                                  dao::dbOpenSnapshot);
    dao::RecordsetPtr to = live.OpenRecordset(table, dao::dbOpenTable);

    // Field i of the backup goes to field `into[i]` of the live table (-1:
    // the live table has no such field). The AutoNumber is set apart.
    const dao::Fields fromFields = from->Fields();
    const dao::Fields toFields = to->Fields();
    QList<int> into;
    int autoFrom = -1, autoTo = -1, password = -1;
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
    const QString renumber = autoTo < 0 ? QString()
                                        : QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                              .arg(QuoteIdent(table), QuoteIdent(toFields.Item(autoTo).Name()));

    long done = 0;
    qint64 highest = 0;
    for (; !from->Eof(); from->MoveNext()) {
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
                const qint64 n = CheckedNumber(number, fromFields.Item(autoFrom).Name());
                if (n != reserved.toLongLong())
                    live.Execute(renumber, {n, reserved});
                highest = qMax(highest, n);
            } else {
                highest = qMax(highest, reserved.toLongLong());
            }
        }
        ++done;
        if (progress)
            progress(table, done, total);
    }
    if (autoTo >= 0) {
        // New numbers go on from the highest ever handed out, in the backup
        // or in the live file: numbers the live file gave after the backup
        // was made are printed on receipts already, and are never given
        // again. Not from those handed out for the rows on their way in.
        const QString counterName = QStringLiteral("%1的计数").arg(toFields.Item(autoTo).Name());
        const qint64 counter =
            qMax(qMax(highest, CheckedNumber(Counter(source, table), counterName)), liveCounter);
        live.Execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {counter, table});
        live.Execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 "
                                    "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)"),
                     {table, counter});
    }
    from->Close();
    to->Close();
    return done;
}

}  // namespace

ImportOutcome ImportTables(dao::Workspace& ws, dao::Database& live, dao::Database& source, const ImportProgress& progress)
{
    ImportOutcome outcome;
    QString table;
    try {
        dao::Transaction tx(ws);
        // The live counters as they stand before any row goes.
        QHash<QString, qint64> liveCounters;
        for (const QString& name : CopyOrder())
            liveCounters.insert(name, Counter(live, name));
        for (const QString& name : EmptyOrder()) {
            table = name;
            live.Execute(QStringLiteral("DELETE FROM %1").arg(QuoteIdent(name)));
        }
        for (const QString& name : CopyOrder()) {
            table = name;
            outcome.copied.append({name, CopyTable(live, source, name, liveCounters.value(name), progress)});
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
