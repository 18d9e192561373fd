#pragma once
// How a list's columns go onto the paper without cutting any text. The
// measures are in ems of the body font, so they hold at every font size.
// In this order, the first that fits wins:
//   1. the page as set, the font as set, every text on one line (columns
//      widened in proportion to fill the width);
//   2. the page turned to landscape, the font as set, every text on one line;
//   3. landscape, the font smaller half a point at a time down to 7 pt
//      (a font set smaller than that is left as it is);
//   4. landscape at the smallest font, headings and long texts wrapped: every
//      column at least its narrowest; what is left goes first to the rows
//      (so that a cell keeps to one line: a row that wraps costs more paper
//      than a heading that wraps) and then to the headings;
//   5. as 4, the columns spread over column pages, each page starting with
//      the first column again, so that a row can be followed from page to page.
// A number is never wrapped nor shortened: a numeric column is never narrower
// than its widest number.
#include <QList>
#include <QPageLayout>

namespace platform {

// One column's need, in ems of the body font.
struct ColumnMeasure {
    double one = 1;     // the heading and the cells on one line (a long text counts at most a few ems)
    double least = 1;   // the narrowest that cuts nothing: numbers and words whole
    double rows = 1;    // the cells on one line, the heading wrapped (between least and one)
};

struct ListFit {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double fontSize = 10;                 // points
    QList<QList<int>> pages;              // the columns of each column page, in order
    QList<QList<double>> widths;          // their widths in points, as `pages`
};

constexpr double kSmallestListFont = 7;

// A column `ems` wide at `points`: the text and a little room on either side.
double ColumnPoints(double ems, double points);

// The page widths are the widths inside the margins, in points, of the page
// as set and of the page turned; the page is turned only when that is wider.
ListFit FitList(const QList<ColumnMeasure>& columns, double fontSize, QPageLayout::Orientation orientation,
                double width, double turnedWidth);

// The widths of columns whose one-line, rows-on-one-line and narrowest
// widths are given, for `width` (same unit): widened in proportion when the
// one-line widths fit; otherwise the rows' widths when they fit, and what is
// left shared in proportion to what each column lacks of its one-line width;
// otherwise the narrowest, and what is left shared by what each lacks of its
// rows' width.
QList<double> ShareWidth(const QList<double>& one, const QList<double>& rows, const QList<double>& least,
                         double width);

}  // namespace platform
