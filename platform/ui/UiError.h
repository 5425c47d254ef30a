// Errors raised by the screen framework.
#pragma once

#include <QString>
#include <stdexcept>

namespace kiv::platform::ui {

class UiError : public std::runtime_error {
public:
    explicit UiError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kiv::platform::ui
