// The settings menu's "电视滞纳金设置(&Y)": the formula editor over the TV
// levels, modal over the main window, behind the right 费用设置 (the formulas
// set what every subscriber pays, as the fee tables beside them do).
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "business/fyouhui.h"
#include "core/common/basGlobal.h"
#include "core/db/DbPassword.h"
#include "core/db/Schema.h"
#include "platform/dao/Dao.h"
#include "shell/fMain.h"
#include "support/ModalHand.h"
#include "support/Notices.h"
#include "support/TestEnv.h"
#include "widgets/cMsg.h"

TEST(FormulaEditorMenu, OpensTheEditorOverTheTvLevels)
{
    // The test sets the globals wsMain and dbMain itself rather than going through ModDatabase,
    // and releases them in reverse order at its end.
    const QString path = testenv::NewFolder("youhui-menu") + QStringLiteral("/tvdata.Dat");
    CreateEmptyDatabase(path, DbPassword());
    wsMain = std::make_shared<dao::Workspace>();
    dbMain = wsMain->OpenDatabase(path, DbPassword());
    // One level with a formula, so the editor has something to show.
    dbMain->Execute(QStringLiteral("INSERT INTO \"电视费用\" (\"级别代码\", \"级别名称\", \"滞纳金计算方式\") VALUES (?, ?, ?)"),
                    {QStringLiteral("01"), QStringLiteral("普通"), QStringLiteral("Q*D*0.001")});

    // The administrator at the seat.
    rSysUser = dbMain->OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenDynaset);
    // The menu's right check reads the global user recordset, which sits on the administrator.
    rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {QStringLiteral("管理员")});

    fMain w;
    QAction* item = w.Item(QStringLiteral("mnuSetKDYouHuESheZhi"));
    ASSERT_EQ(item->text(), QStringLiteral("电视滞纳金设置(&Y)"));
    ASSERT_TRUE(item->isEnabled());

    int opened = 0;
    QWidget* parent = nullptr;
    bool modal = false;
    QStringList levels;
    bool terminalRowThere = true;
    // The handler acts only on the formula editor. It records the editor's parent, whether it is
    // modal, and its level names.
    testenv::ModalHand hand([&](QWidget* window) {
        auto* editor = qobject_cast<fyouhui*>(window);
        if (!editor)
            return;
        ++opened;
        parent = editor->parentWidget();
        modal = editor->isModal();
        for (int i = 0; i < editor->cboName->count(); ++i)
            levels << editor->cboName->itemText(i);
        editor->rFeiYong->FindFirst(QStringLiteral("\"级别名称\" = ?"), {QStringLiteral("付终端")});
        // NoMatch after FindFirst means the editor's fee recordset holds no 付终端 row.
        terminalRowThere = !editor->rFeiYong->NoMatch();
        // Cancel is queued with a zero timer, so it runs in the editor's own event loop after the
        // handler returns.
        QTimer::singleShot(0, editor, [editor] { editor->cmdCancel->click(); });
    });
    // Without the right: the refusal, and no editor.
    dbMain->Execute(QStringLiteral("UPDATE \"权限设置\" SET \"费用设置\" = 0"));
    {
        testenv::Notices notices;
        // With the right switched off, triggering the menu item shows the refusal notice and opens
        // no editor.
        item->trigger();
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(notices.Has(QStringLiteral("对不起，您无'费用设置'权限!请通过管理员为您设置该权限!"), sndError));
    }
    dbMain->Execute(QStringLiteral("UPDATE \"权限设置\" SET \"费用设置\" = 1"));
    item->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(parent, &w);
    EXPECT_TRUE(modal);
    // The editor offers 增机 as well as 普通, although the test inserted only 普通.
    EXPECT_EQ(levels, QStringList({"增机", "普通"}));
    EXPECT_FALSE(terminalRowThere);

    // Without any level there is nothing to edit.
    dbMain->Execute(QStringLiteral("DELETE FROM \"电视费用\""));
    {
        testenv::Notices notices;
        // With the level table empty, a warning is shown instead, and opened stays 1.
        item->trigger();
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(notices.Has(QStringLiteral("必须设置级别代码！"), sndWarning));
    }

    // The recordset goes first, then the database, then the workspace, the reverse of opening.
    rSysUser.reset();
    dbMain->Close();
    dbMain.reset();
    wsMain.reset();
}
