// GeisWeb against the local municipal server: each RPS signed in a synchronous batch escaped in the one parameter
// of its "geis:" call, the queries, link and cancellation, and every NFS-e of a reply stored in its note.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/geisweb/TNFSeGeisWeb.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Shared by the whole suite and constant, so a test that needs other settings copies it first. The
// two lines of extra are parameters of the city: the layout version and the alias that ends up as
// "cidadex" in the production address.
const Cidade kGeisWeb{.nome = "GeisWeb", .provedor = "GeisWeb", .classe = "TZUDaNFSeProviderGeisWeb",
                      .extra = QStringLiteral("Versao=1.01\nParams=AliasCidade:cidadex")};
constexpr const char* kNs = "https://www.geisweb.net.br/xsd/envio_lote_rps_reforma.xsd";
// Homologation address, used twice by the emission test: as the namespace of the "geis:" call and,
// followed by "#" and the operation, as the SOAP action. The alias has no place in it, unlike the
// production path.
constexpr const char* kUrn = "urn:https://www.geisweb.net.br/homologacao/modelo/webservice/GeisWebServiceImpl.php";

// The reply element holding the town's document of the same name, escaped.
QString resposta(const char* elemento, const QString& conteudo)
{
    // The content is nested twice under the same name. With e = "X" and content "a", doc is
    // <X>a</X>, and the reply is geis:XResponse holding an X whose text is the escaped <X>a</X>.
    const QString e = QLatin1String(elemento);
    const QString doc = QStringLiteral("<%1>%2</%1>").arg(e, conteudo);
    // toHtmlEscaped makes the inner document plain text for the outer parser. An "&amp;" already
    // in the content travels as "&amp;amp;", so the reader must decode twice to reach "&". The
    // two-argument arg fills both places in one pass, so a "%1" inside doc would not be replaced
    // again.
    return QStringLiteral("<geis:%1Response xmlns:geis=\"urn:g\"><%1>%2</%1></geis:%1Response>").arg(e, doc.toHtmlEscaped());
}

// Builds one note as the town returns it. The number also forms the verification code and the
// link, so "301" gives "CV-301" and "n=301&c=CV-301". Passing "C" as the last argument returns the
// note as cancelled.
QString notaDevolvida(const QString& numero, const QString& rps, const char* lancamento = "N")
{
    // The values are chosen to be told apart: issue on 05/03 and entry on 06/03 show which date a
    // result was taken from, and 100.00, 2.00 and 1.50 give a net value no single field holds. The
    // ";" in the description stands for a line break.
    return QStringLiteral("<Nfse><IdentificacaoNfse><NumeroNfse>%1</NumeroNfse><CodigoVerificacao>CV-%1</CodigoVerificacao>"
                          "<NumeroRps>%2</NumeroRps></IdentificacaoNfse><DataEmissao>05/03/2025</DataEmissao><DataLancamento>"
                          "06/03/2025</DataLancamento><Regime>4</Regime><Servico><Valores><ValorServicos>100.00</ValorServicos>"
                          "<IssRetido>2.00</IssRetido></Valores><CodigoServico>0105</CodigoServico><TipoLancamento>%3"
                          "</TipoLancamento><Discriminacao>Troca &amp; revisão;linha 2</Discriminacao></Servico><OutrosImpostos>"
                          "<Inss>1.50</Inss></OutrosImpostos><LinkConsulta>https://geis.teste/nota?n=%1&amp;c=CV-%1</LinkConsulta>"
                          "</Nfse>")
        .arg(numero, rps, QLatin1String(lancamento));
}

// The batch of one RPS as it travels, its signature taken out.
constexpr const char* kLote =
    "<EnviaLoteRps xmlns=\"https://www.geisweb.net.br/xsd/envio_lote_rps_reforma.xsd\"><CnpjCpf>11222333000181</CnpjCpf>"
    "<NumeroLote>9</NumeroLote><Rps xmlns=\"https://www.geisweb.net.br/xsd/envio_lote_rps_reforma.xsd\" Id=\"Rps_7\"><IdentificacaoRps><NumeroRps>7</NumeroRps></IdentificacaoRps><DataEmissao>05/03/2025"
    "</DataEmissao><Servico><Valores><ValorServicos>100.00</ValorServicos><BaseCalculo>0.00</BaseCalculo><Aliquota>5.00"
    "</Aliquota></Valores><CodigoServico>0101</CodigoServico><TipoLancamento>N</TipoLancamento><Discriminacao>Conserto "
    "&amp; revisao &lt;motor&gt; ]]&gt; \"ok\"</Discriminacao><MunicipioPrestacaoServico></MunicipioPrestacaoServico>"
    "</Servico><PrestadorServico><IdentificacaoPrestador><CnpjCpf>11222333000181</CnpjCpf><InscricaoMunicipal>123456"
    "</InscricaoMunicipal><Regime>4</Regime></IdentificacaoPrestador></PrestadorServico><TomadorServico>"
    "<IdentificacaoTomador><CnpjCpf>12345678909</CnpjCpf></IdentificacaoTomador><RazaoSocial>Cliente D'Avila &amp; Filhos"
    "</RazaoSocial><Endereco><Rua>Rua A</Rua><Numero>10</Numero><Bairro>Centro</Bairro><Cidade>3106200</Cidade><Estado>MG"
    "</Estado><Cep>30110-000</Cep><ProvReg>.</ProvReg><Email>cliente@exemplo.com.br</Email></Endereco></TomadorServico>"
    "<OrgaoGerador><CodigoMunicipio></CodigoMunicipio><Uf></Uf></OrgaoGerador><OutrosImpostos><Pis>0.00</Pis><Cofins>0.00"
    "</Cofins><Csll>0.00</Csll><Irrf>0.00</Irrf><Inss>0.00</Inss></OutrosImpostos><NCM></NCM><NBS></NBS><CodigoNacional>"
    "</CodigoNacional></Rps></EnviaLoteRps>";

// The server, the component under test and the parsed document come from CidadeTeste; this class
// adds the GeisWeb settings and shortcuts for building a note and reading the last request.
class GeisWeb : public CidadeTeste {
protected:
    void SetUp() override { escolher(kGeisWeb); }
    // Adds a note to the component's list and returns it by reference, so a test can go on
    // changing it before it is sent. The regime set here is what the batch shows as
    // <Regime>4</Regime>.
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        n.NFSe().RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retImune;
        return n;
    }
    // The town's document inside the call's parameter.
    XmlNode mensagem(const QString& servico)
    {
        // text() undoes the escaping of the parameter, so what is parsed next is the town's own
        // document and not the SOAP call around it.
        const QString texto = raizDo(servico).childElements().value(0).text();
        // Kept in the fixture and not in a local, so the returned root belongs to a document that
        // outlives this call. The next call, or a test assigning documento, replaces it: finish
        // with one node before asking for another.
        documento = XmlDocument::parse(texto);
        return documento.root();
    }
    // A missing path reads as "<ausente>" while an element present but empty reads as an empty
    // string; several tests depend on that difference.
    static QString texto(const XmlNode& n, const char* caminho) { return textoEm(n, caminho); }
};

// The batch: each RPS signed on "Rps" as it goes in the batch, the message escaped in "EnviaLoteRps" of the
// "geis:" call (SOAP encoding style, the action on the city's path); every note of the reply stored.
TEST_F(GeisWeb, EmissaoEmLote)
{
    nota(QStringLiteral("7"));
    // The answer has to be registered before Emitir, which gets its reply from the local server
    // during the call. It names RPS 7, the number of the note just created.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("EnviaLoteRpsResposta", notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.Link, QStringLiteral("https://geis.teste/nota?n=301&c=CV-301"));
    // The response takes its date from DataLancamento (06/03/2025), not from DataEmissao, which is
    // the day before.
    EXPECT_EQ(r.Data, QDateTime(QDate(2025, 3, 6), QTime(0, 0)));
    // The note in the list, not the response: the number and verification code must have been
    // written back to the note that was sent.
    const TNFSe& lida = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(lida.Numero, QStringLiteral("301"));
    EXPECT_EQ(lida.CodigoVerificacao, QStringLiteral("CV-301"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("RecepcionarSincrono")).last();
    EXPECT_EQ(p.soapAction, QByteArray(kUrn) + "#EnviaLoteRps");
    const XmlNode chamada = raizDo(QStringLiteral("RecepcionarSincrono"));
    EXPECT_EQ(chamada.name(), QStringLiteral("geis:EnviaLoteRps"));
    EXPECT_EQ(chamada.namespaceUri(), QString::fromLatin1(kUrn));
    EXPECT_EQ(chamada.attribute(QStringLiteral("soapenv:encodingStyle")).value_or(QString()), QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/"));
    // One parameter and nothing beside it, so the first child taken below is the whole message.
    EXPECT_EQ(filhos(chamada), QStringLiteral("EnviaLoteRps"));
    const QString msg = chamada.childElements().value(0).text();
    // Each RPS signed by the Id it is given, inside the batch no document of its own: verified in the batch as it
    // travels.
    Cidade c = kGeisWeb;
    // A copy, because the list of signed elements is set for this test and kGeisWeb is constant.
    c.assinados = {QStringLiteral("Rps")};
    const XmlDocument lote = XmlDocument::parse(msg);
    ASSERT_EQ(lote.root().childElements(QStringLiteral("Rps")).size(), 1);
    conferirAssinaturas(c, msg);
    // The signature is taken out before the comparison because kLote is written without one. The
    // fixed text also pins the order of the elements, the empty ones, and how characters such as
    // "<", "&" and "]]>" are escaped.
    EXPECT_EQ(normalizado(semAssinatura(msg)), QString::fromLatin1(kLote));
    conferirRpsSalvo(c);
    conferirSemSegredos();
}

// Version 1.00 in production: the path with "reforma/" and the city's alias, its own namespace, and none of the
// reform's elements; version 1.01 writes the IBS/CBS group only with a CST.
TEST_F(GeisWeb, VersoesEAmbiente)
{
    TNotaFiscal& n = nota(QStringLiteral("7"));
    n.NFSe().Tomador.IdentificacaoTomador.cNaoNIF = TNaoNIF::tnnDispensado;
    // Generated before a CST is set, so the IBS/CBS group must be missing although the version is
    // 1.01.
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(texto(documento.root(), "IBSCBS"), QStringLiteral("<ausente>"));
    EXPECT_EQ(texto(documento.root(), "TomadorServico/IdentificacaoTomador/NaoNIF"), QStringLiteral("1"));
    // A reference into the note itself: the two assignments below change what the second GerarXML
    // writes.
    TgIBSCBS& g = n.NFSe().IBSCBS.valores.trib.gIBSCBS;
    g.CST = TCSTIBSCBS::cst000;
    g.cClassTrib = QStringLiteral("000001");
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(texto(documento.root(), "IBSCBS/valores/trib/gIBSCBS/cClassTrib"), QStringLiteral("000001"));

    Cidade antiga = kGeisWeb;
    antiga.extra = QStringLiteral("Versao=1.00\nParams=AliasCidade:cidadex");
    // The list is emptied before the city changes, so note 8 is written alone under version 1.00.
    // n and g refer to the cleared note and are not used after this point.
    nfse.NotasFiscais().Clear();
    escolher(antiga);
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    // The environment is held in the component's configuration and in the provider's own; the test
    // sets both to production before generating and sending.
    nfse.Provider()->ConfigGeral().Ambiente = TZUDaTipoAmbiente::taProducao;
    TNotaFiscal& velha = nota(QStringLiteral("8"));
    documento = XmlDocument::parse(velha.GerarXML());
    EXPECT_EQ(documento.root().namespaceUri(), QStringLiteral("https://www.geisweb.net.br/xsd/envio_lote_rps.xsd"));
    // Version 1.01 writes NCM, NBS and CodigoNacional even when empty, and ProvReg as ".", so here
    // the elements themselves must be absent, not just blank.
    for (const char* ausente : {"NCM", "NBS", "CodigoNacional", "IBSCBS", "TomadorServico/Endereco/ProvReg"})
        EXPECT_EQ(texto(documento.root(), ausente), QStringLiteral("<ausente>")) << ausente;
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta("CancelaNfseResposta", notaDevolvida(QStringLiteral("301"), QStringLiteral("8"), "C")));
    nfse.CancelarNFSe(c);
    // The production path differs from kUrn in three ways: "producao" for "homologacao", then
    // "reforma", then the alias from Params.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().soapAction,
              QByteArray("urn:https://www.geisweb.net.br/producao/reforma/cidadex/webservice/GeisWebServiceImpl.php#CancelaNfse"));
}

// The town's messages each an error (its "Erro" the code, "Status" the text); an HTML page, an empty reply and a
// reply without notes are failures.
TEST_F(GeisWeb, RecusasEFalhas)
{
    nota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("EnviaLoteRpsResposta", QStringLiteral("<Msg><Erro>101</Erro><Status>CNPJ &amp; IM inválidos</Status></Msg>"
                                                                       "<Msg><Erro>102</Erro><Status>Outro</Status></Msg>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    // The order counts: the town's codes come first, as they stand in the reply, and X203 closes
    // the list because no note came back.
    EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("X203")}));
    // The "&" was escaped once in the Status text and again by resposta, and must arrive as a
    // single character.
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ & IM inválidos"));

    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Fora do ar</title></head></html>"), 503);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // X999 stands alone, so the codes 101 and 102 of the previous emission were cleared before
    // this one.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // A well-formed SOAP reply whose response element has no parameter inside. No particular code
    // is demanded below, just a failure that reports something.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, QStringLiteral("<geis:EnviaLoteRpsResponse xmlns:geis=\"urn:g\"/>"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_FALSE(codigos(nfse.WebService().Emite).isEmpty());
}

// No query by RPS: a lost reply leaves nothing the provider can ask about the RPS (the core keeps the note in
// transmission and asks the user, naming the provider, before a new RPS); nothing is sent twice here.
TEST_F(GeisWeb, RespostaPerdidaSemConsultaPorRps)
{
    nota(QStringLiteral("7"));
    atrasar(QStringLiteral("RecepcionarSincrono"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    // The refusal comes as an exception and before any request leaves, which the empty list of
    // ConsultarNFSeRps requests confirms further down.
    EXPECT_ANY_THROW(nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1")));
    // One request after the timeout: a second would risk issuing the same RPS twice.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), 1);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).isEmpty());
    conferirSemSegredos();
}

// The NFS-e query's criteria: one number (also a range of one), a range, a period; a range with dates sends none.
TEST_F(GeisWeb, ConsultaDeNotas)
{
    // esperado joins five fields of the query with "|": NumeroNfse, DtInicial, DtFinal,
    // NumeroInicial, NumeroFinal. "15||||" is a single number with the other four present and
    // empty, and "|||15|20" is a range. In the last row the elements are not written at all.
    const struct {
        const char *ini, *fim;
        bool datas;
        const char* esperado;
    } casos[] = {
        {"15", "", false, "15||||"},
        {"15", "15", false, "15||||"},
        {"15", "20", false, "|||15|20"},
        {"15", "20", true, "<ausente>|<ausente>|<ausente>|<ausente>|<ausente>"},
    };
    for (const auto& c : casos) {
        servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                           resposta("ConsultaNfseResposta", notaDevolvida(QStringLiteral("15"), QStringLiteral("7"))));
        TInfConsultaNFSe i;
        // The kind stays "by number" in all the rows, so the dates of the last one come on top of
        // a range instead of asking for a period.
        i.tpConsulta = TtpConsulta::tcPorNumero;
        i.NumeroIniNFSe = QString::fromLatin1(c.ini);
        i.NumeroFinNFSe = QString::fromLatin1(c.fim);
        if (c.datas) {
            i.DataInicial = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
            i.DataFinal = QDateTime(QDate(2025, 3, 31), QTime(0, 0));
        }
        nfse.ConsultarNFSeGenerico(i);
        ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);
        const XmlNode consulta = mensagem(QStringLiteral("ConsultarNFSe")).childByLocalName(QStringLiteral("Consulta"));
        QStringList v;
        for (const char* t : {"NumeroNfse", "DtInicial", "DtFinal", "NumeroInicial", "NumeroFinal"})
            v << texto(consulta, t);
        EXPECT_EQ(v.join(QLatin1Char('|')), QLatin1String(c.esperado)) << c.ini << "-" << c.fim;
        // The request sets no page, so the 1 is the provider's default.
        EXPECT_EQ(texto(consulta, "Pagina"), QStringLiteral("1"));
    }
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("15"));
    TInfConsultaNFSe vazia;
    // By number but with no number given: the query ends in X108 alone.
    vazia.tpConsulta = TtpConsulta::tcPorNumero;
    nfse.ConsultarNFSeGenerico(vazia);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X108")});
}

// The batch query stores each RPS it returns; none is X208. The link and the cancellation.
TEST_F(GeisWeb, LoteLinkECancelamento)
{
    nota(QStringLiteral("7"));
    // The same note renamed to an RPS. The replacement reaches each tag ending in "Nfse>", so
    // IdentificacaoNfse and NumeroNfse become IdentificacaoRps and NumeroRps as well; LinkConsulta
    // stays as it was.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("ConsultaLoteRpsResposta", QString(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))).replace(QLatin1String("Nfse>"), QLatin1String("Rps>"))));
    nfse.ConsultarLoteRps(QString(), QStringLiteral("9"));
    ASSERT_TRUE(nfse.WebService().ConsultaLoteRps.Sucesso) << primeiroErro(nfse.WebService().ConsultaLoteRps);
    EXPECT_EQ(texto(mensagem(QStringLiteral("ConsultarLote")), "Consulta/NumeroLote"), QStringLiteral("9"));
    // The inner document exists but holds no RPS, which is reported as X208 and not as an
    // unreadable reply.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11, resposta("ConsultaLoteRpsResposta", QString()));
    nfse.ConsultarLoteRps(QString(), QStringLiteral("9"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X208")});

    TInfConsultaLinkNFSe l;
    l.NumeroNFSe = QStringLiteral("301");
    nfse.ConsultarLinkNFSe(l);
    // The note's number is not enough for the link: without the CNPJ or CPF of the taker the query
    // stops at X127.
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLinkNFSe), QStringList{QStringLiteral("X127")});
    l.CnpjCpfToma = QStringLiteral("12345678909");
    servidor.responder(QStringLiteral("ConsultarLinkNFSe"), Transporte::Soap11,
                       resposta("GeraPDFNFSeResposta", QStringLiteral("<NumeroNfse>301</NumeroNfse><Link>https://geis.teste/pdf?n=301&amp;t=1</Link>")));
    nfse.ConsultarLinkNFSe(l);
    ASSERT_TRUE(nfse.WebService().ConsultaLinkNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaLinkNFSe);
    EXPECT_EQ(nfse.WebService().ConsultaLinkNFSe.Link, QStringLiteral("https://geis.teste/pdf?n=301&t=1"));
    EXPECT_EQ(filhos(mensagem(QStringLiteral("ConsultarLinkNFSe"))), QStringLiteral("CnpjCpf,Baixa"));

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    // NumeroLote stands beside the note, not inside it, and goes to the response; the "C" inside
    // the note is what marks it cancelled.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("CancelaNfseResposta", QStringLiteral("<NumeroLote>9</NumeroLote>") + notaDevolvida(QStringLiteral("301"), QStringLiteral("7"), "C")));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroLote, QStringLiteral("9"));
    // Looked up by the RPS number, 7, which ties the returned note to the one created at the start
    // of the test.
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(filhos(mensagem(QStringLiteral("CancelarNFSe"))), QStringLiteral("CnpjCpf,Cancela"));
}

// Reading: the kind by the root's name; a regime the note does not state is unknown, never "Simples"; the net
// value from the services, INSS and ISS withheld; the line break of the layout back to CR LF.
TEST_F(GeisWeb, Leitura)
{
    TNotaFiscal& n = nfse.NotasFiscais().New();
    ASSERT_TRUE(n.LerXML(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))));
    const TNFSe& r = n.NFSe();
    EXPECT_EQ(r.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(r.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retImune);
    // 100.00 of services less 1.50 of INSS and 2.00 of ISS withheld gives 96.50. The XML carries
    // no net value, so it has to be worked out while reading.
    EXPECT_EQ(r.Servico.Valores.ValorLiquidoNfse, Decimal::parse(QStringLiteral("96.50")));
    EXPECT_EQ(r.Servico.Discriminacao, QStringLiteral("Troca & revisão\r\nlinha 2"));
    EXPECT_EQ(r.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(0, 0)));

    TNotaFiscal& m = nfse.NotasFiscais().New();
    // The description mentions "Nfse" on purpose: searching the text for that word would take this
    // RPS for an issued note, while the root's name does not.
    ASSERT_TRUE(m.LerXML(QStringLiteral("<Rps><IdentificacaoRps><NumeroRps>8</NumeroRps></IdentificacaoRps><Servico><Discriminacao>"
                                        "Nfse citada</Discriminacao></Servico></Rps>")));
    EXPECT_EQ(m.NFSe().tpXML, TtpXML::txmlRPS);
    TNotaFiscal& s = nfse.NotasFiscais().New();
    // The same note with its regime cut out must read as retNenhum, not as retImune or some other
    // default.
    ASSERT_TRUE(s.LerXML(QString(notaDevolvida(QStringLiteral("302"), QStringLiteral("9"))).remove(QStringLiteral("<Regime>4</Regime>"))));
    EXPECT_EQ(s.NFSe().RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retNenhum);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
