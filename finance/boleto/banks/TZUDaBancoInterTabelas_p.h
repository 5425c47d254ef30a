#pragma once

// The occurrence, remittance and reason tables of Inter, which BS2 and Vortx share.

#include "finance/boleto/BoletoEnums.h"

#include <QString>

namespace kiv::finance::boleto::inter {

// The four codes a return carries; any other is no known kind.
[[nodiscard]] TZUDaTipoOcorrencia tipoRetorno(int codigo);
// A kind's two-digit code; "02" for a kind without a row. BS2 writes a simple write-off as 09.
[[nodiscard]] QString codigoRetorno(TZUDaTipoOcorrencia tipo, bool baixaSimplesNove = false);
// The text of a kind through its code; a kind without a row is unknown, not a confirmed entry.
[[nodiscard]] QString descricao(TZUDaTipoOcorrencia tipo, bool baixaSimplesNove = false);
[[nodiscard]] TZUDaTipoOcorrencia tipoRemessa(int codigo);
// Vortx words reason 42 of the contractual collection with a hyphen.
[[nodiscard]] QString motivo(TZUDaTipoOcorrencia tipo, int codigo, bool hifen42 = false);
// The code that goes beside the text when the text names another one than the file gave.
[[nodiscard]] QString codigoLidoSeOutro(const QString& lido, const QString& doTipo);

} // namespace kiv::finance::boleto::inter
