// The one transaction of the import: every table emptied, every table filled
// from the backup, all or nothing.
#include "admin/DataInPlan.h"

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

// The backup's counter of an AutoNumber table, where it keeps one.
qint64 BackupCounter(dao::Database& source, const QString& table)
{
    try {
        auto rs = source.OpenRecordset(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                                       dao::dbOpenSnapshot, {table});
        return rs->Eof() ? 0 : rs->Value(0).toLongLong();
    } catch (const dao::DaoError&) {
        return 0;
    }
}

long RowCount(dao::Database& db, const QString& table)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuoteIdent(table)), dao::dbOpenSnapshot);
    return long(rs->Value(0).toLongLong());
}

// Empties the live table and copies the backup's rows into it; the number
// of rows copied.
long CopyTable(dao::Database& live, dao::Database& source, const QString& table, const ImportProgress& progress)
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
                if (number.toLongLong() != reserved.toLongLong())
                    live.Execute(renumber, {number, reserved});
                highest = qMax(highest, number.toLongLong());
            } else {
                highest = qMax(highest, reserved.toLongLong());
            }
        }
        ++done;
        if (progress)
            progress(table, done, total);
    }
    if (autoTo >= 0) {
        // New numbers go on from the backup's, not from those handed out
        // for the rows on their way in.
        const qint64 counter = qMax(highest, BackupCounter(source, table));
        live.Execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {counter, table});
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
        for (const QString& name : EmptyOrder()) {
            table = name;
            live.Execute(QStringLiteral("DELETE FROM %1").arg(QuoteIdent(name)));
        }
        for (const QString& name : CopyOrder()) {
            table = name;
            outcome.copied.append({name, CopyTable(live, source, name, progress)});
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
