// Mode 5 and every mode without a layout of its own, the work order (派工单):
// the firm's name, the title, and a frame of eight 8 mm rows holding the
// order number, the service and transaction, the subscriber's particulars,
// when and by whom the order was taken, the terminal address (old and new for
// a relocation), the remark, the signatures, and the office's stamp place with
// today's date. On a pre-printed form only the firm's name and the content are
// printed, at the same places.
#include "platform/printer/Printer.h"
#include "printing/LayoutKit.h"

namespace basPrintTv {

namespace {

using namespace kit;

const QString kRelocation = QStringLiteral("迁移");

// The fixed texts before the address rows, in the order they are drawn.
constexpr Place kHeadLabels[] = {
    {"工单编号:", 1, 16}, {"服务类型:", 50, 16}, {"业务类别:", 95, 16},
    {"用户名称", 2, 27},  {"用户编号", 82, 27},  {"联系人", 2, 34},     {"联系电话", 82, 34},
    {"终端数", 2, 42},    {"选通数", 82, 42},    {"受理时间", 2, 50},   {"受理人", 82, 50},
    {"预约完工日", 2, 58}, {"实际完工日", 82, 58},
};
// After the address rows: the remark and the two signatures.
constexpr Place kFootLabels[] = {{"备 注", 2, 82}, {"施工员签字:", 2, 92}, {"用户签字:", 80, 92}};

// Items 1 to 12: where each is printed (13, a relocation's new address, below).
constexpr struct { int position; double x, y; } kItems[] = {
    {1, 25, 16},  {2, 75, 16},   {3, 120, 16}, {4, 32, 27},  {5, 112, 27}, {6, 32, 34},
    {7, 112, 34}, {8, 32, 42},   {9, 112, 42}, {10, 32, 50}, {11, 112, 50}, {12, 32, 66},
};

// The frame's top and its eight rows.
constexpr double kTop = 24, kRow = 8, kWidth = 160;

void printItem(int position, double x, double y)
{
    Statement([&] { Text(x, y, ItemText(Item(position))); });
}

}  // namespace

void PrintPaiGongDan()
{
    // The head: a failure here (the printer, the title) ends the layout and
    // reaches the caller.
    FirmLine(2);
    if (!bTaoDa) {
        SetFont(14, true);
        Centred(0, kWidth, 4, Title(QStringLiteral("派工单"), QStringLiteral("派 工 单")));
    }

    // From here a failing statement is skipped.
    Statement([] { SetFont(11); });
    bool relocation = false;
    Statement([&] { relocation = ItemText(Item(3)) == kRelocation; });

    if (!bTaoDa) {
        Statement([] { SetPen(2 * sngScale); });
        Statement([] { Box(0, kTop, kWidth, kTop + 8 * kRow); });
        // The grid keeps its hairline at every zoom.
        Statement([] { SetPen(1); });
        for (int i = 1; i <= 7; ++i)
            Statement([&] { Line(0, kTop + kRow * i, kWidth, kTop + kRow * i); });
        Statement([] { Line(30, kTop, 30, kTop + 8 * kRow); });
        Statement([] { Line(80, kTop, 80, kTop + 5 * kRow); });
        Statement([] { Line(110, kTop, 110, kTop + 5 * kRow); });

        Labels(kHeadLabels);
        if (relocation)
            Labels({{"原终端地址", 2, 66}, {"新终端地址", 2, 74}});
        else
            Labels({{"终端地址", 2, 66}});
        Labels(kFootLabels);
        Statement([] { SetBold(true); });
        Labels({{"收费处盖章:", 118, 99}});
        Statement([] { Text(118, 106, TodayText(QStringLiteral("yyyy-mm-dd"))); });
    }

    Statement([] { SetBold(false); });
    for (const auto& it : kItems)
        printItem(it.position, it.x, it.y);
    if (relocation)
        printItem(13, 32, 74);
}

}  // namespace basPrintTv
