#include "fiscal/nfse-legacy/pnfsNFSeW_ISSDSF.h"

#include "fiscal/base/RegrasLayoutsNFSe.h"
#include "fiscal/base/ResumoAssinaturaDSF.h"
#include "platform/ini/LocalTextFile.h"

#include <QCryptographicHash>
#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using ST = TnfseSituacaoTributaria;
using pnfsNFSeW::Digitos;

QVariant moeda(const Moeda& m) { return QVariant::fromValue(m); }

// Area code and number of a telephone, by its digits.
std::pair<QString, QString> telefone(const QString& texto)
{
    const QString d = Digitos(texto);
    if (d.size() == 11 && d[0] != QLatin1Char('0'))
        return {d.left(2), d.right(9)};
    if (d.size() == 11)
        return {d.mid(1, 2), d.right(8)};
    if (d.size() == 10)
        return {d.left(2), d.right(8)};
    return {QString(), d};
}

// The TOM code and the name of an IBGE code text; a text that is no code is a municipality not found.
std::pair<QString, QString> municipio(const QString& codigo)
{
    bool ok = false;
    const qint64 ibge = codigo.trimmed().toLongLong(&ok);
    if (!ok || ibge < 0 || ibge > 9999999)
        return {};
    return {pnfsConversao::CodIBGEToCodTOM(int(ibge)), pnfsConversao::CodIBGEToCidade(int(ibge))};
}

TipoDeducaoDSF tipoDSF(TnfseTipoDeducao t)
{
    switch (t) {
    case TnfseTipoDeducao::tdMateriais: return TipoDeducaoDSF::Materiais;
    case TnfseTipoDeducao::tdSubEmpreitada: return TipoDeducaoDSF::SubEmpreitada;
    case TnfseTipoDeducao::tdValor: return TipoDeducaoDSF::Valor;
    case TnfseTipoDeducao::tdNenhum: break;
    }
    return TipoDeducaoDSF::Nenhum;
}

} // namespace

QString TNFSeW_ISSDSF::TextoAssinatura(const TNFSe& n, bool* longoOut)
{
    const TValores& v = n.Servico.Valores;
    PecasResumoDSF p;
    p.inscricaoMunicipal = n.Prestador.InscricaoMunicipal;
    p.serie = n.IdentificacaoRps.Serie;
    p.numero = n.IdentificacaoRps.Numero;
    p.data = pnfsNFSeW::DataHoraDe(n.DataEmissaoRps).date();
    p.tributacao = pnfsConversao::TributacaoToStr(n.Servico.Tributacao);
    p.situacao = n.Status == TnfseStatusRPS::srCancelado ? QStringLiteral("C") : QStringLiteral("N");
    p.issRetido = v.IssRetido == ST::stRetencao ? QStringLiteral("S") : v.IssRetido == ST::stNormal ? QStringLiteral("N")
                                                                                                 : QString();
    p.valorLiquido = v.ValorServicos - v.ValorDeducoes;
    p.deducoes = v.ValorDeducoes;
    p.cnae = n.Servico.CodigoCnae;
    p.documentoTomador = n.Tomador.IdentificacaoTomador.CpfCnpj;
    const std::optional<QString> t = ResumoAssinaturaDSF(p);
    if (longoOut)
        *longoOut = !t;
    return t.value_or(QString());
}

QString TNFSeW_ISSDSF::Assinatura(const QString& texto) { return DigestoResumoDSF(texto); }

bool TNFSeW_ISSDSF::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    n.InfID.ID = n.IdentificacaoRps.Numero;
    Gerador.Prefixo.clear();
    // Without an attribute name the element goes bare: a nameless attribute would not be XML.
    Gerador.wGrupo(Identificador.isEmpty()
                       ? QStringLiteral("RPS")
                       : QStringLiteral("RPS %1=\"rps:%2\"").arg(Identificador, pnfsNFSeW::ValorAtributo(n.InfID.ID)));
    m_situacao = n.Status == TnfseStatusRPS::srCancelado ? QStringLiteral("C") : QStringLiteral("N");
    const ST retido = n.Servico.Valores.IssRetido;
    m_tipoRecolhimento = retido == ST::stNormal ? QStringLiteral("A") : retido == ST::stRetencao ? QStringLiteral("R")
                                                                                                 : QString();
    bool longo = false;
    const QString resumo = TextoAssinatura(n, &longo);
    if (longo)
        // A digest of a cut number would stand for another invoice: the document does not pass.
        Gerador.wAlerta("", "Assinatura", "Assinatura", QStringLiteral("Tamanho maior que o máximo permitido"));
    Gerador.wCampo(T::tcStr, "", "Assinatura", 1, 2000, 1, longo ? QString() : Assinatura(resumo));
    Gerador.wCampo(T::tcStr, "", "InscricaoMunicipalPrestador", 1, 11, 1, n.Prestador.InscricaoMunicipal);
    Gerador.wCampo(T::tcStr, "", "RazaoSocialPrestador", 1, 120, 1,
                   n.PrestadorServico.RazaoSocial.isEmpty() && !Siat() ? n.Prestador.RazaoSocial
                                                                        : n.PrestadorServico.RazaoSocial);
    Gerador.wCampo(T::tcStr, "", "TipoRPS", 1, 20, 1, QStringLiteral("RPS"));
    Gerador.wCampo(T::tcStr, "", "SerieRPS", 1, 2, 1,
                   n.IdentificacaoRps.Serie.isEmpty() ? QStringLiteral("NF") : n.IdentificacaoRps.Serie);
    Gerador.wCampo(T::tcStr, "", "NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
    Gerador.wCampo(T::tcDatHor, "", "DataEmissaoRPS", 1, 21, 1, pnfsNFSeW::DataHoraDe(n.DataEmissaoRps));
    Gerador.wCampo(T::tcStr, "", "SituacaoRPS", 1, 1, 1, m_situacao);
    if (!n.RpsSubstituido.Numero.isEmpty()) {
        Gerador.wCampo(T::tcStr, "", "SerieRPSSubstituido", 0, 2, 1,
                       n.RpsSubstituido.Serie.isEmpty() ? QStringLiteral("NF") : n.RpsSubstituido.Serie);
        // Sized as the RPS number itself: two characters would refuse every replacement past the 99th.
        Gerador.wCampo(T::tcStr, "", "NumeroNFSeSubstituida", 0, 12, 1, n.RpsSubstituido.Numero);
        Gerador.wCampo(T::tcStr, "", "NumeroRPSSubstituido", 0, 12, 1, n.RpsSubstituido.Numero);
    }
    Gerador.wCampo(T::tcInt, "", "SeriePrestacao", 1, 2, 1,
                   n.SeriePrestacao.isEmpty() ? QStringLiteral("99") : n.SeriePrestacao);
    GerarTomador();
    GerarValores();
    GerarDeducoesEItens();
    Gerador.wGrupo(QStringLiteral("/RPS"));
    return Concluir();
}

void TNFSeW_ISSDSF::GerarTomador()
{
    const TNFSe& n = *NFSe;
    const TDadosTomador& t = n.Tomador;
    const TEndereco& e = t.Endereco;
    // A customer without a municipal registration or an e-mail is the rule: written empty, not refused.
    Gerador.wCampo(T::tcStr, "", "InscricaoMunicipalTomador", 0, 11, 1, t.IdentificacaoTomador.InscricaoMunicipal);
    Gerador.wCampo(T::tcStr, "", "CPFCNPJTomador", 1, 14, 1, Digitos(t.IdentificacaoTomador.CpfCnpj));
    Gerador.wCampo(T::tcStr, "", "RazaoSocialTomador", 1, 120, 1, t.RazaoSocial);
    if (Provedor == TnfseProvedor::proIssDSF || Siat())
        Gerador.wCampo(T::tcStr, "", "DocTomadorEstrangeiro", 0, 20, 1, t.IdentificacaoTomador.DocTomadorEstrangeiro);
    Gerador.wCampo(T::tcStr, "", "TipoLogradouroTomador", 0, 10, 1, e.TipoLogradouro);
    Gerador.wCampo(T::tcStr, "", "LogradouroTomador", 1, 50, 1, e.Endereco);
    Gerador.wCampo(T::tcStr, "", "NumeroEnderecoTomador", 1, 9, 1, e.Numero);
    Gerador.wCampo(T::tcStr, "", "ComplementoEnderecoTomador", 1, 30, 0, e.Complemento);
    Gerador.wCampo(T::tcStr, "", "TipoBairroTomador", 0, 10, 1, e.TipoBairro);
    Gerador.wCampo(T::tcStr, "", "BairroTomador", 1, 50, 1, e.Bairro);
    const auto [tom, nome] = municipio(e.CodigoMunicipio);
    Gerador.wCampo(T::tcStr, "", "CidadeTomador", 1, 10, 1, tom);
    Gerador.wCampo(T::tcStr, "", "CidadeTomadorDescricao", 1, 50, 1, e.xMunicipio.trimmed().isEmpty() ? nome : e.xMunicipio);
    Gerador.wCampo(T::tcStr, "", "CEPTomador", 1, 8, 1, Digitos(e.CEP));
    Gerador.wCampo(T::tcStr, "", "EmailTomador", 0, 60, 1, t.Contato.Email);
}

void TNFSeW_ISSDSF::GerarValores()
{
    const TNFSe& n = *NFSe;
    const TValores& v = n.Servico.Valores;
    Gerador.wCampo(T::tcStr, "", "CodigoAtividade", 1, 9, 1, n.Servico.CodigoCnae);
    if (Provedor == TnfseProvedor::proCTA)
        Gerador.wCampo(T::tcInt, "", "CodigoServico", 4, 5, 1, Digitos(n.Servico.ItemListaServico));
    Gerador.wCampo(T::tcDe4, "", "AliquotaAtividade", 1, 11, 1, v.Aliquota);
    Gerador.wCampo(T::tcStr, "", "TipoRecolhimento", 1, 1, 1, m_tipoRecolhimento);
    const auto [tom, nome] = municipio(n.Servico.CodigoMunicipio);
    Gerador.wCampo(T::tcStr, "", "MunicipioPrestacao", 1, 10, 1, tom);
    Gerador.wCampo(T::tcStr, "", "MunicipioPrestacaoDescricao", 1, 30, 1, nome);
    Gerador.wCampo(T::tcStr, "", "Operacao", 1, 1, 1, pnfsConversao::OperacaoToStr(n.Servico.Operacao));
    Gerador.wCampo(T::tcStr, "", "Tributacao", 1, 1, 1, pnfsConversao::TributacaoToStr(n.Servico.Tributacao));
    const std::pair<const char*, const Moeda*> valores[] = {{"ValorPIS", &v.ValorPis}, {"ValorCOFINS", &v.ValorCofins},
                                                           {"ValorINSS", &v.ValorInss}, {"ValorIR", &v.ValorIr},
                                                           {"ValorCSLL", &v.ValorCsll}};
    for (const auto& [tag, valor] : valores)
        Gerador.wCampo(T::tcDe2, "", tag, 1, 15, 1, moeda(*valor));
    const std::pair<const char*, double> aliquotas[] = {{"AliquotaPIS", v.AliquotaPis}, {"AliquotaCOFINS", v.AliquotaCofins},
                                                        {"AliquotaINSS", v.AliquotaInss}, {"AliquotaIR", v.AliquotaIr},
                                                        {"AliquotaCSLL", v.AliquotaCsll}};
    for (const auto& [tag, aliquota] : aliquotas)
        Gerador.wCampo(T::tcDe4, "", tag, 1, 6, 1, aliquota);
    Gerador.wCampo(T::tcStr, "", "DescricaoRPS", 0, 1500, 1, n.OutrasInformacoes);
    const auto [dddP, foneP] = telefone(n.PrestadorServico.Contato.Telefone);
    const auto [dddT, foneT] = telefone(n.Tomador.Contato.Telefone);
    Gerador.wCampo(T::tcStr, "", "DDDPrestador", 0, 3, 1, dddP);
    // A mobile number has nine digits.
    Gerador.wCampo(T::tcStr, "", "TelefonePrestador", 0, 9, 1, foneP);
    Gerador.wCampo(T::tcStr, "", "DDDTomador", 0, 3, 1, dddT);
    Gerador.wCampo(T::tcStr, "", "TelefoneTomador", 0, 9, 1, foneT);
    if (n.Status == TnfseStatusRPS::srCancelado)
        Gerador.wCampo(T::tcStr, "", "MotCancelamento", 1, 80, 1, n.MotivoCancelamento);
    else
        Gerador.wCampo(T::tcStr, "", "MotCancelamento", 0, 80, 0, n.MotivoCancelamento);
    Gerador.wCampo(T::tcStr, "", "CPFCNPJIntermediario", 0, 14, 0, Digitos(n.IntermediarioServico.CpfCnpj));
}

void TNFSeW_ISSDSF::GerarDeducoesEItens()
{
    const TDadosServico& s = NFSe->Servico;
    if (s.Deducao.Count() > 0) {
        Gerador.wGrupo(QStringLiteral("Deducoes"));
        for (int i = 0; i < s.Deducao.Count(); ++i) {
            const auto& d = s.Deducao.Items(i);
            static const char* const kPor[] = {"", "Percentual", "Valor"};
            Gerador.wGrupo(QStringLiteral("Deducao"));
            Gerador.wCampo(T::tcStr, "", "DeducaoPor", 1, 20, 1, QString::fromLatin1(kPor[int(d.DeducaoPor)]));
            Gerador.wCampo(T::tcStr, "", "TipoDeducao", 0, 255, 1, TextoTipoDeducaoDSF(tipoDSF(d.TipoDeducao)));
            Gerador.wCampo(T::tcStr, "", "CPFCNPJReferencia", 0, 14, 1, Digitos(d.CpfCnpjReferencia));
            Gerador.wCampo(T::tcStr, "", "NumeroNFReferencia", 0, 10, 1, d.NumeroNFReferencia);
            Gerador.wCampo(T::tcDe2, "", "ValorTotalReferencia", 0, 18, 1, moeda(d.ValorTotalReferencia));
            Gerador.wCampo(T::tcDe2, "", "PercentualDeduzir", 0, 18, 1, moeda(d.PercentualDeduzir));
            Gerador.wCampo(T::tcDe2, "", "ValorDeduzir", 0, 8, 1, moeda(d.ValorDeduzir));
            Gerador.wGrupo(QStringLiteral("/Deducao"));
        }
        Gerador.wGrupo(QStringLiteral("/Deducoes"));
    }
    if (s.ItemServico.Count() > 0) {
        Gerador.wGrupo(QStringLiteral("Itens"));
        for (int i = 0; i < s.ItemServico.Count(); ++i) {
            const auto& item = s.ItemServico.Items(i);
            Gerador.wGrupo(QStringLiteral("Item"));
            Gerador.wCampo(T::tcStr, "", "DiscriminacaoServico", 1, 80, 1, item.Descricao);
            Gerador.wCampo(T::tcDe4, "", "Quantidade", 1, 15, 1, moeda(item.Quantidade));
            Gerador.wCampo(Siat() ? T::tcDe4 : T::tcDe2, "", "ValorUnitario", 1, 20, 1, moeda(item.ValorUnitario));
            Gerador.wCampo(T::tcDe2, "", "ValorTotal", 1, 18, 1, moeda(item.ValorTotal));
            Gerador.wCampo(T::tcStr, "", "Tributavel", 1, 1, 0, pnfsConversao::SimNaoToLetraSN(item.Tributavel));
            Gerador.wGrupo(QStringLiteral("/Item"));
        }
        Gerador.wGrupo(QStringLiteral("/Itens"));
    }
}

} // namespace kiv::fiscal::nfselegado
