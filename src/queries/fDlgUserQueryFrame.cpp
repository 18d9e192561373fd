/*
 * Lays out and runs the dialog shared by the subscriber queries: a period group with four preset
 * buttons and one or two date pickers, a column with OK, Cancel and Advanced, a grid a member
 * fills, and a hidden advanced part. Callers construct the dialog, call Form_Load and then exec.
 * Form_Load needs the member's tv(), and a pure virtual cannot be dispatched from this
 * constructor, so it is a separate call. The first show primes the period through PeriodChoice. OK
 * asks the member's Chosen for a list; on success it accepts and hands the statement to ShowQuery.
 */
#include "queries/fDlgUserQueryFrame.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/common/ShowErr.h"
#include "queries/QueryForm.h"
#include "queries/ShowQuery.h"

namespace {

const char* const kHint = "      提示：高级查询选项可帮助您查询属于某一级别，区域或小区等的用户群。"
                          "如果要忽略某一项目查询选项，不用输入任何字符即可。";

// The button is parented to `parent`, so Qt deletes it with the dialog; the object name is read as
// Latin-1 and the caption as UTF-8.
QPushButton* button(const char* name, const char* text, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // No button is the default one: Enter presses the button that has the
    // focus and nothing else (keyPressEvent).
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

fDlgUserQueryFrame::fDlgUserQueryFrame(QWidget* owner, const QString& caption, const QString& periodCaption,
                                       bool withStart, const QString& endLabel)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    setModal(true);

    cmdOk = button("cmdOk", "确定(&O)", this);
    cmdCancel = button("cmdCancel", "取消(&C)", this);
    cmdAdvance = button("cmdAdvance", "高级(&A)", this);

    FraPeriod = new QGroupBox(periodCaption, this);
    FraPeriod->setObjectName(QStringLiteral("FraPeriod"));
    Options = queries::MakePeriodOptions(FraPeriod);
    auto* options = new QHBoxLayout;
    for (QRadioButton* o : Options)
        options->addWidget(o);
    options->addStretch(1);
    auto* dates = new QHBoxLayout;
    // With two pickers both show dates only; the single end picker of the other branch keeps its
    // time of day.
    if (withStart) {
        dtpTimeStart = queries::MakeDatePicker("dtpTimeStart", FraPeriod, QStringLiteral("yyyy-MM-dd"));
        dtpEnd = queries::MakeDatePicker("dtpEnd", FraPeriod, QStringLiteral("yyyy-MM-dd"));
        auto* from = new QLabel(QStringLiteral("时间起:"), FraPeriod);
        from->setBuddy(dtpTimeStart);
        auto* to = new QLabel(QStringLiteral("至:"), FraPeriod);
        to->setBuddy(dtpEnd);
        dates->addWidget(from);
        dates->addWidget(dtpTimeStart, 1);
        dates->addSpacing(8);
        dates->addWidget(to);
        dates->addWidget(dtpEnd, 1);
    } else {
        dtpEnd = queries::MakeDatePicker("dtpEnd", FraPeriod, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        auto* label = new QLabel(endLabel, FraPeriod);
        label->setBuddy(dtpEnd);
        dates->addWidget(label);
        dates->addWidget(dtpEnd, 1);
    }
    auto* period = new QVBoxLayout(FraPeriod);
    period->addLayout(options);
    period->addLayout(dates);
    // Without withStart, dtpTimeStart is still its initial nullptr here, so PeriodChoice gets a
    // null start picker.
    m_period = new queries::PeriodChoice(Options, dtpTimeStart, dtpEnd, this);

    // Row 0, column 0 holds the period frame; members add their own widgets below it.
    m_place = new QGridLayout;
    m_place->setContentsMargins(0, 0, 0, 0);
    m_place->addWidget(FraPeriod, 0, 0);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdAdvance);
    buttons->addStretch(1);

    m_top = new QHBoxLayout;
    m_top->addLayout(m_place, 1);
    m_top->addLayout(buttons);

    // The advanced part starts hidden, and ExpandDialog reveals it.
    Advanced = new QWidget(this);
    Advanced->setObjectName(QStringLiteral("Advanced"));
    Frame1 = new queries::AdvancedBox(Advanced);
    Label7 = queries::MakeHint(QString::fromUtf8(kHint), Advanced);
    Label7->setFixedWidth(200);
    auto* lower = new QHBoxLayout(Advanced);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(Frame1, 1);
    lower->addWidget(Label7);
    Advanced->setVisible(false);

    auto* all = new QVBoxLayout(this);
    // SetFixedSize pins the dialog to its layout's size hint, so showing Advanced grows the window
    // instead of squeezing the upper part.
    all->setSizeConstraint(QLayout::SetFixedSize);
    all->addLayout(m_top);
    all->addWidget(Advanced);

    // OK first, Cancel second: OK has the focus when the dialog opens.
    setTabOrder(cmdOk, cmdCancel);
    setTabOrder(cmdCancel, cmdAdvance);
    cmdOk->setFocus(Qt::OtherFocusReason);

    // The lambdas use the dialog as their context object, so the connections end when the dialog
    // is destroyed.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdAdvance, &QPushButton::clicked, this, [this] { cmdAdvance_Click(); });
}

fDlgUserQueryFrame::~fDlgUserQueryFrame() = default;

void fDlgUserQueryFrame::Form_Load()
{
    try {
        // Frame1 loads its lists for the member's line of business; any exception is shown, and
        // the dialog opens with whatever did load.
        Frame1->Load(tv());
    } catch (...) {
        modFunctions::ShowErr();
    }
    // The upper part takes the width the advanced part will need, so 高级
    // only makes the dialog taller.
    const int upper = m_top->sizeHint().width();
    const int lower = Advanced->sizeHint().width();
    if (lower > upper)
        m_place->setColumnMinimumWidth(0, m_place->sizeHint().width() + lower - upper);
    else
        Advanced->setMinimumWidth(upper);
}

void fDlgUserQueryFrame::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_activated limits Form_Activate to the first show, so hiding and showing again does not
    // reset the period the user chose.
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
        // Focus goes back to OK after the period has been primed.
        cmdOk->setFocus(Qt::OtherFocusReason);
    }
}

void fDlgUserQueryFrame::Form_Activate()
{
    m_period->Activate();
}

void fDlgUserQueryFrame::keyPressEvent(QKeyEvent* e)
{
    // Enter clicks the focused push button if it is enabled, and is swallowed in every case, so
    // QDialog's own Enter handling never runs.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled())
            b->click();
        return;
    }
    // Other keys, Esc included, go to QDialog, which rejects on Esc.
    QDialog::keyPressEvent(e);
}

void fDlgUserQueryFrame::cmdAdvance_Click()
{
    queries::ExpandDialog(this, Advanced, cmdAdvance);
}

void fDlgUserQueryFrame::cmdCancel_Click()
{
    reject();
}

queries::Period fDlgUserQueryFrame::Days() const
{
    return m_period->Days();
}

void fDlgUserQueryFrame::cmdOk_Click()
{
    // If Chosen throws, the error is shown and the dialog stays open with its choices.
    queries::SubscriberList list;
    try {
        list = Chosen();
    } catch (...) {
        modFunctions::ShowErr();
        return;
    }
    // accept() hides the dialog first; ShowQuery still runs inside this click, before exec returns
    // in Open, using the local copy of the list.
    accept();
    ShowQuery(list.statement.sql, list.title, list.iListSUM, list.iListSum1, list.iListSum2, list.statement.params);
}
