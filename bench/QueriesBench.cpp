// tunvex-bench-queries PATH
//
// The list tools of the statistics menu on a copy of a file made by
// tunvex-bench-gendb (200,000 subscribers, 2,000,000 charges), offscreen,
// beside plain SQLite running the same statements in the same run:
//   - the simple find on part of a name, to the first page of the result
//     list (target 1.0 s);
//   - the vacant numbers of a range of 100,000 subscriber numbers, listed
//     in the finder (target 0.5 s), beside the range looked up in the
//     number index and listed in a plain list widget;
//   - a saved query over every charge, guarded and opened to its first page
//     (target 0.3 s);
//   - 20,000 rows of the result list exported to .xlsx (target 3 s); the
//     plain side writes the same rows, read into memory beforehand as the
//     list holds them before its export, with libxlsxwriter.
// Each figure is the median of five rounds; apart from the vacant numbers
// the two sides take turns round by round.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "CommandLine.h"
#include "core/common/ListExport.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "platform/Dialogs.h"
#include "queries/QueryGuard.h"
#include "queries/ShowQuery.h"
#include "queries/fDlgFind.h"
#include "queries/fPView.h"
#include "queries/VacantNumbers.h"
#include "queries/ffanwei.h"
#include "widgets/ListView.h"

#include "PlainSqlite.h"
#include "ProgramDb.h"
#include "Timing.h"

namespace {

using namespace bench;

long long sink = 0;
constexpr int kRounds = 5;

struct Row {
    const char* name;
    double ours;
    double plain;
    double target;
};

// The count and the first 100 rows of a statement, as the result list reads them.
void plainFirstPage(sqlite3* db, const std::string& countSql, const std::string& rowsSql, const std::string& bound)
{
    {
        Stmt count(db, countSql.c_str());
        if (!bound.empty())
            count.bind(1, bound);
        if (!count.step())
            bench::fail("count", db);
        sink += sqlite3_column_int64(count.s, 0);
    }
    Stmt rows(db, rowsSql.c_str());
    if (!bound.empty())
        rows.bind(1, bound);
    for (int r = 0; r < 100 && rows.step(); ++r)
        sink += rows.readRow();
}

constexpr const char* kUsage =
    "usage: tunvex-bench-queries PATH\n"
    "Times the statistics menu's list tools on a copy of PATH (a file made by\n"
    "tunvex-bench-gendb), beside plain SQLite.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (const auto end = cmdline::Check(argc, argv, kUsage))
        return *end;
    const WindowsRun run;
    QApplication app(argc, argv);
    const QString file = BenchFile(argc, argv, kUsage);
    if (file.isEmpty())
        return 2;
    // A saved query is written: the run works on a copy.
    QTemporaryDir work;
    const QString path = CopyForWriting(file, work);
    if (!ConnectProgramDb(path))
        return 1;
    sqlite3* raw = PlainBeside(sDataPath);
    const QString xlsxPath = work.filePath(QStringLiteral("导出.xlsx"));
    platform::SetDialogAnswerer([&](const platform::DialogRequest&) { return platform::DialogAnswer{true, xlsxPath}; });
    std::vector<Row> rows;

    // The simple find: 用户名称 holds "建国".
    fDlgFind::Show(QStringLiteral("用户资料"));
    fDlgFind* find = fDlgFind::Instance();
    if (!find)
        fail("the simple find did not open");
    find->cbo->setCurrentText(QStringLiteral("用户名称"));
    find->txtEnter->setText(QStringLiteral("建国"));
    const SideMs findMs = medianBoth(kRounds, [&] {
        find->cmdOk_Click();
        fPView* w = fPView::Existing();
        if (!w || w->Lvw->RowCount() != 100)
            fail("the find's first page did not show");
        w->repaint();
    }, [&] {
        plainFirstPage(raw, R"(SELECT count(*) FROM "用户资料" WHERE CAST("用户名称" AS TEXT) LIKE ? ESCAPE '\')",
                       R"(SELECT * FROM "用户资料" WHERE CAST("用户名称" AS TEXT) LIKE ? ESCAPE '\' ORDER BY "用户编号", "用户地址")",
                       "%建国%");
    });
    const long found = fPView::Existing()->rFill->RecordCount();
    rows.push_back({"simple find, part of a name, first page", findMs.dao, findMs.plain, 1000});
    find->close();

    // The vacant numbers of A0010000 to A0110000, the two sides in turns,
    // each after a warm-up call. The window (its rules and its list on show)
    // beside plain SQLite looking the range up in the number index and the
    // same numbers put into a plain list widget; the rules alone beside the
    // look-up alone.
    ffanwei::Show(QStringLiteral("用户资料"), QStringLiteral("用户编号"));
    ffanwei* fan = ffanwei::Instance();
    if (!fan)
        fail("the vacant-number finder did not open");
    QListWidget plainList;
    plainList.resize(fan->List1->size());
    plainList.show();
    const auto vacantOurs = [&] {
        fan->txtStart->setText(QStringLiteral("A0010000"));
        fan->txtEnd->setText(QStringLiteral("A0110000"));
        fan->cmdCheck_Click();
        if (fan->List1->count() == 0)
            fail("no vacant numbers listed");
        fan->repaint();
    };
    const auto vacantRules = [&] {
        const queries::VacantRange range =
            queries::MakeRange(queries::SplitTyped(QStringLiteral("A0010000")), queries::SplitTyped(QStringLiteral("A0110000")));
        sink += queries::FindVacant(range, queries::NumbersInUse(*dbMain, QStringLiteral("用户资料"),
                                                                 QStringLiteral("用户编号"), range))
                    .numbers.size();
    };
    Stmt lookup(raw, R"(SELECT "用户编号" FROM "用户资料" WHERE "用户编号" BETWEEN ? AND ?)");
    const auto plainVacant = [&] {
        std::unordered_set<std::string> taken;
        lookup.reset();
        lookup.bind(1, std::string("A0010000"));
        lookup.bind(2, std::string("A0110000"));
        while (lookup.step())
            taken.insert(lookup.text(0));
        std::vector<std::string> vacant;
        char buf[32];
        for (long n = 10000; n <= 110000 && vacant.size() < 30001; ++n) {
            std::snprintf(buf, sizeof buf, "A%07ld", n);
            if (!taken.count(buf))
                vacant.emplace_back(buf);
        }
        return vacant;
    };
    const auto vacantPlain = [&] {
        const std::vector<std::string> vacant = plainVacant();
        QStringList shown;
        shown.reserve(int(vacant.size()));
        for (const std::string& v : vacant)
            shown << QString::fromStdString(v);
        plainList.clear();
        plainList.addItems(shown);
        plainList.repaint();
    };
    const auto lookupPlain = [&] { sink += long(plainVacant().size()); };
    std::vector<double> windowOurs, windowPlain, rulesOurs, rulesPlain;
    vacantOurs();
    vacantPlain();
    for (int round = 0; round < kRounds; ++round) {
        double avg[1] = {0};
        getloadavg(avg, 1);
        windowOurs.push_back(medianOf(1, vacantOurs));
        windowPlain.push_back(medianOf(1, vacantPlain));
        rulesOurs.push_back(medianOf(1, vacantRules));
        rulesPlain.push_back(medianOf(1, lookupPlain));
        std::printf("vacant round %d: window %.1f / %.1f ms, rules %.1f / %.1f ms, load %.2f\n", round + 1,
                    windowOurs.back(), windowPlain.back(), rulesOurs.back(), rulesPlain.back(), avg[0]);
    }
    const int vacantCount = fan->List1->count();
    if (size_t(vacantCount) != plainVacant().size())
        fail("the two sides found different numbers");
    rows.push_back({"vacant numbers, range of 100,000 (window)", median(windowOurs), median(windowPlain), 500});
    rows.push_back({"vacant numbers, range of 100,000 (look-up)", median(rulesOurs), median(rulesPlain), 500});
    fan->close();

    // A saved query over every charge, as the builder writes one.
    QStringList fields;
    const std::optional<dao::TableDef> charges = dbMain->GetTableDef(QStringLiteral("收费资料"));
    for (const dao::FieldDef& f : charges->Fields)
        fields << dao::QuoteIdent(f.Name);
    const QString saved = QStringLiteral("SELECT %1 FROM \"收费资料\"").arg(fields.join(QStringLiteral(", ")));
    dbMain->CreateQueryDef(QStringLiteral("全部收费记录"), saved);
    const SideMs savedMs = medianBoth(kRounds, [&] {
        const auto def = dbMain->GetQueryDef(QStringLiteral("全部收费记录"));
        if (!def || !queries::GuardQuery(def->SQL))
            fail("the saved query was refused");
        fPView* w = fPView::Instance();
        w->setStitle(QStringLiteral("全部收费记录"));
        w->iListSUM = w->iListSum1 = w->iListSum2 = 0;
        w->doFill(true, dbMain->OpenRecordset(def->SQL, dao::dbOpenPaged));
        if (w->Lvw->RowCount() != 100)
            fail("the saved query's first page did not show");
        w->repaint();
    }, [&] {
        plainFirstPage(raw, "SELECT count(*) FROM (" + saved.toStdString() + ")", saved.toStdString(), std::string());
    });
    rows.push_back({"saved query, all charges, first page", savedMs.dao, savedMs.plain, 300});

    // 20,000 rows of the result list to .xlsx.
    const QString twenty = QStringLiteral("SELECT * FROM \"收费资料\" WHERE \"收费编号\" <= 20000");
    if (ShowQuery(twenty, QStringLiteral("收费资料"), 0, 0, 0) != 20000)
        fail("the 20,000 rows were not listed");
    fPView* w = fPView::Existing();
    w->cmdAll->click();
    if (w->Lvw->RowCount() != 20000)
        fail("the 20,000 rows are not on show");
    // Both sides start from the rows in memory: ours from the list on show,
    // the plain side from the same rows read beforehand, typed as the
    // engine holds them. What is timed is the workbook alone.
    struct Cell {
        int type;
        double number;
        std::string text;
    };
    std::vector<std::string> heads;
    std::vector<std::vector<Cell>> cells;
    {
        Stmt all(raw, twenty);
        const int n = sqlite3_column_count(all.s);
        for (int c = 0; c < n; ++c)
            heads.emplace_back(sqlite3_column_name(all.s, c));
        while (all.step()) {
            std::vector<Cell> row;
            for (int c = 0; c < n; ++c) {
                const int type = sqlite3_column_type(all.s, c);
                row.push_back({type, sqlite3_column_double(all.s, c),
                               type == SQLITE_TEXT ? all.text(c) : std::string()});
            }
            cells.push_back(std::move(row));
        }
    }
    if (cells.size() != 20000)
        fail("the plain side did not read the 20,000 rows");
    const std::string plainXlsx = work.filePath(QStringLiteral("plain.xlsx")).toStdString();
    const SideMs exportMs = medianBoth(kRounds, [&] {
        if (modFunctions::ExportList(w->Lvw, QStringLiteral("收费资料")).isEmpty())
            fail("the export wrote nothing");
    }, [&] {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = nullptr;
        lxw_workbook* book = workbook_new_opt(plainXlsx.c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (size_t c = 0; c < heads.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), heads[c].c_str(), nullptr);
        lxw_row_t r = 1;
        for (const std::vector<Cell>& row : cells) {
            for (size_t c = 0; c < row.size(); ++c) {
                switch (row[c].type) {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    worksheet_write_number(sheet, r, lxw_col_t(c), row[c].number, nullptr);
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    worksheet_write_string(sheet, r, lxw_col_t(c), row[c].text.c_str(), nullptr);
                }
            }
            ++r;
        }
        if (workbook_close(book) != LXW_NO_ERROR)
            fail("libxlsxwriter failed");
    });
    const qint64 exportedBytes = QFileInfo(xlsxPath).size();
    rows.push_back({"export 20,000 rows to .xlsx", exportMs.dao, exportMs.plain, 3000});

    std::printf("%-42s %10s %10s %7s %9s\n", "work (median of 5, ms)", "ours", "SQLite", "ratio", "target");
    bool met = true;
    for (const Row& r : rows) {
        const bool ok = r.ours <= r.target;
        met = met && ok;
        std::printf("%-42s %10.1f %10.1f %7.2f %9.0f%s\n", r.name, r.ours, r.plain, r.ours / r.plain, r.target,
                    ok ? "" : "  MISSED");
    }
    std::printf("\nfound by the name part: %ld rows; vacant numbers listed: %d; exported file: %lld bytes\n", found,
                vacantCount, static_cast<long long>(exportedBytes));
    delete fPView::Existing();
    sqlite3_close(raw);
    return met ? (sink == 42 ? 3 : 0) : 1;
}
