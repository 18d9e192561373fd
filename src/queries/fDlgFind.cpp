/*
 * Keeps one modeless find dialog per application: Show builds it on first use and reuses it while
 * it stays open, and DoShowDlg re-reads the table's fields into the field box on every showing.
 * Session copies the two boxes into m_session, which both the type check and BuildFind read. The
 * typed text is checked when the focus leaves txtEnter for another control of the dialog and again
 * on 确定. A search that lists rows points objLvw at the result list and tags that list with the
 * title.
 */
#include "queries/fDlgFind.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/common/AppError.h"
#include "core/common/MainWindow.h"
#include "core/common/Rights.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "queries/ShowQuery.h"
#include "queries/fPView.h"
#include "widgets/DialogPlace.h"
#include "widgets/ListView.h"
#include "widgets/cMsg.h"

using modFunctions::ShowErr;

namespace {

QPointer<fDlgFind>& instanceRef()
{
    // A QPointer turns null once the dialog is deleted, which WA_DeleteOnClose does on close, so
    // the next Show builds a fresh dialog.
    static QPointer<fDlgFind> dialog;
    return dialog;
}

}  // namespace

fDlgFind* fDlgFind::Instance()
{
    return instanceRef().data();
}

void fDlgFind::Show(const QString& table)
{
    QPointer<fDlgFind>& dialog = instanceRef();
    // Only built when none is open; an open dialog is reused, which keeps it to one at a time.
    if (!dialog)
        dialog = new fDlgFind(MainWindow());
    // The table must be set before DoShowDlg, which reads its fields.
    dialog->sTabeldName = table;
    dialog->DoShowDlg();
}

fDlgFind::fDlgFind(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fDlgFind"));
    setWindowTitle(QStringLiteral("简易查询"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    Frame1 = new QGroupBox(QStringLiteral("查询"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(QStringLiteral("查询选项:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbo = new QComboBox(Frame1);
    cbo->setObjectName(QStringLiteral("cbo"));
    cbo->setEditable(true);
    cbo->setInsertPolicy(QComboBox::NoInsert);
    cbo->setMaxVisibleItems(15);
    Label2 = new QLabel(QStringLiteral("找出选项包含下列内容的资料:"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtEnter = new QLineEdit(Frame1);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    Label1->setBuddy(cbo);
    Label2->setBuddy(txtEnter);

    cmdOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* boxes = new QVBoxLayout(Frame1);
    boxes->addWidget(Label1);
    boxes->addWidget(cbo);
    boxes->addSpacing(6);
    boxes->addWidget(Label2);
    boxes->addWidget(txtEnter);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);

    auto* all = new QHBoxLayout(this);
    all->addWidget(Frame1, 1);
    all->addLayout(buttons);
    resize(460, sizeHint().height());

    connect(cmdOk, &QPushButton::clicked, this, &fDlgFind::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fDlgFind::cmdCancel_Click);
    // This signal covers the whole application; focusMoved keeps only moves out of txtEnter.
    connect(qApp, &QApplication::focusChanged, this, &fDlgFind::focusMoved);
}

bool fDlgFind::DoShowDlg()
{
    // The right is checked on every showing, so even a dialog that is already open closes when the
    // right is lacking.
    if (modFunctions::NoRight(QStringLiteral("业务查询"))) {
        close();
        return false;
    }
    try {
        cbo->clear();
        cbo->setEditText(QString());
        // A missing database and a missing table both end as errNoSuchTable, which the catch
        // reports through ShowErr before closing the dialog.
        const std::optional<dao::TableDef> def = dbMain ? dbMain->GetTableDef(sTabeldName) : std::nullopt;
        if (!def)
            throw dao::DaoError(dao::errNoSuchTable, QStringLiteral("找不到表“%1”。").arg(sTabeldName));
        // The table name is taken from the definition, not from sTabeldName as the caller typed
        // it.
        m_session.table = def->Name;
        m_session.fields = def->Fields;
        for (const dao::FieldDef& f : def->Fields)
            cbo->addItem(f.Name);
        // No field is preselected; txtEnter keeps whatever text it held before.
        cbo->setCurrentIndex(-1);
        cbo->setEditText(QString());
    } catch (...) {
        ShowErr();
        close();
        return false;
    }
    // Only a dialog being shown for the first time is centred; an open one keeps its place.
    if (!isVisible()) {
        widgets::CentreOverOwner(this);
        show();
    }
    raise();
    activateWindow();
    return true;
}

const queries::FindSession& fDlgFind::Session()
{
    // Refreshed on every call, so the returned reference holds the boxes as they are at that
    // moment.
    m_session.fieldText = cbo->currentText();
    m_session.text = txtEnter->text();
    return m_session;
}

bool fDlgFind::txtEnter_Validate()
{
    QString refusal;
    try {
        refusal = queries::TypeRefusal(Session());
    } catch (...) {
        // A check that cannot be made lets the focus go.
        return true;
    }
    if (refusal.isEmpty())
        return true;
    // The alert names the refusal, and the focus is put back so the text can be corrected.
    objMsg()->DisplayAlert(this, refusal, 3000, sndWarning);
    txtEnter->setFocus(Qt::OtherFocusReason);
    return false;
}

// Leaving the text box for another control of the dialog checks it; 取消
// and other windows do not (the dialog closes, or the operator looks
// elsewhere and comes back).
void fDlgFind::focusMoved(QWidget* from, QWidget* to)
{
    // A move to nothing, to 取消 or to another window is not checked.
    if (from != txtEnter || !to || to == cmdCancel || to->window() != this)
        return;
    // The focus is put back once the move that took it has ended.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::focusWidget() != txtEnter)
            txtEnter_Validate();
    });
}

void fDlgFind::cmdOk_Click()
{
    try {
        const queries::FindSession& s = Session();
        // Without a statement (a field name the table lacks) nothing happens and no alert is
        // shown.
        const std::optional<queries::FindStatement> st = queries::BuildFind(s);
        if (!st)
            return;
        // The click that took the focus from the text box cannot be held
        // back, and Enter presses this button without leaving the box: the
        // check is made here as well.
        if (!txtEnter_Validate())
            return;
        const QString title = queries::FindTitle(s.table);
        // A negative result means nothing was listed, and objLvw is left as it was.
        if (ShowQuery(st->sql, title, 0, 0, 0, st->params) < 0)
            return;
        if (fPView* list = fPView::Existing()) {
            objLvw = list->Lvw;
            objLvw->Tag = title;
        }
    } catch (...) {
        ShowErr();
    }
}

void fDlgFind::cmdCancel_Click()
{
    // Closing also deletes the dialog (WA_DeleteOnClose).
    close();
}
