#pragma once
// The fee formulas of a level: the late fee over Q (the amount in arrears)
// and D (the days overdue), the discount over J (the amount due). A formula
// is arithmetic over those letters (either case); the letters are bound as
// the evaluator's variables, never pasted into the text, so "2Q" is an error
// and not 2 followed by Q's digits. An empty or blank formula is 0, silently.
// A result is a money amount of four decimals (ten-thousandths, ties to even).
#include <QString>

#include <optional>

#include "platform/expr/Expr.h"

namespace basMoney {

// What one evaluation gives: the amount, or the error that made it 0 (a text
// the evaluator refuses, several expressions, a result that is not finite or
// lies outside the money range), with a Chinese description.
struct Evaluation {
    double value = 0;
    std::optional<platform::ExprError> error;
};
Evaluation EvalZhiNaJin(double Q, float D, const QString& sExpr);
Evaluation EvalYouHuiE(double J, const QString& sExpr);

// The forms that report an error to the operator are in basMoneyCalc.h.

}  // namespace basMoney
