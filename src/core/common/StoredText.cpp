/*
 * Reads stored values as display text, with Null and invalid ones as empty.
 */
#include "core/common/StoredText.h"

namespace core {

QString Text(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

}  // namespace core
