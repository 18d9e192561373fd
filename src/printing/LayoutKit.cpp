#include "printing/LayoutKit.h"

#include "core/common/AppError.h"
#include "core/common/Today.h"
#include "core/common/VbConv.h"
#include "core/common/modFunctions.h"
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
    out.SetFontSize(points * sngScale);
    out.SetFontBold(bold);
    out.SetFontUnderline(underline);
}

void SetBold(bool on) { Out().SetFontBold(on); }

void SetPen(double width) { Out().SetDrawWidth(vb::CInt(width)); }

void Text(double xMm, double yMm, const QString& text) { PrintAt(X(xMm), Y(yMm), text); }

void Centred(double x0Mm, double wMm, double yMm, const QString& text)
{
    PrintAt(X(x0Mm) + (Mm(wMm) - Out().TextWidth(text)) / 2, Y(yMm), text);
}

void Line(double x1Mm, double y1Mm, double x2Mm, double y2Mm) { Out().Line(X(x1Mm), Y(y1Mm), X(x2Mm), Y(y2Mm)); }

void Box(double x1Mm, double y1Mm, double x2Mm, double y2Mm)
{
    Out().Line(X(x1Mm), Y(y1Mm), X(x2Mm), Y(y2Mm), true);
}

QVariant Item(int position)
{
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

}  // namespace basPrintTv::kit
