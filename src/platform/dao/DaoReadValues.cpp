// Reading every row of a recordset once for its totals. The result list's
// and the table printer's totals add up a whole result of up to millions of
// rows: moving a recordset over each of them costs a page of rows kept and
// a conversion of every field, where the totals need a few columns. A paged
// recordset holds no rows anyway, so its statement is simply run again.
#include "platform/dao/DaoRecordsetImpl.h"
#include "platform/dao/DaoSources.h"

namespace dao {

namespace {

QString withoutTrailingSemicolons(QString sql)
{
    while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

// The engine's pass over the statement: the rows come in the order the
// pages show them, each value converted as Value() converts it.
void readStatement(detail::RecordsetImpl& rs, const std::vector<int>& columns,
                   const std::function<void(const QVariant*)>& row)
{
    detail::SteppedStatement st;
    st.start(rs.db.get(), withoutTrailingSemicolons(rs.source), rs.params);
    std::vector<const detail::ColumnInfo*> info;
    for (int c : columns)
        info.push_back(&(*rs.cols)[size_t(c)]);
    std::vector<QVariant> values(columns.size());
    while (st.step()) {
        for (size_t k = 0; k < columns.size(); ++k)
            values[k] = detail::FromStorage(*info[k], detail::ReadValue(sqlite3_column_value(st.stmt, columns[k])));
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
