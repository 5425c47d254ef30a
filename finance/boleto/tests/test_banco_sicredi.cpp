/*
 * Exercises the Sicredi rules of the boleto component: bank constants, the bank's number and its
 * digit, the barcode, charges, remittance file names and the texts for return codes. The tests
 * build a fixture with one component and one title, change a few properties and ask the bank class
 * for a result. The bank class reads payee data, clock and file layout from the component at call
 * time, so a property changed between two calls changes the answer. The file-name test alone
 * touches the disk, inside a temporary directory.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBancoSicredi.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

namespace {

// The title stands beside the component and is not entered in its list, so the tests pass it to
// the calls that need it. Payee data, by contrast, reaches the bank class through the component.
struct Sicredi {
    TZUDaBoleto b;
    TZUDaTitulo t;
    Sicredi()
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobSicred);
        b.Cedente().setAgencia(QStringLiteral("0100"));
        b.Cedente().AgenciaDigito = QStringLiteral("45");
        b.Cedente().CodigoCedente = QStringLiteral("54321");
        t.DataDocumento = QDate(2024, 5, 2);
        t.CodigoGeracao = QStringLiteral("2");
        t.NossoNumero = QStringLiteral("00001");
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(150));
    }
    // A cast to a reference throws std::bad_cast if cobSicred ever selects another bank class, so
    // the test fails there instead of going on with a null pointer.
    TZUDaBancoSicredi& layout() { return dynamic_cast<TZUDaBancoSicredi&>(b.Banco().BancoClass()); }
};

} // namespace

TEST(BancoSicredi, ConstantesDoBanco)
{
    Sicredi s;
    EXPECT_EQ(s.b.Banco().Numero(), 748);
    EXPECT_EQ(s.b.Banco().Digito(), 10);
    EXPECT_EQ(s.b.Banco().TamanhoMaximoNossoNum(), 5);
    EXPECT_EQ(s.b.Banco().LayoutVersaoArquivo(), 81);
    EXPECT_EQ(s.b.Banco().LayoutVersaoLote(), 40);
    EXPECT_EQ(s.b.Banco().LocalPagamento(), QStringLiteral("Pagável preferencialmente nas cooperativas de crédito do Sicredi"));
}

TEST(BancoSicredi, NossoNumeroDigitoECampos)
{
    Sicredi s;
    // The digit is modulo 11 over agency, posto, payee, year, generation and number. For
    // 0100455432124200001, weights 2 to 9 repeating from the right sum to 206; the remainder is 8,
    // and 11 - 8 = 3.
    EXPECT_EQ(s.layout().CalcularDigitoVerificador(s.t), QStringLiteral("3"));
    // The 24 is the year of DataDocumento and the 2 after the slash is CodigoGeracao.
    EXPECT_EQ(s.layout().MontarCampoNossoNumero(s.t), QStringLiteral("24/200001-3"));
    EXPECT_EQ(s.layout().MontarCampoCodigoCedente(s.t), QStringLiteral("0100.45.54321"));

    // A posto with a letter counts as 00 in the digit, but its digits are printed.
    Sicredi x;
    x.b.Cedente().AgenciaDigito = QStringLiteral("X1");
    EXPECT_EQ(x.layout().DefinePosto(x.b.Cedente()), QStringLiteral("00"));
    EXPECT_EQ(x.layout().MontarCampoCodigoCedente(x.t), QStringLiteral("0100.01.54321"));

    Sicredi banco;
    // When the bank issues the boleto, a three-digit CodigoGeracao supplies both year and
    // generation: 253 prints as 25/3, although the document date would give 24.
    banco.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    banco.t.CodigoGeracao = QStringLiteral("253");
    EXPECT_TRUE(banco.layout().MontarCampoNossoNumero(banco.t).startsWith(QStringLiteral("25/300001-")));
    // A number made only of zeros gives an empty field, without year, slash or digit.
    banco.t.NossoNumero = QStringLiteral("00000");
    EXPECT_TRUE(banco.layout().MontarCampoNossoNumero(banco.t).isEmpty());
}

TEST(BancoSicredi, CodigoDeBarras)
{
    // The 19 characters ahead of the free field are bank 748, currency 9, check digit 1, due
    // factor 1016 and the amount 0000015000 in cents.
    Sicredi s;
    // Free field: kind 1, "1", 242000013, agency 0100, posto 45, code 54321, "10", its digit 9.
    EXPECT_EQ(s.layout().MontarCodigoBarras(s.t), QStringLiteral("74891101600000150001124200001301004554321109"));
    s.b.Cedente().Modalidade = QStringLiteral(" 3");
    // Index 19 is the twentieth character, the first of the free field. Modalidade replaces the
    // default kind 1 there once its blank is trimmed.
    EXPECT_EQ(s.layout().MontarCodigoBarras(s.t).mid(19, 1), QStringLiteral("3"));
}

TEST(BancoSicredi, JurosMultaEDesconto)
{
    Sicredi s;
    // One reference serves both layouts below: the bank class looks at LayoutRemessa on each call,
    // so the same discount type gives B for c400 and 2 for c240.
    TZUDaBancoSicredi& l = s.layout();
    s.b.LayoutRemessa = TZUDaLayoutRemessa::c400;
    EXPECT_EQ(l.TipoDescontoToString(TZUDaTipoDesconto::tdPercentualAteDataInformada), QStringLiteral("B"));
    EXPECT_EQ(l.TipoDescontoToString(TZUDaTipoDesconto::tdValorFixoAteDataInformada), QStringLiteral("A"));
    s.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    EXPECT_EQ(l.TipoDescontoToString(TZUDaTipoDesconto::tdPercentualAteDataInformada), QStringLiteral("2"));

    struct Juros { const char* mora; TZUDaCodigoJuros codigo; const char* letra; };
    // A filled CodigoMora decides alone: 2 gives B even with cjIsento, and 1 gives A even with a
    // monthly rate. With it empty, CodigoMoraJuros chooses among A, B and C.
    const Juros juros[] = {{"2", TZUDaCodigoJuros::cjIsento, "B"}, {"1", TZUDaCodigoJuros::cjTaxaMensal, "A"},
                           {"", TZUDaCodigoJuros::cjTaxaMensal, "C"}, {"", TZUDaCodigoJuros::cjIsento, "A"},
                           {"", TZUDaCodigoJuros::cjTaxaDiaria, "B"}};
    for (const auto& j : juros) {
        s.t.CodigoMora = QString::fromLatin1(j.mora);
        s.t.CodigoMoraJuros = j.codigo;
        EXPECT_EQ(l.DefineTipoJuros(s.t), QString::fromLatin1(j.letra)) << j.mora;
    }
    s.t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    // A monthly charge is spread over 30 days: 3 / 30 = 0.1. The 3 counts as an amount here; as a
    // percentage of 150 it would give 0.15 a day.
    s.t.ValorMoraJuros = kiv::platform::Decimal::parse(u"3");
    EXPECT_EQ(l.CalcularJurosDia(s.t), Decimal::parse(u"0.1"));

    // Read as a percentage, 2 on a title of 150 is a fine of 3.
    s.t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    EXPECT_EQ(l.CalcularPercentualMulta(s.t), Decimal(2));
    EXPECT_EQ(l.CalcularValorMulta(s.t), Decimal(3));
    EXPECT_EQ(l.DefineTipoMulta(s.t), QStringLiteral("B"));
    // The same 2 now counts as an amount, so the percentage is derived: 2 / 150 * 100 = 1.3333333
    // after rounding to seven places.
    s.t.MultaValorFixo = true;
    EXPECT_EQ(l.CalcularValorMulta(s.t), Decimal(2));
    EXPECT_EQ(l.CalcularPercentualMulta(s.t).round(7), Decimal::parse(u"1.3333333"));
    EXPECT_EQ(l.DefineTipoMulta(s.t), QStringLiteral("A"));
    // With a face value of zero that division has no result; the percentage must come back as 0.
    s.t.setValorDocumento(Decimal(0));
    EXPECT_EQ(l.CalcularPercentualMulta(s.t), Decimal(0));

    s.t.ValorDesconto = Decimal(5);
    s.t.DataDesconto = QDate(2025, 3, 5);
    // A discount per day of anticipation has no single limit date, so the date field is zeros
    // although DataDesconto is filled.
    s.t.TipoDesconto = TZUDaTipoDesconto::tdValorAntecipacaoDiaCorrido;
    EXPECT_EQ(l.DefineDataDesconto(s.t, QStringLiteral("ddmmyyyy")), QStringLiteral("00000000"));
    s.t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    EXPECT_EQ(l.DefineDataDesconto(s.t, QStringLiteral("ddmmyyyy")), QStringLiteral("05032025"));
}

TEST(BancoSicredi, NomeDoArquivoDeRemessa)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Sicredi s;
    s.b.DirArqRemessa = dir.path();
    s.b.Cedente().CodigoCedente = QStringLiteral("987");
    // Replacing the clock fixes month and day in the file name. Payee 987 is filled to 00987,
    // December becomes the letter D and the day follows as 12.
    s.b.Relogio = [] { return QDateTime(QDate(2025, 12, 12), QTime(8, 0)); };
    EXPECT_EQ(s.layout().CalcularNomeArquivoRemessa(), dir.path() + QStringLiteral("/00987D12.crm"));

    s.b.Cedente().CodigoCedente = QStringLiteral("54321");
    s.b.Relogio = [] { return QDateTime(QDate(2025, 3, 7), QTime(8, 0)); };
    const QString base = dir.path() + QStringLiteral("/54321307");
    const QStringList esperados = {QStringLiteral(".crm"), QStringLiteral(".rm1"), QStringLiteral(".m10")};
    // An ASSERT needs a function returning void and leaves only that function, here the lambda.
    // The file is closed when f goes out of scope, empty but present for the next name search.
    auto criar = [](const QString& nome) { QFile f(nome); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); };
    EXPECT_EQ(s.layout().CalcularNomeArquivoRemessa(), base + esperados[0]);
    criar(base + QStringLiteral(".crm"));
    EXPECT_EQ(s.layout().CalcularNomeArquivoRemessa(), base + esperados[1]);
    // With .crm and .rm1 to .rm9 taken, the counter needs two digits and pushes out the r, which
    // keeps the extension at three characters: .m10.
    for (int n = 1; n <= 9; ++n)
        criar(base + QStringLiteral(".rm") + QString::number(n));
    EXPECT_EQ(s.layout().CalcularNomeArquivoRemessa(), base + esperados[2]);
}

TEST(BancoSicredi, Ocorrencias)
{
    Sicredi s;
    const TZUDaBancoSicredi& l = s.layout();
    using O = TZUDaTipoOcorrencia;
    // The code tables depend on the layout: 24 is a withdrawal from the notary in c240 and a
    // rejected postal code in c400 below.
    s.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    EXPECT_EQ(l.CodOcorrenciaToTipo(24), O::toRetornoRetiradoDeCartorio);
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoBaixadoInstAgencia), QStringLiteral("02"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoIntensaoPagamento), QStringLiteral("07-Intenção de pagamento"));
    s.b.LayoutRemessa = TZUDaLayoutRemessa::c400;
    EXPECT_EQ(l.CodOcorrenciaToTipo(24), O::toRetornoEntradaRejeitaCEPIrregular);
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoBaixadoInstAgencia), QStringLiteral("10"));
    // In c400 a type without a code of its own falls back to 02, so the way back is not symmetric:
    // 99 reads as toRetornoOutrasOcorrencias, which writes as 02.
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoOutrasOcorrencias), QStringLiteral("02"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias), QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(18), O::toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(l.CompOcorrenciaOutrosDadosToCodigo(TZUDaComplementoOcorrenciaOutrosDados::TCompCarteiraCobranca),
              QStringLiteral("F"));
    EXPECT_EQ(l.CompOcorrenciaOutrosDadosToDescricao(TZUDaComplementoOcorrenciaOutrosDados::TCompDescontoDiasAntecipacao),
              QStringLiteral("Desconto por dia de antecipação "));
}

TEST(BancoSicredi, DescricaoDosMotivos)
{
    using O = TZUDaTipoOcorrencia;
    struct Caso { TZUDaLayoutRemessa layout; O tipo; const char* motivo; const char* texto; };
    const auto c240 = TZUDaLayoutRemessa::c240;
    const auto c400 = TZUDaLayoutRemessa::c400;
    // The text depends on layout, occurrence and code together: A9 is a fee text in c400 but
    // unknown in c240, and 12 has a text for a write-off, not for a payment. Short codes may be
    // filled, as 7 to 07, while D stays a single letter. Trailing blanks and the long dash belong
    // to the expected texts.
    const Caso casos[] = {
        {c240, O::toRetornoRegistroRecusado, "01", "01 - Código do banco inválido"},
        {c240, O::toRetornoInstrucaoRejeitada, "63", "63 - Entrada para título já cadastrado"},
        {c240, O::toRetornoRegistroConfirmado, "A4", "A4 - Sacado DDA"},
        {c240, O::toRetornoRegistroConfirmado, "P1", "P1 -  Confirmado COM QrCode"},
        {c240, O::toRetornoRegistroRecusado, "ZZ", "ZZ - Outros motivos"},
        {c240, O::toRetornoLiquidado, "61", "61 - Liquidação PIX "},
        {c240, O::toRetornoBaixado, "12", "12 - Decurso prazo - cliente"},
        {c240, O::toRetornoLiquidado, "12", "12 - Outros motivos"},
        {c240, O::toRetornoDebitoTarifas, "S5", "S5 - Tarifa de Exclusão Negativação"},
        {c240, O::toRetornoVencimentoAlterado, "7", "07 - Outros motivos"},
        {c400, O::toRetornoRegistroConfirmado, "00", "00-Ocorrência aceita, entrada confirmada"},
        {c400, O::toRetornoRegistroConfirmado, "AB", "AB - Outros Motivos"},
        {c400, O::toRetornoBaixadoInstAgencia, "14", "14-Titulo protestado"},
        {c400, O::toRetornoRecebimentoInstrucaoProtestar, "D", "D-Desprezado"},
        {c400, O::toRetornoLiquidado, "0", "00-Ocorrência aceita, liquidação normal"},
        {c400, O::toRetornoDebitoTarifas, "A9", "A9-Tarifa de manutenção de título vencido"},
        {c240, O::toRetornoDebitoTarifas, "A9", "A9 - Outros motivos"},
        {c400, O::toRetornoEntradaNegativacaoRejeitada, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
        {c400, O::toRetornoEntradaNegativacaoRejeitada, "S2", "S2 - Motivos não identificados"},
        {c400, O::toRetornoDadosAlterados, "05", "05 - Motivos não identificados"},
    };
    for (const auto& c : casos) {
        // A fresh fixture for each case keeps one layout setting from reaching the next.
        Sicredi s;
        s.b.LayoutRemessa = c.layout;
        EXPECT_EQ(s.layout().CodMotivoRejeicaoToDescricao(c.tipo, QString::fromLatin1(c.motivo)), QString::fromUtf8(c.texto))
            << c.motivo;
    }
}
