// The charge query's frame: its controls and their places, the load of its
// lists, the opening and the keys.
#include "queries/fDlgUserShouFeiFind.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/common/EntryForm.h"
#include "core/common/MainWindow.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "platform/Twips.h"
#include "queries/QueryForm.h"
#include "widgets/DateBox.h"

// Any exception from construction, loading or the modal run is reported; the dialog is a local, so
// it is destroyed either way.
void fDlgUserShouFeiFind::Open()
{
    try {
        fDlgUserShouFeiFind dialog(MainWindow());
        dialog.Form_Load();
        dialog.exec();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

fDlgUserShouFeiFind::fDlgUserShouFeiFind(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fDlgUserShouFeiFind"));
    setWindowTitle(QStringLiteral("收费查询"));
    BuildControls();
    // Built after BuildControls, because it needs the four option buttons and both pickers.
    m_period = new queries::PeriodChoice(Options, dtpTimeStart, dtpEnd, this);
    // Only 高级, 列表 and 统计 are connected; Esc reaches 统计 through reject().
    connect(cmdAdvance, &QPushButton::clicked, this, [this] { cmdAdvance_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdTongJi, &QPushButton::clicked, this, [this] { cmdTongJi_Click(); });
}

void fDlgUserShouFeiFind::BuildControls()
{
    // The period and the operator.
    Frame2 = new QGroupBox(QStringLiteral("收费时间"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Options = queries::MakePeriodOptions(Frame2);
    dtpTimeStart = queries::MakeDatePicker("dtpTimeStart", Frame2);
    dtpEnd = queries::MakeDatePicker("dtpEnd", Frame2);
    cbo = new QComboBox(Frame2);
    cbo->setObjectName(QStringLiteral("cbo"));
    auto* period = new QGridLayout(Frame2);
    auto* presets = new QHBoxLayout;
    for (QRadioButton* o : Options)
        presets->addWidget(o);
    presets->addStretch(1);
    // The presets span both columns; labels sit in column 0, and the stretching column 1 takes the
    // pickers and the operator list.
    period->addLayout(presets, 0, 0, 1, 2);
    period->addWidget(queries::MakeLabel("时间起:", dtpTimeStart, Frame2), 1, 0);
    period->addWidget(dtpTimeStart, 1, 1);
    period->addWidget(queries::MakeLabel("至:", dtpEnd, Frame2), 2, 0);
    period->addWidget(dtpEnd, 2, 1);
    period->addWidget(queries::MakeLabel("操作员:", cbo, Frame2), 3, 0);
    period->addWidget(cbo, 3, 1);
    period->setColumnStretch(1, 1);

    // The buttons, top right; 统计 is the cancel button (reject()).
    cmdOk = queries::MakeButton("列表(&L)", "cmdOk", this);
    cmdTongJi = queries::MakeButton("统计(&T)", "cmdTongJi", this);
    cmdAdvance = queries::MakeButton("高级(&A)", "cmdAdvance", this);

    // What 高级 shows.
    fraMore = new QWidget(this);
    fraMore->setObjectName(QStringLiteral("fraMore"));
    FraLeiXing = new QGroupBox(QStringLiteral("收费业务"), fraMore);
    FraLeiXing->setObjectName(QStringLiteral("FraLeiXing"));
    cboYeWu = new QComboBox(FraLeiXing);
    cboYeWu->setObjectName(QStringLiteral("cboYeWu"));
    cboYeWu->addItems({QStringLiteral("电视业务"), QStringLiteral("宽带业务")});
    // No service is selected at construction; Form_Load later selects the first one.
    cboYeWu->setCurrentIndex(-1);
    auto* service = new QHBoxLayout(FraLeiXing);
    service->addWidget(queries::MakeLabel("业务类型:", cboYeWu, FraLeiXing));
    service->addWidget(cboYeWu, 1);

    Frame1 = new QGroupBox(QStringLiteral("高级查询选项"), fraMore);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    CboJiBue = new QComboBox(Frame1);
    CboJiBue->setObjectName(QStringLiteral("CboJiBue"));
    cboQiYi = new QComboBox(Frame1);
    cboQiYi->setObjectName(QStringLiteral("cboQiYi"));
    cboQiYi->setEditable(true);
    // Typed area names are matched but never added, so Taken's areas hold only the loaded items.
    cboQiYi->setInsertPolicy(QComboBox::NoInsert);
    modFunctions::InstallComboAutoComplete(cboQiYi);
    txtAddress = new QLineEdit(Frame1);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    auto* options = new QGridLayout(Frame1);
    options->addWidget(queries::MakeLabel("所在小区：", CboJiBue, Frame1), 0, 0);
    options->addWidget(CboJiBue, 0, 1);
    options->addWidget(queries::MakeLabel("所在区域：", cboQiYi, Frame1), 1, 0);
    options->addWidget(cboQiYi, 1, 1);
    options->addWidget(queries::MakeLabel("地址(单位)关键字:", txtAddress, Frame1), 2, 0);
    options->addWidget(txtAddress, 2, 1);
    options->setColumnStretch(1, 1);

    Label7 = queries::MakeHint(QStringLiteral("      提示：高级查询选项可帮助您查询属于某一级别，区域的用户收费情况。"
                                              "如果要忽略某一项目查询选项，不用输入任何字符即可。"),
                               fraMore);
    // The hint stands in a narrow column, so the dialog keeps its width when it grows.
    Label7->setMaximumWidth(platform::TwipsToPixelsX(2300));
    auto* more = new QGridLayout(fraMore);
    more->setContentsMargins(0, 0, 0, 0);
    more->addWidget(FraLeiXing, 0, 0);
    more->addWidget(Frame1, 1, 0);
    // The hint spans rows 0 and 1 of column 1, beside both group boxes.
    more->addWidget(Label7, 0, 1, 2, 1);
    more->setColumnStretch(0, 1);
    fraMore->setVisible(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdTongJi);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdAdvance);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(Frame2, 1);
    top->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(fraMore);
    all->setSizeConstraint(QLayout::SetFixedSize);
    // The window's width as it was laid out.
    Frame2->setMinimumWidth(platform::TwipsToPixelsX(6435 - 1700));

    // 列表 has the focus when the dialog opens; no button is the default.
    setTabOrder(cmdOk, cmdTongJi);
    setTabOrder(cmdTongJi, cmdAdvance);
    cmdOk->setFocus();
}

void fDlgUserShouFeiFind::Form_Load()
{
    // Each step that fails is passed over; its list keeps what it had.
    const auto step = [](auto&& fn) {
        try {
            fn();
        } catch (...) {
        }
    };
    // The areas are loaded first and 所有区域 then goes in at index 0; Taken reads areas from index 1,
    // so this order keeps the placeholder out of c.areas.
    step([this] { modFunctions::FillCombo(rQiYi, cboQiYi, QStringLiteral("区域名称")); });
    cboQiYi->insertItem(0, QStringLiteral("所有区域"));
    cboQiYi->setCurrentIndex(-1);
    // With no current index and empty edit text, the area text Taken reads is empty until the user
    // picks or types.
    cboQiYi->setEditText(QString());
    // Index 0 is 电视业务, so the service starts on TV.
    cboYeWu->setCurrentIndex(0);
    step([this] { modFunctions::FillCombo(rXiaoQi, CboJiBue, QStringLiteral("小区名称")); });
    CboJiBue->insertItem(0, QStringLiteral("所有小区"));
    CboJiBue->setCurrentIndex(-1);
    step([this] {
        // Operators come from SysUser as a snapshot, listed by 姓名; 所有操作员 is appended at the end,
        // unlike the other two placeholders, which go first.
        const dao::RecordsetPtr users = dbMain->OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenSnapshot);
        modFunctions::FillCombo(users, cbo, QStringLiteral("姓名"));
    });
    cbo->addItem(QStringLiteral("所有操作员"));
    // All three lists start with no selection, so their currentText is empty, and Taken passes
    // that empty text on.
    cbo->setCurrentIndex(-1);
}

queries::ChargeChoices fDlgUserShouFeiFind::Taken() const
{
    queries::ChargeChoices c;
    c.period = m_period->Days();
    c.operatorName = cbo->currentText();
    c.service = cboYeWu->currentText();
    c.district = CboJiBue->currentText();
    c.area = cboQiYi->currentText();
    c.address = txtAddress->text();
    // Starts at 1 to skip 所有区域; if the area load failed, count is 1 and areas stays empty.
    for (int i = 1; i < cboQiYi->count(); ++i)
        c.areas << cboQiYi->itemText(i);
    return c;
}

void fDlgUserShouFeiFind::cmdAdvance_Click()
{
    // ExpandDialog shows fraMore under the upper part, with cmdAdvance as its button.
    queries::ExpandDialog(this, fraMore, cmdAdvance);
    // The statistics takes none of the options now on show.
    cmdTongJi->setEnabled(false);
}

void fDlgUserShouFeiFind::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Activate runs on every show here, with no first-show guard.
    m_period->Activate();
}

// The close box closes, and nothing else.
void fDlgUserShouFeiFind::closeEvent(QCloseEvent* e)
{
    // done(Rejected) closes without going through reject(), which here would run 统计.
    QDialog::done(QDialog::Rejected);
    e->accept();
}

// Esc presses 统计 while it is enabled.
void fDlgUserShouFeiFind::reject()
{
    // While 统计 is disabled, Esc does nothing and the dialog stays open.
    if (cmdTongJi->isEnabled())
        cmdTongJi_Click();
}
