// Replies whose counts size what is built from them: every client bounds the instalment count it
// reads (and the lists a reply carries) before building anything, and refuses the reply past it.
// The cases are the fuzz reproducers of the replies.
#include "payments/tef/auttar/TZUDaTEFRespAuttar.h"
#include "payments/tef/clisitef/TZUDaTEFRespCliSiTef.h"
#include "payments/tef/destaxa/TZUDaTEFAPIClassDestaxa.h"
#include "payments/tef/directpin/TZUDaTEFAPIDirectPin.h"
#include "payments/tef/elgin/TZUDaTEFRespElgin.h"
#include "payments/tef/paygo/TZUDaTEFRespPayGoWeb.h"
#include "payments/tef/paykit/TZUDaTEFRespPayKit.h"
#include "payments/tef/scope/TZUDaTEFRespScope.h"
#include "payments/tef/tpag/TZUDaTEFRespTPag.h"
#include "payments/tef/txt/TZUDaTEFTXTGerenciadores.h"

#include "payments/tef/tests/ImprimeQString.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kiv::payments::tef;
using kiv::platform::Decimal;

namespace {

// One reply: the response class and the content lines it reads.
struct Caso {
    const char* nome;
    std::function<std::unique_ptr<TZUDaTEFResp>()> classe;
    QStringList linhas;
    int parcelas;   // instalments read; -1: the reply is refused; -2: refused for its receipt lines
};

std::unique_ptr<TZUDaTEFResp> respCliSiTef() { return std::make_unique<clisitef::TZUDaTEFRespCliSiTef>(); }
std::unique_ptr<TZUDaTEFResp> respDestaxa() { return std::make_unique<destaxa::TZUDaTEFRespDestaxa>(); }
std::unique_ptr<TZUDaTEFResp> padrao() { return std::make_unique<txt::TZUDaTEFRespTXTGerenciadorPadrao>(); }
std::unique_ptr<TZUDaTEFResp> paygoTxt() { return std::make_unique<txt::TZUDaTEFRespTXTPayGo>(); }

// A Destaxa transaction answer as its content keeps it (the message escaped into 899-200).
QString destaxaResposta(const QString& campos)
{
    QString r;
    for (const QChar c : campos)
        r += c == QLatin1Char('\n') ? QStringLiteral("\\x0A") : QString(c);
    return QStringLiteral("899-200 = ") + r;
}

} // namespace

TEST(TefParcelas, CountsPastTheBoundRefuseTheReplyBeforeAnythingIsBuilt)
{
    QString muitos;
    for (int i = 0; i < 150; ++i)
        muitos += (i ? QStringLiteral(";") : QString()) + QStringLiteral("1.00");
    const QString destaxaBase = QStringLiteral("servico=\"executar\"\ntransacao=\"Cartao Vender\"\ntransacao_resposta=\"0\"\n"
                                               "transacao_nsu=\"123\"\ntransacao_valor=\"300.00\"\ntransacao_administradora=\"VISA\"\n");
    const Caso casos[] = {
        {"CliSiTef 505-000 = 3000000", respCliSiTef, {QStringLiteral("505-000 = 3000000"), QStringLiteral("130-000 = 300,00")}, -1},
        {"CliSiTef 511-000 = 2147483647", respCliSiTef, {QStringLiteral("511-000 = 2147483647")}, -1},
        {"CliSiTef 505-000 = 99", respCliSiTef, {QStringLiteral("505-000 = 99")}, 99},
        {"CliSiTef 505-000 = 3", respCliSiTef, {QStringLiteral("505-000 = 3")}, 3},
        {"file exchange 018-000 = 3000000", padrao, {QStringLiteral("000-000 = CRT"), QStringLiteral("018-000 = 3000000")}, -1},
        {"PayGo file exchange 018-000 = 2147483647", paygoTxt, {QStringLiteral("000-000 = CRT"), QStringLiteral("018-000 = 2147483647")}, -1},
        {"file exchange 018-000 = 2", padrao, {QStringLiteral("000-000 = CRT"), QStringLiteral("018-000 = 2")}, 2},
        {"Destaxa transacao_parcela 3000000", respDestaxa, {destaxaResposta(destaxaBase + QStringLiteral("transacao_parcela=\"3000000\"\n"))}, -1},
        {"Destaxa 150 instalment values", respDestaxa,
         {destaxaResposta(destaxaBase + QStringLiteral("transacao_parcela_valor=\"%1\"\n").arg(muitos))}, -1},
        {"Destaxa transacao_parcela 3", respDestaxa, {destaxaResposta(destaxaBase + QStringLiteral("transacao_parcela=\"3\"\n"))}, 3},
        // receipt-line counts: a field's sequence has three digits
        {"file exchange 028-000 = 2147483647", padrao, {QStringLiteral("000-000 = CRT"), QStringLiteral("028-000 = 2147483647")}, -2},
        {"PayGo file exchange 714-000 = 3000000", paygoTxt, {QStringLiteral("000-000 = CRT"), QStringLiteral("737-000 = 3"), QStringLiteral("714-000 = 3000000")}, -2},
        {"PayGo file exchange 712-000 = 3000000", paygoTxt, {QStringLiteral("000-000 = CRT"), QStringLiteral("737-000 = 3"), QStringLiteral("712-000 = 3000000")}, -2},
        {"file exchange 028-000 = 2", padrao,
         {QStringLiteral("000-000 = CRT"), QStringLiteral("028-000 = 2"), QStringLiteral("029-001 = \"A\""), QStringLiteral("029-002 = \"B\"")}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<TZUDaTEFResp> r = c.classe();
        for (const QString& l : c.linhas) {
            const qsizetype igual = l.indexOf(QLatin1String(" = "));
            r->Conteudo().GravaInformacao(l.left(igual), l.mid(igual + 3));
        }
        QElapsedTimer relogio;
        relogio.start();
        r->ConteudoToProperty();
        EXPECT_LT(relogio.elapsed(), 1000) << "nothing is built for the count";
        if (c.parcelas == -2) {
            EXPECT_TRUE(r->RecusaResposta.contains(QStringLiteral("linhas do comprovante"))) << r->RecusaResposta.toStdString();
            EXPECT_TRUE(r->ImagemComprovante1aVia.isEmpty() && r->ImagemComprovante2aVia.isEmpty());
        } else if (c.parcelas < 0) {
            EXPECT_FALSE(r->RecusaResposta.isEmpty());
            EXPECT_TRUE(r->RecusaResposta.contains(QStringLiteral("acima de 99"))) << r->RecusaResposta.toStdString();
            EXPECT_EQ(r->QtdParcelas, 0);
            EXPECT_TRUE(r->Parcelas.isEmpty());
        } else {
            EXPECT_TRUE(r->RecusaResposta.isEmpty()) << r->RecusaResposta.toStdString();
            EXPECT_EQ(r->QtdParcelas, c.parcelas);
        }
    }
}

// An amount field that is no number would read as zero and the charge be taken for nothing: the reply
// is refused, each client on the field its vendor names; a number in the vendor's own form is read.
TEST(TefValor, AnAmountThatIsNoNumberRefusesTheReply)
{
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<TZUDaTEFResp>()> classe;
        QStringList linhas;
        const char* valor; // read; empty: the reply is refused
    };
    const auto elgin = [](const char* valor) {
        return QStringLiteral("{\"tef\":{\"retorno\":\"0\",\"valorTotal\":\"%1\"}}").arg(QLatin1String(valor));
    };
    const auto paykit = [](const char* valor) {
        return QStringLiteral("899-200 = {\"LogTransacao\":{\"ValorFinal\":%1}}").arg(QLatin1String(valor));
    };
    const Caso casos[] = {
        {"file exchange 003-000 = dez", padrao, {QStringLiteral("000-000 = CRT"), QStringLiteral("003-000 = dez")}, ""},
        {"file exchange 003-000 = 1050", padrao, {QStringLiteral("000-000 = CRT"), QStringLiteral("003-000 = 1050")}, "10.50"},
        {"TPag amount=vinte", [] { return std::make_unique<tpag::TZUDaTEFRespTPag>(); }, {QStringLiteral("amount = vinte")}, ""},
        {"TPag amount=2550", [] { return std::make_unique<tpag::TZUDaTEFRespTPag>(); }, {QStringLiteral("amount = 2550")}, "25.50"},
        {"Scope mask1-$00000002 = X", [] { return std::make_unique<scope::TZUDaTEFRespScope>(); },
         {QStringLiteral("mask1-$00000002 = X")}, ""},
        {"Scope mask1-$00000002 = 1050", [] { return std::make_unique<scope::TZUDaTEFRespScope>(); },
         {QStringLiteral("mask1-$00000002 = 1050")}, "10.50"},
        {"Auttar 7005-000 = abc", [] { return std::make_unique<auttar::TZUDaTEFRespAuttar>(); }, {QStringLiteral("7005-000 = abc")}, ""},
        {"Auttar 7005-000 = 1050", [] { return std::make_unique<auttar::TZUDaTEFRespAuttar>(); }, {QStringLiteral("7005-000 = 1050")}, "10.50"},
        {"PayKit ValorFinal \"dez\"", [] { return std::make_unique<paykit::TZUDaTEFRespPayKit>(); }, {paykit("\"dez\"")}, ""},
        {"PayKit ValorFinal 1050", [] { return std::make_unique<paykit::TZUDaTEFRespPayKit>(); }, {paykit("1050")}, "10.50"},
        {"PayGo Web 037-000 = X", [] { return std::make_unique<paygo::TZUDaTEFRespPayGoWeb>(); }, {QStringLiteral("037-000 = X")}, ""},
        {"PayGo Web 037-000 = 1050", [] { return std::make_unique<paygo::TZUDaTEFRespPayGoWeb>(); },
         {QStringLiteral("037-000 = 1050")}, "10.50"},
        {"CliSiTef 146-000 = ?", respCliSiTef, {QStringLiteral("146-000 = ?")}, ""},
        {"CliSiTef 146-000 = 10,50", respCliSiTef, {QStringLiteral("146-000 = 10,50")}, "10.50"},
        {"DirectPin amount \"dez\"", [] { return std::make_unique<directpin::TZUDaTEFRespDirectPin>(); },
         {QStringLiteral("899-200 = {\"result\":true,\"amount\":\"dez\"}")}, ""},
        {"DirectPin amount 1050", [] { return std::make_unique<directpin::TZUDaTEFRespDirectPin>(); },
         {QStringLiteral("899-200 = {\"result\":true,\"amount\":1050}")}, "10.50"},
    };
    const auto ler = [](TZUDaTEFResp& r, const QStringList& linhas) {
        for (const QString& l : linhas) {
            const qsizetype igual = l.indexOf(QLatin1String(" = "));
            r.Conteudo().GravaInformacao(l.left(igual), l.mid(igual + 3));
        }
        r.ConteudoToProperty();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<TZUDaTEFResp> r = c.classe();
        ler(*r, c.linhas);
        if (*c.valor) {
            EXPECT_TRUE(r->RecusaResposta.isEmpty()) << r->RecusaResposta.toStdString();
            EXPECT_EQ(r->ValorTotal, Decimal::parse(QString::fromLatin1(c.valor)));
        } else {
            EXPECT_TRUE(r->RecusaResposta.contains(QStringLiteral("valor da transação"))) << r->RecusaResposta.toStdString();
        }
    }
    for (const auto& [valor, aceito] : {std::pair{"abc", false}, std::pair{"1050", true}}) {
        SCOPED_TRACE(valor);
        elgin::TZUDaTEFRespElgin r;
        r.setResposta(elgin(valor));
        r.ConteudoToProperty();
        EXPECT_EQ(r.RecusaResposta.isEmpty(), aceito) << r.RecusaResposta.toStdString();
    }
}
