// The update of a workstation's program folder from the release folder on the file server. The release is
// taken only when its signed list of files verifies against the signer pinned in the local settings: every
// file is first copied into a staging folder beside the program and checked against its hash in the list,
// then put in place with the old one kept aside, and all of it undone when any file cannot be replaced.
// The version is recorded last, only after every file is in place. The settings files are never copied.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace kiv::updater {

// The release folder's signed list: "atualizacao.manifesto" (a line "VERSAO <version>", then one line
// "<sha256 hex>  <path relative to the folder, with '/'>" per file), its RSA-SHA256 signature in Base64
// "atualizacao.assinatura", and the signer's certificate "atualizacao.certificado" (PEM).
inline constexpr const char* kManifesto = "atualizacao.manifesto";
inline constexpr const char* kAssinatura = "atualizacao.assinatura";
inline constexpr const char* kCertificado = "atualizacao.certificado";

struct ResultadoAtualizacao {
    enum class Estado { Atualizado, SemIniLocal, SemCaminho, SemAssinante, ReleaseInvalida, ReleaseAnterior, VersaoIlegivel, ArquivosEmUso, Falhou };
    Estado estado = Estado::Falhou;
    QString mensagem;          // what the window shows
    QString versao;            // written to "VERSAO" when updated
    QStringList emUso;         // files that could not be replaced
    [[nodiscard]] bool podeTentarDeNovo() const { return estado == Estado::ArquivosEmUso; }
};

// Orders two versions part by part as numbers ("2.10" after "2.9"; a missing part counts as 0): -1, 0 or 1.
[[nodiscard]] int comparaVersoes(const QString& a, const QString& b);

// Whether a version is dotted numbers ("2", "2.10.1"), the only form comparaVersoes orders.
[[nodiscard]] bool versaoLegivel(const QString& versao);

// Whether the old rule leaves a file where it is: its name holds ".ini" or ".cds", in any case.
[[nodiscard]] bool arquivoLocal(const QString& nome);

class Atualizador {
public:
    // `pastaPrograma`: the folder of the updater's own executable, holding its "conf.ini".
    explicit Atualizador(QString pastaPrograma);

    // Copies one file; tests make it fail as a file in use would. Returns false on failure.
    std::function<bool(const QString& de, const QString& para)> copia;
    // Puts a staged file in place of the installed one (a rename); false when the file is in use.
    std::function<bool(const QString& de, const QString& para)> substitui;

    [[nodiscard]] ResultadoAtualizacao executa();

private:
    QString m_pasta;
};

} // namespace kiv::updater
