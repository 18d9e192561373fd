#include "widgets/ListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/Twips.h"

namespace {
constexpr int kRowTagRole = Qt::UserRole + 1;
constexpr int kStandardWidthTwips = 1440;
}

// Draws what a list control draws and a tree view does not: grid lines
// between the cells, and the selection on the row's own text alone when
// full-row selection is off.
class ListViewDelegate : public QStyledItemDelegate {
public:
    explicit ListViewDelegate(ListView* view) : QStyledItemDelegate(view), m_view(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_view->m_fullRowSelect && index.column() > 0)
            option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!m_view->m_gridLines)
            return;
        painter->save();
        painter->setPen(QColor(0xC0, 0xC0, 0xC0));
        const QRect r = option.rect;
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }

private:
    ListView* m_view;
};

ListView::ListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new ListViewDelegate(this));
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setDefaultSectionSize(platform::TwipsToPixelsX(kStandardWidthTwips));
    connect(header(), &QHeaderView::sectionClicked, this, &ListView::ColumnClick);
}

int ListView::AddColumn(const QString& text, int widthTwips)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, text);
    setColumnWidth(column, platform::TwipsToPixelsX(widthTwips > 0 ? widthTwips : kStandardWidthTwips));
    return column;
}

void ListView::ClearColumns()
{
    clear();
    setColumnCount(0);
    // A header item keeps the texts of removed columns; a new list starts without them.
    setHeaderItem(new QTreeWidgetItem());
    setColumnCount(0);
}

QString ListView::ColumnText(int column) const
{
    return column >= 0 && column < columnCount() ? headerItem()->text(column) : QString();
}

void ListView::SetColumnText(int column, const QString& text)
{
    if (column >= 0 && column < columnCount())
        headerItem()->setText(column, text);
}

QTreeWidgetItem* ListView::AddRow(const QString& text)
{
    auto* row = new QTreeWidgetItem(this);
    row->setText(0, text);
    return row;
}

void ListView::AddRows(const QList<QTreeWidgetItem*>& rows)
{
    addTopLevelItems(rows);
}

void ListView::ClearRows()
{
    clear();
}

QString ListView::Text(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

QTreeWidgetItem* ListView::SelectedRow() const
{
    QTreeWidgetItem* current = currentItem();
    if (current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QList<int> ListView::ShownColumns() const
{
    QList<int> columns;
    const QHeaderView* h = header();
    for (int visual = 0; visual < columnCount(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (logical >= 0 && !isColumnHidden(logical))
            columns << logical;
    }
    return columns;
}

QStringList ListView::ShownHeads() const
{
    QStringList heads;
    for (int c : ShownColumns())
        heads << ColumnText(c);
    return heads;
}

QList<QStringList> ListView::ShownRows() const
{
    const QList<int> columns = ShownColumns();
    QList<QStringList> rows;
    rows.reserve(RowCount());
    for (int r = 0; r < RowCount(); ++r) {
        QStringList cells;
        cells.reserve(columns.size());
        for (int c : columns)
            cells << Text(r, c);
        rows << cells;
    }
    return rows;
}

void ListView::SetRowToolTip(QTreeWidgetItem* row, const QString& text)
{
    if (!row)
        return;
    const int n = qMax(row->columnCount(), row->treeWidget() ? row->treeWidget()->columnCount() : 1);
    for (int c = 0; c < n; ++c)
        row->setToolTip(c, text);
}

QVariant ListView::RowTag(const QTreeWidgetItem* row)
{
    return row ? row->data(0, kRowTagRole) : QVariant();
}

void ListView::SetRowTag(QTreeWidgetItem* row, const QVariant& tag)
{
    if (row)
        row->setData(0, kRowTagRole, tag);
}

void ListView::SortByColumnClick(int column)
{
    m_sortOrder = m_sorted && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sorted = true;
    m_sortKey = column;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, m_sortOrder);
    sortItems(column, m_sortOrder);
}

bool ListView::MultiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ListView::SetMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::SetFullRowSelect(bool on)
{
    m_fullRowSelect = on;
    setAllColumnsShowFocus(on);
    viewport()->update();
}

void ListView::SetGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->button(), event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}
