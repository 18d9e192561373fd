// The hand-over window as a person sees it at 1024 × 768, open and locked:
// the whole window fits and every caption shows whole. With TUNVEX_SHOTS set
// to a folder the pictures are saved there.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "admin/sCngCZY.h"
#include "fZiLiaoMiMaTestSupport.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using namespace passtest;

SCREENS_TEST_F(Operators, HandOverWindow)
{
    main->resize(1024, 768);
    sCngCZY w(main.get());
    w.Form_Load();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect frame = w.frameGeometry();
    EXPECT_LE(frame.width(), 1024);
    EXPECT_LE(frame.height(), 768);
    EXPECT_EQ(screencheck::Clipped(&w).join(QLatin1Char('|')).toStdString(), "");
    screencheck::Shot(&w, QStringLiteral("更换操作员"));

    Choose(w.CboCaoYuoYuan, kYi);
    QTest::keyClicks(w.TxtId, QStringLiteral("Yi"));
    w.cekLock->click();
    EXPECT_EQ(screencheck::Clipped(&w).join(QLatin1Char('|')).toStdString(), "");
    screencheck::Shot(&w, QStringLiteral("更换操作员-锁定"));
    QTest::keyClicks(w.TxtId, QStringLiteral("-9"));
    w.CmdOk->click();
    EXPECT_FALSE(w.isVisible());
}
