/*
 * Turns any caught exception into a number and a text: a NumberedError gives its own, another
 * std::exception gives 0 and its what() read as UTF-8.
 */
#include "platform/Error.h"

namespace platform {

// m_what is built from m_description after the move into it, which works only while m_description
// is declared before m_what.
NumberedError::NumberedError(int number, QString description)
    : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8())
{
}

NumberedError::NumberedError(int number, QString description, QByteArray what)
    : m_number(number), m_description(std::move(description)), m_what(std::move(what))
{
}

ErrorText Describe(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const NumberedError& e) {
        return {e.Number(), e.Description()};
    } catch (const std::exception& e) {
        return {0, QString::fromUtf8(e.what())};
    } catch (...) {
    }
    return {};
}

}  // namespace platform
