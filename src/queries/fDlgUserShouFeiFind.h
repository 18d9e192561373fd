#pragma once
// The charge query ("收费查询"): the charges of a period, narrowed to one
// operator and, after 高级, to a service, a district, an area and an address
// keyword, listed in the result list window with a "小计:" row of totals
// (列表); or the charges of the period per area, of the TV or the broadband
// service as a question asks, as a table in the list printer's preview
// (统计). Modal over the main window; it closes before its result shows.
// Esc presses 统计 until 高级 has disabled it; the close box just closes.
// The statements are in ChargeQuery.h and ChargeStats.h.
#include <QDialog>
#include <QStringList>

#include <array>
#include <optional>

#include "queries/ChargeQuery.h"

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace queries {
class PeriodChoice;
}

class fDlgUserShouFeiFind : public QDialog {
    Q_OBJECT
public:
    // The menu's 收费统计: a fresh dialog, modal, owned by the main window.
    static void Open();

    explicit fDlgUserShouFeiFind(QWidget* owner = nullptr);

    // ---- controls
    QGroupBox* Frame2 = nullptr;              // 收费时间
    std::array<QRadioButton*, 4> Options{};   // 自定义 本月 本季 本年
    QDateTimeEdit* dtpTimeStart = nullptr;
    QDateTimeEdit* dtpEnd = nullptr;
    QComboBox* cbo = nullptr;                 // the operators, then 所有操作员
    QWidget* fraMore = nullptr;               // what 高级 shows: the service, the options, the hint
    QGroupBox* FraLeiXing = nullptr;          // 收费业务
    QComboBox* cboYeWu = nullptr;             // 电视业务 宽带业务
    QGroupBox* Frame1 = nullptr;              // 高级查询选项
    QComboBox* CboJiBue = nullptr;            // 所有小区, then the districts
    QComboBox* cboQiYi = nullptr;             // 所有区域, then the areas; typed names too
    QLineEdit* txtAddress = nullptr;
    QWidget* Label7 = nullptr;                // the hint
    QPushButton* cmdTongJi = nullptr;         // 统计, the cancel button
    QPushButton* cmdOk = nullptr;             // 列表
    QPushButton* cmdAdvance = nullptr;        // 高级

    // ---- routines
    // Fills the lists; a step that fails is passed over.
    void Form_Load();
    // The boxes as the statements take them: the one place they are read.
    queries::ChargeChoices Taken() const;
    // Builds the list statement into the dialog; false after "请选择业务类型!".
    bool Getsql();
    void cmdAdvance_Click();
    void cmdOk_Click();
    void cmdTongJi_Click();

    // The list statement last built (none before the first Getsql).
    const std::optional<queries::ChargeList>& Built() const { return m_list; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc

private:
    void BuildControls();

    queries::PeriodChoice* m_period = nullptr;
    std::optional<queries::ChargeList> m_list;
};
