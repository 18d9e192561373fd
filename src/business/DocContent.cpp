// Placeholder until the content lists land.
#include "business/DocContent.h"

namespace business {
int VoucherMode(const QString& s) { return s == "0" ? 4 : s == "2" ? 9 : s == "3" ? 10 : 8; }
QString PeriodText(const YeWuValues&, const QString&) { return {}; }
QVariantList RegistrationContent(const YeWuValues&) { return {}; }
QVariantList BusinessLineContent(const YeWuValues&, const QString&) { return {}; }
QVariantList PaymentLineContent(const YeWuValues&) { return {}; }
QVariantList ReprintLineContent(const ChargeRow&) { return {}; }
QVariantList VoucherContent(const YeWuValues&) { return {}; }
QVariantList ReceiptContent(const YeWuValues&) { return {}; }
QVariantList WorkOrderContent(const YeWuValues&) { return {}; }
}  // namespace business
