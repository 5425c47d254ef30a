/*
 * Builds the city's RPS from FNFSe by extending the ABRASF version 1 writer. GerarInfRps adds the
 * "IbsCbs" group to the finished base element, and GerarIBSCBSDPS fills it through the builders of
 * the recipient, the property and the values, the last of which calls those of the documents and
 * the taxes. Service, building site, event and export have their own overrides. A builder with
 * nothing to write returns a null node. The order of the calls is the order of the elements in the
 * XML, so moving a line changes the document.
 */
#include "fiscal/nfse/providers/issfortaleza/TNFSeISSFortaleza.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;

void TNFSeW_ISSFortaleza::Configuracao()
{
    // The base runs first because the assignments below replace settings it makes.
    TNFSeW_ABRASFv1::Configuracao();
    NrOcorrAliquota = 1;
    NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
    DivAliq100 = true;
    GerarAtividadeEventoAposConstrucaoCivil = true;
    // The provider gives the same "ns4" to PrefixoTS, the prefix of the types; the two must change
    // together.
    setPrefixoPadrao(QStringLiteral("ns4"));
}

XmlNode TNFSeW_ISSFortaleza::GerarInfRps()
{
    XmlNode r = TNFSeW_ABRASFv1::GerarInfRps();
    const TIBSCBSDPS& i = FNFSe.IBSCBS;
    // Any one of five signs is enough for the group: the recipient's name, the property's CIB, its
    // CEP, its foreign postal code or a CST other than the enum's zero value. A note holding only
    // cIndOp or referenced keys does not get the group.
    const bool temGrupo = !i.dest.xNome.isEmpty() || !i.imovel.cCIB.isEmpty() || !i.imovel.ender.CEP.isEmpty()
                          || !i.imovel.ender.endExt.cEndPost.isEmpty() || i.valores.trib.gIBSCBS.CST != TCSTIBSCBS{};
    if (temGrupo)
        Anexar(r, GerarIBSCBSDPS(i));
    return r;
}

XmlNode TNFSeW_ISSFortaleza::GerarServico()
{
    XmlNode r = TNFSeW_ABRASFv1::GerarServico();
    // Added after the base has built the whole service, so the code becomes the last child of the
    // group.
    Campo(r, T::tcStr, QStringLiteral("CodigoNbs"), 1, 9, 0, FNFSe.Servico.CodigoNBS, QStringLiteral("Código NBS"));
    return r;
}

// One layout for two places with different limits. For the event the street takes up to 255
// characters, the number 60 and the state 1 to 60, and all but the complement have occurrence 1.
// For the building site the street takes 125, the number 10, the state exactly 2, and everything
// has occurrence 0.
XmlNode TNFSeW_ISSFortaleza::Endereco(const TEndereco& e, bool evento)
{
    XmlNode r = Grupo(QStringLiteral("Endereco"));
    const int o = evento ? 1 : 0;
    Campo(r, T::tcStr, QStringLiteral("Endereco"), 1, evento ? 255 : 125, o, e.Endereco);
    Campo(r, T::tcStr, QStringLiteral("Numero"), 1, evento ? 60 : 10, o, e.Numero);
    Campo(r, T::tcStr, QStringLiteral("Complemento"), 1, evento ? 60 : 80, 0, e.Complemento);
    Campo(r, T::tcStr, QStringLiteral("Bairro"), 1, 60, o, e.Bairro);
    Campo(r, T::tcStr, QStringLiteral("CodigoMunicipio"), 1, 7, o, e.CodigoMunicipio);
    Campo(r, T::tcStr, QStringLiteral("Uf"), evento ? 1 : 2, evento ? 60 : 2, o, e.UF);
    Campo(r, T::tcStr, QStringLiteral("Cep"), evento ? 8 : 1, 8, o, e.CEP);
    return r;
}

XmlNode TNFSeW_ISSFortaleza::GerarConstrucaoCivil()
{
    XmlNode r = TNFSeW_ABRASFv1::GerarConstrucaoCivil();
    // The base may return a null node when there is no building site, and nothing can be appended
    // to that. The street decides about the address: a site with only a CEP gets none.
    if (r && !FNFSe.ConstrucaoCivil.Endereco.Endereco.isEmpty())
        r.appendChild(Endereco(FNFSe.ConstrucaoCivil.Endereco, false));
    return r;
}

XmlNode TNFSeW_ISSFortaleza::GerarAtividadeEvento()
{
    const TEvento& e = FNFSe.Servico.Evento;
    // The name decides whether there is an event at all; dates or an address without it are not
    // written.
    if (e.xNome.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("Eventos"));
    Campo(r, T::tcStr, QStringLiteral("NomeEvento"), 1, 255, 1, e.xNome);
    // Ten characters: the layout's dates of the event are dates.
    Campo(r, T::tcDat, QStringLiteral("DataInicioEvento"), 10, 10, 1, e.dtIni);
    Campo(r, T::tcDat, QStringLiteral("DataFimEvento"), 10, 10, 1, e.dtFim);
    Campo(r, T::tcStr, QStringLiteral("IdentificacaoEvento"), 1, 30, 1, e.idAtvEvt);
    Anexar(r, GerarEnderecoEvento());
    return r;
}

XmlNode TNFSeW_ISSFortaleza::GerarEnderecoEvento() { return Endereco(FNFSe.Servico.Evento.Endereco, true); }

XmlNode TNFSeW_ISSFortaleza::GerarComercioExterior()
{
    const TComExterior& c = FNFSe.Servico.comExt;
    // The currency decides about the whole export group: with tpMoeda at zero or below, none of
    // the other export fields is written.
    if (c.tpMoeda < 1)
        return {};
    XmlNode r = Grupo(QStringLiteral("Exportacao"));
    Campo(r, T::tcStr, QStringLiteral("ModoPrestacao"), 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
    Campo(r, T::tcStr, QStringLiteral("VinculoPrestacao"), 1, 1, 1, vincPrestToStr(c.vincPrest));
    // The model's currency value is not written directly; it is first converted to the numeric
    // code, for which the field allows exactly three digits.
    Campo(r, T::tcInt, QStringLiteral("TipoMoeda"), 3, 3, 1, CodMoedaToCodISONum(c.tpMoeda));
    Campo(r, T::tcDe2, QStringLiteral("ValorServicoExportacao"), 1, 15, 1, QVariant::fromValue(c.vServMoeda));
    Campo(r, T::tcStr, QStringLiteral("MecanismoComexPrestador"), 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
    Campo(r, T::tcStr, QStringLiteral("MecanismoComexTomador"), 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
    Campo(r, T::tcStr, QStringLiteral("MovimentacaoTempBens"), 1, 1, 1, MovTempBensToStr(c.movTempBens));
    Campo(r, T::tcStr, QStringLiteral("NumeroDeclaracao"), 1, 12, 0, c.nDI);
    Campo(r, T::tcStr, QStringLiteral("NumeroRegistro"), 1, 12, 0, c.nRE);
    Campo(r, T::tcInt, QStringLiteral("Mdic"), 1, 1, 1, c.mdic);
    return r;
}

// Writes exactly one element, by precedence. A party with both a CNPJ and a NIF gets only
// "CpfCnpj"; one with neither gets "NaoNif" from whatever value naoNif holds. Recipient and
// supplier both use it.
void TNFSeW_ISSFortaleza::Identificacao(XmlNode& pai, const QString& cnpjCpf, const QString& nif, TNaoNIF naoNif)
{
    if (!cnpjCpf.isEmpty())
        Anexar(pai, GerarCPFCNPJ(cnpjCpf));
    else if (!nif.isEmpty())
        Campo(pai, T::tcStr, QStringLiteral("Nif"), 1, 40, 1, nif);
    else
        Campo(pai, T::tcStr, QStringLiteral("NaoNif"), 1, 1, 1, NaoNIFToStr(naoNif));
}

XmlNode TNFSeW_ISSFortaleza::GerarIBSCBSDPS(const TIBSCBSDPS& i)
{
    XmlNode r = Grupo(QStringLiteral("IbsCbs"));
    Campo(r, T::tcStr, QStringLiteral("CodigoIndicadorFinalidadeNFSe"), 1, 1, 0, finNFSeToStr(i.finNFSe));
    Campo(r, T::tcStr, QStringLiteral("CodigoIndicadorOperacaoUsoConsumoPessoal"), 1, 1, 0, indFinalToStr(i.indFinal));
    Campo(r, T::tcStr, QStringLiteral("CodigoIndicadorOperacao"), 6, 6, 0, i.cIndOp);
    Campo(r, T::tcStr, QStringLiteral("TipoOp"), 1, 1, 0, tpOperGovNFSeToStr(i.tpOper));
    // The wrapper is created only when there are keys, so no empty group is written.
    if (!i.gRefNFSe.isEmpty()) {
        XmlNode g = Grupo(QStringLiteral("GrupoNFSeReferenciada"));
        for (const TgRefNFSeCollectionItem& ref : i.gRefNFSe)
            Campo(g, T::tcStr, QStringLiteral("ChaveNFSeReferenciada"), 50, 50, 1, ref.refNFSe);
        // Going over the limit only raises an alert; nothing is cut. With 100 references, 100 keys
        // are written and one alert is added.
        if (i.gRefNFSe.Count() > 99)
            AdicionarAlerta(QStringLiteral("BB02"), QStringLiteral("GrupoNFSeReferenciada"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 99"),
                            QStringLiteral("Chave da NFS-e referenciada"));
        r.appendChild(g);
    }
    Campo(r, T::tcStr, QStringLiteral("TipoEnteGovernamental"), 1, 1, 0, TpEnteGovToStr(i.tpEnteGov));
    Campo(r, T::tcStr, QStringLiteral("IndDest"), 1, 1, NrOcorrindDest, indDestToStr(i.indDest));
    // The recipient needs a name and also the inherited GerarDest switch; with the switch off it
    // is left out even when filled in.
    if (!i.dest.xNome.isEmpty() && GerarDest)
        Anexar(r, GerarDestinatario(i.dest));
    // This test and the one inside GerarImovel must both pass. They differ: here a CIB or a street
    // counts, there a CIB, a CEP or a foreign postal code. Without a CIB, a property therefore
    // needs a street together with one of the two postal codes.
    if (!i.imovel.cCIB.isEmpty() || !i.imovel.ender.xLgr.isEmpty())
        Anexar(r, GerarImovel(i.imovel));
    // The values have no condition: once "IbsCbs" is written, "Valores" with its tax group is
    // always in it.
    Anexar(r, GerarValoresIBSCBS(i.valores));
    return r;
}

XmlNode TNFSeW_ISSFortaleza::GerarDestinatario(const TDadosdaPessoa& d)
{
    XmlNode r = Grupo(QStringLiteral("Destinatario"));
    Identificacao(r, d.CNPJCPF, d.NIF, d.cNaoNIF);
    Campo(r, T::tcStr, QStringLiteral("Nome"), 1, 300, 1, d.xNome);
    // A municipality or a foreign country in the model brings in the address; with both at zero
    // the recipient goes out with the identification and name alone, plus any contact.
    if (d.ender.endNac.cMun != 0 || d.ender.endExt.cPais != 0) {
        XmlNode e = Grupo(QStringLiteral("Endereco"));
        Campo(e, T::tcStr, QStringLiteral("Endereco"), 1, 255, 1, d.ender.xLgr);
        Campo(e, T::tcStr, QStringLiteral("Numero"), 1, 60, 1, d.ender.nro);
        Campo(e, T::tcStr, QStringLiteral("Complemento"), 1, 156, 0, d.ender.xCpl);
        Campo(e, T::tcStr, QStringLiteral("Bairro"), 1, 60, 1, d.ender.xBairro);
        Campo(e, T::tcInt, QStringLiteral("CodigoMunicipio"), 7, 7, 1, d.ender.endNac.cMun);
        // The state as the model holds it, its two letters.
        Campo(e, T::tcStr, QStringLiteral("Uf"), 2, 2, 0, d.ender.endNac.UF);
        Campo(e, T::tcStr, QStringLiteral("Cep"), 8, 8, 1, d.ender.endNac.CEP);
        r.appendChild(e);
    }
    // Either the phone or the e-mail is enough for the contact group.
    if (!d.fone.isEmpty() || !d.email.isEmpty()) {
        XmlNode c = Grupo(QStringLiteral("Contato"));
        Campo(c, T::tcStr, QStringLiteral("Telefone"), 1, 11, 0, Digitos(d.fone));
        Campo(c, T::tcStr, QStringLiteral("Email"), 1, 80, 0, d.email);
        r.appendChild(c);
    }
    return r;
}

XmlNode TNFSeW_ISSFortaleza::GerarImovel(const TDadosimovel& i)
{
    if (i.cCIB.isEmpty() && i.ender.CEP.isEmpty() && i.ender.endExt.cEndPost.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("Imovel"));
    Campo(r, T::tcStr, QStringLiteral("InscImobFisc"), 1, 30, 0, i.inscImobFisc);
    // The CIB stands in place of the address. A property with a CIB and a full address gets
    // "CodigoCIB" and no "Endereco"; the registration above it may go with both forms.
    if (!i.cCIB.isEmpty()) {
        Campo(r, T::tcStr, QStringLiteral("CodigoCIB"), 1, 8, 1, i.cCIB);
        return r;
    }
    XmlNode e = Grupo(QStringLiteral("Endereco"));
    Campo(e, T::tcStr, QStringLiteral("Endereco"), 1, 255, 1, i.ender.xLgr);
    Campo(e, T::tcStr, QStringLiteral("Numero"), 1, 60, 1, i.ender.nro);
    Campo(e, T::tcStr, QStringLiteral("Complemento"), 1, 156, 0, i.ender.xCpl);
    Campo(e, T::tcStr, QStringLiteral("Bairro"), 1, 60, 1, i.ender.xBairro);
    Campo(e, T::tcInt, QStringLiteral("CodigoMunicipio"), 7, 7, 1, i.ender.CodigoMunicipio);
    Campo(e, T::tcStr, QStringLiteral("Uf"), 2, 2, 0, i.ender.UF);
    Campo(e, T::tcStr, QStringLiteral("Cep"), 8, 8, 1, i.ender.CEP);
    r.appendChild(e);
    return r;
}

XmlNode TNFSeW_ISSFortaleza::GerarValoresIBSCBS(const Tvalorestrib& v)
{
    XmlNode r = Grupo(QStringLiteral("Valores"));
    // GerarDocumentos takes no argument and reads the list from FNFSe, so v supplies only the
    // taxes. The two agree as long as v is the note's own values, as it is on the path from
    // GerarInfRps.
    const QList<XmlNode> documentos = GerarDocumentos();
    if (!documentos.isEmpty()) {
        XmlNode g = Grupo(QStringLiteral("GrupoReeRepRes"));
        for (const XmlNode& d : documentos)
            g.appendChild(d);
        // As with the referenced notes, the excess is reported and still written in full.
        if (documentos.size() > 1000)
            AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("Documentos"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 1000"), {});
        r.appendChild(g);
    }
    XmlNode t = Grupo(QStringLiteral("TributosIbsCbs"));
    Anexar(t, GerargIBSCBS(v.trib.gIBSCBS));
    r.appendChild(t);
    return r;
}

QList<XmlNode> TNFSeW_ISSFortaleza::GerarDocumentos()
{
    QList<XmlNode> r;
    for (const TdocumentosCollectionItem& d : FNFSe.IBSCBS.valores.gReeRepRes.documentos) {
        XmlNode doc = Grupo(QStringLiteral("Documentos"));
        // Only the first kind that is filled in is written: an electronic key, then a fiscal
        // document with a municipality above zero, then another document with a number. An item
        // with both ChaveDFe and nDoc gives just "DocumentosFiscaisEletronicos"; one with none of
        // them still gets its dates, type and value.
        if (!d.dFeNacional.ChaveDFe.isEmpty()) {
            XmlNode g = Grupo(QStringLiteral("DocumentosFiscaisEletronicos"));
            Campo(g, T::tcStr, QStringLiteral("TipoChaveDFe"), 1, 1, 1, tipoChaveDFeToStr(d.dFeNacional.tipoChaveDFe));
            Campo(g, T::tcStr, QStringLiteral("DescTipoChaveDFe"), 1, 255, 0, d.dFeNacional.xtipoChaveDFe);
            Campo(g, T::tcStr, QStringLiteral("ChaveDFe"), 1, 50, 1, d.dFeNacional.ChaveDFe);
            doc.appendChild(g);
        } else if (d.docFiscalOutro.cMunDocFiscal > 0) {
            XmlNode g = Grupo(QStringLiteral("DocumentosFiscaisOutro"));
            Campo(g, T::tcInt, QStringLiteral("CodigoMunicipioDocFiscal"), 7, 7, 1, d.docFiscalOutro.cMunDocFiscal);
            Campo(g, T::tcStr, QStringLiteral("NumeroDocumentoFiscal"), 1, 255, 1, d.docFiscalOutro.nDocFiscal);
            Campo(g, T::tcStr, QStringLiteral("DescTipoChaveDFe"), 1, 255, 1, d.docFiscalOutro.xDocFiscal);
            doc.appendChild(g);
        } else if (!d.docOutro.nDoc.isEmpty()) {
            XmlNode g = Grupo(QStringLiteral("DocumentosOutro"));
            Campo(g, T::tcStr, QStringLiteral("NumeroDocumentoOutro"), 1, 255, 1, d.docOutro.nDoc);
            Campo(g, T::tcStr, QStringLiteral("DescDocumentoOutro"), 1, 255, 1, d.docOutro.xDoc);
            doc.appendChild(g);
        }
        // The supplier is independent of the kind of document and depends on its name alone.
        if (!d.fornec.xNome.isEmpty()) {
            XmlNode f = Grupo(QStringLiteral("Fornecedor"));
            Identificacao(f, d.fornec.CNPJCPF, d.fornec.NIF, d.fornec.cNaoNIF);
            Campo(f, T::tcStr, QStringLiteral("Nome"), 1, 150, 1, d.fornec.xNome);
            doc.appendChild(f);
        }
        Campo(doc, T::tcDatHor, QStringLiteral("DataEmissaoDocumento"), 10, 20, 1, d.dtEmiDoc);
        Campo(doc, T::tcDatHor, QStringLiteral("DataCompetenciaDocumento"), 10, 20, 1, d.dtCompDoc);
        Campo(doc, T::tcStr, QStringLiteral("TipoReeRepRes"), 2, 2, 1, tpReeRepResToStr(d.tpReeRepRes));
        Campo(doc, T::tcStr, QStringLiteral("DescTipoReeRepRes"), 0, 150, 0, d.xTpReeRepRes);
        Campo(doc, T::tcDe2, QStringLiteral("ValorReeRepRes"), 1, 15, 1, QVariant::fromValue(d.vlrReeRepRes));
        r << doc;
    }
    return r;
}

// The group is created without a condition; only the regular taxation and the deferral inside it
// are optional.
XmlNode TNFSeW_ISSFortaleza::GerargIBSCBS(const TgIBSCBS& g)
{
    XmlNode r = Grupo(QStringLiteral("GrupoIbsCbs"));
    Campo(r, T::tcStr, QStringLiteral("CST"), 3, 3, 0, CSTIBSCBSToStr(g.CST));
    Campo(r, T::tcStr, QStringLiteral("CodigoClassTrib"), 6, 6, 1, g.cClassTrib);
    Campo(r, T::tcStr, QStringLiteral("CodigoCreditoPresumido"), 2, 2, NrOcorrcCredPres, CCredPresToStr(g.cCredPres));
    // A CSTReg at the enum's zero value means there is no regular taxation to declare. The
    // inherited GerarTribRegular switch can also suppress the group.
    if (g.gTribRegular.CSTReg != TCSTIBSCBS{} && GerarTribRegular)
        Anexar(r, GerargTribRegular(g.gTribRegular));
    // One percentage above zero brings in the whole deferral group, and all three fields are then
    // passed on. With pDifMun at 10 and the others at 0, the group is written with the two zeros
    // handed to their fields as well. The GerargDif switch must be on too.
    if ((g.gDif.pDifUF > Decimal() || g.gDif.pDifMun > Decimal() || g.gDif.pDifCBS > Decimal()) && GerargDif) {
        XmlNode d = Grupo(QStringLiteral("GrupoDiferimento"));
        Campo(d, T::tcDe2, QStringLiteral("PercentualDiferimentoIbsUf"), 1, 15, 1, QVariant::fromValue(g.gDif.pDifUF));
        Campo(d, T::tcDe2, QStringLiteral("PercentualDiferimentoIbsMun"), 1, 15, 1, QVariant::fromValue(g.gDif.pDifMun));
        Campo(d, T::tcDe2, QStringLiteral("PercentualDiferimentoCbs"), 1, 15, 1, QVariant::fromValue(g.gDif.pDifCBS));
        r.appendChild(d);
    }
    return r;
}

// Called from GerargIBSCBS after CSTReg has been tested, so it does not test it again.
XmlNode TNFSeW_ISSFortaleza::GerargTribRegular(const TgTribRegular& g)
{
    XmlNode r = Grupo(QStringLiteral("GrupoInfoTributacaoRegular"));
    Campo(r, T::tcStr, QStringLiteral("CodigoSitTribReg"), 3, 3, 0, CSTIBSCBSToStr(g.CSTReg));
    Campo(r, T::tcStr, QStringLiteral("CodigoClassTribReg"), 6, 6, 1, g.cClassTribReg);
    return r;
}

} // namespace kiv::fiscal::nfse
