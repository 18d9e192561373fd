#pragma once
#include <QString>

#include <vector>

#include "platform/Error.h"

// The arithmetic evaluator behind the fee formulas: expression text in, a
// double out.
//
// What it reads: decimal numbers (".5", "5.", "1E+15" as the number-to-text
// conversion writes large values), the operators + - * / ^, unary minus and
// plus, parentheses, and the names of the variables the caller binds; blanks
// are ignored. "^" binds tighter than unary minus ("-2^2" is -4) and groups to
// the right ("2^3^2" is 512). Comparisons and the other operators of the
// underlying parser are accepted as it defines them; no functions or named
// constants are.
//
// Variables. A formula's letters are values bound by name, never pasted into
// the text: "2Q" is a number followed by a name, which is an error (never 2
// written in front of Q's digits), and so is a letter the caller did not bind
// (a J in a late-fee formula). Names are matched without regard to case of
// their ASCII letters ("q" is Q).
//
// One formula is one value: a text the parser reads as several values
// separated by commas ("Q*0,05") is an error.
//
// An empty text (or blanks only) is 0: a fee level without a formula is
// evaluated on every charge and must cost nothing, silently.
namespace platform {

class ExprError : public NumberedError {
public:
    enum { errInvalid = 5, errOverflow = 6 };
    using NumberedError::NumberedError;
};

// A value bound to a name for one evaluation. The name starts with a letter
// and goes on with letters, digits or "_".
struct ExprVariable {
    QString name;
    double value = 0;
};

// The value of `text`. Throws ExprError: errInvalid for a text it cannot read
// (a name that is not bound among them), errOverflow when the result is not a
// finite number (a division by zero, a value beyond the range of a double).
// The descriptions are for the operator and quote the text.
double EvaluateExpression(const QString& text);
double EvaluateExpression(const QString& text, const std::vector<ExprVariable>& variables);

}
