/*
 * Checks the BRB billing layout end to end: the 25-digit key inside the barcode, the remittance
 * file and the return file. The fixture fills in one fixed beneficiary so that expected keys and
 * lines can be written as literals, and tests add titles to its component before generating a
 * file. Failures are checked by their message text, caught through mensagemDe. Column numbers
 * given to campo and registro count from 1, while Qt calls such as mid and replace count from 0.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoBRB.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// These values are spelled out in the expected keys and lines: three zeros, branch 208, account
// 604571, digit 7 and modality 1 make the key's opening 00020860457171. Changing one here means
// recalculating those literals, check digits included.
struct BRB : Componente {
    BRB()
        : Componente(TZUDaTipoCobranca::cobBRB)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo");
        c.setAgencia(QStringLiteral("208"));
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(QStringLiteral("604571"));
        c.ContaDigito = QStringLiteral("7");
        c.Modalidade = QStringLiteral("1");
    }
    // Takes the short sequential, not the complete number. The layout pads 52 to 000052, then puts
    // the modality before it and the bank code and two check digits after it, giving 100005207021.
    TZUDaTitulo& titulo(const char* nossoNumero = "52")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloDeTeste(t, "Brasilia", "DF", "70000-000");
        return t;
    }
    TZUDaBancoBRB& brb() { return layout<TZUDaBancoBRB>(); }
};

} // namespace

TEST(BRB, ChaveCodigoDeBarrasECampos)
{
    struct Caso {
        const char* nossoNumero;
        const char* chave;
    };
    // 52: sums 48 and 263, digits 21; 15: the remainder 1 moves the first digit from 8 to 9.
    const Caso casos[] = {{"52", "0002086045717100005207021"}, {"15", "0002086045717100001507098"}};
    for (const Caso& c : casos) {
        BRB r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        const QString chave = QString::fromLatin1(c.chave);
        EXPECT_EQ(r.brb().MontarChaveASBACE(t), chave);
        // Digits for 52: weights 2 and 1 alternate over 23 digits, two-digit products are reduced
        // to their digit sum, and 48 gives 10 - 8 = 2. With that 2 appended, weights 2 to 7 from
        // the right give 263, which leaves 10, so the second is 11 - 10 = 1. For 15 the first
        // digit starts as 8 and the sum 265 leaves 1; raised to 9, the sum is 267, which leaves 3
        // and gives 8, hence 98.
        EXPECT_EQ(TZUDaBancoBRB::CalculaDigitosChaveASBACE(chave.left(23)), chave.right(2));
        EXPECT_EQ(r.brb().MontarCampoNossoNumero(t), chave.mid(13, 12));
        const QString barras = r.brb().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("070"), t.Vencimento(), QStringLiteral("15000"), chave));
        conferir(barras, r.brb().MontarLinhaDigitavel(barras, t));
    }
    BRB r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.brb().MontarCampoCodigoCedente(t), QStringLiteral("000-208.604.571-7"));

    // Modality 3 still goes into the key.
    r.b.Cedente().Modalidade = QStringLiteral("3");
    // Index 13 is the first digit after the zeros, branch and account, which is where the modality
    // sits.
    EXPECT_EQ(r.brb().MontarChaveASBACE(t).mid(13, 1), QStringLiteral("3"));

    // A sequential of seven digits would be another title's key: refused, not cut to six.
    BRB longo;
    TZUDaTitulo& tl = longo.titulo("1234567");
    EXPECT_TRUE(mensagemDe([&] { (void)longo.brb().MontarCodigoBarras(tl); }).contains(QStringLiteral("Nosso número")));

    BRB sem;
    // Blanks count as a missing modality, just like an empty field. The barcode call gives the
    // bare message; generating a file may put text in front of it, so there the end alone is
    // compared.
    sem.b.Cedente().Modalidade = QStringLiteral("  ");
    TZUDaTitulo& ts = sem.titulo();
    const QString esperado = QStringLiteral("Campo Modalidade não informado, impossivel continuar.");
    EXPECT_EQ(mensagemDe([&] { (void)sem.brb().MontarCodigoBarras(ts); }), esperado);
    EXPECT_TRUE(mensagemDe([&] { sem.remessa(); }).endsWith(esperado)) << "an empty modality counts as 1 in the detail";

    EXPECT_EQ(r.brb().CodOcorrenciaToTipo(9), O::toRetornoLiquidado);
    EXPECT_EQ(r.brb().CodOcorrenciaToTipo(3), O::toRetornoOutrasOcorrencias);
    // Code 0 is a real occurrence here, not the absence of one.
    EXPECT_EQ(r.brb().CodOcorrenciaToTipo(0), O::toRetornoBaixadoPorDevolucao);
    EXPECT_EQ(r.brb().CodOcorrenciaToTipo(5), O::toRetornoLiquidadoSemRegistro);
}

TEST(BRB, RemessaDCB)
{
    BRB r;
    TZUDaTitulo& um = r.titulo();
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.setDataProtesto(QDate(2025, 3, 20));
    TZUDaTitulo& dois = r.titulo("15");
    dois.EspecieDoc = QStringLiteral("np");
    dois.Sacado.Pessoa = TZUDaPessoa::pJuridica;
    // A limit equal to the due date is zero days away, yet it still yields an instruction: 13 with
    // 00 days, unlike a protest on the due date, which yields none.
    dois.DataLimitePagto = dois.Vencimento();
    dois.ValorDesconto = Decimal(5);
    dois.DataDesconto = QDate(2025, 3, 5);

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 4);
    // The header is compared at its own length of 39 characters, with no padding to 400. Its last
    // number is 3 for two titles, while the trailer carries 4, the number of lines in the file.
    EXPECT_EQ(l[0], QStringLiteral("DCB001" "075" "208" "604571" "7" "20250301" "093015" "000003"));
    // Columns 276-283 hold two instructions of four digits. Protest on 20 March is 10 days after
    // the due date, so 0910 comes first and interest takes the second place as 0100. The 2% fine
    // finds no place left, but its rate still follows as 00200. Interest of 0.5 is written as 50
    // cents.
    EXPECT_EQ(l[1], registro(400, {{1, "012086045717" "98765432100"}, {27, "JOSE DA SILVA"}, {62, "RUA A, 10"}, {97, "BRASILIA"},
                                   {112, "DF" "70000000" "1" "S-1"}, {136, "1" "01032025" "21" "0002070" "0050"},
                                   {188, "10032025" + num(15000, 14) + "100005207021" "50" + num(50, 14) + zeros(14) + "00" + zeros(8)
                                             + zeros(14) + "0910" "0100" "00200" "LOJA EXEMPLO"}}));
    EXPECT_EQ(campo(l[2], 122, 1) + campo(l[2], 145, 2), QStringLiteral("2" "22"));
    // A discount with a date switches this block from 00 and zeros, as in the first title, to 53,
    // the date and 500 cents.
    EXPECT_EQ(campo(l[2], 252, 24), QStringLiteral("53" "05032025") + num(500, 14));
    EXPECT_EQ(campo(l[2], 276, 8), QStringLiteral("1300" "0000")) << "a payment limit on the due date itself";
    EXPECT_EQ(l[3], registro(400, {{1, "9"}, {395, "000004"}}));
    EXPECT_EQ(r.remessa(), primeira);
    EXPECT_TRUE(um.Instrucao1.isEmpty() && um.Instrucao2.isEmpty()) << "the instructions are worked out, not stored";

    struct Caso {
        double juros, multa;
        QDate limite, protesto;
        TZUDaTipoDiasIntrucao tipo;
        int diasUteis;
        const char* instrucoes; // 276-283
    };
    const QDate venc(2025, 3, 10);
    // A fine alone goes in the second place, leaving the first as 0000. Interest with a limit 5
    // days out gives 0100 and 9405, but adding a fine pushes the limit out, since there are two
    // places. In business days the protest uses the 7 set by hand, not the 12 calendar days
    // between the dates. A protest on the due date writes nothing.
    const Caso casos[] = {
        {0, 2, {}, {}, TZUDaTipoDiasIntrucao::diCorridos, 0, "00000300"},
        {1, 0, venc.addDays(5), {}, TZUDaTipoDiasIntrucao::diCorridos, 0, "01009405"},
        {1, 2, venc.addDays(5), {}, TZUDaTipoDiasIntrucao::diCorridos, 0, "01000300"},
        {0, 0, {}, venc.addDays(12), TZUDaTipoDiasIntrucao::diUteis, 7, "09070000"},
        {0, 0, {}, venc, TZUDaTipoDiasIntrucao::diCorridos, 0, "00000000"},
    };
    for (const Caso& c : casos) {
        BRB x;
        TZUDaTitulo& t = x.titulo();
        t.ValorMoraJuros = kiv::platform::Decimal::fromDouble(c.juros);
        t.PercentualMulta = kiv::platform::Decimal::fromDouble(c.multa);
        t.DataLimitePagto = c.limite;
        t.setDataProtesto(c.protesto);
        t.setTipoDiasProtesto(c.tipo);
        if (c.diasUteis)
            t.setDiasDeProtesto(c.diasUteis);
        EXPECT_EQ(campo(x.linhas()[1], 276, 8), QString::fromLatin1(c.instrucoes)) << c.instrucoes;
    }

    struct Convenio {
        const char* convenio;
        const char* modalidade;
        const char* campos; // 154-157, 210-221
    };
    // The agreement is trimmed and padded with zeros to four digits. With modality 3 the number
    // columns 210-221 are zeros, although the key still carries that modality.
    const Convenio convenios[] = {{"12", "1", "0012100005207021"}, {" 4321 ", "3", "4321000000000000"}};
    for (const Convenio& c : convenios) {
        BRB x;
        x.b.Cedente().Convenio = QString::fromLatin1(c.convenio);
        x.b.Cedente().Modalidade = QString::fromLatin1(c.modalidade);
        x.titulo();
        const QString d = x.linhas()[1];
        EXPECT_EQ(d.size(), 400) << "a short agreement never makes a short record";
        EXPECT_EQ(campo(d, 154, 4) + campo(d, 210, 12), QString::fromLatin1(c.campos));
    }

    BRB longo;
    // Five characters do not fit columns 154-157, so the file is refused with the title's position
    // and the field's name.
    longo.b.Cedente().Convenio = QStringLiteral("12345");
    longo.titulo();
    const QString m = mensagemDe([&] { longo.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("Convenio"))) << m.toStdString();

    BRB protesto;
    // From 10 March to 8 July is 21 + 30 + 31 + 30 + 8 = 120 days, too many for the two digits an
    // instruction has for them.
    protesto.titulo().setDataProtesto(QDate(2025, 7, 8));
    EXPECT_TRUE(mensagemDe([&] { protesto.remessa(); }).contains(QStringLiteral("Dias de protesto"))) << "120 days are not written as 12";

    BRB c240;
    c240.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    c240.titulo();
    EXPECT_EQ(mensagemDe([&] { c240.remessa(); }), QStringLiteral("O BRB não tem remessa CNAB 240: use o layout CNAB 400"));
}

TEST(BRB, Retorno)
{
    const QString header = registro(400, {{1, "02RETORNO"}, {77, "070"}, {95, "05032025"}});
    // Amounts are 13 digits in cents. The charge, interest, IOF, received and credit amounts
    // differ from one another, so a column read into the wrong field shows up in the checks.
    const auto detalhe = [](const char* nossoNumero, const char* ocorrencia, const QString& valor) {
        return registro(400, {{1, "1"}, {71, nossoNumero}, {93, txt("S-1", 13)}, {109, QString::fromLatin1(ocorrencia) + "05032025"},
                              {129, txt("NF1", 12)}, {149, "10032025" + valor}, {180, num(250, 13)}, {206, num(100, 13) + num(30, 13)},
                              {258, num(14850, 13)}, {284, num(7, 13)}, {300, "06032025"}});
    };
    const QStringList linhas{header, detalhe("100005207021", "09", num(15000, 13)), detalhe("100001507098", "03", num(5000, 13)),
                             registro(400, {{1, "9"}})};
    BRB r;
    r.ler(linhas);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("100005207021"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("S-1"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 5));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(t.ValorDocumento(), Decimal(150));
    EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"2.5"));
    EXPECT_EQ(t.ValorMoraJuros, kiv::platform::Decimal::parse(u"1.0"));
    EXPECT_EQ(t.ValorIOF, Decimal::parse(u"0.3"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.5"));
    EXPECT_EQ(t.ValorOutrosCreditos, Decimal::parse(u"0.07"));
    EXPECT_EQ(t.DataBaixa, QDate(2025, 3, 6));
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).OcorrenciaOriginal.Tipo, O::toRetornoOutrasOcorrencias);

    // An amount that is no number is its line's fault; nothing of the file is taken.
    QStringList ruim = linhas;
    // The amount has a letter O among its zeros. Line numbers in messages count from 1 with the
    // header included, so index 2 is Linha 3. The two titles from the earlier good read must
    // remain, the second still worth 50.
    ruim[2] = detalhe("100001507098", "06", QStringLiteral("00000000050O0"));
    const QString m = mensagemDe([&] { r.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).ValorDocumento(), Decimal(50));

    QStringList semData = linhas;
    // Index 110 is column 111, the occurrence date. 31 February has the right shape but is no
    // date, so the line is refused.
    semData[1].replace(110, 8, QStringLiteral("31022025"));
    EXPECT_TRUE(mensagemDe([&] { r.ler(semData); }).contains(QStringLiteral("Linha 2")));

    // The layout's own check of the header, before anything is read.
    QStringList outro = linhas;
    outro[0].replace(2, 7, QStringLiteral("REMESSA"));
    r.b.NomeArqRetorno = QStringLiteral("x.ret");
    // Calls the layout directly, so that its own header check answers. The message quotes
    // NomeArqRetorno, hence the name set just before, and the list keeps its two titles.
    EXPECT_EQ(mensagemDe([&] { r.brb().LerRetorno400(outro); }), QStringLiteral("x.ret não é um arquivo de retorno do BRB"));
    EXPECT_EQ(r.b.ListadeBoletos().Count(), 2);
}
