// The list view every list window shares: headers and rows as the list
// windows number them, a row's tooltip and tag, the alternating column sort,
// and the switches the list pop-up menu toggles.
#include <gtest/gtest.h>

#include <QHeaderView>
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
    EXPECT_EQ(column(lvw, 1), QStringLiteral("10 2 3"));   // texts, not numbers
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

}  // namespace
