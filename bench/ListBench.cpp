// tunvex-bench-list PATH
//
// The result list over a file made by tunvex-bench-gendb (2,000,000
// charges): the time from ShowQuery to the first page on show (offscreen,
// painted once), beside plain SQLite doing the same reads in the same run:
// the count of the statement and its first 100 rows, each value read as a Qt
// program would use it. Target: the first page of all charges <= 200 ms.
//
// The run's first list is timed apart: the window is made then, and both
// sides read the file with their engine cache still cold.
//
// Also timed: the same with an ORDER BY that an index serves, and what the
// program then does when it is idle (the list holds no half-read statement
// that would be read to its end); for both lists, 下一页 after the window
// went idle and the last page (the position set 100 rows before the end,
// then 下一页), beside plain SQLite reading the same 100 rows under LIMIT
// 100 OFFSET …, ours and plain in turn round by round; and the first page's
// rows read again from the recordset alone after idle (the list's filling
// left out), beside the same plain read. For comparison, what
// counting the rows costs with a snapshot moved to its last row.
#include "CommandLine.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "platform/dao/Dao.h"
#include "queries/ShowQuery.h"
#include "queries/fPView.h"
#include "widgets/ListView.h"

#include "PlainSqlite.h"
#include "Timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace bench;

long long sink = 0;

// The plain side of a first page: the count, then 100 rows read as a Qt
// program reads them (texts as QString).
void plainFirstPage(sqlite3* db, const char* countSql, const char* rowsSql)
{
    {
        Stmt count(db, countSql);
        if (!count.step())
            fail(countSql, db);
        sink += sqlite3_column_int64(count.s, 0);
    }
    Stmt rows(db, rowsSql);
    for (int r = 0; r < 100 && rows.step(); ++r)
        sink += rows.readRow();
}

// ShowQuery to the first page painted.
double showFirstPage(const QString& sql)
{
    QElapsedTimer t;
    t.start();
    ShowQuery(sql, QStringLiteral("收费资料"), 0, 0, 0);
    fPView* w = fPView::Existing();
    if (!w || w->Lvw->RowCount() != 100) {
        std::fprintf(stderr, "the first page did not show\n");
        std::exit(1);
    }
    w->repaint();
    return msSince(t);
}

constexpr const char* kUsage =
    "usage: tunvex-bench-list PATH\n"
    "Times the result list over all charges on PATH (a file made by tunvex-bench-gendb),\n"
    "beside plain SQLite.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage))
        return *end;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2 || !QFileInfo::exists(QString::fromLocal8Bit(argv[1])))
        return cmdline::Refuse("", kUsage);
    const QString path = QString::fromLocal8Bit(argv[1]);
    wsMain = std::make_shared<dao::Workspace>();
    dbMain = wsMain->OpenDatabase(path, DbPassword());
    rSysUser = dbMain->OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenDynaset);
    rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {QStringLiteral("管理员")});
    rQuanXian = dbMain->OpenRecordset(QStringLiteral("权限设置"), dao::dbOpenSnapshot);
    // A plain connection with the key, cipher and cache settings of the layer's.
    sqlite3* plain =
        openPlain(path, DbPassword().toStdString(), settingsOf(static_cast<sqlite3*>(dbMain->Handle())));

    const QString all = QStringLiteral("SELECT * FROM 收费资料");
    const QString byDate = QStringLiteral("SELECT * FROM 收费资料 ORDER BY 收费日期");
    const int rounds = 7;

    std::printf("%-34s %10s %10s %7s\n", "work", "list ms", "SQLite ms", "ratio");
    auto report = [](const char* name, double ours, double theirs) {
        std::printf("%-34s %10.1f %10.1f %7.2f\n", name, ours, theirs, ours / theirs);
    };

    // The program has drawn Chinese text long before a list is asked for
    // (the login, the main window): the fonts are loaded here first.
    QElapsedTimer t;
    t.start();
    {
        QPushButton warm(QStringLiteral("收费资料 列表一览"));
        warm.show();
        warm.repaint();
    }
    std::printf("%-34s %10.1f\n", "(fonts loaded, not counted)", msSince(t));

    // The first call makes the window; later calls refill it.
    const double firstCall = showFirstPage(all);
    t.start();
    plainFirstPage(plain, "SELECT count(*) FROM 收费资料", "SELECT * FROM 收费资料");
    const double firstPlain = msSince(t);
    report("all charges, window made", firstCall, firstPlain);

    double firstPageMedian = 0;
    for (const auto& [name, sql, count, rows] :
         {std::tuple{"all charges, first page", all, "SELECT count(*) FROM 收费资料", "SELECT * FROM 收费资料"},
          std::tuple{"ORDER BY 收费日期, first page", byDate, "SELECT count(*) FROM 收费资料",
                     "SELECT * FROM 收费资料 ORDER BY 收费日期"}}) {
        std::vector<double> ours, theirs;
        for (int i = 0; i < rounds; ++i) {
            ours.push_back(showFirstPage(sql));
            t.restart();
            plainFirstPage(plain, count, rows);
            theirs.push_back(msSince(t));
        }
        report(name, median(ours), median(theirs));
        if (sql == all)
            firstPageMedian = median(ours);
    }

    fPView* w = fPView::Existing();
    const long total = w->rFill->RecordCount();
    const QString caption = w->windowTitle();
    std::printf("\ncaption: %s (count %ld)\n", qPrintable(caption), total);

    ShowQuery(all, QStringLiteral("收费资料"), 0, 0, 0);
    t.restart();
    QApplication::processEvents();
    std::printf("%-34s %10.1f\n", "idle after the first page", msSince(t));
    // 下一页 after idle and the last page, each after the list was shown
    // afresh and the program went idle.
    for (const auto& [name, sql, rowsSql] :
         {std::tuple{"all charges", all, "SELECT * FROM 收费资料"},
          std::tuple{"ORDER BY 收费日期", byDate, "SELECT * FROM 收费资料 ORDER BY 收费日期"}}) {
        std::vector<double> ours[3], theirs[3];
        const auto plainPage = [&, rowsSql = rowsSql](long offset) {
            Stmt rows(plain, QStringLiteral("%1 LIMIT 100 OFFSET %2").arg(QString::fromUtf8(rowsSql)).arg(offset));
            for (int r = 0; r < 100 && rows.step(); ++r)
                sink += rows.readRow();
        };
        for (int i = 0; i < rounds; ++i) {
            ShowQuery(sql, QStringLiteral("收费资料"), 0, 0, 0);
            QApplication::processEvents();
            t.restart();
            w->cmdNext->click();
            w->repaint();
            ours[0].push_back(msSince(t));
            t.restart();
            plainPage(100);
            theirs[0].push_back(msSince(t));
            QApplication::processEvents();
            t.restart();
            w->rFill->SetAbsolutePosition(total - 100);
            w->cmdNext->click();
            w->repaint();
            ours[1].push_back(msSince(t));
            if (w->Lvw->RowCount() != 100) {
                std::fprintf(stderr, "the last page did not show\n");
                return 1;
            }
            t.restart();
            plainPage(total - 100);
            theirs[1].push_back(msSince(t));
            // The recordset alone, without the list's filling: the first
            // 100 rows again (the window is at the end), every value read.
            QApplication::processEvents();
            t.restart();
            w->rFill->SetAbsolutePosition(0);
            for (int r = 0; r < 100; ++r, w->rFill->MoveNext())
                sink += readAll(*w->rFill);
            ours[2].push_back(msSince(t));
            t.restart();
            plainPage(0);
            theirs[2].push_back(msSince(t));
        }
        report((std::string(name) + ", 下一页 after idle").c_str(), median(ours[0]), median(theirs[0]));
        report((std::string(name) + ", last page").c_str(), median(ours[1]), median(theirs[1]));
        report((std::string(name) + ", rows 0-99 read").c_str(), median(ours[2]), median(theirs[2]));
    }

    // What the count costs when a snapshot is moved to its last row.
    t.restart();
    auto snap = dbMain->OpenRecordset(all, dao::dbOpenSnapshot);
    snap->MoveLast();
    sink += snap->RecordCount();
    std::printf("%-34s %10.1f\n", "snapshot MoveLast (for comparison)", msSince(t));
    snap->Close();

    long plainCount = 0;
    {
        Stmt count(plain, "SELECT count(*) FROM 收费资料");
        if (count.step())
            plainCount = long(sqlite3_column_int64(count.s, 0));
    }
    const bool countRight = total == plainCount && caption.endsWith(QStringLiteral("  总数: %1").arg(plainCount));
    std::printf("\ncount in the caption: %s\n", countRight ? "right" : "WRONG");
    std::printf("first page of all charges: %.1f ms (target 200 ms)%s\n", firstPageMedian,
                firstPageMedian <= 200 ? "" : "  MISSED");
    std::printf("the run's first list (engine cache cold, window made): %.1f ms, plain SQLite's first reads %.1f ms\n",
                firstCall, firstPlain);
    delete fPView::Existing();
    rSysUser.reset();
    rQuanXian.reset();
    sqlite3_close(plain);
    dbMain->Close();
    return countRight && firstPageMedian <= 200 ? (sink == 42 ? 3 : 0) : 1;
}
