#pragma once
// A written .xlsx read back as a spreadsheet would read it: the cells of the
// first sheet with their kind (number or text), boldness and number format,
// the sheet's name and its column widths.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace xlsxread {

struct Cell {
    QString text;       // a number's stored value, or the text
    bool number = false;
    bool formula = false;
    bool bold = false;
    QString numFmt;     // the custom number format, empty for the general one
};

struct Book {
    bool ok = false;    // a zip holding a workbook and its first sheet
    QString sheetName;
    QMap<QString, Cell> cells;   // by reference, "A1"
    QMap<int, double> widths;    // by column, from 1
    QStringList members;         // the files inside the zip
};

// One file inside a zip; empty when it is not there.
QByteArray Member(const QString& zipPath, const QString& member);
Book Read(const QString& path);

}  // namespace xlsxread
