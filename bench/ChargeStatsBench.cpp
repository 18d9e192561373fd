// tunvex-bench-charges PATH
//
// The charge query and the charge statistics on a file made by
// tunvex-bench-gendb (200,000 subscribers, 2,000,000 charges from July 2014
// to June 2024), offscreen, each from its button to its result, beside plain
// SQLite running the same statements in the same run:
//   - the per-area statistics of May 2024 (target 0.3 s) and of 2023
//     (target 1.5 s): the question answered Yes, one pass over the charges
//     added up per area (the plain side adds them up the same way), the
//     table handed to the list printer (its preview a stand-in);
//   - the per-operator statistics of 2023 (target 1.0 s);
//   - the charge query of May 2024, from 列表 to the first page on show
//     with its "小计:" row over every charge listed (target 1.0 s); the plain
//     side counts, reads the first 100 rows and totals the amount columns.
// The file is only read. Each figure is the median of five rounds, the two
// sides taking turns round by round.
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QHash>
#include <QPrinter>
#include <QRadioButton>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "platform/Dialogs.h"
#include "platform/listprint/ListPrint.h"
#include "printing/modPrintOut.h"
#include "queries/ChargeQuery.h"
#include "queries/ChargeStats.h"
#include "queries/fDlgUserShouFeiFind.h"
#include "queries/fPView.h"
#include "queries/fRPDangBanHuiZong.h"
#include "widgets/ListView.h"

#include "PlainSqlite.h"
#include "ProgramDb.h"
#include "Timing.h"

namespace {

using namespace bench;

long long sink = 0;
constexpr int kRounds = 5;

struct Row {
    std::string name;
    double ours;
    double plain;
    double target;
};

// A grouped statement read as the statistics read it: every group's name,
// count and ten sums.
void plainGroups(sqlite3* db, const queries::Statement& s)
{
    Stmt st(db, s.sql);
    bindAll(st, s.params);
    QHash<QString, std::array<double, 11>> groups;
    const int n = sqlite3_column_count(st.s);
    while (st.step()) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        auto& sums = groups[name ? QString::fromUtf8(name, sqlite3_column_bytes(st.s, 0)) : QString()];
        sums[0] += 1;
        for (int i = 1; i < n && i < 11; ++i)
            sums[size_t(i)] += sqlite3_column_double(st.s, i);
    }
    sink += groups.size();
}

// The charge list as a plain program would show it: the count, the first
// 100 rows, and the totals of the amount columns over the whole result.
void plainChargeList(sqlite3* db, const queries::Statement& s)
{
    sink += countOf(db, s.sql, s.params);
    {
        Stmt rows(db, s.sql);
        bindAll(rows, s.params);
        for (int r = 0; r < 100 && rows.step(); ++r)
            sink += rows.readRow();
    }
    Stmt totals(db, QStringLiteral("SELECT total(\"初装费\"), total(\"维护费\"), total(\"增机费\"), total(\"付终端费\"), "
                                   "total(\"业务费\"), total(\"建设费\"), total(\"应收额\"), total(\"优惠额\"), "
                                   "total(\"滞纳金\"), total(\"实缴合计\") FROM (") + s.sql + QLatin1Char(')'));
    bindAll(totals, s.params);
    if (!totals.step())
        bench::fail("totals", db);
    sink += totals.readRow();
}

constexpr const char* kUsage =
    "usage: tunvex-bench-charges PATH\n"
    "Times the charge query and the per-area and per-operator statistics on PATH (a file made\n"
    "by tunvex-bench-gendb), beside plain SQLite.\n";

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
    if (!ConnectProgramDb(file))
        return 1;
    sqlite3* raw = PlainBeside(sDataPath);
    // Today in the last full month of the file; the statistics' question is
    // answered Yes (TV) and the list printer's preview is a stand-in.
    core::SetTodayForTests(QDate(2024, 5, 15));
    platform::SetDialogAnswerer([](const platform::DialogRequest&) { return platform::DialogAnswer{true, {}}; });
    int previews = 0;
    platform::ListPrint::SetDialogs(
        {[](QPrinter&) { return false; }, [&previews](QPrinter&, const std::function<void(QPrinter*)>&) { ++previews; }});
    std::vector<Row> rows;
    const queries::Period may{QDate(2024, 5, 1), QDate(2024, 5, 31)};
    const queries::Period year{QDate(2023, 1, 1), QDate(2023, 12, 31)};

    // The per-area statistics of a period, from 统计 to the table handed over.
    const auto areaStats = [&](const queries::Period& period, const char* name, double target) {
        long long counted = 0;
        const SideMs both = medianBoth(kRounds, [&] {
            fDlgUserShouFeiFind dialog;
            dialog.Form_Load();
            dialog.dtpTimeStart->setDate(period.start);
            dialog.dtpEnd->setDate(period.end);
            const int before = previews;
            dialog.cmdTongJi_Click();
            if (previews != before + 1)
                fail("the per-area table did not reach the preview");
            const QStringList cells = modPrintOut::objListPrint->Cells();
            counted = cells.at(cells.size() - 11).toLongLong();
        }, [&] {
            plainGroups(raw, queries::AreaStatsStatement(period, QString(), QStringLiteral("01")));
        });
        rows.push_back({name, both.dao, both.plain, target});
        std::printf("%s: %lld charges\n", name, counted);
    };
    areaStats(may, "per area, May 2024", 300);
    areaStats(year, "per area, 2023", 1500);

    // The per-operator statistics of 2023.
    {
        long long counted = 0;
        const SideMs both = medianBoth(kRounds, [&] {
            auto* dialog = new fRPDangBanHuiZong;
            dialog->Form_Load();
            dialog->dtpTimeStart->setDate(year.start);
            dialog->dtpEnd->setDate(year.end);
            dialog->cbo->setCurrentText(QStringLiteral("所有操作员"));
            const int before = previews;
            dialog->cmdTongJi_Click();
            if (previews != before + 1)
                fail("the per-operator table did not reach the preview");
            const QStringList cells = modPrintOut::objListPrint->Cells();
            counted = cells.at(cells.size() - 11).toLongLong();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }, [&] { plainGroups(raw, queries::OperatorStatsStatement(year)); });
        rows.push_back({"per operator, 2023", both.dao, both.plain, 1000});
        std::printf("per operator, 2023: %lld charges\n", counted);
    }

    // The charge query of May 2024: 列表 to the first page with "小计:".
    {
        long listed = 0;
        queries::ChargeChoices c;
        c.period = may;
        c.service = QStringLiteral("电视业务");
        const queries::Statement st = queries::BuildChargeQuery(c)->statement;
        const SideMs both = medianBoth(kRounds, [&] {
            fDlgUserShouFeiFind dialog;
            dialog.Form_Load();
            dialog.Options[1]->click();
            dialog.cmdOk_Click();
            fPView* w = fPView::Existing();
            if (!w || w->Lvw->RowCount() != 101 || w->Lvw->Text(100, 0) != QStringLiteral("小计:"))
                fail("the charge list's first page and its totals did not show");
            w->repaint();
            listed = w->rFill->RecordCount();
        }, [&] { plainChargeList(raw, st); });
        rows.push_back({"charge query, May 2024, page + totals", both.dao, both.plain, 1000});
        std::printf("charge query, May 2024: %ld charges listed\n", listed);
    }

    std::printf("\n%-42s %10s %10s %7s %9s\n", "work (median of 5, ms)", "ours", "SQLite", "ratio", "target");
    bool met = true;
    for (const Row& r : rows) {
        const bool ok = r.ours <= r.target;
        met = met && ok;
        std::printf("%s %10.1f %10.1f %7.2f %9.0f%s\n", padded(r.name, 42).c_str(), r.ours, r.plain, r.ours / r.plain,
                    r.target, ok ? "" : "  MISSED");
    }
    delete fPView::Existing();
    platform::ListPrint::SetDialogs({});
    sqlite3_close(raw);
    return met ? (sink == 42 ? 3 : 0) : 1;
}
