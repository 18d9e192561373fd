#include "widgets/ListView.h"

#include <QCollator>
#include <QFocusEvent>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/Twips.h"
#include "widgets/Pictograms.h"

namespace {
constexpr int kRowTagRole = Qt::UserRole + 1;
constexpr int kSubtotalRole = Qt::UserRole + 2;
// On the header item, by column.
constexpr int kColumnKindRole = Qt::UserRole + 3;
constexpr int kStandardWidthTwips = 1440;
const QColor kGridColor(0xC0, 0xC0, 0xC0);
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
        painter->setPen(kGridColor);
        const QRect r = option.rect;
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }

private:
    ListView* m_view;
};

// The icon views show each row's own text with its icon; rows seldom carry
// one, and a view of bare texts would not look like icons at all, so a row
// without an icon of its own shows the list pictogram. With grid lines on,
// each item's cell gets a frame.
class ListIconDelegate : public QStyledItemDelegate {
public:
    explicit ListIconDelegate(ListView* view) : QStyledItemDelegate(view), m_view(view)
    {
        m_icon = pictograms::Pictogram(QStringLiteral("列表"));
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->icon.isNull()) {
            option->icon = m_icon;
            option->features |= QStyleOptionViewItem::HasDecoration;
        }
        const int size = m_view->m_view == ListView::LargeIcons ? 32 : 16;
        option->decorationSize = QSize(size, size);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!m_view->m_gridLines)
            return;
        painter->save();
        painter->setPen(kGridColor);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

private:
    ListView* m_view;
    QIcon m_icon;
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

    // The icon views: one list over the same rows and the same selection,
    // laid over the report and shown only while an icon view is chosen.
    m_icons = new QListView(this);
    m_icons->setObjectName(QStringLiteral("icons"));
    m_icons->setModel(model());
    m_icons->setSelectionModel(selectionModel());
    m_icons->setModelColumn(0);
    m_icons->setSelectionMode(selectionMode());
    m_icons->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_icons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_icons->setMovement(QListView::Static);
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setItemDelegate(new ListIconDelegate(this));
    m_icons->setFrameShape(frameShape());
    m_icons->hide();
    m_icons->installEventFilter(this);
    m_icons->viewport()->installEventFilter(this);
    // New rows may need wider cells in the small-icon view; only the rows
    // that came or changed are measured, so a long fill stays linear.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            widenIcons(first, last);
    });
    connect(model(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        if (from.column() == 0 && !from.parent().isValid())
            widenIcons(from.row(), to.row());
    });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] {
        m_textWidth = 0;
        if (m_view == SmallIcons)
            setSmallGrid();
    });
}

ListView::~ListView()
{
    // The icon list uses this list's rows and selection: it goes first, and
    // the rows, going after it, report to nobody.
    // Its going is seen by this list's event filter, which must no longer
    // take it for the icon list.
    model()->disconnect(this);
    QListView* icons = m_icons;
    m_icons = nullptr;
    delete icons;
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

void ListView::SetColumnKind(int column, platform::listexport::ColumnKind kind)
{
    if (column >= 0 && column < columnCount())
        headerItem()->setData(column, kColumnKindRole, int(kind));
}

platform::listexport::ColumnKind ListView::KindOfColumn(int column) const
{
    const QVariant kind = column >= 0 && column < columnCount() ? headerItem()->data(column, kColumnKindRole) : QVariant();
    return kind.isValid() ? platform::listexport::ColumnKind(kind.toInt()) : platform::listexport::ColumnKind::Unknown;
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

QList<platform::listexport::ColumnKind> ListView::ShownKinds() const
{
    QList<platform::listexport::ColumnKind> kinds;
    for (int c : ShownColumns())
        kinds << KindOfColumn(c);
    return kinds;
}

QList<bool> ListView::SubtotalRows() const
{
    QList<bool> subtotals;
    subtotals.reserve(RowCount());
    for (int r = 0; r < RowCount(); ++r)
        subtotals << IsSubtotalRow(Row(r));
    return subtotals;
}

void ListView::SetSubtotalRow(QTreeWidgetItem* row)
{
    if (row)
        row->setData(0, kSubtotalRole, true);
}

bool ListView::IsSubtotalRow(const QTreeWidgetItem* row)
{
    return row && row->data(0, kSubtotalRole).toBool();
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

namespace {

// A cell as the sort compares it: empty cells first, then plain numbers by
// their value, then every other text in the reading order of the
// program's language. A number and a text never compare by the digits'
// characters: 2 < 10 as numbers but "10" < "1a" < "2" as texts, and a
// comparison that changes its rule from pair to pair has no order to sort
// by.
struct SortCell {
    QTreeWidgetItem* row;
    int kind;  // 0 empty, 1 plain number, 2 text
    double number;
    QString text;
};

SortCell sortCell(QTreeWidgetItem* row, int column)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    SortCell cell{row, 2, 0, row->text(column)};
    if (cell.text.isEmpty()) {
        cell.kind = 0;
    } else if (plain.match(cell.text).hasMatch()) {
        cell.kind = 1;
        cell.number = cell.text.trimmed().toDouble();
    }
    return cell;
}

}  // namespace

void ListView::SortByColumnClick(int column)
{
    m_sortOrder = m_sorted && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sorted = true;
    m_sortKey = column;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, m_sortOrder);

    QList<SortCell> cells;
    cells.reserve(topLevelItemCount());
    for (int r = 0; r < topLevelItemCount(); ++r)
        cells.append(sortCell(topLevelItem(r), column));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto less = [&collator](const SortCell& a, const SortCell& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.kind == 1)
            return a.number < b.number;
        return a.kind == 2 && collator.compare(a.text, b.text) < 0;
    };
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(cells.begin(), cells.end(), less);
    else
        std::stable_sort(cells.begin(), cells.end(), [&less](const SortCell& a, const SortCell& b) { return less(b, a); });

    // The rows are taken out and put back in their new order; the selection
    // and the current row stay on the same rows.
    QTreeWidgetItem* current = currentItem();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    const int column0 = currentColumn();
    invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(cells.size());
    for (const SortCell& c : cells)
        rows.append(c.row);
    addTopLevelItems(rows);
    if (current)
        setCurrentItem(current, qMax(0, column0), QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* row : selected)
        row->setSelected(true);
}

bool ListView::MultiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ListView::SetMultiSelect(bool on)
{
    const auto mode = on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    setSelectionMode(mode);
    m_icons->setSelectionMode(mode);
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
    m_icons->viewport()->update();
}

// ---- views ----------------------------------------------------------------------------------

void ListView::SetView(int view)
{
    if (view < LargeIcons || view > Report || view == m_view)
        return;
    const bool hadFocus = hasFocus();
    m_view = view;
    if (view == Report) {
        setFocusProxy(nullptr);
        m_icons->hide();
        if (hadFocus)
            setFocus();
        return;
    }
    m_icons->setSelectionMode(selectionMode());
    m_icons->setViewMode(view == LargeIcons ? QListView::IconMode : QListView::ListMode);
    m_icons->setMovement(QListView::Static);
    m_icons->setFlow(view == ListMode ? QListView::TopToBottom : QListView::LeftToRight);
    m_icons->setWrapping(true);
    m_icons->setWordWrap(view == LargeIcons);
    m_icons->setTextElideMode(Qt::ElideRight);
    m_icons->setSpacing(view == LargeIcons ? 0 : 2);
    layIcons();
    placeIcons();
    m_icons->show();
    m_icons->raise();
    setFocusProxy(m_icons);
    if (hadFocus)
        m_icons->setFocus();
    if (QTreeWidgetItem* current = currentItem())
        m_icons->scrollTo(indexFromItem(current));
}

void ListView::placeIcons()
{
    m_icons->setGeometry(rect());
}

// The cells of the icon views: large icons in cells of a fixed width with
// two lines of text under the icon; small icons in cells as wide as the
// widest text (up to half the list), so the rows line up in columns; the
// list view's columns take the width of their widest text by themselves.
void ListView::layIcons()
{
    const QFontMetrics fm(font());
    if (m_view == LargeIcons) {
        m_icons->setIconSize(QSize(32, 32));
        const int w = qMax(platform::TwipsToPixelsX(1200), fm.averageCharWidth() * 12);
        m_icons->setGridSize(QSize(w, 32 + 2 * fm.lineSpacing() + 12));
    } else if (m_view == SmallIcons) {
        m_icons->setIconSize(QSize(16, 16));
        m_textWidth = 0;
        widenIcons(0, topLevelItemCount() - 1);
        setSmallGrid();
    } else {
        m_icons->setIconSize(QSize(16, 16));
        m_icons->setGridSize(QSize());
    }
}

void ListView::widenIcons(int first, int last)
{
    if (m_view != SmallIcons || !m_icons)
        return;
    const QFontMetrics fm(font());
    int widest = m_textWidth;
    for (int r = qMax(0, first); r <= last && r < topLevelItemCount(); ++r)
        widest = qMax(widest, fm.horizontalAdvance(topLevelItem(r)->text(0)));
    if (widest > m_textWidth) {
        m_textWidth = widest;
        setSmallGrid();
    }
}

void ListView::setSmallGrid()
{
    const QFontMetrics fm(font());
    const int text = qMax(m_textWidth, fm.averageCharWidth() * 6);
    const QSize grid(qMin(16 + text + 16, qMax(width() / 2, 120)), qMax(16, fm.height()) + 4);
    if (m_icons->gridSize() != grid)
        m_icons->setGridSize(grid);
}

// ---- colours and font ---------------------------------------------------------------------

QColor ListView::BackColor() const
{
    return palette().color(QPalette::Base);
}

void ListView::SetBackColor(const QColor& color)
{
    setPaletteColor(QPalette::Base, color);
}

void ListView::setPaletteColor(QPalette::ColorRole role, const QColor& color)
{
    if (!color.isValid())
        return;
    QPalette p = palette();
    p.setColor(role, color);
    setPalette(p);
}

QColor ListView::ForeColor() const
{
    return palette().color(QPalette::Text);
}

void ListView::SetForeColor(const QColor& color)
{
    setPaletteColor(QPalette::Text, color);
}

void ListView::SetListFont(const QFont& f)
{
    setFont(f);
    if (m_view != Report)
        layIcons();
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

void ListView::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    emit GotFocus();
}

void ListView::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    placeIcons();
    if (m_view == SmallIcons)
        setSmallGrid();
}

// The icon views answer the mouse and the focus as the report does.
bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_icons && watched == m_icons->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint at = viewport()->mapFrom(this, m_icons->viewport()->mapTo(this, e->position().toPoint()));
            emit MouseDown(e->button(), at);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            emit DblClick();
        }
    } else if (m_icons && watched == m_icons && event->type() == QEvent::FocusIn) {
        emit GotFocus();
    }
    return QTreeWidget::eventFilter(watched, event);
}
