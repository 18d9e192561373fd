#include "widgets/fPopTip.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Twips.h"
#include "widgets/BasPop.h"
#include "widgets/PictureBox.h"
#include "widgets/cMsg.h"
#include "widgets/cPop.h"

using platform::PixelsToTwipsX;
using platform::PixelsToTwipsY;
using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

QString fPopTip::sTipText;
int16_t fPopTip::iTipCount = 0;

namespace {
// The notice's type: a sans face that has the Chinese characters, at the size
// the 8-point dialog face is drawn with on a Chinese system.
QFont AlertFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                   QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Sans Serif")});
    f.setPointSizeF(9.0);
    return f;
}

// The close mark, drawn here so the window needs no picture files: a grey
// cross at rest, a white cross on red under the mouse.
QPixmap CloseMark(QSize size, bool hover)
{
    const qreal dpr = qApp->devicePixelRatio();
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    if (hover) {
        p.setPen(QColor(160, 30, 30));
        p.setBrush(QColor(214, 56, 56));
        p.drawRoundedRect(box, 2, 2);
    }
    QPen pen(hover ? QColor(Qt::white) : QColor(70, 70, 90), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const qreal m = 3.5;
    p.drawLine(QPointF(box.left() + m, box.top() + m), QPointF(box.right() - m, box.bottom() - m));
    p.drawLine(QPointF(box.right() - m, box.top() + m), QPointF(box.left() + m, box.bottom() - m));
    return pm;
}

void PlaceTw(QWidget* w, double left, double top, double width, double height)
{
    platform::PlaceTwips(w, left, top, width, height);
}
}

fPopTip::fPopTip(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // A notice stands beside the work and never takes the keyboard from the
    // window being typed in: it is shown without activation, tells the window
    // manager it takes no input focus, and calls itself a notification so a
    // window manager neither focuses nor decorates it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11NetWmWindowTypeNotification);
    setFocusPolicy(Qt::NoFocus);
    resize(TwipsToPixelsX(2550), TwipsToPixelsY(2025));

    tmrAlert = new QTimer(this);
    tmrAlert->setSingleShot(false);
    connect(tmrAlert, &QTimer::timeout, this, &fPopTip::tmrAlert_Timer);

    // Growing and shrinking go one step per tick, with no pause between ticks,
    // so the rest of the program keeps running while the window slides.
    tmrStep_ = new QTimer(this);
    tmrStep_->setInterval(0);
    connect(tmrStep_, &QTimer::timeout, this, &fPopTip::tmrStep_Timer);

    picBackground = new PictureBox(this);
    picBackground->setObjectName(QStringLiteral("picBackground"));
    picBackground->setFont(AlertFont());
    picBackground->setMouseTracking(true);
    PlaceTw(picBackground, 0, 0, kPicWidth, kPicHeight);

    cmdOk = new QPushButton(QStringLiteral("确定"), picBackground);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(165, 194, 250); border: 1px solid rgb(96, 120, 170);"
        " border-radius: 2px; }"
        "QPushButton:pressed { background-color: rgb(140, 170, 235); }"));
    cmdOk->setDefault(true);
    cmdOk->setFocusPolicy(Qt::NoFocus);
    cmdOk->hide();
    PlaceTw(cmdOk, kOkLeft, kOkTop, kOkWidth, kOkHeight);
    connect(cmdOk, &QPushButton::clicked, this, &fPopTip::CloseForUser);

    lblAlert = new QLabel(picBackground);
    lblAlert->setObjectName(QStringLiteral("lblAlert"));
    lblAlert->setTextFormat(Qt::PlainText);
    lblAlert->setWordWrap(true);
    lblAlert->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAlert->setAttribute(Qt::WA_TranslucentBackground);
    lblAlert->setAutoFillBackground(false);
    lblAlert->setFont(AlertFont());
    lblAlert->setMouseTracking(true);
    QPalette black = lblAlert->palette();
    black.setColor(QPalette::WindowText, QColor(0, 0, 0));
    lblAlert->setPalette(black);
    PlaceTw(lblAlert, kLabelLeft, kLabelTop, 1995, 375);

    const QSize markSize(TwipsToPixelsX(195), TwipsToPixelsY(180));
    Image2 = CloseMark(markSize, true);
    Image3 = CloseMark(markSize, false);
    Image1 = new QLabel(picBackground);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Image3);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setMouseTracking(true);
    PlaceTw(Image1, 1980, 60, 195, 180);

    for (QWidget* w : {static_cast<QWidget*>(picBackground), static_cast<QWidget*>(lblAlert),
                       static_cast<QWidget*>(Image1)})
        w->installEventFilter(this);

    BasPop::SetTopMost(this);
}

fPopTip::~fPopTip() = default;

void fPopTip::Display(const QString& MessageText, int Duration, int Sound)
{
    // The notice on screen is not shown a second time.
    if (MessageText == sTipText) {
        Release();
        return;
    }
    sTipText = MessageText;
    cMsg::Notify(MessageText, Sound);

    iTipCount = int16_t(iTipCount + 1);
    if (iTipCount == 5)
        iTipCount = 1;
    iSlot = iTipCount;

    // A modeless window cannot be shown while a modal one is open: the notice
    // is then shown modally itself, with its OK button.
    const bool modal = QApplication::activeModalWidget() != nullptr;
    const bool withOk = modal || Duration == 0;

    try {
        QString text = MessageText;
        if (!text.startsWith(QStringLiteral("  ")))
            text = QStringLiteral("    ") + text;

        // Long notices get a wider window.
        double factor = 1.0;
        if (text.length() > 90)
            factor = 1.8;
        else if (text.length() > 60)
            factor = 1.5;
        else if (text.length() > 30)
            factor = 1.3;
        picWidthTw_ = kPicWidth * factor;
        picHeightTw_ = kPicHeight;

        const double labelWidthTw = picWidthTw_ - 2 * kLabelLeft;
        lblAlert->setText(text);
        const int labelWidthPx = TwipsToPixelsX(labelWidthTw);
        const int labelHeightPx = lblAlert->heightForWidth(labelWidthPx);
        lblAlert->setGeometry(TwipsToPixelsX(kLabelLeft), TwipsToPixelsY(kLabelTop), labelWidthPx,
                              labelHeightPx);
        const double labelBottomTw = kLabelTop + PixelsToTwipsY(labelHeightPx);
        // A text that wraps below the background makes the background taller.
        if (labelBottomTw > picHeightTw_)
            picHeightTw_ = labelBottomTw + 200;
        // The OK button stands below the whole text, never over it: the
        // background grows to hold both. The modeless notice keeps its button
        // at its usual place unless the text reaches it; the modal one has it
        // along its bottom edge.
        okTopTw_ = kOkTop;
        if (withOk) {
            if (modal) {
                picHeightTw_ = std::max(picHeightTw_, labelBottomTw + kOkGap + kOkHeight + kOkBottomModal);
            } else {
                okTopTw_ = std::max(kOkTop, labelBottomTw + kOkGap);
                picHeightTw_ = std::max(picHeightTw_, okTopTw_ + kOkHeight + kOkBottom);
            }
        }
        picBackground->setGeometry(0, 0, TwipsToPixelsX(picWidthTw_), TwipsToPixelsY(picHeightTw_));

        if (Duration < 0)
            throw std::invalid_argument("无效的属性值");
        duration_ = Duration;
        tmrAlert->setInterval(Duration);

        ReadScreen();

        const double frameWidthTw = PixelsToTwipsX(frameWidthPx_);
        const double frameHeightTw = PixelsToTwipsY(frameHeightPx_);
        const double windowWidthTw = picWidthTw_ + frameWidthTw;
        const double leftTw = PixelsToTwipsX(fullWidthPx_) - windowWidthTw - 200;
        // Each slot stands one of this notice's heights above the one below it.
        const double topTw =
            PixelsToTwipsY(fullHeightPx_) - (picHeightTw_ + frameHeightTw) * (iSlot - 1) + 200;
        slide_ = QRect(screenOrigin_.x() + TwipsToPixelsX(leftTw),
                       screenOrigin_.y() + TwipsToPixelsY(topTw),
                       picBackground->width() + frameWidthPx_, TwipsToPixelsY(kStartHeight));
        setGeometry(slide_);

        // The close mark stays at the top right.
        Image1->move(labelWidthPx, Image1->y());

        BasPop::PlayResSound(Sound);
    } catch (const std::exception& e) {
        // The notice is dropped; what went wrong is shown in its place.
        const QString description = QString::fromUtf8(e.what());
        Release();
        objMsg()->DisplayAlert(this, description, 3000, sndWarning);
        return;
    }

    if (modal) {
        ModalShow();
        return;
    }

    try {
        show();
        PaintBackground();
        if (Duration == 0) {
            PlaceTw(cmdOk, kOkLeft, okTopTw_, kOkWidth, kOkHeight);
            cmdOk->show();
        }
        GrowIn();
    } catch (const std::exception& e) {
        const QString description = QString::fromUtf8(e.what());
        Release();
        objMsg()->DisplayAlert(this, description, 3000, sndWarning);
    }
}

void fPopTip::ModalShow()
{
    PaintBackground();
    GrowIn();

    // The OK button, centred along the bottom of the grown window.
    const double windowHeightTw = picHeightTw_ + PixelsToTwipsY(frameHeightPx_);
    const double windowWidthTw = picWidthTw_ + PixelsToTwipsX(frameWidthPx_);
    const QSize button = cmdOk->size();
    const double buttonWidthTw = PixelsToTwipsX(button.width());
    const double buttonHeightTw = PixelsToTwipsY(button.height());
    cmdOk->move(TwipsToPixelsX((windowWidthTw - buttonWidthTw) / 2),
                TwipsToPixelsY(windowHeightTw - buttonHeightTw - kOkBottomModal));
    cmdOk->show();

    // The main window owns the modal notice; it keeps the place Display gave it.
    // Modal, it blocks every other window, so it takes the keyboard itself:
    // Enter and Escape close it.
    setParent(AlertMainWindow(), windowFlags() & ~Qt::WindowDoesNotAcceptFocus);
    setGeometry(slide_);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setWindowModality(Qt::ApplicationModal);

    QPointer<fPopTip> self(this);
    inModal_ = true;
    exec();
    if (!self)
        return;
    inModal_ = false;
    if (released_)
        deleteLater();
}

void fPopTip::ReadScreen()
{
    // The client area of a full-screen window: the work area, less a caption.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    screenOrigin_ = work.topLeft();
    fullWidthPx_ = work.width();
    fullHeightPx_ = work.height() - caption;
    frameWidthPx_ = frameGeometry().width() - width();
    frameHeightPx_ = frameGeometry().height() - height();
}

void fPopTip::PaintBackground()
{
    if (!pop_)
        pop_ = std::make_unique<cPop>();
    // Blue at the top right, fading to white at the bottom left.
    pop_->SetAngle(-100);
    pop_->SetColor1(cPop::RGB(61, 149, 255));
    pop_->SetColor2(cPop::RGB(255, 255, 255));
    pop_->Draw(picBackground);
    picBackground->update();
}

void fPopTip::GrowIn()
{
    // The display timer starts when the window has grown, unless the notice
    // waits for its OK button.
    timerAfterGrow_ = !cmdOk->isVisible();
    sliding_ = Slide::Growing;
    tmrStep_->start();
}

void fPopTip::ShrinkOut()
{
    sliding_ = Slide::Shrinking;
    tmrStep_->start();
}

void fPopTip::tmrStep_Timer()
{
    // Each step moves the top edge, so the bottom edge stays put, and changes
    // the height by at least a pixel, so the slide always ends. The place is
    // kept here rather than read back from the window, which on X11 may still
    // report the size before the last step.
    const int h = slide_.height();
    if (sliding_ == Slide::Growing) {
        const int target = picBackground->height() + frameHeightPx_;
        if (target > h) {
            int next = TwipsToPixelsY(std::round(PixelsToTwipsY(h)) + 10);
            next = std::min(std::max(next, h + 1), target);
            slide_.setTop(slide_.top() - (next - h));
            setGeometry(slide_);
        }
        if (target <= slide_.height()) {
            tmrStep_->stop();
            sliding_ = Slide::None;
            if (timerAfterGrow_ && duration_ > 0)
                tmrAlert->start();
        }
    } else if (sliding_ == Slide::Shrinking) {
        if (std::round(PixelsToTwipsY(h)) > kEndHeight) {
            int next = TwipsToPixelsY(std::round(PixelsToTwipsY(h)) - 5);
            next = std::max(std::min(next, h - 1), 1);
            slide_.setTop(slide_.top() + (h - next));
            setGeometry(slide_);
        }
        if (std::round(PixelsToTwipsY(slide_.height())) <= kEndHeight) {
            tmrStep_->stop();
            sliding_ = Slide::None;
            if (iTipCount == iSlot)
                iTipCount = 0;
            sTipText.clear();
            Release();
        }
    } else {
        tmrStep_->stop();
    }
}

void fPopTip::tmrAlert_Timer()
{
    tmrAlert->stop();
    ShrinkOut();
}

void fPopTip::CloseForUser()
{
    if (released_)
        return;
    if (iTipCount == iSlot)
        iTipCount = 0;
    // A notice the user has closed is gone for good: its text may show again.
    sTipText.clear();
    Release();
}

void fPopTip::Release()
{
    if (released_)
        return;
    released_ = true;
    tmrAlert->stop();
    tmrStep_->stop();
    sliding_ = Slide::None;
    hide();
    // Inside its own modal loop the window is released once the loop is left.
    if (!inModal_)
        deleteLater();
}

void fPopTip::reject()
{
    CloseForUser();
}

// However the dialog is ended (accept, done, the window system), the notice
// is gone for good: released, its slot and its text let go, as when the user
// closes it. Merely hidden, it would keep its text remembered and drop the
// next notice of the same text.
void fPopTip::done(int)
{
    CloseForUser();
}

bool fPopTip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (me->button() == Qt::LeftButton && w && w->rect().contains(me->position().toPoint())) {
            CloseForUser();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == lblAlert) {
            CloseForUser();
            return true;
        }
        break;
    case QEvent::MouseMove:
        // Each part answers the mouse itself; a move over the text or the close
        // mark does not reach the background behind them.
        if (watched == lblAlert) {
            QFont f = lblAlert->font();
            if (!f.underline()) {
                f.setUnderline(true);
                lblAlert->setFont(f);
                QPalette p = lblAlert->palette();
                p.setColor(QPalette::WindowText, QColor(0, 0, 255));
                lblAlert->setPalette(p);
            }
            return true;
        } else if (watched == picBackground) {
            QFont f = lblAlert->font();
            if (f.underline()) {
                f.setUnderline(false);
                lblAlert->setFont(f);
                QPalette p = lblAlert->palette();
                p.setColor(QPalette::WindowText, QColor(0, 0, 0));
                lblAlert->setPalette(p);
            }
            Image1->setPixmap(Image3);
        } else if (watched == Image1) {
            Image1->setPixmap(Image2);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void fPopTip::AfterNotices(QObject* context, std::function<void()> then)
{
    // One notice is waited for at a time: when it has gone, the others are
    // looked at again.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* notice = qobject_cast<fPopTip*>(w);
        if (notice && notice->isVisible()) {
            QObject::connect(
                notice, &QObject::destroyed, context,
                [context, then = std::move(then)]() mutable { AfterNotices(context, std::move(then)); },
                Qt::QueuedConnection);
            return;
        }
    }
    then();
}
