#pragma once
// Inside the import (DataInWrite.cpp): which values of the backup go across
// in one statement. Most rows of a backup hold every value in the very form
// the live column would store it, and are copied by the engine without
// passing through the program; a row with any other value is set field by
// field as a person's entry would be, which converts it or refuses it.
#include <QString>

namespace dao {
struct FieldDef;
}

namespace datain {

// An SQL condition on the backup's column `column` (quoted) that holds when
// its value, set into the live field `to`, would be stored exactly as it is
// and accepted: a text no longer than the field, a whole number within its
// type, a day or a time in their stored form, a number the field keeps
// without rounding it. `from` is the backup's field. Null always holds.
QString StoredAsIs(const dao::FieldDef& from, const dao::FieldDef& to, const QString& column);

// The same for the AutoNumber: a whole number the counter can go on from.
QString NumberToGoOnFrom(const QString& column);

}  // namespace datain
