#include "business/SubscriberSearch.h"
#include "core/common/StoredText.h"

#include <algorithm>
#include <limits>

namespace business {

namespace {
QString like(const char* field)
{
    return dao::QuoteIdent(QString::fromUtf8(field)) + QStringLiteral(R"( LIKE :p ESCAPE '\')");
}

// Whole characters of `typed` without control characters, at most
// `maxLength` of them (a surrogate pair is one, a lone half none); with
// `wildcards` a run of "*" is one.
QString keptText(const QString& typed, bool wildcards, qsizetype maxLength)
{
    QString kept;
    kept.reserve(std::min<qsizetype>(typed.size(), maxLength));
    for (qsizetype i = 0; i < typed.size() && kept.size() < maxLength; ++i) {
        const QChar c = typed.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 < typed.size() && typed.at(i + 1).isLowSurrogate()) {
                // A pair that no longer fits is left out whole.
                if (kept.size() + 2 > maxLength)
                    break;
                kept += c;
                kept += typed.at(++i);
            }
            continue;
        }
        if (c.isLowSurrogate() || c.category() == QChar::Other_Control)
            continue;
        if (wildcards && c == QLatin1Char('*') && kept.endsWith(QLatin1Char('*')))
            continue;
        kept += c;
    }
    return kept;
}
}  // namespace

QString BoundSearchText(const QString& typed, bool wildcards)
{
    return keptText(typed, wildcards, kSearchMaxLength);
}

QString ContainsPattern(const QString& typed)
{
    const QString kept = keptText(typed, true, std::numeric_limits<qsizetype>::max());
    return QLatin1Char('%') + dao::LikeText(kept, true) + QLatin1Char('%');
}

QString FindExactSerial(dao::Database& db, const QString& typed)
{
    const QString text = BoundSearchText(typed, false);
    if (text.isEmpty())
        return QString();
    for (const char* sql : {R"(SELECT "流水号" FROM "用户资料" WHERE "流水号" = ?)",
                            R"(SELECT "流水号" FROM "用户资料" WHERE "用户编号" = ?)"}) {
        auto rs = db.OpenRecordset(QString::fromUtf8(sql), dao::dbOpenSnapshot, {text});
        if (!rs->Eof())
            return rs->Value(0).toString();
    }
    return QString();
}

FirstMatch FindFirstSubscriber(dao::Database& db, const QString& column, const QString& typed, bool contains)
{
    const QString value = BoundSearchText(typed, contains);
    if (value.isEmpty() && !typed.isEmpty())
        return {};
    const QString field = dao::QuoteIdent(column);
    const QString sql = contains
                            ? QStringLiteral("SELECT \"流水号\" FROM \"用户资料\" WHERE %1 LIKE ? ESCAPE '\\' LIMIT %2")
                                  .arg(field).arg(kTooMany + 1)
                            : QStringLiteral("SELECT \"流水号\" FROM \"用户资料\" WHERE %1 = ? COLLATE NOCASE LIMIT %2")
                                  .arg(field).arg(kTooMany + 1);
    dao::RecordsetPtr rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, {contains ? ContainsPattern(value) : value});
    FirstMatch m;
    if (rs->Eof()) {
        rs->Close();
        return m;
    }
    m.found = true;
    const QVariant serial = rs->Value(0);
    m.serial = core::Text(serial);
    long walked = 0;
    for (; !rs->Eof(); rs->MoveNext())
        ++walked;
    m.tooMany = walked > kTooMany;
    rs->Close();
    return m;
}

QString PartialPassSql()
{
    // The CASE names the first field that matches in a row; the deciding
    // field is the lowest over all rows. Rows that match nothing never leave
    // the engine.
    QString cases, any;
    for (int i = 0; i < 4; ++i) {
        cases += QStringLiteral(" WHEN %1 THEN %2").arg(like(kPartialFields[i])).arg(i);
        any += (i ? QStringLiteral(" OR ") : QString()) + like(kPartialFields[i]);
    }
    return QStringLiteral(R"(SELECT CASE%1 END, rowid FROM "用户资料" WHERE %2)").arg(cases, any);
}

QString PartialRowsSql(const QString& field)
{
    return QStringLiteral(R"(SELECT * FROM "用户资料" WHERE rowid BETWEEN :lo AND :hi AND %1 LIKE :p ESCAPE '\' LIMIT :n)")
        .arg(dao::QuoteIdent(field));
}

PartialMatches FindPartial(dao::Database& db, const QString& typed, int maxRows)
{
    const QString text = BoundSearchText(typed);
    if (text.isEmpty())
        return {};
    const QString pattern = ContainsPattern(text);

    // Which field decides, and where in the table its matches lie. The
    // phone comes first: its first match ends the pass.
    int best = 4;
    qint64 first = 0, last = std::numeric_limits<qint64>::max();
    bool whole = true;
    {
        auto pass = db.OpenRecordset(PartialPassSql(), dao::dbOpenSnapshot, {pattern});
        for (; !pass->Eof(); pass->MoveNext()) {
            const int f = pass->Value(0).toInt();
            const qint64 rowid = pass->Value(1).toLongLong();
            if (f < best) {
                best = f;
                first = rowid;
            }
            if (f == best)
                last = rowid;
            if (best == 0) {
                whole = false;
                break;
            }
        }
        // Leaving the pass early lets its statement go unread.
        pass->Close();
    }
    if (best == 4)
        return {};
    if (!whole)
        last = std::numeric_limits<qint64>::max();

    const QString field = QString::fromUtf8(kPartialFields[best]);
    auto rows = db.OpenRecordset(PartialRowsSql(field), dao::dbOpenSnapshot,
                                 {first, last, pattern, maxRows > 0 ? maxRows : -1});
    // Another seat may have changed the rows since the pass.
    if (rows->Eof())
        return {};
    return {field, rows};
}

}  // namespace business
