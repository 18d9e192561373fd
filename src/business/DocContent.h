#pragma once
// What each document of the business window holds: the content list that
// TblPrint's layouts read by position (item 1 first), built from the window's
// values at the moment of printing. Numbers and dates go in as values (the
// layouts format them where they say so); texts as shown.
//
// Every fixed position is always present (an empty text, or 0.00 where a
// value is missing), and name/amount pairs are added whole, so no amount ever
// shifts under another heading.
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "business/Session.h"
#include "printing/DocValues.h"

namespace business {

// The voucher's layout mode from System\cboFaPiao: "0" receipt 4, "2" the
// maintenance-fee voucher 9, "3" the invoice 10, anything else the charge
// detail 8.
int VoucherMode(const QString& cboFaPiao);

// The period text of the documents: periodStart "yyyy-MM-dd", the separator,
// then the new end; months given back (PeriodOf) read from the day
// after the new end to the old end, both "yyyy-MM-dd".
QString PeriodText(const Session& v, const QString& separator);

// Mode 1, the registration form: 流水号, 用户编号, name, phone, terminals,
// opening date, address.
QVariantList RegistrationContent(const Session& v);
// Mode 2, a business-record card line: today, sYeWu, "01".
QVariantList BusinessLineContent(const Session& v, const QString& sYeWu);
// Mode 3, a payment-record card line: today, period (" 至 "), "01", the
// maintenance total (the late fee included: maintenanceWithoutLateFee +
// sngXieNaJing, as a reprint of the charge row adds it up), the late fee, the
// operator.
QVariantList PaymentLineContent(const Session& v);
// Mode 3 reprint (tab 9): 收费日期, 服务期限, 服务项目, the amount of the line it
// replaces (维护费 + 付终端费 + 滞纳金 of the row), 滞纳金, 操作员 of a charge row
// (fields by name; Null amounts count 0).
struct ChargeRow {
    QVariant date, period, item, maintenance, secondary, lateFee, chargeOperator;
};
QVariantList ReprintLineContent(const ChargeRow& row);
// Whether the card replacement may reprint a charge row (业务类型, 备注) as the
// last payment: a payment, an opening, a suspension, a resumption, an extra
// terminal, a cancellation or a restoration; never a transfer, a relocation,
// a forced stop or a card fee, nor the automatic rows that book a balance.
bool ReprintsAsPayment(const QString& type, const QString& remark);
// Mode 9, the maintenance-fee voucher (10 items).
QVariantList VoucherContent(const Session& v);
// Modes 4, 8, 10: the nine fixed items (number, name, charge number "000000",
// address, level, paid in capitals, paid "0.00", remark (50 characters), the
// operator), then the name/amount pairs of the tab.
QVariantList ReceiptContent(const Session& v);
// Mode 5, the work order: 12 items, 13 on the relocation tab.
QVariantList WorkOrderContent(const Session& v);
// The business window's values that the invoice (mode 10) reads, bound with
// the document.
basPrintTv::InvoiceValues InvoiceContent(const Session& v);

}  // namespace business
