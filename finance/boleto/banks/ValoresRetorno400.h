#pragma once

// The dates and amounts that the CNAB 400 return details of most banks give at the same places:
// occurrence date 111, due date 147 (when not "00"), face value 153, charges 176 and 189, IOF
// 215, rebate 228, discount 241, amount received 254, interest 267, other credits 280 and the
// credit date 296. A field that cannot be read is that line's error.

#include <QString>
#include <QStringList>

namespace kiv::finance::boleto {
class TZUDaTitulo;
} // namespace kiv::finance::boleto

namespace kiv::finance::boleto::cnab400 {

void lerValoresPadrao(const QString& linha, int numeroLinha, QStringList& erros, TZUDaTitulo& titulo);

} // namespace kiv::finance::boleto::cnab400
