// The password window as a person sees it on the smallest screen the offices
// use, 1024 × 768: the whole window fits and every caption shows whole. With
// TUNVEX_SHOTS set to a folder the picture is saved there.
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "admin/fZiLiaoMiMa.h"
#include "fZiLiaoMiMaTestSupport.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using namespace passtest;

SCREENS_TEST_F(Operators, PasswordWindow)
{
    main->resize(1024, 768);
    LogIn(kJia);
    fZiLiaoMiMa w(main.get());
    w.Form_Load();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::keyClicks(w.txtMiMaOld, QStringLiteral("jia"));
    QTest::keyClicks(w.txtNewMiMa, QStringLiteral("Jia-new"));
    const QRect frame = w.frameGeometry();
    EXPECT_LE(frame.width(), 1024);
    EXPECT_LE(frame.height(), 768);
    EXPECT_EQ(screencheck::Clipped(&w).join(QLatin1Char('|')).toStdString(), "");
    screencheck::Shot(&w, QStringLiteral("密码设置"));
}
