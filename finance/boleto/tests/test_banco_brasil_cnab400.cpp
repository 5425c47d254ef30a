/*
 * Checks the 400-column remittance and return of Banco do Brasil, whose records change shape with
 * the length of the agreement: 6 characters give detail type 1, 7 characters give type 7 with
 * several fields moved. Remessa is built with the agreement, filled with titles and turned into
 * lines, in which a detail is followed by its fine record. The return test goes the other way:
 * lines written by hand pass through LerRetorno, or straight to the bank class, and the resulting
 * title, errors and exceptions are compared.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBancoBrasil.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

namespace {

// pos is a column counted from 1, hence the - 1: campo(d, 63, 12) covers columns 63 to 74.
QString campo(const QString& l, int pos, int largura) { return l.mid(pos - 1, largura); }

// Empty means f ran through without an EZUDaBoleto, so a test of a refusal must find text here.
// Other exceptions escape to gtest.
QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaBoleto& e) {
        return e.message();
    }
    return {};
}

// LayoutRemessa is not set here: the remittance tests expect 400 columns without asking for them.
struct Remessa {
    TZUDaBoleto b;
    explicit Remessa(const char* convenio)
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoDoBrasil);
        b.Relogio = [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); };
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Oficina do Bairro");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.Convenio = QString::fromLatin1(convenio);
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("0");
        c.Modalidade = QStringLiteral("19");
    }
    // The default number has five characters because an agreement of 6 with wallet 17 leaves room
    // for five after it; the test with an agreement of 7 passes ten. Each call appends another
    // title to the list.
    TZUDaTitulo& titulo(const char* carteira = "17", const char* nn = "00567")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QString::fromLatin1(carteira);
        t.NossoNumero = QString::fromLatin1(nn);
        t.NumeroDocumento = QStringLiteral("NF123");
        t.SeuNumero = QStringLiteral("PED-9");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal::parse(u"1234.56"));
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.CNPJCPF = QStringLiteral("111.444.777-35");
        t.Sacado.NomeSacado = QStringLiteral("José da Silva");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.CEP = QStringLiteral("1234-567");
        t.Sacado.Cidade = QStringLiteral("Porto Alegre");
        t.Sacado.UF = QStringLiteral("RS");
        return t;
    }
    // Writes the current titles as file number 5, so a test can alter a title and call it again.
    // The split leaves an empty string after the final CRLF, which removeLast discards before the
    // widths are checked.
    QStringList linhas()
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        b.NomeArqRemessa = QStringLiteral("bb.rem");
        b.GerarRemessaStream(5, buf);
        const QString texto = QString::fromLatin1(buf.data());
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
        QStringList ls = texto.split(QStringLiteral("\r\n"));
        ls.removeLast();
        for (const QString& l : ls)
            EXPECT_EQ(l.size(), 400) << l.left(20).toStdString();
        return ls;
    }
};

} // namespace

TEST(BancoBrasilCnab400, RemessaConvenioDe6)
{
    Remessa r("654321");
    r.titulo();
    const QStringList ls = r.linhas();
    ASSERT_EQ(ls.size(), 4); // header, detail, fine, trailer
    const QString& h = ls[0];
    EXPECT_EQ(campo(h, 1, 26), QStringLiteral("01REMESSA01COBRANCA       "));
    // Agency 1234, digit 5, account padded to eight as 00098765, digit 0.
    EXPECT_EQ(campo(h, 27, 14), QStringLiteral("12345000987650"));
    EXPECT_EQ(campo(h, 41, 6), QStringLiteral("654321"));
    EXPECT_EQ(campo(h, 77, 18), QStringLiteral("001BANCODOBRASIL  "));
    EXPECT_EQ(campo(h, 95, 13), QStringLiteral("1003250000005"));
    EXPECT_EQ(campo(h, 108, 287), QString(287, QLatin1Char(' ')));
    EXPECT_EQ(campo(h, 395, 6), QStringLiteral("000001"));

    // The nosso número digit at column 74 agrees with modulo 11 over 65432100567: weights 2 to 9
    // repeating from the right sum to 149, 149 mod 11 = 6 and 11 - 6 = 5.
    const QString& d = ls[1];
    EXPECT_EQ(campo(d, 1, 17), QStringLiteral("10211222333000181"));
    EXPECT_EQ(campo(d, 18, 14), QStringLiteral("12345000987650"));
    EXPECT_EQ(campo(d, 32, 6), QStringLiteral("654321"));
    EXPECT_EQ(campo(d, 38, 25).trimmed(), QStringLiteral("PED-9"));
    // Wallet 17 with a 6-character agreement: agreement 6 + number 5, then its digit.
    EXPECT_EQ(campo(d, 63, 12), QStringLiteral("654321005675"));
    EXPECT_EQ(campo(d, 86, 3), QStringLiteral("019"));
    EXPECT_EQ(campo(d, 89, 13), QString(13, QLatin1Char('0')));
    EXPECT_EQ(campo(d, 107, 4), QStringLiteral("1701"));
    EXPECT_EQ(campo(d, 111, 10), QStringLiteral("NF123     "));
    EXPECT_EQ(campo(d, 121, 19), QStringLiteral("1003250000000123456"));
    EXPECT_EQ(campo(d, 140, 11), QStringLiteral("0010000 01N"));
    EXPECT_EQ(campo(d, 151, 6), QStringLiteral("010325"));
    EXPECT_EQ(campo(d, 174, 6), QStringLiteral("000000"));
    EXPECT_EQ(campo(d, 219, 16), QStringLiteral("0100011144477735"));
    // In capitals but with the accent kept, unlike the name in the 240 file header.
    EXPECT_EQ(campo(d, 235, 37).trimmed(), QStringLiteral("JOSÉ DA SILVA"));
    // Street and number are joined with commas, and the one after the number stays though nothing
    // follows it.
    EXPECT_EQ(campo(d, 275, 40).trimmed(), QStringLiteral("RUA A, 10,"));
    EXPECT_EQ(campo(d, 327, 8), QStringLiteral(" 1234567")); // seven digits: a leading blank
    EXPECT_EQ(campo(d, 335, 17), QStringLiteral("PORTO ALEGRE   RS"));
    EXPECT_EQ(campo(d, 392, 3), QStringLiteral("   ")); // no protest: two blanks; type 1 has no payment flag
    EXPECT_EQ(campo(d, 395, 6), QStringLiteral("000002"));

    const QString& m = ls[2];
    // No fine: after 5 and 99 comes code 9, with a zero date and amount and three blanks for the
    // write-off days. The record is written even so, which is why one title takes two lines.
    EXPECT_EQ(campo(m, 1, 25), QStringLiteral("5999000000000000000000   "));
    EXPECT_EQ(campo(m, 395, 6), QStringLiteral("000003"));
    EXPECT_EQ(ls[3], QStringLiteral("9") + QString(393, QLatin1Char(' ')) + QStringLiteral("000004"));
}

TEST(BancoBrasilCnab400, RemessaConvenioDe7)
{
    Remessa r("7654321");
    TZUDaTitulo& t = r.titulo("17", "0000000042");
    t.TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor;
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    t.DataMulta = QDate(2025, 3, 11);
    // Thirty days after the due date of 10 March, which the fine record shows as 030.
    t.DataBaixa = QDate(2025, 4, 9);
    r.titulo("11", "0000000099"); // and the default: no divergent amount
    const QStringList ls = r.linhas();
    ASSERT_EQ(ls.size(), 6);
    // An agreement of 7 does not fit columns 41 to 46, so these hold zeros and it goes to column
    // 130.
    EXPECT_EQ(campo(ls[0], 41, 6), QStringLiteral("000000"));
    EXPECT_EQ(campo(ls[0], 130, 7), QStringLiteral("7654321"));
    const QString& d = ls[1];
    EXPECT_EQ(campo(d, 1, 1), QStringLiteral("7"));
    EXPECT_EQ(campo(d, 32, 7), QStringLiteral("7654321"));
    // One column further right than in type 1, because the agreement before it is one character
    // longer.
    EXPECT_EQ(campo(d, 39, 25).trimmed(), QStringLiteral("PED-9"));
    // Agreement and ten-digit number fill the 17 columns, with no check digit after them as there
    // is for an agreement of 6.
    EXPECT_EQ(campo(d, 64, 17), QStringLiteral("76543210000000042"));
    EXPECT_EQ(campo(d, 81, 4), QStringLiteral("0000"));
    EXPECT_EQ(campo(d, 92, 3), QStringLiteral("019"));
    EXPECT_EQ(campo(d, 95, 7), QStringLiteral("0000000"));
    // S comes from tpAceita_Qualquer_Valor; the second title, left at the default, gets N in the
    // same column.
    EXPECT_EQ(campo(d, 394, 1), QStringLiteral("S"));
    // The fine, percentage with its date, and the write-off days.
    EXPECT_EQ(campo(ls[2], 1, 25), QStringLiteral("5992110325000000000200030"));
    // Wallet 11: no nosso número.
    EXPECT_EQ(campo(ls[3], 64, 17), QString(17, QLatin1Char('0')));
    EXPECT_EQ(campo(ls[3], 394, 1), QStringLiteral("N"));
    EXPECT_EQ(campo(ls[4], 395, 6), QStringLiteral("000005"));
    EXPECT_EQ(campo(ls[5], 395, 6), QStringLiteral("000006"));
}

TEST(BancoBrasilCnab400, InstrucoesEProtesto)
{
    // f is what columns 157 to 160 must hold, the two instruction codes, and p the days in columns
    // 392 and 393. A diasProtesto of -1 leaves the protest date unset.
    struct Caso {
        const char* nome; const char* i1; const char* i2; int diasProtesto; TZUDaTipoOcorrencia tipo;
        const char* f; const char* p;
    };
    using O = TZUDaTipoOcorrencia;
    // Five days go out as code 05 in the first place with the days blank; ten days use 06 in the
    // second place and write 10 in the days columns. Instructions 88 and 06 come out as 88 and 00.
    // The limit change and the write-off send 0000, the former even though its title carries 09
    // and 03.
    const Caso casos[] = {
        {"protesto em 5 dias corridos", "", "", 5, O::toRemessaRegistrar, "0500", "  "},
        {"protesto em 10 dias corridos", "", "", 10, O::toRemessaRegistrar, "0006", "10"},
        {"negativacao", "88", "06", -1, O::toRemessaRegistrar, "8800", "00"},
        {"baixa com prazo limite", "09", "03", -1, O::toRemessaAlterarPrazoLimiteRecebimento, "0000", "  "},
        {"sem protesto na baixa", "", "", -1, O::toRemessaBaixar, "0000", "00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Remessa r("654321");
        TZUDaTitulo& t = r.titulo();
        t.Instrucao1 = QString::fromLatin1(c.i1);
        t.Instrucao2 = QString::fromLatin1(c.i2);
        if (c.diasProtesto > 0)
            t.setDataProtesto(t.Vencimento().addDays(c.diasProtesto));
        t.OcorrenciaOriginal.Tipo = c.tipo;
        t.DataLimitePagto = QDate(2025, 3, 20);
        const QString d = r.linhas()[1];
        EXPECT_EQ(campo(d, 157, 4), QString::fromLatin1(c.f));
        EXPECT_EQ(campo(d, 392, 2), QString::fromLatin1(c.p));
        // The record takes the instructions it needs; the title keeps what it was given.
        EXPECT_EQ(t.Instrucao1, QString::fromLatin1(c.i1));
        EXPECT_EQ(t.Instrucao2, QString::fromLatin1(c.i2));
        if (c.tipo == O::toRemessaAlterarPrazoLimiteRecebimento) {
            EXPECT_EQ(campo(d, 174, 6), QStringLiteral("010000")); // ten days to the limit, then 000
        }
    }
    // 120 days do not fit the field's two digits: the title is refused, never sent as 12.
    {
        Remessa longa("654321");
        // titulo() appends on each call, so this makes two titles and puts the protest date on
        // one, using the due date of the other. Both fall due on 10 March, so the distance is 120
        // days.
        longa.titulo().setDataProtesto(longa.titulo().Vencimento().addDays(120));
        EXPECT_TRUE(mensagemDe([&] { longa.linhas(); }).endsWith(QStringLiteral(": Dias de protesto \"120\" não cabe em 2 posições")))
            << mensagemDe([&] { longa.linhas(); }).toStdString();
    }
    Remessa r("654321");
    TZUDaTitulo& t = r.titulo();
    t.Instrucao1 = QStringLiteral("09");
    t.Instrucao2 = QStringLiteral("09");
    EXPECT_TRUE(mensagemDe([&] { r.linhas(); }).endsWith(QStringLiteral(": A Instrução1 não pode ser igual a Instrução2.")));

    Remessa desc("654321");
    TZUDaTitulo& td = desc.titulo();
    // No DataDesconto is set, so the discount date columns take 777777 instead of a date; without
    // a discount they hold zeros.
    td.ValorDesconto = Decimal(5);
    td.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11222333000181");
    td.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
    td.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Garantidora");
    const QString d = desc.linhas()[1];
    EXPECT_EQ(campo(d, 174, 6), QStringLiteral("777777"));
    EXPECT_EQ(campo(d, 82, 1), QStringLiteral("A"));
    EXPECT_EQ(campo(d, 352, 40).trimmed(), QStringLiteral("GARANTIDORA CNPJ11222333000181"));
    // Added after a first file was generated: the message takes over the 40 columns that held the
    // guarantor.
    td.Mensagem << QStringLiteral("Pagar até o vencimento");
    EXPECT_EQ(campo(desc.linhas()[1], 352, 40).trimmed(), QStringLiteral("PAGAR ATÉ O VENCIMENTO"));
}

namespace {

// Builds a return record of 400 blanks and overwrites it at the given columns, counted from 1. A
// text running past the end would lengthen the line, so the fields have to fit.
QString linha(std::initializer_list<std::pair<int, const char*>> campos)
{
    QString l(400, QLatin1Char(' '));
    for (const auto& [pos, texto] : campos) {
        const QString t = QString::fromLatin1(texto);
        l.replace(pos - 1, t.size(), t);
    }
    return l;
}

} // namespace

TEST(BancoBrasilCnab400, RetornoLido)
{
    struct Caso { const char* convenio; QString header; QString detalhe; const char* nossoNumero; const char* seuNumero; };
    const QString header6 = linha({{1, "02RETORNO01COBRANCA"}, {27, "12345000987650"}, {41, "654321"},
                                   {47, "OFICINA DO BAIRRO"}, {77, "001BANCODOBRASIL"}, {95, "150325"}, {101, "0000042"}});
    // With an agreement of 7 the return header has zeros at column 41 and the agreement at 150,
    // not at 130 as in the remittance.
    const QString header7 = linha({{1, "02RETORNO01COBRANCA"}, {27, "12345000987650"}, {41, "000000"},
                                   {47, "OFICINA DO BAIRRO"}, {77, "001BANCODOBRASIL"}, {95, "150325"}, {101, "0000042"},
                                   {150, "7654321"}});
    // Column 63 holds the agreement and the five-digit number, 107 wallet 17 with occurrence 06,
    // and 182 the charge of 2.50 in cents.
    const QString detalhe6 = linha({{1, "1"}, {38, "PED-9"}, {63, "65432100567"}, {81, "00"}, {107, "1706"},
                                    {111, "140325"}, {117, "NF123"}, {147, "100325"}, {153, "0000000123456"},
                                    {176, "170325"}, {182, "0000250"}, {254, "0000000123456"}});
    const QString detalhe7 = linha({{1, "7"}, {39, "PED-9"}, {64, "76543210000000042"}, {81, "4"}, {87, "00"},
                                    {107, "1702"}, {111, "140325"}, {117, "NF123"}, {147, "100325"},
                                    {153, "0000000123456"}});
    const Caso casos[] = {
        {"654321", header6, detalhe6, "00567", "PED-9"}, // wallet 17 with 6 characters: 5 digits from 69
        {"7654321", header7, detalhe7, "0000000042", "PED-9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.convenio);
        Remessa r(c.convenio);
        QByteArray bytes = (c.header + QStringLiteral("\r\n") + c.detalhe + QStringLiteral("\r\n")
                            + linha({{1, "9"}, {395, "000003"}}) + QStringLiteral("\r\n")).toLatin1();
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        r.b.LerRetorno(&buf);
        EXPECT_EQ(r.b.NumeroArquivo, 42);
        EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 15));
        EXPECT_EQ(r.b.Banco().TamanhoMaximoNossoNum(), 10);
        ASSERT_EQ(r.b.ListadeBoletos().Count(), 1);
        const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
        EXPECT_EQ(t.NossoNumero, QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(t.SeuNumero.trimmed(), QString::fromLatin1(c.seuNumero));
        EXPECT_EQ(t.Carteira, QStringLiteral("17"));
        EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF123"));
        EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
        EXPECT_EQ(t.ValorDocumento(), Decimal::parse(u"1234.56"));
        EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    }
    // Convenio 6: a settlement with its code and the bank's own description.
    Remessa r("654321");
    // The bank class is called directly below, without LerRetorno, so the layout is set by hand.
    r.b.LayoutRemessa = TZUDaLayoutRemessa::c400;
    QString pago = detalhe6;
    // Index 80 is column 81, the reason field. The title is still read: its reason becomes 00, one
    // error is recorded and the settlement values arrive.
    pago.replace(80, 2, QStringLiteral("XY")); // a reason of letters is that line's fault, not the file's
    r.b.Banco().BancoClass().LerRetorno400({header6, pago, linha({{1, "9"}})});
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoLiquidado);
    // The leading zero is dropped from the code but kept in the description.
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("6"));
    EXPECT_EQ(t.CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"2.50"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"1234.56"));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    EXPECT_EQ(r.b.ErrosRetorno.size(), 1);

    // Another agency is refused; another bank names the file.
    Remessa outra("654321");
    // The header says agency 1234, so this assignor does not match the file.
    outra.b.Cedente().setAgencia(QStringLiteral("4321"));
    EXPECT_FALSE(mensagemDe([&] { outra.b.Banco().BancoClass().LerRetorno400({header6, detalhe6, linha({{1, "9"}})}); }).isEmpty());
    QString h341 = header6;
    // Index 76 is column 77, the bank number. outra still has the wrong agency, yet the expected
    // message is the one about the bank, so that check has to come first.
    h341.replace(76, 3, QStringLiteral("341"));
    outra.b.NomeArqRetorno = QStringLiteral("ret.txt");
    EXPECT_EQ(mensagemDe([&] { outra.b.Banco().BancoClass().LerRetorno400({h341, detalhe6, linha({{1, "9"}})}); }),
              QStringLiteral("ret.txt não é um arquivo de retorno do Banco do Brasil"));
}
