#pragma once
// What the initial-entry window's record files share.
#include <QString>
#include <QVariant>

#include <memory>

#include "core/common/AppError.h"
#include "core/common/StoredText.h"

namespace startwin {

// A recordset the window could not open: the handler reports it and does nothing.
template <typename T>
T& Need(const std::shared_ptr<T>& p)
{
    if (!p)
        throw AppError(AppError::errObjectNotSet, QStringLiteral("对象变量未设置"));
    return *p;
}

// A stored text, "" for Null.
using core::Text;

}  // namespace startwin
