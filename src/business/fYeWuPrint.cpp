// The business window's documents: the registration form, the lines of the
// two record cards, the voucher in the layout the settings choose, and the
// work order. Each checks its switch, asks, builds its content list from the
// window's values (business/DocContent.h), and prints through the window's
// one TblPrint until the operator says it came out right; in print-setup mode
// it opens the layout's settings instead and asks nothing.
//
// The routines trap nothing: a printer that fails or a counter that cannot be
// read reaches the confirmation that called them, which gives up the press.
#include <QLabel>
#include <QLineEdit>

#include "business/DocContent.h"
#include "business/fYeWu.h"
#include "business/fYeWuPrivate.h"
#include "core/common/basGlobal.h"
#include "platform/Dialogs.h"
#include "printing/TblPrint.h"
#include "printing/basPrintTv.h"

namespace {

// The last line of each card: the business card has six, the payment card
// sixteen; after the last the next print starts a new card.
constexpr int kLastYeWuLine = 5;
constexpr int kLastJiaoFeiLine = 15;

int nextLine(bool payment, int line)
{
    return line >= (payment ? kLastJiaoFeiLine : kLastYeWuLine) ? 0 : line + 1;
}

bool enabled(const QString& key)
{
    return yewu::SystemSwitch(key, QStringLiteral("1"));
}

// A document whose layout is not there yet is left out, its question unasked.
bool available(int mode)
{
    return basPrintTv::LayoutBuilt(mode);
}

const QString kVoucherCheck = QStringLiteral("缴费凭证打印正确吗？，如果不正确，请选取“否”重打！");

}  // namespace

TblPrint& fYeWu::Printer()
{
    if (!tblPrint)
        tblPrint = std::make_unique<TblPrint>();
    return *tblPrint;
}

bool fYeWu::PrintUntilRight(int mode, const QVariantList& content, int line, const QString& check)
{
    TblPrint& p = Printer();
    p.bWithPrinter = true;
    p.iPrintTvMode = mode;
    p.cContent = content;
    p.SetInfo();
    if (bDoSetup) {
        p.doSetup();
        return false;
    }
    do
        p.doPrint(line);
    while (!platform::AskYesNo(this, check, platform::MsgIcon::None));
    return true;
}

int fYeWu::CardLine(bool payment) const
{
    if (pendingPlan) {
        const std::optional<int>& pending = payment ? pendingPlan->jiaoFeiDaYin : pendingPlan->yeWuDaYin;
        if (pending)
            return *pending;
    }
    dao::RecordsetPtr rs =
        dbMain->OpenRecordset(QStringLiteral(R"(SELECT "业务打印", "缴费打印" FROM "PrintRecord" WHERE "流水号" = ?)"),
                              dao::dbOpenSnapshot, {txtLiuShuiHao->text()});
    int line = 0;
    if (!rs->Eof()) {
        const QVariant stored = rs->Value(payment ? 1 : 0);
        if (stored.isValid() && !stored.isNull())
            line = stored.toInt();
    }
    rs->Close();
    return line;
}

void fYeWu::AdvanceCard(bool payment, int line)
{
    const int next = nextLine(payment, line);
    // While a confirmation waits for its final answer the counter goes with
    // what it writes, so a No leaves the card's counter as it was.
    if (pendingPlan) {
        (payment ? pendingPlan->jiaoFeiDaYin : pendingPlan->yeWuDaYin) = next;
        return;
    }
    business::WriteCardCounters(*dbMain, txtLiuShuiHao->text(), payment ? std::nullopt : std::optional<int>(next),
                                payment ? std::optional<int>(next) : std::nullopt);
}

void fYeWu::DoPrintYongHu(bool bBuka)
{
    if (!enabled(QStringLiteral("cekPrintYongHu")) || !available(1))
        return;
    if (!bDoSetup
        && !platform::AskYesNo(this, bBuka ? QStringLiteral("打印用户证吗?") : QStringLiteral("成功更新用户,打印用户证吗?")))
        return;
    PrintUntilRight(1, business::RegistrationContent(Gather()), 0,
                    QStringLiteral("用户证打印正确吗？，如果不正确，请选取“否”重打！"));
}

void fYeWu::DoPrintYeWuJiLu(const QString& sYeWu)
{
    if (!enabled(QStringLiteral("cekPrintJiLu")) || !available(2))
        return;
    if (!bDoSetup && !platform::AskYesNo(this, QStringLiteral("成功将业务记录保存,打印业务记录吗?")))
        return;
    const QVariantList content = business::BusinessLineContent(Gather(), sYeWu);
    const int line = CardLine(false);
    if (PrintUntilRight(2, content, line, QStringLiteral("业务记录打印正确吗？，如果不正确，请选取“否”重打！")))
        AdvanceCard(false, line);
}

void fYeWu::DoPrintJiaoFeiJiLu(bool bBuka, const QVariantList& bukaContent)
{
    if (bBuka)
        reprintJiaoFeiLine.reset();
    if (!enabled(QStringLiteral("cekPrintJiLu")) || !available(3))
        return;
    if (!bDoSetup
        && !platform::AskYesNo(this, bBuka ? QStringLiteral("打印缴费记录吗?")
                                           : QStringLiteral("成功将缴费记录保存,打印维护费缴费记录吗?")))
        return;
    const QVariantList content = bBuka ? bukaContent : business::PaymentLineContent(Gather());
    const int line = CardLine(true);
    if (!PrintUntilRight(3, content, line, QStringLiteral("打印正确吗？，如果不正确，请选取“否”重打！")))
        return;
    // The card replacement writes the reprinted line with its own records.
    if (bBuka)
        reprintJiaoFeiLine = nextLine(true, line);
    else
        AdvanceCard(true, line);
}

void fYeWu::DoPrintJiaoFeiPengJu()
{
    if (!enabled(QStringLiteral("cekPrintPengJu")))
        return;
    const int mode = business::VoucherMode(yewu::SystemSetting(QStringLiteral("cboFaPiao"), QStringLiteral("1")));
    if (!available(mode))
        return;
    if (!bDoSetup && !platform::AskYesNo(this, QStringLiteral("成功将缴费记录保存,打印维护费缴费凭证吗?")))
        return;
    if (mode != 9) {
        DoPrintJiaoFeiPengJu1();
        return;
    }
    PrintUntilRight(9, business::VoucherContent(Gather()), 0, kVoucherCheck);
}

void fYeWu::DoPrintJiaoFeiPengJu1()
{
    int mode = business::VoucherMode(yewu::SystemSetting(QStringLiteral("cboFaPiao"), QStringLiteral("1")));
    if (mode == 9)
        mode = 8;   // this list is the receipt's; the maintenance-fee voucher has its own
    if (!available(mode))
        return;
    const business::Session& v = Gather();
    Printer().invoice = business::InvoiceContent(v);
    PrintUntilRight(mode, business::ReceiptContent(v), 0, kVoucherCheck);
}

void fYeWu::DoPrintPaiGongDan()
{
    if (!enabled(QStringLiteral("cekPrintPaiGongDan")) || !available(5))
        return;
    if (!bDoSetup) {
        if (!platform::AskYesNo(this, QStringLiteral("打印派工单吗?")))
            return;
        // The number goes on paper, so it is taken now, in a short write of
        // its own; a confirmation answered No keeps it for its next press on
        // the same subscriber and tab, and it is never given to another.
        if (pendingPlan && pendingPlan->workOrder == business::WorkOrderOp::Search
            && pendingPlan->reservedWorkOrder.isEmpty()) {
            const QString serial = txtLiuShuiHao->text();
            if (reserved.serial != serial || reserved.tab != iYeWuOption)
                reserved = Reserved{serial, iYeWuOption, 0, QString()};
            if (reserved.workOrder.isEmpty())
                reserved.workOrder = business::ReserveWorkOrder(*dbMain);
            pendingPlan->reservedWorkOrder = reserved.workOrder;
        }
        if (pendingPlan && !pendingPlan->reservedWorkOrder.isEmpty())
            SetWorkOrder(pendingPlan->reservedWorkOrder);
    }
    PrintUntilRight(5, business::WorkOrderContent(Gather()), 0,
                    QStringLiteral("派工单打印正确吗？，如果不正确，请选取“否”重打！"));
}
