#include "fiscal/nfe/NFeConversao.h"

#include "fiscal/base/CodeTables.h"

namespace kiv::fiscal::nfe {

using detail::Row;
using SV = std::string_view;

namespace {

using IP = TpcnIndicadorPagamento;
constexpr std::array<SV, 4> kIndicadorPagamento{"0", "1", "2", ""};
constexpr auto kIndPagRows = detail::rowsOf<IP, 4>(kIndicadorPagamento);
constexpr auto kDetBaseRows = detail::rowsOf<TpcnDeterminacaoBaseIcms, 5>({"0", "1", "2", "3", ""});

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

constexpr auto kCSTIPIRows = detail::rowsOf<TpcnCstIpi, 14>(
    {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"});
constexpr auto kIndProcRows = detail::rowsOf<TpcnIndicadorProcesso, 6>({"0", "1", "2", "3", "4", "9"});

using CRT = TpcnCRT;
constexpr std::array<Row<CRT>, 5> kCRTRows{{
    {"", CRT::crtRegimeNormal}, {"1", CRT::crtSimplesNacional}, {"2", CRT::crtSimplesExcessoReceita},
    {"3", CRT::crtRegimeNormal}, {"4", CRT::crtMEI},
}};
constexpr std::array<Row<TpcnIndicadorTotal>, 2> kIndTotRows{{
    {"0", TpcnIndicadorTotal::itNaoSomaTotalNFe}, {"1", TpcnIndicadorTotal::itSomaTotalNFe},
}};
constexpr auto kECFModRefRows = detail::rowsOf<TpcnECFModRef, 4>({"", "2B", "2C", "2D"});
constexpr auto kISSQNRows = detail::rowsOf<TpcnISSQNcSitTrib, 5>({"", "N", "R", "S", "I"});
constexpr auto kDestinoRows = detail::rowsOf<TpcnDestinoOperacao, 3>({"1", "2", "3"});
constexpr auto kConsFinalRows = detail::rowsOf<TpcnConsumidorFinal, 2>({"0", "1"});
constexpr auto kPresencaRows = detail::rowsOf<TpcnPresencaComprador, 7>({"0", "1", "2", "3", "4", "5", "9"});
constexpr auto kFormaPagRows = detail::rowsOf<TpcnFormaPagamento, 24>(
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
constexpr auto kViaTranspRows = detail::rowsOf<TpcnTipoViaTransp, 13>(
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"});
constexpr auto kIntermedioRows = detail::rowsOf<TpcnTipoIntermedio, 3>({"1", "2", "3"});
constexpr auto kIndISSRows = detail::rowsOf<TpcnindISS, 7>({"1", "2", "3", "4", "5", "6", "7"});
constexpr auto kTipoAutorRows = detail::rowsOf<TpcnTipoAutor, 7>({"1", "2", "3", "5", "6", "9", "8"});
constexpr auto kIndOperacaoRows = detail::rowsOf<TpcnIndOperacao, 3>({"1", "2", "3"});
constexpr auto kIndSomaPISSTRows = detail::rowsOf<TIndSomaPISST, 3>({"", "0", "1"});
constexpr auto kIndSomaCOFINSSTRows = detail::rowsOf<TIndSomaCOFINSST, 3>({"", "0", "1"});
constexpr auto kFinalidadeRows = detail::rowsOf<TpcnFinalidadeNFe, 6>({"1", "2", "3", "4", "5", "6"});
constexpr auto kTipoOperacaoRows = detail::rowsOf<TpcnTipoOperacao, 4>({"1", "2", "3", "0"});
constexpr auto kCondVeicRows = detail::rowsOf<TpcnCondicaoVeiculo, 3>({"1", "2", "3"});
constexpr auto kTipoArmaRows = detail::rowsOf<TpcnTipoArma, 2>({"0", "1"});
constexpr auto kIndEscalaRows = detail::rowsOf<TpcnIndEscala, 3>({"S", "N", ""});
constexpr auto kModFreteRows = detail::rowsOf<TpcnModalidadeFrete, 6>({"0", "1", "2", "3", "4", "9"});
constexpr auto kAutorizacaoRows = detail::rowsOf<TAutorizacao, 3>({"0", "1", ""});
constexpr auto kIndIntermedRows = detail::rowsOf<TindIntermed, 3>({"", "0", "1"});
constexpr auto kTpAtoRows = detail::rowsOf<TtpAto, 6>({"", "08", "10", "12", "14", "15"});
constexpr auto kIndImportRows = detail::rowsOf<TindImport, 2>({"0", "1"});
constexpr auto kMotRedAdRemRows = detail::rowsOf<TmotRedAdRem, 2>({"1", "9"});
constexpr auto kTipoMotivoRows = detail::rowsOf<TtpMotivo, 4>({"1", "2", "3", "4"});

constexpr std::array<SV, 8> kTpGuia{"", "1", "2", "3", "4", "5", "6", "7"};
constexpr std::array<SV, 9> kTpNFDebito{"", "01", "02", "03", "04", "05", "06", "07", "08"};
constexpr std::array<SV, 7> kTpNFCredito{"", "01", "02", "03", "04", "05", "06"};
constexpr std::array<SV, 6> kTpCredPresIBSZFM{"", "0", "1", "2", "3", "4"};

} // namespace

KIV_CONVERSAO_LENIENTE(IndPagToStr, StrToIndPag, TpcnIndicadorPagamento, kIndPagRows)
KIV_CONVERSAO_LENIENTE(DeterminacaoBaseIcmsToStr, StrToDeterminacaoBaseIcms, TpcnDeterminacaoBaseIcms, kDetBaseRows)
KIV_CONVERSAO_LENIENTE(DeterminacaoBaseIcmsSTToStr, StrToDeterminacaoBaseIcmsST, TpcnDeterminacaoBaseIcmsST,
                       kDetBaseSTRows)
KIV_CONVERSAO_LENIENTE(MotivoDesoneracaoICMSToStr, StrToMotivoDesoneracaoICMS, TpcnMotivoDesoneracaoICMS, kMotDesRows)
KIV_CONVERSAO_LENIENTE(CSTIPIToStr, StrToCSTIPI, TpcnCstIpi, kCSTIPIRows)
KIV_CONVERSAO_LENIENTE(IndicadorProcessoToStr, StrToIndicadorProcesso, TpcnIndicadorProcesso, kIndProcRows)
KIV_CONVERSAO_LENIENTE(CRTToStr, StrToCRT, TpcnCRT, kCRTRows)
KIV_CONVERSAO_LENIENTE(IndicadorTotalToStr, StrToIndicadorTotal, TpcnIndicadorTotal, kIndTotRows)
KIV_CONVERSAO_LENIENTE(ECFModRefToStr, StrToECFModRef, TpcnECFModRef, kECFModRefRows)
KIV_CONVERSAO_LENIENTE(ISSQNcSitTribToStr, StrToISSQNcSitTrib, TpcnISSQNcSitTrib, kISSQNRows)
KIV_CONVERSAO_LENIENTE(DestinoOperacaoToStr, StrToDestinoOperacao, TpcnDestinoOperacao, kDestinoRows)
KIV_CONVERSAO_LENIENTE(ConsumidorFinalToStr, StrToConsumidorFinal, TpcnConsumidorFinal, kConsFinalRows)
KIV_CONVERSAO_LENIENTE(PresencaCompradorToStr, StrToPresencaComprador, TpcnPresencaComprador, kPresencaRows)
KIV_CONVERSAO_LENIENTE(FormaPagamentoToStr, StrToFormaPagamento, TpcnFormaPagamento, kFormaPagRows)
KIV_CONVERSAO_LENIENTE(BandeiraCartaoToStr, StrToBandeiraCartao, TpcnBandeiraCartao, kBandeiraRows)
KIV_CONVERSAO_LENIENTE(TipoViaTranspToStr, StrToTipoViaTransp, TpcnTipoViaTransp, kViaTranspRows)
KIV_CONVERSAO_LENIENTE(TipoIntermedioToStr, StrToTipoIntermedio, TpcnTipoIntermedio, kIntermedioRows)
KIV_CONVERSAO_LENIENTE(IndISSToStr, StrToIndISS, TpcnindISS, kIndISSRows)
KIV_CONVERSAO_LENIENTE(TipoAutorToStr, StrToTipoAutor, TpcnTipoAutor, kTipoAutorRows)
KIV_CONVERSAO_LENIENTE(IndOperacaoToStr, StrToIndOperacao, TpcnIndOperacao, kIndOperacaoRows)
KIV_CONVERSAO_LENIENTE(IndSomaPISSTToStr, StrToIndSomaPISST, TIndSomaPISST, kIndSomaPISSTRows)
KIV_CONVERSAO_LENIENTE(IndSomaCOFINSSTToStr, StrToIndSomaCOFINSST, TIndSomaCOFINSST, kIndSomaCOFINSSTRows)
KIV_CONVERSAO_LENIENTE(FinalidadeNFeToStr, StrToFinalidadeNFe, TpcnFinalidadeNFe, kFinalidadeRows)
KIV_CONVERSAO_LENIENTE(TipoOperacaoToStr, StrToTipoOperacao, TpcnTipoOperacao, kTipoOperacaoRows)
KIV_CONVERSAO_LENIENTE(CondicaoVeiculoToStr, StrToCondicaoVeiculo, TpcnCondicaoVeiculo, kCondVeicRows)
KIV_CONVERSAO_LENIENTE(TipoArmaToStr, StrToTipoArma, TpcnTipoArma, kTipoArmaRows)
KIV_CONVERSAO_LENIENTE(IndEscalaToStr, StrToIndEscala, TpcnIndEscala, kIndEscalaRows)
KIV_CONVERSAO_LENIENTE(ModalidadeFreteToStr, StrToModalidadeFrete, TpcnModalidadeFrete, kModFreteRows)
KIV_CONVERSAO_LENIENTE(AutorizacaoToStr, StrToAutorizacao, TAutorizacao, kAutorizacaoRows)
KIV_CONVERSAO_LENIENTE(IndIntermedToStr, StrToIndIntermed, TindIntermed, kIndIntermedRows)
KIV_CONVERSAO_LENIENTE(tpAtoToStr, StrTotpAto, TtpAto, kTpAtoRows)
KIV_CONVERSAO_LENIENTE(IndImportToStr, StrToIndImport, TindImport, kIndImportRows)
KIV_CONVERSAO_LENIENTE(MotRedAdRemToStr, StrToMotRedAdRem, TmotRedAdRem, kMotRedAdRemRows)
KIV_CONVERSAO_LENIENTE(TipoMotivoToStr, StrToTipoMotivo, TtpMotivo, kTipoMotivoRows)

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
