// The initial-entry window's controls and their arrangement. No places are
// laid down for them, so layouts keep every caption whole from 1024 × 768 up:
// the tab strip on top, the frame of the subscriber's data, the frame of the
// TV data with its hint, the tips of the tab, and the buttons at the bottom.
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "business/fStart.h"
#include "core/common/EntryForm.h"
#include "widgets/DateBox.h"

// The window has no parent and deletes itself when closed.
fStart::fStart() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("fStart"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The title lists the keys that Form_KeyDown handles.
    setWindowTitle(QStringLiteral("敲回车新增资料(F3检索  F5新增  F12 确认 F9 取消 ESC 退出)"));
    QFont f = font();
    f.setPointSizeF(10.5);
    setFont(f);
    // The controls must exist before ConnectHandlers connects to them and installs filters on
    // them.
    BuildControls();
    ConnectHandlers();
}

void fStart::BuildControls()
{
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto edit = [&](const char* name) { return named(new QLineEdit(this), name); };
    auto caption = [this](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto date = [&](const char* name) { return named(new DateBox(this), name); };
    auto combo = [&](const char* name) {
        auto* c = named(new QComboBox(this), name);
        // Typed text is never added to the list (NoInsert), and no completer proposes entries.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        c->setMinimumContentsLength(8);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    auto dotButton = [&](const char* name, const char* tip) {
        auto* b = named(new QPushButton(QStringLiteral("."), this), name);
        b->setToolTip(QString::fromUtf8(tip));
        // The button is as wide as ".." plus 16 pixels of padding.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("..")) + 16);
        // A button that is not auto-default does not become the default when it has focus, so 确认
        // stays the default button.
        b->setAutoDefault(false);
        return b;
    };

    tbsOptions = named(new QTabBar(this), "tbsOptions");
    // There are five tabs, matching the modulo 5 in Form_KeyDown's Ctrl+Tab cycling.
    const char* const tabs[5][2] = {
        {"基本资料(&Z)", "录入用户身份信息"},
        {"电视资料(&D)", "设置用户的电视资料"},
        {"宽带资料(&A)", "设置用户的宽带资料,该功能待扩展"},
        {"其它资料(&S)", "设置用户的其它资料,该功能待扩展"},
        {"资料修改(&E)", "用户基本资料及业务资料修改。"},
    };
    for (int i = 0; i < 5; ++i) {
        tbsOptions->addTab(QString::fromUtf8(tabs[i][0]));
        tbsOptions->setTabToolTip(i, QString::fromUtf8(tabs[i][1]));
    }
    tbsOptions->setExpanding(false);
    // Tabs do not stretch, and there are no scroll buttons, so every tab stays visible.
    tbsOptions->setUsesScrollButtons(false);

    // ---- the subscriber ----------------------------------------------------
    txtLiuShuiHao = edit("txtLiuShuiHao");
    cmdFindLiuShuiHao = dotButton("cmdFindLiuShuiHao", "按流水号检索用户");
    txtBanHao = edit("txtBanHao");
    txtBanHao->setToolTip(QStringLiteral("支持手工编号及小区编号，两种编号方法可以系统设置中设置。"));
    cmdSetting = dotButton("cmdSetting", "设定用户编号方法");
    txtName = edit("txtName");
    txtShenFenZheng = edit("txtShenFenZheng");
    txtDianHua = edit("txtDianHua");
    txtYuanYongHu = edit("txtYuanYongHu");
    dtpkaihu = date("dtpkaihu");
    cboQiYi = combo("cboQiYi");
    txtAddress = edit("txtAddress");

    // ---- the TV data ---------------------------------------------------------
    cboDSJiBue = combo("cboDSJiBue");
    // A level is chosen from the list only.
    cboDSJiBue->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    cboDSJiBue->lineEdit()->setAcceptDrops(false);
    txtDSzhongduan = edit("txtDSzhongduan");
    txtDSxuantong = edit("txtDSxuantong");
    cboStatus = combo("cboStatus");
    // Entry counts a status as chosen only when its text is one of these first three items.
    for (const char* s : {"未报停", "已报停", "已强停"})
        cboStatus->addItem(QString::fromUtf8(s));
    // No status starts out selected and the edit text is empty.
    cboStatus->setCurrentIndex(-1);
    cboStatus->setEditText(QString());
    lblStatus = named(new QLabel(QStringLiteral("报停时间"), this), "lblStatus");
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dtpBaoTing = date("dtpBaoTing");
    // The default stop date of 2049-12-31 is the one the tip text describes.
    dtpBaoTing->setDate(QDate(2049, 12, 31));
    dtpYWjiaofei = date("dtpYWjiaofei");
    dtpDSEnd = date("dtpDSEnd");
    lblMonth = named(new QLabel(QStringLiteral("0"), this), "lblMonth");
    lblMonth->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The label is wide enough for "-0000" plus 12 pixels, so four-digit negative counts fit.
    lblMonth->setMinimumWidth(lblMonth->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 12);
    txtQianFei = edit("txtQianFei");
    txtBeiZhu = edit("txtBeiZhu");

    // ---- counts, tips, buttons ---------------------------------------------
    lblYongHuShu = named(new QLabel(this), "lblYongHuShu");
    lblYongHuShu->setWordWrap(true);
    // The Ignored horizontal policy makes long text wrap instead of widening the window.
    lblYongHuShu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cmdView = named(new QPushButton(QStringLiteral("查看"), this), "cmdView");
    cmdView->setToolTip(QStringLiteral("查看没有录入业务资料的用户。"));
    cmdView->setAutoDefault(false);
    // The view button starts out hidden.
    cmdView->setVisible(false);
    cmdStart = named(new QPushButton(QStringLiteral("启用"), this), "cmdStart");
    cmdStart->setToolTip(QStringLiteral("录入所有已登记的用户后，点此按扭。注意：您录入所有用户可能需要几周时间。"));
    cmdStart->setAutoDefault(false);
    cmdOk = named(new QPushButton(QStringLiteral("确认(&O)"), this), "cmdOk");
    // 确认 is the default button, so plain Enter goes to it.
    cmdOk->setDefault(true);
    cmdCanCel = named(new QPushButton(QStringLiteral("放弃(&C)"), this), "cmdCanCel");
    cmdCanCel->setAutoDefault(false);

    lblTip = named(new QLabel(QStringLiteral("    提示：1 流水号系统自动生成。\n"
                                             "2 编号缺省为所在小区代码(四位数)+该小区唯一编号组成(键入用户所在小区代码后，系统自动编号) 编号方法可在选项中设置。\n"
                                             "3 未报停用户在‘报停设置’时间里录入实际报停时间，未报停用户报停设置时间默认为'2049-12-31'\n"
                                             "4 录入用户的资料后，再点'电视资料'或‘其它’选项卡,设置其业务初始资料。所有用户资料录完后，请点击‘启用’按扭即可正常业务操作。"),
                             this),
                   "lblTip");
    lblTipEdit = named(new QLabel(QStringLiteral("   提示：1 键入用户的流水号或编号或其姓名或身份证后，按F3检索此用户。 \n\n"
                                                 "2 功能按扭为：F3检索  F5新增  F12 确认 F9 取消 ESC 退出 \n\n"
                                                 "3 设定用户编号方法可以选项中设置 \n\n"
                                                 "4 在添加相同街区用户时，可设置缺省地址。"),
                                 this),
                       "lblTipEdit");
    // The edit tab's tip starts out hidden.
    lblTipEdit->setVisible(false);
    auto* lblTipTv = named(new QLabel(QStringLiteral("提示：强停欠费即为电视用户在被强停时所欠费用。将在以后复通后缴费时被作为暂挂费用连同滞纳金一起被扣除。报停用户其费用被视为报停时交清,不能录入欠费。"),
                                      this),
                           "lblTipTv");
    for (QLabel* l : {lblTip, lblTipEdit, lblTipTv}) {
        l->setWordWrap(true);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    QPalette blue = lblTipTv->palette();
    // The TV tip is drawn in dark blue.
    blue.setColor(QPalette::WindowText, QColor(0, 0, 160));
    lblTipTv->setPalette(blue);

    // The design state, before any tab handling: the serial and the TV
    // fields are closed and shown on the button face.
    const QColor face = palette().color(QPalette::Active, QPalette::Button);
    // txtQianFei is not disabled here; it only gets the face colour, and its enabled state is set
    // by cboStatus_Click.
    for (QWidget* w : std::initializer_list<QWidget*>{txtLiuShuiHao, cboDSJiBue, txtDSzhongduan, txtDSxuantong,
                                                      cboStatus, txtBeiZhu, lblStatus, dtpBaoTing})
        w->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{txtLiuShuiHao, cboDSJiBue, txtDSzhongduan, txtDSxuantong,
                                                      cboStatus, txtQianFei, txtBeiZhu})
        modFunctions::SetBackColor(w, face);

    // ---- arrangement ---------------------------------------------------------
    auto grid = [](QWidget* parent) {
        auto* g = new QGridLayout(parent);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(6);
        return g;
    };
    // The field takes all of the row's extra width, and the small button keeps its fixed width.
    auto withButton = [](QWidget* field, QWidget* button) {
        auto* box = new QHBoxLayout;
        box->setSpacing(2);
        box->addWidget(field, 1);
        box->addWidget(button);
        return box;
    };

    auto* yongHu = named(new QGroupBox(QStringLiteral("用户资料"), this), "fraYongHu");
    auto* g = grid(yongHu);
    g->addWidget(caption("流水号*"), 0, 0);
    g->addLayout(withButton(txtLiuShuiHao, cmdFindLiuShuiHao), 0, 1);
    g->addWidget(caption("编 号 *"), 0, 2);
    g->addLayout(withButton(txtBanHao, cmdSetting), 0, 3);
    g->addWidget(caption("开户日期"), 0, 4);
    g->addWidget(dtpkaihu, 0, 5);
    g->addWidget(caption("姓 名 *"), 1, 0);
    g->addWidget(txtName, 1, 1);
    g->addWidget(caption("身份证"), 1, 2);
    g->addWidget(txtShenFenZheng, 1, 3);
    g->addWidget(caption("电 话"), 1, 4);
    g->addWidget(txtDianHua, 1, 5);
    g->addWidget(caption("原用户"), 2, 0);
    g->addWidget(txtYuanYongHu, 2, 1);
    g->addWidget(caption("区 域"), 2, 2);
    g->addWidget(cboQiYi, 2, 3);
    g->addWidget(caption("地址(单位)*"), 3, 0);
    // The address spans columns 1 to 5.
    g->addWidget(txtAddress, 3, 1, 1, 5);
    // Only the field columns stretch, so the captions keep their natural width.
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);

    auto* yeWu = named(new QGroupBox(QStringLiteral("业务资料"), this), "fraYeWu");
    auto* y = grid(yeWu);
    y->addWidget(caption("级 别 *"), 0, 0);
    y->addWidget(cboDSJiBue, 0, 1);
    y->addWidget(caption("终端数 *"), 0, 2);
    y->addWidget(txtDSzhongduan, 0, 3);
    y->addWidget(caption("选通 *"), 0, 4);
    y->addWidget(txtDSxuantong, 0, 5);
    y->addWidget(caption("状 态 *"), 1, 0);
    y->addWidget(cboStatus, 1, 1);
    y->addWidget(lblStatus, 1, 2);
    y->addWidget(dtpBaoTing, 1, 3);
    y->addWidget(caption("强停欠费"), 1, 4);
    y->addWidget(txtQianFei, 1, 5);
    y->addWidget(caption("上次缴费"), 2, 0);
    y->addWidget(dtpYWjiaofei, 2, 1);
    y->addWidget(caption("服务期限"), 2, 2);
    y->addWidget(dtpDSEnd, 2, 3);
    y->addWidget(caption("剩余月数"), 2, 4);
    y->addWidget(lblMonth, 2, 5);
    y->addWidget(caption("备 注"), 3, 0);
    y->addWidget(txtBeiZhu, 3, 1, 1, 5);
    // The TV tip spans all six columns under the fields.
    y->addWidget(lblTipTv, 4, 0, 1, 6);
    for (int c : {1, 3, 5})
        y->setColumnStretch(c, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("用户数:"), this));
    // The user count takes the free width, which pushes the buttons to the right.
    bottom->addWidget(lblYongHuShu, 1);
    bottom->addWidget(cmdView);
    bottom->addSpacing(12);
    bottom->addWidget(cmdStart);
    bottom->addWidget(cmdOk);
    bottom->addWidget(cmdCanCel);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 6);
    v->setSpacing(6);
    v->addWidget(tbsOptions);
    v->addWidget(yongHu);
    v->addWidget(yeWu);
    v->addWidget(lblTip);
    v->addWidget(lblTipEdit);
    // The stretch absorbs extra height, so the buttons stay at the bottom.
    v->addStretch(1);
    v->addLayout(bottom);
}
