/*
 * The dialog edits the two fee formulas of each level row in rFeiYong. The constructor builds the
 * widgets and wiring, Form_Load fills the level combo and shows the first row, and DoSplash shows
 * the current row. Builder results mark bChanged, and bUpdate turns the boxes into an entry of
 * held keyed by the row's bookmark. WriteHeld writes every held entry in one transaction and then
 * returns the cursor to the row it started on. Apply, OK, Cancel, Escape and the close box each
 * end in WriteHeld or in clearing held, and closing and bSaved keep the close question from being
 * asked twice.
 */
#include "business/fyouhui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/fMoneyMode.h"
#include "core/common/StoredText.h"
#include "core/common/basGlobal.h"
#include "core/common/EntryForm.h"
#include "core/common/ShowErr.h"
#include "widgets/ShadowHeading.h"
#include "platform/Dialogs.h"
#include "platform/dao/Dao.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {
// Column names in rFeiYong; kName is also the column FillCombo lists and FindFirst searches, and
// the two formula columns are what bUpdate compares and WriteHeld writes.
const QString kName = QStringLiteral("级别名称");
const QString kCode = QStringLiteral("级别代码");
const QString kYouHui = QStringLiteral("优惠额计算方式");
const QString kXueNaJing = QStringLiteral("滞纳金计算方式");


using core::Text;

// An empty box is no formula: stored as Null, never as empty text.
QVariant Stored(const QString& formula)
{
    // WriteHeld passes both formulas through here, so clearing a box clears the stored column
    // instead of writing "".
    return formula.isEmpty() ? QVariant() : QVariant(formula);
}

QPushButton* Button(QWidget* parent, const char* text, const char* name)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // An auto-default button becomes the dialog's default when it takes focus; with it off, Enter
    // does not press whichever button was last focused.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* FormulaBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Formulas are made in the builder, never typed here.
    box->setReadOnly(true);
    return box;
}

QLabel* Note(QWidget* parent, const char* text)
{
    auto* note = new QLabel(QString::fromUtf8(text), parent);
    note->setWordWrap(true);
    return note;
}
}  // namespace

fyouhui::fyouhui(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fyouhui"));
    setWindowTitle(QStringLiteral("优惠与滞纳金额"));

    cboName = new QComboBox(this);
    cboName->setObjectName(QStringLiteral("cboName"));
    cboName->setEditable(true);
    // A typed name is never added to the list; a name that matches no row is refused in
    // cboName_Click.
    cboName->setInsertPolicy(QComboBox::NoInsert);
    lblBanHao = new QLabel(this);
    lblBanHao->setObjectName(QStringLiteral("lblBanHao"));
    lblBanHao->setFrameShape(QFrame::Panel);
    lblBanHao->setFrameShadow(QFrame::Sunken);
    lblBanHao->setMinimumWidth(100);
    txtYouHui = FormulaBox(this, "txtYouHui");
    txtXueNaJing = FormulaBox(this, "txtXueNaJing");
    cmdGetYouhui = Button(this, "...", "cmdGetYouhui");
    // The discount formula is shown here but kept elsewhere.
    cmdGetYouhui->setEnabled(false);
    cmdGetXueNaJing = Button(this, "...", "cmdGetXueNaJing");
    for (QPushButton* b : {cmdGetYouhui, cmdGetXueNaJing})
        b->setFixedWidth(32);
    cmdOk = Button(this, "确定 &O", "cmdOk");
    cmdYingYong = Button(this, "应用 &Y", "cmdYingYong");
    // Apply starts disabled; txtFormula_Change enables it and a successful apply disables it
    // again.
    cmdYingYong->setEnabled(false);
    cmdCancel = Button(this, "放弃 &C", "cmdCancel");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("级别："), this), 0, 0);
    auto* level = new QHBoxLayout;
    level->addWidget(cboName, 1);
    level->addSpacing(16);
    level->addWidget(new QLabel(QStringLiteral("级别代码:"), this));
    level->addWidget(lblBanHao);
    grid->addLayout(level, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("优惠额计算方式："), this), 1, 0);
    grid->addWidget(txtYouHui, 1, 1);
    grid->addWidget(cmdGetYouhui, 1, 2);
    grid->addWidget(Note(this, "  在同时设置时段优惠（推荐使用时段优惠）的情况下，优先采用时段优惠；"), 2, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("滞纳金计算方式："), this), 3, 0);
    grid->addWidget(txtXueNaJing, 3, 1);
    grid->addWidget(cmdGetXueNaJing, 3, 2);
    grid->addWidget(Note(this, "  在收取用户滞纳金时，将用户的滞纳金四舍五入方法实收，"
                               "例如：系统自动计算滞纳金为2.54元，将按3元收取；"),
                    4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOk, cmdYingYong, cmdCancel})
        buttons->addWidget(b);

    auto* all = new QVBoxLayout(this);
    all->addWidget(new ShadowHeading(QStringLiteral("各级别的优惠与滞纳金额设置"), this));
    all->addSpacing(6);
    all->addLayout(grid);
    all->addStretch(1);
    all->addLayout(buttons);
    resize(520, 300);

    connect(cboName, &QComboBox::activated, this, [this] { cboName_Click(); });
    // Leaving a typed name checks it, as choosing one from the list does.
    connect(cboName->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Compared with shownName so that leaving the box with the shown level's name neither
        // searches again nor reshows the row.
        if (cboName->currentText() != shownName)
            cboName_Click();
    });
    connect(cmdGetYouhui, &QPushButton::clicked, this, &fyouhui::cmdGetYouhui_Click);
    connect(cmdGetXueNaJing, &QPushButton::clicked, this, &fyouhui::cmdGetXueNaJing_Click);
    connect(cmdOk, &QPushButton::clicked, this, &fyouhui::cmdOk_Click);
    connect(cmdYingYong, &QPushButton::clicked, this, [this] { cmdYingYong_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &fyouhui::cmdCancel_Click);
    // Any text change in either box, including one made by DoSplash or the builder, enables Apply
    // and clears bSaved.
    connect(txtYouHui, &QLineEdit::textChanged, this, &fyouhui::txtFormula_Change);
    connect(txtXueNaJing, &QLineEdit::textChanged, this, &fyouhui::txtFormula_Change);
}

fyouhui::~fyouhui() = default;

bool fyouhui::Form_Load()
{
    // Bof and Eof together mean the recordset has no rows; a null recordset is refused the same
    // way, before anything is filled.
    if (!rFeiYong || (rFeiYong->Bof() && rFeiYong->Eof())) {
        objMsg()->DisplayAlert(this, QStringLiteral("必须设置级别代码！"), 3000, sndWarning);
        return false;
    }
    bSaved = true;
    modFunctions::FillCombo(*rFeiYong, cboName, kName);
    // The first row is made current before DoSplash reads it.
    rFeiYong->MoveFirst();
    DoSplash();
    return true;
}

void fyouhui::DoSplash()
{
    // stored always holds the row's own columns, even when held overrides what is shown, so
    // bUpdate and reject compare the boxes with the file and not with held values.
    stored = {Text(rFeiYong->Value(kYouHui)), Text(rFeiYong->Value(kXueNaJing))};
    // The bookmark is the key of held, so a level edited earlier and then left shows its held
    // formulas again when it is chosen once more.
    const auto it = held.find(rFeiYong->Bookmark());
    const Formulas& shown = it != held.end() ? it->second : stored;
    const QString name = Text(rFeiYong->Value(kName));
    shownName = name;
    cboName->setCurrentText(name);
    lblBanHao->setText(Text(rFeiYong->Value(kCode)));
    txtYouHui->setText(shown.youHui);
    txtXueNaJing->setText(shown.xueNaJing);
}

void fyouhui::cboName_Click()
{
    try {
        // A builder change to the level being left is held before the cursor moves, because
        // bUpdate keys it by the current bookmark.
        if (bChanged)
            bUpdate();
        const QString name = cboName->currentText();
        // An empty name searches nothing and leaves the current level shown.
        if (name.isEmpty())
            return;
        rFeiYong->FindFirst(dao::QuoteIdent(kName) + QStringLiteral(" = ?"), {name});
        if (!rFeiYong->NoMatch()) {
            cmdOk->setEnabled(true);
            DoSplash();
            return;
        }
        QApplication::beep();
        // OK stays disabled while the typed name matches no level; a later match enables it again.
        cmdOk->setEnabled(false);
        lblBanHao->clear();
        objMsg()->DisplayAlert(this, QStringLiteral("没有级别“") + name + QStringLiteral("”，请从列表中选择级别！"),
                               3000, sndError);
    } catch (...) {
        ShowErr();
    }
}

bool fyouhui::bUpdate()
{
    // Cleared first: once this runs, the boxes have been accounted for, whether or not they end up
    // held.
    bChanged = false;
    const Formulas boxes{txtYouHui->text(), txtXueNaJing->text()};
    const QByteArray level = rFeiYong->Bookmark();
    // A level that stores what the boxes show has nothing to write: holding it
    // would only write over what another seat may have set meanwhile.
    if (held.count(level) || boxes.youHui != stored.youHui || boxes.xueNaJing != stored.xueNaJing)
        held[level] = boxes;
    return true;
}

void fyouhui::RunBuilder(bool bYHE, QLineEdit* box)
{
    fMoneyMode builder(this);
    // The discount builder is offered only J; the late-fee builder is offered D and Q.
    if (bYHE)
        builder.Lst->addItem(QStringLiteral("J 缴费额"));
    else
        builder.Lst->addItems({QStringLiteral("D 欠费天数"), QStringLiteral("Q 欠费额")});
    builder.bYHE = bYHE;
    // A cancelled builder leaves the box, Exresstion and bChanged as they were.
    if (builder.exec() != QDialog::Accepted)
        return;
    Exresstion = builder.Exresstion;
    // bChanged is set only when the formula differs, so picking the same formula again holds
    // nothing.
    if (Exresstion != box->text())
        bChanged = true;
    box->setText(Exresstion);
}

void fyouhui::cmdGetXueNaJing_Click()
{
    RunBuilder(false, txtXueNaJing);
}

void fyouhui::cmdGetYouhui_Click()
{
    RunBuilder(true, txtYouHui);
}

void fyouhui::txtFormula_Change()
{
    cmdYingYong->setEnabled(true);
    bSaved = false;
}

bool fyouhui::WriteHeld()
{
    // Nothing held: true without moving the cursor or opening a transaction.
    if (held.empty())
        return true;
    // Remembered so that the cursor ends on the level the window shows, whatever rows the loop
    // visits.
    const QByteArray here = rFeiYong->Bookmark();
    bool written = false;
    try {
        dao::Transaction tx(*wsMain);
        for (const auto& [level, formulas] : held) {
            // Each held level is reached by its bookmark and edited in place.
            rFeiYong->SetBookmark(level);
            rFeiYong->Edit();
            rFeiYong->SetValue(kYouHui, Stored(formulas.youHui));
            rFeiYong->SetValue(kXueNaJing, Stored(formulas.xueNaJing));
            rFeiYong->Update();
        }
        tx.Commit();
        written = true;
    } catch (...) {
        // The transaction is rolled back before anyone is told.
        if (rFeiYong->EditMode() != dao::dbEditNone)
            rFeiYong->CancelUpdate();
        ShowErr();
    }
    // Runs whether or not the write succeeded; held is cleared only on success, so after a failure
    // the same entries can be written again or dropped.
    try {
        rFeiYong->SetBookmark(here);
        if (written) {
            held.clear();
            // The current level now stores what it shows.
            stored = {Text(rFeiYong->Value(kYouHui)), Text(rFeiYong->Value(kXueNaJing))};
        }
    } catch (...) {
        ShowErr();
    }
    return written;
}

bool fyouhui::cmdYingYong_Click()
{
    // The current level's boxes are held first so that the write includes them.
    bUpdate();
    if (!WriteHeld())
        return false;
    bSaved = true;
    cmdYingYong->setEnabled(false);
    return true;
}

void fyouhui::DoYouHuiClose(bool bOk)
{
    if (bOk) {
        bUpdate();
        // A failed write returns before done, so the dialog stays open with held intact.
        if (!WriteHeld())
            return;
    } else {
        // Cancel drops every held level without writing anything.
        held.clear();
    }
    bSaved = true;
    // closing is set before done so that reject and closeEvent close without asking again.
    closing = true;
    QDialog::done(bOk ? Accepted : Rejected);
}

void fyouhui::cmdOk_Click()
{
    DoYouHuiClose(true);
}

void fyouhui::cmdCancel_Click()
{
    DoYouHuiClose(false);
}

// Escape is 放弃, but formulas typed or built are not let go unasked: with
// anything held or changed it asks the close box's question.
void fyouhui::reject()
{
    const bool changed = !held.empty() || txtYouHui->text() != stored.youHui
                         || txtXueNaJing->text() != stored.xueNaJing;
    // Nothing is waiting or the dialog is already ending: Escape acts as 放弃 without a question.
    if (closing || bSaved || !changed) {
        cmdCancel_Click();
        return;
    }
    // close() sends a close event, and with bSaved false closeEvent asks the question.
    close();
}

void fyouhui::closeEvent(QCloseEvent* e)
{
    // Already saved or ending: no question; done(Rejected) runs only if done has not run yet.
    if (closing || bSaved) {
        e->accept();
        if (!closing) {
            closing = true;
            QDialog::done(Rejected);
        }
        return;
    }
    // Esc or the close box at the question keeps the window and what was typed.
    const platform::Answer answer =
        platform::AskYesNoOrCancel(this, QStringLiteral("提交所修改的资料吗？"), platform::MsgIcon::Question);
    if (answer == platform::Answer::Cancel) {
        e->ignore();
        return;
    }
    const bool yes = answer == platform::Answer::Yes;
    if (yes) {
        bUpdate();
        // A failed write ignores the close, keeping the window and what is held.
        if (!WriteHeld()) {
            e->ignore();
            return;
        }
    } else {
        held.clear();
    }
    bSaved = true;
    closing = true;
    e->accept();
    QDialog::done(yes ? Accepted : Rejected);
}

void ShowYouHuiEditor(QWidget* owner, const std::shared_ptr<dao::Recordset>& levels)
{
    try {
        fyouhui window(owner);
        // The recordset must be set before Form_Load, which reads it; the dialog lives on the
        // stack and exec runs it modally.
        window.rFeiYong = levels;
        if (window.Form_Load())
            window.exec();
    } catch (...) {
        ShowErr();
    }
}
