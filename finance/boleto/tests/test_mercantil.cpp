/*
 * Checks the Mercantil layout by comparing its numbers, barcode, written remittance and read
 * return with values spelled out position by position. The fixture fills one beneficiary and a
 * standard title; a test changes a few fields, then asks the layout for a string or has the
 * component write or read a whole file. Titles live in the component's list, and their order of
 * creation is the order of the detail records. Fixtures are local to a test, so no state passes
 * from one test to another. Positions in registro and campo count from 1, while those in
 * QString::replace count from 0.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoMercantil.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// Modulo 11 with weights 2 to 9: 11 minus the remainder, 0 for remainders 0 and 1.
QString digito11(const QString& s)
{
    // For 04562211007890 the weighted sum is 194, which leaves 7, so the digit is 4. Without the
    // case for remainders below 2, the subtraction would give 11 or 10 and make the number one
    // character too long.
    const int r = resto11(s);
    return QString::number(r < 2 ? 0 : 11 - r);
}

struct Mercantil : Componente {
    explicit Mercantil(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobBancoMercantil, layout)
    {
        TZUDaCedente& c = b.Cedente();
        // The two account-like numbers differ so that a swap shows: 54321 is expected in the
        // barcode and the remittance detail, 12345 in the return detail. The agency 456 is
        // expected as 0456.
        cedentePadrao(c, QStringLiteral("456"), QStringLiteral("12345"), QStringLiteral("54321"));
        c.AgenciaDigito = QStringLiteral("1");
        c.ContaDigito = QStringLiteral("6");
    }
    // Gives a reference into the component's own list. Remessa400 still reads its first title
    // after adding two more, so the list must keep titles at the same address as it grows.
    TZUDaTitulo& titulo(const char* nossoNumero = "7890")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("11"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        t.NumeroDocumento = QStringLiteral("NF1");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(150));
        t.Sacado.Pessoa = TZUDaPessoa::pJuridica;
        t.Sacado.NomeSacado = QStringLiteral("Ferro SA");
        t.Sacado.CNPJCPF = QStringLiteral("11.444.777/0001-61");
        t.Sacado.Logradouro = QStringLiteral("RUA B");
        t.Sacado.Numero = QStringLiteral("7");
        t.Sacado.Bairro = QStringLiteral("CENTRO");
        t.Sacado.Cidade = QStringLiteral("BELO HORIZONTE");
        t.Sacado.UF = QStringLiteral("MG");
        t.Sacado.CEP = QStringLiteral("30110-000");
        return t;
    }
    // The base call is qualified because this method hides the one of the same name; unqualified,
    // it would find this version, which takes no arguments. The remittance number 7 ends up as
    // 00007 in the header.
    QByteArray remessa() { return Componente::remessa(7, QStringLiteral("mercantil.rem")); }
    QStringList linhas() { return Componente::linhas(7, QStringLiteral("mercantil.rem")); }
    TZUDaBancoMercantil& layout() { return Componente::layout<TZUDaBancoMercantil>(); }
};

} // namespace

TEST(Mercantil, NossoNumeroECodigoDeBarras)
{
    struct Caso {
        const char* modalidade;
        const char* nossoNumero;
        Decimal desconto;
        const char* completo; // null: digit by the rule
        // Last character of the barcode: 0 for a title with a discount, 2 for one without.
        QChar fim;
    };
    const Caso casos[] = {
        {"", "7890", Decimal(0), "045622110078904", u'2'},
        {" 12", "7890", Decimal(5), nullptr, u'0'},
        {"ABC", "1", Decimal(0), nullptr, u'2'},
    };
    for (const Caso& c : casos) {
        Mercantil r;
        r.b.Cedente().Modalidade = QString::fromLatin1(c.modalidade);
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        t.ValorDesconto = c.desconto;
        // A modalidade counts when it has two characters after trimming, so " 12" gives 12; the
        // empty one and "ABC" fall back to 22.
        const QString modalidade = QString::fromLatin1(c.modalidade).trimmed().size() == 2 ? QString::fromLatin1(c.modalidade).trimmed()
                                                                                         : QStringLiteral("22");
        // The first case reads 0456, 22, 11, 007890 and the digit 4. The number is taken back from
        // the title, since 7890 has to stand there at its padded width.
        const QString base = QStringLiteral("0456") + modalidade + QStringLiteral("11") + t.NossoNumero;
        const QString completo = c.completo ? QString::fromLatin1(c.completo) : base + digito11(base);
        EXPECT_EQ(r.layout().MontarNossoNumeroCompleto(t), completo) << c.modalidade;
        // The printed field leaves out the four agency digits: 045622110078904 becomes
        // 22110078904.
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), completo.mid(4)) << c.modalidade;
        const QString barras = r.layout().MontarCodigoBarras(t);
        // Full number (15), 543210000 (9) and the discount mark (1) fill the 25 positions of the
        // free field.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("389"), t.Vencimento(), QStringLiteral("15000"),
                                         completo + QStringLiteral("543210000") + c.fim));
        conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    }
    Mercantil r;
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(r.titulo()), QStringLiteral("0456-1/54321"));
    EXPECT_EQ(r.layout().GetLocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Banco Mercantil"));
}

TEST(Mercantil, Ocorrencias)
{
    Mercantil r;
    TZUDaBancoMercantil& l = r.layout();
    EXPECT_EQ(l.CodOcorrenciaToTipo(19), O::toRetornoProtestado);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoProtestado), QStringLiteral("19-Alteração de instrução protesto"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-Liquidado"));
    // A type without a code gives an empty code, and its description is reduced to the prefix
    // "00-".
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoChequeDevolvido), QStringLiteral("00-"));
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), O::toTipoOcorrenciaNenhum);
    EXPECT_TRUE(l.TipoOcorrenciaToCod(O::toRetornoChequeDevolvido).isEmpty());
    // The mapping does not run both ways: command 7 is read as toRemessaAlterarUsoEmpresa, yet
    // Remessa400 expects that type to be written as 01.
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(7), O::toRemessaAlterarUsoEmpresa);
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(90), O::toRemessaOutrasAlteracoes);
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(3), O::toRemessaRegistrar);
}

TEST(Mercantil, Remessa400)
{
    Mercantil r;
    TZUDaTitulo& um = r.titulo();
    um.Instrucao1 = QStringLiteral("6");
    TZUDaTitulo& dois = r.titulo("7891");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.Aceite = TZUDaAceiteTitulo::atSim;
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.15");
    dois.ValorDesconto = Decimal(3);
    dois.DataDesconto = QDate(2025, 3, 5);
    dois.SeuNumero = QStringLiteral("77");
    dois.Sacado.setAvalista(QStringLiteral("Garantidor"));
    dois.OcorrenciaOriginal.Tipo = O::toRemessaAlterarUsoEmpresa;
    TZUDaTitulo& tres = r.titulo("7892");
    tres.OcorrenciaOriginal.Tipo = O::toRemessaCancelarInstrucaoProtesto;
    tres.Sacado.Pessoa = TZUDaPessoa::pOutras;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header, three details and trailer. The sequence number in the last six positions runs
    // through all five.
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "0456011222333000181"}, {47, "LOJA EXEMPLO"},
                                   {77, "389BANCO MERCANTIL010325"}, {382, "01600   00007000001"}}));
    const QString nn = r.layout().MontarNossoNumeroCompleto(um);
    EXPECT_EQ(nn, QStringLiteral("045622110078904"));
    // With no fine set, the fine value is zeros but its date is still written, one day after the
    // due date: 110325 for 100325. Instruction "6" is padded to "06" in the record.
    EXPECT_EQ(l[1], registro(400, {{1, "1000" + zeros(13) + "110325"}, {29, "000054321" + zeros(25) + nn},
                                   {83, "011222333000181" + num(15000, 10) + "101NF1"},
                                   {121, "100325" + num(15000, 13) + "3890000001N010325" "0600" + zeros(13) + "000000" + zeros(39)},
                                   {219, "02" "11444777000161" "FERRO SA"}, {275, "RUA B7"}, {315, "CENTRO"},
                                   {327, "30110000BELO HORIZONTE MG"}, {394, "1000002"}}));
    // The padding must stay in the record and leave the title as it was given.
    EXPECT_EQ(um.Instrucao1, QStringLiteral("6"));
    // Percentages and amounts carry two implied decimals: a 2% fine is 200, interest of 0.15 is 15
    // and a discount of 3 is 300.
    EXPECT_EQ(campo(l[2], 1, 17), QStringLiteral("1092") + num(200, 13));
    EXPECT_EQ(campo(l[2], 38, 25), num(77, 25));
    EXPECT_EQ(campo(l[2], 109, 2), QStringLiteral("01")) << "the use-of-company command has no code of its own";
    EXPECT_EQ(campo(l[2], 150, 1), QStringLiteral("S"));
    EXPECT_EQ(campo(l[2], 161, 32), num(15, 13) + QStringLiteral("050325") + num(300, 13));
    EXPECT_EQ(campo(l[2], 352, 30), txt("GARANTIDOR", 30));
    EXPECT_EQ(campo(l[3], 109, 2), QStringLiteral("19"));
    EXPECT_EQ(campo(l[3], 219, 2), QStringLiteral("99"));
    EXPECT_EQ(l[4], registro(400, {{1, "9"}, {395, "000005"}}));
    // Writing again must give the same bytes, so generating a file may not change the titles or
    // leave a counter running.
    EXPECT_EQ(r.remessa(), primeira);

    Mercantil grande;
    grande.titulo().Instrucao2 = QStringLiteral("123");
    EXPECT_TRUE(mensagemDe([&] { grande.remessa(); }).startsWith(QStringLiteral("Título 1"))) << "three digits do not fit two";

    // No 240 detail exists for this bank: nothing is written.
    Mercantil c240(TZUDaLayoutRemessa::c240);
    c240.titulo();
    EXPECT_EQ(mensagemDe([&] { c240.remessa(); }), QStringLiteral("O Banco Mercantil não tem remessa CNAB 240: use o layout CNAB 400"));
}

TEST(Mercantil, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, num(54321, 20)}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "389BANCO MERCANTIL050325"}, {109, "00012"}});
    // The paid amount sits at 254 and the credit date at 296: 14820 is read as 148.20 and 060325
    // as 6 March 2025.
    const QString d1 = registro(400, {{1, "102"}, {4, "11222333000181"}, {26, "0456" "0000012345"},
                                      {109, "06050325NF1"}, {147, "100325" + num(15000, 13)}, {254, num(14820, 13)},
                                      {296, "060325"}});
    const QString d2 = registro(400, {{1, "102"}, {109, "19050325"}, {147, "100325" + num(5025, 13)}, {295, "A"}});
    const QStringList linhas{header, d1, d2, registro(400, {{1, "9"}})};

    Mercantil r;
    r.ler(linhas);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).OcorrenciaOriginal.Tipo, O::toRetornoProtestado);

    QStringList ruim = linhas;
    // Index 152 is position 153, where the 13-digit value starts, right after the due date at 147.
    // The comma keeps the width but is no digit, so the line is refused.
    ruim[2].replace(152, 13, QStringLiteral("0000000050,25"));
    Mercantil x;
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    // One bad line rejects the whole file: the valid detail before it must not stay in the list
    // either.
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 0);
}
