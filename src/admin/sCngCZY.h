#pragma once
// The hand-over window "更换操作员" (交接班): the next operator takes the seat
// over without a new start of the program, or the seat is locked until an
// operator proves a password.
//
// The operator chosen here becomes the current operator of the whole
// program: the name in the status bar, the operator of every later log row,
// charge and document, and the operator whose rights NoRight tests. The
// change is all or nothing: until the password has matched and that
// operator's row is open for the rights check, the previous operator stays.
//
// Ticking 锁定系统 locks the seat: the lock cannot be taken back, 取消, Esc
// and the window system's close requests do nothing, and the main window
// refuses to close (admin::SeatLocked), until an operator (any one) has
// chosen a name and typed that operator's password.
#include <QDialog>

#include "admin/OperatorRules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class sCngCZY : public QDialog {
    Q_OBJECT
public:
    explicit sCngCZY(QWidget* owner = nullptr);
    ~sCngCZY() override;

    // The open hand-over window, or null.
    static sCngCZY* Instance();

    // ---- Controls ---------------------------------------------------------
    QComboBox* CboCaoYuoYuan = nullptr;   // 操作员：, chosen from the list only
    QLineEdit* TxtId = nullptr;           // 口 令:
    QPushButton* CmdOk = nullptr;         // 确定 &O, the default button
    QPushButton* CmdCancle = nullptr;     // 取消 &C, also Esc while not locked
    QCheckBox* cekLock = nullptr;         // 锁定系统

    // ---- State --------------------------------------------------------------
    admin::ChosenOperator chosen;   // the operator chosen in the list (key empty: none)
    bool Locked() const { return locked_; }

    // ---- Routines -----------------------------------------------------------
    void Form_Load();
    void CboCaoYuoYuan_Click();
    void cekLock_Click();
    void CmdOk_Click();
    void CmdCancle_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc

private:
    void BuildControls();
    void notice(const QString& text, int sound);
    // The chosen operator becomes the current one everywhere.
    void MakeCurrent(const admin::HandOver& handOver);

    bool locked_ = false;
};
