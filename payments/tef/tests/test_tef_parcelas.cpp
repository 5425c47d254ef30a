// Replies whose counts size what is built from them: every client bounds the instalment count it
// reads (and the lists a reply carries) before building anything, and refuses the reply past it.
// The cases are the fuzz reproducers of the replies.
#include "payments/tef/clisitef/TZUDaTEFRespCliSiTef.h"
#include "payments/tef/destaxa/TZUDaTEFAPIClassDestaxa.h"
#include "payments/tef/txt/TZUDaTEFTXTGerenciadores.h"

#include "payments/tef/tests/ImprimeQString.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kiv::payments::tef;

namespace {

// One reply: the response class and the content lines it reads.
struct Caso {
    const char* nome;
    std::function<std::unique_ptr<TZUDaTEFResp>()> classe;
    QStringList linhas;
    int parcelas;   // instalments read; -1: the reply is refused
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
        if (c.parcelas < 0) {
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
