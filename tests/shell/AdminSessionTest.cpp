// An administrator's session at one seat, through the main window's own
// commands and the real windows: a cashier's level and a new operator who
// logs in, a password changed, the shift handed over and the seat locked, a
// fee changed and charged, two refused commits, and a backup imported. After
// every step the file is read through a connection of its own, as another
// seat would see it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "admin/DataInTestSupport.h"
#include "admin/GridTestSupport.h"
#include "admin/fChuShiMiMa.h"
#include "admin/fZiLiaoMiMa.h"
#include "admin/fZiLiaoSet.h"
#include "admin/sCngCZY.h"
#include "business/FeeCalc.h"
#include "business/fPayFind.h"
#include "business/fYeWu.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "core/common/Rights.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "core/db/OperatorPassword.h"
#include "core/db/Schema.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "printing/fPrint.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "support/Waits.h"
#include "widgets/cMsg.h"
#include "widgets/fPopTip.h"

namespace {

using dataintest::Rows;
using dataintest::Tables;
using gridtest::GridWindow;

// Shorthand for the many UTF-8 literals: the table, column and operator names here are Chinese.
QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// Must be the name of the built-in administrator row that MakeFixture gives a password.
const QString kAdmin = U("管理员");
const QString kCashier = U("李四");
const QString kAdminPassword = U("Admin-1");
// The cashier's password at creation and after step 2. Both are kept so the old one can be shown
// to fail.
const QString kFirstPassword = U("Li-4a");
const QString kSecondPassword = U("Li-4b");
const QDate kToday(2024, 5, 10);

// The seat's file on the morning of the session: two areas, two TV levels,
// two subscribers with their TV records and a charge each, one log row, and
// the built-in administrator with a password of his own.
void MakeFixture(const QString& path)
{
    // Each statement passed to RunOn takes the parameter list at the same index. Here only the
    // last statement, the SysUser update, takes one: the administrator's hashed password.
    CreateEmptyDatabase(path, DbPassword());
    dataintest::RunOn(
        path,
        {U(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城东',150),('02','城西',80))"),
         U(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费","付终端初装费","付终端维护费")
              VALUES ('A','普通',100,20,50,5),('B','高级',200,25,60,8))"),
         U(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","用户地址","区域名称","开户日期")
              VALUES ('000001','A0010001','张大爷','花园路1号','城东','2020-03-01'),
                     ('000002','A0010002','王奶奶','花园路2号','城西','2021-04-02'))"),
         U(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","选通数量","缴费日期","终止日期")
              VALUES ('000001','普通',1,1,'2024-02-03','2024-05-31'),('000002','高级',1,1,'2024-02-03','2024-05-31'))"),
         U(R"(INSERT INTO "收费资料" ("用户编号","业务类型","维护费","实缴合计","收费日期","操作员")
              VALUES ('A0010001','缴费',60,60,'2024-02-03','管理员'),('A0010002','缴费',75,75,'2024-02-03','管理员'))"),
         U(R"(INSERT INTO "上机日志" ("操作员","操作","是否完成","时间") VALUES ('管理员','系统设置',1,'2024-05-01 08:00:00'))"),
         U(R"(UPDATE "SysUser" SET "Password" = ? WHERE "姓名" = '管理员')")},
        {{}, {}, {}, {}, {}, {}, {OperatorPassword::Hash(kAdminPassword)}});
}

// A backup of another day whose keys are the live file's own: area 01,
// serial 000001, level A, operator and level 02; its own log rows.
void MakeBackup(const QString& path)
{
    // The second parameter list belongs to the SysUser insert, so 赵六 is stored hashed. The System
    // update gives the backup values that the live file's System row must not take on import.
    CreateEmptyDatabase(path, DbPassword());
    dataintest::RunOn(
        path,
        {U(R"(INSERT INTO "权限设置" ("编号","权限级别","缴费业务") VALUES ('02','收费员',1))"),
         U(R"(INSERT INTO "SysUser" ("编号","权限级别","姓名","设置时间","Password") VALUES ('02','收费员','赵六','2023-01-01',?))"),
         U(R"(INSERT INTO "区域代码" ("区域代码","区域名称","建设费用") VALUES ('01','城区',120))"),
         U(R"(INSERT INTO "电视费用" ("级别代码","级别名称","初装费","维护费") VALUES ('A','普通',300,18))"),
         U(R"(INSERT INTO "用户资料" ("流水号","用户编号","用户名称","区域名称","开户日期")
              VALUES ('000001','A0010001','孙七','城区','2019-01-05'),('000003','A0010003','周八','城区','2019-02-06'))"),
         U(R"(INSERT INTO "电视资料" ("流水号","级别名称","终端数量","缴费日期","终止日期")
              VALUES ('000001','普通',2,'2023-01-01','2023-12-31'))"),
         U(R"(INSERT INTO "收费资料" ("收费编号","用户编号","维护费","实缴合计","收费日期","操作员")
              VALUES (7,'A0010001',216,216,'2023-01-01','赵六'))"),
         U(R"(INSERT INTO "上机日志" ("操作员","操作","是否完成","时间")
              VALUES ('赵六','电视缴费',1,'2023-01-01 09:30:00'),('赵六','交接班',1,'2023-02-01 17:00:00'))"),
         U(R"(UPDATE "System" SET "Month" = 2301, "ShiGongDan" = 3)")},
        {{}, {OperatorPassword::Hash(U("zhao-6"))}});
}

// The operator's answer to the initial-password dialog of a new operator.
void AnswerInitialPassword(QWidget* modal, const QString& password, QString* askedFor)
{
    // Any other modal is left alone, so this can answer one window among several.
    auto* d = qobject_cast<fChuShiMiMa*>(modal);
    if (!d)
        return;
    *askedFor = d->lblName->text();
    // Both boxes get the same text, so the confirmation agrees.
    d->txtPassword->setText(password);
    d->txtConfirm->setText(password);
    d->cmdOk->click();
}

// A person's hand on the modal windows: a notice that comes modal over a
// window is read and closed at once, every other window is given to `act`.
std::function<void(QWidget*)> Hand(std::function<void(QWidget*)> act)
{
    // The closure owns act, so the handler can outlive the caller's copy.
    return [act = std::move(act)](QWidget* modal) {
        if (auto* tip = qobject_cast<fPopTip*>(modal)) {
            // Deferred with a zero timer, so the click lands once control is back in the event
            // loop and the tip is up.
            QTimer::singleShot(0, tip, [tip] { tip->cmdOk->click(); });
            return;
        }
        act(modal);
    };
}

// The grid editor with its spare lines, as the operator finds it once it is up.
fZiLiaoSet* GridUp(QWidget* modal)
{
    // Waits up to two seconds for the grid to show more lines than the model has rows, meaning the
    // spare line is there. The wait's result is ignored, so a late grid is returned all the same.
    auto* w = qobject_cast<fZiLiaoSet*>(modal);
    if (w)
        (void)QTest::qWaitFor([w] { return w->Grid->rowCount() > w->Model().Rows().size(); }, 2000);
    return w;
}

// Types into a line box key by key, as a person does.
void Retype(QLineEdit* box, const QString& text)
{
    // Select-all and then Backspace clear the old text. The key clicks then leave only the new
    // text, and the box reacts to it as it does to typing.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Each test starts from the fixture file with a fixed day and a fresh main window. It restores the
// program-wide state on the way out.
class AdminSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are cleared and the day fixed before fMain is built, so the window starts from
        // them.
        testenv::ClearSettings();
        core::SetTodayForTests(kToday);
        path = QDir(testenv::NewFolder(QStringLiteral("session"))).filePath(QStringLiteral("tvdata.Dat"));
        MakeFixture(path);
        // data.ini next to the program holds the file's path on one line. The login dialog's
        // doLoadDATA finds the file through it, and TearDown removes it.
        QFile ini(platform::AppPath() + QStringLiteral("/data.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write((path + QStringLiteral("\n")).toUtf8());
        ini.close();
        // The program-wide flags are saved before the session sets them, and TearDown puts them
        // back.
        kept = {sngLiuShuiHao, bXiaoQiBanHao, bTongYiYeWuFei, bBeiFen};
        sngLiuShuiHao = 0;
        bXiaoQiBanHao = true;
        bTongYiYeWuFei = true;
        w = std::make_unique<fMain>();
        w->show();
    }
    void TearDown() override
    {
        // The single-instance windows are deleted before the main window is reset.
        delete fYeWu::Instance();
        delete fPayFind::Instance();
        delete fPrint::Instance();
        if (w)
            w->bUnload = true;   // the test's own end: no exit question
        w.reset();
        // The database is closed, then the shared recordsets are reset and the operator name
        // cleared, so the next test starts with none of them set.
        ModDatabase::CloseDb();
        for (auto* rs : {&rSystem, &rSysUser, &rQuanXian, &rRiZhi, &rPrintSetup, &rQiYi, &rXiaoQi})
            rs->reset();
        sCaoZuoYuan.clear();
        // The program-wide values the session set, as the next test expects them.
        sngLiuShuiHao = kept.sngLiuShuiHao;
        bXiaoQiBanHao = kept.bXiaoQiBanHao;
        bTongYiYeWuFei = kept.bTongYiYeWuFei;
        bBeiFen = kept.bBeiFen;
        QFile::remove(platform::AppPath() + QStringLiteral("/data.ini"));
        core::SetTodayForTests(QDate());
    }

    // The login dialog of a new start: the file found through data.ini, the
    // operator chosen from the list and the password typed. True when in.
    bool LogIn(const QString& name, const QString& password)
    {
        // Reset first, so the result reflects this login and not an earlier one.
        w->bEnter = false;
        fEnter dlg(w.get());
        dlg.doLoadDATA();
        const int i = dlg.cboCZY->findText(name);
        if (i < 0)
            return false;
        dlg.cboCZY->setCurrentIndex(i);
        // Emitted by hand, because setCurrentIndex alone does not emit activated, and the dialog
        // reacts to an operator's choice through that signal.
        emit dlg.cboCZY->activated(i);
        dlg.txtId->setText(password);
        dlg.cmdOk->click();
        // True only when the main window recorded the login, the global operator is the one
        // chosen, and status panel 3 shows his name.
        return w->bEnter && sCaoZuoYuan == name && w->PanelText(3) == name;
    }

    // One table as another seat reads it.
    Rows Table(const QString& table)
    {
        QCoreApplication::processEvents();   // the seat's half-read statements end when it idles
        dao::Workspace ws;
        // A workspace and connection of the test's own, closed before returning, read the file
        // apart from the seat's connection.
        dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword(), false, true);
        Rows rows = dataintest::ReadRows(*db, table);
        db->Close();
        return rows;
    }
    QVariant Value(const QString& sql, const QVariantList& params = {})
    {
        QCoreApplication::processEvents();
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(path, DbPassword(), false, true);
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        // A null QVariant when the query yields no row.
        const QVariant v = rs->Eof() ? QVariant() : rs->Value(0);
        rs->Close();
        db->Close();
        return v;
    }
    QVariant StoredPassword(const QString& name)
    {
        return Value(U(R"(SELECT "Password" FROM "SysUser" WHERE "姓名" = ?)"), {name});
    }
    // The log as "operator/operation/done", oldest first.
    QStringList LogRows()
    {
        QStringList rows;
        // The first three columns are taken as operator, operation and done.
        for (const QVariantList& row : Table(U("上机日志")))
            rows << row.value(0).toString() + QLatin1Char('/') + row.value(1).toString() + QLatin1Char('/')
                        + (row.value(2).toBool() ? U("True") : U("False"));
        return rows;
    }
    // The operators with every column but the password.
    Rows OperatorsBesidesPasswords()
    {
        Rows rows = Table(U("SysUser"));
        // The password is taken as the last column. Dropping it lets the rows be compared across a
        // password change.
        for (QVariantList& row : rows)
            row.removeLast();
        return rows;
    }
    Tables AllTables()
    {
        QCoreApplication::processEvents();
        return dataintest::ReadTables(path);
    }

    // The program-wide values SetUp overwrites, held for TearDown.
    struct Kept {
        float sngLiuShuiHao;
        bool bXiaoQiBanHao, bTongYiYeWuFei, bBeiFen;
    } kept{};
    QString path;
    std::unique_ptr<fMain> w;
    // Collects the notices shown. Restart empties it before a step whose notices are checked.
    testenv::Notices notices;
};

TEST_F(AdminSession, AnAdministratorsDay)
{
    ASSERT_TRUE(LogIn(kAdmin, kAdminPassword)) << "the administrator's morning login";
    // The fixture's one log row; the later checks compare whole logs against it.
    const QStringList morningLog{U("管理员/系统设置/True")};
    ASSERT_EQ(LogRows(), morningLog);

    // ---- 1. A cashiers' level, a new operator at it, and his first login ----
    const Rows usersAtStart = Table(U("SysUser"));
    {
        const Rows rightsBefore = Table(U("权限设置"));
        // Fills the spare line with level 收费员 and two rights, then presses OK from the event loop.
        testenv::ModalHand hand(Hand([](QWidget* modal) {
            fZiLiaoSet* g = GridUp(modal);
            if (!g)
                return;
            // Lines count from 0, so the spare line's index is the model's row count.
            const int line = g->Model().Rows().size();
            GridWindow::Type(g, line, U("编号"), U("02"));
            GridWindow::Type(g, line, U("权限级别"), U("收费员"));
            GridWindow::Type(g, line, U("缴费业务"), U("1"));
            GridWindow::Type(g, line, U("业务查询"), U("1"));
            QTimer::singleShot(0, g, [g] { g->cmdOk->click(); });
        }));
        w->mnuSetQianXianSheZhi->trigger();
        // ifnull turns the unset rights into 0, so the text reads 1/1/0/0: the two rights typed
        // are on and the two others off.
        EXPECT_EQ(Value(U(R"(SELECT "缴费业务" || '/' || "业务查询" || '/' || ifnull("权限设置", 0) || '/' || ifnull("人员设置", 0)
                             FROM "权限设置" WHERE "权限级别" = '收费员')"))
                      .toString(),
                  U("1/1/0/0"));
        const Rows rightsAfter = Table(U("权限设置"));
        EXPECT_EQ(rightsAfter.size(), rightsBefore.size() + 1);
        // The new level is added after the old ones, which compare equal in their order.
        EXPECT_EQ(rightsAfter.mid(0, rightsBefore.size()), rightsBefore) << "the levels there stay as they were";
        EXPECT_EQ(Table(U("SysUser")), usersAtStart);
    }
    {
        QString askedFor;
        QStringList levels;
        // Answers two windows in turn: the operators' grid, then the initial-password dialog that
        // follows saving the new operator.
        testenv::ModalHand hand(Hand([&askedFor, &levels](QWidget* modal) {
            if (fZiLiaoSet* g = GridUp(modal)) {
                // The grid's list of levels is tab-separated, and empty pieces are skipped.
                levels = g->sList.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
                const int line = g->Model().Rows().size();
                GridWindow::Type(g, line, U("编号"), U("02"));
                GridWindow::Type(g, line, U("权限级别"), U("收费员"));
                GridWindow::Type(g, line, U("姓名"), kCashier);
                QTimer::singleShot(0, g, [g] { g->cmdOk->click(); });
                return;
            }
            AnswerInitialPassword(modal, kFirstPassword, &askedFor);
        }));
        w->mnuSetRenYuanSheZhi->trigger();
        EXPECT_EQ(levels, (QStringList{kAdmin, U("收费员")})) << "the level chosen from the levels' list";
        EXPECT_TRUE(askedFor.contains(kCashier)) << askedFor.toStdString();
    }
    EXPECT_EQ(Value(U(R"(SELECT "编号" || '/' || "权限级别" FROM "SysUser" WHERE "姓名" = ?)"), {kCashier}).toString(),
              U("02/收费员"));
    const Rows usersWithCashier = Table(U("SysUser"));
    ASSERT_EQ(usersWithCashier.size(), usersAtStart.size() + 1);
    EXPECT_EQ(usersWithCashier.mid(0, usersAtStart.size()), usersAtStart);
    const QVariant first = StoredPassword(kCashier);
    // The stored value must be a hash and must not contain the typed password.
    EXPECT_TRUE(OperatorPassword::IsHashed(first.toString())) << "never stored in the clear";
    EXPECT_FALSE(first.toString().contains(kFirstPassword));
    // Adding a level or an operator writes no log row.
    EXPECT_EQ(LogRows(), morningLog);

    ASSERT_TRUE(LogIn(kCashier, kFirstPassword)) << "the new operator's first login";
    // The first login with the initial password shows no notice at all.
    EXPECT_TRUE(notices.list.empty()) << notices.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(modFunctions::HasRight(U("缴费业务")));
    EXPECT_FALSE(modFunctions::HasRight(U("人员设置"))) << "the cashier holds his level's rights only";
    EXPECT_EQ(Table(U("SysUser")), usersWithCashier) << "a hashed password stays as it is at the login";

    // ---- 2. He changes his password -----------------------------------------
    {
        QString openedOn;
        testenv::ModalHand hand(Hand([&openedOn](QWidget* modal) {
            auto* p = qobject_cast<fZiLiaoMiMa*>(modal);
            if (!p)
                return;
            // The dialog must open on the operator now logged in.
            openedOn = p->cboName->currentText();
            // Old password, new password and the new one again are typed key by key.
            for (auto [box, text] : {std::pair{p->txtMiMaOld, kFirstPassword}, std::pair{p->txtNewMiMa, kSecondPassword},
                                     std::pair{p->txtNewMiMa2, kSecondPassword}})
                Retype(box, text);
            p->cmdOk->click();
        }));
        w->mnuSetMiMaSheZhi->trigger();
        EXPECT_EQ(openedOn, kCashier);
    }
    const Rows operatorsAfter = OperatorsBesidesPasswords();
    ASSERT_EQ(operatorsAfter.size(), usersWithCashier.size());
    // Every column except the password must equal the rows from before the change.
    for (int i = 0; i < operatorsAfter.size(); ++i)
        EXPECT_EQ(operatorsAfter[i], usersWithCashier[i].mid(0, usersWithCashier[i].size() - 1)) << "only a password changes";
    const QVariant second = StoredPassword(kCashier);
    EXPECT_TRUE(OperatorPassword::IsHashed(second.toString()));
    EXPECT_TRUE(OperatorPassword::Matches(second, kSecondPassword));
    EXPECT_FALSE(OperatorPassword::Matches(second, kFirstPassword));
    EXPECT_TRUE(OperatorPassword::Matches(StoredPassword(kAdmin), kAdminPassword)) << "nobody else's password moves";

    // Emptied so the check after the login sees only its own notices.
    notices.Restart();
    EXPECT_FALSE(LogIn(kCashier, kFirstPassword)) << "the old password no longer lets him in";
    EXPECT_TRUE(notices.Has(U("密码错误!"), sndError));
    EXPECT_TRUE(LogIn(kCashier, kSecondPassword));
    // The administrator comes back to the seat for the rest of the day.
    ASSERT_TRUE(LogIn(kAdmin, kAdminPassword));
    EXPECT_EQ(LogRows(), morningLog) << "a login writes no log row";

    // ---- 3. The shift handed over, then the seat locked ------------------------
    {
        // Hands the seat to the cashier with his new password.
        testenv::ModalHand hand(Hand([](QWidget* modal) {
            auto* s = qobject_cast<sCngCZY*>(modal);
            if (!s)
                return;
            s->CboCaoYuoYuan->setCurrentIndex(s->CboCaoYuoYuan->findText(kCashier));
            emit s->CboCaoYuoYuan->activated(s->CboCaoYuoYuan->currentIndex());
            Retype(s->TxtId, kSecondPassword);
            s->CmdOk->click();
        }));
        w->TbrButton(2)->trigger();
    }
    EXPECT_EQ(sCaoZuoYuan, kCashier);
    EXPECT_EQ(w->PanelText(3), kCashier);
    // The shared SysUser recordset now stands on the incoming operator.
    EXPECT_EQ(rSysUser->Value(U("姓名")).toString(), kCashier);
    // The handover writes one log row under the incoming operator's name.
    EXPECT_EQ(LogRows(), morningLog + QStringList{U("李四/交接班/True")});
    {
        // Filled inside the handler and read after trigger returns.
        struct Seen {
            bool closeRefused = false, escRefused = false, wrongRefused = false;
            QStringList asked;
        } seen;
        testenv::ModalHand hand(Hand([this, &seen](QWidget* modal) {
            auto* s = qobject_cast<sCngCZY*>(modal);
            if (!s)
                return;
            // From the event loop, as the notice of the wrong password is modal.
            QTimer::singleShot(0, s, [this, &seen, s] {
                // Locks the seat. While it is locked, neither closing the main window nor Escape
                // may end the dialog.
                s->cekLock->click();
                // The exit question would be answered No: it must not even be asked.
                platform::ScriptedDialogs dialogs({U("No")});
                // Refused means close() returns false, the window stays visible and the seat stays
                // locked.
                seen.closeRefused = !w->close() && w->isVisible() && admin::SeatLocked();
                QTest::keyClick(s->TxtId, Qt::Key_Escape);
                seen.escRefused = s->isVisible() && admin::SeatLocked();
                for (const platform::DialogRequest& r : dialogs.Requests())
                    seen.asked << r.text;
                const int adminLine = s->CboCaoYuoYuan->findText(kAdmin);
                s->CboCaoYuoYuan->setCurrentIndex(adminLine);
                emit s->CboCaoYuoYuan->activated(adminLine);
                // A wrong password keeps the dialog up and the seat locked, and the operator stays
                // the cashier; the warning it gives is checked below.
                Retype(s->TxtId, kAdminPassword + U("x"));
                s->CmdOk->click();
                seen.wrongRefused = s->isVisible() && admin::SeatLocked() && sCaoZuoYuan == kCashier;
                // The right password unlocks the seat and hands it to the administrator.
                Retype(s->TxtId, kAdminPassword);
                s->CmdOk->click();
            });
        }));
        w->TbrButton(2)->trigger();
        EXPECT_TRUE(seen.closeRefused) << "the main window closed while the seat was locked";
        EXPECT_TRUE(seen.escRefused);
        EXPECT_TRUE(seen.asked.isEmpty()) << seen.asked.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(seen.wrongRefused);
        EXPECT_TRUE(notices.Has(U("口令不正确!"), sndWarning));
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(admin::SeatLocked());
    EXPECT_EQ(sCaoZuoYuan, kAdmin);
    EXPECT_EQ(w->PanelText(3), kAdmin);
    // Two handover rows now follow the morning row, one for each operator who took the seat.
    const QStringList afterHandOver = morningLog + QStringList{U("李四/交接班/True"), U("管理员/交接班/True")};
    EXPECT_EQ(LogRows(), afterHandOver);
    EXPECT_TRUE(OperatorPassword::Matches(StoredPassword(kCashier), kSecondPassword));
    EXPECT_TRUE(OperatorPassword::Matches(StoredPassword(kAdmin), kAdminPassword));

    // ---- 4. A fee changed while a cashier's payment is on screen ---------------
    // The business window is open, as it is all day, with three months of
    // 000001 (level 普通) typed at the old fee; the administrator changes the
    // level's 维护费, and the same window's next computation charges the new one.
    w->mnuYWDianShiShouFei->trigger();
    // The QPointer becomes null when the window is destroyed; the wait at the end of step 4 relies
    // on this.
    QPointer<fYeWu> yw = fYeWu::Instance();
    ASSERT_NE(yw, nullptr);
    // Select-all makes the typed serial replace whatever was in the box.
    yw->txtLiuShuiHao->selectAll();
    QTest::keyClicks(yw->txtLiuShuiHao, U("000001"));
    ASSERT_TRUE(yw->YongHuLoaded());
    Retype(yw->txtYWMonth, U("3"));
    // Three months at the old fee of 20 make the 60 the label shows.
    EXPECT_EQ(yw->GatherYingJiao().sngWeiHuFei, 2000);
    EXPECT_EQ(yw->lblYWjifeiSUM->text(), U("60")) << "three months at the old 维护费";
    {
        const Rows feesBefore = Table(U("电视费用"));
        testenv::ModalHand hand(Hand([](QWidget* modal) {
            fZiLiaoSet* g = GridUp(modal);
            if (!g)
                return;
            // LineOf finds the line whose 级别名称 is 普通, and only its 维护费 is set, to 30.
            GridWindow::Type(g, GridWindow::LineOf(g, U("级别名称"), U("普通")), U("维护费"), U("30"));
            QTimer::singleShot(0, g, [g] { g->cmdOk->click(); });
        }));
        w->mnuSetDianShiFeiYong->trigger();
        const Rows feesAfter = Table(U("电视费用"));
        ASSERT_EQ(feesAfter.size(), feesBefore.size());
        for (int i = 0; i < feesAfter.size(); ++i) {
            // Column 1 is taken as 级别名称 and column 3 as 维护费.
            if (feesAfter[i].value(1).toString() == U("普通")) {
                EXPECT_DOUBLE_EQ(feesAfter[i].value(3).toDouble(), 30) << "维护费 of 普通";
                // The old 维护费 is copied into the new row; if the rows then compare equal, no other
                // cell changed.
                Rows one{feesAfter[i]}, was{feesBefore[i]};
                one[0][3] = was[0][3];
                EXPECT_EQ(one, was) << "only the one cell changed";
            } else {
                EXPECT_EQ(feesAfter[i], feesBefore[i]);
            }
        }
    }
    {
        ASSERT_FALSE(yw.isNull());
        ASSERT_TRUE(yw->YongHuLoaded());
        EXPECT_EQ(yw->txtYWMonth->text(), U("3")) << "what the cashier typed stays";
        EXPECT_EQ(yw->cboDSJiBue->currentText(), U("普通")) << "the subscriber's level stays shown";
        // The same three months at 30 now make 90, without the cashier retyping anything.
        EXPECT_EQ(yw->GatherYingJiao().sngWeiHuFei, 3000);
        EXPECT_EQ(yw->lblYWjifeiSUM->text(), U("90")) << "three months at the new 维护费";
        // The label must equal CalcYingJiao over the same gathered input.
        EXPECT_EQ(yw->lblYWjifeiSUM->text(), business::CalcYingJiao(yw->GatherYingJiao()).totalText);
        // Escape on the serial box closes the business window. The wait until it is destroyed
        // keeps later steps from running with it open.
        QTest::keyClick(yw->txtLiuShuiHao, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&yw] { return yw.isNull(); }, 5000));
    }

    // ---- 5. Two commits refused, with nothing written ---------------------------
    {
        const Rows areasBefore = Table(U("区域代码"));
        bool stayed = false;
        int line = -1;
        notices.Restart();
        testenv::ModalHand hand(Hand([&stayed, &line](QWidget* modal) {
            fZiLiaoSet* g = GridUp(modal);
            if (!g)
                return;
            GridWindow::Type(g, 0, U("说明"), U("改了"));   // a good change beside the bad row
            line = g->Model().Rows().size();
            // Area 01 already exists, so this new line repeats a key.
            GridWindow::Type(g, line, U("区域代码"), U("01"));
            GridWindow::Type(g, line, U("区域名称"), U("城北"));
            QTimer::singleShot(0, g, [g, &stayed] {
                // OK is pressed and the result read; Cancel then leaves the refused grid.
                g->cmdOk->click();
                stayed = g->isVisible();
                g->cmdCancel->click();
            });
        }));
        // Toolbar button 6 opens the areas' grid.
        w->TbrButton(6)->trigger();
        EXPECT_TRUE(stayed);
        // The notice counts lines from 1, hence line + 1.
        EXPECT_TRUE(notices.Has(U("第%1行'区域代码'的'01'").arg(line + 1) + gridtest::kInvalid, sndWarning))
            << notices.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Table(U("区域代码")), areasBefore);
    }
    {
        const Rows rightsBefore = Table(U("权限设置"));
        const Rows usersBefore = Table(U("SysUser"));
        bool stayed = false;
        notices.Restart();
        testenv::ModalHand hand(Hand([&stayed](QWidget* modal) {
            fZiLiaoSet* g = GridUp(modal);
            if (!g)
                return;
            // Takes 权限设置 away from the administrator's level; the refusal says at least one person
            // must keep that right. The valid change to 收费员 is then not written either.
            GridWindow::Type(g, GridWindow::LineOf(g, U("权限级别"), kAdmin), U("权限设置"), U("0"));
            GridWindow::Type(g, GridWindow::LineOf(g, U("权限级别"), U("收费员")), U("报停查询"), U("1"));
            QTimer::singleShot(0, g, [g, &stayed] {
                g->cmdOk->click();
                stayed = g->isVisible();
                g->cmdCancel->click();
            });
        }));
        w->mnuSetQianXianSheZhi->trigger();
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(notices.Has(U("至少要保留一个具有'权限设置'权限的人员!"), sndError))
            << notices.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Table(U("权限设置")), rightsBefore);
        EXPECT_EQ(Table(U("SysUser")), usersBefore);
    }
    // Refused commits write no log row.
    EXPECT_EQ(LogRows(), afterHandOver);

    // ---- 6. A backup imported: a refused row undoes all, then a good one --------
    const QString backup = QDir(testenv::NewFolder(QStringLiteral("backup"))).filePath(QStringLiteral("Tvdata.dat"));
    MakeBackup(backup);
    const QString spoilt = QDir(testenv::NewFolder(QStringLiteral("spoilt"))).filePath(QStringLiteral("Tvdata.dat"));
    ASSERT_TRUE(QFile::copy(backup, spoilt));
    // The spoilt copy gives 000003 a name of 60 copies of one character; the import is expected to
    // fail at 用户资料.
    dataintest::RunOn(spoilt, {U(R"(UPDATE "用户资料" SET "用户名称" = ? WHERE "流水号" = '000003')")},
                      {{QString(60, QChar(0x540D))}});
    {
        const Tables before = AllTables();
        notices.Restart();
        // Answers in order: Yes, the file to import, then Yes again.
        platform::ScriptedDialogs dialogs({U("Yes"), spoilt, U("Yes")});
        w->mnuSetIn->trigger();
        // All three answers must have been used.
        EXPECT_EQ(dialogs.Remaining(), 0);
        // The whole file compares equal, so tables copied before the failing one are undone too.
        EXPECT_EQ(AllTables(), before) << "all or nothing";
        ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(notices.list.front().text.startsWith(U("导入数据表 '用户资料'时出错")))
            << notices.list.front().text.toStdString();
        // After the failed import the session goes on with the same operator.
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->bUnload);
        EXPECT_EQ(sCaoZuoYuan, kAdmin);
    }
    {
        const Tables before = AllTables();
        const Tables source = dataintest::ReadTables(backup);
        notices.Restart();
        platform::ScriptedDialogs dialogs({U("Yes"), backup, U("Yes")});
        w->mnuSetIn->trigger();
        EXPECT_EQ(dialogs.Remaining(), 0);
        const Tables after = AllTables();
        // Every table in CopyOrder must equal the backup's. Rows whose keys the live file shared,
        // such as area 01 and serial 000001, now hold the backup's values.
        for (const QString& table : datain::CopyOrder()) {
            SCOPED_TRACE(table.toStdString());
            EXPECT_EQ(after[table], source[table]);
        }
        EXPECT_EQ(after[U("System")], before[U("System")]) << "the live file's own System row stays";
        // The log is now the backup's two rows; the import adds none of its own.
        EXPECT_EQ(LogRows(), (QStringList{U("赵六/电视缴费/True"), U("赵六/交接班/True")}));
        EXPECT_TRUE(notices.Has(U("成功导入数据，请退出系统重新登陆！"), sndInfo))
            << notices.Texts().join(QLatin1Char('|')).toStdString();
        // The run ends as after a restore: no exit question, no backup on exit.
        EXPECT_EQ(dialogs.Requests().size(), 3);
        // The run is set to end without the exit question and with nobody logged in.
        EXPECT_TRUE(w->bUnload);
        EXPECT_FALSE(w->bEnter);
        // Once the notice that says so has been read.
        EXPECT_TRUE(testenv::WaitUntilClosed(w.get(), 10000));
    }
}

}  // namespace
