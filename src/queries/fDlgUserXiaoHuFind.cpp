/*
 * Runs the cancelled-subscriber query for TV or broadband. The constructor builds the period part,
 * a button column and a hidden lower part with the advanced options and a purge row, then loads
 * the advanced lists itself. 确定 lists the cancelled subscribers matching the period and options;
 * 详细 lists the archive with no filter; both accept the dialog before calling ShowQuery. 删除 checks
 * the 销户业务 right, finds the subscriber by the typed number, asks for confirmation and purges,
 * reporting each outcome while the dialog stays open. Session gathers the boxes afresh each time
 * it is called.
 */
#include "queries/fDlgUserXiaoHuFind.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/common/AppError.h"
#include "core/common/MainWindow.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "platform/sound/AlertSound.h"
#include "queries/QueryForm.h"
#include "queries/ShowQuery.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {

// Every database call here goes through this check, so a closed database becomes an AppError that
// Delete_Click reports through ShowErr.
dao::Database& database()
{
    if (!dbMain)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("数据库没有打开!"));
    return *dbMain;
}

}  // namespace

void fDlgUserXiaoHuFind::Open(bool bDs)
{
    // Unlike the frame-based queries, no Form_Load call is needed: the constructor loads the lists
    // itself.
    fDlgUserXiaoHuFind dialog(bDs, MainWindow());
    dialog.exec();
}

fDlgUserXiaoHuFind::fDlgUserXiaoHuFind(bool bDs_, QWidget* owner) : QDialog(owner), bDs(bDs_)
{
    setObjectName(QStringLiteral("fDlgUserXiaoHuFind"));
    setWindowTitle(QStringLiteral("注销用户查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // The period.
    Frame2 = new QGroupBox(QStringLiteral("被注销的时间"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Options = queries::MakePeriodOptions(Frame2);
    dtpTimeStart = queries::MakeDatePicker("dtpTimeStart", Frame2);
    dtpEnd = queries::MakeDatePicker("dtpEnd", Frame2);
    auto* fromLabel = new QLabel(QStringLiteral("时间起:"), Frame2);
    fromLabel->setBuddy(dtpTimeStart);
    auto* toLabel = new QLabel(QStringLiteral("至:"), Frame2);
    toLabel->setBuddy(dtpEnd);
    auto* period = new QGridLayout(Frame2);
    // The four presets take one column each; the pickers below them span columns 1 to 3.
    for (int i = 0; i < 4; ++i)
        period->addWidget(Options[i], 0, i);
    period->addWidget(fromLabel, 1, 0);
    period->addWidget(dtpTimeStart, 1, 1, 1, 3);
    period->addWidget(toLabel, 2, 0);
    period->addWidget(dtpEnd, 2, 1, 1, 3);
    m_period = new queries::PeriodChoice(Options, dtpTimeStart, dtpEnd, this);

    // The buttons at the top right; none is the default or the cancel button.
    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off and no default set, no button becomes the default as the focus
        // moves.
        b->setAutoDefault(false);
        return b;
    };
    cmdOk = button("cmdOk", "确定(&O)");
    cmdAll = button("cmdAll", "详细(&F)");
    cmdAdvance = button("cmdAdvance", "高级(&A)");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdAll);
    buttons->addWidget(cmdAdvance);
    buttons->addStretch(1);
    auto* upper = new QHBoxLayout;
    upper->addWidget(Frame2, 1);
    upper->addLayout(buttons);

    // What shows after 高级: the options with their hint, the note, the purge.
    lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("lower"));
    Frame1 = new queries::AdvancedBox(lower);
    QWidget* hint = queries::MakeHint(
        QStringLiteral("      提示：高级查询选项可帮助您查询属于某一级别，区域或小区等的用户群。"
                       "如果要忽略某一项目查询选项，不用输入任何字符即可。"),
        lower);
    hint->setFixedWidth(150);
    Label10 = new QLabel(QStringLiteral("  如果已销户在销户时已选择将其删除，则在此无法将其查到。"), lower);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setWordWrap(true);
    Label8 = new QLabel(QStringLiteral("删除被注销的用户资料:"), lower);
    Label8->setObjectName(QStringLiteral("Label8"));
    auto* numberLabel = new QLabel(QStringLiteral("用户编号或流水号："), lower);
    txtLiuShuiHao = new QLineEdit(lower);
    txtLiuShuiHao->setObjectName(QStringLiteral("txtLiuShuiHao"));
    numberLabel->setBuddy(txtLiuShuiHao);
    Delete = new QPushButton(QStringLiteral("删除(&D)"), lower);
    Delete->setObjectName(QStringLiteral("Delete"));
    Delete->setAutoDefault(false);

    auto* options = new QHBoxLayout;
    options->addWidget(Frame1, 1);
    options->addWidget(hint);
    auto* purge = new QHBoxLayout;
    purge->addWidget(numberLabel);
    purge->addWidget(txtLiuShuiHao, 1);
    purge->addWidget(Delete);
    auto* lowerRows = new QVBoxLayout(lower);
    lowerRows->setContentsMargins(0, 0, 0, 0);
    lowerRows->addLayout(options);
    lowerRows->addWidget(Label10);
    lowerRows->addSpacing(8);
    lowerRows->addWidget(Label8);
    lowerRows->addLayout(purge);
    lower->setVisible(false);

    auto* all = new QVBoxLayout(this);
    all->setSizeConstraint(QLayout::SetFixedSize);
    all->addLayout(upper);
    all->addWidget(lower);
    // The same width before and after 高级: the window only grows downwards.
    Frame2->setMinimumWidth(qMax(0, lower->sizeHint().width() - cmdOk->sizeHint().width() - upper->spacing()));

    connect(cmdOk, &QPushButton::clicked, this, &fDlgUserXiaoHuFind::cmdOk_Click);
    connect(cmdAll, &QPushButton::clicked, this, &fDlgUserXiaoHuFind::cmdAll_Click);
    connect(cmdAdvance, &QPushButton::clicked, this, &fDlgUserXiaoHuFind::cmdAdvance_Click);
    connect(Delete, &QPushButton::clicked, this, &fDlgUserXiaoHuFind::Delete_Click);

    // Loading can run in the constructor because bDs is a plain member set before the body, not a
    // virtual call.
    Form_Load();
}

void fDlgUserXiaoHuFind::Form_Load()
{
    try {
        // Loads the areas, districts and levels for the chosen line of business.
        Frame1->Load(bDs);
    } catch (...) {
        // A step that fails is passed over; the lists keep what they got.
    }
}

void fDlgUserXiaoHuFind::Form_Activate()
{
    m_period->Activate();
}

void fDlgUserXiaoHuFind::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The period is primed only on the first show, so the user's dates survive a hide and show.
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

void fDlgUserXiaoHuFind::keyPressEvent(QKeyEvent* event)
{
    // No button answers Esc: the dialog closes by its close box or a list.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void fDlgUserXiaoHuFind::cmdAdvance_Click()
{
    // ExpandDialog shows the lower part, with cmdAdvance as its button.
    queries::ExpandDialog(this, lower, cmdAdvance);
}

queries::CancelledSession fDlgUserXiaoHuFind::Session() const
{
    queries::CancelledSession s;
    s.tv = bDs;
    s.period = m_period->Days();
    s.advanced = Frame1->Taken();
    // The purge number is read as typed; FindPurgeTarget decides whether it matches.
    s.purgeText = txtLiuShuiHao->text();
    return s;
}

void fDlgUserXiaoHuFind::cmdOk_Click()
{
    const queries::CancelledSession s = Session();
    // The statement is built from the session before the dialog closes; ShowQuery then runs with
    // the dialog already hidden.
    const queries::Statement st = queries::CancelledStatement(s.tv, s.period, s.advanced);
    done(QDialog::Accepted);
    ShowQuery(st.sql, queries::CancelledTitle(s.tv), 0, 0, 0, st.params);
}

void fDlgUserXiaoHuFind::cmdAll_Click()
{
    done(QDialog::Accepted);
    // 详细 ignores the period and the options: the archive statement is passed with no parameters.
    ShowQuery(queries::ArchiveStatement(), queries::ArchiveTitle(), 0, 0, 0);
}

void fDlgUserXiaoHuFind::Delete_Click()
{
    // When NoRight returns true, nothing is read or deleted.
    if (modFunctions::NoRight(QStringLiteral("销户业务")))
        return;
    const queries::CancelledSession s = Session();
    try {
        // An empty result means no subscriber matched the typed text; the alert repeats the text
        // as typed.
        const std::optional<queries::PurgeTarget> target = queries::FindPurgeTarget(database(), s.purgeText);
        if (!target) {
            objMsg()->DisplayAlert(this, queries::NotFoundText(s.purgeText), 3000, sndWarning);
            return;
        }
        // Asked before anything is locked: other seats go on meanwhile, and
        // the purge reads the subscriber afresh.
        if (!platform::AskYesNoDefaultNo(this, queries::PurgeQuestion(*target), platform::MsgIcon::Exclamation))
            return;
        // sCaoZuoYuan is passed as the operator; each outcome is reported below, and the dialog
        // stays open for another purge.
        const queries::PurgeOutcome out = queries::Purge(database(), *target, sCaoZuoYuan);
        switch (out.result) {
        case queries::PurgeOutcome::Purged:
            objMsg()->DisplayAlert(this, QStringLiteral("成功删除用户资料！"), 3000, sndInfo);
            break;
        case queries::PurgeOutcome::Running:
            objMsg()->DisplayAlert(this, QStringLiteral("此用户尚未停机，不能删除！"), 3000, sndWarning);
            break;
        case queries::PurgeOutcome::NotFound:
            objMsg()->DisplayAlert(this, queries::NotFoundText(s.purgeText), 3000, sndWarning);
            break;
        // A failure comes back as a value carrying its error rather than as a throw, so its error
        // is passed to ShowErr.
        case queries::PurgeOutcome::Failed:
            ShowErr(out.error);
            break;
        }
    } catch (...) {
        // Anything thrown, a closed database included, is reported, and nothing further happens.
        ShowErr();
    }
}
