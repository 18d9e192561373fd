#pragma once
// The formula builder ("金额表达式生成"): the administrator composes a fee
// formula from value codes and operators, tries it on sample values and hands
// it back to the formula editor.
#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The sample values a formula is tried on: large enough that any sensible
// late fee or discount comes out above 0.
inline constexpr double kTestQ = 1000000000;  // amount in arrears
inline constexpr float kTestD = 360;          // days overdue
inline constexpr double kTestJ = 100000000;   // amount due

// The formula's value on the sample values: the discount formula (bYHE) over
// J, the late-fee formula over Q and D. An error is reported through ShowErr
// and gives 0.
double TestFormula(bool bYHE, const QString& formula);

class fMoneyMode : public QDialog {
    Q_OBJECT
public:
    explicit fMoneyMode(QWidget* owner = nullptr);

    // Set by the caller before showing: True = the discount formula (J),
    // False = the late-fee formula (Q and D).
    bool bYHE = false;
    // The formula handed back by OK (the window then ends Accepted).
    QString Exresstion;

    QLineEdit* txtMoney = nullptr;   // the formula being built
    QGroupBox* fraElements = nullptr;
    QListWidget* Lst = nullptr;      // value codes, filled by the caller
    QListWidget* LstF = nullptr;     // operators
    QLabel* lblNote = nullptr;
    QPushButton* cmdTest = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // A click on an item appends its first character (the value letter or
    // the operator) to the formula.
    void Lst_Click();
    void LstF_Click();
    // True when the formula tries out above 0; tells the administrator either way.
    bool cmdTest_Click();
    // An empty formula is handed back as it is; any other only when its
    // trial comes out above 0, else the window stays open.
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

private:
    void Append(QListWidget* list);
};
