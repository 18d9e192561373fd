#include "shell/fEnter.h"

#include "widgets/Cursors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextStream>
#include <QVBoxLayout>

#include <memory>

#include "admin/sBeiFen.h"
#include "admin/sRepair.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/dao/Dao.h"
#include "platform/settings/Settings.h"
#include "core/db/DataIni.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/ShowErr.h"
#include "core/db/Backup.h"
#include "core/db/DbPassword.h"
#include "core/db/ModDatabase.h"
#include "shell/DbConnect.h"
#include "core/db/OperatorPassword.h"
#include "shell/fMain.h"
#include "shell/fSplash.h"
#include "widgets/cMsg.h"

namespace {

const QString kApp = QStringLiteral("Kestrune");

// The form's height with the operations hidden and shown; the caption and
// the borders take about 405 twips of it.
constexpr int kHeightCollapsed = 2145;
constexpr int kHeightExpanded = 4050;
constexpr int kNonClientTwips = 405;
constexpr int kWidthTwips = 4680;
// Reconnections after "object no longer valid" in the life of the dialog.
constexpr int kMaxReconnects = 9;

QPointer<fEnter>& current()
{
    static QPointer<fEnter> dlg;
    return dlg;
}

QString dataIniPath()
{
    return platform::AppPath() + QStringLiteral("/data.ini");
}

// Line 1 of data.ini: the database path. The file has been written by hand on
// many seats, so a line end of either kind and a byte-order mark are allowed.
QString readDataIni()
{
    QFile f(dataIniPath());
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(53, QStringLiteral("不能读取文件 data.ini"));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    return in.readLine().trimmed();
}

void writeDataIni(const QString& path)
{
    WriteDataIni(dataIniPath(), path);
}

void closeSplash()
{
    if (fSplash* s = fSplash::Instance())
        s->close();
}


QString describe(std::exception_ptr e)
{
    return platform::Describe(e).description;
}

// A plain password of an older database is replaced by its hash once its
// operator has typed it right at the login. The login does not wait on it:
// when the hash cannot be stored now (another seat holds the file), the plain
// password stays as it was, the next login tries again, and the program's log
// says why; the cashier is not troubled with it.
void replacePlainPassword(const QVariant& stored, const QString& typed)
{
    try {
        const QString key = rSysUser->Value(QStringLiteral("编号")).toString();
        OperatorPassword::ReplacePlain(*dbMain, key, stored, typed);
    } catch (const std::exception& e) {
        qWarning().noquote() << "the plain password of an operator is left until the next login:" << e.what();
    }
}

}  // namespace

fMain* MainForm()
{
    return qobject_cast<fMain*>(MainWindow());
}

fEnter::fEnter(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("fEnter"));
    setWindowTitle(QStringLiteral("系统登录"));

    fraCZY = new QGroupBox(QStringLiteral("操作员"), this);
    fraCZY->setObjectName(QStringLiteral("fraCZY"));
    auto* lblCZY = new QLabel(QStringLiteral("操作员:"), fraCZY);
    cboCZY = new QComboBox(fraCZY);
    cboCZY->setObjectName(QStringLiteral("cboCZY"));
    cboCZY->setEditable(false);   // a list to choose from, no typing
    cboCZY->setMinimumWidth(platform::TwipsToPixelsX(1800));
    auto* lblId = new QLabel(QStringLiteral("密 码:"), fraCZY);
    txtId = new QLineEdit(fraCZY);
    txtId->setObjectName(QStringLiteral("txtId"));
    txtId->setEchoMode(QLineEdit::Password);
    ShowStars(txtId);
    txtId->setMinimumWidth(platform::TwipsToPixelsX(1800));
    auto* grid = new QGridLayout(fraCZY);
    grid->addWidget(lblCZY, 0, 0);
    grid->addWidget(cboCZY, 0, 1);
    grid->addWidget(lblId, 1, 0);
    grid->addWidget(txtId, 1, 1);
    lblCZY->setBuddy(cboCZY);
    lblId->setBuddy(txtId);

    cmdOk = new QPushButton(QStringLiteral("确定 &O"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdOk->setEnabled(false);   // until an operator is chosen
    cmdCancel = new QPushButton(QStringLiteral("取消 &C"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("取消操作，退出系统"));
    cmdCancel->setAutoDefault(false);
    cmdOptions = new QPushButton(QStringLiteral("∨"), this);
    cmdOptions->setObjectName(QStringLiteral("cmdOptions"));
    cmdOptions->setToolTip(QStringLiteral("选择此次操作。"));
    cmdOptions->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOptions);
    buttons->addStretch(1);

    fraDo = new QGroupBox(QStringLiteral("选择操作"), this);
    fraDo->setObjectName(QStringLiteral("fraDo"));
    const char* const captions[4] = {"进入系统工作；", "影射系统数据。", "从备份数据中恢复数据；",
                                     "系统有异常,请压缩修复数据；"};
    for (int i = 0; i < 4; ++i) {
        optDo[i] = new QRadioButton(QString::fromUtf8(captions[i]), fraDo);
        optDo[i]->setObjectName(QStringLiteral("optDo%1").arg(i));
    }
    optDo[0]->setChecked(true);
    auto* ops = new QVBoxLayout(fraDo);
    for (int i : {0, 3, 2, 1})
        ops->addWidget(optDo[i]);

    auto* top = new QHBoxLayout;
    top->addWidget(fraCZY, 1);
    top->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(fraDo);
    main->addStretch(1);

    connect(cboCZY, &QComboBox::activated, this, [this] { cboCZY_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });

    fraDo->hide();
    setHeightTwips(kHeightCollapsed);

    // Centred on the screen.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = geometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

fEnter::~fEnter()
{
    if (current() == this)
        current() = nullptr;
}

fEnter* fEnter::Instance()
{
    if (!current())
        current() = new fEnter(MainWindow());
    return current().data();
}

void fEnter::setHeightTwips(int twips)
{
    heightTwips_ = twips;
    // The operations frame only counts while it is shown.
    layout()->activate();
    const int wanted = platform::TwipsToPixelsY(twips - kNonClientTwips);
    const int height = std::max(wanted, layout()->minimumSize().height());
    const int width = std::max(platform::TwipsToPixelsX(kWidthTwips), layout()->minimumSize().width());
    setFixedSize(width, height);
}

void fEnter::notice(const QString& text, int sound)
{
    objMsg()->DisplayAlert(this, text, 3000, sound);
}

// ---------------------------------------------------------------------------
// Locating and opening the database

void fEnter::doLoadDATA(std::function<void()> done)
{
    if (!done)
        done = [] {};
    fMain* w = MainForm();
    QString path;
    QString failure;
    try {
        if (modFunctions::FileExists(dataIniPath()))
            path = readDataIni();

        if (fSplash* s = fSplash::Instance()) {
            s->lblTimes->setText(QStringLiteral("正在连接数据库，请等待。。。"));
            // Painted now: the connection keeps the event loop busy a while.
            s->lblTimes->repaint();
        }

        if (!modFunctions::FileExists(path)) {
            if (fSplash* s = fSplash::Instance())
                s->hide();
            notice(path + QStringLiteral("不存在，请打开安装目录下的data.ini修改数据库路径以获得更快的启动速度！"),
                   sndWarning);
            path = GetSetting(kApp, QStringLiteral("App"), QStringLiteral("DataPath"));
            if (!path.isEmpty()) {
                const QString question = QStringLiteral("现在要启用数据库：") + path
                                         + QStringLiteral("并自动修改data.ini的数据库路径吗？") + QLatin1Char('\n')
                                         + QStringLiteral("如果不启用，请修改安装目录下的文件data.ini以配置数据库路径！");
                if (!platform::AskYesNo(this, question, platform::MsgIcon::Information)) {
                    if (w) {
                        w->bUnload = true;
                        w->bEnter = false;
                        w->close();
                    }
                    done();
                    return;
                }
                // data.ini is corrected only where the seat keeps one.
                if (modFunctions::FileExists(dataIniPath()))
                    writeDataIni(path);
            }
        }
        sDataPath = path;
    } catch (...) {
        failure = describe(std::current_exception());
        sDataPath = path;
    }
    connectOrAsk(failure, std::move(done));
}

// One round of the location: connect to sDataPath (asking for the file when
// none is known); after a failure ask whether to end the run, or clear the
// path and go round again. `done` runs once the round ends either way; the
// rounds go on from the connection's own continuation, which may come after
// a notice's pause.
void fEnter::connectOrAsk(const QString& failure, std::function<void()> done)
{
    if (failure.isEmpty()) {
        // Set once the connection has answered: what fails after that is no
        // failure of the location.
        const auto answered = std::make_shared<bool>(false);
        try {
            if (sDataPath.isEmpty()) {
                setWindowTitle(windowTitle() + QStringLiteral(" 初始密码不用输入"));
                notice(QStringLiteral("本机中未确定收费系统的数据库'tvdata.Dat',请在本机或在网络上定位数据库！"),
                       sndInfo);
                closeSplash();
                sDataPath = platform::GetOpenFileName(MainWindow(), QStringLiteral("打开"),
                                                      platform::AppPath() + QStringLiteral("/tvdata.Dat"),
                                                      QStringLiteral("数据文件|*.dat|所有文件|*.*"));
            } else {
                setWindowTitle(windowTitle() + QStringLiteral(" (点击∨选择操作！)"));
            }
            const QPointer<fEnter> self(this);
            DbConnect::Connect([self, done, answered](bool connected) {
                *answered = true;
                if (!self) {   // the main window and this dialog closed meanwhile
                    done();
                    return;
                }
                QString failure;
                if (connected) {
                    try {
                        SaveSetting(kApp, QStringLiteral("App"), QStringLiteral("DataPath"), sDataPath);
                        modFunctions::FillCombo(rSysUser, self->cboCZY, QStringLiteral("姓名"));
                        // Nobody is chosen until the operator picks a name.
                        self->cboCZY->setCurrentIndex(-1);
                    } catch (...) {
                        failure = describe(std::current_exception());
                    }
                    if (failure.isEmpty()) {
                        done();
                        return;
                    }
                }
                self->askToEnd(failure, done);
            });
            return;
        } catch (...) {
            if (*answered)
                throw;
            askToEnd(describe(std::current_exception()), std::move(done));
            return;
        }
    }
    askToEnd(failure, std::move(done));
}

void fEnter::askToEnd(const QString& failure, std::function<void()> done)
{
    closeSplash();
    if (platform::AskYesNo(this, failure + QStringLiteral("终止系统运行吗?"), platform::MsgIcon::Exclamation)) {
        close();
        if (fMain* w = MainForm())
            w->bUnload = true;
        done();
        return;
    }
    sDataPath.clear();
    connectOrAsk(QString(), std::move(done));
}

void fEnter::Form_DblClick()
{
    SaveSetting(kApp, QStringLiteral("App"), QStringLiteral("DataPath"), QString());
    doLoadDATA({});
}

void fEnter::mouseDoubleClickEvent(QMouseEvent* e)
{
    QDialog::mouseDoubleClickEvent(e);
    Form_DblClick();
}

// ---------------------------------------------------------------------------
// The operator and the OK button

bool fEnter::chooseOperator()
{
    const QString name = cboCZY->currentText();
    if (name.isEmpty())
        return false;
    rSysUser->FindFirst(QStringLiteral("\"姓名\" = ?"), {name});
    if (rSysUser->NoMatch()) {
        QApplication::beep();
        cmdOk->setEnabled(false);
        notice(QStringLiteral("没有找到操作员!"), sndError);
        return false;
    }
    cmdOk->setEnabled(true);
    return true;
}

void fEnter::cboCZY_Click()
{
    try {
        chooseOperator();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fEnter::reconnect(std::function<void()> then)
{
    const QPointer<fEnter> self(this);
    try {
        DbConnect::Connect([self, then](bool connected) {
            try {
                if (self && connected && self->chooseOperator() && then)
                    then();
            } catch (...) {
                modFunctions::ShowErr();
            }
        });
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fEnter::cmdOk_Click()
{
    try {
        okSteps();
    } catch (const dao::DaoError& e) {
        // A standing recordset of a connection that was closed (after the
        // compaction, or by a maintenance window): connect again, find the
        // operator shown in the list again and go on where it failed.
        if (e.Number() == dao::errObjectInvalid && ++iReconnect_ <= kMaxReconnects) {
            reconnect([this] { cmdOk_Click(); });
            return;
        }
        modFunctions::ShowErr(e);
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fEnter::okSteps()
{
    const QVariant stored = rSysUser->Value(QStringLiteral("Password"));
    if (!OperatorPassword::Matches(stored, txtId->text())) {
        QApplication::beep();
        notice(QStringLiteral("密码错误!"), sndError);
        txtId->setFocus();
        txtId->selectAll();
        return;
    }

    if (optDo[1]->isChecked()) {   // 影射系统数据。
        dbMain->Close();
        ShowRepairWindow(this);
        reconnect();
        return;
    }
    if (optDo[2]->isChecked()) {   // 从备份数据中恢复数据；
        rSysUser->Close();
        dbMain->Close();
        bBeiFen = false;
        ShowRestoreWindow(this);
        // A restore that reached the copy has closed the main window, and with
        // it this dialog, which will be gone once the events run again (a
        // notice or the upgrade of an old file would run them): the run ends
        // here, and the next start connects to the restored file.
        const fMain* w = MainForm();
        if (!w || w->bUnload)
            return;
        reconnect();
        return;
    }
    if (optDo[3]->isChecked()) {   // 系统有异常,请压缩修复数据；
        compactDatabase();
        return;
    }

    // 进入系统工作；
    replacePlainPassword(stored, txtId->text());
    sCaoZuoYuan = cboCZY->currentText();
    rRiZhi = dbMain->OpenRecordset(QStringLiteral("上机日志"), dao::dbOpenDynaset);
    if (fMain* w = MainForm()) {
        w->SetPanelText(3, sCaoZuoYuan);
        w->bEnter = true;
    }
    accept();
}

void fEnter::compactDatabase()
{
    if (!platform::AskYesNo(
            this,
            QStringLiteral("确实要修复并压缩数据吗？ 提示：修复压缩数据可以消除系统使用中的异常错误，并减小磁盘占用空间，"
                           "操作前必须退出网络中联机操作的系统，否则操作将失败！"),
            platform::MsgIcon::Exclamation))
        return;

    // This seat lets go of the file first; the next OK reconnects.
    ModDatabase::CloseDb();

    try {
        // The compacted copy is written and checked beside the database and
        // only then put in its place, while no other seat can connect; the
        // database is never deleted first.
        ReplaceLiveDatabase(sDataPath, sDataPath, DbPassword());
    } catch (const dao::DaoError& e) {
        if (e.Number() == dao::errInUse) {
            notice(QStringLiteral("其它机子正在使用数据库") + sDataPath
                       + QStringLiteral("，请先退出网络中联机操作的系统，再修复压缩数据！"),
                   sndWarning);
            return;
        }
        modFunctions::ShowErr(e);
        notice(QStringLiteral("修复压缩数据错误！"), sndError);
        return;
    } catch (...) {
        modFunctions::ShowErr();
        notice(QStringLiteral("修复压缩数据错误！"), sndError);
        return;
    }
    // The day's copy that older versions left on the way is not needed,
    // unless it is the database itself (a seat that older versions pointed at
    // the compacted copy when it could not be put back).
    if (!SamePath(DatedCopyPath(), sDataPath))
        QFile::remove(DatedCopyPath());
    notice(QStringLiteral("修复压缩数据成功!：") + sDataPath, sndInfo);
}

// ---------------------------------------------------------------------------
// Other events

void fEnter::cmdCancel_Click()
{
    if (fMain* w = MainForm())
        w->bUnload = true;
    close();
}

void fEnter::cmdOptions_Click()
{
    if (heightTwips_ == kHeightExpanded) {
        fraDo->hide();
        setHeightTwips(kHeightCollapsed);
        cmdOptions->setText(QStringLiteral("∨"));
        optDo[0]->setChecked(true);
    } else {
        fraDo->show();
        setHeightTwips(kHeightExpanded);
        cmdOptions->setText(QStringLiteral("∧"));
    }
}

void fEnter::Form_QueryUnload(bool fromControlMenu)
{
    if (!fromControlMenu)
        return;
    if (fMain* w = MainForm())
        w->bUnload = true;
}

void fEnter::closeEvent(QCloseEvent* e)
{
    // The close box: the window system's request. The program's own closing
    // (after a login, at the end of the run) leaves the flags alone.
    Form_QueryUnload(e->spontaneous());
    QDialog::closeEvent(e);
}

void fEnter::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
