// What the component configuration after login and after saving the local settings fills in
// for the parts that exist: the certificate list, the NF-e/NFC-e configuration, the e-mail
// component's settings and the scale.
#pragma once

#include "platform/decimal/Decimal.h"
#include "platform/net/SmtpClient.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::platform::db {
class MemDataset;
}

namespace kiv::devices {
class TZUDaBAL;
}

namespace kiv::fiscal {
enum class TZUDaTipoAmbiente : std::uint8_t;
}
namespace kiv::fiscal::nfe {
class TConfiguracoesNFe;
class TZUDaNFe;
class TZUDaNFeDANFEFR;
class TZUDaNFeDANFCEFR;
}
namespace kiv::fiscal::nfse {
class TZUDaNFSeX;
class TZUDaNFSeXDANFSeFR;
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
[[nodiscard]] std::optional<CertificadoComponentes> carregaCertificados(platform::db::MemDataset& cdsCertificados,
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

[[nodiscard]] ConfiguracaoEmail configuraEmail(const ValoresEmail& valores,
                                                const platform::crypto::SecretProtector& protector);

// The e-mail component's settings as the program's SMTP client (ZUDaMail1) takes them. The TLS type
// sets the lowest TLS version; "LT_all", the SSL names and "LT_SSHv2" leave the client's default,
// which never offers SSLv2 or SSLv3.
[[nodiscard]] platform::net::SmtpSettings parametrosSmtp(const ConfiguracaoEmail& email);

// A margin setting: a whole number; any other text counts as 0.
[[nodiscard]] int margemComponente(const QString& texto);
// An environment radio group: its first entry is production, any other homologation.
[[nodiscard]] inline bool ambienteProducao(int indice) { return indice == 0; }

// The local settings the configuration reads, as the local-settings window holds them.
struct ValoresComponentes {
    QString pastaPrograma;    // the program's folder, with its trailing "/": the schemas it ships are there
    QString edtCaminho_Dfe;   // ends with a separator
    QString cbbSSLLib;        // the lists' texts ("libOpenSSL", "cryOpenSSL", "LT_TLSv1_2" ...)
    QString cbbCryptLib;
    QString cbbHttpLib;
    QString cbbXmlSignLib;
    QString cbbSSLType;
    int rgAmbiente_NFE = 0;   // position in the radio group
    int rgAmbiente_nfce = 1;  // "Produção", "Homologação", "Sandbox"
    QString ufEmpresa;        // the company's state, whose NFC-e addresses the table must hold; empty: not checked
    QString edtCSC;           // protected or plain
    QString edtID;
    QString edtLogo;
    QString edtNfceImpressora;
    QString edtNfe_Margem_sup, edtNfe_Margem_inf, edtNfe_Margem_esq, edtNfe_Margem_dir;
    QString edtNfceMargemEsquerda, edtNfceMargemDireita, edtnfcemargemsup, edtnfcemargeminf;
    ValoresEmail email;
    int cbbBalanca_Modelo = -1;  // position in the scale list ("Nenhuma", "Filizola", "Toledo"); -1 none
    QString cbbBalanca_Porta;
    QString cbbBalanca_Baud;
};

// The components the program keeps configured for the run.
struct ComponentesPrograma {
    ComponentesPrograma();
    ~ComponentesPrograma();
    ComponentesPrograma(const ComponentesPrograma&) = delete;
    ComponentesPrograma& operator=(const ComponentesPrograma&) = delete;

    // The last record of the certificate list, as applied to the fiscal-document components.
    std::optional<CertificadoComponentes> certificado;
    // The NF-e/NFC-e component, and its configuration that the routine fills.
    std::unique_ptr<fiscal::nfe::TZUDaNFe> ZUDaNFe1;
    fiscal::nfe::TConfiguracoesNFe* nfe = nullptr;
    // The DANFE and DANFCe printers (the NF-e component links them when it prints).
    std::unique_ptr<fiscal::nfe::TZUDaNFeDANFEFR> danfe;
    std::unique_ptr<fiscal::nfe::TZUDaNFeDANFCEFR> danfce;
    // The NFS-e component and its DANFSe printer, linked (the printer outlives the component); the local
    // settings are applied to them where the program first uses them.
    std::unique_ptr<fiscal::nfse::TZUDaNFSeXDANFSeFR> danfse;
    std::unique_ptr<fiscal::nfse::TZUDaNFSeX> nfse;
    ConfiguracaoEmail email;
    // What the last configuration found missing for the company's NFC-e (avisoEnderecosNFCe); empty when nothing.
    QString avisoNFCe;
    // The scale the point of sale and the local settings' "Testar" read.
    std::unique_ptr<devices::TZUDaBAL> ZUDaBAL1;
};

// The NFC-e addresses a consumer is sent to (QR code, consultation) that the component's services table lacks for
// the state in that environment, told in Portuguese with the state's name; empty when both are there. Without
// them no NFC-e of the state can be signed.
[[nodiscard]] QString avisoEnderecosNFCe(fiscal::nfe::TZUDaNFe& nfe, const QString& uf,
                                         fiscal::TZUDaTipoAmbiente ambiente);

// `configura_componentes`: certificates, NF-e files, libraries and values, e-mail, then the scale, in
// that order. An error in a step is shown in the alert box ("Alerta", its message) and ends the
// document and e-mail steps, so what comes after it keeps what it had; the scale is configured
// either way, under its own guard. When the document steps ran, the company's NFC-e addresses are
// checked (avisoEnderecosNFCe): a missing one is shown in the alert box too and kept in `avisoNFCe`.
// True when every step ran.
bool configura_componentes(ComponentesPrograma& componentes, platform::db::MemDataset& cdsCertificados,
                           const QString& arquivoCertificados, const ValoresComponentes& valores,
                           const platform::crypto::SecretProtector& protector, const QDate& hoje,
                           const std::function<void(const QString& titulo, const QString& mensagem)>& exibe_alerta);

// The weight on the program's scale in kilograms (negative: the scale's status code); the scale's
// failures (a port that cannot be opened, no scale configured) reach the caller.
[[nodiscard]] platform::Decimal lePesoBalanca(ComponentesPrograma& componentes, int tempoLimiteMs);
// The same for a caller that takes only weights (the point of sale): a status code raises with its meaning.
[[nodiscard]] platform::Decimal pesoDaBalanca(ComponentesPrograma& componentes, int tempoLimiteMs);

// "Verificar Sefaz": the NF-e component's status service with its current configuration; the reason text of
// the reply. Errors of the call reach the caller.
[[nodiscard]] QString verificaSefaz(ComponentesPrograma& componentes);

} // namespace kiv::shell
