/*
 * Exercises the Banco do Brasil/SICOOB collection layout in both directions: number digit and
 * barcode, 240-column remittance, and return parsing. A fixture holds the bank component; a test
 * adds titles, changes their fields, then calls remessa() before linhas() looks at the result.
 * Expected records are assembled from pairs of column and text, with columns counted from 1, so a
 * whole line can be compared at once. The return test works the other way, feeding handmade lines
 * to ler() and inspecting the titles left in the component's list.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoSicoobBB.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// The base constructor picks the bank and layout; here only the cedente is filled in. Each
// instance has its own title list, so cases that must not affect one another build a new one.
struct SicoobBB : Componente {
    SicoobBB() : Componente(TZUDaTipoCobranca::cobBancoDoBrasilSICOOB, TZUDaLayoutRemessa::c240)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo São José");
        c.setAgencia(QStringLiteral("3069"));
        c.AgenciaDigito = QStringLiteral("1");
        c.setConta(QStringLiteral("123456"));
        c.ContaDigito = QStringLiteral("7");
        c.Convenio = QStringLiteral("4567890");
        c.CodigoTransmissao = QStringLiteral("1234567");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // Adds a title to the component's list and returns a reference to that entry, so changes a
    // test makes afterwards reach the remittance.
    TZUDaTitulo& titulo(const char* nossoNumero = "5")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloComum(t, 150, "123.456.789-09", QStringLiteral("Goiania"), QStringLiteral("GO"), QStringLiteral("74000-000"));
        t.EspecieDoc = QStringLiteral("DM");
        t.DataProcessamento = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
        return t;
    }
    TZUDaBancoBrasilSICOOB& l() { return layout<TZUDaBancoBrasilSICOOB>(); }
};

// Pads on the left, so the text ends at the field's last column. Text longer than n is not cut and
// would shift whatever is joined after it.
QString direita(const char* v, int n) { return QString::fromUtf8(v).rightJustified(n, QLatin1Char(' ')); }

} // namespace

TEST(SicoobBB, DigitoCodigoDeBarrasECampos)
{
    // Both digits agree with modulo 11, weights 2 to 9 from the right. For 5 the sum is 168,
    // remainder 3, and 11 - 3 = 8. For 4 the sum is 166, remainder 1, and the resulting 10 is
    // written as 0.
    const std::pair<const char*, const char*> casos[] = {{"5", "8"}, {"4", "0"}};
    for (const auto& [nossoNumero, digito] : casos) {
        SicoobBB r;
        TZUDaTitulo& t = r.titulo(nossoNumero);
        // The agreement number is padded to 10 digits and the title number to 7, which gives the
        // 17 digits used in the barcode and both files.
        const QString completo = QStringLiteral("0004567890") + QString::fromLatin1(nossoNumero).rightJustified(7, QLatin1Char('0'));
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), completo);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(digito)) << nossoNumero;
    }
    SicoobBB r;
    TZUDaTitulo& t = r.titulo();
    QString barras = r.l().MontarCodigoBarras(t);
    // The free field must come to 25 digits: 6 zeros, the 17-digit number and 01.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("001"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("000000") + QStringLiteral("00045678900000005") + QStringLiteral("01")));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("3069-1/00123456-7"));
}

TEST(SicoobBB, Remessa240)
{
    SicoobBB r;
    // This reference is read again after the second title is created, so the list has to keep
    // existing titles at the same address when it grows.
    TZUDaTitulo& um = r.titulo();
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    um.setDataProtesto(QDate(2025, 4, 9));
    um.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("123");
    TZUDaTitulo& dois = r.titulo("6");
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    dois.setValorDocumento(Decimal::parse(u"50.25"));
    dois.Sacado.Complemento = QStringLiteral("Sala 3");
    dois.Sacado.Pessoa = TZUDaPessoa::pJuridica;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 6) << "header, P Q, P Q, trailer";
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    const char* segmentos = "PQPQ";
    // The record number runs on across titles instead of restarting: the first has P 1 and Q 2,
    // the second P 3 and Q 4.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(campo(l[1 + i], 1, 14), QStringLiteral("00000003") + num(i + 1, 5) + QLatin1Char(segmentos[i]));
    mesmaLinha(l[0], registro(240, {{1, "75600001R0000000"}, {19, "3069" "1234567" "00001234567"}, {71, txt("LOJA EXEMPLO SAO JOSE", 30)},
                                    {181, "00000007" "01032025" + zeros(11)}}));
    // Column 118 holds 3 and then 200, the 2% fine, although the title has interest of 0.50 too.
    // Column 221 holds 1 and 30, the days from the due date of 10 March to the protest date of 9
    // April.
    mesmaLinha(l[1], registro(240, {{1, "0000000300001P 01"}, {41, "00045678900000005" "9" "02" "2"}, {63, direita("S-1", 15) + "10032025" + num(15000, 15) + "000000" "N"},
                                    {110, "01032025" "3" + num(200, 15) + "000000000" "00000000" + zeros(15)}, {181, zeros(15) + direita("NF1", 25) + "130" "0000" "09" + zeros(10) + "0"}}));
    EXPECT_EQ(um.EspecieDoc, QStringLiteral("DM")) << "the title keeps its species";
    // The guarantor's document, given as 123, is filled with zeros to 14 digits.
    mesmaLinha(l[2], registro(240, {{1, "0000000300002Q 01" "01" "00012345678909"}, {34, direita("Jose da Silva", 40) + direita("Rua A, 10", 40) + direita("Centro", 15)},
                                    {129, "74000000" + direita("Goiania", 15) + "GO" "01" "00000000000123"}}));
    // Without a fine percentage the same columns carry code 2 and the interest value, 0.50 as 50.
    EXPECT_EQ(campo(l[3], 118, 16), QStringLiteral("2") + num(50, 15));
    EXPECT_EQ(campo(l[3], 221, 3), QStringLiteral("000")) << "no protest date: no protest days";
    EXPECT_EQ(campo(l[4], 74, 40), direita("Rua A, 10, Sala 3", 40));
    // The total is 150.00 + 50.25 = 200.25, written as 20025. The count of 6 takes in the header
    // and trailer as well as the four segments.
    mesmaLinha(l[5], registro(240, {{1, "00000005"}, {18, "000006" + num(20025, 17) + "000000"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
}

TEST(SicoobBB, EspecieCodificadaNaRemessa)
{
    // A kind read from a fixed-width column comes padded; it is coded as the bare one.
    const std::pair<const char*, const char*> casos[] = {{"NP", "12"}, {"NP  ", "12"}, {" DS", "04"}, {"CH", "CH"}};
    // CH has no numeric code in the expected result and goes out unchanged, since it fits the two
    // columns.
    for (const auto& [especie, codigo] : casos) {
        SicoobBB r;
        r.titulo().EspecieDoc = QString::fromLatin1(especie);
        (void)r.remessa();
        EXPECT_EQ(campo(r.linhas().at(1), 59, 2), QLatin1String(codigo)) << especie;
    }
    SicoobBB longa;
    // Three characters do not fit the two columns, so generation must stop with a message, not
    // shorten the kind to DM.
    longa.titulo().EspecieDoc = QStringLiteral("DMI");
    EXPECT_TRUE(mensagemDe([&] { (void)longa.remessa(); }).contains(QStringLiteral("não cabe em 2 posições")));
}

TEST(SicoobBB, Retorno240)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(240, {{1, "75600000"}, {71, txt("LOJA EXEMPLO", 30)}, {143, "2"}, {158, "000012"}, {189, "05032025"}});
    const QString lote = registro(240, {{1, "75600011"}, {134, "02" "11222333000181"}});
    const QString u0 = registro(240, {{1, "7560001300001U 06"}, {63, num(1, 15)}});
    const QString t1 = registro(240, {{1, "7560001300002T 06"}, {38, txt("00045678900000005", 20) + "01" "NF1"}, {75, "10032025" + num(15000, 15)},
                                      {106, txt("S-1", 25)}, {200, num(180, 15)}});
    // From column 18, in fields of 15 digits: 35 is interest of 0.35, two fields are zero, 12 is
    // IOF of 0.12 and 14820 is 148.20 received. Column 146 has the credit date, 6 March.
    const QString u1 = registro(240, {{1, "7560001300003U 06"}, {18, num(35, 15) + zeros(30) + num(12, 15) + num(14820, 15)}, {138, "0503202506032025"}});
    // The reasons are read in pairs: 01 and 00 are kept, the blank pairs are dropped. This T has
    // no U after it and still yields a title.
    const QString t2 = registro(240, {{1, "7560001300004T 03"}, {38, txt("00045678900000006", 20)}, {75, "00000000"}, {215, "0100      "}});
    const QStringList linhas{header, lote, u0, t1, u1, t2, registro(240, {{1, "75600015"}}), registro(240, {{1, "75699999"}})};

    SicoobBB r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2) << "a U before any T is skipped";
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("00045678900000005"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.35"));
    EXPECT_EQ(pago.ValorIOF, Decimal::parse(u"0.12")) << "IOF from its own positions";
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("01"), QStringLiteral("00")}));
    // A reason without a text keeps an empty entry, so both lists stay aligned by index.
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("01 – Código do banco inválido"), QString()}));
    EXPECT_EQ(r.b.Banco().TamanhoMaximoNossoNum(), 7) << "reading leaves the size as it was";
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoDebitoEmConta), QStringLiteral("20-Débito em Conta"));
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias), QStringLiteral("02-Confirmação de Entrada de Título"));

    SicoobBB cnpj;
    cnpj.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_TRUE(mensagemDe([&] { cnpj.ler(linhas); }).contains(QStringLiteral("não corresponde aos dados do Cedente")));
    QStringList ruim = linhas;
    ruim[4].replace(77, 15, QStringLiteral("00000000001482X"));
    SicoobBB x;
    x.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    x.titulo();
    EXPECT_TRUE(mensagemDe([&] { x.ler(ruim); }).contains(QStringLiteral("Linha 5")));
    // The title present before the failed read is still the only one counted, so a T parsed before
    // the bad line adds nothing.
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
}
