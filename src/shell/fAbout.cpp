/*
 * Builds the About box as a fixed-size dialog laid out in twips, with the title drawn three times
 * in different colours, a version line, the firm's name inside a thin frame, and a legal notice.
 * The constructor places every label and then calls Form_Load, which beeps and fills in the
 * version and the firm's name. Once the box is shown, showEvent centres it on its screen. Every
 * label lets mouse presses through, so a left click anywhere reaches mousePressEvent and closes
 * the box.
 */
#include "shell/fAbout.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include "platform/Twips.h"
#include "shell/Version.h"
#include "shell/fMain.h"

namespace {
// Qt takes the first of these families that is installed, so the Noto faces only stand in where
// SimSun is missing.
QFont SongTi(double points, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QColor& colour)
{
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    // Clicks go through to the window, which closes on any click.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}
}

fAbout::fAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("关于Kestrune"));
    setFixedSize(platform::TwipsToPixelsX(6780), platform::TwipsToPixelsY(4110));

    // The title three times, each slightly displaced, for a shadowed look.
    const struct {
        double left, top;
        QColor colour;
    } titles[3] = {{375, 210, QColor(0x80, 0xFF, 0x80)},
                   {375, 195, QColor(0x40, 0x40, 0x40)},
                   {405, 180, QColor(0x00, 0x00, 0xC0)}};
    // Later siblings stack above earlier ones, so the blue copy at index 2 is drawn on top of the
    // two shadow copies.
    for (int i = 0; i < 3; ++i) {
        lblTitle[i] = MakeLabel(this, QStringLiteral("Kestrune"), titles[i].colour);
        lblTitle[i]->setFont(SongTi(15.75, true));
        platform::PlaceTwips(lblTitle[i], titles[i].left, titles[i].top, 5505, 390);
    }

    lblVer = MakeLabel(this, QString(), QColor(0x00, 0x40, 0x00));
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::PlaceTwips(lblVer, 480, 780, 5415, 225);

    shpReg = new QFrame(this);
    shpReg->setObjectName(QStringLiteral("shpReg"));
    // The frame draws only a border over a transparent background; it is created before lblReg, so
    // the firm's name sits on top of it.
    shpReg->setStyleSheet(QStringLiteral("QFrame#shpReg { border: 1px solid #E0E0E0; background: transparent; }"));
    shpReg->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::PlaceTwips(shpReg, 360, 1320, 6090, 1110);

    lblReg = MakeLabel(this, QString(), QColor(0x00, 0x00, 0xC0));
    lblReg->setObjectName(QStringLiteral("lblReg"));
    lblReg->setWordWrap(true);
    lblReg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::PlaceTwips(lblReg, 645, 1740, 4665, 630);

    lbl = MakeLabel(this,
                    QStringLiteral("警告：本计算机程序受著作权法和国际条约保护。未经授权擅自复制或传播本程序"
                                   "或其中任何部分，将承担相应的民事和刑事责任。"),
                    QColor(0x40, 0x40, 0x40));
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setWordWrap(true);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::PlaceTwips(lbl, 300, 2820, 6135, 675);

    // The firm's name is read once, here, so a box that stays open does not pick up a later change
    // to it.
    Form_Load();
}

void fAbout::Form_Load()
{
    PlaySound();
    lblReg->setText(fMain::FirmName());
    lblVer->setText(shell::VersionLabel());
}

void fAbout::PlaySound()
{
    QApplication::beep();
}

void fAbout::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The box is centred after it is shown because the screen it lands on is only known then; for
    // example, a 450×270 box on an area centred at (960,520) moves to (735,385).
    if (const QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void fAbout::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        accept();
    else
        QDialog::mousePressEvent(e);
}
