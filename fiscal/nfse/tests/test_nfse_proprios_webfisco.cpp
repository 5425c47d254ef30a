// WebFisco and its families against the local municipal server: one "EnvNfe" per call in the SOAP body (the action
// the site's service path), its fields typed xsd:string; the flat query and cancellation messages; replies judged
// by "okk"; the query by RPS settling a lost reply; the password kept out of every saved file.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/webfisco/TNFSeWebFisco.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <typeinfo>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Drives the component end to end: a test picks a city, queues the town's answer with
// servidor.responder, calls an operation on nfse, then checks both the response object and the
// request the server recorded. resposta and notaDevolvida build the answers; envNfe generates a
// message without sending it, and campo reads fields from generated and sent messages alike. The
// answer has to be queued before the call that consumes it. Requests are recorded per service
// name, so comparing counts shows whether a call went out. Expected actions are this base plus a
// script and an operation, such as "wsnfeenvia.php/EnvNfe".
const char* kAcoes = "https://www.webfisco.com.br/issqn/wservice/";

// The city's settings are lines of text: "Versao=" comes first and extra is appended with nothing
// between them. An extra setting must therefore bring its own leading line break, as the PriMax
// case does with "\nHomSoapAction=...", or it would run into the version. The version picks the
// generation of the layout, "1.00" or "1.01".
Cidade cidade(const char* provedor, const char* versao = "1.00", const QString& extra = {})
{
    return {.nome = provedor, .provedor = provedor, .classe = "", .extra = QStringLiteral("Versao=") + QLatin1String(versao) + extra};
}

// The item goes in as raw XML, so callers pass child elements ready made and escape their own text
// ("&amp;", "&#225;"). An empty item gives a well-formed reply with no "okk" in it, which Emissao
// uses as a case of its own.
QString resposta(const QString& item)
{
    return QStringLiteral("<ns1:Response xmlns:ns1=\"urn:webfisco\"><return><item>%1</item></return></ns1:Response>").arg(item);
}

// The three values are replaced in one pass, so a "%" sequence inside one of them is not filled in
// again. With numero "301" and rps "7" the note has number 301, authentication "AUT-301" and a
// link ending in "a=301&amp;b=2", which the tests expect back with a plain "&". Date and time are
// separate elements that the reader has to join into 2025-03-05 10:05. extra lands after the last
// field and must be complete elements.
QString notaDevolvida(const QString& numero, const QString& rps, const QString& extra = {})
{
    return QStringLiteral("<okk>OK</okk><nfenumero>%1</nfenumero><nfedata>2025-03-05</nfedata><nfehora>10:05:00</nfehora>"
                          "<nfeautenticacao>AUT-%1</nfeautenticacao><nfestatus>NAO</nfestatus><nfenumerorps>%2</nfenumerorps>"
                          "<nfelink>https://webfisco.teste/n?a=%1&amp;b=2</nfelink><destinatariorsocial>Cliente &amp; Filhos"
                          "</destinatariorsocial><nfevalor>100.00</nfevalor><nfevaliss>5.00</nfevaliss>%3")
        .arg(numero, rps, extra);
}

class WebFisco : public CidadeTeste {
protected:
    void SetUp() override
    {
        // Tests that choose another city and then send, such as Familias, set the town's CNPJ
        // again after their own call to escolher. It is given as bare digits: the queries send it
        // like that, while the production emission sends it as 18.715.383/0001-40.
        escolher(cidade("WebFisco"));
        nfse.Configuracoes().Geral().CNPJPrefeitura = QStringLiteral("18715383000140");
    }
    // Returns the note held in the component's list, so a test can go on changing it and the next
    // generation or emission uses the change. One item is the least the emission accepts. The
    // description mixes an accent, "&" and "<" on purpose: the accent is dropped in the message
    // while the markup characters must survive as text.
    TNotaFiscal& notaComItem(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        TItemServicoCollectionItem& i = n.NFSe().Servico.ItemServico.New();
        i.ItemListaServico = QStringLiteral("01.01");
        i.Descricao = QStringLiteral("Conserto & revisão <motor>");
        i.Aliquota = Decimal(5);
        i.ValorUnitario = Decimal(100);
        i.ValorTotal = Decimal(100);
        return n;
    }
    XmlNode envNfe(TNotaFiscal& n)
    {
        // The parsed document is kept in a member so that it outlives this function while the test
        // walks the returned root. A further call replaces it, so the tests finish reading one
        // root before asking for the next.
        documento = XmlDocument::parse(n.GerarXML());
        return documento.root();
    }
    // The field's value and whether it carries its type.
    static QString campo(const XmlNode& raiz, const char* nome)
    {
        // Three states come back as one string: "<ausente>" when there is no such element, the
        // bare text when it has no type attribute, and the text plus "|t" when it has one. An
        // expected QString() thus means the element is there, empty and untyped, which differs
        // from being left out. The lookup is by local name, so a namespace prefix does not matter.
        const XmlNode c = raiz.childByLocalName(QString::fromLatin1(nome));
        if (!c)
            return QStringLiteral("<ausente>");
        return c.text() + (c.attribute(QStringLiteral("type")).has_value() ? QStringLiteral("|t") : QString());
    }
};

// The RPS in the body as it is, the homologation action; in homologation it opens with the fixed "prf" (no login);
// values typed, empty fields bare; "OK" is the emission, any other "okk" the town's message.
TEST_F(WebFisco, Emissao)
{
    notaComItem(QStringLiteral("7"));
    // Queued under the component's service name, not the SOAP operation: "GerarNFSe" here stands
    // for the call whose body root is "EnvNfe".
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta(QStringLiteral("<okk>OK</okk>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_EQ(QString::fromUtf8(p.soapAction), QLatin1String(kAcoes) + QStringLiteral("wsnfe_teste_homologacao.php/EnvNfe"));
    EXPECT_TRUE(p.contentType.startsWith("text/xml"));
    EXPECT_TRUE(p.corpo.contains("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"")) << p.corpo.toStdString();
    const XmlNode env = raizDo(QStringLiteral("GerarNFSe"));
    EXPECT_EQ(env.name(), QStringLiteral("EnvNfe"));
    EXPECT_TRUE(filhos(env).startsWith(QStringLiteral("prf,usr,ctr,cnpjcpfnif,cnpjcpfnifnome,ie,im,lgr"))) << filhos(env).toStdString();
    // The CNPJ set in SetUp does not appear here although it is configured; Producao shows the
    // same field carrying it.
    EXPECT_EQ(campo(env, "prf"), QStringLiteral("00.000.000/0000-00|t"));
    EXPECT_EQ(campo(env, "usr"), QStringLiteral("11.222.333/0001-81|t"));
    EXPECT_EQ(campo(env, "ie"), QString());
    // Read after parsing, so "&" and "<motor>" prove that the text was escaped once and did not
    // become markup; "revisão" has lost its accent.
    EXPECT_EQ(campo(env, "txt"), QStringLiteral("Conserto & revisao <motor>|t"));
    EXPECT_EQ(campo(env, "issret"), QStringLiteral("0.00|t"));
    EXPECT_EQ(campo(env, "dataemissao"), QStringLiteral("05/03/2025|t"));
    EXPECT_EQ(campo(env, "usuario"), QStringLiteral("<ausente>"));
    conferirRpsSalvo(cidade("WebFisco"));

    // Each pair is the raw "okk" and the message expected from it. The first checks that character
    // references are decoded, "&#225;" to "á" and "&amp;" to "&". The second fixes that the
    // comparison is case-sensitive: "ok" is a refusal whose message is "ok". The expected texts
    // hold UTF-8 bytes, hence fromUtf8 on both columns.
    const char* recusas[][2] = {{"<okk>Contribuinte inv&#225;lido &amp; bloqueado</okk>", "Contribuinte inválido & bloqueado"}, {"<okk>ok</okk>", "ok"}};
    for (const auto& c : recusas) {
        servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta(QString::fromUtf8(c[0])));
        nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso) << c[0];
        ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 1) << c[0];
        EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QString::fromUtf8(c[1]));
    }
    // A SOAP reply without "okk" and an HTML error page with status 500 end in the same code,
    // X999, so a caller cannot tell from the code alone which of them happened. The lost reply in
    // the later test gives X999 too.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta({}));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, QStringLiteral("<!DOCTYPE html><html><head><title>Fora</title></head></html>"), 500);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // Its values come from the first item: a note without one is refused before anything is sent.
    const int antes = servidor.pedidos(QStringLiteral("GerarNFSe")).size();
    // Clearing first leaves the itemless note 8 alone in the list; otherwise note 7, which has an
    // item, would still be part of the emission. The count is compared with the one taken just
    // before, so the earlier sends of this test do not matter.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("8"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), antes);
    conferirSemSegredos();
}

// Production: the login and the town's formatted CNPJ first, the production action; the password one value.
TEST_F(WebFisco, Producao)
{
    // The environment is held in two places, the component's configuration and the provider's own
    // ConfigGeral, and the test moves both together before the emission. Familias does the same
    // when it switches to production.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    nfse.Provider()->ConfigGeral().Ambiente = TZUDaTipoAmbiente::taProducao;
    notaComItem(QStringLiteral("7"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta(QStringLiteral("<okk>OK</okk>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("GerarNFSe")).last().soapAction),
              QLatin1String(kAcoes) + QStringLiteral("wsnfeenvia.php/EnvNfe"));
    const XmlNode env = raizDo(QStringLiteral("GerarNFSe"));
    // The login pair comes ahead of "prf", where the homologation message starts directly with
    // "prf"; the order of the rest is unchanged.
    EXPECT_TRUE(filhos(env).startsWith(QStringLiteral("usuario,pass,prf,usr,ctr"))) << filhos(env).toStdString();
    EXPECT_EQ(campo(env, "pass"), QString::fromLatin1(kSenhaTeste) + QStringLiteral("|t"));
    EXPECT_EQ(campo(env, "prf"), QStringLiteral("18.715.383/0001-40|t"));
    conferirSemSegredos();
}

// The taker's locality and NIF from its country; two items leave the third slot empty and zero; the fixed slots
// 4 to 8 always there; CST "00" empties the PIS/COFINS fields; a non-optant's "ssdtini" empty with its alert.
TEST_F(WebFisco, PrimeiraGeracao)
{
    TNotaFiscal& n = notaComItem(QStringLiteral("7"));
    TIdentificacao& id = n.NFSe().Tomador.IdentificacaoTomador;
    // The last four columns are the expected fields. localestab is never empty in these cases, so
    // the table omits its "|t" and the check adds it; the others carry "|t" themselves because an
    // empty field has no type. Traced: no country gives NAOINFORMADO and no document; "brasil" in
    // lower case gives BR and the formatted CPF; "PT" with "NIF-77" gives EXTERIOR, nifinf 1 and
    // the NIF as the document; "Alemanha", not a two-letter code, still counts as EXTERIOR but
    // leaves "pais" empty.
    const struct {
        const char* pais;
        const char* nif;
        const char* localestab;
        const char* nifinf;
        const char* paisCampo;
        const char* documento;
    } casos[] = {{"", "", "NAOINFORMADO", "", "", ""},
                 {"brasil", "", "BR", "", "", "123.456.789-09|t"},
                 {"PT", "", "EXTERIOR", "0|t", "PT|t", ""},
                 {"PT", "NIF-77", "EXTERIOR", "1|t", "PT|t", "NIF-77|t"},
                 {"Alemanha", "", "EXTERIOR", "0|t", "", ""}};
    for (const auto& c : casos) {
        n.NFSe().Tomador.Endereco.xPais = QString::fromLatin1(c.pais);
        id.Nif = QString::fromLatin1(c.nif);
        const XmlNode e = envNfe(n);
        EXPECT_EQ(campo(e, "localestab"), QLatin1String(c.localestab) + QStringLiteral("|t")) << c.pais;
        EXPECT_EQ(campo(e, "nifinf"), QLatin1String(c.nifinf)) << c.pais;
        EXPECT_EQ(campo(e, "pais"), QLatin1String(c.paisCampo)) << c.pais;
        EXPECT_EQ(campo(e, "cnpjcpfnif"), QLatin1String(c.documento)) << c.pais;
        // Wrapping "BR" in std::string compares the characters; two plain C strings would compare
        // their addresses. The state is filled for a Brazilian taker and stays empty both abroad
        // and when the country is not informed.
        EXPECT_EQ(campo(e, "est"), c.localestab == std::string("BR") ? QStringLiteral("MG|t") : QString()) << c.pais;
    }
    // The second item fills slot 2 and nothing fills slot 3, whose code is then empty and untyped
    // while its rate and value are typed zeros. Slots keep their elements even without an item.
    TItemServicoCollectionItem& i2 = n.NFSe().Servico.ItemServico.New();
    i2.ItemListaServico = QStringLiteral("14.01");
    i2.ValorUnitario = Decimal(20);
    const XmlNode e = envNfe(n);
    EXPECT_EQ(campo(e, "item2"), QStringLiteral("14.01|t"));
    EXPECT_EQ(campo(e, "item3"), QString());
    EXPECT_EQ(campo(e, "aliq3"), QStringLiteral("0.00|t"));
    EXPECT_EQ(campo(e, "val3"), QStringLiteral("0.00|t"));
    EXPECT_EQ(campo(e, "val8"), QStringLiteral("0.00|t"));
    EXPECT_EQ(campo(e, "f12v"), QString());
    EXPECT_EQ(campo(e, "sittribpiscofins"), QStringLiteral("00|t"));
    EXPECT_EQ(campo(e, "pis"), QString());
    EXPECT_EQ(campo(e, "ssusr"), QStringLiteral("NAO|t"));
    EXPECT_EQ(campo(e, "ssdtini"), QString());
    EXPECT_EQ(campo(e, "loc"), QStringLiteral("3106200|t"));
    EXPECT_EQ(campo(e, "sslimite"), QStringLiteral("NAO|t"));
    // The element count does not depend on how many items the note has, as unused slots are
    // written too. Adding or removing a field in this layout changes the number.
    EXPECT_EQ(e.childElements().size(), 201);
    EXPECT_TRUE(n.Alertas().contains(QStringLiteral("ssdtini"))) << n.Alertas().toStdString();

    // Read back: the three items while "item" is filled, the first with the description.
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    // Feeds the generated message to a separate note, so what is read cannot come from values
    // already set. Slot 3 has an empty "item" and yields no item, leaving two. The accent stays
    // lost, and the time is midnight because "dataemissao" carries only the day.
    ASSERT_TRUE(lida.LerXML(n.GerarXML()));
    EXPECT_EQ(lida.NFSe().tpXML, TtpXML::txmlRPS);
    ASSERT_EQ(lida.NFSe().Servico.ItemServico.Count(), 2);
    EXPECT_EQ(lida.NFSe().Servico.ItemServico[0].Descricao, QStringLiteral("Conserto & revisao <motor>"));
    EXPECT_EQ(lida.NFSe().Servico.ItemServico[1].ValorUnitario, Decimal(20));
    EXPECT_EQ(lida.NFSe().DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
}

// Version 1.01: "dataemissao" right after "ctr", "im" before "ie", "cid" the municipality's code, "fone", "loc" "0000"
// when blank, only the first item.
TEST_F(WebFisco, SegundaGeracao)
{
    escolher(cidade("WebFisco", "1.01"));
    // Dereferencing the provider makes typeid report the class of the actual object rather than
    // the declared one. The spelling of name() depends on the compiler, so only a fragment is
    // looked for.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("WebFisco101")), -1);
    TNotaFiscal& n = notaComItem(QStringLiteral("7"));
    n.NFSe().Tomador.Endereco.xPais = QStringLiteral("BR");
    // With the code present the field would carry it, as "3106200" does in the first generation;
    // emptied, it must be "0000" and still typed.
    n.NFSe().Servico.CodigoMunicipio.clear();
    const XmlNode e = envNfe(n);
    EXPECT_TRUE(filhos(e).startsWith(QStringLiteral("prf,usr,ctr,dataemissao,localestab,nifinf,nifmotivo,cnpjcpfnif,cnpjcpfnifnome,im,ie")))
        << filhos(e).toStdString();
    EXPECT_EQ(campo(e, "cid"), QStringLiteral("3106200|t"));
    EXPECT_EQ(campo(e, "fone"), QString());
    EXPECT_EQ(campo(e, "fon"), QStringLiteral("<ausente>"));
    EXPECT_EQ(campo(e, "loc"), QStringLiteral("0000|t"));
    // Here the slot's element is absent, where the first generation writes it empty. "issret"
    // differs as well: empty and untyped instead of "0.00".
    EXPECT_EQ(campo(e, "item2"), QStringLiteral("<ausente>"));
    EXPECT_EQ(campo(e, "issret"), QString());
    EXPECT_EQ(campo(e, "compartdpsmdic"), QStringLiteral("0|t"));
}

// The issuer's note is lost with the reply: the query by RPS (its flat message, "tipo" 2) brings it, stored in the
// note sent; nothing sent again. A refused query stores nothing; without the town's CNPJ nothing is sent.
TEST_F(WebFisco, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    notaComItem(QStringLiteral("7"));
    // The server still records the request while the component gives up waiting. That is the risky
    // state: the town may hold a note the caller knows nothing about, and sending again could
    // issue a second one.
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // The returned "nfenumerorps" is 7, the RPS number of the note already in the list, so the
    // reply fills that note and the count stays at 1. The NFS-e number 301 is then written into
    // it.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, resposta(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(q.Link, QStringLiteral("https://webfisco.teste/n?a=301&b=2"));
    EXPECT_EQ(q.Data, QDateTime(QDate(2025, 3, 5), QTime(10, 5)));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& nota = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(nota.Numero, QStringLiteral("301"));
    EXPECT_EQ(nota.Tomador.RazaoSocial, QStringLiteral("Cliente & Filhos"));
    EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, Decimal(100));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last();
    EXPECT_EQ(QString::fromUtf8(p.soapAction), QLatin1String(kAcoes) + QStringLiteral("wsnfeconsultaxml.php/ConsultaNfe"));
    const XmlNode m = raizDo(QStringLiteral("ConsultarNFSeRps"));
    EXPECT_EQ(m.name(), QStringLiteral("ConsultaNfe"));
    EXPECT_EQ(filhos(m), QStringLiteral("usuario,pass,prf,usr,ctr,tipo"));
    EXPECT_EQ(textoEm(m, "pass"), QString::fromLatin1(kSenhaTeste));
    EXPECT_EQ(textoEm(m, "prf"), QStringLiteral("18715383000140"));
    EXPECT_EQ(textoEm(m, "usr"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(textoEm(m, "tipo"), QStringLiteral("2"));

    // Same query, now refused: the response fails but the note keeps the 301 stored by the query
    // before it.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, resposta(QStringLiteral("<okk>RPS nao encontrado</okk>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    const int antes = servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).size();
    nfse.Configuracoes().Geral().CNPJPrefeitura.clear();
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X133")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).size(), antes);
    conferirSemSegredos();
}

// The query by number ("tipo" 1): a cancelled note described so, the taxable value when the value is zero, the note
// stored in the note whose RPS number is the NFS-e's.
TEST_F(WebFisco, ConsultaPorNumero)
{
    // The returned RPS number is 99, which matches nothing in the list, while the NFS-e number 302
    // equals this note's RPS number. The count of 1 checked below shows the match was made on 302
    // and no second note was added.
    novaNota(QStringLiteral("302"));
    // The replacements include the opening tag so that they hit just one field each. The result
    // has nfevalor 0 and nfevaltributavel 150.00, giving 150 for both the service and the net
    // value. "sim" in lower case is enough to mark the note cancelled.
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       resposta(QString(notaDevolvida(QStringLiteral("302"), QStringLiteral("99"), QStringLiteral("<nfevaltributavel>150.00</nfevaltributavel>")))
                                    .replace(QStringLiteral("<nfestatus>NAO"), QStringLiteral("<nfestatus>sim"))
                                    .replace(QStringLiteral("<nfevalor>100.00"), QStringLiteral("<nfevalor>0"))));
    TInfConsultaNFSe c;
    c.tpConsulta = TtpConsulta::tcPorNumero;
    c.NumeroIniNFSe = QStringLiteral("302");
    nfse.ConsultarNFSeGenerico(c);
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.DescSituacao, QStringLiteral("NFSe Cancelada"));
    EXPECT_EQ(textoEm(raizDo(QStringLiteral("ConsultarNFSe")), "tipo"), QStringLiteral("1"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& n = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(n.Servico.Valores.ValorServicos, Decimal(150));
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, Decimal(150));
}

// By RPS ("tipo" 2) when its number is given, else by NFS-e; the reason one value whatever it holds; a link is the
// cancellation, any other text the town's refusal.
TEST_F(WebFisco, Cancelamento)
{
    // One request object serves all three calls. With RPS 15 and NFS-e 300 both given, "ctr" is 15
    // and "tipo" 2; once NumeroRps is 0, which counts as not given, "ctr" becomes 300 and "tipo"
    // 1. Clearing the reason last gives X110.
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("300");
    c.NumeroRps = 15;
    c.MotCancelamento = QStringLiteral("Erro & <valor>");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta(QStringLiteral("<okk>www.webfisco.teste/c?n=300&amp;x=1</okk>")));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.RetCancelamento.Link, QStringLiteral("www.webfisco.teste/c?n=300&x=1"));
    EXPECT_EQ(r.RetCancelamento.Sucesso, QStringLiteral("SIM"));
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().soapAction),
              QLatin1String(kAcoes) + QStringLiteral("wsnfecancela.php/CancelaNfe"));
    XmlNode m = raizDo(QStringLiteral("CancelarNFSe"));
    EXPECT_EQ(filhos(m), QStringLiteral("usuario,pass,prf,usr,ctr,tipo,obs"));
    EXPECT_EQ(textoEm(m, "ctr"), QStringLiteral("15"));
    EXPECT_EQ(textoEm(m, "tipo"), QStringLiteral("2"));
    EXPECT_EQ(textoEm(m, "obs"), QStringLiteral("Erro & <valor>"));

    c.NumeroRps = 0;
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta(QStringLiteral("<okk>Nota ja cancelada</okk>")));
    nfse.CancelarNFSe(c);
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    // The outcome is kept twice, as the response's boolean and as the text "SIM" or "NÃO" in
    // RetCancelamento. On a refusal the town's text goes to the errors and the link stays empty.
    EXPECT_EQ(nfse.WebService().CancelaNFSe.RetCancelamento.Sucesso, QStringLiteral("NÃO"));
    EXPECT_TRUE(nfse.WebService().CancelaNFSe.RetCancelamento.Link.isEmpty());
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 1);
    EXPECT_EQ(nfse.WebService().CancelaNFSe.Erros[0].Descricao, QStringLiteral("Nota ja cancelada"));
    m = raizDo(QStringLiteral("CancelarNFSe"));
    EXPECT_EQ(textoEm(m, "ctr"), QStringLiteral("300"));
    EXPECT_EQ(textoEm(m, "tipo"), QStringLiteral("1"));

    c.MotCancelamento.clear();
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    conferirSemSegredos();
}

// The families: the same messages, their own action addresses; PriMax's from the municipality's SoapAction of
// the environment in use, its own address otherwise.
TEST_F(WebFisco, Familias)
{
    const struct {
        const char* provedor;
        const char* versao;
        const char* classe;
        const char* base;
    } casos[] = {{"Facundo", "1.00", "TZUDaNFSeProviderFacundo", "https://www.facundo.com.br/issqn/wservice/"},
                 {"Facundo", "1.01", "TZUDaNFSeProviderFacundo101", "https://www.facundo.com.br/issqn/wservice/"},
                 {"FGMaiss", "1.00", "TZUDaNFSeProviderFGMaiss", "https://www.fgmaiss.com.br:443/issqn/wservice/"},
                 {"FGMaiss", "1.01", "TZUDaNFSeProviderFGMaiss101", "https://www.fgmaiss.com.br:443/issqn/wservice/"},
                 {"Sam", "1.00", "TZUDaNFSeProviderSam", "https://www.sam.com.br/issqn/wservice/"},
                 {"Sam", "1.01", "TZUDaNFSeProviderSam101", "https://www.sam.com.br/issqn/wservice/"},
                 {"PriMax", "1.00", "TZUDaNFSeProviderPriMax", "https://www.primax.com.br/issqn/wservice/"},
                 {"PriMax", "1.01", "TZUDaNFSeProviderPriMax101", "https://www.primax.com.br/issqn/wservice/"}};
    // Each round chooses the city anew and sets the town's CNPJ again, since the query is refused
    // with X133 without it.
    for (const auto& c : casos) {
        escolher(cidade(c.provedor, c.versao));
        nfse.Configuracoes().Geral().CNPJPrefeitura = QStringLiteral("18715383000140");
        const QString tipo = QString::fromLatin1(typeid(*nfse.Provider()).name());
        // The first form is a mangled name with its length in front, such as
        // "20TZUDaNFSeProviderSam"; the second accepts compilers that spell type names differently
        // or add something after the class.
        EXPECT_TRUE(tipo.endsWith(QString::number(qstrlen(c.classe)) + QLatin1String(c.classe)) || tipo.contains(QLatin1String(c.classe)))
            << c.classe << " " << tipo.toStdString();
        servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, resposta(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))));
        nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
        EXPECT_TRUE(nfse.WebService().ConsultaNFSeporRps.Sucesso) << c.classe;
        EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().soapAction),
                  QLatin1String(c.base) + QStringLiteral("wsnfeconsultaxml.php/ConsultaNfe"))
            << c.classe;
    }
    // Only the base is replaced by the configured address; the script and operation are appended
    // to it as before. The trailing slash belongs to the setting, since the parts are simply
    // joined.
    escolher(cidade("PriMax", "1.00", QStringLiteral("\nHomSoapAction=https://primax.teste/acoes/")));
    nfse.Configuracoes().Geral().CNPJPrefeitura = QStringLiteral("18715383000140");
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, resposta(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().soapAction),
              QStringLiteral("https://primax.teste/acoes/wsnfeconsultaxml.php/ConsultaNfe"));
    // The settings hold an address for homologation alone, so after the switch the action returns
    // to the provider's own base. Only the action is checked for this last query, not its result.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    nfse.Provider()->ConfigGeral().Ambiente = TZUDaTipoAmbiente::taProducao;
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().soapAction),
              QStringLiteral("https://www.primax.com.br/issqn/wservice/wsnfeconsultaxml.php/ConsultaNfe"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
