/*
 * Extends the ABRASF version 1 writer and reader with foreign trade, total tax burden, IBS/CBS and
 * foreign customer addresses. The overrides call the inherited method and then add to its result,
 * except that a foreign address replaces the inherited one in the writer. Writer and reader mirror
 * each other: a group placed under "Servico" or "Valores" on one side is looked for there on the
 * other, so a tag must be moved or renamed in both. All of them work on the shared FNFSe, and
 * optional groups appear only when a value shows they are in use.
 */
#include "fiscal/nfse/providers/ginfes/TNFSeGinfes.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/IniComercioTributos.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;

namespace {

// Strictly greater than zero, so zero and negative amounts both count as not given. This test
// decides whether several optional groups are written.
bool positivo(const Decimal& d) { return d > Decimal(); }

// A customer whose country is Brazil, or not given, has a Brazilian address.
bool exterior(const TEndereco& e) { return e.CodigoPais != 0 && e.CodigoPais != 1058; }

// A code the layout writes with two digits, read also when the town wrote one.
template <typename E>
E codigoDoisDigitos(const QString& s, E (*conversao)(bool&, const QString&), bool& ok)
{
    // The text is tried as received first. If "1" is refused, "01" is tried; longer or empty text
    // gets no second attempt. The returned value means something only when ok is true.
    E v = conversao(ok, s);
    if (!ok && s.size() == 1)
        v = conversao(ok, QLatin1Char('0') + s);
    return v;
}

} // namespace

void TNFSeW_Ginfes::Configuracao()
{
    // Runs before the assignments below so that they override the inherited settings.
    TNFSeW_ABRASFv1::Configuracao();
    NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
    // Division of the rate by 100 stays on unless the "NaoDividir100" parameter is present.
    DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
    setPrefixoPadrao(QStringLiteral("ns4"));
    GerarTagTomadorMesmoVazia = true;
    // An issuer of the Simples Nacional always states its rate.
    if (FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim)
        NrOcorrAliquota = 1;
}

XmlNode TNFSeW_Ginfes::GerarServico()
{
    XmlNode r = TNFSeW_ABRASFv1::GerarServico();
    const TDadosServico& s = FNFSe.Servico;
    // Appended after what the inherited method wrote, so it follows the base fields inside
    // "Servico".
    Campo(r, T::tcStr, QStringLiteral("CodigoNbs"), 1, 9, 0, Digitos(s.CodigoNBS), QStringLiteral("Código NBS"));
    const TComExterior& c = s.comExt;
    // The amount in foreign currency decides for the whole group: at zero, none of the other
    // foreign trade data is written even if filled in.
    if (positivo(c.vServMoeda)) {
        XmlNode g = Grupo(QStringLiteral("comExt"));
        Campo(g, T::tcStr, QStringLiteral("mdPrestacao"), 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
        Campo(g, T::tcStr, QStringLiteral("vincPrest"), 1, 1, 1, vincPrestToStr(c.vincPrest));
        Campo(g, T::tcInt, QStringLiteral("tpMoeda"), 3, 3, 1, c.tpMoeda);
        Campo(g, T::tcDe2, QStringLiteral("vServMoeda"), 1, 15, 1, QVariant::fromValue(c.vServMoeda));
        Campo(g, T::tcStr, QStringLiteral("mecAFComexP"), 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
        Campo(g, T::tcStr, QStringLiteral("mecAFComexT"), 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
        Campo(g, T::tcStr, QStringLiteral("movTempBens"), 1, 1, 1, MovTempBensToStr(c.movTempBens));
        // The two document numbers are optional, while the fields around them are mandatory once
        // the group exists.
        Campo(g, T::tcStr, QStringLiteral("nDI"), 1, 12, 0, c.nDI);
        Campo(g, T::tcStr, QStringLiteral("nRE"), 1, 12, 0, c.nRE);
        Campo(g, T::tcInt, QStringLiteral("mdic"), 1, 1, 1, c.mdic);
        r.appendChild(g);
    }
    return r;
}

XmlNode TNFSeW_Ginfes::GerarValores()
{
    XmlNode r = TNFSeW_ABRASFv1::GerarValores();
    const TValores& v = FNFSe.Servico.Valores;
    const TtotTrib& t = v.totTrib;
    // At least one total percentage has to be positive for "trib" to exist, and the federal
    // PIS/COFINS data sits inside it, so a CST alone does not bring the group out.
    if (positivo(t.pTotTribFed) || positivo(t.pTotTribEst) || positivo(t.pTotTribMun) || positivo(t.pTotTribSN)) {
        XmlNode trib = Grupo(QStringLiteral("trib"));
        const TtribFed& f = v.tribFed;
        if (f.CST != TCST::cstVazio) {
            XmlNode fed = Grupo(QStringLiteral("tribFed"));
            XmlNode pc = Grupo(QStringLiteral("piscofins"));
            Campo(pc, T::tcStr, QStringLiteral("CST"), 2, 2, 1, CSTToStr(f.CST));
            // For these two situations the rates must appear even when zero. CST 06 with every
            // amount at zero still writes both rates, while a CST outside the pair with all zeros
            // writes nothing but the CST.
            const bool obrigatorias = f.CST == TCST::cst04 || f.CST == TCST::cst06;
            const bool valores = positivo(f.vBCPisCofins) || positivo(f.pAliqPis) || positivo(f.pAliqCofins)
                                 || positivo(f.vPis) || positivo(f.vCofins);
            if (valores || obrigatorias) {
                Campo(pc, T::tcDe2, QStringLiteral("vBCPisCofins"), 1, 15, 0, QVariant::fromValue(f.vBCPisCofins));
                Campo(pc, T::tcDe2, QStringLiteral("pAliqPis"), 1, 5, obrigatorias ? 1 : 0,
                      QVariant::fromValue(f.pAliqPis));
                Campo(pc, T::tcDe2, QStringLiteral("pAliqCofins"), 1, 5, obrigatorias ? 1 : 0,
                      QVariant::fromValue(f.pAliqCofins));
                Campo(pc, T::tcDe2, QStringLiteral("vPis"), 1, 15, 0, QVariant::fromValue(f.vPis));
                Campo(pc, T::tcDe2, QStringLiteral("vCofins"), 1, 15, 0, QVariant::fromValue(f.vCofins));
                Campo(pc, T::tcStr, QStringLiteral("tpRetPisCofins"), 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins));
            }
            fed.appendChild(pc);
            trib.appendChild(fed);
        }
        XmlNode tot = Grupo(QStringLiteral("totTrib"));
        // The two forms exclude each other. With only pTotTribSN at 6.00, that single field is
        // written; with pTotTribFed at 13.45 as well, the three-part form is used and the Simples
        // percentage is left out. In that form all three parts are mandatory, zeros included.
        if (!positivo(t.pTotTribFed) && !positivo(t.pTotTribEst) && !positivo(t.pTotTribMun)) {
            Campo(tot, T::tcDe2, QStringLiteral("pTotTribSN"), 1, 5, 1, QVariant::fromValue(t.pTotTribSN));
        } else {
            XmlNode p = Grupo(QStringLiteral("pTotTrib"));
            Campo(p, T::tcDe2, QStringLiteral("pTotTribFed"), 1, 5, 1, QVariant::fromValue(t.pTotTribFed));
            Campo(p, T::tcDe2, QStringLiteral("pTotTribEst"), 1, 5, 1, QVariant::fromValue(t.pTotTribEst));
            Campo(p, T::tcDe2, QStringLiteral("pTotTribMun"), 1, 5, 1, QVariant::fromValue(t.pTotTribMun));
            tot.appendChild(p);
        }
        trib.appendChild(tot);
        r.appendChild(trib);
    }
    // Any one of these signs is enough: a recipient name, a property code, a property postal code
    // at home or abroad, or a CST other than the enumeration's default. The group goes inside
    // "Valores", where LerValores looks for it.
    const TIBSCBSDPS& i = FNFSe.IBSCBS;
    if (!i.dest.xNome.isEmpty() || !i.imovel.cCIB.isEmpty() || !i.imovel.ender.CEP.isEmpty()
        || !i.imovel.ender.endExt.cEndPost.isEmpty() || i.valores.trib.gIBSCBS.CST != TCSTIBSCBS{})
        Anexar(r, GerarIBSCBSDPS(i));
    return r;
}

XmlNode TNFSeW_Ginfes::GerarValoresIBSCBS(const Tvalorestrib& valores)
{
    return GerarValoresIBSCBSComIncidencia(valores);
}

XmlNode TNFSeW_Ginfes::GerarEnderecoTomador()
{
    const TEndereco& e = FNFSe.Tomador.Endereco;
    // An unset country counts as Brazil, so such customers keep the inherited address layout.
    if (!exterior(e))
        return TNFSeW_ABRASFv1::GerarEnderecoTomador();
    // A foreign address without its street line yields a null node instead of a partly filled
    // group.
    if (e.Endereco.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("EnderecoExterior"));
    // The country code is converted on the way out and converted back by LerEnderecoTomador. The
    // domestic fields are reused: CEP holds the foreign postal code and UF the province or region.
    Campo(r, T::tcInt, QStringLiteral("CodigoPais"), 4, 4, 0, CodPaisToCodISONum(e.CodigoPais));
    Campo(r, T::tcStr, QStringLiteral("EnderecoCompletoExterior"), 1, 255, 0, e.Endereco);
    Campo(r, T::tcStr, QStringLiteral("cEndPost"), 1, 11, 1, e.CEP);
    Campo(r, T::tcStr, QStringLiteral("xCidade"), 1, 60, 1, e.xMunicipio);
    Campo(r, T::tcStr, QStringLiteral("xEstProvReg"), 1, 60, 1, e.UF);
    return r;
}

// ---- reading ----

void TNFSeR_Ginfes::LerServico(const XmlNode& no)
{
    // The inherited part is read first; the early returns below therefore skip only this layout's
    // additions.
    TNFSeR_ABRASFv1::LerServico(no);
    const XmlNode s = Filho(no, "Servico");
    if (!s)
        return;
    FNFSe.Servico.CodigoNBS = Texto(s, "CodigoNbs");
    const XmlNode g = Filho(s, "comExt");
    if (!g)
        return;
    TComExterior& c = FNFSe.Servico.comExt;
    // One flag serves all the conversions. Each call sets it before it is tested, and a code that
    // is missing or unknown leaves the field at its previous value.
    bool ok = false;
    // Each code read as the layout writes it (vincPrest "9" is the one of an unknown link).
    if (const TmdPrestacao v = StrTomdPrestacao(ok, Texto(g, "mdPrestacao")); ok)
        c.mdPrestacao = v;
    if (const TvincPrest v = StrTovincPrest(ok, Texto(g, "vincPrest")); ok)
        c.vincPrest = v;
    c.tpMoeda = Int(g, "tpMoeda");
    c.vServMoeda = Dec(g, "vServMoeda");
    // This field and the next are written with two digits, so a single digit is retried with a
    // leading zero.
    if (const TmecAFComexP v = codigoDoisDigitos(Texto(g, "mecAFComexP"), &StrTomecAFComexP, ok); ok)
        c.mecAFComexP = v;
    if (const TmecAFComexT v = codigoDoisDigitos(Texto(g, "mecAFComexT"), &StrTomecAFComexT, ok); ok)
        c.mecAFComexT = v;
    if (const TMovTempBens v = StrToMovTempBens(ok, Texto(g, "movTempBens")); ok)
        c.movTempBens = v;
    c.nDI = Texto(g, "nDI");
    c.nRE = Texto(g, "nRE");
    c.mdic = Int(g, "mdic");
}

void TNFSeR_Ginfes::LerValores(const XmlNode& no)
{
    TNFSeR_ABRASFv1::LerValores(no);
    const XmlNode v = Filho(no, "Valores");
    if (!v)
        return;
    TtotTrib& t = FNFSe.Servico.Valores.totTrib;
    if (const XmlNode tot = Filho(Filho(v, "trib"), "totTrib")) {
        t.pTotTribSN = Dec(tot, "pTotTribSN");
        // The three percentages are touched only when their group is present, matching the writer,
        // which sends either this group or pTotTribSN.
        if (const XmlNode p = Filho(tot, "pTotTrib")) {
            t.pTotTribFed = Dec(p, "pTotTribFed");
            t.pTotTribEst = Dec(p, "pTotTribEst");
            t.pTotTribMun = Dec(p, "pTotTribMun");
        }
    }
    // The same node is read twice, because it fills both the declared data in FNFSe.IBSCBS and the
    // data of the issued note in infNFSe.
    if (const XmlNode i = Filho(v, "IBSCBS")) {
        LerIBSCBSDPS(i, FNFSe.IBSCBS);
        LerIBSCBSNFSe(i, FNFSe.infNFSe.IBSCBS);
    }
}

void TNFSeR_Ginfes::LerEnderecoTomador(const XmlNode& no)
{
    // The domestic address is read first, and the foreign group overwrites it only when present.
    TNFSeR_ABRASFv1::LerEnderecoTomador(no);
    const XmlNode e = Filho(no, "EnderecoExterior");
    if (!e)
        return;
    TEndereco& d = FNFSe.Tomador.Endereco;
    d.CodigoPais = CodISONumToCodPais(Int(e, "CodigoPais"));
    d.Endereco = Texto(e, "EnderecoCompletoExterior");
    d.CEP = Texto(e, "cEndPost");
    d.xMunicipio = Texto(e, "xCidade");
    d.UF = Texto(e, "xEstProvReg");
}

void TNFSeR_Ginfes::LerINIValores(const platform::IniFile& Ini)
{
    // Foreign trade data goes to Servico.comExt, apart from the values. Federal taxes and totals
    // are loaded after the inherited values, so they prevail where both set the same field.
    LerIniComercioExterior(Ini, FNFSe.Servico.comExt);
    TNFSeR_ABRASFv1::LerINIValores(Ini);
    LerIniTributosFederaisETotais(Ini, FNFSe.Servico.Valores);
}

} // namespace kiv::fiscal::nfse
