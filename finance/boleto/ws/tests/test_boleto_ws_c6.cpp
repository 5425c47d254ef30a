// C6's API client against the fake bank: client certificate, client-credentials token, the
// registration checks and body, changes by occurrence, cancellation, detail and the replies.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_C6.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::VerificarLog;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::finance::boleto::testing::ScriptedReply;
using kiv::platform::Decimal;

namespace {

const QString kSegredo = QStringLiteral("c6&segredo=1");
const QByteArray kSlips = "/v1/bank_slips/";
const QByteArray kRegistrado =
    R"({"id":"bs-c6-1","bar_code":"33691.000","digitable_line":"33690.00000 1","our_number":"0000000123","billing_scheme":"3",)"
    R"("due_date":"2027-01-15","amount":150.75})";

// The C6 layout is not on this branch yet: a layout with the same nosso-número length (10)
// stands in, and the dispatcher makes the C6 client.
using DespachoC6 = kiv::finance::boleto::testing::DespachoCom<TBoletoW_C6, TRetornoEnvio_C6>;

class BoletoWSC6 : public kiv::finance::boleto::testing::BancoFakeTeste {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobDaycoval);
        TZUDaWebService& ws = b.Configuracoes().WebService;
        ws.ArquivoCA = FakeBankApi::caFile();
        ws.setDadosPFX(FakeBankApi::certificadoLoja().pfx("senha-pfx"));
        ws.setSenha("senha-pfx");
        ws.TimeOut = 4000;
        ws.Ambiente = TTipoAmbienteWS::tawsProducao;
        TZUDaArquivos& a = b.Configuracoes().Arquivos;
        a.LogNivel = TNivelLog::logParanoico;
        a.PathGravarRegistro = pasta.path();
        b.Cedente().CedenteWS.ClientID = QStringLiteral("c6-cliente");
        b.Cedente().CedenteWS.ClientSecret = kSegredo;
        fake.rotaToken("/v1/auth");
        fake.aceitarCliente(QStringLiteral("c6-cliente"), kSegredo);
        for (const QByteArray& m : {QByteArray("POST"), QByteArray("PUT"), QByteArray("GET")})
            for (const QByteArray& c : {kSlips, QByteArray("/v1/bank_slips/bs-c6-1"), QByteArray("/v1/bank_slips/bs-c6-1/cancel")})
                fake.responder(m, c, [this](const RecordedRequest&) { return resposta; });
    }
    void TearDown() override
    {
        QStringList segredos{kSegredo, QString::fromLatin1(QUrl::toPercentEncoding(kSegredo)), QStringLiteral("senha-pfx"),
                             QString::fromLatin1(QByteArray("c6-cliente:" + kSegredo.toUtf8()).toBase64())};
        segredos << fake.tokensEmitidos();
        VerificarLog(pasta.filePath(QStringLiteral("ArqBoletoWS.log")), segredos, !fake.pedidos().isEmpty());
    }
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = QStringLiteral("NF77");
        t.Carteira = QStringLiteral("15");
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"150.75"));
        t.Mensagem = QStringList{QStringLiteral("  Não receber após o vencimento  "), QStringLiteral("linha 2"), QStringLiteral("linha 3")};
        t.Sacado.NomeSacado = QStringLiteral("JOSÉ PAGADOR DA SILVA SAURO DE OLIVEIRA");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("12A");
        t.Sacado.Complemento = QStringLiteral("fundos");
        t.Sacado.Cidade = QStringLiteral("São Paulo");
        t.Sacado.UF = QStringLiteral("sp");
        t.Sacado.CEP = QStringLiteral("01310-100");
        t.Sacado.Email = QStringLiteral("jose@example.com");
        return t;
    }
    bool enviar()
    {
        DespachoC6 ws(b);
        return ws.Enviar();
    }

    ScriptedReply resposta = FakeBankApi::json(201, kRegistrado);
};

TEST_F(BoletoWSC6, RegistroPedidoDeOuroComCertificadoDaLoja)
{
    TZUDaTitulo& t = titulo();
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> p = fake.pedidos();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].path, QByteArray("/v1/auth"));
    EXPECT_EQ(p[0].body, QByteArray("client_id=c6-cliente&client_secret=c6%26segredo%3D1&grant_type=client_credentials"));
    for (const RecordedRequest& r : p)
        EXPECT_EQ(r.clientCertificateDer, FakeBankApi::certificadoLoja().certificate.der());
    EXPECT_EQ(p[1].method, QByteArray("POST"));
    EXPECT_EQ(p[1].path, kSlips);
    EXPECT_EQ(p[1].header("Accept"), QByteArray("application/json"));
    EXPECT_EQ(p[1].header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(p[1].header("partner-software-name"), QByteArray("RazidizURIr"));
    EXPECT_EQ(p[1].header("Authorization"), "Bearer " + fake.tokensEmitidos().last().toUtf8());
    EXPECT_EQ(p[1].body.toStdString(),
              std::string(R"({"external_reference_id":"NF77","amount":150.75,"due_date":"2027-01-15","instructions":["Não receber após o vencimento"],)"
                          R"("payer":{"name":"JOSÉ PAGADOR DA SILVA SAURO DE OL","tax_id":"12345678909","address":{"street":"Rua A","number":0,)"
                          R"("complement":"fundos","city":"São Paulo","state":"SP","zip_code":"01310100"},"email":"jose@example.com"}})"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000000"));
    const TZUDaBoletoRetornoWS& r = retorno();
    EXPECT_EQ(r.Header.Operacao, TOperacao::tpInclui);
    EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, QStringLiteral("bs-c6-1"));
    EXPECT_EQ(r.DadosRet.TituloRet.NossoNumeroCorrespondente, QStringLiteral("bs-c6-1"));
    EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, QStringLiteral("33691000"));
    EXPECT_EQ(r.DadosRet.TituloRet.LinhaDig, QStringLiteral("33690000001"));
    EXPECT_EQ(r.DadosRet.TituloRet.NossoNumero, QStringLiteral("0000000123"));
    EXPECT_EQ(r.DadosRet.TituloRet.ResponsavelPelaEmissao, TZUDaResponEmissao::tbBancoEmite);
    EXPECT_EQ(r.DadosRet.TituloRet.Vencimento, QDate(2027, 1, 15));
    EXPECT_TRUE(r.DadosRet.TituloRet.ValorDocumento.isZero());  // read only on changes and queries
}

TEST_F(BoletoWSC6, DescontoJurosEMultaNoCorpo)
{
    const struct {
        const char* nome;
        std::function<void(TZUDaTitulo&)> ajuste;
        const char* trecho;
    } casos[] = {
        {"só o segundo desconto", [](TZUDaTitulo& t) { t.ValorDesconto2 = Decimal::parse(u"4.5"); t.DataDesconto2 = QDate(2027, 1, 5); },
         R"("discount":{"discount_type":"P","second":{"value":4.5,"dead_line":10}})"},
        {"desconto fixo", [](TZUDaTitulo& t) {
             t.CodigoDesconto = TZUDaCodigoDesconto::cdValorFixo;
             t.ValorDesconto = Decimal::parse(u"2");
             t.DataDesconto = QDate(2027, 1, 14);
         }, R"("discount":{"discount_type":"V","first":{"value":2,"dead_line":1}})"},
        {"valor mensal", [](TZUDaTitulo& t) { t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorMensal; t.ValorMoraJuros = kiv::platform::Decimal::parse(u"30"); },
         R"("interest":{"type":"V","value":1,"dead_line":1})"},
        {"taxa diária", [](TZUDaTitulo& t) {
             t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaDiaria;
             t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.033");
             t.DataMoraJuros = QDate(2027, 1, 18);
         }, R"("interest":{"type":"P","value":0.99,"dead_line":3})"},
        {"multa sem data", [](TZUDaTitulo& t) { t.PercentualMulta = kiv::platform::Decimal::parse(u"2"); }, R"("fine":{"type":"P","value":2,"dead_line":1})"},
        {"multa fixa", [](TZUDaTitulo& t) { t.PercentualMulta = kiv::platform::Decimal::parse(u"5"); t.MultaValorFixo = true; t.DataMulta = QDate(2027, 1, 20); },
         R"("fine":{"type":"V","value":5,"dead_line":5})"},
        {"empresa", [](TZUDaTitulo& t) { t.Sacado.CNPJCPF = QStringLiteral("12.345.678/0001-95"); }, R"("tax_id":"12345678000195")"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        c.ajuste(titulo());
        ASSERT_TRUE(enviar());
        const QByteArray corpo = fake.pedidos("POST", kSlips).last().body;
        EXPECT_TRUE(corpo.contains(c.trecho)) << corpo.constData();
    }
}

TEST_F(BoletoWSC6, VerificacoesDoRegistroAntesDeEnviar)
{
    const struct {
        const char* nome;
        std::function<void(TZUDaTitulo&)> ajuste;
        const char* mensagem;
    } casos[] = {
        {"hífen no seu número", [](TZUDaTitulo& t) { t.SeuNumero = QStringLiteral("NF-77"); }, "Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!"},
        {"seu número de 11", [](TZUDaTitulo& t) { t.SeuNumero = QStringLiteral("12345678901"); }, "Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!"},
        {"seu número vazio", [](TZUDaTitulo& t) { t.SeuNumero.clear(); }, "Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!"},
        {"nosso número dado", [](TZUDaTitulo& t) { t.setNossoNumero(QStringLiteral("0000000001")); },
         "Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!"},
        {"carteira", [](TZUDaTitulo& t) { t.Carteira = QStringLiteral("9"); },
         "Campo Carteira é inválido obrigatóriamente deve ser informado valor 15. Não previsto outra carteira na API!"},
        {"CPF", [](TZUDaTitulo& t) { t.Sacado.CNPJCPF = QStringLiteral("123.456.789-00"); }, "Campo CNPJCPF (CPF) do Pagador é inválido!"},
        {"CNPJ", [](TZUDaTitulo& t) { t.Sacado.CNPJCPF = QStringLiteral("12.345.678/0001-00"); }, "Campo CNPJCPF (CNPJ) do Pagador é inválido!"},
        {"e-mail", [](TZUDaTitulo& t) { t.Sacado.Email = QStringLiteral("jose@"); }, "Campo Email do Pagador é inválido!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        c.ajuste(titulo());
        EXPECT_EQ(mensagemDe([&] { enviar(); }), QString::fromUtf8(c.mensagem));
    }
    TZUDaWebService& ws = b.Configuracoes().WebService;
    const struct {
        TOperacao operacao;
        const char* mensagem;
    } operacoes[] = {
        {TOperacao::tpConsulta, "TBoletoW_C6Operação CONSULTA_BOLETO nao Implementado para este Banco"},
        {TOperacao::tpTicket, "TBoletoW_C6Operação GERA_TICKET nao Implementado para este Banco"},
        {TOperacao::tpBaixa, "Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente"},
    };
    b.ListadeBoletos().Clear();
    titulo();
    for (const auto& c : operacoes) {
        ws.Operacao = c.operacao;
        EXPECT_EQ(mensagemDe([&] { enviar(); }), QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(fake.pedidos().isEmpty());
    ws.Operacao = TOperacao::tpInclui;
    ws.Ambiente = TTipoAmbienteWS::tawsSandBox;
    EXPECT_TRUE(mensagemDe([&] { enviar(); }).contains(QStringLiteral("A URL SandBox não foi definida para o metodo")));
    EXPECT_TRUE(fake.pedidos().isEmpty());
}

TEST_F(BoletoWSC6, AlteracoesCancelamentoEDetalhe)
{
    TZUDaTitulo& t = titulo();
    t.NossoNumeroCorrespondente = QStringLiteral("bs-c6-1");
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1");
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.Operacao = TOperacao::tpAltera;
    resposta = FakeBankApi::json(200, kRegistrado);
    const struct {
        TZUDaTipoOcorrencia ocorrencia;
        const char* corpo;
    } casos[] = {
        {TZUDaTipoOcorrencia::toRemessaAlterarVencimento, R"({"due_date":"2027-01-15"})"},
        {TZUDaTipoOcorrencia::toRemessaAlterarValorTitulo, R"({"amount":150.75})"},
        {TZUDaTipoOcorrencia::toRemessaAlterarJurosMora, R"({"interest":{"type":"P","value":1,"dead_line":1}})"},
        {TZUDaTipoOcorrencia::toRemessaAlterarMulta, "{}"},
        {TZUDaTipoOcorrencia::toRemessaProtestar, "{}"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corpo);
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        ASSERT_TRUE(enviar());
        const RecordedRequest p = fake.pedidos().last();
        EXPECT_EQ(p.method, QByteArray("PUT"));
        EXPECT_EQ(p.path, QByteArray("/v1/bank_slips/bs-c6-1"));
        EXPECT_EQ(p.body, QByteArray(c.corpo));
    }
    for (const TOperacao op : {TOperacao::tpBaixa, TOperacao::tpCancelar}) {
        ws.Operacao = op;
        resposta = {204, "", {}, 0, false};
        ASSERT_TRUE(enviar());
        const RecordedRequest p = fake.pedidos().last();
        EXPECT_EQ(p.method, QByteArray("PUT"));
        EXPECT_EQ(p.path, QByteArray("/v1/bank_slips/bs-c6-1/cancel"));
        EXPECT_TRUE(p.body.isEmpty());
    }
    ws.Operacao = TOperacao::tpConsultaDetalhe;
    resposta = FakeBankApi::json(
        200, R"({"id":"bs-c6-1","our_number":"0000000123","billing_scheme":"1","due_date":"2027-01-15","amount":150.75,"status":"PAID",)"
             R"("emission_date":"2026-12-01","payments":[{"date":"2027-01-14","amount":152.1}],"interest":{"type":"P","value":1.9,"dead_line":2},)"
             R"("fine":{"type":"V","value":5,"dead_line":1},"discount":{"first":{"discount_type":"V","value":3,"dead_line":5},)"
             R"("second":{"value":1,"dead_line":2}},"payer":{"name":"JOSE","tax_id":"12345678909","email":"j@x.com",)"
             R"("address":{"city":"Recife","state":"PE","zip_code":"50000000","number":12,"street":"Rua B"}}})");
    ASSERT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos().last().method, QByteArray("GET"));
    EXPECT_EQ(fake.pedidos().last().path, QByteArray("/v1/bank_slips/bs-c6-1"));
    const TZUDaBoletoTituloRet& d = retorno().DadosRet.TituloRet;
    EXPECT_EQ(d.ValorDocumento, Decimal::parse(u"150.75"));
    EXPECT_EQ(d.ValorPago, Decimal::parse(u"152.1"));
    EXPECT_EQ(d.DataBaixa, QDate(2027, 1, 14));
    EXPECT_EQ(d.DataRegistro, QDate(2026, 12, 1));
    EXPECT_EQ(d.CodigoMoraJuros, TZUDaCodigoJuros::cjTaxaMensal);
    EXPECT_EQ(d.ValorMoraJuros, Decimal(1));
    EXPECT_EQ(d.DataMoraJuros, QDate(2027, 1, 17));
    EXPECT_TRUE(d.MultaValorFixo);
    EXPECT_EQ(d.ValorMulta, Decimal(5));
    EXPECT_EQ(d.DataMulta, QDate(2027, 1, 16));
    EXPECT_EQ(d.CodigoDesconto, TZUDaCodigoDesconto::cdValorFixo);
    EXPECT_EQ(d.DataDesconto, QDate(2027, 1, 20));
    EXPECT_EQ(d.ValorDesconto2, Decimal(1));
    EXPECT_EQ(d.Sacado.Numero, QStringLiteral("12"));
    EXPECT_EQ(d.Sacado.Email, QStringLiteral("j@x.com"));
    EXPECT_EQ(d.ResponsavelPelaEmissao, TZUDaResponEmissao::tbCliEmite);
    EXPECT_TRUE(d.SeuNumero.isEmpty());
}

TEST_F(BoletoWSC6, RejeicoesTokenETempoEsgotado)
{
    titulo();
    resposta = FakeBankApi::json(422, R"({"status":422,"correlation_id":"c-9","title":"Dados invalidos","type":"payer.tax_id","detail":"CPF"})");
    EXPECT_FALSE(enviar());
    ASSERT_EQ(retorno().ListaRejeicao().Count(), 1);
    const TZUDaBoletoRejeicao& j = retorno().ListaRejeicao().Objects(0);
    EXPECT_EQ(j.Codigo, QStringLiteral("422"));
    EXPECT_EQ(j.Versao, QStringLiteral("Correlation_id:c-9"));
    EXPECT_EQ(j.Mensagem, QStringLiteral("Dados invalidos"));
    EXPECT_EQ(j.Campo, QStringLiteral("payer.tax_id"));
    EXPECT_EQ(j.Ocorrencia, QStringLiteral("CPF"));
    retorno().ListaRejeicao().Clear();
    resposta = FakeBankApi::json(500, R"({"message":"erro"})");
    EXPECT_FALSE(enviar());
    EXPECT_EQ(retorno().ListaRejeicao().Count(), 0);
    resposta = {200, "<html/>", {}, 0, false};
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());

    const ScriptedReply tokens[] = {FakeBankApi::json(401, R"({"error":"invalid_client"})"), {200, "<html/>", {}, 0, false},
                                    FakeBankApi::json(200, R"({"expires_in":60})")};
    const qsizetype antes = fake.pedidos("POST", kSlips).size();
    for (const auto& r : tokens) {
        fake.roteiroToken(r);
        EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    }
    EXPECT_EQ(fake.pedidos("POST", kSlips).size(), antes);

    b.Configuracoes().WebService.TimeOut = 400;
    resposta = FakeBankApi::json(201, kRegistrado);
    resposta.delayMs = 3000;  // registered, answered too late: not sent twice
    EXPECT_FALSE(enviar());
    EXPECT_EQ(fake.pedidos("POST", kSlips).size(), antes + 1);
}

TEST_F(BoletoWSC6, TabelaETlsDeOutroHost)
{
    const auto linha = std::find_if(BancosBoletoWS().begin(), BancosBoletoWS().end(),
                                    [](const TBoletoWSBanco& l) { return l.tipo == TZUDaTipoCobranca::cobBancoC6; });
    ASSERT_NE(linha, BancosBoletoWS().end());
    TBoletoWS ws(b);
    EXPECT_EQ(linha->escritor(ws)->ClassName(), QStringLiteral("TBoletoW_C6"));
    titulo();
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    impostor.rotaToken("/v1/auth");
    impostor.aceitarCliente(QStringLiteral("c6-cliente"), kSegredo);
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    EXPECT_TRUE(impostor.pedidos().isEmpty());
}

} // namespace
