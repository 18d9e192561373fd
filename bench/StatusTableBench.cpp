// tunvex-bench-status PATH
//
// The operation status table over a file made by tunvex-bench-gendb (50
// districts, 200,000 subscribers, 2,000,000 charges), for every district and
// the year 2023: the time from 确定 to the list on show (offscreen, painted
// once), for the table of districts ("*") and for all districts merged into
// one row, beside plain SQLite running the same statements in the same run.
// Target: <= 1.5 s.
//
// The charges and the subscribers are each read once, a row at a time, and
// added up by the first characters of the number (the engine's GROUP BY
// would sort every row first, which costs more); the plain side reads the
// same rows.
//
// For comparison, once: the table computed district by district, eight
// counts and a row-by-row sum for each district, through plain SQLite, and
// the figures of that loop checked against the program's table.
#include "CommandLine.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "platform/dao/Dao.h"
#include "queries/StatusTable.h"
#include "queries/fLvw.h"
#include "queries/fYunYingZhangTai.h"
#include "widgets/DateBox.h"
#include "widgets/ListView.h"

#include "PlainSqlite.h"
#include "ProgramDb.h"
#include "Timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace bench;

long long sink = 0;
const QDate kStart(2023, 1, 1);
const QDate kEnd(2023, 12, 31);

// A statement of ours run by plain SQLite, every row read.
void plainRun(sqlite3* db, const queries::Statement& s)
{
    Stmt st(db, s.sql);
    bindAll(st, s.params);
    while (st.step())
        sink += st.readRow();
}

// The charges of the period added up by key, as the program adds them.
void plainSums(sqlite3* db, const queries::Statement& s)
{
    Stmt st(db, s.sql);
    bindAll(st, s.params);
    QHash<QString, std::pair<double, double>> sums;
    while (st.step()) {
        std::pair<double, double>& sum = sums[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)))];
        sum.first += sqlite3_column_double(st.s, 1);
        sum.second += sqlite3_column_double(st.s, 2);
    }
    sink += sums.size();
}

// The program's statements, as the program runs them for every district.
void plainTable(sqlite3* db)
{
    queries::StatusChoices c;
    c.pattern = QStringLiteral("*");
    c.period = {kStart, kEnd};
    plainRun(db, queries::DistrictStatement(c));
    const queries::FigureStatements f = queries::FigureStatementsFor(4, c.period);
    plainSums(db, f.sums);
    plainRun(db, f.counts);
}

// 确定 on the dialog to the list painted.
double okToList(queries::StatusScope scope, int* rows)
{
    fYunYingZhangTai d;
    d.optXiaoQi[size_t(scope)]->setChecked(true);
    d.txtQiYi->setText(QStringLiteral("*"));
    d.dtpTimeStart->setDate(kStart);
    d.dtpEnd->setDate(kEnd);
    QElapsedTimer t;
    t.start();
    d.cmdOk->click();
    StatusListWindow* w = scope == queries::StatusScope::Districts ? static_cast<StatusListWindow*>(fLvw::Existing())
                                                                   : fLvw2::Existing();
    if (!w) {
        std::fprintf(stderr, "the table did not show\n");
        std::exit(1);
    }
    w->repaint();
    const double ms = msSince(t);
    *rows = w->Lvw->RowCount();
    return ms;
}

// The table district by district: eight counts and the charges read one by
// one for each district, through plain SQLite. Answers each district's
// figures as the program's cells.
std::map<std::string, std::string> perDistrictLoop(sqlite3* db)
{
    const std::string first = kStart.toString(Qt::ISODate).toStdString();
    const std::string last = kEnd.toString(Qt::ISODate).toStdString();
    const std::string afterLast = kEnd.addDays(1).toString(Qt::ISODate).toStdString();
    const std::string joined = R"(SELECT count(*) FROM "用户资料" u JOIN "电视资料" t ON t."流水号" = u."流水号" WHERE u."用户编号" LIKE ? AND )";
    struct Count {
        std::string sql;
        std::vector<std::string> binds;
    };
    const std::vector<Count> counts{
        {joined + R"(u."开户日期" < ?)", {afterLast}},
        {joined + R"(t."操作时间" >= ? AND t."操作时间" < ? AND t."业务类型" = '开户')", {first, afterLast}},
        {joined + R"(t."报停状态" <> 0)", {}},
        {joined + R"(t."操作时间" >= ? AND t."操作时间" < ? AND t."业务类型" = '强停')", {first, afterLast}},
        {joined + R"(ifnull(t."报停状态", 0) = 0 AND t."终止日期" < ?)", {last}},
        {R"(SELECT count(DISTINCT u."流水号") FROM "收费资料" c JOIN "用户资料" u ON u."用户编号" = c."用户编号"
            WHERE u."用户编号" LIKE ? AND c."收费日期" >= ? AND c."收费日期" < ? AND c."优惠金额" <> 0)", {first, afterLast}},
        {joined + R"(ifnull(t."报停状态", 0) = 0)", {}},
        {joined + R"(ifnull(t."报停状态", 0) = 0 AND t."终止日期" >= ?)", {last}},
    };
    std::vector<std::pair<std::string, std::string>> districts;
    {
        Stmt d(db, R"(SELECT "小区代码", ifnull("责任人", '') FROM "小区代码" ORDER BY rowid)");
        while (d.step())
            districts.emplace_back(d.text(0), d.text(1));
    }
    std::map<std::string, std::string> out;
    for (const auto& [code, keeper] : districts) {
        const std::string like = code + "%";
        queries::StatusRow row;
        row.code = QString::fromStdString(code);
        row.keeper = QString::fromStdString(keeper);
        for (size_t i = 0; i < counts.size(); ++i) {
            Stmt st(db, counts[i].sql.c_str());
            st.bind(1, like);
            for (size_t b = 0; b < counts[i].binds.size(); ++b)
                st.bind(int(b + 2), counts[i].binds[b]);
            if (st.step())
                row.counts[i] = sqlite3_column_int64(st.s, 0);
        }
        Stmt sums(db, R"(SELECT "应收合计", "实缴合计" FROM "收费资料" WHERE "收费日期" >= ? AND "收费日期" < ? AND "用户编号" LIKE ?)");
        sums.bind(1, first);
        sums.bind(2, afterLast);
        sums.bind(3, like);
        while (sums.step()) {
            row.due += sqlite3_column_double(sums.s, 0);
            row.paid += sqlite3_column_double(sums.s, 1);
        }
        out[code] = queries::StatusCells(row).join(QLatin1Char('|')).toStdString();
    }
    return out;
}

constexpr const char* kUsage =
    "usage: tunvex-bench-status PATH\n"
    "Times the operation status table on PATH (a file made by tunvex-bench-gendb), beside\n"
    "plain SQLite.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage))
        return *end;
    const WindowsRun run;
    QApplication app(argc, argv);
    const QString path = BenchFile(argc, argv, kUsage);
    if (path.isEmpty())
        return 2;
    wsMain = std::make_shared<dao::Workspace>();
    dbMain = wsMain->OpenDatabase(path, DbPassword());
    sqlite3* plain =
        PlainBeside(path);
    const int rounds = 5;

    // The program has drawn Chinese text long before (the login, the main
    // window): the fonts are loaded here first.
    {
        QPushButton warm(QStringLiteral("运营状态表 单位(小区)"));
        warm.show();
        warm.repaint();
    }

    std::printf("%-40s %10s %10s %7s\n", "work", "ours ms", "SQLite ms", "ratio");
    auto report = [](const char* name, double ours, double theirs) {
        std::printf("%s %10.1f %10.1f %7.2f\n", padded(name, 40).c_str(), ours, theirs, ours / theirs);
    };
    int rows = 0;
    QElapsedTimer t;
    double firstOurs = okToList(queries::StatusScope::Districts, &rows);
    t.start();
    plainTable(plain);
    std::printf("%-40s %10.1f %10.1f   (cold engine cache, window made)\n", "the first table", firstOurs, msSince(t));

    double districtsMedian = 0;
    for (const auto& [name, scope, want] :
         {std::tuple{"every district, one row each", queries::StatusScope::Districts, 50},
          std::tuple{"every district in one row", queries::StatusScope::AllInOne, 1}}) {
        std::vector<double> ours, theirs;
        for (int i = 0; i < rounds; ++i) {
            ours.push_back(okToList(scope, &rows));
            if (rows != want) {
                std::fprintf(stderr, "%s: %d rows, not %d\n", name, rows, want);
                return 1;
            }
            t.restart();
            plainTable(plain);
            theirs.push_back(msSince(t));
        }
        report(name, median(ours), median(theirs));
        if (scope == queries::StatusScope::Districts)
            districtsMedian = median(ours);
    }

    // Where the time goes: each statement alone, plain SQLite.
    {
        queries::StatusChoices c;
        c.pattern = QStringLiteral("*");
        c.period = {kStart, kEnd};
        const queries::FigureStatements f = queries::FigureStatementsFor(4, c.period);
        for (const auto& [name, st] : {std::pair<const char*, const queries::Statement*>{"  the subscriber counts", &f.counts},
                                       {"  the charges added up", &f.sums}}) {
            std::vector<double> ms;
            for (int i = 0; i < rounds; ++i) {
                t.restart();
                if (st == &f.sums)
                    plainSums(plain, *st);
                else
                    plainRun(plain, *st);
                ms.push_back(msSince(t));
            }
            std::printf("%s %21.1f\n", padded(name, 40).c_str(), median(ms));
        }
    }

    // The district-by-district loop, once, and its figures against ours.
    okToList(queries::StatusScope::Districts, &rows);
    t.restart();
    const std::map<std::string, std::string> loop = perDistrictLoop(plain);
    const double loopMs = msSince(t);
    std::printf("%-40s %10.1f   (%.1f times the program's table)\n", "district by district (plain SQLite)", loopMs,
                loopMs / districtsMedian);
    const ListView* lvw = fLvw::Existing()->Lvw;
    int differ = 0;
    for (int r = 0; r < lvw->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < lvw->ColumnCount(); ++c)
            cells << lvw->Text(r, c);
        const std::string ours = cells.join(QLatin1Char('|')).toStdString();
        const auto it = loop.find(lvw->Text(r, 0).toStdString());
        if (it == loop.end() || it->second != ours) {
            ++differ;
            std::printf("  differs: %s / %s\n", ours.c_str(), it == loop.end() ? "-" : it->second.c_str());
        }
    }
    const QStringList firstRow{lvw->Text(0, 0), lvw->Text(0, 1), lvw->Text(0, 9), lvw->Text(0, 10), lvw->Text(0, 11)};
    std::printf("first row: %s\n", qPrintable(firstRow.join(QLatin1Char('|'))));
    std::printf("figures of the loop and of the table: %s\n", differ == 0 ? "the same" : "DIFFERENT");
    std::printf("every district, one row each: %.1f ms (target 1500 ms)%s\n", districtsMedian,
                districtsMedian <= 1500 ? "" : "  MISSED");

    delete fLvw::Existing();
    delete fLvw2::Existing();
    sqlite3_close(plain);
    dbMain->Close();
    return differ == 0 && districtsMedian <= 1500 ? (sink == 42 ? 3 : 0) : 1;
}
