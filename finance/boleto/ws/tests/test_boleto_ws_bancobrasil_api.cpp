// Banco do Brasil's boleto API client against the fake bank: the requests of each operation,
// the registration and change bodies, the replies into return records, list paging, a lost
// registration answer, token refusals and TLS.
#include "finance/boleto/BoletoConversoes.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_BancoBrasil_API.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QFile>
#include <nlohmann/json.hpp>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to sit in the
// namespace where Qt declares QByteArray; the macros open it when Qt is built with one. With it, a
// failed comparison prints the bytes as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::PrepararParaFake;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::PagadorDeTeste;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::finance::boleto::testing::ScriptedReply;
using kiv::platform::Decimal;
using T = TZUDaTipoOcorrencia;

namespace {

// The & and = are separators in a form body, so a secret that reached one unescaped would change
// its fields. In the Basic header they must survive untouched inside the base64 text.
const QString kSegredo = QStringLiteral("s3gr3d0&=x");
const QString kChaveDev = QStringLiteral("chave-dev-4f3e");
const QByteArray kBoletos = "/cobrancas/v2/boletos";
// Twenty digits: 000, the seven digits of the agreement 1234567, then the title's number 17 padded
// to ten digits. The tests get the second title's key by replacing just those last ten digits.
const QByteArray kChave = "00012345670000000017";
const QByteArray kTitulo = kBoletos + "/" + kChave;
// The application key travels in the query string of the requests, so it takes the "?" and further
// parameters are appended with "&".
const QByteArray kQuery = "?gw-dev-app-key=" + kChaveDev.toUtf8();
// The numero here equals kChave, so a record filled from this reply can be compared with the key
// the client builds itself. Portfolio, variation, client and contract come as JSON numbers
// although most of them are read back as strings.
const QByteArray kRegistrado =
    R"({"numero":"00012345670000000017","numeroCarteira":17,"numeroVariacaoCarteira":19,"codigoCliente":704,)"
    R"("linhaDigitavel":"00190000090123456700400000017017100000000010000","codigoBarraNumerico":"00191000000000000000012345670000000017017",)"
    R"("numeroContratoCobranca":19581316,"urlImagemBoleto":"https://bb/img","qrCode":{"url":"pix.bb/x","txId":"TX1","emv":"000201"}})";

// Fixture for one assignor and one fake bank. SetUp adds no title: a test calls titulo() as often
// as it needs one, then sends, or asks for the body alone.
class BoletoWSBancoBrasil : public kiv::finance::boleto::testing::BancoApiTeste {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoDoBrasilAPI);
        TZUDaCedente& c = b.Cedente();
        c.Convenio = QStringLiteral("1234567");
        c.Modalidade = QStringLiteral("19");
        // Agency and account carry leading zeros on purpose: the list query is expected to send
        // them as 45 and 123.
        c.setAgencia(QStringLiteral("0045"));
        c.setConta(QStringLiteral("000123"));
        c.CedenteWS.ClientID = QStringLiteral("cli");
        c.CedenteWS.ClientSecret = kSegredo;
        // KeyUser is the value expected as gw-dev-app-key in the query; the client refuses to send
        // when it is empty.
        c.CedenteWS.KeyUser = kChaveDev;
        // Two scopes separated by a space, which lets the token test see how the space is encoded
        // in the form.
        c.CedenteWS.Scope = QStringLiteral("cobrancas.boletos-info cobrancas.boletos-requisicao");
        PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsProducao, QString());
        fake.rotaToken("/oauth/token");
        fake.aceitarCliente(QStringLiteral("cli"), kSegredo);
        // No secret in the log at the most verbose level.
        segredos = {kSegredo, kChaveDev, QString::fromLatin1(QByteArray("cli:" + kSegredo.toUtf8()).toBase64())};
    }
    // Adds a new title at each call rather than returning a shared one. Two calls therefore mean
    // two requests per send, and loops that want a single title clear the list first.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("17");
        // Given without padding; the client pads it to 0000000017 when it builds the bank's key.
        t.setNossoNumero(QStringLiteral("17"));
        t.NumeroDocumento = QStringLiteral("NF-101");
        t.EspecieDoc = QStringLiteral("DM");
        t.DataDocumento = QDate(2026, 12, 1);
        // The day counts in the bodies start from this due date: a limit of 25 January gives 10
        // days.
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"100.50"));
        // Fills the payer that the expected bodies repeat: MARIA, RUA B 5, CENTRO, CANOAS, RS and
        // CEP 92000-000.
        PagadorDeTeste(t.Sacado);
        return t;
    }
};

// Sends two titles through each supported operation and compares method, path, query, body and
// headers. The operations the client does not implement must fail without any traffic.
TEST_F(BoletoWSBancoBrasil, PedidoDeCadaOperacao)
{
    // rota is the path the fake answers on, without the query, while caminho is the full path with
    // query that must arrive. In the GET rows the agreement number sits in the query; in the
    // change, write-off and PIX rows it is the body.
    const struct {
        TOperacao op;
        QByteArray metodo, rota, caminho, corpo;
    } casos[] = {
        {TOperacao::tpInclui, "POST", kBoletos, kBoletos + kQuery, {}},
        {TOperacao::tpAltera, "PATCH", kTitulo, kTitulo + kQuery, R"({"numeroConvenio":1234567})"},
        {TOperacao::tpBaixa, "POST", kTitulo + "/baixar", kTitulo + "/baixar" + kQuery, R"({"numeroConvenio":1234567})"},
        {TOperacao::tpConsultaDetalhe, "GET", kTitulo, kTitulo + kQuery + "&numeroConvenio=1234567", {}},
        {TOperacao::tpPIXCriar, "POST", kTitulo + "/gerar-pix", kTitulo + "/gerar-pix" + kQuery, R"({"numeroConvenio":1234567})"},
        {TOperacao::tpPIXCancelar, "POST", kTitulo + "/cancelar-pix", kTitulo + "/cancelar-pix" + kQuery,
         R"({"numeroConvenio":1234567})"},
        {TOperacao::tpPIXConsultar, "GET", kTitulo + "/pix", kTitulo + "/pix" + kQuery + "&numeroConvenio=1234567", {}},
    };
    // Expected back as the value of the x-bb-portal-devx-cnpj-parceiro header.
    b.KeySoftwareHouse = QStringLiteral("11222333000181");
    titulo();
    // The second title differs by number alone, so a client that reused the first title's key
    // would be caught by the path check on the second request.
    titulo().setNossoNumero(QStringLiteral("18"));
    for (const auto& c : casos) {
        SCOPED_TRACE(TipoOperacaoToStr(c.op).toStdString());
        // A registration is answered with the bank's line, as the bank does.
        const QByteArray resposta = c.op == TOperacao::tpInclui ? R"({"linhaDigitavel":"00190.00009"})" : "{}";
        fake.responder(c.metodo, c.rota, FakeBankApi::json(200, resposta));
        // For a registration the route holds no key, so the replacement finds nothing and the same
        // route is simply set again with the same reply.
        fake.responder(c.metodo, QByteArray(c.rota).replace("0000000017", "0000000018"), FakeBankApi::json(200, resposta));
        // The fake keeps its requests across the loop, so the ones of this operation are those
        // recorded after this count.
        const qsizetype antes = fake.pedidos().size();
        ASSERT_TRUE(enviar(c.op));
        QList<RecordedRequest> p = fake.pedidos().mid(antes);
        // Two titles give two requests, and a third in front when a token was fetched. Any other
        // count is left as it is and stops the test at the next assertion.
        if (p.size() == 3)
            p.removeFirst();  // the token, once per call
        ASSERT_EQ(p.size(), 2);
        const RecordedRequest& r = p[0];
        EXPECT_EQ(r.method, c.metodo);
        EXPECT_EQ(r.path, c.caminho);
        // An empty corpo means the body is not compared here: the registration has a test of its
        // own for it and the GET rows have none to state.
        if (!c.corpo.isEmpty()) {
            EXPECT_EQ(r.body, c.corpo);
        }
        // Requests must follow the order of the titles in the list. For the registration both
        // paths are equal, since the key is not part of the path.
        EXPECT_EQ(p[1].path, QByteArray(c.caminho).replace("0000000017", "0000000018"));
        for (const RecordedRequest& x : p) {
            EXPECT_EQ(x.header("Accept"), QByteArray("application/json"));
            EXPECT_TRUE(x.header("Authorization").startsWith("Bearer tok-"));
            EXPECT_EQ(x.header("Content-Type"), QByteArray("application/json"));
            // Counted instead of looked up, so that a header sent twice fails as well as one that
            // is absent or has another value. Names are compared without case, as HTTP header
            // names are case-insensitive.
            int parceiro = 0;
            for (const auto& [nome, valor] : x.headers) {
                parceiro += nome.compare("x-bb-portal-devx-cnpj-parceiro", Qt::CaseInsensitive) == 0 && valor == "11222333000181";
                // The application key belongs in the query; it must not also be sent under this
                // header name.
                EXPECT_FALSE(nome.compare("X-Developer-Application-Key", Qt::CaseInsensitive) == 0);
            }
            EXPECT_EQ(parceiro, 1);
        }
    }
    // The token: client credentials and the scope as a form in the body, the client in Basic.
    const RecordedRequest token = fake.pedidos("POST", "/oauth/token").first();
    // Full equality shows that the token request carries no application key in its query.
    EXPECT_EQ(token.path, QByteArray("/oauth/token"));
    // The space between the scopes is expected as %20, not as a plus sign, and neither client id
    // nor secret may appear in the form.
    EXPECT_EQ(token.body, QByteArray("grant_type=client_credentials&scope=cobrancas.boletos-info%20cobrancas.boletos-requisicao"));
    // The base64 is taken over the raw id and secret, so percent-encoding the & or = beforehand
    // would break this comparison.
    EXPECT_EQ(token.header("Authorization"), "Basic " + QByteArray("cli:" + kSegredo.toUtf8()).toBase64());
    // Refused before anything is sent.
    for (const TOperacao op : {TOperacao::tpCancelar, TOperacao::tpTicket}) {
        // This counts requests on every route, so an unchanged count means that not even a token
        // was asked for.
        const qsizetype antes = fake.pedidos().size();
        EXPECT_EQ(mensagemDe([&] { enviar(op); }),
                  QStringLiteral("TBoletoW_BancoBrasil_APIOperação %1 nao Implementado para este Banco").arg(TipoOperacaoToStr(op)));
        EXPECT_EQ(fake.pedidos().size(), antes);
    }
}

// Fills nearly every optional part of a title and compares the body as one string, so the order of
// the members and the form of the numbers are checked too: 100.50 becomes 100.5 and 5 becomes 5.0.
TEST_F(BoletoWSBancoBrasil, CorpoDoRegistro)
{
    TZUDaTitulo& t = titulo();
    t.Aceite = TZUDaAceiteTitulo::atSim;
    // Comes out in upper case, as SEU-12, and takes numeroTituloBeneficiario, while the document
    // number goes to campoUtilizacaoBeneficiario.
    t.SeuNumero = QStringLiteral("seu-12");
    // The two lines are joined by CR LF and put in upper case for ASCII letters alone: the ê of
    // "preferência" stays small in the expected text.
    t.Mensagem = QStringList{QStringLiteral("obrigado pela"), QStringLiteral("preferência")};
    t.ValorAbatimento = Decimal::parse(u"1.25");
    t.DataDesconto = QDate(2027, 1, 10);
    // The kind of discount picks the member that holds its value: a fixed amount gives tipo 1 with
    // valor, the percentage of the second discount gives tipo 2 with porcentagem.
    t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    t.ValorDesconto = Decimal::parse(u"5");
    t.DataDesconto2 = QDate(2027, 1, 12);
    t.TipoDesconto2 = TZUDaTipoDesconto::tdPercentualAteDataInformada;
    t.ValorDesconto2 = Decimal::parse(u"2.5");
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.1");
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
    t.DataMulta = QDate(2027, 1, 16);
    // MultaValorFixo is left unset, so the 2 is sent as a percentage: tipo 2 with porcentagem 2.0.
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // 25 January is ten running days after the due date of 15 January, in step with the 10 days
    // set below; 10 lies in the accepted range of 6 to 29.
    t.setDataProtesto(QDate(2027, 1, 25));
    t.setTipoDiasProtesto(TZUDaTipoDiasIntrucao::diCorridos);
    t.setDiasDeProtesto(10);
    // Turned into a number of days after the due date: 25 less 15 January gives
    // numeroDiasLimiteRecebimento 10, and indicadorAceiteTituloVencido is "S".
    t.DataLimitePagto = QDate(2027, 1, 25);
    // The punctuation is dropped and the fourteen digits make this a company, tipoInscricao 2; the
    // payer's eleven digits give 1. The guarantor is sent as beneficiarioFinal.
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("LOJA");
    b.Cedente().CedenteWS.IndicadorPix = true;
    EXPECT_EQ(corpo(), QByteArray(
        R"({"numeroConvenio":1234567,"numeroCarteira":17,"numeroVariacaoCarteira":19,"codigoModalidade":1,)"
        R"("dataEmissao":"01.12.2026","dataVencimento":"15.01.2027","valorOriginal":100.5,"valorAbatimento":1.25,)"
        R"("quantidadeDiasProtesto":10,"indicadorAceiteTituloVencido":"S","numeroDiasLimiteRecebimento":10,"codigoAceite":"A",)"
        R"("codigoTipoTitulo":2,"descricaoTipoTitulo":"DM","indicadorPermissaoRecebimentoParcial":"N",)"
        R"("campoUtilizacaoBeneficiario":"NF-101","numeroTituloBeneficiario":"SEU-12","numeroTituloCliente":"00012345670000000017",)"
        R"("mensagemBloquetoOcorrencia":"OBRIGADO PELA\r\nPREFERêNCIA",)"
        R"("desconto":{"tipo":1,"dataExpiracao":"10.01.2027","valor":5.0},)"
        R"("segundoDesconto":{"tipo":2,"dataExpiracao":"12.01.2027","porcentagem":2.5},)"
        R"("jurosMora":{"tipo":1,"valor":0.1},"multa":{"tipo":2,"data":"16.01.2027","porcentagem":2.0},)"
        R"("pagador":{"tipoInscricao":1,"numeroInscricao":"12345678909","nome":"MARIA","endereco":"RUA B 5","cep":92000000,)"
        R"("cidade":"CANOAS","bairro":"CENTRO","uf":"RS"},)"
        R"("beneficiarioFinal":{"tipoInscricao":2,"numeroInscricao":"11222333000181","nome":"LOJA"},"indicadorPix":"S"})"));
    // Building the body also writes to the title: the daily-value interest chosen above leaves its
    // code "1" in CodigoMora.
    EXPECT_EQ(t.CodigoMora, QStringLiteral("1"));
}

// Checks one member of the registration body per case, with everything else left as titulo() sets
// it. A second table holds protest counts that must raise.
TEST_F(BoletoWSBancoBrasil, CamposDoRegistroPorCaso)
{
    // Some cases pin less visible rules. "açaí-12/b" loses the ç and the slash and becomes
    // AAÍ-12B. An interest value with no code is sent as tipo 3, and a fine date with no value as
    // tipo 0. The species is matched by case, so "dm" gives 0 where "DM" gives 2, while a numeric
    // "31" passes through.
    const struct {
        const char* nome;
        // A case may change more than its title: "vinculada" captures the fixture because that
        // setting lives in the assignor.
        std::function<void(TZUDaTitulo&)> prepara;
        const char* chave;
        const char* esperado;  // the member's JSON; empty: left out
    } casos[] = {
        {"sem protesto", [](TZUDaTitulo&) {}, "quantidadeDiasProtesto", "0"},
        {"úteis 4", [](TZUDaTitulo& t) { t.setTipoDiasProtesto(TZUDaTipoDiasIntrucao::diUteis); t.setDiasDeProtesto(4); },
         "quantidadeDiasProtesto", "4"},
        {"corridos 29", [](TZUDaTitulo& t) { t.setDiasDeProtesto(29); }, "quantidadeDiasProtesto", "29"},
        {"corridos 45", [](TZUDaTitulo& t) { t.setDiasDeProtesto(45); }, "quantidadeDiasProtesto", "45"},
        {"documento com acentos", [](TZUDaTitulo& t) { t.NumeroDocumento = QStringLiteral("açaí-12/b"); }, "campoUtilizacaoBeneficiario",
         "\"AAÍ-12B\""},
        {"nosso número zero", [](TZUDaTitulo& t) { t.setNossoNumero(QStringLiteral("0")); }, "numeroTituloCliente", ""},
        {"juros isentos", [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"2.5"); }, "jurosMora", R"({"tipo":3})"},
        {"multa fixa", [](TZUDaTitulo& t) { t.DataMulta = QDate(2027, 1, 16); t.PercentualMulta = kiv::platform::Decimal::parse(u"10"); t.MultaValorFixo = true; },
         "multa", R"({"tipo":1,"data":"16.01.2027","valor":10.0})"},
        {"multa sem valor", [](TZUDaTitulo& t) { t.DataMulta = QDate(2027, 1, 16); }, "multa", R"({"tipo":0})"},
        {"desconto de outro tipo", [](TZUDaTitulo& t) { t.DataDesconto3 = QDate(2027, 1, 2); t.TipoDesconto3 = TZUDaTipoDesconto::tdValorAntecipacaoDiaUtil; t.ValorDesconto3 = Decimal(1); },
         "terceiroDesconto", R"({"tipo":4,"dataExpiracao":"02.01.2027"})"},
        {"espécie numérica", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("31"); }, "codigoTipoTitulo", "31"},
        {"espécie desconhecida", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("dm"); }, "codigoTipoTitulo", "0"},
        {"negativação", [](TZUDaTitulo& t) { t.setDiasDeNegativacao(30); t.OrgaoNegativador = QStringLiteral("10"); }, "orgaoNegativador", "10"},
        {"vinculada", [this](TZUDaTitulo&) { b.Cedente().CaracTitulo = TZUDaCaracTitulo::tcVinculada; }, "codigoModalidade", "4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this the previous case's title would still be in the list beside the new one.
        b.ListadeBoletos().Clear();
        // This setting belongs to the assignor, so clearing the titles does not undo it. It is
        // reset before prepara runs, or the reset would wipe out what a case has just set.
        b.Cedente().CaracTitulo = TZUDaCaracTitulo::tcSimples;
        c.prepara(titulo());
        // The ordered variant keeps the members as they were sent; the plain json type would sort
        // the keys, and dump() would no longer match the strings in the table.
        const auto j = nlohmann::ordered_json::parse(corpo().toStdString());
        // An empty expected text asks for the member to be absent; null or an empty string would
        // not do.
        if (!*c.esperado)
            EXPECT_FALSE(j.contains(c.chave));
        else
            EXPECT_EQ(j.value(c.chave, nlohmann::ordered_json()).dump(), std::string(c.esperado));
    }
    // Protest counts the bank refuses: raised before anything is sent.
    const struct {
        TZUDaTipoDiasIntrucao tipo;
        int dias;
    } recusados[] = {{TZUDaTipoDiasIntrucao::diUteis, 10}, {TZUDaTipoDiasIntrucao::diCorridos, 30}, {TZUDaTipoDiasIntrucao::diCorridos, 5}};
    for (const auto& r : recusados) {
        b.ListadeBoletos().Clear();
        TZUDaTitulo& t = titulo();
        t.setTipoDiasProtesto(r.tipo);
        t.setDiasDeProtesto(r.dias);
        // The error comes while the body is being built, so corpo() alone is enough to raise it.
        EXPECT_TRUE(mensagemDe([&] { (void)corpo(); })
                        .startsWith(QStringLiteral("TBoletoW_BancoBrasil_API TipoDiasProtesto ou DataProtesto inválido.\r\n"
                                                   "Para DiasUteis: deve ser entre 3 e 5.\r\nPara DiasCorridos: deve ser 6..29, 35, 40 ou 45.\r\n")))
            << r.dias;
    }
    // The loop leaves its last title, with 5 running days, in the list, so a real send meets the
    // same refusal and no registration may reach the bank.
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    EXPECT_TRUE(fake.pedidos("POST", kBoletos).isEmpty());
}

// The occurrence of the title decides which members the change body gets. Each case expects an
// indicator set to "S" and, where the title has data for it, the object with the new values.
TEST_F(BoletoWSBancoBrasil, CorpoDaAlteracaoPorOcorrencia)
{
    // Similar data is written differently from the registration. The CEP is the text "92000-000"
    // rather than a number, the street comes without its house number, and a fine with no value is
    // tipoMulta 3 instead of 0. orgaoNegativador is the number 10 in a negativation request but
    // the text "10" in an exclusion.
    const struct {
        T ocorrencia;
        // Only the parts filled here appear: setting just the second discount gives the three
        // SegundoDesconto members and none for the first or third.
        std::function<void(TZUDaTitulo&)> prepara;
        const char* resto;  // after {"numeroConvenio":1234567,
    } casos[] = {
        {T::toRemessaConcederAbatimento, [](TZUDaTitulo& t) { t.ValorAbatimento = Decimal(3); },
         R"("indicadorIncluirAbatimento":"S","abatimento":{"valorAbatimento":3.0}})"},
        {T::toRemessaAlterarValorAbatimento, [](TZUDaTitulo&) {}, R"("indicadorAlterarAbatimento":"S"})"},
        {T::toRemessaConcederDesconto,
         [](TZUDaTitulo& t) { t.TipoDesconto2 = TZUDaTipoDesconto::tdPercentualAteDataInformada; t.ValorDesconto2 = Decimal(2); t.DataDesconto2 = QDate(2027, 1, 5); },
         R"("indicadorAtribuirDesconto":"S","desconto":{"tipoSegundoDesconto":2,"percentualSegundoDesconto":2.0,"dataSegundoDesconto":"05.01.2027"}})"},
        {T::toRemessaAlterarDesconto,
         [](TZUDaTitulo& t) { t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada; t.ValorDesconto = Decimal(4); t.DataDesconto = QDate(2027, 1, 5); },
         R"("indicadorAlterarDesconto":"S","alteracaoDesconto":{"tipoPrimeiroDesconto":1,"novoValorPrimeiroDesconto":4.0,"novaDataLimitePrimeiroDesconto":"05.01.2027"}})"},
        {T::toRemessaAlterarVencimento, [](TZUDaTitulo&) {}, R"("indicadorNovaDataVencimento":"S","alteracaoData":{"novaDataVencimento":"15.01.2027"}})"},
        {T::toRemessaProtestar, [](TZUDaTitulo& t) { t.setDiasDeProtesto(6); }, R"("indicadorProtestar":"S","protesto":{"quantidadeDiasProtesto":6}})"},
        {T::toRemessaSustarProtesto, [](TZUDaTitulo&) {}, R"("indicadorSustacaoProtesto":"S"})"},
        {T::toRemessaAlterarNomeEnderecoSacado, [](TZUDaTitulo&) {},
         R"("indicadorAlterarEnderecoPagador":"S","alteracaoEndereco":{"enderecoPagador":"RUA B","bairroPagador":"CENTRO","cidadePagador":"CANOAS","UFPagador":"RS","CEPPagador":"92000-000"}})"},
        {T::toRemessaAlterarSeuNumero, [](TZUDaTitulo& t) { t.SeuNumero = QStringLiteral("S1"); },
         R"("indicadorAlterarSeuNumero":"S","alteracaoSeuNumero":{"codigoSeuNumero":"S1"}})"},
        {T::toRemessaCobrarJurosMora, [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"2.5"); }, R"("indicadorCobrarJuros":"S","juros":{"tipoJuros":3}})"},
        {T::toRemessaCobrarJurosMora, [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"2.5"); t.setCodigoMora(QStringLiteral("2")); },
         R"("indicadorCobrarJuros":"S","juros":{"tipoJuros":2,"taxaJuros":2.5}})"},
        {T::toRemessaAlterarMulta, [](TZUDaTitulo& t) { t.DataMulta = QDate(2027, 1, 16); t.MultaValorFixo = true; t.PercentualMulta = kiv::platform::Decimal::parse(u"10"); },
         R"("indicadorCobrarMulta":"S","multa":{"tipoMulta":1,"dataInicioMulta":"16.01.2027","valorMulta":10.0}})"},
        {T::toRemessaAlterarMulta, [](TZUDaTitulo& t) { t.DataMulta = QDate(2027, 1, 16); },
         R"("indicadorCobrarMulta":"S","multa":{"tipoMulta":3,"dataInicioMulta":"16.01.2027"}})"},
        {T::toRemessaNaoConcederDesconto, [](TZUDaTitulo& t) { t.DataDesconto3 = QDate(2027, 1, 9); },
         R"("indicadorAlterarDataDesconto":"S","alteracaoDataDesconto":{"novaDataLimiteTerceiroDesconto":"09.01.2027"}})"},
        {T::toRemessaAlterarPrazoLimiteRecebimento, [](TZUDaTitulo& t) { t.DataLimitePagto = QDate(2027, 1, 25); },
         R"("indicadorAlterarPrazoBoletoVencido":"S","alteracaoPrazo":{"quantidadeDiasAceite":10}})"},
        {T::toRemessaExcluirNegativacaoSerasaBaixar, [](TZUDaTitulo& t) { t.OrgaoNegativador = QStringLiteral("10"); },
         R"("indicadorNegativar":"S","negativacao":{"tipoNegativacao":4,"orgaoNegativador":"10"}})"},
        {T::toRemessaExcluirNegativacaoBaixar, [](TZUDaTitulo&) {}, R"("indicadorNegativar":"S","negativacao":{"tipoNegativacao":3}})"},
        {T::toRemessaPedidoNegativacao, [](TZUDaTitulo& t) { t.setDiasDeNegativacao(20); t.OrgaoNegativador = QStringLiteral("10"); },
         R"("indicadorNegativar":"S","negativacao":{"quantidadeDiasNegativacao":20,"tipoNegativacao":1,"orgaoNegativador":10}})"},
        {T::toRemessaNegativacaoSemProtesto, [](TZUDaTitulo&) {}, R"("indicadorNegativar":"S"})"},
        {T::toRemessaAlteracaoValorNominal, [](TZUDaTitulo&) {}, R"("indicadorNovoValorNominal":"S","alteracaoValor":{"novoValorNominal":100.5}})"},
        {T::toRemessaBaixar, [](TZUDaTitulo&) {}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.ocorrencia));
        b.ListadeBoletos().Clear();
        TZUDaTitulo& t = titulo();
        // Set before prepara so that a case starts from a title that already has its occurrence.
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        c.prepara(t);
        // resto brings its own closing brace, so it is glued to an object left open after the
        // comma. An occurrence with nothing to change, such as toRemessaBaixar, leaves the
        // agreement number alone.
        const QByteArray esperado = *c.resto ? QByteArray(R"({"numeroConvenio":1234567,)") + c.resto : QByteArray(R"({"numeroConvenio":1234567})");
        EXPECT_EQ(corpo(TOperacao::tpAltera), esperado);
    }
}

// Scripts one reply per case, sends a fresh title and checks the record it leaves, for successes,
// for the several shapes of error body and for replies with no body.
TEST_F(BoletoWSBancoBrasil, RespostasViramRetornosERejeicoes)
{
    const struct {
        const char* nome;
        TOperacao op;
        ScriptedReply resposta;
        std::function<void(const TZUDaBoletoRetornoWS&)> confere;
    } casos[] = {
        {"registrado", TOperacao::tpInclui, FakeBankApi::json(201, kRegistrado),
         [](const TZUDaBoletoRetornoWS& r) {
             const auto& t = r.DadosRet.TituloRet;
             EXPECT_EQ(r.HTTPResultCode, 201);
             // The record's id takes the bank's full twenty digits, whereas
             // NossoNumeroCorrespondente keeps the title's part without its zeros, here 17.
             EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("00012345670000000017"));
             EXPECT_EQ(t.NossoNumeroCorrespondente, QStringLiteral("17"));
             EXPECT_EQ(t.CodBarras, QStringLiteral("00191000000000000000012345670000000017017"));
             EXPECT_EQ(t.URL, QStringLiteral("https://bb/img"));
             EXPECT_EQ(t.Carteira, QStringLiteral("17"));
             // Read as an integer, while the portfolio, client code and contract, numbers in the
             // reply too, become text.
             EXPECT_EQ(t.Modalidade, 19);
             EXPECT_EQ(t.CodigoCliente, QStringLiteral("704"));
             EXPECT_EQ(t.Contrato, QStringLiteral("19581316"));
             // Three values joined in one comparison: 000201, TX1 and pix.bb/x. A swap between the
             // fields would change the result.
             EXPECT_EQ(t.EMV + t.TxId + t.UrlPix, QStringLiteral("000201TX1pix.bb/x"));
             EXPECT_TRUE(r.JSONEnvio.startsWith(QStringLiteral("{\"numeroConvenio\":1234567")));
         }},
        {"sem numero", TOperacao::tpInclui, FakeBankApi::json(201, R"({"numero":"","linhaDigitavel":"0019"})"),
         [](const TZUDaBoletoRetornoWS& r) {
             // With an empty numero the id falls back to the title's own number padded to ten
             // digits, and no corresponding number is derived.
             EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("0000000017"));
             EXPECT_EQ(r.DadosRet.TituloRet.NossoNumeroCorrespondente, QString());
         }},
        {"numero de 17", TOperacao::tpInclui, FakeBankApi::json(201, R"({"numero":"12345670000000017"})"),
         [](const TZUDaBoletoRetornoWS& r) { EXPECT_EQ(r.DadosRet.TituloRet.NossoNumeroCorrespondente, QString()); }},
        {"400 erros com codigoMensagem", TOperacao::tpInclui,
         FakeBankApi::json(400, R"({"erros":[{"codigoMensagem":"4678420","versaoMensagem":"2","textoMensagem":"Convenio invalido"}],"numero":"1"})"),
         [](const TZUDaBoletoRetornoWS& r) {
             // An ASSERT, because reading entry 0 below makes sense only when the list holds one.
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             const auto& x = r.ListaRejeicao().Objects(0);
             // The separator keeps the fields apart, so text that moved from one field to its
             // neighbour would not pass.
             EXPECT_EQ(x.Codigo + "|" + x.Versao + "|" + x.Mensagem, QStringLiteral("4678420|2|Convenio invalido"));
             // A numero inside an error reply must not be taken over as the title's number.
             EXPECT_EQ(r.DadosRet.TituloRet.NossoNumero, QString());
         }},
        {"400 erros com codigo", TOperacao::tpInclui,
         FakeBankApi::json(400, R"({"erros":[{"codigo":"4874915","versao":"1","mensagem":"CEP invalido","ocorrencia":"CBR-01"}]})"),
         [](const TZUDaBoletoRetornoWS& r) {
             // The same erros array with shorter member names, codigo, versao and mensagem, must
             // give the same kind of rejection, plus the occurrence.
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             const auto& x = r.ListaRejeicao().Objects(0);
             EXPECT_EQ(x.Codigo + "|" + x.Versao + "|" + x.Mensagem + "|" + x.Ocorrencia, QStringLiteral("4874915|1|CEP invalido|CBR-01"));
         }},
        {"401 error", TOperacao::tpInclui, FakeBankApi::json(401, R"({"statusCode":401,"error":"Unauthorized","message":"Token expirado"})"),
         [](const TZUDaBoletoRetornoWS& r) {
             // Here there is no array: statusCode, error and message of the reply itself become
             // the code, version and message of a single rejection.
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             const auto& x = r.ListaRejeicao().Objects(0);
             EXPECT_EQ(x.Codigo + "|" + x.Versao + "|" + x.Mensagem, QStringLiteral("401|Unauthorized|Token expirado"));
         }},
        {"422 errors", TOperacao::tpInclui, FakeBankApi::json(422, R"({"errors":[{"code":"1","message":"A"},{"code":"2","message":"B"}]})"),
         [](const TZUDaBoletoRetornoWS& r) {
             EXPECT_EQ(r.ListaRejeicao().Count(), 2);
             // With several rejections the record's message is their texts joined by a comma and a
             // space.
             EXPECT_EQ(r.MsgRetorno, QStringLiteral("A, B"));
         }},
        {"503 vazio", TOperacao::tpInclui, {503, {}, {}, 0, false},
         [](const TZUDaBoletoRetornoWS& r) {
             // An error with an empty body still yields a rejection, made from the HTTP status, so
             // the caller has something to show.
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo + r.ListaRejeicao().Objects(0).Versao, QStringLiteral("503ERRO INTERNO BB"));
         }},
        {"404 vazio", TOperacao::tpConsultaDetalhe, {404, {}, {}, 0, false},
         [](const TZUDaBoletoRetornoWS& r) { EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, QStringLiteral("404")); }},
        {"alterado", TOperacao::tpAltera,
         FakeBankApi::json(200, R"({"numeroContratoCobranca":"19581316","dataAtualizacao":"02.01.2027","horarioAtualizacao":"10:11:12"})"),
         [](const TZUDaBoletoRetornoWS& r) {
             EXPECT_EQ(r.DadosRet.Comprovante.Data.date(), QDate(2027, 1, 2));
             EXPECT_EQ(r.DadosRet.Comprovante.Hora, QStringLiteral("10:11:12"));
             EXPECT_EQ(r.Header.Operacao, TOperacao::tpAltera);
         }},
        {"baixado", TOperacao::tpBaixa, FakeBankApi::json(200, R"({"numeroContratoCobranca":"1","dataBaixa":"3.1.2027","horarioBaixa":"09:00:00"})"),
         [](const TZUDaBoletoRetornoWS& r) {
             // The day comes first and may lack its leading zero: 3.1.2027 is 3 January.
             EXPECT_EQ(r.DadosRet.TituloRet.DataBaixa, QDate(2027, 1, 3));
             EXPECT_EQ(r.DadosRet.TituloRet.HoraBaixa, QStringLiteral("09:00:00"));
         }},
        {"detalhe", TOperacao::tpConsultaDetalhe,
         FakeBankApi::json(200, R"({"codigoLinhaDigitavel":"00190000090123456700400000017017100000000010000",)"
                                R"("textoCodigoBarrasTituloCobranca":"00191000000000100500000001234567000000001717","id":"",)"
                                R"("codigoEstadoTituloCobranca":6,"codigoTipoBaixaTitulo":31,"valorOriginalTituloCobranca":100.5,)"
                                R"("valorAtualTituloCobranca":101.25,"valorPagoSacado":100.55,"valorMultaRecebido":2.01,)"
                                R"("dataVencimentoTituloCobranca":"15.01.2027","dataRegistroTituloCobranca":"01.12.2026",)"
                                R"("numeroVariacaoCarteiraCobranca":"x","nomeSacadoCobranca":"MARIA","codigoOcorrenciaCartorio":""})"),
         [](const TZUDaBoletoRetornoWS& r) {
             const auto& t = r.DadosRet.TituloRet;
             // The reply's id is empty, yet the record must still carry the title's full key.
             EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("00012345670000000017"));
             EXPECT_EQ(t.NossoNumeroCorrespondente, QString());
             EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("6"));
             // The reply holds only the code 6; the text is supplied by the client.
             EXPECT_EQ(t.EstadoTituloCobranca, QStringLiteral("LIQUIDADO ANTERIORMENTE"));
             EXPECT_EQ(t.ValorDocumento, Decimal::parse(u"100.5"));
             EXPECT_EQ(t.ValorPago, Decimal::parse(u"100.55"));
             EXPECT_EQ(t.ValorAtual, kiv::platform::Decimal::parse(u"101.25"));
             // The fine received, 2.01, is stored in PercentualMulta, and this flag tells the
             // reader that it is an amount and not a percentage.
             EXPECT_TRUE(t.MultaValorFixo);
             EXPECT_EQ(t.PercentualMulta, kiv::platform::Decimal::parse(u"2.01"));
             EXPECT_EQ(t.Vencimento, QDate(2027, 1, 15));
             // In the detail query the registration date goes to DataMovimento; the PIX query
             // below reads the same member into DataRegistro.
             EXPECT_EQ(t.DataMovimento, QDate(2026, 12, 1));
             // The reply has "x" where a number belongs: text that cannot be converted becomes 0
             // and does not stop the rest of the reading.
             EXPECT_EQ(t.Modalidade, 0);
             // An empty code is stored as "0", not as an empty text.
             EXPECT_EQ(t.CodigoOcorrenciaCartorio, QStringLiteral("0"));
             EXPECT_EQ(t.Sacado.NomeSacado, QStringLiteral("MARIA"));
         }},
        {"pix criado", TOperacao::tpPIXCriar,
         FakeBankApi::json(200, R"({"qrCode.url":"u","qrCode.txId":"t","qrCode.emv":"e","qrCode":{"emv":"outro"}})"),
         [](const TZUDaBoletoRetornoWS& r) {
             // The dots are part of the member names in this reply. The nested qrCode object
             // carries another emv, "outro", which must not win over the dotted one.
             EXPECT_EQ(r.DadosRet.TituloRet.UrlPix + r.DadosRet.TituloRet.TxId + r.DadosRet.TituloRet.EMV, QStringLiteral("ute"));
         }},
        {"pix consultado", TOperacao::tpPIXConsultar,
         FakeBankApi::json(200, R"({"id":"00012345670000000017","valorOriginalTituloCobranca":100.5,"dataRegistroTituloCobranca":"01.12.2026","qrCode.emv":"e"})"),
         [](const TZUDaBoletoRetornoWS& r) {
             EXPECT_EQ(r.DadosRet.TituloRet.NossoNumero, QStringLiteral("00012345670000000017"));
             EXPECT_EQ(r.DadosRet.TituloRet.ValorDocumento, Decimal::parse(u"100.5"));
             EXPECT_EQ(r.DadosRet.TituloRet.DataRegistro, QDate(2026, 12, 1));
             EXPECT_EQ(r.DadosRet.TituloRet.EMV, QStringLiteral("e"));
         }},
    };
    // Gives the fake's route for an operation; the detail query is the one that ends in the
    // default branch.
    const auto rota = [](TOperacao op) -> std::pair<QByteArray, QByteArray> {
        switch (op) {
        case TOperacao::tpInclui: return {"POST", kBoletos};
        case TOperacao::tpAltera: return {"PATCH", kTitulo};
        case TOperacao::tpBaixa: return {"POST", kTitulo + "/baixar"};
        case TOperacao::tpPIXCriar: return {"POST", kTitulo + "/gerar-pix"};
        case TOperacao::tpPIXConsultar: return {"GET", kTitulo + "/pix"};
        default: return {"GET", kTitulo};
        }
    };
    // The handlers below hold a reference to this local and are set up once, so a case changes the
    // reply by assigning to it. No request may come after the test body ends.
    ScriptedReply atual;
    for (const TOperacao op : {TOperacao::tpInclui, TOperacao::tpAltera, TOperacao::tpBaixa, TOperacao::tpPIXCriar,
                               TOperacao::tpPIXConsultar, TOperacao::tpConsultaDetalhe}) {
        const auto [metodo, caminho] = rota(op);
        fake.responder(metodo, caminho, [&atual](const RecordedRequest&) { return atual; });
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        titulo();
        // Must be assigned before the send. The send runs inside mensagemDe so that an error it
        // raises does not stop the test, as the record is checked for failed replies too.
        atual = c.resposta;
        (void)mensagemDe([&] { enviar(c.op); });
        c.confere(retorno());
    }
    // A reply that is no JSON is an error of the title, not a success.
    b.ListadeBoletos().Clear();
    titulo();
    // The 201 alone does not count as success: a body that cannot be parsed must raise and also
    // leave a message in the record.
    atual = FakeBankApi::json(201, "<html>");
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    EXPECT_FALSE(retorno().MsgRetorno.isEmpty());
}

// Walks a list of two pages as a caller would, one send per page, then checks a refused query and
// the filter values that are required.
TEST_F(BoletoWSBancoBrasil, ListaPorPaginasAteOFim)
{
    const QByteArray pagina1 =
        R"({"indicadorContinuidade":"S","proximoIndice":300,"boletos":[)"
        R"({"numeroBoletoBB":"00012345670000000015","dataVencimento":"20.02.2027","valorOriginal":500.0,"valorPago":505.1,)"
        R"("carteiraConvenio":17,"variacaoCarteiraConvenio":19,"codigoEstadoTituloCobranca":6,"estadoTituloCobranca":"Liquidado",)"
        R"("dataCredito":"06.01.2027","valorAtual":505.1},{"numeroBoletoBB":"00012345670000000016"},{"numeroBoletoBB":"123"}]})";
    const QByteArray pagina2 = R"({"indicadorContinuidade":"N","proximoIndice":0,"boletos":[{"numeroBoletoBB":"00012345670000000099"}]})";
    // The second page is given only to a request that carries indice=300, so a client that dropped
    // the index would get the first page again.
    fake.responder("GET", kBoletos, [&](const RecordedRequest& r) {
        return FakeBankApi::json(200, r.path.contains("indice=300") ? pagina2 : pagina1);
    });
    // A reference into the component's own configuration: what is set here stays in force for the
    // later sends of the test.
    TZUDaBoletoWSFiltroConsulta& f = b.Configuracoes().WebService.Filtro;
    f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
    f.dataMovimento.DataInicio = QDate(2027, 1, 1);
    f.dataMovimento.DataFinal = QDate(2027, 1, 31);
    f.cnpjCpfPagador = QStringLiteral("11.222.333/0001-81");
    f.boletoVencido = TZUDaIndicadorBoletoVencido::ibvNao;
    QStringList nossos;
    // The limit of five rounds keeps the test from looping forever if the end of the list were
    // never reported.
    for (int volta = 0; volta < 5; ++volta) {
        // Emptied before each page, so the list holds that page's records alone and the numbers
        // are not collected twice.
        b.ListaConsultaRetornoWeb().Clear();
        ASSERT_TRUE(enviar(TOperacao::tpConsulta));
        TListaZUDaBoletoRetornoWS& lista = b.ListaConsultaRetornoWeb();
        for (int i = 0; i < lista.Count(); ++i)
            nossos << lista.Objects(i).DadosRet.TituloRet.NossoNumeroCorrespondente;
        // The continuation data is copied to every record of a page, as checked below, so the last
        // one is enough to decide whether to go on.
        const TZUDaBoletoRetornoWS& ultimo = lista.Objects(lista.Count() - 1);
        if (volta == 0) {
            ASSERT_EQ(lista.Count(), 3);
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(lista.Objects(i).indicadorContinuidade && lista.Objects(i).proximoIndice == 300);
            const TZUDaBoletoTituloRet& t = lista.Objects(0).DadosRet.TituloRet;
            EXPECT_EQ(t.ValorPago, Decimal::parse(u"505.1"));
            // Portfolio 17, variation 19 and state 6 joined into 17196.
            EXPECT_EQ(t.Carteira + QString::number(t.Modalidade) + t.CodigoEstadoTituloCobranca, QStringLiteral("17196"));
            EXPECT_EQ(t.DataCredito, QDate(2027, 1, 6));
            // The list reply has no digitable line, so the field must stay empty rather than be
            // made up.
            EXPECT_TRUE(t.LinhaDig.isEmpty());
        }
        if (!ultimo.indicadorContinuidade)
            break;
        // The client fetches one page per call; carrying the index over to the next call is the
        // caller's job.
        f.indiceContinuidade = ultimo.proximoIndice;
    }
    // The third entry is empty because "123" is not a full twenty-digit key, so no title number is
    // derived from it. Its record is kept all the same.
    EXPECT_EQ(nossos, (QStringList{QStringLiteral("15"), QStringLiteral("16"), QString(), QStringLiteral("99")}));
    const QList<RecordedRequest> p = fake.pedidos("GET", kBoletos);
    ASSERT_EQ(p.size(), 2);
    // The zeros of agency and account are gone, and the CNPJ is split into its first twelve digits
    // and the two check digits, 81. The parameters are compared in this exact order.
    const QByteArray filtro = "&indicadorSituacao=B&agenciaBeneficiario=45&contaBeneficiario=123&cnpjPagador=112223330001"
                              "&digitoCNPJPagador=81&dataInicioMovimento=01.01.2027&dataFimMovimento=31.01.2027&boletoVencido=N";
    // The first request has no indice at all, not indice=0.
    EXPECT_EQ(p[0].path, kBoletos + kQuery + filtro);
    EXPECT_EQ(p[1].path, kBoletos + kQuery + filtro + "&indice=300");

    // A rejected list query leaves one record with the rejection.
    fake.responder("GET", kBoletos, FakeBankApi::json(400, R"({"erros":[{"codigoMensagem":"1","textoMensagem":"Filtro","codigoRetorno":"9"}]})"));
    b.ListaConsultaRetornoWeb().Clear();
    (void)enviar(TOperacao::tpConsulta);
    // The record is there although no title was listed, so a caller can read the rejection in the
    // place where it looks for results.
    ASSERT_EQ(b.ListaConsultaRetornoWeb().Count(), 1);
    // In this error shape the occurrence is read from codigoRetorno.
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).ListaRejeicao().Objects(0).Ocorrencia, QStringLiteral("9"));

    // The filter's musts, before anything is sent.
    const struct {
        std::function<void()> prepara;
        const char* mensagem;
    } faltas[] = {
        {[&] { f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbNenhum; }, " Obrigatório informar o indicadorSituacao diferente de isbNenhum. "},
        {[&] { f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbCancelado; b.Cedente().setAgencia(QString()); },
         " Obrigatório informar o agenciaBeneficiario. "},
        {[&] { b.Cedente().setAgencia(QStringLiteral("45")); b.Cedente().setConta(QString()); }, " Obrigatório informar o contaBeneficiario. "},
    };
    for (const auto& c : faltas) {
        c.prepara();
        // Counts the list route alone, so this does not say whether a token was requested.
        const qsizetype antes = fake.pedidos("GET", kBoletos).size();
        EXPECT_EQ(mensagemDe([&] { enviar(TOperacao::tpConsulta); }), QStringLiteral("TBoletoW_BancoBrasil_API") + QString::fromUtf8(c.mensagem));
        EXPECT_EQ(fake.pedidos("GET", kBoletos).size(), antes);
    }
}

// The first registration reaches the bank but its answer comes too late. The client must then
// query the title and register again only if the bank does not have it.
TEST_F(BoletoWSBancoBrasil, RespostaPerdidaNaoRegistraDuasVezes)
{
    const struct {
        const char* nome;
        ScriptedReply consulta;
        // Registration requests expected in all: 1 when the query finds the title, 2 when it
        // answers 404.
        int registros;
    } casos[] = {
        {"o banco registrou", FakeBankApi::json(200, R"({"codigoLinhaDigitavel":"0019","textoCodigoBarrasTituloCobranca":"0019","id":"00012345670000000017"})"), 1},
        {"o banco não tem", FakeBankApi::json(404, R"({"erros":[{"codigoMensagem":"5","textoMensagem":"nao encontrado"}]})"), 2},
    };
    // Well below the 3000 ms by which the first answer is held back, so that the client gives up
    // waiting.
    b.Configuracoes().WebService.TimeOut = 400;
    titulo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new bank per case, which takes the traffic in place of the fixture's, so the request
        // counts start from zero.
        FakeBankApi banco;
        banco.rotaToken("/oauth/token");
        banco.aceitarCliente(QStringLiteral("cli"), kSegredo);
        // Counts registrations within this case: the first is delayed and a second is answered at
        // once.
        int n = 0;
        banco.responder("POST", kBoletos, [&n](const RecordedRequest&) {
            ScriptedReply r = FakeBankApi::json(201, kRegistrado);
            r.delayMs = ++n == 1 ? 3000 : 0;  // registers, then answers too late
            return r;
        });
        banco.responder("GET", kTitulo, c.consulta);
        // Both paths must end in success for the caller, in spite of the lost answer.
        EXPECT_TRUE(enviar());
        EXPECT_EQ(banco.pedidos("POST", kBoletos).size(), c.registros);
        // Exactly one query in both cases; an ASSERT, since the next line reads its first entry.
        ASSERT_EQ(banco.pedidos("GET", kTitulo).size(), 1);
        EXPECT_EQ(banco.pedidos("GET", kTitulo)[0].path, kTitulo + kQuery + "&numeroConvenio=1234567");
        // The number comes from the query's id in the first case and from the second registration
        // in the other; both must give the same key.
        EXPECT_EQ(retorno().DadosRet.TituloRet.NossoNumero, QStringLiteral("00012345670000000017"));
        // Tokens are issued while the test runs, so they cannot be among the fixed secrets listed
        // in SetUp and are looked for in the log here.
        for (const QString& t : banco.tokensEmitidos()) {
            QFile f(pasta.filePath(QStringLiteral("ArqBoletoWS.log")));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(f.readAll().contains(t.toUtf8()));
        }
    }
}

// Without a token, without the application key or with a certificate for another host, the
// registration must not leave the client, and the error must tell why.
TEST_F(BoletoWSBancoBrasil, SemTokenOuSemChaveNadaSaiETlsVerificaOBanco)
{
    const struct {
        const char* nome;
        ScriptedReply resposta;
        // Start of the expected message. For the 401 the error_description is preferred to the
        // error code. An HTML page with status 200 still counts as failed authentication, and
        // valid JSON without a token has a message of its own.
        const char* inicio;
    } casos[] = {
        {"401", FakeBankApi::json(401, R"({"error":"invalid_client","error_description":"Credenciais invalidas"})"),
         "Falha na Autenticação: HTTP_Code=401 Erro=Credenciais invalidas"},
        {"sem JSON", {200, "<html>ok</html>", {}, 0, false}, "Falha na Autenticação: HTTP_Code=200"},
        {"sem token", FakeBankApi::json(200, R"({"token_type":"Bearer"})"), "Erro ao gerar token de Autenticação"},
    };
    titulo();
    // The bank would accept a registration, so the empty list of POSTs below comes from the client
    // stopping and not from a missing route.
    fake.responder("POST", kBoletos, FakeBankApi::json(201, kRegistrado));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        fake.roteiroToken(c.resposta);
        // The text after << is evaluated only when the check fails, so the extra send inside it
        // does not run in a passing test.
        EXPECT_TRUE(mensagemDe([&] { enviar(); }).startsWith(QString::fromUtf8(c.inicio))) << mensagemDe([&] { enviar(); }).toStdString();
        EXPECT_TRUE(fake.pedidos("POST", kBoletos).isEmpty());
    }
    // Checked separately from the token: an empty key has its own message. The key is put back
    // afterwards because the TLS check needs the client to get past this point.
    b.Cedente().CedenteWS.KeyUser.clear();
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("TBoletoW_BancoBrasil_API Obrigatório informar o KeyUser (gw-dev-app-key). "));
    b.Cedente().CedenteWS.KeyUser = kChaveDev;
    {
        // This bank accepts the right credentials, so the one thing that can stop the client is
        // the certificate, which is for another host.
        FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
        impostor.rotaToken("/oauth/token");
        impostor.aceitarCliente(QStringLiteral("cli"), kSegredo);
        // HTTP_Code=0 because the connection fails in the TLS handshake, before there is any HTTP
        // status.
        EXPECT_TRUE(mensagemDe([&] { enviar(); }).startsWith(QStringLiteral("Falha na Autenticação: HTTP_Code=0")));
        // No request was recorded, so the Basic header with the secret was never handed to this
        // server.
        EXPECT_TRUE(impostor.pedidos().isEmpty());
    }
    EXPECT_TRUE(fake.pedidos("POST", kBoletos).isEmpty());
    // The program's own Banco do Brasil type is served by the same client.
    TBoletoWS ws(b);
    ws.SelecionarBanco(TZUDaTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(ws.Escritor()->ClassName(), QStringLiteral("TBoletoW_BancoBrasil_API"));
}

// A reply that is no JSON reaches the caller as the boleto component's error, with why.
TEST_F(BoletoWSBancoBrasil, RespostaQueNaoEJsonEErroDoBoleto)
{
    titulo();
    fake.responder("POST", kBoletos, FakeBankApi::json(200, "<html>manutencao</html>"));
    // Sent twice: this call checks the type of the exception, and the next one its text, which is
    // all that mensagemDe returns.
    EXPECT_THROW(enviar(), EZUDaBoleto);
    EXPECT_TRUE(mensagemDe([&] { enviar(); }).startsWith(QStringLiteral("Resposta não é um JSON válido")));
}

} // namespace
