// Base exception of the fiscal-document layer: a plain exception carrying a Portuguese message.
#pragma once

#include <QString>
#include <stdexcept>

namespace kiv::fiscal {

class EZUDaException : public std::runtime_error {
public:
    explicit EZUDaException(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kiv::fiscal
