#pragma once
// The fee formulas of every TV level ("优惠与滞纳金额"): the discount formula
// (shown) and the late-fee formula (built with fMoneyMode), per level.
//
// Other seats share the file, and an administrator may sit over this window
// for minutes, so nothing is written while it is open: each level's changed
// formulas are held here, and all held levels are written together in one
// short transaction when the administrator applies (应用), confirms (确定) or
// answers Yes to the closing question. 放弃 and No drop what is held; since
// nothing was written, nothing needs undoing. A write that fails is reported
// and leaves nothing behind: the held changes and the window stay, to try
// again or to drop.
#include <QByteArray>
#include <QDialog>
#include <QString>

#include <map>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dao {
class Recordset;
}

class fyouhui : public QDialog {
    Q_OBJECT
public:
    explicit fyouhui(QWidget* owner = nullptr);
    ~fyouhui() override;

    // The fee levels to edit (an updatable recordset on dbMain; written
    // through wsMain's transactions). Set before Form_Load.
    std::shared_ptr<dao::Recordset> rFeiYong;
    // The formula the builder handed back.
    QString Exresstion;
    // No change waits to be written: True after the load and after every
    // write or drop; a formula box whose text changes makes it False.
    bool bSaved = true;
    // The builder put a formula into a box that is not yet held for its level.
    bool bChanged = false;

    QComboBox* cboName = nullptr;
    QLabel* lblBanHao = nullptr;
    QLineEdit* txtYouHui = nullptr;
    QLineEdit* txtXueNaJing = nullptr;
    QPushButton* cmdGetYouhui = nullptr;
    QPushButton* cmdGetXueNaJing = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdYingYong = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Shows the first level. False (after a notice) when there is no level
    // to edit: the window is then not to be shown.
    bool Form_Load();
    // Shows the current level: what is held for it, else what it stores.
    void DoSplash();
    // The level named in the combo becomes current (a builder change of the
    // level left is held first).
    void cboName_Click();
    // Holds the boxes' formulas for the current level. Always True: holding
    // cannot fail (the writing comes later).
    bool bUpdate();
    void cmdGetXueNaJing_Click();
    void cmdGetYouhui_Click();
    // Holds the current level and writes every held level; True when written.
    bool cmdYingYong_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void txtFormula_Change();

    // The levels whose changes are held (none right after a write or a drop).
    int HeldLevels() const { return int(held.size()); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    struct Formulas {
        QString youHui;
        QString xueNaJing;
    };
    void RunBuilder(bool bYHE, QLineEdit* box);
    // Writes every held level in one transaction; reports a failure.
    bool WriteHeld();
    // Closes with what is held written (True) or dropped (False); a failed
    // write keeps the window open.
    void DoYouHuiClose(bool bOk);

    std::map<QByteArray, Formulas> held;   // by the level's bookmark in rFeiYong
    Formulas stored;                        // what the current level stores
    QString shownName;                      // the current level's name
    bool closing = false;
};

// The settings menu's "电视滞纳金设置(&Y)": the editor over `levels`, modal
// over `owner`; nothing when there is no level.
void ShowYouHuiEditor(QWidget* owner, const std::shared_ptr<dao::Recordset>& levels);
