/*
 * Exercises the BTG Pactual layout: the check digit and barcode, the 240-column remittance, the
 * occurrence and reason tables, and the 240-column return. The fixture pins the clock, beneficiary
 * and layout; tests add titles, generate the file in memory and compare whole lines or single
 * columns. Going out, a title becomes segments P and Q, plus R and S when it has a fine or
 * messages. Coming back, a T and U pair becomes one title. Columns in campo and registro count
 * from 1.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoBTG.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

struct BTG : Componente {
    BTG() : Componente(TZUDaTipoCobranca::cobBTGPactual)
    {
        b.LayoutRemessa = TZUDaLayoutRemessa::c240;
        // The file header carries the generation date and time, so a fixed clock is what lets it
        // be compared with 07052025 and 093015.
        b.Relogio = [] { return QDateTime(QDate(2025, 5, 7), QTime(9, 30, 15)); };
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("4567"), QStringLiteral("0012345"), QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("6");
        c.Convenio = QStringLiteral("CONV1");
    }
    TZUDaTitulo& titulo(const char* nossoNumero = "00000000002", const char* valor = "10.50")
    {
        return tituloDeEmpresa(b.CriarTituloNaLista(), QStringLiteral("09"), QString::fromLatin1(nossoNumero), Decimal::parse(QString::fromLatin1(valor)));
    }
    // Hides the base method of the same name, because these tests need file number 12 in the
    // header. The file must end in a line break, which leaves one empty piece after the split; it
    // is checked, then dropped so that indexes match records. Latin-1 maps one byte to one
    // character, so the size check measures the 240 bytes of a record.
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
    // Sets the file name before handing over to the base reader, which this method hides; hence
    // the qualified call.
    void ler(const QStringList& ls)
    {
        b.NomeArqRetorno = QStringLiteral("ret.txt");
        Componente::ler(ls);
    }
    // Gives the tests a short name for the typed layout. It hides the base template, so the call
    // inside must be qualified.
    TZUDaBancoBTGPactual& layout() { return Componente::layout<TZUDaBancoBTGPactual>(); }
};

} // namespace

TEST(BTG, DigitoCamposECodigoDeBarras)
{
    // A null digito means the expected digit is worked out in the loop instead of being written
    // down.
    struct Caso {
        const char* carteira;
        const char* nosso;
        const char* digito;
    };
    // Sums 65, 67 and 77: remainders 10, 1 and 0.
    for (const Caso& c : {Caso{"09", "00000000001", "1"}, Caso{"09", "00000000002", "P"}, Caso{"09", "00000000007", "0"}, Caso{"9", "00000000002", nullptr}}) {
        BTG r;
        TZUDaTitulo& t = r.titulo(c.nosso);
        t.Carteira = QString::fromLatin1(c.carteira);
        // Weights run from 2 to 7 from the right and then repeat, so the wallet's 9 always falls
        // on weight 7. For 00000000002 the sum is 2 x 2 + 9 x 7 = 67, which leaves 1 and gives P.
        // Remainder 0 gives 0, and otherwise the digit is 11 less the remainder: 65 leaves 10 and
        // gives 1. Wallet 9 without its zero has the same sum.
        const int resto = resto11(QString::fromLatin1(c.carteira) + QString::fromLatin1(c.nosso), 7);
        const QString d = c.digito ? QString::fromLatin1(c.digito) : resto == 1 ? QStringLiteral("P") : QString::number(resto == 0 ? 0 : 11 - resto);
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), d) << c.nosso;
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("009/") + QString::fromLatin1(c.nosso) + QLatin1Char('-') + d);
        const QString barras = r.layout().MontarCodigoBarras(t);
        // The 25 free digits are branch, two-digit wallet, number, seven-digit account and a
        // closing zero. Neither the check digit nor the account digit enters the barcode, while
        // the printed number uses the wallet with three digits.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("208"), t.Vencimento(), QStringLiteral("1050"),
                                         QStringLiteral("4567") + QStringLiteral("09") + QString::fromLatin1(c.nosso) + QStringLiteral("0012345")
                                             + QStringLiteral("0")))
            << "wallet 9 and 09 alike";
        conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    }
    BTG r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(t), QStringLiteral("4567/98765"));
    // A wallet that is not a number is refused by name, not turned into digits.
    t.Carteira = QStringLiteral("A9");
    EXPECT_TRUE(mensagemDe([&] { (void)r.layout().MontarCodigoBarras(t); }).startsWith(QStringLiteral("Carteira")));
}

TEST(BTG, Remessa240)
{
    BTG r;
    TZUDaTitulo& um = r.titulo("00000000001", "10.50");
    // The second title covers the optional parts: a fine, which brings in segment R, a discount
    // without a date, a lower-case document kind and a guarantor with a punctuated document.
    TZUDaTitulo& dois = r.titulo("00000000002", "0.05");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.DataMulta = QDate(2025, 6, 11);
    dois.ValorDesconto = Decimal(1);
    dois.EspecieDoc = QStringLiteral("dm");
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
    dois.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pFisica;
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    TZUDaTitulo& tres = r.titulo("00000000007", "100");
    tres.EspecieDoc = QStringLiteral("XYZ");
    // Eight message lines are one more than the file can hold: two go to segment R and five to
    // segment S, and the eighth is not written.
    for (int i = 1; i <= 8; ++i)
        tres.Mensagem << QStringLiteral("linha %1").arg(i);
    tres.OcorrenciaOriginal.Tipo = O::toRemessaBaixar;
    tres.DataBaixa = QDate(2025, 7, 10);
    TZUDaTitulo& quatro = r.titulo("00000000008", "1");
    quatro.Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")};
    quatro.setDataProtesto(QDate(2025, 6, 15));
    quatro.DataLimitePagto = QDate(2025, 7, 10);
    // This date is 20 days after the due date, while DataLimitePagto is 30 days after it. The two
    // differ so that the test shows which one supplies the days.
    quatro.DataBaixa = QDate(2025, 6, 30);

    const QStringList l = r.linhas();
    // File and batch headers, then 3, 4 and 4 segments for the last three titles after 2 for the
    // first, and two trailers: 17 lines.
    ASSERT_EQ(l.size(), 2 + 2 + 3 + 4 + 4 + 2);
    EXPECT_EQ(l[0], registro(240, {{1, "20800000"}, {18, "211222333000181" + txt("CONV1", 20) + "04567 000000012345" + "6"},
                                   {73, txt("Loja Exemplo", 30) + txt("BANCO BTG PACTUAL S.A.", 30)},
                                   {143, "1" + QString("07052025") + "093015" + "000012" + "103" + "01600"}}));
    EXPECT_EQ(l[1], registro(240, {{1, "20800011R01  060 2" + QString("011222333000181") + txt("CONV1", 20) + "04567 0000000123456 "},
                                   {74, txt("Loja Exemplo", 30)}, {184, "00000000" + QString("07052025") + "00000000"}}));
    const char* segmentos = "PQPQRPQRSPQRS";
    // The sequence runs on through the batch without restarting at each title, so the 13 segments
    // are numbered 00001 to 00013.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("20800013") + num(i + 1, 5) + QLatin1Char(segmentos[i])) << i;
    // The plain title shows the defaults: no discount, interest or rebate amounts, 3 with 00 days
    // for protest, and 2 with 000 days for write-off.
    EXPECT_EQ(l[2], registro(240, {{1, "2080001300001P 01" + QString("04567 000000012345") + "6 " + txt("00000000001", 20) + "12122"},
                                   {63, txt("NF1", 15) + "10062025" + num(1050, 15) + "00000" + " " + "02N02052025"},
                                   {118, "3" + zeros(8) + zeros(15) + "0" + zeros(8) + zeros(15) + zeros(15) + zeros(15)},
                                   {196, txt("S-1", 25) + "300" + "2000" + "090000000000"}}));
    EXPECT_EQ(l[3], registro(240, {{1, "2080001300002Q 012" + QString("022333444000155") + txt("Ferro sa", 40) + txt("Rua A, 10", 40)
                                        + txt("Centro", 15) + "92000120" + txt("Canoas", 15) + "RS" + "0" + zeros(15)},
                                   {210, zeros(23)}}));
    EXPECT_EQ(campo(l[4], 142, 24), QStringLiteral("3") + zeros(8) + num(100, 15)) << "a discount without its date";
    EXPECT_EQ(campo(l[4], 107, 2), QStringLiteral("02"));
    // The guarantor's document padded on the left, its kind from its person.
    EXPECT_EQ(campo(l[5], 154, 56), QStringLiteral("1") + QStringLiteral("000012345678909") + txt("Avalista", 40));
    // The fine is a percentage with two implied decimals, so 2 is written as 200, after its kind
    // and its own date.
    EXPECT_EQ(l[6], registro(240, {{1, "2080001300005R 01" + zeros(48) + "2" + "11062025" + num(200, 15)}, {100, brancos(80)},
                                   {200, zeros(16)}, {217, zeros(12)}, {231, "0"}}));
    // A write-off order changes the movement code from 01 to 02 in the title's segments, as the S
    // line below also shows. The unknown kind XYZ falls back to 99.
    EXPECT_EQ(campo(l[7], 16, 2), QStringLiteral("02"));
    EXPECT_EQ(campo(l[7], 107, 2), QStringLiteral("99"));
    EXPECT_EQ(campo(l[7], 224, 4), QStringLiteral("1000")) << "a write-off order keeps no days";
    EXPECT_EQ(campo(l[9], 100, 80), txt("linha 1", 40) + txt("linha 2", 40));
    EXPECT_EQ(l[10], registro(240, {{1, "2080001300009S 022"}, {19, txt("linha 3", 40) + txt("linha 4", 40) + txt("linha 5", 40) + txt("linha 6", 40) + txt("linha 7", 40)}}));
    // Protest on 15 June is 5 days after the due date of 10 June, written as 105. The write-off
    // days are 030, from DataLimitePagto on 10 July, and not the 20 days DataBaixa would give.
    EXPECT_EQ(campo(l[11], 221, 7), QStringLiteral("1") + QStringLiteral("05") + QStringLiteral("1") + QStringLiteral("030"));
    EXPECT_EQ(campo(l[14], 19, 200), txt("tres", 40) + brancos(160));
    // The batch count takes in its own header and trailer, so 13 segments make 15. The total is in
    // cents: 1050 + 5 + 10000 + 100 = 11155.
    EXPECT_EQ(l[15], registro(240, {{1, "20800015"}, {18, "000015" + zeros(6) + num(1050 + 5 + 10000 + 100, 17) + zeros(69)}}));
    // One batch and 17 lines, this time with the file's own header and trailer counted.
    EXPECT_EQ(l[16], registro(240, {{1, "20899999"}, {18, "000001" + QString("000017") + "000000"}}));
    EXPECT_EQ(r.linhas(), l) << "a second file starts again from one and from zero";

    BTG dias;
    // From 10 June to 8 October is 20 + 31 + 31 + 30 + 8 = 120 days, which does not fit the two
    // protest columns 222-223.
    dias.titulo().setDataProtesto(QDate(2025, 10, 8));
    const QString m = mensagemDe([&] { dias.linhas(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("DiasProtesto"))) << m.toStdString();

    BTG c400;
    c400.b.LayoutRemessa = TZUDaLayoutRemessa::c400;
    c400.titulo();
    EXPECT_EQ(mensagemDe([&] { c400.linhas(); }), QStringLiteral("Não permitido para o layout CNAB400 deste banco."));
}

TEST(BTG, OcorrenciasEMotivos)
{
    BTG r;
    TZUDaBancoBTGPactual& l = r.layout();
    struct Caso {
        int codigo;
        O tipo;
        const char* cod;
        const char* texto;
    };
    // The way back from type to code is not an exact inverse. Codes 62 and 63 share one type,
    // which returns as 63, and codes 1 and 10 both become the general type, which has no code. A
    // type can also have a code without a description, as 07 does.
    for (const Caso& c : {Caso{62, O::toRetornoTituloSustadoJudicialmente, "63", ""}, Caso{63, O::toRetornoTituloSustadoJudicialmente, "63", ""},
                          Caso{0, O::toTipoOcorrenciaNenhum, "", ""}, Caso{1, O::toRetornoOutrasOcorrencias, "", ""},
                          Caso{10, O::toRetornoOutrasOcorrencias, "", ""}, Caso{7, O::toRetornoRecebimentoInstrucaoConcederDesconto, "07", ""},
                          Caso{6, O::toRetornoLiquidado, "06", "06 – Liquidação"}, Caso{50, O::toRetornoChequePendenteCompensacao, "50", "50 – Título pago com cheque pendente de compensação"}}) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), QString::fromLatin1(c.cod)) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
    struct Motivo {
        O tipo;
        int codigo;
        const char* texto;
    };
    // The same number means different things depending on the occurrence, so the type must be
    // passed along with it. Fallbacks differ too: an unlisted reason for a refused registration
    // gives the XX text, while 99 on a payment gives an empty string. A type with no reason table,
    // here a changed due date, also gives an empty string.
    for (const Motivo& m : {Motivo{O::toRetornoRegistroRecusado, 8, "08-Nosso Número Inválido"}, Motivo{O::toRetornoRegistroRecusado, 90, "XX-Outros motivos"},
                            Motivo{O::toRetornoInstrucaoRejeitada, 48, "48-CEP Inválido"}, Motivo{O::toRetornoRegistroConfirmado, 60, "60-Movimento para Título Não Cadastrado"},
                            Motivo{O::toRetornoAlteracaoDadosRejeitados, 1, "01-Código do Banco Inválido"},
                            Motivo{O::toRetornoAlteracaoDadosRejeitados, 89, "89-e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
                            Motivo{O::toRetornoLiquidado, 3, "03-Liquidação no Guichê de Caixa em Dinheiro"}, Motivo{O::toRetornoLiquidado, 99, ""},
                            Motivo{O::toRetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
                            Motivo{O::toRetornoVencimentoAlterado, 1, ""}})
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
}

TEST(BTG, Retorno240)
{
    // The 2 at column 143 marks a return, where the remittance header has 1. The file date and
    // number follow it.
    const QString header = registro(240, {{1, "20800000"}, {18, "211222333000181" + txt("CONV1", 20) + "04567 000000012345" + "6"},
                                          {73, txt("Loja do arquivo", 30)}, {143, "208052025093000000012"}});
    // The title's data is split over two lines: T brings its number, due date, face value, charge
    // and reasons, and U the received amount and dates. U must come straight after its T.
    const QString t1 = registro(240, {{1, "2080001300001T 06"}, {38, "00000000001"}, {58, "1NF1"}, {74, "10062025" + num(1050, 15)},
                                      {106, txt("S-1", 25)}, {199, num(180, 15)}, {214, "0399"}});
    const QString u1 = registro(240, {{1, "2080001300002U 06"}, {18, num(10, 15)}, {78, num(1040, 15)}, {138, "08052025" + QString("09052025")},
                                      {158, "07052025"}});
    const QString t2 = registro(240, {{1, "2080001300003T 03"}, {38, "00000000002"}, {58, "9"}, {74, "10062025"}, {214, "0890"}});
    // Column 158 has 00 instead of a date, which must count as not filled in rather than as a bad
    // date.
    const QString u2 = registro(240, {{1, "2080001300004U 03"}, {138, "08052025"}, {158, "00"}});
    const QStringList linhas{header, registro(240, {{1, "20800011R"}}), t1, u1, t2, u2, registro(240, {{1, "20800015"}}), registro(240, {{1, "20899999"}})};
    BTG r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 5, 8));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("00000000001"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("1N"));
    EXPECT_EQ(pago.NumeroDocumento, txt("NF1", 15)) << "the document number stops before the due date";
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 6, 10));
    EXPECT_EQ(pago.ValorDocumento(), Decimal::parse(u"10.5"));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"10.4"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 5, 7)) << "positions 158-165 when set";
    EXPECT_EQ(pago.DataCredito, QDate(2025, 5, 9));
    // Reasons are read in pairs of digits from column 214, so 0399 is 03 and 99. Both lists keep
    // the same length: a reason without text adds an empty description, so that positions still
    // match.
    EXPECT_EQ(pago.MotivoRejeicaoComando, (QStringList{QStringLiteral("03"), QStringLiteral("99")}));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("03-Liquidação no Guichê de Caixa em Dinheiro"), QString()}));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.CaracTitulo, TZUDaCaracTitulo::tcSimples);
    EXPECT_EQ(recusado.DataOcorrencia, QDate(2025, 5, 8)) << "00 at 158 takes 138-145";
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("08-Nosso Número Inválido"), QStringLiteral("XX-Outros motivos")}));

    QStringList ruim = linhas;
    // Index 4 is the second T line and index 81 its amount at column 82, where a comma is not
    // accepted. The first title is complete by then, yet the list stays empty: one bad line
    // discards the whole file.
    ruim[4].replace(81, 15, QStringLiteral("00000000001,00"));
    BTG e;
    const QString m = mensagemDe([&] { e.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 5"))) << m.toStdString();
    EXPECT_EQ(e.b.ListadeBoletos().Count(), 0);

    BTG c400;
    c400.b.LayoutRemessa = TZUDaLayoutRemessa::c400;
    // The header carries the return mark and bank code 208, so the refusal comes from the
    // 400-column layout itself, with the same message as for a remittance.
    const QString h400 = registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "208"}});
    EXPECT_EQ(mensagemDe([&] { c400.ler({h400, registro(400, {{1, "1"}}), registro(400, {{1, "9"}})}); }),
              QStringLiteral("Não permitido para o layout CNAB400 deste banco."));
}
