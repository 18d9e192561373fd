#pragma once
// The charge records of a period ("收费记录表"), of one operator or of all:
// 记录 lists every field of those charges in the result list window under
// "收费记录明细表"; 统计 sums them per operator (or for the one chosen) into
// the table "收费统计表" in the list printer's preview. Modal over the main
// window. 记录 only hides it, so the next opening finds the operator chosen
// before; 统计 and 取消 (Esc) close it for good. The statements are in
// ChargeQuery.h and ChargeStats.h.
#include <QDialog>

#include <array>

#include "queries/ChargeQuery.h"

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace queries {
class PeriodChoice;
}

class fRPDangBanHuiZong : public QDialog {
    Q_OBJECT
public:
    // The menu's 按时间,人员统计收费: the loaded dialog, or a new one, shown
    // modally over the main window.
    static void Open();
    // The loaded dialog (hidden after 记录), or null.
    static fRPDangBanHuiZong* Instance();

    explicit fRPDangBanHuiZong(QWidget* owner = nullptr);
    ~fRPDangBanHuiZong() override;

    // ---- controls
    QGroupBox* Frame1 = nullptr;              // 选项
    std::array<QRadioButton*, 4> Options{};   // 自定义 本月 本季 本年
    QGroupBox* Frame2 = nullptr;              // 时间
    QComboBox* cbo = nullptr;                 // the operators, then 所有操作员
    QDateTimeEdit* dtpTimeStart = nullptr;
    QDateTimeEdit* dtpEnd = nullptr;
    QPushButton* cmdOk = nullptr;             // 记 录, the default button
    QPushButton* cmdTongJi = nullptr;         // 统 计
    QPushButton* cmdCanCel = nullptr;         // 取 消, also Esc
    QLabel* Label2 = nullptr;

    // ---- routines
    // Fills the operator list (a failure is passed over: the list keeps
    // "所有操作员" alone).
    void Form_Load();
    // The boxes as the statements take them: the one place they are read.
    queries::RecordChoices Taken() const;
    void cmdOk_Click();
    void cmdTongJi_Click();
    void cmdCanCel_Click();

    // The charge statement last built by 记录.
    const queries::Statement& ShouFeiSql() const { return sShouFeiSql; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc

private:
    void BuildControls();
    // Closes the dialog for good: the next opening loads a new one.
    void unload();

    queries::PeriodChoice* m_period = nullptr;
    queries::Statement sShouFeiSql;
};
