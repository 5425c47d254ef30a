/*
 * Builds the XML of one RPS for Governa: a tcRps root with a single tcInfRps group, filled from
 * the note's identification, taker, service and amounts. Each field is appended as its call runs,
 * so the order of the statements is the order of the elements. Whether RegRec yields a text
 * decides twice which fields go out, once before the amounts and once after them. The items close
 * the group, and an excess of them raises an alert without stopping the build.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/governa/TNFSeGoverna.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::qv;

bool TNFSeW_Governa::GerarXml()
{
    Configuracao();
    // Alerts gathered by an earlier run on the same writer would otherwise be mixed with those of
    // this one.
    ListaDeAlertas().clear();
    // The layout's amounts carry a comma, whatever the station's locale.
    Opcoes().DecimalChar = QLatin1Char(',');
    FDocument = std::make_unique<XmlDocument>();
    const QString ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns;
    // The root gets a namespace only when one is configured for the RPS.
    XmlNode raiz = ns.isEmpty() ? CreateElement(QStringLiteral("tcRps")) : FDocument->createElement(QStringLiteral("tcRps"), ns);
    FDocument->setRoot(raiz);
    XmlNode inf = Grupo(QStringLiteral("tcInfRps"));
    const TDadosTomador& t = FNFSe.Tomador;
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    // Both helpers write straight into inf, so moving a call moves its element.
    const auto texto = [&](const char* tag, int min, int max, const QString& valor, const QString& descricao = {}) {
        Campo(inf, T::tcStr, QString::fromLatin1(tag), min, max, 1, valor, descricao);
    };
    const auto valor = [&](const char* tag, int max, const Decimal& d) { Campo(inf, T::tcDe2, QString::fromLatin1(tag), 1, max, 1, qv(d)); };
    texto("tsNumRps", 1, 10, FNFSe.IdentificacaoRps.Numero, QStringLiteral("Numero do RPS"));
    texto("tsCodVer", 1, 10, FNFSe.CodigoVerificacao);
    texto("tsVrsImp", 1, 1, FpAOwner.ConfigGeral().Params.ValorParametro(QStringLiteral("VersaoImpressao")));
    texto("tsNumDocTmd", 11, 14, t.IdentificacaoTomador.CpfCnpj);
    texto("tsInsEstTmd", 1, 20, t.IdentificacaoTomador.InscricaoEstadual);
    texto("tsTlfTmd", 1, 11, t.Contato.Telefone);
    texto("tsInsMunTmd", 1, 20, t.IdentificacaoTomador.InscricaoMunicipal);
    texto("tsNomTmd", 5, 100, t.RazaoSocial);
    texto("tsDesEndTmd", 5, 100, t.Endereco.Endereco);
    texto("tsNomBaiTmd", 1, 60, t.Endereco.Bairro);
    texto("tsNomCidTmd", 1, 60, t.Endereco.xMunicipio);
    texto("tsCodEstTmd", 2, 2, t.Endereco.UF);
    texto("tsCEPTmd", 8, 8, t.Endereco.CEP);
    texto("tsEmlTmd", 1, 50, t.Contato.Email);
    texto("tsCodAti", 4, 10, s.CodigoTributacaoMunicipio);
    valor("tsPerAlq", 15, v.Aliquota);
    // An empty text here is the switch for the whole layout: it is tested now and again after the
    // amounts, and both tests must agree.
    const QString regime = RegRecToStr(FNFSe.RegRec);
    if (!regime.isEmpty()) {
        texto("tsRegRec", 1, 2, regime);
        texto("tsFrmRec", 1, 2, FrmRecToStr(FNFSe.FrmRec));
        const QString emissao = FNFSe.DataEmissao.toString(QStringLiteral("yyyyMMdd"));
        const QString ano = FNFSe.Competencia.toString(QStringLiteral("yyyy"));
        const QString mes = FNFSe.Competencia.toString(QStringLiteral("MM"));
        const TVersaoNFSe versao = FpAOwner.ConfigGeral().Versao;
        // The two versions carry the same three values under different tags and in a different
        // order. For a Competencia in March 2024 issued on 5 April 2024, ve101 writes 03, 2024,
        // 20240405 and ve100 writes 20240405, 2024, 03. Another version gets none of the three.
        if (versao == TVersaoNFSe::ve101) {
            texto("tsMesCmp", 1, 4, mes);
            texto("tsAnoCmp", 1, 4, ano);
            texto("tsDatEmsRps", 8, 8, emissao);
        } else if (versao == TVersaoNFSe::ve100) {
            texto("tsDatEmsRps", 8, 8, emissao);
            texto("tsAnoCpt", 1, 4, ano);
            texto("tsMesCpt", 1, 4, mes);
        }
    } else {
        texto("tsFrmTrb", 1, 2, QStringLiteral("11"));
        texto("tsTipRec", 1, 1, FNFSe.TipoRecolhimento);
    }
    valor("tsVlrRep", 16, v.ValorRepasse);
    valor("tsVlrDed", 16, v.ValorDeducoes);
    valor("tsVlrDsc", 16, v.DescontoIncondicionado);
    valor("tsVlrPIS", 16, v.ValorPis);
    valor("tsVlrCOFINS", 16, v.ValorCofins);
    valor("tsVlrINSS", 16, v.ValorInss);
    valor("tsVlrIR", 16, v.ValorIr);
    valor("tsVlrCSLL", 16, v.ValorCsll);
    valor("tsVlrOtrRtn", 16, v.valorOutrasRetencoes);
    if (!regime.isEmpty()) {
        // State and municipality fall back to the taker's address separately, each only when its
        // own field is empty.
        texto("tsEstServ", 2, 2, s.UFPrestacao.isEmpty() ? t.Endereco.UF : s.UFPrestacao);
        texto("tsMunSvc", 1, 7, s.CodigoMunicipio.isEmpty() ? t.Endereco.CodigoMunicipio : s.CodigoMunicipio);
        texto("tsDesOtrRtn", 1, 1000, v.DescricaoOutrasRetencoes);
    }
    texto("tsObs", 1, 1000, FNFSe.OutrasInformacoes);
    XmlNode itens = Grupo(QStringLiteral("tcItensRps"));
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
        XmlNode it = Grupo(QStringLiteral("tcItemRps"));
        // The sequence starts at 1, so the item at index 2 is sent as 3.
        Campo(it, T::tcInt, QStringLiteral("tsSeqItem"), 1, 2, 1, i + 1);
        Campo(it, T::tcStr, QStringLiteral("tsDesSvc"), 1, 100, 1, s.ItemServico[i].Descricao);
        Campo(it, T::tcDe2, QStringLiteral("tsVlrUnt"), 1, 16, 1, qv(s.ItemServico[i].ValorUnitario));
        itens.appendChild(it);
    }
    // Counted after the loop: 20 items pass silently, while 21 raise the alert and all 21 still
    // stay in the document.
    if (s.ItemServico.Count() > 20)
        AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("tcItemRps"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 20"), {});
    // The group is attached even when there are no items, and only now, which places it after
    // tsObs.
    inf.appendChild(itens);
    raiz.appendChild(inf);
    return true;
}

} // namespace kiv::fiscal::nfse
