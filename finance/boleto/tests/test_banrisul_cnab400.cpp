/*
 * Checks the Banrisul layout in both directions: 400-character remittance lines built from titles,
 * and return lines read back into titles, plus the texts for reason codes. The fixture holds a
 * component with a fixed clock and one beneficiary. The remittance tests call the layout's
 * generators directly and append to one list, in the order header, titles, trailer, then cut
 * fields out by column. The return test writes a few fields into blank lines and hands them to a
 * component whose agency and code have to match the header.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBanrisul.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

namespace {

// Columns count from 1 while mid counts from 0. On a line that ends early mid returns a shorter
// string, so the comparison fails instead of reading out of range.
QString campo(const QString& linha, int pos, int tam) { return linha.mid(pos - 1, tam); }

// Each use builds its own component, so titles and totals do not leak from one case to the next.
// The clock stands at 1 March 2025, which makes the header date 010325 repeatable.
struct Banrisul400 {
    TZUDaBoleto b;
    Banrisul400()
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBanrisul);
        b.Relogio = [] { return QDateTime(QDate(2025, 3, 1), QTime(9, 0)); };
        b.Cedente().Nome = QStringLiteral("Loja Exemplo");
        b.Cedente().setAgencia(QStringLiteral("0100"));
        b.Cedente().CodigoCedente = QStringLiteral("876543");
    }
    // The cast to a reference throws std::bad_cast if the chosen collection type yields another
    // class, so a wrong setup stops the test at once.
    TZUDaBanrisul& layout() { return dynamic_cast<TZUDaBanrisul&>(b.Banco().BancoClass()); }
    // The returned reference points at the title in the component's list. The remittance test
    // still reads its first title after adding a second one, so the list has to keep existing
    // titles in place.
    TZUDaTitulo& titulo(const Decimal& valor = Decimal(100))
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.NossoNumero = QStringLiteral("00000001");
        t.NumeroDocumento = QStringLiteral("NF9");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(valor);
        t.Sacado.Pessoa = TZUDaPessoa::pJuridica;
        t.Sacado.CNPJCPF = QStringLiteral("11.222.333/0001-81");
        t.Sacado.NomeSacado = QStringLiteral("Cliente");
        t.Sacado.CEP = QStringLiteral("91.010-000");
        return t;
    }
};

} // namespace

TEST(BanrisulCnab400, Remessa)
{
    Banrisul400 r;
    QStringList l;
    r.layout().GerarRegistroHeader400(5, l);
    TZUDaTitulo& t = r.titulo();
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    t.Instrucao1 = QStringLiteral("09");
    t.DataMoraJuros = t.Vencimento().addDays(5);
    r.layout().GerarRegistroTransacao400(t, l);
    TZUDaTitulo& u = r.titulo(Decimal::parse(u"50.25"));
    u.Sacado.CEP = QStringLiteral("91010");
    u.DataMoraJuros = u.Vencimento();
    u.setDataProtesto(u.Vencimento().addDays(10));
    u.ValorDesconto = Decimal(3);
    u.DataDesconto = QDate(2025, 3, 5);
    r.layout().GerarRegistroTransacao400(u, l);
    r.layout().GerarRegistroTrailler400(l);
    ASSERT_EQ(l.size(), 4);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 400);

    // Agency 0100 and code 876543 make ten digits, filled on the left with zeros to 13.
    EXPECT_EQ(campo(l[0], 27, 13), QStringLiteral("0000100876543"));
    EXPECT_EQ(campo(l[0], 47, 30).trimmed(), QStringLiteral("LOJA EXEMPLO"));
    EXPECT_EQ(campo(l[0], 77, 11), QStringLiteral("041BANRISUL"));
    EXPECT_EQ(campo(l[0], 95, 6), QStringLiteral("010325"));

    const QString& d = l[1];
    EXPECT_EQ(campo(d, 18, 13), QStringLiteral("0000100876543"));
    // The eight digits of the number, then two check digits. The first is 10 - 1 × 2 = 8. The
    // second, over 000000018, has 8 × 2 + 1 × 3 = 19, remainder 8 modulo 11, and gives 11 - 8 = 3.
    EXPECT_EQ(campo(d, 63, 10), QStringLiteral("0000000183"));
    EXPECT_EQ(campo(d, 108, 3), QStringLiteral("101"));
    EXPECT_EQ(campo(d, 121, 19), QStringLiteral("1003250000000010000"));
    EXPECT_EQ(campo(d, 148, 2), QStringLiteral("08"));
    EXPECT_EQ(campo(d, 157, 5), QStringLiteral("23180")) << "no protest date: instruction 23 whatever it held";
    EXPECT_EQ(t.Instrucao1, QStringLiteral("09")) << "the title keeps its own instruction";
    // No interest amount was set, so these columns are blank even though the title has an interest
    // date.
    EXPECT_EQ(campo(d, 162, 12), QString(12, QLatin1Char(' ')));
    EXPECT_EQ(campo(d, 180, 13), QString(13, QLatin1Char(' '))) << "a zero discount is blanks";
    EXPECT_EQ(campo(d, 219, 16), QStringLiteral("0211222333000181"));
    // Three fields in a row: 020 is the 2 % fine in tenths, 05 the days from the due date to the
    // interest date, and 91010000 the CEP without its punctuation.
    EXPECT_EQ(campo(d, 322, 13), QStringLiteral("0200591010000"));
    // Days to protest stay blank without a protest date; the second title is protested ten days
    // after it falls due and has 10.
    EXPECT_EQ(campo(d, 370, 2), QStringLiteral("  "));
    EXPECT_EQ(campo(d, 395, 6), QStringLiteral("000002"));

    const QString& e = l[2];
    // With a protest date the instruction is 09, though this title never had Instrucao1 set. It
    // has no fine either, and the next two columns are blank where the first title has 18.
    EXPECT_EQ(campo(e, 157, 2), QStringLiteral("09"));
    EXPECT_EQ(campo(e, 159, 2), QStringLiteral("  "));
    EXPECT_EQ(campo(e, 174, 19), QStringLiteral("0503250000000000300"));
    EXPECT_EQ(campo(e, 325, 10), QStringLiteral("0091010000")) << "interest from the due date: 00; a short CEP gets zeros on the right";
    EXPECT_EQ(campo(e, 370, 2), QStringLiteral("10"));

    // 100.00 + 50.25 = 150.25, in cents. The caller passes no amount to the trailer, so the layout
    // has to come up with the total itself.
    EXPECT_EQ(campo(l[3], 28, 13), QStringLiteral("0000000015025"));
    EXPECT_EQ(campo(l[3], 395, 6), QStringLiteral("000004"));
}

TEST(BanrisulCnab400, ValorQueNaoCabeNoCampoERecusado)
{
    // diasJuros serves two dates: above zero it is the days from due date to interest, below zero
    // its absolute value is the days to protest, and zero sets neither. A null mensagem means the
    // line must be accepted.
    struct Caso {
        const char* multa;
        int diasJuros;
        const char* mensagem;
    };
    // In tenths, 99.9 is 999 and fits three columns, while 100 is 1000 and does not. Cut to three
    // digits it would read as 100, a tenth of the real fine, so the layout must throw rather than
    // truncate.
    const Caso casos[] = {
        {"99.9", 0, nullptr},
        {"100", 0, "Multa \"1000\" não cabe em 3 posições"}, // not 10.0 %
        {"0", 99, nullptr},
        {"0", 120, "Dias de juros \"120\" não cabe em 2 posições"},
        {"0", -120, "Dias de protesto \"120\" não cabe em 2 posições"}, // a protest 120 days on
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.diasJuros);
        Banrisul400 r;
        TZUDaTitulo& t = r.titulo();
        t.PercentualMulta = Decimal::parse(QString::fromLatin1(c.multa));
        if (c.diasJuros > 0)
            t.DataMoraJuros = t.Vencimento().addDays(c.diasJuros);
        if (c.diasJuros < 0)
            t.setDataProtesto(t.Vencimento().addDays(-c.diasJuros));
        QStringList l;
        if (!c.mensagem) {
            EXPECT_NO_THROW(r.layout().GerarRegistroTransacao400(t, l));
            continue;
        }
        try {
            r.layout().GerarRegistroTransacao400(t, l);
            // Records the failure and lets the loop reach the remaining cases, where FAIL would
            // leave the test.
            ADD_FAILURE() << "accepted";
        } catch (const EZUDaBoleto& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
}

TEST(BanrisulCnab400, Retorno)
{
    // Overwrites as many blanks as the value has characters, so the line stays at 400 as long as
    // no value runs past the end.
    const auto linha = [](std::initializer_list<std::pair<int, const char*>> campos) {
        QString l(400, QLatin1Char(' '));
        for (const auto& [pos, valor] : campos) {
            const QString v = QString::fromLatin1(valor);
            l.replace(pos - 1, v.size(), v);
        }
        return l;
    };
    const QString h = linha({{1, "02RETORNO"}, {27, "0100876543"}, {47, "LOJA EXEMPLO"}, {77, "041BANRISUL"},
                             {95, "050325"}, {386, "000000012"}});
    // The reason field holds one code and a blank pair, and only the code may end up in the list.
    const QString d3 = linha({{1, "1"}, {38, "SEU1"}, {63, "0000000183"}, {109, "03"}, {111, "040325"},
                              {117, "NF9"}, {147, "000000"}, {153, "0000000010000"}, {383, "10  "}});
    const QString d6 = linha({{1, "1"}, {63, "0000000291"}, {109, "06"}, {147, "100325"}, {254, "0000000010050"},
                              {296, "060325"}, {383, "10"}});
    const QStringList retorno{h, d3, d6, linha({{1, "9"}})};

    Banrisul400 r;
    r.layout().LerRetorno400(retorno);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    EXPECT_EQ(r.b.Banco().TamanhoMaximoNossoNum(), 10) << "stays 10 after a return";
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& a = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(a.NossoNumero, QStringLiteral("0000000183"));
    EXPECT_FALSE(a.Vencimento().isValid()) << "a zero due date is not read";
    EXPECT_EQ(a.MotivoRejeicaoComando, QStringList{QStringLiteral("10")});
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("10-Carteira inválida")});
    const TZUDaTitulo& c = r.b.ListadeBoletos().Objects(1);
    EXPECT_TRUE(c.MotivoRejeicaoComando.isEmpty()) << "occurrence 06 reads no reasons";
    EXPECT_EQ(c.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(c.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(c.ValorRecebido, Decimal::parse(u"100.5"));

    // Three digits of agency and nine of account.
    QStringList doze = retorno;
    // replace counts from 0, so index 26 is column 27. Thirteen characters replace thirteen and
    // the later columns do not shift. Agency 100 has to be accepted as the beneficiary's 0100.
    doze[0].replace(26, 13, QStringLiteral("100123456789 "));
    Banrisul400 x;
    x.b.Cedente().setAgencia(QStringLiteral("0100"));
    x.b.Cedente().CodigoCedente = QStringLiteral("123456789");
    x.layout().LerRetorno400(doze);
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 2);

    Banrisul400 outra;
    outra.b.Cedente().CodigoCedente = QStringLiteral("111111");
    try {
        outra.layout().LerRetorno400(retorno);
        FAIL();
    } catch (const EZUDaBoleto& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Agência\\Conta do arquivo inválido"));
    }
    QStringList errado = retorno;
    // Columns 77 to 79 are the bank code. The beneficiary code of this component still does not
    // match, yet the expected message is about the bank, so the bank has to be checked before
    // agency and account.
    errado[0].replace(76, 3, QStringLiteral("748"));
    outra.b.NomeArqRetorno = QStringLiteral("a.ret");
    try {
        outra.layout().LerRetorno400(errado);
        FAIL();
    } catch (const EZUDaBoleto& e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"a.ret\" não é um arquivo de retorno do(a) BANRISUL"));
    }
}

TEST(Banrisul, DescricaoDosMotivos)
{
    Banrisul400 r;
    using O = TZUDaTipoOcorrencia;
    struct Caso { O tipo; const char* motivo; const char* texto; };
    // The same reason reads differently by occurrence: 08 is a protest cost among tariffs and a
    // registry office among late settlements. The fallback prints two digits, so 7 gives 07 and AA
    // gives 00. For a write-off AA has a text and 00 has none, so letters must be looked up before
    // they are reduced to a number.
    const Caso casos[] = {
        {O::toRetornoRegistroRecusado, "01", "01-Código do Banco inválido"},
        {O::toRetornoInstrucaoRejeitada, "86", "86-Seu número inválido (para retorno de alteração)"},
        {O::toRetornoRegistroRecusado, "AA", "00 - Outros Motivos"},
        {O::toRetornoRegistroRecusado, "7", "07 - Outros Motivos"},
        {O::toRetornoBaixado, "AA", "Baixa por pagamento"},
        {O::toRetornoBaixado, "12", "Decurso prazo - cliente"},
        {O::toRetornoBaixado, "00", "00 - Outros Motivos"},
        {O::toRetornoDebitoTarifas, "AA", "Tarifa de formulário Pré-Impresso"},
        {O::toRetornoDebitoTarifas, "08", "Custas de protesto"},
        {O::toRetornoLiquidado, "04", "Compensação Eletrônica"},
        {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, "08", "Em Cartório"},
        {O::toRetornoRegistroConfirmado, "A4", "Sacado DDA"},
        {O::toRetornoTituloEmSer, "97", "Título em cartório"},
        {O::toRetornoLiquidado, "15", "15 - Outros Motivos"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(r.layout().CodMotivoRejeicaoToDescricao(c.tipo, QString::fromLatin1(c.motivo)), QString::fromUtf8(c.texto))
            << c.motivo;
}
