// The commands of the 设置, 查看, 业务, 窗口 and 帮助 menus and the toolbar.
// Each checks its right (or the window it opens does) and opens one window;
// the menus run them through RunCommand, which reports what escapes.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

#include "admin/AdminCommands.h"
#include "admin/sBeiFen.h"
#include "business/fStart.h"
#include "business/fShiDuanYouHui.h"
#include "business/fShouQian.h"
#include "business/fYeWu.h"
#include "business/fyouhui.h"
#include "core/common/Rights.h"
#include "core/common/basGlobal.h"
#include "platform/printer/SeatPrinterDialog.h"
#include "queries/ShowQuery.h"
#include "shell/fAbout.h"
#include "shell/MainCommands.h"
#include "shell/fHelp.h"
#include "shell/fMain.h"
#include "widgets/cMsg.h"

void fMain::mnuBackUp_Click()
{
    ShowBackupWindow(this);
}

void fMain::mnuExitSystem_Click()
{
    close();
}

void fMain::mnuWindowCascade_Click()
{
    Arrange(0);
}

void fMain::mnuWindowTileHorizontal_Click()
{
    Arrange(1);
}

void fMain::mnuWindowTileVertical_Click()
{
    Arrange(2);
}

namespace {
// The least a child window can be made without its boxes running over one
// another: what its layout needs. Arranged smaller, the layout would squeeze
// its rows into each other; so the window keeps this size and the
// arrangement overlaps instead. (A window that places its boxes itself on a
// resize has no such least size and takes its place as given.)
QSize LeastSize(QMdiSubWindow* sub)
{
    return sub->minimumSizeHint().expandedTo(sub->minimumSize());
}

struct Span {
    int start = 0;
    int length = 0;
};

// Cuts `length` into one span per least length: each span at least its
// least, what is left over shared evenly among the others, the spans one
// after another. When the leasts do not fit, each span keeps its least and
// they overlap, none reaching past the end that need not.
std::vector<Span> Spans(int length, const std::vector<int>& least)
{
    const int n = int(least.size());
    std::vector<bool> keepsLeast(n, false);
    int shared = length, sharing = n;
    for (bool changed = true; changed && sharing > 0;) {
        changed = false;
        for (int i = 0; i < n; ++i)
            if (!keepsLeast[i] && least[i] > shared / sharing) {
                keepsLeast[i] = true;
                shared -= least[i];
                --sharing;
                changed = true;
                if (sharing == 0)
                    break;
            }
    }
    std::vector<Span> spans(n);
    int at = 0, k = 0;
    for (int i = 0; i < n; ++i) {
        int len = least[i];
        if (!keepsLeast[i]) {
            len = std::max(0, shared) * (k + 1) / sharing - std::max(0, shared) * k / sharing;
            ++k;
        }
        spans[i] = {std::max(0, std::min(at, length - len)), len};
        at += len;
    }
    return spans;
}
}  // namespace

void fMain::Arrange(int how)
{
    // The background child window stays as it is, maximised behind the others.
    // The active window first, then the others from the top of the stack down.
    QList<QMdiSubWindow*> wins;
    const QList<QMdiSubWindow*> stack = mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it != picPicSub && (*it)->isVisible() && !(*it)->isMinimized())
            wins << *it;
    if (wins.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int n = int(wins.size());
    for (QMdiSubWindow* win : wins)
        if (win->isMaximized())
            win->showNormal();
    if (how == 0) {
        // Each window one title bar down and to the right of the one behind
        // it, all as large as the area leaves room for, the active one on top.
        const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, wins.first()));
        const QSize size(std::max(area.width() - (n - 1) * step, area.width() / 2),
                         std::max(area.height() - (n - 1) * step, area.height() / 2));
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* win = wins[n - 1 - i];
            const int at = i * step % std::max(1, std::min(area.width() - size.width(), area.height() - size.height()) + 1);
            win->setGeometry(QRect(area.topLeft() + QPoint(at, at), size.expandedTo(LeastSize(win))));
            win->raise();
        }
        mdiArea->setActiveSubWindow(wins.first());
        return;
    }
    // Up to three windows share the area in strips; more make a grid of
    // about as many strips as windows in a strip.
    const int strips = n <= 3 ? n : int(std::ceil(std::sqrt(double(n))));
    const bool stacked = how == 1;  // strips one above another
    const int along = stacked ? area.height() : area.width();
    const int across = stacked ? area.width() : area.height();
    auto alongOf = [stacked](QSize s) { return stacked ? s.height() : s.width(); };
    auto acrossOf = [stacked](QSize s) { return stacked ? s.width() : s.height(); };
    std::vector<std::vector<QMdiSubWindow*>> inStrips(strips);
    std::vector<int> stripLeast(strips, 0);
    for (int s = 0, k = 0; s < strips; ++s)
        for (int j = 0; j < n / strips + (s < n % strips ? 1 : 0); ++j, ++k) {
            inStrips[s].push_back(wins[k]);
            stripLeast[s] = std::max(stripLeast[s], alongOf(LeastSize(wins[k])));
        }
    const std::vector<Span> stripSpans = Spans(along, stripLeast);
    for (int s = 0; s < strips; ++s) {
        std::vector<int> least;
        for (QMdiSubWindow* win : inStrips[s])
            least.push_back(acrossOf(LeastSize(win)));
        const std::vector<Span> spans = Spans(across, least);
        for (size_t j = 0; j < inStrips[s].size(); ++j) {
            const Span a = stripSpans[s], c = spans[j];
            const QRect r = stacked ? QRect(c.start, a.start, c.length, a.length) : QRect(a.start, c.start, a.length, c.length);
            inStrips[s][j]->setGeometry(r.translated(area.topLeft()));
        }
    }
}

void fMain::mnuHelpAbout_Click()
{
    fAbout dlg(this);
    dlg.exec();
}

// The toolbar's own commands: the buttons that repeat no menu item.
void fMain::RunButton(const maincmd::Button& b)
{
    if (b.opens == maincmd::Opens::Nothing)
        objMsg()->DisplayAlert(this, QString::fromUtf8(b.window), 3000, sndInfo);
    else if (b.index == 2)
        admin::ShowShiftHandOver(this);
}

// The TV business items open the business window on their transaction's
// tab; the window checks the transaction's right when the tab is selected.
void fMain::mnuYWDianShiKaiHu_Click() { fYeWu::doSetOptions(1); }
void fMain::mnuYWDianShiShouFei_Click() { fYeWu::doSetOptions(2); }
void fMain::mnuYWDianShiBaoTing_Click() { fYeWu::doSetOptions(3); }
void fMain::mnuYWDianShiFuJi_Click() { fYeWu::doSetOptions(4); }
void fMain::mnuYWDianShiQianYi_Click() { fYeWu::doSetOptions(5); }
void fMain::mnuYWDianShiGeHu_Click() { fYeWu::doSetOptions(6); }
void fMain::mnuYWDianShiBianGeng_Click() { fYeWu::doSetOptions(7); }
void fMain::mnuYWDianShiZenJi_Click() { fYeWu::doSetOptions(8); }
void fMain::mnuYWdianShiKaZheng_Click() { fYeWu::doSetOptions(9); }
void fMain::mnuYWDianShiXiaoHu_Click() { fYeWu::doSetOptions(10); }
void fMain::mnuYWDianShiDangAn_Click() { fYeWu::doSetOptions(11); }

// The administration commands: each checks its own right and opens its window.
void fMain::mnuSetIn_Click() { admin::ImportFromBackup(this); }
void fMain::mnuSetQiYiDaiMa_Click()
{
    admin::SetQiYiDaiMa(this);
    ReloadFeeTables();
}
void fMain::mnuSetXiaoQiDaiMa_Click() { admin::SetXiaoQiDaiMa(this); }
void fMain::mnuSetDianShiFeiYong_Click()
{
    admin::SetDianShiFeiYong(this);
    ReloadFeeTables();
}
void fMain::mnuSetYeWuFeiYong_Click()
{
    admin::SetYeWuFeiYong(this);
    ReloadFeeTables();
}
// The business window and the initial entry read the levels, the areas and
// the business fees as they open; after an edit they read them again, so
// the cashier's next computation charges what was just stored.
void fMain::ReloadFeeTables()
{
    if (fYeWu* w = fYeWu::Instance())
        w->ReloadFeeTables();
    if (fStart* w = fStart::Instance())
        w->ReloadFeeTables();
}
// The fee formulas of the TV levels; the secondary-terminal row has none.
// The formulas set what every subscriber pays: they stand behind the right
// of the fee tables they belong beside.
void fMain::mnuSetKDYouHuESheZhi_Click()
{
    if (modFunctions::NoRight(QStringLiteral("费用设置")))
        return;
    ShowYouHuiEditor(this, dbMain->OpenRecordset(QStringLiteral("SELECT * FROM \"电视费用\" WHERE \"级别名称\" <> ?"),
                                                 dao::dbOpenDynaset, {QStringLiteral("付终端")}));
}
void fMain::mnuSetShouQian_Click()
{
    if (!modFunctions::NoRight(QStringLiteral("优惠金设置")))
        fShouQian::Show();
}
void fMain::mnuShiDuanYouHui_Click()
{
    if (!modFunctions::NoRight(QStringLiteral("优惠金设置")))
        fShiDuanYouHui::Show();
}
void fMain::mnuSetQianXianSheZhi_Click() { admin::SetQuanXian(this); }
void fMain::mnuSetRenYuanSheZhi_Click() { admin::SetRenYuan(this); }
void fMain::mnuSetMiMaSheZhi_Click() { admin::ShowPasswordChange(this); }
// The seat's printer and paper.
void fMain::mnuSetPrintSheZhi_Click()
{
    platform::ChooseSeatPrinter(this);
}
void fMain::mnuSetOptions_Click()
{
    if (modFunctions::NoRight(QStringLiteral("权限设置")))
        return;
    OpenSettings(this, admin::SettingsOpening());
}

int fMain::ShowSettings(QWidget* owner, int tab, bool markNumbering)
{
    admin::SettingsOpening how;
    how.tab = tab;
    how.markNumbering = markNumbering;
    return int(OpenSettings(owner, how));
}

admin::SettingsOutcome fMain::OpenSettings(QWidget* owner, const admin::SettingsOpening& how)
{
    const admin::SettingsOutcome outcome = admin::ShowSettings(owner, how);
    // The dialog has stored System.Start False: back to the initial entry,
    // with no business offered until it ends again.
    if (outcome == admin::SettingsOutcome::Reset) {
        SetBusinessMenuShown(false);
        SetButtonEnabled(10, false);
        SetButtonEnabled(11, false);
        fStart::Show();
    }
    return outcome;
}

// The code lists of the 查看 menu; the result list checks 业务查询 itself.
void fMain::mnuGLDSjiBueDaiMaBiao_Click()
{
    ShowQuery(QStringLiteral("SELECT * FROM 电视费用"), QStringLiteral("电视级别费用"), 0, 0, 0, {});
}
void fMain::mnuGLQiYidaiMaBiao_Click()
{
    ShowQuery(QStringLiteral("SELECT 区域代码,区域名称,建设费用,单位,说明 FROM 区域代码"), QStringLiteral("区域代码"), 0,
              0, 0, {});
}
void fMain::mnuGLxiaoQiDaiMaBiao_Click()
{
    ShowQuery(QStringLiteral("SELECT * FROM 小区代码"), QStringLiteral("小区代码"), 0, 0, 0, {});
}
// The password column is never listed.
void fMain::mnuGLcaozuoyuanBiao_Click()
{
    ShowQuery(QStringLiteral("SELECT 编号,权限级别,姓名,设置时间,备注 FROM SysUser"), QStringLiteral("操作员列表"), 0, 0, 0,
              {});
}
// The program's own help pages, in the help folder beside the program.
void fMain::mnuHelpContents_Click()
{
    fHelp::ShowContents(this, HelpFile);
}
void fMain::ShowHelp(QWidget* owner)
{
    fHelp::ShowContents(owner ? owner : this, HelpFile);
}
void fMain::mnuHelpSearch_Click()
{
    fHelp::ShowSearch(this, HelpFile);
}
