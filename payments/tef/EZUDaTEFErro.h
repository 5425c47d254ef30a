// The exceptions of the TEF layer: a message only.
#pragma once

#include <QString>

#include <stdexcept>

namespace kiv::payments::tef {

class EZUDaTEFErro : public std::runtime_error {
public:
    explicit EZUDaTEFErro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A numbered-field file that cannot be read.
class EZUDaTEFArquivo : public EZUDaTEFErro {
public:
    using EZUDaTEFErro::EZUDaTEFErro;
};

// Raised by the component (its one way of refusing).
class EZUDaTEFAPIErro : public EZUDaTEFErro {
public:
    using EZUDaTEFErro::EZUDaTEFErro;
};

} // namespace kiv::payments::tef
