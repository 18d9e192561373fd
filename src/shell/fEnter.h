#pragma once
#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class fMain;

// The login dialog "系统登录". At start-up doLoadDATA finds the database file
// (data.ini beside the program, then App\DataPath, then an open-file dialog),
// connects and fills the list of operators; shown modally, the dialog lets an
// operator in after the password check, or runs one of the maintenance
// operations on the file (the repair walk, the restore from a backup, the
// compaction). The outcome goes to the main window: bEnter (logged in) and
// bUnload (the program is to end).
class fEnter : public QDialog {
    Q_OBJECT
public:
    explicit fEnter(QWidget* parent = nullptr);
    ~fEnter() override;

    // The login dialog of this run, made on first use (owned by the main
    // window). The start-up, the first-run wizard and a double click use it.
    static fEnter* Instance();

    // Locates and opens the database and fills cboCZY, then calls `done`
    // (at once, or from the event loop after the pause of a notice that must
    // be read first: the upgrade, a database too old). By then either the
    // database is open or fMain.bUnload is True.
    void doLoadDATA(std::function<void()> done = {});

    // Event handlers.
    void cboCZY_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdOptions_Click();
    void Form_DblClick();
    // fromControlMenu: closed with the close box (not by the program).
    void Form_QueryUnload(bool fromControlMenu);

    // The form's height in twips: 2145 with the operations hidden, 4050 shown.
    int HeightTwips() const { return heightTwips_; }
    // Reconnections made after error 3420 in the life of this dialog.
    int ReconnectCount() const { return iReconnect_; }

    QComboBox* cboCZY = nullptr;
    QLineEdit* txtId = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOptions = nullptr;
    // optDo(0) "进入系统工作；", (1) "影射系统数据。", (2) "从备份数据中恢复数据；",
    // (3) "系统有异常,请压缩修复数据；" (shown top to bottom 0, 3, 2, 1).
    QRadioButton* optDo[4] = {};
    QGroupBox* fraCZY = nullptr;
    QGroupBox* fraDo = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void setHeightTwips(int twips);
    void okSteps();
    bool chooseOperator();
    void connectOrAsk(const QString& failure, std::function<void()> done);
    void askToEnd(const QString& failure, std::function<void()> done);
    // Connects again and finds the chosen operator again; then `then`.
    void reconnect(std::function<void()> then = {});
    void compactDatabase();
    void notice(const QString& text, int sound);

    int heightTwips_ = 0;
    int iReconnect_ = 0;
};

// The main window the login reports to, when there is one.
fMain* MainForm();
