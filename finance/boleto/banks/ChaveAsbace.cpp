#include "ChaveAsbace.h"

#include "finance/boleto/EZUDaBoleto.h"

#include <algorithm>

namespace kiv::finance::boleto::asbace {

namespace {

// Weights 2, 1, 2, 1 from the right; a product over 9 counts less 9.
int digitoModulo10(const QString& k)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = k.size() - 1; i >= 0; --i) {
        int p = (k.at(i).unicode() - '0') * peso;
        soma += p > 9 ? p - 9 : p;
        peso = peso == 2 ? 1 : 2;
    }
    const int r = soma % 10;
    return r == 0 ? 0 : 10 - r;
}

// Weights 2 to 7 from the right; the remainder of the sum by 11.
int resto11(const QString& k)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = k.size() - 1; i >= 0; --i) {
        soma += (k.at(i).unicode() - '0') * peso;
        peso = peso == 7 ? 2 : peso + 1;
    }
    return soma % 11;
}

} // namespace

QString chave(const QString& base23)
{
    const bool digitos = std::all_of(base23.cbegin(), base23.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (base23.size() != 23 || !digitos)
        throw EZUDaBoleto(QStringLiteral("Chave ASBACE inválida (%1): o nosso número, a conta e a modalidade devem dar 23 dígitos")
                              .arg(base23));
    int d1 = digitoModulo10(base23);
    int r2 = resto11(base23 + QString::number(d1));
    // A remainder of 1 has no digit: the first digit moves on until the second is not 1.
    while (r2 == 1) {
        d1 = (d1 + 1) % 10;
        r2 = resto11(base23 + QString::number(d1));
    }
    const int d2 = r2 == 0 ? 0 : 11 - r2;
    return base23 + QString::number(d1) + QString::number(d2);
}

QString agrupada(const QString& chave)
{
    QStringList grupos;
    for (int i = 0; i < 6; ++i)
        grupos << chave.mid(4 * i, 4);
    grupos << chave.mid(24, 1);
    return grupos.join(QLatin1Char(' '));
}

} // namespace kiv::finance::boleto::asbace
