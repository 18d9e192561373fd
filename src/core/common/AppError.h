#pragma once
#include <QString>

#include "platform/Error.h"

// A numbered failure of the program's own code (a conversion overflow, an
// expression that cannot be read, a check that fails). The database layer
// has its own dao::DaoError; both go to ShowErr by number and description.
struct AppError : platform::NumberedError {
    using platform::NumberedError::NumberedError;

    // Numbers shared by the program's own checks.
    enum { errInvalidCall = 5, errOverflow = 6, errTypeMismatch = 13, errObjectNotSet = 91 };
};
