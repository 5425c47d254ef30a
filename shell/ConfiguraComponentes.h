// What the component configuration after login and after saving the local settings fills in
// for the parts that exist: the certificate list and the e-mail component's settings.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::platform::db {
class MemDataset;
}

namespace kiv::shell {

// What the fiscal-document components take from the certificate list: its last record.
struct CertificadoComponentes {
    QString url;
    QString caminho;
    QString senha;        // opened: the components need the value
    QString certificado;  // serial number in the store
};

// Opens `cdsCertificados` when closed, empties it and, when `arquivo` ("certificados.ini") exists,
// loads every record. The last record is returned; none when there is no file or no record (the
// components then keep what they have).
[[nodiscard]] std::optional<CertificadoComponentes> carrega_certificados(platform::db::MemDataset& cdsCertificados,
                                                                         const QString& arquivo, const QDate& hoje,
                                                                         const platform::crypto::SecretProtector& protector);

// The e-mail settings as the local-settings window holds them (each control's text).
struct ValoresEmail {
    QString edtSMPTHost;
    QString edtSMPTPorta;
    QString edtSMPTUsuario;
    QString edtSMTPSenha;     // protected or plain
    QString edtEmail;
    QString cbbsmtpSSL;       // "SIM" / "NAO"
    QString cbbsmtpTLS;       // "SIM" / "NAO"
    QString cbbSmtpSSL_Type;  // one of kTiposSslEmail, or no selection
};

// The list of cbbSmtpSSL_Type, in its order.
inline constexpr const char* kTiposSslEmail[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                                 "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};

// The e-mail component's settings.
struct ConfiguracaoEmail {
    QString host;
    int porta = 0;
    QString usuario;
    QString senha;
    QString remetente;        // sender address
    QString nomeRemetente;    // replaced by the company's trade name when a message is sent
    bool ssl = false;         // implicit TLS
    bool tls = false;         // STARTTLS
    int tipoSsl = -1;         // position in kTiposSslEmail; -1 with no selection
};

[[nodiscard]] ConfiguracaoEmail configura_email(const ValoresEmail& valores,
                                                const platform::crypto::SecretProtector& protector);

// A margin setting: a whole number; any other text counts as 0.
[[nodiscard]] int margem_componente(const QString& texto);
// An environment radio group: its first entry is production, any other homologation.
[[nodiscard]] inline bool ambiente_producao(int indice) { return indice == 0; }

} // namespace kiv::shell
