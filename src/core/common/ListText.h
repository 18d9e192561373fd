#pragma once
// How a value of a recordset reads as text where lists and printouts show it
// as it stands.
#include <QString>
#include <QVariant>

namespace listtext {

// The text a value shows as it stands: empty for Null, numbers in their
// general form (vb::CStr; a Single with its seven digits), dates
// "yyyy-MM-dd" (with " HH:mm:ss" when the time is not midnight), Booleans
// "True"/"False".
QString DefaultText(const QVariant& value);

// The number a Single's default text reads as (vb::Val of it), without
// making the text: a totals row adds each Single as it shows (320.1, not
// 320.100006103516), and a column of a million of them is added often.
double ShownSingle(float value);

// A value read as a condition: Booleans and numbers (not 0 is True) and the
// texts "True"/"False" (any case) or a number; *ok false for anything else.
bool Truth(const QVariant& value, bool* ok);

// Whether a value is a number (a text that reads as one is not).
bool IsNumber(const QVariant& value);

// What a calculated column (an expression, its type only what its first row
// held) holds, as its values tell: the list's 小计, the printout's 合计 and
// its widths take it for an amount when its values are numbers and none is
// a text, whatever its first row held.
struct ValueKinds {
    bool numbers = false;
    bool texts = false;
    // Notes one value (Null notes nothing); true when it is a number.
    bool See(const QVariant& value);
    bool Amounts() const { return numbers && !texts; }
};

}  // namespace listtext
