// The plain side of the benchmarks: the same reads and writes as our code,
// through the engine's own API alone, so that each benchmark can print what
// the DAO layer costs beside the best a Qt program on SQLite could do.
//
// The plain connection gets the same key, the same open flags (one thread:
// no per-call mutex) and the same cipher and cache settings as the layer's
// connection (read back from it); statements are prepared once and reused,
// and each value is read as the program would use it (text as QString,
// numbers as numbers).
//
// Every failure here ends the benchmark with the engine's message: a number
// measured after a failed call would mean nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

namespace bench {

[[noreturn]] void fail(const char* what, sqlite3* db);

// A statement prepared once and reused, as a careful C program would.
struct Stmt {
    sqlite3* db;
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* d, const char* sql);
    Stmt(sqlite3* d, const QString& sql);
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    void bind(int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT); }
    void bind(int i, long long v) { sqlite3_bind_int64(s, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(s, i, v); }
    // True on a row, false when done; any other answer ends the run.
    bool step();
    void reset()
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    // Column i of the current row as UTF-8 ("" for NULL).
    std::string text(int i) const;
    // Reads every column of the current row as this program would use it:
    // text as QString, numbers as integers and doubles (what any Qt program on
    // plain SQLite has to do before it can show a value).
    long long readRow() const;
};

// Binds a statement's values as our layer does: texts as text, whole
// numbers as integers, other numbers as doubles, Null as NULL.
void bindAll(Stmt& st, const QVariantList& params);

void exec(sqlite3* db, const std::string& sql);

// The number of rows `sql` gives with `params`, counted by the engine.
long long countOf(sqlite3* db, const QString& sql, const QVariantList& params);
// Every row of `sql` read and the numbers of each column from `from` on added
// up (texts and NULL left out), as the result list totals its columns;
// answers the last column's total.
double totalOf(sqlite3* db, const QString& sql, const QVariantList& params, int from = 0);
// The engine's SUM of each of `columns` (names as `sql` gives them) over
// the whole result as a subquery, added into one figure: what a plain
// program asks the engine for a totals row.
double sumsOf(sqlite3* db, const QString& sql, const QVariantList& params, const QStringList& columns);

// The value of `PRAGMA name` on db, "" if it has none.
std::string pragma(sqlite3* db, const char* name);

// The settings the layer gave its connection, to be given to the plain one.
struct Settings {
    std::vector<std::pair<std::string, std::string>> cipher;   // before the first read
    std::vector<std::pair<std::string, std::string>> other;
    // " name=value" for each setting, in the order they are given.
    std::string describe() const;
};

Settings settingsOf(sqlite3* layer);

// A plain connection to path with the layer's key and settings. The engine
// derives and checks the key at the first read, which is made here: the
// connection comes back ready, as the layer's does.
sqlite3* openPlain(const QString& path, const std::string& key, const Settings& settings);

}  // namespace bench
