/*
 * Writes one RPS as an rps element by handing an adapter to the shared writer
 * EscreverRpsEquiplano. GerarXml sets the id and opens the group, the writer runs for the Legado
 * generation, and Concluir gives the result. The adapter Escrita turns this generation's record
 * into the values and service lines the writer works with. It holds references to this object and
 * its invoice, so it must not outlive the call. Fields and alerts go to the same Gerador.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_Equiplano.h"

#include "fiscal/base/RegrasLayoutsNFSe.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

using pnfsNFSeW::moeda;

} // namespace

std::optional<std::pair<int, int>> TNFSeW_Equiplano::ObterItemSubItem(const QString& codigo)
{
    // This generation takes a code of two digits ("10": item 1, sub-item 0).
    return ItemESubItemEquiplano(codigo, 2);
}

bool TNFSeW_Equiplano::GerarXml()
{
    Iniciar();
    Gerador.Prefixo = Prefixo4;
    NFSe->InfID.ID = Digitos(NFSe->IdentificacaoRps.Numero) + NFSe->IdentificacaoRps.Serie;
    Gerador.wGrupo(QStringLiteral("rps"));

    // The layout's elements over this generation's record.
    struct Escrita : EscritaGeradorNFSe {
        TNFSeW_Equiplano& w;
        const TNFSe& n;
        explicit Escrita(TNFSeW_Equiplano& escritor) : EscritaGeradorNFSe(escritor.Gerador), w(escritor), n(*escritor.NFSe) {}
        static QVariant data(TDataHora d) { return pnfsNFSeW::DataHoraDe(d); }
        static QVariant valor(const Moeda& m) { return moeda(m); }
        // Sharing one name with the Moeda overload lets calling code treat rates and amounts
        // alike; a double is passed on unchanged.
        static QVariant valor(double d) { return d; }
        static QString digitos(const QString& s) { return Digitos(s); }
        // A 64-bit reading, so a long RPS number is never written as 0.
        QVariant numeroRps() const { return Digitos(n.IdentificacaoRps.Numero); }
        QString naturezaOperacao() const { return pnfsConversao::NaturezaOperacaoToStr(n.NaturezaOperacao); }
        QString issRetido() const
        {
            return pnfsConversao::SituacaoTributariaToStr(n.Servico.Valores.IssRetido, TnfseProvedor::proNenhum);
        }
        const QString& documentoEstrangeiro() const { return n.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro; }
        void servicos(const std::function<void(const QString&, const QVariant&, const QVariant&, const QVariant&,
                                               const QVariant&, const QString&)>& escrever) const
        {
            const TDadosServico& s = n.Servico;
            // With no item or just one, a single line is written from the service's own totals and
            // the item is not read. The list is used from two items on.
            if (s.ItemServico.Count() < 2) {
                escrever(s.ItemListaServico, moeda(s.Valores.ValorServicos), s.Valores.Aliquota, moeda(s.Valores.BaseCalculo),
                         moeda(s.Valores.ValorIss), s.Discriminacao);
                return;
            }
            for (int i = 0; i < s.ItemServico.Count(); ++i) {
                const auto& item = s.ItemServico.Items(i);
                // An item without a code of its own takes the service's general one.
                escrever(item.CodServ.isEmpty() ? s.ItemListaServico : item.CodServ, moeda(item.ValorUnitario), item.Aliquota,
                         moeda(item.BaseCalculo), moeda(item.ValorIss), item.Discriminacao);
            }
        }
        void codigoServico(const QString& codigo)
        {
            // A code such as 14.01 gives 14 and 1. One that cannot be split raises an alert
            // quoting it, and both fields are then given an empty string.
            const auto itemSubItem = ObterItemSubItem(codigo);
            if (!itemSubItem)
                w.Gerador.wAlerta("", w.Gerador.Prefixo + QStringLiteral("nrServicoItem"), "Item da lista de serviços",
                                  QStringLiteral("Conteúdo inválido [%1]").arg(codigo));
            campo(T::tcStr, "nrServicoItem", 1, 2, 1, itemSubItem ? QString::number(itemSubItem->first) : QString());
            campo(T::tcStr, "nrServicoSubItem", 1, 2, 1, itemSubItem ? QString::number(itemSubItem->second) : QString());
        }
    } escrita(*this);
    EscreverRpsEquiplano<GeracaoNFSe::Legado>(escrita);
    Gerador.wGrupo(QStringLiteral("/rps"));
    return Concluir();
}

} // namespace kiv::fiscal::nfselegado
