#pragma once
// The plain values the documents are bound with, apart from the layouts so
// that the rules filling them link without the printer or a screen.
#include <QDate>
#include <QString>

namespace basPrintTv {

// The values of the business window that the invoice reads, copied when the
// document is bound so that a preview or a later print never reads a closed
// or cleared window.
struct InvoiceValues {
    QString cboQiYi;          // area
    QString txtDSxuantong;    // 选通 count
    QString lblYWjifeiSUM;    // total due, as shown
    QString txtYouHui;        // discount, as typed
    QDate dateEnd;            // paid-through date before the charge
    QString dtpDSEnd;         // new paid-through date, as shown
    double sngWeiHuFei = 0;   // the level's monthly fee
    double sngWeiHuFeiSUM = 0;
    double sngXieNaJing = 0;
};

}  // namespace basPrintTv
