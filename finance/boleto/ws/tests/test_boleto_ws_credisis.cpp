// CrediSIS's SOAP client against the fake bank: the registration envelope with the service token
// in its header, the body's optional groups, the composed nosso número, the replies, and the
// refusals made before anything is sent.
#include "finance/boleto/ws/TBoletoW_Credisis.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"

using namespace kiv::finance::boleto;
using namespace kiv::finance::boleto::testing;
using kiv::platform::Decimal;

namespace {

// The route is registered without a query, yet the client posts to "/v2/ws?wsdl", so the fake
// finds a route by the path before the question mark.
const QByteArray kCaminho = "/v2/ws";
// The token ends in characters that XML must escape, so a client that pasted it raw into the
// header would produce a different envelope and fail the exact comparison.
const QString kToken = QStringLiteral("tok-Cred-9f8e7d<&>");

// Wraps an operation's answer in the bank's SOAP envelope. The adjacent literals are joined at
// compile time before the first plus, so the additions run from one literal and a QByteArray; the
// argument goes in as it is and must already be escaped XML.
QByteArray resposta(const QByteArray& corpo)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" )"
           R"(xmlns:ns1="urn:CredisisBoletoInterface"><SOAP-ENV:Body>)"
           + corpo + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The default answer to a registration. Its message carries escaped entities so that a test can
// tell whether the reader decodes them, and its nossonumero is the number the client itself
// composes from the title prepared in SetUp.
const QByteArray kGerado = resposta(
    "<ns1:gerarBoletosResponse><return><idWeb>887766</idWeb><numeroSequencial>12</numeroSequencial>"
    "<nossonumero>09760005765432000042</nossonumero><linhaDigitavel>09790.00005 76543.200004 42000.000000 1 00000000015075</linhaDigitavel>"
    "<codigoBarras>09791000000000150750000576543200004200000000</codigoBarras><dataLimitePagamento>2027-02-15</dataLimitePagamento>"
    "<code>200</code><message>Boleto gerado: JOSE &amp; FILHOS &lt;ME&gt;</message></return></ns1:gerarBoletosResponse>");

// Each test starts from one complete title and a fake that answers kGerado. A test changes the
// title or the configuration, calls enviar(), then looks at the recorded request through corpo()
// or at what was read into titulo().RetornoWeb.
class BoletoWSCredisis : public BoletoWSSoapTeste {
protected:
    void SetUp() override
    {
        prepararComponente(TZUDaTipoCobranca::cobCrediSIS);
        TZUDaCedente& c = b.Cedente();
        c.setAgencia(QStringLiteral("5"));
        // Seven digits on purpose: the token header carries the agreement whole, while the
        // composed nosso número has room for six and takes 765432.
        c.Convenio = QStringLiteral("7654321");
        c.CedenteWS.ClientSecret = kToken;
        fake.responder("POST", kCaminho, FakeBankApi::xml(200, kGerado));

        // The reference points at the title held by the list, so the values set below are the ones
        // sent. Running SetUp again adds another title, which is why a caller that repeats it
        // clears the list first.
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.NossoNumero = QStringLiteral("42");
        t.NumeroDocumento = QStringLiteral("00000000045");
        t.DataDocumento = QDate(2026, 12, 1);
        t.setVencimento(QDate(2027, 1, 15));
        t.DataLimitePagto = QDate(2027, 2, 15);
        t.setValorDocumento(Decimal::parse(u"150.75"));
        t.setTotalParcelas(1);
        t.setParcela(1);
        t.Mensagem = QStringList{QStringLiteral("NAO RECEBER APOS VENCIMENTO")};
        t.setDiasDeProtesto(5);
        // Sent as protest type 2, together with the 5 days set just above.
        t.CodigoNegativacao = TZUDaCodigoNegativacao::cnProtestarCorrido;
        t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
        // The grace period is the distance from the due date: 16 January minus 15 January gives 1
        // day in the multa group. Without this date the whole group is left out.
        t.DataMulta = QDate(2027, 1, 16);
        t.CodigoMulta = TZUDaCodigoMulta::cmPercentual;
        t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.05");
        // Three days after the due date, so the juros group states a grace period of 3 days; the
        // value per day is sent as type 1.
        t.DataMoraJuros = QDate(2027, 1, 18);
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
        TZUDaSacado& s = t.Sacado;
        s.NomeSacado = QStringLiteral("JOSE & FILHOS");
        s.CNPJCPF = QStringLiteral("12345678909");
        s.Logradouro = QStringLiteral("RUA A");
        s.Bairro = QStringLiteral("CENTRO");
        s.CEP = QStringLiteral("90000000");
        s.Cidade = QStringLiteral("PORTO ALEGRE");
        s.UF = QStringLiteral("RS");
        s.Numero = QStringLiteral("10");
        s.Fone = QStringLiteral("5133330000");
    }
    // Three forms of the token are handed to the log check: as configured, escaped as it stands in
    // the envelope, and the plain run before the special characters. The last is contained in both
    // others, so it also covers a token escaped in some different way.
    void TearDown() override { conferirLog({kToken, kToken.toHtmlEscaped(), QStringLiteral("tok-Cred-9f8e7d")}); }
    // The body of the title's request, between the layout and the end of the call.
    QString corpo()
    {
        // Reads the latest recorded request, so a send must already have reached the fake; last()
        // may not be called on an empty list.
        const QString s = QString::fromUtf8(fake.pedidos().last().body);
        const QString de = QStringLiteral("<layout>default</layout>");
        // Starts just past the layout marker, so the result begins at the boletos element. Both
        // markers must be present, because indexOf returns -1 for a missing one and the bounds
        // would then mean nothing.
        const qsizetype i = s.indexOf(de) + de.size();
        return s.mid(i, s.indexOf(QStringLiteral("  </urn1:gerarBoletos>")) - i);
    }
};

TEST_F(BoletoWSCredisis, InclusaoComEnvelopeExatoERetornoLido)
{
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> p = fake.pedidos();
    // One request in all: the token comes from the configuration, so no login call precedes the
    // registration. The assertion also guards the p[0] accesses below.
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].method, QByteArray("POST"));
    EXPECT_EQ(p[0].path, QByteArray("/v2/ws?wsdl"));
    EXPECT_TRUE(p[0].header("Content-Type").startsWith("application/soap+xml; charset=utf-8")) << p[0].header("Content-Type").toStdString();
    // The credential travels in the Chave element of the SOAP header, not in an HTTP header.
    EXPECT_TRUE(p[0].header("Authorization").isEmpty());
    // The quotation marks are part of the header's value.
    EXPECT_EQ(p[0].header("SOAPAction"), QByteArray("\"INCLUSAO\""));
    // The comparison covers the whole envelope, so the order of the elements and the runs of
    // spaces between them count as well. A change in the writer's layout fails here even when the
    // XML means the same. Amounts are written with two decimals: the fine of 2 goes out as 2.00.
    EXPECT_EQ(QString::fromUtf8(p[0].body).toStdString(),
              QStringLiteral(
                  R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" xmlns:urn="urn:CredisisBoletoInterface" )"
                  R"(xmlns:urn1="urn:CredisisBoletoInterface-CredisisWebService">  <soapenv:Header>    <urn:Chave>)"
                  "      <token>tok-Cred-9f8e7d&lt;&amp;&gt;</token>      <convenio>7654321</convenio>    </urn:Chave>  </soapenv:Header>"
                  "<soapenv:Body>  <urn1:gerarBoletos>     <layout>default</layout><boletos><boleto>"
                  "<pagador><nome>JOSE &amp; FILHOS</nome><cpfCnpj>12345678909</cpfCnpj><endereco><endereco>RUA A</endereco>"
                  "<bairro>CENTRO</bairro><cep>90000000</cep><cidade>PORTO ALEGRE</cidade><uf>RS</uf><numero>10</numero></endereco>"
                  "<contatos><item><contato>5133330000</contato><tipoContato>1</tipoContato></item></contatos></pagador>"
                  "<documento>00000000045</documento><dataEmissao>2026-12-01</dataEmissao><dataVencimento>2027-01-15</dataVencimento>"
                  "<dataLimitePagamento>2027-02-15</dataLimitePagamento><valor>150.75</valor>"
                  "<nossonumero>09760005765432000042</nossonumero><quantidadeParcelas>1</quantidadeParcelas>"
                  "<intervaloParcela>1</intervaloParcela><protesto><tipo>2</tipo><dias>5</dias></protesto>"
                  "<instrucao>NAO RECEBER APOS VENCIMENTO</instrucao>"
                  "<multa><valor>2.00</valor><carencia><dias>1</dias><tipo>2</tipo></carencia><tipo>2</tipo></multa>"
                  "<juros><valor>0.05</valor><carencia><dias>3</dias><tipo>1</tipo></carencia><tipo>1</tipo></juros>"
                  "</boleto></boletos>  </urn1:gerarBoletos></soapenv:Body></soapenv:Envelope>")
                  .toStdString());

    const TZUDaBoletoRetornoWS& r = titulo().RetornoWeb;
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.Header.Operacao, TOperacao::tpInclui);
    // JSONEnvio keeps the text that was sent, which for this bank is XML.
    EXPECT_TRUE(r.JSONEnvio.contains(QStringLiteral("<nossonumero>09760005765432000042</nossonumero>")));
    EXPECT_EQ(r.CodRetorno, QStringLiteral("200"));
    // The reply's message is stored in Excecao on success too, with the entities decoded. It does
    // not count as a rejection, as the empty list at the end of the test confirms.
    EXPECT_EQ(r.DadosRet.Excecao, QStringLiteral("Boleto gerado: JOSE & FILHOS <ME>"));
    EXPECT_EQ(r.DadosRet.ControleNegocial.OriRetorno, QStringLiteral("887766"));
    EXPECT_EQ(r.DadosRet.ControleNegocial.NSU, QStringLiteral("12"));
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("09760005765432000042"));
    EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, QStringLiteral("09790.00005 76543.200004 42000.000000 1 00000000015075"));
    EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, QStringLiteral("09791000000000150750000576543200004200000000"));
    EXPECT_EQ(r.DadosRet.TituloRet.DataLimitePagto, QDate(2027, 2, 15));
    EXPECT_EQ(r.ListaRejeicao().Count(), 0);
}

TEST_F(BoletoWSCredisis, NossoNumeroComDigitoAgenciaEConvenio)
{
    // The number is 097, a check digit, the agency in 4 places, the agreement in 6 and the title's
    // number in 6: 097 6 0005 765432 000042. The digit uses weights 2, 3, 4 and so on from the
    // right, and is 11 minus the remainder unless that is 0 or 1. It is taken over the number
    // before the cut: 1234567 sums to 112 and gives 9, whereas 123456 would sum to 77 and give 1.
    const struct {
        const char* nosso;
        const char* agencia;
        const char* convenio;
        const char* composto;
    } casos[] = {
        {"42", "5", "7654321", "09760005765432000042"},   // 2*2 + 4*3 = 16, remainder 5: digit 6; agreement cut to 6
        {"28", "5", "7654321", "09710005765432000028"},   // 22: a multiple of 11 gives "1"
        {"6", "5", "7654321", "09700005765432000006"},    // remainder 1 gives "0"
        {"1234567", "123", "12", "09790123000012123456"}, // 112, remainder 2: 9; the number cut to its first 6
    };
    // The same title is sent repeatedly. Each round sets all three inputs of the number, so
    // nothing is carried over from the previous case, and corpo() reads the newest request.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nosso);
        titulo().NossoNumero = QString::fromLatin1(c.nosso);
        b.Cedente().setAgencia(QString::fromLatin1(c.agencia));
        b.Cedente().Convenio = QString::fromLatin1(c.convenio);
        ASSERT_TRUE(enviar());
        EXPECT_TRUE(corpo().contains(QStringLiteral("<nossonumero>%1</nossonumero>").arg(QString::fromLatin1(c.composto))))
            << corpo().toStdString();
    }
}

TEST_F(BoletoWSCredisis, GruposOpcionaisDoCorpo)
{
    // Each case changes the title from SetUp in one respect and lists fragments that must or must
    // not be in the body. Many fragments include the neighbouring tags, so they check the position
    // of a group as well as its content. For the document kind, DM and a lower-case dmi leave
    // codigoEspecie out, while NF is sent as 23.
    const struct {
        const char* nome;
        std::function<void(TZUDaTitulo&)> prepara;
        QStringList presentes;
        QStringList ausentes;
    } casos[] = {
        {"sem telefone", [](TZUDaTitulo& t) { t.Sacado.Fone.clear(); }, {}, {QStringLiteral("<contatos>")}},
        {"pessoa jurídica",
         [](TZUDaTitulo& t) {
             // A company gets a nomeFantasia element between its name and its document, filled
             // with the same name; the exact envelope of the first test shows that a payer with a
             // CPF has none.
             t.Sacado.Pessoa = TZUDaPessoa::pJuridica;
             t.Sacado.CNPJCPF = QStringLiteral("11222333000181");
         },
         {QStringLiteral("<nome>JOSE &amp; FILHOS</nome><nomeFantasia>JOSE &amp; FILHOS</nomeFantasia><cpfCnpj>11222333000181</cpfCnpj>")},
         {}},
        {"avalista com CPF",
         [](TZUDaTitulo& t) {
             // The punctuation is stripped, and the 11 digits left select the CPF element. The
             // guarantor's group comes before the payer's.
             t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
             t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("MARIA");
         },
         {QStringLiteral("<boleto><avalista><nome>MARIA</nome><CPF>12345678909</CPF></avalista><pagador>")},
         {}},
        {"avalista com CNPJ curto",
         [](TZUDaTitulo& t) {
             // Thirteen digits, as when a leading zero was lost: the number is filled with zeros
             // to 14 and sent under the CNPJ element.
             t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("1222333000181");
             t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("LOJA");
         },
         {QStringLiteral("<avalista><nome>LOJA</nome><CNPJ>01222333000181</CNPJ></avalista>")},
         {}},
        {"espécie DM", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("DM"); }, {}, {QStringLiteral("<codigoEspecie>")}},
        {"espécie em minúsculas", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("dmi"); }, {}, {QStringLiteral("<codigoEspecie>")}},
        {"espécie NF", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("NF"); },
         {QStringLiteral("<intervaloParcela>1</intervaloParcela><codigoEspecie>23</codigoEspecie><protesto>")}, {}},
        {"negativar úteis", [](TZUDaTitulo& t) { t.CodigoNegativacao = TZUDaCodigoNegativacao::cnNegativarUteis; },
         {QStringLiteral("<protesto><tipo>0</tipo>")}, {}},
        {"não protestar", [](TZUDaTitulo& t) { t.CodigoNegativacao = TZUDaCodigoNegativacao::cnNaoProtestar; },
         {QStringLiteral("<protesto><tipo>1</tipo>")}, {}},
        {"multa sem data", [](TZUDaTitulo& t) { t.DataMulta = QDate(); }, {}, {QStringLiteral("<multa>")}},
        {"multa fixa no vencimento",
         [](TZUDaTitulo& t) {
             // A fine that starts on the due date gives a grace period of 0 days, and the group is
             // still sent. Only the code changes here, so the amount 2.00 still comes from
             // PercentualMulta, now marked as type 1.
             t.DataMulta = t.Vencimento();
             t.CodigoMulta = TZUDaCodigoMulta::cmValorFixo;
         },
         {QStringLiteral("<multa><valor>2.00</valor><carencia><dias>0</dias><tipo>1</tipo></carencia><tipo>1</tipo></multa>")},
         {}},
        {"juros taxa mensal", [](TZUDaTitulo& t) { t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal; },
         {QStringLiteral("<carencia><dias>3</dias><tipo>2</tipo></carencia><tipo>2</tipo></juros>")}, {}},
        {"juros zero", [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0"); }, {}, {QStringLiteral("<juros>")}},
        {"só o segundo desconto",
         [](TZUDaTitulo& t) {
             // The element's number follows the title's field, not a running count: a second
             // discount alone stays desconto2. A fixed value is type 2 here, unlike the fine,
             // where fixed is type 1.
             t.ValorDesconto2 = Decimal::parse(u"5");
             t.DataDesconto2 = QDate(2027, 1, 10);
             t.CodigoDesconto = TZUDaCodigoDesconto::cdValorFixo;
         },
         {QStringLiteral("</juros><desconto2><valor>5.00</valor><data>2027-01-10</data><tipo>2</tipo></desconto2></boleto>")},
         {QStringLiteral("<desconto1>"), QStringLiteral("<desconto3>")}},
        {"três descontos percentuais",
         [](TZUDaTitulo& t) {
             t.ValorDesconto = Decimal::parse(u"3");
             t.DataDesconto = QDate(2027, 1, 5);
             t.ValorDesconto2 = Decimal::parse(u"2");
             t.DataDesconto2 = QDate(2027, 1, 10);
             // The third decimal is rounded, not cut off: 1.255 is sent as 1.26.
             t.ValorDesconto3 = Decimal::parse(u"1.255");
             t.DataDesconto3 = QDate(2027, 1, 12);
             t.CodigoDesconto = TZUDaCodigoDesconto::cdPercentual;
         },
         {QStringLiteral("<desconto1><valor>3.00</valor><data>2027-01-05</data><tipo>1</tipo></desconto1>"
                         "<desconto2><valor>2.00</valor><data>2027-01-10</data><tipo>1</tipo></desconto2>"
                         "<desconto3><valor>1.26</valor><data>2027-01-12</data><tipo>1</tipo></desconto3>")},
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // SetUp is called by hand to bring back the full title, and it appends, so the old one
        // must go first. Otherwise a phone cleared in one case would still be missing in the next,
        // and each round would send more titles.
        b.ListadeBoletos().Clear();
        SetUp();
        // Must run after SetUp, which would otherwise overwrite the case's change.
        c.prepara(titulo());
        ASSERT_TRUE(enviar());
        const QString s = corpo();
        for (const QString& p : c.presentes)
            EXPECT_TRUE(s.contains(p)) << s.toStdString();
        for (const QString& a : c.ausentes)
            EXPECT_FALSE(s.contains(a)) << s.toStdString();
    }
}

TEST_F(BoletoWSCredisis, RecusasAntesDeQualquerEnvio)
{
    // Each case spoils one setting and expects the exact text of the refusal. An agreement made of
    // a single space is refused like one that is missing.
    const struct {
        const char* nome;
        std::function<void()> prepara;
        const char* mensagem;
    } casos[] = {
        {"baixa", [this] { b.Configuracoes().WebService.Operacao = TOperacao::tpBaixa; },
         "TBoletoW_CredisisOperação BAIXA_BOLETO nao Implementado para este Banco"},
        {"alteração", [this] { b.Configuracoes().WebService.Operacao = TOperacao::tpAltera; },
         "TBoletoW_CredisisOperação ALTERA_BOLETO nao Implementado para este Banco"},
        {"consulta detalhada", [this] { b.Configuracoes().WebService.Operacao = TOperacao::tpConsultaDetalhe; },
         "TBoletoW_CredisisOperação CONSULTA_BOLETO_DETALHE nao Implementado para este Banco"},
        {"homologação", [this] { b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao; },
         "A URL Homologação não foi definida para o metodo"},
        {"sandbox", [this] { b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsSandBox; },
         "A URL SandBox não foi definida para o metodo"},
        {"sem token", [this] { b.Cedente().CedenteWS.ClientSecret.clear(); }, "Token do serviço (ClientSecret) não informado"},
        {"sem convênio", [this] { b.Cedente().Convenio = QStringLiteral(" "); }, "Convênio do beneficiário não informado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts back the four settings the cases touch, before the case makes its own change.
        // Without this the case without a token would still run in the sandbox environment left by
        // the one before it and be refused for that reason instead.
        b.Configuracoes().WebService.Operacao = TOperacao::tpInclui;
        b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsProducao;
        b.Cedente().CedenteWS.ClientSecret = kToken;
        b.Cedente().Convenio = QStringLiteral("7654321");
        c.prepara();
        EXPECT_EQ(mensagemDe([this] { enviar(); }), QString::fromUtf8(c.mensagem));
    }
    // Checked once after the loop, since the fake keeps its requests: one leaked by any of the
    // cases would still be in the list.
    EXPECT_TRUE(fake.pedidos().isEmpty());
}

TEST_F(BoletoWSCredisis, RespostasLidasOuIgnoradas)
{
    // An answer to a search instead of a registration, with its fields one level deeper, inside
    // item. The replacement changes the tags but not the xmlns:SOAP-ENV declaration, where no
    // colon follows the name, so the reader cannot depend on the prefix being declared.
    const QByteArray busca = resposta(
        "<ns1:buscarBoletosResponse><return><item><idWeb>5544</idWeb><cpfCnpj>12345678909</cpfCnpj>"
        "<nossonumero>09760005765432000042</nossonumero><documento>00000000045</documento><parcela>2</parcela></item>"
        "</return></ns1:buscarBoletosResponse>")
                               .replace("SOAP-ENV:", "soap-env:");  // the body's name in any case
    // Takes the place of the reply set in SetUp. The handler holds busca by reference, which is
    // sound because the constant lives until the test ends.
    fake.responder("POST", kCaminho, [&](const RecordedRequest&) { return FakeBankApi::xml(200, busca); });
    ASSERT_TRUE(enviar());
    const TZUDaBoletoDadosRet& d = titulo().RetornoWeb.DadosRet;
    EXPECT_EQ(d.ControleNegocial.OriRetorno, QStringLiteral("5544"));
    // The payer's document goes into the returned payer, not into the title that was sent.
    EXPECT_EQ(d.TituloRet.Sacado.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(d.IDBoleto.NossoNum, QStringLiteral("09760005765432000042"));
    EXPECT_EQ(d.TituloRet.NumeroDocumento, QStringLiteral("00000000045"));
    EXPECT_EQ(d.TituloRet.Parcela, 2);

    // No SOAP body: nothing read, and the reader still succeeds.
    titulo().RetornoWeb.DadosRet = TZUDaBoletoDadosRet();
    // An HTML page with status 200, whose own body tag must not be taken for the SOAP one. The
    // returned data was emptied just before, so the number from the search cannot pass for
    // something read here.
    fake.responder("POST", kCaminho, [](const RecordedRequest&) { return FakeBankApi::xml(200, "<html><body>manutencao</body></html>"); });
    ASSERT_TRUE(enviar());
    EXPECT_TRUE(titulo().RetornoWeb.DadosRet.IDBoleto.NossoNum.isEmpty());
    EXPECT_EQ(titulo().RetornoWeb.HTTPResultCode, 200);
}

TEST_F(BoletoWSCredisis, TempoEsgotadoNaoRegistraDeNovo)
{
    // The limit is far shorter than the delay set on the next line, so the client gives up while
    // the fake still holds the answer.
    b.Configuracoes().WebService.TimeOut = 400;
    fake.demorar("POST", kCaminho, 3000);
    const QString erro = mensagemDe([this] { enviar(); });
    // No status line arrived before the limit, so the code in the message is 0.
    EXPECT_TRUE(erro.contains(QStringLiteral("Erro HTTP: 0"))) << erro.toStdString();
    EXPECT_EQ(titulo().RetornoWeb.MsgRetorno, erro);
    // The bank may have registered the title although its answer was late, so a silent second
    // attempt could register it twice. One recorded request shows that none was made.
    EXPECT_EQ(fake.pedidos().size(), 1);
}

TEST_F(BoletoWSCredisis, CertificadoDeOutroHostRecusado)
{
    // This server would answer with a complete registration, but its certificate belongs to
    // another host. If the connection were accepted, the checks below would find a request and a
    // nosso número.
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    impostor.responder("POST", kCaminho, FakeBankApi::xml(200, kGerado));
    const QString erro = mensagemDe([this] { enviar(); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Erro HTTP: 0"))) << erro.toStdString();
    // The token is inside the envelope, so a server that recorded no request has not been given it
    // either.
    EXPECT_TRUE(impostor.pedidos().isEmpty());
    EXPECT_TRUE(titulo().RetornoWeb.DadosRet.IDBoleto.NossoNum.isEmpty());
}

} // namespace
