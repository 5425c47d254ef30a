/*
 * Turns the RPS data held in FNFSe into the XML that the São Paulo service takes: one root with
 * its fields in a fixed sequence. GerarXml drives the work: it refreshes the configuration,
 * creates the document, adds the simple fields itself and attaches the groups built by the other
 * methods, where an empty node stands for a group left out. The version decides which fields
 * appear. The signature is only copied from FNFSe.Assinatura, so it has to be stored there before
 * the XML is generated. Building also writes to FNFSe, in the identifier and, for version 2, in
 * the final charged amount.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/isssaopaulo/TNFSeISSSaoPaulo.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

// The switch has no default, so a compiler can warn when an enumerator is added without a code.
// trNone gives an empty string.
QString codigoTipoRps(TTipoRPS t)
{
    switch (t) {
    case TTipoRPS::trRPS: return QStringLiteral("RPS");
    case TTipoRPS::trNFConjugada: return QStringLiteral("RPS-M");
    case TTipoRPS::trCupom: return QStringLiteral("RPS-C");
    case TTipoRPS::trNone: break;
    }
    return {};
}

// Only the two known states get a text. Any other state gives an empty string instead of "false",
// so an unset value is not reported as tax not withheld.
QString codigoIss(TnfseSituacaoTributaria s)
{
    if (s == TnfseSituacaoTributaria::stRetencao)
        return QStringLiteral("true");
    if (s == TnfseSituacaoTributaria::stNormal)
        return QStringLiteral("false");
    return {};
}

// Letters count as well as digits, so an alphanumeric document is accepted, while a blank or a
// bare mask such as "../-" counts as no document.
bool temLetraOuDigito(const QString& s)
{
    for (const QChar c : s)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

// The rate as a fraction with two to four decimals ("0.05", "0.0275").
QString textoAliquota(const Decimal& aliquota)
{
    if (aliquota.sign() <= 0)
        return QStringLiteral("0");
    const Decimal f = TNFSeWClass::NormatizarAliquota(aliquota, true).round(4);
    QString t = f.toFixed(4);
    // Trailing zeros go until two decimals are left, since size minus the position of the point is
    // then 3. "0.0500" gives 6 - 1 = 5, is cut to "0.050" and then to "0.05", where 4 - 1 = 3
    // stops the loop; "0.0275" is not touched.
    while (t.endsWith(QLatin1Char('0')) && t.size() - t.indexOf(QLatin1Char('.')) > 3)
        t.chop(1);
    return t;
}

} // namespace

bool TNFSeW_ISSSaoPaulo::Versao2() const { return VersaoNFSe == TVersaoNFSe::ve200; }

void TNFSeW_ISSSaoPaulo::Configuracao()
{
    TNFSeWClass::Configuracao();
    // Used as the occurrence argument for PIS, COFINS, INSS, IR and CSLL in GerarXml: 1 in version
    // 2, 0 otherwise. It depends on the version, so GerarXml has to call this method before it
    // writes those fields.
    FNrOcorr = Versao2() ? 1 : 0;
    NrOcorrCST = NrOcorrcCredPres = NrOcorrCSTReg = -1;
    GerargDif = false;
    GerarTagImovel = false;
}

bool TNFSeW_ISSSaoPaulo::GerarXml()
{
    Configuracao();
    Opcoes().SuprimirDecimais = true;
    Opcoes().DecimalChar = QLatin1Char('.');
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    FNFSe.InfID.ID = FNFSe.IdentificacaoRps.Numero;

    const QString ns = FpAOwner.ConfigMsgDados().LoteRps.xmlns;
    XmlNode raiz = ns.isEmpty() ? CreateElement(QStringLiteral("RPS")) : CreateElement(QStringLiteral("RPS"), ns, PrefixoPadrao());
    FDocument->setRoot(raiz);

    TDadosServico& s = FNFSe.Servico;
    TValores& v = s.Valores;
    const bool v2 = Versao2();
    // Both helpers add to the root at once, so the order of the calls below is the order of the
    // elements in the document.
    const auto texto = [&](const char* tag, int min, int max, int ocorrencia, const QString& valor) {
        Campo(raiz, T::tcStr, QString::fromLatin1(tag), min, max, ocorrencia, valor);
    };
    const auto valor = [&](const char* tag, int ocorrencia, const Decimal& d) {
        Campo(raiz, T::tcDe2, QString::fromLatin1(tag), 1, 15, ocorrencia, qv(d));
    };

    texto("Assinatura", 1, 2000, 1, FNFSe.Assinatura);
    Anexar(raiz, GerarChaveRPS());
    texto("TipoRPS", 1, 5, 1, codigoTipoRps(FNFSe.IdentificacaoRps.Tipo));
    Campo(raiz, T::tcDat, QStringLiteral("DataEmissao"), 1, 10, 1, qv(FNFSe.DataEmissao));
    // Anything but srCancelado counts as "N". TextoAssinaturaRps in the provider uses the same
    // test, and the two must change together or the signed text no longer matches the XML.
    texto("StatusRPS", 1, 1, 1, FNFSe.StatusRps == TStatusRPS::srCancelado ? QStringLiteral("C") : QStringLiteral("N"));
    texto("TributacaoRPS", 1, 1, 1, FpAOwner.TipoTributacaoRPSToStr(FNFSe.TipoTributacaoRPS));
    // Version 2 leaves this field out and sends ValorFinalCobrado further down.
    if (!v2)
        valor("ValorServicos", 1, v.ValorServicos);
    valor("ValorDeducoes", 1, v.ValorDeducoes);
    valor("ValorPIS", FNrOcorr, v.ValorPis);
    valor("ValorCOFINS", FNrOcorr, v.ValorCofins);
    valor("ValorINSS", FNrOcorr, v.ValorInss);
    valor("ValorIR", FNrOcorr, v.ValorIr);
    valor("ValorCSLL", FNrOcorr, v.ValorCsll);
    texto("CodigoServico", 1, 5, 1, Digitos(s.ItemListaServico));
    texto("AliquotaServicos", 1, 6, 1, textoAliquota(v.Aliquota));
    texto("ISSRetido", 1, 5, 1, codigoIss(v.IssRetido));
    Anexar(raiz, GerarCPFCNPJTomador());
    const TDadosTomador& t = FNFSe.Tomador;
    texto("InscricaoMunicipalTomador", 1, 8, 0, Digitos(t.IdentificacaoTomador.InscricaoMunicipal));
    texto("InscricaoEstadualTomador", 1, 19, 0, Digitos(t.IdentificacaoTomador.InscricaoEstadual));
    texto("RazaoSocialTomador", 1, 75, 0, t.RazaoSocial);
    Anexar(raiz, GerarEnderecoTomador());
    texto("EmailTomador", 1, 75, 0, t.Contato.Email);
    const TDadosIntermediario& in = FNFSe.Intermediario;
    // A digit in the document is the condition for the whole block. Such a document also passes
    // the test in GerarCPFCNPJIntermediario, so the other intermediary fields are not written
    // without their group.
    if (!Digitos(in.Identificacao.CpfCnpj).isEmpty()) {
        Anexar(raiz, GerarCPFCNPJIntermediario());
        texto("InscricaoMunicipalIntermediario", 1, 8, 0, Digitos(in.Identificacao.InscricaoMunicipal));
        texto("ISSRetidoIntermediario", 1, 5, 0, codigoIss(in.IssRetido));
        texto("EmailIntermediario", 1, 75, 0, in.Contato.Email);
    }
    QString discriminacao = s.Discriminacao;
    // The guard matters because QString::replace with an empty search text would insert the
    // substitute around each character.
    if (!Opcoes().QuebraLinha.isEmpty())
        discriminacao.replace(Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha);
    texto("Discriminacao", 1, 2000, 1, discriminacao);
    valor("ValorCargaTributaria", 0, s.ValorCargaTributaria);
    Campo(raiz, T::tcDe4, QStringLiteral("PercentualCargaTributaria"), 1, 5, 0, qv(s.PercentualCargaTributaria));
    texto("FonteCargaTributaria", 1, 10, 0, s.FonteCargaTributaria);
    const TDadosConstrucaoCivil& obra = FNFSe.ConstrucaoCivil;
    texto("CodigoCEI", 1, 12, 0, obra.nCei);
    texto("MatriculaObra", 1, 12, 0, obra.nMatri);
    const TTipoTributacaoRPS trib = FNFSe.TipoTributacaoRPS;
    if (trib != TTipoTributacaoRPS::ttTribnoMun && trib != TTipoTributacaoRPS::ttTribnoMunIsento
        && trib != TTipoTributacaoRPS::ttTribnoMunImune)
        texto("MunicipioPrestacao", 1, 7, 0, s.CodigoMunicipio);
    texto("NumeroEncapsulamento", 1, 12, 0, obra.nNumeroEncapsulamento);
    valor("ValorTotalRecebido", 0, s.ValorTotalRecebido);
    texto("RetencaoPisCofins", 1, 1, 0, tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
    if (v2) {
        // v is a reference, so this fallback changes the note itself and not just the XML. With an
        // initial amount of 100.00 and a final amount of zero, 100.00 is sent as final; a final
        // amount already set is kept.
        if (v.ValorInicialCobrado.sign() > 0 && v.ValorFinalCobrado.isZero())
            v.ValorFinalCobrado = v.ValorInicialCobrado;
        valor("ValorFinalCobrado", 1, v.ValorFinalCobrado);
    }
    valor("ValorMulta", 0, v.ValorMulta);
    valor("ValorJuros", 0, v.ValorJuros);
    if (v2) {
        valor("ValorIPI", 1, v.ValorIPI);
        texto("ExigibilidadeSuspensa", 1, 1, 1,
              s.ExigibilidadeISS == TnfseExigibilidadeISS::exiSuspensaProcessoAdministrativo ? QStringLiteral("1") : QStringLiteral("0"));
    }
    texto("NCM", 1, 15, 0, s.CodigoNCM);
    if (v2) {
        texto("NBS", 1, 15, 1, s.CodigoNBS);
        // Exactly one of the two places is written: the municipality code when there is one,
        // otherwise the country as a two-letter code.
        if (!s.CodigoMunicipio.isEmpty())
            texto("cLocPrestacao", 7, 7, 1, s.CodigoMunicipio);
        else
            texto("cPaisPrestacao", 2, 2, 1, CodPaisToSiglaISO(s.CodigoPais));
    }
    const TIBSCBSDPS& g = FNFSe.IBSCBS;
    // One filled field among these is enough to attach the group; a note with none of them is sent
    // without it.
    if (!g.dest.xNome.isEmpty() || !g.imovel.cCIB.isEmpty() || !g.imovel.ender.CEP.isEmpty()
        || !g.imovel.ender.endExt.cEndPost.isEmpty() || g.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum
        || !g.valores.trib.gIBSCBS.cClassTrib.isEmpty())
        Anexar(raiz, GerarIBSCBSDPS(g));
    return true;
}

XmlNode TNFSeW_ISSSaoPaulo::GerarChaveRPS()
{
    XmlNode r = Grupo(QStringLiteral("ChaveRPS"));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#1"), QStringLiteral("InscricaoPrestador"), 1, 11, 1,
                      FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal, QStringLiteral("Inscrição Municipal")));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#2"), QStringLiteral("SerieRPS"), 1, 5, 1, FNFSe.IdentificacaoRps.Serie,
                      QStringLiteral("Serie do RPS")));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#2"), QStringLiteral("NumeroRPS"), 1, 12, 1, FNFSe.IdentificacaoRps.Numero,
                      QStringLiteral("Numero do RPS")));
    return r;
}

XmlNode TNFSeW_ISSSaoPaulo::GerarCPFCNPJTomador()
{
    const TIdentificacao& id = FNFSe.Tomador.IdentificacaoTomador;
    const bool doc = temLetraOuDigito(id.CpfCnpj);
    // Version 1 knows only the CPF or CNPJ here and drops the group without one. Version 2 can
    // identify the customer by NIF too, so it drops the group only when both are missing.
    if (!Versao2()) {
        if (!doc)
            return {};
        XmlNode r = Grupo(QStringLiteral("CPFCNPJTomador"));
        Anexar(r, AddNodeCNPJCPF(QStringLiteral("#1"), QStringLiteral("#1"), id.CpfCnpj, true, true));
        return r;
    }
    if (!doc && id.Nif.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("CPFCNPJTomador"));
    if (!id.CpfCnpj.isEmpty())
        Anexar(r, AddNodeCNPJCPF(QStringLiteral("#1"), QStringLiteral("#1"), id.CpfCnpj, true, true));
    else
        Campo(r, T::tcStr, QStringLiteral("NIF"), 1, 40, 1, id.Nif);
    return r;
}

XmlNode TNFSeW_ISSSaoPaulo::GerarEnderecoTomador()
{
    // The fields are passed with occurrence 0, and the group node is returned even for an empty
    // address. "Cidade" carries the municipality code, not its name.
    const TEndereco& e = FNFSe.Tomador.Endereco;
    XmlNode r = Grupo(QStringLiteral("EnderecoTomador"));
    const auto texto = [&](const char* tag, int max, const QString& valor) { Campo(r, T::tcStr, QString::fromLatin1(tag), 1, max, 0, valor); };
    texto("TipoLogradouro", 10, e.TipoLogradouro);
    texto("Logradouro", 50, e.Endereco);
    texto("NumeroEndereco", 9, e.Numero);
    texto("ComplementoEndereco", 30, e.Complemento);
    texto("Bairro", 50, e.Bairro);
    texto("Cidade", 10, e.CodigoMunicipio);
    texto("UF", 2, e.UF);
    texto("CEP", 8, Digitos(e.CEP));
    return r;
}

XmlNode TNFSeW_ISSSaoPaulo::GerarCPFCNPJIntermediario()
{
    const QString& doc = FNFSe.Intermediario.Identificacao.CpfCnpj;
    if (!temLetraOuDigito(doc))
        return {};
    XmlNode r = Grupo(QStringLiteral("CPFCNPJIntermediario"));
    Anexar(r, AddNodeCNPJCPF(QStringLiteral("#1"), QStringLiteral("#1"), doc, true, true));
    return r;
}

XmlNode TNFSeW_ISSSaoPaulo::GerarIBSCBSDPS(const TIBSCBSDPS& IBSCBS)
{
    // The base class builds the group and the property is added after its content. When the base
    // returns an empty node there is nothing to attach to, hence the test on r.
    XmlNode r = TNFSeWClass::GerarIBSCBSDPS(IBSCBS);
    if (r && (!IBSCBS.imovel.cCIB.isEmpty() || !IBSCBS.imovel.ender.xLgr.isEmpty()))
        Anexar(r, GerarImovel(IBSCBS.imovel));
    return r;
}

XmlNode TNFSeW_ISSSaoPaulo::GerarDestinatario(const TDadosdaPessoa& dest)
{
    XmlNode r = Grupo(QStringLiteral("dest"));
    // One identification is written, in this order of preference: CPF or CNPJ, then NIF, then the
    // NaoNIF code when both are empty.
    if (!dest.CNPJCPF.isEmpty())
        Anexar(r, AddNodeCNPJCPF(QStringLiteral("#1"), QStringLiteral("#1"), dest.CNPJCPF, true, true));
    else if (!dest.NIF.isEmpty())
        Campo(r, T::tcStr, QStringLiteral("NIF"), 1, 40, 1, dest.NIF);
    else
        Campo(r, T::tcStr, QStringLiteral("NaoNIF"), 1, 1, 1, NaoNIFToStr(dest.cNaoNIF));
    Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 300, 1, dest.xNome);
    Anexar(r, GerarEndereco(dest.ender));
    Campo(r, T::tcStr, QStringLiteral("fone"), 6, 20, 0, dest.fone);
    Campo(r, T::tcStr, QStringLiteral("email"), 1, 80, 0, dest.email);
    return r;
}

XmlNode TNFSeW_ISSSaoPaulo::GerarImovel(const TDadosimovel& imovel)
{
    const QString& obra = FNFSe.ConstrucaoCivil.CodigoObra;
    // The construction code comes from the note's ConstrucaoCivil, not from the argument. Past
    // this test, the last branch below is reached only when CEP or cEndPost is filled, so the
    // address group has something to hold.
    if (imovel.cCIB.isEmpty() && obra.isEmpty() && imovel.ender.CEP.isEmpty() && imovel.ender.endExt.cEndPost.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("imovelobra"));
    Campo(r, T::tcStr, QStringLiteral("inscImobFisc"), 1, 30, 0, imovel.inscImobFisc);
    if (!imovel.cCIB.isEmpty())
        Campo(r, T::tcStr, QStringLiteral("cCIB"), 1, 8, 1, imovel.cCIB);
    else if (!obra.isEmpty())
        Campo(r, T::tcStr, QStringLiteral("cObra"), 1, 30, 1, obra);
    else
        Anexar(r, GerarEnderecoCEP(imovel.ender));
    return r;
}

QList<XmlNode> TNFSeW_ISSSaoPaulo::GerarDocumentos()
{
    QList<XmlNode> r;
    const TdocumentosCollection& docs = FNFSe.IBSCBS.valores.gReeRepRes.documentos;
    for (const TdocumentosCollectionItem& d : docs) {
        XmlNode e = Grupo(QStringLiteral("documentos"));
        // At most one reference is written per document, and the first filled one wins: a national
        // key hides a municipal fiscal document, which hides an other document.
        if (!d.dFeNacional.ChaveDFe.isEmpty())
            Anexar(e, GerarDFeNacional(d.dFeNacional));
        else if (d.docFiscalOutro.cMunDocFiscal > 0)
            Anexar(e, GerarDocFiscalOutro(d.docFiscalOutro));
        else if (!d.docOutro.nDoc.isEmpty())
            Anexar(e, GerarDocOutro(d.docOutro));
        if (!d.fornec.xNome.isEmpty())
            Anexar(e, GerarFornecedor(d.fornec));
        Campo(e, T::tcDat, QStringLiteral("dtEmiDoc"), 10, 10, 1, d.dtEmiDoc);
        Campo(e, T::tcDat, QStringLiteral("dtCompDoc"), 10, 10, 1, d.dtCompDoc);
        // The town takes the code as a number ("1" ... "99").
        Campo(e, T::tcInt, QStringLiteral("tpReeRepRes"), 1, 2, 1, tpReeRepResToStr(d.tpReeRepRes).toInt());
        Campo(e, T::tcStr, QStringLiteral("xTpReeRepRes"), 0, 150, 0, d.xTpReeRepRes);
        Campo(e, T::tcDe2, QStringLiteral("vlrReeRepRes"), 1, 15, 1, QVariant::fromValue(d.vlrReeRepRes));
        r.append(e);
    }
    // The limit only raises an alert; nothing is cut. With 1001 documents the list still returns
    // 1001 nodes.
    if (docs.Count() > 1000)
        AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("documentos"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 1000"), {});
    return r;
}

} // namespace kiv::fiscal::nfse
