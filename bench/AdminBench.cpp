// The long maintenance jobs on a large office's file, each beside plain
// SQLite doing the same reads and writes:
//   - the import of a whole backup into the live file (one transaction),
//     beside a plain copy of every row through prepared statements;
//   - the repair's check of a sound file (left alone), beside the engine's
//     integrity check;
//   - the repair of a file with one damaged page (every readable row copied
//     into a fresh file that takes the live file's place), beside the same
//     plain copy of every row.
// Everything runs on copies in a temporary folder; the file given is only read.
//   build/bin/tunvex-bench-admin /tmp/bench.Dat
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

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

// The plain side: every row of the program's tables from `source` into the
// emptied `target`, column by column by name, in one transaction, through
// statements prepared once per table.
long long plainCopy(sqlite3* source, sqlite3* target)
{
    long long rows = 0;
    bench::exec(target, "BEGIN IMMEDIATE");
    for (const QString& table : datain::EmptyOrder())
        bench::exec(target, QStringLiteral("DELETE FROM %1").arg(dao::QuoteIdent(table)).toStdString());
    for (const QString& table : datain::CopyOrder()) {
        bench::exec(target, QStringLiteral("DELETE FROM %1").arg(dao::QuoteIdent(table)).toStdString());
        bench::Stmt from(source, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(dao::QuoteIdent(table)));
        const int n = sqlite3_column_count(from.s);
        QStringList columns, marks;
        for (int i = 0; i < n; ++i) {
            columns << dao::QuoteIdent(QString::fromUtf8(sqlite3_column_name(from.s, i)));
            marks << QStringLiteral("?");
        }
        bench::Stmt into(target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(dao::QuoteIdent(table), columns.join(QLatin1Char(',')),
                                          marks.join(QLatin1Char(','))));
        while (from.step()) {
            for (int i = 0; i < n; ++i)
                sqlite3_bind_value(into.s, i + 1, sqlite3_column_value(from.s, i));
            if (sqlite3_step(into.s) != SQLITE_DONE)
                bench::fail("insert", target);
            sqlite3_reset(into.s);
            ++rows;
        }
    }
    bench::exec(target, "COMMIT");
    return rows;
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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        die(QStringLiteral("usage: tunvex-bench-admin FILE"));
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

    // ---- The import ---------------------------------------------------------
    double importOurs = 0, importPlain = 0;
    {
        QFile::remove(live);
        CreateEmptyDatabase(live, DbPassword());
        dao::Workspace ws;
        dao::DatabasePtr target = ws.OpenDatabase(live, DbPassword(), true);
        dao::Workspace wsSource;
        dao::DatabasePtr source = wsSource.OpenDatabase(backup, DbPassword(), false, true);
        QElapsedTimer t;
        t.start();
        const datain::ImportOutcome outcome = datain::ImportTables(ws, *target, *source, {});
        importOurs = bench::msSince(t);
        if (!outcome.ok)
            die(QStringLiteral("import: %1 %2 (%3)").arg(outcome.number).arg(outcome.description, outcome.table));
        source->Close();
        target->Close();
    }
    {
        QFile::remove(live);
        CreateEmptyDatabase(live, DbPassword());
        sqlite3* source = plainOpen(backup);
        sqlite3* target = plainOpen(live);
        QElapsedTimer t;
        t.start();
        plainCopy(source, target);
        importPlain = bench::msSince(t);
        sqlite3_close(source);
        sqlite3_close(target);
    }
    row("import of the whole backup", importOurs, importPlain);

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
    std::printf("\nplain: the same rows copied through prepared statements (the repair is set beside that copy)\n");
    return 0;
}
