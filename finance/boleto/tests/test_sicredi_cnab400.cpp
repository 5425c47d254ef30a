/*
 * Checks the 400-column remittance and return of the Sicredi layout by cutting fields out of the
 * lines and comparing them with literals. A Remessa holds a component with a fixed clock and
 * beneficiary; titulo() adds a title to its list, the test changes what its case needs, and
 * linhas() has the layout write that title's records. The return test goes the other way: it
 * composes 400-column lines, hands them to the reader and looks at the titles, dates and errors
 * left in the component. Bank, clock and beneficiary must be set before writing, since the records
 * draw on them.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBancoSicredi.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

namespace {

// Field at a 1-based position, as the layout tables give it.
QString campo(const QString& linha, int pos, int tam) { return linha.mid(pos - 1, tam); }

// One instance is one independent component, so titles and settings of a case do not reach the
// next. linhas() writes a title's records with no header before them, which is why the first one
// carries sequence 000001 and not 000002.
struct Remessa {
    TZUDaBoleto b;
    Remessa()
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobSicred);
        // Header and detail both write the current date, so the clock is pinned: 01/03/2025
        // becomes 20250301 at 95 of the header and at 63 of the detail. With the real clock those
        // comparisons would break the next day.
        b.Relogio = [] { return QDateTime(QDate(2025, 3, 1), QTime(9, 30)); };
        b.Cedente().setAgencia(QStringLiteral("0100"));
        b.Cedente().AgenciaDigito = QStringLiteral("45");
        b.Cedente().CodigoCedente = QStringLiteral("54321");
        b.Cedente().setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // The cast to a reference throws std::bad_cast if the collection type selects another layout
    // class, so a wrong setup fails at once.
    TZUDaBancoSicredi& layout() { return dynamic_cast<TZUDaBancoSicredi&>(b.Banco().BancoClass()); }
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // The year of this date, not the clock's, enters the bank number: 2024 gives the leading
        // 24 of 242000013.
        t.DataDocumento = QDate(2024, 5, 2);
        t.NossoNumero = QStringLiteral("00001");
        t.NumeroDocumento = QStringLiteral("NF123");
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(150));
        t.Sacado.NomeSacado = QStringLiteral("José da Silva");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.Cidade = QStringLiteral("Porto Alegre");
        t.Sacado.UF = QStringLiteral("RS");
        t.Sacado.CEP = QStringLiteral("90010-000");
        return t;
    }
    QStringList linhas(TZUDaTitulo& t)
    {
        QStringList l;
        layout().GerarRegistroTransacao400(t, l);
        return l;
    }
};

} // namespace

TEST(SicrediCnab400, CabecalhoETrailer)
{
    Remessa r;
    QStringList l;
    r.layout().GerarRegistroHeader400(37, l);
    r.layout().GerarRegistroTrailler400(l);
    ASSERT_EQ(l.size(), 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 400);
    EXPECT_EQ(campo(l[0], 1, 26), QStringLiteral("01REMESSA01COBRANCA       "));
    // Beneficiary code at 27-31, then the CNPJ at 32-45 with its punctuation stripped.
    EXPECT_EQ(campo(l[0], 27, 19), QStringLiteral("5432111222333000181"));
    EXPECT_EQ(campo(l[0], 77, 18), QStringLiteral("748SICREDI        "));
    EXPECT_EQ(campo(l[0], 95, 8), QStringLiteral("20250301"));
    EXPECT_EQ(campo(l[0], 111, 7), QStringLiteral("0000037"));
    // 391-394 hold 2.00 and 395-400 the sequence, which starts at 000001 on the header.
    EXPECT_EQ(campo(l[0], 391, 10), QStringLiteral("2.00000001"));
    // Record type 9, a 1, the bank number 748 and the beneficiary code. The trailer takes its
    // sequence from the lines already in the list: one before it, so 000002.
    EXPECT_EQ(campo(l[1], 1, 10), QStringLiteral("9174854321"));
    EXPECT_EQ(campo(l[1], 395, 6), QStringLiteral("000002"));
}

// Without a Modalidade the title goes out in form A. One record is read field by field, then the
// protest field is tried again with other day counts.
TEST(SicrediCnab400, DetalheModalidadeA)
{
    Remessa r;
    TZUDaTitulo& t = r.titulo();
    t.setDataProtesto(QDate(2025, 3, 13));
    t.Aceite = TZUDaAceiteTitulo::atSim;
    t.EspecieDoc = QStringLiteral("DR");
    const QStringList l = r.linhas(t);
    ASSERT_EQ(l.size(), 1);
    const QString& d = l[0];
    EXPECT_EQ(d.size(), 400);
    EXPECT_EQ(campo(d, 1, 6), QStringLiteral("1AAA  "));
    EXPECT_EQ(campo(d, 21, 16), QStringLiteral("0000000000000000")) << "dates never set are zeros";
    // Year 24, a 2, the number 00001 and a check digit. Modulo 11 with weights 2 to 9 from the
    // right over 0100, 45, 54321 and 24200001 sums 206, which leaves 8, and 11 - 8 = 3.
    EXPECT_EQ(campo(d, 48, 9), QStringLiteral("242000013"));
    EXPECT_EQ(campo(d, 63, 8), QStringLiteral("20250301"));
    EXPECT_EQ(campo(d, 109, 2), QStringLiteral("01"));
    EXPECT_EQ(campo(d, 111, 10), QStringLiteral("NF123     "));
    EXPECT_EQ(campo(d, 121, 6), QStringLiteral("100325"));
    // Amounts take 13 digits in cents: 150.00 is 15000 filled with zeros on the left.
    EXPECT_EQ(campo(d, 127, 13), QStringLiteral("0000000015000"));
    // 149 is the species letter and 150 the acceptance: DR becomes B and atSim becomes S.
    EXPECT_EQ(campo(d, 149, 2), QStringLiteral("BS"));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DR")) << "the record takes the bank's letter, the title keeps its species";
    EXPECT_EQ(campo(d, 157, 4), QStringLiteral("0603"));
    // 1 for a person, a 0, then the CPF filled with zeros to 14 digits.
    EXPECT_EQ(campo(d, 219, 16), QStringLiteral("1000012345678909"));
    // Name and address lose their accents and go to capitals, unlike the message record, which
    // keeps accented letters.
    EXPECT_EQ(campo(d, 235, 40).trimmed(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(campo(d, 275, 40).trimmed(), QStringLiteral("RUA A,10,CENTRO,PORTO ALEGRE,RS"));
    EXPECT_EQ(campo(d, 327, 8), QStringLiteral("90010000"));
    EXPECT_EQ(campo(d, 395, 6), QStringLiteral("000001"));

    // An empty esperado stands for an expected refusal; the loop tells it by the terminator in the
    // first character.
    struct Caso { int dias; const char* esperado; };
    // 120 days do not fit the two digits: refused, never sent as 12.
    const Caso protestos[] = {{3, "0603"}, {2, "0000"}, {99, "0699"}, {120, ""}};
    // Two days after the due date give 0000, neither instruction nor days, while three give 06 and
    // 03. The 99 days are the most that two digits hold.
    for (const auto& c : protestos) {
        Remessa x;
        TZUDaTitulo& p = x.titulo();
        p.setDataProtesto(p.Vencimento().addDays(c.dias));
        if (*c.esperado) {
            EXPECT_EQ(campo(x.linhas(p)[0], 157, 4), QString::fromLatin1(c.esperado)) << c.dias;
            continue;
        }
        try {
            (void)x.linhas(p);
            // Reached when nothing was thrown; without it a 120-day title that got written would
            // pass unnoticed.
            ADD_FAILURE() << "written";
        } catch (const EZUDaBoleto& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Dias de protesto \"120\" não cabe em 2 posições"));
        }
    }
}

TEST(SicrediCnab400, DetalheModalidadeC)
{
    Remessa r;
    // Modalidade 3 switches the detail to form C, which moves or blanks several fields of form A.
    r.b.Cedente().Modalidade = QStringLiteral("3");
    TZUDaTitulo& t = r.titulo();
    // Set to show that it is left out: 206-218 stay zeros in this form.
    t.ValorAbatimento = Decimal(5);
    const QString d = r.linhas(t)[0];
    EXPECT_EQ(d.size(), 400);
    EXPECT_EQ(campo(d, 1, 3), QStringLiteral("1C "));
    EXPECT_EQ(campo(d, 57, 15), QStringLiteral(" B             "));
    EXPECT_EQ(campo(d, 150, 1), QStringLiteral(" "));
    // Blanks here, where form A writes 0000 or the instruction and its days.
    EXPECT_EQ(campo(d, 157, 4), QStringLiteral("    "));
    EXPECT_EQ(campo(d, 206, 13), QStringLiteral("0000000000000"));
    EXPECT_EQ(campo(d, 220, 1), QStringLiteral(" "));
    EXPECT_EQ(campo(d, 275, 40).trimmed(), QStringLiteral("RUA A,10,CENTRO"));
    // City in 25 columns and state in the next two, so the address at 275 stops at the district
    // instead of running on to the city as in form A.
    EXPECT_EQ(campo(d, 335, 27), QStringLiteral("PORTO ALEGRE             RS"));
    EXPECT_EQ(campo(d, 362, 5), QStringLiteral("00000"));
}

// Gives one title everything that adds a record and expects the types 1, 2, 5, 5, 6, 7 and 8 in
// that order. Taking the guarantor's state away then drops one of them.
TEST(SicrediCnab400, RegistrosOpcionais)
{
    {
        Remessa r;
        TZUDaTitulo& t = r.titulo();
        t.Mensagem = {QStringLiteral("Não receber após o vencimento")};
        t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaBaixar;
        EXPECT_EQ(r.linhas(t).size(), 1) << "no message record on a write-off";
    }
    Remessa r;
    r.b.Cedente().Modalidade = QStringLiteral("3");
    r.b.Cedente().PIX.Chave = QStringLiteral("loja@exemplo.com");
    TZUDaTitulo& t = r.titulo();
    t.Mensagem = {QStringLiteral("Linha um")};
    // A record 5 has room for four lines, so the fifth opens a second record.
    t.Informativo = {QStringLiteral("i1"), QStringLiteral("i2"), QStringLiteral("i3"), QStringLiteral("i4"), QStringLiteral("i5")};
    t.ValorDesconto2 = Decimal(10);
    // This date is written as no date: the field at 55 is six zeros followed by the 13-digit
    // amount, 10.00 as 0000000001000.
    t.DataDesconto2 = QDate(1999, 12, 31);
    t.QrCode.txId = QStringLiteral("TX1");
    auto& av = t.Sacado.SacadoAvalista;
    av.NomeAvalista = QStringLiteral("Avalista");
    av.CNPJCPF = QStringLiteral("11222333000181");
    av.Logradouro = QStringLiteral("Rua B");
    av.CEP = QStringLiteral("90000-000");
    av.Cidade = QStringLiteral("Canoas");
    av.UF = QStringLiteral("RS");
    QStringList l = r.linhas(t);
    ASSERT_EQ(l.size(), 7);
    // The sequence runs on through the optional records, so adding or dropping one renumbers those
    // after it.
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(campo(l[i], 395, 6), QString::number(i + 1).rightJustified(6, QLatin1Char('0'))) << i;
    }
    EXPECT_EQ(campo(l[0], 6, 1), QStringLiteral("H"));
    EXPECT_EQ(campo(l[1], 1, 1), QStringLiteral("2"));
    EXPECT_EQ(campo(l[1], 22, 80).trimmed(), QStringLiteral("LINHA UM"));
    EXPECT_EQ(campo(l[1], 102, 240).trimmed(), QString());
    EXPECT_EQ(campo(l[2], 1, 21), QStringLiteral("5E543210242000013 C01"));
    EXPECT_EQ(campo(l[3], 19, 3), QStringLiteral("A05"));
    EXPECT_EQ(campo(l[3], 22, 2), QStringLiteral("I5"));
    // Slots are 82 columns apart, two for the number and 80 for the text. The slot after i5 is
    // numbered 06 although there is no sixth line.
    EXPECT_EQ(campo(l[3], 102, 2), QStringLiteral("06"));
    EXPECT_EQ(campo(l[4], 1, 1), QStringLiteral("6"));
    EXPECT_EQ(campo(l[4], 2, 15), QStringLiteral("      242000013"));
    EXPECT_EQ(campo(l[5], 1, 1), QStringLiteral("7"));
    EXPECT_EQ(campo(l[5], 55, 19), QStringLiteral("0000000000000001000"));
    EXPECT_EQ(campo(l[6], 1, 18), QStringLiteral("8242000013       H"));
    // The id is pushed to the right end of its 35 columns, with blanks on the left.
    EXPECT_EQ(campo(l[6], 41, 35), QStringLiteral("TX1").rightJustified(35, QLatin1Char(' ')));
    // Accented letters are kept as they are; only a to z are raised.
    av.UF.clear();
    t.Mensagem = {QStringLiteral("Não")};
    l = r.linhas(t);
    EXPECT_EQ(l.size(), 6) << "a guarantor without UF gets no record 6";
    EXPECT_EQ(campo(l[1], 22, 3), QStringLiteral("NãO"));
}

TEST(SicrediCnab400, Retorno)
{
    // Starts from 400 blanks and overlays each value at its 1-based position. Replacing as many
    // characters as the value has keeps the length at 400, provided the value ends by column 400.
    const auto linha = [](std::initializer_list<std::pair<int, const char*>> campos) {
        QString l(400, QLatin1Char(' '));
        for (const auto& [pos, valor] : campos) {
            const QString v = QString::fromLatin1(valor);
            l.replace(pos - 1, v.size(), v);
        }
        return l;
    };
    const QString cabecalho = linha({{1, "02RETORNO01COBRANCA"}, {27, "54321"}, {32, "00012345678909"},
                                     {77, "748SICREDI"}, {95, "20250305"}, {111, "0000042"}});
    const QString d1 = linha({{1, "1"}, {14, "A"}, {48, "242000013"}, {109, "06"}, {111, "050325"},
                              {117, "NF123"}, {147, "100325"}, {153, "0000000015000"}, {175, "B"},
                              {254, "0000000014950"}, {319, "0000"}, {329, "20250306"}});
    const QString d8 = linha({{1, "8"}, {21, "TXID1"}, {57, "https://pix.exemplo/1"}, {135, "000201EMV"}});
    const QString d2 = linha({{1, "2"}});
    // Carries a letter inside the amount at 153-165, the faulty input of this return.
    const QString d19 = linha({{1, "1"}, {14, "3"}, {48, "242000021"}, {109, "19"}, {153, "00000000001X0"}, {295, "A"}});
    // The order matters: a record 8 belongs to the record 1 before it, so the first d8 has no
    // title to go to and the second completes d1 even with d2 in between.
    const QStringList retorno{cabecalho, d8, d1, d2, d8, d19, linha({{1, "9"}})};

    Remessa r;
    r.layout().LerRetorno400(retorno);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    EXPECT_EQ(r.b.NumeroArquivo, 42);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    EXPECT_EQ(r.b.Cedente().CNPJCPF(), QStringLiteral("11.222.333/0001-81")) << "the beneficiary stays unless asked";
    // Reading numbers of eight and nine digits leaves the layout's own width at 5.
    EXPECT_EQ(r.b.Banco().TamanhoMaximoNossoNum(), 5);

    const TZUDaTitulo& a = r.b.ListadeBoletos().Objects(0);
    // Wallet A at position 14 drops the check digit, so 242000013 is read as 24200001.
    EXPECT_EQ(a.NossoNumero, QStringLiteral("24200001"));
    EXPECT_EQ(a.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(a.EspecieDoc, QStringLiteral("DR"));
    EXPECT_EQ(a.SeuNumero.trimmed(), QStringLiteral("NF123"));
    EXPECT_EQ(a.ValorRecebido, Decimal::parse(u"149.5"));
    EXPECT_EQ(a.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(a.DataOcorrencia, QDate(2025, 3, 5));
    EXPECT_EQ(a.MotivoRejeicaoComando, QStringList{QStringLiteral("00")}) << "later 00 codes are left out";
    EXPECT_EQ(a.QrCode.txId.trimmed(), QStringLiteral("TXID1")) << "a record 8 before any 1 is ignored, the one after is read";
    EXPECT_EQ(a.QrCode.emv.trimmed(), QStringLiteral("000201EMV"));

    const TZUDaTitulo& c = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(c.NossoNumero, QStringLiteral("242000021")) << "another wallet reads all nine";
    EXPECT_FALSE(c.Vencimento().isValid());
    EXPECT_EQ(c.MotivoRejeicaoComando, QStringList{QStringLiteral("A")});
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(c.ValorDocumento(), Decimal(0)) << "a non-digit amount reads as 0";
    // The bad amount is noted and reading goes on. d19 is the sixth line, and its title stays in
    // the list.
    ASSERT_EQ(r.b.ErrosRetorno.size(), 1);
    EXPECT_TRUE(r.b.ErrosRetorno.first().startsWith(QStringLiteral("Linha 6:"))) << r.b.ErrosRetorno.first().toStdString();

    // Asked to, the file's beneficiary replaces ours: a CPF with three leading zeros is a CPF.
    Remessa lendo;
    lendo.b.LeCedenteRetorno = true;
    lendo.layout().LerRetorno400(retorno);
    EXPECT_EQ(lendo.b.Cedente().CNPJCPF(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(lendo.b.Cedente().TipoInscricao, TZUDaPessoa::pFisica);

    Remessa outro;
    outro.b.Cedente().CodigoCedente = QStringLiteral("11111");
    try {
        outro.layout().LerRetorno400(retorno);
        FAIL();
    } catch (const EZUDaBoleto& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }
    // A beneficiary's document that is no CNPJ nor CPF: the component's reader says so as its own refusal.
    {
        Remessa invalido;
        invalido.b.LeCedenteRetorno = true;
        QStringList comDocumento = retorno;
        // Index 31 is column 32. Only the last digit changes, from 1 to 2, which breaks the CNPJ's
        // check digits.
        comDocumento[0].replace(31, 14, QStringLiteral("11222333000182"));
        // This case goes through LerRetorno with the bytes of a whole file, not through the layout
        // with ready lines. The buffer works on this array, which therefore has to outlive it.
        QByteArray bytes = comDocumento.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        try {
            invalido.b.LerRetorno(&buf);
            ADD_FAILURE() << "read a file whose beneficiary document is invalid";
        } catch (const EZUDaBoleto& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("CPF inválido"))) << e.message().toStdString();
        }
    }
    QStringList errado = retorno;
    // This component still has the code 11111 that was refused above, yet the message is about the
    // bank: the bank number is checked before the beneficiary.
    errado[0].replace(76, 3, QStringLiteral("001"));
    outro.b.NomeArqRetorno = QStringLiteral("ret.crt");
    try {
        outro.layout().LerRetorno400(errado);
        FAIL();
    } catch (const EZUDaBoleto& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ret.crt não é um arquivo de retorno do Sicredi"));
    }
}
