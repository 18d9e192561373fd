#pragma once
// A written .xlsx read back by a spreadsheet reader of its own (openpyxl,
// Debian's python3-openpyxl): what a person's spreadsheet program takes each
// cell for, its type and its number format, not what our writer meant.
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace sheetread {

struct Cell {
    QString type;       // openpyxl's data_type: "s" text, "n" number (or empty), "f" formula, …
    QString format;     // number_format: "General", "0.00", "0", …
    QJsonValue value;   // a text as a string, a number as a double, an empty cell null
    bool bold = false;
};

struct Sheet {
    QString error;                 // why the file could not be read; empty when it was
    QList<QList<Cell>> rows;       // the first sheet's rows from the top, each from column A
    // The cell at row r, column c (both from 0); an empty cell when outside.
    Cell At(int r, int c) const;
};

Sheet Read(const QString& path);

// A cell in one string, as tests compare them: a text as 'text (with a
// format other than General after it), a number as its value and [format]
// ("12.5 [0.00]"), an empty cell as "".
QString Shown(const Cell& cell);
// Column c of every row under the headings, each Shown.
QStringList Column(const Sheet& sheet, int c);

}  // namespace sheetread
