// tunvex-bench-daily PATH
//
// The daily charges tree and the cancelled-subscriber list on a copy of a
// file made by tunvex-bench-gendb (200,000 subscribers, 2,000,000 charges,
// the last in June 2024), offscreen, beside plain SQLite running the same
// statements with the same values in the same run, round by round in turn:
//   - the month node (June 2024), from 查看 to the first page on show with
//     its "小计:" row (target 0.5 s); plain: the count, the first 100 rows
//     and the engine's SUM of the totalled columns over the statement;
//   - the month's "小计:" alone (target 1.5 × the plain SUM);
//   - one day node (15 June 2024), the same way (target 0.1 s);
//   - the cancelled subscribers of a year (本年), from 确定 to the first
//     page (target 1.0 s); one subscriber in 40 is marked cancelled on the
//     copy, since the generator writes no cancellations.
// Each figure is the median of five rounds.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "queries/CancelledQuery.h"
#include "queries/DailyCharges.h"
#include "queries/fDlgUserXiaoHuFind.h"
#include "queries/fPView.h"
#include "queries/fViewMoney.h"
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

// The count and the first 100 rows of a statement, as the result list reads
// them, then (for the "小计:" row) the engine's SUM of `summed` over the
// whole result.
void plainFirstPage(sqlite3* db, const queries::Statement& st, const QStringList& summed)
{
    sink += countOf(db, st.sql, st.params);
    Stmt rows(db, st.sql);
    bindAll(rows, st.params);
    for (int r = 0; r < 100 && rows.step(); ++r)
        sink += rows.readRow();
    if (!summed.isEmpty())
        sink += static_cast<long long>(sumsOf(db, st.sql, st.params, summed));
}

// The columns "小计:" adds up: from the third on, the fields of a number type.
QStringList subtotalled(const dao::RecordsetPtr& rs)
{
    QStringList names;
    const dao::Fields f = rs->Fields();
    for (int i = 2; i < f.Count(); ++i) {
        const int t = f[i].Type();
        if (t == dao::dbByte || t == dao::dbInteger || t == dao::dbLong || t == dao::dbCurrency || t == dao::dbSingle
            || t == dao::dbDouble)
            names << f[i].Name();
    }
    return names;
}

constexpr const char* kUsage =
    "usage: tunvex-bench-daily PATH\n"
    "Times the daily charges tree and the cancelled-subscriber lists on a copy of PATH (a\n"
    "file made by tunvex-bench-gendb), beside plain SQLite.\n";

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
    // Cancellations are written: the run works on a copy.
    QTemporaryDir work;
    const QString path = CopyForWriting(file, work);
    if (!ConnectProgramDb(path))
        return 1;
    dbMain->Execute(QStringLiteral(R"(UPDATE "电视资料" SET "业务类型" = '销户' WHERE CAST("流水号" AS INTEGER) % 40 = 0)"));
    sqlite3* raw = PlainBeside(sDataPath);
    std::printf("%s; load at the start: %s\n", qPrintable(file), machineLoad().c_str());
    core::SetTodayForTests(QDate(2024, 6, 20));
    std::vector<Row> rows;

    fViewMoney::Open();
    fViewMoney* tree = fViewMoney::Instance();
    if (!tree)
        fail("the daily tree did not open");
    const std::vector<queries::ChargeNode> nodes = queries::DailyNodes(QDate(2024, 6, 20));
    QTreeWidgetItem* monthItem = tree->trvMoeny->topLevelItem(0);
    long listed[2] = {0, 0};
    QStringList summed;
    const auto viewNode = [&](QTreeWidgetItem* item, long& count) {
        tree->trvMoeny_NodeClick(item);
        tree->cmdView_Click();
        fPView* w = fPView::Existing();
        if (!w || w->Lvw->RowCount() != 101 || w->Lvw->Text(100, 0) != QStringLiteral("小计:"))
            fail("the node's first page with its subtotal row did not show");
        w->repaint();
        count = w->rFill->RecordCount();
        summed = subtotalled(w->rFill);
    };
    viewNode(monthItem, listed[0]);   // the columns for the plain side
    const auto [monthMs, monthPlain] = medianBoth(kRounds, [&] { viewNode(monthItem, listed[0]); },
                                              [&] { plainFirstPage(raw, queries::NodeStatement(nodes[0]), summed); });
    rows.push_back({"daily tree, month node, first page + 小计", monthMs, monthPlain, 500});
    const auto [sumMs, sumPlain] = medianBoth(kRounds, 
        [&] {
            fPView* w = fPView::Existing();
            w->TongJi();
            if (w->Lvw->Text(w->Lvw->RowCount() - 1, 0) != QStringLiteral("小计:"))
                fail("no subtotal row");
        },
        [&] {
            const queries::Statement st = queries::NodeStatement(nodes[0]);
            sink += static_cast<long long>(sumsOf(raw, st.sql, st.params, summed));
        });
    rows.push_back({"the month's 小计 alone", sumMs, sumPlain, -1.5});
    viewNode(monthItem->child(14), listed[1]);
    const auto [dayMs, dayPlain] = medianBoth(kRounds, [&] { viewNode(monthItem->child(14), listed[1]); },
                                          [&] { plainFirstPage(raw, queries::NodeStatement(nodes[15]), summed); });
    rows.push_back({"daily tree, one day, first page + 小计", dayMs, dayPlain, 100});
    tree->close();

    fDlgUserXiaoHuFind dialog(true, nullptr);
    dialog.Form_Activate();
    dialog.Options[3]->click();   // 本年
    long cancelled = 0;
    const auto [yearMs, yearPlain] = medianBoth(kRounds, 
        [&] {
            dialog.cmdOk_Click();
            fPView* w = fPView::Existing();
            // A small file has fewer than a page of them.
            if (!w || !w->rFill || w->Lvw->RowCount() != std::min(100L, w->rFill->RecordCount()))
                fail("the cancelled list's first page did not show");
            w->repaint();
            cancelled = w->rFill->RecordCount();
        },
        [&] {
            const queries::CancelledSession s = dialog.Session();
            plainFirstPage(raw, queries::CancelledStatement(true, s.period, s.advanced), {});
        });
    rows.push_back({"cancelled subscribers of a year, first page", yearMs, yearPlain, 1000});

    std::printf("load at the end: %s\n", machineLoad().c_str());
    std::printf("%-46s %10s %10s %7s %9s\n", "work (median of 5, ms)", "ours", "plain", "ratio", "target");
    bool met = true;
    for (const Row& r : rows) {
        const bool ok = r.target < 0 ? r.ours <= -r.target * r.plain : r.ours <= r.target;
        met = met && ok;
        const std::string target =
            r.target < 0 ? std::to_string(-r.target).substr(0, 3) + "x" : std::to_string(long(r.target));
        std::printf("%s %10.1f %10.1f %7.2f %9s%s\n", padded(r.name, 46).c_str(), r.ours, r.plain, r.ours / r.plain,
                    target.c_str(), ok ? "" : "  MISSED");
    }
    std::printf("\ncharges of the month: %ld; of the day: %ld; cancelled subscribers of the year: %ld\n", listed[0],
                listed[1], cancelled);
    sqlite3_close(raw);
    return met ? 0 : 1;
}
