#pragma once
#include <QString>

#include "platform/Error.h"

// The arithmetic evaluator behind the fee formulas: expression text in, a
// double out.
//
// What it reads: decimal numbers (".5", "5.", "1E+15" as the number-to-text
// conversion writes large values), the operators + - * / ^, unary minus and
// plus, and parentheses; blanks are ignored. "^" binds tighter than unary
// minus ("-2^2" is -4) and groups to the right ("2^3^2" is 512). Letters are
// not values here: the formula code replaces its letters by numbers before it
// hands the text over, so a letter that is left over (a J in a late-fee
// formula) makes the text invalid. Comparisons and the other operators of the
// underlying parser are accepted as it defines them; no functions or named
// constants are.
//
// An empty text (or blanks only) is 0: a fee level without a formula is
// evaluated on every charge and must cost nothing, silently.
namespace platform {

class ExprError : public NumberedError {
public:
    enum { errInvalid = 5, errOverflow = 6 };
    using NumberedError::NumberedError;
};

// The value of `text`. Throws ExprError: errInvalid for a text it cannot read,
// errOverflow when the result is not a finite number (a division by zero, a
// value beyond the range of a double).
double EvaluateExpression(const QString& text);

}
