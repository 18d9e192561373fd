#pragma once
// What the business window's payment boxes take, as plain rules beside the
// window: the months box holds a whole number of months, and an amount
// received that no money value holds is told, not read as no change.
#include <QString>

#include "business/FeeCalc.h"

namespace business {

// What the window says when the months box would hold no whole number.
inline const QString kMonthsNotWhole = QStringLiteral("缴费月数只能是整数!");
// What the change label says for an amount received beyond the money range.
inline const QString kReceivedBeyondRange = QStringLiteral("收款超出范围!");

// A text the months box may hold: empty, a lone "-" (a count being typed),
// or digits after at most one leading "-" (months given back are counted
// below 0). "99-3" is no count: read by its leading number it charged 99
// months.
bool WholeMonths(const QString& text);

// The text a box holds after `typed` is entered where the caret stands
// (replacing the selection, when there is one), as a line box enters it.
QString TextAfterTyping(const QString& text, int selectionStart, int selectionLength, int caret,
                        const QString& typed);

// True when the amount received reads (by its leading number) beyond the
// range of a money value (±922337203685477.58), or beyond any number: the
// change cannot be computed from it.
bool ReceivedBeyondRange(const Typed& received);

}  // namespace business
