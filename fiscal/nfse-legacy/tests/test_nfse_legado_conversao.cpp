// The code texts of the older generation's coded fields, and each provider's layout family and version.
#include "fiscal/nfse-legacy/pnfsConversao.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal::nfselegado;
using namespace kiv::fiscal::nfselegado::pnfsConversao;

namespace {

// The readers report success through the bool and still return a usable value on failure, so a
// caller that ignores the flag goes on with the first row of the table as if it had been read.
TEST(NFSeLegadoCodigos, ReadingFallsBackToTheFirstRowAndNeverTrims)
{
    // Starts as true so that the false expected below can only have been written by the call.
    bool ok = true;
    EXPECT_EQ(StrToSimNao(ok, ""), TnfseSimNao::snSim);
    EXPECT_FALSE(ok);
    // The fallback follows the order of each table: the same empty text reads as Yes by number and
    // as No by letter. Reordering a table would silently change what bad input means.
    EXPECT_EQ(LetraSNToSimNao(ok, ""), TnfseSimNao::snNao) << "the letter table starts with N";
    EXPECT_FALSE(ok);
    EXPECT_EQ(LetraSNToSimNao(ok, "s"), TnfseSimNao::snSim);
    EXPECT_TRUE(ok);
    // The text must equal a code exactly, with no trimming and no numeric reading. The case "2 "
    // proves it: trimmed, it would give srCancelado, but it falls back to srNormal.
    for (const char* s : {" 1", "01", "1.0", "2 "}) {
        EXPECT_EQ(StrToStatusRPS(ok, s), TnfseStatusRPS::srNormal) << s;
        EXPECT_FALSE(ok) << s;
    }
    EXPECT_EQ(StrToStatusRPS(ok, "2"), TnfseStatusRPS::srCancelado);
    EXPECT_TRUE(ok);
    // Code 0 is a valid entry meaning trNone, while the unknown 4 falls back to trRPS. The value
    // for none and the fallback are therefore different here.
    EXPECT_EQ(StrToTipoRPS(ok, "0"), TnfseTipoRPS::trNone);
    EXPECT_EQ(StrToTipoRPS(ok, "4"), TnfseTipoRPS::trRPS);
    EXPECT_FALSE(ok);
    // 4 is accepted and 5 is already unknown, so this pair marks the upper end of the codes.
    EXPECT_EQ(StrToSituacaoLoteRps(ok, "4"), TnfseSituacaoLoteRps::slProcessadoComSucesso);
    EXPECT_EQ(StrToSituacaoLoteRps(ok, "5"), TnfseSituacaoLoteRps::slNaoRecebido);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToExigibilidadeISS(ok, "9"), TnfseExigibilidadeISS::exiExigivel);
    // The codes run past one digit: 14 is still read, and 15 falls back to retNenhum with the flag
    // cleared.
    EXPECT_EQ(StrToRegimeEspecialTributacao(ok, "14"), TnfseRegimeEspecialTributacao::retOutros);
    EXPECT_EQ(StrToRegimeEspecialTributacao(ok, "15"), TnfseRegimeEspecialTributacao::retNenhum);
    EXPECT_FALSE(ok);
}

TEST(NFSeLegadoCodigos, WritingEveryValue)
{
    EXPECT_EQ(StatusRPSToStr(TnfseStatusRPS::srCancelado), "2");
    // Writing has no fallback row: a value outside the enum gives an empty string, where reading
    // an unknown text would give the first row.
    EXPECT_EQ(StatusRPSToStr(static_cast<TnfseStatusRPS>(5)), "");
    EXPECT_EQ(ExigibilidadeISSToStr(TnfseExigibilidadeISS::exiISSFixo), "8");
    EXPECT_EQ(RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retImune), "10");
    EXPECT_EQ(SimNaoToStr(TnfseSimNao::snNao), "2");
    EXPECT_EQ(SimNaoToLetraSN(TnfseSimNao::snSim), "S");
    EXPECT_EQ(TipoRPSToStr(TnfseTipoRPS::trNone), "0");
    // The debit card is listed before the credit card: 4 and 5, not the order of the type.
    EXPECT_EQ(CondicaoPagamentoToCodigo(TnfseCondicaoPagamento::cpCartaoDebito), "4");
    EXPECT_EQ(CondicaoPagamentoToCodigo(TnfseCondicaoPagamento::cpCartaoCredito), "5");
    // This type has two texts, a code and a name. The reader below takes the name and ignores its
    // case.
    EXPECT_EQ(CondicaoPagamentoToStr(TnfseCondicaoPagamento::cpCartaoCredito), "CARTAO_CREDITO");
    bool ok = false;
    EXPECT_EQ(StrToCondicaoPagamento(ok, "cartao_debito"), TnfseCondicaoPagamento::cpCartaoDebito);
    EXPECT_TRUE(ok);
}

// Codes and positions in the enum differ for this type, so conversion has to go through the table
// in both directions.
TEST(NFSeLegadoCodigos, NatureOfTheOperationIsItsOwnNumber)
{
    struct Caso {
        TnfseNaturezaOperacao valor;
        const char* codigo;
    };
    for (const Caso& c : {Caso{TnfseNaturezaOperacao::no0, "0"}, Caso{TnfseNaturezaOperacao::no17, "17"},
                          Caso{TnfseNaturezaOperacao::no50, "50"}, Caso{TnfseNaturezaOperacao::no101, "101"},
                          Caso{TnfseNaturezaOperacao::no991, "991"}}) {
        EXPECT_EQ(NaturezaOperacaoToStr(c.valor), c.codigo);
        bool ok = false;
        // Reads back the very text expected from the writer, so each listed value survives a round
        // trip.
        EXPECT_EQ(StrToNaturezaOperacao(ok, c.codigo), c.valor);
        EXPECT_TRUE(ok) << c.codigo;
    }
    // Code 17 sits at position 16 and code 991 at position 94. Casting the enum to an int, or a
    // code to the enum, would therefore select another nature.
    EXPECT_EQ(static_cast<int>(TnfseNaturezaOperacao::no17), 16);
    EXPECT_EQ(static_cast<int>(TnfseNaturezaOperacao::no991), 94);
    bool ok = true;
    // Position 16 exists but code 16 does not, so this fails only if the lookup goes by code. The
    // fallback no0 is also a real nature, and only the flag tells the two apart.
    EXPECT_EQ(StrToNaturezaOperacao(ok, "16"), TnfseNaturezaOperacao::no0) << "no nature has the code 16";
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToNaturezaOperacao(ok, ""), TnfseNaturezaOperacao::no0);
    EXPECT_FALSE(ok);
}

TEST(NFSeLegadoProvedores, NamesReadBackIgnoringCase)
{
    struct Caso {
        const char* nome;
        TnfseProvedor provedor;
        bool ok;
    };
    // "Nenhum" and an unknown name return the same provider; only ok separates them. Case is
    // ignored, but the hyphen in Infisc-v11 is required and a leading space makes the name
    // unknown.
    for (const Caso& c : {Caso{"Nenhum", TnfseProvedor::proNenhum, true}, Caso{"4R", TnfseProvedor::pro4R, true},
                          Caso{"fintelISS", TnfseProvedor::profintelISS, true},
                          Caso{"Tecnos", TnfseProvedor::ProTecnos, true},
                          Caso{"Ginfes", TnfseProvedor::proGINFES, true},
                          Caso{"GINFES", TnfseProvedor::proGINFES, true},
                          Caso{"isscuritiba", TnfseProvedor::proIssCuritiba, true},
                          Caso{"Infisc-v11", TnfseProvedor::proInfiscv11, true},
                          Caso{"Infiscv11", TnfseProvedor::proNenhum, false},
                          Caso{"Smarapd", TnfseProvedor::proSMARAPD, true},
                          Caso{"WebFisco", TnfseProvedor::proWebFisco, true},
                          Caso{"Abacov2", TnfseProvedor::proAbacov2, true},
                          Caso{"", TnfseProvedor::proNenhum, false},
                          Caso{" Betha", TnfseProvedor::proNenhum, false}}) {
        // Starts as the opposite of the expected flag, so a call that left it untouched would
        // fail.
        bool ok = !c.ok;
        EXPECT_EQ(StrToProvedor(ok, c.nome), c.provedor) << c.nome;
        EXPECT_EQ(ok, c.ok) << c.nome;
    }
    // Fixes the position of Abacov2; a provider inserted before it would shift the numbers and
    // fail here.
    EXPECT_EQ(static_cast<int>(TnfseProvedor::proAbacov2), 123);
    EXPECT_EQ(ProvedorToStr(TnfseProvedor::proInfiscv11), "Infisc-v11");
}

TEST(NFSeLegadoProvedores, EveryProviderHasItsLayoutAndVersion)
{
    struct Caso {
        TnfseProvedor provedor;
        TLayOutXML layout;
        TVersaoNFSe versao;
    };
    using P = TnfseProvedor;
    using L = TLayOutXML;
    using V = TVersaoNFSe;
    // Mixes ordinary rows with exceptions to the version rule. The last case, 124, is one past
    // Abacov2 at 123, and must yield loNone and 1.00 instead of reading beyond the table.
    for (const Caso& c : {Caso{P::proNenhum, L::loNone, V::ve100}, Caso{P::proProdam, L::loNone, V::ve100},
                          Caso{P::proBetim, L::loNone, V::ve100}, Caso{P::proFreire, L::loNone, V::ve100},
                          Caso{P::proElotech, L::loABRASFv2, V::ve200},
                          Caso{P::proNFSeBrasil, L::loABRASFv1, V::ve200},
                          Caso{P::proiiBrasilv2, L::loABRASFv2, V::ve100},
                          Caso{P::proInfiscv11, L::loInfisc, V::ve110}, Caso{P::proLencois, L::loLencois, V::ve110},
                          Caso{P::proGiap, L::loGiap, V::ve200}, Caso{P::proAgiliv2, L::loAgili, V::ve200},
                          Caso{P::proCTA, L::loISSDSF, V::ve100}, Caso{P::proNotaBlu, L::loSP, V::ve100},
                          Caso{P::proGINFES, L::loABRASFv1, V::ve100}, Caso{P::proAbacov2, L::loABRASFv2, V::ve200},
                          Caso{static_cast<P>(124), L::loNone, V::ve100}}) {
        EXPECT_EQ(ProvedorToLayoutXML(c.provedor), c.layout) << static_cast<int>(c.provedor);
        EXPECT_EQ(ProvedorToVersaoNFSe(c.provedor), c.versao) << static_cast<int>(c.provedor);
    }
    // The whole table by its totals: families, versions, and the rule every other row follows.
    int porLayout[22] = {};
    // Indexed directly by the enum values, so the sizes must cover them all: 22 layout families
    // and 3 versions. A new family needs a larger array, or the increment below writes out of
    // bounds.
    int porVersao[3] = {};
    for (int i = 0; i < kTotalProvedores; ++i) {
        const auto p = static_cast<P>(i);
        const auto l = ProvedorToLayoutXML(p);
        const auto v = ProvedorToVersaoNFSe(p);
        ++porLayout[static_cast<int>(l)];
        ++porVersao[static_cast<int>(v)];
        // Six providers break the rule that ABRASFv2 goes with 2.00 and the rest with 1.00.
        // iiBrasilv2 is ABRASFv2 at 1.00; NFSeBrasil, Agiliv2 and Giap use 2.00 in other families;
        // Infiscv11 and Lencois use 1.10.
        const bool excecao = p == P::proiiBrasilv2 || p == P::proNFSeBrasil || p == P::proInfiscv11 ||
                             p == P::proAgiliv2 || p == P::proGiap || p == P::proLencois;
        if (!excecao) {
            EXPECT_EQ(v, l == L::loABRASFv2 ? V::ve200 : V::ve100) << i;
        }
    }
    // The family counts add up to the whole table: 64 + 34 + 4 + 0, four families of 2 and
    // fourteen of 1 make 124. Moving a provider to another family changes two of them.
    EXPECT_EQ(porLayout[static_cast<int>(L::loABRASFv2)], 64);
    EXPECT_EQ(porLayout[static_cast<int>(L::loABRASFv1)], 34);
    EXPECT_EQ(porLayout[static_cast<int>(L::loNone)], 4);
    EXPECT_EQ(porLayout[static_cast<int>(L::loElotech)], 0);
    for (L l : {L::loISSDSF, L::loSP, L::loInfisc, L::loAgili})
        EXPECT_EQ(porLayout[static_cast<int>(l)], 2);
    for (L l : {L::loEGoverneISS, L::loEL, L::loEquiplano, L::loGoverna, L::loCONAM, L::loSMARAPD, L::loIPM,
                L::loGiap, L::loAssessorPublico, L::loSigIss, L::loWebFisco, L::loLencois, L::loSiat, L::loGeisWeb})
        EXPECT_EQ(porLayout[static_cast<int>(l)], 1);
    // These follow from the families and the exceptions: 2.00 has 64 - 1 + 3 = 66 providers, 1.10
    // has 2, and 1.00 has the remaining 124 - 66 - 2 = 56.
    EXPECT_EQ(porVersao[0], 56);
    EXPECT_EQ(porVersao[1], 2);
    EXPECT_EQ(porVersao[2], 66);
}

TEST(NFSeLegadoProvedores, VersionsAndOperations)
{
    bool ok = false;
    EXPECT_EQ(StrToVersaoNFSe(ok, "2.00"), TVersaoNFSe::ve200);
    EXPECT_TRUE(ok);
    // Versions are matched as text, not as numbers: 2.0 and 2 equal 2.00 in value but are refused
    // and fall back to 1.00.
    for (const char* s : {"2.0", "2", " 2.00", ""}) {
        EXPECT_EQ(StrToVersaoNFSe(ok, s), TVersaoNFSe::ve100) << s;
        EXPECT_FALSE(ok) << s;
    }
    EXPECT_DOUBLE_EQ(VersaoNFSeToDbl(TVersaoNFSe::ve110), 1.1);
    // A value beyond the last version gives 0.0, not the 1.00 that reading falls back to.
    EXPECT_DOUBLE_EQ(VersaoNFSeToDbl(static_cast<TVersaoNFSe>(3)), 0.0);

    // The address query has no service name, schema or description of its own, so callers get
    // empty texts and schErro for it.
    EXPECT_EQ(LayOutToServico(TLayOutNFSe::LayNfseConsultaURL), "");
    EXPECT_EQ(LayOutToSchema(TLayOutNFSe::LayNfseConsultaURL), TSchemaNFSe::schErro);
    EXPECT_EQ(LayOutToDescricao(TLayOutNFSe::LayNfseConsultaURL), "");
    EXPECT_EQ(ServicoToLayOut(ok, "nfseconsultalote"), TLayOutNFSe::LayNfseConsultaLote);
    EXPECT_TRUE(ok);
    // Since the address query writes an empty name, it cannot be read back: the empty text gives
    // LayNfseRecepcaoLote with the flag cleared.
    EXPECT_EQ(ServicoToLayOut(ok, ""), TLayOutNFSe::LayNfseRecepcaoLote);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LayOutToSchema(TLayOutNFSe::LayNfseRecepcaoLoteSincrono), TSchemaNFSe::schNFSe);
    EXPECT_EQ(LayOutToSchema(TLayOutNFSe::LayNfseCancelaNfse), TSchemaNFSe::schCancNFSe);
    // Chains four conversions, layout to service name, back to layout, to schema and to text, so a
    // mismatch between the tables shows up at the end.
    EXPECT_EQ(SchemaNFSeToStr(LayOutToSchema(ServicoToLayOut(ok, LayOutToServico(TLayOutNFSe::LayNfseAbrirSessao)))),
              "AbrirSessao");
    // The accented literals are decoded as UTF-8 explicitly so that the comparison is made on
    // characters, not bytes.
    EXPECT_EQ(LayOutToDescricao(TLayOutNFSe::LayNfseConsultaSitLoteRps), QString::fromUtf8("Consultar Situação do Lote"));
    EXPECT_EQ(LayOutToDescricao(TLayOutNFSe::LayNfseRecepcaoLoteSincrono), QString::fromUtf8("Enviar Lote - Síncrono"));
}

} // namespace
