// IPI and ICMS-ST of an order item, CFOP conversion and the remainder routine.
#include "shell/uFuncoes_Impostos.h"

#include <gtest/gtest.h>

using kiv::platform::Decimal;
using namespace kiv::shell;

namespace {

// Goes from text straight to Decimal, so a value such as 100.50 is exact and the rounding ties
// below are real ties, not binary approximations.
Decimal dec(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// An ST customer in RJ buying from SP, IPI shown, every table row present.
DadosIpiSt interestadual()
{
    // The starting point of every case below: each row changes only the fields it is about. Left
    // as it is, a base of 100.00 gives 5.00 of IPI.
    DadosIpiSt d;
    d.uf_destino = QStringLiteral("RJ");
    d.uf_empresa = QStringLiteral("SP");
    d.destaca_ipi_nota = QStringLiteral("SIM");
    d.tributa_ipi = QStringLiteral("SIM");
    d.saida_aliq_ipi = dec("5");
    d.subs_tributario = QStringLiteral("SIM");
    d.mva = QStringLiteral("SIM");
    d.SUBSTTRIBUTARIO = QStringLiteral("SIM");
    d.ALIQUOTA_INTERNA = dec("18");
    d.aliquota = dec("12");
    d.st = QStringLiteral("SIM");
    // The four margins differ from each other, so taking the wrong one changes the expected ST:
    // with a base of 100.00 and no IPI, 40 gives 13.20 while 45 would give 14.10.
    d.saida_original = dec("35");
    d.saida_4 = dec("50");
    d.saida_7 = dec("45");
    d.saida_12 = dec("40");
    return d;
}

} // namespace

TEST(CalculaIpiSt, CasosCalculados)
{
    struct Linha {
        const char* nome;
        // Applied to a new copy of the starting data, so no case sees the changes of another.
        std::function<void(DadosIpiSt&)> ajuste;
        const char* base;
        const char* ipi;
        const char* st;
    };
    const Linha linhas[] = {
        // 5.025 of IPI goes to the even cent; ST base 147.728, ST total 26.5914, own ICMS 12.06
        {"interestadual 12 com ipi", [](DadosIpiSt&) {}, "100.50", "5.02", "14.53"},
        {"empresa nao destaca ipi", [](DadosIpiSt& d) { d.destaca_ipi_nota = QStringLiteral("NAO"); }, "100.00", "0",
         "13.20"},
        {"produto sem ipi", [](DadosIpiSt& d) { d.tributa_ipi = QStringLiteral("NAO"); }, "100.00", "0", "13.20"},
        {"dentro do estado usa saida_original",
         [](DadosIpiSt& d) {
             // Same state on both sides, so the 35 margin applies: 100.00 becomes 135.00, 18% of
             // it is 24.30, and less the own ICMS of 18.00 leaves 6.30.
             d.uf_destino = QStringLiteral("SP");
             d.tributa_ipi = QStringLiteral("NAO");
             d.aliquota = dec("18");
         },
         "100.00", "0", "6.30"},
        {"interestadual 7 usa saida_7",
         [](DadosIpiSt& d) {
             // Written with decimals on purpose to pick the 7% margin by value. The ST base is
             // 220.00 plus 45%, 319.00; 18% is 57.42, less 14.00 of own ICMS gives 43.42. The own
             // ICMS is taken on the 200.00 without IPI.
             d.aliquota = dec("7.00");
             d.saida_aliq_ipi = dec("10");
         },
         "200.00", "20.00", "43.42"},
        {"interestadual 4 usa saida_4",
         [](DadosIpiSt& d) {
             // 220.00 plus 50% is 330.00; 18% is 59.40, less 8.00 of own ICMS gives 51.40.
             d.aliquota = dec("4");
             d.saida_aliq_ipi = dec("10");
         },
         "200.00", "20.00", "51.40"},
        {"outra aliquota tambem usa saida_4",
         [](DadosIpiSt& d) {
             d.aliquota = dec("4");
             d.saida_4 = dec("50");
             d.saida_12 = dec("0");
             d.saida_aliq_ipi = dec("10");
         },
         "200.00", "20.00", "51.40"},
        {"cliente sem mva: base do st e a base com ipi",
         [](DadosIpiSt& d) {
             // With no margin the ST base stays at 100.00: 18.00 less 12.00 leaves 6.00.
             d.mva = QStringLiteral("NAO");
             d.tributa_ipi = QStringLiteral("NAO");
         },
         "100.00", "0", "6.00"},
        {"cliente sem st", [](DadosIpiSt& d) { d.subs_tributario = QStringLiteral("NAO"); }, "100.00", "5.00", "0"},
        {"cliente sem st com seletor desabilitado",
         [](DadosIpiSt& d) {
             d.subs_tributario = QStringLiteral("NAO");
             // With the selector disabled, the customer's NAO does not stop the ST: the result is
             // the same 13.20 as for a customer who has it.
             d.seletor_cliente_habilitado = false;
             d.tributa_ipi = QStringLiteral("NAO");
         },
         "100.00", "0", "13.20"},
        {"estados sem st", [](DadosIpiSt& d) { d.SUBSTTRIBUTARIO = QStringLiteral("NAO"); }, "100.00", "5.00", "0"},
        {"cst sem st", [](DadosIpiSt& d) { d.st = QString(); }, "100.00", "5.00", "0"},
        // ties at each rounded step
        {"empate no icms proprio",
         [](DadosIpiSt& d) {
             // 7% of 1.50 is 0.105, which goes to the even cent, 0.10; 0.27 less 0.10 is 0.17.
             // Rounding halves up would give 0.16.
             d.tributa_ipi = QStringLiteral("NAO");
             d.aliquota = dec("7");
             d.mva = QStringLiteral("NAO");
         },
         "1.50", "0", "0.17"},
        {"empate na base do st",
         [](DadosIpiSt& d) {
             // 1.05 plus 30% is 1.365, rounded to 1.36 before the rate is applied. 18% of that
             // rounds to 0.24, less 0.13 gives 0.11; a base of 1.37 would end in 0.12.
             d.tributa_ipi = QStringLiteral("NAO");
             d.saida_12 = dec("30");
         },
         "1.05", "0", "0.11"},
        {"empate no total do st",
         [](DadosIpiSt& d) {
             // 17% of 2.50 is 0.425, rounded to 0.42 before the own ICMS of 0.30 is taken off,
             // which gives 0.12. Rounding only the final difference, 0.125, would agree here too,
             // so this row tells half-even from half-up.
             d.tributa_ipi = QStringLiteral("NAO");
             d.mva = QStringLiteral("NAO");
             d.ALIQUOTA_INTERNA = dec("17");
         },
         "2.50", "0", "0.12"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        DadosIpiSt d = interestadual();
        l.ajuste(d);
        const ValoresIpiSt v = calcula_ipi_st(d, dec(l.base));
        EXPECT_EQ(v.ipi, dec(l.ipi)) << v.ipi.toString().toStdString();
        EXPECT_EQ(v.icms_st, dec(l.st)) << v.icms_st.toString().toStdString();
    }
}

TEST(CalculaIpiSt, CodigoDaSituacaoConsultada)
{
    const QString sp = QStringLiteral("SP");
    const QString rj = QStringLiteral("RJ");
    const QString sim = QStringLiteral("SIM");
    const QString nao = QStringLiteral("NAO");
    // Between different states with ST, 60 is looked up as 10 and 500 as 201.
    EXPECT_EQ(codigoSituacaoSt(rj, sp, sim, QStringLiteral("60")), QStringLiteral("10"));
    EXPECT_EQ(codigoSituacaoSt(rj, sp, sim, QStringLiteral("500")), QStringLiteral("201"));
    // No code at all, which is different from an empty one: the caller has to handle the missing
    // value.
    EXPECT_EQ(codigoSituacaoSt(rj, sp, sim, QStringLiteral("00")), std::nullopt);
    // Without the ST flag, or within one state as in the last check, the code comes back as given.
    EXPECT_EQ(codigoSituacaoSt(rj, sp, nao, QStringLiteral("00")), QStringLiteral("00"));
    EXPECT_EQ(codigoSituacaoSt(sp, sp, sim, QStringLiteral("60")), QStringLiteral("60"));
}

TEST(ConverteCfopEntrada, Tabela)
{
    // Pairs of the supplier's outgoing code and the incoming code expected for it. Several
    // outgoing codes share one incoming code, so the conversion cannot be reversed.
    const std::pair<const char*, const char*> pares[] = {
        {"5101", "1102"}, {"5102", "1102"}, {"5103", "1102"}, {"5104", "1102"}, {"5105", "1102"},
        {"5106", "1102"}, {"5107", "1102"}, {"5108", "1102"}, {"6101", "2102"}, {"6102", "2102"},
        {"6103", "2102"}, {"6104", "2102"}, {"6105", "2102"}, {"6106", "2102"}, {"6107", "2102"},
        {"6108", "2102"}, {"5124", "1124"}, {"6124", "2124"}, {"5118", "1118"}, {"6118", "2118"},
        {"5122", "1122"}, {"6122", "2122"}, {"5202", "1202"}, {"6202", "2202"}, {"5353", "1353"},
        {"6353", "2353"}, {"5401", "1403"}, {"5402", "1403"}, {"5403", "1403"}, {"5405", "1403"},
        {"6401", "2403"}, {"6402", "2403"}, {"6403", "2403"}, {"6404", "2403"}, {"5411", "1411"},
        {"6411", "2411"}, {"5551", "1551"}, {"6551", "2551"}, {"5652", "1652"}, {"5655", "1652"},
        {"5656", "1652"}, {"6652", "2652"}, {"6655", "2652"}, {"5902", "1902"}, {"6902", "2902"},
        {"5903", "1903"}, {"6903", "2903"}, {"5909", "1909"}, {"6909", "2909"}, {"5910", "1910"},
        {"6910", "2910"}, {"5911", "1911"}, {"6911", "2911"}, {"5914", "1914"}, {"6914", "2914"},
        {"5915", "1915"}, {"6915", "2915"}, {"5916", "1916"}, {"6916", "2916"}, {"5949", "1949"},
        {"6949", "2949"},
        // unchanged without a message
        {"1102", "1102"}, {"2403", "2403"}, {"", ""},
    };
    for (const auto& [saida, entrada] : pares) {
        SCOPED_TRACE(saida);
        // Counted because an unchanged code alone does not tell an accepted entry code from an
        // unknown one; only the message does.
        int mensagens = 0;
        EXPECT_EQ(converte_cfop_entrada(QString::fromLatin1(saida), [&](const QString&) { ++mensagens; }),
                  QString::fromLatin1(entrada));
        EXPECT_EQ(mensagens, 0);
    }
}

TEST(ConverteCfopEntrada, SemCorrespondente)
{
    // The two series are not mirror images: 5405 and 6404 convert, but 5404 and 6405 do not.
    // Changing the first digit is therefore no substitute for the table.
    for (const char* cfop : {"7101", "5404", "6405", "6656", "5999"}) {
        SCOPED_TRACE(cfop);
        QStringList mensagens;
        // An unknown code is returned untouched with exactly one message, so the user can still
        // correct it before saving.
        EXPECT_EQ(converte_cfop_entrada(QString::fromLatin1(cfop), [&](const QString& m) { mensagens << m; }),
                  QString::fromLatin1(cfop));
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("cfop inválido, altere antes de salvar")});
    }
}

TEST(RestoDivisao, Casos)
{
    // The divisor comes first: 10.5 divided by 4 leaves 2.5.
    EXPECT_EQ(resto_divisao(4, dec("10.5")), dec("2.5"));
    // A zero divisor gives zero instead of an error.
    EXPECT_EQ(resto_divisao(0, dec("10.5")), dec("0"));
    // The remainder takes the sign of the dividend; the next check shows that the divisor's sign
    // has no effect.
    EXPECT_EQ(resto_divisao(4, dec("-10.5")), dec("-2.5"));
    EXPECT_EQ(resto_divisao(-4, dec("10.5")), dec("2.5"));
    EXPECT_EQ(resto_divisao(3, dec("9")), dec("0"));
    // A dividend smaller than the divisor is its own remainder, with its decimals kept.
    EXPECT_EQ(resto_divisao(7, dec("0.25")), dec("0.25"));
}
