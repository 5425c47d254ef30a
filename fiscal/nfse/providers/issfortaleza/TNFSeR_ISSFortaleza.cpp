/*
 * Reads an RPS in the city's element names back into FNFSe, on top of the ABRASF version 1 reader.
 * The service and building site overrides let the base read first and then add what the city puts
 * beside it. The two extra hooks take the "IbsCbs" and "Eventos" groups from the element they are
 * given, and from "IbsCbs" the work goes down through private helpers, each handed one element and
 * the part of the model it fills. A group that is absent leaves its part of the note as it was.
 */
#include "fiscal/nfse/providers/issfortaleza/TNFSeISSFortaleza.h"

#include "fiscal/nfse/TNFSe.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {
// A code text into its value; an absent element leaves the value as it was (the conversions raise on a
// text they do not know).
template <typename E, typename F>
void codigo(const QString& texto, E& valor, F conversao)
{
    if (!texto.isEmpty())
        valor = conversao(texto);
}
} // namespace

// Gives the first text that is not empty, or an empty one when the party has no such document.
// Recipient and supplier share it.
QString TNFSeR_ISSFortaleza::DocumentoPessoa(const XmlNode& no)
{
    // The writer writes "CpfCnpj" holding "Cnpj" or "Cpf"; a reply may also carry them bare.
    const XmlNode g = Filho(no, "CpfCnpj");
    // The wrapper is searched before the party itself, so a document inside "CpfCnpj" wins over a
    // bare one, and within each level a CNPJ wins over a CPF.
    for (const XmlNode& p : {g, no}) {
        for (const char* n : {"Cnpj", "CNPJ", "Cpf", "CPF"}) {
            const QString d = Texto(p, n);
            if (!d.isEmpty())
                return d;
        }
    }
    return {};
}

void TNFSeR_ISSFortaleza::LerServico(const XmlNode& no)
{
    TNFSeR_ABRASFv1::LerServico(no);
    // The node received is the parent of "Servico", not the service itself, hence the step down
    // before the NBS code is read.
    if (const XmlNode s = Filho(no, "Servico"))
        FNFSe.Servico.CodigoNBS = Texto(s, "CodigoNbs");
}

// Serves the building site and the event, whose model keeps the municipality as text. The
// recipient and property addresses hold it as a number and have their own code below.
void TNFSeR_ISSFortaleza::LerEnderecoTexto(const XmlNode& no, TEndereco& e)
{
    e.Endereco = Texto(no, "Endereco");
    e.Numero = Texto(no, "Numero");
    e.Complemento = Texto(no, "Complemento");
    e.Bairro = Texto(no, "Bairro");
    e.CodigoMunicipio = Texto(no, "CodigoMunicipio");
    e.UF = Texto(no, "Uf");
    e.CEP = Texto(no, "Cep");
}

void TNFSeR_ISSFortaleza::LerConstrucaoCivil(const XmlNode& no)
{
    TNFSeR_ABRASFv1::LerConstrucaoCivil(no);
    // The address sits two levels below the node received, inside "ConstrucaoCivil"; the base
    // knows nothing of the city's address texts, so they are laid over its result.
    if (const XmlNode e = Filho(Filho(no, "ConstrucaoCivil"), "Endereco"))
        LerEnderecoTexto(e, FNFSe.ConstrucaoCivil.Endereco);
}

void TNFSeR_ISSFortaleza::LerXmlExtra2(const XmlNode& inf)
{
    const XmlNode g = Filho(inf, "Eventos");
    if (!g)
        return;
    TEvento& e = FNFSe.Servico.Evento;
    e.xNome = Texto(g, "NomeEvento");
    // The event's dates are read as plain dates, the same field type the writer gives them.
    e.dtIni = ObterConteudo(Filho(g, "DataInicioEvento"), T::tcDat).toDateTime();
    e.dtFim = ObterConteudo(Filho(g, "DataFimEvento"), T::tcDat).toDateTime();
    e.idAtvEvt = Texto(g, "IdentificacaoEvento");
    if (const XmlNode end = Filho(g, "Endereco"))
        LerEnderecoTexto(end, e.Endereco);
}

void TNFSeR_ISSFortaleza::LerXmlExtra1(const XmlNode& inf)
{
    const XmlNode g = Filho(inf, "IbsCbs");
    if (!g)
        return;
    TIBSCBSDPS& i = FNFSe.IBSCBS;
    // Coded fields go through codigo so that a missing one keeps the value the note already had;
    // cIndOp is plain text in the model and is assigned as it comes.
    codigo(Texto(g, "CodigoIndicadorFinalidadeNFSe"), i.finNFSe, StrTofinNFSe);
    codigo(Texto(g, "CodigoIndicadorOperacaoUsoConsumoPessoal"), i.indFinal, StrToindFinal);
    i.cIndOp = Texto(g, "CodigoIndicadorOperacao");
    codigo(Texto(g, "TipoOp"), i.tpOper, StrTotpOperGovNFSe);
    codigo(Texto(g, "TipoEnteGovernamental"), i.tpEnteGov, StrToTpEnteGov);
    codigo(Texto(g, "IndDest"), i.indDest, StrToindDest);
    // The group repeats the key element once per referenced note, and each key element goes by
    // itself to the inherited reader.
    if (const XmlNode refs = Filho(g, "GrupoNFSeReferenciada"))
        for (const XmlNode& r : refs.childElements(QStringLiteral("ChaveNFSeReferenciada")))
            LerRefNFSe(r);
    if (const XmlNode d = Filho(g, "Destinatario"))
        LerDestinatarioFortaleza(d, i.dest);
    if (const XmlNode m = Filho(g, "Imovel"))
        LerImovelFortaleza(m, i.imovel);
    if (const XmlNode v = Filho(g, "Valores"))
        LerValoresFortaleza(v, i.valores);
}

void TNFSeR_ISSFortaleza::LerDestinatarioFortaleza(const XmlNode& no, TDadosdaPessoa& d)
{
    d.CNPJCPF = DocumentoPessoa(no);
    d.NIF = Texto(no, "Nif");
    bool ok = false;
    // The value is converted only when the element has a text, so a party identified by CNPJ, CPF
    // or NIF keeps its cNaoNIF.
    if (const QString n = Texto(no, "NaoNif"); !n.isEmpty())
        d.cNaoNIF = StrToNaoNIF(ok, n);
    d.xNome = Texto(no, "Nome");
    if (const XmlNode e = Filho(no, "Endereco")) {
        d.ender.xLgr = Texto(e, "Endereco");
        d.ender.nro = Texto(e, "Numero");
        d.ender.xCpl = Texto(e, "Complemento");
        d.ender.xBairro = Texto(e, "Bairro");
        d.ender.endNac.cMun = Int(e, "CodigoMunicipio");
        d.ender.endNac.UF = Texto(e, "Uf");
        d.ender.endNac.CEP = Texto(e, "Cep");
    }
    if (const XmlNode c = Filho(no, "Contato")) {
        d.fone = Texto(c, "Telefone");
        d.email = Texto(c, "Email");
    }
}

void TNFSeR_ISSFortaleza::LerImovelFortaleza(const XmlNode& no, TDadosimovel& m)
{
    m.inscImobFisc = Texto(no, "InscImobFisc");
    m.cCIB = Texto(no, "CodigoCIB");
    if (const XmlNode e = Filho(no, "Endereco")) {
        m.ender.xLgr = Texto(e, "Endereco");
        m.ender.nro = Texto(e, "Numero");
        m.ender.xCpl = Texto(e, "Complemento");
        m.ender.xBairro = Texto(e, "Bairro");
        m.ender.CodigoMunicipio = Int(e, "CodigoMunicipio");
        m.ender.UF = Texto(e, "Uf");
        m.ender.CEP = Texto(e, "Cep");
    }
}

void TNFSeR_ISSFortaleza::LerValoresFortaleza(const XmlNode& no, Tvalorestrib& v)
{
    if (const XmlNode g = Filho(no, "GrupoReeRepRes"))
        LerDocumentosFortaleza(g, v.gReeRepRes);
    // The tax fields are one level deeper than the documents: "TributosIbsCbs" is only a wrapper
    // around "GrupoIbsCbs".
    if (const XmlNode t = Filho(Filho(no, "TributosIbsCbs"), "GrupoIbsCbs"))
        LerTribFortaleza(t, v.trib.gIBSCBS);
}

void TNFSeR_ISSFortaleza::LerDocumentosFortaleza(const XmlNode& no, TgReeRepRes& g)
{
    // Each "Documentos" element adds one item to the list, in the order of the XML. The list is
    // not emptied first, so reading twice into the same note would add the items again.
    for (const XmlNode& e : no.childElements(QStringLiteral("Documentos"))) {
        TdocumentosCollectionItem& d = g.documentos.New();
        // The three kinds of document are tested independently here, while the writer puts at most
        // one of them in an item.
        if (const XmlNode f = Filho(e, "DocumentosFiscaisEletronicos")) {
            codigo(Texto(f, "TipoChaveDFe"), d.dFeNacional.tipoChaveDFe, StrTotipoChaveDFe);
            d.dFeNacional.xtipoChaveDFe = Texto(f, "DescTipoChaveDFe");
            d.dFeNacional.ChaveDFe = Texto(f, "ChaveDFe");
        }
        if (const XmlNode f = Filho(e, "DocumentosFiscaisOutro")) {
            d.docFiscalOutro.cMunDocFiscal = Int(f, "CodigoMunicipioDocFiscal");
            d.docFiscalOutro.nDocFiscal = Texto(f, "NumeroDocumentoFiscal");
            // "DescTipoChaveDFe" appears in two groups with different targets: here it describes
            // the other fiscal document, in the electronic group above it describes the key type.
            d.docFiscalOutro.xDocFiscal = Texto(f, "DescTipoChaveDFe");
        }
        if (const XmlNode f = Filho(e, "DocumentosOutro")) {
            d.docOutro.nDoc = Texto(f, "NumeroDocumentoOutro");
            d.docOutro.xDoc = Texto(f, "DescDocumentoOutro");
        }
        if (const XmlNode f = Filho(e, "Fornecedor")) {
            d.fornec.CNPJCPF = DocumentoPessoa(f);
            d.fornec.NIF = Texto(f, "Nif");
            bool ok = false;
            if (const QString n = Texto(f, "NaoNif"); !n.isEmpty())
                d.fornec.cNaoNIF = StrToNaoNIF(ok, n);
            d.fornec.xNome = Texto(f, "Nome");
        }
        // Both dates of a document are read as date and time, unlike those of the event, to match
        // the field type used in writing.
        d.dtEmiDoc = ObterConteudo(Filho(e, "DataEmissaoDocumento"), T::tcDatHor).toDateTime();
        d.dtCompDoc = ObterConteudo(Filho(e, "DataCompetenciaDocumento"), T::tcDatHor).toDateTime();
        codigo(Texto(e, "TipoReeRepRes"), d.tpReeRepRes, StrTotpReeRepRes);
        d.xTpReeRepRes = Texto(e, "DescTipoReeRepRes");
        d.vlrReeRepRes = Dec(e, "ValorReeRepRes");
    }
}

void TNFSeR_ISSFortaleza::LerTribFortaleza(const XmlNode& no, TgIBSCBS& g)
{
    codigo(Texto(no, "CST"), g.CST, StrToCSTIBSCBS);
    g.cClassTrib = Texto(no, "CodigoClassTrib");
    codigo(Texto(no, "CodigoCreditoPresumido"), g.cCredPres, StrToCCredPres);
    // The regular taxation and the deferral are optional groups. When one is absent its fields
    // keep their values, which the writer later tests to decide whether to write the group.
    if (const XmlNode r = Filho(no, "GrupoInfoTributacaoRegular")) {
        codigo(Texto(r, "CodigoSitTribReg"), g.gTribRegular.CSTReg, StrToCSTIBSCBS);
        g.gTribRegular.cClassTribReg = Texto(r, "CodigoClassTribReg");
    }
    if (const XmlNode d = Filho(no, "GrupoDiferimento")) {
        g.gDif.pDifUF = Dec(d, "PercentualDiferimentoIbsUf");
        g.gDif.pDifMun = Dec(d, "PercentualDiferimentoIbsMun");
        g.gDif.pDifCBS = Dec(d, "PercentualDiferimentoCbs");
    }
}

} // namespace kiv::fiscal::nfse
