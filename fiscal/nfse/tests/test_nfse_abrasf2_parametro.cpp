// The towns on ABRASF version 2 whose operations take the message in one parameter and no header
// (ISSDigital, ISSVitoria, ISSGoiania escaped; Isaneto the message's content as markup): the requests on the wire against their goldens, what each writes
// of its own, its replies and messages, and the reply lost after the town recorded the RPS.
#include "fiscal/nfse/tests/Abrasf2Grupo2Teste.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/issgoiania/TZUDaNFSeProviderISSGoiania.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The answer of `operacao` holding the town's document escaped under `filho`.
QString sobOperacao(const char* operacao, const char* filho, const QString& documento)
{
    // The wrapper name comes from the operation, so sobOperacao("CancelarNfse", "return", d) puts
    // d in "return" under "CancelarNfseResponse". The operation is the element name on the wire,
    // which can differ from the service key given to servidor.responder: the key
    // "RecepcionarSincrono" goes with the element "RecepcionarLoteRpsSincrono".
    return sob(QLatin1String(operacao) + QStringLiteral("Response"), QLatin1String(filho), documento);
}

// Fixture shared by the towns below. GoogleTest builds a new object for each test, so `cidade` and
// the members inherited from CidadeTeste start afresh and no test depends on what another left.
class Parametro : public CidadeTeste {
protected:
    // Sets just the name, the provider and the extra settings before handing the town to
    // `escolher`. The tests fill `envelope`, `assinados` and `forma` afterwards, as expectations
    // that the conferir helpers receive with `cidade`.
    void escolherCidade(const char* provedor, const QString& extra = {})
    {
        cidade.nome = provedor;
        cidade.provedor = provedor;
        cidade.extra = extra;
        escolher(cidade);
    }
    // The cancellation of NFS-e 301, code 2.
    void cancelar301()
    {
        // Nothing is checked here: the caller reads the outcome from WebService().CancelaNFSe. A
        // test that expects an answer from the town must queue it before this call.
        TInfCancelamento c;
        c.NumeroNFSe = QStringLiteral("301");
        c.CodCancelamento = QStringLiteral("2");
        c.CodMunicipio = kMunicipio;
        nfse.CancelarNFSe(c);
    }
    // Description of the town under test, passed to each conferirPedido. A change made halfway
    // through a test applies to the checks that follow it.
    Cidade cidade;
};

// ---- ISSDigital 2.00 ---------------------------------------------------------------------------------------

// The message escaped in "xml" of the "ws:" operation, no SOAPAction, the answer escaped in "return"; the
// password and the secret phrase in the RPS and, as one value each, at the end of the provider's group of
// four queries.
TEST_F(Parametro, ISSDigitalSenhaEFraseNasMensagensESemAssinatura)
{
    escolherCidade("ISSDigital");
    // typeid on the dereferenced provider gives its dynamic type, but the text of name() depends
    // on the compiler and may carry extra characters around the class name. The test therefore
    // searches for the name inside it instead of comparing for equality.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderISSDigital200")),
              -1);
    cidade.envelope = {QStringLiteral("xmlns:ws=\"http://nfse.abrasf.org.br\"")};
    // This value has both a leading zero and a dot, so it shows the whole conversion: "01.07" here
    // must come out as "107" in the message checked further down.
    novaNota(QStringLiteral("7")).NFSe().Servico.ItemListaServico = QStringLiteral("01.07");
    // Replies are queued before the call that consumes them, because Emitir sends and reads the
    // answer within the same call.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       sobOperacao("RecepcionarLoteRpsSincrono", "return", comNota("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    // An ASSERT rather than an EXPECT: when the emission fails the test stops here, with the first
    // error printed, instead of going on to checks that assume an authorized note.
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The ampersand is an entity inside the town's document, and that document is escaped again
    // inside "return". The text comes out right only if each level is undone exactly once.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    // The braces hold the service key, the SOAPAction (empty for this town) and the expected body,
    // where %1 marks the place of the message. The last argument is the message the component says
    // it sent, to be matched with what the server received.
    conferirPedido(cidade, {"RecepcionarSincrono", "", "<ws:RecepcionarLoteRpsSincrono><xml>%1</xml></ws:RecepcionarLoteRpsSincrono>"},
                   e.ArquivoEnvio);
    EXPECT_FALSE(e.ArquivoEnvio.contains(QLatin1String("Signature")));
    // `documento` is a fixture member that is assigned again for the query below. The nodes taken
    // from it here are not read after that point; keep it so when adding checks.
    documento = XmlDocument::parse(e.ArquivoEnvio);
    const XmlNode rps = documento.root().childByLocalName(QStringLiteral("LoteRps"))
                            .childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps"));
    const XmlNode inf = rps.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // Two elements are named Rps: the outer one under ListaRps and this inner one inside
    // InfDeclaracaoPrestacaoServico. The Id is looked for on the inner one.
    EXPECT_TRUE(inf.childByLocalName(QStringLiteral("Rps")).attribute(QStringLiteral("Id")).has_value());
    const XmlNode prestador = inf.childByLocalName(QStringLiteral("Prestador"));
    EXPECT_EQ(prestador.childByLocalName(QStringLiteral("Senha")).text(), QString::fromLatin1(kSenhaTeste));
    EXPECT_EQ(prestador.childByLocalName(QStringLiteral("FraseSecreta")).text(), QString::fromLatin1(kFraseTeste));
    const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("ItemListaServico")).text(), QStringLiteral("107"));
    // Converting the node to bool tells whether the element was found, so this asks for its
    // presence and not for an amount.
    EXPECT_TRUE(bool(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("ValorIss"))));
    conferirRpsSalvo(cidade);

    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       sobOperacao("ConsultarNfsePorRps", "return", comNota("ConsultarNfseRpsResposta")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    conferirPedido(cidade, {"ConsultarNFSeRps", "", "<ws:ConsultarNfsePorRps><xml>%1</xml></ws:ConsultarNfsePorRps>"},
                   r.ArquivoEnvio);
    documento = XmlDocument::parse(r.ArquivoEnvio);
    const XmlNode p = documento.root().childByLocalName(QStringLiteral("Prestador"));
    ASSERT_GE(p.childElements().size(), 2);
    // section with -2 keeps the last two names of the comma-separated list:
    // "X,Y,Senha,FraseSecreta" gives "Senha,FraseSecreta". The order and the final position are
    // thereby fixed, while the children before them are left open.
    EXPECT_EQ(filhos(p).section(QLatin1Char(','), -2), QStringLiteral("Senha,FraseSecreta"));
    EXPECT_EQ(p.childByLocalName(QStringLiteral("Senha")).text(), QString::fromLatin1(kSenhaTeste));
    // The lookups above go by local name and would also find an element in no namespace, so the
    // namespace of an inserted element needs its own check.
    EXPECT_EQ(p.childByLocalName(QStringLiteral("Senha")).namespaceUri(), kNs);

    // the query of services rendered: the same insertion, its answer under its own element
    servidor.responder(QStringLiteral("ConsultarNFSeServicoPrestado"), Transporte::Soap11,
                       sobOperacao("ConsultarNfseServicoPrestado", "return",
                                   comNota("ConsultarNfseServicoPrestado")));
    nfse.ConsultarNFSeServicoPrestadoPorNumero(QStringLiteral("301"), 1, {}, {}, TtpPeriodo::tpEmissao);
    const TNFSeConsultaNFSeResponse& q = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
    conferirPedido(cidade,
                   {"ConsultarNFSeServicoPrestado", "",
                    "<ws:ConsultarNfseServicoPrestado><xml>%1</xml></ws:ConsultarNfseServicoPrestado>"},
                   q.ArquivoEnvio);
    EXPECT_TRUE(q.ArquivoEnvio.contains(QLatin1String("FraseSecreta")));

    // the cancellation and the query of services taken carry neither
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, sobOperacao("CancelarNfse", "return", cancelada()));
    cancelar301();
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    conferirPedido(cidade, {"CancelarNFSe", "", "<ws:CancelarNfse><xml>%1</xml></ws:CancelarNfse>"}, x.ArquivoEnvio);
    EXPECT_FALSE(x.ArquivoEnvio.contains(QLatin1String("FraseSecreta")));
    EXPECT_FALSE(x.ArquivoEnvio.contains(QLatin1String("Signature")));
    servidor.responder(QStringLiteral("ConsultarNFSeServicoTomado"), Transporte::Soap11,
                       sobOperacao("ConsultarNfseServicoTomado", "return", comNota("ConsultarNfseServicoTomadoResposta")));
    nfse.ConsultarNFSeServicoTomadoPorNumero(QStringLiteral("301"), 1, {}, {}, TtpPeriodo::tpEmissao);
    EXPECT_FALSE(nfse.WebService().ConsultaNFSe.ArquivoEnvio.contains(QLatin1String("FraseSecreta")));
    // Placed last so that everything the calls above produced already exists when it looks.
    conferirSemSegredos();
}

// Without the secret phrase nothing is sent; a refusal keeps both messages; a lost reply is resolved by the
// query by RPS.
TEST_F(Parametro, ISSDigitalSemFraseRecusaERespostaPerdida)
{
    escolherCidade("ISSDigital");
    // Cleared after the town is chosen, so that the rest of the configuration is in place when
    // Emitir runs.
    nfse.Configuracoes().Geral().Emitente.WSFraseSecr.clear();
    novaNota(QStringLiteral("7"));
    // No reply is queued, as the call has to stop before the wire. The empty list of requests
    // below proves that it did, beyond the error being reported.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).isEmpty());

    // With the phrase back, the same note and batch number are emitted again through the same
    // object; the first attempt must not keep this one from reaching the server.
    nfse.Configuracoes().Geral().Emitente.WSFraseSecr = QString::fromLatin1(kFraseTeste);
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       sobOperacao("RecepcionarLoteRpsSincrono", "return", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);

    // Takes the service whose reply gets lost and the answer to the query by RPS that follows,
    // through which the note is recovered.
    RespostaPerdida(*this, "RecepcionarSincrono",
                    sobOperacao("ConsultarNfsePorRps", "return", comNota("ConsultarNfseRpsResposta")));
    conferirSemSegredos();
}

// ---- ISSVitoria --------------------------------------------------------------------------------------------

// Its operations' element, in the ABRASF schema namespace, holding the message escaped in "mensagemXML".
QString vitoria(const char* operacao)
{
    // The third argument is a literal "%1", so the result is still a template for conferirPedido.
    // This relies on arg with several arguments replacing all places in one pass; chained calls
    // would treat the inserted "%1" as a place to fill. vitoria("CancelarNfse") thus gives a
    // CancelarNfse element whose mensagemXML holds "%1".
    return QStringLiteral("<%1 xmlns=\"%2\"><mensagemXML>%3</mensagemXML></%1>").arg(QLatin1String(operacao), kNs, QStringLiteral("%1"));
}

// Its answers: the result element of the operation holding the town's document escaped.
QString respostaVitoria(const char* operacao, const QString& documento)
{
    // The first argument carries a namespace declaration after the element name, so `sob` has to
    // open with the whole text but close with the name alone.
    return sob(QStringLiteral("%1Response xmlns=\"%2\"").arg(QLatin1String(operacao), kNs),
               QLatin1String(operacao) + QStringLiteral("Result"), documento);
}

// Follows a signed batch from emission to cancellation and then through a lost reply. Unlike
// ISSDigital, this town expects a SOAPAction and signatures on both the batch and the
// cancellation.
TEST_F(Parametro, ISSVitoriaMensagemXmlAssinadaEConsultaPorRps)
{
    escolherCidade("ISSVitoria");
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderISSVitoria200")),
              -1);
    // Elements expected to be signed, by name: the batch's root and the cancellation's Pedido.
    // They are set once because `cidade` serves both the batch checks here and the cancellation
    // helper at the end.
    cidade.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio"), QStringLiteral("Pedido")};
    novaNota(QStringLiteral("7"));
    const TNFSeEmiteResponse& e =
        EmitidaPelaCidade(*this, "RecepcionarSincrono", respostaVitoria("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    // Kept in a named string because c_str() is valid only while its string lives; the same goes
    // for `cancelar` and `porRps` below.
    const std::string lote = vitoria("RecepcionarLoteRpsSincrono").toStdString();
    // The action is the schema address, a slash and the operation's element name, not the service
    // key: "RecepcionarSincrono" goes out under an action ending in "RecepcionarLoteRpsSincrono".
    conferirPedido(cidade, {"RecepcionarSincrono", "http://www.abrasf.org.br/nfse.xsd/RecepcionarLoteRpsSincrono", lote.c_str()},
                   e.ArquivoEnvio);
    conferirAssinaturas(cidade, e.ArquivoEnvio);
    // The signatures of the RPS inside the batch are verified apart from those listed in
    // `assinados`. The function returns a description of the errors, so an empty string means
    // none, and a failure prints the reason.
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
    documento = XmlDocument::parse(e.ArquivoEnvio);
    const XmlNode valores = documento.root().childByLocalName(QStringLiteral("LoteRps"))
                                .childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps"))
                                .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                                .childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores"));
    // Only the presence of each amount is required. The name is streamed into the failure message
    // so that a missing one can be told from the others.
    for (const char* v : {"ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll", "ValorIss"})
        EXPECT_TRUE(bool(valores.childByLocalName(QString::fromLatin1(v)))) << v;

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("2");
    c.CodMunicipio = kMunicipio;
    const std::string cancelar = vitoria("CancelarNfse").toStdString();
    const std::string porRps = vitoria("ConsultarNfsePorRps").toStdString();
    // In order: the expected cancellation request and the town's answer to it, the service whose
    // reply is lost, then the expected query by RPS and its answer.
    CancelamentoERespostaPerdida(*this, cidade, c,
                                 {"CancelarNFSe", "http://www.abrasf.org.br/nfse.xsd/CancelarNfse", cancelar.c_str()},
                                 respostaVitoria("CancelarNfse", cancelada()), "RecepcionarSincrono",
                                 {"ConsultarNFSeRps", "http://www.abrasf.org.br/nfse.xsd/ConsultarNfsePorRps", porRps.c_str()},
                                 respostaVitoria("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
}

// "A31" is a warning whatever its text; "A310" and "a31" are errors as any other code.
TEST_F(Parametro, ISSVitoriaCodigoA31EhAlerta)
{
    escolherCidade("ISSVitoria");
    novaNota(QStringLiteral("7"));
    const auto msg = [](const char* codigo, const char* texto) {
        return QStringLiteral("<MensagemRetorno><Codigo>%1</Codigo><Mensagem>%2</Mensagem></MensagemRetorno>")
            .arg(QLatin1String(codigo), QLatin1String(texto));
    };
    // One reply carries all three codes, chosen to catch a loose comparison: "A310" would pass a
    // test by prefix and "a31" one that ignores case. Only an exact match leaves a single warning.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       respostaVitoria("RecepcionarLoteRpsSincrono",
                                       QStringLiteral("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><ListaMensagemRetorno>%2"
                                                      "</ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>")
                                           .arg(kNs, msg("A31", "aviso") + msg("A310", "erro um") + msg("a31", "erro dois"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Codigo, QStringLiteral("A31"));
    // Compares the first two error codes in the order the town sent them and tolerates others
    // after them. mid returns a shorter list when there are fewer, so a missing code is a plain
    // mismatch.
    EXPECT_EQ(codigos(e).mid(0, 2), (QStringList{QStringLiteral("A310"), QStringLiteral("a31")}));
    EXPECT_FALSE(e.Sucesso);
}

// ---- ISSGoiania --------------------------------------------------------------------------------------------

constexpr const char* kGoiania = "\nHomNameSpace=http://nfse.cidade.exemplo/ws/"
                                 "\nHomXMLNameSpace=http://nfse.cidade.exemplo/xsd/nfse_gyn_v02.xsd";

// Both element names derive from the operation: "GerarNfse" gives GerarNfseResponse holding
// GerarNfseResult. Unlike respostaVitoria, no namespace is declared on the wrapper.
QString respostaGoiania(const char* operacao, const QString& documento)
{
    return sob(QLatin1String(operacao) + QStringLiteral("Response"), QLatin1String(operacao) + QStringLiteral("Result"),
               documento);
}

// The single RPS in "ws:ArquivoXML", its signature moved to the end of the RPS and still valid; the query by
// RPS; the cancellation not offered.
TEST_F(Parametro, ISSGoianiaAssinaturaNoRpsEConsultaPorRps)
{
    // The two addresses in the extra settings end up in different places. The first becomes the
    // "ws" namespace and the start of the SOAPAction, the second the namespace of the message's
    // root; swapping them would break the checks below.
    escolherCidade("ISSGoiania", QString::fromLatin1(kGoiania));
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderISSGoiania200")),
              -1);
    cidade.envelope = {QStringLiteral("xmlns:ws=\"http://nfse.cidade.exemplo/ws/\"")};
    novaNota(QStringLiteral("7")).NFSe().Servico.CodigoTributacaoMunicipio = QStringLiteral("0101");
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, respostaGoiania("GerarNfse", comNota("GerarNfseResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    conferirPedido(cidade,
                   {"GerarNFSe", "http://nfse.cidade.exemplo/ws/GerarNfse",
                    "<ws:GerarNfse><ws:ArquivoXML>%1</ws:ArquivoXML></ws:GerarNfse>"},
                   e.ArquivoEnvio);
    documento = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(documento.root().namespaceUri(), QStringLiteral("http://nfse.cidade.exemplo/xsd/nfse_gyn_v02.xsd"));
    // The single RPS is a direct child of the root, with no LoteRps or ListaRps around it, so the
    // path to its fields is shorter than in the batch tests.
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("Rps"));
    const XmlNode rps = documento.root().childByLocalName(QStringLiteral("Rps"));
    // The exact list fixes the order as well: the signature has to be a sibling after the
    // declaration, not inside it.
    EXPECT_EQ(filhos(rps), QStringLiteral("InfDeclaracaoPrestacaoServico,Signature"));
    const XmlNode inf = rps.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_FALSE(inf.attribute(QStringLiteral("Id")).has_value());
    // The identifier joins "rps", the number 7 and the series A. attribute returns an optional,
    // and an empty one never equals a string, so a missing Id fails here without being
    // dereferenced.
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Rps")).attribute(QStringLiteral("Id")), QStringLiteral("rps7A"));
    const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
    // An exact list also proves absence: an extra element in Servico, or the same ones in another
    // order, fails the comparison.
    EXPECT_EQ(filhos(servico), QStringLiteral("Valores,CodigoTributacaoMunicipio,Discriminacao,CodigoMunicipio"));
    // Moving a signature can invalidate it, so it is verified on the final message and not at
    // signing time. The XPath selects by local name, whatever prefix the signature has.
    EXPECT_EQ(errosAssinatura(e.ArquivoEnvio, QStringLiteral("//*[local-name()='Signature']"), {}).toStdString(),
              std::string());

    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       respostaGoiania("ConsultarNfseRps", comNota("ConsultarNfseRpsResposta")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    conferirPedido(cidade,
                   {"ConsultarNFSeRps", "http://nfse.cidade.exemplo/ws/ConsultarNfseRps",
                    "<ws:ConsultarNfseRps><ws:ArquivoXML>%1</ws:ArquivoXML></ws:ConsultarNfseRps>"},
                   r.ArquivoEnvio);

    // No reply is prepared for the cancellation, since this provider must refuse it by itself. The
    // checks cover both sides: the response says it was not sent, and the server saw no request.
    cancelar301();
    const TNFSeCancelaNFSeResponse& c = nfse.WebService().CancelaNFSe;
    EXPECT_FALSE(c.Sucesso);
    EXPECT_FALSE(c.Enviado);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("CancelarNFSe")).isEmpty());
    // Said as the provider's lack, not as a connection that failed.
    ASSERT_EQ(c.Erros.Count(), 1);
    EXPECT_EQ(c.Erros[0].Codigo, QStringLiteral("X001"));
    EXPECT_EQ(c.Erros[0].Descricao,
              QStringLiteral("O provedor ISSGoiania não oferece o serviço Cancelar: nada foi enviado à prefeitura."));

    // For this town the emission whose reply is lost goes through "GerarNFSe", as there is no
    // synchronous batch here.
    RespostaPerdida(*this, "GerarNFSe", respostaGoiania("ConsultarNfseRps", comNota("ConsultarNfseRpsResposta")));
    conferirSemSegredos();
}

// "L000" is a warning even without a text; a refusal keeps both messages.
TEST_F(Parametro, ISSGoianiaMensagens)
{
    escolherCidade("ISSGoiania", QString::fromLatin1(kGoiania));
    novaNota(QStringLiteral("7")).NFSe().Servico.CodigoTributacaoMunicipio = QStringLiteral("0101");
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, respostaGoiania("GerarNfse", recusa("GerarNfseResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);

    // The reply is in the ABRASF namespace although this town's request uses another one, so
    // reading must not depend on the address configured for sending. The code comes without a
    // Mensagem and beside an authorized note, which makes it a warning on a success.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       respostaGoiania("GerarNfse", QStringLiteral("<GerarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno>"
                                                                   "<MensagemRetorno><Codigo>L000</Codigo></MensagemRetorno>"
                                                                   "</ListaMensagemRetorno>%2</GerarNfseResposta>")
                                                        .arg(kNs, QStringLiteral("<ListaNfse>%1</ListaNfse>").arg(notaDaCidade()))));
    // Emits again on the object that has just been refused. Finding no errors afterwards also
    // shows that those of the earlier refusal were not carried over.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Codigo, QStringLiteral("L000"));
}

// The municipality's name from the town's file: the code without its first digit; the taker abroad.
TEST_F(Parametro, ISSGoianiaCidadesDoArquivoEEnderecoExterior)
{
    QFile f(pasta.filePath(QStringLiteral("CidadesISSGoiania.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first row is a decoy holding the full code. Looking up 5208707 must drop the first digit
    // and match 208707 in the second row, whose fields are padded with blanks to be trimmed. The
    // escapes are the UTF-8 bytes of "â"; a hex escape runs on over hexadecimal digits and ends
    // here only because "n" is not one.
    f.write("5208707;Cidade Inteira;XX\n208707; Goi\xc3\xa2nia ; GO \n");
    // Closing flushes the buffered rows to disk; without it the lookup could read an empty file.
    f.close();
    // `uf` goes in with a value and may be overwritten. Starting from "MG" makes both results
    // visible: a match replaces it with "GO", while a code not found returns an empty name and
    // leaves "MG" in place.
    QString uf = QStringLiteral("MG");
    EXPECT_EQ(CidadeISSGoiania(pasta.path(), QStringLiteral("5208707"), uf), QStringLiteral("Goiânia"));
    EXPECT_EQ(uf, QStringLiteral("GO"));
    uf = QStringLiteral("MG");
    EXPECT_EQ(CidadeISSGoiania(pasta.path(), QStringLiteral("3106200"), uf), QString());
    EXPECT_EQ(uf, QStringLiteral("MG"));
    // A folder that does not exist is treated like a code not found: an empty name and no failure.
    EXPECT_EQ(CidadeISSGoiania(pasta.filePath(QStringLiteral("outra")), QStringLiteral("5208707"), uf), QString());

    escolherCidade("ISSGoiania", QString::fromLatin1(kGoiania));
    // The three notes carry the same address with GO and differ only in the country code: 840
    // turns the state into "EX", while 1058 and 0 leave "GO". Only the first pair needs its type
    // written out; the others are converted to it.
    for (const auto& [pais, esperado] : {std::pair{"840", "EX"}, {"1058", "GO"}, {"0", "GO"}}) {
        TNotaFiscal& n = nfse.NotasFiscais().New();
        QString nota = notaDaCidade();
        nota.replace(QStringLiteral("</Servico>"),
                     QStringLiteral("</Servico><Tomador><RazaoSocial>Cliente</RazaoSocial><Endereco><Endereco>Rua A"
                                    "</Endereco><CodigoMunicipio>5208707</CodigoMunicipio><Uf>GO</Uf></Endereco>"
                                    "<EnderecoExterior><CodigoPais>%1</CodigoPais></EnderecoExterior></Tomador>")
                         .arg(QLatin1String(pais)));
        // mid drops the plain opening tag, ten characters, so that the same element can be
        // reopened with the namespace. This needs the town's note to begin with exactly that tag.
        ASSERT_TRUE(n.LerXML(QStringLiteral("<CompNfse xmlns=\"%1\">").arg(kNs) + nota.mid(QStringLiteral("<CompNfse>").size())));
        EXPECT_EQ(n.NFSe().Tomador.Endereco.UF, QLatin1String(esperado)) << pais;
        EXPECT_EQ(n.NFSe().Tomador.Endereco.Endereco, QStringLiteral("Rua A"));
    }
}

// ---- Isaneto -----------------------------------------------------------------------------------------------

constexpr const char* kServico = "xmlns:nfse=\"http://nfse.abrasf.org.br\"";

// The town's answer: its document as the Body's content, letters as they are; a control character in a text.
QString letras(QString d)
{
    // XML predefines only five entities, and these named letters are not among them. Elsewhere
    // they travel inside an escaped document, but here the document is the Body's own markup, so
    // they must be real letters for the envelope to parse. &amp; is predefined and stays.
    for (const auto& [e, c] : {std::pair{"&atilde;", "ã"}, {"&ccedil;", "ç"}, {"&aacute;", "á"}, {"&uacute;", "ú"}})
        d.replace(QLatin1String(e), QString::fromUtf8(c));
    return d;
}
// Puts U+0090 in place of the blank after the ampersand. XML 1.0 allows this character, so the
// reply still parses, and the expected text with an ordinary blank there shows that it was
// replaced and not dropped.
QString isaneto(const char* raiz) { return letras(comNota(raiz)).replace(QStringLiteral(" &amp; "), QStringLiteral(" &amp;\u0090")); }

// The content of the message's document element as markup in the operation's wrapper, no SOAPAction; the
// batch's wrapper declaring the schema and signature namespaces, every other call under the envelope's default.
TEST_F(Parametro, IsanetoConteudoDaMensagemSemAcao)
{
    escolherCidade("Isaneto");
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderIsaneto203")), -1);
    // Tells the checks that the message travels as markup instead of escaped text, which the other
    // towns here use.
    cidade.forma = soap::Forma::Marcacao;
    cidade.envelope = {QString::fromLatin1(kServico), QStringLiteral("xmlns=\"%1\"").arg(kNs)};
    cidade.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio"), QStringLiteral("Pedido")};
    novaNota(QStringLiteral("7"));
    // The town's document goes straight in as the answer, without `sob`, as this town has no
    // response wrapper and no escaping.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, isaneto("EnviarLoteRpsSincronoResposta"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    // the letters kept, the control character a blank
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    // EntreAsTags compares only what lies between the tags of the message's root, because the
    // operation's wrapper takes the root's place on the wire.
    conferirPedido(cidade,
                   {.servico = "RecepcionarSincrono",
                    .acao = "",
                    .corpo = "<nfse:RecepcionarLoteRpsSincronoRequest>%1</nfse:RecepcionarLoteRpsSincronoRequest>",
                    .mensagem = EntreAsTags},
                   e.ArquivoEnvio);
    // Verified on ArquivoEnvio, which still has the root that `assinados` names; the request
    // itself no longer contains it, as the next check confirms.
    conferirAssinaturas(cidade, e.ArquivoEnvio);
    EXPECT_FALSE(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).last().mensagem.contains(
        QLatin1String("EnviarLoteRpsSincronoEnvio")));

    // the asynchronous batch: its wrapper declares the two namespaces
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, letras(recusa("EnviarLoteRpsResposta")));
    // The asynchronous mode moves the same note to the service "Recepcionar", which has its own
    // wrapper and envelope.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    ConferirRecusa(nfse.WebService().Emite);
    // This request states its own envelope instead of the one in `cidade`. Its envelope declares
    // no default namespace, so the one on the wrapper is what puts the unprefixed message content
    // in the ABRASF schema.
    conferirPedido(cidade,
                   {.servico = "Recepcionar",
                    .acao = "",
                    .corpo = "<nfse:RecepcionarLoteRpsRequest xmlns=\"http://www.abrasf.org.br/nfse.xsd\" "
                             "xmlns:ns2=\"http://www.w3.org/2000/09/xmldsig#\">%1</nfse:RecepcionarLoteRpsRequest>",
                    .envelope = QStringList{QString::fromLatin1(kServico),
                                            QStringLiteral("xmlns:nfse1=\"%1\"").arg(kNs),
                                            QStringLiteral("xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\"")},
                    .mensagem = EntreAsTags},
                   nfse.WebService().Emite.ArquivoEnvio);

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("2");
    c.CodMunicipio = kMunicipio;
    // Neither expected request gives an envelope, so both are held to the one in `cidade`, with
    // its default namespace. Designated initializers must follow the order in which the fields are
    // declared.
    CancelamentoERespostaPerdida(
        *this, cidade, c,
        {.servico = "CancelarNFSe", .acao = "", .corpo = "<nfse:CancelarNfseRequest>%1</nfse:CancelarNfseRequest>", .mensagem = EntreAsTags},
        cancelada(), "RecepcionarSincrono",
        {.servico = "ConsultarNFSeRps", .acao = "", .corpo = "<nfse:ConsultarNfsePorRpsRequest>%1</nfse:ConsultarNfsePorRpsRequest>",
         .mensagem = EntreAsTags},
        isaneto("ConsultarNfseRpsResposta"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
