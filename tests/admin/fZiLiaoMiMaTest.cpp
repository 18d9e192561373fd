// The password window: who may change which password, what the close box
// asks, and that the window keeps no other seat waiting.
#include "admin/fZiLiaoMiMa.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "admin/AdminCommands.h"
#include "fZiLiaoMiMaTestSupport.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "shell/fEnter.h"
#include "support/ForkedSeat.h"
#include "support/ModalHand.h"
#include "widgets/cMsg.h"

using namespace passtest;

namespace {

class PasswordWindow : public Operators {
protected:
    std::unique_ptr<fZiLiaoMiMa> Open()
    {
        auto w = std::make_unique<fZiLiaoMiMa>(main.get());
        w->Form_Load();
        w->show();
        return w;
    }

    // The three boxes typed, as a cashier types them.
    static void Type(fZiLiaoMiMa* w, const QString& present, const QString& fresh, const QString& repeated)
    {
        for (auto [box, text] : {std::pair{w->txtMiMaOld, present}, std::pair{w->txtNewMiMa, fresh},
                                 std::pair{w->txtNewMiMa2, repeated}}) {
            box->setFocus();
            box->clear();
            QTest::keyClicks(box, text);
        }
    }
};

TEST_F(PasswordWindow, OpensOnTheLoggedInOperator)
{
    LogIn(kYi);
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("密码设置"));
    EXPECT_EQ(w->cboName->currentText(), kYi);
    EXPECT_EQ(w->lblBanHao->text(), QStringLiteral("03"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    QStringList names;
    for (int i = 0; i < w->cboName->count(); ++i)
        names << w->cboName->itemText(i);
    EXPECT_EQ(names, (QStringList{kAdmin, kJia, kYi, kBing}));
    // Stars for what is typed, never the text.
    for (QLineEdit* box : {w->txtMiMaOld, w->txtNewMiMa, w->txtNewMiMa2}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), int('*'));
    }
    EXPECT_TRUE(notices.list.empty());
    // No minimise or maximise box.
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// The logged-in operator deleted at another seat: the window says so as it
// opens and as it closes, and another operator can still be chosen.
TEST_F(PasswordWindow, TheLoggedInOperatorDeletedMeanwhile)
{
    LogIn(kBing);
    Exec(R"(DELETE FROM "SysUser" WHERE "编号" = '04')");
    auto w = Open();
    EXPECT_EQ(notices.Texts(), QStringList{QStringLiteral("没有找到操作员!")});
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_EQ(w->lblBanHao->text(), QString());
    Choose(w->cboName, kJia);
    EXPECT_TRUE(w->cmdOk->isEnabled());
    notices.Restart();
    w->cmdCancel->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(notices.Has(QStringLiteral("没有找到操作员!"), sndError));
}

TEST_F(PasswordWindow, TheOutcomesOfOk)
{
    struct Case {
        const char* name;
        QString choose;       // the operator chosen in the list (empty: the logged-in one)
        QString present, fresh, repeated;
        QString notice;       // the error notice, empty when the password is stored
        QLineEdit* fZiLiaoMiMa::*selected;   // the box selected after a refusal
    };
    const Case cases[] = {
        {"wrong present password", kJia, "JIA", "new-1", "new-1", "原密码不正确！", &fZiLiaoMiMa::txtMiMaOld},
        {"new ones differ only in case", kYi, "Yi-9", "Abc9", "abc9", "您所输入的两次新密码不同！",
         &fZiLiaoMiMa::txtNewMiMa2},
        {"wrong present and differing new ones", kYi, "yi-9", "Abc9", "abc9", "原密码不正确！",
         &fZiLiaoMiMa::txtMiMaOld},
        {"Null stored password, nothing typed", kBing, "", "new-1", "new-1", "原密码不正确！", &fZiLiaoMiMa::txtMiMaOld},
        {"Null stored password, something typed", kBing, "x", "new-1", "new-1", "原密码不正确！",
         &fZiLiaoMiMa::txtMiMaOld},
        {"another operator chosen and changed", kYi, "Yi-9", "Bing-2", "Bing-2", "", nullptr},
        {"a stored plain password accepted", kJia, "jia", "Jia-new", "Jia-new", "", nullptr},
        {"the logged-in operator's empty password", "", "", "Admin-1", "Admin-1", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPasswords();
        const QString chosen = c.choose.isEmpty() ? kAdmin : c.choose;
        std::map<QString, QVariant> before;
        for (const QString& name : {kAdmin, kJia, kYi, kBing})
            before[name] = Stored(name);
        const QByteArray adminRow = rSysUser->Bookmark();

        auto w = Open();
        if (!c.choose.isEmpty())
            Choose(w->cboName, c.choose);
        Type(w.get(), c.present, c.fresh, c.repeated);
        notices.Restart();
        w->cmdOk->click();

        // The logged-in operator's row, which the rights check reads, never moves.
        EXPECT_EQ(rSysUser->Bookmark(), adminRow);
        EXPECT_EQ(rSysUser->Value(QStringLiteral("姓名")).toString(), kAdmin);
        for (const QString& name : {kAdmin, kJia, kYi, kBing}) {
            if (name == chosen && c.notice.isEmpty())
                continue;
            EXPECT_EQ(Stored(name), before[name]) << name.toStdString();
        }
        if (c.notice.isEmpty()) {
            EXPECT_FALSE(w->isVisible());
            EXPECT_TRUE(notices.list.empty()) << notices.Texts().join(QLatin1Char('|')).toStdString();
            const QVariant stored = Stored(chosen);
            EXPECT_TRUE(OperatorPassword::IsHashed(stored.toString()));
            EXPECT_TRUE(OperatorPassword::Matches(stored, c.fresh));
            EXPECT_FALSE(OperatorPassword::Matches(stored, c.present));
        } else {
            EXPECT_TRUE(w->isVisible());
            ASSERT_EQ(notices.list.size(), 1u) << notices.Texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(notices.list[0].text, c.notice);
            EXPECT_EQ(notices.list[0].sound, sndError);
            QLineEdit* box = (*w).*(c.selected);
            EXPECT_EQ(box->selectedText(), box->text());
            EXPECT_EQ(w->focusWidget(), box);
            // 放弃 closes without writing.
            w->cmdCancel->click();
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(Stored(chosen), before[chosen]);
        }
    }
}

TEST_F(PasswordWindow, ANameNoOperatorHasChoosesNobody)
{
    auto w = Open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->cboName->setFocus();
    w->cboName->setEditText(QStringLiteral("无此人"));
    // Leaving the box looks the name up.
    w->txtMiMaOld->setFocus();
    EXPECT_TRUE(notices.Has(QStringLiteral("没有找到操作员!"), sndError));
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_EQ(w->lblBanHao->text(), QString());

    // The close question's Yes finds nobody to change: nothing is stored and
    // the window stays.
    Type(w.get(), QString(), QStringLiteral("new-1"), QStringLiteral("new-1"));
    notices.Restart();
    {
        platform::ScriptedDialogs dialogs({QStringLiteral("Yes")});
        EXPECT_FALSE(w->close());
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(notices.Has(QStringLiteral("没有找到操作员!"), sndError));
    EXPECT_EQ(Stored(kAdmin), QVariant(QString(QLatin1String(""))));

    // A known name chosen again enables OK.
    Choose(w->cboName, kJia);
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_EQ(w->lblBanHao->text(), QStringLiteral("02"));
}

TEST_F(PasswordWindow, TheCloseBoxAsksOnlyAfterThePresentOrTheNewPasswordWasTyped)
{
    struct Case {
        const char* name;
        QString present, fresh, repeated;
        QStringList answers;   // to the close question; empty: none is asked
        bool closes;
        bool stored;           // 收费员甲's new password stored
        QString notice;
    };
    const Case cases[] = {
        {"nothing typed", "", "", "", {}, true, false, ""},
        {"only the repeat box", "", "", "jia-2", {}, true, false, ""},
        {"present typed, No", "jia", "", "", {"No"}, true, false, ""},
        {"new typed, Esc at the question", "jia", "jia-2", "jia-2", {"<cancel>"}, false, false, ""},
        {"new typed, Yes", "jia", "jia-2", "jia-2", {"Yes"}, true, true, ""},
        {"Yes with a wrong present password", "JIA", "jia-2", "jia-2", {"Yes"}, false, false, "原密码不正确！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPasswords();
        auto w = Open();
        Choose(w->cboName, kJia);
        Type(w.get(), c.present, c.fresh, c.repeated);
        notices.Restart();
        platform::ScriptedDialogs dialogs(c.answers);
        EXPECT_EQ(w->close(), c.closes);
        EXPECT_EQ(w->isVisible(), !c.closes);
        if (c.answers.isEmpty()) {
            EXPECT_TRUE(dialogs.Requests().isEmpty());
        } else {
            ASSERT_EQ(dialogs.Requests().size(), 1);
            EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("提交所修改的资料吗？"));
            EXPECT_EQ(dialogs.Requests()[0].icon, platform::MsgIcon::Question);
        }
        EXPECT_EQ(OperatorPassword::Matches(Stored(kJia), QStringLiteral("jia-2")), c.stored);
        EXPECT_EQ(notices.Texts(), c.notice.isEmpty() ? QStringList() : QStringList{c.notice});
        if (!c.closes) {
            // After a refused close, 放弃 ends it without another question.
            w->cmdCancel->click();
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(dialogs.Requests().size(), 1);
        }
    }
}

TEST_F(PasswordWindow, EscapeGivesUpWithoutAsking)
{
    auto w = Open();
    Choose(w->cboName, kJia);
    Type(w.get(), QStringLiteral("jia"), QStringLiteral("jia-2"), QStringLiteral("jia-2"));
    platform::ScriptedDialogs dialogs;
    QTest::keyClick(w->txtNewMiMa2, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_EQ(Stored(kJia), QVariant(QStringLiteral("jia")));
}

// Another seat writes while the window stands open, typed into, refused and
// after it stored a password; while another seat holds the file, OK tells
// the lock, stores nothing and leaves the window for another try.
TEST_F(PasswordWindow, NoOtherSeatWaitsForTheWindow)
{
    const QString file = path;
    // This seat holds no read of the file when the other is forked from it:
    // what the engine knows of this seat's locks goes with the fork.
    Idle();
    testenv::ForkedSeat seat([file](int in, int out) {
        dao::Workspace ws;
        ws.SetBusyTimeout(1000);
        dao::DatabasePtr db = ws.OpenDatabase(file, DbPassword());
        for (;;) {
            const char order = testenv::ForkedSeat::Hear(in);
            if (order == 'w') {   // one write, as a charge at another desk
                try {
                    dao::Transaction tx(ws);
                    db->Execute(QStringLiteral(R"(INSERT INTO "上机日志" ("操作员","操作") VALUES ('另一座','收费'))"));
                    tx.Commit();
                    testenv::ForkedSeat::Tell(out, 'k');
                } catch (const dao::DaoError& e) {
                    testenv::ForkedSeat::Tell(out, e.Number() == dao::errLocked ? 'l' : 'x');
                }
            } else if (order == 'h') {   // holds the file's write lock until told
                dao::Transaction tx(ws);
                db->Execute(QStringLiteral(R"(UPDATE "System" SET "ShiGongDan" = "ShiGongDan")"));
                testenv::ForkedSeat::Tell(out, 'h');
                testenv::ForkedSeat::Hear(in);
                tx.Commit();
                testenv::ForkedSeat::Tell(out, 'r');
            } else {
                return 0;
            }
        }
    });

    auto w = Open();
    Idle();
    seat.Send('w');
    EXPECT_EQ(seat.Receive(), 'k') << "open";
    Choose(w->cboName, kJia);
    Type(w.get(), QStringLiteral("JIA"), QStringLiteral("jia-2"), QStringLiteral("jia-2"));
    Idle();
    seat.Send('w');
    EXPECT_EQ(seat.Receive(), 'k') << "typed";
    w->cmdOk->click();
    EXPECT_TRUE(notices.Has(QStringLiteral("原密码不正确！"), sndError));
    Idle();
    seat.Send('w');
    EXPECT_EQ(seat.Receive(), 'k') << "refused";

    // The other seat holds the file: OK waits its time, tells the lock and stores nothing.
    wsMain->SetBusyTimeout(300);
    Idle();
    seat.Send('h');
    ASSERT_EQ(seat.Receive(), 'h');
    Type(w.get(), QStringLiteral("jia"), QStringLiteral("jia-2"), QStringLiteral("jia-2"));
    notices.Restart();
    w->cmdOk->click();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(notices.list[0].sound, sndWarning);   // told through ShowErr
    EXPECT_TRUE(notices.list[0].text.endsWith(QStringLiteral("如有问题，请与程序供应商联系!")));
    seat.Send('g');
    ASSERT_EQ(seat.Receive(), 'r');
    EXPECT_EQ(Stored(kJia), QVariant(QStringLiteral("jia")));

    // Pressed again once the file is free, OK stores it.
    notices.Restart();
    w->cmdOk->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(OperatorPassword::Matches(Stored(kJia), QStringLiteral("jia-2")));
    Idle();
    seat.Send('w');
    EXPECT_EQ(seat.Receive(), 'k') << "closed";
    seat.Send('q');
    EXPECT_EQ(seat.Wait(), 0);
}

// A plain password changed here: the login lets the operator in with the
// new password only.
TEST_F(PasswordWindow, TheLoginTakesTheNewPasswordAndNotTheOld)
{
    {
        auto w = Open();
        Choose(w->cboName, kJia);
        Type(w.get(), QStringLiteral("jia"), QStringLiteral("Jia-new"), QStringLiteral("Jia-new"));
        w->cmdOk->click();
        ASSERT_FALSE(w->isVisible());
    }
    const QString ini = platform::AppPath() + QStringLiteral("/data.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((path + QStringLiteral("\n")).toUtf8());
    }
    const struct {
        const char* typed;
        bool in;
    } tries[] = {{"jia", false}, {"JIA-NEW", false}, {"Jia-new", true}};
    for (const auto& t : tries) {
        SCOPED_TRACE(t.typed);
        notices.Restart();
        fEnter dlg(main.get());
        dlg.doLoadDATA();
        Choose(dlg.cboCZY, kJia);
        dlg.txtId->setText(QString::fromUtf8(t.typed));
        dlg.cmdOk->click();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, t.in);
        EXPECT_EQ(notices.Has(QStringLiteral("密码错误!"), sndError), !t.in);
    }
    QFile::remove(ini);
}

// The settings menu's command opens the window modally and returns once it
// has closed; the window's own recordset leaves rSysUser where it stood.
TEST_F(PasswordWindow, TheMenuCommandOpensItModally)
{
    LogIn(kJia);
    int shown = 0;
    testenv::ModalHand hand([&](QWidget* modal) {
        auto* w = qobject_cast<fZiLiaoMiMa*>(modal);
        if (!w)
            return;
        ++shown;
        EXPECT_EQ(w->cboName->currentText(), kJia);
        Type(w, QStringLiteral("jia"), QStringLiteral("Jia-3"), QStringLiteral("Jia-3"));
        w->cmdOk->click();
    });
    admin::ShowPasswordChange(main.get());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(OperatorPassword::Matches(Stored(kJia), QStringLiteral("Jia-3")));
    EXPECT_EQ(rSysUser->Value(QStringLiteral("编号")).toString(), QStringLiteral("02"));
}

}  // namespace
