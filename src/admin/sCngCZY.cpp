#include "admin/sCngCZY.h"

#include "widgets/Cursors.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/AdminCommands.h"
#include "admin/fZiLiaoMiMa.h"
#include "core/db/ModDatabase.h"
#include "core/Frame.h"
#include "core/common/basGlobal.h"
#include "core/common/OperationLog.h"
#include "core/common/ShowErr.h"
#include "core/db/OperatorPassword.h"
#include "widgets/cMsg.h"

namespace {

constexpr int kNoticeMs = 3000;

QPointer<sCngCZY>& openWindow()
{
    static QPointer<sCngCZY> window;
    return window;
}


}  // namespace

namespace admin {

void ShowShiftHandOver(QWidget* owner)
{
    try {
        sCngCZY window(owner);
        window.Form_Load();
        window.exec();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

bool SeatLocked()
{
    const sCngCZY* w = sCngCZY::Instance();
    return w && w->Locked();
}

}  // namespace admin

sCngCZY::sCngCZY(QWidget* owner) : QDialog(owner)
{
    BuildControls();
    openWindow() = this;
    connect(CboCaoYuoYuan, &QComboBox::activated, this, [this] { CboCaoYuoYuan_Click(); });
    connect(cekLock, &QCheckBox::clicked, this, [this] { cekLock_Click(); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdCancle, &QPushButton::clicked, this, [this] { CmdCancle_Click(); });
}

sCngCZY::~sCngCZY()
{
    // Nothing of the list reaches a window whose members are gone.
    CboCaoYuoYuan->blockSignals(true);
    if (openWindow() == this)
        openWindow() = nullptr;
}

sCngCZY* sCngCZY::Instance()
{
    return openWindow().data();
}

void sCngCZY::BuildControls()
{
    setObjectName(QStringLiteral("sCngCZY"));
    // A fixed border, no close box and no system menu: the window closes
    // through its buttons only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("更换操作员"));

    auto* frame = new QGroupBox(QStringLiteral("操作员"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    CboCaoYuoYuan = new QComboBox(frame);
    CboCaoYuoYuan->setObjectName(QStringLiteral("CboCaoYuoYuan"));
    CboCaoYuoYuan->setEditable(false);
    CboCaoYuoYuan->setMinimumWidth(CboCaoYuoYuan->fontMetrics().horizontalAdvance(QStringLiteral("收费员收费员收费员")) + 30);
    TxtId = new QLineEdit(frame);
    TxtId->setObjectName(QStringLiteral("TxtId"));
    TxtId->setEchoMode(QLineEdit::Password);
    ShowStars(TxtId);
    auto* lblName = new QLabel(QStringLiteral("操作员："), frame);
    lblName->setBuddy(CboCaoYuoYuan);
    auto* lblId = new QLabel(QStringLiteral("口 令:"), frame);
    lblId->setBuddy(TxtId);
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(10);
    grid->addWidget(lblName, 0, 0, Qt::AlignRight);
    grid->addWidget(CboCaoYuoYuan, 0, 1);
    grid->addWidget(lblId, 1, 0, Qt::AlignRight);
    grid->addWidget(TxtId, 1, 1);
    grid->setColumnStretch(1, 1);

    CmdOk = new QPushButton(QStringLiteral("确定 &O"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdOk->setDefault(true);
    CmdOk->setEnabled(false);   // until an operator is chosen
    CmdCancle = new QPushButton(QStringLiteral("取消 &C"), this);
    CmdCancle->setObjectName(QStringLiteral("CmdCancle"));
    CmdCancle->setAutoDefault(false);
    cekLock = new QCheckBox(QStringLiteral("锁定系统"), this);
    cekLock->setObjectName(QStringLiteral("cekLock"));
    cekLock->setToolTip(QStringLiteral("锁定系统后必须选中操作员输入密码后方可解开此系统"));
    auto* side = new QVBoxLayout;
    side->addWidget(CmdOk);
    side->addWidget(CmdCancle);
    side->addStretch(1);
    side->addWidget(cekLock);

    auto* all = new QHBoxLayout(this);
    all->addWidget(frame, 1);
    all->addLayout(side);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void sCngCZY::notice(const QString& text, int sound)
{
    objMsg()->DisplayAlert(this, text, kNoticeMs, sound);
}

void sCngCZY::Form_Load()
{
    CmdOk->setEnabled(false);
    CboCaoYuoYuan->clear();
    try {
        auto rs = ModDatabase::Db().OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString name = rs->Value(QStringLiteral("姓名")).toString();
            if (!name.isEmpty())
                CboCaoYuoYuan->addItem(name);
        }
    } catch (...) {
        modFunctions::ShowErr();
    }
    // Nobody is chosen until the operator picks a name.
    CboCaoYuoYuan->setCurrentIndex(-1);
}

void sCngCZY::CboCaoYuoYuan_Click()
{
    const QString name = CboCaoYuoYuan->currentText();
    if (name.isEmpty())
        return;
    try {
        const std::optional<admin::ChosenOperator> found = admin::FindOperator(ModDatabase::Db(), name);
        chosen = found ? *found : admin::ChosenOperator{};
        CmdOk->setEnabled(found.has_value());
        if (!found)
            notice(QStringLiteral("操作员 '") + name + QStringLiteral("'已被删除!"), sndError);
    } catch (...) {
        chosen = {};
        CmdOk->setEnabled(false);
        modFunctions::ShowErr();
    }
}

void sCngCZY::cekLock_Click()
{
    if (!cekLock->isChecked())
        return;
    locked_ = true;
    cekLock->setEnabled(false);
    CmdCancle->setEnabled(false);
}

void sCngCZY::CmdOk_Click()
{
    admin::HandOver handOver;
    try {
        handOver = admin::TestHandOver(ModDatabase::Db(), chosen.key, TxtId->text());
    } catch (...) {
        // The previous operator stays; the error is told as it is, not as a
        // wrong password.
        modFunctions::ShowErr();
        TxtId->selectAll();
        TxtId->setFocus();
        return;
    }
    if (!handOver.accepted) {
        notice(QStringLiteral("口令不正确!"), sndWarning);
        TxtId->selectAll();
        TxtId->setFocus();
        return;
    }
    MakeCurrent(handOver);
    locked_ = false;
    QDialog::done(QDialog::Accepted);
}

void sCngCZY::MakeCurrent(const admin::HandOver& handOver)
{
    // The operator's row and name change together: neither can fail.
    rSysUser = handOver.operatorRow;
    sCaoZuoYuan = handOver.name;
    // The log row carries the new operator's name; a failure to store it is
    // told by WriteLog and the hand-over stands.
    modFunctions::WriteLog(QStringLiteral("交接班"), true);
    if (core::Frame* frame = core::TheFrame())
        frame->SetPanelText(3, sCaoZuoYuan);
    // A plain password of an older database is hashed now that it was typed
    // right; when that cannot be done now, the next login does it.
    try {
        OperatorPassword::ReplacePlain(ModDatabase::Db(), chosen.key, handOver.stored, TxtId->text());
    } catch (const std::exception& e) {
        qWarning().noquote() << "password of operator" << chosen.key << "left as it was:" << e.what();
    }
}

void sCngCZY::CmdCancle_Click()
{
    if (locked_)
        return;
    QDialog::done(QDialog::Rejected);
}

void sCngCZY::reject()
{
    CmdCancle_Click();
}

void sCngCZY::closeEvent(QCloseEvent* e)
{
    // Alt+F4 and the window manager's close: a cancel while open, nothing
    // while the seat is locked.
    if (!isVisible()) {
        e->accept();
        return;
    }
    e->ignore();
    CmdCancle_Click();
}
