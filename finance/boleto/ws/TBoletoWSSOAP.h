#pragma once

// Base of the bank clients that send SOAP envelopes, and of their readers. The body is written
// with the XML text writer; the exchange goes through the component's web-service settings
// (certificate, authorities, proxy, time-out), as for the fiscal web services.

#include "TBoletoWS.h"

#include "fiscal/base/DFeEnums.h"

namespace kiv::finance::boleto {

// The SOAP 1.1 envelope namespace the banks' services declare.
inline constexpr const char* kSoapEnvelope11 = "http://schemas.xmlsoap.org/soap/envelope/";

class TBoletoWSSOAP : public TBoletoWSClass {
public:
    explicit TBoletoWSSOAP(TBoletoWS& ABoletoWS);
    ~TBoletoWSSOAP() override;

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoWSSOAP"); }

    void GerarRemessa(QString& AText) override;
    bool Enviar() override;
    // Takes the envelope attributes from the bank client.
    void Iniciar() override;

protected:
    virtual void DefinirEnvelopeSoap();
    virtual void DefinirURL();
    virtual void DefinirServicoEAction();
    virtual void DefinirTipoConteudo();
    virtual void DefinirTipoMime();
    virtual void DefinirElementoRaiz();
    virtual void DefinirAutorizacao();
    virtual void GerarHeader();
    virtual void GerarDados();
    [[nodiscard]] virtual QString DefinirAtributosEnvelope();
    // SHA-256 of the text's UTF-8 bytes, in Base64 (FSSLDigest and FSSLHashOutput).
    [[nodiscard]] virtual QString CalcularHash(const QString& AAValue);

    void ExecutarRequisicao();
    // The body text without its first XML declaration.
    [[nodiscard]] QString CorpoSemDeclaracao() const;

    QString FPHeaderElement;
    QString FPSoapVersion = QStringLiteral("soapenv");
    QString FPSoapEnvelopeAtributtes;
    QString FPEnvelopeSoap;
    QString FPVersaoServico;
    QString FPServico;
    QString FPSoapAction = QStringLiteral("INCLUI_BOLETO");
    QString FPContentType = QStringLiteral("text/xml; charset=utf-8");
    QString FPMimeType = QStringLiteral("text/xml");
    QString FPRootElement;
    QString FPCloseRootElement;
    QString FPAuthorization;
    fiscal::TSSLDgst FSSLDigest = fiscal::TSSLDgst::dgstSHA256;
    fiscal::TSSLHashOutput FSSLHashOutput = fiscal::TSSLHashOutput::outBase64;
};

class TRetornoEnvioSOAP : public TRetornoEnvioClass {
public:
    using TRetornoEnvioClass::TRetornoEnvioClass;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvioSOAP"); }
    // The reply goes to the XML reader as it came: each value is decoded once when read, so an
    // escaped name stays text and never becomes markup.
    bool RetornoEnvio(int AIndex) override;
    // The reply cut to the content of its element, the name in any letter case; empty when the
    // reply has none.
    void ManterConteudo(const QString& elemento);

protected:
    // An element whose text is itself escaped XML, decoded once into a text of its own for
    // the reader (for banks that wrap a document in an element).
    [[nodiscard]] static QString XmlEmbutido(const QString& conteudoEscapado);
    // Keeps only the content of the reply's "soapenv:Body" element.
    void ManterCorpoSoap();
    // A title's return record takes the status, the request, the reply and the operation; the
    // reader's text loses each of `remover` (namespace prefixes a bank adds).
    void IniciarRetorno(TZUDaBoletoRetornoWS& ARetornoWS, const QStringList& remover);
};

} // namespace kiv::finance::boleto
