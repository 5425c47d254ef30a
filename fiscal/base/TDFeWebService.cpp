#include "fiscal/base/TDFeWebService.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/TGerador.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/integrator/TZUDaIntegrador.h"
#include "platform/ini/LocalTextFile.h"

#include <QDateTime>

namespace kiv::fiscal {

namespace {

constexpr int kErroConexaoTimeOut = 10060;

} // namespace

TDFeWebService::TDFeWebService(TZUDaDFe* AOwner) : FPDFeOwner(AOwner)
{
    if (AOwner)
        FPConfiguracoes = &AOwner->Configuracoes();
    FPSoapVersion = QStringLiteral("soap12");
    FPSoapEnvelopeAtributtes = QStringLiteral(
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
    FPHeaderElement = QStringLiteral("nfeCabecMsg");
    FPBodyElement = QStringLiteral("nfeDadosMsg");
    Clear();
}

void TDFeWebService::Clear()
{
    // Empty until a run has a request to send: a run that stopped before sending leaves none.
    FPEnvelopeSoap.clear();
    FPDadosMsg.clear();
    FPRetornoWS.clear();
    FPRetWS.clear();
    FPMsg.clear();
    if (UsaIntegrador())
        FPDFeOwner->Integrador->Clear();
}

bool TDFeWebService::UsaIntegrador() const { return FPDFeOwner && FPDFeOwner->Integrador; }

void TDFeWebService::Recusar(const char* operacao)
{
    RelatarErro(QString::fromUtf8(operacao) + QStringLiteral(" não implementado para: ") + ClassName());
}

void TDFeWebService::RegistrarLog(const QString& Msg, bool Exibir)
{
    if (Msg.isEmpty() || !FPDFeOwner)
        return;
    bool tratado = false;
    FPDFeOwner->FazerLog(Msg, tratado);
    if (!tratado && Exibir && FPConfiguracoes && FPConfiguracoes->WebServices().Visualizar && FPDFeOwner->Dialogos)
        FPDFeOwner->Dialogos->showMessage(Msg);
}

void TDFeWebService::RelatarErro(const QString& Msg, const std::exception* E)
{
    if (FPDFeOwner)
        FPDFeOwner->GerarException(Msg, E);
    else
        throw ZADOdUVuDuriduvor(Msg);
}

void TDFeWebService::PrepararServico()
{
    Clear();
    DefinirURL();
    if (FPURL.isEmpty())
        RelatarErro(QStringLiteral("URL não definida para: ") + ClassName());
    DefinirServicoEAction();
    if (FPServico.isEmpty())
        RelatarErro(QStringLiteral("Servico não definido para: ") + ClassName());
    if (FPSoapAction.isEmpty())
        RelatarErro(QStringLiteral("SoapAction não definido para: ") + ClassName());
    if (FPSoapAction == QLatin1String("*"))
        FPSoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction()
{
    FPServico.clear();
    FPSoapAction.clear();
    Recusar("DefinirServicoEAction");
}

void TDFeWebService::DefinirURL() { Recusar("DefinirURL"); }

void TDFeWebService::DefinirDadosMsg()
{
    FPDadosMsg.clear();
    Recusar("DefinirDadosMsg");
}

void TDFeWebService::DefinirParametrosIntegrador()
{
    if (!UsaIntegrador())
        return;
    TZUDaIntegrador& integrador = *FPDFeOwner->Integrador;
    integrador.Clear();
    integrador.Parametros.append(QStringLiteral("versaoDados=") + FPVersaoServico);
    integrador.Parametros.append(QStringLiteral("cUF=") + QString::number(FPConfiguracoes->WebServices().UFCodigo()));
}

void TDFeWebService::ComporEnvelopeSoap()
{
    QString texto = QLatin1Char('<') + FPSoapVersion + QStringLiteral(":Envelope ") + FPSoapEnvelopeAtributtes
                    + QLatin1Char('>');
    if (!FPHeaderElement.isEmpty())
        texto += QLatin1Char('<') + FPSoapVersion + QStringLiteral(":Header>") + QLatin1Char('<') + FPHeaderElement
                 + QStringLiteral(" xmlns=\"") + FPServico + QStringLiteral("\">") + MontarCabecalhoSoap()
                 + QStringLiteral("</") + FPHeaderElement + QLatin1Char('>') + QStringLiteral("</") + FPSoapVersion
                 + QStringLiteral(":Header>");
    texto += QLatin1Char('<') + FPSoapVersion + QStringLiteral(":Body>") + QLatin1Char('<') + FPBodyElement
             + QStringLiteral(" xmlns=\"") + FPServico + QStringLiteral("\">") + FPDadosMsg + QStringLiteral("</")
             + FPBodyElement + QLatin1Char('>') + QStringLiteral("</") + FPSoapVersion + QStringLiteral(":Body>");
    texto += QStringLiteral("</") + FPSoapVersion + QStringLiteral(":Envelope>");
    FPEnvelopeSoap = texto;
}

// The prefix may be a number of the reply (a receipt): it names the file and nothing else.
void TDFeWebService::SalvarEnvio()
{
    if (FPArqEnv.isEmpty() || !FPDFeOwner)
        return;
    const QString prefixo = platform::safeFileName(PrefixoArquivo());
    if (FPConfiguracoes->Geral().Salvar)
        FPDFeOwner->Gravar(prefixo + QLatin1Char('-') + FPArqEnv + QStringLiteral(".xml"), FPDadosMsg, {},
                           XmlEstaAssinado(FPDadosMsg));
    if (FPConfiguracoes->WebServices().Salvar)
        FPDFeOwner->Gravar(prefixo + QLatin1Char('-') + FPArqEnv + QStringLiteral("-soap.xml"), FPEnvelopeSoap, {},
                           XmlEstaAssinado(FPEnvelopeSoap));
}

void TDFeWebService::SalvarResposta()
{
    if (FPArqResp.isEmpty() || !FPDFeOwner)
        return;
    const QString prefixo = platform::safeFileName(PrefixoArquivo());
    if (FPConfiguracoes->Geral().Salvar)
        FPDFeOwner->Gravar(prefixo + QLatin1Char('-') + FPArqResp + QStringLiteral(".xml"), FPRetWS, {}, true);
    if (FPConfiguracoes->WebServices().Salvar)
        FPDFeOwner->Gravar(prefixo + QLatin1Char('-') + FPArqResp + QStringLiteral("-soap.xml"), FPRetornoWS, {},
                           true);
}

void TDFeWebService::EnviarDados()
{
    FPRetWS.clear();
    FPRetornoWS.clear();
    TDFeSSL& ssl = FPDFeOwner->SSL();
    TCertificadosConf& cert = FPConfiguracoes->Certificados();
    const bool temFonte = !cert.NumeroSerie().isEmpty() || !cert.DadosPFX().isEmpty() || !cert.ArquivoPFX().isEmpty();
    if (temFonte && cert.VerificarValidade) {
        const QDateTime venc = ssl.CertDataVenc();
        if (QDateTime::currentDateTime() > venc)
            throw ZADOdUVuDuriduvor(QStringLiteral("Data de Validade do Certificado já expirou: ")
                                    + venc.toString(QStringLiteral("dd/MM/yyyy")));
    }
    QString envelope = FPEnvelopeSoap;
    if ((FPMimeType.isEmpty() || FPMimeType.contains(QLatin1String("xml"), Qt::CaseInsensitive)) && !envelope.isEmpty()
        && !XmlEstaAssinado(envelope) && !DeclaraUtf8(envelope))
        envelope = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(envelope);
    const QByteArray dados = envelope.toUtf8();

    bool retentar = false;
    do {
        retentar = false;
        bool tratado = false;
        FPRetWS.clear();
        FPRetornoWS.clear();
        int httpStatus = 0;
        int erroInterno = 0;
        try {
            if (FPDFeOwner->OnTransmit) {
                QByteArray resposta;
                FPDFeOwner->OnTransmit(dados, FPURL, FPSoapAction, FPMimeType, resposta, httpStatus, erroInterno);
                FPRetornoWS = DecodificarRetorno(resposta, {});
                if (erroInterno != 0)
                    throw ZADOdUVuDuriduvor(QStringLiteral("Erro ao Transmitir"));
                // The hook's reply is held to the same status rule as the facade's.
                if (FPValidateReturnCode && httpStatus != 0 && (httpStatus < 200 || httpStatus > 202))
                    throw ZADOdUVuDuriduvor(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3\r\n\r\n")
                                                .arg(erroInterno)
                                                .arg(httpStatus)
                                                .arg(FPURL)
                                            + FPRetornoWS);
            } else if (UsaIntegrador()) {
                TZUDaIntegrador& integrador = *FPDFeOwner->Integrador;
                integrador.Parametros.append(QStringLiteral("dados=") + QString::fromLatin1(dados.toBase64()));
                integrador.Enviar(true);
                const QStringList& r = integrador.Respostas;
                if (r.size() < 7) {
                    if (r.size() < 2)
                        throw ZADOdUVuDuriduvor(QStringLiteral("Resposta do Integrador inválida"));
                    throw ZADOdUVuDuriduvor(r.value(2));
                }
                const QByteArray campo = r.at(6).toLatin1();
                const auto decodificado =
                    QByteArray::fromBase64Encoding(campo, QByteArray::AbortOnBase64DecodingErrors);
                FPRetornoWS = decodificado ? DecodificarRetorno(*decodificado, {}) : r.at(6);
            } else {
                try {
                    const QByteArray resposta = ssl.Enviar(dados, FPURL, FPSoapAction, FPMimeType,
                                                           FPAuthorizationHeader, FPValidateReturnCode);
                    // A send on a thread of its own leaves the facade's back-end without this reply's headers.
                    FPRetornoWS = DecodificarRetorno(
                        resposta, ssl.TimeOutPorThread
                                      ? QString()
                                      : ssl.SSLHttpClass().HeaderResp().GetHeaderValue(QStringLiteral("Content-Type")));
                } catch (...) {
                    httpStatus = ssl.HTTPResultCode();
                    erroInterno = ssl.InternalErrorCode();
                    throw;
                }
                httpStatus = ssl.HTTPResultCode();
                erroInterno = ssl.InternalErrorCode();
            }
        } catch (const std::exception&) {
            if (FPDFeOwner->OnTransmitError)
                FPDFeOwner->OnTransmitError(httpStatus, erroInterno, FPURL, dados, FPSoapAction, retentar, tratado);
            if (erroInterno == kErroConexaoTimeOut)
                throw DEDOdORoVedozovuzIvazIri(QStringLiteral("Connection Time Out"));
            if (!retentar && !tratado)
                throw;
        }
    } while (retentar);
}

QString TDFeWebService::DecodificarRetorno(const QByteArray& resposta, const QString&)
{
    return QString::fromUtf8(resposta);
}

bool TDFeWebService::TratarResposta()
{
    Recusar("TratarResposta");
    return false;
}

void TDFeWebService::VerificarRetornoVazio()
{
    if (!FPRetWS.isEmpty())
        return;
    QString msg = QStringLiteral("Erro ao obter resposta do webservice.");
    if (!FPRetornoWS.isEmpty())
        msg += QStringLiteral("\r\n") + FPRetornoWS;
    throw ZADOdUVuDuriduvor(msg);
}

QString TDFeWebService::ObterNamespaceWsdl() { return FPDFeOwner->GetNameSpaceURI() + QStringLiteral("/wsdl/"); }

void TDFeWebService::AssinarMensagem(const QString& ConteudoXML, const QString& docElement,
                                     const QString& infElement, const QString& MsgErro,
                                     const QString& SignatureNode, const QString& SelectionNamespaces,
                                     const QString& IdSignature)
{
    try {
        FPDadosMsg = FPDFeOwner->SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                               SelectionNamespaces, IdSignature, {}, {});
    } catch (const EZUDaException& e) {
        QString msg = MsgErro;
        if (!msg.isEmpty())
            msg += QStringLiteral("\r\n");
        RelatarErro(msg + e.message());
    }
}

QString TDFeWebService::MontarCabecalhoSoap() { return MontarUFSoap() + GerarVersaoDadosSoap(); }

QString TDFeWebService::GerarVersaoDadosSoap()
{
    Recusar("GerarVersaoDadosSoap");
    return {};
}

QString TDFeWebService::MontarUFSoap()
{
    return QStringLiteral("<cUF>") + QString::number(FPConfiguracoes->WebServices().UFCodigo())
           + QStringLiteral("</cUF>");
}

QString TDFeWebService::PrefixoArquivo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

bool TDFeWebService::Executar()
{
    RegistrarLog(QStringLiteral("Inicio ") + ClassName());
    // What fails before the send below is this call's, whatever an earlier send's transport did.
    FPDFeOwner->SSL().EsquecerFalhaTransporte();
    PrepararServico();
    struct Finalizar {
        TDFeWebService* ws;
        ~Finalizar() { ws->FinalizarServico(); }
    } finalizar{this};

    DefinirDadosMsg();
    if (UsaIntegrador())
        DefinirParametrosIntegrador();
    ComporEnvelopeSoap();
    SalvarEnvio();

    bool result = false;
    try {
        EnviarDados();
        try {
            result = TratarResposta();
            if (FPDFeOwner->OnTransmitted)
                FPDFeOwner->OnTransmitted(FPEnvelopeSoap.toUtf8(), FPDFeOwner->SSL().HTTPResultCode());
        } catch (...) {
            RegistrarLog(TextoLogRetorno(), true);
            SalvarResposta();
            throw;
        }
        RegistrarLog(TextoLogRetorno(), true);
        SalvarResposta();
    } catch (const ZADOdUVuDuriduvor& e) {
        bool tratado = false;
        FPDFeOwner->FazerLog(QStringLiteral("ERRO: ") + e.message(), tratado);
        if (!tratado)
            throw;
    } catch (const std::exception& e) {
        result = false;
        RelatarErro(TextoErroInesperado(e), &e);
    }
    return result;
}

namespace {

// The writer and the older generator take the same options from the settings.
template <typename Opcoes>
void aplicarOpcoesXml(const TConfiguracoes& c, Opcoes& opcoes)
{
    const TGeralConf& g = c.Geral();
    opcoes.FormatoAlerta = g.FormatoAlerta();
    opcoes.RetirarAcentos = g.RetirarAcentos;
    opcoes.RetirarEspacos = g.RetirarEspacos;
    opcoes.IdentarXML = g.IdentarXML;
    opcoes.QuebraLinha = c.WebServices().QuebradeLinha;
}

} // namespace

void TDFeWebService::AplicarOpcoesWriter(TZUDaXmlWriterOptions& opcoes, TTimeZoneConf& fuso) const
{
    aplicarOpcoesXml(*FPConfiguracoes, opcoes);
    fuso.Assign(FPConfiguracoes->WebServices().TimeZoneConf);
}

void TDFeWebService::AplicarOpcoesGerador(TGeradorOpcoes& opcoes) const
{
    aplicarOpcoesXml(*FPConfiguracoes, opcoes);
}

} // namespace kiv::fiscal
