// Banese reason texts, by occurrence kind; the same in both layouts. The ASBACE banks share
// the standard texts, kept with Banestes; Banese words two rows its own way and knows fewer codes.

#include "finance/boleto/BoletoEnums.h"

#include <QString>

namespace kiv::finance::boleto {

namespace banestes {
QString motivo(TZUDaTipoOcorrencia tipo, int codigo);
} // namespace banestes

namespace banese {

namespace {

using O = TZUDaTipoOcorrencia;

QString outros(int codigo) { return QString::number(codigo).rightJustified(2, QLatin1Char('0')) + QStringLiteral(" - Outros Motivos"); }

// The standard text of a code the bank lists, "Outros Motivos" for any other.
QString entre(int primeiro, int ultimo, O tipo, int codigo)
{
    return codigo >= primeiro && codigo <= ultimo ? banestes::motivo(tipo, codigo) : outros(codigo);
}

} // namespace

QString motivo(TZUDaTipoOcorrencia tipo, int codigo)
{
    switch (tipo) {
    case O::toRetornoBaixado: return entre(9, 15, O::toRetornoBaixado, codigo);
    case O::toRetornoRegistroRecusado:
    case O::toRetornoEntradaRejeitadaCarne:
        if (codigo == 19)
            return QStringLiteral("TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS");
        if (codigo == 63)
            return QStringLiteral("ENTRADA TITULO JA CADASTRADO");
        return entre(1, 68, O::toRetornoRegistroRecusado, codigo);
    case O::toRetornoLiquidado: return entre(1, 8, O::toRetornoLiquidado, codigo);
    case O::toRetornoTarifaOcorrencias: return entre(1, 20, O::toRetornoTarifaOcorrencias, codigo);
    default: return {};
    }
}

} // namespace banese

} // namespace kiv::finance::boleto
