// Mode 1, the registration form (用户登记表): the firm's name, the title, a
// ruled box of 100 × 40 mm with six labelled fields and the address below
// them. On a pre-printed form only the firm's name and the content are
// printed, at the same places. Every statement is skipped when it fails, so a
// short content list leaves its places empty.
#include "platform/printer/Printer.h"
#include "printing/LayoutKit.h"

namespace basPrintTv {

namespace {

using namespace kit;

// The labels, left column at x 2 and right column at x 52.
constexpr Place kLabels[] = {
    {"流 水 号", 2, 1},  {"用户编号", 52, 1}, {"姓    名", 2, 10}, {"联系电话", 52, 10},
    {"接收终端", 2, 18}, {"登记日期", 52, 18}, {"接收地址:", 2, 26},
};

// Items 1 to 6: each a millimetre below its label, indented past it.
constexpr struct { int position; double x, y; } kItems[] = {
    {1, 2, 2}, {2, 52, 2}, {3, 2, 11}, {4, 52, 11}, {5, 2, 19}, {6, 52, 19},
};

// Characters on the address's first line, beside its label.
constexpr int kAddressFirstLine = 21;

// UTF-16 length of the first n characters of text: a character outside the
// basic plane counts once and is never cut in half.
qsizetype firstCharacters(const QString& text, int n)
{
    qsizetype i = 0;
    for (int counted = 0; counted < n && i < text.size(); ++counted)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    return i;
}

// Ten capital A's in the current font: the data's indent grows and shrinks
// with the font, so it keeps clear of the labels at every preview zoom.
double indent() { return 10 * Out().TextWidth(QStringLiteral("A")); }

}  // namespace

void PrintDengJiBiao()
{
    Statement([] { FirmLine(-7); });
    if (!bTaoDa) {
        Statement([] { SetFont(14); });
        Statement([] { Centred(0, 100, -8, Title(QStringLiteral("用户登记表"), QStringLiteral("用 户 登 记 表"))); });
        Statement([] { SetPen(2 * sngScale); });
        Statement([] { Box(0, 0, 100, 40); });
        for (double y : {8.0, 16.0, 24.0})
            Statement([&] { Line(0, y, 100, y); });
        for (double x : {17.0, 50.0, 67.0})
            Statement([&] { Line(x, 0, x, 24); });
    }
    Statement([] { SetFont(10); });
    if (!bTaoDa) {
        Labels(kLabels);
    }
    for (const auto& it : kItems)
        Statement([&] { PrintAt(X(it.x) + indent(), Y(it.y), ItemText(Item(it.position))); });

    // The address: as much as fits beside its label, the rest on the line
    // below from the box's left edge (an empty text when it all fitted).
    Statement([] {
        const QString address = ItemText(Item(7));
        PrintAt(X(2) + indent(), Y(27), address.left(firstCharacters(address, kAddressFirstLine)));
    });
    Statement([] {
        const QString address = ItemText(Item(7));
        Text(2, 35, address.mid(firstCharacters(address, kAddressFirstLine)));
    });
}

}  // namespace basPrintTv
