// Modes 2 and 3, one line of a record card: the business record (date,
// transaction, service) and the payment record (date, period, service,
// amount, late fee, operator). The same sheet goes through the printer once
// per event, so only the line iCardLine carries content; on blank paper the
// whole card is ruled around it. No title, no firm's name, and the lines keep
// the pen the surface has. Every statement is skipped when it fails.
#include "platform/Error.h"
#include "printing/LayoutKit.h"

namespace basPrintTv {

namespace {

using namespace kit;

// Business record: six rows of 8 mm under no head, three columns.
constexpr int kBusinessRows = 6;
constexpr double kBusinessRow = 8, kBusinessWidth = 100;

// Payment record: a head row of 10 mm, then sixteen rows of 6 mm, one for
// each line number the business window hands out (0 to 15).
constexpr int kPaymentRows = 16;
constexpr double kPaymentHead = 10, kPaymentRow = 6, kPaymentWidth = 120;
constexpr double kPaymentHeight = kPaymentHead + kPaymentRows * kPaymentRow;

struct Head {
    const char* text;
    double x;
};
constexpr Head kPaymentHeads[] = {
    {"交费时间", 4}, {"服 务 期 限", 35}, {"项目", 72}, {"金额", 83}, {"滞纳金", 97}, {"经手", 110},
};

// An amount in two decimals; what is not a number prints as it stands.
QString amountText(const QVariant& item)
{
    try {
        return Amount00(item);
    } catch (const platform::NumberedError& e) {
        if (e.Number() != 13)
            throw;
        return ItemText(item);
    }
}

}  // namespace

void PrintYeWuJiLuHang()
{
    Statement([] { SetFont(10); });
    if (!bTaoDa) {
        const double height = kBusinessRows * kBusinessRow;
        Statement([&] { Box(0, 0, kBusinessWidth, height); });
        for (int i = 1; i < kBusinessRows; ++i)
            Statement([&] { Line(0, kBusinessRow * i, kBusinessWidth, kBusinessRow * i); });
        for (double x : {33.0, 66.0})
            Statement([&] { Line(x, 0, x, height); });
    }
    const double y = kBusinessRow * iCardLine + 2;
    Statement([&] { Text(1, y, ItemText(Item(1))); });
    Statement([&] { Text(35, y, ItemText(Item(2))); });
    Statement([&] { Text(68, y, ItemText(Item(3))); });
}

void PrintJiaoFeiJiLuHang()
{
    Statement([] { SetFont(10); });
    if (!bTaoDa) {
        Statement([] { Box(0, 0, kPaymentWidth, kPaymentHeight); });
        for (int i = 0; i < kPaymentRows; ++i) {
            const double y = kPaymentHead + kPaymentRow * i;
            Statement([&] { Line(0, y, kPaymentWidth, y); });
        }
        for (double x : {25.0, 70.0, 80.0, 95.0, 108.0})
            Statement([&] { Line(x, 0, x, kPaymentHeight); });
        for (const Head& h : kPaymentHeads)
            Statement([&] { Text(h.x, 3, QString::fromUtf8(h.text)); });
    }
    const double y = kPaymentRow * iCardLine + kPaymentHead + 2;
    Statement([&] { Text(1, y, ItemText(Item(1))); });
    Statement([&] { Text(27, y, ItemText(Item(2))); });
    Statement([&] { Text(72, y, ItemText(Item(3))); });
    Statement([&] { Text(81, y, amountText(Item(4))); });
    Statement([&] { Text(96, y, amountText(Item(5))); });
    Statement([&] { Text(109, y, ItemText(Item(6))); });
}

}  // namespace basPrintTv
