#pragma once
// The operation status table's dialog ("运营状态表"): the operator picks the
// districts (one row each, all in one row, or groups by the first characters
// of their codes) and the period, and 确定 computes the table and shows it in
// the list window fLvw (one row per district) or fLvw2 (the groups). Modal
// over the main window. After a table of districts it goes; after a merged
// table it stays, hidden, and the next opening shows the same choices. The
// rules are in StatusTable.h.
#include <QDialog>

#include <array>

#include "queries/StatusTable.h"

class DateBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class fYunYingZhangTai : public QDialog {
    Q_OBJECT
public:
    // Opens the dialog modally over the main window (the kept one after a
    // merged table) and returns when it has closed or hidden itself.
    static void Open();
    // The dialog kept after a merged table, or null.
    static fYunYingZhangTai* Kept();

    explicit fYunYingZhangTai(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> optXiaoQi{};
    QLineEdit* txtQiYi = nullptr;
    QLineEdit* txtXiaoQi = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblTip = nullptr;
    DateBox* dtpTimeStart = nullptr;
    QLabel* Label3 = nullptr;
    DateBox* dtpEnd = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The choices as the boxes hold them.
    queries::StatusChoices Taken() const;

    // 确定: the table computed and shown; with no matching district a notice
    // and the dialog stays; an error is reported and the dialog stays.
    void cmdOk_Click();
    // True when the dialog is to stay (hidden) after it closes.
    bool KeepAfterClose() const { return m_keep; }

private:
    void Form_Load();
    void showDistricts(const std::vector<queries::StatusRow>& rows);
    void showGroups(const std::vector<queries::StatusRow>& rows, const queries::StatusChoices& choices);

    bool m_keep = false;
};
