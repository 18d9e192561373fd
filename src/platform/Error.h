#pragma once
#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// A failure that carries a number and a text for the operator, as the
// program's error reporter wants it: the database layer's errors, the
// expression evaluator's, the sounds' and the program's own all derive from
// it, so one handler reads any of them.
class NumberedError : public std::exception {
public:
    NumberedError(int number, QString description);
    int Number() const noexcept { return m_number; }
    QString Description() const { return m_description; }
    // The description as UTF-8, unless a derived error words it otherwise.
    const char* what() const noexcept override { return m_what.constData(); }

protected:
    NumberedError(int number, QString description, QByteArray what);

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// What a caught error says: a numbered error its number and description, any
// other exception 0 and its what(), anything else (or nothing) 0 and "".
struct ErrorText {
    int number = 0;
    QString description;
};
ErrorText Describe(const std::exception_ptr& error);

}  // namespace platform
