// What each document of the business window holds, position by position,
// built from values set by hand: the receipt's fixed items and its pairs per
// tab, the remark's cut, the card lines, the voucher and its total against
// the charge row, the work order, the reprint of a charge row, and the layout
// chosen for the voucher.
#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "ConfirmTestValues.h"
#include "business/ConfirmPlan.h"
#include "business/DocContent.h"

using business::Session;

// Items show as their text when a comparison fails.
static void PrintTo(const QVariant& item, std::ostream* os)
{
    *os << item.typeName() << " \"" << item.toString().toStdString() << '"';
}

namespace {

// A payment of three months from June (维护费 20 a month) by 王五.
Session Payment(int tab = 2)
{
    // Amounts are kept in cents, so the total of 6000 prints as 60.00 on every document; the
    // period 2024-06-01 to 2024-08-31 is what kMaint and PeriodText expect.
    Session v;
    v.tab = tab;
    v.tabCaption = QStringLiteral("缴费");
    v.today = QDate(2024, 5, 10);
    v.now = QDateTime(v.today, QTime(9, 30, 5));
    v.operatorName = QStringLiteral("王五");
    v.entry.serial = QStringLiteral("000001");
    v.entry.number = QStringLiteral("A0010001");
    v.entry.name = QStringLiteral("张三");
    v.entry.phone = QStringLiteral("5551234");
    v.entry.address = QStringLiteral("东街1号");
    v.entry.level = QStringLiteral("普通");
    v.entry.terminals = business::Typed::Of(QStringLiteral("2"));
    v.entry.enabled = business::Typed::Of(QStringLiteral("1"));
    v.openedOn = QDate(2020, 3, 1);
    v.workOrder = QStringLiteral("101");
    v.result.total = 6000;
    v.result.newEnd = QDate(2024, 8, 31);
    v.chargeNumber = QStringLiteral("124");
    v.result.periodStart = QDate(2024, 6, 1);
    v.result.dateEnd = QDate(2024, 5, 31);
    v.result.maintenanceWithoutLateFee = 6000;
    v.result.sngWeiHuFeiSUM = 6000;
    v.result.total = 6000;
    return v;
}

// The pairs of a receipt: the items after the nine fixed ones.
QVariantList Pairs(const QVariantList& receipt)
{
    // A receipt always starts with nine fixed positions, so everything from index nine on is the
    // label and amount pairs; a receipt with only the fixed items gives an empty list.
    return receipt.mid(9);
}

// Builds the expected list inline; QVariant equality also compares types, so writing 45.5 rather
// than "45.50" asserts that the item is a number and not text.
QVariantList L(std::initializer_list<QVariant> items)
{
    return QVariantList(items);
}

// The maintenance label as the receipt prints it for Payment's period: the new period's first day
// to its new end, joined by 至 with no spaces.
const QString kMaint = QStringLiteral("维护费(2024-06-01至2024-08-31)");

}  // namespace

// The setting is matched as text: only "0" to "3" written exactly choose 4, 8, 9 and 10. Empty,
// "4", a leading zero or a leading space all fall back to 8, the same mode as "1".
TEST(DocContent, VoucherModeFollowsTheSettingAsText)
{
    const struct {
        const char* setting;
        int mode;
    } cases[] = {{"0", 4}, {"1", 8}, {"2", 9}, {"3", 10}, {"", 8}, {"4", 8}, {"02", 8}, {" 2", 8}, {"abc", 8}};
    for (const auto& c : cases)
        EXPECT_EQ(business::VoucherMode(QString::fromUtf8(c.setting)), c.mode) << c.setting;
}

TEST(DocContent, ReceiptFixedItems)
{
    Session v = Payment();
    // The typed discount and the computed one in cents go together: 6000 − 500 = 5500, which is
    // why the receipt shows 55.00 and its amount in words is fifty-five yuan.
    v.entry.discount = business::Typed::Of(QStringLiteral("5.00"));
    v.result.discount = 500;
    v.entry.remark = QStringLiteral("abc");
    v.settings.receiptRemark = QStringLiteral("谢谢");
    const QVariantList r = business::ReceiptContent(v);
    ASSERT_GE(r.size(), 9);
    // Order of the fixed positions: subscriber number, name, charge number padded to six digits,
    // address, level, amount in words, amount, typed and standing remarks joined by a space,
    // operator.
    EXPECT_EQ(r.mid(0, 9), L({QStringLiteral("A0010001"), QStringLiteral("张三"), QStringLiteral("000124"),
                              QStringLiteral("东街1号"), QStringLiteral("普通"), QStringLiteral("伍拾伍元整"),
                              QStringLiteral("55.00"), QStringLiteral("abc 谢谢"), QStringLiteral("王五")}));

    // Nothing filled in: every fixed position is still there.
    const QVariantList empty = business::ReceiptContent(Session());
    // An empty session still yields nine items: zero in words, "0.00", and a lone space because
    // the two empty remarks are still joined.
    EXPECT_EQ(empty, L({QString(), QString(), QString(), QString(), QString(), QStringLiteral("零元整"),
                        QStringLiteral("0.00"), QStringLiteral(" "), QString()}));

    // The charge number as "000000"; none stays empty.
    const struct {
        const char* number;
        const char* printed;
    } numbers[] = {{"124", "000124"}, {"", ""}, {"1234567", "1234567"}, {"0", "000000"}};
    // Zeros are added on the left up to six digits; an empty number stays empty, and a number
    // longer than six digits is printed whole, not cut.
    for (const auto& c : numbers) {
        v.chargeNumber = QString::fromUtf8(c.number);
        EXPECT_EQ(business::ReceiptContent(v).at(2).toString(), QString::fromUtf8(c.printed)) << c.number;
    }
}

TEST(DocContent, ReceiptRemarkIsCutAtFiftyCharacters)
{
    // Needs a surrogate pair in UTF-16, so the cases below can tell a cut by code points from a
    // cut by UTF-16 units.
    const QString ext = QString::fromUcs4(U"\U00020000");   // 𠀀, two UTF-16 units
    const struct {
        const char* name;
        QString typed, standing, printed;
    } cases[] = {
        {"both", QStringLiteral("abc"), QStringLiteral("谢谢"), QStringLiteral("abc 谢谢")},
        {"long", QString(40, QChar(u'甲')), QString(20, QChar(u'乙')),
         QString(40, QChar(u'甲')) + QLatin1Char(' ') + QString(9, QChar(u'乙'))},
        {"exactly 50", QString(49, QChar(u'a')), QString(), QString(49, QChar(u'a')) + QLatin1Char(' ')},
        // Characters outside the basic plane count once and are never split.
        {"wide last", QString(48, QChar(u'a')), ext + ext, QString(48, QChar(u'a')) + QLatin1Char(' ') + ext},
        {"wide all", ext.repeated(25), QString(30, QChar(u'谢')),
         ext.repeated(25) + QLatin1Char(' ') + QString(24, QChar(u'谢'))},
    };
    // Worked cut for "long": 40 + space + 20 = 61 characters, so only 9 of the standing remark fit
    // in 50. For "wide last", 48 + space + one wide character is 50 characters but 51 UTF-16
    // units, and the second wide character is dropped whole.
    for (const auto& c : cases) {
        Session v = Payment();
        v.entry.remark = c.typed;
        v.settings.receiptRemark = c.standing;
        const QString printed = business::ReceiptContent(v).at(7).toString();
        EXPECT_EQ(printed, c.printed) << c.name;
        // toUcs4 counts code points, the unit the limit of 50 applies to.
        EXPECT_LE(printed.toUcs4().size(), 50) << c.name;
    }
}

TEST(DocContent, ReceiptPairsByTab)
{
    const struct {
        const char* name;
        int tab;
        std::function<void(Session&)> set;
        QVariantList pairs;
    } cases[] = {
        {"payment", 2, [](Session&) {}, L({kMaint, QStringLiteral("60.00")})},
        {"discount 5.00", 2, [](Session& v) { v.entry.discount = business::Typed::Of(QStringLiteral("5.00"));
    // 500 cents shows as a negative pair, -5.00; a discount of 0 adds no pair at all.
    v.result.discount = 500; },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("优惠金额"), QStringLiteral("-5.00")})},
        {"discount 0", 2, [](Session& v) { v.entry.discount = business::Typed::Of(QStringLiteral("0.00"));
    v.result.discount = 0; }, L({kMaint, QStringLiteral("60.00")})},
        {"total 0", 2, [](Session& v) { v.result.total = 0; }, L({})},
        {"late fee", 2,
         [](Session& v) {
             v.result.sngXieNaJing = 300;
             v.result.total = 6300;
         },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("滞纳金"), QStringLiteral("3.00")})},
        {"opening", 1,
         [](Session& v) {
             // The opening's 初装费 comes from the fee table and its 建设费 from the computed result;
             // both print after maintenance in that order.
             v.fees.chuZhangFei = 10000;
             v.result.constructionFee = 15000;
         },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("初装费"), QStringLiteral("100.00"), QStringLiteral("建设费"),
            QStringLiteral("150.00")})},
        {"opening without construction", 1,
         [](Session& v) {
             v.fees.chuZhangFei = 10000;
             // With the construction setting off there is no 建设费 pair.
             v.settings.constructionFee = false;
         },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("初装费"), QStringLiteral("100.00")})},
        {"suspension", 3, [](Session& v) { v.result.businessFee = 1000; },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("报停费"), QStringLiteral("10.00")})},
        {"resumption", 4, [](Session& v) { v.result.businessFee = 800; },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("复机费"), QStringLiteral("8.00")})},
        {"resumption free", 4, [](Session&) {}, L({kMaint, QStringLiteral("60.00")})},
        {"resumption with balance", 4,
         [](Session& v) {
             v.settings.suspensionBalance = true;
             v.result.businessFee = 800;
             v.result.sngBaoTingYueZu = 1200;
             v.result.total = 5000;   // 60 + 8 + 12 − 30 kept from the suspension
         },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("复机费"), QStringLiteral("8.00"),
            QStringLiteral("报停线路维护费"), QStringLiteral("12.00"), QStringLiteral("历史余额"),
            QStringLiteral("-30.00")})},
        {"relocation", 5,
         [](Session& v) {
             v.result.businessFee = 2000;
             v.result.constructionFee = 7000;
         },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("迁移费"), QStringLiteral("20.00"), QStringLiteral("建设费"),
            QStringLiteral("70.00")})},
        {"relocation, same area", 5, [](Session& v) { v.result.businessFee = 2000; },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("迁移费"), QStringLiteral("20.00")})},
        {"transfer", 6, [](Session& v) { v.result.businessFee = 1500; },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("过户费"), QStringLiteral("15.00")})},
        {"extra terminal", 8, [](Session& v) { v.result.sngZengJiFeiSUM = 5000; },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("增机费"), QStringLiteral("50.00")})},
        {"restoration", 12,
         [](Session& v) {
             v.result.businessFee = 600;
             // The arrears pair is the only amount here held as a number, 45.5 from 4550 cents,
             // not as formatted text.
             v.result.sngZanGuaFei = 4550;
         },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("恢复费"), QStringLiteral("6.00"), QStringLiteral("历欠"), 45.5})},
        // Setting up a TV record shows maintenance, late fee and discount only.
        {"setup", 13,
         [](Session& v) {
             // The opening fees are set, yet tab 13 prints none of them; the discount pair shows
             // the typed "5" as "-5", not reformatted to two decimals.
             v.fees.chuZhangFei = 10000;
             v.result.constructionFee = 15000;
             v.result.sngXieNaJing = 200;
             v.entry.discount = business::Typed::Of(QStringLiteral("5"));
    v.result.discount = 500;
         },
         L({kMaint, QStringLiteral("60.00"), QStringLiteral("滞纳金"), QStringLiteral("2.00"), QStringLiteral("优惠金额"),
            QStringLiteral("-5")})},
    };
    for (const auto& c : cases) {
        // Each case starts from the same payment with only its tab changed, so every difference in
        // the pairs comes from the case's own setter.
        Session v = Payment(c.tab);
        c.set(v);
        EXPECT_EQ(Pairs(business::ReceiptContent(v)), c.pairs) << c.name;
    }
}

TEST(DocContent, CardLinesVoucherAndForm)
{
    Session v = Payment();
    // The late fee of 300 cents sits inside the 6300 maintenance total, which is how tabs other
    // than 8 carry it.
    v.result.sngXieNaJing = 300;
    v.result.sngWeiHuFeiSUM = 6300;

    EXPECT_EQ(business::PeriodText(v, QStringLiteral(" 至 ")), QStringLiteral("2024-06-01 至 2024-08-31"));
    EXPECT_EQ(business::BusinessLineContent(v, QStringLiteral("报停")),
              L({QDate(2024, 5, 10), QStringLiteral("报停"), QStringLiteral("01")}));
    // The payment line gives amounts in yuan as numbers: 63.0 with the late fee in it, then the
    // late fee 3.0 on its own.
    EXPECT_EQ(business::PaymentLineContent(v), L({QDate(2024, 5, 10), QStringLiteral("2024-06-01 至 2024-08-31"),
                                                  QStringLiteral("01"), 63.0, 3.0, QStringLiteral("王五")}));
    EXPECT_EQ(business::VoucherContent(v),
              L({QStringLiteral("A0010001"), QStringLiteral("张三"), QStringLiteral("1"), QStringLiteral("东街1号"),
                 QStringLiteral("2024-06-01 至 2024-08-31"), QDate(2024, 5, 10), 60.0, 3.0, 63.0, QStringLiteral("王五")}));
    // The registration form prints the opening date as ISO text rather than as a date item.
    EXPECT_EQ(business::RegistrationContent(v),
              L({QStringLiteral("000001"), QStringLiteral("A0010001"), QStringLiteral("张三"), QStringLiteral("5551234"),
                 QStringLiteral("2"), QStringLiteral("2020-03-01"), QStringLiteral("东街1号")}));

    // Tab 8 in arrears keeps the late fee out of its maintenance total; the
    // card still prints the maintenance with the late fee in it.
    v.tab = 8;
    // On tab 8 the late fee is added back for the card line and the voucher, so both still show
    // 63.0.
    v.result.sngWeiHuFeiSUM = 6000;
    EXPECT_EQ(business::PaymentLineContent(v).at(3), QVariant(63.0));
    EXPECT_EQ(business::VoucherContent(v).at(8), QVariant(63.0));

    const basPrintTv::InvoiceValues in = business::InvoiceContent(v);
    EXPECT_EQ(in.dateEnd, QDate(2024, 5, 31));
    EXPECT_EQ(in.dtpDSEnd, QStringLiteral("2024-08-31"));
    // Only the difference is checked: whatever the invoice holds as its sum, taking away its late
    // fee leaves the 60 yuan of maintenance.
    EXPECT_DOUBLE_EQ(in.sngWeiHuFeiSUM - in.sngXieNaJing, 60.0);
}

// The voucher's 合计 on values made by the fee computation: on a charge of
// maintenance alone it is what the charge row stores as taken, the discount
// off; where the charge holds more than the maintenance (the discount is the
// whole charge's) it stays the maintenance total. The fee and the late fee
// are never touched.
TEST(DocContent, VoucherTotalIsWhatTheMaintenanceChargeTook)
{
    using confirmtest::Form;
    const struct {
        const char* name;
        std::function<void(Form&)> set;
        double maintenance, lateFee, total;
        bool asStored;   // 合计 = the row's 实缴合计
    } cases[] = {
        {"payment", [](Form& f) { f.months = "3"; }, 60, 0, 60, true},
        {"payment, discount 5", [](Form& f) { f.months = "3"; f.discount = "5"; }, 60, 0, 55, true},
        {"payment, discount 0.00", [](Form& f) { f.months = "3"; f.discount = "0.00"; }, 60, 0, 60, true},
        {"in arrears, discount 2.50",
         [](Form& f) {
             // Ended in February and paying three months, this subscriber owes a late fee of 6
             // under Q*0.1; the voucher's 63.5 is 60 + 6 − 2.50.
             f.end = QDate(2024, 2, 29);
             f.months = "3";
             f.lateFormula = "Q*0.1";
             f.discount = "2.50";
         },
         60, 6, 63.5, true},
        {"opening, discount 30: the maintenance total",
         [](Form& f) {
             // Twelve months of 20 make 240; the discount of 30 is taken off the whole opening
             // charge, so the voucher keeps 240 and differs from the stored 实缴合计.
             f.tab = 1;
             f.months = "12";
             f.discount = "30";
         },
         240, 0, 240, false},
    };
    for (const auto& c : cases) {
        Form f;
        c.set(f);
        // Unlike the cases above, these sessions come from the real fee computation, so the
        // voucher is checked against the plan built from the same session.
        const Session v = confirmtest::Make(f);
        const QVariantList voucher = business::VoucherContent(v);
        ASSERT_EQ(voucher.size(), 10) << c.name;
        EXPECT_EQ(voucher.at(6), QVariant(c.maintenance)) << c.name;
        EXPECT_EQ(voucher.at(7), QVariant(c.lateFee)) << c.name;
        EXPECT_EQ(voucher.at(8), QVariant(c.total)) << c.name;

        const business::ConfirmPlan plan = business::BuildPlan(v);
        ASSERT_FALSE(plan.charges.empty()) << c.name;
        QVariant taken;
        // The charge row is a list of name and value pairs; if 实缴合计 were absent, taken would stay
        // invalid and read as 0.
        for (const auto& [name, value] : plan.charges.front())
            if (name == QStringLiteral("实缴合计"))
                taken = value;
        EXPECT_EQ(voucher.at(8).toDouble() == taken.toDouble(), c.asStored)
            << c.name << ": 实缴合计 " << taken.toDouble();
    }
}

TEST(DocContent, ReprintPrintsTheAmountOfTheLineItReplaces)
{
    const struct {
        const char* name;
        QVariant maintenance, secondary, lateFee;
        double amount, late;
    } cases[] = {
        {"all parts", 50.0, 10.0, 3.0, 63.0, 3.0},
        {"stored singles", double(19.99f), double(0.01f), QVariant(), 20.0, 0.0},
        {"null parts", QVariant(), QVariant(), QVariant(), 0.0, 0.0},
        {"refund", -40.0, 0.0, 0.0, -40.0, 0.0},
    };
    for (const auto& c : cases) {
        business::ChargeRow row;
        row.date = QDate(2024, 2, 3);
        row.period = QStringLiteral("2024-03-01至2024-05-31");
        row.item = QStringLiteral("01");
        row.maintenance = c.maintenance;
        row.secondary = c.secondary;
        row.lateFee = c.lateFee;
        row.chargeOperator = QStringLiteral("李会计");
        EXPECT_EQ(business::ReprintLineContent(row),
                  L({QDate(2024, 2, 3), QStringLiteral("2024-03-01至2024-05-31"), QStringLiteral("01"), c.amount, c.late,
                     QStringLiteral("李会计")}))
            << c.name;
    }
    // A row with nothing in it still fills all six places.
    EXPECT_EQ(business::ReprintLineContent(business::ChargeRow()),
              L({QString(), QString(), QString(), 0.0, 0.0, QString()}));
}

// The card replacement reprints the newest row that a payment line stands
// for: never a transfer's, a relocation's, a forced stop's or a card fee's,
// nor an automatic balance row.
TEST(DocContent, ReprintTakesOnlyRowsOfAPaymentLine)
{
    const struct {
        const char* type;
        const char* remark;
        bool reprinted;
    } cases[] = {
        {"电视缴费", "", true},
        {"电视开户", "新装", true},
        {"电视报停", "", true},
        {"电视复机", "已追缴暂挂费用", true},
        {"电视增机", "", true},
        {"电视销户", "", true},
        {"电视恢复", "已追缴暂挂费用", true},
        {"电视过户", "", false},
        {"电视迁移", "", false},
        {"电视强停", "", false},
        {"电视补卡", "", false},
        {"电视报停", "记入暂挂费用的系统自动记录", false},
        {"电视复机", "记入报停期间月租费用的系统自动记录", false},
        {"缴费", "", false},
        {"", "", false},
    };
    // Type and remark decide together: an 电视报停 or 电视复机 row is refused when its remark marks it as
    // an automatic row, and a bare 缴费 type never matches.
    for (const auto& c : cases)
        EXPECT_EQ(business::ReprintsAsPayment(QString::fromUtf8(c.type), QString::fromUtf8(c.remark)), c.reprinted)
            << c.type << " / " << c.remark;
}

TEST(DocContent, WorkOrderHoldsTheOldAddressOnlyOnRelocation)
{
    // The old address is set on a suspension to show that tabs other than relocation ignore it.
    Session v = Payment(3);
    v.tabCaption = QStringLiteral("报停");
    v.oldAddress = QStringLiteral("西街9号");
    const QVariantList common{QStringLiteral("101"),     QStringLiteral("电视"),    QStringLiteral("报停"),
                              QStringLiteral("张三"),    QStringLiteral("A0010001"), QString(),
                              QStringLiteral("5551234"), QStringLiteral("2"),       QStringLiteral("1"),
                              QDateTime(QDate(2024, 5, 10), QTime(9, 30, 5)),        QStringLiteral("王五")};
    // Eleven shared positions, the time taken from now, then the current address last.
    EXPECT_EQ(business::WorkOrderContent(v), common + L({QStringLiteral("东街1号")}));

    v.tab = 5;
    v.tabCaption = QStringLiteral("迁移");
    QVariantList relocation = common;
    relocation[2] = QStringLiteral("迁移");
    // On relocation the old address is inserted before the current one, so the list grows to
    // thirteen items.
    EXPECT_EQ(business::WorkOrderContent(v), relocation + L({QStringLiteral("西街9号"), QStringLiteral("东街1号")}));
}
