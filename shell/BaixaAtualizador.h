// Fetching the updater program from the maker's update site: the file and its detached signature
// over HTTPS, checked against the maker's certificate kept in the settings before it is written.
#pragma once

#include "platform/net/HttpsClient.h"

#include <QString>
#include <stdexcept>

namespace kiv::platform {
class IniFile;
}

namespace kiv::shell {

class AtualizadorError : public std::runtime_error {
public:
    explicit AtualizadorError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

// Section "ATUALIZACAO" of "conf.ini": SITE (the update site's address, "https://..."), and
// CERTIFICADO (PEM file of the maker's signing certificate; a relative path is under the program folder).
struct OpcoesAtualizador {
    QString site;
    QString certificadoPem;   // the certificate's PEM text
    platform::net::HttpsOptions http;

    static constexpr const char* kCaminho = "/atualizacoes/kiv/atualizador.exe";
};

[[nodiscard]] OpcoesAtualizador le_opcoes_atualizador(const platform::IniFile& conf, const QString& pastaPrograma);

// Downloads the updater and its signature ("<file>.sig", RSA with SHA-256 over the file) and
// writes `destino` (replacing it) only when the signature is the maker's. Throws AtualizadorError:
// "Erro ao baixar: " + the error's text; a missing certificate or a bad signature say so, and
// nothing is written then.
void baixa_atualizador(const OpcoesAtualizador& opcoes, const QString& destino);

} // namespace kiv::shell
