// Payments received and their refunds, due-date charges, and the records filled from INI input.
#include "payments/pix/TZUDaPIXCob.h"
#include "payments/pix/TZUDaPIXCobV.h"
#include "payments/pix/TZUDaPIXPix.h"
#include "payments/pix/ZUDaPIXUtil.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "payments/pix/tests/ErroPix.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::payments::pix;
using kiv::payments::pix::testes::erroDe;
using kiv::platform::Decimal;

namespace {

// Comparing parsed objects ignores member order and spacing. Text that does not hold a JSON object
// gives an empty one, so the expected literals have to be valid JSON.
QJsonObject objeto(const QString& json) { return QJsonDocument::fromJson(json.toUtf8()).object(); }

// One writing case: novo creates the record, preencher fills it through its setters, and json is
// what AsJSON() must then give.
struct Escrita {
    const char* nome;
    // A factory instead of an instance, so that one table can hold cases for different record
    // classes behind their common base.
    std::function<std::unique_ptr<TZUDaPIXSchema>()> novo;
    std::function<void(TZUDaPIXSchema&)> preencher;
    const char* json;
};

// Runs one case on a fresh record. The trace names the case and the raw JSON is printed on a
// mismatch.
void confere(const Escrita& c)
{
    SCOPED_TRACE(c.nome);
    auto r = c.novo();
    c.preencher(*r);
    EXPECT_EQ(objeto(r->AsJSON()), objeto(QString::fromUtf8(c.json))) << r->AsJSON().toStdString();
}

// Gives the factory for one record class. The unique_ptr<T> it makes is converted to the base
// pointer on return, so T must derive from TZUDaPIXSchema.
template <class T>
std::function<std::unique_ptr<TZUDaPIXSchema>()> novo()
{
    return [] { return std::make_unique<T>(); };
}

// Well formed on purpose, since the endToEndId setter refuses malformed ids: "E", eight digits,
// date and time to the minute, then eleven characters, 32 in all.
const QString kEndToEnd = QStringLiteral("E12345678202405011020abcdefghijk");

} // namespace

TEST(PixRecebidos, WhatAPaymentWrites)
{
    // The cases pin which unset fields are still written. A payment always shows its amount and
    // time, as "0.00" and the zero date 1899-12-30, whereas an unset txid or chave is left out.
    const Escrita casos[] = {
        {"payment with its end-to-end id only", novo<TZUDaPIX>(),
         [](TZUDaPIXSchema& p) { p.setText("endToEndId", kEndToEnd); },
         R"({"endToEndId":"E12345678202405011020abcdefghijk","valor":"0.00",)"
         R"("horario":"1899-12-30T00:00:00.000Z","infoPagador":""})"},
        {"withdrawal with an agent and no amount, provider padded", novo<TZUDaPIXComponentesValor>(),
         [](TZUDaPIXSchema& c) {
             // The agent's modality is enough to have the withdrawal written, even though it has
             // no amount.
             c.object("saque").setOrdinal("modalidadeAgente", static_cast<int>(TZUDaPIXModalidadeAgente::maAGTEC));
             // The number is written as eight digits, so 360305 becomes "00360305". The name used
             // here has "Do" where the JSON member has "De"; keep the two apart.
             c.object("saque").setInteger("prestadorDoServicoDeSaque", 360305);
         },
         R"({"saque":{"modalidadeAlteracao":0,"modalidadeAgente":"AGTEC","prestadorDeServicoDeSaque":"00360305"}})"},
        {"change with an amount and no agent is not written", novo<TZUDaPIXComponentesValor>(),
         [](TZUDaPIXSchema& c) {
             // The reverse of the case above: without an agent the change is left out as a whole,
             // although it has an amount.
             c.object("troco").setAmount("valor", Decimal(5));
             c.object("original").setAmount("valor", Decimal(20));
         },
         R"({"original":{"valor":"20.00"}})"},
        {"refund with its times", novo<TZUDaPIXDevolucao>(),
         [](TZUDaPIXSchema& d) {
             d.setText("descricao", QStringLiteral("Troca"));
             d.setOrdinal("natureza", static_cast<int>(TZUDaPIXNaturezaDevolucao::ndORIGINAL));
             d.setAmount("valor", Decimal::parse(u"7.5"));
             // The blanks around the id are trimmed by the setter, and the JSON shows "D1".
             d.setText("id", QStringLiteral(" D1 "));
             d.setOrdinal("status", static_cast<int>(TZUDaPIXStatusDevolucao::stdEM_PROCESSAMENTO));
             // The last argument is the offset in minutes, positive to the west of UTC: 180 is
             // written as -03:00. The settlement time is not set and comes out as the zero date.
             d.object("horario").setDateTime("solicitacao", QDateTime(QDate(2024, 5, 2), QTime(9, 0)), 180);
         },
         R"({"descricao":"Troca","natureza":"ORIGINAL","valor":"7.50","id":"D1","status":"EM_PROCESSAMENTO",)"
         R"("horario":{"solicitacao":"2024-05-02T09:00:00.000-03:00","liquidacao":"1899-12-30T00:00:00.000Z"}})"},
        {"query parameters with nothing set", novo<TZUDaPIXParametrosConsultaPix>(), [](TZUDaPIXSchema&) {},
         R"({"inicio":"","fim":"","txIdPresente":false,"devolucaoPresente":false})"},
        {"query parameters with a payer", novo<TZUDaPIXParametrosConsultaPix>(),
         [](TZUDaPIXSchema& p) {
             // Without an offset the time is written with "Z". The end of the period stays unset
             // and appears as an empty text, not as the zero date a payment uses.
             p.setDateTime("inicio", QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
             p.setBoolean("devolucaoPresente", true);
             // Punctuation is removed on setting, which leaves the 14 digits.
             p.setText("cnpj", QStringLiteral("11.222.333/0001-81"));
         },
         R"({"inicio":"2024-05-01T00:00:00.000Z","fim":"","txIdPresente":false,"devolucaoPresente":true,)"
         R"("cnpj":"11222333000181"})"},
    };
    for (const Escrita& c : casos)
        confere(c);
}

TEST(PixRecebidos, ReadingPaymentsAndRefunds)
{
    // The amount's "original" comes as a bare amount or as an object.
    for (const char* json : {R"({"componentesValor":{"original":"10.00"}})",
                             R"({"componentesValor":{"original":{"valor":"10.00"}}})",
                             R"({"componentesValor":{"original":10}})"}) {
        SCOPED_TRACE(json);
        TZUDaPIX p;
        p.SetAsJSON(QString::fromLatin1(json));
        // All three forms must end up in the same place, the "valor" of the nested object, so
        // callers need not know which one the provider sent.
        EXPECT_EQ(p.object("componentesValor").object("original").amount("valor"), Decimal(10));
    }

    TZUDaPIXCobCompleta cob;
    cob.SetAsJSON(QStringLiteral(
        R"({"status":"CONCLUIDA","pix":[{"endToEndId":"E1","txid":"t1","valor":"10.00",)"
        R"("horario":"2024-05-01T10:20:30.000-03:00","devolucoes":[{"id":"d1","valor":"2.00","status":"DEVOLVIDO",)"
        R"("horario":{"solicitacao":"2024-05-01T11:00:00Z"}},{"id":"d2","status":"ESTORNADO"}]}]})"));
    ASSERT_EQ(cob.array("pix").Count(), 1);
    const TZUDaPIXSchema& pago = cob.array("pix")[0];
    EXPECT_EQ(pago.amount("valor"), Decimal(10));
    // The offset is kept beside the time: -03:00 is read as 180 minutes, the same sign convention
    // as in writing.
    EXPECT_EQ(pago.bias("horario"), 180);
    const TZUDaPIXSchemaArray& devolucoes = pago.array("devolucoes");
    ASSERT_EQ(devolucoes.Count(), 2);
    EXPECT_EQ(devolucoes[0].ordinal("status"), static_cast<int>(TZUDaPIXStatusDevolucao::stdDEVOLVIDO));
    // "ESTORNADO" is not a known refund status. It is read as stdNENHUM and does not stop the rest
    // of the answer from loading.
    EXPECT_EQ(devolucoes[1].ordinal("status"), static_cast<int>(TZUDaPIXStatusDevolucao::stdNENHUM));
    EXPECT_EQ(devolucoes[0].object("horario").dateTime("solicitacao"),
              QDateTime(QDate(2024, 5, 1), QTime(11, 0), Qt::UTC));

    TZUDaPIXConsultados lista;
    lista.SetAsJSON(QStringLiteral(R"({"parametros":{"txIdPresente":true,"paginacao":{"paginaAtual":1}},)"
                                   R"("pix":[{"endToEndId":"E1"},{"endToEndId":"E2"}]})"));
    EXPECT_TRUE(lista.object("parametros").boolean("txIdPresente"));
    EXPECT_EQ(lista.array("pix").Count(), 2);
    EXPECT_EQ(lista.array("pix")[1].text("endToEndId"), QStringLiteral("E2"));
}

TEST(PixRecebidos, SetterRules)
{
    TZUDaPIX p;
    // The length check on txid is tested with the central bank's rules switched on: 25 characters
    // are refused, 26 are accepted.
    p.SetIsBacen(true);
    EXPECT_EQ(erroDe([&] { p.setText("txid", QString(25, u'a')); }), QStringLiteral("Chave TxId inferior a 26 Caracteres"));
    p.setText("txid", QString(26, u'a'));
    // "***" is accepted in spite of its length and is held as an empty txid, replacing the 26
    // characters set just before.
    p.setText("txid", QStringLiteral("***"));
    EXPECT_EQ(p.text("txid"), QString());
    // erroDe() gives an empty text when nothing is thrown. Without this guard a validator that
    // accepted "X1" would make the next comparison pass on two empty texts.
    ASSERT_FALSE(ValidarEndToEndIdPix(QStringLiteral("X1")).isEmpty());
    EXPECT_EQ(erroDe([&] { p.setText("endToEndId", QStringLiteral("X1")); }),
              ValidarEndToEndIdPix(QStringLiteral("X1")));
    // The key is checked with or without the central bank's rules, and a held key cannot be emptied.
    TZUDaPIX livre;
    EXPECT_EQ(erroDe([&] { livre.setText("chave", QStringLiteral("x")); }), QStringLiteral("Chave Inválida: x"));
    livre.setText("chave", QStringLiteral("+5511987654321"));
    // Nothing follows the colon in the message because the refused key is the empty text. The next
    // check shows that the old key survives.
    EXPECT_EQ(erroDe([&] { livre.setText("chave", QString()); }), QStringLiteral("Chave Inválida: "));
    EXPECT_EQ(livre.text("chave"), QStringLiteral("+5511987654321"));

    TZUDaPIXParametrosConsultaPix q;
    // The setter's error is the validator's own text for the bare digits, so the punctuation does
    // not matter to the outcome.
    EXPECT_EQ(erroDe([&] { q.setText("cpf", QStringLiteral("123.456.789-00")); }),
              kiv::fiscal::ValidarCPF(QStringLiteral("12345678900")));
    q.SetIsBacen(true);
    // The 26-character minimum of a payment's txid does not apply to a query: after trimming, one
    // letter is enough even under the central bank's rules.
    q.setText("txid", QStringLiteral(" a "));
    EXPECT_EQ(q.text("txid"), QStringLiteral("a"));
}

TEST(PixCobV, WhatADueDateChargeWrites)
{
    const Escrita casos[] = {
        {"per-day discount writes its rate even at 0", novo<TZUDaPIXDesconto>(),
         [](TZUDaPIXSchema& d) { d.setInteger("modalidade", 3); }, R"({"modalidade":3,"valorPerc":"0.00"})"},
        {"fixed-value discount writes its dated list, no rate", novo<TZUDaPIXDesconto>(),
         [](TZUDaPIXSchema& d) {
             // Modality 1 takes its values from the dated list, so the 9 set next is held but not
             // written.
             d.setInteger("modalidade", 1);
             d.setAmount("valorPerc", Decimal(9));
             for (int dia : {10, 20}) {
                 TZUDaPIXSchema& f = d.array("descontosDataFixa").New();
                 f.setDateTime("data", QDateTime(QDate(2025, 1, dia), QTime(15, 30)));
                 // Integer division gives 10 / 10 = 1 and 20 / 10 = 2, hence "1.00" and "2.00".
                 // The 15:30 set above is dropped, as the list writes dates alone.
                 f.setAmount("valorPerc", Decimal(dia / 10));
             }
         },
         R"({"modalidade":1,"descontoDataFixa":[{"data":"2025-01-10","valorPerc":"1.00"},)"
         R"({"data":"2025-01-20","valorPerc":"2.00"}]})"},
        {"discount with a value and no modality stays an empty object; a dated item without value is empty",
         novo<TZUDaPIXCobVValor>(),
         [](TZUDaPIXSchema& v) {
             v.setAmount("original", Decimal(100));
             // The modality decides what is written: a value without one leaves "desconto" as an
             // empty object, not a missing member.
             v.object("desconto").setAmount("valorPerc", Decimal(5));
             v.object("multa").setInteger("modalidade", 2);
             v.object("multa").setAmount("valorPerc", Decimal(2));
             v.object("juros").setInteger("modalidade", 2);
             // A negative rate is left out and the modality stays, whereas the positive rate of
             // the fine is written.
             v.object("juros").setAmount("valorPerc", Decimal(-1));
             TZUDaPIXSchema& ab = v.object("abatimento");
             ab.setInteger("modalidade", 1);
         },
         R"({"original":"100.00","abatimento":{"modalidade":1},"desconto":{},"juros":{"modalidade":2},)"
         R"("multa":{"modalidade":2,"valorPerc":"2.00"}})"},
        {"dated item without a value inside its list", novo<TZUDaPIXDesconto>(),
         [](TZUDaPIXSchema& d) {
             d.setInteger("modalidade", 2);
             // A date without a value is not written, but the item keeps its place in the list as
             // an empty object.
             d.array("descontosDataFixa").New().setDateTime("data", QDateTime(QDate(2025, 1, 10), QTime(0, 0)));
         },
         R"({"modalidade":2,"descontoDataFixa":[{}]})"},
        {"generated charge without txid", novo<TZUDaPIXCobVGerada>(),
         [](TZUDaPIXSchema& g) { g.setText("chave", QStringLiteral("12345678909")); },
         R"({"chave":"12345678909","txid":"","revisao":0,"status":""})"},
        {"requested charge: calendar keeps the date only", novo<TZUDaPIXCobVSolicitada>(),
         [](TZUDaPIXSchema& c) {
             // The due date loses its time of day, so 23:59 does not push it to another date.
             c.object("calendario").setDateTime("dataDeVencimento", QDateTime(QDate(2025, 2, 28), QTime(23, 59)));
             // Zero is a real choice here and is written, unlike the many fields that are left out
             // when empty.
             c.object("calendario").setInteger("validadeAposVencimento", 0);
             c.object("devedor").setText("cpf", QStringLiteral("12345678909"));
             c.object("devedor").setText("nome", QStringLiteral("Fulano"));
             c.object("valor").setAmount("original", Decimal::parse(u"123.45"));
         },
         R"({"calendario":{"dataDeVencimento":"2025-02-28","validadeAposVencimento":0},)"
         R"("devedor":{"cpf":"12345678909","nome":"Fulano"},"valor":{"original":"123.45"}})"},
    };
    for (const Escrita& c : casos)
        confere(c);

    TZUDaPIXCobVGerada g;
    // The setter cuts the time off and keeps the date; reading JSON, below, does not go through
    // that cut.
    g.object("calendario").setDateTime("criacao", QDateTime(QDate(2025, 1, 5), QTime(10, 11, 12)), 180);
    EXPECT_EQ(g.object("calendario").dateTime("criacao").time(), QTime(0, 0));
    // What the provider sends keeps its time.
    g.SetAsJSON(QStringLiteral(R"({"calendario":{"criacao":"2025-01-05T10:11:12.000-03:00"},"status":"ATIVA",)"
                               R"("valor":{"original":"50.00","desconto":{"modalidade":4,"valorPerc":"0.10",)"
                               R"("descontoDataFixa":[{"data":"2025-01-01","valorPerc":"1.00"}]}}})"));
    EXPECT_EQ(g.object("calendario").dateTime("criacao").time(), QTime(10, 11, 12));
    const TZUDaPIXSchema& desconto = g.object("valor").object("desconto");
    // The same input holds a rate and a dated list. Modality 4 selects the rate, and the list is
    // ignored without an error.
    EXPECT_EQ(desconto.amount("valorPerc"), Decimal::parse(u"0.10"));
    EXPECT_TRUE(desconto.array("descontosDataFixa").IsEmpty());  // per-day: the list is not read

    TZUDaPIXCobsVConsultadas lista;
    lista.SetAsJSON(QStringLiteral(R"({"parametros":{"status":"ATIVA"},"cobs":[{"txid":"a","pix":[{"endToEndId":"E1"}]}]})"));
    ASSERT_EQ(lista.array("cobs").Count(), 1);
    EXPECT_EQ(lista.array("cobs")[0].array("pix").Count(), 1);
}

TEST(PixCobV, DatedDiscountLimit)
{
    const QString limite = QStringLiteral("Limite de descontoDataFixa atingido (3)");
    TZUDaPIXDesconto d;
    auto& lista = d.array("descontosDataFixa");
    // Fills the list exactly to its limit of three, so that the next New() is the first to go over
    // it.
    for (int i = 0; i < 3; ++i)
        lista.New();
    EXPECT_EQ(erroDe([&] { lista.New(); }), limite);
    // The limit belongs to New(): Insert() on the full list raises no error.
    EXPECT_EQ(erroDe([&] { lista.Insert(0); }), QString());
    TZUDaPIXDesconto lido;
    // Reading meets the same limit, so a fourth item in the provider's JSON raises the error
    // instead of being dropped silently.
    EXPECT_EQ(erroDe([&] {
                  lido.SetAsJSON(QStringLiteral(R"({"modalidade":1,"descontoDataFixa":[{},{},{},{}]})"));
              }),
              limite);
}

TEST(PixIni, ChargesAndRefundsFromIni)
{
    // Immediate charge: key and request text stored as typed, the payer through the setters.
    TZUDaPIXCobSolicitada cob;
    // The numbered sections leave out 003 on purpose, and the amount uses a decimal comma.
    cob.LoadFromIni(QStringLiteral("[CobSolicitada]\nchave=x\nsolicitacaoPagador=") + QString(150, u's') +
                    QStringLiteral("\nvalorOriginal=10,50\nmodalidadeAlteracao=1\ndevedorCPF=123.456.789-09\n"
                                   "devedorNome=Fulano\n[infoAdicionais001]\nnome=Pedido\nvalor=12\n"
                                   "[infoAdicionais002]\nnome=Caixa\nvalor=3\n[infoAdicionais004]\nnome=N\n"));
    EXPECT_EQ(cob.text("chave"), QStringLiteral("x"));
    EXPECT_EQ(cob.text("solicitacaoPagador").size(), 150);
    // The INI gives no expiry, so the default of 3600 seconds is filled in.
    EXPECT_EQ(cob.object("calendario").integer("expiracao"), 3600);
    EXPECT_EQ(cob.object("valor").amount("original"), Decimal::parse(u"10.5"));
    EXPECT_TRUE(cob.object("valor").boolean("modalidadeAlteracao"));
    EXPECT_EQ(cob.object("devedor").text("cpf"), QStringLiteral("12345678909"));
    // Sections are read from 001 upwards until one is missing. With 003 absent, 004 is never
    // reached and two items remain.
    ASSERT_EQ(cob.array("infoAdicionais").Count(), 2);
    EXPECT_EQ(cob.array("infoAdicionais")[1].text("nome"), QStringLiteral("Caixa"));

    TZUDaPIXCobRevisada revisada;
    // The status is given as the number of its enum value, not by name.
    revisada.LoadFromIni(QStringLiteral("[CobRevisada]\nexpiracao=60\nstatus=3\n"));
    EXPECT_EQ(revisada.object("calendario").integer("expiracao"), 60);
    EXPECT_EQ(revisada.ordinal("status"), static_cast<int>(TZUDaPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR));

    // Due-date charge: every value through its setter, so a bad payer stops the load there.
    TZUDaPIXCobVSolicitada v;
    // Values are normalised on the way in: the date is day first, "0,5" becomes 0.50, the postal
    // code loses its hyphen and "rs" becomes "RS". No interest is given, so "juros" is missing
    // from the JSON.
    v.LoadFromIni(QStringLiteral("[CobVSolicitada]\nchave=12345678909\ndataDeVencimento=28/02/2025\n"
                                 "validadeAposVencimento=30\nvalorOriginal=200.00\nmultaModalidade=2\n"
                                 "multaValorPercentual=2\ndescontoModalidade=3\ndescontoValorPercentual=0,5\n"
                                 "devedorCNPJ=11222333000181\ndevedorNome=Loja\ndevedorUF=rs\ndevedorCEP=90000-000\n"));
    EXPECT_EQ(objeto(v.AsJSON()),
              objeto(QStringLiteral(R"({"chave":"12345678909","calendario":{"dataDeVencimento":"2025-02-28",)"
                                    R"("validadeAposVencimento":30},"devedor":{"cnpj":"11222333000181","nome":"Loja",)"
                                    R"("cep":"90000000","uf":"RS"},"valor":{"original":"200.00",)"
                                    R"("desconto":{"modalidade":3,"valorPerc":"0.50"},)"
                                    R"("multa":{"modalidade":2,"valorPerc":"2.00"}}})")))
        << v.AsJSON().toStdString();
    // Makes sure the validator really rejects this number; otherwise the comparison below could
    // pass with two empty texts.
    ASSERT_FALSE(kiv::fiscal::ValidarCPF(QStringLiteral("11111111112")).isEmpty());
    TZUDaPIXCobVSolicitada ruim;
    EXPECT_EQ(erroDe([&] {
                  ruim.LoadFromIni(QStringLiteral("[CobVSolicitada]\nchave=12345678909\ndevedorCPF=11111111112\n"
                                                  "devedorNome=Depois\n"));
              }),
              kiv::fiscal::ValidarCPF(QStringLiteral("11111111112")));
    // A load that fails is not rolled back: the key read before the bad CPF stays, and the name
    // that comes after it was never set.
    EXPECT_EQ(ruim.text("chave"), QStringLiteral("12345678909"));
    EXPECT_EQ(ruim.object("devedor").text("nome"), QString());
    // The key "x" that an immediate charge stored as typed is refused here, because this class
    // sends it through the setter.
    EXPECT_EQ(erroDe([&] { TZUDaPIXCobVSolicitada c; c.LoadFromIni(QStringLiteral("[CobVSolicitada]\nchave=x\n")); }),
              QStringLiteral("Chave Inválida: x"));

    // Refund request, from a file this time; missing keys give their defaults.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("devolucao.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // \xe7 and \xe3 are "ç" and "ã" in Latin-1, not UTF-8, so the load has to decode a single-byte
    // file. The CRLF line ends must not end up in the values.
    f.write("[DevolucaoSolicitada]\r\ndescricao=Devolu\xe7\xe3o parcial\r\nnaturezaDevolucao=2\r\nvalor=3.25\r\n");
    // Closing flushes the text to disk before LoadFromIni opens the file by its path.
    f.close();
    TZUDaPIXDevolucaoSolicitada d;
    // The same method takes either a path or the INI text itself and tells them apart by content.
    d.LoadFromIni(arquivo);
    EXPECT_EQ(objeto(d.AsJSON()),
              objeto(QStringLiteral(R"({"descricao":"Devolução parcial","natureza":"RETIRADA","valor":"3.25"})")));
    TZUDaPIXDevolucaoSolicitada vazia;
    // The section exists but has no key the class knows, and the defaults still leave the record
    // empty.
    vazia.LoadFromIni(QStringLiteral("[DevolucaoSolicitada]\nx=1\n"));
    EXPECT_TRUE(vazia.IsEmpty());

    const QString ausente = dir.filePath(QStringLiteral("nada.ini"));
    // A path that leads to no file is reported with its name, while text that is neither a path
    // nor INI, such as the JSON in the next check, gets a different message.
    EXPECT_EQ(erroDe([&] { d.LoadFromIni(ausente); }), QStringLiteral("Arquivo: %1 não encontrado.").arg(ausente));
    EXPECT_EQ(erroDe([&] { d.LoadFromIni(QStringLiteral("{\"a\":1}")); }),
              QStringLiteral("String INI informada não é válida."));
    // A class without INI input loads nothing.
    TZUDaPIXCobBase base;
    // False tells the caller that nothing was loaded. No error is raised, even though the section
    // and key look valid.
    EXPECT_FALSE(base.LoadFromIni(QStringLiteral("[CobBase]\nchave=x\n")));
    EXPECT_TRUE(base.IsEmpty());
}
