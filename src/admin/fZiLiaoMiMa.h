#pragma once
// The password window "密码设置": an operator's password is changed after that
// operator's present password has been typed. The logged-in operator is
// chosen at first, but any operator of the list may be chosen; knowing the
// present password is what allows the change.
//
// No transaction stays open while the window waits: OK hashes the new
// password and then stores it in one short transaction (admin/OperatorRules.h),
// so other seats go on writing while a cashier types. The window reads the
// operators through a recordset of its own and never moves rSysUser, the row
// the rights check stands on.
//
// Files: fZiLiaoMiMaLayout.cpp (the controls), fZiLiaoMiMa.cpp (load, the
// choice of the operator, OK, 放弃 and the close box).
#include <QDialog>

#include "admin/OperatorRules.h"
#include "platform/dao/Dao.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class fZiLiaoMiMa : public QDialog {
    Q_OBJECT
public:
    explicit fZiLiaoMiMa(QWidget* owner = nullptr);
    ~fZiLiaoMiMa() override;

    // ---- Controls ---------------------------------------------------------
    QComboBox* cboName = nullptr;      // 姓名：, typed or chosen
    QLabel* lblBanHao = nullptr;       // 编号: of the chosen operator
    QLineEdit* txtMiMaOld = nullptr;   // 请输入原密码:
    QLineEdit* txtNewMiMa = nullptr;   // 请输入新密码:
    QLineEdit* txtNewMiMa2 = nullptr;  // 请再次输入新密码:
    QPushButton* cmdOk = nullptr;      // 确定 &O
    QPushButton* cmdCancel = nullptr;  // 放弃 &C, also Esc

    // ---- State --------------------------------------------------------------
    // What the boxes hold and who is chosen, copied from the boxes by Collect.
    admin::PasswordChange session;
    // False once the present or the first new password box has changed; the
    // close box asks before it closes such a window.
    bool bClean = true;

    // ---- Routines -----------------------------------------------------------
    void Form_Load();
    // Tests the typed passwords and stores the new one; True when stored. A
    // refusal or a failure is shown here and stores nothing.
    bool DoEditID();
    // The logged-in operator chosen; False (after "没有找到操作员!") when no
    // row has that name any more.
    bool seekCaozuoyuan();
    // The name in cboName looked up and chosen (its click, and when it loses
    // the focus).
    void cboName_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // The boxes into the session: the one place the window reads them.
    void Collect();
    // The chosen operator shown: the one place the window shows it.
    void ShowChosen(const std::optional<admin::ChosenOperator>& chosen);
    // OK (True) or 放弃 (False): OK closes only after the password is stored.
    void DoMiMaClose(bool ok);
    void Finish(int result);
    void notice(const QString& text);

    dao::RecordsetPtr rUsers;   // the operators of the list (a snapshot)
};


