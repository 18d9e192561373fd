// The initial-entry window: load and unload, tabs, enabling, clearing, the
// count label and the commands 查看, settings and 启用.
#include "business/fStart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include "business/NumberBox.h"
#include "core/Frame.h"
#include "core/common/AppError.h"
#include "core/common/Today.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "core/db/Numbering.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {

// A QPointer clears itself when the window is destroyed, so Show builds a fresh window after a
// close instead of reusing a dead pointer.
QPointer<fStart> theWindow;

// The stop date that means "not stopped".
const QDate kNotStopped(2049, 12, 31);
// What the last-payment picker shows when no date is known.
const QDate kNoDate(2000, 1, 1);

QColor windowColor(const QWidget* w)
{
    return QApplication::palette(w).color(QPalette::Active, QPalette::Base);
}

QColor faceColor(const QWidget* w)
{
    return QApplication::palette(w).color(QPalette::Active, QPalette::Button);
}

// A field's background: the window colour (open for typing) or the button face.
void paint(QWidget* w, bool window)
{
    modFunctions::SetBackColor(w, window ? windowColor(w) : faceColor(w));
}

// Index -1 only deselects the list entry. Clearing the edit text as well empties what an editable
// combo shows.
void clearCombo(QComboBox* c)
{
    c->setCurrentIndex(-1);
    c->setEditText(QString());
}

}  // namespace

// Form_Unload may already have run from closeEvent; its bUnloaded guard makes this second call
// return at once.
fStart::~fStart()
{
    delete keyPreview;
    Form_Unload();
}

// Builds and loads the window only when none exists; otherwise the open one is shown again.
// Without the main frame it falls back to a maximised window of its own.
void fStart::Show()
{
    fStart* w = theWindow;
    if (!w) {
        w = new fStart;
        theWindow = w;
        w->Form_Load();
    }
    if (core::Frame* frame = core::TheFrame())
        frame->ShowChild(w, true);
    else
        w->showMaximized();
    w->activateWindow();
    w->setFocus();
}

fStart* fStart::Instance() { return theWindow; }

// ---------------------------------------------------------------------------
// Load and unload

void fStart::Form_Load()
{
    try {
        resize(platform::TwipsRect(0, 0, 12000, 9000).size());
        ShowPanel(QStringLiteral("正在读取业务数据..."));
        NumberBox::InitLiuShuiHao();
        rYongHu = dbMain->OpenRecordset(QStringLiteral("用户资料"), dao::dbOpenDynaset);
        // Bof and Eof are both true only on an empty recordset. Moving to the last row makes a DAO
        // dynaset's RecordCount count every row, and ShowCount relies on that count.
        if (!(rYongHu->Bof() && rYongHu->Eof()))
            rYongHu->MoveLast();
        rDianShi = dbMain->OpenRecordset(QStringLiteral("电视资料"), dao::dbOpenTable);
        // A table-type recordset needs an index before it can seek, so TV records are found by
        // serial.
        rDianShi->SetIndex(QStringLiteral("流水号"));
        rDianShiFeiYong = dbMain->OpenRecordset(QStringLiteral("电视费用"), dao::dbOpenSnapshot);
        // rYeWu is set before any tab has run, so ShowCount below has both recordsets to count.
        rYeWu = rDianShi;
        modFunctions::FillCombo(rQiYi, cboQiYi, QStringLiteral("区域名称"));
        cboQiYi->setEditText(QString());
        ShowPanel(QStringLiteral("就绪"));
        // The serial box shows the next serial to be given and stays disabled on the first tab.
        txtLiuShuiHao->setText(ModDatabase::SerialText(sngLiuShuiHao));
        txtLiuShuiHao->setEnabled(false);
        const QDate today = core::Today();
        dtpkaihu->setDate(today);
        // The service end defaults to the last day of the current year; dtpDSEnd_Change is run
        // once for this default.
        dtpDSEnd->setDate(QDate(today.year(), 12, 31));
        dtpDSEnd_Change();
        ShowCount(false);
        // Records the freshly loaded boxes as the baseline, so nothing counts as typed yet.
        NoteShown();
    } catch (...) {
        // A load that fails part-way is reported, and the window stays open; NeedRecordsets then
        // stops later actions that need the tables.
        ShowErr();
    }
}

void fStart::Form_Unload()
{
    // Both closeEvent and the destructor call this; only the first call does the work.
    if (bUnloaded)
        return;
    bUnloaded = true;
    try {
        ShowPanel(QStringLiteral("就绪"));
    } catch (...) {
    }
    // rYeWu and rYeWuJiBue are the TV recordsets under other names.
    rYeWu.reset();
    rYeWuJiBue.reset();
    for (dao::RecordsetPtr* rs : {&rYongHu, &rDianShi, &rDianShiFeiYong}) {
        // Each close has its own try, so one failing close does not keep the others open. The
        // reference is dropped either way.
        try {
            if (*rs)
                (*rs)->Close();
        } catch (...) {
        }
        rs->reset();
    }
}

void fStart::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void fStart::CloseWindow()
{
    // Inside the main window the child frame closes, and the window with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void fStart::NeedRecordsets() const
{
    // A load that stopped half-way left the tables unopened.
    if (!rYongHu || !rDianShi || !rDianShiFeiYong)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("初始录入的数据没有打开!"));
}

// ---------------------------------------------------------------------------
// Tabs

int fStart::CurrentTab() const { return tbsOptions->currentIndex(); }

// QTabBar signals only a real change of index, so choosing the current tab calls the handler
// directly. Either way the tab is handled once.
void fStart::SelectTab(int tab)
{
    if (tbsOptions->currentIndex() != tab)
        tbsOptions->setCurrentIndex(tab);   // the handling runs from the change
    else
        tbsOptions_Click();
}

void fStart::tbsOptions_Click()
{
    try {
        TabSwitch();
    } catch (...) {
        ShowErr();
    }
}

void fStart::TabSwitch()
{
    const int tab = CurrentTab();
    lblTip->setVisible(tab != TabEdit);
    lblTipEdit->setVisible(tab == TabEdit);
    switch (tab) {
    case TabBase:
        // A non-empty cmdOkTag means a TV record was just stored. The boxes keep showing it until
        // the next confirmation clears the tag and comes back here.
        if (cmdOkTag.isEmpty()) {
            ShowPanel(QStringLiteral("新增用户基本资料"));
            ClearAllCtl();
            txtLiuShuiHao->setText(ModDatabase::SerialText(sngLiuShuiHao));
            // Keeps the first three characters of the number as the next subscriber's prefix; for
            // example, "012345" becomes "012", with the cursor at its end.
            txtBanHao->setText(txtBanHao->text().left(3));
            txtBanHao->setCursorPosition(txtBanHao->text().size());
            YongHuEnabled(true, false);
        }
        bFind = false;
        break;
    case TabTv:
        NeedRecordsets();
        ShowPanel(QStringLiteral("查找并设置用户电视资料"));
        YongHuEnabled(false, false);
        // On the TV tab confirming and cancelling need a found subscriber; with none loaded, the
        // confirm press searches instead.
        cmdOk->setEnabled(bFind);
        cmdCanCel->setEnabled(bFind);
        // The tab's aliases point at the TV recordsets, and the level list is refilled from the
        // fee table.
        rYeWu = rDianShi;
        rYeWuJiBue = rDianShiFeiYong;
        doFillJiBue();
        DoSplashYongHu();
        paint(txtLiuShuiHao, true);
        txtLiuShuiHao->setEnabled(true);
        break;
    case TabKuanDai:
        // Broadband is not kept: its tab hands over to the TV tab.
        SelectTab(TabTv);
        return;
    case TabOther:
        YongHuEnabled(false, false);
        SelectTab(TabBase);
        return;
    case TabEdit:
        ShowPanel(QStringLiteral("查找并设置用户资料"));
        YongHuEnabled(true, true);
        break;
    default:
        return;
    }
    // The first tab always allows confirming; the TV and edit tabs allow it only with a subscriber
    // found.
    const bool open = CurrentTab() == TabBase || bFind;
    cmdOk->setEnabled(open);
    cmdCanCel->setEnabled(open);
    NoteShown();
}

// ---------------------------------------------------------------------------
// Enabling and clearing

void fStart::YongHuEnabled(bool bEnabled, bool bAllEnabled)
{
    // The three uses: (True, False) a new subscriber, (False, False) the TV
    // data of a subscriber, (True, True) a correction.
    const bool tv = !bEnabled || bAllEnabled;
    // Subscriber fields are only recoloured here, never enabled or disabled. With (False, False)
    // they turn the button face and tv is true, so the TV fields open.
    for (QWidget* w : std::initializer_list<QWidget*>{txtBanHao, txtDianHua, txtAddress, txtShenFenZheng,
                                                      txtYuanYongHu, txtName, txtLiuShuiHao})
        paint(w, bEnabled);
    // The serial box takes input only when TV fields are open, where it is used to look up a
    // subscriber.
    txtLiuShuiHao->setEnabled(tv);
    cboQiYi->setEnabled(bEnabled);
    paint(cboQiYi, bEnabled);
    for (QWidget* w : std::initializer_list<QWidget*>{cboDSJiBue, cboStatus, txtQianFei, txtDSzhongduan,
                                                      txtDSxuantong, txtBeiZhu}) {
        w->setEnabled(tv);
        paint(w, tv);
    }
    dtpYWjiaofei->setEnabled(tv);
    dtpDSEnd->setEnabled(tv);
    // The opening date opens only for a new subscriber, (True, False), the one case where tv is
    // false.
    dtpkaihu->setEnabled(!tv);
    // Each use here leaves the stop-date picker disabled.
    dtpBaoTing->setEnabled(false);
}

// The number and serial boxes are left alone; TabSwitch sets them for the next subscriber.
void fStart::ClearAllCtl()
{
    bFind = false;
    for (QLineEdit* e : {txtName, txtYuanYongHu, txtShenFenZheng, txtAddress, txtDianHua})
        e->clear();
    cboQiYi->setEditText(QString());
    clearYeWu();
    clearAllCtltag();
}

void fStart::clearYeWu()
{
    clearCombo(cboDSJiBue);
    clearCombo(cboStatus);
    txtDSzhongduan->clear();
    txtDSxuantong->clear();
    // Only when the last-payment picker shows the no-date value are both dates reset to the
    // current year's start and end. Otherwise they keep the last subscriber's dates as a proposal.
    if (dtpYWjiaofei->date() == kNoDate) {
        const int year = core::Today().year();
        dtpYWjiaofei->setDate(QDate(year, 1, 1));
        dtpDSEnd->setDate(QDate(year, 12, 31));
    }
    // A cleared record is "not stopped".
    dtpBaoTing->setDate(kNotStopped);
    txtQianFei->clear();
    txtBeiZhu->clear();
}

void fStart::clearAllCtltag()
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtBanHao, txtYuanYongHu, txtShenFenZheng, txtAddress, cboQiYi,
                                                      txtDianHua, cboDSJiBue, txtQianFei, txtDSzhongduan, txtDSxuantong,
                                                      dtpkaihu, dtpYWjiaofei, dtpDSEnd, dtpBaoTing, cboStatus, txtBeiZhu})
        w->setProperty("Tag", QString());
}

// A snapshot does not see later edits, so the fee table is opened again. rYeWuJiBue is moved to
// the new snapshot only when a tab has already set it.
void fStart::ReloadFeeTables()
{
    try {
        rDianShiFeiYong = dbMain->OpenRecordset(QStringLiteral("电视费用"), dao::dbOpenSnapshot);
        if (rYeWuJiBue)
            rYeWuJiBue = rDianShiFeiYong;
        const QString level = cboDSJiBue->currentText();
        if (rYeWuJiBue && cboDSJiBue->isEnabled()) {
            // The signal blockers keep the combos' handlers from running during the refill.
            // KeepChoice then restores the text the operator had chosen.
            const QSignalBlocker quiet(cboDSJiBue);
            doFillJiBue();
            modFunctions::KeepChoice(cboDSJiBue, level);
        }
        const QString area = cboQiYi->currentText();
        const QSignalBlocker quiet(cboQiYi);
        modFunctions::FillCombo(rQiYi, cboQiYi, QStringLiteral("区域名称"));
        modFunctions::KeepChoice(cboQiYi, area);
    } catch (...) {
        ShowErr();
    }
}

void fStart::doFillJiBue()
{
    // The list is emptied before the check, so a missing table leaves the list empty before the
    // error is raised.
    cboDSJiBue->clear();
    if (!rYeWuJiBue)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("初始录入的数据没有打开!"));
    // The empty check keeps MoveFirst from running on a recordset with no rows.
    if (!(rYeWuJiBue->Bof() && rYeWuJiBue->Eof()))
        for (rYeWuJiBue->MoveFirst(); !rYeWuJiBue->Eof(); rYeWuJiBue->MoveNext())
            cboDSJiBue->addItem(rYeWuJiBue->Value(QStringLiteral("级别名称")).toString());
    // The list is filled but nothing is chosen, so the operator must pick a level.
    clearCombo(cboDSJiBue);
}

// ---------------------------------------------------------------------------
// The count of subscribers and of their TV records

void fStart::ShowCount(bool afterStore)
{
    if (!rYongHu || !rYeWu)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("初始录入的数据没有打开!"));
    const long n = rYongHu->RecordCount();
    const long t = rYeWu->RecordCount();
    QPalette pal = lblYongHuShu->palette();
    // For example, 120 subscribers and 115 TV records show in red "120 户；5户未设置业务资料！". Except after
    // a store, the repair hint is added and also set as the tooltip, and 查看 becomes visible.
    if (t < n) {
        pal.setColor(QPalette::WindowText, Qt::red);
        QString text = QString::number(n) + QStringLiteral(" 户；") + QString::number(n - t)
                       + QStringLiteral("户未设置业务资料！");
        if (!afterStore) {
            text += QStringLiteral("(如果有错，请退出所有其它联机系统，并启动系统在登陆窗口选择压缩修复数据库)");
            lblYongHuShu->setToolTip(text);
        }
        lblYongHuShu->setText(text);
        cmdView->setVisible(true);
    } else {
        pal.setColor(QPalette::WindowText, Qt::black);
        // After a store the separator "；" stays, so the wording matches the red form.
        lblYongHuShu->setText(QString::number(n) + (afterStore ? QStringLiteral(" 户；") : QStringLiteral(" 户")));
    }
    lblYongHuShu->setPalette(pal);
}

// ---------------------------------------------------------------------------
// Buttons

void fStart::cmdCanCel_Click()
{
    ClearAllCtl();
    NoteShown();
}

void fStart::NoteShown()
{
    shownEntry = Entry();
}

void fStart::cmdSetting_Click()
{
    // Returns without opening the settings when NoRight reports true.
    if (modFunctions::NoRight(QStringLiteral("权限设置")))
        return;
    // The numbering method lives on the dialog's second tab, its caption red.
    if (core::Frame* frame = core::TheFrame())
        frame->ShowSettings(MainWindow(), 2, true);
}

void fStart::cmdStart_Click()
{
    // The question runs its own event loop and the window may be destroyed meanwhile; the QPointer
    // tells whether it still exists.
    const QPointer<fStart> self(this);
    const bool yes = platform::AskYesNo(
        this,
        QStringLiteral("真的录入完所有用户的资料并设置好了其业务资料了吗? 选‘是’将退出本系统，并在下次启用本系统，‘否’继续录入资料！"),
        platform::MsgIcon::Exclamation);
    if (!self)
        return;
    if (!yes) {
        // Answering No puts the focus back where entry goes on: the confirm button when enabled,
        // else the number box.
        if (cmdOk->isEnabled())
            cmdOk->setFocus();
        else
            txtBanHao->setFocus();
        return;
    }
    try {
        if (!rSystem)
            throw AppError(AppError::errObjectNotSet, QStringLiteral("系统设置没有打开!"));
        // The Start flag is set in the system settings row; the window and the frame close only
        // after this store succeeds.
        rSystem->Edit();
        rSystem->SetValue(QStringLiteral("Start"), true);
        rSystem->Update();
    } catch (...) {
        // Nothing is stored: the initial entry goes on.
        try {
            // If Edit succeeded but Update failed, the pending edit is cancelled so rSystem is not
            // left in edit mode.
            if (rSystem && rSystem->EditMode() != dao::dbEditNone)
                rSystem->CancelUpdate();
        } catch (...) {
        }
        ShowErr();
        return;
    }
    CloseWindow();
    if (core::Frame* frame = core::TheFrame())
        frame->CloseFrame();
}

void fStart::cmdView_Click()
{
    try {
        core::Frame* frame = core::TheFrame();
        if (!frame)
            return;
        // The query lists subscribers whose serial has no TV record. Zero rows with a count
        // mismatch points to an inconsistency, which the second message addresses.
        const int rows = frame->ShowQuery(
            QStringLiteral("SELECT [流水号], [用户编号], [用户名称], 区域名称, [用户地址] FROM 用户资料 WHERE 流水号 NOT IN (SELECT 流水号 FROM 电视资料);"),
            QStringLiteral("未设置业务资料的用户"), 0, 0, 0, {});
        // -1: nothing was listed (refused, or an error already reported).
        if (rows > 0)
            ShowMessage(QStringLiteral("已将(由于失误或其它原因,仅录入了用户资料,)未设置业务资料的用户以列表显示，请在初始界面中点击电视资料选项卡,输入流水号,回车确认以设置业务资料！"),
                        sndInfo);
        else if (rows == 0)
            ShowMessage(QStringLiteral("用户资料数量与业务资料数量不一致：由于上次在您操作过程中出现意外，请退出系统，并在登陆时点击‘∨’选择修复压缩数据库。以便让系统压缩数据以获得最佳性能和修复不一致的错误！"),
                        sndInfo);
    } catch (...) {
        ShowErr();
    }
}

// ---------------------------------------------------------------------------
// Panel and notices

void fStart::ShowPanel(const QString& text)
{
    // Panel 1 of the main frame's status bar carries the window's status text; without the frame
    // the text is dropped.
    if (core::Frame* frame = core::TheFrame())
        frame->SetPanelText(1, text);
}

void fStart::ShowMessage(const QString& text, int sound)
{
    objMsg()->DisplayAlert(this, text, 3000, sound);
}
