#pragma once
// The widths of a printout's columns, from what one pass over the whole
// result tells of them (TableFacts.h). A title without widths of its own
// starts with every column as wide as its heading, its widest printed text
// and its total, measured in the print font, so that nothing on its first
// printout is cut. A title's widths, as set, are kept; a number, a date or a
// total that does not fit them widens its column for the printout.
#include <QList>
#include <QString>

#include "tableprint/TableFacts.h"

namespace tableprint {

// A column of text is at most a quarter of A4's width (210 mm, 11906 twips):
// one long remark must not push the other columns off the page. With the
// panel's wrapping it goes on under itself instead. Numbers, dates, times
// and Yes/No are never held to it, and a heading always fits whole.
constexpr int kWidestTextColumn = 2976;

// The widths in twips, one per field, for the cells printed in `points`
// (the layout's 内容大小): the heading and the values of every record as
// the printer writes them (facts read with their texts), the total where the
// column has one, and a column without a total the totals row's "合计",
// each with the cell's text inset on both sides; nothing wider.
QList<int> MeasuredWidths(const TableFacts& facts, double points);
// The same as the stored list reads: "w0,w1,...,wn," (each followed by a
// comma).
QString MeasuredWidthList(const TableFacts& facts, double points);

// The width list a printout draws with, in `points`: `widths` (the list as
// set and stored) with each printed column (`columns`, field positions in
// print order) that its numbers, dates, times or total would not fit
// widened to them, and the column that holds the totals row's "合计" to the
// label. Texts are cut as set; a column set to no width keeps none.
QString FittedWidthList(const QString& widths, const TableFacts& facts, const QList<int>& columns, double points);

}  // namespace tableprint
