#pragma once
// How a list lies on paper. Every page carries the title (centred), the page
// head (its items on the left, the operator on the right), the table with
// its headings and ruled cells, and the page foot (its items on the left,
// "第 n 页 共 m 页" on the right). The columns share the width between the
// margins by the widths of their texts: a list narrower than the paper is
// widened in proportion; a wider one keeps its narrow columns whole and
// gives the others an equal share, eliding what does not fit ("…").
// The face is Noto Sans CJK SC, the body at the font size of the settings.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

namespace platform {

// One list as a print job holds it: the component hands each job its own
// copy, so a list loaded meanwhile never changes a preview that is open.
struct ListDocument {
    QStringList heads;        // one per column
    QStringList cells;        // row after row; a short last row reads as blanks
    QList<double> natural;    // each column's widest text in ems of the body font (heads in bold)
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

// Measures doc.natural (and finds doc.numeric) from the heads and cells, telling `progress` (when
// given) every few hundred rows. False when progress answered false: the
// widths are then incomplete.
bool MeasureColumns(ListDocument& doc, const ListProgress& progress);

// The widths of the columns for a table `width` wide, from their natural
// widths (same unit): widened in proportion when they fit; otherwise every
// column narrower than an equal share of what is left keeps its width and
// the rest share the remainder equally.
QList<double> FitColumns(const QList<double>& natural, double width);

// The number of pages the list takes on this printer's page.
int ListPageCount(const ListDocument& doc, QPrinter* printer);

// Draws every page on the printer and ends the job. Throws
// platform::NumberedError 482 when the printer (or its file) cannot be opened.
void PaintList(const ListDocument& doc, QPrinter* printer);

}  // namespace platform
