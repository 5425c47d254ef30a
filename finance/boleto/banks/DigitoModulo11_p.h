#pragma once

// The nosso-número digit that several banks take from modulo 11 with weights 2 to 9.

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TextoCnab_p.h"
#include "fiscal/base/TZUDaCalcDigito.h"

#include <QString>

namespace kiv::finance::boleto::digito {

// A remainder of 0 gives 1, of 1 gives 0, any other 11 minus the remainder.
inline QString modulo11(fiscal::TZUDaCalcDigito& modulo, const QString& documento)
{
    modulo.CalculoPadrao();
    modulo.Documento = documento;
    modulo.Calcular();
    const int r = modulo.ModuloFinal();
    return QString::number(r == 0 ? 1 : r == 1 ? 0 : 11 - r);
}

// The same for a nosso número that must be digits only: an empty one or one with any other
// character is refused, naming it.
inline QString modulo11DosDigitos(fiscal::TZUDaCalcDigito& modulo, const QString& nossoNumero)
{
    if (nossoNumero.isEmpty() || cnab::digitosDe(nossoNumero) != nossoNumero)
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" deve ter só dígitos").arg(nossoNumero));
    return modulo11(modulo, nossoNumero);
}

} // namespace kiv::finance::boleto::digito
