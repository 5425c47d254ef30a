// More cities on ABRASF version 2, second group, each through the component against the local municipal
// server answering as its service does: the request on the wire against its golden, the replies read, a
// refusal, a page of the web server, a reply lost after the town recorded the RPS, the signatures checked
// by xmlsec1 and the saved files free of the issuer's secrets.
#include "fiscal/nfse/tests/Abrasf2Grupo2Teste.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASF.h"
#include "fiscal/nfse/providers/tecnos/TZUDaNFSeProviderTecnos.h"
#include "platform/xml/XmlDocument.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// ---- Tecnos ----------------------------------------------------------------------------------------------

constexpr const char* kTempuri = "http://tempuri.org/";

// The NFS-e of the town inside tcCompNfse, as Tecnos returns it; `numero` and `rps` in place of 301 and 7.
QString notaTecnos(const char* numero = "301", const char* rps = "7")
{
    // The replacements run in order on one copy of the note. With notaTecnos("302", "8"), the text
    // 301 becomes 302 first and 7 becomes 8 afterwards, so a note number of 7 would be rewritten
    // by the last step. QString::replace changes nothing when its text is absent, so these strings
    // must match what notaDaCidade writes to the letter.
    QString n = notaDaCidade();
    n.replace(QStringLiteral("<CompNfse>"), QStringLiteral("<CompNfse><tcCompNfse>"))
        .replace(QStringLiteral("</CompNfse>"), QStringLiteral("</tcCompNfse></CompNfse>"))
        .replace(QStringLiteral("</Servico>"), QStringLiteral("</Servico><OptanteSimplesNacional>1</OptanteSimplesNacional>"))
        .replace(QStringLiteral("<Numero>301</Numero>"), QStringLiteral("<Numero>%1</Numero>").arg(QLatin1String(numero)))
        .replace(QStringLiteral("<Numero>7</Numero>"), QStringLiteral("<Numero>%1</Numero>").arg(QLatin1String(rps)));
    return n;
}

// Wraps notes already written as markup in the reply's root and ListaNfse. `notas` may be several
// CompNfse elements joined together, as TodaALista does with three. The three values go in through
// one arg call, so a percent sign inside a note is not taken for a placeholder.
QString listaTecnos(const char* raiz, const QString& notas)
{
    return QStringLiteral("<%1 xmlns=\"%2\"><ListaNfse>%3</ListaNfse></%1>").arg(QLatin1String(raiz), kNs, notas);
}

// The operation's answer: its Result holding the town's document escaped.
QString respostaTecnos(const char* operacao, const QString& documento)
{
    // toHtmlEscaped turns the document's markup into text, so an entity such as &atilde; already
    // in it leaves here as &amp;atilde; and the reader has two layers to undo. Operation,
    // namespace and document are filled in by a single arg call, which keeps the document's own
    // content from being substituted.
    return QStringLiteral("<%1Response xmlns=\"%2\"><%1Result>%3</%1Result></%1Response>")
        .arg(QLatin1String(operacao), QLatin1String(kTempuri), documento.toHtmlEscaped());
}

Chamada chamadaTecnos(const char* servico, const char* operacao, std::string& acao, std::string& corpo)
{
    acao = std::string(kTempuri) + operacao;
    corpo = std::string("<") + operacao + " xmlns=\"" + kTempuri + "\"><remessa>%1</remessa></" + operacao + ">";
    return {servico, acao.c_str(), corpo.c_str()};
}

// Shared state of the Tecnos tests: the city's settings, the component and server that come from
// CidadeTeste, and the strings behind the expected calls. SetUp selects the city before a test
// body runs, so a test starts by adding its note or scripting a reply.
class Tecnos : public CidadeTeste {
protected:
    void SetUp() override
    {
        cidade.nome = "Tecnos";
        cidade.provedor = "Tecnos";
        // Pedido alone is listed because the RPS signature sits inside
        // tcDeclaracaoPrestacaoServico, and the emission test checks that one separately with its
        // own XPath.
        cidade.assinados = {QStringLiteral("Pedido")};
        escolher(cidade);
        // The name mixes accents with an ampersand and angle brackets. The query test expects
        // "Oficina Sao Jose & Filhos <Ltda>" after parsing, so the accents must be dropped while
        // the markup characters survive being escaped and read back.
        nfse.Configuracoes().Geral().Emitente.RazSocial = QStringLiteral("Oficina São José & Filhos <Ltda>");
    }

    // Leaves the parsed batch in the fixture's `documento` besides returning the RPS. The emission
    // test relies on that, reading the Id of LoteRps from `documento` right after this call, so a
    // later parse into the same member replaces what both would refer to.
    XmlNode rpsDoLote(const QString& lote)
    {
        documento = XmlDocument::parse(lote);
        return documento.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
            .childByLocalName(QStringLiteral("Rps"));
    }

    Cidade cidade;
    // Three pairs of action and body, one pair for each call checked within a test: 0 and 1 for
    // the first, 2 and 3 for the second, 4 and 5 for the third. Separate slots keep the text of an
    // earlier call intact while a later one is built.
    std::string textos[6];
};

// The synchronous batch in "remessa", each RPS signed inside tcDeclaracaoPrestacaoServico, the batch's own
// identifier; the NFS-e read out of tcCompNfse with OptanteSimplesNacional as the town wrote it; the query by
// RPS with the issuer's name; the cancellation signed, its identifier and the configured municipality.
TEST_F(Tecnos, EmissaoConsultaPorRpsECancelamento)
{
    // Dereferencing the provider makes typeid give its dynamic type, which proves which class the
    // settings selected. The class name is searched for as a substring because the exact text of
    // name() depends on the compiler.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderTecnos201")), -1);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // Both values are set before the emission so that they can be found again in the signed RPS
    // further down: snSim as "1" and 12.5 as "12.5".
    n.NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
    n.NFSe().PercentualCargaTributaria = Decimal::parse(QStringLiteral("12.5"));
    // The reply has to be scripted before Emitir, since the call sends the request and reads the
    // answer in one go.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       respostaTecnos("mEnvioLoteRPSSincronoComRetornoLista",
                                      listaTecnos("EnviarLoteRpsSincronoResposta", notaTecnos())));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // This refers to the component's own response and is not a copy, so what is asserted through
    // `e` has to be asserted before another Emitir runs.
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    // The count is still one after the reply is read: the returned NFS-e 301 was loaded into the
    // note of RPS 7 and not added beside it.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& lida = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(lida.Numero, QStringLiteral("301"));
    // The ampersand and accents of the description show that both layers were undone, the escaping
    // of the Result element and the entities within the town's document.
    EXPECT_EQ(lida.Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    // "1" in the town's document is the optant, read as written
    EXPECT_EQ(lida.OptanteSimplesNacional, TnfseSimNao::snSim);
    conferirPedido(cidade, chamadaTecnos("RecepcionarSincrono", "mEnvioLoteRPSSincronoComRetornoLista", textos[0], textos[1]),
                   e.ArquivoEnvio);

    // This call must come before the next checks, because it is what fills `documento` with the
    // batch just sent.
    const XmlNode rps = rpsDoLote(e.ArquivoEnvio);
    const QString ano = QString::number(QDate::currentDate().year());
    // The batch Id is "1", the year, the issuer's CNPJ and the batch number padded to sixteen
    // digits. For batch 9 in 2025 that gives 1, 2025, 11222333000181 and 0000000000000009, one
    // after the other. The year is that of the day the test runs, not that of the RPS.
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("LoteRps")).attribute(QStringLiteral("Id")),
              QStringLiteral("1") + ano + QStringLiteral("11222333000181") + QStringLiteral("0000000000000009"));
    const XmlNode tc = rps.childByLocalName(QStringLiteral("tcDeclaracaoPrestacaoServico"));
    const XmlNode inf = tc.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // The RPS identifier follows the same scheme without a year: "1", the CNPJ 11222333000181 and
    // the RPS number 7 padded with zeros on the left.
    EXPECT_EQ(inf.attribute(QStringLiteral("Id")), QStringLiteral("1112223330001810000000000000007"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("OptanteSimplesNacional")).text(), QStringLiteral("1"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("PercentualCargaTributaria")).text(), QStringLiteral("12.5"));
    EXPECT_TRUE(bool(tc.childByLocalName(QStringLiteral("Signature"))));
    // The XPath picks the signature that is a child of tcDeclaracaoPrestacaoServico. xmlsec1 has
    // no schema to tell it that Id is an identifier, so --id-attr declares it for
    // InfDeclaracaoPrestacaoServico; without it the signature's reference to that element could
    // not be resolved. An empty string means no errors.
    EXPECT_EQ(errosAssinatura(e.ArquivoEnvio,
                              QStringLiteral("//*[local-name()='tcDeclaracaoPrestacaoServico']/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id %1:InfDeclaracaoPrestacaoServico").arg(kNs)})
                  .toStdString(),
              std::string());
    conferirRpsSalvo(cidade);

    // The emitted note is dropped and RPS 7 added afresh, so that the number 301 found next comes
    // from the query's reply and not from the emission before it.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       respostaTecnos("mConsultaNFSePorRPS", listaTecnos("ConsultarNfseRpsResposta", notaTecnos())));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    conferirPedido(cidade, chamadaTecnos("ConsultarNFSeRps", "mConsultaNFSePorRPS", textos[2], textos[3]), r.ArquivoEnvio);
    documento = XmlDocument::parse(r.ArquivoEnvio);
    const XmlNode prestador = documento.root().childByLocalName(QStringLiteral("Prestador"));
    // `filhos` gives the names of the direct children joined by commas, so comparing the whole
    // text checks presence, order and the absence of anything else at once.
    EXPECT_EQ(filhos(prestador), QStringLiteral("CpfCnpj,RazaoSocial,InscricaoMunicipal"));
    EXPECT_EQ(prestador.childByLocalName(QStringLiteral("RazaoSocial")).text(),
              QStringLiteral("Oficina Sao Jose & Filhos <Ltda>"));
    // without a registration the name closes the issuer's identification, inside it
    nfse.Configuracoes().Geral().Emitente.InscMun.clear();
    // The query is repeated for the sake of its request alone; the assertions look at ArquivoEnvio
    // and not at the result.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    documento = XmlDocument::parse(nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    EXPECT_EQ(filhos(documento.root().childByLocalName(QStringLiteral("Prestador"))), QStringLiteral("CpfCnpj,RazaoSocial"));
    // The registration is put back because the cancellation that follows is made by the same
    // issuer.
    nfse.Configuracoes().Geral().Emitente.InscMun = QStringLiteral("12.345-6");

    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, respostaTecnos("mCancelamentoNFSe", cancelada()));
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("2");
    // The reason holds an ampersand, angle brackets, quotes and the sequence that ends a CDATA
    // section, so a missing or doubled escape shows up when the sent message is parsed and the
    // text compared.
    c.MotCancelamento = QStringLiteral("Emitida em dobro & <errada> ]]> \"x\"");
    // Deliberately not the configured municipality. The request is expected to carry kMunicipio
    // further down, which shows that the value given by the caller is not the one sent.
    c.CodMunicipio = 1234567;
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    EXPECT_TRUE(x.Sucesso);
    conferirPedido(cidade, chamadaTecnos("CancelarNFSe", "mCancelamentoNFSe", textos[4], textos[5]), x.ArquivoEnvio);
    conferirAssinaturas(cidade, x.ArquivoEnvio);
    documento = XmlDocument::parse(x.ArquivoEnvio);
    const XmlNode pedido = documento.root().childByLocalName(QStringLiteral("Pedido"))
                               .childByLocalName(QStringLiteral("InfPedidoCancelamento"));
    // Here the identifier has no leading "1": it is the CNPJ 11222333000181 followed by the NFS-e
    // number 301 padded with zeros.
    EXPECT_EQ(pedido.attribute(QStringLiteral("Id")), QStringLiteral("11222333000181000000301"));
    EXPECT_EQ(filhos(pedido), QStringLiteral("IdentificacaoNfse,CodigoCancelamento,MotivoCancelamento"));
    EXPECT_EQ(textoNo(pedido, "IdentificacaoNfse/CodigoMunicipio"), QString::number(kMunicipio));
    EXPECT_EQ(textoNo(pedido, "MotivoCancelamento"), QStringLiteral("Emitida em dobro & <errada> ]]> \"x\""));
    conferirSemSegredos();

    // no reason, nothing sent
    const qsizetype antes = servidor.pedidos(QStringLiteral("CancelarNFSe")).size();
    c.MotCancelamento.clear();
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).size(), antes);
}

// Four failures in a row on the same RPS 7: a refusal inside a proper reply, an HTML page with
// status 503, an empty body with status 500 and a reply that is lost. The first three leave the
// note without an NFS-e, so the same note can be sent again for the next case.
TEST_F(Tecnos, RecusaPaginaHtmlERespostaPerdida)
{
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       respostaTecnos("mEnvioLoteRPSSincronoComRetornoLista", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);

    // A page of the web server holds neither an envelope nor an ABRASF document. What is asserted
    // is that the emission fails with at least one error, without tying the test to a code or a
    // text.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>503 Indisponível</title></head></html>"), 503);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, QString(), 500);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    // The service named is the one whose reply gets lost; the document passed is the town's answer
    // to the query by RPS, which settles the note as 301.
    RespostaPerdida(*this, "RecepcionarSincrono",
                    respostaTecnos("mConsultaNFSePorRPS", listaTecnos("ConsultarNfseRpsResposta", notaTecnos())));
    conferirSemSegredos();
}

// The asynchronous batch: its protocol read; a reply without protocol nor message is no receipt.
TEST_F(Tecnos, LoteAssincrono)
{
    // One note serves both halves of the test, the receipt with a protocol and the empty reply.
    // The mode meLoteAssincrono is what leads the request to the service "Recepcionar" in place of
    // "RecepcionarSincrono".
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       respostaTecnos("mRecepcaoLoteRPS", QStringLiteral("<RecepcaoLoteRPSResposta xmlns=\"%1\"><NumeroLote>9"
                                                                         "</NumeroLote><DataRecebimento>2025-03-05T10:00:00"
                                                                         "</DataRecebimento><Protocolo>P-77</Protocolo>"
                                                                         "</RecepcaoLoteRPSResposta>").arg(kNs)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(nfse.WebService().Emite.Protocolo, QStringLiteral("P-77"));
    conferirPedido(cidade, chamadaTecnos("Recepcionar", "mRecepcaoLoteRPS", textos[0], textos[1]),
                   nfse.WebService().Emite.ArquivoEnvio);
    // The second reply is well formed and has the expected root, but it is empty. Without this
    // case a missing protocol could pass for an accepted batch, leaving the user nothing to query
    // it by.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       respostaTecnos("mRecepcaoLoteRPS", QStringLiteral("<RecepcaoLoteRPSResposta xmlns=\"%1\"/>").arg(kNs)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    // The whole list of codes is compared, so X212 must be the one error reported.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X212")});
}

// Every entry of the list read: the incomplete one reported, the notes before and after it loaded and saved;
// the messages of the first list only, "A0000" an alert.
TEST_F(Tecnos, TodaALista)
{
    // The two notes match the first and last entries of the reply, 301 for RPS 7 and 302 for RPS
    // 8. The entry between them belongs to neither.
    novaNota(QStringLiteral("7"));
    novaNota(QStringLiteral("8"));
    // This entry has no tcCompNfse around its note, and that is the element the X203 description
    // is expected to name.
    const QString quebrada = QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>999</Numero></InfNfse></Nfse></CompNfse>");
    const QString mensagens = QStringLiteral(
        "<ListaMensagemRetorno><MensagemRetorno><Codigo>A0000</Codigo><Mensagem>Processado</Mensagem></MensagemRetorno>"
        "<MensagemRetorno><Codigo>E10</Codigo><Mensagem>Aviso do lote</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
        "<ListaMensagemRetornoLote><MensagemRetorno><Codigo>E11</Codigo><Mensagem>Outra</Mensagem></MensagemRetorno>"
        "</ListaMensagemRetornoLote>");
    QString resposta = listaTecnos("EnviarLoteRpsSincronoResposta", notaTecnos() + quebrada + notaTecnos("302", "8"));
    // The messages go in ahead of ListaNfse, so the reply carries two message lists as well as
    // notes. E10 stands in the first list and E11 in the second, which lets the test tell which
    // list was read.
    resposta.replace(QStringLiteral("<ListaNfse>"), mensagens + QStringLiteral("<ListaNfse>"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       respostaTecnos("mEnvioLoteRPSSincronoComRetornoLista", resposta));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    // The batch counts as failed although two of its notes were loaded; a caller has to look at
    // the notes and Resumos too, not at Sucesso alone.
    EXPECT_FALSE(e.Sucesso);
    // The order matters: the town's message E10 comes before X203, the error raised while reading
    // the entries, and the check on the description below relies on X203 being at index 1. E11 is
    // absent, and A0000 is among the alerts.
    EXPECT_EQ(codigos(e), (QStringList{QStringLiteral("E10"), QStringLiteral("X203")}));
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Codigo, QStringLiteral("A0000"));
    EXPECT_TRUE(e.Erros[1].Descricao.contains(QLatin1String("tcCompNfse"))) << e.Erros[1].Descricao.toStdString();
    ASSERT_EQ(e.Resumos.Count(), 2);
    // Looking the notes up by RPS shows that the broken entry in the middle did not shift the
    // pairing: 302 still lands on RPS 8.
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));
    int salvas = 0;
    // The iterator is advanced in the loop's own step, so `salvas` grows by one for each file
    // found below the test's folder. The expected two leaves no room for a file saved from the
    // broken entry 999.
    for (QDirIterator it(pasta.path(), {QStringLiteral("*-nfse.xml")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++salvas;
    EXPECT_EQ(salvas, 2);
}

// Its identifier, the service data in tcDadosServico with the IBS/CBS values, the country of the service, the
// foreign trade, the building work and the customer's address in their own element sets.
TEST_F(Tecnos, RpsDaCidade)
{
    TNotaFiscal& n = novaNota(QStringLiteral("57"));
    // `r` refers to the note's own data, so a value set through it shows up the next time the XML
    // is generated.
    TNFSe& r = n.NFSe();
    r.Servico.CodigoPais = 1058;
    // Each call generates the RPS again from the note's present values and parses it into
    // `documento`, replacing the previous tree. Nodes are therefore taken anew after the values
    // change, as is done with `i` and `d` below.
    const auto inf = [&] {
        n.GerarXML();
        documento = XmlDocument::parse(n.XmlRps);
        return documento.root().childByLocalName(QStringLiteral("tcDeclaracaoPrestacaoServico"))
            .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    };
    EXPECT_EQ(inf().attribute(QStringLiteral("Id")), QStringLiteral("1112223330001810000000000000057"));
    EXPECT_EQ(inf().namespaceUri(), kNs);
    // The competence is sent with its time of day and not as a bare date.
    EXPECT_EQ(textoNo(inf(), "Competencia"), QStringLiteral("2025-03-05T10:00:00"));
    const XmlNode dados = inf().childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("tcDadosServico"));
    ASSERT_TRUE(bool(dados)) << n.XmlRps.toStdString();
    // None of the IBS/CBS values has been set yet, so Valores must not contain those elements. The
    // same group is examined again once Cbs has a value.
    EXPECT_FALSE(filhos(dados.childByLocalName(QStringLiteral("Valores"))).contains(QLatin1String("Ibs")));
    // Searching for three names joined by commas also proves that CodigoPais stands directly
    // between the other two.
    EXPECT_TRUE(filhos(dados).contains(QLatin1String("CodigoMunicipio,CodigoPais,ExigibilidadeISS"))) << filhos(dados).toStdString();
    EXPECT_FALSE(filhos(dados).contains(QLatin1String("ComercioExterior")));
    EXPECT_EQ(textoNo(dados, "ItemListaServico"), QStringLiteral("1.01"));

    // Cbs is given with one decimal and expected with two, 0.9 as "0.90"; the value in foreign
    // currency behaves the same way, 19.5 as "19.50".
    r.IBSCBS.valores.Cbs = Decimal::parse(QStringLiteral("0.9"));
    // The country code is padded to four digits, so 840 is written as "0840", both in CodigoPais
    // and in CodigoPaisPrestacao.
    r.Servico.CodigoPais = 840;
    r.Servico.comExt.tpMoeda = 220;
    r.Servico.comExt.vServMoeda = Decimal::parse(QStringLiteral("19.5"));
    r.ConstrucaoCivil.Art = QStringLiteral("ART-1");
    r.OutrasInformacoes = QStringLiteral("Garantia & <3> meses");
    const XmlNode i = inf();
    const XmlNode d = i.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("tcDadosServico"));
    EXPECT_TRUE(filhos(d.childByLocalName(QStringLiteral("Valores"))).endsWith(QLatin1String("Cbs")));
    EXPECT_EQ(textoNo(d, "Valores/Cbs"), QStringLiteral("0.90"));
    EXPECT_EQ(textoNo(d, "CodigoPais"), QStringLiteral("0840"));
    EXPECT_EQ(textoNo(d, "CodigoPaisPrestacao"), QStringLiteral("0840"));
    EXPECT_EQ(textoNo(d, "ComercioExterior/TipoMoeda"), QStringLiteral("220"));
    EXPECT_EQ(textoNo(d, "ComercioExterior/ValorServicoMoeda"), QStringLiteral("19.50"));
    EXPECT_TRUE(filhos(d.childByLocalName(QStringLiteral("ComercioExterior"))).endsWith(QLatin1String("EnviarMdic")));
    // Setting Art is enough here to have the complete group written, all ten elements in this
    // order, with NumeroObra as "0" where no number was given.
    const XmlNode obra = i.childByLocalName(QStringLiteral("ConstrucaoCivil"));
    EXPECT_EQ(filhos(obra), QStringLiteral("LocalConstrucao,CodigoObra,Art,ReformaCivil,EstadoObra,CidadeObra,NumeroObra,"
                                           "BairroObra,CepObra,ComplementoObra"));
    EXPECT_EQ(textoNo(obra, "NumeroObra"), QStringLiteral("0"));
    EXPECT_EQ(textoNo(i, "OutrasInformacoes"), QStringLiteral("Garantia & <3> meses"));
    const XmlNode end = i.childByLocalName(QStringLiteral("Tomador")).childByLocalName(QStringLiteral("Endereco"));
    EXPECT_EQ(filhos(end), QStringLiteral("Endereco,Numero,Complemento,Bairro,CodigoMunicipio,Uf,CodigoPais,Cep"));
    EXPECT_EQ(textoNo(end, "Cep"), QStringLiteral("30110000"));
    // A negative start counts from the end, so section(',', -2) returns the last two names; this
    // pins what closes the declaration without listing everything before it.
    EXPECT_EQ(filhos(i).section(QLatin1Char(','), -2), QStringLiteral("NumeroParcelas,TipoRetencaoPisCofins"));

    // the work read back from a returned NFS-e
    QString devolvida = notaTecnos();
    // notaTecnos has already put OptanteSimplesNacional after the closing tag of Servico.
    // Replacing that tag again places ConstrucaoCivil between the two, so the optant flag checked
    // at the end is read past the new group.
    devolvida.replace(QStringLiteral("</Servico>"),
                      QStringLiteral("</Servico><ConstrucaoCivil><LocalConstrucao>Galpão</LocalConstrucao><CodigoObra>O-1"
                                     "</CodigoObra><Art>ART-1</Art><ReformaCivil>1</ReformaCivil><Cib>77</Cib><EstadoObra>MG"
                                     "</EstadoObra><CidadeObra>3106200</CidadeObra><NumeroObra>12</NumeroObra></ConstrucaoCivil>"));
    TNFSe lida;
    TtpXML tipo{};
    QString tratado;
    // The provider reads the text directly, without a request. `tipo` and `tratado` are there
    // because the method takes them; the assertions look at `lida`.
    ASSERT_TRUE(nfse.Provider()->LerXML(devolvida, lida, tipo, tratado));
    EXPECT_EQ(lida.ConstrucaoCivil.LocalConstrucao, QStringLiteral("Galpão"));
    EXPECT_EQ(lida.ConstrucaoCivil.Cib, 77);
    EXPECT_EQ(lida.ConstrucaoCivil.ReformaCivil, TnfseSimNao::snSim);
    // The reply keeps the number of the work flat, in NumeroObra, while the model holds it within
    // the address of the work.
    EXPECT_EQ(lida.ConstrucaoCivil.Endereco.Numero, QStringLiteral("12"));
    EXPECT_EQ(lida.OptanteSimplesNacional, TnfseSimNao::snSim);
}

// The query of services taken or intermediated under Tecnos' own root and operation, the page at its end.
TEST_F(Tecnos, ConsultaDeServicosTomados)
{
    servidor.responder(QStringLiteral("ConsultarNFSeServicoTomado"), Transporte::Soap11,
                       respostaTecnos("mConsultaNFSeServicosTomadosIntermediados",
                                      listaTecnos("ConsultaNFSeServicosTomadosIntermediadosResposta", notaTecnos())));
    // The period is the whole of March 2025 and the 1 after it is the page asked for.
    nfse.ConsultarNFSeServicoTomadoPorPeriodo(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(0, 0)),
                                              1, TtpPeriodo::tpEmissao);
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // Three different names meet in this query: the service ConsultarNFSeServicoTomado, the
    // operation mConsultaNFSeServicosTomadosIntermediados and the root
    // ConsultarNfseServicosTomadosIntermediadosEnvio. The call is compared here and the root
    // below.
    conferirPedido(cidade, chamadaTecnos("ConsultarNFSeServicoTomado", "mConsultaNFSeServicosTomadosIntermediados", textos[0],
                                         textos[1]),
                   r.ArquivoEnvio);
    documento = XmlDocument::parse(r.ArquivoEnvio);
    EXPECT_EQ(documento.root().localName(), QStringLiteral("ConsultarNfseServicosTomadosIntermediadosEnvio"));
    // section with 0 and 0 gives the first child's name and section with -1 the last, so the
    // issuer of the query must open the message and the page must close it, whatever lies between.
    EXPECT_EQ(filhos(documento.root()).section(QLatin1Char(','), 0, 0), QStringLiteral("Consulente"));
    EXPECT_EQ(filhos(documento.root()).section(QLatin1Char(','), -1), QStringLiteral("Pagina"));
}

// Gives the INI test a way to the provider's writer: the using declarations bring in the
// constructors and make CriarGeradorXml callable from outside the class. It changes no behaviour
// of the provider.
class TecnosComEscritor : public TZUDaNFSeProviderTecnos201 {
public:
    using TZUDaNFSeProviderTecnos201::TZUDaNFSeProviderTecnos201;
    using TZUDaNFSeProviderTecnos201::CriarGeradorXml;
};

// The INI form: its service and building-work sections and, of the IBS/CBS, the six values only when one of
// them is above zero; each read back as written.
TEST_F(Tecnos, FormaIni)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    r.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtIntermediario;
    r.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiIsencao;
    // A line break is part of the value on purpose. An INI file is read line by line, so the CRLF
    // has to be encoded when written and restored when loaded for the comparison at the end to
    // hold.
    r.Servico.Discriminacao = QStringLiteral("Troca de óleo\r\nFiltro");
    r.Servico.CodigoPais = 1058;
    r.Servico.xPed = QStringLiteral("PED-9");
    r.ConstrucaoCivil.Art = QStringLiteral("ART-1");
    r.ConstrucaoCivil.Cib = 12;
    // A second provider made on the same component. Criar builds a TecnosComEscritor, which is
    // what makes the static_cast in `escrever` valid although the pointer is to the interface.
    const std::shared_ptr<IZUDaNFSeXProvider> p = TZUDaNFSeXProvider::Criar<TecnosComEscritor>(&nfse);
    // Makes a new writer for `r` on each call, so a value changed in between appears in the next
    // text. `escritor` owns the writer and `w` merely views it as TNFSeW_ABRASF to reach the
    // section methods. The sections go one after another into the same IniFile, whose text is
    // returned.
    const auto escrever = [&] {
        std::unique_ptr<TNFSeWClass> escritor = static_cast<TecnosComEscritor&>(*p).CriarGeradorXml(r);
        auto* w = dynamic_cast<TNFSeW_ABRASF*>(escritor.get());
        platform::IniFile ini;
        w->GerarINIIdentificacaoRps(ini);
        w->GerarINIDadosPrestador(ini);
        w->GerarINIDadosServico(ini);
        w->GerarINIValores(ini);
        w->GerarINIConstrucaoCivil(ini);
        w->GerarIniIBSCBS(ini, r.IBSCBS);
        return ini.toText();
    };
    QString texto = escrever();
    EXPECT_FALSE(texto.contains(QLatin1String("[IBSCBSValores]"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QLatin1String("[IBSCBSDPS]")));
    EXPECT_TRUE(texto.contains(QLatin1String("ResponsavelRetencao=3")));
    // One value above zero is enough: the section missing from the first text must now appear with
    // six keys, the other five included although they were not set here.
    r.IBSCBS.valores.ValorCbs = Decimal::parse(QStringLiteral("1.25"));
    texto = escrever();
    const platform::IniFile lido = platform::IniFile::fromText(texto);
    EXPECT_EQ(lido.keys(u"IBSCBSValores").size(), 6) << texto.toStdString();
    EXPECT_EQ(lido.readString(u"IBSCBSValores", u"ValorCbs"), QStringLiteral("1.25"));

    // The list is emptied first so that Items(0) is the note loaded from the text. From here on
    // `n` and `r` refer to a note that has been removed and must not be used; the comparisons go
    // through `volta`.
    nfse.NotasFiscais().Clear();
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromIni(texto)) << texto.toStdString();
    const TNFSe& volta = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(volta.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtIntermediario);
    EXPECT_EQ(volta.Servico.ExigibilidadeISS, TnfseExigibilidadeISS::exiIsencao);
    EXPECT_EQ(volta.Servico.Discriminacao, QStringLiteral("Troca de óleo\r\nFiltro"));
    EXPECT_EQ(volta.Servico.xPed, QStringLiteral("PED-9"));
    EXPECT_EQ(volta.ConstrucaoCivil.Art, QStringLiteral("ART-1"));
    EXPECT_EQ(volta.ConstrucaoCivil.Cib, 12);
    EXPECT_EQ(volta.IBSCBS.valores.ValorCbs, Decimal::parse(QStringLiteral("1.25")));
}

// Checks the conversions in both directions without sending anything. A value for which the town
// has no code becomes an empty string, and a code it does not know becomes the "none" value with
// `ok` set to false.
TEST_F(Tecnos, CodigosDaCidade)
{
    IZUDaNFSeXProvider& p = *nfse.Provider();
    using RE = TnfseRegimeEspecialTributacao;
    using RR = TnfseResponsavelRetencao;
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(RE::retNenhum), QStringLiteral("0"));
    EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(RE::retMicroempresarioIndividual),
              QStringLiteral("5 - Microempresário Individual (MEI)"));
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(RE::retLucroReal), QString());
    // The same flag is reused throughout, so its changes matter: "6" leaves it true, "9" sets it
    // to false, and the later "3" has to set it to true again. A conversion that wrote the flag
    // only on failure would be caught there.
    bool ok = true;
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, QStringLiteral("6")), RE::retMicroempresarioEmpresaPP);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, QStringLiteral("9")), RE::retNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.ResponsavelRetencaoToStr(RR::rtNenhum), QStringLiteral("1"));
    EXPECT_EQ(p.ResponsavelRetencaoToStr(RR::rtIntermediario), QStringLiteral("3"));
    EXPECT_EQ(p.ResponsavelRetencaoToStr(RR::rtPrestador), QString());
    EXPECT_EQ(p.ResponsavelRetencaoDescricao(RR::rtTomador), QStringLiteral("2 - Tomador"));
    EXPECT_EQ(p.StrToResponsavelRetencao(ok, QStringLiteral("3")), RR::rtIntermediario);
    EXPECT_TRUE(ok);
    // The fallback for an unknown code is rtNenhum, whose own code is "1" and not "0". The
    // returned value alone cannot tell the two cases apart; `ok` does.
    EXPECT_EQ(p.StrToResponsavelRetencao(ok, QStringLiteral("0")), RR::rtNenhum);
    EXPECT_FALSE(ok);
}

// ---- Sigep -----------------------------------------------------------------------------------------------

class Sigep : public CidadeTeste {
protected:
    // The namespace prefix goes into the expected envelope. Two elements are listed as signed, the
    // root of the synchronous batch and the cancellation's Pedido, so the same settings serve both
    // checks of the test below.
    void SetUp() override
    {
        cidade.nome = "Sigep";
        cidade.provedor = "Sigep";
        cidade.envelope = {QStringLiteral("xmlns:ws=\"http://tempuri.org/\"")};
        cidade.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio"), QStringLiteral("Pedido")};
        escolher(cidade);
    }

    // The operation's answer: the reply escaped in an element of its own name, its letters as characters.
    static QString resposta(const char* operacao, const char* elemento, QString documento)
    {
        // XML itself defines five named entities, and &atilde; and its like are not among them, so
        // they are turned into letters before the document is wrapped. `documento` is taken by
        // value because it is altered here; fromUtf8 is needed since each letter takes more than
        // one byte in the source.
        for (const auto& [e, c] : {std::pair{"&atilde;", "ã"}, {"&ccedil;", "ç"}, {"&aacute;", "á"}, {"&uacute;", "ú"}})
            documento.replace(QLatin1String(e), QString::fromUtf8(c));
        return sob(QStringLiteral("ns:%1Response xmlns:ns=\"http://tempuri.org/\"").arg(QLatin1String(operacao)),
                   QLatin1String(elemento), documento);
    }

    // The credentials the message opens with, each one value.
    void conferirCredenciais(const QString& mensagem)
    {
        // Besides checking, this leaves the parsed message in `documento`, and the tests read the
        // batch, the query and the cancellation from it after the call. value(0) gives an empty
        // node for a message without children, so the check fails with the message printed.
        documento = XmlDocument::parse(mensagem);
        const XmlNode c = documento.root().childElements().value(0);
        EXPECT_EQ(c.localName(), QStringLiteral("credenciais")) << mensagem.toStdString();
        EXPECT_EQ(c.namespaceUri(), kNs);
        // The list is exact, so a fourth element or another order fails as well.
        EXPECT_EQ(filhos(c), QStringLiteral("usuario,senha,chavePrivada"));
        EXPECT_EQ(textoNo(c, "usuario"), QString::fromLatin1(kUsuarioTeste));
        EXPECT_EQ(textoNo(c, "senha"), QString::fromLatin1(kSenhaTeste));
        EXPECT_EQ(textoNo(c, "chavePrivada"), QString::fromLatin1(kChaveAcessoTeste));
    }

    Cidade cidade;
};

// The synchronous batch escaped in an element named after it, no action; the credentials put in before the
// batch is signed, so its signature holds as sent; the town's codes of the RPS type and status.
TEST_F(Sigep, EmissaoConsultaPorRpsECancelamento)
{
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderSigep200")), -1);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // Neither value is the plain one, so the town's own codes become visible in the RPS:
    // trNFConjugada is expected as "R2" and srCancelado as "CA".
    n.NFSe().IdentificacaoRps.Tipo = TTipoRPS::trNFConjugada;
    n.NFSe().StatusRps = TStatusRPS::srCancelado;
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("enviarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta",
                                comNota("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    // The empty second value is the action, which this city does not use; %1 stands where the
    // escaped message goes.
    conferirPedido(cidade,
                   {"RecepcionarSincrono", "",
                    "<ws:enviarLoteRpsSincrono><EnviarLoteRpsSincronoEnvio>%1</EnviarLoteRpsSincronoEnvio>"
                    "</ws:enviarLoteRpsSincrono>"},
                   e.ArquivoEnvio);
    conferirCredenciais(e.ArquivoEnvio);
    conferirAssinaturas(cidade, e.ArquivoEnvio);
    // `documento` was filled by conferirCredenciais just before, so the declaration is looked up
    // in the very message that was sent.
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                            .childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(textoNo(inf, "Rps/IdentificacaoRps/Tipo"), QStringLiteral("R2"));
    EXPECT_EQ(textoNo(inf, "Rps/Status"), QStringLiteral("CA"));
    // The code of the ISS liability is written with two digits here, "01".
    EXPECT_EQ(textoNo(inf, "Servico/ExigibilidadeISS"), QStringLiteral("01"));
    // the declaration is given the Id its RPS's signature names, so that signature holds inside the batch as sent
    EXPECT_TRUE(inf.attribute(QStringLiteral("Id")).has_value());
    EXPECT_EQ(ErrosDasAssinaturas(e.ArquivoEnvio).join(QLatin1Char('\n')).toStdString(), std::string());
    bool ok = true;
    // The code is given in lower case and still accepted as R3, while an unknown status falls back
    // to srNormal with `ok` set to false.
    EXPECT_EQ(nfse.Provider()->StrToTipoRPS(ok, QStringLiteral("r3")), TTipoRPS::trCupom);
    EXPECT_TRUE(ok);
    EXPECT_EQ(nfse.Provider()->StrToStatusRPS(ok, QStringLiteral("XX")), TStatusRPS::srNormal);
    EXPECT_FALSE(ok);

    // the query by RPS without its series; a lost reply settled by it
    RespostaPerdida(*this, "RecepcionarSincrono",
                    resposta("consultarNfseRps", "ConsultarNfseRpsResposta", comNota("ConsultarNfseRpsResposta")));
    // RespostaPerdida has made the query by RPS itself, so its request can be taken from the
    // component without another call.
    const QString consulta = nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio;
    conferirPedido(cidade,
                   {"ConsultarNFSeRps", "",
                    "<ws:consultarNfseRps><ConsultarNfseRpsEnvio>%1</ConsultarNfseRpsEnvio></ws:consultarNfseRps>"},
                   consulta);
    conferirCredenciais(consulta);
    // The series is left out of the identification, which goes from the number straight to the
    // type.
    EXPECT_EQ(filhos(documento.root().childByLocalName(QStringLiteral("IdentificacaoRps"))), QStringLiteral("Numero,Tipo"));

    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("cancelarNfse", "CancelarNfseResposta", cancelada()));
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("2");
    c.MotCancelamento = QStringLiteral("Emitida em dobro & <errada> ]]> \"x\"");
    // The verification code is expected as the last element of the NFS-e's identification.
    c.CodVerificacao = QStringLiteral("AB-1");
    c.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    conferirPedido(cidade, {"CancelarNFSe", "", "<ws:cancelarNfse><CancelarNfseEnvio>%1</CancelarNfseEnvio></ws:cancelarNfse>"},
                   x.ArquivoEnvio);
    conferirAssinaturas(cidade, x.ArquivoEnvio);
    conferirCredenciais(x.ArquivoEnvio);
    const XmlNode pedido = documento.root().childByLocalName(QStringLiteral("Pedido"))
                               .childByLocalName(QStringLiteral("InfPedidoCancelamento"));
    // The reason travels in DescricaoCancelamento here, where Tecnos uses MotivoCancelamento, and
    // the identification below it has no municipality.
    EXPECT_EQ(filhos(pedido), QStringLiteral("IdentificacaoNfse,CodigoCancelamento,DescricaoCancelamento"));
    EXPECT_EQ(filhos(pedido.childByLocalName(QStringLiteral("IdentificacaoNfse"))),
              QStringLiteral("Numero,CpfCnpj,InscricaoMunicipal,CodigoVerificacao"));
    EXPECT_EQ(textoNo(pedido, "DescricaoCancelamento"), QStringLiteral("Emitida em dobro & <errada> ]]> \"x\""));
    conferirSemSegredos();
}

TEST_F(Sigep, RecusaPaginaHtmlESemCredenciaisNadaEnvia)
{
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("enviarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<html><body><h1>502 Bad Gateway</h1></body></html>"), 502);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    // Counted after the two emissions above, which did reach the server, so that the loop's
    // attempts can be shown to add nothing.
    const qsizetype antes = servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size();
    TEmitenteConfNFSe& emitente = nfse.Configuracoes().Geral().Emitente;
    // Walks over pointers to the three credential fields and blanks one at a time. The old value
    // is put back at the end of each pass, so every pass runs with exactly one credential missing
    // and X119 can be traced to it.
    for (QString TEmitenteConfNFSe::*campo : {&TEmitenteConfNFSe::WSUser, &TEmitenteConfNFSe::WSSenha,
                                                &TEmitenteConfNFSe::WSChaveAcesso}) {
        const QString guardado = emitente.*campo;
        (emitente.*campo).clear();
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X119")});
        emitente.*campo = guardado;
    }
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), antes);
    conferirSemSegredos();
}

// ---- Sintese ---------------------------------------------------------------------------------------------

// The ABRASF message's name as the call's element, header and message escaped; the actions based on the
// municipality's table ("/" put after it), a default without one; each RPS, the batch and the cancellation
// signed; a lost reply settled by the query by RPS.
TEST_F(CidadeTeste, SinteseChamadasComONomeDaMensagem)
{
    // The settings are local because this test uses the common fixture directly; they are passed
    // to escolher and again to each check.
    Cidade c;
    c.nome = "Sintese";
    c.provedor = "Sintese";
    // The action from the table is urn:sintese:acao, and the call is expected at
    // urn:sintese:acao/RecepcionarLoteRpsSincrono: the slash and the operation are added to it.
    c.extra = QStringLiteral("HomSoapAction=urn:sintese:acao");
    c.envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")};
    c.cabecalho = QStringLiteral("<cabecalho versao=\"2.04\" xmlns=\"%1\"><versaoDados>2.04</versaoDados></cabecalho>").arg(kNs);
    c.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio"), QStringLiteral("Pedido")};
    escolher(c);
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderSintese204")), -1);
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       padrao("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    // In the expected body %1 is the message and %2 the header, and the header comes first. The
    // element is named after the message, EnviarLoteRpsSincronoEnvio, while the action keeps the
    // operation's name, RecepcionarLoteRpsSincrono.
    conferirPedido(c,
                   {"RecepcionarSincrono", "urn:sintese:acao/RecepcionarLoteRpsSincrono",
                    "<nfse:EnviarLoteRpsSincronoEnvio><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                    "</nfse:EnviarLoteRpsSincronoEnvio>"},
                   e.ArquivoEnvio);
    conferirAssinaturas(c, e.ArquivoEnvio);
    // The batch's signature and those of the RPS inside it are checked apart; an empty string
    // means xmlsec1 found no error in the latter.
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
    documento = XmlDocument::parse(e.ArquivoEnvio);
    const XmlNode lote = documento.root().childByLocalName(QStringLiteral("LoteRps"));
    EXPECT_EQ(lote.attribute(QStringLiteral("versao")), QStringLiteral("2.04"));
    EXPECT_TRUE(bool(lote.childByLocalName(QStringLiteral("Prestador"))));
    const XmlNode inf = lote.childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps"))
                            .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_TRUE(bool(inf.childByLocalName(QStringLiteral("TomadorServico"))));
    EXPECT_EQ(textoNo(inf, "Servico/Valores/Aliquota"), QStringLiteral("5.00"));

    // The emission's reply is lost and the query's answer settles it. The request of that query is
    // then compared, with ConsultarNfseRps in the action and ConsultarNfseRpsEnvio as the element.
    RespostaPerdida(*this, "RecepcionarSincrono", padrao("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
    conferirPedido(c,
                   {"ConsultarNFSeRps", "urn:sintese:acao/ConsultarNfseRps",
                    "<nfse:ConsultarNfseRpsEnvio><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                    "</nfse:ConsultarNfseRpsEnvio>"},
                   nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);

    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       padrao("RecepcionarLoteRpsSincrono", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml, QStringLiteral("<html><title>Erro</title></html>"),
                       500);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    conferirSemSegredos();

    // without an action in the table, the default address
    c.extra.clear();
    escolher(c);
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, padrao("CancelarNfse", cancelada()));
    TInfCancelamento x;
    x.NumeroNFSe = QStringLiteral("301");
    x.CodCancelamento = QStringLiteral("2");
    x.CodMunicipio = kMunicipio;
    // No reason is given and the cancellation goes through all the same, unlike Tecnos, which
    // stops it with X110.
    nfse.CancelarNFSe(x);
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    conferirPedido(c,
                   {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse",
                    "<nfse:CancelarNfseEnvio><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                    "</nfse:CancelarNfseEnvio>"},
                   nfse.WebService().CancelaNFSe.ArquivoEnvio);
    conferirAssinaturas(c, nfse.WebService().CancelaNFSe.ArquivoEnvio);
}

// ---- SiapNet ---------------------------------------------------------------------------------------------

TEST_F(CidadeTeste, SiapNetChamadaPadraoERespostaPerdida)
{
    // The settings describe the usual ABRASF call with header version 2.00. Since `extra` stays
    // empty, the expected actions start with the default address.
    Cidade c;
    c.nome = "SiapNet";
    c.provedor = "SiapNet";
    c.envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")};
    c.cabecalho = QStringLiteral("<cabecalho versao=\"2.00\" xmlns=\"%1\"><versaoDados>2.00</versaoDados></cabecalho>").arg(kNs);
    c.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio")};
    escolher(c);
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderSiapNet200")), -1);
    novaNota(QStringLiteral("7"));
    // The helper scripts the reply and emits the note; the request is then read from the response
    // it returns.
    const TNFSeEmiteResponse& e = EmitidaPelaCidade(*this, "RecepcionarSincrono",
                                                    padrao("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    // The wrapper is the operation's name plus "Request", with header and message as its two
    // children. The query by RPS further down follows the same pattern with ConsultarNfsePorRps.
    conferirPedido(c, {"RecepcionarSincrono", "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
                       "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1"
                       "</nfseDadosMsg></nfse:RecepcionarLoteRpsSincronoRequest>"},
                   e.ArquivoEnvio);
    conferirAssinaturas(c, e.ArquivoEnvio);
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());

    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       padrao("RecepcionarLoteRpsSincrono", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, QString(), 500);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    RespostaPerdida(*this, "RecepcionarSincrono", padrao("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
    conferirPedido(c, {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                       "<nfse:ConsultarNfsePorRpsRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1"
                       "</nfseDadosMsg></nfse:ConsultarNfsePorRpsRequest>"},
                   nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    conferirSemSegredos();
}

// Municipality codes with their check digit put right; one that cannot be put right is no code, never the text
// of the failure; the withheld ISS kept as the town gives it.
TEST_F(CidadeTeste, SiapNetCodigosDeMunicipioEIssRetido)
{
    Cidade c;
    c.nome = "SiapNet";
    c.provedor = "SiapNet";
    escolher(c);
    QString n = notaDaCidade();
    // Sets up three municipality cases in one note: the service's code removed, the issuer's with
    // a wrong last digit, 3106201, and the customer's too short to be one, 12. It also marks the
    // ISS as withheld, with a value of 50.00, and adds a ValorTTS of 10.00.
    n.replace(QStringLiteral("<CodigoMunicipio>3106200</CodigoMunicipio>"), QString())
        .replace(QStringLiteral("<IssRetido>2</IssRetido>"), QStringLiteral("<IssRetido>1</IssRetido>"))
        .replace(QStringLiteral("<ValorServicos>100.00</ValorServicos>"),
                 QStringLiteral("<ValorServicos>100.00</ValorServicos><ValorIss>50.00</ValorIss><ValorTTS>10.00</ValorTTS>"))
        .replace(QStringLiteral("</DataEmissao><DeclaracaoPrestacaoServico>"),
                 QStringLiteral("</DataEmissao><PrestadorServico><RazaoSocial>Oficina</RazaoSocial><Endereco><Logradouro>Rua L"
                                "</Logradouro><Numero>5</Numero><CodigoMunicipio>3106201</CodigoMunicipio></Endereco>"
                                "</PrestadorServico><DeclaracaoPrestacaoServico>"))
        .replace(QStringLiteral("</Servico>"),
                 QStringLiteral("</Servico><Tomador><RazaoSocial>Cliente</RazaoSocial><Endereco><Endereco>Rua T</Endereco>"
                                "<CodigoMunicipio>12</CodigoMunicipio></Endereco></Tomador>"));
    TNFSe lida;
    TtpXML tipo{};
    QString tratado;
    ASSERT_TRUE(nfse.Provider()->LerXML(n, lida, tipo, tratado));
    // The issuer's street came in Logradouro and is not taken into Endereco, whereas the
    // customer's came in an element named Endereco and is.
    EXPECT_EQ(lida.Prestador.Endereco.Endereco, QString());
    // 3106201 has its check digit put right and becomes 3106200, from which the state MG follows.
    // The customer's 12 ends up as an empty code.
    EXPECT_EQ(lida.Prestador.Endereco.CodigoMunicipio, QStringLiteral("3106200"));
    EXPECT_EQ(lida.Prestador.Endereco.UF, QStringLiteral("MG"));
    EXPECT_EQ(lida.Tomador.Endereco.Endereco, QStringLiteral("Rua T"));
    EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, QString());
    EXPECT_EQ(lida.Servico.CodigoMunicipio, QString());
    EXPECT_EQ(lida.Servico.MunicipioPrestacaoServico, QString());
    // With IssRetido 1 the 50.00 is reported both as withheld ISS and as ISS.
    EXPECT_EQ(lida.Servico.Valores.ValorIssRetido, Decimal::parse(QStringLiteral("50")));
    EXPECT_EQ(lida.Servico.Valores.ValorIss, Decimal::parse(QStringLiteral("50")));
    // The total stays at the 100.00 of the services; neither the withheld 50.00 nor the 10.00 of
    // ValorTTS alters it.
    EXPECT_EQ(lida.Servico.Valores.ValorTotalNotaFiscal, Decimal::parse(QStringLiteral("100")));
    EXPECT_EQ(lida.Servico.Discriminacao, QStringLiteral("Revisão & peças"));
}

// ---- SiapSistemas ----------------------------------------------------------------------------------------

// The town of "AliasCidade": header and message as markup in its ".Execute" operations, the batch of its own
// layout; a single RPS under the root alone; no query by RPS.
TEST_F(CidadeTeste, SiapSistemasLoteDaCidadeESemConsultaPorRps)
{
    Cidade c;
    c.nome = "SiapSistemas";
    c.provedor = "SiapSistemas";
    // The alias is put in front of fixed parts: siap.exemplo/ws/ gives the namespace
    // siap.exemplo/ws/RPS and actions that begin with siap.exemplo/ws/RPSaction/A, followed by the
    // operation in capitals and ".Execute".
    c.extra = QStringLiteral("Params=AliasCidade:siap.exemplo/ws/");
    c.envelope = {QStringLiteral("xmlns:nfse=\"siap.exemplo/ws/RPS\"")};
    // Header and message go into the body as markup and not as escaped text, so the expected body
    // is simply %2 followed by %1.
    c.forma = soap::Forma::Marcacao;
    c.cabecalho = QStringLiteral("<nfse:Cabecalho xmlns=\"%1\" xmlns:nfse=\"siap.exemplo/ws/RPS\"><Versao>1.0</Versao>"
                                 "<versaoDados>2.03</versaoDados></nfse:Cabecalho>")
                      .arg(kNs);
    escolher(c);
    EXPECT_FALSE(nfse.Provider()->ConfigGeral().ServicosDisponibilizados.ConsultarRps);
    novaNota(QStringLiteral("7"));
    QString nota = comNota("Enviarloterpssincronoresposta");
    // The reply is placed in the envelope as markup, so its entities must become letters first: an
    // XML parser does not know &atilde; without a DTD and would reject the whole envelope.
    nota.replace(QStringLiteral("&atilde;"), QStringLiteral("ã")).replace(QStringLiteral("&ccedil;"), QStringLiteral("ç"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       QStringLiteral("<RecepcionarLoteRpsSincrono.ExecuteResponse>%1</RecepcionarLoteRpsSincrono.ExecuteResponse>")
                           .arg(nota));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    conferirPedido(c, {"RecepcionarSincrono", "siap.exemplo/ws/RPSaction/ARECEPCIONARLOTERPSSINCRONO.Execute",
                       "<nfse:RecepcionarLoteRpsSincrono.Execute>%2%1</nfse:RecepcionarLoteRpsSincrono.Execute>"},
                   e.ArquivoEnvio);
    documento = XmlDocument::parse(e.ArquivoEnvio);
    // name() includes the prefix, where localName() would not, so this also pins "nfse:" and the
    // unusual capitals of the root.
    EXPECT_EQ(documento.root().name(), QStringLiteral("nfse:Enviarloterpssincronoenvio"));
    const XmlNode lote = documento.root().childByLocalName(QStringLiteral("LoteRps"));
    // Id and Versao close the batch as elements. The two checks on attributes below make sure they
    // are not written a second time in the usual ABRASF place.
    EXPECT_EQ(filhos(lote), QStringLiteral("NumeroLote,Cnpj,InscricaoMunicipal,QuantidadeRps,ListaRps,Id,Versao"));
    EXPECT_EQ(textoNo(lote, "Cnpj/Cnpj"), QStringLiteral("11222333000181"));
    EXPECT_EQ(textoNo(lote, "QuantidadeRps"), QStringLiteral("1"));
    EXPECT_EQ(textoNo(lote, "Id"), QStringLiteral("Lote_9"));
    EXPECT_EQ(textoNo(lote, "Versao"), QStringLiteral("2.00"));
    EXPECT_FALSE(lote.attribute(QStringLiteral("Id")).has_value());
    EXPECT_FALSE(lote.attribute(QStringLiteral("versao")).has_value());
    const XmlNode inf = lote.childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps"))
                            .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(filhos(inf).section(QLatin1Char(','), 0, 1), QStringLiteral("Id,Rps"));
    EXPECT_TRUE(bool(inf.childByLocalName(QStringLiteral("TomadorServico"))));
    // `assinados` is left empty for this city, and the message must not contain a signature of any
    // kind.
    EXPECT_FALSE(e.ArquivoEnvio.contains(QLatin1String("Signature")));

    // The reply is made from a copy of `nota` with another root, so the text used for the batch
    // stays as it was.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       QStringLiteral("<GerarNfse.ExecuteResponse>%1</GerarNfse.ExecuteResponse>")
                           .arg(QString(nota).replace(QStringLiteral("Enviarloterpssincronoresposta"), QStringLiteral("Gerarnfseresposta"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    documento = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
    EXPECT_EQ(documento.root().name(), QStringLiteral("nfse:Gerarnfseenvio"));
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("Rps"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).last().soapAction,
              QByteArray("siap.exemplo/ws/RPSaction/AGERARNFSE.Execute"));

    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    // The query fails inside the component: the service is switched off for this city, and the
    // server must not have seen a request.
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).isEmpty());
    conferirSemSegredos();

    // The reply to the batch query is markup as well, so the letters of the note are converted
    // here too.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       QStringLiteral("<ConsultarLoteRps.ExecuteResponse><Consultarloterpsresposta xmlns=\"%1\"><Situacao>4"
                                      "</Situacao><ListaNfse>%2</ListaNfse></Consultarloterpsresposta>"
                                      "</ConsultarLoteRps.ExecuteResponse>")
                           .arg(kNs, notaDaCidade().replace(QStringLiteral("&atilde;"), QStringLiteral("ã"))
                                         .replace(QStringLiteral("&ccedil;"), QStringLiteral("ç"))));
    nfse.ConsultarLoteRps(QStringLiteral("PROT-1"), QStringLiteral("9"));
    ASSERT_EQ(nfse.WebService().ConsultaLoteRps.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaLoteRps);
    documento = XmlDocument::parse(nfse.WebService().ConsultaLoteRps.ArquivoEnvio);
    EXPECT_EQ(documento.root().name(), QStringLiteral("nfse:Consultarloterpsenvio"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarLote")).last().soapAction,
              QByteArray("siap.exemplo/ws/RPSaction/ACONSULTARLOTERPS.Execute"));

    // without "AliasCidade" the namespace is "RPS" alone and the action starts with "RPSaction/"
    c.extra.clear();
    escolher(c);
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       QStringLiteral("<CancelarNfse.ExecuteResponse>%1</CancelarNfse.ExecuteResponse>")
                           .arg(cancelada().replace(QStringLiteral("CancelarNfseResposta"), QStringLiteral("Cancelarnfseresposta"))));
    // Without the alias the action is RPSaction/ACANCELARNFSE.Execute and the prefix is bound to
    // "RPS". The request is read straight from the server to compare both.
    TInfCancelamento x;
    x.NumeroNFSe = QStringLiteral("301");
    x.CodCancelamento = QStringLiteral("2");
    x.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(x);
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("CancelarNFSe")).last();
    EXPECT_EQ(p.soapAction, QByteArray("RPSaction/ACANCELARNFSE.Execute"));
    EXPECT_TRUE(p.corpo.contains("xmlns:nfse=\"RPS\"")) << p.corpo.toStdString();
    documento = XmlDocument::parse(nfse.WebService().CancelaNFSe.ArquivoEnvio);
    EXPECT_EQ(documento.root().name(), QStringLiteral("nfse:Cancelarnfseenvio"));
}

// ---- SigCorp ---------------------------------------------------------------------------------------------

class SigCorp : public CidadeTeste {
protected:
    // Called by each test and not from SetUp, because the version decides which provider is
    // created. `mais` is appended to the settings as it stands, so further keys must start with a
    // line break. Tests adjust forma, cabecalho or assinados afterwards, before the checks that
    // receive `cidade`.
    void escolherSigCorp(const char* versao, const QString& mais = {})
    {
        cidade.nome = "SigCorp";
        cidade.provedor = "SigCorp";
        cidade.extra = QStringLiteral("Versao=%1\nHomNameSpace=urn:sigcorp:ws").arg(QLatin1String(versao)) + mais;
        cidade.envelope = {QStringLiteral("xmlns:ws=\"urn:sigcorp:ws\"")};
        cidade.forma = soap::Forma::CData;
        cidade.assinados = {QStringLiteral("Pedido")};
        escolher(cidade);
    }
    // The answer of the CDATA shape: the reply escaped in "<op>Result".
    static QString resultado(const char* operacao, const QString& documento)
    {
        return sob(QStringLiteral("%1Response xmlns=\"urn:sigcorp:ws\"").arg(QLatin1String(operacao)),
                   QStringLiteral("%1Result").arg(QLatin1String(operacao)), documento);
    }
    // Asks the component for its NFS-e folder, passing the issuer's CNPJ, and does not repeat the
    // folder's layout here. The file is named after the key, so CHAVE-1 gives CHAVE-1-nfse.pdf.
    [[nodiscard]] QString pdfDe(const char* chave)
    {
        return QDir(nfse.Configuracoes().Arquivos().GetPathNFSe({}, nfse.Configuracoes().Geral().Emitente.CNPJ))
            .filePath(QStringLiteral("%1-nfse.pdf").arg(QLatin1String(chave)));
    }
    Cidade cidade;
};

// Without "SubVersao" 1 the message alone in CDATA inside "xml", the reply under "<op>Result"; each RPS, the batch
// and the cancellation signed; a lost reply settled by the query by RPS.
TEST_F(SigCorp, Geracao204EmCDataERespostaPerdida)
{
    escolherSigCorp("2.04");
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderSigCorp204")), -1);
    // The batch root is added for this test's emission and taken off again with removeLast before
    // the cancellation is checked, so nothing else may be appended in between.
    cidade.assinados << QStringLiteral("EnviarLoteRpsSincronoEnvio");
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().Servico.CodigoNBS = QStringLiteral("115022000");
    n.NFSe().ConstrucaoCivil.CodigoObra = QStringLiteral("OB-1");
    n.NFSe().ConstrucaoCivil.Endereco.Endereco = QStringLiteral("Rua da Obra");
    const TNFSeEmiteResponse& e = EmitidaPelaCidade(*this, "RecepcionarSincrono",
                                                    resultado("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    // With no action in the table, the namespace serves as its base, joined to the operation by
    // "#".
    conferirPedido(cidade, {"RecepcionarSincrono", "urn:sigcorp:ws#RecepcionarLoteRpsSincrono",
                            "<ws:RecepcionarLoteRpsSincrono><xml>%1</xml></ws:RecepcionarLoteRpsSincrono>"},
                   e.ArquivoEnvio);
    conferirAssinaturas(cidade, e.ArquivoEnvio);
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
    documento = XmlDocument::parse(e.ArquivoEnvio);
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                            .childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // The one CodigoNBS set above is written twice, as CodigoNbs in the middle of the group and as
    // cNBS at its end.
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("Servico"))),
              QStringLiteral("Valores,IssRetido,PisRetido,CofinsRetido,CsllRetido,ResponsavelRetencao,ItemListaServico,CodigoCnae,"
                             "CodigoNbs,Discriminacao,CodigoMunicipio,ExigibilidadeISS,cNBS"));
    // The street of the work was set too, but Obra is expected to hold its code and nothing else.
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("Obra"))), QStringLiteral("CodigoObra"));
    EXPECT_TRUE(bool(inf.childByLocalName(QStringLiteral("TomadorServico"))));

    cidade.assinados.removeLast();
    RespostaPerdida(*this, "RecepcionarSincrono", resultado("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
    conferirPedido(cidade, {"ConsultarNFSeRps", "urn:sigcorp:ws#ConsultarNfsePorRps",
                            "<ws:ConsultarNfsePorRps><xml>%1</xml></ws:ConsultarNfsePorRps>"},
                   nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);

    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resultado("RecepcionarLoteRpsSincrono", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);

    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resultado("CancelarNfse", cancelada()));
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("2");
    // In this city the message travels in a CDATA section, which ends at the first "]]>". The
    // sequence in the reason must therefore be escaped within the message, or it would cut the
    // section short.
    c.MotCancelamento = QStringLiteral("Emitida em dobro & <errada> ]]> \"x\"");
    c.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(c);
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    conferirPedido(cidade, {"CancelarNFSe", "urn:sigcorp:ws#CancelarNfse", "<ws:CancelarNfse><xml>%1</xml></ws:CancelarNfse>"},
                   nfse.WebService().CancelaNFSe.ArquivoEnvio);
    conferirAssinaturas(cidade, nfse.WebService().CancelaNFSe.ArquivoEnvio);
    conferirSemSegredos();
}

// "SubVersao" 1: header and message escaped in "<op>Request", the reply in outputXML; the action from the table.
TEST_F(SigCorp, SubVersao1ChamadaComCabecalho)
{
    // Both extra keys begin with a line break to become lines of their own. HomSoapAction changes
    // the base of the action from urn:sigcorp:ws to urn:sigcorp:acao, and SubVersao:1 changes the
    // shape of the call.
    escolherSigCorp("2.03", QStringLiteral("\nHomSoapAction=urn:sigcorp:acao\nParams=SubVersao:1"));
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderSigCorp203")), -1);
    // escolherSigCorp has set the CDATA shape, so the expected shape and header are replaced
    // before the request is compared.
    cidade.forma = soap::Forma::Texto;
    cidade.cabecalho = QStringLiteral("<cabecalho versao=\"2.03\" xmlns=\"%1\"><versaoDados>2.03</versaoDados></cabecalho>").arg(kNs);
    novaNota(QStringLiteral("7"));
    const TNFSeEmiteResponse& e = EmitidaPelaCidade(
        *this, "RecepcionarSincrono",
        sob(QStringLiteral("RecepcionarLoteRpsSincronoResponse xmlns=\"urn:sigcorp:ws\""), QStringLiteral("outputXML"),
            comNota("EnviarLoteRpsSincronoResposta")));
    conferirPedido(cidade, {"RecepcionarSincrono", "urn:sigcorp:acao#RecepcionarLoteRpsSincrono",
                            "<ws:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1"
                            "</nfseDadosMsg></ws:RecepcionarLoteRpsSincronoRequest>"},
                   e.ArquivoEnvio);
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
}

// 2.03: the cancellation's confirmation under Cancelamento, its time day first as the parameter says; the dates
// of a returned NFS-e in the order the parameter gives.
TEST_F(SigCorp, Geracao203CancelamentoEDatas)
{
    // One parameter holds two date orders separated by a semicolon, day first for the cancellation
    // and month first for the NFS-e. The test uses dates that are valid both ways, so a wrong
    // order gives another date and not a failure to read.
    escolherSigCorp("2.03", QStringLiteral("\nParams=FormatoData:CancDDMMAAAA;NFSeMMDDAAAA"));
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resultado("CancelarNfse",
                                 QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento><NfseCancelamento><Cancelamento>"
                                                "<Confirmacao><Pedido><InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>301"
                                                "</Numero><Cnpj>11222333000181</Cnpj><CodigoMunicipio>3106200</CodigoMunicipio>"
                                                "</IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento>"
                                                "</InfPedidoCancelamento></Pedido><DataHoraCancelamento>06/03/2025 08:00:00"
                                                "</DataHoraCancelamento></Confirmacao></Cancelamento></NfseCancelamento>"
                                                "</RetCancelamento></CancelarNfseResposta>")
                                     .arg(kNs)));
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("2");
    c.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    // 06/03/2025 read day first is 6 March; month first it would be 3 June.
    EXPECT_EQ(x.RetCancelamento.DataHora, QDateTime(QDate(2025, 3, 6), QTime(8, 0)));
    EXPECT_EQ(x.RetCancelamento.Pedido.InfID.ID, QStringLiteral("C1"));
    EXPECT_EQ(x.RetCancelamento.Pedido.IdentificacaoNfse.Cnpj, QStringLiteral("11222333000181"));

    // The same cancellation is answered with the common reply of the other cities. Its
    // confirmation is not where this version looks for it, so the result is X204 and not a success
    // without a date.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resultado("CancelarNfse", cancelada()));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X204")});

    QString nota = notaDaCidade();
    // The text replaced must match the fixture's exactly. 05/03/2024 read month first is 3 May
    // 2024, the date asserted below.
    nota.replace(QStringLiteral("<DataEmissao>2025-03-05T10:01:00</DataEmissao>"), QStringLiteral("<DataEmissao>05/03/2024</DataEmissao>"));
    TNFSe lida;
    TtpXML tipo{};
    QString tratado;
    ASSERT_TRUE(nfse.Provider()->LerXML(nota, lida, tipo, tratado));
    EXPECT_EQ(lida.DataEmissao.date(), QDate(2024, 5, 3));
}

// 2.04 reads its own service group (the retention flags, the NBS code of either element) and the work's address
// inside Obra, where its writer puts it.
TEST_F(SigCorp, Geracao204LeServicoEObra)
{
    escolherSigCorp("2.04");
    QString nota = notaDaCidade();
    // The note is given mixed flags, PIS withheld and COFINS not, so that a reader taking one for
    // the other would fail, together with an ISS of 50.00 marked as withheld.
    nota.replace(QStringLiteral("<IssRetido>2</IssRetido>"),
                 QStringLiteral("<IssRetido>1</IssRetido><PisRetido>1</PisRetido><CofinsRetido>2</CofinsRetido>"))
        .replace(QStringLiteral("<ValorServicos>100.00</ValorServicos>"),
                 QStringLiteral("<ValorServicos>100.00</ValorServicos><ValorIss>50.00</ValorIss>"))
        .replace(QStringLiteral("<ExigibilidadeISS>1</ExigibilidadeISS>"),
                 QStringLiteral("<ExigibilidadeISS>1</ExigibilidadeISS><CodigoNbs>115022000</CodigoNbs>"))
        .replace(QStringLiteral("</Servico>"),
                 QStringLiteral("</Servico><Obra><EnderecoObra><Logradouro>Rua da Obra</Logradouro><Numero>12</Numero>"
                                "<Bairro>Centro</Bairro><Cep>30110000</Cep></EnderecoObra></Obra>"));
    TNFSe lida;
    TtpXML tipo{};
    QString tratado;
    ASSERT_TRUE(nfse.Provider()->LerXML(nota, lida, tipo, tratado));
    EXPECT_EQ(lida.Servico.Valores.RetidoPis, TnfseSimNao::snSim);
    EXPECT_EQ(lida.Servico.Valores.RetidoCofins, TnfseSimNao::snNao);
    EXPECT_EQ(lida.Servico.CodigoNBS, QStringLiteral("115022000"));
    EXPECT_EQ(lida.Servico.Valores.ValorIssRetido, Decimal::parse(QStringLiteral("50")));
    // In this version the withheld 50.00 moves to ValorIssRetido and leaves ValorIss at zero,
    // while SiapNet keeps it in both.
    EXPECT_TRUE(lida.Servico.Valores.ValorIss.isZero());
    EXPECT_EQ(lida.ConstrucaoCivil.Endereco.Endereco, QStringLiteral("Rua da Obra"));
    EXPECT_EQ(lida.ConstrucaoCivil.Endereco.Numero, QStringLiteral("12"));
    EXPECT_EQ(lida.ConstrucaoCivil.Endereco.CEP, QStringLiteral("30110000"));
}

// The DANFSe by a GET of the key's path: saved only when the answer is a PDF, its bytes as they came; the town's
// errors read from its JSON; a "not found", a JSON without a PDF or a page of the web server saves nothing.
TEST_F(SigCorp, DanfseSoQuandoEPdf)
{
    escolherSigCorp("2.04");
    // An empty key is stopped before any request: the error is X118 and the server's list of
    // requests stays empty.
    nfse.ObterDANFSE(QString());
    EXPECT_EQ(codigos(nfse.WebService().ObterDANFSE), QStringList{QStringLiteral("X118")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // The two bytes after the first line are not valid UTF-8, so passing the answer through text
    // anywhere would change them and the comparison with the saved file would fail. The space
    // after \xfe also ends the escape; without it the following "b" would be read as another
    // hexadecimal digit.
    const QByteArray pdf("%PDF-1.4\n\xff\xfe binario\n%%EOF");
    // A scripted reply carries text, so the PDF is served by a handler that returns raw bytes and
    // its own content type. It answers for the path of CHAVE-1 alone and returns nullopt for the
    // rest. The bytes are captured by copy, so they live as long as the handler.
    servidor.atenderSemRoteiro(
        [pdf](const testing::PedidoMunicipal& p) -> std::optional<platform::net::testing::ScriptedReply> {
            if (p.servico != u"ObterDANFSE/danfse/CHAVE-1")
                return std::nullopt;
            platform::net::testing::ScriptedReply r;
            r.body = pdf;
            r.headers = {{"Content-Type", "application/pdf"}};
            return r;
        });
    nfse.ObterDANFSE(QStringLiteral("CHAVE-1"));
    ASSERT_TRUE(nfse.WebService().ObterDANFSE.Sucesso) << primeiroErro(nfse.WebService().ObterDANFSE);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("ObterDANFSE/danfse/CHAVE-1")).last();
    // The key is part of the path, and the request is a plain GET without a SOAP action.
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_TRUE(p.soapAction.isEmpty());
    QFile f(pdfDe("CHAVE-1"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    EXPECT_EQ(f.readAll(), pdf);
    // The handler is removed so that the cases below are answered by their scripted replies alone.
    servidor.atenderSemRoteiro({});

    // The town's errors come either as a list under "erros" or as one object under "erro", and
    // their codes are passed on. An answer with neither, be it JSON or HTML, is reported as X214.
    const struct {
        const char* chave;
        Transporte transporte;
        const char* resposta;
        QStringList codigos;
    } casos[] = {
        {"CHAVE-2", Transporte::Json, R"({"erros":[{"codigo":"E1","descricao":"Chave"},{"codigo":"E2","descricao":"Ambiente"}]})",
         {QStringLiteral("E1"), QStringLiteral("E2")}},
        {"CHAVE-3", Transporte::Json, R"({"erro":{"codigo":"E7","descricao":"Sem nota"}})", {QStringLiteral("E7")}},
        {"CHAVE-4", Transporte::Json, R"({"title":"Not Found","status":404})", {QStringLiteral("X214")}},
        {"CHAVE-5", Transporte::Json, R"({"mensagem":"ok"})", {QStringLiteral("X214")}},
        {"CHAVE-6", Transporte::Xml, "<html><body>Erro</body></html>", {QStringLiteral("X214")}},
    };
    // Each case has a key of its own, so the missing file is looked for under a name no other case
    // could have created. SCOPED_TRACE adds the key to the message when an assertion fails.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        servidor.responder(QStringLiteral("ObterDANFSE/danfse/") + QLatin1String(c.chave), c.transporte,
                           QString::fromUtf8(c.resposta));
        nfse.ObterDANFSE(QString::fromLatin1(c.chave));
        EXPECT_FALSE(nfse.WebService().ObterDANFSE.Sucesso);
        EXPECT_EQ(codigos(nfse.WebService().ObterDANFSE), c.codigos);
        EXPECT_FALSE(QFile::exists(pdfDe(c.chave)));
    }
}

// ---- Siam and ISSCamacari --------------------------------------------------------------------------------

// Siam has no query by RPS: a reply lost after the call leaves the note to the user (the service is not
// offered, nothing is asked of the town and the RPS is not sent again); its batch query and cancellation in
// "tem:param".
TEST_F(CidadeTeste, SiamRespostaPerdidaSemConsultaPorRps)
{
    Cidade c;
    c.nome = "Siam";
    c.provedor = "Siam";
    c.envelope = {QStringLiteral("xmlns:tem=\"http://tempuri.org/\"")};
    escolher(c);
    EXPECT_FALSE(nfse.Provider()->ConfigGeral().ServicosDisponibilizados.ConsultarRps);
    novaNota(QStringLiteral("7"));
    // The server holds back its answer, which the component sees as a reply that did not come:
    // X999 is the one error.
    atrasar(QStringLiteral("RecepcionarSincrono"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // The user's own query is refused as well, since the service is not offered. The two counts
    // that follow show that the town was not asked and that the batch went out a single time.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).isEmpty());
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), 1);
    // Clears the server's handler so that the batch query and the cancellation get the replies
    // scripted for them.
    servidor.atenderSemRoteiro({});

    // Siam's answer puts the escaped document in outputXML inside return. Operation and document
    // are filled in together, so the content of the document is not substituted.
    const auto resposta = [](const char* operacao, const QString& documento) {
        return QStringLiteral("<%1Response><return><outputXML>%2</outputXML></return></%1Response>")
            .arg(QLatin1String(operacao), documento.toHtmlEscaped());
    };
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("ConsultarLoteRpsEnvio", QStringLiteral("<ConsultarLoteRpsResposta xmlns=\"%1\"><Situacao>4"
                                                                        "</Situacao><ListaNfse>%2</ListaNfse></ConsultarLoteRpsResposta>")
                                                             .arg(kNs, notaDaCidade().replace(QStringLiteral("&atilde;"), QStringLiteral("ã"))
                                                                           .replace(QStringLiteral("&ccedil;"), QStringLiteral("ç")))));
    nfse.ConsultarLoteRps(QStringLiteral("PROT-1"), QStringLiteral("9"));
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_EQ(l.Erros.Count(), 0) << primeiroErro(l);
    conferirPedido(c, {"ConsultarLote", "http://tempuri.org/INfse/ConsultarLoteRpsEnvio",
                       "<tem:ConsultarLoteRpsEnvio><tem:param>%1</tem:param></tem:ConsultarLoteRpsEnvio>"},
                   l.ArquivoEnvio);
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta("CancelarNfseEnvio", cancelada()));
    TInfCancelamento x;
    x.NumeroNFSe = QStringLiteral("301");
    x.CodCancelamento = QStringLiteral("2");
    x.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(x);
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    conferirPedido(c, {"CancelarNFSe", "http://tempuri.org/INfse/CancelarNfseEnvio",
                       "<tem:CancelarNfseEnvio><tem:param>%1</tem:param></tem:CancelarNfseEnvio>"},
                   nfse.WebService().CancelaNFSe.ArquivoEnvio);
    conferirSemSegredos();
}

// ISSCamacari: a reply whose document comes in a CDATA section is opened by its cleaning; the single RPS signed,
// the header of version 2.01.
TEST_F(CidadeTeste, ISSCamacariRespostaEmCDataERpsUnico)
{
    // No envelope or header is described here because the request is examined directly on the
    // server's record and not through conferirPedido.
    Cidade c;
    c.nome = "ISSCamacari";
    c.provedor = "ISSCamacari";
    escolher(c);
    novaNota(QStringLiteral("7"));
    // The document is inserted as it is, since markup inside a CDATA section needs no escaping;
    // the note's entities stay plain text to the parser of the envelope.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       QStringLiteral("<GerarNfseResponse xmlns=\"http://nfse.abrasf.org.br\"><outputXML><![CDATA[%1]]>"
                                      "</outputXML></GerarNfseResponse>")
                           .arg(comNota("GerarNfseResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_EQ(p.soapAction, QByteArray("http://nfse.abrasf.org.br/GerarNfse"));
    // The header travels as escaped text, so its version is searched for in that form in the raw
    // message.
    EXPECT_TRUE(p.mensagem.contains(QLatin1String("&lt;versaoDados&gt;2.01&lt;/versaoDados&gt;"))) << p.mensagem.toStdString();
    // The signature is looked for as a child of Rps, while the element it refers to by Id is
    // InfDeclaracaoPrestacaoServico.
    EXPECT_EQ(errosAssinatura(e.ArquivoEnvio, QStringLiteral("//*[local-name()='Rps']/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id %1:InfDeclaracaoPrestacaoServico").arg(kNs)})
                  .toStdString(),
              std::string());
}

// ---- every city: a page of the web server or an empty 5xx is a failure ------------------------------------

struct CidadeDaPagina {
    // One row of the table below. `extra` takes the place of the city's additional settings, such
    // as the version that selects the SigCorp provider, and is empty where none are needed.
    const char* provedor;
    const char* extra;
};

// Joins the common fixture with the gtest parameter interface, which is what TEST_P needs to run
// the same body for each row.
class PaginaDoServidor : public CidadeTeste, public ::testing::WithParamInterface<CidadeDaPagina> {};

TEST_P(PaginaDoServidor, PaginaOuRespostaVaziaEhFalha)
{
    Cidade c;
    c.nome = GetParam().provedor;
    c.provedor = GetParam().provedor;
    c.extra = QString::fromLatin1(GetParam().extra);
    escolher(c);
    novaNota(QStringLiteral("7"));
    // The three answers differ in where they fail: an error status with a page, an error status
    // with nothing, and status 200 with an empty body. The last one matters because a good status
    // alone must not count as an accepted batch.
    const struct {
        Transporte transporte;
        const char* corpo;
        int status;
    } respostas[] = {{Transporte::Xml, "<!DOCTYPE html><html><head><title>503 Service Unavailable</title></head></html>", 503},
                     {Transporte::Xml, "", 500},
                     {Transporte::Soap11, "", 200}};
    // The same note is sent again on each pass, since a failed emission leaves it without an
    // NFS-e. The status is enough to name the case in a failure because the three are different.
    for (const auto& r : respostas) {
        SCOPED_TRACE(r.status);
        servidor.responder(QStringLiteral("RecepcionarSincrono"), r.transporte, QString::fromLatin1(r.corpo), r.status);
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
        EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    }
    conferirSemSegredos();
}

// SigCorp appears twice because its two versions are served by different providers. SiapSistemas
// is given an alias, so its namespace and actions are built from it.
INSTANTIATE_TEST_SUITE_P(Cidades, PaginaDoServidor,
                         ::testing::Values(CidadeDaPagina{"Tecnos", ""}, CidadeDaPagina{"Sigep", ""},
                                           CidadeDaPagina{"Sintese", ""}, CidadeDaPagina{"SiapNet", ""},
                                           CidadeDaPagina{"SiapSistemas", "Params=AliasCidade:siap"},
                                           CidadeDaPagina{"SigCorp", "Versao=2.03"}, CidadeDaPagina{"SigCorp", "Versao=2.04"}),
                         [](const ::testing::TestParamInfo<CidadeDaPagina>& i) {
                             // gtest requires distinct names within a suite, and the provider's
                             // name alone would repeat for SigCorp. Adding the row's index gives
                             // SigCorp5 and SigCorp6, so moving a row also renames its test.
                             return std::string(i.param.provedor) + std::to_string(i.index);
                         });

} // namespace
} // namespace kiv::fiscal::nfse::teste
