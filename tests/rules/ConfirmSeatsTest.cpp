// Two seats as processes on one file: a confirmation that waits at its final
// question holds no lock, and the numbers it reserved for its documents are
// its own whether it then writes, is answered No, or dies.
#include <gtest/gtest.h>

#include "ConfirmWriteFixture.h"
#include "business/ConfirmPlan.h"
#include "support/ForkedSeat.h"

#include <QFileInfo>

using namespace business;
using namespace confirmtest;
using Seat = testenv::ForkedSeat;

namespace {

// The neighbour 000200 / 01010004 as the window loads him (his TV record is
// the same as 000123's).
Session Neighbour(Form f)
{
    Session v = Make(f);
    v.entry.serial = v.tv.serial = QStringLiteral("000200");
    v.entry.number = v.subscriber.number = QStringLiteral("01010004");
    v.entry.name = v.subscriber.name = QStringLiteral("李四");
    return v;
}

void TellText(int fd, const QString& text)
{
    for (const char c : (text + QLatin1Char('\n')).toUtf8())
        Seat::Tell(fd, c);
}

QString ReceiveText(Seat& seat)
{
    QByteArray text;
    for (char c = seat.Receive(); c && c != '\n'; c = seat.Receive())
        text.append(c);
    return QString::fromUtf8(text);
}

class ConfirmSeats : public ConfirmDb {
protected:
    // The file is left to the other seat while it forks: no connection of
    // this process may be carried into the child.
    void LetGo()
    {
        db->Close();
        db.reset();
        ws.reset();
    }
    void TakeBack(int busyTimeoutMs = dao::kDefaultBusyTimeout)
    {
        ws = std::make_unique<dao::Workspace>();
        ws->SetBusyTimeout(busyTimeoutMs);
        db = ws->OpenDatabase(path, kPassword);
    }

    // A seat that confirms a suspension of 000123: it reserves the charge
    // number and the work-order number, prints (tells them), then waits at
    // the final question: 'y' writes, anything else leaves without writing.
    Seat Suspending()
    {
        const QString file = path;
        return Seat([file](int in, int out) {
            dao::Workspace seatWs;
            dao::DatabasePtr seatDb = seatWs.OpenDatabase(file, kPassword);
            Form f;
            f.tab = 3;
            ConfirmPlan p = BuildPlan(Make(f));
            p.chargeNumber = ReserveChargeNumber(*seatDb);
            p.reservedWorkOrder = ReserveWorkOrder(*seatDb);
            TellText(out, QString::number(p.chargeNumber));
            TellText(out, p.reservedWorkOrder);
            if (Seat::Hear(in) != 'y')
                return 0;
            const WriteOutcome o = WritePlan(*seatDb, p);
            return o.result == WriteOutcome::Written && o.chargeNumber == p.chargeNumber
                           && o.workOrder == p.reservedWorkOrder
                       ? 0
                       : 2;
        });
    }
};

TEST_F(ConfirmSeats, AConfirmationAtItsFinalQuestionLetsAnotherSeatPay)
{
    LetGo();
    Seat suspending = Suspending();
    const QString chargeNumber = ReceiveText(suspending);
    const QString workOrder = ReceiveText(suspending);
    ASSERT_FALSE(workOrder.isEmpty());

    // The other seat may wait at most 1 s for the file: a lock held across
    // the question would make its payment fail with 3260.
    TakeBack(1000);
    Form pay;
    pay.months = "1";
    const WriteOutcome paid = WritePlan(*db, BuildPlan(Neighbour(pay)));
    EXPECT_EQ(paid.result, WriteOutcome::Written);
    EXPECT_GT(paid.chargeNumber, chargeNumber.toLongLong());

    suspending.Send('y');
    EXPECT_EQ(suspending.Wait(), 0);
    EXPECT_EQ(One(R"(SELECT "业务类型", "施工单号" FROM "电视资料" WHERE "流水号" = '000123')"),
              (Row{{"业务类型", "报停"}, {"施工单号", workOrder.toStdString()}}));
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "收费编号" = ? AND "业务类型" = '电视报停')",
                    {chargeNumber.toLongLong()}),
              1);
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "收费编号" = ? AND "用户编号" = '01010004')",
                    {paid.chargeNumber}),
              1);
}

// Answered No, or killed between its documents and its final Yes: no row of
// it is left, and the numbers its documents carry are never given again,
// neither to another seat's reservation nor to a work order searched in a write.
TEST_F(ConfirmSeats, NumbersOnPaperAreNeverGivenAgainWhateverBecomesOfTheConfirmation)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "answered No");
        Reopen();
        const std::string before = Fingerprint();
        const std::vector<Row> tvBefore = Rows(R"(SELECT * FROM "电视资料" ORDER BY "流水号")");
        LetGo();
        Seat suspending = Suspending();
        const qint64 chargeNumber = ReceiveText(suspending).toLongLong();
        const QString workOrder = ReceiveText(suspending);
        ASSERT_FALSE(workOrder.isEmpty());
        if (killed) {
            suspending.Kill();
            EXPECT_LT(suspending.Wait(), 0);
        } else {
            suspending.Send('n');
            EXPECT_EQ(suspending.Wait(), 0);
        }

        TakeBack();
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
        EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "收费编号" >= ?)", {chargeNumber}), 0);
        EXPECT_EQ(Rows(R"(SELECT * FROM "电视资料" ORDER BY "流水号")"), tvBefore);
        EXPECT_NE(Fingerprint(), before);   // only the work-order counter moved on
        EXPECT_GT(ReserveChargeNumber(*db), chargeNumber);
        EXPECT_NE(ReserveWorkOrder(*db), workOrder);
        Form f;
        f.tab = 3;
        const WriteOutcome suspended = WritePlan(*db, BuildPlan(Neighbour(f)));
        EXPECT_EQ(suspended.result, WriteOutcome::Written);
        EXPECT_NE(suspended.workOrder, workOrder);
        EXPECT_GT(suspended.chargeNumber, chargeNumber);
        EXPECT_TRUE(db->IntegrityCheck().isEmpty());
    }
}

}  // namespace
