/*
 * Exercises the Citibank layout, bank 745: check digit, barcode and printed fields first, then a
 * 240 column shipment compared record by record. The Citi fixture holds a component with one
 * beneficiary, and its titulo adds titles due on 10 March 2025 to the list that the shipment is
 * written from. A 400 column shipment is expected to be refused.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoCitiBank.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

struct Citi : Componente {
    explicit Citi(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c240)
        : Componente(TZUDaTipoCobranca::cobCitiBank, layout)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("123456789"), QStringLiteral("CEDENTE01"));
        c.Modalidade = QStringLiteral("7");
    }
    // tituloDeTeste fills the title as a whole, so whatever must differ comes after it: the own
    // reference is emptied and the amount replaced. With that reference empty, column 196 of
    // segment P is expected to show NF1, the same text as the document number at column 63.
    TZUDaTitulo& titulo(const char* nossoNumero = "52", Decimal valor = Decimal(10))
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("100"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloDeTeste(t, "Sao Paulo", "SP", "01310-100");
        t.SeuNumero.clear();
        t.setValorDocumento(valor);
        return t;
    }
    TZUDaBancoCitiBank& citi() { return layout<TZUDaBancoCitiBank>(); }
};

} // namespace

TEST(Citibank, DigitoCodigoDeBarrasECampos)
{
    struct Caso {
        const char* nossoNumero;
        const char* digito;
    };
    // 52: sum 19, remainder 8, digit 3; 6: remainder 1 gives 0; 2: 11 - 4 = 7.
    const Caso casos[] = {{"52", "3"}, {"6", "0"}, {"2", "7"}};
    for (const Caso& c : casos) {
        Citi r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        EXPECT_EQ(r.citi().CalcularDigitoVerificador(t), QString::fromLatin1(c.digito)) << c.nossoNumero;
        EXPECT_EQ(r.citi().MontarCampoNossoNumero(t), t.NossoNumero + QLatin1Char('-') + QString::fromLatin1(c.digito));
    }
    Citi r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.citi().MontarCampoNossoNumero(t), QStringLiteral("00000000052-3"));
    // Account and digit "0001234567890": characters 2 to 10.
    r.b.Cedente().ContaDigito = QStringLiteral("0");
    // The 25 places are 3, the wallet, nine characters of the account, and the own number in
    // eleven places with its digit. Cutting 001234567 out of 0001234567890 leaves out one leading
    // zero, the account's last two figures and its digit.
    const QString barras = r.citi().MontarCodigoBarras(t);
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("745"), t.Vencimento(), QStringLiteral("1000"),
                                     QStringLiteral("3" "100" "001234567" "000000000523")));
    conferir(barras, r.citi().MontarLinhaDigitavel(barras, t));
    // The dash is written only with a digit behind it: here the account has one and the agency
    // none, and below it is the other way round.
    EXPECT_EQ(r.citi().MontarCampoCodigoCedente(t), QStringLiteral("01234/000123456789-0"));
    r.b.Cedente().AgenciaDigito = QStringLiteral("5");
    r.b.Cedente().ContaDigito.clear();
    EXPECT_EQ(r.citi().MontarCampoCodigoCedente(t), QStringLiteral("01234-5/000123456789"));
    EXPECT_TRUE(mensagemDe([&] { t.setNossoNumero(QStringLiteral("123456789012")); }).endsWith(QStringLiteral("11")));
}

// Each title gives segments P and Q, so two titles make eight records with the headers and
// trailers.
TEST(Citibank, Remessa240)
{
    Citi r;
    TZUDaTitulo& um = r.titulo();
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.25");
    um.ValorDesconto = Decimal(1);
    um.setDataProtesto(QDate(2025, 3, 15));
    TZUDaTitulo& dois = r.titulo("10", Decimal::parse(u"5.5"));
    dois.EspecieDoc = QStringLiteral("dmi");
    dois.OcorrenciaOriginal.Tipo = O::toRemessaSustarProtesto;
    dois.Sacado.Pessoa = TZUDaPessoa::pJuridica;
    dois.Sacado.Numero.clear();
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("4821");
    dois.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pOutras;
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    dois.DataBaixa = QDate(2025, 4, 1);
    // Protest on the due date itself counts as no protest: column 221 shows 3 and 00 days, where
    // title one, five days later, shows 1 and 05.
    dois.setDataProtesto(QDate(2025, 3, 10));

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0], registro(240, {{1, "74500000"}, {18, "2" "11222333000181" "CEDENTE01"}, {53, "00000"}, {59, num(123456789, 12)},
                                   {73, "Loja Exemplo"}, {103, "CITIBANK"}, {143, "1" "01032025" "093015" "000007" "040" "01600"}}));
    EXPECT_EQ(l[1], registro(240, {{1, "74500011R01  030 2" "011222333000181" "CEDENTE01"}, {54, "00000"}, {60, num(123456789, 12)},
                                   {74, "Loja Exemplo"}, {184, "00000000" "01032025" "00000000"}}));
    EXPECT_EQ(l[2], registro(240, {{1, "7450001300001P 01" "00000"}, {24, num(123456789, 12)}, {38, "000000000523"},
                                   {58, "71 22NF1"}, {78, "10032025" + num(1000, 15) + "00000" " " "03" "N" "01032025" "1" "00000000"
                                                          + num(25, 15) + "1" "10032025" + num(100, 15) + zeros(30) + "NF1"},
                                   {221, "1" "05" "2"}, {228, "09" + zeros(10)}}));
    EXPECT_EQ(l[3], registro(240, {{1, "7450001300002Q 01" "1" "000098765432100" "Jose da Silva"}, {74, "Rua A, 10"}, {114, "Centro"},
                                   {129, "01310" "100" "Sao Paulo"}, {152, "SP" "0" + zeros(15)}, {210, zeros(9)}}));
    EXPECT_EQ(campo(l[4], 9, 9), QStringLiteral("00003P 11"));
    // The lower-case "dmi" still gives 03, and with no discount the date at 143 is zeros. The last
    // 1 goes with DataBaixa being set; title one, without it, has a 2 there.
    EXPECT_EQ(campo(l[4], 107, 2) + campo(l[4], 143, 8) + campo(l[4], 221, 4), QStringLiteral("03" "00000000" "3001"));
    EXPECT_EQ(campo(l[5], 9, 10) + campo(l[5], 74, 10), QStringLiteral("00004Q 112") + txt("Rua A", 10));
    EXPECT_EQ(campo(l[5], 154, 24), QStringLiteral("9" "000000000004821" "Avalista"));
    // 10.00 and 5.50 add up to 1550 cents. The six records are the batch header, four segments and
    // this trailer.
    EXPECT_EQ(l[6], registro(240, {{1, "74500015"}, {18, "000006" "000002" + num(1550, 17) + zeros(69)}}));
    EXPECT_EQ(l[7], registro(240, {{1, "74599999"}, {18, "000001" "000008" "000000"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second file sums from zero";

    Citi protesto;
    // 8 July is 120 days after the due date, more than the two places of the day count can hold,
    // so the title is refused and not cut to fit.
    protesto.titulo().setDataProtesto(QDate(2025, 7, 8));
    EXPECT_TRUE(mensagemDe([&] { protesto.remessa(); }).startsWith(QStringLiteral("Título 1")));

    Citi c400(TZUDaLayoutRemessa::c400);
    c400.titulo();
    EXPECT_EQ(mensagemDe([&] { c400.remessa(); }), QStringLiteral("O CITIBANK não tem remessa CNAB 400: use o layout CNAB 240"));
}
