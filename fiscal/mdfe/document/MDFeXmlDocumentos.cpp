// The documents group of the MDF-e XML: unloading municipalities and the documents carried to each, with their
// transport and load units, seals and dangerous products.
#include "fiscal/mdfe/document/TMDFeXmlWriter.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/ValidacoesFiscais.h"

namespace kiv::fiscal::mdfe {

namespace {

} // namespace

// Builds one group per municipality in collection order. The count goes to Ocorrencias only after
// the loop, so the limit never cuts the list: 1001 municipalities still give 1001 groups, plus
// whatever Ocorrencias does with the excess.
XmlNode TMDFeXmlWriter::GerarInfDoc()
{
    XmlNode doc = Grupo("infDoc");
    const TinfMunDescargaCollection& municipios = FMDFe.infDoc.infMunDescarga;
    for (const TinfMunDescargaCollectionItem& m : municipios)
        Anexar(doc, GerarInfMunDescarga(m));
    Ocorrencias(municipios.size(), 1000, "#045", "infMunDescarga");
    return doc;
}

// The manifest header in FMDFe.Ide, not the filled lists, decides which document groups appear. A
// list that doesn't match the emitter type or the modal is left out and its size isn't checked.
XmlNode TMDFeXmlWriter::GerarInfMunDescarga(const TinfMunDescargaCollectionItem& m)
{
    const TIde& ide = FMDFe.Ide;
    XmlNode g = Grupo("infMunDescarga");
    Anexar(g, Campo(T::tcInt, "#046", "cMunDescarga", 7, 7, 1, m.cMunDescarga, "Código IBGE do município"));
    // The field is already appended at this point, so a code that fails the check stays in the XML
    // and the alert is raised beside it.
    if (!ValidarCodigoMunicipio(m.cMunDescarga))
        Alerta("#045", "cMunDescarga", "Código IBGE do município");
    Anexar(g, Campo(T::tcStr, "#046", "xMunDescarga", 2, 60, 1, m.xMunDescarga, "Nome do município"));
    // With later loading indicated, the municipality carries only its code and name here, even if
    // its document lists are filled.
    if (ide.indCarregaPosterior == TIndicador::tiNao) {
        // Only teTransportadora selects the CT-e and CT lists; every other emitter value takes the
        // NF-e and NF branch. The two pairs therefore never appear together under one
        // municipality.
        if (ide.tpEmit == TTpEmitenteMDFe::teTransportadora) {
            for (const TinfCTeCollectionItem& c : m.infCTe)
                Anexar(g, GerarInfCTe(c));
            Ocorrencias(m.infCTe.size(), 20000, "#048", "infCTe");
            for (const TinfCTCollectionItem& c : m.infCT)
                Anexar(g, GerarInfCT(c));
            Ocorrencias(m.infCT.size(), 10000, "#048", "infCT");
        } else {
            for (const TinfNFeCollectionItem& n : m.infNFe)
                Anexar(g, GerarInfNFe(n));
            Ocorrencias(m.infNFe.size(), 20000, "#048", "infNFe");
            for (const TinfNFCollectionItem& n : m.infNF)
                Anexar(g, GerarInfNF(n));
            Ocorrencias(m.infNF.size(), 10000, "#048", "infNF");
        }
    }
    // Sits outside the indCarregaPosterior test, so on the water modal these groups may follow the
    // CT-e or NF-e groups or stand alone.
    if (ide.modal == TModalMDFe::moAquaviario) {
        for (const TinfMDFeTranspCollectionItem& t : m.infMDFeTransp)
            Anexar(g, GerarInfMDFeTransp(t));
        Ocorrencias(m.infMDFeTransp.size(), 20000, "#048", "infMDFeTransp");
    }
    return g;
}

// Fields are appended in the order they appear in the XML, so a new one has to be inserted at its
// place in the layout. Dangerous products, partial delivery and partial service belong to the V300
// layout only.
XmlNode TMDFeXmlWriter::GerarInfCTe(const TinfCTeCollectionItem& c)
{
    XmlNode g = Grupo("infCTe");
    Anexar(g, Chave("#049", "chCTe", c.chCTe, "Chave de acesso do CT-e referenciado"));
    Anexar(g, Campo(T::tcStr, "#050", "SegCodBarra", 36, 36, 0, c.SegCodBarra, "Segundo código de barras"));
    if (V300())
        Anexar(g, Campo(T::tcStr, "#050", "indReentrega", 1, 1, 0, c.indReentrega, "Indicador de reentrega"));
    // The helper appends straight to g instead of returning a node, so the position of this call
    // fixes where the unit groups land: after indReentrega and before peri.
    GerarInfUnidTransp(g, c.infUnidTransp);
    if (V300()) {
        GerarPeri(g, c.peri);
        const TinfEntregaParcial& e = c.infEntregaParcial;
        // One non-zero quantity is enough to open the group, and then both are passed on: a total
        // of 10 with a partial of 0 gives qtdTotal 10 and qtdParcial 0. On any modal but air, the
        // quantities are ignored.
        if (FMDFe.Ide.modal == TModalMDFe::moAereo && (!e.qtdTotal.isZero() || !e.qtdParcial.isZero())) {
            XmlNode parcial = Grupo("infEntregaParcial");
            Anexar(parcial, Campo(T::tcDe4, "#97", "qtdTotal", 1, 15, 1, QVariant::fromValue(e.qtdTotal), "Quantidade Total"));
            Anexar(parcial, Campo(T::tcDe4, "#98", "qtdParcial", 1, 15, 1, QVariant::fromValue(e.qtdParcial), "Quantidade Parcial"));
            g.appendChild(parcial);
        }
        // The tag carries only the literal 1. Any value other than tieSim leaves it out, and no 0
        // is ever written.
        if (c.indPrestacaoParcial == TIndicadorEx::tieSim)
            Anexar(g, Campo(T::tcStr, "#", "indPrestacaoParcial", 1, 1, 0, QStringLiteral("1")));
        // Not tied to indPrestacaoParcial: keys present in the list are written whether or not
        // that flag is set.
        for (const TinfNFePrestParcialCollectionItem& n : c.infNFePrestParcial) {
            XmlNode p = Grupo("infNFePrestParcial");
            Anexar(p, Campo(T::tcStr, "#060", "chNFe", 44, 44, 1, n.chNFe, "Chave do DFe"));
            g.appendChild(p);
        }
        Ocorrencias(c.infNFePrestParcial.size(), 990, "#059", "infNFePrestParcial");
    }
    return g;
}

// Has no version test: the same fields go out in each layout, with the transport units after them.
XmlNode TMDFeXmlWriter::GerarInfCT(const TinfCTCollectionItem& c)
{
    XmlNode g = Grupo("infCT");
    Anexar(g, Campo(T::tcStr, "#052", "nCT", 1, 20, 1, c.nCT, "Número do CT"));
    Anexar(g, Campo(T::tcInt, "#053", "serie", 1, 3, 1, c.serie, "Série do Documento Fiscal"));
    Anexar(g, Campo(T::tcInt, "#054", "subser", 1, 2, 1, c.subser, "Subsérie do CT"));
    Anexar(g, Campo(T::tcDat, "#055", "dEmi", 10, 10, 1, c.dEmi, "Data de emissão"));
    Anexar(g, Campo(T::tcDe2, "#056", "vCarga", 1, 15, 1, QVariant::fromValue(c.vCarga), "Valor do documento"));
    GerarInfUnidTransp(g, c.infUnidTransp);
    return g;
}

// Same skeleton as GerarInfCTe, without the partial delivery and partial service groups. The unit
// groups must come before peri here too.
XmlNode TMDFeXmlWriter::GerarInfNFe(const TinfNFeCollectionItem& n)
{
    XmlNode g = Grupo("infNFe");
    Anexar(g, Chave("#049", "chNFe", n.chNFe, "Chave de acesso das NF-e referenciadas"));
    Anexar(g, Campo(T::tcStr, "#050", "SegCodBarra", 36, 36, 0, n.SegCodBarra, "Segundo código de barras"));
    if (V300())
        Anexar(g, Campo(T::tcStr, "#050", "indReentrega", 1, 1, 0, n.indReentrega, "Indicador de reentrega"));
    GerarInfUnidTransp(g, n.infUnidTransp);
    if (V300())
        GerarPeri(g, n.peri);
    return g;
}

XmlNode TMDFeXmlWriter::GerarInfNF(const TinfNFCollectionItem& n)
{
    XmlNode g = Grupo("infNF");
    Anexar(g, Campo(T::tcStr, "#061", "CNPJ", 14, 14, 1, n.CNPJ, "CNPJ(MF)"));
    Anexar(g, Campo(T::tcStr, "#062", "UF", 2, 2, 1, n.UF, "Sigla da UF"));
    // The number is turned into text because the field is a string of up to 20 characters. It gets
    // no padding, so 123 becomes "123", and an unset 0 becomes "0" rather than an empty value.
    Anexar(g, Campo(T::tcStr, "#063", "nNF", 1, 20, 1, QString::number(n.nNF), "Numero do Documento Fiscal"));
    Anexar(g, Campo(T::tcInt, "#064", "serie", 1, 3, 1, n.serie, "Série do Documento Fiscal"));
    Anexar(g, Campo(T::tcDat, "#065", "dEmi", 10, 10, 1, n.dEmi, "Data de emissão"));
    Anexar(g, Campo(T::tcDe2, "#066", "vNF", 1, 15, 1, QVariant::fromValue(n.vNF), "Valor do documento"));
    Anexar(g, Campo(T::tcInt, "#067", "PIN", 2, 9, 0, n.PIN, "PIN SUFRAMA"));
    GerarInfUnidTransp(g, n.infUnidTransp);
    return g;
}

// Reached only through the water branch of GerarInfMunDescarga.
XmlNode TMDFeXmlWriter::GerarInfMDFeTransp(const TinfMDFeTranspCollectionItem& m)
{
    XmlNode g = Grupo("infMDFeTransp");
    Anexar(g, Chave("#049", "chMDFe", m.chMDFe, "Chave de acesso das NF-e referenciadas"));
    if (V300())
        Anexar(g, Campo(T::tcStr, "#050", "indReentrega", 1, 1, 0, m.indReentrega, "Indicador de reentrega"));
    GerarInfUnidTransp(g, m.infUnidTransp);
    if (V300())
        GerarPeri(g, m.peri);
    return g;
}

// Appends to the document node it is given and nests three levels: transport unit, its load units,
// and the seals of each. It is shared by all five document groups, so a change here shows up in
// every one. An empty collection adds nothing.
void TMDFeXmlWriter::GerarInfUnidTransp(XmlNode& doc, const TinfUnidTranspCTeCollection& unidades)
{
    for (const TinfUnidTranspCollectionItem& u : unidades) {
        XmlNode g = Grupo("infUnidTransp");
        Anexar(g, Campo(T::tcStr, "#052", "tpUnidTransp", 1, 1, 1, UnidTranspToCodigo(u.tpUnidTransp),
                        "Tipo de Unidade de Transporte"));
        Anexar(g, Campo(T::tcStr, "#053", "idUnidTransp", 1, 20, 1, u.idUnidTransp,
                        "Identificação da Unidade de Transporte"));
        // Seals use the same nLacre field at both levels; only the wrapper differs, lacUnidTransp
        // for the transport unit and lacUnidCarga for the load unit.
        for (const TlacresCollectionItem& l : u.lacUnidTransp) {
            XmlNode lac = Grupo("lacUnidTransp");
            Anexar(lac, Campo(T::tcStr, "#055", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres"));
            g.appendChild(lac);
        }
        Ocorrencias(u.lacUnidTransp.size(), 990, "#054", "lacUnidTransp");
        for (const TinfUnidCargaCollectionItem& c : u.infUnidCarga) {
            XmlNode carga = Grupo("infUnidCarga");
            Anexar(carga, Campo(T::tcStr, "#057", "tpUnidCarga", 1, 1, 1, UnidCargaToCodigo(c.tpUnidCarga),
                                "Tipo de Unidade de Carga"));
            Anexar(carga, Campo(T::tcStr, "#058", "idUnidCarga", 1, 20, 1, c.idUnidCarga,
                                "Identificação da Unidade de Carga"));
            for (const TlacresCollectionItem& l : c.lacUnidCarga) {
                XmlNode lac = Grupo("lacUnidCarga");
                Anexar(lac, Campo(T::tcStr, "#060", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres"));
                carga.appendChild(lac);
            }
            Ocorrencias(c.lacUnidCarga.size(), 990, "#059", "lacUnidCarga");
            // The load unit's share is passed with occurrence 1, while the transport unit's own
            // qtdRat below is passed with 0 and follows all the load units.
            Anexar(carga, Campo(T::tcDe2, "#061", "qtdRat", 1, 5, 1, QVariant::fromValue(c.qtdRat), "Quantidade Rateada"));
            g.appendChild(carga);
        }
        Ocorrencias(u.infUnidCarga.size(), 990, "#056", "infUnidCarga");
        Anexar(g, Campo(T::tcDe2, "#062", "qtdRat", 1, 5, 0, QVariant::fromValue(u.qtdRat), "Quantidade Rateada"));
        doc.appendChild(g);
    }
    // Counted per document, so 990 limits the units of one CT-e or NF-e and not those of the whole
    // manifest.
    Ocorrencias(unidades.size(), 990, "#89", "infUnidTransp");
}

// Does no version test itself. Its callers wrap it in V300(), and a new caller has to do the same
// or the group would enter an older layout.
void TMDFeXmlWriter::GerarPeri(XmlNode& doc, const TPeriCTeCollection& peri)
{
    for (const TPeriCollectionItem& p : peri) {
        XmlNode g = Grupo("peri");
        Anexar(g, Campo(T::tcStr, "#90", "nONU", 1, 15, 1, p.nONU, "Número ONU/UN"));
        Anexar(g, Campo(T::tcStr, "#91", "xNomeAE", 1, 150, 0, p.xNomeAE, "Nome apropriado para embarque do produto"));
        Anexar(g, Campo(T::tcStr, "#92", "xClaRisco", 1, 40, 0, p.xClaRisco, "Classe e Risco secundário"));
        Anexar(g, Campo(T::tcStr, "#93", "grEmb", 1, 6, 0, p.grEmb, "Grupo de Embalagem"));
        Anexar(g, Campo(T::tcStr, "#94", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto"));
        Anexar(g, Campo(T::tcStr, "#95", "qVolTipo", 1, 60, 0, p.qVolTipo, "Quantidade e tipo de volumes"));
        doc.appendChild(g);
    }
    Ocorrencias(peri.size(), 990, "#89", "peri");
}

} // namespace kiv::fiscal::mdfe
