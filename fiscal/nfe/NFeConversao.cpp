#include "fiscal/nfe/NFeConversao.h"

#include "fiscal/base/CodeTables.h"

namespace kiv::fiscal::nfe {

using detail::lenientFrom;
using detail::lenientToStr;
using detail::Row;
using SV = std::string_view;

namespace {

template <typename E, std::size_t N>
constexpr std::array<Row<E>, N> emOrdem(const std::array<SV, N>& codes)
{
    return detail::rowsOf<E>(codes);
}

using IP = TpcnIndicadorPagamento;
constexpr std::array<SV, 4> kIndicadorPagamento{"0", "1", "2", ""};
constexpr auto kIndPagRows = emOrdem<IP, 4>(kIndicadorPagamento);
constexpr auto kDetBaseRows = emOrdem<TpcnDeterminacaoBaseIcms, 5>({"0", "1", "2", "3", ""});

using ST = TpcnDeterminacaoBaseIcmsST;
constexpr std::array<Row<ST>, 8> kDetBaseSTRows{{
    {"0", ST::dbisPrecoTabelado}, {"1", ST::dbisListaNegativa}, {"2", ST::dbisListaPositiva},
    {"3", ST::dbisListaNeutra}, {"4", ST::dbisMargemValorAgregado}, {"5", ST::dbisPauta},
    {"6", ST::dbisValordaOperacao}, {"", ST::dbisNaoInformado},
}};

using MD = TpcnMotivoDesoneracaoICMS;
constexpr std::array<Row<MD>, 15> kMotDesRows{{
    {"1", MD::mdiTaxi}, {"2", MD::mdiDeficienteFisico}, {"3", MD::mdiProdutorAgropecuario},
    {"4", MD::mdiFrotistaLocadora}, {"5", MD::mdiDiplomaticoConsular}, {"6", MD::mdiAmazoniaLivreComercio},
    {"7", MD::mdiSuframa}, {"8", MD::mdiVendaOrgaosPublicos}, {"9", MD::mdiOutros},
    {"10", MD::mdiDeficienteCondutor}, {"11", MD::mdiDeficienteNaoCondutor}, {"12", MD::mdiOrgaoFomento},
    {"16", MD::mdiOlimpiadaRio2016}, {"90", MD::mdiSolicitadoFisco}, {"", MD::mdiNaoInformado},
}};

constexpr auto kCSTIPIRows = emOrdem<TpcnCstIpi, 14>(
    {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"});
constexpr auto kIndProcRows = emOrdem<TpcnIndicadorProcesso, 6>({"0", "1", "2", "3", "4", "9"});

using CRT = TpcnCRT;
constexpr std::array<Row<CRT>, 5> kCRTRows{{
    {"", CRT::crtRegimeNormal}, {"1", CRT::crtSimplesNacional}, {"2", CRT::crtSimplesExcessoReceita},
    {"3", CRT::crtRegimeNormal}, {"4", CRT::crtMEI},
}};
constexpr std::array<Row<TpcnIndicadorTotal>, 2> kIndTotRows{{
    {"0", TpcnIndicadorTotal::itNaoSomaTotalNFe}, {"1", TpcnIndicadorTotal::itSomaTotalNFe},
}};
constexpr auto kECFModRefRows = emOrdem<TpcnECFModRef, 4>({"", "2B", "2C", "2D"});
constexpr auto kISSQNRows = emOrdem<TpcnISSQNcSitTrib, 5>({"", "N", "R", "S", "I"});
constexpr auto kDestinoRows = emOrdem<TpcnDestinoOperacao, 3>({"1", "2", "3"});
constexpr auto kConsFinalRows = emOrdem<TpcnConsumidorFinal, 2>({"0", "1"});
constexpr auto kPresencaRows = emOrdem<TpcnPresencaComprador, 7>({"0", "1", "2", "3", "4", "5", "9"});
constexpr auto kFormaPagRows = emOrdem<TpcnFormaPagamento, 24>(
    {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "90", "98", "99",
     "20", "21", "22", "91", "23", "24"});

using BC = TpcnBandeiraCartao;
constexpr std::array<Row<BC>, 29> kBandeiraRows{{
    {"01", BC::bcVisa}, {"02", BC::bcMasterCard}, {"03", BC::bcAmericanExpress}, {"04", BC::bcSorocred},
    {"05", BC::bcDinersClub}, {"06", BC::bcElo}, {"07", BC::bcHipercard}, {"08", BC::bcAura},
    {"09", BC::bcCabal}, {"10", BC::bcAlelo}, {"11", BC::bcBanesCard}, {"12", BC::bcCalCard},
    {"13", BC::bcCredz}, {"14", BC::bcDiscover}, {"15", BC::bcGoodCard}, {"16", BC::bcGreenCard},
    {"17", BC::bcHiper}, {"18", BC::bcJcB}, {"19", BC::bcMais}, {"20", BC::bcMaxVan},
    {"21", BC::bcPolicard}, {"22", BC::bcRedeCompras}, {"23", BC::bcSodexo}, {"24", BC::bcValeCard},
    {"25", BC::bcVerocheque}, {"26", BC::bcVR}, {"27", BC::bcTicket}, {"99", BC::bcOutros},
    {"", BC::bcNaoInformado},
}};
constexpr auto kViaTranspRows = emOrdem<TpcnTipoViaTransp, 13>(
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"});
constexpr auto kIntermedioRows = emOrdem<TpcnTipoIntermedio, 3>({"1", "2", "3"});
constexpr auto kIndISSRows = emOrdem<TpcnindISS, 7>({"1", "2", "3", "4", "5", "6", "7"});
constexpr auto kTipoAutorRows = emOrdem<TpcnTipoAutor, 7>({"1", "2", "3", "5", "6", "9", "8"});
constexpr auto kIndOperacaoRows = emOrdem<TpcnIndOperacao, 3>({"1", "2", "3"});
constexpr auto kIndSomaPISSTRows = emOrdem<TIndSomaPISST, 3>({"", "0", "1"});
constexpr auto kIndSomaCOFINSSTRows = emOrdem<TIndSomaCOFINSST, 3>({"", "0", "1"});
constexpr auto kFinalidadeRows = emOrdem<TpcnFinalidadeNFe, 6>({"1", "2", "3", "4", "5", "6"});
constexpr auto kTipoOperacaoRows = emOrdem<TpcnTipoOperacao, 4>({"1", "2", "3", "0"});
constexpr auto kCondVeicRows = emOrdem<TpcnCondicaoVeiculo, 3>({"1", "2", "3"});
constexpr auto kTipoArmaRows = emOrdem<TpcnTipoArma, 2>({"0", "1"});
constexpr auto kIndEscalaRows = emOrdem<TpcnIndEscala, 3>({"S", "N", ""});
constexpr auto kModFreteRows = emOrdem<TpcnModalidadeFrete, 6>({"0", "1", "2", "3", "4", "9"});
constexpr auto kAutorizacaoRows = emOrdem<TAutorizacao, 3>({"0", "1", ""});
constexpr auto kIndIntermedRows = emOrdem<TindIntermed, 3>({"", "0", "1"});
constexpr auto kTpAtoRows = emOrdem<TtpAto, 6>({"", "08", "10", "12", "14", "15"});
constexpr auto kIndImportRows = emOrdem<TindImport, 2>({"0", "1"});
constexpr auto kMotRedAdRemRows = emOrdem<TmotRedAdRem, 2>({"1", "9"});
constexpr auto kTipoMotivoRows = emOrdem<TtpMotivo, 4>({"1", "2", "3", "4"});

constexpr std::array<SV, 8> kTpGuia{"", "1", "2", "3", "4", "5", "6", "7"};
constexpr std::array<SV, 9> kTpNFDebito{"", "01", "02", "03", "04", "05", "06", "07", "08"};
constexpr std::array<SV, 7> kTpNFCredito{"", "01", "02", "03", "04", "05", "06"};
constexpr std::array<SV, 6> kTpCredPresIBSZFM{"", "0", "1", "2", "3", "4"};

} // namespace

#define KIV_NFE_LENIENT(ToName, FromName, Enum, rows)                                    \
    QString ToName(Enum v) { return lenientToStr(v, rows); }                             \
    Enum FromName(bool& ok, const QString& s) { return lenientFrom(ok, s, rows); }

KIV_NFE_LENIENT(IndPagToStr, StrToIndPag, TpcnIndicadorPagamento, kIndPagRows)
KIV_NFE_LENIENT(DeterminacaoBaseIcmsToStr, StrToDeterminacaoBaseIcms, TpcnDeterminacaoBaseIcms, kDetBaseRows)
KIV_NFE_LENIENT(DeterminacaoBaseIcmsSTToStr, StrToDeterminacaoBaseIcmsST, TpcnDeterminacaoBaseIcmsST, kDetBaseSTRows)
KIV_NFE_LENIENT(MotivoDesoneracaoICMSToStr, StrToMotivoDesoneracaoICMS, TpcnMotivoDesoneracaoICMS, kMotDesRows)
KIV_NFE_LENIENT(CSTIPIToStr, StrToCSTIPI, TpcnCstIpi, kCSTIPIRows)
KIV_NFE_LENIENT(IndicadorProcessoToStr, StrToIndicadorProcesso, TpcnIndicadorProcesso, kIndProcRows)
KIV_NFE_LENIENT(CRTToStr, StrToCRT, TpcnCRT, kCRTRows)
KIV_NFE_LENIENT(IndicadorTotalToStr, StrToIndicadorTotal, TpcnIndicadorTotal, kIndTotRows)
KIV_NFE_LENIENT(ECFModRefToStr, StrToECFModRef, TpcnECFModRef, kECFModRefRows)
KIV_NFE_LENIENT(ISSQNcSitTribToStr, StrToISSQNcSitTrib, TpcnISSQNcSitTrib, kISSQNRows)
KIV_NFE_LENIENT(DestinoOperacaoToStr, StrToDestinoOperacao, TpcnDestinoOperacao, kDestinoRows)
KIV_NFE_LENIENT(ConsumidorFinalToStr, StrToConsumidorFinal, TpcnConsumidorFinal, kConsFinalRows)
KIV_NFE_LENIENT(PresencaCompradorToStr, StrToPresencaComprador, TpcnPresencaComprador, kPresencaRows)
KIV_NFE_LENIENT(FormaPagamentoToStr, StrToFormaPagamento, TpcnFormaPagamento, kFormaPagRows)
KIV_NFE_LENIENT(BandeiraCartaoToStr, StrToBandeiraCartao, TpcnBandeiraCartao, kBandeiraRows)
KIV_NFE_LENIENT(TipoViaTranspToStr, StrToTipoViaTransp, TpcnTipoViaTransp, kViaTranspRows)
KIV_NFE_LENIENT(TipoIntermedioToStr, StrToTipoIntermedio, TpcnTipoIntermedio, kIntermedioRows)
KIV_NFE_LENIENT(IndISSToStr, StrToIndISS, TpcnindISS, kIndISSRows)
KIV_NFE_LENIENT(TipoAutorToStr, StrToTipoAutor, TpcnTipoAutor, kTipoAutorRows)
KIV_NFE_LENIENT(IndOperacaoToStr, StrToIndOperacao, TpcnIndOperacao, kIndOperacaoRows)
KIV_NFE_LENIENT(IndSomaPISSTToStr, StrToIndSomaPISST, TIndSomaPISST, kIndSomaPISSTRows)
KIV_NFE_LENIENT(IndSomaCOFINSSTToStr, StrToIndSomaCOFINSST, TIndSomaCOFINSST, kIndSomaCOFINSSTRows)
KIV_NFE_LENIENT(FinalidadeNFeToStr, StrToFinalidadeNFe, TpcnFinalidadeNFe, kFinalidadeRows)
KIV_NFE_LENIENT(TipoOperacaoToStr, StrToTipoOperacao, TpcnTipoOperacao, kTipoOperacaoRows)
KIV_NFE_LENIENT(CondicaoVeiculoToStr, StrToCondicaoVeiculo, TpcnCondicaoVeiculo, kCondVeicRows)
KIV_NFE_LENIENT(TipoArmaToStr, StrToTipoArma, TpcnTipoArma, kTipoArmaRows)
KIV_NFE_LENIENT(IndEscalaToStr, StrToIndEscala, TpcnIndEscala, kIndEscalaRows)
KIV_NFE_LENIENT(ModalidadeFreteToStr, StrToModalidadeFrete, TpcnModalidadeFrete, kModFreteRows)
KIV_NFE_LENIENT(AutorizacaoToStr, StrToAutorizacao, TAutorizacao, kAutorizacaoRows)
KIV_NFE_LENIENT(IndIntermedToStr, StrToIndIntermed, TindIntermed, kIndIntermedRows)
KIV_NFE_LENIENT(tpAtoToStr, StrTotpAto, TtpAto, kTpAtoRows)
KIV_NFE_LENIENT(IndImportToStr, StrToIndImport, TindImport, kIndImportRows)
KIV_NFE_LENIENT(MotRedAdRemToStr, StrToMotRedAdRem, TmotRedAdRem, kMotRedAdRemRows)
KIV_NFE_LENIENT(TipoMotivoToStr, StrToTipoMotivo, TtpMotivo, kTipoMotivoRows)
#undef KIV_NFE_LENIENT

QString IndicadorPagamentoToStr(TpcnIndicadorPagamento v) { return detail::strictToStr(v, kIndicadorPagamento); }
TpcnIndicadorPagamento StrToIndicadorPagamento(const QString& s)
{
    return detail::strictFrom<TpcnIndicadorPagamento>(s, kIndicadorPagamento,
                                                      "Valor string inválido para TpcnIndicadorPagamento: %s");
}
QString tpGuiaToStr(TtpGuia v) { return detail::strictToStr(v, kTpGuia); }
TtpGuia StrTotpGuia(const QString& s)
{
    return detail::strictFrom<TtpGuia>(s, kTpGuia, "Valor string inválido para TtpGuia: %s");
}
QString tpNFDebitoToStr(TtpNFDebito v) { return detail::strictToStr(v, kTpNFDebito); }
TtpNFDebito StrTotpNFDebito(const QString& s)
{
    return detail::strictFrom<TtpNFDebito>(s, kTpNFDebito, "Valor string inválido para TtpNFDebito: %s");
}
QString tpNFCreditoToStr(TtpNFCredito v) { return detail::strictToStr(v, kTpNFCredito); }
TtpNFCredito StrTotpNFCredito(const QString& s)
{
    return detail::strictFrom<TtpNFCredito>(s, kTpNFCredito, "Valor string inválido para TtpNFCredito: %s");
}
QString TpCredPresIBSZFMToStr(TTpCredPresIBSZFM v) { return detail::strictToStr(v, kTpCredPresIBSZFM); }
TTpCredPresIBSZFM StrToTpCredPresIBSZFM(const QString& s)
{
    return detail::strictFrom<TTpCredPresIBSZFM>(s, kTpCredPresIBSZFM,
                                                 "Valor string inválido para TTpCredPresIBSZFM: %s");
}

} // namespace kiv::fiscal::nfe
