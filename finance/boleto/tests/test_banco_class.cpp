/*
 * Pins the defaults and the shared conversions of TZUDaBancoClass, used here on its own without a
 * bank. A title goes in with amounts, dates and codes, and the methods return the text a
 * remittance record carries; others read fields back out of a return line. Some results also
 * depend on the object itself, such as LayoutRemessa and the final modulo weight. Tests that reuse
 * one title rely on the order of their steps, since a setting stays in force for the checks after
 * it.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBancoClass.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;

TEST(TZUDaBancoClass, ValoresDeUmLayoutSemBanco)
{
    const TZUDaBancoClass b;
    EXPECT_EQ(b.Nome, QStringLiteral("Não definido"));
    EXPECT_EQ(b.Numero, 0);
    EXPECT_EQ(b.TamanhoMaximoNossoNum, 10);
    EXPECT_EQ(b.TamanhoAgencia, 4);
    EXPECT_EQ(b.TamanhoConta, 10);
    EXPECT_EQ(b.TamanhoCarteira, 0);
    EXPECT_EQ(b.TamanhoNumeroDocumento, 15);
    EXPECT_EQ(b.CodigosMoraAceitos, QStringLiteral("12"));
    EXPECT_EQ(b.CodigosGeracaoAceitos, QStringLiteral("0123456789"));
    EXPECT_EQ(b.CasasDecimaisMoraJuros, 2u);
    EXPECT_EQ(b.LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Não definido"));
}

TEST(TZUDaBancoClass, DataDaMulta)
{
    const TZUDaBancoClass b;
    TZUDaTitulo t;
    t.setVencimento(QDate(2024, 3, 1));
    // Without a fine the result is zeros in the width of the mask: eight here, and six for ddmmyy
    // in the interest check.
    EXPECT_EQ(b.DefineDataMulta(t, QStringLiteral("ddmmyyyy")), QStringLiteral("00000000"));
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // No DataMulta yet, so the fine starts on the day after the due date: 1 March gives 02032024.
    // An explicit date, as in the next check, takes precedence.
    EXPECT_EQ(b.DefineDataMulta(t, QStringLiteral("ddmmyyyy")), QStringLiteral("02032024"));
    t.DataMulta = QDate(2024, 3, 10);
    EXPECT_EQ(b.DefineDataMulta(t, QStringLiteral("ddmmyy")), QStringLiteral("100324"));
    // Interest without an amount has no date, whatever date was set.
    t.DataMoraJuros = QDate(2024, 3, 5);
    EXPECT_EQ(b.DefineDataMoraJuros(t, QStringLiteral("ddmmyy")), QStringLiteral("000000"));
}

TEST(TZUDaBancoClass, InstrucaoDeProtestoOuBaixa)
{
    const TZUDaBancoClass b;
    // In protesto and baixa, -1 leaves the date unset while 0 is the due date itself, which is why
    // the loop tests for >= 0.
    struct Caso { const char* nome; const char* i1; const char* i2; int protesto; int baixa; const char* esperado; };
    // A protest date 5 days on with no instructions gives 06 and the days, 05. Without dates the
    // two instructions are padded to 09 and 03. A write-off 12 days on takes the second
    // instruction, 03, and then 12; on the due date itself the result stays 0903.
    const Caso casos[] = {
        {"protesto 5 dias depois, sem instrucao", "", "", 5, -1, "0605"},
        {"instrucoes sem datas", "9", "3", -1, -1, "0903"},
        {"baixa 12 dias depois", "9", "3", -1, 12, "0312"},
        {"baixa no vencimento nao conta", "9", "3", -1, 0, "0903"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaTitulo t;
        t.setVencimento(QDate(2024, 3, 1));
        t.Instrucao1 = QString::fromLatin1(c.i1);
        t.Instrucao2 = QString::fromLatin1(c.i2);
        if (c.protesto >= 0) t.setDataProtesto(t.Vencimento().addDays(c.protesto));
        if (c.baixa >= 0) t.DataBaixa = t.Vencimento().addDays(c.baixa);
        EXPECT_EQ(b.DefineInstrucaoProtestoBaixa(t), QString::fromLatin1(c.esperado));
    }
}

TEST(TZUDaBancoClass, EspecieDoDocumentoPorLayout)
{
    TZUDaBancoClass b;
    struct Caso { TZUDaLayoutRemessa layout; const char* especie; const char* codigo; };
    // The codes differ by layout: DM is 02 in 240 and 01 in 400. Case and padding do not matter.
    // An unknown kind becomes 99 in 240 but goes out trimmed in 400.
    const Caso casos[] = {
        {TZUDaLayoutRemessa::c240, "dm", "02"}, {TZUDaLayoutRemessa::c400, "dm", "01"},
        {TZUDaLayoutRemessa::c240, "CPR", "25"}, {TZUDaLayoutRemessa::c400, "BDP", "32"},
        {TZUDaLayoutRemessa::c240, "XYZ", "99"}, {TZUDaLayoutRemessa::c400, "XYZ", "XYZ"},
        // a kind read from a fixed-width column comes padded: it is the bare one
        {TZUDaLayoutRemessa::c240, "NP  ", "12"}, {TZUDaLayoutRemessa::c400, " ds", "12"}, {TZUDaLayoutRemessa::c400, "XY ", "XY"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.especie);
        b.LayoutRemessa = c.layout;
        TZUDaTitulo t;
        t.EspecieDoc = QString::fromLatin1(c.especie);
        EXPECT_EQ(b.DefineEspecieDoc(t), QString::fromLatin1(c.codigo));
    }
}

TEST(TZUDaBancoClass, CodigosDoTitulo)
{
    const TZUDaBancoClass b;
    TZUDaTitulo t;
    // No interest amount gives 3. The next checks build on the same title: an amount gives 1,
    // cjValorMensal gives 2, and a filled CodigoMora replaces the derived code.
    EXPECT_EQ(b.DefineCodigoMoraJuros(t), QStringLiteral("3"));
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    EXPECT_EQ(b.FormatarMoraJurosRemessa(13, t), QStringLiteral("0000000000150"));
    EXPECT_EQ(b.DefineCodigoMoraJuros(t), QStringLiteral("1"));
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorMensal;
    EXPECT_EQ(b.DefineCodigoMoraJuros(t), QStringLiteral("2"));
    t.CodigoMora = QStringLiteral("B");
    EXPECT_EQ(b.DefineCodigoMoraJuros(t), QStringLiteral("B"));

    EXPECT_EQ(b.DefineCodigoDesconto(t), QStringLiteral("0"));
    t.ValorDesconto = kiv::platform::Decimal::parse(u"1.00");
    t.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada;
    EXPECT_EQ(b.DefineCodigoDesconto(t), QStringLiteral("2"));

    t.CodigoNegativacao = TZUDaCodigoNegativacao::cnNegativarUteis;
    EXPECT_EQ(b.DefineCodigoProtesto(t), QStringLiteral("0"));
    t.Sacado.Pessoa = TZUDaPessoa::pNenhum;
    // The payer's type takes two characters and the guarantor's one: 99 here, 9 for pOutras below.
    EXPECT_EQ(b.DefineTipoSacado(t), QStringLiteral("99"));
    t.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pOutras;
    EXPECT_EQ(b.DefineTipoSacadoAvalista(t), QStringLiteral("9"));
    t.CaracTitulo = TZUDaCaracTitulo::tcDiretaEspecial;
    EXPECT_EQ(b.DefineCaracTitulo(t), QStringLiteral("1"));
    t.CarteiraEnvio = TZUDaCarteiraEnvio::tceBancoEmail;
    EXPECT_EQ(b.DefineCarteiraEnvio(t), QStringLiteral("1"));
}

TEST(TZUDaBancoClass, PosicoesSemValorNo400)
{
    TZUDaBancoClass b;
    b.LayoutRemessa = TZUDaLayoutRemessa::c400;
    try {
        (void)b.DefinePosicaoContaDigitoRetorno();
        FAIL() << "no 400 position";
    } catch (const EZUDaBoleto& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Método DefinePosicaoContaDigitoRetorno  não implementado CNAB400!"));
    }
    EXPECT_THROW((void)b.DefinePosicaoAgenciaDigitoRetorno(), EZUDaBoleto);
    b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    EXPECT_EQ(b.DefinePosicaoContaDigitoRetorno(), 71);
    EXPECT_EQ(b.DefinePosicaoNossoNumeroRetorno(), 46);
}

// Wallet and nosso número weighted 2..9 from the right, modulo 11.
TEST(TZUDaBancoClass, DigitoDoNossoNumero)
{
    // Wallet and number are taken as one string, 123, so the rightmost 3 gets weight 2.
    // ModuloMultiplicadorFinal is where the weights start over: with 3, the leading 1 has weight 2
    // again.
    TZUDaBancoClass b;
    TZUDaTitulo t;
    t.Carteira = QStringLiteral("1");
    t.NossoNumero = QStringLiteral("23");
    // 3*2 + 2*3 + 1*4 = 16; 16 mod 11 = 5; 11 - 5 = 6
    EXPECT_EQ(b.CalcularDigitoVerificador(t), QStringLiteral("6"));
    // Weights 2..3 only: 3*2 + 2*3 + 1*2 = 14; 14 mod 11 = 3; 11 - 3 = 8
    b.ModuloMultiplicadorFinal = 3;
    EXPECT_EQ(b.CalcularDigitoVerificador(t), QStringLiteral("8"));
}

TEST(TZUDaBancoClass, LeituraDoSegmentoDoRetorno240)
{
    // Segment T/U positions: 19-32 registration, 59 document, 106 seu número, 138-145 date,
    // 214-223 five rejection reasons.
    QString linha(240, QLatin1Char(' '));
    // replace counts from 0, so index 18 is column 19. Each text is as wide as the range it
    // replaces, which keeps the later fields in place.
    linha.replace(18, 14, QStringLiteral("11222333000181"));
    linha.replace(58, 15, QStringLiteral("DOC-0001       "));
    linha.replace(105, 25, QStringLiteral("SEU NUMERO 42            "));
    linha.replace(137, 8, QStringLiteral("05032024"));
    linha.replace(213, 10, QStringLiteral("0012  00A1"));
    const TZUDaBancoClass b;
    EXPECT_EQ(b.DefinerCnpjCPFRetorno240(linha), QStringLiteral("11222333000181"));
    // Text fields come back with their padding, so trimming is left to the caller.
    EXPECT_EQ(b.DefineNumeroDocumentoRetorno(linha), QStringLiteral("DOC-0001       "));
    EXPECT_EQ(b.DefineSeuNumeroRetorno(linha), QStringLiteral("SEU NUMERO 42            "));
    EXPECT_EQ(b.DefineDataOcorrencia(linha), QStringLiteral("05/03/2024"));
    TZUDaTitulo t;
    b.DefineRejeicaoComplementoRetorno(linha, t);
    // The ten columns are read as five pairs: 00, 12, blanks, 00 and A1. Zeros and blanks are
    // dropped, and the two kept reasons have two descriptions.
    EXPECT_EQ(t.MotivoRejeicaoComando, (QStringList{QStringLiteral("12"), QStringLiteral("A1")}));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando.size(), 2);
}

TEST(TZUDaBancoClass, JurosEMultaPadrao)
{
    const TZUDaBancoClass b;
    TZUDaTitulo t;
    // This value is the base of the interest percentage: 1000.00 * 2.5 / 100 = 25.00. Once
    // CodigoMora is B, the same 2.5 comes back unchanged.
    t.setValorDocumento(Currency::parse(u"1000.00"));
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"2.5"); // percent of the value: 25.00
    EXPECT_EQ(b.CalcularPadraoJuros(t), kiv::platform::Decimal::parse(u"25.0"));
    t.CodigoMora = QStringLiteral("B"); // already an amount
    EXPECT_EQ(b.CalcularPadraoJuros(t), kiv::platform::Decimal::parse(u"2.5"));
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    EXPECT_EQ(b.CalcularPadraoMulta(t), kiv::platform::Decimal::parse(u"2.0"));
    t.MultaValorFixo = true;
    EXPECT_EQ(b.CalcularPadraoMulta(t), kiv::platform::Decimal::parse(u"200.0"));
}
