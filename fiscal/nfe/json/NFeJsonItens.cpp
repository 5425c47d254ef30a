// The items and their product groups in the JSON form.
#include "fiscal/nfe/json/NFeJsonGrupos.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfe/NFeConversao.h"

namespace kiv::fiscal::nfe::json {

namespace {

// The table functions in this file each keep a function-local static, built on the first call and
// then shared by reference for the rest of the run, so no table depends on the order in which
// files are initialised. The quoted text is the JSON member name and the pointer beside it is the
// field. Changing the quoted text changes the form, while renaming a field does not.
const Tabela<TCredPresumidoCollectionItem>& tabelaGCred()
{
    using G = TCredPresumidoCollectionItem;
    static const Tabela<G> t = {
        texto("cCredPresumido", &G::cCredPresumido),
        numero("pCredPresumido", &G::pCredPresumido),
        numero("vCredPresumido", &G::vCredPresumido),
    };
    return t;
}

// The codes go out as a list of one-member objects, such as [{"NVE":"AA0001"},{"NVE":"AB0002"}],
// not as a list of plain strings.
const Tabela<TNVECollectionItem>& tabelaNVE()
{
    static const Tabela<TNVECollectionItem> t = {texto("NVE", &TNVECollectionItem::NVE)};
    return t;
}

const Tabela<TAdiCollectionItem>& tabelaAdi()
{
    using G = TAdiCollectionItem;
    // The member "nSeqAdic" fills the field nSeqAdi, so the two spellings differ on purpose of the
    // form and must not be unified in the quoted text.
    static const Tabela<G> t = {
        inteiro("nAdicao", &G::nAdicao),  inteiro("nSeqAdic", &G::nSeqAdi), texto("cFabricante", &G::cFabricante),
        numero4("vDescDI", &G::vDescDI), texto("nDraw", &G::nDraw),
    };
    return t;
}

const Tabela<TDICollectionItem>& tabelaDI()
{
    using G = TDICollectionItem;
    // The cnpjCpf row has no member name because the name follows the length of the value: 14
    // characters go out as "CNPJ", 11 as "CPF", and 12 give neither member. The additions are
    // nested through tabelaAdi, passed as a function rather than as a built table.
    static const Tabela<G> t = {
        texto("nDI", &G::nDi),
        data("dDI", &G::dDi),
        texto("xLocDesemb", &G::xLocDesemb),
        texto("UFDesemb", &G::UFDesemb),
        data("dDesemb", &G::dDesemb),
        codigo("tpViaTransp", &G::tpViaTransp, &TipoViaTranspToStr, &StrToTipoViaTransp),
        numero4("vAFRMM", &G::vAFRMM),
        codigo("tpIntermedio", &G::tpIntermedio, &TipoIntermedioToStr, &StrToTipoIntermedio),
        cnpjCpf(&G::CNPJ),
        texto("UFTerceiro", &G::UFTerceiro),
        texto("cExportador", &G::cExportador),
        lista("adi", &G::adi, &tabelaAdi, Lista::Limpa),
    };
    return t;
}

const Tabela<TdetExportCollectionItem>& tabelaDetExport()
{
    using G = TdetExportCollectionItem;
    // The "exportInd" object exists only in the JSON; its three values live in the same record as
    // nDraw. It is written when one of them is filled, and then with all three: nRE "123456789012"
    // with qExport 1 also gives "chNFe":"".
    static const Tabela<G> t = {
        texto("nDraw", &G::nDraw),
        plano<G>("exportInd", {texto("nRE", &G::nRE), texto("chNFe", &G::chNFe), numero4("qExport", &G::qExport)},
                 [](const G& g) { return !g.nRE.isEmpty() || !g.chNFe.isEmpty() || positivo(g.qExport); }),
    };
    return t;
}

const Tabela<TRastroCollectionItem>& tabelaRastro()
{
    using G = TRastroCollectionItem;
    // The two dates are plain dates such as "2025-01-15", without a time or an offset, although
    // the record holds them as date-times.
    static const Tabela<G> t = {
        texto("nLote", &G::nLote), numero4("qLote", &G::qLote), data("dFab", &G::dFab),
        data("dVal", &G::dVal),    texto("cAgreg", &G::cAgreg),
    };
    return t;
}

const Tabela<TveicProd>& tabelaVeicProd()
{
    using G = TveicProd;
    // Several measures, such as pot, pesoL and dist, are texts here, while years and capacity are
    // integers. The kind decides whether the JSON has quotes and whether a leading zero survives:
    // "cMod":"012345" could not be kept as a number.
    static const Tabela<G> t = {
        codigo("tpOp", &G::tpOP, &TipoOperacaoToStr, &StrToTipoOperacao),
        texto("chassi", &G::chassi),
        texto("cCor", &G::cCor),
        texto("xCor", &G::xCor),
        texto("pot", &G::pot),
        texto("cilin", &G::Cilin),
        texto("pesoL", &G::pesoL),
        texto("pesoB", &G::pesoB),
        texto("nSerie", &G::nSerie),
        texto("tpComb", &G::tpComb),
        texto("nMotor", &G::nMotor),
        texto("CMT", &G::CMT),
        texto("dist", &G::dist),
        inteiro("anoMod", &G::anoMod),
        inteiro("anoFab", &G::anoFab),
        texto("tpPint", &G::tpPint),
        inteiro("tpVeic", &G::tpVeic),
        inteiro("espVeic", &G::espVeic),
        texto("VIN", &G::VIN),
        codigo("condVeic", &G::condVeic, &CondicaoVeiculoToStr, &StrToCondicaoVeiculo),
        texto("cMod", &G::cMod),
        texto("cCorDENATRAN", &G::cCorDENATRAN),
        inteiro("lota", &G::lota),
        inteiro("tpRest", &G::tpRest),
    };
    return t;
}

const Tabela<TMedCollectionItem>& tabelaMed()
{
    using G = TMedCollectionItem;
    // Dates that are not set go out as empty texts, "dFab":"", and are accepted again in that
    // shape, so a medicine without a batch still has its seven members.
    static const Tabela<G> t = {
        texto("cProdANVISA", &G::cProdANVISA), texto("xMotivoIsencao", &G::xMotivoIsencao),
        texto("nLote", &G::nLote),             numero4("qLote", &G::qLote),
        data("dFab", &G::dFab),                data("dVal", &G::dVal),
        numero4("vPMC", &G::vPMC),
    };
    return t;
}

// One object, not a list: the first medicine goes out; reading adds one and fills the first.
Membro<TProd> med()
{
    return {"med",
            [](const TProd& p, J& o, const Contexto& c) {
                // Without a medicine there is no "med" member at all. The check must also come
                // first because first() below needs an element.
                if (p.med.isEmpty())
                    return;
                J m = J::object();
                gravarTabela(tabelaMed(), p.med.first(), m, c);
                o["med"] = std::move(m);
            },
            [](TProd& p, const J& o, Contexto& c) {
                // An absent or null "med" gives no object, so the list gains no medicine. A value
                // of another kind, such as a list, raises an error instead.
                if (const J* m = lerObjeto(o, "med", c)) {
                    p.med.New();
                    // The path entry makes an error inside the medicine name its place, ending in
                    // "prod.med" and the member. It is taken off after the table is read so that
                    // the members that follow are not reported under "med".
                    c.caminho << QStringLiteral("med");
                    lerTabela(tabelaMed(), p.med.first(), *m, c);
                    c.caminho.removeLast();
                }
            }};
}

const Tabela<TArmaCollectionItem>& tabelaArma()
{
    using G = TArmaCollectionItem;
    // The weapon type travels as a code in text form, "1", converted by the pair of functions in
    // the row: the first serves writing and the second reading.
    static const Tabela<G> t = {
        codigo("tpArma", &G::tpArma, &TipoArmaToStr, &StrToTipoArma),
        texto("nSerie", &G::nSerie),
        texto("nCano", &G::nCano),
        texto("descr", &G::descr),
    };
    return t;
}

const Tabela<TCIDE>& tabelaCIDE()
{
    // Whether this group is written is not decided here: tabelaComb attaches the condition on
    // qBCProd, and a zero there drops all three members.
    static const Tabela<TCIDE> t = {numero4("qBCProd", &TCIDE::qBCProd), numero4("vAliqProd", &TCIDE::vAliqProd),
                                    numero4("vCIDE", &TCIDE::vCIDE)};
    return t;
}

const Tabela<Tencerrante>& tabelaEncerrante()
{
    using G = Tencerrante;
    // The nozzle number nBico is the key of this group for tabelaComb. With nBico 0 the meter
    // readings are not written even when they are filled.
    static const Tabela<G> t = {inteiro("nBico", &G::nBico), inteiro("nBomba", &G::nBomba),
                                inteiro("nTanque", &G::nTanque), numero4("vEncIni", &G::vEncIni),
                                numero4("vEncFin", &G::vEncFin)};
    return t;
}

const Tabela<TorigCombCollectionItem>& tabelaOrigComb()
{
    using G = TorigCombCollectionItem;
    static const Tabela<G> t = {codigo("indImport", &G::indImport, &IndImportToStr, &StrToIndImport),
                                inteiro("cUFOrig", &G::cUFOrig), numero4("pOrig", &G::pOrig)};
    return t;
}

const Tabela<TICMSComb>& tabelaICMSComb()
{
    using G = TICMSComb;
    // These four amounts appear under "ICMSComb" in the JSON, while the field of TComb that holds
    // them is called ICMS.
    static const Tabela<G> t = {numero4("vBCICMS", &G::vBCICMS), numero4("vICMS", &G::vICMS),
                                numero4("vBCICMSST", &G::vBCICMSST), numero4("vICMSST", &G::vICMSST)};
    return t;
}

const Tabela<TICMSInter>& tabelaICMSInter()
{
    static const Tabela<TICMSInter> t = {numero4("vBCICMSSTDest", &TICMSInter::vBCICMSSTDest),
                                         numero4("vICMSSTDest", &TICMSInter::vICMSSTDest)};
    return t;
}

const Tabela<TICMSCons>& tabelaICMSCons()
{
    using G = TICMSCons;
    // The member is spelled "UFCons" and the field UFcons. The enclosing fuel group has a member
    // and a field with the same two spellings, but they are separate values: the outer one may
    // hold "SP" while this one holds "MG".
    static const Tabela<G> t = {numero4("vBCICMSSTCons", &G::vBCICMSSTCons), numero4("vICMSSTCons", &G::vICMSSTCons),
                                texto("UFCons", &G::UFcons)};
    return t;
}

const Tabela<TComb>& tabelaComb()
{
    using G = TComb;
    // The member "qMixGN" fills the field pMixGN. Row order matters: the older "UFcons" row stands
    // before "ICMSCons", so that a state inside that group replaces the older value. Each
    // conditional sub-group hangs on one field, so with vBCICMS 0 the "ICMSComb" object is left
    // out even if vICMS is filled. The conditions govern writing; a text with only "UFcons" is
    // still read.
    static const Tabela<G> t = {
        inteiro("cProdANP", &G::cProdANP),
        numero4("qMixGN", &G::pMixGN),
        texto("descANP", &G::descANP),
        numero4("pGLP", &G::pGLP),
        numero4("pGNn", &G::pGNn),
        numero4("pGNi", &G::pGNi),
        numero4("vPart", &G::vPart),
        texto("CODIF", &G::CODIF),
        numero4("qTemp", &G::qTemp),
        texto("UFCons", &G::UFcons),
        // the older name, read into the consumption group unless that group comes too
        soLido(em(&G::ICMSCons, texto("UFcons", &TICMSCons::UFcons))),
        numero4("pBio", &G::pBio),
        objeto("CIDE", &G::CIDE, &tabelaCIDE, Condicao<TCIDE>([](const TCIDE& g) { return naoZero(g.qBCProd); })),
        objeto("encerrante", &G::encerrante, &tabelaEncerrante,
               Condicao<Tencerrante>([](const Tencerrante& g) { return g.nBico != 0; })),
        lista("origComb", &G::origComb, &tabelaOrigComb, Lista::Limpa),
        objeto("ICMSComb", &G::ICMS, &tabelaICMSComb,
               Condicao<TICMSComb>([](const TICMSComb& g) { return naoZero(g.vBCICMS); })),
        objeto("ICMSInter", &G::ICMSInter, &tabelaICMSInter,
               Condicao<TICMSInter>([](const TICMSInter& g) { return naoZero(g.vBCICMSSTDest); })),
        objeto("ICMSCons", &G::ICMSCons, &tabelaICMSCons,
               Condicao<TICMSCons>([](const TICMSCons& g) { return naoZero(g.vBCICMSSTCons); })),
    };
    return t;
}

const Tabela<TProd>& tabelaProd()
{
    using G = TProd;
    // Rows are listed in the order in which the members are written, and the round trip compares
    // that order. Quantities and totals use numero4, which rounds to four places with ties to the
    // even digit, so 1.23445 becomes 1.2344. The unit prices vUnCom and vUnTrib use numero
    // instead, and 0.1234567891 keeps its ten places. The vehicle needs a chassis that is not
    // blank and the fuel a nonzero cProdANP, otherwise the whole sub-group is left out.
    static const Tabela<G> t = {
        texto("cProd", &G::cProd),
        texto("cEAN", &G::cEAN),
        texto("cBarra", &G::cBarra),
        texto("xProd", &G::xProd),
        texto("NCM", &G::NCM),
        // the item's presumed-credit kind of the free-trade zone, which the document carries
        se<G>([](const G& g) { return g.tpCredPresIBSZFM != TTpCredPresIBSZFM::tcpNenhum; },
              codigoEstrito("tpCredPresIBSZFM", &G::tpCredPresIBSZFM, &TpCredPresIBSZFMToStr, &StrToTpCredPresIBSZFM)),
        texto("CEST", &G::CEST),
        se<G>([](const G& g) { return g.indEscala != TpcnIndEscala::ieNenhum; },
              codigo("indEscala", &G::indEscala, &IndEscalaToStr, &StrToIndEscala)),
        texto("CNPJFab", &G::CNPJFab),
        texto("cBenef", &G::cBenef),
        texto("EXTIPI", &G::EXTIPI),
        texto("CFOP", &G::CFOP),
        texto("uCom", &G::uCom),
        numero4("qCom", &G::qCom),
        numero("vUnCom", &G::vUnCom),
        numero4("vProd", &G::vProd),
        texto("cEANTrib", &G::cEANTrib),
        texto("cBarraTrib", &G::cBarraTrib),
        texto("uTrib", &G::uTrib),
        numero4("qTrib", &G::qTrib),
        numero("vUnTrib", &G::vUnTrib),
        numero4("vFrete", &G::vFrete),
        numero4("vSeg", &G::vSeg),
        numero4("vDesc", &G::vDesc),
        numero4("vOutro", &G::vOutro),
        codigo("indTot", &G::IndTot, &IndicadorTotalToStr, &StrToIndicadorTotal),
        texto("xPed", &G::xPed),
        texto("nItemPed", &G::nItemPed),
        texto("nRECOPI", &G::nRECOPI),
        texto("nFCI", &G::nFCI),
        codigo("indBemMovelUsado", &G::indBemMovelUsado, &IndicadorExToCodigo, &CodigoToIndicadorEx),
        lista("gCred", &G::CredPresumido, &tabelaGCred, Lista::Limpa),
        lista("NVE", &G::NVE, &tabelaNVE, Lista::Limpa),
        lista("DI", &G::DI, &tabelaDI, Lista::Limpa),
        lista("detExport", &G::detExport, &tabelaDetExport, Lista::Limpa),
        lista("rastro", &G::rastro, &tabelaRastro, Lista::Limpa),
        objeto("veicProd", &G::veicProd, &tabelaVeicProd,
               Condicao<TveicProd>([](const TveicProd& v) { return !branco(v.chassi); })),
        med(),
        lista("arma", &G::arma, &tabelaArma, Lista::Limpa),
        objeto("comb", &G::comb, &tabelaComb, Condicao<TComb>([](const TComb& c) { return c.cProdANP != 0; })),
    };
    return t;
}

const Tabela<TobsItem>& tabelaObsItem()
{
    // One table serves both the taxpayer's and the tax office's note of an item; tabelaDet
    // attaches it twice, under different names and with the same condition.
    static const Tabela<TobsItem> t = {texto("xCampo", &TobsItem::xCampo), texto("xTexto", &TobsItem::xTexto)};
    return t;
}

const Tabela<TDFeReferenciado>& tabelaDFeReferenciado()
{
    // The referenced key decides whether the pair is written: with a blank chaveAcesso, tabelaDet
    // leaves the group out whatever nItem holds.
    static const Tabela<TDFeReferenciado> t = {texto("chaveAcesso", &TDFeReferenciado::chaveAcesso),
                                               inteiro("nItem", &TDFeReferenciado::nItem)};
    return t;
}

} // namespace

// This function stands outside the unnamed namespace, so it can be used from other files. It joins
// the private product tables above with tabelaImposto, which is defined elsewhere, into the form
// of one item.
const Tabela<TDetCollectionItem>& tabelaDet()
{
    using G = TDetCollectionItem;
    // The condition is shared by the two notes of "obsItem". It is a local that the static table
    // takes in when it is first built.
    const Condicao<TobsItem> comCampo = [](const TobsItem& o) { return !branco(o.xCampo); };
    // The item number is stored in Prod but written beside "prod", not inside it, which is what em
    // does. In "impostoDevol" the conditions nest: with pDevol 10 and vIPIDevol 0 the group stays
    // and only its "IPI" is dropped, while with pDevol 0 the IPI amount is not written either. A
    // vItem of zero is left out rather than written as 0.
    static const Tabela<G> t = {
        em(&G::Prod, inteiro("nItem", &TProd::nItem)),
        objeto("prod", &G::Prod, &tabelaProd),
        objeto("imposto", &G::Imposto, &tabelaImposto),
        texto("infAdProd", &G::infAdProd),
        plano<G>("impostoDevol",
                 {numero4("pDevol", &G::pDevol),
                  plano<G>("IPI", {numero4("vIPIDevol", &G::vIPIDevol)},
                           [](const G& d) { return positivo(d.vIPIDevol); })},
                 [](const G& d) { return positivo(d.pDevol); }),
        plano<G>("obsItem",
                 {objeto("obsCont", &G::obsCont, &tabelaObsItem, comCampo),
                  objeto("obsFisco", &G::obsFisco, &tabelaObsItem, comCampo)},
                 [](const G& d) { return !d.obsCont.xCampo.isEmpty() || !d.obsFisco.xCampo.isEmpty(); }),
        se<G>([](const G& d) { return positivo(d.vItem); }, numero4("vItem", &G::vItem)),
        objeto("DFeReferenciado", &G::DFeReferenciado, &tabelaDFeReferenciado,
               Condicao<TDFeReferenciado>([](const TDFeReferenciado& r) { return !branco(r.chaveAcesso); })),
    };
    return t;
}

} // namespace kiv::fiscal::nfe::json
