/*
 * Checks the conversions between the NF-e enumerations and their codes, printed words, layout
 * names and version numbers, mostly in both directions. Two families of readers appear: lenient
 * ones report through an `ok` flag and still return a member for an unknown code, while strict
 * ones take no flag and throw EZUDaException. Within a test `ok` is reused, so each check of it
 * speaks for the reader called last. The event codes by document type live in a table shared
 * beyond one test, which has to be registered before use and cleared afterwards.
 */
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/NFeConversao.h"
#include "fiscal/nfe/NFeDescricoes.h"
#include "fiscal/nfe/NFeLayouts.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;

TEST(NFeConversao, NotInformedIsTheEmptyCodeBothWays)
{
    // Starts false, so the first true below can only come from the reader.
    bool ok = false;
    EXPECT_EQ(StrToBandeiraCartao(ok, ""), TpcnBandeiraCartao::bcNaoInformado);
    EXPECT_TRUE(ok);
    // The value is pinned at 255, apart from the members that have codes; the cast of 200 further
    // down probes the gap between them.
    EXPECT_EQ(static_cast<int>(TpcnBandeiraCartao::bcNaoInformado), 255);
    EXPECT_EQ(BandeiraCartaoToStr(TpcnBandeiraCartao::bcNaoInformado), "");
    EXPECT_EQ(BandeiraCartaoToStr(TpcnBandeiraCartao::bcOutros), "99");
    EXPECT_EQ(BandeiraCartaoToDescricao(TpcnBandeiraCartao::bcNaoInformado), "");
    EXPECT_EQ(StrToDeterminacaoBaseIcmsST(ok, ""), TpcnDeterminacaoBaseIcmsST::dbisNaoInformado);
    EXPECT_EQ(DeterminacaoBaseIcmsSTToStr(TpcnDeterminacaoBaseIcmsST::dbisNaoInformado), "");
    EXPECT_EQ(StrToMotivoDesoneracaoICMS(ok, ""), TpcnMotivoDesoneracaoICMS::mdiNaoInformado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(MotivoDesoneracaoICMSToStr(TpcnMotivoDesoneracaoICMS::mdiNaoInformado), "");
    // Another byte value outside the members writes nothing.
    EXPECT_EQ(BandeiraCartaoToStr(static_cast<TpcnBandeiraCartao>(200)), "");
}

TEST(NFeConversao, LenientRowsAndFallbacks)
{
    bool ok = false;
    EXPECT_EQ(StrToFormaPagamento(ok, "91"), TpcnFormaPagamento::fpPagamentoPosterior);
    EXPECT_EQ(FormaPagamentoToStr(TpcnFormaPagamento::fpRegimeEspecial), "98");
    EXPECT_EQ(FormaPagamentoToStr(TpcnFormaPagamento::fpTEFBookTransfer), "24");
    EXPECT_EQ(StrToMotivoDesoneracaoICMS(ok, "16"), TpcnMotivoDesoneracaoICMS::mdiOlimpiadaRio2016);
    // The fallback is a real member, so the result alone cannot tell an unknown "13" from a
    // genuine mdiTaxi; callers must look at `ok`.
    EXPECT_EQ(StrToMotivoDesoneracaoICMS(ok, "13"), TpcnMotivoDesoneracaoICMS::mdiTaxi);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCRT(ok, "4"), TpcnCRT::crtMEI);
    EXPECT_EQ(CRTToStr(TpcnCRT::crtRegimeNormal), "3");
    // Empty and unknown give the same member and differ only in the flag: "" is accepted as
    // crtRegimeNormal, "7" falls back to it with `ok` false.
    EXPECT_EQ(StrToCRT(ok, ""), TpcnCRT::crtRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCRT(ok, "7"), TpcnCRT::crtRegimeNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToIndicadorTotal(ok, "x"), TpcnIndicadorTotal::itNaoSomaTotalNFe);
    // The lower-case letter is accepted too.
    EXPECT_EQ(StrToIndEscala(ok, "s"), TpcnIndEscala::ieRelevante);
    EXPECT_EQ(IndEscalaToStr(TpcnIndEscala::ieNenhum), "");
    EXPECT_EQ(StrToTipoAutor(ok, "8"), TpcnTipoAutor::taEmpresaSucessora);
    // "4" is unknown although "8" above is valid: the codes have gaps and cannot be checked as a
    // range.
    EXPECT_EQ(StrToTipoAutor(ok, "4"), TpcnTipoAutor::taEmpresaEmitente);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ISSQNcSitTribToStr(TpcnISSQNcSitTrib::ISSQNcSitTribISENTA), "I");
    // The lenient reader turns "3" into ipVista with `ok` false; the strict
    // StrToIndicadorPagamento throws for the same text.
    EXPECT_EQ(StrToIndPag(ok, "3"), TpcnIndicadorPagamento::ipVista);
    EXPECT_FALSE(ok);
    EXPECT_EQ(tpAtoToStr(TtpAto::taConvenioICMS), "15");
    EXPECT_EQ(TipoOperacaoToStr(TpcnTipoOperacao::toOutros), "0");
    EXPECT_EQ(CSTIPIToStr(TpcnCstIpi::ipi01), "01");
}

TEST(NFeConversao, StrictReadersRaise)
{
    // Empty is a valid code even for this strict reader and does not raise.
    EXPECT_EQ(StrToIndicadorPagamento(""), TpcnIndicadorPagamento::ipNenhum);
    // Caught by hand instead of with EXPECT_THROW because the message, with the type name and the
    // offending text, is part of what is checked.
    try {
        (void)StrToIndicadorPagamento("3");
        ADD_FAILURE();
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Valor string inválido para TpcnIndicadorPagamento: 3"));
    }
    // The leading zero counts: "1" is refused, while codes such as "08" are read.
    EXPECT_THROW((void)StrTotpNFDebito("1"), EZUDaException);
    EXPECT_EQ(StrTotpNFDebito("08"), TtpNFDebito::tdDesenquadramentodoSN);
    EXPECT_EQ(tpNFCreditoToStr(TtpNFCredito::tcRetornoRecusaParcial), "06");
    EXPECT_EQ(StrTotpGuia("7"), TtpGuia::tpgGuiaFlorestal);
    EXPECT_EQ(TpCredPresIBSZFMToStr(TTpCredPresIBSZFM::tcpSemCredito), "0");
    try {
        (void)StrToTpCredPresIBSZFM("5");
        ADD_FAILURE();
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Valor string inválido para TTpCredPresIBSZFM: 5"));
    }
}

TEST(NFeDescricoes, PrintedWords)
{
    // The caller's text is used only for fpOutro and only when not empty; fpCheque ignores the
    // "x".
    EXPECT_EQ(FormaPagamentoToDescricao(TpcnFormaPagamento::fpOutro, "Permuta"), "Permuta");
    EXPECT_EQ(FormaPagamentoToDescricao(TpcnFormaPagamento::fpOutro, ""), "Outro");
    EXPECT_EQ(FormaPagamentoToDescricao(TpcnFormaPagamento::fpCheque, "x"), "Cheque");
    EXPECT_EQ(VeiculoCorDENATRANToDescricao("02"), "02-AZUL");
    // A known code prints as code, dash and word; an unknown one is echoed with the fallback words
    // joined on directly, without a dash.
    EXPECT_EQ(VeiculoCorDENATRANToDescricao("17"), QStringLiteral("17NÃO DEFINIDA"));
    EXPECT_EQ(VeiculoCorDENATRANToDescricao("AB"), QStringLiteral("ABNÃO DEFINIDA"));
    EXPECT_EQ(VeiculoCombustivelToDescricao("27"), QStringLiteral("27-ETANOL/ELÉTRICO"));
    EXPECT_EQ(VeiculoCombustivelToDescricao(""), QStringLiteral("NÃO DEFINIDO"));
    EXPECT_EQ(VeiculoRestricaoToDescricao(9), "9-OUTRAS");
    EXPECT_EQ(VeiculoRestricaoToDescricao(5), QStringLiteral("5NÃO DEFINIDO"));
    // Here the unrecognised input is not echoed, unlike the colour and restriction codes.
    EXPECT_EQ(VeiculoVINToDescricao("r"), QStringLiteral("NÃO DEFINIDA"));
    // The same freight member prints differently by layout version: 4.00 and 3.10 each have their
    // own wording.
    EXPECT_EQ(ModalidadeFreteToDescricao(TpcnModalidadeFrete::mfContaDestinatario, TpcnVersaoDF::ve400),
              "1 - DESTINATARIO");
    EXPECT_EQ(ModalidadeFreteToDescricao(TpcnModalidadeFrete::mfContaDestinatario, TpcnVersaoDF::ve310),
              "1 - DEST/REM");
    EXPECT_EQ(BandeiraCartaoToDescricao(TpcnBandeiraCartao::bcDinersClub), "Diners Club");
    EXPECT_EQ(VeiculoTipoToDescricao(14), QStringLiteral("14-CAMINHÃO"));
    EXPECT_EQ(IndicadorProcessoToDescricao(TpcnIndicadorProcesso::ipJusticaFederal), QStringLiteral("JUSTIÇA FEDERAL"));
}

TEST(NFeLayouts, ServicesSchemasVersions)
{
    bool ok = false;
    EXPECT_EQ(ServicoToLayOut(ok, "RecepcaoEvento"), TLayOut::LayNFeEventoAN);
    // Service names match regardless of case.
    EXPECT_EQ(ServicoToLayOut(ok, "nfeautorizacao"), TLayOut::LayNfeAutorizacao);
    EXPECT_TRUE(ok);
    // An unknown service still yields a layout, so only `ok` separates it from a real
    // LayNfeRecepcao.
    EXPECT_EQ(ServicoToLayOut(ok, "Nada"), TLayOut::LayNfeRecepcao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LayOutToServico(TLayOut::LayNFeURLQRCode), "");
    EXPECT_EQ(LayOutToServico(TLayOut::LayNfeConsulta), "NfeConsultaProtocolo");
    EXPECT_EQ(LayOutToSchemaNFe(TLayOut::LayNfeAutorizacao), TSchemaNFe::schNfe);
    EXPECT_EQ(SchemaNFeToStr(TSchemaNFe::schretEnviNFe), "retEnviNFe");
    EXPECT_EQ(SchemaNFeToStr(TSchemaNFe::schNfe), "Nfe");
    EXPECT_EQ(SchemaNFeToStr(TSchemaNFe::schErro), "Erro");
    EXPECT_EQ(SchemaNFeToStr(TSchemaNFe::schAtualizacaoDataPrevisaoEntrega), "AtualizacaoDataPrevisaoEntrega");
    // Event schemas give "e" plus the event code; a schema that is no event gives an empty string.
    EXPECT_EQ(SchemaEventoToStr(TSchemaNFe::schEnvCCe), "e110110");
    EXPECT_EQ(SchemaEventoToStr(TSchemaNFe::schNfe), "");
    // A number takes the highest version not above it: 3.09 is short of 3.1 and gives ve300, 4.5
    // gives ve400. Below the lowest step, 1.0 still gives ve200, and `ok` is true throughout.
    const std::pair<double, TpcnVersaoDF> versoes[] = {
        {4.0, TpcnVersaoDF::ve400}, {3.1, TpcnVersaoDF::ve310}, {3.09, TpcnVersaoDF::ve300},
        {1.0, TpcnVersaoDF::ve200}, {2.999, TpcnVersaoDF::ve200}, {4.5, TpcnVersaoDF::ve400}};
    for (const auto& [v, e] : versoes) {
        // Reset on each pass, or a true left by the previous row would hide a reader that never
        // sets it.
        ok = false;
        EXPECT_EQ(DblToVersaoDF(ok, v), e) << v;
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(VersaoDFToStr(TpcnVersaoDF::ve310), "3.10");
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TpcnVersaoDF::ve310), 3.1);
    EXPECT_EQ(ModeloDFToPrefixo(TpcnModeloDF::moNFe), "NFe");
    EXPECT_EQ(StrToModeloDF(ok, "99"), TpcnModeloDF::moNFe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(VersaoQrCodeToStr(TpcnVersaoQrCode::veqr200), "2");
}

TEST(NFeLayouts, EventCodesOfTheNFe)
{
    bool ok = false;
    EXPECT_EQ(StrToTpEvento(ok, "110112"), TZUDaTipoEvento::teCancSubst);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEvento(ok, "110300"), TZUDaTipoEvento::teNaoMapeado);
    EXPECT_FALSE(ok);
    // Emptied first so that only the NF-e registration can answer the lookup, and again at the end
    // so that no entries leak into other tests.
    LimparConversoesTipoEvento();
    RegistrarConversoesNFe();
    EXPECT_EQ(CodigoToTipoEventoPorDFe(ok, "110111", "nfe"), TZUDaTipoEvento::teCancelamento);
    EXPECT_TRUE(ok);
    LimparConversoesTipoEvento();
}

TEST(NFeConversao, EveryStrictMemberBothWays)
{
    // Walks one code table in both directions. The index is cast to the enumeration, so the list
    // must follow the members' numeric order from 0 without gaps; a member inserted in the middle
    // shifts all later codes. A member missing from the list goes unchecked.
    const auto ida = [](auto toStr, auto fromStr, const QStringList& codes, const char* nome) {
        SCOPED_TRACE(nome);
        using E = decltype(fromStr(QString()));
        for (int i = 0; i < codes.size(); ++i) {
            EXPECT_EQ(toStr(static_cast<E>(i)), codes[i]);
            EXPECT_EQ(static_cast<int>(fromStr(codes[i])), i);
        }
        // "x" must stay out of every list below, as each reader is expected to refuse it.
        try {
            (void)fromStr(QStringLiteral("x"));
            ADD_FAILURE();
        } catch (const EZUDaException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Valor string inválido para %1: x").arg(QLatin1String(nome)));
        }
    };
    // The empty code comes last here, as member 3, while in the other tables it is member 0.
    ida(IndicadorPagamentoToStr, StrToIndicadorPagamento, {"0", "1", "2", ""}, "TpcnIndicadorPagamento");
    ida(tpGuiaToStr, StrTotpGuia, {"", "1", "2", "3", "4", "5", "6", "7"}, "TtpGuia");
    ida(tpNFDebitoToStr, StrTotpNFDebito, {"", "01", "02", "03", "04", "05", "06", "07", "08"}, "TtpNFDebito");
    ida(tpNFCreditoToStr, StrTotpNFCredito, {"", "01", "02", "03", "04", "05", "06"}, "TtpNFCredito");
    // Code and position differ by one: "" is member 0, so "0" is member 1 and "4" is member 5.
    ida(TpCredPresIBSZFMToStr, StrToTpCredPresIBSZFM, {"", "0", "1", "2", "3", "4"}, "TTpCredPresIBSZFM");
}
