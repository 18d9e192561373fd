#pragma once
// The settings dialog ("系统设置"): the options of this seat (section System
// and App of the settings), the next work-order number that all seats share
// (System.ShiGongDan), and the way back to the initial entry (重设).
//
// Its controls are a working copy that only OK writes; 浏览, 重定位 and 保存
// write at once, and Cancel does not take that back. The rules that need no
// window are in SettingRules.h.
#include <QDialog>

#include "admin/SettingRules.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

class fSetting : public QDialog {
    Q_OBJECT
public:
    // What exec() answers besides Rejected (closed without OK) and Accepted (OK).
    enum { ResetDone = 2 };

    // Loads the dialog: the level list, GetSet, the database path; tab 1.
    explicit fSetting(QWidget* owner = nullptr);

    // Every setting into its control.
    void GetSet();
    // Writes what OK writes: the seventeen keys, the next work-order number
    // (made unique among the TV records) and the log row. False when nothing
    // or not everything could be written (already reported): a work-order
    // number that is no whole number stops it before any write.
    bool SaveSet();

    // Selects tab `tab` (1 to 4) and shows its frame.
    void SelectTab(int tab);
    int CurrentTab() const;
    // The initial entry's way in: the numbering option's caption in red.
    void MarkNumbering();
    // The wizard's way in: 重设 and its hint disabled.
    void DisableReset();

    // The values of the controls, copied in one place.
    admin::SeatSettings Gather() const;
    // Shows `s` in the controls, with the rules that depend on them.
    void ShowValues(const admin::SeatSettings& s);

    QTabBar* tbsOptions = nullptr;
    QFrame* PicOptions[4] = {};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // Tab 1
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtPicPath = nullptr;
    QPushButton* cmdPic = nullptr;
    QCheckBox* cekAutoBackUp = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdPath = nullptr;
    QLabel* lblPath = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdStart = nullptr;
    QLabel* lblStartTip = nullptr;
    // Tab 2
    QCheckBox* cekXiaoQiBanHao = nullptr;
    QCheckBox* cekJianSheFei = nullptr;
    QCheckBox* cekCanCelYouHui = nullptr;
    QCheckBox* cekMoneyEdit = nullptr;
    QCheckBox* cekMonth = nullptr;
    QLineEdit* txtCalcdate = nullptr;
    // Tab 3
    QCheckBox* cekYeWuFei = nullptr;
    QCheckBox* cekPrintYongHu = nullptr;
    QCheckBox* cekPrintPengJu = nullptr;
    QCheckBox* cekPrintJiLu = nullptr;
    QCheckBox* cekPrintPaiGongDan = nullptr;
    QComboBox* cboFaPiao = nullptr;
    QLabel* lblBeiZhu = nullptr;
    QLineEdit* txtBeiZhu = nullptr;
    QLineEdit* txtShiGongDan = nullptr;
    // Tab 4
    QCheckBox* cekBaoTingYeZu = nullptr;
    QLabel* lblBaoTing = nullptr;
    QComboBox* cboBaoTingYeZu = nullptr;
    QLabel* lblBaoTing2 = nullptr;
    QLineEdit* txtBaoTingYeZu = nullptr;
    QPushButton* cmdSave = nullptr;

    // Event handlers.
    void tbsOptions_Click();
    void cekCanCelYouHui_Click();
    void cekBaoTingYeZu_Click();
    void cboFaPiao_Click();
    void txtCalcdate_Change();
    void cboBaoTingYeZu_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdPic_Click();
    void cmdPath_Click();
    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdStart_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildTab1(QFrame* frame);
    void BuildTab2(QFrame* frame);
    void BuildTab3(QFrame* frame);
    void BuildTab4(QFrame* frame);
    void FillLevels();
    void Notice(const QString& text, int sound);
    void PlaceCalcDateInBlank();

    bool eventFilter(QObject* watched, QEvent* e) override;

    QStackedWidget* pages = nullptr;   // holds the four frames
};
