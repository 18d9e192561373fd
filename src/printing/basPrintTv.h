#pragma once
// What the document layouts share: the bound document (its content items,
// mode, offsets, scale and surface) and the layout routine of each mode. One
// copy per run of the program; TblPrint binds it, the layouts read it, and
// the print settings window draws its preview through it.
//
// Coordinates: every layout works in millimetres from its origin. With
// s = sngScale, the origin is (sngLeft × 56.7 × s, sngTop × 56.7 × s) twips
// and a point (x, y) mm is drawn at origin + (x × 56.7 × s, y × 56.7 × s); a
// font of N points is set as N × s. A text centred over W mm from x0 mm is
// placed at origin + x0 × 56.7 × s + (W × 56.7 × s − TextWidth) / 2.
//
// Settings: section "Print" + mode (Print1, Print8 …) of application
// "Kestrune": sngLeft (10), sngTop (10), bTaoDa ("False"), bSale ("False"),
// sngBi (1); titles in section "Print" (收费单, 派工单, 用户登记表, 移机).
//
// Errors: a layout skips a statement that fails (a missing item, a value it
// cannot format) and goes on, except in the steps its own description names
// (the head and title of the receipt, the charge detail and the work order),
// whose failures reach the caller.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "printing/DocValues.h"

namespace platform {
class Printer;
}

namespace basPrintTv {

// ---- The bound document --------------------------------------------------
extern QVariantList cItems;        // content items, position 1 = cItems[0]
extern bool bTaoDa;                // pre-printed form: data only
extern int iPrintMode;
extern bool bSale;
extern float sngLeft, sngTop;      // offsets, mm
extern float sngScale;             // drawing scale
extern float sngBi;                // preview zoom
extern platform::Printer* objOut;  // the surface the layouts draw on
extern int iCardLine;              // card line of modes 2 and 3
extern InvoiceValues invoice;      // mode 10

// Reads section "Print" + iPrintMode into sngLeft, sngTop, bTaoDa, bSale and
// sngBi (defaults above). A stored number that is not a number throws
// platform::NumberedError 13 (type mismatch).
void LoadPrintSettings();

// CurrentX = x, CurrentY = y (twips), then Print text on objOut.
void PrintAt(double x, double y, const QString& text);

// The text of a content item as a layout prints it when it names no format:
// texts as they are, dates "yyyy-MM-dd", numbers in the general number form
// with a blank where a plus sign would stand (" 12.5", "-3").
QString ItemText(const QVariant& item);
// "0.00" of an amount item, half away from zero on the decimal value; throws
// 13 for an item that is not a number.
QString Amount00(const QVariant& item);

// ---- Layouts ---------------------------------------------------------------
using Layout = void (*)();
// The layout routine of a mode (modes other than 1, 2, 3, 4, 8, 9, 10 are the
// work order, 5); nullptr only where a test took a layout away.
Layout LayoutFor(int mode);
bool LayoutBuilt(int mode);
// Tests put a layout of their own in place of a mode's (nullptr restores it).
void SetLayoutForTests(int mode, Layout layout);
// Tests treat a mode as one whose layout is not built (SetLayoutForTests
// with nullptr gives it back).
void SetLayoutMissingForTests(int mode);

// Mode 1, the registration form 用户登记表.
void PrintDengJiBiao();
// Mode 2, a line of the business-record card.
void PrintYeWuJiLuHang();
// Mode 3, a line of the payment-record card.
void PrintJiaoFeiJiLuHang();
// Mode 4, the receipt 收费专用收据.
void PrintShouJu();
// Mode 5 and every mode without a layout of its own, the work order 派工单.
void PrintPaiGongDan();
// Mode 8, the charge detail 收费详单.
void PrintXiangDan();
// Mode 9, the maintenance-fee voucher 维护收视费凭据.
void PrintPingJu();
// Mode 10, the operator firm's invoice.
void PrintFaPiao();

}  // namespace basPrintTv
