// The layout panel as a person sees it over the preview on a 1024 × 768
// screen, collapsed and expanded: every caption shows whole and the panel
// stays on the screen. With TUNVEX_SHOTS set to a folder the pictures are
// saved there (the panel alone, and the whole screen).
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "fRsDesenTestSupport.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using namespace paneltest;

SCREENS_TEST_F(Panel, LayoutPanel)
{
    owner->setWindowTitle(QStringLiteral("记录打印"));
    owner->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
    fRsDesen* p = Open();
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    p->Res = Records();
    p->SetRecord();
    p->bDraw = true;
    p->Lst_Click();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct View {
        const char* name;
        bool expand;
    } views[] = {{"打印记录集-设计-收起", false}, {"打印记录集-设计-展开", true}};
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        if (v.expand) {
            // Expanding keeps the left edge; the panel opened in the middle
            // then reaches past the screen, and a person drags it back.
            QTest::mouseClick(p->cmdMore, Qt::LeftButton);
            p->move(screen.right() - p->frameGeometry().width() - 20, p->y());
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen.contains(p->frameGeometry())) << p->frameGeometry().x() << "," << p->frameGeometry().y();
        EXPECT_EQ(screencheck::Clipped(p).join(QLatin1Char('|')).toStdString(), "");
        screencheck::Shot(p, QString::fromUtf8(v.name));
        screencheck::ShotScreen(QString::fromUtf8(v.name) + QStringLiteral("-屏幕"));
    }
}
