// The authorised-discount window: its controls and their arrangement.
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/fShouQian.h"
#include "core/common/EntryForm.h"
#include "widgets/ShadowHeading.h"

namespace {


// Right-aligns the caption and centres it vertically, so each caption in column 0 sits flush
// against the field to its right.
QLabel* Caption(QWidget* parent, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A sunken, framed label that shows a value the operator cannot type into.
QLabel* Panel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // The minimum height of one text line plus 6 pixels keeps the row as tall as a filled one
    // while the label is still empty.
    l->setMinimumHeight(l->fontMetrics().height() + 6);
    return l;
}

// Sets the object name and the cap on how many characters can be typed; for example, the amount
// box in BuildControls takes at most 9.
QLineEdit* Box(QWidget* parent, const char* name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    return box;
}

QPushButton* Button(QWidget* parent, const char* text, const char* name)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Every button gets the same minimum width, taken from one fixed sample caption plus 28 pixels
    // of padding, so the four buttons in the row line up whatever their own captions say; a longer
    // caption can still widen its button.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("保存 E")) + 28);
    return b;
}

}  // namespace

void fShouQian::BuildControls()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("授权优惠"));

    txtEnter = Box(this, "txtEnter", 50);
    lblName = Panel(this, "lblName");
    lblAddress = Panel(this, "lblAddress");
    txtShouQianMa = Box(this, "txtShouQianMa", 10);
    txtYouHuiE = Box(this, "txtYouHuiE", 9);   // whole yuan within the column's range
    txtbeiZhu = Box(this, "txtbeiZhu", 100);
    // The code box starts disabled, so the operator cannot type a code when the window opens.
    modFunctions::SetCtlEnabled(txtShouQianMa, false);
    cmdOk = Button(this, "新增 &N", "cmdOk");
    cmdEdit = Button(this, "修改 &E", "cmdEdit");
    cmdFind = Button(this, "查找 &F", "cmdFind");
    cmdCancel = Button(this, "取消 &C", "cmdCancel");

    auto* hint = new QLabel(QStringLiteral("请输入用户流水号，或用户号，或用户名称，电话，再敲回车以检索用户。"), this);
    hint->setObjectName(QStringLiteral("lblHint"));

    // Captions go in columns 0 and 2 and fields in columns 1 and 3. Fields on full rows span
    // columns 1 to 3, and row 4 splits into two caption-and-field pairs.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(hint, 0, 1, 1, 3);
    grid->addWidget(Caption(this, "输入:"), 1, 0);
    grid->addWidget(txtEnter, 1, 1, 1, 3);
    grid->addWidget(Caption(this, "用户名:"), 2, 0);
    grid->addWidget(lblName, 2, 1, 1, 3);
    grid->addWidget(Caption(this, "地  址:"), 3, 0);
    grid->addWidget(lblAddress, 3, 1, 1, 3);
    grid->addWidget(Caption(this, "授权码:"), 4, 0);
    grid->addWidget(txtShouQianMa, 4, 1);
    grid->addWidget(Caption(this, "优惠金额:"), 4, 2);
    grid->addWidget(txtYouHuiE, 4, 3);
    grid->addWidget(Caption(this, "备 注:"), 5, 0);
    grid->addWidget(txtbeiZhu, 5, 1, 1, 3);
    // Columns 1 and 3 share the extra width equally, so the two half-width fields in row 4 grow
    // together.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* note = new QLabel(
        QStringLiteral("  说明: 由于传统上对用户收费优惠采用领导批条子的办法, "
                       "授权优惠金额赋予收费操作员在对用户收费时录入授权码时自动产生优惠金额权限."
                       "此项功能限制了操作员收费时录入优惠金额的随意性．"),
        this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOk, cmdEdit, cmdFind, cmdCancel})
        buttons->addWidget(b);

    auto* all = new QVBoxLayout(this);
    all->addWidget(new ShadowHeading(QStringLiteral("授权优惠..."), this));
    all->addLayout(grid);
    all->addWidget(note);
    all->addLayout(buttons);

    // The note wraps to the width of the fields above it, which the hint
    // decides; a window does not follow a wrapping label's height by itself.
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("用户名:")) + 8 + hint->sizeHint().width();
    // The note's width is the caption width plus the 8-pixel spacing plus the hint's natural
    // width; for example, 50 + 8 + 400 gives 458.
    note->setFixedWidth(width);
    // Fixing the height at heightForWidth gives the wrapped note exactly the lines it needs at
    // that width.
    note->setFixedHeight(note->heightForWidth(width));
    // SetFixedSize holds the window at the layout's size hint, so the operator cannot resize it
    // and the fixed note stays aligned.
    all->setSizeConstraint(QLayout::SetFixedSize);
}
