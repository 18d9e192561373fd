// The grid editor as a person sees it on a 1024 × 768 screen, for each of
// the seven tables the settings menu opens, with its pop-up menu, and the
// initial-password dialog of a new operator: nothing cut short. With
// TUNVEX_SHOTS set to a folder the pictures are saved there.
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include "GridTestSupport.h"
#include "admin/fChuShiMiMa.h"
#include "support/ModalHand.h"
#include "support/ScreenCheck.h"
#include "support/ScreensSuite.h"

using namespace gridtest;

namespace {

// Joins every text that screencheck::Clipped reports for the widget with '|'. An empty result
// means nothing is cut short, and a failed comparison with "" prints each clipped text.
QString ClippedText(QWidget* w)
{
    return screencheck::Clipped(w).join(QLatin1Char('|'));
}

void ScreenShot(QWidget* w, const QString& name)
{
    // Pictures are taken only when TUNVEX_SHOTS names a folder. Pending events are processed first
    // so the latest layout is painted, and grabWindow(0) captures the whole screen rather than
    // just the widget.
    const QString shots = qEnvironmentVariable("TUNVEX_SHOTS");
    if (shots.isEmpty())
        return;
    QCoreApplication::processEvents();
    if (QScreen* s = w->screen())
        s->grabWindow(0).save(QDir(shots).filePath(name + QStringLiteral(".png")));
}

}  // namespace

SCREENS_TEST_F(GridWindow, GridEditor)
{
    // The construction fee is switched off, so the area grid is checked with its tip label showing
    // as well.
    SaveSetting(U("Kestrune"), U("System"), U("cekJianSheFei"), U("0"));
    struct Case {
        const char* shot;
        QString source;
        const char* caption;
        bool bNew;
    };
    const Case cases[] = {
        {"设置-区域代码", kAreas, "区域代码", false},
        {"设置-小区代码", U("小区代码"), "小区代码", false},
        {"设置-电视费用", U("SELECT 级别代码,级别名称,初装费,维护费,付终端初装费,付终端维护费,说明 FROM 电视费用"), "电视费用", false},
        {"设置-业务费用", U("SELECT * FROM 业务费用"), "业务费用", true},
        {"设置-业务费用-按级别", U("SELECT 级别代码,级别名称,迁移费,报停费,复机费,过户费,补卡费,恢复费,销户费 FROM 电视费用"), "电视费用", true},
        {"设置-权限设置", U("权限设置"), "权限设置", false},
        {"设置-人员设置", kUsers, "人员设置", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        fZiLiaoSet* w = Open(c.source, U(c.caption), c.bNew);
        // Maximised on the smallest screen (without a window manager the
        // window is given the screen's size).
        w->showMaximized();
        QCoreApplication::processEvents();
        // The frame's extra width and height are taken off 1024 × 768 so that the outer frame
        // fills the screen exactly. For example, a 2-pixel border and a 30-pixel title leave a
        // 1020 × 736 client area.
        const QSize frameMargins = w->frameGeometry().size() - w->size();
        w->move(0, 0);
        w->resize(QSize(1024, 768) - frameMargins);
        QCoreApplication::processEvents();
        EXPECT_LE(w->frameGeometry().width(), 1024);
        EXPECT_LE(w->frameGeometry().height(), 768);
        EXPECT_EQ(ClippedText(w).toStdString(), "");
        // Every heading of the grid shows whole.
        for (int col = 0; col < w->Grid->columnCount(); ++col) {
            const QString head = w->Grid->horizontalHeaderItem(col)->text();
            // Each column must be at least as wide as its heading's text in the header's font, so
            // no heading is elided.
            EXPECT_GE(w->Grid->columnWidth(col), w->Grid->horizontalHeader()->fontMetrics().horizontalAdvance(head))
                << head.toStdString();
        }
        screencheck::Shot(w, U(c.shot));
        if (QString::fromUtf8(c.shot) == U("设置-区域代码")) {
            w->Grid->selectRow(1);
            // A global point inside the viewport is passed, so the pop-up menu opens over the
            // grid's cells.
            w->Grid_BlockSelected(w->Grid->viewport()->mapToGlobal(QPoint(60, 60)));
            EXPECT_TRUE(w->Menu()->mnuGrid->isVisible());
            ScreenShot(w, U("设置-区域代码-弹出菜单"));
            w->Menu()->mnuGrid->hide();
        }
        if (QString::fromUtf8(c.shot) == U("设置-人员设置")) {
            // Rows().size() is the index of the first spare line, just after the last stored row.
            const int line = w->Model().Rows().size();
            Type(w, line, U("编号"), U("03"));
            Type(w, line, U("权限级别"), U("收费员"));
            Type(w, line, U("姓名"), U("李四"));
            int shown = 0;
            // The two passwords differ, and OK is clicked before the checks and pictures. The
            // dialog is captured as it stands after that click, then cancelled on a later turn of
            // its own modal loop.
            testenv::ModalHand hand([&shown](QWidget* modal) {
                auto* d = qobject_cast<fChuShiMiMa*>(modal);
                if (!d)
                    return;
                ++shown;
                d->txtPassword->setText(U("abc"));
                d->txtConfirm->setText(U("abd"));
                d->cmdOk->click();
                EXPECT_EQ(ClippedText(d).toStdString(), "");
                screencheck::Shot(d, U("设置-人员设置-初始密码"));
                ScreenShot(d, U("设置-人员设置-初始密码-屏幕"));
                QTimer::singleShot(0, d, [d] { d->cmdCancel->click(); });
            });
            w->cmdSave->click();
            // Saving the new operator's line must bring up exactly one initial-password dialog.
            EXPECT_EQ(shown, 1);
        }
        w->cmdCancel->click();
    }
}
