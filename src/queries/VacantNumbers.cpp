#include "queries/VacantNumbers.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>

#include <algorithm>
#include <cmath>
#include <optional>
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

namespace {

// Every stored value a search must know of: those that fold to a number of
// the range. The folding goes character by character, and a few characters
// fold to another's fold (k and the Kelvin sign): the prefixes that fold to
// the same as the range's, each ASCII letter in one case only (the engine
// compares those without regard to case). Nothing when there are too many.
std::optional<QStringList> PrefixVariants(const QString& prefix)
{
    static const QHash<char32_t, QList<char32_t>> folding = [] {
        QHash<char32_t, QList<char32_t>> byFold;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const char32_t f = QChar::toCaseFolded(c);
            if (f != c)
                byFold[f].append(c);
        }
        return byFold;
    }();
    QStringList variants{QString()};
    for (const char32_t c : prefix.toUcs4()) {
        const char32_t f = QChar::toCaseFolded(c);
        QList<char32_t> members{f};
        for (const char32_t m : folding.value(f))
            if (!(m < 0x80 && QChar::toCaseFolded(m) < 0x80))   // the engine's case of an ASCII letter
                members.append(m);
        if (variants.size() * members.size() > 16)
            return std::nullopt;
        QStringList longer;
        for (const QString& v : variants)
            for (const char32_t m : members)
                longer << v + QString::fromUcs4(&m, 1);
        variants = longer;
    }
    return variants;
}

// The numbers of the range without the prefix, in stretches of one length:
// within each, text order is number order, so a stretch is one range of the
// number index.
QList<QPair<QString, QString>> Stretches(const VacantRange& r)
{
    QList<QPair<QString, QString>> stretches;
    const auto digits = [&r](double n) { return r.Candidate(n).mid(r.prefix.size()); };
    if (r.from == std::floor(r.from) && r.to == std::floor(r.to)) {
        for (qint64 lo = qint64(r.from); lo <= qint64(r.to);) {
            qint64 end = 10;
            while (end <= lo)
                end *= 10;
            const qint64 hi = qMin(qint64(r.to), end - 1);
            stretches.append({digits(double(lo)), digits(double(hi))});
            lo = hi + 1;
        }
        return stretches;
    }
    QMap<int, QPair<QString, QString>> byLength;
    for (double n = r.from; n <= r.to; n += 1) {
        const QString d = digits(n);
        auto it = byLength.find(int(d.size()));
        if (it == byLength.end())
            byLength.insert(int(d.size()), {d, d});
        else
            *it = {qMin(it->first, d), qMax(it->second, d)};
    }
    return byLength.values();
}

// Whether the engine holds the column's values as text, so that the
// values between two texts are those its index holds between them.
bool HeldAsText(const dao::FieldDef& f)
{
    const QString d = f.DeclaredType.toUpper();
    return !d.contains(QLatin1String("INT"))
           && (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT")));
}

// Every value of the column, read in one forward pass, for a column that
// cannot be looked up by range.
void ReadAll(dao::Database& db, const QString& table, const QString& field, const VacantRange& r, QSet<QString>& inUse)
{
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
}

}  // namespace

QSet<QString> NumbersInUse(dao::Database& db, const QString& table, const QString& field, const VacantRange& r)
{
    QSet<QString> inUse;
    // The engine would read a name it does not know as a text, and every
    // number would look vacant: the table and the field must be there.
    const std::optional<dao::TableDef> def = db.GetTableDef(table);
    if (!def)
        throw dao::DaoError(dao::errNoSuchTable, QStringLiteral("找不到表“%1”。").arg(table));
    const auto known = std::find_if(def->Fields.begin(), def->Fields.end(), [&](const dao::FieldDef& f) {
        return f.Name.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (known == def->Fields.end())
        throw dao::DaoError(dao::errItemNotFound, QStringLiteral("表“%1”中没有字段“%2”。").arg(table, field));
    const std::optional<QStringList> prefixes = PrefixVariants(r.prefix);
    if (!HeldAsText(*known) || !prefixes) {
        ReadAll(db, table, field, r, inUse);
        return inUse;
    }
    // Only the part of the number index the range covers is read, so the
    // search grows with the range, not with the table.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 COLLATE NOCASE BETWEEN ? AND ?")
                            .arg(dao::QuoteIdent(field), dao::QuoteIdent(table));
    const QList<QPair<QString, QString>> stretches = Stretches(r);
    for (const QString& prefix : *prefixes)
        for (const auto& [lo, hi] : stretches)
            db.ReadRows(sql, {prefix + lo, prefix + hi},
                        [&inUse](const dao::RowView& row) { inUse.insert(row.Text(0).toCaseFolded()); });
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
