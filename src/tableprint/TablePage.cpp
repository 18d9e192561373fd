#include "tableprint/TablePage.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "core/common/VbConv.h"
#include "platform/Error.h"
#include "platform/printer/PrintFace.h"
#include "tableprint/TableWidths.h"

namespace tableprint {

namespace {

QString Face() { return platform::PrintFamily(); }

}  // namespace

// The font of a page text or of the cells, sized for the device it is drawn
// on (points become the device's own pixels). Paper draws the glyphs as they
// are, without shaping, as every printed document of the program does.
QFont PageFont(double points, bool bold, QPaintDevice* device, bool paper)
{
    QFont f(Face());
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(std::max(points, 0.5));
    f.setBold(bold);
    if (paper) {
        f.setStyleStrategy(QFont::PreferNoShaping);
        f.setHintingPreference(QFont::PreferNoHinting);
    }
    return QFont(f, device);
}

namespace {

// The screen's twips per pixel: the screen pixels of the margins and the
// spacings become printer pixels by it.
double ScreenTwipsPerPixel()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            if (s->logicalDotsPerInchX() > 0)
                return 1440.0 / s->logicalDotsPerInchX();
    return 15;
}

// The records of the result, all of them: a snapshot or a dynaset counts
// only the rows it has reached.
long Records(const dao::RecordsetPtr& rs)
{
    if (!rs)
        return 0;
    if ((rs->Type() == dao::dbOpenSnapshot || rs->Type() == dao::dbOpenDynaset) && !(rs->Bof() && rs->Eof()))
        rs->MoveLast();
    return rs->RecordCount();
}

// Draws `s` with the top of its em box at (x, y). A text placed by the right
// edge of a table narrower than the text itself (the title centred over it,
// the counter, s2) starts at the page's left edge rather than off the page.
void Text(QPainter& p, const QFont& font, QPaintDevice* device, double x, double y, const QString& s)
{
    if (s.isEmpty())
        return;
    p.setFont(font);
    p.drawText(QPointF(std::max(x, 0.0), y + 0.88 * EmPixels(font, device)), s);
}

// The width list with every entry divided by the zoom divisor.
QString DividedWidths(const QString& widths, double divisor)
{
    QStringList entries = widths.split(QLatin1Char(','));
    for (QString& w : entries)
        w = vb::CStr(vb::Val(w) / divisor);
    return entries.join(QLatin1Char(','));
}

// What the composition of one page works with, on either surface: margins
// multiply by `margin` (1 / Bi on the canvas, printer pixels per screen pixel
// on paper), the fixed gaps by `gap` (1 / Bi on the canvas; on paper they are
// pixels of a 600 dpi page).
struct Composition {
    double margin = 1, gap = 1;
    bool paper = false;
    bool titleShown = true;
    bool stacked = false;   // s2 on a line of its own under s1
    QFont title, content;
};

// How far a line of page text reaches below the top of its em box, in ems:
// the baseline 0.88 em down, then the face's descent (the bottom a reader of
// the page takes for the line's) and a twentieth of an em to spare.
double LineDepth()
{
    static const double depth = [] {
        QFont f(Face());
        f.setStyleHint(QFont::Monospace);
        f.setPixelSize(1000);
        return std::max(1.0, 0.88 + QFontMetricsF(f).descent() / 1000 + 0.05);
    }();
    return depth;
}

// A text's width in ems of the page face.
double EmWidth(const QString& s)
{
    QFont f(Face());
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(1000);
    return QFontMetricsF(f).horizontalAdvance(s) / 1000;
}

// Whether s1 and s2 cannot stand side by side, a blank em apart, between the
// left margin and the paper's right edge (`pageWidth`, `left` and `em` in
// the same pixels): s2 then takes a line of its own under s1.
bool TextsStacked(const TableLayout& layout, double pageWidth, double left, double em)
{
    if (layout.s1.isEmpty() || layout.s2.isEmpty() || pageWidth <= 0)
        return false;
    return left + (EmWidth(layout.s1) + 1 + EmWidth(layout.s2)) * em > pageWidth;
}

// The table's top: under the title (when shown) and the line under it (two
// lines when s1 and s2 are stacked).
double TableTop(const TableLayout& layout, double margin, double gap, double titleEm, double contentEm,
                bool stacked)
{
    double top = layout.top * margin + 15 * gap + titleEm;
    if (!layout.s1.isEmpty())
        top += contentEm;
    if (stacked)
        top += contentEm * LineDepth();
    return top;
}

// Where a text `w` wide meant to stand at `x` goes on a line whose text on
// the left ends at `leftEnd`: on the paper where it can be, and never nearer
// that text than `gap`.
double BesideLeftText(double x, double w, double leftEnd, double gap, double pageWidth)
{
    if (pageWidth > 0)
        x = std::min(x, pageWidth - w);
    return std::max(x, leftEnd + gap);
}

// The fonts and the table's top; the table printer then draws the table.
Composition Begin(const TableLayout& layout, RsPrinter& M, TableTarget& target, double margin, double gap,
                  double divisor)
{
    Composition c;
    c.margin = margin;
    c.gap = gap;
    c.paper = target.printer;
    c.titleShown = !(layout.PageNumber > 1 && layout.titleP1);
    c.title = PageFont(layout.titleSize / divisor, true, target.device, c.paper);
    c.content = PageFont(layout.fontSize / divisor, false, target.device, c.paper);
    const double em = EmPixels(c.content, target.device);
    c.stacked = TextsStacked(layout, target.pagePixels.width(), layout.left * margin, em);
    M.PosTop = float(TableTop(layout, margin, gap, c.titleShown ? EmPixels(c.title, target.device) : 0, em,
                              c.stacked));
    M.PosLeft = float(layout.left * margin);
    target.font = c.content;
    return c;
}

// The title, the line under it and the line under the table, placed by the
// table just drawn.
void Finish(const TableLayout& layout, const RsPrinter& M, TableTarget& target, const Composition& c,
            const QString& counter)
{
    QPainter& p = *target.painter;
    p.save();
    p.setPen(Qt::black);
    const QFontMetricsF tm(c.title, target.device), cm(c.content, target.device);
    double h = 0;
    if (c.titleShown) {
        h = EmPixels(c.title, target.device);
        const double w = tm.horizontalAdvance(layout.sTitle);
        // Centred over the table, or on the page when the table runs past it;
        // never left of the margin the table keeps (a title wider than a
        // narrow table would start at the paper's edge).
        const double x = std::max(std::min((M.CurX - w) / 2, (target.pagePixels.width() - w) / 2),
                                  double(M.PosLeft));
        Text(p, c.title, target.device, x, layout.top * c.margin, layout.sTitle);
    }
    const double y1 = layout.top * c.margin + h + 7 * c.gap;
    const double em = EmPixels(c.content, target.device);
    const double pageWidth = target.pagePixels.width();
    // s2 keeps to the table's right edge; over a table narrower than the two
    // texts it stands after s1, or under it when the paper is too narrow
    // for both.
    Text(p, c.content, target.device, M.PosLeft, y1, layout.s1);
    const double w2 = cm.horizontalAdvance(layout.s2);
    const double x2 = M.CurX - w2 - 30 * c.gap;
    if (c.stacked)
        Text(p, c.content, target.device, std::max(double(M.PosLeft), std::min(x2, pageWidth - w2)),
             y1 + em * LineDepth(), layout.s2);
    else if (layout.s1.isEmpty())
        Text(p, c.content, target.device, x2, y1, layout.s2);
    else
        Text(p, c.content, target.device,
             BesideLeftText(x2, w2, M.PosLeft + cm.horizontalAdvance(layout.s1), em, pageWidth), y1, layout.s2);
    double y2 = M.CurY + 5 * c.gap;
    if (!c.paper || target.pagePixels.height() > y2 + em * LineDepth()) {
        // The counter likewise never stands over s3.
        const double wc = cm.horizontalAdvance(counter);
        Text(p, c.content, target.device, M.PosLeft, y2, layout.s3);
        const double xc = layout.s3.isEmpty()
                              ? M.CurX - wc
                              : BesideLeftText(M.CurX - wc, wc, M.PosLeft + cm.horizontalAdvance(layout.s3), em,
                                               pageWidth);
        Text(p, c.content, target.device, xc, y2, counter);
    } else {
        // No room for a line under the table on this paper (not even one row
        // fits above it): one line at the left, kept on the paper.
        y2 = std::max(0.0, std::min(y2, target.pagePixels.height() - em * LineDepth()));
        Text(p, c.content, target.device, M.PosLeft, y2, counter + QStringLiteral("   ") + layout.s3);
    }
    p.restore();
}

}  // namespace

void ConfigureTable(const TableLayout& layout, RsPrinter& M)
{
    M.RowsPerPage = int(std::nearbyint(layout.rows));
    M.GridPrint = layout.grid;
    M.HorLines = layout.horLines;
    M.VerLines = layout.verLines;
    M.BoarderPrint = layout.border;
    M.WordWrap = layout.wrap;
    M.SetColAlignStr(layout.sColAlignStr);
    M.ColOrder = layout.order;
    if (!layout.printed.isEmpty()) {
        M.ColFiled = layout.printed;
        M.iColNum = int(std::count(layout.printed.begin(), layout.printed.end(), true)) - 1;
    }
    M.HSpace = float(layout.col1);
    M.VSpace = float(layout.row1);
    M.BoarderDistance = 12;
    M.GridWidth = 1;
}

QSizeF WholeA4(double dpi)
{
    // As a PDF file's page measures it.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point)
        .paintRectPixels(int(dpi))
        .size();
}

namespace {

// Paper as the measuring of a layout sees it: nothing drawn.
TableTarget MeasuringPaper(double dpi)
{
    TableTarget paper;
    paper.printer = true;
    paper.dpiX = paper.dpiY = dpi;
    paper.screenTppX = paper.screenTppY = ScreenTwipsPerPixel();
    return paper;
}

// The width on `paper` of the table of the `printed` columns drawn with
// `widths`, its border's room included.
double TableWidth(const TableLayout& layout, const TableTarget& paper, const QList<bool>& printed,
                  const QStringList& widths)
{
    RsPrinter M;
    ConfigureTable(layout, M);
    M.ColFiled = printed;
    M.iColNum = int(printed.count(true)) - 1;
    M.SetColWidthStr(widths.join(QLatin1Char(',')));
    return double(M.GetWidth(paper));
}

// The room for the table between the margins, the right one as wide as the
// left; a margin set past the middle of the paper still leaves a quarter.
double TableRoom(const TableLayout& layout, const TableTarget& paper, const QSizeF& area)
{
    return std::max(area.width() - 2 * layout.left * paper.FactorX(), area.width() / 4);
}

QList<bool> Only(int fields, std::initializer_list<int> columns)
{
    QList<bool> mask(fields, false);
    for (int c : columns)
        mask[c] = true;
    return mask;
}

// The width list with column `c` narrowed by what `excess` pixels of the
// paper come to in twips (never below 0).
void Narrow(QStringList& widths, int c, double excess, double dpi)
{
    const double twips = vb::Val(widths[c]) - std::ceil(excess * 1440.0 / dpi);
    widths[c] = QString::number(std::max(0.0, std::floor(twips)));
}

}  // namespace

QList<ColumnPage> ColumnPages(const TableLayout& layout, const QSizeF& area, double dpi)
{
    const int fields = int(layout.printed.size());
    const QList<int> columns = PrintOrder(layout.printed, layout.order, fields);
    const TableTarget paper = MeasuringPaper(dpi);
    QStringList widths = layout.sColWidStr.split(QLatin1Char(','));
    widths.resize(std::max(fields, int(widths.size())));
    for (QString& w : widths)
        if (w.isEmpty())
            w = QStringLiteral("0");
    const double room = TableRoom(layout, paper, area);
    if (columns.isEmpty() || TableWidth(layout, paper, layout.printed, widths) <= room)
        return {{layout.printed, layout.sColWidStr}};

    // The first column takes at most half a page when others follow it, each
    // other column at most what the first leaves it.
    const int first = columns.first();
    const auto width = [&](std::initializer_list<int> cs) { return TableWidth(layout, paper, Only(fields, cs), widths); };
    if (columns.size() == 1) {
        Narrow(widths, first, width({first}) - room, dpi);
        return {{layout.printed, widths.join(QLatin1Char(','))}};
    }
    if (width({first}) > room / 2)
        Narrow(widths, first, width({first}) - room / 2, dpi);
    for (int c : columns.mid(1))
        if (width({first, c}) > room)
            Narrow(widths, c, width({first, c}) - room, dpi);

    QList<ColumnPage> pages;
    const QString list = widths.join(QLatin1Char(','));
    QList<bool> page = Only(fields, {first});
    int held = 1;
    for (int c : columns.mid(1)) {
        QList<bool> wider = page;
        wider[c] = true;
        if (held > 1 && TableWidth(layout, paper, wider, widths) > room) {
            pages.push_back({page, list});
            page = Only(fields, {first, c});
            held = 2;
            continue;
        }
        page = wider;
        ++held;
    }
    pages.push_back({page, list});
    return pages;
}

TableLayout AsPrinted(const TableLayout& layout, const RsPrinter& M)
{
    const TableFacts* facts = M.HeldFacts();
    if (!facts)
        return layout;
    const QList<bool>& printed = layout.printed.isEmpty() ? M.ColFiled : layout.printed;
    TableLayout drawn = layout;
    drawn.sColWidStr = FittedWidthList(layout.sColWidStr, *facts,
                                       PrintOrder(printed, layout.order, int(facts->columns.size())), layout.fontSize);
    return drawn;
}

double OverhangMm(const TableLayout& layout)
{
    if (layout.printed.isEmpty())
        return 0;
    const TableTarget paper = MeasuringPaper(kA4Dpi);
    const QStringList widths = layout.sColWidStr.split(QLatin1Char(','));
    const double over = TableWidth(layout, paper, layout.printed, widths) - TableRoom(layout, paper, WholeA4());
    return over > 0 ? over * 25.4 / kA4Dpi : 0;
}

int RowsThatFit(const TableLayout& layout, const QSizeF& area, double dpi)
{
    const TableTarget paper = MeasuringPaper(dpi);
    const double k = paper.FactorX(), gap = dpi / 600.0;
    // A text's em box on paper, as EmPixels measures the page fonts.
    const auto em = [dpi](double points) { return std::max(points, 0.5) * dpi / 72.0; };
    RsPrinter M;
    ConfigureTable(layout, M);
    M.RowHeight = float(layout.rowHei);
    M.PosTop = float(TableTop(layout, k, gap, em(layout.titleSize), em(layout.fontSize),
                              TextsStacked(layout, area.width(), layout.left * k, em(layout.fontSize))));
    // The counter's line stands 5 under the table and must end on the paper.
    const double limit = area.height() - 5 * gap - em(layout.fontSize) * LineDepth();
    int rows = std::max(M.RowsPerPage, 1);
    while (rows > 1 && !(M.TableBottom(paper, rows) < limit))
        --rows;
    return rows;
}

long PageCount(long records, int rowsPerPage) { return rowsPerPage > 0 ? records / rowsPerPage + 1 : 1; }
QString PageCounterText(long pages, long page) { return QStringLiteral("共%1页;第%2页").arg(pages).arg(page); }

QString ErrorCaption(std::exception_ptr error, const QString& routine)
{
    const platform::ErrorText e = platform::Describe(error);
    QString caption = QStringLiteral("异常错误:") + QString::number(e.number) + QLatin1Char(',') + e.description;
    if (!routine.isEmpty())
        caption += QStringLiteral(" 程序:") + routine;
    return caption;
}

namespace {

// Where page `page` (as the panel counts: column pages of one set of rows
// one after another) lies: the table printer's page of rows and the column
// page. Page 0 reads as page 2, as the table printer reads it.
struct PagePlace {
    long rows = 1;
    int columns = 0;
};
PagePlace Place(long page, int columnPages)
{
    const long index = std::labs(page - 1);
    return {index / columnPages + 1, int(index % columnPages)};
}

// The table printer set to the columns of one column page.
void UseColumns(RsPrinter& M, const ColumnPage& page, const QString& widths)
{
    M.ColFiled = page.printed;
    M.iColNum = int(page.printed.count(true)) - 1;
    M.SetColWidthStr(widths);
}

// The rows page the table printer pulled a page past the end back to,
// written back as the panel counts it.
void PulledBack(TableLayout& layout, const PagePlace& asked, long drawn, int columnPages)
{
    if (drawn != asked.rows)
        layout.PageNumber = (drawn - 1) * columnPages + asked.columns + 1;
}

}  // namespace

PageOutcome DrawPage(TableLayout& layout, RsPrinter& M, TableTarget& canvas)
{
    PageOutcome out;
    canvas.printer = false;
    const double Bi = canvas.Bi > 0 ? canvas.Bi : 1;
    QPainter* painter = canvas.painter;
    if (painter) {
        painter->save();
        // Lines on whole pixels of the screen stay one pixel wide.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
    bool lastColumns = true;
    std::exception_ptr unread;
    try {
        ConfigureTable(layout, M);
        // The canvas pages as the paper does: every record on a page, every
        // column on the paper.
        M.RowsPerPage = std::min(M.RowsPerPage, RowsThatFit(layout, WholeA4(), kA4Dpi));
        // The whole result's numbers and totals, read once for the printout.
        try {
            M.Facts();
        } catch (...) {
            // A stopped query draws nothing; any other failure draws with
            // the widths as set.
            if (QueryStopped(std::current_exception()))
                throw;
            unread = std::current_exception();
        }
        const TableLayout drawn = AsPrinted(layout, M);
        const QList<ColumnPage> columnPages = ColumnPages(drawn, WholeA4(), kA4Dpi);
        const int bands = int(columnPages.size());
        const PagePlace place = Place(layout.PageNumber, bands);
        lastColumns = place.columns == bands - 1;
        if (!layout.printed.isEmpty())
            UseColumns(M, columnPages[place.columns], DividedWidths(columnPages[place.columns].widths, Bi));
        else
            M.SetColWidthStr(DividedWidths(drawn.sColWidStr, Bi));
        M.PosLeft = float(layout.left / Bi);
        M.RoundX = M.RoundY = float(layout.rect / Bi);
        M.RowHeight = float(layout.rowHei / Bi);
        const long records = Records(M.RowSource());
        const Composition c = Begin(layout, M, canvas, 1 / Bi, 1 / Bi, Bi);
        // A query stopped while the rows are read leaves nothing drawn.
        long rows = place.rows;
        M.ReadPage(rows);
        if (QueryStopped(M.LastError))
            std::rethrow_exception(M.LastError);
        M.FillColor = 0xC0C0C0;
        M.PrintFields(canvas);
        M.FillColor = 0xFFFFFF;
        rows = place.rows;   // the page asked for: PrintOut draws the one read
        M.PrintOut(canvas, rows);
        PulledBack(layout, place, rows, bands);
        const QString counter = PageCounterText(PageCount(records, M.RowsPerPage) * bands, layout.PageNumber);
        if (painter)
            Finish(layout, M, canvas, c, counter);
        out.caption = QStringLiteral("打印记录集-设计  ") + counter;
        out.nextEnabled = !(M.FinalPage() && lastColumns);
        out.previousEnabled = layout.PageNumber > 1;
        out.alert = M.LastError ? M.LastError : unread;
    } catch (...) {
        if (QueryStopped(std::current_exception()))
            out.stopped = true;
        else
            out.caption = ErrorCaption(std::current_exception(), QStringLiteral("Draw"));
        out.nextEnabled = !(M.FinalPage() && lastColumns);
        out.previousEnabled = layout.PageNumber > 1;
    }
    if (painter)
        painter->restore();
    return out;
}

PageOutcome PrintPages(TableLayout& layout, RsPrinter& M, TablePaper& paper, bool currentOnly)
{
    PageOutcome out;
    TableTarget target;
    target.printer = true;
    target.device = paper.Device();
    target.dpiX = target.dpiY = paper.Dpi();
    target.screenTppX = target.screenTppY = ScreenTwipsPerPixel();
    target.pagePixels = paper.AreaPixels();
    const double k = target.FactorX();
    const double gap = paper.Dpi() / 600.0;
    long records = -1;
    // The whole result's numbers and totals before the first page: no page
    // goes to the paper when they cannot be read.
    TableLayout drawn = layout;
    try {
        ConfigureTable(layout, M);
        M.Facts();
        drawn = AsPrinted(layout, M);
    } catch (...) {
        if (QueryStopped(std::current_exception()))
            out.stopped = true;
        else
            out.caption = ErrorCaption(std::current_exception(), QStringLiteral("Print"));
    }
    const QList<ColumnPage> columnPages = ColumnPages(drawn, target.pagePixels, paper.Dpi());
    const int bands = int(columnPages.size());
    bool lastColumns = true;
    while (out.caption.isEmpty() && !out.stopped) {
        bool begun = false;
        try {
            ConfigureTable(layout, M);
            // No row below the counter's line or past the paper's edge.
            M.RowsPerPage = std::min(M.RowsPerPage, RowsThatFit(layout, target.pagePixels, paper.Dpi()));
            const PagePlace place = Place(layout.PageNumber, bands);
            lastColumns = place.columns == bands - 1;
            if (!layout.printed.isEmpty())
                UseColumns(M, columnPages[place.columns], columnPages[place.columns].widths);
            else
                M.SetColWidthStr(drawn.sColWidStr);
            M.RoundX = M.RoundY = float(layout.rect);
            M.RowHeight = float(layout.rowHei);
            M.FillColor = 0xFFFFFF;
            if (records < 0)
                records = Records(M.RowSource());
            const Composition c = Begin(layout, M, target, k, gap, 1);
            // The page's rows are read before its paper is begun: a failing
            // read leaves no half-drawn page behind.
            long rows = place.rows;
            M.ReadPage(rows);
            if (M.LastError)
                std::rethrow_exception(M.LastError);
            PulledBack(layout, place, rows, bands);
            QPainter& p = paper.BeginPage();
            begun = true;
            target.painter = &p;
            M.PrintFields(target);
            // The page asked for, so that PrintOut draws the rows read above
            // rather than reading a page pulled back again on begun paper.
            rows = place.rows;
            M.PrintOut(target, rows);
            Finish(layout, M, target, c,
                   PageCounterText(PageCount(records, M.RowsPerPage) * bands, layout.PageNumber));
            target.painter = nullptr;
            paper.EndPage();
            begun = false;
            ++out.pagesPrinted;
        } catch (...) {
            target.painter = nullptr;
            if (QueryStopped(std::current_exception()))
                out.stopped = true;
            else
                out.caption = ErrorCaption(std::current_exception(), QStringLiteral("Print"));
            if (begun) {
                try {
                    paper.AbortPage();
                } catch (...) {
                }
            }
            break;
        }
        if (currentOnly)
            break;
        ++layout.PageNumber;
        // The page count bounds the loop too, should the rows change under it.
        if ((M.FinalPage() && lastColumns) || layout.PageNumber > PageCount(records, M.RowsPerPage) * bands)
            break;
    }
    try {
        paper.Finish();
    } catch (...) {
        if (out.caption.isEmpty())
            out.caption = ErrorCaption(std::current_exception(), QStringLiteral("Print"));
    }
    out.nextEnabled = !(M.FinalPage() && lastColumns);
    out.previousEnabled = layout.PageNumber > 1;
    return out;
}

}  // namespace tableprint
