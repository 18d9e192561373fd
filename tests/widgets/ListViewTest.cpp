// The list view every list window shares: headers and rows as the list
// windows number them, a row's tooltip and tag, the alternating column sort
// (numbers by value), the four views over the same rows, colours and font,
// and the switches the list pop-up menu toggles.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "widgets/ListView.h"

namespace {

QString column(const ListView& lvw, int c)
{
    QString texts;
    for (int r = 0; r < lvw.RowCount(); ++r)
        texts += lvw.Text(r, c) + QLatin1Char(' ');
    return texts.trimmed();
}

TEST(ListView, HeadersRowsAndSubItems)
{
    ListView lvw;
    EXPECT_EQ(lvw.AddColumn(QStringLiteral("编号")), 0);
    EXPECT_EQ(lvw.AddColumn(QStringLiteral("名称"), 2880), 1);
    EXPECT_EQ(lvw.columnWidth(1), 2 * lvw.columnWidth(0));
    QTreeWidgetItem* row = lvw.AddRow(QStringLiteral("1"));
    row->setText(1, QStringLiteral("甲"));
    ListView::SetRowToolTip(row, QStringLiteral("提示"));
    ListView::SetRowTag(row, 42);
    EXPECT_EQ(lvw.Text(0, 1), QStringLiteral("甲"));
    EXPECT_EQ(lvw.Text(0, 5), QString());
    EXPECT_EQ(lvw.Text(3, 0), QString());
    EXPECT_EQ(row->toolTip(1), QStringLiteral("提示"));
    EXPECT_EQ(ListView::RowTag(lvw.Row(0)).toInt(), 42);
    lvw.SetColumnText(1, QStringLiteral("用户"));
    EXPECT_EQ(lvw.ColumnText(1), QStringLiteral("用户"));

    lvw.ClearColumns();
    EXPECT_EQ(lvw.ColumnCount(), 0);
    EXPECT_EQ(lvw.RowCount(), 0);
    lvw.AddColumn(QStringLiteral("新"));
    EXPECT_EQ(lvw.ColumnText(0), QStringLiteral("新"));
    EXPECT_EQ(lvw.ColumnCount(), 1);
}

// Every click sorts by the clicked column's texts, ascending after anything
// but an ascending sort; rows added later stay where they are added.
TEST(ListView, ColumnClicksSortAlternately)
{
    ListView lvw;
    lvw.AddColumn(QStringLiteral("甲"));
    lvw.AddColumn(QStringLiteral("乙"));
    const char* const rows[][2] = {{"b", "2"}, {"c", "10"}, {"a", "3"}};
    for (const auto& r : rows)
        lvw.AddRow(QString::fromUtf8(r[0]))->setText(1, QString::fromUtf8(r[1]));
    EXPECT_FALSE(lvw.Sorted());

    lvw.SortByColumnClick(1);
    EXPECT_EQ(column(lvw, 1), QStringLiteral("2 3 10"));   // numbers by value
    EXPECT_TRUE(lvw.Sorted());
    EXPECT_EQ(lvw.SortOrder(), Qt::AscendingOrder);
    lvw.SortByColumnClick(0);
    EXPECT_EQ(column(lvw, 0), QStringLiteral("c b a"));
    EXPECT_EQ(lvw.SortKey(), 0);
    lvw.SortByColumnClick(0);
    EXPECT_EQ(column(lvw, 0), QStringLiteral("a b c"));
    lvw.AddRow(QStringLiteral("0"));
    EXPECT_EQ(column(lvw, 0), QStringLiteral("a b c 0"));

    // A click on the header is the list's ColumnClick.
    QSignalSpy clicks(&lvw, &ListView::ColumnClick);
    lvw.resize(400, 200);
    lvw.show();
    QHeaderView* header = lvw.header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
}

TEST(ListView, SwitchesAndTheSelectedRow)
{
    ListView lvw;
    lvw.AddColumn(QStringLiteral("甲"));
    lvw.AddRow(QStringLiteral("1"));
    lvw.AddRow(QStringLiteral("2"));
    EXPECT_FALSE(lvw.MultiSelect());
    EXPECT_TRUE(lvw.FullRowSelect());
    EXPECT_FALSE(lvw.GridLines());
    EXPECT_EQ(lvw.SelectedRow(), nullptr);

    lvw.SetMultiSelect(true);
    lvw.SetFullRowSelect(false);
    lvw.SetGridLines(true);
    EXPECT_TRUE(lvw.MultiSelect());
    EXPECT_FALSE(lvw.FullRowSelect());
    EXPECT_TRUE(lvw.GridLines());
    lvw.Row(0)->setSelected(true);
    lvw.Row(1)->setSelected(true);
    EXPECT_EQ(lvw.selectedItems().size(), 2);
    lvw.setCurrentItem(lvw.Row(1), 0, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(lvw.SelectedRow(), lvw.Row(1));

    lvw.SetMultiSelect(false);
    lvw.setCurrentItem(lvw.Row(0));
    EXPECT_EQ(lvw.selectedItems().size(), 1);
    EXPECT_EQ(lvw.SelectedRow(), lvw.Row(0));
}

QString cells(const ListView& lvw, int c)
{
    QStringList texts;
    for (int r = 0; r < lvw.RowCount(); ++r)
        texts << lvw.Text(r, c);
    return texts.join(QLatin1Char('|'));
}

// One click ascending, a second descending, on a table of columns: plain
// numbers by value, other texts as text, empty cells first and numbers
// before the texts.
TEST(ListView, ColumnSortComparesNumbersByValue)
{
    const struct {
        const char* name;
        QStringList cells;
        const char* ascending;
        const char* descending;
    } cases[] = {
        {"numbers by value", {"100", "20", "3.5", "-1", "+7", ".5"}, "-1|.5|3.5|+7|20|100", "100|20|+7|3.5|.5|-1"},
        {"texts as text", {"b", "a", "C"}, "a|b|C", "C|b|a"},
        {"dates as their text", {"2024-10-01", "2024-09-30", "2023-12-31"}, "2023-12-31|2024-09-30|2024-10-01",
         "2024-10-01|2024-09-30|2023-12-31"},
        {"empty, numbers, texts", {"x", "", "12", "45(3)", "9", " 8 "}, "| 8 |9|12|45(3)|x", "x|45(3)|12|9| 8 |"},
        {"amounts with months are texts", {"45(3)", "100(4)"}, "100(4)|45(3)", "45(3)|100(4)"},
        {"a sign alone is text", {"x", "-", "1"}, "1|-|x", "x|-|1"},
        {"a point alone is text", {"x", ".", "2"}, "2|.|x", "x|.|2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListView lvw;
        lvw.AddColumn(QStringLiteral("行"));
        lvw.AddColumn(QStringLiteral("值"));
        for (const QString& cell : c.cells)
            lvw.AddRow(QStringLiteral("r"))->setText(1, cell);
        lvw.SortByColumnClick(1);
        EXPECT_EQ(cells(lvw, 1), QString::fromUtf8(c.ascending));
        lvw.SortByColumnClick(1);
        EXPECT_EQ(cells(lvw, 1), QString::fromUtf8(c.descending));
    }
}

// Rows that compare equal keep their order both ways; rows of any item type
// take part; the selected and the current row stay selected and current.
TEST(ListView, ColumnSortIsStableAndKeepsTheSelection)
{
    ListView lvw;
    lvw.AddColumn(QStringLiteral("行"));
    lvw.AddColumn(QStringLiteral("值"));
    lvw.SetMultiSelect(true);
    for (const auto& [name, value] : {std::pair{"a", "1"}, {"b", "1"}, {"c", "0"}, {"d", "1"}})
        lvw.AddRow(QString::fromLatin1(name))->setText(1, QString::fromLatin1(value));
    auto* own = new QTreeWidgetItem(&lvw, QTreeWidgetItem::UserType + 7);
    own->setText(0, QStringLiteral("e"));
    own->setText(1, QStringLiteral("0.5"));
    lvw.Row(1)->setSelected(true);
    lvw.setCurrentItem(lvw.Row(3), 0, QItemSelectionModel::Select);

    lvw.SortByColumnClick(1);
    EXPECT_EQ(column(lvw, 0), QStringLiteral("c e a b d"));
    lvw.SortByColumnClick(1);
    EXPECT_EQ(column(lvw, 0), QStringLiteral("a b d e c"));
    QStringList selected;
    for (QTreeWidgetItem* row : lvw.selectedItems())
        selected << row->text(0);
    selected.sort();
    EXPECT_EQ(selected, (QStringList{"b", "d"}));
    ASSERT_NE(lvw.currentItem(), nullptr);
    EXPECT_EQ(lvw.currentItem()->text(0), QStringLiteral("d"));
}

QStringList wholeList(const ListView& lvw)
{
    QStringList texts;
    for (int c = 0; c < lvw.ColumnCount(); ++c)
        texts << lvw.ColumnText(c);
    for (int r = 0; r < lvw.RowCount(); ++r)
        for (int c = 0; c < lvw.ColumnCount(); ++c)
            texts << lvw.Text(r, c);
    return texts;
}

ListView* threeRows(ListView& lvw)
{
    lvw.AddColumn(QStringLiteral("用户编号"));
    lvw.AddColumn(QStringLiteral("用户名称"));
    const char* const rows[][2] = {{"A0010011", "张建国"}, {"A0010012", "李明"}, {"A0010013", "王老五"}};
    for (const auto& r : rows)
        lvw.AddRow(QString::fromUtf8(r[0]))->setText(1, QString::fromUtf8(r[1]));
    lvw.resize(480, 300);
    return &lvw;
}

// Each icon view shows the same rows, with the same selection, laid over
// the report; back in the report the columns and rows are as they were.
TEST(ListView, FourViewsOverTheSameRows)
{
    ListView lvw;
    threeRows(lvw);
    lvw.show();
    auto* icons = lvw.findChild<QListView*>(QStringLiteral("icons"));
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(lvw.View(), ListView::Report);
    EXPECT_FALSE(icons->isVisible());
    const QStringList before = wholeList(lvw);

    const struct {
        int view;
        QListView::ViewMode mode;
        QListView::Flow flow;
        int icon;
    } views[] = {
        {ListView::LargeIcons, QListView::IconMode, QListView::LeftToRight, 32},
        {ListView::SmallIcons, QListView::ListMode, QListView::LeftToRight, 16},
        {ListView::ListMode, QListView::ListMode, QListView::TopToBottom, 16},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        lvw.SetView(v.view);
        EXPECT_EQ(lvw.View(), v.view);
        EXPECT_TRUE(icons->isVisible());
        EXPECT_EQ(icons->viewMode(), v.mode);
        EXPECT_EQ(icons->flow(), v.flow);
        EXPECT_TRUE(icons->isWrapping());
        EXPECT_EQ(icons->iconSize(), QSize(v.icon, v.icon));
        EXPECT_EQ(icons->geometry(), lvw.rect());
        EXPECT_EQ(icons->model(), lvw.model());
        EXPECT_EQ(icons->selectionModel(), lvw.selectionModel());
        EXPECT_EQ(icons->model()->rowCount(), 3);
        lvw.setCurrentItem(lvw.Row(v.view));
        EXPECT_EQ(icons->currentIndex().row(), v.view);
        lvw.SetView(ListView::Report);
        EXPECT_FALSE(icons->isVisible());
        EXPECT_EQ(wholeList(lvw), before);
    }
    lvw.SetView(7);   // no such view: nothing changes
    EXPECT_EQ(lvw.View(), ListView::Report);
}

// In the small-icon view the cells are as wide as the widest row text, also
// for rows that come while it shows; a cleared list starts narrow again.
TEST(ListView, SmallIconCellsFitTheWidestText)
{
    ListView lvw;
    threeRows(lvw);
    lvw.resize(900, 300);
    lvw.SetView(ListView::SmallIcons);
    auto* icons = lvw.findChild<QListView*>(QStringLiteral("icons"));
    const QFontMetrics fm(lvw.font());
    const int before = icons->gridSize().width();
    EXPECT_GE(before, 16 + fm.horizontalAdvance(QStringLiteral("A0010011")));
    const QString longer = QStringLiteral("城东新区幸福路一百二十八号");
    lvw.AddRow(longer);
    EXPECT_GE(icons->gridSize().width(), 16 + fm.horizontalAdvance(longer));
    lvw.ClearRows();
    lvw.AddRow(QStringLiteral("1"));
    EXPECT_LT(icons->gridSize().width(), before);
}

// A row without an icon of its own shows a pictogram in the icon views.
TEST(ListView, RowsWithoutIconsShowAPictogram)
{
    ListView lvw;
    threeRows(lvw);
    lvw.SetBackColor(Qt::white);
    lvw.show();
    lvw.SetView(ListView::LargeIcons);
    lvw.clearSelection();
    auto* icons = lvw.findChild<QListView*>(QStringLiteral("icons"));
    const QModelIndex first = icons->model()->index(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return icons->visualRect(first).isValid(); }, 2000));
    const QRect cell = icons->visualRect(first);
    const QImage shot = icons->viewport()->grab().toImage();
    // The list pictogram is drawn in blue; the texts are black on white.
    int blue = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() > c.red() + 60)
                ++blue;
        }
    EXPECT_GT(blue, 50);
}

class KeyWatch : public QObject {
public:
    QList<int> released;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease)
            released << static_cast<QKeyEvent*>(e)->key();
        return false;
    }
};

// In the icon views a press, a double click, the focus and the keys work
// as in the report: the same signals, the same rows selected.
TEST(ListView, IconViewsAnswerTheMouseAndTheKeys)
{
    ListView lvw;
    threeRows(lvw);
    lvw.show();
    lvw.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lvw));
    QSignalSpy downs(&lvw, &ListView::MouseDown);
    QSignalSpy doubles(&lvw, &ListView::DblClick);
    QSignalSpy focus(&lvw, &ListView::GotFocus);
    lvw.SetView(ListView::ListMode);
    auto* icons = lvw.findChild<QListView*>(QStringLiteral("icons"));
    const QModelIndex second = icons->model()->index(1, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return icons->visualRect(second).isValid(); }, 2000));
    const QPoint at = icons->visualRect(second).center();

    QTest::mouseClick(icons->viewport(), Qt::RightButton, {}, at);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(lvw.viewport()->mapToGlobal(downs[0][1].toPoint()), icons->viewport()->mapToGlobal(at));
    EXPECT_EQ(lvw.SelectedRow(), lvw.Row(1));
    QTest::mouseDClick(icons->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(doubles.size(), 1);

    lvw.setFocus();
    EXPECT_TRUE(icons->hasFocus());
    EXPECT_GE(focus.size(), 1);
    QTest::keyClick(icons, Qt::Key_Down);
    EXPECT_EQ(lvw.currentItem(), lvw.Row(2));
    // Keys the icon view does not use reach the list's own key watchers
    // (the business window's Del on its history).
    KeyWatch watch;
    lvw.installEventFilter(&watch);
    QTest::keyClick(icons, Qt::Key_Delete);
    EXPECT_EQ(watch.released, QList<int>{Qt::Key_Delete});
    lvw.removeEventFilter(&watch);

    // Multiple selection, switched on in an icon view, works there.
    lvw.SetMultiSelect(true);
    QTest::mouseClick(icons->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_EQ(lvw.selectedItems().size(), 2);

    // Back in the report, the report has the focus again.
    lvw.SetView(ListView::Report);
    EXPECT_TRUE(lvw.hasFocus());
    EXPECT_EQ(lvw.selectedItems().size(), 2);
}

TEST(ListView, ColoursAndFontReachEveryView)
{
    ListView lvw;
    threeRows(lvw);
    auto* icons = lvw.findChild<QListView*>(QStringLiteral("icons"));
    lvw.SetBackColor(QColor(Qt::yellow));
    lvw.SetForeColor(QColor(Qt::darkBlue));
    EXPECT_EQ(lvw.BackColor(), QColor(Qt::yellow));
    EXPECT_EQ(lvw.ForeColor(), QColor(Qt::darkBlue));
    for (QWidget* w : {lvw.viewport(), icons->viewport()}) {
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(Qt::yellow));
        EXPECT_EQ(w->palette().color(QPalette::Text), QColor(Qt::darkBlue));
    }
    lvw.SetBackColor(QColor());   // no colour: nothing changes
    EXPECT_EQ(lvw.BackColor(), QColor(Qt::yellow));

    QFont f = lvw.ListFont();
    f.setPointSize(17);
    f.setItalic(true);
    lvw.SetListFont(f);
    EXPECT_EQ(lvw.ListFont().pointSize(), 17);
    EXPECT_EQ(icons->font().pointSize(), 17);
    EXPECT_TRUE(icons->font().italic());
}

}  // namespace
