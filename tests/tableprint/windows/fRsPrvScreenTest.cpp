// The table print preview as a person sees it at 1024 × 768: the page at
// each of the three views with the layout panel floating over it, folded and
// once unfolded. With TUNVEX_SHOTS set to a folder the whole screen is
// saved there, so the floating panel shows beside the preview.
#include "fRsPrvFixture.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"
#include "tableprint/TableCanvas.h"
#include "tableprint/fRsDesen.h"

using previewtest::PreviewDb;

namespace {

class PreviewScreens : public PreviewDb {
protected:
    void look(fRsPrv* w, const QString& name)
    {
        QCoreApplication::processEvents();
        EXPECT_EQ(screencheck::Clipped(w->Desen).join(QLatin1Char('|')).toStdString(), "") << name.toStdString();
        EXPECT_TRUE(w->Desen->isVisible()) << name.toStdString();
        const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
        if (shots.isEmpty())
            return;
        // The window manager places both windows before the picture.
        QTest::qWait(300);
        screencheck::ShotScreen(name);
        // The canvas's pointer, four times its size on grey.
        QPixmap pointer(128, 128);
        pointer.fill(Qt::gray);
        QPainter p(&pointer);
        p.drawPixmap(pointer.rect(), w->V->cursor().pixmap());
        p.end();
        pointer.save(QDir(shots).filePath(name + QStringLiteral("-pointer.png")));
    }
};

}  // namespace

SCREENS_TEST_F(PreviewScreens, TablePreviewAtEachView)
{
    addCharges(60);
    main->show();
    fRsPrv* w = fRsPrv::Open(charges(), QStringLiteral("电视收费资料"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->Desen));
    EXPECT_TRUE(w->screen()->availableGeometry().contains(w->Desen->frameGeometry()));

    look(w, QStringLiteral("记录打印-1.0"));
    const char* views[] = {"记录打印-2.2", "记录打印-1.4"};
    for (const char* view : views) {
        QTest::mouseClick(w->V, Qt::LeftButton, {}, QPoint(5, 5));
        look(w, QString::fromUtf8(view));
    }
    if (w->Desen->cmdMore) {
        w->Desen->cmdMore->click();
        EXPECT_TRUE(w->screen()->availableGeometry().contains(w->Desen->frameGeometry()));
        look(w, QStringLiteral("记录打印-1.4-更多"));
    }
    w->close();
}
