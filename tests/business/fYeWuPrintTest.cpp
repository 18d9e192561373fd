// The business window's documents on the real window: which questions are
// asked, what is printed on which card line, how often, when the card
// counters move and where the move goes (the pending confirmation, or the
// database), print-setup mode, documents whose layout is not there, the
// voucher's layouts, the work order's number, printer failures, and the
// values the window hands the documents and the confirmation.
#include <QComboBox>

#include <vector>

#include "business/DocContent.h"
#include "fYeWuTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/printer/Printer.h"
#include "printing/TblPrint.h"
#include "printing/basPrintTv.h"

using namespace yewutest;

// Plan returns a reference to the window's pending-confirmation pointer, so assigning through it
// installs or clears a plan; the other two read the card line kept for a reprint and the reserved
// work-order number.
struct fYeWuPrintTestAccess {
    static business::ConfirmPlan*& Plan(fYeWu* w) { return w->pendingPlan; }
    static std::optional<int> ReprintLine(fYeWu* w) { return w->reprintJiaoFeiLine; }
    static QString ReservedWorkOrder(fYeWu* w) { return w->reserved.workOrder; }
};
using Access = fYeWuPrintTestAccess;

namespace {

// What a layout was asked to draw.
struct Printed {
    // The value of basPrintTv::iPrintMode when the layout ran, which is the layout number the
    // window chose.
    int mode;
    QVariantList items;
    // The card line the window aimed the print at, read from basPrintTv::iCardLine.
    int line;
};
// Filled by RecordRun and read by the tests; it is cleared in SetUp, and by the table-driven tests
// before each case, so that each case counts only its own runs.
std::vector<Printed> g_runs;

// Installed as the layout for every number in kModes; it copies the three basPrintTv globals as
// they stand during the run and, when an output object is set, sends one string to it.
void RecordRun()
{
    g_runs.push_back({basPrintTv::iPrintMode, basPrintTv::cItems, basPrintTv::iCardLine});
    if (basPrintTv::objOut)
        basPrintTv::objOut->Print(QStringLiteral("x"));
}

constexpr int kModes[] = {1, 2, 3, 4, 5, 8, 9, 10};

// Each payment line and voucher print asks first whether to print, then after each print whether
// it came out right; a No to the second question prints again.
const QString kPaymentAsk = QStringLiteral("成功将缴费记录保存,打印维护费缴费记录吗?");
const QString kPaymentCheck = QStringLiteral("打印正确吗？，如果不正确，请选取“否”重打！");
const QString kVoucherAsk = QStringLiteral("成功将缴费记录保存,打印维护费缴费凭证吗?");
const QString kVoucherCheck = QStringLiteral("缴费凭证打印正确吗？，如果不正确，请选取“否”重打！");

class Docs : public YeWuWindow {
protected:
    // The baseline every test leans on: subscriber 000001 with one TV record, district A001, and a
    // PrintRecord row whose business-line counter is 2 and payment-line counter 7, so an untouched
    // card reads (2, 7).
    void SetUp() override
    {
        YeWuWindow::SetUp();
        AddSubscriber(QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"),
                      QStringLiteral("5551234"), QStringLiteral("东街1号"));
        AddTv(QStringLiteral("000001"), QStringLiteral("普通"), 2, 1);
        Exec(R"(INSERT INTO "小区代码" ("小区代码","小区名称","最大编号") VALUES ('A001','东苑',5))");
        Exec(R"(INSERT INTO "PrintRecord" ("流水号","业务打印","缴费打印") VALUES ('000001',2,7))");
        // The runs list is cleared before the layouts are installed, so leftovers from an earlier
        // test never count.
        g_runs.clear();
        for (int mode : kModes)
            basPrintTv::SetLayoutForTests(mode, &RecordRun);
        // Every printer job goes through this factory, which counts it and throws NumberedError
        // 482 while printerError is set; the factory it replaces is kept so TearDown can put it
        // back.
        previousFactory = platform::Printer::SetPrinterFactory([this] {
            ++jobs;
            if (!printerError.isEmpty())
                throw platform::NumberedError(482, printerError);
            return platform::Printer::ForNull();
        });
    }
    void TearDown() override
    {
        // The plans are locals of the test bodies, so the window must not keep pointing at one
        // after the test has returned.
        if (fYeWu* w = fYeWu::Instance())
            Access::Plan(w) = nullptr;
        platform::Printer::SetPrinterFactory(std::move(previousFactory));
        // Uninstalls RecordRun, so no later test sees these layouts.
        for (int mode : kModes)
            basPrintTv::SetLayoutForTests(mode, nullptr);
        YeWuWindow::TearDown();
    }

    // The subscriber loaded with three months to pay: on tabs 2, 3 and 5
    // that is 60, from June to August.
    fYeWu* OpenPaying(int tab = 2)
    {
        fYeWu* w = Open(tab);
        Load(w, QStringLiteral("000001"));
        EXPECT_TRUE(w->YongHuLoaded());
        // Three months at the fee of 2000 each give a total of 6000, which the window shows as 60,
        // with the period running from 2024-06-01 to 2024-08-31.
        w->txtYWMonth->setText(QStringLiteral("3"));
        w->DoCalcYingJiao();
        return w;
    }

    // Returns the stored business-line counter first and the payment-line counter second.
    static std::pair<int, int> StoredCounters()
    {
        auto rs = dbMain->OpenRecordset(
            QStringLiteral(R"(SELECT "业务打印","缴费打印" FROM "PrintRecord" WHERE "流水号" = '000001')"),
            dao::dbOpenSnapshot);
        return {rs->Value(0).toInt(), rs->Value(1).toInt()};
    }
    static void StoreCounters(int yeWu, int jiaoFei)
    {
        Exec(R"(UPDATE "PrintRecord" SET "业务打印" = ?, "缴费打印" = ? WHERE "流水号" = '000001')", {yeWu, jiaoFei});
    }
    // The texts of every dialog the script answered, in the order they were asked.
    static QStringList Asked(const platform::ScriptedDialogs& d)
    {
        QStringList texts;
        for (const platform::DialogRequest& r : d.Requests())
            texts << r.text;
        return texts;
    }

    // The number of printer jobs the factory was asked for.
    int jobs = 0;
    QString printerError;
    platform::Printer::Factory previousFactory;
};

}  // namespace

// With cekPrintJiLu at 0, neither card line prints, whether a confirmation is pending or not.
TEST_F(Docs, CardLinesSwitchedOffAskNothingAndMoveNoCounter)
{
    SetSystem(QStringLiteral("cekPrintJiLu"), QStringLiteral("0"));
    fYeWu* w = OpenPaying();
    business::ConfirmPlan plan;
    // The cast gives both elements the same pointer type, so the braced list deduces as one
    // initializer list and the loop runs once with a plan and once without.
    for (business::ConfirmPlan* pending : {&plan, static_cast<business::ConfirmPlan*>(nullptr)}) {
        Access::Plan(w) = pending;
        platform::ScriptedDialogs d({QStringLiteral("Yes"), QStringLiteral("Yes")});
        w->DoPrintYeWuJiLu(QStringLiteral("报停"));
        w->DoPrintJiaoFeiJiLu(false, {});
        w->DoPrintJiaoFeiJiLu(true, {QDate(2024, 2, 3)});
        EXPECT_TRUE(d.Requests().isEmpty());
    }
    // The print-setup entries open nothing either.
    w->cbosetup_Change();
    w->DoPrintYeWuJiLu(QStringLiteral("缴费"));
    w->DoPrintJiaoFeiJiLu(false, {});
    EXPECT_TRUE(w->Printer().cContent.isEmpty());

    EXPECT_TRUE(g_runs.empty());
    EXPECT_EQ(jobs, 0);
    EXPECT_FALSE(plan.yeWuDaYin || plan.jiaoFeiDaYin);
    EXPECT_EQ(StoredCounters(), std::make_pair(2, 7));
}

TEST_F(Docs, CardLinePrintsOnTheStoredLineAndStartsANewCardAfterTheLast)
{
    const struct {
        const char* name;
        bool payment;
        int stored, next;
    } cases[] = {
        {"business, first line", false, 0, 1}, {"business, middle", false, 2, 3}, {"business, last line", false, 5, 0},
        {"payment, first line", true, 0, 1},   {"payment, line 7", true, 7, 8},   {"payment, last line", true, 15, 0},
    };
    fYeWu* w = OpenPaying();
    for (const auto& c : cases) {
        // The counter not under test is set to 3, so the check at the end shows it was left alone.
        StoreCounters(c.payment ? 3 : c.stored, c.payment ? c.stored : 3);
        business::ConfirmPlan plan;
        Access::Plan(w) = &plan;
        g_runs.clear();
        platform::ScriptedDialogs d({QStringLiteral("Yes"), QStringLiteral("Yes")});
        if (c.payment)
            w->DoPrintJiaoFeiJiLu(false, {});
        else
            w->DoPrintYeWuJiLu(QStringLiteral("报停"));
        ASSERT_EQ(g_runs.size(), 1u) << c.name;
        // Mode 3 is the payment line's layout and mode 2 the business line's.
        EXPECT_EQ(g_runs[0].mode, c.payment ? 3 : 2) << c.name;
        EXPECT_EQ(g_runs[0].line, c.stored) << c.name;
        // The move waits in the plan; the card's counter is as it was.
        EXPECT_EQ(c.payment ? plan.jiaoFeiDaYin : plan.yeWuDaYin, std::optional<int>(c.next)) << c.name;
        EXPECT_FALSE(c.payment ? plan.yeWuDaYin : plan.jiaoFeiDaYin) << c.name;
        EXPECT_EQ(StoredCounters(), c.payment ? std::make_pair(3, c.stored) : std::make_pair(c.stored, 3)) << c.name;
        // Cleared before the local plan goes out of scope at the end of the iteration.
        Access::Plan(w) = nullptr;
    }
}

TEST_F(Docs, EachNoPrintsAgainOnTheSameLineAndTheCounterMovesOnce)
{
    fYeWu* w = OpenPaying();
    business::ConfirmPlan plan;
    Access::Plan(w) = &plan;
    // The script answers Yes to the first question and then No three times before a Yes to the
    // check, which gives four prints.
    platform::ScriptedDialogs d({QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No"),
                                 QStringLiteral("Yes")});
    w->DoPrintJiaoFeiJiLu(false, {});

    EXPECT_EQ(Asked(d), QStringList({kPaymentAsk, kPaymentCheck, kPaymentCheck, kPaymentCheck, kPaymentCheck}));
    EXPECT_EQ(d.Requests()[0].icon, platform::MsgIcon::Question);
    EXPECT_EQ(d.Requests()[1].icon, platform::MsgIcon::None);
    ASSERT_EQ(g_runs.size(), 4u);
    for (const Printed& run : g_runs) {
        EXPECT_EQ(run.line, 7);
        // Every reprint carries the same items, built by PaymentLineContent from the window's
        // gathered values.
        EXPECT_EQ(run.items, business::PaymentLineContent(w->Gather()));
    }
    // Item 1 is the period text and item 3 the amount, 60 for the three months.
    EXPECT_EQ(g_runs[0].items.at(1), QVariant(QStringLiteral("2024-06-01 至 2024-08-31")));
    EXPECT_EQ(g_runs[0].items.at(3), QVariant(60.0));
    EXPECT_EQ(jobs, 4);   // one job per print
    EXPECT_EQ(plan.jiaoFeiDaYin, std::optional<int>(8));

    // The next line of the same press goes below it.
    d.Add(QStringLiteral("Yes"));
    d.Add(QStringLiteral("Yes"));
    w->DoPrintJiaoFeiJiLu(false, {});
    EXPECT_EQ(g_runs.back().line, 8);
    EXPECT_EQ(plan.jiaoFeiDaYin, std::optional<int>(9));
}

TEST_F(Docs, SetupModeAsksNothingAndMovesNoCounter)
{
    // In setup mode each print entry only sets the layout number on the printer: 1, 2, 3, 8 and
    // then 5 below.
    fYeWu* w = OpenPaying(3);
    business::ConfirmPlan plan;
    plan.workOrder = business::WorkOrderOp::Search;
    Access::Plan(w) = &plan;
    w->cbosetup_Change();
    platform::ScriptedDialogs d;
    w->DoPrintYongHu(false);
    EXPECT_EQ(w->Printer().iPrintTvMode, 1);
    w->DoPrintYeWuJiLu(QStringLiteral("报停"));
    EXPECT_EQ(w->Printer().iPrintTvMode, 2);
    w->DoPrintJiaoFeiJiLu(false, {});
    EXPECT_EQ(w->Printer().iPrintTvMode, 3);
    w->DoPrintJiaoFeiPengJu();
    EXPECT_EQ(w->Printer().iPrintTvMode, 8);
    w->DoPrintPaiGongDan();
    // The settings window shows what the document holds now.
    EXPECT_EQ(w->Printer().iPrintTvMode, 5);
    // Item 0, the work-order number, is left out of the comparison: setup mode reserves no number,
    // as the empty reservedWorkOrder below shows.
    EXPECT_EQ(w->Printer().cContent.mid(1, 8), business::WorkOrderContent(w->Gather()).mid(1, 8));

    EXPECT_TRUE(d.Requests().isEmpty());
    EXPECT_TRUE(g_runs.empty());
    EXPECT_EQ(jobs, 0);
    EXPECT_FALSE(plan.yeWuDaYin || plan.jiaoFeiDaYin);
    EXPECT_TRUE(plan.reservedWorkOrder.isEmpty());
    EXPECT_EQ(StoredCounters(), std::make_pair(2, 7));
}

// cboFaPiao is chosen for each case so that DoPrintJiaoFeiPengJu would pick the layout that is
// missing in that case.
TEST_F(Docs, ADocumentWithoutItsLayoutIsSkippedUnasked)
{
    const struct {
        const char* name;
        int mode;
        const char* cboFaPiao;
        void (*print)(fYeWu*);
    } cases[] = {
        {"registration form", 1, "1", [](fYeWu* w) { w->DoPrintYongHu(false); }},
        {"business line", 2, "1", [](fYeWu* w) { w->DoPrintYeWuJiLu(QStringLiteral("报停")); }},
        {"payment line", 3, "1", [](fYeWu* w) { w->DoPrintJiaoFeiJiLu(false, {}); }},
        {"receipt", 4, "0", [](fYeWu* w) { w->DoPrintJiaoFeiPengJu(); }},
        {"work order", 5, "1", [](fYeWu* w) { w->DoPrintPaiGongDan(); }},
        {"charge detail", 8, "1", [](fYeWu* w) { w->DoPrintJiaoFeiPengJu(); }},
        {"maintenance voucher", 9, "2", [](fYeWu* w) { w->DoPrintJiaoFeiPengJu(); }},
        {"invoice", 10, "3", [](fYeWu* w) { w->DoPrintJiaoFeiPengJu(); }},
    };
    fYeWu* w = OpenPaying(3);
    business::ConfirmPlan plan;
    plan.workOrder = business::WorkOrderOp::Search;
    Access::Plan(w) = &plan;
    for (const auto& c : cases) {
        SetSystem(QStringLiteral("cboFaPiao"), QString::fromUtf8(c.cboFaPiao));
        // Marks only this case's layout as missing; the next line restores it before the next
        // case.
        basPrintTv::SetLayoutMissingForTests(c.mode);
        platform::ScriptedDialogs d({QStringLiteral("Yes"), QStringLiteral("Yes")});
        c.print(w);
        EXPECT_TRUE(d.Requests().isEmpty()) << c.name;
        basPrintTv::SetLayoutForTests(c.mode, &RecordRun);
    }
    // No layout ran in any case, and no counter move or work-order number reached the plan.
    EXPECT_TRUE(g_runs.empty());
    EXPECT_FALSE(plan.yeWuDaYin || plan.jiaoFeiDaYin);
    EXPECT_TRUE(plan.reservedWorkOrder.isEmpty());
}

TEST_F(Docs, TheVoucherPrintsInTheLayoutTheSettingChooses)
{
    const struct {
        const char* cboFaPiao;
        int mode;
        int items;
    } cases[] = {{"0", 4, 11}, {"1", 8, 11}, {"2", 9, 10}, {"3", 10, 11}, {"5", 8, 11}};
    fYeWu* w = OpenPaying();
    for (const auto& c : cases) {
        SetSystem(QStringLiteral("cboFaPiao"), QString::fromUtf8(c.cboFaPiao));
        g_runs.clear();
        platform::ScriptedDialogs d({QStringLiteral("Yes"), QStringLiteral("Yes")});
        w->DoPrintJiaoFeiPengJu();
        EXPECT_EQ(Asked(d), QStringList({kVoucherAsk, kVoucherCheck})) << c.cboFaPiao;
        ASSERT_EQ(g_runs.size(), 1u) << c.cboFaPiao;
        EXPECT_EQ(g_runs[0].mode, c.mode) << c.cboFaPiao;
        EXPECT_EQ(g_runs[0].items.size(), c.items) << c.cboFaPiao;
        const business::Session v = w->Gather();
        // Layout 9 gets the voucher's items; every other layout gets the receipt's.
        EXPECT_EQ(g_runs[0].items, c.mode == 9 ? business::VoucherContent(v) : business::ReceiptContent(v))
            << c.cboFaPiao;
    }
    // The invoice reads the window's amounts as they were when it was bound.
    EXPECT_EQ(w->Printer().invoice.lblYWjifeiSUM, QStringLiteral("60"));
    EXPECT_EQ(w->Printer().invoice.dtpDSEnd, QStringLiteral("2024-08-31"));
    EXPECT_EQ(w->Printer().invoice.cboQiYi, QStringLiteral("城东"));
}

TEST_F(Docs, WithoutAPendingConfirmationTheCounterIsWrittenAtOnce)
{
    // Tabs 1 and 13 print after their commit.
    fYeWu* w = OpenPaying(13);
    // Four Yes answers: an ask and a check for each of the two prints.
    platform::ScriptedDialogs d({QStringLiteral("Yes"), QStringLiteral("Yes"), QStringLiteral("Yes"),
                                 QStringLiteral("Yes")});
    w->DoPrintJiaoFeiJiLu(false, {});
    EXPECT_EQ(g_runs.back().line, 7);
    // With no plan installed, the payment counter is written straight away: the line printed was 7
    // and the stored value becomes 8.
    EXPECT_EQ(StoredCounters(), std::make_pair(2, 8));
    w->DoPrintYeWuJiLu(QStringLiteral("增机"));
    EXPECT_EQ(g_runs.back().line, 2);
    EXPECT_EQ(StoredCounters(), std::make_pair(3, 8));
}

TEST_F(Docs, TheCardReplacementReprintsTheGivenLineAndLeavesTheWriteToItself)
{
    fYeWu* w = OpenPaying(9);
    const QVariantList reprint{QDate(2024, 2, 3), QStringLiteral("2024-03-01至2024-05-31"), QStringLiteral("01"),
                               63.0, 3.0, QStringLiteral("李会计")};
    // Yes and Yes for the registration form, then Yes to the payment ask, No to the first check
    // and Yes to the second, which gives one registration run and two payment runs.
    platform::ScriptedDialogs d({QStringLiteral("Yes"), QStringLiteral("Yes"), QStringLiteral("Yes"),
                                 QStringLiteral("No"), QStringLiteral("Yes")});
    w->DoPrintYongHu(true);
    w->DoPrintJiaoFeiJiLu(true, reprint);
    EXPECT_EQ(Asked(d), QStringList({QStringLiteral("打印用户证吗?"),
                                     QStringLiteral("用户证打印正确吗？，如果不正确，请选取“否”重打！"),
                                     QStringLiteral("打印缴费记录吗?"), kPaymentCheck, kPaymentCheck}));
    ASSERT_EQ(g_runs.size(), 3u);
    EXPECT_EQ(g_runs[0].mode, 1);
    // The reprint prints the items it was given, not the window's current values.
    EXPECT_EQ(g_runs[2].items, reprint);
    EXPECT_EQ(g_runs[2].line, 7);
    EXPECT_EQ(Access::ReprintLine(w), std::optional<int>(8));
    EXPECT_EQ(StoredCounters(), std::make_pair(2, 7));

    // Declined: no new line to write.
    platform::ScriptedDialogs no({QStringLiteral("No")});
    // Answering No to the ask leaves no reprint line held.
    w->DoPrintJiaoFeiJiLu(true, reprint);
    EXPECT_FALSE(Access::ReprintLine(w));
}

TEST_F(Docs, TheWorkOrderTakesItsNumberJustBeforeItPrintsAndKeepsIt)
{
    // Puts the work-order counter at 77, the same number the TV record carries, so a new number
    // can be told apart from the stored one.
    Exec(R"(UPDATE "System" SET "ShiGongDan" = 77)");
    fYeWu* w = OpenPaying(3);
    // Reads the work-order counter as stored in the System table.
    const auto counter = [] {
        auto rs = dbMain->OpenRecordset(QStringLiteral(R"(SELECT "ShiGongDan" FROM "System")"), dao::dbOpenSnapshot);
        return rs->Value(0).toLongLong();
    };

    // Not wanted: no number taken.
    business::ConfirmPlan declined;
    declined.workOrder = business::WorkOrderOp::Search;
    Access::Plan(w) = &declined;
    {
        platform::ScriptedDialogs d({QStringLiteral("No")});
        w->DoPrintPaiGongDan();
        EXPECT_EQ(Asked(d), QStringList({QStringLiteral("打印派工单吗?")}));
    }
    EXPECT_TRUE(declined.reservedWorkOrder.isEmpty());
    // A declined print reserves nothing and leaves the counter at 77.
    EXPECT_EQ(counter(), 77);

    business::ConfirmPlan first;
    first.workOrder = business::WorkOrderOp::Search;
    Access::Plan(w) = &first;
    {
        platform::ScriptedDialogs d({QStringLiteral("Yes"), QStringLiteral("Yes")});
        w->DoPrintPaiGongDan();
    }
    const QString number = first.reservedWorkOrder;
    ASSERT_FALSE(number.isEmpty());
    EXPECT_NE(number, QStringLiteral("77"));   // a TV record carries 77
    EXPECT_EQ(w->lblShiGongDan->text(), number);
    EXPECT_EQ(Access::ReservedWorkOrder(w), number);
    ASSERT_EQ(g_runs.size(), 1u);
    EXPECT_EQ(g_runs[0].mode, 5);
    EXPECT_EQ(g_runs[0].items.value(0), QVariant(number));
    // Item 2 of the work order carries the tab's business type text.
    EXPECT_EQ(g_runs[0].items.value(2), QVariant(QStringLiteral("报停")));
    // The counter after the first reservation, used below to show that the repeat print takes no
    // new number.
    const qint64 raised = counter();

    // The confirmation was answered No: its next press prints the same number
    // and takes no other.
    business::ConfirmPlan again;
    again.workOrder = business::WorkOrderOp::Search;
    Access::Plan(w) = &again;
    {
        platform::ScriptedDialogs d({QStringLiteral("Yes"), QStringLiteral("Yes")});
        w->DoPrintPaiGongDan();
    }
    EXPECT_EQ(again.reservedWorkOrder, number);
    EXPECT_EQ(g_runs.back().items.value(0), QVariant(number));
    EXPECT_EQ(counter(), raised);
}

TEST_F(Docs, APrinterFailureReachesTheCallerAndMovesNothing)
{
    fYeWu* w = OpenPaying();
    business::ConfirmPlan plan;
    Access::Plan(w) = &plan;
    // While this is set, every printer job throws from the factory.
    printerError = QStringLiteral("没有安装打印机");
    platform::ScriptedDialogs d({QStringLiteral("Yes"), QStringLiteral("Yes")});
    try {
        w->DoPrintJiaoFeiJiLu(false, {});
        // Reached only when DoPrintJiaoFeiJiLu returns without throwing.
        ADD_FAILURE() << "the failure was swallowed";
    } catch (const platform::NumberedError& e) {
        EXPECT_EQ(e.Number(), 482);
        EXPECT_FALSE(e.Description().isEmpty());
    }
    EXPECT_EQ(Asked(d), QStringList({kPaymentAsk}));   // no check question after a failed print
    // The failed print leaves both the plan and the stored counters as they were.
    EXPECT_FALSE(plan.jiaoFeiDaYin);
    EXPECT_EQ(StoredCounters(), std::make_pair(2, 7));
}

TEST_F(Docs, TheWindowHandsOverItsValuesAsShownAndLoaded)
{
    // Two settings that reach Session.settings as receiptRemark and suspensionBalance.
    SetSystem(QStringLiteral("BeiZhu"), QStringLiteral("谢谢惠顾"));
    SetSystem(QStringLiteral("cekBaoTingYeZu"), QStringLiteral("1"));
    fYeWu* w = OpenPaying();
    w->txtBeiZhu->setText(QStringLiteral("abc"));
    const business::Session v = w->Gather();
    EXPECT_EQ(v.tab, 2);
    EXPECT_EQ(v.tabCaption, QStringLiteral("缴费"));
    EXPECT_EQ(v.today, kToday);
    EXPECT_EQ(v.now.date(), kToday);
    EXPECT_EQ(v.operatorName, QStringLiteral("管理员"));
    EXPECT_EQ(v.entry.serial, QStringLiteral("000001"));
    EXPECT_EQ(v.entry.number, QStringLiteral("A0010001"));
    EXPECT_EQ(v.entry.address, QStringLiteral("东街1号"));
    EXPECT_EQ(v.entry.level, QStringLiteral("普通"));
    EXPECT_EQ(v.result.totalText, QStringLiteral("60"));
    // Three months added to the stored end of 2024-05-31 give 2024-08-31, and the period starts
    // the day after the old end.
    EXPECT_EQ(v.result.newEnd, QDate(2024, 8, 31));
    EXPECT_EQ(v.workOrder, QStringLiteral("77"));
    EXPECT_EQ(v.entry.remark, QStringLiteral("abc"));
    // Money is held in hundredths: a fee of 2000 each month, a construction fee of 15000 and a
    // total of 6000, which the window shows as 60.
    EXPECT_EQ(v.fees.weiHuFei, 2000);
    EXPECT_EQ(v.construction, 15000);
    EXPECT_EQ(business::FeeInput(v).sngOldJianSheFei, 0);   // read on the relocation tab only
    EXPECT_EQ(v.result.total, 6000);
    EXPECT_EQ(v.result.periodStart, QDate(2024, 6, 1));
    EXPECT_EQ(v.settings.receiptRemark, QStringLiteral("谢谢惠顾"));
    EXPECT_TRUE(v.settings.suspensionBalance);
    EXPECT_TRUE(v.settings.constructionFee);
    EXPECT_TRUE(v.settings.districtNumbering);
    EXPECT_EQ(v.district, QStringLiteral("东苑"));
    EXPECT_EQ(v.subscriber.number, QStringLiteral("A0010001"));
    EXPECT_EQ(v.subscriber.name, QStringLiteral("张三"));
    EXPECT_EQ(v.oldAddress, QStringLiteral("东街1号"));
    ASSERT_TRUE(v.tv.exists);
    EXPECT_EQ(v.tv.serial, QStringLiteral("000001"));
    EXPECT_EQ(v.tv.level, QStringLiteral("普通"));
    EXPECT_EQ(v.tv.terminals, 2);
    // The TV record's values as stored, apart from the window's fields.
    EXPECT_EQ(v.tv.endDate, QDate(2024, 5, 31));
    EXPECT_EQ(v.tv.workOrder, QStringLiteral("77"));
    EXPECT_FALSE(v.tv.parked.has_value());

    // What the operator typed is what the documents get, not what was stored.
    w->txtName->setText(QStringLiteral("张三丰"));
    EXPECT_EQ(w->Gather().entry.name, QStringLiteral("张三丰"));
    // The subscriber block keeps the stored name while the entry block follows the text box.
    EXPECT_EQ(w->Gather().subscriber.name, QStringLiteral("张三"));

    // Relocation: the construction fee of the stored area comes along.
    fYeWu* moving = OpenPaying(5);
    EXPECT_EQ(moving->Gather().oldConstruction, 15000);
    EXPECT_EQ(moving->Gather().tabCaption, QStringLiteral("迁移"));

    // Nothing loaded: no subscriber and no TV record.
    moving->ClearAllCtl();
    const business::Session none = moving->Gather();
    // After ClearAllCtl, Gather reports no TV record and an empty subscriber number.
    EXPECT_FALSE(none.tv.exists);
    EXPECT_TRUE(none.subscriber.number.isEmpty());
}
