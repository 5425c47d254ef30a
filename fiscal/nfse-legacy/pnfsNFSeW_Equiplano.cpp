#include "fiscal/nfse-legacy/pnfsNFSeW_Equiplano.h"

#include "fiscal/base/RegrasLayoutsNFSe.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

QVariant moeda(const Moeda& m) { return QVariant::fromValue(m); }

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
    GerarIdentificacaoRps();
    GerarTomador();
    GerarListaServicos();
    GerarValores();
    Gerador.wGrupo(QStringLiteral("/rps"));
    return Concluir();
}

void TNFSeW_Equiplano::GerarIdentificacaoRps()
{
    const TNFSe& n = *NFSe;
    // A 64-bit reading, so a long RPS number is never written as 0.
    Gerador.wCampo(T::tcInt64, "", "nrRps", 1, 15, 1, Digitos(n.IdentificacaoRps.Numero), "Numero do RPS");
    Gerador.wCampo(T::tcStr, "", "nrEmissorRps", 1, 1, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
    Gerador.wCampo(T::tcDatHor, "", "dtEmissaoRps", 19, 19, 1, pnfsNFSeW::DataHoraDe(n.DataEmissao),
                   "Data de emissão");
    Gerador.wCampo(T::tcStr, "", "stRps", 1, 1, 1, QStringLiteral("1"));
    Gerador.wCampo(T::tcStr, "", "tpTributacao", 1, 1, 1, pnfsConversao::NaturezaOperacaoToStr(n.NaturezaOperacao));
    Gerador.wCampo(T::tcStr, "", "isIssRetido", 1, 1, 1,
                   pnfsConversao::SituacaoTributariaToStr(n.Servico.Valores.IssRetido, TnfseProvedor::proNenhum));
}

void TNFSeW_Equiplano::GerarTomador()
{
    const TDadosTomador& t = NFSe->Tomador;
    if (t.IdentificacaoTomador.CpfCnpj.isEmpty() || t.RazaoSocial.isEmpty())
        return;
    const QString documento = Digitos(t.IdentificacaoTomador.CpfCnpj);
    const QString estrangeiro = t.IdentificacaoTomador.DocTomadorEstrangeiro;
    Gerador.wGrupo(QStringLiteral("tomador"));
    Gerador.wGrupo(QStringLiteral("documento"));
    Gerador.wCampo(T::tcStr, "", "nrDocumento", 1, 14, 1, documento);
    Gerador.wCampo(T::tcStr, "", "tpDocumento", 1, 1, 1, TipoDocumentoEquiplano(documento, estrangeiro));
    Gerador.wCampo(T::tcStr, "", "dsDocumentoEstrangeiro", 0, 20, 1, estrangeiro);
    Gerador.wGrupo(QStringLiteral("/documento"));
    const TEndereco& e = t.Endereco;
    Gerador.wCampo(T::tcStr, "", "nmTomador", 1, 80, 1, t.RazaoSocial);
    Gerador.wCampo(T::tcStr, "", "dsEmail", 0, 80, 0, t.Contato.Email);
    Gerador.wCampo(T::tcStr, "", "nrInscricaoEstadual", 0, 20, 0, t.IdentificacaoTomador.InscricaoEstadual);
    Gerador.wCampo(T::tcStr, "", "dsEndereco", 0, 40, 1, e.Endereco);
    Gerador.wCampo(T::tcStr, "", "nrEndereco", 0, 10, 1, e.Numero);
    Gerador.wCampo(T::tcStr, "", "dsComplemento", 0, 60, 1, e.Complemento);
    Gerador.wCampo(T::tcStr, "", "nmBairro", 0, 25, 1, e.Bairro);
    Gerador.wCampo(T::tcStr, "", "nrCidadeIbge", 0, 7, 1, e.CodigoMunicipio);
    Gerador.wCampo(T::tcStr, "", "nmUf", 0, 2, 1, e.UF);
    Gerador.wCampo(T::tcStr, "", "nmPais", 1, 40, 1, e.xPais);
    Gerador.wCampo(T::tcStr, "", "nrCep", 0, 15, 1, Digitos(e.CEP));
    Gerador.wCampo(T::tcStr, "", "nrTelefone", 0, 20, 1, t.Contato.Telefone);
    Gerador.wGrupo(QStringLiteral("/tomador"));
}

void TNFSeW_Equiplano::GerarListaServicos()
{
    const TDadosServico& s = NFSe->Servico;
    Gerador.wGrupo(QStringLiteral("listaServicos"));
    if (s.ItemServico.Count() < 2) {
        GerarServico(s.ItemListaServico, s.Valores.ValorServicos, s.Valores.Aliquota, s.Valores.BaseCalculo,
                     s.Valores.ValorIss, s.Discriminacao);
    } else {
        for (int i = 0; i < s.ItemServico.Count(); ++i) {
            const auto& item = s.ItemServico.Items(i);
            GerarServico(item.CodServ.isEmpty() ? s.ItemListaServico : item.CodServ, item.ValorUnitario,
                         item.Aliquota, item.BaseCalculo, item.ValorIss, item.Discriminacao);
        }
    }
    Gerador.wGrupo(QStringLiteral("/listaServicos"));
}

void TNFSeW_Equiplano::GerarServico(const QString& codigo, const Moeda& valor, double aliquota, const Moeda& base,
                                    const Moeda& iss, const QString& discriminacao)
{
    const TValores& v = NFSe->Servico.Valores;
    const auto itemSubItem = ObterItemSubItem(codigo);
    Gerador.wGrupo(QStringLiteral("servico"));
    if (!itemSubItem)
        Gerador.wAlerta("", Gerador.Prefixo + QStringLiteral("nrServicoItem"), "Item da lista de serviços",
                        QStringLiteral("Conteúdo inválido [%1]").arg(codigo));
    Gerador.wCampo(T::tcStr, "", "nrServicoItem", 1, 2, 1, itemSubItem ? QString::number(itemSubItem->first) : QString());
    Gerador.wCampo(T::tcStr, "", "nrServicoSubItem", 1, 2, 1,
                   itemSubItem ? QString::number(itemSubItem->second) : QString());
    Gerador.wCampo(T::tcDe2, "", "vlServico", 1, 15, 1, moeda(valor));
    // Rates up to 100.00 fit.
    Gerador.wCampo(T::tcDe2, "", "vlAliquota", 1, 5, 1, aliquota);
    if (v.ValorDeducoes > Moeda(0)) {
        Gerador.wGrupo(QStringLiteral("deducao"));
        Gerador.wCampo(T::tcDe2, "", "vlDeducao", 1, 15, 1, moeda(v.ValorDeducoes));
        Gerador.wCampo(T::tcStr, "", "dsJustificativaDeducao", 1, 255, 1, v.JustificativaDeducao);
        Gerador.wGrupo(QStringLiteral("/deducao"));
    }
    Gerador.wCampo(T::tcDe2, "", "vlBaseCalculo", 1, 15, 1, moeda(base));
    Gerador.wCampo(T::tcDe2, "", "vlIssServico", 1, 15, 1, moeda(iss));
    Gerador.wCampo(T::tcStr, "", "dsDiscriminacaoServico", 1, 1024, 1, discriminacao);
    Gerador.wGrupo(QStringLiteral("/servico"));
}

void TNFSeW_Equiplano::GerarValores()
{
    const TValores& v = NFSe->Servico.Valores;
    Gerador.wCampo(T::tcDe2, "", "vlTotalRps", 1, 15, 1, moeda(v.ValorServicos));
    Gerador.wCampo(T::tcDe2, "", "vlLiquidoRps", 1, 15, 1, moeda(v.ValorLiquidoNfse));
    Gerador.wGrupo(QStringLiteral("retencoes"));
    const std::pair<const char*, const Moeda*> valores[] = {{"vlCofins", &v.ValorCofins}, {"vlCsll", &v.ValorCsll},
                                                           {"vlInss", &v.ValorInss},     {"vlIrrf", &v.ValorIr},
                                                           {"vlPis", &v.ValorPis},       {"vlIss", &v.ValorIssRetido}};
    for (const auto& [tag, valor] : valores)
        Gerador.wCampo(T::tcDe2, "", tag, 1, 15, 1, moeda(*valor));
    const std::pair<const char*, double> aliquotas[] = {{"vlAliquotaCofins", v.AliquotaCofins},
                                                        {"vlAliquotaCsll", v.AliquotaCsll},
                                                        {"vlAliquotaInss", v.AliquotaInss},
                                                        {"vlAliquotaIrrf", v.AliquotaIr},
                                                        {"vlAliquotaPis", v.AliquotaPis}};
    for (const auto& [tag, aliquota] : aliquotas)
        Gerador.wCampo(T::tcDe2, "", tag, 1, 5, 1, aliquota);
    Gerador.wGrupo(QStringLiteral("/retencoes"));
}

} // namespace kiv::fiscal::nfselegado
