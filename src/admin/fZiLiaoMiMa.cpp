// The password window: load, the choice of the operator, OK, 放弃 and the
// close box.
#include "admin/fZiLiaoMiMa.h"

#include "widgets/Cursors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "admin/AdminCommands.h"
#include "platform/Dialogs.h"
#include "core/db/ModDatabase.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/ShowErr.h"
#include "widgets/cMsg.h"

namespace {

constexpr int kNoticeMs = 3000;


}  // namespace

namespace admin {

void ShowPasswordChange(QWidget* owner)
{
    try {
        fZiLiaoMiMa window(owner);
        window.Form_Load();
        window.exec();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

}  // namespace admin

fZiLiaoMiMa::fZiLiaoMiMa(QWidget* owner) : QDialog(owner)
{
    BuildControls();
    connect(cboName, &QComboBox::activated, this, [this] { cboName_Click(); });
    cboName->installEventFilter(this);
    // Only the present and the first new password make the window unclean:
    // the repeat alone is nothing to ask about.
    connect(txtMiMaOld, &QLineEdit::textChanged, this, [this] { bClean = false; });
    connect(txtNewMiMa, &QLineEdit::textChanged, this, [this] { bClean = false; });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

fZiLiaoMiMa::~fZiLiaoMiMa()
{
    // Hiding the window as it goes takes the focus from the name box, which
    // would look the name up in a window whose members are gone.
    cboName->removeEventFilter(this);
    cboName->blockSignals(true);
}

void fZiLiaoMiMa::notice(const QString& text)
{
    objMsg()->DisplayAlert(this, text, kNoticeMs, sndError);
}

void fZiLiaoMiMa::Form_Load()
{
    try {
        rUsers = ModDatabase::Db().OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenSnapshot);
        modFunctions::FillCombo(rUsers, cboName, QStringLiteral("姓名"));
        seekCaozuoyuan();
    } catch (...) {
        ShowChosen(std::nullopt);
        modFunctions::ShowErr();
    }
    bClean = true;
}

void fZiLiaoMiMa::Collect()
{
    session.present = txtMiMaOld->text();
    session.newPassword = txtNewMiMa->text();
    session.repeated = txtNewMiMa2->text();
}

void fZiLiaoMiMa::ShowChosen(const std::optional<admin::ChosenOperator>& chosen)
{
    session.key = chosen ? chosen->key : QString();
    lblBanHao->setText(session.key);
    cmdOk->setEnabled(chosen.has_value());
}

bool fZiLiaoMiMa::seekCaozuoyuan()
{
    const std::optional<admin::ChosenOperator> me = admin::FindOperator(ModDatabase::Db(), sCaoZuoYuan);
    if (!me) {
        ShowChosen(std::nullopt);
        notice(QStringLiteral("没有找到操作员!"));
        return false;
    }
    cboName->setEditText(me->name);
    ShowChosen(me);
    return true;
}

void fZiLiaoMiMa::cboName_Click()
{
    const QString name = cboName->currentText();
    if (name.isEmpty())
        return;
    try {
        const std::optional<admin::ChosenOperator> found = admin::FindOperator(ModDatabase::Db(), name);
        ShowChosen(found);
        if (!found) {
            QApplication::beep();
            notice(QStringLiteral("没有找到操作员!"));
        }
    } catch (...) {
        modFunctions::ShowErr();
    }
}

bool fZiLiaoMiMa::eventFilter(QObject* watched, QEvent* event)
{
    // A name typed into the box counts once the box is left; the box's own
    // list and a notice taking the screen for a moment are no leaving.
    if (watched == cboName && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
            cboName_Click();
    }
    return QDialog::eventFilter(watched, event);
}

bool fZiLiaoMiMa::DoEditID()
{
    Collect();
    admin::PasswordOutcome outcome;
    try {
        WaitCursor wait;
        outcome = admin::ChangePassword(ModDatabase::Db(), session);
    } catch (...) {
        // Nothing was stored (a lock by another seat, a failed write): the
        // window stays, so that OK can be pressed again.
        modFunctions::ShowErr();
        return false;
    }
    switch (outcome) {
    case admin::PasswordOutcome::Changed:
        return true;
    case admin::PasswordOutcome::NoOperator:
        notice(QStringLiteral("没有找到操作员!"));
        return false;
    case admin::PasswordOutcome::WrongPresent:
        notice(QStringLiteral("原密码不正确！"));
        txtMiMaOld->selectAll();
        txtMiMaOld->setFocus();
        return false;
    case admin::PasswordOutcome::NewDiffer:
        notice(QStringLiteral("您所输入的两次新密码不同！"));
        txtNewMiMa2->selectAll();
        txtNewMiMa2->setFocus();
        return false;
    }
    return false;
}

void fZiLiaoMiMa::DoMiMaClose(bool ok)
{
    if (ok && !DoEditID())
        return;
    bClean = true;
    Finish(ok ? QDialog::Accepted : QDialog::Rejected);
}

void fZiLiaoMiMa::Finish(int result)
{
    // The logged-in operator may have been deleted at another seat meanwhile.
    try {
        if (!admin::FindOperator(ModDatabase::Db(), sCaoZuoYuan))
            notice(QStringLiteral("没有找到操作员!"));
    } catch (...) {
    }
    QDialog::done(result);
}

void fZiLiaoMiMa::cmdOk_Click()
{
    DoMiMaClose(true);
}

void fZiLiaoMiMa::cmdCancel_Click()
{
    DoMiMaClose(false);
}

void fZiLiaoMiMa::reject()
{
    cmdCancel_Click();
}

void fZiLiaoMiMa::closeEvent(QCloseEvent* e)
{
    if (!isVisible()) {
        e->accept();
        return;
    }
    int result = QDialog::Rejected;
    if (!bClean) {
        // Esc or the close box at the question keeps the window and what was typed.
        const platform::Answer answer =
            platform::AskYesNoOrCancel(this, QStringLiteral("提交所修改的资料吗？"), platform::MsgIcon::Question);
        if (answer == platform::Answer::Cancel) {
            e->ignore();
            return;
        }
        if (answer == platform::Answer::Yes) {
            if (!DoEditID()) {
                e->ignore();
                return;
            }
            result = QDialog::Accepted;
        }
        bClean = true;
    }
    Finish(result);
    e->accept();
}
