#pragma once
// A list written to a file for a spreadsheet: the list windows' 导出 and the
// list pop-up menu's 输出 hand their list here as it stands on screen.
//
// Formats: .xlsx (one sheet) or .csv (UTF-8 with a byte-order mark, so that
// a spreadsheet opens the Chinese texts right). The first row holds the
// headings, then every row as shown, subtotal rows included. A cell whose
// text is a plain number goes out as a number; every other text goes out as
// text and never as a formula (in CSV a text beginning with = + - @ gets a
// leading ').
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform::listexport {

// A list as it goes out: the headings, then the rows, one text per heading.
struct Table {
    QStringList heads;
    QList<QStringList> rows;
};

enum class Format { Xlsx, Csv };

// True, with *value, for a plain decimal number as a list shows one: an
// optional '-', digits without a leading zero (unless the whole part is 0),
// an optional '.' with digits, at most 15 significant digits. "00010005",
// "1e5", " 12" and "12." stay texts, so numbers with leading zeros (subscriber
// numbers) keep them.
bool NumberCell(const QString& text, double* value);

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
