// The cancelled-subscriber query: the list of a period, the lookup and the
// purge (all or nothing, refused for a service that runs, also when another
// seat resumed it while the question was on screen), and the dialog.
#include "QueriesTestSupport.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "core/common/MainWindow.h"
#include "core/db/Numbering.h"
#include "platform/Dialogs.h"
#include "platform/sound/AlertSound.h"
#include "queries/CancelledQuery.h"
#include "queries/QueryForm.h"
#include "queries/fDlgUserXiaoHuFind.h"
#include "support/Notices.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using querytest::ConnectedDb;
using queries::PurgeOutcome;

namespace {

// The fixture sets this as the program's today. The dialog's dates therefore open on it, and only
// subscriber 000001, cancelled on that day, falls into the one-day period.
const QDate kToday(2024, 5, 10);

// Every test starts from the same seven subscribers. Their rows are chosen so that each lookup and
// purge case finds its own subscriber among them.
class Cancelled : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        core::SetTodayForTests(kToday);
        // 768 is the height the screen test holds the expanded dialog to.
        main.setGeometry(0, 0, 1024, 768);
        SetMainWindow(&main);
        // serial, number, name, address, area; TV: kind, date, stopped (-1 Null, -2 no record).
        const struct {
            // Three rows have special roles. 000005's number equals 000001's serial. 000006 has no
            // TV row and no name. 000008's number A0010000 is the lowest, so it lists first.
            const char *serial, *number, *name, *address, *area, *kind, *day;
            int stopped;
        } rows[] = {
            {"000001", "A0010001", "张三", "幸福路1号", "城西", "销户", "2024-05-10", 1},
            {"000002", "A0010002", "李四", "人民路2号", "城西", "缴费", "2024-05-02", 0},
            {"000003", "A0010003", "王五", "解放路3号", "城西", "缴费", "2024-05-02", -1},
            {"000004", "A0010004", "赵六", "建设路4号", "城西", "销户", "2024-04-30", 1},
            {"000005", "000001", "钱七", "和平街5号", "城西", "报停", "2024-05-02", 1},
            {"000006", "A0010006", nullptr, nullptr, "城西", nullptr, nullptr, -2},
            {"000008", "A0010000", "孙八", "O'Brien路8号", "城东", "销户", "2024-05-01", 1},
        };
        for (const auto& r : rows) {
            // A nullptr becomes a null QVariant, which the insert writes as NULL.
            const auto text = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
            dbMain->Execute(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","用户地址","区域名称") VALUES (?,?,?,?,?))",
                            {text(r.serial), text(r.number), text(r.name), text(r.address), text(r.area)});
            if (r.stopped != -2)
                dbMain->Execute(R"(INSERT INTO "电视资料" ("流水号","级别名称","业务类型","操作时间","报停状态") VALUES (?,'普通',?,?,?))",
                                {text(r.serial), text(r.kind), text(r.day), r.stopped < 0 ? QVariant() : QVariant(r.stopped)});
            // Two charges per subscriber makes fourteen in all. After 000001 and 000006 are
            // purged, ten remain, which is the count the purge test checks.
            dbMain->Execute(R"(INSERT INTO "收费资料" ("用户编号","收费日期") VALUES (?, '2024-05-01'), (?, '2024-04-01'))",
                            {text(r.number), text(r.number)});
            dbMain->Execute(R"(INSERT INTO "PrintRecord" ("流水号") VALUES (?))", {text(r.serial)});
        }
        // A0010001 is 000001's number, and its row stays after that purge, because the archive is
        // not purged. A0010008 matches no subscriber's number; it is one of the two rows of the
        // 已销户资料 list.
        dbMain->Execute(R"(INSERT INTO "销户资料" ("用户编号") VALUES ('A0010001'), ('A0010008'))");
        // Keyed by serial 000008, whose number is A0010000. The purge keeps this row, as the last
        // purge case shows.
        dbMain->Execute(R"(INSERT INTO "youhui" ("授权码","用户流水号","备注") VALUES ('00001','000008',''))");
        // The only broadband cancellation, which the broadband period case lists.
        dbMain->Execute(R"(INSERT INTO "宽带资料" ("流水号","业务类型","操作时间") VALUES ('000002','销户','2024-05-10'))");
    }
    void TearDown() override
    {
        // The answerer is cleared first, so no answerer set by one test outlives it.
        platform::SetDialogAnswerer(nullptr);
        SetMainWindow(nullptr);
        ConnectedDb::TearDown();
    }

    // Returns the first column of each row as text, in the order the statement gives.
    static QStringList column(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        dao::RecordsetPtr rs = dbMain->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Value(0).toString();
        return out;
    }
    // How many rows of each table the subscriber has left, as
    // "用户资料 电视资料 收费资料 PrintRecord 销户资料 youhui".
    static QString left(const QString& serial, const QString& number)
    {
        // count(*) always yields exactly one row, so value(0) is the count.
        const auto count = [](const QString& table, const QString& field, const QString& value) {
            return column(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                              .arg(dao::QuoteIdent(table), dao::QuoteIdent(field)),
                          {value})
                .value(0);
        };
        return QStringList{count("用户资料", "流水号", serial), count("电视资料", "流水号", serial),
                           count("收费资料", "用户编号", number), count("PrintRecord", "流水号", serial),
                           count("销户资料", "用户编号", number), count("youhui", "用户流水号", serial)}
            .join(QLatin1Char(' '));
    }
    // rowid order is insertion order, so log rows come out in the order the purges ran.
    static QStringList logRows() { return column(R"(SELECT "操作员" || '|' || "操作" FROM "上机日志" ORDER BY rowid)"); }

    // Returns an empty target when the typed text finds nobody.
    static queries::PurgeTarget target(const QString& typed)
    {
        const std::optional<queries::PurgeTarget> t = queries::FindPurgeTarget(*dbMain, typed);
        return t ? *t : queries::PurgeTarget{};
    }

    QWidget main;
    // Collects the notices shown during a test, so cases can check their text and sound.
    testenv::Notices notices;
};

TEST_F(Cancelled, ThePeriodListsTheCancelledSubscribersInNumberOrder)
{
    const queries::Period may{QDate(2024, 5, 1), QDate(2024, 5, 31)};
    // Only 000001 (05-10) and 000008 (05-01) are 销户 in May. 000004, cancelled on 04-30, enters
    // only when the period starts that day. Rows are ordered by 用户编号, so A0010000 comes before
    // A0010004, not by serial. The "所有" words count as no choice at all.
    const struct {
        const char* name;
        bool tv;
        queries::Period period;
        queries::Advanced advanced;
        QStringList serials;
    } cases[] = {
        {"wholeMonthByNumber", true, may, {}, {"000008", "000001"}},
        {"bothDaysIncluded", true, {QDate(2024, 4, 30), QDate(2024, 5, 1)}, {}, {"000008", "000004"}},
        {"oneDay", true, {kToday, kToday}, {}, {"000001"}},
        {"areaNarrows", true, may, {"", "城东", "", ""}, {"000008"}},
        {"allAreasIsNoCondition", true, may, {"所有级别", "所有区域", "所有小区", ""}, {"000008", "000001"}},
        {"quoteInTheAddressKeyword", true, may, {"", "", "", "O'B"}, {"000008"}},
        {"broadband", false, may, {}, {"000002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const queries::Statement st = queries::CancelledStatement(c.tv, c.period, c.advanced);
        EXPECT_EQ(column(st.sql, st.params), c.serials);
    }
    dao::RecordsetPtr rs = dbMain->OpenRecordset(queries::CancelledStatement(true, may, {}).sql, dao::dbOpenSnapshot,
                                                 queries::CancelledStatement(true, may, {}).params);
    QStringList names;
    for (int i = 0; i < rs->Fields().Count(); ++i)
        names << rs->FieldAt(i).Name();
    EXPECT_EQ(names.join(','), QStringLiteral("流水号,用户编号,用户名称,电话号码,用户地址,级别名称,终端,选通,销户时间,"
                                              "业务类型,缴费日期,终止日期,状态,欠费,备注"));
}

TEST_F(Cancelled, TheLookupTriesTheSerialBeforeTheNumber)
{
    const struct {
        const char* name;
        const char* typed;
        const char* serial;   // none: not found
    } cases[] = {
        {"serial", "000002", "000002"},
        {"number", "A0010003", "000003"},
        {"oneSerialAnotherNumber", "000001", "000001"},
        {"empty", "", nullptr},
        {"nobody", "X9", nullptr},
        {"partOfANumberIsNoMatch", "A001", nullptr},
    };
    // Typing 000001 matches both 000001's serial and 000005's number. Finding 000001 shows the
    // serial is tried first. "A001" shows that a number must match as a whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = queries::FindPurgeTarget(*dbMain, QString::fromUtf8(c.typed));
        ASSERT_EQ(t.has_value(), c.serial != nullptr);
        if (t) {
            EXPECT_EQ(t->serial, QString::fromUtf8(c.serial));
        }
    }
    EXPECT_EQ(queries::PurgeQuestion(target("000001")),
              QStringLiteral("确实要删除所有关于此用户的资料及缴费档案吗？\n用户名称：张三\n用户地址：幸福路1号"));
}

TEST_F(Cancelled, APurgeTakesEveryRowOrNone)
{
    // 000002 has 报停状态 0 and 000003 has Null; both are refused with all their rows kept. 000006 has
    // no TV row and is purged. 000001's 销户资料 row stays after its purge.
    const struct {
        const char* name;
        const char* typed;
        PurgeOutcome::Result result;
        const char* left;   // 用户资料 电视资料 收费资料 PrintRecord 销户资料 youhui
    } cases[] = {
        {"stopped", "000001", PurgeOutcome::Purged, "0 0 0 0 1 0"},
        {"running", "000002", PurgeOutcome::Running, "1 1 2 1 0 0"},
        {"nullStopStateCountsAsRunning", "000003", PurgeOutcome::Running, "1 1 2 1 0 0"},
        {"withoutATvRecord", "000006", PurgeOutcome::Purged, "0 0 0 0 0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const queries::PurgeTarget t = target(QString::fromUtf8(c.typed));
        EXPECT_EQ(queries::Purge(*dbMain, t, QStringLiteral("李会计")).result, c.result);
        EXPECT_EQ(left(t.serial, t.number), QString::fromUtf8(c.left));
    }
    // Only the two purges that went through are logged, each with the subscriber's number.
    EXPECT_EQ(logRows(), QStringList({"李会计|删除用户资料:A0010001", "李会计|删除用户资料:A0010006"}));
    // The others' charges are all there.
    EXPECT_EQ(column(R"(SELECT count(*) FROM "收费资料")").value(0), QStringLiteral("10"));

    // A purged subscriber's discount code keeps his serial, and so does the numbering.
    const queries::PurgeTarget last = target("000008");
    EXPECT_EQ(queries::Purge(*dbMain, last, sCaoZuoYuan).result, PurgeOutcome::Purged);
    EXPECT_EQ(left("000008", "A0010000"), QStringLiteral("0 0 0 0 0 1"));
    // HighestSerial still reads 8 after serial 000008's rows are gone from 用户资料.
    EXPECT_EQ(ModDatabase::HighestSerial(*dbMain), 8.0f);
}

TEST_F(Cancelled, APurgeWhoseLogRowFailsLeavesEverything)
{
    // The trigger aborts any insert into the log, so writing the log row fails.
    dbMain->Execute(R"(CREATE TRIGGER "nolog" BEFORE INSERT ON "上机日志" BEGIN SELECT RAISE(ABORT, '日志已满'); END)");
    const PurgeOutcome out = queries::Purge(*dbMain, target("000001"), sCaoZuoYuan);
    EXPECT_EQ(out.result, PurgeOutcome::Failed);
    EXPECT_TRUE(out.error);
    // Every row is still in place and no transaction is left open. The log row is therefore
    // written in the same transaction as the deletes.
    EXPECT_EQ(left("000001", "A0010001"), QStringLiteral("1 1 2 1 1 0"));
    EXPECT_FALSE(wsMain->InTransaction());
}

class CancelledDialog : public Cancelled {
protected:
    // The dialog is deleted while main and the database still exist.
    void TearDown() override
    {
        dlg.reset();
        Cancelled::TearDown();
    }
    fDlgUserXiaoHuFind* open()
    {
        // Each call replaces the dialog from the previous call and deletes it.
        dlg = std::make_unique<fDlgUserXiaoHuFind>(true, &main);
        dlg->show();
        return dlg.get();
    }
    std::unique_ptr<fDlgUserXiaoHuFind> dlg;
};

TEST_F(CancelledDialog, OpensCollapsedWithTodayAndShowsThePurgeOnlyAfterAdvance)
{
    fDlgUserXiaoHuFind* d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("注销用户查询"));
    EXPECT_EQ(d->dtpTimeStart->date(), kToday);
    EXPECT_EQ(d->dtpEnd->date(), kToday);
    EXPECT_FALSE(d->Delete->isVisible());
    EXPECT_FALSE(d->txtLiuShuiHao->isVisible());
    EXPECT_FALSE(d->Label8->isVisible());
    EXPECT_TRUE(d->cmdAdvance->isEnabled());

    // Esc does nothing.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());

    // The height before Advance, kept to show that the dialog grows.
    const int collapsed = d->height();
    d->cmdAdvance->click();
    EXPECT_TRUE(d->Delete->isVisible());
    EXPECT_TRUE(d->txtLiuShuiHao->isVisible());
    EXPECT_TRUE(d->Label8->isVisible());
    EXPECT_FALSE(d->cmdAdvance->isEnabled());
    EXPECT_GT(d->height(), collapsed);
}

TEST_F(CancelledDialog, OkListsTodaysCancellationsAndTheDetailListsTheArchive)
{
    fDlgUserXiaoHuFind* d = open();
    // With both dates on today, the list holds only 000001.
    d->cmdOk->click();
    EXPECT_FALSE(d->isVisible());
    fPView* list = fPView::Existing();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListTitle(), QStringLiteral("电视已注销用户"));
    ASSERT_EQ(list->Lvw->RowCount(), 1);
    EXPECT_EQ(list->Lvw->Text(0, 0), QStringLiteral("000001"));

    fDlgUserXiaoHuFind* again = open();
    again->Options[1]->click();   // 本月: the period plays no part
    // cmdAll lists the 销户资料 archive, both of its rows, whatever the period.
    again->cmdAll->click();
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(fPView::Existing()->ListTitle(), QStringLiteral("已销户资料"));
    EXPECT_EQ(fPView::Existing()->Lvw->RowCount(), 2);
}

TEST_F(CancelledDialog, ThePurgeAsksThenTellsAndTheDialogStays)
{
    fDlgUserXiaoHuFind* d = open();
    d->cmdAdvance->click();
    // The order of cases matters. answeredNo leaves 000001 in place for the later purged case, and
    // the final counts show that only that last case removed anything.
    const struct {
        const char* name;
        const char* typed;
        const char* answer;   // none: no question
        const char* notice;
        int sound;
    } cases[] = {
        {"empty", "", nullptr, "没有找到'',不能删除用户资料！", sndWarning},
        {"unknown", "Z1", nullptr, "没有找到'Z1',不能删除用户资料！", sndWarning},
        {"answeredNo", "000001", "No", nullptr, 0},
        {"running", "A0010002", "Yes", "此用户尚未停机，不能删除！", sndWarning},
        {"purged", "000001", "Yes", "成功删除用户资料！", sndInfo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        // An empty script is used where no question may be asked. Requests records each question
        // that was asked.
        platform::ScriptedDialogs answers(c.answer ? QStringList{QString::fromUtf8(c.answer)} : QStringList{});
        d->txtLiuShuiHao->setText(QString::fromUtf8(c.typed));
        d->Delete->click();
        ASSERT_EQ(answers.Requests().size(), c.answer ? 1 : 0);
        if (c.answer) {
            // The question defaults to No and carries the exclamation icon.
            EXPECT_TRUE(answers.Requests()[0].defaultNo);
            EXPECT_EQ(answers.Requests()[0].icon, platform::MsgIcon::Exclamation);
        }
        if (c.notice)
            EXPECT_TRUE(notices.Has(QString::fromUtf8(c.notice), c.sound)) << notices.Texts().join('|').toStdString();
        else
            EXPECT_TRUE(notices.list.empty());
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->txtLiuShuiHao->text(), QString::fromUtf8(c.typed));
    }
    EXPECT_EQ(left("000001", "A0010001"), QStringLiteral("0 0 0 0 1 0"));
    EXPECT_EQ(left("000002", "A0010002"), QStringLiteral("1 1 2 1 0 0"));
}

TEST_F(CancelledDialog, ThePurgeNeedsTheCancellationRight)
{
    dbMain->Execute(R"(UPDATE "权限设置" SET "销户业务" = 0)");
    // The rights are read again, so the cleared right is seen.
    rQuanXian = dbMain->OpenRecordset(QStringLiteral("权限设置"), dao::dbOpenSnapshot);
    fDlgUserXiaoHuFind* d = open();
    d->cmdAdvance->click();
    platform::ScriptedDialogs answers({"Yes"});
    d->txtLiuShuiHao->setText(QStringLiteral("000001"));
    d->Delete->click();
    // The right is checked before the question, so no question is asked and nothing is removed.
    EXPECT_TRUE(answers.Requests().isEmpty());
    EXPECT_TRUE(notices.HasStart(QStringLiteral("对不起，您无'销户业务'权限!")));
    EXPECT_EQ(left("000001", "A0010001"), QStringLiteral("1 1 2 1 1 0"));
}

// Another seat resumes the subscriber while the question is on screen: the
// purge reads his state afresh and refuses.
TEST_F(CancelledDialog, AResumptionByAnotherSeatDuringTheQuestionIsSeen)
{
    fDlgUserXiaoHuFind* d = open();
    d->cmdAdvance->click();
    int asked = 0;
    // The answerer runs while the question is on screen. It opens a second workspace on the same
    // database, commits a resumption of 000001, closes it, and then answers Yes.
    platform::SetDialogAnswerer([&](const platform::DialogRequest&) {
        ++asked;
        dao::Workspace other;
        dao::DatabasePtr seat = other.OpenDatabase(dbMain->Name(), querytest::kPassword);
        dao::Transaction tx(other);
        seat->Execute(R"(UPDATE "电视资料" SET "报停状态" = 0, "业务类型" = '复机' WHERE "流水号" = '000001')");
        tx.Commit();
        seat->Close();
        return platform::DialogAnswer{true, {}};
    });
    d->txtLiuShuiHao->setText(QStringLiteral("000001"));
    d->Delete->click();
    // There is only one question, and the refusal shows that the purge read the state after the
    // answer, not the state seen when asking.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(notices.Has(QStringLiteral("此用户尚未停机，不能删除！"), sndWarning));
    EXPECT_EQ(left("000001", "A0010001"), QStringLiteral("1 1 2 1 1 0"));
}

SCREENS_TEST_F(CancelledDialog, CancelledSubscriberQuery)
{
    main.show();
    fDlgUserXiaoHuFind* d = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_EQ(screencheck::Clipped(d).join(QLatin1Char('|')).toStdString(), "");
    screencheck::Shot(d, QStringLiteral("fDlgUserXiaoHuFind-collapsed"));
    d->cmdAdvance->click();
    d->txtLiuShuiHao->setText(QStringLiteral("000001"));
    // Pending events are handled so the expanded layout is in place before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(screencheck::Clipped(d).join(QLatin1Char('|')).toStdString(), "");
    // The expanded dialog must fit within main's 768-pixel height.
    EXPECT_LE(d->frameGeometry().height(), 768);
    screencheck::Shot(d, QStringLiteral("fDlgUserXiaoHuFind-expanded"));
}

}  // namespace
