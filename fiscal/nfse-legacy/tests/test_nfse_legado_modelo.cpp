// The model's other codes and the captions of the printed form.
#include "fiscal/nfse-legacy/pnfsConversao.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal::nfselegado;
using namespace kiv::fiscal::nfselegado::pnfsConversao;

namespace {

using ST = TnfseSituacaoTributaria;
using P = TnfseProvedor;

// The code for withheld ISS has no single meaning: the provider decides both which codes are known
// and what they stand for. Reading and writing are therefore tested together with the provider.
TEST(NFSeLegadoModelo, IssWithheldByProvider)
{
    // One reading: the code and provider given, then the value and the success flag expected back.
    struct Leitura {
        const char* codigo;
        P provedor;
        ST valor;
        bool ok;
    };
    // Code 2 shows the spread: substitution for proCenti, normal for proABRASFv2, unknown for
    // proAdm. An unknown code still returns a value, stNormal for proCenti and proAdm but
    // stRetencao for proNenhum, so a caller must look at the flag. The code " 1" fails because
    // spaces are not trimmed.
    for (const Leitura& c : {Leitura{"2", P::proCenti, ST::stSubstituicao, true},
                             Leitura{"0", P::proCenti, ST::stNormal, true},
                             Leitura{"3", P::proCenti, ST::stNormal, false},
                             Leitura{"2", P::proAdm, ST::stNormal, false}, Leitura{"0", P::proAdm, ST::stNormal, true},
                             Leitura{"1", P::proAdm, ST::stRetencao, true},
                             Leitura{"2", P::proABRASFv2, ST::stNormal, true},
                             Leitura{"3", P::proBetha, ST::stSubstituicao, true},
                             Leitura{"0", P::proNenhum, ST::stRetencao, false},
                             Leitura{" 1", P::proNenhum, ST::stRetencao, false}}) {
        // Starting from the opposite of the expected flag makes the check fail if the function
        // leaves it untouched.
        bool ok = !c.ok;
        EXPECT_EQ(StrToSituacaoTributaria(ok, c.codigo, c.provedor), c.valor) << c.codigo;
        EXPECT_EQ(ok, c.ok) << c.codigo << " " << static_cast<int>(c.provedor);
    }
    EXPECT_EQ(SituacaoTributariaToStr(ST::stSubstituicao, P::proNenhum), "3");
    // A value outside the known ones gives an empty text, not the code of some other value.
    EXPECT_EQ(SituacaoTributariaToStr(static_cast<ST>(3), P::proNenhum), "");
    // proAdm: one pairing, so what is written reads back as the same withholding.
    for (ST v : {ST::stRetencao, ST::stNormal}) {
        // Starts false so that success has to be reported by the reading itself.
        bool ok = false;
        EXPECT_EQ(StrToSituacaoTributaria(ok, SituacaoTributariaToStr(v, P::proAdm), P::proAdm), v);
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(SituacaoTributariaToStr(ST::stRetencao, P::proAdm), "1");
    // Substitution shares the code 0 with stNormal here, so it would read back as stNormal. That
    // is why the round trip above leaves it out.
    EXPECT_EQ(SituacaoTributariaToStr(ST::stSubstituicao, P::proAdm), "0");
    EXPECT_EQ(SituacaoTributariaDescricao(ST::stSubstituicao), QString::fromUtf8("3 - Substituição"));
}

// Samples one or two codes from each smaller enumeration, mostly at the places where the written
// code cannot be guessed from the member's position.
TEST(NFSeLegadoModelo, OtherCodes)
{
    bool ok = false;
    // No code exists for the intermediary, so the result is empty. In the other direction an empty
    // text counts as a successful reading and means the provider, while an unknown code gives the
    // taker and a false flag.
    EXPECT_EQ(ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtIntermediario), "");
    EXPECT_EQ(ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtPrestador), "2");
    EXPECT_EQ(StrToResponsavelRetencao(ok, ""), TnfseResponsavelRetencao::rtPrestador);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToResponsavelRetencao(ok, "3"), TnfseResponsavelRetencao::ptTomador);
    EXPECT_FALSE(ok);
    // The "none" member writes an empty text; the others write two digits with a leading zero
    // where needed.
    EXPECT_EQ(RegRecToStr(TnfseRegRec::regNenhum), "");
    EXPECT_EQ(RegRecToStr(TnfseRegRec::regCancelado), "02");
    EXPECT_EQ(RegRecToStr(TnfseRegRec::regMEI), "12");
    EXPECT_EQ(FrmRecToStr(TnfseFrmRec::frmNenhum), "");
    EXPECT_EQ(FrmRecToStr(TnfseFrmRec::frmSimplesNacional), "03");
    EXPECT_EQ(TipoEmissaoToStr(TnfseTEmissao::teContigenciaNFSe), "C");
    EXPECT_EQ(EmpreitadaGlobalToStr(TnfseTEmpreitadaGlobal::EgOutros), "2");
    EXPECT_EQ(TipoFreteToStr(TnfseFrete::tfTomador), "1");
    EXPECT_EQ(CanhotoToStr(TnfseCanhoto::tcRodape), "2");
    // Letters are accepted in lower case. An unknown letter falls back to the same ttTribnoMun, so
    // only the flag separates "t" from "Z".
    EXPECT_EQ(StrToTributacaoRPS(ok, "t"), TnfseTTributacaoRPS::ttTribnoMun);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTributacaoRPS(ok, "Z"), TnfseTTributacaoRPS::ttTribnoMun);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TributacaoRPSToStr(TnfseTTributacaoRPS::ttExpServicos), "P");
    EXPECT_EQ(OperacaoToStr(TOperacao::toIntermediacao), "J");
    EXPECT_EQ(StrToOperacao(ok, "d"), TOperacao::toDevolucaoSimplesRemessa);
    EXPECT_EQ(TributacaoToStr(TTributacao::ttTributavelFixo), "G");
    // Here too the fallback is a real value, and the flag is the only sign that X was not
    // recognised.
    EXPECT_EQ(StrToTributacao(ok, "X"), TTributacao::ttIsentaISS);
    EXPECT_FALSE(ok);
    EXPECT_EQ(UnidadeToStr(TUnidade::tuQtde), "2");
    EXPECT_EQ(StrToUnidade(ok, "2"), TUnidade::tuQtde);
}

// The captions are printed text, so they are compared exactly, with accents present or missing
// just as the function returns them.
TEST(NFSeLegadoModelo, Captions)
{
    using NO = TnfseNaturezaOperacao;
    // The provider can change the wording of one and the same code: no63 reads "sem retenção" for
    // proThema and "com retenção" for proNenhum.
    EXPECT_EQ(NaturezaOperacaoDescricao(NO::no63, P::proThema),
              QString::fromUtf8("6.3 - Tributação fora do municipio sem retenção de ISS"));
    EXPECT_EQ(NaturezaOperacaoDescricao(NO::no64, P::proNenhum),
              QString::fromUtf8("6.4 - Tributacao fora do municipio sem retenção de ISS"));
    EXPECT_EQ(NaturezaOperacaoDescricao(NO::no63, P::proNenhum),
              QString::fromUtf8("6.3 - Tributação fora do municipio com retenção de ISS"));
    // The number shown in a caption is not always the one in the member's name: no52 is printed as
    // 9 and no114 as 104.
    EXPECT_TRUE(NaturezaOperacaoDescricao(NO::no52, P::proNenhum).startsWith("9 - "));
    EXPECT_TRUE(NaturezaOperacaoDescricao(NO::no114, P::proNenhum).startsWith("104 - "));
    EXPECT_TRUE(NaturezaOperacaoDescricao(NO::no511, P::proPublica).contains("outro município"));
    EXPECT_TRUE(NaturezaOperacaoDescricao(NO::no511, P::proNenhum).contains("sem retenção na fonte"));
    // These members have no caption and give an empty text, which a caller can test for.
    for (NO v : {NO::no0, NO::no7, NO::no17, NO::no551, NO::no118})
        EXPECT_EQ(NaturezaOperacaoDescricao(v, P::proNenhum), "") << static_cast<int>(v);
    int comLegenda = 0;
    // Walks the ordinals 0 to 94 and counts the captions. With 62 found, 33 values have none; a
    // caption lost or added changes the total even when the samples above still pass.
    for (int i = 0; i < 95; ++i)
        comLegenda += !NaturezaOperacaoDescricao(static_cast<NO>(i), P::proNenhum).isEmpty();
    EXPECT_EQ(comLegenda, 62);
    EXPECT_EQ(RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retOutros), "14 - Outros/Sem Vinculo");
    EXPECT_EQ(ExigibilidadeISSDescricao(TnfseExigibilidadeISS::exiExigivel), QString::fromUtf8("1 - Exigível"));
    EXPECT_EQ(ExigibilidadeISSDescricao(static_cast<TnfseExigibilidadeISS>(8)), "");
    // The argument is an ordinal in which 0 means yes and 1 means no, the reverse of the usual
    // boolean reading. Other values give an empty text.
    EXPECT_EQ(SimNaoDescricao(0), "Sim");
    EXPECT_EQ(SimNaoDescricao(1), QString::fromUtf8("Não"));
    EXPECT_EQ(SimNaoDescricao(2), "");
}

} // namespace
