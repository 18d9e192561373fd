// Confirming the transactions of a loaded subscriber (tabs 2 to 8, 11, 12):
// the documents print in their order before the final question, Yes writes
// every row and field the transaction lays down, and No leaves the file as
// it was, but for the numbers reserved for the papers.
#include "fYeWuConfirmSupport.h"

#include <QComboBox>

#include <algorithm>

using namespace yewutest;
using namespace confirmtest;

namespace {

const QString kS1 = QStringLiteral("000001");
const QString kN1 = QStringLiteral("A0010001");
const QString kS2 = QStringLiteral("000002");
const QString kN2 = QStringLiteral("A0010002");

// Runs one statement on the main database. The SQL literals are UTF-8 source text, so they go
// through fromUtf8 to keep the Chinese table and column names intact.
void exec(const char* sql, const QVariantList& params = {})
{
    dbMain->Execute(QString::fromUtf8(sql), params);
}

// Stores a subscriber row. Phone, ID number, opening date and 原用户名 are fixed, so only the fields a
// case changes or compares differ between subscribers.
void subscriber(const QString& serial, const QString& number, const char* name, const char* address,
                const char* area)
{
    exec(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","身份证号","用户地址","区域名称","开户日期","原用户名")
            VALUES (?,?,?,'13900000001','110101198001010011',?,?,'2020-03-01','前户主'))",
         {serial, number, QString::fromUtf8(name), QString::fromUtf8(address), QString::fromUtf8(area)});
}

// The TV record: terminals, 选通, the end of the paid period, and what the
// last business left.
void tv(const QString& serial, int terminals, int xuantong, const char* end, const QVariant& stopped = QVariant(),
        const QVariant& business = QVariant(), const QVariant& pending = QVariant())
{
    // Every TV row shares 级别名称 '普通', 缴费月数 3, 施工单号 '77' and 备注 '备注一'. The expected charge rows copy
    // that 备注, and the resumption and restoration cases append to it. Null stopped, business or
    // pending leave those columns empty.
    exec(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","缴费日期","终止日期","缴费月数","操作时间",
                                   "业务类型","报停状态","暂挂费用","施工单号","备注")
            VALUES (?,'普通',?,?,'2024-02-03',?,3,'2024-02-03',?,?,?,'77','备注一'))",
         {serial, terminals, xuantong, QString::fromUtf8(end), business, stopped, pending});
}

// Focuses the box and types real key events, so the window's key handlers run as they would for a
// cashier. selectAll first makes the typed text replace what a line edit already holds instead of
// appending to it.
void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    QTest::keyClicks(box, text);
}

// One parametrised case. The expectations are written as changes over the rows read just before
// confirming, so every column not named must stay as it was.
struct TabCase {
    const char* name;
    int tab;
    QString serial, number;       // the subscriber loaded
    void (*file)();               // the subscriber as stored
    void (*enter)(fYeWu*);        // what the cashier types
    const char* total;            // the total due the window shows
    Row subscriberChanges, tvChanges;
    std::vector<Row> charges;     // the rows written, main row first (收费编号 filled in)
    std::vector<int> documents;   // layout modes printed, in order
    bool workOrder;               // System.ShiGongDan taken (100) for the TV record
    // When set, this value goes to SetSystem before the window opens. Only the balance-keeping
    // suspension uses it ("1"), and that is what splits its charge into two rows.
    const char* setting = nullptr;   // System\cekBaoTingYeZu
    const char* notice = nullptr;    // the alert after the commit
};

// googletest calls this to name the parameter in failure output, so a failing case shows its name
// instead of a byte dump.
void PrintTo(const TabCase& c, std::ostream* os)
{
    *os << c.name;
}

QDate d(int y, int m, int day) { return QDate(y, m, day); }
QString s(const char* text) { return QString::fromUtf8(text); }

std::vector<TabCase> cases()
{
    // The two columns every paying transaction stamps with today. The forced stop leaves 缴费日期
    // alone, so it lists its changes without this.
    const Row paidToday{{s("缴费日期"), kToday}, {s("操作时间"), kToday}};
    return {
        {"payment", 2, kS1, kN1,
         [] {
             subscriber(kS1, kN1, "张三", "东街1号", "城东");
             tv(kS1, 2, 2, "2024-05-31");
             // The discount code 01234 is worth 5 for serial 000001. It shows up as 优惠金额 -5, so
             // the charge is 60 + 15 = 75 due and 75 - 5 = 70 paid.
             exec(R"(INSERT INTO "youhui" ("授权码","用户流水号","优惠金额","备注") VALUES ('01234','000001',5,'x'))");
         },
         [](fYeWu* w) {
             typeInto(w->txtYWMonth, QStringLiteral("3"));
             typeInto(w->txtYWshouCanMa, QStringLiteral("01234"));
         },
         "75", {},
         With(paidToday, {{s("终止日期"), d(2024, 8, 31)}, {s("缴费月数"), 3}, {s("业务类型"), s("缴费")}}),
         {Charge({{s("用户编号"), kN1}, {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                  {s("业务类型"), s("电视缴费")}, {s("维护费"), 60}, {s("付终端费"), 15}, {s("滞纳金"), 0},
                  {s("应收合计"), 75}, {s("优惠金额"), -5}, {s("实缴合计"), 70},
                  {s("服务期限"), s("2024-06-01至2024-08-31")}, {s("备注"), s("备注一")}})},
         {3, 8}, false},
        {"suspension paid ahead", 3, kS1, kN1, [] {
             subscriber(kS1, kN1, "张三", "东街1号", "城东");
             // The period is paid well ahead. The suspension refunds 维护费 -60 and takes the 电视报停
             // fee of 10 set in SetUp, so 10 - 60 = -50 is shown and paid back.
             tv(kS1, 1, 1, "2024-08-31");
         },
         [](fYeWu*) {}, "-50", {},
         With(paidToday, {{s("终止日期"), d(2024, 5, 31)}, {s("缴费月数"), -3}, {s("业务类型"), s("报停")},
                          {s("报停状态"), true}, {s("施工单号"), s("100")}}),
         {Charge({{s("用户编号"), kN1}, {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                  {s("业务类型"), s("电视报停")}, {s("业务费"), 10}, {s("维护费"), -60}, {s("付终端费"), 0},
                  {s("滞纳金"), 0}, {s("应收合计"), -50}, {s("优惠金额"), 0}, {s("实缴合计"), -50},
                  {s("服务期限"), s("2024-06-01至2024-08-31")}, {s("备注"), s("备注一")}})},
         {2, 3, 8, 5}, true},
        {"suspension keeping the balance", 3, kS1, kN1, [] {
             subscriber(kS1, kN1, "张三", "东街1号", "城东");
             tv(kS1, 1, 1, "2024-08-31");
         },
         [](fYeWu*) {}, "-50", {},
         With(paidToday, {{s("终止日期"), d(2024, 5, 31)}, {s("缴费月数"), -3}, {s("业务类型"), s("报停")},
                          {s("报停状态"), true}, {s("暂挂费用"), -50}, {s("施工单号"), s("100")}}),
         {Charge({{s("用户编号"), kN1}, {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                  {s("业务类型"), s("电视报停")}, {s("业务费"), 10}, {s("维护费"), -60}, {s("付终端费"), 0},
                  {s("滞纳金"), 0}, {s("应收合计"), -50}, {s("优惠金额"), 0}, {s("实缴合计"), 0},
                  {s("服务期限"), s("2024-06-01至2024-08-31")}, {s("备注"), s("备注一")}}),
          Charge({{s("用户编号"), kN1}, {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                  {s("业务类型"), s("电视报停")}, {s("维护费"), 50}, {s("滞纳金"), 0}, {s("应收合计"), 50},
                  {s("优惠金额"), 0}, {s("实缴合计"), 0}, {s("服务期限"), s("2024-06-01至2024-08-31")},
                  {s("备注"), s("记入暂挂费用的系统自动记录")}})},
         {2, 3, 8, 5}, true, "1"},
        {"resumption", 4, kS1, kN1, [] {
             subscriber(kS1, kN1, "张三", "东街1号", "城东");
             // A suspended record: 报停状态 true and last business 报停. Resuming for two months charges
             // 40 plus the 电视复机 fee of 12, which gives 52.
             tv(kS1, 1, 1, "2024-03-31", true, s("报停"));
         },
         [](fYeWu* w) { typeInto(w->txtYWMonth, QStringLiteral("2")); }, "52", {},
         With(paidToday, {{s("终止日期"), d(2024, 7, 31)}, {s("缴费月数"), 2}, {s("业务类型"), s("复机")},
                          {s("报停状态"), false}, {s("暂挂费用"), 0}, {s("施工单号"), s("100")}}),
         {Charge({{s("用户编号"), kN1}, {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                  {s("业务类型"), s("电视复机")}, {s("业务费"), 12}, {s("维护费"), 40}, {s("付终端费"), 0},
                  {s("滞纳金"), 0}, {s("应收合计"), 52}, {s("优惠金额"), 0}, {s("实缴合计"), 52},
                  {s("服务期限"), s("2024-06-01至2024-07-31")}, {s("备注"), s("备注一已追缴暂挂费用")}})},
         {2, 3, 8, 5}, true},
        {"relocation into a dearer area under a district number", 5, kS2, kN2, [] {
             subscriber(kS2, kN2, "李四", "西街2号", "城西");
             tv(kS2, 1, 1, "2024-05-31");
         },
         [](fYeWu* w) {
             // Fields the test only checks in the written rows are set directly. The month count
             // is typed, because its key handling works out the total due.
             w->txtBanHao->setText(QStringLiteral("A0010007"));
             w->txtAddress->setText(QStringLiteral("北路9号"));
             w->cboQiYi->setEditText(QStringLiteral("城东"));
             typeInto(w->txtYWMonth, QStringLiteral("1"));
         },
         "120",
         {{s("用户地址"), s("北路9号")}, {s("用户编号"), s("A0010007")}, {s("区域名称"), s("城东")},
          {s("原用户名"), s("李四 原址:西街2号")}, {s("小区名称"), s("东一小区")}},
         With(paidToday, {{s("终止日期"), d(2024, 6, 30)}, {s("缴费月数"), 1}, {s("业务类型"), s("迁移")},
                          {s("施工单号"), s("100")}}),
         {Charge({{s("用户编号"), s("A0010007")}, {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                  {s("业务类型"), s("电视迁移")}, {s("业务费"), 30}, {s("建设费"), 70}, {s("维护费"), 20},
                  {s("付终端费"), 0}, {s("滞纳金"), 0}, {s("应收合计"), 120}, {s("优惠金额"), 0},
                  {s("实缴合计"), 120}, {s("服务期限"), s("2024-06-01至2024-06-30")}, {s("备注"), s("备注一")}})},
         {1, 2, 3, 8, 5}, true},
        {"transfer to a new holder", 6, kS1, kN1, [] {
             subscriber(kS1, kN1, "张三", "东街1号", "城东");
             tv(kS1, 1, 1, "2024-05-31");
         },
         [](fYeWu* w) {
             w->txtName->setText(QStringLiteral("王五"));
             w->txtDianHua->setText(QStringLiteral("13800000002"));
             w->txtShenFenZheng->setText(QStringLiteral("110101199001011234"));
             w->txtAddress->setText(QStringLiteral("东街1号之二"));
             typeInto(w->txtYWMonth, QStringLiteral("1"));
         },
         "40",
         {{s("用户名称"), s("王五")}, {s("电话号码"), s("13800000002")}, {s("原用户名"), s("张三 原址:东街1号")},
          {s("身份证号"), s("110101199001011234")}, {s("用户地址"), s("东街1号之二")}},
         With(paidToday, {{s("终止日期"), d(2024, 6, 30)}, {s("缴费月数"), 1}, {s("业务类型"), s("过户")},
                          {s("施工单号"), s("100")}}),
         {Charge({{s("用户编号"), kN1}, {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                  {s("业务类型"), s("电视过户")}, {s("业务费"), 20}, {s("维护费"), 20}, {s("付终端费"), 0},
                  {s("滞纳金"), 0}, {s("应收合计"), 40}, {s("优惠金额"), 0}, {s("实缴合计"), 40},
                  {s("服务期限"), s("2024-06-01至2024-06-30")}, {s("备注"), s("备注一")}})},
         {1, 2, 3, 8}, true, nullptr, "成功更新用户信息！"},
        {"change of the holder's details and level", 7, kS1, kN1, [] {
             subscriber(kS1, kN1, "张三", "东街1号", "城东");
             tv(kS1, 1, 1, "2024-05-31");
         },
         [](fYeWu* w) {
             w->txtName->setText(QStringLiteral("张三丰"));
             w->txtDianHua->setText(QStringLiteral("13800000003"));
             w->txtShenFenZheng->setText(QStringLiteral("110101199001015678"));
             w->txtAddress->setText(QStringLiteral("东街3号"));
             w->cboDSJiBue->setEditText(QStringLiteral("高级"));
         },
         "0",
         {{s("用户名称"), s("张三丰")}, {s("电话号码"), s("13800000003")}, {s("身份证号"), s("110101199001015678")},
          {s("用户地址"), s("东街3号")}},
         {{s("级别名称"), s("高级")}}, {}, {1}, false, nullptr, "成功更新用户信息！"},
        {"two more terminals, one more 选通", 8, kS1, kN1, [] {
             subscriber(kS1, kN1, "张三", "东街1号", "城东");
             tv(kS1, 1, 1, "2024-05-31");
         },
         [](fYeWu* w) {
             w->txtDSzhongduan->setText(QStringLiteral("3"));
             w->txtDSxuantong->setText(QStringLiteral("2"));
             typeInto(w->txtYWMonth, QStringLiteral("1"));
         },
         "125", {},
         With(paidToday, {{s("终止日期"), d(2024, 6, 30)}, {s("缴费月数"), 1}, {s("终端数量"), 3}, {s("选通数量"), 2},
                          {s("业务类型"), s("增机")}, {s("施工单号"), s("100")}}),
         {Charge({{s("用户编号"), kN1}, {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                  {s("业务类型"), s("电视增机")}, {s("增机费"), 100}, {s("维护费"), 20}, {s("付终端费"), 5},
                  {s("滞纳金"), 0}, {s("应收合计"), 125}, {s("优惠金额"), 0}, {s("实缴合计"), 125},
                  {s("服务期限"), s("2024-06-01至2024-06-30")}, {s("备注"), s("备注一")}})},
         {1, 2, 3, 8, 5}, true},
        {"forced stop in arrears", 11, kS1, kN1, [] {
             subscriber(kS1, kN1, "张三", "东街1号", "城东");
             tv(kS1, 1, 1, "2024-01-31");
             // Gives the 普通 level a late-fee formula. The forced stop's 滞纳金 of 8 is parked in 暂挂费用
             // and nothing is paid (实缴合计 0).
             exec(R"(UPDATE "电视费用" SET "滞纳金计算方式" = 'Q*0.1' WHERE "级别名称" = '普通')");
         },
         [](fYeWu*) {}, "8", {},
         {{s("操作时间"), kToday}, {s("业务类型"), s("强停")}, {s("报停状态"), true}, {s("暂挂费用"), 8},
          {s("施工单号"), s("100")}},
         {Charge({{s("用户编号"), kN1}, {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                  {s("业务类型"), s("电视强停")}, {s("业务费"), 0}, {s("付终端费"), 0}, {s("滞纳金"), 8},
                  {s("应收合计"), 8}, {s("优惠金额"), 0}, {s("实缴合计"), 0},
                  {s("服务期限"), s("2024-02-01至2024-01-31")}, {s("备注"), s("备注一")}})},
         {5}, true},
        {"restoration collecting the parked charges", 12, kS1, kN1, [] {
             subscriber(kS1, kN1, "张三", "东街1号", "城东");
             // Forced stop with 86.5 parked. Restoration folds it into 业务费 with the 电视恢复 fee of 20
             // (86.5 + 20 = 106.5), and adds 40 for two months: 146.5.
             tv(kS1, 1, 1, "2024-01-31", true, s("强停"), 86.5);
         },
         [](fYeWu* w) { typeInto(w->txtYWMonth, QStringLiteral("2")); }, "146.5", {},
         With(paidToday, {{s("终止日期"), d(2024, 7, 31)}, {s("缴费月数"), 2}, {s("业务类型"), s("恢复")},
                          {s("报停状态"), false}, {s("暂挂费用"), 0}, {s("施工单号"), s("100")}}),
         {Charge({{s("用户编号"), kN1}, {s("用户区域"), s("城东")}, {s("用户级别"), s("普通")},
                  {s("业务类型"), s("电视恢复")}, {s("业务费"), 106.5}, {s("维护费"), 40}, {s("付终端费"), 0},
                  {s("滞纳金"), 0}, {s("应收合计"), 146.5}, {s("优惠金额"), 0}, {s("实缴合计"), 146.5},
                  {s("服务期限"), s("2024-06-01至2024-07-31")}, {s("备注"), s("备注一已追缴暂挂费用")}})},
         {2, 3, 8, 5}, true},
    };
}

// The fixture shared by both tests below. Each test runs once per entry of cases().
class Tabs : public ConfirmWindow, public ::testing::WithParamInterface<TabCase> {
protected:
    // The subscriber of the case loaded on its tab, the cashier's entries
    // made, and the fields walked until the next press reaches the
    // transaction.
    fYeWu* Ready(const TabCase& c)
    {
        // The case's rows and setting are stored first. Only then is the tab opened, the serial
        // loaded and the cashier's entries typed.
        c.file();
        if (c.setting)
            SetSystem(QStringLiteral("cekBaoTingYeZu"), QString::fromUtf8(c.setting));
        fYeWu* w = Open(c.tab);
        Load(w, c.serial);
        EXPECT_TRUE(w->YongHuLoaded());
        c.enter(w);
        return w;
    }
    static QString FinalQuestion(const char* caption)
    {
        // The exact text of the final question for a caption. Desk recognises it by its kFinal
        // start, and both tests compare the whole text.
        return kFinal + QString::fromUtf8(caption)
               + QStringLiteral("'操作， 按下‘是’确认您的操作，‘否’允许您修改或放弃操作(刚才操作将无效)。完成后继续下一位");
    }
};

// Captions indexed by tab number; index 0 is empty, and indexes 1 to 13 match the tabs.
const char* const kCaptions[14] = {"", "开户", "缴费", "报停", "复机", "迁移", "过户", "变更",
                                   "增机", "补卡", "销户", "强停", "恢复", "设置"};

}  // namespace

TEST_P(Tabs, YesWritesEveryRowOfTheTransaction)
{
    const TabCase& c = GetParam();
    // Built before the window opens, so every document printed from here on is recorded with its
    // mode and items.
    Documents documents;
    fYeWu* w = Ready(c);
    // Snapshots taken after the entries but before any press: the baseline the expected changes
    // are applied to.
    const Row subscriber = Subscriber(c.serial);
    const Row tvRow = Tv(c.serial);
    const long chargesBefore = Count(R"(SELECT count(*) FROM "收费资料")");
    const std::string archive = TableText(QStringLiteral("销户资料"));

    // Installed only now, so questions asked while loading and typing go to the fixture's
    // answerer, not this one.
    Desk desk;
    // On failure the message lists every question asked and every notice shown, which tells where
    // the walk stopped.
    ASSERT_GT(Confirm(w, desk), 0) << desk.Texts().join(QStringLiteral(" / ")).toStdString()
                                   << notices.Texts().join(QStringLiteral(" / ")).toStdString();
    ASSERT_EQ(desk.finals, 1);
    const platform::DialogRequest* final = desk.Find(kFinal);
    EXPECT_EQ(final->text, FinalQuestion(kCaptions[c.tab]));
    EXPECT_EQ(final->icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(documents.Modes(), c.documents);

    EXPECT_TRUE(SameRow(Subscriber(c.serial), With(subscriber, c.subscriberChanges)));
    EXPECT_TRUE(SameRow(Tv(c.serial), With(tvRow, c.tvChanges)));
    // The relocation gives the subscriber a new 用户编号, and its charge rows are written under that
    // number, so the new one is searched.
    const QString number = c.subscriberChanges.count(QStringLiteral("用户编号"))
                               ? c.subscriberChanges.at(QStringLiteral("用户编号")).toString()
                               : c.number;
    const std::vector<Row> written = Charges(number);
    ASSERT_EQ(written.size(), c.charges.size());
    // Together with the size check, this proves no charge row went under any other number.
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料")"), chargesBefore + long(c.charges.size()));
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        // Row 0 must carry the number the window reserved and printed. Later rows keep whatever
        // number the database gave them.
        Row expected = c.charges[i];
        // The main row carries the number its voucher printed.
        expected[QStringLiteral("收费编号")] =
            i == 0 ? QVariant(w->Values().chargeNumber.toLongLong()) : written[i].at(QStringLiteral("收费编号"));
        EXPECT_TRUE(SameRow(written[i], expected));
    }
    // For cases printing the voucher (mode 8), item 2 of its last print is the charge number
    // padded to six digits, e.g. 42 becomes "000042".
    if (std::count(c.documents.begin(), c.documents.end(), 8)) {
        const Documents::Printed* voucher = documents.Last(8);
        ASSERT_NE(voucher, nullptr);
        ASSERT_GE(voucher->items.size(), 3);
        EXPECT_EQ(voucher->items[2].toString(),
                  QStringLiteral("%1").arg(written[0].at(QStringLiteral("收费编号")).toLongLong(), 6, 10, QLatin1Char('0')));
    }

    // The work-order counter moved on once for the number the record took;
    // the card lines printed moved their counters on with the transaction.
    EXPECT_EQ(SystemValue("ShiGongDan").toInt(), c.workOrder ? 101 : 100);
    const auto printedMode = [&](int mode) {
        return std::count(c.documents.begin(), c.documents.end(), mode);
    };
    // PrintRecord counts the business sheets (mode 2) and payment receipts (mode 3) printed for
    // the serial. Every case prints each at most once, so expected counts are 0 or 1.
    EXPECT_TRUE(SameRow(ReadRow(QStringLiteral(R"(SELECT * FROM "PrintRecord" WHERE "流水号" = ?)"), {c.serial}),
                        {{QStringLiteral("流水号"), c.serial},
                         {QStringLiteral("业务打印"), int(printedMode(2))},
                         {QStringLiteral("缴费打印"), int(printedMode(3))}}));
    // None of these transactions may archive the subscriber, so 销户资料 must be byte-for-byte as
    // before.
    EXPECT_EQ(TableText(QStringLiteral("销户资料")), archive);
    // Only the relocation (tab 5) draws a number from district A001. Every other tab must leave
    // its counter at 7.
    EXPECT_EQ(Count(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = 'A001')"), c.tab == 5 ? 8 : 7);

    // The window is ready for the next subscriber.
    EXPECT_FALSE(w->YongHuLoaded());
    // A cleared window has no subscriber, empty fields and both buttons disabled, ready for the
    // next cashier.
    EXPECT_TRUE(w->txtName->text().isEmpty());
    EXPECT_TRUE(w->txtBanHao->text().isEmpty());
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_FALSE(w->cmdCancel->isEnabled());
    // Only the transfer and detail-change cases announce success. Every other case must not show
    // that notice.
    if (c.notice)
        EXPECT_TRUE(notices.Has(QString::fromUtf8(c.notice), sndInfo)) << notices.Texts().join(' ').toStdString();
    else
        EXPECT_FALSE(notices.Has(QStringLiteral("成功更新用户信息！"), sndInfo));
}

TEST_P(Tabs, NoWritesNothingAndKeepsTheWindowAndItsNumbers)
{
    const TabCase& c = GetParam();
    Documents documents;
    fYeWu* w = Ready(c);
    Desk desk;
    // The first press walk ends at a No: nothing may be written, and the window keeps what the
    // cashier entered.
    desk.finalYes = false;
    // The fields walked and the papers printed: the window as the operator
    // left it at the final question.
    ASSERT_GT(Confirm(w, desk), 0) << desk.Texts().join(QStringLiteral(" / ")).toStdString();
    // Baseline taken after the first No, so it covers whatever the walk and the printing already
    // changed before the question.
    const std::string before = Tables({"用户资料", "电视资料", "收费资料", "销户资料", "PrintRecord"});
    // A fingerprint of the window: each line edit, label and combo text, each widget's Tag
    // property, and whether a subscriber is loaded and OK is enabled.
    const auto state = [&] {
        QStringList out;
        for (QWidget* box : w->findChildren<QWidget*>()) {
            if (auto* edit = qobject_cast<QLineEdit*>(box))
                out << box->objectName() + QLatin1Char('=') + edit->text();
            else if (auto* label = qobject_cast<QLabel*>(box))
                out << box->objectName() + QLatin1Char('=') + label->text();
            else if (auto* combo = qobject_cast<QComboBox*>(box))
                out << box->objectName() + QLatin1Char('=') + combo->currentText();
            // Tag is recorded for every child widget, not just editors, because values the window
            // keeps in Tag must also survive a No.
            out << box->objectName() + QStringLiteral(".Tag=") + box->property("Tag").toString();
        }
        out << QString::number(w->YongHuLoaded()) << QString::number(w->cmdOk->isEnabled());
        return out;
    };
    const QStringList window = state();
    const QString number = w->Values().chargeNumber;
    const QString workOrder = w->lblShiGongDan->text();
    // Cleared so that only the documents printed by the second press are compared with the case's
    // order.
    documents.printed.clear();

    // The next press goes straight to the transaction: every field was walked.
    ASSERT_EQ(Confirm(w, desk, 1), 1);
    // Two final questions in all: one per press, each answered No.
    EXPECT_EQ(desk.finals, 2);
    EXPECT_EQ(documents.Modes(), c.documents);
    EXPECT_EQ(Tables({"用户资料", "电视资料", "收费资料", "销户资料", "PrintRecord"}), before);
    EXPECT_EQ(state(), window);
    // The same numbers went on the papers again, and no number more was taken.
    EXPECT_EQ(w->Values().chargeNumber, number);
    EXPECT_EQ(w->lblShiGongDan->text(), workOrder);
    // Only the detail change (tab 7) writes no charge and so reserves no charge number.
    EXPECT_EQ(number.isEmpty(), c.charges.empty());
    const bool workOrderPrinted = std::count(c.documents.begin(), c.documents.end(), 5) > 0;
    // The work-order counter moves from 100 to 101 whenever the work order (mode 5) prints. A No
    // does not give the number back.
    EXPECT_EQ(SystemValue("ShiGongDan").toInt(), workOrderPrinted ? 101 : 100);
    if (workOrderPrinted) {
        EXPECT_EQ(workOrder, QStringLiteral("100"));
    }
    if (!number.isEmpty()) {
        // The reserved charge number equals the table's last autoincrement value. It was taken
        // from sqlite_sequence even though no charge row stayed.
        EXPECT_EQ(Next("收费资料"), number.toLongLong());
    }
    // The relocation's number was taken from its district before anything
    // was written, and stays taken.
    EXPECT_EQ(Count(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = 'A001')"), c.tab == 5 ? 8 : 7);
    // A No must not announce success, even on the tabs that do so after a Yes.
    EXPECT_FALSE(notices.Has(QStringLiteral("成功更新用户信息！"), sndInfo));
}

INSTANTIATE_TEST_SUITE_P(EachTab, Tabs, ::testing::ValuesIn(cases()), [](const auto& info) {
    // Test names are built from the tab and case index, because googletest names allow only
    // letters, digits and underscores, and most case names contain spaces.
    return "tab" + std::to_string(info.param.tab) + "_" + std::to_string(info.index);
});
