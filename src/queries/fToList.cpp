// The column picker: its controls, loading, the ticks and applying them.
#include "queries/fToList.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "core/common/MainWindow.h"
#include "core/common/ShowErr.h"
#include "core/common/basGlobal.h"
#include "platform/Twips.h"
#include "platform/querybuilder/QueryText.h"
#include "queries/ListOut.h"
#include "queries/fPView.h"
#include "queries/fQuery.h"
#include "widgets/cMsg.h"

using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

namespace {

// Only ShowForList stores a picker here. The modal picker of ShowForQuery is never registered, so
// Existing answers only the mode "fPView" picker.
QPointer<fToList>& listPicker()
{
    static QPointer<fToList> picker;
    return picker;
}

// Centred on its owner, or on the screen without one.
void centre(QWidget* picker)
{
    // With neither an owner nor a screen, area stays invalid and the picker is not moved.
    QRect area;
    if (QWidget* owner = picker->parentWidget())
        area = owner->frameGeometry();
    else if (QScreen* screen = picker->screen())
        area = screen->availableGeometry();
    if (area.isValid())
        picker->move(area.center() - picker->rect().center());
}

// These are the values compared against m_mode, which Form_Load copies from sListMode.
const QString kModeList = QStringLiteral("fPView");
const QString kModeQuery = QStringLiteral("IsQuery");

}  // namespace

fToList::fToList(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fToList"));
    // A fixed border, no minimise or maximise button; as a dialog of its
    // owner it has no taskbar entry.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("输出列表项"));

    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    // The list and buttons are placed by hand in twips converted to pixels; no layout manages
    // them.
    Lst->setGeometry(TwipsToPixelsX(120), TwipsToPixelsY(120), TwipsToPixelsX(2880), TwipsToPixelsY(4020));

    auto button = [this](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // With auto-default off, Enter triggers only CmdList, the one default button, whichever
        // button has focus.
        b->setAutoDefault(false);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        return b;
    };
    CmdList = button("CmdList", QStringLiteral("输出 &T"), QStringLiteral("输出已选项到列表"));
    CmdOk = button("CmdOk", QStringLiteral("确定 &O"), QStringLiteral("输出已选项到列表并关闭窗口"));
    cmdClear = button("cmdClear", QStringLiteral("重选 &R"), QString());
    cmdAllSel = button("cmdAllSel", QStringLiteral("全选 &A"), QString());
    cmdSave = button("cmdSave", QStringLiteral("保存 &S"), QStringLiteral("保存输出列表的序列信息"));
    cmdGet = button("cmdGet", QStringLiteral("获取 &G"), QStringLiteral("从以前所保存的输出列表中获得序列信息"));
    CmdCanCel = button("CmdCanCel", QStringLiteral("关闭 &C"), QString());
    CmdList->setDefault(true);

    const int left = TwipsToPixelsX(3120);
    const int width = TwipsToPixelsX(1215);
    const int height = TwipsToPixelsY(375);
    int top = TwipsToPixelsY(120);
    for (QPushButton* b : {CmdList, CmdOk, cmdClear, cmdAllSel, cmdSave, cmdGet, CmdCanCel}) {
        // Each button is at least the fixed width, widened to its size hint if its caption needs
        // more. Each next button starts a button height plus 165 twips lower.
        b->setGeometry(left, top, qMax(width, b->sizeHint().width()), height);
        top += height + TwipsToPixelsY(165);
    }
    // The width is the button column plus a right margin. The height ends 120 twips below the
    // list.
    setFixedSize(left + qMax(width, CmdList->sizeHint().width()) + TwipsToPixelsX(120),
                 Lst->geometry().bottom() + TwipsToPixelsY(120));

    connect(CmdList, &QPushButton::clicked, this, &fToList::CmdList_Click);
    connect(CmdOk, &QPushButton::clicked, this, &fToList::CmdOk_Click);
    connect(cmdClear, &QPushButton::clicked, this, [this] { DoSel(false); });
    connect(cmdAllSel, &QPushButton::clicked, this, [this] { DoSel(true); });
    connect(cmdSave, &QPushButton::clicked, this, &fToList::cmdSave_Click);
    connect(cmdGet, &QPushButton::clicked, this, &fToList::cmdGet_Click);
    // Closing a list-mode picker deletes it through WA_DeleteOnClose, and the QPointer in
    // listPicker then becomes null.
    connect(CmdCanCel, &QPushButton::clicked, this, &QDialog::close);

    // Loading happens in the constructor, so ShowForList calls Form_Load itself only for a picker
    // that already exists.
    Form_Load();
}

fToList* fToList::ShowForList()
{
    // sListMode must be set before the picker is constructed or reloaded, because Form_Load reads
    // the mode from it.
    sListMode = kModeList;
    if (!listPicker()) {
        listPicker() = new fToList(MainWindow());
        listPicker()->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        listPicker()->Form_Load();
    }
    fToList* picker = listPicker();
    centre(picker);
    picker->show();
    picker->raise();
    picker->activateWindow();
    return picker;
}

void fToList::ShowForQuery()
{
    sListMode = kModeQuery;
    // The picker lives on the stack only for the duration of exec, so WA_DeleteOnClose is not set
    // here.
    fToList picker(MainWindow());
    centre(&picker);
    picker.exec();
}

fToList* fToList::Existing()
{
    return listPicker();
}

// ---- loading -----------------------------------------------------------------------------

void fToList::Form_Load()
{
    // All state is reset, so a reloaded picker keeps no field, source or target window from its
    // previous use.
    Lst->clear();
    m_mode = sListMode;
    m_source.clear();
    m_view = nullptr;
    m_query = nullptr;
    CmdList->setEnabled(true);
    if (m_mode == kModeList) {
        m_view = fPView::Existing();
        // Without a result list window or its recordset, the list stays empty and m_source stays
        // empty.
        if (!m_view || !m_view->rFill)
            return;
        try {
            // If the source name cannot be formed, m_source stays empty, but the fields are still
            // listed.
            m_source = listout::SourceName(m_view->rFill->Source(), m_view->LblTitle[1]->text());
        } catch (const std::exception&) {
        }
        DoAddFieldName(m_view->rFill);
    } else if (m_mode == kModeQuery) {
        m_query = fQuery::Existing();
        // In query mode CmdList is disabled, so only 确定 applies the ticks, and it then closes the
        // picker.
        CmdList->setEnabled(false);
        if (!m_query || !m_query->R)
            return;
        m_source = m_query->Src.name;
        DoAddFieldName(m_query->R);
    }
}

// The flags of the window the picker works on.
QList<bool>* fToList::flags() const
{
    // This returns the address of the target window's own flag list, so changes go straight to
    // that window. It is null when that window no longer exists.
    if (m_mode == kModeList && m_view)
        return &m_view->bHideCol;
    if (m_mode == kModeQuery && m_query)
        return &m_query->bHideCol;
    return nullptr;
}

bool fToList::DoAddFieldName(const dao::RecordsetPtr& R)
{
    try {
        QList<bool>* hideCol = flags();
        if (!R || !hideCol)
            return false;
        const dao::Fields fields = R->Fields();
        const int count = fields.Count();
        // The flag list must hold count + 1 entries. Example: with 5 fields and a list of 4 flags,
        // 4 - 1 < 5, so it is replaced by 6 false flags.
        if (hideCol->size() - 1 < count)
            *hideCol = QList<bool>(count + 1, false);
        const QList<bool> ticks = listout::TicksFrom(*hideCol, count);
        for (int i = 0; i < count; ++i) {
            auto* item = new QListWidgetItem(fields[i].Name(), Lst);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
        }
        return true;
    } catch (const std::exception&) {
        // An exception partway through leaves the items added so far in the list.
        return false;
    }
}

// ---- the ticks ---------------------------------------------------------------------------

QList<bool> fToList::Ticks() const
{
    QList<bool> ticks;
    for (int i = 0; i < Lst->count(); ++i)
        ticks << (Lst->item(i)->checkState() == Qt::Checked);
    return ticks;
}

void fToList::setTicks(const QList<bool>& ticks)
{
    // Only the shorter length is used: surplus ticks are ignored, and items without a tick keep
    // their state.
    for (int i = 0; i < Lst->count() && i < ticks.size(); ++i)
        Lst->item(i)->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
}

void fToList::DoSel(bool bSel)
{
    setTicks(QList<bool>(Lst->count(), bSel));
}

void fToList::cmdSave_Click()
{
    try {
        // Any failure to save is dropped silently; no message is shown.
        listout::SaveTicks(m_source, Ticks());
    } catch (const std::exception&) {
    }
}

void fToList::cmdGet_Click()
{
    try {
        // The current ticks are passed in along with the source. Any failure leaves the ticks as
        // they were.
        setTicks(listout::ReadTicks(m_source, Ticks()));
    } catch (const std::exception&) {
    }
}

// Esc fetches the saved ticks; the window stays open.
void fToList::keyPressEvent(QKeyEvent* e)
{
    // Esc with any modifier held falls through to QDialog's own key handling.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // click() emits clicked, so Esc takes exactly the same path as pressing 获取.
        cmdGet->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- applying ----------------------------------------------------------------------------

void fToList::CmdList_Click()
{
    const QList<bool> ticks = Ticks();
    if (m_mode == kModeList) {
        if (!m_view)
            return;
        // The subtotal row belonged to the columns as they were.
        m_view->iListSUM = 0;
        m_view->iListSum1 = 0;
        m_view->iListSum2 = 0;
        m_view->bHideCol = listout::HideFlags(ticks);
        m_view->doListFill();
        return;
    }
    if (m_mode != kModeQuery || !m_query)
        return;
    m_query->bHideCol = listout::HideFlags(ticks);
    QStringList fields;
    // Tick i belongs to list item i, because Ticks reads the items in order.
    for (int i = 0; i < ticks.size(); ++i)
        if (ticks[i])
            fields << Lst->item(i)->text();
    // The flags were already stored on the query window above, so they remain set even when this
    // check stops the query from being built.
    if (fields.size() < 2) {
        objMsg()->DisplayAlert(this, QStringLiteral("输出内容不能少于2项,不能创建查询!"), 3000, sndWarning);
        return;
    }
    QString sToOut;
    try {
        // If the select list cannot be built, the error is shown and the query is not rebuilt.
        sToOut = querybuilder::SelectList(m_query->Src, fields);
    } catch (...) {
        modFunctions::ShowErr();
        return;
    }
    m_query->doBuildQurey(sToOut);
}

void fToList::CmdOk_Click()
{
    // The picker closes even when applying returned early. In query mode, closing ends the exec in
    // ShowForQuery.
    CmdList_Click();
    close();
}
