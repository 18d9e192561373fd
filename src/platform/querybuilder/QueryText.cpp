// The builder's statements: every name comes from the source's own field
// list and every value becomes a literal of its field's type, so nothing a
// person typed reaches the statement as SQL.
#include "platform/querybuilder/QueryText.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace querybuilder {

namespace {

// The numbers the builder's refusals carry, as Jet numbers such faults.
constexpr int errNoField = 3265;       // a field the source does not have
constexpr int errMismatch = 3464;      // a value that is not of its field's type
constexpr int errExpression = 3075;    // brackets, a missing value

// Every refusal of the builder goes out as a platform::NumberedError, which the window catches to
// show its description.
[[noreturn]] void fail(int number, const QString& text)
{
    throw platform::NumberedError(number, text);
}

// Matches names case-insensitively and returns the source's own definition, so the statement uses
// the name as the source spells it; an unknown name throws instead of returning.
const dao::FieldDef& fieldOf(const Source& source, const QString& name)
{
    for (const dao::FieldDef& f : source.fields)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    fail(errNoField, QStringLiteral("'%1' 中没有字段 '%2'。").arg(source.name, name));
}

// Doubles each single quote and wraps the text in quotes; e.g. O'Brien becomes 'O''Brien'.
QString textLiteral(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString numberLiteral(const dao::FieldDef& field, const QString& value)
{
    bool ok = false;
    // The C locale takes only '.' as the decimal point and no group separators, so e.g. 1,5 is
    // refused; text that parses as infinity or NaN is refused as well.
    double d = QLocale::c().toDouble(value.trimmed(), &ok);
    if (!ok || !std::isfinite(d))
        fail(errMismatch, QStringLiteral("字段 '%1' 的值 '%2' 不是数字。").arg(field.Name, value));
    // A Single is stored as the float nearest the typed number: compared
    // with that very float, 10.1 finds the rows that hold 10.1.
    if (field.Type == dao::dbSingle)
        d = double(float(d));
    // The shortest text that reads back to the same double; e.g. 10.1 typed for a Single field is
    // written as 10.100000381469727, the stored float's value.
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString dateLiteral(const dao::FieldDef& field, const QString& value)
{
    // Four-digit year, then a one- or two-digit month and day, all joined by the same separator
    // (-, / or .) through the back-reference; e.g. 2024/1/31 matches, 2024-1/31 does not.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})$"));
    const QRegularExpressionMatch m = shape.match(value.trimmed());
    // QDate refuses impossible days, so 2024-02-30 fails the same way as a wrong shape.
    const QDate date = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt())
                                    : QDate();
    if (!date.isValid())
        fail(errMismatch, QStringLiteral("字段 '%1' 的值 '%2' 不是日期（例如 2024-01-31）。").arg(field.Name, value));
    return textLiteral(dao::DateToText(date));
}

QString booleanLiteral(const dao::FieldDef& field, const QString& value)
{
    const QString v = value.trimmed();
    // Compared case-insensitively after trimming; e.g. true gives 1 and 否 gives 0.
    for (const char* yes : {"1", "是", "True"})
        if (v.compare(QString::fromUtf8(yes), Qt::CaseInsensitive) == 0)
            return QStringLiteral("1");
    for (const char* no : {"0", "否", "False"})
        if (v.compare(QString::fromUtf8(no), Qt::CaseInsensitive) == 0)
            return QStringLiteral("0");
    fail(errMismatch, QStringLiteral("字段 '%1' 的值 '%2' 应为 是 或 否。").arg(field.Name, value));
}

QString typedLiteral(const dao::FieldDef& field, const QString& value)
{
    // All number types share numberLiteral; any type not listed, text among them, is quoted as
    // text.
    switch (field.Type) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbSingle:
    case dao::dbDouble:
    case dao::dbCurrency:
        return numberLiteral(field, value);
    case dao::dbDate:
        return dateLiteral(field, value);
    case dao::dbBoolean:
        return booleanLiteral(field, value);
    case dao::dbLongBinary:
        // =, <>, <, <=, > and >= on a long binary field are refused here; the two null tests
        // return in termText before reaching this switch.
        fail(errMismatch, QStringLiteral("字段 '%1' 只能按 为空 或 不为空 查询。").arg(field.Name));
    default:
        return textLiteral(value);
    }
}

QString termText(const Source& source, const Term& term)
{
    // An unknown field throws before the operator is looked at.
    const dao::FieldDef& field = fieldOf(source, term.field);
    const QString name = dao::QuoteIdent(field.Name);
    if (term.op == Op::IsNull)
        return name + QStringLiteral(" IS NULL");
    if (term.op == Op::IsNotNull)
        return name + QStringLiteral(" IS NOT NULL");
    // The value check comes after the null tests, so only those two may leave the value empty;
    // e.g. = with an empty value fails.
    if (term.value.isEmpty())
        fail(errExpression, QStringLiteral("字段 '%1' 的条件 '%2' 需要一个值。").arg(field.Name, Caption(term.op)));
    switch (term.op) {
    case Op::Contains:
        // The typed text goes through dao::LikeText before the % signs are added, and ESCAPE names
        // backslash as the pattern's escape character.
        return name + QStringLiteral(" LIKE ")
               + textLiteral(QLatin1Char('%') + dao::LikeText(term.value, true) + QLatin1Char('%'))
               + QStringLiteral(" ESCAPE '\\'");
    case Op::StartsWith:
        return name + QStringLiteral(" LIKE ") + textLiteral(dao::LikeText(term.value, true) + QLatin1Char('%'))
               + QStringLiteral(" ESCAPE '\\'");
    case Op::Equal:
        return name + QStringLiteral(" = ") + typedLiteral(field, term.value);
    case Op::NotEqual:
        return name + QStringLiteral(" <> ") + typedLiteral(field, term.value);
    case Op::Less:
        return name + QStringLiteral(" < ") + typedLiteral(field, term.value);
    case Op::LessEqual:
        return name + QStringLiteral(" <= ") + typedLiteral(field, term.value);
    case Op::Greater:
        return name + QStringLiteral(" > ") + typedLiteral(field, term.value);
    case Op::GreaterEqual:
        return name + QStringLiteral(" >= ") + typedLiteral(field, term.value);
    case Op::IsNull:
    case Op::IsNotNull:
        break;
    }
    // IsNull and IsNotNull have already returned above, so this is reached only by a value outside
    // the listed operators.
    fail(errExpression, QStringLiteral("未知的条件。"));
}

// A saved query's statement as a sub-select, without what may follow its
// last word: a semicolon would end the outer statement there, and a line
// comment would swallow the closing bracket.
QString embeddable(const QString& sql)
{
    const int n = int(sql.size());
    // end marks the spot just after the last character that counts; spaces, semicolons and
    // comments are skipped without moving it, so a trailing ; or -- note falls outside the kept
    // text.
    int end = 0;
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int e = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = e < 0 ? n : e + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (sql.at(i) == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // An unclosed quote ends at the end of the text.
            i = qMin(i + 1, n);
            end = i;
        } else {
            end = ++i;
        }
    }
    // E.g. SELECT a FROM t; -- all gives SELECT a FROM t.
    return sql.left(end).trimmed();
}

}  // namespace

QList<Op> Operators()
{
    // The window keeps each line's operator as an index into this list, so this order is also the
    // order of its operator combo.
    return {Op::Equal,     Op::NotEqual, Op::Less,       Op::LessEqual, Op::Greater,
            Op::GreaterEqual, Op::Contains, Op::StartsWith, Op::IsNull,    Op::IsNotNull};
}

QString Caption(Op op)
{
    switch (op) {
    case Op::Equal: return QStringLiteral("=");
    case Op::NotEqual: return QStringLiteral("<>");
    case Op::Less: return QStringLiteral("<");
    case Op::LessEqual: return QStringLiteral("<=");
    case Op::Greater: return QStringLiteral(">");
    case Op::GreaterEqual: return QStringLiteral(">=");
    case Op::Contains: return QStringLiteral("包含");
    case Op::StartsWith: return QStringLiteral("开头是");
    case Op::IsNull: return QStringLiteral("为空");
    case Op::IsNotNull: return QStringLiteral("不为空");
    }
    return QString();
}

Source ReadSource(dao::Database& db, const QString& name)
{
    Source src;
    // A table of that name is chosen over a saved query of the same name.
    if (const std::optional<dao::TableDef> table = db.GetTableDef(name)) {
        src.name = table->Name;
        src.fields = table->Fields;
        return src;
    }
    const std::optional<dao::QueryDef> query = db.GetQueryDef(name);
    if (!query)
        throw dao::DaoError(dao::errNoSuchTable, QStringLiteral("找不到查询的来源 '%1'。").arg(name));
    src.name = query->Name;
    src.savedQuery = true;
    src.sql = query->SQL;
    // Its columns as its statement gives them, without reading a row: a
    // computed column has no declared type and counts as text. A saved
    // statement is the text of whoever saved it: it is compiled under the
    // guard before it runs (which tables it may read is the program's say,
    // asked when the whole query is checked).
    const QString probe = QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(FromClause(src));
    // The callback passed here returns true for every name it is asked about.
    db.CheckQuery(probe, [](const QString&) { return true; });
    dao::RecordsetPtr rs = db.OpenRecordset(probe, dao::dbOpenSnapshot);
    const dao::Fields fields = rs->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields.Item(i);
        dao::FieldDef def;
        def.Name = f.Name();
        def.Type = f.Type();
        def.Size = f.Size();
        // The position follows the statement's own column order.
        def.OrdinalPosition = i;
        src.fields.append(def);
    }
    rs->Close();
    return src;
}

QString FromClause(const Source& source)
{
    // E.g. a saved query with the statement SELECT a FROM t; becomes (SELECT a FROM t) AS followed
    // by its quoted name.
    if (source.savedQuery)
        return QLatin1Char('(') + embeddable(source.sql) + QStringLiteral(") AS ") + dao::QuoteIdent(source.name);
    return dao::QuoteIdent(source.name);
}

QString BuildCondition(const Source& source, const QList<Term>& terms, const QList<Order>& orders)
{
    QString where;
    int depth = 0;
    for (int i = 0; i < terms.size(); ++i) {
        const Term& t = terms.at(i);
        // Negative counts are refused before any text is built.
        if (t.open < 0 || t.close < 0)
            fail(errExpression, QStringLiteral("括号不配对。"));
        // The line's own text is built before its brackets, so an unknown field or a bad value is
        // reported before any bracket fault.
        const QString text = termText(source, t);
        where += QString(t.open, QLatin1Char('('));
        where += t.negate ? QStringLiteral("NOT (") + text + QLatin1Char(')') : text;
        where += QString(t.close, QLatin1Char(')'));
        depth += t.open - t.close;
        if (depth < 0)
            fail(errExpression, QStringLiteral("括号不配对：第 %1 行的 ')' 多了。").arg(i + 1));
        // The joiner chosen on the last line is never written.
        if (i + 1 < terms.size())
            where += t.orNext ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    }
    if (depth != 0)
        fail(errExpression, QStringLiteral("括号不配对：少了 %1 个 ')'。").arg(depth));
    QString order;
    for (const Order& o : orders) {
        if (!order.isEmpty())
            order += QStringLiteral(", ");
        // Sort fields pass through fieldOf too, so an unknown sort field throws.
        order += dao::QuoteIdent(fieldOf(source, o.field).Name) + (o.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    QString out;
    // The leading space lets the result follow a FROM clause directly.
    if (!where.isEmpty())
        out += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty())
        out += QStringLiteral(" ORDER BY ") + order;
    return out;
}

QString SelectList(const Source& source, const QStringList& fields)
{
    // An empty field list is refused rather than giving SELECT with no names.
    if (fields.isEmpty())
        fail(errNoField, QStringLiteral("没有选择字段。"));
    QStringList names;
    for (const QString& f : fields)
        names << dao::QuoteIdent(fieldOf(source, f).Name);
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", "));
}

QString BuildSelect(const Source& source, const QStringList& fields, const QString& condition)
{
    // The condition is appended as it is, so it must be empty or start with a space, as
    // BuildCondition gives it.
    return SelectList(source, fields) + QStringLiteral(" FROM ") + FromClause(source) + condition;
}

}  // namespace querybuilder
