// The status table's dialog: its controls, the choices and 确定.
#include "queries/fYunYingZhangTai.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/common/AppError.h"
#include "core/common/MainWindow.h"
#include "core/common/QueryRun.h"
#include "core/common/ShowErr.h"
#include "core/common/Today.h"
#include "core/common/basGlobal.h"
#include "queries/fLvw.h"
#include "widgets/Cursors.h"
#include "widgets/DateBox.h"
#include "widgets/DialogPlace.h"
#include "widgets/cMsg.h"

using queries::StatusScope;

namespace {

// The dialog kept hidden after a merged table. QPointer turns null by itself if that dialog is
// deleted anywhere else, so Open never reuses a dead one.
QPointer<fYunYingZhangTai>& kept()
{
    static QPointer<fYunYingZhangTai> dialog;
    return dialog;
}

// Joined with newlines into the boxed legend label, one line per column of the table, in this
// order.
const char* const kLegend[] = {
    "总户数 (至截止日期止各小区的用户总数)",
    "新装户 (起止时间段的各小区的新增用户总数)",
    "报停数 (至截止日期止各小区的报停用户总数)",
    "强停户 (起止时间段的各小区的被强停的用户数)",
    "欠费户 (各小区的欠费户总数)",
    "减免户 (起止时间段的各小区的用户收费时有减免的用户数)",
    "应收户 (至截止日期止各小区应收的用户总数)",
    "已收户 (至截止日期止各小区的已收费用户总数)",
    "应收款 (起止时间段的各小区的已缴费用户应收款总数)",
    "实收款 (起止时间段的各小区的已缴费用户实收款总数)",
    "比率 (实收 / 应收)",
    "责任人 (各小区的责任人)",
};

}  // namespace

void fYunYingZhangTai::Open()
{
    // The kept dialog is reused with its boxes as the operator left them. Otherwise a new one is
    // built over the main window, with the constructor's defaults.
    fYunYingZhangTai* dialog = kept();
    if (!dialog)
        dialog = new fYunYingZhangTai(MainWindow());
    // Cleared for the whole run, so Kept() is null while the dialog is open. It is set again only
    // if the run ends by keeping it.
    kept() = nullptr;
    widgets::CentreOverOwner(dialog);
    // Reset before each run so that 取消, Esc or closing the window leaves it false and the dialog
    // is deleted. Only showGroups sets it true.
    dialog->m_keep = false;
    dialog->exec();
    if (dialog->m_keep)
        kept() = dialog;
    else
        delete dialog;
}

fYunYingZhangTai* fYunYingZhangTai::Kept()
{
    return kept();
}

// Builds every control, then loads the defaults. Because the defaults are set here, a dialog that
// is reused keeps its last choices instead of going back to them.
fYunYingZhangTai::fYunYingZhangTai(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fYunYingZhangTai"));
    // A fixed border, no minimise or maximise button; as a dialog of its
    // owner it has no taskbar entry.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("运营状态表"));

    Label1 = new QLabel(QStringLiteral("提示："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QStringList legend;
    for (const char* line : kLegend)
        legend << QString::fromUtf8(line);
    Label4 = new QLabel(legend.join(QLatin1Char('\n')), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFrameShape(QFrame::Box);
    Label4->setMargin(4);

    Frame1 = new QGroupBox(QStringLiteral("范围选项"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const char* const options[] = {"合并统计同类小区，确定合并的位数:", "合并统计所有小区;",
                                   "统计某个小区，请输入该小区的代码:"};
    // The index of each option is the StatusScope value that Taken gives it, so this order must
    // match the enum.
    for (int i = 0; i < 3; ++i) {
        optXiaoQi[size_t(i)] = new QRadioButton(QString::fromUtf8(options[i]), Frame1);
        optXiaoQi[size_t(i)]->setObjectName(QStringLiteral("optXiaoQi%1").arg(i));
    }
    txtQiYi = new QLineEdit(Frame1);
    txtQiYi->setObjectName(QStringLiteral("txtQiYi"));
    txtXiaoQi = new QLineEdit(Frame1);
    txtXiaoQi->setObjectName(QStringLiteral("txtXiaoQi"));
    Label2 = new QLabel(QStringLiteral("注:输入1,合并前一位数相同的小区;输入2…4类推;"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The grid lays the options out as 1, 2, 0, so each text box sits beside its own option.
    // txtQiYi (the district code) goes with option 2, and txtXiaoQi (the merge width) goes with
    // option 0.
    auto* choices = new QGridLayout(Frame1);
    choices->addWidget(optXiaoQi[1], 0, 0, 1, 2);
    choices->addWidget(optXiaoQi[2], 1, 0);
    choices->addWidget(txtQiYi, 1, 1);
    choices->addWidget(optXiaoQi[0], 2, 0);
    choices->addWidget(txtXiaoQi, 2, 1);
    choices->addWidget(Label2, 3, 0, 1, 2);
    choices->setColumnStretch(1, 1);

    lblTip = new QLabel(QStringLiteral("截止时间:"), this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setEnabled(false);
    dtpTimeStart = new DateBox(this);
    dtpTimeStart->setObjectName(QStringLiteral("dtpTimeStart"));
    Label3 = new QLabel(QStringLiteral(" 至"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    dtpEnd = new DateBox(this);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    auto* period = new QHBoxLayout;
    period->addWidget(lblTip);
    period->addWidget(dtpTimeStart, 1);
    period->addWidget(Label3);
    period->addWidget(dtpEnd, 1);

    cmdOk = new QPushButton(QStringLiteral("确定 &O"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消 &C"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);

    auto* all = new QVBoxLayout(this);
    all->addWidget(Label1);
    all->addWidget(Label4);
    all->addWidget(Frame1);
    all->addLayout(period);
    all->addLayout(buttons);
    // The window takes the size hint of its layout and cannot be resized, which matches its fixed
    // border.
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOk, &QPushButton::clicked, this, &fYunYingZhangTai::cmdOk_Click);
    // Esc and 取消 unload the dialog (QDialog's own Esc rejects it).
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
}

// Default scope is Districts, and the period is the whole of core::Today()'s year, from 1 January
// to 31 December.
void fYunYingZhangTai::Form_Load()
{
    optXiaoQi[size_t(StatusScope::Districts)]->setChecked(true);
    const int year = core::Today().year();
    dtpTimeStart->setDate(QDate(year, 1, 1));
    dtpEnd->setDate(QDate(year, 12, 31));
}

// The radio buttons share Frame1, so at most one is checked. If none is, scope keeps the default
// of StatusChoices. The texts are passed as typed, without checking.
queries::StatusChoices fYunYingZhangTai::Taken() const
{
    queries::StatusChoices c;
    for (int i = 0; i < 3; ++i)
        if (optXiaoQi[size_t(i)]->isChecked())
            c.scope = StatusScope(i);
    c.pattern = txtQiYi->text();
    c.width = txtXiaoQi->text();
    c.period = {dtpTimeStart->date(), dtpEnd->date()};
    return c;
}

void fYunYingZhangTai::cmdOk_Click()
{
    try {
        const queries::StatusChoices choices = Taken();
        // Every run starts from an empty table of districts.
        if (fLvw* districts = fLvw::Existing())
            districts->ClearTable();
        // Checked after the districts' table is cleared, so a missing database still empties it.
        // The throw lands in the catch below, and the dialog stays open.
        if (!dbMain)
            throw AppError(AppError::errObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
        std::vector<queries::StatusRow> rows;
        {
            // Scoped so that the wait cursor and the query run end before any notice or window
            // appears, even when StatusRows throws.
            WaitCursor wait;
            QueryRun run;
            rows = queries::StatusRows(*dbMain, choices);
        }
        // The notice stays for 3000 ms. The dialog stays open with its choices, so the operator
        // can change them.
        if (rows.empty()) {
            objMsg()->DisplayAlert(this, QStringLiteral("没有符合条件的小区！"), 3000, sndWarning);
            return;
        }
        if (choices.scope == StatusScope::Districts)
            showDistricts(rows);
        else
            showGroups(rows, choices);
    } catch (...) {
        modFunctions::ShowErr();
    }
}

// The dialog goes, the districts' window shows the table.
void fYunYingZhangTai::showDistricts(const std::vector<queries::StatusRow>& rows)
{
    // Hidden before done(), so it is already out of sight when fLvw shows. done() ends the exec()
    // in Open, which then deletes it because m_keep is false.
    m_keep = false;
    hide();
    fLvw* w = fLvw::Instance();
    w->ShowTable(rows);
    w->setWindowTitle(QStringLiteral("运营状态表"));
    w->ShowInFrame();
    done(QDialog::Accepted);
}

// The dialog stays hidden with its choices; the districts' window closes and
// the groups' window shows the merged table.
void fYunYingZhangTai::showGroups(const std::vector<queries::StatusRow>& rows, const queries::StatusChoices& choices)
{
    // Tells Open to keep the dialog after exec() returns, so the next Open shows the same choices.
    m_keep = true;
    hide();
    const std::vector<queries::StatusRow> groups =
        queries::MergeRows(rows, choices.scope, queries::MergeWidth(choices.width));
    // Gone at once, not at the next turn of the event loop: the groups'
    // window is the one left to activate.
    delete fLvw::Existing();
    // Built or reused after the districts' window is deleted, so it is the one that ends up
    // active.
    fLvw2* w = fLvw2::Instance();
    w->ShowTable(groups);
    w->ShowInFrame();
    done(QDialog::Accepted);
}
