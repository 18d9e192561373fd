// The settings dialog's frame: the four tabs and their controls, the buttons,
// the tab keys, and the loading in the order the dialog has always loaded.
#include "admin/fSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include <functional>

#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"

namespace {

// Watches the keys pressed in one control; `act` answers true to swallow one.
class KeyWatch : public QObject {
public:
    // The watcher is a child of the control, so it is deleted with it, and it installs itself so
    // no further call is needed.
    KeyWatch(QWidget* control, std::function<bool(QKeyEvent*)> act) : QObject(control), act_(std::move(act))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only key presses reach the callback; every other event passes untouched, and a true
        // answer keeps the key from the control.
        if (e->type() == QEvent::KeyPress)
            return act_(static_cast<QKeyEvent*>(e));
        return false;
    }

private:
    std::function<bool(QKeyEvent*)> act_;
};

// Labels wrap by default; captions beside a box pass false so they stay on one line.
QLabel* Text(const QString& text, QWidget* parent, bool wrap = true)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(wrap);
    return label;
}

QCheckBox* Check(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// With auto-default off, a focused button does not take the Enter key, so Enter keeps going to the
// one button made default.
QPushButton* Button(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QLineEdit* Box(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The same note heads tabs 2 and 4.
const QString kLocalNote = QStringLiteral("(重要提示：以下设置保存在本机系统注册表中,联机操作请确保各机的以下设置相同！)");

// The blank of the day option's caption, where its day box stands.
const QString kMonthBefore = QStringLiteral("开户之日起计费,除非在每月第");
// The spaces only reserve room in cekMonth's caption; their pixel width becomes the day box's
// width, and the box's left edge is measured after kMonthBefore, so changing any of these three
// strings moves or resizes the box.
const QString kMonthBlank = QStringLiteral("          ");
const QString kMonthAfter = QStringLiteral("天后开户计费日期以下月起计;");

}  // namespace

fSetting::fSetting(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fSetting"));
    setWindowTitle(QStringLiteral("系统设置"));
    // A fixed dialog: no minimise, no maximise, not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* v = new QVBoxLayout(this);
    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions->setExpanding(false);
    tbsOptions->setFocusPolicy(Qt::NoFocus);
    // Column 0 is the tab text and column 1 its tool tip; the row order is the tab order 1 to 4
    // and matches the frames below.
    const char* const captions[][2] = {
        {"系统设置", "系统参数设置"},
        {"用户与收费", "用户与收费参数设置"},
        {"单据打印", "设置业务操作后需打印的单据"},
        {"报停月租", "如果报停用户从报停次月至复通前每月需缴月租费，请在此设置"},
    };
    for (int i = 0; i < 4; ++i) {
        tbsOptions->addTab(QString::fromUtf8(captions[i][0]));
        tbsOptions->setTabToolTip(i, QString::fromUtf8(captions[i][1]));
    }
    v->addWidget(tbsOptions);

    // The four frames stand at one place, sized for the largest; the tab
    // shows one of them.
    pages = new QStackedWidget(this);
    v->addWidget(pages);
    // Frame i is page i and tab i+1, the one-to-one mapping tbsOptions_Click relies on.
    for (int i = 0; i < 4; ++i) {
        PicOptions[i] = new QFrame(pages);
        PicOptions[i]->setObjectName(QStringLiteral("PicOptions%1").arg(i));
        PicOptions[i]->setFrameStyle(QFrame::Box | QFrame::Sunken);
        pages->addWidget(PicOptions[i]);
    }
    BuildTab1(PicOptions[0]);
    BuildTab2(PicOptions[1]);
    BuildTab3(PicOptions[2]);
    BuildTab4(PicOptions[3]);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOk = Button("cmdOk", QStringLiteral("确定 &O"), this);
    // Enter anywhere in the dialog presses OK.
    cmdOk->setDefault(true);
    cmdCancel = Button("cmdCancel", QStringLiteral("取消 &C"), this);
    cmdHelp = Button("cmdHelp", QStringLiteral("帮助 &H"), this);
    for (QPushButton* b : {cmdOk, cmdCancel, cmdHelp}) {
        b->setMinimumWidth(96);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // The connections come after every tab is built, since they use controls made there, and
    // before loading, so the handlers already react to the loaded values.
    connect(tbsOptions, &QTabBar::currentChanged, this, [this] { tbsOptions_Click(); });
    connect(cekCanCelYouHui, &QCheckBox::toggled, this, [this] { cekCanCelYouHui_Click(); });
    connect(cekBaoTingYeZu, &QCheckBox::toggled, this, [this] { cekBaoTingYeZu_Click(); });
    connect(cboFaPiao, &QComboBox::currentIndexChanged, this, [this] { cboFaPiao_Click(); });
    connect(txtCalcdate, &QLineEdit::textChanged, this, [this] { txtCalcdate_Change(); });
    connect(cboBaoTingYeZu, &QComboBox::currentIndexChanged, this, [this] { cboBaoTingYeZu_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, &fSetting::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fSetting::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &fSetting::cmdHelp_Click);
    connect(cmdPic, &QPushButton::clicked, this, &fSetting::cmdPic_Click);
    connect(cmdPath, &QPushButton::clicked, this, &fSetting::cmdPath_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &fSetting::cmdOpen_Click);
    connect(cmdSave, &QPushButton::clicked, this, &fSetting::cmdSave_Click);
    connect(cmdStart, &QPushButton::clicked, this, &fSetting::cmdStart_Click);

    // Loading, in this order: the levels, the settings, the database path.
    FillLevels();
    GetSet();
    lblPath->setText(sDataPath);
    // SelectTab(1) asks for index 0, which the tab bar already had since its first addTab, so no
    // currentChanged arrives and the frames are set up by the direct call below.
    SelectTab(1);
    tbsOptions_Click();
}

void fSetting::BuildTab1(QFrame* frame)
{
    auto* g = new QGridLayout(frame);
    txtTitle = Box("txtTitle", frame);
    txtPicPath = Box("txtPicPath", frame);
    // The picture is chosen with 浏览, which stores it at once.
    txtPicPath->setReadOnly(true);
    cmdPic = Button("cmdPic", QStringLiteral("浏览"), frame);
    cekAutoBackUp = Check("cekAutoBackUp", QStringLiteral("系统退出时自动备份数据(备份数据缺省在本系统安装目录下BackUp.dat)。"), frame);
    txtPath = Box("txtPath", frame);
    // The path is set only by 目录; the window colour makes the read-only box look like a caption.
    txtPath->setReadOnly(true);
    modFunctions::SetBackColor(txtPath, palette().color(QPalette::Window));
    cmdPath = Button("cmdPath", QStringLiteral("目录"), frame);
    lblPath = new QLabel(frame);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The path can be selected and copied but not edited.
    lblPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblPath->setMinimumWidth(300);
    cmdOpen = Button("cmdOpen", QStringLiteral("重定位"), frame);
    auto* advice = Text(QStringLiteral("强烈推荐用户常备份数据,以免由于断电或网络错误导致数据损坏。"), frame);
    QFont bold = advice->font();
    bold.setBold(true);
    advice->setFont(bold);
    cmdStart = Button("cmdStart", QStringLiteral("重设"), frame);
    lblStartTip = Text(QStringLiteral("    如果你漏输了用户的初始资料,请点击此按扭重设初始化资料状态.重设后并不会改变所有用户的收费资料,"
                                      "仅仅加载初始化录入窗口以录入漏输的用户资料."),
                       frame);
    lblStartTip->setObjectName(QStringLiteral("lblStartTip"));

    g->addWidget(Text(QStringLiteral("主窗口的标题:"), frame, false), 0, 0);
    g->addWidget(txtTitle, 0, 1, 1, 2);
    g->addWidget(Text(QStringLiteral("主窗口背景图片:"), frame, false), 1, 0);
    g->addWidget(txtPicPath, 1, 1);
    g->addWidget(cmdPic, 1, 2);
    g->addWidget(cekAutoBackUp, 2, 0, 1, 3);
    g->addWidget(Text(QStringLiteral("自动备份的目录:"), frame, false), 3, 0);
    g->addWidget(txtPath, 3, 1);
    g->addWidget(cmdPath, 3, 2);
    g->addWidget(Text(QStringLiteral("当前数据库路径:"), frame, false), 4, 0);
    g->addWidget(lblPath, 4, 1);
    g->addWidget(cmdOpen, 4, 2);
    g->addWidget(advice, 5, 0, 1, 3);
    // The button stays at the top beside the wrapping tip.
    g->addWidget(cmdStart, 6, 0, Qt::AlignTop);
    g->addWidget(lblStartTip, 6, 1, 1, 2);
    // Column 1 takes the spare width, and the empty row 7 takes the spare height so the rows stay
    // at the top.
    g->setColumnStretch(1, 1);
    g->setRowStretch(7, 1);
}

void fSetting::BuildTab2(QFrame* frame)
{
    auto* v = new QVBoxLayout(frame);
    v->addWidget(Text(kLocalNote, frame));
    cekXiaoQiBanHao = Check("cekXiaoQiBanHao",
                            QStringLiteral("用户编号采用小区代码(四位数)+用户在该小区唯一的编号组成(推荐),"
                                           "没有选中时表示按手工输入编号方法,此时运营状态表将不可用);"),
                            frame);
    cekJianSheFei = Check("cekJianSheFei",
                          QStringLiteral("新装用户要缴一次性建设费(建设费每个区域的均不同，请在区域设置中设定);"), frame);
    cekCanCelYouHui = Check("cekCanCelYouHui", QStringLiteral("收费项目不设优惠金额;"), frame);
    cekMoneyEdit = Check("cekMoneyEdit", QStringLiteral("禁止收费员手动更改优惠额(输入授权码提取优惠额);"), frame);
    cekMonth = Check("cekMonth", kMonthBefore + kMonthBlank + kMonthAfter, frame);
    // The day box stands in the blank of the caption.
    txtCalcdate = Box("txtCalcdate", cekMonth);
    txtCalcdate->setAlignment(Qt::AlignCenter);
    // The dialog's own eventFilter repositions the day box when the check box is resized or shown.
    cekMonth->installEventFilter(this);
    // The casts give the initializer list one element type.
    for (QWidget* w : {static_cast<QWidget*>(cekXiaoQiBanHao), static_cast<QWidget*>(cekJianSheFei),
                       static_cast<QWidget*>(cekCanCelYouHui), static_cast<QWidget*>(cekMoneyEdit),
                       static_cast<QWidget*>(cekMonth)})
        v->addWidget(w);
    v->addWidget(Text(QStringLiteral("(提示：选中将计费月份以开户当月作一个月计，没有选中下月起开始计费，即开户当月免月租费)"), frame));
    v->addStretch();
}

void fSetting::PlaceCalcDateInBlank()
{
    // The left edge is the indicator width plus its label spacing plus the pixel width of
    // kMonthBefore; for example 13 + 4 + 200 gives 217.
    const QFontMetrics fm = cekMonth->fontMetrics();
    const int indicator = cekMonth->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, cekMonth)
                          + cekMonth->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, cekMonth);
    const int left = indicator + fm.horizontalAdvance(kMonthBefore);
    const int width = fm.horizontalAdvance(kMonthBlank);
    // The box is at most the font height plus 4 and is centred vertically; for example a 20-pixel
    // check box and a 14-pixel font give height 18 at top (20 - 18) / 2 = 1.
    const int height = qMin(cekMonth->height(), fm.height() + 4);
    txtCalcdate->setGeometry(left, (cekMonth->height() - height) / 2, width, height);
}

void fSetting::BuildTab3(QFrame* frame)
{
    auto* v = new QVBoxLayout(frame);
    cekYeWuFei = Check("cekYeWuFei", QStringLiteral("不同级别(类型)的电视用户采用不同的业务费标准(例如迁移费)。"), frame);
    cekPrintYongHu = Check("cekPrintYongHu", QStringLiteral("开户后提示是否打印用户证；"), frame);
    cekPrintPengJu = Check("cekPrintPengJu", QStringLiteral("缴费后提示是否打印缴费凭证；"), frame);
    cekPrintJiLu = Check("cekPrintJiLu", QStringLiteral("缴费后提示是否打印缴费记录证(在用户缴费卡上)；"), frame);
    cekPrintPaiGongDan = Check("cekPrintPaiGongDan", QStringLiteral("开户、报停、复机业务后提示是否打印派工单；"), frame);
    for (QCheckBox* b : {cekYeWuFei, cekPrintYongHu, cekPrintPengJu, cekPrintJiLu, cekPrintPaiGongDan})
        v->addWidget(b);

    auto* g = new QGridLayout;
    cboFaPiao = new QComboBox(frame);
    cboFaPiao->setObjectName(QStringLiteral("cboFaPiao"));
    // Each item's index equals its leading number; cboFaPiao_Click treats index 2 specially.
    cboFaPiao->addItems({QStringLiteral("0-缺省格式"), QStringLiteral("1-格式1"), QStringLiteral("2-格式2"),
                         QStringLiteral("3-Orvandel")});
    // Nothing is selected until ShowValues sets the stored index.
    cboFaPiao->setCurrentIndex(-1);
    lblBeiZhu = Text(QStringLiteral("缺省格式收费备注："), frame, false);
    lblBeiZhu->setObjectName(QStringLiteral("lblBeiZhu"));
    txtBeiZhu = Box("txtBeiZhu", frame);
    txtShiGongDan = Box("txtShiGongDan", frame);
    modFunctions::InstallKeyFilter(txtShiGongDan, QStringLiteral("0123456789-"));
    g->addWidget(Text(QStringLiteral("发票(凭据)格式："), frame, false), 0, 0);
    g->addWidget(cboFaPiao, 0, 1);
    g->addWidget(lblBeiZhu, 1, 0);
    g->addWidget(txtBeiZhu, 1, 1, 1, 2);
    g->addWidget(Text(QStringLiteral("下一张施工单号："), frame, false), 2, 0);
    g->addWidget(txtShiGongDan, 2, 1);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    v->addWidget(Text(QStringLiteral("  要补打相关票证，您可以在业务界面中，找到该用户资料再录入参数，然后选取打印预览列表中选取进行打印。"),
                      frame));
    v->addStretch();
}

void fSetting::BuildTab4(QFrame* frame)
{
    auto* v = new QVBoxLayout(frame);
    v->addWidget(Text(kLocalNote, frame));
    cekBaoTingYeZu = Check("cekBaoTingYeZu", QStringLiteral("报停时用户剩余的维护费不退，余额用于复通后的维护费；"), frame);
    v->addWidget(cekBaoTingYeZu);
    v->addWidget(Text(QStringLiteral("从报停至复通前每月需缴纳维护费(月租)："), frame));

    auto* row = new QHBoxLayout;
    lblBaoTing = Text(QStringLiteral("用户级别："), frame, false);
    lblBaoTing->setObjectName(QStringLiteral("lblBaoTing"));
    cboBaoTingYeZu = new QComboBox(frame);
    cboBaoTingYeZu->setObjectName(QStringLiteral("cboBaoTingYeZu"));
    cboBaoTingYeZu->setMinimumWidth(140);
    // The level is chosen from the list, never typed.
    new KeyWatch(cboBaoTingYeZu, [](QKeyEvent* e) { return !e->text().isEmpty(); });
    lblBaoTing2 = Text(QStringLiteral("每月报停月租："), frame, false);
    lblBaoTing2->setObjectName(QStringLiteral("lblBaoTing2"));
    txtBaoTingYeZu = Box("txtBaoTingYeZu", frame);
    txtBaoTingYeZu->setMaximumWidth(100);
    modFunctions::InstallKeyFilter(txtBaoTingYeZu, QStringLiteral("0123456789."));
    cmdSave = Button("cmdSave", QStringLiteral("保存"), frame);
    cmdSave->setToolTip(QStringLiteral("保存此级别设置到本机注册表中"));
    // 保存 stays off until the fee is edited.
    cmdSave->setEnabled(false);
    // Any key typed into the fee may change it: 保存 is offered.
    new KeyWatch(txtBaoTingYeZu, [this](QKeyEvent* e) {
        if (!e->text().isEmpty() || e->key() == Qt::Key_Delete)
            cmdSave->setEnabled(true);
        return false;
    });
    // textEdited comes only from user edits, not from the setText in cboBaoTingYeZu_Click, so
    // loading a level's fee does not offer 保存.
    connect(txtBaoTingYeZu, &QLineEdit::textEdited, this, [this] { cmdSave->setEnabled(true); });
    row->addWidget(lblBaoTing);
    row->addWidget(cboBaoTingYeZu);
    row->addSpacing(16);
    row->addWidget(lblBaoTing2);
    row->addWidget(txtBaoTingYeZu);
    row->addWidget(cmdSave);
    row->addStretch();
    v->addLayout(row);
    v->addWidget(Text(QStringLiteral("  电视费用级别设置可以(点击菜单‘设置’，‘电视费用’进入设置界面)。如果报停需收月租费则在报停时不退回剩余费用，"
                                     "连同本次所交费用一起存入该户账户(暂挂费用)中待以后缴费抵扣；报停期间的报停维护费(月租)在复机时收取。"),
                      frame));
    v->addStretch();
}

void fSetting::SelectTab(int tab)
{
    // Tab numbers outside 1 to 4 leave the current tab as it is.
    if (tab < 1 || tab > 4)
        return;
    // Tabs are numbered from 1 and indices from 0: tab 3 is index 2, and a change of index runs
    // tbsOptions_Click through currentChanged.
    tbsOptions->setCurrentIndex(tab - 1);
}

int fSetting::CurrentTab() const
{
    return tbsOptions->currentIndex() + 1;
}

void fSetting::tbsOptions_Click()
{
    const int shown = tbsOptions->currentIndex();
    // Exactly one frame is enabled, the one on show.
    pages->setCurrentIndex(shown);
    for (int i = 0; i < 4; ++i)
        PicOptions[i]->setEnabled(i == shown);
}

void fSetting::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Tab walks the tabs, after the last back to the first.
    if (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ControlModifier)) {
        // The next index wraps with the tab count: from index 3, (3 + 1) % 4 gives 0.
        tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count());
        e->accept();
        return;
    }
    // Every other key, Esc and Enter among them, gets the dialog's usual handling.
    QDialog::keyPressEvent(e);
}

bool fSetting::eventFilter(QObject* watched, QEvent* e)
{
    // The day box follows its caption wherever the layout puts it.
    if (watched == cekMonth && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        PlaceCalcDateInBlank();
    // The event still goes on, so the check box handles its resize and show as usual.
    return QDialog::eventFilter(watched, e);
}

void fSetting::MarkNumbering()
{
    // Both text roles are set so the caption is red whichever role the style draws it with.
    QPalette p = cekXiaoQiBanHao->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::ButtonText, Qt::red);
    cekXiaoQiBanHao->setPalette(p);
}

void fSetting::DisableReset()
{
    // The button and its tip are disabled together, so the tip does not read as available.
    cmdStart->setEnabled(false);
    lblStartTip->setEnabled(false);
}
