#pragma once
#include <QMainWindow>
#include <QTimer>
#include <functional>

#include "admin/AdminCommands.h"
#include "core/Frame.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QStatusBar;
class QToolBar;
class picPic;
namespace maincmd {
struct Button;
}

// The multiple-document main window: the menu bar and toolbar lead to every
// other window, the status bar carries the help line, the operator, the date
// and the time. Closing it (after the exit question) ends the program.
class fMain : public QMainWindow, public core::Frame {
    Q_OBJECT
public:
    explicit fMain(QWidget* parent = nullptr);
    ~fMain() override;

    // The operator firm's name (setting System\FirmName) and the caption
    // built from the title setting and that name.
    static QString FirmName();
    static QString Caption();

    // The start-up: caption, help file, background pictures, then the window
    // is shown maximised and the rest of the start-up (RunStartup) follows.
    void Form_Load();
    // The background child window from App\PicPath and the main window's own
    // background from SYS\ImgPath.
    void LoadPictures();
    // Puts a picture into the background child window and shows it; false
    // when the file is missing or no picture.
    bool ShowBackgroundPicture(const QString& path) override;

    // True: the program is to end (no exit question, no backup on exit).
    bool bUnload = false;
    // True: an operator has logged in.
    bool bEnter = false;
    // The contents page of the help pages, set by the start-up.
    QString HelpFile;

    // Status bar: panel 1 help and status line, 2 "当前操作员:", 3 the
    // operator, 4 the date, 5 the time, 6 "CAPS", 7 "NUM".
    QStatusBar* StatusBAR = nullptr;
    QProgressBar* Prb = nullptr;
    QLabel* Panel(int panel) const;
    // The business menu, hidden while the initial entry is not finished;
    // its shortcut keys (Shift+F1 …) go and come back with it.
    void SetBusinessMenuShown(bool shown);
    void SetPanelText(int panel, const QString& text) override;

    // What the windows ask of the frame.
    QProgressBar* ProgressBar() override;
    QMenu* ListPopupMenu() override;
    bool Ending() const override;
    void EndRun() override;
    void EndAfterRestore() override;
    void LocateDatabase(std::function<void()> done) override;
    void CloseSplash() override;
    void ShowHelp(QWidget* owner) override;
    void ShowChild(QWidget* window, bool maximised) override;
    void CloseFrame() override;
    int ShowQuery(const QString& sql, const QString& title, int iListSUM, int iListSum1,
                   int iListSum2, const QVariantList& params) override;
    int ShowSettings(QWidget* owner, int tab, bool markNumbering) override;
    QString PanelText(int panel) const;

    // The settings dialog over `owner`; a reset of the initial entry hides
    // the business menu, disables buttons 10 and 11 and opens the initial entry.
    admin::SettingsOutcome OpenSettings(QWidget* owner, const admin::SettingsOpening& how);

    QMdiArea* MdiArea() const { return mdiArea; }
    picPic* PicPic() const { return picPicWnd; }
    QMdiSubWindow* PicPicWindow() const { return picPicSub; }

    // Toolbar buttons by their index, 1 to 18 (4, 9, 13 and 16 are separators).
    QToolBar* tbr = nullptr;
    QAction* TbrButton(int index) const;
    void SetButtonEnabled(int index, bool enabled);

    // A menu item or separator by its control name.
    QAction* Item(const QString& name) const;

    // Menus of the menu bar, in their order.
    QMenu* mnuSetting = nullptr;
    QMenu* mnuGuanLi = nullptr;
    QMenu* mnuYeWu = nullptr;  // hidden while the initial entry is not finished
    QMenu* mnuTongJi = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuHelp = nullptr;
    // The list pop-up menu: never in the bar; the list windows pop it up.
    QMenu* MnuPopMenu = nullptr;
    QMenu* mnuDianShi = nullptr;
    QMenu* mnuKuanDai = nullptr;
    QMenu* mnuYWqita = nullptr;
    QMenu* mnuUserQuery = nullptr;

    // 设置(&S)
    QAction* mnuSetIn = nullptr;
    QAction* mnuSetQiYiDaiMa = nullptr;
    QAction* mnuSetXiaoQiDaiMa = nullptr;
    QAction* mnuSetDianShiFeiYong = nullptr;
    QAction* mnuSetKuanDaiFeiYong = nullptr;
    QAction* mnuSetYeWuFeiYong = nullptr;
    QAction* mnuSetKDYouHuESheZhi = nullptr;
    QAction* mnuSetDSYouHuESheZhi = nullptr;
    QAction* mnuSetShouQian = nullptr;
    QAction* mnuShiDuanYouHui = nullptr;
    QAction* mnuSetQianXianSheZhi = nullptr;
    QAction* mnuSetRenYuanSheZhi = nullptr;
    QAction* mnuSetMiMaSheZhi = nullptr;
    QAction* mnuSetPrintSheZhi = nullptr;
    QAction* mnuSetOptions = nullptr;
    QAction* mnuBackUp = nullptr;
    QAction* mnuExitSystem = nullptr;
    // 查看(&V)
    QAction* mnuGLDSjiBueDaiMaBiao = nullptr;
    QAction* mnuGLKDjiBueDaiMaBiao = nullptr;
    QAction* mnuGLQiYidaiMaBiao = nullptr;
    QAction* mnuGLxiaoQiDaiMaBiao = nullptr;
    QAction* mnuGLcaozuoyuanBiao = nullptr;
    // 业务(&Y): 电视业务
    QAction* mnuYWDianShiKaiHu = nullptr;
    QAction* mnuYWDianShiShouFei = nullptr;
    QAction* mnuYWDianShiBaoTing = nullptr;
    QAction* mnuYWDianShiFuJi = nullptr;
    QAction* mnuYWDianShiQianYi = nullptr;
    QAction* mnuYWDianShiGeHu = nullptr;
    QAction* mnuYWDianShiBianGeng = nullptr;
    QAction* mnuYWDianShiZenJi = nullptr;
    QAction* mnuYWdianShiKaZheng = nullptr;
    QAction* mnuYWDianShiXiaoHu = nullptr;
    QAction* mnuYWDianShiDangAn = nullptr;
    // 业务(&Y): 其它业务
    QAction* mnuYeWuKaiHu = nullptr;
    // 统计(&T)
    QAction* mnuTJDianShiXingZhangF = nullptr;
    QAction* mnuTJKandaiXinZhangF = nullptr;
    QAction* mnuTJDianShibaoTingChaXun = nullptr;
    QAction* mnuTJKuanDaibaoTingChaXun = nullptr;
    QAction* mnuTJDianShiQianHuF = nullptr;
    QAction* mnuTJDianShiQiangTingF = nullptr;
    QAction* mnuTJKandaiQiangTingF = nullptr;
    QAction* mnuTJDSqianFeichaXun = nullptr;
    QAction* mnuTJKDSqianFeichaXun = nullptr;
    QAction* mnuXiaoHuFind = nullptr;
    QAction* mnuXiaoHukdFind = nullptr;
    QAction* mnuTjUserDSFind = nullptr;
    QAction* mnuTjUserKDFind = nullptr;
    QAction* mnuTjUserFind = nullptr;
    QAction* mnuTjQiYiShouFei = nullptr;
    QAction* mnuTjRiBao = nullptr;
    QAction* mnuTjShouFei = nullptr;
    QAction* mnuTjYouHui = nullptr;
    QAction* mnuKongHaoChaXun = nullptr;
    QAction* mnuQuery = nullptr;
    QAction* mnuRptJingYingZhuangTai = nullptr;
    // 窗口(&W)
    QAction* mnuWindowCascade = nullptr;
    QAction* mnuWindowTileHorizontal = nullptr;
    QAction* mnuWindowTileVertical = nullptr;
    // 帮助(&H)
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpSearch = nullptr;
    QAction* mnuHelpAbout = nullptr;
    // The list pop-up menu's items.
    QAction* mnuForeColor = nullptr;
    QAction* nnuBackColor = nullptr;
    QAction* mnuFont = nullptr;
    QAction* mnuLargeView = nullptr;
    QAction* mnuSmallView = nullptr;
    QAction* mnuList = nullptr;
    QAction* mnuReport = nullptr;
    QAction* mnuMulicSel = nullptr;
    QAction* mnuPopFullRow = nullptr;
    QAction* mnuPopGrid = nullptr;
    QAction* mnuPreView = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuOut = nullptr;

    // Menu commands.
    void mnuSetIn_Click();
    void mnuSetQiYiDaiMa_Click();
    void mnuSetXiaoQiDaiMa_Click();
    void mnuSetDianShiFeiYong_Click();
    void mnuSetYeWuFeiYong_Click();
    void mnuSetKDYouHuESheZhi_Click();
    void mnuSetShouQian_Click();
    void mnuShiDuanYouHui_Click();
    void mnuSetQianXianSheZhi_Click();
    void mnuSetRenYuanSheZhi_Click();
    void mnuSetMiMaSheZhi_Click();
    void mnuSetPrintSheZhi_Click();
    void mnuSetOptions_Click();
    void mnuBackUp_Click();
    void mnuExitSystem_Click();
    void mnuGLDSjiBueDaiMaBiao_Click();
    void mnuGLQiYidaiMaBiao_Click();
    void mnuGLxiaoQiDaiMaBiao_Click();
    void mnuGLcaozuoyuanBiao_Click();
    void mnuYWDianShiKaiHu_Click();
    void mnuYWDianShiShouFei_Click();
    void mnuYWDianShiBaoTing_Click();
    void mnuYWDianShiFuJi_Click();
    void mnuYWDianShiQianYi_Click();
    void mnuYWDianShiGeHu_Click();
    void mnuYWDianShiBianGeng_Click();
    void mnuYWDianShiZenJi_Click();
    void mnuYWdianShiKaZheng_Click();
    void mnuYWDianShiXiaoHu_Click();
    void mnuYWDianShiDangAn_Click();
    void mnuTJDianShiXingZhangF_Click();
    void mnuTJDianShibaoTingChaXun_Click();
    void mnuTJDianShiQianHuF_Click();
    void mnuTJDianShiQiangTingF_Click();
    void mnuTJDSqianFeichaXun_Click();
    void mnuXiaoHuFind_Click();
    void mnuTjUserDSFind_Click();
    void mnuTjUserFind_Click();
    void mnuTjQiYiShouFei_Click();
    void mnuTjRiBao_Click();
    void mnuTjShouFei_Click();
    void mnuTjYouHui_Click();
    void mnuKongHaoChaXun_Click();
    void mnuQuery_Click();
    void mnuRptJingYingZhuangTai_Click();
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuHelpContents_Click();
    void mnuHelpSearch_Click();
    void mnuHelpAbout_Click();
    // The list pop-up menu, on the current list (fMainList.cpp): colours and
    // font, the four views, the three switches, preview and print under the
    // list's title.
    void mnuForeColor_Click();
    void nnuBackColor_Click();
    void mnuFont_Click();
    void mnuLargeView_Click();
    void mnuSmallView_Click();
    void mnuList_Click();
    void mnuReport_Click();
    void mnuMulicSel_Click();
    void mnuPopFullRow_Click();
    void mnuPopGrid_Click();
    void mnuPreView_Click();
    void mnuPrint_Click();
    void mnuOut_Click();
    // Toolbar: the button by its index.
    void tbr_ButtonClick(int index);

    // The child windows arranged: 0 cascade, 1 tiled horizontally (one above
    // another), 2 tiled vertically (side by side).
    void Arrange(int how);

    // Status-bar help: the mouse or keyboard is on a menu item; the menus closed.
    void ctlPopMenu_ItemHighlight(QAction* item);
    void ctlPopMenu_MenuExit();
    // Panels 6 and 7 show the Caps Lock and Num Lock state: normal when on,
    // grey when off or unknown (no X11). Read on the clock tick and whenever
    // a key is let go.
    void ShowLockKeys();
    // 运营状态表 is enabled exactly while subscribers are numbered by district.
    void FollowNumbering();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    // Runs a menu command; whatever it lets escape goes to ShowErr.
    void RunCommand(void (fMain::*click)());
    void RunButton(const maincmd::Button& b);
    void BuildMenus();
    void ReloadFeeTables();
    void BuildToolbar();
    void BuildStatusBar();
    void SetUpMenuHelp();
    void UpdateClock();
    void LoadMainBackground();
    bool Form_QueryUnload();
    void Form_Unload();

    QMdiArea* mdiArea = nullptr;
    picPic* picPicWnd = nullptr;
    QMdiSubWindow* picPicSub = nullptr;
    QLabel* Panels[8] = {};
    QAction* tbrButtons[19] = {};
    QTimer tmrClock;
    bool unloaded_ = false;
};
