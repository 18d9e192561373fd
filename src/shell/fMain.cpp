#include "shell/fMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "admin/AdminCommands.h"
#include "admin/sBeiFen.h"
#include "business/fStart.h"
#include "business/fYeWu.h"
#include "business/fShiDuanYouHui.h"
#include "business/fShouQian.h"
#include "business/fyouhui.h"
#include "queries/ShowQuery.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/printer/SeatPrinterDialog.h"
#include "platform/settings/Settings.h"
#include "printing/modPrintOut.h"
#include "widgets/ListView.h"
#include "widgets/Pictograms.h"
#include "shell/Startup.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/FirmName.h"
#include "core/common/ListFill.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "shell/fAbout.h"
#include "shell/picPic.h"
#include "shell/fEnter.h"
#include "shell/fSplash.h"
#include "widgets/cMsg.h"


namespace {

const QString kApp = QStringLiteral("Kestrune");
const char kHelpText[] = "helpText";

// Help texts for the status line and the icons of the menu items, by the
// item's control name.
struct ItemDress {
    const char* name;
    const char* help;
    const char* icon;
};
const ItemDress kItemDress[] = {
    {"mnuBackUp", "将数据备份起来，以防范数据万一丢掉后可以恢复", "备份"},
    {"mnuSetXiaoQiDaiMa", "对不同的用户群实行分区以方便管理", "区域"},
    {"mnuSetYeWuFeiYong", " 设置开户、报停、迁移等各项业务的收费标准", nullptr},
    {"mnuSetKuanDaiFeiYong", " 对不同级别的宽带用户执行不同的月租费收费标准", nullptr},
    {"mnuSetDianShiFeiYong", " 对不同级别的电视用户执行不同的月租费收费标准", nullptr},
    {"mnuSetQiYiDaiMa", " 对不同地域的用户执行不同的建设费收费标准", nullptr},
    {"mnuSetDSYouHuESheZhi", "设定电视优惠金额,以鼓励有线用户积极交费", nullptr},
    {"mnuSetKDYouHuESheZhi", "设定电视优惠金额,以鼓励有线用户积极交费", nullptr},
    {"mnuSetShouQian", "设定特殊人员，关系户，特困户的优惠。此权限建议不应由收费员操作", "优惠"},
    {"mnuSetQianXianSheZhi", "设定操作人员对本系统的操作权限", "权限"},
    {"mnuSetRenYuanSheZhi", "设定本系统的操作人员", nullptr},
    {"mnuSetMiMaSheZhi", "设置各操作人员的登录密码及登录密码修改", nullptr},
    {"mnuSetOptions", "设置系统运行参数", "设置"},
    {"mnuExitSystem", nullptr, "退出"},
    {"mnuGLQiYidaiMaBiao", nullptr, "列表3"},
    {"mnuGLxiaoQiDaiMaBiao", nullptr, "列表2"},
    {"mnuYWDianShiKaiHu", "电视用户入网开户并设置电视资料,缴交初装费和维护费", "开户"},
    {"mnuYWDianShiShouFei", "电视用户缴纳月租费", "缴费"},
    {"mnuYWDianShiDangAn", nullptr, "变更"},
    {"mnuYWdianShiKaZheng", nullptr, "补卡"},
    {"mnuYWDianShiQianYi", nullptr, "迁移"},
    {"mnuYWDianShiBaoTing", nullptr, "报停"},
    {"mnuPopGrid", nullptr, "列表"},
    {"mnuPreView", nullptr, "预览"},
    {"mnuLargeView", nullptr, "大图"},
    {"mnuSmallView", nullptr, "小图"},
    {"mnuList", nullptr, "列表"},
    {"mnuPrint", nullptr, "打印"},
    {"mnuQuery", nullptr, "查看"},
    {"mnuPopFullRow", nullptr, "整行"},
    {"mnuTjRiBao", nullptr, "记录"},
    {"mnuTjShouFei", nullptr, "统计"},
    {"mnuHelpContents", nullptr, "帮助"},
};

// The broadband line of business and the other items the program lays out
// but never offers.
const char* const kNeverOffered[] = {
    "mnuSetKuanDaiFeiYong", "mnuSetDSYouHuESheZhi", "mnuGLKDjiBueDaiMaBiao", "mnuTJKandaiXinZhangF",
    "mnuTJKuanDaibaoTingChaXun", "mnuTJKandaiQiangTingF", "mnuTJKDSqianFeichaXun", "mnuXiaoHukdFind",
    "mnuTjUserKDFind",
};

// Commands whose windows are not in the program yet: disabled until they are.
const char* const kAwaitingWindow[] = {
    "mnuHelpContents",
    "mnuHelpSearch",
};

// The toolbar, by button index; a null caption is a separator. `repeats` is
// the menu item whose command (and availability) the button shares.
struct Button {
    const char* caption;
    const char* tip;
    const char* repeats;
};
const Button kButtons[19] = {
    {},
    {"授权", "操作员授权", "mnuSetQianXianSheZhi"},
    {" 交接班 ", "更换操作员,或锁定系统", nullptr},
    {"备份", "备份系统数据", "mnuBackUp"},
    {nullptr, nullptr, nullptr},
    {"设置", "系统参数设置", "mnuSetOptions"},
    {"区域", nullptr, "mnuSetQiYiDaiMa"},
    {"小区", nullptr, "mnuSetXiaoQiDaiMa"},
    {"空号", nullptr, "mnuKongHaoChaXun"},
    {nullptr, nullptr, nullptr},
    {"电视", "电视开户，缴费等业务", "mnuYWDianShiKaiHu"},
    {"宽带", "宽带业务", nullptr},
    {"其它", "其它业务", nullptr},
    {nullptr, nullptr, nullptr},
    {"用户", "查看所有已登记的有线用户", "mnuTjUserDSFind"},
    {"查询", "自定义查询", "mnuQuery"},
    {nullptr, nullptr, nullptr},
    {"记录", "查看缴费记录", "mnuTjRiBao"},
    {"统计", "统计收费记录", "mnuTjShouFei"},
};

QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// An item without a help text explains itself by its caption, without the
// access key.
QString FallbackText(const QAction* a)
{
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    QString t = a->text();
    t.remove(accessKey);
    t.remove(QLatin1Char('&'));
    return t.trimmed();
}

// Qt gives no hover signal for a disabled menu item, but the help line
// still explains it, marked as unavailable.
class DisabledItemHover : public QObject {
public:
    DisabledItemHover(fMain* w)
        : QObject(w)
        , w_(w)
    {
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove) {
            auto* menu = static_cast<QMenu*>(watched);
            QAction* a = menu->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (a && !a->isSeparator() && !a->isEnabled())
                w_->ctlPopMenu_ItemHighlight(a);
        }
        return false;
    }

private:
    fMain* w_;
};

// Swallows the tooltip of toolbar buttons that have none of their own (Qt
// would show the caption instead).
class NoToolTip : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip; }
};
}

fMain::fMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(kApp);
    setWindowIcon(pictograms::Pictogram(QStringLiteral("电视")));

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // The background child stays maximised behind the others; a window opened
    // over it keeps its own size.
    mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub && sub == picPicSub)
            sub->lower();
    });
    setCentralWidget(mdiArea);

    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    SetUpMenuHelp();

    // The rest of the program reports to this window.
    SetMainWindow(this);
    SetAlertMainWindow(this);
    core::SetTheFrame(this);
}

fMain::~fMain()
{
    if (core::TheFrame() == this)
        core::SetTheFrame(nullptr);
    if (MainWindow() == this)
        SetMainWindow(nullptr);
    if (AlertMainWindow() == this)
        SetAlertMainWindow(nullptr);
}

QString fMain::FirmName()
{
    return modFunctions::FirmName();
}

QString fMain::Caption()
{
    return GetSetting(kApp, QStringLiteral("System"), QStringLiteral("Title"), kApp) + QStringLiteral("--")
           + FirmName();
}

// ---------------------------------------------------------------------------
// Construction

void fMain::BuildMenus()
{
    auto menu = [this](QMenu* parent, const char* caption, const char* name) {
        QMenu* m = parent ? parent->addMenu(U(caption)) : menuBar()->addMenu(U(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto item = [this](QMenu* m, const char* caption, const char* name, void (fMain::*handler)() = nullptr,
                       const QKeySequence& key = QKeySequence()) {
        QAction* a = m->addAction(U(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        if (handler)
            connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    auto sep = [](QMenu* m, const char* name) { m->addSeparator()->setObjectName(QString::fromLatin1(name)); };

    mnuSetting = menu(nullptr, "设置(&S)", "mnuSetting");
    mnuSetIn = item(mnuSetting, "导入数据(&I)", "mnuSetIn", &fMain::mnuSetIn_Click);
    sep(mnuSetting, "mnua1");
    mnuSetQiYiDaiMa = item(mnuSetting, "区域代码(&Q)", "mnuSetQiYiDaiMa", &fMain::mnuSetQiYiDaiMa_Click);
    mnuSetXiaoQiDaiMa = item(mnuSetting, "小区代码(&X)", "mnuSetXiaoQiDaiMa", &fMain::mnuSetXiaoQiDaiMa_Click);
    sep(mnuSetting, "mnua");
    mnuSetDianShiFeiYong =
        item(mnuSetting, "电视费用(&F)", "mnuSetDianShiFeiYong", &fMain::mnuSetDianShiFeiYong_Click);
    mnuSetKuanDaiFeiYong = item(mnuSetting, "宽带费用(&O)", "mnuSetKuanDaiFeiYong");
    mnuSetYeWuFeiYong = item(mnuSetting, "业务费用(&W)", "mnuSetYeWuFeiYong", &fMain::mnuSetYeWuFeiYong_Click);
    sep(mnuSetting, "am");
    mnuSetKDYouHuESheZhi =
        item(mnuSetting, "电视滞纳金设置(&Y)", "mnuSetKDYouHuESheZhi", &fMain::mnuSetKDYouHuESheZhi_Click);
    mnuSetDSYouHuESheZhi = item(mnuSetting, "宽带优惠金额(&J)", "mnuSetDSYouHuESheZhi");
    mnuSetShouQian = item(mnuSetting, "授权优惠(&S)", "mnuSetShouQian", &fMain::mnuSetShouQian_Click);
    mnuShiDuanYouHui = item(mnuSetting, "时段优惠(&H)", "mnuShiDuanYouHui", &fMain::mnuShiDuanYouHui_Click);
    sep(mnuSetting, "mnuE");
    mnuSetQianXianSheZhi =
        item(mnuSetting, "权限设置(&M)", "mnuSetQianXianSheZhi", &fMain::mnuSetQianXianSheZhi_Click);
    mnuSetRenYuanSheZhi =
        item(mnuSetting, "人员设置(&R)", "mnuSetRenYuanSheZhi", &fMain::mnuSetRenYuanSheZhi_Click);
    mnuSetMiMaSheZhi = item(mnuSetting, "密码设置(&A)", "mnuSetMiMaSheZhi", &fMain::mnuSetMiMaSheZhi_Click);
    sep(mnuSetting, "mnuc");
    mnuSetPrintSheZhi = item(mnuSetting, "打印设置(&P)", "mnuSetPrintSheZhi", &fMain::mnuSetPrintSheZhi_Click);
    mnuSetOptions = item(mnuSetting, "系统设置(&U)", "mnuSetOptions", &fMain::mnuSetOptions_Click);
    mnuBackUp = item(mnuSetting, "备份数据(&B)", "mnuBackUp", &fMain::mnuBackUp_Click);
    sep(mnuSetting, "mnuu");
    mnuExitSystem = item(mnuSetting, "退出系统(&E)", "mnuExitSystem", &fMain::mnuExitSystem_Click);

    mnuGuanLi = menu(nullptr, "查看(&V)", "mnuGuanLi");
    mnuGLDSjiBueDaiMaBiao =
        item(mnuGuanLi, "电视级别代码(&D)", "mnuGLDSjiBueDaiMaBiao", &fMain::mnuGLDSjiBueDaiMaBiao_Click);
    mnuGLKDjiBueDaiMaBiao = item(mnuGuanLi, "宽带级别代码(&K)", "mnuGLKDjiBueDaiMaBiao");
    mnuGLQiYidaiMaBiao =
        item(mnuGuanLi, "区域代码表(&Q)", "mnuGLQiYidaiMaBiao", &fMain::mnuGLQiYidaiMaBiao_Click);
    mnuGLxiaoQiDaiMaBiao =
        item(mnuGuanLi, "小区代码表(&X)", "mnuGLxiaoQiDaiMaBiao", &fMain::mnuGLxiaoQiDaiMaBiao_Click);
    sep(mnuGuanLi, "mnug1");
    mnuGLcaozuoyuanBiao =
        item(mnuGuanLi, "操作员列表(&C)", "mnuGLcaozuoyuanBiao", &fMain::mnuGLcaozuoyuanBiao_Click);

    mnuYeWu = menu(nullptr, "业务(&Y)", "mnuYeWu");
    mnuDianShi = menu(mnuYeWu, "电视业务", "mnuDianShi");
    const struct {
        const char* caption;
        const char* name;
        void (fMain::*handler)();
        Qt::Key key;
    } tv[] = {
        {"电视开户", "mnuYWDianShiKaiHu", &fMain::mnuYWDianShiKaiHu_Click, Qt::Key_F1},
        {"电视收费", "mnuYWDianShiShouFei", &fMain::mnuYWDianShiShouFei_Click, Qt::Key_F2},
        {"电视报停", "mnuYWDianShiBaoTing", &fMain::mnuYWDianShiBaoTing_Click, Qt::Key_F3},
        {"电视复机", "mnuYWDianShiFuJi", &fMain::mnuYWDianShiFuJi_Click, Qt::Key_F4},
        {"电视迁移", "mnuYWDianShiQianYi", &fMain::mnuYWDianShiQianYi_Click, Qt::Key_F5},
        {"电视过户", "mnuYWDianShiGeHu", &fMain::mnuYWDianShiGeHu_Click, Qt::Key_F6},
        {"电视变更", "mnuYWDianShiBianGeng", &fMain::mnuYWDianShiBianGeng_Click, Qt::Key_F7},
        {"电视增机", "mnuYWDianShiZenJi", &fMain::mnuYWDianShiZenJi_Click, Qt::Key_F8},
        {"电视补卡", "mnuYWdianShiKaZheng", &fMain::mnuYWdianShiKaZheng_Click, Qt::Key_F9},
        {"电视销户", "mnuYWDianShiXiaoHu", &fMain::mnuYWDianShiXiaoHu_Click, Qt::Key_F11},
        {"电视档案", "mnuYWDianShiDangAn", &fMain::mnuYWDianShiDangAn_Click, Qt::Key_F12},
    };
    QAction** tvItems[] = {&mnuYWDianShiKaiHu, &mnuYWDianShiShouFei, &mnuYWDianShiBaoTing,
                           &mnuYWDianShiFuJi, &mnuYWDianShiQianYi, &mnuYWDianShiGeHu,
                           &mnuYWDianShiBianGeng, &mnuYWDianShiZenJi, &mnuYWdianShiKaZheng,
                           &mnuYWDianShiXiaoHu, &mnuYWDianShiDangAn};
    for (int i = 0; i < 11; ++i)
        *tvItems[i] = item(mnuDianShi, tv[i].caption, tv[i].name, tv[i].handler, QKeySequence(Qt::SHIFT | tv[i].key));
    sep(mnuYeWu, "mnuD");
    mnuKuanDai = menu(mnuYeWu, "宽带业务", "mnuKuanDai");
    const struct {
        const char* caption;
        const char* name;
        Qt::Key key;
    } bb[] = {
        {"宽带开户", "mnuYWKuanDaiKaiHu", Qt::Key_F1},   {"宽带收费", "mnuYWkuanDaiShoufei", Qt::Key_F2},
        {"宽带报停", "mnuYWkuanDaiBaoTing", Qt::Key_F3}, {"宽带复机", "mnuYWKuanDaiFuJi", Qt::Key_F4},
        {"宽带迁移", "mnuYWkuanDaiQianYi", Qt::Key_F5},  {"宽带过户", "mnuYWkuanDaiGeHu", Qt::Key_F6},
        {"宽带变更", "mnuYWKuandaibianGeng", Qt::Key_F7}, {"宽带增机", "mnuYWKuandaiZengJi", Qt::Key_F8},
        {"宽带补卡", "mnuYWKuanDaiKaZheng", Qt::Key_F9}, {"宽带销户", "mnuYWkuanDaiXiaoHu", Qt::Key_F11},
        {"宽带档案", "mnuYWkuandaidangan", Qt::Key_F12},
    };
    for (const auto& b : bb)
        item(mnuKuanDai, b.caption, b.name, nullptr, QKeySequence(Qt::CTRL | b.key));
    mnuKuanDai->menuAction()->setEnabled(false);
    sep(mnuYeWu, "c");
    mnuYWqita = menu(mnuYeWu, "其它业务", "mnuYWqita");
    mnuYeWuKaiHu = item(mnuYWqita, "业务开户", "mnuYeWuKaiHu");
    mnuYWqita->menuAction()->setEnabled(false);

    mnuTongJi = menu(nullptr, "统计(&T)", "mnuTongJi");
    mnuTJDianShiXingZhangF =
        item(mnuTongJi, "电视新装户查询", "mnuTJDianShiXingZhangF", &fMain::mnuTJDianShiXingZhangF_Click);
    mnuTJKandaiXinZhangF = item(mnuTongJi, "宽带新装户查询", "mnuTJKandaiXinZhangF");
    sep(mnuTongJi, "mnujj");
    mnuTJDianShibaoTingChaXun = item(mnuTongJi, "电视报停户查询", "mnuTJDianShibaoTingChaXun",
                                     &fMain::mnuTJDianShibaoTingChaXun_Click, QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuTJKuanDaibaoTingChaXun =
        item(mnuTongJi, "宽带报停户查询", "mnuTJKuanDaibaoTingChaXun", nullptr, QKeySequence(Qt::CTRL | Qt::Key_K));
    sep(mnuTongJi, "mnuj");
    mnuTJDianShiQianHuF =
        item(mnuTongJi, "电视迁移户查询", "mnuTJDianShiQianHuF", &fMain::mnuTJDianShiQianHuF_Click);
    sep(mnuTongJi, "mnuo");
    mnuTJDianShiQiangTingF =
        item(mnuTongJi, "电视强停户查询", "mnuTJDianShiQiangTingF", &fMain::mnuTJDianShiQiangTingF_Click);
    mnuTJKandaiQiangTingF = item(mnuTongJi, "宽带强停户查询", "mnuTJKandaiQiangTingF");
    sep(mnuTongJi, "mnuB");
    mnuTJDSqianFeichaXun = item(mnuTongJi, "电视未停用户欠费查询(&Q)", "mnuTJDSqianFeichaXun",
                                &fMain::mnuTJDSqianFeichaXun_Click);
    mnuTJKDSqianFeichaXun = item(mnuTongJi, "宽带未停用户欠费查询(&W)", "mnuTJKDSqianFeichaXun");
    sep(mnuTongJi, "mnui");
    mnuXiaoHuFind = item(mnuTongJi, "电视已销户查询", "mnuXiaoHuFind", &fMain::mnuXiaoHuFind_Click);
    mnuXiaoHukdFind = item(mnuTongJi, "宽带已销户查询", "mnuXiaoHukdFind");
    sep(mnuTongJi, "mnug");
    mnuUserQuery = menu(mnuTongJi, "用户查询", "mnuUserQuery");
    mnuTjUserDSFind = item(mnuUserQuery, "电视用户查询(&D)", "mnuTjUserDSFind", &fMain::mnuTjUserDSFind_Click);
    mnuTjUserKDFind = item(mnuUserQuery, "宽带用户查询(&K)", "mnuTjUserKDFind");
    mnuTjUserFind = item(mnuUserQuery, "用户身份查询(&O)", "mnuTjUserFind", &fMain::mnuTjUserFind_Click);
    sep(mnuTongJi, "mnuTjXiaoYiChaXun");
    mnuTjQiYiShouFei = item(mnuTongJi, "收费统计(&Y)", "mnuTjQiYiShouFei", &fMain::mnuTjQiYiShouFei_Click);
    mnuTjRiBao = item(mnuTongJi, "每日收费记录(&R)", "mnuTjRiBao", &fMain::mnuTjRiBao_Click);
    mnuTjShouFei = item(mnuTongJi, "按时间,人员统计收费(&T)", "mnuTjShouFei", &fMain::mnuTjShouFei_Click);
    sep(mnuTongJi, "mnuh");
    mnuTjYouHui = item(mnuTongJi, "优惠授权查询(&U)", "mnuTjYouHui", &fMain::mnuTjYouHui_Click);
    mnuKongHaoChaXun = item(mnuTongJi, "空号查询(&H)", "mnuKongHaoChaXun", &fMain::mnuKongHaoChaXun_Click);
    mnuQuery = item(mnuTongJi, "自定义查询(&Z)", "mnuQuery", &fMain::mnuQuery_Click);
    sep(mnuTongJi, "mnuf");
    mnuRptJingYingZhuangTai =
        item(mnuTongJi, "运营状态表(&J)", "mnuRptJingYingZhuangTai", &fMain::mnuRptJingYingZhuangTai_Click);
    // The settings dialog may switch the numbering by district on or off
    // while the program runs: the status table follows it.
    connect(mnuTongJi, &QMenu::aboutToShow, this,
            [this] { mnuRptJingYingZhuangTai->setEnabled(bXiaoQiBanHao); });

    mnuWindow = menu(nullptr, "窗口(&W)", "mnuWindow");
    mnuWindowCascade = item(mnuWindow, "重叠(&C)", "mnuWindowCascade", &fMain::mnuWindowCascade_Click);
    mnuWindowTileHorizontal =
        item(mnuWindow, "水平排列(&H)", "mnuWindowTileHorizontal", &fMain::mnuWindowTileHorizontal_Click);
    mnuWindowTileVertical =
        item(mnuWindow, "垂直排列(&V)", "mnuWindowTileVertical", &fMain::mnuWindowTileVertical_Click);

    mnuHelp = menu(nullptr, "帮助(&H)", "mnuHelp");
    mnuHelpContents = item(mnuHelp, "目录(&C)", "mnuHelpContents", &fMain::mnuHelpContents_Click);
    mnuHelpSearch = item(mnuHelp, "搜索帮助在(&S)...", "mnuHelpSearch", &fMain::mnuHelpSearch_Click);
    sep(mnuHelp, "mnuHelpBar1");
    mnuHelpAbout = item(mnuHelp, "关于Kestrune(&A)...", "mnuHelpAbout", &fMain::mnuHelpAbout_Click);

    // The list pop-up menu belongs to the main window but never shows in its
    // menu bar; the list windows pop it up and give its items their work.
    MnuPopMenu = new QMenu(this);
    MnuPopMenu->setObjectName(QStringLiteral("MnuPopMenu"));
    mnuForeColor = item(MnuPopMenu, "前景色 &F", "mnuForeColor", &fMain::mnuForeColor_Click);
    nnuBackColor = item(MnuPopMenu, "背景色 &B", "nnuBackColor", &fMain::nnuBackColor_Click);
    mnuFont = item(MnuPopMenu, "字体 &N", "mnuFont", &fMain::mnuFont_Click);
    sep(MnuPopMenu, "a");
    mnuLargeView = item(MnuPopMenu, "大图标(&G)", "mnuLargeView", &fMain::mnuLargeView_Click);
    mnuSmallView = item(MnuPopMenu, "小图标(&S)", "mnuSmallView", &fMain::mnuSmallView_Click);
    mnuList = item(MnuPopMenu, "列表(&L)", "mnuList", &fMain::mnuList_Click);
    mnuReport = item(MnuPopMenu, "报表(&R)", "mnuReport", &fMain::mnuReport_Click);
    mnuMulicSel = item(MnuPopMenu, "多行选择(&M)", "mnuMulicSel", &fMain::mnuMulicSel_Click);
    mnuPopFullRow = item(MnuPopMenu, "整行选择(&W)", "mnuPopFullRow", &fMain::mnuPopFullRow_Click);
    mnuPopGrid = item(MnuPopMenu, "网格行(&G)", "mnuPopGrid", &fMain::mnuPopGrid_Click);
    sep(MnuPopMenu, "av");
    mnuPreView = item(MnuPopMenu, "预览(&V)", "mnuPreView", &fMain::mnuPreView_Click);
    mnuPrint = item(MnuPopMenu, "打印(&P)", "mnuPrint", &fMain::mnuPrint_Click);
    mnuOut = item(MnuPopMenu, "输出(&O)", "mnuOut", &fMain::mnuOut_Click);
    for (QAction* a : {mnuMulicSel, mnuPopFullRow, mnuPopGrid})
        a->setCheckable(true);
    // The marks follow the list the menu is opened on.
    connect(MnuPopMenu, &QMenu::aboutToShow, this, [] { SyncListMenu(); });

    for (const char* name : kNeverOffered)
        Item(QString::fromLatin1(name))->setEnabled(false);
    for (const char* name : kAwaitingWindow)
        Item(QString::fromLatin1(name))->setEnabled(false);
}

void fMain::BuildToolbar()
{
    tbr = addToolBar(QStringLiteral("tbr"));
    tbr->setObjectName(QStringLiteral("tbr"));
    tbr->setMovable(false);
    tbr->setFloatable(false);
    tbr->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbr->setIconSize(QSize(32, 32));
    tbr->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    const QStringList pictures = pictograms::ToolbarPictureKeys();
    int picture = 0;
    auto* noTip = new NoToolTip(this);
    for (int index = 1; index <= 18; ++index) {
        const Button& b = kButtons[index];
        QAction* a = nullptr;
        if (!b.caption) {
            a = tbr->addSeparator();
        } else {
            a = tbr->addAction(pictograms::Pictogram(pictures.value(picture++)), U(b.caption));
            if (b.tip)
                a->setToolTip(U(b.tip));
            else
                tbr->widgetForAction(a)->installEventFilter(noTip);
            connect(a, &QAction::triggered, this, [this, index] { tbr_ButtonClick(index); });
            if (b.repeats)
                a->setEnabled(Item(QString::fromLatin1(b.repeats))->isEnabled());
        }
        a->setObjectName(QStringLiteral("tbr%1").arg(index));
        tbrButtons[index] = a;
    }
}

void fMain::BuildStatusBar()
{
    StatusBAR = statusBar();
    StatusBAR->setObjectName(QStringLiteral("StatusBAR"));
    StatusBAR->setSizeGripEnabled(true);

    const struct {
        const char* text;
        int width;  // 0: takes the free room
    } panels[8] = {{}, {"就绪", 0}, {"当前操作员:", -1}, {"", 110}, {"", 90}, {"", 60}, {"CAPS", 48}, {"NUM", 48}};
    for (int i = 1; i <= 7; ++i) {
        auto* l = new QLabel(U(panels[i].text), StatusBAR);
        l->setObjectName(QStringLiteral("Panel%1").arg(i));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setContentsMargins(3, 0, 3, 0);
        if (panels[i].width > 0)
            l->setMinimumWidth(panels[i].width);
        if (i >= 4)
            l->setAlignment(Qt::AlignCenter);
        Panels[i] = l;
        // Permanent: a Qt status message never covers the panels.
        StatusBAR->addPermanentWidget(l, i == 1 ? 1 : 0);
        if (i == 1) {
            // The progress bar of long list fillings, beside the help line.
            Prb = new QProgressBar(StatusBAR);
            Prb->setObjectName(QStringLiteral("Prb"));
            Prb->setRange(0, 100);
            Prb->setValue(0);
            Prb->setTextVisible(false);
            Prb->setFixedWidth(160);
            Prb->setMaximumHeight(16);
            Prb->setVisible(false);
            StatusBAR->addPermanentWidget(Prb);
        }
    }
    UpdateClock();
    tmrClock.setInterval(1000);
    connect(&tmrClock, &QTimer::timeout, this, &fMain::UpdateClock);
    tmrClock.start();
}

void fMain::SetUpMenuHelp()
{
    for (const ItemDress& d : kItemDress) {
        QAction* a = Item(QString::fromLatin1(d.name));
        if (!a)
            continue;
        if (d.help)
            a->setProperty(kHelpText, U(d.help));
        if (d.icon)
            a->setIcon(pictograms::Pictogram(U(d.icon)));
    }
    // Every item of every menu reports itself to the help line while the
    // mouse or the keyboard is on it.
    auto* disabledHover = new DisabledItemHover(this);
    QList<QMenu*> topMenus = {mnuSetting, mnuGuanLi, mnuYeWu, mnuTongJi, mnuWindow, mnuHelp, MnuPopMenu};
    for (QMenu* top : topMenus) {
        QList<QMenu*> menus = top->findChildren<QMenu*>();
        menus.prepend(top);
        for (QMenu* m : menus) {
            m->installEventFilter(disabledHover);
            for (QAction* a : m->actions())
                if (!a->isSeparator())
                    connect(a, &QAction::hovered, this, [this, a] { ctlPopMenu_ItemHighlight(a); });
        }
        connect(top, &QMenu::aboutToShow, this, [this, top] {
            if (top != MnuPopMenu)
                ctlPopMenu_ItemHighlight(top->menuAction());
        });
        connect(top, &QMenu::aboutToHide, this, &fMain::ctlPopMenu_MenuExit);
    }
}

// ---------------------------------------------------------------------------
// Public state

void fMain::SetBusinessMenuShown(bool shown)
{
    static const char* const kKeys = "businessKeys";
    mnuYeWu->menuAction()->setVisible(shown);
    QList<QMenu*> menus = mnuYeWu->findChildren<QMenu*>();
    menus.prepend(mnuYeWu);
    // A hidden menu's items still answer their shortcut keys.
    for (QMenu* m : menus)
        for (QAction* a : m->actions()) {
            if (!shown && !a->shortcut().isEmpty()) {
                a->setProperty(kKeys, a->shortcut());
                a->setShortcut(QKeySequence());
            } else if (shown && a->property(kKeys).isValid()) {
                a->setShortcut(a->property(kKeys).value<QKeySequence>());
            }
        }
}

QLabel* fMain::Panel(int panel) const
{
    return panel >= 1 && panel <= 7 ? Panels[panel] : nullptr;
}

QProgressBar* fMain::ProgressBar()
{
    return Prb;
}

QMenu* fMain::ListPopupMenu()
{
    return MnuPopMenu;
}

bool fMain::Ending() const
{
    return bUnload;
}

void fMain::EndRun()
{
    bUnload = true;
}

void fMain::EndAfterRestore()
{
    bEnter = false;
    bUnload = true;
    close();
}

void fMain::LocateDatabase(std::function<void()> done)
{
    fEnter::Instance()->doLoadDATA(std::move(done));
}

void fMain::CloseSplash()
{
    if (fSplash* s = fSplash::Instance())
        s->close();
}

void fMain::ShowChild(QWidget* window, bool maximised)
{
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        if (s->widget() == window)
            sub = s;
    if (!sub) {
        sub = mdiArea->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(window->windowIcon());
        // The child closes itself (Esc, its own close): the frame goes with it.
        connect(window, &QObject::destroyed, sub, &QObject::deleteLater);
    }
    if (maximised)
        sub->showMaximized();
    else
        sub->show();
    mdiArea->setActiveSubWindow(sub);
    window->setFocus();
}

void fMain::CloseFrame()
{
    close();
}

int fMain::ShowQuery(const QString& sql, const QString& title, int iListSUM, int iListSum1,
                      int iListSum2, const QVariantList& params)
{
    return ::ShowQuery(sql, title, iListSUM, iListSum1, iListSum2, params);
}

void fMain::SetPanelText(int panel, const QString& text)
{
    if (QLabel* l = Panel(panel))
        l->setText(text);
}

QString fMain::PanelText(int panel) const
{
    const QLabel* l = Panel(panel);
    return l ? l->text() : QString();
}

QAction* fMain::TbrButton(int index) const
{
    return index >= 1 && index <= 18 ? tbrButtons[index] : nullptr;
}

void fMain::SetButtonEnabled(int index, bool enabled)
{
    if (QAction* a = TbrButton(index))
        a->setEnabled(enabled);
}

QAction* fMain::Item(const QString& name) const
{
    return name.isEmpty() ? nullptr : findChild<QAction*>(name);
}

void fMain::UpdateClock()
{
    SetPanelText(4, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    SetPanelText(5, QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

// ---------------------------------------------------------------------------
// Load, resize, unload

void fMain::Form_Load()
{
    setWindowTitle(Caption());
    HelpFile = platform::AppPath() + QStringLiteral("/tunvex.chm");
    LoadPictures();
    bPrintSetup = true;
    // Maximised; the screen-sized geometry first also covers a desktop
    // without a window manager to do the maximising.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
    RunStartup(*this);
}

void fMain::LoadPictures()
{
    const QString pic = GetSetting(kApp, QStringLiteral("App"), QStringLiteral("PicPath"),
                                   platform::AppPath() + QStringLiteral("/幻影.jpg"));
    if (modFunctions::FileExists(pic))
        ShowBackgroundPicture(pic);
    LoadMainBackground();
}

bool fMain::ShowBackgroundPicture(const QString& path)
{
    if (!picPicWnd) {
        picPicWnd = new picPic;
        picPicSub = mdiArea->addSubWindow(picPicWnd, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        picPicSub->setObjectName(QStringLiteral("picPicWindow"));
        picPicSub->setWindowTitle(picPicWnd->windowTitle());
        connect(picPicSub, &QObject::destroyed, this, [this] {
            picPicSub = nullptr;
            picPicWnd = nullptr;
        });
    }
    if (!picPicWnd->LoadPicture(path))
        return false;
    picPicSub->showMaximized();
    picPicSub->lower();
    return true;
}

void fMain::LoadMainBackground()
{
    const QString sImgPath = GetSetting(kApp, QStringLiteral("SYS"), QStringLiteral("ImgPath"));
    if (sImgPath.isEmpty())
        return;
    QPixmap pm;
    if (!pm.load(sImgPath)) {
        objMsg()->DisplayAlert(this, QStringLiteral("加载背景图片路径错误，请重新设置图片路径！"), 3000, sndError);
        return;
    }
    // Tiled behind the child windows.
    mdiArea->setBackground(QBrush(pm));
}

void fMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // The background child window reaches from top to bottom even when it is
    // not maximised.
    if (picPicSub && !picPicSub->isMaximized() && !picPicSub->isMinimized())
        picPicSub->resize(picPicSub->width(), mdiArea->viewport()->height());
}

bool fMain::event(QEvent* e)
{
    // The help line is panel 1, written by the menus' own events; Qt's status
    // tips would only clear it.
    if (e->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(e);
}

void fMain::closeEvent(QCloseEvent* e)
{
    if (unloaded_) {
        e->accept();
        return;
    }
    // A locked seat stays as it is until an operator's password opens it.
    if (admin::SeatLocked()) {
        e->ignore();
        return;
    }
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}

bool fMain::Form_QueryUnload()
{
    if (bUnload)
        return true;
    return platform::AskYesNo(this, QStringLiteral("退出系统吗？"), platform::MsgIcon::Question);
}

void fMain::Form_Unload()
{
    unloaded_ = true;
    tmrClock.stop();
    mdiArea->closeAllSubWindows();
    for (QWidget* w : findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible())
            w->close();
    ReleaseObjMsg();
    RunShutdown(*this);
}

// ---------------------------------------------------------------------------
// Status-bar help

void fMain::ctlPopMenu_ItemHighlight(QAction* item)
{
    if (!item)
        return;
    QString text = item->property(kHelpText).toString();
    if (text.isEmpty())
        text = FallbackText(item);
    if (!item->isEnabled())
        text += QStringLiteral(" (无效)");
    SetPanelText(1, text);
}

void fMain::ctlPopMenu_MenuExit()
{
    SetPanelText(1, QStringLiteral("就绪"));
}

// ---------------------------------------------------------------------------
// Commands

void fMain::mnuBackUp_Click()
{
    try {
        ShowBackupWindow(this);
    } catch (...) {
        modFunctions::ShowErr();
    }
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

void fMain::Arrange(int how)
{
    // The background child window stays as it is, maximised behind the others.
    const bool background = picPicSub && picPicSub->isVisible();
    if (how == 0) {
        if (background)
            picPicSub->hide();
        mdiArea->cascadeSubWindows();
        if (background) {
            picPicSub->showMaximized();
            picPicSub->lower();
        }
        return;
    }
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
    // Up to three windows share the area in strips; more make a grid of
    // about as many strips as windows in a strip.
    const int strips = n <= 3 ? n : int(std::ceil(std::sqrt(double(n))));
    const bool stacked = how == 1;  // strips one above another
    const int along = stacked ? area.height() : area.width();
    const int across = stacked ? area.width() : area.height();
    int k = 0;
    for (int s = 0; s < strips; ++s) {
        const int inStrip = n / strips + (s < n % strips ? 1 : 0);
        const int a0 = along * s / strips, a1 = along * (s + 1) / strips;
        for (int j = 0; j < inStrip; ++j, ++k) {
            const int c0 = across * j / inStrip, c1 = across * (j + 1) / inStrip;
            const QRect r = stacked ? QRect(c0, a0, c1 - c0, a1 - a0) : QRect(a0, c0, a1 - a0, c1 - c0);
            if (wins[k]->isMaximized())
                wins[k]->showNormal();
            wins[k]->setGeometry(r.translated(area.topLeft()));
        }
    }
}

void fMain::mnuHelpAbout_Click()
{
    fAbout dlg;
    dlg.exec();
}

void fMain::tbr_ButtonClick(int index)
{
    switch (index) {
    case 1: mnuSetQianXianSheZhi_Click(); break;
    case 2: admin::ShowShiftHandOver(this); break;
    case 3: mnuBackUp_Click(); break;
    case 5: mnuSetOptions_Click(); break;
    case 6: mnuSetQiYiDaiMa_Click(); break;
    case 7: mnuSetXiaoQiDaiMa_Click(); break;
    case 8: mnuKongHaoChaXun_Click(); break;
    case 10: mnuYWDianShiKaiHu_Click(); break;
    case 11:
    case 12:
        objMsg()->DisplayAlert(this, QStringLiteral("该功能尚待扩展!"), 3000, sndInfo);
        break;
    case 14: mnuTjUserDSFind_Click(); break;
    case 15: mnuQuery_Click(); break;
    case 17: mnuTjRiBao_Click(); break;
    case 18: mnuTjShouFei_Click(); break;
    default: break;
    }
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
void fMain::mnuSetKDYouHuESheZhi_Click()
{
    try {
        ShowYouHuiEditor(this, dbMain->OpenRecordset(QStringLiteral("SELECT * FROM \"电视费用\" WHERE \"级别名称\" <> ?"),
                                                     dao::dbOpenDynaset, {QStringLiteral("付终端")}));
    } catch (...) {
        modFunctions::ShowErr();
    }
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
// The seat's printer and paper; whatever goes wrong ends the command quietly.
void fMain::mnuSetPrintSheZhi_Click()
{
    try {
        platform::ChooseSeatPrinter(this);
    } catch (...) {
    }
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
void fMain::mnuHelpContents_Click() {}
void fMain::mnuHelpSearch_Click() {}
