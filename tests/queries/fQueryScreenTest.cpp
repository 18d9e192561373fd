// The saved-query window and the column picker as a person sees them at
// 1024 × 768: every caption whole, the picker standing over the result list
// inside the screen. With TUNVEX_SHOTS set to a folder the pictures are saved
// there (the picker also with the list behind it).
#include "QueriesTestSupport.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "queries/fQuery.h"
#include "queries/fToList.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using querytest::ConnectedDb;

namespace {

class QueryScreens : public ConnectedDb {
protected:
    void TearDown() override
    {
        delete fToList::Existing();
        delete fQuery::Existing();
        sListMode.clear();
        ConnectedDb::TearDown();
    }
};

}  // namespace

SCREENS_TEST_F(QueryScreens, SavedQueryWindow)
{
    dbMain->CreateQueryDef(QStringLiteral("城东新装用户"), QStringLiteral("SELECT \"用户编号\", \"用户名称\" FROM \"用户资料\""));
    dbMain->CreateQueryDef(QStringLiteral("本月缴费明细"), QStringLiteral("SELECT \"收费编号\", \"用户编号\" FROM \"收费资料\""));
    fQuery::Show();
    fQuery* w = fQuery::Existing();
    ASSERT_NE(w, nullptr);
    w->resize(1024, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(screencheck::Clipped(w).join(QLatin1Char('|')).toStdString(), "");
    EXPECT_LE(w->Frame1->geometry().right(), w->width());
    screencheck::Shot(w, QStringLiteral("查询报表"));
}

SCREENS_TEST_F(QueryScreens, ColumnPickerOverTheResultList)
{
    addCharges(30);
    fPView* v = list(QStringLiteral("SELECT * FROM \"收费资料\""), QStringLiteral("电视收费资料"));
    ASSERT_NE(v, nullptr);
    v->resize(1024, 700);
    v->cmdListCol->click();
    fToList* p = fToList::Existing();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    EXPECT_EQ(screencheck::Clipped(p).join(QLatin1Char('|')).toStdString(), "");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(p->frameGeometry())) << p->frameGeometry().x() << "," << p->frameGeometry().y();
    screencheck::Shot(p, QStringLiteral("输出列表项"));
    const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
    if (!shots.isEmpty()) {
        QCoreApplication::processEvents();
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(QStringLiteral("输出列表项-列表.png")));
    }
}
