// tunvex-bench-subscribers PATH [--ours-only]
//
// The subscriber queries and the arrears list on a file made by
// tunvex-bench-gendb (200,000 subscribers), offscreen, beside plain SQLite
// reading the same pages in the same order in the same run:
//   - the arrears list (TV, an end day that lists about half the
//     subscribers, no options; target 1.0 s);
//   - the subscriber query with its check box clear and no keyword: every
//     subscriber, sorted by the number's value;
//   - the new-installation query over the year the middle subscriber opened
//     in, its check box clear.
// For each list three pages are timed, each the median of five rounds in
// which ours and plain take turns:
//   - the first page: from 确定 to the page on show; plain, the count and
//     the statement's first 100 rows under LIMIT 100;
//   - 下一页 after the window went idle (the list's statement finished by
//     then): the click to the page on show; plain, LIMIT 100 OFFSET 100;
//   - the last page, after idle: the position set 100 rows before the end,
//     then 下一页; plain, LIMIT 100 OFFSET count - 100.
// Target for each page: at most 1.5 times the plain statement.
// With --ours-only the plain side is not run, and the peak memory the
// lists added is printed (MB over the connected program); --first-pages
// with it leaves the last pages out (their sort holds the whole result).
// The connection is the program's own, so the run works on a copy.
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "queries/SubscriberQueries.h"
#include "queries/fDlgUserFind.h"
#include "queries/fDlgUserQianFeiFind.h"
#include "queries/fDlgXinZhangFind.h"
#include "queries/fPView.h"
#include "widgets/ListView.h"

#include "PlainSqlite.h"
#include "ProgramDb.h"
#include "Timing.h"

namespace {

using namespace bench;

long long sink = 0;
constexpr int kRounds = 5;
constexpr double kPageRatio = 1.5;

struct Row {
    std::string name;
    double ours;
    double plain;
    double target;   // ms; 0: none
    long listed;
};

// The statement as the dialog hands it over, every value bound as text (the
// statements bind days and texts only).
void bindText(Stmt& s, const queries::Statement& st)
{
    for (int i = 0; i < st.params.size(); ++i)
        s.bind(i + 1, st.params.at(i).toString().toStdString());
}

long plainCount(sqlite3* db, const queries::Statement& st)
{
    const int order = int(st.sql.lastIndexOf(QStringLiteral(" ORDER BY ")));
    Stmt count(db, QStringLiteral("SELECT count(*) FROM (%1)").arg(order < 0 ? st.sql : st.sql.left(order)));
    bindText(count, st);
    if (!count.step())
        bench::fail("count", db);
    return long(sqlite3_column_int64(count.s, 0));
}

// The 100 rows from `offset` on, each value read as a Qt program reads it.
void plainPage(sqlite3* db, const queries::Statement& st, long offset)
{
    Stmt rows(db, QStringLiteral("%1 LIMIT 100 OFFSET %2").arg(st.sql).arg(offset));
    bindText(rows, st);
    for (int r = 0; r < 100 && rows.step(); ++r)
        sink += rows.readRow();
}

long statusKb(const char* field)
{
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0)
                kb = std::atol(line + n);
        std::fclose(f);
    }
    return kb;
}

QString oneValue(sqlite3* db, const char* sql)
{
    Stmt s(db, sql);
    if (!s.step())
        bench::fail(sql, db);
    return QString::fromStdString(s.text(0));
}

fPView* shown()
{
    fPView* w = fPView::Existing();
    if (!w || w->Lvw->RowCount() < 100)
        fail("the page did not show");
    w->repaint();
    return w;
}

double timed(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return msSince(t);
}

// The three pages of one list, ours and plain in turn round by round; the
// first round warms the page cache for both sides and is not counted.
void timePages(const std::string& name, fDlgUserQueryFrame* dialog, const queries::Statement& st, double target,
               sqlite3* db, bool oursOnly, bool lastPage, std::vector<Row>& out)
{
    std::vector<double> ours[3], plain[3];
    long listed = 0;
    for (int round = 0; round <= kRounds; ++round) {
        double o[3], p[3] = {1, 1, 1};
        o[0] = timed([&] {
            dialog->cmdOk_Click();
            shown();
        });
        fPView* w = fPView::Existing();
        listed = w->rFill->RecordCount();
        if (!oursOnly)
            p[0] = timed([&] {
                sink += plainCount(db, st);
                plainPage(db, st, 0);
            });
        QApplication::processEvents();
        o[1] = timed([&] {
            w->cmdNext->click();
            shown();
        });
        if (!oursOnly)
            p[1] = timed([&] { plainPage(db, st, 100); });
        QApplication::processEvents();
        o[2] = !lastPage ? 0 : timed([&] {
            w->rFill->SetAbsolutePosition(listed - 100);
            w->cmdNext->click();
            shown();
        });
        if (!oursOnly && lastPage)
            p[2] = timed([&] { plainPage(db, st, listed - 100); });
        QApplication::processEvents();
        if (round == 0)
            continue;
        for (int i = 0; i < 3; ++i) {
            ours[i].push_back(o[i]);
            plain[i].push_back(p[i]);
        }
    }
    const char* pages[3] = {", first page", ", 下一页 after idle", ", last page"};
    for (int i = 0; i < 3; ++i)
        out.push_back(Row{name + pages[i], median(ours[i]), median(plain[i]), i == 0 ? target : 0, listed});
}

constexpr const char* kUsage =
    "usage: tunvex-bench-subscribers PATH [--ours-only [--first-pages]]\n"
    "Times the subscriber queries and the arrears list on PATH (a file made by\n"
    "tunvex-bench-gendb), beside plain SQLite.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage, {{"--ours-only"}, {"--first-pages"}}))
        return *end;
    const WindowsRun run;
    QApplication app(argc, argv);
    const QString file = BenchFile(argc, argv, kUsage);
    if (file.isEmpty())
        return 2;
    const bool oursOnly = argc > 2 && std::strcmp(argv[2], "--ours-only") == 0;
    const bool lastPage = !(argc > 3 && std::strcmp(argv[3], "--first-pages") == 0);
    QTemporaryDir work;
    const QString path = CopyForWriting(file, work);
    if (!ConnectProgramDb(path))
        return 1;
    sqlite3* raw = PlainBeside(sDataPath);
    std::vector<Row> rows;

    // The arrears list: the end day half the TV records ended before.
    const QDate half = QDate::fromString(
        oneValue(raw, R"(SELECT substr("终止日期", 1, 10) FROM "电视资料" WHERE "终止日期" IS NOT NULL
                         ORDER BY "终止日期" LIMIT 1 OFFSET (SELECT count(*) / 2 FROM "电视资料"))"),
        Qt::ISODate);
    if (!half.isValid())
        fail("no end of period to choose");
    // New installations over the year the middle subscriber opened in.
    const int year = oneValue(raw, R"(SELECT substr("开户日期", 1, 4) FROM "用户资料" ORDER BY "开户日期"
                                      LIMIT 1 OFFSET (SELECT count(*) / 2 FROM "用户资料"))")
                         .toInt();
    // The peak from here on: the choices above sort whole tables.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    const long startKb = statusKb("VmRSS:");
    {
        fDlgUserQianFeiFind dialog(nullptr);
        dialog.bDsQianFei = true;
        dialog.Form_Load();
        dialog.show();
        dialog.dtpEnd->setDateTime(QDateTime(half, QTime(15, 30)));
        timePages("arrears list, TV", &dialog, queries::QianFeiList(dialog.Choice()).statement, 1000, raw, oursOnly,
                  lastPage, rows);
    }

    // The subscriber query, nothing typed: everyone.
    {
        fDlgUserFind dialog(nullptr);
        dialog.bDs = true;
        dialog.Form_Load();
        dialog.show();
        timePages("every subscriber", &dialog, queries::UserFindList(dialog.Choice()).statement, 0, raw, oursOnly,
                  lastPage, rows);
    }

    // New installations over that year.
    {
        fDlgXinZhangFind dialog(nullptr);
        dialog.bDsBaoTing = true;
        dialog.Form_Load();
        dialog.show();
        dialog.cekXinZhuang->setChecked(false);
        dialog.dtpTimeStart->setDate(QDate(year, 1, 1));
        dialog.dtpEnd->setDate(QDate(year, 12, 31));
        timePages("new installations, one year", &dialog, queries::XinZhangList(dialog.Choice()).statement, 0, raw,
                  oursOnly, lastPage, rows);
    }

    bool met = true;
    if (oursOnly) {
        std::printf("%-40s %10s %9s\n", "work (median of 5, ms)", "ours", "listed");
        for (const Row& r : rows)
            std::printf("%s %10.1f %9ld\n", padded(r.name, 40).c_str(), r.ours, r.listed);
    } else {
        std::printf("%-40s %10s %10s %7s %9s %9s\n", "work (median of 5, ms)", "ours", "SQLite", "ratio", "target",
                    "listed");
        for (const Row& r : rows) {
            const bool ok = (r.target <= 0 || r.ours <= r.target) && r.ours <= kPageRatio * r.plain;
            met = met && ok;
            const std::string target = r.target > 0 ? std::to_string(int(r.target)) : std::string("-");
            std::printf("%s %10.1f %10.1f %7.2f %9s %9ld%s\n", padded(r.name, 40).c_str(), r.ours, r.plain,
                        r.ours / r.plain, target.c_str(), r.listed, ok ? "" : "  MISSED");
        }
    }
    std::printf("\narrears end day: %s; new installations in %d\n", qPrintable(half.toString(Qt::ISODate)), year);
    std::printf("memory: %.1f MB before the lists, peak %.1f MB more%s\n", startKb / 1024.0,
                (statusKb("VmHWM:") - startKb) / 1024.0, oursOnly ? " (ours only)" : " (both sides)");
    delete fPView::Existing();
    sqlite3_close(raw);
    return met ? (sink == 42 ? 3 : 0) : 1;
}
