#pragma once
// The two file formats of the list export, each writing a whole table into an
// open device; ListExport.cpp puts the device in place (a temporary file
// beside the target, renamed over it once complete). Both throw
// platform::NumberedError with a Chinese description.
#include <QByteArray>
#include <QString>

class QFileDevice;

namespace platform::listexport {

struct Table;

// The sheet's name for a list title: at most 31 characters, without the
// characters a sheet name cannot hold ([ ] : * ? / \), not beginning or
// ending with an apostrophe; "列表" for an empty title.
QString SheetName(const QString& title);

void WriteXlsx(QFileDevice& out, const Table& table, const QString& sheetTitle);
void WriteCsv(QFileDevice& out, const Table& table);

// Writes all of `bytes` or throws the file's error.
void WriteAll(QFileDevice& out, const QByteArray& bytes);
// The error of a file that could not be opened, written or completed.
[[noreturn]] void ThrowFileError(const QFileDevice& file);

}  // namespace platform::listexport
