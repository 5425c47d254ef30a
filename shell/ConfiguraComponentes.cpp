#include "shell/ConfiguraComponentes.h"

#include "devices/TZUDaBAL.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/danfse/TZUDaNFSeXDANFSeFR.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/MemDataset.h"
#include "platform/ini/CertificateListFile.h"

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/NFeLayouts.h"
#include "fiscal/nfe/TConfiguracoesNFe.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Numbers.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace kiv::shell {

std::optional<CertificadoComponentes> carregaCertificados(platform::db::MemDataset& cds, const QString& arquivo,
                                                           const QDate& hoje,
                                                           const platform::crypto::SecretProtector& protector)
{
    if (!cds.isActive())
        cds.createDataset();
    cds.emptyDataset();
    if (!QFile::exists(arquivo))
        return std::nullopt;
    const QList<platform::CertificateEntry> linhas = platform::CertificateListFile::read(arquivo, hoje);
    const auto texto = [](const QString& s) { return s.left(255); };
    for (const platform::CertificateEntry& e : linhas) {
        cds.append();
        cds.fieldByName(QStringLiteral("certificado")).setAsString(texto(e.certificado));
        cds.fieldByName(QStringLiteral("senha")).setAsString(texto(e.senha));   // kept as the file holds it
        cds.fieldByName(QStringLiteral("nome")).setAsString(texto(e.nome));
        cds.fieldByName(QStringLiteral("validade")).setAsDate(e.validade);
        cds.fieldByName(QStringLiteral("url")).setAsString(texto(e.url));
        cds.fieldByName(QStringLiteral("caminho")).setAsString(texto(e.caminho));
        cds.post();
    }
    if (linhas.isEmpty())
        return std::nullopt;
    const platform::CertificateEntry& ultimo = linhas.last();
    return CertificadoComponentes {ultimo.url.left(255), ultimo.caminho.left(255),
                                   protector.unprotect(ultimo.senha.left(255)), ultimo.certificado.left(255)};
}

ConfiguracaoEmail configuraEmail(const ValoresEmail& v, const platform::crypto::SecretProtector& protector)
{
    ConfiguracaoEmail c;
    c.host = v.edtSMPTHost;
    c.porta = v.edtSMPTPorta.trimmed().toInt();
    c.usuario = v.edtSMPTUsuario;
    c.senha = protector.unprotect(v.edtSMTPSenha);
    c.remetente = v.edtEmail;
    c.nomeRemetente = v.edtEmail;
    c.ssl = v.cbbsmtpSSL == u"SIM";
    c.tls = v.cbbsmtpTLS == u"SIM";
    for (int i = 0; i < int(std::size(kTiposSslEmail)); ++i)
        if (v.cbbSmtpSSL_Type == QLatin1String(kTiposSslEmail[i]))
            c.tipoSsl = i;
    return c;
}

platform::net::SmtpSettings parametrosSmtp(const ConfiguracaoEmail& email)
{
    platform::net::SmtpSettings s;
    s.host = email.host.trimmed();
    s.port = email.porta > 0 && email.porta < 65536 ? email.porta : 25;
    s.user = email.usuario.trimmed();
    s.password = email.senha;
    s.fromAddress = email.remetente.trimmed();
    s.fromName = email.nomeRemetente.trimmed();
    s.implicitTls = email.ssl;
    s.startTls = email.tls;
    using platform::net::TlsVersion;
    switch (email.tipoSsl) {
    case 3: s.minimumTls = TlsVersion::Tls1_0; break;
    case 4: s.minimumTls = TlsVersion::Tls1_1; break;
    case 5: s.minimumTls = TlsVersion::Tls1_2; break;
    case 6: s.minimumTls = TlsVersion::Tls1_3; break;
    default: break;
    }
    return s;
}

namespace {

// A library or TLS choice by its name in the settings list (their order differs from the
// component's, so the position cannot be used as it is).
template <class E, std::size_t N>
E escolha(const QString& texto, const char* const (&nomes)[N], const char* oque)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (texto.compare(QLatin1String(nomes[i]), Qt::CaseInsensitive) == 0)
            return static_cast<E>(i);
    }
    throw std::runtime_error(QStringLiteral("Valor inválido para %1: \"%2\"").arg(QLatin1String(oque), texto)
                                 .toStdString());
}

constexpr const char* kSslLib[] = {"libNone", "libOpenSSL", "libCapicom", "libCapicomDelphiSoap", "libWinCrypt",
                                   "libCustom"};
constexpr const char* kCryptLib[] = {"cryNone", "cryOpenSSL", "cryCapicom", "cryWinCrypt", "cryCNGCrypt"};
constexpr const char* kHttpLib[] = {"httpNone", "httpWinINet", "httpWinHttp", "httpOpenSSL", "httpIndy"};
constexpr const char* kXmlSignLib[] = {"xsNone", "xsXmlSec", "xsMsXml", "xsMsXmlCapicom", "xsLibXml2"};
constexpr const char* kSslType[] = {"LT_all", "LT_SSLv2", "LT_SSLv3", "LT_TLSv1", "LT_TLSv1_1", "LT_TLSv1_2",
                                    "LT_TLSv1_3", "LT_SSHv2"};

} // namespace

ComponentesPrograma::ComponentesPrograma()
    : ZUDaNFe1(std::make_unique<fiscal::nfe::TZUDaNFe>()), nfe(&ZUDaNFe1->Configuracoes()),
      danfe(std::make_unique<fiscal::nfe::TZUDaNFeDANFEFR>()),
      danfce(std::make_unique<fiscal::nfe::TZUDaNFeDANFCEFR>()),
      danfse(std::make_unique<fiscal::nfse::TZUDaNFSeXDANFSeFR>()), nfse(std::make_unique<fiscal::nfse::TZUDaNFSeX>()),
      ZUDaBAL1(std::make_unique<devices::TZUDaBAL>())
{
    danfse->SetZUDaNFSe(nfse.get());
    // The credit line of every printed DANFE; templates are read from the program folder only.
    danfe->Sistema = danfce->Sistema = QStringLiteral("KIV");
    // The NF-e component prints through the DANFE printer unless a caller links the NFC-e one.
    danfe->SetZUDaNFe(ZUDaNFe1.get());
}
ComponentesPrograma::~ComponentesPrograma() = default;

namespace {

// Steps 1 to 5: the document components and e-mail; the first step that fails ends them.
bool configuraDocumentos(ComponentesPrograma& c, platform::db::MemDataset& cds, const QString& arquivoCertificados,
                         const ValoresComponentes& v, const platform::crypto::SecretProtector& protector, const QDate& hoje,
                         const std::function<bool(const std::exception&)>& alerta)
{
    fiscal::nfe::TConfiguracoesNFe& nfe = *c.nfe;

    // 1. Certificates: the last record of the list; no file leaves what the components have.
    try {
        if (auto ultimo = carregaCertificados(cds, arquivoCertificados, hoje, protector)) {
            c.certificado = *ultimo;
            nfe.Certificados().setURLPFX(ultimo->url);
            nfe.Certificados().setArquivoPFX(ultimo->caminho);
            nfe.Certificados().setSenha(platform::encodeLocalText(ultimo->senha));
            nfe.Certificados().setNumeroSerie(ultimo->certificado);
        }
        // The next operation loads the certificate just set.
        c.ZUDaNFe1->SSL().DescarregarCertificado();
    } catch (const std::exception& e) {
        // A password protected by another installation cannot be opened here.
        return alerta(e);
    }

    // 2. NF-e files: folders under the document folder (only their last level is made).
    const QString dfe = v.edtCaminho_Dfe;
    // The schemas the program ships, and the authorities' addresses a shop may put beside it (a test service's), found
    // wherever it is started from.
    nfe.Arquivos().setPathSchemas(v.pastaPrograma + QStringLiteral("schemas/nfe/PL_010_V1.30/"));
    if (!v.pastaPrograma.isEmpty())
        nfe.Arquivos().setIniServicos(v.pastaPrograma + nfe.WebServices().ResourceName + QStringLiteral(".ini"));
    if (!dfe.isEmpty()) {
        for (const QString& pasta : QStringList {dfe + QStringLiteral("nfe/temp/"), dfe + QStringLiteral("/nfce/temp/")}) {
            if (!QDir(pasta).exists())
                (void)QDir().mkdir(pasta);
        }
    }
    nfe.Arquivos().Salvar = true;
    nfe.Arquivos().PathEvento = dfe + QStringLiteral("nfe/temp/");
    nfe.Arquivos().setPathSalvar(dfe + QStringLiteral("nfe/temp/"));
    nfe.Arquivos().PathNFe = dfe + QStringLiteral("nfe/");
    c.danfe->FastFile() = QStringLiteral("dfe/DANFeRetrato.fr3");
    c.danfe->Logo = v.edtLogo;

    // 3. Libraries and TLS: a choice that is not in the lists ends the routine.
    try {
        nfe.Geral().setSSLLib(escolha<fiscal::TSSLLib>(v.cbbSSLLib, kSslLib, "SSLLIB"));
        nfe.Geral().setSSLCryptLib(escolha<fiscal::TSSLCryptLib>(v.cbbCryptLib, kCryptLib, "CRYPTLIB"));
        nfe.Geral().setSSLHttpLib(escolha<fiscal::TSSLHttpLib>(v.cbbHttpLib, kHttpLib, "HTTPLIB"));
        nfe.Geral().setSSLXmlSignLib(escolha<fiscal::TSSLXmlSignLib>(v.cbbXmlSignLib, kXmlSignLib, "XMLSIGNLIB"));
        nfe.WebServices().setSSLType(escolha<fiscal::TSSLType>(v.cbbSSLType, kSslType, "SSLTYPE"));
    } catch (const std::exception& e) {
        return alerta(e);
    }

    // 4. NF-e values; every installation sends to the same authority.
    try {
        nfe.Geral().setCSC(protector.unprotect(v.edtCSC));
    } catch (const std::exception& e) {
        return alerta(e);
    }
    nfe.Geral().setIdCSC(v.edtID);
    nfe.WebServices().Ambiente = ambienteProducao(v.rgAmbiente_NFE) ? fiscal::TZUDaTipoAmbiente::taProducao
                                                                     : fiscal::TZUDaTipoAmbiente::taHomologacao;
    nfe.WebServices().setUF(QStringLiteral("RS"));
    c.danfe->setPathPDF(dfe + QStringLiteral("nfe/"));
    // The NF-e printing screens put the NF-e printer in place before they print.
    c.danfe->Impressora = v.edtNfceImpressora;
    c.danfe->MargemSuperior = margemComponente(v.edtNfe_Margem_sup);
    c.danfe->MargemInferior = margemComponente(v.edtNfe_Margem_inf);
    c.danfe->MargemEsquerda = margemComponente(v.edtNfe_Margem_esq);
    c.danfe->MargemDireita = margemComponente(v.edtNfe_Margem_dir);
    c.danfce->MargemEsquerda = margemComponente(v.edtNfceMargemEsquerda);
    c.danfce->MargemDireita = margemComponente(v.edtNfceMargemDireita);
    c.danfce->MargemSuperior = margemComponente(v.edtnfcemargemsup);
    c.danfce->MargemInferior = margemComponente(v.edtnfcemargeminf);

    // 5. E-mail.
    try {
        c.email = configuraEmail(v.email, protector);
    } catch (const std::exception& e) {
        return alerta(e);
    }

    return true;
}

// Step 6, the scale: its model must change while it is off, and a new model brings the serial
// defaults back, so the baud rate comes after it. A failure leaves it as the failing step did.
bool configuraBalanca(ComponentesPrograma& c, const ValoresComponentes& v, const std::function<bool(const std::exception&)>& alerta)
{
    try {
        devices::TZUDaBAL& bal = *c.ZUDaBAL1;
        bal.setAtivo(false);
        bal.setModelo(static_cast<devices::TZUDaBALModelo>(v.cbbBalanca_Modelo));
        bal.setPorta(v.cbbBalanca_Porta);
        bool ok = false;
        const int baud = v.cbbBalanca_Baud.toInt(&ok);
        if (!ok)
            throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.cbbBalanca_Baud).toStdString());
        bal.Device().setBaud(baud);
        bal.setAtivo(true);
    } catch (const std::exception& e) {
        return alerta(e);
    }
    return true;
}

} // namespace

QString avisoEnderecosNFCe(fiscal::nfe::TZUDaNFe& nfe, const QString& uf, fiscal::TZUDaTipoAmbiente ambiente)
{
    using fiscal::nfe::TpcnVersaoDF;
    // The version the component signs a 4.00 document with.
    const double versao = fiscal::nfe::VersaoQrCodeToDbl(
        fiscal::nfe::TZUDaNFe::AjustarVersaoQRCode(nfe.Configuracoes().Geral().VersaoQRCode, TpcnVersaoDF::ve400));
    QStringList faltam;
    for (const QString& servico : {QStringLiteral("URL-QRCode"), QStringLiteral("URL-ConsultaNFCe")}) {
        QString url;
        try {
            url = nfe.LerURLDeParams(QStringLiteral("NFCe"), uf, ambiente, servico, versao);
        } catch (const fiscal::EZUDaException&) {
            // The table has no such entry for the state: the same as an empty one.
        }
        if (url.trimmed().isEmpty())
            faltam << u'"' + servico + u'"';
    }
    if (faltam.isEmpty())
        return {};
    const bool producao = ambiente == fiscal::TZUDaTipoAmbiente::taProducao;
    const bool varios = faltam.size() > 1;
    return QStringLiteral("A tabela de serviços não tem %1 da NFC-e de %2 em %3 (%4): sem %5, nenhuma NFC-e de %2 "
                          "pode ser assinada.")
        .arg(varios ? QStringLiteral("os endereços") : QStringLiteral("o endereço"), uf,
             producao ? QStringLiteral("produção") : QStringLiteral("homologação"), faltam.join(QStringLiteral(" e ")),
             varios ? QStringLiteral("eles") : QStringLiteral("ele"));
}

bool configura_componentes(ComponentesPrograma& c, platform::db::MemDataset& cds, const QString& arquivoCertificados,
                           const ValoresComponentes& v, const platform::crypto::SecretProtector& protector,
                           const QDate& hoje,
                           const std::function<void(const QString&, const QString&)>& exibe_alerta)
{
    const std::function<bool(const std::exception&)> alerta = [&](const std::exception& e) {
        if (exibe_alerta)
            exibe_alerta(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
        return false;
    };
    const bool documentos = configuraDocumentos(c, cds, arquivoCertificados, v, protector, hoje, alerta);
    // Told here, where the shop sets things, and not first at a sale whose receipt cannot be signed.
    c.avisoNFCe.clear();
    if (documentos && !v.ufEmpresa.trimmed().isEmpty()) {
        const auto ambiente = v.rgAmbiente_nfce == 0 ? fiscal::TZUDaTipoAmbiente::taProducao
                                                     : fiscal::TZUDaTipoAmbiente::taHomologacao;
        c.avisoNFCe = avisoEnderecosNFCe(*c.ZUDaNFe1, v.ufEmpresa.trimmed().toUpper(), ambiente);
        if (!c.avisoNFCe.isEmpty() && exibe_alerta)
            exibe_alerta(QStringLiteral("Alerta"), c.avisoNFCe);
    }
    // The scale has its guard of its own: a document setting that fails does not leave it unset.
    const bool balanca = configuraBalanca(c, v, alerta);
    return documentos && balanca;
}

platform::Decimal lePesoBalanca(ComponentesPrograma& c, int tempoLimiteMs)
{
    return c.ZUDaBAL1->LePeso(tempoLimiteMs);
}

platform::Decimal pesoDaBalanca(ComponentesPrograma& c, int tempoLimiteMs)
{
    const platform::Decimal peso = lePesoBalanca(c, tempoLimiteMs);
    if (const QString recusa = devices::recusaPeso(peso, c.ZUDaBAL1->UltimaResposta()); !recusa.isEmpty())
        throw devices::ErroDispositivo(recusa);
    return peso;
}

QString verificaSefaz(ComponentesPrograma& c)
{
    fiscal::nfe::TNFeStatusServico& status = c.ZUDaNFe1->WebServices().StatusServico;
    try {
        status.Executar();
    } catch (const std::exception& e) {
        // The component names its own properties when no certificate is set: the shop reads where to set one.
        if (QString::fromUtf8(e.what()).contains(u"NumeroSerie não especificados"))
            throw std::runtime_error("Nenhum certificado digital configurado nesta estação: cadastre-o na aba \"Certificados\".");
        throw;
    }
    return status.xMotivo;
}

int margemComponente(const QString& texto)
{
    return platform::intOrZero(texto);
}

} // namespace kiv::shell
