// The backup and restore window: what the operator chooses, what lands on
// disk, and what is refused.
#include "admin/sBeiFen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "admin/AdminTestSupport.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/Twips.h"
#include "core/common/basGlobal.h"
#include "core/db/Backup.h"
#include "shell/Startup.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "shell/DbConnect.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "support/Waits.h"

using namespace admintest;
using testenv::Notices;

namespace {

const QString kSame = QStringLiteral("当前账套数据与备份数据存放目录相同!");

class BeiFen : public ::testing::Test {
protected:
    void SetUp() override
    {
        liveFolder = testenv::NewFolder(QStringLiteral("live"));
        live = QDir(liveFolder).filePath(QStringLiteral("tvdata.Dat"));
        MakeDatabase(live, 3);
        sDataPath = live;
        backupFolder = testenv::NewFolder(QStringLiteral("backup"));
        target = QDir(backupFolder).filePath(QStringLiteral("tvdata.dat"));
    }
    void TearDown() override
    {
        sDataPath.clear();
        QFile::remove(DatedCopyPath());
    }

    // The window in the mode asked, shown as the menu or the login shows it.
    std::unique_ptr<sBeiFen> Open(bool backup)
    {
        bBeiFen = backup;
        auto w = std::make_unique<sBeiFen>();
        w->show();
        return w;
    }

    QString liveFolder, live, backupFolder, target;
};

TEST_F(BeiFen, EachModeHasItsCaptionTextsAndWidth)
{
    struct Case {
        bool backup;
        const char* caption;
        const char* lbl;
        double widthTwips;
        bool tipShown;
    };
    const Case cases[] = {
        {true, "数据备份", "数据存放目录:", 5475, false},
        {false, "恢复数据", "查找要替换的数据:", 7050, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto w = Open(c.backup);
        EXPECT_EQ(w->BackupMode(), c.backup);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->Lbl->text(), QString::fromUtf8(c.lbl));
        EXPECT_EQ(w->width(), platform::TwipsToPixelsX(c.widthTwips));
        EXPECT_EQ(w->LblTip->isVisible(), c.tipShown);
        // Nothing is chosen when the window opens.
        EXPECT_FALSE(w->CmdAdd->isEnabled());
        EXPECT_TRUE(w->CmdAdd->isDefault());
        EXPECT_EQ(w->Dir1Path(), QDir::currentPath());
    }
}

TEST_F(BeiFen, MenuBackupWritesAKeyedCompactedCopyAndKeepsTheDatedCopy)
{
    Notices notices;
    auto w = Open(true);
    w->Dir1_Change(backupFolder);
    EXPECT_EQ(w->LblPath->text(), backupFolder);
    ASSERT_TRUE(w->CmdAdd->isEnabled());

    w->CmdAdd->click();

    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(AreaCount(target), 3);
    dao::Workspace ws;
    EXPECT_THROW(ws.OpenDatabase(target, QStringLiteral("wrong")), dao::DaoError);
    EXPECT_EQ(AreaCount(DatedCopyPath()), 3);
    EXPECT_TRUE(notices.Has(QStringLiteral("备份数据：") + target + QStringLiteral("成功!"), sndInfo))
        << notices.Texts().join('\n').toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(AreaCount(live), 3);

    // A second backup the same day replaces both the backup and the day's copy.
    {
        dao::Workspace seat;
        dao::DatabasePtr db = seat.OpenDatabase(live, DbPassword());
        db->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES ('Q9', '区域9')"));
        db->Close();
    }
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    auto again = Open(true);
    again->Dir1_Change(backupFolder);
    again->CmdAdd->click();
    EXPECT_EQ(AreaCount(target), 4);
    EXPECT_EQ(AreaCount(DatedCopyPath()), 4);
}

TEST(BackupFolder, AFileNameFollowsAfterExactlyOneSlash)
{
    const struct {
        const char* folder;
        const char* withSlash;
    } cases[] = {{"/", "/"}, {"/mnt/usb", "/mnt/usb/"}, {"/mnt/usb/", "/mnt/usb/"}, {"/mnt/usb//", "/mnt/usb/"}};
    for (const auto& c : cases)
        EXPECT_EQ(FolderWithSlash(QString::fromUtf8(c.folder)), QString::fromUtf8(c.withSlash)) << c.folder;
}

TEST_F(BeiFen, AnExistingBackupIsReplacedOnlyWhenTheOperatorSaysYes)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        QFile::remove(target);
        MakeDatabase(target, 1);
        const QByteArray old = Bytes(target);
        platform::ScriptedDialogs dialogs({yes ? QStringLiteral("Yes") : QStringLiteral("No")});
        auto w = Open(true);
        w->Dir1_Change(backupFolder);
        w->CmdAdd->click();

        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests().first().text,
                  QStringLiteral("当前目录 ' ") + backupFolder + QStringLiteral(" ' 已有目标数据!覆盖吗?"));
        if (yes) {
            EXPECT_EQ(AreaCount(target), 3);
            EXPECT_FALSE(w->isVisible());
        } else {
            EXPECT_EQ(Bytes(target), old);
            EXPECT_TRUE(w->isVisible());
        }
    }
}

TEST_F(BeiFen, AFailedBackupLeavesTheOldBackupWhole)
{
    MakeDatabase(target, 1);
    const QByteArray old = Bytes(target);

    // The new copy turns out damaged on its way into the backup folder.
    {
        Notices notices;
        SetCompactIntoProbe([&](const QString& temp) {
            if (QFileInfo(temp).absolutePath() == QFileInfo(target).absolutePath())
                WriteBytes(temp, QByteArray(4096, 'z'));
        });
        platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
        auto w = Open(true);
        w->Dir1_Change(backupFolder);
        w->CmdAdd->click();
        SetCompactIntoProbe(nullptr);

        EXPECT_EQ(Bytes(target), old);
        EXPECT_EQ(QDir(backupFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tvdata.dat")});
        EXPECT_FALSE(notices.HasStart(QStringLiteral("备份数据：")));
        EXPECT_EQ(notices.list.size(), 1u);   // the error, through ShowErr
        EXPECT_TRUE(w->isVisible());
    }

    // The live file cannot be read at all: the copy is called off.
    {
        Notices notices;
        sDataPath = QDir(liveFolder).filePath(QStringLiteral("broken.dat"));
        WriteBytes(sDataPath, QByteArray(8192, 'x'));
        platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
        auto w = Open(true);
        w->Dir1_Change(backupFolder);
        w->CmdAdd->click();

        EXPECT_EQ(Bytes(target), old);
        EXPECT_TRUE(notices.Has(QStringLiteral("取消备份操作到：") + target, sndWarning))
            << notices.Texts().join('\n').toStdString();
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(BeiFen, ABackupOntoTheLiveDatabaseIsRefused)
{
    for (const char* name : {"tvdata.dat", "TVDATA.DAT", "tvdata.Dat"}) {
        SCOPED_TRACE(name);
        const QString folder = testenv::NewFolder();
        sDataPath = QDir(folder).filePath(QString::fromUtf8(name));
        MakeDatabase(sDataPath, 2);
        const QByteArray before = Bytes(sDataPath);
        Notices notices;
        platform::ScriptedDialogs dialogs;
        auto w = Open(true);
        w->Dir1_Change(folder);
        w->CmdAdd->click();

        EXPECT_TRUE(notices.Has(kSame, sndWarning));
        EXPECT_TRUE(dialogs.Requests().isEmpty());
        EXPECT_EQ(Bytes(sDataPath), before);
        EXPECT_FALSE(QFileInfo::exists(DatedCopyPath()));
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(BeiFen, TheRestoreLooksForTvdataDatInAnyLetterCase)
{
    struct Case {
        const char* file;  // nullptr: the folder holds no backup
        bool asFolder;     // a folder of that name instead of a file
        bool found;
    };
    const Case cases[] = {
        {nullptr, false, false},         {"tvData.dat", false, true}, {"TVDATA.DAT", false, true},
        {"tvdata.Dat", false, true},     {"tvdata.dat.old", false, false},
        {"tvdata.dat", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(none)");
        const QString folder = testenv::NewFolder();
        QString file;
        if (c.file) {
            file = QDir(folder).filePath(QString::fromUtf8(c.file));
            if (c.asFolder)
                QDir().mkpath(file);
            else
                MakeDatabase(file, 1);
        }
        auto w = Open(false);
        w->Dir1_Change(folder);
        EXPECT_EQ(w->CmdAdd->isEnabled(), c.found);
        if (c.found) {
            EXPECT_EQ(w->Label3->text(), QStringLiteral("找到文件在下列路径中:"));
            EXPECT_EQ(w->LblPath->text(), file);
        } else {
            EXPECT_EQ(w->Label3->text(), QStringLiteral("当前路径无待恢复数据!"));
            EXPECT_EQ(w->LblPath->text(), QString());
        }
    }
}

TEST_F(BeiFen, TheRestoreRefusesAFileThatCannotReplaceTheDatabase)
{
    const QByteArray before = Bytes(live);
    struct Case {
        const char* name;
        std::function<QString()> folderWithBackup;
        QString notice;  // the start of the refusal
        int sound;
    };
    const Case cases[] = {
        {"the live database itself",
         [&] {
             // The live file named as a backup, found in its own folder.
             const QString folder = testenv::NewFolder();
             sDataPath = QDir(folder).filePath(QStringLiteral("TvData.dat"));
             MakeDatabase(sDataPath, 3);
             return folder;
         },
         kSame, sndWarning},
        {"keyed with another password",
         [&] {
             const QString folder = testenv::NewFolder();
             MakeDatabase(QDir(folder).filePath(QStringLiteral("tvdata.dat")), 5, QStringLiteral("another"));
             return folder;
         },
         QStringLiteral("备份数据 '"), sndError},
        {"no database",
         [&] {
             const QString folder = testenv::NewFolder();
             WriteBytes(QDir(folder).filePath(QStringLiteral("tvdata.dat")), QByteArray(4096, 'q'));
             return folder;
         },
         QStringLiteral("备份数据 '"), sndError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sDataPath = live;
        const QString folder = c.folderWithBackup();
        const QByteArray liveBefore = Bytes(sDataPath);
        Notices notices;
        auto w = Open(false);
        w->Dir1_Change(folder);
        ASSERT_TRUE(w->CmdAdd->isEnabled());
        w->CmdAdd->click();

        ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join('\n').toStdString();
        EXPECT_TRUE(notices.list.front().text.startsWith(c.notice)) << notices.list.front().text.toStdString();
        // The file is named alone between its quotes.
        if (c.sound == sndError) {
            EXPECT_TRUE(notices.list.front().text.startsWith(c.notice + QDir(folder).filePath(QStringLiteral("tvdata.dat"))
                                                             + QStringLiteral("'不能用")))
                << notices.list.front().text.toStdString();
        }
        EXPECT_EQ(notices.list.front().sound, c.sound);
        EXPECT_EQ(Bytes(sDataPath), liveBefore);
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(Bytes(live), before);
}

// The copy asks before it replaces the database, as a file copy does: Yes
// replaces it, No cancels the copy with the file untouched. Either way the
// run ends, and the operator starts the program again.
TEST_F(BeiFen, ARestoreAsksBeforeItReplacesTheDatabaseAndEndsTheProgram)
{
    const QString folder = testenv::NewFolder();
    const QString backup = QDir(folder).filePath(QStringLiteral("tvData.dat"));
    MakeDatabase(backup, 7);
    struct Case {
        const char* answer;
        long areas;
        QString notice;
        int sound;
    };
    const Case cases[] = {
        {"No", 3, QStringLiteral("取消恢复数据操作到：") + live, sndWarning},
        {"Yes", 7, QStringLiteral("从:") + backup + QStringLiteral("恢复数据成功!请重新启动系统！"), sndInfo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const QByteArray before = Bytes(live);
        fMain main;
        main.bEnter = true;
        main.show();
        Notices notices;
        platform::ScriptedDialogs dialogs({QString::fromUtf8(c.answer)});

        auto w = Open(false);
        w->Dir1_Change(folder);
        w->CmdAdd->click();

        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests().first().kind, platform::DialogKind::YesNo);
        EXPECT_EQ(dialogs.Requests().first().text, live + QStringLiteral("已存在，要替换吗？"));
        EXPECT_EQ(AreaCount(live), c.areas);
        if (c.areas == 3) {
            EXPECT_EQ(Bytes(live), before);
        }
        EXPECT_EQ(AreaCount(backup), 7);
        EXPECT_TRUE(notices.Has(c.notice, c.sound)) << notices.Texts().join('\n').toStdString();
        EXPECT_TRUE(main.bUnload);
        EXPECT_FALSE(main.bEnter);
        EXPECT_FALSE(w->isVisible());
        // The run ends once the notice that says so has been read.
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(testenv::WaitUntilClosed(&main, 10000));
        EXPECT_EQ(QDir(liveFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tvdata.Dat")});
    }
}

// A backup in which a write was cut off (its journal beside it) restores the
// database as the backup stood before that write, and is not written
// itself: neither the file nor its journal changes.
TEST_F(BeiFen, ARestoreReadsABackupWithAJournalBesideItWithoutWritingIt)
{
    const QString folder = testenv::NewFolder();
    const QString backup = QDir(folder).filePath(QStringLiteral("tvdata.dat"));
    MakeDatabase(backup, 7);
    CutOffWrite(backup);
    const QString journal = backup + QStringLiteral("-journal");
    const QByteArray bytes = Bytes(backup);
    const QByteArray journalBytes = Bytes(journal);
    ASSERT_FALSE(journalBytes.isEmpty());

    Notices notices;
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    auto w = Open(false);
    w->Dir1_Change(folder);
    w->CmdAdd->click();

    EXPECT_EQ(Bytes(backup), bytes);
    EXPECT_EQ(Bytes(journal), journalBytes);
    EXPECT_TRUE(notices.Has(QStringLiteral("从:") + backup + QStringLiteral("恢复数据成功!请重新启动系统！"), sndInfo))
        << notices.Texts().join('\n').toStdString();
    EXPECT_EQ(AreaCount(live), 7);
}

// A seat that connects while the operator answers keeps the database: the
// copy holds the file only after the answer, finds the seat and is refused.
TEST_F(BeiFen, ASeatThatConnectsWhileTheQuestionWaitsKeepsTheDatabase)
{
    const QString folder = testenv::NewFolder();
    MakeDatabase(QDir(folder).filePath(QStringLiteral("tvdata.dat")), 7);
    dao::Workspace otherSeat;
    dao::DatabasePtr db;
    const platform::DialogAnswerer previous = platform::SetDialogAnswerer([&](const platform::DialogRequest&) {
        db = otherSeat.OpenDatabase(live, DbPassword());
        return platform::DialogAnswer{true, QString()};
    });
    Notices notices;
    fMain main;
    main.bEnter = true;
    main.show();
    auto w = Open(false);
    w->Dir1_Change(folder);
    w->CmdAdd->click();
    platform::SetDialogAnswerer(previous);

    ASSERT_TRUE(db);
    EXPECT_NO_THROW(db->Execute(QStringLiteral("INSERT INTO \"区域代码\" (\"区域代码\", \"区域名称\") VALUES ('Q9', '区域9')")));
    db->Close();
    EXPECT_EQ(AreaCount(live), 4);
    ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join('\n').toStdString();
    EXPECT_TRUE(notices.list.front().text.startsWith(QStringLiteral("其它用户正在使用数据 '") + live + QStringLiteral("',")))
        << notices.list.front().text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main.bUnload);
}

// The restore as the operator reaches it: from the login at start-up, with the
// main window that lets itself go once closed. The restore closes the main
// window and the login dialog with it; the start-up must end the run without
// touching them again, also when the backup is of an old version (whose
// upgrade, were it run at once, would pause with the windows already gone).
TEST_F(BeiFen, ARestoreChosenAtTheLoginEndsTheRunCleanly)
{
    testenv::ClearSettings();
    SaveSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("FistStart"), QStringLiteral("0"));
    {
        QFile ini(platform::AppPath() + QStringLiteral("/data.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write((live + QStringLiteral("\n上面第一行是系统共享数据库的路径！\n")).toUtf8());
    }
    const QString folder = testenv::NewFolder();
    const QString backup = QDir(folder).filePath(QStringLiteral("tvdata.dat"));
    MakeDatabase(backup, 7);
    {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(backup, DbPassword());
        db->Execute(QStringLiteral("DROP TABLE \"电视费用\""));
        db->Execute(QStringLiteral("CREATE TABLE \"电视费用\" (\"级别代码\" TEXT(10), \"级别名称\" TEXT(20))"));
        db->Execute(QStringLiteral("UPDATE \"System\" SET \"Ver\" = '7.30'"));
        db->Close();
    }
    // The program's own pause, made short: the events run meanwhile.
    const DbConnect::Pause oldPause = DbConnect::SetPause([](int, std::function<void()> then) {
        QTimer::singleShot(5, qApp, std::move(then));
    });
    int ended = 0;
    const std::function<void()> oldEnd = SetEndProgram([&] { ++ended; });
    Notices notices;
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});   // only the replace question

    auto* main = new fMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<fMain> mainAlive(main);
    main->show();

    // The operator: at the login the restore with the administrator's empty
    // password, in the restore window the backup's folder, and OK on every
    // notice that waits for it. Each act runs from the event loop, as a click.
    bool loggedIn = false, restored = false;
    QTimer operatorHand;
    operatorHand.setInterval(2);
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = qobject_cast<fEnter*>(modal); login && !loggedIn) {
            loggedIn = true;
            QTimer::singleShot(0, login, [login] {
                login->cboCZY->setCurrentIndex(login->cboCZY->findText(QStringLiteral("管理员")));
                emit login->cboCZY->activated(login->cboCZY->currentIndex());
                login->optDo[2]->setChecked(true);
                login->cmdOk->click();
            });
        } else if (auto* window = qobject_cast<sBeiFen*>(modal); window && !restored) {
            restored = true;
            QTimer::singleShot(0, window, [window, folder] {
                window->Dir1_Change(folder);
                window->CmdAdd->click();
            });
        } else if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && restored && modal != main) {
            QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
        }
    });
    operatorHand.start();

    RunStartup(*main);
    operatorHand.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(restored);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(mainAlive.isNull());
    EXPECT_EQ(AreaCount(live), 7);
    // No new connection in a run that is over: the next start makes it.
    EXPECT_FALSE(dbMain && dbMain->IsOpen());
    EXPECT_TRUE(notices.Has(QStringLiteral("从:") + backup + QStringLiteral("恢复数据成功!请重新启动系统！"), sndInfo))
        << notices.Texts().join('\n').toStdString();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().first().text, live + QStringLiteral("已存在，要替换吗？"));

    delete mainAlive.data();   // only when still there (a failure above)
    SetEndProgram(oldEnd);
    DbConnect::SetPause(oldPause);
    ModDatabase::CloseDb();
    QFile::remove(platform::AppPath() + QStringLiteral("/data.ini"));
}

TEST_F(BeiFen, CancelLeavesEverythingAsItWas)
{
    const QString folder = testenv::NewFolder();
    MakeDatabase(QDir(folder).filePath(QStringLiteral("tvdata.dat")), 7);
    const QByteArray before = Bytes(live);
    auto w = Open(false);
    w->Dir1_Change(folder);
    w->CmdCanCel->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Bytes(live), before);
}

// Needs the seat lock of the database layer.
TEST_F(BeiFen, TheRestoreWaitsWhileAnotherSeatHasTheDatabaseOpen)
{
    const QString folder = testenv::NewFolder();
    MakeDatabase(QDir(folder).filePath(QStringLiteral("tvdata.dat")), 7);
    dao::Workspace otherSeat;
    dao::DatabasePtr db = otherSeat.OpenDatabase(live, DbPassword());
    Notices notices;
    platform::ScriptedDialogs dialogs;   // refused before anyone is asked
    auto w = Open(false);
    w->Dir1_Change(folder);
    w->CmdAdd->click();
    db->Close();

    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_EQ(AreaCount(live), 3);
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_TRUE(notices.list.front().text.startsWith(QStringLiteral("其它用户正在使用数据 '") + live + QStringLiteral("',")))
        << notices.list.front().text.toStdString();
    EXPECT_TRUE(w->isVisible());
}

}  // namespace
