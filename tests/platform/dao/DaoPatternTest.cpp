// LIKE and GLOB on our connections: the same answers as the engine's own
// matcher, on chosen and on random patterns; and a pattern that makes the
// engine's matcher backtrack for seconds in one call ends at once. While a
// person's query runs, texts and patterns are bounded, so that no other
// function's single call runs long either.
#include "DaoTestSupport.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <sqlite3.h>
#include <time.h>

using namespace dao;

namespace {

// The engine's own functions, on a plain connection of its own.
class EngineLike {
public:
    EngineLike() { sqlite3_open(":memory:", &m_db); }
    ~EngineLike() { sqlite3_close(m_db); }
    EngineLike(const EngineLike&) = delete;
    EngineLike& operator=(const EngineLike&) = delete;
    // like(pattern, text[, escape]) or glob(pattern, text) as 1, 0 or -1 (Null).
    int Call(const QString& function, const QString& pattern, const QString& text, const QString& escape) const
    {
        const QByteArray sql = (escape.isNull() ? QStringLiteral("SELECT %1(?1, ?2)")
                                                : QStringLiteral("SELECT %1(?1, ?2, ?3)"))
                                   .arg(function)
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr);
        const QByteArray p = pattern.toUtf8(), t = text.toUtf8(), e = escape.toUtf8();
        sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        if (!escape.isNull())
            sqlite3_bind_text(st, 3, e.constData(), int(e.size()), SQLITE_TRANSIENT);
        int out = -2;
        if (sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_type(st, 0) == SQLITE_NULL ? -1 : sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

// The processor time this thread has spent, in ms. The engine runs each call
// in the calling thread, so this is what the calls cost, however busy the
// machine is with other work.
class CpuClock {
public:
    CpuClock() : m_start(now()) {}
    qint64 elapsed() const { return now() - m_start; }

private:
    static qint64 now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    qint64 m_start;
};

int ours(Database& db, const QString& function, const QString& pattern, const QString& text, const QString& escape)
{
    const QString sql = escape.isNull() ? QStringLiteral("SELECT %1(?, ?)").arg(function)
                                        : QStringLiteral("SELECT %1(?, ?, ?)").arg(function);
    QVariantList params{pattern, text};
    if (!escape.isNull())
        params << escape;
    const QVariant v = db.OpenRecordset(sql, dbOpenSnapshot, params)->Value(0);
    return v.isNull() ? -1 : v.toInt();
}

class PatternTest : public ::testing::Test {
protected:
    void SetUp() override { db = daotest::CreateFixture(ws, daotest::NewDbPath()); }
    Workspace ws;
    DatabasePtr db;
    EngineLike engine;
};

// Chosen cases (letters' case, the ESCAPE character, sets and their ranges,
// stars before and after, characters of more than one byte), then a few
// thousand random ones over the characters that mean something.
TEST_F(PatternTest, LikeAndGlobAnswerAsTheEngineDoes)
{
    const QString none;   // no ESCAPE
    const QString bs = QStringLiteral("\\");
    const struct {
        const char* function;
        const char* pattern;
        const char* text;
        QString escape;
    } chosen[] = {
        {"like", "%城东%", "江城东路", none},     {"like", "abc", "ABC", none},
        {"like", "a_c", "a中c", none},           {"like", "%", "", none},
        {"like", "", "", none},                  {"like", "", "a", none},
        {"like", "_%", "", none},                {"like", "%_", "x", none},
        {"like", "%a%a%a%b", "aaaab", none},     {"like", "%a%a%a%b", "aaab", none},
        {"like", "a%b%c", "axxbyyc", none},      {"like", "a%b%c", "axxbyycz", none},
        {"like", "%ab", "abab", none},           {"like", "ab%ab", "aba", none},
        {"like", "50\\%", "50%", bs},            {"like", "50\\%", "500", bs},
        {"like", "a\\_b", "a_b", bs},            {"like", "a\\_b", "axb", bs},
        {"like", "a\\", "a", bs},                {"like", "%\\\\%", "c:\\x", bs},
        {"like", "Ä", "ä", none},               {"like", "x_y", "xy", none},
        {"like", "a_c", "abc", QStringLiteral("_")},   {"like", "a%_c", "abc", QStringLiteral("_")},
        {"glob", "*[^0-9]*", "0123", none},      {"glob", "*[^0-9]*", "01a3", none},
        {"glob", "a?c", "abc", none},            {"glob", "ABC", "abc", none},
        {"glob", "[]x]", "]", none},             {"glob", "[a-c-e]", "-", none},
        {"glob", "[c-a]", "c", none},            {"glob", "[-a]", "-", none},
        {"glob", "[a-]", "-", none},             {"glob", "*[b", "ab", none},
        {"glob", "*[ab]", "xxb", none},          {"glob", "[^]]*", "]x", none},
        {"glob", "*中?", "一中国", none},
    };
    for (const auto& c : chosen) {
        const QString p = QString::fromUtf8(c.pattern), t = QString::fromUtf8(c.text);
        SCOPED_TRACE(std::string(c.function) + " " + c.pattern + " | " + c.text);
        EXPECT_EQ(ours(*db, QLatin1String(c.function), p, t, c.escape),
                  engine.Call(QLatin1String(c.function), p, t, c.escape));
    }

    QRandomGenerator random(20261215);
    const QString likeChars = QStringLiteral("aAb%_\\中x");
    const QString globChars = QStringLiteral("aAb*?[]^-中0");
    auto make = [&](const QString& from, int most) {
        QString s;
        for (int n = int(random.bounded(most + 1)); n > 0; --n)
            s += from.at(int(random.bounded(from.size())));
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        const bool glob = i % 3 == 2;
        const QString function = glob ? QStringLiteral("glob") : QStringLiteral("like");
        const QString p = make(glob ? globChars : likeChars, 7);
        const QString t = make(glob ? QStringLiteral("aAb-]^中0") : QStringLiteral("aAb%_\\中"), 9);
        const QString escape = !glob && i % 3 == 1 ? bs : none;
        ASSERT_EQ(ours(*db, function, p, t, escape), engine.Call(function, p, t, escape))
            << function.toStdString() << " " << p.toStdString() << " | " << t.toStdString();
    }
    // Null in, Null out; an ESCAPE of more than one character is refused.
    for (const char* nulls : {"SELECT like(NULL, 'a')", "SELECT glob('a', NULL)", "SELECT like('a', 'a', NULL)"})
        EXPECT_TRUE(db->OpenRecordset(QString::fromUtf8(nulls), dbOpenSnapshot)->Value(0).isNull()) << nulls;
    EXPECT_NE(daotest::ErrorOf([&] { ours(*db, QStringLiteral("like"), QStringLiteral("a"), QStringLiteral("a"),
                                          QStringLiteral("ab")); }),
              0);
}

// like(pattern, text) or glob(pattern, text) on raw bytes, through the
// connection's own functions: 1 or 0.
int onBytes(Database& db, const char* function, const QByteArray& pattern, const QByteArray& text)
{
    auto* handle = static_cast<sqlite3*>(db.Handle());
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT ") + function + "(?1, ?2)";
    sqlite3_prepare_v2(handle, sql.constData(), -1, &st, nullptr);
    sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    const int out = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -2;
    sqlite3_finalize(st);
    return out;
}

// A text that is not sound UTF-8 (a field filled by another program, a file
// cut in the middle of a character) matches nothing a sound character would
// not: each broken unit is one unit that no literal and no set takes, not
// even the same broken bytes, U+FFFD or the character the engine would make
// of it, and that the one-character wildcards and a set with ^ pass over.
TEST_F(PatternTest, ABrokenTextMatchesOnlyThroughWildcards)
{
    const QByteArray past = "\xF4\x90\x80\x80";   // past U+10FFFF
    const QByteArray cut = "\xE4\xB8";            // 中 cut short, which the engine reads as U+0138
    const QByteArray longer = "\xE4\xB8\xAD\x80"; // 中 with a stray byte after it
    const QByteArray overlong = "\xC0\x80";       // a long form of U+0000
    const QByteArray surrogate = "\xED\xA0\x80";
    const QByteArray fffd = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        const char* function;
        QByteArray pattern, text;
        int answer;
    } cases[] = {
        {"past U+10FFFF, %??%", "like", "%??%", past, 0},
        {"past U+10FFFF, ?? with stars", "glob", "*??*", past, 0},
        {"past U+10FFFF, its own bytes", "like", past, past, 0},
        {"past U+10FFFF, its own bytes in GLOB", "glob", "*" + past + "*", "a" + past, 0},
        {"past U+10FFFF is one unit", "like", "_", past, 1},
        {"past U+10FFFF is not two", "like", "__", past, 0},
        {"past U+10FFFF, ? in GLOB", "glob", "a?b", "a" + past + "b", 1},
        {"past U+10FFFF, a set", "glob", "[" + QByteArray("\xF4\x8F\xBF\xBF") + "]", past, 0},
        {"past U+10FFFF, a set with ^", "glob", "[^0-9]", past, 1},
        {"cut short, the engine's U+0138", "like", "\xC4\xB8", cut, 0},
        {"cut short, %", "like", "a%", "a" + cut, 1},
        {"cut short among digits is no digit", "glob", "*[^0-9]*", "12" + cut + "3", 1},
        {"cut short, a range", "glob", "[a-\xE9\xBE\xA5]", cut, 0},
        {"a stray byte among digits is no digit", "glob", "*[^0-9]*", "1\x80", 1},
        {"a stray byte, its own byte", "like", "a\x80", "a\x80", 0},
        {"a stray byte, _", "like", "a_b", "a\x80" "b", 1},
        {"longer, the character in it", "like", "%中%", longer, 0},
        {"longer, the character with _", "glob", "中?", longer, 0},
        {"longer is one unit", "glob", "?", longer, 1},
        {"a long form, U+FFFD", "like", fffd, overlong, 0},
        {"a surrogate, U+FFFD", "like", "%" + fffd + "%", "a" + surrogate, 0},
        {"a byte past F7, U+FFFD", "glob", "*" + fffd, "\xFF", 0},
        {"a sound U+FFFD is itself", "like", "%" + fffd + "%", "a" + fffd, 1},
        {"letters beside a broken unit", "like", "%AB%", "x\xFF" "ab", 1},
        {"the pattern broken, the text sound", "like", "%\xFF%", fffd, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(onBytes(*db, c.function, c.pattern, c.text), c.answer);
    }
    // A sound text still matches as the engine's matcher has it.
    EXPECT_EQ(onBytes(*db, "like", "%\xC4\xB8%", "a\xC4\xB8"), 1);
}

// Patterns that make the engine's matcher try every way of placing their
// wildcards, in one call and in one call per row: each ends at once with
// its answer, under a person's query with its limit and without one.
TEST_F(PatternTest, ABacktrackingPatternEndsAtOnce)
{
    db->Execute(QStringLiteral("DELETE FROM \"收费资料\""));
    db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
                               "INSERT INTO \"收费资料\" (\"用户编号\") SELECT 'a' FROM n"));
    const struct {
        const char* sql;
        int answer;
    } cases[] = {
        {"SELECT printf('%.*c', 500, 'a') LIKE '%a%a%a%b'", 0},
        {"SELECT printf('%.*c', 500, 'a') LIKE '%a%a%a%b' ESCAPE '\\'", 0},
        {"SELECT printf('%.*c', 500, 'a') GLOB '*a*a*a*b'", 0},
        {"SELECT printf('%.*c', 1000, 'a') || 'b' LIKE '%a%a%a%a%a%a%b'", 1},
        {"SELECT count(*) FROM \"收费资料\" WHERE printf('%.*c', 300, \"用户编号\") LIKE '%a%a%a%b'", 0},
    };
    for (bool watched : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.sql) + (watched ? " (watched)" : ""));
            std::unique_ptr<QueryWatch> watch;
            if (watched)
                watch = std::make_unique<QueryWatch>(*db, QueryWatch::Options{300, {}, {}});
            const CpuClock clock;
            EXPECT_EQ(db->OpenRecordset(QString::fromUtf8(c.sql), dbOpenSnapshot)->Value(0).toInt(), c.answer);
            EXPECT_LT(clock.elapsed(), 300);
        }
    }
}

// Under a person's query one call may not build or take a text past the
// limit: a printf of a width of millions gives Null at once (the engine's
// printf says nothing of it), a pattern of thousands of characters and a
// trim over a set of tens of thousands fail at once saying so, the worst
// trim that stays within the limit ends within a second or two. Outside one,
// and once it is over, the connection is as before.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlower = 6;   // the sanitizers check every byte the trim compares
#else
constexpr int kSlower = 1;
#endif

TEST_F(PatternTest, APersonsQueryBoundsWhatOneCallMayTake)
{
    const QString huge = QStringLiteral("SELECT length(printf('%.*c', 50000000, 'a'))");
    const QString longPattern = QStringLiteral("SELECT 'a' LIKE printf('%.*c', 2000, '%')");
    const QString wideTrim = QStringLiteral(
        "SELECT length(trim(printf('%.*c', 60000, 'a'), printf('%.*c', 60000, 'b') || 'a'))");
    const QString trimWithin = QStringLiteral(
        "SELECT length(trim(printf('%.*c', 65000, 'a'), printf('%.*c', 7000, 'b') || 'a'))");
    const QString tooLong = QStringLiteral("超过了 64 KB 的限制");
    const QString patternTooLong = QStringLiteral("模式太长");
    const struct {
        QString sql;
        QString error;    // a part of the message, or empty: the answer
        QVariant answer;
    } cases[] = {
        {huge, {}, QVariant()},
        {longPattern, patternTooLong, {}},
        {wideTrim, tooLong, {}},
        {trimWithin, {}, 0},
    };
    {
        QueryWatch watch(*db, {30000, {}, {}});
        for (const auto& c : cases) {
            SCOPED_TRACE(c.sql.toStdString());
            const CpuClock clock;
            try {
                const QVariant v = db->OpenRecordset(c.sql, dbOpenSnapshot)->Value(0);
                EXPECT_TRUE(c.error.isEmpty()) << "not refused";
                EXPECT_EQ(v.isNull(), c.answer.isNull());
                if (!c.answer.isNull())
                    EXPECT_EQ(v.toInt(), c.answer.toInt());
            } catch (const DaoError& e) {
                EXPECT_FALSE(c.error.isEmpty()) << e.Description().toStdString();
                EXPECT_FALSE(IsQueryStop(e.Number()));
                EXPECT_TRUE(!c.error.isEmpty() && e.Description().contains(c.error)) << e.Description().toStdString();
            }
            EXPECT_LT(clock.elapsed(), 5000 * kSlower);
        }
        EXPECT_EQ(watch.Stopped(), 0);
    }
    EXPECT_EQ(db->OpenRecordset(huge, dbOpenSnapshot)->Value(0).toInt(), 50000000);
    EXPECT_EQ(db->OpenRecordset(longPattern, dbOpenSnapshot)->Value(0).toInt(), 1);
}

}  // namespace
