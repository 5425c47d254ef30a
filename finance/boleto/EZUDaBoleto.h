#pragma once

// The boleto layer's one exception: a message for the user, nothing else.

#include <QString>

#include <stdexcept>

namespace kiv::finance::boleto {

class EZUDaBoleto : public std::runtime_error {
public:
    explicit EZUDaBoleto(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kiv::finance::boleto
