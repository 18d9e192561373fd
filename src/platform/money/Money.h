#pragma once
#include <QString>

// An amount of yuan written in Chinese capital numerals, the way a bank
// cheque or an invoice writes it:
//   1005.50 -> "壹仟零伍元伍角"     100  -> "壹佰元整"     0.05 -> "伍分"
//   10      -> "壹拾元整"           1.05 -> "壹元零伍分"   0    -> "零元整"
//   100000100 -> "壹亿零壹佰元整"   30003000 -> "叁仟万叁仟元整"
//   -12.30  -> "负壹拾贰元叁角"
// The amount is rounded to the fen (a half fen goes up, away from zero). A
// zero inside the number is written once as "零"; the zeros at the end of a
// group of four digits are not written (so 30003000 has no "零"). Whole
// yuan end in "整"; an amount with jiao or fen does not.
namespace platform {

// The empty text for an amount that cannot be written: not a number, or
// 10^16 yuan and more (beyond "万亿").
QString MoneyToCapital(double amount);

}
