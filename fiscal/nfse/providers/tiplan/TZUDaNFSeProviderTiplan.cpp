/*
 * Two providers share this code, one per ABRASF generation, and both follow the same path.
 * Configuracao sets the signing and version options, CriarClienteWebService supplies the SOAP
 * client, and the layout macro names the writer and reader. The version 1 client builds its own
 * body and action from a local table, while the 2.03 client uses the shared ABRASF 2 table. The
 * 2.03 writer lets its base generate a group and then edits the node that comes back, so a null
 * node ends its work at once. Both readers leave the reading to their bases.
 */
#include "fiscal/nfse/providers/tiplan/TZUDaNFSeProviderTiplan.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

#include <libxml/tree.h>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using O = OperacaoWS;
using T = TZUDaTipoCampo;
using platform::xml::XmlNode;

namespace {

// One row holds the operation, the request element, the action name and the path to the reply. The
// name must be a string literal, because "Request" is joined to it at compile time: "GerarNfse"
// would give the element "GerarNfseRequest" and the action "GerarNfse".
#define KIV_TIPLAN(op, nome, resposta) {O::op, nome "Request", nome, {"outputXML", resposta}},
// The shared list expands KIV_TIPLAN for its operations, so an operation is added or dropped there
// and not here.
constexpr LinhaOperacaoWS kOperacoes[] = {KIV_NFSE_OPERACOES_ABRASF1(KIV_TIPLAN)};
#undef KIV_TIPLAN

// "<op>Request" in the service namespace with the message escaped in "inputXML", no header; the reply's
// "outputXML" is its own document.
class TZUDaNFSeXWebserviceTiplan : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    // The namespace configured for the current environment wins, and kServico is the fallback. The
    // base is built before FServico, so nothing in the base constructor can depend on it.
    TZUDaNFSeXWebserviceTiplan(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo),
          FServico(DoAmbiente(*o->Provider(), &TWebserviceInfo::NameSpace, QString::fromLatin1(TZUDaNFSeProviderTiplan::kServico)))
    {
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    // The unnamed second argument is left out of the body. The message is passed as the content of
    // inputXML, and the namespace is declared on the outer request element.
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        return soap::Montar(E::Grupo(QString::fromLatin1(l.elemento), {E::Com(QStringLiteral("inputXML"), AMSG)},
                                     {Declaracao({}, FServico)}));
    }
    // Namespace and name are joined with nothing between them, so a namespace set in the
    // municipality's table needs its own trailing slash, as kServico has.
    QString Acao(const LinhaOperacaoWS& l) override { return FServico + QString::fromLatin1(l.acao); }

private:
    // Read by both Corpo and Acao, which keeps the body and the action on the same namespace.
    QString FServico;
};

class TNFSeW_Tiplan : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        // Set after the base call, so the base's own choice cannot replace it.
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
    }
};

class TNFSeR_Tiplan : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

// The ABRASF call with "nfse" declared on the service namespace and a trailing slash, which the action's base
// does not carry.
KIV_NFSE_CLIENTE_ABRASF2(TZUDaNFSeXWebserviceTiplan203,
                         FormaNfse(QString::fromLatin1(kServicoAbrasf) + QLatin1Char('/'), QString::fromLatin1(kServicoAbrasf) + QLatin1Char('/')),
                         kOperacoesAbrasf2)

class TNFSeW_Tiplan203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

protected:
    // A constant, so the declaration's namespace does not follow the municipality's table.
    QString ObterNameSpaceDeclaracao() override { return QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace); }

    // The base's values and, for a PIS/COFINS situation that is taxed, its code and the two rates.
    XmlNode GerarValores() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarValores();
        const TValores& v = FNFSe.Servico.Valores;
        const TCST cst = v.tribFed.CST;
        // An unset situation and the codes 00, 08 and 09 return the base's group untouched; other
        // codes go on to get the three fields.
        if (!r || cst == TCST::cstVazio || cst == TCST::cst00 || cst == TCST::cst08 || cst == TCST::cst09)
            return r;
        // The fields join a group the base has already filled, so the order of these calls sets
        // their order in the document.
        Campo(r, T::tcStr, QStringLiteral("SituacaoTributariaPISCOFINS"), 2, 2, 0, CSTToStr(cst));
        Campo(r, T::tcDe2, QStringLiteral("AliquotaPis"), 1, 15, 0, rps::qv(v.AliquotaPis));
        Campo(r, T::tcDe2, QStringLiteral("AliquotaCofins"), 1, 15, 0, rps::qv(v.AliquotaCofins));
        return r;
    }

    // The base's group with CodigoNbs (its digits) right after the first CodigoTributacaoMunicipio, then the
    // IBS/CBS group when the note has a recipient or a classification.
    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarServico();
        // With GerarTagServicos off, the base's node goes back as it is, with neither the NBS code
        // nor the IBS/CBS group.
        if (!r || !GerarTagServicos)
            return r;
        // where it goes: the first CodigoTributacaoMunicipio, else the last of the elements written before it
        static const QStringList antes{QStringLiteral("Valores"), QStringLiteral("IssRetido"), QStringLiteral("ResponsavelRetencao"),
                                       QStringLiteral("ItemListaServico"), QStringLiteral("CodigoCnae")};
        // depois is the element the NBS code will follow; codigoMunicipal fixes it once the
        // municipal code has been met.
        xmlNodePtr depois = nullptr;
        bool codigoMunicipal = false;
        // For the children Valores, ItemListaServico, CodigoTributacaoMunicipio and Discriminacao,
        // depois moves along the first three and stays on the third. Without the municipal code it
        // would end on ItemListaServico.
        for (const XmlNode& f : r.childElements()) {
            const QString nome = f.localName();
            // A CodigoNbs written by the base is taken out, because the one made below would
            // otherwise be a duplicate in the wrong place.
            if (nome == u"CodigoNbs") {
                // Unlinked only: the document frees the elements it made once they are orphans.
                xmlUnlinkNode(f.raw());
            } else if (!codigoMunicipal && (nome == u"CodigoTributacaoMunicipio" || antes.contains(nome))) {
                depois = f.raw();
                codigoMunicipal = nome == u"CodigoTributacaoMunicipio";
            }
        }
        // The new node is still outside the group here and is placed below. A code typed as
        // "1.0101.11.00" is reduced to 101011100, nine digits, which is the upper limit given.
        XmlNode nbs = AddNode(T::tcStr, QStringLiteral("#32"), QStringLiteral("CodigoNbs"), 1, 9, qint16(NrOcorrCodigoNBS),
                              soDigitos(FNFSe.Servico.CodigoNBS), QStringLiteral("Código NBS"));
        // No node means nothing to place. When none of the expected elements was found, the code
        // goes to the end of the group instead.
        if (nbs && depois)
            xmlAddNextSibling(depois, nbs.raw());
        else if (nbs)
            r.appendChild(nbs);
        const TIBSCBSDPS& g = FNFSe.IBSCBS;
        if (!g.dest.xNome.isEmpty() || !g.valores.trib.gIBSCBS.cClassTrib.isEmpty()) {
            XmlNode ibs = Grupo(QStringLiteral("IBSCBS"));
            Campo(ibs, T::tcStr, QStringLiteral("OperacaoUsoConsumoPessoal"), 1, 1, 1, IndicadorToStr(g.ConsumoPessoal));
            Campo(ibs, T::tcStr, QStringLiteral("Operacao"), 6, 6, 1, g.cIndOp);
            // ValoresTributos is filled first, then hung under IBSCBS, which itself is appended to
            // the service group last and so follows the NBS code.
            XmlNode valores = Grupo(QStringLiteral("ValoresTributos"));
            Campo(valores, T::tcStr, QStringLiteral("SituacaoTributaria"), 3, 3, 1, CSTIBSCBSToStr(g.valores.trib.gIBSCBS.CST));
            Campo(valores, T::tcStr, QStringLiteral("ClassificacaoTributaria"), 6, 6, 1, g.valores.trib.gIBSCBS.cClassTrib);
            ibs.appendChild(valores);
            r.appendChild(ibs);
        }
        return r;
    }
};

class TNFSeR_Tiplan203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

} // namespace

void TZUDaNFSeProviderTiplan::Configuracao()
{
    // The base runs first because the lines after it override its settings.
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigAssinar.LoteRps = true;
    FConfigAssinar.IncluirURI = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderTiplan, TNFSeW_Tiplan, TNFSeR_Tiplan)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderTiplan::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceTiplan>(*this, AMetodo);
}

void TZUDaNFSeProviderTiplan203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.NumMaxRpsGerar = 3;
    // The escaped literal holds four characters, backslash, s, backslash, n, and not a real space
    // or line break.
    FConfigGeral.QuebradeLinha = QStringLiteral("\\s\\n");
    FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = FConfigAssinar.RpsGerarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    // GerarCabecalho receives just a namespace, empty here, so a version in the header can come
    // only from the settings above. Keep this call after them.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderTiplan203, TNFSeW_Tiplan203, TNFSeR_Tiplan203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderTiplan203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceTiplan203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
