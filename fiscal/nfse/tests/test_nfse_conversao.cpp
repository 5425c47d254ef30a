// The NFS-e enumerations' codes both ways: the kind that reports through ok and the kind that raises.
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::fiscal::nfse;
using kiv::fiscal::EZUDaException;

namespace {

// One reading of a code: the ordinal it gives and whether ok came back true.
struct Leitura {
    const char* nome;
    std::function<int(bool&, const QString&)> ler;
    QString texto;
    int ordinal;
    bool ok;
};

template <typename E>
std::function<int(bool&, const QString&)> leitor(E (*f)(bool&, const QString&))
{
    return [f](bool& ok, const QString& s) { return int(f(ok, s)); };
}

TEST(NFSeConversao, CodeToValueReportsThroughOk)
{
    const Leitura casos[] = {
        {"status 4 unknown", leitor(StrToStatusNFSe), "4", int(TStatusNFSe::snNormal), false},
        {"status 3", leitor(StrToStatusNFSe), "3", int(TStatusNFSe::snSubstituido), true},
        {"status with a leading blank", leitor(StrToStatusNFSe), " 1", int(TStatusNFSe::snNormal), false},
        {"status with a trailing blank", leitor(StrToStatusNFSe), "2 ", int(TStatusNFSe::snNormal), false},
        {"emission in small letters", leitor(StrToTipoEmissao), "c", int(TTipoEmissao::teContigenciaNFSe), true},
        {"return kind in small letters", leitor(StrTotpRetorno), "pdf", int(TtpRetorno::trPDF), true},
        {"regime empty", leitor(StrToRegRec), "", int(TRegRec::regNenhum), true},
        {"regime 01 is no code", leitor(StrToRegRec), "01", int(TRegRec::regNenhum), false},
        {"regime 1 is not 01", leitor(StrToRegRec), "1", int(TRegRec::regNenhum), false},
        {"regime 12", leitor(StrToRegRec), "12", int(TRegRec::regMEI), true},
        {"form 02 skipped", leitor(StrToFrmRec), "02", int(TFrmRec::frmNenhum), false},
        {"form 07", leitor(StrToFrmRec), "07", int(TFrmRec::frmFixoMensal), true},
        {"version 3.00 has none", leitor(StrToVersaoNFSe), "3.00", int(TVersaoNFSe::ve100), false},
        {"version 2.04", leitor(StrToVersaoNFSe), "2.04", int(TVersaoNFSe::ve204), true},
        {"unit 8 unknown", leitor(StrToUnidade), "8", int(TUnidade::tuHora), false},
        {"unit 5", leitor(StrToUnidade), "5", int(TUnidade::tuUnidadeMigrada5), true},
        {"operation j", leitor(StrToOperacao), "j", int(TOperacao::toIntermediacao), true},
        {"query 7", leitor(StrTotpConsulta), "7", int(TtpConsulta::tcPorChave), true},
        {"period 2", leitor(StrTotpPeriodo), "2", int(TtpPeriodo::tpCompetencia), true},
        {"posting c", leitor(StrToTipoLancamento), "c", int(TTipoLancamento::tlCancelado), true},
        {"freight 1", leitor(StrToFrete), "1", int(TnfseFrete::tfTomador), true},
        {"stub 3 unknown", leitor(StrToCanhoto), "3", int(TnfseCanhoto::tcNenhum), false},
        {"global contract 2", leitor(StrToEmpreitadaGlobal), "2", int(TEmpreitadaGlobal::EgOutros), true},
        // national standard
        {"event with a capital E", leitor(StrTotpEvento), "E101101", int(TtpEvento::teCancelamento), true},
        {"event", leitor(StrTotpEvento), "e105102", int(TtpEvento::teCancelamentoSubstituicao), true},
        {"event empty", leitor(StrTotpEvento), "", int(TtpEvento::teCancelamento), false},
        {"reason 1 has two digits", leitor(StrTocMotivo), "1", int(TcMotivo::cmDesenquadramento), false},
        {"reason 99", leitor(StrTocMotivo), "99", int(TcMotivo::cmOutros), true},
        {"immunity 0 is the first code", leitor(StrTotpImunidade), "0", int(TtpImunidade::timImunidade), true},
        {"immunity empty", leitor(StrTotpImunidade), "", int(TtpImunidade::timNenhum), true},
        {"link 9", leitor(StrTovincPrest), "9", int(TvincPrest::vpDesconhecido), true},
        {"link 7 unknown", leitor(StrTovincPrest), "7", int(TvincPrest::vpSemVinculo), false},
        {"link 8 unknown", leitor(StrTovincPrest), "8", int(TvincPrest::vpSemVinculo), false},
        {"support P 01", leitor(StrTomecAFComexP), "01", int(TmecAFComexP::mapsNenhum), true},
        {"support T 26", leitor(StrTomecAFComexT), "26", int(TmecAFComexT::matsZPE), true},
        {"support T 00", leitor(StrTomecAFComexT), "00", int(TmecAFComexT::matsDesconhecido), true},
        {"vehicle 10", leitor(StrTocategVeic), "10", int(TcategVeic::cvVeiculoIsento), true},
        {"CST 10 not in the list", leitor(StrToCST), "10", int(TCST::cstVazio), false},
        {"CST 49", leitor(StrToCST), "49", int(TCST::cst49), true},
        {"CST PIS 99", leitor(StrToNFSeCSTPis), "99", int(TCSTPis::cstPis99), true},
        {"CST with a blank", leitor(StrToCST), "01 ", int(TCST::cstVazio), false},
        {"withholding 9", leitor(StrTotpRetPisCofins), "9", int(TtpRetPisCofins::trPisCsllRetidoCofinsNaoRetido), true},
        {"param has no reading, ambGer 2", leitor(StrToambGer), "2", int(TambGer::agSistemaNacional), true},
        {"no NIF 2", leitor(StrToNaoNIF), "2", int(TNaoNIF::tnnNaoExigencia), true},
        {"place of service 3", leitor(StrToLocalPrestacao), "3", int(TLocalPrestacao::lpMunicipio), false},
        {"place of service 2", leitor(StrToLocalPrestacao), "2", int(TLocalPrestacao::lpForaMunicipio), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        bool ok = !c.ok;
        EXPECT_EQ(c.ler(ok, c.texto), c.ordinal);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(NFSeConversao, EmptyTextIsACodeOnlyWhereTheListHasIt)
{
    bool ok = false;
    EXPECT_EQ(StrTomdPrestacao(ok, ""), TmdPrestacao::mpNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrTotpBM(ok, ""), TtpBM::tbNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrTotpSusp(ok, ""), TtpSusp::tsNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCST(ok, ""), TCST::cstVazio);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToNFSeCSTPis(ok, ""), TCSTPis::cstPisVazio);
    EXPECT_TRUE(ok);

    const std::function<int(bool&, const QString&)> semVazio[] = {
        leitor(StrTotpEmit), leitor(StrToOptanteSN), leitor(StrToRegimeApuracaoSN), leitor(StrTocMotivo),
        leitor(StrTovincPrest), leitor(StrTomecAFComexP), leitor(StrTomecAFComexT), leitor(StrToMovTempBens),
        leitor(StrTocateg), leitor(StrToobjeto), leitor(StrTocategVeic), leitor(StrTorodagem),
        leitor(StrTotribISSQN), leitor(StrTotpRetISSQN), leitor(StrTotpRetPisCofins), leitor(StrToindTotTrib),
        leitor(StrToambGer), leitor(StrTotpEmis), leitor(StrToprocEmi), leitor(StrTotpEvento), leitor(StrToNaoNIF),
    };
    for (const auto& ler : semVazio) {
        ok = true;
        EXPECT_EQ(ler(ok, ""), 0);
        EXPECT_FALSE(ok);
    }
}

TEST(NFSeConversao, ValueToCode)
{
    EXPECT_EQ(RegRecToStr(TRegRec::regNenhum), "");
    EXPECT_EQ(RegRecToStr(TRegRec::regSocLiberal), "09");
    EXPECT_EQ(FrmRecToStr(TFrmRec::frmNenhum), "");
    EXPECT_EQ(FrmRecToStr(TFrmRec::frmSimplesNacional), "03");
    EXPECT_EQ(VersaoNFSeToStr(TVersaoNFSe::ve302), "3.02");
    EXPECT_EQ(VersaoNFSeToStr(TVersaoNFSe::ve204), "2.04");
    EXPECT_EQ(UnidadeToStr(TUnidade::tuUnidadeMigrada5), "5");
    EXPECT_EQ(UnidadeToStr(TUnidade::tuQuilo), "7");
    EXPECT_EQ(TipoEmissaoToStr(TTipoEmissao::teContigenciaNFSe), "C");
    EXPECT_EQ(tpConsultaToStr(TtpConsulta::tcPorCodigoVerificacao), "6");
    EXPECT_EQ(TipoLancamentoToStr(TTipoLancamento::tlIsentoImune), "R");
    EXPECT_EQ(OperacaoToStr(TOperacao::toIntermediacao), "J");
    EXPECT_EQ(tpImunidadeToStr(TtpImunidade::timFonogramas), "5");
    EXPECT_EQ(tpImunidadeToStr(TtpImunidade::timNenhum), "");
    EXPECT_EQ(vincPrestToStr(TvincPrest::vpDesconhecido), "9");
    EXPECT_EQ(mecAFComexTToStr(TmecAFComexT::matsRETID), "23");
    EXPECT_EQ(categVeicToStr(TcategVeic::cvMotocicleta), "08");
    EXPECT_EQ(CSTToStr(TCST::cst00), "00");
    EXPECT_EQ(CSTToStr(TCST::cst99), "99");
    EXPECT_EQ(NFSeCSTPisToStr(TCSTPis::cstPis75), "75");
    EXPECT_EQ(tpEventoToStr(TtpEvento::teDesbloqueioPorOficio), "e305103");
    EXPECT_EQ(tpEventoToStr(TtpEvento::teNenhum), "");
    EXPECT_EQ(ParamMunicToStr(TParamMunic::pmRegimesEspeciais), "RegimesEspeciais");
    EXPECT_EQ(cMotivoToStr(TcMotivo::cmOutros), "99");
    EXPECT_EQ(LocalPrestacaoToStr(TLocalPrestacao::lpForaMunicipio), "2");
}

TEST(NFSeConversao, Descriptions)
{
    const std::pair<TtpRetPisCofins, const char*> retencoes[] = {
        {TtpRetPisCofins::trpiscofinscsllNaoRetido, "PIS/COFINS/CSLL Não Retidos"},
        {TtpRetPisCofins::trpcRetido, "PIS/COFINS Retidos"},
        {TtpRetPisCofins::trpcNaoRetido, "PIS/COFINS Não Retidos"},
        {TtpRetPisCofins::trpiscofinscsllRetido, "PIS/COFINS/CSLL Retidos"},
        {TtpRetPisCofins::trpiscofinsRetidocsllNaoRetido, "PIS/COFINS Retidos, CSLL Não Retido"},
        {TtpRetPisCofins::trPisRetidoCofinsCsllNaoRetido, "PIS Retido, COFINS/CSLL Não Retido"},
        {TtpRetPisCofins::trCofinsRetidoPisCsllNaoRetido, "COFINS Retido, PIS/CSLL Não Retido"},
        {TtpRetPisCofins::trCofinsCsllRetidoPisNaoRetido, "PIS Não Retido, COFINS/CSLL Retidos"},
        {TtpRetPisCofins::trCsllRetidoPisCofinsNaoRetido, "PIS/COFINS Não Retidos, CSLL Retido"},
        {TtpRetPisCofins::trPisCsllRetidoCofinsNaoRetido, "COFINS Não Retido, PIS/CSLL Retidos"},
    };
    for (const auto& [valor, texto] : retencoes)
        EXPECT_EQ(tpRetPisCofinsToDescr(valor), QString::fromUtf8(texto));
    EXPECT_EQ(tpRetPisCofinsToDescr(static_cast<TtpRetPisCofins>(10)), "-");

    EXPECT_EQ(tpEventoToDescr(TtpEvento::teCancelamento), "Cancelamento de NFS-e");
    EXPECT_EQ(tpEventoToDescr(TtpEvento::teAnaliseParaCancelamento),
              QString::fromUtf8("Solicitação de Análise Fiscal para Cancelamento de NFS-e"));
    EXPECT_EQ(tpEventoToDescr(TtpEvento::teConfirmacaoTacita), QString::fromUtf8("Confirmação Tácita"));
    EXPECT_EQ(tpEventoToDescr(TtpEvento::teNenhum), "");
}

TEST(NFSeConversao, NatureOfOperationRaisesForAnUnknownCode)
{
    EXPECT_EQ(NaturezaOperacaoToStr(TnfseNaturezaOperacao::noNenhum), "");
    EXPECT_EQ(NaturezaOperacaoToStr(TnfseNaturezaOperacao::no17), "17");
    EXPECT_EQ(NaturezaOperacaoToStr(TnfseNaturezaOperacao::no0), "0");
    EXPECT_EQ(NaturezaOperacaoToStr(TnfseNaturezaOperacao::no991), "991");
    bool ok = false;
    EXPECT_EQ(StrToNaturezaOperacao(ok, ""), TnfseNaturezaOperacao::noNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToNaturezaOperacao(ok, "121"), TnfseNaturezaOperacao::no121);
    EXPECT_EQ(StrToNaturezaOperacao(ok, "18"), TnfseNaturezaOperacao::no18);

    for (const char* ruim : {"16", "01", " 1", "1 "}) {
        SCOPED_TRACE(ruim);
        EXPECT_THROW((void)StrToNaturezaOperacao(ok, QString::fromLatin1(ruim)), EZUDaException);
    }
    try {
        (void)StrToNaturezaOperacao(ok, "16");
        FAIL() << "16 is no code";
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Valor string inválido para TnfseNaturezaOperacao: 16"));
    }
}

// The kind that raises: exact text, letter case included, and the enumeration's own message.
TEST(NFSeConversao, IndexedTablesRaiseWithTheirTypeName)
{
    EXPECT_EQ(StrToindFinal(""), TindFinal::ifNao);
    EXPECT_EQ(StrToindFinal("   "), TindFinal::ifNao);
    EXPECT_EQ(StrToindFinal("\t"), TindFinal::ifNao);
    EXPECT_EQ(StrToindFinal("1"), TindFinal::ifSim);
    EXPECT_EQ(StrToindFinal("0"), TindFinal::ifNao);
    EXPECT_EQ(indFinalToStr(TindFinal::ifSim), "1");
    EXPECT_EQ(indFinalToStr(TindFinal::ifNao), "0");

    EXPECT_EQ(StrTocMotivoEmisTI(""), TcMotivoEmisTI::meNenhum);
    EXPECT_EQ(StrTotpOperGovNFSe(""), TtpOperGovNFSe::togNenhum);
    EXPECT_EQ(StrToServicoAPIPadraoNacional("ConsultarNFSeRPS"), TServicoAPIPadraoNacional::sapnConsultarNFSeRps);
    EXPECT_EQ(StrToServicoAPIPadraoNacional("ObterDANFSE"), TServicoAPIPadraoNacional::sapnObterDANFSE);
    EXPECT_EQ(StrTotipoChaveDFe("9"), TtipoChaveDFe::tcOutro);
    EXPECT_EQ(StrTotpReeRepRes("99"), TtpReeRepRes::trrr99);
    EXPECT_EQ(StrToIdLocalIncidencia("7"), TIdLocalIncidencia::liViaExplorada);
    EXPECT_EQ(StrTofinNFSe("2"), TfinNFSe::fnfsDebito);
    EXPECT_EQ(StrToindDest("1"), TindDest::idTomadorAdquirenteIguais);
    EXPECT_EQ(StrToLogradouroLocalPrestacaoServico("2"), TLogradouroLocalPrestacaoServico::llpPrestador);
    EXPECT_EQ(tpReeRepResToStr(TtpReeRepRes::trrr01), "01");
    EXPECT_EQ(tpOperGovNFSeToStr(TtpOperGovNFSe::togFornecimentoRecebimento), "5");
    EXPECT_EQ(cMotivoEmisTIToStr(TcMotivoEmisTI::meNenhum), "");
    EXPECT_EQ(IdLocalIncidenciaToStr(TIdLocalIncidencia::liLocalImovel), "5");
    EXPECT_EQ(tipoChaveDFeToStr(TtipoChaveDFe::tcCTe), "3");

    struct Falha {
        std::function<void(const QString&)> ler;
        QString texto;
        const char* mensagem;
    };
    const Falha falhas[] = {
        {[](const QString& s) { (void)StrToindFinal(s); }, "2", "Valor string inválido para TindFinal: 2"},
        {[](const QString& s) { (void)StrToindFinal(s); }, " 1", "Valor string inválido para TindFinal:  1"},
        {[](const QString& s) { (void)StrToServicoAPIPadraoNacional(s); }, "ConsultarNFSeRps",
         "Valor string inválido para TServicoAPIPadraoNacional: ConsultarNFSeRps"},
        {[](const QString& s) { (void)StrTotipoChaveDFe(s); }, "4", "Valor string inválido para TtipoChaveDFe: 4"},
        {[](const QString& s) { (void)StrTotpReeRepRes(s); }, "1", "Valor string inválido para TtpReeRepRes: 1"},
        {[](const QString& s) { (void)StrTotpOperGovNFSe(s); }, "6", "Valor string inválido para TtpOperGovNFSe: 6"},
        {[](const QString& s) { (void)StrTocMotivoEmisTI(s); }, "5", "Valor string inválido para TcMotivoEmisTI: 5"},
        {[](const QString& s) { (void)StrToLogradouroLocalPrestacaoServico(s); }, "",
         "Valor string inválido para TLogradouroLocalPrestacaoServico: "},
        {[](const QString& s) { (void)StrToIdLocalIncidencia(s); }, "",
         "Valor string inválido para TIdLocalIncidencia: "},
        {[](const QString& s) { (void)StrTofinNFSe(s); }, "", "Valor string inválido para TfinNFSe: "},
        {[](const QString& s) { (void)StrToindDest(s); }, "", "Valor string inválido para TindDest: "},
        {[](const QString& s) { (void)StrTotipoChaveDFe(s); }, "", "Valor string inválido para TtipoChaveDFe: "},
        {[](const QString& s) { (void)StrTotpReeRepRes(s); }, "", "Valor string inválido para TtpReeRepRes: "},
        {[](const QString& s) { (void)StrToServicoAPIPadraoNacional(s); }, "",
         "Valor string inválido para TServicoAPIPadraoNacional: "},
    };
    for (const auto& f : falhas) {
        SCOPED_TRACE(f.mensagem);
        try {
            f.ler(f.texto);
            ADD_FAILURE() << "no exception";
        } catch (const EZUDaException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(f.mensagem));
        }
    }
}

TEST(NFSeConversao, TryOperationKindLeavesTheOutputAlone)
{
    auto saida = TtpOperGovNFSe::togRecebimentoPag;
    EXPECT_FALSE(TryStrTotpOperGovNFSe("6", saida));
    EXPECT_EQ(saida, TtpOperGovNFSe::togRecebimentoPag);
    EXPECT_TRUE(TryStrTotpOperGovNFSe("5", saida));
    EXPECT_EQ(saida, TtpOperGovNFSe::togFornecimentoRecebimento);
}

// The ordinals are stored in configuration files and index the provider list.
TEST(NFSeConversao, OrdinalsTheFilesRelyOn)
{
    EXPECT_EQ(int(TnfseProvedor::proPadraoNacional), 1);
    EXPECT_EQ(int(TnfseProvedor::proXTRTecnologia), 144); // 145 providers
    EXPECT_EQ(int(TMetodo::tmObterDANFSE), 25);            // 26 operations
    EXPECT_EQ(int(TStatusZUDaNFSe::stNFSEObterDANFSE), 18); // 19 states
    EXPECT_EQ(int(TnfseRegimeEspecialTributacao::retExigibSuspensaAdm), 23);
    EXPECT_EQ(int(TTipoDeducao::tdDeducaoIncentivoFiscal), 14);
    EXPECT_EQ(int(TnfseNaturezaOperacao::noNenhum), 113);
    EXPECT_EQ(int(TLayoutNFSe::lnfsPadraoNacionalv101), 2);
    EXPECT_EQ(int(TAssinaturas::taAssinar), 1);
    EXPECT_EQ(int(TFormatoDiscriminacao::fdJson), 3);
    EXPECT_EQ(int(TmodoEnvio::meUnitario), 3);
    EXPECT_EQ(int(TtpXML::txmlNFSe), 1);
}

TEST(NFSeConversao, ProviderByName)
{
    const std::pair<const char*, TnfseProvedor> casos[] = {
        {"Betha", TnfseProvedor::proBetha},
        {"BETHA", TnfseProvedor::proBetha},
        {"bEtHa", TnfseProvedor::proBetha},
        {"PadraoNacional", TnfseProvedor::proPadraoNacional},
        {"fintelISS", TnfseProvedor::profintelISS},
        {"GENFE", TnfseProvedor::progeNFe},
        {"iiBrasil", TnfseProvedor::proiiBrasil},
        {"XTRTecnologia", TnfseProvedor::proXTRTecnologia},
        {"", TnfseProvedor::proNenhum},
        {" Betha", TnfseProvedor::proNenhum},
        {"Betha ", TnfseProvedor::proNenhum},
        {"proBetha", TnfseProvedor::proNenhum},
        {"Inexistente", TnfseProvedor::proNenhum},
    };
    for (const auto& [nome, provedor] : casos) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(StrToProvedor(QString::fromLatin1(nome)), provedor);
    }
}

} // namespace
