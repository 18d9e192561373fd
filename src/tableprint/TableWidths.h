#pragma once
// The widths a report title's columns start with when it keeps none of its
// own: each column as wide as its heading and its widest printed value
// (totals included), measured in the print font, so that nothing on a first
// printout is cut.
#include <QList>
#include <QString>

#include "platform/dao/Dao.h"
#include "tableprint/RsPrinter.h"

namespace tableprint {

// A column of text is at most a quarter of A4's width (210 mm, 11906 twips):
// one long remark must not push the other columns off the page. With the
// panel's wrapping it goes on under itself instead. Numbers, dates, times
// and Yes/No are never held to it, and a heading always fits whole.
constexpr int kWidestTextColumn = 2976;

// How many records, from the first, the widths are measured on: the first
// two pages or so, read as the preview opens anyway.
constexpr long kMeasuredRecords = 100;

// The widths in twips, one per field, for the cells printed in `points`
// (the layout's 内容大小): the heading and the values of the first
// kMeasuredRecords records as the printer writes them, plus the cell's text
// inset on both sides. Without reading every record: a date field is as
// wide as the form it prints (with its time unless the records read held
// dates alone), a Yes/No as its tick, and a field with a total (a
// calculated one among them when the records read hold numbers) takes the
// room of the total of every record, each as large as the largest amount
// read in any totalled column, and a Long field the room of the count of
// records. The recordset is left on its first record. A record that cannot be
// read ends the reading: the widths then cover the records read before it
// (the printing reports the failure itself).
// The columns of `shown` print texts of their own: each is as wide as its
// heading, the widest of its texts over every record and its 合计.
QList<int> MeasuredWidths(dao::Recordset& rs, double points, const ShownColumns& shown = {});
// The same as the stored list reads: "w0,w1,...,wn," (each followed by a
// comma).
QString MeasuredWidthList(dao::Recordset& rs, double points, const ShownColumns& shown = {});

}  // namespace tableprint
