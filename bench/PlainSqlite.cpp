#include "PlainSqlite.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

void fail(const char* what, sqlite3* db)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "?");
    std::exit(1);
}

Stmt::Stmt(sqlite3* d, const char* sql) : db(d)
{
    // On failure fail exits at once, so the destructor never runs on a statement that was not
    // made.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        fail(sql, db);
}

// The temporary UTF-8 buffer lives until the end of the full expression, which covers the
// delegated constructor's prepare.
Stmt::Stmt(sqlite3* d, const QString& sql) : Stmt(d, sql.toUtf8().constData()) {}

bool Stmt::step()
{
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE means false; any other code, such as SQLITE_BUSY, ends the run.
    if (rc != SQLITE_DONE)
        fail("step", db);
    return false;
}

std::string Stmt::text(int i) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    // The text is fetched before the byte count, so the count is of the UTF-8 form; NULL gives "".
    return t ? std::string(t, size_t(sqlite3_column_bytes(s, i))) : std::string();
}

long long Stmt::readRow() const
{
    long long sum = 0;
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_INTEGER: sum += sqlite3_column_int64(s, i); break;
        // Doubles are cut toward zero (30.75 adds 30); the sum only makes the reads count.
        case SQLITE_FLOAT: sum += (long long)sqlite3_column_double(s, i); break;
        case SQLITE_TEXT:
            // The QString conversion is paid for each text value; its UTF-16 length is added.
            sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                     sqlite3_column_bytes(s, i)).size();
            break;
        default: break;
        }
    }
    return sum;
}

void exec(sqlite3* db, const std::string& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), err ? err : "?");
        std::exit(1);
    }
}

std::string pragma(sqlite3* db, const char* name)
{
    sqlite3_stmt* s = nullptr;
    std::string value;
    // Step and text run only after a successful prepare; no row or a NULL value leaves "".
    // Finalizing a null statement does nothing.
    if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &s, nullptr) == SQLITE_OK
        && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return value;
}

std::string Settings::describe() const
{
    std::string out;
    // Cipher settings come first, the order openPlain gives them in.
    for (const auto* list : {&cipher, &other})
        for (const auto& [name, value] : *list)
            out += " " + name + "=" + value;
    return out;
}

Settings settingsOf(sqlite3* layer)
{
    Settings s;
    for (const char* name : {"cipher_page_size", "kdf_iter", "cipher_use_hmac"})
        if (const std::string v = pragma(layer, name); !v.empty())
            s.cipher.emplace_back(name, v);
    for (const char* name : {"cache_size", "journal_mode", "synchronous", "busy_timeout", "temp_store"})
        if (const std::string v = pragma(layer, name); !v.empty())
            s.other.emplace_back(name, v);
    return s;
}

sqlite3* openPlain(const QString& path, const std::string& key, const Settings& settings)
{
    sqlite3* db = nullptr;
    // One thread uses the connection: no per-call mutex, as the layer's
    // connection and Qt's own SQLite driver open it.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        fail("open", db);
    if (sqlite3_key(db, key.data(), int(key.size())) != SQLITE_OK)
        fail("key", db);
    // The cipher settings must be given before the first read.
    for (const auto& [name, value] : settings.cipher)
        exec(db, "PRAGMA " + name + " = " + value);
    for (const auto& [name, value] : settings.other)
        exec(db, "PRAGMA " + name + " = " + value);
    // The key is checked at the first read.
    exec(db, "SELECT count(*) FROM sqlite_master");
    return db;
}

void bindAll(Stmt& st, const QVariantList& params)
{
    // Placeholders are numbered from 1, so list entry i binds to i + 1; Bool binds as 0 or 1.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            st.bind(i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            st.bind(i + 1, v.toDouble());
            break;
        default:
            // Any other type, such as a date, binds as its toString text; a null value binds NULL.
            if (v.isNull())
                sqlite3_bind_null(st.s, i + 1);
            else
                st.bind(i + 1, v.toString().toStdString());
        }
    }
}

long long countOf(sqlite3* db, const QString& sql, const QVariantList& params)
{
    // Wrapping sql as a subquery lets the engine count any statement, including ones with ORDER
    // BY; params go to the inner placeholders.
    Stmt count(db, QStringLiteral("SELECT count(*) FROM (%1)").arg(sql));
    bindAll(count, params);
    if (!count.step())
        fail("count", db);
    return sqlite3_column_int64(count.s, 0);
}

double totalOf(sqlite3* db, const QString& sql, const QVariantList& params, int from)
{
    Stmt all(db, sql);
    bindAll(all, params);
    const int n = sqlite3_column_count(all.s);
    // At least one slot, so back() is valid even with no columns. With from = 2 and n = 5, columns
    // 2–4 are summed and sums[4] is answered.
    std::vector<double> sums(std::size_t(std::max(n, 1)), 0.0);
    while (all.step())
        for (int c = from; c < n; ++c)
            if (sqlite3_column_type(all.s, c) == SQLITE_FLOAT || sqlite3_column_type(all.s, c) == SQLITE_INTEGER)
                sums[std::size_t(c)] += sqlite3_column_double(all.s, c);
    return sums.back();
}

double sumsOf(sqlite3* db, const QString& sql, const QVariantList& params, const QStringList& columns)
{
    QStringList sums;
    for (const QString& c : columns)
        sums << QStringLiteral("SUM(\"%1\")").arg(c);
    // With no columns, the answer is 0 and no query is made.
    if (sums.isEmpty())
        return 0;
    // arg with two strings fills %1 and %2 in one pass, so text from the join is never substituted
    // again.
    Stmt total(db, QStringLiteral("SELECT %1 FROM (%2)").arg(sums.join(QStringLiteral(", ")), sql));
    bindAll(total, params);
    if (!total.step())
        fail("sums", db);
    double all = 0;
    // A SUM over no rows is NULL, which reads as 0.0.
    for (int c = 0; c < sqlite3_column_count(total.s); ++c)
        all += sqlite3_column_double(total.s, c);
    return all;
}

}  // namespace bench
