/*
 * Adapts the ABRASF 2.04 provider to the DBSeller service and writes that town layout's additions
 * to the RPS. The writer reuses the base declaration and overrides the groups that differ:
 * service, values, PIS/COFINS, deductions, intermediary, event and foreign address. Most groups
 * are static tables whose rows give the elements in output order and fetch values through the
 * writer, so the deduction being written is passed in the field FDeducao. The webservice class
 * sends the finished message as escaped text, and the provider sets the offered services and
 * shares the version 1 error rule.
 */
#include "fiscal/nfse/providers/dbseller/TZUDaNFSeProviderDBSeller204.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/dbseller/TZUDaNFSeProviderDBSeller.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using T = TZUDaTipoCampo;
using W = TNFSeW_DBSeller204;
using rps::Digitos;
using E = soap::Elemento;

namespace {

// The synchronous batch, the unit call, the batch situation and the plain NFS-e query are not offered.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "e:RecepcionarLoteRps", "", {"return", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "e:ConsultarLoteRps", "", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "e:ConsultarNfsePorFaixa", "", {"return"}},
    {O::ConsultarNFSePorRps, "e:ConsultarNfsePorRps", "", {"return", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSeServicoPrestado, "e:ConsultarNfseServicoPrestado", "", {"return", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "e:ConsultarNfseServicoTomado", "", {"return"}},
    {O::Cancelar, "e:CancelarNfse", "", {"return", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "e:SubstituirNfse", "", {"return"}},
};

// The deduction kinds both ways; the partner professional has no code.
constexpr detail::Linha<TtpDedRed> kDeducoes[] = {
    {TtpDedRed::drMateriais, "1"},         {TtpDedRed::drSubEmpreitada, "2"},      {TtpDedRed::drServicos, "3"},
    {TtpDedRed::drProducaoExt, "4"},       {TtpDedRed::drAlimentacao, "5"},        {TtpDedRed::drReembolso, "6"},
    {TtpDedRed::drRepasseConsorciado, "7"}, {TtpDedRed::drRepassePlanoSaude, "8"}, {TtpDedRed::drOutrasDeducoes, "99"},
};

// Valid only while GerarDeducao is running, the one place that points FDeducao at an item; at any
// other time the pointer is null or unset.
const TDocDeducaoCollectionItem& deducao(W& w) { return *w.FDeducao; }

// The identifier is kept as text but written as an integer; empty text gives 0.
int naoExigibilidade(W& w)
{
    return platform::intOrZero(w.NFSe().Servico.IdentifNaoExigibilidade);
}

// The IBS/CBS group wins over the service's own field. A value of blanks counts as empty, so "  "
// falls back to INDOP, which is returned as it stands, without trimming.
QString indicadorOperacao(W& w)
{
    const QString c = w.NFSe().IBSCBS.cIndOp.trimmed();
    return c.isEmpty() ? w.NFSe().Servico.INDOP : c;
}

// Same precedence as indicadorOperacao: the tax group's class first, the service's cClassTrib when
// that is blank.
QString classificacao(W& w)
{
    const QString c = w.NFSe().IBSCBS.valores.trib.gIBSCBS.cClassTrib.trimmed();
    return c.isEmpty() ? w.NFSe().Servico.cClassTrib : c;
}

// The state of an NF-e key: its first two digits.
QString ufDaChave(const QString& chave) { return CodigoUFToSigla(Digitos(chave).left(2).toInt()); }

// Non-digits are dropped before comparing, so punctuation in the code does not matter. An empty
// code is not equal to 9999999 and counts as domestic.
bool intermediarioExterior(W& w) { return Digitos(w.NFSe().Intermediario.CodigoMunicipio) == QLatin1String("9999999"); }

} // namespace

TZUDaNFSeXWebserviceDBSeller204::TZUDaNFSeXWebserviceDBSeller204(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                                 const QString& AMethod)
    : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
{
    // The three methods excluded below are the rows of kOperacoes whose path is just "return",
    // with no reply element named after it. A row that gains or loses that second name needs the
    // matching change here.
    DocumentoInterno = {QStringLiteral("return")};
    // These replies are what "return" holds, whatever its root.
    FUseOuterXml = AMetodo != TMetodo::tmConsultarNFSePorFaixa && AMetodo != TMetodo::tmConsultarNFSeServicoTomado
                   && AMetodo != TMetodo::tmSubstituirNFSe;
}

// The message as the element's text: every "<", ">" and "&" escaped by the body writer.
QString TZUDaNFSeXWebserviceDBSeller204::Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG)
{
    // Version 1 sends the same "xml" element as CDATA; here the message is plain text content. The
    // header argument is not used.
    return CorpoMensagem(QString::fromLatin1(l.elemento), QStringLiteral("xml"), AMSG, soap::Forma::Texto);
}

QStringList TZUDaNFSeXWebserviceDBSeller204::Namespaces(const LinhaOperacaoWS&)
{
    // Read from the settings of the provider's current environment, not built from the service
    // address as in version 1. No fallback is given here, so the town's table has to supply it.
    return {DeclaracaoNamespace(QStringLiteral("e"), DoAmbiente(*Componente().Provider(), &TWebserviceInfo::NameSpace))};
}

// ---- the RPS --------------------------------------------------------------------------------------

void TNFSeW_DBSeller204::Configuracao()
{
    // The base defaults are loaded first and then selectively replaced, so new settings belong
    // below this call.
    TNFSeW_ABRASFv2::Configuracao();
    TagTomador = QStringLiteral("TomadorServico");
    NrOcorrCodigoPaisTomador = -1;
    NrOcorrCodigoPaisServico = NrOcorrInformacoesComplemetares = 0;
    NrOcorrValorDeducoes = NrOcorrValorIss = NrOcorrAliquota = NrOcorrDescIncond = NrOcorrDescCond = NrOcorrOutrasRet = 1;
    NrOcorrValTotTrib = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
    // GerarServico ties description and town code to the "_2" counters, so changing only the "_1"
    // pair does not affect the rows it writes.
    NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
    NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
    GerarAtividadeEventoAposIncentivoFiscal = true;
}

// The base's declaration, then one "Deducao" per deduction document, in order.
XmlNode TNFSeW_DBSeller204::GerarInfDeclaracaoPrestacaoServico()
{
    // The deductions are added after everything the base wrote. With no deduction documents the
    // base's declaration is returned unchanged; with three, three "Deducao" elements follow it in
    // collection order.
    XmlNode r = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
    const TDocDeducaoCollection& docs = FNFSe.Servico.Valores.DocDeducao;
    for (int i = 0; i < docs.Count(); ++i)
        Anexar(r, GerarDeducao(docs.Items(i)));
    return r;
}

XmlNode TNFSeW_DBSeller204::GerarDeducao(const TDocDeducaoCollectionItem& d)
{
    // The group methods in the table take no arguments and the row values see only the writer, so
    // the item reaches them through this field. The pointer is borrowed: d stays owned by the
    // note's collection.
    FDeducao = &d;
    static constexpr rps::Linha<W> tabela[] = {
        {"TipoDeducao", T::tcStr, 1, 2, nullptr, 0, "#1", "", KIV_VALOR(w.Provider().tpDedRedToStr(deducao(w).tpDedRed))},
        {"DescricaoDeducao", T::tcStr, 1, 150, nullptr, 0, "#1", "", KIV_VALOR(deducao(w).xDescOutDed)},
        {.grupo = &W::GerarDocumentoDeducao},
        {.grupo = &W::GerarFornecedorDeducao},
    };
    XmlNode r = rps::Grupo<W>(*this, CreateElement(QStringLiteral("Deducao")), tabela);
    // Cleared so that no pointer to the item outlives this call; the collection may change before
    // the next one.
    FDeducao = nullptr;
    return r;
}

// The document by what it is: a municipal NFS-e, an NF-e, or another document.
XmlNode TNFSeW_DBSeller204::GerarDocumentoDeducao()
{
    const TDocDeducaoCollectionItem& d = *FDeducao;
    XmlNode r = CreateElement(QStringLiteral("IdentificacaoDocumentoDeducao"));
    // The tests run in order and only one kind is written: an item with both a municipal NFS-e
    // town code and an NF-e key comes out as "IdentificacaoNfse". The tests do not trim, so a
    // blank string counts as filled.
    if (!d.NFSeMun.cMunNFSeMun.isEmpty()) {
        static constexpr rps::Linha<W> nfse[] = {
            {"CodigoMunicipioGerador", T::tcInt, 1, 7, nullptr, 1, "#1", "", KIV_VALOR(deducao(w).NFSeMun.cMunNFSeMun)},
            {"NumeroNfse", T::tcInt, 1, 15, nullptr, 1, "#1", "", KIV_VALOR(deducao(w).NFSeMun.nNFSeMun)},
            {"CodigoVerificacao", T::tcStr, 1, 9, nullptr, 0, "#1", "", KIV_VALOR(deducao(w).NFSeMun.cVerifNFSeMun)},
        };
        r.appendChild(rps::Grupo<W>(*this, CreateElement(QStringLiteral("IdentificacaoNfse")), nfse));
    } else if (!d.chNFe.isEmpty()) {
        // The state is derived from the key rather than from a field of its own: a key starting
        // with 35 gives "SP". The number, in contrast, comes from nDocFisc and not from the key.
        static constexpr rps::Linha<W> nfe[] = {
            {"NumeroNfe", T::tcInt, 1, 9, nullptr, 1, "#1", "", KIV_VALOR(deducao(w).nDocFisc)},
            {"UfNfe", T::tcStr, 2, 2, nullptr, 1, "#1", "", KIV_VALOR(ufDaChave(deducao(w).chNFe))},
            // Its 44 digits as text: as an integer the key overflows and would be dropped.
            {"ChaveAcessoNfe", T::tcStr, 44, 44, nullptr, 0, "#1", "", KIV_VALOR(Digitos(deducao(w).chNFe))},
        };
        r.appendChild(rps::Grupo<W>(*this, CreateElement(QStringLiteral("IdentificacaoNfe")), nfe));
    } else {
        // The last resort, reached when neither town code nor key is filled, so nDoc is what
        // identifies the deduction in that case.
        static constexpr rps::Linha<W> outro[] = {
            {"IdentificacaoDocumento", T::tcStr, 1, 255, nullptr, 1, "#1", "", KIV_VALOR(deducao(w).nDoc)},
        };
        r.appendChild(rps::Grupo<W>(*this, CreateElement(QStringLiteral("OutroDocumento")), outro));
    }
    return r;
}

XmlNode TNFSeW_DBSeller204::GerarFornecedorDeducao()
{
    const TInfoPessoa& f = FDeducao->fornec;
    XmlNode r = CreateElement(QStringLiteral("DadosFornecedor"));
    // A filled NIF alone makes the supplier foreign, and its CPF/CNPJ is then left out even when
    // present. Without a NIF the domestic branch is taken, whatever the country code says.
    if (!f.Identificacao.Nif.isEmpty()) {
        // The country goes out here as the numeric code, unlike "EnderecoExterior", which converts
        // it to letters.
        static constexpr rps::Linha<W> exterior[] = {
            {"NifFornecedor", T::tcStr, 1, 40, nullptr, 0, "#1", "", KIV_VALOR(deducao(w).fornec.Identificacao.Nif)},
            {"CodigoPais", T::tcInt, 1, 4, nullptr, 1, "#1", "", KIV_VALOR(deducao(w).fornec.Endereco.CodigoPais)},
        };
        r.appendChild(rps::Grupo<W>(*this, CreateElement(QStringLiteral("FornecedorExterior")), exterior));
    } else {
        XmlNode id = CreateElement(QStringLiteral("IdentificacaoFornecedor"));
        id.appendChild(GerarCPFCNPJ(f.Identificacao.CpfCnpj));
        r.appendChild(id);
    }
    return r;
}

XmlNode TNFSeW_DBSeller204::GerarServico()
{
    XmlNode r = CreateElement(QStringLiteral("Servico"));
    Anexar(r, GerarValores());
    // With the flag off, "Servico" holds the values group and nothing else, so the IBS/CBS
    // indicators below are skipped too.
    if (!GerarTagServicos)
        return r;
    // Row order is element order, so a new field has to go at its place in the layout and not at
    // the end. Rows that name a &W::NrOcorr member take their occurrence setting from
    // Configuracao; rows with nullptr there carry a fixed one in the next column.
    static constexpr rps::Linha<W> tabela[] = {
        {"IssRetido", T::tcStr, 1, 1, &W::NrOcorrIssRetido, 0, "#20", "Indicador de ISS Retido",
         KIV_VALOR(w.Provider().SituacaoTributariaToStr(n.Servico.Valores.IssRetido))},
        {"ResponsavelRetencao", T::tcStr, 1, 1, &W::NrOcorrRespRetencao, 0, "#21", "Indicador de Responsável pela Retenção",
         KIV_VALOR(w.Provider().ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao))},
        {"ItemListaServico", T::tcStr, 1, 8, &W::NrOcorrItemListaServico, 0, "#29",
         "Código do Item da Lista Prestação de Serviços",
         KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
        {"CodigoCnae", T::tcStr, 1, 9, &W::NrOcorrCodigoCNAE, 0, "#30", "Classificação Nacional de Atividades Econômicas",
         KIV_VALOR(Digitos(n.Servico.CodigoCnae))},
        {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, &W::NrOcorrCodTribMun_1, 0, "#31",
         "Codigo de tributação pelo ISSQN do municipio", KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
        {"CodigoNbs", T::tcStr, 1, 9, &W::NrOcorrCodigoNBS, 0, "#32", "Código IBGE do município", KIV_VALOR(n.Servico.CodigoNBS)},
        {"cIndOp", T::tcStr, 6, 6, nullptr, 1, "#32", "", KIV_VALOR(indicadorOperacao(w))},
        {"cClassTrib", T::tcStr, 6, 6, nullptr, 1, "#32", "", KIV_VALOR(classificacao(w))},
        {"Discriminacao", T::tcStr, 1, 2000, &W::NrOcorrDiscriminacao_2, 0, "#33", "Discriminação do Serviço",
         KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
        {"CodigoMunicipio", T::tcStr, 1, 7, &W::NrOcorrCodigoMunic_2, 0, "#34", "Código IBGE do município",
         KIV_VALOR(Digitos(n.Servico.CodigoMunicipio))},
        {.grupo = &W::GerarCodigoPaisServico},
        {"ExigibilidadeISS", T::tcInt, 0, 0, &W::NrOcorrExigibilidadeISS, 0, "#36", "Indicador da Exigibilidade do ISS",
         KIV_VALOR(w.ExigibilidadeNumerica()), nullptr, &W::NrMinExigISS, &W::NrMaxExigISS},
        {"IdentifNaoExigibilidade", T::tcInt, 1, 4, nullptr, 1, "#36", "Indicador da não Exigibilidade do ISS",
         KIV_VALOR(naoExigibilidade(w))},
        {"MunicipioIncidencia", T::tcInt, 7, 7, &W::NrOcorrMunIncid, 0, "#37", "Municipio de Incidencia",
         KIV_VALOR(n.Servico.MunicipioIncidencia)},
        {"NumeroProcesso", T::tcStr, 1, 30, &W::NrOcorrNumProcesso, 0, "#38", "Número do Processo",
         KIV_VALOR(n.Servico.NumeroProcesso)},
    };
    // Escrever adds the rows to the existing "Servico" element, so they follow "Valores", which
    // was appended first.
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

// The PIS/COFINS situation and withholding: the values' own when set, else the federal taxes'.
XmlNode TNFSeW_DBSeller204::GerarPisCofins()
{
    const TValores& v = FNFSe.Servico.Valores;
    QString cst;
    TtpRetPisCofins retencao{};
    // Situation and withholding are taken together from one source and are not mixed: if CSTPis is
    // set, the withholding comes from the same values even when tribFed holds another.
    if (v.CSTPis != TCSTPis::cstPisVazio) {
        cst = NFSeCSTPisToStr(v.CSTPis);
        retencao = v.tpRetPisCofins;
    } else if (v.tribFed.CST != TCST::cstVazio) {
        cst = CSTToStr(v.tribFed.CST);
        retencao = v.tribFed.tpRetPisCofins;
    } else {
        // With no situation in either place a null node is returned, which GerarValores tests
        // before copying anything; a withholding type without a situation is therefore not
        // written.
        return {};
    }
    // Both go to the values group; the holder is dropped there.
    XmlNode r = CreateElement(QStringLiteral("PisCofins"));
    // The order of these two calls is the order in the final XML, because GerarValores moves the
    // children one by one.
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#15"), QStringLiteral("CSTPisCofins"), 2, 2, 1, cst, QString()));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#15"), QStringLiteral("TpRetPisCofins"), 1, 1, 1, tpRetPisCofinsToStr(retencao),
                      QString()));
    return r;
}

XmlNode TNFSeW_DBSeller204::GerarValores()
{
    XmlNode r = CreateElement(QStringLiteral("Valores"));
#define KIV_V(campo) KIV_VALOR(n.Servico.Valores.campo)
    // The values are split into two tables because the PIS/COFINS pair, which comes from a method
    // and not from a row, belongs between "ValorCsll" and "OutrasRetencoes".
    static constexpr rps::Linha<W> antes[] = {
        {"ValorServicos", T::tcDe2, 1, 15, nullptr, 1, "#13", "Valor do Serviço", KIV_V(ValorServicos)},
        {"ValorDeducoes", T::tcDe2, 1, 15, &W::NrOcorrValorDeducoes, 0, "#14", "Valor das deduções para ISSQN",
         KIV_V(ValorDeducoes)},
        {"ValorPis", T::tcDe2, 1, 15, &W::NrOcorrValorPis, 0, "#15", "Valor do PIS", KIV_V(ValorPis)},
        {"ValorCofins", T::tcDe2, 1, 15, &W::NrOcorrValorCofins, 0, "#16", "Valor do COFINS", KIV_V(ValorCofins)},
        {"ValorInss", T::tcDe2, 1, 15, &W::NrOcorrValorInss, 0, "#17", "Valor do INSS", KIV_V(ValorInss)},
        {"ValorIr", T::tcDe2, 1, 15, &W::NrOcorrValorIr, 0, "#18", "Valor do IR", KIV_V(ValorIr)},
        {"ValorCsll", T::tcDe2, 1, 15, &W::NrOcorrValorCsll, 0, "#19", "Valor do CSLL", KIV_V(ValorCsll)},
    };
    // GerarDescontos is called at its place in the row order, so the discounts land between
    // "Aliquota" and "vReceb".
    static constexpr rps::Linha<W> depois[] = {
        {"OutrasRetencoes", T::tcDe2, 1, 15, &W::NrOcorrOutrasRet, 0, "#23", "Valor de Outras Retenções", KIV_V(OutrasRetencoes)},
        {"ValTotTributos", T::tcDe2, 1, 15, &W::NrOcorrValTotTrib, 0, "#23", "", KIV_V(ValorTotalTributos)},
        {"ValorIss", T::tcDe2, 1, 15, &W::NrOcorrValorIss, 0, "#21", "Valor do Imposto sobre Serviço", KIV_V(ValorIss)},
        {"Aliquota", T::tcDe4, 1, 5, &W::NrOcorrAliquota, 0, "#25", "Alíquota",
         KIV_VALOR(W::NormatizarAliquota(n.Servico.Valores.Aliquota, w.DivAliq100)), &W::FormatoAliq},
        {.lista = &W::GerarDescontos},
        {"vReceb", T::tcDe2, 1, 15, nullptr, 0, "#23", "", KIV_V(ValorRecebido)},
    };
#undef KIV_V
    rps::Escrever<W>(*this, r, antes);
    // When GerarPisCofins returns a null node this step adds nothing and the second table follows
    // the first directly.
    if (XmlNode pc = GerarPisCofins())
        for (XmlNode& f : pc.childElements())
            r.appendChild(f);
    rps::Escrever<W>(*this, r, depois);
    return r;
}

// The base's group followed by the intermediary's address (domestic or foreign) and contacts.
XmlNode TNFSeW_DBSeller204::GerarIntermediario()
{
    XmlNode r = TNFSeW_ABRASFv2::GerarIntermediario();
    // Without an intermediary from the base there is no element to extend, so address and contacts
    // are not written on their own.
    if (!r)
        return r;
#define KIV_I(...) KIV_VALOR(n.Intermediario.__VA_ARGS__)
    // The function in a row's last column decides whether the row applies. Town code 9999999
    // selects NIF, country, postal code, city and region; any other code selects street, number,
    // complement and district. "Cep", "fone" and "email" have no condition. Both sets test the
    // same function, so a row of one set is not written together with a row of the other.
    static constexpr rps::Linha<W> tabela[] = {
        {"Cep", T::tcStr, 1, 8, nullptr, 0, "#1", "", KIV_I(Endereco.CEP)},
        {"xLgr", T::tcStr, 1, 255, nullptr, 0, "#1", "", KIV_I(Endereco.Endereco), nullptr, nullptr, nullptr, nullptr, nullptr,
         [](W& w) { return !intermediarioExterior(w); }},
        {"nro", T::tcStr, 1, 60, nullptr, 0, "#1", "", KIV_I(Endereco.Numero), nullptr, nullptr, nullptr, nullptr, nullptr,
         [](W& w) { return !intermediarioExterior(w); }},
        {"xCpl", T::tcStr, 1, 156, nullptr, 0, "#1", "", KIV_I(Endereco.Complemento), nullptr, nullptr, nullptr, nullptr, nullptr,
         [](W& w) { return !intermediarioExterior(w); }},
        {"xBairro", T::tcStr, 1, 60, nullptr, 0, "#1", "", KIV_I(Endereco.Bairro), nullptr, nullptr, nullptr, nullptr, nullptr,
         [](W& w) { return !intermediarioExterior(w); }},
        {"NIF", T::tcStr, 1, 40, nullptr, 0, "#1", "", KIV_I(Identificacao.Nif), nullptr, nullptr, nullptr, nullptr, nullptr,
         &intermediarioExterior},
        {"cPais", T::tcInt, 1, 4, nullptr, 0, "#1", "", KIV_I(Endereco.CodigoPais), nullptr, nullptr, nullptr, nullptr, nullptr,
         &intermediarioExterior},
        {"cEndPost", T::tcStr, 1, 11, nullptr, 0, "#1", "", KIV_I(Endereco.CEP), nullptr, nullptr, nullptr, nullptr, nullptr,
         &intermediarioExterior},
        {"xCidade", T::tcStr, 1, 60, nullptr, 0, "#1", "", KIV_I(Endereco.xMunicipio), nullptr, nullptr, nullptr, nullptr, nullptr,
         &intermediarioExterior},
        {"xEstProvReg", T::tcStr, 1, 60, nullptr, 0, "#1", "", KIV_I(Endereco.UF), nullptr, nullptr, nullptr, nullptr, nullptr,
         &intermediarioExterior},
        {"fone", T::tcStr, 6, 20, nullptr, 0, "#1", "", KIV_I(Contato.Telefone)},
        {"email", T::tcStr, 1, 80, nullptr, 0, "#1", "", KIV_I(Contato.Email)},
    };
#undef KIV_I
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_DBSeller204::GerarAtividadeEvento()
{
    const TEvento& e = FNFSe.Servico.Evento;
    // The trimmed copies serve only the tests below; the text written is the original, with its
    // surrounding blanks.
    const QString nome = e.xNome.trimmed();
    const QString id = e.idAtvEvt.trimmed();
    if (nome.isEmpty() && id.isEmpty())
        return {};
    XmlNode r = CreateElement(QStringLiteral("Evento"));
    // One of the two elements is written, and the name wins: name "Feira" with id "12" gives
    // "DescricaoEvento" holding "Feira", while a blank name with id "12" gives
    // "IdentificacaoEvento" holding "12".
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#1"), nome.isEmpty() ? QStringLiteral("IdentificacaoEvento")
                                                                     : QStringLiteral("DescricaoEvento"),
                      1, 255, 1, nome.isEmpty() ? e.idAtvEvt : e.xNome, QString()));
    return r;
}

XmlNode TNFSeW_DBSeller204::GerarEnderecoExterior()
{
#define KIV_E(...) KIV_VALOR(n.Tomador.Endereco.__VA_ARGS__)
    // The country code is converted to a two-character abbreviation, which the row's length of
    // exactly 2 requires. City and region come before the street here, so the rows cannot simply
    // follow a domestic address layout.
    static constexpr rps::Linha<W> tabela[] = {
        {"CodigoPais", T::tcStr, 2, 2, nullptr, 0, "#39", "", KIV_VALOR(CodPaisToSiglaISO(n.Tomador.Endereco.CodigoPais))},
        {"cEndPost", T::tcStr, 1, 11, nullptr, 0, "#39", "", KIV_E(CEP)},
        {"xCidade", T::tcStr, 1, 60, nullptr, 0, "#39", "", KIV_E(xMunicipio)},
        {"xEstProvReg", T::tcStr, 1, 60, nullptr, 0, "#39", "", KIV_E(UF)},
        {"xLgr", T::tcStr, 1, 255, nullptr, 0, "#39", "", KIV_E(Endereco)},
        {"nro", T::tcStr, 1, 60, nullptr, 0, "#39", "", KIV_E(Numero)},
        {"xBairro", T::tcStr, 1, 60, nullptr, 0, "#39", "", KIV_E(Bairro)},
    };
#undef KIV_E
    return rps::Grupo<W>(*this, CreateElement(QStringLiteral("EnderecoExterior")), tabela);
}

// ---- the provider ---------------------------------------------------------------------------------

void TZUDaNFSeProviderDBSeller204::Configuracao()
{
    // The base configuration is applied first; everything after it is a deviation from plain
    // ABRASF version 2.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    g.ConsultaPorFaixaPreencherNumNfseFinal = true;
    // Batches go out asynchronously only. This matches kOperacoes, which has no row for the
    // synchronous batch or the unit call, so enabling either flag also needs a row there.
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ServicosDisponibilizados.EnviarLoteSincrono = g.ServicosDisponibilizados.EnviarUnitario = false;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    FConfigAssinar.LoteRps = true;
    FConfigSchemas.Validar = false;
    // The same table is used in all three slots, so a deduction kind keeps one code throughout;
    // drOutrasDeducoes is "99" in each.
    FCodigos.tpDedRed = {kDeducoes, kDeducoes, kDeducoes, {}};
}

// Generates the writer and reader factories the class declares, so both layout classes have to be
// complete types at this point.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderDBSeller204, TNFSeW_DBSeller204, TNFSeR_DBSeller204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDBSeller204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceDBSeller204>(*this, AMetodo);
}

// The criteria inside "ConsultarNfseEnvio" after the issuer, without a page.
void TZUDaNFSeProviderDBSeller204::GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                                            TNFSeParamsResponse& Params)
{
    // The provider element is filled from the configured issuer and not from the query's criteria,
    // so the request is limited to the issuer set up in the component.
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    Response.ArquivoEnvio = soap::Montar(ElementoCom(
        Params.Prefixo + QStringLiteral("ConsultarNfseServicoPrestadoEnvio"), Params.NameSpace,
        {E::Grupo(QStringLiteral("ConsultarNfseEnvio"),
                  {E::Grupo(Params.Prefixo + QStringLiteral("Prestador"), CpfCnpjEInscricao(e.CNPJ, e.InscMun, Params.Prefixo2)),
                   Trecho(Params.Xml)})}));
}

void TZUDaNFSeProviderDBSeller204::ProcessarMensagemErros(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                          const QString& AListTag, const QString& AMessageTag)
{
    // The shared rule decides when to read a list, and this callback supplies the version 2
    // reader. The qualified name is needed: a plain virtual call would re-enter this override
    // without end.
    MensagensDBSeller(raiz, Response, AListTag, [&] {
        TZUDaNFSeProviderABRASFv2::ProcessarMensagemErros(raiz, Response, AListTag, AMessageTag);
    });
}

} // namespace kiv::fiscal::nfse
