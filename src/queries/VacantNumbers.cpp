#include "queries/VacantNumbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/common/VbConv.h"
#include "platform/dao/Dao.h"

namespace queries {

namespace {

bool digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The leading number of a stored value; a value too large for any number
// lies outside every range.
bool leadingNumber(const QString& text, double* value)
{
    try {
        *value = vb::Val(text);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

TypedNumber SplitTyped(const QString& text)
{
    TypedNumber t;
    int first = 0;
    while (first < text.size() && !digit(text.at(first)))
        ++first;
    if (first == text.size()) {
        t.rest = text;
        return t;
    }
    t.hasDigit = true;
    t.prefix = text.left(first);
    t.rest = text.mid(first);
    t.value = vb::Val(t.rest);
    while (t.width < t.rest.size() && digit(t.rest.at(t.width)))
        ++t.width;
    return t;
}

QString VacantRange::Candidate(double n) const
{
    QString number = n == std::floor(n) ? QString::number(qint64(n)) : vb::CStr(n);
    if (number.size() < width)
        number.prepend(QString(width - number.size(), QLatin1Char('0')));
    return prefix + number;
}

VacantRange MakeRange(const TypedNumber& start, const TypedNumber& end)
{
    VacantRange r;
    r.prefix = end.hasDigit && !end.prefix.isEmpty() ? end.prefix : start.prefix;
    r.width = start.width;
    r.from = vb::CCur(start.value);
    r.to = vb::CCur(end.value);
    if (r.from > r.to)
        std::swap(r.from, r.to);
    return r;
}

RangeSize SizeOf(const VacantRange& r)
{
    const double span = r.to - r.from;
    if (span > 500000)
        return RangeSize::TooLarge;
    if (span > 100000)
        return RangeSize::Large;
    return RangeSize::Plain;
}

QSet<QString> NumbersInUse(dao::Database& db, const QString& table, const QString& field, const VacantRange& r)
{
    QSet<QString> inUse;
    // The engine would read a name it does not know as a text, and every
    // number would look vacant: the table and the field must be there.
    const std::optional<dao::TableDef> def = db.GetTableDef(table);
    if (!def)
        throw dao::DaoError(dao::errNoSuchTable, QStringLiteral("找不到表“%1”。").arg(table));
    const bool known = std::any_of(def->Fields.begin(), def->Fields.end(), [&](const dao::FieldDef& f) {
        return f.Name.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (!known)
        throw dao::DaoError(dao::errItemNotFound, QStringLiteral("表“%1”中没有字段“%2”。").arg(table, field));
    // Forward only, and only the one column: a paged read keeps a window of
    // rows, never the whole table.
    const dao::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2").arg(dao::QuoteIdent(field), dao::QuoteIdent(table)), dao::dbOpenPaged);
    const int skip = int(r.prefix.size());
    while (!rs->Eof()) {
        const QVariant v = rs->Value(0);
        if (!v.isNull()) {
            const QString number = v.toString();
            double n = 0;
            if (leadingNumber(number.mid(skip), &n) && n >= r.from && n <= r.to)
                inUse.insert(number.toCaseFolded());
        }
        rs->MoveNext();
    }
    return inUse;
}

VacantList FindVacant(const VacantRange& r, const QSet<QString>& inUse, int limit)
{
    VacantList out;
    for (double n = r.from; n <= r.to; n += 1) {
        const QString candidate = r.Candidate(n);
        if (inUse.contains(candidate.toCaseFolded()))
            continue;
        out.numbers.append(candidate);
        if (out.numbers.size() >= limit) {
            out.cut = true;
            break;
        }
    }
    return out;
}

QString VacantCaption(int count)
{
    return QStringLiteral("共有:%1个空缺编号！").arg(count);
}

QStringList VacantPrintHeads()
{
    QStringList heads;
    for (int i = 1; i <= 6; ++i)
        heads << QStringLiteral(" 编号(%1列)").arg(i);
    return heads;
}

QStringList VacantPrintCells(const QStringList& numbers)
{
    QStringList cells = numbers;
    while (cells.size() % 6 != 0)
        cells << QString();
    return cells;
}

}  // namespace queries
