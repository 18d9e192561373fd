// The confirmation as a whole: a press without a subscriber searches, the
// numbers on paper are reserved once per subscriber and tab, a record another
// seat changed is not overwritten, a printer that fails leaves nothing
// written, and no question ever waits with the file locked.
#include "fYeWuCheckSupport.h"
#include "fYeWuConfirmSupport.h"

#include <QTabBar>

#include "core/db/DbPassword.h"
#include "support/ForkedSeat.h"

using namespace yewutest;
using namespace confirmtest;

namespace {

const QString kS1 = QStringLiteral("000001");
const QString kN1 = QStringLiteral("A0010001");

class Flow : public ConfirmWindow {
protected:
    void SetUp() override
    {
        ConfirmWindow::SetUp();
        AddSubscriber(kS1, kN1, QStringLiteral("张三"));
        AddTv(kS1, QStringLiteral("普通"), 1, 1, QStringLiteral("2024-05-31"));
        AddSubscriber(QStringLiteral("000002"), QStringLiteral("A0010002"), QStringLiteral("李四"));
        AddTv(QStringLiteral("000002"), QStringLiteral("普通"), 1, 1, QStringLiteral("2024-05-31"));
        Exec(R"(INSERT INTO "PrintRecord" ("流水号") VALUES ('000001'),('000002'))");
    }
    fYeWu* Ready(int tab, const QString& serial = kS1) { return ConfirmWindow::Ready(tab, serial); }
    static long Rows(const QString& number)
    {
        return Count(R"(SELECT count(*) FROM "收费资料" WHERE "用户编号" = ?)", {number});
    }
};

}  // namespace

TEST_F(Flow, APressWithoutASubscriberSearchesAndDoesNothingElse)
{
    fYeWu* w = Open(2);
    Desk desk;
    const std::string before = Everything();
    fYeWuProbe::Values(w).chargeNumber = QStringLiteral("42");
    w->cmdOk_Click();
    EXPECT_TRUE(w->Values().chargeNumber.isEmpty());
    EXPECT_FALSE(w->YongHuLoaded());

    w->txtLiuShuiHao->setText(kS1);
    w->cmdOk_Click();
    EXPECT_TRUE(w->YongHuLoaded());
    EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));
    EXPECT_TRUE(desk.asked.isEmpty());
    EXPECT_EQ(Everything(), before);
}

// A work order printed and a charge number printed, then No: the next press
// for the same subscriber on the same tab prints and writes the same
// numbers, and no number is taken twice. Another tab, or another subscriber,
// takes new ones; the numbers left behind are never given to anything.
TEST_F(Flow, ReservedNumbersServeTheSameSubscriberAndTabOnly)
{
    Documents documents;
    fYeWu* w = Ready(3);
    Desk desk;
    desk.finalYes = false;
    ASSERT_GT(Confirm(w, desk), 0);
    const QString number = w->Values().chargeNumber;
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(w->lblShiGongDan->text(), QStringLiteral("100"));
    EXPECT_EQ(SystemValue("ShiGongDan").toInt(), 101);
    EXPECT_EQ(Rows(kN1), 0);

    desk.finalYes = true;
    ASSERT_EQ(Confirm(w, desk, 1), 1);
    std::vector<Row> written = Charges(kN1);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].at(QStringLiteral("收费编号")).toLongLong(), number.toLongLong());
    EXPECT_EQ(Tv(kS1).at(QStringLiteral("施工单号")).toString(), QStringLiteral("100"));
    EXPECT_EQ(SystemValue("ShiGongDan").toInt(), 101);
    EXPECT_EQ(Next("收费资料"), number.toLongLong());
    // The two work orders printed carried the one number.
    int workOrders = 0;
    for (const auto& p : documents.printed)
        if (p.mode == 5) {
            ++workOrders;
            EXPECT_EQ(p.items.value(0).toString(), QStringLiteral("100"));
        }
    EXPECT_EQ(workOrders, 2);

    // The second subscriber: No, then another tab and back, then Yes.
    w = Ready(3, QStringLiteral("000002"));
    desk.finalYes = false;
    ASSERT_GT(Confirm(w, desk), 0);
    const QString left = w->Values().chargeNumber;
    EXPECT_NE(left, number);
    EXPECT_EQ(w->lblShiGongDan->text(), QStringLiteral("101"));
    w->tbsOptions->setCurrentIndex(1);
    w->tbsOptions->setCurrentIndex(2);
    desk.finalYes = true;
    ASSERT_GT(Confirm(w, desk), 0);
    written = Charges(QStringLiteral("A0010002"));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_GT(written[0].at(QStringLiteral("收费编号")).toLongLong(), left.toLongLong());
    EXPECT_EQ(Tv(QStringLiteral("000002")).at(QStringLiteral("施工单号")).toString(), QStringLiteral("102"));
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "收费编号" = ?)", {left.toLongLong()}), 0);
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "电视资料" WHERE "施工单号" = '101')"), 0);
}

// Another seat changed the record the fee was reckoned from while the final
// question waited: nothing is written, the amounts reckoned from the old
// record go, F3 reads the record again, and the next press reckons from it
// and writes with the numbers already printed.
TEST_F(Flow, ARecordChangedMeanwhileIsNotOverwritten)
{
    fYeWu* w = Ready(2);
    Desk desk;
    desk.atFinal = [] { Exec(R"(UPDATE "电视资料" SET "终止日期" = '2024-09-30' WHERE "流水号" = '000001')"); };
    ASSERT_GT(Confirm(w, desk), 0);
    EXPECT_EQ(Rows(kN1), 0);
    EXPECT_EQ(Canon(Tv(kS1).at(QStringLiteral("终止日期"))), QStringLiteral("2024-09-30"));
    EXPECT_EQ(Canon(Tv(kS1).at(QStringLiteral("业务类型"))), QStringLiteral("<null>"));
    EXPECT_TRUE(notices.HasStart(QStringLiteral("该用户的电视资料刚被其他操作员修改过")))
        << notices.Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(w->txtName->text(), QStringLiteral("张三"));
    EXPECT_TRUE(w->lblYWjifeiSUM->text().isEmpty());
    EXPECT_TRUE(w->cmdOk->isEnabled());
    const QString number = w->Values().chargeNumber;

    desk.atFinal = nullptr;
    Key(w, Qt::Key_F3);
    ASSERT_TRUE(w->YongHuLoaded());
    EXPECT_EQ(w->Values().dateEnd, QDate(2024, 9, 30));
    w->txtYWMonth->setFocus();
    QTest::keyClicks(w->txtYWMonth, QStringLiteral("3"));
    ASSERT_GT(Confirm(w, desk), 0);
    ASSERT_EQ(Rows(kN1), 1);
    EXPECT_EQ(Canon(Tv(kS1).at(QStringLiteral("终止日期"))), QStringLiteral("2024-12-31"));
    EXPECT_EQ(Charges(kN1)[0].at(QStringLiteral("收费编号")).toLongLong(), number.toLongLong());
}

// The printer refuses the job: the press ends with a message that waits and
// gives the printer's own words, nothing is written and the window stays;
// the next press prints the same charge number.
TEST_F(Flow, APrinterThatFailsLeavesNothingWritten)
{
    Documents documents;
    fYeWu* w = Ready(2);
    const std::string before = Everything();
    Desk desk;
    desk.printerFault = [] { throw platform::NumberedError(482, QStringLiteral("打印机没有就绪")); };
    Confirm(w, desk, 8);
    EXPECT_EQ(desk.finals, 0);
    const platform::DialogRequest* told = desk.Find(QStringLiteral("票据没有打印出来"));
    ASSERT_NE(told, nullptr) << desk.Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(told->kind, platform::DialogKind::Message);
    EXPECT_TRUE(told->text.contains(QStringLiteral("打印机没有就绪"))) << told->text.toStdString();
    EXPECT_EQ(Everything(), before);
    EXPECT_TRUE(w->YongHuLoaded());
    const QString number = w->Values().chargeNumber;

    desk.printerFault = nullptr;
    ASSERT_GT(Confirm(w, desk, 1), 0);
    ASSERT_EQ(Rows(kN1), 1);
    EXPECT_EQ(Charges(kN1)[0].at(QStringLiteral("收费编号")).toLongLong(), number.toLongLong());
}

// Two seats: while this one waits at its final question, another seat reads
// nothing of the transaction and takes a payment at once; then this one's
// Yes writes its own.
TEST_F(Flow, TheFinalQuestionHoldsNoLock)
{
    const QString path = sDataPath;
    testenv::ForkedSeat seat([path](int in, int out) {
        testenv::ForkedSeat::Hear(in);
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
        // A seat that finds the file locked gives up within a second.
        ws.SetBusyTimeout(1000);
        dao::RecordsetPtr rs = db->OpenRecordset(
            QStringLiteral(R"(SELECT count(*) FROM "收费资料" WHERE "用户编号" = 'A0010001')"), dao::dbOpenSnapshot);
        const long pending = rs->Value(0).toLongLong();
        rs->Close();
        try {
            dao::Transaction tx(ws);
            db->Execute(QStringLiteral(R"(INSERT INTO "收费资料" ("用户编号","业务类型","应收合计","收费日期")
                                           VALUES ('A0010002','电视缴费',20,'2024-05-10'))"));
            db->Execute(QStringLiteral(R"(UPDATE "电视资料" SET "终止日期" = '2024-06-30', "业务类型" = '缴费'
                                           WHERE "流水号" = '000002')"));
            tx.Commit();
        } catch (const dao::DaoError& e) {
            testenv::ForkedSeat::Tell(out, e.Number() == dao::errLocked ? 'l' : 'x');
            return 1;
        }
        db->Close();
        testenv::ForkedSeat::Tell(out, pending == 0 ? 'c' : 'w');
        return 0;
    });
    fYeWu* w = Ready(2);
    Desk desk;
    char answer = 0;
    desk.atFinal = [&] {
        seat.Send('p');
        answer = seat.Receive();
    };
    ASSERT_GT(Confirm(w, desk), 0);
    EXPECT_EQ(answer, 'c');
    EXPECT_EQ(seat.Wait(), 0);
    EXPECT_EQ(Rows(kN1), 1);
    EXPECT_EQ(Rows(QStringLiteral("A0010002")), 1);
    EXPECT_EQ(Canon(Tv(kS1).at(QStringLiteral("业务类型"))), QStringLiteral("缴费"));
}
