#pragma once
// The layout of a recordset table printout: everything the layout panel holds
// that the drawing of a page and the printing read. The panel copies its
// boxes and lists into this in one place (and shows it in one place); the
// drawing, the printing and the renderer take it, never a widget.
//
// Units: titleSize and fontSize are points; rowHei and rect twips; top, left,
// row1 and col1 screen pixels (the drawing scales them to its target).
#include <QList>
#include <QString>

namespace tableprint {

struct TableLayout {
    // The values of the nine boxes, as the bars set them (box = bar maximum
    // − bar position + 1); the defaults are the values at the bars' initial
    // positions.
    double titleSize = 15;   // 标题大小
    double fontSize = 10;    // 内容大小
    double rows = 41;        // 每页行数
    double top = 21;         // 上边距
    double left = 21;        // 左边距
    double rowHei = 301;     // 行高
    double row1 = 2;         // 行距
    double col1 = 2;         // 列距
    double rect = 51;        // 方框 (corner rounding)

    // The six check boxes.
    bool grid = false;       // 方框
    bool verLines = true;    // 竖线
    bool horLines = true;    // 横线
    bool border = true;      // 边框
    bool wrap = true;        // 打印内容自动换行
    bool titleP1 = false;    // 仅第一页打印标题

    // The texts: title, the line under it (left, right), the text below the
    // table.
    QString sTitle, s1, s2, s3;

    // The columns, one entry per field of the recordset in field order:
    // widths in twips ("1440,800,..."; an entry that does not start with a
    // number is width 0), alignments (0 left, 1 centred, 2 right) and which
    // fields print.
    QString sColWidStr;
    QString sColAlignStr;
    QList<bool> printed;
    // The order the columns print in, as the result list shows them: field
    // positions (empty: field order; fields left out follow in field order).
    QList<int> order;

    // The page shown, counted from 1, and the preview's zoom divisor.
    long PageNumber = 1;
    double Bi = 1;
};

}  // namespace tableprint
