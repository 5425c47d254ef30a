// Errors of the report layer: bad template, unknown field, failed export.
#pragma once

#include <QString>
#include <stdexcept>

namespace kiv::platform::report {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kiv::platform::report
