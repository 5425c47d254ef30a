// Sicredi's e-commerce service against the fake bank: the key request before every send, one
// golden request per operation and instruction, the refusals, the replies, and a registration
// whose answer was lost.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Sicredi_APIECOMM.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"


#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using namespace kiv::finance::boleto::testing;
using kiv::platform::Decimal;

namespace {

// Goes into the ClientID and travels as the token header of the key request. It differs from
// kChaveTx so that a test can tell which of the two a request carried.
const QString kAcesso = QStringLiteral("acesso-7f6e5d4c");
// The key the fake bank hands out as chaveTransacao. The requests that follow must repeat it in
// their own token header.
const QString kChaveTx = QStringLiteral("chave-tx-91a2b3");
const QByteArray kBase = "/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto";

// Fixture holding a complete beneficiary and a key endpoint that already answers, so a test
// scripts just the endpoint it is about. A test that breaks either of them has to put it back
// before its next case.
class BoletoWSSicrediEcomm : public ClienteBancoTeste {
protected:
    BoletoWSSicrediEcomm() : ClienteBancoTeste(TZUDaTipoCobranca::cobSicred, TTipoAmbienteWS::tawsProducao, kBase + "/autenticacao") {}
    void SetUp() override
    {
        TZUDaCedente& c = b.Cedente();
        c.setAgencia(QStringLiteral("0100"));
        c.setConta(QStringLiteral("12345"));
        // Sent as posto in the request bodies and queries, so the expected texts below contain
        // "posto":"02" and posto=02.
        c.AgenciaDigito = QStringLiteral("02");
        c.CodigoCedente = QStringLiteral("12345");
        c.CedenteWS.ClientID = kAcesso;
        b.Configuracoes().WebService.VersaoDF = QStringLiteral("1.2");
        // The path must be the one given to the base class in the constructor. The servico() list
        // leaves the key requests out, while fake.pedidos() counts them.
        fake.responder("POST", kBase + "/autenticacao",
                       FakeBankApi::json(200, R"({"chaveTransacao":")" + kChaveTx.toUtf8() + R"(","dataExpiracao":"2026-12-29"})"));
        segredos = QStringList{kAcesso, kChaveTx};
    }
    // Each call adds another title to the boleto list, so calling it twice makes two
    // registrations. Loops clear the list first to keep one title per case. CodigoMora "A" comes
    // back as tipoJuros "A" in the registration body.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = novoTitulo(QStringLiteral("00017"));
        t.SeuNumero = QStringLiteral("NF-77");
        t.CodigoMora = QStringLiteral("A");
        return t;
    }
};

TEST_F(BoletoWSSicrediEcomm, ChaveDeTransacaoAntesDeCadaEnvio)
{
    titulo();
    // A second title with its own number, to show that the key is asked for again per title and
    // not once per batch.
    titulo().NossoNumero = QStringLiteral("00018");
    fake.responder("POST", kBase + "/emissao", FakeBankApi::json(200, R"({"linhaDigitavel":"748"})"));
    ASSERT_TRUE(enviar(TOperacao::tpInclui));
    const QList<RecordedRequest> p = fake.pedidos();
    // Two titles, each with a key request and a registration, give four requests. The assertion
    // stops the test here, because the loop reads up to p[3].
    ASSERT_EQ(p.size(), 4);
    // Steps by two: p[0] and p[2] are the key requests, p[1] and p[3] the registrations that use
    // the keys.
    for (int i = 0; i < 4; i += 2) {
        EXPECT_EQ(p[i].method, QByteArray("POST"));
        EXPECT_EQ(p[i].path, kBase + "/autenticacao");
        // The header lines are compared as an ordered list. Accept comes first in the key request
        // and second in the registration, so swapping them in the client breaks the test.
        EXPECT_EQ(linhas(p[i]), (QStringList{QStringLiteral("Accept: */*"), QStringLiteral("Content-Type: application/json"),
                                             QStringLiteral("token: ") + kAcesso}));
        // The access code goes in the token header alone; the key request has no body.
        EXPECT_TRUE(p[i].body.isEmpty());
        EXPECT_EQ(p[i + 1].path, kBase + "/emissao");
        EXPECT_EQ(linhas(p[i + 1]), (QStringList{QStringLiteral("Content-Type: application/json"), QStringLiteral("Accept: application/json"),
                                                 QStringLiteral("token: ") + kChaveTx}));
    }
}

TEST_F(BoletoWSSicrediEcomm, PedidosDeCadaOperacao)
{
    using O = TZUDaTipoOcorrencia;
    // The opening shared by the instruction bodies, left without its closing brace so that each
    // case can add its fields and close it. %NN% stands in for the bank number, which is known
    // once the loop has created the title.
    const QString inicio = QStringLiteral(R"({"agencia":"0100","posto":"02","cedente":"12345","nossoNumero":"%NN%")");
    // With tpAltera the title's occurrence picks the instruction, while tpBaixa and
    // tpConsultaDetalhe go by the operation and run with toRemessaRegistrar. complementoInstrucao
    // is the boolean true for some commands and a text for others. The due date is written with
    // slashes, 15/01/2027, but the discount limit date with dots, 06.05.2024. An occurrence
    // without a command, such as toRemessaAlterarMulta, still sends the bare identification.
    const struct {
        const char* nome;
        TOperacao op;
        O ocorrencia;
        QByteArray metodo, caminho;
        QString corpo;
    } casos[] = {
        {"baixa", TOperacao::tpBaixa, O::toRemessaRegistrar, "POST", kBase + "/comandoInstrucao",
         inicio + QStringLiteral(R"(,"instrucaoComando":"PEDIDO_BAIXA","complementoInstrucao":true})")},
        {"vencimento", TOperacao::tpAltera, O::toRemessaAlterarVencimento, "POST", kBase + "/comandoInstrucao",
         inicio + QStringLiteral(R"(,"instrucaoComando":"ALTERACAO_VENCIMENTO","complementoInstrucao":true,)"
                                 R"("tipoVencimento":"DATA_ESPECIFICA","data1":"15/01/2027"})")},
        {"desconto", TOperacao::tpAltera, O::toRemessaConcederDesconto, "POST", kBase + "/comandoInstrucao",
         inicio + QStringLiteral(R"(,"instrucaoComando":"ALTERACAO_OUTROS_DADOS","complementoInstrucao":"DESCONTO","valor1":5.25})")},
        {"data limite", TOperacao::tpAltera, O::toRemessaNaoConcederDesconto, "POST", kBase + "/comandoInstrucao",
         inicio + QStringLiteral(R"(,"instrucaoComando":"ALTERACAO_OUTROS_DADOS",)"
                                 R"("complementoInstrucao":"DATA_LIMITE_CONCESSAO_DESCONTO","data1":"06.05.2024"})")},
        {"seu número", TOperacao::tpAltera, O::toRemessaAlterarSeuNumero, "POST", kBase + "/comandoInstrucao",
         inicio + QStringLiteral(R"(,"instrucaoComando":"ALTERACAO_SEU_NUMERO","complementoInstrucao":true,"seuNumero":"NF-77"})")},
        {"juros", TOperacao::tpAltera, O::toRemessaCobrarJurosMora, "POST", kBase + "/comandoInstrucao",
         inicio + QStringLiteral(R"(,"instrucaoComando":"ALTERACAO_OUTROS_DADOS","complementoInstrucao":"JUROS_DIA","valor1":0.33})")},
        {"negativar", TOperacao::tpAltera, O::toRemessaNegativacaoSemProtesto, "POST", kBase + "/comandoInstrucao",
         inicio + QStringLiteral(R"(,"indicadorNegativar":"S"})")},
        {"sem comando", TOperacao::tpAltera, O::toRemessaAlterarMulta, "POST", kBase + "/comandoInstrucao",
         inicio + QStringLiteral("}")},
        {"título", TOperacao::tpConsultaDetalhe, O::toRemessaRegistrar, "GET",
         kBase + "/consulta?agencia=0100&posto=02&cedente=12345&nossoNumero=%NN%", QString()},
    };
    fake.responder("POST", kBase + "/comandoInstrucao", FakeBankApi::json(200, "{}"));
    // Registered without a query string, yet it answers requests that carry one; the full path
    // with its query is checked on the recorded request.
    fake.responder("GET", kBase + "/consulta", FakeBankApi::json(200, "[]"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        TZUDaTitulo& t = titulo();
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        // All the values are set in every case, whichever instruction is sent. The discount and
        // the interest both go out as valor1, so 5.25 and 0.33 must differ to show that the right
        // one was taken.
        t.DataDesconto = QDate(2024, 5, 6);
        t.ValorDesconto = Decimal::parse(u"5.25");
        t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.33");
        ASSERT_NO_THROW(enviar(c.op));
        const RecordedRequest r = servico().last();
        EXPECT_EQ(r.method, c.metodo);
        // The replacement works on a copy, because replace() changes its object and the table is
        // const. Paths without %NN% pass through unchanged.
        EXPECT_EQ(r.path, QByteArray(c.caminho).replace("%NN%", nosso(t).toLatin1()));
        EXPECT_EQ(QString::fromUtf8(r.body), QString(c.corpo).replace(QStringLiteral("%NN%"), nosso(t)));
    }

    // The list by filter: both periods of open boletos, the settled ones, or no period at all.
    b.ListadeBoletos().Clear();
    // A reference into the live configuration, so the periods and the situation set below are what
    // the next send reads.
    TZUDaBoletoWSFiltroConsulta& f = b.Configuracoes().WebService.Filtro;
    const QByteArray conta = kBase + "/consulta?agencia=0100&posto=02&cedente=12345";
    // Open boletos send the due period and the registration period, repeating tipoData, dataInicio
    // and dataFim for each. Settled ones send the movement period as DATA_LIQUIDACAO. Slashes are
    // percent-encoded, so 01/01/2027 becomes 01%2F01%2F2027.
    const struct {
        TZUDaIndicadorSituacaoBoleto situacao;
        QByteArray query;
    } listas[] = {
        {TZUDaIndicadorSituacaoBoleto::isbAberto, "&tipoData=DATA_VENCIMENTO&dataInicio=01%2F01%2F2027&dataFim=31%2F01%2F2027"
                                                  "&tipoData=DATA_EMISSAO&dataInicio=01%2F12%2F2026&dataFim=15%2F12%2F2026"},
        {TZUDaIndicadorSituacaoBoleto::isbBaixado, "&tipoData=DATA_LIQUIDACAO&dataInicio=28%2F12%2F2026&dataFim=28%2F12%2F2026"},
        {TZUDaIndicadorSituacaoBoleto::isbNenhum, ""},
    };
    // All three periods stay filled for every case, so the situation alone decides which of them
    // reach the query. With isbNenhum none does, although the dates are there.
    f.dataVencimento = {QDate(2027, 1, 1), QDate(2027, 1, 31)};
    f.dataRegistro = {QDate(2026, 12, 1), QDate(2026, 12, 15)};
    f.dataMovimento = {QDate(2026, 12, 28), QDate(2026, 12, 28)};
    for (const auto& l : listas) {
        f.indicadorSituacao = l.situacao;
        ASSERT_NO_THROW(enviar(TOperacao::tpConsulta));
        EXPECT_EQ(servico().last().path, conta + l.query);
        EXPECT_TRUE(servico().last().body.isEmpty());
    }
}

TEST_F(BoletoWSSicrediEcomm, CorpoDaInclusao)
{
    TZUDaTitulo& t = titulo();
    // RC is translated to the bank's own letter, "G", in especieDocumento.
    t.EspecieDoc = QStringLiteral("RC");
    // The accented letter is the 100th character and takes two bytes in UTF-8, so a message cut by
    // bytes would end one C short of the expected text. It also stays lower case while the plain
    // letters are raised.
    t.Instrucao1 = QString(99, QLatin1Char('a')) + QStringLiteral("é");
    t.Instrucao2 = QString(50, QLatin1Char('b'));
    t.Instrucao3 = QString(40, QLatin1Char('c'));
    // Leaves as descontoAntecipado, the field for the rebate in this service.
    t.ValorAbatimento = Decimal(2);
    t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    // Just the second discount is given here, and the body carries valorDesconto2 and
    // dataDesconto2 with no field for a first one.
    t.DataDesconto2 = QDate(2027, 1, 10);
    t.ValorDesconto2 = Decimal::parse(u"1.5");
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.05");
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    t.setDiasDeNegativacao(10);
    // The expected body does not contain this number; codigoSacadorAvalista goes out as "000".
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("98765432100");
    fake.responder("POST", kBase + "/emissao", FakeBankApi::json(200, "{}"));
    ASSERT_TRUE(enviar(TOperacao::tpInclui));
    // The three instructions are joined by single spaces: 100 + 1 + 50 + 1 + 40 = 192 characters.
    // Cutting at 165 leaves 13 of the 40 Cs.
    const QString mensagem = QString(QString(99, QLatin1Char('A')) + QStringLiteral("é ") + QString(50, QLatin1Char('B'))
                              + QLatin1Char(' ') + QString(40, QLatin1Char('C')))
                                 .left(165);
    // left() returns a shorter text unchanged, so this confirms that the instructions really are
    // long enough to reach the cut.
    ASSERT_EQ(mensagem.size(), 165);
    // The whole body is compared as text, so field order and number format count: 150.5 has no
    // trailing zero and multas is a plain 2. The seuNumero field is filled from the title's
    // NossoNumero and not from SeuNumero "NF-77", while nossoNumero holds the formatted bank
    // number from nosso().
    const QString esperado =
        QStringLiteral(R"({"agencia":"0100","posto":"02","cedente":"12345","especieDocumento":"G","dataVencimento":"15/01/2027",)"
                       R"("valor":150.5,"mensagem":"%1","descontoAntecipado":2,"tipoDesconto":"A","valorDesconto2":1.5,)"
                       R"("dataDesconto2":"10/01/2027","tipoJuros":"A","juros":0.05,"multas":2,"tipoPessoa":1,)"
                       R"("cpfCnpj":"12345678909","nome":"JOSÉ PAGADOR","endereco":"RUA DAS FLORES 45","cep":"90010000",)"
                       R"("cidade":"PORTO ALEGRE","uf":"RS","telefone":"0","email":"","codigoSacadorAvalista":"000",)"
                       R"("numDiasNegativacaoAuto":10,"seuNumero":"%2","nossoNumero":"%3"})")
            .arg(mensagem, t.NossoNumero, nosso(t));
    EXPECT_EQ(QString::fromUtf8(servico().last().body), esperado);
}

TEST_F(BoletoWSSicrediEcomm, RecusasAntesDoEnvio)
{
    // The chaves column shows how far each case gets. An unsupported operation or a missing
    // ClientID stops before the key request, giving 0. A missing agency, account or sandbox URL is
    // noticed after the key was obtained, giving 1, as does a key reply that cannot be used.
    const struct {
        const char* nome;
        TOperacao op;
        std::function<void(TZUDaBoleto&)> preparar;
        ScriptedReply chave;
        // An empty text means that some error must be raised but its wording is not pinned, as for
        // the key reply that is not JSON.
        const char* mensagem;
        int chaves;  // key requests made
    } casos[] = {
        {"PIX", TOperacao::tpPIXCancelar, {}, {}, "TBoletoW_Sicredi_APIECOMMOperação PIX_CANCELAR nao Implementado para este Banco", 0},
        {"chave recusada", TOperacao::tpInclui, {},
         FakeBankApi::json(401, R"({"codigo":"E0001","mensagem":"Token invalido","parametro":"token"})"),
         "TBoletoW_Sicredi_APIECOMMErro ao gerar token de Autenticação: Código: -E0001\rToken invalido\rParametro: token", 1},
        {"chave vazia", TOperacao::tpInclui, {}, FakeBankApi::json(200, "{}"),
         "TBoletoW_Sicredi_APIECOMMErro ao gerar token de Autenticação: HTTP_Code=200", 1},
        {"chave sem JSON", TOperacao::tpInclui, {}, {200, "<html/>", {}, 0, false}, "", 1},
        {"sem acesso", TOperacao::tpInclui, [](TZUDaBoleto& b) { b.Cedente().CedenteWS.ClientID.clear(); }, {},
         "TBoletoW_Sicredi_APIECOMM Obrigatório informar o ClientID. ", 0},
        {"lista sem agência", TOperacao::tpConsulta, [](TZUDaBoleto& b) { b.Cedente().setAgencia(QString()); }, {},
         "TBoletoW_Sicredi_APIECOMM Obrigatório informar o agenciaBeneficiario. ", 1},
        {"lista sem conta", TOperacao::tpConsulta, [](TZUDaBoleto& b) { b.Cedente().setConta(QString()); }, {},
         "TBoletoW_Sicredi_APIECOMM Obrigatório informar o contaBeneficiario. ", 1},
        {"sandbox", TOperacao::tpInclui, [](TZUDaBoleto& b) { b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsSandBox; },
         {}, "A URL SandBox não foi definida para o metodo", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        // The list query works from the filter and the account, so it runs with no title in the
        // list.
        if (c.op != TOperacao::tpConsulta)
            titulo();
        // A full copy, because preparar may clear fields of the beneficiary that the following
        // cases need.
        const TZUDaCedente guardado = b.Cedente();
        if (c.preparar)
            c.preparar(b);
        // A reply with status 200 and no body counts as not given, and the working key reply stays
        // in place.
        if (c.chave.status != 200 || !c.chave.body.isEmpty())
            fake.responder("POST", kBase + "/autenticacao", so(c.chave));
        // The fake's log keeps growing across the cases, so the key requests of this case are
        // counted as a difference.
        const qsizetype antes = fake.pedidos().size();
        const QString m = mensagemDe([&] { enviar(c.op); });
        // Tests the first character, which is the terminator for an empty text. The expected text
        // is decoded from UTF-8 because the messages contain accents.
        if (*c.mensagem)
            EXPECT_EQ(m, QString::fromUtf8(c.mensagem));
        else
            EXPECT_FALSE(m.isEmpty());
        // The log is not cleared between cases, so this also covers the earlier ones: nothing but
        // key requests may have reached the bank.
        EXPECT_TRUE(servico().isEmpty());
        EXPECT_EQ(fake.pedidos().size() - antes, c.chaves);
        b.Cedente() = guardado;
        // The environment belongs to the configuration and not to the beneficiary, so restoring
        // the copy does not bring it back.
        b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsProducao;
        // Puts a usable key reply back, since the case may have replaced it with a refusal.
        fake.responder("POST", kBase + "/autenticacao",
                       so(FakeBankApi::json(200, R"({"chaveTransacao":")" + kChaveTx.toUtf8() + R"("})")));
    }
}

TEST_F(BoletoWSSicrediEcomm, Respostas)
{
    // A 400 with a code becomes a rejection record, while a 401 with JSON leaves the rejection
    // list empty. An empty array is a valid answer that fills nothing. An impossible date such as
    // 2027-13-45 does not raise, and the number read from the same record is kept.
    const struct {
        const char* nome;
        TOperacao op;
        QByteArray caminho;
        ScriptedReply resposta;
        bool lido;
        std::function<void(const TZUDaBoletoRetornoWS&)> conferir;
    } casos[] = {
        {"inclusão", TOperacao::tpInclui, kBase + "/emissao",
         FakeBankApi::json(200, R"({"linhaDigitavel":"74891.1","codigoBarra":"7489","nossoNumero":"262000171"})"), true,
         [](const TZUDaBoletoRetornoWS& r) {
             EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, QStringLiteral("7489"));
             EXPECT_EQ(r.DadosRet.TituloRet.LinhaDig, QStringLiteral("74891.1"));
             EXPECT_EQ(r.DadosRet.TituloRet.NossoNumero, QStringLiteral("262000171"));
             EXPECT_EQ(r.ListaRejeicao().Count(), 0);
         }},
        {"400 com código", TOperacao::tpInclui, kBase + "/emissao",
         FakeBankApi::json(400, R"({"codigo":"0003","mensagem":"Pagador invalido","parametro":"cpfCnpj","linhaDigitavel":"x"})"), true,
         [](const TZUDaBoletoRetornoWS& r) {
             // Asserted and not just expected, because the lines below read element 0.
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, QStringLiteral("0003"));
             // The reply's parametro, the name of the offending field, is stored in Versao.
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Versao, QStringLiteral("cpfCnpj"));
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Mensagem, QStringLiteral("Pagador invalido"));
             // The 400 reply includes a linhaDigitavel on purpose: title data in a refusal must
             // not be taken over.
             EXPECT_TRUE(r.DadosRet.TituloRet.LinhaDig.isEmpty());
         }},
        {"401 com JSON", TOperacao::tpInclui, kBase + "/emissao", FakeBankApi::json(401, R"({"codigo":"9"})"), true,
         [](const TZUDaBoletoRetornoWS& r) { EXPECT_EQ(r.ListaRejeicao().Count(), 0); }},
        {"título", TOperacao::tpConsultaDetalhe, kBase + "/consulta",
         FakeBankApi::json(200, R"([{"nossoNumero":"262000171","dataVencimento":"2027/01/15","valor":150.5,"situacao":"LIQUIDADO",)"
                                R"("seuNumero":"NF-77","valorLiquidado":151,"dataliquidacao":"2027-01-14","dataemissao":"2026-12-01"}])"),
         true,
         [](const TZUDaBoletoRetornoWS& r) {
             const auto& t = r.DadosRet.TituloRet;
             EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("262000171"));
             // The due date arrives with slashes, 2027/01/15, and the settlement date with
             // hyphens, 2027-01-14. Both forms must be read.
             EXPECT_EQ(t.Vencimento, QDate(2027, 1, 15));
             EXPECT_EQ(t.ValorDocumento, Decimal::parse(u"150.5"));
             EXPECT_EQ(t.ValorPago, Decimal(151));
             // DataCredito is filled from dataliquidacao.
             EXPECT_EQ(t.DataCredito, QDate(2027, 1, 14));
             EXPECT_FALSE(t.DataRegistro.isValid());  // read in the list only
             EXPECT_EQ(t.EstadoTituloCobranca, QStringLiteral("LIQUIDADO"));
         }},
        {"título ausente", TOperacao::tpConsultaDetalhe, kBase + "/consulta", FakeBankApi::json(200, "[]"), true,
         [](const TZUDaBoletoRetornoWS& r) { EXPECT_TRUE(r.DadosRet.IDBoleto.NossoNum.isEmpty()); }},
        {"data que não é data", TOperacao::tpConsultaDetalhe, kBase + "/consulta",
         FakeBankApi::json(200, R"([{"nossoNumero":"262000171","dataVencimento":"2027-13-45"}])"), false,
         [](const TZUDaBoletoRetornoWS& r) { EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("262000171")); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        titulo();
        // Registration is a POST and both kinds of title query are GETs, so the operation is
        // enough to choose the method.
        fake.responder(c.op == TOperacao::tpInclui ? "POST" : "GET", c.caminho, so(c.resposta));
        ASSERT_NO_THROW(enviar(c.op));
        // Replies about a single title land in that title's own RetornoWeb; the list query below
        // fills ListaConsultaRetornoWeb instead.
        c.conferir(b.ListadeBoletos().Objects(0).RetornoWeb);
    }

    // A list of three boletos yields three records; a reply that is no JSON raises.
    b.ListadeBoletos().Clear();
    b.Configuracoes().WebService.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbAberto;
    fake.responder("GET", kBase + "/consulta",
                   so(FakeBankApi::json(200, R"([{"nossoNumero":"1","dataemissao":"2026-12-01"},{"nossoNumero":"2"},{"nossoNumero":"3"}])")));
    ASSERT_TRUE(enviar(TOperacao::tpConsulta));
    TListaZUDaBoletoRetornoWS& l = b.ListaConsultaRetornoWeb();
    ASSERT_EQ(l.Count(), 3);
    // Here dataemissao is read into DataRegistro, unlike in the single-title query above.
    EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.DataRegistro, QDate(2026, 12, 1));
    EXPECT_EQ(l.Objects(2).DadosRet.TituloRet.NossoNumero, QStringLiteral("3"));
    // The raised error is about the body not being JSON, even though the status is 500. Just the
    // start of the message is checked, leaving the rest free to vary.
    fake.responder("GET", kBase + "/consulta", so({500, "<html>erro</html>", {}, 0, false}));
    EXPECT_TRUE(mensagemDe([&] { enviar(TOperacao::tpConsulta); }).startsWith(QStringLiteral("Resposta não é um JSON válido")));
}

TEST_F(BoletoWSSicrediEcomm, RespostaPerdidaConsultaAntesDeRegistrarDeNovo)
{
    // The answer to the query decides what follows. If the bank already knows the title, the one
    // lost registration stands. If the array is empty, a second POST is made, giving 2. In both
    // cases the send must end as a success.
    const struct {
        const char* nome;
        QByteArray consulta;
        int registros;
    } casos[] = {
        {"registrado pela tentativa perdida", R"([{"nossoNumero":"262000171","situacao":"EM CARTEIRA"}])", 1},
        {"não registrado", "[]", 2},
    };
    // Must stay well below the 3000 ms delay scripted further down, otherwise the first
    // registration would be answered in time and no query would follow.
    b.Configuracoes().WebService.TimeOut = 400;
    TZUDaTitulo& t = titulo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new bank per case starts with an empty log, so the counts below belong to this case
        // alone.
        FakeBankApi banco;
        banco.responder("POST", kBase + "/autenticacao", FakeBankApi::json(200, R"({"chaveTransacao":")" + kChaveTx.toUtf8() + R"("})"));
        int n = 0;
        // Counts the registrations through n: the first is answered too late for the client, later
        // ones at once. The reply itself is a normal success, so the delay is the sole reason for
        // the retry path.
        banco.responder("POST", kBase + "/emissao", [&n](const RecordedRequest&) {
            ScriptedReply r = FakeBankApi::json(200, R"({"linhaDigitavel":"748"})");
            r.delayMs = ++n == 1 ? 3000 : 0;
            return r;
        });
        banco.responder("GET", kBase + "/consulta", FakeBankApi::json(200, c.consulta));
        EXPECT_TRUE(enviar(TOperacao::tpInclui));
        EXPECT_EQ(banco.pedidos("POST", kBase + "/emissao").size(), c.registros);
        // One query in both cases, made between the lost registration and any second one. The
        // assertion also protects the call to first() below.
        ASSERT_EQ(banco.pedidos("GET", kBase + "/consulta").size(), 1);
        // The lookup goes by the title's bank number, which the client already knows although the
        // answer to the registration never arrived.
        EXPECT_EQ(banco.pedidos("GET", kBase + "/consulta").first().path,
                  kBase + "/consulta?agencia=0100&posto=02&cedente=12345&nossoNumero=" + nosso(t).toLatin1());
    }
}

TEST_F(BoletoWSSicrediEcomm, CertificadoDeOutroHostRecusado)
{
    titulo();
    // This server presents a certificate issued for another host, so the connection has to fail
    // during the TLS handshake.
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    // A usable key is scripted, so a client that accepted the certificate would get past this step
    // and the test would notice.
    impostor.responder("POST", kBase + "/autenticacao", FakeBankApi::json(200, R"({"chaveTransacao":"x"})"));
    // HTTP_Code=0 means that no HTTP reply was received. The failure surfaces in the key request
    // because that is the first contact of any send.
    EXPECT_TRUE(mensagemDe([&] { enviar(TOperacao::tpInclui); })
                    .startsWith(QStringLiteral("TBoletoW_Sicredi_APIECOMMErro ao gerar token de Autenticação: HTTP_Code=0")));
    // No request was recorded, so the access code in the token header never left the client.
    EXPECT_TRUE(impostor.pedidos().isEmpty());
}

} // namespace
