// What the settings dialog writes: OK's keys, the work-order number and the
// log row; 保存 of a level's suspension fee as the business window reads it;
// 重设, also while another seat holds the file.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "admin/AdminCommands.h"
#include "admin/fSettingTestSupport.h"
#include "business/fStart.h"
#include "business/fYeWu.h"
#include "shell/fMain.h"
#include "platform/Dialogs.h"
#include "support/ForkedSeat.h"
#include "support/ModalHand.h"
#include "widgets/cMsg.h"

using namespace settingstest;

namespace {

// The test changes the title, unticks cekXiaoQiBanHao on tab 2, ticks cekYeWuFei on tab 3 and
// types 250. Every other value below is the default. The number goes to the System table, not the
// settings, and one completed log row is written for the operator.
TEST_F(SettingsDialog, OkWritesEveryKeyTheCounterAndOneLogRow)
{
    fSetting* w = Open();
    w->txtTitle->setText(QStringLiteral("城东有线电视"));
    w->SelectTab(2);
    w->cekXiaoQiBanHao->click();
    w->SelectTab(3);
    w->cekYeWuFei->click();
    w->txtShiGongDan->setText(QStringLiteral("250"));
    w->cmdOk->click();

    const QStringList keys = {"Title", "BeiZhu", "MoneyEdit", "CancelYouhui", "cekMonth", "txtCalcdate",
                              "AutoBackUp", "cekXiaoQiBanHao", "BackUpPath", "cekPrintYongHu", "cekPrintPengJu",
                              "cboFaPiao", "cekPrintJiLu", "cekPrintPaiGongDan", "cekJianSheFei", "cekBaoTingYeZu",
                              "cekYeWuFei"};
    // values[i] belongs to keys[i]; the two lists must stay aligned.
    const QStringList values = {"城东有线电视", "", "1", "0", "1", "15", "0", "0", "", "1", "1",
                                "1", "1", "1", "1", "0", "1"};
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(SystemKey(keys[i]), values[i]) << keys[i].toStdString();
    // 浏览 alone stores the picture.
    EXPECT_EQ(GetSetting(QStringLiteral("Kestrune"), QStringLiteral("App"), QStringLiteral("PicPath"), kUnset), kUnset);
    EXPECT_EQ(FileValue(QStringLiteral(R"(SELECT "ShiGongDan" FROM "System")")).toInt(), 250);
    EXPECT_EQ(LogRows(), 1);
    EXPECT_EQ(FileValue(QStringLiteral(R"(SELECT "操作员" FROM "上机日志" WHERE "操作" = '系统设置')")).toString(),
              QStringLiteral("管理员"));
    EXPECT_TRUE(FileValue(QStringLiteral(R"(SELECT "是否完成" FROM "上机日志" WHERE "操作" = '系统设置')")).toBool());
    // The flags take effect at once.
    EXPECT_FALSE(bXiaoQiBanHao);
    EXPECT_FALSE(bTongYiYeWuFei);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(notices.Has(QStringLiteral("您的有些设置须在下次启动后生效！"), sndInfo));
}

// The "taken" row adds no record yet still moves from 099 to 100, so the fixture's data already
// holds 099. Only the last row inserts 100, which makes the search go on to 101. Each changed
// number gives exactly one warning, however far it moved.
TEST_F(SettingsDialog, ATakenWorkOrderNumberMovesOnWithOneWarning)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* alsoTaken;   // another TV record's number, or none
        const char* stored;
        bool warned;
    } cases[] = {
        {"free", "5", nullptr, "5", false},
        {"taken", "099", nullptr, "100", true},
        {"taken twice", "099", "100", "101", true},
    };
    int serial = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.alsoTaken)
            dbMain->Execute(QStringLiteral(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","施工单号")
                                              VALUES (?,'普通',1,1,?))"),
                            {QStringLiteral("%1").arg(serial++, 6, 10, QLatin1Char('0')), QString::fromUtf8(c.alsoTaken)});
        notices.Restart();
        fSetting* w = Open();
        w->txtShiGongDan->setText(QString::fromUtf8(c.typed));
        w->cmdOk->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->txtShiGongDan->text(), QString::fromUtf8(c.stored));
        EXPECT_EQ(FileValue(QStringLiteral(R"(SELECT "ShiGongDan" FROM "System")")).toString(),
                  QString::fromUtf8(c.stored));
        int warnings = 0;
        for (const auto& n : notices.list)
            warnings += n.text == QStringLiteral("由于施工单编号存在重号，施工单编号已改变！") && n.sound == sndWarning;
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
    }
}

// These are texts WorkOrderNumber refuses; "99999999999" does not fit in qint32. OK keeps the
// dialog open, shows the error, moves to tab 3 and focuses the box. It writes nothing: Title stays
// unset, the counter stays 99 and no log row is added.
TEST_F(SettingsDialog, AWorkOrderNumberThatIsNoWholeNumberSavesNothing)
{
    for (const char* typed : {"12-5", "", "-", "99999999999"}) {
        SCOPED_TRACE(typed);
        notices.Restart();
        fSetting* w = Open();
        w->txtTitle->setText(QStringLiteral("改过的标题"));
        w->txtShiGongDan->setText(QString::fromUtf8(typed));
        w->cmdOk->click();
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(notices.Has(QStringLiteral("下一张施工单号必须是整数!"), sndError));
        EXPECT_EQ(w->CurrentTab(), 3);
        EXPECT_EQ(w->focusWidget(), w->txtShiGongDan);
        EXPECT_EQ(SystemKey(QStringLiteral("Title")), kUnset);
        EXPECT_EQ(FileValue(QStringLiteral(R"(SELECT "ShiGongDan" FROM "System")")).toInt(), 99);
        EXPECT_EQ(LogRows(), 0);
        EXPECT_FALSE(notices.HasStart(QStringLiteral("您的有些设置")));
    }
}

TEST_F(SettingsDialog, TheSuspensionFeeOfALevelIsReadByTheBusinessWindow)
{
    fSetting* w = Open();
    w->SelectTab(4);
    w->cekBaoTingYeZu->click();
    // 保存 before a level is chosen has no key to write.
    QTest::keyClicks(w->txtBaoTingYeZu, QStringLiteral("9"));
    // Saving with no level chosen only warns. The button stays enabled, and not even
    // cekBaoTingYeZu is written.
    w->cmdSave->click();
    EXPECT_TRUE(notices.Has(QStringLiteral("请先选择用户级别!"), sndWarning));
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_EQ(SystemKey(QStringLiteral("cekBaoTingYeZu")), kUnset);

    // A level named like one of the program's keys would overwrite it.
    w->cboBaoTingYeZu->setCurrentText(QStringLiteral("Title"));
    w->txtBaoTingYeZu->clear();
    QTest::keyClicks(w->txtBaoTingYeZu, QStringLiteral("3"));
    w->cmdSave->click();
    EXPECT_TRUE(notices.HasStart(QStringLiteral("级别名称“Title”与系统设置项同名")));
    EXPECT_EQ(SystemKey(QStringLiteral("Title")), kUnset);
    EXPECT_EQ(SystemKey(QStringLiteral("cekBaoTingYeZu")), kUnset);

    w->cboBaoTingYeZu->setCurrentText(kOddLevel);
    w->txtBaoTingYeZu->clear();
    // "。" is what a Chinese input method types for ".".
    for (const QChar ch : QStringLiteral("12。5")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w->txtBaoTingYeZu, &press);
    }
    EXPECT_EQ(w->txtBaoTingYeZu->text(), QStringLiteral("12.5"));
    ASSERT_TRUE(w->cmdSave->isEnabled());
    w->cmdSave->click();
    // A successful save writes the fee under the level's own key, writes the tick at once and
    // disables the button.
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_EQ(SystemKey(kOddLevel), QStringLiteral("12.5"));
    EXPECT_EQ(SystemKey(QStringLiteral("cekBaoTingYeZu")), QStringLiteral("1"));
    // Choosing the level again shows what it has.
    w->cboBaoTingYeZu->setCurrentText(QStringLiteral("普通"));
    // Choosing a level loads the box from that level's key; 普通 has none, so the box is empty.
    EXPECT_EQ(w->txtBaoTingYeZu->text(), QString());
    w->cboBaoTingYeZu->setCurrentText(kOddLevel);
    EXPECT_EQ(w->txtBaoTingYeZu->text(), QStringLiteral("12.5"));
    // Cancel does not take it back.
    w->cmdCancel->click();
    EXPECT_EQ(SystemKey(kOddLevel), QStringLiteral("12.5"));

    // The business window reads the fee under the same level key that the dialog wrote, and gives
    // an empty text for a level with none. It is deleted so that later tests do not find an
    // instance.
    fYeWu::doSetOptions(3);
    fYeWu* yw = fYeWu::Instance();
    ASSERT_NE(yw, nullptr);
    yw->cboDSJiBue->setCurrentText(kOddLevel);
    EXPECT_EQ(yw->GatherYingJiao().suspendedMonthlyFee.text, QStringLiteral("12.5"));
    yw->cboDSJiBue->setCurrentText(QStringLiteral("普通"));
    EXPECT_EQ(yw->GatherYingJiao().suspendedMonthlyFee.text, QString());
    delete yw;
}

// ShowSettings runs the dialog modally, and ModalHand acts on it once it is shown. The scripted
// answer replies to the reset question. With No the dialog stays open and is cancelled, giving
// Cancelled with Start still true. With Yes the result is Reset and Start is cleared. The edited
// title and a log row are written in neither case.
TEST_F(SettingsDialog, ResetAskedNoChangesNothingAndYesSendsBackToTheInitialEntry)
{
    struct Case {
        const char* answer;
        admin::SettingsOutcome outcome;
        bool started;
    } cases[] = {
        {"No", admin::SettingsOutcome::Cancelled, true},
        {"Yes", admin::SettingsOutcome::Reset, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        platform::ScriptedDialogs dialogs({QString::fromUtf8(c.answer)});
        testenv::ModalHand hand([&](QWidget* modal) {
            auto* w = qobject_cast<fSetting*>(modal);
            if (!w)
                return;
            w->txtTitle->setText(QStringLiteral("不会保存"));
            // A zero-delay timer runs the clicks inside the dialog's own event loop, after the
            // hand has returned.
            QTimer::singleShot(0, w, [w] {
                w->SelectTab(1);
                w->cmdStart->click();
                // Answered No, the dialog stays until it is cancelled.
                if (w->isVisible())
                    w->cmdCancel->click();
            });
        });
        EXPECT_EQ(admin::ShowSettings(nullptr, admin::SettingsOpening()), c.outcome);
        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("真的要重新设置录入用户的资料状态吗?"));
        EXPECT_EQ(dialogs.Requests()[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(FileValue(QStringLiteral(R"(SELECT "Start" FROM "System")")).toBool(), c.started);
        EXPECT_EQ(SystemKey(QStringLiteral("Title")), kUnset);
        EXPECT_EQ(LogRows(), 0);
    }
}

TEST_F(SettingsDialog, AResetThatCannotWriteIsReportedAndTheDialogStays)
{
    const QString path = sDataPath;
    // The forked seat opens the same file, updates the System row inside a transaction, reports
    // 'l' and waits for a byte before it commits. Setting Month to itself changes no value but
    // holds the write lock.
    testenv::ForkedSeat seat([path](int in, int out) {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
        dao::Transaction tx(ws);
        db->Execute(QStringLiteral(R"(UPDATE "System" SET "Month" = "Month")"));
        testenv::ForkedSeat::Tell(out, 'l');
        testenv::ForkedSeat::Hear(in);
        tx.Commit();
        return 0;
    });
    // Waiting for 'l' makes sure the lock is held before the reset is tried.
    ASSERT_EQ(seat.Receive(), 'l');
    // With a 200 ms busy timeout the reset gives up quickly instead of waiting for the other seat.
    wsMain->SetBusyTimeout(200);

    fSetting* w = Open();
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    w->cmdStart->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->result(), int(fSetting::ResetDone));
    EXPECT_TRUE(notices.HasStart(QStringLiteral("数据库正被其他工作站使用并已锁定"))) << notices.Texts().join('\n').toStdString();
    // Sending 'g' lets the seat commit. Wait returns its exit code, and Start is still true
    // afterwards because the reset never wrote.
    seat.Send('g');
    EXPECT_EQ(seat.Wait(), 0);
    EXPECT_TRUE(FileValue(QStringLiteral(R"(SELECT "Start" FROM "System")")).toBool());

    // Once the other seat is done, the same dialog can reset.
    platform::ScriptedDialogs again({QStringLiteral("Yes")});
    // The same dialog is still usable. Once the lock is gone, Yes closes it with ResetDone and
    // clears Start.
    w->cmdStart->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), int(fSetting::ResetDone));
    EXPECT_FALSE(FileValue(QStringLiteral(R"(SELECT "Start" FROM "System")")).toBool());
}

TEST_F(SettingsDialog, AWorkOrderThatCannotBeWrittenIsReportedAndTheDialogStays)
{
    const QString path = sDataPath;
    // The same locked seat as above, this time in front of OK: the counter cannot be written.
    testenv::ForkedSeat seat([path](int in, int out) {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
        dao::Transaction tx(ws);
        db->Execute(QStringLiteral(R"(UPDATE "System" SET "Month" = "Month")"));
        testenv::ForkedSeat::Tell(out, 'l');
        testenv::ForkedSeat::Hear(in);
        tx.Commit();
        return 0;
    });
    ASSERT_EQ(seat.Receive(), 'l');
    wsMain->SetBusyTimeout(200);

    fSetting* w = Open();
    w->txtShiGongDan->setText(QStringLiteral("300"));
    w->cmdOk->click();
    // The dialog stays open with the lock notice and without the restart notice. After the seat is
    // released the counter is still 99 and no log row exists.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(notices.HasStart(QStringLiteral("数据库正被其他工作站使用并已锁定")));
    EXPECT_FALSE(notices.HasStart(QStringLiteral("您的有些设置")));
    seat.Send('g');
    EXPECT_EQ(seat.Wait(), 0);
    EXPECT_EQ(FileValue(QStringLiteral(R"(SELECT "ShiGongDan" FROM "System")")).toInt(), 99);
    EXPECT_EQ(LogRows(), 0);
}

// The main window goes back to the initial entry only when the dialog says
// the flag is stored: a reset another seat keeps from writing leaves the
// business menu and buttons as they were.
TEST_F(SettingsDialog, TheMainWindowGoesBackToTheInitialEntryOnlyAfterAStoredReset)
{
    struct Case {
        const char* name;
        bool locked;
    } cases[] = {{"another seat writes", true}, {"free", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = sDataPath;
        // The seat lives in a unique_ptr so that the free case runs with no other process at all.
        std::unique_ptr<testenv::ForkedSeat> seat;
        if (c.locked) {
            seat = std::make_unique<testenv::ForkedSeat>([path](int in, int out) {
                dao::Workspace ws;
                dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
                dao::Transaction tx(ws);
                db->Execute(QStringLiteral(R"(UPDATE "System" SET "Month" = "Month")"));
                testenv::ForkedSeat::Tell(out, 'l');
                testenv::ForkedSeat::Hear(in);
                tx.Commit();
                return 0;
            });
            ASSERT_EQ(seat->Receive(), 'l');
            wsMain->SetBusyTimeout(200);
        }
        fMain main;
        // These states are recorded before the reset because the expectations after it compare
        // against them.
        const bool menuBefore = main.mnuYeWu->menuAction()->isVisible();
        const bool tvBefore = main.TbrButton(10)->isEnabled();
        const bool broadbandBefore = main.TbrButton(11)->isEnabled();
        ASSERT_TRUE(menuBefore);
        ASSERT_TRUE(tvBefore || broadbandBefore);
        platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
        testenv::ModalHand hand([&](QWidget* modal) {
            auto* w = qobject_cast<fSetting*>(modal);
            // The notice over the dialog is read and closed.
            if (!w)
                return testenv::ModalHand::Closing(nullptr)(modal);
            QTimer::singleShot(0, w, [w] {
                w->cmdStart->click();
                if (w->isVisible())
                    w->cmdCancel->click();
            });
        });
        notices.Restart();
        // The menu action opens the dialog modally, so the hand's timer does the clicking while
        // trigger waits.
        main.mnuSetOptions->trigger();
        EXPECT_EQ(notices.HasStart(QStringLiteral("数据库正被其他工作站使用并已锁定")), c.locked);
        if (seat) {
            seat->Send('g');
            EXPECT_EQ(seat->Wait(), 0);
        }
        EXPECT_EQ(main.mnuYeWu->menuAction()->isVisible(), c.locked);
        EXPECT_EQ(main.TbrButton(10)->isEnabled(), c.locked && tvBefore);
        EXPECT_EQ(main.TbrButton(11)->isEnabled(), c.locked && broadbandBefore);
        EXPECT_EQ(fStart::Instance() != nullptr, !c.locked);
        EXPECT_EQ(FileValue(QStringLiteral(R"(SELECT "Start" FROM "System")")).toBool(), c.locked);
        // fStart is deleted so that the next case and the next test start without one; in the
        // locked case Instance is null and delete does nothing.
        delete fStart::Instance();
    }
}

}  // namespace
