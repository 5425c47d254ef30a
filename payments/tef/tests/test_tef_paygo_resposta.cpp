// The PayGo Web response read from a transaction's result lines: amounts, success and operator
// text, receipts, instalments, dates and the acquirer found in the network table.
#include "payments/tef/paygo/TZUDaTEFRespPayGoWeb.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::paygo;
using kiv::platform::Decimal;

namespace {

// Runs the real conversion over lines written as "field=value", the form in which a transaction
// keeps its results.
TZUDaTEFRespPayGoWeb ler(const QStringList& linhas, bool viaReduzida = false)
{
    TZUDaTEFParametros dados;
    for (const QString& l : linhas)
        dados.Add(l);
    TZUDaTEFRespPayGoWeb r;
    // Has to be set before the conversion, which already picks the receipt copies by it; setting
    // it on the returned object would change nothing.
    r.ViaClienteReduzida = viaReduzida;
    DadosDaTransacaoToTEFResp(dados, r);
    return r;
}

// Amounts are parsed from text so that the comparison is exact, with no binary fraction in
// between.
Decimal dec(const char* t)
{
    return Decimal::parse(QString::fromLatin1(t));
}

} // namespace

TEST(PayGoResposta, AmountSuccessAndOperatorText)
{
    // Field 37 counts cents, so 1000 reads as 10.00, and currency 986 becomes the internal number
    // 0. With neither text field present the operator gets the default text, which the cancelled
    // case below gets as well.
    const TZUDaTEFRespPayGoWeb ok = ler({QStringLiteral("37=1000"), QStringLiteral("0=0"), QStringLiteral("38=986")});
    EXPECT_EQ(ok.ValorTotal, dec("10.00"));
    EXPECT_TRUE(ok.Sucesso);
    EXPECT_EQ(ok.Moeda, 0);
    EXPECT_EQ(ok.TextoEspecialOperador, QStringLiteral("TRANSACAO FINALIZADA"));

    const TZUDaTEFRespPayGoWeb cancelada = ler({QStringLiteral("0=-2491"), QStringLiteral("38=32")});
    EXPECT_FALSE(cancelada.Sucesso);
    EXPECT_EQ(cancelada.Moeda, 32);
    EXPECT_EQ(cancelada.TextoEspecialOperador, QStringLiteral("TRANSACAO FINALIZADA"));
    // After a failure the operator text comes from field 116, without its leading escaped carriage
    // return; after a success it comes from field 66, even when 116 is there too.
    EXPECT_EQ(ler({QStringLiteral("0=-2491"), QStringLiteral("66=NEGADA"), QStringLiteral("116=\\x0DCANCELADA")})
                  .TextoEspecialOperador,
              QStringLiteral("CANCELADA"));
    EXPECT_EQ(ler({QStringLiteral("0=0"), QStringLiteral("66=APROVADA"), QStringLiteral("116=X")}).TextoEspecialOperador,
              QStringLiteral("APROVADA"));

    // A QR-code payment needs its confirmation even without the field asking for it.
    EXPECT_TRUE(ler({QStringLiteral("0=0"), QStringLiteral("8055=pix")}).Confirmar);
    EXPECT_TRUE(ler({QStringLiteral("192=256")}).Digitado);
    EXPECT_FALSE(ler({QStringLiteral("192=2")}).Digitado);
    // Field 87 is day, month and two-digit year, and field 115 is hour, minute and second: 150324
    // with 103000 gives 15 March 2024 at 10:30.
    const TZUDaTEFRespPayGoWeb cancel = ler({QStringLiteral("87=150324"), QStringLiteral("115=103000")});
    EXPECT_EQ(cancel.DataHoraTransacaoCancelada, QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
}

TEST(PayGoResposta, ReceiptCopies)
{
    // The doubled backslashes put the escape sequences into the line as plain characters. The
    // conversion decodes them into a line break, which is why one field gives two receipt lines.
    const QString cheia = QStringLiteral("82=CHEIA 1\\x0D\\x0ACHEIA 2");
    const QString cliente = QStringLiteral("84=CLIENTE");
    const QString loja = QStringLiteral("83=LOJA");
    struct Caso {
        const char* nome;
        QStringList linhas;
        bool reduzida;
        QStringList via1, via2;
    };
    // Field 244 picks the copies: 1 the cardholder's, 2 the merchant's, and both when it is
    // missing. The text comes from 82 (full), 83 (merchant), 84 (cardholder) or 85 (short), and a
    // blank field counts as empty.
    const Caso casos[] = {
        {"no print setting: both", {cheia, cliente}, false, {QStringLiteral("CLIENTE")},
         {QStringLiteral("CHEIA 1"), QStringLiteral("CHEIA 2")}},
        {"cardholder only", {QStringLiteral("244=1"), cheia, cliente}, false, {QStringLiteral("CLIENTE")}, {}},
        {"cardholder only, but the merchant copy has text", {QStringLiteral("244=1"), cliente, loja}, false,
         {QStringLiteral("CLIENTE")}, {QStringLiteral("LOJA")}},
        {"merchant only with the full receipt", {QStringLiteral("244=2"), cheia}, false, {},
         {QStringLiteral("CHEIA 1"), QStringLiteral("CHEIA 2")}},
        {"short copy wanted but empty: the cardholder's", {QStringLiteral("244=1"), QStringLiteral("85= "), cliente},
         true, {QStringLiteral("CLIENTE")}, {}},
        {"neither cardholder copy: the full receipt", {QStringLiteral("244=1"), cheia}, true,
         {QStringLiteral("CHEIA 1"), QStringLiteral("CHEIA 2")}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TZUDaTEFRespPayGoWeb r = ler(c.linhas, c.reduzida);
        EXPECT_EQ(r.ImagemComprovante1aVia, c.via1);
        EXPECT_EQ(r.ImagemComprovante2aVia, c.via2);
        // The line count is that of the longer copy, not the sum: one and two lines in the first
        // case give 2.
        EXPECT_EQ(r.QtdLinhasComprovante, std::max(c.via1.size(), c.via2.size()));
    }
}

TEST(PayGoResposta, Instalments)
{
    struct Caso {
        const char* nome;
        QStringList linhas;
        QList<Decimal> valores;
        QDate primeiroVencimento;
    };
    // 100.00 in three parts is 33.33 each, and the cent left over goes to the last one. Without a
    // first due date the count starts 30 days after the local date, so 10 January gives 9
    // February. In the second case field 79 sets the first amount, 80 the others and 61 the first
    // date.
    const Caso casos[] = {
        {"even split, due from the local date",
         {QStringLiteral("37=10000"), QStringLiteral("60=3"), QStringLiteral("49=20240110123000")},
         {dec("33.33"), dec("33.33"), dec("33.34")}, QDate(2024, 2, 9)},
        {"first amount of its own",
         {QStringLiteral("37=10000"), QStringLiteral("60=3"), QStringLiteral("79=4000"), QStringLiteral("80=3000"),
          QStringLiteral("61=01032024")},
         {dec("40.00"), dec("30.00"), dec("30.00")}, QDate(2024, 3, 1)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TZUDaTEFRespPayGoWeb r = ler(c.linhas);
        // Has to stop the test on a mismatch, because the loop below indexes the instalments by
        // the expected count.
        ASSERT_EQ(r.Parcelas.size(), c.valores.size());
        for (int i = 0; i < c.valores.size(); ++i) {
            EXPECT_EQ(r.Parcelas.at(i).Valor, c.valores.at(i));
            // Due dates advance by 30 days and not by calendar months: after 9 February 2024 comes
            // 10 March.
            EXPECT_EQ(r.Parcelas.at(i).Vencimento, c.primeiroVencimento.addDays(30 * i));
        }
    }
    // The post-dated date is kept only for a post-dated financing.
    EXPECT_EQ(ler({QStringLiteral("59=8"), QStringLiteral("61=01032024")}).DataPreDatado, QDate(2024, 3, 1));
    EXPECT_FALSE(ler({QStringLiteral("59=2"), QStringLiteral("61=01032024")}).DataPreDatado.isValid());
}

// The count sizes the list: above the two digits the field holds, the reply is refused before any instalment is
// made (a charge not confirmed is undone), 99 still reads.
TEST(PayGoResposta, AnInstalmentCountAbove99RefusesTheReply)
{
    // 100 is the first count refused, and 2147483647 is the largest a signed 32-bit integer holds.
    // Field 0 reports success in each reply, so the refusal has to override it and also put
    // QtdParcelas back to 0.
    for (const char* quantidade : {"100", "2147483647", "30000000"}) {
        SCOPED_TRACE(quantidade);
        const TZUDaTEFRespPayGoWeb r =
            ler({QStringLiteral("0=0"), QStringLiteral("37=10000"), QStringLiteral("60=") + QString::fromLatin1(quantidade)});
        EXPECT_FALSE(r.Sucesso);
        EXPECT_TRUE(r.Parcelas.isEmpty());
        EXPECT_EQ(r.QtdParcelas, 0);
        EXPECT_EQ(r.TextoEspecialOperador, QStringLiteral("Resposta do TEF recusada: quantidade de parcelas %1 acima de 99")
                                               .arg(QString::fromLatin1(quantidade)));
    }
    const TZUDaTEFRespPayGoWeb r = ler({QStringLiteral("0=0"), QStringLiteral("37=9900"), QStringLiteral("60=99")});
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.Parcelas.size(), 99);
    EXPECT_EQ(r.Parcelas.first().Valor, dec("1.00"));
}

TEST(PayGoResposta, CardBrandNetworkAndMaskedNumber)
{
    // Field 69 fills both the NSU and the authorisation here, as no other line gives either. BIN
    // and the last four digits are taken from the full number during the conversion, before it is
    // masked.
    TZUDaTEFRespPayGoWeb r = ler({QStringLiteral("0=0"), QStringLiteral("69=123456"), QStringLiteral("75=VISA"),
                                  QStringLiteral("193=4111111111111111"), QStringLiteral("194=1230")});
    EXPECT_EQ(r.NFCeSAT.Bandeira, QStringLiteral("VISA"));
    EXPECT_EQ(r.NSU, QStringLiteral("123456"));
    EXPECT_EQ(r.NFCeSAT.Autorizacao, QStringLiteral("123456"));
    EXPECT_EQ(r.BIN, QStringLiteral("411111"));
    EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, QStringLiteral("1111"));
    r.ProtegerDadosCartao();
    EXPECT_EQ(r.LeInformacao(193, 0).AsString(), QStringLiteral("411111******1111"));
    EXPECT_EQ(r.Conteudo().AchaLinha(194, 0), -1);
    EXPECT_EQ(r.PAN(), QStringLiteral("411111******1111"));
    // The network found in the acquirer table names the acquirer for the invoice.
    const TZUDaTEFRespPayGoWeb cielo = ler({QStringLiteral("53=CIELO"), QStringLiteral("75=VISA")});
    EXPECT_EQ(cielo.Rede, QStringLiteral("CIELO"));
    EXPECT_EQ(cielo.NFCeSAT.CNPJCredenciadora, QStringLiteral("01.027.058/0001-91"));
    // The code 12 of the network's row is padded to three digits. Once a network is matched its
    // name also replaces the brand from field 75.
    EXPECT_EQ(cielo.NFCeSAT.CodCredenciadora, QStringLiteral("012"));
    EXPECT_EQ(cielo.NFCeSAT.Bandeira, QStringLiteral("CIELO"));
    // The standard brand name wins over the short one whatever order the lines come in.
    EXPECT_EQ(ler({QStringLiteral("75=VISA"), QStringLiteral("196=VISA CREDITO")}).NFCeSAT.Bandeira,
              QStringLiteral("VISA CREDITO"));
}
