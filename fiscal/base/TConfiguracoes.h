// Configuration of a document component: general, web-service, certificate, file and technical-responsible
// settings, their INI form, and the forwarding of what the certificate and transport facade needs.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TTimeZoneConf.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace kiv::platform {
class IniFile;
}

namespace kiv::fiscal {

class TZUDaDFe;
class TDFeSSL;
class TConfiguracoes;

enum class TSSLLib : std::uint8_t { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum class TTagOrdenacaoPath : std::uint8_t { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };
QString TagOrdenacaoPathToDisplayName(TTagOrdenacaoPath v);

class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes& root) : fpConfiguracoes(root) {}
    virtual ~TGeralConf() = default;
    virtual void Assign(const TGeralConf& de);
    virtual void GravarIni(platform::IniFile& ini) const;
    virtual void LerIni(const platform::IniFile& ini);

    bool IdentarXML = false;
    [[nodiscard]] TSSLLib SSLLib() const { return m_sslLib; }
    void setSSLLib(TSSLLib value);
    [[nodiscard]] TSSLCryptLib SSLCryptLib() const { return m_sslCryptLib; }
    void setSSLCryptLib(TSSLCryptLib value);
    [[nodiscard]] TSSLHttpLib SSLHttpLib() const { return m_sslHttpLib; }
    void setSSLHttpLib(TSSLHttpLib value);
    [[nodiscard]] TSSLXmlSignLib SSLXmlSignLib() const { return m_sslXmlSignLib; }
    void setSSLXmlSignLib(TSSLXmlSignLib value);
    TZUDaTipoEmissao FormaEmissao = TZUDaTipoEmissao::teNormal;
    [[nodiscard]] int FormaEmissaoCodigo() const;
    bool Salvar = true;
    bool ExibirErroSchema = true;
    [[nodiscard]] QString FormatoAlerta() const;
    void setFormatoAlerta(const QString& value) { m_formatoAlerta = value; }
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool ValidarDigest = true;

    static const QString kFormatoAlertaPadrao;

protected:
    TConfiguracoes& fpConfiguracoes;

private:
    void CalcularSSLLib();
    TSSLLib m_sslLib = TSSLLib::libNone;
    TSSLCryptLib m_sslCryptLib = TSSLCryptLib::cryNone;
    TSSLHttpLib m_sslHttpLib = TSSLHttpLib::httpNone;
    TSSLXmlSignLib m_sslXmlSignLib = TSSLXmlSignLib::xsNone;
    QString m_formatoAlerta = kFormatoAlertaPadrao;
    bool m_calcSSLLib = true;
};

class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes& root) : fpConfiguracoes(root) {}
    virtual ~TWebServicesConf() = default;
    virtual void Assign(const TWebServicesConf& de);
    virtual void GravarIni(platform::IniFile& ini) const;
    virtual void LerIni(const platform::IniFile& ini, bool validarAmbiente);
    void LerParams();

    QString ResourceName = QStringLiteral("ZUDaServicos");
    [[nodiscard]] TSSLType SSLType() const { return m_sslType; }
    void setSSLType(TSSLType value);
    [[nodiscard]] int TimeOut() const { return m_timeOut; }
    void setTimeOut(int value);
    [[nodiscard]] bool TimeOutPorThread() const { return m_timeOutPorThread; }
    void setTimeOutPorThread(bool value);
    TTimeZoneConf TimeZoneConf;
    bool Visualizar = false;
    [[nodiscard]] const QString& UF() const { return m_uf; }
    void setUF(const QString& value);
    [[nodiscard]] int UFCodigo() const { return m_ufCodigo; }
    TZUDaTipoAmbiente Ambiente = TZUDaTipoAmbiente::taHomologacao;
    [[nodiscard]] int AmbienteCodigo() const;
    [[nodiscard]] const QString& ProxyHost() const { return m_proxyHost; }
    void setProxyHost(const QString& value);
    [[nodiscard]] const QString& ProxyPort() const { return m_proxyPort; }
    void setProxyPort(const QString& value);
    [[nodiscard]] const QString& ProxyUser() const { return m_proxyUser; }
    void setProxyUser(const QString& value);
    [[nodiscard]] const QString& ProxyPass() const { return m_proxyPass; }
    void setProxyPass(const QString& value);
    unsigned AguardarConsultaRet = 0;
    [[nodiscard]] int Tentativas() const { return m_tentativas; }
    void setTentativas(int value) { m_tentativas = value <= 0 ? 5 : value; }
    [[nodiscard]] unsigned IntervaloTentativas() const { return m_intervalo; }
    void setIntervaloTentativas(unsigned value) { m_intervalo = value < 1000 ? 1000 : value; }
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;
    QStringList Params;
    QString QuebradeLinha = QStringLiteral("|");

protected:
    TConfiguracoes& fpConfiguracoes;

private:
    TSSLType m_sslType = TSSLType::LT_TLSv1_2;
    int m_timeOut = 5000;
    bool m_timeOutPorThread = false;
    QString m_uf = QStringLiteral("SP");
    int m_ufCodigo = 35;
    QString m_proxyHost, m_proxyPort, m_proxyUser, m_proxyPass;
    int m_tentativas = 5;
    unsigned m_intervalo = 1000;
};

class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes& root) : fpConfiguracoes(root) {}
    virtual ~TCertificadosConf() = default;
    virtual void Assign(const TCertificadosConf& de);
    virtual void GravarIni(platform::IniFile& ini) const;
    virtual void LerIni(const platform::IniFile& ini);

    [[nodiscard]] const QString& URLPFX() const { return m_urlPFX; }
    void setURLPFX(const QString& value);
    [[nodiscard]] const QString& ArquivoPFX() const { return m_arquivoPFX; }
    void setArquivoPFX(const QString& value);
    [[nodiscard]] const QByteArray& DadosPFX() const { return m_dadosPFX; }
    void setDadosPFX(const QByteArray& value);
    [[nodiscard]] const QString& NumeroSerie() const { return m_numeroSerie; }
    void setNumeroSerie(const QString& value);
    [[nodiscard]] QByteArray Senha() const;
    void setSenha(const QByteArray& value);
    bool VerificarValidade = true;

protected:
    TConfiguracoes& fpConfiguracoes;

private:
    QByteArray m_dadosPFX;
    QByteArray m_senha;  // scrambled
    QByteArray m_k;
    QString m_numeroSerie, m_arquivoPFX, m_urlPFX;
};

struct TDownloadConf {
    QString PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConf {
public:
    explicit TArquivosConf(TConfiguracoes& root) : fpConfiguracoes(root) {}
    virtual ~TArquivosConf() = default;
    virtual void Assign(const TArquivosConf& de);
    virtual void GravarIni(platform::IniFile& ini) const;
    virtual void LerIni(const platform::IniFile& ini);

    [[nodiscard]] QString PathSalvar() const;
    void setPathSalvar(const QString& value) { m_pathSalvar = value; }
    [[nodiscard]] QString PathSchemas() const;
    void setPathSchemas(const QString& value) { m_pathSchemas = value; }
    [[nodiscard]] QString IniServicos() const;
    void setIniServicos(const QString& value) { m_iniServicos = value; }
    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorIE = false;
    bool SepararPorModelo = false;
    QList<TTagOrdenacaoPath> OrdenacaoPath;
    bool SepararPorAno = false;
    [[nodiscard]] bool SepararPorMes() const { return m_porMes; }
    void setSepararPorMes(bool value);
    [[nodiscard]] bool SepararPorDia() const { return m_porDia; }
    void setSepararPorDia(bool value);
    TDownloadConf DownloadDFe;

    QString GetPath(const QString& APath, const QString& ALiteral, const QString& CNPJ = {}, const QString& IE = {},
                    const QDate& Data = {}, const QString& ModeloDescr = {});
    QString GetPathDownload(const QString& xNome, const QString& CNPJ = {}, const QString& IE = {},
                            const QDate& Data = {});
    QString GetPathDownloadEvento(TZUDaTipoEvento tipoEvento, const QString& xNome, const QString& CNPJ = {},
                                  const QString& IE = {}, const QDate& Data = {});

protected:
    TConfiguracoes& fpConfiguracoes;

private:
    mutable QString m_pathSalvar, m_pathSchemas, m_iniServicos;
    bool m_porMes = false;
    bool m_porDia = false;
};

class TRespTecConf {
public:
    explicit TRespTecConf(TConfiguracoes& root) : fpConfiguracoes(root) {}
    virtual ~TRespTecConf() = default;
    virtual void Assign(const TRespTecConf& de);
    virtual void GravarIni(platform::IniFile& ini) const;
    virtual void LerIni(const platform::IniFile& ini);
    int IdCSRT = 0;
    QString CSRT;

protected:
    TConfiguracoes& fpConfiguracoes;
};

class TConfiguracoes {
public:
    // `owner` may be null (a configuration on its own, forwarding nothing).
    explicit TConfiguracoes(TZUDaDFe* owner);
    TConfiguracoes(TZUDaDFe* owner, const QString& aSessaoIni);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    virtual void Assign(const TConfiguracoes& de);
    virtual void GravarIni(platform::IniFile& ini) const;
    virtual void LerIni(const platform::IniFile& ini, bool ValidarAmbiente = false);
    void LerParams(const QString& NomeArqParams);

    [[nodiscard]] TGeralConf& Geral() const { return *m_geral; }
    [[nodiscard]] TWebServicesConf& WebServices() const { return *m_webServices; }
    [[nodiscard]] TCertificadosConf& Certificados() const { return *m_certificados; }
    [[nodiscard]] TArquivosConf& Arquivos() const { return *m_arquivos; }
    [[nodiscard]] TRespTecConf& RespTec() const { return *m_respTec; }
    [[nodiscard]] const QString& SessaoIni() const { return m_sessaoIni; }
    QByteArray ChaveCryptINI;
    // Folder of the installation's secret key that protects the passwords written to INI text.
    QString PastaChaveSegredos;

    [[nodiscard]] TZUDaDFe* Owner() const { return m_owner; }
    [[nodiscard]] TDFeSSL* SSL() const;  // the owner's facade, null without owner
    [[nodiscard]] static QString PastaDoPrograma();

    // A secret as written to and read from INI text.
    [[nodiscard]] QString ProtegerSegredo(const QByteArray& valor) const;
    // `chaveAntiga`: key of the older scrambled form (empty: the older form is plain Base64).
    [[nodiscard]] QByteArray LerSegredo(const QString& gravado, const QByteArray& chaveAntiga) const;

protected:
    void setSessaoIni(const QString& s) { m_sessaoIni = s; }
    void setGeral(std::unique_ptr<TGeralConf> p) { m_geral = std::move(p); }
    void setArquivos(std::unique_ptr<TArquivosConf> p) { m_arquivos = std::move(p); }

private:
    TZUDaDFe* m_owner;
    QString m_sessaoIni;
    std::unique_ptr<TGeralConf> m_geral;
    std::unique_ptr<TWebServicesConf> m_webServices;
    std::unique_ptr<TCertificadosConf> m_certificados;
    std::unique_ptr<TArquivosConf> m_arquivos;
    std::unique_ptr<TRespTecConf> m_respTec;
};

// Services tables built into the program, by resource name (case-blind); empty when there is none.
QString RecursoServicos(const QString& nome);

// A document writer set as the component's configuration says: alerts, accents, blanks, indentation and line
// breaks, municipality names, the time-zone offsets and the technical-responsible token.
template <typename Escritor, typename Configuracoes>
void AplicarConfiguracaoEscritor(Escritor& w, Configuracoes& c)
{
    auto& o = w.Opcoes();
    o.FormatoAlerta = c.Geral().FormatoAlerta();
    o.RetirarAcentos = c.Geral().RetirarAcentos;
    o.RetirarEspacos = c.Geral().RetirarEspacos;
    o.IdentarXML = c.Geral().IdentarXML;
    o.QuebraLinha = c.WebServices().QuebradeLinha;
    o.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    o.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    w.TimeZoneConf.Assign(c.WebServices().TimeZoneConf);
    w.IdCSRT = c.RespTec().IdCSRT;
    w.CSRT = c.RespTec().CSRT;
}

} // namespace kiv::fiscal
