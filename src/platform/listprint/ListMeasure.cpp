// What each column of a list needs, measured once when the list is loaded.
#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

#include "platform/listprint/ListLayout.h"
#include "platform/listprint/ListText.h"

namespace platform {

namespace {

constexpr int kProgressStep = 256;      // rows between two progress reports
constexpr double kMeasurePixels = 100;  // the size the widths are measured at
// A text longer than this many ems wraps in its column rather than widen it.
constexpr double kWrapEms = 20;
// A text up to this many ems keeps to one line however narrow the page.
constexpr double kShortEms = 6;
// A heading is wrapped no narrower than two ideographs a line.
constexpr double kHeadEms = 2;
QFont measureFace(bool bold)
{
    QFont f = ListFace(bold);
    f.setPixelSize(int(kMeasurePixels));
    return f;
}

// A column's one-line text and its widest piece, in ems.
struct Widths {
    double one = 0, piece = 0;
};

void measure(Widths& w, const QString& raw, const QFontMetricsF& fm, double pieceFloor)
{
    if (raw.size() * kWidestCharEms <= std::max(w.piece, pieceFloor) && raw.size() * kWidestCharEms <= w.one)
        return;
    const QString text = ListOneLine(raw);
    if (text.size() * kWidestCharEms > w.one)
        w.one = std::max(w.one, fm.horizontalAdvance(text) / kMeasurePixels);
    if (text.size() * kWidestCharEms <= std::max(w.piece, pieceFloor))
        return;
    for (const QString& piece : ListPieces(text)) {
        if (piece.size() * kWidestCharEms <= std::max(w.piece, pieceFloor))
            continue;
        w.piece = std::max(w.piece, fm.horizontalAdvance(piece.trimmed()) / kMeasurePixels);
    }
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
    const QFontMetricsF fmBody(measureFace(false)), fmBold(measureFace(true));
    const int n = doc.Columns();
    const int rows = doc.Rows();
    QList<Widths> heads(n), cells(n);
    QList<bool> numeric(n, rows > 0);
    for (int c = 0; c < n; ++c)
        measure(heads[c], doc.heads[c], fmBold, 0);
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
            // Pieces no wider than a short text do not count: such a text
            // keeps its line anyway.
            measure(cells[c], text, fmBody, kShortEms);
        }
    }
    if (progress && !progress(rows, rows))
        return false;
    QList<ColumnMeasure> measures;
    for (int c = 0; c < n; ++c) {
        const Widths& h = heads[c];
        const Widths& t = cells[c];
        const double headLeast = std::max(h.piece, std::min(h.one, kHeadEms));
        ColumnMeasure m;
        if (numeric[c]) {
            // A number keeps its whole width, always on one line.
            m.one = std::max({1.0, h.one, t.one});
            m.least = std::max({1.0, headLeast, t.one});
            m.rows = m.least;
        } else {
            const double rowsOneLine = std::min(t.one, std::max(t.piece, kWrapEms));
            m.one = std::max({1.0, h.one, rowsOneLine});
            m.least = std::max({1.0, headLeast, t.piece, std::min(t.one, kShortEms)});
            m.rows = std::max(m.least, rowsOneLine);
        }
        measures << m;
    }
    doc.measures = measures;
    doc.numeric = numeric;
    return true;
}

}  // namespace platform
