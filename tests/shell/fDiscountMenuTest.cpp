// The settings menu's "授权优惠(&S)" and "时段优惠(&H)": each asks the right
// 优惠金设置 and then shows its window modeless over the main window, with
// the focus; an operator without the right gets the refusal and no window.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "business/fShiDuanYouHui.h"
#include "business/fShouQian.h"
#include "MenuSession.h"
#include "core/common/basGlobal.h"
#include "platform/dao/Dao.h"
#include "shell/fMain.h"
#include "support/Notices.h"
#include "widgets/cMsg.h"

namespace {

class DiscountMenus : public menutest::MenuSession {
protected:
    // The windows the two menu items opened are deleted here, ahead of the session's own teardown,
    // so no window from one test is still visible in the next.
    void TearDown() override
    {
        delete fShouQian::Instance();
        delete fShiDuanYouHui::Instance();
        MenuSession::TearDown();
    }
    // Returns every visible top-level window of the given class. A parented window still counts as
    // top level in Qt, so the windows shown over the main window are found too. Counting them
    // shows whether a second trigger opened a second window.
    template <class Window>
    static QList<Window*> Open()
    {
        QList<Window*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<Window*>(top); x && x->isVisible())
                out << x;
        return out;
    }
};

}  // namespace

TEST_F(DiscountMenus, EachItemOpensItsWindowOverTheMainWindowOnce)
{
    QAction* codes = w->Item(QStringLiteral("mnuSetShouQian"));
    QAction* period = w->Item(QStringLiteral("mnuShiDuanYouHui"));
    // The captions are checked first, so a lookup that found the wrong action fails here and not
    // at a later check.
    ASSERT_EQ(codes->text(), QStringLiteral("授权优惠(&S)"));
    ASSERT_EQ(period->text(), QStringLiteral("时段优惠(&H)"));
    ASSERT_TRUE(codes->isEnabled());
    ASSERT_TRUE(period->isEnabled());

    // The item is triggered twice, yet exactly one visible window is expected: the second trigger
    // must not open another.
    codes->trigger();
    codes->trigger();
    ASSERT_EQ(Open<fShouQian>().size(), 1);
    fShouQian* c = Open<fShouQian>().first();
    // The main window as parent and isModal false together mean the window stays modeless over the
    // main window.
    EXPECT_EQ(c->parentWidget(), w.get());
    EXPECT_FALSE(c->isModal());

    period->trigger();
    period->trigger();
    ASSERT_EQ(Open<fShiDuanYouHui>().size(), 1);
    fShiDuanYouHui* p = Open<fShiDuanYouHui>().first();
    EXPECT_EQ(p->parentWidget(), w.get());
    EXPECT_FALSE(p->isModal());
}

TEST_F(DiscountMenus, AnOperatorWithoutTheRightGetsNoWindow)
{
    // The rights are taken away before any item is triggered, so both items meet the refusal.
    WithoutRights();
    const QString refusal = QStringLiteral("对不起，您无'优惠金设置'权限!请通过管理员为您设置该权限!");
    for (const char* name : {"mnuSetShouQian", "mnuShiDuanYouHui"}) {
        SCOPED_TRACE(name);
        // Each item gets its own Notices, so each refusal is checked on the notices of that item
        // alone. SCOPED_TRACE names the item in a failure.
        testenv::Notices notices;
        w->Item(QString::fromLatin1(name))->trigger();
        EXPECT_TRUE(notices.Has(refusal, sndError));
    }
    // After both refusals, no window of either class may be visible.
    EXPECT_TRUE(Open<fShouQian>().isEmpty());
    EXPECT_TRUE(Open<fShiDuanYouHui>().isEmpty());
}
