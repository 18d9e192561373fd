#pragma once
// The initial-entry window: before the desk goes live the office enters its
// existing subscribers here, each with the state of the TV service on that
// day. Nothing here takes a fee or writes a charge: each confirmation stores
// one subscriber row (用户资料) or one TV record (电视资料) on its own.
//
// The operator works from the keyboard: the number (with district numbering
// the district code brings the proposal), the subscriber's data, Enter; the
// window stores the subscriber and moves to the TV tab; the TV data, Enter;
// back on the first tab, Enter starts the next subscriber. The edit tab
// corrects a stored subscriber; 查看 lists the subscribers still without TV
// data; 启用 ends the initial entry (System.Start) and the program.
//
// One window at a time, a maximised child of the main window (Show).
//
// The class is spread over files by concern: fStartLayout.cpp (the controls
// and their arrangement), fStart.cpp (load and unload, tabs, enabling,
// clearing, the count label, 查看, the settings button, 启用),
// fStartKeys.cpp (the keys, the search chain, the serial and number boxes,
// status, remaining months, focus highlight), fStartEntry.cpp (the boxes
// copied into one business::StartEntry, and a stored subscriber and TV
// record shown in them), fStartRecords.cpp (loading and checking a
// subscriber and a TV record), fStartWrite.cpp (writing them) and
// fStartConfirm.cpp (the confirmation of each tab). The rules that need no
// widget are business/StartRules.h, the values and their stores
// business/StartEntry.h.
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include "business/StartEntry.h"
#include "platform/dao/Dao.h"

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

class fStart : public QWidget {
    Q_OBJECT
public:
    ~fStart() override;

    // The tabs of tbsOptions, by index.
    enum Tab { TabBase = 0, TabTv = 1, TabKuanDai = 2, TabOther = 3, TabEdit = 4 };

    // Shows the window (loading it first when it is not open) as a maximised
    // child of the main window and gives it the focus.
    static void Show();
    // The open window, or null.
    static fStart* Instance();
    // The fee levels and the areas read again, after they were edited.
    void ReloadFeeTables();

    // ---- Controls ---------------------------------------------------------
    QTabBar* tbsOptions = nullptr;
    QLineEdit* txtLiuShuiHao = nullptr;     // 流水号*
    QPushButton* cmdFindLiuShuiHao = nullptr;
    QLineEdit* txtBanHao = nullptr;         // 编 号 *
    QPushButton* cmdSetting = nullptr;
    QLineEdit* txtName = nullptr;           // 姓 名 *
    QLineEdit* txtShenFenZheng = nullptr;   // 身份证
    QLineEdit* txtDianHua = nullptr;        // 电 话
    QLineEdit* txtYuanYongHu = nullptr;     // 原用户
    QDateEdit* dtpkaihu = nullptr;          // 开户日期
    QComboBox* cboQiYi = nullptr;           // 区 域
    QLineEdit* txtAddress = nullptr;        // 地址(单位)*
    QComboBox* cboDSJiBue = nullptr;        // 级 别 *
    QLineEdit* txtDSzhongduan = nullptr;    // 终端数 *
    QLineEdit* txtDSxuantong = nullptr;     // 选通 *
    QComboBox* cboStatus = nullptr;         // 状 态 *: 未报停, 已报停, 已强停
    QLabel* lblStatus = nullptr;            // 报停时间 / 强停时间
    QDateEdit* dtpBaoTing = nullptr;
    QDateEdit* dtpYWjiaofei = nullptr;      // 上次缴费
    QDateEdit* dtpDSEnd = nullptr;          // 服务期限
    QLabel* lblMonth = nullptr;             // 剩余月数 (computed)
    QLineEdit* txtQianFei = nullptr;        // 强停欠费
    QLineEdit* txtBeiZhu = nullptr;         // 备 注
    QLabel* lblYongHuShu = nullptr;         // after "用户数:"
    QPushButton* cmdView = nullptr;         // 查看
    QPushButton* cmdStart = nullptr;        // 启用
    QPushButton* cmdOk = nullptr;           // 确认(&O), the default button; Tag "New" in cmdOkTag
    QPushButton* cmdCanCel = nullptr;       // 放弃(&C)
    QLabel* lblTip = nullptr;
    QLabel* lblTipEdit = nullptr;

    // The confirm button's Tag: "New" after a TV record was stored, else "".
    QString cmdOkTag;

    // ---- State --------------------------------------------------------------
    bool bFind = false;       // a subscriber is loaded in the window
    QString sDiZhi;           // address of the last subscriber whose TV data were stored
    QString sQiYi;            // its area
    int iJiBue = 0;           // its level's list position

    dao::RecordsetPtr rYongHu;          // dynaset over 用户资料; its current row is the subscriber shown
    dao::RecordsetPtr rDianShi;         // table-type over 电视资料, index 流水号
    dao::RecordsetPtr rDianShiFeiYong;  // snapshot of 电视费用
    dao::RecordsetPtr rYeWu;            // the business records of the tab (rDianShi)
    dao::RecordsetPtr rYeWuJiBue;       // the fee levels of the tab (rDianShiFeiYong)

    // ---- Frame, tabs, enabling, clearing (fStart.cpp) -----------------------
    void Form_Load();
    void Form_Unload();
    void tbsOptions_Click();
    // Selects a tab from code; its handling runs as for a click.
    void SelectTab(int tab);
    int CurrentTab() const;
    void ClearAllCtl();
    void clearYeWu();
    void clearAllCtltag();
    void YongHuEnabled(bool bEnabled, bool bAllEnabled);
    void doFillJiBue();
    // The count label: N " 户", or in red N " 户；" and the missing TV records.
    // `afterStore` gives the wording after a TV record was stored.
    void ShowCount(bool afterStore);
    void cmdCanCel_Click();
    void cmdSetting_Click();
    void cmdStart_Click();
    void cmdView_Click();

    // ---- Keys and look-ups (fStartKeys.cpp) ---------------------------------
    // The search chain of F3 (and of Enter on another tab with no subscriber
    // loaded). True when a subscriber was found and shown.
    bool SearchChain();
    // Looks subscribers up by one column: equal to `value`, or containing it
    // when `contains` (the value is bound; % and _ match themselves). On a
    // match the first one's serial goes into the serial box and bFind is set.
    bool FindYongHu(const QString& column, const QString& value, bool contains = false);
    void cmdFindLiuShuiHao_Click();
    void txtLiuShuiHao_KeyUp(int key);
    void txtBanHao_KeyUp(int key);
    void cboStatus_Click();
    void dtpDSEnd_Change();
    void txtAddress_Click();
    void F5NewSubscriber();
    // Esc: closes the window, after asking when that would lose what the
    // operator typed (Yes confirms instead, as Enter does).
    void Form_Escape();

    // ---- The entry (fStartEntry.cpp) ----------------------------------------
    // What the boxes hold, as the checks and the stores take it: the one
    // place the window reads what was typed.
    business::StartEntry Entry() const;
    // The one place a stored subscriber and a stored TV record are shown.
    void ShowSubscriber(const business::Subscriber& s);
    void ShowTvRecord(const business::TvRecord& tv);

    // ---- Records (fStartRecords.cpp, the writes in fStartWrite.cpp) --------
    void DoSplashYongHu();
    void DoSplashYeWuZiLiao();
    bool CheckYongHu();
    bool CheckYeWu();
    bool doUpdateYongHuZiLiao();
    bool DoUpdateYeWu();

    // ---- Confirmation (fStartConfirm.cpp) -----------------------------------
    void cmdOk_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    fStart();
    void BuildControls();     // fStartLayout.cpp
    void ConnectHandlers();   // fStartKeys.cpp
    bool Form_KeyDown(QKeyEvent* e);
    void ShowPanel(const QString& text);
    void ShowMessage(const QString& text, int sound);
    bool bUnloaded = false;

    // ---- Private helpers of fStartLayout.cpp, fStart.cpp, fStartKeys.cpp ----
    void TabSwitch();                        // the tab change, errors to the caller
    void CloseWindow();                      // closes the child frame and the window
    // Throws AppError 91 when the load left the window's recordsets unopened.
    void NeedRecordsets() const;
    bool ControlEvent(QObject* watched, QEvent* event);
    QList<QWidget*> HighlightedFields() const;
    QObject* keyPreview = nullptr;           // the window's key preview on the application
    // The search boxes in the order the operator last typed in them; a box
    // counts as typed while its text is his (QLineEdit::isModified).
    QList<QLineEdit*> typedOrder;
    // The serial and number boxes' key releases that typed nothing (Ctrl+A)
    // are no edit: the keys pressed there as commands, and the boxes whose
    // text changed since their last key was let go.
    QSet<int> commandKeys;
    QSet<QObject*> changedBoxes;
    // What the boxes held when the window last showed, cleared or stored a
    // subscriber (NoteShown): what differs from it now the operator typed.
    business::StartEntry shownEntry;
    void NoteShown();

    // ---- Private helpers of fStartRecords.cpp, fStartWrite.cpp, fStartConfirm.cpp
    QString sEditSerial;   // stored serial of the subscriber row rYongHu holds open for editing
    QString sYeWuSerial;   // serial of the TV record rYeWu holds open for adding or editing
    // The serial of the subscriber shown (the current row of rYongHu as stored).
    QString ShownSerial() const;
    // A check that stops: the panel text and the alert when given, the focus
    // (with the text selected) on `field`.
    void StopAt(QWidget* field, const QString& alert, int sound, const QString& panel);
    // The edit tab's checks, without the walk of the fields.
    bool CheckEdit();
    // rYongHu opened for adding (first tab) or for editing the shown
    // subscriber; a pending row is kept only for the same write on the same
    // row, anything else is cancelled first.
    void OpenYongHu(bool add);
    // rYeWu on the TV record of `serial`, opened for adding (none stored) or
    // editing, under the same rule. True when the record exists.
    bool OpenYeWu(const QString& serial);
    // rYeWu sought on `serial` without opening it. True when found.
    bool SeekYeWu(const QString& serial);
    // The stores of doUpdateYongHuZiLiao: a new subscriber with the
    // district's counter (renumbered on a duplicate key), or a correction
    // with the rows that carry its serial, each in one transaction.
    bool StoreNewYongHu();
    bool StoreEditedYongHu(const QString& newSerial);
    // The confirmation of the first, the TV and the edit tab.
    void ConfirmBase();
    void ConfirmTv();
    void ConfirmEdit();
};
