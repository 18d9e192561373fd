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

// Reads a UTF-8 literal, so the Chinese column names and texts compare exactly as they are
// written.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// A fixed today keeps every date check independent of the day the tests run.
const QDate kToday(2024, 5, 10);

}  // namespace

// StoreState gives 开户 to running and to any unknown status, 报停 to suspended and 强停 to a forced
// stop. The stop flag is set whenever the stop date differs from kNotStopped. The operation date
// is then the stop date, and otherwise the payment date.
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
    // The payment date differs from every stop date, so a case that picks the wrong one fails.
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

// ShowState reads a stored record back. With the flag false or empty, it shows running unless the
// arrears are above 0, which shows a forced stop. With the flag set, 报停 shows suspended and 强停 a
// forced stop. The stop date is the operation date, kNoDate when there is none, and kNotStopped
// when not stopped.
TEST(StartRules, AStoredRecordShowsItsStatusAndStopDate)
{
    struct Case {
        const char* name;
        std::optional<bool> baoTing;
        const char* leiXing;
        std::optional<QDate> caoZuo;
        std::optional<Fen> arrears;
        QString status;
        QDate stop;
    };
    const QDate day(2024, 2, 1);
    const Case cases[] = {
        {"running", false, "开户", day, 0, kRunning, kNotStopped},
        {"stop flag empty (written by the business window)", std::nullopt, "缴费", day, std::nullopt, kRunning,
         kNotStopped},
        {"suspended", true, "报停", day, std::nullopt, kSuspended, QDate(2024, 2, 1)},
        {"forced stop by its business", true, "强停", day, 0, kForcedStop, QDate(2024, 2, 1)},
        {"arrears above 0", false, "开户", day, 1250, kForcedStop, kNotStopped},
        {"arrears in the subscriber's favour", false, "开户", day, -500, kRunning, kNotStopped},
        {"stopped without a date stays stopped", true, "报停", std::nullopt, std::nullopt, kSuspended, kNoDate},
    };
    for (const Case& c : cases) {
        TvRecord tv;
        tv.exists = true;
        tv.stopped = c.baoTing;
        tv.businessType = s(c.leiXing);
        tv.changedOn = c.caoZuo;
        tv.parked = c.arrears;
        const ShownState st = ShowState(tv);
        EXPECT_EQ(st.status, c.status) << c.name;
        EXPECT_EQ(st.stopDate, c.stop) << c.name;
    }
    // No arrears give empty text. Fen are shown as yuan with trailing zeros dropped, so 3550 gives
    // "35.5" and 0 gives "0". ShownDate falls back to its second argument when the date is
    // missing.
    EXPECT_EQ(ArrearsText(std::nullopt), QString());
    EXPECT_EQ(ArrearsText(Fen(3550)), s("35.5"));
    EXPECT_EQ(ArrearsText(Fen(0)), s("0"));
    EXPECT_EQ(ShownDate(std::nullopt, kNoDate), kNoDate);
    EXPECT_EQ(ShownDate(QDate(2020, 3, 1), kNoDate), QDate(2020, 3, 1));
}

// Every check on a set of fields that passes them all, changed in one field.
TEST(StartRules, TheChecksStopAtTheirFieldWithTheirTexts)
{
    // This entry passes every check on kToday. Its stop date of 2024-04-01 is before today, the
    // payment of 2024-01-10 is before both today and the end of 2024-04-30, and the 选通 count
    // equals the terminals.
    StartEntry good;
    good.subscriber.serial = s("000007");
    good.subscriber.number = s("01010003");
    good.subscriber.name = s("张三");
    good.subscriber.address = s("东街1号");
    good.tv.level = s("普通");
    good.levelCount = 2;
    good.tv.terminals = 2;
    good.tv.enabled = 2;
    good.status = kSuspended;
    good.stopDate = QDate(2024, 4, 1);
    good.tv.paidOn = QDate(2024, 1, 10);
    good.tv.endDate = QDate(2024, 4, 30);

    // An empty alert or panel text means the fault shows none.
    struct Case {
        const char* name;
        StartCheck check;
        std::function<void(StartEntry&)> change;
        StartField field;
        const char* alert;   // "" none
        const char* panel;   // "" none
    };
    const char* noLevel = "您没有设置电视用户的级别！请点击‘设置’-‘电视费用’设置一个电视级别！";
    // Two cases turn on other ones. An empty level alerts only when no levels exist, that is
    // levelCount 0. A count beyond an int reads as INT_MAX, which is above the 2 terminals, so it
    // fails as too many 选通, not as an empty count.
    const Case cases[] = {
        {"serial empty", StartCheck::Serial, [](StartEntry& e) { e.subscriber.serial.clear(); }, StartField::Serial, "",
         ""},
        {"number empty", StartCheck::Number, [](StartEntry& e) { e.subscriber.number.clear(); }, StartField::Number, "",
         ""},
        {"name empty", StartCheck::Name, [](StartEntry& e) { e.subscriber.name.clear(); }, StartField::Name, "", ""},
        {"address empty", StartCheck::Address, [](StartEntry& e) { e.subscriber.address.clear(); }, StartField::Address,
         "", ""},
        {"level empty, list filled", StartCheck::Level, [](StartEntry& e) { e.tv.level.clear(); }, StartField::Level, "",
         ""},
        {"level empty, no levels", StartCheck::Level,
         [](StartEntry& e) {
             e.tv.level.clear();
             e.levelCount = 0;
         },
         StartField::Level, noLevel, ""},
        {"terminals empty", StartCheck::Counts, [](StartEntry& e) { e.tv.terminals = CountFromBox(QString()); },
         StartField::Terminals, "", ""},
        {"选通 empty", StartCheck::Counts, [](StartEntry& e) { e.tv.enabled = CountFromBox(s("x")); },
         StartField::XuanTong, "", ""},
        {"选通 above the terminals", StartCheck::XuanTong,
         [](StartEntry& e) {
             e.tv.terminals = 2;
             e.tv.enabled = 3;
         },
         StartField::XuanTong, "选通的数量不能大于终端!", ""},
        {"选通 beyond any count", StartCheck::XuanTong,
         [](StartEntry& e) { e.tv.enabled = CountFromBox(s("99999999999")); }, StartField::XuanTong,
         "选通的数量不能大于终端!", ""},
        {"status not chosen", StartCheck::Status, [](StartEntry& e) { e.statusChosen = false; }, StartField::Status, "",
         ""},
        {"suspended, stop date still 2049-12-31", StartCheck::StopDates, [](StartEntry& e) { e.stopDate = kNotStopped; },
         StartField::StopDate, "", "停机操作时间大于今天！"},
        {"forced stop, service end next month", StartCheck::StopDates,
         [](StartEntry& e) {
             e.status = kForcedStop;
             e.tv.endDate = QDate(2024, 6, 30);
         },
         StartField::ServiceEnd, "该用户已停，其服务期限不能超过今天！", "该用户已停，其服务期限不能超过今天！"},
        {"payment after today", StartCheck::Payment, [](StartEntry& e) { e.tv.paidOn = kToday.addDays(1); },
         StartField::LastPayment, "上次交费日期大于今天日期!", "上次交费日期大于今天日期!"},
        {"payment after the service end", StartCheck::Payment, [](StartEntry& e) { e.tv.paidOn = QDate(2024, 5, 1); },
         StartField::LastPayment, "上次交费日期大于期限日期!", "上次交费日期大于期限日期!"},
    };
    // The check must first pass the unchanged entry, so the fault that follows comes from the one
    // change alone.
    for (const Case& c : cases) {
        EXPECT_FALSE(Check(c.check, good, kToday)) << c.name << ": passes unchanged";
        StartEntry e = good;
        c.change(e);
        const std::optional<StartFault> f = Check(c.check, e, kToday);
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(f->field, c.field) << c.name;
        EXPECT_EQ(f->alert, s(c.alert)) << c.name;
        // The sound follows the alert: a warning exactly when there is alert text.
        EXPECT_EQ(f->sound, f->alert.isEmpty() ? StartSound::None : StartSound::Warning) << c.name;
        EXPECT_EQ(f->panel, s(c.panel)) << c.name;
    }

    // As many 选通 as terminals pass; a running subscriber's dates in the
    // future are no stop-date fault.
    StartEntry e = good;
    // "03" reads as 3, and equal counts pass.
    e.tv.terminals = CountFromBox(s("3"));
    e.tv.enabled = CountFromBox(s("03"));
    EXPECT_FALSE(Check(StartCheck::XuanTong, e, kToday));
    // Running with kNotStopped and an end in 2025 passes: future dates are a stop-date fault only
    // for a stopped subscriber.
    e.status = kRunning;
    e.stopDate = kNotStopped;
    e.tv.endDate = QDate(2025, 1, 31);
    EXPECT_FALSE(Check(StartCheck::StopDates, e, kToday));
}

// EditFault returns only the first fault it finds. The second argument decides whether the TV
// fields are checked at all.
TEST(StartRules, ACorrectionStopsAtTheFirstFaultAndSkipsTheTvFieldsWithoutARecord)
{
    StartEntry e;
    e.subscriber.serial = s("000007");
    e.subscriber.number = s("A1");
    e.subscriber.name = s("李四");
    e.subscriber.address = s("西街");
    e.levelCount = 1;                    // level empty
    e.tv.terminals = 1;
    e.tv.enabled = 4;                    // above the terminals
    e.status = kRunning;
    e.stopDate = kNotStopped;
    e.tv.paidOn = QDate(2024, 6, 1);     // after today
    e.tv.endDate = QDate(2024, 12, 31);

    // The subscriber fields are all filled, and the faulty TV fields are skipped, so nothing is
    // reported.
    EXPECT_FALSE(EditFault(e, false, kToday));
    ASSERT_TRUE(EditFault(e, true, kToday));
    // Of the three TV faults, the empty level comes first; then the 选通 above the terminals; then
    // the payment of 2024-06-01, after today.
    EXPECT_EQ(EditFault(e, true, kToday)->field, StartField::Level);
    e.tv.level = s("普通");
    EXPECT_EQ(EditFault(e, true, kToday)->field, StartField::XuanTong);
    e.tv.enabled = 1;
    EXPECT_EQ(EditFault(e, true, kToday)->alert, s("上次交费日期大于今天日期!"));
    // 2024-05-01 is before today and before the end of 2024-12-31, so the payment check passes
    // too.
    e.tv.paidOn = QDate(2024, 5, 1);
    EXPECT_FALSE(EditFault(e, true, kToday));
    e.subscriber.name.clear();
    e.subscriber.number.clear();
    // Both fields are empty, and the number is reported, so it is checked before the name.
    EXPECT_EQ(EditFault(e, true, kToday)->field, StartField::Number);
}

// Any change to an entry field counts as typed. A change of levelCount alone does not.
TEST(StartRules, WhatTheOperatorTypedIsWhatDiffersFromWhatTheWindowShowed)
{
    StartEntry shown;
    shown.subscriber.serial = s("000001");
    shown.subscriber.number = s("01010001");
    shown.tv.paidOn = QDate(2024, 1, 1);
    shown.stopDate = kNotStopped;
    shown.levelCount = 2;
    struct Case {
        const char* name;
        std::function<void(StartEntry&)> change;
        bool typed;
    } const cases[] = {
        {"nothing", [](StartEntry&) {}, false},
        {"a name", [](StartEntry& e) { e.subscriber.name = s("张三"); }, true},
        {"another serial", [](StartEntry& e) { e.subscriber.serial = s("000002"); }, true},
        {"a count", [](StartEntry& e) { e.tv.terminals = 3; }, true},
        {"a date", [](StartEntry& e) { e.tv.paidOn = QDate(2024, 2, 1); }, true},
        {"a status chosen", [](StartEntry& e) { e.status = kSuspended; }, true},
        {"the level list refilled", [](StartEntry& e) { e.levelCount = 3; }, false},
    };
    for (const Case& c : cases) {
        StartEntry now = shown;
        c.change(now);
        EXPECT_EQ(TypedSince(shown, now), c.typed) << c.name;
    }
}

// A box that differs from the stored serial only in leading zeros keeps the stored serial.
// Otherwise a numeric box becomes six digits, so "13" and "0000013" both give "000013", while
// seven digits stay as typed. "A7" stays unchanged.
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

    // Against a highest serial of 10, 12 and 3 ask nothing, while 13 asks the question, which
    // names a gap of 3.
    EXPECT_EQ(SerialGapQuestion(s("000012"), 10), QString());
    EXPECT_EQ(SerialGapQuestion(s("000003"), 10), QString());
    EXPECT_EQ(SerialGapQuestion(s("000013"), 10), s("流水号大于现有最大流水号3位（即跳空），确实要更改吗？"));
}

// The rows of a serial follow it in the caller's transaction; a serial one
// of them has already refuses the whole change.
TEST(StartRules, TheRowsOfASerialFollowItOrNothingChanges)
{
    // Each run gets its own new, empty database file.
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
    // Runs a query with one serial parameter and reads its first column as an int; it also serves
    // to read a single stored value.
    const auto count = [&](const char* sql, const QString& serial) {
        return db->OpenRecordset(s(sql), dao::dbOpenSnapshot, {serial})->Value(0).toInt();
    };
    // Counts the serial's rows in 电视资料, PrintRecord and youhui, in that order.
    const auto rowsOf = [&](const QString& serial) {
        return QList<int>{count(R"(SELECT count(*) FROM "电视资料" WHERE "流水号" = ?)", serial),
                          count(R"(SELECT count(*) FROM "PrintRecord" WHERE "流水号" = ?)", serial),
                          count(R"(SELECT count(*) FROM "youhui" WHERE "用户流水号" = ?)", serial)};
    };

    {
        // The transaction is never committed. The counts afterwards show that none of 000005's
        // rows moved.
        dao::Transaction tx(*db);
        try {
            MoveSerialRows(*db, s("000005"), s("000009"));
            FAIL() << "a serial with a card row is taken";
        } catch (const dao::DaoError& e) {
            // The card row already under 000009 refuses the move as a duplicate key.
            EXPECT_EQ(e.Number(), dao::errDuplicateKey);
        }
    }
    EXPECT_EQ(rowsOf(s("000005")), (QList<int>{1, 1, 2}));
    EXPECT_EQ(rowsOf(s("000009")), (QList<int>{0, 1, 0}));

    {
        dao::Transaction tx(*db);
        MoveSerialRows(*db, s("000005"), s("000020"));
        // Only after Commit do the rows stay under the new serial.
        tx.Commit();
    }
    EXPECT_EQ(rowsOf(s("000005")), (QList<int>{0, 0, 0}));
    EXPECT_EQ(rowsOf(s("000020")), (QList<int>{1, 1, 2}));
    // The moved card row keeps its values: 缴费打印 is still 4.
    EXPECT_EQ(count(R"(SELECT "缴费打印" FROM "PrintRecord" WHERE "流水号" = ?)", s("000020")), 4);
    // Only the moved serial's youhui rows change; 000006's row stays.
    EXPECT_EQ(rowsOf(s("000006")), (QList<int>{0, 0, 1}));
}
