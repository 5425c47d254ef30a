// The client that carries one request of one NFS-e service to a municipal or the national web service
// and brings the reply back, and its nine transports (SOAP 1.1, SOAP 1.2, plain, REST, JSON with
// credentials, multipart and the mixed ones). One client serves one call.
#pragma once

#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

namespace kiv::platform::xml {
class XmlNode;
}

namespace kiv::fiscal {
class TDFeSSLHttpClass;
class THeaderList;
class TConfiguracoes;
} // namespace kiv::fiscal

namespace kiv::fiscal::nfse {

class TZUDaNFSeX;

// Bytes received as text: a byte-order mark or the declared encoding chooses; text that declares
// nothing is UTF-8 when valid, else Windows-1252.
[[nodiscard]] QString TextoRecebido(const QByteArray& bytes);

class TZUDaNFSeXWebservice {
public:
    // `AOwner` is the NFS-e component (required), `AURL` the endpoint, `AMethod` "POST", "GET" ...
    TZUDaNFSeXWebservice(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod);
    virtual ~TZUDaNFSeXWebservice();
    TZUDaNFSeXWebservice(const TZUDaNFSeXWebservice&) = delete;
    TZUDaNFSeXWebservice& operator=(const TZUDaNFSeXWebservice&) = delete;

    // Word in front of the names of the saved files; the saving steps store back the cleaned form.
    QString Prefixo;
    // Folder of the saved files; empty: the save folder of the settings.
    QString Path;
    [[nodiscard]] const QString& HtmlRetorno() const { return FHtmlRetorno; }
    [[nodiscard]] const QString& Method() const { return FPMethod; }
    [[nodiscard]] const QString& URL() const { return FPURL; }
    [[nodiscard]] const QString& MimeType() const { return FPMimeType; }
    // The whole request body as handed to the HTTP layer, and the whole reply as received.
    [[nodiscard]] const QByteArray& Envio() const { return FPEnvio; }
    [[nodiscard]] const QByteArray& Retorno() const { return FPRetorno; }
    // The URL up to the "/" after the host.
    [[nodiscard]] QString BaseURL() const;
    // The HTTP status of the reply; 0 when none came.
    [[nodiscard]] int HttpCode() const { return FPHttpCode; }

    // The service operations: header text and data message in, the extracted reply out. Here each
    // raises "Serviço <name> não implementado para este provedor."; a provider's client implements
    // those its web service offers (store the message in FPMsgOrig, build the request, Executar).
    virtual QString Recepcionar(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarLote(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarSituacao(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarNFSePorRps(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarNFSe(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarNFSePorChave(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarNFSePorFaixa(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarNFSeServicoPrestado(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarNFSeServicoTomado(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarLinkNFSe(const QString& ACabecalho, const QString& AMSG);
    virtual QString Cancelar(const QString& ACabecalho, const QString& AMSG);
    virtual QString GerarNFSe(const QString& ACabecalho, const QString& AMSG);
    virtual QString RecepcionarSincrono(const QString& ACabecalho, const QString& AMSG);
    virtual QString SubstituirNFSe(const QString& ACabecalho, const QString& AMSG);
    virtual QString GerarToken(const QString& ACabecalho, const QString& AMSG);
    virtual QString AbrirSessao(const QString& ACabecalho, const QString& AMSG);
    virtual QString FecharSessao(const QString& ACabecalho, const QString& AMSG);
    virtual QString TesteEnvio(const QString& ACabecalho, const QString& AMSG);
    virtual QString EnviarEvento(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarEvento(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarDFe(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarParam(const QString& ACabecalho, const QString& AMSG);
    virtual QString ConsultarSeqRps(const QString& ACabecalho, const QString& AMSG);
    virtual QString ObterDANFSE(const QString& ACabecalho, const QString& AMSG);

    // Name parts of the saved request and reply files of a service ("env-lot", "rec" ...).
    [[nodiscard]] static QString NomeArqEnv(TMetodo AMetodo);
    [[nodiscard]] static QString NomeArqResp(TMetodo AMetodo);

protected:
    virtual void FazerLog(const QString& Msg, bool Exibir);
    virtual void GerarException(const QString& Msg, const std::exception* E = nullptr);
    // The content of the first Body element, its namespaces declared; the text itself when it has none.
    virtual QString RetirarEnvelope(const QString& ARetorno);
    virtual QString GerarPrefixoArquivo();
    virtual void SalvarEnvio(const QByteArray& AEnvio, const QString& ADadosMsg);
    virtual void SalvarRetornoWebService(const QByteArray& ARetorno);
    virtual void SalvarRetornoDadosMsg(const QString& ARetorno);
    virtual void AdicionarCabecalhos(THeaderList& AHeaders);
    // The request body for the wire. Every transport binds and clears the component's HTTP back-end.
    virtual QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction,
                                      const QStringList& Namespaces, const QString& SoapHeader) = 0;
    virtual QString ExtrairRetorno(const QByteArray& ARetorno, const QStringList& responseTag);
    virtual QString TratarXmlRetornado(const QString& aXML);
    // Raises the fault a parsed reply carries (root or a child of the root named Fault).
    virtual void VerificarFalhaSoap(const platform::xml::XmlNode& raiz);
    virtual void VerificarCertificado();
    virtual void Transmitir(const QString& SoapAction);
    virtual void EnviarRequisicao(int& HttpCode, int& InternalErrorCode);
    virtual void PrepararRequisicao();
    virtual void LevantarExcecaoHttp();
    // The address as events and messages show it: a client whose address carries a credential masks it.
    [[nodiscard]] virtual QString URLSemCredenciais() const { return FPURL; }

    QString Executar(const QString& SoapAction, const QString& Message, const QStringList& responseTag,
                     const QStringList& Namespaces);
    QString ExecutarServico(const QString& SoapAction, const QString& Message, const QStringList& responseTag,
                            const QStringList& Namespaces, const QString& SoapHeader);
    // With `decodificar`: character references of the reply become characters (escaped XML becomes
    // markup) and "&" is escaped again; without: the text is escaped for an element.
    [[nodiscard]] static QString ConverterXmlRetorno(const QString& aXML, bool decodificar, bool utf8);
    // A file that is not XML. Every credential of the issuer is masked first.
    bool SalvarArquivo(const QString& ANomeArquivo, const QString& AConteudo, const QString& APath);

    // The SOAP envelope of the given version around the message, built as a tree: the message and the
    // header content must be well-formed (the namespaces of `Namespaces` in scope), else it raises.
    [[nodiscard]] QByteArray EnvelopeSoap(bool soap12, const QString& Message, const QStringList& Namespaces,
                                          const QString& SoapHeader) const;
    // Binds the component's HTTP back-end and clears it.
    TDFeSSLHttpClass& VincularHttp();
    [[nodiscard]] TZUDaNFSeX& Componente() const { return *FPDFeOwner; }

    QString FHtmlRetorno;
    TDFeSSLHttpClass* FPHttpClient = nullptr;
    QString FPMethod;
    QString FPFaultNode = QStringLiteral("Fault");
    QString FPFaultCodeNode = QStringLiteral("faultcode");
    QString FPFaultMsgNode = QStringLiteral("faultstring");
    TConfiguracoes* FPConfiguracoes = nullptr;
    TZUDaNFSeX* FPDFeOwner = nullptr;
    QString FPURL;
    QString FPMimeType;
    QByteArray FPEnvio;
    QByteArray FPRetorno;
    bool FUseOuterXml = true;
    QString FPArqEnv;
    QString FPArqResp;
    QString FPMsgOrig;
    int FPHttpCode = 0;

private:
    [[noreturn]] void naoImplementado(const char* rotulo) const;
    [[nodiscard]] QString ExtrairHtmlRetorno(const QByteArray& ARetorno) const;
    void salvarXml(const QString& nome, const QString& conteudo);
    [[nodiscard]] QString extensao(TFormatoArq formato) const;
    [[nodiscard]] QString nomeArquivo(const QString& parte, TFormatoArq formato);
};

// SOAP 1.1: "SOAPAction" header with the action unchanged.
class TZUDaNFSeXWebserviceSoap11 : public TZUDaNFSeXWebservice {
public:
    TZUDaNFSeXWebserviceSoap11(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod,
                               const QString& AMimeType = QStringLiteral("text/xml"));

protected:
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override;
};

// SOAP 1.2: the action goes into the mime type (";action=" and the action quoted), at every envelope.
class TZUDaNFSeXWebserviceSoap12 : public TZUDaNFSeXWebservice {
public:
    TZUDaNFSeXWebserviceSoap12(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod,
                               const QString& AMimeType = QStringLiteral("application/soap+xml"));

protected:
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override;
};

// The message alone, UTF-8, with the "SOAPAction" header; the reply is taken as it comes.
class TZUDaNFSeXWebserviceNoSoap : public TZUDaNFSeXWebservice {
public:
    TZUDaNFSeXWebserviceNoSoap(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod,
                               const QString& AMimeType);

protected:
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override;
    QString RetirarEnvelope(const QString& ARetorno) override { return ARetorno; }
};

// REST: the message as the body, no header of its own.
class TZUDaNFSeXWebserviceRest : public TZUDaNFSeXWebserviceNoSoap {
public:
    TZUDaNFSeXWebserviceRest(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod,
                             const QString& AMimeType = QStringLiteral("application/json"));

protected:
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override;
};

// JSON with the message and the issuer's user and password; both are required.
class TZUDaNFSeXWebserviceRest2 : public TZUDaNFSeXWebserviceNoSoap {
public:
    TZUDaNFSeXWebserviceRest2(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod,
                              const QString& AMimeType = QStringLiteral("application/json"));

protected:
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override;
};

// A multipart form with one file part holding the message.
class TZUDaNFSeXWebserviceMulti2 : public TZUDaNFSeXWebserviceNoSoap {
public:
    TZUDaNFSeXWebserviceMulti2(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod,
                               const QString& AMimeType = {});
    [[nodiscard]] const QString& Boundary() const { return FPBound; }

protected:
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override;
    QString FPBound;
};

// JSON as it comes for "application/json"; a SOAP 1.1 envelope for any other mime type.
class TZUDaNFSeXWebserviceMisto1 : public TZUDaNFSeXWebservice {
public:
    TZUDaNFSeXWebserviceMisto1(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod,
                               const QString& AMimeType);

protected:
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override;
};

// JSON as it comes for "application/json"; otherwise a multipart form with login, password and the file.
class TZUDaNFSeXWebserviceMisto3 : public TZUDaNFSeXWebserviceNoSoap {
public:
    TZUDaNFSeXWebserviceMisto3(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod,
                               const QString& AMimeType = {});
    [[nodiscard]] const QString& Boundary() const { return FPBound; }

protected:
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override;
    QString FPBound;
};

// JSON as it comes for "application/json"; otherwise the single file part of Multi2.
class TZUDaNFSeXWebserviceMisto4 : public TZUDaNFSeXWebserviceNoSoap {
public:
    TZUDaNFSeXWebserviceMisto4(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod,
                               const QString& AMimeType = {});
    [[nodiscard]] const QString& Boundary() const { return FPBound; }

protected:
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override;
    QString FPBound;
};

} // namespace kiv::fiscal::nfse
