// BTG Pactual's API client against the fake bank: the token of the client id, each operation's
// request addressed by account and the bank's id, the bodies and the replies.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_BTGPactual.h"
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

const QByteArray kBase = "/v1/bank-slips/";
const QByteArray kRegistrado =
    R"([{"ourNumber":"0001234","ourNumberDigit":"5","bankSlipId":"bs-991","dueDate":"2027-01-15","createdAt":"2026-12-01",)"
    R"("amount":150.75,"status":"CREATED","digitableLine":"20890.00005 1","barCode":"20891000000150750000000000000000000000000000",)"
    R"("correlationId":"corr-42","pixInfo":"00020101021226"}])";

class BoletoWSBTGPactual : public kiv::finance::boleto::testing::BancoFakeTeste {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBTGPactual);
        kiv::finance::boleto::testing::PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsProducao, QString());
        b.Cedente().Convenio = QStringLiteral("acc 77/01");
        b.Cedente().CedenteWS.ClientID = QStringLiteral("btg-cliente");
        // The bank's authorization-code form, with the client id in the Basic line and no secret.
        fake.responder("POST", "/oauth2/token", [this](const RecordedRequest& r) {
            const bool ok = r.body == "grant_type=authorization_code&response_type=code&client_id=btg-cliente&prompt=login"
                            && r.header("Authorization") == "Basic " + QByteArray("btg-cliente:").toBase64();
            return ok ? token : FakeBankApi::json(401, R"({"error":"invalid_client"})");
        });
        fake.responder("POST", kBase, [this](const RecordedRequest&) { return resposta; });
        fake.responder("PUT", "/v1/bank-slips/corr-42/", [this](const RecordedRequest&) { return resposta; });
        fake.responder("DELETE", "/v1/bank-slips/corr-42/", [this](const RecordedRequest&) { return resposta; });
        fake.responder("GET", kBase, [this](const RecordedRequest&) { return resposta; });
    }
    void TearDown() override
    {
        VerificarLog(pasta.filePath(QStringLiteral("ArqBoletoWS.log")), {QStringLiteral("tok-btg-7f3a")}, !fake.pedidos().isEmpty());
    }
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = QStringLiteral("NF-77");
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"150.75"));
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
        t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1");
        t.Mensagem = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("  ")};
        t.Sacado.NomeSacado = QStringLiteral(" JOSÉ PAGADOR ");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.CEP = QStringLiteral("1310-100");
        t.Sacado.Cidade = QStringLiteral("São Paulo");
        t.Sacado.UF = QStringLiteral("SP");
        t.Sacado.Logradouro = QStringLiteral("Av. Paulista");
        t.Sacado.Numero = QStringLiteral("1000");
        return t;
    }

    ScriptedReply resposta = FakeBankApi::json(202, kRegistrado);
    ScriptedReply token = FakeBankApi::json(200, R"({"access_token":"tok-btg-7f3a","token_type":"Bearer","expires_in":3600})");
};

TEST_F(BoletoWSBTGPactual, RegistroPedidoDeOuroERetorno)
{
    TZUDaTitulo& t = titulo();
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> p = fake.pedidos();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].path, QByteArray("/oauth2/token"));
    EXPECT_EQ(p[0].body, QByteArray("grant_type=authorization_code&response_type=code&client_id=btg-cliente&prompt=login"));
    EXPECT_EQ(p[1].method, QByteArray("POST"));
    EXPECT_EQ(p[1].path, QByteArray("/v1/bank-slips/?accountId=acc%2077%2F01"));
    EXPECT_EQ(p[1].header("Accept-Encoding"), QByteArray("gzip, deflate, compress"));
    EXPECT_EQ(p[1].header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(p[1].header("Authorization"), QByteArray("Bearer tok-btg-7f3a"));
    EXPECT_EQ(p[1].body.toStdString(),
              std::string(R"({"amount":150.75,"dueDate":"2027-01-15","referenceNumber":"NF-77","description":"Não receber após 30 dias",)"
                          R"("payer":{"name":"JOSÉ PAGADOR","taxId":"12345678909","address":{"zipCode":"01310-100","city":"São Paulo",)"
                          R"("state":"SP","street":"Av. Paulista","number":"1000"}},"installments":1,)"
                          R"("interests":{"arrears":{"value":1,"type":"PERCENTAGE"},"value":"0.00","type":"PERCENTAGE"},)"
                          R"("ourNumber":"NF-77","pixInfo":{"generateEmbeddedQrCode":false}})"));
    EXPECT_EQ(t.Parcela(), 1);
    const TZUDaBoletoRetornoWS& r = retorno();
    EXPECT_EQ(r.Header.Operacao, TOperacao::tpInclui);
    EXPECT_EQ(r.DadosRet.TituloRet.NossoNumero, QStringLiteral("00012345"));
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("00012345"));
    EXPECT_EQ(r.DadosRet.TituloRet.SeuNumero, QStringLiteral("bs-991"));
    EXPECT_EQ(r.DadosRet.TituloRet.Vencimento, QDate(2027, 1, 15));
    EXPECT_EQ(r.DadosRet.TituloRet.DataDocumento, QDate(2026, 12, 1));
    EXPECT_EQ(r.DadosRet.TituloRet.ValorDocumento, Decimal::parse(u"150.75"));
    EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, QStringLiteral("corr-42"));
    EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, QStringLiteral("20890.00005 1"));
    EXPECT_EQ(r.DadosRet.TituloRet.EMV, QStringLiteral("00020101021226"));
}

TEST_F(BoletoWSBTGPactual, AlteracaoCancelamentoEDescontos)
{
    TZUDaTitulo& t = titulo();
    t.NossoNumeroCorrespondente = QStringLiteral("corr-42");
    t.ValorDesconto = Decimal::parse(u"5");
    TZUDaWebService& ws = b.Configuracoes().WebService;
    // A discount amount with no date: none in the registration, an empty list in a change.
    ASSERT_TRUE(enviar());
    EXPECT_FALSE(fake.pedidos().last().body.contains("discounts"));
    resposta = FakeBankApi::json(200, "[]");
    ws.Operacao = TOperacao::tpAltera;
    ASSERT_TRUE(enviar());
    RecordedRequest p = fake.pedidos().last();
    EXPECT_EQ(p.method, QByteArray("PUT"));
    EXPECT_EQ(p.path, QByteArray("/v1/bank-slips/corr-42/?accountId=acc%2077%2F01"));
    EXPECT_EQ(p.body.toStdString(), std::string(R"({"amount":150.75,"dueDate":"2027-01-15","interests":{"arrears":{"value":1,"type":"PERCENTAGE"},)"
                                                R"("value":"0.00","type":"PERCENTAGE"},"discounts":[]})"));
    t.DataDesconto = QDate(2027, 1, 5);
    t.DataDesconto3 = QDate(2027, 1, 10);
    t.ValorDesconto3 = Decimal::parse(u"2.5");
    t.PercentualMulta = kiv::platform::Decimal::parse(u"3");
    t.MultaValorFixo = true;
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
    ASSERT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos().last().body.toStdString(),
              std::string(R"({"amount":150.75,"dueDate":"2027-01-15","interests":{"arrears":{"value":1,"type":"NOT_APPLICABLE"},)"
                          R"("value":3,"type":"FIXED_VALUE"},"discounts":[{"value":5,"type":"FIXED_VALUE","dueDate":"2027-01-05"},)"
                          R"({"value":2.5,"type":"FIXED_VALUE","dueDate":"2027-01-10"}]})"));
    for (const TOperacao op : {TOperacao::tpBaixa, TOperacao::tpCancelar}) {
        ws.Operacao = op;
        ASSERT_TRUE(enviar());
        p = fake.pedidos().last();
        EXPECT_EQ(p.method, QByteArray("DELETE"));
        EXPECT_EQ(p.path, QByteArray("/v1/bank-slips/corr-42/?accountId=acc%2077%2F01"));
        EXPECT_TRUE(p.body.isEmpty());
    }
}

TEST_F(BoletoWSBTGPactual, RecusasAntesDeEnviar)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    titulo();
    const struct {
        TOperacao operacao;
        const char* mensagem;
    } casos[] = {
        {TOperacao::tpConsultaDetalhe, "TBoletoW_BTGPactualOperação CONSULTA_BOLETO_DETALHE nao Implementado para este Banco"},
        {TOperacao::tpConsulta, "TBoletoW_BTGPactualOperação CONSULTA_BOLETO nao Implementado para este Banco"},
        {TOperacao::tpPIXCriar, "TBoletoW_BTGPactualOperação PIX_CRIAR nao Implementado para este Banco"},
        {TOperacao::tpAltera, "Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente"},
    };
    for (const auto& c : casos) {
        ws.Operacao = c.operacao;
        EXPECT_EQ(mensagemDe([&] { enviar(); }), QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(fake.pedidos().isEmpty());
    // The token's refusals stop the send.
    ws.Operacao = TOperacao::tpInclui;
    const ScriptedReply tokens[] = {FakeBankApi::json(401, R"({"error":"unauthorized_client"})"), {200, "<html/>", {}, 0, false},
                                    FakeBankApi::json(200, R"({"expires_in":60})")};
    for (const auto& r : tokens) {
        token = r;
        EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    }
    EXPECT_TRUE(fake.pedidos("POST", kBase).isEmpty());
}

TEST_F(BoletoWSBTGPactual, RespostasSemCorpoEErros)
{
    const struct {
        ScriptedReply resposta;
        const char* rejeicao;  // Codigo|Mensagem|Campo
        const char* codRetorno;
    } casos[] = {
        {{404, "", {}, 0, false}, "404|Informação não encontrada|", ""},
        {{401, "", {}, 0, false}, "401|Não autorizado/Autenticado|", ""},
        {{409, "", {}, 0, false}, "", ""},
        {FakeBankApi::json(422, R"([{"_errorCode":"E-422","_message":"Dados invalidos","_errors":[{"_code":"V1","_field":"payer.taxId","_message":"CPF invalido"}]}])"),
         "V1|CPF invalido|payer.taxId", "E-422"},
    };
    titulo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rejeicao);
        TZUDaBoletoRetornoWS& r = retorno();
        r.ListaRejeicao().Clear();
        resposta = c.resposta;
        EXPECT_FALSE(enviar());
        const QString esperado = QString::fromUtf8(c.rejeicao);
        if (esperado.isEmpty()) {
            EXPECT_EQ(r.ListaRejeicao().Count(), 0);
            continue;
        }
        ASSERT_EQ(r.ListaRejeicao().Count(), 1);
        const TZUDaBoletoRejeicao& j = r.ListaRejeicao().Objects(0);
        EXPECT_EQ(j.Codigo + QLatin1Char('|') + j.Mensagem + QLatin1Char('|') + j.Campo, esperado);
        EXPECT_EQ(r.CodRetorno, QString::fromUtf8(c.codRetorno));
        if (r.CodRetorno.isEmpty()) {
            EXPECT_EQ(j.Ocorrencia, j.Codigo + QStringLiteral(" - ") + j.Mensagem);
        }
    }
    // A reply that is not an array is an error of the exchange, reported to the caller.
    resposta = FakeBankApi::json(202, R"({"ourNumber":"1"})");
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
}

TEST_F(BoletoWSBTGPactual, ListaPorContaEFiltro)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.Operacao = TOperacao::tpConsulta;
    ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
    ws.Filtro.dataMovimento.DataInicio = QDate(2027, 1, 1);
    ws.Filtro.dataMovimento.DataFinal = QDate(2027, 1, 31);
    ws.Filtro.indiceContinuidade = 2;
    resposta = FakeBankApi::json(200, "[]");
    // The list reading is not offered: the request goes, the reading says so.
    EXPECT_TRUE(mensagemDe([&] { enviar(); }).contains(QStringLiteral("nao Implementado")));
    EXPECT_EQ(fake.pedidos("GET", kBase).last().path.toStdString(),
              "/v1/bank-slips/?accountId=acc%2077%2F01&limit=1000&limit=2&status=PAID"
              "&startPaymentDate=2027-01-01&endPaymentDate=2027-01-31");
}

TEST_F(BoletoWSBTGPactual, TempoEsgotadoETlsDeOutroHost)
{
    titulo();
    b.Configuracoes().WebService.TimeOut = 400;
    resposta.delayMs = 3000;  // registered, answered too late: not sent twice
    EXPECT_FALSE(enviar());
    EXPECT_EQ(fake.pedidos("POST", kBase).size(), 1);
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    impostor.responder("POST", "/oauth2/token", token);
    impostor.aceitarCliente(QStringLiteral("btg-cliente"), QString());
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    EXPECT_TRUE(impostor.pedidos().isEmpty());
}

} // namespace
