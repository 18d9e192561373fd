// The final write of each tab on a database: the rows of the plan and
// nothing else, in one transaction; a TV record another seat changed, a
// refused row or a failing step leave nothing written.
#include <gtest/gtest.h>

#include <functional>

#include "ConfirmWriteFixture.h"
#include "business/ConfirmPlan.h"

using namespace business;
using namespace confirmtest;

namespace {

// The stored row is `before` (or all empty for a new row) with the plan's fields on it.
Row Expected(Row before, const Fields& planned, bool added)
{
    if (added)
        for (auto& [k, v] : before)
            v = "Null";
    for (const auto& [k, v] : Dump(planned))
        before[k] = v;
    return before;
}

class ConfirmWrite : public ConfirmDb {
protected:
    // Writes the plan and checks the subscriber row, the TV record and the
    // new charge rows against it, and that the neighbour's rows are untouched.
    WriteOutcome WriteAndCheck(const ConfirmPlan& p)
    {
        const Row tvBefore = One(R"(SELECT * FROM "电视资料" WHERE "流水号" = '000200')");
        const Row yhBefore = One(R"(SELECT * FROM "用户资料" WHERE "流水号" = '000200')");
        const std::vector<Row> tvRow = Rows(R"(SELECT * FROM "电视资料" WHERE "流水号" = '000123')");
        const std::vector<Row> yhRow = Rows(R"(SELECT * FROM "用户资料" WHERE "流水号" = '000123')");
        const long lastCharge = Count(R"(SELECT max("收费编号") FROM "收费资料")");
        const std::vector<Row> neighbourCharges = Rows(R"(SELECT * FROM "收费资料" WHERE "用户编号" = '01010004')");

        const WriteOutcome out = WritePlan(*db, p);
        EXPECT_EQ(out.result, WriteOutcome::Written);
        EXPECT_FALSE(ws->InTransaction());

        // Any row as template for a new one: its columns, every value replaced.
        const Row tvTemplate = tvRow.empty() ? tvBefore : tvRow.front();
        const Row yhTemplate = yhRow.empty() ? yhBefore : yhRow.front();
        const std::vector<Row> tv = Rows(R"(SELECT * FROM "电视资料" WHERE "流水号" = '000123')");
        const std::vector<Row> yh = Rows(R"(SELECT * FROM "用户资料" WHERE "流水号" = '000123')");
        if (p.tvOp == RowOp::Delete) {
            EXPECT_TRUE(tv.empty());
        } else {
            Fields planned = p.tv;
            if (p.workOrderOnTv)
                planned.append({QStringLiteral("施工单号"), out.workOrder});
            EXPECT_EQ(tv.at(0), Expected(tvTemplate, planned, p.tvOp == RowOp::Add));
        }
        if (p.subscriberOp == RowOp::Delete) {
            EXPECT_TRUE(yh.empty());
        } else if (!yh.empty()) {
            EXPECT_EQ(yh.at(0), Expected(yhTemplate, p.subscriber, p.subscriberOp == RowOp::Add));
        }

        const std::vector<Row> charges =
            Rows(R"(SELECT * FROM "收费资料" WHERE "收费编号" > ? ORDER BY "收费编号")", {qlonglong(lastCharge)});
        EXPECT_EQ(charges.size(), p.charges.size());
        for (size_t i = 0; i < charges.size() && i < p.charges.size(); ++i) {
            Row expected = Expected(charges[i], p.charges[i], true);
            expected["收费编号"] = charges[i].at("收费编号");
            EXPECT_EQ(charges[i], expected) << "charge row " << i;
        }
        if (!charges.empty())
            EXPECT_EQ(charges.front().at("收费编号"), std::to_string(out.chargeNumber));
        else
            EXPECT_EQ(out.chargeNumber, 0);

        EXPECT_EQ(One(R"(SELECT * FROM "电视资料" WHERE "流水号" = '000200')"), tvBefore);
        EXPECT_EQ(One(R"(SELECT * FROM "用户资料" WHERE "流水号" = '000200')"), yhBefore);
        EXPECT_EQ(Rows(R"(SELECT * FROM "收费资料" WHERE "用户编号" = '01010004')"), neighbourCharges);
        return out;
    }
};

struct Case {
    const char* name;
    int tab;
    std::function<void(Form&)> set;
    std::function<void(ConfirmDb&, const WriteOutcome&)> more;
    bool deleteSubscriber = false;
};

TEST_F(ConfirmWrite, EveryTabWritesItsPlanAndNothingElse)
{
    const Case cases[] = {
        {"开户 with district numbering", 1,
         [](Form& f) {
             f.months = "12";
             f.xuantong = "2";
             f.terminals = "3";
             f.district = true;
         },
         [](ConfirmDb& t, const WriteOutcome& out) {
             EXPECT_EQ(out.serial, QStringLiteral("000123"));
             EXPECT_FALSE(out.serialMoved);
             EXPECT_EQ(out.workOrder, QStringLiteral("101"));   // 100 is on the neighbour's record
             EXPECT_EQ(t.WorkOrderCounter(), 101);
             EXPECT_EQ(t.Count(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = '0101')"), 6);
             EXPECT_EQ(t.One(R"(SELECT "业务打印", "缴费打印" FROM "PrintRecord" WHERE "流水号" = '000123')"),
                       (Row{{"业务打印", "0"}, {"缴费打印", "0"}}));
             EXPECT_TRUE(out.cardResetError.isEmpty());
         }},
        {"设置", 13, [](Form& f) { f.months = "3"; },
         [](ConfirmDb& t, const WriteOutcome& out) {
             EXPECT_EQ(out.workOrder, QStringLiteral("101"));
             EXPECT_EQ(t.Count(R"(SELECT count(*) FROM "PrintRecord")"), 0);
         }},
        {"缴费", 2,
         [](Form& f) {
             f.months = "12";
             f.xuantong = "2";
             f.discount = "10";
         },
         [](ConfirmDb& t, const WriteOutcome& out) {
             EXPECT_TRUE(out.workOrder.isEmpty());
             EXPECT_EQ(t.WorkOrderCounter(), 100);
         }},
        {"报停 keeping a balance", 3,
         [](Form& f) {
             f.end = QDate(2024, 8, 31);
             f.cekBaoTingYeZu = "1";
         },
         [](ConfirmDb& t, const WriteOutcome& out) {
             EXPECT_EQ(out.workOrder, QStringLiteral("101"));
             EXPECT_EQ(t.WorkOrderCounter(), 101);
         }},
        {"复机 with pending charges", 4,
         [](Form& f) {
             f.stopped = true;
             f.businessType = "报停";
             f.parked = 12.5;
             f.months = "2";
         },
         nullptr},
        {"迁移", 5,
         [](Form& f) {
             f.area = "城西";
             f.number = "01010009";
         },
         nullptr},
        {"过户", 6, nullptr, nullptr},
        {"变更", 7, nullptr,
         [](ConfirmDb& t, const WriteOutcome&) {
             EXPECT_EQ(t.WorkOrderCounter(), 100);
             EXPECT_EQ(t.One(R"(SELECT "施工单号", "业务类型" FROM "电视资料" WHERE "流水号" = '000123')"),
                       (Row{{"施工单号", "77"}, {"业务类型", "缴费"}}));
         }},
        {"增机", 8,
         [](Form& f) {
             f.terminals = "3";
             f.xuantong = "2";
         },
         nullptr},
        {"销户, kept", 10,
         [](Form& f) {
             f.parked = 12;
             f.end = QDate(2024, 7, 31);
         },
         [](ConfirmDb& t, const WriteOutcome& out) {
             // The number goes on no record; the counter moves on by one
             // from its own value all the same.
             EXPECT_EQ(out.workOrder, QStringLiteral("101"));
             EXPECT_EQ(t.WorkOrderCounter(), 101);
             EXPECT_EQ(t.One(R"(SELECT * FROM "销户资料")"),
                       (Row{{"用户编号", "01010005"}, {"原用户", "张三"}, {"原地址", "一街1号"}, {"销户日期", "2024-05-10"}}));
             EXPECT_EQ(t.Count(R"(SELECT count(*) FROM "收费资料" WHERE "用户编号" = '01010005')"), 3);
         }},
        {"销户, deleted", 10, nullptr,
         [](ConfirmDb& t, const WriteOutcome& out) {
             // His earlier charges go; the cancellation's own stays.
             EXPECT_EQ(t.Rows(R"(SELECT "收费编号", "业务类型" FROM "收费资料" WHERE "用户编号" = '01010005')"),
                       (std::vector<Row>{{{"收费编号", std::to_string(out.chargeNumber)}, {"业务类型", "电视销户"}}}));
             EXPECT_EQ(t.Count(R"(SELECT count(*) FROM "销户资料" WHERE "用户编号" = '01010005')"), 1);
         },
         true},
        {"强停", 11,
         [](Form& f) {
             f.end = QDate(2024, 3, 31);
             f.months = "2";
         },
         nullptr},
        {"恢复", 12,
         [](Form& f) {
             f.stopped = true;
             f.businessType = "强停";
             f.parked = 86.5;
         },
         [](ConfirmDb& t, const WriteOutcome& out) {
             EXPECT_EQ(out.workOrder, QStringLiteral("101"));
             EXPECT_EQ(t.WorkOrderCounter(), 101);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        Form f;
        f.tab = c.tab;
        if (c.set)
            c.set(f);
        if (c.tab == 1)
            Exec(R"(DELETE FROM "用户资料" WHERE "流水号" = '000123')");
        if (c.tab == 1 || c.tab == 13)
            Exec(R"(DELETE FROM "电视资料" WHERE "流水号" = '000123')");
        else
            StoreLoadedTv(f);
        const ConfirmPlan p = BuildPlan(Make(f), c.deleteSubscriber);
        const WriteOutcome out = WriteAndCheck(p);
        EXPECT_TRUE(db->IntegrityCheck().isEmpty());
        if (c.more)
            c.more(*this, out);
    }
}

// The fields the fee was computed from, changed by another seat since the
// subscriber was loaded: nothing is written, and the window is told.
TEST_F(ConfirmWrite, ATvRecordChangedSinceItWasLoadedRefusesTheWrite)
{
    const struct {
        const char* name;
        const char* change;
    } cases[] = {
        {"paid by another seat", R"(UPDATE "电视资料" SET "终止日期" = '2025-05-31' WHERE "流水号" = '000123')"},
        {"a terminal added", R"(UPDATE "电视资料" SET "终端数量" = 2 WHERE "流水号" = '000123')"},
        {"a 选通 added", R"(UPDATE "电视资料" SET "选通数量" = 2 WHERE "流水号" = '000123')"},
        {"charges parked", R"(UPDATE "电视资料" SET "暂挂费用" = 40 WHERE "流水号" = '000123')"},
        {"stopped", R"(UPDATE "电视资料" SET "报停状态" = 1 WHERE "流水号" = '000123')"},
        {"forced to stop", R"(UPDATE "电视资料" SET "业务类型" = '强停' WHERE "流水号" = '000123')"},
        {"another level", R"(UPDATE "电视资料" SET "级别名称" = '高级' WHERE "流水号" = '000123')"},
        {"the record gone", R"(DELETE FROM "电视资料" WHERE "流水号" = '000123')"},
    };
    Form f;
    f.months = "3";
    const ConfirmPlan p = BuildPlan(Make(f));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        Exec(c.change);
        const std::string before = Fingerprint();
        EXPECT_EQ(WritePlan(*db, p).result, WriteOutcome::TvChanged);
        EXPECT_FALSE(ws->InTransaction());
        EXPECT_EQ(Fingerprint(), before);
    }
    // Fields the fee does not read may change: the payment goes through.
    Reopen();
    Exec(R"(UPDATE "电视资料" SET "备注" = '另一席位', "缴费日期" = '2024-05-09' WHERE "流水号" = '000123')");
    EXPECT_EQ(WritePlan(*db, p).result, WriteOutcome::Written);
}

// A step that fails rolls back the steps before it: a relocation to a number
// another subscriber holds (3022) leaves the TV record, the counter and the
// charges as they were; a 设置 for a subscriber who has a TV record already
// is refused by its key.
TEST_F(ConfirmWrite, AFailingStepLeavesNothingWritten)
{
    Form f;
    f.tab = 5;
    f.number = "01010004";   // 李四's
    const ConfirmPlan relocation = BuildPlan(Make(f));
    std::string before = Fingerprint();
    try {
        WritePlan(*db, relocation);
        ADD_FAILURE() << "no error";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.Number(), dao::errDuplicateKey);
    }
    EXPECT_FALSE(ws->InTransaction());
    EXPECT_EQ(Fingerprint(), before);

    Form setup;
    setup.tab = 13;
    setup.months = "3";
    before = Fingerprint();
    EXPECT_EQ(WritePlan(*db, BuildPlan(Make(setup))).result, WriteOutcome::SubscriberExists);
    EXPECT_EQ(Fingerprint(), before);
}

}  // namespace
