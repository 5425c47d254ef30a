// Recurrences, their requests and locations, and the recurring charges issued under them.
#include "payments/pix/TZUDaPIXCobR.h"
#include "payments/pix/TZUDaPIXRec.h"
#include "payments/pix/ZUDaPIXUtil.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "payments/pix/tests/ErroPix.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace kiv::payments::pix;
using kiv::payments::pix::testes::erroDe;
using kiv::platform::Decimal;

namespace {

// Parsing both sides lets the tests compare JSON by content, so key order and spacing do not
// matter. Text that does not parse, or is not an object, comes back as an empty object.
QJsonObject objeto(const QString& json) { return QJsonDocument::fromJson(json.toUtf8()).object(); }

// One row of the writing test. The factory and the filling step work through the base class, so
// records of different classes share one loop.
struct Escrita {
    const char* nome;
    std::function<std::unique_ptr<TZUDaPIXSchema>()> novo;
    std::function<void(TZUDaPIXSchema&)> preencher;
    const char* json;
};

// Gives a factory rather than a record, so each row's record is created inside the loop and starts
// untouched.
template <class T>
std::function<std::unique_ptr<TZUDaPIXSchema>()> novo()
{
    return [] { return std::make_unique<T>(); };
}

const QString kIdRec = QStringLiteral("RR1234567820240501abcdefghij");

} // namespace

TEST(PixRecorrencia, WhatTheRecordsWrite)
{
    // The rows on recurring charges belong together. The business-day flag starts true but does
    // not count as content: with nothing set the charge writes {}, and once idRec is set the flag
    // is written too. Setting the flag to false does count, so it is then written alone.
    const Escrita casos[] = {
        {"recurrence with its id only; an untouched calendar stays out", novo<TZUDaPIXRecSolicitada>(),
         [](TZUDaPIXSchema& r) {
             // Only idRec is given a value. Reaching for the calendar through object() must not be
             // enough to have it written.
             r.setText("idRec", kIdRec);
             (void)r.object("calendario");
         },
         R"({"idRec":"RR1234567820240501abcdefghij"})"},
        {"contract link whose debtor has a name only", novo<TZUDaPIXRecVinculo>(),
         [](TZUDaPIXSchema& v) {
             v.setText("contrato", QStringLiteral("C-1"));
             // Setting one field of the nested debtor is enough for the debtor to be written, with
             // that field alone.
             v.object("devedor").setText("nome", QStringLiteral("Fulano"));
         },
         R"({"contrato":"C-1","devedor":{"nome":"Fulano"}})"},
        {"closing with rejection then cancellation", novo<TZUDaPIXRecEncerramento>(),
         [](TZUDaPIXSchema& e) {
             // setOrdinal takes the enum's number, while the JSON carries the code's text, here
             // ACCL. The cancellation is filled first, but the comparison is by key, so the
             // filling order has no bearing on the result.
             e.object("cancelamento").setOrdinal("codigo", static_cast<int>(TZUDaPIXCodCancelamento::cclACCL));
             e.object("rejeicao").setOrdinal("codigo", static_cast<int>(TZUDaPIXCodRejeicao::crjAP13));
             e.object("rejeicao").setText("descricao", QStringLiteral("Recusada"));
         },
         R"({"rejeicao":{"codigo":"AP13","descricao":"Recusada"},"cancelamento":{"codigo":"ACCL"}})"},
        {"query without locations present", novo<TZUDaPIXRecConsultaParametros>(),
         [](TZUDaPIXSchema& p) {
             // The time is written as set, with milliseconds and a Z added and no shift from the
             // local zone. The end date, never set, is left out here, whereas the location and
             // charge queries further down write their unset dates as 1899-12-30.
             p.setDateTime("inicio", QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
             p.setText("cpf", QStringLiteral("12345678909"));
         },
         R"({"inicio":"2024-01-01T00:00:00.000Z","cpf":"12345678909"})"},
        {"calendar with its dates", novo<TZUDaPIXCalendarioRec>(),
         [](TZUDaPIXSchema& c) {
             c.setOrdinal("periodicidade", static_cast<int>(TZUDaPIXPeriodicidade::perMENSAL));
             // The calendar's date is written without its time: noon on 31 January 2025 becomes
             // "2025-01-31".
             c.setDateTime("dataInicial", QDateTime(QDate(2025, 1, 31), QTime(12, 0)));
         },
         R"({"periodicidade":"MENSAL","dataInicial":"2025-01-31"})"},
        {"request history under its plural key, the payload's under the singular", novo<TZUDaPIXSolicitacaoRecCompleta>(),
         [](TZUDaPIXSchema& s) {
             // The same two items go into both lists, so the expected texts differ only in the
             // key: "atualizacoes" for the request itself and "atualizacao" inside its payload.
             // The days 1 and 2 also show that the order of insertion is kept.
             for (auto* lista : {&s.array("atualizacao"), &s.object("recPayload").array("atualizacao")})
                 for (int dia : {1, 2}) {
                     TZUDaPIXSchema& a = lista->New();
                     a.setOrdinal("status", static_cast<int>(TZUDaPIXStatusRecorrencia::strCRIADA));
                     a.setDateTime("data", QDateTime(QDate(2024, 5, dia), QTime(8, 0)));
                 }
         },
         R"({"atualizacoes":[{"status":"CRIADA","data":"2024-05-01T08:00:00.000Z"},)"
         R"({"status":"CRIADA","data":"2024-05-02T08:00:00.000Z"}],)"
         R"("recPayload":{"atualizacao":[{"status":"CRIADA","data":"2024-05-01T08:00:00.000Z"},)"
         R"({"status":"CRIADA","data":"2024-05-02T08:00:00.000Z"}]}})"},
        {"location query with only its flag", novo<TZUDaPIXLocRecConsultaParametros>(),
         [](TZUDaPIXSchema& p) { p.setBoolean("idRecPresente", true); },
         R"({"inicio":"1899-12-30T00:00:00.000Z","fim":"1899-12-30T00:00:00.000Z","idRecPresente":true})"},
        {"fresh recurring charge with its recurrence id", novo<TZUDaPIXCobRSolicitada>(),
         [](TZUDaPIXSchema& c) { c.setText("idRec", kIdRec); },
         R"({"idRec":"RR1234567820240501abcdefghij","ajusteDiaUtil":true})"},
        {"recurring charge with the business-day flag off alone", novo<TZUDaPIXCobRSolicitada>(),
         [](TZUDaPIXSchema& c) { c.setBoolean("ajusteDiaUtil", false); }, R"({"ajusteDiaUtil":false})"},
        {"nothing set in a recurring charge", novo<TZUDaPIXCobRSolicitada>(), [](TZUDaPIXSchema&) {}, "{}"},
        {"attempt with a rejection", novo<TZUDaPIXCobRTentativa>(),
         [](TZUDaPIXSchema& t) {
             // The attempt type is written as its code, AGND, beside a nested rejection that
             // carries a code and a description.
             t.setOrdinal("tipo", static_cast<int>(TZUDaPIXTipoTentativaCobranca::ttcAGND));
             t.object("rejeicao").setOrdinal("codigo", static_cast<int>(TZUDaPIXCodRejeicao::crjAP13));
             t.object("rejeicao").setText("descricao", QStringLiteral("Saldo insuficiente"));
         },
         R"({"tipo":"AGND","rejeicao":{"codigo":"AP13","descricao":"Saldo insuficiente"}})"},
        {"charge query with a status only", novo<TZUDaPIXCobRConsultaParametros>(),
         [](TZUDaPIXSchema& p) { p.setOrdinal("status", static_cast<int>(TZUDaPIXStatusRegistroCobranca::srcATIVA)); },
         R"({"inicio":"1899-12-30T00:00:00.000Z","fim":"1899-12-30T00:00:00.000Z","status":"ATIVA"})"},
    };
    for (const Escrita& c : casos) {
        // Names the row in a failure message, since the rows all fail at the same line.
        SCOPED_TRACE(c.nome);
        auto r = c.novo();
        c.preencher(*r);
        // The raw text is printed on failure because the parsed objects no longer show how the
        // record wrote it.
        EXPECT_EQ(objeto(r->AsJSON()), objeto(QString::fromUtf8(c.json))) << r->AsJSON().toStdString();
    }
}

TEST(PixRecorrencia, ReadingReplies)
{
    TZUDaPIXRecCompleta rec;
    rec.SetAsJSON(QStringLiteral(
        R"({"idRec":"r1","status":"APROVADA","loc":{"id":12,"location":"pix.example.com/rec/1","idRec":"r1"},)"
        R"("solicitacao":{"idSolicRec":"s1","status":"ACEITA","recPayload":{"idRec":"r1"}},)"
        R"("calendario":{"dataInicial":"2025-01-31","periodicidade":"SEMANAL"}})"));
    // Status texts are matched against the enum of the record that holds them: APROVADA belongs to
    // the recurrence's enum, and ACEITA to the separate enum of the request nested in it.
    EXPECT_EQ(rec.ordinal("status"), static_cast<int>(TZUDaPIXStatusRecorrencia::strAPROVADA));
    EXPECT_EQ(rec.object("loc").integer("id"), 12);
    EXPECT_EQ(rec.object("solicitacao").ordinal("status"),
              static_cast<int>(TZUDaPIXStatusSolicitacaoRecorrencia::ssrACEITA));
    // The text has no time part, so only the date is compared.
    EXPECT_EQ(rec.object("calendario").dateTime("dataInicial").date(), QDate(2025, 1, 31));

    // A request without a payload has an empty one that is not written back.
    TZUDaPIXSolicitacaoRecCompleta s;
    s.SetAsJSON(QStringLiteral(R"({"idSolicRec":"s1"})"));
    EXPECT_TRUE(s.object("recPayload").IsEmpty());
    EXPECT_EQ(objeto(s.AsJSON()), objeto(QStringLiteral(R"({"idSolicRec":"s1"})")));

    // A charge read without the business-day flag holds false and writes it so.
    TZUDaPIXCobRCompleta c;
    c.SetAsJSON(QStringLiteral(R"({"idRec":"r1","tentativas":[{"endToEndId":"E1","status":"PAGA"}],)"
                               R"("pix":[{"endToEndId":"E1","valor":"9.90"}],"valor":{"original":"9.90"}})"));
    // A new charge starts with this flag true, so reading has to overwrite it even when the key is
    // missing.
    EXPECT_FALSE(c.boolean("ajusteDiaUtil"));
    EXPECT_EQ(objeto(c.AsJSON()).value(u"ajusteDiaUtil"), QJsonValue(false));
    EXPECT_EQ(c.array("tentativas")[0].ordinal("status"), static_cast<int>(TZUDaPIXStatusTentativaCobranca::stePAGA));
    EXPECT_EQ(c.array("pix")[0].amount("valor"), Decimal::parse(u"9.90"));

    // Copying a list of locations copies each one whole.
    TZUDaPIXRecLocConsultadas lista;
    // The three items use different charge types and fill different fields, so a copy that loses a
    // field or mixes up items shows in the comparison below.
    lista.SetAsJSON(QStringLiteral(
        R"({"loc":[{"id":1,"location":"a","idRec":"r1","txid":"t1","tipoCob":"cob","criacao":"2024-05-01T10:00:00Z"},)"
        R"({"id":2,"location":"b","tipoCob":"cobr"},{"id":3,"location":"c","tipoCob":"cobv"}]})"));
    TZUDaPIXRecLocationArray copia;
    copia.Assign(lista.array("loc"));
    // Stops the test here if the count is wrong, before the loop indexes the copy.
    ASSERT_EQ(copia.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copia[i].AsJSON(), lista.array("loc")[i].AsJSON());
    EXPECT_EQ(copia[0].dateTime("criacao"), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
}

TEST(PixRecorrencia, SetterRules)
{
    // Builds the expected refusal from the field's name as the message spells it and its exact
    // length: ("CodMun", 7) gives "Campo CodMun deve conter 7 caracteres". That spelling can
    // differ from the key given to setText, as CodMun does from codMun.
    const auto campo = [](const char* nome, int n) {
        return QStringLiteral("Campo %1 deve conter %2 caracteres").arg(QString::fromLatin1(nome)).arg(n);
    };
    TZUDaPIXRecPagador pagador;
    EXPECT_EQ(erroDe([&] { pagador.setText("codMun", QStringLiteral("431490")); }), campo("CodMun", 7));
    // An empty text is refused with the same length message, so setting it is no way to clear the
    // CPF.
    EXPECT_EQ(erroDe([&] { pagador.setText("cpf", QString()); }), campo("CPF", 11));
    EXPECT_EQ(erroDe([&] { pagador.setText("ispbParticipante", QStringLiteral("123")); }), campo("IspbParticipante", 8));
    pagador.setText("cnpj", QStringLiteral("11222333000181"));
    // Thirteen digits, one short. The setter refuses before storing, so the CNPJ set just above is
    // still there afterwards.
    EXPECT_EQ(erroDe([&] { pagador.setText("cnpj", QStringLiteral("1122233300018")); }), campo("CNPJ", 14));
    EXPECT_EQ(pagador.text("cnpj"), QStringLiteral("11222333000181"));
    TZUDaPIXRecConsultaParametros q;
    EXPECT_EQ(erroDe([&] { q.setText("cpf", QStringLiteral("1234567890")); }), campo("CPF", 11));

    // The recurrence id is checked under the central bank's rules, also when a charge is copied in.
    const QString ruim = QStringLiteral("X1");
    // Guards the comparison below: if the validator accepted this id, its message would be empty
    // and a setter that checks nothing would pass.
    ASSERT_FALSE(ValidarIdRecPix(ruim).isEmpty());
    TZUDaPIXRecSolicitada r;
    // The mode has to be on before the id is set, because the check runs at the moment of setting.
    r.SetIsBacen(true);
    EXPECT_EQ(erroDe([&] { r.setText("idRec", ruim); }), ValidarIdRecPix(ruim));
    TZUDaPIXSolicitacaoRecSolicitada s;
    s.SetIsBacen(true);
    ASSERT_FALSE(ValidarIdSolicRecPix(ruim).isEmpty());
    EXPECT_EQ(erroDe([&] { s.setText("idSolicRec", ruim); }), ValidarIdSolicRecPix(ruim));

    // Without the central bank's rules the charge takes the malformed id, which makes it a source
    // for the two copies below.
    TZUDaPIXCobRCompleta livre;
    livre.setText("idRec", ruim);
    TZUDaPIXCobRCompleta banco;
    banco.SetIsBacen(true);
    // The copy is refused by the rules of the record receiving it, although the source accepted
    // the same id.
    EXPECT_EQ(erroDe([&] { banco.Assign(livre); }), ValidarIdRecPix(ruim));
    TZUDaPIXCobRCompleta outro;
    // The same source copies without complaint into a charge that does not have the rules on.
    outro.Assign(livre);
    EXPECT_EQ(outro.text("idRec"), ruim);
}
