/*
 * Drawing helpers shared by the layouts: millimetre positions from the layout origin become twips
 * on the bound surface objOut, through the offsets sngLeft and sngTop and the scale sngScale.
 * Content items are read by 1-based position from cItems, and name/amount pairs from item 10 on
 * are laid out in a band that tightens as rows are added. Every drawing call goes through Out(),
 * so nothing draws while no surface is bound.
 */
#include "printing/LayoutKit.h"

#include <algorithm>

#include "core/common/AppError.h"
#include "core/common/Today.h"
#include "core/common/VbConv.h"
#include "core/common/FirmName.h"
#include "platform/money/Money.h"
#include "platform/printer/Printer.h"
#include "platform/settings/Settings.h"

namespace basPrintTv::kit {

platform::Printer& Out()
{
    if (!objOut)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("对象变量未设置"));
    return *objOut;
}

double Mm(double mm) { return mm * kTwipsPerMm * sngScale; }
double X(double xMm) { return Mm(sngLeft) + Mm(xMm); }
double Y(double yMm) { return Mm(sngTop) + Mm(yMm); }

void SetFont(float points, bool bold, bool underline)
{
    platform::Printer& out = Out();
    // Font points follow the scale so text keeps its size relative to the lines at every zoom.
    out.SetFontSize(points * sngScale);
    out.SetFontBold(bold);
    out.SetFontUnderline(underline);
}

void SetBold(bool on) { Out().SetFontBold(on); }

void SetPen(double width) { Out().SetDrawWidth(vb::CInt(width)); }

void Text(double xMm, double yMm, const QString& text) { PrintAt(X(xMm), Y(yMm), text); }

void Centred(double x0Mm, double wMm, double yMm, const QString& text)
{
    // The text's width is measured in the current font; text wider than the band starts left of
    // x0Mm.
    PrintAt(X(x0Mm) + (Mm(wMm) - Out().TextWidth(text)) / 2, Y(yMm), text);
}

void Line(double x1Mm, double y1Mm, double x2Mm, double y2Mm) { Out().Line(X(x1Mm), Y(y1Mm), X(x2Mm), Y(y2Mm)); }

void Box(double x1Mm, double y1Mm, double x2Mm, double y2Mm)
{
    Out().Line(X(x1Mm), Y(y1Mm), X(x2Mm), Y(y2Mm), true);
}

QVariant Item(int position)
{
    // Positions start at 1, so 0 and anything past the end of the list raise error 9.
    if (position < 1 || position > cItems.size())
        throw AppError(9, QStringLiteral("下标越界"));
    return cItems.at(position - 1);
}

QString Title(const QString& key, const QString& defaultValue)
{
    return GetSetting(QStringLiteral("Kestrune"), QStringLiteral("Print"), key, defaultValue);
}

void FirmLine(double yMm)
{
    Out().SetFontSize(9 * sngScale);
    Out().SetFontUnderline(false);
    Text(0, yMm, modFunctions::FirmName());
}

QString Words(double amount) { return platform::MoneyToCapital(amount); }

QString TodayText(const QString& pattern) { return vb::Format(core::Today(), pattern); }

// Row r holds items 10 + 2r and 11 + 2r: 10 or 11 items give one row, 12 or 13 give two, 9 or
// fewer give none.
int PairRows(int itemCount) { return itemCount > 9 ? (itemCount - 8) / 2 : 0; }

double PairPitch(int rows, double bandMm)
{
    constexpr double kPitch = 4.5;
    // With 7 rows in an 18 mm band the pitch is 18 / 6 = 3 mm, so the font becomes 10 × 3 / 3.6 ≈
    // 8.3 points.
    return rows > 1 ? std::min(kPitch, bandMm / (rows - 1)) : kPitch;
}

float PairFontSize(double pitchMm)
{
    constexpr double kLine = 3.6;
    return float(pitchMm < kLine ? 10 * pitchMm / kLine : 10);
}

void PairRowsAt(double xNameMm, double xAmountMm, double yMm, double bandMm)
{
    const int rows = PairRows(int(cItems.size()));
    const double pitch = PairPitch(rows, bandMm);
    const float size = PairFontSize(pitch);
    // The font is changed only when it shrinks, and then put back to 10 after the rows.
    if (size < 10)
        Statement([&] { SetFont(size); });
    for (int r = 0; r < rows; ++r) {
        const double y = yMm + r * pitch;
        const int name = 10 + 2 * r;
        Statement([&] { Text(xNameMm, y, ItemText(Item(name))); });
        // On an even item count the last row's amount position is past the list; Item raises error
        // 9 and the skip rule leaves the name alone on its row.
        Statement([&] { Text(xAmountMm, y, ItemText(Item(name + 1))); });
    }
    if (size < 10)
        Statement([] { SetFont(10); });
}

}  // namespace basPrintTv::kit
