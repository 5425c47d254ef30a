// Base of every tax-authority web-service call: fixed order of steps, the SOAP 1.2 envelope, the request and reply
// files, sending through the facade, a hook of the component or the fiscal integrator, and retries.
#pragma once

#include "fiscal/base/TZUDaDFe.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace kiv::fiscal {

class TZUDaXmlWriterOptions;
class TGeradorOpcoes;

class TDFeWebService {
public:
    explicit TDFeWebService(TZUDaDFe* AOwner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    virtual void Clear();
    virtual bool Executar();
    // The settings' writer options, and the settings' time zone into the writer's own (`fuso`).
    void AplicarOpcoesWriter(TZUDaXmlWriterOptions& opcoes, TTimeZoneConf& fuso) const;
    void AplicarOpcoesGerador(TGeradorOpcoes& opcoes) const;
    [[nodiscard]] bool UsaIntegrador() const;

    [[nodiscard]] virtual QString ClassName() const { return QStringLiteral("TDFeWebService"); }

    [[nodiscard]] const QString& SoapVersion() const { return FPSoapVersion; }
    [[nodiscard]] const QString& SoapEnvelopeAtributtes() const { return FPSoapEnvelopeAtributtes; }
    [[nodiscard]] const QString& HeaderElement() const { return FPHeaderElement; }
    [[nodiscard]] const QString& BodyElement() const { return FPBodyElement; }
    [[nodiscard]] const QString& CabMsg() const { return FPCabMsg; }
    [[nodiscard]] const QString& DadosMsg() const { return FPDadosMsg; }
    [[nodiscard]] const QString& EnvelopeSoap() const { return FPEnvelopeSoap; }
    [[nodiscard]] const QString& RetornoWS() const { return FPRetornoWS; }
    [[nodiscard]] const QString& RetWS() const { return FPRetWS; }
    [[nodiscard]] const QString& Msg() const { return FPMsg; }
    [[nodiscard]] const QString& URL() const { return FPURL; }
    [[nodiscard]] const QString& VersaoServico() const { return FPVersaoServico; }
    [[nodiscard]] const QString& ArqEnv() const { return FPArqEnv; }
    [[nodiscard]] const QString& ArqResp() const { return FPArqResp; }
    [[nodiscard]] const QString& Servico() const { return FPServico; }
    [[nodiscard]] const QString& SoapAction() const { return FPSoapAction; }
    [[nodiscard]] const QString& MimeType() const { return FPMimeType; }
    [[nodiscard]] const QString& AuthorizationHeader() const { return FPAuthorizationHeader; }
    [[nodiscard]] bool ValidateReturnCode() const { return FPValidateReturnCode; }

protected:
    virtual void RegistrarLog(const QString& Msg, bool Exibir = false);
    virtual void RelatarErro(const QString& Msg, const std::exception* E = nullptr);
    virtual void PrepararServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirParametrosIntegrador();
    virtual void ComporEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void FinalizarServico() {}
    virtual void VerificarRetornoVazio();
    [[nodiscard]] virtual QString ObterNamespaceWsdl();
    virtual void AssinarMensagem(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                                 const QString& MsgErro, const QString& SignatureNode = {},
                                 const QString& SelectionNamespaces = {}, const QString& IdSignature = {});
    [[nodiscard]] virtual QString TextoLogRetorno() { return {}; }
    [[nodiscard]] virtual QString TextoErroInesperado(const std::exception&) { return {}; }
    [[nodiscard]] virtual QString MontarCabecalhoSoap();
    [[nodiscard]] virtual QString GerarVersaoDadosSoap();
    [[nodiscard]] virtual QString MontarUFSoap();
    [[nodiscard]] virtual QString PrefixoArquivo();
    // The reply's bytes as text (`contentType` is the reply's header, empty when the path gave none): UTF-8 here.
    [[nodiscard]] virtual QString DecodificarRetorno(const QByteArray& resposta, const QString& contentType);

    QString FPSoapVersion;
    QString FPSoapEnvelopeAtributtes;
    QString FPHeaderElement;
    QString FPBodyElement;
    QString FPCabMsg;
    QString FPDadosMsg;
    QString FPEnvelopeSoap;
    QString FPRetornoWS;
    QString FPRetWS;
    QString FPMsg;
    QString FPURL;
    QString FPVersaoServico;
    TConfiguracoes* FPConfiguracoes = nullptr;
    TZUDaDFe* FPDFeOwner = nullptr;
    QString FPArqEnv;
    QString FPArqResp;
    QString FPServico;
    QString FPSoapAction;
    QString FPMimeType;
    QString FPAuthorizationHeader;
    bool FPValidateReturnCode = true;

private:
    void Recusar(const char* operacao);
};

} // namespace kiv::fiscal
