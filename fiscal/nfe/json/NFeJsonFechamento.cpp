// The totals, transport, billing, payment and closing groups in the JSON form, and "infNFe" itself.
#include "fiscal/nfe/json/NFeJsonGrupos.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfe/NFeConversao.h"

namespace kiv::fiscal::nfe::json {

namespace {

// Builds a table with one numero4 member per pair, in the order given. T has to be spelled out at
// each call, because a nested braced list gives the compiler nothing to deduce it from. Once T is
// fixed the fields must be pointers to Decimal members, so a text or date field put in the list
// fails to compile instead of being written wrongly.
template <typename T>
Tabela<T> valores4(std::initializer_list<std::pair<const char*, Decimal T::*>> campos)
{
    Tabela<T> t;
    for (const auto& [nome, campo] : campos)
        t.push_back(numero4(nome, campo));
    return t;
}
// The same walk with numero as the member builder. The IBS, CBS, gMono and gEstornoCred totals are
// built with it, while ICMSTot, ISSQNtot and retTrib go through valores4, so a new amount belongs
// in the helper its table already uses.
template <typename T>
Tabela<T> valores(std::initializer_list<std::pair<const char*, Decimal T::*>> campos)
{
    Tabela<T> t;
    for (const auto& [nome, campo] : campos)
        t.push_back(numero(nome, campo));
    return t;
}

// The table is a function-local static: it is built on the first call, and the language guarantees
// that this happens once even when threads race for it. Other tables name it by the function's
// address and not through a namespace-level object, so initialisation order between source files
// does not matter. It must stay const and hold nothing that belongs to a single document. The
// other tables here follow the same pattern.
const Tabela<TICMSTot>& tabelaICMSTot()
{
    using T = TICMSTot;
    static const Tabela<T> t = valores4<T>({
        {"vBC", &T::vBC},
        {"vICMS", &T::vICMS},
        {"vICMSDeson", &T::vICMSDeson},
        {"vFCPUFDest", &T::vFCPUFDest},
        {"vICMSUFDest", &T::vICMSUFDest},
        {"vICMSUFRemet", &T::vICMSUFRemet},
        {"vFCP", &T::vFCP},
        {"vBCST", &T::vBCST},
        {"vST", &T::vST},
        {"vFCPST", &T::vFCPST},
        {"vFCPSTRet", &T::vFCPSTRet},
        {"qBCMono", &T::qBCMono},
        {"vICMSMono", &T::vICMSMono},
        {"qBCMonoReten", &T::qBCMonoReten},
        {"vICMSMonoReten", &T::vICMSMonoReten},
        {"qBCMonoRet", &T::qBCMonoRet},
        {"vICMSMonoRet", &T::vICMSMonoRet},
        {"vProd", &T::vProd},
        {"vFrete", &T::vFrete},
        {"vSeg", &T::vSeg},
        {"vDesc", &T::vDesc},
        {"vII", &T::vII},
        {"vIPI", &T::vIPI},
        {"vIPIDevol", &T::vIPIDevol},
        {"vPIS", &T::vPIS},
        {"vCOFINS", &T::vCOFINS},
        {"vOutro", &T::vOutro},
        {"vNF", &T::vNF},
        {"vTotTrib", &T::vTotTrib},
    });
    return t;
}

// Assembled in steps by a lambda that runs once, because dCompet is a date and stands between
// vCOFINS and vDeducao, where valores4 can place nothing but Decimal fields. The result is five
// amounts, the date, five more amounts and the regime code, twelve members in that order.
const Tabela<TISSQNtot>& tabelaISSQNtot()
{
    using T = TISSQNtot;
    static const Tabela<T> t = [] {
        Tabela<T> tab = valores4<T>(
            {{"vServ", &T::vServ}, {"vBC", &T::vBC}, {"vISS", &T::vISS}, {"vPIS", &T::vPIS}, {"vCOFINS", &T::vCOFINS}});
        tab.push_back(data("dCompet", &T::dCompet));
        // The range-for keeps the temporary table alive until the loop ends, so its entries can be
        // moved out one by one instead of copied.
        for (Membro<T>& m : valores4<T>({{"vDeducao", &T::vDeducao},
                                         {"vOutro", &T::vOutro},
                                         {"vDescIncond", &T::vDescIncond},
                                         {"vDescCond", &T::vDescCond},
                                         {"vISSRet", &T::vISSRet}}))
            tab.push_back(std::move(m));
        // left out when there is none, so an absent member reads as none
        tab.push_back(se<T>([](const T& g) { return g.cRegTrib != TRegTribISSQN::RTISSNenhum; },
                          codigo("cRegTrib", &T::cRegTrib, &RegTribISSQNToCodigo, &CodigoToRegTribISSQN, "0")));
        return tab;
    }();
    return t;
}

const Tabela<TretTrib>& tabelaRetTrib()
{
    using T = TretTrib;
    static const Tabela<T> t = valores4<T>({{"vRetPIS", &T::vRetPIS},
                                            {"vRetCOFINS", &T::vRetCOFINS},
                                            {"vRetCSLL", &T::vRetCSLL},
                                            {"vBCIRRF", &T::vBCIRRF},
                                            {"vIRRF", &T::vIRRF},
                                            {"vBCRetPrev", &T::vBCRetPrev},
                                            {"vRetPrev", &T::vRetPrev}});
    return t;
}

const Tabela<TgIBSUFTot>& tabelaIBSUFTot()
{
    using T = TgIBSUFTot;
    static const Tabela<T> t = valores<T>({{"vDif", &T::vDif}, {"vDevTrib", &T::vDevTrib}, {"vIBSUF", &T::vIBSUF}});
    return t;
}
const Tabela<TgIBSMunTot>& tabelaIBSMunTot()
{
    using T = TgIBSMunTot;
    static const Tabela<T> t = valores<T>({{"vDif", &T::vDif}, {"vDevTrib", &T::vDevTrib}, {"vIBSMun", &T::vIBSMun}});
    return t;
}
// The two sub-totals come first and the group's own amounts after them, which is why the table
// starts from a braced list and has the amounts appended.
const Tabela<TgIBSTot>& tabelaIBSTot()
{
    using T = TgIBSTot;
    static const Tabela<T> t = [] {
        // Each sub-total is tested on its final amount and not on its other members: with vIBSUF
        // 0.90 the gIBSUFTot test holds, while with vIBSUF 0 and vDif 0.90 it does not.
        Tabela<T> tab = {
            objeto("gIBSUFTot", &T::gIBSUFTot, &tabelaIBSUFTot,
                   Condicao<TgIBSUFTot>([](const TgIBSUFTot& g) { return naoZero(g.vIBSUF); })),
            objeto("gIBSMunTot", &T::gIBSMunTot, &tabelaIBSMunTot,
                   Condicao<TgIBSMunTot>([](const TgIBSMunTot& g) { return naoZero(g.vIBSMun); })),
        };
        for (Membro<T>& m : valores<T>(
                 {{"vIBS", &T::vIBS}, {"vCredPres", &T::vCredPres}, {"vCredPresCondSus", &T::vCredPresCondSus}}))
            tab.push_back(std::move(m));
        return tab;
    }();
    return t;
}
const Tabela<TgCBSTot>& tabelaCBSTot()
{
    using T = TgCBSTot;
    static const Tabela<T> t = valores<T>({{"vDif", &T::vDif},
                                           {"vDevTrib", &T::vDevTrib},
                                           {"vCBS", &T::vCBS},
                                           {"vCredPres", &T::vCredPres},
                                           {"vCredPresCondSus", &T::vCredPresCondSus}});
    return t;
}
const Tabela<TgMono>& tabelaMono()
{
    using T = TgMono;
    static const Tabela<T> t = valores<T>({{"vIBSMono", &T::vIBSMono},
                                           {"vCBSMono", &T::vCBSMono},
                                           {"vIBSMonoReten", &T::vIBSMonoReten},
                                           {"vCBSMonoReten", &T::vCBSMonoReten},
                                           {"vIBSMonoRet", &T::vIBSMonoRet},
                                           {"vCBSMonoRet", &T::vCBSMonoRet}});
    return t;
}

// The item groups use the same record type, TgEstornoCred, through a table of their own in the
// item tax source. A member added to the record has to be added to both tables to pass through the
// form at both levels.
const Tabela<TgEstornoCred>& tabelaEstornoCredTot()
{
    using T = TgEstornoCred;
    static const Tabela<T> t = valores<T>({{"vIBSEstCred", &T::vIBSEstCred}, {"vCBSEstCred", &T::vCBSEstCred}});
    return t;
}

const Tabela<TTransporta>& tabelaTransporta()
{
    using T = TTransporta;
    static const Tabela<T> t = {cnpjCpf(&T::CNPJCPF), texto("xNome", &T::xNome), texto("IE", &T::IE),
                                texto("xEnder", &T::xEnder), texto("xMun", &T::xMun), texto("UF", &T::UF)};
    return t;
}
const Tabela<TretTransp>& tabelaRetTransp()
{
    using T = TretTransp;
    static const Tabela<T> t = {numero4("vServ", &T::vServ),       numero4("vBCRet", &T::vBCRet),
                                numero4("pICMSRet", &T::pICMSRet), numero4("vICMSRet", &T::vICMSRet),
                                texto("CFOP", &T::CFOP),           inteiro("cMunFG", &T::cMunFG)};
    return t;
}
// Serves both the single veicTransp group and each entry of the reboque list, so a member added
// here appears in both places.
const Tabela<TveicTransp>& tabelaVeiculo()
{
    using T = TveicTransp;
    static const Tabela<T> t = {texto("placa", &T::placa), texto("UF", &T::UF), texto("RNTC", &T::RNTC)};
    return t;
}
const Tabela<TLacresCollectionItem>& tabelaLacre()
{
    static const Tabela<TLacresCollectionItem> t = {texto("nLacre", &TLacresCollectionItem::nLacre)};
    return t;
}
// Each entry of vol carries its own nested lacres list, described by tabelaLacre, so reading or
// writing one volume walks a second table for that volume's seals.
const Tabela<TVolCollectionItem>& tabelaVol()
{
    using T = TVolCollectionItem;
    static const Tabela<T> t = {inteiro("qVol", &T::qVol),  texto("esp", &T::esp),         texto("marca", &T::marca),
                                texto("nVol", &T::nVol),    numero4("pesoL", &T::pesoL),   numero4("pesoB", &T::pesoB),
                                lista("lacres", &T::Lacres, &tabelaLacre, Lista::Limpa)};
    return t;
}

const Tabela<TFat>& tabelaFat()
{
    using T = TFat;
    static const Tabela<T> t = {texto("nFat", &T::nFat), numero4("vOrig", &T::vOrig), numero4("vDesc", &T::vDesc),
                                numero4("vLiq", &T::vLiq)};
    return t;
}
const Tabela<TDupCollectionItem>& tabelaDup()
{
    using T = TDupCollectionItem;
    static const Tabela<T> t = {texto("nDup", &T::nDup), data("dVenc", &T::dVenc), numero4("vDup", &T::vDup)};
    return t;
}

// One payment of the detPag list. tabelaPag runs this table by hand for each item, on writing and
// on reading.
const Tabela<TpagCollectionItem>& tabelaDetPag()
{
    using T = TpagCollectionItem;
    // The card members are bound to fields of the payment itself and not to a separate record:
    // "card" exists as a level in the form alone. Its test looks at tpIntegra, so a payment with
    // cAut filled but tpIntegra at tiNaoInformado does not open the group. dPag needs a valid date
    // later than 30 December 1899, the zero day of Delphi-style dates: that day itself fails the
    // strict comparison, the next one passes.
    static const Tabela<T> t = {
        codigoEstrito("indPag", &T::indPag, &IndicadorPagamentoToStr, &StrToIndicadorPagamento),
        codigo("tPag", &T::tPag, &FormaPagamentoToStr, &StrToFormaPagamento),
        se<T>([](const T& p) { return !branco(p.xPag); }, texto("xPag", &T::xPag)),
        numero4("vPag", &T::vPag),
        se<T>([](const T& p) { return p.dPag.isValid() && p.dPag.date() > QDate(1899, 12, 30); },
              dataHora("dPag", &T::dPag)),
        texto("CNPJPag", &T::CNPJPag),
        texto("UFPag", &T::UFPag),
        plano<T>("card",
                 {codigo("tpIntegra", &T::tpIntegra, &TpIntegraToCodigo, &CodigoToTpIntegra),
                  texto("CNPJ", &T::CNPJ), codigo("tBand", &T::tBand, &BandeiraCartaoToStr, &StrToBandeiraCartao),
                  texto("cAut", &T::cAut), texto("CNPJReceb", &T::CNPJReceb), texto("idTermPag", &T::idTermPag)},
                 [](const T& p) { return p.tpIntegra != TtpIntegra::tiNaoInformado; }),
    };
    return t;
}

const Tabela<TobsContCollectionItem>& tabelaObsCont()
{
    using T = TobsContCollectionItem;
    static const Tabela<T> t = {texto("xCampo", &T::xCampo), texto("xTexto", &T::xTexto)};
    return t;
}
const Tabela<TobsFiscoCollectionItem>& tabelaObsFisco()
{
    using T = TobsFiscoCollectionItem;
    static const Tabela<T> t = {texto("xCampo", &T::xCampo), texto("xTexto", &T::xTexto)};
    return t;
}
const Tabela<TprocRefCollectionItem>& tabelaProcRef()
{
    using T = TprocRefCollectionItem;
    static const Tabela<T> t = {texto("nProc", &T::nProc),
                                codigo("indProc", &T::indProc, &IndicadorProcessoToStr, &StrToIndicadorProcesso),
                                codigo("tpAto", &T::tpAto, &tpAtoToStr, &StrTotpAto)};
    return t;
}

const Tabela<TForDiaCollectionItem>& tabelaForDia()
{
    using T = TForDiaCollectionItem;
    static const Tabela<T> t = {inteiro("dia", &T::dia), numero4("qtde", &T::qtde)};
    return t;
}
const Tabela<TDeducCollectionItem>& tabelaDeduc()
{
    using T = TDeducCollectionItem;
    static const Tabela<T> t = {texto("xDed", &T::xDed), numero4("vDed", &T::vDed)};
    return t;
}

const Tabela<TdefensivoCollectionItem>& tabelaDefensivo()
{
    using T = TdefensivoCollectionItem;
    static const Tabela<T> t = {texto("nReceituario", &T::nReceituario), texto("CPFRespTec", &T::CPFRespTec)};
    return t;
}
const Tabela<TguiaTransito>& tabelaGuiaTransito()
{
    using T = TguiaTransito;
    static const Tabela<T> t = {texto("UFGuia", &T::UFGuia),
                                codigoEstrito("tpGuia", &T::tpGuia, &tpGuiaToStr, &StrTotpGuia),
                                texto("serieGuia", &T::serieGuia), texto("nGuia", &T::nGuia)};
    return t;
}

// A text that stands for a decimal number, "." or "," as its mark; `padrao` when it is none.
double versaoDe(const QString& t, double padrao)
{
    // Spaces around the text are dropped before parsing, and failure comes back as an empty
    // optional, which the next line turns into the default.
    const std::optional<Decimal> d = Decimal::tryParse(t.trimmed());
    // Zero counts as no version at all. With a default of 4, "3.10" gives 3.1, while "0.00" and a
    // text that does not parse both give 4.
    return d && *d != Decimal() ? d->toDouble() : padrao;
}

} // namespace

// The totals group. tabelaInfNFe attaches it without a condition of its own, so what appears
// inside is decided here, group by group.
const Tabela<TTotal>& tabelaTotal()
{
    using T = TTotal;
    // Each sub-group is tested on a single amount. A document with vNF 150.00 passes the ICMSTot
    // test whatever its other amounts are, and one with vServ 0 fails the ISSQNtot test. The tests
    // nest: gIBSUFTot is looked at only after vBCIBSCBS has opened IBSCBSTot and vIBS has opened
    // gIBS.
    static const Tabela<T> t = {
        objeto("ICMSTot", &T::ICMSTot, &tabelaICMSTot, Condicao<TICMSTot>([](const TICMSTot& g) { return naoZero(g.vNF); })),
        objeto("ISSQNtot", &T::ISSQNtot, &tabelaISSQNtot,
               Condicao<TISSQNtot>([](const TISSQNtot& g) { return naoZero(g.vServ); })),
        objeto("retTrib", &T::retTrib, &tabelaRetTrib, Condicao<TretTrib>([](const TretTrib& g) { return naoZero(g.vRetPIS); })),
        objeto("ISTot", &T::ISTot, &tabelaISTot, Condicao<TISTot>([](const TISTot& g) { return naoZero(g.vIS); })),
        objeto("IBSCBSTot", &T::IBSCBSTot, &tabelaIBSCBSTot,
               Condicao<TIBSCBSTot>([](const TIBSCBSTot& g) { return naoZero(g.vBCIBSCBS); })),
        numero("vNFTot", &T::vNFTot),
    };
    return t;
}

// Defined outside the unnamed namespace because the shared header declares it. That declaration is
// also what lets tabelaTotal, further up, take its address before this definition is reached.
const Tabela<TISTot>& tabelaISTot()
{
    static const Tabela<TISTot> t = {numero("vIS", &TISTot::vIS)};
    return t;
}

const Tabela<TIBSCBSTot>& tabelaIBSCBSTot()
{
    using T = TIBSCBSTot;
    // vBCIBSCBS comes first, then the groups by tax. gMono is the one with two openers: either
    // vIBSMono or vCBSMono different from zero is enough, so with 0 and 3.20 its test holds.
    static const Tabela<T> t = {
        numero("vBCIBSCBS", &T::vBCIBSCBS),
        objeto("gIBS", &T::gIBS, &tabelaIBSTot, Condicao<TgIBSTot>([](const TgIBSTot& g) { return naoZero(g.vIBS); })),
        objeto("gCBS", &T::gCBS, &tabelaCBSTot, Condicao<TgCBSTot>([](const TgCBSTot& g) { return naoZero(g.vCBS); })),
        objeto("gMono", &T::gMono, &tabelaMono,
               Condicao<TgMono>([](const TgMono& g) { return naoZero(g.vIBSMono) || naoZero(g.vCBSMono); })),
        // kept on the way through the form, as the document holds it
        objeto("gEstornoCred", &T::gEstornoCred, &tabelaEstornoCredTot, Condicao<TgEstornoCred>([](const TgEstornoCred& g) {
                   // One positive amount is enough: 0 and 12.50 open the group, 0 and 0 do not.
                   // Unlike the naoZero tests of the neighbouring groups, this one stays closed
                   // when an amount is negative and the other is not positive.
                   return positivo(g.vIBSEstCred) || positivo(g.vCBSEstCred);
               })),
    };
    return t;
}

// The transport group. tabelaInfNFe attaches it without a condition, and modFrete here has none
// either, while the groups under it carry their own tests.
const Tabela<TTransp>& tabelaTransp()
{
    using T = TTransp;
    static const Tabela<T> t = {
        codigo("modFrete", &T::modFrete, &ModalidadeFreteToStr, &StrToModalidadeFrete),
        objeto("transporta", &T::Transporta, &tabelaTransporta, Condicao<TTransporta>([](const TTransporta& g) {
                   // Either the document number or the name identifies the carrier. A record with
                   // just an address or a state registration does not open the group.
                   return !branco(g.CNPJCPF) || !branco(g.xNome);
               })),
        objeto("retTransp", &T::retTransp, &tabelaRetTransp,
               Condicao<TretTransp>([](const TretTransp& g) { return naoZero(g.vServ); })),
        objeto("veicTransp", &T::veicTransp, &tabelaVeiculo,
               Condicao<TveicTransp>([](const TveicTransp& g) { return !branco(g.placa); })),
        lista("reboque", &T::Reboque, &tabelaVeiculo, Lista::Limpa),
        texto("vagao", &T::vagao),
        texto("balsa", &T::balsa),
        lista("vol", &T::Vol, &tabelaVol, Lista::Limpa),
    };
    return t;
}

// The bill and its instalments are tested apart. With a blank nFat and three instalments,
// tabelaInfNFe still opens "cobr", the test on "fat" fails, and the group holds the dup list
// alone.
const Tabela<TCobr>& tabelaCobr()
{
    using T = TCobr;
    static const Tabela<T> t = {
        objeto("fat", &T::Fat, &tabelaFat, Condicao<TFat>([](const TFat& f) { return !branco(f.nFat); })),
        lista("dup", &T::Dup, &tabelaDup, Lista::Limpa),
    };
    return t;
}

// Present, the group replaces the whole payment list.
const Tabela<TpagCollection>& tabelaPag()
{
    using T = TpagCollection;
    // The mapped type is the payment collection itself, with vTroco as one of its own fields.
    // There is no field holding the list that a member pointer could name, so the detPag entry
    // spells out its writer and reader by hand instead of using lista.
    static const Tabela<T> t = {
        numero4("vTroco", &T::vTroco),
        {"detPag",
         [](const T& pag, J& o, const Contexto& c) {
             // The array is built complete and moved into place at the end. Items keep the
             // collection's order, and an empty collection would give an empty array; tabelaInfNFe
             // does not open "pag" for one.
             J a = J::array();
             for (const TpagCollectionItem& p : pag) {
                 J e = J::object();
                 gravarTabela(tabelaDetPag(), p, e, c);
                 a.push_back(std::move(e));
             }
             o["detPag"] = std::move(a);
         },
         [](T& pag, const J& o, Contexto& c) {
             // Clearing comes before the lookup, so a "pag" group without a detPag list leaves no
             // payments behind. Without it, reading into a document that already has payments
             // would add the new ones to the old. Each element is then read straight into the item
             // that New hands back, so nothing has to be added afterwards.
             pag.clear();
             if (const J* a = lerLista(o, "detPag", c))
                 paraCadaElemento(*a, "detPag", c, [&](const J& e) { lerTabela(tabelaDetPag(), pag.New(), e, c); });
         }},
    };
    return t;
}

const Tabela<TinfIntermed>& tabelaInfIntermed()
{
    static const Tabela<TinfIntermed> t = {texto("CNPJ", &TinfIntermed::CNPJ),
                                           texto("idCadIntTran", &TinfIntermed::idCadIntTran)};
    return t;
}

const Tabela<TInfAdic>& tabelaInfAdic()
{
    using T = TInfAdic;
    static const Tabela<T> t = {
        texto("infAdFisco", &T::infAdFisco),
        texto("infCpl", &T::infCpl),
        lista("obsCont", &T::obsCont, &tabelaObsCont, Lista::Acrescenta),
        lista("obsFisco", &T::obsFisco, &tabelaObsFisco, Lista::Acrescenta),
        lista("procRef", &T::procRef, &tabelaProcRef, Lista::Limpa),
    };
    return t;
}

const Tabela<TExporta>& tabelaExporta()
{
    // the current layout's place of exit and of clearance as well, or an export lost them
    static const Tabela<TExporta> t = {texto("UFEmbarq", &TExporta::UFembarq),
                                       texto("xLocEmbarq", &TExporta::xLocEmbarq),
                                       texto("UFSaidaPais", &TExporta::UFSaidaPais),
                                       texto("xLocExporta", &TExporta::xLocExporta),
                                       texto("xLocDespacho", &TExporta::xLocDespacho)};
    return t;
}

const Tabela<TCompra>& tabelaCompra()
{
    using T = TCompra;
    static const Tabela<T> t = {texto("xNEmp", &T::xNEmp), texto("xPed", &T::xPed), texto("xCont", &T::xCont)};
    return t;
}

const Tabela<Tcana>& tabelaCana()
{
    using T = Tcana;
    static const Tabela<T> t = {
        texto("safra", &T::safra),
        texto("ref", &T::ref),
        numero("qTotMes", &T::qTotMes),
        numero("qTotAnt", &T::qTotAnt),
        numero("qTotGer", &T::qTotGer),
        numero4("vFor", &T::vFor),
        numero4("vTotDed", &T::vTotDed),
        numero4("vLiqFor", &T::vLiqFor),
        lista("forDia", &T::fordia, &tabelaForDia, Lista::Limpa),
        lista("deduc", &T::deduc, &tabelaDeduc, Lista::Limpa),
    };
    return t;
}

const Tabela<TinfRespTec>& tabelaInfRespTec()
{
    using T = TinfRespTec;
    static const Tabela<T> t = {texto("CNPJ", &T::CNPJ),   texto("xContato", &T::xContato), texto("email", &T::email),
                                texto("fone", &T::fone),   inteiro("idCSRT", &T::idCSRT),   texto("hashCSRT", &T::hashCSRT)};
    return t;
}

// Two independent parts under one group. With one defensivo entry and a blank nGuia the outer test
// in tabelaInfNFe passes, the test on guiaTransito fails, and the group holds the list alone.
const Tabela<Tagropecuario>& tabelaAgropecuario()
{
    using T = Tagropecuario;
    static const Tabela<T> t = {
        lista("defensivo", &T::defensivo, &tabelaDefensivo, Lista::Acrescenta),
        objeto("guiaTransito", &T::guiaTransito, &tabelaGuiaTransito,
               Condicao<TguiaTransito>([](const TguiaTransito& g) { return !branco(g.nGuia); })),
    };
    return t;
}

const Tabela<TinfNFeSupl>& tabelaInfNFeSupl()
{
    static const Tabela<TinfNFeSupl> t = {texto("qrCode", &TinfNFeSupl::qrCode),
                                          texto("urlChave", &TinfNFeSupl::urlChave)};
    return t;
}

// The root table. Its rows work on the whole TNFeGrupos record: the first two reach into infNFe
// with hand-written lambdas, since Id and versao need more than a plain copy, and the rest hand
// one field each to the table of its group.
const Tabela<TNFeGrupos>& tabelaInfNFe()
{
    using N = TNFeGrupos;
    // Keep "ide" ahead of "det". While an item is being read, the IPI table takes its default
    // situation from the operation type in Ide through the context, so Ide has to be filled by
    // then. The version goes out as text with up to 15 significant digits and no padding, so 4.0
    // becomes "4" and 3.1 becomes "3.1"; on reading, a missing or zero version becomes 4. retirada
    // and entrega share tabelaLocal, so a change there reaches both.
    static const Tabela<N> t = {
        {"Id", [](const N& n, J& o, const Contexto&) { o["Id"] = jTexto(n.infNFe.ID); },
         // the 44 characters after a three-letter prefix such as "NFe"
         [](N& n, const J& o, Contexto& c) { n.infNFe.ID = lerTexto(achar(o, "Id"), c, "Id").mid(3, 44); }},
        // "." whatever the workstation's settings
        {"versao", [](const N& n, J& o, const Contexto&) { o["versao"] = QString::number(n.infNFe.Versao, 'g', 15).toStdString(); },
         [](N& n, const J& o, Contexto& c) { n.infNFe.Versao = versaoDe(lerTexto(achar(o, "versao"), c, "versao"), 4); }},
        objeto("ide", &N::Ide, &tabelaIde),
        objeto("emit", &N::Emit, &tabelaEmit),
        objeto("avulsa", &N::Avulsa, &tabelaAvulsa, Condicao<TAvulsa>([](const TAvulsa& a) { return !branco(a.CNPJ); })),
        [] {
            // without the group the recipient is a non-contributor
            Membro<N> m = objeto("dest", &N::Dest, &tabelaDest, Condicao<TDest>([](const TDest& d) { return !branco(d.xNome); }));
            // The init-capture copies the original reader before the assignment replaces it. Were
            // the new lambda to call m.ler instead, it would depend on a local that is gone once
            // the table is built.
            m.ler = [f = m.ler](N& n, const J& o, Contexto& c) {
                // The wrapped reader is given the parent object, because a member looks up its own
                // name. The writer's test is on xNome, so a recipient with a blank name is left
                // out, and reading that output back takes the else branch and sets the
                // non-contributor indicator.
                if (lerObjeto(o, "dest", c))
                    f(n, o, c);
                else
                    n.Dest.indIEDest = TindIEDest::inNaoContribuinte;
            };
            return m;
        }(),
        objeto("retirada", &N::Retirada, &tabelaLocal,
               Condicao<TRetirada>([](const TRetirada& r) { return !branco(r.xLgr); })),
        objeto("entrega", &N::Entrega, &tabelaLocal, Condicao<TEntrega>([](const TEntrega& r) { return !branco(r.xLgr); })),
        lista("autXML", &N::autXML, &tabelaAutXML, Lista::Limpa),
        lista("det", &N::Det, &tabelaDet, Lista::Acrescenta),
        objeto("total", &N::Total, &tabelaTotal),
        objeto("transp", &N::Transp, &tabelaTransp),
        // with a bill number or with instalments
        objeto("cobr", &N::Cobr, &tabelaCobr,
               Condicao<TCobr>([](const TCobr& c) { return !branco(c.Fat.nFat) || !c.Dup.isEmpty(); })),
        objeto("pag", &N::pag, &tabelaPag, Condicao<TpagCollection>([](const TpagCollection& p) { return !p.isEmpty(); })),
        objeto("infIntermed", &N::infIntermed, &tabelaInfIntermed,
               Condicao<TinfIntermed>([](const TinfIntermed& i) { return !branco(i.CNPJ); })),
        objeto("infAdic", &N::InfAdic, &tabelaInfAdic, Condicao<TInfAdic>([](const TInfAdic& a) {
                   // The group opens for any one of its five parts, so a document with a single
                   // procRef entry and no free text still writes "infAdic". A sixth member added
                   // to tabelaInfAdic needs a matching term here, or it would be dropped whenever
                   // it is the only one filled.
                   return !branco(a.infAdFisco) || !branco(a.infCpl) || !a.obsCont.isEmpty() || !a.obsFisco.isEmpty()
                          || !a.procRef.isEmpty();
               })),
        objeto("exporta", &N::exporta, &tabelaExporta,
               Condicao<TExporta>([](const TExporta& e) { return !branco(e.UFembarq) || !branco(e.UFSaidaPais); })),
        objeto("compra", &N::compra, &tabelaCompra, Condicao<TCompra>([](const TCompra& c) {
                   // All three members take part in the test, so none of them can be lost for want
                   // of the others.
                   return !branco(c.xNEmp) || !branco(c.xPed) || !branco(c.xCont);
               })),
        objeto("cana", &N::cana, &tabelaCana, Condicao<Tcana>([](const Tcana& c) { return !branco(c.safra); })),
        objeto("infRespTec", &N::infRespTec, &tabelaInfRespTec,
               Condicao<TinfRespTec>([](const TinfRespTec& r) { return !branco(r.CNPJ); })),
        objeto("agropecuario", &N::agropecuario, &tabelaAgropecuario, Condicao<Tagropecuario>([](const Tagropecuario& a) {
                   // Repeats the test tabelaAgropecuario puts on guiaTransito. The two have to
                   // agree: if this one were narrower, a guide that passes the inner test would
                   // never be reached.
                   return !a.defensivo.isEmpty() || !branco(a.guiaTransito.nGuia);
               })),
    };
    return t;
}

} // namespace kiv::fiscal::nfe::json
