/*
 * Expands the X lists of the header into constant tables and generates the conversion functions
 * between the NFS-e enumerations and their codes. A list becomes two arrays, full rows and bare
 * codes, in a namespace of its own, and the function macros then tie a public name to one of these
 * arrays. One family of readers reports an unknown code through ok, the other raises with a
 * message that names the enumeration. A row's position is its member's ordinal, so a changed
 * member order in the header changes the results here too. A few functions are written by hand
 * where a blank text, a description or a second entry point needs its own path. The tables are
 * constexpr, so the conversions share no state that changes.
 */
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include "fiscal/nfse/ConversaoNFSe.h"

namespace kiv::fiscal::nfse {

using namespace detail;

namespace {

// The rows of one X(member, code[, description]) list, in ordinal order.
#define KIV_NFSE_TABELA(nome, Enum, LISTA)                                                                   \
    namespace tabela_##nome {                                                                                \
    using E = Enum;                                                                                          \
    constexpr Linha<E> linhas[] = {LISTA(KIV_NFSE_LINHA)};                                                   \
    constexpr std::string_view codigos[] = {LISTA(KIV_NFSE_CODIGO)};                                         \
    }

// The tables have to stand before the function macros, which paste "tabela_" and the table's name
// together. This first use gives tabela_StatusNFSe with three rows, snNormal/"1", snCancelado/"2"
// and snSubstituido/"3", and beside them the codes {"1", "2", "3"}. The namespace per table is
// what lets them share the names E, linhas and codigos without a clash.
KIV_NFSE_TABELA(StatusNFSe, TStatusNFSe, KIV_NFSE_STATUS_NFSE)
KIV_NFSE_TABELA(TipoEmissao, TTipoEmissao, KIV_NFSE_TIPO_EMISSAO)
KIV_NFSE_TABELA(EmpreitadaGlobal, TEmpreitadaGlobal, KIV_NFSE_EMPREITADA_GLOBAL)
KIV_NFSE_TABELA(VersaoNFSe, TVersaoNFSe, KIV_NFSE_VERSAO)
KIV_NFSE_TABELA(Frete, TnfseFrete, KIV_NFSE_FRETE)
KIV_NFSE_TABELA(Canhoto, TnfseCanhoto, KIV_NFSE_CANHOTO)
KIV_NFSE_TABELA(RegRec, TRegRec, KIV_NFSE_REG_REC)
KIV_NFSE_TABELA(FrmRec, TFrmRec, KIV_NFSE_FRM_REC)
KIV_NFSE_TABELA(Operacao, TOperacao, KIV_NFSE_OPERACAO)
KIV_NFSE_TABELA(Unidade, TUnidade, KIV_NFSE_UNIDADE)
KIV_NFSE_TABELA(tpConsulta, TtpConsulta, KIV_NFSE_TP_CONSULTA)
KIV_NFSE_TABELA(tpPeriodo, TtpPeriodo, KIV_NFSE_TP_PERIODO)
KIV_NFSE_TABELA(tpRetorno, TtpRetorno, KIV_NFSE_TP_RETORNO)
KIV_NFSE_TABELA(TipoLancamento, TTipoLancamento, KIV_NFSE_TIPO_LANCAMENTO)
KIV_NFSE_TABELA(NaturezaOperacao, TnfseNaturezaOperacao, KIV_NFSE_NATUREZA_OPERACAO)

KIV_NFSE_TABELA(tpEmit, TtpEmit, KIV_NFSE_TP_EMIT)
KIV_NFSE_TABELA(OptanteSN, TOptanteSN, KIV_NFSE_OPTANTE_SN)
KIV_NFSE_TABELA(RegimeApuracaoSN, TRegimeApuracaoSN, KIV_NFSE_REGIME_APURACAO_SN)
KIV_NFSE_TABELA(cMotivo, TcMotivo, KIV_NFSE_C_MOTIVO)
KIV_NFSE_TABELA(mdPrestacao, TmdPrestacao, KIV_NFSE_MD_PRESTACAO)
KIV_NFSE_TABELA(vincPrest, TvincPrest, KIV_NFSE_VINC_PREST)
KIV_NFSE_TABELA(mecAFComexP, TmecAFComexP, KIV_NFSE_MEC_AF_COMEX_P)
KIV_NFSE_TABELA(mecAFComexT, TmecAFComexT, KIV_NFSE_MEC_AF_COMEX_T)
KIV_NFSE_TABELA(MovTempBens, TMovTempBens, KIV_NFSE_MOV_TEMP_BENS)
KIV_NFSE_TABELA(categ, Tcateg, KIV_NFSE_CATEG)
KIV_NFSE_TABELA(objeto, Tobjeto, KIV_NFSE_OBJETO)
KIV_NFSE_TABELA(categVeic, TcategVeic, KIV_NFSE_CATEG_VEIC)
KIV_NFSE_TABELA(rodagem, Trodagem, KIV_NFSE_RODAGEM)
KIV_NFSE_TABELA(tribISSQN, TtribISSQN, KIV_NFSE_TRIB_ISSQN)
KIV_NFSE_TABELA(tpImunidade, TtpImunidade, KIV_NFSE_TP_IMUNIDADE)
KIV_NFSE_TABELA(tpRetISSQN, TtpRetISSQN, KIV_NFSE_TP_RET_ISSQN)
KIV_NFSE_TABELA(tpBM, TtpBM, KIV_NFSE_TP_BM)
KIV_NFSE_TABELA(tpSusp, TtpSusp, KIV_NFSE_TP_SUSP)
KIV_NFSE_TABELA(CST, TCST, KIV_NFSE_CST)
KIV_NFSE_TABELA(CSTPis, TCSTPis, KIV_NFSE_CST_PIS)
KIV_NFSE_TABELA(tpRetPisCofins, TtpRetPisCofins, KIV_NFSE_TP_RET_PIS_COFINS)
KIV_NFSE_TABELA(indTotTrib, TindTotTrib, KIV_NFSE_IND_TOT_TRIB)
KIV_NFSE_TABELA(ambGer, TambGer, KIV_NFSE_AMB_GER)
KIV_NFSE_TABELA(tpEmis, TtpEmis, KIV_NFSE_TP_EMIS)
KIV_NFSE_TABELA(procEmi, TprocEmi, KIV_NFSE_PROC_EMI)
KIV_NFSE_TABELA(NaoNIF, TNaoNIF, KIV_NFSE_NAO_NIF)
KIV_NFSE_TABELA(tpEvento, TtpEvento, KIV_NFSE_TP_EVENTO)
KIV_NFSE_TABELA(ParamMunic, TParamMunic, KIV_NFSE_PARAM_MUNIC)

KIV_NFSE_TABELA(LocalPrestacao, TLocalPrestacao, KIV_NFSE_LOCAL_PRESTACAO)
KIV_NFSE_TABELA(LogradouroLocalPrestacaoServico, TLogradouroLocalPrestacaoServico,
                KIV_NFSE_LOGRADOURO_LOCAL_PRESTACAO)
KIV_NFSE_TABELA(cMotivoEmisTI, TcMotivoEmisTI, KIV_NFSE_C_MOTIVO_EMIS_TI)
KIV_NFSE_TABELA(ServicoAPIPadraoNacional, TServicoAPIPadraoNacional, KIV_NFSE_SERVICO_API_PADRAO_NACIONAL)
KIV_NFSE_TABELA(IdLocalIncidencia, TIdLocalIncidencia, KIV_NFSE_ID_LOCAL_INCIDENCIA)
KIV_NFSE_TABELA(finNFSe, TfinNFSe, KIV_NFSE_FIN_NFSE)
KIV_NFSE_TABELA(indFinal, TindFinal, KIV_NFSE_IND_FINAL)
KIV_NFSE_TABELA(indDest, TindDest, KIV_NFSE_IND_DEST)
KIV_NFSE_TABELA(tpOperGovNFSe, TtpOperGovNFSe, KIV_NFSE_TP_OPER_GOV_NFSE)
KIV_NFSE_TABELA(tipoChaveDFe, TtipoChaveDFe, KIV_NFSE_TIPO_CHAVE_DFE)
KIV_NFSE_TABELA(tpReeRepRes, TtpReeRepRes, KIV_NFSE_TP_REE_REP_RES)

#undef KIV_NFSE_TABELA

#define KIV_MENSAGEM(Enum) "Valor string inválido para " #Enum ": %s"

} // namespace

// The kind that reports through ok.
#define KIV_NFSE_PARA_CODIGO(Nome, Enum, tabela)                                                             \
    QString Nome(Enum t) { return codigoDe<Enum>(t, tabela_##tabela::linhas); }
// The returned member alone does not tell success from failure. With StatusNFSe the text "9" is in
// no row and comes back as snNormal, the very member that "1" gives, so a caller has to look at ok
// before it uses the value.
#define KIV_NFSE_DE_CODIGO(Nome, Enum, tabela)                                                               \
    Enum Nome(bool& ok, const QString& s) { return valorDe<Enum>(ok, s, tabela_##tabela::linhas); }
// The kind that raises.
#define KIV_NFSE_PARA_INDEXADO(Nome, Enum, tabela)                                                           \
    QString Nome(Enum t) { return codigoIndexado<Enum>(t, tabela_##tabela::codigos); }
// KIV_MENSAGEM turns the enumeration's name into text while compiling and leaves %s for the
// refused text. StrTofinNFSe("5") therefore raises with "Valor string inválido para TfinNFSe: 5".
// Renaming an enumeration changes what the user reads.
#define KIV_NFSE_DE_INDEXADO(Nome, Enum, tabela)                                                             \
    Enum Nome(const QString& s) { return valorIndexado<Enum>(s, tabela_##tabela::codigos, KIV_MENSAGEM(Enum)); }

// The arguments are the public name, the enumeration and the table, and an expansion is a complete
// function definition, hence no semicolon. Not every enumeration has both directions: tpPeriodo
// and tpRetorno are read from text but not written, ParamMunic is written but not read. A new
// direction needs a line here and a declaration in the header.
KIV_NFSE_PARA_CODIGO(StatusNFSeToStr, TStatusNFSe, StatusNFSe)
KIV_NFSE_DE_CODIGO(StrToStatusNFSe, TStatusNFSe, StatusNFSe)
KIV_NFSE_PARA_CODIGO(TipoEmissaoToStr, TTipoEmissao, TipoEmissao)
KIV_NFSE_DE_CODIGO(StrToTipoEmissao, TTipoEmissao, TipoEmissao)
KIV_NFSE_PARA_CODIGO(EmpreitadaGlobalToStr, TEmpreitadaGlobal, EmpreitadaGlobal)
KIV_NFSE_DE_CODIGO(StrToEmpreitadaGlobal, TEmpreitadaGlobal, EmpreitadaGlobal)
KIV_NFSE_PARA_CODIGO(VersaoNFSeToStr, TVersaoNFSe, VersaoNFSe)
KIV_NFSE_DE_CODIGO(StrToVersaoNFSe, TVersaoNFSe, VersaoNFSe)
KIV_NFSE_PARA_CODIGO(FreteToStr, TnfseFrete, Frete)
KIV_NFSE_DE_CODIGO(StrToFrete, TnfseFrete, Frete)
KIV_NFSE_PARA_CODIGO(CanhotoToStr, TnfseCanhoto, Canhoto)
KIV_NFSE_DE_CODIGO(StrToCanhoto, TnfseCanhoto, Canhoto)
KIV_NFSE_PARA_CODIGO(RegRecToStr, TRegRec, RegRec)
KIV_NFSE_DE_CODIGO(StrToRegRec, TRegRec, RegRec)
KIV_NFSE_PARA_CODIGO(FrmRecToStr, TFrmRec, FrmRec)
KIV_NFSE_DE_CODIGO(StrToFrmRec, TFrmRec, FrmRec)
KIV_NFSE_PARA_CODIGO(OperacaoToStr, TOperacao, Operacao)
KIV_NFSE_DE_CODIGO(StrToOperacao, TOperacao, Operacao)
KIV_NFSE_PARA_CODIGO(UnidadeToStr, TUnidade, Unidade)
KIV_NFSE_DE_CODIGO(StrToUnidade, TUnidade, Unidade)
KIV_NFSE_PARA_CODIGO(tpConsultaToStr, TtpConsulta, tpConsulta)
KIV_NFSE_DE_CODIGO(StrTotpConsulta, TtpConsulta, tpConsulta)
KIV_NFSE_DE_CODIGO(StrTotpPeriodo, TtpPeriodo, tpPeriodo)
KIV_NFSE_DE_CODIGO(StrTotpRetorno, TtpRetorno, tpRetorno)
KIV_NFSE_PARA_CODIGO(TipoLancamentoToStr, TTipoLancamento, TipoLancamento)
KIV_NFSE_DE_CODIGO(StrToTipoLancamento, TTipoLancamento, TipoLancamento)

KIV_NFSE_PARA_INDEXADO(NaturezaOperacaoToStr, TnfseNaturezaOperacao, NaturezaOperacao)

TnfseNaturezaOperacao StrToNaturezaOperacao(bool& ok, const QString& s)
{
    // This enumeration belongs to the raising kind although its signature carries ok like the
    // other kind. The list has gaps, so being a number is not enough: "15" and "17" are found,
    // "16" raises.
    const auto valor = valorIndexado<TnfseNaturezaOperacao>(s, tabela_NaturezaOperacao::codigos,
                                                            KIV_MENSAGEM(TnfseNaturezaOperacao));
    // Reached only after a match. When the look-up raises, ok keeps whatever the caller had put
    // there, so failure shows as the exception and not as ok being false.
    ok = true;
    return valor;
}

// The national-standard pairs go through the same row look-up, so it is the text that decides and
// not the ordinal. StrTotpImunidade("1") gives timPatrimonio, whose ordinal is 2, because that
// table opens with the empty code and then "0".
KIV_NFSE_PARA_CODIGO(tpEmitToStr, TtpEmit, tpEmit)
KIV_NFSE_DE_CODIGO(StrTotpEmit, TtpEmit, tpEmit)
KIV_NFSE_PARA_CODIGO(OptanteSNToStr, TOptanteSN, OptanteSN)
KIV_NFSE_DE_CODIGO(StrToOptanteSN, TOptanteSN, OptanteSN)
KIV_NFSE_PARA_CODIGO(RegimeApuracaoSNToStr, TRegimeApuracaoSN, RegimeApuracaoSN)
KIV_NFSE_DE_CODIGO(StrToRegimeApuracaoSN, TRegimeApuracaoSN, RegimeApuracaoSN)
KIV_NFSE_PARA_CODIGO(cMotivoToStr, TcMotivo, cMotivo)
KIV_NFSE_DE_CODIGO(StrTocMotivo, TcMotivo, cMotivo)
KIV_NFSE_PARA_CODIGO(mdPrestacaoToStr, TmdPrestacao, mdPrestacao)
KIV_NFSE_DE_CODIGO(StrTomdPrestacao, TmdPrestacao, mdPrestacao)
KIV_NFSE_PARA_CODIGO(vincPrestToStr, TvincPrest, vincPrest)
KIV_NFSE_DE_CODIGO(StrTovincPrest, TvincPrest, vincPrest)
KIV_NFSE_PARA_CODIGO(mecAFComexPToStr, TmecAFComexP, mecAFComexP)
KIV_NFSE_DE_CODIGO(StrTomecAFComexP, TmecAFComexP, mecAFComexP)
KIV_NFSE_PARA_CODIGO(mecAFComexTToStr, TmecAFComexT, mecAFComexT)
KIV_NFSE_DE_CODIGO(StrTomecAFComexT, TmecAFComexT, mecAFComexT)
KIV_NFSE_PARA_CODIGO(MovTempBensToStr, TMovTempBens, MovTempBens)
KIV_NFSE_DE_CODIGO(StrToMovTempBens, TMovTempBens, MovTempBens)
KIV_NFSE_PARA_CODIGO(categToStr, Tcateg, categ)
KIV_NFSE_DE_CODIGO(StrTocateg, Tcateg, categ)
KIV_NFSE_PARA_CODIGO(objetoToStr, Tobjeto, objeto)
KIV_NFSE_DE_CODIGO(StrToobjeto, Tobjeto, objeto)
KIV_NFSE_PARA_CODIGO(categVeicToStr, TcategVeic, categVeic)
KIV_NFSE_DE_CODIGO(StrTocategVeic, TcategVeic, categVeic)
KIV_NFSE_PARA_CODIGO(rodagemToStr, Trodagem, rodagem)
KIV_NFSE_DE_CODIGO(StrTorodagem, Trodagem, rodagem)
KIV_NFSE_PARA_CODIGO(tribISSQNToStr, TtribISSQN, tribISSQN)
KIV_NFSE_DE_CODIGO(StrTotribISSQN, TtribISSQN, tribISSQN)
KIV_NFSE_PARA_CODIGO(tpImunidadeToStr, TtpImunidade, tpImunidade)
KIV_NFSE_DE_CODIGO(StrTotpImunidade, TtpImunidade, tpImunidade)
KIV_NFSE_PARA_CODIGO(tpRetISSQNToStr, TtpRetISSQN, tpRetISSQN)
KIV_NFSE_DE_CODIGO(StrTotpRetISSQN, TtpRetISSQN, tpRetISSQN)
KIV_NFSE_PARA_CODIGO(tpBMToStr, TtpBM, tpBM)
KIV_NFSE_DE_CODIGO(StrTotpBM, TtpBM, tpBM)
KIV_NFSE_PARA_CODIGO(tpSuspToStr, TtpSusp, tpSusp)
KIV_NFSE_DE_CODIGO(StrTotpSusp, TtpSusp, tpSusp)
KIV_NFSE_PARA_CODIGO(CSTToStr, TCST, CST)
KIV_NFSE_DE_CODIGO(StrToCST, TCST, CST)
KIV_NFSE_PARA_CODIGO(NFSeCSTPisToStr, TCSTPis, CSTPis)
KIV_NFSE_DE_CODIGO(StrToNFSeCSTPis, TCSTPis, CSTPis)
KIV_NFSE_PARA_CODIGO(tpRetPisCofinsToStr, TtpRetPisCofins, tpRetPisCofins)
KIV_NFSE_DE_CODIGO(StrTotpRetPisCofins, TtpRetPisCofins, tpRetPisCofins)
KIV_NFSE_PARA_CODIGO(indTotTribToStr, TindTotTrib, indTotTrib)
KIV_NFSE_DE_CODIGO(StrToindTotTrib, TindTotTrib, indTotTrib)
KIV_NFSE_PARA_CODIGO(ambGerToStr, TambGer, ambGer)
KIV_NFSE_DE_CODIGO(StrToambGer, TambGer, ambGer)
KIV_NFSE_PARA_CODIGO(tpEmisToStr, TtpEmis, tpEmis)
KIV_NFSE_DE_CODIGO(StrTotpEmis, TtpEmis, tpEmis)
KIV_NFSE_PARA_CODIGO(procEmiToStr, TprocEmi, procEmi)
KIV_NFSE_DE_CODIGO(StrToprocEmi, TprocEmi, procEmi)
KIV_NFSE_PARA_CODIGO(tpEventoToStr, TtpEvento, tpEvento)
KIV_NFSE_DE_CODIGO(StrTotpEvento, TtpEvento, tpEvento)
KIV_NFSE_PARA_CODIGO(ParamMunicToStr, TParamMunic, ParamMunic)
KIV_NFSE_PARA_CODIGO(NaoNIFToStr, TNaoNIF, NaoNIF)
KIV_NFSE_DE_CODIGO(StrToNaoNIF, TNaoNIF, NaoNIF)

QString tpRetPisCofinsToDescr(TtpRetPisCofins t)
{
    // The enumeration's underlying type is an 8-bit integer, so a cast can bring in a value
    // without a member. As an unsigned index one comparison covers the whole range: the table has
    // ten rows, 0 to 9, and a value of 10 ends in "-".
    const auto i = static_cast<std::size_t>(t);
    // The reference keeps the array type that std::size needs; a plain auto would decay to a
    // pointer and not compile. It can be constexpr because the table has static storage.
    constexpr auto& linhas = tabela_tpRetPisCofins::linhas;
    // The bound is tested before the subscript, so a value past the last row does not read beyond
    // the table. trpcRetido, ordinal 1, picks the second row and gives "PIS/COFINS Retidos".
    return i < std::size(linhas) ? latin(linhas[i].descricao) : QStringLiteral("-");
}

// The table has sixteen rows while the enumeration has seventeen members: teNenhum, ordinal 16,
// lies one past the last row. The description therefore comes from the helper and not from a bare
// subscript.
QString tpEventoToDescr(TtpEvento t)
{
    return descricaoDe<TtpEvento>(t, tabela_tpEvento::linhas);
}

// In this group LocalPrestacao alone uses the rows and the ok flag; the others search the bare
// codes and raise. indFinal and tpOperGovNFSe get just their writing direction from the macros,
// since their readers are written out below.
KIV_NFSE_PARA_CODIGO(LocalPrestacaoToStr, TLocalPrestacao, LocalPrestacao)
KIV_NFSE_DE_CODIGO(StrToLocalPrestacao, TLocalPrestacao, LocalPrestacao)
KIV_NFSE_DE_INDEXADO(StrToLogradouroLocalPrestacaoServico, TLogradouroLocalPrestacaoServico,
                     LogradouroLocalPrestacaoServico)
KIV_NFSE_PARA_INDEXADO(cMotivoEmisTIToStr, TcMotivoEmisTI, cMotivoEmisTI)
KIV_NFSE_DE_INDEXADO(StrTocMotivoEmisTI, TcMotivoEmisTI, cMotivoEmisTI)
KIV_NFSE_DE_INDEXADO(StrToServicoAPIPadraoNacional, TServicoAPIPadraoNacional, ServicoAPIPadraoNacional)
KIV_NFSE_PARA_INDEXADO(IdLocalIncidenciaToStr, TIdLocalIncidencia, IdLocalIncidencia)
KIV_NFSE_DE_INDEXADO(StrToIdLocalIncidencia, TIdLocalIncidencia, IdLocalIncidencia)
KIV_NFSE_PARA_INDEXADO(finNFSeToStr, TfinNFSe, finNFSe)
KIV_NFSE_DE_INDEXADO(StrTofinNFSe, TfinNFSe, finNFSe)
KIV_NFSE_PARA_INDEXADO(indFinalToStr, TindFinal, indFinal)
KIV_NFSE_PARA_INDEXADO(indDestToStr, TindDest, indDest)
KIV_NFSE_DE_INDEXADO(StrToindDest, TindDest, indDest)
KIV_NFSE_PARA_INDEXADO(tipoChaveDFeToStr, TtipoChaveDFe, tipoChaveDFe)
KIV_NFSE_DE_INDEXADO(StrTotipoChaveDFe, TtipoChaveDFe, tipoChaveDFe)
KIV_NFSE_PARA_INDEXADO(tpReeRepResToStr, TtpReeRepRes, tpReeRepRes)
KIV_NFSE_DE_INDEXADO(StrTotpReeRepRes, TtpReeRepRes, tpReeRepRes)
KIV_NFSE_PARA_INDEXADO(tpOperGovNFSeToStr, TtpOperGovNFSe, tpOperGovNFSe)

TindFinal StrToindFinal(const QString& s)
{
    // Only a text that is blank through and through counts as "no": " 1" is still refused.
    bool branco = true;
    // Anything up to U+0020 counts as blank, so tabs and line breaks do as well as spaces. An
    // empty text passes the loop without a step and stays blank. A no-break space lies above that
    // limit and sends the text on to the look-up.
    for (const QChar c : s)
        if (c.unicode() > u' ') {
            branco = false;
            break;
        }
    // This answer has to come before the look-up. The table holds just "1" and "0", so an empty
    // text would raise there, and ifNao is the second member, not the one a zeroed value would
    // give.
    if (branco)
        return TindFinal::ifNao;
    // The text goes in as it came: "1" gives ifSim, "0" gives ifNao, and "2" raises with "Valor
    // string inválido para TindFinal: 2".
    return valorIndexado<TindFinal>(s, tabela_indFinal::codigos, KIV_MENSAGEM(TindFinal));
}

// The form for callers that expect odd input and do not want an exception. StrTotpOperGovNFSe is
// built on it, so both accept the same texts. The empty text is a code of this list, that of
// togNenhum, and does not count as a failure.
bool TryStrTotpOperGovNFSe(const QString& s, TtpOperGovNFSe& saida)
{
    return tentarIndexado(s, saida, tabela_tpOperGovNFSe::codigos);
}

TtpOperGovNFSe StrTotpOperGovNFSe(const QString& s)
{
    // Starts as ordinal 0, togNenhum. That start value does not reach the caller after a failed
    // look-up, because the throw comes before the return.
    TtpOperGovNFSe saida{};
    // tentarIndexado takes no message, so the text is filled in here with the same KIV_MENSAGEM
    // pattern as in the macro-made readers. "5" gives togFornecimentoRecebimento, while "6" raises
    // with "Valor string inválido para TtpOperGovNFSe: 6".
    if (!TryStrTotpOperGovNFSe(s, saida))
        throw EZUDaException(fiscal::detail::fillMessage(KIV_MENSAGEM(TtpOperGovNFSe), s));
    return saida;
}

#undef KIV_NFSE_PARA_CODIGO
#undef KIV_NFSE_DE_CODIGO
#undef KIV_NFSE_PARA_INDEXADO
#undef KIV_NFSE_DE_INDEXADO
#undef KIV_MENSAGEM

} // namespace kiv::fiscal::nfse
