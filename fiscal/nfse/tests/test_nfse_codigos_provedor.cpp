// The common codes every provider starts from, and what a provider's own rows change.
#include "fiscal/nfse/CodigosProvedor.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal::nfse;

namespace {

// The readers report through ok and return a value even when the code is unknown, so a caller has
// to look at ok and not at the value alone. The writers and descriptions have no such flag: a
// value without a code gives an empty text.
TEST(CodigosProvedor, CommonCodes)
{
    const CodigosProvedor c;
    // Starts as false, so the first EXPECT_TRUE shows that the reader really set it. The same
    // variable is reused, and each reading call replaces the earlier result.
    bool ok = false;
    EXPECT_EQ(c.StrToSimNao(ok, ""), TnfseSimNao::snNao);
    EXPECT_TRUE(ok) << "an empty code reads as no";
    // An unknown code does not fall back to the same value as an empty one: "" gives snNao with ok
    // true, while "s" gives snSim with ok false.
    EXPECT_EQ(c.StrToSimNao(ok, "s"), TnfseSimNao::snSim);
    EXPECT_FALSE(ok);
    EXPECT_EQ(c.SimNaoToStr(TnfseSimNao::snNao), "2");
    EXPECT_EQ(c.SimNaoToStr(TnfseSimNao::snSim), "1");
    EXPECT_EQ(c.SimNaoDescricao(TnfseSimNao::snSim), "Sim");
    EXPECT_EQ(c.SimNaoDescricao(TnfseSimNao::snNao), QString::fromUtf8("Não"));
    // 7 is outside the enumeration. The description still has to answer, and it takes the "no"
    // text.
    EXPECT_EQ(c.SimNaoDescricao(static_cast<TnfseSimNao>(7)), QString::fromUtf8("Não"));

    EXPECT_EQ(c.StrToRegimeEspecialTributacao(ok, ""), TnfseRegimeEspecialTributacao::retNenhum);
    EXPECT_TRUE(ok);
    // Here the empty and the unknown code give the same value, retNenhum, so ok is the one thing
    // that tells them apart. The last code accepted is checked next: "14" is known, "15" is not.
    EXPECT_EQ(c.StrToRegimeEspecialTributacao(ok, "15"), TnfseRegimeEspecialTributacao::retNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(c.StrToRegimeEspecialTributacao(ok, "14"), TnfseRegimeEspecialTributacao::retOutros);
    // Some values exist in the enumeration without a common code. They are written as empty text,
    // not as a number derived from their position.
    EXPECT_EQ(c.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retMovimentoMensal), "");
    EXPECT_EQ(c.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retImune), "10");
    EXPECT_EQ(c.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retMicroempresarioIndividual),
              QString::fromUtf8("5 - Microempresário Individual (MEI)"));
    EXPECT_EQ(c.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retNenhum), "");

    EXPECT_EQ(c.StrToResponsavelRetencao(ok, ""), TnfseResponsavelRetencao::rtPrestador);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtNenhum), "");
    EXPECT_EQ(c.ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtIntermediario), "2");
    EXPECT_EQ(c.ResponsavelRetencaoDescricao(TnfseResponsavelRetencao::rtPrestador), "3 - Prestador");
    EXPECT_EQ(c.ResponsavelRetencaoDescricao(TnfseResponsavelRetencao::rtNenhum), "");

    EXPECT_EQ(c.StrToTipoDeducao(ok, "3"), TTipoDeducao::tdPercentual);
    EXPECT_EQ(c.StrToTipoDeducao(ok, "4"), TTipoDeducao::tdValor);
    EXPECT_EQ(c.TipoDeducaoToStr(TTipoDeducao::tdSubEmpreitada), "");
    EXPECT_EQ(c.TipoDeducaoToStr(TTipoDeducao::tdVeiculacao), "6");

    EXPECT_EQ(c.StrToCondicaoPag(ok, "4"), TnfseCondicaoPagamento::cpCartaoDebito);
    EXPECT_EQ(c.CondicaoPagToStr(TnfseCondicaoPagamento::cpCartaoCredito), "5");
    EXPECT_EQ(c.CondicaoPagToStr(TnfseCondicaoPagamento::cpPIX), "");

    // A lower-case letter is accepted for a letter code. The "s" above failed because the common
    // yes/no codes are "1" and "2", not because of its case.
    EXPECT_EQ(c.StrToTributacao(ok, "t"), TTributacao::ttTributavel);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.TributacaoDescricao(TTributacao::ttMEI), "M - Micro Empreendedor Individual(MEI)");

    // The number in an enumerator's name is not the code in its text: no114 is described with 104
    // and no52 with 9. The first six characters, "104 - ", are enough to pin the code.
    EXPECT_EQ(c.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no114).left(6), "104 - ");
    EXPECT_EQ(c.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no52),
              QString::fromUtf8("9 - Tributacao No Municipio Sem Retenção de ISS"));
    // Values without a description. On failure int(sem) prints the position in the enumeration,
    // which need not be the number in the name.
    for (const auto sem : {TnfseNaturezaOperacao::no0, TnfseNaturezaOperacao::no7, TnfseNaturezaOperacao::no15,
                           TnfseNaturezaOperacao::no50, TnfseNaturezaOperacao::no60, TnfseNaturezaOperacao::no65,
                           TnfseNaturezaOperacao::no102, TnfseNaturezaOperacao::noNenhum})
        EXPECT_EQ(c.NaturezaOperacaoDescricao(sem), "") << int(sem);

    EXPECT_EQ(c.SituacaoLoteRpsToStr(TSituacaoLoteRps::sLoteProcessadoSucesso), "4");
    EXPECT_EQ(c.SituacaoLoteRpsToStr(TSituacaoLoteRps::sLoteValidado), "");
    EXPECT_EQ(c.SituacaoLoteRpsToDescr(TSituacaoLoteRps::sLoteNaoRecibo), QString::fromUtf8("Lote Não Recebido"));
    EXPECT_EQ(c.SituacaoLoteRpsToDescr(TSituacaoLoteRps::sLoteImportado), "");
    // An unknown code gives sLoteNaoRecibo here, so that value counts as read only if ok is true.
    EXPECT_EQ(c.StrToSituacaoLoteRps(ok, "9"), TSituacaoLoteRps::sLoteNaoRecibo);
    EXPECT_FALSE(ok);

    EXPECT_EQ(c.SituacaoTributariaDescricao(TnfseSituacaoTributaria::stNormal), "2 - Nao");
    EXPECT_EQ(c.SituacaoTributariaToStr(TnfseSituacaoTributaria::stRetidoForaMunicipio), "");
    EXPECT_EQ(c.StrToSituacaoTributaria(ok, ""), TnfseSituacaoTributaria::stNenhum);
    EXPECT_EQ(c.StrToSituacaoTrib(ok, "IM"), TSituacaoTrib::tsImune);
    EXPECT_EQ(c.SituacaoTribToStr(TSituacaoTrib::tsFixo), "");
    EXPECT_EQ(c.StrToTipoRPS(ok, "0"), TTipoRPS::trNone);
    EXPECT_EQ(c.StrToTipoPessoa(ok, "5"), TTipoPessoa::tpPJforaPais);
    EXPECT_EQ(c.ExigibilidadeISSDescricao(TnfseExigibilidadeISS::exiISSFixo), "8 - ISS Fixo");
    EXPECT_EQ(c.StrToDeducaoPor(ok, "valor"), TDeducaoPor::dpValor);
    EXPECT_EQ(c.DeducaoPorToStr(TDeducaoPor::dpNenhum), "");
    EXPECT_EQ(c.TipoTributacaoRPSToStr(TTipoTributacaoRPS::ttSimplesNacional), "");
    EXPECT_EQ(c.StrToTipoTributacaoRPS(ok, "v"), TTipoTributacaoRPS::ttTribforaMunSuspensa);
    EXPECT_EQ(c.SimNaoOpcToStr(TnfseSimNaoOpc::snoNenhum), "");
    EXPECT_EQ(c.StrToStatusRPS(ok, "2"), TStatusRPS::srCancelado);
    EXPECT_EQ(c.tpDedRedToStr(TtpDedRed::drOutrasDeducoes), "99");
    EXPECT_EQ(c.StrTotpDedRed(ok, "9"), TtpDedRed::drProfissionalParceiro);
    // Codes are compared whole: "9" is the last one tried that has its own value, and "10" falls
    // back to drAlimentacao with ok false.
    EXPECT_EQ(c.StrTotpDedRed(ok, "10"), TtpDedRed::drAlimentacao);
    EXPECT_FALSE(ok);
}

// A layout that writes "S" and "N" replaces the family; its writer and reader then use those codes.
constexpr kiv::fiscal::nfse::detail::Linha<TnfseSimNao> kSimNaoSN[] = {{TnfseSimNao::snSim, "S"},
                                                                      {TnfseSimNao::snNao, "N"}};

// A family has separate tables for reading and writing, so replacing one leaves the other with the
// common codes. The steps below change first the reading, then the writing, and look at both
// directions each time.
TEST(CodigosProvedor, AProviderReplacesAFamily)
{
    CodigosProvedor c;
    c.SimNao.leitura = kSimNaoSN; // reading only, as some layouts do
    bool ok = false;
    // The row holds "N" and the text is "n", so case is ignored in a replaced table too.
    EXPECT_EQ(c.StrToSimNao(ok, "n"), TnfseSimNao::snNao);
    EXPECT_TRUE(ok);
    // The new rows take the place of the common ones and are not added to them. The empty code is
    // therefore unknown now and gives snSim with ok false, where the common table gave snNao with
    // ok true.
    EXPECT_EQ(c.StrToSimNao(ok, ""), TnfseSimNao::snSim);
    EXPECT_FALSE(ok) << "the empty code was the common table's";
    EXPECT_EQ(c.SimNaoToStr(TnfseSimNao::snNao), "2");

    c.SimNao.escrita = kSimNaoSN;
    EXPECT_EQ(c.SimNaoToStr(TnfseSimNao::snNao), "N");
    // The description is unaffected by either replacement; it does not come from the written code.
    EXPECT_EQ(c.SimNaoDescricao(TnfseSimNao::snNao), QString::fromUtf8("Não"));

    // Built after the changes to c, it still has the common codes, so a replacement belongs to one
    // object and not to a table shared by them.
    const CodigosProvedor comum;
    EXPECT_EQ(comum.SimNaoToStr(TnfseSimNao::snNao), "2") << "another provider keeps the common codes";
}

} // namespace
