// The table print preview: an empty result is refused, a result opens the
// preview maximised over the main window with the layout panel floating over
// it at the printed size, clicks on the canvas step through the three views
// and back, the bars move the page, and closing it takes the panel along
// with its settings saved.
#include "fRsPrvFixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include "platform/settings/Settings.h"
#include "platform/sound/AlertSound.h"
#include "support/Notices.h"
#include "tableprint/TableCanvas.h"
#include "tableprint/fRsDesen.h"
#include "widgets/fPopTip.h"

using previewtest::PreviewDb;

namespace {

class Preview : public PreviewDb {
protected:
    static QList<fRsPrv*> previews()
    {
        QList<fRsPrv*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<fRsPrv*>(w))
                out << p;
        return out;
    }

    static bool settingsSaved()
    {
        QFile ini(platform::SettingsFilePath(QStringLiteral("Kestrune")));
        return ini.open(QIODevice::ReadOnly)
               && QString::fromUtf8(ini.readAll()).contains(QStringLiteral("[RecordPrint]"));
    }
};

TEST_F(Preview, EmptyResultIsRefusedAndNothingOpens)
{
    testenv::Notices notices;
    EXPECT_EQ(fRsPrv::Open(charges(), QStringLiteral("电视收费资料")), nullptr);
    ASSERT_EQ(notices.list.size(), 1u);
    EXPECT_EQ(notices.list[0].text, QStringLiteral("没有打印内容!"));
    EXPECT_EQ(notices.list[0].sound, int(sndError));
    // The notice is the main window's: no preview stands to own it.
    int ownedByMain = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* tip = qobject_cast<fPopTip*>(t); tip && tip->objHost == main.get())
            ++ownedByMain;
    EXPECT_EQ(ownedByMain, 1);
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(Preview, OpensMaximisedWithThePanelAtThePrintedSize)
{
    addCharges(5);
    const dao::RecordsetPtr res = charges();
    fRsPrv* w = fRsPrv::Open(res, QStringLiteral("电视收费资料"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("记录打印"));
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), main.get());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(w->isVisible());

    ASSERT_NE(w->Desen, nullptr);
    EXPECT_EQ(w->Desen->parentWidget(), w);
    EXPECT_TRUE(w->Desen->isWindow());
    EXPECT_TRUE(w->Desen->isVisible());
    EXPECT_EQ(w->Desen->Res, res);
    EXPECT_EQ(w->Desen->L.sTitle, QStringLiteral("电视收费资料"));
    EXPECT_EQ(w->Desen->V, w->V);
    EXPECT_TRUE(w->Desen->bDraw);

    // 10 points at 96 dots an inch are realised as 13 pixels, 9.75 points:
    // the divisor 1.0 becomes 0.95 and the A4 page 836 × 1182 pixels.
    EXPECT_EQ(w->iZoomState, 3);
    EXPECT_NEAR(w->Desen->L.Bi, 0.95, 1e-9);
    EXPECT_EQ(w->V->size(), QSize(836, 1182));
    EXPECT_EQ(w->V->Page().size(), w->V->size());
    EXPECT_EQ(w->V->cursor().hotSpot(), QPoint(13, 13));
}

// Each click resizes the canvas to the page reduced by the new divisor and
// puts the bars where the page needs them; the third click is the first view
// again.
TEST_F(Preview, ThreeClicksComeBackToTheFirstView)
{
    addCharges(5);
    fRsPrv* w = fRsPrv::Open(charges(), QStringLiteral("列表"));
    ASSERT_NE(w, nullptr);
    w->showNormal();
    w->resize(700, 600);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->size(), QSize(700, 600));

    // Each divisor as the realised font size corrects it at 96 dots an inch
    // with the content size 10: 2.2 asks 4.55 points and gets 6 pixels (4.5
    // points), 1.4 asks 7.14 and gets 10 pixels (7.5 points).
    struct View {
        int state;
        double Bi;
        QSize canvas;
        QPoint hotSpot;
        bool vShown, hShown;
    };
    const View views[] = {
        {4, 2.156, {368, 521}, {15, 15}, false, false},
        {2, 1.54, {515, 729}, {15, 15}, true, false},
        {3, 0.95, {836, 1182}, {13, 13}, true, true},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.Bi);
        QTest::mouseClick(w->V, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(w->iZoomState, v.state);
        EXPECT_NEAR(w->Desen->L.Bi, v.Bi, 1e-9);
        EXPECT_EQ(w->V->size(), v.canvas);
        EXPECT_EQ(w->V->Page().size(), v.canvas);
        EXPECT_EQ(w->V->cursor().hotSpot(), v.hotSpot);
        EXPECT_EQ(w->vScr->isVisibleTo(w), v.vShown);
        EXPECT_EQ(w->hScr->isVisibleTo(w), v.hShown);
        if (!v.hShown) {
            EXPECT_GT(w->V->x(), 0);   // centred
        }
        EXPECT_EQ(w->V->y(), 0);
    }

    // The bars move the page and only move it.
    w->V->Page().fill(Qt::red);
    w->vScr->setValue(w->vScr->maximum());
    w->hScr->setValue(40);
    EXPECT_EQ(w->V->pos(), QPoint(-40, -w->vScr->maximum()));
    EXPECT_EQ(w->V->Page().pixelColor(0, 0), QColor(Qt::red));
    // At the end of the range the page's foot stands above the horizontal bar.
    EXPECT_EQ(w->V->geometry().bottom() + 1, w->hScr->y());

    // A wider window leaves room for the page's width: the page is centred
    // again left of the vertical bar.
    w->resize(1000, 600);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->hScr->isVisibleTo(w));
    EXPECT_EQ(w->V->x(), (1000 - w->V->width() - w->vScr->width()) / 2);
}

TEST_F(Preview, ClosingTakesThePanelAlongAndSavesIt)
{
    addCharges(5);
    struct Case {
        const char* name;
        bool byFrame;   // the main window goes, taking the preview with it
    };
    for (const Case c : {Case{"the preview closed", false}, Case{"the main window gone", true}}) {
        SCOPED_TRACE(c.name);
        if (!main)
            main = std::make_unique<QWidget>();
        SetMainWindow(main.get());
        QPointer<fRsPrv> w = fRsPrv::Open(charges(), QStringLiteral("电视收费资料"));
        ASSERT_FALSE(w.isNull());
        QPointer<fRsDesen> panel = w->Desen;
        // The panel's close box only hides it.
        panel->close();
        EXPECT_FALSE(panel.isNull());
        // What is saved from here on is saved by the closing.
        testenv::ClearSettings();
        ASSERT_FALSE(settingsSaved());
        if (c.byFrame) {
            SetMainWindow(nullptr);
            main.reset();
        } else {
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_TRUE(panel.isNull());
        EXPECT_TRUE(settingsSaved());
    }
}

TEST_F(Preview, ASecondResultReplacesTheOpenPreview)
{
    addCharges(5);
    QPointer<fRsPrv> first = fRsPrv::Open(charges(), QStringLiteral("电视收费资料"));
    ASSERT_FALSE(first.isNull());
    testenv::ClearSettings();
    QPointer<fRsPrv> second = fRsPrv::Open(charges(), QStringLiteral("宽带收费资料"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(settingsSaved());   // the first one's panel saved as it closed
    EXPECT_EQ(main->findChildren<fRsPrv*>().size(), 1);
    EXPECT_EQ(second->Desen->L.sTitle, QStringLiteral("宽带收费资料"));
}

}  // namespace

// More rows a page than the paper holds: the pages hold as many as fit, and
// the rows box says how many.
TEST_F(Preview, RowsThePaperCannotHoldAreNamedAtTheRowsBox)
{
    addCharges(200);
    fRsPrv* w = fRsPrv::Open(charges(), QStringLiteral("电视收费资料"));
    ASSERT_NE(w, nullptr);
    fRsDesen* p = w->Desen;
    EXPECT_EQ(p->txtRows->text(), QStringLiteral("41"));
    EXPECT_TRUE(p->txtRows->toolTip().isEmpty()) << "41 rows fit on A4";

    p->vsRows->setValue(41);   // 60 rows a page
    EXPECT_EQ(p->txtRows->text(), QStringLiteral("60"));
    static const QRegularExpression tip(QStringLiteral("^纸上每页只放得下(\\d+)行，按每页\\1行分页$"));
    const QRegularExpressionMatch m = tip.match(p->txtRows->toolTip());
    ASSERT_TRUE(m.hasMatch()) << p->txtRows->toolTip().toStdString();
    const int held = m.captured(1).toInt();
    EXPECT_LT(held, 60);
    EXPECT_GT(held, 41);
    EXPECT_EQ(p->vsRows->toolTip(), p->txtRows->toolTip());
    EXPECT_EQ(p->windowTitle(), QStringLiteral("打印记录集-设计  共%1页;第1页").arg(200 / held + 1));
}
