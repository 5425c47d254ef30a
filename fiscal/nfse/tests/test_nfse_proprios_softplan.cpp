// SoftPlan against the local municipal server: the password grant (its secrets in the form's body), the signed RPS,
// cancellation and substitution under the bearer token, the query by number with the XML by NSU, and the layout.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/softplan/TNFSeSoftPlan.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDirIterator>
#include <QFile>
#include <QUrlQuery>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The entry names no signed element, since this provider signs a different root for the RPS, the
// cancellation and the substitute. Tests that check a signature get a copy from assinando() with
// the element filled in.
const Cidade kSoftPlan{.nome = "SoftPlan", .provedor = "SoftPlan", .classe = "TZUDaNFSeProviderSoftPlan"};
// These keys serve both to queue a reply with responder() and to read the recorded requests back
// with pedidos(), so the two must match to the letter. They join the service's name and its path.
const QString kToken = QStringLiteral("GerarToken/autenticacao/oauth/token");
const QString kEmissao = QStringLiteral("GerarNFSe/processamento/notas/processa");
const QString kCancelamento = QStringLiteral("CancelarNFSe/cancelamento/notas/cancela");
const QString kSubstituicao = QStringLiteral("SubstituirNFSe/processamento/notas/processa-substituta");
// A value this distinctive lets semToken() look for it in raw file bytes with no chance match.
constexpr const char* kTokenDado = "tok-eyJhbGciOi-softplan";
// The AEDF number travels in the signed RPS and is printed on the note: it is no secret of the issuer.
constexpr const char* kAedf = "123456";

// The number fills both numeroSerie and the verification code, so "301" also yields "CV301". The
// identificacao carries the RPS number by which a reply is matched to a loaded note. What is
// passed as extra goes in unescaped just before the closing tag, so it must be well-formed XML.
QString notaDevolvida(const char* numero, const char* rps, const char* extra = "")
{
    // The amounts and the semicolon are what Leiaute relies on: 50.00 of tax against a total of
    // 1000.00 gives the net 950, and "linha 1;linha 2" gives two lines. Change them here and the
    // expectations there must follow.
    return QStringLiteral("<xmlNfpse><numeroSerie>%1</numeroSerie><codigoVerificacao>CV%1</codigoVerificacao><dataEmissao>2025-03-05"
                          "</dataEmissao><identificacao>%2</identificacao><valorISSQN>50.00</valorISSQN><valorTotalServicos>1000.00"
                          "</valorTotalServicos><razaoSocialTomador>Cliente &amp; Cia</razaoSocialTomador><dadosAdicionais>linha 1;linha 2"
                          "</dadosAdicionais>%3</xmlNfpse>")
        .arg(QLatin1String(numero), QLatin1String(rps), QLatin1String(extra));
}

// The unsigned document expected for nota("7"). The rate 5 is written as the fraction 0.0500, item
// amounts have four decimals while the totals and the quantity have two, "Revisão" loses its
// accent, and cfps and cst are present though empty. The elements stand in alphabetical order,
// inside the item as well.
constexpr const char* kRps =
    "<xmlProcessamentoNfpse><bairroTomador>Centro</bairroTomador><baseCalculo>100.00</baseCalculo><cfps/><codigoMunicipioTomador>"
    "3106200</codigoMunicipioTomador><codigoPostalTomador>30110-000</codigoPostalTomador><dataEmissao>2025-03-05</dataEmissao>"
    "<emailTomador>cliente@exemplo.com.br</emailTomador><identificacao>7</identificacao><identificacaoTomador>12345678909"
    "</identificacaoTomador><itensServico><itemServico><aliquota>0.0500</aliquota><baseCalculo>100.0000</baseCalculo><cst/>"
    "<descricaoServico>Revisao &amp; &lt;troca&gt;</descricaoServico><idCNAE>45200</idCNAE><quantidade>1.00</quantidade><valorTotal>"
    "100.0000</valorTotal><valorUnitario>100.0000</valorUnitario></itemServico></itensServico><logradouroTomador>Rua A"
    "</logradouroTomador><numeroAEDF>123456</numeroAEDF><numeroEnderecoTomador>10</numeroEnderecoTomador><razaoSocialTomador>"
    "Cliente D'Avila &amp; Filhos</razaoSocialTomador><ufTomador>MG</ufTomador><valorISSQN>5.00</valorISSQN><valorTotalServicos>"
    "100.00</valorTotalServicos></xmlProcessamentoNfpse>";

// Fixture for the SoftPlan tests: it selects the city, builds a note whose figures agree with
// kRps, queues token grants and searches the saved files for the token.
class SoftPlan : public CidadeTeste {
protected:
    void SetUp() override
    {
        escolher(kSoftPlan);
        // The number set here comes out as numeroAEDF in the RPS and as the last part of the
        // address that fetches a note's XML. Without it a cancellation is refused.
        nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = QString::fromLatin1(kAedf);
    }
    // Adds to the base note one service item with the values kRps expects, so a change here needs
    // the same change there. The reference returned lets a test go on altering the note, as
    // Leiaute does.
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        n.NFSe().Servico.Valores.BaseCalculo = Decimal::parse(u"100");
        TItemServicoCollectionItem& i = n.NFSe().Servico.ItemServico.New();
        i.Descricao = QStringLiteral("Revisão & <troca>");
        i.Aliquota = Decimal::parse(u"5");
        // With a quantity of 1, the base, the unit price and the total are the same 100, and the
        // 5% rate on it agrees with the valorISSQN of 5.00 in kRps.
        i.BaseCalculo = i.ValorUnitario = i.ValorTotal = Decimal::parse(u"100");
        i.Quantidade = Decimal::parse(u"1");
        i.CodigoCnae = QStringLiteral("45200");
        return n;
    }
    // Queues a successful grant. It has to run before the call that needs the token, because the
    // request is answered from what was queued.
    void comToken() { servidor.responder(kToken, Transporte::Json, QStringLiteral("{\"access_token\":\"%1\"}").arg(QLatin1String(kTokenDado))); }
    // Reads the files under the test folder, subfolders included, as raw bytes, so the format of a
    // file does not matter. It returns void because ASSERT_TRUE needs that; a file that cannot be
    // opened ends this helper but not the test that called it.
    void semToken()
    {
        QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(f.readAll().contains(kTokenDado)) << f.fileName().toStdString();
        }
    }
    // Works on a copy, so the shared kSoftPlan stays without signed elements for the checks that
    // take it as it is, such as conferirRpsSalvo().
    Cidade assinando(const char* elemento) const
    {
        Cidade c = kSoftPlan;
        c.assinados = {QString::fromLatin1(elemento)};
        return c;
    }
};

// The grant: Basic of the client, the user, password and client in the form's body (none in the address); its
// token on the signed RPS; the note of the reply filed under its RPS; no secret nor token in a saved file.
TEST_F(SoftPlan, TokenEEmissao)
{
    nota(QStringLiteral("7"));
    comToken();
    servidor.responder(kEmissao, Transporte::Xml, notaDevolvida("301", "7"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("CV301"));
    const TNFSe& n = nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe();
    EXPECT_EQ(n.Numero, QStringLiteral("301"));
    // Still one note: the reply was merged into the RPS already loaded, matched by its
    // identificacao of 7, instead of being added beside it.
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);

    const testing::PedidoMunicipal t = servidor.pedidos(kToken).last();
    EXPECT_EQ(t.metodo, QByteArray("POST"));
    EXPECT_TRUE(t.consulta.isEmpty()) << t.consulta.toStdString();
    EXPECT_TRUE(t.contentType.startsWith("application/x-www-form-urlencoded"));
    // A form body has the same key=value&key=value syntax as an address's query, so QUrlQuery can
    // take it apart.
    const QUrlQuery form(QString::fromUtf8(t.corpo));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("password"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("username")), QString::fromLatin1(kUsuarioTeste));
    // FullyDecoded is needed because the default decoding may leave some characters
    // percent-encoded, and the comparison is with the plain password.
    EXPECT_EQ(form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QString::fromLatin1(kSenhaTeste));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("client_secret"), QUrl::FullyDecoded), QString::fromLatin1(kFraseTeste));
    // The client's secret travels twice, in this header after the access key and a colon, and in
    // the form as client_secret; both places are checked.
    EXPECT_EQ(t.cabecalho("Authorization"),
              "Basic " + QByteArray(QByteArray(kChaveAcessoTeste) + ':' + QByteArray(kFraseTeste)).toBase64());
    EXPECT_EQ(nfse.WebService().GerarToken.Token, QString::fromLatin1(kTokenDado));

    const testing::PedidoMunicipal p = servidor.pedidos(kEmissao).last();
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray("Bearer ") + kTokenDado);
    EXPECT_TRUE(p.contentType.startsWith("application/xml"));
    EXPECT_FALSE(p.corpo.contains('\n'));
    const QString enviado = QString::fromUtf8(p.corpo);
    // The signature is verified on the text exactly as it was sent. It is then cut out, since kRps
    // holds the document without one.
    conferirAssinaturas(assinando("xmlProcessamentoNfpse"), enviado);
    EXPECT_EQ(normalizado(semAssinatura(enviado)), normalizado(QString::fromLatin1(kRps)));
    conferirRpsSalvo(kSoftPlan);
    conferirSemSegredos();
    semToken();
}

// The grant's and the services' refusals: a JSON error, a reply that is no JSON, a note's "message", a JSON error
// to the RPS, a page; a token the service no longer takes is fetched again and the call goes once more.
TEST_F(SoftPlan, RecusasEToken)
{
    servidor.responder(kToken, Transporte::Json, QStringLiteral("{\"error\":\"invalid_grant\",\"error_description\":\"Senha inválida\"}"));
    nfse.GerarToken();
    EXPECT_EQ(codigos(nfse.WebService().GerarToken), QStringList{QStringLiteral("X999")});
    // A refused grant keeps the general code X999 and puts the service's description in Correcao.
    // A JSON error to the RPS, further down, brings its own code, E10.
    EXPECT_EQ(nfse.WebService().GerarToken.Erros[0].Correcao, QStringLiteral("Senha inválida"));
    servidor.responder(kToken, Transporte::Xml, QStringLiteral("<!DOCTYPE html><html><head><title>x</title></head></html>"));
    nfse.GerarToken();
    EXPECT_FALSE(nfse.WebService().GerarToken.Sucesso);

    nota(QStringLiteral("7"));
    comToken();
    // The root is the same as that of an issued note, so the message element is what tells this
    // refusal from a success.
    servidor.responder(kEmissao, Transporte::Xml, QStringLiteral("<xmlNfpse><message>RPS &amp; AEDF inválidos</message></xmlNfpse>"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 1);
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("RPS & AEDF inválidos"));
    // A refusal must leave the loaded RPS without a number, or it would pass for an issued note.
    EXPECT_TRUE(nfse.NotasFiscais().Items(0).NFSe().Numero.isEmpty());

    servidor.responder(kEmissao, Transporte::Json, QStringLiteral("{\"error\":\"E10\",\"error_description\":\"Duplicada\"}"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("E10")});
    servidor.responder(kEmissao, Transporte::Xml, QStringLiteral("Service Unavailable"), 503);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);

    // The order queued is the order played: the RPS meets a 401, a new token is granted, and the
    // repeated RPS gets note 301. Both replies under kEmissao are used up by the single Emitir
    // below.
    servidor.responder(kEmissao, Transporte::Json, QStringLiteral("{\"error\":\"invalid_token\"}"), 401);
    comToken();
    servidor.responder(kEmissao, Transporte::Xml, notaDevolvida("301", "7"));
    // Counted before the call because the server also keeps the earlier grants, refused ones
    // included. The check is therefore on the difference, exactly one more.
    const int tokens = int(servidor.pedidos(kToken).size());
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(servidor.pedidos(kToken).size(), tokens + 1);
}

// No query by RPS: a lost reply is left to the user (the core asks, naming the provider); nothing sent twice.
TEST_F(SoftPlan, RespostaPerdidaSemConsultaPorRps)
{
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    comToken();
    atrasar(kEmissao);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // Here the call throws instead of filling the response's error list, so a caller has to look
    // at ServicosDisponibilizados first or be ready to catch.
    EXPECT_ANY_THROW(nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_EQ(servidor.pedidos(kEmissao).size(), 1);
}

// The cancellation's checks in order, its document signed; inside a substitution nothing of it is signed or sent,
// and the next cancellation is signed again.
TEST_F(SoftPlan, CancelamentoESubstituicao)
{
    comToken();
    // The same request is filled in one field at a time, so each refusal shows the next check:
    // X110 while the reason is missing, then the missing AEDF, then X117 while the verification
    // code is missing.
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    c.MotCancelamento = QStringLiteral("Erro <grave> & ]]> na nota");
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
    nfse.CancelarNFSe(c);
    EXPECT_FALSE(codigos(nfse.WebService().CancelaNFSe).isEmpty());
    // Must be put back before going on, as the cancellation sent further down carries it in
    // nuAedf.
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = QString::fromLatin1(kAedf);
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X117")});
    c.CodVerificacao = QStringLiteral("CV301");
    // Loaded so that the reply, whose identificacao is 7, has a note to be matched with. The count
    // of 1 and the lookup by RPS below depend on it.
    nota(QStringLiteral("7"));
    servidor.responder(kCancelamento, Transporte::Xml,
                       notaDevolvida("301", "7", "<dataCancelamento>2025-03-06</dataCancelamento><motivoCancelamento>Erro</motivoCancelamento>"));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.DataCanc, QDateTime(QDate(2025, 3, 6), QTime(0, 0)));
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero, QStringLiteral("301"));
    const QString pedido = QString::fromUtf8(servidor.pedidos(kCancelamento).last().corpo);
    conferirAssinaturas(assinando("xmlCancelamentoNfpse"), pedido);
    const XmlDocument d = XmlDocument::parse(pedido);
    EXPECT_EQ(filhos(d.root()), QStringLiteral("motivoCancelamento,nuAedf,nuNotaFiscal,codigoVerificacao,Signature"));
    // The reason mixes markup characters with the end mark of a CDATA section; reading it back
    // whole shows that it was escaped and did not break the document.
    EXPECT_EQ(textoEm(d.root(), "motivoCancelamento"), QStringLiteral("Erro <grave> & ]]> na nota"));

    // The substitution: the replaced note's number in the signed substitute, no cancellation of its own.
    nfse.NotasFiscais().Items(0).NFSe().NfseSubstituida = QStringLiteral("301");
    servidor.responder(kSubstituicao, Transporte::Xml, notaDevolvida("302", "7"));
    nfse.SubstituirNFSe(QStringLiteral("301"), QStringLiteral("CV301"), QStringLiteral("1"), QStringLiteral("Erro"));
    const TNFSeSubstituiNFSeResponse& s = nfse.WebService().SubstituiNFSe;
    ASSERT_TRUE(s.Sucesso) << primeiroErro(s);
    EXPECT_EQ(s.NumeroNota, QStringLiteral("302"));
    // The one request is the accepted cancellation above. The count thus shows both that the
    // substitution sent none and that the three refused attempts stopped before reaching the
    // server.
    EXPECT_EQ(servidor.pedidos(kCancelamento).size(), 1);
    const QString substituta = QString::fromUtf8(servidor.pedidos(kSubstituicao).last().corpo);
    conferirAssinaturas(assinando("xmlProcessamentoNfpseSubstituta"), substituta);
    const XmlDocument sd = XmlDocument::parse(substituta);
    EXPECT_EQ(textoEm(sd.root(), "nuNotaFiscal"), QStringLiteral("301"));
    // The substitute's item carries its description alone, whereas the item of a plain RPS in kRps
    // has eight elements.
    EXPECT_EQ(filhos(sd.root().childByLocalName(QStringLiteral("itensServico")).childByLocalName(QStringLiteral("itemServico"))),
              QStringLiteral("descricaoServico"));
    // The setting lives in the provider and outlasts the call, so it has to be on again after a
    // substitution; the cancellation that follows proves it on a real request.
    EXPECT_TRUE(nfse.Provider()->ConfigAssinar().CancelarNFSe);
    servidor.responder(kCancelamento, Transporte::Xml, notaDevolvida("302", "7"));
    nfse.CancelarNFSe(c);
    conferirAssinaturas(assinando("xmlCancelamentoNfpse"), QString::fromUtf8(servidor.pedidos(kCancelamento).last().corpo));
    conferirSemSegredos();
}

// The query by number reads the service's JSON (its first note) and fetches the note's XML by its NSU.
TEST_F(SoftPlan, ConsultaPorNumeroEXmlPorNsu)
{
    comToken();
    // The id 55 is the value that links the two calls: it becomes the NSU in the next address,
    // /xml/55/123456, followed by the AEDF number from SetUp.
    servidor.responder(QStringLiteral("ConsultarNFSe/consultas/notas/numero/301"), Transporte::Json,
                       QStringLiteral("{\"notas\":[{\"id\":55,\"cdVerificacao\":\"CV301\",\"numero\":301,\"dataEmissao\":"
                                      "\"2025-03-05T10:00:00\"}]}"));
    servidor.responder(QStringLiteral("ConsultarDFe/consultas/notas/xml/55/123456"), Transporte::Xml, notaDevolvida("301", "7"));
    TInfConsultaNFSe i;
    i.tpConsulta = TtpConsulta::tcPorNumero;
    i.NumeroIniNFSe = QStringLiteral("301");
    nfse.ConsultarNFSeGenerico(i);
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("CV301"));
    // The hour shows that the date comes from the JSON, because the note's XML gives the day
    // alone.
    EXPECT_EQ(r.Data, QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    EXPECT_TRUE(r.XmlRetorno().contains(QLatin1String("<numeroSerie>301</numeroSerie>")));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarDFe/consultas/notas/xml/55/123456")).last().metodo, QByteArray("GET"));

    // A negative NSU is refused with X128.
    nfse.ConsultarDFe(-1);
    EXPECT_EQ(codigos(nfse.WebService().ConsultarDFe), QStringList{QStringLiteral("X128")});
}

// The layout: the kind by the root's name, the derived amounts, the production flag, the items' descriptions, the
// line-break mark; the substitute with a number that is not one.
TEST_F(SoftPlan, Leiaute)
{
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    // An item put in beforehand: the XML read next has no itensServico, and the count of 1 below
    // shows that reading then leaves the existing items alone.
    lida.NFSe().Servico.ItemServico.New();
    ASSERT_TRUE(lida.LerXML(notaDevolvida("301", "7")));
    const TNFSe& r = lida.NFSe();
    EXPECT_EQ(r.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(r.Servico.Valores.ValorIssRetido, Decimal::parse(u"50"));
    // Derived, as the XML has no net amount: 1000.00 less the 50.00 of valorISSQN, which is read
    // as tax withheld.
    EXPECT_EQ(r.Servico.Valores.ValorLiquidoNfse, Decimal::parse(u"950"));
    EXPECT_EQ(r.Servico.Valores.ValorTotalNotaFiscal, Decimal::parse(u"1000"));
    EXPECT_EQ(r.Producao, TnfseSimNao::snSim);
    EXPECT_EQ(r.OutrasInformacoes, QStringLiteral("linha 1\r\nlinha 2"));
    EXPECT_EQ(r.Servico.ItemServico.Count(), 1);

    TNotaFiscal& itens = nfse.NotasFiscais().New();
    // The text "xmlNfpse" inside an element is deliberate bait: a search of the whole document
    // would take this RPS for an issued note, while the root's name gives the right kind.
    ASSERT_TRUE(itens.LerXML(QStringLiteral("<xmlProcessamentoNfpse><identificacao>8</identificacao><paisTomador>1058</paisTomador>"
                                            "<cfps>9201</cfps><texto>xmlNfpse</texto><itensServico><itemServico><codigoCNAE>4520</codigoCNAE>"
                                            "<descricaoCNAE>Oficina</descricaoCNAE><descricaoServico>Troca</descricaoServico><aliquota>"
                                            "0.0500</aliquota></itemServico></itensServico></xmlProcessamentoNfpse>")));
    EXPECT_EQ(itens.NFSe().tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(itens.NFSe().Servico.CFPS, QStringLiteral("9201"));
    EXPECT_EQ(itens.NFSe().Tomador.Endereco.CodigoPais, 1058);
    ASSERT_EQ(itens.NFSe().Servico.ItemServico.Count(), 1);
    // The activity's code and description are put in brackets on a line of their own before the
    // service's description.
    EXPECT_EQ(itens.NFSe().Servico.ItemServico[0].Descricao, QStringLiteral("(4520 - Oficina)\r\nTroca"));
    EXPECT_EQ(itens.NFSe().Servico.ItemServico[0].Aliquota, Decimal::parse(u"0.05"));

    TNotaFiscal& n = nota(QStringLiteral("9"));
    // A filled NfseSubstituida is what turns the RPS into a substitute, even when its content is
    // not numeric; nuNotaFiscal then falls back to 0. The telephone below keeps its digits alone.
    n.NFSe().NfseSubstituida = QStringLiteral("A-1");
    n.NFSe().Tomador.Contato.Telefone = QStringLiteral("(31) 3333-4444");
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(documento.root().localName(), QStringLiteral("xmlProcessamentoNfpseSubstituta"));
    EXPECT_EQ(textoEm(documento.root(), "nuNotaFiscal"), QStringLiteral("0"));
    EXPECT_EQ(textoEm(documento.root(), "telefoneTomador"), QStringLiteral("3133334444"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
