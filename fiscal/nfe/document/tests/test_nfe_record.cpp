/*
 * Checks the TNFe record by itself, without any XML: the values a new record and its new items
 * start with, the copy made by Assign, and the text shown for a vehicle's fuel code. Each test
 * builds its own objects, so their order does not matter.
 */
#include "fiscal/nfe/document/TNFe.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;

TEST(TNFe, PadroesDeUmRegistroNovo)
{
    TNFe nfe;
    EXPECT_EQ(nfe.Det.Count(), 0);
    EXPECT_EQ(nfe.infNFe.Versao, 0);
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_EQ(nfe.Emit.CRT, TpcnCRT::crtRegimeNormal);
    TDetCollectionItem& it = nfe.Det.New();
    EXPECT_EQ(it.Prod.indEscala, TpcnIndEscala::ieNenhum);
    EXPECT_EQ(it.Imposto.ICMS.indDeduzDeson, TIndicadorEx::tieNenhum);
    EXPECT_EQ(it.Imposto.ICMS.CST, TCSTIcms::cstVazio);
    EXPECT_EQ(it.Imposto.IBSCBS.CST, TCSTIBSCBS::cstNenhum);
    TpagCollectionItem& p = nfe.pag.New();
    EXPECT_EQ(p.indPag, TpcnIndicadorPagamento::ipNenhum);
    EXPECT_EQ(int(p.tBand), 255);
}

TEST(TNFe, AssignCopiaTudoEIndependente)
{
    TNFe origem;
    for (int i = 0; i < 2; ++i) {
        TDICollectionItem& di = origem.Det.New().Prod.DI.New();
        for (int a = 0; a < 3; ++a)
            di.adi.New().nAdicao = a + 1;
    }
    origem.pag.New().vPag = Decimal(10);
    origem.pag.vTroco = Decimal(5);
    origem.procNFe.nProt = QStringLiteral("123");
    // The copy already holds three items and the source two: a count of 2 afterwards shows that
    // Assign replaces the list and does not append to it.
    TNFe copia;
    copia.Det.New();
    copia.Det.New();
    copia.Det.New();
    copia.Assign(origem);
    ASSERT_EQ(copia.Det.Count(), 2);
    EXPECT_EQ(copia.Det[1].Prod.DI[0].adi.Count(), 3);
    EXPECT_EQ(copia.pag.vTroco, Decimal(5));
    EXPECT_EQ(copia.procNFe.nProt, QStringLiteral("123"));
    // Nested lists and groups must be copied too: if they were shared, the copy would now show 99
    // and 7.
    origem.Det[0].Prod.DI[0].adi[0].nAdicao = 99;
    origem.Det[0].Imposto.IBSCBS.gIBSCBS.gCBS.vCBS = Decimal(7);
    EXPECT_EQ(copia.Det[0].Prod.DI[0].adi[0].nAdicao, 1);
    EXPECT_TRUE(copia.Det[0].Imposto.IBSCBS.gIBSCBS.gCBS.vCBS.isZero());
}

TEST(TNFe, DescricaoDoCombustivel)
{
    // A one-digit code is padded, so "2" reads as "02"; a code without a description, such as
    // "19", comes back unchanged.
    TveicProd v;
    const struct {
        const char* tpComb;
        const char* esperado;
    } casos[] = {{"02", "02 - GASOLINA"}, {"2", "02 - GASOLINA"}, {"XY", "XY"}, {"", ""}, {"18", "18 - GASOLINA/ELETRICO"},
                 {"19", "19"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tpComb);
        v.tpComb = QString::fromLatin1(c.tpComb);
        EXPECT_EQ(v.CombDescricao(), QString::fromLatin1(c.esperado));
    }
}
