/*
 * Checks the MoneyPlus layout for the nosso-número digit, barcode, code tables and the remittance
 * and return files in 400 and 240 positions. The fixture sets a fixed clock, one beneficiary and a
 * standard title; the tests vary the layout and LayoutVersaoArquivo, because both decide which
 * codes and records come out. Both must be set before the file is written or a code is asked for.
 * Written files come back as a list of lines with their width already checked, and returns are fed
 * in as lines and read back from the component's title list.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoMoneyPlus.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// The nosso-número digit by the rule: weights 2 to 7 from the right over wallet and number;
// remainder 1 is "P", 0 is "0".
QString digitoModulo11(const QString& texto)
{
    // With wallet 09, number 00000000875 sums to 126 and leaves 5, so the digit is 6. Number 2
    // sums to 67 and leaves 1, which gives P, since 11 minus 1 would need two characters. Number 7
    // sums to 77 and leaves 0.
    const int r = resto11(texto, 7);
    return r == 1 ? QStringLiteral("P") : r == 0 ? QStringLiteral("0") : QString::number(11 - r);
}

struct MoneyPlus : Componente {
    explicit MoneyPlus(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobMoneyPlus, layout)
    {
        // A fixed clock keeps whatever the generator takes from it equal between runs; some tests
        // write the same file twice and compare the lines.
        b.Relogio = [] { return QDateTime(QDate(2025, 5, 7), QTime(9, 30)); };
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("4567"), QStringLiteral("0004567"), QStringLiteral("12345"));
        c.AgenciaDigito = QStringLiteral("1");
        c.ContaDigito = QStringLiteral("8");
    }
    TZUDaTitulo& titulo(const char* nossoNumero = "00000000875")
    {
        return tituloDeEmpresa(b.CriarTituloNaLista(), QStringLiteral("09"), QString::fromLatin1(nossoNumero), Decimal(100));
    }
    // Writes remittance 5 into a fresh memory buffer and splits it into lines, hiding the base
    // method of the same name. It can be called repeatedly on one fixture.
    QStringList linhas()
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        b.NomeArqRemessa = QStringLiteral("x.rem");
        b.GerarRemessaStream(5, buf);
        QStringList ls = QString::fromLatin1(buf.data()).split(QStringLiteral("\r\n"));
        // The file has to end with a line break, so the split leaves an empty last item, which is
        // dropped before lines are counted. EXPECT is used because ASSERT cannot return from a
        // function that gives back a value.
        EXPECT_TRUE(ls.last().isEmpty());
        ls.removeLast();
        const int tamanho = b.LayoutRemessa == TZUDaLayoutRemessa::c240 ? 240 : 400;
        for (int i = 0; i < ls.size(); ++i)
            EXPECT_EQ(ls[i].size(), tamanho) << "line " << i + 1;
        return ls;
    }
    void ler(const QStringList& ls)
    {
        b.NomeArqRetorno = QStringLiteral("ret.txt");
        Componente::ler(ls);
    }
    TZUDaBancoBradescoMoneyPlus& layout() { return Componente::layout<TZUDaBancoBradescoMoneyPlus>(); }
};

} // namespace

TEST(MoneyPlus, DigitoCamposECodigoDeBarras)
{
    struct Caso {
        const char* nosso;
        // Null means the digit is worked out by digitoModulo11: for number 12 the sum is 70, the
        // remainder 4 and the digit 7.
        const char* digito;
    };
    // Remainders 5, 1 and 0.
    for (const Caso& c : {Caso{"00000000875", "6"}, Caso{"00000000002", "P"}, Caso{"00000000007", "0"}, Caso{"00000000012", nullptr}}) {
        MoneyPlus r;
        TZUDaTitulo& t = r.titulo(c.nosso);
        const QString d = c.digito ? QString::fromLatin1(c.digito) : digitoModulo11(QStringLiteral("09") + QString::fromLatin1(c.nosso));
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), d) << c.nosso;
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("09/") + QString::fromLatin1(c.nosso) + QLatin1Char('-') + d);
        const QString barras = r.layout().MontarCodigoBarras(t);
        // The free field is agency (4), wallet (2), number (11), account (7) and a closing 0,
        // which makes 25. The account keeps its leading zeros here.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("274"), t.Vencimento(), QStringLiteral("10000"),
                                         QStringLiteral("4567") + QStringLiteral("09") + QString::fromLatin1(c.nosso) + QStringLiteral("0004567")
                                             + QStringLiteral("0")))
            << "no nosso-número digit in the free field";
        conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    }
    EXPECT_EQ(digitoModulo11(QStringLiteral("0900000000007")), QStringLiteral("0"));
    MoneyPlus r;
    // The printed field drops the zeros of the account, 0004567 to 4567, and shows the account
    // digit but not the agency digit.
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(r.titulo()), QStringLiteral("4567 / 4567-8"));
    EXPECT_EQ(r.layout().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do MONEYPLUS"));
}

TEST(MoneyPlus, EspeciesMultaEOcorrencias)
{
    struct Especie {
        TZUDaLayoutRemessa layout;
        int versao;
        const char* especie;
        const char* codigo;
    };
    const auto c240 = TZUDaLayoutRemessa::c240, c400 = TZUDaLayoutRemessa::c400;
    // The species code depends on layout and version together. For the unknown "XX", the 400
    // layout gives nothing in version 84 and passes the text through in version 2, while 240 gives
    // 99. Lower case is accepted: "pf" gives 23.
    for (const Especie& e : {Especie{c400, 84, "XX", ""}, Especie{c400, 2, "XX", "XX"}, Especie{c240, 84, "XX", "99"},
                             Especie{c400, 84, "pf", "23"}, Especie{c400, 2, "DM", "01"}, Especie{c240, 84, "NF", "23"},
                             Especie{c400, 84, "BP", "32"}}) {
        MoneyPlus r(e.layout);
        r.b.Banco().BancoClass().LayoutVersaoArquivo = e.versao;
        TZUDaTitulo& t = r.titulo();
        t.EspecieDoc = QString::fromLatin1(e.especie);
        EXPECT_EQ(r.layout().DefineEspecieDoc(t), QString::fromLatin1(e.codigo)) << e.especie << " " << e.versao;
    }
    MoneyPlus r;
    TZUDaTitulo& t = r.titulo();
    t.PercentualMulta = kiv::platform::Decimal::parse(u"5");
    // A fixed fine is turned into a percentage of the document value: 5 on a title of 100 is 5%.
    t.MultaValorFixo = true;
    EXPECT_EQ(r.layout().CalcularPercentualMulta(t), Decimal(5));
    // A document value of zero leaves nothing to divide by, so the percentage has to be zero.
    t.setValorDocumento(Decimal(0));
    EXPECT_EQ(r.layout().CalcularPercentualMulta(t), Decimal(0));

    struct Ocorrencia {
        TZUDaLayoutRemessa layout;
        int codigo;
        O tipo;
        const char* cod;
        const char* texto;
    };
    // Rows go from code to type and from type back to code and text. The way back need not return
    // the same code: in 240, code 20 shares its type with 46 and comes back as 46. Code 15 means
    // different things in the two layouts.
    const Ocorrencia ocorrencias[] = {
        {c240, 46, O::toRetornoRecebimentoInstrucaoSustarProtesto, "46", "46-Instrução para Cancelar Protesto Confirmada"},
        {c240, 20, O::toRetornoRecebimentoInstrucaoSustarProtesto, "46", "46-Instrução para Cancelar Protesto Confirmada"},
        {c400, 20, O::toRetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação Recebimento Instrução Sustação de Protesto"},
        {c240, 15, O::toRetornoBaixadoFrancoPagamento, "15", "15-Franco de Pagamento"},
        {c400, 15, O::toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
        {c240, 43, O::toRetornoAlterarSacadorAvalista, "43", "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
        {c400, 2, O::toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
        {c240, 2, O::toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
        // Not listed: unknown, not described as a confirmed entry.
        {c400, 99, O::toRetornoOutrasOcorrencias, "02", "Ocorrência desconhecida"},
        {c400, 66, O::toRetornoOutrasOcorrencias, "02", "Ocorrência desconhecida"},
    };
    for (const Ocorrencia& o : ocorrencias) {
        MoneyPlus m(o.layout);
        EXPECT_EQ(m.layout().CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
        EXPECT_EQ(m.layout().TipoOcorrenciaToCod(o.tipo), QString::fromLatin1(o.cod)) << o.codigo;
        EXPECT_EQ(m.layout().TipoOcorrenciaToDescricao(o.tipo), QString::fromUtf8(o.texto)) << o.codigo;
    }
    struct Remessa {
        TZUDaLayoutRemessa layout;
        O tipo;
        const char* codigo;
    };
    // One command can have a different code in each layout. In 400, granting a discount goes out
    // as 01, the code that reads back as a plain registration.
    for (const Remessa& x : {Remessa{c240, O::toRemessaCancelarInstrucaoProtestoBaixa, "10"}, Remessa{c400, O::toRemessaCancelarInstrucaoProtestoBaixa, "18"},
                             Remessa{c240, O::toRemessaConcederDesconto, "07"}, Remessa{c400, O::toRemessaConcederDesconto, "01"},
                             Remessa{c400, O::toRemessaAlterarValorTitulo, "20"}}) {
        MoneyPlus m(x.layout);
        EXPECT_EQ(m.layout().TipoOcorrenciaToCodRemessa(x.tipo), QString::fromLatin1(x.codigo));
    }
    EXPECT_EQ(r.layout().CodOcorrenciaToTipoRemessa(69), O::toRemessaCancelarRateioCredito);
    EXPECT_EQ(r.layout().CodOcorrenciaToTipoRemessa(1), O::toRemessaRegistrar);
    struct Motivo {
        O tipo;
        int codigo;
        const char* texto;
    };
    // A reason is looked up by occurrence type and code together: 0 is an accepted entry for a
    // confirmed registration but a cash payment for a settled title. Texts differ in form too,
    // some with the code in front and some without.
    const Motivo motivos[] = {
        {O::toRetornoRegistroRecusado, 8, "Nosso numero invalido"},
        {O::toRetornoRegistroRecusado, 63, "Entrada para titulo ja cadastrado"},
        {O::toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {O::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
        {O::toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
        {O::toRetornoDebitoTarifas, 110, "110-Tarifa mensal de manutenção da cobrança"},
        {O::toRetornoBaixaRejeitada, 99, "99 - Outros Motivos"},
        {O::toRetornoLiquidado, 116, "11 - Outros Motivos"},
        {O::toRetornoAbatimentoConcedido, 7, "07 - Outros Motivos"},
        {O::toRetornoDebitoTarifas, 9, "09 - Outros Motivos"},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(r.layout().CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
    EXPECT_FALSE(r.layout().CodMotivoRejeicaoToDescricao(O::toRetornoBaixaRejeitada, 77).contains(QStringLiteral("Outros")));
}

TEST(MoneyPlus, Remessa400)
{
    MoneyPlus r;
    TZUDaTitulo& um = r.titulo();
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    // With no discount value set, this date must not reach the record: positions 174 to 179 are
    // expected as zeros.
    um.DataDesconto = QDate(1999, 12, 30);
    um.CriarNFeNaLista().ChaveNFe = QString(44, QLatin1Char('4'));
    um.Mensagem = QStringList{QStringLiteral("primeira"), QStringLiteral("segunda")};
    TZUDaTitulo& dois = r.titulo("00000000002");
    dois.MultaValorFixo = true;
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"5");
    dois.EspecieDoc = QStringLiteral("XX");
    dois.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pFisica;
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    // The five lines are header, detail, message record, detail and trailer. The second title has
    // no message and so gets no record of type 2.
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(campo(l[0], 77, 12), QStringLiteral("274MONEYPLUS"));
    // The fine of 2.5% is written as 0250 at 67 and the interest of 0.5 as 50 at 161. Without a
    // guarantor, position 335 still holds 1 and a document of zeros.
    EXPECT_EQ(l[1], registro(400, {{1, "1" + zeros(20) + "009" + "04567" + "0004567" + "8" + txt("S-1", 15)}, {63, "000" + QString("2") + "0250"},
                                   {71, "00000000875" + QString("6") + zeros(10) + "2N"}, {106, "2  01" + txt("NF1", 10) + "100625" + num(10000, 13)},
                                   {140, zeros(8) + "02N020525"}, {157, "0000" + num(50, 13) + "000000" + zeros(39)},
                                   {219, "02" + QString("22333444000155") + txt("FERRO SA", 40) + txt("RUA A 10 ", 40)}, {327, "92000120"},
                                   {335, "1" + zeros(14)}, {395, "000002"}}))
        << "the NF-e key would pass the 400 positions: not written";
    EXPECT_EQ(campo(l[2], 1, 1), QStringLiteral("2"));
    // Message records take a sequence number of their own, so the next detail is number 4.
    EXPECT_EQ(campo(l[2], 395, 6), QStringLiteral("000003"));
    // The fixed fine of 5 on a title of 100 goes out as the percentage 0500, with the same mark 2
    // as a fine given in percent.
    EXPECT_EQ(campo(l[3], 66, 17), QStringLiteral("2") + QStringLiteral("0500") + QStringLiteral("00000000002") + QStringLiteral("P"));
    // The species "XX" has no code here, so its two positions stay blank.
    EXPECT_EQ(campo(l[3], 148, 2), QStringLiteral("  "));
    // The guarantor's 11-digit document is padded with zeros to 14 positions, and the name is put
    // in upper case.
    EXPECT_EQ(campo(l[3], 335, 55), QStringLiteral("1") + QStringLiteral("00012345678909") + txt("AVALISTA", 40));
    EXPECT_EQ(l[4], registro(400, {{1, "9"}, {395, "000005"}}));
    EXPECT_EQ(r.linhas(), l);

    // Version 3 with a protest after the due date adds the second message record; version 2
    // writes its own marks and closes a guarantor's title with record 7.
    MoneyPlus v3;
    v3.b.Banco().BancoClass().LayoutVersaoArquivo = 3;
    TZUDaTitulo& p = v3.titulo();
    p.Mensagem = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")};
    // The title falls due on 10 June, so this date lies ten days after it.
    p.setDataProtesto(QDate(2025, 6, 20));
    const QStringList l3 = v3.linhas();
    ASSERT_EQ(l3.size(), 5);
    // The second message record is number 4 in the file and carries the first four message lines,
    // 80 positions each, followed by the payer's address number, district, state and city.
    EXPECT_EQ(l3[3], registro(400, {{1, "2" + txt("A", 80) + txt("B", 80) + txt("C", 80) + txt("D", 80) + txt("10", 6) + txt("CENTRO", 20) + "RS" + txt("CANOAS", 30)},
                                    {395, "000004"}}));
    MoneyPlus v2;
    v2.b.Banco().BancoClass().LayoutVersaoArquivo = 2;
    TZUDaTitulo& g = v2.titulo();
    g.Mensagem = QStringList{QStringLiteral("so uma")};
    g.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    g.Sacado.SacadoAvalista.Logradouro = QStringLiteral("Av B");
    g.Sacado.SacadoAvalista.CEP = QStringLiteral("90000-000");
    g.Sacado.SacadoAvalista.Cidade = QStringLiteral("Porto");
    g.Sacado.SacadoAvalista.UF = QStringLiteral("RS");
    v2.titulo("00000000876");
    // One title has a guarantor and the other does not: header, detail, record 7, detail and
    // trailer make five lines.
    const QStringList l2 = v2.linhas();
    ASSERT_EQ(l2.size(), 5);
    EXPECT_EQ(campo(l2[1], 63, 3), QStringLiteral("274"));
    EXPECT_EQ(campo(l2[1], 93, 16), QStringLiteral("  ") + QString(11, QLatin1Char(' ')) + QStringLiteral(" 01"));
    EXPECT_EQ(campo(l2[1], 157, 4), QStringLiteral("    "));
    // In version 2 the message goes into the detail itself, at 335, and not into a record of type
    // 2.
    EXPECT_EQ(campo(l2[1], 335, 60), txt("SO UMA", 60));
    // Record 7 repeats wallet, agency, account and number with its digit from 367 on, which ties
    // the guarantor's address to the title before it.
    EXPECT_EQ(l2[2], registro(400, {{1, "7" + txt("AV B", 45) + "90000000" + txt("PORTO", 20) + "RS"},
                                    {367, "009" + QString("04567") + "0004567" + "8" + "00000000875" + "6"}, {395, "000003"}}));
    EXPECT_EQ(campo(l2[3], 1, 1), QStringLiteral("1"));
}

// The wallet in the detail: zeros in front beyond the field go, a letter is refused naming the field (a
// wallet "1A" once went out as "000").
TEST(MoneyPlus, CarteiraNoDetalhe)
{
    const struct {
        const char* carteira;
        const char* esperado; // positions 22-24, empty when refused
    } casos[] = {{"09", "009"}, {"0009", "009"}, {"", "000"}, {"1A", ""}, {"1234", ""}};
    for (const auto& c : casos) {
        MoneyPlus r;
        // Written straight to the field, so the generator itself has to deal with the width: 0009
        // shrinks to 009, while 1234 has no leading zero to lose and is refused.
        r.titulo().Carteira = QString::fromLatin1(c.carteira);
        if (*c.esperado) {
            EXPECT_EQ(campo(r.linhas()[1], 22, 3), QString::fromLatin1(c.esperado)) << c.carteira;
            continue;
        }
        try {
            (void)r.linhas();
            // Reached when no exception came. Another exception type would leave the handler and
            // fail the test as well.
            ADD_FAILURE() << c.carteira << ": written";
        } catch (const EZUDaBoleto& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Carteira"))) << e.message().toStdString();
        }
    }
}

TEST(MoneyPlus, Remessa240)
{
    MoneyPlus r(TZUDaLayoutRemessa::c240);
    TZUDaTitulo& um = r.titulo();
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    // Days to write-off are counted from the due date. The same day gives none, expected as "2000"
    // at 224; 20 June against 10 June gives "1010", the mark 1 and 010 days.
    um.DataBaixa = um.Vencimento();
    TZUDaTitulo& dois = r.titulo("00000000002");
    dois.DataBaixa = QDate(2025, 6, 20);
    dois.setDiasDeProtesto(5);
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.25");
    dois.DataMoraJuros = QDate(2025, 6, 11);
    const QStringList l = r.linhas();
    // Two titles with three segments each, plus file header, batch header, batch trailer and file
    // trailer, make ten lines.
    ASSERT_EQ(l.size(), 10);
    const char* segmentos = "PQRPQR";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("27400013") + num(i + 1, 5) + QLatin1Char(segmentos[i]));
    EXPECT_EQ(campo(l[0], 143, 1), QStringLiteral("1"));
    EXPECT_EQ(campo(l[0], 164, 8), QStringLiteral("08406250"));
    EXPECT_EQ(l[2], registro(240, {{1, "2740001300001P 01045671000000004567" + QString("8") + " 009" + "00000" + "00000000875" + "6" + "1112" + "2"},
                                   {63, txt("NF1", 15) + "10062025" + num(10000, 15) + "000000" + "02N02052025"},
                                   {118, "3" + zeros(8) + zeros(15) + "0" + zeros(8) + zeros(15) + zeros(15) + zeros(15)},
                                   {196, txt("S-1", 25) + "300" + "2000" + "090000000000"}}));
    EXPECT_EQ(l[3], registro(240, {{1, "2740001300002Q 01" + QString("2") + "022333444000155" + txt("Ferro sa", 40) + txt("Rua A 10 ", 40) + txt("Centro", 15)
                                        + "92000120" + txt("Canoas", 15) + "RS" + zeros(16)}, {210, "000"}})) << "the 240 segments keep the case they were given";
    // Segment R holds the 2.5% fine as 250, dated 11062025, the day after the due date. The second
    // title has no fine and still gets its R.
    EXPECT_EQ(l[4], registro(240, {{1, "2740001300003R 01" + zeros(48) + "2" + "11062025" + num(250, 15)}, {200, zeros(16)}, {217, zeros(12)}, {231, "3"}}));
    EXPECT_EQ(campo(l[5], 46, 12), QStringLiteral("00000000002P"));
    // Interest of 1.25 is written as 125 with mark 1 and its date; the first title, without
    // interest, has mark 3 and zeros.
    EXPECT_EQ(campo(l[5], 118, 24), QStringLiteral("1") + QStringLiteral("11062025") + num(125, 15));
    // Mark 1 and 05 are the five days to protest, followed by the ten days to write-off.
    EXPECT_EQ(campo(l[5], 221, 7), QStringLiteral("1") + QStringLiteral("05") + QStringLiteral("1010"));
    // The batch count includes its own header and trailer: six segments plus two. The file trailer
    // then gives one batch and ten lines.
    EXPECT_EQ(campo(l[8], 18, 6), QStringLiteral("000008"));
    EXPECT_EQ(campo(l[9], 18, 12), QStringLiteral("000001000010"));
    EXPECT_EQ(r.linhas(), l) << "counters start again with each file";
}

TEST(MoneyPlus, Retorno)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, num(12345, 20) + txt("LOJA EXEMPLO", 30)}, {77, "274MONEYPLUS"},
                                          {95, "080525"}, {109, "00012"}, {395, "000001"}});
    const QString d1 = registro(400, {{1, "102"}, {4, "11222333000181"}, {22, "00"}, {24, "4567" + QString("0004567") + "8"}, {38, txt("S-1", 25)},
                                      {71, "00000000875"}, {109, "06080525" + txt("NF1", 10)}, {147, "100625" + num(10000, 13)},
                                      {254, num(9850, 13)}, {395, "000002"}});
    // Occurrence 03 is a refusal, with reason 08 at 319. The reason is kept as read, without the
    // text that the 240 return below gives for the same number.
    const QString d2 = registro(400, {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {71, "00000000002"}, {109, "03080525"}, {319, "08"}});
    const QString d3 = registro(400, {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {71, "00000000003"}, {109, "99080525"}});
    const QStringList linhas{header, d1, d2, d3, registro(400, {{1, "9"}})};
    MoneyPlus r;
    r.ler(linhas);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("00000000875"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"98.5"));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.MotivoRejeicaoComando.value(0), QStringLiteral("08"));
    EXPECT_TRUE(recusado.DescricaoMotivoRejeicaoComando.value(0).isEmpty()) << "a 400 reason has no text";
    // Code 99 is not in the table, but the code that was read must stay on the title, because its
    // type alone no longer tells it.
    EXPECT_EQ(r.b.ListadeBoletos().Objects(2).OcorrenciaOriginal.CodigoLido, QStringLiteral("99"));

    // The account is compared with its leading zeros.
    MoneyPlus semZeros;
    semZeros.b.Cedente().setConta(QStringLiteral("4567"));
    semZeros.b.Banco().BancoClass().TamanhoConta = 4;
    EXPECT_FALSE(mensagemDe([&] { semZeros.ler(linhas); }).isEmpty());

    QStringList ruim = linhas;
    // Index 108 is position 109, the occurrence code, and index 152 is the start of the value. Two
    // lines are broken in different fields, so the message must name both and not stop at the
    // first.
    ruim[2].replace(108, 2, QStringLiteral("A3"));
    ruim[1].replace(152, 13, QStringLiteral("000000001000X"));
    MoneyPlus e;
    const QString m = mensagemDe([&] { e.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 2")) && m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    // A failed read leaves the list empty, even though the last detail is valid.
    EXPECT_EQ(e.b.ListadeBoletos().Count(), 0);

    const QString h240 = registro(240, {{1, "27400000"}, {18, "211222333000181"}, {53, "045671000000004567"}, {73, txt("LOJA EXEMPLO", 30)},
                                        {143, "208052025093000000012"}});
    const QString t1 = registro(240, {{1, "2740001300001T 03"}, {39, "09"}, {46, "00000000002"}, {74, "10062025" + num(10000, 15)}, {214, "08"}});
    // Segment U belongs to the T before it: the pair must give one title, not two.
    const QString u1 = registro(240, {{1, "2740001300002U 03"}});
    MoneyPlus r240(TZUDaLayoutRemessa::c240);
    r240.ler({h240, registro(240, {{1, "27400011T"}}), t1, u1, registro(240, {{1, "27400015"}}), registro(240, {{1, "27499999"}})});
    ASSERT_EQ(r240.b.ListadeBoletos().Count(), 1);
    const TZUDaTitulo& t = r240.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000000002"));
    EXPECT_EQ(t.Carteira, QStringLiteral("09"));
    // In 240 the reason 08 does get its text, looked up together with the refusal type.
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Nosso numero invalido")});
}
