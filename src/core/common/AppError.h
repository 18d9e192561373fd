#pragma once
#include <QByteArray>
#include <QString>

#include <exception>

// A numbered failure of the program's own code (a conversion overflow, an
// expression that cannot be read, a check that fails). The database layer
// has its own dao::DaoError; both go to ShowErr by number and description.
struct AppError : std::exception {
    AppError(int number, QString description)
        : number(number), description(std::move(description)), m_what(this->description.toUtf8())
    {
    }
    int Number() const { return number; }
    QString Description() const { return description; }
    const char* what() const noexcept override { return m_what.constData(); }

    int number;
    QString description;

    // Numbers shared by the program's own checks.
    enum { errInvalidCall = 5, errOverflow = 6, errTypeMismatch = 13, errObjectNotSet = 91 };

private:
    QByteArray m_what;
};
