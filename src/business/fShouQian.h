#pragma once
// The authorised-discount window (授权优惠): issues five-digit discount codes,
// each bound to one subscriber with one amount, and changes and finds them.
// A cashier may grant no discount at will; at the desk the code typed in the
// business window gives its amount to its own subscriber only.
//
// One window at a time, modeless over the main window (Show). Three modes:
// browse (0), new (1) and edit (2); 新增/保存 and 修改/保存 switch them. A
// save first looks the subscriber up whenever the subscriber box changed
// since its last look-up, and saves at the next press.
//
// The class is spread over files by concern: fShouQianLayout.cpp (the
// controls and their arrangement), fShouQian.cpp (load, modes, showing a
// code, the checks and the saves, the keys) and fShouQianFind.cpp (the
// subscriber look-up with the picker, and 查找). What the saves and the
// search do without a widget is business/ShouQianRules.h.
#include <QWidget>

#include "business/ShouQianRules.h"
#include "platform/dao/Dao.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class fShouQian : public QWidget {
    Q_OBJECT
public:
    ~fShouQian() override;

    // Shows the window modeless over the main window and gives it the focus
    // (loading it first when it is not open).
    static void Show();
    // The open window, or null.
    static fShouQian* Instance();

    // ---- Controls ---------------------------------------------------------
    QLineEdit* txtEnter = nullptr;        // 输入: serial, number, or part of name, phone, address
    QLabel* lblName = nullptr;            // 用户名
    QLabel* lblAddress = nullptr;         // 地  址
    QLineEdit* txtShouQianMa = nullptr;   // 授权码, never typed into
    QLineEdit* txtYouHuiE = nullptr;      // 优惠金额, whole yuan
    QLineEdit* txtbeiZhu = nullptr;       // 备 注, required
    QPushButton* cmdOk = nullptr;         // 新增 &N / 保存 &O; the default button
    QPushButton* cmdEdit = nullptr;       // 修改 &E / 保存 &E
    QPushButton* cmdFind = nullptr;       // 查找 &F
    QPushButton* cmdCancel = nullptr;     // 取消 &C; also Esc

    // ---- State --------------------------------------------------------------
    dao::RecordsetPtr rYouHui;   // table youhui; its current row is the one shown
    dao::RecordsetPtr rYongHu;   // table 用户资料; its current row is the subscriber shown
    // The subscriber box was looked up since it last changed and matched.
    bool bFindUser = false;
    int iStatus = 0;             // 0 browse, 1 new, 2 edit

    // ---- Routines -----------------------------------------------------------
    void Form_Load();
    void DoStatus(int status);
    void Clear();
    // Shows the current code row and its subscriber; a field left empty
    // shows an empty box.
    void DoSplash();
    void doFindUser();
    bool CheckEnabled();
    // The fields of the row being saved; false (after ShowErr) when the
    // subscriber cannot be read.
    bool bUpdate(business::DiscountCodeRow& row);

    void cmdOk_Click();
    void cmdEdit_Click();
    void cmdFind_Click();
    void cmdCancel_Click();
    void txtEnter_Change();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    explicit fShouQian(QWidget* owner);
    void BuildControls();
    // False, after ShowErr, when `rs` did not open at the load.
    bool Opened(const dao::RecordsetPtr& rs, const QString& what);
    void ShowSubscriber(bool found);
    long CodeCount();
};
