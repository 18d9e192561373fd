#include "platform/Error.h"

namespace platform {

NumberedError::NumberedError(int number, QString description)
    : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8())
{
}

NumberedError::NumberedError(int number, QString description, QByteArray what)
    : m_number(number), m_description(std::move(description)), m_what(std::move(what))
{
}

}  // namespace platform
