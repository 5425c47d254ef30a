/*
 * Verifies a typed number against its own last digit, refusing text that is too short or not
 * purely ASCII digits.
 */
#include "payments/tef/paygo/ZUDaPayGoValidacao.h"

namespace kiv::payments::tef::paygo {

bool ValidarModulo10(const QString& texto)
{
    if (texto.size() < 2)
        return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    int soma = 0;
    int peso = 2;
    for (qsizetype i = texto.size() - 2; i >= 0; --i) {
        int produto = (texto.at(i).unicode() - '0') * peso;
        if (produto > 9)
            produto = produto / 10 + produto % 10;
        soma += produto;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // For "91" the 9 weighs 2, giving 18 and so 9; 10 - 9 = 1 matches.
    int digito = 10 - soma % 10;
    if (digito == 10)
        digito = 0;
    return texto.back().unicode() - '0' == digito;
}

} // namespace kiv::payments::tef::paygo
