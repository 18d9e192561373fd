// The result list window: its controls, layout, activation and the handlers
// of its buttons and list. Filling and paging are in fPViewFill.cpp.
#include "queries/fPView.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "core/Frame.h"
#include "core/common/ListExport.h"
#include "core/common/Activation.h"
#include "core/common/ListTools.h"
#include "core/common/VbConv.h"
#include "core/common/basGlobal.h"
#include "core/common/ShowErr.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "printing/modPrintOut.h"
#include "queries/fToList.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

namespace {

QPointer<fPView>& instance()
{
    static QPointer<fPView> window;
    return window;
}

constexpr int kMaxPageRows = 20000;

}  // namespace

fPView* fPView::Instance()
{
    if (!instance()) {
        instance() = new fPView();
        instance()->showInFrame();
    }
    return instance();
}

fPView* fPView::Existing()
{
    return instance();
}

fPView::fPView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fPView"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("列表查看"));
    resize(TwipsToPixelsX(11400), TwipsToPixelsY(7800));

    LblBackColor = new QLabel(this);
    LblBackColor->setObjectName(QStringLiteral("LblBackColor"));
    LblBackColor->setFrameShape(QFrame::Box);

    QFont titleFont;
    titleFont.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                           QStringLiteral("Noto Sans CJK SC")});
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    const QColor titleColours[2] = {Qt::white, QColor(0x00, 0x00, 0x80)};
    for (int i = 0; i < 2; ++i) {
        LblTitle[i] = new QLabel(QStringLiteral("列表一览"), this);
        LblTitle[i]->setObjectName(QStringLiteral("LblTitle%1").arg(i));
        LblTitle[i]->setFont(titleFont);
        LblTitle[i]->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = LblTitle[i]->palette();
        p.setColor(QPalette::WindowText, titleColours[i]);
        LblTitle[i]->setPalette(p);
    }
    Label1 = new QLabel(QStringLiteral("提示：您可以在列表中单击右键选择操作。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QPalette hint = Label1->palette();
    hint.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    Label1->setPalette(hint);

    Lvw = new ListView(this);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->SetGridLines(true);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdPrV = button("cmdPrV", QStringLiteral("预览 &V"));
    cmdPrint = button("cmdPrint", QStringLiteral("打印 &P"));
    cmdPrintAll = button("cmdPrintAll", QStringLiteral("打印全部 &A"));
    cmdSet = button("cmdSet", QStringLiteral("所选 &S"));
    CmdToOut = button("CmdToOut", QStringLiteral("导出 &O"));
    cmdNext = button("cmdNext", QStringLiteral("下一页 &N"));
    cmdPre = button("cmdPre", QStringLiteral("上一页 &O"));
    cmdAll = button("cmdAll", QStringLiteral("全部 &A"));
    cmdListCount = button("cmdListCount", QStringLiteral("行数 &R"));
    cmdListCol = button("cmdListCol", QStringLiteral("列表项 &L"));
    cmdPrintAll->setToolTip(QStringLiteral("打印查找到的所有记录"));
    cmdSet->setToolTip(QStringLiteral("预览所选项"));
    CmdToOut->setToolTip(QStringLiteral("导出到文件"));

    LblTitle[1]->raise();
    LblBackColor->lower();

    connect(cmdPrV, &QPushButton::clicked, this, &fPView::cmdPrV_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fPView::cmdPrint_Click);
    connect(cmdSet, &QPushButton::clicked, this, &fPView::cmdSet_Click);
    connect(cmdPrintAll, &QPushButton::clicked, this, &fPView::cmdPrintAll_Click);
    connect(CmdToOut, &QPushButton::clicked, this, &fPView::CmdToOut_Click);
    connect(cmdNext, &QPushButton::clicked, this, &fPView::cmdNext_Click);
    connect(cmdPre, &QPushButton::clicked, this, &fPView::cmdPre_Click);
    connect(cmdAll, &QPushButton::clicked, this, &fPView::cmdAll_Click);
    connect(cmdListCount, &QPushButton::clicked, this, &fPView::cmdListCount_Click);
    connect(cmdListCol, &QPushButton::clicked, this, &fPView::cmdListCol_Click);
    connect(Lvw, &ListView::ColumnClick, this, &fPView::Lvw_ColumnClick);
    connect(Lvw, &ListView::DblClick, this, &fPView::Lvw_DblClick);
    connect(Lvw, &ListView::MouseDown, this, [this](Qt::MouseButton b, const QPoint&) { Lvw_MouseDown(b); });
    modFunctions::UseListMenu(Lvw);
    modFunctions::WhenActivated(this, [this] { Form_Activate(); });

    Form_Load();
    Form_Resize();
}

// The list stops being the current list as it goes (UseListMenu).
fPView::~fPView() = default;

void fPView::Form_Load()
{
    m_pageSize = 100;
    cmdNext->setEnabled(false);
    cmdPre->setEnabled(false);
}

// A child window of the frame, maximised; on its own without a frame.
void fPView::showInFrame()
{
    if (core::Frame* frame = core::TheFrame()) {
        frame->ShowChild(this, true);
    } else {
        show();
        activateWindow();
    }
}

void fPView::setStitle(const QString& NewTitle)
{
    m_title = NewTitle;
    for (QLabel* l : LblTitle) {
        l->setText(NewTitle);
        l->adjustSize();
    }
}

// ---- layout ------------------------------------------------------------------------------

void fPView::Form_Resize()
{
    const int w = width();
    const int h = height();
    LblBackColor->setGeometry(0, 0, w, h);
    for (QLabel* l : LblTitle)
        l->adjustSize();
    LblTitle[1]->move(TwipsToPixelsX(360), TwipsToPixelsY(120));
    LblTitle[0]->move(TwipsToPixelsX(360 - 14), TwipsToPixelsY(120 - 15));
    Label1->adjustSize();
    Label1->move(qMax(LblTitle[1]->geometry().right() + TwipsToPixelsX(360), w - Label1->width() - TwipsToPixelsX(240)),
                 TwipsToPixelsY(240));

    // The buttons stand in one row under the list; where the window is too
    // narrow for all of them (tiled beside another window) they go on in a
    // second row, and the list gives up the height.
    const QList<QRect> places = buttonPlaces(w);
    const int rows = places.isEmpty() ? 1 : places.last().top() / rowStep() + 1;
    const int top = TwipsToPixelsY(600);
    const int listHeight = qMax(0, h - top - TwipsToPixelsY(200) - rows * rowStep() + TwipsToPixelsY(100));
    Lvw->setGeometry(0, top, w, listHeight);
    const int buttonTop = top + listHeight + TwipsToPixelsY(100);
    const QList<QPushButton*> all = buttons();
    for (int i = 0; i < all.size(); ++i)
        all[i]->setGeometry(places[i].translated(0, buttonTop));
}

QList<QPushButton*> fPView::buttons() const
{
    return {cmdPrV, cmdPrint, cmdPrintAll, cmdSet, CmdToOut, cmdNext, cmdPre, cmdAll, cmdListCount, cmdListCol};
}

int fPView::rowStep() const
{
    return TwipsToPixelsY(375) + TwipsToPixelsY(100);
}

// Each button's place in a window `width` wide, rows counted from 0: left to
// right in their order, a new row where the next would pass the right edge.
QList<QRect> fPView::buttonPlaces(int width) const
{
    QList<QRect> out;
    const int left = TwipsToPixelsX(120);
    const int gap = TwipsToPixelsX(60);
    int x = left, row = 0;
    for (QPushButton* b : buttons()) {
        const int bw = qMax(TwipsToPixelsX(1095), b->sizeHint().width());
        if (x > left && x + bw > width - left) {
            x = left;
            ++row;
        }
        out << QRect(x, row * rowStep(), bw, TwipsToPixelsY(375));
        x += bw + gap;
    }
    return out;
}

// The least size keeps every button in the window: as narrow as two rows
// of buttons allow, as low as the title, a few lines of the list and those
// two rows. The frame's tiling leaves a window at least this large.
QSize fPView::minimumSizeHint() const
{
    const QList<QRect> one = buttonPlaces(QWIDGETSIZE_MAX);
    int width = 0;
    for (int split = 1; split < one.size(); ++split) {
        const int first = one[split - 1].right() + 1 + TwipsToPixelsX(120);
        const int second = one.last().right() + 1 - one[split].left() + 2 * TwipsToPixelsX(120);
        const int need = qMax(first, second);
        width = width == 0 ? need : qMin(width, need);
    }
    const int height = TwipsToPixelsY(600) + TwipsToPixelsY(900) + TwipsToPixelsY(200) + 2 * rowStep()
                       - TwipsToPixelsY(100);
    return {width, height};
}

void fPView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

// ---- activation --------------------------------------------------------------------------

// The main window's list commands act on this list under its title.
void fPView::Form_Activate()
{
    objLvw = Lvw;
    Lvw->Tag = m_title;
}

// ---- buttons -----------------------------------------------------------------------------

// The rows on show, subtotal rows included, under the list title.
void fPView::cmdPrV_Click()
{
    modPrintOut::PrintListView(true, Lvw, m_title);
}

void fPView::cmdPrint_Click()
{
    modPrintOut::PrintListView(false, Lvw, m_title);
}

// The selected rows, in list order, as a table: every column's heading, and
// for each row its text and its sub-items, one cell per column.
void fPView::DoSelPrint(bool bShow)
{
    QStringList heads;
    QStringList cells;
    const int columns = Lvw->ColumnCount();
    for (int c = 0; c < columns; ++c)
        heads << Lvw->ColumnText(c);
    for (int r = 0; r < Lvw->RowCount(); ++r) {
        const QTreeWidgetItem* row = Lvw->Row(r);
        if (!row->isSelected())
            continue;
        for (int c = 0; c < columns; ++c)
            cells << row->text(c);
    }
    modPrintOut::PrintCollections(bShow, heads, cells, m_title, 1);
}

void fPView::cmdSet_Click()
{
    DoSelPrint(true);
}

void fPView::CmdToOut_Click()
{
    try {
        modFunctions::ExportList(Lvw, m_title);
    } catch (...) {
        modFunctions::ShowErr();
    }
}

void fPView::cmdAll_Click()
{
    try {
        if (!rFill)
            return;
        const long count = rFill->RecordCount();
        if (count > kMaxPageRows) {
            objMsg()->DisplayAlert(this, QStringLiteral("列表内容太多"), 3000, sndWarning);
            return;
        }
        if (count == 0)
            return;
        m_pageSize = float(count);
        rFill->MoveFirst();
        cmdNext_Click();
    } catch (const std::exception&) {
    }
}

void fPView::cmdListCount_Click()
{
    try {
        QString text = vb::CStr(m_pageSize);
        if (!platform::InputBox(this, QStringLiteral("请输入列表数目:"), QString(), text))
            return;
        const double v = vb::Val(text);
        if (v > kMaxPageRows) {
            objMsg()->DisplayAlert(this, QStringLiteral("数值太大"), 3000, sndWarning);
            return;
        }
        if (v <= 1)
            return;
        m_pageSize = float(v);
        if (rFill && !(rFill->Bof() && rFill->Eof()))
            rFill->SetAbsolutePosition(0);
        doListFill();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

// The column picker, on this list.
void fPView::cmdListCol_Click()
{
    fToList::ShowForList();
}

// ---- the list ----------------------------------------------------------------------------

void fPView::Lvw_ColumnClick(int column)
{
    Lvw->SortByColumnClick(column);
}

void fPView::Lvw_DblClick()
{
    try {
        const QTreeWidgetItem* row = Lvw->SelectedRow();
        if (!row)
            return;
        QString text;
        const int subItems = qMin(row->columnCount(), Lvw->ColumnCount()) - 1;
        for (int a = 1; a <= subItems; ++a)
            text += QLatin1Char('\n') + Lvw->ColumnText(a) + QStringLiteral(" :  ") + row->text(a);
        text += QLatin1Char('\n') + row->text(0);
        objMsg()->DisplayAlert(this, text, 3000, sndInfo);
    } catch (const std::exception&) {
    }
}

// The list menu (UseListMenu) acts on this list under its title.
void fPView::Lvw_MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        Form_Activate();
}
