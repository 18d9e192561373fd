/*
 * Decides without widgets which key releases in the serial and number boxes count as edits, and
 * builds the ordered look-ups of a subscriber search. The window feeds released keys to the three
 * key predicates; SearchChainSteps turns the box texts and their typing order into the steps it
 * runs, stopping at the first that finds someone. RemainingMonths counts whole months of service
 * left.
 */
#include "business/StartKeysRules.h"

#include <Qt>

namespace business {

bool NumberBoxIgnores(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Select:
        return true;
    default:
        return false;
    }
}

// A changed text outranks every other test: even a bare modifier release counts as an edit when
// the text moved. A plain key that changed nothing counts only when it was pressed as a command.
bool ReleaseTypedNothing(int key, bool pressedAsCommand, bool textChanged)
{
    if (textChanged)
        return false;
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return pressedAsCommand;
    }
}

bool SerialBoxIgnores(int key)
{
    // Left is passed over in the serial box only; the number box treats it as an edit.
    return key == Qt::Key_Left || NumberBoxIgnores(key);
}

namespace {

QString BoxText(const SearchInput& in, SearchBox box)
{
    switch (box) {
    case SearchBox::Number: return in.number;
    case SearchBox::Serial: return in.serial;
    case SearchBox::Name: return in.name;
    case SearchBox::Phone: return in.phone;
    case SearchBox::Id: return in.id;
    case SearchBox::Address: return in.address;
    }
    // Reached only for a value outside the enum.
    return QString();
}

// The look-ups of one box with its text.
QList<SearchStep> BoxSteps(SearchBox box, const QString& value)
{
    switch (box) {
    case SearchBox::Number: return {{QStringLiteral("用户编号"), value, false}};
    case SearchBox::Serial: return {{QStringLiteral("流水号"), value, false}};
    // The name is tried as typed first, then anywhere in the field; the address is only ever
    // searched as a part.
    case SearchBox::Name: return {{QStringLiteral("用户名称"), value, false}, {QStringLiteral("用户名称"), value, true}};
    case SearchBox::Phone: return {{QStringLiteral("电话号码"), value, false}};
    case SearchBox::Id: return {{QStringLiteral("身份证号"), value, false}};
    case SearchBox::Address: return {{QStringLiteral("用户地址"), value, true}};
    }
    return {};
}

}  // namespace

QList<SearchStep> SearchChainSteps(const SearchInput& in)
{
    QList<SearchStep> typed;
    QList<SearchBox> seen;
    // Walks from the end, so the box typed last is looked up first. Empty boxes are skipped, as is
    // a box listed again. Typed [Name, Address] gives the steps address-contains, name-equals,
    // name-contains.
    for (auto box = in.typed.crbegin(); box != in.typed.crend(); ++box) {
        const QString value = BoxText(in, *box);
        if (value.isEmpty() || seen.contains(*box))
            continue;
        seen.append(*box);
        typed += BoxSteps(*box, value);
    }
    if (!typed.isEmpty())
        return typed;

    // Number, serial and name are always looked up by equality, even when empty, so an empty box
    // matches only an empty field. The other steps are added only for boxes that hold text.
    QList<SearchStep> steps = {
        {QStringLiteral("用户编号"), in.number, false},
        {QStringLiteral("流水号"), in.serial, false},
        {QStringLiteral("用户名称"), in.name, false},
    };
    if (!in.phone.isEmpty())
        steps.append({QStringLiteral("电话号码"), in.phone, false});
    if (!in.id.isEmpty())
        steps.append({QStringLiteral("身份证号"), in.id, false});
    if (!in.name.isEmpty())
        steps.append({QStringLiteral("用户名称"), in.name, true});
    if (!in.address.isEmpty())
        steps.append({QStringLiteral("用户地址"), in.address, true});
    return steps;
}

int RemainingMonths(const QString& status, const QDate& serviceEnd, const QDate& today)
{
    if (status != QStringLiteral("未报停") || !serviceEnd.isValid() || !today.isValid())
        return 0;
    // Days are ignored: a service end in March of next year seen in November gives 12 + (3 − 11) =
    // 4. An end before today's month gives a negative count.
    return 12 * (serviceEnd.year() - today.year()) + (serviceEnd.month() - today.month());
}

}  // namespace business
