// Mode 8, the charge detail (收费详单): title, issue date, a framed head with
// the subscriber's particulars, the charged items beside the vertical caption,
// the amount paid in words and figures, the remark, and the foot. On a
// pre-printed form only the date and the content are printed, at the same
// places.
#include <QDate>

#include "core/common/Today.h"
#include "platform/printer/Printer.h"
#include "printing/LayoutKit.h"

namespace basPrintTv {

namespace {

using namespace kit;

// The fixed texts, in the order they are drawn.
constexpr Place kLabels[] = {
    {"收", 3, 37}, {"费", 3, 45}, {"详", 3, 53}, {"单", 3, 61},
    {"开票日期:", 1, 11}, {"用户编号:", 1, 17}, {"用户名称:", 47, 17}, {"用户地址:", 1, 24.5},
    {"收费流水号:", 95, 17}, {"用户类型:", 95, 24.5}, {"实缴(大写):", 2, 71}, {"(小写):", 85, 71},
    {"备 注:", 1, 78}, {"收费员:", 1, 86}, {"复核员:", 50, 86}, {"收款单位:", 96, 86},
};

// The head's rules, under the rectangle (0, 15)–(140, 85).
constexpr Rule kRules[] = {
    {0, 22.5, 140, 22.5},   // under the number and name row
    {0, 30, 140, 30},       // under the address and level row
    {0, 69, 140, 69},       // above the amount row
    {0, 77, 140, 77},       // above the remark row
    {12, 30, 12, 69},       // right edge of the caption column
    {46, 15, 46, 22.5},     // after the subscriber number
    {94, 15, 94, 30},       // before the charge number and the level
};

// Items 1 to 9: where each is printed.
constexpr struct { int position; double x, y; } kItems[] = {
    {1, 20, 17}, {2, 63, 17}, {3, 115, 17}, {4, 20, 24.5}, {5, 115, 24.5},
    {6, 27, 71}, {7, 105, 71},   // bold: the amount paid
    {8, 18, 78}, {9, 20, 86},
};

QString defaultTitle() { return QString::number(core::Today().year()) + QStringLiteral(" 年 有 线 电 视 收 费 专 用 收 据"); }

void printItem(int position, double x, double y)
{
    Statement([&] { Text(x, y, ItemText(Item(position))); });
}

}  // namespace

void PrintXiangDan()
{
    const QString titleKey = QStringLiteral("收费单");

    // The head: a failure here (the printer, the title) ends the layout and
    // reaches the caller.
    SetFont(9);
    if (!bTaoDa) {
        SetFont(16, true, true);
        const double width = Out().TextWidth(Title(titleKey, defaultTitle()));
        PrintAt(X(0) + (Mm(145) - width) / 2, Y(3), Title(titleKey, defaultTitle()));
    }
    SetFont(10);

    // From here a failing statement is skipped.
    const double top = 15;
    if (!bTaoDa) {
        Statement([] { SetPen(2 * sngScale); });
        Statement([&] { Box(0, top, 140, 85); });
        Statement([] { SetPen(1); });
        Rules(kRules);
    }
    Statement([] { SetFont(10); });
    if (!bTaoDa) {
        Labels(kLabels);
    }
    Statement([] { Text(22, 11, TodayText(QStringLiteral("yyyy年mm月dd日"))); });

    for (const auto& it : kItems) {
        if (it.position == 6)
            Statement([] { SetBold(true); });
        if (it.position == 8)
            Statement([] { SetBold(false); });
        printItem(it.position, it.x, it.y);
    }

    // The charged items, two positions a row from 20 mm below the frame top:
    // seven rows fit above the line at 69 mm; more are drawn closer.
    PairRowsAt(15, 80, top + 20, 27);
}

}  // namespace basPrintTv
