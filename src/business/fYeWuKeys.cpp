// The business window's keys: the window sees each key before the focused
// control (F2 and Ctrl+Tab, F3 and Enter, F5, F8, F9, F12, Esc), the boxes'
// own key, focus and mouse handling, and the buttons.
#include "business/fYeWu.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include "business/StartKeysRules.h"
#include "business/fYeWuPrivate.h"
#include "core/common/EntryForm.h"
#include "core/common/ShowErr.h"
#include "widgets/ListView.h"
#include "widgets/KeyPreview.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {


}  // namespace

void fYeWu::InstallKeyPreview()
{
    keyPreview = new KeyPreview(
        this,
        [this](QKeyEvent* e) {
            try {
                return Form_KeyDown(e);
            } catch (...) {
                ShowErr();
                return true;
            }
        });
    // The history's Delete key and the confirmation's reserved numbers.
    WireConfirmation();
    connect(txtBanHao, &QLineEdit::textEdited, this, [this] { bNumberEdited = true; });
}

// ---------------------------------------------------------------------------
// Keys

bool fYeWu::Form_KeyDown(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_F2 || (key == Qt::Key_Tab && mods == Qt::ControlModifier)) {
        SelectTab(tbsOptions->currentIndex() + 1 >= 13 ? 1 : tbsOptions->currentIndex() + 2);
        return true;
    }
    switch (key) {
    case Qt::Key_F3:
        if (iYeWuOption != 1)
            DoJianSuoYongHu();
        return iYeWuOption != 1;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Form_Enter(mods);
    case Qt::Key_F5:
        if (tbsOptions->currentIndex() != 0)
            tbsOptions->setCurrentIndex(0);
        ClearAllCtl();
        if (txtLiuShuiHao->isEnabled()) {
            txtLiuShuiHao->setFocus();
        } else {
            txtBanHao->setText(txtBanHao->text().left(3));
            txtBanHao->setCursorPosition(txtBanHao->text().size());
            cmdOk->setEnabled(true);
            cmdCancel->setEnabled(true);
            txtBanHao->setFocus();
        }
        NoteShown();
        return true;
    case Qt::Key_F8:
        Lvw_DblClick();
        return true;
    case Qt::Key_F9:
        cmdCancel_Click();
        return true;
    case Qt::Key_F12:
        if (cmdOk->isEnabled())
            cmdOk_Click();
        return true;
    case Qt::Key_Escape:
        Form_Escape();
        return true;
    default:
        return false;
    }
}

// Enter: with nothing loaded on a tab but 1 it searches for what the search
// box holds; otherwise it presses the default button, 确认, wherever the
// focus stands (the search box too: a serial typed in full has loaded its
// subscriber already), but on another button, which it presses instead.
bool fYeWu::Form_Enter(Qt::KeyboardModifiers mods)
{
    if (mods & ~Qt::ShiftModifier)
        return false;
    if (iYeWuOption != 1 && !bYongHuLoaded) {
        DoJianSuoYongHu();
        return true;
    }
    PressForEnter(this, cmdOk, [this] { cmdOk_Click(); });
    return true;
}

bool fYeWu::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (ControlEvent(watched, event))
            return true;
    } catch (...) {
        ShowErr();
    }
    return QWidget::eventFilter(watched, event);
}

bool fYeWu::ControlEvent(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched != lblYuanYongHu)
            modFunctions::HighLight(static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
        break;
    case QEvent::KeyPress:
        return ControlKeyPress(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        ControlKeyUp(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseMove:
        // A long former name or old address is read in full from the tooltip.
        if (watched == lblYuanYongHu)
            lblYuanYongHu->setToolTip(lblYuanYongHu->text());
        break;
    default:
        break;
    }
    return false;
}

bool fYeWu::ControlKeyPress(QWidget* ctl, QKeyEvent* e)
{
    const QString text = e->text();
    if (ctl == txtLiuShuiHao) {
        if (e->key() == Qt::Key_Space)
            return true;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            DoJianSuoYongHu();
            return true;
        }
        // Any character (Backspace too) first drops the loaded subscriber;
        // then it goes into the box where the caret stood.
        // (Paste and cut go through the box's edit signal.)
        const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool typed = !text.isEmpty() && text.at(0).unicode() >= 0x20 && !command;
        if (typed || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
            const int caret = txtLiuShuiHao->cursorPosition();
            const int selStart = txtLiuShuiHao->selectionStart();
            const int selLength = txtLiuShuiHao->selectedText().size();
            ClearAllCtl();
            clearAllCtltag();
            txtBanHao->clear();
            if (selLength > 0)
                txtLiuShuiHao->setSelection(selStart, selLength);
            else
                txtLiuShuiHao->setCursorPosition(caret);
            NoteShown();
        }
        return false;
    }
    if (ctl == txtBanHao) {
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            numberCommandKeys.insert(e->key());
        return e->key() == Qt::Key_Space;
    }
    if (ctl == txtYWMonth)
        return txtYWMonth_KeyPress(e);
    if (ctl == cboDSJiBue) {
        // The level is chosen from the list: no key types into it.
        return !text.isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete;
    }
    return false;
}

void fYeWu::ControlKeyUp(QWidget* ctl, QKeyEvent* e)
{
    if (e->isAutoRepeat())
        return;
    if (ctl == txtLiuShuiHao) {
        txtLiuShuiHao_KeyUp(e->key());
    } else if (ctl == txtBanHao) {
        // Ctrl+A selects the number to be typed over: nothing is cleared or
        // proposed before the first character.
        const bool command = numberCommandKeys.remove(e->key());
        if (business::ReleaseTypedNothing(e->key(), command, bNumberEdited))
            return;
        bNumberEdited = false;
        txtBanHao_KeyUp(e->key());
    } else if (ctl == txtYWMonth) {
        txtYWMonth_KeyUp();
    }
}

// ---------------------------------------------------------------------------
// Buttons

void fYeWu::cmdCancel_Click()
{
    ClearAllCtl();
    NoteShown();
}

// ---------------------------------------------------------------------------
// Esc

QStringList fYeWu::TypedBoxes() const
{
    QStringList boxes;
    // The subscriber and his TV service; the payment boxes of a transaction
    // are typed again in a moment and lose nobody's data.
    for (const QLineEdit* box : {txtBanHao, txtName, txtDianHua, txtShenFenZheng, txtAddress, txtDSzhongduan,
                                 txtDSxuantong})
        boxes << box->text();
    boxes << cboQiYi->currentText() << cboDSJiBue->currentText();
    return boxes;
}

void fYeWu::NoteShown()
{
    shownBoxes = TypedBoxes();
}

void fYeWu::Form_Escape()
{
    const QPointer<fYeWu> self(this);
    const modFunctions::EscAnswer answer = modFunctions::AskBeforeEscCloses(this, TypedBoxes() != shownBoxes);
    if (answer == modFunctions::EscAnswer::Close) {
        if (self)
            CloseWindow();
        return;
    }
    if (answer == modFunctions::EscAnswer::Confirm && self && cmdOk->isEnabled())
        cmdOk_Click();
}

void fYeWu::cmdDsYeWu_Click()
{
    doSetOptions(1);
    cmdOk->setFocus();
}

void fYeWu::cmdKuandai_Click()
{
    ShowMessage(QStringLiteral("该功能尚待升级扩展！"), sndInfo);
}

void fYeWu::cmdOthers_Click()
{
    ShowMessage(QStringLiteral("该功能尚待升级扩展！"), sndInfo);
}

void fYeWu::ShowMessage(const QString& text, int sound)
{
    objMsg()->DisplayAlert(this, text, 3000, sound);
}
