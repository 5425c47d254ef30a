// The NFS-e vocabulary: enumerations with their official codes and both conversions, the long NFS-e
// key and the other helpers of the layouts, country and currency codes, IBGE and SIAFI municipality codes.
// Member order is data: ordinals are stored in INI files and index code tables. Never reorder or insert.
// Nothing here keeps state; every routine may be called from any thread.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace kiv::fiscal::nfse {

// Takes the member out of an X row and drops the rest. The variadic tail lets it serve rows of
// two, three or, as with the providers, one argument. Since the enumerations here and the tables
// of the .cpp expand the same lists, a member and its code cannot drift apart. It leaves a comma
// after the last member, which C++ allows and which TtpEvento uses to add one more.
#define KIV_NFSE_MEMBRO(m, ...) m,

// ---- document enumerations with their codes -------------------------------------------------------
// Each list holds X(member, code) in ordinal order. Code to value ignores letter case, takes the text
// untrimmed, and answers a code it does not know with the first member and `ok` false.

#define KIV_NFSE_STATUS_NFSE(X) X(snNormal, "1") X(snCancelado, "2") X(snSubstituido, "3")
// The codes are letters, so there is no arithmetic from ordinal to code: teContigenciaNFSe is
// ordinal 1 and goes out as "C".
#define KIV_NFSE_TIPO_EMISSAO(X) X(teNormalNFSe, "N") X(teContigenciaNFSe, "C")
// No member stands for "not given". An empty text comes back as EgConstrucaoCivil with ok false,
// and just ok tells it from a real "1".
#define KIV_NFSE_EMPREITADA_GLOBAL(X) X(EgConstrucaoCivil, "1") X(EgOutros, "2")
// The dot and both decimals belong to the code: "2.3" and "203" do not find ve203, they come back
// as ve100 with ok false. The list jumps from ve204, ordinal 8, to ve302, ordinal 9, so a version
// number cannot be worked out from the ordinal.
#define KIV_NFSE_VERSAO(X)                                                                                    \
    X(ve100, "1.00") X(ve101, "1.01") X(ve102, "1.02") X(ve103, "1.03") X(ve200, "2.00") X(ve201, "2.01")     \
    X(ve202, "2.02") X(ve203, "2.03") X(ve204, "2.04") X(ve302, "3.02")
#define KIV_NFSE_FRETE(X) X(tfPrestador, "0") X(tfTomador, "1")
// Code and ordinal agree here. An unknown text falls back to tcNenhum, which "0" gives as well, so
// ok is needed to tell them apart.
#define KIV_NFSE_CANHOTO(X) X(tcNenhum, "0") X(tcCabecalho, "1") X(tcRodape, "2")
// The codes have gaps and a leading zero. regImune is ordinal 4 with "04", but the next member,
// regNaoIncidencia, is ordinal 5 with "07". The empty text is a code: "" gives regNenhum with ok
// true, while "05" or a bare "2" gives the same regNenhum with ok false.
#define KIV_NFSE_REG_REC(X)                                                                                   \
    X(regNenhum, "") X(regMovimento, "00") X(regCancelado, "02") X(regIsento, "03") X(regImune, "04")         \
    X(regNaoIncidencia, "07") X(regEstimativa, "08") X(regSocLiberal, "09") X(regSimplesNacional, "11")       \
    X(regMEI, "12")
// "02" has no member. frmNormal is ordinal 1 with "00" and frmRetidoNaFonte ordinal 2 with "01";
// from frmSimplesNacional, ordinal 3 with "03", ordinal and number agree. Tests with the later
// members alone would thus hide a cast used in place of the conversion.
#define KIV_NFSE_FRM_REC(X)                                                                                   \
    X(frmNenhum, "") X(frmNormal, "00") X(frmRetidoNaFonte, "01") X(frmSimplesNacional, "03")                 \
    X(frmFixoAnual, "04") X(frmSemRecolhimento, "05") X(frmDevidoOutroMunicipio, "06") X(frmFixoMensal, "07")
// The letters run from "A" to "D" and then jump to "J", which is ordinal 4. "E" is unknown and
// comes back as toSemDeducao, the member of "A", with ok false.
#define KIV_NFSE_OPERACAO(X)                                                                                  \
    X(toSemDeducao, "A") X(toComDeducaoMateriais, "B") X(toImuneIsenta, "C") X(toDevolucaoSimplesRemessa, "D") \
    X(toIntermediacao, "J")
// tuUnidadeMigrada5 keeps the place of code "5", so that tuMetroCubico stays ordinal 5 with code
// "6" and tuQuilo ordinal 6 with "7". Dropping it would shift the stored ordinals of both.
#define KIV_NFSE_UNIDADE(X)                                                                                   \
    X(tuHora, "1") X(tuQtde, "2") X(tuMetroQuadrado, "3") X(tuMetro, "4") X(tuUnidadeMigrada5, "5")           \
    X(tuMetroCubico, "6") X(tuQuilo, "7")
// The code is one ahead of the ordinal throughout: tcPorNumero is 0 with "1", tcPorChave is 6 with
// "7". Writing the ordinal would name the neighbouring kind of query without an error.
#define KIV_NFSE_TP_CONSULTA(X)                                                                               \
    X(tcPorNumero, "1") X(tcPorFaixa, "2") X(tcPorPeriodo, "3") X(tcServicoPrestado, "4")                     \
    X(tcServicoTomado, "5") X(tcPorCodigoVerificacao, "6") X(tcPorChave, "7")
// Read from text but not written: StrTotpPeriodo has no counterpart. tpEmissao is also the default
// period of TZUDaNFSeX::ConsultarNFSePorPeriodo and the fallback for an unknown text.
#define KIV_NFSE_TP_PERIODO(X) X(tpEmissao, "1") X(tpCompetencia, "2")
// The codes are words. Since letter case is ignored, "pdf" gives trPDF; an unknown word such as
// "html" gives trXml with ok false.
#define KIV_NFSE_TP_RETORNO(X) X(trXml, "XML") X(trPDF, "PDF")
// The letters are not in alphabetical order: N, T, P, R, C are the ordinals 0 to 4. Sorting the
// list would change what stored ordinals mean.
#define KIV_NFSE_TIPO_LANCAMENTO(X)                                                                           \
    X(tlDevidoNoMunicPrestador, "N") X(tlDevidoNoMunicTomador, "T") X(tlSimplesNacional, "P")                 \
    X(tlIsentoImune, "R") X(tlCancelado, "C")
// The nature of the operation is the kind that raises: the exact number, no leading zeros.
#define KIV_NFSE_NATUREZA_OPERACAO(X)                                                                         \
    X(no0, "0") X(no1, "1") X(no2, "2") X(no3, "3") X(no4, "4") X(no5, "5") X(no6, "6") X(no7, "7")           \
    X(no8, "8") X(no9, "9") X(no10, "10") X(no11, "11") X(no12, "12") X(no13, "13") X(no14, "14")             \
    X(no15, "15") X(no17, "17") X(no18, "18") X(no50, "50") X(no51, "51") X(no52, "52") X(no53, "53")         \
    X(no54, "54") X(no55, "55") X(no56, "56") X(no57, "57") X(no58, "58") X(no59, "59") X(no60, "60")         \
    X(no61, "61") X(no62, "62") X(no63, "63") X(no64, "64") X(no65, "65") X(no66, "66") X(no67, "67")         \
    X(no68, "68") X(no69, "69") X(no70, "70") X(no71, "71") X(no72, "72") X(no78, "78") X(no79, "79")         \
    X(no81, "81") X(no91, "91") X(no101, "101") X(no102, "102") X(no103, "103") X(no104, "104")               \
    X(no105, "105") X(no106, "106") X(no107, "107") X(no108, "108") X(no109, "109") X(no110, "110")           \
    X(no111, "111") X(no112, "112") X(no113, "113") X(no114, "114") X(no115, "115") X(no116, "116")           \
    X(no117, "117") X(no118, "118") X(no119, "119") X(no121, "121") X(no200, "200") X(no201, "201")           \
    X(no202, "202") X(no203, "203") X(no300, "300") X(no301, "301") X(no302, "302") X(no304, "304")           \
    X(no305, "305") X(no400, "400") X(no401, "401") X(no501, "501") X(no511, "511") X(no512, "512")           \
    X(no515, "515") X(no521, "521") X(no522, "522") X(no539, "539") X(no541, "541") X(no549, "549")           \
    X(no551, "551") X(no601, "601") X(no602, "602") X(no603, "603") X(no611, "611") X(no612, "612")           \
    X(no613, "613") X(no615, "615") X(no616, "616") X(no621, "621") X(no622, "622") X(no701, "701")           \
    X(no702, "702") X(no704, "704") X(no705, "705") X(no711, "711") X(no712, "712") X(no901, "901")           \
    X(no902, "902") X(no911, "911") X(no912, "912") X(no921, "921") X(no931, "931") X(no951, "951")           \
    X(no952, "952") X(no971, "971") X(no981, "981") X(no991, "991") X(noNenhum, "")

// The 8-bit underlying type, shared by the enumerations here, leaves room for 256 ordinals. Those
// start at 0 while the codes of this list start at "1": snCancelado is ordinal 1 and code "2". A
// document has to get the text of StatusNFSeToStr and not a cast.
enum class TStatusNFSe : std::uint8_t { KIV_NFSE_STATUS_NFSE(KIV_NFSE_MEMBRO) };
enum class TTipoEmissao : std::uint8_t { KIV_NFSE_TIPO_EMISSAO(KIV_NFSE_MEMBRO) };
enum class TEmpreitadaGlobal : std::uint8_t { KIV_NFSE_EMPREITADA_GLOBAL(KIV_NFSE_MEMBRO) };
// The members run from the lowest version to the highest, so comparing two values with < follows
// the version order. A version appended at the end keeps that true only when it is higher than
// 3.02.
enum class TVersaoNFSe : std::uint8_t { KIV_NFSE_VERSAO(KIV_NFSE_MEMBRO) };
enum class TnfseFrete : std::uint8_t { KIV_NFSE_FRETE(KIV_NFSE_MEMBRO) };
enum class TnfseCanhoto : std::uint8_t { KIV_NFSE_CANHOTO(KIV_NFSE_MEMBRO) };
// A zeroed value is regNenhum, which goes out as the empty text. TFrmRec behaves alike with
// frmNenhum.
enum class TRegRec : std::uint8_t { KIV_NFSE_REG_REC(KIV_NFSE_MEMBRO) };
enum class TFrmRec : std::uint8_t { KIV_NFSE_FRM_REC(KIV_NFSE_MEMBRO) };
enum class TOperacao : std::uint8_t { KIV_NFSE_OPERACAO(KIV_NFSE_MEMBRO) };
enum class TUnidade : std::uint8_t { KIV_NFSE_UNIDADE(KIV_NFSE_MEMBRO) };
enum class TtpConsulta : std::uint8_t { KIV_NFSE_TP_CONSULTA(KIV_NFSE_MEMBRO) };
enum class TtpPeriodo : std::uint8_t { KIV_NFSE_TP_PERIODO(KIV_NFSE_MEMBRO) };
enum class TtpRetorno : std::uint8_t { KIV_NFSE_TP_RETORNO(KIV_NFSE_MEMBRO) };
enum class TTipoLancamento : std::uint8_t { KIV_NFSE_TIPO_LANCAMENTO(KIV_NFSE_MEMBRO) };
// noNenhum, the member with the empty code, stands last, so a zeroed value is no0 and goes out as
// "0". A field that means "none" must be set to noNenhum explicitly. Ordinals follow the numbers
// just up to no15: no17 is ordinal 16 and no50 is 18.
enum class TnfseNaturezaOperacao : std::uint8_t { KIV_NFSE_NATUREZA_OPERACAO(KIV_NFSE_MEMBRO) };

QString StatusNFSeToStr(TStatusNFSe t);
// ok has to be read before the result: "3" gives snSubstituido, but "4" gives snNormal with ok
// false, which looks like an ordinary note to a caller that ignores ok.
TStatusNFSe StrToStatusNFSe(bool& ok, const QString& s);
QString NaturezaOperacaoToStr(TnfseNaturezaOperacao t);
// Raises EZUDaException for a text that is not one of the codes; `ok` becomes true otherwise.
TnfseNaturezaOperacao StrToNaturezaOperacao(bool& ok, const QString& s);
QString TipoEmissaoToStr(TTipoEmissao t);
TTipoEmissao StrToTipoEmissao(bool& ok, const QString& s);
QString EmpreitadaGlobalToStr(TEmpreitadaGlobal t);
TEmpreitadaGlobal StrToEmpreitadaGlobal(bool& ok, const QString& s);
QString VersaoNFSeToStr(TVersaoNFSe t);
// With ve100 as the fallback, a misread version setting looks like a valid old version unless ok
// is tested.
TVersaoNFSe StrToVersaoNFSe(bool& ok, const QString& s);
QString FreteToStr(TnfseFrete t);
TnfseFrete StrToFrete(bool& ok, const QString& s);
QString CanhotoToStr(TnfseCanhoto t);
TnfseCanhoto StrToCanhoto(bool& ok, const QString& s);
QString RegRecToStr(TRegRec t);
// Two ways lead to regNenhum: the empty text with ok true and an unlisted code such as "10" with
// ok false. Code that treats an empty field as normal has to keep these apart.
TRegRec StrToRegRec(bool& ok, const QString& s);
QString FrmRecToStr(TFrmRec t);
TFrmRec StrToFrmRec(bool& ok, const QString& s);
QString OperacaoToStr(TOperacao t);
TOperacao StrToOperacao(bool& ok, const QString& s);
QString UnidadeToStr(TUnidade t);
TUnidade StrToUnidade(bool& ok, const QString& s);
QString tpConsultaToStr(TtpConsulta t);
TtpConsulta StrTotpConsulta(bool& ok, const QString& s);
// "1" and "2" are the codes. A stored ordinal must not be passed as text: ordinal 1 is
// tpCompetencia, while the text "1" reads as tpEmissao.
TtpPeriodo StrTotpPeriodo(bool& ok, const QString& s);
TtpRetorno StrTotpRetorno(bool& ok, const QString& s);
QString TipoLancamentoToStr(TTipoLancamento t);
TTipoLancamento StrToTipoLancamento(bool& ok, const QString& s);

// ---- component and configuration enumerations (no codes of their own) ----------------------------

enum class TStatusZUDaNFSe : std::uint8_t {
    // The states of the component, apart from TStatusNFSe, which is a property of a note.
    // stNFSeIdle is the value TZUDaNFSeX starts with, and its SetStatus reports changes.
    stNFSeIdle, stNFSeRecepcao, stNFSeConsultaSituacao, stNFSeConsulta, stNFSeCancelamento, stNFSeSubstituicao,
    stNFSeImprimir, stNFSeEmail, stNFSeAbrirSessao, stNFSeFecharSessao, stNFSeAguardaProcesso,
    stNFSeEnvioWebService, stNFSeGerarToken, stNFSeConsultarEvento, stNFSeConsultarDFe, stNFSeConsultarParam,
    stNFSeConsultarSeqRps, stNFSeConsultarLinkNFSe, stNFSEObterDANFSE
};

// The municipality table names a provider by the member's name without "pro" (StrToProvedor).
#define KIV_NFSE_PROVEDORES(X)                                                                                \
    X(proNenhum) X(proPadraoNacional) X(proAbaco) X(proABase) X(proActcon) X(proAdm) X(proADPM) X(proAEG)     \
    X(proAgape) X(proAgili) X(proAspec) X(proAssessorPublico) X(proAsten) X(proBauhaus) X(proBetha)           \
    X(proBHISS) X(proBWSistemas) X(proCenti) X(proCIGA) X(proCitta) X(proConam) X(proContass) X(proCoplan)    \
    X(proCTA) X(proCTAConsult) X(proDataSmart) X(proDBSeller) X(proDeISS) X(proDesenvolve) X(proDigifred)     \
    X(proDSF) X(proeGoverneISS) X(proeISS) X(proEL) X(proElmar) X(proEloTech) X(proEquiplano) X(proeReceita)  \
    X(proEtherium) X(proFacundo) X(proFGMaiss) X(profintelISS) X(proFiorilli) X(proFisco) X(proFISSLex)       \
    X(proFuturize) X(proGeisWeb) X(progeNFe) X(proGestaoISS) X(proGiap) X(proGinfes) X(proGiss) X(proGovBR)   \
    X(proGovDigital) X(proGoverna) X(proHM2) X(proHorus) X(proiiBrasil) X(proInfisc) X(proIntertec) X(proIPM) \
    X(proIsaneto) X(proISSBarueri) X(proISSCamacari) X(proISSCambe) X(proISSCampinas) X(proISSCuritiba)       \
    X(proISSDigital) X(proISSDSF) X(proISSe) X(proISSFortaleza) X(proISSGoiania) X(proISSIntel)               \
    X(proISSJoinville) X(proISSLegal) X(proISSLencois) X(proISSMap) X(proISSNatal) X(proISSNet)               \
    X(proISSPortoVelho) X(proISSRecife) X(proISSRio) X(proISSSalvador) X(proISSSaoPaulo) X(proISSSJP)         \
    X(proISSVitoria) X(proKalana) X(proLexsom) X(proLibre) X(proLink3) X(proMegaSoft) X(proMetropolisWeb)     \
    X(proMitra) X(proModernizacaoPublica) X(proNEAInformatica) X(proNFEletronica) X(proNFSeBrasil)            \
    X(proNotaInteligente) X(proPrescon) X(proPriMax) X(proProdata) X(proPRODAUB) X(proPronim) X(proPublica)   \
    X(proPublicSoft) X(proRLZ) X(proSam) X(proSaatri) X(proSafeWeb) X(proSH3) X(proSiam) X(proSiapNet)        \
    X(proSiappa) X(proSiapSistemas) X(proSiat) X(proSigCorp) X(proSigep) X(proSigISS) X(proSigISSWeb)         \
    X(proSilTecnologia) X(proSimple) X(proSimplISS) X(proSintese) X(proSisPMJP) X(proSistemas4R)              \
    X(proSmarAPD) X(proSmart4) X(proSoftPlan) X(proSpeedGov) X(proSSInformatica) X(proSudoeste) X(proSysISS)  \
    X(proSystemPro) X(proTaxTecnologia) X(proTcheInfo) X(proTecnos) X(proThema) X(proTinus) X(proTiplan)      \
    X(proTributus) X(proVersaTecnologia) X(proVirtual) X(proWebFisco) X(proWebISS) X(proXTRTecnologia)

// proNenhum, ordinal 0, is both a zeroed value and the answer of StrToProvedor for an unknown
// name, so code that picks a provider must be ready for it. Just the three letters "pro" are taken
// off, which leaves some names with a small first letter: progeNFe is "geNFe" and proeISS is
// "eISS", not to be mixed up with proISSe, which is "ISSe".
enum class TnfseProvedor : std::uint8_t { KIV_NFSE_PROVEDORES(KIV_NFSE_MEMBRO) };

// The ordinals of these three are what the component's configuration INI stores.
enum class TLayoutNFSe : std::uint8_t { lnfsProvedor, lnfsPadraoNacionalv1, lnfsPadraoNacionalv101 };
// A stored 0 means lnfsProvedor, taConfigProvedor or fdNenhum in the respective setting, and a
// stored 2 means lnfsPadraoNacionalv101, taNaoAssinar or fdTabulado. A new choice can therefore be
// added just at the end.
enum class TAssinaturas : std::uint8_t { taConfigProvedor, taAssinar, taNaoAssinar };
enum class TFormatoDiscriminacao : std::uint8_t { fdNenhum, fdConsolidado, fdTabulado, fdJson };

enum class TLayout : std::uint8_t { loABRASF, loProprio, loPadraoNacional };
enum class TFormatoItemListaServico : std::uint8_t {
    // filsNaoSeAplica stands last, so a zeroed value is filsComFormatacao; "does not apply" has to
    // be set explicitly.
    filsComFormatacao, filsSemFormatacao, filsComFormatacaoSemZeroEsquerda, filsSemFormatacaoSemZeroEsquerda,
    filsNaoSeAplica
};
enum class TFormatoArq : std::uint8_t { tfaXml, tfaJson, tfaTxt };
// meAutomatico, ordinal 0, is the default argument of TZUDaNFSeX::GerarLote and Emitir.
// TcMotivoEmisTI uses the prefix "me" as well; both are scoped enumerations, so their members
// cannot be mixed without a cast.
enum class TmodoEnvio : std::uint8_t { meAutomatico, meLoteAssincrono, meLoteSincrono, meUnitario, meTeste };
enum class TtpXML : std::uint8_t { txmlRPS, txmlNFSe, txmlEspelho };
enum class TTipoDANFSE : std::uint8_t { tpGeral, tpPadraoNacional };
enum class TMetodo : std::uint8_t {
    // tmTodos is ordinal 16, in the middle of the list, with tmGerarToken and others after it. It
    // is no upper bound and no member count, so a loop up to tmTodos would miss the later methods.
    tmRecepcionar, tmConsultarSituacao, tmConsultarLote, tmConsultarNFSePorRps, tmConsultarNFSe,
    tmConsultarNFSePorFaixa, tmConsultarNFSeServicoPrestado, tmConsultarNFSeServicoTomado, tmCancelarNFSe,
    tmGerar, tmGerarLote, tmRecepcionarSincrono, tmSubstituirNFSe, tmAbrirSessao, tmFecharSessao, tmTeste,
    tmTodos, tmGerarToken, tmEnviarEvento, tmConsultarEvento, tmConsultarDFe, tmConsultarParam,
    tmConsultarSeqRps, tmConsultarLinkNFSe, tmConsultarNFSePorChave, tmObterDANFSE
};

// Document enumerations whose codes each provider gives (CodigosProvedor.h holds the common ones).
enum class TStatusRPS : std::uint8_t { srNormal, srCancelado };
enum class TnfseExigibilidadeISS : std::uint8_t {
    // There is no code list and no conversion pair here. The ordinal is not a substitute for the
    // provider's code: exiExigivel would go out as 0 whatever the provider expects.
    exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade, exiSuspensaDecisaoJudicial,
    exiSuspensaProcessoAdministrativo, exiISSFixo
};
enum class TnfseRegimeEspecialTributacao : std::uint8_t {
    // retNenhum is the zeroed value. The later members follow no order by kind, for example
    // retImune stands between retSimplesNacional and retEmpresaIndividualRELI, so tests have to
    // name members and not compare ranges.
    retNenhum, retMicroempresaMunicipal, retEstimativa, retSociedadeProfissionais, retCooperativa,
    retMicroempresarioIndividual, retMicroempresarioEmpresaPP, retLucroReal, retLucroPresumido,
    retSimplesNacional, retImune, retEmpresaIndividualRELI, retEmpresaPP, retMicroEmpresario, retOutros,
    retMovimentoMensal, retISSQNAutonomos, retISSQNSociedade, retNotarioRegistrador, retTribFaturamentoVariavel,
    retFixo, retIsencao, retExigibSuspensaJudicial, retExigibSuspensaAdm
};
// The order is the reverse of bool: snSim is 0 and snNao is 1. Casting true gives snNao, and a
// zeroed field says yes. Convert with an explicit comparison.
enum class TnfseSimNao : std::uint8_t { snSim, snNao };
// The same order as TnfseSimNao with snoNenhum as ordinal 2. A field that was left zeroed is
// snoSim and not "none", so it needs an explicit start value.
enum class TnfseSimNaoOpc : std::uint8_t { snoSim, snoNao, snoNenhum };
enum class TnfseCondicaoPagamento : std::uint8_t {
    // There is no member for "not given": a zeroed field reads as cpAVista.
    cpAVista, cpNaApresentacao, cpAPrazo, cpCartaoCredito, cpCartaoDebito, cpDeposito, cpCheque, cpPIX
};
// trNone stands last with ordinal 3, so a zeroed value is trRPS.
enum class TTipoRPS : std::uint8_t { trRPS, trNFConjugada, trCupom, trNone };
enum class TSituacaoLoteRps : std::uint8_t {
    // The ordinals do not follow the progress of a batch: sLoteEmProcessamento is 5, after
    // sLoteProcessadoSucesso with 3. A test such as "at least sLoteProcessadoErro" would take a
    // batch still in progress for a finished one; compare with the members by name.
    sLoteNaoRecibo, sLoteNaoProcessado, sLoteProcessadoErro, sLoteProcessadoSucesso, sLoteProcessadoAviso,
    sLoteEmProcessamento, sLoteValidado, sLoteImportado
};
enum class TDeducaoPor : std::uint8_t { dpNenhum, dpPercentual, dpValor };
enum class TTipoDeducao : std::uint8_t {
    tdNenhum, tdMateriais, tdSubEmpreitada, tdValor, tdVeiculacao, tdPercentual, tdPercMateriais,
    tdIntermediacao, tdEquipamento, tdServicos, tdConstrucaoCivil, tdMercadorias, tdDeducaoVal, tdDecisJudicial,
    tdDeducaoIncentivoFiscal
};
enum class TnfseSituacaoTributaria : std::uint8_t {
    // stNenhum is ordinal 3, in the middle. A zeroed field is stRetencao, which states a
    // retention, so a note without that information must set stNenhum.
    stRetencao, stNormal, stSubstituicao, stNenhum, stRetidoForaMunicipio, stDevidoForaMunicipioNaoRetido
};
// As with TnfseSituacaoTributaria, the neutral member is not the zeroed one: 0 is rtTomador, and
// rtNenhum is 3.
enum class TnfseResponsavelRetencao : std::uint8_t { rtTomador, rtPrestador, rtIntermediario, rtNenhum };
enum class TTipoTributacaoRPS : std::uint8_t {
    // Ordinals 0 to 7 alternate between ttTribnoMun and ttTribforaMun variants, but the pattern
    // ends at ttExpServicos, ordinal 8, and ttRetidonoMun is 10. An even ordinal is therefore no
    // test for the place of taxation.
    ttTribnoMun, ttTribforaMun, ttTribnoMunIsento, ttTribforaMunIsento, ttTribnoMunImune, ttTribforaMunImune,
    ttTribnoMunSuspensa, ttTribforaMunSuspensa, ttExpServicos, ttSimplesNacional, ttRetidonoMun
};
enum class TTributacao : std::uint8_t {
    // Shares the prefix "tt" with TTipoTributacaoRPS but is a list of its own: ordinal 2 is
    // ttImune here and ttTribnoMunIsento there. A cast between the two compiles and yields an
    // unrelated member.
    ttIsentaISS, ttNaoIncidencianoMunic, ttImune, ttExigibilidadeSusp, ttNaoTributavel, ttTributavel,
    ttTributavelFixo, ttTributavelSN, ttMEI
};
enum class TSituacaoTrib : std::uint8_t {
    tsTributadaNoPrestador, tsTibutadaNoTomador, tsIsenta, tsImune, tsNaoTributada, tsFixo, tsOutroMunicipio
};
enum class TTipoPessoa : std::uint8_t {
    tpPFNaoIdentificada, tpPF, tpPJdoMunicipio, tpPJforaMunicipio, tpPJforaPais
};
// Codes of the deduction-document kind come from the provider too.
enum class TtpDedRed : std::uint8_t {
    // A zeroed value is drAlimentacao, a real kind. The catch-all drOutrasDeducoes is the last
    // member and has to be chosen explicitly.
    drAlimentacao, drMateriais, drProducaoExt, drReembolso, drRepasseConsorciado, drRepassePlanoSaude,
    drServicos, drSubEmpreitada, drProfissionalParceiro, drOutrasDeducoes
};

// ---- national-standard enumerations --------------------------------------------------------------

#define KIV_NFSE_TP_EMIT(X) X(tePrestador, "1") X(teTomador, "2") X(teIntermediario, "3")
// osnNaoOptante is both the member of "1" and the fallback. A missing element read as "" thus
// looks like osnNaoOptante, and just ok false shows that nothing was stated.
#define KIV_NFSE_OPTANTE_SN(X) X(osnNaoOptante, "1") X(osnOptanteMEI, "2") X(osnOptanteMEEPP, "3")
#define KIV_NFSE_REGIME_APURACAO_SN(X)                                                                        \
    X(raFederaisMunicipalpeloSN, "1") X(raFederaisSN, "2") X(raFederaisMunicipalforaSN, "3")
// The codes have two digits and jump at the end: cmRejeicao is ordinal 4 with "05", cmOutros is
// ordinal 5 with "99". A bare "5" is not found and comes back as cmDesenquadramento with ok false.
#define KIV_NFSE_C_MOTIVO(X)                                                                                  \
    X(cmDesenquadramento, "01") X(cmEnquadramento, "02") X(cmInclusao, "03") X(cmExclusao, "04")              \
    X(cmRejeicao, "05") X(cmOutros, "99")
// Ordinal and code agree from 0 to 4, then mpNenhum follows with the empty code. "" gives mpNenhum
// with ok true, an unknown "9" gives mpDesconhecido with ok false, and a zeroed field goes out as
// "0", not as nothing.
#define KIV_NFSE_MD_PRESTACAO(X)                                                                              \
    X(mpDesconhecido, "0") X(mpTransfronteirico, "1") X(mpConsumoBrasil, "2")                                 \
    X(mpMovimentoTempPessoasFisicas, "3") X(mpConsumoExterior, "4") X(mpNenhum, "")
// Ordinal and code agree up to vpOutro, 6; vpDesconhecido is ordinal 7 but code "9". The texts "7"
// and "8" are unknown and come back as vpSemVinculo with ok false.
#define KIV_NFSE_VINC_PREST(X)                                                                                \
    X(vpSemVinculo, "0") X(vpControlada, "1") X(vpControladora, "2") X(vpColigada, "3") X(vpMatriz, "4")      \
    X(vpFilial, "5") X(vpOutro, "6") X(vpDesconhecido, "9")
// The code is the ordinal in two digits: mapsACC is 2 with "02". The leading zero counts when
// reading, so "2" is not found and gives mapsDesconhecido with ok false.
#define KIV_NFSE_MEC_AF_COMEX_P(X)                                                                            \
    X(mapsDesconhecido, "00") X(mapsNenhum, "01") X(mapsACC, "02") X(mapsACE, "03") X(mapsBNDESPos, "04")     \
    X(mapsBNDESPre, "05") X(mapsFGE, "06") X(mapsPROEXEqual, "07") X(mapsPROEXFinanc, "08")
// Built like the list above, from "00" to "26" without a gap, but the same code means something
// else: "02" is matsAdmPublica here and mapsACC there. The reader has to match the field.
#define KIV_NFSE_MEC_AF_COMEX_T(X)                                                                            \
    X(matsDesconhecido, "00") X(matsNenhum, "01") X(matsAdmPublica, "02") X(matsAlugueis, "03")               \
    X(matsArredondamento, "04") X(matsComissao, "05") X(matsDespesas, "06") X(matsEventosFIFASubsidiaria, "07") \
    X(matsEventosFIFA, "08") X(matsFretes, "09") X(matsMaterialAeronautico, "10") X(matsPromocaoBens, "11")   \
    X(matsPromocaoTuristicos, "12") X(matsPromocaoBrasilExt, "13") X(matsPromocaoServicoExt, "14")            \
    X(matsRECINE, "15") X(matsRECOPA, "16") X(matsPatentes, "17") X(matsREICOMP, "18") X(matsREIDI, "19")     \
    X(matsREPENEC, "20") X(matsREPES, "21") X(matsRETAERO, "22") X(matsRETID, "23") X(matsRoyalties, "24")    \
    X(matsServicosAvaliacao, "25") X(matsZPE, "26")
// Ordinal and code agree. mtDesconhecido is a real code, "0", and also the fallback, so it can
// mean either "stated as unknown" or "not readable"; ok decides.
#define KIV_NFSE_MOV_TEMP_BENS(X)                                                                             \
    X(mtDesconhecido, "0") X(mtNao, "1") X(mtVincDeclImport, "2") X(mtVincDeclExport, "3")
#define KIV_NFSE_CATEG(X)                                                                                     \
    X(cLocacao, "1") X(cSubLocacao, "2") X(cArrendamento, "3") X(cDireitoPassagem, "4") X(cPermissao, "5")
#define KIV_NFSE_OBJETO(X)                                                                                    \
    X(oFerrovia, "1") X(oRodovia, "2") X(oPostes, "3") X(oCabos, "4") X(oDutos, "5") X(oCondutos, "6")
// The code is the ordinal filled to two digits, from cvDesconhecido with "00" to cvVeiculoIsento
// with "10". A number formatted without its leading zero would not be found again for the first
// ten members.
#define KIV_NFSE_CATEG_VEIC(X)                                                                                \
    X(cvDesconhecido, "00") X(cvAutomovel, "01") X(cvCaminhao, "02") X(cvAutomovelComSemiReboque, "03")       \
    X(cvCaminhaoComSemiReboque, "04") X(cvAutomovelComReboque, "05") X(cvCaminhaoComReboque, "06")            \
    X(cvCaminhaoTratorComSemiReboque, "07") X(cvMotocicleta, "08") X(cvVeiculoEspecial, "09")                 \
    X(cvVeiculoIsento, "10")
#define KIV_NFSE_RODAGEM(X) X(trSimples, "1") X(trDupla, "2")
// The code is one ahead of the ordinal: tiOperacaoTributavel is 0 with "1". The ordinal of
// tiImunidade, 1, written as a number would declare a taxable operation.
#define KIV_NFSE_TRIB_ISSQN(X)                                                                                \
    X(tiOperacaoTributavel, "1") X(tiImunidade, "2") X(tiExportacao, "3") X(tiNaoIncidencia, "4")
// The codes run one behind the ordinals: "0" is timImunidade.
#define KIV_NFSE_TP_IMUNIDADE(X)                                                                              \
    X(timNenhum, "") X(timImunidade, "0") X(timPatrimonio, "1") X(timTemplos, "2")                            \
    X(timPatrimonioPartidos, "3") X(timLivros, "4") X(timFonogramas, "5")
// Code "1" is trNaoRetido, so it is not a yes-or-no flag, and the fallback for an unknown text is
// trNaoRetido too. Ignoring ok here would quietly turn an unreadable retention into none.
#define KIV_NFSE_TP_RET_ISSQN(X)                                                                              \
    X(trNaoRetido, "1") X(trRetidoPeloTomador, "2") X(trRetidoPeloIntermediario, "3")
// The empty code stands last, so a zeroed field is tbIsencao and goes out as "1". To leave the
// field out, set tbNenhum, ordinal 4. tbAliquota, ordinal 3, carries code "4".
#define KIV_NFSE_TP_BM(X)                                                                                     \
    X(tbIsencao, "1") X(tbReducaoBCperc, "2") X(tbReducaoBCvalor, "3") X(tbAliquota, "4") X(tbNenhum, "")
// Here the empty code stands first, unlike in the list above: a zeroed field is tsNenhum and goes
// out empty, and "1" and "2" agree with their ordinals.
#define KIV_NFSE_TP_SUSP(X) X(tsNenhum, "") X(tsDecisaoJudicial, "1") X(tsProcessoAdm, "2")
// The empty code in front shifts the ordinals by one: cst00 is 1, cst09 is 10, and after the gap
// in the codes cst49 is 11. cstVazio goes out as "" and cst00 as "00", two different statements in
// a document.
#define KIV_NFSE_CST(X)                                                                                       \
    X(cstVazio, "") X(cst00, "00") X(cst01, "01") X(cst02, "02") X(cst03, "03") X(cst04, "04") X(cst05, "05") \
    X(cst06, "06") X(cst07, "07") X(cst08, "08") X(cst09, "09") X(cst49, "49") X(cst50, "50") X(cst51, "51")  \
    X(cst52, "52") X(cst53, "53") X(cst54, "54") X(cst55, "55") X(cst56, "56") X(cst60, "60") X(cst61, "61")  \
    X(cst62, "62") X(cst63, "63") X(cst64, "64") X(cst65, "65") X(cst66, "66") X(cst67, "67") X(cst70, "70")  \
    X(cst71, "71") X(cst72, "72") X(cst73, "73") X(cst74, "74") X(cst75, "75") X(cst98, "98") X(cst99, "99")
// The same codes in the same order as KIV_NFSE_CST, but as a type of its own, so the compiler
// refuses a value of one where the other is wanted. A cast between them holds just as long as both
// lists stay alike; going through the code text does not depend on that.
#define KIV_NFSE_CST_PIS(X)                                                                                   \
    X(cstPisVazio, "") X(cstPis00, "00") X(cstPis01, "01") X(cstPis02, "02") X(cstPis03, "03")                \
    X(cstPis04, "04") X(cstPis05, "05") X(cstPis06, "06") X(cstPis07, "07") X(cstPis08, "08")                 \
    X(cstPis09, "09") X(cstPis49, "49") X(cstPis50, "50") X(cstPis51, "51") X(cstPis52, "52")                 \
    X(cstPis53, "53") X(cstPis54, "54") X(cstPis55, "55") X(cstPis56, "56") X(cstPis60, "60")                 \
    X(cstPis61, "61") X(cstPis62, "62") X(cstPis63, "63") X(cstPis64, "64") X(cstPis65, "65")                 \
    X(cstPis66, "66") X(cstPis67, "67") X(cstPis70, "70") X(cstPis71, "71") X(cstPis72, "72")                 \
    X(cstPis73, "73") X(cstPis74, "74") X(cstPis75, "75") X(cstPis98, "98") X(cstPis99, "99")
// X(member, code, printed description).
#define KIV_NFSE_TP_RET_PIS_COFINS(X)                                                                         \
    X(trpiscofinscsllNaoRetido, "0", "PIS/COFINS/CSLL Não Retidos")                                           \
    X(trpcRetido, "1", "PIS/COFINS Retidos")                                                                  \
    X(trpcNaoRetido, "2", "PIS/COFINS Não Retidos")                                                           \
    X(trpiscofinscsllRetido, "3", "PIS/COFINS/CSLL Retidos")                                                  \
    X(trpiscofinsRetidocsllNaoRetido, "4", "PIS/COFINS Retidos, CSLL Não Retido")                             \
    X(trPisRetidoCofinsCsllNaoRetido, "5", "PIS Retido, COFINS/CSLL Não Retido")                              \
    X(trCofinsRetidoPisCsllNaoRetido, "6", "COFINS Retido, PIS/CSLL Não Retido")                              \
    X(trCofinsCsllRetidoPisNaoRetido, "7", "PIS Não Retido, COFINS/CSLL Retidos")                             \
    X(trCsllRetidoPisCofinsNaoRetido, "8", "PIS/COFINS Não Retidos, CSLL Retido")                             \
    X(trPisCsllRetidoCofinsNaoRetido, "9", "COFINS Não Retido, PIS/CSLL Retidos")
// indNao is 0 and indSim is 1, so ordinal, code and bool agree here, the opposite of TnfseSimNao.
#define KIV_NFSE_IND_TOT_TRIB(X) X(indNao, "0") X(indSim, "1")
#define KIV_NFSE_AMB_GER(X) X(agPrefeitura, "1") X(agSistemaNacional, "2")
// Easily mixed up with TtpEmit, whose name differs in one letter and whose members also start with
// "te". Both have a code "1": tePadraoNacional here, tePrestador there.
#define KIV_NFSE_TP_EMIS(X) X(tePadraoNacional, "1") X(teProprio, "2")
#define KIV_NFSE_PROC_EMI(X) X(peWebService, "1") X(peWebFisco, "2") X(peAppFisco, "3")
#define KIV_NFSE_NAO_NIF(X) X(tnnNaoInformado, "0") X(tnnDispensado, "1") X(tnnNaoExigencia, "2")
// X(member, code, description); teNenhum, the last member, has neither.
#define KIV_NFSE_TP_EVENTO(X)                                                                                 \
    X(teCancelamento, "e101101", "Cancelamento de NFS-e")                                                     \
    X(teCancelamentoSubstituicao, "e105102", "Cancelamento de NFS-e por Substituição")                        \
    X(teAnaliseParaCancelamento, "e101103", "Solicitação de Análise Fiscal para Cancelamento de NFS-e")       \
    X(teCancelamentoDeferido, "e105104", "Cancelamento de NFS-e Deferido por Análise Fiscal")                 \
    X(teCancelamentoIndeferido, "e105105", "Cancelamento de NFS-e Indeferido por Análise Fiscal")             \
    X(teConfirmacaoPrestador, "e202201", "Manifestação de NFS-e - Confirmação do Prestador")                  \
    X(teConfirmacaoTomador, "e203202", "Manifestação de NFS-e - Confirmação do Tomador")                      \
    X(teConfirmacaoIntermediario, "e204203", "Manifestação de NFS-e - Confirmação do Intermediário")          \
    X(teConfirmacaoTacita, "e205204", "Confirmação Tácita")                                                   \
    X(teRejeicaoPrestador, "e202205", "Manifestação de NFS-e - Rejeição do Prestador")                        \
    X(teRejeicaoTomador, "e203206", "Manifestação de NFS-e - Rejeição do Tomador")                            \
    X(teRejeicaoIntermediario, "e204207", "Manifestação de NFS-e - Rejeição do Intermediário")                \
    X(teAnulacaoRejeicao, "e205208", "Anulação da Rejeição")                                                  \
    X(teCancelamentoPorOficio, "e305101", "Cancelamento de NFS-e por Ofício")                                 \
    X(teBloqueioPorOficio, "e305102", "Bloqueio de NFS-e por Ofício")                                         \
    X(teDesbloqueioPorOficio, "e305103", "Desbloqueio de NFS-e por Ofício")
// The codes are words without accents, and there is just the direction from member to text. Since
// a code repeats the member's name without "pm", renaming a member leaves the text alone, while
// editing the text changes what ParamMunicToStr answers.
#define KIV_NFSE_PARAM_MUNIC(X)                                                                               \
    X(pmAliquota, "Aliquota") X(pmHistoricoAliquota, "HistoricoAliquota") X(pmConvenio, "Convenio")           \
    X(pmRegimesEspeciais, "RegimesEspeciais") X(pmRetencoes, "Retencoes") X(pmBeneficios, "Beneficios")

enum class TtpEmit : std::uint8_t { KIV_NFSE_TP_EMIT(KIV_NFSE_MEMBRO) };
enum class TOptanteSN : std::uint8_t { KIV_NFSE_OPTANTE_SN(KIV_NFSE_MEMBRO) };
enum class TRegimeApuracaoSN : std::uint8_t { KIV_NFSE_REGIME_APURACAO_SN(KIV_NFSE_MEMBRO) };
enum class TcMotivo : std::uint8_t { KIV_NFSE_C_MOTIVO(KIV_NFSE_MEMBRO) };
// TtpBM and this enumeration have their "Nenhum" member at the end, while TtpImunidade and TtpSusp
// have it in front. A structure that holds these fields cannot rely on zeroing to mean "none" in
// all of them.
enum class TmdPrestacao : std::uint8_t { KIV_NFSE_MD_PRESTACAO(KIV_NFSE_MEMBRO) };
enum class TvincPrest : std::uint8_t { KIV_NFSE_VINC_PREST(KIV_NFSE_MEMBRO) };
enum class TmecAFComexP : std::uint8_t { KIV_NFSE_MEC_AF_COMEX_P(KIV_NFSE_MEMBRO) };
enum class TmecAFComexT : std::uint8_t { KIV_NFSE_MEC_AF_COMEX_T(KIV_NFSE_MEMBRO) };
enum class TMovTempBens : std::uint8_t { KIV_NFSE_MOV_TEMP_BENS(KIV_NFSE_MEMBRO) };
enum class Tcateg : std::uint8_t { KIV_NFSE_CATEG(KIV_NFSE_MEMBRO) };
enum class Tobjeto : std::uint8_t { KIV_NFSE_OBJETO(KIV_NFSE_MEMBRO) };
enum class TcategVeic : std::uint8_t { KIV_NFSE_CATEG_VEIC(KIV_NFSE_MEMBRO) };
enum class Trodagem : std::uint8_t { KIV_NFSE_RODAGEM(KIV_NFSE_MEMBRO) };
enum class TtribISSQN : std::uint8_t { KIV_NFSE_TRIB_ISSQN(KIV_NFSE_MEMBRO) };
enum class TtpImunidade : std::uint8_t { KIV_NFSE_TP_IMUNIDADE(KIV_NFSE_MEMBRO) };
enum class TtpRetISSQN : std::uint8_t { KIV_NFSE_TP_RET_ISSQN(KIV_NFSE_MEMBRO) };
enum class TtpBM : std::uint8_t { KIV_NFSE_TP_BM(KIV_NFSE_MEMBRO) };
enum class TtpSusp : std::uint8_t { KIV_NFSE_TP_SUSP(KIV_NFSE_MEMBRO) };
enum class TCST : std::uint8_t { KIV_NFSE_CST(KIV_NFSE_MEMBRO) };
enum class TCSTPis : std::uint8_t { KIV_NFSE_CST_PIS(KIV_NFSE_MEMBRO) };
// Ordinal and code agree from 0 to 9, and tpRetPisCofinsToDescr uses the ordinal directly as the
// row number. A member without a row, or a row out of place, would print the wrong description.
enum class TtpRetPisCofins : std::uint8_t { KIV_NFSE_TP_RET_PIS_COFINS(KIV_NFSE_MEMBRO) };
enum class TindTotTrib : std::uint8_t { KIV_NFSE_IND_TOT_TRIB(KIV_NFSE_MEMBRO) };
enum class TambGer : std::uint8_t { KIV_NFSE_AMB_GER(KIV_NFSE_MEMBRO) };
enum class TtpEmis : std::uint8_t { KIV_NFSE_TP_EMIS(KIV_NFSE_MEMBRO) };
enum class TprocEmi : std::uint8_t { KIV_NFSE_PROC_EMI(KIV_NFSE_MEMBRO) };
enum class TNaoNIF : std::uint8_t { KIV_NFSE_NAO_NIF(KIV_NFSE_MEMBRO) };
// teNenhum is written after the list, so it exists as a member but has no row in the table. Its
// ordinal is 16, the number of listed events. An event appended to the list takes that 16 and
// moves teNenhum to 17, which matters wherever its ordinal was stored.
enum class TtpEvento : std::uint8_t { KIV_NFSE_TP_EVENTO(KIV_NFSE_MEMBRO) teNenhum };
enum class TParamMunic : std::uint8_t { KIV_NFSE_PARAM_MUNIC(KIV_NFSE_MEMBRO) };

QString tpEmitToStr(TtpEmit t);
// An empty text gives tePrestador with ok false, since this list has no empty code.
TtpEmit StrTotpEmit(bool& ok, const QString& s);
QString OptanteSNToStr(TOptanteSN t);
TOptanteSN StrToOptanteSN(bool& ok, const QString& s);
QString RegimeApuracaoSNToStr(TRegimeApuracaoSN t);
TRegimeApuracaoSN StrToRegimeApuracaoSN(bool& ok, const QString& s);
QString cMotivoToStr(TcMotivo t);
TcMotivo StrTocMotivo(bool& ok, const QString& s);
// mpNenhum gives the empty text, so a writer can tell from the result whether there is a value to
// put into the element.
QString mdPrestacaoToStr(TmdPrestacao t);
TmdPrestacao StrTomdPrestacao(bool& ok, const QString& s);
QString vincPrestToStr(TvincPrest t);
TvincPrest StrTovincPrest(bool& ok, const QString& s);
QString mecAFComexPToStr(TmecAFComexP t);
TmecAFComexP StrTomecAFComexP(bool& ok, const QString& s);
QString mecAFComexTToStr(TmecAFComexT t);
TmecAFComexT StrTomecAFComexT(bool& ok, const QString& s);
QString MovTempBensToStr(TMovTempBens t);
TMovTempBens StrToMovTempBens(bool& ok, const QString& s);
QString categToStr(Tcateg t);
Tcateg StrTocateg(bool& ok, const QString& s);
QString objetoToStr(Tobjeto t);
Tobjeto StrToobjeto(bool& ok, const QString& s);
QString categVeicToStr(TcategVeic t);
TcategVeic StrTocategVeic(bool& ok, const QString& s);
QString rodagemToStr(Trodagem t);
Trodagem StrTorodagem(bool& ok, const QString& s);
QString tribISSQNToStr(TtribISSQN t);
TtribISSQN StrTotribISSQN(bool& ok, const QString& s);
QString tpImunidadeToStr(TtpImunidade t);
// "0" is a real answer, timImunidade, and differs from "", which is timNenhum; both come with ok
// true. A number read as 0 because the field was missing would change the meaning.
TtpImunidade StrTotpImunidade(bool& ok, const QString& s);
QString tpRetISSQNToStr(TtpRetISSQN t);
TtpRetISSQN StrTotpRetISSQN(bool& ok, const QString& s);
QString tpBMToStr(TtpBM t);
TtpBM StrTotpBM(bool& ok, const QString& s);
QString tpSuspToStr(TtpSusp t);
TtpSusp StrTotpSusp(bool& ok, const QString& s);
QString CSTToStr(TCST t);
// Wants both digits: "01" gives cst01, while "1" gives cstVazio with ok false. An empty text gives
// cstVazio too, but with ok true.
TCST StrToCST(bool& ok, const QString& s);
QString NFSeCSTPisToStr(TCSTPis t);
TCSTPis StrToNFSeCSTPis(bool& ok, const QString& s);
QString tpRetPisCofinsToStr(TtpRetPisCofins t);
TtpRetPisCofins StrTotpRetPisCofins(bool& ok, const QString& s);
// "-" for an ordinal outside the enumeration.
QString tpRetPisCofinsToDescr(TtpRetPisCofins t);
QString indTotTribToStr(TindTotTrib t);
TindTotTrib StrToindTotTrib(bool& ok, const QString& s);
QString ambGerToStr(TambGer t);
TambGer StrToambGer(bool& ok, const QString& s);
QString tpEmisToStr(TtpEmis t);
TtpEmis StrTotpEmis(bool& ok, const QString& s);
QString procEmiToStr(TprocEmi t);
TprocEmi StrToprocEmi(bool& ok, const QString& s);
// The text includes the leading "e", as in "e101101" for teCancelamento. Where a bare number is
// needed the caller has to take the letter off.
QString tpEventoToStr(TtpEvento t);
// Expects the "e" as well. A bare "101101" is unknown and comes back as teCancelamento with ok
// false, so a caller that ignores ok would take an event it does not know for a cancellation. The
// answer is not teNenhum, since that member is not first.
TtpEvento StrTotpEvento(bool& ok, const QString& s);
// For people to read, not for documents: the text has blanks and accents, for example "Confirmação
// Tácita" for teConfirmacaoTacita.
QString tpEventoToDescr(TtpEvento t);
QString ParamMunicToStr(TParamMunic t);
QString NaoNIFToStr(TNaoNIF t);
TNaoNIF StrToNaoNIF(bool& ok, const QString& s);

// ---- IBS/CBS and place-of-service enumerations ---------------------------------------------------
// Apart from the place of service these are the kind that raises: code to value wants the exact text
// and raises EZUDaException "Valor string inválido para <type>: <text>" for any other.

#define KIV_NFSE_LOCAL_PRESTACAO(X) X(lpMunicipio, "1") X(lpForaMunicipio, "2")
// Read but not written: there is StrToLogradouroLocalPrestacaoServico and no counterpart. An empty
// text raises, since the list has no empty code, so an optional setting must be tested before the
// call.
#define KIV_NFSE_LOGRADOURO_LOCAL_PRESTACAO(X) X(llpTomador, "1") X(llpPrestador, "2")
// The empty text is a code here, so an absent reason reads as meNenhum without raising. The other
// ordinals agree with their codes, meImportacao being 1 with "1".
#define KIV_NFSE_C_MOTIVO_EMIS_TI(X)                                                                          \
    X(meNenhum, "") X(meImportacao, "1") X(meObrigadoEmitir, "2") X(meEmitidoPorRecusa, "3")                  \
    X(meEmitidoPorRejeitar, "4")
// Service names of the provider parameter "ServicosPadraoNacional"; the first is spelled with "RPS".
#define KIV_NFSE_SERVICO_API_PADRAO_NACIONAL(X)                                                               \
    X(sapnConsultarNFSeRps, "ConsultarNFSeRPS") X(sapnConsultarNFSePorChave, "ConsultarNFSePorChave")         \
    X(sapnEnviarEvento, "EnviarEvento") X(sapnConsultarEvento, "ConsultarEvento")                             \
    X(sapnConsultarDFe, "ConsultarDFe") X(sapnConsultarParam, "ConsultarParam") X(sapnObterDANFSE, "ObterDANFSE")
// Ordinal and code agree from "0" to "7". liMunicipio is also the zeroed value, so a field nobody
// filled looks like a deliberate "0".
#define KIV_NFSE_ID_LOCAL_INCIDENCIA(X)                                                                       \
    X(liMunicipio, "0") X(liMunicipioAdquirente, "1") X(liLocalEntrega, "2") X(liLocalPrestacao, "3")         \
    X(liLocalEvento, "4") X(liLocalImovel, "5") X(liLocalIncidenciaIBS, "6") X(liViaExplorada, "7")
#define KIV_NFSE_FIN_NFSE(X) X(fnfsRegular, "0") X(fnfsCredito, "1") X(fnfsDebito, "2")
// Ordinal and code are opposed: ifSim is ordinal 0 with "1", ifNao is ordinal 1 with "0". A cast
// in either direction turns the statement round, and a zeroed field means ifSim. Go through
// indFinalToStr and StrToindFinal.
#define KIV_NFSE_IND_FINAL(X) X(ifSim, "1") X(ifNao, "0")
#define KIV_NFSE_IND_DEST(X) X(idTomadorAdquirenteDestinatarioIguais, "0") X(idTomadorAdquirenteIguais, "1")
// togNenhum with the empty code stands first, so a zeroed field goes out empty, and from "1" to
// "5" code and ordinal agree.
#define KIV_NFSE_TP_OPER_GOV_NFSE(X)                                                                          \
    X(togNenhum, "") X(togFornecimento, "1") X(togRecebimentoPag, "2") X(togFornecimentoRealizado, "3")       \
    X(togRecebimentoPagPosterior, "4") X(togFornecimentoRecebimento, "5")
// tcOutro is ordinal 3 but code "9". "4" is in no row and raises.
#define KIV_NFSE_TIPO_CHAVE_DFE(X) X(tcNFSe, "1") X(tcNFe, "2") X(tcCTe, "3") X(tcOutro, "9")
// The zero in front belongs to the code, so "1" raises where "01" gives trrr01. trrr99 is ordinal
// 4, and a zeroed value is trrr01, a real kind and not "none".
#define KIV_NFSE_TP_REE_REP_RES(X)                                                                            \
    X(trrr01, "01") X(trrr02, "02") X(trrr03, "03") X(trrr04, "04") X(trrr99, "99")

enum class TLocalPrestacao : std::uint8_t { KIV_NFSE_LOCAL_PRESTACAO(KIV_NFSE_MEMBRO) };
enum class TLogradouroLocalPrestacaoServico : std::uint8_t {
    KIV_NFSE_LOGRADOURO_LOCAL_PRESTACAO(KIV_NFSE_MEMBRO)
};
enum class TcMotivoEmisTI : std::uint8_t { KIV_NFSE_C_MOTIVO_EMIS_TI(KIV_NFSE_MEMBRO) };
enum class TServicoAPIPadraoNacional : std::uint8_t { KIV_NFSE_SERVICO_API_PADRAO_NACIONAL(KIV_NFSE_MEMBRO) };
enum class TIdLocalIncidencia : std::uint8_t { KIV_NFSE_ID_LOCAL_INCIDENCIA(KIV_NFSE_MEMBRO) };
enum class TfinNFSe : std::uint8_t { KIV_NFSE_FIN_NFSE(KIV_NFSE_MEMBRO) };
// A zeroed TindFinal is ifSim although the neighbouring TindDest starts with code "0". Give fields
// of this type an explicit start value.
enum class TindFinal : std::uint8_t { KIV_NFSE_IND_FINAL(KIV_NFSE_MEMBRO) };
enum class TindDest : std::uint8_t { KIV_NFSE_IND_DEST(KIV_NFSE_MEMBRO) };
enum class TtpOperGovNFSe : std::uint8_t { KIV_NFSE_TP_OPER_GOV_NFSE(KIV_NFSE_MEMBRO) };
enum class TtipoChaveDFe : std::uint8_t { KIV_NFSE_TIPO_CHAVE_DFE(KIV_NFSE_MEMBRO) };
enum class TtpReeRepRes : std::uint8_t { KIV_NFSE_TP_REE_REP_RES(KIV_NFSE_MEMBRO) };

QString LocalPrestacaoToStr(TLocalPrestacao t);
TLocalPrestacao StrToLocalPrestacao(bool& ok, const QString& s); // reports through ok, raises nothing
TLogradouroLocalPrestacaoServico StrToLogradouroLocalPrestacaoServico(const QString& s);
QString cMotivoEmisTIToStr(TcMotivoEmisTI t);
// Accepts "" as meNenhum; a blank " " is not the same text and raises.
TcMotivoEmisTI StrTocMotivoEmisTI(const QString& s);
// The spelling has to match in full: "ConsultarNFSeRPS" is found, "ConsultarNFSeRps", which looks
// like the member's name, raises. When a parameter lists several services, the caller has to split
// it and pass one name at a time.
TServicoAPIPadraoNacional StrToServicoAPIPadraoNacional(const QString& s);
QString IdLocalIncidenciaToStr(TIdLocalIncidencia t);
TIdLocalIncidencia StrToIdLocalIncidencia(const QString& s);
QString finNFSeToStr(TfinNFSe t);
// Raises for an empty text, since the list holds just "0", "1" and "2". A reader of documents in
// which the element may be missing has to test for that first.
TfinNFSe StrTofinNFSe(const QString& s);
QString indFinalToStr(TindFinal t);
// A text of blanks alone gives ifNao; any other text must be a code as it stands.
TindFinal StrToindFinal(const QString& s);
QString indDestToStr(TindDest t);
// Unlike StrToindFinal it gives a blank no special answer: "" raises. The two should not be
// swapped in a reader that meets optional elements.
TindDest StrToindDest(const QString& s);
QString tipoChaveDFeToStr(TtipoChaveDFe t);
TtipoChaveDFe StrTotipoChaveDFe(const QString& s);
QString tpReeRepResToStr(TtpReeRepRes t);
TtpReeRepRes StrTotpReeRepRes(const QString& s);
QString tpOperGovNFSeToStr(TtpOperGovNFSe t);
// For callers to whom an unknown code is an error. Where it is a normal case,
// TryStrTotpOperGovNFSe gives the same values without the cost of an exception.
TtpOperGovNFSe StrTotpOperGovNFSe(const QString& s);
// False, with `saida` untouched, for a text that is not a code.
bool TryStrTotpOperGovNFSe(const QString& s, TtpOperGovNFSe& saida);

// ---- helpers of the layouts ----------------------------------------------------------------------

// The description of a service-list item in "TabServicos.txt" beside the program: the first line that
// holds the code (case counts, anywhere in the line) and leaves something once the code is taken out.
// Empty when the code is empty, the file is missing or no line serves. The file is read at every call.
// A file that exists but cannot be read raises EZUDaException.
QString ObterDescricaoServicoExterna(const QString& codigo);
// The same over the file in `pasta`.
QString ObterDescricaoServicoExterna(const QString& codigo, const QString& pasta);

// State (2) + year and month of issue (YYMM) + the CNPJ or CPF exactly as given + model (2) + number (15);
// numbers are zero-filled on the left, or cut to their first digits when longer.
QString GerarChaveNFSe(int codigoUF, const QString& cnpjCpf, int modelo, const QDateTime& dataEmissao,
                       qint64 numero);

// One element (`inteiro`: with its tags) or its content, found by plain text search as the layouts
// have always found it: the first "<name" opens, even inside a longer name, and the first "/name"
// anywhere in the text closes. `comPrefixo` retries through the namespace prefix met before ":name".
// Kept for the layouts that depend on this matching; new code reads XML through the XML reader.
QString ExtrairTagXml(const QString& xml, const QString& nome, bool inteiro, bool comPrefixo);

// The provider of a name of the municipality table ("Betha" is proBetha); proNenhum when none has it.
TnfseProvedor StrToProvedor(const QString& nome);

// ---- countries and currencies --------------------------------------------------------------------
// Country codes of the central bank (1058 Brazil), ISO 3166-1 alpha-2 and numeric codes, currency
// codes of the central bank and ISO 4217 numbers. Unknown: empty text or 0.

QString CodPaisToSiglaISO(int codigo);
// An unknown code gives an empty text and no error, so a caller that needs the name on a printed
// or sent document has to test for emptiness.
QString CodPaisToNomePais(int codigo);
// "BR" gives 1058, "br" gives 0. Text typed by a user has to be put in capitals first.
int SiglaISOToCodPais(const QString& sigla); // exact, case-sensitive
// The result is a number, so leading zeros are gone: Brazil, 1058, gives 76 where ISO 3166-1
// writes 076. A layout that wants three digits has to fill them in.
int CodPaisToCodISONum(int codigo);
// Takes the number without regard to how it was written: 076 read as decimal text is 76 and gives
// 1058. In C++ source a leading zero makes an octal literal, so write 76 there.
int CodISONumToCodPais(int codigoISO);
// Offered in this direction alone. 0 means unknown and must not be written out as a currency;
// numbers below 100 need the same zero-filling to three digits as the country numbers.
int CodMoedaToCodISONum(int codigoMoeda);

// ---- municipality codes ----------------------------------------------------------------------------

// The four-digit SIAFI code of an IBGE municipality code. Not in the table: empty, except that an
// argument from 1 to 9999 comes back as its own text.
QString CodIBGEToCodCidade(int codigoIBGE);
// The IBGE code of a four-digit code as text, "-1" when no municipality has it. A text that is not a
// number reads as 0, and 0000 is a municipality's code: "" gives "5101837". Layouts rely on both answers.
QString CodCidadeToCodIBGE(const QString& codigo);

// What a layout puts in a municipality field, or why it cannot.
struct CodigoMunicipio {
    // The code to write into the field. Read it after ok(), since an empty text here says nothing
    // about the reason.
    QString codigo;
    // Carries the reason and is also the success flag, as ok() tests just this text. A failure has
    // to set a non-empty message, or it counts as success.
    QString msgErro;
    // Looks at the message and not at the code: a default-made value answers true with an empty
    // codigo.
    [[nodiscard]] bool ok() const { return msgErro.isEmpty(); }
};
// The checked forms for the layouts' writers and readers: they refuse a blank, unreadable or unknown
// code with a message, where the plain look-ups answer with an empty text or a wrong municipality.
[[nodiscard]] CodigoMunicipio codigoSiafiDoMunicipio(const QString& codigoIBGE);
// The way back, from the SIAFI code to the IBGE one. An empty text ends in a message here, where
// CodCidadeToCodIBGE would answer "5101837" and place the note in a municipality nobody named.
[[nodiscard]] CodigoMunicipio municipioDoCodigoSiafi(const QString& codigoSiafi);

} // namespace kiv::fiscal::nfse
