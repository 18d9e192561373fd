/*
 * Builds, places and runs one balloon pop-up. The constructor creates every child widget, most of
 * them hidden, and SetUp later sizes, fills and shows or hides each one from balloon::LayOut, then
 * moves the window so balloon::PlaceAt puts it at its anchor; showing it is left to the caller.
 * Resizing reshapes the window mask and repaints the frame. Each button press goes through Answer,
 * and every way of closing ends in CloseBalloon, which runs once and deletes a modeless balloon
 * itself.
 */
#include "widgets/fPop.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/settings/Settings.h"
#include "widgets/BalloonPictures.h"
#include "widgets/BasPop.h"

using balloon::Px;

namespace {
// The same colour as the button style sheet, so the buttons blend with the balloon.
const QColor kPaleYellow(255, 255, 225);

QFont BalloonFont(const QString& face, int points, bool bold)
{
    QFont f;
    // The requested face comes first; the fallbacks after it are tried only for characters or
    // faces it lacks.
    QStringList families{face};
    // The Song face of a Chinese Windows has its like in Noto Serif CJK.
    if (face == QStringLiteral("宋体") || face.compare(QStringLiteral("SimSun"), Qt::CaseInsensitive) == 0)
        families << QStringLiteral("SimSun") << QStringLiteral("Noto Serif CJK SC");
    families << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("Sans Serif");
    f.setFamilies(families);
    // A zero or negative size from the arguments becomes 1 point, since QFont needs a positive
    // size.
    f.setPointSize(std::max(1, points));
    f.setBold(bold);
    return f;
}

QLabel* NewLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    // Texts show as typed: a message that holds "<b>" shows "<b>".
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The window under them answers the mouse (the close mark and the drag).
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    // Answers are clicked: a blank or Enter typed as the balloon comes up
    // answers nothing.
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(255, 255, 225); border: 1px solid rgb(110, 110, 110);"
        " border-radius: 2px; padding: 0 4px; }"
        "QPushButton:hover { border-color: rgb(60, 60, 60); }"
        "QPushButton:pressed { background-color: rgb(236, 232, 190); }"));
    // Buttons start hidden; SetUp's Put decides which ones show.
    b->hide();
    return b;
}

QLineEdit* NewBox(QWidget* parent, const char* name)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->hide();
    return t;
}

void Put(QWidget* w, const balloon::Place& p)
{
    // Place values are in the layout's units and become pixels through Px.
    w->setGeometry(Px(p.left), Px(p.top), Px(p.width), Px(p.height));
    w->setVisible(p.visible);
}
}  // namespace

fPop::fPop(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fPop"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPaleYellow);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setMouseTracking(true);
    // A starting size only; SetUp resizes, and resizeEvent enforces the minimum width.
    resize(Px(3600), Px(1980));

    txtInput = NewBox(this, "txtInput");
    txtInput2 = NewBox(this, "txtInput2");
    cmdOK = NewButton(this, "cmdOK", QStringLiteral("Ok"));
    cmdYes = NewButton(this, "cmdYes", QStringLiteral("Yes"));
    cmdNo = NewButton(this, "cmdNo", QStringLiteral("No"));
    connect(cmdOK, &QPushButton::clicked, this, &fPop::cmdOK_Click);
    connect(cmdYes, &QPushButton::clicked, this, &fPop::cmdYes_Click);
    connect(cmdNo, &QPushButton::clicked, this, &fPop::cmdNo_Click);

    Timer1 = new QTimer(this);
    // Single-shot, so the auto-close fires at most once per start.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &fPop::Timer1_Timer);

    for (int i = 0; i < 3; ++i)
        imgClose[i] = balloon::CloseMarkPicture(i);
    // Only pictures 1, 3 and 4 are loaded; the other slots stay null pixmaps.
    for (int i : {1, 3, 4})
        imgIconXP[i] = balloon::IconPicturePixmap(i);
    imgX = new QLabel(this);
    imgX->setObjectName(QStringLiteral("imgX"));
    imgX->setPixmap(imgClose[0]);
    imgX->setCursor(Qt::PointingHandCursor);
    imgX->setMouseTracking(true);
    // The close mark's mouse handling lives in eventFilter, not in a subclass.
    imgX->installEventFilter(this);
    // The left edge is a starting value; resizeEvent recomputes it from the width.
    imgX->setGeometry(Px(3120), Px(balloon::kCloseTop), Px(balloon::kCloseSize), Px(balloon::kCloseSize));
    imgX->hide();

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgIcon->hide();

    lblTitle = NewLabel(this, "lblTitle");
    lblTitle->move(Px(420), Px(balloon::kTitleTop));
    lblMsg = NewLabel(this, "lblMsg");
    lblMsg->setWordWrap(true);

    BasPop::SetTopMost(this);
}

QString fPop::ProgramTitle()
{
    return GetSetting(QStringLiteral("Kestrune"), QStringLiteral("System"), QStringLiteral("Title"),
                      QStringLiteral("Kestrune"));
}

void fPop::SetUp(const BalloonArgs& a)
{
    stStyle = a.Style;
    objHost = a.FormX;
    const bool input = a.Style == QStringLiteral("Input");
    // The balloon leaves the keyboard with the window being worked in. Only
    // the input boxes want it, once the operator clicks into one; and a modal
    // balloon gets it from Qt whatever it asks (see cMsg::popUpBalloon).
    const bool keyboard = input || a.vbMod;
    // No keyboard wanted means the window refuses focus and is typed as a notification.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !keyboard);
    setAttribute(Qt::WA_X11NetWmWindowTypeNotification, !keyboard);

    QString title = a.title.isEmpty() ? ProgramTitle() : a.title;
    // The five blanks widen the measured title, so the layout leaves room after it.
    title += QStringLiteral("     ");
    lblMsg->setText(a.Message);
    // Fonts and texts are set before measuring, because sizeHint and heightForWidth depend on
    // both.
    lblMsg->setFont(BalloonFont(a.fontFace, a.fontSize, false));
    lblTitle->setFont(BalloonFont(a.fontFace, a.fontSize, true));
    lblTitle->setText(title);

    const QSize titleSize = lblTitle->sizeHint();
    const int messageHeight = lblMsg->heightForWidth(Px(balloon::kMsgWidth));
    // Pixel measures are multiplied into layout units; a heightForWidth of -1 (no
    // height-for-width) counts as 0.
    const balloon::Layout l = balloon::LayOut(a, titleSize.width() * balloon::kTwipsPerPixel,
                                              std::max(0, messageHeight) * balloon::kTwipsPerPixel);

    // An iconPicture of 0 leaves the icon pixmap untouched.
    if (l.iconPicture)
        imgIcon->setPixmap(imgIconXP[l.iconPicture]);
    Put(imgIcon, l.imgIcon);
    // The title keeps its own measured size; only its position comes from the layout.
    lblTitle->setGeometry(Px(l.lblTitle.left), Px(l.lblTitle.top), titleSize.width(), titleSize.height());
    Put(lblMsg, l.lblMsg);
    Put(txtInput, l.txtInput);
    Put(txtInput2, l.txtInput2);
    cmdOK->setText(l.okCaption);
    cmdYes->setText(l.yesCaption);
    cmdNo->setText(l.noCaption);
    Put(cmdOK, l.cmdOK);
    Put(cmdYes, l.cmdYes);
    Put(cmdNo, l.cmdNo);
    imgX->setVisible(l.closeMark);
    // Stopping on 0 keeps a timer started by an earlier SetUp from closing this balloon.
    if (l.closeAfterMs > 0)
        Timer1->start(l.closeAfterMs);
    else
        Timer1->stop();

    // This resize passes through resizeEvent, which reshapes the mask for the new size.
    resize(Px(l.width), Px(l.height));

    // The tail's tip on the anchor, the window kept on the anchor's screen.
    const QPoint anchor = balloon::AnchorAtMouse(a) ? QCursor::pos() : QPoint(a.XinPixels, a.YinPixels);
    // A point off every screen falls back to the primary screen, and with no screen at all to a
    // fixed 1024 by 768 area.
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect g = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const int t = balloon::kTwipsPerPixel;
    // The anchor goes in relative to its screen's top-left, and the result is moved back by that
    // same origin.
    const balloon::Position p =
        balloon::PlaceAt(anchor.x() - g.x(), anchor.y() - g.y(), balloon::KeptWidth(l.width), l.height,
                         g.width() * t, g.height() * t);
    move(g.x() + Px(p.left), g.y() + Px(p.top));
}

void fPop::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int minWidth = Px(balloon::kMinWidth);
    if (width() < minWidth) {
        // The resize calls resizeEvent again at the legal width, which does the rest; returning
        // avoids shaping for the too-small width.
        resize(minWidth, height());
        return;
    }
    imgX->move(Px(balloon::CloseMarkLeft(width() * balloon::kTwipsPerPixel)), imgX->y());
    SetRegion();
    BasPop::SetTopMost(this);
    update();
}

void fPop::SetRegion()
{
    QRegion shape;
    // Each row covers x0 through x1 inclusive, hence the +1; the union of the rows is the balloon
    // with its tail.
    for (const balloon::Row& r : balloon::ShapeRows(width(), height()))
        shape += QRect(r.x0, r.y, r.x1 - r.x0 + 1, 1);
    setMask(shape);
}

void fPop::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(Qt::black);
    // The black frame is drawn row by row over the background the base class has filled.
    for (const balloon::Row& r : balloon::FrameRows(width(), height()))
        p.drawLine(r.x0, r.y, r.x1, r.y);
}

void fPop::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Esc closes the balloon wherever the keyboard is.
    qApp->installEventFilter(this);
}

void fPop::hideEvent(QHideEvent* e)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(e);
}

void fPop::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    // A close from the window system also goes through the one-time close path.
    CloseBalloon();
}

bool fPop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && isVisible()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The balloon takes Esc before the window it stands over does: that
        // window's own Esc (a cancel button, a shortcut) stays untouched.
        event->accept();
        if (type == QEvent::KeyPress)
            CloseBalloon();
        return true;
    }
    // The application-wide filter sees every object; anything but the close mark passes on.
    if (watched != imgX)
        return QDialog::eventFilter(watched, event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            SetCloseMark(2);
        return true;
    case QEvent::MouseMove:
        SetCloseMark(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton ? 2 : 1);
        return true;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return true;
        SetCloseMark(1);
        // Closing happens only when the release is inside the mark, so pressing and dragging off
        // it cancels.
        if (imgX->rect().contains(me->position().toPoint()))
            CloseBalloon();
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void fPop::SetCloseMark(int state)
{
    // Skips resetting a pixmap that is already shown.
    if (closeState_ == state)
        return;
    closeState_ = state;
    imgX->setPixmap(imgClose[state]);
}

void fPop::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        dragging_ = false;
        dragFrom_ = e->globalPosition().toPoint();
    }
    QDialog::mousePressEvent(e);
}

void fPop::mouseMoveEvent(QMouseEvent* e)
{
    // Moving over the balloon body sets the close mark back to rest, since its own moves are
    // caught in eventFilter.
    SetCloseMark(0);
    if (!(e->buttons() & Qt::LeftButton))
        return;
    // The window manager moves the window as it moves a caption; where there
    // is none, the window follows the mouse itself.
    if (!dragging_) {
        dragging_ = true;
        // If the window system takes over the move, nothing more happens here; otherwise this and
        // later moves shift the window by each mouse step.
        if (windowHandle() && windowHandle()->startSystemMove())
            return;
    }
    const QPoint now = e->globalPosition().toPoint();
    move(pos() + (now - dragFrom_));
    dragFrom_ = now;
}

void fPop::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        dragging_ = false;
    QDialog::mouseReleaseEvent(e);
}

void fPop::cmdOK_Click()
{
    if (stStyle == QStringLiteral("Input")) {
        // A second box counts only while it is shown; an empty result sends nothing and leaves the
        // balloon open.
        const auto answer = balloon::InputAnswer(txtInput->text(), txtInput2->text(), txtInput2->isVisibleTo(this));
        if (answer)
            Answer("InputBack", *answer);
        return;
    }
    // In any style but Input and Balloon, OK answers nothing.
    if (stStyle == QStringLiteral("Balloon"))
        Answer("MsgBack", cmdOK->text());
}

void fPop::cmdYes_Click()
{
    Answer("MsgBack", cmdYes->text());
}

void fPop::cmdNo_Click()
{
    // In the Input style, No answers through InputBack with its caption.
    Answer(stStyle == QStringLiteral("Input") ? "InputBack" : "MsgBack", cmdNo->text());
}

void fPop::Timer1_Timer()
{
    CloseBalloon();
}

void fPop::Answer(const char* method, const QString& text)
{
    if (answered_ || closed_)
        return;
    // Set before the call, so a second click while the host runs is ignored.
    answered_ = true;
    // The host's method runs directly and may delete the balloon; the guarded pointer shows
    // whether it is still there to close.
    const QPointer<fPop> self(this);
    // A host without the method, or none at all, loses the answer.
    QObject* host = objHost.data();
    const QByteArray signature = QByteArray(method) + "(QString)";
    if (host && host->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(host, method, Qt::DirectConnection, Q_ARG(QString, text));
    if (self)
        CloseBalloon();
}

void fPop::reject()
{
    CloseBalloon();
}

void fPop::done(int)
{
    // Accept and done close through the guard without QDialog::done; hiding ends a modal loop.
    CloseBalloon();
}

void fPop::CloseBalloon()
{
    if (closed_)
        return;
    // The flag makes later calls return at once, whichever path they come from.
    closed_ = true;
    Timer1->stop();
    // Hiding ends the modal loop of a modal balloon; its caller releases it.
    const bool modal = isModal() || testAttribute(Qt::WA_ShowModal);
    hide();
    if (!modal)
        deleteLater();
}
