#pragma once
// The business window: the cashier runs all thirteen TV transactions here, one
// per tab (开户 … 设置). The window finds a subscriber (serial, subscriber
// number, or part of the phone number, name, address or identity number),
// shows the subscriber, the TV record and the charge history, locks and frees
// the fields of each transaction, and computes the fee live through the rule
// of business/FeeCalc.h as the payment boxes change. 确认 carries the
// transaction out: the checks, the documents, the operator's last word, then
// the records in one short write.
//
// One window at a time: doSetOptions opens it (as a maximised child of the
// main window) or brings it forward, and selects a tab. Closing it (Esc, the
// close box, the main window closing) saves the print option and lets it go.
//
// The class is spread over files by concern: fYeWuLayout.cpp (the controls
// and their arrangement), fYeWu.cpp (load and unload, tabs, locking,
// clearing), fYeWuKeys.cpp (the keys, the boxes' own events, the buttons),
// fYeWuFind.cpp (search, number box, loading a subscriber, history),
// fYeWuPay.cpp (level and area, payment boxes, the fee computation, print
// options), fYeWuCheck.cpp (the rights, state and field checks of a
// confirmation), fYeWuConfirm.cpp (the confirmation itself), fYeWuValues.cpp
// (the boxes copied into the session, and the session shown), fYeWuPrint.cpp (the documents) and
// fYeWuUndo.cpp (undoing the newest charge).
//
// The window's data is one business::Session (Session.h): the subscriber and
// TV record as loaded, the fees of the chosen level and area, the settings,
// what the cashier typed, the last fee result and the reserved numbers. The
// rules beside the window take it: the fee computation (FeeCalc.h), what a
// confirmation writes (ConfirmPlan.h), what a document holds (DocContent.h).
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "business/ConfirmPlan.h"
#include "business/FeeCalc.h"
#include "business/Session.h"
#include "platform/dao/Dao.h"

#include <functional>
#include <memory>
#include <optional>

class TblPrint;

class ListView;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

class fYeWu : public QWidget {
    Q_OBJECT
public:
    ~fYeWu() override;

    // Shows the window (loading it first when it is not open), gives it the
    // focus, selects tab iOptions (1 … 13) and runs the tab switch, also when
    // that tab is already the selected one.
    static void doSetOptions(int iOptions);
    // The open window, or null.
    static fYeWu* Instance();
    // The fee levels, the areas and the uniform business fees read again
    // (after they were edited), and what is on screen charged at them.
    void ReloadFeeTables();

    // ---- Controls -------------------------------------------------------
    QTabBar* tbsOptions = nullptr;
    QLineEdit* txtlblEnter = nullptr;      // caption of the search box: "检索用户" / "流水号"
    QLineEdit* txtLiuShuiHao = nullptr;    // search text, or the 流水号 of the subscriber
    QLabel* lblkaihu = nullptr;            // 开户日期
    QLabel* lblYuanYongHu = nullptr;       // former name, or name and old address
    QLineEdit* txtBanHao = nullptr;        // 用户编号
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDianHua = nullptr;
    QLineEdit* txtShenFenZheng = nullptr;
    QLineEdit* txtAddress = nullptr;
    ListView* Lvw = nullptr;               // charge history
    QLineEdit* txtBeiZhu = nullptr;
    QLabel* dtpYWjiaofei = nullptr;        // last payment
    QLabel* dtpDSEnd = nullptr;            // end of the paid period
    QComboBox* cboQiYi = nullptr;          // area
    QComboBox* cboDSJiBue = nullptr;       // fee level
    QLineEdit* txtDSzhongduan = nullptr;   // terminals
    QLineEdit* txtDSxuantong = nullptr;    // 选通
    QLineEdit* txtYWshouCanMa = nullptr;   // authorisation code
    QLineEdit* txtYouHui = nullptr;        // discount
    QCheckBox* cekPrint = nullptr;         // 打印票据
    QComboBox* cbosetup = nullptr;         // 打印设置
    QLabel* lblShiGongDan = nullptr;       // work-order number
    QLineEdit* txtYWMonth = nullptr;       // months paid
    QLineEdit* txtYWjiaolai = nullptr;     // amount received
    QLabel* lblYWZhaoShu = nullptr;        // change
    QLabel* lblYWjifeiSUM = nullptr;       // total due
    QLabel* lblYWYingJiao = nullptr;       // breakdown of the total, or why there is none
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDsYeWu = nullptr;
    QPushButton* cmdKuandai = nullptr;
    QPushButton* cmdOthers = nullptr;
    QLabel* Label20 = nullptr;             // the hint line

    // ---- The session ----------------------------------------------------
    // The window's values as they stand (the boxes as last copied in).
    const business::Session& Values() const { return session; }
    // Copies the boxes into the session and the settings read now, and gives
    // it: what a confirmation, a document or the undo works from.
    const business::Session& Gather();
    // What the next run of the fee computation is given.
    business::YingJiaoInput GatherYingJiao();
    // The whole outcome of the last fee computation (reset by Clear).
    const business::YingJiaoResult& YingJiao() const { return session.result; }

    // ---- State, for the neighbours and the tests ---------------------------
    int YeWuOption() const { return iYeWuOption; }
    bool YongHuLoaded() const { return bYongHuLoaded; }
    bool HasYeWuZiLiao() const { return bHasYeWuZiLiao; }
    business::DiscountSource YouHuiSource() const { return session.entry.discountSource; }

    // ---- Routines ---------------------------------------------------------
    void tbsOptions_Click();
    void setYongHuAllowUpdate(bool bEnabled);
    void setJiaoFeiEnabled(bool bEnabled);
    void ClearAllCtl();
    void Clear();
    void clearAllCtltag();

    void DoJianSuoYongHu();
    bool FindYongHu(const QString& column, const QString& value);
    void DoSplashYongHu();
    void DoSplashYeWuZiLiao();
    void FillDangAn();
    void DoCalcYingJiao();

    // ---- The confirmation (fYeWuConfirm.cpp, checks in fYeWuCheck.cpp) ----
    // False = go on; True = the press stops: the months owed were just
    // filled in for the operator to see, or the operator cancelled the
    // missing end date. An end typed for a record without one is where the
    // charge counts from (the session's dateEnd).
    bool bCheckDate();
    bool DoSetupMode() const { return bDoSetup; }

    // ---- Documents (fYeWuPrint.cpp) ---------------------------------------
    // Each checks its setting, asks, builds its content, and prints through
    // the window's TblPrint until the operator says it came out right (or,
    // in print-setup mode, opens the layout's settings). A document whose
    // layout is not built is skipped without its question.
    void DoPrintYongHu(bool bBuka);
    void DoPrintYeWuJiLu(const QString& sYeWu);
    void DoPrintJiaoFeiJiLu(bool bBuka, const QVariantList& bukaContent);
    void DoPrintJiaoFeiPengJu();
    void DoPrintJiaoFeiPengJu1();
    void DoPrintPaiGongDan();
    TblPrint& Printer();

    void cmdOk_Click();
    void Lvw_KeyUp(int key);   // Delete undoes the newest charge (fYeWuUndo.cpp)
    void cmdCancel_Click();
    void cmdDsYeWu_Click();
    void cmdKuandai_Click();
    void cmdOthers_Click();
    void cekPrint_Click();
    void cbosetup_Change();
    void Lvw_DblClick();
    void cboDSJiBue_Change();
    void cboQiYi_Change();
    void txtYWshouCanMa_Change();
    void txtYouHui_Change();
    void txtYWjiaolai_Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    fYeWu();
    void BuildControls();
    void ConnectHandlers();
    bool Form_Load();
    void Form_Unload();
    void ReadUniformFees();
    void FillLevels(const QString& level);
    void CloseWindow();

    // Keys: the window sees each key before the focused control.
    void InstallKeyPreview();
    bool Form_KeyDown(QKeyEvent* e);
    bool Form_Enter(Qt::KeyboardModifiers mods);
    bool ControlEvent(QObject* watched, QEvent* event);
    bool ControlKeyPress(QWidget* ctl, QKeyEvent* e);
    void ControlKeyUp(QWidget* ctl, QKeyEvent* e);
    void txtLiuShuiHao_KeyUp(int key);
    void txtBanHao_KeyUp(int key);
    bool txtYWMonth_KeyPress(QKeyEvent* e);   // true: the key is refused
    void txtYWMonth_KeyUp();
    // Esc: closes the window, after asking when that would lose what the
    // cashier typed (Yes confirms instead, as Enter does).
    void Form_Escape();
    // The boxes the cashier types a subscriber and his TV service into, as
    // they stand; and as the window last showed, cleared or confirmed them
    // (NoteShown). What differs the cashier typed.
    QStringList TypedBoxes() const;
    void NoteShown();
    QStringList shownBoxes;
    void SelectTab(int tab);
    void TabSwitch();
    void ShowStoredEnd();
    void SplashYongHu();
    void SplashYeWuZiLiao();

    // The fee computation: show what the rule gave.
    void ShowYingJiao(const business::YingJiaoResult& r);
    void ShowChange(business::Fen change, bool valid);
    void SetYouHui(const QString& text, business::DiscountSource source,
                   std::optional<business::Fen> offered = std::nullopt);
    // The boxes and the settings of this run copied into the session (Gather
    // without the district's look-up).
    void CopyBoxes();
    // The subscriber and the TV record of the session shown in the boxes.
    void ShowSubscriber();
    void ShowTvRecord();
    // The labels that show values of the session: set together with it.
    void SetWorkOrder(const QString& number);
    void SetOpenedOn(const QDate& date);
    void SetFormerName(const QString& text);
    void LoadLevel(const QString& level);
    void ShowMessage(const QString& text, int sound);

    // Computation requests made while a batch of writes fills the window run
    // once at its end; while a clearing routine runs they are dropped (its
    // last step empties the amounts anyway).
    friend class CalcBatch;
    friend class CalcMute;
    int calcHold = 0;
    int calcMute = 0;
    bool calcPending = false;
    bool calcRunning = false;

    // The documents' tests reach the pending plan, the reserved numbers and
    // the reprint's line through this one door; the checks' tests reach the
    // session through fYeWuProbe.
    friend struct fYeWuPrintTestAccess;

    // The confirmation.
    bool CheckYongHu();
    bool CheckYeWu();
    // The right of the tab, the state of the TV service with its alerts and
    // questions, and the tab's field walk (CheckYongHu, CheckYeWu,
    // bCheckDate) in the tab's order. True = the press may go on to the
    // writes; false = it stopped with nothing written (an error is reported
    // through ShowErr here).
    bool StateChecks();
    friend class fYeWuProbe;                  // the tests press through the checks
    void ConfirmCardReplacement();            // tab 9
    bool ConfirmWithPlan();                   // every other tab; true when written
    void AfterConfirm();                      // status text or alert, clearing
    // While a confirmation prints its documents before its final question,
    // the plan it will write: the card counters and the reserved work-order
    // number go into it. Null otherwise (the documents of tabs 1 and 13,
    // printed after their commit, write their counters at once).
    business::ConfirmPlan* pendingPlan = nullptr;
    // Numbers reserved by a confirmation answered No, kept for the next
    // press on the same subscriber and tab.
    struct Reserved {
        QString serial;
        int tab = 0;
        qint64 chargeNumber = 0;
        QString workOrder;
    } reserved;
    // The confirmation's own steps (fYeWuConfirm.cpp, fYeWuUndo.cpp).
    void WireConfirmation();                  // the history's Delete key; reservations dropped
    void PrintConfirmDocuments(bool owed);    // the documents of the tab, in their order
    // Runs `print`; when the printer fails, tells the cashier in a message
    // that waits for 确定 whether the transaction was `stored` (and
    // `charged`) and why, and answers false. Other errors go on up.
    bool PrintTelling(const std::function<void()>& print, bool stored, bool charged);
    bool WriteConfirmed(const business::ConfirmPlan& plan);   // WritePlan and its outcome shown
    std::unique_ptr<TblPrint> tblPrint;
    // The payment card's next line after a confirmed reprint (tab 9), for
    // the card replacement to write with its card-fee row; nullopt until a
    // reprint came out right.
    std::optional<int> reprintJiaoFeiLine;

    // Documents (fYeWuPrint.cpp): binds a document to the window's TblPrint;
    // in print-setup mode opens its settings and answers false, otherwise
    // prints it on `line` until the operator answers `check` with Yes.
    bool PrintUntilRight(int mode, const QVariantList& content, int line, const QString& check);
    // The next free line of a record card of the loaded serial: the advance
    // a pending confirmation holds, else the stored counter (0 without one).
    int CardLine(bool payment) const;
    // Puts a card's new next line into the pending plan, or writes it now.
    void AdvanceCard(bool payment, int line);

    // Window state.
    int iYeWuOption = 0;
    bool bYongHuLoaded = false;
    bool bHasYeWuZiLiao = false;
    business::Session session;
    // The uniform business fees of 业务费用 (报停, 迁移, 过户, 补卡, 销户, 恢复, 复机).
    business::Fen uniformFee[7] = {};
    bool bMoneyEdit = true;
    bool bCancelYouhui = false;
    business::PeriodDiscount periodDiscount;
    bool bDoSetup = false;
    bool bJiaoFeiEnabled = true;
    bool bMonthsForced = false;
    bool bPrintSetRead = false;
    bool bUnloaded = false;

    bool writingYouHui = false;
    // The search box was edited by the operator since its text was last
    // looked up: only then does a key's release look it up (a key that typed
    // nothing, a shortcut of the main window, never loads a subscriber).
    bool bSearchEdited = false;
    // The number box's key releases that typed nothing (Ctrl+A) are no edit:
    // the keys pressed there as commands, and whether its text changed
    // since its last key was let go.
    QSet<int> numberCommandKeys;
    bool bNumberEdited = false;
    QObject* keyPreview = nullptr;

    dao::RecordsetPtr rYongHu, rDianShi, rShouFei, rYeWuFei, rXiaoHuZiLiao, rPrintRecord, rYouHui;
    dao::RecordsetPtr rDsFeiYong;
};
