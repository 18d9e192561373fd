// The authorised-discount window: load, modes, showing a code, the checks
// and the saves, 取消 and the keys.
#include "business/fShouQian.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "business/fPayFind.h"
#include "core/common/AppError.h"
#include "core/common/MainWindow.h"
#include "core/common/StoredText.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/ShowErr.h"
#include "widgets/DialogPlace.h"

using modFunctions::ShowErr;

namespace {
// One window serves the program. The QPointer turns null once the window, deleted on close, is
// gone.
QPointer<fShouQian>& theWindow()
{
    static QPointer<fShouQian> window;
    return window;
}

// 授权码 is both a field of youhui and the index used to Seek a code. 流水号 is the serial field and
// index of 用户资料.
const QString kCode = QStringLiteral("授权码");
const QString kSerial = QStringLiteral("流水号");

using core::Text;
}  // namespace

// A top-level window owned by the main window rather than a dialog. BuildControls must run before
// the connects, which need the buttons it creates.
fShouQian::fShouQian(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("fShouQian"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    connect(cmdOk, &QPushButton::clicked, this, &fShouQian::cmdOk_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &fShouQian::cmdEdit_Click);
    connect(cmdFind, &QPushButton::clicked, this, &fShouQian::cmdFind_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fShouQian::cmdCancel_Click);
    // Every change of the subscriber box, whether typed or set by code, clears bFindUser, so the
    // next save looks the subscriber up again.
    connect(txtEnter, &QLineEdit::textChanged, this, &fShouQian::txtEnter_Change);
    // Amounts are whole yuan: digits only, typed or pasted.
    modFunctions::InstallKeyFilter(txtYouHuiE, QStringLiteral("0123456789"), true);
}

fShouQian::~fShouQian() = default;

fShouQian* fShouQian::Instance()
{
    return theWindow().data();
}

void fShouQian::Show()
{
    fShouQian* w = theWindow();
    if (!w) {
        w = new fShouQian(MainWindow());
        // Stored before Form_Load, so Instance already returns the window while it loads.
        theWindow() = w;
        w->Form_Load();
        // Placed by its real size, which the layout gives it only now.
        w->adjustSize();
        widgets::CentreOverOwner(w);
    }
    w->show();
    w->raise();
    w->activateWindow();
    w->setFocus();
}

void fShouQian::Form_Load()
{
    // The picker writes the chosen subscriber's serial straight into this box.
    fPayFind::SetChoiceBox(2, txtEnter);
    // Throws when the database is not open. Each table below has its own catch, so each failure is
    // reported on its own.
    const auto open = [](const QString& table) {
        if (!dbMain)
            throw AppError(AppError::errObjectNotSet, QStringLiteral("数据库没有打开!"));
        return dbMain->OpenRecordset(table, dao::dbOpenTable);
    };
    // Each table on its own: a window with one of them still does what it can.
    try {
        rYouHui = open(QStringLiteral("youhui"));
    } catch (...) {
        ShowErr();
    }
    try {
        rYongHu = open(QStringLiteral("用户资料"));
    } catch (...) {
        ShowErr();
    }
    // Browse mode is set before the newest code is shown. With no codes, the boxes stay empty and
    // 修改 and 查找 stay disabled.
    DoStatus(0);
    try {
        // The newest code first: without an index the rows stand in the
        // order they were added.
        if (rYouHui && CodeCount() > 0) {
            rYouHui->MoveLast();
            DoSplash();
        }
    } catch (...) {
        ShowErr();
    }
}

bool fShouQian::Opened(const dao::RecordsetPtr& rs, const QString& what)
{
    // A null recordset means its table failed to open at load. Every button that needs a table
    // checks this first instead of using the pointer.
    if (rs)
        return true;
    ShowErr(AppError::errObjectNotSet, what + QStringLiteral("没有打开!"));
    return false;
}

long fShouQian::CodeCount()
{
    // Zero when youhui did not open, so the title reads 0 and 修改 and 查找 stay disabled.
    return rYouHui ? rYouHui->RecordCount() : 0;
}

void fShouQian::DoStatus(int status)
{
    iStatus = status;
    QWidget* const boxes[] = {txtYouHuiE, txtEnter, txtbeiZhu};
    // In browse, the boxes are locked and 新增 is offered; 修改 and 查找 need at least one code.
    if (status == 0) {
        long count = 0;
        try {
            count = CodeCount();
        } catch (...) {
            ShowErr();
        }
        setWindowTitle(QStringLiteral("授权优惠 共有: ") + QString::number(count) + QStringLiteral(" 条优惠记录!"));
        cmdOk->setEnabled(true);
        cmdOk->setText(QStringLiteral("新增 &N"));
        cmdEdit->setText(QStringLiteral("修改 &E"));
        cmdEdit->setEnabled(count > 0);
        cmdFind->setEnabled(count > 0);
        for (QWidget* box : boxes)
            modFunctions::SetCtlEnabled(box, false);
        cmdCancel->setEnabled(false);
        return;
    }
    // New and edit both unlock the three boxes and disable 查找. txtShouQianMa is not in the list
    // and keeps its state.
    for (QWidget* box : boxes)
        modFunctions::SetCtlEnabled(box, true);
    cmdFind->setEnabled(false);
    if (status == 1) {
        cmdOk->setText(QStringLiteral("保存 &O"));
        cmdEdit->setEnabled(false);
        cmdCancel->setEnabled(true);
        // A new code starts from empty boxes; cmdOk_Click fills the code box after this returns.
        Clear();
    } else {
        cmdEdit->setText(QStringLiteral("保存 &E"));
        // In edit, 新增 is disabled, so only 保存 &E saves, and the boxes keep the row that was shown.
        cmdOk->setEnabled(false);
        // A change begun can be dropped as a new code can: 取消 shows the
        // row as it is stored.
        cmdCancel->setEnabled(true);
    }
    // The subscriber comes first, from the keyboard.
    txtEnter->setFocus();
}

void fShouQian::Clear()
{
    // Clearing txtEnter fires textChanged, which resets bFindUser, so a new code must look up its
    // subscriber again.
    txtEnter->clear();
    lblAddress->clear();
    lblName->clear();
    txtbeiZhu->clear();
    txtShouQianMa->clear();
    txtYouHuiE->clear();
}

void fShouQian::DoSplash()
{
    if (!Opened(rYouHui, QStringLiteral("授权优惠数据")))
        return;
    try {
        txtShouQianMa->setText(Text(rYouHui->Value(kCode)));
        txtbeiZhu->setText(Text(rYouHui->Value(QStringLiteral("备注"))));
        txtYouHuiE->setText(Text(rYouHui->Value(QStringLiteral("优惠金额"))));
        const QString serial = Text(rYouHui->Value(QStringLiteral("用户流水号")));
        // Setting the box clears bFindUser through txtEnter_Change, even when the subscriber is
        // found just below. An edit therefore looks the subscriber up again before it saves.
        txtEnter->setText(serial);
        bool found = false;
        if (rYongHu && !serial.isEmpty()) {
            // The Seek moves rYongHu's current row to the match; bUpdate later reads the serial
            // from that current row.
            rYongHu->SetIndex(kSerial);
            rYongHu->Seek(QStringLiteral("="), {serial});
            found = !rYongHu->NoMatch();
        }
        if (found) {
            lblAddress->setText(Text(rYongHu->Value(QStringLiteral("用户地址"))));
            lblName->setText(Text(rYongHu->Value(QStringLiteral("用户名称"))));
        } else {
            lblAddress->clear();
            lblName->clear();
        }
    } catch (...) {
        ShowErr();
    }
}

bool fShouQian::CheckEnabled()
{
    // An empty subscriber box, or one not looked up since it changed, starts the look-up and stops
    // this save. So the first 保存 after typing a subscriber only looks up, and the next press saves
    // if it matched.
    if (modFunctions::FocusIfEmpty(txtEnter) || !bFindUser) {
        doFindUser();
        return false;
    }
    // Amount and remark are both required, and the save stops at the first empty one.
    if (modFunctions::FocusIfEmpty(txtYouHuiE))
        return false;
    if (modFunctions::FocusIfEmpty(txtbeiZhu))
        return false;
    return true;
}

bool fShouQian::bUpdate(business::DiscountCodeRow& row)
{
    try {
        // The serial comes from rYongHu's current row, which is the subscriber last matched, not
        // from the text in the box.
        row.serial = Text(rYongHu->Value(kSerial));
        // The key filter lets only digits in, so toLongLong sees whole yuan; an empty box was
        // already refused by CheckEnabled.
        row.amount = txtYouHuiE->text().toLongLong();
        row.remark = txtbeiZhu->text();
        row.issuer = sCaoZuoYuan;
        const QDateTime now = QDateTime::currentDateTime();
        // Rebuilding the time from hour, minute and second drops the milliseconds, so the stamp is
        // in whole seconds.
        row.issued = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        return true;
    } catch (...) {
        ShowErr();
        return false;
    }
}

void fShouQian::cmdOk_Click()
{
    if (!Opened(rYouHui, QStringLiteral("授权优惠数据")) || !Opened(rYongHu, QStringLiteral("用户数据")))
        return;
    // Outside new mode, the first press only switches to mode 1 and shows the code ShouQianCode
    // makes from ShouQianCounter. The save happens on a later press.
    if (iStatus != 1) {
        DoStatus(1);
        try {
            txtShouQianMa->setText(business::ShouQianCode(business::ShouQianCounter(*dbMain)));
        } catch (...) {
            ShowErr();
        }
        return;
    }
    if (!CheckEnabled())
        return;
    business::DiscountCodeRow row;
    if (!bUpdate(row))
        return;
    try {
        // The box and the Seek both use issued.code, the code IssueCode returns. The Seek makes
        // that row current in rYouHui, so it is the one shown.
        const business::IssuedCode issued = business::IssueCode(*dbMain, txtShouQianMa->text(), row);
        txtShouQianMa->setText(issued.code);
        rYouHui->SetIndex(kCode);
        rYouHui->Seek(QStringLiteral("="), {issued.code});
    } catch (...) {
        ShowErr();
    }
    // Returns to browse whether the issue worked or failed, and the title's count is read again.
    DoStatus(0);
}

void fShouQian::cmdEdit_Click()
{
    if (!Opened(rYouHui, QStringLiteral("授权优惠数据")) || !Opened(rYongHu, QStringLiteral("用户数据")))
        return;
    // As with 新增, the first press only enters edit mode; saving takes a second press.
    if (iStatus != 2) {
        DoStatus(2);
        return;
    }
    if (!CheckEnabled())
        return;
    business::DiscountCodeRow row;
    if (bUpdate(row)) {
        // The code stays; the subscriber, amount and remark are rebound, and
        // the stamp names who changed it and when.
        try {
            // Commit runs only after Update succeeds. On a throw, Commit is skipped and the
            // pending edit is cancelled below before the error is shown.
            dao::Transaction tx(*dbMain);
            rYouHui->Edit();
            rYouHui->SetValue(QStringLiteral("用户流水号"), row.serial);
            rYouHui->SetValue(QStringLiteral("优惠金额"), row.amount);
            rYouHui->SetValue(QStringLiteral("备注"), row.remark);
            rYouHui->SetValue(QStringLiteral("授权人"), row.issuer);
            rYouHui->SetValue(QStringLiteral("授权时间"), row.issued);
            rYouHui->Update();
            tx.Commit();
        } catch (...) {
            // An edit is pending only if the throw came after Edit and before Update finished.
            if (rYouHui->EditMode() != dao::dbEditNone)
                rYouHui->CancelUpdate();
            ShowErr();
        }
    }
    // Reached after a save or a failed bUpdate; an unfinished check returns earlier and stays in
    // edit mode.
    DoStatus(0);
}

void fShouQian::cmdCancel_Click()
{
    // Back to browse, then the current row is shown again, which drops any typed changes. With no
    // current row, the boxes keep what they hold.
    DoStatus(0);
    try {
        if (rYouHui && !rYouHui->Eof() && !rYouHui->Bof())
            DoSplash();
    } catch (...) {
        ShowErr();
    }
}

void fShouQian::keyPressEvent(QKeyEvent* e)
{
    // Enter presses the button that holds the focus, else the default
    // button; Esc presses 取消. A disabled button takes neither.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        // Only a button in this window counts as focused. Otherwise Enter goes to cmdOk, which is
        // disabled in edit mode, so there Enter does nothing unless 保存 &E has the focus.
        QPushButton* target = focused && focused->window() == this ? focused : cmdOk;
        if (target->isEnabled())
            target->click();
        return;
    }
    // Only a bare Esc counts; with any modifier the key goes on to the base handler.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (cmdCancel->isEnabled())
            cmdCancel->click();
        return;
    }
    QWidget::keyPressEvent(e);
}
