// The grid editor's commit points: what it holds is written only at 保存,
// 确定 and Yes to the close question, in one short transaction; a refused
// commit writes nothing and keeps every change; the operators' and rights
// grids keep an administrator and let nobody hand out rights he lacks.
#include <QCloseEvent>

#include "GridTestSupport.h"
#include "core/db/OperatorPassword.h"
#include "admin/fChuShiMiMa.h"
#include "platform/Dialogs.h"
#include "support/ForkedSeat.h"
#include "support/ModalHand.h"

using namespace gridtest;

namespace {

// Counts the 区域代码 rows named so, reading the file rather than the grid, so it shows what a commit
// wrote and not what the window holds.
long Areas(const QString& name)
{
    return GridWindow::Count(U("区域代码"), U("\"区域名称\" = ?"), {name});
}

// The close box, as the window manager sends it.
void CloseBox(fZiLiaoSet* w)
{
    // A QCloseEvent starts out accepted, and sendEvent delivers it at once, so the window's close
    // handling, and any question it puts, has run before CloseBox returns.
    QCloseEvent e;
    QApplication::sendEvent(w, &e);
}

TEST_F(GridWindow, ChangesAreWrittenOnlyAtACommitPoint)
{
    // One way of leaving or saving the window: answer is the scripted reply to the commit
    // question, written says whether the held changes must reach the file, and stillOpen whether
    // the window must still be showing afterwards.
    struct Case {
        const char* name;
        std::function<void(fZiLiaoSet*)> act;
        const char* answer;   // to the close question, "" when none is asked
        bool written;
        bool stillOpen;
    };
    // Only 保存 leaves the window open; Yes to the question, from the close box or Esc, writes as 确定
    // does; No and 放弃 both drop every held change.
    const Case cases[] = {
        {"保存", [](fZiLiaoSet* w) { w->cmdSave->click(); }, "", true, true},
        {"确定", [](fZiLiaoSet* w) { w->cmdOk->click(); }, "", true, false},
        {"close box, Yes", CloseBox, "Yes", true, false},
        {"close box, No", CloseBox, "No", false, false},
        {"放弃", [](fZiLiaoSet* w) { w->cmdCancel->click(); }, "", false, false},
        {"Esc, No", [](fZiLiaoSet* w) { QTest::keyClick(w->Grid, Qt::Key_Escape); }, "No", false, false},
        {"Esc, Yes", [](fZiLiaoSet* w) { QTest::keyClick(w->Grid, Qt::Key_Escape); }, "Yes", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from the same file: row 01 named 城东 again and any 09 left by an earlier
        // writing case removed, so the counts below hold whichever case ran before.
        OtherSeat(U(R"(UPDATE "区域代码" SET "区域名称" = '城东' WHERE "区域代码" = '01')"));
        OtherSeat(U(R"(DELETE FROM "区域代码" WHERE "区域代码" = '09')"));
        fZiLiaoSet* w = Open(kAreas, U("区域代码"));
        // The row is found by its name rather than by position, and the assertion stops the case
        // if the reset above did not take.
        const int east = LineOf(w, U("区域名称"), U("城东"));
        ASSERT_GE(east, 0);
        Type(w, east, U("区域名称"), U("城南"));
        const int spare = w->Model().Rows().size() + 2;
        Type(w, spare, U("区域代码"), U("09"));
        Type(w, spare, U("区域名称"), U("城北"));
        Type(w, spare, U("建设费用"), U("12.5"));
        // Any typed change enables 保存, before anything is written.
        EXPECT_TRUE(w->cmdSave->isEnabled());
        // Held in the window only: another seat sees the file as it was.
        EXPECT_EQ(Areas(U("城南")), 0);
        EXPECT_EQ(Areas(U("城北")), 0);

        // The dialogs get one answer only when the case expects the question, so Requests below
        // proves it was asked exactly then and with the commit text.
        platform::ScriptedDialogs dialogs(QString(c.answer).isEmpty() ? QStringList() : QStringList{U(c.answer)});
        c.act(w);
        EXPECT_EQ(dialogs.Requests().size(), QString(c.answer).isEmpty() ? 0 : 1);
        if (!dialogs.Requests().isEmpty())
            EXPECT_EQ(dialogs.Requests().first().text, U("提交所修改的资料吗？"));
        EXPECT_EQ(Areas(U("城南")), c.written ? 1 : 0);
        // The inverse of the line above: a write renames row 01, so 城东 disappears only when the
        // case writes.
        EXPECT_EQ(Areas(U("城东")), c.written ? 0 : 1);
        EXPECT_EQ(Areas(U("城北")), c.written ? 1 : 0);
        if (c.written)
            EXPECT_DOUBLE_EQ(Stored(U(R"(SELECT "建设费用" FROM "区域代码" WHERE "区域代码" = '09')")).toDouble(), 12.5);
        // The untouched cells of the changed row stay as they were.
        EXPECT_DOUBLE_EQ(Stored(U(R"(SELECT "建设费用" FROM "区域代码" WHERE "区域代码" = '01')")).toDouble(), 150);
        EXPECT_EQ(w->isVisible(), c.stillOpen);
        if (c.stillOpen) {
            // Saved: the grid shows the file, nothing is held, and 保存 waits for the next change.
            EXPECT_FALSE(w->cmdSave->isEnabled());
            EXPECT_FALSE(w->Model().HasChanges());
            // The window was just saved and holds nothing, so 放弃 closes it without a question and
            // the next pass starts clean.
            w->cmdCancel->click();
        }
    }
}

TEST_F(GridWindow, TheCloseBoxAsksOnlyAfterAChange)
{
    fZiLiaoSet* w = Open(kAreas, U("区域代码"));
    // No scripted answers: a question put by the close would still appear in Requests.
    platform::ScriptedDialogs dialogs;
    CloseBox(w);
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_FALSE(w->isVisible());

    // A deletion alone counts as a change.
    w = Open(kAreas, U("区域代码"));
    SelectLines(w, 0, 0);
    w->Menu()->EnableBlock(true);
    w->Menu()->mnuDelete->trigger();
    platform::ScriptedDialogs yes({U("Yes")});
    CloseBox(w);
    EXPECT_EQ(yes.Requests().size(), 1);
    EXPECT_EQ(Areas(U("城东")), 0);
}

TEST_F(GridWindow, ARefusedRowWritesNothingAndKeepsEveryChange)
{
    struct Case {
        const char* name;
        const char* column;
        const char* value;      // typed into the new row's column
        QString notice;         // after "第<line>行"
    };
    // Three ways a new row is refused: a key the file already has, letters in a numeric column, an
    // empty required column; notice is what follows "第<line>行".
    const Case cases[] = {
        {"a code taken already", "区域代码", "01", U("'区域代码'的'01'") + kInvalid},
        {"letters for a fee", "建设费用", "abc", U("'建设费用'不是数字,请输入数字!")},
        {"a required name left empty", "区域名称", "", U("'区域名称'不能为空!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        fZiLiaoSet* w = Open(kAreas, U("区域代码"));
        // A valid change on another line, so the checks below prove the refusal drops it too and
        // nothing of the commit is written.
        Type(w, 1, U("单位"), U("供电局"));   // a good change beside the bad row
        const int line = w->Model().Rows().size() + 1;
        Type(w, line, U("区域代码"), U("07"));
        Type(w, line, U("区域名称"), U("城中"));
        Type(w, line, U(c.column), U(c.value));
        w->cmdOk->click();

        EXPECT_TRUE(w->isVisible());
        // The notice counts lines from 1: line index 3 is reported as "第4行".
        EXPECT_EQ(notices.Texts(), QStringList{U("第%1行").arg(line + 1) + c.notice});
        EXPECT_EQ(notices.list.front().sound, sndWarning);
        // The cursor is put on the refused cell, its line and the column the case blamed.
        EXPECT_EQ(w->Grid->currentRow(), line);
        EXPECT_EQ(w->Grid->currentColumn(), w->Model().ColumnOf(U(c.column)));
        // Still only the two rows the file held, and the 供电局 change beside the bad row is not
        // written either.
        EXPECT_EQ(Count(U("区域代码")), 2);
        EXPECT_EQ(Count(U("区域代码"), U("\"单位\" = '供电局'")), 0);
        // Everything typed is still there to mend.
        EXPECT_EQ(Shown(w, 1, U("单位")), U("供电局"));
        EXPECT_EQ(Shown(w, line, U(c.column)), U(c.value));
        w->cmdCancel->click();
    }
}

TEST_F(GridWindow, ACodeAnotherSeatTookMeanwhileNamesTheLine)
{
    fZiLiaoSet* w = Open(kAreas, U("区域代码"));
    const int line = w->Model().Rows().size() + 1;
    Type(w, line, U("区域代码"), U("07"));
    Type(w, line, U("区域名称"), U("城中"));
    // Another seat takes code 07 after it was typed here but before 保存, so the check at commit
    // time passes and the file itself refuses the row.
    OtherSeat(U(R"(INSERT INTO "区域代码" ("区域代码","区域名称") VALUES ('07','新区'))"));
    w->cmdSave->click();

    // The file refused the row: no column to blame, the line at least.
    EXPECT_EQ(notices.Texts(), QStringList{U("第%1行").arg(line + 1) + kInvalid});
    // With no column to blame, the whole line is selected instead of a cell.
    EXPECT_TRUE(w->Grid->selectionModel()->isRowSelected(line, QModelIndex()));
    EXPECT_EQ(Areas(U("城中")), 0);
    EXPECT_EQ(Shown(w, line, U("区域名称")), U("城中"));
}

TEST_F(GridWindow, ARowAnotherSeatDeletedRefusesTheCommit)
{
    fZiLiaoSet* w = Open(kAreas, U("区域代码"));
    const int west = LineOf(w, U("区域名称"), U("城西"));
    Type(w, west, U("建设费用"), U("90"));
    Type(w, w->Model().Rows().size(), U("区域代码"), U("05"));
    Type(w, w->Model().Rows().size() - 1, U("区域名称"), U("城郊"));
    // Removes the row behind the 城西 line after it was edited here.
    OtherSeat(U(R"(DELETE FROM "区域代码" WHERE "区域代码" = '02')"));
    w->cmdSave->click();

    EXPECT_TRUE(notices.HasStart(U("第%1行的资料已被其它用户删除或修改,不能保存!").arg(west + 1)));
    // Only the row the other seat left: the new 05 row was refused along with the edit, since the
    // commit is all or nothing.
    EXPECT_EQ(Count(U("区域代码")), 1);
    EXPECT_EQ(Areas(U("城郊")), 0);
    EXPECT_EQ(Shown(w, west, U("建设费用")), U("90"));
    // The refused edit and the new row are still held, ready for another try.
    EXPECT_TRUE(w->Model().HasChanges());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(GridWindow, AnotherSeatWritingMeanwhileKeepsTheChangesForLater)
{
    // The other seat starts before this one connects, as another computer would.
    ModDatabase::CloseDb();
    // CloseDb above lets the forked seat open the file and begin its transaction before this
    // process connects.
    const QString file = sDataPath;
    // The child opens the file, changes row 02 inside a transaction, reports 'w', then waits for a
    // word from this side before rolling back, so its uncommitted write stands while this seat
    // saves.
    testenv::ForkedSeat seat([file](int in, int out) {
        dao::Workspace ws;
        dao::DatabasePtr db = ws.OpenDatabase(file, DbPassword());
        dao::Transaction tx(ws);
        db->Execute(QStringLiteral(R"(UPDATE "区域代码" SET "说明" = '另一座席' WHERE "区域代码" = '02')"));
        testenv::ForkedSeat::Tell(out, 'w');
        testenv::ForkedSeat::Hear(in);
        tx.Rollback();
        return 0;
    });
    // Waits until the other seat holds its write, so the save below meets it.
    ASSERT_EQ(seat.Receive(), 'w');
    ASSERT_EQ(ModDatabase::ConnectDb().state, ModDatabase::DbState::Ready);
    // Logs in again on the new connection, as the fixture does after its first connect.
    LogIn(U("管理员"));
    // A short busy timeout, so the blocked save gives up quickly instead of waiting on the other
    // seat.
    wsMain->SetBusyTimeout(300);

    fZiLiaoSet* w = Open(kAreas, U("区域代码"));
    Type(w, 0, U("单位"), U("水厂"));
    w->cmdSave->click();
    EXPECT_TRUE(notices.Has(U("其它用户正在修改数据,请稍后再保存!所做的修改仍然保留。"), sndWarning));
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_EQ(Shown(w, 0, U("单位")), U("水厂"));

    // 'g' lets the child roll back and exit; Wait returns its exit code, and the same save then
    // goes through.
    seat.Send('g');
    EXPECT_EQ(seat.Wait(), 0);
    w->cmdSave->click();
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_EQ(Count(U("区域代码"), U("\"单位\" = '水厂'")), 1);
}

TEST_F(GridWindow, TheLastAdministratorCannotBeLost)
{
    struct Case {
        const char* name;
        const QString source;
        const char* caption;
        const char* keyColumn;
        const char* key;
        const char* column;
        const char* value;
    };
    // Two routes to losing the last holder of 权限设置: moving the administrator to the cashiers'
    // level, or taking the right from the administrators' level.
    const Case cases[] = {
        {"the administrator moved to the cashiers' level", kUsers, "人员设置", "姓名", "管理员", "权限级别", "收费员"},
        {"the administrators' level without 权限设置", U("权限设置"), "权限设置", "权限级别", "管理员", "权限设置", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        fZiLiaoSet* w = Open(c.source, U(c.caption));
        const int line = LineOf(w, U(c.keyColumn), U(c.key));
        ASSERT_GE(line, 0);
        Type(w, line, U(c.column), U(c.value));
        // A harmless second change on the same line, in 备注 for the operators' grid or 用户设置 for the
        // rights grid, to show the refusal drops it as well.
        Type(w, line, w->Model().Columns().last().name == U("备注") ? U("备注") : U("用户设置"),
             w->Model().Columns().last().name == U("备注") ? U("改") : U("1"));
        w->cmdOk->click();
        EXPECT_TRUE(notices.Has(U("至少要保留一个具有'权限设置'权限的人员!"), sndError));
        EXPECT_TRUE(w->isVisible());
        // Both the operator's level and the level's right are unchanged in the file.
        EXPECT_EQ(Stored(U(R"(SELECT "权限级别" FROM "SysUser" WHERE "姓名" = '管理员')")).toString(), U("管理员"));
        EXPECT_EQ(Stored(U(R"(SELECT "权限设置" FROM "权限设置" WHERE "权限级别" = '管理员')")).toInt(), 1);
        EXPECT_EQ(Count(U("SysUser"), U("\"备注\" IS NOT NULL")), 0);
        w->cmdCancel->click();
    }
    // With another operator given the administrators' level first, the first one may move.
    fZiLiaoSet* w = Open(kUsers, U("人员设置"));
    // Both changes go in one commit, and 张三's promotion leaves an administrator, so the move is
    // allowed.
    Type(w, LineOf(w, U("姓名"), U("管理员")), U("权限级别"), U("收费员"));
    Type(w, LineOf(w, U("姓名"), U("张三")), U("权限级别"), U("管理员"));
    w->cmdOk->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Stored(U(R"(SELECT "权限级别" FROM "SysUser" WHERE "姓名" = '张三')")).toString(), U("管理员"));
}

// The initial-password dialog as an operator answers it: each pair typed and OK.
struct PasswordHand {
    // Tried in order until the dialog accepts one; refusals gets the message shown for each pair
    // it refused.
    QList<QPair<QString, QString>> pairs;   // "<cancel>" as the first cancels
    QStringList refusals;                   // what the dialog said to each refused pair
    QStringList names;
    int shown = 0;
    void operator()(QWidget* modal)
    {
        // ModalHand hands over every modal window; only the initial-password dialog is answered
        // here.
        auto* d = qobject_cast<fChuShiMiMa*>(modal);
        if (!d)
            return;
        ++shown;
        names << d->lblName->text();
        for (const auto& [first, second] : pairs) {
            if (first == QLatin1String("<cancel>")) {
                // The cancel click is queued on a zero timer, so it runs from the event loop after
                // this call has returned.
                QTimer::singleShot(0, d, [d] { d->cmdCancel->click(); });
                return;
            }
            // Both fields must hide what is typed.
            EXPECT_EQ(d->txtPassword->echoMode(), QLineEdit::Password);
            EXPECT_EQ(d->txtConfirm->echoMode(), QLineEdit::Password);
            d->txtPassword->setText(first);
            d->txtConfirm->setText(second);
            d->cmdOk->click();
            if (d->result() == QDialog::Accepted)
                return;
            refusals << d->lblMsg->text();
        }
    }
};

TEST_F(GridWindow, ANewOperatorGetsALevelAndAPasswordHeCanLogInWith)
{
    fZiLiaoSet* w = Open(kUsers, U("人员设置"));
    const int line = w->Model().Rows().size();
    Type(w, line, U("编号"), U("03"));
    Type(w, line, U("权限级别"), U("收费员"));
    Type(w, line, U("姓名"), U("李四"));

    // Cancelled: nothing written, the new row still held.
    {
        PasswordHand hand{{{U("<cancel>"), QString()}}};
        // std::ref lets shown, names and refusals be read here afterwards rather than in a copy
        // held by ModalHand.
        testenv::ModalHand modal(std::ref(hand));
        w->cmdOk->click();
        EXPECT_EQ(hand.shown, 1);
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Count(U("SysUser"), U("\"姓名\" = '李四'")), 0);
    EXPECT_EQ(Shown(w, line, U("姓名")), U("李四"));

    // The empty pair and the mismatched pair are refused in turn, and the third pair is accepted.
    PasswordHand hand{{{QString(), QString()}, {U("ab12"), U("ab13")}, {U("ab12"), U("ab12")}}};
    {
        testenv::ModalHand modal(std::ref(hand));
        w->cmdOk->click();
    }
    EXPECT_EQ(hand.refusals, (QStringList{U("密码不能为空!"), U("两次输入的密码不一致,请重新输入!")}));
    EXPECT_TRUE(hand.names.value(0).contains(U("李四")));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Stored(U(R"(SELECT "权限级别" FROM "SysUser" WHERE "姓名" = '李四')")).toString(), U("收费员"));
    const QVariant stored = Stored(U(R"(SELECT "Password" FROM "SysUser" WHERE "姓名" = '李四')"));
    // The dialog's password is stored as a hash, and it matches ab12 but not the refused ab13.
    EXPECT_TRUE(OperatorPassword::IsHashed(stored.toString()));
    EXPECT_TRUE(OperatorPassword::Matches(stored, U("ab12")));
    EXPECT_FALSE(OperatorPassword::Matches(stored, U("ab13")));
    // The grid never held a password.
    EXPECT_EQ(w->Model().ColumnOf(U("Password")), -1);
}

TEST_F(GridWindow, AnOperatorsNameIsStoredTrimmedAndLooksLikeNoOther)
{
    struct Case {
        const char* name;
        QString typed;
        QString stored;   // the name written, "" when refused
        QString notice;   // after "第<line>行'姓名'"
    };
    // Names are trimmed before they are compared, so " 管理员 " clashes with the administrator; an
    // invisible or stray combining character is refused; a letter with a separate accent is
    // expected to be stored as the composed é.
    const Case cases[] = {
        {"blanks around a new name", U(" 李四 "), U("李四"), QString()},
        {"the administrator's name with blanks", U(" 管理员 "), QString(), U("的'管理员'") + kInvalid},
        {"a zero-width space inside", U("管\u200B理员"), QString(), U("含有看不见的字符(U+200B),请删去后再保存!")},
        {"an accent after the administrator's name", U("管理员\u0301"), QString(),
         U("含有单独的附加符号(U+0301),请删去后再保存!")},
        {"a letter and its accent typed apart", U("Jose\u0301"), U("Jos\u00E9"), QString()},
    };
    // Each case gets the next key, zero-padded to two digits: 3 gives "03" and 4 gives "04";
    // refused cases use up a number as well.
    int key = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        // The operator count before the case, to prove a refused name adds nobody.
        const long operators = Count(U("SysUser"));
        fZiLiaoSet* w = Open(kUsers, U("人员设置"));
        const int line = w->Model().Rows().size();
        const QString number = QStringLiteral("%1").arg(key++, 2, 10, QLatin1Char('0'));
        Type(w, line, U("编号"), number);
        Type(w, line, U("权限级别"), U("收费员"));
        Type(w, line, U("姓名"), c.typed);
        PasswordHand hand{{{U("pw"), U("pw")}}};
        testenv::ModalHand modal(std::ref(hand));
        w->cmdOk->click();
        if (c.stored.isEmpty()) {
            // Refused before the password is asked; nobody new in the login list.
            EXPECT_EQ(hand.shown, 0);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(notices.Texts(), QStringList{U("第%1行'姓名'").arg(line + 1) + c.notice});
            EXPECT_EQ(Count(U("SysUser")), operators);
            w->cmdCancel->click();
            continue;
        }
        // The password dialog names the operator as he will be stored, in quotes.
        EXPECT_TRUE(hand.names.value(0).contains(U("'") + c.stored + U("'")));
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Stored(U(R"(SELECT "姓名" FROM "SysUser" WHERE "编号" = ?)"), {number}).toString(), c.stored);
    }
}

TEST_F(GridWindow, NobodyHandlesOperatorsAtALevelWithRightsHeLacks)
{
    // From here on the checks run under 张三's rights, not the administrator's.
    LogIn(U("张三"));   // the cashiers' level: 人员设置 and 业务查询 only
    struct Case {
        const char* name;
        std::function<void(fZiLiaoSet*)> edit;
        const char* level;
        const char* who;
    };
    // Each edit would make, raise or touch an operator at a level whose rights 张三 lacks.
    const Case cases[] = {
        {"a new operator at the administrators' level",
         [](fZiLiaoSet* w) {
             const int line = w->Model().Rows().size();
             Type(w, line, U("编号"), U("03"));
             Type(w, line, U("权限级别"), U("管理员"));
             Type(w, line, U("姓名"), U("王五"));
         },
         "管理员", "王五"},
        {"his own row raised to the administrators' level",
         [](fZiLiaoSet* w) { Type(w, LineOf(w, U("姓名"), U("张三")), U("权限级别"), U("管理员")); }, "管理员", "张三"},
        {"the administrator's remark changed",
         [](fZiLiaoSet* w) { Type(w, LineOf(w, U("姓名"), U("管理员")), U("备注"), U("改")); }, "管理员", "管理员"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.Restart();
        fZiLiaoSet* w = Open(kUsers, U("人员设置"));
        c.edit(w);
        PasswordHand hand{{{U("pw"), U("pw")}}};
        testenv::ModalHand modal(std::ref(hand));
        w->cmdOk->click();
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(notices.list.size(), 1u);
        EXPECT_EQ(notices.list.front().sound, sndError);
        // The notice names both the level and the operator concerned.
        EXPECT_TRUE(notices.list.front().text.contains(U("'") + U(c.level) + U("'")));
        EXPECT_TRUE(notices.list.front().text.contains(U("'") + U(c.who) + U("'")));
        // Still one administrator, two operators and no remark: nothing of the refused case was
        // written.
        EXPECT_EQ(Count(U("SysUser"), U("\"权限级别\" = '管理员'")), 1);
        EXPECT_EQ(Count(U("SysUser")), 2);
        EXPECT_EQ(Count(U("SysUser"), U("\"备注\" IS NOT NULL")), 0);
        w->cmdCancel->click();
    }
    // Nor may he delete himself.
    notices.Restart();
    fZiLiaoSet* self = Open(kUsers, U("人员设置"));
    SelectLines(self, LineOf(self, U("姓名"), U("张三")), LineOf(self, U("姓名"), U("张三")));
    self->Menu()->EnableBlock(true);
    self->Menu()->mnuDelete->trigger();
    self->cmdOk->click();
    // Deleting the operator now logged in is refused by name.
    EXPECT_TRUE(notices.Has(U("不能删除正在使用系统的操作员'张三'!"), sndError));
    EXPECT_EQ(Count(U("SysUser"), U("\"姓名\" = '张三'")), 1);
    self->cmdCancel->click();
    // At his own level he may add a colleague.
    fZiLiaoSet* w = Open(kUsers, U("人员设置"));
    const int line = w->Model().Rows().size();
    Type(w, line, U("编号"), U("03"));
    Type(w, line, U("权限级别"), U("收费员"));
    Type(w, line, U("姓名"), U("王五"));
    PasswordHand hand{{{U("pw"), U("pw")}}};
    testenv::ModalHand modal(std::ref(hand));
    // Another operator at his own level is allowed, once the password is given.
    w->cmdOk->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Count(U("SysUser"), U("\"姓名\" = '王五'")), 1);
}

}  // namespace
