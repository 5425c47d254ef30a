// Enumerations shared by every fiscal document and their strict code conversions.
// Member order is data: ordinals are stored in INI files. Never reorder or insert.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>

namespace kiv::fiscal {

// The ordinal is a storage value, not the code written to the XML; go through the conversion
// functions rather than casting.
enum class TZUDaTipoImpressao : std::uint8_t {
    tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica, tiSimplificadoTipo2
};
// The official tpAmb codes are 1 for production and 2 for testing, while the ordinals are 0 and 1,
// so a cast gives the wrong environment. A zero-initialised value means production.
enum class TZUDaTipoAmbiente : std::uint8_t { taProducao, taHomologacao };
enum class TZUDaProcessoEmissao : std::uint8_t {
    peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco,
    peProvedorAssinaturaAutorizacao
};
// tiSim is ordinal 0, so a zero-initialised indicator means yes, and converting the ordinal to
// bool inverts the meaning.
enum class TIndicador : std::uint8_t { tiSim, tiNao };
// The leading "none" member shifts the others by one against TIndicador: casting tiSim (0) to this
// type would give tieNenhum, so map the members by name.
enum class TIndicadorEx : std::uint8_t { tieNenhum, tieSim, tieNao };
// Entry is ordinal 0 and is also the initial value in TresDFe, so an item that was not filled
// looks like an incoming document.
enum class TTipoNFe : std::uint8_t { tnEntrada, tnSaida };
// The empty member comes last, at ordinal 10, unlike enumerations that start with it. A
// zero-initialised origin is therefore oeNacional, and "no origin" has to be set explicitly.
enum class TOrigemMercadoria : std::uint8_t {
    oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70,
    oeReservadoParaUsoFuturo, oeVazio
};
// Ordinals do not follow the numeric codes: cst10 is ordinal 2 but cst02 is ordinal 21. Do not
// compare members with < or test ranges. Some members share an official code when written, so
// writing one and reading the text back can give a different member.
enum class TCSTIcms : std::uint8_t {
    cstVazio, cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81,
    cst90, cstICMSOutraUF, cstICMSSN, cstPart10, cstPart90, cstRep41, cstRep60, cst02, cst15, cst53, cst61,
    cst01, cst12, cst13, cst14, cst21, cst72, cst73, cst74, cstPart20
};
// CSOSNIcmsToGrupoICMSSN keeps a table laid out in this order, with one entry for each of the
// eleven members; a new member needs an entry there too.
enum class TCSOSNIcms : std::uint8_t {
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500,
    csosn900
};
// There is no empty member, so a zero-initialised value is pis01. Ordinals skip the gaps in the
// codes: pis09 is 8 and pis49 is 9.
enum class TCSTPis : std::uint8_t {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09,
    pis49, pis50, pis51, pis52, pis53, pis54, pis55, pis56,
    pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67,
    pis70, pis71, pis72, pis73, pis74, pis75, pis98, pis99
};
// Must match TCSTPis member for member, since both enumerations convert through the same code
// table. A member added to one alone would put the two out of step.
enum class TCSTCofins : std::uint8_t {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09,
    cof49, cof50, cof51, cof52, cof53, cof54, cof55, cof56,
    cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67,
    cof70, cof71, cof72, cof73, cof74, cof75, cof98, cof99
};
// Ordinal 0 means not informed, which keeps a missing answer apart from a payment that is known
// not to be integrated.
enum class TtpIntegra : std::uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
// No member stands for "not informed"; a zero-initialised value already says the recipient is a
// contributor.
enum class TindIEDest : std::uint8_t { inContribuinte, inIsento, inNaoContribuinte };
// The "none" member is last, at ordinal 6, so zero-initialising selects
// RTISSMicroempresaMunicipal; set RTISSNenhum explicitly where no regime applies.
enum class TRegTribISSQN : std::uint8_t {
    RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI,
    RTISSMEEPP, RTISSNenhum
};
// As with TIndicador, yes is ordinal 0, so the ordinal cannot serve as a truth value.
enum class TindIncentivo : std::uint8_t { iiSim, iiNao };
// tcgNenhum at ordinal 0 lets a zero-initialised field mean that no government entity is involved.
enum class TtpEnteGov : std::uint8_t {
    tcgNenhum, tcgUniao, tcgEstados, tcgDistritoFederal, tcgMunicipios, tcgConsorcioPublico, tcgComiteGestorIBS
};
enum class TtpOperGov : std::uint8_t {
    togNenhum, togFornecimento, togRecebimentoPag, togFornecimentoPagRealizado, togRecebimentoPagFornecPosterior
};
// Three-digit codes with gaps, so ordinal and code differ: cst200 is ordinal 4. The member names
// resemble those of TCSTIcms, but the scoped types keep the two from being mixed up.
enum class TCSTIBSCBS : std::uint8_t {
    cstNenhum, cst000, cst010, cst011, cst200, cst220, cst221, cst222, cst400, cst410, cst510, cst515, cst550,
    cst620, cst800, cst810, cst811, cst820, cst830
};
// With cpNenhum at 0, each ordinal happens to equal the number in the member's name, cp13 being
// 13. That holds only while the names run without gaps, so still convert through the functions.
enum class TcCredPres : std::uint8_t {
    cpNenhum, cp01, cp02, cp03, cp04, cp05, cp06, cp07, cp08, cp09, cp10, cp11, cp12, cp13
};
// Refusal is ordinal 0, so a zero-initialised value does not count as acceptance.
enum class TIndAceitacao : std::uint8_t { iaNaoAceite, iaAceite };
enum class TtpALCZFMCBS : std::uint8_t { tpALCZFMCBSnOpInd, tpALCZFMCBSOpInd };

// Declared alongside, without strict conversions.
enum class TZUDaTipoCampo : std::uint8_t {
    // The tcDe members skip nine: tcDe1 is ordinal 6, tcDe8 is 13 and tcDe10 is 14. Working out
    // the number in the name from the ordinal goes wrong at tcDe10, giving 9.
    tcStr, tcInt, tcInt64, tcDat, tcDatHor, tcEsp, tcDe1, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6, tcDe7, tcDe8,
    tcDe10, tcHor, tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBool, tcStrOrig, tcNumStr, tcDatUSA,
    tcBoolStr, tcDatBol
};
// The two conditional members depend on whether the document is already signed, so that state must
// be known before choosing.
enum class TZUDaTagAssinatura : std::uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum class TPosRecibo : std::uint8_t { prCabecalho, prRodape, prEsquerda };
enum class TPosReciboLayout : std::uint8_t { prlPadrao, prlBarra };
// Shares the te prefix with TZUDaTipoEvento; only the scoped type name tells emission modes from
// events.
enum class TZUDaTipoEmissao : std::uint8_t {
    teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
// Road is ordinal 0 and the initial value in TDetEventoCTe, so finding it there does not prove
// that a modal was read.
enum class TModal : std::uint8_t { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
// TresDFe starts out as snAutorizado. Code that relies on the situation should know that the field
// was really filled from the reply.
enum class TSituacaoDFe : std::uint8_t { snAutorizado, snDenegado, snCancelado, snEncerrado };
// The res members stand for summaries and the proc members for processed documents or events.
// Families are not contiguous: the CT-e entries sit at ordinals 4 to 7, with schprocGTVe and
// schprocCTeSimp at 14 and 15, so test members individually rather than by range.
enum class TSchemaDFe : std::uint8_t {
    schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS,
    schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe, schprocEventoBPe,
    schprocGTVe, schprocCTeSimp
};
// "Not applicable" is ordinal 0, so a vehicle without a wheelset type needs no special marker.
enum class TTipoRodado : std::uint8_t {
    trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros
};
enum class TTipoCarroceria : std::uint8_t {
    tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider
};
// The catch-all member is last, so a zero-initialised value names a real unit, utRodoTracao,
// instead of "other".
enum class TUnidTransp : std::uint8_t {
    utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros
};
enum class TUnidCarga : std::uint8_t { ucContainer, ucULD, ucPallet, ucOutros };
enum class TtpProp : std::uint8_t { tpTACAgregado, tpTACIndependente, tpOutros };
// Ordinal 0 is cubic metres, a real unit; a quantity without a unit cannot be expressed with this
// type alone.
enum class TUnidMed : std::uint8_t { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
enum class TTipoNavegacao : std::uint8_t { tnInterior, tnCabotagem };

// Choices of the certificate, transport and signing back-ends.
enum class TSSLCryptLib : std::uint8_t { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt, cryCNGCrypt };
// httpNone at ordinal 0 means no transport is chosen; the cryptography and signature enumerations
// beside it begin the same way, so the three choices can be left unset independently.
enum class TSSLHttpLib : std::uint8_t { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib : std::uint8_t { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
// Ordinal 0 is LT_all, so a zero-initialised value sets no particular protocol version instead of
// meaning "none".
enum class TSSLType : std::uint8_t { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };
// dgstSHA and dgstSHA1 are distinct members, so a comparison against one does not cover the other.
enum class TSSLDgst : std::uint8_t { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum class TSSLHashOutput : std::uint8_t { outHexa, outBase64, outBinary };
enum class TSSLStoreLocation : std::uint8_t { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
// Inclusive and exclusive canonicalisation can emit different namespace declarations for the same
// element, which changes the digest. Signing and verifying must therefore use the same mode.
enum class TSSLC14NMode : std::uint8_t { cmC14N_1_0, cmC14N_EXCLUSIVE };
// In the Brazilian PKI, A1 certificates are kept in software and A3 ones on a token or card.
// Ordinal 0 is the undetermined state.
enum class TSSLTipoCertificado : std::uint8_t { tpcDesconhecido, tpcA1, tpcA3 };

// Fiscal events: member, six-character code and folder name (empty when it has none).
#define KIV_TIPO_EVENTO(X) \
    X(teNaoMapeado, "-99999", "NaoMapeado") \
    X(teCCe, "110110", "CCe") \
    X(teCancelamento, "110111", "Cancelamento") \
    X(teManifDestConfirmacao, "210200", "ManifDestConfirmacao") \
    X(teManifDestCiencia, "210210", "ManifDestCiencia") \
    X(teManifDestDesconhecimento, "210220", "ManifDestDesconhecimento") \
    X(teManifDestOperNaoRealizada, "210240", "ManifDestOperNaoRealizada") \
    X(teEncerramento, "110112", "Encerramento") \
    X(teEPEC, "110113", "EPEC") \
    X(teInclusaoCondutor, "110114", "InclusaoCondutor") \
    X(teMultiModal, "110160", "MultiModal") \
    X(teRegistroPassagem, "310620", "RegistroPassagem") \
    X(teRegistroPassagemBRId, "510620", "RegistroPassagemBRId") \
    X(teEPECNFe, "110140", "EPECNFe") \
    X(teRegistroCTe, "610600", "RegistroCTe") \
    X(teRegistroPassagemNFeCancelado, "610501", "RegistroPassagemNFeCancelado") \
    X(teRegistroPassagemNFeRFID, "610550", "RegistroPassagemNFeRFID") \
    X(teCTeCancelado, "610601", "CTeCancelado") \
    X(teMDFeCancelado, "610611", "MDFeCancelado") \
    X(teVistoriaSuframa, "990900", "VistoriaSuframa") \
    X(tePedProrrog1, "111500", "PedProrrog1") \
    X(tePedProrrog2, "111501", "PedProrrog2") \
    X(teCanPedProrrog1, "111502", "CanPedProrrog1") \
    X(teCanPedProrrog2, "111503", "CanPedProrrog2") \
    X(teEventoFiscoPP1, "411500", "EventoFiscoPP1") \
    X(teEventoFiscoPP2, "411501", "EventoFiscoPP2") \
    X(teEventoFiscoCPP1, "411502", "EventoFiscoCPP1") \
    X(teEventoFiscoCPP2, "411503", "EventoFiscoCPP2") \
    X(teRegistroPassagemNFe, "610500", "RegistroPassagemNFe") \
    X(teConfInternalizacao, "990910", "ConfInternalizacao") \
    X(teCTeAutorizado, "000000", "CTeAutorizado") \
    X(teMDFeAutorizado, "610610", "MDFeAutorizado") \
    X(tePrestDesacordo, "610110", "PrestDesacordo") \
    X(teGTV, "110170", "GTV") \
    X(teMDFeAutorizado2, "310610", "MDFeAutorizado2") \
    X(teNaoEmbarque, "110115", "NaoEmbarque") \
    X(teMDFeCancelado2, "310611", "MDFeCancelado2") \
    X(teMDFeAutorizadoComCTe, "610614", "MDFeAutorizadoComCTe") \
    X(teRegPasNfeProMDFe, "610510", "RegPasNfeProMDFe") \
    X(teRegPasNfeProMDFeCte, "610514", "RegPasNfeProMDFeCte") \
    X(teRegPasAutMDFeComCte, "610554", "RegPasAutMDFeComCte") \
    X(teCancelamentoMDFeAutComCTe, "610615", "CancelamentoMDFeAutComCTe") \
    X(teAverbacaoExportacao, "790700", "AverbacaoExportacao") \
    X(teAutCteComplementar, "240130", "AutCteComplementar") \
    X(teCancCteComplementar, "240131", "CancCteComplementar") \
    X(teCTeSubstituicao, "240140", "CTeSubstituicao") \
    X(teCTeAnulacao, "240150", "CTeAnulacao") \
    X(teLiberacaoEPEC, "240160", "LiberacaoEPEC") \
    X(teLiberacaoPrazoCanc, "240170", "LiberacaoPrazoCanc") \
    X(teAutorizadoRedespacho, "440130", "AutorizadoRedespacho") \
    X(teautorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed") \
    X(teAutorizadoSubcontratacao, "440150", "AutorizadoSubcontratacao") \
    X(teautorizadoServMultimodal, "440160", "AutorizadoServMultimodal") \
    X(teCancSubst, "110112", "CancelamentoPorSubstituicao") \
    X(teAlteracaoPoltrona, "110116", "AlteracaoPoltrona") \
    X(teComprEntrega, "110180", "") \
    X(teCancComprEntrega, "110181", "") \
    X(teInclusaoDFe, "110115", "") \
    X(teAutorizadoSubstituicao, "240140", "") \
    X(teAutorizadoAjuste, "240150", "") \
    X(teLiberacaoPrazoCancelado, "240170", "") \
    X(tePagamentoOperacao, "110116", "") \
    X(teExcessoBagagem, "110117", "ExcessoBagagem") \
    X(teEncerramentoFisco, "310112", "EncerramentoFisco") \
    X(teComprEntregaNFe, "110130", "ComprEntregaNFe") \
    X(teCancComprEntregaNFe, "110131", "CancComprEntregaNFe") \
    X(teAtorInteressadoNFe, "110150", "AtorInteressadoNFe") \
    X(teComprEntregaCTe, "610130", "ComprEntregaCTe") \
    X(teCancComprEntregaCTe, "610131", "CancComprEntregaCTe") \
    X(teConfirmaServMDFe, "110117", "") \
    X(teAlteracaoPagtoServMDFe, "110118", "") \
    X(teCancPrestDesacordo, "610111", "CancPrestDesacordo") \
    X(teInsucessoEntregaCTe, "110190", "InsucessoEntregaCTe") \
    X(teCancInsucessoEntregaCTe, "110191", "CancInsucessoEntregaCTe") \
    X(teInsucessoEntregaNFe, "110192", "") \
    X(teCancInsucessoEntregaNFe, "110193", "") \
    X(teConcFinanceira, "110750", "ConcFinanceira") \
    X(teCancConcFinanceira, "110751", "CancConcFinanceira") \
    X(teRegistroPassagemMDFe, "510630", "RegistroPassagemMDFe") \
    X(teCancGenerico, "110001", "CancGenerico") \
    X(tePagIntegLibCredPresAdq, "112110", "PagIntegLibCredPresAdq") \
    X(teImporALCZFM, "112120", "ImporALCZFM") \
    X(tePerecPerdaRouboFurtoTranspContratFornec, "112130", "PerecPerdaRouboFurtoTranspContratFornec") \
    X(teFornecNaoRealizPagAntec, "112140", "FornecNaoRealizPagAntec") \
    X(teSolicApropCredPres, "211110", "SolicApropCredPres") \
    X(teDestItemConsPessoal, "211120", "DestItemConsPessoal") \
    X(tePerecPerdaRouboFurtoTranspContratAqu, "211124", "PerecPerdaRouboFurtoTranspContratAqu") \
    X(teAceiteDebitoApuracaoNotaCredito, "211128", "AceiteDebitoApuracaoNotaCredito") \
    X(teImobilizacaoItem, "211130", "ImobilizacaoItem") \
    X(teSolicApropCredCombustivel, "211140", "SolicApropCredCombustivel") \
    X(teSolicApropCredBensServicos, "211150", "SolicApropCredBensServicos") \
    X(teManifPedTransfCredIBSSucessao, "212110", "ManifPedTransfCredIBSSucessao") \
    X(teManifPedTransfCredCBSSucessao, "212120", "ManifPedTransfCredCBSSucessao") \
    X(teAtualizacaoDataPrevisaoEntrega, "112150", "AtualizacaoDataPrevisaoEntrega") \
    X(teVinculoPgto, "110300", "VinculoPagamento") \
    X(teCancVinculoPgto, "110301", "CancVinculoPgto")

// Keeps only the member column of the list. KIV_TIPO_EVENTO stays defined, so other code can
// expand the same rows into code or folder tables that stay in member order. Do not derive folder
// names from members: teCancSubst uses "CancelamentoPorSubstituicao".
#define KIV_EVENTO_MEMBRO(m, code, name) m,
// Codes are not unique: "110112" belongs to both teEncerramento and teCancSubst, and "110115" to
// teNaoEmbarque and teInclusaoDFe. A code alone therefore cannot identify the member. The one-byte
// underlying type allows at most 256 members.
enum class TZUDaTipoEvento : std::uint8_t { KIV_TIPO_EVENTO(KIV_EVENTO_MEMBRO) };
#undef KIV_EVENTO_MEMBRO

// Generic lookups over parallel lists; the first matching text wins, the last matching value.
QVariant StrToEnumeradoVariant(bool& ok, const QString& text, const QStringList& texts, const QVariantList& values);
// Where several entries hold the same value, put the preferred text last in the list.
QString EnumeradoVariantToStr(const QVariant& value, const QStringList& texts, const QVariantList& values);

// This function and the two after it form a pattern repeated below. Most of these trios are
// generated by KIV_STRICT in the source file, so searching there for a full function name finds
// nothing; search for the part after the prefix.
QString ZUDaTipoImpressaoToStr(TZUDaTipoImpressao v);
// Reports an unknown text through its return value, so test that before using out.
bool TryStrToZUDaTipoImpressao(const QString& s, TZUDaTipoImpressao& out);
// For texts that are expected to be valid: it supplies an error message for the unknown ones,
// where the Try form only returns false.
TZUDaTipoImpressao StrToZUDaTipoImpressao(const QString& s);

QString ZUDaTipoAmbienteToStr(TZUDaTipoAmbiente v);
bool TryStrToZUDaTipoAmbiente(const QString& s, TZUDaTipoAmbiente& out);
TZUDaTipoAmbiente StrToZUDaTipoAmbiente(const QString& s);

QString ZUDaProcessoEmissaoToStr(TZUDaProcessoEmissao v);
bool TryStrToZUDaProcessoEmissao(const QString& s, TZUDaProcessoEmissao& out);
TZUDaProcessoEmissao StrToZUDaProcessoEmissao(const QString& s);

QString IndicadorToStr(TIndicador v);
bool TryStrToIndicador(const QString& s, TIndicador& out);
TIndicador StrToIndicador(const QString& s);

// Writing only: this enumeration has no reader here, so its text cannot be turned back into a
// member with these functions.
QString IndicadorExToStr(TIndicadorEx v);
QString TipoNFeToStr(TTipoNFe v);

QString OrigemMercadoriaToStr(TOrigemMercadoria v);
bool TryStrToOrigemMercadoria(const QString& s, TOrigemMercadoria& out);
TOrigemMercadoria StrToOrigemMercadoria(const QString& s);

QString CSTIcmsToStr(TCSTIcms v);
// Reads from a table separate from the one used for writing. A new member needs attention in both.
bool TryStrToCSTIcms(const QString& s, TCSTIcms& out);
TCSTIcms StrToCSTIcms(const QString& s);

QString CSOSNIcmsToStr(TCSOSNIcms v);
bool TryStrToCSOSNIcms(const QString& s, TCSOSNIcms& out);
TCSOSNIcms StrToCSOSNIcms(const QString& s);
// Several codes share one XML group, so the group text cannot be mapped back to a single member;
// keep the CSOSN itself as well.
QString CSOSNIcmsToGrupoICMSSN(TCSOSNIcms v);

QString CSTPisToStr(TCSTPis v);
bool TryStrToCSTPis(const QString& s, TCSTPis& out);
TCSTPis StrToCSTPis(const QString& s);

QString CSTCofinsToStr(TCSTCofins v);
bool TryStrToCSTCofins(const QString& s, TCSTCofins& out);
TCSTCofins StrToCSTCofins(const QString& s);

QString TpIntegraToStr(TtpIntegra v);

QString IndIEDestToStr(TindIEDest v);
bool TryStrToIndIEDest(const QString& s, TindIEDest& out);
TindIEDest StrToIndIEDest(const QString& s);

QString RegTribISSQNToStr(TRegTribISSQN v);
QString IndIncentivoToStr(TindIncentivo v);

QString TpEnteGovToStr(TtpEnteGov v);
bool TryStrToTpEnteGov(const QString& s, TtpEnteGov& out);
TtpEnteGov StrToTpEnteGov(const QString& s);

QString TpOperGovToStr(TtpOperGov v);
bool TryStrToTpOperGov(const QString& s, TtpOperGov& out);
TtpOperGov StrToTpOperGov(const QString& s);

QString CSTIBSCBSToStr(TCSTIBSCBS v);
bool TryStrToCSTIBSCBS(const QString& s, TCSTIBSCBS& out);
TCSTIBSCBS StrToCSTIBSCBS(const QString& s);

QString CCredPresToStr(TcCredPres v);
bool TryStrToCCredPres(const QString& s, TcCredPres& out);
TcCredPres StrToCCredPres(const QString& s);

QString IndAceitacaoToStr(TIndAceitacao v);
bool TryStrToIndAceitacao(const QString& s, TIndAceitacao& out);
TIndAceitacao StrToIndAceitacao(const QString& s);

// Follows the same generated trio, so a change to its table affects writing and both readers at
// once.
QString TpALCZFMCBSToStr(TtpALCZFMCBS v);
bool TryStrToTpALCZFMCBS(const QString& s, TtpALCZFMCBS& out);
TtpALCZFMCBS StrToTpALCZFMCBS(const QString& s);

} // namespace kiv::fiscal
