/*
 * Writes the items of an NF-e to numbered INI sections and reads them back, driven both ways by
 * static tables that pair a key with a field. gravarItens names a section by the item's position
 * counted from 1, and repeated groups add their own number after it. lerItens has no stored counts
 * to rely on: it probes numbers upwards and stops at the first section that lacks a marker key.
 * The writer therefore has to number without gaps, and a marker changed on one side must change on
 * the other. Taxes are delegated per item to gravarImpostos and lerImpostos.
 */
#include "fiscal/nfe/ini/NFeIniItens.h"

#include "fiscal/nfe/ini/NFeIniImpostos.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfe/NFeConversao.h"

namespace kiv::fiscal::nfe::ini {

namespace {

// Literals are taken as Latin-1, so keys and section names have to stay plain ASCII; an accented
// letter in a UTF-8 source would turn into two characters and match nothing.
QString S(const char* s) { return QString::fromLatin1(s); }
QStringList L(std::initializer_list<const char*> nomes)
{
    QStringList out;
    for (const char* n : nomes)
        out << QString::fromLatin1(n);
    return out;
}

// A decimal whose absent key takes another field of the same item, read before it.
Campo<TDetCollectionItem> decimalPadraoDe(const char* chave, Decimal TProd::*m, Decimal TProd::*padrao)
{
    // The reading function gets a null pointer when the key is absent and then copies the other
    // field: an item with qCom 10 and no qTrib ends with qTrib 10. When the key is present its own
    // text is converted, and the other field is not consulted.
    return {S(chave), {}, [m](const TDetCollectionItem& d) { return decimalIni(d.Prod.*m); },
            [m, padrao](TDetCollectionItem& d, const QString* t) { d.Prod.*m = t ? decimalDeIni(*t) : d.Prod.*padrao; }};
}

const Tabela<TDetCollectionItem>& tabelaProduto()
{
    using D = TDetCollectionItem;
    using P = TProd;
    // The order of the entries matters. uTrib, qTrib and vUnTrib fall back to uCom, qCom and
    // vUnCom, so those three must stay above them; moved below, the fallback would copy a value
    // not yet read. nItem is written but not read, because lerItens sets it from the section
    // number. vTotTrib sits in the tax object but travels in the product section.
    static const Tabela<D> t = {
        em(&D::Prod, inteiro("nItem", &P::nItem).naoLido()),
        em(&D::Prod, texto("cProd", &P::cProd).alias(L({"Codigo"}))),
        em(&D::Prod, textoSeDado("cEAN", &P::cEAN).alias(L({"EAN"}))),
        em(&D::Prod, texto("cBarra", &P::cBarra)),
        em(&D::Prod, texto("xProd", &P::xProd).alias(L({"Descricao"}))),
        em(&D::Prod, texto("NCM", &P::NCM)),
        em(&D::Prod, texto("CEST", &P::CEST)),
        em(&D::Prod, codigo("indEscala", &P::indEscala, &IndEscalaToStr, &StrToIndEscala, QString())),
        em(&D::Prod, texto("CNPJFab", &P::CNPJFab)),
        em(&D::Prod, texto("cBenef", &P::cBenef)),
        em(&D::Prod, codigoEstrito("tpCredPresIBSZFM", &P::tpCredPresIBSZFM, &TpCredPresIBSZFMToStr, &StrToTpCredPresIBSZFM)),
        em(&D::Prod, texto("EXTIPI", &P::EXTIPI)),
        em(&D::Prod, texto("CFOP", &P::CFOP)),
        em(&D::Prod, texto("uCom", &P::uCom).alias(L({"Unidade"}))),
        em(&D::Prod, decimal("qCom", &P::qCom).alias(L({"Quantidade"}))),
        em(&D::Prod, decimal("vUnCom", &P::vUnCom).alias(L({"ValorUnitario"}))),
        em(&D::Prod, decimal("vProd", &P::vProd).alias(L({"ValorTotal"}))),
        em(&D::Prod, textoSeDado("cEANTrib", &P::cEANTrib)),
        em(&D::Prod, texto("cBarraTrib", &P::cBarraTrib)),
        Campo<D>{S("uTrib"), {}, [](const D& d) { return d.Prod.uTrib; },
                 [](D& d, const QString* v) { d.Prod.uTrib = v ? *v : d.Prod.uCom; }},
        decimalPadraoDe("qTrib", &P::qTrib, &P::qCom),
        decimalPadraoDe("vUnTrib", &P::vUnTrib, &P::vUnCom),
        em(&D::Prod, decimal("vFrete", &P::vFrete)),
        em(&D::Prod, decimal("vSeg", &P::vSeg)),
        em(&D::Prod, decimal("vDesc", &P::vDesc).alias(L({"ValorDesconto"}))),
        em(&D::Prod, decimal("vOutro", &P::vOutro)),
        em(&D::Prod, codigo("IndTot", &P::IndTot, &IndicadorTotalToStr, &StrToIndicadorTotal, QStringLiteral("1"))),
        em(&D::Prod, texto("xPed", &P::xPed)),
        em(&D::Prod, texto("nItemPed", &P::nItemPed)),
        em(&D::Prod, texto("nFCI", &P::nFCI)),
        em(&D::Prod, texto("nRECOPI", &P::nRECOPI)),
        em(&D::Prod, codigo("indBemMovelUsado", &P::indBemMovelUsado, &IndicadorExToCodigo, &CodigoToIndicadorEx, QString())),
        texto("infAdProd", &D::infAdProd),
        decimal("pDevol", &D::pDevol),
        decimal("vIPIDevol", &D::vIPIDevol),
        em(&D::Imposto, decimal("vTotTrib", &TImposto::vTotTrib)),
        decimal("vItem", &D::vItem),
    };
    return t;
}

// nLote doubles as the marker of a batch: the writer stops at the first batch without it and the
// reader at the first section without it.
const Tabela<TRastroCollectionItem>& tabelaRastro()
{
    using G = TRastroCollectionItem;
    static const Tabela<G> t = {texto("nLote", &G::nLote), decimal("qLote", &G::qLote), dataHora("dFab", &G::dFab),
                                dataHora("dVal", &G::dVal), texto("cAgreg", &G::cAgreg)};
    return t;
}

const Tabela<TDICollectionItem>& tabelaDI()
{
    using G = TDICollectionItem;
    // nDi is written under its own key but read under NumeroDI as well, and the end test in
    // lerItens names the same two keys; keep both lists equal. Three entries are written on a
    // condition: vAFRMM just for sea transport, CNPJ and UFTerceiro just when the import is not on
    // the company's own account. Reading has no such condition, so a value given in the text is
    // taken whatever the transport or intermediation code says.
    static const Tabela<G> t = {
        texto("nDi", &G::nDi).lidoComo(L({"NumeroDI", "nDi"})),
        data("dDi", &G::dDi).alias(L({"DataRegistroDI"})),
        texto("xLocDesemb", &G::xLocDesemb).alias(L({"LocalDesembaraco"})),
        texto("UFDesemb", &G::UFDesemb).alias(L({"UFDesembaraco"})),
        data("dDesemb", &G::dDesemb).alias(L({"DataDesembaraco"})),
        texto("cExportador", &G::cExportador).alias(L({"CodigoExportador"})),
        codigo("tpViaTransp", &G::tpViaTransp, &TipoViaTranspToStr, &StrToTipoViaTransp, QString()),
        decimal("vAFRMM", &G::vAFRMM).escritoSe([](const G& g) { return g.tpViaTransp == TpcnTipoViaTransp::tvMaritima; }),
        codigo("tpIntermedio", &G::tpIntermedio, &TipoIntermedioToStr, &StrToTipoIntermedio, QString()),
        texto("CNPJ", &G::CNPJ).escritoSe([](const G& g) { return g.tpIntermedio != TpcnTipoIntermedio::tiContaPropria; }),
        texto("UFTerceiro", &G::UFTerceiro).escritoSe([](const G& g) { return g.tpIntermedio != TpcnTipoIntermedio::tiContaPropria; }),
    };
    return t;
}

const Tabela<TAdiCollectionItem>& tabelaAdi()
{
    using G = TAdiCollectionItem;
    // nAdicao is spelled out by hand to use the strict integer conversion on reading and to become
    // 0 when the key is absent. In practice lerItens ends the list before reading an addition with
    // an empty number.
    static const Tabela<G> t = {
        Campo<G>{S("nAdicao"), {}, [](const G& g) { return QString::number(g.nAdicao); },
                 [](G& g, const QString* v) { g.nAdicao = v ? inteiroEstrito(*v) : 0; }}.lidoComo(L({"nAdicao", "NumeroAdicao"})),
        inteiro("nSeqAdi", &G::nSeqAdi).naoLido(),  // default: the addition's own number, set by the loop
        texto("cFabricante", &G::cFabricante).alias(L({"CodigoFabricante"})),
        decimal("vDescDI", &G::vDescDI).alias(L({"DescontoADI"})),
        texto("nDraw", &G::nDraw),
    };
    return t;
}

// No single key marks an export detail: a drawback number, an export registry or an access key is
// enough on either side, so an entry may carry just one of the three.
const Tabela<TdetExportCollectionItem>& tabelaDetExport()
{
    using G = TdetExportCollectionItem;
    static const Tabela<G> t = {texto("nDraw", &G::nDraw), texto("nRe", &G::nRE), texto("chNFe", &G::chNFe),
                                decimal("qExport", &G::qExport)};
    return t;
}

const Tabela<TveicProd>& tabelaVeiculo()
{
    using G = TveicProd;
    // A vehicle without tpOP reads as code 0 and one without condVeic as code 1. Chassi is the key
    // that decides whether the group exists, both when writing and when reading.
    static const Tabela<G> t = {
        codigo("tpOP", &G::tpOP, &TipoOperacaoToStr, &StrToTipoOperacao, QStringLiteral("0")),
        texto("Chassi", &G::chassi), texto("cCor", &G::cCor), texto("xCor", &G::xCor), texto("pot", &G::pot),
        texto("Cilin", &G::Cilin).alias(L({"CM3"})), texto("pesoL", &G::pesoL), texto("pesoB", &G::pesoB),
        texto("nSerie", &G::nSerie), texto("tpComb", &G::tpComb), texto("nMotor", &G::nMotor),
        texto("CMT", &G::CMT).alias(L({"CMKG"})), texto("dist", &G::dist), inteiro("anoMod", &G::anoMod),
        inteiro("anoFab", &G::anoFab), texto("tpPint", &G::tpPint), inteiro("tpVeic", &G::tpVeic),
        inteiro("espVeic", &G::espVeic), texto("VIN", &G::VIN),
        codigo("condVeic", &G::condVeic, &CondicaoVeiculoToStr, &StrToCondicaoVeiculo, QStringLiteral("1")),
        texto("cMod", &G::cMod), texto("cCorDENATRAN", &G::cCorDENATRAN), inteiro("lota", &G::lota),
        inteiro("tpRest", &G::tpRest),
    };
    return t;
}

// Every key is read; the writer's keys depend on the layout version.
const Tabela<TMedCollectionItem>& tabelaMedLida()
{
    using G = TMedCollectionItem;
    static const Tabela<G> t = {texto("cProdANVISA", &G::cProdANVISA), texto("xMotivoIsencao", &G::xMotivoIsencao),
                                texto("nLote", &G::nLote), decimal("qLote", &G::qLote), data("dFab", &G::dFab),
                                data("dVal", &G::dVal), decimal("vPMC", &G::vPMC)};
    return t;
}

// Picks the keys to write for a medicine. Reading goes through tabelaMedLida instead, so a text in
// either layout can fill the same object.
const Tabela<TMedCollectionItem>& tabelaMed(bool leiaute400)
{
    // The entries are picked by position, so inserting or reordering a field in tabelaMedLida
    // silently changes what is written here unless the indexes follow.
    const auto& t = tabelaMedLida();
    // Indexes 0, 1 and 6 are cProdANVISA, xMotivoIsencao and vPMC; the older layout takes 2 to 6,
    // that is batch, quantity, both dates and vPMC. vPMC is the one key the two share.
    static const Tabela<TMedCollectionItem> v400 = {t[0], t[1], t[6]};
    static const Tabela<TMedCollectionItem> antes = {t[2], t[3], t[4], t[5], t[6]};
    return leiaute400 ? v400 : antes;
}

const Tabela<TArmaCollectionItem>& tabelaArma()
{
    using G = TArmaCollectionItem;
    static const Tabela<G> t = {codigo("tpArma", &G::tpArma, &TipoArmaToStr, &StrToTipoArma, QStringLiteral("0")),
                                texto("nSerie", &G::nSerie), texto("nCano", &G::nCano), texto("descr", &G::descr)};
    return t;
}

// This covers the flat fuel keys alone. Origins, CIDE, pump readings and the ICMS groups are
// members of the same TComb but have sections and tables of their own.
const Tabela<TComb>& tabelaComb()
{
    using G = TComb;
    static const Tabela<G> t = {inteiro("cProdANP", &G::cProdANP), decimal("pMixGN", &G::pMixGN),
                                texto("descANP", &G::descANP),     decimal("pGLP", &G::pGLP),
                                decimal("pGNn", &G::pGNn),         decimal("pGNi", &G::pGNi),
                                decimal("vPart", &G::vPart),       texto("CODIF", &G::CODIF),
                                decimal("qTemp", &G::qTemp),       texto("UFCons", &G::UFcons),
                                decimal("pBio", &G::pBio)};
    return t;
}

const Tabela<TorigCombCollectionItem>& tabelaOrigComb()
{
    using G = TorigCombCollectionItem;
    // An origin without indImport reads as code 0. The marker that ends the list on reading is
    // cUFOrig, not this first key.
    static const Tabela<G> t = {codigo("indImport", &G::indImport, &IndImportToStr, &StrToIndImport, QStringLiteral("0")),
                                inteiro("cUFOrig", &G::cUFOrig), decimal("pOrig", &G::pOrig)};
    return t;
}

const Tabela<TCIDE>& tabelaCIDE()
{
    static const Tabela<TCIDE> t = {decimal("qBCprod", &TCIDE::qBCProd), decimal("vAliqProd", &TCIDE::vAliqProd),
                                    decimal("vCIDE", &TCIDE::vCIDE)};
    return t;
}
const Tabela<Tencerrante>& tabelaEncerrante()
{
    using G = Tencerrante;
    static const Tabela<G> t = {inteiro("nBico", &G::nBico), inteiro("nBomba", &G::nBomba), inteiro("nTanque", &G::nTanque),
                                decimal("vEncIni", &G::vEncIni), decimal("vEncFin", &G::vEncFin)};
    return t;
}
const Tabela<TICMSComb>& tabelaICMSComb()
{
    using G = TICMSComb;
    static const Tabela<G> t = {decimal("vBCICMS", &G::vBCICMS), decimal("vICMS", &G::vICMS),
                                decimal("vBCICMSST", &G::vBCICMSST), decimal("vICMSST", &G::vICMSST)};
    return t;
}
// vBCICMSSTDest decides the group: the writer wants it above zero, the reader wants it filled in.
// tabelaICMSCons works the same way with vBCICMSSTCons.
const Tabela<TICMSInter>& tabelaICMSInter()
{
    static const Tabela<TICMSInter> t = {decimal("vBCICMSSTDest", &TICMSInter::vBCICMSSTDest),
                                         decimal("vICMSSTDest", &TICMSInter::vICMSSTDest)};
    return t;
}
const Tabela<TICMSCons>& tabelaICMSCons()
{
    static const Tabela<TICMSCons> t = {decimal("vBCICMSSTCons", &TICMSCons::vBCICMSSTCons),
                                        decimal("vICMSSTCons", &TICMSCons::vICMSSTCons), texto("UFCons", &TICMSCons::UFcons)};
    return t;
}
const Tabela<TCredPresumidoCollectionItem>& tabelaGCred()
{
    using G = TCredPresumidoCollectionItem;
    static const Tabela<G> t = {texto("cCredPresumido", &G::cCredPresumido), decimal("pCredPresumido", &G::pCredPresumido),
                                decimal("vCredPresumido", &G::vCredPresumido)};
    return t;
}
// Serves both the contributor's and the tax authority's remarks, which differ by section name
// alone; a key added here appears in both.
const Tabela<TobsItem>& tabelaObs()
{
    static const Tabela<TobsItem> t = {texto("xCampo", &TobsItem::xCampo), texto("xTexto", &TobsItem::xTexto)};
    return t;
}
const Tabela<TDFeReferenciado>& tabelaDFeRef()
{
    static const Tabela<TDFeReferenciado> t = {texto("chaveAcesso", &TDFeReferenciado::chaveAcesso),
                                               inteiro("nItem", &TDFeReferenciado::nItem)};
    return t;
}

// The item number takes a width of 3, which agrees with the limit of 999 items in lerItens.
QString nome(const char* base, int item) { return secaoNumerada(S(base), item, 3); }
// Numbers are added one level at a time, item first and occurrence second. An addition of an
// import declaration goes through secaoNumerada once more for a third number, so the width of each
// level must be the same in writer and reader.
QString nome(const char* base, int item, int n, int largura) { return secaoNumerada(nome(base, item), n, largura); }

// Compares with a default Decimal, so a group whose deciding amount is zero or negative is not
// written.
bool positivo(const Decimal& d) { return d > Decimal(); }

// Reads numbered occurrences until `para` holds for the section; the width bounds the loop.
template <typename T, typename Para, typename Ler>
void lerOcorrencias(int largura, const std::function<QString(int)>& secao, TZUDaColecao<T>& lista, Para para, Ler ler)
{
    // The limit is ten to the power of the width: width 1 gives 10 and tries 1 to 9, width 2 tries
    // up to 99, width 3 up to 999. A larger number would not fit the section name.
    int limite = 1;
    for (int i = 0; i < largura; ++i)
        limite *= 10;
    for (int n = 1; n < limite; ++n) {
        const QString s = secao(n);
        // The test comes before lista.New(), so the probe that ends the loop leaves no blank
        // element in the list. One missing number ends it too: with sections 1, 2 and 4, the
        // fourth is not reached.
        if (para(s))
            break;
        ler(s, lista.New(), n);
    }
}

} // namespace

// The section number comes from the place in Det, not from the product's nItem, which is just
// written as a key. Reading the text back therefore numbers the items by position.
void gravarItens(IniSaida& out, const TNFe& nfe)
{
    // Versao is a double, so the small tolerance lets a 4.00 that lost a little in conversion
    // still count as layout 4.00.
    const bool leiaute400 = nfe.infNFe.Versao >= 4.0 - 1e-9;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const int n = i + 1;
        const TDetCollectionItem& det = nfe.Det.at(i);
        const TProd& p = det.Prod;
        gravarCampos(out, nome("Produto", n), det, tabelaProduto());
        // Writing stops at the first empty code rather than skipping it. The reader would stop
        // there anyway, so later entries under higher numbers would be unreachable. The batch and
        // import declaration loops below follow the same rule.
        for (int k = 0; k < p.NVE.Count() && !p.NVE.at(k).NVE.isEmpty(); ++k)
            out.gravar(nome("NVE", n, k + 1, 3), S("NVE"), p.NVE.at(k).NVE);
        for (int k = 0; k < p.rastro.Count() && !p.rastro.at(k).nLote.isEmpty(); ++k)
            gravarCampos(out, nome("Rastro", n, k + 1, 3), p.rastro.at(k), tabelaRastro());
        for (int k = 0; k < p.DI.Count() && !p.DI.at(k).nDi.isEmpty(); ++k) {
            const TDICollectionItem& di = p.DI.at(k);
            gravarCampos(out, nome("DI", n, k + 1, 3), di, tabelaDI());
            // Three numbers make up this name: item, declaration and addition. Item 2, declaration
            // 1, addition 3 are passed on in that order, and secaoAdi in lerItens rebuilds the
            // name the same way.
            for (int a = 0; a < di.adi.Count(); ++a)
                gravarCampos(out, secaoNumerada(nome("LADI", n, k + 1, 3), a + 1, 3), di.adi.at(a), tabelaAdi());
        }
        // Every detail the reader would take, in a row: one with only an export registry or an access key
        // is an indirect export and must not be dropped, nor leave a gap that ends the reading.
        int exp = 0;
        // The counter rises just for details that are written, unlike the loops that number by
        // index. With three details of which the second is blank, the first and third go out as 1
        // and 2.
        for (const TdetExportCollectionItem& e : p.detExport)
            if (!e.nDraw.isEmpty() || !e.nRE.isEmpty() || !e.chNFe.isEmpty())
                gravarCampos(out, nome("detExport", n, ++exp, 3), e, tabelaDetExport());
        // The product table already carries pDevol and vIPIDevol; they are repeated in a section
        // of their own, which wins on reading when its pDevol is filled in.
        if (positivo(det.pDevol)) {
            out.gravar(nome("impostoDevol", n), S("pDevol"), decimalIni(det.pDevol));
            out.gravar(nome("impostoDevol", n), S("vIPIDevol"), decimalIni(det.vIPIDevol));
        }
        // An empty chassis means the item is not a vehicle, so no other vehicle field is looked
        // at.
        if (!p.veicProd.chassi.isEmpty())
            gravarCampos(out, nome("Veiculo", n), p.veicProd, tabelaVeiculo());
        // The index gives the number and no medicine is skipped; the layout decides which keys
        // appear.
        for (int k = 0; k < p.med.Count(); ++k)
            gravarCampos(out, nome("Medicamento", n, k + 1, 3), p.med.at(k), tabelaMed(leiaute400));
        for (int k = 0; k < p.arma.Count(); ++k)
            gravarCampos(out, nome("Arma", n, k + 1, 3), p.arma.at(k), tabelaArma());
        // A product code of zero means the item has no fuel data of its own. The reader asks for
        // the same cProdANP before it looks at this section or at the fuel sections that follow.
        if (p.comb.cProdANP > 0)
            gravarCampos(out, nome("Combustivel", n), p.comb, tabelaComb());
        // The occurrence width is 2 here, not 3 as in the groups above, and has to match the width
        // lerItens uses for origComb.
        for (int k = 0; k < p.comb.origComb.Count(); ++k)
            gravarCampos(out, nome("origComb", n, k + 1, 2), p.comb.origComb.at(k), tabelaOrigComb());
        gravarCampos(out, nome("CIDE", n), p.comb.CIDE, tabelaCIDE());
        gravarCampos(out, nome("encerrante", n), p.comb.encerrante, tabelaEncerrante());
        gravarCampos(out, nome("ICMSComb", n), p.comb.ICMS, tabelaICMSComb());
        if (positivo(p.comb.ICMSInter.vBCICMSSTDest))
            gravarCampos(out, nome("ICMSInter", n), p.comb.ICMSInter, tabelaICMSInter());
        if (positivo(p.comb.ICMSCons.vBCICMSSTCons))
            gravarCampos(out, nome("ICMSCons", n), p.comb.ICMSCons, tabelaICMSCons());
        // One digit for the occurrence, matching the reader, which tries numbers 1 to 9 for this
        // group.
        for (int k = 0; k < p.CredPresumido.Count(); ++k)
            gravarCampos(out, nome("gCred", n, k + 1, 1), p.CredPresumido.at(k), tabelaGCred());
        // The number passed on is the one counted from 1, as in the section names, not the index
        // into Det.
        gravarImpostos(out, nfe, n);
        if (!det.obsCont.xTexto.isEmpty())
            gravarCampos(out, nome("obsContItem", n), det.obsCont, tabelaObs());
        if (!det.obsFisco.xTexto.isEmpty())
            gravarCampos(out, nome("obsFiscoItem", n), det.obsFisco, tabelaObs());
        gravarCampos(out, nome("DFeReferenciado", n), det.DFeReferenciado, tabelaDFeRef());
    }
}

// Expects a document with no items yet. Det is not cleared here, so items already present would
// stay in front while section numbers start again at 1, and the number handed to lerImpostos would
// no longer agree with the place in the list.
void lerItens(const IniEntrada& in, TNFe& nfe)
{
    // No default is passed, so the answer rests on the text alone. The end tests of most groups
    // below are built on it.
    const auto vazio = [&in](const QString& sec, const char* chave) { return in.texto(sec, {S(chave)}).isEmpty(); };
    for (int n = 1; n <= 999; ++n) {
        // The choice between the current name and the older one is made afresh for each item, so
        // one text may mix both. If neither exists the older name is probed, finds no product code
        // key, and the loop ends.
        const QString sec = in.existe(nome("Produto", n)) ? nome("Produto", n) : nome("det", n);
        if (!in.tem(sec, S("cProd")) && !in.tem(sec, S("Codigo")))
            break;
        TDetCollectionItem& det = nfe.Det.New();
        TProd& p = det.Prod;
        // Set before the table is read because the table leaves nItem alone; an nItem key in the
        // text has no effect, and section 2 gives item 2.
        p.nItem = n;
        lerCampos(in, sec, det, tabelaProduto());

        // The four calls in this part share one pattern: a function that names the section, the
        // list to fill, the test that ends it, and the reading of one entry.
        lerOcorrencias(1, [n](int k) { return nome("gCred", n, k, 1); }, p.CredPresumido,
                       [&](const QString& s) { return vazio(s, "cCredPresumido"); },
                       [&](const QString& s, auto& e, int) { lerCampos(in, s, e, tabelaGCred()); });
        lerOcorrencias(3, [n](int k) { return nome("NVE", n, k, 3); }, p.NVE,
                       [&](const QString& s) { return vazio(s, "NVE"); },
                       [&](const QString& s, auto& e, int) { e.NVE = in.texto(s, {S("NVE")}); });
        lerOcorrencias(3, [n](int k) { return nome("Rastro", n, k, 3); }, p.rastro,
                       [&](const QString& s) { return vazio(s, "nLote"); },
                       [&](const QString& s, auto& e, int) { lerCampos(in, s, e, tabelaRastro()); });
        lerOcorrencias(3, [n](int k) { return nome("DI", n, k, 3); }, p.DI,
                       [&](const QString& s) { return in.texto(s, {S("NumeroDI"), S("nDi")}).isEmpty(); },
                       [&](const QString& s, TDICollectionItem& di, int k) {
                           // The declaration's number k is needed beyond this line: it is part of
                           // the names of its additions, which are read while the declaration is
                           // still at hand.
                           lerCampos(in, s, di, tabelaDI());
                           // Current and older names are chosen per addition, with the same three
                           // numbers in both.
                           const auto secaoAdi = [&in, n, k](int a) {
                               const QString ladi = secaoNumerada(nome("LADI", n, k, 3), a, 3);
                               return in.existe(ladi) ? ladi : secaoNumerada(nome("adi", n, k, 3), a, 3);
                           };
                           lerOcorrencias(3, secaoAdi, di.adi,
                                          [&](const QString& sa) {
                                              // The word FIM in any letter case ends the additions
                                              // just as an empty number does. Texts use it as an
                                              // end mark, and without this test it would be read
                                              // as an addition.
                                              const QString v = in.texto(sa, {S("nAdicao"), S("NumeroAdicao")});
                                              return v.isEmpty() || v.compare(QLatin1String("FIM"), Qt::CaseInsensitive) == 0;
                                          },
                                          [&](const QString& sa, TAdiCollectionItem& a, int numero) {
                                              lerCampos(in, sa, a, tabelaAdi());
                                              // The default is the loop's number, so a third
                                              // addition without nSeqAdi gets 3. It has to be done
                                              // here because the table has no access to that
                                              // number.
                                              a.nSeqAdi = inteiroDeIni(in.texto(sa, {S("nSeqAdi")}), numero);
                                          });
                       });
        // All three keys must be empty to end the list, the counterpart of the writer's test that
        // any one of them is filled.
        lerOcorrencias(3, [n](int k) { return nome("detExport", n, k, 3); }, p.detExport,
                       [&](const QString& s) { return vazio(s, "nRE") && vazio(s, "chNFe") && vazio(s, "nDraw"); },
                       [&](const QString& s, auto& e, int) { lerCampos(in, s, e, tabelaDetExport()); });
        // Runs after the product table, so a filled pDevol here replaces both values read from the
        // product section. When it is empty, the product section's values stand.
        if (!vazio(nome("impostoDevol", n), "pDevol")) {
            det.pDevol = decimalDeIni(in.texto(nome("impostoDevol", n), {S("pDevol")}));
            det.vIPIDevol = decimalDeIni(in.texto(nome("impostoDevol", n), {S("vIPIDevol")}));
        }
        const QString veic = in.existe(nome("Veiculo", n)) ? nome("Veiculo", n) : nome("veicProd", n);
        // A chassis of FIM is an end mark, not a vehicle. In that case, or with an empty chassis,
        // the vehicle object stays as the new item created it.
        if (const QString c = in.texto(veic, {S("Chassi")}); !c.isEmpty() && c.compare(QLatin1String("FIM"), Qt::CaseInsensitive) != 0)
            lerCampos(in, veic, p.veicProd, tabelaVeiculo());
        lerOcorrencias(3,
                       [&in, n](int k) {
                           const QString m = nome("Medicamento", n, k, 3);
                           return in.existe(m) ? m : nome("med", n, k, 3);
                       },
                       p.med, [&](const QString& s) { return vazio(s, "cProdANVISA"); },
                       [&](const QString& s, auto& e, int) { lerCampos(in, s, e, tabelaMedLida()); });
        lerOcorrencias(3, [n](int k) { return nome("Arma", n, k, 3); }, p.arma,
                       [&](const QString& s) { return vazio(s, "nSerie"); },
                       [&](const QString& s, auto& e, int) { lerCampos(in, s, e, tabelaArma()); });
        const QString comb = in.existe(nome("Combustivel", n)) ? nome("Combustivel", n) : nome("comb", n);
        // This one test guards the whole fuel block: without a cProdANP, or with FIM in its place,
        // origins, CIDE, pump readings and the ICMS groups are not read even if their sections
        // exist.
        if (const QString c = in.texto(comb, {S("cProdANP")}); !c.isEmpty() && c.compare(QLatin1String("FIM"), Qt::CaseInsensitive) != 0) {
            lerCampos(in, comb, p.comb, tabelaComb());
            lerOcorrencias(2, [n](int k) { return nome("origComb", n, k, 2); }, p.comb.origComb,
                           [&](const QString& s) { return vazio(s, "cUFOrig"); },
                           [&](const QString& s, auto& e, int) { lerCampos(in, s, e, tabelaOrigComb()); });
            lerCampos(in, nome("CIDE", n), p.comb.CIDE, tabelaCIDE());
            lerCampos(in, nome("encerrante", n), p.comb.encerrante, tabelaEncerrante());
            lerCampos(in, nome("ICMSComb", n), p.comb.ICMS, tabelaICMSComb());
            // The interstate and consumption groups are read just when their base amount is given;
            // CIDE, encerrante and ICMSComb above are read without such a test.
            if (!vazio(nome("ICMSInter", n), "vBCICMSSTDest"))
                lerCampos(in, nome("ICMSInter", n), p.comb.ICMSInter, tabelaICMSInter());
            if (!vazio(nome("ICMSCons", n), "vBCICMSSTCons"))
                lerCampos(in, nome("ICMSCons", n), p.comb.ICMSCons, tabelaICMSCons());
        }
        // Must come after Det.New(), since the item being filled has to exist before its taxes can
        // be put into it.
        lerImpostos(in, nfe, n);
        lerCampos(in, nome("obsContItem", n), det.obsCont, tabelaObs());
        lerCampos(in, nome("obsFiscoItem", n), det.obsFisco, tabelaObs());
        // Unlike the two remarks above, this group is left untouched when its section is missing.
        if (in.existe(nome("DFeReferenciado", n)))
            lerCampos(in, nome("DFeReferenciado", n), det.DFeReferenciado, tabelaDFeRef());
    }
}

} // namespace kiv::fiscal::nfe::ini
