#pragma once
// How a list lies on paper. Every page carries the title (centred), the page
// head (its items on the left, the operator on the right), the table with
// its headings and ruled cells, and the page foot (its items on the left,
// "第 n 页 共 m 页" on the right). No text is ever cut: the columns go onto
// the paper as ListFit.h says (the page turned, the font made smaller,
// headings and long texts wrapped, column pages), and a row taller than a
// whole page goes on over the next. With column pages, the pages of the
// same rows follow one another, each starting with the first column.
// The face is the program's copy of Noto Sans CJK SC (PrintFace.h), the
// body at the font size of the settings or at the smaller one the fit chose.
#include <QList>
#include <QPageRanges>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/listprint/ListFit.h"

class QPrinter;

namespace platform {

// One list as a print job holds it: the component hands each job its own
// copy, so a list loaded meanwhile never changes a preview that is open.
struct ListDocument {
    QStringList heads;        // one per column
    QStringList cells;        // row after row; a short last row reads as blanks
    QList<ColumnMeasure> measures;   // each column's need in ems of the body font (heads in bold)
    QList<bool> numeric;      // columns whose cells are all numbers (or blank): set to the right
    QString title;
    QString head;             // the left part of the page head ("打印日期:2024-05-10")
    QString operatorName;
    QString foot;             // the left part of the page foot ("备注:")
    double fontSize = 10;     // points

    int Columns() const { return int(heads.size()); }
    int Rows() const;
    QString Cell(int row, int column) const;
};

// Answers false to stop (the operator cancelled); `done` of `total` rows.
using ListProgress = std::function<bool(int done, int total)>;

// Measures doc.measures (and finds doc.numeric) from the heads and cells,
// telling `progress` (when given) every few hundred rows. False when progress
// answered false: the measures are then incomplete.
bool MeasureColumns(ListDocument& doc, const ListProgress& progress);

// How the list goes onto this printer's page (which it does not change).
ListFit FitListTo(const ListDocument& doc, const QPrinter* printer);

// The number of pages the list takes on this printer's page.
int ListPageCount(const ListDocument& doc, QPrinter* printer);

// The pages (0 first) of a list of `total` pages that a job with these page
// ranges (1 first, as the print dialog sets them) prints: each page once, in
// order, those past the end left out; every page when there is no range.
QList<int> ListPagesToPrint(const QPageRanges& ranges, int total);

// True while a preview draws on the printer (it puts an engine of its own in
// that only records the pages): nothing reaches a printer or a file then.
bool DrawsPreview(const QPrinter* printer);

// Draws the pages on the printer and ends the job; turns the printer's page
// first when the fit says so. A print draws the page range chosen in the
// print dialog (QPrinter::PageRange), a preview every page; the copies are
// the printer's. Throws platform::NumberedError 482 when the printer (or its
// file) cannot be opened, when the range holds no page of the list, and when
// the print service did not take the job on a printer (EndCupsJob).
void PaintList(const ListDocument& doc, QPrinter* printer);

}  // namespace platform
