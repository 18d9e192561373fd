#pragma once
// The report-style list every list window of the program shows (the result
// list, the saved queries, the business window's charge history, …): a
// QTreeWidget without a tree, one row per item, the first column the item's
// text and the further columns its sub-items. The main window's list pop-up
// menu (views, colours, fonts, grid lines, subtotals, printing and export)
// acts on this one class.
#include <QTreeWidget>
#include <QVariant>

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    // The list's title for the list commands (print title, export name).
    QVariant Tag;
};
