// The integrator's command envelope, shared by its own commands and the payment requests.
#pragma once

#include "fiscal/base/TGerador.h"

namespace kiv::fiscal::detail {

// Opens the envelope down to the method.
inline void AbrirComandoIntegrador(TGerador& g, int identificador, const QString& componente,
                                   const QString& metodo)
{
    g.wGrupo(QStringLiteral("Integrador"));
    g.wGrupo(QStringLiteral("Identificador"));
    g.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("Valor"), 1, 99, 1, QString::number(identificador));
    g.wGrupo(QStringLiteral("/Identificador"));
    g.wGrupo(QStringLiteral("Componente Nome=\"") + componente + QLatin1Char('"'));
    g.wGrupo(QStringLiteral("Metodo Nome=\"") + metodo + QLatin1Char('"'));
}

inline void wParametroIntegrador(TGerador& g, const QString& nome, const QVariant& valor, bool ParseTextoXML = true)
{
    g.wGrupo(QStringLiteral("Parametro"));
    g.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("Nome"), 1, 99, 1, nome);
    g.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("Valor"), 1, 99, 1, valor, {}, ParseTextoXML);
    g.wGrupo(QStringLiteral("/Parametro"));
}

// Closes the parameter list, the method, the component and the envelope; the XML written.
inline QString FecharComandoIntegrador(TGerador& g)
{
    g.wGrupo(QStringLiteral("/Parametros"));
    g.wGrupo(QStringLiteral("/Metodo"));
    g.wGrupo(QStringLiteral("/Componente"));
    g.wGrupo(QStringLiteral("/Integrador"));
    return g.ArquivoFormatoXML;
}

} // namespace kiv::fiscal::detail
