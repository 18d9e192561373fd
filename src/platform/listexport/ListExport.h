#pragma once
// A list written to a file for a spreadsheet: the list windows' 导出 and the
// list pop-up menu's 输出 hand their list here as it stands on screen.
//
// Formats: .xlsx (one sheet) or .csv (UTF-8 with a byte-order mark, so that
// a spreadsheet opens the Chinese texts right). The first row holds the
// headings, then every row as shown, subtotal rows included. In .xlsx each
// column takes one type (WrittenKind): numbers with one format, or texts as
// shown; a text never goes out as a formula (in CSV a text beginning with
// = + - @, a tab or a carriage return gets a leading ').
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/listexport/ColumnKind.h"

class QWidget;

namespace platform::listexport {

// A list as it goes out: the headings, then the rows, one text per heading.
struct Table {
    QStringList heads;
    QList<QStringList> rows;
    // What each column holds, by heading; a column beyond the list is Unknown.
    QList<ColumnKind> kinds;
    // Which rows are subtotal rows (列表小计：, 小计:), by row; a row beyond
    // the list is a data row.
    QList<bool> subtotals;
};

enum class Format { Xlsx, Csv };

// True, with *value, for a plain decimal number as a list shows one: an
// optional '-', digits without a leading zero (unless the whole part is 0),
// an optional '.' with digits, at most 15 significant digits. "00010005",
// "1e5", " 12" and "12." stay texts, so numbers with leading zeros (subscriber
// numbers) keep them.
bool NumberCell(const QString& text, double* value);

// True, with *value, for a number a field's column shows: a plain number as
// NumberCell takes it, or one with a power of ten as a long or tiny amount
// shows ("1E+15", "-1.5E-05").
bool FieldNumber(const QString& text, double* value);

// How column `column` goes into a spreadsheet: Text, Count ("0") or Amount
// ("0.00"), never Unknown. The data rows decide, subtotal rows and empty
// cells left out:
// - a Text column is text;
// - a Count or Amount column keeps its kind when every data cell is a
//   number (FieldNumber); one that shows a text where a number was (the
//   arrears lists' "45(3)") is text;
// - an Unknown column is numbers when it has a data cell and every data cell
//   is a plain number (NumberCell: "0101" and 16 digits are texts), Amount
//   when one of them has decimals, Count otherwise; else text.
// Cells of a subtotal row go out as numbers in a column of numbers where
// they read as one, and as their texts everywhere else.
ColumnKind WrittenKind(const Table& table, qsizetype column);

// The file name proposed for a list title: the characters a path cannot
// hold (/ \ : * ? " < > | and control characters) become '_'; an empty
// title gives "列表".
QString ProposedName(const QString& title);

// The format of a path by its suffix (any letter case): .csv is Csv, anything
// else Xlsx.
Format FormatOf(const QString& path);

// Writes the table to `path`: into a temporary file beside it, renamed over
// `path` once complete, so a failed export never leaves a half file and never
// spoils a file already there. `sheetTitle` names the .xlsx sheet (cut to
// what the format allows). Throws platform::NumberedError with a Chinese
// description when the file cannot be written.
void WriteTable(const QString& path, const Table& table, Format format, const QString& sheetTitle);

// The export: a save dialog (platform/Dialogs.h) in the Documents folder
// (else `programFolder`) with the proposed name and the two formats; a name
// without .xlsx or .csv gets .xlsx. A failure is shown in a message box with
// its reason and `hint`. Answers the path written, empty when cancelled or
// failed.
QString ExportTable(QWidget* owner, const Table& table, const QString& hint, const QString& programFolder,
                    const QString& title);

}  // namespace platform::listexport
