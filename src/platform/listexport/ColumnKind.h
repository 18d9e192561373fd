#pragma once
// What a list's column holds, as a spreadsheet gets it: one type and one
// number format for the whole column, so that it sorts, filters and looks up
// as one column. The windows that fill a column from a field say its kind;
// a column of texts alone (the statistics) is judged by its cells.
#include <QString>

#include "platform/dao/Dao.h"

namespace platform::listexport {

enum class ColumnKind {
    Unknown,   // texts only: numbers when every data row holds one (ListExport.h)
    Text,      // codes, subscribers' numbers, telephones, ID numbers, remarks, dates, names
    Count,     // whole numbers that count something, written as numbers with "0"
    Amount,    // money, written as numbers with "0.00"
};

// The kind of a column filled from a field of a result:
// - Single, Double and Currency fields hold money: Amount;
// - whole-number fields (Byte, Integer, Long) hold counts (terminals, months):
//   Count, except the ones that number or name a thing rather than count it
//   (an AutoNumber such as 收费编号, or a name ending in 号 or 码: 编号, 代码,
//   单号, 号码), which are Text, and the ones whose name says money (ending in
//   金额 or 费 or 费用), which are Amount;
// - a calculated field (an expression) has only its first row's type: Unknown,
//   its cells say;
// - everything else (texts, memos, dates, Booleans, binaries): Text.
ColumnKind FieldKind(dao::DataType type, const QString& name, bool autoNumber, bool calculated);

}  // namespace platform::listexport
