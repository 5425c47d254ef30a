// SigISSWeb against the local municipal server: the login's bearer token on every call, the RPS posted as its own
// XML, the query by RPS that settles a lost reply, the cancellation by path, and the layout's RPS and note.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/sigissweb/TNFSeSigISSWeb.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDirIterator>
#include <QFile>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The same value goes to escolher and to conferirRpsSalvo, so the component under test and the
// check of the saved RPS work from one set of names.
const Cidade kSigISSWeb{.nome = "SigISSWeb", .provedor = "SigISSWeb", .classe = "TZUDaNFSeProviderSigISSWeb"};
// A path is the key under which the local server holds its scripted replies and lists the requests
// it got, so responder and pedidos must be given the same string.
const QString kLogin = QStringLiteral("GerarToken/rest/login");
const QString kEmissao = QStringLiteral("GerarNFSe/rest/nfes");
// The "Bearer " prefix is part of the value: the login answers with it, the component keeps it,
// and the Authorization header is compared with the whole. semToken repeats the part after the
// prefix as a literal, so the two change together.
constexpr const char* kToken = "Bearer eyJ0b2tlbi1kYS1wcmVmZWl0dXJh";

// The note as the service returns it.
QString notaDevolvida(const char* numero, const char* rps, const char* extra = "")
{
    // %1 serves twice, so "301" gives the number 301 and the code CV301; extra lands just before
    // the "erros" group. That group reports code 0, so a successful reply also exercises the rule
    // that this message is no error. The amounts vary in decimals on purpose of the reader test:
    // "9876,5" has one, "500" none, and 5% of 9876.50 is 493.825, given here as 493,83.
    return QStringLiteral("<notafiscal><numero_nf>%1</numero_nf><serie>E</serie><codigo>CV%1</codigo><data_emissao>05/03/2025"
                          "</data_emissao><rps>%2</rps><serie_rps>A</serie_rps><valor_nf>9876,5</valor_nf><deducao>0,00</deducao>"
                          "<iss_retido>S</iss_retido><aliq_iss>5,00</aliq_iss><valor_iss>493,83</valor_iss><bc_pis>500</bc_pis><bc_inss>0"
                          "</bc_inss><descricao>Troca|revisão</descricao><cnpj_cpf_destinatario>12345678909</cnpj_cpf_destinatario>"
                          "<exterior_dest>0</exterior_dest><razao_social_destinatario>Cliente &amp; Cia</razao_social_destinatario>%3"
                          "<erros><erro><codigo>0</codigo><descricao>Operação concluída com sucesso</descricao></erro></erros></notafiscal>")
        .arg(QLatin1String(numero), QLatin1String(rps), QLatin1String(extra));
}

// The RPS of the test's note as the layout's table gives it.
constexpr const char* kNotaFiscal =
    "<notafiscal><cnpj_cpf_prestador>11222333000181</cnpj_cpf_prestador><exterior_dest>0</exterior_dest><cnpj_cpf_destinatario>"
    "12345678909</cnpj_cpf_destinatario><pessoa_destinatario>F</pessoa_destinatario><ie_destinatario/><im_destinatario/>"
    "<razao_social_destinatario>Cliente D'Avila &amp; Filhos</razao_social_destinatario><endereco_destinatario>Rua A"
    "</endereco_destinatario><numero_ende_destinatario>10</numero_ende_destinatario><complemento_ende_destinatario/>"
    "<bairro_destinatario>Centro</bairro_destinatario><cep_destinatario>30110-000</cep_destinatario><cidade_destinatario/>"
    "<uf_destinatario>MG</uf_destinatario><pais_destinatario/><email_destinatario>cliente@exemplo.com.br</email_destinatario>"
    "<valor_nf>100,00</valor_nf><deducao>0,00</deducao><valor_servico>95,00</valor_servico><data_emissao>05/03/2025</data_emissao>"
    "<forma_de_pagamento/><descricao>Conserto &amp; revisao &lt;motor&gt; ]]&gt; \"ok\"</descricao><id_codigo_servico>01.01"
    "</id_codigo_servico><cancelada>N</cancelada><iss_retido>N</iss_retido><aliq_iss>5,00</aliq_iss><valor_iss>5,00</valor_iss>"
    "<bc_pis>0,00</bc_pis><aliq_pis>0,00</aliq_pis><valor_pis>0,00</valor_pis><bc_cofins>0,00</bc_cofins><aliq_cofins>0,00"
    "</aliq_cofins><valor_cofins>0,00</valor_cofins><bc_csll>0,00</bc_csll><aliq_csll>0,00</aliq_csll><valor_csll>0,00</valor_csll>"
    "<bc_irrf>0,00</bc_irrf><aliq_irrf>0,00</aliq_irrf><valor_irrf>0,00</valor_irrf><bc_inss>0,00</bc_inss><aliq_inss>0,00"
    "</aliq_inss><valor_inss>0,00</valor_inss><sistema_gerador>Kiv-1.0</sistema_gerador><serie_rps>A</serie_rps><rps>7</rps>"
    "<codigo_nbs/><exterior_prestacao_servico>0</exterior_prestacao_servico><pais_local_prest/><cidade_local_prest/>"
    "<uf_local_prest/></notafiscal>";

// Adds to the common fixture what this provider needs: the formatted user, a note whose fields
// match kNotaFiscal, the scripted login and the search for the token in the saved files.
class SigISSWeb : public CidadeTeste {
protected:
    void SetUp() override
    {
        escolher(kSigISSWeb);
        // The user is set with its punctuation because the login must send the digits alone:
        // "123.456.789-09" is expected as "12345678909" in TokenEEmissao.
        nfse.Configuracoes().Geral().Emitente.WSUser = QStringLiteral("123.456.789-09");
    }
    // Returns a reference to the note the component holds, so a test may change fields after the
    // call and the next GerarXML or Emitir sees them.
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        // The person kind becomes "F" in pessoa_destinatario of kNotaFiscal.
        n.NFSe().Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
        // 95 differs from the 100 of the gross value so that the expected XML tells them apart:
        // valor_nf is 100,00 and valor_servico is 95,00.
        n.NFSe().Servico.Valores.ValorLiquidoNfse = Decimal::parse(u"95");
        n.NFSe().verAplic = QStringLiteral("Kiv-1.0");
        return n;
    }
    // Parses what the writer produced. The document is stored in the fixture instead of a local
    // variable, so it outlives this call; a second call replaces it, and the caller must take the
    // new root.
    XmlNode escrito(TNotaFiscal& n)
    {
        documento = XmlDocument::parse(n.GerarXML());
        return documento.root();
    }
    // Scripts a login reply that is the bare token text, although it is announced as JSON. It must
    // be called before the emission or cancellation that needs a token.
    void comLogin() { servidor.responder(kLogin, Transporte::Json, QString::fromLatin1(kToken)); }
    // No saved file holds the token.
    void semToken()
    {
        // Walks the test's folder with its subfolders, since a saved request or reply may be in
        // either.
        QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // ASSERT_TRUE returns from this helper alone, so a file that can't be opened marks the
            // test as failed but doesn't stop the test body.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The token is searched for without its "Bearer " prefix, so a copy saved with the
            // prefix stripped is found too.
            EXPECT_FALSE(f.readAll().contains("eyJ0b2tlbi1kYS1wcmVmZWl0dXJh")) << f.fileName().toStdString();
        }
    }
};

// The login first (JSON by the writer: the user's digits and the password), its bearer on the posted RPS (one line
// after its ISO-8859-1 declaration, in that code page); the note of the reply read into the RPS's note and saved.
TEST_F(SigISSWeb, TokenEEmissao)
{
    nota(QStringLiteral("7"));
    comLogin();
    // Both replies are scripted before Emitir, because the login and the post happen inside that
    // single call.
    servidor.responder(kEmissao, Transporte::Xml, notaDevolvida("301", "7"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    // A reference to the component's own response, which the next emission fills again; its values
    // belong to the latest call.
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("CV301"));
    EXPECT_EQ(r.SerieNota, QStringLiteral("E"));
    // The reply's "05/03/2025" is day first, so it is 5 March, and with no time given it reads as
    // midnight.
    EXPECT_EQ(r.Data, QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    const TNFSe& n = nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe();
    EXPECT_EQ(n.Numero, QStringLiteral("301"));
    EXPECT_EQ(n.CodigoVerificacao, QStringLiteral("CV301"));
    // The returned note was matched to RPS 7 and merged into it; a count of 2 would mean it had
    // been added beside the RPS.
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);

    const testing::PedidoMunicipal t = servidor.pedidos(kLogin).last();
    EXPECT_EQ(t.metodo, QByteArray("POST"));
    EXPECT_TRUE(t.contentType.startsWith("application/json"));
    // Compared byte for byte, which fixes the order of the keys and the absence of blanks. The
    // angle brackets and the ampersand of the password go as they are, since JSON needs no escape
    // for them.
    EXPECT_EQ(t.corpo, QByteArray(R"({"login":"12345678909","senha":"S3nh@<Secreta>&"})"));
    // The login is the call that obtains the token, so it goes without the header that the other
    // calls carry.
    EXPECT_TRUE(t.cabecalho("Authorization").isEmpty());
    EXPECT_EQ(nfse.WebService().GerarToken.Token, QString::fromLatin1(kToken));

    const testing::PedidoMunicipal p = servidor.pedidos(kEmissao).last();
    EXPECT_EQ(p.metodo, QByteArray("POST"));
    EXPECT_TRUE(p.contentType.startsWith("text/xml"));
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray(kToken));
    // The root must follow the declaration directly, with no line break between them; the next
    // check extends this to the whole body.
    EXPECT_TRUE(p.corpo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><notafiscal>"));
    EXPECT_FALSE(p.corpo.contains('\n'));
    // The body is decoded as Latin-1 to match the code page it declares. Both sides pass through
    // normalizado, as the body has a declaration that kNotaFiscal lacks.
    EXPECT_EQ(normalizado(QString::fromLatin1(p.corpo)), normalizado(QString::fromLatin1(kNotaFiscal)));
    conferirRpsSalvo(kSigISSWeb);
    conferirSemSegredos();
    semToken();
}

// The token is fetched once; a call the service refuses as unauthorised gets a new token and goes once more.
TEST_F(SigISSWeb, TokenRenovado)
{
    nota(QStringLiteral("7"));
    comLogin();
    servidor.responder(kEmissao, Transporte::Xml, notaDevolvida("301", "7"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    // The 401 is scripted ahead of the good reply for the same path, so the first post of this
    // emission is refused and its repetition gets note 302.
    servidor.responder(kEmissao, Transporte::Xml, QStringLiteral("Token expirado"), 401);
    comLogin();
    servidor.responder(kEmissao, Transporte::Xml, notaDevolvida("302", "7"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    // The first emission makes one login and one post. The second reuses the token, is refused,
    // logs in again and posts again, which gives 2 logins and 3 posts.
    EXPECT_EQ(servidor.pedidos(kLogin).size(), 2);
    EXPECT_EQ(servidor.pedidos(kEmissao).size(), 3);

    // A login the service refuses: nothing is posted, and the emission says why.
    nfse.WebService().GerarToken.Clear();
    // The token was cleared above, so the next emission has to log in, and this time the login
    // answers with an error group instead of a token.
    servidor.responder(kLogin, Transporte::Xml,
                       QStringLiteral("<a><erros><erro><codigo>L1</codigo><descricao>Senha inválida</descricao></erro></erros></a>"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // The login's own code L1 doesn't reach the emission: it reports X999, and the login's text is
    // carried in the description checked next.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_TRUE(nfse.WebService().Emite.Erros[0].Descricao.contains(QStringLiteral("Senha inválida")));
    // Still the 3 posts counted before the refused login.
    EXPECT_EQ(servidor.pedidos(kEmissao).size(), 3);
}

// The login's replies: a plain text with "Bearer" is the token whole; one without is an error with no code and the
// text as its description.
TEST_F(SigISSWeb, RespostasDoLogin)
{
    // The reply is announced as JSON but is plain text, so the text itself must decide: it has no
    // "Bearer" and becomes the error.
    servidor.responder(kLogin, Transporte::Json, QStringLiteral("Usuário bloqueado"));
    nfse.GerarToken();
    const TNFSeGerarTokenResponse& r = nfse.WebService().GerarToken;
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, QString());
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("Usuário bloqueado"));
    // The refused text must not be left in Token, where a later call would send it as a
    // credential.
    EXPECT_TRUE(r.Token.isEmpty());

    // The token can also come wrapped in XML, inside "descricao", the same element name that holds
    // the message in an error. Here the "Bearer" in the text marks it as a token.
    servidor.responder(kLogin, Transporte::Xml, QStringLiteral("<retorno><descricao>%1</descricao></retorno>").arg(QLatin1String(kToken)));
    nfse.GerarToken();
    EXPECT_TRUE(nfse.WebService().GerarToken.Sucesso);
    EXPECT_EQ(nfse.WebService().GerarToken.Token, QString::fromLatin1(kToken));
    semToken();
}

// The town's messages each an error (its "Operação concluída com sucesso" ignored); a refusal loads nothing; a reply
// that is no note, a page and a 5xx are failures.
TEST_F(SigISSWeb, RecusasEFalhas)
{
    nota(QStringLiteral("7"));
    comLogin();
    // Three entries are sent and two are expected: E1 with its escaped ampersand decoded, code 0
    // dropped, and E2 kept even though it has no description.
    servidor.responder(kEmissao, Transporte::Xml,
                       QStringLiteral("<notafiscal><erros><erro><codigo>E1</codigo><descricao>CNPJ &amp; IM inválidos</descricao></erro>"
                                      "<erro><codigo>0</codigo><descricao>Operação concluída com sucesso</descricao></erro><erro><codigo>E2"
                                      "</codigo></erro></erros></notafiscal>"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ & IM inválidos"));
    // The RPS must stay without a number after a refusal, because a number would mark it as a note
    // the town has issued.
    EXPECT_TRUE(nfse.NotasFiscais().Items(0).NFSe().Numero.isEmpty());

    // Neither an error nor a note is in this reply, so it can't count as success; it gets X203,
    // distinct from the X999 of a transport failure.
    servidor.responder(kEmissao, Transporte::Xml, QStringLiteral("<notafiscal/>"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});
    servidor.responder(kEmissao, Transporte::Xml, QStringLiteral("<!DOCTYPE html><html><head><title>Fora</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // With an empty body there is no text to report, and the test asks just that the emission
    // isn't taken as a success.
    servidor.responder(kEmissao, Transporte::Xml, QString(), 500);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);

    // The posts are counted before the second RPS is added, so the comparison below shows that the
    // X003 refusal happens before anything is sent.
    const int enviados = int(servidor.pedidos(kEmissao).size());
    // The component now holds two RPS, 7 and 8. This service takes a single note per post, so the
    // emission is refused as a whole and neither goes.
    nota(QStringLiteral("8"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
    EXPECT_EQ(servidor.pedidos(kEmissao).size(), enviados);
}

// The reply to the emission is lost after the town took it: the query by RPS finds the note, and the RPS was sent
// once.
TEST_F(SigISSWeb, RespostaPerdidaConsultaPorRps)
{
    EXPECT_TRUE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    comLogin();
    // The request still reaches the server and is recorded, but its reply comes too late. The
    // component can't know whether the note was issued and reports X999.
    atrasar(kEmissao);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // The RPS number and series are segments of the path, 7 and A; the third argument of the query
    // doesn't appear in it.
    const QString consulta = QStringLiteral("ConsultarNFSeRps/rest/nfes/pegaxml/7/serierps/A");
    servidor.responder(consulta, Transporte::Xml, notaDevolvida("301", "7"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.NumeroRps, QStringLiteral("7"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("CV301"));
    // The number found by the query is written to the RPS already held, which settles the emission
    // that had ended in doubt.
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero, QStringLiteral("301"));
    // A second post could make the town issue another note for the same RPS, so neither the
    // timeout nor the query may repeat it.
    EXPECT_EQ(servidor.pedidos(kEmissao).size(), 1);
    const testing::PedidoMunicipal p = servidor.pedidos(consulta).last();
    EXPECT_EQ(p.metodo, QByteArray("GET"));
    EXPECT_TRUE(p.corpo.isEmpty());
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray(kToken));
    // The reply had no cancellation elements, so the date stays invalid; that is how a caller
    // tells a live note from a cancelled one.
    EXPECT_FALSE(r.Cancelamento.DataHora.isValid());

    // A cancelled note brings its date and reason; a series is required.
    servidor.responder(consulta, Transporte::Xml,
                       notaDevolvida("301", "7", "<cancelada>S</cancelada><data_canc>06/03/2025</data_canc><motivo_canc>Erro</motivo_canc>"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps.Cancelamento.DataHora, QDateTime(QDate(2025, 3, 6), QTime(0, 0)));
    EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps.Cancelamento.Motivo, QStringLiteral("Erro"));
    // Without a series the path would have an empty segment, so the query stops with X103.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QString(), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X103")});
    conferirSemSegredos();
}

// The cancellation's checks in order, and its path: each value one segment, the reason's blanks as "%20" and its
// "/" encoded.
TEST_F(SigISSWeb, Cancelamento)
{
    comLogin();
    // One request is filled field by field, so each call gets past the previous check and meets
    // the next: number X108, series X112, reason X110.
    TInfCancelamento c;
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X108")});
    c.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X112")});
    c.SerieNFSe = QStringLiteral("E");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    c.MotCancelamento = QStringLiteral("valor errado 10/20");
    // The path carries the values themselves, so the reply is given by a handler that matches the
    // start of the path. Returning nullopt leaves other requests unanswered by it.
    servidor.atenderSemRoteiro([](const testing::PedidoMunicipal& p) -> std::optional<platform::net::testing::ScriptedReply> {
        if (!p.servico.startsWith(QLatin1String("CancelarNFSe/")))
            return std::nullopt;
        platform::net::testing::ScriptedReply r;
        r.body = "<retorno><protocolo>P-9</protocolo><codigoStatus>200</codigoStatus></retorno>";
        return r;
    });
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("P-9"));
    // The service's codigoStatus is kept as text in Situacao, beside the protocol.
    EXPECT_EQ(r.Situacao, QStringLiteral("200"));
    const testing::PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.metodo, QByteArray("GET"));
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray(kToken));
    // Blanks may show either encoded or decoded in the recorded path, so both forms are accepted.
    // The slash must stay as %2F in both: a bare one would split "10/20" into two segments.
    EXPECT_TRUE(p.servico.endsWith(QLatin1String("rest/nfes/cancela/301/serie/E/motivo/valor%20errado%2010%2F20"))
                || p.servico.endsWith(QLatin1String("rest/nfes/cancela/301/serie/E/motivo/valor errado 10%2F20")))
        << p.servico.toStdString();
}

// The writer's rules: a foreign taker, the service value with the ISS withheld, the bases only with their tax, the
// building site with its street; the reader takes every amount as a decimal and the taker's kind from the flag.
TEST_F(SigISSWeb, LeiauteEscritaELeitura)
{
    TNotaFiscal& n = nota(QStringLiteral("7"));
    TNFSe& m = n.NFSe();
    // A foreign tax number is enough to mark the taker as foreign: it sets exterior_dest to 1 and
    // takes the place of the CPF.
    m.Tomador.IdentificacaoTomador.Nif = QStringLiteral("PT123456789");
    m.Tomador.Contato.Email.clear();
    // 1000 less the 100 of deductions is 900, the value expected in valor_servico once the ISS is
    // withheld, in place of the net 95 that nota() sets.
    m.Servico.Valores.ValorServicos = Decimal::parse(u"1000");
    m.Servico.Valores.ValorDeducoes = Decimal::parse(u"100");
    m.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
    m.Servico.Valores.BaseCalculo = Decimal::parse(u"900");
    m.Servico.Valores.ValorInss = Decimal::parse(u"99");
    XmlNode d = escrito(n);
    EXPECT_EQ(textoEm(d, "exterior_dest"), QStringLiteral("1"));
    EXPECT_EQ(textoEm(d, "cnpj_cpf_destinatario"), QStringLiteral("PT123456789"));
    EXPECT_EQ(textoEm(d, "valor_servico"), QStringLiteral("900,00"));
    // The base of 900 is written for the INSS because its tax of 99 isn't zero; the PIS has no
    // tax, so its base goes as 0,00.
    EXPECT_EQ(textoEm(d, "bc_inss"), QStringLiteral("900,00"));
    EXPECT_EQ(textoEm(d, "bc_pis"), QStringLiteral("0,00"));
    EXPECT_EQ(textoEm(d, "iss_retido"), QStringLiteral("S"));
    // textoEm answers "<ausente>" for a missing element and an empty string for an empty one. The
    // phone is left out when blank, while the e-mail stays as an empty element.
    EXPECT_EQ(textoEm(d, "fone_destinatario"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(d, "email_destinatario"), QString());
    EXPECT_EQ(textoEm(d, "cep_obra"), QStringLiteral("<ausente>"));
    // The street is what brings in the building site's group, which was absent from the first XML.
    m.ConstrucaoCivil.Endereco.Endereco = QStringLiteral("Rua da Obra");
    m.Servico.CodigoPais = 1058;
    d = escrito(n);
    EXPECT_EQ(textoEm(d, "logradouro_obra"), QStringLiteral("Rua da Obra"));
    // Joining the two texts checks both at once: each must be present and empty, as a missing one
    // would add "<ausente>".
    EXPECT_EQ(textoEm(d, "cidade_exterior_obra") + textoEm(d, "estado_regiao_exterior_obra"), QString());
    EXPECT_EQ(textoEm(d, "exterior_prestacao_servico"), QStringLiteral("0"));

    TNotaFiscal& rps = nfse.NotasFiscais().New();
    ASSERT_TRUE(rps.LerXML(n.GerarXML()));
    EXPECT_EQ(rps.NFSe().tpXML, TtpXML::txmlRPS);
    // The note was written with the kind tpPF, but exterior_dest is 1, and on reading the flag
    // decides.
    EXPECT_EQ(rps.NFSe().Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJforaPais);
    EXPECT_EQ(rps.NFSe().Tomador.IdentificacaoTomador.CpfCnpj, QStringLiteral("PT123456789"));
    // The net value is read from valor_servico, so it comes back as the 900 that was written and
    // not as the 95 of the source note.
    EXPECT_EQ(rps.NFSe().Servico.Valores.ValorLiquidoNfse, Decimal::parse(u"900"));
    EXPECT_EQ(rps.NFSe().ConstrucaoCivil.Endereco.Endereco, QStringLiteral("Rua da Obra"));

    TNotaFiscal& nf = nfse.NotasFiscais().New();
    ASSERT_TRUE(nf.LerXML(notaDevolvida("301", "7")));
    const TNFSe& l = nf.NFSe();
    EXPECT_EQ(l.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(l.Servico.Valores.ValorServicos, Decimal::parse(u"9876.5"));
    EXPECT_EQ(l.Servico.Valores.ValorIss, Decimal::parse(u"493.83"));
    // The reply has a single ISS amount; with iss_retido "S" it fills both the tax and the
    // withheld tax.
    EXPECT_EQ(l.Servico.Valores.ValorIssRetido, Decimal::parse(u"493.83"));
    // The bc_pis of 500 belongs to the PIS and must not be taken for the note's own base, which
    // this reply doesn't give.
    EXPECT_EQ(l.Servico.Valores.BaseCalculo, Decimal());
    // The service marks a line break with "|", which the reader turns into CR LF.
    EXPECT_EQ(l.Servico.Discriminacao, QStringLiteral("Troca\r\nrevisão"));
    EXPECT_EQ(l.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);
    EXPECT_EQ(l.Tomador.RazaoSocial, QStringLiteral("Cliente & Cia"));

    bool ok = false;
    EXPECT_EQ(nfse.Provider()->StrToTributacao(ok, QStringLiteral("7")), TTributacao::ttTributavelFixo);
    EXPECT_TRUE(ok);
    // An unknown code still returns a valid value, ttIsentaISS, so the caller has to look at ok to
    // tell it from a real answer.
    EXPECT_EQ(nfse.Provider()->StrToTributacao(ok, QStringLiteral("0")), TTributacao::ttIsentaISS);
    EXPECT_FALSE(ok);
    EXPECT_EQ(nfse.Provider()->TributacaoDescricao(TTributacao::ttMEI), QStringLiteral("9 - Micro Empreendedor Individual(MEI)"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
