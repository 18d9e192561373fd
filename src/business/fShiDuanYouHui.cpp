/*
 * Builds and runs the period-discount window, one at a time. Show creates it over the main window
 * and fills it through Form_Load. After that, Show only raises the open window, until the window
 * closes and deletes itself and the guarded pointer goes null. The constructor lays out the
 * controls and sets the design values with the discount off, and Form_Load then overwrites them
 * from the stored settings through the shared rules. Toggling the radio buttons opens and closes
 * the conditions via optYouHui_Click. OK checks the month count and amount only while the
 * conditions are open, writes all five settings and accepts; Cancel rejects without writing.
 */
#include "business/fShiDuanYouHui.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/fShiDuanYouHuiRules.h"
#include "core/common/AppError.h"
#include "core/common/Today.h"
#include "core/common/VbConv.h"
#include "core/common/MainWindow.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/ShowErr.h"
#include "widgets/DateBox.h"
#include "widgets/DialogPlace.h"

using modFunctions::ShowErr;

namespace {

// One pointer serves the whole program. QPointer turns null once the window, deleted on close, is
// gone, which is how Show knows it must build a new one.
QPointer<fShiDuanYouHui>& instanceRef()
{
    static QPointer<fShiDuanYouHui> window;
    return window;
}

// What both boxes take: digits and the decimal point.
const QString kNumberKeys = QStringLiteral("0.123456789");

// Reads the text stored under `key`, with `def` written out as "yyyy-MM-dd" as the fallback, so a
// valid `def` reads back as itself. A text that none of YouHuiDate's forms accept throws AppError,
// which ends Form_Load at that date.
QDate storedDate(const QString& key, const QDate& def)
{
    const QString text = business::PeriodSetting(key, business::YouHuiDateText(def));
    const QDate date = business::YouHuiDate(text);
    if (!date.isValid())
        throw AppError(AppError::errTypeMismatch, QStringLiteral("时段优惠的日期“%1”不是日期!").arg(text));
    return date;
}

QDateEdit* datePicker(QWidget* parent, const char* name)
{
    // The DateBox is handed back as a QDateEdit, and its object name is set so the control can be
    // found by name.
    auto* d = new DateBox(parent);
    d->setObjectName(QString::fromLatin1(name));
    // Any date a seat may have stored can be shown.
    d->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    return d;
}

// The program's refusal of a field: the focus on it, its text selected.
void refuse(QWidget* box, QLineEdit* edit)
{
    // The focus and the selection can go to different widgets: for the combo box, the text to
    // select sits in its own line edit.
    box->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

}  // namespace

fShiDuanYouHui* fShiDuanYouHui::Instance()
{
    // Null while no window is open, because QPointer clears itself when the window is deleted on
    // close.
    return instanceRef().data();
}

void fShiDuanYouHui::Show()
{
    QPointer<fShiDuanYouHui>& window = instanceRef();
    // Only the first call, or the first after the window closed, builds and loads the window.
    // Form_Load runs before show, so the controls first appear with the stored values. Later calls
    // only bring the open window forward.
    if (!window) {
        window = new fShiDuanYouHui(MainWindow());
        window->Form_Load();
        widgets::CentreOverOwner(window);
        window->show();
    }
    window->raise();
    window->activateWindow();
}

fShiDuanYouHui::fShiDuanYouHui(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fShiDuanYouHui"));
    setWindowTitle(QStringLiteral("时段优惠"));
    // Closing deletes the window, and with it the pointer in instanceRef goes null.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // Index 1 is created and laid out first, so 不设置 stands above the conditions option. The button
    // group makes the pair exclusive, with ids equal to the array indices.
    optYouHui[1] = new QRadioButton(QStringLiteral("不设置时段优惠；"), this);
    optYouHui[1]->setObjectName(QStringLiteral("optYouHui1"));
    optYouHui[0] = new QRadioButton(QStringLiteral("满足下列条件时可以获得优惠；"), this);
    optYouHui[0]->setObjectName(QStringLiteral("optYouHui0"));
    auto* options = new QButtonGroup(this);
    options->addButton(optYouHui[0], 0);
    options->addButton(optYouHui[1], 1);

    Frame1 = new QGroupBox(QStringLiteral("优惠条件"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const char* const captions[5] = {"缴费时间在", "至", "并且一次缴费满", "个月可获得金额", "元的优惠。"};
    for (int i = 0; i < 5; ++i) {
        lbl[i] = new QLabel(QString::fromUtf8(captions[i]), Frame1);
        lbl[i]->setObjectName(QStringLiteral("lbl%1").arg(i));
    }
    dtpDate1 = datePicker(Frame1, "dtpDate1");
    dtpDate2 = datePicker(Frame1, "dtpDate2");
    txtMonth = new QLineEdit(Frame1);
    txtMonth->setObjectName(QStringLiteral("txtMonth"));
    txtMonth->setAlignment(Qt::AlignRight);
    // The box is wide enough for five digits plus room for its frame.
    txtMonth->setFixedWidth(txtMonth->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    cbo = new QComboBox(Frame1);
    cbo->setObjectName(QStringLiteral("cbo"));
    // Editable, so any amount can be typed while 1 to 12 are offered in the list. NoInsert keeps
    // typed amounts out of that list.
    cbo->setEditable(true);
    cbo->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 1; i <= 12; ++i)
        cbo->addItem(QString::number(i));
    cbo->setMinimumWidth(cbo->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 36);

    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // cmdOk is the default button, so Enter in a box presses it. cmdCancel is not auto-default, so
    // giving it the focus does not make it take over Enter.
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    // The conditions read as one sentence, broken after the dates.
    auto* when = new QHBoxLayout;
    when->addWidget(lbl[0]);
    when->addWidget(dtpDate1);
    when->addWidget(lbl[1]);
    when->addWidget(dtpDate2);
    when->addStretch();
    auto* howMuch = new QHBoxLayout;
    howMuch->addWidget(lbl[2]);
    howMuch->addWidget(txtMonth);
    howMuch->addWidget(lbl[3]);
    howMuch->addWidget(cbo);
    howMuch->addWidget(lbl[4]);
    howMuch->addStretch();
    auto* sentence = new QVBoxLayout(Frame1);
    sentence->addLayout(when);
    sentence->addLayout(howMuch);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);

    auto* all = new QVBoxLayout(this);
    all->addWidget(optYouHui[1]);
    all->addWidget(optYouHui[0]);
    all->addWidget(Frame1);
    all->addLayout(buttons);
    // The window takes the size its layout asks for and cannot be resized.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // The filter limits which characters get in, not the shape of the number: a text such as
    // "1.2.3" still reaches OK, where YouHuiMonth or YouHuiAmount refuses it.
    modFunctions::InstallKeyFilter(txtMonth, kNumberKeys, true);
    modFunctions::InstallKeyFilter(cbo, kNumberKeys, true);

    // The design: nothing stored yet, the discount off.
    const QDate today = core::Today();
    // These design values stay wherever Form_Load cannot read further: 1 January and 1 December of
    // today's year, 12 months, an amount of 12, and the discount off.
    dtpDate1->setDate(business::DefaultYouHuiDate1(today));
    dtpDate2->setDate(business::DefaultYouHuiDate2(today));
    txtMonth->setText(QStringLiteral("12"));
    cbo->setEditText(QStringLiteral("12"));
    optYouHui[1]->setChecked(true);
    // Called directly because the toggled connection is only made below. It disables the
    // conditions to match the off option just checked.
    optYouHui_Click();

    // Connected after the design values are set, so setting them fires nothing. Only optYouHui[0]
    // is watched: in the exclusive pair, checking either button toggles this one as well.
    connect(optYouHui[0], &QRadioButton::toggled, this, &fShiDuanYouHui::optYouHui_Click);
    connect(cmdOk, &QPushButton::clicked, this, &fShiDuanYouHui::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fShiDuanYouHui::cmdCancel_Click);
}

void fShiDuanYouHui::Form_Load()
{
    try {
        const QDate today = core::Today();
        // storedDate may throw here. The catch then reports the error with ShowErr, and the window
        // still opens with whatever was filled so far.
        dtpDate1->setDate(storedDate(business::kYouHuiDate1, business::DefaultYouHuiDate1(today)));
        dtpDate2->setDate(storedDate(business::kYouHuiDate2, business::DefaultYouHuiDate2(today)));
        // The boxes show the texts as stored; OK checks them.
        txtMonth->setText(business::PeriodSetting(business::kYouHuiMonth, QStringLiteral("12")));
        cbo->setEditText(business::PeriodSetting(business::kYouHuiE, QStringLiteral("12")));
        // The switch can only turn the discount on. Otherwise optYouHui[1] stays checked from the
        // design. Checking [0] fires the toggled connection, which opens the conditions.
        if (vb::SwitchOn(business::PeriodSetting(business::kYouHuiOn, QStringLiteral("0"))))
            optYouHui[0]->setChecked(true);
    } catch (...) {
        ShowErr();
    }
}

void fShiDuanYouHui::optYouHui_Click()
{
    // Runs on every toggle of optYouHui[0], both on and off, and once from the constructor.
    const bool on = optYouHui[0]->isChecked();
    Frame1->setEnabled(on);
    for (QLabel* l : lbl)
        l->setEnabled(on);
    dtpDate1->setEnabled(on);
    dtpDate2->setEnabled(on);
    txtMonth->setEnabled(on);
    cbo->setEnabled(on);
}

bool fShiDuanYouHui::cmdOk_Click()
{
    const bool on = optYouHui[0]->isChecked();
    // While the discount is off its conditions are closed to the operator
    // and decide nothing; they are stored as they stand.
    if (on && !business::YouHuiMonth(txtMonth->text())) {
        refuse(txtMonth, txtMonth);
        return false;
    }
    if (on && !business::YouHuiAmount(cbo->currentText())) {
        // The combo box takes the focus, but its text is selected in its line edit.
        refuse(cbo, cbo->lineEdit());
        return false;
    }
    try {
        // The five keys are written one by one with no transaction. A throw midway leaves the
        // earlier keys written and the later ones as they were, and the window stays open.
        business::SavePeriodSetting(business::kYouHuiDate1, business::YouHuiDateText(dtpDate1->date()));
        business::SavePeriodSetting(business::kYouHuiDate2, business::YouHuiDateText(dtpDate2->date()));
        business::SavePeriodSetting(business::kYouHuiMonth, txtMonth->text());
        business::SavePeriodSetting(business::kYouHuiE, cbo->currentText());
        // Written as "True" or "False". Reading it back goes through vb::SwitchOn with "0" as the
        // default.
        business::SavePeriodSetting(business::kYouHuiOn, on ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (...) {
        ShowErr();
        return false;
    }
    // Because of WA_DeleteOnClose, accept (like reject) deletes the window, so the next Show
    // builds a new one.
    accept();
    return true;
}

void fShiDuanYouHui::cmdCancel_Click()
{
    reject();
}
