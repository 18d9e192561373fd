/*
 * Wraps the basMoney evaluations: an error is shown to the operator through ShowErr and becomes 0,
 * otherwise the amount passes through.
 */
#include "business/basMoneyCalc.h"

#include "business/basMoney.h"
#include "core/common/ShowErr.h"

namespace basMoney {

namespace {
double reported(const Evaluation& e)
{
    if (e.error) {
        modFunctions::ShowErr(*e.error);
        return 0;
    }
    return e.value;
}
}  // namespace

double CalcZhiNaJin(double Q, float D, const QString& sExpr)
{
    return reported(EvalZhiNaJin(Q, D, sExpr));
}

double CalcYouHuiE(double J, const QString& sExpr)
{
    return reported(EvalYouHuiE(J, sExpr));
}

}  // namespace basMoney
