// The initial entry's rules without a window: how a TV state is stored and
// shown, the checks no confirmation passes, and a stored subscriber's serial
// change with the rows that follow it.
#include <gtest/gtest.h>

#include <functional>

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

const QDate kToday(2024, 5, 10);

}  // namespace

TEST(StartRules, EachStatusIsStoredWithItsBusinessStopFlagAndOperationDate)
{
    struct Case {
        const char* name;
        QString status;
        QDate stop;
        const char* leiXing;
        bool baoTing;
        QDate caoZuo;
    };
    const QDate paid(2024, 1, 10);
    const Case cases[] = {
        {"running", kRunning, kNotStopped, "开户", false, paid},
        {"suspended", kSuspended, QDate(2024, 2, 1), "报停", true, QDate(2024, 2, 1)},
        {"forced stop", kForcedStop, QDate(2024, 3, 1), "强停", true, QDate(2024, 3, 1)},
        {"running with a stop date the operator confirmed", kRunning, QDate(2024, 4, 2), "开户", true, QDate(2024, 4, 2)},
        {"a status typed by hand counts as running", s("别的"), kNotStopped, "开户", false, paid},
    };
    for (const Case& c : cases) {
        const StoredState st = StoreState(c.status, c.stop, paid);
        EXPECT_EQ(st.leiXing, s(c.leiXing)) << c.name;
        EXPECT_EQ(st.baoTing, c.baoTing) << c.name;
        EXPECT_EQ(st.caoZuo, c.caoZuo) << c.name;
    }
}

// The arrears box keeps its text when the status leaves 已强停, so only a
// forced stop takes it; a stored record keeps what it has (a suspension's
// kept balance), a new one starts at 0.
TEST(StartRules, ArrearsAreTakenFromTheBoxOnlyUnderAForcedStop)
{
    struct Case {
        const char* name;
        QString status;
        const char* box;
        bool newRecord;
        std::optional<double> written;
    };
    const Case cases[] = {
        {"forced stop", kForcedStop, "35.5", false, 35.5},
        {"forced stop, new", kForcedStop, "35.5", true, 35.5},
        {"forced stop, empty box", kForcedStop, "", true, 0.0},
        {"forced stop, number then text", kForcedStop, "12元", false, 12.0},
        {"suspended keeps the stored value", kSuspended, "35.5", false, std::nullopt},
        {"running keeps the stored value", kRunning, "35.5", false, std::nullopt},
        {"suspended, new record", kSuspended, "35.5", true, 0.0},
        {"running, new record", kRunning, "", true, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrearsToWrite(c.status, s(c.box), c.newRecord), c.written) << c.name;
}

TEST(StartRules, AStoredRecordShowsItsStatusAndStopDate)
{
    struct Case {
        const char* name;
        QVariant baoTing, leiXing, caoZuo;
        QVariant arrears;
        QString status;
        QDate stop;
    };
    const QVariant day(QDate(2024, 2, 1));
    const Case cases[] = {
        {"running", false, s("开户"), day, 0.0f, kRunning, kNotStopped},
        {"stop flag empty (written by the business window)", QVariant(), s("缴费"), day, QVariant(), kRunning, kNotStopped},
        {"suspended", true, s("报停"), day, QVariant(), kSuspended, QDate(2024, 2, 1)},
        {"forced stop by its business", true, s("强停"), day, 0.0f, kForcedStop, QDate(2024, 2, 1)},
        {"arrears above 0", false, s("开户"), day, 12.5f, kForcedStop, kNotStopped},
        {"stopped without a date stays stopped", true, s("报停"), QVariant(), QVariant(), kSuspended, kNoDate},
    };
    for (const Case& c : cases) {
        const ShownState st = ShowState(c.baoTing, c.leiXing, c.caoZuo, ArrearsText(c.arrears));
        EXPECT_EQ(st.status, c.status) << c.name;
        EXPECT_EQ(st.stopDate, c.stop) << c.name;
    }
    EXPECT_EQ(ArrearsText(QVariant()), QString());
    EXPECT_EQ(ArrearsText(35.5f), s("35.5"));
    EXPECT_EQ(ArrearsText(0.0), s("0"));
    EXPECT_EQ(ShownDate(QVariant(), kNoDate), kNoDate);
    EXPECT_EQ(ShownDate(QDate(2020, 3, 1), kNoDate), QDate(2020, 3, 1));
}

// Every check on a set of fields that passes them all, changed in one field.
TEST(StartRules, TheChecksStopAtTheirFieldWithTheirTexts)
{
    StartValues good;
    good.serial = s("000007");
    good.number = s("01010003");
    good.name = s("张三");
    good.address = s("东街1号");
    good.level = s("普通");
    good.levelCount = 2;
    good.terminals = s("2");
    good.xuantong = s("2");
    good.status = kSuspended;
    good.stopDate = QDate(2024, 4, 1);
    good.lastPayment = QDate(2024, 1, 10);
    good.serviceEnd = QDate(2024, 4, 30);

    struct Case {
        const char* name;
        StartCheck check;
        std::function<void(StartValues&)> change;
        StartField field;
        const char* alert;   // "" none
        const char* panel;   // "" none
    };
    const char* noLevel = "您没有设置电视用户的级别！请点击‘设置’-‘电视费用’设置一个电视级别！";
    const Case cases[] = {
        {"serial empty", StartCheck::Serial, [](StartValues& v) { v.serial.clear(); }, StartField::Serial, "", ""},
        {"number empty", StartCheck::Number, [](StartValues& v) { v.number.clear(); }, StartField::Number, "", ""},
        {"name empty", StartCheck::Name, [](StartValues& v) { v.name.clear(); }, StartField::Name, "", ""},
        {"address empty", StartCheck::Address, [](StartValues& v) { v.address.clear(); }, StartField::Address, "", ""},
        {"level empty, list filled", StartCheck::Level, [](StartValues& v) { v.level.clear(); }, StartField::Level, "", ""},
        {"level empty, no levels", StartCheck::Level,
         [](StartValues& v) {
             v.level.clear();
             v.levelCount = 0;
         },
         StartField::Level, noLevel, ""},
        {"terminals empty", StartCheck::Counts, [](StartValues& v) { v.terminals.clear(); }, StartField::Terminals, "", ""},
        {"选通 empty", StartCheck::Counts, [](StartValues& v) { v.xuantong = s("x"); }, StartField::XuanTong, "", ""},
        {"选通 above the terminals", StartCheck::XuanTong,
         [](StartValues& v) {
             v.terminals = s("2");
             v.xuantong = s("3");
         },
         StartField::XuanTong, "选通的数量不能大于终端!", ""},
        {"status not chosen", StartCheck::Status, [](StartValues& v) { v.statusChosen = false; }, StartField::Status, "", ""},
        {"suspended, stop date still 2049-12-31", StartCheck::StopDates, [](StartValues& v) { v.stopDate = kNotStopped; },
         StartField::StopDate, "", "停机操作时间大于今天！"},
        {"forced stop, service end next month", StartCheck::StopDates,
         [](StartValues& v) {
             v.status = kForcedStop;
             v.serviceEnd = QDate(2024, 6, 30);
         },
         StartField::ServiceEnd, "该用户已停，其服务期限不能超过今天！", "该用户已停，其服务期限不能超过今天！"},
        {"payment after today", StartCheck::Payment, [](StartValues& v) { v.lastPayment = kToday.addDays(1); },
         StartField::LastPayment, "上次交费日期大于今天日期!", "上次交费日期大于今天日期!"},
        {"payment after the service end", StartCheck::Payment, [](StartValues& v) { v.lastPayment = QDate(2024, 5, 1); },
         StartField::LastPayment, "上次交费日期大于期限日期!", "上次交费日期大于期限日期!"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Check(c.check, good, kToday)) << c.name << ": passes unchanged";
        StartValues v = good;
        c.change(v);
        const std::optional<StartFault> f = Check(c.check, v, kToday);
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(f->field, c.field) << c.name;
        EXPECT_EQ(f->alert, s(c.alert)) << c.name;
        EXPECT_EQ(f->sound, f->alert.isEmpty() ? StartSound::None : StartSound::Warning) << c.name;
        EXPECT_EQ(f->panel, s(c.panel)) << c.name;
    }

    // The counts compare as the whole numbers at their start; a running
    // subscriber's dates in the future are no stop-date fault.
    StartValues v = good;
    v.terminals = s("3.9");
    v.xuantong = s("3");
    EXPECT_FALSE(Check(StartCheck::XuanTong, v, kToday));
    v.status = kRunning;
    v.stopDate = kNotStopped;
    v.serviceEnd = QDate(2025, 1, 31);
    EXPECT_FALSE(Check(StartCheck::StopDates, v, kToday));
}

TEST(StartRules, ACorrectionStopsAtTheFirstFaultAndSkipsTheTvFieldsWithoutARecord)
{
    StartValues v;
    v.serial = s("000007");
    v.number = s("A1");
    v.name = s("李四");
    v.address = s("西街");
    v.levelCount = 1;                 // level empty
    v.terminals = s("1");
    v.xuantong = s("4");              // above the terminals
    v.status = kRunning;
    v.stopDate = kNotStopped;
    v.lastPayment = QDate(2024, 6, 1); // after today
    v.serviceEnd = QDate(2024, 12, 31);

    EXPECT_FALSE(EditFault(v, false, kToday));
    ASSERT_TRUE(EditFault(v, true, kToday));
    EXPECT_EQ(EditFault(v, true, kToday)->field, StartField::Level);
    v.level = s("普通");
    EXPECT_EQ(EditFault(v, true, kToday)->field, StartField::XuanTong);
    v.xuantong = s("1");
    EXPECT_EQ(EditFault(v, true, kToday)->alert, s("上次交费日期大于今天日期!"));
    v.lastPayment = QDate(2024, 5, 1);
    EXPECT_FALSE(EditFault(v, true, kToday));
    v.name.clear();
    v.number.clear();
    EXPECT_EQ(EditFault(v, true, kToday)->field, StartField::Number);
}

TEST(StartRules, TheEditedSerialAndTheGapQuestion)
{
    struct Case {
        const char* box;
        const char* stored;
        const char* written;
    };
    const Case serials[] = {
        {"000012", "000012", "000012"},
        {"12", "000012", "000012"},     // only the zeros differ: no change
        {"13", "000012", "000013"},
        {"0000013", "000012", "000013"},
        {"A7", "A7", "A7"},             // a serial of an older program, unchanged
        {"1234567", "000012", "1234567"},
    };
    for (const Case& c : serials)
        EXPECT_EQ(EditedSerial(s(c.box), s(c.stored)), s(c.written)) << c.box;

    EXPECT_EQ(SerialGapQuestion(s("000012"), 10), QString());
    EXPECT_EQ(SerialGapQuestion(s("000003"), 10), QString());
    EXPECT_EQ(SerialGapQuestion(s("000013"), 10), s("流水号大于现有最大流水号3位（即跳空），确实要更改吗？"));
}

// The rows of a serial follow it in the caller's transaction; a serial one
// of them has already refuses the whole change.
TEST(StartRules, TheRowsOfASerialFollowItOrNothingChanges)
{
    const QString path = testenv::NewFolder(QStringLiteral("rules")) + QStringLiteral("/tvdata.Dat");
    CreateEmptyDatabase(path, QString());
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, QString());
    db->Execute(s(R"(INSERT INTO "电视资料" ("流水号","级别名称") VALUES ('000005','普通'))"));
    // A card row left behind under another serial.
    db->Execute(s(R"(INSERT INTO "PrintRecord" ("流水号","业务打印","缴费打印") VALUES ('000005',3,4),('000009',0,0))"));
    db->Execute(s(R"(INSERT INTO "youhui" ("授权码","用户流水号","优惠金额","备注") VALUES ('12345','000005',10,'a'),
                                                                                   ('54321','000005',5,'b'),
                                                                                   ('11111','000006',7,'c'))"));
    const auto count = [&](const char* sql, const QString& serial) {
        return db->OpenRecordset(s(sql), dao::dbOpenSnapshot, {serial})->Value(0).toInt();
    };
    const auto rowsOf = [&](const QString& serial) {
        return QList<int>{count(R"(SELECT count(*) FROM "电视资料" WHERE "流水号" = ?)", serial),
                          count(R"(SELECT count(*) FROM "PrintRecord" WHERE "流水号" = ?)", serial),
                          count(R"(SELECT count(*) FROM "youhui" WHERE "用户流水号" = ?)", serial)};
    };

    {
        dao::Transaction tx(*db);
        try {
            MoveSerialRows(*db, s("000005"), s("000009"));
            FAIL() << "a serial with a card row is taken";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.Number(), dao::errDuplicateKey);
        }
    }
    EXPECT_EQ(rowsOf(s("000005")), (QList<int>{1, 1, 2}));
    EXPECT_EQ(rowsOf(s("000009")), (QList<int>{0, 1, 0}));

    {
        dao::Transaction tx(*db);
        MoveSerialRows(*db, s("000005"), s("000020"));
        tx.Commit();
    }
    EXPECT_EQ(rowsOf(s("000005")), (QList<int>{0, 0, 0}));
    EXPECT_EQ(rowsOf(s("000020")), (QList<int>{1, 1, 2}));
    EXPECT_EQ(count(R"(SELECT "缴费打印" FROM "PrintRecord" WHERE "流水号" = ?)", s("000020")), 4);
    EXPECT_EQ(rowsOf(s("000006")), (QList<int>{0, 0, 1}));
}
