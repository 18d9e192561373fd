// Mode 10, the operator firm's invoice (收费专用发票). The paper carries its
// own labels: on blank paper only the firm's name, a title and one rectangle
// are added to the data. Besides the content list it prints the business
// window's values copied with the document (basPrintTv::invoice), and it
// works the amount paid out again from the total and the discount.
#include <QDate>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/common/Today.h"
#include "core/common/VbConv.h"
#include "platform/printer/Printer.h"
#include "printing/LayoutKit.h"

namespace basPrintTv {

namespace {

using namespace kit;

// The places the paper has for the charged items.
struct ItemPlace {
    double x, y;
};
constexpr ItemPlace kSetUp{25, 47};          // 安装费, 初装费, 入网费
constexpr ItemPlace kSuspension{25, 59};     // 报停费, 复机费, 恢复费
constexpr ItemPlace kRelocation{25, 53};     // 迁移费
constexpr ItemPlace kMaintenance{72, 47};    // 维护费, 收视费
constexpr ItemPlace kLateFee{72, 59};        // 滞纳金
constexpr ItemPlace kOthers{135, 59};        // every other numeric pair

void setSize(float points) { Out().SetFontSize(points * sngScale); }

// An item that reads as one number as it stands, blanks around it allowed
// ("12.00", "-5"); a name, an empty text or a Null does not.
bool numeric(const QVariant& item, double* value)
{
    switch (item.typeId()) {
    case QMetaType::QString: {
        bool ok = false;
        *value = item.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(*value);
    }
    case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        *value = item.toDouble();
        return true;
    default:
        return false;
    }
}

bool startsWithAny(const QString& head, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (head == QString::fromUtf8(name))
            return true;
    return false;
}

// A number rounded to 15 significant digits, as its decimal text reads:
// 60.3 − 0.1 is 60.2, not 60.199999999999996.
double significant15(double value) { return QString::number(value, 'g', 15).toDouble(); }

// The charged items. Every position from 10 on is looked at by its first
// three characters (amounts too: they never match a name); the amount after
// a name goes to the place the paper has for it. The pairs without a place
// of their own share one cell: one amount prints as it is, several as their
// sum, so that the cells add up to the amount paid.
void printChargedItems()
{
    std::vector<QVariant> others;
    double othersSum = 0;
    const int count = int(cItems.size());
    for (int i = 10; i <= count; ++i) {
        const auto printNext = [i](const ItemPlace& at) {
            Statement([&] { Text(at.x, at.y, ItemText(Item(i + 1))); });
        };
        QString head;
        Statement([&] { head = ItemText(Item(i)).left(3); });
        if (startsWithAny(head, {"安装费", "初装费", "入网费"}))
            printNext(kSetUp);
        else if (startsWithAny(head, {"报停费", "复机费", "恢复费"}))
            printNext(kSuspension);
        else if (startsWithAny(head, {"迁移费"}))
            printNext(kRelocation);
        else if (startsWithAny(head, {"滞纳金"}))
            Statement([] { Text(kLateFee.x, kLateFee.y, vb::Format(invoice.sngXieNaJing, QStringLiteral("0.00"))); });
        else if (startsWithAny(head, {"维护费", "收视费"}))
            printNext(kMaintenance);
        else {
            Statement([&] {
                const QVariant amount = Item(i + 1);
                double value = 0;
                if (numeric(amount, &value)) {
                    others.push_back(amount);
                    othersSum += value;
                }
            });
        }
    }
    if (others.size() == 1)
        Statement([&] { Text(kOthers.x, kOthers.y, ItemText(others.front())); });
    else if (others.size() > 1)
        Statement([&] { Text(kOthers.x, kOthers.y, vb::Format(significant15(othersSum), QStringLiteral("0.00"))); });
}

}  // namespace

void PrintFaPiao()
{
    // The whole invoice skips a failing statement, its head included.
    Statement([] { FirmLine(-7); });
    if (!bTaoDa) {
        // Only the size: the weight stays as the surface has it.
        Statement([] { setSize(14); });
        Statement([] { Centred(0, 154, 0, Title(QStringLiteral("收费单"), QStringLiteral("Orvandel收费专用发票"))); });
        Statement([] { SetPen(2 * sngScale); });
        Statement([] { Box(0, 21, 154, 83); });
    }
    Statement([] { setSize(10); });

    // The day of issue in three cells, without leading zeros.
    Statement([] { Text(60, 17, QString::number(core::Today().year())); });
    Statement([] { Text(72, 17, QString::number(core::Today().month())); });
    Statement([] { Text(80, 17, QString::number(core::Today().day())); });

    Statement([] { Text(115, 34, ItemText(Item(1))); });
    Statement([] { Text(25, 23, ItemText(Item(2))); });
    Statement([] { Text(115, 23, ItemText(Item(5))); });
    Statement([] { Text(72, 34, invoice.cboQiYi); });
    Statement([] { Text(115, 28, invoice.txtDSxuantong); });
    Statement([] { Text(25, 28, ItemText(Item(4))); });

    // The amount paid: the total due less the discount, each the leading
    // number of its box.
    Statement([] {
        const double paid = significant15(vb::Val(invoice.lblYWjifeiSUM) - vb::Val(invoice.txtYouHui));
        Statement([&] { Text(25, 64, Words(paid)); });
        Statement([&] { Text(120, 64, vb::Format(paid, QStringLiteral("0.00"))); });
    });

    Statement([] { Text(125, 84, ItemText(Item(9))); });
    Statement([] {
        Text(80, 71, invoice.dateEnd.isValid() ? invoice.dateEnd.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    });
    Statement([] { Text(80, 75, invoice.dtpDSEnd); });
    // The level's fee is a Single in the window: its general text has up to
    // seven significant digits.
    Statement([] { Text(135, 47, vb::CStr(float(invoice.sngWeiHuFei))); });

    printChargedItems();
}

}  // namespace basPrintTv
