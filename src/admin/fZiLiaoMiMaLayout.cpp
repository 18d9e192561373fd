// The password window: its controls and their arrangement.
#include <QApplication>

#include "widgets/Cursors.h"
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/fZiLiaoMiMa.h"
#include "widgets/ShadowHeading.h"

namespace {


// Builds a right-aligned caption for a field; the buddy ties the caption to that field, and 编号
// passes null because its value is a read-only label, not an input.
QLabel* Caption(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(buddy);
    return l;
}

// Each password box gets its object name from the Latin-1 name, so lookups by name find it.
// Password echo keeps the typed characters from showing before ShowStars is applied.
QLineEdit* PasswordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    ShowStars(box);
    return box;
}

}  // namespace


// Builds the dialog in three stacked parts: the heading, a sunken frame holding a four-row grid of
// captions and fields, and a right-aligned row of buttons. Every control is stored in a member or
// parented to the dialog, so the layouts own nothing that outlives the window.
void fZiLiaoMiMa::BuildControls()
{
    setObjectName(QStringLiteral("fZiLiaoMiMa"));
    // A fixed border with the close box, without minimise and maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("密码设置"));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);

    cboName = new QComboBox(frame);
    cboName->setObjectName(QStringLiteral("cboName"));
    // The name list can be typed into, but NoInsert keeps a typed name out of the list. It holds
    // at most 10000 entries, and the typed text is limited to 50 characters.
    cboName->setEditable(true);
    cboName->setInsertPolicy(QComboBox::NoInsert);
    cboName->setMaxCount(10000);
    cboName->lineEdit()->setMaxLength(50);
    // The width fits nine CJK characters plus 30 pixels for the arrow and the margins.
    cboName->setMinimumWidth(cboName->fontMetrics().horizontalAdvance(QStringLiteral("收费员收费员收费员")) + 30);
    lblBanHao = new QLabel(frame);
    lblBanHao->setObjectName(QStringLiteral("lblBanHao"));
    lblBanHao->setFrameShape(QFrame::Panel);
    lblBanHao->setFrameShadow(QFrame::Sunken);
    // The width fits ten digits plus 8 pixels for the sunken panel's border.
    lblBanHao->setMinimumWidth(lblBanHao->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 8);
    txtMiMaOld = PasswordBox(frame, "txtMiMaOld");
    txtNewMiMa = PasswordBox(frame, "txtNewMiMa");
    txtNewMiMa2 = PasswordBox(frame, "txtNewMiMa2");

    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->addWidget(Caption(frame, QStringLiteral("姓名："), cboName), 0, 0);
    grid->addWidget(cboName, 0, 1);
    grid->addWidget(Caption(frame, QStringLiteral("编号:"), nullptr), 0, 2);
    grid->addWidget(lblBanHao, 0, 3);
    grid->addWidget(Caption(frame, QStringLiteral("请输入原密码:"), txtMiMaOld), 1, 0);
    // Each password box spans columns 1 to 3, so it runs under the name, the 编号 caption and the
    // number.
    grid->addWidget(txtMiMaOld, 1, 1, 1, 3);
    grid->addWidget(Caption(frame, QStringLiteral("请输入新密码:"), txtNewMiMa), 2, 0);
    grid->addWidget(txtNewMiMa, 2, 1, 1, 3);
    grid->addWidget(Caption(frame, QStringLiteral("请再次输入新密码:"), txtNewMiMa2), 3, 0);
    grid->addWidget(txtNewMiMa2, 3, 1, 1, 3);
    // Only column 1 stretches, so any extra width goes to the name and password fields and not to
    // the captions.
    grid->setColumnStretch(1, 1);

    cmdOk = new QPushButton(QStringLiteral("确定 &O"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // As the default button, cmdOk is pressed by Enter from any field. cmdCancel drops
    // auto-default so that focusing it does not take Enter away from cmdOk.
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("放弃 &C"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);

    auto* all = new QVBoxLayout(this);
    all->addWidget(new ShadowHeading(QStringLiteral("密码设置..."), this));
    all->addWidget(frame);
    all->addLayout(buttons);
    // SetFixedSize holds the window to the layout's size hint, which matches the fixed-border
    // window flags set above.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // The tab chain runs from the name through the three passwords to the buttons; lblBanHao takes
    // no focus and is left out.
    setTabOrder(cboName, txtMiMaOld);
    setTabOrder(txtMiMaOld, txtNewMiMa);
    setTabOrder(txtNewMiMa, txtNewMiMa2);
    setTabOrder(txtNewMiMa2, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
}
