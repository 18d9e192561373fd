// The grid editor's controls, their arrangement, activation, the keys and
// the pop-up menu.
#include "admin/fZiLiaoSet.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "admin/fMenu.h"
#include "platform/settings/Settings.h"
#include "core/common/VbConv.h"

namespace {
// This hint is shown word-wrapped in Label1 and is decoded as UTF-8 there.
const char* const kHint =
    "    注意：录入数字请直接键入数字。如录入小数后数字，按小数点键，光标就移到小数位上了． 键入1，则小数后第一位数为1。"
    " 按逐行数据录入。删除记录点击行号，弹出菜单，选取‘删除记录’。";
}  // namespace

// BuildControls must run before SetCaption, because SetCaption writes into the three caption
// labels it creates. The caption reads 正在加载 until the caller sets the real one.
fZiLiaoSet::fZiLiaoSet(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fZiLiaoSet"));
    setWindowTitle(QStringLiteral("设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    BuildControls();
    SetCaption(QStringLiteral("正在加载..."));
}

fZiLiaoSet::~fZiLiaoSet() = default;

void fZiLiaoSet::BuildControls()
{
    // The title three times a few pixels apart: purple, light cyan and the
    // text colour on top, for a shadow.
    auto* head = new QWidget(this);
    // One bold font is shared by all three caption labels so that their outlines line up exactly.
    QFont titleFont(QStringLiteral("Noto Sans CJK SC"));
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    // The empty third colour means no style sheet, so the top label keeps the palette's text
    // colour.
    const char* const colours[3] = {"#800080", "#c0ffff", ""};
    for (int i = 0; i < 3; ++i) {
        lblCaption[i] = new QLabel(head);
        lblCaption[i]->setObjectName(QStringLiteral("lblCaption%1").arg(i));
        lblCaption[i]->setFont(titleFont);
        if (*colours[i])
            lblCaption[i]->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colours[i])));
        // Offsets are 2 - i: purple at (2,2), cyan at (1,1), plain at (0,0). A later sibling
        // paints above an earlier one, so the plain text lies on top.
        lblCaption[i]->move(2 - i, 2 - i);
    }
    // head has no layout, so its height is set by hand: the font height plus 6 pixels for the
    // 2-pixel shadow offset.
    head->setMinimumHeight(QFontMetrics(titleFont).height() + 6);

    lblTip = new QLabel(this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setStyleSheet(QStringLiteral("color: #ff0000;"));
    lblTip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Label1 = new QLabel(QString::fromUtf8(kHint), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // Contiguous selection keeps each selection a single rectangle, which is what SelectedBlock's
    // bounding box and the block commands assume.
    Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // With AnyKeyPressed, typing into a selected cell starts editing at once, replacing the cell's
    // text.
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    // Each row is the font height plus 8 pixels.
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 8);
    // The filters on both viewports let eventFilter see left-button releases on the cells and on
    // the row numbers.
    Grid->viewport()->installEventFilter(this);
    Grid->verticalHeader()->viewport()->installEventFilter(this);
    connect(Grid, &QTableWidget::itemChanged, this, &fZiLiaoSet::Grid_ItemChanged);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Grid_RightClick(Grid->viewport()->mapToGlobal(at)); });

    lblRows = new QLabel(QStringLiteral("显示行数:"), this);
    lblRows->setObjectName(QStringLiteral("lblRows"));
    txtRows = new QLineEdit(this);
    txtRows->setObjectName(QStringLiteral("txtRows"));
    // The row count box is wide enough for seven digits plus 12 pixels.
    txtRows->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    connect(txtRows, &QLineEdit::textEdited, this, &fZiLiaoSet::txtRows_Change);

    cmdOk = new QPushButton(QStringLiteral("确定 &O"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("保存输入或更改的资料，并退出界面。"));
    cmdSave = new QPushButton(QStringLiteral("保存 &S"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setToolTip(QStringLiteral("保存输入或更改的资料"));
    // 保存 stays off until TakeCell, ClearBlock or DeleteBlock records a change.
    cmdSave->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("放弃 &C"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("放弃录入的或更改的资料，退出界面"));
    for (QPushButton* b : {cmdOk, cmdSave, cmdCancel}) {
        // None of the buttons is auto-default, so Enter pressed in the grid presses no button.
        b->setAutoDefault(false);
        b->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("放弃 C")) + 40);
    }
    connect(cmdOk, &QPushButton::clicked, this, &fZiLiaoSet::cmdOk_Click);
    connect(cmdSave, &QPushButton::clicked, this, &fZiLiaoSet::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fZiLiaoSet::cmdCancel_Click);

    auto* top = new QHBoxLayout;
    top->addWidget(head, 1);
    // The caption area and the tip share the top row in a 1:2 ratio.
    top->addWidget(lblTip, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblRows);
    bottom->addWidget(txtRows);
    bottom->addStretch(1);
    bottom->addWidget(cmdOk);
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(Label1);
    // The grid alone takes any extra height.
    all->addWidget(Grid, 1);
    all->addLayout(bottom);
}

// head has no layout, so each label is sized to its text by hand. head's minimum width comes from
// label 0 plus 4 pixels, which covers that label's 2-pixel offset.
void fZiLiaoSet::SetCaption(const QString& caption)
{
    for (QLabel* l : lblCaption) {
        l->setText(caption);
        l->adjustSize();
    }
    QWidget* head = lblCaption[0]->parentWidget();
    head->setMinimumWidth(lblCaption[0]->width() + 4);
}

// ShowTip compares this text, which is read from label 0.
QString fZiLiaoSet::Caption() const
{
    return lblCaption[0]->text();
}

// The menu form is made on first use with this window as its parent, so it is deleted with the
// window.
fMenu* fZiLiaoSet::Menu()
{
    if (!menu)
        menu = new fMenu(this);
    return menu;
}

// The base class handles the event first, and its result is returned unchanged; activation only
// adds Form_Activate on top.
bool fZiLiaoSet::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

// Every activation counts, including the return from a notice; with 25 lines the grid asks for 35,
// then 45. A bNew window keeps its row count.
void fZiLiaoSet::Form_Activate()
{
    // Each activation leaves ten spare lines more after the data.
    if (!bNew)
        SetRows(Grid->rowCount() + 10);
    ShowTip();
}

void fZiLiaoSet::ShowTip()
{
    // The tip shows only for the 区域代码 table and only when the setting, read with "1" when it is
    // absent, fails vb::SwitchOn.
    const bool tip = Caption() == QStringLiteral("区域代码")
                     && !vb::SwitchOn(GetSetting(QStringLiteral("Kestrune"), QStringLiteral("System"),
                                                 QStringLiteral("cekJianSheFei"), QStringLiteral("1")));
    lblTip->setText(tip ? QStringLiteral("注意: 在系统选项中已取消建设费！要收取建设费，请在系统设置中设置！") : QString());
    lblTip->setVisible(tip);
}

void fZiLiaoSet::txtRows_Change()
{
    // The nearest whole number; text that is no number gives no lines. A
    // count beyond any table the desk keeps is held to 10000 lines, so a
    // slip of the finger cannot freeze the window.
    double v = 0;
    // Any exception thrown by vb::Val is treated as text that gives 0 lines.
    try {
        v = vb::Val(txtRows->text());
    } catch (...) {
        v = 0;
    }
    // The value is clamped before vb::CLng, so the conversion never sees an out-of-range number:
    // -3 gives 0 and 25000 gives 10000.
    const int rows = v <= 0 ? 0 : v >= 10000 ? 10000 : int(vb::CLng(v));
    model.SetRowCount(rows);
    // txtRows is not rewritten here, so the operator's text stays exactly as typed while the grid
    // follows it.
    ShowModel();
}

void fZiLiaoSet::SetRows(int rows)
{
    model.SetRowCount(qBound(0, rows, 10000));
    ShowModel();
    // The box shows the count the model actually took, which is the clamped request.
    txtRows->setText(QString::number(model.RowCount()));
}

// ---------------------------------------------------------------------------
// The pop-up menu

bool fZiLiaoSet::eventFilter(QObject* watched, QEvent* e)
{
    // Only left-button releases are handled; right clicks arrive through
    // customContextMenuRequested.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        // A click on a row number selects the whole line, so it always counts as a block.
        if (watched == Grid->verticalHeader()->viewport()) {
            Grid_BlockSelected(at);
        } else if (watched == Grid->viewport()) {
            int firstLine = 0, lastLine = 0, firstColumn = 0, lastColumn = 0;
            // A selection of more than one cell opens the block menu; a single cell only switches
            // the block items off.
            if (SelectedBlock(firstLine, lastLine, firstColumn, lastColumn)
                && (firstLine != lastLine || firstColumn != lastColumn))
                Grid_BlockSelected(at);
            else
                Grid_SingleClick();
        }
    }
    // The base filter's result is returned, so the release still reaches the viewport.
    return QDialog::eventFilter(watched, e);
}

void fZiLiaoSet::Grid_BlockSelected(const QPoint& at)
{
    if (bNew)
        return;
    // The block items are enabled before the popup, so 删除记录 and clearing act on the block just
    // selected.
    Menu()->EnableBlock(true);
    Menu()->mnuGrid->popup(at);
}

void fZiLiaoSet::Grid_SingleClick()
{
    // Testing menu directly avoids building the form just to disable its items.
    if (menu)
        menu->EnableBlock(false);
}

void fZiLiaoSet::Grid_RightClick(const QPoint& at)
{
    if (bNew)
        return;
    // A right click pops up the menu without changing which items are enabled; that follows the
    // last left click.
    Menu()->mnuGrid->popup(at);
}

// ---------------------------------------------------------------------------
// Keys and closing

void fZiLiaoSet::reject()
{
    // Esc is 放弃, but what was typed is not let go unasked: with anything
    // held it asks the close box's question. (Esc in a cell being typed into
    // only ends that cell's typing; the grid keeps that key.)
    if (closing || !model.HasChanges()) {
        // When closing is already set, or nothing is held, Esc closes straight away as 放弃 does.
        cmdCancel_Click();
        return;
    }
    int result = QDialog::Rejected;
    // The window closes only when AskToCommit allows it; the result is Accepted only after a Yes
    // that committed.
    if (AskToCommit(result))
        Finish(result);
}

void fZiLiaoSet::closeEvent(QCloseEvent* e)
{
    // closing is set by Finish, so a later close gets through without asking again.
    if (closing) {
        e->accept();
        return;
    }
    // The close box: held changes are committed or let go as the operator
    // says; a refused commit keeps the window open with every change.
    int result = QDialog::Rejected;
    // Here touched decides, not HasChanges: once anything was changed, even if it has been saved
    // since, the close box asks.
    if (touched && !AskToCommit(result)) {
        e->ignore();
        return;
    }
    e->accept();
    Finish(result);
}

void fZiLiaoSet::Finish(int result)
{
    // closing is set before done, so the reject and close paths do not ask a second time.
    closing = true;
    done(result);
}
