#include "fiscal/nfse-legacy/pnfsNFSeW_Governa.h"

#include <QDate>
#include <QVariant>


namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;

using pnfsNFSeW::moeda;

constexpr int kSemLimite = 1000000; // a field of any size

} // namespace

bool TNFSeW_Governa::GerarXml()
{
    Iniciar();
    Gerador.Opcoes.DecimalChar = QLatin1Char(',');
    const TNFSe& n = *NFSe;
    const bool municipio3104007 = n.PrestadorServico.Endereco.CodigoMunicipio == QLatin1String("3104007");
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("LoteRps"));
    Gerador.wCampo(T::tcStr, "", "CodCadBic", 1, 15, 1, n.Prestador.InscricaoMunicipal);
    Gerador.wCampo(T::tcStr, "", "VrsArq", 1, 1, 1, municipio3104007 ? QStringLiteral("4") : QStringLiteral("1"));
    // The access key is a secret: the sending layer puts it in at call time, from the protected settings.
    Gerador.wCampo(T::tcStr, "", "ChvAcs", 0, 30, 1, QString());
    Gerador.wGrupo(QStringLiteral("Rps"));
    Gerador.wGrupo(QStringLiteral("InfRps"));
    GerarInfRps();
    GerarItens();
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("/InfRps"));
    Gerador.wGrupo(QStringLiteral("/Rps"));
    Gerador.wGrupo(QStringLiteral("/LoteRps"));
    return Concluir();
}

void TNFSeW_Governa::GerarInfRps()
{
    const TNFSe& n = *NFSe;
    const TDadosTomador& t = n.Tomador;
    const TValores& v = n.Servico.Valores;
    const bool municipio3104007 = n.PrestadorServico.Endereco.CodigoMunicipio == QLatin1String("3104007");
    Gerador.Prefixo = Prefixo3;
    Gerador.wCampo(T::tcStr, "", "NumRps", 1, 10, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
    // An RPS not yet turned into an invoice has no verification code.
    Gerador.wCampo(T::tcStr, "", "CodVer", 0, 10, 1, n.CodigoVerificacao);
    Gerador.wCampo(T::tcStr, "", "VrsImp", 1, 1, 1, municipio3104007 ? QStringLiteral("5") : QStringLiteral("3"));
    Gerador.wCampo(T::tcStr, "", "NumDocTmd", 11, 14, 1, t.IdentificacaoTomador.CpfCnpj);
    Gerador.wCampo(T::tcStr, "", "InsEstTmd", 1, 20, 1, t.IdentificacaoTomador.InscricaoEstadual);
    Gerador.wCampo(T::tcStr, "", "TlfTmd", 1, 11, 1, t.Contato.Telefone);
    Gerador.wCampo(T::tcStr, "", "InsMunTmd", 1, 20, 1, t.IdentificacaoTomador.InscricaoMunicipal);
    Gerador.wCampo(T::tcStr, "", "NomTmd", 5, 100, 1, t.RazaoSocial);
    Gerador.wCampo(T::tcStr, "", "DesEndTmd", 5, 100, 1, t.Endereco.Endereco);
    Gerador.wCampo(T::tcStr, "", "NomBaiTmd", 1, 60, 1, t.Endereco.Bairro);
    Gerador.wCampo(T::tcStr, "", "NomCidTmd", 1, 60, 1, t.Endereco.xMunicipio);
    Gerador.wCampo(T::tcStr, "", "CodEstTmd", 2, 2, 1, t.Endereco.UF);
    Gerador.wCampo(T::tcStr, "", "CEPTmd", 8, 8, 1, t.Endereco.CEP);
    Gerador.wCampo(T::tcStr, "", "EmlTmd", 1, 50, 1, t.Contato.Email);
    Gerador.wCampo(T::tcStr, "", "CodAti", 4, 10, 1, n.Servico.CodigoTributacaoMunicipio);
    Gerador.wCampo(T::tcDe2, "", "PerAlq", 1, 15, 1, v.Aliquota);
    const QString regRec = pnfsConversao::RegRecToStr(n.RegRec);
    const bool recolhimento = !regRec.isEmpty();
    if (recolhimento) {
        QDate c = pnfsNFSeW::Competencia(n.Competencia);
        if (!c.isValid())
            c = pnfsNFSeW::DataHoraDe(n.DataEmissao).date();
        Gerador.wCampo(T::tcStr, "", "RegRec", 0, kSemLimite, 0, regRec);
        Gerador.wCampo(T::tcStr, "", "FrmRec", 0, kSemLimite, 1, pnfsConversao::FrmRecToStr(n.FrmRec));
        Gerador.wCampo(T::tcStr, "", "AnoCpt", 0, kSemLimite, 1, c.toString(QStringLiteral("yyyy")));
        Gerador.wCampo(T::tcStr, "", "MesCpt", 0, kSemLimite, 1, c.toString(QStringLiteral("MM")));
    } else {
        Gerador.wCampo(T::tcStr, "", "FrmTrb", 1, 2, 1, QStringLiteral("11"));
        Gerador.wCampo(T::tcStr, "", "TipRec", 1, 1, 1, n.TipoRecolhimento);
    }
    Gerador.wCampo(T::tcStr, "", "DatEmsRps", 8, 8, 1,
                   pnfsNFSeW::DataHoraDe(n.DataEmissao).toString(QStringLiteral("yyyyMMdd")));
    // Empty in every RPS: the town fills it in its invoice.
    Gerador.wCampo(T::tcStr, "", "DatEmsNFSe", 0, 8, 1, QString());
    Gerador.wCampo(T::tcDe2, "", "VlrDed", 1, 16, 1, moeda(v.ValorDeducoes));
    Gerador.wCampo(T::tcDe2, "", "VlrDsc", 0, kSemLimite, 1, moeda(v.DescontoCondicionado));
    const std::pair<const char*, const Moeda*> retencoes[] = {
        {"VlrPIS", &v.ValorPis}, {"VlrINSS", &v.ValorInss}, {"VlrCofins", &v.ValorCofins},
        {"VlrIR", &v.ValorIr},   {"VlrCSLL", &v.ValorCsll}, {"VlrOtrRtn", &v.valorOutrasRetencoes}};
    for (const auto& [tag, valor] : retencoes)
        Gerador.wCampo(T::tcDe2, "", tag, 1, 16, 1, moeda(*valor));
    Gerador.wCampo(T::tcStr, "", "DesOtrRtn", 0, 16, 1, v.DescricaoOutrasRetencoes);
    if (recolhimento) {
        Gerador.wCampo(T::tcStr, "", "EstServ", 0, kSemLimite, 0,
                       n.Servico.UFPrestacao.isEmpty() ? t.Endereco.UF : n.Servico.UFPrestacao);
        Gerador.wCampo(T::tcStr, "", "MunSvc", 0, kSemLimite, 0,
                       n.Servico.CodigoMunicipio.isEmpty() ? t.Endereco.CodigoMunicipio : n.Servico.CodigoMunicipio);
        Gerador.wCampo(T::tcDe2, "", "VlrRep", 1, 16, 1, moeda(v.ValorRepasse));
    }
    Gerador.wCampo(T::tcStr, "", "Obs", 0, 16, 1, n.OutrasInformacoes);
}

void TNFSeW_Governa::GerarItens()
{
    const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("ItensRps"));
    for (int i = 0; i < itens.Count(); ++i) {
        const auto& item = itens.Items(i);
        Gerador.Prefixo = Prefixo4;
        Gerador.wGrupo(QStringLiteral("ItemRps"));
        Gerador.Prefixo = Prefixo3;
        Gerador.wCampo(T::tcInt, "", "SeqItem", 1, 2, 1, i + 1);
        Gerador.wCampo(T::tcDe2, "", "QdeSvc", 1, 9, 1, moeda(item.Quantidade));
        Gerador.wCampo(T::tcDe2, "", "VlrUnt", 1, 16, 1, moeda(item.ValorUnitario));
        Gerador.wCampo(T::tcStr, "", "DesSvc", 0, 100, 1, item.Descricao);
        Gerador.Prefixo = Prefixo4;
        Gerador.wGrupo(QStringLiteral("/ItemRps"));
    }
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("/ItensRps"));
}

} // namespace kiv::fiscal::nfselegado
