#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The top of the step pointer beside the list of steps, in twips: steps 1 to
// 4, and 0 for the place it has before the first move.
int WizardPointerTop(int step);

// The first-run wizard ("系统首次运行向导"): locate the shared database, fill
// the fee and code tables, set the options, finish. Step 1 logs the built-in
// administrator in once the database is open, after the same password test
// as the login (a new database's empty password passes; otherwise it is
// asked for); without it no operator is current and the commands of steps 2
// and 3 refuse by their rights. Steps 2 and 3 run the settings menu's own
// commands and the settings dialog (with 重设 disabled). The start-up shows it in
// place of its usual location of the database while System\FistStart is not
// 0. 完成 writes System\FistStart "0"; 取消 and the close box write nothing,
// so the wizard comes again at the next start. What the steps wrote on the
// way (the database path, data.ini, tables, settings) stays in every case.
class fWizFistRun : public QDialog {
    Q_OBJECT
public:
    explicit fWizFistRun(QWidget* owner = nullptr);

    // The current step, 1 to 4.
    int Step() const { return iStep; }

    QFrame* fraStep[5] = {};          // 1 to 4
    QPushButton* cmdNav[4] = {};      // 0 上一步, 1 下一步, 2 完成, 3 取消
    QPushButton* cmdOpen = nullptr;   // step 1: 打开
    QPushButton* cmdQiYi = nullptr;   // step 2: the code and fee tables
    QPushButton* cmdDS = nullptr;
    QPushButton* cmdKD = nullptr;
    QPushButton* cmdYeWu = nullptr;
    QPushButton* cmdXiaoQi = nullptr;
    QPushButton* cmdSetting = nullptr;  // step 3: 设定参数
    QLabel* imgTip = nullptr;           // the pointer at the current step
    QWidget* picSteps = nullptr;        // the list of steps

    void cmdNav_Click(int index);
    void cmdOpen_Click();
    void cmdSetting_Click();
    void cmdQiYi_Click();
    void cmdDS_Click();
    void cmdYeWu_Click();
    void cmdXiaoQi_Click();

    // The start-up's first run: the wizard modal over `owner`.
    static void Show(QWidget* owner);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void MovePointer(int twipsTop);
    bool SettingsConfirmed() const;

    int iStep = 1;
};
