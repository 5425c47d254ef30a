/*
 * Checks the CrediSIS bank class in both CNAB layouts, for writing and for reading. The
 * component's layout picks the record format and also the tables for occurrences and reasons, so
 * the same code is tried under each. In the 400 layout the length of the agreement number changes
 * the record shape as well. Remessa tests compare whole records or chosen columns and then run the
 * writer twice; retorno tests feed hand-made lines and look at the titles, the error text and what
 * stays unchanged.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoCrediSIS.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// Component with a fixed assignor whose agreement number and layout can be chosen. Six digits give
// the short 400 format and seven the long one, so the argument decides which columns the expected
// records use.
struct CrediSIS : Componente {
    explicit CrediSIS(const char* convenio = "567890", TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400)
        : Componente(TZUDaTipoCobranca::cobCrediSIS, layout)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo");
        c.setAgencia(QStringLiteral("42"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("4");
        c.Convenio = QString::fromLatin1(convenio);
        c.Modalidade = QStringLiteral("2");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    TZUDaTitulo& titulo(const char* nossoNumero = "457")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloComum(t, 150, "123.456.789-09", QStringLiteral("Cacoal"), QStringLiteral("RO"), QStringLiteral("76960-000"));
        t.EspecieDoc = QStringLiteral("NP");
        return t;
    }
    // Returns the concrete class and not the base, for the calls that need this bank's own type.
    TZUDaBancoCredisis& l() { return layout<TZUDaBancoCredisis>(); }
};

} // namespace

TEST(CrediSIS, DigitoCampoECodigoDeBarras)
{
    // With weights 2, 3, 4 and so on from the right, 457 gives 7*2 + 5*3 + 4*4 = 45, remainder 1,
    // digit 0. The number 14 gives 4*2 + 1*3 = 11, remainder 0, digit 1.
    const std::pair<const char*, const char*> casos[] = {{"654321", "9"}, {"14", "1"}, {"457", "0"}, {"5", "1"}, {"6", "0"}, {"1", "9"}};
    for (const auto& [nossoNumero, digito] : casos) {
        CrediSIS r;
        TZUDaTitulo& t = r.titulo(nossoNumero);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(digito)) << nossoNumero;
        const int resto = resto11(t.NossoNumero);
        // The digit is 11 minus the remainder, but remainders 0 and 1 would give 11 and 10, which
        // do not fit one position. They become 1 and 0, so there is no letter digit here.
        EXPECT_EQ(QString::number(resto == 0 ? 1 : resto == 1 ? 0 : 11 - resto), QLatin1String(digito)) << "the rule agrees";
    }
    CrediSIS r;
    TZUDaTitulo& t = r.titulo();
    // The field joins 097, a 0, the agency 0042, the agreement 567890 and the number in six
    // digits, twenty digits in all.
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("09700042567890000457"));
    const QString barras = r.l().MontarCodigoBarras(t);
    // Reads as bank 097, currency 9, check digit 5, due factor 1016, value 0000015000, then five
    // zeros and the twenty-digit field above. The factor restarted at 1000 on 22 February 2025,
    // and 10 March is 16 days later.
    EXPECT_EQ(barras, QStringLiteral("09795101600000150000000009700042567890000457"));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0042-5/98765-4"));
    EXPECT_EQ(r.l().MontarCampoCarteira(t), QStringLiteral("01/2"));
}

TEST(CrediSIS, CodigosPorLayoutEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    CrediSIS c400;
    auto& l = c400.l();
    EXPECT_EQ(l.CodOcorrenciaToTipo(7), O::toRetornoLiquidadoPorConta);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoLiquidadoPorConta), QStringLiteral("08-Liquidação por Saldo"));
    EXPECT_EQ(l.CodOcorrenciaToTipo(9), O::toRetornoBaixaAutomatica);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoBaixaAutomatica), QStringLiteral("02-Confirmação de Entrada de Título"));
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoComandoRecusado), QStringLiteral("02"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoDespesasSustacaoProtesto), QStringLiteral("97-Despesas de Sustação de Protesto"));
    // The second component differs only in layout. Both stay alive because the reason table below
    // switches between them case by case.
    CrediSIS c240("567890", TZUDaLayoutRemessa::c240);
    EXPECT_EQ(c240.l().CodOcorrenciaToTipo(15), O::toRetornoBaixadoFrancoPagamento);
    EXPECT_EQ(c240.l().TipoOcorrenciaToDescricao(O::toRetornoBaixaAutomatica), QString::fromUtf8("09 – Baixa"));
    struct Motivo { bool c240; O tipo; int codigo; const char* texto; };
    // Reason texts depend on layout, occurrence and code together: under the same occurrence, 15
    // is "Protestado" in the 400 layout and "Título Excluído" in the 240. A reason missing from
    // the table, or an occurrence without reasons, gives an empty text and no error.
    const Motivo motivos[] = {
        {false, O::toRetornoComandoRecusado, 67, "66-Título/carne rejeitado"},
        {false, O::toRetornoBaixaAutomatica, 15, "15-Protestado"},
        {true, O::toRetornoBaixaAutomatica, 15, "15-Título Excluído"},
        {true, O::toRetornoBaixaAutomatica, 30, "Liquidação no Guichê de Caixa em cheque"},
        {true, O::toRetornoDebitoTarifas, 19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
        {false, O::toRetornoLiquidadoSaldoRestante, 3, "03-Liquidação por saldo"},
        {false, O::toRetornoRegistroConfirmado, 16, "16-Por alteração do código do cedente"},
        {false, O::toRetornoComandoRecusado, 78, ""},
        {false, O::toRetornoTituloEmSer, 1, ""},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ((m.c240 ? c240 : c400).l().CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
}

TEST(CrediSIS, Remessa400ConvenioCurtoELongo)
{
    CrediSIS r;
    TZUDaTitulo& um = r.titulo();
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.DataMoraJuros = QDate(2025, 3, 11);
    um.ValorDesconto = Decimal(5);
    TZUDaTitulo& dois = r.titulo("458");
    // Due on 10 March, this title is protested three days later and the next one thirty days
    // later. The two intervals lead to different instruction codes.
    dois.setDataProtesto(QDate(2025, 3, 13));
    TZUDaTitulo& tres = r.titulo("459");
    tres.setDataProtesto(QDate(2025, 4, 9));
    tres.setCarteira(QStringLiteral("11"));

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 8) << "two records per title";
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        // The sequence runs through the file without a gap, so the second record of each title
        // takes a number of its own.
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "0042" "5" "00098765" "4" "567890"}, {47, txt("LOJA EXEMPLO", 30)},
                                    {77, "097097CENTRALCRED"}, {95, "010325" "0000007"}, {395, "000001"}}));
    // With a short agreement the number fills eleven columns as 567890 plus 00457, followed by its
    // digit. Names and address are written in upper case, although the fixture has them in mixed
    // case.
    mesmaLinha(l[1], registro(400, {{1, "10211222333000181" "0042" "5" "00098765" "4" "567890"}, {38, txt("S-1", 25)},
                                    {63, "56789000457" "0" "0000"}, {86, "002" + zeros(13)}, {107, "01" "01" + txt("NF1", 10) + "100325" + num(15000, 13)},
                                    {140, "0010000"}, {148, "12N010325" "0700" + zeros(13) + "777777" + num(500, 13) + zeros(26) + "01" "00012345678909"},
                                    {235, txt("JOSE DA SILVA", 37)}, {275, txt("RUA A, 10,", 40) + txt("CENTRO", 12) + "76960000" + txt("CACOAL", 15) + "RO"},
                                    {395, "000002"}}));
    EXPECT_EQ(um.Instrucao1, QString()) << "the title keeps its instruction";
    // The second record carries the fine: 2 percent has two decimals, so it is 200 over twelve
    // columns, after the date 11 March.
    mesmaLinha(l[2], registro(400, {{1, "5992" "110325" "000000000200"}, {395, "000003"}}));
    // Three days are expressed by instruction 03 alone, so the day columns at 392 stay blank.
    // Thirty days use instruction 06 and need the count written there.
    EXPECT_EQ(campo(l[3], 157, 4), QStringLiteral("0300"));
    EXPECT_EQ(campo(l[3], 392, 2), brancos(2));
    EXPECT_EQ(campo(l[4], 1, 22), QStringLiteral("5999") + zeros(18)) << "no fine";
    EXPECT_EQ(campo(l[5], 63, 12), zeros(11) + QStringLiteral(" ")) << "wallet 11: the bank numbers it";
    EXPECT_EQ(campo(l[5], 157, 4), QStringLiteral("0600"));
    EXPECT_EQ(campo(l[5], 392, 2), QStringLiteral("30"));
    mesmaLinha(l[7], registro(400, {{1, "9"}, {395, "000008"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";

    // A seven-digit agreement does not fit the six header columns from 41, so these go as zeros
    // and the number moves to column 130.
    CrediSIS longo("1234567");
    longo.titulo();
    const QStringList ll = longo.linhas();
    EXPECT_EQ(campo(ll[0], 41, 6), QStringLiteral("000000"));
    EXPECT_EQ(campo(ll[0], 130, 7), QStringLiteral("1234567"));
    // The long format uses record type 7. The agreement takes one more column, which pushes the
    // title's own reference from 38 to 39, and the nosso número becomes 17 digits, 0000 + 1234567
    // + 000457, with no check digit. Only the first 101 columns are compared.
    mesmaLinha(ll[1].left(101), registro(101, {{1, "70211222333000181" "0042" "5" "00098765" "4" "1234567"}, {39, txt("S-1", 25)},
                                               {64, "00001234567000457" "0000"}, {92, "002" "0000000"}}).left(101));
}

TEST(CrediSIS, Retorno400)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "0042" "5" "00098765" "4" "567890"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "097"}, {95, "050325" "0000012"}});
    // Amounts are in cents: 180 at column 182 is a charge of 1.80. The reason columns from 81 are
    // left out on purpose, to see how a missing reason is read.
    const QString pago = registro(400, {{1, "1"}, {38, txt("S-1", 25)}, {63, "56789000457"}, {107, "0106050325"}, {117, txt("NF1", 10)},
                                        {147, "100325" + num(15000, 13)}, {176, "060325" + num(180, 7)}, {254, num(14820, 13)}});
    const QString recusado = registro(400, {{1, "1"}, {63, "56789000458"}, {81, "80"}, {107, "0103"}});
    const QStringList linhas{header, pago, recusado, registro(400, {{1, "9"}})};

    CrediSIS r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    // All eleven columns are kept, agreement included, although the bank's own limit for a number
    // is six digits.
    EXPECT_EQ(t.NossoNumero, QStringLiteral("56789000457"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("6"));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")}) << "a blank reason reads as 00";
    EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    const TZUDaTitulo& recusa = r.b.ListadeBoletos().Objects(1);
    // The reason is translated under the title's occurrence, so 03 in columns 109 and 110 and 80
    // in column 81 are both needed to reach this text.
    EXPECT_EQ(recusa.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("80-Nosso número inválido")});
    EXPECT_EQ(r.b.Banco().TamanhoMaximoNossoNum(), 6) << "reading leaves the size as it was";

    QStringList ruim = linhas;
    // Index 80 is column 81, the reason code. A letter there makes the whole read fail, with the
    // line counted from one, so element 2 is "Linha 3".
    ruim[2].replace(80, 2, QStringLiteral("8X"));
    CrediSIS x;
    x.titulo();
    EXPECT_TRUE(mensagemDe([&] { x.ler(ruim); }).contains(QStringLiteral("Linha 3")));
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
}

TEST(CrediSIS, Remessa240)
{
    CrediSIS r("567890", TZUDaLayoutRemessa::c240);
    TZUDaTitulo& um = r.titulo();
    um.EspecieDoc = QStringLiteral("ME");
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    um.DataMoraJuros = QDate(2025, 3, 11);
    um.ValorDesconto = Decimal(2);
    // Negativation in working days gives protest code 5 at column 221. The second title asks for
    // nothing and gets 3.
    um.CodigoNegativacao = TZUDaCodigoNegativacao::cnNegativar;
    um.setTipoDiasNegativacao(TZUDaTipoDiasIntrucao::diUteis);
    um.Sacado.CEP = QStringLiteral("87654-321");
    TZUDaTitulo& dois = r.titulo("458");
    dois.EspecieDoc = QStringLiteral("DM");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.DataMulta = QDate(2025, 3, 11);
    // A postal code of five digits must be completed on the right, 12345000; zeros on the left
    // would make it a different code.
    dois.Sacado.CEP = QStringLiteral("12345");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Ten lines are the file header, the batch header, three segments for each of two titles, the
    // batch trailer and the file trailer.
    ASSERT_EQ(l.size(), 10);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    const char* segmentos = "PQRPQR";
    // Each detail starts with bank 097, batch 0001 and record type 3, then a sequence of five
    // digits and the segment letter in column 14. The sequence does not restart at the second
    // title.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("09700013") + num(i + 1, 5) + QLatin1Char(segmentos[i]));
    // This layout writes the agency in five digits followed by a blank, where the 400 records
    // carry its digit 5. The literal time 093015 holds only because the component's clock is
    // fixed, which the repeated run at the end also depends on.
    mesmaLinha(l[0], registro(240, {{1, "09700000"}, {18, "211222333000181" + num(567890, 20) + "00042 000000098765" "4"},
                                    {73, txt("LOJA EXEMPLO", 30) + "097CENTRALCREDI"}, {143, "1" "01032025" "093015" "000007" "101"}, {223, "CSP"}}));
    mesmaLinha(l[1], registro(240, {{1, "09700011R01  060 2" "011222333000181" + num(567890, 20) + "00042 000000098765" "4"},
                                    {74, txt("Loja Exemplo", 30)}, {184, "00000007" "01032025"}}));
    // The species ME is sent as 21 at column 107. Interest of 1.5 is 150 from column 127 with its
    // date of 11 March, and the discount of 2 is 200 from column 151.
    mesmaLinha(l[2], registro(240, {{1, "0970001300001P 01" "00042 000000098765" "4"}, {38, "09700042567890000457" "11 22" + txt("NF1", 15)},
                                    {78, "10032025" + num(15000, 15) + "00042 " "21" "N" "01032025"},
                                    {118, "1" "11032025" + num(150, 15) + "3" "00000000" + num(200, 15) + zeros(30)},
                                    {196, txt("S-1", 25) + "5" "00" " " "000" "09"}}));
    EXPECT_EQ(um.EspecieDoc, QStringLiteral("ME")) << "the title keeps its species";
    EXPECT_EQ(campo(l[3], 129, 8), QStringLiteral("87654321"));
    EXPECT_EQ(campo(l[4], 18, 24), QStringLiteral("0") + zeros(8) + zeros(15)) << "no blanks in numeric fields";
    EXPECT_EQ(campo(l[4], 66, 24), QStringLiteral("1") + zeros(8) + zeros(15));
    EXPECT_EQ(campo(l[5], 107, 2), QStringLiteral("DM"));
    EXPECT_EQ(campo(l[5], 118, 48), QStringLiteral("3") + zeros(8) + zeros(15) + QStringLiteral("0") + zeros(8) + zeros(15)) << "no interest, no discount";
    EXPECT_EQ(campo(l[5], 221, 1), QStringLiteral("3"));
    EXPECT_EQ(campo(l[6], 129, 8), QStringLiteral("12345000"));
    // A fine in percent has code 2, its date, and the rate with two decimals, so 2 percent is 200.
    EXPECT_EQ(campo(l[7], 66, 24), QStringLiteral("2") + QStringLiteral("11032025") + num(200, 15));
    // The batch counts its own header and trailer: six segments plus two make 8. The file trailer
    // below counts one batch and all ten lines.
    mesmaLinha(l[8], registro(240, {{1, "09700015"}, {18, "000008" + zeros(92)}}));
    mesmaLinha(l[9], registro(240, {{1, "09799999"}, {18, "000001" "000010"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
}

TEST(CrediSIS, Retorno240)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(240, {{1, "09700000"}, {18, "211222333000181" "000567890"}, {73, txt("LOJA EXEMPLO", 30)},
                                          {143, "205032025093015000012"}});
    // A segment U completes the title opened by the T before it. This one comes first and has an
    // amount of its own, so using it would show as an extra title or a wrong value.
    const QString u0 = registro(240, {{1, "0970001300001U 06"}, {78, num(1, 15)}});
    // Columns 214 onward hold reasons in pairs of characters. The first pair is blank and the
    // second is 00, so one reason must come out.
    const QString t1 = registro(240, {{1, "0970001300002T 06"}, {52, "000457" "1"}, {74, "10032025" + num(15000, 15)},
                                      {106, txt("S-1", 25)}, {214, "  00"}});
    // Amounts are in cents over 15 columns: 12 at column 63 is 0.12 of IOF and 14820 at column 78
    // is 148.20 received. Of the two dates from column 138, the second is the credit date.
    const QString u1 = registro(240, {{1, "0970001300003U 06"}, {18, num(35, 15)}, {63, num(12, 15) + num(14820, 15)}, {138, "0503202506032025"}});
    const QStringList linhas{header, registro(240, {{1, "09700011"}}), u0, t1, u1, registro(240, {{1, "09700015"}}), registro(240, {{1, "09799999"}})};

    CrediSIS r("567890", TZUDaLayoutRemessa::c240);
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 1) << "a U before any T is ignored";
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("000457"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("000457")) << "a blank document number takes the nosso número";
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")}) << "two blanks add nothing, 00 adds 00";
    EXPECT_EQ(t.ValorIOF, Decimal::parse(u"0.12"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));

    CrediSIS cnpj("567890", TZUDaLayoutRemessa::c240);
    // The file header carries the assignor's CNPJ, so a component with another one must refuse the
    // file.
    cnpj.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(mensagemDe([&] { cnpj.ler(linhas); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    CrediSIS cedente("567890", TZUDaLayoutRemessa::c240);
    cedente.b.LeCedenteRetorno = true;
    cedente.ler(linhas);
    // The header holds the agreement as 000567890, and it must reach the assignor without the
    // leading zeros.
    EXPECT_EQ(cedente.b.Cedente().Convenio, QStringLiteral("567890"));
}
