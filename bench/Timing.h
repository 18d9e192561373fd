// Timing the two sides of a benchmark and printing them side by side.
#pragma once

#include "platform/dao/Dao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The best of three rounds of `reps` calls, in ms for a whole round, so a
// noisy moment does not decide.
inline double bestRound(int reps, const std::function<void(int)>& op)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < reps; ++i)
            op(i);
        best = std::min(best, msSince(t));
    }
    return best;
}

// The median of `rounds` timed calls of f, in ms.
template <class F>
double medianOf(int rounds, F&& f)
{
    std::vector<double> v;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        v.push_back(msSince(t));
    }
    return median(v);
}

// Ends the benchmark with the reason: a figure measured after a failure
// would mean nothing.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

struct SideMs {
    double dao;     // ms for the best round of `reps` calls
    double plain;
};

// Three rounds of `reps` calls of each side in turn; each side keeps its
// best round, so a noisy moment does not decide. No warm-up calls: for work
// that counts its calls or times its first call apart.
inline SideMs bestBoth(int reps, const std::function<void(int)>& ours, const std::function<void(int)>& plain)
{
    SideMs best{1e300, 1e300};
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < reps; ++i)
            ours(i);
        best.dao = std::min(best.dao, msSince(t));
        t.restart();
        for (int i = 0; i < reps; ++i)
            plain(i);
        best.plain = std::min(best.plain, msSince(t));
    }
    return best;
}

// As bestBoth, after one warm-up call of each side.
inline SideMs bothSides(int reps, const std::function<void(int)>& dao, const std::function<void(int)>& plain)
{
    dao(0);
    plain(0);
    return bestBoth(reps, dao, plain);
}

// The median of `rounds` timed calls of each side, in ms, the sides taking
// turns call by call, so that a change in the machine's load falls on both
// alike rather than on whichever block ran then.
template <class Ours, class Plain>
SideMs medianBoth(int rounds, Ours&& ours, Plain&& plain)
{
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        ours();
        a.push_back(msSince(t));
        t.restart();
        plain();
        b.push_back(msSince(t));
    }
    return {median(a), median(b)};
}

// The machine's load averages ("0.52 0.58 0.59"), printed beside the
// figures they were measured under.
inline std::string machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    return f.readLine().split(' ').mid(0, 3).join(' ').toStdString();
}

// The name padded to `width` columns on a terminal (a Chinese character
// takes two).
inline std::string padded(const std::string& name, int width)
{
    int w = 0;
    for (const QChar c : QString::fromStdString(name))
        w += c.unicode() >= 0x2E80 ? 2 : 1;
    return name + std::string(size_t(std::max(0, width - w)), ' ');
}

// Median, 90th percentile and maximum of single timings, printed on one line.
struct Spread {
    double median, p90, max;
};

inline Spread spread(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back()};
}

inline void print(const char* name, const Spread& s)
{
    std::printf("%s median %6.2f ms   p90 %6.2f ms   max %6.2f ms\n", padded(name, 34).c_str(), s.median, s.p90,
                s.max);
}

// The DAO side's read of the current record: every field's value fetched.
inline long long readAll(const dao::Recordset& rs)
{
    long long sum = 0;
    const int n = rs.Fields().Count();
    for (int i = 0; i < n; ++i) {
        const QVariant v = rs.Value(i);
        sum += v.isValid() ? 1 : 0;
    }
    return sum;
}

}  // namespace bench
