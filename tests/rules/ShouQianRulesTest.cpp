// The discount codes without the window: which code a new row is stored
// under and where the counter ends, also when other seats issued codes
// meanwhile; and the subscriber search of the code window (name, then phone,
// then address, the typed text matched as typed).
#include <QDir>

#include <gtest/gtest.h>

#include "business/ShouQianRules.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "support/TestEnv.h"

using namespace dao;

namespace {

// The database opens with DbPassword in a fresh folder. path is kept so a second Workspace can
// open the same file as another seat.
class ShouQianRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = QDir(testenv::NewFolder(QStringLiteral("shouqian"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(path, DbPassword());
        db = ws.OpenDatabase(path, DbPassword());
    }
    // The UPDATE has no WHERE, so it sets ShouQian in every System row.
    void SetCounter(const QVariant& counter)
    {
        db->Execute(QStringLiteral(R"(UPDATE "System" SET "ShouQian" = ?)"), {counter});
    }
    // Adds a code already issued, for subscriber 000009 with amount 5.
    void AddCode(const QString& code)
    {
        db->Execute(QStringLiteral(R"(INSERT INTO "youhui" ("授权码","用户流水号","优惠金额","备注") VALUES (?,'000009',5,'旧'))"),
                    {code});
    }
    // rowid order is the order the codes were written.
    QStringList Codes()
    {
        QStringList codes;
        auto rs = db->OpenRecordset(QStringLiteral(R"(SELECT "授权码" FROM "youhui" ORDER BY rowid)"), dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            codes << rs->Value(0).toString();
        return codes;
    }
    // A null QString phone or address is stored as SQL Null, not empty text; the subscriber number
    // is N followed by the serial.
    void AddSubscriber(const QString& serial, const QString& name, const QString& phone, const QString& address)
    {
        db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","电话号码","用户地址") VALUES (?,?,?,?,?))"),
                    {serial, QStringLiteral("N") + serial, name, phone.isNull() ? QVariant() : QVariant(phone),
                     address.isNull() ? QVariant() : QVariant(address)});
    }

    // The row each issue test saves: subscriber 000001, amount 30, a remark, an authorizer and a
    // time to the second.
    static business::DiscountCodeRow Row()
    {
        return {QStringLiteral("000001"), 30, QStringLiteral("经理批准"), QStringLiteral("张会计"),
                QDateTime(QDate(2024, 5, 10), QTime(9, 30, 15))};
    }

    QString path;
    Workspace ws;
    DatabasePtr db;
};

// Numbers are zero-padded to five digits; from 100000 on, all digits are kept.
TEST_F(ShouQianRules, CodeHasAtLeastFiveDigits)
{
    const struct {
        qint64 number;
        const char* code;
    } cases[] = {{0, "00000"}, {7, "00007"}, {99999, "99999"}, {100000, "100000"}, {1234567, "1234567"}};
    for (const auto& c : cases)
        EXPECT_EQ(business::ShouQianCode(c.number), QString::fromLatin1(c.code)) << c.number;
}

// The expected codes fit one pattern. The shown code is kept while it is free; otherwise the first
// free number past the counter is used: counter 7 with 8 taken gives 9, and counter 9 gives 10.
// The next counter is one past the larger of the counter and the stored code, e.g. max(9, 7) + 1 =
// 10.
TEST_F(ShouQianRules, NewCodeMovesPastTakenNumbersAndTheCounterNamesTheNextFreeOne)
{
    const struct {
        const char* name;
        QStringList taken;
        qint64 counter;       // System.ShouQian when the row is saved
        const char* shown;    // what the window showed when the new code began
        const char* stored;
        qint64 next;
    } cases[] = {
        {"free at once", {}, 7, "00007", "00007", 8},
        {"two taken", {"00007", "00008"}, 7, "00007", "00009", 10},
        {"six digits past 99999", {}, 100000, "100000", "100000", 100001},
        {"taken at 99999 goes on to six digits", {"99999"}, 99999, "99999", "100000", 100001},
        // Another seat issued 00007 and 00008 after this window showed 00007:
        // the counter only ever grows.
        {"counter raised meanwhile", {"00007", "00008"}, 9, "00007", "00010", 11},
        {"shown code still free, counter raised meanwhile", {"00008"}, 9, "00007", "00007", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the codes so no earlier case leaves numbers taken.
        db->Execute(QStringLiteral(R"(DELETE FROM "youhui")"));
        for (const QString& code : c.taken)
            AddCode(code);
        SetCounter(c.counter);

        const business::IssuedCode issued = business::IssueCode(*db, QString::fromLatin1(c.shown), Row());
        EXPECT_EQ(issued.code, QString::fromLatin1(c.stored));
        EXPECT_EQ(issued.nextCounter, c.next);
        // What another seat reads afterwards.
        Workspace other;
        DatabasePtr seat = other.OpenDatabase(path, DbPassword());
        EXPECT_EQ(business::ShouQianCounter(*seat), c.next);
        // The taken codes come first, then the new one, in write order.
        EXPECT_EQ(Codes(), QStringList(c.taken) << QString::fromLatin1(c.stored));
        // Closed before the next case opens another.
        seat->Close();
    }
}

// Counter 1 and the free code 00001 are stored as shown, so each field of Row can be matched in
// its column.
TEST_F(ShouQianRules, NewRowHoldsItsFields)
{
    SetCounter(1);
    business::IssueCode(*db, QStringLiteral("00001"), Row());
    auto rs = db->OpenRecordset(QStringLiteral(R"(SELECT * FROM "youhui")"), dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value(QStringLiteral("授权码")).toString(), QStringLiteral("00001"));
    EXPECT_EQ(rs->Value(QStringLiteral("用户流水号")).toString(), QStringLiteral("000001"));
    EXPECT_EQ(rs->Value(QStringLiteral("优惠金额")).toInt(), 30);
    EXPECT_EQ(rs->Value(QStringLiteral("备注")).toString(), QStringLiteral("经理批准"));
    EXPECT_EQ(rs->Value(QStringLiteral("授权人")).toString(), QStringLiteral("张会计"));
    EXPECT_EQ(rs->Value(QStringLiteral("授权时间")).toDateTime(), QDateTime(QDate(2024, 5, 10), QTime(9, 30, 15)));
}

// Neither failure may leave a row behind or raise the counter.
TEST_F(ShouQianRules, FailedSaveLeavesNeitherRowNorRaise)
{
    SetCounter(7);
    AddCode(QStringLiteral("00007"));
    // A remark longer than its column: refused before anything is written.
    business::DiscountCodeRow tooLong = Row();
    tooLong.remark = QString(101, QLatin1Char('x'));
    try {
        business::IssueCode(*db, QStringLiteral("00007"), tooLong);
        ADD_FAILURE() << "no error";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.Number(), errFieldTooSmall);
    }
    // The counter cannot be raised (no System row): the new row goes too.
    db->Execute(QStringLiteral(R"(DELETE FROM "System")"));
    try {
        business::IssueCode(*db, QStringLiteral("00008"), Row());
        ADD_FAILURE() << "no error";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.Number(), errNoCurrentRecord);
    }
    // No transaction remains open after either thrown error, and only the earlier 00007 is in the
    // table.
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(Codes(), QStringList{QStringLiteral("00007")});
}

// %, _ and the backslash get a backslash before them, and the result is wrapped in % so it matches
// anywhere in the text. *, ? and the quote pass unchanged.
TEST_F(ShouQianRules, LiteralPatternEscapesEveryWildcardOfTheEngine)
{
    const struct {
        const char* typed;
        const char* pattern;
    } cases[] = {
        {"张", "%张%"},     {"100%", R"(%100\%%)"}, {"a_b", R"(%a\_b%)"},
        {R"(a\b)", R"(%a\\b%)"}, {"张*明?", "%张*明?%"}, {"O'Neil", "%O'Neil%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(business::LiteralContainsPattern(QString::fromUtf8(c.typed)), QString::fromUtf8(c.pattern)) << c.typed;
}

// Rows come in serial order. "abc" finds ABC公司, so letters match in either case. "%" finds only
// 100%纯净水. "%水" and "张_" find nothing, because % and _ count as themselves. Empty text finds
// nothing and names no field. 000009 has a Null name and is still found by its address.
TEST_F(ShouQianRules, SearchTriesNameThenPhoneThenAddressMatchingTheTextAsTyped)
{
    AddSubscriber(QStringLiteral("000001"), QStringLiteral("8866商店"), QStringLiteral("0731-11112222"), QStringLiteral("人民路1号"));
    AddSubscriber(QStringLiteral("000002"), QStringLiteral("张三"), QStringLiteral("0731-88661234"), QStringLiteral("人民路2号"));
    AddSubscriber(QStringLiteral("000003"), QStringLiteral("100%纯净水"), QString(), QStringLiteral("解放路3号"));
    AddSubscriber(QStringLiteral("000004"), QStringLiteral("1000元店"), QStringLiteral("13800001000"), QString());
    AddSubscriber(QStringLiteral("000005"), QStringLiteral("a_b"), QString(), QStringLiteral("8866号院"));
    AddSubscriber(QStringLiteral("000006"), QStringLiteral("axb"), QString(), QString());
    AddSubscriber(QStringLiteral("000007"), QStringLiteral("星*号"), QString(), QString());
    AddSubscriber(QStringLiteral("000008"), QStringLiteral("ABC公司"), QString(), QStringLiteral("张家湾"));
    AddSubscriber(QStringLiteral("000009"), QString(), QStringLiteral("13800009999"), QStringLiteral("张家湾"));

    const struct {
        const char* typed;
        const char* field;
        QStringList serials;
    } cases[] = {
        // Also in a phone number and an address: the names decide.
        {"8866", "用户名称", {"000001"}},
        {"张三", "用户名称", {"000002"}},
        {"1380000", "电话号码", {"000004", "000009"}},
        {"人民路", "用户地址", {"000001", "000002"}},
        {"张家", "用户地址", {"000008", "000009"}},
        {"100%", "用户名称", {"000003"}},
        {"a_b", "用户名称", {"000005"}},
        {"*", "用户名称", {"000007"}},
        {"abc", "用户名称", {"000008"}},
        {"无此人", "", {}},
        {"%", "用户名称", {"000003"}},
        {"%水", "", {}},
        {"张_", "", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const business::SubscriberMatches m = business::SearchSubscribers(*db, QString::fromUtf8(c.typed));
        EXPECT_EQ(m.field, QString::fromUtf8(c.field));
        QStringList serials;
        for (const business::FoundSubscriber& s : m.rows)
            serials << s.serial;
        EXPECT_EQ(serials, c.serials);
        // No search here reaches the hundred-row limit.
        EXPECT_FALSE(m.full);
    }
    // The other columns of a found row; the number N000002 is as AddSubscriber builds it.
    const business::SubscriberMatches one = business::SearchSubscribers(*db, QStringLiteral("张三"));
    ASSERT_EQ(one.rows.size(), 1);
    EXPECT_EQ(one.rows[0].number, QStringLiteral("N000002"));
    EXPECT_EQ(one.rows[0].name, QStringLiteral("张三"));
    EXPECT_EQ(one.rows[0].address, QStringLiteral("人民路2号"));
}

// full is set once the list reaches 100, so exactly 100 subscribers also reads as full. 101 still
// lists 100, beginning with 000001.
TEST_F(ShouQianRules, SearchListsAHundredAtMostAndSaysWhenItReachedThem)
{
    const struct {
        int subscribers;
        int listed;
        bool full;
    } cases[] = {{99, 99, false}, {100, 100, true}, {101, 100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subscribers);
        db->Execute(QStringLiteral(R"(DELETE FROM "用户资料")"));
        {
            // All rows of a case go in one transaction, committed before the search.
            Transaction tx(ws);
            for (int i = 0; i < c.subscribers; ++i)
                AddSubscriber(QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("王%1").arg(i),
                              QString(), QString());
            tx.Commit();
        }
        const business::SubscriberMatches m = business::SearchSubscribers(*db, QStringLiteral("王"));
        EXPECT_EQ(m.rows.size(), c.listed);
        EXPECT_EQ(m.full, c.full);
        EXPECT_EQ(m.rows.first().serial, QStringLiteral("000001"));
    }
}

}  // namespace
