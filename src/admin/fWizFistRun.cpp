/*
 * Builds the four-step first-run wizard and moves between its steps. The constructor places every
 * control in twips, creates one hidden frame per step and shows step 1. cmdNav_Click hides the
 * current frame, moves iStep within 1 to 4, shows the new frame, and sets the navigation buttons
 * and the pointer to match. At step 1, cmdOpen_Click records the chosen data file and has the
 * frame locate it. Its callback then opens the log recordset, reloads the option flags and logs
 * the administrator in, and the commands of steps 2 and 3 rely on that login. 完成 is the only place
 * that writes System\FistStart.
 */
#include "admin/fWizFistRun.h"

#include "widgets/Cursors.h"

#include "admin/AdminCommands.h"
#include "admin/SettingRules.h"
#include "core/db/DataIni.h"
#include "core/db/OperatorPassword.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Frame.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "widgets/Pictograms.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "widgets/cMsg.h"

namespace {
const QString kApp = QStringLiteral("Kestrune");
const QString kAdministrator = QStringLiteral("管理员");
// Default for GetSetting, so a value equal to it means the key was never written.
const QString kNoSetting = QStringLiteral("VORNNOSETTING");

// The list of steps on the left, drawn three times a little apart (light
// cyan, purple, then the text colour on top) so that it stands out of the
// window. Each name stands level with the pointer's place for its step.
class StepList : public QWidget {
public:
    explicit StepList(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Entry n-1 is the name of step n.
        static const char* const names[] = {"数据路径", "计费参数", "系统参数", "完成"};
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(14);
        p.setFont(f);
        const QColor colours[] = {QColor(0xC0, 0xFF, 0xFF), QColor(0x80, 0x00, 0x80),
                                  palette().color(QPalette::WindowText)};
        // The layers are offset by 0, 15 and 30 twips to the right and down, so the text-colour
        // layer is drawn last and lowest.
        for (int layer = 0; layer < 3; ++layer) {
            p.setPen(colours[layer]);
            const int dx = platform::TwipsToPixelsX(15 * layer);
            const int dy = platform::TwipsToPixelsY(15 * layer);
            for (int step = 1; step <= 4; ++step) {
                // The widget's own top is the top of step 1's line.
                const int top = platform::TwipsToPixelsY(WizardPointerTop(step) - WizardPointerTop(1));
                // Each name gets a box 420 twips high.
                p.drawText(QRect(dx, top + dy, width(), platform::TwipsToPixelsY(420)),
                           Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(names[step - 1]));
            }
        }
    }
};

// A small red arrow pointing at the current step.
QPixmap PointerPicture()
{
    // This is the same size in twips that MovePointer gives imgTip, so the picture fills the
    // label.
    const int w = platform::TwipsToPixelsX(360);
    const int h = platform::TwipsToPixelsY(300);
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // The shaft spans 30% to 70% of the height, and the head runs from 55% of the width to the tip
    // at the right edge, mid-height.
    arrow.moveTo(0, h * 0.3);
    arrow.lineTo(w * 0.55, h * 0.3);
    arrow.lineTo(w * 0.55, 0);
    arrow.lineTo(w, h * 0.5);
    arrow.lineTo(w * 0.55, h);
    arrow.lineTo(w * 0.55, h * 0.7);
    arrow.lineTo(0, h * 0.7);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(0xD0, 0x20, 0x20));
    return pm;
}

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #000080;"));
    return label;
}

QLabel* Text(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QFrame* NewStepFrame(QWidget* parent, int step)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("fraStep%1").arg(step));
    frame->setFrameStyle(QFrame::NoFrame);
    // Every step frame takes the same place, right of the divider at 2400 twips, so only the
    // visible one is seen.
    platform::PlaceTwips(frame, 2520, 120, 6915, 5490);
    // The constructor and cmdNav_Click show the frame of the current step.
    frame->setVisible(false);
    return frame;
}

// The built-in administrator becomes the current operator after the login's
// password test: a new database's empty password passes at once, any other is
// asked for. Otherwise no operator is current, and every rights check of the
// later steps refuses. True when logged in.
bool LogAdministratorIn(QWidget* owner)
{
    // The exception goes to the caller; in cmdOpen_Click's callback it is caught and shown.
    if (!rSysUser)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("操作员记录集没有打开!"));
    // Only the first row with this name is tested, and no such row means the login fails.
    rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {kAdministrator});
    bool passed = !rSysUser->NoMatch();
    if (passed) {
        const QVariant stored = rSysUser->Value(QStringLiteral("Password"));
        // The stored password is first tested against an empty one, so the prompt appears only
        // when that test fails.
        if (!OperatorPassword::Matches(stored, QString())) {
            QString typed;
            const bool answered = platform::PasswordBox(owner, QStringLiteral("请输入管理员的密码："), QString(), typed);
            // A cancelled prompt fails without a message; a wrong answer shows 密码错误!
            passed = answered && OperatorPassword::Matches(stored, typed);
            if (answered && !passed)
                objMsg()->DisplayAlert(owner, QStringLiteral("密码错误!"), 3000, sndError);
        }
    }
    if (passed) {
        sCaoZuoYuan = kAdministrator;
        if (core::Frame* frame = core::TheFrame())
            frame->SetPanelText(3, kAdministrator);
        return true;
    }
    sCaoZuoYuan.clear();
    // No current row: the rights checks find no operator and refuse.
    try {
        // MoveLast then MoveNext moves past the last row. Any error is ignored, and the result
        // stays false.
        rSysUser->MoveLast();
        rSysUser->MoveNext();
    } catch (...) {
    }
    return false;
}

}  // namespace

// Twips from the top of the window. The gaps are 510, 585 and 510 twips, and any step outside 1 to
// 4 gets 1380, 15 twips above step 1.
int WizardPointerTop(int step)
{
    switch (step) {
    case 1: return 1395;
    case 2: return 1905;
    case 3: return 2490;
    case 4: return 3000;
    default: return 1380;
    }
}

fWizFistRun::fWizFistRun(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fWizFistRun"));
    setWindowTitle(QStringLiteral("系统首次运行向导"));
    // A sizable border without a maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    // Left: two pictures, the list of steps and the pointer.
    auto* picTop1 = new QLabel(this);
    picTop1->setPixmap(pictograms::Pictogram(QStringLiteral("电视")).pixmap(48, 48));
    platform::PlaceTwips(picTop1, 360, 240, 720, 720);
    auto* picTop2 = new QLabel(this);
    picTop2->setPixmap(pictograms::Pictogram(QStringLiteral("设置")).pixmap(48, 48));
    platform::PlaceTwips(picTop2, 1200, 240, 720, 720);
    picSteps = new StepList(this);
    picSteps->setObjectName(QStringLiteral("picSteps"));
    // The height covers step 1's top through step 4's line: 3000 - 1395 + 480 = 2085 twips.
    platform::PlaceTwips(picSteps, 720, WizardPointerTop(1), 1680, WizardPointerTop(4) - WizardPointerTop(1) + 480);
    imgTip = new QLabel(this);
    imgTip->setObjectName(QStringLiteral("imgTip"));
    imgTip->setPixmap(PointerPicture());
    // The pointer starts at the place for step 0 (1380) and moves to a step's place at the first
    // navigation.
    MovePointer(WizardPointerTop(0));

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    platform::PlaceTwips(line, 2400, 120, 30, 5490);

    // Step 1: locate the database.
    fraStep[1] = NewStepFrame(this, 1);
    {
        auto* v = new QVBoxLayout(fraStep[1]);
        v->addWidget(Heading(QStringLiteral("第一次运行向导: 定位数据库"), fraStep[1]));
        v->addSpacing(8);
        v->addWidget(Text(QStringLiteral("本系统具有以下特点:"), fraStep[1]));
        static const char* const bullets[] = {
            "   ● 多项业务共亨用户基本资料，汰尽繁琐独领简约之乐。",
            "   ● 融合操作，既总揽广电业务。又确保各项业务脉络清淅。",
            "   ● 智能组合打造灵活管理模式，轻松实现多标准收费。",
            "   ● 操作得心应手，业务环节切换便捷一步到位。",
            "   ● 极佳的可扩展性，预留接口迎接广电光明未来。",
            "   ● 支持条形码录入，适应信息化浪潮。",
        };
        for (const char* bullet : bullets)
            v->addWidget(Text(QString::fromUtf8(bullet), fraStep[1]));
        v->addSpacing(12);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("第一步操作是打开数据库路径："), fraStep[1]));
        cmdOpen = new QPushButton(QStringLiteral("打开"), fraStep[1]);
        cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
        row->addWidget(cmdOpen);
        row->addStretch();
        v->addLayout(row);
        v->addStretch();
    }

    // Step 2: the fee and code tables.
    fraStep[2] = NewStepFrame(this, 2);
    {
        auto* v = new QVBoxLayout(fraStep[2]);
        v->addWidget(Heading(QStringLiteral("第一次运行向导: 设定计费参数。"), fraStep[2]));
        v->addSpacing(8);
        v->addWidget(Text(QStringLiteral("    点击下列选项设置收费标准。系统将根据您的设置对收费模式进行智能组合，"
                                         "提供适合您的收费及管理方案。"),
                          fraStep[2]));
        auto* grid = new QGridLayout;
        struct Row {
            QPushButton** button;
            const char* name;
            const char* caption;
            const char* line;
        };
        // Each row writes its new button into the member it points at, so the connect calls after
        // the loop see those buttons. cmdKD gets no handler.
        const Row rows[] = {
            {&cmdQiYi, "cmdQiYi", "区域费用", "对不同地域的用户执行不同的建设费收费标准"},
            {&cmdDS, "cmdDS", "电视费用", "对不同级别的电视用户执行不同的月租费收费标准"},
            {&cmdKD, "cmdKD", "宽带费用", "对不同级别的宽带用户执行不同的月租费收费标准"},
            {&cmdYeWu, "cmdYeWu", "业务费用", "对不同的业务服务收取相应的费用,如报停费等"},
            {&cmdXiaoQi, "cmdXiaoQi", "小区资料", "对不同的用户群实行分区以方便管理"},
        };
        int r = 0;
        for (const Row& row : rows) {
            auto* button = new QPushButton(QString::fromUtf8(row.caption), fraStep[2]);
            button->setObjectName(QString::fromLatin1(row.name));
            *row.button = button;
            grid->addWidget(button, r, 0);
            grid->addWidget(Text(QString::fromUtf8(row.line), fraStep[2]), r, 1);
            ++r;
        }
        grid->setColumnStretch(1, 1);
        v->addSpacing(8);
        v->addLayout(grid);
        v->addStretch();
        v->addWidget(Text(QStringLiteral("以后您还可以在主菜单‘设置’下设置上述参数。"), fraStep[2]));
        // The broadband line of business is off for good.
        cmdKD->setEnabled(false);
    }

    // Step 3: the options.
    fraStep[3] = NewStepFrame(this, 3);
    {
        auto* v = new QVBoxLayout(fraStep[3]);
        v->addWidget(Heading(QStringLiteral("第一次运行向导: 设定参数"), fraStep[3]));
        v->addSpacing(8);
        v->addWidget(Text(QStringLiteral("根据当地实际情况，设定各定自定义选项计费及管理参数，"), fraStep[3]));
        auto* row = new QHBoxLayout;
        cmdSetting = new QPushButton(QStringLiteral("设定参数"), fraStep[3]);
        cmdSetting->setObjectName(QStringLiteral("cmdSetting"));
        row->addWidget(cmdSetting);
        row->addStretch();
        v->addLayout(row);
        v->addStretch();
        v->addWidget(Text(QStringLiteral("软件启用后可在主菜单的\"设置\"下重新设置参数"), fraStep[3]));
    }

    // Step 4: finish.
    fraStep[4] = NewStepFrame(this, 4);
    {
        auto* v = new QVBoxLayout(fraStep[4]);
        v->addWidget(Heading(QStringLiteral("第一次运行向导: 完成"), fraStep[4]));
        v->addSpacing(8);
        v->addWidget(Text(QStringLiteral("   此向导下次运行将不会再显示。如果需要设置，可以在系统主菜单‘设置’找到相应界面。"),
                          fraStep[4]));
        v->addSpacing(8);
        v->addWidget(Text(QStringLiteral("    恭喜您完成参数设定。按下'完成'按扭，您就可以录入用户的初始资料，然后轻松管理用户了。"),
                          fraStep[4]));
        v->addWidget(Text(QString(), fraStep[4]));
        v->addWidget(Text(QStringLiteral("    本系统功能可拓展，如业务发展，可随时升级软件。"), fraStep[4]));
        v->addStretch();
        v->addWidget(Text(QStringLiteral("感谢您使用本系统。祝工作轻松愉快！"), fraStep[4]));
    }

    // The navigation buttons along the bottom.
    static const char* const navCaptions[] = {"上一步 &P", "下一步", "完成", "取消"};
    // Left edges in twips, by index. 取消 sits leftmost at 3960.
    static const double navLeft[] = {5280, 6600, 7920, 3960};
    for (int i = 0; i < 4; ++i) {
        cmdNav[i] = new QPushButton(QString::fromUtf8(navCaptions[i]), this);
        cmdNav[i]->setObjectName(QStringLiteral("cmdNav%1").arg(i));
        cmdNav[i]->setAutoDefault(false);
        // Only 取消 starts enabled; 下一步 waits for cmdOpen_Click to choose a file.
        cmdNav[i]->setEnabled(i == 3);
        platform::PlaceTwips(cmdNav[i], navLeft[i], 5850, 1215, 375);
        // The index passed is the button's place in cmdNav, as cmdNav_Click expects.
        connect(cmdNav[i], &QPushButton::clicked, this, [this, i] { cmdNav_Click(i); });
    }
    // With autoDefault off on every button, Enter goes to 下一步 whenever it is enabled.
    cmdNav[1]->setDefault(true);
    connect(cmdOpen, &QPushButton::clicked, this, &fWizFistRun::cmdOpen_Click);
    connect(cmdSetting, &QPushButton::clicked, this, &fWizFistRun::cmdSetting_Click);
    connect(cmdQiYi, &QPushButton::clicked, this, &fWizFistRun::cmdQiYi_Click);
    connect(cmdDS, &QPushButton::clicked, this, &fWizFistRun::cmdDS_Click);
    connect(cmdYeWu, &QPushButton::clicked, this, &fWizFistRun::cmdYeWu_Click);
    connect(cmdXiaoQi, &QPushButton::clicked, this, &fWizFistRun::cmdXiaoQi_Click);

    // Matches the frame shown next; cmdNav_Click indexes fraStep by iStep, so it must stay within
    // 1 to 4.
    iStep = 1;
    fraStep[1]->setVisible(true);
    setGeometry(platform::TwipsToPixelsX(200), platform::TwipsToPixelsY(100), platform::TwipsToPixelsX(9675),
                platform::TwipsToPixelsY(6900) - 30);
    setMinimumSize(platform::TwipsToPixelsX(9675), platform::TwipsToPixelsY(6500));
}

void fWizFistRun::MovePointer(int twipsTop)
{
    // The left edge is always 300 twips; only the top changes with the step.
    platform::PlaceTwips(imgTip, 300, twipsTop, 360, 300);
}

bool fWizFistRun::SettingsConfirmed() const
{
    // The dialog's OK writes the title: without it the settings were never saved.
    return GetSetting(kApp, QStringLiteral("System"), QStringLiteral("Title"), kNoSetting) != kNoSetting;
}

void fWizFistRun::cmdNav_Click(int index)
{
    try {
        // The old frame is hidden first. For 完成 and 取消 no frame is shown again, because the dialog
        // ends.
        fraStep[iStep]->setVisible(false);
        switch (index) {
        case 0:
            // Clamping keeps iStep, and so the fraStep index, within 1 to 4.
            iStep = qMax(1, iStep - 1);
            break;
        case 1:
            iStep = qMin(4, iStep + 1);
            break;
        case 2:
            // If this write throws, done is never reached and the catch below keeps the wizard
            // open.
            SaveSetting(kApp, QStringLiteral("System"), QStringLiteral("FistStart"), QStringLiteral("0"));
            iStep = 1;
            done(QDialog::Accepted);
            return;
        default:
            reject();
            return;
        }
        fraStep[iStep]->setVisible(true);
        // 完成 is enabled only at step 4 and 下一步 everywhere else; at step 3 下一步 also needs saved
        // settings. At step 3 with no Title yet, for example, 完成 and 下一步 are off and 上一步 is on.
        cmdNav[2]->setEnabled(iStep == 4);
        cmdNav[1]->setEnabled(!cmdNav[2]->isEnabled());
        if (iStep == 3 && !SettingsConfirmed())
            cmdNav[1]->setEnabled(false);
        cmdNav[0]->setEnabled(iStep != 1);
        MovePointer(WizardPointerTop(iStep));
    } catch (...) {
    }
}

void fWizFistRun::cmdOpen_Click()
{
    // Created only after a file is chosen; held here so that every exit path releases it.
    std::unique_ptr<WaitCursor> wait;
    try {
        const QString file = platform::GetOpenFileName(this, QString(), platform::AppPath(),
                                                       QStringLiteral("数据文件|Tvdata.dat|所有文件|*.*"));
        // A cancelled dialog changes nothing: the operator may try again.
        if (file.isEmpty())
            return;
        try {
            // A failure closing the old database is ignored, so the new choice still goes ahead.
            if (dbMain)
                dbMain->Close();
        } catch (...) {
        }
        wsMain = std::make_shared<dao::Workspace>();
        // The path is saved before the database is located, so it stays even if locating fails.
        SaveSetting(kApp, QStringLiteral("App"), QStringLiteral("DataPath"), file);
        const QString ini = QDir(platform::AppPath()).filePath(QStringLiteral("data.ini"));
        // data.ini is rewritten only when it already exists, and the success notice appears only
        // then.
        if (modFunctions::FileExists(ini)) {
            WriteDataIni(ini, file);
            objMsg()->DisplayAlert(this, QStringLiteral("成功设置数据库的路径为‘") + file + QStringLiteral("'！"), 3000,
                                   sndInfo);
        }
        // 下一步 is enabled as soon as a file is chosen, before it is known to open.
        cmdNav[1]->setEnabled(true);
        sDataPath = file;

        wait = std::make_unique<WaitCursor>();
        core::Frame* frame = core::TheFrame();
        // Without a frame nothing opens the database or logs in, and wait is released as it leaves
        // scope.
        if (!frame)
            return;
        // The location may go on after a notice's pause (the upgrade of an
        // old file); the administrator is logged in once it is over.
        std::shared_ptr<WaitCursor> held(wait.release());
        // Becomes null if the wizard is destroyed before the callback runs; LogAdministratorIn
        // then gets a null owner.
        const QPointer<fWizFistRun> self(this);
        frame->LocateDatabase([held, self]() mutable {
            try {
                core::Frame* frame = core::TheFrame();
                // The operator chose to end the program while the file was located.
                if ((frame && frame->Ending()) || !dbMain || !dbMain->IsOpen())
                    return;
                rRiZhi = dbMain->OpenRecordset(QStringLiteral("上机日志"), dao::dbOpenDynaset);
                // The option flags as the start-up reads them, so that the
                // code tables of step 2 open as this seat has them.
                const admin::OptionFlags flags = admin::StoredOptionFlags();
                bXiaoQiBanHao = flags.xiaoQiBanHao;
                bTongYiYeWuFei = flags.tongYiYeWuFei;
                // Released before the login, so the password prompt is not shown under the wait
                // cursor.
                held.reset();
                LogAdministratorIn(self);
            } catch (...) {
                held.reset();
                modFunctions::ShowErr();
            }
        });
    } catch (...) {
        // The cursor is released before the error is shown.
        wait.reset();
        modFunctions::ShowErr();
    }
}

// Each of the four table buttons runs the matching admin command with the wizard as owner.
void fWizFistRun::cmdQiYi_Click() { admin::SetQiYiDaiMa(this); }
void fWizFistRun::cmdDS_Click() { admin::SetDianShiFeiYong(this); }
void fWizFistRun::cmdYeWu_Click() { admin::SetYeWuFeiYong(this); }
void fWizFistRun::cmdXiaoQi_Click() { admin::SetXiaoQiDaiMa(this); }

void fWizFistRun::cmdSetting_Click()
{
    try {
        // The settings are the administrator's, as from the menu.
        if (modFunctions::NoRight(QStringLiteral("权限设置")))
            return;
        admin::SettingsOpening how;
        // 重设 cannot send the system back to the initial entry from inside the wizard.
        how.resetDisabled = true;
        admin::ShowSettings(this, how);
        // 下一步 is enabled here only at step 3, where cmdNav_Click left it off until the settings
        // were saved.
        if (iStep == 3 && SettingsConfirmed())
            cmdNav[1]->setEnabled(true);
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fWizFistRun::closeEvent(QCloseEvent* e)
{
    // Nothing is written, so FistStart keeps its value and the wizard comes again at the next
    // start.
    iStep = 1;
    QDialog::closeEvent(e);
}

void fWizFistRun::reject()
{
    // Escape and the close box end the wizard for this start only.
    iStep = 1;
    QDialog::reject();
}

void fWizFistRun::Show(QWidget* owner)
{
    try {
        // The wizard lives on the stack for the modal run, and the exec result is not used.
        fWizFistRun wizard(owner);
        wizard.exec();
    } catch (...) {
        modFunctions::ShowErr();
    }
}
