// tunvex-bench-tableprint PATH
//
// The table printing of a month's charges on a file made by
// tunvex-bench-gendb (the month node of the daily tree, June 2024: about
// 95,000 charges), offscreen, beside plain SQLite reading the same rows in
// the same run:
//   - 打印全部 on the result list to the first page drawn on the preview's
//     canvas: the preview opened, the panel loaded, the page drawn (target
//     1 s); plain: the count and the first page's rows;
//   - the last page drawn, with the totals row over every record (target
//     0.5 s); plain: every row read and its numbers totalled;
//   - the last 100 pages printed into a PDF file through the panel's
//     printing (target 4 s); plain: the same rows read.
// Each figure is the median of five rounds.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/common/MainWindow.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "queries/DailyCharges.h"
#include "queries/ShowQuery.h"
#include "queries/fPView.h"
#include "tableprint/TablePage.h"
#include "tableprint/TablePaper.h"
#include "tableprint/TableCanvas.h"
#include "tableprint/fRsDesen.h"
#include "tableprint/fRsPrv.h"

#include "PlainSqlite.h"
#include "ProgramDb.h"
#include "Timing.h"

namespace {

using namespace bench;

long long sink = 0;
constexpr int kRounds = 5;
constexpr int kPrintedPages = 100;

struct Row {
    const char* name;
    double ours;
    double plain;
    double target;
};

// A paper that counts the pages it ended, over the PDF file.
class CountingPaper : public tableprint::TablePaper {
public:
    CountingPaper(std::unique_ptr<tableprint::TablePaper> paper, int& ended) : m_paper(std::move(paper)), m_ended(ended)
    {
    }
    QPaintDevice* Device() override { return m_paper->Device(); }
    double Dpi() const override { return m_paper->Dpi(); }
    QSizeF AreaPixels() const override { return m_paper->AreaPixels(); }
    QPainter& BeginPage() override { return m_paper->BeginPage(); }
    void EndPage() override
    {
        m_paper->EndPage();
        ++m_ended;
    }
    void AbortPage() override { m_paper->AbortPage(); }
    void Finish() override { m_paper->Finish(); }
    int PagesEnded() const override { return m_paper->PagesEnded(); }

private:
    std::unique_ptr<tableprint::TablePaper> m_paper;
    int& m_ended;
};

fRsPrv* openPreview()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<fRsPrv*>(w))
            return p;
    return nullptr;
}

void closePreview()
{
    if (fRsPrv* p = openPreview())
        p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The plain side: `rows` rows of the statement from `offset`, each read as
// a Qt program reads it; with `count`, the count first.
void plainRows(sqlite3* db, const queries::Statement& st, bool count, long offset, long rows)
{
    if (count)
        sink += countOf(db, st.sql, st.params);
    Stmt page(db, QStringLiteral("SELECT * FROM (%1) LIMIT %2 OFFSET %3").arg(st.sql).arg(rows).arg(offset));
    bindAll(page, st.params);
    while (page.step())
        sink += page.readRow();
}

// Every row read and its numeric columns totalled, then the last page's rows.
void plainTotals(sqlite3* db, const queries::Statement& st, long lastOffset, long rows)
{
    sink += static_cast<long long>(totalOf(db, st.sql, st.params));
    plainRows(db, st, false, lastOffset, rows);
}

}  // namespace

int main(int argc, char** argv)
{
    const WindowsRun run;
    QApplication app(argc, argv);
    const QString file = BenchFile(argc, argv, "tunvex-bench-tableprint");
    if (file.isEmpty())
        return 2;
    if (!ConnectProgramDb(file))
        return 1;
    sqlite3* raw = PlainBeside(sDataPath);
    core::SetTodayForTests(QDate(2024, 6, 20));
    QWidget frame;   // the main window the preview floats over
    SetMainWindow(&frame);

    const queries::Statement month = queries::NodeStatement(queries::DailyNodes(QDate(2024, 6, 20))[0]);
    const QString title = QStringLiteral("2024年6月收费记录");
    if (ShowQuery(month.sql, title, 0, 0, 0, month.params) < 0)
        fail("the month's charges did not list");
    fPView* list = fPView::Existing();
    const long records = list->rFill->RecordCount();
    std::vector<Row> rows;

    // The program has drawn Chinese text long before (the login, the main
    // window, the list): one opening loads the fonts, not counted.
    list->cmdPrintAll->click();
    if (!openPreview())
        fail("打印全部 opened no preview");
    closePreview();

    std::vector<double> opens;
    for (int i = 0; i < kRounds; ++i) {
        closePreview();   // its settings are saved: not part of the opening
        QElapsedTimer t;
        t.start();
        list->cmdPrintAll->click();
        fRsPrv* p = openPreview();
        if (!p)
            fail("打印全部 opened no preview");
        p->V->repaint();
        opens.push_back(msSince(t));
    }
    const double openMs = median(opens);
    fRsPrv* preview = openPreview();
    fRsDesen* panel = preview->Desen;
    const int perPage = int(panel->L.rows);
    const long pages = tableprint::PageCount(records, perPage);
    const double firstPlain = medianOf(kRounds, [&] { plainRows(raw, month, true, 0, perPage); });
    rows.push_back({"打印全部 to the first page drawn", openMs, firstPlain, 1000});

    const bool panelBuilt = panel->M != nullptr;
    if (panelBuilt) {
        const double lastMs = medianOf(kRounds, [&] {
            // The totals are walked afresh each round.
            panel->bCalcSUM = false;
            panel->M->bCalcSUM = false;
            panel->L.PageNumber = pages;
            panel->Draw();
        });
        const long lastOffset = (pages - 1) * perPage;
        const double lastPlain = medianOf(kRounds, [&] { plainTotals(raw, month, lastOffset, perPage); });
        rows.push_back({"the last page with its totals", lastMs, lastPlain, 500});

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("table.pdf"));
        int ended = 0;
        const tableprint::PaperFactory before = tableprint::SetPaperFactory(
            [&] { return std::make_unique<CountingPaper>(tableprint::PdfPaper(pdf), ended); });
        const long from = pages - kPrintedPages + 1;
        const double printMs = medianOf(kRounds, [&] {
            ended = 0;
            panel->L.PageNumber = from;
            if (panel->cmdPrintAll) {
                panel->cmdPrintAll->click();
            } else {
                std::unique_ptr<tableprint::TablePaper> paper = tableprint::CurrentPaper();
                tableprint::PrintPages(panel->L, *panel->M, *paper, false);
                paper->Finish();
            }
            if (ended != kPrintedPages)
                fail("the printing did not end 100 pages");
        });
        tableprint::SetPaperFactory(before);
        const double printPlain = medianOf(
            kRounds, [&] { plainRows(raw, month, false, (from - 1) * perPage, long(kPrintedPages) * perPage); });
        rows.push_back({"the last 100 pages into a PDF file", printMs, printPlain, 4000});
    }

    std::printf("%-40s %10s %10s %7s %9s\n", "work (median of 5, ms)", "ours", "SQLite", "ratio", "target");
    bool met = true;
    for (const Row& r : rows) {
        const bool ok = r.ours <= r.target;
        met = met && ok;
        std::printf("%s %10.1f %10.1f %7.2f %9.0f%s\n", padded(r.name, 40).c_str(), r.ours, r.plain,
                    r.ours / r.plain, r.target, ok ? "" : "  MISSED");
    }
    std::printf("\ncharges of the month: %ld; %d rows a page: %ld pages\n", records, perPage, pages);
    if (!panelBuilt)
        std::printf("the layout panel is not built in this tree: the last page and the printing were not timed\n");

    closePreview();
    delete fPView::Existing();
    SetMainWindow(nullptr);
    sqlite3_close(raw);
    return met && sink != 42 ? 0 : 1;
}
