/*
 * Checks the Sulcredi bank layout from end to end with GoogleTest: check digit and barcode, the
 * 240-column remittance file, the code tables, and reading a return file. A fixture derived from
 * the shared test component fills in one fixed company and clock, so expected records can be
 * written out as literals. Titles are added to the component's list first, then either the layout
 * is called directly or a whole file is generated in memory and compared by column. Reading goes
 * the other way: hand-built records are fed in, and the titles, company data and error messages
 * that result are checked.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoSulcredi.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// Each test builds its own instance, and with it a separate component, title list and company. A
// test can therefore change the convenio or CNPJ freely without affecting another.
struct Sulcredi : Componente {
    Sulcredi() : Componente(TZUDaTipoCobranca::cobBancoSulcredi)
    {
        b.LayoutRemessa = TZUDaLayoutRemessa::c240;
        // The file headers carry the generation date and time, so the clock is pinned. This moment
        // must appear as 07052025 and 093015 in the file header.
        b.Relogio = [] { return QDateTime(QDate(2025, 5, 7), QTime(9, 30, 15)); };
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo");
        c.setAgencia(QStringLiteral("0101"));
        c.AgenciaDigito = QStringLiteral("3");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.Convenio = QStringLiteral("2468");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // Every call appends another title to the component's list, so the order of calls is the order
    // of records in the remittance. The nosso número is padded on the left to 11 digits, so "5"
    // becomes 00000000005.
    TZUDaTitulo& titulo(const char* nossoNumero = "5", const char* valor = "150.25")
    {
        TZUDaTitulo& t = tituloDeEmpresa(b.CriarTituloNaLista(), QStringLiteral("1"), QString::fromLatin1(nossoNumero).rightJustified(11, QLatin1Char('0')), Decimal::parse(QString::fromLatin1(valor)));
        // The spaces on both sides are deliberate: segment Q is expected to carry the name
        // trimmed, starting at the first column of its field.
        t.Sacado.NomeSacado = QStringLiteral(" Ferro sa ");
        return t;
    }
    // Generates file number 12 into a memory buffer and returns its records without line ends.
    // Splitting on CRLF leaves an empty last piece only if the final record is also terminated, so
    // that piece is checked and then dropped.
    QStringList linhas()
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        b.NomeArqRemessa = QStringLiteral("x.rem");
        b.GerarRemessaStream(12, buf);
        QStringList ls = QString::fromLatin1(buf.data()).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(ls.last().isEmpty());
        ls.removeLast();
        for (int i = 0; i < ls.size(); ++i)
            EXPECT_EQ(ls[i].size(), 240) << "line " << i + 1;
        return ls;
    }
    // Hides the base method of the same name, so the return file name is set before the base does
    // the reading.
    void ler(const QStringList& ls)
    {
        b.NomeArqRetorno = QStringLiteral("ret.txt");
        Componente::ler(ls);
    }
    TZUDaBancoSulcredi& layout() { return Componente::layout<TZUDaBancoSulcredi>(); }
};

} // namespace

// The digit is taken over 19 digits: convenio padded to 7, a fixed 9, and the nosso número padded
// to 11. For 2468 and 5 that is 0002468 9 00000000005; by the usual modulo 10 the weighted digits
// add up to 33, and 40 - 33 gives 7.
TEST(Sulcredi, DigitoCamposECodigoDeBarras)
{
    struct Caso {
        const char* convenio;
        const char* nosso;
        const char* digito;
    };
    // A null digit means no literal is given and the expected value comes from modulo10 itself.
    // That case is there for the empty convenio, which must be digested as seven zeros.
    for (const Caso& c : {Caso{"2468", "5", "7"}, Caso{"457", "89", "6"}, Caso{"", "123", nullptr}}) {
        Sulcredi r;
        r.b.Cedente().Convenio = QString::fromLatin1(c.convenio);
        TZUDaTitulo& t = r.titulo(c.nosso);
        const QString digerido = QString::fromLatin1(c.convenio).rightJustified(7, QLatin1Char('0')) + QLatin1Char('9')
            + QString::fromLatin1(c.nosso).rightJustified(11, QLatin1Char('0'));
        const QString d = c.digito ? QString::fromLatin1(c.digito) : QString::number(modulo10(digerido));
        EXPECT_EQ(QString::number(modulo10(digerido)), d);
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), d) << c.convenio;
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), digerido + QLatin1Char('-') + d);
        const QString barras = r.layout().MontarCodigoBarras(t);
        // The free field fills 25 positions: 01000, the 19 digested digits and the check digit.
        // The amount 150.25 goes in as cents, 15025.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("322"), t.Vencimento(), QStringLiteral("15025"), QStringLiteral("01000") + digerido + d));
        conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    }
    Sulcredi r;
    // The agency and account appear here without their check digits 3 and 6.
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(r.titulo()), QStringLiteral("0101/12345"));
    // A letter in the convenio cannot go into a numeric barcode, so building it must fail with a
    // message.
    r.b.Cedente().Convenio = QStringLiteral("24A8");
    EXPECT_FALSE(mensagemDe([&] { (void)r.layout().MontarCodigoBarras(r.titulo()); }).isEmpty());
}

// Three titles cover different branches: the first has negligible interest and an overlong
// document number, the second has interest, fine, write-off, protest and guarantor, and the third
// has a protest date and the hybrid occurrence.
TEST(Sulcredi, Remessa240)
{
    Sulcredi r;
    TZUDaTitulo& um = r.titulo("5", "10.50");
    // Less than one cent, so segment P must show code 3 with zero date and value, although
    // CodigoMora says 1.
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.004");
    um.CodigoMora = QStringLiteral("1");
    // Twenty characters for a 15-column field; the record is expected to keep the first 15.
    um.NumeroDocumento = QStringLiteral("12345678901234567890");
    TZUDaTitulo& dois = r.titulo("89", "0.05");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    dois.DataMoraJuros = QDate(2025, 6, 11);
    // Ten days after the due date of 10/06/2025, which is why segment P ends up with 010 write-off
    // days.
    dois.DataBaixa = QDate(2025, 6, 20);
    dois.setDiasDeProtesto(5);
    dois.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11444777000161");
    TZUDaTitulo& tres = r.titulo("90", "1");
    // Same day as the due date, so it yields zero protest days and must be written as no protest,
    // code 3 with 00.
    tres.setDataProtesto(QDate(2025, 6, 10));
    tres.OcorrenciaOriginal.Tipo = O::toRemessaHibrido;
    const QStringList l = r.linhas();
    // Two headers, three segments for each of three titles, and two trailers make 13. It is an
    // ASSERT because the checks below index into the list.
    ASSERT_EQ(l.size(), 13);
    EXPECT_EQ(l[0], registro(240, {{1, "32200000"}, {18, "211222333000181" + brancos(16) + "2468" + "00101 000000012345" + "6 "},
                                   {73, txt("Loja Exemplo", 30) + txt("SULCREDI", 30)},
                                   {143, "1" + QString("07052025") + "093015" + "000012" + "103" + "00000"}}));
    // The batch header holds the CNPJ in 15 digits and the file number in 8, while the file header
    // above uses 14 and 6.
    EXPECT_EQ(l[1], registro(240, {{1, "32200011R01  060 2" + QString("011222333000181") + brancos(16) + "2468" + "00101 000000012345" + "6 "},
                                   {74, txt("Loja Exemplo", 30)}, {184, "00000012" + QString("07052025") + "00000000"}}));
    const char* segmentos = "PQRPQRPQR";
    // The record sequence runs from 1 to 9 across the whole batch; it does not restart with each
    // title.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("32200013") + num(i + 1, 5) + QLatin1Char(segmentos[i]));
    const QString d1 = QString::number(modulo10(QStringLiteral("0002468900000000005")));
    EXPECT_EQ(l[2], registro(240, {{1, "3220001300001P 01" + QString("00101 000000012345") + "6 " + "00024689" + "00000000005" + d1 + "12122"},
                                   {63, "123456789012345" + QString("10062025") + num(1050, 15) + "000000" + "02N02052025"},
                                   {118, "3" + zeros(8) + zeros(15) + "0" + zeros(8) + zeros(15) + zeros(15) + zeros(15)},
                                   {196, txt("S-1", 25) + "300" + "    " + "0900000000001"}}))
        << "interest of less than a cent is none";
    // With no guarantor the record still has type 1 and fifteen zeros from column 154. The second
    // title, below, has the real type and CNPJ there.
    EXPECT_EQ(l[3], registro(240, {{1, "3220001300002Q 012" + QString("022333444000155") + txt("Ferro sa", 40) + txt("Rua A 10 ", 40)
                                        + txt("Centro", 15) + "92000120" + txt("Canoas", 15) + "RS" + "1" + zeros(15)},
                                   {210, "000"}}));
    EXPECT_EQ(l[4], registro(240, {{1, "3220001300003R 01" + zeros(48) + "0" + zeros(8) + zeros(15)}, {200, zeros(16)}, {217, zeros(12)}, {231, "0"}}));
    EXPECT_EQ(campo(l[5], 118, 24), QStringLiteral("1") + QStringLiteral("11062025") + num(150, 15));
    // Code 1 with 05 protest days, then code 1 with 010 days until write-off.
    EXPECT_EQ(campo(l[5], 221, 7), QStringLiteral("105") + QStringLiteral("1010"));
    EXPECT_EQ(campo(l[6], 154, 16), QStringLiteral("2") + QStringLiteral("011444777000161"));
    // The 2% fine is written with two implied decimals, hence 200.
    EXPECT_EQ(campo(l[7], 66, 24), QStringLiteral("2") + QStringLiteral("11062025") + num(200, 15));
    EXPECT_EQ(campo(l[8], 16, 2), QStringLiteral("61"));
    EXPECT_EQ(campo(l[8], 221, 3), QStringLiteral("300")) << "a protest date with no days";
    // The batch counts 11 records, its own header and trailer included, and 3 titles. The total is
    // in cents: 1050 + 5 + 100 = 1155.
    EXPECT_EQ(l[11], registro(240, {{1, "32200015"}, {18, "000011" + QString("000003") + num(1050 + 5 + 100, 17) + zeros(69)}}));
    EXPECT_EQ(l[12], registro(240, {{1, "32299999"}, {18, "000001" + QString("000013") + "000000"}}));
    // Generating a second time must give the same file, so generation may not alter the titles or
    // anything else it later reads.
    EXPECT_EQ(r.linhas(), l);

    // The protest period has two digits in the record. From 10/06 to 08/10 is 120 days, which does
    // not fit, so generation must stop with an error naming the field rather than cut the number.
    Sulcredi dias;
    dias.titulo().setDiasDeProtesto(120);
    dias.b.ListadeBoletos().Objects(0).setDataProtesto(QDate(2025, 10, 8));
    EXPECT_TRUE(mensagemDe([&] { dias.linhas(); }).contains(QStringLiteral("DiasProtesto")));
}

// The mapping is not one to one: 99 is read as a refused entry, but that type is written back as
// 03. Likewise the type for other occurrences gives code 02 while its description is the unknown
// text.
TEST(Sulcredi, OcorrenciasEMotivos)
{
    Sulcredi r;
    TZUDaBancoSulcredi& l = r.layout();
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), O::toRetornoRegistroRecusado);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoRegistroRecusado), QStringLiteral("03"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoRegistroRecusado), QStringLiteral("03-Entrada Rejeitada"));
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoOutrasOcorrencias), QStringLiteral("02"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias), QStringLiteral("Ocorrência desconhecida"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-Liquidação normal"));
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(O::toRemessaHibrido), QStringLiteral("61"));
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(61), O::toRemessaHibrido);
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(1), O::toRemessaRegistrar);
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(O::toRemessaRegistrar), QStringLiteral("01"));
    struct Motivo {
        O tipo;
        int codigo;
        const char* texto;
    };
    // A motive's text depends on the occurrence as well as the code: 9 is a duplicate number for a
    // refused entry but unlisted for fees. An unlisted code falls back to a generic text with two
    // digits, so 116 shows as 11. The wording is compared exactly, including entries with no
    // number and 77, whose text starts with 70.
    for (const Motivo& m : {Motivo{O::toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"}, Motivo{O::toRetornoLiquidado, 15, "15-Titulo pago com cheque"},
                            Motivo{O::toRetornoLiquidado, 7, "07 - Outros Motivos"},
                            Motivo{O::toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
                            Motivo{O::toRetornoRegistroRecusado, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
                            Motivo{O::toRetornoRegistroRecusado, 9, "Nosso numero duplicado"},
                            Motivo{O::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
                            Motivo{O::toRetornoDebitoTarifas, 9, "09 - Outros Motivos"},
                            Motivo{O::toRetornoRegistroConfirmado, 76, "76 - Outros Motivos"},
                            Motivo{O::toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
                            Motivo{O::toRetornoVencimentoAlterado, 116, "11 - Outros Motivos"}})
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
}

// A T record and the U record after it together describe one title, so the four detail lines must
// give two titles. The T line brings identification and motives, the U line the paid amount and
// dates.
TEST(Sulcredi, Retorno240)
{
    const QString header = registro(240, {{1, "32200000"}, {18, "111222333000181" + txt("2468", 20)}, {73, txt("Loja do arquivo", 30)},
                                          {143, "208052025093000000012"}});
    const QString t1 = registro(240, {{1, "3220001300001T 06"}, {42, "00000000005"}, {58, "1NF1"}, {74, "10062025" + num(1050, 15)},
                                      {106, txt("S-1", 25)}, {199, num(180, 15)}, {214, "0015"}});
    const QString u1 = registro(240, {{1, "3220001300002U 06"}, {18, num(10, 15)}, {78, num(1040, 15)}, {138, "08052025" + QString("09052025")}});
    // Covers the fallbacks: no document number, a zero due date, and motives in two-column slots
    // where the middle slot is blank and the last holds letters.
    const QString t2 = registro(240, {{1, "3220001300003T 99"}, {42, "00000000089"}, {74, "00000000"}, {214, "08  AB"}});
    const QString u2 = registro(240, {{1, "3220001300004U 99"}});
    const QStringList linhas{header, registro(240, {{1, "32200011R"}}), t1, u1, t2, u2, registro(240, {{1, "32200015"}}), registro(240, {{1, "32299999"}})};
    Sulcredi r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 5, 8));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("00000000005"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("1"));
    // The document number keeps the padding of its 15-column field.
    EXPECT_EQ(pago.NumeroDocumento, txt("NF1", 15));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"10.4"));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 5, 8));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 5, 9));
    EXPECT_EQ(pago.MotivoRejeicaoComando, (QStringList{QStringLiteral("00"), QStringLiteral("15")}));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("00-Titulo pago com dinheiro"), QStringLiteral("15-Titulo pago com cheque")}));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, O::toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.OcorrenciaOriginal.CodigoLido, QStringLiteral("99")) << "99 is shown as itself";
    EXPECT_EQ(recusado.NumeroDocumento, QStringLiteral("00000000089")) << "no document number: the nosso número";
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("AB")})) << "a blank motive is none";
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("Nosso numero invalido"));
    // The file carries another name, but the company is left untouched unless LeCedenteRetorno is
    // set.
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo"));

    // With the flag set, a CNPJ that differs from the file is accepted and the company data is
    // overwritten. The person type follows the 1 in column 18 of the header, not the length of the
    // document, hence pFisica.
    Sulcredi cedente;
    cedente.b.LeCedenteRetorno = true;
    cedente.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    cedente.ler(linhas);
    EXPECT_EQ(cedente.b.Cedente().Nome, QStringLiteral("Loja do arquivo"));
    EXPECT_EQ(cedente.b.Cedente().Convenio, QStringLiteral("2468"));
    EXPECT_EQ(cedente.b.Cedente().TipoInscricao, TZUDaPessoa::pFisica);

    // Without the flag the same mismatch must reject the file.
    Sulcredi outro;
    outro.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(mensagemDe([&] { outro.ler(linhas); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));

    // Each case damages one field: a blank occurrence code, a comma inside the amount, and 32 as a
    // day. Line and position are zero-based here, so position 15 is column 16, and the message
    // must name the line counted from 1.
    for (const auto& [linha, pos, texto] : {std::tuple{2, 15, "  "}, std::tuple{2, 81, "0000000000010,0"}, std::tuple{3, 137, "32052025"}}) {
        QStringList ruim = linhas;
        ruim[linha].replace(pos, int(qstrlen(texto)), QString::fromLatin1(texto));
        Sulcredi e;
        // A title already in the list shows that a failed read adds and removes nothing: the count
        // must still be 1.
        e.titulo();
        const QString m = mensagemDe([&] { e.ler(ruim); });
        EXPECT_TRUE(m.contains(QStringLiteral("Linha %1").arg(linha + 1))) << m.toStdString();
        EXPECT_EQ(e.b.ListadeBoletos().Count(), 1);
    }
}
