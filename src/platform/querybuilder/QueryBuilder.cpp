/*
 * Drives the query-builder window: the constructor lays out a source box, two grids whose cells
 * each hold their own widget (one for condition lines, one for sort orders), a read-only text line
 * and the buttons. The operator's state lives in m_choice. gather copies every cell widget into
 * it, and showChoice rebuilds every row from it, so each command gathers first, edits m_choice,
 * then shows it again. While m_showing is clear, any box change regathers and refreshes the
 * condition text through BuildCondition. 确定 builds the condition and the whole SELECT, and done
 * raises FindUnload with them once per opening.
 */
#include "platform/querybuilder/QueryBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

#include "platform/Dialogs.h"

namespace querybuilder {

namespace {

// Index i of each bracket list holds i brackets, so a combo's current index is the bracket count
// kept in Term::open and Term::close; showChoice clamps counts to 0..3 to fit these lists.
const QStringList kOpens = {QString(), QStringLiteral("("), QStringLiteral("(("), QStringLiteral("(((")};
const QStringList kCloses = {QString(), QStringLiteral(")"), QStringLiteral("))"), QStringLiteral(")))")};
// gather and showChoice rely on this order: index 1 (或者) means orNext, and index 1 of the
// direction list means descending.
const QStringList kJoins = {QStringLiteral("并且"), QStringLiteral("或者")};
const QStringList kDirections = {QStringLiteral("升序"), QStringLiteral("降序")};

enum OrderColumn { colOrderField, colOrderDirection };

// Rows are selected whole and one at a time, and cells are never edited in place, since every cell
// carries its own widget; the row height is the font height plus 14 pixels of room for those
// widgets.
QTableWidget* newGrid(QWidget* parent, const QStringList& headings)
{
    auto* g = new QTableWidget(0, int(headings.size()), parent);
    g->setHorizontalHeaderLabels(headings);
    g->verticalHeader()->setVisible(false);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 14);
    return g;
}

QComboBox* newCombo(const QStringList& items, int current)
{
    auto* c = new QComboBox;
    c->addItems(items);
    c->setCurrentIndex(current);
    return c;
}

// Gives null when the cell holds no widget or one of another kind; gather uses the result
// unchecked, so every row must have been filled by showChoice.
QComboBox* combo(const QTableWidget* g, int row, int col)
{
    return qobject_cast<QComboBox*>(g->cellWidget(row, col));
}

QCheckBox* checkBox(const QTableWidget* g, int row, int col)
{
    // The 非 cell holds a holder widget that centres the box, so the box is found as the holder's
    // child rather than cast from the cell itself.
    QWidget* w = g->cellWidget(row, col);
    return w ? w->findChild<QCheckBox*>() : nullptr;
}

QLineEdit* lineEdit(const QTableWidget* g, int row, int col)
{
    return qobject_cast<QLineEdit*>(g->cellWidget(row, col));
}

bool needsValue(Op op)
{
    // Only 为空 and 不为空 take no value; for them the value box is disabled.
    return op != Op::IsNull && op != Op::IsNotNull;
}

// The row of a table whose box holds `w`, or -1.
int rowOf(const QTableWidget* g, const QWidget* w)
{
    // Climbs from the widget to its ancestor directly inside the table's viewport, which is the
    // cell widget, then maps that widget's centre to a row; a widget outside this table climbs to
    // null and gives -1.
    while (w && w->parentWidget() != g->viewport())
        w = w->parentWidget();
    return w ? g->indexAt(w->geometry().center()).row() : -1;
}

}  // namespace

QueryBuilder::QueryBuilder(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("创建查询报表"));
    cboView = new QComboBox(this);
    cboView->setObjectName(QStringLiteral("cboView"));
    grdWhere = newGrid(this, {QStringLiteral("("), QStringLiteral("非"), QStringLiteral("字段"), QStringLiteral("条件"),
                              QStringLiteral("值"), QStringLiteral(")"), QStringLiteral("并且/或者")});
    grdWhere->setObjectName(QStringLiteral("grdWhere"));
    // Widths are multiples of one Chinese character's width, so they follow the font; e.g. with a
    // 16-pixel character the 值 column starts at 192 pixels and the window at 992 by 640.
    const int em = fontMetrics().horizontalAdvance(QStringLiteral("中"));
    const int widths[] = {em * 4, em * 3, em * 10, em * 6, em * 12, em * 4, em * 6};
    for (int c = 0; c < int(std::size(widths)); ++c)
        grdWhere->setColumnWidth(c, widths[c]);
    grdWhere->horizontalHeader()->setSectionResizeMode(colValue, QHeaderView::Stretch);
    grdOrder = newGrid(this, {QStringLiteral("字段"), QStringLiteral("顺序")});
    grdOrder->setObjectName(QStringLiteral("grdOrder"));
    grdOrder->setColumnWidth(colOrderField, em * 14);
    grdOrder->horizontalHeader()->setSectionResizeMode(colOrderDirection, QHeaderView::Stretch);
    cmdAddWhere = new QPushButton(QStringLiteral("添加条件"), this);
    cmdDelWhere = new QPushButton(QStringLiteral("删除条件"), this);
    cmdAddOrder = new QPushButton(QStringLiteral("添加排序"), this);
    cmdDelOrder = new QPushButton(QStringLiteral("删除排序"), this);
    txtSQL = new QLineEdit(this);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->setReadOnly(true);
    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    // Only 确定 is a default button, so Enter in the dialog triggers 确定 rather than whichever add or
    // delete button last had the focus.
    for (QPushButton* b : {cmdAddWhere, cmdDelWhere, cmdAddOrder, cmdDelOrder, cmdCancel})
        b->setAutoDefault(false);
    cmdOk->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("来源:"), this));
    top->addWidget(cboView, 1);

    auto* whereBox = new QGroupBox(QStringLiteral("条件"), this);
    auto* whereButtons = new QVBoxLayout;
    whereButtons->addWidget(cmdAddWhere);
    whereButtons->addWidget(cmdDelWhere);
    whereButtons->addStretch();
    auto* whereLayout = new QHBoxLayout(whereBox);
    whereLayout->addWidget(grdWhere, 1);
    whereLayout->addLayout(whereButtons);

    auto* orderBox = new QGroupBox(QStringLiteral("排序"), this);
    auto* orderButtons = new QVBoxLayout;
    orderButtons->addWidget(cmdAddOrder);
    orderButtons->addWidget(cmdDelOrder);
    orderButtons->addStretch();
    auto* orderLayout = new QHBoxLayout(orderBox);
    orderLayout->addWidget(grdOrder, 1);
    orderLayout->addLayout(orderButtons);

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(QStringLiteral("查询条件:"), this));
    textRow->addWidget(txtSQL, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(whereBox, 3);
    all->addWidget(orderBox, 2);
    all->addLayout(textRow);
    all->addLayout(buttons);
    resize(em * 62, em * 40);

    // activated fires only on the operator's own pick, not when Open or showChoice set the index,
    // so refilling the box does not re-enter cboView_Click.
    connect(cboView, &QComboBox::activated, this, [this] { cboView_Click(); });
    connect(cmdAddWhere, &QPushButton::clicked, this, [this] { cmdAddWhere_Click(); });
    connect(cmdDelWhere, &QPushButton::clicked, this, [this] { cmdDelWhere_Click(); });
    connect(cmdAddOrder, &QPushButton::clicked, this, [this] { cmdAddOrder_Click(); });
    connect(cmdDelOrder, &QPushButton::clicked, this, [this] { cmdDelOrder_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // 取消 goes straight to reject, which reaches done with Rejected like Esc and the close box.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The line or sort a box belongs to becomes the current one as the box
    // takes the focus, so that 删除条件 and 删除排序 remove what the operator
    // was working on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A focused widget in neither table gives -1 for both and moves nothing; the current cell
        // changes only when the row differs, so the current column is left alone while the focus
        // moves within one row.
        for (QTableWidget* g : {grdWhere, grdOrder}) {
            const int row = rowOf(g, now);
            if (row >= 0 && row != g->currentRow())
                g->setCurrentCell(row, 0);
        }
    });
}

// The focus moves while the boxes go away: the window stops following it first.
QueryBuilder::~QueryBuilder()
{
    disconnect(qApp, nullptr, this, nullptr);
}

void QueryBuilder::Open(const QList<Source>& sources)
{
    // Resets every per-opening state, including m_unloaded, so done raises FindUnload again for
    // this opening; the choice starts empty on the first source, or on -1 when there are none.
    m_sources = sources;
    m_choice = BuilderChoice();
    m_choice.source = sources.isEmpty() ? -1 : 0;
    m_unloaded = false;
    m_allSql.clear();
    m_condition.clear();
    m_showing = true;
    cboView->clear();
    for (const Source& s : sources)
        cboView->addItem(s.name);
    m_showing = false;
    showChoice();
}

QString QueryBuilder::CboView() const
{
    return cboView->currentText();
}

Source QueryBuilder::Chosen() const
{
    // Goes by the box rather than m_choice.source, so it follows the operator's latest pick even
    // before gather; an empty box gives -1 and a default Source.
    const int i = cboView->currentIndex();
    return i >= 0 && i < m_sources.size() ? m_sources.at(i) : Source();
}

QStringList QueryBuilder::fieldNames() const
{
    QStringList names;
    // Empty when no source is chosen or the index is out of range, which leaves every field combo
    // empty.
    if (m_choice.source >= 0 && m_choice.source < m_sources.size())
        for (const dao::FieldDef& f : m_sources.at(m_choice.source).fields)
            names << f.Name;
    return names;
}

// ---- the boxes and the choice ------------------------------------------------

void QueryBuilder::gather()
{
    // Reads every row of both grids in order and replaces terms and orders wholesale, so a row's
    // place in the grid is its place in the lists.
    m_choice.source = cboView->currentIndex();
    const QList<Op> ops = Operators();
    m_choice.terms.clear();
    for (int r = 0; r < grdWhere->rowCount(); ++r) {
        Term t;
        t.open = combo(grdWhere, r, colOpen)->currentIndex();
        t.negate = checkBox(grdWhere, r, colNot)->isChecked();
        t.field = combo(grdWhere, r, colField)->currentText();
        // An operator index outside the list, such as -1 from an empty combo, falls back to
        // Op::Equal through QList::value.
        t.op = ops.value(combo(grdWhere, r, colOp)->currentIndex(), Op::Equal);
        t.value = lineEdit(grdWhere, r, colValue)->text();
        t.close = combo(grdWhere, r, colClose)->currentIndex();
        t.orNext = combo(grdWhere, r, colJoin)->currentIndex() == 1;
        m_choice.terms.append(t);
    }
    m_choice.orders.clear();
    for (int r = 0; r < grdOrder->rowCount(); ++r)
        m_choice.orders.append({combo(grdOrder, r, colOrderField)->currentText(),
                                combo(grdOrder, r, colOrderDirection)->currentIndex() == 1});
}

void QueryBuilder::showChoice()
{
    // boxChanged returns at once while m_showing is set, so the rebuild below cannot feed
    // half-built rows back into m_choice.
    m_showing = true;
    cboView->setCurrentIndex(m_choice.source);
    const QStringList fields = fieldNames();
    QStringList ops;
    for (Op op : Operators())
        ops << Caption(op);
    auto onChange = [this] { boxChanged(); };

    // Setting the count to zero first drops every row together with its cell widgets, so each row
    // gets fresh widgets and fresh connections.
    grdWhere->setRowCount(0);
    grdWhere->setRowCount(int(m_choice.terms.size()));
    for (int r = 0; r < m_choice.terms.size(); ++r) {
        const Term& t = m_choice.terms.at(r);
        QComboBox* open = newCombo(kOpens, qBound(0, t.open, int(kOpens.size()) - 1));
        auto* notHolder = new QWidget;
        auto* notBox = new QCheckBox(notHolder);
        notBox->setChecked(t.negate);
        auto* notLayout = new QHBoxLayout(notHolder);
        notLayout->setContentsMargins(0, 0, 0, 0);
        notLayout->addWidget(notBox, 0, Qt::AlignCenter);
        // A field missing from the source's list (indexOf gives -1) shows the first field; e.g.
        // after a source change, a line on a missing field shows index 0, and the next gather
        // reads that first field back.
        QComboBox* field = newCombo(fields, qMax(0, int(fields.indexOf(t.field))));
        // Operators() gives the same order as the captions built above, so the operator's index in
        // it is also its caption's index in the combo.
        QComboBox* op = newCombo(ops, qMax(0, int(Operators().indexOf(t.op))));
        auto* value = new QLineEdit(t.value);
        value->setEnabled(needsValue(t.op));
        QComboBox* close = newCombo(kCloses, qBound(0, t.close, int(kCloses.size()) - 1));
        QComboBox* join = newCombo(kJoins, t.orNext ? 1 : 0);
        grdWhere->setCellWidget(r, colOpen, open);
        grdWhere->setCellWidget(r, colNot, notHolder);
        grdWhere->setCellWidget(r, colField, field);
        grdWhere->setCellWidget(r, colOp, op);
        grdWhere->setCellWidget(r, colValue, value);
        grdWhere->setCellWidget(r, colClose, close);
        grdWhere->setCellWidget(r, colJoin, join);
        for (QComboBox* c : {open, field, op, close, join})
            connect(c, &QComboBox::currentIndexChanged, this, onChange);
        connect(notBox, &QCheckBox::toggled, this, onChange);
        connect(value, &QLineEdit::textChanged, this, onChange);
    }

    grdOrder->setRowCount(0);
    grdOrder->setRowCount(int(m_choice.orders.size()));
    for (int r = 0; r < m_choice.orders.size(); ++r) {
        const Order& o = m_choice.orders.at(r);
        QComboBox* field = newCombo(fields, qMax(0, int(fields.indexOf(o.field))));
        QComboBox* direction = newCombo(kDirections, o.descending ? 1 : 0);
        grdOrder->setCellWidget(r, colOrderField, field);
        grdOrder->setCellWidget(r, colOrderDirection, direction);
        for (QComboBox* c : {field, direction})
            connect(c, &QComboBox::currentIndexChanged, this, onChange);
    }
    // The delete buttons are usable only while their table has rows.
    cmdDelWhere->setEnabled(grdWhere->rowCount() > 0);
    cmdDelOrder->setEnabled(grdOrder->rowCount() > 0);
    m_showing = false;
    // Runs after m_showing is cleared, so the text matches the rows just shown.
    showText();
}

void QueryBuilder::showText()
{
    const Source src = Chosen();
    try {
        // When the condition cannot be built, the error's description takes the text's place, so
        // the line shows either the condition or the reason it fails.
        txtSQL->setText(BuildCondition(src, m_choice.terms, m_choice.orders).trimmed());
    } catch (const platform::NumberedError& e) {
        txtSQL->setText(e.Description());
    }
    // Puts the cursor at the start, so the beginning of a long text stays in view.
    txtSQL->setCursorPosition(0);
}

void QueryBuilder::boxChanged()
{
    if (m_showing)
        return;
    gather();
    // Enables or disables each value box as its operator now needs without rebuilding the rows, so
    // the box being typed in keeps its focus.
    for (int r = 0; r < m_choice.terms.size(); ++r)
        lineEdit(grdWhere, r, colValue)->setEnabled(needsValue(m_choice.terms.at(r).op));
    showText();
}

// ---- the operator's commands ---------------------------------------------------

void QueryBuilder::cboView_Click()
{
    gather();
    m_choice.source = cboView->currentIndex();
    // The lines stay; a field the new source lacks becomes its first field.
    showChoice();
    // The second gather reads back the rows as showChoice rebuilt them for the new source's
    // fields, so a line or sort naming a missing field now holds the first field before the text
    // is built.
    gather();
    showText();
}

void QueryBuilder::cmdAddWhere_Click()
{
    gather();
    Term t;
    // A new line starts on the first field, or on an empty name when the source has no fields.
    t.field = fieldNames().value(0);
    m_choice.terms.append(t);
    showChoice();
    // The new line becomes current and its field box takes the focus, so 删除条件 would now remove it.
    grdWhere->setCurrentCell(int(m_choice.terms.size()) - 1, colField);
    grdWhere->cellWidget(int(m_choice.terms.size()) - 1, colField)->setFocus();
}

void QueryBuilder::cmdDelWhere_Click()
{
    gather();
    if (m_choice.terms.isEmpty())
        return;
    const int row = grdWhere->currentRow();
    m_choice.terms.removeAt(row >= 0 && row < m_choice.terms.size() ? row : int(m_choice.terms.size()) - 1);
    showChoice();
}

void QueryBuilder::cmdAddOrder_Click()
{
    gather();
    m_choice.orders.append({fieldNames().value(0), false});
    showChoice();
    grdOrder->setCurrentCell(int(m_choice.orders.size()) - 1, colOrderField);
    grdOrder->cellWidget(int(m_choice.orders.size()) - 1, colOrderField)->setFocus();
}

void QueryBuilder::cmdDelOrder_Click()
{
    gather();
    if (m_choice.orders.isEmpty())
        return;
    const int row = grdOrder->currentRow();
    // Same rule as for condition lines: the current sort, or else the last one.
    m_choice.orders.removeAt(row >= 0 && row < m_choice.orders.size() ? row : int(m_choice.orders.size()) - 1);
    showChoice();
}

void QueryBuilder::cmdOk_Click()
{
    gather();
    // A query with neither a condition nor a sort is refused and the window stays open.
    if (m_choice.terms.isEmpty() && m_choice.orders.isEmpty()) {
        platform::MsgBox(this, QStringLiteral("请先设定查询条件或排序!"), platform::MsgIcon::Exclamation);
        return;
    }
    const Source src = Chosen();
    try {
        m_condition = BuildCondition(src, m_choice.terms, m_choice.orders);
        // The whole statement selects every field of the source, in the source's own order.
        m_allSql = BuildSelect(src, fieldNames(), m_condition);
    } catch (const platform::NumberedError& e) {
        // On a failure both texts are cleared and the window stays open, so a later cancel cannot
        // hand out a statement built earlier.
        m_condition.clear();
        m_allSql.clear();
        platform::MsgBox(this, e.Description(), platform::MsgIcon::Exclamation);
        return;
    }
    accept();
}

void QueryBuilder::done(int result)
{
    // A second call for the same opening only closes, so FindUnload is raised once per opening.
    if (m_unloaded) {
        QDialog::done(result);
        return;
    }
    m_unloaded = true;
    // The texts are taken before QDialog::done, and only an accepted close passes them on; any
    // other result gives empty strings.
    const QString all = result == Accepted ? m_allSql : QString();
    const QString condition = result == Accepted ? m_condition : QString();
    QDialog::done(result);
    bool cancel = false;
    emit FindUnload(all, condition, cancel);
}

}  // namespace querybuilder
