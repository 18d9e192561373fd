// The period dialog's frame: its controls, the load of the operator list,
// the one loaded instance and the keys.
#include "queries/fRPDangBanHuiZong.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/common/EntryForm.h"
#include "core/common/MainWindow.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "queries/QueryForm.h"
#include "widgets/DateBox.h"

namespace {

// A function-local static holds the one loaded dialog. Because it is a QPointer, it becomes null
// once that dialog is destroyed, and Open then builds a fresh one.
QPointer<fRPDangBanHuiZong>& loaded()
{
    static QPointer<fRPDangBanHuiZong> dialog;
    return dialog;
}

}  // namespace

void fRPDangBanHuiZong::Open()
{
    try {
        QPointer<fRPDangBanHuiZong>& dialog = loaded();
        // Form_Load runs only for a newly built dialog. A dialog left hidden by 记录 is shown again
        // with its operator list and current choice untouched.
        if (!dialog) {
            dialog = new fRPDangBanHuiZong(MainWindow());
            dialog->Form_Load();
        }
        // exec blocks until done() is called: by cmdOk_Click with Accepted, or by unload and
        // closeEvent with Rejected.
        dialog->exec();
    } catch (...) {
        modFunctions::ShowErr();
    }
}

fRPDangBanHuiZong* fRPDangBanHuiZong::Instance()
{
    return loaded().data();
}

fRPDangBanHuiZong::fRPDangBanHuiZong(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fRPDangBanHuiZong"));
    setWindowTitle(QStringLiteral("收费记录表"));
    BuildControls();
    m_period = new queries::PeriodChoice(Options, dtpTimeStart, dtpEnd, this);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdTongJi, &QPushButton::clicked, this, [this] { cmdTongJi_Click(); });
    connect(cmdCanCel, &QPushButton::clicked, this, [this] { cmdCanCel_Click(); });
    // A dialog registers itself only when none is loaded, so constructing a second one never
    // replaces the dialog that Open and Instance hand out.
    if (!loaded())
        loaded() = this;
}

fRPDangBanHuiZong::~fRPDangBanHuiZong() = default;

void fRPDangBanHuiZong::BuildControls()
{
    Frame1 = new QGroupBox(QStringLiteral("选项"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Options = queries::MakePeriodOptions(Frame1);
    auto* presets = new QHBoxLayout(Frame1);
    for (QRadioButton* o : Options)
        presets->addWidget(o);
    presets->addStretch(1);

    Frame2 = new QGroupBox(QStringLiteral("时间"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    cbo = new QComboBox(Frame2);
    cbo->setObjectName(QStringLiteral("cbo"));
    dtpTimeStart = queries::MakeDatePicker("dtpTimeStart", Frame2);
    dtpEnd = queries::MakeDatePicker("dtpEnd", Frame2);
    auto* time = new QGridLayout(Frame2);
    time->addWidget(queries::MakeLabel("操作员:", cbo, Frame2), 0, 0);
    time->addWidget(cbo, 0, 1);
    time->addWidget(queries::MakeLabel("时间起:", dtpTimeStart, Frame2), 1, 0);
    time->addWidget(dtpTimeStart, 1, 1);
    time->addWidget(queries::MakeLabel("至:", dtpEnd, Frame2), 2, 0);
    time->addWidget(dtpEnd, 2, 1);
    time->setColumnStretch(1, 1);

    cmdOk = queries::MakeButton("记 录 &J", "cmdOk", this);
    cmdOk->setDefault(true);
    cmdTongJi = queries::MakeButton("统 计 &T", "cmdTongJi", this);
    cmdCanCel = queries::MakeButton("取 消 &C", "cmdCanCel", this);

    Label2 = new QLabel(QStringLiteral("   统计收费可以按所有操作员或按操作员分类统计某一时段时收费记录。"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addWidget(Frame2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdTongJi);
    buttons->addWidget(cmdCanCel);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(Label2);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    all->setSizeConstraint(QLayout::SetFixedSize);
    Frame2->setMinimumWidth(300);
}

void fRPDangBanHuiZong::Form_Load()
{
    try {
        const dao::RecordsetPtr users = dbMain->OpenRecordset(QStringLiteral("SysUser"), dao::dbOpenSnapshot);
        modFunctions::FillCombo(users, cbo, QStringLiteral("姓名"));
    } catch (...) {
        // On a failed read, any names added before the failure are dropped, so the list is never
        // left half filled.
        cbo->clear();
    }
    // 所有操作员 must stay the last item: Taken leaves the last entry out of the operator list.
    cbo->addItem(QStringLiteral("所有操作员"));
    // Nothing is selected after loading, so currentText is empty until the operator picks an
    // entry.
    cbo->setCurrentIndex(-1);
}

queries::RecordChoices fRPDangBanHuiZong::Taken() const
{
    queries::RecordChoices c;
    c.period = m_period->Days();
    c.operatorName = cbo->currentText();
    // Every item but the last is taken. With three names plus 所有操作员, count is 4 and i runs 0 to 2,
    // giving the three names.
    for (int i = 0; i + 1 < cbo->count(); ++i)
        c.operators << cbo->itemText(i);
    return c;
}

void fRPDangBanHuiZong::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The period choice is activated after the base class has shown the dialog, each time it is
    // shown, including reopenings of a hidden one.
    m_period->Activate();
}

void fRPDangBanHuiZong::unload()
{
    // Clearing the registration first makes the next Open build a new dialog. done(Rejected) ends
    // a running exec, and deleteLater defers the deletion until control is back in the event loop,
    // so exec can unwind.
    if (loaded() == this)
        loaded() = nullptr;
    QDialog::done(QDialog::Rejected);
    deleteLater();
}

// The close box closes it for good, as 取消 does.
void fRPDangBanHuiZong::closeEvent(QCloseEvent* e)
{
    if (loaded() == this)
        loaded() = nullptr;
    // With WA_DeleteOnClose set, Qt deletes the dialog once this accepted close completes.
    setAttribute(Qt::WA_DeleteOnClose, true);
    QDialog::done(QDialog::Rejected);
    e->accept();
}

void fRPDangBanHuiZong::reject()
{
    // Esc is routed to 取消, so it unloads the dialog instead of only hiding it as QDialog::reject
    // would.
    cmdCanCel_Click();
}

void fRPDangBanHuiZong::cmdCanCel_Click()
{
    unload();
}
