// IBGE municipality codes and the four-digit SIAFI codes some municipal layouts write instead.
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include "fiscal/nfse/CodigosSiafi_p.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace kiv::fiscal::nfse {

namespace {

// Codes below the first state's hold no municipality; the Federal District is looked at for every
// code outside the states' ranges (a negative one, one between two ranges, one above the last).
const siafi::Estado& estadoDe(int codigoIBGE)
{
    constexpr int kAntesDoPrimeiro = 1100014;
    if (codigoIBGE >= 0 && codigoIBGE <= kAntesDoPrimeiro)
        return siafi::kDistritoFederal; // it holds no such code either: the answer is "none"
    for (const siafi::Estado& e : siafi::kEstados)
        if (codigoIBGE >= e.primeiro && codigoIBGE <= e.ultimo)
            return e;
    return siafi::kDistritoFederal;
}

std::optional<int> siafiDe(int codigoIBGE)
{
    const siafi::Estado& e = estadoDe(codigoIBGE);
    const siafi::Par* fim = e.pares + e.quantidade;
    const siafi::Par* p =
        std::lower_bound(e.pares, fim, codigoIBGE, [](const siafi::Par& a, int v) { return a.ibge < v; });
    if (p == fim || p->ibge != codigoIBGE)
        return std::nullopt;
    return p->siafi;
}

QString quatroDigitos(int siafi) { return QStringLiteral("%1").arg(siafi, 4, 10, QLatin1Char('0')); }

// Leading blanks, an optional sign and decimal digits, nothing after them: anything else is none.
std::optional<qint64> inteiro64(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    bool negativo = false;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        negativo = s.at(i++) == u'-';
    if (i == s.size())
        return std::nullopt;
    quint64 v = 0;
    const quint64 limite = quint64(std::numeric_limits<qint64>::max()) + (negativo ? 1 : 0);
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 d = quint64(c.unicode() - u'0');
        if (v > (limite - d) / 10)
            return std::nullopt; // beyond 64 bits: unreadable
        v = v * 10 + d;
    }
    return negativo ? qint64(0 - v) : qint64(v);
}

std::optional<int> ibgeDoSlot(qint64 numero)
{
    const auto chave = static_cast<std::uint32_t>(static_cast<quint64>(numero));
    if (chave >= std::uint32_t(siafi::kSlots) || siafi::kReverso[chave] == 0)
        return std::nullopt;
    return siafi::kReverso[chave];
}

} // namespace

QString CodIBGEToCodCidade(int codigoIBGE)
{
    if (const auto s = siafiDe(codigoIBGE))
        return quatroDigitos(*s);
    // Layouts that were given a SIAFI code already get it back as it came.
    if (codigoIBGE >= 1 && codigoIBGE <= 9999)
        return QString::number(codigoIBGE);
    return {};
}

QString CodCidadeToCodIBGE(const QString& codigo)
{
    // An unreadable text is slot 0, which belongs to 5101837: kept, layouts' readers rely on it.
    const auto ibge = ibgeDoSlot(inteiro64(codigo).value_or(0));
    return ibge ? QString::number(*ibge) : QStringLiteral("-1");
}

CodigoMunicipio codigoSiafiDoMunicipio(const QString& codigoIBGE)
{
    const QString t = codigoIBGE.trimmed();
    if (t.isEmpty())
        return {{}, QStringLiteral("Código IBGE do município não informado.")};
    bool ok = false;
    const int ibge = t.toInt(&ok);
    const auto siafi = ok ? siafiDe(ibge) : std::nullopt;
    if (!siafi)
        return {{}, QStringLiteral("Código IBGE do município inválido ou sem código SIAFI: \"%1\".").arg(codigoIBGE)};
    return {quatroDigitos(*siafi), {}};
}

CodigoMunicipio municipioDoCodigoSiafi(const QString& codigoSiafi)
{
    const QString t = codigoSiafi.trimmed();
    if (t.isEmpty())
        return {{}, QStringLiteral("Código SIAFI do município não informado.")};
    const auto numero = inteiro64(t);
    // No reduction to 32 bits here: a number outside the slots is no code.
    const auto ibge = numero && *numero >= 0 && *numero < siafi::kSlots ? ibgeDoSlot(*numero) : std::nullopt;
    if (!ibge)
        return {{}, QStringLiteral("Código SIAFI do município inválido ou desconhecido: \"%1\".").arg(codigoSiafi)};
    return {QString::number(*ibge), {}};
}

} // namespace kiv::fiscal::nfse
