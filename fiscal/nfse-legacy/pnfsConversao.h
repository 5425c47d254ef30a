// The older service-invoice generation's coded fields and providers, and their code texts as the
// municipal layouts write them: every provider maps to the layout family and version of its documents.
#pragma once

#include <QString>

namespace kiv::fiscal::nfselegado {

// name, code text, layout family, layout version; the order is the providers' numbering.
#define KIV_NFSE_LEGADO_PROVEDORES(X) \
    X(proNenhum, "Nenhum", loNone, ve100) \
    X(proTiplan, "Tiplan", loABRASFv1, ve100) \
    X(proISSNet, "ISSNet", loABRASFv1, ve100) \
    X(proWebISS, "WebISS", loABRASFv1, ve100) \
    X(proWebISSv2, "WebISSv2", loABRASFv2, ve200) \
    X(proGINFES, "Ginfes", loABRASFv1, ve100) \
    X(proIssDSF, "IssDSF", loISSDSF, ve100) \
    X(proProdemge, "Prodemge", loABRASFv1, ve100) \
    X(proAbaco, "Abaco", loABRASFv1, ve100) \
    X(proBetha, "Betha", loABRASFv1, ve100) \
    X(proEquiplano, "Equiplano", loEquiplano, ve100) \
    X(proISSIntel, "ISSIntel", loABRASFv1, ve100) \
    X(proProdam, "Prodam", loNone, ve100) \
    X(proGovBR, "GovBR", loABRASFv1, ve100) \
    X(proRecife, "Recife", loABRASFv1, ve100) \
    X(proSimplISS, "SimplISS", loABRASFv1, ve100) \
    X(proThema, "Thema", loABRASFv1, ve100) \
    X(proRJ, "RJ", loABRASFv1, ve100) \
    X(proPublica, "Publica", loABRASFv1, ve100) \
    X(profintelISS, "fintelISS", loABRASFv2, ve200) \
    X(proDigifred, "Digifred", loABRASFv2, ve200) \
    X(proBetim, "Betim", loNone, ve100) \
    X(proSaatri, "Saatri", loABRASFv2, ve200) \
    X(proFISSLex, "FISSLex", loABRASFv1, ve100) \
    X(proGoiania, "Goiania", loABRASFv2, ve200) \
    X(proIssCuritiba, "ISSCuritiba", loABRASFv1, ve100) \
    X(proBHISS, "BHISS", loABRASFv1, ve100) \
    X(proNatal, "Natal", loABRASFv1, ve100) \
    X(proISSDigital, "ISSDigital", loABRASFv2, ve200) \
    X(proISSe, "ISSe", loABRASFv2, ve200) \
    X(pro4R, "4R", loABRASFv2, ve200) \
    X(proGovDigital, "GovDigital", loABRASFv2, ve200) \
    X(proFiorilli, "Fiorilli", loABRASFv2, ve200) \
    X(proCoplan, "Coplan", loABRASFv2, ve200) \
    X(proProdata, "Prodata", loABRASFv2, ve200) \
    X(proAgili, "Agili", loAgili, ve100) \
    X(proVirtual, "Virtual", loABRASFv2, ve200) \
    X(proPVH, "PVH", loABRASFv2, ve200) \
    X(proFreire, "Freire", loNone, ve100) \
    X(proLink3, "Link3", loABRASFv2, ve200) \
    X(proSpeedGov, "SpeedGov", loABRASFv1, ve100) \
    X(proVitoria, "Vitoria", loABRASFv2, ve200) \
    X(proMitra, "Mitra", loABRASFv2, ve200) \
    X(ProTecnos, "Tecnos", loABRASFv2, ve200) \
    X(proPronim, "Pronim", loABRASFv1, ve100) \
    X(proActcon, "Actcon", loABRASFv1, ve100) \
    X(proEL, "EL", loEL, ve100) \
    X(proEgoverneISS, "EgoverneISS", loEGoverneISS, ve100) \
    X(proSisPMJP, "SisPMJP", loABRASFv2, ve200) \
    X(proSystemPro, "SystemPro", loABRASFv2, ve200) \
    X(proInfisc, "Infisc", loInfisc, ve100) \
    X(proSalvador, "Salvador", loABRASFv1, ve100) \
    X(proDBSeller, "DBSeller", loABRASFv1, ve100) \
    X(proLexsom, "Lexsom", loABRASFv1, ve100) \
    X(proABRASFv1, "ABRASFv1", loABRASFv1, ve100) \
    X(proABRASFv2, "ABRASFv2", loABRASFv2, ve200) \
    X(proNFSeBrasil, "NFSeBrasil", loABRASFv1, ve200) \
    X(proTinus, "Tinus", loABRASFv1, ve100) \
    X(proSJP, "SJP", loABRASFv1, ve100) \
    X(proCONAM, "CONAM", loCONAM, ve100) \
    X(proEReceita, "EReceita", loABRASFv2, ve200) \
    X(proGoverna, "Governa", loGoverna, ve100) \
    X(proNEAInformatica, "NEAInformatica", loABRASFv2, ve200) \
    X(proNotaInteligente, "NotaInteligente", loABRASFv2, ve200) \
    X(proSP, "SP", loSP, ve100) \
    X(proPronimv2, "Pronimv2", loABRASFv2, ve200) \
    X(proABase, "ABase", loABRASFv2, ve200) \
    X(proVersaTecnologia, "VersaTecnologia", loABRASFv2, ve200) \
    X(proCIGA, "CIGA", loABRASFv1, ve100) \
    X(proSiam, "Siam", loABRASFv2, ve200) \
    X(proAgiliv2, "Agiliv2", loAgili, ve200) \
    X(proBethav2, "Bethav2", loABRASFv2, ve200) \
    X(proActconv2, "Actconv2", loABRASFv2, ve200) \
    X(proInfiscv11, "Infisc-v11", loInfisc, ve110) \
    X(proFriburgo, "Friburgo", loABRASFv2, ve200) \
    X(proCTA, "CTA", loISSDSF, ve100) \
    X(proNotaBlu, "NotaBlu", loSP, ve100) \
    X(proSMARAPD, "Smarapd", loSMARAPD, ve100) \
    X(proSmarAPDABRASF, "SmarAPDABRASF", loABRASFv2, ve200) \
    X(proActconv201, "Actconv201", loABRASFv2, ve200) \
    X(proActconv202, "Actconv202", loABRASFv2, ve200) \
    X(proActconv204, "Actconv204", loABRASFv2, ve200) \
    X(proSigep, "Sigep", loABRASFv2, ve200) \
    X(proSafeWeb, "SafeWeb", loABRASFv2, ve200) \
    X(proSH3, "SH3", loABRASFv2, ve200) \
    X(proSIAPNet, "SIAPNet", loABRASFv2, ve200) \
    X(proIPM, "IPM", loIPM, ve100) \
    X(proBelford, "Belford", loABRASFv2, ve200) \
    X(proISSJoinville, "ISSJoinville", loABRASFv2, ve200) \
    X(proAsten, "Asten", loABRASFv2, ve200) \
    X(proELv2, "ELv2", loABRASFv2, ve200) \
    X(proTiplanv2, "Tiplanv2", loABRASFv2, ve200) \
    X(proGiss, "Giss", loABRASFv2, ve200) \
    X(proDeISS, "DeISS", loABRASFv2, ve200) \
    X(proTcheInfov2, "TcheInfov2", loABRASFv2, ve200) \
    X(proDataSmart, "DataSmart", loABRASFv2, ve200) \
    X(proMetropolisWeb, "MetropolisWeb", loABRASFv1, ve100) \
    X(proDesenvolve, "Desenvolve", loABRASFv2, ve200) \
    X(proCenti, "Centi", loABRASFv2, ve200) \
    X(proRLZ, "RLZ", loABRASFv2, ve200) \
    X(proSigCorp, "SigCorp", loABRASFv2, ve200) \
    X(proGiap, "Giap", loGiap, ve200) \
    X(proAssessorPublico, "AssessorPublico", loAssessorPublico, ve100) \
    X(proSigIss, "SigIss", loSigIss, ve100) \
    X(proElotech, "Elotech", loABRASFv2, ve200) \
    X(proSilTecnologia, "SilTecnologia", loABRASFv1, ve100) \
    X(proiiBrasilv2, "iiBrasilv2", loABRASFv2, ve100) \
    X(proWebFisco, "WEBFISCO", loWebFisco, ve100) \
    X(proDSFSJC, "DSFSJC", loABRASFv1, ve100) \
    X(proSimplISSv2, "SimplISSv2", loABRASFv2, ve200) \
    X(proLencois, "Lencois", loLencois, ve110) \
    X(progeNFe, "geNFe", loABRASFv1, ve100) \
    X(proMegaSoft, "MegaSoft", loABRASFv2, ve200) \
    X(proModernizacaoPublica, "ModernizacaoPublica", loABRASFv2, ve200) \
    X(proSiat, "Siat", loSiat, ve100) \
    X(proSmarAPDv1, "SmarAPDv1", loABRASFv1, ve100) \
    X(proFuturize, "Futurize", loABRASFv2, ve200) \
    X(proGeisWeb, "GeisWeb", loGeisWeb, ve100) \
    X(proAEG, "AEG", loABRASFv2, ve200) \
    X(proSiapSistemas, "SiapSistemas", loABRASFv2, ve200) \
    X(proDSFv2, "DSFv2", loABRASFv2, ve200) \
    X(proAdm, "Adm", loABRASFv2, ve200) \
    X(proSmarAPDv23, "SmarAPDv23", loABRASFv2, ve200) \
    X(proAbacov2, "Abacov2", loABRASFv2, ve200)

// The codes of the natures of the operation; 16 is not one of them.
#define KIV_NFSE_LEGADO_NATUREZAS(X) \
    X(0) \
    X(1) \
    X(2) \
    X(3) \
    X(4) \
    X(5) \
    X(6) \
    X(7) \
    X(8) \
    X(9) \
    X(10) \
    X(11) \
    X(12) \
    X(13) \
    X(14) \
    X(15) \
    X(17) \
    X(18) \
    X(50) \
    X(51) \
    X(52) \
    X(53) \
    X(54) \
    X(55) \
    X(56) \
    X(57) \
    X(58) \
    X(59) \
    X(60) \
    X(61) \
    X(62) \
    X(63) \
    X(64) \
    X(65) \
    X(66) \
    X(67) \
    X(68) \
    X(69) \
    X(70) \
    X(71) \
    X(72) \
    X(78) \
    X(79) \
    X(101) \
    X(102) \
    X(103) \
    X(104) \
    X(105) \
    X(106) \
    X(107) \
    X(108) \
    X(109) \
    X(110) \
    X(111) \
    X(112) \
    X(113) \
    X(114) \
    X(115) \
    X(116) \
    X(117) \
    X(118) \
    X(121) \
    X(201) \
    X(301) \
    X(501) \
    X(511) \
    X(512) \
    X(515) \
    X(521) \
    X(522) \
    X(539) \
    X(541) \
    X(549) \
    X(551) \
    X(601) \
    X(611) \
    X(612) \
    X(613) \
    X(615) \
    X(621) \
    X(622) \
    X(701) \
    X(711) \
    X(712) \
    X(901) \
    X(902) \
    X(911) \
    X(912) \
    X(921) \
    X(931) \
    X(951) \
    X(952) \
    X(971) \
    X(981) \
    X(991)

// Only the first column of the list is used here, so a provider's number is its place in the list:
// proNenhum is 0, proTiplan 1 and proAbacov2 123. A row inserted in the middle renumbers those
// after it, which matters wherever a provider is held as an integer; a row added at the end leaves
// the existing numbers alone.
enum class TnfseProvedor {
// The macro takes four arguments because the rows pass four, but it drops the layout and the
// version. That is why the list can name loNone or ve100 although TLayOutXML and TVersaoNFSe are
// declared further down; an expansion that uses those columns has to stand after both enums. The
// #undef frees the name for the next list, whose rows pass a single argument.
#define KIV_X(nome, codigo, layout, versao) nome,
    KIV_NFSE_LEGADO_PROVEDORES(KIV_X)
#undef KIV_X
};
// Written by hand, not derived from the list, so it has to be raised with each added row. Valid
// providers run from 0 to 123; the number 124 cast to TnfseProvedor is already outside the type.
inline constexpr int kTotalProvedores = 124;

// The digits in the name are the nature's code, not its position. The two agree from no0 to no15
// and part at the gap: no17 is 16, no18 is 17 and no50 is 18. Casting the code 17 to this type
// therefore yields no18, so go through the conversion functions instead.
enum class TnfseNaturezaOperacao {
// The ## operator joins the digits to the prefix, so X(17) gives no17; a bare number cannot be an
// enumerator name. The rows must stay plain numerals, since a parenthesised number or an
// expression would not paste into one name.
#define KIV_X(n) no##n,
    KIV_NFSE_LEGADO_NATUREZAS(KIV_X)
#undef KIV_X
};

// The family alone does not settle the format: loInfisc goes with ve100 for proInfisc and with
// ve110 for proInfiscv11, so family and version have to be looked at together. Nor does loNone
// prove that no provider was chosen, because proProdam, proBetim and proFreire map to it just as
// proNenhum does.
enum class TLayOutXML {
    loNone, loABRASFv1, loABRASFv2, loEGoverneISS, loEL, loEquiplano, loInfisc, loISSDSF, loGoverna, loSP,
    loCONAM, loAgili, loSMARAPD, loIPM, loGiap, loAssessorPublico, loSigIss, loElotech, loWebFisco, loLencois,
    loSiat, loGeisWeb
};
// Too coarse to tell near versions apart: proActconv2, proActconv201, proActconv202 and
// proActconv204 all map to ve200, so a difference between them has to be decided on the provider
// itself. The enumerators count 0, 1, 2 and are not version numbers.
enum class TVersaoNFSe { ve100, ve110, ve200 };
enum class TLayOutNFSe {
    LayNfseRecepcaoLote, LayNfseConsultaLote, LayNfseConsultaNfseRps, LayNfseConsultaSitLoteRps,
    LayNfseConsultaNfse, LayNfseCancelaNfse, LayNfseGerar, LayNfseRecepcaoLoteSincrono, LayNfseSubstituiNfse,
    LayNfseAbrirSessao, LayNfseFecharSessao, LayNfseConsultaURL
};
// Seven schemas stand against twelve values of TLayOutNFSe, so LayOutToSchema must give some
// operations the same result, and an operation cannot be recovered from its schema. schErro is 0,
// which makes it what a value-initialised schema holds.
enum class TSchemaNFSe { schErro, schNFSe, schConsNFSe, schCancNFSe, schSubNFSe, schAbrirSessao, schFecharSessao };

// Yes is 0 and no is 1, the reverse of a bool. Casting snNao to bool gives true, and a
// value-initialised field means yes, so compare with the enumerators and set the field explicitly.
enum class TnfseSimNao { snSim, snNao };
enum class TnfseStatusRPS { srNormal, srCancelado };
// The absence of a type comes last, not first: a value-initialised TnfseTipoRPS is trRPS, and
// trNone has to be assigned on purpose.
enum class TnfseTipoRPS { trRPS, trNFConjugada, trCupom, trNone };
enum class TnfseExigibilidadeISS {
    exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade, exiSuspensaDecisaoJudicial,
    exiSuspensaProcessoAdministrativo, exiISSFixo
};
enum class TnfseRegimeEspecialTributacao {
    retNenhum, retMicroempresaMunicipal, retEstimativa, retSociedadeProfissionais, retCooperativa,
    retMicroempresarioIndividual, retMicroempresarioEmpresaPP, retLucroReal, retLucroPresumido,
    retSimplesNacional, retImune, retEmpresaIndividualRELI, retEmpresaPP, retMicroEmpresario, retOutros
};
enum class TnfseCondicaoPagamento { cpAVista, cpNaApresentacao, cpAPrazo, cpCartaoCredito, cpCartaoDebito };
enum class TnfseSituacaoLoteRps { slNaoRecebido, slNaoProcessado, slProcessadoComErro, slProcessadoComSucesso };

enum class TnfseLogradouroLocalPrestacaoServico { llpTomador, llpPrestador };
// stRetencao is 0, so a value-initialised field means ISS withheld. The code tables name their
// values, but the captions are taken by position, so a reordering would keep the codes right and
// shift the captions.
enum class TnfseSituacaoTributaria { stRetencao, stNormal, stSubstituicao };
enum class TnfseResponsavelRetencao { ptTomador, rtPrestador, rtIntermediario };
enum class TnfseTEmissao { teNormalNFSe, teContigenciaNFSe };
enum class TnfseTEmpreitadaGlobal { EgConstrucaoCivil, EgOutros };
enum class TnfseCanhoto { tcNenhum, tcCabecalho, tcRodape };
// RegRecToStr finds the code by position, and the codes have gaps: regMovimento is 1 and writes
// "00", regNaoIncidencia is 5 and writes "07", regMEI is 9 and writes "12". The ordinal must not
// be written in place of the code.
enum class TnfseRegRec {
    regNenhum, regMovimento, regCancelado, regIsento, regImune, regNaoIncidencia, regEstimativa, regSocLiberal,
    regSimplesNacional, regMEI
};
enum class TnfseFrmRec {
    frmNenhum, frmNormal, frmRetidoNaFonte, frmSimplesNacional, frmFixoAnual, frmSemRecolhimento,
    frmDevidoOutroMunicipio, frmFixoMensal
};
enum class TnfseTTributacaoRPS {
    ttTribnoMun, ttTribforaMun, ttTribnoMunIsento, ttTribforaMunIsento, ttTribnoMunImune, ttTribforaMunImune,
    ttTribnoMunSuspensa, ttTribforaMunSuspensa, ttExpServicos
};
enum class TOperacao { toSemDeducao, toComDeducaoMateriais, toImuneIsenta, toDevolucaoSimplesRemessa, toIntermediacao };
enum class TTributacao {
    ttIsentaISS, ttNaoIncidencianoMunic, ttImune, ttExigibilidadeSusp, ttNaoTributavel, ttTributavel,
    ttTributavelFixo, ttTributavelSN, ttMEI
};
enum class TUnidade { tuHora, tuQtde };
enum class TnfseDeducaoPor { dpNenhum, dpPercentual, dpValor };
enum class TnfseTipoDeducao { tdNenhum, tdMateriais, tdSubEmpreitada, tdValor };
enum class TnfseFrete { tfPrestador, tfTomador };

namespace pnfsConversao {

// Value to code: the empty text for a value outside its type. Code to value: compared ignoring case,
// never trimmed nor read as a number; a code no row has gives ok false and the table's first value.
QString StatusRPSToStr(TnfseStatusRPS v);
// ok is an output, so it needs no initial value, but it has to be looked at after the call: on
// failure the returned value is an ordinary enumerator and gives no sign by itself that the code
// was unknown.
TnfseStatusRPS StrToStatusRPS(bool& ok, const QString& s);
QString NaturezaOperacaoToStr(TnfseNaturezaOperacao v);
TnfseNaturezaOperacao StrToNaturezaOperacao(bool& ok, const QString& s);
QString ExigibilidadeISSToStr(TnfseExigibilidadeISS v);
TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const QString& s);
QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v);
TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, const QString& s);
QString SimNaoToStr(TnfseSimNao v); // "1"/"2"
// Because the text is not read as a number, "01" and " 1" are not found although "1" is snSim. A
// source that pads its values has to be normalised before the call.
TnfseSimNao StrToSimNao(bool& ok, const QString& s);
QString SimNaoToLetraSN(TnfseSimNao v); // "S"/"N"
// Letters and digits are two separate encodings of the same type: "S" belongs here and is an
// unknown code to StrToSimNao, which knows "1" and "2".
TnfseSimNao LetraSNToSimNao(bool& ok, const QString& s);
QString TipoRPSToStr(TnfseTipoRPS v);
TnfseTipoRPS StrToTipoRPS(bool& ok, const QString& s);
TnfseSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const QString& s);
QString CondicaoPagamentoToStr(TnfseCondicaoPagamento v);
TnfseCondicaoPagamento StrToCondicaoPagamento(bool& ok, const QString& s);
QString CondicaoPagamentoToCodigo(TnfseCondicaoPagamento v);

// The provider by its name in the municipality's configuration; an unknown name is proNenhum.
TnfseProvedor StrToProvedor(bool& ok, const QString& s);
// The text is the list's second column and may differ from the enumerator: proGINFES gives
// "Ginfes", proInfiscv11 "Infisc-v11" and proWebFisco "WEBFISCO". Configurations name the provider
// by this text, so changing one makes existing configurations read as proNenhum. As case is
// ignored, no two rows may differ in case alone.
QString ProvedorToStr(TnfseProvedor v);
// A value outside the type gives loNone and ve100.
TLayOutXML ProvedorToLayoutXML(TnfseProvedor v);
TVersaoNFSe ProvedorToVersaoNFSe(TnfseProvedor v);

TVersaoNFSe StrToVersaoNFSe(bool& ok, const QString& s); // "1.00", "1.10", "2.00" exactly
double VersaoNFSeToDbl(TVersaoNFSe v);
QString LayOutToServico(TLayOutNFSe v);
TLayOutNFSe ServicoToLayOut(bool& ok, const QString& s);
TSchemaNFSe LayOutToSchema(TLayOutNFSe v);
QString LayOutToDescricao(TLayOutNFSe v);
QString SchemaNFSeToStr(TSchemaNFSe v);

// The ISS-withheld indicator. proAdm writes and reads one pairing, "1" withheld and "0" not (its
// substitution writes as not withheld); proCenti reads "1", "0", "2".
QString SituacaoTributariaToStr(TnfseSituacaoTributaria v, TnfseProvedor provedor);
// The same code means different things by provider, so pass the one the document came from. "2" is
// stNormal for an ordinary provider, stSubstituicao for proCenti and unknown to proAdm; "0" is
// stNormal for proCenti and proAdm but unknown to an ordinary one. The value given with ok false
// differs too: stNormal for proCenti and proAdm, stRetencao for the others.
TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const QString& s, TnfseProvedor provedor);
QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao v); // rtIntermediario has no code
TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const QString& s); // "" is rtPrestador
QString TipoEmissaoToStr(TnfseTEmissao v);
QString EmpreitadaGlobalToStr(TnfseTEmpreitadaGlobal v);
QString TipoFreteToStr(TnfseFrete v);
QString TributacaoRPSToStr(TnfseTTributacaoRPS v);
TnfseTTributacaoRPS StrToTributacaoRPS(bool& ok, const QString& s);
QString CanhotoToStr(TnfseCanhoto v);
QString RegRecToStr(TnfseRegRec v);
QString FrmRecToStr(TnfseFrmRec v);
QString OperacaoToStr(TOperacao v);
TOperacao StrToOperacao(bool& ok, const QString& s);
QString TributacaoToStr(TTributacao v);
TTributacao StrToTributacao(bool& ok, const QString& s);
QString UnidadeToStr(TUnidade v);
TUnidade StrToUnidade(bool& ok, const QString& s);

// Captions of the printed form; empty for a value without one.
QString NaturezaOperacaoDescricao(TnfseNaturezaOperacao v, TnfseProvedor provedor);
QString RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v);
QString ExigibilidadeISSDescricao(TnfseExigibilidadeISS v);
// Takes no provider, unlike the two code functions: stNormal is captioned "2 - Não" for proAdm as
// well, whose code for it is "0". The number in a caption is therefore not to be read back as a
// code.
QString SituacaoTributariaDescricao(TnfseSituacaoTributaria v);
QString SimNaoDescricao(int v); // 0 "Sim", 1 "Não"

// The description of a service-list sub-item given by its digits ("0101" or "101"); empty when unknown.
QString ItemListaServicoToDescricao(const QString& codigo);
// "Name/UF" of an IBGE municipality code; empty when unknown.
QString CodIBGEToCidade(int codigoIBGE);
// The four-digit TOM code of an IBGE code. Not in the table: a code up to 9999 comes back as its own
// decimal text (a caller that already holds a TOM code), any other the empty text.
QString CodIBGEToCodTOM(int codigoIBGE);
// The IBGE code of a TOM code, "-1" when none has it, the text is not a whole number or is empty.
QString CodTOMToCodIBGE(const QString& codigoTOM);

} // namespace pnfsConversao

} // namespace kiv::fiscal::nfselegado
