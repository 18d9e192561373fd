// Reading a result once, front to back, without keeping it: the statistics
// add up hundreds of thousands of charges, which a recordset would first
// copy row by row into its store.
#include "platform/dao/DaoSources.h"

namespace dao {

namespace {
sqlite3_stmt* statementOf(void* stmt)
{
    return static_cast<sqlite3_stmt*>(stmt);
}
}  // namespace

int RowView::Count() const
{
    return sqlite3_column_count(statementOf(m_stmt));
}

bool RowView::IsNull(int column) const
{
    return sqlite3_column_type(statementOf(m_stmt), column) == SQLITE_NULL;
}

double RowView::Double(int column) const
{
    return sqlite3_column_double(statementOf(m_stmt), column);
}

QString RowView::Text(int column) const
{
    sqlite3_stmt* s = statementOf(m_stmt);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(s, column)) : QString();
}

void Database::ReadRows(const QString& sql, const QVariantList& params,
                        const std::function<void(const RowView&)>& row)
{
    detail::CheckThread();
    if (!m_impl)
        detail::Throw(errObjectInvalid);
    m_impl->checkOpen();
    detail::SteppedStatement st;
    st.start(m_impl.get(), sql, params);
    if (!sqlite3_stmt_readonly(st.stmt)) {
        st.finish();
        detail::Throw(errInvalidArgument, QStringLiteral("只能逐行读取 SELECT 语句的结果。"));
    }
    const RowView view(st.stmt);
    while (st.step())
        row(view);
}

}  // namespace dao
