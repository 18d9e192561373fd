// The statement analyser: a small SQL tokenizer, enough to see whether a
// SELECT reads one table and where its parts are.
#include "platform/dao/DaoStatement.h"

#include <vector>

namespace dao {
namespace detail {

namespace {

// One token: its kind, its text exactly as written (quotes included), its span [start, end) in the
// tokenized string, and how many parentheses enclose it.
struct Tok {
    enum Kind { Word, Ident, Str, Num, Punct, Param } kind;
    QString text;
    int start;
    int end;
    int depth;
};

// Letters, digits, '_', '$' and every non-ASCII character count, so names written in other scripts
// stay one Word.
bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 127;
}

// One pass that skips whitespace and comments and cuts the rest into words, quoted strings and
// names, parameters, numbers and one-character punctuation, recording each token's span so callers
// can cut the original text at token boundaries.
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
        // A "--" comment runs to the newline, which the next pass then skips as space.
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
                    // A doubled closing character, as in 'it''s', is an escaped quote and the scan
                    // goes on; brackets have no such escape, so the first ']' ends them.
                    if (close != QLatin1Char(']') && i + 1 < n && s.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing character; an unterminated quote stops at n, so its token
            // covers the rest of the text.
            i = qMin(i + 1, n);
            // Only single quotes make a string; double quotes, backquotes and brackets quote an
            // identifier.
            out.push_back({c == QLatin1Char('\'') ? Tok::Str : Tok::Ident, s.mid(start, i - start), start, i, depth});
            continue;
        }
        // '?' is always a parameter; ':', '@' and '$' only when an identifier character follows. A
        // lone '$' then falls through to a Word, and a lone '@' becomes Punct.
        if (c == QLatin1Char('?') || ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$'))
                                      && i + 1 < n && identChar(s.at(i + 1)))) {
            ++i;
            while (i < n && identChar(s.at(i)))
                ++i;
            out.push_back({Tok::Param, s.mid(start, i - start), start, i, depth});
            continue;
        }
        if (c.isDigit()) {
            // Letters and dots are taken as well, so 1.5, 1e3 and 0x1F each stay one token, while
            // 1e-3 splits at the minus.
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
        // '(' takes the depth inside it and ')' the depth outside it. In "f(x)": f is 0, '(' is 1,
        // x is 1, ')' is 0. A depth-0 token is therefore outside every parenthesis.
        out.push_back({Tok::Punct, QString(c), start, i + 1, c == QLatin1Char(')') ? depth - 1 : depth});
        if (c == QLatin1Char(')'))
            --depth;
        ++i;
    }
    return out;
}

bool isWord(const Tok& t, const char* w)
{
    // Only bare words match, case-insensitively; a quoted "FROM" is an Ident and never matches.
    return t.kind == Tok::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

QString unquote(const Tok& t)
{
    if (t.kind != Tok::Ident)
        return t.text;
    // Drops the outer quote characters and un-doubles inner ones, e.g. "a""b" gives a"b; brackets
    // are only stripped.
    QString inner = t.text.mid(1, t.text.size() - 2);
    const QChar q = t.text.at(0);
    if (q != QLatin1Char('['))
        inner.replace(QString(2, q), QString(q));
    return inner;
}

// Words that read as a column but are values.
bool isValueWord(const Tok& t)
{
    for (const char* w : {"NULL", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"})
        if (isWord(t, w))
            return true;
    return false;
}

bool isName(const Tok& t)
{
    // Keywords such as FROM are Words too and pass here; callers rely on position, not on this
    // test, to tell them apart.
    return (t.kind == Tok::Word && !isValueWord(t)) || t.kind == Tok::Ident;
}

// One item of a select list that names a column of the table as it is:
// *, q.*, column, q.column, each with or without an alias.
bool isPlainColumn(const Tok* t, size_t n)
{
    if (n == 0)
        return false;
    size_t used;
    // `used` counts the tokens of the column reference: 1 for * or a name, 3 for q.name or q.*,
    // and 0 when a dot is followed by neither.
    if (t[0].kind == Tok::Punct && t[0].text == QLatin1String("*"))
        used = 1;
    else if (!isName(t[0]))
        return false;
    else if (n >= 3 && t[1].kind == Tok::Punct && t[1].text == QLatin1String("."))
        used = (isName(t[2]) || (t[2].kind == Tok::Punct && t[2].text == QLatin1String("*"))) ? 3 : 0;
    else
        used = 1;
    if (used == 0)
        return false;
    // A star cannot take an alias, so "* x" and "q.* AS x" are refused.
    const bool star = t[used - 1].text == QLatin1String("*");
    if (used == n)
        return true;
    if (star)
        return false;
    // "price p": one more token, the alias; a lone trailing AS is refused.
    if (used + 1 == n)
        return isName(t[used]) && !isWord(t[used], "AS");
    // "price AS p" is the longest accepted form; an expression such as "price + 1" fails here.
    return used + 2 == n && isWord(t[used], "AS") && isName(t[used + 1]);
}

// Functions that fold many rows into one: with one of them in the outer
// query, its rows are no longer rows of the table.
bool isAggregateCall(const std::vector<Tok>& toks, size_t i)
{
    // Only a bare word followed directly by '(' counts; the name matches case-insensitively, so
    // COUNT( and count( are both refused.
    if (toks[i].kind != Tok::Word || i + 1 >= toks.size() || toks[i + 1].kind != Tok::Punct
        || toks[i + 1].text != QLatin1String("("))
        return false;
    for (const char* w : {"count", "sum", "avg", "total", "min", "max", "group_concat"})
        if (isWord(toks[i], w))
            return true;
    return false;
}

}  // namespace

// Conservative on purpose: whatever this does not fully understand is
// refused, and the caller then reads the statement's rows as they are.
bool analyseSelect(const QString& sqlIn, SimpleSelect* out)
{
    QString sql = sqlIn.trimmed();
    // Trailing semicolons are dropped; a semicolon between statements is refused further on.
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    const std::vector<Tok> toks = tokenize(sql);
    // At least SELECT, one column, FROM and a table; DISTINCT or ALL right after SELECT is
    // refused.
    if (toks.size() < 4 || !isWord(toks[0], "SELECT") || isWord(toks[1], "DISTINCT") || isWord(toks[1], "ALL"))
        return false;
    // Which tokens belong to the outer query: a parenthesis that opens with
    // SELECT, WITH or VALUES holds a query of its own.
    std::vector<char> inner(toks.size(), 0);
    std::vector<char> parens;   // per open parenthesis: does it hold a query
    int subqueries = 0;
    for (size_t i = 0; i < toks.size(); ++i) {
        const Tok& t = toks[i];
        // A subquery's own '(' is still marked outer, but everything after it up to and including
        // its ')' is inner. In "x IN (SELECT y FROM t)", '(' is outer and SELECT through ')' are
        // inner.
        inner[i] = subqueries > 0;
        if (t.kind != Tok::Punct)
            continue;
        if (t.text == QLatin1String("(")) {
            const bool query = i + 1 < toks.size()
                               && (isWord(toks[i + 1], "SELECT") || isWord(toks[i + 1], "WITH") || isWord(toks[i + 1], "VALUES"));
            parens.push_back(query);
            subqueries += query;
        } else if (t.text == QLatin1String(")") && !parens.empty()) {
            subqueries -= parens.back();
            parens.pop_back();
        }
    }
    size_t from = 0;
    for (size_t i = 1; i < toks.size(); ++i) {
        const Tok& t = toks[i];
        if (inner[i])
            continue;
        // Checked before the depth test, so an aggregate anywhere in the outer query refuses, even
        // inside parentheses.
        if (isAggregateCall(toks, i))
            return false;
        if (t.depth != 0)
            continue;
        if (t.kind == Tok::Punct && t.text == QLatin1String(";"))
            return false;   // more than one statement
        if (!from && isWord(t, "FROM")) {
            from = i;
            continue;
        }
        for (const char* w : {"GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT", "JOIN", "WINDOW", "VALUES", "DISTINCT"})
            if (isWord(t, w))
                return false;
    }
    if (!from)
        return false;
    // The select list: plain columns only, nothing in parentheses.
    for (size_t start = 1, i = 1; i <= from; ++i) {
        if (i < from && toks[i].depth == 0 && !(toks[i].kind == Tok::Punct && toks[i].text == QLatin1String(",")))
            continue;
        if (i < from && toks[i].depth != 0)
            return false;
        if (!isPlainColumn(&toks[start], i - start))
            return false;
        start = i + 1;
    }
    size_t endFrom = from + 1;
    while (endFrom < toks.size()) {
        const Tok& t = toks[endFrom];
        if (t.depth == 0 && (isWord(t, "WHERE") || isWord(t, "ORDER") || isWord(t, "LIMIT")))
            break;
        ++endFrom;
    }
    const size_t nFrom = endFrom - from - 1;
    // One to three tokens: table, table alias, or table AS alias. A comma join, schema.table or a
    // subquery falls outside this and is refused.
    if (nFrom < 1 || nFrom > 3)
        return false;
    const Tok& table = toks[from + 1];
    if (table.kind != Tok::Word && table.kind != Tok::Ident)
        return false;
    // The qualifier stays as written, quotes included; an alias replaces it.
    QString qualifier = table.text;
    if (nFrom == 2) {
        const Tok& a = toks[from + 2];
        if (!isName(a) || isWord(a, "AS"))
            return false;
        qualifier = a.text;
    } else if (nFrom == 3) {
        const Tok& a = toks[from + 3];
        if (!isWord(toks[from + 2], "AS") || !isName(a))
            return false;
        qualifier = a.text;
    }
    // The FROM clause ends where WHERE, ORDER or LIMIT starts, or at the end of the trimmed text.
    const int fromEndPos = endFrom < toks.size() ? toks[endFrom].start : int(sql.size());
    out->table = unquote(table);
    out->qualifier = qualifier;
    out->selectList = sql.mid(toks[0].end, toks[from].start - toks[0].end).trimmed();
    out->fromClause = sql.mid(toks[from].end, fromEndPos - toks[from].end).trimmed();
    // The rest keeps the FROM keyword itself.
    out->rest = sql.mid(toks[from].start);
    return !out->selectList.isEmpty();
}

bool looksLikeSql(const QString& source)
{
    const QString s = source.trimmed();
    // The keyword must stand as a whole word, case-insensitively: "select*" matches, "SELECTED"
    // does not, because its next character is an identifier character.
    for (const char* w : {"SELECT", "WITH", "VALUES", "PRAGMA", "EXPLAIN"})
        if (s.startsWith(QLatin1String(w), Qt::CaseInsensitive)
            && (s.size() == int(qstrlen(w)) || !identChar(s.at(int(qstrlen(w))))))
            return true;
    return false;
}

}  // namespace detail
}  // namespace dao
