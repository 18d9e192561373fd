#pragma once
// The fee formulas of basMoney for the windows: an error is reported to the
// operator through ShowErr and the amount is then 0.
#include <QString>

namespace basMoney {

double CalcZhiNaJin(double Q, float D, const QString& sExpr);
double CalcYouHuiE(double J, const QString& sExpr);

}  // namespace basMoney
