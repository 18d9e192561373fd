// The subscriber query dialogs and the arrears list as a person sees them at
// 1024 × 768: every caption whole, collapsed and with 高级 open, inside the
// screen. With TUNVEX_SHOTS set to a folder the pictures are saved there.
#include "SubscriberFixture.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

#include "queries/QueryForm.h"
#include "queries/SubscriberQueries.h"
#include "queries/fDlgUserBaoTingFind.h"
#include "queries/fDlgUserFind.h"
#include "queries/fDlgUserQianFeiFind.h"
#include "queries/fDlgUserQianYiFind.h"
#include "queries/fDlgUserQiangTingFind.h"
#include "queries/fDlgXinZhangFind.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

namespace {

using SubscriberScreens = subqtest::Subscribers;

// Load and show the dialog, then check it twice: collapsed, and after 高级 has been clicked. Each
// time, the captions cut off by their widgets must come to nothing, and a picture is taken. Only
// the expanded dialog is also checked against the primary screen, since 高级 makes it taller.
void look(fDlgUserQueryFrame* d, const QString& name)
{
    // Form_Load runs before show, so the check and the picture see the dialog with its lists
    // loaded.
    d->Form_Load();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Clipped gives a list of names; joined with '|' it reads "" only when the list is empty, and
    // otherwise the failure prints each clipped name.
    EXPECT_EQ(screencheck::Clipped(d).join(QLatin1Char('|')).toStdString(), "") << name.toStdString();
    screencheck::Shot(d, name);
    d->cmdAdvance->click();
    // Pending events run here so the expanded layout is in place before it is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(screencheck::Clipped(d).join(QLatin1Char('|')).toStdString(), "") << name.toStdString();
    // frameGeometry includes the window frame, so the title bar must also fit inside the screen.
    EXPECT_TRUE(screen.contains(d->frameGeometry())) << name.toStdString();
    screencheck::Shot(d, name + QStringLiteral("-高级"));
}

}  // namespace

SCREENS_TEST_F(SubscriberScreens, SubscriberQueryDialogs)
{
    {
        fDlgUserFind d(nullptr);
        look(&d, QStringLiteral("用户查询"));
        // Only 用户查询 has this check box; it swaps the keyword panel for the opening dates, so that
        // layout gets its own check and picture.
        d.cekKaiHuShiJian->click();
        EXPECT_EQ(screencheck::Clipped(&d).join(QLatin1Char('|')).toStdString(), "");
        screencheck::Shot(&d, QStringLiteral("用户查询-开户日期"));
    }
    {
        fDlgXinZhangFind d(nullptr);
        look(&d, QStringLiteral("新装用户查询"));
    }
    {
        fDlgUserQianYiFind d(nullptr);
        look(&d, QStringLiteral("迁移用户查询"));
    }
    {
        fDlgUserBaoTingFind d(nullptr);
        look(&d, QStringLiteral("报停用户查询"));
    }
    {
        fDlgUserQiangTingFind d(nullptr);
        look(&d, QStringLiteral("强停用户查询"));
    }
    {
        fDlgUserQianFeiFind d(nullptr);
        look(&d, QStringLiteral("未停用户欠费查询"));
    }
}

SCREENS_TEST_F(SubscriberScreens, ArrearsList)
{
    // A fixed today keeps the arrears list, and its picture, the same on every run.
    core::SetTodayForTests(QDate(2026, 6, 15));
    QComboBox levels;
    queries::LoadLevels(&levels, true);
    const queries::SubscriberList l = queries::QianFeiList({true, QDate(2026, 3, 10), {}});
    ShowQuery(l.statement.sql, l.title, l.iListSUM, l.iListSum1, l.iListSum2, l.statement.params);
    // ShowQuery leaves its list as the one fPView::Existing returns; without it the test stops
    // here.
    fPView* w = fPView::Existing();
    ASSERT_NE(w, nullptr);
    // At 700 high the list fits within the 768 of the screen it is checked for.
    w->resize(1024, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(screencheck::Clipped(w).join(QLatin1Char('|')).toStdString(), "");
    screencheck::Shot(w, QStringLiteral("电视欠费用户"));
}
