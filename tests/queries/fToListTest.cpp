// The column picker on the result list: the ticks it shows and applies,
// the subtotal row it ends, the ticks kept per source and fetched again (Esc
// too), and the name they are kept under. The saved-query mode is in
// fQueryTest.cpp.
#include "QueriesTestSupport.h"

#include <QListWidget>
#include <QTest>

#include "platform/settings/Settings.h"
#include "queries/ListOut.h"
#include "queries/fToList.h"
#include "support/Notices.h"

using querytest::ConnectedDb;
using querytest::kCharges;

namespace {

const QString kThree =
    QStringLiteral("SELECT \"收费编号\", \"用户编号\", \"实缴合计\" FROM \"收费资料\" ORDER BY \"收费编号\"");

class Picker : public ConnectedDb {
protected:
    void TearDown() override
    {
        delete fToList::Existing();
        sListMode.clear();
        ConnectedDb::TearDown();
    }
    static QList<bool> ticks(std::initializer_list<int> t)
    {
        QList<bool> out;
        for (int v : t)
            out << (v != 0);
        return out;
    }
    static void tick(fToList* p, const QList<bool>& t)
    {
        for (int i = 0; i < t.size(); ++i)
            p->Lst->item(i)->setCheckState(t[i] ? Qt::Checked : Qt::Unchecked);
    }
};

// The picker lists the result's fields ticked as shown; applying hides the
// unticked ones; unticking every field leaves no columns and no rows.
TEST_F(Picker, TicksBecomeTheShownColumns)
{
    addCharges(3);
    fPView* w = list(kThree, QStringLiteral("收费"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdListCol->isEnabled());
    w->cmdListCol->click();
    fToList* p = fToList::Existing();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(sListMode, QStringLiteral("fPView"));
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->isModal());
    EXPECT_TRUE(p->CmdList->isEnabled());
    ASSERT_EQ(p->Lst->count(), 3);
    EXPECT_EQ(p->Lst->item(1)->text(), QStringLiteral("用户编号"));
    EXPECT_EQ(p->Ticks(), ticks({1, 1, 1}));

    tick(p, ticks({1, 0, 1}));
    p->CmdList->click();
    EXPECT_EQ(headers(w->Lvw), (QStringList{"收费编号", "实缴合计"}));
    EXPECT_EQ(w->bHideCol, (ticks({0, 1, 0, 0})));
    EXPECT_EQ(w->Lvw->RowCount(), 3);

    // Opened again: one picker, ticked as the list now shows.
    w->cmdListCol->click();
    EXPECT_EQ(fToList::Existing(), p);
    EXPECT_EQ(p->Ticks(), ticks({1, 0, 1}));

    p->cmdClear->click();
    EXPECT_EQ(p->Ticks(), ticks({0, 0, 0}));
    p->CmdOk->click();
    EXPECT_EQ(w->Lvw->ColumnCount(), 0);
    EXPECT_EQ(w->Lvw->RowCount(), 0);
    EXPECT_FALSE(p->isVisible());

    w->cmdListCol->click();
    p = fToList::Existing();
    p->cmdAllSel->click();
    p->CmdList->click();
    EXPECT_EQ(headers(w->Lvw), (QStringList{"收费编号", "用户编号", "实缴合计"}));
    EXPECT_EQ(w->Lvw->RowCount(), 3);
}

// A list with a "列表小计：" row loses it once the picker has applied its
// ticks, on this page and the next.
TEST_F(Picker, ApplyingEndsTheSubtotalRow)
{
    addCharges(150);
    fPView* w = list(kCharges, QStringLiteral("收费"), 1);
    ASSERT_EQ(w->Lvw->Text(100, 0), QStringLiteral("列表小计："));
    w->cmdListCol->click();
    fToList::Existing()->CmdList->click();
    EXPECT_EQ(w->iListSUM, 0);
    EXPECT_EQ(w->Lvw->RowCount(), 100);
    w->cmdNext->click();
    EXPECT_EQ(w->Lvw->RowCount(), 50);
    EXPECT_EQ(shown(w), QStringLiteral("101-150"));
}

// 保存 keeps every tick under the source name and the field's index; 获取
// (and Esc) brings them back and leaves the picker open; a source never
// saved ticks every field.
TEST_F(Picker, SavedTicksComeBack)
{
    addCharges(3);
    fPView* w = list(kThree, QStringLiteral("电视欠费用户"));
    w->cmdListCol->click();
    fToList* p = fToList::Existing();
    // A statement is no name: the list title stands for it.
    EXPECT_EQ(p->SourceName(), QStringLiteral("电视欠费用户"));
    tick(p, ticks({0, 1, 0}));
    p->cmdSave->click();
    EXPECT_EQ(GetSetting("Tunvex", "ListOut", QStringLiteral("电视欠费用户0")), QStringLiteral("False"));
    EXPECT_EQ(GetSetting("Tunvex", "ListOut", QStringLiteral("电视欠费用户1")), QStringLiteral("True"));

    p->cmdAllSel->click();
    p->cmdGet->click();
    EXPECT_EQ(p->Ticks(), ticks({0, 1, 0}));

    p->cmdAllSel->click();
    QTest::keyClick(p, Qt::Key_Escape);
    EXPECT_EQ(p->Ticks(), ticks({0, 1, 0}));
    EXPECT_TRUE(p->isVisible());

    // A value that is no Boolean leaves its tick as it is.
    SaveSetting("Tunvex", "ListOut", QStringLiteral("电视欠费用户2"), QStringLiteral("也许"));
    p->cmdAllSel->click();
    p->cmdGet->click();
    EXPECT_EQ(p->Ticks(), ticks({0, 1, 1}));

    list(kThree, QStringLiteral("从未保存过的列表"));
    w->cmdListCol->click();
    p = fToList::Existing();
    p->cmdClear->click();
    p->cmdGet->click();
    EXPECT_EQ(p->Ticks(), ticks({1, 1, 1}));
}

// The name the ticks are kept under.
TEST(ListOutSourceName, ShortSourceOrTheTitle)
{
    const struct {
        const char* name;
        QString source, title, expected;
    } cases[] = {
        {"a table", QStringLiteral("用户资料"), QStringLiteral("用户资料查询"), QStringLiteral("用户资料")},
        {"ten characters stay", QStringLiteral("0123456789"), QStringLiteral("标题"), QStringLiteral("0123456789")},
        {"a statement", QStringLiteral("SELECT * FROM x"), QStringLiteral("电视欠费用户"), QStringLiteral("电视欠费用户")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listout::SourceName(c.source, c.title), c.expected);
    }
}

}  // namespace
