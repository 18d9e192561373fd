#pragma once
// The report-style list every list window of the program shows (the result
// list, the saved queries, the business window's charge history, …): a
// QTreeWidget without a tree, one row per item, the first column the item's
// text and the further columns its sub-items. The main window's list pop-up
// menu (views, colours, fonts, grid lines, subtotals, printing and export)
// acts on this one class.
//
// Numbering as the lists count: column 0 is the row's own text, sub-item i
// is column i. Rows are numbered from 0 in the order shown.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QTreeWidget>
#include <QVariant>

#include "platform/listexport/ColumnKind.h"

class QListView;
class ListViewDelegate;
class ListIconDelegate;

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // The list's title for the list commands (print title, export name).
    QVariant Tag;

    // ---- column headers
    // Appends a header; a width of 0 gives the standard width (1440 twips).
    int AddColumn(const QString& text, int widthTwips = 0);
    // Removes every header and every row.
    void ClearColumns();
    int ColumnCount() const { return columnCount(); }
    QString ColumnText(int column) const;
    void SetColumnText(int column, const QString& text);
    // What a column holds, for the export (platform/listexport/ColumnKind.h):
    // the windows that fill a column from a field say so; Unknown until
    // then, and again for the columns of the next list.
    void SetColumnKind(int column, platform::listexport::ColumnKind kind);
    platform::listexport::ColumnKind KindOfColumn(int column) const;

    // ---- rows
    QTreeWidgetItem* AddRow(const QString& text);
    // Appends rows made beforehand in one step (a page of a long result).
    void AddRows(const QList<QTreeWidgetItem*>& rows);
    void ClearRows();
    int RowCount() const { return topLevelItemCount(); }
    QTreeWidgetItem* Row(int index) const { return topLevelItem(index); }
    // Empty for a row that is not there or a sub-item never set.
    QString Text(int row, int column) const;
    // The selected row (the current one when several are selected), or null.
    QTreeWidgetItem* SelectedRow() const;

    // ---- the list as it stands on screen (printing, export)
    // The columns not hidden, in the order shown (a dragged header moves its column).
    QList<int> ShownColumns() const;
    // Their headers, and each row's texts in them, subtotal rows included.
    QStringList ShownHeads() const;
    QList<QStringList> ShownRows() const;
    QList<platform::listexport::ColumnKind> ShownKinds() const;
    // By row in the order shown: whether it is a subtotal row.
    QList<bool> SubtotalRows() const;

    // A row of totals (列表小计：, 小计:) that the list appended to its rows:
    // the export writes it as shown and judges the columns by the other rows.
    static void SetSubtotalRow(QTreeWidgetItem* row);
    static bool IsSubtotalRow(const QTreeWidgetItem* row);

    // A row's tooltip (every column) and its tag, a value the window keeps with it.
    static void SetRowToolTip(QTreeWidgetItem* row, const QString& text);
    static QVariant RowTag(const QTreeWidgetItem* row);
    static void SetRowTag(QTreeWidgetItem* row, const QVariant& tag);

    // ---- sorting, by the texts of one column
    // A click on a column header: sorting is switched on for that column
    // and the order alternates with every click, whichever column is
    // clicked (a list sorted ascending goes descending, any other list
    // ascending). Two cells that are both plain numbers ("20", "-3.5")
    // compare as numbers, anything else as text; rows that compare equal
    // keep their order. Rows added afterwards (a later page, a subtotal row)
    // go to the end as added: only a click sorts.
    void SortByColumnClick(int column);
    bool Sorted() const { return m_sorted; }
    int SortKey() const { return m_sortKey; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    // ---- the switches of the list pop-up menu
    bool MultiSelect() const;
    void SetMultiSelect(bool on);
    // Off: only the row's own text shows as selected.
    bool FullRowSelect() const { return m_fullRowSelect; }
    void SetFullRowSelect(bool on);
    bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool on);

    // ---- the four views of the same rows
    // 0 large icons (text under a 32-pixel icon, left to right, wrapping),
    // 1 small icons (16-pixel icon, text beside, left to right), 2 list (16
    // pixels, top to bottom in columns), 3 report (the columns; the
    // default). The icon views show each row's own text; a row without an
    // icon of its own shows the list pictogram. Selection, the current row,
    // the switches and the signals below are the same in every view.
    enum { LargeIcons = 0, SmallIcons = 1, ListMode = 2, Report = 3 };
    int View() const { return m_view; }
    void SetView(int view);

    // ---- colours and font, for this list only and not kept
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    QColor ForeColor() const;
    void SetForeColor(const QColor& color);
    QFont ListFont() const { return font(); }
    void SetListFont(const QFont& font);

signals:
    // The header of `column` was clicked.
    void ColumnClick(int column);
    // A double click anywhere in the list.
    void DblClick();
    // Any mouse button pressed in the list, before the list acts on it;
    // `pos` in the coordinates of viewport(), in every view.
    void MouseDown(Qt::MouseButton button, const QPoint& pos);
    // The list (in whichever view) got the keyboard focus.
    void GotFocus();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ListViewDelegate;
    friend class ListIconDelegate;
    void placeIcons();
    void layIcons();
    void widenIcons(int first, int last);
    void setSmallGrid();
    void setPaletteColor(QPalette::ColorRole role, const QColor& color);
    QListView* m_icons = nullptr;
    int m_textWidth = 0;   // the widest row text, while the small-icon view shows
    int m_view = Report;
    bool m_sorted = false;
    int m_sortKey = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_fullRowSelect = true;
    bool m_gridLines = false;
};
