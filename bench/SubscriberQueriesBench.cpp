// tunvex-bench-subscribers PATH
//
// The subscriber queries and the arrears list on a file made by
// tunvex-bench-gendb (200,000 subscribers), offscreen, beside plain SQLite
// running the same statements (the count and the first page) in the same
// run. Each figure is from 确定 to the first page on show in the result
// list, the median of five rounds:
//   - the arrears list (TV, an end day that lists about half the
//     subscribers, no options; target 1.0 s);
//   - the subscriber query with its check box clear and no keyword: every
//     subscriber, sorted by the number's value (no target);
//   - the new-installation query over the year the middle subscriber opened
//     in, its check box clear (no target).
// The connection is the program's own, so the run works on a copy.
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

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

struct Row {
    const char* name;
    double ours;
    double plain;
    double target;   // ms; 0: none
    long listed;
};

// The same statement as the dialog hands over: its count and its first 100
// rows, every value bound as text (the statements bind days and texts only).
void plainFirstPage(sqlite3* db, const queries::Statement& st)
{
    const QString sql = st.sql;
    const int order = int(sql.lastIndexOf(QStringLiteral(" ORDER BY ")));
    const auto bindAll = [&](Stmt& s) {
        for (int i = 0; i < st.params.size(); ++i)
            s.bind(i + 1, st.params.at(i).toString().toStdString());
    };
    {
        Stmt count(db, QStringLiteral("SELECT count(*) FROM (%1)").arg(order < 0 ? sql : sql.left(order)));
        bindAll(count);
        if (!count.step())
            bench::fail("count", db);
        sink += sqlite3_column_int64(count.s, 0);
    }
    Stmt rows(db, sql);
    bindAll(rows);
    for (int r = 0; r < 100 && rows.step(); ++r)
        sink += rows.readRow();
}

QString oneValue(sqlite3* db, const char* sql)
{
    Stmt s(db, sql);
    if (!s.step())
        bench::fail(sql, db);
    return QString::fromStdString(s.text(0));
}

// 确定 on a dialog that stays loaded, to the first page painted; one
// round first to warm the page cache, as the plain side gets one too.
double timeOk(fDlgUserQueryFrame* dialog, long* listed)
{
    dialog->cmdOk_Click();
    const double ms = medianOf(kRounds, [&] {
        dialog->cmdOk_Click();
        fPView* w = fPView::Existing();
        if (!w || w->Lvw->RowCount() < 100)
            fail("the first page did not show");
        w->repaint();
    });
    *listed = fPView::Existing()->rFill->RecordCount();
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    const WindowsRun run;
    QApplication app(argc, argv);
    const QString file = BenchFile(argc, argv, "tunvex-bench-subscribers");
    if (file.isEmpty())
        return 2;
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
    {
        fDlgUserQianFeiFind dialog(nullptr);
        dialog.bDsQianFei = true;
        dialog.Form_Load();
        dialog.show();
        dialog.dtpEnd->setDateTime(QDateTime(half, QTime(15, 30)));
        Row r{"arrears list, TV, no options", 0, 0, 1000, 0};
        r.ours = timeOk(&dialog, &r.listed);
        const queries::Statement st = queries::QianFeiList(dialog.Choice()).statement;
        plainFirstPage(raw, st);
        r.plain = medianOf(kRounds, [&] { plainFirstPage(raw, st); });
        rows.push_back(r);
    }

    // The subscriber query, nothing typed: everyone.
    {
        fDlgUserFind dialog(nullptr);
        dialog.bDs = true;
        dialog.Form_Load();
        dialog.show();
        Row r{"subscriber query, every subscriber", 0, 0, 0, 0};
        r.ours = timeOk(&dialog, &r.listed);
        const queries::Statement st = queries::UserFindList(dialog.Choice()).statement;
        plainFirstPage(raw, st);
        r.plain = medianOf(kRounds, [&] { plainFirstPage(raw, st); });
        rows.push_back(r);
    }

    // New installations over the year the middle subscriber opened in.
    const int year = oneValue(raw, R"(SELECT substr("开户日期", 1, 4) FROM "用户资料" ORDER BY "开户日期"
                                      LIMIT 1 OFFSET (SELECT count(*) / 2 FROM "用户资料"))")
                         .toInt();
    {
        fDlgXinZhangFind dialog(nullptr);
        dialog.bDsBaoTing = true;
        dialog.Form_Load();
        dialog.show();
        dialog.cekXinZhuang->setChecked(false);
        dialog.dtpTimeStart->setDate(QDate(year, 1, 1));
        dialog.dtpEnd->setDate(QDate(year, 12, 31));
        Row r{"new installations, one year", 0, 0, 0, 0};
        r.ours = timeOk(&dialog, &r.listed);
        const queries::Statement st = queries::XinZhangList(dialog.Choice()).statement;
        plainFirstPage(raw, st);
        r.plain = medianOf(kRounds, [&] { plainFirstPage(raw, st); });
        rows.push_back(r);
    }

    std::printf("%-40s %10s %10s %7s %9s %9s\n", "work (median of 5, ms)", "ours", "SQLite", "ratio", "target",
                "listed");
    bool met = true;
    for (const Row& r : rows) {
        const bool ok = r.target <= 0 || r.ours <= r.target;
        met = met && ok;
        const std::string target = r.target > 0 ? std::to_string(int(r.target)) : std::string("-");
        std::printf("%-40s %10.1f %10.1f %7.2f %9s %9ld%s\n", r.name, r.ours, r.plain, r.ours / r.plain,
                    target.c_str(), r.listed, ok ? "" : "  MISSED");
    }
    std::printf("\narrears end day: %s; new installations in %d\n", qPrintable(half.toString(Qt::ISODate)), year);
    delete fPView::Existing();
    sqlite3_close(raw);
    return met ? (sink == 42 ? 3 : 0) : 1;
}
