// The initial entry's values without a window: how its count and arrears
// boxes read, which arrears a TV record takes, and which fields its stores
// write into a real row and which they leave as they are.
#include <gtest/gtest.h>

#include <QVariantMap>

#include <limits>

#include "business/StartEntry.h"
#include "business/StartRules.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/TestEnv.h"

using namespace business;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace

TEST(StartEntry, TheCountAndArrearsBoxesReadAsCountsAndFen)
{
    const struct {
        const char* box;
        std::optional<int> count;
    } counts[] = {
        {"2", 2},
        {"007", 7},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"3.9", std::nullopt},
        // Beyond an int: still a count, too large for any check and field.
        {"99999999999", std::numeric_limits<int>::max()},
    };
    for (const auto& c : counts)
        EXPECT_EQ(CountFromBox(s(c.box)), c.count) << c.box;

    const struct {
        const char* box;
        std::optional<Fen> fen;
    } arrears[] = {
        {"35.5", 3550},
        {"", 0},
        {"12元", 1200},
        {".5", 50},
        {"1.2.3", 120},
        // To the fen, as the business window reads the Single stored for it.
        {"12.345", 1235},
        {"99999999999999999", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const auto& c : arrears)
        EXPECT_EQ(ArrearsFromBox(s(c.box)), c.fen) << c.box;
    EXPECT_EQ(ToFen(double(12.345f)), 1235);
}

// The arrears box keeps its text when the status leaves 已强停, so only a
// forced stop takes it; a stored record keeps what it has (a suspension's
// kept balance), a new one starts at 0.
TEST(StartEntry, ArrearsAreTakenFromTheBoxOnlyUnderAForcedStop)
{
    struct Case {
        const char* name;
        QString status;
        const char* box;
        bool newRecord;
        std::optional<Fen> written;
    };
    const Case cases[] = {
        {"forced stop", kForcedStop, "35.5", false, 3550},
        {"forced stop, new", kForcedStop, "35.5", true, 3550},
        {"forced stop, empty box", kForcedStop, "", true, 0},
        {"forced stop, number then text", kForcedStop, "12元", false, 1200},
        {"suspended keeps the stored value", kSuspended, "35.5", false, std::nullopt},
        {"running keeps the stored value", kRunning, "35.5", false, std::nullopt},
        {"suspended, new record", kSuspended, "35.5", true, 0},
        {"running, new record", kRunning, "", true, 0},
        {"running, arrears beyond any amount", kRunning, "99999999999999999", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrearsToWrite(c.status, ArrearsFromBox(s(c.box)), c.newRecord), c.written) << c.name;

    // Arrears no amount can hold are refused, not stored for the business
    // window to fail on.
    try {
        ArrearsToWrite(kForcedStop, ArrearsFromBox(s("99999999999999999")), true);
        FAIL() << "arrears beyond the money range were taken";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.Number(), dao::errConversion);
        EXPECT_TRUE(e.Description().contains(s("暂挂费用")));
    }
}

class StartStores : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = testenv::NewFolder(QStringLiteral("stores")) + QStringLiteral("/tvdata.Dat");
        CreateEmptyDatabase(path, QString());
        db = ws.OpenDatabase(path, QString());
        db->Execute(s(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","小区名称") VALUES ('000005','01010005','张三','东一'))"));
        db->Execute(s(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","缴费月数","暂挂费用","施工单号","备注")
                         VALUES ('000005','普通',1,1,3,12,'W1','老户'))"));
    }

    QVariantMap Row(const char* table, const QString& serial)
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE \"流水号\" = ?").arg(dao::QuoteIdent(s(table))),
                                    dao::dbOpenSnapshot, {serial});
        QVariantMap row;
        if (!rs->Eof())
            for (int i = 0; i < rs->Fields().Count(); ++i)
                row.insert(rs->Fields()[i].Name(), rs->Value(i));
        return row;
    }

    // The recordset on the row of `serial`, opened for editing, or on a new row.
    dao::RecordsetPtr Open(const char* table, const QString& serial)
    {
        auto rs = db->OpenRecordset(s(table), dao::dbOpenTable);
        rs->SetIndex(s("流水号"));
        rs->Seek(s("="), {serial});
        if (rs->NoMatch())
            rs->AddNew();
        else
            rs->Edit();
        return rs;
    }

    static StartEntry Entry(const QString& serial, const QString& status)
    {
        StartEntry e;
        e.subscriber.serial = serial;
        e.subscriber.number = s("0101") + serial.right(4);
        e.subscriber.name = s("李四");
        e.subscriber.openedOn = QDate(2019, 6, 1);
        e.tv.serial = serial;
        e.tv.level = s("高级");
        e.tv.terminals = 3;
        e.tv.enabled = 2;
        e.tv.paidOn = QDate(2024, 1, 10);
        e.tv.endDate = QDate(2024, 2, 29);
        e.tv.remark = s("初始");
        e.status = status;
        e.stopDate = status == kRunning ? kNotStopped : QDate(2024, 3, 1);
        e.arrears = 3550;
        return e;
    }

    dao::Workspace ws;
    dao::DatabasePtr db;
};

// 缴费月数 and 施工单号 are not the initial entry's; neither is 暂挂费用 of a
// stored record outside a forced stop, nor the district's name.
TEST_F(StartStores, TheStoresWriteTheirFieldsAndLeaveTheRestAsItIs)
{
    auto tv = Open("电视资料", s("000005"));
    WriteStartTv(*tv, Entry(s("000005"), kSuspended));
    tv->Update();
    QVariantMap row = Row("电视资料", s("000005"));
    EXPECT_EQ(row.value(s("级别名称")), s("高级"));
    EXPECT_EQ(row.value(s("终端数量")), 3);
    EXPECT_EQ(row.value(s("选通数量")), 2);
    EXPECT_EQ(row.value(s("业务类型")), s("报停"));
    EXPECT_EQ(row.value(s("报停状态")), true);
    EXPECT_EQ(row.value(s("操作时间")), QDate(2024, 3, 1));
    EXPECT_EQ(row.value(s("缴费日期")), QDate(2024, 1, 10));
    EXPECT_EQ(row.value(s("终止日期")), QDate(2024, 2, 29));
    EXPECT_EQ(row.value(s("备注")), s("初始"));
    EXPECT_EQ(row.value(s("缴费月数")), 3);
    EXPECT_EQ(row.value(s("施工单号")), s("W1"));
    EXPECT_FLOAT_EQ(row.value(s("暂挂费用")).toFloat(), 12.0f);

    // A new record: the arrears of a forced stop, the rest Null.
    tv = Open("电视资料", s("000006"));
    WriteStartTv(*tv, Entry(s("000006"), kForcedStop));
    tv->Update();
    row = Row("电视资料", s("000006"));
    EXPECT_EQ(row.value(s("业务类型")), s("强停"));
    EXPECT_FLOAT_EQ(row.value(s("暂挂费用")).toFloat(), 35.5f);
    EXPECT_FALSE(row.value(s("缴费月数")).isValid());
    EXPECT_FALSE(row.value(s("施工单号")).isValid());

    // A count the box did not give is refused as the field refuses it, and
    // the row stays pending.
    tv = Open("电视资料", s("000007"));
    StartEntry noCount = Entry(s("000007"), kRunning);
    noCount.tv.enabled.reset();
    try {
        WriteStartTv(*tv, noCount);
        FAIL() << "a missing count was written";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.Number(), dao::errConversion);
        EXPECT_TRUE(e.Description().contains(s("选通数量")));
    }
    EXPECT_EQ(tv->EditMode(), dao::dbEditAdd);

    // The subscriber: his fields, the district's name as it was.
    auto yongHu = Open("用户资料", s("000005"));
    WriteStartSubscriber(*yongHu, Entry(s("000005"), kRunning).subscriber);
    yongHu->Update();
    row = Row("用户资料", s("000005"));
    EXPECT_EQ(row.value(s("用户名称")), s("李四"));
    EXPECT_EQ(row.value(s("用户编号")), s("01010005"));
    EXPECT_EQ(row.value(s("开户日期")), QDate(2019, 6, 1));
    EXPECT_EQ(row.value(s("电话号码")), QString(""));
    EXPECT_EQ(row.value(s("小区名称")), s("东一"));
    yongHu = Open("用户资料", s("000008"));
    WriteStartSubscriber(*yongHu, Entry(s("000008"), kRunning).subscriber);
    yongHu->Update();
    EXPECT_FALSE(Row("用户资料", s("000008")).value(s("小区名称")).isValid());
}
