// The business window's frame: making and loading it, the tab switch and the
// locking of fields per tab, the clearing routines, the keys, and the unload.
#include "business/fYeWu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include "core/common/Today.h"
#include "business/NumberBox.h"
#include "business/fPayFind.h"
#include "business/fShiDuanYouHuiRules.h"
#include "business/fYeWuPrivate.h"
#include "printing/TblPrint.h"
#include "core/Frame.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "core/db/Numbering.h"
#include "platform/Twips.h"
#include "platform/settings/Settings.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

using modFunctions::SetCtlEnabled;
using modFunctions::ShowErr;

namespace {

// One window per process: the QPointer becomes null once the window is deleted, so the next
// doSetOptions builds and loads a fresh one.
QPointer<fYeWu>& theWindow()
{
    static QPointer<fYeWu> w;
    return w;
}

}  // namespace

// Batches can nest. Only the batch that brings calcHold back to zero runs the fee computation, and
// only if one was asked for while it was held, so several requests during a batch give one
// DoCalcYingJiao call.
CalcBatch::~CalcBatch()
{
    if (--w_.calcHold == 0 && w_.calcPending) {
        w_.calcPending = false;
        w_.DoCalcYingJiao();
    }
}

// ---------------------------------------------------------------------------
// Making, loading and unloading

fYeWu::fYeWu()
{
    setObjectName(QStringLiteral("fYeWu"));
    // Closing deletes the object, which nulls theWindow() and runs the destructor's unload.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("切换F2 检索F3 新增F5 确认F12 历史缴费F8 取消F9 退出ESC 确认Enter"));
    QFont f = font();
    f.setPointSizeF(10.5);
    setFont(f);
    // The controls must exist before the handlers connect to them and before the key preview is
    // installed over them.
    BuildControls();
    ConnectHandlers();
    InstallKeyPreview();
}

fYeWu::~fYeWu()
{
    // Form_Unload may already have run from closeEvent; its bUnloaded guard makes this second call
    // do nothing.
    delete keyPreview;
    Form_Unload();
}

fYeWu* fYeWu::Instance()
{
    return theWindow().data();
}

// On the first call the window is built and loaded. A load that returns false (no TV fee levels)
// deletes it before it is stored or shown, so the next call tries again from nothing.
void fYeWu::doSetOptions(int iOptions)
{
    fYeWu* w = theWindow();
    if (!w) {
        w = new fYeWu;
        if (!w->Form_Load()) {
            delete w;
            return;
        }
        theWindow() = w;
    }
    if (core::Frame* frame = core::TheFrame())
        frame->ShowChild(w, true);
    else
        w->show();
    w->setFocus();
    // Tabs are numbered 1 to 13 here: 0 opens tab 1 and 20 opens tab 13.
    w->SelectTab(std::clamp(iOptions, 1, 13));
}

void fYeWu::ConnectHandlers()
{
    // The tab index the signal carries is dropped; tbsOptions_Click reads the current index
    // itself.
    connect(tbsOptions, &QTabBar::currentChanged, this, [this] { tbsOptions_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, &fYeWu::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fYeWu::cmdCancel_Click);
    connect(cmdDsYeWu, &QPushButton::clicked, this, &fYeWu::cmdDsYeWu_Click);
    connect(cmdKuandai, &QPushButton::clicked, this, &fYeWu::cmdKuandai_Click);
    connect(cmdOthers, &QPushButton::clicked, this, &fYeWu::cmdOthers_Click);
    connect(cekPrint, &QCheckBox::toggled, this, &fYeWu::cekPrint_Click);
    connect(cbosetup, &QComboBox::activated, this, &fYeWu::cbosetup_Change);
    connect(cboDSJiBue, &QComboBox::editTextChanged, this, &fYeWu::cboDSJiBue_Change);
    connect(cboQiYi, &QComboBox::editTextChanged, this, &fYeWu::cboQiYi_Change);
    connect(txtYWshouCanMa, &QLineEdit::textChanged, this, &fYeWu::txtYWshouCanMa_Change);
    connect(txtYouHui, &QLineEdit::textChanged, this, &fYeWu::txtYouHui_Change);
    connect(txtYWjiaolai, &QLineEdit::textChanged, this, &fYeWu::txtYWjiaolai_Change);
    // The two count boxes recompute the amount on every change of their text, the initial fill
    // included.
    connect(txtDSzhongduan, &QLineEdit::textChanged, this, &fYeWu::DoCalcYingJiao);
    connect(txtDSxuantong, &QLineEdit::textChanged, this, &fYeWu::DoCalcYingJiao);
    // An edit of the search box by other means than a key (the mouse's
    // paste) drops the loaded subscriber as a typed key does.
    connect(txtLiuShuiHao, &QLineEdit::textEdited, this, [this] {
        // textEdited comes only from the operator, never from setText, so the serial the window
        // writes itself does not drop the loaded subscriber. The caret is put back where the
        // operator left it.
        if (bYongHuLoaded) {
            const int caret = txtLiuShuiHao->cursorPosition();
            ClearAllCtl();
            clearAllCtltag();
            txtBanHao->clear();
            txtLiuShuiHao->setCursorPosition(caret);
            NoteShown();
        }
        // Marks the box as holding text not yet looked up; clearAllCtltag clears the mark.
        bSearchEdited = true;
    });

    // Numbers only, typed or pasted (the key filter covers both).
    modFunctions::InstallKeyFilter(txtDSzhongduan, QStringLiteral("0123456789"), true);
    // Each box accepts only the characters of its string: the month box also takes a minus sign,
    // the two money boxes a decimal point.
    modFunctions::InstallKeyFilter(txtDSxuantong, QStringLiteral("0123456789"), true);
    modFunctions::InstallKeyFilter(txtYWMonth, QStringLiteral("0123456789-"), true);
    modFunctions::InstallKeyFilter(txtYouHui, QStringLiteral("0123456789."), true);
    modFunctions::InstallKeyFilter(txtYWjiaolai, QStringLiteral("0123456789."), true);
    // The boxes whose keys the window filters itself (ControlKeyPress) take
    // pasted text by the same rule.
    modFunctions::DropInsertedText(txtLiuShuiHao, QStringLiteral(" "));
    // A space is dropped from pasted text in the serial and number boxes, and nothing from the
    // level box.
    modFunctions::DropInsertedText(txtBanHao, QStringLiteral(" "));
    modFunctions::DropInsertedText(cboDSJiBue, QString());

    // Every box here routes its events through this window's eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtLiuShuiHao, txtBanHao, txtName, txtDianHua, txtShenFenZheng, txtAddress, txtBeiZhu, txtDSzhongduan,
             txtDSxuantong, cboQiYi, cboDSJiBue, txtYWMonth, txtYWshouCanMa, txtYouHui, txtYWjiaolai, lblYuanYongHu})
        w->installEventFilter(this);
    // A double click on the history opens it larger, in every view of the list.
    connect(Lvw, &ListView::DblClick, this, &fYeWu::Lvw_DblClick);
}

// Only an empty TV fee table makes the load fail. Any other error is reported and the load still
// counts as done, so the window opens with whatever was read before it.
bool fYeWu::Form_Load()
{
    try {
        resize(platform::TwipsRect(0, 0, 12000, 9000).size());
        if (core::Frame* frame = core::TheFrame())
            frame->SetPanelText(1, QStringLiteral("正在读取业务数据..."));

        const QDate today = core::Today();
        // Each switch is read from the system settings with the default given when it is unset.
        bMoneyEdit = yewu::SystemSwitch(QStringLiteral("MoneyEdit"), QStringLiteral("1"));
        bCancelYouhui = yewu::SystemSwitch(QStringLiteral("CancelYouhui"), QStringLiteral("0"));
        {
            // A setting that cannot be read counts as its default.
            periodDiscount = business::ReadPeriodDiscount(today);
        }

        rYouHui = dbMain->OpenRecordset(QStringLiteral("youhui"), dao::dbOpenTable);
        NumberBox::InitLiuShuiHao();
        rYongHu = dbMain->OpenRecordset(QStringLiteral("用户资料"), dao::dbOpenTable);
        rDianShi = dbMain->OpenRecordset(QStringLiteral("电视资料"), dao::dbOpenTable);
        rShouFei = dbMain->OpenRecordset(QStringLiteral("收费资料"), dao::dbOpenTable);
        rYeWuFei = dbMain->OpenRecordset(QStringLiteral("业务费用"), dao::dbOpenTable);
        rXiaoHuZiLiao = dbMain->OpenRecordset(QStringLiteral("销户资料"), dao::dbOpenTable);
        rPrintRecord = dbMain->OpenRecordset(QStringLiteral("PrintRecord"), dao::dbOpenTable);
        // The print records are searched by serial through this index.
        rPrintRecord->SetIndex(QStringLiteral("流水号"));
        fPayFind::SetChoiceBox(0, txtLiuShuiHao);

        {
            CalcMute mute(*this);
            // The area list is filled from rQiYi with the box left empty, so no area is preset.
            modFunctions::FillCombo(rQiYi, cboQiYi, QStringLiteral("区域名称"));
            cboQiYi->setEditText(QString());
        }

        rDsFeiYong = dbMain->OpenRecordset(QStringLiteral("电视费用"), dao::dbOpenSnapshot);
        // A snapshot that opens at Eof has no rows. Without a fee level the window cannot charge,
        // so it unloads and reports failure to doSetOptions.
        if (rDsFeiYong->Eof()) {
            ShowMessage(QStringLiteral("请设置电视费用级别! (点击菜单‘设置’，‘电视费用’进入设置界面)"), sndWarning);
            Form_Unload();
            return false;
        }
        // No level is chosen after the first fill.
        FillLevels(QString());

        ReadUniformFees();

        if (core::Frame* frame = core::TheFrame())
            frame->SetPanelText(1, QStringLiteral("就绪"));
        // The print tick defaults to on. bPrintSetRead is set only after this read, which lets
        // Form_Unload tell whether the tick may be saved.
        cekPrint->setChecked(yewu::SystemSwitch(QStringLiteral("PrintSet"), QStringLiteral("1")));
        bPrintSetRead = true;
        // An end date already set survives the load; only an invalid one becomes today.
        if (!session.dateEnd.isValid())
            session.dateEnd = today;
    } catch (...) {
        ShowErr();
    }
    return true;
}

// The uniform business fees; a name met twice keeps the later row's fee.
void fYeWu::ReadUniformFees()
{
    // Position matters: the i-th name fills the i-th field of the fees array below, so both lists
    // must keep the same order.
    const char* const items[7] = {"电视报停", "电视迁移", "电视过户", "电视补卡", "电视销户", "电视恢复", "电视复机"};
    // The fees as stored now: the table may have been empty when the window
    // opened, and its recordset would still read as empty after an edit.
    rYeWuFei->Requery();
    // With Bof and Eof both true the table is empty and the walk is skipped; a name missing from
    // the table leaves its uniformFee entry as it was.
    if (!(rYeWuFei->Bof() && rYeWuFei->Eof())) {
        for (rYeWuFei->MoveFirst(); !rYeWuFei->Eof(); rYeWuFei->MoveNext()) {
            const QString name = rYeWuFei->Value(QStringLiteral("名称")).toString();
            for (int i = 0; i < 7; ++i)
                if (name == QString::fromUtf8(items[i]))
                    uniformFee[i] = business::StoredFen(rYeWuFei->Value(QStringLiteral("费用")));
        }
    }
    business::LevelFees& f = session.fees;
    business::Fen* fees[7] = {&f.baoTingFei, &f.qianYiFei, &f.guoHuFei, &f.buKaFei,
                              &f.xiaoHuFei,  &f.huiFuFei,  &f.fuJiFei};
    // The session's fees are overwritten on every read, so a reload also replaces fees from
    // before.
    for (int i = 0; i < 7; ++i)
        *fees[i] = uniformFee[i];
}

// The level list from rDsFeiYong, with `level` left as the choice.
void fYeWu::FillLevels(const QString& level)
{
    // While the list is refilled, no editTextChanged reaches cboDSJiBue_Change, so clearing the
    // box triggers no recomputation.
    const QSignalBlocker quiet(cboDSJiBue);
    cboDSJiBue->clear();
    for (rDsFeiYong->MoveFirst(); !rDsFeiYong->Eof(); rDsFeiYong->MoveNext())
        cboDSJiBue->addItem(rDsFeiYong->Value(QStringLiteral("级别名称")).toString());
    modFunctions::KeepChoice(cboDSJiBue, level);
}

// The fee snapshot does not follow later edits of the table, so it is reopened; the level and area
// chosen on screen are kept by their text.
void fYeWu::ReloadFeeTables()
{
    try {
        {
            CalcMute mute(*this);
            rDsFeiYong = dbMain->OpenRecordset(QStringLiteral("电视费用"), dao::dbOpenSnapshot);
            FillLevels(cboDSJiBue->currentText());
            const QString area = cboQiYi->currentText();
            {
                // Refilling the area list must not fire cboQiYi_Change yet: it runs once below,
                // after the level and the uniform fees are current.
                const QSignalBlocker quiet(cboQiYi);
                modFunctions::FillCombo(rQiYi, cboQiYi, QStringLiteral("区域名称"));
                modFunctions::KeepChoice(cboQiYi, area);
            }
            ReadUniformFees();
            LoadLevel(cboDSJiBue->currentText());
        }
        // What is on screen is charged at the fees now stored: the level's
        // above, the area's construction fee here, then the computation.
        cboQiYi_Change();
    } catch (...) {
        ShowErr();
    }
}

// closeEvent and the destructor both call this; bUnloaded makes the second call return at once.
void fYeWu::Form_Unload()
{
    if (bUnloaded)
        return;
    bUnloaded = true;
    // The tick is kept only once the load has read it: a window that never
    // finished loading must not turn the documents off.
    if (bPrintSetRead)
        SaveSetting(yewu::kApp, QStringLiteral("System"), QStringLiteral("PrintSet"),
                    cekPrint->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Undoes the load's registration of the serial box with the payment search.
    fPayFind::SetChoiceBox(0, nullptr);
    for (dao::RecordsetPtr* rs : {&rYongHu, &rDianShi, &rShouFei, &rYeWuFei, &rPrintRecord, &rDsFeiYong,
                                  &rXiaoHuZiLiao, &rYouHui}) {
        // A Close that throws is ignored so that every recordset in the list is still closed and
        // released.
        try {
            if (*rs)
                (*rs)->Close();
        } catch (...) {
        }
        // The pointer is reset even if Close failed, leaving no recordset open through this
        // window.
        rs->reset();
    }
}

void fYeWu::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void fYeWu::CloseWindow()
{
    // Inside the main window the child frame closes, and the window with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// ---------------------------------------------------------------------------
// Tabs and field locking

void fYeWu::SelectTab(int tab)
{
    // The tab bar is 0-based: tab 5 is index 4. A tab already current emits no currentChanged, so
    // the switch is run directly; each call therefore switches exactly once.
    if (tbsOptions->currentIndex() != tab - 1)
        tbsOptions->setCurrentIndex(tab - 1);   // the switch runs from the change
    else
        tbsOptions_Click();
}

void fYeWu::tbsOptions_Click()
{
    // An error in the switch is reported, and what is shown is still noted.
    try {
        TabSwitch();
    } catch (...) {
        ShowErr();
    }
    NoteShown();
}

void fYeWu::TabSwitch()
{
    // iYeWuOption is set first; DoSplashYongHu in tab 5 may move it to 13, which the check there
    // detects.
    const int tab = tbsOptions->currentIndex() + 1;
    iYeWuOption = tab;
    txtlblEnter->setText(QStringLiteral("检索用户"));
    txtLiuShuiHao->setEnabled(true);
    // Every tab starts from cleared payment boxes and visit marks; the TV record shown is read
    // again when there is one.
    Clear();
    clearAllCtltag();
    session.oldAddress.clear();
    if (bHasYeWuZiLiao)
        DoSplashYeWuZiLiao();

    // Tab 1 enters a new subscriber under the next serial, so the serial box is not for searching
    // there.
    if (tab == 1) {
        session.oldTerminals = 1;
        txtLiuShuiHao->setEnabled(false);
    } else if (tab == 13) {
        session.oldTerminals = 1;
    }
    // Refused: the fields keep the state of the tab before.
    if (modFunctions::NoRight(yewu::TabRight(tab)))
        return;

    // Runs after setYongHuAllowUpdate(false) in each case, so the fields a tab may change are
    // reopened after the general lock.
    const auto enable = [](std::initializer_list<QWidget*> ctls) {
        for (QWidget* c : ctls)
            SetCtlEnabled(c, true);
    };
    switch (tab) {
    case 1:
        ClearAllCtl();
        txtLiuShuiHao->setText(ModDatabase::SerialText(sngLiuShuiHao));
        // Only the first three characters of the number are kept (for example "ABC123" becomes
        // "ABC"), with the caret after them for the rest to be typed.
        txtBanHao->setText(txtBanHao->text().left(3));
        txtBanHao->setCursorPosition(txtBanHao->text().size());
        setYongHuAllowUpdate(true);
        setJiaoFeiEnabled(true);
        cmdOk->setEnabled(true);
        cmdCancel->setEnabled(true);
        txtlblEnter->setText(QStringLiteral("流水号"));
        break;
    case 2:
        setYongHuAllowUpdate(false);
        setJiaoFeiEnabled(true);
        break;
    case 3:
    case 4:
    case 12:
        setYongHuAllowUpdate(false);
        setJiaoFeiEnabled(true);
        DoCalcYingJiao();
        break;
    case 5:
        DoSplashYongHu();
        // A subscriber without a TV record has moved the window on to tab 13.
        if (iYeWuOption != 5)
            return;
        setYongHuAllowUpdate(false);
        enable({txtBanHao, cboQiYi, txtAddress});
        setJiaoFeiEnabled(true);
        DoCalcYingJiao();
        break;
    case 6:
        setYongHuAllowUpdate(false);
        enable({txtName, txtDianHua, txtShenFenZheng, txtAddress});
        SetFormerName(txtName->text());
        setJiaoFeiEnabled(true);
        DoCalcYingJiao();
        break;
    case 7:
        setYongHuAllowUpdate(false);
        enable({txtName, txtAddress, txtDianHua, txtShenFenZheng, cboDSJiBue});
        setJiaoFeiEnabled(false);
        break;
    case 8:
        setYongHuAllowUpdate(false);
        enable({txtDSzhongduan, txtDSxuantong});
        setJiaoFeiEnabled(true);
        DoCalcYingJiao();
        break;
    case 9:
    case 11:
        setYongHuAllowUpdate(false);
        setJiaoFeiEnabled(false);
        DoCalcYingJiao();
        break;
    case 10:
        setJiaoFeiEnabled(true);
        setYongHuAllowUpdate(false);
        DoCalcYingJiao();
        break;
    case 13:
        setJiaoFeiEnabled(true);
        setYongHuAllowUpdate(false);
        enable({txtBeiZhu, cboDSJiBue, txtDSzhongduan, txtDSxuantong});
        break;
    default:
        break;
    }
}

namespace {
// An open field takes the system's base colour, a locked one the button colour, so a lock shows at
// a glance.
QColor fieldColour(QWidget* ctl, bool enabled)
{
    const QPalette system = QApplication::palette(ctl);
    return system.color(QPalette::Active, enabled ? QPalette::Base : QPalette::Button);
}
}  // namespace

// All nine boxes get the colour and lock state; only the two count boxes and the two combo boxes
// are also enabled or disabled, the other five stay enabled and are only locked.
void fYeWu::setYongHuAllowUpdate(bool bEnabled)
{
    const std::initializer_list<QWidget*> all = {txtBanHao, txtDianHua,   txtAddress,      txtShenFenZheng, txtName,
                                                 txtDSxuantong, txtDSzhongduan, cboDSJiBue, cboQiYi};
    for (QWidget* c : all)
        modFunctions::SetBackColor(c, fieldColour(c, bEnabled));
    for (QWidget* c : {static_cast<QWidget*>(txtDSxuantong), static_cast<QWidget*>(txtDSzhongduan),
                       static_cast<QWidget*>(cboDSJiBue), static_cast<QWidget*>(cboQiYi)})
        c->setEnabled(bEnabled);
    for (QWidget* c : all)
        modFunctions::SetLocked(c, !bEnabled);
}

// bEnabled is kept for Clear, which restores the months box from it after a forced count.
void fYeWu::setJiaoFeiEnabled(bool bEnabled)
{
    bJiaoFeiEnabled = bEnabled;
    dtpYWjiaofei->setEnabled(bEnabled);
    for (QWidget* c : {txtYWMonth, txtYWjiaolai, txtBeiZhu})
        modFunctions::SetBackColor(c, fieldColour(c, bEnabled));
    // With discounts cancelled both discount boxes are disabled on every tab, whatever bEnabled
    // says.
    if (bCancelYouhui) {
        txtYWshouCanMa->setEnabled(false);
        txtYouHui->setEnabled(false);
        modFunctions::SetBackColor(txtYouHui, fieldColour(txtYouHui, false));
    } else {
        modFunctions::SetBackColor(txtYWshouCanMa, fieldColour(txtYWshouCanMa, bEnabled));
        // With money edit on, the discount box is always disabled and the code box keeps its
        // enabled state; otherwise both follow bEnabled.
        if (bMoneyEdit) {
            // The discount comes from a code only; the code box stays as it is.
            txtYouHui->setEnabled(false);
            modFunctions::SetBackColor(txtYouHui, fieldColour(txtYouHui, false));
        } else {
            txtYWshouCanMa->setEnabled(bEnabled);
            txtYouHui->setEnabled(bEnabled);
            modFunctions::SetBackColor(txtYouHui, fieldColour(txtYouHui, bEnabled));
        }
    }
    for (QWidget* c : {txtYWMonth, txtYWjiaolai, txtBeiZhu})
        c->setEnabled(bEnabled);
    // Any forced month count ends here, so a later Clear leaves the months box as set above.
    bMonthsForced = false;
}

// ---------------------------------------------------------------------------
// Clearing

void fYeWu::ClearAllCtl()
{
    // Empties every subscriber and TV box and then the payment boxes through Clear; the loaded
    // flag drops first, and the old terminal count returns to 1.
    CalcMute mute(*this);
    bYongHuLoaded = false;
    txtName->clear();
    SetFormerName(QString());
    txtShenFenZheng->clear();
    txtAddress->clear();
    cboQiYi->setEditText(QString());
    txtDianHua->clear();
    cboDSJiBue->setEditText(QString());
    txtDSzhongduan->clear();
    txtDSxuantong->clear();
    SetOpenedOn(QDate());
    dtpYWjiaofei->clear();
    dtpDSEnd->clear();
    txtBeiZhu->clear();
    Lvw->clear();
    Clear();
    session.oldTerminals = 1;
}

void fYeWu::Clear()
{
    CalcMute mute(*this);
    // The months box is emptied before its forced state is undone, so a count the computation
    // wrote never survives.
    txtYWMonth->clear();
    // A count the computation wrote (months paid ahead, given back) belonged
    // to what is cleared: the box is the operator's again.
    if (bMonthsForced) {
        bMonthsForced = false;
        txtYWMonth->setEnabled(bJiaoFeiEnabled);
    }
    SetWorkOrder(QString());
    txtYWshouCanMa->clear();
    // The discount is emptied together with its source, so no discount stays attributed to a code
    // or a rule.
    SetYouHui(QString(), business::DiscountSource::None);
    txtYWjiaolai->clear();
    lblYWZhaoShu->clear();
    lblYWZhaoShu->setStyleSheet(QString());
    lblYWjifeiSUM->clear();
    lblYWYingJiao->clear();
    lblYWYingJiao->setStyleSheet(QString());
    // No amount of an earlier run survives the clearing.
    session.result = business::YingJiaoResult();
}

// Empties the Tag property of every entry box, clearing the marks the entry checks set on them.
void fYeWu::clearAllCtltag()
{
    for (QWidget* c : std::initializer_list<QWidget*>{
             txtLiuShuiHao, txtBanHao, txtName, txtShenFenZheng, txtAddress, cboQiYi, txtDianHua, cboDSJiBue,
             txtDSzhongduan, txtDSxuantong, dtpYWjiaofei, dtpDSEnd, txtYWMonth, lblShiGongDan, txtBeiZhu,
             txtYWjiaolai, txtYouHui, txtYWshouCanMa})
        c->setProperty("Tag", QString());
    // What the search box holds now is no edit still to be looked up.
    bSearchEdited = false;
    // On tab 1 the operator starts at the number; on other tabs at the serial, fully selected, if
    // the box is enabled.
    if (iYeWuOption == 1) {
        if (txtBanHao->isEnabled())
            txtBanHao->setFocus();
    } else if (txtLiuShuiHao->isEnabled()) {
        // The whole text: the next serial typed replaces the one before.
        txtLiuShuiHao->selectAll();
        txtLiuShuiHao->setFocus();
    }
    cboDSJiBue->setProperty("Tag", QString());
}
