/*
 * Checks this bank's class in both directions: the records of a remessa built from titles, and the
 * titles read back from a retorno. The Cresol fixture fills in a beneficiary and fixes the clock,
 * titulo appends titles to the component's list, and linhas or ler then runs the component.
 * Expected records are put together by registro from one-based column numbers and compared whole,
 * or in slices through campo. Titles and beneficiary must be set before linhas runs, since the
 * records come from what b holds then.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoCresol.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

struct Cresol : Componente {
    explicit Cresol(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c240) : Componente(TZUDaTipoCobranca::cobBancoCresol, layout)
    {
        // The 240 file header carries date and time, so a fixed clock lets 07052025 and 093015 be
        // expected literally.
        b.Relogio = [] { return QDateTime(QDate(2025, 5, 7), QTime(9, 30, 15)); };
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("54321"), QStringLiteral("777"));
        c.AgenciaDigito = QStringLiteral("5");
        // Two characters show which one is used: the expected header writes 7, the last, both as
        // account digit and in the column after it.
        c.ContaDigito = QStringLiteral("67");
        c.Convenio = QStringLiteral("777");
    }
    TZUDaTitulo& titulo(const char* nossoNumero = "00000000002")
    {
        TZUDaTitulo& t = tituloDeEmpresa(b.CriarTituloNaLista(), QStringLiteral("09"), QString::fromLatin1(nossoNumero));
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        return t;
    }
    // Generates remessa number 12 in memory and returns its records. The file must end in CRLF, so
    // the split leaves an empty last piece, which is checked and dropped; without that ending the
    // check fails and removeLast discards a real record.
    QStringList linhas()
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        b.NomeArqRemessa = QStringLiteral("x.rem");
        b.GerarRemessaStream(12, buf);
        QStringList ls = QString::fromLatin1(buf.data()).split(QStringLiteral("\r\n"));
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
    TZUDaBancoCresol& layout() { return Componente::layout<TZUDaBancoCresol>(); }
};

} // namespace

TEST(Cresol, DigitoCamposECodigoDeBarras)
{
    for (const char* nosso : {"00000000002", "00000000007", "00000000875"}) {
        Cresol r;
        TZUDaTitulo& t = r.titulo(nosso);
        // Works the digit out apart from the class. With weights 2 to 7 from the right, wallet 09
        // adds 9 × 7 = 63: number 2 gives 67, remainder 1, so P; 7 gives 77, remainder 0, so 0;
        // 875 gives 126, remainder 5, so 6.
        const int resto = resto11(QStringLiteral("09") + QString::fromLatin1(nosso), 7);
        const QString d = resto == 1 ? QStringLiteral("P") : QString::number(resto == 0 ? 0 : 11 - resto);
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), d) << nosso;
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QString::fromLatin1(nosso) + QLatin1Char('-') + d) << "without the wallet";
        const QString barras = r.layout().MontarCodigoBarras(t);
        // The free field has 25 digits: agency 4, wallet 2, number 11 without its digit, account 7
        // and a closing 0.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("133"), t.Vencimento(), QStringLiteral("15025"),
                                         QStringLiteral("1234") + QStringLiteral("09") + QString::fromLatin1(nosso) + QStringLiteral("0054321")
                                             + QStringLiteral("0")));
        conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    }
    Cresol r;
    EXPECT_EQ(r.layout().CalcularDigitoVerificador(r.titulo()), QStringLiteral("P"));
}

TEST(Cresol, Remessa240)
{
    Cresol r;
    TZUDaTitulo& um = r.titulo();
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    um.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    um.setDiasDeProtesto(5);
    um.OcorrenciaOriginal.Tipo = O::toRemessaSustarProtesto;
    // Zero is a case apart: the rule would give 63 mod 11 = 8 and digit 3, yet the digit's column
    // is expected to be 0 like the number before it.
    TZUDaTitulo& dois = r.titulo("00000000000");
    // Lower case does not match the species table, so dm is written as 99, while the DMI of the
    // third title becomes 02.
    dois.EspecieDoc = QStringLiteral("dm");
    dois.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
    // Contradicts the document, which wins: this CPF is written as person type 1, and the first
    // title's CNPJ as type 2.
    dois.Sacado.Pessoa = TZUDaPessoa::pJuridica;
    dois.TipoDesconto2 = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    dois.ValorDesconto2 = Decimal(2);
    dois.DataDesconto2 = QDate(2025, 6, 1);
    TZUDaTitulo& tres = r.titulo("00000000007");
    tres.EspecieDoc = QStringLiteral("DMI");
    // Gives this title a segment R, with the fine starting the day after the due date: 10/06/2025
    // becomes 11062025.
    tres.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    const QStringList l = r.linhas();
    // Two headers, P and Q for the first title, P, Q and R for the other two, and two trailers.
    // The second title earns its R through the second discount.
    ASSERT_EQ(l.size(), 2 + 2 + 3 + 3 + 2);
    EXPECT_EQ(l[0], registro(240, {{1, "13300000"}, {18, "211222333000181" + zeros(17) + "777" + "012345" + zeros(7) + "54321" + "77"},
                                   {73, txt("Loja Exemplo", 30) + txt("CRESOL CONFEDERAÇÃO", 30)},
                                   {143, "1" + QString("07052025") + "093015" + "000012" + "084" + "00000"}, {192, "REMESSA-PRODUCAO"}}))
        << "the last character of the account digit stands for the agency-and-account digit";
    EXPECT_EQ(r.b.Cedente().DigitoVerificadorAgenciaConta, QString()) << "the beneficiary is not changed";
    EXPECT_EQ(campo(l[1], 1, 17), QStringLiteral("13300011R01  042 "));
    EXPECT_EQ(campo(l[1], 18, 16), QStringLiteral("2") + QStringLiteral("011222333000181"));
    const char* segmentos = "PQPQRPQR";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("13300013") + num(i + 1, 5) + QLatin1Char(segmentos[i]));
    EXPECT_EQ(l[2], registro(240, {{1, "1330001300001P 01" + QString("01234") + "0" + "000000054321" + "7 " + "00000000" + "00000000002P" + "0" + "00" + "22"},
                                   {63, txt("NF1", 15) + "10062025" + num(15025, 15) + "00000" + " " + "02N02052025"},
                                   {118, "2" + zeros(8) + num(150, 15) + "0" + zeros(8) + zeros(15) + zeros(15) + zeros(15)},
                                   {196, txt("S-1", 25) + "105" + "0" + "   " + "09" + zeros(11)}}))
        << "a monthly rate without its code is written as 2, the title keeps its own";
    EXPECT_TRUE(um.CodigoMora.isEmpty());
    EXPECT_EQ(campo(l[3], 18, 16), QStringLiteral("2") + QStringLiteral("022333444000155")) << "a CNPJ is a company";
    EXPECT_EQ(um.Sacado.Pessoa, TZUDaPessoa::pFisica) << "the title is not changed";
    EXPECT_EQ(campo(l[4], 46, 12), zeros(12));
    EXPECT_EQ(campo(l[4], 107, 2), QStringLiteral("99"));
    EXPECT_EQ(campo(l[5], 18, 16), QStringLiteral("1") + QStringLiteral("000012345678909"));
    EXPECT_EQ(l[6], registro(240, {{1, "1330001300005R 01" + QString("1") + "01062025" + num(200, 15) + "0" + zeros(8) + zeros(15) + "1" + zeros(8) + zeros(15)},
                                   {200, zeros(16)}, {217, zeros(12)}, {231, "0"}}));
    EXPECT_EQ(campo(l[7], 107, 2), QStringLiteral("02"));
    EXPECT_EQ(campo(l[9], 66, 24), QStringLiteral("2") + QStringLiteral("11062025") + num(200, 15));
    // The batch trailer counts its own header and itself besides the 8 segments, hence 10; the
    // file trailer below counts 1 batch and all 12 records.
    EXPECT_EQ(campo(l[10], 18, 6), QStringLiteral("000010"));
    EXPECT_EQ(campo(l[11], 18, 12), QStringLiteral("000001000012"));
    EXPECT_EQ(r.linhas(), l);

    Cresol x;
    TZUDaTitulo& t = x.titulo();
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1");
    // An interest amount on a title marked exempt is a contradiction, and generation stops with a
    // message.
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
    EXPECT_TRUE(mensagemDe([&] { x.linhas(); }).endsWith(QStringLiteral("Informar CodigoMoraJuros (cjValordia/cjTaxaMensal) !")));

    Cresol c400(TZUDaLayoutRemessa::c400);
    c400.b.Cedente().ContaDigito = QStringLiteral("7");
    c400.titulo();
    const QStringList l4 = c400.linhas();
    EXPECT_EQ(campo(l4[0], 77, 9), QStringLiteral("133CRESOL"));
}

TEST(Cresol, Retorno240)
{
    const QString header = registro(240, {{1, "13300000"}, {18, "211222333000181" + txt("777", 20)}, {73, txt("Loja do arquivo", 30)},
                                          {143, "208052025093000000012"}});
    const QString t1 = registro(240, {{1, "1330001300001T 06"}, {38, "00000000002P09"}, {58, "1NF1"}, {74, "10062025" + num(15025, 15)},
                                      {106, txt("S-1", 25)}, {214, "08"}});
    const QString u1 = registro(240, {{1, "1330001300002U 06"}, {78, num(15025, 15)}, {138, "08052025"}});
    const QStringList linhas{header, registro(240, {{1, "13300011R"}}), t1, u1, registro(240, {{1, "13300015"}}), registro(240, {{1, "13399999"}})};
    Cresol r;
    r.ler(linhas);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 1);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000000002"));
    EXPECT_EQ(t.Carteira, QStringLiteral("00")) << "the wallet is read at 39-40, inside the number";
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("08")});
    // Descriptions run parallel to codes: 08 has no text for a paid title, yet still takes an
    // entry, an empty one.
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QString()});
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 5, 8));

    QStringList ruim = linhas;
    // Index 81 is column 82, where the fifteen-digit amount of segment T starts; the X makes it
    // unreadable.
    ruim[2].replace(81, 15, QStringLiteral("00000000001502X"));
    Cresol e;
    const QString m = mensagemDe([&] { e.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    EXPECT_EQ(e.b.ListadeBoletos().Count(), 0);
}
