// The saved-query window: what it lists, 删除 and its question, saving a new
// query under a name (cancelled, too long, taken), the column picker in its
// saved-query mode, running a table or a saved query in the result list, and
// a stored statement changed behind the program's back.
#include "QueriesTestSupport.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QListWidget>

#include "platform/Dialogs.h"
#include "platform/querybuilder/QueryBuilder.h"
#include "platform/querybuilder/QueryText.h"
#include "queries/QueryNames.h"
#include "queries/fQuery.h"
#include "queries/fToList.h"
#include "support/FakeFrame.h"
#include "support/Notices.h"

using querytest::ConnectedDb;

namespace {

const QString kSaved = QStringLiteral("本月新装");
const QString kSavedSql = QStringLiteral("SELECT \"用户编号\", \"用户名称\" FROM \"用户资料\" WHERE \"区域名称\" = '城东'");
const QString kCondition = QStringLiteral(" WHERE \"区域名称\" = '城东'");

class SavedQueries : public ConnectedDb {
protected:
    void SetUp() override
    {
        ConnectedDb::SetUp();
        dbMain->Execute(QStringLiteral(
            "INSERT INTO \"用户资料\" (\"流水号\", \"用户编号\", \"用户名称\", \"区域名称\") VALUES "
            "('000001', 'A0001', '张三', '城东'), ('000002', 'A0002', '李四', '河西'), ('000003', 'A0003', '王五', '城东')"));
        dbMain->CreateQueryDef(kSaved, kSavedSql);
        fQuery::Show();
        w = fQuery::Existing();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        delete fQuery::Existing();
        sListMode.clear();
        ConnectedDb::TearDown();
    }

    QTreeWidgetItem* item(const QString& name) const
    {
        for (int r = 0; r < w->Lvw->RowCount(); ++r)
            if (fQuery::ItemName(w->Lvw->Row(r)) == name)
                return w->Lvw->Row(r);
        return nullptr;
    }
    void select(const QString& name)
    {
        QTreeWidgetItem* it = item(name);
        ASSERT_NE(it, nullptr) << name.toStdString();
        w->Lvw->setCurrentItem(it);
        w->Lvw_ItemClick(it);
    }
    // What the builder hands over when it closes on 用户资料 with a condition.
    void chosen()
    {
        w->Src = querybuilder::ReadSource(*dbMain, QStringLiteral("用户资料"));
        w->R = dbMain->OpenRecordset(QStringLiteral("SELECT * FROM \"用户资料\""), dao::dbOpenPaged);
        w->bHideCol = QList<bool>(w->R->Fields().Count() + 1, false);
        w->sCondition = kCondition;
    }
    QStringList savedNames() const
    {
        QStringList names;
        for (const dao::QueryDef& q : dbMain->QueryDefs())
            names << q.Name;
        return names;
    }

    testenv::FakeFrame frame;
    fQuery* w = nullptr;
};

// The tables an operator may look at (T) and the saved queries (Q), never
// the program's tables with Latin names; one window, the current list.
TEST_F(SavedQueries, ListsTablesAndSavedQueries)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("查询报表"));
    EXPECT_EQ(frame.children, QList<QWidget*>{w});
    ASSERT_NE(item(QStringLiteral("用户资料")), nullptr);
    EXPECT_EQ(fQuery::ItemMark(item(QStringLiteral("用户资料"))), QStringLiteral("T"));
    ASSERT_NE(item(kSaved), nullptr);
    EXPECT_EQ(fQuery::ItemMark(item(kSaved)), QStringLiteral("Q"));
    for (const char* hidden : {"System", "SysUser", "PrintSetup", "youhui", "QueryDefs"})
        EXPECT_EQ(item(QString::fromLatin1(hidden)), nullptr) << hidden;
    EXPECT_FALSE(w->cmdNewTable->isEnabled());

    const int rows = w->Lvw->RowCount();
    fQuery::Show();
    EXPECT_EQ(fQuery::Existing(), w);
    EXPECT_EQ(w->Lvw->RowCount(), rows);

    w->Form_Activate();
    EXPECT_EQ(objLvw, w->Lvw);
    EXPECT_EQ(w->Lvw->Tag.toString(), QStringLiteral("数据报表一览"));
}

// An operator without 权限设置 is offered neither the rights nor the log,
// to look at or to build on, nor a saved query that reads them as a source
// to build on; everything else stays offered.
TEST_F(SavedQueries, OffersOnlyWhatTheOperatorMayRead)
{
    dbMain->CreateQueryDef(QStringLiteral("操作记录"), QStringLiteral("SELECT * FROM \"上机日志\""));
    dbMain->CreateQueryDef(QStringLiteral("权限一览"),
                           QStringLiteral("SELECT \"用户编号\" FROM \"用户资料\" WHERE \"用户名称\" IN "
                                          "(SELECT \"权限级别\" FROM \"权限设置\")"));
    const auto offered = [this] {
        delete fQuery::Existing();
        fQuery::Show();
        w = fQuery::Existing();
        QStringList rows, sources;
        for (int r = 0; r < w->Lvw->RowCount(); ++r)
            rows << fQuery::ItemName(w->Lvw->Row(r));
        w->cmdNew->click();
        if (w->P)
            for (int i = 0; i < w->P->cboView->count(); ++i)
                sources << w->P->cboView->itemText(i);
        delete w->P;
        return std::pair{rows, sources};
    };

    const auto [allRows, allSources] = offered();
    for (const char* name : {"用户资料", "权限设置", "上机日志", "本月新装", "操作记录", "权限一览"}) {
        EXPECT_TRUE(allRows.contains(QString::fromUtf8(name))) << name;
        EXPECT_TRUE(allSources.contains(QString::fromUtf8(name))) << name;
    }

    dbMain->Execute(QStringLiteral("INSERT INTO \"权限设置\" (\"编号\", \"权限级别\", \"业务查询\", \"权限设置\") "
                                   "VALUES ('09', '查询员', 1, 0)"));
    rSysUser->Edit();
    rSysUser->SetValue(QStringLiteral("权限级别"), QStringLiteral("查询员"));
    rSysUser->Update();
    const auto [rows, sources] = offered();
    for (const char* name : {"权限设置", "上机日志"}) {
        EXPECT_FALSE(rows.contains(QString::fromUtf8(name))) << name;
        EXPECT_FALSE(sources.contains(QString::fromUtf8(name))) << name;
    }
    for (const char* name : {"操作记录", "权限一览"}) {
        EXPECT_TRUE(rows.contains(QString::fromUtf8(name))) << name;   // listed: running it is refused
        EXPECT_FALSE(sources.contains(QString::fromUtf8(name))) << name;
    }
    for (const char* name : {"用户资料", "收费资料", "本月新装"}) {
        EXPECT_TRUE(rows.contains(QString::fromUtf8(name))) << name;
        EXPECT_TRUE(sources.contains(QString::fromUtf8(name))) << name;
    }
}

// 删除 is for saved queries only; No keeps the query and its row; Yes
// deletes both and disables 删除 again.
TEST_F(SavedQueries, DeleteAsksFirst)
{
    EXPECT_FALSE(w->cmdDel->isEnabled());
    select(kSaved);
    EXPECT_TRUE(w->cmdDel->isEnabled());
    select(QStringLiteral("用户资料"));
    EXPECT_FALSE(w->cmdDel->isEnabled());

    select(kSaved);
    platform::ScriptedDialogs no({QStringLiteral("No")});
    w->cmdDel->click();
    ASSERT_EQ(no.Requests().size(), 1);
    EXPECT_EQ(no.Requests()[0].text, QStringLiteral("真的删除查询 '本月新装'"));
    EXPECT_EQ(no.Requests()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(savedNames(), QStringList{kSaved});
    EXPECT_NE(item(kSaved), nullptr);
    EXPECT_TRUE(w->cmdDel->isEnabled());

    platform::ScriptedDialogs yes({QStringLiteral("Yes")});
    w->cmdDel->click();
    EXPECT_TRUE(savedNames().isEmpty());
    EXPECT_EQ(item(kSaved), nullptr);
    EXPECT_FALSE(w->cmdDel->isEnabled());
}

// The name box after the picker's 确定: a cancel, an empty name, a name over
// 64 characters and a name taken save nothing and list nothing; a good name
// is saved whole with the statement and listed (cut to 40 characters).
TEST_F(SavedQueries, NamingANewQuery)
{
    const QString sToOut = QStringLiteral("SELECT \"用户编号\", \"用户名称\"");
    const QString long50 = QString(50, QChar(u'查'));
    const struct {
        const char* name;
        QString answer;
        bool saved;
        QString notice;   // the start of the one notice, empty for none
    } cases[] = {
        {"cancelled", QStringLiteral("<cancel>"), false, QString()},
        {"empty", QString(), false, QString()},
        {"blanks", QStringLiteral("   "), false, QString()},
        {"70 characters", QString(70, QChar(u'名')), false, QStringLiteral("查询的名字不能超过64个字符!")},
        {"taken", kSaved, false, QStringLiteral("对象 '本月新装' 已存在。")},
        {"taken by a table", QStringLiteral("用户资料"), false, QStringLiteral("对象 '用户资料' 已存在。")},
        {"a good name", QStringLiteral("城东用户"), true, QString()},
        {"50 characters", long50, true, QString()},
    };
    chosen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = savedNames();
        const int rows = w->Lvw->RowCount();
        platform::ScriptedDialogs dialogs({c.answer});
        testenv::Notices notices;
        EXPECT_EQ(w->doBuildQurey(sToOut), c.saved);
        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests()[0].kind, platform::DialogKind::Input);
        EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("输入查询的名字:"));
        EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("查询来自于用户资料"));
        if (c.notice.isEmpty()) {
            EXPECT_TRUE(notices.list.empty()) << notices.Texts().join('|').toStdString();
        } else {
            ASSERT_EQ(notices.list.size(), 1u);
            EXPECT_TRUE(notices.list[0].text.startsWith(c.notice)) << notices.list[0].text.toStdString();
        }
        if (!c.saved) {
            EXPECT_EQ(savedNames(), before);
            EXPECT_EQ(w->Lvw->RowCount(), rows);
            continue;
        }
        EXPECT_EQ(w->Lvw->RowCount(), rows + 1);
        const std::optional<dao::QueryDef> q = dbMain->GetQueryDef(c.answer);
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->SQL, sToOut + QStringLiteral(" FROM \"用户资料\"") + kCondition);
        QTreeWidgetItem* it = item(c.answer);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(fQuery::ItemMark(it), QStringLiteral("Q"));
        EXPECT_EQ(it->text(0), c.answer.left(40));
    }

    // The query listed cut runs and deletes by its whole name.
    select(long50);
    w->cmdRun->click();
    ASSERT_NE(fPView::Existing(), nullptr);
    EXPECT_EQ(fPView::Existing()->windowTitle(), QString(40, QChar(u'查')) + QStringLiteral("  总数: 2"));
    platform::ScriptedDialogs yes({QStringLiteral("Yes")});
    w->cmdDel->click();
    EXPECT_FALSE(savedNames().contains(long50));
}

// The picker in the saved-query mode: modal use, 输出 disabled; the ticked
// fields, quoted, become the new query's field list; fewer than 2 are
// refused before a name is asked.
TEST_F(SavedQueries, PickerChoosesTheFieldsOfANewQuery)
{
    chosen();
    sListMode = QStringLiteral("IsQuery");
    fToList p;
    EXPECT_FALSE(p.CmdList->isEnabled());
    EXPECT_EQ(p.SourceName(), QStringLiteral("用户资料"));
    ASSERT_EQ(p.Lst->count(), w->R->Fields().Count());
    p.cmdClear->click();
    p.Lst->item(1)->setCheckState(Qt::Checked);   // 用户编号

    {
        platform::ScriptedDialogs dialogs({QStringLiteral("不该问")});
        testenv::Notices notices;
        p.CmdOk->click();
        EXPECT_TRUE(notices.Has(QStringLiteral("输出内容不能少于2项,不能创建查询!"), sndWarning));
        EXPECT_TRUE(dialogs.Requests().isEmpty());
        EXPECT_EQ(savedNames(), QStringList{kSaved});
    }

    p.Lst->item(2)->setCheckState(Qt::Checked);   // 用户名称
    platform::ScriptedDialogs dialogs({QStringLiteral("两项")});
    p.CmdOk->click();
    const std::optional<dao::QueryDef> q = dbMain->GetQueryDef(QStringLiteral("两项"));
    ASSERT_TRUE(q.has_value());
    EXPECT_EQ(q->SQL, QStringLiteral("SELECT \"用户编号\", \"用户名称\" FROM \"用户资料\"") + kCondition);
    EXPECT_NE(item(QStringLiteral("两项")), nullptr);
}

// A builder closed without a condition opens no picker.
TEST_F(SavedQueries, NoConditionNoPicker)
{
    bool cancel = false;
    w->P_FindUnload(QStringLiteral("SELECT * FROM \"用户资料\""), QString(), cancel);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->R, nullptr);
    EXPECT_TRUE(sListMode.isEmpty());
}

// 查看 opens a table or a saved query in the result list, every field
// shown, no subtotal row, under the row's text.
TEST_F(SavedQueries, RunsInTheResultList)
{
    select(kSaved);
    w->cmdRun->click();
    fPView* v = fPView::Existing();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("本月新装  总数: 2"));
    EXPECT_EQ(headers(v->Lvw), (QStringList{"用户编号", "用户名称"}));
    EXPECT_EQ(row(v->Lvw, 1), (QStringList{"A0003", "王五"}));
    EXPECT_EQ(v->iListSUM, 0);
    EXPECT_EQ(v->rFill->Type(), dao::dbOpenPaged);
    EXPECT_EQ(v->bHideCol, QList<bool>(3, false));

    select(QStringLiteral("用户资料"));
    w->cmdRun->click();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("用户资料  总数: 3"));
    EXPECT_EQ(v->Lvw->ColumnCount(), v->rFill->Fields().Count());
}

// A stored statement changed to read the operators' table is refused when
// it is run, and nothing opens.
TEST_F(SavedQueries, AChangedStatementIsRefused)
{
    dbMain->Execute(QStringLiteral("UPDATE \"QueryDefs\" SET \"SQL\" = ? WHERE \"Name\" = ?"),
                    {QStringLiteral("SELECT \"姓名\", \"Password\" FROM \"SysUser\""), kSaved});
    select(kSaved);
    testenv::Notices notices;
    w->cmdRun->click();
    EXPECT_EQ(fPView::Existing(), nullptr);
    EXPECT_EQ(notices.list.size(), 1u);
}

}  // namespace
