// PenseBank's API client against the fake bank: the client id as bearer, the registration body,
// the changes by occurrence, write-off, cancellation, queries and the replies.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_PenseBank_API.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::VerificarLog;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::finance::boleto::testing::ScriptedReply;
using kiv::platform::Decimal;

namespace {

// Sends titles through the PenseBank client to a fake bank and checks the request bodies, the
// records read from the replies and the rejections. All routes return the same member, resposta,
// read when the request arrives, so a test scripts the next answer by assigning it before the
// send. The operation and the occurrence of the title select path and body, and with no title in
// the list a query becomes a list query. There is no login step: the client id itself is the
// bearer, so one send makes one request. After each test the log is checked against that id.
const QString kChave = QStringLiteral("pb-chave-8c1d2e");
// The digits of numeroTituloCliente after the agreement number 1234567 are 0000000123, which is
// the NossoNum the tests expect back.
const QByteArray kRegistrado =
    R"({"message":{"codigoBarraNumerico":"00191000000150750001234567000000012317","linhaDigitavel":"00190.00009 0",)"
    R"("numeroTituloCliente":"00000012345670000000123","idboleto":5521,"url_boleto":"https://example.invalid/b",)"
    R"("url_pdf":"https://example.invalid/b.pdf","pixHash":"tx-1","pixQrCode":"000201","idexterno":"NF-77"}})";

class BoletoWSPenseBank : public kiv::finance::boleto::testing::BancoFakeTeste {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobPenseBankAPI);
        // The fake is used in the production environment because the sandbox one has no URL for
        // this client, as the last test shows.
        kiv::finance::boleto::testing::PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsProducao, QString());
        b.Cedente().Convenio = QStringLiteral("1234567");
        b.Cedente().CedenteWS.ClientID = kChave;
        b.Cedente().CedenteWS.KeyUser = QStringLiteral("11222333000181");
        // The bare "/" is a route as well, since an alteration such as toRemessaConcederAbatimento
        // is sent there with an empty object.
        for (const char* c : {"/Boleto", "/BoletoProrrogacao", "/BoletoProtesto", "/BoletoNegativacao", "/", "/BoletoBaixa", "/BoletoCancelamento"})
            fake.responder("POST", c, [this](const RecordedRequest&) { return resposta; });
        for (const char* c : {"/BoletoConsulta", "/BoletoConsultaLista"})
            fake.responder("GET", c, [this](const RecordedRequest&) { return resposta; });
    }
    void TearDown() override
    {
        // The last argument tells the check whether the fake received anything at all. It has to
        // be worked out per test, because some of them expect the client to refuse before sending.
        VerificarLog(pasta.filePath(QStringLiteral("ArqBoletoWS.log")), {kChave}, !fake.pedidos().isEmpty());
    }
    // The mixed case, accents and punctuation are deliberate input for the normalising seen in the
    // golden body. The reference points to the title held by the list in b, so it has to be
    // fetched again after the list is cleared.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("17");
        t.setNossoNumero(QStringLiteral("123"));
        t.SeuNumero = QStringLiteral("nf-77");
        t.NumeroDocumento = QStringLiteral("doc ç/77.a-b");
        t.EspecieDoc = QStringLiteral("DM");
        t.DataDocumento = QDate(2026, 12, 1);
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"150.75"));
        // This payment type adds no field to the body, while tpAceita_Qualquer_Valor adds
        // indicadorPermissaoRecebimentoParcial.
        t.TipoPagamento = TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo;
        t.Mensagem = QStringList{QStringLiteral("pagar até o vencimento")};
        t.Sacado.NomeSacado = QStringLiteral("José Pagador");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.CEP = QStringLiteral("01310-100");
        t.Sacado.Cidade = QStringLiteral("São Paulo");
        t.Sacado.Bairro = QStringLiteral("Bela Vista");
        t.Sacado.UF = QStringLiteral("SP");
        t.Sacado.Fone = QStringLiteral("11999990000");
        t.Sacado.Email = QStringLiteral("jose@example.com");
        return t;
    }

    // Shared by all routes and returned by value at each request. It keeps its last assignment, so
    // a test that loops over replies has to set it before each send.
    ScriptedReply resposta = FakeBankApi::json(200, kRegistrado);
};

TEST_F(BoletoWSPenseBank, RegistroPedidoDeOuroComOIdDoClienteComoToken)
{
    titulo();
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> p = fake.pedidos();
    ASSERT_EQ(p.size(), 1);  // no token exchange
    EXPECT_EQ(p[0].method, QByteArray("POST"));
    EXPECT_EQ(p[0].path, QByteArray("/Boleto"));
    EXPECT_EQ(p[0].header("Authorization"), "Bearer " + kChave.toUtf8());
    EXPECT_EQ(p[0].header("Accept"), QByteArray("application/json"));
    EXPECT_EQ(p[0].header("Content-Type"), QByteArray("application/json"));
    // Shows the normalising field by field. "nf-77" is sent untouched as idexterno but in upper
    // case as numeroTituloBeneficiario, and "doc ç/77.a-b" loses the ç and the slash to become
    // "DOC 77.A-B". The message keeps its é in lower case. The CEP goes out as a number, so
    // 01310-100 becomes 1310100 without its leading zero, while the CPF stays a string of digits.
    EXPECT_EQ(p[0].body.toStdString(),
              std::string(R"({"idexterno":"nf-77","dataEmissao":"01/12/2026","dataVencimento":"15/01/2027","valorOriginal":150.75,)"
                          R"("valorAbatimento":0,"indicadorAceiteTituloVencido":"N","numeroDiasLimiteRecebimento":0,"codigoAceite":"N",)"
                          R"("codigoTipoTitulo":2,"descricaoTipoTitulo":"DM","campoUtilizacaoBeneficiario":"DOC 77.A-B",)"
                          R"("numeroTituloBeneficiario":"NF-77","mensagemBloquetoOcorrencia":"PAGAR ATé O VENCIMENTO",)"
                          R"("pagador":{"tipoInscricao":1,"numeroInscricao":"12345678909","nome":"José Pagador","endereco":"Rua A 10",)"
                          R"("cep":1310100,"cidade":"São Paulo","bairro":"Bela Vista","uf":"SP","telefone":"11999990000",)"
                          R"("email":"jose@example.com"},"cnpjSh":"11222333000181","pix":false,"emailGeracao":false,"sms":false,"fatura":false})"));
    const TZUDaBoletoRetornoWS& r = retorno();
    EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, QStringLiteral("5521"));
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("0000000123"));
    EXPECT_EQ(r.DadosRet.TituloRet.LinhaDig, QStringLiteral("00190.00009 0"));
    EXPECT_EQ(r.DadosRet.IDBoleto.URLPDF, QStringLiteral("https://example.invalid/b.pdf"));
    EXPECT_EQ(r.DadosRet.TituloRet.TxId, QStringLiteral("tx-1"));
    EXPECT_EQ(r.DadosRet.TituloRet.EMV, QStringLiteral("000201"));
    // The title holds "nf-77" and the reply "NF-77", and the record has to show the upper case
    // form.
    EXPECT_EQ(r.DadosRet.TituloRet.SeuNumero, QStringLiteral("NF-77"));
}

TEST_F(BoletoWSPenseBank, PartesOpcionaisDoRegistro)
{
    // Each row adjusts a fresh title and names the fragment it should add to the body. Interest
    // with a value but no CodigoMora is sent as type 3 without the value, and code "1" turns it
    // into type 1 with it. A fine date without an amount likewise gives type 3 alone.
    const struct {
        const char* nome;
        std::function<void(TZUDaTitulo&)> ajuste;
        const char* trecho;
    } casos[] = {
        {"protesto e negativação", [](TZUDaTitulo& t) {
             // The protest date is turned into days after the due date: 15 to 25 January gives 10.
             t.setDataProtesto(QDate(2027, 1, 25));
             t.setDiasDeNegativacao(15);
             t.OrgaoNegativador = QStringLiteral("2");
             // The payment limit is also counted from the due date, 15 January to 14 February
             // being 30 days, and setting it switches indicadorAceiteTituloVencido from "N" to
             // "S".
             t.DataLimitePagto = QDate(2027, 2, 14);
         }, R"("quantidadeDiasProtesto":10,"quantidadeDiasNegativacao":15,"orgaoNegativador":2,"indicadorAceiteTituloVencido":"S","numeroDiasLimiteRecebimento":30,)"},
        {"qualquer valor", [](TZUDaTitulo& t) { t.TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor; }, R"("indicadorPermissaoRecebimentoParcial":"S",)"},
        {"desconto em percentual", [](TZUDaTitulo& t) {
             // Discount and fine dates are written with dots, 10.01.2027, unlike the issue and due
             // dates, which use slashes.
             t.DataDesconto = QDate(2027, 1, 10);
             t.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada;
             t.ValorDesconto = Decimal::parse(u"5");
         }, R"("desconto":{"tipo":2,"dataExpiracao":"10.01.2027","porcentagem":5},)"},
        {"juros sem código", [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5"); }, R"("jurosMora":{"tipo":3},)"},
        {"juros por valor", [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5"); t.CodigoMora = QStringLiteral("1"); }, R"("jurosMora":{"tipo":1,"valor":0.5},)"},
        {"multa fixa", [](TZUDaTitulo& t) { t.PercentualMulta = kiv::platform::Decimal::parse(u"3"); t.MultaValorFixo = true; t.DataMulta = QDate(2027, 1, 16); },
         R"("multa":{"tipo":1,"data":"16.01.2027","valor":3},)"},
        {"multa sem valor", [](TZUDaTitulo& t) { t.DataMulta = QDate(2027, 1, 16); }, R"("multa":{"tipo":3},)"},
        {"avalista", [](TZUDaTitulo& t) {
             // An eleven-digit CPF gave type 1 for the payer, and this CNPJ gives type 2. The
             // number is sent here as a JSON number, not as a string. The fragment runs on into
             // "cnpjSh" to pin the place of the object as well.
             t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
             t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Loja Final");
         }, R"("beneficiarioFinal":{"tipoInscricao":2,"numeroInscricao":11222333000181,"nome":"Loja Final"},"cnpjSh")"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this the titles of earlier rows would stay in the list and be part of the next
        // send.
        b.ListadeBoletos().Clear();
        c.ajuste(titulo());
        ASSERT_TRUE(enviar());
        const QByteArray corpo = fake.pedidos().last().body;
        EXPECT_TRUE(corpo.contains(c.trecho)) << corpo.constData();
    }
    b.ListadeBoletos().Clear();
    // The CEP has to become a number, so text without digits cannot be sent. The client names the
    // bad value and no request goes out.
    titulo().Sacado.CEP = QStringLiteral("sem cep");
    const qsizetype antes = fake.pedidos().size();
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("CEP do pagador inválido: \"sem cep\""));
    EXPECT_EQ(fake.pedidos().size(), antes);
}

TEST_F(BoletoWSPenseBank, AlteracoesBaixaCancelamentoEConsultas)
{
    TZUDaTitulo& t = titulo();
    t.setDiasDeNegativacao(20);
    // A reference into the configuration of b, so assigning Operacao below takes effect at the
    // next send.
    TZUDaWebService& ws = b.Configuracoes().WebService;
    resposta = FakeBankApi::json(200, R"({"message":{}})");
    // Taken from the bank class, so the expected bodies follow its format. It is computed before
    // the number is reset to "0" further down.
    const QString nosso = b.Banco().BancoClass().MontarCampoNossoNumero(t);
    // Opening fields shared by the negativation, write-off and cancellation bodies. Here idboleto
    // is the document number exactly as typed, accent and slash included, whereas the query row
    // uses "nf-77" from SeuNumero.
    const QString ident = QStringLiteral(R"("idboleto":"doc ç/77.a-b","numeroTituloCliente":")") + nosso + QLatin1Char('"');
    // In the negativation rows the occurrence sets tipoNegativacao: 1 and 2 ask for it, 3 and 4
    // withdraw it, with 2 and 4 for the Serasa occurrences. The 20 days go only with the requests,
    // not with the withdrawals. The query is a GET that carries a JSON body.
    const struct {
        TOperacao operacao;
        TZUDaTipoOcorrencia ocorrencia;
        const char* metodo;
        const char* caminho;
        QString corpo;
    } casos[] = {
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaAlterarVencimento, "POST", "/BoletoProrrogacao",
         QStringLiteral(R"({"idboleto":"doc ç/77.a-b","dataVencimento":"15/01/2027","numeroTituloCliente":")") + nosso + QStringLiteral("\"}")},
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaProtestar, "POST", "/BoletoProtesto", QStringLiteral("{}")},
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaNegativacaoSerasa, "POST", "/BoletoNegativacao",
         QLatin1Char('{') + ident + QStringLiteral(R"(,"quantidadeDiasNegativacao":20,"tipoNegativacao":2})")},
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaExcluirNegativacaoSerasaBaixar, "POST", "/BoletoNegativacao",
         QLatin1Char('{') + ident + QStringLiteral(R"(,"tipoNegativacao":4})")},
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaPedidoNegativacao, "POST", "/BoletoNegativacao",
         QLatin1Char('{') + ident + QStringLiteral(R"(,"quantidadeDiasNegativacao":20,"tipoNegativacao":1})")},
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaExcluirNegativacaoBaixar, "POST", "/BoletoNegativacao",
         QLatin1Char('{') + ident + QStringLiteral(R"(,"tipoNegativacao":3})")},
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaConcederAbatimento, "POST", "/", QStringLiteral("{}")},
        {TOperacao::tpBaixa, TZUDaTipoOcorrencia::toRemessaBaixar, "POST", "/BoletoBaixa", QLatin1Char('{') + ident + QLatin1Char('}')},
        {TOperacao::tpCancelar, TZUDaTipoOcorrencia::toRemessaBaixar, "POST", "/BoletoCancelamento", QLatin1Char('{') + ident + QLatin1Char('}')},
        {TOperacao::tpConsulta, TZUDaTipoOcorrencia::toRemessaBaixar, "GET", "/BoletoConsulta",
         QStringLiteral(R"({"idboleto":"nf-77","numeroTituloCliente":")") + nosso + QStringLiteral("\"}")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        ws.Operacao = c.operacao;
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        // The result is not checked, since the scripted reply has an empty message and only the
        // request is under test.
        enviar();
        const RecordedRequest p = fake.pedidos().last();
        EXPECT_EQ(p.method, QByteArray(c.metodo));
        EXPECT_EQ(p.path, QByteArray(c.caminho));
        // Both sides are compared as UTF-8 std::string, which lets a failed assertion print
        // readable text.
        EXPECT_EQ(QString::fromUtf8(p.body).toStdString(), c.corpo.toStdString());
    }
    // A title the bank has not numbered yet is asked for by its own id.
    t.setNossoNumero(QStringLiteral("0"));
    ws.Operacao = TOperacao::tpConsulta;
    resposta = FakeBankApi::json(
        200, R"({"message":{"idboleto":5521,"codigoBarraNumerico":"0019","codigoLinhaDigitavel":"00190","numeroTituloCliente":"00000012345670000000123",)"
             R"("numeroTituloBeneficiario":"NF-77","situacaoEstadoTituloCobranca":"LIQUIDADO","valorPagoSacado":152.5,"valorJuroMoraRecebido":1.75,)"
             R"("dataMultaTitulo":"xx","valorMultaRecebido":0,"percentualMultaTitulo":2,"valorDescontoUtilizado":0,)"
             R"("dataRecebimentoTitulo":"20/01/2027","idExterno":"nf-77","dataVencimentoTituloCobranca":"15/01/2027","valorOriginalTituloCobranca":150.75}})");
    ASSERT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos().last().body, QByteArray(R"({"idexterno":"nf-77"})"));
    const TZUDaBoletoTituloRet& d = retorno().DadosRet.TituloRet;
    EXPECT_EQ(d.EstadoTituloCobranca, QStringLiteral("LIQUIDADO"));
    EXPECT_EQ(d.ValorPago, Decimal::parse(u"152.5"));
    EXPECT_EQ(d.ValorMoraJuros, Decimal::parse(u"1.75"));
    // The reply carries "xx" as the fine date. It has to end as an invalid QDate without making
    // the rest of the reply fail.
    EXPECT_FALSE(d.DataMulta.isValid());
    EXPECT_EQ(d.DataBaixa, QDate(2027, 1, 20));
    EXPECT_EQ(d.Vencimento, QDate(2027, 1, 15));
    EXPECT_EQ(d.NossoNumero, QStringLiteral("0000000123"));
    // Follows from percentualMultaTitulo being 2 while valorMultaRecebido is 0.
    EXPECT_EQ(d.CodigoMulta, TZUDaCodigoMulta::cmPercentual);
    EXPECT_EQ(retorno().DadosRet.IDBoleto.IDBoleto, QStringLiteral("5521"));

    ws.Operacao = TOperacao::tpPIXCriar;
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("TBoletoW_PenseBank_APIOperação PIX_CRIAR nao Implementado para este Banco"));
}

TEST_F(BoletoWSPenseBank, RejeicoesDoRegistro)
{
    // The expected text lists each rejection as code, colon, message, semicolon, in reply order.
    // Both spellings are read, erros with codigo and mensagem and errors with code and message. A
    // reply with only a message takes the HTTP status as its code, and JSON after an "ERRO: "
    // prefix is still found.
    const struct {
        const char* nome;
        ScriptedReply resposta;
        const char* rejeicoes;  // "codigo:mensagem;..."
    } casos[] = {
        {"mensagem", FakeBankApi::json(400, R"({"message":"Titulo ja existe"})"), "400:Titulo ja existe;"},
        {"erros", FakeBankApi::json(400, R"({"message":"","erros":[{"codigo":"E1","mensagem":"a"},{"codigo":"E2","mensagem":"b"}]})"), "E1:a;E2:b;"},
        {"errors", FakeBankApi::json(422, R"({"errors":[{"code":"X","message":"x"}]})"), "X:x;"},
        {"statusCode", FakeBankApi::json(401, R"({"statusCode":401,"error":"Unauthorized"})"), "401:Unauthorized;"},
        {"ERRO: com JSON", {400, R"(ERRO: {"message":"Convenio invalido"})", {}, 0, false}, "400:Convenio invalido;"},
    };
    titulo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The same title serves all rows, so its rejections are emptied first. Otherwise those of
        // earlier rows could be counted again.
        retorno().ListaRejeicao().Clear();
        resposta = c.resposta;
        EXPECT_FALSE(enviar());
        QString lidas;
        for (int i = 0; i < retorno().ListaRejeicao().Count(); ++i)
            lidas += retorno().ListaRejeicao().Objects(i).Codigo + QLatin1Char(':') + retorno().ListaRejeicao().Objects(i).Mensagem + QLatin1Char(';');
        EXPECT_EQ(lidas, QString::fromUtf8(c.rejeicoes));
    }
    // A success status with a body that is not JSON is reported as an error message, not as a
    // registered title.
    resposta = {200, "<html/>", {}, 0, false};
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());

    // No client id: nothing goes out.
    b.Cedente().CedenteWS.ClientID.clear();
    const qsizetype antes = fake.pedidos().size();
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("Client_ID não Informado"));
    EXPECT_EQ(fake.pedidos().size(), antes);
}

TEST_F(BoletoWSPenseBank, ListaDeTitulos)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.Operacao = TOperacao::tpConsulta;
    // An error on a list query still yields one record, which exists to hold the rejection. With
    // an empty body the code is the HTTP status. The row with two titles has to stay last, because
    // the checks after the loop read the list it leaves behind.
    const struct {
        const char* nome;
        ScriptedReply resposta;
        int registros;
        const char* rejeicao;
    } casos[] = {
        {"404 vazio", {404, "", {}, 0, false}, 1, "404"},
        {"503 vazio", {503, "", {}, 0, false}, 1, "503"},
        {"400", FakeBankApi::json(400, R"({"message":"","erros":[{"codigo":"L1","mensagem":"filtro"}]})"), 1, "L1"},
        {"dois títulos", FakeBankApi::json(200, R"({"boletos":[{"idboleto":1,"codigoLinhaDigitavel":"0019","dataVencimentoTituloCobranca":"15/01/2027",)"
                                                 R"("valorOriginalTituloCobranca":10,"situacaoEstadoTituloCobranca":"LIQUIDADO","valor":10.5},)"
                                                 R"({"idboleto":2,"dataVencimentoTituloCobranca":"16/01/2027","situacaoEstadoTituloCobranca":"PAGO","valor":9}]})"),
         2, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListaConsultaRetornoWeb().Clear();
        resposta = c.resposta;
        enviar();
        EXPECT_EQ(fake.pedidos().last().path, QByteArray("/BoletoConsulta"));
        // With no title to ask for, the query uses the same path as a single one but sends no
        // body.
        EXPECT_TRUE(fake.pedidos().last().body.isEmpty());
        const auto& lista = b.ListaConsultaRetornoWeb();
        ASSERT_EQ(lista.Count(), c.registros);
        // An empty code marks the row that expects no rejection.
        if (*c.rejeicao) {
            ASSERT_EQ(lista.Objects(0).ListaRejeicao().Count(), 1);
            EXPECT_EQ(lista.Objects(0).ListaRejeicao().Objects(0).Codigo, QString::fromLatin1(c.rejeicao));
        }
    }
    const auto& lista = b.ListaConsultaRetornoWeb();
    EXPECT_EQ(lista.Objects(0).DadosRet.IDBoleto.IDBoleto, QStringLiteral("1"));
    EXPECT_EQ(lista.Objects(0).DadosRet.TituloRet.LinhaDig, QStringLiteral("0019"));
    EXPECT_EQ(lista.Objects(0).DadosRet.TituloRet.ValorPago, Decimal::parse(u"10.5"));
    EXPECT_EQ(lista.Objects(1).DadosRet.TituloRet.Vencimento, QDate(2027, 1, 16));
    // This entry has valor 9 but the state PAGO, and its paid amount stays zero. The first one,
    // LIQUIDADO with 10.5, is filled in.
    EXPECT_TRUE(lista.Objects(1).DadosRet.TituloRet.ValorPago.isZero());
}

TEST_F(BoletoWSPenseBank, SandboxTempoEsgotadoETls)
{
    titulo();
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("A URL SandBox não foi definida para o metodo"));
    // The sandbox attempt has to be undone before the timeout part, which needs a request to reach
    // the fake.
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsProducao;
    b.Configuracoes().WebService.TimeOut = 400;
    resposta.delayMs = 3000;  // registered, answered too late: not sent twice
    EXPECT_FALSE(enviar());
    EXPECT_EQ(fake.pedidos("POST", "/Boleto").size(), 1);
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    // The impostor has a valid registration ready, so a client that accepted its certificate would
    // report success and the test would notice.
    impostor.responder("POST", "/Boleto", FakeBankApi::json(200, kRegistrado));
    // Starts as true so that the check proves enviar returned false. Had it raised an error
    // instead, the assignment would not happen and the test would fail.
    bool enviado = true;
    mensagemDe([&] { enviado = enviar(); });
    EXPECT_FALSE(enviado);
    EXPECT_TRUE(impostor.pedidos().isEmpty());
}

} // namespace
