/*
 * Recalculates a set of linked price edits whose only storage is their display text. Leaving an
 * input edit goes through sai, which strips the formatting, converts that edit into its
 * counterpart and then calls atualiza for the totals and the final formatting. Both methods work
 * on a copy and assign it back at the end, so an exception on the way leaves the object unchanged.
 */
#include "reports/Marketplace.h"

#include "platform/decimal/Decimal.h"

#include <stdexcept>

namespace kiv::reports {

using platform::Decimal;
using C = CampoMarketplace;

namespace {

const QString kZero = QStringLiteral("0,00");

// Undoes the display format before parsing: "1.234,56" becomes "1234,56". A dot is thus read as a
// thousands mark, never as the decimal separator.
QString limpo(QString t, bool percentual)
{
    t.remove(QLatin1Char('.'));
    if (percentual)
        t.remove(QLatin1Char('%'));
    return t;
}

// Strict: a text that is not a number is refused.
Decimal numero(const QString& t)
{
    if (t.trimmed().isEmpty())
        return {};
    const auto d = Decimal::tryParse(t, QLatin1Char(','));
    if (!d)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor válido").arg(t).toStdString());
    return *d;
}

QString formata(const Decimal& d) { return d.format(u"###,##0.00"); }

// Full precision, as the conversions write it.
QString escreve(const Decimal& d) { return d.normalized().toString(QLatin1Char(',')); }

} // namespace

// Decides both where limpo strips the "%" and where atualiza appends it, so the two stay in step.
bool CalculoMarketplace::percentual(CampoMarketplace c)
{
    switch (c) {
    case C::M: case C::Cp: case C::Tp: case C::Fp: case C::Sp: case C::Ip: case C::Ap: case C::Rp: case C::Lp: return true;
    default: return false;
    }
}

// These are the same ten edits that have a case in sai; the others are only computed.
bool CalculoMarketplace::entrada(CampoMarketplace c)
{
    switch (c) {
    case C::C: case C::M: case C::P: case C::Cp: case C::Ta: case C::Fp: case C::Fa: case C::Ip: case C::Ap: case C::Aa: return true;
    default: return false;
    }
}

void CalculoMarketplace::sai(CampoMarketplace c)
{
    CalculoMarketplace novo = *this;
    for (int i = 0; i < kCamposMarketplace; ++i) {
        auto campo = static_cast<CampoMarketplace>(i);
        novo.texto[i] = limpo(novo.texto[i], percentual(campo));
    }
    // An empty edit the step reads becomes zero first; a zero value, however written, is zero.
    auto le = [&](CampoMarketplace k) {
        if (novo[k].trimmed().isEmpty())
            novo[k] = kZero;
        return numero(novo[k]);
    };
    // Cost and price are parsed whichever edit is left, so a bad text in either one raises here.
    const Decimal custo = le(C::C);
    const Decimal preco = le(C::P);
    // Share to amount: 10 percent of a price of 200 gives 10 / 100 * 200 = 20.
    auto porPreco = [&](CampoMarketplace de, CampoMarketplace para) {
        const Decimal v = le(de);
        novo[para] = v.isZero() || preco.isZero() ? kZero : escreve(v / 100 * preco);
    };
    // Amount to share: 30 on a price of 200 gives 30 * 100 / 200 = 15. The zero price test also
    // prevents a division by zero.
    auto sobrePreco = [&](CampoMarketplace de, CampoMarketplace para) {
        const Decimal v = le(de);
        novo[para] = v.isZero() || preco.isZero() ? kZero : escreve(v * 100 / preco);
    };
    switch (c) {
    case C::C:
        if (custo.isZero())
            novo[C::M] = kZero;
        break;
    case C::M: {
        const Decimal m = le(C::M);
        novo[C::P] = custo.isZero() || m.isZero() ? kZero : escreve(custo + custo * m / 100);
        break;
    }
    case C::P:
        // Inverse of the M case: cost 100 and price 150 give (150 / 100 - 1) * 100 = 50.
        novo[C::M] = custo.isZero() || preco.isZero() ? kZero : escreve((preco / custo - 1) * 100);
        break;
    case C::Cp: porPreco(C::Cp, C::Ca); break;
    case C::Fp: porPreco(C::Fp, C::Fa); break;
    case C::Ip: porPreco(C::Ip, C::Ia); break;
    case C::Ap: porPreco(C::Ap, C::Aa); break;
    case C::Ta: sobrePreco(C::Ta, C::Tp); break;
    case C::Fa: sobrePreco(C::Fa, C::Fp); break;
    case C::Aa: sobrePreco(C::Aa, C::Ap); break;
    default: return;
    }
    novo.atualiza();
    *this = novo;
}

void CalculoMarketplace::atualiza()
{
    CalculoMarketplace novo = *this;
    for (int i = 0; i < kCamposMarketplace; ++i) {
        auto campo = static_cast<CampoMarketplace>(i);
        novo.texto[i] = limpo(novo.texto[i], percentual(campo));
    }
    auto v = [&](CampoMarketplace k) { return numero(novo[k]); };
    const Decimal sp = v(C::Cp) + v(C::Tp) + v(C::Fp);
    const Decimal sa = v(C::Ca) + v(C::Ta) + v(C::Fa);
    // The cost and the expense amounts add up here: C 100, Ca 20 and Ta 30 with the rest zero give
    // sa 50 and ra 150.
    const Decimal ra = v(C::Aa) + v(C::Ia) + sa + v(C::C);
    const Decimal p = v(C::P);
    // A zero price, however written, has no share to show.
    const Decimal rp = p.isZero() || ra.isZero() ? Decimal() : (ra / p * 100).round(2);
    novo[C::Sp] = escreve(sp);
    novo[C::Sa] = escreve(sa);
    novo[C::Ra] = escreve(ra);
    novo[C::Rp] = escreve(rp);
    // Taken from the already rounded rp, so the two shares add up to exactly 100: ra 150 on a
    // price of 200 gives 75 and 25.
    novo[C::Lp] = escreve(Decimal(100) - rp);
    novo[C::La] = escreve(p - ra);
    for (int i = 0; i < kCamposMarketplace; ++i) {
        auto campo = static_cast<CampoMarketplace>(i);
        // A text that does not parse shows as zero here instead of raising; the edits that v reads
        // have already been checked by then.
        const auto d = Decimal::tryParse(novo.texto[i], QLatin1Char(','));
        novo.texto[i] = formata(d.value_or(Decimal())) + (percentual(campo) ? QStringLiteral("%") : QString());
    }
    *this = novo;
}

} // namespace kiv::reports
