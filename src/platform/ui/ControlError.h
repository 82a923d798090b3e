#pragma once

#include <QString>
#include <stdexcept>

namespace quorvel::ui {

// A control refused a property value or an index, with the run-time error number a handler reports.
class ControlError : public std::runtime_error {
public:
    ControlError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

} // namespace quorvel::ui
