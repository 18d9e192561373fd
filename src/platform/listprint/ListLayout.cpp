#include "platform/listprint/ListLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/Error.h"

namespace platform {

namespace {

constexpr int kProgressStep = 256;     // rows between two progress reports
constexpr double kMeasurePixels = 100;  // the size the natural widths are measured at
constexpr double kTitleScale = 1.6;
constexpr double kSmallScale = 0.9;

QFont face(double points, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Shaped glyphs lose their characters in a PDF's text layer (a number
    // after a letter reads as the letter alone): glyphs straight from the
    // character map, as on every other paper of the program.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// A cell shows on one line.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

// Where everything of a page lies, in the printer's pixels from the top-left
// corner of the area inside the margins.
struct Geometry {
    double dpi = 0;
    QSizeF area;
    QFont title, small, body, bold;
    double titleH = 0, smallH = 0, rowH = 0, pad = 0;
    double headTop = 0, tableTop = 0, footTop = 0;
    int rowsPerPage = 1, pages = 1;
    QList<double> widths;

    double mm(double v) const { return v * dpi / 25.4; }
};

Geometry geometry(const ListDocument& doc, QPrinter* printer)
{
    Geometry g;
    g.dpi = printer->resolution();
    g.area = printer->pageLayout().paintRectPixels(printer->resolution()).size();
    g.title = face(doc.fontSize * kTitleScale, true);
    g.small = face(doc.fontSize * kSmallScale, false);
    g.body = face(doc.fontSize, false);
    g.bold = face(doc.fontSize, true);
    const double em = doc.fontSize * g.dpi / 72.0;
    g.titleH = QFontMetricsF(g.title, printer).height();
    g.smallH = QFontMetricsF(g.small, printer).height();
    g.rowH = std::max(QFontMetricsF(g.body, printer).height(), em * 1.2) + g.mm(1.6);
    g.pad = std::max(g.mm(1.0), em * 0.3);

    g.headTop = g.titleH + g.mm(2);
    g.tableTop = g.headTop + g.smallH + g.mm(2);
    g.footTop = g.area.height() - g.smallH;
    const double room = g.footTop - g.mm(2) - g.tableTop - g.rowH;
    g.rowsPerPage = std::max(1, int(std::floor(room / g.rowH)));
    const int rows = doc.Rows();
    g.pages = std::max(1, (rows + g.rowsPerPage - 1) / g.rowsPerPage);

    // A little room over the measured width: the printer's own rounding
    // must not cut a text that was measured to fit.
    QList<double> natural;
    for (int c = 0; c < doc.Columns(); ++c)
        natural << doc.natural.value(c, 1.0) * em * 1.02 + em * 0.2 + 2 * g.pad;
    g.widths = FitColumns(natural, g.area.width());
    return g;
}

void drawPage(QPainter& p, const Geometry& g, const ListDocument& doc, int page)
{
    const double w = g.area.width();
    p.setPen(Qt::black);

    p.setFont(g.title);
    const QString title = QFontMetricsF(g.title, p.device()).elidedText(oneLine(doc.title), Qt::ElideRight, w);
    p.drawText(QRectF(0, 0, w, g.titleH), Qt::AlignHCenter | Qt::AlignVCenter, title);

    p.setFont(g.small);
    const QRectF headLine(0, g.headTop, w, g.smallH);
    p.drawText(headLine, Qt::AlignLeft | Qt::AlignVCenter, oneLine(doc.head));
    if (!doc.operatorName.isEmpty())
        p.drawText(headLine, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("操作员:") + oneLine(doc.operatorName));

    const int first = page * g.rowsPerPage;
    const int last = std::min(doc.Rows(), first + g.rowsPerPage);
    const double top = g.tableTop;
    const double bottom = top + g.rowH * (1 + last - first);
    const double tableW = std::accumulate(g.widths.begin(), g.widths.end(), 0.0);

    p.fillRect(QRectF(0, top, tableW, g.rowH), QColor(232, 232, 232));
    auto row = [&](double y, const QFont& font, bool heading, const std::function<QString(int)>& text) {
        p.setFont(font);
        const QFontMetricsF fm(font, p.device());
        double x = 0;
        for (int c = 0; c < g.widths.size(); ++c) {
            const double cw = g.widths[c];
            const QRectF cell(x + g.pad, y, std::max(0.0, cw - 2 * g.pad), g.rowH);
            const Qt::Alignment align = heading               ? Qt::AlignHCenter
                                        : doc.numeric.value(c) ? Qt::AlignRight
                                                               : Qt::AlignLeft;
            p.drawText(cell, align | Qt::AlignVCenter, fm.elidedText(oneLine(text(c)), Qt::ElideRight, cell.width()));
            x += cw;
        }
    };
    row(top, g.bold, true, [&](int c) { return doc.heads.value(c); });
    for (int r = first; r < last; ++r)
        row(top + g.rowH * (1 + r - first), g.body, false, [&](int c) { return doc.Cell(r, c); });

    // The rules: thin inside, a firmer frame and the line under the headings.
    QPen thin(Qt::black, g.mm(0.1));
    p.setPen(thin);
    for (int i = 2; i <= last - first; ++i)
        p.drawLine(QPointF(0, top + g.rowH * i), QPointF(tableW, top + g.rowH * i));
    double x = 0;
    for (int c = 0; c + 1 < g.widths.size(); ++c) {
        x += g.widths[c];
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
    QPen firm(Qt::black, g.mm(0.3));
    p.setPen(firm);
    p.drawLine(QPointF(0, top + g.rowH), QPointF(tableW, top + g.rowH));
    p.drawRect(QRectF(0, top, tableW, bottom - top));

    p.setPen(Qt::black);
    p.setFont(g.small);
    const QRectF footLine(0, g.footTop, w, g.smallH);
    p.drawText(footLine, Qt::AlignLeft | Qt::AlignVCenter, oneLine(doc.foot));
    p.drawText(footLine, Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("第 %1 页 共 %2 页").arg(page + 1).arg(g.pages));
}

QString target(QPrinter* printer)
{
    if (printer->outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("文件“%1”").arg(printer->outputFileName());
    return QStringLiteral("打印机“%1”").arg(printer->printerName());
}

}  // namespace

int ListDocument::Rows() const
{
    const int n = Columns();
    return n == 0 ? 0 : int((cells.size() + n - 1) / n);
}

QString ListDocument::Cell(int row, int column) const
{
    return cells.value(qsizetype(row) * Columns() + column);
}

bool MeasureColumns(ListDocument& doc, const ListProgress& progress)
{
    QFont body = face(10, false), bold = face(10, true);
    body.setPixelSize(int(kMeasurePixels));
    bold.setPixelSize(int(kMeasurePixels));
    const QFontMetricsF fmBody(body), fmBold(bold);
    const int n = doc.Columns();
    const int rows = doc.Rows();
    QList<double> widest(n, 1.0);
    QList<bool> numeric(n, rows > 0);
    for (int c = 0; c < n; ++c)
        widest[c] = std::max(widest[c], fmBold.horizontalAdvance(oneLine(doc.heads[c])) / kMeasurePixels);
    for (int r = 0; r < rows; ++r) {
        if (progress && r % kProgressStep == 0 && !progress(r, rows))
            return false;
        for (int c = 0; c < n; ++c) {
            const QString text = doc.Cell(r, c);
            if (numeric[c] && !text.trimmed().isEmpty()) {
                bool number = false;
                text.trimmed().toDouble(&number);
                numeric[c] = number;
            }
            // No character of the face is wider than 1.2 em: a text that
            // short cannot be the widest, and most cells are skipped unmeasured.
            if (text.size() * 1.2 <= widest[c])
                continue;
            widest[c] = std::max(widest[c], fmBody.horizontalAdvance(oneLine(text)) / kMeasurePixels);
        }
    }
    if (progress && !progress(rows, rows))
        return false;
    doc.natural = widest;
    doc.numeric = numeric;
    return true;
}

QList<double> FitColumns(const QList<double>& natural, double width)
{
    const int n = int(natural.size());
    if (n == 0)
        return {};
    const double total = std::accumulate(natural.begin(), natural.end(), 0.0);
    QList<double> out(n, width / n);
    if (total <= 0)
        return out;
    if (total <= width) {
        for (int c = 0; c < n; ++c)
            out[c] = natural[c] * width / total;
        return out;
    }
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return natural[a] < natural[b]; });
    double left = width;
    for (int i = 0; i < n; ++i) {
        const double share = left / (n - i);
        if (natural[order[i]] > share) {
            for (int j = i; j < n; ++j)
                out[order[j]] = share;
            break;
        }
        out[order[i]] = natural[order[i]];
        left -= natural[order[i]];
    }
    return out;
}

int ListPageCount(const ListDocument& doc, QPrinter* printer)
{
    return geometry(doc, printer).pages;
}

void PaintList(const ListDocument& doc, QPrinter* printer)
{
    const Geometry g = geometry(doc, printer);
    QPainter p;
    if (!p.begin(printer))
        throw NumberedError(482, QStringLiteral("无法打印到%1").arg(target(printer)));
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    for (int page = 0; page < g.pages; ++page) {
        if (page > 0 && !printer->newPage()) {
            printer->abort();
            p.end();
            throw NumberedError(482, QStringLiteral("%1拒绝了新的一页").arg(target(printer)));
        }
        drawPage(p, g, doc, page);
    }
    if (!p.end() || printer->printerState() == QPrinter::Error)
        throw NumberedError(482, QStringLiteral("%1没有接受打印作业").arg(target(printer)));
}

}  // namespace platform
