// What each tab's confirmation writes, read from the plan without a screen or
// a database: every row, field and value, per tab, from the window's values
// as the fee computation left them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "ConfirmTestValues.h"
#include "platform/Error.h"

using namespace business;
using namespace confirmtest;

namespace {

// The three columns every charge row starts with, for the subscriber of the values.
Row Head(const char* number = "01010005", const char* area = "城东")
{
    // Row is keyed by field name, so these three pairs become keys; a case that moves the
    // subscriber passes its new number and area, as the 迁移 cases do, and the level is always "普通".
    return {{"用户编号", number}, {"用户区域", area}, {"用户级别", "普通"}};
}

Row With(Row row, const Row& more)
{
    // Each key of more replaces the same key in row or is added, so the later argument wins; row
    // arrives by value, so the caller's row is left as it was.
    for (const auto& [k, v] : more)
        row[k] = v;
    return row;
}

// The fields every charge row of a business transaction ends with.
Row Tail(const char* period, const char* remark = "")
{
    // The date and the operator are the ones every expected row shares; only the period and the
    // remark differ between cases.
    return {{"服务期限", period}, {"服务项目", "01"}, {"收费日期", "2024-05-10"}, {"操作员", "王芳"}, {"备注", remark}};
}

Row Charge(const Row& fields, const char* period, const char* remark = "", const char* number = "01010005",
           const char* area = "城东")
{
    // The case's own fields are merged last, so any of them would replace a Head or Tail column of
    // the same name.
    return With(With(Head(number, area), Tail(period, remark)), fields);
}

// One tab's confirmation: set adjusts the form before Make; an empty subscriber, tv or charges row
// means that part is not compared, except that tab 7 with no charges must produce none.
struct Case {
    const char* name;
    int tab;
    std::function<void(Form&)> set;
    Row subscriber;              // empty: no subscriber fields
    Row tv;
    // One expected row per charge row, in order; the counts must match before any row is compared.
    std::vector<Row> charges;
    std::function<void(const ConfirmPlan&)> more = nullptr;
    // Passed to BuildPlan as its second argument; only the 销户 case that deletes the subscriber
    // sets it.
    bool deleteSubscriber = false;
};

// The 流水号 here is the serial the loop checks on every plan, whatever the tab.
const Row kSubscriber = {{"流水号", "000123"},   {"用户编号", "01010005"}, {"用户名称", "张三"},
                         {"电话号码", "5551234"}, {"原用户名", "前户主"},   {"身份证号", "110101199001011234"},
                         {"用户地址", "一街1号"}, {"区域名称", "城东"},     {"开户日期", "2024-05-10"},
                         {"小区名称", "幸福小区"}};

// The parts add up: 300 + 180 + 100 + 60 + 100 make the 740 due, and the discount of 30 leaves 710
// paid.
const Row kOpeningCharge = {{"初装费", "300"},   {"维护费", "180"},      {"增机费", "100"},
                            {"付终端费", "60"},  {"建设费", "100"},      {"业务类型", "电视开户"},
                            {"应收合计", "740"}, {"实缴合计", "710"},    {"优惠金额", "30"}};

// Twelve months from 2024-05-01 end on 2025-04-30, the same end the charge row's period names.
const Row kOpeningTv = {{"流水号", "000123"},       {"操作时间", "2024-05-10"}, {"级别名称", "普通"},
                        {"终端数量", "3"},          {"选通数量", "2"},          {"备注", "新装"},
                        {"终止日期", "2025-04-30"}, {"缴费日期", "2024-05-10"}, {"缴费月数", "12"},
                        {"业务类型", "开户"}};

// Shared by the 开户 cases and by 设置 (tab 13), which expects the same TV and charge rows as 开户.
void Opening(Form& f)
{
    f.weiHu = 15;
    f.terminals = "3";
    f.xuantong = "2";
    f.months = "12";
    f.discount = "30";
    f.remark = "新装";
}

void ExpectWorkOrder(const ConfirmPlan& p, WorkOrderOp op, bool onTv)
{
    // Both the operation and whether it targets the TV record are checked, since 销户 searches but
    // not on the TV record.
    EXPECT_EQ(p.workOrder, op);
    EXPECT_EQ(p.workOrderOnTv, onTv);
}

TEST(ConfirmPlan, EveryTabWritesItsRowsFieldsAndValues)
{
    const QString longRemark = QString(100, QChar(0x5907));   // "备" × 100
    // The 复机 case expects the charge row's remark cut to these 80 characters, while its TV row
    // keeps all 100.
    const std::string remark80 = QString(80, QChar(0x5907)).toStdString();
    const std::string remark80ZanGua = remark80 + "已追缴暂挂费用";
    const Case cases[] = {
        {"开户: 3 terminals, 2 选通, 12 months, discount 30, district numbering", 1,
         [](Form& f) {
             Opening(f);
             // With district numbering on, raiseDistrict is expected as 0101, the first four
             // characters of the default number 01010005.
             f.district = true;
         },
         kSubscriber, kOpeningTv,
         {With(With(Head(), Tail("2024-05-01至2025-04-30", "新装")), kOpeningCharge)},
         [](const ConfirmPlan& p) {
             EXPECT_EQ(p.subscriberOp, RowOp::Add);
             EXPECT_EQ(p.tvOp, RowOp::Add);
             EXPECT_EQ(p.raiseDistrict, QStringLiteral("0101"));
             EXPECT_TRUE(p.resetCards);
             // 开户 and 设置 are the only tabs that need not expect a TV record; the loop requires one
             // for every other tab.
             EXPECT_FALSE(p.expectTv);
             ExpectWorkOrder(p, WorkOrderOp::Search, true);
         }},
        {"开户 with the months box empty: no 付终端费, 维护费 0, the period unmoved", 1,
         [](Form& f) {
             // An empty months box moves nothing: no 付终端费, no maintenance and no new end, payment
             // date or month count on the TV row.
             f.months = "";
         },
         {}, {}, {},
         [](const ConfirmPlan& p) {
             const Row row = Dump(p.charges.at(0));
             EXPECT_EQ(row.count("付终端费"), 0u);
             EXPECT_EQ(row.at("维护费"), "0");
             EXPECT_EQ(row.at("应收合计"), "400");
             const Row tv = Dump(p.tv);
             // The three counts are summed, so any one of those fields being written fails the
             // check.
             EXPECT_EQ(tv.count("终止日期") + tv.count("缴费日期") + tv.count("缴费月数"), 0u);
             EXPECT_TRUE(p.raiseDistrict.isEmpty());
         }},
        {"开户 with cekJianSheFei off: no 建设费", 1,
         [](Form& f) {
             Opening(f);
             f.cekJianSheFei = "0";
         },
         {}, {}, {},
         [](const ConfirmPlan& p) {
             const Row row = Dump(p.charges.at(0));
             EXPECT_EQ(row.count("建设费"), 0u);
             // The inputs of Opening without the 100 of 建设费: 740 − 100 = 640.
             EXPECT_EQ(row.at("应收合计"), "640");
         }},
        {"设置: the open-account row, no subscriber row, no card reset", 13, Opening, {}, kOpeningTv,
         {With(With(Head(), Tail("2024-05-01至2025-04-30", "新装")), kOpeningCharge)},
         [](const ConfirmPlan& p) {
             EXPECT_EQ(p.subscriberOp, RowOp::None);
             EXPECT_FALSE(p.resetCards);
             ExpectWorkOrder(p, WorkOrderOp::Search, true);
         }},
        {"缴费 of 12 months with 2 选通: 维护费 240 and 付终端费 60 make the 300", 2,
         [](Form& f) {
             f.months = "12";
             f.xuantong = "2";
             // 维护费 240 and 付终端费 60 make 300 due; the discount of 10 leaves 290 paid, stored as
             // 优惠金额 -10.
             f.discount = "10";
         },
         {},
         {{"终止日期", "2025-05-31"}, {"缴费日期", "2024-05-10"}, {"缴费月数", "12"}, {"备注", ""},
          {"业务类型", "缴费"}, {"操作时间", "2024-05-10"}},
         {Charge({{"维护费", "240"}, {"付终端费", "60"}, {"滞纳金", "0"}, {"业务类型", "电视缴费"},
                  {"应收合计", "300"}, {"实缴合计", "290"}, {"优惠金额", "-10"}},
                 "2024-06-01至2025-05-31")},
         [](const ConfirmPlan& p) {
             ExpectWorkOrder(p, WorkOrderOp::None, false);
             ASSERT_TRUE(p.expectTv);
             // The record must still end on 2024-05-31 when written, one day before the period
             // this payment starts.
             EXPECT_EQ(p.expectTv->endDate, QDate(2024, 5, 31));
         }},
        {"缴费 in arrears: the late fee in its own column, the parts add up", 2,
         [](Form& f) {
             // Ending on 2024-02-29, three months run from 2024-03-01 to 2024-05-31; the late fee
             // of 6 and the 60 of maintenance make the 66 due.
             f.end = QDate(2024, 2, 29);
             f.months = "3";
             f.lateFormula = "Q*0.1";
         },
         {},
         {{"终止日期", "2024-05-31"}, {"缴费日期", "2024-05-10"}, {"缴费月数", "3"}, {"备注", ""},
          {"业务类型", "缴费"}, {"操作时间", "2024-05-10"}},
         {Charge({{"维护费", "60"}, {"付终端费", "0"}, {"滞纳金", "6"}, {"业务类型", "电视缴费"},
                  {"应收合计", "66"}, {"实缴合计", "66"}, {"优惠金额", "0"}},
                 "2024-03-01至2024-05-31")}},
        {"报停 paid ahead with cekBaoTingYeZu: balance kept, a second row books it", 3,
         [](Form& f) {
             f.weiHu = 15;
             // Paid to 2024-08-31, three months come back: 缴费月数 -3, 维护费 -45 at 15 a month, and
             // with 业务费 10 the due is 10 − 45 = -35.
             f.end = QDate(2024, 8, 31);
             // With the flag, the -35 is parked as 暂挂费用 and nothing is paid; the second row books
             // 35 against it under its own remark.
             f.cekBaoTingYeZu = "1";
         },
         {},
         {{"终止日期", "2024-05-31"}, {"缴费日期", "2024-05-10"}, {"缴费月数", "-3"}, {"备注", ""},
          {"业务类型", "报停"}, {"操作时间", "2024-05-10"}, {"报停状态", "True"}, {"暂挂费用", "-35"}},
         {Charge({{"业务费", "10"}, {"维护费", "-45"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视报停"},
                  {"应收合计", "-35"}, {"实缴合计", "0"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-08-31"),
          Charge({{"维护费", "35"}, {"应收合计", "35"}, {"滞纳金", "0"}, {"业务类型", "电视报停"},
                  {"实缴合计", "0"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-08-31", "记入暂挂费用的系统自动记录")},
         [](const ConfirmPlan& p) { ExpectWorkOrder(p, WorkOrderOp::Search, true); }},
        {"报停 paid ahead without cekBaoTingYeZu: the refund is paid out, no balance", 3,
         [](Form& f) {
             f.weiHu = 15;
             // Without the flag the same -35 is paid out as 实缴合计 and the record parks nothing.
             f.end = QDate(2024, 8, 31);
         },
         {},
         {{"终止日期", "2024-05-31"}, {"缴费日期", "2024-05-10"}, {"缴费月数", "-3"}, {"备注", ""},
          {"业务类型", "报停"}, {"操作时间", "2024-05-10"}, {"报停状态", "True"}},
         {Charge({{"业务费", "10"}, {"维护费", "-45"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视报停"},
                  {"应收合计", "-35"}, {"实缴合计", "-35"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-08-31")}},
        {"复机 collects what was pending and the months stopped (second row); remark cut to 80", 4,
         [&](Form& f) {
             f.stopped = true;
             f.businessType = "报停";
             f.parked = 12.5;
             f.end = QDate(2024, 2, 29);
             f.cekBaoTingYeZu = "1";
             f.suspendedMonthlyFee = "3";
             // The 76.5 due is 业务费 15, 维护费 40, the 12.5 parked and the 9 on the second row; the
             // parked amount returns to 0 on the TV row.
             f.months = "2";
             f.remark = longRemark;
         },
         {},
         {{"终止日期", "2024-07-31"}, {"缴费日期", "2024-05-10"}, {"缴费月数", "2"}, {"备注", longRemark.toStdString()},
          {"报停状态", "False"}, {"业务类型", "复机"}, {"操作时间", "2024-05-10"}, {"暂挂费用", "0"}},
         {Charge({{"业务费", "15"}, {"维护费", "40"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视复机"},
                  {"应收合计", "76.5"}, {"实缴合计", "76.5"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-07-31", remark80ZanGua.c_str()),
          Charge({{"维护费", "9"}, {"应收合计", "9"}, {"滞纳金", "0"}, {"业务类型", "电视复机"}, {"实缴合计", "0"},
                  {"优惠金额", "0"}},
                 "2024-06-01至2024-07-31", "记入报停期间月租费用的系统自动记录")}},
        {"迁移 to a dearer area: the new number, address, area, district and the 建设费 difference", 5,
         [](Form& f) {
             f.area = "城西";
             // The dearer area costs 150 against the old 100, so 建设费 is the difference 50, and
             // with 业务费 30 the due is 80.
             f.jianShe = 150;
             f.oldJianShe = 100;
             f.number = "01020009";
             f.district = true;
         },
         {{"用户地址", "一街1号"}, {"用户编号", "01020009"}, {"区域名称", "城西"}, {"原用户名", "前户主"},
          {"小区名称", "幸福小区"}},
         {{"备注", ""}, {"业务类型", "迁移"}, {"操作时间", "2024-05-10"}},
         {Charge({{"建设费", "50"}, {"业务费", "30"}, {"维护费", "0"}, {"付终端费", "0"}, {"滞纳金", "0"},
                  {"业务类型", "电视迁移"}, {"应收合计", "80"}, {"实缴合计", "80"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-05-31", "", "01020009", "城西")},
         [](const ConfirmPlan& p) {
             EXPECT_EQ(p.subscriberOp, RowOp::Edit);
             EXPECT_EQ(p.number, QStringLiteral("01020009"));
             ExpectWorkOrder(p, WorkOrderOp::Search, true);
         }},
        {"迁移 to a cheaper area: no 建设费", 5,
         [](Form& f) {
             f.area = "城西";
             // 80 is below the old 100: no 建设费 column at all, only the 30 of 业务费.
             f.jianShe = 80;
             f.oldJianShe = 100;
         },
         {{"用户地址", "一街1号"}, {"用户编号", "01010005"}, {"区域名称", "城西"}, {"原用户名", "前户主"}},
         {{"备注", ""}, {"业务类型", "迁移"}, {"操作时间", "2024-05-10"}},
         {Charge({{"业务费", "30"}, {"维护费", "0"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视迁移"},
                  {"应收合计", "30"}, {"实缴合计", "30"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-05-31", "", "01010005", "城西")}},
        {"过户: the holder's fields inside the transaction", 6, nullptr,
         {{"用户名称", "张三"}, {"电话号码", "5551234"}, {"原用户名", "前户主"}, {"身份证号", "110101199001011234"},
          {"用户地址", "一街1号"}},
         {{"备注", ""}, {"业务类型", "过户"}, {"操作时间", "2024-05-10"}},
         {Charge({{"业务费", "20"}, {"维护费", "0"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视过户"},
                  {"应收合计", "20"}, {"实缴合计", "20"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-05-31")},
         [](const ConfirmPlan& p) { ExpectWorkOrder(p, WorkOrderOp::Search, true); }},
        {"变更: the holder's fields and the level only; no charge, no work order", 7, nullptr,
         {{"用户名称", "张三"}, {"电话号码", "5551234"}, {"身份证号", "110101199001011234"}, {"用户地址", "一街1号"}},
         {{"级别名称", "普通"}},
         {},
         [](const ConfirmPlan& p) { ExpectWorkOrder(p, WorkOrderOp::None, false); }},
        {"增机 of 2 terminals and 1 选通 within the paid month", 8,
         [](Form& f) {
             f.terminals = "3";
             // Three terminals and two 选通 bring 增机费 100 here; with no terminals the fee is 0 and
             // 选通数量 keeps its loaded 1.
             f.xuantong = "2";
         },
         {},
         {{"备注", ""}, {"终端数量", "3"}, {"选通数量", "2"}, {"业务类型", "增机"}, {"操作时间", "2024-05-10"}},
         {Charge({{"增机费", "100"}, {"维护费", "0"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视增机"},
                  {"应收合计", "100"}, {"实缴合计", "100"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-05-31")}},
        {"增机 with fewer terminals: 增机费 0", 8, [](Form& f) { f.terminals = "0"; },
         {},
         {{"备注", ""}, {"终端数量", "0"}, {"选通数量", "1"}, {"业务类型", "增机"}, {"操作时间", "2024-05-10"}},
         {Charge({{"增机费", "0"}, {"维护费", "0"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视增机"},
                  {"应收合计", "0"}, {"实缴合计", "0"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-05-31")}},
        {"销户, subscriber kept: marked cancelled and stopped, pending settled in the row", 10,
         [](Form& f) {
             f.parked = 12;
             // Two months come back from 2024-07-31: 维护费 -40; with 业务费 5 and the 12 parked the due
             // is 5 − 40 + 12 = -23, and the remark names the 12 settled.
             f.end = QDate(2024, 7, 31);
         },
         {},
         {{"业务类型", "销户"}, {"操作时间", "2024-05-10"}, {"报停状态", "True"}, {"暂挂费用", "0"}},
         {Charge({{"业务费", "5"}, {"维护费", "-40"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视销户"},
                  {"应收合计", "-23"}, {"实缴合计", "-23"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-07-31", "结清暂挂费用：12")},
         [](const ConfirmPlan& p) {
             EXPECT_EQ(p.tvOp, RowOp::Edit);
             EXPECT_FALSE(p.deleteSubscriber);
             ASSERT_TRUE(p.archive);
             EXPECT_EQ(Dump(*p.archive), (Row{{"用户编号", "01010005"}, {"原用户", "张三"}, {"原地址", "一街1号"},
                                              {"销户日期", "2024-05-10"}}));
             ExpectWorkOrder(p, WorkOrderOp::Search, false);
         }},
        {"销户, subscriber deleted: the archive row and the cancellation's own charge row stay", 10, nullptr, {}, {},
         {Charge({{"业务费", "5"}, {"维护费", "0"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视销户"},
                  {"应收合计", "5"}, {"实缴合计", "5"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-05-31")},
         [](const ConfirmPlan& p) {
             // Deleting removes both the subscriber and TV rows, while the archive row and this
             // charge row are still written.
             EXPECT_TRUE(p.deleteSubscriber);
             EXPECT_EQ(p.subscriberOp, RowOp::Delete);
             EXPECT_EQ(p.tvOp, RowOp::Delete);
             EXPECT_EQ(p.number, QStringLiteral("01010005"));
             EXPECT_TRUE(p.archive);
             ExpectWorkOrder(p, WorkOrderOp::Search, false);
         },
         true},
        {"强停: what is owed is parked on the record; nothing paid whatever the discount", 11,
         [](Form& f) {
             f.end = QDate(2024, 3, 31);
             f.months = "2";
             // From 2024-03-31, two months run to 2024-05-31: 40 owed is parked on the record and
             // nothing is paid, though the discount of 5 still shows as -5.
             f.discount = "5";
         },
         {},
         {{"终止日期", "2024-05-31"}, {"缴费日期", "2024-05-10"}, {"缴费月数", "2"}, {"备注", ""},
          {"业务类型", "强停"}, {"操作时间", "2024-05-10"}, {"报停状态", "True"}, {"暂挂费用", "40"}},
         {Charge({{"业务费", "0"}, {"维护费", "40"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视强停"},
                  {"应收合计", "40"}, {"实缴合计", "0"}, {"优惠金额", "-5"}},
                 "2024-04-01至2024-05-31")}},
        {"恢复 of 86.5 parked with a fee of 20: 业务费 106.5", 12,
         [](Form& f) {
             f.stopped = true;
             f.businessType = "强停";
             f.parked = 86.5;
             // The 86.5 parked plus the restoring fee of 20 give 业务费 106.5, paid in full, and the
             // parked amount goes back to 0.
             f.huiFu = 20;
         },
         {},
         {{"备注", ""}, {"报停状态", "False"}, {"业务类型", "恢复"}, {"操作时间", "2024-05-10"}, {"暂挂费用", "0"}},
         {Charge({{"业务费", "106.5"}, {"维护费", "0"}, {"付终端费", "0"}, {"滞纳金", "0"}, {"业务类型", "电视恢复"},
                  {"应收合计", "106.5"}, {"实缴合计", "106.5"}, {"优惠金额", "0"}},
                 "2024-06-01至2024-05-31", "已追缴暂挂费用")},
         [](const ConfirmPlan& p) { ExpectWorkOrder(p, WorkOrderOp::Search, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh Form, so only its tab and set differ from the defaults in
        // the values.
        Form f;
        f.tab = c.tab;
        if (c.set)
            c.set(f);
        const ConfirmPlan p = BuildPlan(Make(f), c.deleteSubscriber);
        EXPECT_EQ(p.tab, c.tab);
        EXPECT_EQ(p.serial, QStringLiteral("000123"));
        if (!c.subscriber.empty())
            EXPECT_EQ(Dump(p.subscriber), c.subscriber);
        if (!c.tv.empty())
            EXPECT_EQ(Dump(p.tv), c.tv);
        if (!c.charges.empty()) {
            ASSERT_EQ(p.charges.size(), c.charges.size());
            for (size_t i = 0; i < c.charges.size(); ++i)
                EXPECT_EQ(Dump(p.charges[i]), c.charges[i]) << "charge row " << i;
        } else if (c.tab == 7) {
            EXPECT_TRUE(p.charges.empty());
        }
        if (c.tab != 1 && c.tab != 13)
            EXPECT_TRUE(p.expectTv);
        // Every plan is expected to leave chargeNumber at 0 and reservedWorkOrder empty.
        EXPECT_EQ(p.chargeNumber, 0);
        EXPECT_TRUE(p.reservedWorkOrder.isEmpty());
        if (c.more)
            c.more(p);
    }
}

// A value that cannot be converted ends the press before anything is
// written: the months of a payment read strictly, an end or opening date
// that is no date; tab 9 has no plan.
TEST(ConfirmPlan, ValuesThatCannotBeConvertedAreRefused)
{
    const struct {
        const char* name;
        int tab;
        std::function<void(Session&)> set;
        // The error number BuildPlan must throw for the case.
        int number;
    } cases[] = {
        {"缴费 months not a number", 2, [](Session& v) { v.entry.months = business::Typed::Of("3个"); }, 13},
        {"缴费 months empty", 2, [](Session& v) { v.entry.months = business::Typed::Of(""); }, 13},
        {"an end date that is no date", 2, [](Session& v) { v.result.newEnd = QDate(); }, 13},
        {"an opening date that is no date", 1, [](Session& v) { v.openedOn = QDate(); }, 13},
        {"补卡 writes through WriteReprint", 9, nullptr, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form f;
        // Tab 9 is made as tab 2 and then switched on the session, so BuildPlan sees tab 9 with
        // values it could otherwise handle, and throws 5.
        f.tab = c.tab == 9 ? 2 : c.tab;
        // Months set to a valid 3, so only the case's own change can cause the refusal.
        f.months = "3";
        Session v = Make(f);
        v.tab = c.tab;
        if (c.set)
            c.set(v);
        try {
            BuildPlan(v);
            ADD_FAILURE() << "no error";
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.Number(), c.number);
        }
    }
    // Another tab reads the months as their leading number.
    Form f;
    f.tab = 3;
    Session v = Make(f);
    // On tab 3, "0个" reads as its leading 0 and no error is thrown, unlike the strict reading of
    // 缴费.
    v.entry.months = business::Typed::Of("0个");
    EXPECT_NO_THROW(BuildPlan(v));
}

// The card-fee row of a reprint: the fee and its discount, the period unmoved.
TEST(ConfirmPlan, TheCardFeeRowTakesTheFeeOrNothing)
{
    Form f;
    f.tab = 9;
    f.discount = "2";
    // The fee of 10 and the discount of 2 give 8 paid and 优惠金额 -2; the period stays empty.
    EXPECT_EQ(Dump(CardFeeCharge(Make(f))),
              With(Head(), {{"业务类型", "电视补卡"}, {"业务费", "10"}, {"服务期限", ""}, {"服务项目", "01"},
                            {"应收合计", "10"}, {"实缴合计", "8"}, {"优惠金额", "-2"}, {"收费日期", "2024-05-10"},
                            {"操作员", "王芳"}, {"备注", ""}}));
    f.buKa = 0;
    // With no card fee there is no row at all rather than a row of zeros.
    EXPECT_TRUE(CardFeeCharge(Make(f)).isEmpty());
}

}  // namespace
