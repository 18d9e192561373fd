// Mode 4, the receipt (收费专用收据): title, the date line, the subscriber's
// particulars above a framed table of the charged items, the amount paid in
// words and figures, the remark, and the foot with the operator and the
// receipt's condition. On a pre-printed form only the date line and the
// content are printed, at the same places.
#include <QDate>

#include "core/common/Today.h"
#include "platform/printer/Printer.h"
#include "printing/LayoutKit.h"

namespace basPrintTv {

namespace {

using namespace kit;

// The fixed texts, in the order they are drawn.
constexpr Place kLabels[] = {
    {"项            目", 25, 33}, {"金     额", 105, 33},
    {"用户编号:", 0, 19}, {"用户名称:", 60, 19}, {"用户地址:", 0, 24},
    {"收费流水号:", 105, 19}, {"用户类型:", 105, 24},
    {"实缴(大写):", 2, 65}, {"(小写):", 98, 65}, {"备 注:", 2, 71},
    {"制 票:", 2, 77.5}, {"收费员:", 70, 77.5}, {"收款单位:", 108, 77.5},
    {"说 明: 本收据经收款员盖章方为有效。", 2, 83},
};

// The table's frame: its top at 30 mm, 2569 twips high, so that the foot
// rows at 77.5 and 83 mm stand below it.
constexpr double kTop = 30;
constexpr double kBottom = kTop + 2569 / kTwipsPerMm;

constexpr Rule kRules[] = {
    {0, 38.5, 140, 38.5},   // under the column heads
    {0, 64, 140, 64},       // above the amount row
    {0, 70, 140, 70},       // above the remark row
    {84, kTop, 84, 64},     // between the item and amount columns
};

// Items 1 to 9: where each is printed.
constexpr struct { int position; double x, y; } kItems[] = {
    {1, 20, 19}, {2, 80, 19}, {3, 125, 19}, {4, 20, 24}, {5, 125, 24},
    {6, 22, 65}, {7, 118, 65},   // bold: the amount paid
    {8, 22, 71}, {9, 22, 77.5},
};

QString defaultTitle() { return QString::number(core::Today().year()) + QStringLiteral(" 年 有 线 电 视 收 费 专 用 收 据"); }

}  // namespace

void PrintShouJu()
{
    const QString titleKey = QStringLiteral("收费单");

    // The head: a failure here (the printer, the title, the date line) ends
    // the layout and reaches the caller. The title keeps the surface's weight.
    platform::Printer& out = Out();
    out.SetFontSize(9 * sngScale);
    out.SetFontUnderline(false);
    if (!bTaoDa) {
        out.SetFontSize(16 * sngScale);
        out.SetFontUnderline(true);
        const double width = out.TextWidth(Title(titleKey, defaultTitle()));
        PrintAt(X(0) + (Mm(145) - width) / 2, Y(5), Title(titleKey, defaultTitle()));
    }
    SetFont(10);
    Text(60, 12, QLatin1Char('(') + TodayText(QStringLiteral("yyyy年mm月dd日")) + QLatin1Char(')'));

    // From here a failing statement is skipped.
    if (!bTaoDa) {
        Statement([] { SetPen(2 * sngScale); });
        Statement([] { Box(0, kTop, 140, kBottom); });
        Statement([] { SetPen(1); });
        Rules(kRules);
    }
    Statement([] { SetFont(10); });
    if (!bTaoDa) {
        Labels(kLabels);
    }

    for (const auto& it : kItems) {
        if (it.position == 6)
            Statement([] { SetBold(true); });
        if (it.position == 8)
            Statement([] { SetBold(false); });
        Statement([&] { Text(it.x, it.y, ItemText(Item(it.position))); });
    }

    // The charged items, two positions a row from 10 mm below the frame top:
    // five rows fit above the line at 64 mm; more are drawn closer.
    PairRowsAt(5, 110, kTop + 10, 18);
}

}  // namespace basPrintTv
