// Configuration of the NFS-e component: the municipality and its provider, the layout version, the
// issuer and its web-service credentials, behaviour switches, mirrors of what the chosen provider
// offers, the document folders, and the "NFSe" section of the settings INI.
#pragma once

#include "fiscal/base/TConfiguracoes.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "platform/ini/IniFile.h"

#include <QDate>
#include <QString>

namespace kiv::platform::crypto {
class SecretProtector;
}

namespace kiv::fiscal::nfse {

class TZUDaNFSeX;
class TConfiguracoesNFSe;

// Mirrors of the chosen provider's capabilities, filled by the component at each choice.
struct TAutenticacao {
    bool RequerCertificado = false;
    bool RequerLogin = false;
    bool RequerChaveAcesso = false;
    bool RequerChaveAutorizacao = false;
    bool RequerFraseSecreta = false;
};

struct TServicosDispobilizados {
    bool EnviarLoteAssincrono = false;
    bool EnviarLoteSincrono = false;
    bool EnviarUnitario = false;
    bool ConsultarSituacao = false;
    bool ConsultarLote = false;
    bool ConsultarRps = false;
    bool ConsultarNfse = false;
    bool ConsultarFaixaNfse = false;
    bool ConsultarServicoPrestado = false;
    bool ConsultarServicoTomado = false;
    bool CancelarNfse = false;
    bool SubstituirNfse = false;
    bool GerarToken = false;
    bool EnviarEvento = false;
    bool ConsultarEvento = false;
    bool ConsultarDFe = false;
    bool ConsultarParam = false;
    bool ConsultarSeqRps = false;
    bool ConsultarLinkNfse = false;
    bool ConsultarNfseChave = false;
    bool TestarEnvio = false;
};

struct TParticularidades {
    bool PermiteMaisDeUmServico = false;
    bool PermiteTagOutrasInformacoes = false;
    bool AtendeReformaTributaria = false;
};

// Extra issuer data some providers print or send.
struct TDadosEmitente {
    QString NomeFantasia;
    QString InscricaoEstadual;
    QString Endereco;
    QString Numero;
    QString CEP;
    QString Bairro;
    QString Complemento;
    QString Municipio;
    QString UF;
    QString CodigoMunicipio;
    QString Telefone;
    QString Email;
};

// The issuer and its credentials at the provider's web service. The credentials are held here as
// they are; the settings INI keeps them only in the protected form, and no saved file or log line
// carries them (the component masks them).
struct TEmitenteConfNFSe {
    QString CNPJ;
    QString InscMun;
    QString CodigoImobiliario;
    QString RazSocial;
    QString WSUser;
    QString WSSenha;
    QString WSFraseSecr;
    QString WSChaveAcesso;
    QString WSChaveAutoriz;
    TDadosEmitente DadosEmitente;
};

class TGeralConfNFSe : public TGeralConf {
public:
    explicit TGeralConfNFSe(TConfiguracoes& root) : TGeralConf(root) {}

    void Assign(const TGeralConf& de) override;
    void GravarIni(platform::IniFile& ini) const override;
    void LerIni(const platform::IniFile& ini) override;

    // The municipality table as read at the last setting of a non-zero code; writers and readers
    // take municipality names and states from it.
    [[nodiscard]] const platform::IniFile& PIniParams() const { return m_iniParams; }

    [[nodiscard]] int CodigoMunicipio() const { return m_codigoMunicipio; }
    // A code other than 0 reads the table and chooses the provider (LerParamsMunicipio); 0 only
    // stores it. Raises EZUDaNFSeException for a code the table does not know or gives no provider.
    void SetCodigoMunicipio(int Value);
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    [[nodiscard]] TVersaoNFSe Versao() const { return m_versao; }
    // The held provider decides whether it accepts the version (ve100 when not) and is told.
    void SetVersao(TVersaoNFSe Value);
    [[nodiscard]] const QString& xProvedor() const { return m_xProvedor; }
    [[nodiscard]] const QString& xMunicipio() const { return m_xMunicipio; }
    [[nodiscard]] const QString& xUF() const { return m_xUF; }
    QString CNPJPrefeitura;
    bool ConsultaLoteAposEnvio = true;
    bool ConsultaAposCancelar = true;
    TEmitenteConfNFSe Emitente;
    bool MontarPathSchema = true;
    [[nodiscard]] TLayout Layout() const { return m_layout; }
    TLayoutNFSe LayoutNFSe = TLayoutNFSe::lnfsProvedor;
    TAssinaturas Assinaturas = TAssinaturas::taConfigProvedor;
    // Mirrors of the provider; the component fills them at each choice and nothing reads them back.
    TAutenticacao Autenticacao;
    TServicosDispobilizados ServicosDisponibilizados;
    TFormatoDiscriminacao FormatoDiscriminacao = TFormatoDiscriminacao::fdNenhum;
    TParticularidades Particularidades;
    [[nodiscard]] bool APIPropria() const { return m_apiPropria; }
    void SetAPIPropria(bool aValor) { m_apiPropria = aValor; }
    bool GerarTodasSecoes = false;
    bool Documentar = false;

    // Reads the table for the configured municipality and asks the component for the provider.
    void LerParamsMunicipio();

    // The component's own setters (SetProvedor, the choice of a provider).
    void definirVersaoDireto(TVersaoNFSe v) { m_versao = v; }
    void definirLayout(TLayout l) { m_layout = l; }

private:
    [[nodiscard]] TConfiguracoesNFSe& configuracoes() const;

    platform::IniFile m_iniParams;
    int m_codigoMunicipio = 0;
    TVersaoNFSe m_versao = TVersaoNFSe::ve100;
    QString m_xProvedor;
    QString m_xMunicipio;
    QString m_xUF;
    TLayout m_layout = TLayout::loABRASF;
    bool m_apiPropria = false;
};

class TArquivosConfNFSe : public TArquivosConf {
public:
    explicit TArquivosConfNFSe(TConfiguracoes& root) : TArquivosConf(root) {}

    void Assign(const TArquivosConf& de) override;
    void GravarIni(platform::IniFile& ini) const override;
    void LerIni(const platform::IniFile& ini) override;

    bool EmissaoPathNFSe = false;
    QString PathGer;
    QString PathRPS;
    QString PathNFSe;
    QString PathCan;
    bool NomeLongoNFSe = false;
    [[nodiscard]] bool TabServicosExt() const { return m_tabServicosExt; }
    // Also tells the component's provider.
    void SetTabServicosExt(bool Value);
    // The service-list parameter table; when empty on a component's configuration, the program's
    // folder followed by "TabServicos.ini".
    [[nodiscard]] QString IniTabServicos() const;
    void setIniTabServicos(const QString& value) { m_iniTabServicos = value; }

    // Folders of each kind of file, made when missing. An invalid date is today.
    QString GetPathGer(const QDate& Data = {}, const QString& CNPJ = {}, const QString& IE = {});
    QString GetPathRPS(const QDate& Data = {}, const QString& CNPJ = {}, const QString& IE = {});
    QString GetPathNFSe(const QDate& Data = {}, const QString& CNPJ = {}, const QString& IE = {});
    QString GetPathCan(const QDate& Data = {}, const QString& CNPJ = {}, const QString& IE = {});
    QString GetPathEvento(const QDate& Data = {}, const QString& CNPJ = {}, const QString& IE = {});

private:
    QString pastaDe(const QString& propria, const QString& literal, const QString& subpasta, const QDate& Data,
                    const QString& CNPJ, const QString& IE);

    bool m_tabServicosExt = false;
    mutable QString m_iniTabServicos;
};

class TConfiguracoesNFSe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFSe(TZUDaDFe* owner);

    // Arquivos, Geral (whose last step sets the municipality code and so chooses the provider),
    // WebServices and Certificados, in that order.
    void Assign(const TConfiguracoes& de) override;

    [[nodiscard]] TGeralConfNFSe& Geral() const { return static_cast<TGeralConfNFSe&>(TConfiguracoes::Geral()); }
    [[nodiscard]] TArquivosConfNFSe& Arquivos() const
    {
        return static_cast<TArquivosConfNFSe&>(TConfiguracoes::Arquivos());
    }
    // The NFS-e component this configuration belongs to; null on its own.
    [[nodiscard]] TZUDaNFSeX* Componente() const;

    // The protector of the issuer's credentials in the settings INI, not owned: the program's, so
    // that the values open at every workstation of the site (site key). Without one, a protector
    // over PastaChaveSegredos (or the program's folder) is used with the same site key.
    void SetProtetorSegredos(const platform::crypto::SecretProtector* protetor) { m_protetor = protetor; }
    [[nodiscard]] QString ProtegerCredencial(const QString& valor) const;
    // A protected value or a plain one (files written before protection).
    [[nodiscard]] QString LerCredencial(const QString& gravado) const;

private:
    const platform::crypto::SecretProtector* m_protetor = nullptr;
};

} // namespace kiv::fiscal::nfse
