/*
 * Adapts the ABRASF version 2 provider to the Giss 2.04 layout, with its own writer, reader and
 * web service client. The writer extends the base's XML with foreign trade, taxes and the IBS/CBS
 * group, and the reader fills FNFSe from the service's XML or from the INI form. Prefixes are
 * shared state in FConfigMsgDados, so each Preparar method sets the ones its message needs before
 * it calls the base. The emission, range query and substitution messages are then changed after
 * the base has built them, moving elements between the message's namespace and the types'. That
 * must come before signing, because a signature covers the namespaces too.
 */
#include "fiscal/nfse/providers/giss/TZUDaNFSeProviderGiss.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/IniComercioTributos.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

#include "platform/xml/XmlDocument.h"

#include <libxml/tree.h>

#include <functional>

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {

// The base of the Giss namespaces, when the municipality's table gives none (its paths are fixed).
constexpr const char* kBaseGiss = "http://www.giss.com.br";

// The action is derived from the namespace, so a namespace taken from the municipality's table
// changes both together.
FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    f.acao = f.uri + QLatin1Char('/');
    return f;
}

// The value must have no slash at its end, since the callers add one before the file name.
QString baseGiss(IZUDaNFSeXProvider& p) { return DoAmbiente(p, &TWebserviceInfo::XMLNameSpace, QString::fromLatin1(kBaseGiss)); }
// The RPS, the emission and the substitution all take the types' namespace from here, so that
// their elements agree.
QString tipos(IZUDaNFSeXProvider& p) { return baseGiss(p) + QStringLiteral("/tipos-v2_04.xsd"); }

} // namespace

class TZUDaNFSeXWebserviceGiss204 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    // The call's form is worked out before the base is constructed, which is why it comes from a
    // free function that needs only the owner.
    TZUDaNFSeXWebserviceGiss204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoesAbrasf2, o, m, url, metodo)
    {
    }
};

// The overrides that extend a group call the base first and append to the node it returns, so the
// additions follow the base's elements in the XML. Moving an append changes the order of the
// elements sent.
class TNFSeW_Giss204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    using T = TZUDaTipoCampo;

    void Configuracao() override
    {
        // The base's settings come first; those below replace them.
        TNFSeW_ABRASFv2::Configuracao();
        // GerarCodigoPaisServico passes this on as the element's occurrence: 0 lets it be left
        // out, where 1 asks for it even without a value.
        NrOcorrCodigoPaisServico = 0;
        NrOcorrCodigoPaisTomador = -1;
        // The description and the town code have two settings each, which belong together: the
        // first is set to -1 and the second to 1, and a change to one needs a look at the other.
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
        NrOcorrExigibilidadeISS = 1;
        TagTomador = QStringLiteral("TomadorServico");
    }

    // The version 2 group and, for a service paid in another currency, the foreign-trade group.
    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarServico();
        const TComExterior& c = FNFSe.Servico.comExt;
        // The amount in foreign currency is what marks a foreign-trade service. At zero the base's
        // node goes back unchanged, even if other fields of the group are filled.
        if (!(c.vServMoeda > Decimal()))
            return r;
        XmlNode g = Grupo(QStringLiteral("comExt"));
        // The three numbers in each call are the shortest and longest length and the occurrence.
        // Only the nDI and nRE fields have occurrence 0 and may be missing.
        Campo(g, T::tcStr, QStringLiteral("mdPrestacao"), 1, 1, 1, rps::qv(mdPrestacaoToStr(c.mdPrestacao)));
        Campo(g, T::tcStr, QStringLiteral("vincPrest"), 1, 1, 1, rps::qv(vincPrestToStr(c.vincPrest)));
        Campo(g, T::tcInt, QStringLiteral("tpMoeda"), 3, 3, 1, rps::qv(c.tpMoeda));
        Campo(g, T::tcDe2, QStringLiteral("vServMoeda"), 1, 15, 1, rps::qv(c.vServMoeda));
        Campo(g, T::tcStr, QStringLiteral("mecAFComexP"), 2, 2, 1, rps::qv(mecAFComexPToStr(c.mecAFComexP)));
        Campo(g, T::tcStr, QStringLiteral("mecAFComexT"), 2, 2, 1, rps::qv(mecAFComexTToStr(c.mecAFComexT)));
        Campo(g, T::tcStr, QStringLiteral("movTempBens"), 1, 1, 1, rps::qv(MovTempBensToStr(c.movTempBens)));
        Campo(g, T::tcStr, QStringLiteral("nDI"), 1, 12, 0, rps::qv(c.nDI));
        Campo(g, T::tcStr, QStringLiteral("nRE"), 1, 12, 0, rps::qv(c.nRE));
        Campo(g, T::tcInt, QStringLiteral("mdic"), 1, 1, 1, rps::qv(c.mdic));
        r.appendChild(g);
        return r;
    }

    // The version 2 values, then the federal taxes and totals, then the IBS/CBS group.
    XmlNode GerarValores() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarValores();
        const TValores& v = FNFSe.Servico.Valores;
        const bool cstFederal = v.tribFed.CST != TCST::cstVazio;
        // Either CST is enough to open the group. With only the IBS/CBS one set, "tribFed" goes in
        // without content and the totals still follow it.
        if (cstFederal || FNFSe.IBSCBS.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum) {
            XmlNode trib = Grupo(QStringLiteral("trib"));
            XmlNode fed = Grupo(QStringLiteral("tribFed"));
            if (cstFederal)
                fed.appendChild(GerarPisCofins(v.tribFed));
            trib.appendChild(fed);
            trib.appendChild(GerarTotTrib(v.totTrib));
            r.appendChild(trib);
        }
        // The group is a sibling of "trib" and not a child; LerValores looks for it in the same
        // place.
        if (TemIBSCBS())
            r.appendChild(GerarIBSCBSDPS(FNFSe.IBSCBS));
        return r;
    }

    // The IBS/CBS values with the place of incidence, reduction and base.
    XmlNode GerarValoresIBSCBS(const Tvalorestrib& valores) override { return GerarValoresIBSCBSComIncidencia(valores); }

    // The INI form: the foreign trade before the values, the federal and total taxes and the IBS/CBS group after.
    void GerarINIValores(platform::IniFile& Ini) override
    {
        // The order of these calls is the one LerINIValores follows on the way back.
        GerarIniComercioExterior(Ini, FNFSe.Servico.comExt);
        TNFSeW_ABRASFv2::GerarINIValores(Ini);
        GerarIniTributosFederaisETotais(Ini, FNFSe.Servico.Valores);
        if (TemIBSCBS())
            GerarIniIBSCBS(Ini, FNFSe.IBSCBS);
    }

    // A foreign taker's address also carries its postal code, city and state or province when the CEP is known.
    XmlNode GerarEnderecoExterior() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarEnderecoExterior();
        const TEndereco& e = FNFSe.Tomador.Endereco;
        // The node is tested first, since without one there is nothing to append to. The postal
        // code decides for all three fields: without it the city and the state are left out even
        // when they are known.
        if (!r || e.CEP.isEmpty())
            return r;
        Campo(r, T::tcStr, QStringLiteral("cEndPost"), 1, 11, 1, rps::qv(e.CEP));
        Campo(r, T::tcStr, QStringLiteral("xCidade"), 1, 60, 1, rps::qv(e.xMunicipio));
        Campo(r, T::tcStr, QStringLiteral("xEstProvReg"), 1, 60, 1, rps::qv(e.UF));
        return r;
    }

    // Country codes as the ISO numeric code.
    XmlNode GerarCodigoPaisServico() override
    {
        // The invoice holds its own country code and converts it only on the way out. The reader's
        // paisDoIso is the reverse, so both must change together.
        return AddNode(T::tcInt, QStringLiteral("#35"), QStringLiteral("CodigoPais"), 4, 4, qint16(NrOcorrCodigoPaisServico),
                       rps::qv(CodPaisToCodISONum(FNFSe.Servico.CodigoPais)), QStringLiteral("Código do País"));
    }
    XmlNode GerarCodigoPaisTomadorExterior() override
    {
        // The occurrence is fixed at 0 here; the taker's setting from Configuracao is not
        // consulted.
        return AddNode(T::tcInt, QStringLiteral("#38"), QStringLiteral("CodigoPais"), 4, 4, 0,
                       rps::qv(CodPaisToCodISONum(FNFSe.Tomador.Endereco.CodigoPais)), QStringLiteral("Código do País"));
    }

private:
    // The CST is written in every case, and the rest depends on it. With all amounts at zero a CST
    // other than 04 or 06 ends the group there, without the withholding type; CST 06 with the same
    // zeros still gets both rates, as "0.00".
    XmlNode GerarPisCofins(const TtribFed& t)
    {
        XmlNode g = Grupo(QStringLiteral("piscofins"));
        Campo(g, T::tcStr, QStringLiteral("CST"), 2, 2, 1, rps::qv(CSTToStr(t.CST)));
        const bool aliquotaExigida = t.CST == TCST::cst04 || t.CST == TCST::cst06;
        const Decimal zero;
        // The tests ask for values above zero, so a negative amount counts as absent too.
        const bool semValores = !(t.vBCPisCofins > zero) && !(t.pAliqPis > zero) && !(t.pAliqCofins > zero)
                                && !(t.vPis > zero) && !(t.vCofins > zero);
        if (semValores && !aliquotaExigida)
            return g;
        Campo(g, T::tcDe2, QStringLiteral("vBCPisCofins"), 1, 15, 0, rps::qv(t.vBCPisCofins));
        // the rates a CST 04 or 06 requires are written even at zero
        for (const auto& [tag, aliq] : {std::pair{"pAliqPis", &t.pAliqPis}, std::pair{"pAliqCofins", &t.pAliqCofins}}) {
            // The required rate goes out as ready text, so zero becomes "0.00"; the other branch
            // writes a decimal that may be left out.
            if (aliquotaExigida)
                Campo(g, T::tcStr, QString::fromLatin1(tag), 1, 5, 1, rps::qv(aliq->toFixed(2)));
            else
                Campo(g, T::tcDe2, QString::fromLatin1(tag), 1, 5, 0, rps::qv(*aliq));
        }
        Campo(g, T::tcDe2, QStringLiteral("vPis"), 1, 15, 0, rps::qv(t.vPis));
        Campo(g, T::tcDe2, QStringLiteral("vCofins"), 1, 15, 0, rps::qv(t.vCofins));
        Campo(g, T::tcStr, QStringLiteral("tpRetPisCofins"), 1, 1, 0, rps::qv(tpRetPisCofinsToStr(t.tpRetPisCofins)));
        return g;
    }
    // Writes one of two forms. With 13.45 federal and zero for the other two, "pTotTrib" carries
    // all three percentages and "pTotTribSN" is left out; with all three at zero and pTotTribSN at
    // 6, only "pTotTribSN" is written, as "6.00".
    XmlNode GerarTotTrib(const TtotTrib& t)
    {
        XmlNode g = Grupo(QStringLiteral("totTrib"));
        const Decimal zero;
        if (!(t.pTotTribFed > zero) && !(t.pTotTribEst > zero) && !(t.pTotTribMun > zero)) {
            // written even when it is zero
            Campo(g, T::tcStr, QStringLiteral("pTotTribSN"), 1, 5, 1, rps::qv(t.pTotTribSN.toFixed(2)));
            return g;
        }
        // One percentage above zero brings all three, each with occurrence 1, so the zeros are
        // written as well.
        XmlNode p = Grupo(QStringLiteral("pTotTrib"));
        Campo(p, T::tcDe2, QStringLiteral("pTotTribFed"), 1, 5, 1, rps::qv(t.pTotTribFed));
        Campo(p, T::tcDe2, QStringLiteral("pTotTribEst"), 1, 5, 1, rps::qv(t.pTotTribEst));
        Campo(p, T::tcDe2, QStringLiteral("pTotTribMun"), 1, 5, 1, rps::qv(t.pTotTribMun));
        g.appendChild(p);
        return g;
    }
};

// The country codes back from the ISO numeric code.
class TNFSeR_Giss204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    // The INI form as the writer makes it; each section read only when present.
    void LerINIValores(const platform::IniFile& Ini) override
    {
        // These calls fill the same FNFSe fields the writer's INI form is made from; a section
        // added there needs its reader here.
        LerIniComercioExterior(Ini, FNFSe.Servico.comExt);
        TNFSeR_ABRASFv2::LerINIValores(Ini);
        LerIniTributosFederaisETotais(Ini, FNFSe.Servico.Valores);
        LerIniIBSCBSDPS(Ini, FNFSe.IBSCBS);
    }
    // The base returns the number as the XML has it, which is the ISO code; it is converted before
    // it reaches the invoice.
    int LerCodigoPaisServico(const XmlNode& no) override { return paisDoIso(TNFSeR_ABRASFv2::LerCodigoPaisServico(no)); }
    // The version 2 values, then the municipal, federal and total taxes and the IBS/CBS group.
    void LerValores(const XmlNode& no) override
    {
        // The base fills the ordinary values first. The groups read below then replace some of
        // them, so this call cannot move to the end.
        TNFSeR_ABRASFv2::LerValores(no);
        const XmlNode valores = Filho(no, "Valores");
        TValores& v = FNFSe.Servico.Valores;
        bool ok = false;
        const XmlNode trib = Filho(valores, "trib");
        // Without this group the withholding the base read stays as it is.
        if (const XmlNode m = Filho(trib, "tribMun")) {
            v.tribMun.tribISSQN = StrTotribISSQN(ok, Texto(m, "tribISSQN"));
            // This country comes as an ISO letter code and not as the number used elsewhere in the
            // layout. An empty text leaves the field untouched.
            if (const QString pais = Texto(m, "cPaisResult"); !pais.isEmpty())
                v.tribMun.cPaisResult = SiglaISOToCodPais(pais);
            const XmlNode bm = Filho(m, "BM");
            v.tribMun.nBM = Texto(bm, "nBM");
            v.tribMun.vRedBCBM = Dec(bm, "vRedBCBM");
            v.tribMun.pRedBCBM = Dec(bm, "pRedBCBM");
            const XmlNode susp = Filho(m, "exigSusp");
            v.tribMun.tpSusp = StrTotpSusp(ok, Texto(susp, "tpSusp"));
            v.tribMun.nProcesso = Texto(susp, "nProcesso");
            v.tribMun.tpImunidade = StrTotpImunidade(ok, Texto(m, "tpImunidade"));
            v.tribMun.tpRetISSQN = StrTotpRetISSQN(ok, Texto(m, "tpRetISSQN"));
            v.tribMun.pAliq = Dec(m, "pAliq");
            // Any type other than trNaoRetido counts as withheld. The withheld amount is the whole
            // ISS of the invoice as ValoresNfse holds it at this moment: with 50.00 there it
            // becomes 50.00, and without withholding it becomes zero.
            const bool retido = v.tribMun.tpRetISSQN != TtpRetISSQN::trNaoRetido;
            v.IssRetido = retido ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
            v.ValorIssRetido = retido ? FNFSe.ValoresNfse.ValorIss : Decimal();
        }
        if (const XmlNode f = Filho(trib, "tribFed")) {
            if (const XmlNode pc = Filho(f, "piscofins")) {
                v.tribFed.CST = StrToCST(ok, Texto(pc, "CST"));
                v.tribFed.vBCPisCofins = Dec(pc, "vBCPisCofins");
                v.tribFed.pAliqPis = Dec(pc, "pAliqPis");
                v.tribFed.pAliqCofins = Dec(pc, "pAliqCofins");
                // The amount goes both to the federal group and to the general field, and here a
                // zero replaces what the base read.
                v.tribFed.vPis = v.ValorPis = Dec(pc, "vPis");
                v.tribFed.vCofins = v.ValorCofins = Dec(pc, "vCofins");
                v.tribFed.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(pc, "tpRetPisCofins"));
            }
            v.tribFed.vRetCP = Dec(f, "vRetCP");
            v.tribFed.vRetIRRF = Dec(f, "vRetIRRF");
            v.tribFed.vRetCSLL = Dec(f, "vRetCSLL");
            // The three withholdings reach the general fields only when above zero, so that a zero
            // or missing one does not wipe out the value the base read.
            if (v.tribFed.vRetIRRF > Decimal())
                v.ValorIr = v.tribFed.vRetIRRF;
            if (v.tribFed.vRetCSLL > Decimal())
                v.ValorCsll = v.tribFed.vRetCSLL;
            if (v.tribFed.vRetCP > Decimal())
                v.ValorInss = v.tribFed.vRetCP;
        }
        if (const XmlNode t = Filho(trib, "totTrib")) {
            // Amounts and percentages are both read, although the writer makes only percentages.
            const XmlNode vt = Filho(t, "vTotTrib");
            v.totTrib.vTotTribFed = Dec(vt, "vTotTribFed");
            v.totTrib.vTotTribEst = Dec(vt, "vTotTribEst");
            v.totTrib.vTotTribMun = Dec(vt, "vTotTribMun");
            const XmlNode pt = Filho(t, "pTotTrib");
            v.totTrib.pTotTribFed = Dec(pt, "pTotTribFed");
            v.totTrib.pTotTribEst = Dec(pt, "pTotTribEst");
            v.totTrib.pTotTribMun = Dec(pt, "pTotTribMun");
            const QString ind = Texto(t, "indTotTrib");
            // A missing indicator is read as "1".
            v.totTrib.indTotTrib = StrToindTotTrib(ok, ind.isEmpty() ? QStringLiteral("1") : ind);
            v.totTrib.pTotTribSN = Dec(t, "pTotTribSN");
        }
        if (const XmlNode ibs = Filho(valores, "IBSCBS"))
            LerIBSCBSDPS(ibs, FNFSe.IBSCBS);
    }
    int LerCodigoPaisTomador(const XmlNode& no) override { return paisDoIso(TNFSeR_ABRASFv2::LerCodigoPaisTomador(no)); }

private:
    // Zero or less means no country and gives 0 without a lookup.
    static int paisDoIso(int iso) { return iso > 0 ? CodISONumToCodPais(iso) : 0; }
};

void TZUDaNFSeProviderGiss204::Configuracao()
{
    // The base goes first, so that what follows replaces its values.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    TConfigAssinar& a = FConfigAssinar;
    // The flags cover the RPS on its own as well as the messages around it.
    a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
    a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsGerarNFSe = true;
    a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    TConfigMsgDados& m = FConfigMsgDados;
    m.GerarPrestadorLoteRps = true;
    // The base is resolved once here, so the namespaces set below keep the environment in force
    // when the configuration ran.
    const QString base = baseGiss(*this);
    // Each row ties a message to its schema by pointers to members, so that the namespace and the
    // file name come from one text. A new message needs a row here to get both.
    const struct {
        TDocElement TConfigMsgDados::*mensagem;
        const char* caminho;
        QString TConfigSchemas::*schema;
    } mensagens[] = {
        {&TConfigMsgDados::LoteRps, "enviar-lote-rps-envio", &TConfigSchemas::Recepcionar},
        {&TConfigMsgDados::LoteRpsSincrono, "enviar-lote-rps-sincrono-envio", &TConfigSchemas::RecepcionarSincrono},
        {&TConfigMsgDados::GerarNFSe, "gerar-nfse-envio", &TConfigSchemas::GerarNFSe},
        {&TConfigMsgDados::ConsultarLote, "consultar-lote-rps-envio", &TConfigSchemas::ConsultarLote},
        {&TConfigMsgDados::ConsultarNFSeRps, "consultar-nfse-rps-envio", &TConfigSchemas::ConsultarNFSeRps},
        {&TConfigMsgDados::ConsultarNFSePorFaixa, "consultar-nfse-faixa-envio", &TConfigSchemas::ConsultarNFSePorFaixa},
        {&TConfigMsgDados::ConsultarNFSeServicoPrestado, "consultar-nfse-servico-prestado-envio",
         &TConfigSchemas::ConsultarNFSeServicoPrestado},
        {&TConfigMsgDados::ConsultarNFSeServicoTomado, "consultar-nfse-servico-tomado-envio",
         &TConfigSchemas::ConsultarNFSeServicoTomado},
        {&TConfigMsgDados::CancelarNFSe, "cancelar-nfse-envio", &TConfigSchemas::CancelarNFSe},
        {&TConfigMsgDados::SubstituirNFSe, "substituir-nfse-envio", &TConfigSchemas::SubstituirNFSe},
    };
    for (const auto& k : mensagens) {
        // For example, "gerar-nfse-envio" gives the file "gerar-nfse-envio-v2_04.xsd", and the
        // namespace is the base, a slash and that same name.
        const QString arquivo = QString::fromLatin1(k.caminho) + QStringLiteral("-v2_04.xsd");
        (m.*k.mensagem).xmlns = base + QLatin1Char('/') + arquivo;
        FConfigSchemas.*k.schema = arquivo;
    }
    // The RPS has no row in the table because it lives in the types' namespace and not in a
    // message's.
    m.XmlRps.xmlns = tipos(*this);
    m.DadosCabecalho = GerarCabecalho(base + QStringLiteral("/cabecalho-v2_04.xsd"));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderGiss204, TNFSeW_Giss204, TNFSeR_Giss204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderGiss204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceGiss204>(*this, AMetodo);
}

// The emission without prefixes; every other request with "ns3" on its own elements and "ns4" on the types.
void TZUDaNFSeProviderGiss204::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // The prefixes are cleared at each emission, because an earlier query or cancellation leaves
    // its own in the shared configuration.
    FConfigMsgDados.Prefixo.clear();
    FConfigMsgDados.PrefixoTS.clear();
    TZUDaNFSeProviderABRASFv2::PrepararEmitir(Response);
}

// The prefixes stay set after the request. This holds because every Preparar method here sets its
// own before calling the base, so the order of the requests does not matter; a new one must do the
// same.
void TZUDaNFSeProviderGiss204::PrefixosDasConsultas()
{
    FConfigMsgDados.Prefixo = QStringLiteral("ns3");
    FConfigMsgDados.PrefixoTS = QStringLiteral("ns4");
}

void TZUDaNFSeProviderGiss204::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    PrefixosDasConsultas();
    TZUDaNFSeProviderABRASFv2::PrepararConsultaLoteRps(Response);
}

void TZUDaNFSeProviderGiss204::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    PrefixosDasConsultas();
    TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeporRps(Response);
}

void TZUDaNFSeProviderGiss204::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    PrefixosDasConsultas();
    TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSe(Response);
}

void TZUDaNFSeProviderGiss204::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    PrefixosDasConsultas();
    // The comparison is by address: the provider's own response object means a plain cancellation,
    // and any other object one made for a substitution.
    if (&Response == &CancelaNFSeResponse()) {
        TZUDaNFSeProviderABRASFv2::PrepararCancelaNFSe(Response);
        return;
    }
    // The request a substitution carries is signed in the substitution's namespace, where it is sent: signed in
    // the cancellation's, its signature would not hold inside the substitution.
    TDocElement& cancelar = FConfigMsgDados.CancelarNFSe;
    // The cancellation's namespace is lent out for a single call, so it is kept here to be put
    // back.
    const QString proprio = cancelar.xmlns;
    cancelar.xmlns = FConfigMsgDados.SubstituirNFSe.xmlns;
    try {
        TZUDaNFSeProviderABRASFv2::PrepararCancelaNFSe(Response);
    } catch (...) {
        // It is put back on failure too; otherwise later cancellations would go out in the
        // substitution's namespace.
        cancelar.xmlns = proprio;
        throw;
    }
    cancelar.xmlns = proprio;
}

void TZUDaNFSeProviderGiss204::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    PrefixosDasConsultas();
    TZUDaNFSeProviderABRASFv2::PrepararSubstituiNFSe(Response);
}

// The base's message, the batch's children (or the single RPS's declaration) in the types' namespace; edited
// on the tree before anything is signed.
void TZUDaNFSeProviderGiss204::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // The base leaves the whole message in ArquivoEnvio, and the changes below work on that text.
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosEmitir(Response, Params);
    const QString t = tipos(*this);
    const TmodoEnvio modo = Response.ModoEnvio;
    // The automatic mode is handled as a single RPS, like the unitary one; every other mode is
    // taken as a batch.
    const bool unica = modo == TmodoEnvio::meUnitario || modo == TmodoEnvio::meAutomatico;
    const QStringList elementos = unica ? QStringList{QStringLiteral("InfDeclaracaoPrestacaoServico")}
                                        : QStringList{QStringLiteral("NumeroLote"), QStringLiteral("Prestador"),
                                                      QStringLiteral("QuantidadeRps"), QStringLiteral("ListaRps")};
    QString xml = Response.ArquivoEnvio;
    // Each pass takes the result of the one before. In a batch the four children move to the
    // types' namespace while the element around them stays in the message's.
    for (const QString& e : elementos)
        xml = soap::DeclararNamespacePadrao(xml, e, t);
    Response.ArquivoEnvio = xml;
}

// The range in the message's own namespace ("ns3"), its numbers too; moved on the tree before signing.
void TZUDaNFSeProviderGiss204::GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response,
                                                                 TNFSeParamsResponse& Params)
{
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporFaixa(Response, Params);
    const platform::xml::XmlDocument doc = platform::xml::XmlDocument::parse(Response.ArquivoEnvio);
    // The raw pointer belongs to doc, which must live until the text is written back; the changes
    // are made on its tree.
    xmlNodePtr raiz = doc.root().raw();
    // Walks a list of siblings and goes down into each element. From "Faixa" on, the flag stays
    // true for everything below, so its numbers move too, while elements outside it, such as the
    // provider's identification, keep their namespace.
    const std::function<void(xmlNodePtr, bool)> mover = [&](xmlNodePtr n, bool dentro) {
        for (; n; n = n->next) {
            // Text nodes have no namespace to change.
            if (n->type != XML_ELEMENT_NODE)
                continue;
            // The comparison uses the name without prefix, so it works whatever prefix the base
            // wrote.
            const bool faixa = dentro || xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>("Faixa"));
            if (faixa)
                xmlSetNs(n, raiz->ns);
            mover(n->children, faixa);
        }
    };
    // The walk starts at the root's children, since the root already has the namespace they are
    // given.
    mover(raiz->children, false);
    Response.ArquivoEnvio = QString::fromUtf8(doc.toXml());
}

// The request under the message's prefix, its types under theirs, the town of the configuration.
void TZUDaNFSeProviderGiss204::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p2 = Params.Prefixo2;
    const TInfCancelamento& c = Response.InfCancelamento;
    // The pieces are joined as text in the order they are sent. The series and the verification
    // code come from Params as finished XML, while the number is a plain value and has to be
    // escaped.
    const QString nota = el(p2 + QStringLiteral("Numero"), esc(c.NumeroNFSe)) + Params.Serie + EmitenteComInscricao(p2)
                         + el(p2 + QStringLiteral("CodigoMunicipio"),
                              QString::number(Componente().Configuracoes().Geral().CodigoMunicipio()))
                         + Params.CodigoVerificacao;
    // The second namespace is emptied in a copy, so that the caller's parameters stay as they
    // were.
    TNFSeParamsResponse p = Params;
    p.NameSpace2.clear();
    Response.ArquivoEnvio = PedidoCancelamento(Response, p, Params.Prefixo, nota);
}

// The substituting RPS in the substitution's namespace, its declaration in the types'; edited on the tree before
// the message is signed.
void TZUDaNFSeProviderGiss204::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response,
                                                          TNFSeParamsResponse& Params)
{
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosSubstituiNFSe(Response, Params);
    // The declaration gets its namespace before the text is parsed, so that the tree already has
    // it when the RPS around it is changed.
    const platform::xml::XmlDocument doc = platform::xml::XmlDocument::parse(
        soap::DeclararNamespacePadrao(Response.ArquivoEnvio, QStringLiteral("InfDeclaracaoPrestacaoServico"), tipos(*this)));
    // If the path is not found, the tree is written back without this second change.
    const XmlNode rps = doc.root().childByLocalName(QStringLiteral("SubstituicaoNfse")).childByLocalName(QStringLiteral("Rps"));
    if (rps) {
        // Only the RPS element itself: its declaration keeps the types' namespace of its own.
        const QByteArray uri = FConfigMsgDados.SubstituirNFSe.xmlns.toUtf8();
        // The null prefix makes this a default declaration on the RPS element. The library copies
        // the address, so the local buffer may go; the child elements keep the namespaces they
        // already point to.
        xmlSetNs(rps.raw(), xmlNewNs(rps.raw(), reinterpret_cast<const xmlChar*>(uri.constData()), nullptr));
    }
    Response.ArquivoEnvio = QString::fromUtf8(doc.toXml());
}

} // namespace kiv::fiscal::nfse
