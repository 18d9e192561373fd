// The guard against a seat clock that was turned back or jumped ahead.
#include "shell/ClockGuard.h"

#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ClockGuard::Question;

// One row of the decision table: the stored month, whether any subscriber exists and today's date
// go in; the questions asked, the outcome and what is written are expected back.
struct GuardCase {
    const char* name;
    // Months are stored as YYMM: 1005 is May 2010 and 1103 is March 2011.
    QVariant month;            // System.Month (invalid: empty)
    bool subscribers;
    QDate today;
    // Each question takes the next answer; once the list runs out, every further question is
    // answered No.
    QStringList answers;       // "Yes"/"No", in the order asked
    std::vector<Question> asked;
    bool ends;
    int written;               // System.Month afterwards; 0: not written
    bool dateWritten;
};

// A default QVariant is invalid, and the cases use it for an empty System.Month.
const QVariant none;

// The clock guard's decisions at the month and year boundaries, the first
// start, and the jumps the year-end comparison used to miss.
const GuardCase kCases[] = {
    {"noSubscriberYes", 1005, false, QDate(2011, 3, 9), {"Yes"}, {Question::ConfirmDate}, false, 1103, true},
    {"noSubscriberNo", 1005, false, QDate(2011, 3, 9), {"No"}, {Question::ConfirmDate}, true, 0, false},
    {"emptyMonthIsAFirstStart", none, true, QDate(2011, 3, 9), {"Yes"}, {Question::ConfirmDate}, false, 1103, true},
    {"emptyMonthNo", none, true, QDate(2011, 3, 9), {"No"}, {Question::ConfirmDate}, true, 0, false},
    {"sameMonth", 1103, true, QDate(2011, 3, 31), {}, {}, false, 0, false},
    {"nextMonth", 1102, true, QDate(2011, 3, 1), {}, {}, false, 1103, false},
    {"newYearInJanuary", 1012, true, QDate(2011, 1, 4), {}, {}, false, 1101, false},
    // Three months over a year end: both the jump and the new year outside January.
    {"newYearInMarchNo", 1012, true, QDate(2011, 3, 4), {"No", "No"},
     {Question::TwoMonths, Question::NewYear}, false, 1103, false},
    {"newYearInMarchYes", 1012, true, QDate(2011, 3, 4), {"No", "Yes"},
     {Question::TwoMonths, Question::NewYear}, true, 0, false},
    {"twoMonthsYes", 810, true, QDate(2008, 12, 1), {"Yes"}, {Question::TwoMonths}, true, 0, false},
    {"twoMonthsNo", 810, true, QDate(2008, 12, 1), {"No"}, {Question::TwoMonths}, false, 812, false},
    {"twoMonthsOverYearEnd", 1011, true, QDate(2011, 1, 2), {"Yes"}, {Question::TwoMonths}, true, 0, false},
    {"twoMonthsOverYearEndNo", 1011, true, QDate(2011, 1, 2), {"No"}, {Question::TwoMonths}, false, 1101, false},
    {"manyYearsLaterInJanuary", 812, true, QDate(2011, 1, 2), {"No"}, {Question::TwoMonths}, false, 1101, false},
    {"turnedBackYes", 1103, true, QDate(2011, 2, 20), {"Yes"}, {Question::TurnedBack}, true, 0, false},
    {"turnedBackNo", 1103, true, QDate(2011, 2, 20), {"No"}, {Question::TurnedBack}, false, 1102, false},
    {"turnedBackOverYearEnd", 1101, true, QDate(2010, 12, 20), {"No", "No"},
     {Question::NewYear, Question::TurnedBack}, false, 1012, false},
};

// Each case runs against a fresh copy of its answers, and SCOPED_TRACE names the failing row.
TEST(ClockGuard, DecidesAsTheTableSays)
{
    for (const GuardCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<Question> asked;
        // A copy, because the callback consumes answers with takeFirst.
        QStringList answers = c.answers;
        const ClockGuard::Outcome out =
            ClockGuard::Check(c.month, c.subscribers, c.today, [&](Question q, const QString& text) {
                asked.push_back(q);
                // The text passed with each question must match QuestionText for the same date, so
                // the wording shown and the wording tested cannot drift apart.
                EXPECT_EQ(text, ClockGuard::QuestionText(q, c.today));
                // Only an answer of exactly "Yes" counts as yes; an empty list answers No rather
                // than failing.
                return !answers.isEmpty() && answers.takeFirst() == QStringLiteral("Yes");
            });
        EXPECT_EQ(asked, c.asked);
        // Answers left over mean fewer questions were asked than the row scripted.
        EXPECT_TRUE(answers.isEmpty());
        EXPECT_EQ(out.endProgram, c.ends);
        // An unwritten month is read as 0, matching the table's 0 for "not written".
        EXPECT_EQ(out.writeMonth ? out.month : 0, c.written);
        EXPECT_EQ(out.writeDate, c.dateWritten);
    }
}

TEST(ClockGuard, TheDateQuestionNamesToday)
{
    EXPECT_EQ(ClockGuard::QuestionText(Question::ConfirmDate, QDate(2011, 1, 5)),
              QStringLiteral("请确认今天日期是：2011年01月05日 如果不是，请设置正确的时间！(如果录入了用户资料，将不可人为非法更改时间！ )"));
    // YYMM is the two-digit year times 100 plus the month: 2008-12 gives 8*100+12 = 812, and
    // 2010-01 gives 1001.
    EXPECT_EQ(ClockGuard::YYMM(QDate(2008, 12, 1)), 812);
    EXPECT_EQ(ClockGuard::YYMM(QDate(2010, 1, 31)), 1001);
}

// On the database: what is read, what is asked and what is stored.
class GuardOnDatabase : public ::testing::Test {
protected:
    // Each test gets a new empty database file, and ConnectDb must reach Ready so that dbMain and
    // wsMain are open.
    void SetUp() override
    {
        sDataPath = QDir(testenv::NewFolder()).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(sDataPath, DbPassword());
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
    }
    void TearDown() override
    {
        dbMain->Close();
        wsMain->Close();
    }
    void setMonth(const QVariant& month)
    {
        // Date is cleared along with Month, so a later read shows whether the guard wrote it.
        dbMain->Execute(QStringLiteral("UPDATE \"System\" SET \"Month\" = ?, \"Date\" = NULL"), {month});
        // rSystem is reopened after the update so it holds the values just set.
        rSystem = dbMain->OpenRecordset(QStringLiteral("System"), dao::dbOpenTable);
    }
    void addSubscriber()
    {
        // One row in 用户资料 is enough for the guard to see subscribers.
        dbMain->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号") VALUES ('000001','00010001'))"));
    }
    QVariant stored(const char* field)
    {
        // A new snapshot on each call reads what the guard stored, not a cached row.
        return dbMain->OpenRecordset(QStringLiteral("System"), dao::dbOpenSnapshot)->Value(QString::fromUtf8(field));
    }
};

// An empty month is a first start: one question, and Yes stores 1103 and 2011-03-09.
TEST_F(GuardOnDatabase, AFirstStartStoresTheMonthAndTheDate)
{
    setMonth(QVariant());
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    EXPECT_TRUE(RunClockGuard(nullptr, QDate(2011, 3, 9)));
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].icon, platform::MsgIcon::Question);
    EXPECT_EQ(stored("Month").toInt(), 1103);
    EXPECT_EQ(stored("Date").toDate(), QDate(2011, 3, 9));
}

// A clock turned back from March to February with subscribers present: Yes to the critical warning
// ends the run, and Month keeps 1103.
TEST_F(GuardOnDatabase, WarningsAreStopQuestionsAndARefusalStoresNothing)
{
    addSubscriber();
    setMonth(1103);
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    EXPECT_FALSE(RunClockGuard(nullptr, QDate(2011, 2, 20)));
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("时间错误警告"));
    EXPECT_EQ(stored("Month").toInt(), 1103);
}

// Crossing 1012 to January 2011 with subscribers asks nothing, writes 1101 and leaves Date NULL.
TEST_F(GuardOnDatabase, WithSubscribersOnlyTheMonthIsStored)
{
    addSubscriber();
    setMonth(1012);
    platform::ScriptedDialogs dialogs;
    EXPECT_TRUE(RunClockGuard(nullptr, QDate(2011, 1, 4)));
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_EQ(stored("Month").toInt(), 1101);
    EXPECT_FALSE(stored("Date").isValid());
}

}  // namespace
