/*
 * Binds the formula's letters as the evaluator's variables, evaluates the formula and rounds the
 * result to a money amount; an error is kept in the result and the value is 0.
 */
#include "business/basMoney.h"

#include "core/common/AppError.h"
#include "core/common/VbConv.h"

namespace basMoney {

namespace {

Evaluation evaluate(const QString& sExpr, const std::vector<platform::ExprVariable>& letters)
{
    Evaluation out;
    // A blank formula gives 0 with no error, and the evaluator is not called.
    if (sExpr.trimmed().isEmpty())
        return out;
    try {
        const double value = platform::EvaluateExpression(sExpr, letters);
        // A money amount counts ten-thousandths in 64 bits.
        out.value = vb::CCur(value);
    } catch (const platform::ExprError& e) {
        out.error = e;
    } catch (const AppError&) {
        // An AppError from the evaluation or the money conversion is reported as an overflow
        // naming the formula.
        out.error = platform::ExprError(platform::ExprError::errOverflow,
                                        QStringLiteral("表达式“%1”的结果超出了金额的范围!").arg(sExpr));
    }
    if (out.error)
        out.value = 0;
    return out;
}

} // namespace

Evaluation EvalZhiNaJin(double Q, float D, const QString& sExpr)
{
    return evaluate(sExpr, {{QStringLiteral("Q"), Q}, {QStringLiteral("D"), double(D)}});
}

Evaluation EvalYouHuiE(double J, const QString& sExpr)
{
    return evaluate(sExpr, {{QStringLiteral("J"), J}});
}

} // namespace basMoney
