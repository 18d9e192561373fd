// The panel's frame: its controls and their places, collapsing and
// expanding, and closing by the close box.
#include "tableprint/fRsDesen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

#include "platform/Twips.h"
#include "tableprint/TableSettings.h"
#include "tableprint/fRsDesenPrivate.h"

using platform::PlaceTwips;

namespace {

// Makes a label on `parent` and places it in twips; the caller gets it back to name it or to set
// wrapping and alignment.
QLabel* Label(QWidget* parent, const QString& text, double left, double top, double width, double height)
{
    auto* l = new QLabel(text, parent);
    PlaceTwips(l, left, top, width, height);
    return l;
}

// The object name is set from the Latin-1 name, and an empty `tip` sets no tooltip. The button is
// not placed here; each caller places it with PlaceTwips.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

// Every check box is 360 twips tall. Only its left, top and width differ from one to the next.
QCheckBox* Check(QWidget* parent, const char* name, const QString& text, double left, double top, double width)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    PlaceTwips(c, left, top, width, 360);
    return c;
}

}  // namespace

// Opens as a tool window with a title, a close box and a minimize box. It opens collapsed: only
// the page buttons and 详细设置 show until cmdMore is clicked.
fRsDesen::fRsDesen(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("打印记录集-设计"));
    BuildControls();
    PlaceCollapsed();
}

fRsDesen::~fRsDesen() = default;

void fRsDesen::BuildControls()
{
    // The page and print buttons, one above the other at the left.
    cmdNext = Button(this, "cmdNext", QStringLiteral("下一页 &N"), QStringLiteral("显示下一页记录"));
    // The buttons stand 480 twips apart, 420 tall, at tops 60, 540, 1020 and 1500, so 60 twips lie
    // between each pair.
    cmdPrevious = Button(this, "cmdPrevious", QStringLiteral("上一页 &V"), QStringLiteral("显示上一页记录"));
    cmdPrint = Button(this, "cmdPrint", QStringLiteral("打印 &P"), QStringLiteral("打印当前页"));
    cmdPrintAll = Button(this, "cmdPrintAll", QStringLiteral("打印所有 &A"), QStringLiteral("打印所有全部页"));
    const QList<QPushButton*> pageButtons = {cmdNext, cmdPrevious, cmdPrint, cmdPrintAll};
    for (int i = 0; i < pageButtons.size(); ++i)
        PlaceTwips(pageButtons[i], 60, 60 + i * 480, 1200, 420);

    // 详细设置 is tall and narrow: its caption stands one character a line.
    cmdMore = Button(this, "cmdMore", QString(), QString());
    cmdMore->setAccessibleName(QStringLiteral("详细设置"));
    PlaceTwips(cmdMore, 1320, 60, 465, 1860);
    // The caption is a child label so that word wrapping in the narrow button puts one character a
    // line. It lets mouse events through, so a click still reaches cmdMore. Its geometry is taken
    // once, after PlaceTwips has sized the button.
    auto* more = new QLabel(QStringLiteral("详细设置"), cmdMore);
    more->setObjectName(QStringLiteral("lblMore"));
    more->setWordWrap(true);
    more->setAlignment(Qt::AlignCenter);
    more->setAttribute(Qt::WA_TransparentForMouseEvents);
    more->setGeometry(cmdMore->rect().adjusted(4, 4, -4, -4));

    fraSet = new QFrame(this);
    fraSet->setObjectName(QStringLiteral("fraSet"));
    fraSet->setFrameShape(QFrame::StyledPanel);
    // The frame starts at the same left as cmdMore (1320). Expanding hides the one and shows the
    // other, and 1320 + 9600 = 10920 twips fits inside kExpandedWidth (10980).
    PlaceTwips(fraSet, 1320, 30, 9600, 1980);

    // The field list with the width and alignment of the selected field.
    lst = new QListWidget(fraSet);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setToolTip(QStringLiteral("请将要打印的字段打√"));
    PlaceTwips(lst, 60, 60, 1620, 1860);
    auto* lblWid = Label(fraSet, QStringLiteral("选中要打印字段并修改该字段宽度"), 1740, 60, 1470, 600);
    lblWid->setObjectName(QStringLiteral("lblWid"));
    lblWid->setWordWrap(true);
    lblWid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtWid = new QLineEdit(fraSet);
    txtWid->setObjectName(QStringLiteral("txtWid"));
    PlaceTwips(txtWid, 1740, 720, 1260, 360);
    cekCenter = new CenterCheck(QStringLiteral("内容居中"), fraSet);
    cekCenter->setObjectName(QStringLiteral("cekCenter"));
    cekCenter->setToolTip(QStringLiteral("将所选字段在打印的位置设为方框中间"));
    PlaceTwips(cekCenter, 1740, 1200, 1380, 360);

    // Three columns of three values: label above, the locked box with its bar.
    const QString labels[] = {QStringLiteral("标题大小"), QStringLiteral("内容大小"), QStringLiteral("每页行数"),
                              QStringLiteral("上边距"),   QStringLiteral("左边距"),   QStringLiteral("行高"),
                              QStringLiteral("行距"),     QStringLiteral("列距"),     QStringLiteral("方框")};
    // These are pointers to the members, so the loop can fill them. The order must match
    // tableprint::Bars() and the labels, as index i picks all three.
    QLineEdit** boxes[] = {&txtTitleSize, &txtFontSize, &txtRows, &txtTop, &txtLeft, &txtRowHei, &txtRow1, &txtCol1, &txtRect};
    QScrollBar** bars[] = {&vsTitleSize, &vsFontSize, &vsRows, &hscTop, &hscLeft, &vsRowHei, &vsRow1, &vsCol1, &vsRect};
    for (int i = 0; i < 9; ++i) {
        const tableprint::BarSpec& spec = tableprint::Bars()[i];
        // Three columns of three, with column i / 3 and row i % 3. For example, i = 4 (hscLeft)
        // gives left 3240 + 1080 = 4320 and top 60 + 630 = 690.
        const double left = 3240 + (i / 3) * 1080, top = 60 + (i % 3) * 630;
        Label(fraSet, labels[i], left, top, 1020, 270);
        auto* box = new QLineEdit(fraSet);
        // The box's name is "txt" plus the bar's name without its prefix: "hscTop" gives "txtTop",
        // and "vsRows" gives "txtRows".
        box->setObjectName(QStringLiteral("txt") + QString::fromLatin1(spec.name).mid(QByteArray(spec.name).startsWith("hsc") ? 3 : 2));
        box->setReadOnly(true);
        PlaceTwips(box, left, top + 270, 720, 330);
        auto* bar = new QScrollBar(Qt::Vertical, fraSet);
        bar->setObjectName(QString::fromLatin1(spec.name));
        bar->setRange(spec.min, spec.max);
        bar->setSingleStep(spec.smallStep);
        bar->setPageStep(spec.largeStep);
        // The value is set before any valueChanged connection exists, so building runs no
        // Bar_Change. The read-only box shows max − position + 1, so the number grows as the bar
        // moves up.
        bar->setValue(spec.initial);
        PlaceTwips(bar, left + 720, top + 270, 255, 330);
        box->setText(QString::number(tableprint::BarValue(spec, spec.initial)));
        *boxes[i] = box;
        *bars[i] = bar;
    }
    txtRect->setToolTip(QStringLiteral("方框倒角"));

    cekGrid = Check(fraSet, "cekGrid", QStringLiteral("方框"), 6480, 60, 840);
    cekVerLines = Check(fraSet, "cekVerLines", QStringLiteral("竖线"), 6480, 450, 840);
    cekHorLines = Check(fraSet, "cekHorLines", QStringLiteral("横线"), 6480, 840, 840);
    cekBoarder = Check(fraSet, "cekBoarder", QStringLiteral("边框"), 6480, 1230, 840);
    cekWrap = Check(fraSet, "cekWrap", QStringLiteral("打印内容自动换行"), 7380, 60, 2160);
    cekTitleP1 = Check(fraSet, "cekTitleP1", QStringLiteral("仅第一页打印标题"), 7380, 450, 2160);
    cekTitleP1->setToolTip(QStringLiteral("仅在第一页打印标题"));
    // ChecksBoxes() and tableprint::Checks() share one order, so each box takes the default at its
    // own index.
    const QList<QCheckBox*> checks = ChecksBoxes();
    for (int i = 0; i < checks.size(); ++i)
        checks[i]->setChecked(tableprint::Checks()[i].initial != 0);

    cmdTitle = Button(fraSet, "cmdTitle", QStringLiteral("标题"), QString());
    cmdS = Button(fraSet, "cmdS", QStringLiteral("题下"), QString());
    cmdS2 = Button(fraSet, "cmdS2", QStringLiteral("页脚"), QString());
    PlaceTwips(cmdTitle, 7380, 870, 690, 390);
    PlaceTwips(cmdS, 8115, 870, 690, 390);
    PlaceTwips(cmdS2, 8850, 870, 690, 390);
    Label(fraSet, QStringLiteral("打印机"), 7380, 1440, 600, 300);
    cboPrinter = new QComboBox(fraSet);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    PlaceTwips(cboPrinter, 8010, 1380, 1530, 360);

    // This Bars() is the panel's own list of scroll bars, in tableprint::Bars() order, so
    // Bar_Change(i) can index both. The connections come after every initial value is set.
    for (int i = 0; i < 9; ++i)
        connect(Bars()[i], &QScrollBar::valueChanged, this, [this, i] { Bar_Change(i); });
    // clicked, unlike toggled, fires only on a user's click, not on setChecked, so loading stored
    // values does not run Check_Click.
    for (int i = 0; i < checks.size(); ++i)
        connect(checks[i], &QCheckBox::clicked, this, [this, i] { Check_Click(i); });
    connect(cmdMore, &QPushButton::clicked, this, &fRsDesen::cmdMore_Click);
    connect(cmdNext, &QPushButton::clicked, this, &fRsDesen::cmdNext_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &fRsDesen::cmdPrevious_Click);
    // Print current sets bPrintCur before PrintPages. Print all calls PrintPages without touching
    // the flag.
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        bPrintCur = true;
        PrintPages();
    });
    connect(cmdPrintAll, &QPushButton::clicked, this, &fRsDesen::PrintPages);
    connect(cmdTitle, &QPushButton::clicked, this, [this] { EditText(QStringLiteral("请输入标题:"), L.sTitle); });
    connect(cmdS, &QPushButton::clicked, this, [this] { EditText(QStringLiteral("请输入标题下题注:"), L.s1); });
    connect(cmdS2, &QPushButton::clicked, this, [this] { EditText(QStringLiteral("请输入标题下题注:"), L.s2); });
    connect(cboPrinter, &QComboBox::activated, this, &fRsDesen::cboPrinter_Click);
    // A change of selected row shows that field's width and alignment. itemChanged carries
    // check-mark changes to lst_ItemCheck.
    connect(lst, &QListWidget::currentRowChanged, this, [this] { Lst_Click(); });
    connect(lst, &QListWidget::itemChanged, this, &fRsDesen::lst_ItemCheck);
    // The filter sees txtWid's focus changes (see eventFilter). Enter also commits the width.
    txtWid->installEventFilter(this);
    connect(txtWid, &QLineEdit::returnPressed, this, &fRsDesen::txtWid_LostFocus);
    // cekCenter is built as a CenterCheck, so the cast holds. Its mouse-up callback, not clicked,
    // drives cekCenter_MouseUp.
    static_cast<CenterCheck*>(cekCenter)->mouseUp = [this] { cekCenter_MouseUp(); };
}

QList<QScrollBar*> fRsDesen::Bars() const
{
    return {vsTitleSize, vsFontSize, vsRows, hscTop, hscLeft, vsRowHei, vsRow1, vsCol1, vsRect};
}

QList<QLineEdit*> fRsDesen::Boxes() const
{
    return {txtTitleSize, txtFontSize, txtRows, txtTop, txtLeft, txtRowHei, txtRow1, txtCol1, txtRect};
}

QList<QCheckBox*> fRsDesen::ChecksBoxes() const
{
    return {cekGrid, cekVerLines, cekHorLines, cekBoarder, cekWrap, cekTitleP1};
}

// At 1845 twips only the page buttons and cmdMore show: cmdMore ends at 1320 + 465 = 1785.
void fRsDesen::PlaceCollapsed()
{
    resize(platform::TwipsToPixelsX(tableprint::kCollapsedWidth), platform::TwipsToPixelsY(tableprint::kPanelHeight));
    cmdMore->show();
    fraSet->hide();
}

// Swaps the button for the settings frame and widens the window to kExpandedWidth.
void fRsDesen::cmdMore_Click()
{
    cmdMore->hide();
    fraSet->show();
    resize(platform::TwipsToPixelsX(tableprint::kExpandedWidth), platform::TwipsToPixelsY(tableprint::kPanelHeight));
    // A panel placed near the right edge grows past it: bring it back so that
    // the settings it now shows can be reached.
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        const QRect frame = frameGeometry();
        if (frame.right() > area.right())
            move(std::max(area.left(), x() - (frame.right() - area.right())), y());
    }
}

// A resize narrower than the collapsed width snaps back to collapsed and hides the settings.
// PlaceCollapsed's own resize then meets exactly that width, so it does not run again.
void fRsDesen::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (width() < platform::TwipsToPixelsX(tableprint::kCollapsedWidth))
        PlaceCollapsed();
}

void fRsDesen::closeEvent(QCloseEvent* e)
{
    // The preview offers no way to bring the panel back: the close box only
    // hides it, and the settings are kept when the preview closes.
    if (m_unloading) {
        e->accept();
        return;
    }
    e->ignore();
    hide();
}

bool fRsDesen::eventFilter(QObject* watched, QEvent* e)
{
    // Gaining focus marks an edit under way. Losing it commits through txtWid_LostFocus, which
    // m_widEditing lets commit once per edit even when Enter already did. Events always pass on to
    // the base filter.
    if (watched == txtWid) {
        if (e->type() == QEvent::FocusIn)
            m_widEditing = true;
        else if (e->type() == QEvent::FocusOut)
            txtWid_LostFocus();
    }
    return QWidget::eventFilter(watched, e);
}
