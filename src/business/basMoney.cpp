#include "business/basMoney.h"

// Placeholder until the formulas are bound as variables.
namespace basMoney {
Evaluation EvalZhiNaJin(double, float, const QString&) { return {}; }
Evaluation EvalYouHuiE(double, const QString&) { return {}; }
double CalcZhiNaJin(double, float, const QString&) { return 0; }
double CalcYouHuiE(double, const QString&) { return 0; }
}
