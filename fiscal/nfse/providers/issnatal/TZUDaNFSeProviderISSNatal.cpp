/*
 * Adapts the ABRASF version 1 provider to a SOAP 1.1 service. The provider sets signing and
 * versions and creates three helpers: a client that wraps header and message in the request
 * element, a writer that extends the service group of the RPS, and a reader that is the inherited
 * one unchanged. The table of operations drives the client, giving it the request's element and
 * the place of the answer in the reply. In the writer, GerarServico decides whether the IBS/CBS
 * group is needed and GerarIBSCBSDPS then fills it.
 */
#include "fiscal/nfse/providers/issnatal/TZUDaNFSeProviderISSNatal.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using T = TZUDaTipoCampo;

namespace {

// All replies come inside "outputXML", with the operation's own answer element below it. The
// "wsn:" prefix in the request names is the one that Namespaces declares, so the two must change
// together.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "wsn:RecepcionarLoteRpsRequest", "", {"outputXML", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "wsn:ConsultarLoteRpsRequest", "", {"outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "wsn:ConsultarSituacaoLoteRpsRequest", "", {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "wsn:ConsultarNfsePorRpsRequest", "", {"outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "wsn:ConsultarNfseRequest", "", {"outputXML", "ConsultarNfseResposta"}},
    {O::Cancelar, "wsn:CancelarNfseRequest", "", {"outputXML", "CancelarNfseResposta"}},
};

} // namespace

class TZUDaNFSeXWebserviceISSNatal : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSNatal(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // Names the element whose content is a document of its own, to be opened before the answer
        // element can be found.
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        return CorpoCabecalhoDados(QString::fromLatin1(l.elemento), QStringLiteral("nfseCabecMsg"), ACabecalho,
                                   QStringLiteral("nfseDadosMsg"), AMSG, soap::Forma::Texto);
    }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    // The service's namespace is its address in the environment in use.
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("wsn"), NamespaceDoServico(*Componente().Provider(), URL()))};
    }
};

// Extends the inherited RPS only at the end of the service group; the rest of the layout comes
// from the base writer.
class TNFSeW_ISSNatal : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

    void Configuracao() override
    {
        // The base runs first, so that its own values cannot replace the two set below.
        TNFSeW_ABRASFv1::Configuracao();
        DivAliq100 = true;
        NrOcorrBaseCalc = 1;
    }
    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_ABRASFv1::GerarServico();
        // Only digits are kept, which brings a dotted code down to the nine allowed:
        // "1.0101.11.00" becomes "101011100".
        Campo(r, T::tcStr, QStringLiteral("CodigoNbs"), 1, 9, 1, rps::Digitos(FNFSe.Servico.CodigoNBS));
        const TIBSCBSDPS& i = FNFSe.IBSCBS;
        // The group is written as soon as one of five values is filled: the recipient's name, the
        // property's cCIB, its postal code, its foreign postal code, or a CST other than the
        // enumeration's default. With none of them, the RPS goes without the group.
        if (!i.dest.xNome.isEmpty() || !i.imovel.cCIB.isEmpty() || !i.imovel.ender.CEP.isEmpty()
            || !i.imovel.ender.endExt.cEndPost.isEmpty() || i.valores.trib.gIBSCBS.CST != TCSTIBSCBS{})
            Anexar(r, GerarIBSCBSDPS(i));
        return r;
    }
    // The group with the summary of the NFS-e's IBS/CBS result, every element written.
    XmlNode GerarIBSCBSDPS(const TIBSCBSDPS& IBSCBS) override
    {
        // Two sources meet here: the inherited part comes from the IBSCBS argument, while the
        // summary is taken from the note's infNFSe.
        XmlNode r = TNFSeW_ABRASFv1::GerarIBSCBSDPS(IBSCBS);
        const TIBSCBSNfse& n = FNFSe.infNFSe.IBSCBS;
        // The minimum occurrence of 1 keeps zeros in the summary. Amounts use the default width of
        // 15; percentages pass 7.
        const auto valor = [&](XmlNode& pai, const char* tag, const Decimal& v, int max = 15) {
            Campo(pai, T::tcDe2, QString::fromLatin1(tag), 1, max, 1, QVariant::fromValue(v));
        };
        // Attaches the new group to its parent at once and returns it, so later fields are added
        // to a node already in the tree. The order of the calls is thus the order of the elements.
        const auto grupo = [&](XmlNode& pai, const char* tag) {
            XmlNode g = Grupo(QString::fromLatin1(tag));
            pai.appendChild(g);
            return g;
        };
        XmlNode resumo = grupo(r, "resumo");
        Campo(resumo, T::tcInt, QStringLiteral("cLocalidadeIncid"), 7, 7, 1, n.cLocalidadeIncid);
        Campo(resumo, T::tcStr, QStringLiteral("xLocalidadeIncid"), 1, 150, 1, n.xLocalidadeIncid);
        valor(resumo, "pRedutor", n.pRedutor, 7);
        XmlNode valores = grupo(resumo, "valores");
        valor(valores, "vBC", n.valores.vBC);
        XmlNode uf = grupo(valores, "uf");
        valor(uf, "pIBSUF", n.valores.uf.pIBSUF, 7);
        valor(uf, "pRedAliqUF", n.valores.uf.pRedAliqUF, 7);
        valor(uf, "pAliqEfetUF", n.valores.uf.pAliqEfetUF, 7);
        XmlNode mun = grupo(valores, "mun");
        valor(mun, "pIBSMun", n.valores.mun.pIBSMun, 7);
        valor(mun, "pRedAliqMun", n.valores.mun.pRedAliqMun, 7);
        valor(mun, "pAliqEfetMun", n.valores.mun.pAliqEfetMun, 7);
        XmlNode fed = grupo(valores, "fed");
        valor(fed, "pCBS", n.valores.fed.pCBS, 7);
        valor(fed, "pRedAliqCBS", n.valores.fed.pRedAliqCBS, 7);
        valor(fed, "pAliqEfetCBS", n.valores.fed.pAliqEfetCBS, 7);
        // Hangs from "resumo", beside "valores" and not inside it: the rates stand in the one, the
        // totals in the other.
        XmlNode tot = grupo(resumo, "totCIBS");
        valor(tot, "vTotNF", n.totCIBS.vTotNF);
        XmlNode ibs = grupo(tot, "gIBS");
        valor(ibs, "vIBSTot", n.totCIBS.gIBS.vIBSTot);
        XmlNode ibsUf = grupo(ibs, "gIBSUFTot");
        valor(ibsUf, "vDifUF", n.totCIBS.gIBS.gIBSUFTot.vDifUF);
        valor(ibsUf, "vIBSUF", n.totCIBS.gIBS.gIBSUFTot.vIBSUF);
        XmlNode ibsMun = grupo(ibs, "gIBSMunTot");
        valor(ibsMun, "vDifMun", n.totCIBS.gIBS.gIBSMunTot.vDifMun);
        valor(ibsMun, "vIBSMun", n.totCIBS.gIBS.gIBSMunTot.vIBSMun);
        XmlNode cbs = grupo(tot, "gCBS");
        valor(cbs, "vDifCBS", n.totCIBS.gCBS.vDifCBS);
        valor(cbs, "vCBS", n.totCIBS.gCBS.vCBS);
        return r;
    }
};

// Adds nothing to the inherited reader; it gives CriarLeitorXml a type of its own to create.
class TNFSeR_ISSNatal : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderISSNatal::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
    FConfigWebServices.VersaoDados = QStringLiteral("2");
    FConfigWebServices.VersaoAtrib = QStringLiteral("1");
    // Built last, once both versions are set, so that the header can carry them.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderISSNatal::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ISSNatal>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderISSNatal::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ISSNatal>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSNatal::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSNatal>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
