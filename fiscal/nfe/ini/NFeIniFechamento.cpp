/*
 * Writes the closing part of an NF-e to its INI form and reads it back: totals, transport,
 * billing, payments, additional information and the smaller groups after them. Tables tie INI
 * keys, some with an older name, to struct members; each table function builds its table once, on
 * first use, and hands out a const reference. gravarCampos and lerCampos take the same kind of
 * table, so a key added to a shared table takes part in both directions. Repeated groups live in
 * numbered sections counted from 1, and reading stops at the first number whose marking keys are
 * empty. gravarTotais and gravarFechamento do the writing, while lerTotaisEFechamento reads both
 * halves in one pass.
 */
#include "fiscal/nfe/ini/NFeIniFechamento.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfe/NFeConversao.h"

namespace kiv::fiscal::nfe::ini {

namespace {

// Section and key names are plain ASCII literals, so Latin-1 conversion gives them back unchanged.
QString S(const char* s) { return QString::fromLatin1(s); }
QStringList L(std::initializer_list<const char*> nomes)
{
    QStringList out;
    for (const char* n : nomes)
        out << QString::fromLatin1(n);
    return out;
}
// Strictly above zero: a default Decimal and a negative one both answer false. The writer's group
// conditions and the reading of vTroco rest on this.
bool positivo(const Decimal& d) { return d > Decimal(); }
// Writer and reader must pass the same width for the same base. All callers here keep the default
// 3 except the "defensivo" sections, where both sides use 2.
QString num(const char* base, int n, int largura = 3) { return secaoNumerada(S(base), n, largura); }

// Decimal keys, each with its older name or none.
template <typename G>
Tabela<G> decimais(std::initializer_list<std::tuple<const char*, Decimal G::*, const char*>> campos)
{
    // The tuple order is key, member, older name; a null third element means the key has no older
    // name.
    Tabela<G> out;
    for (const auto& [k, m, alias] : campos) {
        // The entry goes in first and gets its older name afterwards through out.back(), so the
        // alias must be attached before the next entry is pushed.
        out.push_back(decimal(k, m));
        if (alias)
            out.back().alias(L({alias}));
    }
    return out;
}

// The "Total" section is flat although the struct is nested: the ICMSTot decimals are built as a
// table of TICMSTot, then em() rewraps each one to reach through TTotal::ICMSTot. For example,
// "vBC", or "BaseICMS" in the older spelling, ends up in nfe.Total.ICMSTot.vBC. vNFTot is a member
// of TTotal itself, so it is added without em().
const Tabela<TTotal>& tabelaTotal()
{
    using T = TICMSTot;
    // The lambda runs once, when the static is initialised; later calls return the finished table.
    // C++ makes that initialisation thread-safe.
    static const Tabela<TTotal> t = [] {
        Tabela<TTotal> out;
        for (auto& c : decimais<T>({{"vBC", &T::vBC, "BaseICMS"}, {"vICMS", &T::vICMS, "ValorICMS"},
                                    {"vICMSDeson", &T::vICMSDeson, nullptr}, {"vFCP", &T::vFCP, "ValorFCP"},
                                    {"vICMSUFDest", &T::vICMSUFDest, nullptr}, {"vICMSUFRemet", &T::vICMSUFRemet, nullptr},
                                    {"vFCPUFDest", &T::vFCPUFDest, nullptr}, {"vBCST", &T::vBCST, "BaseICMSSubstituicao"},
                                    {"vST", &T::vST, "ValorICMSSubstituicao"}, {"vFCPST", &T::vFCPST, "ValorFCPST"},
                                    {"vFCPSTRet", &T::vFCPSTRet, "ValorFCPSTRet"}, {"qBCMono", &T::qBCMono, nullptr},
                                    {"vICMSMono", &T::vICMSMono, nullptr}, {"qBCMonoReten", &T::qBCMonoReten, nullptr},
                                    {"vICMSMonoReten", &T::vICMSMonoReten, nullptr}, {"qBCMonoRet", &T::qBCMonoRet, nullptr},
                                    {"vICMSMonoRet", &T::vICMSMonoRet, nullptr}, {"vProd", &T::vProd, "ValorProduto"},
                                    {"vFrete", &T::vFrete, "ValorFrete"}, {"vSeg", &T::vSeg, "ValorSeguro"},
                                    {"vDesc", &T::vDesc, "ValorDesconto"}, {"vII", &T::vII, "ValorII"},
                                    {"vIPI", &T::vIPI, "ValorIPI"}, {"vIPIDevol", &T::vIPIDevol, "ValorIPIDevol"},
                                    {"vPIS", &T::vPIS, "ValorPIS"}, {"vCOFINS", &T::vCOFINS, "ValorCOFINS"},
                                    {"vOutro", &T::vOutro, "ValorOutrasDespesas"}, {"vNF", &T::vNF, "ValorNota"},
                                    {"vTotTrib", &T::vTotTrib, nullptr}}))
            out.push_back(em(&TTotal::ICMSTot, c));
        out.push_back(decimal("vNFTot", &TTotal::vNFTot));
        return out;
    }();
    return t;
}

// Defines a table function for a group made up of decimals alone. It has to be variadic because
// braces do not protect commas from the preprocessor: an entry such as {"vIS", &TISTot::vIS,
// nullptr} arrives as three arguments, and __VA_ARGS__ puts them back together with their commas.
#define KIV_TABELA(nome, G, ...)                             \
    const Tabela<G>& nome()                                   \
    {                                                         \
        static const Tabela<G> t = decimais<G>({__VA_ARGS__}); \
        return t;                                             \
    }
// Keys such as vDif, vDevTrib and vCredPres recur in several of these tables. They do not clash
// because each table is used with a section of its own, so two of these groups must not be merged
// into one section.
KIV_TABELA(tabelaISTot, TISTot, {"vIS", &TISTot::vIS, nullptr})
KIV_TABELA(tabelaIBSCBSTot, TIBSCBSTot, {"vBCIBSCBS", &TIBSCBSTot::vBCIBSCBS, nullptr})
KIV_TABELA(tabelaGIBS, TgIBSTot, {"vIBS", &TgIBSTot::vIBS, nullptr}, {"vCredPres", &TgIBSTot::vCredPres, nullptr},
           {"vCredPresCondSus", &TgIBSTot::vCredPresCondSus, nullptr})
KIV_TABELA(tabelaGIBSUFTot, TgIBSUFTot, {"vDif", &TgIBSUFTot::vDif, nullptr}, {"vDevTrib", &TgIBSUFTot::vDevTrib, nullptr},
           {"vIBSUF", &TgIBSUFTot::vIBSUF, nullptr})
KIV_TABELA(tabelaGIBSMunTot, TgIBSMunTot, {"vDif", &TgIBSMunTot::vDif, nullptr}, {"vDevTrib", &TgIBSMunTot::vDevTrib, nullptr},
           {"vIBSMun", &TgIBSMunTot::vIBSMun, nullptr})
KIV_TABELA(tabelaGCBSTot, TgCBSTot, {"vDif", &TgCBSTot::vDif, nullptr}, {"vDevTrib", &TgCBSTot::vDevTrib, nullptr},
           {"vCBS", &TgCBSTot::vCBS, nullptr}, {"vCredPres", &TgCBSTot::vCredPres, nullptr},
           {"vCredPresCondSus", &TgCBSTot::vCredPresCondSus, nullptr})
KIV_TABELA(tabelaGMono, TgMono, {"vIBSMono", &TgMono::vIBSMono, nullptr}, {"vCBSMono", &TgMono::vCBSMono, nullptr},
           {"vIBSMonoReten", &TgMono::vIBSMonoReten, nullptr}, {"vCBSMonoReten", &TgMono::vCBSMonoReten, nullptr},
           {"vIBSMonoRet", &TgMono::vIBSMonoRet, nullptr}, {"vCBSMonoRet", &TgMono::vCBSMonoRet, nullptr})
KIV_TABELA(tabelaGEstornoCredTot, TgEstornoCred, {"vIBSEstCred", &TgEstornoCred::vIBSEstCred, nullptr},
           {"vCBSEstCred", &TgEstornoCred::vCBSEstCred, nullptr})
KIV_TABELA(tabelaRetTrib, TretTrib, {"vRetPIS", &TretTrib::vRetPIS, nullptr}, {"vRetCOFINS", &TretTrib::vRetCOFINS, nullptr},
           {"vRetCSLL", &TretTrib::vRetCSLL, nullptr}, {"vBCIRRF", &TretTrib::vBCIRRF, nullptr},
           {"vIRRF", &TretTrib::vIRRF, nullptr}, {"vBCRetPrev", &TretTrib::vBCRetPrev, nullptr},
           {"vRetPrev", &TretTrib::vRetPrev, nullptr})
#undef KIV_TABELA

const Tabela<TISSQNtot>& tabelaISSQNtot()
{
    using G = TISSQNtot;
    // Built in steps because dCompet is a date and cRegTrib a code, which decimais cannot
    // describe. Splitting the decimals into two calls keeps dCompet between vCOFINS and vDeducao
    // in the table.
    static const Tabela<G> t = [] {
        // Older names are matched as text against what files contain, so they must stay spelled
        // exactly as they are here, "ValorCONFINSISS" included. They differ from those in
        // tabelaTotal even where the current key, such as vPIS, is the same.
        Tabela<G> out = decimais<G>({{"vServ", &G::vServ, "ValorServicos"}, {"vBC", &G::vBC, "ValorBaseISS"},
                                     {"vISS", &G::vISS, "ValorISSQN"}, {"vPIS", &G::vPIS, "ValorPISISS"},
                                     {"vCOFINS", &G::vCOFINS, "ValorCONFINSISS"}});
        out.push_back(dataHora("dCompet", &G::dCompet));
        for (auto& c : decimais<G>({{"vDeducao", &G::vDeducao, nullptr}, {"vOutro", &G::vOutro, nullptr},
                                    {"vDescIncond", &G::vDescIncond, nullptr}, {"vDescCond", &G::vDescCond, nullptr},
                                    {"vISSRet", &G::vISSRet, nullptr}}))
            out.push_back(c);
        // Written out as a Campo with its own getter and setter, since the conversion pair takes
        // the form of its own code functions. The braces after the key leave the alias list empty.
        out.push_back(Campo<G>{S("cRegTrib"), {}, [](const G& g) { return RegTribISSQNToCodigo(g.cRegTrib); },
                               [](G& g, const QString* v) {
                                   // A null pointer and an empty text are treated alike: both are
                                   // converted as code "0". The pointer must be tested before
                                   // isEmpty() is called on it.
                                   bool ok = false;
                                   g.cRegTrib = CodigoToRegTribISSQN(ok, v && !v->isEmpty() ? *v : S("0"));
                               }});
        return out;
    }();
    return t;
}

// One flat "Transportador" section gathers the freight mode, the carrier, the withheld ICMS, the
// vehicle and the wagon and ferry texts, with em() reaching into the three nested groups. Since
// they share a section, keys must be distinct across groups: "UF" is the carrier's, so the
// vehicle's state is "UFPlaca". Trailers, volumes and seals repeat and are therefore left to
// numbered sections.
const Tabela<TTransp>& tabelaTransp()
{
    using G = TTransp;
    using T = TTransporta;
    using R = TretTransp;
    using V = TveicTransp;
    static const Tabela<G> t = {
        codigo("modFrete", &G::modFrete, &ModalidadeFreteToStr, &StrToModalidadeFrete, S("0")).alias(L({"FretePorConta"})),
        em(&G::Transporta, texto("CNPJCPF", &T::CNPJCPF)),
        em(&G::Transporta, texto("xNome", &T::xNome).alias(L({"NomeRazao"}))),
        em(&G::Transporta, texto("IE", &T::IE)),
        em(&G::Transporta, texto("xEnder", &T::xEnder).alias(L({"Endereco"}))),
        em(&G::Transporta, texto("xMun", &T::xMun).alias(L({"Cidade"}))),
        em(&G::Transporta, texto("UF", &T::UF)),
        em(&G::retTransp, decimal("vServ", &R::vServ).alias(L({"ValorServico"}))),
        em(&G::retTransp, decimal("vBCRet", &R::vBCRet).alias(L({"ValorBase"}))),
        em(&G::retTransp, decimal("pICMSRet", &R::pICMSRet).alias(L({"Aliquota"}))),
        em(&G::retTransp, decimal("vICMSRet", &R::vICMSRet).alias(L({"Valor"}))),
        em(&G::retTransp, texto("CFOP", &R::CFOP)),
        em(&G::retTransp, inteiro("cMunFG", &R::cMunFG).alias(L({"CidadeCod"}))),
        em(&G::veicTransp, texto("Placa", &V::placa)),
        em(&G::veicTransp, texto("UFPlaca", &V::UF)),
        em(&G::veicTransp, texto("RNTC", &V::RNTC)),
        texto("vagao", &G::vagao),
        texto("balsa", &G::balsa),
    };
    return t;
}

// Described in terms of TveicTransp, the base of the trailer item, so callers cast each item to
// that base. The state can be plain "UF" here, unlike in tabelaTransp, because a trailer has a
// section to itself.
const Tabela<TveicTransp>& tabelaReboque()
{
    using V = TveicTransp;
    static const Tabela<V> t = {texto("placa", &V::placa), texto("UF", &V::UF), texto("RNTC", &V::RNTC)};
    return t;
}

// The reader also walks this table to decide whether a volume exists at all. A key or older name
// added here therefore counts as a sign of a volume too.
const Tabela<TVolCollectionItem>& tabelaVol()
{
    using G = TVolCollectionItem;
    static const Tabela<G> t = {inteiro("qVol", &G::qVol).alias(L({"Quantidade"})), texto("esp", &G::esp).alias(L({"Especie"})),
                                texto("marca", &G::marca), texto("nVol", &G::nVol).alias(L({"Numeracao"})),
                                decimal("pesoL", &G::pesoL).alias(L({"PesoLiquido"})),
                                decimal("pesoB", &G::pesoB).alias(L({"PesoBruto"}))};
    return t;
}

const Tabela<TFat>& tabelaFat()
{
    // "Numero" and "ValorDesconto" are older names used by other tables as well; the section being
    // read tells them apart.
    static const Tabela<TFat> t = {texto("nFat", &TFat::nFat).alias(L({"Numero"})),
                                   decimal("vOrig", &TFat::vOrig).alias(L({"ValorOriginal"})),
                                   decimal("vDesc", &TFat::vDesc).alias(L({"ValorDesconto"})),
                                   decimal("vLiq", &TFat::vLiq).alias(L({"ValorLiquido"}))};
    return t;
}

// The stop test for this list in lerTotaisEFechamento names "nDup" and "Numero" by hand. If the
// key or its older name changes here, that test must change with it, or the list would end too
// early.
const Tabela<TDupCollectionItem>& tabelaDup()
{
    using G = TDupCollectionItem;
    static const Tabela<G> t = {texto("nDup", &G::nDup).alias(L({"Numero"})), data("dVenc", &G::dVenc).alias(L({"DataVencimento"})),
                                decimal("vDup", &G::vDup).alias(L({"Valor"}))};
    return t;
}

// vTroco is missing from this table on purpose of structure: it belongs to the payment collection,
// not to one payment, so writer and reader handle it separately.
const Tabela<TpagCollectionItem>& tabelaPag()
{
    using G = TpagCollectionItem;
    static const Tabela<G> t = {
        codigo("tPag", &G::tPag, &FormaPagamentoToStr, &StrToFormaPagamento, QString()),
        texto("xPag", &G::xPag),
        decimal("vPag", &G::vPag),
        data("dPag", &G::dPag),
        texto("CNPJPag", &G::CNPJPag),
        texto("UFPag", &G::UFPag),
        codigoEstrito("indPag", &G::indPag, &IndicadorPagamentoToStr, &StrToIndicadorPagamento),
        codigo("tpIntegra", &G::tpIntegra, &TpIntegraToCodigo, &CodigoToTpIntegra, QString()),
        texto("CNPJ", &G::CNPJ),
        codigo("tBand", &G::tBand, &BandeiraCartaoToStr, &StrToBandeiraCartao, QString()),
        texto("cAut", &G::cAut),
        texto("CNPJReceb", &G::CNPJReceb),
        texto("idTermPag", &G::idTermPag),
    };
    return t;
}

// A template because the taxpayer's and the tax office's notes are distinct item types that share
// the member names xCampo and xTexto. Each instantiation owns its own static table.
template <typename G>
const Tabela<G>& tabelaObs()
{
    static const Tabela<G> t = {texto("xCampo", &G::xCampo).alias(L({"Campo"})), texto("xTexto", &G::xTexto).alias(L({"Texto"}))};
    return t;
}

// nProc is the key that keeps the list going on reading; a section without it ends the list even
// if indProc or tpAto is filled in.
const Tabela<TprocRefCollectionItem>& tabelaProcRef()
{
    using G = TprocRefCollectionItem;
    static const Tabela<G> t = {texto("nProc", &G::nProc),
                                codigo("indProc", &G::indProc, &IndicadorProcessoToStr, &StrToIndicadorProcesso, S("0")),
                                codigo("tpAto", &G::tpAto, &tpAtoToStr, &StrTotpAto, QString())};
    return t;
}

// UFembarq and UFSaidaPais decide whether this group is written or read; the three place
// descriptions alone do not bring it about.
const Tabela<TExporta>& tabelaExporta()
{
    using G = TExporta;
    static const Tabela<G> t = {texto("UFembarq", &G::UFembarq), texto("xLocEmbarq", &G::xLocEmbarq),
                                texto("UFSaidaPais", &G::UFSaidaPais), texto("xLocExporta", &G::xLocExporta),
                                texto("xLocDespacho", &G::xLocDespacho)};
    return t;
}
const Tabela<TCompra>& tabelaCompra()
{
    static const Tabela<TCompra> t = {texto("xNEmp", &TCompra::xNEmp), texto("xPed", &TCompra::xPed), texto("xCont", &TCompra::xCont)};
    return t;
}
// Holds only the single values of the group. The daily supplies and the deductions are lists
// inside Tcana and go to the numbered "forDia" and "deduc" sections.
const Tabela<Tcana>& tabelaCana()
{
    using G = Tcana;
    static const Tabela<G> t = {texto("safra", &G::safra),     texto("ref", &G::ref),         decimal("qTotMes", &G::qTotMes),
                                decimal("qTotAnt", &G::qTotAnt), decimal("qTotGer", &G::qTotGer), decimal("vFor", &G::vFor),
                                decimal("vTotDed", &G::vTotDed), decimal("vLiqFor", &G::vLiqFor)};
    return t;
}
const Tabela<TForDiaCollectionItem>& tabelaForDia()
{
    using G = TForDiaCollectionItem;
    // The day is written as a plain decimal number. On reading, a null pointer is passed on as an
    // empty string, so inteiroEstrito alone decides what a missing day means.
    static const Tabela<G> t = {Campo<G>{S("dia"), {}, [](const G& g) { return QString::number(g.dia); },
                                         [](G& g, const QString* v) { g.dia = inteiroEstrito(v ? *v : QString()); }},
                                decimal("qtde", &G::qtde)};
    return t;
}
const Tabela<TDeducCollectionItem>& tabelaDeduc()
{
    static const Tabela<TDeducCollectionItem> t = {texto("xDed", &TDeducCollectionItem::xDed),
                                                   decimal("vDed", &TDeducCollectionItem::vDed)};
    return t;
}
const Tabela<TinfNFeSupl>& tabelaSupl()
{
    static const Tabela<TinfNFeSupl> t = {texto("qrCode", &TinfNFeSupl::qrCode), texto("urlChave", &TinfNFeSupl::urlChave)};
    return t;
}
const Tabela<TinfRespTec>& tabelaRespTec()
{
    using G = TinfRespTec;
    static const Tabela<G> t = {texto("CNPJ", &G::CNPJ), texto("xContato", &G::xContato), texto("email", &G::email),
                                texto("fone", &G::fone)};
    return t;
}
const Tabela<TdefensivoCollectionItem>& tabelaDefensivo()
{
    using G = TdefensivoCollectionItem;
    static const Tabela<G> t = {texto("nReceituario", &G::nReceituario), texto("CPFRespTec", &G::CPFRespTec)};
    return t;
}
// tpGuia decides whether the writer puts this section out; the reader goes by the section's
// presence instead.
const Tabela<TguiaTransito>& tabelaGuia()
{
    using G = TguiaTransito;
    static const Tabela<G> t = {texto("UFGuia", &G::UFGuia), codigoEstrito("tpGuia", &G::tpGuia, &tpGuiaToStr, &StrTotpGuia),
                                texto("serieGuia", &G::serieGuia), texto("nGuia", &G::nGuia, S("0"))};
    return t;
}

// The authorisation protocol: written for the reader's information, never read back.
const Tabela<TProcNFe>& tabelaProcNFe()
{
    using G = TProcNFe;
    static const Tabela<G> t = {
        codigo("tpAmb", &G::tpAmb, &TipoAmbienteToCodigo, &CodigoToTipoAmbiente, QString()),
        texto("verAplic", &G::verAplic),
        texto("chNFe", &G::chNFe),
        dataHora("dhRecbto", &G::dhRecbto),
        texto("nProt", &G::nProt),
        texto("digVal", &G::digVal),
        inteiro("cStat", &G::cStat),
        texto("xMotivo", &G::xMotivo),
    };
    return t;
}

// The list index starts at 0 and section numbers at 1, so item 0 goes to number 1. Numbers come
// out without gaps, which lerLista depends on, as it stops at the first section judged empty.
template <typename T>
void gravarLista(IniSaida& out, const char* base, int largura, const TZUDaColecao<T>& lista, const Tabela<T>& t)
{
    for (int i = 0; i < lista.Count(); ++i)
        gravarCampos(out, num(base, i + 1, largura), lista.at(i), t);
}

// Occurrences from 1 until `para`, within what the width can number.
template <typename T, typename Nome, typename Para, typename Ler>
void lerLista(int largura, Nome nome, TZUDaColecao<T>& lista, Para para, Ler ler)
{
    // Works out ten to the power of largura as an exclusive bound: width 3 gives 1000, so numbers
    // 1 to 999 are tried, and width 2 gives 100, so 1 to 99.
    int limite = 1;
    for (int i = 0; i < largura; ++i)
        limite *= 10;
    for (int n = 1; n < limite; ++n) {
        const QString s = nome(n);
        // Tested before lista.New(), so the section that ends the list leaves no blank item
        // behind. A gap ends it too: with 1, 2 and 4 present, only two items are read.
        if (para(s))
            break;
        // New() appends the item to the list, and ler fills it in place.
        ler(s, lista.New());
    }
}

} // namespace

// Total, ISSQNtot and retTrib are handed to gravarCampos without a condition, while the newer tax
// groups go out only when a deciding value is above zero. Leaving a section out matters, because
// the reader takes a section's presence as the sign that the group exists.
void gravarTotais(IniSaida& out, const TNFe& nfe)
{
    const TTotal& t = nfe.Total;
    gravarCampos(out, S("Total"), t, tabelaTotal());
    if (positivo(t.ISTot.vIS))
        gravarCampos(out, S("ISTot"), t.ISTot, tabelaISTot());
    const TIBSCBSTot& ib = t.IBSCBSTot;
    // The base value decides for the whole block: with vBCIBSCBS at zero, none of gIBS, gCBSTot,
    // gMono or gEstornoCredTot is written. The reader nests its checks the same way, looking at
    // those sections only once IBSCBSTot is found.
    if (positivo(ib.vBCIBSCBS)) {
        gravarCampos(out, S("IBSCBSTot"), ib, tabelaIBSCBSTot());
        // The state and municipal parts are written together with gIBS, never alone. One positive
        // vDif is enough: vIBS at 0 with a state vDif of 5 still writes all three sections.
        if (positivo(ib.gIBS.vIBS) || positivo(ib.gIBS.gIBSUFTot.vDif) || positivo(ib.gIBS.gIBSMunTot.vDif)) {
            gravarCampos(out, S("gIBS"), ib.gIBS, tabelaGIBS());
            gravarCampos(out, S("gIBSUFTot"), ib.gIBS.gIBSUFTot, tabelaGIBSUFTot());
            gravarCampos(out, S("gIBSMunTot"), ib.gIBS.gIBSMunTot, tabelaGIBSMunTot());
        }
        if (positivo(ib.gCBS.vCBS) || positivo(ib.gCBS.vDif))
            gravarCampos(out, S("gCBSTot"), ib.gCBS, tabelaGCBSTot());
        const TgMono& m = ib.gMono;
        // Any one of the six values being positive writes the full group, zeros included in what
        // is passed to gravarCampos.
        if (positivo(m.vIBSMono) || positivo(m.vCBSMono) || positivo(m.vIBSMonoReten) || positivo(m.vCBSMonoReten)
            || positivo(m.vIBSMonoRet) || positivo(m.vCBSMonoRet))
            gravarCampos(out, S("gMono"), m, tabelaGMono());
        if (positivo(ib.gEstornoCred.vIBSEstCred) || positivo(ib.gEstornoCred.vCBSEstCred))
            gravarCampos(out, S("gEstornoCredTot"), ib.gEstornoCred, tabelaGEstornoCredTot());
    }
    gravarCampos(out, S("ISSQNtot"), t.ISSQNtot, tabelaISSQNtot());
    gravarCampos(out, S("retTrib"), t.retTrib, tabelaRetTrib());
}

void gravarFechamento(IniSaida& out, const TNFe& nfe)
{
    gravarCampos(out, S("Transportador"), nfe.Transp, tabelaTransp());
    // Not done through gravarLista, because that needs the list and the table to have the same
    // item type, while the list holds trailer items and the table describes their TveicTransp
    // base.
    for (int i = 0; i < nfe.Transp.Reboque.Count(); ++i)
        gravarCampos(out, num("Reboque", i + 1), static_cast<const TveicTransp&>(nfe.Transp.Reboque.at(i)), tabelaReboque());
    for (int i = 0; i < nfe.Transp.Vol.Count(); ++i) {
        const TVolCollectionItem& v = nfe.Transp.Vol.at(i);
        gravarCampos(out, num("Volume", i + 1), v, tabelaVol());
        // Seal sections carry two numbers, the volume's and then the seal's, the latter starting
        // again at 1 for each volume. The third seal of the second volume has i = 1 and k = 2, so
        // its section is built from 2 and then 3.
        for (int k = 0; k < v.Lacres.Count(); ++k)
            out.gravar(secaoNumerada(num("Lacre", i + 1), k + 1, 3), S("nLacre"), v.Lacres.at(k).nLacre);
    }
    gravarCampos(out, S("Fatura"), nfe.Cobr.Fat, tabelaFat());
    gravarLista(out, "Duplicata", 3, nfe.Cobr.Dup, tabelaDup());
    gravarLista(out, "pag", 3, static_cast<const TZUDaColecao<TpagCollectionItem>&>(nfe.pag), tabelaPag());
    // The change belongs to all payments together, so it goes once, into the last payment's
    // section: with three payments, into number 3. The count check keeps it from being written to
    // a section numbered 0 when there are no payments.
    if (nfe.pag.Count() > 0)
        out.gravar(num("pag", nfe.pag.Count()), S("vTroco"), decimalIni(nfe.pag.vTroco));
    // These two keys, and the two of DadosAdicionais below, are written one by one without a
    // table. The reader names them again in tables of its own, so a change of key must be made in
    // both places.
    out.gravar(S("infIntermed"), S("CNPJ"), nfe.infIntermed.CNPJ);
    out.gravar(S("infIntermed"), S("idCadIntTran"), nfe.infIntermed.idCadIntTran);
    out.gravar(S("DadosAdicionais"), S("infAdFisco"), nfe.InfAdic.infAdFisco);
    out.gravar(S("DadosAdicionais"), S("infCpl"), nfe.InfAdic.infCpl);
    // The taxpayer's notes use numbered "InfAdic" sections, which the reader accepts as the
    // alternative to "obsCont". The number keeps them apart from the single section for infAdFisco
    // and infCpl.
    gravarLista(out, "InfAdic", 3, nfe.InfAdic.obsCont, tabelaObs<TobsContCollectionItem>());
    gravarLista(out, "ObsFisco", 3, nfe.InfAdic.obsFisco, tabelaObs<TobsFiscoCollectionItem>());
    gravarLista(out, "procRef", 3, nfe.InfAdic.procRef, tabelaProcRef());
    // One of the two states is enough to write the section, matching the test made on reading.
    if (!nfe.exporta.UFembarq.isEmpty() || !nfe.exporta.UFSaidaPais.isEmpty())
        gravarCampos(out, S("Exporta"), nfe.exporta, tabelaExporta());
    // any of the three makes the purchase group, as it does on reading
    if (!nfe.compra.xNEmp.isEmpty() || !nfe.compra.xPed.isEmpty() || !nfe.compra.xCont.isEmpty())
        gravarCampos(out, S("Compra"), nfe.compra, tabelaCompra());
    gravarCampos(out, S("cana"), nfe.cana, tabelaCana());
    gravarLista(out, "forDia", 3, nfe.cana.fordia, tabelaForDia());
    gravarLista(out, "deduc", 3, nfe.cana.deduc, tabelaDeduc());
    gravarCampos(out, S("infNFeSupl"), nfe.infNFeSupl, tabelaSupl());
    gravarCampos(out, S("infRespTec"), nfe.infRespTec, tabelaRespTec());
    // Two-digit numbering, as the reader expects for this list.
    gravarLista(out, "defensivo", 2, nfe.agropecuario.defensivo, tabelaDefensivo());
    // tpgNenhum stands for no transit guide, so the section is left out and the reader leaves the
    // group alone.
    if (nfe.agropecuario.guiaTransito.tpGuia != TtpGuia::tpgNenhum)
        gravarCampos(out, S("guiaTransito"), nfe.agropecuario.guiaTransito, tabelaGuia());
    // The protocol number decides: a note that has none gets no procNFe section.
    if (!nfe.procNFe.nProt.isEmpty())
        gravarCampos(out, S("procNFe"), nfe.procNFe, tabelaProcNFe());
}

// Fills nfe in place and appends to its lists with New(), without clearing what they already hold,
// so the caller should pass a note whose lists are empty. Optional groups whose section is absent
// keep the values they came in with.
void lerTotaisEFechamento(const IniEntrada& in, TNFe& nfe)
{
    // Judges by the value found under the given names, not by whether the key is there: a key with
    // nothing after it counts as empty.
    const auto vazio = [&in](const QString& s, QStringList nomes) { return in.texto(s, nomes).isEmpty(); };
    // Picks one section name for the whole group, the current one whenever it exists. The two are
    // never merged, so once "Transportador" is present, a "transp" section is not looked at.
    const auto ou = [&in](const char* atual, const QString& antiga) { return in.existe(S(atual)) ? S(atual) : antiga; };
    TTotal& t = nfe.Total;
    lerCampos(in, S("Total"), t, tabelaTotal());
    if (in.existe(S("ISTot")))
        lerCampos(in, S("ISTot"), t.ISTot, tabelaISTot());
    if (in.existe(S("IBSCBSTot"))) {
        TIBSCBSTot& ib = t.IBSCBSTot;
        lerCampos(in, S("IBSCBSTot"), ib, tabelaIBSCBSTot());
        // Sections are flat in the file, so the nesting is kept by these checks: gIBSUFTot is read
        // only if gIBS is there, and gIBS only if IBSCBSTot is. A lone gIBSUFTot has no effect.
        if (in.existe(S("gIBS"))) {
            lerCampos(in, S("gIBS"), ib.gIBS, tabelaGIBS());
            if (in.existe(S("gIBSUFTot")))
                lerCampos(in, S("gIBSUFTot"), ib.gIBS.gIBSUFTot, tabelaGIBSUFTot());
            if (in.existe(S("gIBSMunTot")))
                lerCampos(in, S("gIBSMunTot"), ib.gIBS.gIBSMunTot, tabelaGIBSMunTot());
        }
        if (in.existe(S("gCBSTot")))
            lerCampos(in, S("gCBSTot"), ib.gCBS, tabelaGCBSTot());
        if (in.existe(S("gMono")))
            lerCampos(in, S("gMono"), ib.gMono, tabelaGMono());
        if (in.existe(S("gEstornoCredTot")))
            lerCampos(in, S("gEstornoCredTot"), ib.gEstornoCred, tabelaGEstornoCredTot());
    }
    lerCampos(in, S("ISSQNtot"), t.ISSQNtot, tabelaISSQNtot());
    lerCampos(in, S("retTrib"), t.retTrib, tabelaRetTrib());

    lerCampos(in, ou("Transportador", S("transp")), nfe.Transp, tabelaTransp());
    // The plate marks a trailer: the first number without one ends the list.
    lerLista(3, [](int n) { return num("Reboque", n); }, nfe.Transp.Reboque,
             [&](const QString& s) { return vazio(s, {S("placa")}); },
             [&](const QString& s, TReboqueCollectionItem& r) { lerCampos(in, s, static_cast<TveicTransp&>(r), tabelaReboque()); });
    // Written out instead of using lerLista because no single key marks a volume, and because the
    // volume's number is needed again for its seals. The bound of 999 is what three digits can
    // number, and the section name is chosen afresh for each number.
    for (int n = 1; n <= 999; ++n) {
        const QString s = in.existe(num("Volume", n)) ? num("Volume", n) : num("vol", n);
        bool algum = false;
        // A value under a current or older name is enough, so a volume that gives nothing but
        // "PesoBruto" is still read. Once algum is true, the remaining lookups are skipped by
        // short-circuit.
        for (const Campo<TVolCollectionItem>& c : tabelaVol())
            algum = algum || !in.texto(s, QStringList{c.chave} + c.aliases).isEmpty();
        // Leaving before New() keeps an empty volume from being added at the end.
        if (!algum)
            break;
        TVolCollectionItem& v = nfe.Transp.Vol.New();
        lerCampos(in, s, v, tabelaVol());
        // Seal numbers restart for each volume, and the name tries "lacres" before the "Lacre"
        // that gravarFechamento writes. Both carry the volume number n, so seals always land on
        // the volume just created.
        lerLista(3,
                 [&in, n](int k) {
                     const QString l = secaoNumerada(num("lacres", n), k, 3);
                     return in.existe(l) ? l : secaoNumerada(num("Lacre", n), k, 3);
                 },
                 v.Lacres, [&](const QString& sl) { return vazio(sl, {S("nLacre")}); },
                 [&](const QString& sl, TLacresCollectionItem& l) { l.nLacre = in.texto(sl, {S("nLacre")}); });
    }
    lerCampos(in, ou("Fatura", S("fat")), nfe.Cobr.Fat, tabelaFat());
    // The choice between "Duplicata" and "dup" is made per number, so one file may mix them.
    // Either spelling of the number key keeps the list going.
    lerLista(3, [&in](int n) { return in.existe(num("Duplicata", n)) ? num("Duplicata", n) : num("dup", n); }, nfe.Cobr.Dup,
             [&](const QString& s) { return vazio(s, {S("nDup"), S("Numero")}); },
             [&](const QString& s, TDupCollectionItem& d) { lerCampos(in, s, d, tabelaDup()); });
    // A payment needs a tPag value to be read; a section holding only an amount ends the list.
    lerLista(3, [](int n) { return num("pag", n); }, static_cast<TZUDaColecao<TpagCollectionItem>&>(nfe.pag),
             [&](const QString& s) { return vazio(s, {S("tPag")}); },
             [&](const QString& s, TpagCollectionItem& p) {
                 lerCampos(in, s, p, tabelaPag());
                 // Each payment section is searched for the change, but only a positive amount is
                 // stored, so a section without one cannot wipe out an earlier value. With 5.00 in
                 // section 1 and nothing in 2 and 3, vTroco stays 5.00; if several are positive,
                 // the last one wins.
                 if (const Decimal troco = decimalDeIni(in.texto(s, {S("vTroco")})); positivo(troco))
                     nfe.pag.vTroco = troco;
             });
    // The table is built on the spot, as only the reader uses it.
    lerCampos(in, S("infIntermed"), nfe.infIntermed,
              Tabela<TinfIntermed>{texto("CNPJ", &TinfIntermed::CNPJ), texto("idCadIntTran", &TinfIntermed::idCadIntTran)});
    lerCampos(in, ou("DadosAdicionais", S("infAdic")), nfe.InfAdic,
              Tabela<TInfAdic>{texto("infAdFisco", &TInfAdic::infAdFisco).alias(L({"Fisco"})),
                               texto("infCpl", &TInfAdic::infCpl).alias(L({"Complemento"}))});
    // "obsCont" wins over "InfAdic" number by number, and the test accepts the current key or its
    // older name, as tabelaObs does.
    lerLista(3, [&in](int n) { return in.existe(num("obsCont", n)) ? num("obsCont", n) : num("InfAdic", n); },
             nfe.InfAdic.obsCont, [&](const QString& s) { return vazio(s, {S("xCampo"), S("Campo")}); },
             [&](const QString& s, TobsContCollectionItem& o) { lerCampos(in, s, o, tabelaObs<TobsContCollectionItem>()); });
    lerLista(3, [](int n) { return num("obsFisco", n); }, nfe.InfAdic.obsFisco,
             [&](const QString& s) { return vazio(s, {S("xCampo"), S("Campo")}); },
             [&](const QString& s, TobsFiscoCollectionItem& o) { lerCampos(in, s, o, tabelaObs<TobsFiscoCollectionItem>()); });
    lerLista(3, [](int n) { return num("procRef", n); }, nfe.InfAdic.procRef,
             [&](const QString& s) { return vazio(s, {S("nProc")}); },
             [&](const QString& s, TprocRefCollectionItem& p) { lerCampos(in, s, p, tabelaProcRef()); });
    const QString exp = S("exporta");
    // Either place names the export: the writer puts out both keys, the empty one included.
    if (!vazio(exp, {S("UFembarq")}) || !vazio(exp, {S("UFSaidaPais")}))
        lerCampos(in, exp, nfe.exporta, tabelaExporta());
    // Any of the three keys with a value is enough to read the whole group; if all are empty,
    // nfe.compra is left as it was.
    if (!vazio(S("compra"), {S("xNEmp")}) || !vazio(S("compra"), {S("xPed")}) || !vazio(S("compra"), {S("xCont")}))
        lerCampos(in, S("compra"), nfe.compra, tabelaCompra());
    lerCampos(in, S("cana"), nfe.cana, tabelaCana());
    // The list is read whether or not a "cana" section exists, since each day has its own section,
    // and it ends at the first one without a dia.
    lerLista(3, [](int n) { return num("forDia", n); }, nfe.cana.fordia, [&](const QString& s) { return vazio(s, {S("dia")}); },
             [&](const QString& s, TForDiaCollectionItem& f) { lerCampos(in, s, f, tabelaForDia()); });
    lerLista(3, [](int n) { return num("deduc", n); }, nfe.cana.deduc, [&](const QString& s) { return vazio(s, {S("xDed")}); },
             [&](const QString& s, TDeducCollectionItem& d) { lerCampos(in, s, d, tabelaDeduc()); });
    // Checked for presence first, so a file without the section leaves the QR code and address
    // already in the note untouched. The same holds for infRespTec below.
    if (in.existe(S("infNFeSupl")))
        lerCampos(in, S("infNFeSupl"), nfe.infNFeSupl, tabelaSupl());
    if (in.existe(S("infRespTec")))
        lerCampos(in, S("infRespTec"), nfe.infRespTec, tabelaRespTec());
    // Width 2 is given twice and must agree: to lerLista, where it sets the bound of 99, and to
    // num, where it shapes the section name.
    lerLista(2, [](int n) { return num("defensivo", n, 2); }, nfe.agropecuario.defensivo,
             [&](const QString& s) { return vazio(s, {S("nReceituario")}); },
             [&](const QString& s, TdefensivoCollectionItem& d) { lerCampos(in, s, d, tabelaDefensivo()); });
    // Mirrors the writer, which leaves this section out when there is no guide; tpGuia then keeps
    // its earlier value.
    if (in.existe(S("guiaTransito")))
        lerCampos(in, S("guiaTransito"), nfe.agropecuario.guiaTransito, tabelaGuia());
}

} // namespace kiv::fiscal::nfe::ini
