// Reading every row of a recordset once for its totals. The result list's
// and the table printer's totals add up a whole result of up to millions of
// rows: moving a recordset over each of them costs a page of rows kept and
// a conversion of every field, where the totals need a few columns. A paged
// recordset holds no rows anyway, so its statement is simply run again.
#include "platform/dao/DaoRecordsetImpl.h"
#include "platform/dao/DaoSources.h"

#include <QSet>

#include <limits>

namespace dao {

namespace {

QString withoutTrailingSemicolons(QString sql)
{
    while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

// A value as FromStorage(ReadValue(v)) gives it; the numbers of number
// fields (nearly every value a totals pass reads) without a QVariant of the
// stored value on the way.
void typedValue(const detail::ColumnInfo& col, sqlite3_value* v, QVariant& out)
{
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL) {
        out = QVariant();
        return;
    }
    if (col.typed && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        switch (col.type) {
        case dbSingle:
            out.setValue(float(sqlite3_value_double(v)));
            return;
        case dbDouble:
        case dbCurrency:
            out.setValue(sqlite3_value_double(v));
            return;
        case dbByte:
        case dbInteger:
        case dbLong:
            if (storage == SQLITE_INTEGER) {
                const qint64 n = sqlite3_value_int64(v);
                if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                    out.setValue(int(n));
                    return;
                }
            }
            break;
        default:
            break;
        }
    }
    out = detail::FromStorage(col, detail::ReadValue(v));
}

// The statement reduced to the columns asked for, as the pages read it
// (SELECT * FROM (…)): the engine then reads only those, the amounts a
// totals pass wants, not every text of every row. Empty where the names do
// not tell the columns apart.
QString onlyColumns(const detail::RecordsetImpl& rs, const QString& sql, const std::vector<int>& columns)
{
    QSet<QString> names;
    for (const detail::ColumnInfo& c : *rs.cols) {
        const QString name = c.name.toLower();
        if (name.isEmpty() || names.contains(name))
            return QString();
        names.insert(name);
    }
    QStringList wanted;
    for (int c : columns)
        wanted << QuoteIdent((*rs.cols)[size_t(c)].name);
    return QStringLiteral("SELECT %1 FROM (\n%2\n)").arg(wanted.join(QStringLiteral(", ")), sql);
}

// The engine's pass over the statement: the rows come in the order the
// pages show them, each value converted as Value() converts it.
void readStatement(detail::RecordsetImpl& rs, const std::vector<int>& columns,
                   const std::function<void(const QVariant*)>& row)
{
    const QString sql = withoutTrailingSemicolons(rs.source);
    const QString reduced = onlyColumns(rs, sql, columns);
    detail::SteppedStatement st;
    bool whole = reduced.isEmpty();
    if (!whole) {
        try {
            st.start(rs.db.get(), reduced, rs.params);
        } catch (const DaoError&) {
            whole = true;   // a name the engine reads otherwise: the statement as it stands
        }
    }
    if (whole)
        st.start(rs.db.get(), sql, rs.params);
    std::vector<const detail::ColumnInfo*> info;
    std::vector<int> at;
    for (size_t k = 0; k < columns.size(); ++k) {
        info.push_back(&(*rs.cols)[size_t(columns[k])]);
        at.push_back(whole ? columns[k] : int(k));
    }
    std::vector<QVariant> values(columns.size());
    while (st.step()) {
        for (size_t k = 0; k < columns.size(); ++k)
            typedValue(*info[k], sqlite3_column_value(st.stmt, at[k]), values[k]);
        row(values.data());
    }
}

}  // namespace

void Recordset::ReadValues(const std::vector<int>& columns, const std::function<void(const QVariant*)>& row) const
{
    detail::CheckThread();
    if (!m_impl || m_impl->closed || !m_impl->db->isOpen())
        detail::Throw(errObjectInvalid);
    for (int c : columns)
        m_impl->checkIndex(c);
    if (m_impl->kind == dbOpenPaged) {
        readStatement(*m_impl, columns, row);
        return;
    }
    if (Bof() && Eof())
        return;
    const RecordsetPtr walk = Clone();
    std::vector<QVariant> values(columns.size());
    for (walk->MoveFirst(); !walk->Eof(); walk->MoveNext()) {
        for (size_t k = 0; k < columns.size(); ++k)
            values[k] = walk->Value(columns[k]);
        row(values.data());
    }
    walk->Close();
}

}  // namespace dao
