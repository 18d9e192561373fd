// The start-up from the location of the database to the working window, and
// the backup when the main window closes.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

#include "admin/fWizFistRun.h"
#include "business/fStart.h"
#include "business/fYeWu.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "shell/Startup.h"
#include "core/common/basGlobal.h"
#include "core/db/Backup.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/Schema.h"
#include "shell/DbConnect.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "widgets/cMsg.h"

namespace {

// Application name under which every setting in these tests is saved and deleted; the StartEnds
// case lambdas pass it to SaveSetting directly because they run outside the fixture.
const QString kApp = QStringLiteral("Kestrune");

// Converts the UTF-8 section and key to QString and stores the value under kApp, so a test can
// prepare what the start-up and the backup read, e.g. System/FistStart = "0" in every test that
// expects no wizard.
void setting(const char* section, const char* key, const QString& value)
{
    SaveSetting(kApp, QString::fromUtf8(section), QString::fromUtf8(key), value);
}

// Returns the file's inode from stat, or 0 when stat fails; equal inodes before and after show the
// file was not replaced by another one, which equal rows alone would not prove.
ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Every row of the tables that matter, as text: two files hold the same data
// when these lists are equal.
QStringList rowsOf(const QString& path, const QString& password = DbPassword())
{
    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(path, password, false, true);
    QStringList out;
    // Only these seven tables are compared; each row is prefixed with its table name and joined
    // with '|', so a row of one table can never match a row of another.
    for (const char* table : {"System", "SysUser", "权限设置", "电视费用", "业务费用", "区域代码", "上机日志"}) {
        // Sorting by the first two columns makes the list independent of the order in which rows
        // are stored, so a compacted copy compares equal to its source.
        dao::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(dao::QuoteIdent(QString::fromUtf8(table))),
                                                 dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row{QString::fromUtf8(table)};
            for (int i = 0; i < rs->Fields().Count(); ++i)
                row << rs->Value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
    }
    // Every file read this way must also pass the integrity check; EXPECT lets the rows still be
    // returned and compared when it fails.
    EXPECT_TRUE(db->IntegrityCheck().isEmpty());
    db->Close();
    return out;
}

// Each test starts with cleared settings, no data.ini, a fresh database at dbPath holding one area
// row and one log row, a shown fMain and the login dialog's instance; pauses are recorded and run
// at once, and ending the program only increments a counter.
class Start : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::ClearSettings();
        // Only tests that call writeIni find the database through data.ini; the others go through
        // the registry setting or the wizard.
        QFile::remove(iniPath());
        // Each requested pause length is recorded in pauses, and its continuation runs from the
        // event loop without waiting; the previous hook is kept so TearDown can restore it.
        oldPause = DbConnect::SetPause([this](int ms, std::function<void()> then) {
            pauses.push_back(ms);
            QTimer::singleShot(0, qApp, std::move(then));   // from the event loop, at once
        });
        // Counting instead of ending keeps the test process alive, so a start that ends the
        // program can be checked through ended.
        oldEnd = SetEndProgram([this] { ++ended; });
        dbPath = QDir(testenv::NewFolder(QStringLiteral("db"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(dbPath, DbPassword());
        {
            // Something of everything, so that copies can be compared.
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(dbPath, DbPassword());
            db->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',150.5))"));
            db->Execute(QStringLiteral(R"(INSERT INTO "上机日志" ("操作员","操作","是否完成","时间") VALUES ('管理员','交接班',1,'2011-03-01 08:00:00'))"));
            db->Close();
        }
        w = std::make_unique<fMain>();
        w->show();
        // Taken before RunStartup so atLogin can poll this dialog's visibility while the start-up
        // runs.
        dlg = fEnter::Instance();
        // These globals are filled by a start-up; clearing them keeps a value from an earlier test
        // from satisfying this test's checks.
        sDataPath.clear();
        sCaoZuoYuan.clear();
    }
    void TearDown() override
    {
        // Removes the damaging probe that AFailedBackupOnExitKeepsTheEarlierBackup installs, so it
        // cannot reach a later test's compaction.
        SetCompactIntoProbe(nullptr);
        delete fEnter::Instance();
        w.reset();
        DbConnect::SetPause(oldPause);
        SetEndProgram(oldEnd);
        // Many tests never connect, so the shared database and workspace are closed only when they
        // exist and are open.
        if (dbMain && dbMain->IsOpen())
            dbMain->Close();
        if (wsMain)
            wsMain->Close();
    }

    static QString iniPath() { return platform::AppPath() + QStringLiteral("/data.ini"); }
    void writeIni(const QString& path)
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The path must be the first line; the second line is a fixed note that follows it.
        f.write((path + QStringLiteral("\n上面第一行是系统共享数据库的路径！\n")).toUtf8());
    }

    // What the operator does in the login dialog once it is on screen. The
    // dialog runs modally inside the start-up, so this waits for it through
    // the event loop (with a limit, never by sleeping).
    void atLogin(std::function<void(fEnter*)> act)
    {
        // Parented to the main window and polling every millisecond, because the login dialog runs
        // modally inside RunStartup and only timers keep firing from its event loop.
        auto* timer = new QTimer(w.get());
        timer->setInterval(1);
        // The lambda's captures are copies, so the tick count lives in a shared int that each
        // timeout increments.
        auto ticks = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, ticks, act] {
            // Once the dialog is visible the timer stops and is deleted later (it is inside its
            // own slot), loginShown is set and the action runs; after 5000 ticks it gives up,
            // leaving loginShown false, which the end cases check.
            if (dlg->isVisible()) {
                timer->stop();
                timer->deleteLater();
                loginShown = true;
                act(dlg);
            } else if (++*ticks > 5000) {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start();
    }
    void logInAs(const QString& name, const QString& password = QString())
    {
        atLogin([name, password](fEnter* d) {
            // Qt emits activated only for user interaction, not for setCurrentIndex, so the signal
            // is emitted here by hand as an operator's choice would.
            const int i = d->cboCZY->findText(name);
            d->cboCZY->setCurrentIndex(i);
            emit d->cboCZY->activated(i);
            d->txtId->setText(password);
            d->cmdOk->click();
            if (d->isVisible())   // refused: do not leave the test waiting
                d->cmdCancel->click();
        });
    }

    // Summarises each dialog request in order: file-open requests as "open", any other by the
    // first 8 characters of its text, matching expectations built with kConfirmDate.left(8) and
    // the like.
    QStringList asked(const platform::ScriptedDialogs& dialogs) const
    {
        QStringList out;
        for (const platform::DialogRequest& r : dialogs.Requests())
            out << (r.kind == platform::DialogKind::OpenFile ? QStringLiteral("open") : r.text.left(8));
        return out;
    }

    QString dbPath;
    std::unique_ptr<fMain> w;
    fEnter* dlg = nullptr;
    testenv::Notices notices;
    int ended = 0;
    bool loginShown = false;
    std::vector<int> pauses;
    DbConnect::Pause oldPause;
    std::function<void()> oldEnd;
};

// Prefixes of the three questions; only their first 8 characters are compared, through asked().
const QString kConfirmDate = QStringLiteral("请确认今天日期是");
const QString kRegistryQuestion = QStringLiteral("现在要启用数据库");
const QString kEndQuestion = QStringLiteral("终止系统运行吗?");

TEST_F(Start, ASecondStartFindsTheDatabaseThroughDataIniAndGoesStraightToTheLogin)
{
    setting("System", "FistStart", QStringLiteral("0"));
    writeIni(dbPath);
    // Scripted answers are consumed in order; here a single "Yes" answers the date confirmation,
    // the only question expected.
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    // Armed before RunStartup because the login dialog appears inside that call.
    logInAs(QStringLiteral("管理员"));
    RunStartup(*w);

    EXPECT_EQ(asked(dialogs), QStringList{kConfirmDate.left(8)});
    EXPECT_TRUE(loginShown);
    EXPECT_TRUE(w->bEnter);
    EXPECT_FALSE(w->bUnload);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->PanelText(3), QStringLiteral("管理员"));
    EXPECT_EQ(sCaoZuoYuan, QStringLiteral("管理员"));
    // The defaults of the two option flags.
    EXPECT_TRUE(bXiaoQiBanHao);
    EXPECT_TRUE(bTongYiYeWuFei);
    EXPECT_TRUE(notices.list.empty());
    // The initial entry is not finished: no business window yet.
    EXPECT_EQ(fYeWu::Instance(), nullptr);
}

// On a fresh database (System.Start not set) the only sub-window is fStart, maximised, and the
// business menu is hidden.
TEST_F(Start, BeforeGoLiveTheDayStartsInTheInitialEntryWindowWithNoBusinessOffered)
{
    setting("System", "FistStart", QStringLiteral("0"));
    writeIni(dbPath);
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    logInAs(QStringLiteral("管理员"));
    RunStartup(*w);

    ASSERT_TRUE(w->bEnter);
    fStart* start = fStart::Instance();
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(w->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(w->MdiArea()->subWindowList().first()->widget(), start);
    EXPECT_TRUE(w->MdiArea()->subWindowList().first()->isMaximized());
    EXPECT_FALSE(w->mnuYeWu->menuAction()->isVisible());

    // A hidden menu would still answer its keys: they are gone with it.
    QList<QMenu*> menus = w->mnuYeWu->findChildren<QMenu*>();
    menus.prepend(w->mnuYeWu);
    for (QMenu* m : menus)
        for (QAction* a : m->actions())
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    // Shift+F1 and Shift+F2 reach the window but, with the shortcuts cleared, open no business
    // window.
    w->activateWindow();
    QTest::keyClick(w.get(), Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(w.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(fYeWu::Instance(), nullptr);

    // Shown again, the menu has its keys back.
    w->SetBusinessMenuShown(true);
    EXPECT_TRUE(w->mnuYeWu->menuAction()->isVisible());
    EXPECT_EQ(w->mnuYWDianShiKaiHu->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    EXPECT_EQ(w->mnuYWDianShiDangAn->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
}

TEST_F(Start, OnceTheInitialEntryIsDoneTheDayStartsInTheBusinessWindow)
{
    {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(dbPath, DbPassword());
        // Start = 1 in the System row marks the initial entry as done before the start-up reads
        // it.
        db->Execute(QStringLiteral(R"(UPDATE "System" SET "Start" = 1)"));
        db->Close();
    }
    setting("System", "FistStart", QStringLiteral("0"));
    writeIni(dbPath);
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    logInAs(QStringLiteral("管理员"));
    RunStartup(*w);

    ASSERT_TRUE(w->bEnter);
    fYeWu* yw = fYeWu::Instance();
    ASSERT_NE(yw, nullptr);
    EXPECT_EQ(yw->YeWuOption(), 1);
    ASSERT_EQ(w->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(w->MdiArea()->subWindowList().first()->widget(), yw);
    EXPECT_TRUE(w->MdiArea()->subWindowList().first()->isMaximized());
    // The database has no user rows, so the first serial number offered is 000001.
    EXPECT_EQ(yw->txtLiuShuiHao->text(), QStringLiteral("000001"));
}

TEST_F(Start, ASecondStartThroughTheRegistryPathAsksOnceAndReadsTheOptionFlags)
{
    setting("System", "FistStart", QStringLiteral("0"));
    // The database is found through App/DataPath instead of data.ini, which makes the start-up ask
    // kRegistryQuestion before the date; both are answered Yes.
    setting("App", "DataPath", dbPath);
    setting("System", "cekXiaoQiBanHao", QStringLiteral("0"));
    // By the expectations below, cekXiaoQiBanHao "0" gives bXiaoQiBanHao false, while cekYeWuFei
    // "1" gives bTongYiYeWuFei false, the opposite of the value saved.
    setting("System", "cekYeWuFei", QStringLiteral("1"));
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes"), QStringLiteral("Yes")});
    logInAs(QStringLiteral("管理员"));
    RunStartup(*w);

    EXPECT_EQ(asked(dialogs), (QStringList{kRegistryQuestion.left(8), kConfirmDate.left(8)}));
    EXPECT_TRUE(w->bEnter);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(bXiaoQiBanHao);
    // The operating-status report item is expected disabled together with bXiaoQiBanHao false.
    EXPECT_FALSE(w->mnuRptJingYingZhuangTai->isEnabled());
    EXPECT_FALSE(bTongYiYeWuFei);
}

TEST_F(Start, AFirstRunShowsTheWelcomeAndTheWizardThenTheLogin)
{
    int wizards = 0;
    bool welcomedBefore = false;
    // The operator opens the database in the wizard, then leaves it.
    testenv::ModalHand hand([&](QWidget* modal) {
        auto* wizard = qobject_cast<fWizFistRun*>(modal);
        if (!wizard)
            return;
        ++wizards;
        EXPECT_EQ(wizard->parentWidget(), w.get());
        // Read when the wizard appears, so it proves the welcome notice came before the wizard.
        welcomedBefore = notices.Has(QStringLiteral("欢迎使用Kestrune,第一次运行系统请设置系统参数!"), sndInfo);
        // Queued so the clicks run inside the wizard's own modal loop; cmdOpen consumes the first
        // scripted answer, dbPath, as a file-open request.
        QTimer::singleShot(0, wizard, [wizard] {
            wizard->cmdOpen->click();
            wizard->cmdNav[3]->click();
        });
    });
    platform::ScriptedDialogs dialogs({dbPath, QStringLiteral("Yes"), QStringLiteral("Yes")});
    logInAs(QStringLiteral("管理员"));
    RunStartup(*w);

    EXPECT_EQ(wizards, 1);
    EXPECT_TRUE(welcomedBefore);
    EXPECT_TRUE(loginShown);
    EXPECT_TRUE(w->bEnter);
    EXPECT_EQ(ended, 0);
}

// An old database is upgraded on the way: the warning, its pause, the upgrade
// and its notice all come before the login dialog, which then lets the
// operator in on the upgraded file.
TEST_F(Start, AnOldDatabaseIsUpgradedBeforeTheLoginGoesOn)
{
    setting("System", "FistStart", QStringLiteral("0"));
    writeIni(dbPath);
    {
        // 电视费用 as it was before the per-level business fees.
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(dbPath, DbPassword());
        // Copying into a four-column table, dropping the original and renaming keeps the existing
        // rows but removes every other column of 电视费用.
        db->Execute(QStringLiteral(R"(CREATE TABLE "旧" ("级别代码" TEXT(10) NOT NULL COLLATE NOCASE,
            "级别名称" TEXT(50) NOT NULL COLLATE NOCASE, "初装费" SINGLE, "维护费" SINGLE))"));
        db->Execute(QStringLiteral(R"(INSERT INTO "旧" SELECT "级别代码","级别名称","初装费","维护费" FROM "电视费用")"));
        db->Execute(QStringLiteral(R"(DROP TABLE "电视费用")"));
        db->Execute(QStringLiteral(R"(ALTER TABLE "旧" RENAME TO "电视费用")"));
        // Version 7.35 together with the missing columns leads to an upgrade; databaseTooOld keeps
        // the columns and ends the run instead.
        db->Execute(QStringLiteral(R"(UPDATE "System" SET "Ver" = '7.35')"));
        db->Close();
    }
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    // Stays -1 unless the login dialog appears, so a start that never reaches it fails the ASSERT
    // below.
    qsizetype noticesAtLogin = -1;
    atLogin([&](fEnter* d) {
        noticesAtLogin = qsizetype(notices.list.size());
        const int i = d->cboCZY->findText(QStringLiteral("管理员"));
        d->cboCZY->setCurrentIndex(i);
        emit d->cboCZY->activated(i);
        d->cmdOk->click();
    });
    RunStartup(*w);
    // The start-up goes on through the event loop after the notice's pause, so this waits up to 10
    // s for every scripted answer to be used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Remaining() == 0; }, 10000));

    // Two notices before the login: the version warning, then the upgrade to 7.63, with exactly
    // one pause of kNoticePauseMs.
    ASSERT_EQ(noticesAtLogin, 2);
    EXPECT_TRUE(notices.list[0].text.startsWith(QStringLiteral("检测到您的数据库非7.35以上版本")));
    EXPECT_EQ(notices.list[0].sound, sndWarning);
    EXPECT_EQ(notices.list[1].text, QStringLiteral("数据库版本已自动升级到7.63"));
    EXPECT_EQ(notices.list[1].sound, sndInfo);
    EXPECT_EQ(pauses, std::vector<int>{DbConnect::kNoticePauseMs});
    EXPECT_EQ(asked(dialogs), QStringList{kConfirmDate.left(8)});
    EXPECT_TRUE(w->bEnter);
    EXPECT_FALSE(w->bUnload);
    EXPECT_EQ(ended, 0);
    // Read through rSystem, so the open connection sees the upgraded version.
    EXPECT_EQ(rSystem->Value(QStringLiteral("Ver")).toString(), QStringLiteral("7.63"));
}

// The ways a start ends before the working window.
struct EndCase {
    // One way a start ends: prepare alters the database after data.ini is written, answers feed
    // the scripted dialogs, asked is the expected summary from asked(), and loginShown whether the
    // login dialog must appear.
    const char* name;
    std::function<void(const QString& db)> prepare;
    QStringList answers;
    bool atLogin;            // the operator presses Cancel in the login dialog
    bool loginShown;
    QStringList asked;
};

// Lets googletest print a case by its name.
void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartEnds : public Start, public ::testing::WithParamInterface<EndCase> {};

TEST_P(StartEnds, ClosesTheMainWindowAndEndsTheProgram)
{
    const EndCase& c = GetParam();
    setting("System", "FistStart", QStringLiteral("0"));
    writeIni(dbPath);
    c.prepare(dbPath);
    QStringList answers = c.answers;
    // The marker "<other>" is replaced by the path of a newly created empty database, so the
    // file-open request of that case gets a real file.
    if (answers.contains(QStringLiteral("<other>"))) {
        const QString other = QDir(testenv::NewFolder()).filePath(QStringLiteral("other.Dat"));
        CreateEmptyDatabase(other, DbPassword());
        answers.replace(answers.indexOf(QStringLiteral("<other>")), other);
    }
    platform::ScriptedDialogs dialogs(answers);
    if (c.atLogin)
        atLogin([](fEnter* d) { d->cmdCancel->click(); });
    else
        logInAs(QStringLiteral("管理员"));
    // Every case must end with ended exactly 1, the main window unloaded and hidden and the login
    // dialog hidden.
    RunStartup(*w);
    // A database too old ends the run after its notice's pause.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended > 0; }, 10000));

    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(w->bUnload);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(loginShown, c.loginShown);
    EXPECT_EQ(asked(dialogs), c.asked);
}

// Five ways to end: refusing the registry path, accepting the end of a too-old database, choosing
// another file instead, cancelling the login, and not confirming the date; each test is named
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartEnds,
    ::testing::Values(
        EndCase{"registryPathRefused",
                [](const QString& db) {
                    // writeIni ran before prepare in the test body, so this case deletes data.ini
                    // again to force the registry path.
                    QFile::remove(platform::AppPath() + QStringLiteral("/data.ini"));
                    SaveSetting(kApp, QStringLiteral("App"), QStringLiteral("DataPath"), db);
                },
                {"No"}, false, false, {kRegistryQuestion.left(8)}},
        EndCase{"databaseTooOld",
                [](const QString& db) {
                    // Old version, but the upgrade's fields are there: it cannot run.
                    dao::Workspace ws;
                    // Only the version changes; the columns CreateEmptyDatabase made stay, unlike
                    // in the upgrade test.
                    ws.OpenDatabase(db, DbPassword())->Execute(QStringLiteral("UPDATE \"System\" SET \"Ver\" = '7.35'"));
                },
                {"Yes"}, false, false, {kEndQuestion.left(8)}},
        // Even a sound file chosen afterwards does not save this start.
        EndCase{"databaseTooOldOtherChosen",
                [](const QString& db) {
                    dao::Workspace ws;
                    ws.OpenDatabase(db, DbPassword())->Execute(QStringLiteral("UPDATE \"System\" SET \"Ver\" = '7.35'"));
                },
                {"No", "<other>"}, false, false, {kEndQuestion.left(8), QStringLiteral("open")}},
        EndCase{"loginCancelled", [](const QString&) {}, {}, true, true, {}},
        EndCase{"dateNotConfirmed", [](const QString&) {}, {"No"}, false, true, {kConfirmDate.left(8)}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The backup on exit

TEST_F(Start, TheBackupOnExitIsAKeyedCompactedCopyAndNoDayCopyRemains)
{
    // The backup goes to tvdata.dat inside the folder saved as System/BackUpPath.
    const QString folder = testenv::NewFolder(QStringLiteral("backup"));
    const QString target = QDir(folder).filePath(QStringLiteral("tvdata.dat"));
    {
        QFile old(target);   // an earlier backup, replaced only by a checked one
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier backup");
    }
    // A fixed date gives a known DatedCopyPath; that day's copy exists beforehand and must be gone
    // afterwards.
    const QDate today(2011, 3, 9);
    {
        QFile day(DatedCopyPath(today));
        ASSERT_TRUE(day.open(QIODevice::WriteOnly));
        day.write("a copy of the day");
    }
    {
        // Room a compaction gives back: rows written and deleted again.
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(dbPath, DbPassword());
        // 300 rows with 40-character addresses, then deleted, leave free pages in the live file;
        // the compacted backup drops them, hence the size check below.
        for (int i = 0; i < 300; ++i)
            db->Execute(QStringLiteral(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户地址") VALUES (?,?,?))"),
                        {QString::number(i), QString::number(i), QString(40, QChar(u'路'))});
        db->Execute(QStringLiteral("DELETE FROM \"用户资料\""));
        db->Close();
    }
    setting("System", "BackUpPath", folder);
    // ConnectDb opens the file named by sDataPath.
    sDataPath = dbPath;
    ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);

    // Closes dbMain before copying, as checked right after.
    BackUpOnExit(w.get(), today);

    EXPECT_LT(QFileInfo(target).size(), QFileInfo(dbPath).size());

    EXPECT_FALSE(dbMain->IsOpen());
    EXPECT_EQ(rowsOf(target), rowsOf(dbPath));
    EXPECT_FALSE(QFile::exists(DatedCopyPath(today)));
    EXPECT_TRUE(notices.Has(QStringLiteral("备份数据到：") + target + QStringLiteral("完成。按确定后您可以退出了。"), sndInfo));
    // Keyed: without the password it is no database.
    try {
        dao::Workspace ws;
        // The backup must refuse a different password with errWrongPassword; opening without error
        // is recorded as a failure.
        ws.OpenDatabase(target, QStringLiteral("00000000000000"), false, true);
        ADD_FAILURE() << "the backup opens with another password";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.Number(), dao::errWrongPassword);
    }
}

TEST_F(Start, AFailedBackupOnExitKeepsTheEarlierBackup)
{
    const QString folder = testenv::NewFolder(QStringLiteral("backup"));
    const QString target = QDir(folder).filePath(QStringLiteral("tvdata.dat"));
    // The earlier backup holds the area row; deleting it from the live database makes a new backup
    // differ from this one.
    CompactInto(dbPath, target, DbPassword());
    const QStringList earlier = rowsOf(target);
    {
        dao::Workspace ws;
        ws.OpenDatabase(dbPath, DbPassword())->Execute(QStringLiteral("DELETE FROM \"区域代码\""));
    }
    setting("System", "BackUpPath", folder);
    sDataPath = dbPath;
    ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
    // The new copy is damaged before its check.
    SetCompactIntoProbe([](const QString& temp) {
        QFile f(temp);
        f.open(QIODevice::ReadWrite);
        f.seek(2048);
        f.write(QByteArray(4096, '\x5a'));
    });

    BackUpOnExit(w.get(), QDate(2011, 3, 9));

    EXPECT_EQ(rowsOf(target), earlier);
    EXPECT_TRUE(notices.Has(QStringLiteral("取消备份操作到：") + target, sndWarning));
    ASSERT_FALSE(notices.list.empty());
    EXPECT_EQ(notices.list.back().sound, sndError);   // and why
    // Hidden files are listed too, so a leftover temporary copy would show up next to tvdata.dat.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tvdata.dat")});
}

TEST_F(Start, TheDatabaseItselfIsNeverTheTargetOfTheBackupOnExit)
{
    // In the program folder under either spelling of the backup's name.
    for (const char* name : {"tvdata.dat", "tvdata.Dat"}) {
        SCOPED_TRACE(name);
        // Notices are cleared each pass, so the warning checked belongs to this spelling.
        notices.Restart();
        const QString live = platform::AppPath() + QLatin1Char('/') + QString::fromUtf8(name);
        QFile::remove(live);
        ASSERT_TRUE(QFile::copy(dbPath, live));
        const ino_t inode = inodeOf(live);
        const QStringList before = rowsOf(live);
        // An empty BackUpPath leaves the program folder, where the live file sits, as the target.
        setting("System", "BackUpPath", QString());
        sDataPath = live;
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);

        BackUpOnExit(w.get());

        // Same inode and same rows show the live file was neither replaced nor rewritten.
        EXPECT_EQ(inodeOf(live), inode);
        EXPECT_EQ(rowsOf(live), before);
        EXPECT_TRUE(notices.Has(QStringLiteral("当前账套数据与备份数据存放目录相同!"), sndWarning));
        QFile::remove(live);
    }
}

// A seat may work on a file named as the day's copy (older versions pointed
// App\DataPath at the compacted copy of a compaction whose copy-back failed).
// The backup on exit that day removes no day's copy then: it is the database.
TEST_F(Start, ADatabaseNamedAsTheDaysCopyOutlivesTheBackupOnExit)
{
    const QDate today(2011, 3, 9);
    // The live database itself has the day's copy name, and the backup must not delete it as a
    // leftover copy.
    const QString live = DatedCopyPath(today);
    QFile::remove(live);
    ASSERT_TRUE(QFile::copy(dbPath, live));
    const QStringList before = rowsOf(live);
    const QString folder = testenv::NewFolder(QStringLiteral("backup"));
    setting("System", "BackUpPath", folder);
    sDataPath = live;
    ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);

    BackUpOnExit(w.get(), today);

    ASSERT_TRUE(QFile::exists(live));
    EXPECT_EQ(rowsOf(live), before);
    EXPECT_EQ(rowsOf(QDir(folder).filePath(QStringLiteral("tvdata.dat"))), before);
    QFile::remove(live);
}

// Whether the main window's unload backs up at all.
TEST_F(Start, TheBackupOnExitRunsOnlyAfterALoginWhenTheSettingAsks)
{
    // A backup is expected only when the start-up did not end the run (unload false), someone
    // logged in (enter true) and AutoBackUp is "1".
    struct Case {
        const char* name;
        bool unload;
        bool enter;
        const char* autoBackUp;   // nullptr: never set (default 0)
        bool backs;
    };
    const Case cases[] = {
        {"logged in, on", false, true, "1", true},
        {"ended by the start-up", true, true, "1", false},
        {"nobody logged in", false, false, "1", false},
        {"setting off", false, true, "0", false},
        {"setting never made", false, true, nullptr, false},
    };
    const QString folder = testenv::NewFolder(QStringLiteral("backup"));
    const QString target = QDir(folder).filePath(QStringLiteral("tvdata.dat"));
    setting("System", "BackUpPath", folder);
    sDataPath = dbPath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is removed each pass so its existence reflects only this case.
        QFile::remove(target);
        // Deleted each pass so the never-set case really has no value left from the case before.
        DeleteSetting(kApp, QStringLiteral("System"), QStringLiteral("AutoBackUp"));
        if (c.autoBackUp)
            setting("System", "AutoBackUp", QString::fromUtf8(c.autoBackUp));
        // Reconnected each pass because a run that backs up closes dbMain.
        ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
        // A separate fMain per case with its flags set directly, since RunShutdown decides only
        // from them and the settings.
        fMain m;
        m.bUnload = c.unload;
        m.bEnter = c.enter;
        RunShutdown(m);
        EXPECT_EQ(QFile::exists(target), c.backs);
    }
}

TEST_F(Start, ClosingTheMainWindowAfterALoginBacksUp)
{
    const QString folder = testenv::NewFolder(QStringLiteral("backup"));
    setting("System", "BackUpPath", folder);
    setting("System", "AutoBackUp", QStringLiteral("1"));
    sDataPath = dbPath;
    ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
    // Set by hand, as no start-up runs; bUnload keeps its default, so the close asks once and then
    // backs up.
    w->bEnter = true;
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    w->close();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("退出系统吗？"));
    // The backup in the folder holds the same rows as the live database.
    EXPECT_EQ(rowsOf(QDir(folder).filePath(QStringLiteral("tvdata.dat"))), rowsOf(dbPath));
}

}  // namespace
