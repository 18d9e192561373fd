#pragma once
// A value read from the database as the windows show it.
#include <QString>
#include <QVariant>

namespace core {

// A stored value as text: "" for Null (and for no value at all), otherwise
// the value's own text.
QString Text(const QVariant& value);

}  // namespace core
