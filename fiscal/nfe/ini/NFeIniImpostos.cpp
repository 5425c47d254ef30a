/*
 * Writes the tax part of one NF-e item as INI sections and reads it back. Each tax group has a
 * table of fields that ties a key to a member and its conversions, and gravarCampos and lerCampos
 * walk those tables in the two directions. The writer picks sections by situation code, base or
 * rate, while the reader goes by the keys or sections it finds, so a change to one set of
 * conditions has to be checked against the other. Both work on entry item - 1 of nfe.Det, and both
 * return early when there is no IBS/CBS data, which is why that part has to stay last.
 */
#include "fiscal/nfe/ini/NFeIniImpostos.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfe/NFeConversao.h"

namespace kiv::fiscal::nfe::ini {

namespace {

// The keys and codes passed in are plain ASCII, so reading them as Latin-1 gives the same
// characters.
QString S(const char* s) { return QString::fromLatin1(s); }
QStringList L(std::initializer_list<const char*> nomes)
{
    QStringList out;
    for (const char* n : nomes)
        out << QString::fromLatin1(n);
    return out;
}
// The test is strict: an amount equal to a default-constructed Decimal, or below it, counts as
// absent, and a group that depends on it is not written.
bool positivo(const Decimal& d) { return d > Decimal(); }

// The sharing and repassing situations, and those the writing conversion leaves empty, go out in
// the texts the reader knows, so they come back as themselves.
QString cstIcmsIni(TCSTIcms v)
{
    // cstIcmsDeTexto compares its input with the texts returned for the eight plain codes, cst01
    // to cst74, so changing one of them changes what can be read as well as what is written. The
    // "part" and "rep" endings keep these situations apart from the plain ones: cstPart10 goes out
    // as "10part", not as "10".
    switch (v) {
    case TCSTIcms::cstPart10: return S("10part");
    case TCSTIcms::cstPart90: return S("90part");
    case TCSTIcms::cstPart20: return S("20part");
    case TCSTIcms::cstRep41: return S("41rep");
    case TCSTIcms::cstRep60: return S("60rep");
    // the writing conversion has no text for these; the reading one knows their codes
    case TCSTIcms::cst01: return S("01");
    case TCSTIcms::cst12: return S("12");
    case TCSTIcms::cst13: return S("13");
    case TCSTIcms::cst14: return S("14");
    case TCSTIcms::cst21: return S("21");
    case TCSTIcms::cst72: return S("72");
    case TCSTIcms::cst73: return S("73");
    case TCSTIcms::cst74: return S("74");
    default: return CSTIcmsToCodigo(v);
    }
}

// One table serves every ICMS situation, with both CST and CSOSN in it. gravarImpostos hands it
// over whole instead of choosing keys by situation as it does for PIS and COFINS.
const Tabela<TICMS>& tabelaICMS()
{
    using G = TICMS;
    // A function-local static is built on the first call and shared afterwards, so callers get a
    // reference to common data. Code that needs a different entry has to change a copy, as
    // lerImpostos does for tabelaII.
    static const Tabela<G> t = {
        codigo("orig", &G::orig, &OrigemMercadoriaToCodigo, &CodigoToOrigemMercadoria, S("0")).alias(L({"Origem"})),
        codigo("CST", &G::CST, &cstIcmsIni, &cstIcmsDeTexto, S("00")),
        codigo("CSOSN", &G::CSOSN, &CSOSNIcmsToCodigo, &CodigoToCSOSNIcms, QString()),
        codigo("modBC", &G::modBC, &DeterminacaoBaseIcmsToStr, &StrToDeterminacaoBaseIcms, S("0")).alias(L({"Modalidade"})),
        decimal("pRedBC", &G::pRedBC).alias(L({"PercentualReducao"})),
        texto("cBenefRBC", &G::cBenefRBC),
        decimal("vBC", &G::vBC).alias(L({"ValorBase"})),
        decimal("pICMS", &G::pICMS).alias(L({"Aliquota"})),
        decimal("vICMS", &G::vICMS).alias(L({"Valor"})),
        decimal("vBCFCP", &G::vBCFCP).alias(L({"ValorBaseFCP"})),
        decimal("pFCP", &G::pFCP).alias(L({"PercentualFCP"})),
        decimal("vFCP", &G::vFCP).alias(L({"ValorFCP"})),
        codigo("modBCST", &G::modBCST, &DeterminacaoBaseIcmsSTToStr, &StrToDeterminacaoBaseIcmsST, S("0")).alias(L({"ModalidadeST"})),
        decimal("pMVAST", &G::pMVAST).alias(L({"PercentualMargemST"})),
        decimal("pRedBCST", &G::pRedBCST).alias(L({"PercentualReducaoST"})),
        decimal("vBCST", &G::vBCST).alias(L({"ValorBaseST"})),
        decimal("pICMSST", &G::pICMSST).alias(L({"AliquotaST"})),
        decimal("vICMSST", &G::vICMSST).alias(L({"ValorST"})),
        decimal("vBCFCPST", &G::vBCFCPST).alias(L({"ValorBaseFCPST"})),
        decimal("pFCPST", &G::pFCPST).alias(L({"PercentualFCPST"})),
        decimal("vFCPST", &G::vFCPST).alias(L({"ValorFCPST"})),
        texto("UFST", &G::UFST),
        decimal("pBCOp", &G::pBCOp),
        decimal("vBCSTRet", &G::vBCSTRet),
        decimal("pST", &G::pST),
        decimal("vICMSSTRet", &G::vICMSSTRet),
        decimal("vBCFCPSTRet", &G::vBCFCPSTRet).alias(L({"ValorBaseFCPSTRes"})),
        decimal("pFCPSTRet", &G::pFCPSTRet).alias(L({"PercentualFCPSTRet"})),
        decimal("vFCPSTRet", &G::vFCPSTRet).alias(L({"ValorFCPSTRet"})),
        codigo("motDesICMS", &G::motDesICMS, &MotivoDesoneracaoICMSToStr, &StrToMotivoDesoneracaoICMS, S("0")),
        decimal("pCredSN", &G::pCredSN),
        decimal("vCredICMSSN", &G::vCredICMSSN),
        decimal("vBCSTDest", &G::vBCSTDest),
        decimal("vICMSSTDest", &G::vICMSSTDest),
        decimal("vICMSDeson", &G::vICMSDeson),
        decimal("vICMSOp", &G::vICMSOp),
        decimal("pDif", &G::pDif),
        decimal("vICMSDif", &G::vICMSDif),
        decimal("pRedBCEfet", &G::pRedBCEfet),
        decimal("vBCEfet", &G::vBCEfet),
        decimal("pICMSEfet", &G::pICMSEfet),
        decimal("vICMSEfet", &G::vICMSEfet),
        decimal("vICMSSubstituto", &G::vICMSSubstituto),
        decimal("vICMSSTDeson", &G::vICMSSTDeson),
        codigo("motDesICMSST", &G::motDesICMSST, &MotivoDesoneracaoICMSToStr, &StrToMotivoDesoneracaoICMS, S("0")),
        decimal("pFCPDif", &G::pFCPDif),
        decimal("vFCPDif", &G::vFCPDif),
        decimal("vFCPEfet", &G::vFCPEfet),
        decimal("adRemICMS", &G::adRemICMS),
        decimal("vICMSMono", &G::vICMSMono),
        decimal("adRemICMSReten", &G::adRemICMSReten),
        decimal("vICMSMonoReten", &G::vICMSMonoReten),
        decimal("vICMSMonoDif", &G::vICMSMonoDif),
        decimal("adRemICMSRet", &G::adRemICMSRet),
        decimal("vICMSMonoRet", &G::vICMSMonoRet),
        decimal("qBCMono", &G::qBCMono),
        decimal("qBCMonoReten", &G::qBCMonoReten),
        decimal("pRedAdRem", &G::pRedAdRem),
        codigo("motRedAdRem", &G::motRedAdRem, &MotRedAdRemToStr, &StrToMotRedAdRem, S("0")),
        decimal("qBCMonoRet", &G::qBCMonoRet),
        decimal("vICMSMonoOp", &G::vICMSMonoOp),
        codigo("indDeduzDeson", &G::indDeduzDeson, &IndicadorExToCodigo, &CodigoToIndicadorEx, QString()),
    };
    return t;
}

const Tabela<TICMSUFDest>& tabelaICMSUFDest()
{
    using G = TICMSUFDest;
    static const Tabela<G> t = {decimal("vBCUFDest", &G::vBCUFDest),     decimal("vBCFCPUFDest", &G::vBCFCPUFDest),
                                decimal("pICMSUFDest", &G::pICMSUFDest), decimal("pICMSInter", &G::pICMSInter),
                                decimal("pICMSInterPart", &G::pICMSInterPart), decimal("vICMSUFDest", &G::vICMSUFDest),
                                decimal("vICMSUFRemet", &G::vICMSUFRemet), decimal("pFCPUFDest", &G::pFCPUFDest),
                                decimal("vFCPUFDest", &G::vFCPUFDest)};
    return t;
}

// Without "CST": read and written apart.
const Tabela<TIPI>& tabelaIPI()
{
    using G = TIPI;
    // The situation is kept out because the reader must convert it first: these keys are read only
    // if that conversion succeeds.
    static const Tabela<G> t = {
        texto("cEnq", &G::cEnq).alias(L({"CodigoEnquadramento"})),
        texto("clEnq", &G::clEnq).alias(L({"ClasseEnquadramento"})),
        texto("CNPJProd", &G::CNPJProd).alias(L({"CNPJProdutor"})),
        texto("cSelo", &G::cSelo).alias(L({"CodigoSeloIPI"})),
        inteiro("qSelo", &G::qSelo).alias(L({"QuantidadeSelos"})),
        decimal("vBC", &G::vBC).alias(L({"ValorBase"})),
        decimal("qUnid", &G::qUnid).alias(L({"Quantidade"})),
        decimal("vUnid", &G::vUnid).alias(L({"ValorUnidade"})),
        decimal("pIPI", &G::pIPI).alias(L({"Aliquota"})),
        decimal("vIPI", &G::vIPI).alias(L({"Valor"})),
    };
    return t;
}

const Tabela<TII>& tabelaII()
{
    using G = TII;
    // The base has to stay the first entry, because lerImpostos replaces the reading names of
    // position 0 in its copy of this table.
    static const Tabela<G> t = {decimal("vBc", &G::vBc).alias(L({"ValorBase"})),
                                decimal("vDespAdu", &G::vDespAdu).alias(L({"ValorDespAduaneiras"})),
                                decimal("vII", &G::vII).alias(L({"ValorII"})), decimal("vIOF", &G::vIOF).alias(L({"ValorIOF"}))};
    return t;
}

// PIS and COFINS: the keys after "CST", all read; the writer picks them by situation.
template <typename G>
Tabela<G> tabelaPisCofins(const char* aliq, Decimal G::*p, const char* valor, Decimal G::*v)
{
    // The order is part of the contract with chavesPisCofins, which refers to these entries by
    // number: 0 base, 1 rate, 2 quantity, 3 rate per quantity, 4 value. Moving or inserting an
    // entry would write the wrong keys with no compile error. Only the rate and the value come in
    // as member pointers, since the other three members have the same names in TPIS and TCOFINS.
    return {decimal("vBC", &G::vBC).alias(L({"ValorBase"})), decimal(aliq, p).alias(L({"Aliquota"})),
            decimal("qBCProd", &G::qBCProd).alias(L({"Quantidade"})),
            decimal("vAliqProd", &G::vAliqProd).alias(L({"ValorAliquota"})), decimal(valor, v).alias(L({"Valor"}))};
}
const Tabela<TPIS>& tabelaPIS()
{
    static const Tabela<TPIS> t = tabelaPisCofins("pPIS", &TPIS::pPIS, "vPIS", &TPIS::vPIS);
    return t;
}
const Tabela<TCOFINS>& tabelaCOFINS()
{
    static const Tabela<TCOFINS> t = tabelaPisCofins("pCOFINS", &TCOFINS::pCOFINS, "vCOFINS", &TCOFINS::vCOFINS);
    return t;
}
// Positions in the table above of the keys each situation writes: those of the group the situation
// takes in the document. The situations 49 to 98 are of the "other operations" group as 99 is, and
// keep their base, rate and value.
std::vector<int> chavesPisCofins(const QString& cst)
{
    // Taxed by value: for "01" the positions 0, 1 and 4 give vBC, pPIS and vPIS in the PIS
    // section, or vBC, pCOFINS and vCOFINS in the COFINS one.
    if (cst == QLatin1String("01") || cst == QLatin1String("02"))
        return {0, 1, 4};
    // Taxed by quantity: qBCProd and vAliqProd take the place of the base and the percentage,
    // followed by the value.
    if (cst == QLatin1String("03"))
        return {2, 3, 4};
    // The comparison is between texts, which agrees with numeric order only while both sides have
    // two digits. The size check keeps out texts such as "5" or "490", which would also sort
    // between "49" and "99".
    if (cst.size() == 2 && cst >= QLatin1String("49") && cst <= QLatin1String("99"))
        return {0, 1, 2, 3, 4};
    // For other codes, such as "04", no position is returned and the section holds only its CST.
    return {};
}

const Tabela<TPISST>& tabelaPISST()
{
    using G = TPISST;
    // The base goes out under "vBc" but has its own list of names for reading, "ValorBase" and
    // "vBC". These are the names lerImpostos looks for when it decides whether to read the
    // section.
    static const Tabela<G> t = {
        decimal("vBc", &G::vBc).lidoComo(L({"ValorBase", "vBC"})),
        decimal("pPis", &G::pPis).alias(L({"AliquotaPerc"})),
        decimal("qBCProd", &G::qBCProd).alias(L({"Quantidade"})),
        decimal("vAliqProd", &G::vAliqProd).alias(L({"AliquotaValor"})),
        decimal("vPIS", &G::vPIS).alias(L({"ValorPISST"})),
        codigo("indSomaPISST", &G::indSomaPISST, &IndSomaPISSTToStr, &StrToIndSomaPISST, QString()),
    };
    return t;
}
const Tabela<TCOFINSST>& tabelaCOFINSST()
{
    using G = TCOFINSST;
    static const Tabela<G> t = {
        decimal("vBC", &G::vBC).lidoComo(L({"ValorBase", "vBC"})),
        decimal("pCOFINS", &G::pCOFINS).alias(L({"AliquotaPerc"})),
        decimal("qBCProd", &G::qBCProd).alias(L({"Quantidade"})),
        decimal("vAliqProd", &G::vAliqProd).alias(L({"AliquotaValor"})),
        decimal("vCOFINS", &G::vCOFINS).alias(L({"ValorCOFINSST"})),
        codigo("indSomaCOFINSST", &G::indSomaCOFINSST, &IndSomaCOFINSSTToStr, &StrToIndSomaCOFINSST, QString()),
    };
    return t;
}

const Tabela<TISSQN>& tabelaISSQN()
{
    using G = TISSQN;
    // cMunFG has a hand-written entry so that a missing key and an empty one are treated alike:
    // both reach inteiroEstrito as an empty text.
    static const Tabela<G> t = {
        decimal("vBC", &G::vBC).lidoComo(L({"ValorBase", "vBC"})),
        decimal("vAliq", &G::vAliq).alias(L({"Aliquota"})),
        decimal("vISSQN", &G::vISSQN).alias(L({"ValorISSQN"})),
        Campo<G>{S("cMunFG"), {}, [](const G& g) { return QString::number(g.cMunFG); },
                 [](G& g, const QString* v) { g.cMunFG = inteiroEstrito(v ? *v : QString()); }}
            .alias(L({"MunicipioFatoGerador"})),
        texto("cListServ", &G::cListServ).alias(L({"CodigoServico"})),
        codigo("cSitTrib", &G::cSitTrib, &ISSQNcSitTribToStr, &StrToISSQNcSitTrib, QString()),
        decimal("vDeducao", &G::vDeducao).alias(L({"ValorDeducao"})),
        decimal("vOutro", &G::vOutro).alias(L({"ValorOutro"})),
        decimal("vDescIncond", &G::vDescIncond).alias(L({"ValorDescontoIncondicional"})),
        decimal("vDescCond", &G::vDescCond).alias(L({"vDescontoCondicional"})),
        decimal("vISSRet", &G::vISSRet).alias(L({"ValorISSRetido"})),
        codigo("indISS", &G::indISS, &IndISSToStr, &StrToIndISS, QString()),
        texto("cServico", &G::cServico),
        inteiro("cMun", &G::cMun),
        inteiro("cPais", &G::cPais, 1058),
        texto("nProcesso", &G::nProcesso),
        codigo("indIncentivo", &G::indIncentivo, &IndIncentivoToCodigo, &CodigoToIndIncentivo, QString()),
    };
    return t;
}

const Tabela<TgIS>& tabelaIS()
{
    using G = TgIS;
    static const Tabela<G> t = {texto("CSTIS", &G::CSTIS), texto("cClassTribIS", &G::cClassTribIS), decimal("vBCIS", &G::vBCIS),
                                decimal("pIS", &G::pIS),   decimal("adRemIS", &G::adRemIS),         texto("uTrib", &G::uTrib),
                                decimal("qTrib", &G::qTrib), decimal("vIS", &G::vIS)};
    return t;
}

const Tabela<TIBSCBS>& tabelaIBSCBS()
{
    using G = TIBSCBS;
    // When writing, CST is not cstNenhum and cClassTrib is not empty at this point, because
    // gravarImpostos returns before using the table in those cases.
    static const Tabela<G> t = {codigoEstrito("CST", &G::CST, &CSTIBSCBSToStr, &StrToCSTIBSCBS),
                                texto("cClassTrib", &G::cClassTrib),
                                codigo("indDoacao", &G::indDoacao, &IndicadorExToCodigo, &CodigoToIndicadorEx, QString())};
    return t;
}

// The rate, its value and the deferral, return and reduction of one IBS/CBS share.
template <typename G>
Tabela<G> tabelaParcela(const char* aliq, Decimal G::*p, const char* valor, Decimal G::*v)
{
    // The entries wrapped in em() belong to nested structures but sit in the table of the share
    // itself, so they go into the same section. The gIBSUF section, for example, holds pIBSUF and
    // vIBSUF together with pDif, vDif, pDevTrib, vDevTrib, pRedAliq and pAliqEfet. G can be any
    // type that has gDif, gDevTrib and gRed members of these types.
    return {decimal(aliq, p), decimal(valor, v),
            em(&G::gDif, decimal("pDif", &TgDif::pDif)), em(&G::gDif, decimal("vDif", &TgDif::vDif)),
            em(&G::gDevTrib, decimal("pDevTrib", &TgDevTrib::pDevTrib)), em(&G::gDevTrib, decimal("vDevTrib", &TgDevTrib::vDevTrib)),
            em(&G::gRed, decimal("pRedAliq", &TgRed::pRedAliq)), em(&G::gRed, decimal("pAliqEfet", &TgRed::pAliqEfet))};
}

// Builds a table for groups made only of decimals, keeping the order of the list. A key paired
// with the wrong member of the same structure still compiles, so the pairs need care.
template <typename G>
Tabela<G> decimais(std::initializer_list<std::pair<const char*, Decimal G::*>> campos)
{
    Tabela<G> out;
    for (const auto& [k, m] : campos)
        out.push_back(decimal(k, m));
    return out;
}

// Defines a function that returns a static table of decimals. It has to be variadic because the
// preprocessor does not treat braces as grouping: the comma inside each {key, member} pair splits
// the arguments, and __VA_ARGS__ joins them again.
#define KIV_TABELA(nome, G, ...)                              \
    const Tabela<G>& nome()                                    \
    {                                                          \
        static const Tabela<G> t = decimais<G>({__VA_ARGS__}); \
        return t;                                              \
    }

// Only groups whose fields are all Decimal can be declared this way. One with a code, a text or a
// date needs a table written out, like tabelaALCZFMCBS.
KIV_TABELA(tabelaGIBSCBS, TgIBSCBS, {"vBC", &TgIBSCBS::vBC}, {"vIBS", &TgIBSCBS::vIBS})
KIV_TABELA(tabelaTribCompraGov, TgTribCompraGov, {"pAliqIBSUF", &TgTribCompraGov::pAliqIBSUF},
           {"vTribIBSUF", &TgTribCompraGov::vTribIBSUF}, {"pAliqIBSMun", &TgTribCompraGov::pAliqIBSMun},
           {"vTribIBSMun", &TgTribCompraGov::vTribIBSMun}, {"pAliqCBS", &TgTribCompraGov::pAliqCBS},
           {"vTribCBS", &TgTribCompraGov::vTribCBS})
KIV_TABELA(tabelaMono, TgIBSCBSMono, {"vTotIBSMonoItem", &TgIBSCBSMono::vTotIBSMonoItem},
           {"vTotCBSMonoItem", &TgIBSCBSMono::vTotCBSMonoItem})
KIV_TABELA(tabelaMonoPadrao, TgMonoPadrao, {"qBCMono", &TgMonoPadrao::qBCMono}, {"adRemIBS", &TgMonoPadrao::adRemIBS},
           {"adRemCBS", &TgMonoPadrao::adRemCBS}, {"vIBSMono", &TgMonoPadrao::vIBSMono}, {"vCBSMono", &TgMonoPadrao::vCBSMono})
KIV_TABELA(tabelaMonoReten, TgMonoReten, {"qBCMonoReten", &TgMonoReten::qBCMonoReten},
           {"adRemIBSReten", &TgMonoReten::adRemIBSReten}, {"vIBSMonoReten", &TgMonoReten::vIBSMonoReten},
           {"adRemCBSReten", &TgMonoReten::adRemCBSReten}, {"vCBSMonoReten", &TgMonoReten::vCBSMonoReten})
KIV_TABELA(tabelaMonoRet, TgMonoRet, {"qBCMonoRet", &TgMonoRet::qBCMonoRet}, {"adRemIBSRet", &TgMonoRet::adRemIBSRet},
           {"vIBSMonoRet", &TgMonoRet::vIBSMonoRet}, {"adRemCBSRet", &TgMonoRet::adRemCBSRet},
           {"vCBSMonoRet", &TgMonoRet::vCBSMonoRet})
KIV_TABELA(tabelaMonoDif, TgMonoDif, {"pDifIBS", &TgMonoDif::pDifIBS}, {"vIBSMonoDif", &TgMonoDif::vIBSMonoDif},
           {"pDifCBS", &TgMonoDif::pDifCBS}, {"vCBSMonoDif", &TgMonoDif::vCBSMonoDif})
KIV_TABELA(tabelaTransfCred, TgTransfCred, {"vIBS", &TgTransfCred::vIBS}, {"vCBS", &TgTransfCred::vCBS})
KIV_TABELA(tabelaEstornoCred, TgEstornoCred, {"vIBSEstCred", &TgEstornoCred::vIBSEstCred},
           {"vCBSEstCred", &TgEstornoCred::vCBSEstCred})
#undef KIV_TABELA

const Tabela<TgIBSUF>& tabelaIBSUF()
{
    // The three shares differ only in the names of their rate and value. tabelaParcela returns a
    // new table on each call, so the static is what keeps it from being rebuilt for each item.
    static const Tabela<TgIBSUF> t = tabelaParcela("pIBSUF", &TgIBSUF::pIBSUF, "vIBSUF", &TgIBSUF::vIBSUF);
    return t;
}
const Tabela<TgIBSMun>& tabelaIBSMun()
{
    static const Tabela<TgIBSMun> t = tabelaParcela("pIBSMun", &TgIBSMun::pIBSMun, "vIBSMun", &TgIBSMun::vIBSMun);
    return t;
}
const Tabela<TgCBS>& tabelaCBS()
{
    static const Tabela<TgCBS> t = tabelaParcela("pCBS", &TgCBS::pCBS, "vCBS", &TgCBS::vCBS);
    return t;
}

const Tabela<TgALCZFMCBS>& tabelaALCZFMCBS()
{
    using G = TgALCZFMCBS;
    // A missing or empty tpALCZFMCBS leaves the member as it was and does not reach the
    // conversion. This differs from competApur in the tables below, which is reset when its key is
    // missing.
    static const Tabela<G> t = {
        Campo<G>{S("tpALCZFMCBS"), {}, [](const G& g) { return TpALCZFMCBSToStr(g.tpALCZFMCBS); },
                 [](G& g, const QString* v) { if (v && !v->isEmpty()) g.tpALCZFMCBS = StrToTpALCZFMCBS(*v); }},
        texto("nProcSuframa", &G::nProcSuframa), decimal("pAliqEfetRegCBS", &G::pAliqEfetRegCBS),
        decimal("vTribRegCBS", &G::vTribRegCBS)};
    return t;
}

const Tabela<TgTribRegular>& tabelaTribRegular()
{
    using G = TgTribRegular;
    static const Tabela<G> t = {
        codigoEstrito("CSTReg", &G::CSTReg, &CSTIBSCBSToStr, &StrToCSTIBSCBS), texto("cClassTribReg", &G::cClassTribReg),
        decimal("pAliqEfetRegIBSUF", &G::pAliqEfetRegIBSUF), decimal("vTribRegIBSUF", &G::vTribRegIBSUF),
        decimal("pAliqEfetRegIBSMun", &G::pAliqEfetRegIBSMun), decimal("vTribRegIBSMun", &G::vTribRegIBSMun),
        decimal("pAliqEfetRegCBS", &G::pAliqEfetRegCBS), decimal("vTribRegCBS", &G::vTribRegCBS)};
    return t;
}

const Tabela<TgAjusteCompet>& tabelaAjusteCompet()
{
    using G = TgAjusteCompet;
    // A missing competApur clears the member to a null QDateTime, so an earlier value does not
    // survive the reading. An empty text is still passed to dataHoraDeIni.
    static const Tabela<G> t = {
        Campo<G>{S("competApur"), {}, [](const G& g) { return dataIni(g.competApur); },
                 [](G& g, const QString* v) { g.competApur = v ? dataHoraDeIni(*v) : QDateTime(); }},
        decimal("vIBS", &G::vIBS), decimal("vCBS", &G::vCBS)};
    return t;
}

const Tabela<TgCredPresOper>& tabelaCredPresOper()
{
    using G = TgCredPresOper;
    // Only the base and the code belong to this section. The IBS and CBS credits nested in the
    // same structure have sections of their own, built with tabelaCredPres.
    static const Tabela<G> t = {decimal("vBCCredPres", &G::vBCCredPres),
                                codigoEstrito("cCredPres", &G::cCredPres, &CCredPresToStr, &StrToCCredPres)};
    return t;
}

// Written: the rate, then the credit when there is one, else the suspended credit; read: all three.
const Tabela<TgIBSCBSCredPres>& tabelaCredPres()
{
    using G = TgIBSCBSCredPres;
    // The two conditions are exact opposites, so one and only one of the value keys is written.
    // With vCredPres 0 and vCredPresCondSus 5 the section gets pCredPres and vCredPresCondSus=5;
    // with 10 and 5 it gets vCredPres=10 and the suspended credit is left out.
    static const Tabela<G> t = {
        decimal("pCredPres", &G::pCredPres),
        decimal("vCredPres", &G::vCredPres).escritoSe([](const G& g) { return positivo(g.vCredPres); }),
        decimal("vCredPresCondSus", &G::vCredPresCondSus).escritoSe([](const G& g) { return !positivo(g.vCredPres); })};
    return t;
}

const Tabela<TCredPresIBSZFM>& tabelaCredPresIBSZFM()
{
    using G = TCredPresIBSZFM;
    static const Tabela<G> t = {
        Campo<G>{S("competApur"), {}, [](const G& g) { return dataIni(g.competApur); },
                 [](G& g, const QString* v) { g.competApur = v ? dataHoraDeIni(*v) : QDateTime(); }},
        codigoEstrito("tpCredPresIBSZFM", &G::tpCredPresIBSZFM, &TpCredPresIBSZFMToStr, &StrToTpCredPresIBSZFM),
        decimal("vCredPresIBSZFM", &G::vCredPresIBSZFM)};
    return t;
}

// Binds the item number once, so that the writer and the reader form section names in the same way
// from a base name alone. The item counts from 1, unlike the index into nfe.Det.
struct Secoes {
    int item;
    QString operator()(const char* base) const { return secaoNumerada(S(base), item, 3); }
};

// The result says that the section exists, not that any key was found in it. Callers use it to
// decide whether to go on to the dependent sections. When the section is missing, g keeps what it
// held.
template <typename G>
bool lerSeExiste(const IniEntrada& in, const QString& sec, G& g, const Tabela<G>& t)
{
    if (!in.existe(sec))
        return false;
    lerCampos(in, sec, g, t);
    return true;
}

// Which sub-groups the situation writes: 1 the main IBS/CBS group, 2 the single-phase one,
// 3 the credit transfer, 4 the competence adjustment; 0 none.
int grupoDaSituacao(const QString& cst, int modelo)
{
    // The model matters only for some codes: "550" gives 1 in model 55 and 0 in any other, while
    // "000" gives 1 whatever the model. Only the writer uses this function; the reader accepts
    // whichever groups are present.
    const bool nfe = modelo == 55;
    if (QStringList{"000", "200", "220", "510"}.contains(cst))
        return 1;
    if (QStringList{"515", "550", "830"}.contains(cst))
        return nfe ? 1 : 0;
    if (cst == QLatin1String("620"))
        return 2;
    if (cst == QLatin1String("800"))
        return nfe ? 3 : 0;
    if (cst == QLatin1String("811"))
        return nfe ? 4 : 0;
    // A code outside the lists is not an error: gravarImpostos still writes the IBSCBS section and
    // goes on to the reversal and presumed credit groups.
    return 0;
}

} // namespace

// Gives callers outside this unit the same texts that the ICMS table writes; cstIcmsDeTexto is the
// way back.
QString textoCSTIcms(TCSTIcms v) { return cstIcmsIni(v); }

TCSTIcms cstIcmsDeTexto(bool& ok, const QString& s)
{
    // The general conversion goes first, and its answer stands whenever it accepts the text. The
    // loop is only a fallback for codes it refuses.
    const TCSTIcms v = CodigoToCSTIcms(ok, s);
    if (ok)
        return v;
    // This list has to match the plain codes spelled out in cstIcmsIni. If the conversion refuses
    // "12", the second pass finds that cstIcmsIni(cst12) is "12", sets ok and returns cst12.
    for (const TCSTIcms c : {TCSTIcms::cst01, TCSTIcms::cst12, TCSTIcms::cst13, TCSTIcms::cst14, TCSTIcms::cst21,
                             TCSTIcms::cst72, TCSTIcms::cst73, TCSTIcms::cst74})
        if (s == cstIcmsIni(c)) {
            ok = true;
            return c;
        }
    // ok is false here, since a true one would have returned above, and v is just what the failed
    // conversion gave back. Callers have to look at ok before using it.
    return v;
}

// The item counts from 1 and must not exceed the number of entries in nfe.Det: item 1 reads entry
// 0, and 0 would ask for entry -1.
void gravarImpostos(IniSaida& out, const TNFe& nfe, int item)
{
    const Secoes sec{item};
    const TImposto& im = nfe.Det.at(item - 1).Imposto;
    // The two ICMS calls have no condition of their own, unlike most groups below, which are
    // tested before gravarCampos is called.
    gravarCampos(out, sec("ICMS"), im.ICMS, tabelaICMS());
    gravarCampos(out, sec("ICMSUFDEST"), im.ICMSUFDest, tabelaICMSUFDest());
    // cEnq decides for the whole group: when it is empty, neither the CST nor the amounts of the
    // IPI are written.
    if (!im.IPI.cEnq.isEmpty()) {
        out.gravar(sec("IPI"), S("CST"), CSTIPIToStr(im.IPI.CST));
        gravarCampos(out, sec("IPI"), im.IPI, tabelaIPI());
    }
    if (positivo(im.II.vBc))
        gravarCampos(out, sec("II"), im.II, tabelaII());

    const QString cstPis = CSTPisToCodigo(im.PIS.CST);
    out.gravar(sec("PIS"), S("CST"), cstPis);
    // gravarCampos takes a whole table, so each chosen entry is copied into a table of one. With
    // "03" the section gets CST, qBCProd, vAliqProd and vPIS, in that order.
    for (const int k : chavesPisCofins(cstPis))
        gravarCampos(out, sec("PIS"), im.PIS, Tabela<TPIS>{tabelaPIS()[k]});
    // a substitution taxed by quantity has no value base, and is written all the same
    if (positivo(im.PISST.vBc) || positivo(im.PISST.qBCProd))
        gravarCampos(out, sec("PISST"), im.PISST, tabelaPISST());
    const QString cstCofins = CSTCofinsToCodigo(im.COFINS.CST);
    out.gravar(sec("COFINS"), S("CST"), cstCofins);
    for (const int k : chavesPisCofins(cstCofins))
        gravarCampos(out, sec("COFINS"), im.COFINS, Tabela<TCOFINS>{tabelaCOFINS()[k]});
    if (positivo(im.COFINSST.vBC) || positivo(im.COFINSST.qBCProd))
        gravarCampos(out, sec("COFINSST"), im.COFINSST, tabelaCOFINSST());
    // The reader also asks for a base above zero before it takes this section, so the two
    // conditions should change together.
    if (positivo(im.ISSQN.vBC))
        gravarCampos(out, sec("ISSQN"), im.ISSQN, tabelaISSQN());
    if (!im.ISel.CSTIS.isEmpty())
        gravarCampos(out, sec("IS"), im.ISel, tabelaIS());

    const TIBSCBS& ib = im.IBSCBS;
    // This leaves the function, not just a block, so code for any other tax has to go above it.
    if (ib.CST == TCSTIBSCBS::cstNenhum || ib.cClassTrib.isEmpty())
        return;
    gravarCampos(out, sec("IBSCBS"), ib, tabelaIBSCBS());
    switch (grupoDaSituacao(CSTIBSCBSToStr(ib.CST), nfe.Ide.modelo)) {
    case 1: {
        const TgIBSCBS& g = ib.gIBSCBS;
        gravarCampos(out, sec("gIBSCBS"), g, tabelaGIBSCBS());
        gravarCampos(out, sec("gIBSUF"), g.gIBSUF, tabelaIBSUF());
        gravarCampos(out, sec("gIBSMun"), g.gIBSMun, tabelaIBSMun());
        gravarCampos(out, sec("gCBS"), g.gCBS, tabelaCBS());
        // The group is nested inside gCBS in memory but gets a section of its own, because the
        // table of gCBS does not include it.
        gravarCampos(out, sec("gALCZFMCBS"), g.gCBS.gALCZFMCBS, tabelaALCZFMCBS());
        // The pAliqEfetRegIBSUF rate alone decides here, whereas the government purchase group
        // below is written if any of its three rates is positive.
        if (positivo(g.gTribRegular.pAliqEfetRegIBSUF))
            gravarCampos(out, sec("gTribRegular"), g.gTribRegular, tabelaTribRegular());
        const TgTribCompraGov& cg = g.gTribCompraGov;
        if (positivo(cg.pAliqIBSUF) || positivo(cg.pAliqIBSMun) || positivo(cg.pAliqCBS))
            gravarCampos(out, sec("gTribCompraGov"), cg, tabelaTribCompraGov());
        break;
    }
    // The single-phase group writes all five of its sections, whether or not their amounts are
    // zero.
    case 2: {
        const TgIBSCBSMono& m = ib.gIBSCBSMono;
        gravarCampos(out, sec("gIBSCBSMono"), m, tabelaMono());
        gravarCampos(out, sec("gMonoPadrao"), m.gMonoPadrao, tabelaMonoPadrao());
        gravarCampos(out, sec("gMonoReten"), m.gMonoReten, tabelaMonoReten());
        gravarCampos(out, sec("gMonoRet"), m.gMonoRet, tabelaMonoRet());
        gravarCampos(out, sec("gMonoDif"), m.gMonoDif, tabelaMonoDif());
        break;
    }
    case 3:
        gravarCampos(out, sec("gTransfCred"), ib.gTransfCred, tabelaTransfCred());
        break;
    case 4:
        gravarCampos(out, sec("gAjusteCompet"), ib.gAjusteCompet, tabelaAjusteCompet());
        break;
    default:
        break;
    }
    // From here on the groups depend on their own contents and not on the situation, so they are
    // also tested when the switch wrote nothing.
    if (positivo(ib.gEstornoCred.vIBSEstCred) || positivo(ib.gEstornoCred.vCBSEstCred))
        gravarCampos(out, sec("gEstornoCred"), ib.gEstornoCred, tabelaEstornoCred());
    // The writer treats the two kinds of presumed credit as alternatives: an operation code
    // selects gCredPresOper and its sub-sections, and without one gCredPresIBSZFM is written, with
    // no test of its contents. Each sub-section also needs a positive pCredPres.
    if (ib.gCredPresOper.cCredPres != TcCredPres::cpNenhum) {
        gravarCampos(out, sec("gCredPresOper"), ib.gCredPresOper, tabelaCredPresOper());
        if (positivo(ib.gCredPresOper.gIBSCredPres.pCredPres))
            gravarCampos(out, sec("gIBSCredPres"), ib.gCredPresOper.gIBSCredPres, tabelaCredPres());
        if (positivo(ib.gCredPresOper.gCBSCredPres.pCredPres))
            gravarCampos(out, sec("gCBSCredPres"), ib.gCredPresOper.gCBSCredPres, tabelaCredPres());
    } else {
        gravarCampos(out, sec("gCredPresIBSZFM"), ib.gCredPresIBSZFM, tabelaCredPresIBSZFM());
    }
}

// Fills entry item - 1 of nfe.Det. A group whose condition fails is skipped, and its members keep
// the values they had before the call.
void lerImpostos(const IniEntrada& in, TNFe& nfe, int item)
{
    const Secoes sec{item};
    TImposto& im = nfe.Det[item - 1].Imposto;
    // A key counts as given when its text is neither empty nor "FIM" in any letter case. A section
    // with CST=fim and no CSOSN therefore leaves the ICMS untouched.
    const auto dado = [&in](const QString& s, const char* chave) {
        const QString v = in.texto(s, {S(chave)});
        return !v.isEmpty() && v.compare(QLatin1String("FIM"), Qt::CaseInsensitive) != 0;
    };
    if (dado(sec("ICMS"), "CST") || dado(sec("ICMS"), "CSOSN"))
        lerCampos(in, sec("ICMS"), im.ICMS, tabelaICMS());
    // Only the presence of text is tested, so a base written as "0" is enough for the section to
    // be read.
    if (!in.texto(sec("ICMSUFDest"), {S("vBCUFDest")}).isEmpty())
        lerCampos(in, sec("ICMSUFDest"), im.ICMSUFDest, tabelaICMSUFDest());
    if (const QString cst = in.texto(sec("IPI"), {S("CST")}); !cst.isEmpty()) {
        bool ok = false;
        // The result is stored even when the conversion fails. In that case ok stays false and the
        // other IPI keys are not read, so only the CST member has changed. PIS and COFINS follow
        // the same pattern.
        im.IPI.CST = StrToCSTIPI(ok, cst);
        if (ok)
            lerCampos(in, sec("IPI"), im.IPI, tabelaIPI());
    }
    if (!in.texto(sec("II"), {S("vBC"), S("ValorBase")}).isEmpty()) {
        // The shared table is const and serves the writer too, so the reading names are changed on
        // a local copy. Position 0 is the base.
        Tabela<TII> t = tabelaII();
        t[0].lidoComo(L({"vBC", "ValorBase"}));
        lerCampos(in, sec("II"), im.II, t);
    }
    if (const QString cst = in.texto(sec("PIS"), {S("CST")}); !cst.isEmpty()) {
        bool ok = false;
        im.PIS.CST = CodigoToCSTPis(ok, cst);
        if (ok)
            lerCampos(in, sec("PIS"), im.PIS, tabelaPIS());
    }
    // the older keys first: a section holding "ValorBase" or "Quantidade" is read by them, else by the new ones
    const auto temBase = [&in](const QString& s, const char* a, const char* b) {
        // There are three outcomes: no value when neither key exists, false when both exist and
        // both are empty, and true otherwise. A lone "ValorBase" with an empty text gives true,
        // because the rejection needs both keys.
        const bool ta = in.tem(s, S(a)), tb = in.tem(s, S(b));
        if (!ta && !tb)
            return std::optional<bool>();
        return std::optional<bool>(!(ta && tb && in.texto(s, {S(a)}).isEmpty() && in.texto(s, {S(b)}).isEmpty()));
    };
    const auto lerST = [&](const QString& s) {
        std::optional<bool> r = temBase(s, "ValorBase", "Quantidade");
        // This asks whether there was an answer, not whether the answer was true. If "ValorBase"
        // and "Quantidade" are both there and empty, r holds false, the newer keys are not tried
        // and the section is skipped, even if vBC has an amount.
        if (!r)
            r = temBase(s, "vBC", "qBCProd");
        // A section with none of the four keys ends up here without an answer and is not read.
        return r.value_or(false);
    };
    if (lerST(sec("PISST")))
        lerCampos(in, sec("PISST"), im.PISST, tabelaPISST());
    if (const QString cst = in.texto(sec("COFINS"), {S("CST")}); !cst.isEmpty()) {
        bool ok = false;
        im.COFINS.CST = CodigoToCSTCofins(ok, cst);
        if (ok)
            lerCampos(in, sec("COFINS"), im.COFINS, tabelaCOFINS());
    }
    if (lerST(sec("COFINSST")))
        lerCampos(in, sec("COFINSST"), im.COFINSST, tabelaCOFINSST());
    // Here the number itself is tested, unlike the II or ICMSUFDest sections, where any text will
    // do: an ISSQN base of "0" means the section is skipped.
    if (positivo(decimalDeIni(in.texto(sec("ISSQN"), {S("ValorBase"), S("vBC")}))))
        lerCampos(in, sec("ISSQN"), im.ISSQN, tabelaISSQN());
    lerSeExiste(in, sec("IS"), im.ISel, tabelaIS());

    TIBSCBS& ib = im.IBSCBS;
    // Without the IBSCBS section the function ends, so the sections below are ignored even if they
    // are in the file.
    if (!lerSeExiste(in, sec("IBSCBS"), ib, tabelaIBSCBS()))
        return;
    TgIBSCBS& g = ib.gIBSCBS;
    // The sub-sections count only under an existing gIBSCBS section. Neither the CST nor the model
    // is consulted, so a file may bring groups that gravarImpostos would not write for that
    // situation.
    if (lerSeExiste(in, sec("gIBSCBS"), g, tabelaGIBSCBS())) {
        lerSeExiste(in, sec("gIBSUF"), g.gIBSUF, tabelaIBSUF());
        lerSeExiste(in, sec("gIBSMun"), g.gIBSMun, tabelaIBSMun());
        lerSeExiste(in, sec("gCBS"), g.gCBS, tabelaCBS());
        lerSeExiste(in, sec("gALCZFMCBS"), g.gCBS.gALCZFMCBS, tabelaALCZFMCBS());
        lerSeExiste(in, sec("gTribRegular"), g.gTribRegular, tabelaTribRegular());
        lerSeExiste(in, sec("gTribCompraGov"), g.gTribCompraGov, tabelaTribCompraGov());
    }
    TgIBSCBSMono& m = ib.gIBSCBSMono;
    // The same dependence holds for the single-phase group: its four detail sections are looked
    // for only when gIBSCBSMono exists.
    if (lerSeExiste(in, sec("gIBSCBSMono"), m, tabelaMono())) {
        lerSeExiste(in, sec("gMonoPadrao"), m.gMonoPadrao, tabelaMonoPadrao());
        lerSeExiste(in, sec("gMonoReten"), m.gMonoReten, tabelaMonoReten());
        lerSeExiste(in, sec("gMonoRet"), m.gMonoRet, tabelaMonoRet());
        lerSeExiste(in, sec("gMonoDif"), m.gMonoDif, tabelaMonoDif());
    }
    // These three sections stand alone under IBSCBS, and each is read whenever it is present.
    lerSeExiste(in, sec("gTransfCred"), ib.gTransfCred, tabelaTransfCred());
    lerSeExiste(in, sec("gAjusteCompet"), ib.gAjusteCompet, tabelaAjusteCompet());
    lerSeExiste(in, sec("gEstornoCred"), ib.gEstornoCred, tabelaEstornoCred());
    if (lerSeExiste(in, sec("gCredPresOper"), ib.gCredPresOper, tabelaCredPresOper())) {
        lerSeExiste(in, sec("gIBSCredPres"), ib.gCredPresOper.gIBSCredPres, tabelaCredPres());
        lerSeExiste(in, sec("gCBSCredPres"), ib.gCredPresOper.gCBSCredPres, tabelaCredPres());
    }
    // Read even when gCredPresOper was found, although the writer puts out only one of the two. A
    // file with both sections fills both structures.
    lerSeExiste(in, sec("gCredPresIBSZFM"), ib.gCredPresIBSZFM, tabelaCredPresIBSZFM());
}

} // namespace kiv::fiscal::nfe::ini
