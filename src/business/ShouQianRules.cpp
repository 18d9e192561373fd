/*
 * Issues authorisation codes and searches subscribers for the discount form. IssueCode adds a
 * youhui row under the shown code and, when that code is already taken, replaces it with codes
 * built from the System counter until one is free. It then stores the counter one past the last
 * value used, all inside one transaction. SearchSubscribers tries the search fields one at a time
 * and returns the first field's matches.
 */
#include "business/ShouQianRules.h"

#include <optional>

#include "business/SubscriberSearch.h"
#include "core/common/VbConv.h"

namespace business {

namespace {
const QString kTable = QStringLiteral("youhui");
const QString kCode = QStringLiteral("授权码");
}  // namespace

QString ShouQianCode(qint64 number)
{
    // Pads to five digits: 42 gives "00042".
    return vb::Format(number, QStringLiteral("00000"));
}

qint64 ShouQianCounter(dao::Database& db)
{
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral(R"(SELECT "ShouQian" FROM "System")"), dao::dbOpenSnapshot);
    // A System table with no row is reported as a no-current-record error.
    if (rs->Eof())
        throw dao::DaoError(dao::errNoCurrentRecord, QStringLiteral("没有当前记录。"));
    return rs->Value(0).toLongLong();
}

IssuedCode IssueCode(dao::Database& db, const QString& shownCode, const DiscountCodeRow& row)
{
    dao::Transaction tx(db);
    dao::RecordsetPtr rs = db.OpenRecordset(kTable, dao::dbOpenTable);
    rs->AddNew();
    rs->SetValue(QStringLiteral("用户流水号"), row.serial);
    rs->SetValue(QStringLiteral("优惠金额"), row.amount);
    rs->SetValue(QStringLiteral("备注"), row.remark);
    rs->SetValue(QStringLiteral("授权人"), row.issuer);
    rs->SetValue(QStringLiteral("授权时间"), row.issued);
    rs->SetValue(kCode, shownCode);

    // The first write holds the file for this seat until the commit: the
    // counter read after it is the one every other seat will see raised.
    std::optional<qint64> counter;
    QString code = shownCode;
    for (;;) {
        try {
            rs->Update();
            break;
        } catch (const dao::DaoError& e) {
            const QStringList keys = e.KeyFields();
            // Only a duplicate key on 授权码, or one whose key fields are not reported, leads to a
            // retry; every other error propagates.
            if (e.Number() != dao::errDuplicateKey || (!keys.isEmpty() && !keys.contains(kCode, Qt::CaseInsensitive)))
                throw;
            // The counter is read once, at the first collision, and then advanced locally for each
            // further collision.
            if (!counter)
                counter = ShouQianCounter(db);
            *counter += 1;
            code = ShouQianCode(*counter);
            rs->SetValue(kCode, code);
        }
    }
    // Even without a collision the counter advances, so the next shown code moves on.
    if (!counter)
        counter = ShouQianCounter(db);
    // If System holds 40 and the shown code collides once, "00041" is stored and System becomes
    // 42. Without a collision, the shown code is kept and System becomes 41.
    const qint64 next = *counter + 1;
    if (db.Execute(QStringLiteral(R"(UPDATE "System" SET "ShouQian" = ?)"), {next}) == 0)
        throw dao::DaoError(dao::errNoCurrentRecord, QStringLiteral("没有当前记录。"));
    tx.Commit();
    return {code, next};
}

QString LiteralContainsPattern(const QString& text)
{
    // The escaped text is wrapped in % so it matches anywhere in the field, with its own % and _
    // taken literally.
    return QLatin1Char('%') + dao::LikeText(text, false) + QLatin1Char('%');
}

SubscriberMatches SearchSubscribers(dao::Database& db, const QString& typed, int maxRows)
{
    SubscriberMatches out;
    // The business window's bounds: no control character, at most the
    // longest field's length.
    const QString text = BoundSearchText(typed, false);
    // An empty bounded text or a non-positive limit returns no rows and no field.
    if (text.isEmpty() || maxRows <= 0)
        return out;
    const QString pattern = LiteralContainsPattern(text);
    for (const char* f : kShouQianSearchFields) {
        const QString field = QString::fromUtf8(f);
        // Rows come in rowid order, at most maxRows per field, and the field name is quoted as an
        // identifier.
        dao::RecordsetPtr rs = db.OpenRecordset(
            QStringLiteral(R"(SELECT "流水号","用户编号","用户名称","用户地址" FROM "用户资料"
                              WHERE %1 LIKE ? ESCAPE '\' ORDER BY rowid LIMIT ?)")
                .arg(dao::QuoteIdent(field)),
            dao::dbOpenSnapshot, {pattern, maxRows});
        for (; !rs->Eof(); rs->MoveNext())
            out.rows.append({rs->Value(0).toString(), rs->Value(1).toString(), rs->Value(2).toString(),
                             rs->Value(3).toString()});
        rs->Close();
        // The first field with any match wins, so later fields are never searched. `full` tells
        // the caller that the limit may have cut the list.
        if (!out.rows.isEmpty()) {
            out.field = field;
            out.full = out.rows.size() >= maxRows;
            return out;
        }
    }
    return out;
}

}  // namespace business
