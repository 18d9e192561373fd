// Reading every row of a recordset once for its totals. The result list's
// and the table printer's totals add up a whole result of up to millions of
// rows: moving a recordset over each of them costs a page of rows kept and
// a conversion of every field, where the totals need a few columns. A paged
// recordset holds no rows anyway, so its statement is simply run again.
#include "platform/dao/DaoRecordsetImpl.h"
#include "platform/dao/DaoSources.h"

#include <QSet>
#include <QStringDecoder>

#include <exception>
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
void typedValue(const detail::ColumnInfo& col, sqlite3_value* v, QVariant& out, bool utf8)
{
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL) {
        out = QVariant();
        return;
    }
    if (col.typed && storage == SQLITE_TEXT && (col.type == dbText || col.type == dbMemo)) {
        // A text field's text, as FromStorage gives it, decoded into the
        // string the column's text of the row before left (when nothing
        // else holds it): a pass that reads texts makes no string a row.
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int size = sqlite3_value_bytes(v);
        if (utf8) {
            // The engine's own bytes, not copied: the pass looks at them
            // before the engine moves on.
            if (out.typeId() == QMetaType::QByteArray)
                *static_cast<QByteArray*>(out.data()) = QByteArray::fromRawData(text, size);
            else
                out = QVariant(QByteArray::fromRawData(text, size));
            return;
        }
        const QByteArrayView bytes(text, size);
        if (out.typeId() == QMetaType::QString) {
            QString& s = *static_cast<QString*>(out.data());
            s.resize(bytes.size());
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            s.truncate(utf8.appendToBuffer(s.data(), bytes) - s.constData());
            return;
        }
        out = QVariant(QString::fromUtf8(bytes));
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

// The names of the columns asked for, as the statement gives them; empty
// where the names do not tell the columns apart. Read through these the
// engine reads only those columns of the statement (SELECT … FROM (…)), the
// amounts a totals pass wants, not every text of every row.
QStringList columnNames(const detail::RecordsetImpl& rs, const std::vector<int>& columns)
{
    QSet<QString> names;
    for (const detail::ColumnInfo& c : *rs.cols) {
        const QString name = c.name.toLower();
        if (name.isEmpty() || names.contains(name))
            return {};
        names.insert(name);
    }
    QStringList wanted;
    for (int c : columns)
        wanted << QuoteIdent((*rs.cols)[size_t(c)].name);
    return wanted;
}

// The pass the engine makes: every row of the statement handed to an
// aggregate of our own, so that the rows are read without coming back out
// of the engine one by one (which costs more than the totals themselves).
// The function finds the pass through its connection; called from any other
// statement it only fails.
struct ValuesPass {
    std::vector<const detail::ColumnInfo*> info;
    std::vector<QVariant> values;
    bool utf8 = false;   // texts as their UTF-8 bytes
    const std::function<void(const QVariant*)>* row = nullptr;
    std::exception_ptr error;
};

void stepValues(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* pass = *static_cast<ValuesPass**>(sqlite3_user_data(ctx));
    if (!pass || size_t(argc) != pass->values.size()) {
        sqlite3_result_error(ctx, "dao_read_values: no pass of the program under way", -1);
        return;
    }
    if (pass->error)
        return;
    try {
        for (int k = 0; k < argc; ++k)
            typedValue(*pass->info[size_t(k)], argv[k], pass->values[size_t(k)], pass->utf8);
        (*pass->row)(pass->values.data());
    } catch (...) {
        pass->error = std::current_exception();
        sqlite3_result_error(ctx, "dao_read_values: stopped", -1);
    }
}

void finalValues(sqlite3_context* ctx)
{
    sqlite3_result_null(ctx);
}

// false: the engine would not take the function (the statement is then
// stepped row by row).
bool knowValuesFunction(detail::DatabaseImpl& db)
{
    if (!db.valuesFunction)
        db.valuesFunction = sqlite3_create_function_v2(db.db, "dao_read_values", -1, SQLITE_UTF8, &db.valuesPass,
                                                       nullptr, stepValues, finalValues, nullptr) == SQLITE_OK;
    return db.valuesFunction;
}

// Restores the connection's pass when the run ends, however it ends.
struct PassScope {
    detail::DatabaseImpl& db;
    void* before;
    PassScope(detail::DatabaseImpl& d, ValuesPass* pass) : db(d), before(d.valuesPass) { db.valuesPass = pass; }
    ~PassScope() { db.valuesPass = before; }
};

// The engine's pass over the statement: the rows come in the order the
// pages show them, each value converted as Value() converts it.
void readStatement(detail::RecordsetImpl& rs, const std::vector<int>& columns,
                   const std::function<void(const QVariant*)>& row, bool utf8)
{
    const QString sql = withoutTrailingSemicolons(rs.source);
    ValuesPass pass;
    pass.utf8 = utf8;
    for (int c : columns)
        pass.info.push_back(&(*rs.cols)[size_t(c)]);
    pass.values.resize(columns.size());
    pass.row = &row;
    const QString names = columnNames(rs, columns).join(QStringLiteral(", "));
    if (!names.isEmpty() && knowValuesFunction(*rs.db)) {
        // An ORDER BY keeps the subquery from being merged into the
        // aggregate, so the rows reach it in their order.
        const QString text = QStringLiteral("SELECT dao_read_values(%1) FROM (\n%2\n)").arg(names, sql);
        detail::SteppedStatement st;
        bool started = true;
        try {
            st.start(rs.db.get(), text, rs.params);
        } catch (const DaoError&) {
            started = false;   // a name the engine reads otherwise: row by row below
        }
        if (started) {
            const PassScope scope(*rs.db, &pass);
            try {
                while (st.step()) {
                }
            } catch (...) {
                if (pass.error)
                    std::rethrow_exception(pass.error);
                throw;
            }
            return;
        }
    }
    detail::SteppedStatement st;
    bool whole = names.isEmpty();
    if (!whole) {
        try {
            st.start(rs.db.get(), QStringLiteral("SELECT %1 FROM (\n%2\n)").arg(names, sql), rs.params);
        } catch (const DaoError&) {
            whole = true;   // a name the engine reads otherwise: the statement as it stands
        }
    }
    if (whole)
        st.start(rs.db.get(), sql, rs.params);
    std::vector<int> at;
    for (size_t k = 0; k < columns.size(); ++k)
        at.push_back(whole ? columns[k] : int(k));
    while (st.step()) {
        for (size_t k = 0; k < columns.size(); ++k)
            typedValue(*pass.info[k], sqlite3_column_value(st.stmt, at[k]), pass.values[k], pass.utf8);
        row(pass.values.data());
    }
}

}  // namespace

void Recordset::ReadValues(const std::vector<int>& columns, const std::function<void(const QVariant*)>& row,
                           PassTexts texts) const
{
    detail::CheckThread();
    if (!m_impl || m_impl->closed || !m_impl->db->isOpen())
        detail::Throw(errObjectInvalid);
    for (int c : columns)
        m_impl->checkIndex(c);
    if (m_impl->kind == dbOpenPaged) {
        readStatement(*m_impl, columns, row, texts == PassTexts::Utf8);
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
