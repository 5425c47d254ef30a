// PIX API records: what they write, what they read back, and their setter rules.
#include "payments/pix/TZUDaPIXCob.h"
#include "payments/pix/TZUDaPIXWebhook.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/tests/ImprimeQString.h"

#include <QJsonDocument>
#include "payments/pix/tests/ErroPix.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::payments::pix;
using kiv::payments::pix::testes::erroDe;
using kiv::platform::Decimal;

namespace {

// Makes the comparisons independent of key order. It also accepts text that is not an object by
// returning an empty one, so malformed JSON looks the same as {}.
QJsonObject objeto(const QString& json) { return QJsonDocument::fromJson(json.toUtf8()).object(); }

} // namespace

TEST(PixSchema, WritesAndReadsBack)
{
    // A row gives a factory rather than a record because the test needs two fresh ones: one to
    // fill and write, another to read the expected JSON.
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<TZUDaPIXSchema>()> novo;
        std::function<void(TZUDaPIXSchema&)> preencher;
        QString json;
        bool readsBack = true;  // false where reading fills in what was left out
    };
    // Records differ in how they treat unset fields. Charges and payers leave them out, while the
    // query parameters and the problem record write empty texts and zeros. The webhook query
    // writes its unset dates as 1899-12-30, where the charge query writes "".
    const Caso casos[] = {
        {"cash-desk charge request", [] { return std::make_unique<TZUDaPIXCobSolicitada>(); },
         [](TZUDaPIXSchema& c) {
             c.setText("chave", QStringLiteral("fulano@example.com"));
             c.object("calendario").setInteger("expiracao", 3600);
             // Amounts are written as texts with two decimals, so 10.5 becomes "10.50", while the
             // expiry stays a JSON number.
             c.object("valor").setAmount("original", Decimal::parse(u"10.5"));
         },
         QStringLiteral(R"({"calendario":{"expiracao":3600},"valor":{"original":"10.50"},"chave":"fulano@example.com"})")},
        {"withdrawal wins over change", [] { return std::make_unique<TZUDaPIXCobValor>(); },
         [](TZUDaPIXSchema& v) {
             // Both the withdrawal and the change are filled, and only the withdrawal may appear.
             // The change has its agent set, which the next row shows is enough to have it written
             // when it stands alone.
             v.setAmount("original", Decimal(10));
             TZUDaPIXSchema& saque = v.object("retirada").object("saque");
             saque.setAmount("valor", Decimal(5));
             saque.setOrdinal("modalidadeAgente", static_cast<int>(TZUDaPIXModalidadeAgente::maAGTEC));
             // Held as an integer but written as text padded to eight digits: 12345 becomes
             // "00012345". The flag modalidadeAlteracao, never set here, is still written, as the
             // number 0.
             saque.setInteger("prestadorDoServicoDeSaque", 12345);
             TZUDaPIXSchema& troco = v.object("retirada").object("troco");
             troco.setOrdinal("modalidadeAgente", static_cast<int>(TZUDaPIXModalidadeAgente::maAGTOT));
         },
         QStringLiteral(R"({"original":"10.00","retirada":{"saque":{"valor":"5.00","modalidadeAlteracao":0,)"
                        R"("modalidadeAgente":"AGTEC","prestadorDoServicoDeSaque":"00012345"}}})")},
        {"change with agent and no amount", [] { return std::make_unique<TZUDaPIXRetirada>(); },
         [](TZUDaPIXSchema& r) {
             // The agent alone makes the change worth writing. Its amount, never set, stays out
             // instead of appearing as zero.
             r.object("troco").setOrdinal("modalidadeAgente", static_cast<int>(TZUDaPIXModalidadeAgente::maAGPSS));
         },
         QStringLiteral(R"({"troco":{"modalidadeAlteracao":0,"modalidadeAgente":"AGPSS"}})"), false},
        {"payer cleaned", [] { return std::make_unique<TZUDaPIXDadosDevedor>(); },
         [](TZUDaPIXSchema& d) {
             // Punctuation is dropped before the CNPJ is stored, leaving its 14 digits.
             d.setText("cnpj", QStringLiteral("11.222.333/0001-81"));
             d.setText("nome", QStringLiteral("Fulano"));
             // Seven digits remain once the hyphen is gone, and a zero is put in front to make
             // eight: "1310-100" becomes "01310100".
             d.setText("cep", QStringLiteral("1310-100"));
             // The state is trimmed and put in capitals, giving "SP".
             d.setText("uf", QStringLiteral(" sp "));
         },
         QStringLiteral(R"({"cnpj":"11222333000181","nome":"Fulano","cep":"01310100","uf":"SP"})")},
        {"generated charge with offset", [] { return std::make_unique<TZUDaPIXCobGerada>(); },
         [](TZUDaPIXSchema& g) {
             // The field is called txId in code but its JSON key is "txid". The spaces around the
             // value are dropped.
             g.setText("txId", QStringLiteral(" abcdefghijklmnopqrstuvwxyz123 "));
             g.setText("pixCopiaECola", QStringLiteral("000201"));
             g.setOrdinal("status", static_cast<int>(TZUDaPIXStatusCobranca::stcATIVA));
             // The last argument is the offset in minutes, positive for zones behind UTC, so 180
             // is written as -03:00. The clock time is not shifted: 10:20:30.123 goes out as set.
             g.object("calendario").setDateTime("criacao", QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 123)), 180);
             g.object("calendario").setInteger("expiracao", 3600);
             g.object("loc").setInteger("id", 7);
             g.object("loc").setOrdinal("tipoCob", static_cast<int>(TZUDaPIXTipoCobranca::tcoCob));
             // A revision of -1 counts as not set and is absent from the expected JSON.
             g.setInteger("revisao", -1);
         },
         QStringLiteral(R"({"pixCopiaECola":"000201","calendario":{"criacao":"2024-05-01T10:20:30.123-03:00",)"
                        R"("expiracao":3600},"loc":{"id":7,"tipoCob":"cob"},"txid":"abcdefghijklmnopqrstuvwxyz123",)"
                        R"("status":"ATIVA"})")},
        {"empty item of a list", [] { return std::make_unique<TZUDaPIXCobBase>(); },
         [](TZUDaPIXSchema& c) {
             // An item with nothing set keeps its place in the list as {}.
             c.array("infoAdicionais").New();
             TZUDaPIXSchema& i = c.array("infoAdicionais").New();
             // Once an item has a name, its value is written too, even when empty. The name itself
             // is trimmed.
             i.setText("nome", QStringLiteral("  Pedido "));
         },
         QStringLiteral(R"({"infoAdicionais":[{},{"nome":"Pedido","valor":""}]})")},
        {"query parameters", [] { return std::make_unique<TZUDaPIXParametrosConsultaCob>(); },
         [](TZUDaPIXSchema& p) {
             // The CPF is stored as digits only. Every other top-level field of the query is still
             // written, with its empty value.
             p.setText("cpf", QStringLiteral("123.456.789-09"));
             p.object("paginacao").setInteger("itensPorPagina", 100);
         },
         QStringLiteral(R"({"inicio":"","fim":"","cpf":"12345678909","locationPresente":false,"status":"",)"
                        R"("paginacao":{"itensPorPagina":100,"paginaAtual":0,"quantidadeDePaginas":0,)"
                        R"("quantidadeTotalDeItens":0}})")},
        {"webhook with its address only", [] { return std::make_unique<TZUDaPIXWebhookRequest>(); },
         [](TZUDaPIXSchema& w) { w.setText("webhookUrl", QStringLiteral("https://loja.example.com/pix")); },
         QStringLiteral(R"({"webhookUrl":"https://loja.example.com/pix"})")},
        {"webhook query without dates", [] { return std::make_unique<TZUDaPIXWebhookParametros>(); },
         [](TZUDaPIXSchema& p) { p.object("paginacao").setInteger("paginaAtual", 1); },
         QStringLiteral(R"({"inicio":"1899-12-30T00:00:00.000Z","fim":"1899-12-30T00:00:00.000Z",)"
                        R"("paginacao":{"itensPorPagina":0,"paginaAtual":1,"quantidadeDePaginas":0,)"
                        R"("quantidadeTotalDeItens":0}})")},
        {"problem with two violations", [] { return std::make_unique<TZUDaPIXProblema>(); },
         [](TZUDaPIXSchema& p) {
             p.setText("detail", QStringLiteral("Campos inválidos"));
             TZUDaPIXSchema& a = p.array("violacoes").New();
             a.setText("razao", QStringLiteral("valor ausente"));
             a.setText("propriedade", QStringLiteral("cob.valor.original"));
             // The second violation has no property, and the key is left out rather than written
             // empty, unlike the value of an additional information item.
             p.array("violacoes").New().setText("razao", QStringLiteral("chave inválida"));
         },
         QStringLiteral(R"({"type":"","title":"","status":0,"detail":"Campos inválidos","violacoes":[)"
                        R"({"razao":"valor ausente","propriedade":"cob.valor.original"},{"razao":"chave inválida"}]})")},
        {"nothing set", [] { return std::make_unique<TZUDaPIXDevedor>(QStringLiteral("devedor")); },
         [](TZUDaPIXSchema&) {}, QStringLiteral("{}")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto escrito = c.novo();
        c.preencher(*escrito);
        EXPECT_EQ(objeto(escrito->AsJSON()), objeto(c.json)) << escrito->AsJSON().toStdString();
        // The write has already been checked by now; only the reading half is skipped for such a
        // row.
        if (!c.readsBack)
            continue;
        // A fresh record is used so that every value compared can only have come from the JSON. It
        // reads the expected text rather than the first record's output, then has to write the
        // same content again.
        auto lido = c.novo();
        lido->SetAsJSON(c.json);
        EXPECT_EQ(objeto(lido->AsJSON()), objeto(c.json)) << lido->AsJSON().toStdString();
    }
}

TEST(PixSchema, ReadingReplies)
{
    // A reply without a nested object leaves it empty, and the object read gains it empty.
    TZUDaPIXCobGerada g;
    QJsonObject resposta = objeto(QStringLiteral(R"({"txid":"x","calendario":{"criacao":"2024-05-01T10:20:30Z"}})"));
    g.ReadFromJSon(resposta);
    EXPECT_TRUE(g.object("loc").IsEmpty());
    EXPECT_TRUE(resposta.value(u"loc").isObject());
    // A trailing Z is an offset of zero, which is distinct from a text with no offset at all: that
    // one gives -1, as the last date below shows.
    EXPECT_EQ(g.object("calendario").bias("criacao"), 0);

    // A date text with the clock time and the offset it should yield. The offset is in minutes,
    // positive behind UTC and negative ahead of it.
    struct Data {
        const char* texto;
        QDateTime valor;
        int bias;
    };
    // The expected times are marked UTC but hold the clock time exactly as written:
    // 10:20:30.5-03:00 gives 10:20:30.500, not 13:20:30.500. Fractions are brought to
    // milliseconds, so .5 is 500 and .123456 is cut to 123. An offset of +02:30 gives -(2 × 60 +
    // 30) = -150. A date alone is midnight with -1.
    const Data datas[] = {
        {"2024-05-01T10:20:30.5-03:00", QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 500), Qt::UTC), 180},
        {"2024-05-01T10:20:30.123456Z", QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 123), Qt::UTC), 0},
        {"2024-05-01T10:20:30+02:30", QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::UTC), -150},
        {"2024-05-01T10:20:30z", QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::UTC), 0},
        {"2024-05-01", QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC), -1},
    };
    for (const Data& d : datas) {
        SCOPED_TRACE(d.texto);
        // No row expects 99, so a conversion that leaves the offset untouched fails the check.
        int bias = 99;
        EXPECT_EQ(StrToPIXDateTime(QString::fromLatin1(d.texto), &bias), d.valor);
        EXPECT_EQ(bias, d.bias);
    }
    // Writing with offset 0 ends in Z and pads the fraction to three digits, so what was read as
    // .5 goes out as .500.
    EXPECT_EQ(PIXDateTimeToStr(datas[0].valor, 0), QStringLiteral("2024-05-01T10:20:30.500Z"));

    // A list of no charges, with its parameters.
    TZUDaPIXCobsConsultadas lista;
    lista.SetAsJSON(QStringLiteral(R"({"parametros":{"inicio":"2024-01-01T00:00:00Z","status":"ATIVA",)"
                                   R"("paginacao":{"paginaAtual":2}},"cobs":[]})"));
    EXPECT_TRUE(lista.array("cobs").IsEmpty());
    EXPECT_EQ(lista.object("parametros").text("status"), QStringLiteral("ATIVA"));
    EXPECT_EQ(lista.object("parametros").object("paginacao").integer("paginaAtual"), 2);

    // Amounts: a string with "." only, except where people's texts are read leniently.
    TZUDaPIXCobValor v;
    // A decimal comma is refused for the charge's amount.
    EXPECT_FALSE(erroDe([&] { v.SetAsJSON(QStringLiteral(R"({"original":"10,50"})")); }).isEmpty());
    // A JSON number is accepted as well as a text, and it keeps its four decimals: rounding to two
    // is not part of reading.
    v.SetAsJSON(QStringLiteral(R"({"original":12.3456})"));
    EXPECT_EQ(v.amount("original"), Decimal::parse(u"12.3456"));
    TZUDaPIXRetirada r;
    // The withdrawal is read leniently. In "1.000,50" the dot separates thousands and the comma
    // the decimals, giving 1000.50; the agent's code matches in lower case, and the number 1 is
    // read as true.
    r.SetAsJSON(QStringLiteral(R"({"saque":{"valor":"1.000,50","modalidadeAgente":"agtec","modalidadeAlteracao":1}})"));
    EXPECT_EQ(r.object("saque").amount("valor"), Decimal::parse(u"1000.50"));
    EXPECT_TRUE(r.object("saque").boolean("modalidadeAlteracao"));
    EXPECT_EQ(r.object("saque").ordinal("modalidadeAgente"), static_cast<int>(TZUDaPIXModalidadeAgente::maAGTEC));
    // A missing provider code reads as -1, since 0 falls inside the range 0-99999999 and could not
    // stand for absence.
    EXPECT_EQ(r.object("saque").integer("prestadorDoServicoDeSaque"), -1);

    // The top level has to be an object: an array is refused even though it is well-formed JSON,
    // and so is the unfinished text on the next line.
    EXPECT_FALSE(erroDe([&] { v.SetAsJSON(QStringLiteral("[1]")); }).isEmpty());
    EXPECT_FALSE(erroDe([&] { v.SetAsJSON(QStringLiteral("{")); }).isEmpty());
}

TEST(PixSchema, SetterRulesAndLimits)
{
    // Each action runs a whole scenario on its own record and should end in the given message.
    struct Caso {
        const char* nome;
        std::function<void()> acao;
        QString mensagem;
    };
    const Caso casos[] = {
        {"invalid key", [] { TZUDaPIXCobBase c; c.setText("chave", QStringLiteral("x")); },
         QStringLiteral("Chave Inválida: x")},
        {"key emptied", [] {
             TZUDaPIXCobBase c;
             c.setText("chave", QStringLiteral("+5511987654321"));
             // Clearing goes through the same check as any other value, so it is refused even
             // after a valid key. The message ends at the colon because the refused text is empty.
             c.setText("chave", QString());
         }, QStringLiteral("Chave Inválida: ")},
        {"bacen txid too short", [] {
             TZUDaPIXCobGerada g;
             // Has to come before the txid is set; without it the same text would only be trimmed.
             g.SetIsBacen(true);
             // One character under the minimum of 26.
             g.setText("txId", QString(25, u'a'));
         }, QStringLiteral("Chave TxId inferior a 26 Caracteres")},
        {"bad CPF", [] { TZUDaPIXDevedor d; d.setText("cpf", QStringLiteral("12345678900")); },
         kiv::fiscal::ValidarCPF(QStringLiteral("12345678900"))},
        {"bad state", [] { TZUDaPIXDadosRecebedor d; d.setText("uf", QStringLiteral("XX")); },
         kiv::fiscal::ValidarUF(QStringLiteral("XX"))},
        {"ISPB too big", [] {
             TZUDaPIXRetirada r;
             // One above the highest code allowed, 99999999.
             r.object("saque").setInteger("prestadorDoServicoDeSaque", 100000000);
         }, QStringLiteral("Código ISPB fora da Faixa, 0-99999999")},
        {"51st additional information", [] {
             QString itens;
             for (int i = 0; i < 51; ++i)
                 itens += QStringLiteral(R"({"nome":"n%1","valor":"v"},)").arg(i);
             // Each item is added with a comma after it, and JSON does not allow one before the
             // closing bracket.
             itens.chop(1);
             TZUDaPIXCobSolicitada c;
             // The limit also holds while reading: 50 items fit and the 51st is refused, just as
             // New() refuses it further down.
             c.SetAsJSON(QStringLiteral(R"({"infoAdicionais":[)") + itens + u"]}");
         }, QStringLiteral("Limite de infoAdicionais atingido (50)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Some expected messages come from calling the validators. An empty one would mean the
        // validator accepts the value, and the comparison would then pass with no refusal at all.
        ASSERT_FALSE(c.mensagem.isEmpty());
        EXPECT_EQ(erroDe(c.acao), c.mensagem);
    }

    // A refused value leaves the former one; without the central bank's rules the txid is only trimmed.
    TZUDaPIXCobBase c;
    // A valid CPF serves as the key here, giving the refused "x" something to leave in place.
    c.setText("chave", QStringLiteral("12345678909"));
    (void)erroDe([&] { c.setText("chave", QStringLiteral("x")); });
    EXPECT_EQ(c.text("chave"), QStringLiteral("12345678909"));
    TZUDaPIXCobGerada g;
    g.setText("txId", QStringLiteral(" abc "));
    EXPECT_EQ(g.text("txId"), QStringLiteral("abc"));

    // Texts cut to their size; Insert passes the list's limit.
    TZUDaPIXCobSolicitada s;
    // Text over the size is cut without an error: of 150 characters the first 140 stay.
    s.setText("solicitacaoPagador", QString(150, u'p'));
    EXPECT_EQ(s.text("solicitacaoPagador").size(), 140);
    auto& infos = s.array("infoAdicionais");
    for (int i = 0; i < 50; ++i)
        infos.New().setText("nome", QStringLiteral("N%1").arg(i));
    // The list already holds 50 items, so New() refuses the next one. Insert(0) after it is
    // accepted and brings the list to 51.
    EXPECT_EQ(erroDe([&] { infos.New(); }), QStringLiteral("Limite de infoAdicionais atingido (50)"));
    EXPECT_EQ(erroDe([&] { infos.Insert(0); }), QString());
    infos[1].setText("nome", QStringLiteral("pedido"));
    infos[2].setText("nome", QStringLiteral("PEDIDO"));
    // The search ignores case and stops at the first match: items 1 and 2 both fit "Pedido", and
    // item 1 is returned. The result points into the list itself and is null when no name matches.
    EXPECT_EQ(FindInfoAdicional(infos, QStringLiteral("Pedido")), &infos[1]);
    EXPECT_EQ(FindInfoAdicional(infos, QStringLiteral("nada")), nullptr);

    // A copy is whole and separate.
    infos.Clear();
    // An item with a value and no name checks that the copy also carries partly filled items.
    infos.New().setText("valor", QStringLiteral("v"));
    TZUDaPIXCobSolicitada copia;
    copia.Assign(s);
    EXPECT_EQ(copia.AsJSON(), s.AsJSON());
    TZUDaPIXCobBase outra;
    // AssignSchema accepts any record through the base class, and a mismatch of classes passes
    // without an error, so a caller learns of it only by finding the target still empty.
    outra.AssignSchema(s);  // another class: nothing copied
    EXPECT_TRUE(outra.IsEmpty());
}

TEST(PixEnums, TextsBothWays)
{
    EXPECT_EQ(PIXTipoCobrancaToStr(TZUDaPIXTipoCobranca::tcoCobV), QStringLiteral("cobv"));
    // Reading a text ignores case and the spaces around it.
    EXPECT_EQ(StrToPIXTipoCobranca(QStringLiteral(" COBR ")), TZUDaPIXTipoCobranca::tcoCobR);
    EXPECT_EQ(StrToPIXStatusCobranca(QStringLiteral("concluida")), TZUDaPIXStatusCobranca::stcCONCLUIDA);
    // A text the enum does not know gives its "none" value rather than an error. PAGA is a status
    // of charge attempts, not of charges. In the other direction "none" is written as an empty
    // text.
    EXPECT_EQ(StrToPIXStatusCobranca(QStringLiteral("PAGA")), TZUDaPIXStatusCobranca::stcNENHUM);
    EXPECT_EQ(PIXStatusCobrancaToStr(TZUDaPIXStatusCobranca::stcNENHUM), QString());
    EXPECT_EQ(PIXCodCancelamentoToStr(TZUDaPIXCodCancelamento::cclSLDB), QStringLiteral("SLDB"));
    EXPECT_EQ(StrToPIXJornada(QStringLiteral("aguardando_definicao")), TZUDaPIXJornada::jorAGUARDANDO_DEFINICAO);
    EXPECT_EQ(PIXStatusDevolucaoToStr(TZUDaPIXStatusDevolucao::stdNAO_REALIZADO), QStringLiteral("NAO_REALIZADO"));
}
