// The fixture of the municipal providers' tests: the component on the local municipal server with a
// city of the provider under test, the issuer's secrets set, files saved below a temporary folder; the
// checks every city's calls go through (the request against its golden, the signatures by xmlsec1, the
// saved files free of secrets).
#pragma once

#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/testing/AssinaturasNoPedido.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "platform/xml/XmlDocument.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {

inline constexpr const char* kSenhaTeste = "S3nh@<Secreta>&";
inline constexpr const char* kChaveAcessoTeste = "ChaveDeAcesso-77X1";
inline constexpr const char* kChaveAutorizTeste = "AUTORIZ-5523-XY";
inline constexpr const char* kFraseTeste = "frase muito secreta";
inline constexpr const char* kUsuarioTeste = "usuario.oficina";

// One call of a city as its service expects it.
struct Chamada {
    const char* servico = "";  // the address of the local server
    const char* acao = "";     // the SOAPAction
    // The Body as it travels: %1 the message in the city's form, %2 the header in the same form.
    const char* corpo = "";
    // The city's reply around the ABRASF one.
    std::function<QString(const QString&)> resposta = {};
    QString interna = {};                    // the city's own ABRASF reply, in place of the usual one
    std::optional<soap::Forma> forma = {};   // the call's own form of the message
    std::optional<QStringList> envelope = {}; // the call's own declarations on the envelope
    bool conteudo = false;                    // the message goes as its content, its own element dropped
    std::function<QString(const QString&)> mensagem = {}; // the message as the call carries it, when it changes it
};

struct Cidade {
    const char* nome = "";
    const char* provedor = "";          // Provedor of the municipality table
    const char* classe = "";            // the class the factory must give
    QString extra = {};                      // more lines of the municipality's section
    // Declarations on the envelope (%BASE% the server's scheme and host, %URL% the address of the call).
    QStringList envelope = {};
    QString contentType = QStringLiteral("text/xml");
    testing::Transporte transporte = testing::Transporte::Soap11;
    soap::Forma forma = soap::Forma::Texto;
    QString cabecalho = {};                  // the header the city sends
    bool cabecalhoSoap = false;              // ... in the SOAP Header, not in the call
    QString nsMensagens = {};                // the namespace of its messages
    Chamada emitir = {};
    Chamada consultarRps = {};
    Chamada cancelar = {};
    QStringList assinados = {};              // the elements that must carry a valid signature
    bool cancela = true;                // the city offers the cancellation
    int statusPagina = 502;
    QString mensagemDaPagina = {};           // the town's message an HTML page carries, when the city reads it
};

inline void PrintTo(const Cidade& c, std::ostream* os) { *os << c.nome; }

// The component of one test and what it checks with.
class Bancada {
public:
    static constexpr int kMunicipio = 3106200;

    QTemporaryDir pasta;
    testing::FakeServidorMunicipal servidor;
    TZUDaNFSeX nfse;

    // The component in homologation for a city of the provider, its towns' schemas left out.
    void escolher(const Cidade& c);
    TNotaFiscal& novaNota(const QString& numeroRps);
    // The same note as the national layout takes it (numeric series, postal code without mask, national
    // service code, the municipal taxation).
    TNotaFiscal& novaNotaNacional(const QString& numeroRps);

    // The last request of the call against its golden: content type, SOAPAction, envelope and body.
    void conferirPedido(const Cidade& c, const Chamada& chamada, const QString& mensagem);
    // Every signature of the message's elements that the city signs, verified by xmlsec1.
    void conferirAssinaturas(const Cidade& c, const QString& mensagem);
    // Each RPS file saved is a well-formed document.
    void conferirRpsSalvo(const Cidade& c);
    // No file below the temporary folder holds one of the issuer's secrets.
    void conferirSemSegredos();
    // The save folders and the working folder moved six levels below the temporary one (a name that climbs
    // four stays inside it); the root of them. The working folder comes back when the bench goes.
    QString aprofundarPastas();
    ~Bancada();
    // No file below the temporary folder's "a/" is outside `raiz`, and none lies in a folder "esc".
    void conferirNadaFora(const QString& raiz);
    // The service holds its next request past the component's time-out.
    void atrasar(const QString& servico);

    // The message of the service's request (the last one, or the i-th), kept in `documento`.
    platform::xml::XmlNode raizDo(const QString& servico, int i = -1);
    // The document of the last multipart request of the service (its last part), kept in `documento`.
    platform::xml::XmlNode arquivoEnviado(const QString& servico);
    // The note's InfRps as its writer makes it, kept in `documento`.
    platform::xml::XmlNode rps(TNotaFiscal& n);
    // The message of the call, without its signatures.
    [[nodiscard]] static QString semAssinatura(QString xml);
    platform::xml::XmlDocument documento;

    // The message as it travels in a body.
    [[nodiscard]] static QString codificar(const QString& mensagem, soap::Forma forma);
    [[nodiscard]] static QString normalizado(const QString& xml);
    [[nodiscard]] QString base() const;

private:
    QString m_pastaAtualAntes;
};

class CidadeTeste : public ::testing::Test, public Bancada {};

// The city's reply around the ABRASF one: the operation's element holding it under `filho` (escaped, or as
// markup).
QString sob(const QString& operacao, const QString& filho, const QString& interno, bool escapado = true);
// An ABRASF version 1 CompNfse of NFS-e `numero` for RPS `rps` (series A, type 1).
QString compNfse(const QString& numero, const QString& rps);
// A version 2 CompNfse of NFS-e `numero` for RPS `rps` (series A), as the towns return it.
QString compNfse2(const QString& numero, const QString& rps);
// The reply of a service whose result element is of the ABRASF reply's type: the reply renamed.
QString comoResultado(const QString& operacao, const QString& resultado, const QString& interno);
// The text at the path of local names below `n` ("a/b/c"), or "<ausente>" when an element of it is missing.
QString textoEm(const platform::xml::XmlNode& n, const char* caminho);
// The local names of the element's children, comma-separated.
QString filhos(const platform::xml::XmlNode& n);
// The text of the element down the path of local names ("a/b/c"), "<ausente>" when one is missing.
QString textoNo(const platform::xml::XmlNode& n, const char* caminho);

// A national cancellation event of reason 1 ("Erro <grave> & na emissão"), in homologation, without the NFS-e key.
TInfEvento eventoDeCancelamento();

QStringList codigos(const TNFSeWebserviceResponse& r);
std::string primeiroErro(const TNFSeWebserviceResponse& r);
// The output of xmlsec1 verifying `xpath`'s signature; empty when it verifies.
QString errosAssinatura(const QString& xml, const QString& xpathAssinatura, const QStringList& idAttr);
using testing::DocumentosDoPedido;
using testing::ErrosDasAssinaturas;

} // namespace kiv::fiscal::nfse::teste
