// NF-e and NFC-e enumerations and their official codes.
// Member order is data (ordinals are stored); never reorder or insert.
#pragma once

#include <QString>
#include <cstdint>

namespace kiv::fiscal::nfe {

enum class TpcnIndicadorPagamento : std::uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
enum class TpcnDeterminacaoBaseIcms : std::uint8_t {
    dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum
};
// 255: not informed, written and read as the empty code.
enum class TpcnDeterminacaoBaseIcmsST : std::uint8_t {
    dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra, dbisMargemValorAgregado,
    dbisPauta, dbisValordaOperacao, dbisNaoInformado = 255
};
enum class TpcnMotivoDesoneracaoICMS : std::uint8_t {
    mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora, mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros, mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor, mdiOrgaoFomento, mdiOlimpiadaRio2016, mdiSolicitadoFisco, mdiNaoInformado = 255
};
enum class TpcnCstIpi : std::uint8_t {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};
enum class TpcnIndicadorProcesso : std::uint8_t {
    ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipCONFAZ, ipOutros
};
enum class TpcnCRT : std::uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtMEI };
enum class TpcnIndicadorTotal : std::uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
enum class TpcnECFModRef : std::uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum class TpcnISSQNcSitTrib : std::uint8_t {
    ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA, ISSQNcSitTribISENTA
};
enum class TpcnDestinoOperacao : std::uint8_t { doInterna, doInterestadual, doExterior };
enum class TpcnConsumidorFinal : std::uint8_t { cfNao, cfConsumidorFinal };
enum class TpcnPresencaComprador : std::uint8_t {
    pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio, pcPresencialForaEstabelecimento,
    pcOutros
};
enum class TpcnFormaPagamento : std::uint8_t {
    fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao, fpValeRefeicao,
    fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario, fpDepositoBancario,
    fpPagamentoInstantaneo, fpTransfBancario, fpProgramaFidelidade, fpSemPagamento, fpRegimeEspecial, fpOutro,
    fpPagamentoInstantaneoEstatico, fpCreditoEmLojaPorDevolucao, fpFalhaHardware, fpPagamentoPosterior,
    fpPagInstantaneoPIXAutomatico, fpTEFBookTransfer
};
enum class TpcnBandeiraCartao : std::uint8_t {
    bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard, bcAura, bcCabal,
    bcAlelo, bcBanesCard, bcCalCard, bcCredz, bcDiscover, bcGoodCard, bcGreenCard, bcHiper, bcJcB, bcMais,
    bcMaxVan, bcPolicard, bcRedeCompras, bcSodexo, bcValeCard, bcVerocheque, bcVR, bcTicket, bcOutros,
    bcNaoInformado = 255
};
enum class TpcnTipoViaTransp : std::uint8_t {
    tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto,
    tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvEmMaos, tvPorReboque
};
enum class TpcnTipoIntermedio : std::uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
enum class TpcnindISS : std::uint8_t {
    iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
enum class TpcnTipoAutor : std::uint8_t {
    taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros, taEmpresaSucessora
};
enum class TpcnIndOperacao : std::uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
enum class TIndSomaPISST : std::uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
enum class TIndSomaCOFINSST : std::uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };
enum class TpcnFinalidadeNFe : std::uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao, fnCredito, fnDebito };
enum class TpcnTipoOperacao : std::uint8_t { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum class TpcnCondicaoVeiculo : std::uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
enum class TpcnTipoArma : std::uint8_t { taUsoPermitido, taUsoRestrito };
enum class TpcnIndEscala : std::uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
enum class TpcnModalidadeFrete : std::uint8_t {
    mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente, mfProprioDestinatario, mfSemFrete
};
enum class TAutorizacao : std::uint8_t { taNaoPermite, taPermite, taNaoInformar };
enum class TindIntermed : std::uint8_t { iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador };
enum class TtpAto : std::uint8_t {
    taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica, taAjusteSNIEF, taConvenioICMS
};
enum class TindImport : std::uint8_t { iiNacional, iiImportado };
enum class TmotRedAdRem : std::uint8_t { motTranspColetivo, motOutros };
enum class TtpMotivo : std::uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };
enum class TtpGuia : std::uint8_t { tpgNenhum, tpgGTA, tpgTTA, tpgDTA, tpgATV, tpgPTV, tpgGTV, tpgGuiaFlorestal };
enum class TtpNFDebito : std::uint8_t {
    tdNenhum, tdTransferenciaCreditoCooperativa, tdAnulacao, tdDebitosNaoProcessadas, tdMultaJuros,
    tdTransferenciaCreditoSucessao, tdPagamentoAntecipado, tdPerdaEmEstoque, tdDesenquadramentodoSN
};
enum class TtpNFCredito : std::uint8_t {
    tcNenhum, tcMultaJuros, tcApropriacaoCreditoPresumido, tcRetorno, tcReducaoValores,
    tcTransferenciaCreditoSucessao, tcRetornoRecusaParcial
};
enum class TTpCredPresIBSZFM : std::uint8_t {
    tcpNenhum, tcpSemCredito, tcpBensConsumoFinal, tcpBensCapital, tcpBensIntermediarios, tcpBensInformaticaOutros
};

// Declared alongside, without codes.
enum class TpcnPercentualTributos : std::uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum class TpcnImprimeDescAcrescItem : std::uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum class TImprimirUnidQtdeValor : std::uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
enum class TpcnindISSRet : std::uint8_t { iirSim, iirNao };
enum class TForcarGeracaoTag : std::uint8_t { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };
enum class TStatusZUDaNFe : std::uint8_t {
    stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta, stNFeCancelamento,
    stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe, stNFeEvento, stConsNFeDest,
    stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService
};
enum class TpcnInformacoesDePagamento : std::uint8_t { eipNunca, eipAdicionais, eipQuadro };

#define KIV_NFE_LENIENT(ToName, FromName, Enum) \
    QString ToName(Enum v);                       \
    Enum FromName(bool& ok, const QString& s);

KIV_NFE_LENIENT(IndPagToStr, StrToIndPag, TpcnIndicadorPagamento)
KIV_NFE_LENIENT(DeterminacaoBaseIcmsToStr, StrToDeterminacaoBaseIcms, TpcnDeterminacaoBaseIcms)
KIV_NFE_LENIENT(DeterminacaoBaseIcmsSTToStr, StrToDeterminacaoBaseIcmsST, TpcnDeterminacaoBaseIcmsST)
KIV_NFE_LENIENT(MotivoDesoneracaoICMSToStr, StrToMotivoDesoneracaoICMS, TpcnMotivoDesoneracaoICMS)
KIV_NFE_LENIENT(CSTIPIToStr, StrToCSTIPI, TpcnCstIpi)
KIV_NFE_LENIENT(IndicadorProcessoToStr, StrToIndicadorProcesso, TpcnIndicadorProcesso)
KIV_NFE_LENIENT(CRTToStr, StrToCRT, TpcnCRT)
KIV_NFE_LENIENT(IndicadorTotalToStr, StrToIndicadorTotal, TpcnIndicadorTotal)
KIV_NFE_LENIENT(ECFModRefToStr, StrToECFModRef, TpcnECFModRef)
KIV_NFE_LENIENT(ISSQNcSitTribToStr, StrToISSQNcSitTrib, TpcnISSQNcSitTrib)
KIV_NFE_LENIENT(DestinoOperacaoToStr, StrToDestinoOperacao, TpcnDestinoOperacao)
KIV_NFE_LENIENT(ConsumidorFinalToStr, StrToConsumidorFinal, TpcnConsumidorFinal)
KIV_NFE_LENIENT(PresencaCompradorToStr, StrToPresencaComprador, TpcnPresencaComprador)
KIV_NFE_LENIENT(FormaPagamentoToStr, StrToFormaPagamento, TpcnFormaPagamento)
KIV_NFE_LENIENT(BandeiraCartaoToStr, StrToBandeiraCartao, TpcnBandeiraCartao)
KIV_NFE_LENIENT(TipoViaTranspToStr, StrToTipoViaTransp, TpcnTipoViaTransp)
KIV_NFE_LENIENT(TipoIntermedioToStr, StrToTipoIntermedio, TpcnTipoIntermedio)
KIV_NFE_LENIENT(IndISSToStr, StrToIndISS, TpcnindISS)
KIV_NFE_LENIENT(TipoAutorToStr, StrToTipoAutor, TpcnTipoAutor)
KIV_NFE_LENIENT(IndOperacaoToStr, StrToIndOperacao, TpcnIndOperacao)
KIV_NFE_LENIENT(IndSomaPISSTToStr, StrToIndSomaPISST, TIndSomaPISST)
KIV_NFE_LENIENT(IndSomaCOFINSSTToStr, StrToIndSomaCOFINSST, TIndSomaCOFINSST)
KIV_NFE_LENIENT(FinalidadeNFeToStr, StrToFinalidadeNFe, TpcnFinalidadeNFe)
KIV_NFE_LENIENT(TipoOperacaoToStr, StrToTipoOperacao, TpcnTipoOperacao)
KIV_NFE_LENIENT(CondicaoVeiculoToStr, StrToCondicaoVeiculo, TpcnCondicaoVeiculo)
KIV_NFE_LENIENT(TipoArmaToStr, StrToTipoArma, TpcnTipoArma)
KIV_NFE_LENIENT(IndEscalaToStr, StrToIndEscala, TpcnIndEscala)
KIV_NFE_LENIENT(ModalidadeFreteToStr, StrToModalidadeFrete, TpcnModalidadeFrete)
KIV_NFE_LENIENT(AutorizacaoToStr, StrToAutorizacao, TAutorizacao)
KIV_NFE_LENIENT(IndIntermedToStr, StrToIndIntermed, TindIntermed)
KIV_NFE_LENIENT(tpAtoToStr, StrTotpAto, TtpAto)
KIV_NFE_LENIENT(IndImportToStr, StrToIndImport, TindImport)
KIV_NFE_LENIENT(MotRedAdRemToStr, StrToMotRedAdRem, TmotRedAdRem)
KIV_NFE_LENIENT(TipoMotivoToStr, StrToTipoMotivo, TtpMotivo)
#undef KIV_NFE_LENIENT

// Strict: exact reading or EZUDaException.
QString IndicadorPagamentoToStr(TpcnIndicadorPagamento v);
TpcnIndicadorPagamento StrToIndicadorPagamento(const QString& s);
QString tpGuiaToStr(TtpGuia v);
TtpGuia StrTotpGuia(const QString& s);
QString tpNFDebitoToStr(TtpNFDebito v);
TtpNFDebito StrTotpNFDebito(const QString& s);
QString tpNFCreditoToStr(TtpNFCredito v);
TtpNFCredito StrTotpNFCredito(const QString& s);
QString TpCredPresIBSZFMToStr(TTpCredPresIBSZFM v);
TTpCredPresIBSZFM StrToTpCredPresIBSZFM(const QString& s);

} // namespace kiv::fiscal::nfe
