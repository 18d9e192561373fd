// The statistics menu's list tools from the main window: 用户身份查询 (the
// simple find, which asks 业务查询 itself), 空号查询 with its toolbar button
// 空号 (the right 空号查询) and 自定义查询 with its toolbar button 查询 (the
// right 业务查询), and 优惠授权查询 (the right 优惠金设置; its list the result
// list, one window). Each opens its one window, brought forward when it is
// open; an operator without the right gets the refusal and no window.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "queries/fDlgFind.h"
#include "queries/fPView.h"
#include "queries/fQuery.h"
#include "queries/ffanwei.h"
#include "MenuSession.h"
#include "support/Notices.h"
#include "widgets/cMsg.h"

namespace {

class QueriesMenu : public menutest::MenuSession {
protected:
    void TearDown() override
    {
        delete fDlgFind::Instance();
        delete ffanwei::Instance();
        delete fQuery::Existing();
        delete fPView::Existing();
        MenuSession::TearDown();
    }

public:
    template <class Window>
    static int Shown()
    {
        int n = 0;
        for (QWidget* top : QApplication::allWidgets())
            if (auto* x = qobject_cast<Window*>(top); x && x->isVisible())
                ++n;
        return n;
    }
};

struct Command {
    const char* item;
    int button;          // the toolbar button that repeats it, 0 none
    const char* right;
    std::function<int()> shown;
};

const Command kCommands[] = {
    {"mnuTjUserFind", 0, "业务查询", [] { return QueriesMenu::Shown<fDlgFind>(); }},
    {"mnuKongHaoChaXun", 8, "空号查询", [] { return QueriesMenu::Shown<ffanwei>(); }},
    {"mnuQuery", 15, "业务查询", [] { return QueriesMenu::Shown<fQuery>(); }},
    {"mnuTjYouHui", 0, "优惠金设置", [] { return QueriesMenu::Shown<fPView>(); }},
};

}  // namespace

TEST_F(QueriesMenu, EachCommandOpensItsOneWindow)
{
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.item);
        QAction* item = w->Item(QString::fromLatin1(c.item));
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        item->trigger();
        if (c.button) {
            ASSERT_TRUE(w->TbrButton(c.button)->isEnabled());
            w->TbrButton(c.button)->trigger();
        }
        QApplication::processEvents();
        EXPECT_EQ(c.shown(), 1);
    }
    EXPECT_EQ(ffanwei::Instance()->strTable, QStringLiteral("用户资料"));
    EXPECT_EQ(ffanwei::Instance()->strField, QStringLiteral("用户编号"));
}

TEST_F(QueriesMenu, AnOperatorWithoutTheRightGetsNoWindow)
{
    WithoutRights();
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.item);
        const QString refusal =
            QStringLiteral("对不起，您无'%1'权限!请通过管理员为您设置该权限!").arg(QString::fromUtf8(c.right));
        testenv::Notices notices;
        w->Item(QString::fromLatin1(c.item))->trigger();
        EXPECT_TRUE(notices.Has(refusal, sndError)) << notices.Texts().join(QLatin1Char('|')).toStdString();
        if (c.button) {
            notices.Restart();
            w->TbrButton(c.button)->trigger();
            EXPECT_TRUE(notices.Has(refusal, sndError));
        }
        QApplication::processEvents();
        EXPECT_EQ(c.shown(), 0);
    }
}
