#include "queries/SimpleFind.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

#include "business/SubscriberSearch.h"

namespace queries {

namespace {

// A number as people type one: a sign, digits (in groups of three with
// commas, if they like), a decimal point, an exponent; blanks around it.
bool numeric(const QString& text, double* value = nullptr)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([+-]?)\s*((?:\d{1,3}(?:,\d{3})+|\d+)(?:\.\d*)?|\.\d+)(?:[eEdD]([+-]?\d+))?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    QString number = m.captured(1) + QString(m.captured(2)).remove(QLatin1Char(','));
    if (!m.captured(3).isEmpty())
        number += QLatin1Char('e') + m.captured(3);
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

// A date as people type one: year, month and (unless only the month is
// meant) day, joined by "-", "/" or "." or written 年月日, with a time after
// it if they like.
bool date(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4})\s*(?:[-/.]|年)\s*(\d{1,2})(?:\s*(?:[-/.]|月)\s*(\d{1,2})\s*日?|\s*月)?)"
        R"((?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    const int day = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
    if (!QDate(m.captured(1).toInt(), m.captured(2).toInt(), day).isValid())
        return false;
    if (m.captured(4).isEmpty())
        return true;
    return QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt())
        .isValid();
}

}  // namespace

std::optional<dao::FieldDef> FieldNamed(const QList<dao::FieldDef>& fields, const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    for (const dao::FieldDef& f : fields)
        if (f.Name == name)
            return f;
    for (const dao::FieldDef& f : fields)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return std::nullopt;
}

QString TypeRefusal(dao::DataType type, const QString& text)
{
    switch (type) {
    case dao::dbBoolean:
        if (text == QLatin1String("0") || text == QLatin1String("1"))
            return {};
        return QStringLiteral("只能是“0”（否)或“1”（是）。");
    case dao::dbInteger: {
        double v = 0;
        if (numeric(text, &v) && v == std::floor(v))
            return {};
        return QStringLiteral("只能是整数!");
    }
    case dao::dbLong:
    case dao::dbCurrency:
    case dao::dbDouble:
        if (numeric(text))
            return {};
        return QStringLiteral("只能是数字！");
    case dao::dbDate:
        if (date(text))
            return {};
        return QStringLiteral("只能是日期!");
    default:
        return {};
    }
}

QString TypeRefusal(const FindSession& s)
{
    const std::optional<dao::FieldDef> field = FieldNamed(s.fields, s.fieldText);
    return field ? TypeRefusal(field->Type, s.text) : QString();
}

std::optional<FindStatement> BuildFind(const FindSession& s)
{
    const std::optional<dao::FieldDef> field = FieldNamed(s.fields, s.fieldText);
    if (!field)
        return std::nullopt;
    // The field read as text, as it is shown: Booleans 1/0, dates ISO text.
    FindStatement st;
    st.sql = QStringLiteral("SELECT * FROM %1 WHERE CAST(%2 AS TEXT) LIKE ? ESCAPE '\\' ORDER BY %3, %4")
                 .arg(dao::QuoteIdent(s.table), dao::QuoteIdent(field->Name),
                      dao::QuoteIdent(QStringLiteral("用户编号")), dao::QuoteIdent(QStringLiteral("用户地址")));
    st.params = {business::ContainsPattern(s.text)};
    return st;
}

QString FindTitle(const QString& table)
{
    return table + QStringLiteral("查询");
}

}  // namespace queries
