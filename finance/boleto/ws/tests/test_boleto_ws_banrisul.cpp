// Banrisul's boleto API against the fake bank: the token request, one golden request per
// operation, the registration body's rules, the refusals, the replies, a lost registration answer
// and the bank's certificate.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Banrisul.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"


#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using namespace kiv::finance::boleto::testing;
using kiv::platform::Decimal;

namespace {

// The & and = would need escaping in a form body, so a secret that slipped into the token
// request's body or was escaped by mistake would show up in the comparisons below.
const QString kSegredo = QStringLiteral("b4nr1&s=ul");
const QByteArray kBase = "/cobranca/v1";
// A registration the bank took: its barcode and line.
const QByteArray kRegistrado = R"({"titulo":{"nosso_numero":"1712","codigo_barras":"04191","linha_digitavel":"04190.1"}})";

// Fixture for the tests below: one payee whose credentials the fake bank accepts, in the
// homologation environment unless a test changes it. Googletest builds a fresh instance for each
// test, so filters, timeouts and certificates set in one test do not reach the next.
class BoletoWSBanrisul : public ClienteBancoTeste {
protected:
    BoletoWSBanrisul() : ClienteBancoTeste(TZUDaTipoCobranca::cobBanrisul, TTipoAmbienteWS::tawsHomologacao, "/auth/") {}
    void SetUp() override
    {
        TZUDaCedente& c = b.Cedente();
        c.setAgencia(QStringLiteral("0100"));
        c.CodigoCedente = QStringLiteral("1234567");
        // The blanks around the number are deliberate: the bergs-beneficiario header is expected
        // to carry it trimmed, as 0100123456789.
        c.Convenio = QStringLiteral(" 0100123456789 ");
        c.CedenteWS.ClientID = QStringLiteral("cli-banrisul");
        c.CedenteWS.ClientSecret = kSegredo;
        fake.rotaToken("/auth/oauth/v2/token");
        // Id and secret must match the ones given to the payee above, or the token request would
        // be refused and no operation would get as far as its own request.
        fake.aceitarCliente(QStringLiteral("cli-banrisul"), kSegredo);
        // Both forms of the secret are listed: the plain text and the Base64 of id:secret, which
        // is how a Basic Authorization header carries it.
        segredos = QStringList{kSegredo, QString::fromLatin1(QByteArray("cli-banrisul:" + kSegredo.toUtf8()).toBase64())};
    }
    // Returns a reference into the title list of the component, so clearing that list ends its
    // use. Tests that loop over cases clear the list first and then call this again, which leaves
    // exactly one title to send.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = novoTitulo(QStringLiteral("00000017"));
        // Blanks, lower case and the hyphen exercise two different clean-ups of one value:
        // seu_numero keeps just the digits, 77, while id_titulo_empresa is trimmed and upper-cased
        // to NF-77.
        t.SeuNumero = QStringLiteral(" nf-77 ");
        return t;
    }
    // Sends a registration that the bank answers with an empty object and returns the JSON body it
    // received. It reads the last service request, so the list should hold just the title under
    // test. The route is set again on each call, which lets a test call this repeatedly.
    QString corpoInclusao()
    {
        fake.responder("POST", kBase + "/boletos", so(FakeBankApi::json(200, "{}")));
        enviar(TOperacao::tpInclui);
        return QString::fromUtf8(servico().last().body);
    }
    // The title's key as it appears in the request paths and as nosso_numero in the registration
    // body. It has ten characters, which the first test checks.
    QByteArray chave(const TZUDaTitulo& t) const { return nosso(t).toLatin1(); }
};

// Compares method, path with query, headers and body of each request in full. The environment
// letter travels in the body for a registration and in the bergs-ambiente header for changes and
// write-offs; the detail query carries none. Production gives P, homologation and sandbox give T.
TEST_F(BoletoWSBanrisul, PedidosDeCadaOperacao)
{
    using O = TZUDaTipoOcorrencia;
    const QString beneficiario = QStringLiteral("bergs-beneficiario: 0100123456789");
    // extras holds the headers expected after the three common ones, in that order. An empty corpo
    // means the request must have no body, as for the write-off and the detail query.
    const struct {
        const char* nome;
        TOperacao op;
        O ocorrencia;
        TTipoAmbienteWS ambiente;
        QByteArray metodo, caminho;  // %K%: the title key
        QStringList extras;
        QString corpo;
    } casos[] = {
        {"inclusão", TOperacao::tpInclui, O::toRemessaRegistrar, TTipoAmbienteWS::tawsProducao, "POST", kBase + "/boletos",
         {beneficiario},
         QStringLiteral(R"({"ambiente":"P","titulo":{"nosso_numero":"%K%","seu_numero":"77","data_emissao":"2026-12-01",)"
                        R"("data_vencimento":"2027-01-15","valor_nominal":"150.50","especie":"02","id_titulo_empresa":"NF-77",)"
                        R"("pagador":{"tipo_pessoa":"F","cpf_cnpj":"12345678909","nome":"JOSÉ PAGADOR","endereco":"RUA DAS FLORES,45",)"
                        R"("cep":"90010000","cidade":"PORTO ALEGRE","uf":"RS","aceite":"N"},)"
                        R"("instrucoes":{"juros":{"codigo":3},"protesto":{"codigo":3}},"pag_parcial":{"autoriza":1,"codigo":3}}})")},
        {"vencimento", TOperacao::tpAltera, O::toRemessaAlterarVencimento, TTipoAmbienteWS::tawsHomologacao, "PATCH",
         kBase + "/boletos/%K%?tipo_id=NOSSO_NUMERO&tipo_alteracao=06", {beneficiario, QStringLiteral("bergs-ambiente: T")},
         QStringLiteral(R"({"titulo":{"data_vencimento":"2027-01-15"}})")},
        {"abatimento", TOperacao::tpAltera, O::toRemessaAlterarValorAbatimento, TTipoAmbienteWS::tawsProducao, "PATCH",
         kBase + "/boletos/%K%?tipo_id=NOSSO_NUMERO&tipo_alteracao=04", {beneficiario, QStringLiteral("bergs-ambiente: P")},
         QStringLiteral(R"({"titulo":{"instrucoes":{"abatimento":{"valor":"12.30"}}}})")},
        {"baixa", TOperacao::tpBaixa, O::toRemessaRegistrar, TTipoAmbienteWS::tawsSandBox, "POST", kBase + "/boletos/%K%/baixar",
         {beneficiario, QStringLiteral("bergs-ambiente: T")}, QString()},
        {"título", TOperacao::tpConsultaDetalhe, O::toRemessaRegistrar, TTipoAmbienteWS::tawsProducao, "GET", kBase + "/boletos/%K%",
         {beneficiario}, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Drops the previous case's title, so the operation acts on one title and the reference
        // taken next is the one being sent.
        b.ListadeBoletos().Clear();
        TZUDaTitulo& t = titulo();
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        // Set in all cases, though just the rebate case may show it: the registration body above
        // has no abatimento. One decimal goes in and two come out, 12.3 as "12.30".
        t.ValorAbatimento = Decimal::parse(u"12.3");
        b.Configuracoes().WebService.Ambiente = c.ambiente;
        // Works on a copy because replace changes the array in place and the cases are const.
        const QByteArray caminho = QByteArray(c.caminho).replace("%K%", chave(t));
        // The reply is registered for the path without its query, while the recorded path keeps
        // the query. For the due date change the route ends at the key, and the check on r.path
        // below still covers tipo_id and tipo_alteracao.
        fake.responder(c.metodo, caminho.left(caminho.contains('?') ? caminho.indexOf('?') : caminho.size()),
                       so(FakeBankApi::json(200, "{}")));
        // An assertion rather than an expectation: if sending throws, there may be no request for
        // last() to read.
        ASSERT_NO_THROW(enviar(c.op));
        const RecordedRequest r = servico().last();
        EXPECT_EQ(r.method, c.metodo);
        EXPECT_EQ(r.path, caminho);
        // The whole list is compared, so an extra, missing or reordered header fails the case. The
        // bearer value must be the token the fake bank issued last.
        const QStringList esperadas = QStringList{QStringLiteral("Content-Type: application/json"), QStringLiteral("Accept: application/json"),
                                                  QStringLiteral("Authorization: Bearer ") + fake.tokensEmitidos().last()}
                                      + c.extras;
        EXPECT_EQ(linhas(r), esperadas);
        // A null QString equals an empty one, so the cases without a body compare correctly here.
        EXPECT_EQ(QString::fromUtf8(r.body), QString(c.corpo).replace(QStringLiteral("%K%"), QString::fromLatin1(chave(t))));
    }
    // The list still holds the title of the last case, since it is cleared at the start of a round
    // and not at its end.
    EXPECT_EQ(chave(b.ListadeBoletos().Objects(0)).size(), 10);

    // The token: client credentials with the fixed scope, in the body.
    const RecordedRequest token = fake.pedidos("POST", "/auth/oauth/v2/token").last();
    EXPECT_EQ(token.body, QByteArray("grant_type=client_credentials&scope=boletos"));
    // The credentials go in this header. Together with the exact body above, this shows that
    // neither the id nor the secret is sent as a form field.
    EXPECT_TRUE(token.header("Authorization").startsWith("Basic "));

    // The list by filter.
    b.ListadeBoletos().Clear();
    TZUDaBoletoWSFiltroConsulta& f = b.Configuracoes().WebService.Filtro;
    fake.responder("GET", kBase + "/boletos", so(FakeBankApi::json(200, R"({"boletos":[]})")));
    // With just the situation set, the query must hold one parameter: filters left unset add
    // nothing to the path.
    f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbAberto;
    ASSERT_NO_THROW(enviar(TOperacao::tpConsulta));
    EXPECT_EQ(servico().last().path, kBase + "/boletos?situacao_titulo=A");
    // The filter object is the same one as before, so these settings build on it. For written-off
    // titles the movement dates become data_baixa_inicial and data_baixa_final.
    f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
    f.codigoEstadoTituloCobranca = 3;
    f.cnpjCpfPagador = QStringLiteral("123.456.789-09");
    f.dataMovimento = {QDate(2026, 12, 1), QDate(2026, 12, 28)};
    // The end date is left unset on purpose: the expected path has data_registro_inicial and no
    // final counterpart.
    f.dataRegistro.DataInicio = QDate(2026, 11, 1);
    f.indiceContinuidade = 2;
    ASSERT_NO_THROW(enviar(TOperacao::tpConsulta));
    // Parameter order is part of the check. The taxpayer number loses its punctuation, and dates
    // go as day.month.year, so 1 December 2026 becomes 01.12.2026, unlike the year-first dates of
    // the JSON bodies.
    EXPECT_EQ(servico().last().path, kBase + "/boletos?situacao_titulo=B&situacao_pagamento=3&pagador.cpf_cnpj=12345678909"
                                             "&data_baixa_inicial=01.12.2026&data_baixa_final=28.12.2026"
                                             "&data_registro_inicial=01.11.2026&paginacao.pagina_atual=2");
}

// Each case changes one aspect of the same basic title and looks for fragments of the body. The
// document kind goes out as two digits: 7 is padded to 07, 105 is cut to 10, PC is looked up and
// gives 22, and the lower-case dm is not recognised and gives 00.
TEST_F(BoletoWSBanrisul, RegrasDoCorpoDaInclusao)
{
    // For the fine, the date decides whether there is a block at all: without it multa is left
    // out, and with a date but no value it is just code 0. With both, MultaValorFixo chooses how
    // PercentualMulta is read: 2.5 goes as a rate under code 2, or 10 as the amount "10.00" under
    // code 1.
    const struct {
        const char* nome;
        std::function<void(TZUDaTitulo&)> preparar;
        // Fragments are cut so that they also prove absence. In the fine without a date, protesto
        // follows juros directly; with an all-zero nosso número, the titulo object opens with
        // seu_numero and has no nosso_numero.
        QStringList trechos;
    } casos[] = {
        {"juros por dia sem código", [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.333"); t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia; },
         {R"("juros":{"codigo":1,"data":"1899-12-30","valor":"0.33"})"}},
        {"taxa mensal", [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"2"); t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
                                            // A monthly rate uses code 2 and the field taxa, a
                                            // daily amount code 1 and the field valor. The daily
                                            // case above sets no date, which goes out as
                                            // 1899-12-30, and its 0.333 is reduced to "0.33".
                                            t.DataMoraJuros = QDate(2027, 1, 16); },
         {R"("juros":{"codigo":2,"data":"2027-01-16","taxa":"2.00"})"}},
        {"multa sem data", [](TZUDaTitulo& t) { t.PercentualMulta = kiv::platform::Decimal::parse(u"2"); }, {R"("instrucoes":{"juros":{"codigo":3},"protesto")"}},
        {"multa sem valor", [](TZUDaTitulo& t) { t.DataMulta = QDate(2027, 1, 16); }, {R"("multa":{"codigo":0})"}},
        {"multa percentual", [](TZUDaTitulo& t) { t.DataMulta = QDate(2027, 1, 16); t.PercentualMulta = kiv::platform::Decimal::parse(u"2.5"); },
         {R"("multa":{"codigo":2,"data":"2027-01-16","taxa":"2.5"})"}},
        {"multa fixa", [](TZUDaTitulo& t) { t.DataMulta = QDate(2027, 1, 16); t.PercentualMulta = kiv::platform::Decimal::parse(u"10"); t.MultaValorFixo = true; },
         {R"("multa":{"codigo":1,"data":"2027-01-16","valor":"10.00"})"}},
        {"desconto percentual", [](TZUDaTitulo& t) { t.DataDesconto = QDate(2027, 1, 5); t.ValorDesconto = Decimal(3);
                                                    // The kind of discount picks the field: a percentage
                                                    // goes as taxa under code 2, here 3 written as
                                                    // "3.00".
                                                    t.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada; },
         {R"("desconto":{"codigo":2,"data":"2027-01-05","taxa":"3.00"})"}},
        {"protesto", [](TZUDaTitulo& t) { t.setDiasDeProtesto(5); }, {R"("protesto":{"prazo":5,"codigo":1})"}},
        {"espécie minúscula", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("dm"); }, {R"("especie":"00")"}},
        {"espécie numérica", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("7"); }, {R"("especie":"07")"}},
        {"espécie longa", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("105"); }, {R"("especie":"10")"}},
        {"espécie da tabela", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("PC"); }, {R"("especie":"22")"}},
        {"nome longo", [](TZUDaTitulo& t) { t.Sacado.NomeSacado = QString(50, QLatin1Char('N')); },
         {QStringLiteral(R"("nome":"%1")").arg(QString(40, QLatin1Char('N')))}},
        {"empresa", [](TZUDaTitulo& t) { t.Sacado.CNPJCPF = QStringLiteral("12.345.678/0001-95"); t.Aceite = TZUDaAceiteTitulo::atSim; },
         {R"("tipo_pessoa":"J","cpf_cnpj":"12345678000195")", R"("aceite":"A")"}},
        {"sem nosso número", [](TZUDaTitulo& t) { t.NossoNumero = QStringLiteral("00000000"); },
         {R"({"ambiente":"T","titulo":{"seu_numero":"77")"}},
        {"pagamento parcial", [](TZUDaTitulo& t) {
             // Accepting a range of values turns autoriza from 1 into 2 and adds tipo, quantidade
             // and one pair of limits. With a minimum amount of 50 the pair is valor_min and
             // valor_max, and the maximum left unset is sent as "0.00" rather than omitted.
             t.TipoPagamento = TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo;
             t.QtdePagamentoParcial = 3;
             t.ValorMinPagamento = Decimal(50);
         },
         {R"("pag_parcial":{"autoriza":2,"codigo":2,"tipo":1,"quantidade":3,"valor_min":"50.00","valor_max":"0.00"}})"}},
        {"pagamento parcial por percentual", [](TZUDaTitulo& t) {
             t.TipoPagamento = TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo;
             // With percentages instead of amounts the pair becomes percentual_min and
             // percentual_max, and no valor field is sent. The number of payments is not set here
             // and goes as 0.
             t.PercentualMinPagamento = Decimal(10);
             t.PercentualMaxPagamento = Decimal(90);
         },
         {R"("pag_parcial":{"autoriza":2,"codigo":2,"tipo":1,"quantidade":0,"percentual_min":"10.00","percentual_max":"90.00"}})"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        TZUDaTitulo& t = titulo();
        c.preparar(t);
        const QString corpo = corpoInclusao();
        for (const QString& trecho : c.trechos)
            EXPECT_TRUE(corpo.contains(trecho)) << corpo.toStdString();
    }
    // The interest code the bank was told stays on the title.
    EXPECT_EQ(b.ListadeBoletos().Count(), 1);
    b.ListadeBoletos().Clear();
    TZUDaTitulo& t = titulo();
    // Just the amount is set, not the kind of interest. The code written back is 3, the same one
    // the body carries for a title without interest.
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1");
    (void)corpoInclusao();
    EXPECT_EQ(t.CodigoMora, QStringLiteral("3"));
    b.Cedente().CedenteWS.IndicadorPix = true;
    // Sends the same title again with Pix switched on. The three closing braces end hibrido,
    // titulo and the root object, so the check also fixes hibrido as the last block.
    EXPECT_TRUE(corpoInclusao().endsWith(QStringLiteral(R"("hibrido":{"autoriza":"S"}}})")));
}

// No case may reach a service route. The first three fail before a token is requested; the list
// query without a situation fails after one has been fetched, hence its count of 1.
TEST_F(BoletoWSBanrisul, RecusasAntesDoEnvio)
{
    const struct {
        const char* nome;
        TOperacao op;
        // May be empty: a case without changes passes {} and the loop tests it before the call,
        // since calling an empty std::function throws.
        std::function<void(TZUDaBoleto&, TZUDaTitulo&)> preparar;
        // Compared in full, so the missing spaces, the double space and the trailing blank are
        // part of the expected text.
        const char* mensagem;
        int tokens;
    } casos[] = {
        {"cancelar", TOperacao::tpCancelar, {}, "TBoletoW_BanrisulOperação CANCELAR_BOLETO nao Implementado para este Banco", 0},
        {"ocorrência", TOperacao::tpAltera,
         [](auto&, TZUDaTitulo& t) { t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaProtestar; },
         "TBoletoW_BanrisulOperação  RequisicaoAltera/Operação/tpAltera para ocorrência 9 nao Implementado para este Banco", 0},
        {"nosso número", TOperacao::tpInclui, [](auto&, TZUDaTitulo& t) { t.NossoNumero = QStringLiteral("12A"); },
         "'12A' não é um número inteiro válido", 0},
        {"lista sem situação", TOperacao::tpConsulta, {},
         "TBoletoW_Banrisul Obrigatório informar o indicadorSituacao diferente de isbNenhum. ", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        // The list query runs without a title, as it is driven by the filter. In this fixture the
        // filter's situation is still unset, which is what the case needs.
        if (c.op != TOperacao::tpConsulta) {
            TZUDaTitulo& t = titulo();
            if (c.preparar)
                c.preparar(b, t);
        }
        // The fake bank keeps the requests of earlier cases, so the token count is taken as a
        // difference.
        const qsizetype antes = fake.pedidos().size();
        EXPECT_EQ(mensagemDe([&] { enviar(c.op); }), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(servico().isEmpty());
        EXPECT_EQ(fake.pedidos().size() - antes, c.tokens);
    }
}

TEST_F(BoletoWSBanrisul, RecusasDoToken)
{
    titulo();
    conferirRecusasDoToken();
}

// Runs replies through the client and checks the record left on the title, then does the same for
// a list, whose records are kept in the component's own result list.
TEST_F(BoletoWSBanrisul, RespostasDeUmTitulo)
{
    // The bank's number comes without leading zeros. It must be stored with ten digits, 1712 as
    // 0000001712, the same width as the key used in request paths.
    const QByteArray incluido =
        R"({"titulo":{"nosso_numero":"1712","codigo_barras":"04191","linha_digitavel":"04190.1","beneficiario":{"codigo":"0100123"},)"
        R"("hibrido":{"location":"pix.banrisul/x","txid":"tx1","copia_cola":"00020126"}}})";
    // Amounts are JSON numbers here, not strings as in the requests, and the name holds accents
    // and escaped quotes that must come back decoded.
    const QByteArray liquidado =
        R"({"titulo":{"nosso_numero":"0000001712","codigo_barras":"04191","linha_digitavel":"04190.1","carteira":"1",)"
        R"("seu_numero":"77","data_emissao":"2026-12-01","data_vencimento":"2027-01-15","valor_nominal":150.5,)"
        R"("situacao_banrisul":"L","operacoes":{"data_credito":"2027-01-16","data_pagamento":"2027-01-14","valor_pagamento":150.5,)"
        R"("valor_cobrado":150.5,"valor_creditado_debitado":148.5},)"
        R"("pagador":{"cpf_cnpj":"12345678909","nome":"JOSÉ \"ZÉ\"","endereco":"RUA","cep":"90010000","cidade":"POA","uf":"RS"}}})";
    const struct {
        const char* nome;
        TOperacao op;
        ScriptedReply resposta;
        std::function<void(const TZUDaBoletoRetornoWS&)> conferir;
    } casos[] = {
        {"inclusão", TOperacao::tpInclui, FakeBankApi::json(201, incluido),
         [](const TZUDaBoletoRetornoWS& r) {
             const auto& t = r.DadosRet.TituloRet;
             EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("0000001712"));
             EXPECT_EQ(t.NossoNumeroCorrespondente, QStringLiteral("0000001712"));
             EXPECT_EQ(t.LinhaDig, QStringLiteral("04190.1"));
             EXPECT_EQ(t.Contrato, QStringLiteral("0100123"));
             EXPECT_EQ(t.TxId, QStringLiteral("tx1"));
             EXPECT_EQ(t.EMV, QStringLiteral("00020126"));
             EXPECT_EQ(t.UrlPix, QStringLiteral("pix.banrisul/x"));
         }},
        {"ocorrências", TOperacao::tpInclui,
         FakeBankApi::json(400, R"({"ocorrencias":[{"codigo":"C1","mensagem":"CEP invalido","complemento":"pagador.cep"},)"
                                R"({"codigo":"C2","mensagem":"Nome"}],"error":"Bad Request","titulo":{"linha_digitavel":"x"}})"),
         [](const TZUDaBoletoRetornoWS& r) {
             // Two occurrences give exactly two rejections: the error text beside them adds no
             // third. The titulo in the same refused reply is ignored, so its line stays empty. On
             // failure this ASSERT leaves just the lambda; the loop goes on to the next case.
             ASSERT_EQ(r.ListaRejeicao().Count(), 2);
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, QStringLiteral("C1"));
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Ocorrencia, QStringLiteral("pagador.cep"));
             EXPECT_TRUE(r.DadosRet.TituloRet.LinhaDig.isEmpty());
         }},
        {"erro geral", TOperacao::tpInclui,
         FakeBankApi::json(403, R"({"statusCode":403,"error":"Forbidden","message":"Sem permissao"})"),
         [](const TZUDaBoletoRetornoWS& r) {
             // Without an ocorrencias list, the top-level fields make a single rejection:
             // statusCode becomes Codigo, error becomes Versao and message becomes Mensagem.
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, QStringLiteral("403"));
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Versao, QStringLiteral("Forbidden"));
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Mensagem, QStringLiteral("Sem permissao"));
         }},
        {"503 sem corpo", TOperacao::tpInclui, {503, {}, {}, 0, false},
         [](const TZUDaBoletoRetornoWS& r) {
             // With no body to read, the rejection is made from the HTTP status. This does not
             // hold for every server error: the empty 500 below leaves the list of rejections
             // empty.
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, QStringLiteral("503"));
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Ocorrencia, QStringLiteral("ERRO INTERNO nos servidores do Banco Banrisul."));
         }},
        {"500 sem corpo", TOperacao::tpInclui, {500, {}, {}, 0, false},
         [](const TZUDaBoletoRetornoWS& r) { EXPECT_EQ(r.ListaRejeicao().Count(), 0); }},
        {"título liquidado", TOperacao::tpConsultaDetalhe, FakeBankApi::json(200, liquidado),
         [](const TZUDaBoletoRetornoWS& r) {
             const auto& t = r.DadosRet.TituloRet;
             EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("L"));
             EXPECT_EQ(t.EstadoTituloCobranca, QStringLiteral("LIQUIDADO"));
             EXPECT_EQ(t.NumeroDocumento, QStringLiteral("77"));
             EXPECT_EQ(t.DataMovimento, QDate(2026, 12, 1));
             EXPECT_EQ(t.DataCredito, QDate(2027, 1, 16));
             // The reply has no data_baixa, so the payment date fills DataBaixa. In the list
             // further down, data_baixa is present and is the date used.
             EXPECT_EQ(t.DataBaixa, QDate(2027, 1, 14));
             EXPECT_EQ(t.ValorPago, Decimal::parse(u"150.5"));
             EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.5"));
             EXPECT_EQ(t.ValorDesconto, Decimal(2));  // nominal minus what was credited
             EXPECT_EQ(t.Sacado.NomeSacado, QStringLiteral("JOSÉ \"ZÉ\""));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        TZUDaTitulo& t = titulo();
        // A registration posts to the collection, while the detail query gets the title by its
        // key, so the route can be built just after the title exists.
        fake.responder(c.op == TOperacao::tpInclui ? "POST" : "GET",
                       QByteArray(kBase + (c.op == TOperacao::tpInclui ? QByteArray("/boletos") : "/boletos/" + chave(t))), so(c.resposta));
        // A refusal by the bank is not an exception: the 400, 403, 500 and 503 cases pass here
        // too, and their outcome is read from the title's record.
        ASSERT_NO_THROW(enviar(c.op));
        c.conferir(b.ListadeBoletos().Objects(0).RetornoWeb);
    }

    // A list of three titles fills the record made for the query and two more.
    b.ListadeBoletos().Clear();
    b.Configuracoes().WebService.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
    fake.responder("GET", kBase + "/boletos",
                   so(FakeBankApi::json(200, R"({"boletos":[)"
                                             R"({"nosso_numero":"1712","valor_nominal":100,"situacao_banrisul":"B",)"
                                             R"("operacoes":{"data_baixa":"2026-12-20","valor_pagamento":102.5},"pagador":{"nome":"A"}},)"
                                             R"({"nosso_numero":"1713","valor_nominal":100,"situacao_banrisul":"D","operacoes":{}},)"
                                             R"({"nosso_numero":"1714","situacao_banrisul":"X"}]})")));
    ASSERT_TRUE(enviar(TOperacao::tpConsulta));
    TListaZUDaBoletoRetornoWS& l = b.ListaConsultaRetornoWeb();
    ASSERT_EQ(l.Count(), 3);
    const auto& t0 = l.Objects(0).DadosRet.TituloRet;
    // The number is kept as the bank sent it, and the ten-digit form goes to
    // NossoNumeroCorrespondente.
    EXPECT_EQ(t0.NossoNumero, QStringLiteral("1712"));
    EXPECT_EQ(t0.NossoNumeroCorrespondente, QStringLiteral("0000001712"));
    EXPECT_EQ(t0.EstadoTituloCobranca, QStringLiteral("BAIXADO POR PAGAMENTO"));
    EXPECT_EQ(t0.DataBaixa, QDate(2026, 12, 20));
    // What was paid above the nominal value counts as interest: 102.5 less 100 is 2.5.
    EXPECT_EQ(t0.ValorMoraJuros, Decimal::parse(u"2.5"));
    EXPECT_EQ(t0.Sacado.NomeSacado, QStringLiteral("A"));
    EXPECT_EQ(l.Objects(1).DadosRet.TituloRet.ValorPago, Decimal(100));  // nothing paid read: the nominal
    // A situation letter without a known description gives an empty text and still yields a
    // record.
    EXPECT_TRUE(l.Objects(2).DadosRet.TituloRet.EstadoTituloCobranca.isEmpty());
}

// A registration whose answer is lost may still have been taken by the bank, and posting it again
// could register it twice. The client must look the title up by its key first and accept what it
// finds.
TEST_F(BoletoWSBanrisul, RespostaPerdidaConsultaAntesDeRegistrarDeNovo)
{
    // Far below the 3000 delay set for the registration, so the client gives up waiting although
    // the request did arrive.
    b.Configuracoes().WebService.TimeOut = 400;
    TZUDaTitulo& t = titulo();
    fake.demorar("POST", kBase + "/boletos", 3000);
    fake.responder("GET", kBase + "/boletos/" + chave(t),
                   FakeBankApi::json(200, R"({"titulo":{"nosso_numero":"0000001712","codigo_barras":"04191","linha_digitavel":"04190"}})"));
    EXPECT_TRUE(enviar(TOperacao::tpInclui));
    // One post and one query: the title was found, so nothing was sent a second time.
    EXPECT_EQ(fake.pedidos("POST", kBase + "/boletos").size(), 1);
    EXPECT_EQ(fake.pedidos("GET", kBase + "/boletos/" + chave(t)).size(), 1);
    // The line can come just from the query's reply, as the delayed registration gave the client
    // none.
    EXPECT_EQ(t.RetornoWeb.DadosRet.TituloRet.LinhaDig, QStringLiteral("04190"));
}

TEST_F(BoletoWSBanrisul, TlsVerificaOBancoEApresentaOCertificadoDaLoja)
{
    titulo();
    {
        // Presents a certificate for another host. Its scope ends before the second half of the
        // test, which must reach the regular fake bank again.
        FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
        impostor.rotaToken("/auth/oauth/v2/token");
        // The impostor would accept the credentials, so a wrong id or secret cannot be what makes
        // the attempt fail.
        impostor.aceitarCliente(QStringLiteral("cli-banrisul"), kSegredo);
        // Code 0 means that no HTTP status was received: the connection fails during the token
        // request, before any reply.
        EXPECT_TRUE(mensagemDe([&] { enviar(TOperacao::tpInclui); }).startsWith(QStringLiteral("Falha na Autenticação: HTTP_Code=0")));
        // Nothing was delivered, so the client's credentials did not reach the wrong host.
        EXPECT_TRUE(impostor.pedidos().isEmpty());
    }
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.setDadosPFX(FakeBankApi::certificadoLoja().pfx("senha-pfx"));
    ws.setSenha("senha-pfx");
    // The PFX and its password are set together with this switch, which asks for the certificate
    // to be presented on the connection.
    ws.UseCertificateHTTP = true;
    fake.responder("POST", kBase + "/boletos", FakeBankApi::json(201, kRegistrado));
    ASSERT_TRUE(enviar(TOperacao::tpInclui));
    // Covers the token request as well as the registration. The earlier attempt went to the
    // impostor, so no request made without a certificate is in this list.
    for (const RecordedRequest& r : fake.pedidos())
        EXPECT_EQ(r.clientCertificateDer, FakeBankApi::certificadoLoja().certificate.der());
}

} // namespace

namespace {

// The environment decides both the host and the letter in the body, and the two do not coincide:
// homologation shares the production host but sends T, while the sandbox sends T to a host of its
// own.
TEST_F(BoletoWSBanrisul, HomologacaoNoHostDeProducaoESandboxNoDeDesenvolvimento)
{
    FakeBankApi desenvolvimento;  // every other host now reaches it
    desenvolvimento.rotaToken("/auth/oauth/v2/token");
    desenvolvimento.aceitarCliente(QStringLiteral("cli-banrisul"), kSegredo);
    desenvolvimento.responder("POST", kBase + "/boletos", FakeBankApi::json(201, kRegistrado));
    fake.responder("POST", kBase + "/boletos", FakeBankApi::json(201, kRegistrado));
    // Ties the production host to the first fake bank. Other hosts go to the second one, so the
    // bank that receives a request tells which host the client chose.
    TZUDaBoletoWebServiceURL::Hosts().insert(QStringLiteral("api.banrisul.com.br"), fake.origem());
    // The host table is static and outlives the test. The destructor removes the entry even when a
    // failed ASSERT returns early, so later tests do not inherit the redirection.
    struct Limpa {
        ~Limpa() { TZUDaBoletoWebServiceURL::Hosts().remove(QStringLiteral("api.banrisul.com.br")); }
    } limpa;
    titulo();
    const struct {
        TTipoAmbienteWS ambiente;
        FakeBankApi* banco;
        const char* letra;
    } casos[] = {{TTipoAmbienteWS::tawsProducao, &fake, "P"},
                 {TTipoAmbienteWS::tawsHomologacao, &fake, "T"},
                 {TTipoAmbienteWS::tawsSandBox, &desenvolvimento, "T"}};
    for (const auto& c : casos) {
        b.Configuracoes().WebService.Ambiente = c.ambiente;
        const qsizetype antes = c.banco->pedidos().size();
        EXPECT_TRUE(enviar(TOperacao::tpInclui));
        // The same title is sent three times, and each send adds two requests to the expected
        // bank, so a token from an earlier round is not reused.
        ASSERT_EQ(c.banco->pedidos().size(), antes + 2);  // token and registration
        // ambiente is the first key of the body, so comparing the start is enough to check the
        // letter.
        const QByteArray inicio = QByteArray(R"({"ambiente":")") + c.letra + '"';
        EXPECT_TRUE(c.banco->pedidos().last().body.startsWith(inicio));
    }
}

} // namespace
