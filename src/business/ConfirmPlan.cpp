// Placeholder until the plan and its writer land.
#include "business/ConfirmPlan.h"

#include "platform/Error.h"

namespace business {
ConfirmPlan BuildPlan(const YeWuValues&, bool) { throw platform::NumberedError(5, QStringLiteral("未实现")); }
qint64 ReserveChargeNumber(dao::Database&) { return 0; }
QString ReserveWorkOrder(dao::Database&) { return {}; }
WriteOutcome WritePlan(dao::Database&, const ConfirmPlan&) { return {}; }
void WriteCardCounters(dao::Database&, const QString&, std::optional<int>, std::optional<int>) {}
void WriteReprint(dao::Database&, const YeWuValues&, int) {}
void WriteUndo(dao::Database&, qint64, const QString&, const QDate&, const QDate&) {}
}  // namespace business
