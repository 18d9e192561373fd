// Seats sharing one file, as forked processes: how long a payment waits and
// whether it fails while other seats write or a backup reads the file.
//
//   tunvex-bench-sharing /tmp/bench.Dat [SECONDS]
//
// The source (made by tunvex-bench-gendb) is copied into a temporary folder
// of this run's own (so two runs never write each other's copy) and only the
// copy is written. Three scenarios:
//   1. one seat writing without pause, three cashiers paying every 250 ms,
//      for SECONDS (60 by default);
//   2. two cashiers paying every 250 ms while the backup of the menu runs,
//      as the backup window does it: the day's copy of the live file, then
//      the compacted copy of that in the backup folder;
//   3. the same while the backup on exit compacts the live file straight
//      into the backup folder.
// For each: payments, failures (by error number), the payment times (from
// the start of its transaction to its commit) as median / p95 / max, and the
// payments that waited more than 2 s. Targets for 2 and 3: no payment fails,
// none waits more than 2 s. Each backup also runs once with nobody paying,
// beside it: its time is the disk's (a 1,000,000-subscriber file is copied
// and compacted in some 40 s either way), so what it is held to is the time
// the seats paying add to it.
#include "CommandLine.h"
#include "core/db/Backup.h"
#include "core/db/DbPassword.h"
#include "platform/dao/Dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The working copy of this run, in its own temporary folder (set in main).
QString kWork;

struct Result {
    double ms = 0;
    int error = 0;
};

// A forked seat; its results come back as text lines "ms error" on a pipe.
struct Seat {
    pid_t pid = -1;
    int fd = -1;
};

Seat fork_seat(const std::function<std::vector<Result>()>& body)
{
    int p[2];
    if (pipe(p) != 0)
        std::abort();
    Seat s;
    s.pid = fork();
    if (s.pid == 0) {
        ::close(p[0]);
        std::vector<Result> rs;
        try {
            rs = body();
        } catch (const dao::DaoError& e) {
            std::fprintf(stderr, "seat %d: %s\n", int(getpid()), e.what());
            rs.push_back({0, e.Number()});
        }
        std::string out;
        for (const Result& r : rs)
            out += std::to_string(r.ms) + " " + std::to_string(r.error) + "\n";
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = write(p[1], out.data() + done, out.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        _exit(0);
    }
    ::close(p[1]);
    s.fd = p[0];
    return s;
}

std::vector<Result> collect(Seat& s)
{
    std::string all;
    char buf[4096];
    ssize_t n;
    while ((n = read(s.fd, buf, sizeof buf)) > 0)
        all.append(buf, size_t(n));
    ::close(s.fd);
    waitpid(s.pid, nullptr, 0);
    std::vector<Result> rs;
    size_t pos = 0;
    while (pos < all.size()) {
        const size_t end = all.find('\n', pos);
        Result r;
        std::sscanf(all.c_str() + pos, "%lf %d", &r.ms, &r.error);
        rs.push_back(r);
        pos = end == std::string::npos ? all.size() : end + 1;
    }
    return rs;
}

std::vector<QString> g_serials;

// One payment: a charge row and the subscriber's TV record, committed together.
void pay(dao::Workspace& ws, dao::Recordset& charges, dao::Recordset& tv, int i)
{
    const QDate today(2024, 7, 1);
    dao::Transaction tx(ws);
    tv.Seek(QStringLiteral("="), {g_serials[size_t(i) % g_serials.size()]});
    charges.AddNew();
    charges.SetValue(QStringLiteral("用户编号"), QStringLiteral("S%1").arg(getpid()));
    charges.SetValue(QStringLiteral("业务类型"), QStringLiteral("电视缴费"));
    charges.SetValue(QStringLiteral("实缴合计"), 36.0);
    charges.SetValue(QStringLiteral("收费日期"), today);
    charges.SetValue(QStringLiteral("操作员"), QStringLiteral("张丽"));
    charges.Update();
    if (!tv.NoMatch()) {
        tv.Edit();
        tv.SetValue(QStringLiteral("缴费日期"), today);
        tv.SetValue(QStringLiteral("缴费月数"), 3);
        tv.Update();
    }
    tx.Commit();
}

// Pays every `everyMs` until `stop` says so; one result per payment.
std::vector<Result> cashier(int everyMs, const std::function<bool(qint64 elapsedMs)>& stop, int seed)
{
    dao::Workspace ws;
    auto db = ws.OpenDatabase(kWork, DbPassword());
    auto charges = db->OpenRecordset(QStringLiteral("收费资料"), dao::dbOpenTable);
    auto tv = db->OpenRecordset(QStringLiteral("电视资料"), dao::dbOpenTable);
    tv->SetIndex(QStringLiteral("流水号"));
    std::vector<Result> rs;
    QElapsedTimer clock;
    clock.start();
    std::mt19937 rng{uint32_t(seed)};
    for (int k = 0; !stop(clock.elapsed()); ++k) {
        const qint64 due = qint64(k) * everyMs;
        if (clock.elapsed() < due)
            QThread::msleep(ulong(due - clock.elapsed()));
        QElapsedTimer t;
        t.start();
        Result r;
        try {
            pay(ws, *charges, *tv, int(rng() % 100000));
        } catch (const dao::DaoError& e) {
            r.error = e.Number();
        }
        r.ms = double(t.nsecsElapsed()) / 1e6;
        rs.push_back(r);
    }
    return rs;
}

void report(const char* title, std::vector<Result> rs)
{
    std::vector<double> ms;
    std::map<int, int> failures;
    for (const Result& r : rs) {
        if (r.error)
            ++failures[r.error];
        ms.push_back(r.ms);
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    int failed = 0;
    for (auto& f : failures)
        failed += f.second;
    const long slow = std::count_if(ms.begin(), ms.end(), [](double m) { return m > 2000; });
    std::printf("%s: payments %zu, failed %d", title, rs.size(), failed);
    for (auto& f : failures)
        std::printf(" [%d x%d]", f.first, f.second);
    std::printf(", time ms median %.0f p95 %.0f max %.0f, over 2 s: %ld\n", at(0.5), at(0.95),
                ms.empty() ? 0.0 : ms.back(), slow);
    std::fflush(stdout);
}

// Runs `backup` alone, then again while two cashiers pay every 250 ms from a
// second before it starts until a second after it ends; prints their
// payments and what `backup` printed each time.
void duringBackup(const char* title, const std::function<QString()>& backup)
{
    const auto run = [&] {
        try {
            return backup();
        } catch (const dao::DaoError& e) {
            return QStringLiteral("failed: %1").arg(QString::fromUtf8(e.what()));
        }
    };
    const QString alone = run();
    int go[2];
    if (pipe(go) != 0)
        std::abort();
    std::vector<Seat> cashiers;
    for (int c = 0; c < 2; ++c)
        cashiers.push_back(fork_seat([&, c] {
            ::close(go[1]);
            // Pays until the parent closes the pipe (the backup is over) plus a second.
            int fl = fcntl(go[0], F_GETFL);
            fcntl(go[0], F_SETFL, fl | O_NONBLOCK);
            qint64 overAt = -1;
            return cashier(250, [&](qint64 ms) {
                char b;
                if (overAt < 0 && read(go[0], &b, 1) == 0)
                    overAt = ms;
                return overAt >= 0 && ms > overAt + 1000;
            }, c + 10);
        }));
    ::close(go[0]);
    QThread::msleep(1000);
    const QString done = run();
    ::close(go[1]);
    std::vector<Result> all;
    for (Seat& s : cashiers)
        for (const Result& r : collect(s))
            all.push_back(r);
    report(title, all);
    std::printf("  %s\n  with nobody paying, %s\n", qPrintable(done), qPrintable(alone));
    std::fflush(stdout);
}

double msOf(const std::function<void()>& step)
{
    QElapsedTimer t;
    t.start();
    step();
    return double(t.nsecsElapsed()) / 1e6;
}

constexpr const char* kUsage =
    "usage: tunvex-bench-sharing SOURCE.Dat [SECONDS]\n"
    "Times payments of seats sharing a copy of SOURCE.Dat (a file made by tunvex-bench-gendb)\n"
    "while others write or a backup reads it.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage))
        return *end;
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || !QFileInfo::exists(args.at(1)))
        return cmdline::Refuse("", kUsage);
    const int seconds = args.size() > 2 ? args.at(2).toInt() : 60;
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tunvex-bench-sharing-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    kWork = folder.filePath(QStringLiteral("tvdata.Dat"));
    if (!QFile::copy(args.at(1), kWork)) {
        std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(args.at(1)), qPrintable(kWork));
        return 1;
    }
    QFile::setPermissions(kWork, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        dao::Workspace ws;
        auto db = ws.OpenDatabase(kWork, DbPassword());
        auto rs = db->OpenRecordset(QStringLiteral("SELECT \"流水号\" FROM \"电视资料\" LIMIT 20000"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            g_serials.push_back(rs->Value(0).toString());
        db->Close();
    }
    if (g_serials.empty()) {
        std::fprintf(stderr, "no TV records in %s\n", qPrintable(kWork));
        return 1;
    }
    std::printf("working copy %s (%lld MB)\n", qPrintable(kWork),
                static_cast<long long>(QFileInfo(kWork).size() >> 20));

    // 1. A seat writing without pause and three cashiers.
    if (seconds > 0) {
        const qint64 limit = qint64(seconds) * 1000;
        Seat hog = fork_seat([&] {
            dao::Workspace ws;
            auto db = ws.OpenDatabase(kWork, DbPassword());
            auto charges = db->OpenRecordset(QStringLiteral("收费资料"), dao::dbOpenTable);
            auto tv = db->OpenRecordset(QStringLiteral("电视资料"), dao::dbOpenTable);
            tv->SetIndex(QStringLiteral("流水号"));
            QElapsedTimer clock;
            clock.start();
            int done = 0, failed = 0;
            for (int i = 0; clock.elapsed() < limit + 500; ++i) {
                try {
                    pay(ws, *charges, *tv, i);
                    ++done;
                } catch (const dao::DaoError&) {
                    ++failed;
                }
            }
            return std::vector<Result>{{double(done), failed}};
        });
        std::vector<Seat> cashiers;
        for (int c = 0; c < 3; ++c)
            cashiers.push_back(fork_seat([&, c] {
                return cashier(250, [&](qint64 ms) { return ms >= limit; }, c + 1);
            }));
        std::vector<Result> all;
        for (Seat& s : cashiers)
            for (const Result& r : collect(s))
                all.push_back(r);
        const std::vector<Result> h = collect(hog);
        report("writer + 3 cashiers", all);
        if (!h.empty())
            std::printf("  the writer without pause: %.0f transactions, %d failed\n", h[0].ms, h[0].error);
    }

    const QString password = DbPassword();
    const QString dated = folder.filePath(QStringLiteral("day.dat"));
    const QString backupFolder = folder.filePath(QStringLiteral("backup"));
    QDir().mkpath(backupFolder);
    const QString target = QDir(backupFolder).filePath(QStringLiteral("tvdata.dat"));

    // 2. The backup of the menu while two cashiers pay.
    duringBackup("menu backup + 2 cashiers", [&] {
        QFile::remove(dated);
        QFile::remove(target);
        QElapsedTimer all;
        all.start();
        const double day = msOf([&] { CopyInto(kWork, dated, password); });
        const double compacted = msOf([&] { CompactInto(dated, target, password); });
        return QStringLiteral("the backup: %1 ms (the day's copy %2 ms, its compacted copy %3 ms), %4 MB")
            .arg(all.elapsed())
            .arg(qRound(day))
            .arg(qRound(compacted))
            .arg(QFileInfo(target).size() >> 20);
    });

    // 3. The backup on exit while two cashiers pay.
    duringBackup("backup on exit + 2 cashiers", [&] {
        QFile::remove(target);
        const double ms = msOf([&] { CompactInto(kWork, target, password); });
        return QStringLiteral("the backup: %1 ms, %2 MB").arg(qRound(ms)).arg(QFileInfo(target).size() >> 20);
    });
    return 0;
}
