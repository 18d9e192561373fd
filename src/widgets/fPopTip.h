#pragma once
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class PictureBox;
class cPop;

// One notice window: borderless, kept on top, at the bottom right of the
// screen. It grows upward into view, stands for its display time and shrinks
// away, one step per tick of its step timer, and releases itself at the end.
// Up to four stand stacked in slots 1 to 4.
class fPopTip : public QDialog {
    Q_OBJECT
public:
    explicit fPopTip(QWidget* parent = nullptr);
    ~fPopTip() override;

    // The window that asked for the notice; kept, not otherwise used.
    QPointer<QObject> objHost;

    // Sets the notice up and shows it (see cMsg::DisplayAlert).
    void Display(const QString& MessageText, int Duration, int Sound);
    // Shows the notice modally over the main window; Display calls it while
    // another modal window is open. Returns when the notice is closed.
    void ModalShow();
    // Ending the dialog in any way closes the notice as the user does.
    void done(int r) override;

    // Runs `then` once no notice stands on the screen any more: at once when
    // none does, otherwise from the event loop when the last one has gone
    // (not at all if `context` has gone first). What ends the run waits on it, so that the
    // notice saying how it ended is read.
    static void AfterNotices(QObject* context, std::function<void()> then);

    int Slot() const { return iSlot; }
    bool IsGrowing() const { return sliding_ == Slide::Growing; }
    bool IsShrinking() const { return sliding_ == Slide::Shrinking; }

    // Program-wide: the text of the newest notice accepted for showing, and the
    // newest slot handed out (0 when none is held).
    static QString sTipText;
    static int16_t iTipCount;

    // Twips of the layout.
    static constexpr double kPicWidth = 2355;
    static constexpr double kPicHeight = 1875;
    static constexpr double kLabelLeft = 150;
    static constexpr double kLabelTop = 300;
    static constexpr double kStartHeight = 90;
    static constexpr double kEndHeight = 120;
    // The OK button: its size, its usual place on a modeless notice, the
    // space between it and the text above, and its margin to the bottom edge.
    static constexpr double kOkLeft = 720;
    static constexpr double kOkTop = 960;
    static constexpr double kOkWidth = 855;
    static constexpr double kOkHeight = 315;
    static constexpr double kOkGap = 120;
    static constexpr double kOkBottom = 200;
    static constexpr double kOkBottomModal = 100;

    QTimer* tmrAlert;
    PictureBox* picBackground;
    QPushButton* cmdOk;
    QLabel* lblAlert;
    QLabel* Image1;
    QPixmap Image2; // the close mark under the mouse
    QPixmap Image3; // the close mark at rest

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    enum class Slide { None, Growing, Shrinking };

    void PaintBackground();
    void GrowIn();
    void ShrinkOut();
    void tmrStep_Timer();
    void tmrAlert_Timer();
    void CloseForUser();
    void Release();
    void ReadScreen();

    int32_t iSlot = 0;
    int duration_ = 0;
    double picWidthTw_ = kPicWidth;
    double picHeightTw_ = kPicHeight;
    double okTopTw_ = kOkTop;
    int fullWidthPx_ = 0;
    int fullHeightPx_ = 0;
    QPoint screenOrigin_;
    int frameWidthPx_ = 0;
    int frameHeightPx_ = 0;
    std::unique_ptr<cPop> pop_;

    QTimer* tmrStep_;
    Slide sliding_ = Slide::None;
    QRect slide_; // the window's place and size during the slide
    bool timerAfterGrow_ = false;
    bool inModal_ = false;
    bool released_ = false;
};
