// The settings dialog's file and folder buttons: the background picture, the
// backup folder and the database of the next start; each writes at once, and
// a cancelled dialog or an unusable file changes nothing.
#include <QDir>
#include <QFile>
#include <QImage>

#include "core/db/DataIni.h"
#include "admin/SettingRules.h"
#include "admin/fSettingTestSupport.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "widgets/cMsg.h"

using namespace settingstest;

namespace {

// Missing keys read as kUnset, which lets the tests tell a key never written from one written
// empty.
QString AppKey(const QString& key)
{
    return GetSetting(QStringLiteral("Kestrune"), QStringLiteral("App"), key, kUnset);
}

// A failed open is recorded as a test failure, but the path is still returned and later checks run
// against it.
QString WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(testenv::NewFolder(QStringLiteral("files"))).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// One dialog gets three answers in turn: a cancel, a .jpg that holds only text, and a real 8×8
// picture. Only the picture is stored in PicPath, shown in txtPicPath and handed to
// frame.backgroundPictures. The first two leave both the key and the box as they were.
TEST_F(SettingsDialog, BrowseShowsAndStoresAPictureAtOnce)
{
    const QString picture = QDir(testenv::NewFolder(QStringLiteral("pic"))).filePath(QStringLiteral("背景.bmp"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The .bmp suffix chooses the format QImage saves in, so the file really decodes as a picture.
    ASSERT_TRUE(image.save(picture));
    const QString notPicture = WriteFile(QStringLiteral("假图.jpg"), "no picture here");

    fSetting* w = Open();
    const QString shownBefore = w->txtPicPath->text();
    struct Case {
        const char* name;
        QString answer;
        bool stored;
    } cases[] = {
        {"cancelled", QStringLiteral("<cancel>"), false},
        {"no picture", notPicture, false},
        {"a picture", picture, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ScriptedDialogs answers the next dialog with the given text and records each request, so
        // its kind and filter can be checked. "<cancel>" is the answer given for the cancelled
        // case.
        platform::ScriptedDialogs dialogs({c.answer});
        w->cmdPic->click();
        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests()[0].kind, platform::DialogKind::OpenFile);
        EXPECT_EQ(dialogs.Requests()[0].filter,
                  QStringLiteral("图片文件|*.jpg;*.wmf;*.bmp;*.gif;*.jpeg|所有文件|*.*"));
        EXPECT_EQ(AppKey(QStringLiteral("PicPath")), c.stored ? picture : kUnset);
        EXPECT_EQ(w->txtPicPath->text(), c.stored ? picture : shownBefore);
        EXPECT_EQ(frame.backgroundPictures.contains(picture), c.stored);
    }
    // Cancel keeps what 浏览 wrote.
    w->cmdCancel->click();
    EXPECT_EQ(AppKey(QStringLiteral("PicPath")), picture);
    EXPECT_TRUE(notices.list.empty());
}

TEST_F(SettingsDialog, HelpOpensTheProgramsHelpOwnedByTheDialog)
{
    fSetting* w = Open();
    w->cmdHelp->click();
    // The help is opened once, with the settings dialog as its owner, and no notice comes up.
    ASSERT_EQ(frame.helpOwners.size(), 1);
    EXPECT_EQ(frame.helpOwners[0], w);
    // The dialog waits on as it was.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(notices.list.empty());
}

// Choosing a folder only fills txtPath. Cancelling the browser empties the box, and OK then stores
// an empty string, which is not the same as kUnset.
TEST_F(SettingsDialog, TheBackupFolderIsChosenOrEmptiedAndOkStoresIt)
{
    fSetting* w = Open();
    {
        platform::ScriptedDialogs dialogs({QStringLiteral("/srv/备份")});
        w->cmdPath->click();
        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests()[0].kind, platform::DialogKind::Folder);
        EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("请选择软件备份路径："));
    }
    EXPECT_EQ(w->txtPath->text(), QStringLiteral("/srv/备份"));
    // The box is written by OK only.
    EXPECT_EQ(SystemKey(QStringLiteral("BackUpPath")), kUnset);
    {
        // A cancelled browser is the way back to the program folder.
        platform::ScriptedDialogs dialogs({QStringLiteral("<cancel>")});
        w->cmdPath->click();
    }
    EXPECT_EQ(w->txtPath->text(), QString());
    w->cmdOk->click();
    EXPECT_EQ(SystemKey(QStringLiteral("BackUpPath")), QString());
}

// Five answers to the database browser: a cancel, a plain text file, a database with only an
// unrelated table, and a database made by CreateEmptyDatabase, both with and without data.ini.
// Only the last two store DataPath and show it in lblPath. data.ini is rewritten only if it exists
// and is never created, and the success notice comes only when it was rewritten.
TEST_F(SettingsDialog, RelocationTakesOnlyADatabaseOfTheProgram)
{
    const QString ini = QDir(platform::AppPath()).filePath(QStringLiteral("data.ini"));
    const QString other = QDir(testenv::NewFolder(QStringLiteral("other"))).filePath(QStringLiteral("Tvdata.dat"));
    // The empty database made here is the one the dialog accepts. The database below uses the same
    // password but lacks the program's tables.
    CreateEmptyDatabase(other, DbPassword());
    const QString foreign = QDir(testenv::NewFolder(QStringLiteral("foreign"))).filePath(QStringLiteral("Tvdata.dat"));
    {
        // A database, but not one of this program.
        dao::Workspace ws;
        dao::DatabasePtr db = dao::CreateDatabase(ws, foreign, DbPassword());
        db->Execute(QStringLiteral("CREATE TABLE \"别的表\" (\"名称\" TEXT(10))"));
        db->Close();
    }
    const QString text = WriteFile(QStringLiteral("Tvdata.dat"), "plain text");

    struct Case {
        const char* name;
        QString answer;
        bool iniExists;
        bool taken;
    } cases[] = {
        {"cancelled", QStringLiteral("<cancel>"), true, false},
        {"no database", text, true, false},
        {"another program's", foreign, true, false},
        {"the program's, no data.ini", other, false, true},
        {"the program's, with data.ini", other, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from cleared settings and no data.ini, so no case sees the keys or file
        // left by the one before.
        testenv::ClearSettings();
        QFile::remove(ini);
        const QByteArray iniBefore = "/old/tvdata.Dat\n";
        if (c.iniExists) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(iniBefore);
        }
        // Restarting the notices makes the told check and the empty-list check apply to this case
        // alone.
        notices.Restart();
        fSetting* w = Open();
        platform::ScriptedDialogs dialogs({c.answer});
        w->cmdOpen->click();
        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("数据文件|Tvdata.dat|所有文件|*.*"));
        EXPECT_EQ(AppKey(QStringLiteral("DataPath")), c.taken ? other : kUnset);
        EXPECT_EQ(w->lblPath->text(), c.taken ? other : sDataPath);
        QFile f(ini);
        // A data.ini that cannot be opened reads as empty.
        const QByteArray iniNow = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (!c.iniExists) {
            EXPECT_FALSE(QFile::exists(ini));
        } else if (c.taken) {
            EXPECT_EQ(QString::fromUtf8(iniNow), other + QStringLiteral("\n") + kDataIniComment + QStringLiteral("\n"));
        } else {
            EXPECT_EQ(iniNow, iniBefore);
        }
        const bool told = notices.Has(QStringLiteral("成功设置数据库的路径为‘") + other + QStringLiteral("'！"), sndInfo);
        EXPECT_EQ(told, c.taken && c.iniExists);
        if (!told)
            EXPECT_TRUE(notices.list.empty());
        // The running connection stays on its file.
        EXPECT_EQ(dbMain->Name(), sDataPath);
    }
    // data.ini lives in the shared program folder, so it is removed when the test ends.
    QFile::remove(ini);
}

}  // namespace
