// The history's Delete key takes the newest charge back: only the operator
// who took it, only on the day it was taken; the paid period ends again
// where it ended before that charge, and nothing else changes.
#include "fYeWuConfirmSupport.h"

#include "widgets/ListView.h"

using namespace yewutest;
using namespace confirmtest;

namespace {

const QString kSerial = QStringLiteral("000001");
const QString kNumber = QStringLiteral("A0010001");
const QString kQuestion = QStringLiteral("是否删除当前用户最近的收费记录? 提示：删除最近的收费记录后，此用户的期限至");

class Undo : public ConfirmWindow {
protected:
    void SetUp() override
    {
        ConfirmWindow::SetUp();
        AddSubscriber(kSerial, kNumber, QStringLiteral("张三"));
        AddTv(kSerial, QStringLiteral("普通"), 2, 1, QStringLiteral("2024-06-30"));
        Exec(R"(UPDATE "电视资料" SET "业务类型" = '报停', "报停状态" = 1, "缴费月数" = 3, "操作时间" = '2024-05-10' WHERE "流水号" = '000001')");
    }
    // A charge of the subscriber, as the confirmation writes it.
    static qint64 AddPaid(const QString& date, const QString& period, const QString& by = QStringLiteral("管理员"))
    {
        Exec(R"(INSERT INTO "收费资料" ("用户编号","业务类型","维护费","应收合计","收费日期","服务期限","操作员")
                VALUES (?,'电视缴费',60,60,?,?,?))",
             {kNumber, date, period, by});
        return Count(R"(SELECT max("收费编号") FROM "收费资料")");
    }
    fYeWu* Loaded()
    {
        fYeWu* w = Open(2);
        Load(w, kSerial);
        EXPECT_TRUE(w->YongHuLoaded());
        return w;
    }
    static void Delete(fYeWu* w) { Key(w->Lvw, Qt::Key_Delete); }
};

}  // namespace

TEST_F(Undo, TheNewestChargeOfTodayGoesAndThePeriodEndsWhereItEndedBefore)
{
    const qint64 older = AddPaid(QStringLiteral("2024-01-05"), QStringLiteral("2024-01-01至2024-03-31"));
    const qint64 newest = AddPaid(kToday.toString(Qt::ISODate), QStringLiteral("2024-04-01至2024-06-30"));
    fYeWu* w = Loaded();
    ASSERT_EQ(w->Lvw->RowCount(), 2);
    const Row subscriber = Subscriber(kSerial);
    const Row tv = Tv(kSerial);
    const std::string others = Tables({"PrintRecord", "System"});

    Desk desk;
    Delete(w);
    ASSERT_EQ(desk.asked.size(), 1);
    EXPECT_EQ(desk.asked[0].text, kQuestion + QStringLiteral("2024-03-31\r\r注意了，此操作也一并删除该次的收费记录！"));
    EXPECT_EQ(desk.asked[0].icon, platform::MsgIcon::Exclamation);

    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "收费编号" = ?)", {newest}), 0);
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料" WHERE "收费编号" = ?)", {older}), 1);
    // Only the paid period and the business; the suspension stays as it was.
    EXPECT_TRUE(SameRow(Tv(kSerial), With(tv, {{QStringLiteral("终止日期"), QDate(2024, 3, 31)},
                                               {QStringLiteral("缴费日期"), kToday},
                                               {QStringLiteral("缴费月数"), 0},
                                               {QStringLiteral("业务类型"), QStringLiteral("撤消操作")},
                                               {QStringLiteral("操作时间"), kToday}})));
    EXPECT_TRUE(SameRow(Subscriber(kSerial), subscriber));
    EXPECT_EQ(Tables({"PrintRecord", "System"}), others);
    ASSERT_EQ(w->Lvw->RowCount(), 1);
    EXPECT_EQ(w->Lvw->Text(0, 0), QString::number(older));
    EXPECT_TRUE(notices.Has(QStringLiteral("成功撤消上一次操作！"), sndWarning));
    // The window reckons the next charge from the period as it now ends.
    EXPECT_EQ(w->Values().dateEnd, QDate(2024, 3, 31));
    w->txtYWMonth->setFocus();
    QTest::keyClicks(w->txtYWMonth, QStringLiteral("2"));
    EXPECT_EQ(w->dtpDSEnd->text(), QStringLiteral("2024-05-31"));

    // Delete again offers the older charge, which was taken on another day.
    notices.Restart();
    Delete(w);
    ASSERT_EQ(desk.asked.size(), 2);
    EXPECT_TRUE(desk.asked[1].text.startsWith(kQuestion + QStringLiteral("2023-12-31\r\r")));
    EXPECT_TRUE(notices.Has(QStringLiteral("最近的费用不是今天收取的，所以不能删除！"), sndWarning));
    EXPECT_EQ(Count(R"(SELECT count(*) FROM "收费资料")"), 1);
}

// Each refusal leaves every row and the list as they were; the operator is
// tested before the day.
TEST_F(Undo, RefusalsAndNoChangeNothing)
{
    struct Case {
        const char* name;
        QString by, on;
        bool answer;
        const char* notice;   // nullptr: none
        bool gone = false;    // the charge went away after the list was filled
    };
    const QString today = kToday.toString(Qt::ISODate);
    const Case cases[] = {
        {"another operator", QStringLiteral("李会计"), today, true, "最近的费用不是您收取的，所以不能删除！"},
        {"yesterday", QStringLiteral("管理员"), QStringLiteral("2024-05-09"), true, "最近的费用不是今天收取的，所以不能删除！"},
        {"both: the operator first", QStringLiteral("李会计"), QStringLiteral("2024-05-09"), true,
         "最近的费用不是您收取的，所以不能删除！"},
        {"answered No", QStringLiteral("管理员"), today, false, nullptr},
        {"taken back at another seat", QStringLiteral("管理员"), today, true, "没有找到当前的用户！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(R"(DELETE FROM "收费资料")");
        const qint64 charge = AddPaid(c.on, QStringLiteral("2024-04-01至2024-06-30"), c.by);
        fYeWu* w = Loaded();
        if (c.gone)
            Exec(R"(DELETE FROM "收费资料" WHERE "收费编号" = ?)", {charge});
        const std::string before = Everything();
        notices.Restart();
        {
            Desk desk;
            desk.answerAll = c.answer;
            Delete(w);
            EXPECT_EQ(desk.asked.size(), 1);
        }
        EXPECT_EQ(Everything(), before);
        EXPECT_EQ(w->Lvw->RowCount(), 1);
        if (c.notice) {
            EXPECT_TRUE(notices.Has(QString::fromUtf8(c.notice), sndWarning)) << notices.Texts().join(' ').toStdString();
            EXPECT_EQ(notices.list.size(), 1u);
        } else {
            EXPECT_TRUE(notices.list.empty());
        }
        delete w;
    }
}

// Another seat writes between the list being filled and the Delete key: a
// charge after the one listed, or a TV record that no longer ends where the
// window showed it. The undo checks both under its lock and takes nothing
// back; the subscriber keeps every period paid.
TEST_F(Undo, WhatAnotherSeatWroteMeanwhileIsNeverUndone)
{
    const QString today = kToday.toString(Qt::ISODate);
    const QString notNewest = QStringLiteral("该用户的收费记录已被其他站点更改，请按F3重新检索!");
    const QString tvChanged = QStringLiteral("该用户的电视资料已被其他站点更改，请按F3重新检索!");
    const struct {
        const char* name;
        std::vector<const char*> seat2;   // what the other seat commits meanwhile
        const QString* notice;
    } cases[] = {
        {"paid at another seat after it",
         {R"(INSERT INTO "收费资料" ("用户编号","业务类型","维护费","应收合计","收费日期","服务期限","操作员")
             VALUES ('A0010001','电视缴费',60,60,'2024-05-10','2024-07-01至2024-09-30','李会计'))",
          R"(UPDATE "电视资料" SET "终止日期" = '2024-09-30', "业务类型" = '缴费' WHERE "流水号" = '000001')"},
         &notNewest},
        {"a card fee taken after it",
         {R"(INSERT INTO "收费资料" ("用户编号","业务类型","业务费","应收合计","收费日期","服务期限","操作员")
             VALUES ('A0010001','电视补卡',5,5,'2024-05-10','','李会计'))"},
         &notNewest},
        {"the record's end moved",
         {R"(UPDATE "电视资料" SET "终止日期" = '2024-12-31' WHERE "流水号" = '000001')"},
         &tvChanged},
        {"the record gone",
         {R"(DELETE FROM "电视资料" WHERE "流水号" = '000001')"},
         &tvChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(R"(DELETE FROM "收费资料")");
        Exec(R"(DELETE FROM "电视资料")");
        AddTv(kSerial, QStringLiteral("普通"), 2, 1, QStringLiteral("2024-06-30"));
        AddPaid(QStringLiteral("2024-01-05"), QStringLiteral("2024-01-01至2024-03-31"));
        AddPaid(today, QStringLiteral("2024-04-01至2024-06-30"));
        fYeWu* w = Loaded();
        ASSERT_EQ(w->Lvw->RowCount(), 2);
        {
            // The other seat: a connection of its own on the same file.
            dao::Workspace ws;
            dao::DatabasePtr seat2 = ws.OpenDatabase(sDataPath, DbPassword());
            dao::Transaction tx(ws);
            for (const char* sql : c.seat2)
                seat2->Execute(QString::fromUtf8(sql));
            tx.Commit();
            seat2->Close();
        }
        const std::string before = Everything();
        notices.Restart();
        Desk desk;
        Delete(w);
        EXPECT_EQ(desk.asked.size(), 1);
        EXPECT_EQ(Everything(), before);
        EXPECT_TRUE(notices.Has(*c.notice, sndWarning)) << notices.Texts().join(' ').toStdString();
        EXPECT_EQ(notices.list.size(), 1u);
        EXPECT_EQ(w->Lvw->RowCount(), 2);
        delete w;
    }
}

// Nothing happens without a charge listed or for another key; a period that
// does not begin with a year and month is reported before any question.
TEST_F(Undo, OtherKeysAnEmptyListAndABadPeriod)
{
    fYeWu* w = Loaded();
    ASSERT_EQ(w->Lvw->RowCount(), 0);
    Desk desk;
    Delete(w);
    EXPECT_TRUE(desk.asked.isEmpty());

    delete w;
    AddPaid(kToday.toString(Qt::ISODate), QStringLiteral("2024-04-01至2024-06-30"));
    w = Loaded();
    Key(w->Lvw, Qt::Key_Backspace);
    Key(w->Lvw, Qt::Key_D);
    EXPECT_TRUE(desk.asked.isEmpty());

    for (const char* period : {"", "x", "20x4-04-01", "2024-xx-01"}) {
        SCOPED_TRACE(period);
        desk.asked.clear();
        delete w;
        Exec(R"(DELETE FROM "收费资料")");
        AddPaid(kToday.toString(Qt::ISODate), QString::fromUtf8(period));
        w = Loaded();
        const std::string before = Everything();
        notices.Restart();
        Delete(w);
        EXPECT_TRUE(desk.asked.isEmpty());
        EXPECT_TRUE(notices.HasStart(QStringLiteral("类型不匹配"))) << notices.Texts().join(' ').toStdString();
        EXPECT_EQ(Everything(), before);
    }

    // A period of January ends the year before.
    delete w;
    Exec(R"(DELETE FROM "收费资料")");
    AddPaid(kToday.toString(Qt::ISODate), QStringLiteral("2024-01-01至2024-12-31"));
    w = Loaded();
    desk.asked.clear();
    desk.answerAll = false;
    Delete(w);
    ASSERT_EQ(desk.asked.size(), 1);
    EXPECT_TRUE(desk.asked[0].text.startsWith(kQuestion + QStringLiteral("2023-12-31\r\r")));
}
