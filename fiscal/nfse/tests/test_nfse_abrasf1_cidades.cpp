// The cities on ABRASF version 1 (and the later generations of the same vendors) through the component,
// against the local municipal server answering as each city's service does: the request of each service
// as it goes on the wire (envelope, body, SOAPAction, content type), the replies read into the response,
// a refusal, an HTML page and a service that does not answer in time; every signature checked by
// xmlsec1, every saved file free of the issuer's secrets.
#include "fiscal/nfse/tests/CidadesFornecedoresAbrasf1.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <QFileInfo>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// ---- what the cities answer ----------------------------------------------------------------------

// The ABRASF replies of the usual services, in the namespace of the city's messages.
QString respostaLote(const QString& ns)
{
    // The protocol PROT-1 and the batch number 9 are repeated in the tests that use this reply:
    // they send batch "9" and expect that protocol in the response. Change them together.
    return QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote><DataRecebimento>"
                          "2025-03-05T10:00:00</DataRecebimento><Protocolo>PROT-1</Protocolo></EnviarLoteRpsResposta>")
        .arg(ns);
}

// The RPS number stays at 7, the number of the note that the tests create before querying. Only
// the NFS-e number varies: it is 301 by default, and the folder test passes a path in its place.
QString respostaRps(const QString& ns, const QString& numero = QStringLiteral("301"))
{
    return QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">").arg(ns) + compNfse(numero, QStringLiteral("7"))
           + QStringLiteral("</ConsultarNfseRpsResposta>");
}

// The echoed cancellation request shared by respostaCancelamento and by two replies for CIGA. It
// declares no namespace, so it takes the default one of whatever element it is pasted into. It
// must stay above kCidades: objects of one source file are initialised in the order of their
// definition, and the table joins this string into a row.
const QString kPedidoCancelamento = QStringLiteral(
    "<Pedido><InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>301</Numero><Cnpj>11222333000181</Cnpj>"
    "<InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3106200</CodigoMunicipio></IdentificacaoNfse>"
    "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>");

// Works on a copy of the shared request, because replace changes the string it is called on. The
// Id attribute in its full form Id="C1" is what gets exchanged, so that text in the constant and
// the search text here must stay the same.
QString respostaCancelamento(const QString& ns, const QString& id = QStringLiteral("C1"))
{
    return QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><Cancelamento><Confirmacao>").arg(ns)
           + QString(kPedidoCancelamento).replace(QStringLiteral("Id=\"C1\""), QStringLiteral("Id=\"%1\"").arg(id))
           + QStringLiteral("<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2025-03-06T08:00:00</DataHora>"
                            "</InfConfirmacaoCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>");
}

// The root name is used for both the opening and the closing tag, so one function serves the
// refusals of sending and of querying. The first message has an escaped ampersand and a
// correction, the second has no correction: together they check decoding, order and a missing
// optional element.
QString respostaRecusa(const QString& raiz, const QString& ns)
{
    return QStringLiteral("<%1 xmlns=\"%2\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS &amp; "
                          "lote recusados</Mensagem><Correcao>Confira o CNPJ.</Correcao></MensagemRetorno>"
                          "<MensagemRetorno><Codigo>E11</Codigo><Mensagem>Outro motivo</Mensagem></MensagemRetorno>"
                          "</ListaMensagemRetorno></%1>")
        .arg(raiz, ns);
}

// This namespace and the next differ only in the ABRASF/arquivos part of the path. A row's
// nsMensagens picks the one in which its replies are written, so mixing them up changes what the
// reader is given without any compile error.
const QString kNsV1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
const QString kNsRaiz = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
// A row that names this header expects it on the wire in the place its request templates mark %2;
// the message itself goes where they have %1.
const QString kCabecalhoRaiz =
    QStringLiteral("<cabecalho versao=\"1.00\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>1.00</versaoDados>"
                   "</cabecalho>");

// Kept as a bare root because the full namespaces are made by appending a schema file name, for
// instance the one of the batch reply in the table or the one of the cancellation reply in the
// Ginfes test.
const QString kRaizGinfes = QStringLiteral("http://www.ginfes.com.br");
const QString kCabecalhoV3 = QStringLiteral("<ns2:cabecalho versao=\"3\" xmlns:ns2=\"http://www.ginfes.com.br/cabecalho_v03.xsd\">"
                                            "<versaoDados>3</versaoDados></ns2:cabecalho>");

// ---- the cities ---------------------------------------------------------------------------------

using F = soap::Forma;

// One row for each city, driving all the parameterised tests. For a service it gives the name at
// the local server, the expected action, the body template and a function that wraps a reply as
// the city does; some add an inner reply of their own. Members left out keep their defaults, and
// designated initialisers must follow the declaration order of Cidade. The name is also the test's
// suffix and the key of cidadeDe, so it must be unique and made of ASCII letters, digits or
// underscores. A new row is picked up by every TEST_P without further code.
const Cidade kCidades[] = {
    {.nome = "BHISS",
     .provedor = "BHISS",
     .classe = "TZUDaNFSeProviderBHISS",
     .envelope = {QStringLiteral("xmlns:ws=\"http://ws.bhiss.pbh.gov.br\"")},
     .forma = F::CData,
     .cabecalho = kCabecalhoRaiz,
     .nsMensagens = kNsRaiz,
     .emitir = {"Recepcionar", "http://ws.bhiss.pbh.gov.br/RecepcionarLoteRps",
                "<ws:RecepcionarLoteRpsRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                "</ws:RecepcionarLoteRpsRequest>",
                [](const QString& r) { return sob(QStringLiteral("ns:RecepcionarLoteRpsResponse xmlns:ns=\"urn:bh\""),
                                                  QStringLiteral("outputXML"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "http://ws.bhiss.pbh.gov.br/ConsultarNfsePorRps",
                      "<ws:ConsultarNfsePorRpsRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                      "</ws:ConsultarNfsePorRpsRequest>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("outputXML"), r); }},
     .cancelar = {"CancelarNFSe", "http://ws.bhiss.pbh.gov.br/CancelarNfse",
                  "<ws:CancelarNfseRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                  "</ws:CancelarNfseRequest>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("outputXML"), r); }},
     .assinados = {"Rps", "EnviarLoteRpsEnvio", "Pedido"}},
    {.nome = "DBSeller",
     .provedor = "DBSeller",
     .classe = "TZUDaNFSeProviderDBSeller",
     .envelope = {QStringLiteral("xmlns:e=\"%BASE%/webservice/index/homologacao\"")},
     .forma = F::CData,
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "", "<e:RecepcionarLoteRps><xml>%1</xml></e:RecepcionarLoteRps>",
                [](const QString& r) { return sob(QStringLiteral("ns1:RecepcionarLoteRpsResponse xmlns:ns1=\"urn:db\""),
                                                  QStringLiteral("return"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "", "<e:ConsultarNfsePorRps><xml>%1</xml></e:ConsultarNfsePorRps>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("return"), r); }},
     .cancelar = {"CancelarNFSe", "", "<e:CancelarNfse><xml>%1</xml></e:CancelarNfse>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("return"), r); }},
     .assinados = {"EnviarLoteRpsEnvio"}},
    {.nome = "Contass",
     .provedor = "Contass",
     .classe = "TZUDaNFSeProviderContass",
     .envelope = {QStringLiteral("xmlns:e=\"%BASE%/webservice/index/homologacao\"")},
     .forma = F::CData,
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "", "<e:RecepcionarLoteRps><xml>%1</xml></e:RecepcionarLoteRps>",
                [](const QString& r) { return sob(QStringLiteral("RecepcionarLoteRpsResponse"), QStringLiteral("return"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "", "<e:ConsultarNfsePorRps><xml>%1</xml></e:ConsultarNfsePorRps>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("return"), r); }},
     .cancelar = {"CancelarNFSe", "", "<e:CancelarNfse><xml>%1</xml></e:CancelarNfse>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("return"), r); }},
     .assinados = {"EnviarLoteRpsEnvio"}},
    {.nome = "CIGA",
     .provedor = "CIGA",
     .classe = "TZUDaNFSeProviderCIGA",
     .envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")},
     .forma = F::CData,
     .cabecalho = kCabecalhoRaiz,
     .nsMensagens = kNsRaiz,
     .emitir = {"Recepcionar", "http://nfse.abrasf.org.br/RecepcionarLoteRps",
                "<nfse:RecepcionarLoteRpsRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                "</nfse:RecepcionarLoteRpsRequest>",
                [](const QString& r) { return sob(QStringLiteral("RecepcionarLoteRpsResponse"), QStringLiteral("outputXML"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                      "<nfse:ConsultarNfseRpsRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                      "</nfse:ConsultarNfseRpsRequest>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfseRpsResponse"), QStringLiteral("outputXML"), r); }},
     .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse",
                  "<nfse:CancelarNfseRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                  "</nfse:CancelarNfseRequest>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("outputXML"), r); },
                  // CIGA's reply has no confirmation level
                  QStringLiteral("<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><RetCancelamento>"
                                 "<NfseCancelamento><DataHoraCancelamento>2025-03-06T08:00:00</DataHoraCancelamento>")
                      + kPedidoCancelamento
                      + QStringLiteral("<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2025-03-06T08:00:00"
                                       "</DataHora></InfConfirmacaoCancelamento></NfseCancelamento></RetCancelamento>"
                                       "</CancelarNfseResposta>")},
     .assinados = {},
     .mensagemDaPagina = QStringLiteral("Serviço indisponível")},
    {.nome = "geNFe",
     .provedor = "geNFe",
     .classe = "TZUDaNFSeProvidergeNFe",
     .forma = F::Texto,
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "urn:NFSE#RecepcionarLoteRPS",
                "<ns1:RecepcionarLoteRPSRequest xmlns:ns1=\"urn:NFSE\"><inputXML>%1</inputXML></ns1:RecepcionarLoteRPSRequest>",
                [](const QString& r) { return sob(QStringLiteral("ns1:RecepcionarLoteRPSResponse xmlns:ns1=\"urn:NFSE\""),
                                                  QStringLiteral("outputXML"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "urn:NFSE#ConsultarNfseRps",
                      "<ns1:ConsultarNfseRpsRequest xmlns:ns1=\"urn:NFSE\"><inputXML>%1</inputXML></ns1:ConsultarNfseRpsRequest>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfseRpsResponse"), QStringLiteral("outputXML"), r); }},
     .cancelar = {"CancelarNFSe", "urn:NFSE#CancelarNfse",
                  "<ns1:CancelarNfseRequest xmlns:ns1=\"urn:NFSE\"><inputXML>%1</inputXML></ns1:CancelarNfseRequest>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("outputXML"), r); }},
     .assinados = {"EnviarLoteRpsEnvio", "ConsultarNfseRpsEnvio", "Pedido"}},
    {.nome = "FISSLex",
     .provedor = "FISSLex",
     .classe = "TZUDaNFSeProviderFISSLex",
     .envelope = {QStringLiteral("xmlns:fiss=\"FISS-LEX\"")},
     .forma = F::Texto,
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "FISS-LEXaction/AWS_RECEPCIONARLOTERPS.Execute",
                "<fiss:WS_RecepcionarLoteRps.Execute><fiss:Enviarloterpsenvio>%1</fiss:Enviarloterpsenvio>"
                "</fiss:WS_RecepcionarLoteRps.Execute>",
                [](const QString& r) { return sob(QStringLiteral("WS_RecepcionarLoteRps.ExecuteResponse"),
                                                  QStringLiteral("Enviarloterpsresposta"), r); }},
     // the query goes as its bare content, the reply whole with the NFS-e one level deeper
     .consultarRps = {"ConsultarNFSeRps", "FISS-LEXaction/AWS_CONSULTANFSEPORRPS.Execute",
                      "<fiss:WS_ConsultaNfsePorRps.Execute><fiss:Consultarnfserpsenvio>%1</fiss:Consultarnfserpsenvio>"
                      "</fiss:WS_ConsultaNfsePorRps.Execute>",
                      [](const QString& r) { return sob(QStringLiteral("WS_ConsultaNfsePorRps.ExecuteResponse"),
                                                        QStringLiteral("Consultarnfserpsresposta"), r); },
                      compNfse(QStringLiteral("301"), QStringLiteral("7")), F::Marcacao},
     .cancelar = {"CancelarNFSe", "FISS-LEXaction/AWS_CANCELARNFSE.Execute",
                  "<fiss:WS_CancelarNfse.Execute><fiss:Cancelarnfseenvio>%1</fiss:Cancelarnfseenvio></fiss:WS_CancelarNfse.Execute>",
                  [](const QString& r) { return sob(QStringLiteral("WS_CancelarNfse.ExecuteResponse"),
                                                    QStringLiteral("Cancelarnfseresposta"), r); }},
     .assinados = {"EnviarLoteRpsEnvio"}},
    {.nome = "ISSFortaleza",
     .provedor = "ISSFortaleza",
     .classe = "TZUDaNFSeProviderISSFortaleza",
     .forma = F::Texto,
     .cabecalho = kCabecalhoV3,
     .nsMensagens = kRaizGinfes + QStringLiteral("/servico_enviar_lote_rps_resposta_v03.xsd"),
     .emitir = {"Recepcionar", "",
                "<ns1:RecepcionarLoteRpsV4 xmlns:ns1=\"http://www.issfortaleza.com.br\"><Cabecalho>%2</Cabecalho>"
                "<EnviarLoteRpsEnvio>%1</EnviarLoteRpsEnvio></ns1:RecepcionarLoteRpsV4>",
                [](const QString& r) { return sob(QStringLiteral("ns1:RecepcionarLoteRpsV4Response xmlns:ns1=\"urn:f\""),
                                                  QStringLiteral("EnviarLoteRpsResposta"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "",
                      "<ns1:ConsultarNfsePorRpsV4 xmlns:ns1=\"http://www.issfortaleza.com.br\"><Cabecalho>%2</Cabecalho>"
                      "<ConsultarNfseRpsEnvio>%1</ConsultarNfseRpsEnvio></ns1:ConsultarNfsePorRpsV4>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsV4Response"),
                                                        QStringLiteral("ConsultarNfseRpsResposta"), r); }},
     .cancelar = {"CancelarNFSe", "",
                  "<ns1:CancelarNfse xmlns:ns1=\"http://www.issfortaleza.com.br\"><CancelarNfseEnvio>%1</CancelarNfseEnvio>"
                  "</ns1:CancelarNfse>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("CancelarNfseResposta"), r); },
                  QStringLiteral("<CancelarNfseResposta><Sucesso>true</Sucesso><DataHora>2025-03-06T08:00:00</DataHora>"
                                 "</CancelarNfseResposta>")},
     .assinados = {"EnviarLoteRpsEnvio", "ConsultarNfseRpsEnvio", "CancelarNfseEnvio"}},
    {.nome = "Ginfes",
     .provedor = "Ginfes",
     .classe = "TZUDaNFSeProviderGinfes",
     .forma = F::Texto,
     .cabecalho = kCabecalhoV3,
     .nsMensagens = kRaizGinfes + QStringLiteral("/servico_enviar_lote_rps_resposta_v03.xsd"),
     .emitir = {"Recepcionar", "",
                "<ns1:RecepcionarLoteRpsV3 xmlns:ns1=\"http://homologacao.ginfes.com.br\"><arg0>%2</arg0><arg1>%1</arg1>"
                "</ns1:RecepcionarLoteRpsV3>",
                [](const QString& r) { return sob(QStringLiteral("ns1:RecepcionarLoteRpsV3Response xmlns:ns1=\"urn:g\""),
                                                  QStringLiteral("return"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "",
                      "<ns1:ConsultarNfsePorRpsV3 xmlns:ns1=\"http://homologacao.ginfes.com.br\"><arg0>%2</arg0>"
                      "<arg1>%1</arg1></ns1:ConsultarNfsePorRpsV3>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsV3Response"), QStringLiteral("return"), r); }},
     .cancelar = {"CancelarNFSe", "", "<ns1:CancelarNfseV3><arg0>%2</arg0><arg1>%1</arg1></ns1:CancelarNfseV3>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseV3Response"), QStringLiteral("return"), r); },
                  {}, {}, QStringList{QStringLiteral("xmlns:ns1=\"http://homologacao.ginfes.com.br\"")}},
     .assinados = {"EnviarLoteRpsEnvio", "ConsultarNfseRpsEnvio", "Pedido"}},
    {.nome = "ISSIntel",
     .provedor = "ISSIntel",
     .classe = "TZUDaNFSeProviderISSIntel",
     .extra = QStringLiteral("HomNameSpace=http://ws.issintel.com.br/\nHomSoapAction=http://ws.issintel.com.br/"),
     .envelope = {QStringLiteral("xmlns:urn=\"http://ws.issintel.com.br/\"")},
     .forma = F::Marcacao,
     .nsMensagens = kNsRaiz,
     .emitir = {"Recepcionar", "http://ws.issintel.com.br/RecepcionarLoteRps", "<urn:RecepcionarLoteRps>%1</urn:RecepcionarLoteRps>",
                [](const QString& r) { return sob(QStringLiteral("RecepcionarLoteRpsResponse"), {}, r, false); }},
     .consultarRps = {"ConsultarNFSeRps", "http://ws.issintel.com.br/ConsultarNfsePorRps",
                      "<urn:ConsultarNfsePorRps>%1</urn:ConsultarNfsePorRps>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), {}, r, false); }},
     .cancelar = {"CancelarNFSe", "http://ws.issintel.com.br/CancelarNfse", "<urn:CancelarNfse>%1</urn:CancelarNfse>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), {}, r, false); }},
     .assinados = {"EnviarLoteRpsEnvio", "Pedido"},
     .mensagemDaPagina = QStringLiteral("Erro no servidor")},
    {.nome = "GovBr",
     .provedor = "GovBR",
     .classe = "TZUDaNFSeProviderGovBr",
     .envelope = {QStringLiteral("xmlns:tem=\"http://tempuri.org/\"")},
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
                "<tem:RecepcionarLoteRps><tem:xmlEnvio>%1</tem:xmlEnvio></tem:RecepcionarLoteRps>",
                [](const QString& r) { return sob(QStringLiteral("RecepcionarLoteRpsResponse"), QStringLiteral("outputXML"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "http://tempuri.org/INFSEConsultas/ConsultarNfsePorRps",
                      "<tem:ConsultarNfsePorRps><tem:xmlEnvio>%1</tem:xmlEnvio></tem:ConsultarNfsePorRps>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("outputXML"), r); }},
     .cancelar = {"CancelarNFSe", "http://tempuri.org/INFSEGeracao/CancelarNfse",
                  "<tem:CancelarNfse><tem:xmlEnvio>%1</tem:xmlEnvio></tem:CancelarNfse>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("outputXML"), r); }},
     .assinados = {"Rps", "Pedido"}},
    {.nome = "Horus",
     .provedor = "Horus",
     .classe = "TZUDaNFSeProviderHorus",
     .envelope = {QStringLiteral("xmlns:ser=\"http://teste.horusdigital.com.br/service?wsdl\"")},
     .nsMensagens = kNsRaiz,
     .emitir = {"Recepcionar", "http://teste.horusdigital.com.br/service?wsdl#EnviarLoteRpsEnvio",
                "<ser:EnviarLoteRpsEnvio><xml>%1</xml></ser:EnviarLoteRpsEnvio>",
                [](const QString& r) { return sob(QStringLiteral("EnviarLoteRpsEnvioResponse"), QStringLiteral("return"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "http://teste.horusdigital.com.br/service?wsdl#ConsultarNfseRpsEnvio",
                      "<ser:ConsultarNfseRpsEnvio><xml>%1</xml></ser:ConsultarNfseRpsEnvio>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfseRpsEnvioResponse"), QStringLiteral("return"), r); }},
     .cancelar = {"CancelarNFSe", "http://teste.horusdigital.com.br/service?wsdl#CancelarNfseEnvio",
                  "<ser:CancelarNfseEnvio><xml>%1</xml></ser:CancelarNfseEnvio>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseEnvioResponse"), QStringLiteral("return"), r); }}},
    {.nome = "ISSCuritiba",
     .provedor = "ISSCuritiba",
     .classe = "TZUDaNFSeProviderISSCuritiba",
     .contentType = QStringLiteral("application/soap+xml"),
     .transporte = Transporte::Soap12,
     .forma = F::Marcacao,
     .nsMensagens = QStringLiteral("http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd"),
     .emitir = {"Recepcionar", "http://www.e-governeapps2.com.br/RecepcionarLoteRps",
                "<RecepcionarLoteRps xmlns=\"http://www.e-governeapps2.com.br/\">%1</RecepcionarLoteRps>",
                [](const QString& r) { return comoResultado(QStringLiteral("RecepcionarLoteRpsResponse"), QStringLiteral("RecepcionarLoteRpsResult"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "http://www.e-governeapps2.com.br/ConsultarNfsePorRps",
                      "<ConsultarNfsePorRps xmlns=\"http://www.e-governeapps2.com.br/\">%1</ConsultarNfsePorRps>",
                      [](const QString& r) { return comoResultado(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("ConsultarNfsePorRpsResult"), r); }},
     .cancelar = {"CancelarNFSe", "http://www.e-governeapps2.com.br/CancelarNfse",
                  "<CancelarNfse xmlns=\"http://www.e-governeapps2.com.br/\">%1</CancelarNfse>",
                  [](const QString& r) { return comoResultado(QStringLiteral("CancelarNfseResponse"), QStringLiteral("CancelarNfseResult"), r); }},
     .assinados = {"EnviarLoteRpsEnvio"}},
    {.nome = "ISSRecife",
     .provedor = "ISSRecife",
     .classe = "TZUDaNFSeProviderISSRecife",
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "http://nfse.recife.pe.gov.br/RecepcionarLoteRps",
                "<RecepcionarLoteRpsRequest xmlns=\"http://nfse.recife.pe.gov.br/\"><inputXML>%1</inputXML></RecepcionarLoteRpsRequest>",
                [](const QString& r) { return sob(QStringLiteral("RecepcionarLoteRpsResponse"), QStringLiteral("outputXML"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "http://nfse.recife.pe.gov.br/ConsultarNfsePorRps",
                      "<ConsultarNfsePorRpsRequest xmlns=\"http://nfse.recife.pe.gov.br/\"><inputXML>%1</inputXML>"
                      "</ConsultarNfsePorRpsRequest>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("outputXML"), r); }},
     .cancelar = {"CancelarNFSe", "http://nfse.recife.pe.gov.br/CancelarNfse",
                  "<CancelarNfseRequest xmlns=\"http://nfse.recife.pe.gov.br/\"><inputXML>%1</inputXML></CancelarNfseRequest>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("outputXML"), r); }}},
    {.nome = "ISSRio",
     .provedor = "ISSRio",
     .classe = "TZUDaNFSeProviderISSRio",
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "http://notacarioca.rio.gov.br/RecepcionarLoteRps",
                "<RecepcionarLoteRpsRequest xmlns=\"http://notacarioca.rio.gov.br/\"><inputXML>%1</inputXML></RecepcionarLoteRpsRequest>",
                [](const QString& r) { return sob(QStringLiteral("RecepcionarLoteRpsResponse"), QStringLiteral("outputXML"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "http://notacarioca.rio.gov.br/ConsultarNfsePorRps",
                      "<ConsultarNfsePorRpsRequest xmlns=\"http://notacarioca.rio.gov.br/\"><inputXML>%1</inputXML>"
                      "</ConsultarNfsePorRpsRequest>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("outputXML"), r); }},
     .cancelar = {"CancelarNFSe", "http://notacarioca.rio.gov.br/CancelarNfse",
                  "<CancelarNfseRequest xmlns=\"http://notacarioca.rio.gov.br/\"><inputXML>%1</inputXML></CancelarNfseRequest>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("outputXML"), r); }},
     .assinados = {"Pedido"}},
    {.nome = "ISSSalvador",
     .provedor = "ISSSalvador",
     .classe = "TZUDaNFSeProviderISSSalvador",
     .envelope = {QStringLiteral("xmlns:tem=\"http://tempuri.org/\"")},
     .forma = F::CData,
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "http://tempuri.org/IEnvioLoteRPS/EnviarLoteRPS",
                "<tem:EnviarLoteRPS><tem:loteXML>%1</tem:loteXML></tem:EnviarLoteRPS>",
                [](const QString& r) { return sob(QStringLiteral("EnviarLoteRPSResponse"), QStringLiteral("EnviarLoteRPSResult"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "http://tempuri.org/IConsultaNfseRPS/ConsultarNfseRPS",
                      "<tem:ConsultarNfseRPS><tem:consultaxml>%1</tem:consultaxml></tem:ConsultarNfseRPS>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfseRPSResponse"), QStringLiteral("ConsultarNfseRPSResult"), r); }},
     .cancelar = {"CancelarNFSe"},
     .assinados = {"Rps", "EnviarLoteRpsEnvio"},
     .cancela = false},
    {.nome = "ISSSJP",
     .provedor = "ISSSJP",
     .classe = "TZUDaNFSeProviderISSSJP",
     .envelope = {QStringLiteral("xmlns:nfse=\"http://nfe.sjp.pr.gov.br\"")},
     .forma = F::Texto,
     .cabecalho = QStringLiteral("<ns2:cabecalho versao=\"3\" xmlns:ns2=\"http://nfe.sjp.pr.gov.br/cabecalho_v03.xsd\">"
                                 "<versaoDados>3</versaoDados></ns2:cabecalho>"),
     .nsMensagens = QStringLiteral("http://nfe.sjp.pr.gov.br/servico_enviar_lote_rps_resposta_v03.xsd"),
     .emitir = {"Recepcionar", "RecepcionarLoteRpsV3",
                "<nfse:nfse_RecepcionarLoteRpsV3><arg0>%2</arg0><arg1>%1</arg1></nfse:nfse_RecepcionarLoteRpsV3>",
                [](const QString& r) { return sob(QStringLiteral("nfse_RecepcionarLoteRpsV3Response"), QStringLiteral("return"), r); },
                {}, F::CData},
     .consultarRps = {"ConsultarNFSeRps", "ConsultarNfsePorRpsV3",
                      "<nfse:nfse_ConsultarNfsePorRpsV3><arg0>%2</arg0><arg1>%1</arg1></nfse:nfse_ConsultarNfsePorRpsV3>",
                      [](const QString& r) { return sob(QStringLiteral("nfse_ConsultarNfsePorRpsV3Response"), QStringLiteral("return"), r); }},
     .cancelar = {"CancelarNFSe", "CancelarNfseV3",
                  "<nfse:nfse_CancelarNfseV3><arg0>%2</arg0><arg1>%1</arg1></nfse:nfse_CancelarNfseV3>",
                  [](const QString& r) { return sob(QStringLiteral("nfse_CancelarNfseV3Response"), QStringLiteral("return"), r); }},
     .assinados = {"EnviarLoteRpsEnvio", "ConsultarNfseRpsEnvio"}},
    {.nome = "ISSNatal",
     .provedor = "ISSNatal",
     .classe = "TZUDaNFSeProviderISSNatal",
     .envelope = {QStringLiteral("xmlns:wsn=\"%URL%\"")},
     .cabecalho = QStringLiteral("<cabecalho versao=\"1\" xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                                 "<versaoDados>2</versaoDados></cabecalho>"),
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "",
                "<wsn:RecepcionarLoteRpsRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                "</wsn:RecepcionarLoteRpsRequest>",
                [](const QString& r) { return sob(QStringLiteral("RecepcionarLoteRpsResponse"), QStringLiteral("outputXML"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "",
                      "<wsn:ConsultarNfsePorRpsRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                      "</wsn:ConsultarNfsePorRpsRequest>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("outputXML"), r); }},
     .cancelar = {"CancelarNFSe", "",
                  "<wsn:CancelarNfseRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></wsn:CancelarNfseRequest>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("outputXML"), r); }},
     .assinados = {"Rps", "EnviarLoteRpsEnvio", "Pedido"}},
    {.nome = "Kalana",
     .provedor = "Kalana",
     .classe = "TZUDaNFSeProviderKalana",
     .envelope = {QStringLiteral("xmlns:wsn=\"http://www.kalana.com.br/wsnfe\"")},
     .forma = F::Marcacao,
     .cabecalho = QStringLiteral("<cabecalho versao=\"1.00\" xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                                 "<versaoDados>1.00</versaoDados></cabecalho>"),
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "", "<wsn:EnviarLoteRpsEnvio><Chave>ChaveDeAcesso-77X1</Chave>%1</wsn:EnviarLoteRpsEnvio>",
                [](const QString& r) { return r; }, {}, {}, {}, true},
     .consultarRps = {"ConsultarNFSeRps", "",
                      "<wsn:ConsultarNfsePorRpsEnvio><Chave>ChaveDeAcesso-77X1</Chave>%1</wsn:ConsultarNfsePorRpsEnvio>",
                      [](const QString& r) { return r; }, {}, {}, {}, true},
     .cancelar = {"CancelarNFSe", "",
                  "<wsn:CancelarNfseRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></wsn:CancelarNfseRequest>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("outputXML"), r); },
                  {}, F::Texto}},
    {.nome = "Lexsom",
     .provedor = "Lexsom",
     .classe = "TZUDaNFSeProviderLexsom",
     .forma = F::Marcacao,
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "http://tempuri.org/RecebeLoteRPS", "<RecebeLoteRPS xmlns=\"http://tempuri.org/\"><xml>%1</xml></RecebeLoteRPS>",
                [](const QString& r) { return sob(QStringLiteral("RecebeLoteRPSResponse"), QStringLiteral("RecebeLoteRPSResult"), r, false); }},
     .consultarRps = {"ConsultarNFSeRps", "http://tempuri.org/ConsultarNFSEPorRPS",
                      "<ConsultarNFSEPorRPS xmlns=\"http://tempuri.org/\"><xml>%1</xml></ConsultarNFSEPorRPS>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNFSEPorRPSResponse"), QStringLiteral("ConsultarNFSEPorRPSResult"), r, false); }},
     .cancelar = {"CancelarNFSe", "http://tempuri.org/CancelamentoNFSE",
                  "<CancelamentoNFSE xmlns=\"http://tempuri.org/\"><xml>%1</xml></CancelamentoNFSE>",
                  [](const QString& r) { return sob(QStringLiteral("CancelamentoNFSEResponse"), QStringLiteral("CancelamentoNFSEResult"), r, false); }},
     .assinados = {"EnviarLoteRpsEnvio", "Pedido"}},
    {.nome = "MetropolisWeb",
     .provedor = "MetropolisWeb",
     .classe = "TZUDaNFSeProviderMetropolisWeb",
     .envelope = {QStringLiteral("xmlns:end=\"http://endpoint.nfse.ws.metropolisweb.com.br/\"")},
     .cabecalho = QStringLiteral("<cabecalho versao=\"1.00\" xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                                 "<versaoDados>1.00</versaoDados></cabecalho>"),
     .nsMensagens = kNsV1,
     .emitir = {"Recepcionar", "",
                "<end:RecepcionarLoteRps><RecepcionarLoteRpsRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                "</RecepcionarLoteRpsRequest></end:RecepcionarLoteRps>",
                [](const QString& r) { return sob(QStringLiteral("ns2:RecepcionarLoteRpsResponse xmlns:ns2=\"urn:m\""), QStringLiteral("outputXML"), r); }},
     .consultarRps = {"ConsultarNFSeRps", "",
                      "<end:ConsultarNfsePorRps><ConsultarNfsePorRpsRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1"
                      "</nfseDadosMsg></ConsultarNfsePorRpsRequest></end:ConsultarNfsePorRps>",
                      [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("outputXML"), r); }},
     .cancelar = {"CancelarNFSe", "",
                  "<end:CancelarNfse><CancelarNfseRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                  "</CancelarNfseRequest></end:CancelarNfse>",
                  [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("outputXML"), r); }},
     .assinados = {"Rps", "EnviarLoteRpsEnvio", "Pedido"}},
    cidadeThema(),
    cidadeTinus100(),
    cidadeTinus101(),
    cidadeTinus102(),
    cidadeSpeedGov(),
    cidadePublica(),
};

// Runs each TEST_P once for each row of kCidades. SetUp has already selected the city when a body
// starts, so the bodies can go straight to notes and replies.
class CidadesAbrasf1 : public CidadeTeste, public ::testing::WithParamInterface<Cidade> {
protected:
    const Cidade& cidade() const { return GetParam(); }
    void SetUp() override { escolher(cidade()); }
};

// Guards the mapping from the supplier's name in the municipality table to the provider class.
TEST_P(CidadesAbrasf1, OFabricanteEntregaAClasseDaCidade)
{
    ASSERT_NE(nfse.Provider(), nullptr);
    // typeid is applied to the object, so it gives the class actually created and not the base
    // type of the pointer. The name it returns depends on the compiler and may be mangled, hence a
    // search for the class name inside it and not a comparison. The null check has to come first
    // because the pointer is dereferenced here.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String(cidade().classe)), -1)
        << typeid(*nfse.Provider()).name();
}

// Takes one note through sending, query by RPS and cancellation in a single component. The steps
// depend on each other: the query must fill the note that was sent, and the search for secrets at
// the end covers the files left by all three services.
TEST_P(CidadesAbrasf1, LoteConsultaPorRpsECancelamentoComoOServicoEspera)
{
    const Cidade& c = cidade();
    novaNota(QStringLiteral("7"));
    // The reply is made in two layers: the ABRASF message in the namespace of the city, then the
    // wrapper of the city's row around it.
    servidor.responder(QString::fromLatin1(c.emitir.servico), c.transporte, c.emitir.resposta(respostaLote(c.nsMensagens)));
    // The asynchronous mode is used so that the call ends with the protocol. No answer for a
    // status or batch query is registered in this test.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-1"));
    conferirPedido(c, c.emitir, e.ArquivoEnvio);
    conferirAssinaturas(c, e.ArquivoEnvio);
    conferirRpsSalvo(c);

    // A row may bring its own inner reply for a service; if it is empty, the usual ABRASF reply is
    // used. FISSLex, for one, answers this query with the bare NFS-e and no
    // ConsultarNfseRpsResposta around it.
    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte,
                       c.consultarRps.resposta(c.consultarRps.interna.isEmpty() ? respostaRps(c.nsMensagens)
                                                                                : c.consultarRps.interna));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // The count stays at one: NFS-e 301 belongs to RPS 7, so it ends up in the note already in the
    // list and not in a second one beside it.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The ampersand and the accented letters have to survive both the wrapping of the reply and
    // its decoding.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Conserto & revisão"));
    conferirPedido(c, c.consultarRps, r.ArquivoEnvio);
    conferirAssinaturas(c, r.ArquivoEnvio);

    // A city that cannot cancel gets no registered answer, since the call is expected to stop
    // before the network.
    if (c.cancela)
        servidor.responder(QString::fromLatin1(c.cancelar.servico), c.transporte,
                           c.cancelar.resposta(c.cancelar.interna.isEmpty() ? respostaCancelamento(c.nsMensagens)
                                                                            : c.cancelar.interna));
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    // The reason gathers the characters that break naive wrapping: an ampersand, angle brackets,
    // quotes, and the sequence ]]>, which would end a CDATA section early in the cities whose
    // message travels in one.
    canc.MotCancelamento = QStringLiteral("Erro & <duplicidade> ]]> \"fim\"");
    canc.DataEmissaoNFSe = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
    nfse.CancelarNFSe(canc);
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    // For a city without cancellation, X001 alone is expected and no request for that service may
    // reach the server. The search for secrets is repeated here because this branch returns before
    // the one at the end.
    if (!c.cancela) {
        EXPECT_EQ(codigos(x), QStringList{QStringLiteral("X001")});
        EXPECT_TRUE(servidor.pedidos(QString::fromLatin1(c.cancelar.servico)).isEmpty());
        conferirSemSegredos();
        return;
    }
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    EXPECT_TRUE(x.Sucesso);
    // Only the presence of a date is checked, because the rows give it in different places of the
    // reply; the tests of single cities compare exact dates.
    EXPECT_TRUE(x.RetCancelamento.DataHora.isValid());
    conferirPedido(c, c.cancelar, x.ArquivoEnvio);
    conferirAssinaturas(c, x.ArquivoEnvio);

    // Comes last so that the requests and replies of sending, query and cancellation have all been
    // written when the files are searched.
    conferirSemSegredos();
}

// Sends the same batch five times, each time against another kind of failure. The note is created
// once and stays in the list, so the repeated calls also show that a failed sending leaves it
// there to be sent again. Success must be false in all five rounds.
TEST_P(CidadesAbrasf1, RecusaPaginaHtmlEServicoMudo)
{
    const Cidade& c = cidade();
    const QString servico = QString::fromLatin1(c.emitir.servico);
    novaNota(QStringLiteral("7"));

    // the town's refusal: every message with its code, and no success
    servidor.responder(servico, c.transporte, c.emitir.resposta(respostaRecusa(QStringLiteral("EnviarLoteRpsResposta"),
                                                                              c.nsMensagens)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    // Both messages of the refusal must arrive, in the order of the reply. This is an assertion
    // that ends the test, because the next two lines index the list.
    ASSERT_EQ(codigos(e), (QStringList{QStringLiteral("E10"), QStringLiteral("E11")}));
    EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("RPS & lote recusados"));
    EXPECT_EQ(e.Erros[0].Correcao, QStringLiteral("Confira o CNPJ."));

    // a page of the web server in place of the service
    servidor.responder(servico, Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body>"
                                      "<h1>Erro no servidor</h1><div class=\"error\">Servi&ccedil;o indispon&iacute;vel</div></body></html>"),
                       c.statusPagina);
    // The page goes out with the plain XML transport and not the city's SOAP one, so there is no
    // envelope around it. The HTTP status comes from the row.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    ASSERT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    // Cities differ in which words of the page they report, so the text is compared only where the
    // row states it. CIGA takes the element of class "error" and must turn its entities into
    // "Serviço indisponível"; ISSIntel takes the heading, "Erro no servidor". For the others it is
    // enough that some error is reported.
    if (!c.mensagemDaPagina.isEmpty()) {
        EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, c.mensagemDaPagina);
    }

    // a reply of the service without anything the emission reads
    servidor.responder(servico, c.transporte, c.emitir.resposta(QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"/>")
                                                                    .arg(c.nsMensagens)));
    // A well-formed reply with neither protocol nor messages must not pass for a sent batch. The
    // error code is left open, as it may vary from city to city.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    // a reply the server sent as failed, with nothing of the town's in it
    servidor.responder(servico, c.transporte, c.emitir.resposta(respostaLote(c.nsMensagens)), 500);
    // The body here is the one that means success in the first test, but it comes with HTTP status
    // 500. The status wins: the sending fails with the single code X999.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // the service that keeps the request past the time-out
    atrasar(servico);
    // A time-out ends in the same code as the bare 500, so a caller cannot tell the two apart by
    // the code alone.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    conferirSemSegredos();
}

// A number and a cancellation Id of the town's reply that climb out of the save folders name files inside them.
TEST_P(CidadesAbrasf1, NumeroEIdDaRespostaNaoSaemDaPasta)
{
    const Cidade& c = cidade();
    // Cities with their own inner reply are left out, because respostaRps is what carries the
    // hostile number into the message.
    if (!c.consultarRps.interna.isEmpty())
        GTEST_SKIP() << "a cidade responde em forma própria";
    // Four steps up and then a folder and a name. It is used twice, as the NFS-e number and as the
    // Id of the cancellation, since both end up in names of saved files.
    const QString fuga = QStringLiteral("../../../../esc/X");
    // Has to run before the first request, because the paths checked below are compared with the
    // root it returns.
    const QString raiz = aprofundarPastas();
    novaNota(QStringLiteral("7"));
    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte,
                       c.consultarRps.resposta(respostaRps(c.nsMensagens, fuga)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const QString nota = nfse.NotasFiscais().Items(0).NomeArq;
    // Without its dots and slashes, "../../../../esc/X" leaves "escX". The saved note must begin
    // with that and lie under the root: the path parts are dropped, not followed.
    EXPECT_TRUE(nota.startsWith(raiz) && QFileInfo(nota).fileName().startsWith(QLatin1String("escX"))) << nota.toStdString();

    // Runs only where the city cancels and answers in the usual form, since the Id is put in
    // through respostaCancelamento.
    if (c.cancela && c.cancelar.interna.isEmpty()) {
        servidor.responder(QString::fromLatin1(c.cancelar.servico), c.transporte,
                           c.cancelar.resposta(respostaCancelamento(c.nsMensagens, fuga)));
        TInfCancelamento canc;
        canc.NumeroNFSe = QStringLiteral("301");
        canc.CodCancelamento = QStringLiteral("1");
        canc.MotCancelamento = QStringLiteral("Erro de digitação");
        canc.DataEmissaoNFSe = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
        nfse.CancelarNFSe(canc);
        const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
        ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
        // Where the city's reader takes the Id, the file is named by what is left of it.
        EXPECT_TRUE(x.PathNome.startsWith(raiz + QLatin1Char('/')) && !x.PathNome.contains(QLatin1String("..")))
            << x.PathNome.toStdString();
    }
    // Looks at the disk and not at the reported names, so it also covers files whose path the
    // response does not mention.
    conferirNadaFora(raiz);
}

// The batch's answer is lost and the query by RPS says the town holds nothing: the RPS is still in the list, and the
// batch sent again carries it.
TEST_P(CidadesAbrasf1, RespostaPerdidaNaoEncontradaEONovoEnvioLevaORps)
{
    // Follows the order in which a user would recover: sending without an answer, query by RPS,
    // sending again. All three calls use one component, because the point is what stays in its
    // list between them.
    const Cidade& c = cidade();
    novaNota(QStringLiteral("7"));
    servidor.derrubar(QString::fromLatin1(c.emitir.servico));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);

    // The query is answered with a refusal and not with an empty list. It must fail without
    // removing the unsent note, or the next sending would have nothing to carry.
    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte,
                       c.consultarRps.resposta(respostaRecusa(QStringLiteral("ConsultarNfseRpsResposta"), c.nsMensagens)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1) << "the note to be sent is still there";

    servidor.responder(QString::fromLatin1(c.emitir.servico), c.transporte, c.emitir.resposta(respostaLote(c.nsMensagens)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-1"));
    // The search text leaves out the start of the tag on purpose, so that <Numero>7< and a
    // prefixed form such as <tipos:Numero>7< both match.
    EXPECT_TRUE(e.ArquivoEnvio.contains(QLatin1String("Numero>7<"))) << e.ArquivoEnvio.toStdString();
}

// The last argument names each case after its row, so a failure shows the city and not an index,
// and a single city can be chosen with a test filter. The test library rejects names that repeat
// or contain other characters than letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cidades, CidadesAbrasf1, ::testing::ValuesIn(kCidades),
                         [](const ::testing::TestParamInfo<Cidade>& i) { return std::string(i.param.nome); });

// ---- what each city does of its own ---------------------------------------------------------------

const Cidade& cidadeDe(const char* nome)
{
    // Names are plain character pointers, so their contents are compared and not the pointers. The
    // returned reference points into the static table and stays valid for the whole run; callers
    // that want to change a row copy it first.
    for (const Cidade& c : kCidades)
        if (qstrcmp(c.nome, nome) == 0)
            return c;
    // A misspelt name ends the test with that name as the message, where a default row would let
    // it run against the wrong city.
    throw std::invalid_argument(nome);
}

// A test bench that can be chosen by city name and does not depend on the test fixture. Tests
// create more of them as local variables when they need a second component, such as one in
// production or one for each row of a list.
struct BancadaCasos : Bancada {
    // Changes a copy of the row, so extra parameters of one test do not reach the table that the
    // others use. The text is appended with no separator: for a row that already has extra
    // settings, such as ISSIntel, it would have to start with a line break.
    void escolherCidade(const char* nome, const QString& extra = {})
    {
        Cidade c = cidadeDe(nome);
        c.extra += extra;
        escolher(c);
    }
};

// Being both a fixture and a bench, it lets the bodies use nfse, servidor and pasta directly. The
// test library creates a new object for each test, so nothing is carried from one to the next.
class CasosAbrasf1 : public ::testing::Test, public BancadaCasos {};

// Covers the unit call that takes several RPS at once: four are one too many, two go through, and
// a reply without its list is an error.
TEST_F(CasosAbrasf1, BhissChamadaUnitariaDeAteTresRps)
{
    escolherCidade("BHISS");
    // Makes the RPS 7, 8, 9 and 10, one above the limit of three that the message below quotes
    // together with the actual count. The refusal comes before any request.
    for (int i = 0; i < 4; ++i)
        novaNota(QString::number(7 + i));
    nfse.Emitir(QStringLiteral("5"), TmodoEnvio::meUnitario, false);
    ASSERT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao,
              QStringLiteral("Conjunto de RPS transmitidos (máximo de 3 RPS) excedido. Quantidade atual: 4"));
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // The four refused notes are still in the list and would exceed the limit again.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    novaNota(QStringLiteral("8"));
    // Two NFS-e in one reply: 301 names RPS 7 and 302 names RPS 8, so the first note must end with
    // 301 and the second with 302.
    const QString lista = QStringLiteral("<GerarNfseResposta xmlns=\"%1\"><ListaNfse>%2%3</ListaNfse></GerarNfseResposta>")
                              .arg(kNsRaiz, compNfse(QStringLiteral("301"), QStringLiteral("7")),
                                   compNfse(QStringLiteral("302"), QStringLiteral("8")));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       sob(QStringLiteral("GerarNfseResponse"), QStringLiteral("outputXML"), lista));
    nfse.Emitir(QStringLiteral("5"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, QStringLiteral("302"));
    // Checked on the second note, which shows that saving does not stop after the first one of the
    // list.
    EXPECT_TRUE(QFile::exists(nfse.NotasFiscais().Items(1).NomeArq));
    const XmlNode raiz = raizDo(QStringLiteral("GerarNFSe"));
    const XmlNode envio = raiz.childByLocalName(QStringLiteral("nfseDadosMsg"));
    // The message travels as text inside nfseDadosMsg, so the envelope's parse gives a string, and
    // that string has to be parsed again to reach GerarNfseEnvio.
    const XmlDocument msg = XmlDocument::parse(envio.text());
    EXPECT_EQ(msg.root().localName(), QStringLiteral("GerarNfseEnvio"));
    EXPECT_EQ(msg.root().namespaceUri(), kNsRaiz);
    const XmlNode lote = msg.root().childByLocalName(QStringLiteral("LoteRps"));
    EXPECT_EQ(lote.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("Lote_5"));
    EXPECT_EQ(lote.attribute(QStringLiteral("versao")).value_or(QString()), QStringLiteral("1.00"));
    EXPECT_EQ(lote.childByLocalName(QStringLiteral("InscricaoMunicipal")).text(), QStringLiteral("123456"));
    EXPECT_EQ(lote.childByLocalName(QStringLiteral("QuantidadeRps")).text(), QStringLiteral("2"));
    // The row lists the elements signed in the ordinary services. The unit call signs
    // GerarNfseEnvio in place of EnviarLoteRpsEnvio, so a copy of the row with its own list goes
    // to the check.
    Cidade c = cidadeDe("BHISS");
    c.assinados = {QStringLiteral("Rps"), QStringLiteral("GerarNfseEnvio")};
    conferirAssinaturas(c, e.ArquivoEnvio);

    // a reply without the list is no emission (new notes: the ones read back hold the NFS-e, whose RPS would
    // be refused before signing for the nature of operation the NFS-e does not carry)
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    novaNota(QStringLiteral("8"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       sob(QStringLiteral("GerarNfseResponse"), QStringLiteral("outputXML"),
                           QStringLiteral("<GerarNfseResposta xmlns=\"%1\"/>").arg(kNsRaiz)));
    nfse.Emitir(QStringLiteral("5"), TmodoEnvio::meUnitario, false);
    // X202 stands for the missing ListaNfse. The reply is well formed and carries no message from
    // the town, so this error is raised on the component's side.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X202")}) << primeiroErro(nfse.WebService().Emite);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
}

// A batch built and signed (each RPS and the batch, verified by xmlsec1), every RPS saved in the component's
// folder; that folder removed while the program runs, the next batch makes it again and saves there too.
TEST_F(CasosAbrasf1, BhissLoteGeradoEAssinadoComOsRpsSalvosMesmoSemAPasta)
{
    escolherCidade("BHISS");
    const Cidade& c = cidadeDe("BHISS");
    // The second round is the real test of the missing folder: the first one deletes it at its
    // end. The RPS numbers move on by ten, 7 to 9 and then 17 to 19, and the batch goes from 5 to
    // 6, so no number is used twice.
    for (int lote = 0; lote < 2; ++lote) {
        SCOPED_TRACE(lote);
        nfse.NotasFiscais().Clear();
        for (int i = 0; i < 3; ++i)
            novaNota(QString::number(10 * lote + 7 + i));
        // Builds and signs without sending. The result is therefore read from the Gerar response
        // and not from Emite, and no answer is registered at the server.
        nfse.GerarLote(QString::number(5 + lote), 0, TmodoEnvio::meLoteAssincrono);
        const TNFSeEmiteResponse& g = nfse.WebService().Gerar;
        ASSERT_EQ(g.Erros.Count(), 0) << primeiroErro(g);
        // Four signatures: one for each of the three RPS and one for the batch.
        EXPECT_EQ(g.ArquivoEnvio.count(QLatin1String("<SignatureValue>")), 4);
        conferirAssinaturas(c, g.ArquivoEnvio);
        QString pastaRps;
        for (int i = 0; i < 3; ++i) {
            const QString arquivo = nfse.NotasFiscais().Items(i).NomeArqRps;
            ASSERT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
            // The file object lives inside the loop, so it is closed before the folder is removed;
            // on some systems an open file would keep the folder from being deleted.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().contains("<SignatureValue>")) << "the RPS is saved as signed";
            pastaRps = QFileInfo(arquivo).path();
        }
        ASSERT_TRUE(QDir(pastaRps).removeRecursively());
    }
}

TEST_F(CasosAbrasf1, BhissConsultaSoPorFaixaEAliquotaComoFracao)
{
    escolherCidade("BHISS");
    // This city offers no query by period, and the refusal X001 comes from the component: no
    // answer has been registered for the service.
    nfse.ConsultarNFSePorPeriodo(QDateTime(QDate(2025, 1, 1), QTime()), QDateTime(QDate(2025, 1, 31), QTime()));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X001")});
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       sob(QStringLiteral("ConsultarNfsePorFaixaResponse"), QStringLiteral("outputXML"),
                           QStringLiteral("<ConsultarNfseFaixaResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                                          "</ConsultarNfseFaixaResposta>")
                               .arg(kNsRaiz, compNfse(QStringLiteral("1234"), QStringLiteral("7")))));
    // The number is given with a thousands dot and must go out as its digits, 1234. The empty end
    // of the range has to disappear from the message: the expected text has NumeroNfseInicial and
    // no final number, and the page is 1.
    nfse.ConsultarNFSePorFaixa(QStringLiteral("1.234"), {});
    const TNFSeConsultaNFSeResponse& q = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
    EXPECT_EQ(q.ArquivoEnvio, QStringLiteral("<ConsultarNfseFaixaEnvio xmlns=\"%1\"><Prestador><Cnpj>11222333000181</Cnpj>"
                                             "<InscricaoMunicipal>123456</InscricaoMunicipal></Prestador><Faixa>"
                                             "<NumeroNfseInicial>1234</NumeroNfseInicial></Faixa><Pagina>1</Pagina>"
                                             "</ConsultarNfseFaixaEnvio>")
                                  .arg(kNsRaiz));
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarNFSe")).last().soapAction),
              QStringLiteral("http://ws.bhiss.pbh.gov.br/ConsultarNfse"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);

    // Shows the effect of the parameter on a rate of 5 per cent: divided by 100 it is written as
    // 0.0500, and with NaoDividir100:1 as 5.0000. Each variant has its own bench, because the
    // parameter is part of the settings given when the city is chosen.
    for (const bool dividir : {true, false}) {
        SCOPED_TRACE(dividir);
        BancadaCasos outra;
        outra.escolherCidade("BHISS", dividir ? QString() : QStringLiteral("Params=NaoDividir100:1"));
        TNotaFiscal& n = outra.novaNota(QStringLiteral("7"));
        (void)n.GerarXML();
        // The file content is read from XmlRps, which GerarXML has just filled; its return value
        // is deliberately ignored, as a failure would show in the missing elements.
        const XmlDocument rps = XmlDocument::parse(n.XmlRps);
        const XmlNode valores = rps.root()
                                    .childByLocalName(QStringLiteral("InfRps"))
                                    .childByLocalName(QStringLiteral("Servico"))
                                    .childByLocalName(QStringLiteral("Valores"));
        EXPECT_EQ(valores.childByLocalName(QStringLiteral("Aliquota")).text(),
                  dividir ? QStringLiteral("0.0500") : QStringLiteral("5.0000"));
    }
}

TEST_F(CasosAbrasf1, DBSellerErroDoServicoENamespaceDoAmbiente)
{
    escolherCidade("DBSeller");
    novaNota(QStringLiteral("7"));
    // This service can report a failure in a form of its own, with CodigoErro and MensagemErro and
    // no ABRASF list. It must still come out as an ordinary error: code 99, the decoded text and
    // an empty correction.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       sob(QStringLiteral("RecepcionarLoteRpsResponse"), QStringLiteral("return"),
                           QStringLiteral("<ErroWebServiceResposta><CodigoErro>99</CodigoErro><MensagemErro>Certificado "
                                          "&amp; CNPJ divergentes</MensagemErro></ErroWebServiceResposta>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(codigos(e), QStringList{QStringLiteral("99")});
    EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("Certificado & CNPJ divergentes"));
    EXPECT_TRUE(e.Erros[0].Correcao.isEmpty());

    // messages the service puts in the batch list are the town's too
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       sob(QStringLiteral("RecepcionarLoteRpsResponse"), QStringLiteral("return"),
                           QStringLiteral("<EnviarLoteRpsResposta><ListaMensagemRetornoLote><MensagemRetorno><Codigo>L9"
                                          "</Codigo><Mensagem>Lote duplicado</Mensagem></MensagemRetorno>"
                                          "</ListaMensagemRetornoLote></EnviarLoteRpsResposta>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    // The earlier error 99 must be gone: the list holds only what the latest reply says.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("L9")});

    BancadaCasos producao;
    producao.escolherCidade("DBSeller");
    // The order matters. The environment is changed first, then the municipality code is set again
    // so that it is resolved for production, and validation is switched off last, on the provider
    // in use after that.
    producao.nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    producao.nfse.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
    producao.nfse.Provider()->ConfigSchemas().Validar = false;
    // The wrapper element is simply called R, so the test also shows that the reading does not
    // depend on the name of the response element, only on what it holds.
    producao.servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                                sob(QStringLiteral("R"), QStringLiteral("return"),
                                    QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>9</NumeroLote><Situacao>4"
                                                   "</Situacao></ConsultarSituacaoLoteRpsResposta>")));
    producao.nfse.ConsultarSituacao(QStringLiteral("PROT-1"), QStringLiteral("9"));
    EXPECT_EQ(producao.nfse.WebService().ConsultaSituacao.Situacao, QStringLiteral("4"));
    // The row for this city binds the prefix to the path ending in homologacao; in production the
    // same prefix must point to the one ending in producao. The raw body is searched because the
    // declaration sits on the envelope, outside the message.
    EXPECT_TRUE(QString::fromUtf8(producao.servidor.pedidos().last().corpo)
                    .contains(QStringLiteral("xmlns:e=\"") + producao.base() + QStringLiteral("/webservice/index/producao\"")));
}

TEST_F(CasosAbrasf1, CigaCancelamentoSemDataPropriaEPaginaDeErro)
{
    escolherCidade("CIGA");
    // Here the date sits directly in NfseCancelamento as DataHora, and there is no
    // InfConfirmacaoCancelamento at all. The row in the table uses DataHoraCancelamento and a
    // confirmation, so the two tests cover both shapes.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("outputXML"),
                           QStringLiteral("<CancelarNfseResposta><Cancelamento><NfseCancelamento><DataHora>"
                                          "2025-03-07T09:30:00</DataHora>")
                               + kPedidoCancelamento
                               + QStringLiteral("</NfseCancelamento></Cancelamento></CancelarNfseResposta>")));
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    nfse.CancelarNFSe(canc);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    // The date must be the one of this reply, 7 March at 9:30, and the number and the reason code
    // come from the echoed request.
    EXPECT_EQ(r.RetCancelamento.DataHora, QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
    EXPECT_EQ(r.RetCancelamento.Pedido.IdentificacaoNfse.Numero, QStringLiteral("301"));
    EXPECT_EQ(r.RetCancelamento.Pedido.CodigoCancelamento, QStringLiteral("1"));

    // the error page of a 500 reaches the reading and gives the town's words
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><body><div class=\"error\">Acesso negado</div></body></html>"), 500);
    nfse.CancelarNFSe(canc);
    ASSERT_GT(nfse.WebService().CancelaNFSe.Erros.Count(), 0);
    EXPECT_EQ(nfse.WebService().CancelaNFSe.Erros[0].Descricao, QStringLiteral("Acesso negado"));
    // A page with readable words gives them as the error text and leaves the code empty. That
    // differs from the status 500 with nothing of use in it, which ends in X999 in the test of
    // refusals.
    EXPECT_TRUE(nfse.WebService().CancelaNFSe.Erros[0].Codigo.isEmpty());
}

// Signing is decided service by service in this city: the status query of a batch is signed, the
// query of an NFS-e by number is not, although both go through the same component with the same
// settings.
TEST_F(CasosAbrasf1, GeNFeAssinaAsConsultasDeLoteMasNaoADeNfse)
{
    escolherCidade("geNFe");
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       sob(QStringLiteral("R"), QStringLiteral("outputXML"),
                           QStringLiteral("<ConsultarSituacaoLoteRpsResposta><Situacao>2</Situacao>"
                                          "</ConsultarSituacaoLoteRpsResposta>")));
    nfse.ConsultarSituacao(QStringLiteral("PROT-1"), QStringLiteral("9"));
    const TNFSeConsultaSituacaoResponse& s = nfse.WebService().ConsultaSituacao;
    ASSERT_EQ(s.Erros.Count(), 0) << primeiroErro(s);
    EXPECT_EQ(s.Situacao, QStringLiteral("2"));
    // The row does not list this query among the signed elements, so a copy names the single
    // element that must carry a signature here.
    Cidade c = cidadeDe("geNFe");
    c.assinados = {QStringLiteral("ConsultarSituacaoLoteRpsEnvio")};
    conferirAssinaturas(c, s.ArquivoEnvio);
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos().last().soapAction), QStringLiteral("urn:NFSE#ConsultarSituacaoLoteRps"));

    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       sob(QStringLiteral("R"), QStringLiteral("outputXML"),
                           QStringLiteral("<ConsultarNfseResposta><ListaNfse>%1</ListaNfse></ConsultarNfseResposta>")
                               .arg(compNfse(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.ConsultarNFSePorNumero(QStringLiteral("301"));
    ASSERT_EQ(nfse.WebService().ConsultaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSe);
    // The whole word Signature must be absent, which would also catch a signature with a prefix.
    EXPECT_FALSE(nfse.WebService().ConsultaNFSe.ArquivoEnvio.contains(QLatin1String("Signature")));
}

TEST_F(CasosAbrasf1, FissLexConsultasSemOElementoAbrasfERespostasInteiras)
{
    escolherCidade("FISSLex");
    // The reply holds the bare situation with no ABRASF root element around it, which is how this
    // city answers.
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       sob(QStringLiteral("WS_ConsultarSituacaoLoteRps.ExecuteResponse"),
                           QStringLiteral("Consultarsituacaoloterpsresposta"),
                           QStringLiteral("<Situacao>4</Situacao>"), false));
    nfse.ConsultarSituacao(QStringLiteral("PROT-1"), QStringLiteral("9"));
    EXPECT_EQ(nfse.WebService().ConsultaSituacao.Situacao, QStringLiteral("4"));
    // Compared as a whole because the absence of something is the point: the query's content
    // follows the wrapper directly, without a ConsultarSituacaoLoteRpsEnvio element. The
    // registration keeps its dot and dash here, 12.345-6, while the cities that clean it send
    // 123456.
    EXPECT_EQ(servidor.pedidos().last().mensagem,
              QStringLiteral("<fiss:WS_ConsultarSituacaoLoteRps.Execute><fiss:Consultarsituacaoloterpsenvio><Prestador>"
                             "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12.345-6</InscricaoMunicipal></Prestador>"
                             "<Protocolo>PROT-1</Protocolo></fiss:Consultarsituacaoloterpsenvio>"
                             "</fiss:WS_ConsultarSituacaoLoteRps.Execute>"));

    // One reply to the batch query, the codes it must produce and the situation left in the
    // response. The name only labels the trace of a failure.
    struct Caso {
        const char* nome;
        QString resposta;
        QStringList erros;
        const char* situacao;
    };
    // The four cases separate what is easily confused. An error still lets situation 3 be read; an
    // absent list gives X202 and an empty one X203; and a list with an NFS-e ends in situation 4
    // although the reply says 2. The third case has no situation and expects an empty one, so the
    // 4 of the case before it must not linger in the response.
    const Caso casos[] = {
        {"com erro a situação ainda lida",
         QStringLiteral("<SituacaoLoteRps>3</SituacaoLoteRps><ListaMensagemRetorno><MensagemRetorno><Codigo>E5</Codigo>"
                        "<Mensagem>Lote com erro</Mensagem></MensagemRetorno></ListaMensagemRetorno>"),
         {QStringLiteral("E5")}, "3"},
        {"sem a lista", QStringLiteral("<SituacaoLoteRps>4</SituacaoLoteRps><Consultarloterpsresposta/>"),
         {QStringLiteral("X202")}, "4"},
        {"lista vazia", QStringLiteral("<Consultarloterpsresposta><ListaNfse/></Consultarloterpsresposta>"),
         {QStringLiteral("X203")}, ""},
        {"uma NFS-e",
         QStringLiteral("<SituacaoLoteRps>2</SituacaoLoteRps><Consultarloterpsresposta><ListaNfse>%1</ListaNfse>"
                        "</Consultarloterpsresposta>").arg(compNfse(QStringLiteral("301"), QStringLiteral("7"))),
         {}, "4"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                           QStringLiteral("<WS_ConsultaLoteRps.ExecuteResponse>%1</WS_ConsultaLoteRps.ExecuteResponse>")
                               .arg(k.resposta));
        nfse.ConsultarLoteRps(QStringLiteral("PROT-1"), QStringLiteral("9"));
        EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), k.erros);
        EXPECT_EQ(nfse.WebService().ConsultaLoteRps.Situacao, QString::fromLatin1(k.situacao));
    }
}

} // namespace
} // namespace kiv::fiscal::nfse::teste

namespace kiv::fiscal::nfse::teste {
namespace {

TEST_F(CasosAbrasf1, IssFortalezaCancelaPeloNumeroSoEComSeusNamespaces)
{
    escolherCidade("ISSFortaleza");
    TInfCancelamento canc;
    canc.CodCancelamento = QStringLiteral("2");
    // Without an NFS-e number the call is refused as X108 and nothing is sent, although a reason
    // code is present.
    nfse.CancelarNFSe(canc);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X108")});
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("CancelarNFSe")).isEmpty());

    // The round with the registration comes first because the other one clears it for good in this
    // component. Once it is empty, the whole InscricaoMunicipal element must vanish from the
    // request and not stay behind empty.
    for (const bool comInscricao : {true, false}) {
        SCOPED_TRACE(comInscricao);
        if (!comInscricao)
            nfse.Configuracoes().Geral().Emitente.InscMun.clear();
        servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                           sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("CancelarNfseResposta"),
                               QStringLiteral("<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo>"
                                              "<Mensagem>Nota &lt;ja&gt; cancelada</Mensagem></MensagemRetorno>"
                                              "</ListaMensagemRetorno></CancelarNfseResposta>")));
        // The same object is reused, still with reason code 2. The expected message has no place
        // for a reason: this city cancels by the number alone.
        canc.NumeroNFSe = QStringLiteral("301");
        nfse.CancelarNFSe(canc);
        const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
        // The signature is cut out before comparing, since its values depend on the key and the
        // digest; the rest must match character by character, prefixes included.
        EXPECT_EQ(semAssinatura(r.ArquivoEnvio),
                  QStringLiteral("<ns3:CancelarNfseEnvio xmlns:ns3=\"http://www.ginfes.com.br/servico_cancelar_nfse_envio\" "
                                 "xmlns:ns4=\"http://www.ginfes.com.br/tipos\"><ns3:Prestador><ns4:Cnpj>11222333000181</ns4:Cnpj>")
                      + (comInscricao ? QStringLiteral("<ns4:InscricaoMunicipal>12.345-6</ns4:InscricaoMunicipal>") : QString())
                      + QStringLiteral("</ns3:Prestador><ns3:NumeroNfse>301</ns3:NumeroNfse></ns3:CancelarNfseEnvio>"));
        // a text of the town that holds escaped markup keeps its characters
        ASSERT_EQ(codigos(r), QStringList{QStringLiteral("E79")});
        EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("Nota <ja> cancelada"));
        EXPECT_FALSE(r.Sucesso);
    }
}

TEST_F(CasosAbrasf1, IssFortalezaGruposDoRpsEscritosELidos)
{
    // The parameter asks for rates not divided by 100. It is set precisely because this city must
    // ignore it, as the check of 0.0500 below shows.
    escolherCidade("ISSFortaleza", QStringLiteral("Params=NaoDividir100:1"));
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // The fields set from here on belong to the groups this city adds to the ABRASF RPS: works,
    // events, export and IbsCbs. Each one is checked twice, first in the written XML and then
    // after reading that XML back.
    TNFSe& r = n.NFSe();
    r.Servico.CodigoNBS = QStringLiteral("115022000");
    r.ConstrucaoCivil.CodigoObra = QStringLiteral("OB-1");
    r.ConstrucaoCivil.Art = QStringLiteral("ART-9");
    r.ConstrucaoCivil.Endereco.Endereco = QStringLiteral("Av. Obra");
    r.ConstrucaoCivil.Endereco.UF = QStringLiteral("CE");
    r.Servico.Evento.xNome = QStringLiteral("Feira & Cia");
    r.Servico.Evento.dtIni = QDateTime(QDate(2025, 4, 1), QTime());
    r.Servico.Evento.dtFim = QDateTime(QDate(2025, 4, 3), QTime());
    r.Servico.Evento.idAtvEvt = QStringLiteral("EV1");
    r.Servico.Evento.Endereco.Endereco = QStringLiteral("Rua do Evento");
    r.Servico.comExt.tpMoeda = 741; // the Mexican peso's code in the currency table
    // The unknown link is written as 9 in VinculoPrestacao.
    r.Servico.comExt.vincPrest = TvincPrest::vpDesconhecido;
    TIBSCBSDPS& i = r.IBSCBS;
    i.dest.xNome = QStringLiteral("Destino S/A");
    i.dest.CNPJCPF = QStringLiteral("11222333000181");
    i.dest.ender.endNac.cMun = 2304400;
    i.dest.ender.endNac.UF = QStringLiteral("CE");
    i.dest.ender.endNac.CEP = QStringLiteral("60000000");
    i.imovel.cCIB = QStringLiteral("12345678");
    // The property gets both its code and an address. The code is enough to identify it, so the
    // address must be left out and CodigoCIB be the only child written.
    i.imovel.ender.CEP = QStringLiteral("60000001");
    // Two documents of different kinds, a national fiscal document and a free one, so that the
    // repeated Documentos element and the choice between the kinds are both exercised.
    TdocumentosCollectionItem& d1 = i.valores.gReeRepRes.documentos.New();
    d1.dFeNacional.ChaveDFe = QStringLiteral("35250311222333000181550010000000011000000012");
    d1.dtEmiDoc = d1.dtCompDoc = QDateTime(QDate(2025, 3, 1), QTime(8, 0));
    d1.vlrReeRepRes = Decimal::parse(QStringLiteral("12.50"));
    TdocumentosCollectionItem& d2 = i.valores.gReeRepRes.documentos.New();
    d2.docOutro.nDoc = QStringLiteral("REC-2");
    d2.docOutro.xDoc = QStringLiteral("Recibo");
    d2.dtEmiDoc = d2.dtCompDoc = QDateTime(QDate(2025, 3, 2), QTime(9, 0));
    d2.vlrReeRepRes = Decimal::parse(QStringLiteral("7.25"));
    // Makes a hundred different keys of fifty digits by filling the counter with zeros on the
    // left: 7 becomes forty-nine zeros and a 7. All of them must be written and read back.
    for (int k = 0; k < 100; ++k)
        i.gRefNFSe.New().refNFSe = QStringLiteral("%1").arg(k, 50, 10, QLatin1Char('0'));

    const XmlNode inf = rps(n);
    // Only the end of the list of children is compared. It fixes the order of the city's own
    // groups and leaves the ordinary ABRASF part free.
    EXPECT_TRUE(filhos(inf).endsWith(QLatin1String("ConstrucaoCivil,Eventos,Exportacao,IbsCbs"))) << filhos(inf).toStdString();
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("CodigoNbs")).text(),
              QStringLiteral("115022000"));
    const XmlNode valores = inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores"));
    EXPECT_EQ(valores.childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("0.0500"))
        << "the rate is a fraction whatever the parameters";
    // The note holds the code 741 and the XML must show 484, so the writer translates it and does
    // not copy the number.
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Exportacao")).childByLocalName(QStringLiteral("TipoMoeda")).text(),
              QStringLiteral("484"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Exportacao")).childByLocalName(QStringLiteral("VinculoPrestacao")).text(),
              QStringLiteral("9"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Eventos")).childByLocalName(QStringLiteral("DataInicioEvento")).text(),
              QStringLiteral("2025-04-01"));
    const XmlNode ibs = inf.childByLocalName(QStringLiteral("IbsCbs"));
    const XmlNode dest = ibs.childByLocalName(QStringLiteral("Destinatario"));
    EXPECT_EQ(dest.childByLocalName(QStringLiteral("CpfCnpj")).childByLocalName(QStringLiteral("Cnpj")).text(),
              QStringLiteral("11222333000181"));
    EXPECT_EQ(dest.childByLocalName(QStringLiteral("Endereco")).childByLocalName(QStringLiteral("Uf")).text(),
              QStringLiteral("CE")) << "the state keeps its letters";
    const XmlNode imovel = ibs.childByLocalName(QStringLiteral("Imovel"));
    EXPECT_EQ(filhos(imovel), QStringLiteral("CodigoCIB"));
    EXPECT_EQ(filhos(ibs.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("GrupoReeRepRes"))),
              QStringLiteral("Documentos,Documentos"));
    EXPECT_EQ(ibs.childByLocalName(QStringLiteral("GrupoNFSeReferenciada")).childElements().size(), 100);
    // The alerts come with the note whose RPS was just written; an alert does not stop the
    // writing, as the groups checked above show.
    const QString alertas = nfse.NotasFiscais().Items(0).Alertas();
    EXPECT_TRUE(alertas.contains(QLatin1String("BB02"))) << alertas.toStdString();

    // the RPS read back
    TNotasFiscais& notas = nfse.NotasFiscais();
    // The XML has to be copied before the list is cleared, because n and the references taken from
    // it belong to a note of that list.
    const QString xml = n.XmlRps;
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(xml, false));
    const TNFSe& lido = notas.Items(0).NFSe();
    EXPECT_EQ(lido.Servico.Evento.xNome, QStringLiteral("Feira & Cia"));
    EXPECT_EQ(lido.Servico.Evento.dtFim.date(), QDate(2025, 4, 3));
    EXPECT_EQ(lido.Servico.CodigoNBS, QStringLiteral("115022000"));
    EXPECT_EQ(lido.ConstrucaoCivil.Endereco.UF, QStringLiteral("CE"));
    EXPECT_EQ(lido.IBSCBS.dest.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(lido.IBSCBS.dest.ender.endNac.UF, QStringLiteral("CE"));
    EXPECT_EQ(lido.IBSCBS.imovel.cCIB, QStringLiteral("12345678"));
    ASSERT_EQ(lido.IBSCBS.valores.gReeRepRes.documentos.Count(), 2);
    // The second document is the one looked at, which shows that the repeated elements are read as
    // separate items and in their order.
    EXPECT_EQ(lido.IBSCBS.valores.gReeRepRes.documentos[1].docOutro.nDoc, QStringLiteral("REC-2"));
    EXPECT_EQ(lido.IBSCBS.valores.gReeRepRes.documentos[1].vlrReeRepRes, Decimal::parse(QStringLiteral("7.25")));
    EXPECT_EQ(lido.IBSCBS.gRefNFSe.Count(), 100);

    // a recipient without a document but with a NIF, and one with neither
    for (const auto& [nif, esperado] : {std::pair{QStringLiteral("NIF-77"), QStringLiteral("Nif")},
                                        std::pair{QString(), QStringLiteral("NaoNif")}}) {
        TNotaFiscal& m = novaNota(QStringLiteral("8"));
        m.NFSe().IBSCBS.dest.xNome = QStringLiteral("Outro");
        m.NFSe().IBSCBS.dest.NIF = nif;
        const XmlNode d = rps(m).childByLocalName(QStringLiteral("IbsCbs")).childByLocalName(QStringLiteral("Destinatario"));
        EXPECT_EQ(filhos(d).section(QLatin1Char(','), 0, 0), esperado);
        EXPECT_FALSE(d.childByLocalName(QStringLiteral("Endereco"))) << "no municipality, no address";
    }
}

// This city's cancellation does not follow the base layout: it mixes three namespaces, pads the
// reason code and writes no Id on the request. The query by RPS and the production address are
// checked on the way.
TEST_F(CasosAbrasf1, GinfesCancelamentoDeLeiauteProprio)
{
    escolherCidade("Ginfes");
    struct Caso {
        const char* codigo;
        const char* enviado;
    };
    // The reason is written with four digits, so "2" becomes "0002". A text that is not a number,
    // such as "x", falls back to "0001" and does not stop the cancellation.
    for (const Caso& k : {Caso{"2", "0002"}, Caso{"x", "0001"}}) {
        SCOPED_TRACE(k.codigo);
        servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                           sob(QStringLiteral("CancelarNfseV3Response"), QStringLiteral("return"),
                               respostaCancelamento(kRaizGinfes + QStringLiteral("/servico_cancelar_nfse_resposta_v03.xsd"))));
        TInfCancelamento canc;
        canc.NumeroNFSe = QStringLiteral("301");
        canc.CodCancelamento = QString::fromLatin1(k.codigo);
        nfse.CancelarNFSe(canc);
        const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
        ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
        // The namespaces are the fragile part. Pedido clears the default one with an empty
        // declaration and InfPedidoCancelamento sets that of the types, so the elements inside
        // belong to the types and Pedido to none. Only the reason code varies between the two
        // rounds.
        EXPECT_EQ(semAssinatura(r.ArquivoEnvio),
                  QStringLiteral("<CancelarNfseEnvio xmlns=\"http://www.ginfes.com.br/servico_cancelar_nfse_envio_v03.xsd\" "
                                 "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/"
                                 "XMLSchema-instance\"><Pedido xmlns=\"\"><InfPedidoCancelamento xmlns=\"http://www.ginfes.com.br/"
                                 "tipos_v03.xsd\"><IdentificacaoNfse><Numero>301</Numero><Cnpj>11222333000181</Cnpj>"
                                 "<InscricaoMunicipal>12.345-6</InscricaoMunicipal><CodigoMunicipio>3106200</CodigoMunicipio>"
                                 "</IdentificacaoNfse><CodigoCancelamento>%1</CodigoCancelamento></InfPedidoCancelamento>"
                                 "</Pedido></CancelarNfseEnvio>")
                      .arg(QString::fromLatin1(k.enviado)));
    }
    // No reason at all is treated differently from an unreadable one: X109, and no request. The
    // count of two below is that of the two rounds of the loop.
    TInfCancelamento semCodigo;
    semCodigo.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(semCodigo);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X109")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).size(), 2);

    // the query by RPS answered under the NFS-e query's name
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       sob(QStringLiteral("ns1:ConsultarNfsePorRpsV3Response xmlns:ns1=\"urn:g\""), QStringLiteral("return"),
                           QStringLiteral("<ns3:ConsultarNfseResposta xmlns:ns3=\"urn:r\">")
                               + compNfse(QStringLiteral("301"), QStringLiteral("7")) + QStringLiteral("</ns3:ConsultarNfseResposta>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps.NumeroNota, QStringLiteral("301"))
        << primeiroErro(nfse.WebService().ConsultaNFSeporRps);

    // production binds the production namespace
    BancadaCasos producao;
    producao.escolherCidade("Ginfes");
    producao.nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    producao.nfse.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
    producao.nfse.Provider()->ConfigSchemas().Validar = false;
    producao.servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                                sob(QStringLiteral("R"), QStringLiteral("return"),
                                    QStringLiteral("<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao>"
                                                   "</ConsultarSituacaoLoteRpsResposta>")));
    producao.nfse.ConsultarSituacao(QStringLiteral("PROT-1"), QStringLiteral("9"));
    EXPECT_EQ(producao.nfse.WebService().ConsultaSituacao.Situacao, QStringLiteral("4"));
    // The start of the message is compared, up to the end of the first tag. The row expects the
    // homologacao namespace on the same prefix in the test environment.
    EXPECT_TRUE(producao.servidor.pedidos().last().mensagem.startsWith(
        QLatin1String("<ns1:ConsultarSituacaoLoteRpsV3 xmlns:ns1=\"http://producao.ginfes.com.br\">")));
}

// Covers the setting that validates only when there is something to validate with. The same
// request is made twice, before and after a schema file appears in the folder.
TEST_F(CasosAbrasf1, GinfesValidaOndeOSchemaDoServicoEsta)
{
    escolherCidade("Ginfes");
    // The cast to a reference throws if the provider is of another kind, so the test stops here
    // and does not go on with a null pointer.
    TZUDaNFSeXProvider& p = dynamic_cast<TZUDaNFSeXProvider&>(*nfse.Provider());
    // Full validation is off and the conditional one on, which leaves the presence of the file as
    // the only thing that decides.
    p.ConfigSchemas().Validar = false;
    p.ConfigSchemas().ValidarSeHouver = true;
    // Ends in a slash because the schema's file name is appended to it directly. MontarPathSchema
    // is turned off so that the folder is used as given, with no part added for the supplier.
    const QString schemas = pasta.filePath(QStringLiteral("schemas/"));
    nfse.Configuracoes().Arquivos().setPathSchemas(schemas);
    nfse.Configuracoes().Geral().MontarPathSchema = false;
    // Registers a good reply before each query and returns the codes. If the request is stopped
    // early, that reply simply stays unused, so the test can tell a local refusal from one of the
    // server.
    const auto situacao = [&] {
        servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                           sob(QStringLiteral("R"), QStringLiteral("return"),
                               QStringLiteral("<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao>"
                                              "</ConsultarSituacaoLoteRpsResposta>")));
        nfse.ConsultarSituacao(QStringLiteral("PROT-1"), QStringLiteral("9"));
        return codigos(nfse.WebService().ConsultaSituacao);
    };
    // no schema in the folder: sent as it is
    EXPECT_EQ(situacao(), QStringList());
    // a schema the request does not follow stops it before it goes
    ASSERT_TRUE(QDir().mkpath(schemas));
    QFile xsd(schemas + QStringLiteral("servico_consultar_situacao_lote_rps_envio_v03.xsd"));
    ASSERT_TRUE(xsd.open(QIODevice::WriteOnly));
    // A valid schema for a foreign namespace with a single element, Outro. No request of this city
    // can follow it, so the validation is bound to fail without copying any real schema into the
    // test.
    xsd.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:outro\">"
              "<xs:element name=\"Outro\"/></xs:schema>");
    // Closing writes the buffered content to the disk; before that, the validator could find an
    // empty or partial file.
    xsd.close();
    const int enviados = int(servidor.pedidos(QStringLiteral("ConsultarSituacao")).size());
    EXPECT_EQ(situacao(), QStringList{QStringLiteral("X800")});
    // The number of requests is the same as before the call: X800 comes from the component, and
    // the invalid message never left it.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarSituacao")).size(), enviados);
}

TEST_F(CasosAbrasf1, GinfesGruposDoRpsEscritosELidos)
{
    escolherCidade("Ginfes");
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    r.OptanteSimplesNacional = TnfseSimNao::snSim;
    // A zero rate would normally be left out; for an issuer under the Simples it must be written,
    // which is why both are set together.
    r.Servico.Valores.Aliquota = Decimal();
    r.Servico.CodigoNBS = QStringLiteral("1.1502.20.00");
    r.Servico.comExt.vServMoeda = Decimal::parse(QStringLiteral("250.00"));
    // This code is written as it stands, 220, in contrast with the city above that translates its
    // own.
    r.Servico.comExt.tpMoeda = 220;
    r.Servico.comExt.vincPrest = TvincPrest::vpDesconhecido;
    r.Servico.Valores.totTrib.pTotTribSN = Decimal::parse(QStringLiteral("6.00"));
    // The country goes through a table in both directions: 2496 in the note is written as 0840 in
    // the address abroad and must be read back as 2496.
    r.Tomador.Endereco.CodigoPais = 2496;
    r.Tomador.Endereco.xMunicipio = QStringLiteral("Miami");
    r.Tomador.Endereco.UF = QStringLiteral("FL");
    r.Tomador.Endereco.CEP = QStringLiteral("33101");

    XmlNode inf = rps(n);
    const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("Aliquota")).text(),
              QStringLiteral("0.0000")) << "a Simples issuer states its rate, zero included";
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("CodigoNbs")).text(), QStringLiteral("115022000"));
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("comExt")).childByLocalName(QStringLiteral("tpMoeda")).text(),
              QStringLiteral("220"));
    // With the Simples percentage given, it is the only child of totTrib; the group of federal
    // percentages is checked in the loop further down.
    EXPECT_EQ(filhos(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("trib"))
                         .childByLocalName(QStringLiteral("totTrib"))),
              QStringLiteral("pTotTribSN"));
    const XmlNode exterior = inf.childByLocalName(QStringLiteral("Tomador")).childByLocalName(QStringLiteral("EnderecoExterior"));
    EXPECT_EQ(exterior.childByLocalName(QStringLiteral("CodigoPais")).text(), QStringLiteral("0840"));

    TNotasFiscais& notas = nfse.NotasFiscais();
    // Copied before Clear, which removes the note that n refers to. What is read afterwards can
    // come only from this text.
    const QString xml = n.XmlRps;
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(xml, false));
    const TNFSe& lido = notas.Items(0).NFSe();
    EXPECT_EQ(lido.Tomador.Endereco.CodigoPais, 2496);
    EXPECT_EQ(lido.Tomador.Endereco.xMunicipio, QStringLiteral("Miami"));
    EXPECT_EQ(lido.Servico.comExt.vincPrest, TvincPrest::vpDesconhecido) << "the code 9 is the unknown link";
    EXPECT_EQ(lido.Servico.comExt.tpMoeda, 220);
    EXPECT_EQ(lido.Servico.Valores.totTrib.pTotTribSN, Decimal::parse(QStringLiteral("6.00")));

    // a Brazilian customer, or one whose country is not given, keeps the ABRASF address; no foreign trade
    // without a value abroad; the federal percentages in their group
    for (const int pais : {1058, 0}) {
        // Neither 1058 nor 0 counts as a foreign country, so both must give Endereco and not
        // EnderecoExterior. These notes have no value abroad, and the comExt group must be absent
        // too.
        TNotaFiscal& m = novaNota(QStringLiteral("8"));
        m.NFSe().Tomador.Endereco.CodigoPais = pais;
        m.NFSe().Servico.Valores.totTrib.pTotTribFed = Decimal::parse(QStringLiteral("4.50"));
        inf = rps(m);
        EXPECT_TRUE(inf.childByLocalName(QStringLiteral("Tomador")).childByLocalName(QStringLiteral("Endereco"))) << pais;
        EXPECT_FALSE(inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("comExt")));
        EXPECT_EQ(inf.childByLocalName(QStringLiteral("Servico"))
                      .childByLocalName(QStringLiteral("Valores"))
                      .childByLocalName(QStringLiteral("trib"))
                      .childByLocalName(QStringLiteral("totTrib"))
                      .childByLocalName(QStringLiteral("pTotTrib"))
                      .childByLocalName(QStringLiteral("pTotTribFed"))
                      .text(),
                  QStringLiteral("4.50"));
    }
    bool ok = false;
    // The text "0" has to be recognised as a no. The flag is checked as well, because a fallback
    // to the same value for an unknown text would otherwise look identical.
    EXPECT_EQ(nfse.Provider()->StrToSimNao(ok, QStringLiteral("0")), TnfseSimNao::snNao);
    EXPECT_TRUE(ok);
}

// Covers the ways in which this service departs from the usual: messages in lower case, a rate
// that must be stated, and values of a read NFS-e that are computed and not copied.
TEST_F(CasosAbrasf1, IssIntelMensagensEmMinusculasEValoresLidos)
{
    escolherCidade("ISSIntel");
    struct Caso {
        const char* nome;
        QString lista;
        QStringList esperado;
    };
    // The reader has to accept both spellings of the message elements. The second case guards
    // against counting a message twice when both are looked for: E3 must appear once. The third
    // has a protocol and no list, so no error may be invented.
    const Caso casos[] = {
        {"minúsculas",
         QStringLiteral("<ListaMensagemRetorno><MensagemRetorno><codigo>E1</codigo><mensagem>Um</mensagem><correcao>C</correcao>"
                        "</MensagemRetorno><MensagemRetorno><codigo>E2</codigo><mensagem>Dois</mensagem></MensagemRetorno>"
                        "</ListaMensagemRetorno>"),
         {QStringLiteral("E1"), QStringLiteral("E2")}},
        {"maiúsculas, sem repetir",
         QStringLiteral("<ListaMensagemRetorno><MensagemRetorno><Codigo>E3</Codigo><Mensagem>Tres</Mensagem></MensagemRetorno>"
                        "</ListaMensagemRetorno>"),
         {QStringLiteral("E3")}},
        {"sem lista", QStringLiteral("<Protocolo>P9</Protocolo>"), {}},
    };
    novaNota(QStringLiteral("7"));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           sob(QStringLiteral("RecepcionarLoteRpsResponse"), {},
                               QStringLiteral("<EnviarLoteRpsResposta>%1</EnviarLoteRpsResposta>").arg(k.lista), false));
        // One note serves the three sendings. The expected codes are those of the current case
        // alone, so the errors of the one before must have been cleared.
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), k.esperado);
    }

    // a note of the Simples, or of an immune operation, states its rate
    for (const bool simples : {true, false}) {
        // The rate is set to zero in both rounds. The reason for stating it is the Simples in the
        // first and the nature of operation no4 in the second, and only the presence of the
        // element is checked.
        TNotaFiscal& n = novaNota(QStringLiteral("8"));
        n.NFSe().Servico.Valores.Aliquota = Decimal();
        if (simples)
            n.NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
        else
            n.NFSe().NaturezaOperacao = TnfseNaturezaOperacao::no4;
        EXPECT_TRUE(rps(n).childByLocalName(QStringLiteral("Servico"))
                        .childByLocalName(QStringLiteral("Valores"))
                        .childByLocalName(QStringLiteral("Aliquota")));
    }

    // an NFS-e read: the net value computed, the withheld ISS and the place of service from its code
    TNotasFiscais& notas = nfse.NotasFiscais();
    notas.Clear();
    // The net value in the reply, 999.00, is wrong on purpose. The reader must work it out: 100.00
    // for the service, less 1.00 of PIS and 5.00 of withheld ISS, gives 94.00. The withheld amount
    // itself comes from ValorIss because IssRetido is 1.
    ASSERT_TRUE(notas.LoadFromString(
        QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>9</Numero><Servico><Valores><ValorServicos>100.00</ValorServicos>"
                       "<ValorPis>1.00</ValorPis><IssRetido>1</IssRetido><ValorIss>5.00</ValorIss><ValorLiquidoNfse>999.00"
                       "</ValorLiquidoNfse><PisCofinsCst>01</PisCofinsCst></Valores><CodigoServicoNacional>010101</CodigoServicoNacional>"
                       "<MunicipioPrestacaoServico>3106200</MunicipioPrestacaoServico></Servico></InfNfse></Nfse></CompNfse>"),
        false));
    const TNFSe& lido = notas.Items(0).NFSe();
    EXPECT_EQ(lido.Servico.Valores.ValorIssRetido, Decimal::parse(QStringLiteral("5.00")));
    EXPECT_EQ(lido.Servico.Valores.ValorLiquidoNfse, Decimal::parse(QStringLiteral("94.00")));
    EXPECT_EQ(lido.Servico.Valores.tribFed.CST, TCST::cst01);
    EXPECT_EQ(lido.Servico.CodigoServicoNacional, QStringLiteral("010101"));
    // The place of service is read from MunicipioPrestacaoServico, since the reply has no
    // CodigoMunicipio.
    EXPECT_EQ(lido.Servico.CodigoMunicipio, QStringLiteral("3106200"));
}


// What the cities' writers put in the RPS, one case a row: the city, its parameters, the note's data and
// what the RPS must show.
TEST_F(CasosAbrasf1, RpsDeCadaCidade)
{
    // A row prepares a new note and then inspects the InfRps made from it. The city and its
    // parameters select the bench; conferir holds the checks, so a failure inside it is traced
    // back to the row by the scope message with the city's name.
    struct Caso {
        const char* cidade;
        QString params;
        std::function<void(TNFSe&)> preparar;
        std::function<void(const XmlNode& inf)> conferir;
    };
    // The check functions capture this helper by reference. That works because they are called in
    // this same function, while the helper still exists.
    const auto valores = [](const XmlNode& inf) {
        return inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores"));
    };
    const Caso casos[] = {
        {"GovBr", {}, [](TNFSe& n) {
             // The withheld ISS is 5.00 and the net value 95.00 so that both elements are written;
             // their relative order is what this row is about.
             n.Servico.Valores.ValorIssRetido = Decimal::parse(QStringLiteral("5.00"));
             n.Servico.Valores.ValorLiquidoNfse = Decimal::parse(QStringLiteral("95.00"));
             n.Servico.Valores.Aliquota = Decimal();
         },
         [&](const XmlNode& inf) {
             // This city wants the withheld amount after the net value. The second check rules out
             // the other place, right behind ValorIss, so an element written twice would be
             // noticed.
             EXPECT_TRUE(filhos(valores(inf)).contains(QLatin1String("ValorLiquidoNfse,ValorIssRetido")))
                 << filhos(valores(inf)).toStdString();
             EXPECT_FALSE(filhos(valores(inf)).contains(QLatin1String("ValorIss,ValorIssRetido")));
             EXPECT_EQ(valores(inf).childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("0.0000"));
             // The attribute is spelled in lower case here, and names in XML are case sensitive.
             EXPECT_TRUE(inf.attribute(QStringLiteral("id")));
         }},
        {"ISSCuritiba", QStringLiteral("Params=NaoDividir100:1"), [](TNFSe&) {},
         [&](const XmlNode& inf) {
             // The parameter asks for an undivided rate and the city ignores it: 5 per cent stays
             // 0.0500. The service item goes out as four digits without a dot.
             EXPECT_EQ(valores(inf).childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("0.0500"));
             EXPECT_EQ(inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("ItemListaServico")).text(),
                       QStringLiteral("0101"));
         }},
        {"ISSRecife", {}, [](TNFSe& n) { n.Servico.Valores.ValorIss = Decimal(); },
         [&](const XmlNode& inf) {
             // The complete list of children is compared, so both the order and the absence of
             // further elements count. ValorIss is zero in this note and must be written
             // nevertheless.
             EXPECT_EQ(filhos(valores(inf)), QStringLiteral("ValorServicos,ValorTotalRecebido,ValorPis,ValorCofins,ValorInss,"
                                                            "ValorIr,ValorCsll,IssRetido,ValorIss,Aliquota"));
         }},
        {"ISSSalvador", {}, [](TNFSe& n) {
             // The letter and the dash test how the Id is made: "12-B" keeps its digits and
             // becomes rps12.
             n.IdentificacaoRps.Numero = QStringLiteral("12-B");
             n.Servico.CodigoNBS = QStringLiteral("115022000");
             n.Servico.cClassTrib = QStringLiteral("000001");
             n.Servico.INDOP = QStringLiteral("020101");
         },
         [&](const XmlNode& inf) {
             EXPECT_EQ(inf.attribute(QStringLiteral("id")).value_or(QString()), QStringLiteral("rps12"));
             EXPECT_TRUE(filhos(inf.childByLocalName(QStringLiteral("Servico"))).endsWith(QLatin1String("NBS,cClassTrib,INDOP")));
             // A whole amount such as 100.00 goes out as 100.
             EXPECT_EQ(valores(inf).childByLocalName(QStringLiteral("ValorServicos")).text(), QStringLiteral("100"))
                 << "a whole value without its decimals";
         }},
        {"ISSNatal", {}, [](TNFSe& n) { n.Servico.CodigoNBS = QStringLiteral("1.1502.20.00"); },
         [&](const XmlNode& inf) {
             const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
             EXPECT_EQ(servico.childByLocalName(QStringLiteral("CodigoNbs")).text(), QStringLiteral("115022000"));
             // Without a recipient the IBSCBS group is left out altogether; the next row sets just
             // the recipient's name and expects the group with its summary.
             EXPECT_FALSE(servico.childByLocalName(QStringLiteral("IBSCBS")));
             EXPECT_TRUE(valores(inf).childByLocalName(QStringLiteral("BaseCalculo")));
         }},
        {"ISSNatal", {}, [](TNFSe& n) { n.IBSCBS.dest.xNome = QStringLiteral("Destino"); },
         [&](const XmlNode& inf) {
             const XmlNode ibs = inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("IBSCBS"));
             // The five children of the summary are expected with the recipient's name as the only
             // IBSCBS data given, so the writer puts them there even when their values were not
             // filled in.
             EXPECT_EQ(filhos(ibs.childByLocalName(QStringLiteral("resumo"))),
                       QStringLiteral("cLocalidadeIncid,xLocalidadeIncid,pRedutor,valores,totCIBS"));
         }},
        {"MetropolisWeb", {}, [](TNFSe&) {},
         [&](const XmlNode& inf) {
             const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
             // The note sets none of these codes on purpose in this row: the elements must be
             // present as they come from the note that the bench creates.
             EXPECT_TRUE(servico.childByLocalName(QStringLiteral("IndOp")));
             EXPECT_TRUE(servico.childByLocalName(QStringLiteral("CclassTrib")));
             EXPECT_TRUE(valores(inf).childByLocalName(QStringLiteral("Aliquota")));
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.cidade);
        // A new bench for each row keeps the parameters and notes of one city away from the next,
        // which matters because two rows use the same city.
        BancadaCasos b;
        b.escolherCidade(k.cidade, k.params);
        TNotaFiscal& n = b.novaNota(QStringLiteral("7"));
        k.preparar(n.NFSe());
        k.conferir(b.rps(n));
    }
}

// Both cities take a single RPS in the unit call, and the test runs the same steps for each. They
// differ in the shape of the reply, in the namespaces of the request and in the codes for an
// incomplete reply; the flag rio selects between them.
TEST_F(CasosAbrasf1, ChamadaUnitariaDeRecifeEDoRio)
{
    for (const char* cidade : {"ISSRecife", "ISSRio"}) {
        SCOPED_TRACE(cidade);
        BancadaCasos b;
        b.escolherCidade(cidade);
        b.novaNota(QStringLiteral("7"));
        b.novaNota(QStringLiteral("8"));
        b.nfse.Emitir(QStringLiteral("5"), TmodoEnvio::meUnitario, false);
        // Two notes exceed the limit of one. The text quotes the limit and the count, so it
        // differs from the three of BHISS only in these numbers.
        ASSERT_EQ(codigos(b.nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
        EXPECT_EQ(b.nfse.WebService().Emite.Erros[0].Descricao,
                  QStringLiteral("Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"));
        b.nfse.NotasFiscais().Clear();
        b.novaNota(QStringLiteral("7"));
        const bool rio = qstrcmp(cidade, "ISSRio") == 0;
        // Rio returns the NFS-e directly under the root, Recife inside a ListaNfse.
        const QString resposta =
            rio ? QStringLiteral("<GerarNfseResposta>") + compNfse(QStringLiteral("301"), QStringLiteral("7"))
                      + QStringLiteral("</GerarNfseResposta>")
                : QStringLiteral("<GerarNfseResposta><ListaNfse>") + compNfse(QStringLiteral("301"), QStringLiteral("7"))
                      + QStringLiteral("</ListaNfse></GerarNfseResposta>");
        b.servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                             sob(QStringLiteral("GerarNfseResponse"), QStringLiteral("outputXML"), resposta));
        b.nfse.Emitir(QStringLiteral("5"), TmodoEnvio::meUnitario, false);
        const TNFSeEmiteResponse& e = b.nfse.WebService().Emite;
        ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
        EXPECT_EQ(b.nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
        // The message is carried as text in inputXML, so it is parsed a second time before its
        // elements can be examined.
        const XmlDocument msg = XmlDocument::parse(
            b.raizDo(QStringLiteral("GerarNFSe")).childByLocalName(QStringLiteral("inputXML")).text());
        EXPECT_EQ(msg.root().localName(), QStringLiteral("GerarNfseEnvio"));
        const XmlNode rpsNo = msg.root().childByLocalName(QStringLiteral("Rps"));
        const XmlNode inf = rpsNo.childByLocalName(QStringLiteral("InfRps"));
        // In Rio the Rps element belongs to the namespace of the message while InfRps inside it
        // belongs to that of ABRASF, so the change of namespace falls between the two. Recife
        // instead declares the ABRASF one under the prefix ns2, which is looked for in the raw
        // text because a parsed node would not show the declaration.
        if (rio) {
            EXPECT_EQ(msg.root().namespaceUri(), QStringLiteral("http://notacarioca.rio.gov.br/WSNacional/XSD/1/nfse_pcrj_v01.xsd"));
            EXPECT_EQ(rpsNo.namespaceUri(), msg.root().namespaceUri());
            EXPECT_EQ(inf.namespaceUri(), kNsV1);
        } else {
            EXPECT_EQ(msg.root().namespaceUri(), QStringLiteral("http://nfse.recife.pe.gov.br/WSNacional/XSD/1/nfse_recife_v01.xsd"));
            EXPECT_TRUE(b.raizDo(QStringLiteral("GerarNFSe")).childByLocalName(QStringLiteral("inputXML")).text().contains(
                QStringLiteral("xmlns:ns2=\"") + kNsV1 + QLatin1Char('"')));
        }

        // what the unit reply may lack
        struct Falta {
            QString resposta;
            const char* codigo;
        };
        // An NFS-e without the identification of its RPS. It cannot be tied to a note that was
        // sent, so Rio's reading must treat it like no NFS-e at all.
        const QString semRps = QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>302</Numero></InfNfse></Nfse></CompNfse>");
        // The codes follow the shape each city uses. Recife tells a missing list, X202, from an
        // empty one, X203; Rio has no list, so both of its cases end in X203.
        const QList<Falta> faltas = rio ? QList<Falta>{{QStringLiteral("<GerarNfseResposta/>"), "X203"},
                                                       {QStringLiteral("<GerarNfseResposta>") + semRps + QStringLiteral("</GerarNfseResposta>"), "X203"}}
                                        : QList<Falta>{{QStringLiteral("<GerarNfseResposta/>"), "X202"},
                                                       {QStringLiteral("<GerarNfseResposta><ListaNfse/></GerarNfseResposta>"), "X203"}};
        for (const Falta& f : faltas) {
            b.servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                                 sob(QStringLiteral("GerarNfseResponse"), QStringLiteral("outputXML"), f.resposta));
            b.nfse.Emitir(QStringLiteral("5"), TmodoEnvio::meUnitario, false);
            // The reply is streamed into the message, since the cases share one trace and would
            // otherwise look alike in a failure.
            EXPECT_EQ(codigos(b.nfse.WebService().Emite), QStringList{QString::fromLatin1(f.codigo)}) << f.resposta.toStdString();
            EXPECT_FALSE(b.nfse.WebService().Emite.Sucesso);
        }
    }
}

TEST_F(CasosAbrasf1, MensagensDasConsultasDeSaoJoseDosPinhaisEDoHorus)
{
    escolherCidade("ISSSJP");
    // The reply is left empty because the test looks at the request alone; whatever error the
    // empty reply causes is not examined.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       sob(QStringLiteral("R"), QStringLiteral("return"), QStringLiteral("<ConsultarLoteRpsResposta/>")));
    nfse.ConsultarLoteRps(QStringLiteral("PROT-1"), QStringLiteral("9"));
    XmlDocument d = XmlDocument::parse(nfse.WebService().ConsultaLoteRps.ArquivoEnvio);
    // The Id on the root is the batch number given to the call. In the query by number further
    // down it is the digits of the CNPJ instead.
    EXPECT_EQ(d.root().attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("9"));
    // Compares the full name and not the local one, because the prefix tipos is what this city
    // requires on the fields of the issuer.
    EXPECT_EQ(d.root().childByLocalName(QStringLiteral("Prestador")).childByLocalName(QStringLiteral("Cnpj")).name(),
              QStringLiteral("tipos:Cnpj"));
    EXPECT_EQ(d.root().childByLocalName(QStringLiteral("Protocolo")).text(), QStringLiteral("PROT-1"));
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       sob(QStringLiteral("R"), QStringLiteral("return"), QStringLiteral("<ConsultarNfseResposta/>")));
    nfse.ConsultarNFSePorNumero(QStringLiteral("301"));
    d = XmlDocument::parse(nfse.WebService().ConsultaNFSe.ArquivoEnvio);
    EXPECT_EQ(d.root().attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("11222333000181"));
    EXPECT_EQ(d.root().childByLocalName(QStringLiteral("NumeroNfse")).text(), QStringLiteral("301"));
    Cidade c = cidadeDe("ISSSJP");
    // The query by number is signed in this city, but the row does not list it, so the copy is
    // given the one element to check.
    c.assinados = {QStringLiteral("ConsultarNfseEnvio")};
    conferirAssinaturas(c, nfse.WebService().ConsultaNFSe.ArquivoEnvio);

    // Horus in production: the city's alias in the namespace and in the action
    BancadaCasos horus;
    // The alias comes from the city's parameters and takes the place of the test host name used in
    // the row of the table. It is needed in two spots, the action and the namespace of the
    // envelope, and both are checked.
    horus.escolherCidade("Horus", QStringLiteral("Params=AliasCidade:itabira"));
    horus.nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    horus.nfse.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
    horus.nfse.Provider()->ConfigSchemas().Validar = false;
    horus.servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                             sob(QStringLiteral("R"), QStringLiteral("return"),
                                 QStringLiteral("<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>")));
    horus.nfse.ConsultarSituacao(QStringLiteral("PROT-1"), QStringLiteral("9"));
    // The request is copied, so it stays valid whatever the server records later.
    const testing::PedidoMunicipal p = horus.servidor.pedidos().last();
    EXPECT_EQ(QString::fromUtf8(p.soapAction),
              QStringLiteral("http://itabira.horusdigital.com.br/service?wsdl#ConsultarSituacaoLoteRpsEnvio"));
    EXPECT_TRUE(QString::fromUtf8(p.corpo).contains(QLatin1String("xmlns:ser=\"http://itabira.horusdigital.com.br/service?wsdl\"")));
    EXPECT_EQ(horus.nfse.WebService().ConsultaSituacao.Situacao, QStringLiteral("4"));
}

TEST_F(CasosAbrasf1, SalvadorLeADataDoLoteComODiaPrimeiroEKalanaAChaveNoFim)
{
    escolherCidade("ISSSalvador");
    novaNota(QStringLiteral("7"));
    // The date has its day first: 05/03/2025 is 5 March. The wrong order would also give a valid
    // date, 3 May, so only the comparison below can tell them apart.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       sob(QStringLiteral("EnviarLoteRPSResponse"), QStringLiteral("EnviarLoteRPSResult"),
                           QStringLiteral("<EnviarLoteRpsResposta><DataRecebimento>05/03/2025 10:20:30</DataRecebimento>"
                                          "<Protocolo>P-1</Protocolo></EnviarLoteRpsResposta>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(nfse.WebService().Emite.Data, QDateTime(QDate(2025, 3, 5), QTime(10, 20, 30)));

    BancadaCasos kalana;
    kalana.escolherCidade("Kalana");
    // The reply goes out bare, without the wrapper that the other cities use, just as the rows of
    // this city return it unchanged.
    kalana.servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                              QStringLiteral("<ConsultarSituacaoLoteRpsResposta><Situacao>2</Situacao></ConsultarSituacaoLoteRpsResposta>"));
    kalana.nfse.ConsultarSituacao(QStringLiteral("PROT-1"), QStringLiteral("9"));
    // In the status query the key closes the message, after the protocol. In sending and in the
    // query by RPS, as the table shows, it comes first, so the position depends on the service.
    EXPECT_EQ(kalana.servidor.pedidos().last().mensagem,
              QStringLiteral("<wsn:ConsultarSituacaoLoteRpsEnvio><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>"
                             "12.345-6</InscricaoMunicipal></Prestador><Protocolo>PROT-1</Protocolo><Chave>ChaveDeAcesso-77X1"
                             "</Chave></wsn:ConsultarSituacaoLoteRpsEnvio>"));
    // without its key the call is refused before it goes
    kalana.nfse.Configuracoes().Geral().Emitente.WSChaveAcesso.clear();
    // The count is taken before the second call, so the check that follows holds whatever was sent
    // earlier. With the key missing the call ends in X119 and the count must not move.
    const qsizetype antes = kalana.servidor.pedidos().size();
    kalana.nfse.ConsultarSituacao(QStringLiteral("PROT-1"), QStringLiteral("9"));
    EXPECT_EQ(codigos(kalana.nfse.WebService().ConsultaSituacao), QStringList{QStringLiteral("X119")});
    EXPECT_EQ(kalana.servidor.pedidos().size(), antes);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
