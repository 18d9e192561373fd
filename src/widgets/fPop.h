#pragma once
#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include "widgets/BalloonRules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The balloon pop-up (see cMsg::popUpBalloon): frameless, pale yellow, kept on
// top, out of the task bar, shaped as a speech balloon whose tail points at its
// anchor. Its answer goes to the host by name: MsgBack(QString) with the
// caption of the button pressed, InputBack(QString) with what was typed.
// Esc, the close mark and the auto-close timer close it without an answer.
class fPop : public QDialog {
    Q_OBJECT
public:
    explicit fPop(QWidget* owner = nullptr);

    QPointer<QObject> objHost;
    QString stStyle;

    // Sets the balloon up for `args` and puts it at its anchor; showing it is
    // the caller's.
    void SetUp(const BalloonArgs& args);

    // The title of an empty `title`: the program's own.
    static QString ProgramTitle();

    QLineEdit* txtInput;
    QLineEdit* txtInput2;
    QPushButton* cmdOK;
    QPushButton* cmdYes;
    QPushButton* cmdNo;
    QTimer* Timer1;
    QLabel* imgX;
    QPixmap imgClose[3];   // the close mark: at rest, under the mouse, pressed
    QPixmap imgIconXP[5];  // 1 error, 3 warning, 4 information
    QLabel* imgIcon;
    QLabel* lblTitle;
    QLabel* lblMsg;

    // The picture imgX shows now (0, 1 or 2).
    int CloseMarkState() const { return closeState_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void done(int r) override;

private:
    void cmdOK_Click();
    void cmdYes_Click();
    void cmdNo_Click();
    void Timer1_Timer();
    void SetRegion();
    void SetCloseMark(int state);
    void Answer(const char* method, const QString& text);
    void CloseBalloon();

    int closeState_ = 0;
    bool answered_ = false;
    bool closed_ = false;
    bool dragging_ = false;
    QPoint dragFrom_;
};
