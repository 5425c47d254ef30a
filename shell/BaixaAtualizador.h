// Fetching the updater program from the maker's update site over HTTPS: a signed manifest naming the
// version and the file's SHA-256, then the file, checked against the maker's certificate kept in the
// settings before it is written.
#pragma once

#include "platform/net/HttpsClient.h"

#include <QString>
#include <optional>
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
    // The longest manifest or signature read, and the longest program.
    static constexpr qint64 kMaxManifesto = 64 * 1024;
    static constexpr qint64 kMaxArquivo = 128 * 1024 * 1024;
};

[[nodiscard]] OpcoesAtualizador leOpcoesAtualizador(const platform::IniFile& conf, const QString& pastaPrograma);

// The manifest "<file>.manifest": lines "versao=<n.n.n>" and "sha256=<hex of the file>", signed by
// "<file>.manifest.sig" (RSA with SHA-256 over the manifest's bytes). Tying the version to the
// signature keeps an older signed file from being served again.
struct ManifestoAtualizador {
    QString versao;
    QByteArray sha256;  // raw digest
};
// Empty optional when a line is missing or malformed.
[[nodiscard]] std::optional<ManifestoAtualizador> leManifesto(const QByteArray& texto);
// -1, 0, 1 comparing dotted numbers ("1.10" after "1.9"; missing parts count 0).
[[nodiscard]] int comparaVersoes(const QString& a, const QString& b);

// Downloads the manifest, its signature and the updater, and writes `destino` (replacing it) only
// when the manifest is the maker's, the file's digest is the manifest's, and the version is not older
// than the one installed (kept in `destino` + ".versao", written with the file). Throws AtualizadorError:
// "Erro ao baixar: " + the error's text; a missing certificate, a bad signature or an older version
// say so, and nothing is written then.
// `caminho` is the file's path on the site (the updater's by default).
void baixaAtualizador(const OpcoesAtualizador& opcoes, const QString& destino,
                      const QString& caminho = QString::fromLatin1(OpcoesAtualizador::kCaminho));

} // namespace kiv::shell
