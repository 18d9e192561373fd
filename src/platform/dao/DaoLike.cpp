// LIKE and GLOB of every connection. The engine's own matcher backtracks at
// each wildcard, so one call with a few % over a long text ('%a%a%a%b'
// against a thousand a's) runs for seconds to minutes inside a single step of
// the statement, where neither 取消 nor the time limit nor the other seats'
// turn can reach it. These match the same patterns the same way (ASCII letters
// alike in LIKE, the optional ESCAPE character, GLOB's * ? and [...] sets,
// exact case in GLOB; a text that is not sound UTF-8 as kBroken says below)
// in at most text × pattern steps: the pattern is cut at its wildcards into
// pieces of fixed length, and each piece is looked for from where the one
// before it ended (the leftmost place is always as good as any later one).
// A person's query bounds both lengths (see DaoQueryWatch.cpp).
//
// The engine narrows a LIKE to an index range only for its own function, and
// in this engine only without ESCAPE; every LIKE of the program is written
// with ESCAPE, and its one GLOB starts with *, so they lose nothing.
#include "platform/dao/DaoPrivate.h"

#include <cstring>
#include <vector>

namespace dao::detail {

namespace {

// A unit of text that is not one sound UTF-8 character (a sequence cut
// short or run long, a stray continuation byte, a long form of a shorter
// one, a surrogate, a code point past U+10FFFF). It stands for no character:
// no literal and no set takes it, so only the wildcards _ % ? * and a set
// with ^ pass over it, as over a character the pattern names nowhere. The
// engine would read it as U+FFFD or as some other character (E4 B8 as U+0138,
// F4 90 80 80 as U+110000), which a pattern naming that character matched.
constexpr char32_t kBroken = 0xFFFFFFFE;

// One unit as the engine cuts the text: a lead byte with the continuation
// bytes after it, or a byte alone; kBroken unless it is one sound character.
char32_t readUtf8(const unsigned char*& p)
{
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    if (lead < 0xc0) {
        while ((*p & 0xc0) == 0x80)
            ++p;
        return kBroken;
    }
    const int needed = lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : lead < 0xf8 ? 3 : -1;
    char32_t c = lead & (0x3f >> (needed < 0 ? 0 : needed));
    int got = 0;
    while ((*p & 0xc0) == 0x80) {
        c = (c << 6) + (0x3f & *p++);
        ++got;
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (got != needed || c < kLeast[needed] || c > 0x10FFFF || (c & 0xFFFFF800) == 0xD800)
        return kBroken;
    return c;
}

// Whether the whole text is sound UTF-8, so that literal pieces may be
// looked for in its bytes.
bool soundUtf8(const unsigned char* p)
{
    while (*p) {
        if (*p < 0x80)
            ++p;
        else if (readUtf8(p) == kBroken)
            return false;
    }
    return true;
}

char32_t asciiLower(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

struct Element {
    enum Kind : unsigned char { Literal, AnyOne, Set };
    Kind kind = Literal;
    bool invert = false;       // a set with ^
    char32_t c = 0;            // the literal
    int first = 0, last = 0;   // a set's ranges
};

struct Range {
    char32_t lo, hi;
};

// A pattern cut at its stars into pieces of fixed length.
struct Compiled {
    QByteArray pattern;
    char32_t escape = 0;
    bool valid = false;          // this cache holds a compiled pattern
    bool never = false;          // matches nothing (an escape or a set left open at the end)
    bool leadingStar = false;
    bool trailingStar = false;
    std::vector<Element> elements;
    std::vector<std::pair<int, int>> pieces;   // [first, last) of elements
    std::vector<Range> ranges;
    // Pieces of literal characters only (nearly every pattern: %kw%) are
    // matched on the text's bytes as they stand, letters of LIKE in lower case.
    bool literalOnly = false;
    std::vector<QByteArray> bytes;
};

struct Matcher {
    bool glob = false;
    Compiled cache;
    std::vector<char32_t> text;  // the text of the call, reused
};

constexpr char32_t kNone = 0xFFFFFFFF;

void compile(const char* pattern, size_t bytes, bool glob, char32_t escape, Compiled& out)
{
    out = Compiled();
    out.pattern = QByteArray(pattern, qsizetype(bytes));
    out.escape = escape;
    out.valid = true;
    const char32_t all = glob ? '*' : '%';
    const char32_t one = glob ? '?' : '_';
    const auto* p = reinterpret_cast<const unsigned char*>(pattern);
    auto next = [&p]() -> char32_t { return *p ? readUtf8(p) : 0; };
    int pieceStart = 0;
    bool afterStar = false;   // only stars and one-character wildcards since the last star
    bool lastWasStar = false;
    const auto endPiece = [&] {
        if (int(out.elements.size()) > pieceStart)
            out.pieces.push_back({pieceStart, int(out.elements.size())});
        pieceStart = int(out.elements.size());
    };
    while (*p) {
        const char32_t c = readUtf8(p);
        lastWasStar = c == all;
        if (c == all) {
            if (out.elements.empty())
                out.leadingStar = true;
            endPiece();
            afterStar = true;
            continue;
        }
        Element e;
        if (afterStar && c == one) {
            // Right after a star the engine takes its one-character wildcard
            // as such even when it is also the escape.
            e.kind = Element::AnyOne;
        } else if (!glob && c == escape) {
            if (!*p) {
                out.never = true;
                return;
            }
            e.c = readUtf8(p);
            afterStar = false;
        } else if (glob && c == '[') {
            e.kind = Element::Set;
            e.first = int(out.ranges.size());
            char32_t c2 = next();
            if (c2 == '^') {
                e.invert = true;
                c2 = next();
            }
            if (c2 == ']') {
                out.ranges.push_back({']', ']'});
                c2 = next();
            }
            char32_t prior = 0;
            while (c2 && c2 != ']') {
                if (c2 == '-' && *p != ']' && *p != 0 && prior > 0) {
                    c2 = readUtf8(p);
                    out.ranges.push_back({prior, c2});
                    prior = 0;
                } else {
                    out.ranges.push_back({c2, c2});
                    prior = c2;
                }
                c2 = next();
            }
            if (c2 == 0) {   // a set left open matches nothing
                out.never = true;
                return;
            }
            e.last = int(out.ranges.size());
            afterStar = false;
        } else if (c == one) {
            e.kind = Element::AnyOne;
            afterStar = false;
        } else {
            e.c = c;
            afterStar = false;
        }
        out.elements.push_back(e);
    }
    out.trailingStar = lastWasStar;
    endPiece();
    if (out.pieces.empty())
        out.pieces.push_back({0, 0});
    out.literalOnly = true;
    for (const Element& e : out.elements)
        out.literalOnly = out.literalOnly && e.kind == Element::Literal && e.c != kBroken;
    if (!out.literalOnly)
        return;
    for (const auto& piece : out.pieces) {
        QString text;
        for (int i = piece.first; i < piece.second; ++i) {
            const char32_t c = out.elements[size_t(i)].c;
            text += QString::fromUcs4(&c, 1);
        }
        QByteArray b = text.toUtf8();
        if (!glob)
            for (char& ch : b)
                ch = char(asciiLower(uchar(ch)));
        out.bytes.push_back(b);
    }
}

bool matchesOne(const Compiled& pat, const Element& e, char32_t c, bool noCase)
{
    if (c == kBroken)
        return e.kind == Element::AnyOne || (e.kind == Element::Set && e.invert);
    switch (e.kind) {
    case Element::AnyOne:
        return true;
    case Element::Set: {
        bool seen = false;
        for (int i = e.first; i < e.last && !seen; ++i)
            seen = c >= pat.ranges[size_t(i)].lo && c <= pat.ranges[size_t(i)].hi;
        return seen != e.invert;
    }
    case Element::Literal:
        break;
    }
    if (c == e.c)
        return true;
    return noCase && c < 0x80 && e.c < 0x80 && asciiLower(c) == asciiLower(e.c);
}

bool pieceAt(const Compiled& pat, std::pair<int, int> piece, const std::vector<char32_t>& text, size_t at,
             bool noCase)
{
    for (int i = piece.first; i < piece.second; ++i)
        if (!matchesOne(pat, pat.elements[size_t(i)], text[at + size_t(i - piece.first)], noCase))
            return false;
    return true;
}

// The walk over a text of `n` units (characters or bytes) of a pattern cut
// into `pieces` pieces at its stars: `length(k)` is piece k's length in those
// units, `at(k, i)` whether piece k matches at unit i.
template <class Length, class At>
bool walkPieces(const Compiled& pat, size_t pieces, size_t n, Length length, At at)
{
    if (!(pat.leadingStar || pat.trailingStar || pieces > 1))
        return length(0) == n && at(0, 0);
    size_t from = 0;
    size_t k = 0;
    // The first piece sits at the start unless a star comes before it.
    if (!pat.leadingStar) {
        if (length(0) > n || !at(0, 0))
            return false;
        from = length(0);
        k = 1;
    }
    // The last piece sits at the end unless a star comes after it.
    const size_t middleEnd = pat.trailingStar ? pieces : pieces - 1;
    for (; k < middleEnd; ++k) {
        const size_t len = length(k);
        bool found = false;
        for (; from + len <= n; ++from) {
            if (at(k, from)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
        from += len;
    }
    if (k < pieces) {
        const size_t len = length(k);
        return from + len <= n && at(k, n - len);
    }
    return true;
}

bool match(const Compiled& pat, const std::vector<char32_t>& text, bool noCase)
{
    if (pat.never)
        return false;
    return walkPieces(
        pat, pat.pieces.size(), text.size(),
        [&](size_t k) { return size_t(pat.pieces[k].second - pat.pieces[k].first); },
        [&](size_t k, size_t i) { return pieceAt(pat, pat.pieces[k], text, i, noCase); });
}

// The same on bytes, for literal pieces: a piece found in the bytes starts
// on a character, as the text and the piece are both UTF-8.
bool pieceAtBytes(const QByteArray& piece, const unsigned char* text, bool noCase)
{
    const auto* p = reinterpret_cast<const unsigned char*>(piece.constData());
    for (qsizetype i = 0; i < piece.size(); ++i)
        if ((noCase ? asciiLower(text[i]) : text[i]) != p[i])
            return false;
    return true;
}

bool matchBytes(const Compiled& pat, const unsigned char* text, size_t n, bool noCase)
{
    return walkPieces(
        pat, pat.bytes.size(), n, [&](size_t k) { return size_t(pat.bytes[k].size()); },
        [&](size_t k, size_t i) {
            const QByteArray& piece = pat.bytes[k];
            if (piece.isEmpty())
                return true;
            // The first byte alone turns most places down.
            const unsigned char first = uchar(piece[0]);
            const unsigned char other = noCase && first >= 'a' && first <= 'z' ? first - ('a' - 'A') : first;
            return (text[i] == first || text[i] == other) && pieceAtBytes(piece, text + i, noCase);
        });
}

void patternFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* m = static_cast<Matcher*>(sqlite3_user_data(ctx));
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const auto* pattern = sqlite3_value_text(argv[0]);
    const auto* text = sqlite3_value_text(argv[1]);
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    if (patternBytes > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE 或 GLOB 的模式太长。", -1);
        return;
    }
    char32_t escape = kNone;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        if (!e)
            return;
        const unsigned char* q = e;
        if (*q)
            escape = readUtf8(q);
        if (!*e || *q) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    if (!pattern || !text)
        return;
    // A statement calls it with the same pattern row after row.
    const auto* patternChars = reinterpret_cast<const char*>(pattern);
    const size_t patternLength = std::strlen(patternChars);
    if (!m->cache.valid || m->cache.escape != escape || size_t(m->cache.pattern.size()) != patternLength
        || std::memcmp(m->cache.pattern.constData(), patternChars, patternLength) != 0)
        compile(patternChars, patternLength, m->glob, escape, m->cache);
    if (m->cache.literalOnly && !m->cache.never) {
        const size_t n = std::strlen(reinterpret_cast<const char*>(text));
        // Text that is not sound UTF-8 is read unit by unit: a piece found
        // in its bytes might be the start of a broken unit.
        if (soundUtf8(text)) {
            sqlite3_result_int(ctx, matchBytes(m->cache, text, n, !m->glob) ? 1 : 0);
            return;
        }
    }
    m->text.clear();
    for (const unsigned char* p = text; *p;)
        m->text.push_back(readUtf8(p));
    sqlite3_result_int(ctx, match(m->cache, m->text, !m->glob) ? 1 : 0);
}

void dropMatcher(void* p)
{
    delete static_cast<Matcher*>(p);
}

}  // namespace

bool CreatePatternFunctions(sqlite3* db)
{
    struct Def {
        const char* name;
        int args;
        bool glob;
    };
    for (const Def d : {Def{"like", 2, false}, Def{"like", 3, false}, Def{"glob", 2, true}}) {
        auto* m = new Matcher;
        m->glob = d.glob;
        if (sqlite3_create_function_v2(db, d.name, d.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, m, patternFunction,
                                       nullptr, nullptr, dropMatcher)
            != SQLITE_OK)
            return false;
    }
    return true;
}

}  // namespace dao::detail
