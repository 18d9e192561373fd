// The long maintenance jobs on a large office's file, each beside plain
// SQLite doing the same reads and writes:
//   - the import of a whole backup into a live file that holds data (one
//     transaction), beside plain SQLite doing the same in one transaction:
//     ATTACH the backup, empty each table, INSERT … SELECT its rows; the
//     two sides take turns, round by round, each on a fresh copy;
//   - the repair's check of a sound file (left alone), beside the engine's
//     integrity check;
//   - the repair of a file with one damaged page (every readable row copied
//     into a fresh file that takes the live file's place), beside the same
//     plain copy of every row.
// Everything runs on copies in a temporary folder; the file given is only read.
//   build/bin/tunvex-bench-admin /tmp/bench.Dat [ROUNDS]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CommandLine.h"
#include "PlainSqlite.h"
#include "Timing.h"
#include "admin/DataInPlan.h"
#include "core/db/DbPassword.h"
#include "core/db/Salvage.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"

namespace {

[[noreturn]] void die(const QString& what)
{
    std::fprintf(stderr, "tunvex-bench-admin: %s\n", what.toLocal8Bit().constData());
    std::exit(1);
}

void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        die(QStringLiteral("cannot copy %1 to %2").arg(from, to));
}

long long rowsOf(sqlite3* db, const QString& table)
{
    bench::Stmt count(db, QStringLiteral("SELECT count(*) FROM %1").arg(dao::QuoteIdent(table)));
    count.step();
    return sqlite3_column_int64(count.s, 0);
}

// The plain side of the import: the backup attached with the same key and
// settings, then in one transaction every table emptied and filled with one
// INSERT … SELECT of the backup's rows.
long long plainImport(sqlite3* target, const QString& backup, const bench::Settings& settings)
{
    // The engine reads the backup as it attaches it, with the cipher
    // settings it gives new connections.
    for (auto [name, value] : settings.cipher) {
        if (name.rfind("cipher_", 0) == 0)
            name.erase(0, 7);
        bench::exec(target, "PRAGMA cipher_default_" + name + " = " + value);
    }
    {
        bench::Stmt attach(target, "ATTACH DATABASE ? AS b KEY ?");
        attach.bind(1, backup.toStdString());
        attach.bind(2, DbPassword().toStdString());
        if (sqlite3_step(attach.s) != SQLITE_DONE)
            bench::fail("attach", target);
    }
    bench::exec(target, "PRAGMA b.cache_size = " + bench::pragma(target, "cache_size"));
    long long rows = 0;
    bench::exec(target, "BEGIN IMMEDIATE");
    for (const QString& table : datain::EmptyOrder())
        bench::exec(target, QStringLiteral("DELETE FROM main.%1").arg(dao::QuoteIdent(table)).toStdString());
    for (const QString& table : datain::CopyOrder()) {
        const QString t = dao::QuoteIdent(table);
        bench::exec(target, QStringLiteral("DELETE FROM main.%1").arg(t).toStdString());
        bench::exec(target, QStringLiteral("INSERT INTO main.%1 SELECT * FROM b.%1").arg(t).toStdString());
        rows += sqlite3_changes(target);
    }
    bench::exec(target, "COMMIT");
    bench::exec(target, "DETACH DATABASE b");
    return rows;
}

double load()
{
    double avg[1] = {0};
    return getloadavg(avg, 1) == 1 ? avg[0] : -1;
}

// A plain connection with the layer's key and settings.
sqlite3* plainOpen(const QString& path)
{
    dao::Workspace ws;
    dao::DatabasePtr layer = ws.OpenDatabase(path, DbPassword(), false, true);
    const bench::Settings settings = bench::settingsOf(static_cast<sqlite3*>(layer->Handle()));
    layer->Close();
    return bench::openPlain(path, DbPassword().toStdString(), settings);
}

void row(const char* what, double ours, double plain)
{
    std::printf("%-44s %10.0f ms %10.0f ms %7.2f\n", what, ours, plain, plain > 0 ? ours / plain : 0.0);
}

constexpr const char* kUsage =
    "usage: tunvex-bench-admin FILE [ROUNDS]\n"
    "Times the import of a whole backup and the repair of a sound and of a damaged file on\n"
    "copies of FILE (a file made by tunvex-bench-gendb), beside plain SQLite.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage))
        return *end;
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return cmdline::Refuse("", kUsage);
    const QString original = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    if (!dir.isValid())
        die(QStringLiteral("no temporary folder"));
    const QString backup = dir.filePath(QStringLiteral("backup.Dat"));
    const QString live = dir.filePath(QStringLiteral("tvdata.Dat"));
    copyFile(original, backup);

    long long allRows = 0;
    {
        sqlite3* db = plainOpen(backup);
        for (const QString& table : datain::CopyOrder())
            allRows += rowsOf(db, table);
        sqlite3_close(db);
    }
    std::printf("%s: %lld rows in the 16 tables\n\n", argv[1], allRows);
    std::printf("%-44s %13s %13s %7s\n", "", "ours", "plain", "ratio");

    // ---- The import -----------------------------------------------------------
    // Each side imports the backup into a fresh copy of the file, which holds
    // every row already; the sides take turns.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<double> ours, plain;
    for (int round = 0; round < rounds; ++round) {
        {
            copyFile(original, live);
            const double before = load();
            dao::Workspace ws;
            dao::DatabasePtr target = ws.OpenDatabase(live, DbPassword(), true);
            dao::Workspace wsSource;
            dao::DatabasePtr source = wsSource.OpenDatabase(backup, DbPassword(), false, true);
            QElapsedTimer t;
            t.start();
            const datain::ImportOutcome outcome = datain::ImportTables(ws, *target, *source, {});
            ours.push_back(bench::msSince(t));
            if (!outcome.ok)
                die(QStringLiteral("import: %1 %2 (%3)").arg(outcome.number).arg(outcome.description, outcome.table));
            long long copied = 0;
            for (const datain::CopiedTable& c : outcome.copied)
                copied += c.rows;
            if (copied != allRows)
                die(QStringLiteral("import: %1 rows copied of %2").arg(copied).arg(allRows));
            source->Close();
            target->Close();
            std::printf("  round %d ours  %10.0f ms   load %.2f\n", round + 1, ours.back(), before);
        }
        {
            copyFile(original, live);
            const double before = load();
            dao::Workspace ws;
            dao::DatabasePtr layer = ws.OpenDatabase(live, DbPassword(), false, true);
            const bench::Settings settings = bench::settingsOf(static_cast<sqlite3*>(layer->Handle()));
            layer->Close();
            sqlite3* target = bench::openPlain(live, DbPassword().toStdString(), settings);
            QElapsedTimer t;
            t.start();
            const long long copied = plainImport(target, backup, settings);
            plain.push_back(bench::msSince(t));
            sqlite3_close(target);
            if (copied != allRows)
                die(QStringLiteral("plain import: %1 rows copied of %2").arg(copied).arg(allRows));
            std::printf("  round %d plain %10.0f ms   load %.2f\n", round + 1, plain.back(), before);
        }
    }
    const double importPlain = bench::median(plain);
    row("import of the whole backup (median)", bench::median(ours), importPlain);

    // ---- The repair of a sound file: the check only -------------------------
    {
        copyFile(backup, live);
        QElapsedTimer t;
        t.start();
        const RepairResult result = RepairLiveDatabase(live, DbPassword());
        const double ours = bench::msSince(t);
        if (!result.damage.isEmpty() || result.repaired)
            die(QStringLiteral("the sound copy was taken for damaged"));
        sqlite3* db = plainOpen(live);
        t.restart();
        bench::Stmt check(db, "PRAGMA integrity_check");
        check.step();
        const double plain = bench::msSince(t);
        sqlite3_close(db);
        row("repair of a sound file (the check)", ours, plain);
    }

    // ---- The repair of a file with one damaged page -------------------------
    {
        copyFile(backup, live);
        QFile f(live);
        if (!f.open(QIODevice::ReadWrite))
            die(QStringLiteral("cannot open the copy"));
        // A page in the middle of the file: its checksum fails from now on.
        const qint64 page = 4096;
        f.seek((f.size() / 2 / page) * page + 512);
        f.write(QByteArray(64, '\x5a'));
        f.close();
        QElapsedTimer t;
        t.start();
        const RepairResult result = RepairLiveDatabase(live, DbPassword());
        const double ours = bench::msSince(t);
        if (!result.repaired)
            die(QStringLiteral("repair: %1 %2").arg(result.failureNumber).arg(result.failure));
        row("repair of a file with one damaged page", ours, importPlain);
        for (const TableSalvage& s : result.tables)
            if (s.rowsLost > 0 || !s.lostCounted)
                std::printf("    %s: %lld rows copied, %lld lost%s\n", s.table.toUtf8().constData(),
                            (long long)s.rowsCopied, (long long)s.rowsLost, s.lostCounted ? "" : " (at most)");
        QFile::remove(result.keptAs);
    }
    std::printf("\nplain: ATTACH + one INSERT … SELECT per table in one transaction (the repair is set beside that import)\n");
    return 0;
}
