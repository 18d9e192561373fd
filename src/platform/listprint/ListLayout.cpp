/*
 * Lays a ListDocument out on printer pages and paints them. geometry works out everything a page
 * needs: it takes the column fit from FitListTo, builds the fonts, places the title, head line,
 * table and foot, and splits the rows into row pages. Every row and the headings get the most
 * lines any column page needs, so the column pages of the same rows line up. Pages run row page by
 * row page, and each row page runs through all its column pages, so the total is row pages times
 * column pages. PaintList and ListPageCount both rebuild the geometry from the document and
 * printer, so they agree on the page count.
 */
#include "platform/listprint/ListLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/Error.h"
#include "platform/listprint/ListText.h"
#include "platform/printer/CupsService.h"

namespace platform {

namespace {

// The title and the small head and foot texts scale with the document's font size, not the fitted
// one: at 10 pt they are 16 pt and 9 pt even when the fit shrinks the body to 7 pt.
constexpr double kTitleScale = 1.6;
constexpr double kSmallScale = 0.9;
QFont face(double points, bool bold)
{
    QFont f = ListFace(bold);
    f.setPointSizeF(points);
    return f;
}

// Never clipped: the fit has made room for every text.
int flags(Qt::Alignment align)
{
    return int(align) | Qt::AlignVCenter | Qt::TextDontClip;
}

QPageLayout::Orientation otherWay(QPageLayout::Orientation o)
{
    return o == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The layout is taken by value, so turning it here leaves the caller's layout as it was.
double pointsWide(QPageLayout layout, QPageLayout::Orientation o)
{
    layout.setOrientation(o);
    return layout.paintRect(QPageLayout::Point).width();
}

// The lines of one row's (or the headings') share on a page.
struct Slice {
    // One row's lines [from, to); a row taller than a page gives one slice on each page it spans.
    int row = 0;
    int from = 0, to = 0;
};

// Where everything of a page lies, in the printer's pixels from the top-left
// corner of the area inside the margins.
struct Geometry {
    double dpi = 0;
    ListFit fit;
    QSizeF area;
    QFont title, small, body, bold;
    double titleLineH = 0, smallH = 0, lineH = 0, vpad = 0, pad = 0;
    QStringList titleLines;
    bool operatorBelow = false;           // the operator on a line of his own
    double headTop = 0, tableTop = 0, headingsH = 0, footTop = 0;
    QList<QList<double>> widths;          // as fit.pages, in pixels
    QList<QList<Slice>> rowPages;

    // Millimetres to printer pixels: at 600 dpi, 1.6 mm is about 37.8 px.
    double mm(double v) const { return v * dpi / 25.4; }
    int Pages() const { return int(rowPages.size() * fit.pages.size()); }
    // The vertical padding is counted once per slice, so each part of a split row gets its own
    // padding.
    double SliceH(const Slice& s) const { return (s.to - s.from) * lineH + vpad; }
};

// The lines of `text` in a column of inner width `inner`; a text that surely
// fits is not measured.
QStringList cellLines(const QString& text, const QFontMetricsF& fm, double inner, double em)
{
    // The bound assumes every character is as wide as the widest one, so a text under it cannot
    // wrap and the measuring is skipped.
    if (text.size() * kWidestCharEms * em <= inner)
        return {ListOneLine(text)};
    return WrapListText(ListOneLine(text), fm, inner);
}

// A wrapped heading in lines of even length ("收费"/"编号", not "收费编"/"号"):
// the narrowest width that needs no more lines.
QStringList headingLines(const QString& text, const QFontMetricsF& fm, double inner, double em)
{
    const QStringList lines = cellLines(text, fm, inner, em);
    if (lines.size() < 2)
        return lines;
    const QString line = ListOneLine(text);
    // Starts at the even share of the whole advance and widens a quarter em at a time. The first
    // width that needs no more lines than wrapping at the full inner width wins. If no width below
    // `inner` does, the lines at the full width stand.
    for (double w = fm.horizontalAdvance(line) / lines.size(); w < inner; w += em / 4) {
        const QStringList even = WrapListText(line, fm, w);
        if (even.size() <= lines.size())
            return even;
    }
    return lines;
}

int lineCount(const QString& text, const QFontMetricsF& fm, double inner, double em)
{
    if (text.size() * kWidestCharEms * em <= inner)
        return 1;
    const QString line = ListOneLine(text);
    if (fm.horizontalAdvance(line) <= inner)
        return 1;
    return int(WrapListText(line, fm, inner).size());
}

Geometry geometry(const ListDocument& doc, const QPrinter* printer)
{
    Geometry g;
    g.dpi = printer->resolution();
    // The area is taken with the fit's orientation, because the printer may still be turned the
    // other way; PaintList turns it only after this.
    g.fit = FitListTo(doc, printer);
    QPageLayout layout = printer->pageLayout();
    layout.setOrientation(g.fit.orientation);
    g.area = layout.paintRectPixels(printer->resolution()).size();
    const double size = g.fit.fontSize;
    g.title = face(doc.fontSize * kTitleScale, true);
    g.small = face(doc.fontSize * kSmallScale, false);
    g.body = face(size, false);
    g.bold = face(size, true);
    // The em in pixels: 10 pt at 600 dpi is about 83.3 px.
    const double em = size * g.dpi / 72.0;
    const QFontMetricsF fmTitle(g.title, printer), fmSmall(g.small, printer), fmBody(g.body, printer),
        fmBold(g.bold, printer);
    g.titleLineH = fmTitle.height();
    g.smallH = fmSmall.height();
    g.lineH = std::max({fmBody.height(), fmBold.height(), em * 1.2});
    g.vpad = g.mm(1.6);
    // The same padding rule as ColumnPoints, in pixels, so the text gets the room the fit gave it.
    g.pad = std::max(g.mm(1.0), em * 0.3);   // as ColumnPoints
    const double w = g.area.width();

    g.titleLines = WrapListText(ListOneLine(doc.title), fmTitle, w);
    const QString op = QStringLiteral("操作员:") + ListOneLine(doc.operatorName);
    // The operator moves to a second line when the head, the operator text and a 5 mm gap would
    // not fit on one line.
    g.operatorBelow = !doc.operatorName.isEmpty() &&
                      fmSmall.horizontalAdvance(ListOneLine(doc.head)) + fmSmall.horizontalAdvance(op) + g.mm(5) > w;
    g.headTop = g.titleLineH * g.titleLines.size() + g.mm(2);
    g.tableTop = g.headTop + g.smallH * (g.operatorBelow ? 2 : 1) + g.mm(2);
    g.footTop = g.area.height() - g.smallH;

    for (const QList<double>& points : g.fit.widths) {
        QList<double> px;
        for (double p : points)
            px << p * g.dpi / 72.0;
        g.widths << px;
    }

    // The headings and every row take the most lines any column page gives
    // them, so that the column pages of the same rows match.
    int headingLines = 1;
    const int rows = doc.Rows();
    QList<int> rowLines(rows, 1);
    for (int part = 0; part < g.fit.pages.size(); ++part) {
        const QList<int>& columns = g.fit.pages[part];
        for (int i = 0; i < columns.size(); ++i) {
            // The inner width is kept at 1 px or more, so a column narrower than its padding still
            // gets a positive width to wrap in.
            const double inner = std::max(1.0, g.widths[part][i] - 2 * g.pad);
            headingLines = std::max(headingLines, lineCount(doc.heads.value(columns[i]), fmBold, inner, em));
            for (int r = 0; r < rows; ++r)
                rowLines[r] = std::max(rowLines[r], lineCount(doc.Cell(r, columns[i]), fmBody, inner, em));
        }
    }
    g.headingsH = headingLines * g.lineH + g.vpad;

    // Rows fill the room between the headings and the foot; one taller than
    // the whole room goes on over the following pages.
    const double room = std::max(g.lineH + g.vpad, g.footTop - g.mm(2) - g.tableTop - g.headingsH);
    QList<Slice> page;
    double used = 0;
    for (int r = 0; r < rows; ++r) {
        int from = 0;
        while (from < rowLines[r]) {
            const Slice whole{r, from, rowLines[r]};
            // A whole slice that fits goes on the current page. Otherwise a non-empty page is
            // closed and the row is tried again on a fresh page. On an empty page, as many lines
            // as fit (at least one) go on it before it closes. With room for 10 lines, a 25-line
            // row becomes slices 0–10 and 10–20, then 20–25, which leaves room for the rows after
            // it.
            if (used + g.SliceH(whole) <= room) {
                page << whole;
                used += g.SliceH(whole);
                break;
            }
            if (page.isEmpty()) {
                const int fit = std::max(1, int(std::floor((room - g.vpad) / g.lineH)));
                page << Slice{r, from, from + fit};
                from += fit;
            }
            g.rowPages << page;
            page.clear();
            used = 0;
        }
    }
    // An empty list still gets one row page, so its title and headings print.
    if (!page.isEmpty() || g.rowPages.isEmpty())
        g.rowPages << page;
    return g;
}

void drawPage(QPainter& p, const Geometry& g, const ListDocument& doc, int page)
{
    const double w = g.area.width();
    // The page index picks the column page by remainder and the row page by quotient. With 2
    // column pages, page 3 is column page 1 of row page 1.
    const int part = int(page % g.fit.pages.size());
    const QList<int>& columns = g.fit.pages[part];
    const QList<double>& widths = g.widths[part];
    const QList<Slice>& slices = g.rowPages[page / g.fit.pages.size()];
    const QFontMetricsF fmBody(g.body, p.device()), fmBold(g.bold, p.device());
    const double em = g.fit.fontSize * g.dpi / 72.0;
    p.setPen(Qt::black);

    p.setFont(g.title);
    for (int i = 0; i < g.titleLines.size(); ++i)
        p.drawText(QRectF(0, g.titleLineH * i, w, g.titleLineH), flags(Qt::AlignHCenter),
                   g.titleLines[i]);

    p.setFont(g.small);
    const QRectF headLine(0, g.headTop, w, g.smallH);
    p.drawText(headLine, flags(Qt::AlignLeft), ListOneLine(doc.head));
    if (!doc.operatorName.isEmpty())
        p.drawText(headLine.translated(0, g.operatorBelow ? g.smallH : 0), flags(Qt::AlignRight),
                   QStringLiteral("操作员:") + ListOneLine(doc.operatorName));

    const double top = g.tableTop;
    const double tableW = std::accumulate(widths.begin(), widths.end(), 0.0);
    // The bottom of the table on this page, used for the column rules and the frame.
    double bottom = top + g.headingsH;
    for (const Slice& s : slices)
        bottom += g.SliceH(s);

    // The lines [from, to) of each cell, from y down.
    auto cells = [&](double y, double height, const QFontMetricsF& fm, const std::function<QString(int)>& text,
                     const std::function<Qt::Alignment(int)>& align, int from, int to) {
        double x = 0;
        for (int i = 0; i < columns.size(); ++i) {
            const double inner = std::max(1.0, widths[i] - 2 * g.pad);
            // Body cells are aligned left or right only, so a centred alignment marks the
            // headings.
            const bool heading = align(columns[i]).testFlag(Qt::AlignHCenter);
            const QStringList lines = heading ? headingLines(text(columns[i]), fm, inner, em)
                                              : cellLines(text(columns[i]), fm, inner, em);
            // A cell may have fewer lines than its row's slice; `shown` counts only the lines it
            // has in [from, to).
            const int shown = std::min(to, int(lines.size())) - from;
            // Fewer lines than the row: in its middle (headings) or at its top.
            const double lead = from == 0 && heading
                                    ? (height - g.vpad - shown * g.lineH) / 2
                                    : 0;
            for (int l = from; l < std::min(to, int(lines.size())); ++l)
                p.drawText(QRectF(x + g.pad, y + g.vpad / 2 + lead + (l - from) * g.lineH, inner, g.lineH),
                           flags(align(columns[i])), lines[l]);
            x += widths[i];
        }
    };

    p.fillRect(QRectF(0, top, tableW, g.headingsH), QColor(232, 232, 232));
    p.setFont(g.bold);
    cells(top, g.headingsH, fmBold, [&](int c) { return doc.heads.value(c); },
          [](int) { return Qt::AlignHCenter; }, 0, 1 << 20);
    p.setFont(g.body);
    double y = top + g.headingsH;
    QList<double> rules;
    for (const Slice& s : slices) {
        cells(y, g.SliceH(s), fmBody, [&](int c) { return doc.Cell(s.row, c); },
              [&](int c) { return doc.numeric.value(c) ? Qt::AlignRight : Qt::AlignLeft; }, s.from, s.to);
        y += g.SliceH(s);
        // Each slice's bottom; the last one is the frame's bottom, which the rule loop skips
        // because drawRect draws it.
        rules << y;
    }

    // The rules: thin inside, a firmer frame and the line under the headings.
    p.setPen(QPen(Qt::black, g.mm(0.1)));
    for (int i = 0; i + 1 < rules.size(); ++i)
        p.drawLine(QPointF(0, rules[i]), QPointF(tableW, rules[i]));
    double x = 0;
    // The rules between columns only; the right edge comes with the frame.
    for (int i = 0; i + 1 < widths.size(); ++i) {
        x += widths[i];
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
    p.setPen(QPen(Qt::black, g.mm(0.3)));
    p.drawLine(QPointF(0, top + g.headingsH), QPointF(tableW, top + g.headingsH));
    p.drawRect(QRectF(0, top, tableW, bottom - top));

    p.setPen(Qt::black);
    p.setFont(g.small);
    const QRectF footLine(0, g.footTop, w, g.smallH);
    p.drawText(footLine, flags(Qt::AlignLeft), ListOneLine(doc.foot));
    p.drawText(footLine, flags(Qt::AlignRight),
               QStringLiteral("第 %1 页 共 %2 页").arg(page + 1).arg(g.Pages()));
}

// Names where the output went, for the error messages below.
QString target(QPrinter* printer)
{
    if (printer->outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("文件“%1”").arg(printer->outputFileName());
    return QStringLiteral("打印机“%1”").arg(printer->printerName());
}

}  // namespace

ListFit FitListTo(const ListDocument& doc, const QPrinter* printer)
{
    const QPageLayout layout = printer->pageLayout();
    const QPageLayout::Orientation o = layout.orientation();
    QList<ColumnMeasure> measures = doc.measures;
    // The measures are resized to the column count; a column with no measure gets ColumnMeasure's
    // defaults.
    measures.resize(doc.Columns());
    return FitList(measures, doc.fontSize, o, pointsWide(layout, o), pointsWide(layout, otherWay(o)));
}

int ListPageCount(const ListDocument& doc, QPrinter* printer)
{
    return geometry(doc, printer).Pages();
}

QList<int> ListPagesToPrint(const QPageRanges& ranges, int total)
{
    QList<int> pages;
    // The ranges count pages from 1 and the result from 0; empty ranges select every page.
    for (int page = 0; page < total; ++page)
        if (ranges.isEmpty() || ranges.contains(page + 1))
            pages << page;
    return pages;
}

bool DrawsPreview(const QPrinter* printer)
{
    const QPaintEngine* engine = printer->paintEngine();
    // A preview draws onto a picture paint engine, which tells a preview's drawing from a print.
    return engine && engine->type() == QPaintEngine::Picture;
}

void PaintList(const ListDocument& doc, QPrinter* printer)
{
    const Geometry g = geometry(doc, printer);
    const bool preview = DrawsPreview(printer);
    // A page range applies only to a real print; a preview always shows every page.
    const QList<int> pages = ListPagesToPrint(
        !preview && printer->printRange() == QPrinter::PageRange ? printer->pageRanges() : QPageRanges(), g.Pages());
    if (pages.isEmpty())
        throw NumberedError(482, QStringLiteral("所选的页码范围（%1）不在列表的 %2 页之内")
                                     .arg(printer->pageRanges().toString())
                                     .arg(g.Pages()));
    // The printer turns only after the geometry, which already used the fit's orientation.
    if (printer->pageLayout().orientation() != g.fit.orientation)
        printer->setPageOrientation(g.fit.orientation);
    QPainter p;
    if (!p.begin(printer))
        throw NumberedError(482, QStringLiteral("无法打印到%1").arg(target(printer)));
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    for (int i = 0; i < pages.size(); ++i) {
        // Each page after the first needs a new page; if one is refused, the job is aborted and
        // the painter ended before the error is thrown.
        if (i > 0 && !printer->newPage()) {
            printer->abort();
            p.end();
            throw NumberedError(482, QStringLiteral("%1拒绝了新的一页").arg(target(printer)));
        }
        drawPage(p, g, doc, pages[i]);
    }
    // Qt hands a job to the print service without looking at its answer.
    if (!preview && printer->outputFormat() == QPrinter::NativeFormat) {
        EndCupsJob(p, *printer, printer->printerName());
        return;
    }
    // A job counts as failed when the painter cannot end or the printer reports an error state.
    if (!p.end() || printer->printerState() == QPrinter::Error)
        throw NumberedError(482, QStringLiteral("%1没有接受打印作业").arg(target(printer)));
}

}  // namespace platform
