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
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    FNFSe.InfID.ID = Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;

    Campo(raiz, T::tcInt, QStringLiteral("nrRps"), 1, 15, 1, Digitos(FNFSe.IdentificacaoRps.Numero).toLongLong(),
          QStringLiteral("Numero do RPS"));
    Campo(raiz, T::tcStr, QStringLiteral("nrEmissorRps"), 1, 1, 1, FNFSe.IdentificacaoRps.Serie, QStringLiteral("Serie do RPS"));
    Campo(raiz, T::tcDatHor, QStringLiteral("dtEmissaoRps"), 19, 19, 1, qv(FNFSe.DataEmissao),
          QStringLiteral("Data e Hora de Emissão"));
    Campo(raiz, T::tcStr, QStringLiteral("stRps"), 1, 1, 1, QStringLiteral("1"));
    Campo(raiz, T::tcStr, QStringLiteral("tpTributacao"), 1, 1, 1, NaturezaOperacaoToStr(FNFSe.NaturezaOperacao));
    Campo(raiz, T::tcStr, QStringLiteral("nrCidadeIbgeServico"), 0, 7, 0, s.CodigoMunicipio);
    Campo(raiz, T::tcStr, QStringLiteral("isIssRetido"), 1, 1, 1, FpAOwner.SituacaoTributariaToStr(v.IssRetido));
    Anexar(raiz, GerarTomador());

    XmlNode lista = Grupo(QStringLiteral("listaServicos"));
    if (s.ItemServico.Count() < 2) {
        lista.appendChild(GerarServico(s.ItemListaServico, v.ValorServicos, v.Aliquota, v.BaseCalculo, v.ValorIss,
                                       QString(s.Discriminacao).replace(Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha)));
    } else {
        for (int i = 0; i < s.ItemServico.Count(); ++i) {
            const TItemServicoCollectionItem& it = s.ItemServico[i];
            lista.appendChild(GerarServico(it.CodServ.isEmpty() ? s.ItemListaServico : it.CodServ, it.ValorUnitario, it.Aliquota,
                                           it.BaseCalculo, it.ValorISS, it.Descricao));
        }
    }
    raiz.appendChild(lista);
    Campo(raiz, T::tcDe2, QStringLiteral("vlTotalRps"), 1, 15, 1, qv(v.ValorServicos));
    Campo(raiz, T::tcDe2, QStringLiteral("vlLiquidoRps"), 1, 15, 1, qv(v.ValorLiquidoNfse));
    raiz.appendChild(GerarRetencoes());
    Anexar(raiz, GerarIBSCBS());
    if (v.DescontoIncondicionado.sign() > 0)
        Campo(raiz, T::tcDe2, QStringLiteral("vlDesconto"), 1, 15, 1, qv(v.DescontoIncondicionado));
    Campo(raiz, T::tcStr, QStringLiteral("dsImpostos"), 1, 500, 0, v.dsImpostos);
    return true;
}

XmlNode TNFSeW_Equiplano::GerarTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    const TIdentificacao& id = t.IdentificacaoTomador;
    if (id.CpfCnpj.isEmpty() || t.RazaoSocial.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("tomador"));
    XmlNode doc = Grupo(QStringLiteral("documento"));
    const QString d = Digitos(id.CpfCnpj);
    Campo(doc, T::tcStr, QStringLiteral("nrDocumento"), 1, 14, 1, d);
    Campo(doc, T::tcStr, QStringLiteral("tpDocumento"), 1, 1, 1, TipoDocumentoEquiplano(d, id.DocEstrangeiro));
    Campo(doc, T::tcStr, QStringLiteral("dsDocumentoEstrangeiro"), 0, 20, 1, id.DocEstrangeiro);
    r.appendChild(doc);
    Campo(r, T::tcStr, QStringLiteral("nmTomador"), 1, 80, 1, t.RazaoSocial);
    Campo(r, T::tcStr, QStringLiteral("dsEmail"), 1, 80, 0, t.Contato.Email);
    Campo(r, T::tcStr, QStringLiteral("nrInscricaoEstadual"), 1, 20, 0, id.InscricaoEstadual);
    Campo(r, T::tcStr, QStringLiteral("nrInscricaoMunicipal"), 1, 20, 0, id.InscricaoMunicipal);
    const TEndereco& e = t.Endereco;
    Campo(r, T::tcStr, QStringLiteral("dsEndereco"), 1, 40, 1, e.Endereco);
    Campo(r, T::tcStr, QStringLiteral("nrEndereco"), 0, 10, 1, e.Numero);
    Campo(r, T::tcStr, QStringLiteral("dsComplemento"), 0, 60, 1, e.Complemento);
    Campo(r, T::tcStr, QStringLiteral("nmBairro"), 0, 25, 1, e.Bairro);
    Campo(r, T::tcStr, QStringLiteral("nrCidadeIbge"), 0, 7, 1, e.CodigoMunicipio);
    Campo(r, T::tcStr, QStringLiteral("nmUf"), 0, 2, 1, e.UF);
    Campo(r, T::tcStr, QStringLiteral("nmPais"), 0, 40, 1, e.xPais);
    Campo(r, T::tcStr, QStringLiteral("nrCep"), 0, 15, 1, Digitos(e.CEP));
    Campo(r, T::tcStr, QStringLiteral("nrTelefone"), 0, 20, 1, t.Contato.Telefone);
    return r;
}

XmlNode TNFSeW_Equiplano::GerarServico(const QString& codigo, const Decimal& valor, const Decimal& aliquota,
                                       const Decimal& base, const Decimal& iss, const QString& descricao)
{
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    XmlNode r = Grupo(QStringLiteral("servico"));
    if (!s.CodigoServicoNacional.trimmed().isEmpty()) {
        Campo(r, T::tcStr, QStringLiteral("nrServico"), 1, 12, 0, s.CodigoServicoNacional);
        Campo(r, T::tcStr, QStringLiteral("cdNbs"), 1, 9, 0, s.CodigoNBS);
    } else {
        // The provider refuses a code without a sub-item before writing.
        int item = 0, subItem = 0;
        ItemESubItem(codigo, item, subItem);
        Campo(r, T::tcInt, QStringLiteral("nrServicoItem"), 1, 2, 1, item);
        Campo(r, T::tcInt, QStringLiteral("nrServicoSubItem"), 1, 2, 1, subItem);
    }
    Campo(r, T::tcDe2, QStringLiteral("vlServico"), 1, 15, 1, qv(valor));
    Campo(r, T::tcDe2, QStringLiteral("vlAliquota"), 1, 2, 1, qv(aliquota));
    if (v.ValorDeducoes.sign() > 0) {
        XmlNode d = Grupo(QStringLiteral("deducao"));
        Campo(d, T::tcDe2, QStringLiteral("vlDeducao"), 1, 15, 1, qv(v.ValorDeducoes));
        Campo(d, T::tcStr, QStringLiteral("dsJustificativaDeducao"), 1, 255, 1, v.JustificativaDeducao);
        r.appendChild(d);
    }
    Campo(r, T::tcDe2, QStringLiteral("vlBaseCalculo"), 1, 15, 1, qv(base));
    Campo(r, T::tcDe2, QStringLiteral("vlIssServico"), 1, 15, 1, qv(iss));
    Campo(r, T::tcStr, QStringLiteral("dsDiscriminacaoServico"), 1, 1024, 1, descricao);
    return r;
}

XmlNode TNFSeW_Equiplano::GerarRetencoes()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("retencoes"));
    const std::pair<const char*, const Decimal*> valores[] = {
        {"vlCofins", &v.ValorCofins}, {"vlCsll", &v.ValorCsll}, {"vlInss", &v.ValorInss}, {"vlIrrf", &v.ValorIr},
        {"vlPis", &v.ValorPis},       {"vlIss", &v.ValorIssRetido}};
    for (const auto& [tag, valor] : valores)
        Campo(r, T::tcDe2, QString::fromLatin1(tag), 1, 15, 1, qv(*valor));
    const std::pair<const char*, const Decimal*> aliquotas[] = {
        {"vlAliquotaCofins", &v.AliquotaCofins}, {"vlAliquotaCsll", &v.AliquotaCsll}, {"vlAliquotaInss", &v.AliquotaInss},
        {"vlAliquotaIrrf", &v.AliquotaIr},       {"vlAliquotaPis", &v.AliquotaPis}};
    for (const auto& [tag, valor] : aliquotas)
        Campo(r, T::tcDe2, QString::fromLatin1(tag), 1, 2, 1, qv(*valor));
    return r;
}

XmlNode TNFSeW_Equiplano::GerarIBSCBS()
{
    const TIBSCBSDPS& g = FNFSe.IBSCBS;
    const QString classe = g.valores.trib.gIBSCBS.cClassTrib.trimmed();
    if (classe.isEmpty())
        return {};
    XmlNode r = Grupo(QStringLiteral("ibsCbs"));
    Campo(r, T::tcStr, QStringLiteral("finNFSe"), 1, 1, 1, finNFSeToStr(g.finNFSe));
    Campo(r, T::tcStr, QStringLiteral("indFinal"), 1, 1, 1, indFinalToStr(g.indFinal));
    Campo(r, T::tcStr, QStringLiteral("tpOper"), 1, 1, NrOcorrtpOper, tpOperGovNFSeToStr(g.tpOper));
    Campo(r, T::tcStr, QStringLiteral("tpEnteGov"), 1, 1, 0, TpEnteGovToStr(g.tpEnteGov));
    Campo(r, T::tcStr, QStringLiteral("indDest"), 1, 1, NrOcorrindDest, indDestToStr(g.indDest));
    Campo(r, T::tcStr, QStringLiteral("cClassTrib"), 6, 6, 1, classe);
    Campo(r, T::tcStr, QStringLiteral("indOp"), 6, 6, 1, g.cIndOp);
    return r;
}

} // namespace kiv::fiscal::nfse
