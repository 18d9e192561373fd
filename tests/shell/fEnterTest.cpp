// The login dialog: where the database is found, who gets in, and the
// maintenance operations that the dialog offers before the login.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

#include "admin/sBeiFen.h"
#include "admin/sRepair.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "core/common/basGlobal.h"
#include "core/db/Backup.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/OperatorPassword.h"
#include "core/db/Schema.h"
#include "shell/DbConnect.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "support/ForkedSeat.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "widgets/cMsg.h"

namespace {

// The application name under which SaveSetting and GetSetting keep App\DataPath in these tests.
const QString kApp = QStringLiteral("Kestrune");

// The file behind a path: a file put in place by a rename is another one.
ino_t inodeOf(const QString& path)
{
    // The struct starts zeroed, and 0 is returned when stat fails, so a path that cannot be read
    // gives 0.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
const QString kComment = QStringLiteral("上面第一行是系统共享数据库的路径！");

class Login : public ::testing::Test {
protected:
    // Each test starts with nothing known about the database: settings cleared, data.ini removed,
    // sDataPath empty. It also gets a fresh empty database in a folder of its own and a shown main
    // window.
    void SetUp() override
    {
        testenv::ClearSettings();
        QFile::remove(iniPath());
        // The replacement ignores the requested delay and queues the continuation with a zero
        // timer, so retries run on the next turn of the event loop. The old pause is kept and
        // restored in TearDown.
        oldPause = DbConnect::SetPause([](int, std::function<void()> then) {
            QTimer::singleShot(0, qApp, std::move(then));   // from the event loop, at once
        });
        dbPath = QDir(testenv::NewFolder(QStringLiteral("db"))).filePath(QStringLiteral("tvdata.Dat"));
        CreateEmptyDatabase(dbPath, DbPassword());
        w = std::make_unique<fMain>();
        w->show();
        sDataPath.clear();
    }
    // The dialog is deleted before the main window, the pause is restored, and then any global
    // connection still open is closed.
    void TearDown() override
    {
        delete fEnter::Instance();
        w.reset();
        DbConnect::SetPause(oldPause);
        // dbMain can be null or already closed, for instance after a case that never connected or
        // after a compaction.
        if (dbMain && dbMain->IsOpen())
            dbMain->Close();
        if (wsMain)
            wsMain->Close();
    }

    static QString iniPath() { return platform::AppPath() + QStringLiteral("/data.ini"); }
    // Writes two CRLF-ended lines as UTF-8: the given path, then kComment. The ASSERT returns only
    // from this helper if the file cannot be opened.
    static void writeIni(const QString& line1)
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((line1 + QStringLiteral("\r\n") + kComment + QStringLiteral("\r\n")).toUtf8());
    }
    static QStringList iniLines()
    {
        QFile f(iniPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Splitting on \r?\n with SkipEmptyParts drops the empty entry after the final CRLF. A
        // missing file gives an empty list.
        return QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }

    // Runs the SQL on the file through a connection of its own.
    void onFile(const QString& sql, const QVariantList& params = {})
    {
        // Uses a workspace of its own, so the change is made outside the connection the dialog
        // holds.
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(dbPath, DbPassword());
        db->Execute(sql, params);
        db->Close();
    }

    // The login dialog after the database has been found through data.ini.
    fEnter* located()
    {
        writeIni(dbPath);
        fEnter* dlg = fEnter::Instance();
        dlg->doLoadDATA();
        return dlg;
    }

    // A name that is not in the list is added first, so an operator missing from the table can
    // still be chosen. activated is emitted by hand because setCurrentIndex alone does not emit
    // it, and activated is the user-choice signal.
    void choose(fEnter* dlg, const QString& name)
    {
        int i = dlg->cboCZY->findText(name);
        if (i < 0) {
            dlg->cboCZY->addItem(name);
            i = dlg->cboCZY->count() - 1;
        }
        dlg->cboCZY->setCurrentIndex(i);
        emit dlg->cboCZY->activated(i);
    }

    void login(fEnter* dlg, const QString& name, const QString& password, int operation = 0)
    {
        choose(dlg, name);
        pressOk(dlg, password, operation);
    }
    // OK with the operator shown in the list.
    void pressOk(fEnter* dlg, const QString& password, int operation = 0)
    {
        // operation indexes optDo. The compaction test calls index 0 "进入系统工作；", the plain login.
        dlg->optDo[operation]->setChecked(true);
        dlg->txtId->setText(password);
        dlg->cmdOk->click();
    }

    long count(const QString& table)
    {
        dao::Workspace ws;
        // Opens a separate connection, so the count reads what is on the file. QuoteIdent quotes
        // table names such as the Chinese ones.
        dao::DatabasePtr db = ws.OpenDatabase(dbPath, DbPassword(), false, true);
        return db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(dao::QuoteIdent(table)), dao::dbOpenSnapshot)
            ->Value(0)
            .toLongLong();
    }

    QString dbPath;
    std::unique_ptr<fMain> w;
    testenv::Notices notices;
    DbConnect::Pause oldPause;
};

// ---------------------------------------------------------------------------
// Where the database is found

struct LocationCase {
    const char* name;
    const char* ini;          // line 1 of data.ini: "db", "missing", or nullptr for no file
    const char* registry;     // App\DataPath: "db", "" 
    QStringList answers;      // "<db>" and "<bad>" stand for the database and a file that is none
    QStringList asked;        // kind and start of each question: "yesno:...", "open"
    bool opens;
    const char* iniAfter;     // "db", "missing", or nullptr: no data.ini
    // The dialog's window title must end with this text.
    const char* captionEnd;
};

// Prints only the case name, so gtest shows the name instead of the struct's bytes.
void PrintTo(const LocationCase& c, std::ostream* os)
{
    *os << c.name;
}

class Location : public Login, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(Location, FindsTheDatabaseOrEndsTheRun)
{
    const LocationCase& c = GetParam();
    // missing names a file in a new folder that is never created. bad is a 2048-byte file of 'z',
    // which is no database and so makes the connection fail.
    const QString missing = QDir(testenv::NewFolder()).filePath(QStringLiteral("gone.Dat"));
    const QString bad = QDir(testenv::NewFolder()).filePath(QStringLiteral("bad.dat"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'z'));
    }
    // Maps "db" and "missing" to the real paths and leaves any other text as it is, so registry ""
    // stores an empty DataPath.
    auto subst = [&](const char* what) {
        const QString s = QString::fromUtf8(what);
        return s == QStringLiteral("db") ? dbPath : s == QStringLiteral("missing") ? missing : s;
    };
    if (c.ini)
        writeIni(subst(c.ini));
    SaveSetting(kApp, QStringLiteral("App"), QStringLiteral("DataPath"), subst(c.registry));

    QStringList answers;
    for (const QString& a : c.answers)
        answers << (a == QStringLiteral("<db>") ? dbPath : a == QStringLiteral("<bad>") ? bad : a);
    // The scripted dialogs answer the questions in order and record each request for the checks
    // below.
    platform::ScriptedDialogs dialogs(answers);

    fEnter* dlg = fEnter::Instance();
    dlg->doLoadDATA();

    QStringList asked;
    for (const platform::DialogRequest& r : dialogs.Requests()) {
        if (r.kind == platform::DialogKind::OpenFile) {
            asked << QStringLiteral("open");
            EXPECT_EQ(r.proposed, platform::AppPath() + QStringLiteral("/tvdata.Dat"));
            EXPECT_EQ(r.filter, QStringLiteral("数据文件|*.dat|所有文件|*.*"));
        } else {
            // The expected question whose words the asked one contains.
            QString label = QStringLiteral("yesno?") + r.text;
            // A question that matches no expected entry keeps the label "yesno?" followed by its
            // text, so a mismatch shows what was actually asked.
            for (const QString& e : c.asked)
                if (e.startsWith(QStringLiteral("yesno:")) && r.text.contains(e.mid(6)))
                    label = e;
            asked << label;
            // The registry question informs; the question to end warns.
            EXPECT_EQ(r.icon, label.contains(QStringLiteral("终止")) ? platform::MsgIcon::Exclamation
                                                                  : platform::MsgIcon::Information);
        }
    }
    EXPECT_EQ(asked, c.asked);
    // Every scripted answer must have been used; a leftover means a question that was expected
    // never came.
    EXPECT_EQ(dialogs.Remaining(), 0);

    // On success the path is kept in sDataPath and the registry, the connection is open, and the
    // operator list is loaded with 管理员 first and nobody selected.
    if (c.opens) {
        EXPECT_EQ(sDataPath, dbPath);
        ASSERT_TRUE(dbMain && dbMain->IsOpen());
        EXPECT_EQ(GetSetting(kApp, QStringLiteral("App"), QStringLiteral("DataPath")), dbPath);
        EXPECT_EQ(dlg->cboCZY->findText(QStringLiteral("管理员")), 0);
        EXPECT_EQ(dlg->cboCZY->currentIndex(), -1);   // nobody chosen yet
        EXPECT_FALSE(w->bUnload);
    } else {
        EXPECT_TRUE(w->bUnload);
        EXPECT_FALSE(w->bEnter);
        EXPECT_FALSE(dlg->isVisible());
    }
    // Refusing the registry path closes the main window at once.
    EXPECT_EQ(w->isVisible(), QString::fromUtf8(c.name) != QStringLiteral("registryRefused"));
    if (c.iniAfter)
        EXPECT_EQ(iniLines(), (QStringList{subst(c.iniAfter), kComment}));
    else
        EXPECT_FALSE(QFile::exists(iniPath()));
    // The failing title is printed. failedConnectionRetried expects the suffix twice.
    EXPECT_TRUE(dlg->windowTitle().endsWith(QString::fromUtf8(c.captionEnd))) << dlg->windowTitle().toStdString();

    // A missing path is named in the first notice.
    if (!c.ini || QString::fromUtf8(c.ini) == QStringLiteral("missing")) {
        ASSERT_FALSE(notices.list.empty());
        EXPECT_EQ(notices.list.front().text,
                  (c.ini ? missing : QString())
                      + QStringLiteral("不存在，请打开安装目录下的data.ini修改数据库路径以获得更快的启动速度！"));
        EXPECT_EQ(notices.list.front().sound, sndWarning);
    }
}

const QString kRegistryQuestion = QStringLiteral("yesno:并自动修改data.ini的数据库路径吗？");
const QString kEndQuestion = QStringLiteral("yesno:终止系统运行吗?");

// "<cancel>" is passed through unchanged as a scripted answer. In failedConnectionRetried the bad
// file fails, the question to end is answered No, and the file dialog comes again, where the
// database is chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, Location,
    ::testing::Values(
        LocationCase{"iniPresent", "db", "", {}, {}, true, "db", "系统登录 (点击∨选择操作！)"},
        LocationCase{"iniNamesMissingRegistryYes", "missing", "db", {"Yes"}, {kRegistryQuestion}, true, "db",
                     " (点击∨选择操作！)"},
        LocationCase{"noIniRegistryYes", nullptr, "db", {"Yes"}, {kRegistryQuestion}, true, nullptr,
                     " (点击∨选择操作！)"},
        LocationCase{"registryRefused", "missing", "db", {"No"}, {kRegistryQuestion}, false, "missing",
                     "系统登录"},
        LocationCase{"nothingKnownFileChosen", nullptr, "", {"<db>"}, {"open"}, true, nullptr,
                     "系统登录 初始密码不用输入"},
        LocationCase{"fileDialogCancelledEnd", nullptr, "", {"<cancel>", "Yes"}, {"open", kEndQuestion}, false,
                     nullptr, " 初始密码不用输入"},
        LocationCase{"failedConnectionRetried", nullptr, "", {"<bad>", "No", "<db>"},
                     {"open", kEndQuestion, "open"}, true, nullptr, " 初始密码不用输入 初始密码不用输入"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file dialog is answered with the database. Before it, the missing notice comes first and the
// locate notice second, with the info sound.
TEST_F(Login, WithNothingKnownTheOperatorIsToldToLocateTheFile)
{
    platform::ScriptedDialogs dialogs({dbPath});
    fEnter::Instance()->doLoadDATA();
    ASSERT_GE(notices.list.size(), 2u);
    EXPECT_TRUE(notices.list[0].text.startsWith(QStringLiteral("不存在")));
    EXPECT_EQ(notices.list[1].text, QStringLiteral("本机中未确定收费系统的数据库'tvdata.Dat',请在本机或在网络上定位数据库！"));
    EXPECT_EQ(notices.list[1].sound, sndInfo);
}

TEST_F(Login, ADoubleClickForgetsTheRegistryPathAndLocatesAgain)
{
    // data.ini is removed after the first location, so the double click cannot find the database
    // through it either.
    fEnter* dlg = located();
    QFile::remove(iniPath());
    platform::ScriptedDialogs dialogs({dbPath});
    dlg->Form_DblClick();
    // With the registry path forgotten, only the file dialog is left.
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].kind, platform::DialogKind::OpenFile);
    // The empty database holds one operator, so the reloaded list has one entry.
    EXPECT_EQ(dlg->cboCZY->count(), 1);
}

// ---------------------------------------------------------------------------
// Who gets in

TEST_F(Login, ThePasswordRules)
{
    struct Case {
        const char* name;
        QVariant stored;
        const char* typed;
        bool in;
    };
    // Plain passwords compare case-sensitively. A hash is checked against what was typed. An empty
    // stored password admits only nothing typed, and a stored Null admits nobody, not even with
    // nothing typed.
    const Case cases[] = {
        {"plain", QStringLiteral("Ab12"), "Ab12", true},
        {"plain, other case", QStringLiteral("Ab12"), "ab12", false},
        {"hashed", OperatorPassword::Hash(QStringLiteral("Ab12")), "Ab12", true},
        {"empty, nothing typed", QString(QLatin1String("")), "", true},
        {"empty, something typed", QString(QLatin1String("")), "x", false},
        {"Null, nothing typed", QVariant(), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The UPDATE has no WHERE, so it sets every SysUser row; the empty database has one.
        onFile(QStringLiteral("UPDATE \"SysUser\" SET \"Password\" = ?"), {c.stored});
        w->bEnter = false;
        sCaoZuoYuan.clear();
        notices.Restart();
        // A new dialog parented to the main window is used for each case, and bEnter and
        // sCaoZuoYuan are reset first, so no case sees the state of the one before.
        fEnter dlg(w.get());
        writeIni(dbPath);
        dlg.doLoadDATA();
        login(&dlg, QStringLiteral("管理员"), QString::fromUtf8(c.typed));
        EXPECT_EQ(w->bEnter, c.in);
        EXPECT_EQ(dlg.result(), c.in ? QDialog::Accepted : QDialog::Rejected);
        if (c.in) {
            EXPECT_EQ(sCaoZuoYuan, QStringLiteral("管理员"));
            EXPECT_EQ(w->PanelText(3), QStringLiteral("管理员"));
            EXPECT_TRUE(notices.list.empty());
        } else {
            EXPECT_TRUE(notices.Has(QStringLiteral("密码错误!"), sndError));
            // After a refusal the typed password is left selected in the box.
            EXPECT_EQ(dlg.txtId->selectedText(), QString::fromUtf8(c.typed));
            EXPECT_TRUE(sCaoZuoYuan.isEmpty());
        }
    }
    // The login itself writes no log row.
    EXPECT_EQ(count(QStringLiteral("上机日志")), 0);
}

// A plain password that an older file holds is replaced by its hash when its
// operator logs in with it; a hash stays as it is, and a wrong password
// changes nothing.
TEST_F(Login, APlainPasswordIsHashedAtTheNextLogin)
{
    const QString hashed = OperatorPassword::Hash(QStringLiteral("Ab12"));
    // Begins like a hash but is none: a password like any other.
    const QString fakeHash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$Ab12$Ab12");
    struct Case {
        const char* name;
        QVariant stored;
        QString typed;
        bool in;
        bool hashedAfter;
    };
    // Plain, empty and hash-shaped passwords are replaced by a real hash after a successful login.
    // A real hash is kept, and a failed login leaves the stored value as it was.
    const Case cases[] = {
        {"plain", QStringLiteral("Ab12"), QStringLiteral("Ab12"), true, true},
        {"empty", QString(QLatin1String("")), QString(), true, true},
        {"shaped like a hash", fakeHash, fakeHash, true, true},
        {"hashed", hashed, QStringLiteral("Ab12"), true, false},
        {"plain, wrong", QStringLiteral("Ab12"), QStringLiteral("ab12"), false, false},
        {"shaped like a hash, wrong", fakeHash, QStringLiteral("Ab12"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onFile(QStringLiteral("UPDATE \"SysUser\" SET \"Password\" = ?"), {c.stored});
        w->bEnter = false;
        notices.Restart();
        fEnter dlg(w.get());
        writeIni(dbPath);
        dlg.doLoadDATA();
        login(&dlg, QStringLiteral("管理员"), c.typed);
        EXPECT_EQ(w->bEnter, c.in);

        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(dbPath, DbPassword(), false, true);
        const QVariant after = db->OpenRecordset(QStringLiteral("SELECT \"Password\" FROM \"SysUser\""), dao::dbOpenSnapshot)
                                   ->Value(0);
        db->Close();
        if (c.hashedAfter) {
            EXPECT_TRUE(OperatorPassword::IsHashed(after.toString()));
            // Matches against what was typed shows that the new hash is of that password.
            EXPECT_TRUE(OperatorPassword::Matches(after, c.typed));
        } else {
            EXPECT_EQ(after, c.stored);
        }
        if (c.in) {
            EXPECT_TRUE(notices.list.empty()) << notices.Texts().join(QLatin1Char('|')).toStdString();
        }
    }
}

// While another seat holds the file, the hash cannot be stored: the operator
// is let in all the same, without a notice, and the plain password stays for
// the next login to replace.
TEST_F(Login, AHashThatCannotBeStoredDoesNotKeepTheOperatorOut)
{
    onFile(QStringLiteral("UPDATE \"SysUser\" SET \"Password\" = 'Ab12'"));
    const QString path = dbPath;
    // The child opens its own connection, starts a transaction, and writes a no-op update so it
    // holds the write lock. It reports 'h', then waits for any byte before it commits.
    testenv::ForkedSeat holder([path](int in, int out) {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword());
        dao::Transaction tx(ws);
        db->Execute(QStringLiteral("UPDATE \"System\" SET \"ShiGongDan\" = \"ShiGongDan\""));
        testenv::ForkedSeat::Tell(out, 'h');
        testenv::ForkedSeat::Hear(in);
        tx.Commit();
        return 0;
    });
    fEnter* dlg = located();
    ASSERT_EQ(holder.Receive(), 'h');
    // A short busy timeout makes the hash write give up quickly instead of waiting for the holder.
    wsMain->SetBusyTimeout(200);
    notices.Restart();
    login(dlg, QStringLiteral("管理员"), QStringLiteral("Ab12"));
    EXPECT_TRUE(w->bEnter);
    EXPECT_EQ(sCaoZuoYuan, QStringLiteral("管理员"));
    EXPECT_TRUE(notices.list.empty()) << notices.Texts().join(QLatin1Char('|')).toStdString();
    QCoreApplication::processEvents();   // idle: this seat's recordsets let go of the file
    // 'g' lets the holder commit and exit, and exit code 0 means its own steps succeeded.
    holder.Send('g');
    EXPECT_EQ(holder.Wait(), 0);

    dao::Workspace ws;
    dao::DatabasePtr db = ws.OpenDatabase(dbPath, DbPassword(), false, true);
    // The password on the file is still the plain one.
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT \"Password\" FROM \"SysUser\""), dao::dbOpenSnapshot)->Value(0),
              QVariant(QStringLiteral("Ab12")));
    db->Close();
}

TEST_F(Login, AnOperatorNoLongerInTheTableCannotBeChosen)
{
    fEnter* dlg = located();
    // A listed operator enables OK. A name not in the table disables OK and brings the error
    // notice.
    choose(dlg, QStringLiteral("管理员"));
    EXPECT_TRUE(dlg->cmdOk->isEnabled());
    choose(dlg, QStringLiteral("离职的人"));
    EXPECT_FALSE(dlg->cmdOk->isEnabled());
    EXPECT_TRUE(notices.Has(QStringLiteral("没有找到操作员!"), sndError));
}

TEST_F(Login, CancelEscapeAndTheCloseBoxEndTheRunButTheProgramsOwnCloseDoesNot)
{
    fEnter* dlg = located();
    // close() leaves bUnload false, while Form_QueryUnload(true) sets it.
    dlg->close();
    EXPECT_FALSE(w->bUnload);
    dlg->Form_QueryUnload(true);
    EXPECT_TRUE(w->bUnload);

    // bUnload is reset and the dialog shown again before each path, so Cancel and Escape are each
    // checked on their own.
    w->bUnload = false;
    dlg->show();
    dlg->cmdCancel->click();
    EXPECT_TRUE(w->bUnload);
    EXPECT_FALSE(dlg->isVisible());

    w->bUnload = false;
    dlg->show();
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(w->bUnload);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(Login, TheOperationsButtonShowsAndHidesTheOperations)
{
    fEnter* dlg = located();
    dlg->show();
    EXPECT_EQ(dlg->HeightTwips(), 2145);
    EXPECT_FALSE(dlg->fraDo->isVisible());
    dlg->cmdOptions->click();
    EXPECT_EQ(dlg->HeightTwips(), 4050);
    EXPECT_EQ(dlg->cmdOptions->text(), QStringLiteral("∧"));
    EXPECT_TRUE(dlg->fraDo->isVisible());
    EXPECT_GT(dlg->height(), dlg->fraDo->geometry().bottom());
    // Folding the operations away again must reset the choice to optDo[0], even after optDo[3] was
    // checked.
    dlg->optDo[3]->setChecked(true);
    dlg->cmdOptions->click();
    EXPECT_EQ(dlg->HeightTwips(), 2145);
    EXPECT_EQ(dlg->cmdOptions->text(), QStringLiteral("∨"));
    EXPECT_TRUE(dlg->optDo[0]->isChecked());
    // Top to bottom as the operators know them.
    QList<int> order;
    // From the top down the order is 0, 3, 2, 1, so the index of an option is not its place on
    // screen.
    for (int i = 0; i < 4; ++i)
        order << dlg->optDo[i]->y();
    EXPECT_LT(order[0], order[3]);
    EXPECT_LT(order[3], order[2]);
    EXPECT_LT(order[2], order[1]);
}

// ---------------------------------------------------------------------------
// Maintenance before the login

TEST_F(Login, AMaintenanceOperationWithAWrongPasswordDoesNothingElse)
{
    // The stored password is 'right', and every login below types 'wrong'.
    onFile(QStringLiteral("UPDATE \"SysUser\" SET \"Password\" = 'right'"));
    int repairs = 0;
    // Every modal window is closed at once, and sRepair windows are counted, so a repair that
    // opened despite the wrong password would show up in repairs.
    testenv::ModalHand hand([&](QWidget* modal) {
        if (qobject_cast<sRepair*>(modal))
            ++repairs;
        testenv::ModalHand::Closing(nullptr)(modal);
    });
    fEnter* dlg = located();
    // Operations 1 and 3 are repair and compaction. With the wrong password neither may ask
    // anything, exactly one notice appears, and the connection stays open.
    for (int op : {1, 3}) {
        platform::ScriptedDialogs dialogs;
        notices.Restart();
        login(dlg, QStringLiteral("管理员"), QStringLiteral("wrong"), op);
        EXPECT_TRUE(dialogs.Requests().isEmpty());
        ASSERT_EQ(notices.list.size(), 1u);
        EXPECT_EQ(notices.list[0].text, QStringLiteral("密码错误!"));
        EXPECT_TRUE(dbMain->IsOpen());
    }
    EXPECT_EQ(repairs, 0);
}

TEST_F(Login, TheCompactionKeepsTheDataAndTheNextOkReconnects)
{
    {
        // Room the compaction gives back: rows written and deleted again.
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(dbPath, DbPassword());
        db->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',150))"));
        // 200 rows of 40 characters are written and then deleted, which leaves free space in the
        // file for the compaction to drop.
        for (int i = 0; i < 200; ++i)
            db->Execute(QStringLiteral(R"(INSERT INTO "上机日志" ("操作员","操作") VALUES ('管理员', ?))"), {QString(40, QChar(u'记'))});
        db->Execute(QStringLiteral("DELETE FROM \"上机日志\""));
        db->Close();
    }
    const qint64 before = QFileInfo(dbPath).size();

    fEnter* dlg = located();
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    // Operation 3 with the empty password of the new database. The one confirmation question is
    // answered Yes.
    login(dlg, QStringLiteral("管理员"), QString(), 3);
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_TRUE(dialogs.Requests()[0].text.startsWith(QStringLiteral("确实要修复并压缩数据吗？")));
    EXPECT_TRUE(notices.Has(QStringLiteral("修复压缩数据成功!：") + dbPath, sndInfo));
    // After compaction the connection is closed, the file is smaller, the data is still there, and
    // no journal file is left.
    EXPECT_FALSE(dbMain->IsOpen());
    EXPECT_LT(QFileInfo(dbPath).size(), before);
    EXPECT_EQ(count(QStringLiteral("区域代码")), 1);
    EXPECT_EQ(count(QStringLiteral("SysUser")), 1);
    EXPECT_FALSE(QFile::exists(dbPath + QStringLiteral("-journal")));

    // "进入系统工作；" reconnects once and lets the operator in.
    pressOk(dlg, QString(), 0);
    EXPECT_EQ(dlg->ReconnectCount(), 1);
    EXPECT_TRUE(w->bEnter);
    EXPECT_TRUE(dbMain->IsOpen());
}

// A seat that older versions pointed at the compacted copy of the day (its
// copy-back had failed) works on a file named as that copy: compacting it
// again the same day must not remove it as a leftover.
TEST_F(Login, TheCompactionKeepsADatabaseNamedAsTheDaysCopy)
{
    // The live database is placed at the name of the day's compacted copy, replacing any file
    // already there.
    const QString live = DatedCopyPath();
    QFile::remove(live);
    ASSERT_TRUE(QFile::copy(dbPath, live));
    dbPath = live;   // count() reads this file from here on
    fEnter* dlg = located();
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    login(dlg, QStringLiteral("管理员"), QString(), 3);
    EXPECT_TRUE(notices.Has(QStringLiteral("修复压缩数据成功!：") + live, sndInfo));
    ASSERT_TRUE(QFile::exists(live));
    EXPECT_EQ(count(QStringLiteral("SysUser")), 1);
    QFile::remove(live);
}

TEST_F(Login, ThePasswordShowsAStarForEachCharacter)
{
    fEnter* dlg = fEnter::Instance();
    dlg->txtId->setText(QStringLiteral("Ab1密"));
    // "Ab1密" is four UTF-16 units and shows as four stars.
    EXPECT_EQ(dlg->txtId->displayText(), QStringLiteral("****"));
    EXPECT_EQ(dlg->txtId->text(), QStringLiteral("Ab1密"));
}

TEST_F(Login, TheCompactionIsRefusedWhileAnotherSeatHasTheFileOpen)
{
    fEnter* dlg = located();
    // A second workspace in this process holds the file open as another seat would.
    dao::Workspace otherSeat;
    dao::DatabasePtr held = otherSeat.OpenDatabase(dbPath, DbPassword());
    // The inode and the modification time are taken before, so a replaced or rewritten file would
    // show afterwards.
    const QDateTime modified = QFileInfo(dbPath).lastModified();
    const auto inode = inodeOf(dbPath);

    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    login(dlg, QStringLiteral("管理员"), QString(), 3);
    EXPECT_TRUE(notices.HasStart(QStringLiteral("其它机子正在使用数据库")));
    EXPECT_FALSE(notices.HasStart(QStringLiteral("修复压缩数据成功")));
    EXPECT_EQ(inodeOf(dbPath), inode);
    EXPECT_EQ(QFileInfo(dbPath).lastModified(), modified);
    held->Close();
}

// Another seat's process starts while the compacted copy is being made: it is
// refused at once and writes nothing that the new file would lose; once the
// compacted file is in place it connects and writes there.
TEST_F(Login, TheCompactionKeepsOutASeatThatConnectsDuringTheCopy)
{
    const QString live = dbPath;
    // The child waits for a byte, then tries to add the area 期间. It reports 'c' if that worked,
    // 'r' if it was refused with errInUse, or 'x' for any other error. It then waits again, adds
    // 之后 and reports 'w'.
    testenv::ForkedSeat seat([live](int in, int out) {
        const auto addArea = [&](const QString& name) {
            dao::Workspace ws;
            dao::DatabasePtr db = ws.OpenDatabase(live, DbPassword());
            dao::Transaction tx(ws);
            db->Execute(QStringLiteral(R"(INSERT INTO "区域代码" ("区域代码","区域名称") VALUES (?, ?))"), {name, name});
            tx.Commit();
            db->Close();
        };
        testenv::ForkedSeat::Hear(in);
        try {
            addArea(QStringLiteral("期间"));
            testenv::ForkedSeat::Tell(out, 'c');
        } catch (const dao::DaoError& e) {
            testenv::ForkedSeat::Tell(out, e.Number() == dao::errInUse ? 'r' : 'x');
        }
        testenv::ForkedSeat::Hear(in);
        addArea(QStringLiteral("之后"));
        testenv::ForkedSeat::Tell(out, 'w');
        return 0;
    });
    char during = 0;
    // The probe sends 'g' and blocks until the seat answers, so the seat's first attempt happens
    // while the probe runs. It is removed right after the login.
    SetCompactIntoProbe([&](const QString&) {
        seat.Send('g');
        during = seat.Receive();
    });
    fEnter* dlg = located();
    platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
    login(dlg, QStringLiteral("管理员"), QString(), 3);
    SetCompactIntoProbe(nullptr);

    EXPECT_EQ(during, 'r');
    EXPECT_TRUE(notices.Has(QStringLiteral("修复压缩数据成功!：") + live, sndInfo));
    // 'd' lets the seat write 之后 into the compacted file. The count of 1 shows that only 之后 was
    // written and 期间 never was.
    seat.Send('d');
    EXPECT_EQ(seat.Receive(), 'w');
    EXPECT_EQ(seat.Wait(), 0);
    EXPECT_EQ(count(QStringLiteral("区域代码")), 1);
}

TEST_F(Login, TheRepairAndTheRestoreRunOnAClosedFileAndTheChosenOperatorStays)
{
    // A second operator with password 'jia', so that the one chosen differs from the first row.
    onFile(QStringLiteral(R"(INSERT INTO "SysUser" ("编号","权限级别","姓名","Password") VALUES ('02','管理员','收费员甲','jia'))"));
    struct Seen {
        QWidget* owner = nullptr;
        bool dbOpen = true;
        bool beiFen = true;
    };
    Seen repair, restore;
    int repairs = 0, restores = 0;
    // The windows are seen as they come up, then closed without doing anything.
    testenv::ModalHand hand([&](QWidget* modal) {
        if (qobject_cast<sRepair*>(modal)) {
            ++repairs;
            // Records the owner, whether dbMain is open, and bBeiFen at the moment the window
            // comes up.
            repair = {modal->parentWidget(), dbMain->IsOpen(), bBeiFen};
        } else if (qobject_cast<sBeiFen*>(modal)) {
            ++restores;
            restore = {modal->parentWidget(), dbMain->IsOpen(), bBeiFen};
        }
        testenv::ModalHand::Closing(nullptr)(modal);
    });
    fEnter* dlg = located();
    EXPECT_TRUE(dlg->optDo[1]->isEnabled());
    EXPECT_TRUE(dlg->optDo[2]->isEnabled());

    // bBeiFen is set true beforehand, so a false seen at the restore shows it was cleared before
    // sBeiFen came up.
    bBeiFen = true;
    login(dlg, QStringLiteral("收费员甲"), QStringLiteral("jia"), 1);
    EXPECT_EQ(repairs, 1);
    EXPECT_EQ(repair.owner, dlg);
    EXPECT_FALSE(repair.dbOpen);
    login(dlg, QStringLiteral("收费员甲"), QStringLiteral("jia"), 2);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(restore.owner, dlg);
    EXPECT_FALSE(restore.dbOpen);
    EXPECT_FALSE(restore.beiFen);
    EXPECT_FALSE(w->bEnter);

    // Connected again and on the operator shown in the list, not the first row.
    ASSERT_TRUE(dbMain->IsOpen());
    EXPECT_EQ(rSysUser->Value(QStringLiteral("姓名")).toString(), QStringLiteral("收费员甲"));
    dlg->optDo[0]->setChecked(true);
    dlg->txtId->setText(QStringLiteral("jia"));
    dlg->cmdOk->click();
    EXPECT_TRUE(w->bEnter);
    EXPECT_EQ(sCaoZuoYuan, QStringLiteral("收费员甲"));
}

TEST_F(Login, TheTenthLostConnectionIsReportedInsteadOfReconnecting)
{
    fEnter* dlg = located();
    // Each round closes dbMain, so OK must reconnect and ReconnectCount rises by one. Rounds 1 to
    // 9 let the operator in without a notice; the tenth gives a notice and lets nobody in.
    choose(dlg, QStringLiteral("管理员"));
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        dbMain->Close();
        w->bEnter = false;
        notices.Restart();
        pressOk(dlg, QString());
        EXPECT_EQ(dlg->ReconnectCount(), i);
        EXPECT_EQ(w->bEnter, i < 10);
        EXPECT_EQ(notices.list.empty(), i < 10);
    }
}

TEST_F(Login, AfterADoubleClickOkWithoutANewChoiceLetsNobodyIn)
{
    fEnter* dlg = located();
    choose(dlg, QStringLiteral("管理员"));
    // The double click clears the selected operator. OK without a new choice then gives the
    // "没有当前记录!" warning.
    dlg->Form_DblClick();   // data.ini still names the database
    EXPECT_EQ(dlg->cboCZY->currentText(), QString());
    dlg->cmdOk->click();
    EXPECT_FALSE(w->bEnter);
    EXPECT_TRUE(notices.Has(QStringLiteral("没有当前记录!"), sndWarning));
}

}  // namespace
