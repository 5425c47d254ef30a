#include "fiscal/base/RegrasLayoutsNFSe.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/equiplano/TNFSeEquiplano.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

bool TNFSeW_Equiplano::ItemESubItem(const QString& codigo, int& item, int& subItem)
{
    // A code of two digits has no sub-item here.
    const std::optional<std::pair<int, int>> r = ItemESubItemEquiplano(codigo, 3);
    if (!r)
        return false;
    std::tie(item, subItem) = *r;
    return true;
}

bool TNFSeW_Equiplano::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    const QString ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns;
    XmlNode raiz = ns.isEmpty() ? CreateElement(QStringLiteral("rps")) : FDocument->createElement(QStringLiteral("rps"), ns);
    FDocument->setRoot(raiz);
    FNFSe.InfID.ID = Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;

    // The layout's elements over this generation's record.
    struct Escrita : EscritaDomNFSe {
        TNFSeW_Equiplano& w;
        const TNFSe& n;
        Escrita(TNFSeW_Equiplano& escritor, XmlNode raiz)
            : EscritaDomNFSe(escritor, std::move(raiz), [p = &escritor](const QString& nome) { return p->Grupo(nome); }),
              w(escritor), n(escritor.FNFSe)
        {
        }
        static QVariant data(const QDateTime& d) { return qv(d); }
        static QVariant valor(const Decimal& d) { return qv(d); }
        static QString digitos(const QString& s) { return Digitos(s); }
        QVariant numeroRps() const { return Digitos(n.IdentificacaoRps.Numero).toLongLong(); }
        QString naturezaOperacao() const { return NaturezaOperacaoToStr(n.NaturezaOperacao); }
        QString issRetido() const { return w.FpAOwner.SituacaoTributariaToStr(n.Servico.Valores.IssRetido); }
        const QString& documentoEstrangeiro() const { return n.Tomador.IdentificacaoTomador.DocEstrangeiro; }
        void servicos(const std::function<void(const QString&, const QVariant&, const QVariant&, const QVariant&,
                                               const QVariant&, const QString&)>& escrever) const
        {
            const TDadosServico& s = n.Servico;
            const TValores& v = s.Valores;
            if (s.ItemServico.Count() < 2) {
                escrever(s.ItemListaServico, qv(v.ValorServicos), qv(v.Aliquota), qv(v.BaseCalculo), qv(v.ValorIss),
                         QString(s.Discriminacao).replace(w.Opcoes().QuebraLinha, w.FpAOwner.ConfigGeral().QuebradeLinha));
                return;
            }
            for (int i = 0; i < s.ItemServico.Count(); ++i) {
                const TItemServicoCollectionItem& it = s.ItemServico[i];
                escrever(it.CodServ.isEmpty() ? s.ItemListaServico : it.CodServ, qv(it.ValorUnitario), qv(it.Aliquota),
                         qv(it.BaseCalculo), qv(it.ValorISS), it.Descricao);
            }
        }
        void codigoServico(const QString& codigo)
        {
            const TDadosServico& s = n.Servico;
            if (!s.CodigoServicoNacional.trimmed().isEmpty()) {
                campo(T::tcStr, "nrServico", 1, 12, 0, s.CodigoServicoNacional);
                campo(T::tcStr, "cdNbs", 1, 9, 0, s.CodigoNBS);
                return;
            }
            // The provider refuses a code without a sub-item before writing.
            int item = 0, subItem = 0;
            ItemESubItem(codigo, item, subItem);
            campo(T::tcInt, "nrServicoItem", 1, 2, 1, item);
            campo(T::tcInt, "nrServicoSubItem", 1, 2, 1, subItem);
        }
        void ibsCbs()
        {
            const TIBSCBSDPS& g = n.IBSCBS;
            const QString classe = g.valores.trib.gIBSCBS.cClassTrib.trimmed();
            if (classe.isEmpty())
                return;
            abrir("ibsCbs");
            campo(T::tcStr, "finNFSe", 1, 1, 1, finNFSeToStr(g.finNFSe));
            campo(T::tcStr, "indFinal", 1, 1, 1, indFinalToStr(g.indFinal));
            campo(T::tcStr, "tpOper", 1, 1, w.NrOcorrtpOper, tpOperGovNFSeToStr(g.tpOper));
            campo(T::tcStr, "tpEnteGov", 1, 1, 0, TpEnteGovToStr(g.tpEnteGov));
            campo(T::tcStr, "indDest", 1, 1, w.NrOcorrindDest, indDestToStr(g.indDest));
            campo(T::tcStr, "cClassTrib", 6, 6, 1, classe);
            campo(T::tcStr, "indOp", 6, 6, 1, g.cIndOp);
            fechar();
        }
    } escrita(*this, raiz);
    EscreverRpsEquiplano<GeracaoNFSe::Atual>(escrita);
    return true;
}

} // namespace kiv::fiscal::nfse
