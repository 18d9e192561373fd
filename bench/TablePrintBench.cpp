// tunvex-bench-tableprint PATH
//
// The table printing of a month's charges on a file made by
// tunvex-bench-gendb (the month node of the daily tree, June 2024: about
// 95,000 charges at 200,000 subscribers), offscreen, beside plain SQLite
// and a plain QPainter drawing the same table in the same run, round by
// round in turn:
//   - 打印全部 on the result list to the first page drawn on the preview's
//     canvas: the preview opened, the panel loaded, the page drawn (target
//     1 s); plain: the count, the first page's rows and their table drawn
//     on an image of the canvas's size;
//   - the totals row alone: the last page's rows read with the totals over
//     every record (target 1.5 × plain); plain: the engine's SUM of the same
//     columns over the statement and the last page's rows;
//   - the last page drawn, with the totals row (target 0.5 s); plain: the
//     SUM, the last page's rows and their table drawn on the image;
//   - the last 100 pages printed into a PDF file through the panel's
//     printing (target 4 s); plain: the same rows drawn as a ruled table
//     into a PDF file by a QPdfWriter of the same resolution and paper.
//   - 打印全部 of all charges (the result list over 收费资料) to the first
//     page drawn, the first time for the title (no widths stored) beside the
//     same printout with its widths stored (target 1.5 ×).
// Each figure is the median of five rounds; the machine's load is printed.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "core/common/MainWindow.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "platform/Dialogs.h"
#include "platform/printer/PrintFace.h"
#include "platform/settings/Settings.h"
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
    double target;   // ms; a negative target is a ratio to plain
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

// The plain side's rows: `rows` rows of the statement from `offset`, each
// cell's text as a Qt program reads it; with `count`, the count first.
std::vector<QStringList> plainRows(sqlite3* db, const queries::Statement& st, bool count, long offset, long rows)
{
    if (count)
        sink += countOf(db, st.sql, st.params);
    Stmt page(db, QStringLiteral("SELECT * FROM (%1) LIMIT %2 OFFSET %3").arg(st.sql).arg(rows).arg(offset));
    bindAll(page, st.params);
    std::vector<QStringList> out;
    const int n = sqlite3_column_count(page.s);
    while (page.step()) {
        QStringList cells;
        for (int c = 0; c < n; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(page.s, c));
            cells << (text ? QString::fromUtf8(text, sqlite3_column_bytes(page.s, c)) : QString());
        }
        out.push_back(std::move(cells));
    }
    return out;
}

// The plain side's table: a header row and the rows, a box and a text in
// each cell, in the program's face, `perPage` rows a page, rows 250 twips
// high, the columns sharing the page's width; a PDF writer gets a new page
// after each full one.
void plainTable(QPaintDevice& device, QPdfWriter* pdf, const QStringList& names, const std::vector<QStringList>& rows,
                int perPage)
{
    QPainter p(&device);
    QFont face(platform::PrintFamily());
    face.setPointSizeF(9);
    face.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(QFont(face, &device));
    const double dpi = device.logicalDpiY();
    const double h = 250.0 / 1440 * dpi;
    const double w = (device.width() - dpi) / std::max<qsizetype>(names.size(), 1);
    const double em = QFontInfo(p.font()).pixelSize();
    const auto row = [&](const QStringList& cells, double y) {
        for (int c = 0; c < cells.size(); ++c) {
            const QRectF box(dpi / 2 + c * w, y, w, h);
            p.drawRect(box);
            p.drawText(QPointF(box.left() + 2, y + 0.88 * em), cells[c]);
        }
    };
    for (size_t at = 0; at < rows.size() || at == 0; at += size_t(perPage)) {
        if (at > 0 && pdf)
            pdf->newPage();
        double y = dpi / 2;
        row(names, y);
        for (size_t r = at; r < rows.size() && r < at + size_t(perPage); ++r)
            row(rows[r], y += h);
        if (rows.empty())
            break;
    }
}

QStringList columnNames(const dao::RecordsetPtr& rs)
{
    QStringList names;
    const dao::Fields f = rs->Fields();
    for (int i = 0; i < f.Count(); ++i)
        names << f[i].Name();
    return names;
}

// The fields the totals row adds up.
QStringList totalledColumns(const dao::RecordsetPtr& rs)
{
    QStringList names;
    const dao::Fields f = rs->Fields();
    for (int i = 0; i < f.Count(); ++i) {
        const int t = f[i].Type();
        if (t == dao::dbInteger || t == dao::dbCurrency || t == dao::dbSingle || t == dao::dbDouble)
            names << f[i].Name();
    }
    return names;
}

constexpr const char* kUsage =
    "usage: tunvex-bench-tableprint PATH\n"
    "Times the table print preview and 打印全部 on PATH (a file made by tunvex-bench-gendb),\n"
    "beside plain SQLite.\n";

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
    std::printf("%s; load at the start: %s\n", qPrintable(file), machineLoad().c_str());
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

    const QStringList names = columnNames(list->rFill);
    const QStringList totalled = totalledColumns(list->rFill);
    QImage canvas(1200, 1700, QImage::Format_ARGB32_Premultiplied);
    canvas.setDotsPerMeterX(3780);   // 96 dpi, as the preview's canvas
    canvas.setDotsPerMeterY(3780);
    int perPage = 0;
    const auto [openMs, firstPlain] = medianBoth(kRounds, 
        [&] {
            closePreview();   // its settings are saved: not part of the opening
            list->cmdPrintAll->click();
            fRsPrv* p = openPreview();
            if (!p)
                fail("打印全部 opened no preview");
            p->V->repaint();
            perPage = int(p->Desen->L.rows);
        },
        [&] {
            canvas.fill(Qt::white);
            plainTable(canvas, nullptr, names, plainRows(raw, month, true, 0, perPage), perPage);
        });
    rows.push_back({"打印全部 to the first page drawn", openMs, firstPlain, 1000});
    fRsPrv* preview = openPreview();
    fRsDesen* panel = preview->Desen;
    // A table wider than the paper goes on over column pages: the panel
    // counts every page, the rows are read once for each set of them.
    // The widths as printed: the stored ones with what the whole result's
    // numbers widen.
    const tableprint::TableLayout printedLayout = panel->M ? tableprint::AsPrinted(panel->L, *panel->M) : panel->L;
    const long bands = long(tableprint::ColumnPages(printedLayout, tableprint::WholeA4(), tableprint::kA4Dpi).size());
    const long rowPages = tableprint::PageCount(records, perPage);
    const long pages = rowPages * bands;
    const double overhang = tableprint::OverhangMm(printedLayout);
    const long lastOffset = (rowPages - 1) * perPage;
    // The question before printing a table wider than the paper is answered Yes.
    int asked = 0;
    const platform::DialogAnswerer answerer = platform::SetDialogAnswerer([&](const platform::DialogRequest&) {
        ++asked;
        platform::DialogAnswer yes;
        yes.accepted = true;
        return yes;
    });

    const bool panelBuilt = panel->M != nullptr;
    if (panelBuilt) {
        const auto [totalsMs, totalsPlain] = medianBoth(kRounds, 
            [&] {
                panel->M->bCalcSUM = false;
                long last = rowPages;
                panel->M->ReadPage(last);
                if (!panel->M->bCalcSUM || panel->M->LastError)
                    fail("the totals were not read");
            },
            [&] {
                sink += static_cast<long long>(sumsOf(raw, month.sql, month.params, totalled));
                sink += long(plainRows(raw, month, false, lastOffset, perPage).size());
            });
        rows.push_back({"the totals row alone (last page read)", totalsMs, totalsPlain, -1.5});

        const auto [lastMs, lastPlain] = medianBoth(kRounds, 
            [&] {
                // The totals are walked afresh each round.
                panel->bCalcSUM = false;
                panel->M->bCalcSUM = false;
                panel->L.PageNumber = pages;
                panel->Draw();
            },
            [&] {
                sink += static_cast<long long>(sumsOf(raw, month.sql, month.params, totalled));
                canvas.fill(Qt::white);
                plainTable(canvas, nullptr, names, plainRows(raw, month, false, lastOffset, perPage), perPage);
            });
        rows.push_back({"the last page with its totals", lastMs, lastPlain, 500});

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("table.pdf"));
        const QString plainPdf = out.filePath(QStringLiteral("plain.pdf"));
        int ended = 0;
        const tableprint::PaperFactory before = tableprint::SetPaperFactory(
            [&] { return std::make_unique<CountingPaper>(tableprint::PdfPaper(pdf), ended); });
        const long from = pages - kPrintedPages + 1;
        const auto [printMs, printPlain] = medianBoth(kRounds, 
            [&] {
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
            },
            [&] {
                QPdfWriter writer(plainPdf);
                writer.setResolution(600);
                writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                                 QPageLayout::Point));
                // The rows of the pages printed, each once across the page.
                const long rowsPrinted = (kPrintedPages + bands - 1) / bands;
                plainTable(writer, &writer, names,
                           plainRows(raw, month, false, (rowPages - rowsPrinted) * perPage, rowsPrinted * perPage),
                           perPage);
            });
        tableprint::SetPaperFactory(before);
        rows.push_back({"the last 100 pages into a PDF file", printMs, printPlain, 4000});
    }
    platform::SetDialogAnswerer(answerer);

    // All charges, the result list over 收费资料: 打印全部 to the first page
    // drawn, the first time for the title (no widths stored: the panel
    // measures them) beside the same once the closing preview stored them.
    // The preview is closed (and its settings saved) outside the timing.
    closePreview();
    const QString allTitle = QStringLiteral("收费资料");
    if (ShowQuery(QStringLiteral("SELECT * FROM 收费资料"), allTitle, 0, 0, 0) < 0)
        fail("the charges did not list");
    fPView* all = fPView::Existing();
    const long charges = all->rFill->RecordCount();
    const auto printAll = [&] {
        QElapsedTimer t;
        t.start();
        all->cmdPrintAll->click();
        fRsPrv* p = openPreview();
        if (!p)
            fail("打印全部 opened no preview");
        p->V->repaint();
        const double ms = msSince(t);
        closePreview();
        return ms;
    };
    printAll();   // the window and the panel made once, not counted
    std::vector<double> firstTimes, storedTimes;
    for (int round = 0; round < kRounds; ++round) {
        DeleteSetting(QStringLiteral("Kestrune"), QStringLiteral("RecordPrint"), allTitle + QStringLiteral("_sColWidStr"));
        firstTimes.push_back(printAll());
        storedTimes.push_back(printAll());
    }
    rows.push_back({"all charges: first 打印全部 / widths stored", median(firstTimes), median(storedTimes), -1.5});

    std::printf("load at the end: %s\n", machineLoad().c_str());
    std::printf("%-40s %10s %10s %7s %9s\n", "work (median of 5, ms)", "ours", "plain", "ratio", "target");
    bool met = true;
    for (const Row& r : rows) {
        const bool ok = r.target < 0 ? r.ours <= -r.target * r.plain : r.ours <= r.target;
        met = met && ok;
        const std::string target =
            r.target < 0 ? std::to_string(-r.target).substr(0, 3) + "x" : std::to_string(long(r.target));
        std::printf("%s %10.1f %10.1f %7.2f %9s%s\n", padded(r.name, 40).c_str(), r.ours, r.plain, r.ours / r.plain,
                    target.c_str(), ok ? "" : "  MISSED");
    }
    std::printf("(the last row sets the first 打印全部 of all charges, no widths stored, under ours beside the same "
                "printout with its widths stored under plain: %ld charges)\n",
                charges);
    std::printf("\ncharges of the month: %ld; %d rows a page: %ld pages", records, perPage, pages);
    if (bands > 1)
        std::printf(" (%ld column pages for each page of rows, the table %.0f mm wider than the paper; the question "
                    "before printing asked %d times; plain draws the rows of the pages printed once across the page)",
                    bands, overhang, asked);
    std::printf("\n");
    if (!panelBuilt)
        std::printf("the layout panel is not built in this tree: the last page and the printing were not timed\n");

    closePreview();
    delete fPView::Existing();
    SetMainWindow(nullptr);
    sqlite3_close(raw);
    return met && sink != 42 ? 0 : 1;
}
