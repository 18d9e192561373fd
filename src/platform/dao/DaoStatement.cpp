// The statement analyser: a small SQL tokenizer, enough to see whether a
// SELECT reads one table and where its parts are.
#include "platform/dao/DaoStatement.h"

#include <vector>

namespace dao {
namespace detail {

namespace {

struct Tok {
    enum Kind { Word, Ident, Str, Num, Punct, Param } kind;
    QString text;
    int start;
    int end;
    int depth;
};

bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 127;
}

std::vector<Tok> tokenize(const QString& s)
{
    std::vector<Tok> out;
    int depth = 0;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const int e = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = e < 0 ? n : e + 2;
            continue;
        }
        const int start = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (s.at(i) == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && s.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            i = qMin(i + 1, n);
            out.push_back({c == QLatin1Char('\'') ? Tok::Str : Tok::Ident, s.mid(start, i - start), start, i, depth});
            continue;
        }
        if (c == QLatin1Char('?') || ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$'))
                                      && i + 1 < n && identChar(s.at(i + 1)))) {
            ++i;
            while (i < n && identChar(s.at(i)))
                ++i;
            out.push_back({Tok::Param, s.mid(start, i - start), start, i, depth});
            continue;
        }
        if (c.isDigit()) {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('.')))
                ++i;
            out.push_back({Tok::Num, s.mid(start, i - start), start, i, depth});
            continue;
        }
        if (identChar(c)) {
            while (i < n && identChar(s.at(i)))
                ++i;
            out.push_back({Tok::Word, s.mid(start, i - start), start, i, depth});
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        out.push_back({Tok::Punct, QString(c), start, i + 1, c == QLatin1Char(')') ? depth - 1 : depth});
        if (c == QLatin1Char(')'))
            --depth;
        ++i;
    }
    return out;
}

bool isWord(const Tok& t, const char* w)
{
    return t.kind == Tok::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

QString unquote(const Tok& t)
{
    if (t.kind != Tok::Ident)
        return t.text;
    QString inner = t.text.mid(1, t.text.size() - 2);
    const QChar q = t.text.at(0);
    if (q != QLatin1Char('['))
        inner.replace(QString(2, q), QString(q));
    return inner;
}

}  // namespace

bool analyseSelect(const QString& sqlIn, SimpleSelect* out)
{
    QString sql = sqlIn.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    const std::vector<Tok> toks = tokenize(sql);
    if (toks.size() < 4 || !isWord(toks[0], "SELECT"))
        return false;
    if (isWord(toks[1], "DISTINCT"))
        return false;
    size_t from = 0;
    for (size_t i = 1; i < toks.size(); ++i) {
        const Tok& t = toks[i];
        if (t.depth != 0)
            continue;
        if (t.kind == Tok::Punct && t.text == QLatin1String(";"))
            return false;   // more than one statement
        if (!from && isWord(t, "FROM")) {
            from = i;
            continue;
        }
        for (const char* w : {"GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT", "JOIN", "WINDOW", "VALUES"})
            if (isWord(t, w))
                return false;
        if (!from && t.kind == Tok::Param)
            return false;   // a parameter among the columns: keep it simple
    }
    if (!from)
        return false;
    size_t endFrom = from + 1;
    while (endFrom < toks.size()) {
        const Tok& t = toks[endFrom];
        if (t.depth == 0 && (isWord(t, "WHERE") || isWord(t, "ORDER") || isWord(t, "LIMIT")))
            break;
        ++endFrom;
    }
    const size_t nFrom = endFrom - from - 1;
    if (nFrom < 1 || nFrom > 3)
        return false;
    const Tok& table = toks[from + 1];
    if (table.kind != Tok::Word && table.kind != Tok::Ident)
        return false;
    QString qualifier = table.text;
    if (nFrom == 2) {
        const Tok& a = toks[from + 2];
        if (a.kind != Tok::Word && a.kind != Tok::Ident)
            return false;
        qualifier = a.text;
    } else if (nFrom == 3) {
        const Tok& a = toks[from + 3];
        if (!isWord(toks[from + 2], "AS") || (a.kind != Tok::Word && a.kind != Tok::Ident))
            return false;
        qualifier = a.text;
    }
    const int fromEndPos = endFrom < toks.size() ? toks[endFrom].start : int(sql.size());
    out->table = unquote(table);
    out->qualifier = qualifier;
    out->selectList = sql.mid(toks[0].end, toks[from].start - toks[0].end).trimmed();
    out->fromClause = sql.mid(toks[from].end, fromEndPos - toks[from].end).trimmed();
    out->rest = sql.mid(toks[from].start);
    return !out->selectList.isEmpty();
}

bool looksLikeSql(const QString& source)
{
    const QString s = source.trimmed();
    for (const char* w : {"SELECT", "WITH", "VALUES", "PRAGMA", "EXPLAIN"})
        if (s.startsWith(QLatin1String(w), Qt::CaseInsensitive)
            && (s.size() == int(qstrlen(w)) || !identChar(s.at(int(qstrlen(w))))))
            return true;
    return false;
}

}  // namespace detail
}  // namespace dao
