#pragma once
// What one pass over a whole result tells of each of its columns: the
// totals of the totals row, and what the widths need so that no number of
// any record and no total is lost to a column too narrow (TableWidths.h).
// The table printer makes the pass (RsPrinter::ReadFacts) once for a
// printout and holds it.
#include <QString>
#include <QVariant>

#include <exception>
#include <vector>

namespace tableprint {

struct ColumnFacts {
    QString name;            // the heading
    int type = 0;            // the type it prints as (a calculated column's as its values tell)
    bool calculated = false;
    bool read = false;       // the pass read this column
    double total = 0;        // the total the totals row prints (0 where it prints none)
    bool numbers = false;    // a number was read
    double largest = 0;      // the largest and the smallest number read
    double smallest = 0;
    QString longestNumber;   // the longest text a number of the column prints
    QString widestText;      // the widest text of the column (read with its texts only)
    bool times = false;      // a date field that prints a time
    bool dates = false;      // one that prints a date alone
    bool ticks = false;      // a Yes/No that prints its tick
};

struct TableFacts {
    std::vector<ColumnFacts> columns;   // by field position
    bool texts = false;                 // the texts were read and measured too
    long records = 0;
    // The pass stopped here: the facts cover the records before it only.
    std::exception_ptr error;
};

// A record as a pass reads it: the values of the columns it reads.
struct PassRecord {
    const QVariant* values = nullptr;   // values[k] for the field at columns[k]
    const std::vector<int>* at = nullptr;   // by field position: its k, or -1 where not read
    const QVariant& Value(int field) const
    {
        static const QVariant none;
        const int k = field >= 0 && field < int(at->size()) ? (*at)[size_t(field)] : -1;
        return k < 0 ? none : values[k];
    }
};

// The length of the text a number prints as in a cell of `type` (CellText),
// without making the text; -1 where only the text can tell.
int PrintedLength(const QVariant& value, int type);

}  // namespace tableprint
