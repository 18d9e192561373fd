// The numbers a confirmation hands out and the rows it numbers: a new
// subscriber's serial and number when another seat took them, the archive's
// suffixes, the work order, the charge number reserved before printing, and
// the window's short writes beside the confirmation.
#include <gtest/gtest.h>

#include "ConfirmWriteFixture.h"
#include "business/ConfirmPlan.h"

using namespace business;
using namespace confirmtest;

namespace {

class ConfirmNumbers : public ConfirmDb {
protected:
    // Tab 1 for 000123 / 01010005 (both free), with or without district numbering.
    ConfirmPlan NewSubscriber(bool district)
    {
        Exec(R"(DELETE FROM "用户资料" WHERE "流水号" = '000123')");
        Exec(R"(DELETE FROM "电视资料" WHERE "流水号" = '000123')");
        Form f;
        f.tab = 1;
        f.months = "3";
        f.district = district;
        return BuildPlan(Make(f));
    }
};

TEST_F(ConfirmNumbers, ANewSubscriberMovesOnWhenAnotherSeatTookItsSerialOrNumber)
{
    const struct {
        const char* name;
        bool district;
        const char* meanwhile;   // what another seat stored since the numbers were proposed
        WriteOutcome::Result result;
        const char* serial;
        const char* number;
        long maxNo;              // the district's 最大编号 afterwards
    } cases[] = {
        {"serial taken", true,
         R"(INSERT INTO "用户资料" ("流水号","用户编号") VALUES ('000123','02020001'))", WriteOutcome::Written, "000124",
         "01010005", 6},
        {"number taken, district numbering", true,
         R"(INSERT INTO "用户资料" ("流水号","用户编号") VALUES ('000300','01010005');
            UPDATE "小区代码" SET "最大编号" = 6)",
         WriteOutcome::Written, "000123", "01010006", 7},
        {"both taken", true,
         R"(INSERT INTO "用户资料" ("流水号","用户编号") VALUES ('000123','01010005');
            UPDATE "小区代码" SET "最大编号" = 6)",
         WriteOutcome::Written, "000124", "01010006", 7},
        {"number taken, no district numbering", false,
         R"(INSERT INTO "用户资料" ("流水号","用户编号") VALUES ('000300','01010005'))", WriteOutcome::NumberTaken,
         nullptr, nullptr, 5},
        {"the district still proposes a taken number: given up after 50", true,
         R"(INSERT INTO "用户资料" ("流水号","用户编号") VALUES ('000300','01010005'))", WriteOutcome::GaveUp, nullptr,
         nullptr, 5},
        {"the district is gone", true, R"(DELETE FROM "小区代码")", WriteOutcome::DistrictMissing, nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        const ConfirmPlan p = NewSubscriber(c.district);
        db->Execute(QString::fromUtf8(c.meanwhile));
        const std::string before = Fingerprint();
        const WriteOutcome out = WritePlan(*db, p);
        EXPECT_EQ(out.result, c.result);
        EXPECT_FALSE(ws->InTransaction());
        EXPECT_EQ(Count(R"(SELECT coalesce(max("最大编号"), 0) FROM "小区代码")"), c.maxNo);
        if (c.result != WriteOutcome::Written) {
            EXPECT_EQ(Fingerprint(), before);
            continue;
        }
        const QString serial = QString::fromUtf8(c.serial);
        const QString number = QString::fromUtf8(c.number);
        EXPECT_EQ(out.serial, serial);
        EXPECT_EQ(out.number, number);
        EXPECT_EQ(out.serialMoved, serial != QStringLiteral("000123"));
        // Every row of the new subscriber carries what was stored.
        EXPECT_EQ(Count(R"(SELECT count(*) FROM "用户资料" WHERE "流水号" = ? AND "用户编号" = ? AND "用户名称" = '张三')",
                        {serial, number}),
                  1);
        EXPECT_EQ(Count(R"(SELECT count(*) FROM "电视资料" WHERE "流水号" = ? AND "业务类型" = '开户')", {serial}), 1);
        EXPECT_EQ(Count(R"(SELECT count(*) FROM "PrintRecord" WHERE "流水号" = ?)", {serial}), 1);
        EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "收费编号" = ? AND "用户编号" = ?)",
                        {out.chargeNumber, number}),
                  1);
    }
}

TEST_F(ConfirmNumbers, TheArchiveTakesTheNextSuffixAndFailsAfterTheNinth)
{
    Form f;
    f.tab = 10;
    const ConfirmPlan p = BuildPlan(Make(f), true);
    // How many of 01010005, 01010005_1 … 01010005_9 are archived already.
    const struct {
        int taken;
        const char* stored;   // null: the write fails
    } cases[] = {{1, "01010005_1"}, {2, "01010005_2"}, {9, "01010005_9"}, {10, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken);
        Reopen();
        for (int n = 0; n < c.taken; ++n)
            Exec(R"(INSERT INTO "销户资料" ("用户编号") VALUES (?))",
                 {n == 0 ? QStringLiteral("01010005") : QStringLiteral("01010005_%1").arg(n)});
        if (c.stored) {
            EXPECT_EQ(WritePlan(*db, p).result, WriteOutcome::Written);
            EXPECT_EQ(One(R"(SELECT "用户编号", "原用户" FROM "销户资料" WHERE "原用户" = '张三')"),
                      (Row{{"用户编号", c.stored}, {"原用户", "张三"}}));
            continue;
        }
        const std::string before = Fingerprint();
        try {
            WritePlan(*db, p);
            ADD_FAILURE() << "no error";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.Number(), dao::errDuplicateKey);
        }
        EXPECT_EQ(Fingerprint(), before);   // the subscriber and his charges are still there
    }
}

// System.ShiGongDan 100; the neighbour's record carries 100, 000123's 101.
TEST_F(ConfirmNumbers, AWorkOrderNumberIsNeverGivenTwice)
{
    Exec(R"(UPDATE "电视资料" SET "施工单号" = '101' WHERE "流水号" = '000123')");
    Form f;
    f.tab = 3;
    const auto suspend = [&](const char* serial, const QString& reserved) {
        ConfirmPlan p = BuildPlan(Make(f));
        p.serial = QString::fromUtf8(serial);
        p.expectTv.reset();
        p.reservedWorkOrder = reserved;
        return WritePlan(*db, p);
    };
    // The search in the write skips every number on a record; the counter
    // goes up by one from its own value. 000123's record moves from 101 to 102.
    EXPECT_EQ(suspend("000123", {}).workOrder, QStringLiteral("102"));
    EXPECT_EQ(WorkOrderCounter(), 101);

    // A reservation moves the counter past its number, so neither another
    // reservation nor the search finds it free before it is written.
    const QString reserved = ReserveWorkOrder(*db);
    EXPECT_EQ(reserved, QStringLiteral("101"));
    EXPECT_EQ(WorkOrderCounter(), 102);
    EXPECT_EQ(ReserveWorkOrder(*db), QStringLiteral("103"));
    EXPECT_EQ(suspend("000123", {}).workOrder, QStringLiteral("104"));

    // The reserved number is written as it is; the counter is not raised again.
    const long counter = WorkOrderCounter();
    EXPECT_EQ(suspend("000200", reserved).workOrder, reserved);
    EXPECT_EQ(One(R"(SELECT "施工单号" FROM "电视资料" WHERE "流水号" = '000200')").at("施工单号"), "101");
    EXPECT_EQ(WorkOrderCounter(), counter);
}

TEST_F(ConfirmNumbers, AReservedChargeNumberIsTheMainRowsAndNobodyElses)
{
    const long rows = Count(R"(SELECT count(*) FROM "收费资料")");
    const qint64 first = ReserveChargeNumber(*db);
    const qint64 second = ReserveChargeNumber(*db);
    EXPECT_GT(first, 3);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料")"), rows);   // reserving writes no row

    Form f;
    f.tab = 3;
    f.end = QDate(2024, 8, 31);
    f.cekBaoTingYeZu = "1";   // a second, automatic row
    StoreLoadedTv(f);
    ConfirmPlan p = BuildPlan(Make(f));
    p.chargeNumber = first;
    const WriteOutcome out = WritePlan(*db, p);
    EXPECT_EQ(out.chargeNumber, first);
    EXPECT_EQ(Rows(R"(SELECT "收费编号", "备注" FROM "收费资料" WHERE "收费编号" > 3 ORDER BY "收费编号")"),
              (std::vector<Row>{{{"收费编号", std::to_string(first)}, {"备注", ""}},
                                {{"收费编号", std::to_string(second + 1)}, {"备注", "记入暂挂费用的系统自动记录"}}}));
    // Without a reservation the database numbers the row after every number handed out.
    Form pay;
    pay.months = "1";
    Exec(R"(UPDATE "电视资料" SET "终止日期" = '2024-05-31', "报停状态" = 0, "暂挂费用" = NULL, "业务类型" = '缴费')");
    EXPECT_EQ(WritePlan(*db, BuildPlan(Make(pay))).chargeNumber, second + 2);
}

// A charge numbered by the engine past the largest Long is refused with the
// rest of its confirmation; the number before it is still given.
TEST_F(ConfirmNumbers, AChargeIsNeverNumberedPastTheLargestLong)
{
    const auto pay = [&] {
        Form f;
        f.months = "1";
        return BuildPlan(Make(f));
    };
    Form card;
    card.tab = 9;
    card.discount = "2";
    const struct {
        const char* name;
        qint64 highest;   // the highest charge number stored
        bool card;        // a card's reprint with its fee, or a payment
        bool refused;
    } cases[] = {
        {"a payment, one number left", 2147483646, false, false},
        {"a payment, the largest Long taken", 2147483647, false, true},
        {"a card's fee, the largest Long taken", 2147483647, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        Exec(R"(UPDATE "收费资料" SET "收费编号" = ? WHERE "收费编号" = (SELECT max("收费编号") FROM "收费资料"))",
             {c.highest});
        const std::string before = Fingerprint();
        try {
            if (c.card)
                WriteReprint(*db, Make(card), 11);
            else
                EXPECT_EQ(WritePlan(*db, pay()).chargeNumber, 2147483647);
            EXPECT_FALSE(c.refused);
        } catch (const dao::DaoError& e) {
            EXPECT_TRUE(c.refused) << e.Description().toStdString();
            EXPECT_EQ(e.Number(), dao::errConversion);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("最大 2147483647"))) << e.Description().toStdString();
        }
        EXPECT_FALSE(ws->InTransaction());
        if (c.refused)
            EXPECT_EQ(Fingerprint(), before);
        EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "收费编号" > 2147483647)"), 0);
    }
}

TEST_F(ConfirmNumbers, TheWindowsShortWrites)
{
    // Card counters: set as given, the row added when missing; inside a plan too.
    Exec(R"(INSERT INTO "PrintRecord" ("流水号","业务打印","缴费打印") VALUES ('000123', 4, 9))");
    WriteCardCounters(*db, QStringLiteral("000123"), 5, std::nullopt);
    WriteCardCounters(*db, QStringLiteral("000200"), std::nullopt, 2);
    EXPECT_EQ(Rows(R"(SELECT * FROM "PrintRecord" ORDER BY "流水号")"),
              (std::vector<Row>{{{"流水号", "000123"}, {"业务打印", "5"}, {"缴费打印", "9"}},
                                {{"流水号", "000200"}, {"业务打印", "0"}, {"缴费打印", "2"}}}));
    Form f;
    f.months = "1";
    ConfirmPlan p = BuildPlan(Make(f));
    p.yeWuDaYin = 6;
    p.jiaoFeiDaYin = 10;
    WritePlan(*db, p);
    EXPECT_EQ(One(R"(SELECT * FROM "PrintRecord" WHERE "流水号" = '000123')"),
              (Row{{"流水号", "000123"}, {"业务打印", "6"}, {"缴费打印", "10"}}));

    // The card reprint: the fee's row when there is a fee, and the next line.
    Form card;
    card.tab = 9;
    card.discount = "2";
    const long charges = Count(R"(SELECT count(*) FROM "收费资料")");
    WriteReprint(*db, Make(card), 11);
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "业务类型" = '电视补卡' AND "实缴合计" = 8)"), 1);
    card.buKa = 0;
    WriteReprint(*db, Make(card), 12);
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料")"), charges + 1);
    EXPECT_EQ(Count(R"(SELECT "缴费打印" FROM "PrintRecord" WHERE "流水号" = '000123')"), 12);

    // The undo: the charge goes, the period is set back; a charge another seat
    // undid already leaves the record alone.
    const qint64 newest = Count(R"(SELECT max("收费编号") FROM "收费资料" WHERE "用户编号" = '01010005')");
    UndoRequest undo;
    undo.chargeNumber = newest;
    undo.serial = QStringLiteral("000123");
    undo.loadedEnd = QVariant(QDate::fromString(
        QString::fromStdString(One(R"(SELECT "终止日期" FROM "电视资料" WHERE "流水号" = '000123')").at("终止日期")),
        Qt::ISODate));
    undo.restoredEnd = QDate(2024, 5, 31);
    undo.today = kToday;
    EXPECT_EQ(WriteUndo(*db, undo), UndoResult::Undone);
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "收费编号" = ?)", {newest}), 0);
    EXPECT_EQ(One(R"(SELECT "终止日期","缴费日期","缴费月数","业务类型","操作时间" FROM "电视资料" WHERE "流水号" = '000123')"),
              (Row{{"终止日期", "2024-05-31"}, {"缴费日期", "2024-05-10"}, {"缴费月数", "0"}, {"业务类型", "撤消操作"},
                   {"操作时间", "2024-05-10"}}));
    const std::string before = Fingerprint();
    undo.loadedEnd = QVariant(QDate(2024, 5, 31));
    undo.restoredEnd = QDate(2024, 1, 31);
    EXPECT_EQ(WriteUndo(*db, undo), UndoResult::Gone);
    EXPECT_FALSE(ws->InTransaction());
    EXPECT_EQ(Fingerprint(), before);

    // The relocation's district counter: raised only for the number it proposed.
    const struct {
        const char* number;
        long maxNo;
    } relocations[] = {{"01010003", 5}, {"0101", 5}, {"01020005", 5}, {"01010005", 6}, {"01010006", 7}};
    for (const auto& r : relocations) {
        SCOPED_TRACE(r.number);
        RaiseRelocationDistrict(*db, QString::fromUtf8(r.number));
        EXPECT_EQ(Count(R"(SELECT "最大编号" FROM "小区代码" WHERE "小区代码" = '0101')"), r.maxNo);
    }
}

}  // namespace
