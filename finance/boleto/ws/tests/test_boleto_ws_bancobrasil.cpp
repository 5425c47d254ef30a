// Banco do Brasil's SOAP registration client against the fake bank: the token asked first, the
// exact envelope with the bearer token, the body's conditional rows, the reply and its errors,
// and the refusals made before anything is sent.
#include "finance/boleto/ws/TBoletoW_BancoBrasil.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"

using namespace kiv::finance::boleto;
using namespace kiv::finance::boleto::testing;
using kiv::platform::Decimal;

namespace {

// Follows a registration from title to envelope and from reply to the title's RetornoWeb. A send
// first gets a token from /oauth/token and then posts one envelope per title to this path;
// refusals found earlier are thrown and also leave their text in the record where a test checks
// it. The fixture's `b` and `fake` are shared by all rows of a table, so each loop puts back the
// settings its rows change before it applies the next one. After each test the log is searched for
// the secret and the tokens.
const QByteArray kServico = "/registrarBoleto";
// Holds `&` and `=`, which would break a form field if sent unescaped and which give the secret a
// second spelling to look for in the log.
const QString kSegredo = QStringLiteral("segredo&=bb");
// Requests bind this namespace to the prefix sch and the replies here to ns0.
const QByteArray kSchema = "http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd";

// Wraps `campos` in a reply envelope as it stands: the rows need the ns0 prefix, and their text
// must already be escaped for XML.
QByteArray resposta(const QByteArray& campos)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/">)"
           R"(<SOAP-ENV:Body><ns0:resposta xmlns:ns0=")"
           + kSchema + R"(">)" + campos + "</ns0:resposta></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Built when the program starts, from kSchema and resposta(); it has to stay below kSchema, since
// globals of one source file are initialised in the order they are written.
const QByteArray kRegistrado = resposta(
    "<ns0:siglaSistemaMensagem/><ns0:codigoRetornoPrograma>0</ns0:codigoRetornoPrograma><ns0:nomeProgramaErro/>"
    "<ns0:textoMensagemErro/><ns0:numeroPosicaoErroPrograma>0</ns0:numeroPosicaoErroPrograma>"
    "<ns0:textoNumeroTituloCobrancaBb>00024680240000000089</ns0:textoNumeroTituloCobrancaBb>"
    "<ns0:codigoCliente>932131545</ns0:codigoCliente>"
    "<ns0:linhaDigitavel>00190000090246802400000000089170100000000015075</ns0:linhaDigitavel>"
    "<ns0:codigoBarraNumerico>00191000000000150750000002468024000000008917</ns0:codigoBarraNumerico>"
    "<ns0:numeroContratoCobranca>17414296</ns0:numeroContratoCobranca>");

class BoletoWSBancoBrasil : public BoletoWSSoapTeste {
protected:
    // A complete setup that registers with success, so a test changes only what it is about. The
    // agreement number has seven digits and makes up the middle of the 20-digit title number.
    void SetUp() override
    {
        prepararComponente(TZUDaTipoCobranca::cobBancoDoBrasilWS);
        TZUDaCedente& c = b.Cedente();
        c.Convenio = QStringLiteral("2468024");
        c.Modalidade = QStringLiteral("19");
        c.CodigoCedente = QStringLiteral("CLIENTE-77");
        c.CedenteWS.KeyUser = QStringLiteral("J1234567");
        c.CedenteWS.ClientID = QStringLiteral("cli-bb");
        c.CedenteWS.ClientSecret = kSegredo;
        c.CedenteWS.Scope = QStringLiteral("cobranca.registro-boletos");
        fake.rotaToken("/oauth/token");
        fake.aceitarCliente(QStringLiteral("cli-bb"), kSegredo);
        // Given as a function and not as a queued reply, because queued replies are served in
        // order and a test that sets its own answer needs it at once.
        fake.responder("POST", kServico, [](const RecordedRequest&) { return FakeBankApi::xml(200, kRegistrado); });
        novoTitulo();
    }
    // Leaves exactly one fresh title in the list, the one titulo() returns; references to earlier
    // titles must not be used afterwards.
    void novoTitulo()
    {
        b.ListadeBoletos().Clear();
        preencher(b.CriarTituloNaLista());
    }
    // Separate from novoTitulo() so that a second title can be filled without clearing the list.
    static void preencher(TZUDaTitulo& t)
    {
        // Short on purpose: the envelope carries it padded to ten digits.
        t.NossoNumero = QStringLiteral("89");
        t.Carteira = QStringLiteral("17");
        t.DataDocumento = QDate(2026, 12, 1);
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"150.75"));
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
        t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.05");
        t.EspecieDoc = QStringLiteral("DM");
        t.SeuNumero = QStringLiteral("DOC-45");
        t.Mensagem = QStringList{QStringLiteral("NAO RECEBER APOS 30 DIAS")};
        TZUDaSacado& s = t.Sacado;
        s.Pessoa = TZUDaPessoa::pJuridica;
        s.CNPJCPF = QStringLiteral("22.333.444/0001-55");
        // The `&` has to come out as &amp; in the envelope.
        s.NomeSacado = QStringLiteral("MERCADO & CIA");
        s.Logradouro = QStringLiteral("RUA A 10");
        s.CEP = QStringLiteral("70000-000");
        s.Cidade = QStringLiteral("BRASILIA");
        s.Bairro = QStringLiteral("ASA SUL");
        s.UF = QStringLiteral("DF");
    }
    // Looks for each token issued and for the secret in three forms: plain, inside the Base64 of
    // the Basic header, and percent-encoded. conferirLog() also requires the log file to open, so
    // a test has to leave one even when all its sends are refused.
    void TearDown() override
    {
        conferirLog(fake.tokensEmitidos()
                    << kSegredo << QString::fromLatin1(QByteArray("cli-bb:" + kSegredo.toUtf8()).toBase64())
                    << QStringLiteral("segredo%26%3Dbb"));
    }
    // Body of the latest registration. At least one must have arrived, as last() needs a list that
    // is not empty.
    QString corpo() { return QString::fromUtf8(fake.pedidos("POST", kServico).last().body); }
};

TEST_F(BoletoWSBancoBrasil, TokenEDepoisEnvelopeExatoComBearer)
{
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> p = fake.pedidos();
    // One token request and one registration; the indexes below rely on it.
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].method, QByteArray("POST"));
    EXPECT_EQ(p[0].path, QByteArray("/oauth/token"));
    // The client's id and secret go in the Basic header alone, not among the form fields.
    EXPECT_EQ(p[0].body, QByteArray("grant_type=client_credentials&scope=cobranca.registro-boletos"));
    EXPECT_EQ(p[0].header("Authorization"), "Basic " + QByteArray("cli-bb:" + kSegredo.toUtf8()).toBase64());

    EXPECT_EQ(p[1].method, QByteArray("POST"));
    EXPECT_EQ(p[1].path, kServico);
    // The fake numbers its tokens, so tok-1 shows that the token just issued is the one used.
    EXPECT_EQ(p[1].header("Authorization"), QByteArray("Bearer tok-1"));
    EXPECT_EQ(p[1].header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    // The quotes are part of the header's value.
    EXPECT_EQ(p[1].header("SOAPAction"), QByteArray("\"registrarBoleto\""));
    // Compared whole, so a moved, missing or extra row fails. Worked values: the title number is
    // 000 + agreement 2468024 + 0000000089; species DM gives type 2; dates go as day.month.year;
    // the CNPJ loses its punctuation but the CEP keeps its hyphen. No discount and no fine still
    // send their type rows, with 0.
    EXPECT_EQ(QString::fromUtf8(p[1].body).toStdString(),
              QStringLiteral(
                  R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" )"
                  R"(xmlns:sch="http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd"><soapenv:Header/><soapenv:Body>)"
                  "<sch:requisicao><sch:numeroConvenio>2468024</sch:numeroConvenio><sch:numeroCarteira>17</sch:numeroCarteira>"
                  "<sch:numeroVariacaoCarteira>19</sch:numeroVariacaoCarteira><sch:codigoModalidadeTitulo>1</sch:codigoModalidadeTitulo>"
                  "<sch:dataEmissaoTitulo>01.12.2026</sch:dataEmissaoTitulo><sch:dataVencimentoTitulo>15.01.2027</sch:dataVencimentoTitulo>"
                  "<sch:valorOriginalTitulo>150.75</sch:valorOriginalTitulo><sch:codigoTipoDesconto>0</sch:codigoTipoDesconto>"
                  "<sch:valorAbatimentoTitulo>0.00</sch:valorAbatimentoTitulo><sch:codigoTipoJuroMora>1</sch:codigoTipoJuroMora>"
                  "<sch:valorJuroMoraTitulo>0.05</sch:valorJuroMoraTitulo><sch:codigoTipoMulta>0</sch:codigoTipoMulta>"
                  "<sch:codigoAceiteTitulo>N</sch:codigoAceiteTitulo><sch:codigoTipoTitulo>2</sch:codigoTipoTitulo>"
                  "<sch:textoDescricaoTipoTitulo>DM</sch:textoDescricaoTipoTitulo>"
                  "<sch:indicadorPermissaoRecebimentoParcial>N</sch:indicadorPermissaoRecebimentoParcial>"
                  "<sch:textoNumeroTituloBeneficiario>DOC-45</sch:textoNumeroTituloBeneficiario>"
                  "<sch:textoCampoUtilizacaoBeneficiario>CLIENTE-77</sch:textoCampoUtilizacaoBeneficiario>"
                  "<sch:codigoTipoContaCaucao>0</sch:codigoTipoContaCaucao>"
                  "<sch:textoNumeroTituloCliente>00024680240000000089</sch:textoNumeroTituloCliente>"
                  "<sch:textoMensagemBloquetoOcorrencia>NAO RECEBER APOS 30 DIAS</sch:textoMensagemBloquetoOcorrencia>"
                  "<sch:codigoTipoInscricaoPagador>2</sch:codigoTipoInscricaoPagador>"
                  "<sch:numeroInscricaoPagador>22333444000155</sch:numeroInscricaoPagador>"
                  "<sch:nomePagador>MERCADO &amp; CIA</sch:nomePagador><sch:textoEnderecoPagador>RUA A 10</sch:textoEnderecoPagador>"
                  "<sch:numeroCepPagador>70000-000</sch:numeroCepPagador><sch:nomeMunicipioPagador>BRASILIA</sch:nomeMunicipioPagador>"
                  "<sch:nomeBairroPagador>ASA SUL</sch:nomeBairroPagador><sch:siglaUfPagador>DF</sch:siglaUfPagador>"
                  "<sch:codigoChaveUsuario>J1234567</sch:codigoChaveUsuario>"
                  "<sch:codigoTipoCanalSolicitacao>5</sch:codigoTipoCanalSolicitacao></sch:requisicao>"
                  "</soapenv:Body></soapenv:Envelope>")
                  .toStdString());

    const TZUDaBoletoRetornoWS& r = titulo().RetornoWeb;
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.Header.Operacao, TOperacao::tpInclui);
    EXPECT_TRUE(r.JSONEnvio.contains(QStringLiteral("<sch:requisicao>")));
    // The bank's program code, where 0 means registered; it is not the HTTP status, which is
    // checked apart.
    EXPECT_EQ(r.CodRetorno, QStringLiteral("0"));
    EXPECT_TRUE(r.OriRetorno.isEmpty());
    EXPECT_TRUE(r.MsgRetorno.isEmpty());
    EXPECT_EQ(r.DadosRet.Excecao, QStringLiteral("0"));
    // Client code and contract number go to ControleNegocial, in fields named like the record's
    // own OriRetorno and CodRetorno but unrelated to them.
    EXPECT_EQ(r.DadosRet.ControleNegocial.OriRetorno, QStringLiteral("932131545"));
    EXPECT_EQ(r.DadosRet.ControleNegocial.CodRetorno, QStringLiteral("17414296"));
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("00024680240000000089"));
    EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, QStringLiteral("00190000090246802400000000089170100000000015075"));
    EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, QStringLiteral("00191000000000150750000002468024000000008917"));

    // The token is kept for the next title of the same call.
    novoTitulo();
    // The list now holds two titles, both sent by the one call that follows.
    preencher(b.CriarTituloNaLista());
    ASSERT_TRUE(enviar());
    // Totals for the whole test: one token per call makes 2, while registrations are 1 + 2 = 3.
    // The token is shared by the titles of a call but not by separate calls.
    EXPECT_EQ(fake.pedidos("POST", "/oauth/token").size(), 2);
    EXPECT_EQ(fake.pedidos("POST", kServico).size(), 3);
}

// Each row changes a valid title and looks for fragments of the envelope. Many fragments span
// neighbouring elements and end in the opening tag of the next one, so they also prove the order
// and that nothing stands between. A daily rate has no code of its own here: it goes as type 0
// with the amount still sent.
TEST_F(BoletoWSBancoBrasil, LinhasCondicionaisDoCorpo)
{
    const struct {
        const char* nome;
        std::function<void(TZUDaTitulo&, TZUDaCedente&)> prepara;
        // Fragments the body must contain, each matched as one unbroken run of text.
        QStringList presentes;
        // Rows that must not appear, mostly the amount when a percentage is sent, and the reverse.
        QStringList ausentes;
    } casos[] = {
        {"desconto percentual",
         [](TZUDaTitulo& t, TZUDaCedente&) {
             // A percentage discount goes with four decimals, 2.5 as 2.5000, unlike the amounts,
             // which have two.
             t.ValorDesconto = Decimal::parse(u"2.5");
             t.DataDesconto = QDate(2027, 1, 10);
             t.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada;
         },
         {QStringLiteral("<sch:codigoTipoDesconto>2</sch:codigoTipoDesconto><sch:dataDescontoTitulo>10.01.2027</sch:dataDescontoTitulo>"
                         "<sch:percentualDescontoTitulo>2.5000</sch:percentualDescontoTitulo><sch:valorAbatimentoTitulo>")},
         {QStringLiteral("<sch:valorDescontoTitulo>")}},
        {"desconto de valor fixo como valor",
         [](TZUDaTitulo& t, TZUDaCedente&) {
             // A fixed amount up to a date is type 1 and uses the amount row: 5 goes as 5.00.
             t.ValorDesconto = Decimal::parse(u"5");
             t.DataDesconto = QDate(2027, 1, 10);
             t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
         },
         {QStringLiteral("<sch:codigoTipoDesconto>1</sch:codigoTipoDesconto><sch:dataDescontoTitulo>10.01.2027</sch:dataDescontoTitulo>"
                         "<sch:valorDescontoTitulo>5.00</sch:valorDescontoTitulo><sch:valorAbatimentoTitulo>")},
         {QStringLiteral("<sch:percentualDescontoTitulo>")}},
        {"desconto por antecipação",
         [](TZUDaTitulo& t, TZUDaCedente&) {
             // A discount for early payment is type 3, and its value goes in the amount row, 0.1
             // as 0.10.
             t.ValorDesconto = Decimal::parse(u"0.1");
             t.DataDesconto = QDate(2027, 1, 10);
             t.TipoDesconto = TZUDaTipoDesconto::tdValorAntecipacaoDiaUtil;
         },
         {QStringLiteral("<sch:codigoTipoDesconto>3</sch:codigoTipoDesconto><sch:dataDescontoTitulo>10.01.2027</sch:dataDescontoTitulo>"
                         "<sch:valorDescontoTitulo>0.10</sch:valorDescontoTitulo>")},
         {QStringLiteral("<sch:percentualDescontoTitulo>")}},
        {"juros por taxa mensal",
         [](TZUDaTitulo& t, TZUDaCedente&) {
             // A monthly rate switches to type 2 and to the percentage row, here with two
             // decimals.
             t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
             t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
         },
         {QStringLiteral("<sch:codigoTipoJuroMora>2</sch:codigoTipoJuroMora><sch:percentualJuroMoraTitulo>1.50</sch:percentualJuroMoraTitulo>"
                         "<sch:codigoTipoMulta>")},
         {QStringLiteral("<sch:valorJuroMoraTitulo>")}},
        {"isento com valor zero",
         [](TZUDaTitulo& t, TZUDaCedente&) {
             // Exempt is type 3, and the amount row is still written, as 0.00.
             t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
             t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0");
         },
         {QStringLiteral("<sch:codigoTipoJuroMora>3</sch:codigoTipoJuroMora><sch:valorJuroMoraTitulo>0.00</sch:valorJuroMoraTitulo>")},
         {}},
        {"taxa diária sem código", [](TZUDaTitulo& t, TZUDaCedente&) { t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaDiaria; },
         {QStringLiteral("<sch:codigoTipoJuroMora>0</sch:codigoTipoJuroMora><sch:valorJuroMoraTitulo>0.05</sch:valorJuroMoraTitulo>")},
         {}},
        {"multa sem data", [](TZUDaTitulo& t, TZUDaCedente&) { t.PercentualMulta = kiv::platform::Decimal::parse(u"2"); },
         {QStringLiteral("<sch:codigoTipoMulta>0</sch:codigoTipoMulta><sch:codigoAceiteTitulo>")},
         {QStringLiteral("<sch:dataMultaTitulo>")}},
        {"multa percentual",
         [](TZUDaTitulo& t, TZUDaCedente&) {
             // The date is what turns the fine on: the same 2 per cent without DataMulta, in the
             // row above, goes as type 0 with no date row.
             t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
             t.DataMulta = QDate(2027, 1, 16);
         },
         {QStringLiteral("<sch:codigoTipoMulta>2</sch:codigoTipoMulta><sch:dataMultaTitulo>16.01.2027</sch:dataMultaTitulo>"
                         "<sch:percentualMultaTitulo>2.00</sch:percentualMultaTitulo><sch:codigoAceiteTitulo>")},
         {QStringLiteral("<sch:valorMultaTitulo>")}},
        {"multa em valor",
         [](TZUDaTitulo& t, TZUDaCedente&) {
             t.PercentualMulta = kiv::platform::Decimal::parse(u"3.2");
             // Makes PercentualMulta count as an amount of money, so 3.2 is sent as 3.20 under
             // type 1.
             t.MultaValorFixo = true;
             t.DataMulta = QDate(2027, 1, 16);
         },
         {QStringLiteral("<sch:codigoTipoMulta>1</sch:codigoTipoMulta><sch:dataMultaTitulo>16.01.2027</sch:dataMultaTitulo>"
                         "<sch:valorMultaTitulo>3.20</sch:valorMultaTitulo><sch:codigoAceiteTitulo>")},
         {QStringLiteral("<sch:percentualMultaTitulo>")}},
        {"protesto, aceite e pagamento parcial",
         [](TZUDaTitulo& t, TZUDaCedente&) {
             // Days of protest add a row right after the rebate; without them the interest type
             // follows directly, as the exact envelope shows.
             t.setDiasDeProtesto(5);
             t.Aceite = TZUDaAceiteTitulo::atSim;
             t.TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor;
         },
         {QStringLiteral("</sch:valorAbatimentoTitulo><sch:quantidadeDiaProtesto>5</sch:quantidadeDiaProtesto>"),
          QStringLiteral("<sch:codigoAceiteTitulo>A</sch:codigoAceiteTitulo>"),
          QStringLiteral("<sch:indicadorPermissaoRecebimentoParcial>S</sch:indicadorPermissaoRecebimentoParcial>")},
         {}},
        {"vinculada, telefone, avalista e sem mensagem",
         [](TZUDaTitulo& t, TZUDaCedente& c) {
             // Changes the modality from 1 to 4. It is a setting of the assignor, not of the
             // title, so the loop has to put it back.
             c.CaracTitulo = TZUDaCaracTitulo::tcVinculada;
             // With no message its row is left out altogether, and the payer's type comes straight
             // after the title number.
             t.Mensagem.clear();
             t.Sacado.Pessoa = TZUDaPessoa::pFisica;
             t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
             // Phone and guarantor are optional rows, placed between the payer's state and the
             // user key.
             t.Sacado.Fone = QStringLiteral("6133330000");
             t.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
             t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
             t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("GARANTE LTDA");
         },
         {QStringLiteral("<sch:codigoModalidadeTitulo>4</sch:codigoModalidadeTitulo>"),
          QStringLiteral("</sch:textoNumeroTituloCliente><sch:codigoTipoInscricaoPagador>1</sch:codigoTipoInscricaoPagador>"
                         "<sch:numeroInscricaoPagador>12345678909</sch:numeroInscricaoPagador>"),
          QStringLiteral("</sch:siglaUfPagador><sch:textoNumeroTelefonePagador>6133330000</sch:textoNumeroTelefonePagador>"
                         "<sch:codigoTipoInscricaoAvalista>2</sch:codigoTipoInscricaoAvalista>"
                         "<sch:numeroInscricaoAvalista>11222333000181</sch:numeroInscricaoAvalista>"
                         "<sch:nomeAvalistaTitulo>GARANTE LTDA</sch:nomeAvalistaTitulo><sch:codigoChaveUsuario>")},
         {QStringLiteral("<sch:textoMensagemBloquetoOcorrencia>")}},
        {"chave de nove caracteres, número longo e \"%1\" no texto",
         [](TZUDaTitulo& t, TZUDaCedente& c) {
             // Nine characters, one more than the usual key of these tests, must go out uncut.
             c.CedenteWS.KeyUser = QStringLiteral("J12345678");
             c.Convenio = QStringLiteral("1234567");
             // Twelve digits where ten fit: the first ten are kept, so 000 + 1234567 + 1234567890
             // is sent and the final 12 is dropped.
             t.NossoNumero = QStringLiteral("123456789012");
             // "%1" and "%3" are placeholders of QString::arg; a body filled by chained arg()
             // calls would replace them with later values, so they must arrive unchanged.
             t.Sacado.Bairro = QStringLiteral("VILA %1 %3");
         },
         {QStringLiteral("<sch:nomeBairroPagador>VILA %1 %3</sch:nomeBairroPagador>"),
          QStringLiteral("<sch:codigoChaveUsuario>J12345678</sch:codigoChaveUsuario>"),
          QStringLiteral("<sch:textoNumeroTituloCliente>00012345671234567890</sch:textoNumeroTituloCliente>")},
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        novoTitulo();
        // novoTitulo() renews only the title. These three belong to the assignor and are changed
        // by some rows, so without the reset they would leak into the next one.
        b.Cedente().CaracTitulo = TZUDaCaracTitulo::tcSimples;
        b.Cedente().CedenteWS.KeyUser = QStringLiteral("J1234567");
        b.Cedente().Convenio = QStringLiteral("2468024");
        c.prepara(titulo(), b.Cedente());
        // Has to succeed before corpo() is read, or the last body would be that of the previous
        // row.
        ASSERT_TRUE(enviar());
        const QString s = corpo();
        for (const QString& p : c.presentes)
            EXPECT_TRUE(s.contains(p)) << s.toStdString();
        for (const QString& a : c.ausentes)
            EXPECT_FALSE(s.contains(a)) << s.toStdString();
    }

    // Known codes match in upper case only, so "dm" gives 0; a number passes through, "31" as 31;
    // unknown or empty text gives 0.
    const struct {
        const char* especie;
        int codigo;
    } especies[] = {{"CH", 1}, {"DM", 2}, {"NCE", 9}, {"FAT", 18}, {"PC", 22}, {"dm", 0}, {"31", 31}, {"XX", 0}, {"", 0}};
    for (const auto& e : especies)
        EXPECT_EQ(CodigoEspecieBancoBrasil(QString::fromLatin1(e.especie)), e.codigo) << e.especie;
}

TEST_F(BoletoWSBancoBrasil, ErroDoBancoVoltaNoRetornoSemLevantar)
{
    // Refused by the bank inside a normal HTTP 200. The escaped &lt; and &gt; must come back as
    // plain characters in the message.
    fake.responder("POST", kServico, [](const RecordedRequest&) {
        return FakeBankApi::xml(200, resposta("<ns0:codigoRetornoPrograma>92</ns0:codigoRetornoPrograma>"
                                              "<ns0:nomeProgramaErro>CBRSR004</ns0:nomeProgramaErro>"
                                              "<ns0:textoMensagemErro>?CONVENIO &lt;2468024&gt; NAO ENCONTRADO</ns0:textoMensagemErro>"
                                              "<ns0:numeroPosicaoErroPrograma>5</ns0:numeroPosicaoErroPrograma>"));
    });
    // True although nothing was registered, because the reply could be read. The caller learns of
    // the refusal from CodRetorno.
    EXPECT_TRUE(enviar());
    const TZUDaBoletoRetornoWS& r = titulo().RetornoWeb;
    EXPECT_EQ(r.CodRetorno, QStringLiteral("92"));
    EXPECT_EQ(r.OriRetorno, QStringLiteral("CBRSR004"));
    EXPECT_EQ(r.MsgRetorno, QStringLiteral("?CONVENIO <2468024> NAO ENCONTRADO"));
    EXPECT_EQ(r.DadosRet.Excecao, QStringLiteral("5"));
    EXPECT_TRUE(r.DadosRet.IDBoleto.LinhaDig.isEmpty());

    // No "resposta" element: the record stays as it was.
    titulo().RetornoWeb.CodRetorno = QStringLiteral("antes");
    fake.responder("POST", kServico, [](const RecordedRequest&) {
        return FakeBankApi::xml(500, R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="x"><SOAP-ENV:Body><SOAP-ENV:Fault>)"
                                     "<faultstring>erro</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    });
    // The same title is sent again, this time to a SOAP fault without the element the reader
    // needs, and the send reports failure.
    EXPECT_FALSE(enviar());
    EXPECT_EQ(titulo().RetornoWeb.CodRetorno, QStringLiteral("antes"));
    // Still the status of the first send: the 500 is not written over it.
    EXPECT_EQ(titulo().RetornoWeb.HTTPResultCode, 200);
}

// When no token is obtained the call throws, the title's record keeps the same text, and no
// registration goes out. A reply that is not JSON is quoted whole as the error.
TEST_F(BoletoWSBancoBrasil, TokenRecusadoNadaEnviado)
{
    const struct {
        const char* nome;
        std::function<void()> prepara;
        const char* mensagem;
    } casos[] = {
        {"401", [this] { fake.roteiroToken(FakeBankApi::json(401, R"({"error_description":"cliente invalido"})")); },
         "Falha na Autenticação: HTTP_Code=401 Erro=cliente invalido"},
        {"não é JSON", [this] { fake.roteiroToken(FakeBankApi::xml(200, "<html>manutencao</html>")); },
         "Falha na Autenticação: HTTP_Code=200 Erro=<html>manutencao</html>"},
        {"segredo errado", [this] { b.Cedente().CedenteWS.ClientSecret = QStringLiteral("outro-segredo"); },
         "Falha na Autenticação: HTTP_Code=401 Erro=Credenciais invalidas"},
        {"sem escopo", [this] { b.Cedente().CedenteWS.Scope.clear(); }, "Scope não Informado"},
        // The program keeps the token and gave none.
        {"programa sem token", [this] { b.OnPrecisaAutenticar = [](QString& t, QDateTime&) { t.clear(); }; },
         "TBoletoW_BancoBrasilErro ao gerar token de Autenticação: "},
        {"sem cliente", [this] { b.Cedente().CedenteWS.ClientID.clear(); }, "Client_ID não Informado"},
    };
    // All rows share the same title and settings, so credentials, scope and callback are restored
    // first. A scripted token reply is used up by its own row; were the client to ask again, the
    // normal grant check would issue a token and the last check of the test would fail.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.Cedente().CedenteWS.ClientID = QStringLiteral("cli-bb");
        b.Cedente().CedenteWS.ClientSecret = kSegredo;
        b.Cedente().CedenteWS.Scope = QStringLiteral("cobranca.registro-boletos");
        // Without this the callback of an earlier row would go on standing in for the token route.
        b.OnPrecisaAutenticar = nullptr;
        c.prepara();
        const QString erro = mensagemDe([this] { enviar(); });
        EXPECT_EQ(erro, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(titulo().RetornoWeb.MsgRetorno, erro);
    }
    // Counted over all the rows together.
    EXPECT_TRUE(fake.pedidos("POST", kServico).isEmpty());
    EXPECT_TRUE(fake.tokensEmitidos().isEmpty());
}

// These refusals come even before the token is asked for, unlike the token failures, which cost a
// request.
TEST_F(BoletoWSBancoBrasil, RecusasAntesDeQualquerPedido)
{
    const struct {
        const char* nome;
        std::function<void()> prepara;
        const char* mensagem;
    } casos[] = {
        {"baixa", [this] { b.Configuracoes().WebService.Operacao = TOperacao::tpBaixa; },
         "TBoletoW_BancoBrasilOperação BAIXA_BOLETO nao Implementado para este Banco"},
        {"consulta de lista sem títulos",
         [this] {
             // An empty list must not pass as nothing to do: the unsupported operation is still
             // refused.
             b.ListadeBoletos().Clear();
             b.Configuracoes().WebService.Operacao = TOperacao::tpConsulta;
         },
         "TBoletoW_BancoBrasilOperação CONSULTA_BOLETO nao Implementado para este Banco"},
        {"sandbox", [this] { b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsSandBox; },
         "A URL SandBox não foi definida para o metodo"},
        {"sem chave do usuário", [this] { b.Cedente().CedenteWS.KeyUser = QStringLiteral("  "); },
         "Chave do usuário (KeyUser) não informada"},
    };
    // The title is renewed as well, because one row empties the list.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        novoTitulo();
        b.Configuracoes().WebService.Operacao = TOperacao::tpInclui;
        b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsProducao;
        b.Cedente().CedenteWS.KeyUser = QStringLiteral("J1234567");
        c.prepara();
        EXPECT_EQ(mensagemDe([this] { enviar(); }), QString::fromUtf8(c.mensagem));
    }
    // Not even the token route was called.
    EXPECT_TRUE(fake.pedidos().isEmpty());
    // Homologação has its own hosts: token and registration both go out.
    novoTitulo();
    // The last row left the user key blank, so it is filled in again before a send that has to
    // succeed.
    b.Cedente().CedenteWS.KeyUser = QStringLiteral("J1234567");
    b.Configuracoes().WebService.Operacao = TOperacao::tpInclui;
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    EXPECT_TRUE(enviar());
    // Exactly one, which also confirms that the refused rows added none.
    EXPECT_EQ(fake.pedidos("POST", "/oauth/token").size(), 1);
    EXPECT_EQ(fake.pedidos("POST", kServico).size(), 1);
}

// The token is answered at once and only the registration is late, so the bank has recorded the
// title when the client gives up.
TEST_F(BoletoWSBancoBrasil, TempoEsgotadoNaoRegistraDeNovo)
{
    // Milliseconds: the client waits 400 and the answer takes 3000.
    b.Configuracoes().WebService.TimeOut = 400;
    fake.demorar("POST", kServico, 3000);
    const QString erro = mensagemDe([this] { enviar(); });
    // Zero stands for no HTTP answer at all. The time-out is thrown here, and the title's record
    // keeps the same message.
    EXPECT_TRUE(erro.contains(QStringLiteral("Erro HTTP: 0"))) << erro.toStdString();
    EXPECT_EQ(titulo().RetornoWeb.MsgRetorno, erro);
    // One request only: repeating it could register the title twice.
    EXPECT_EQ(fake.pedidos("POST", kServico).size(), 1);
    // With no reply read there is no bank number, so the title must not look registered.
    EXPECT_TRUE(titulo().RetornoWeb.DadosRet.IDBoleto.NossoNum.isEmpty());
}

// The other server takes over the bank's hosts and knows the right credentials, which leaves the
// host name in its certificate as the one reason to fail.
TEST_F(BoletoWSBancoBrasil, CertificadoDeOutroHostRecusado)
{
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    impostor.rotaToken("/oauth/token");
    impostor.aceitarCliente(QStringLiteral("cli-bb"), kSegredo);
    const QString erro = mensagemDe([this] { enviar(); });
    // The failure shows up at the token step, the first connection made, with code 0 because no
    // HTTP reply was received.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Falha na Autenticação: HTTP_Code=0"))) << erro.toStdString();
    // The handshake ends before the Basic header with the secret could be sent.
    EXPECT_TRUE(impostor.pedidos().isEmpty());
    EXPECT_TRUE(impostor.tokensEmitidos().isEmpty());
}

} // namespace
