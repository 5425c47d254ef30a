// Fingerprint capture and comparison over the reader library, and the identification loop of the
// login and the supervisor release.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

class CIDBio;

// The warning box (caption "Atenção", warning icon) for the reader's errors.
using AvisoLeitor = std::function<void(const QString& caption, const QString& texto)>;

// The captured template; empty when nothing usable was captured (the error was shown). The
// reader is opened and closed around the capture.
[[nodiscard]] QString captura_digital(CIDBio& leitor, const AvisoLeitor& aviso);

// True when the library says the two templates are of the same finger.
[[nodiscard]] bool compara_digital(CIDBio& leitor, const AvisoLeitor& aviso, const QString& a, const QString& b);

struct DigitalUsuario {
    int idusuario = 0;
    QString digital;
};

// Active users with a stored template, in the database's order.
[[nodiscard]] QList<DigitalUsuario> usuariosComDigital(platform::db::Connection& connection);

inline constexpr int kTentativasDigital = 3;

struct IdentificacaoDigital {
    std::function<QString()> captura;
    std::function<bool(const QString& a, const QString& b)> compara;
    std::function<QList<DigitalUsuario>()> candidatos;
    // A status line: black, or red for a failed try.
    std::function<void(const QString& texto, bool erro)> mensagem;
    // After the third failure: the running program asks for passwords from now on.
    std::function<void()> mudaParaSenha;
};

// Up to three tries; the user whose template matched, or none (after the third failure the
// password mode is switched on; an error ends the loop with "Erro: " and its message).
[[nodiscard]] std::optional<int> identificaDigital(const IdentificacaoDigital& passos);

} // namespace kiv::shell
