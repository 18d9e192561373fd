#pragma once
// One page of a recordset table composed from the layout: the title, the line
// under it (s1 left, s2 right), the table (header, the page's rows, the
// totals row on the final page) and the line under the table (s3 and the
// page counter). DrawPage composes it on the preview canvas, reduced by the
// zoom divisor; PrintPages on paper, page after page.
#include <QSizeF>
#include <QString>

#include <exception>

#include "tableprint/RsPrinter.h"
#include "tableprint/TableLayout.h"
#include "tableprint/TablePaper.h"
#include "tableprint/TableTarget.h"

namespace tableprint {

// Pages of a result: the totals row takes a slot of its own, so 60 records
// at 30 a page are 3 pages. Never below 1.
long PageCount(long records, int rowsPerPage);
// "共3页;第1页"
QString PageCounterText(long pages, long page);
// "异常错误:" number "," description, then " 程序:" routine when one is
// named.
QString ErrorCaption(std::exception_ptr error, const QString& routine = QString());

// The font of the page's texts and cells: `points` on `device`, drawn on
// paper without shaping.
QFont PageFont(double points, bool bold, QPaintDevice* device, bool paper);

// What every drawing and printing takes from the layout alike: rows per
// page, the five switches, the alignments, the printed columns and their
// order, the cell spacings, the border distance 12 and the grid pen's width 1.
void ConfigureTable(const TableLayout& layout, RsPrinter& M);

// The rows a page holds on paper of `area` device pixels at `dpi`: the
// layout's rows per page, or fewer when the table would run into the line
// under it (the counter) or past the paper's edge; never below 1. The title
// counts as shown, so that every page holds the same rows. The canvas pages
// by the whole A4 page at 600 dpi (WholeA4), the printing by its paper.
int RowsThatFit(const TableLayout& layout, const QSizeF& area, double dpi);
inline constexpr double kA4Dpi = 600;
QSizeF WholeA4(double dpi = kA4Dpi);

// A table wider than its paper goes on over column pages: each holds the
// first printed column (the first of layout.order) again, then as many of the following ones as fit
// between the margins (the right one as wide as the left), as the list
// printer does, so that a row can be followed from page to page. A column
// wider than what a page leaves it is held to that width on its page. The
// column pages of one set of rows follow one another. A table that fits is
// one column page of its printed columns and its widths as set.
struct ColumnPage {
    QList<bool> printed;   // one per field
    QString widths;        // the width list to draw this page with
};
QList<ColumnPage> ColumnPages(const TableLayout& layout, const QSizeF& area, double dpi);
// The layout as a printout draws it: its width list widened where the
// facts M holds of the whole result say that a number, a date, a total or
// the label "合计" would not fit (TableWidths.h); as set when M holds none.
// The layout's own list, the one stored, is left as the person set it.
TableLayout AsPrinted(const TableLayout& layout, const RsPrinter& M);
// How much wider than the room between the margins the whole table is, in
// millimetres (0 when it fits), on the whole A4 page the preview shows.
double OverhangMm(const TableLayout& layout);

// What the panel shows after a drawing or a printing.
struct PageOutcome {
    QString caption;            // the panel's caption: "打印记录集-设计  共3页;第1页", or the error caption
    bool nextEnabled = false;   // 下一页: the page drawn last did not reach the end of the records
    bool previousEnabled = false;   // 上一页: PageNumber > 1
    std::exception_ptr alert;   // a row that could not be read: one alert for the drawing
    int pagesPrinted = 0;       // printing: pages whose jobs (or PDF pages) were ended
    // A person's query was stopped under its guard (QueryStopped): its notice
    // says so; the page it stopped is neither drawn nor begun on paper, and
    // the caption and the buttons tell nothing of it.
    bool stopped = false;
};

// Draws layout.PageNumber on the canvas target (its painter on an image
// already cleared to the canvas's size; target.Bi the zoom divisor),
// configuring M from the layout first and, when M holds no facts of the
// whole result, reading them (once for the printout, RsPrinter::Facts): the
// page is drawn with the widths AsPrinted gives, its rows read before any
// of it is drawn. A pass that fails leaves
// the widths as set and is the drawing's alert. An error stops the drawing;
// the caption then reads ErrorCaption(error, "Draw"), except for a stopped
// query (stopped), which draws nothing.
PageOutcome DrawPage(TableLayout& layout, RsPrinter& M, TableTarget& canvas);

// Prints from layout.PageNumber to the final page (only that page when
// currentOnly), with the widths AsPrinted gives (the facts read first when M
// holds none; a pass that fails prints nothing and says so in the caption),
// each page begun and ended on the paper: a page whose
// composition fails is aborted, the pages already ended stay printed, and the
// caption reads ErrorCaption(error, "Print") (printer error 482 too; a
// stopped query only sets stopped: the pages before it stay printed). The
// divisor is 1 while printing; layout.Bi is left as it was. Afterwards
// PageNumber stands one past the last page printed (unless currentOnly).
PageOutcome PrintPages(TableLayout& layout, RsPrinter& M, TablePaper& paper, bool currentOnly);

}  // namespace tableprint
