// What the municipal providers share beside their bases: the address of a service (its absence raised
// as the component tells it), the namespace a city's service declares in each environment, the
// namespace declarations of a request element as attributes for the body writer, and the switches of
// the municipality's parameters the writers read.
#pragma once

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kiv::fiscal::nfse {

// The service's address in the environment in use; none raises the component's message.
[[nodiscard]] inline QString UrlDoServico(TZUDaNFSeXProvider& p, TMetodo m)
{
    const QString url = p.GetWebServiceURL(m);
    if (!url.isEmpty())
        return url;
    if (p.ConfigGeral().Ambiente == TZUDaTipoAmbiente::taHomologacao)
        throw ZADOdUVuDuriduvor(QStringLiteral(
            "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou Provedor."));
    throw ZADOdUVuDuriduvor(
        QStringLiteral("Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou Provedor."));
}

// The city's client on its transport: the component, the service, its address, "POST" and the rest.
template <class C, class... A>
[[nodiscard]] std::unique_ptr<TZUDaNFSeXWebservice> ClienteMunicipal(TZUDaNFSeXProvider& p, TMetodo m, A&&... a)
{
    return std::make_unique<C>(&p.Componente(), m, UrlDoServico(p, m), QStringLiteral("POST"), std::forward<A>(a)...);
}

// The service information of the environment in use.
[[nodiscard]] inline const TWebserviceInfo& InfoDoAmbiente(IZUDaNFSeXProvider& p)
{
    return p.ConfigGeral().Ambiente == TZUDaTipoAmbiente::taHomologacao ? p.ConfigWebServices().Homologacao
                                                                         : p.ConfigWebServices().Producao;
}

// The service namespace the municipality's table gives for the environment, else the city's own.
[[nodiscard]] inline QString NamespaceDoServico(IZUDaNFSeXProvider& p, const QString& proprio = {})
{
    const QString ns = InfoDoAmbiente(p).NameSpace.trimmed();
    return ns.isEmpty() ? proprio : ns;
}

// ` xmlns:p="uri"` as the pair the body writer takes.
[[nodiscard]] inline std::pair<QString, QString> Declaracao(const QString& prefixo, const QString& uri)
{
    return {prefixo.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefixo, uri};
}

// The declarations of a namespace text as the ABRASF bases write it (` xmlns="..." xmlns:p="..."`).
[[nodiscard]] inline QList<std::pair<QString, QString>> Declaracoes(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral(R"re((xmlns(?::[A-Za-z_][A-Za-z0-9_.\-]*)?)\s*=\s*"([^"]*)")re"));
    QList<std::pair<QString, QString>> r;
    for (auto it = re.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        QString v = m.captured(2);
        v.replace(QLatin1String("&quot;"), QLatin1String("\""));
        v.replace(QLatin1String("&lt;"), QLatin1String("<"));
        v.replace(QLatin1String("&gt;"), QLatin1String(">"));
        v.replace(QLatin1String("&#39;"), QLatin1String("'"));
        v.replace(QLatin1String("&amp;"), QLatin1String("&"));
        r.append({m.captured(1), v});
    }
    return r;
}

// The special tax regime as the towns that number it from "0" (none) to "6" (ME/EPP) write and read it; a
// regime without a number is written empty.
inline constexpr detail::Linha<TnfseRegimeEspecialTributacao> kRegimesDeZeroASeis[] = {
    {TnfseRegimeEspecialTributacao::retNenhum, "0"},
    {TnfseRegimeEspecialTributacao::retMicroempresaMunicipal, "1"},
    {TnfseRegimeEspecialTributacao::retEstimativa, "2"},
    {TnfseRegimeEspecialTributacao::retSociedadeProfissionais, "3"},
    {TnfseRegimeEspecialTributacao::retCooperativa, "4"},
    {TnfseRegimeEspecialTributacao::retMicroempresarioIndividual, "5"},
    {TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP, "6"},
};

// The batch's identifier attribute (` id="L12"`) with the city's own text before the number; none without
// an identifier.
[[nodiscard]] inline QString AtributoIdLote(const QString& identificador, const QString& antes, const QString& numero)
{
    if (identificador.isEmpty())
        return {};
    return QLatin1Char(' ') + identificador + QStringLiteral("=\"") + antes + numero.toHtmlEscaped() + QLatin1Char('"');
}

// The common descriptions of the nature of operation with a town's own in their place (the last row of a value
// is the one a description is taken from); the provider keeps the result for as long as it lives.
[[nodiscard]] inline std::vector<detail::Linha<TnfseNaturezaOperacao>>
NaturezasCom(std::span<const detail::Linha<TnfseNaturezaOperacao>> comuns,
             std::span<const detail::Linha<TnfseNaturezaOperacao>> proprias)
{
    std::vector<detail::Linha<TnfseNaturezaOperacao>> v(comuns.begin(), comuns.end());
    v.insert(v.end(), proprias.begin(), proprias.end());
    return v;
}

// The six operations of ABRASF version 1 as most vendors name them, with the reply element of each: `X` makes
// a row of a table of operations from the operation, its name and that element.
#define KIV_NFSE_OPERACOES_ABRASF1(X)                                                                         \
    X(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta")                                              \
    X(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta")                                           \
    X(ConsultarSituacao, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta")                       \
    X(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta")                                  \
    X(ConsultarNFSe, "ConsultarNfse", "ConsultarNfseResposta")                                                 \
    X(Cancelar, "CancelarNfse", "CancelarNfseResposta")

// The six services of ABRASF version 1 validated against the schema files of their usual names (with the
// vendor's `fim` before ".xsd"); the provider marks the others as not offered first ("***").
inline void SchemasDosServicosAbrasf1(TConfigSchemas& s, const char* fim)
{
    const QString f = QString::fromLatin1(fim) + QStringLiteral(".xsd");
    s.Recepcionar = QStringLiteral("servico_enviar_lote_rps_envio") + f;
    s.ConsultarSituacao = QStringLiteral("servico_consultar_situacao_lote_rps_envio") + f;
    s.ConsultarLote = QStringLiteral("servico_consultar_lote_rps_envio") + f;
    s.ConsultarNFSeRps = QStringLiteral("servico_consultar_nfse_rps_envio") + f;
    s.ConsultarNFSe = QStringLiteral("servico_consultar_nfse_envio") + f;
    s.CancelarNFSe = QStringLiteral("servico_cancelar_nfse_envio") + f;
}

[[nodiscard]] inline bool TemParametro(IZUDaNFSeXProvider& p, const char* nome)
{
    return p.ConfigGeral().Params.TemParametro(QString::fromLatin1(nome));
}

} // namespace kiv::fiscal::nfse
